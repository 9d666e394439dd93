#pragma once
// A captioned group of radio buttons chosen by index, as the system's radio groups are:
// setItems() lays the buttons out one under the other, or in columns filled from top to
// bottom after setColumns(); itemIndex() is the chosen one (-1 for none). Each button is named after the group and its index ("rdgEmail1"), so tests can
// click it. itemIndexChanged runs on the user's click and on setItemIndex alike.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    // Lays the buttons out in that many columns (at least one).
    void setColumns(int columns);
    int columns() const { return m_columns; }
    int count() const;
    QRadioButton *button(int index) const;

    int itemIndex() const;
    void setItemIndex(int index);

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    void arrange();

    QButtonGroup *m_group = nullptr;
    int m_columns = 1;
};
