/*
 * Shows a data set's visible fields as columns and its buffered rows as table rows, plus one extra
 * row while an insertion is open. The data set holds the real state: the model keeps just the list
 * of visible field positions and an editable flag, and rebuilds itself whenever the set opens,
 * closes, changes state or changes rows. bufferRow and currentRow translate between grid rows and
 * buffered rows. setData and followSelection both go through moveToRow, so a row being inserted is
 * posted before another becomes current.
 */
#include "platform/db/dataset_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_ds(dataSet)
{
    connect(dataSet, &DataSet::opened, this, &DataSetModel::rebuild);
    connect(dataSet, &DataSet::closed, this, &DataSetModel::rebuild);
    connect(dataSet, &DataSet::stateChanged, this, &DataSetModel::rebuild);
    connect(dataSet, &DataSet::rowsChanged, this, &DataSetModel::rebuild);
    // A field change repaints the current row across its whole width; a model reset here would
    // close the editor the user is typing in.
    connect(dataSet, &DataSet::fieldChanged, this, [this] {
        const int row = currentRow();
        if (row >= 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // By the time destroyed arrives Qt has already cleared the QPointer, so rebuild finds no
    // fields and leaves the model without columns.
    connect(dataSet, &QObject::destroyed, this, &DataSetModel::rebuild);
    rebuild();
}

void DataSetModel::rebuild()
{
    beginResetModel();
    m_columns.clear();
    for (int i = 0; m_ds && i < m_ds->fields().count(); ++i)
        if (m_ds->fields()[i].visible)
            m_columns << i;
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ds || !m_ds->active())
        return 0;
    return m_ds->recordCount() + (m_ds->insertPosition() >= 0 ? 1 : 0);
}

int DataSetModel::bufferRow(int row) const
{
    // With the insertion at 2, grid rows 0 and 1 map to themselves, 2 gives -1, and 3 maps to
    // buffered row 2.
    const int inserting = m_ds ? m_ds->insertPosition() : -1;
    if (inserting < 0 || row < inserting)
        return row;
    return row == inserting ? -1 : row - 1;
}

int DataSetModel::currentRow() const
{
    if (!m_ds || !m_ds->active())
        return -1;
    const int inserting = m_ds->insertPosition();
    return inserting >= 0 ? inserting : m_ds->recNo() - 1;
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    if (!m_ds)
        return -1;
    return int(m_columns.indexOf(m_ds->fields().indexOf(fieldName)));
}

bool DataSetModel::moveToRow(int row)
{
    if (!m_ds || !m_ds->active())
        return false;
    const int inserting = m_ds->insertPosition();
    if (inserting >= 0) {
        if (row == inserting)
            return true;
        // Still being in Insert afterwards means the post was refused, so the move stops. If the
        // blank row was dropped instead, with the insertion at 2 a click on grid row 4 now means
        // row 3.
        const bool stored = m_ds->post();
        if (m_ds->state() == DataSet::State::Insert)
            return false;
        if (!stored && row > inserting)
            --row;                                     // the blank row was dropped
    }
    if (row == m_ds->recNo() - 1)
        return m_ds->post() || m_ds->state() == DataSet::State::Browse;
    return m_ds->moveTo(row);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid() && m_ds) {
        const DataSetField &field = m_ds->fields()[fieldIndex(index.column())];
        if (field.isDataField() && !field.readOnly)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || !index.isValid() || role != Qt::EditRole || !m_ds || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.row() != currentRow() && !moveToRow(index.row()))
        return false;
    if (m_ds->state() == DataSet::State::Browse)
        m_ds->edit();
    const QString name = m_ds->fields()[fieldIndex(index.column())].name;
    return m_ds->setText(name, value.toString());
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || !m_ds)
        return {};
    const int row = bufferRow(index.row());
    // The row being inserted is not in the buffer, so its cells read the fields' live values.
    if (row < 0)
        return m_ds->fields()[fieldIndex(index.column())].displayText();
    return m_ds->rowText(row, fieldIndex(index.column()));
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size() || !m_ds)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_ds->fields()[m_columns[section]].displayLabel();
}

void DataSetModel::followSelection(QAbstractItemView *view)
{
    auto select = [this, view] {
        const int row = currentRow();
        if (row >= 0 && view->model() == this && columnCount() > 0 && view->currentIndex().row() != row)
            view->setCurrentIndex(index(row, std::max(0, view->currentIndex().column())));
    };
    connect(m_ds.data(), &DataSet::recordChanged, view, select);
    connect(this, &QAbstractItemModel::modelReset, view, select);
    // The view must have its model by now: setModel gives the view a new selection model, and this
    // connection would stay on the old one.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, view, select](const QModelIndex &current) {
                // Equal rows end the exchange, so a move that began in the data set does not come
                // back as a second move.
                if (!m_ds || !current.isValid() || current.row() == currentRow())
                    return;
                if (!moveToRow(current.row()))               // refused: back to the row in edit
                    QMetaObject::invokeMethod(view, select, Qt::QueuedConnection);
            });
}
