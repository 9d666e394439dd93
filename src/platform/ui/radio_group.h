#pragma once
// A captioned group of radio buttons chosen by index, as the system's radio groups are:
// setItems() lays the buttons out one under the other, itemIndex() is the chosen one (-1 for
// none). Each button is named after the group and its index ("rdgEmail1"), so tests can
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
    int count() const;
    QRadioButton *button(int index) const;

    int itemIndex() const;
    void setItemIndex(int index);

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group = nullptr;
};
