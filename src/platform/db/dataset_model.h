#pragma once
// The rows of a DataSet as a table model for a grid: one column per visible field, headed
// by its label; the grid's current row follows the data set and the data set follows the
// row the user selects.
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

    // The position in the data set's fields of a model column.
    int fieldIndex(int column) const { return m_columns.value(column, -1); }

    // Keeps the view's current row and the data set's current row together.
    void followSelection(QAbstractItemView *view);

private:
    void rebuild();

    QPointer<DataSet> m_ds;
    QVector<int> m_columns;
};
