/*
 * Keeps a set of radio buttons whose id in the button group equals their index in the list, so an
 * index can be handed straight to QButtonGroup.
 */
#include "platform/ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QGridLayout>

RadioGroup::RadioGroup(const QString &caption, QWidget *parent) : QGroupBox(caption, parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    new QGridLayout(this);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT itemIndexChanged(id); });
}

// Buttons take their names from the group's object name at this moment, so that name has to be set
// earlier. The old buttons go first, and the choice goes with them.
void RadioGroup::setItems(const QStringList &items)
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setObjectName(objectName() + QString::number(i));
        m_group->addButton(b, i);
    }
    arrange();
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    arrange();
}

void RadioGroup::arrange()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const int n = count();
    // Rounded up: 5 items in 2 columns make 3 rows, so item 4 lands in row 1, column 1.
    const int rows = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i) {
        grid->removeWidget(button(i));
        grid->addWidget(button(i), i % qMax(rows, 1), i / qMax(rows, 1));
    }
}

int RadioGroup::count() const
{
    return int(m_group->buttons().size());
}

QRadioButton *RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton *b = button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton *marcado = m_group->checkedButton()) {
        // No item: nothing chosen (an exclusive group does not let its last button go).
        m_group->setExclusive(false);
        marcado->setChecked(false);
        m_group->setExclusive(true);
    }
    // idClicked answers to clicks alone, so a choice made in code is announced here, even when it
    // did not change.
    Q_EMIT itemIndexChanged(itemIndex());
}
