#include "platform/db/dataset_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_ds(dataSet)
{
    connect(dataSet, &DataSet::opened, this, &DataSetModel::rebuild);
    connect(dataSet, &DataSet::closed, this, &DataSetModel::rebuild);
    connect(dataSet, &DataSet::stateChanged, this, &DataSetModel::rebuild);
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
    return parent.isValid() || !m_ds || !m_ds->active() ? 0 : m_ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || !m_ds)
        return {};
    return m_ds->rowText(index.row(), fieldIndex(index.column()));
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
        if (m_ds && m_ds->recNo() > 0 && view->model() == this && columnCount() > 0)
            view->setCurrentIndex(index(m_ds->recNo() - 1, std::max(0, view->currentIndex().column())));
    };
    connect(m_ds.data(), &DataSet::recordChanged, view, select);
    connect(this, &QAbstractItemModel::modelReset, view, select);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_ds && current.isValid() && current.row() != m_ds->recNo() - 1)
                    m_ds->moveTo(current.row());
            });
}
