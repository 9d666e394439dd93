/*
 * A table view that edits the rows of a DataSet from the keyboard. Keys become calls to post,
 * append, insert, cancel and remove on the data set, while the DataSetModel tells which row and
 * column the cursor belongs to. Keys not used up here go on to QTableView, as does every key while
 * the data set is inactive.
 */
#include "platform/db/dataset_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

DataSetGrid::DataSetGrid(DataSet *dataSet, QWidget *parent)
    : QTableView(parent), m_ds(dataSet), m_model(new DataSetModel(dataSet, this))
{
    m_model->setEditable(true);
    setModel(m_model);
    // Comes after setModel(), which gives the view a new selection model.
    m_model->followSelection(this);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
}

// The editor's text is committed before the editor closes, because closing alone would drop it.
void DataSetGrid::finishEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataSetGrid::selectField(const QString &fieldName)
{
    const int column = m_model->columnOf(fieldName);
    const int row = m_model->currentRow();
    if (column >= 0 && row >= 0)
        setCurrentIndex(m_model->index(row, column));
}

void DataSetGrid::startNewRow(bool atEnd, int column)
{
    if (atEnd)
        m_ds->append();
    else
        m_ds->insert();
    // The cursor moves only if a new row was really begun; otherwise the selection stays where it
    // was.
    if (m_ds->state() == DataSet::State::Insert)
        setCurrentIndex(m_model->index(m_model->currentRow(), column));
}

void DataSetGrid::keyPressEvent(QKeyEvent *event)
{
    if (!m_ds->active()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const bool editing = m_ds->state() == DataSet::State::Edit || m_ds->state() == DataSet::State::Insert;
    // Without a current cell the column is -1, which becomes 0.
    const int column = std::max(0, currentIndex().column());
    switch (event->key()) {
    case Qt::Key_Down:
        // Down on the last row posts it and appends a new one (not after a blank new row,
        // which is dropped instead).
        if (event->modifiers() == Qt::NoModifier &&
            (m_ds->isEmpty() || m_model->currentRow() == m_model->rowCount() - 1)) {
            // Read before post(), because a post that succeeds ends the insert state.
            const bool novaLinha = m_ds->insertPosition() >= 0;
            if (editing) {
                const bool gravou = m_ds->post();
                // Stops when the post left the row pending, and also when a new row was not stored
                // though the data set is back in browse state; going on would append another blank
                // row.
                if (m_ds->state() != DataSet::State::Browse || (novaLinha && !gravou))
                    return;
            }
            startNewRow(true, column);
            return;
        }
        break;
    case Qt::Key_Insert:
        if (event->modifiers() == Qt::NoModifier) {
            startNewRow(false, column);
            return;
        }
        break;
    case Qt::Key_Escape:
        // While a cell editor is open Escape is left to the view, so the row's edit is cancelled
        // only once no cell is being edited.
        if (editing && state() != QAbstractItemView::EditingState) {
            m_ds->cancel();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (event->modifiers() == Qt::ControlModifier) {
            m_ds->remove();
            return;
        }
        break;
    default:
        // Typing into an empty grid starts its first row, as the data grids did.
        if (m_ds->isEmpty() && m_ds->insertPosition() < 0 && !event->text().trimmed().isEmpty())
            startNewRow(true, column);
        break;
    }
    // After a first row was started the same key still reaches the view, where the AnyKeyPressed
    // trigger can open the new cell's editor with it.
    QTableView::keyPressEvent(event);
}
