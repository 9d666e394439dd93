#pragma once
// A window that lives as a child of the main window's MDI area: shown maximised, and
// activated like a window of its own (FormActivate runs each time the user comes back to
// it, inside the MDI area or as a top-level window when it has no MDI parent).

#include <QWidget>

class MdiChildWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MdiChildWindow(QWidget *parent = nullptr) : QWidget(parent) {}

public Q_SLOTS:
    virtual void FormActivate() {}

protected:
    bool event(QEvent *e) override;
};
