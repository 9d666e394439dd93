#pragma once
// An editable grid over a DataSet, as the record windows' data grids behaved: typing into a
// cell edits the row, leaving the row posts it, the down arrow on the last row (or on an
// empty grid) appends a new row, Insert inserts one before the current row, Esc drops the
// pending edit and Ctrl+Delete deletes the current row.
//
//   auto *grid = new DataSetGrid(&QR_SEC, this);
//   grid->setObjectName("DB_REP");

#include "platform/db/dataset_model.h"

#include <QTableView>

class DataSetGrid : public QTableView
{
    Q_OBJECT

public:
    DataSetGrid(DataSet *dataSet, QWidget *parent = nullptr);

    DataSetModel *dataSetModel() const { return m_model; }
    // Writes into the data set what the open cell editor holds, and closes it.
    void finishEditing();
    // Makes the cell of the current row under the field current (the field the user must fill).
    void selectField(const QString &fieldName);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A new row (appended or inserted before the current one) with the cell under `column` current.
    void startNewRow(bool atEnd, int column);

    DataSet *m_ds;
    DataSetModel *m_model;
};
