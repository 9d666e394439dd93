#include "platform/ui/mdi_child.h"

#include <QEvent>

// Sees the frame's events for the window. A separate object, so that a window that filters
// events of its own controls cannot keep them from it.
class MdiChildWindow::FrameWatcher : public QObject
{
public:
    explicit FrameWatcher(MdiChildWindow *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_window->m_frame) {
            if (e->type() == QEvent::ShowToParent)
                m_window->frameShown();
            else if (e->type() == QEvent::WindowStateChange)
                m_window->frameStateChanged();
        }
        return false;
    }

private:
    MdiChildWindow *m_window;
};

MdiChildWindow::MdiChildWindow(QWidget *parent, Placement placement)
    : QWidget(parent), m_placement(placement), m_watcher(new FrameWatcher(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

MdiChildWindow::~MdiChildWindow()
{
    if (m_frame)
        m_frame->removeEventFilter(m_watcher);
}

bool MdiChildWindow::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ParentChange: {
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (sub != m_frame) {
            if (m_frame)
                m_frame->removeEventFilter(m_watcher);
            m_frame = nullptr;
            if (sub)
                attachTo(sub);
        }
        break;
    }
    case QEvent::WindowActivate:
        if (!m_frame)
            FormActivate();
        break;
    default:
        break;
    }
    const bool handled = QWidget::event(e);
    // A window that agreed to close takes its frame along: an MDI frame left without its
    // contents would stay in the area as an empty box. When the close came from the frame
    // (its close box), the frame is closing already and this does nothing.
    if (e->type() == QEvent::Close && e->isAccepted() && m_frame)
        m_frame->close();
    return handled;
}

void MdiChildWindow::attachTo(QMdiSubWindow *sub)
{
    // The frame is being given this window: it is not in the area yet and knows nothing of
    // its contents, so it is only prepared here and placed when it is shown.
    m_frame = sub;
    m_placed = false;
    sub->installEventFilter(m_watcher);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, &MdiChildWindow::FormActivate, Qt::UniqueConnection);
    if (m_placement == Placement::CentredWithoutFrame)
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
}

void MdiChildWindow::frameShown()
{
    // By now the area has given the frame its widget and its place among the windows.
    if (m_placed)
        return;
    m_placed = true;
    switch (m_placement) {
    case Placement::Maximized:
        if (!m_frame->isMaximized())
            m_frame->showMaximized();
        break;
    case Placement::CentredWithoutFrame:
        centreInArea();
        break;
    }
}

void MdiChildWindow::frameStateChanged()
{
    // A small window keeps its size: the area maximises a window that becomes active over a
    // maximised one, and would stretch it over the whole area.
    if (m_placement == Placement::CentredWithoutFrame && m_frame->isMaximized()) {
        m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMaximized);
        centreInArea();
    }
}

void MdiChildWindow::centreInArea()
{
    QWidget *area = m_frame->parentWidget();
    if (!area)
        return;
    // The frame's own size hint follows the contents' layout, not a size the window fixed
    // for itself: the frame gets the window's size and whatever frame it has round it.
    const QSize own = sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize());
    m_frame->resize(own + (m_frame->size() - m_frame->contentsRect().size()));
    m_frame->move(area->rect().center() - QPoint(m_frame->width() / 2, m_frame->height() / 2));
}
