#pragma once
// The rows of a DataSet as a table model for a grid: one column per visible field, headed
// by its label; the grid's current row follows the data set and the data set follows the
// row the user selects. An editable model lets the user type into the data fields that are
// not read-only (each typed text goes through the field's validator) and shows the row
// being inserted at its place.
//
//   auto *model = new DataSetModel(&QR_LOC, grid);
//   grid->setModel(model);
//   model->followSelection(grid);

#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractItemView;

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void setEditable(bool editable) { m_editable = editable; }
    // The model column of a field; -1 when it is not shown.
    int columnOf(const QString &fieldName) const;
    // The grid row of the data set's current row (the row being inserted while there is one).
    int currentRow() const;
    // Makes the row the user chose current: a row being inserted or edited is posted first,
    // and false keeps it where it is when the post is refused.
    bool moveToRow(int row);

    // The position in the data set's fields of a model column.
    int fieldIndex(int column) const { return m_columns.value(column, -1); }

    // Keeps the view's current row and the data set's current row together.
    void followSelection(QAbstractItemView *view);

private:
    void rebuild();

    QPointer<DataSet> m_ds;
    // The buffered row shown at a grid row; -1 for the row being inserted.
    int bufferRow(int row) const;

    QVector<int> m_columns;
    bool m_editable = false;
};
