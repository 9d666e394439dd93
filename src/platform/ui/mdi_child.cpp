#include "platform/ui/mdi_child.h"

#include <QEvent>
#include <QMdiSubWindow>

bool MdiChildWindow::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &MdiChildWindow::FormActivate, Qt::UniqueConnection);
        }
        break;
    case QEvent::WindowActivate:
        if (!qobject_cast<QMdiSubWindow *>(parentWidget()))
            FormActivate();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
