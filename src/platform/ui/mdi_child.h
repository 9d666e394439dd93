#pragma once
// A window that lives as a child of the main window's MDI area. It is placed once its MDI
// frame is shown in the area: maximised over the whole area (the usual tool window), or at
// its own size without a frame in the middle of the area (a small window such as "Sobre").
// It activates like a window of its own: FormActivate runs each time the user comes back
// to it, inside the MDI area or as a top-level window when it has no MDI parent. It frees
// itself when closed (close(), or the frame's close box), and its MDI frame goes with it.
//
// Placing the frame waits for the frame to be shown: the MDI area gives the frame its
// widget first and lays it out after, so a frame maximised any earlier would keep the size
// it had before it knew its contents.

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class MdiChildWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Placement {
        Maximized,              // covers the MDI area, with the frame's title bar and buttons
        CentredWithoutFrame,    // its own size, no frame or title bar, in the middle of the area
    };

    explicit MdiChildWindow(QWidget *parent = nullptr, Placement placement = Placement::Maximized);
    ~MdiChildWindow() override;

    Placement placement() const { return m_placement; }
    // The MDI frame the window lives in, or nullptr while it has none.
    QMdiSubWindow *frame() const { return m_frame; }

public Q_SLOTS:
    virtual void FormActivate() {}

protected:
    // Heirs that handle events themselves pass them on to this one.
    bool event(QEvent *e) override;

private:
    class FrameWatcher;
    friend class FrameWatcher;

    void attachTo(QMdiSubWindow *sub);
    void frameShown();
    void frameStateChanged();
    void centreInArea();

    Placement m_placement;
    QPointer<QMdiSubWindow> m_frame;
    QObject *m_watcher = nullptr;   // watches the frame; heirs keep their own event filters
    bool m_placed = false;          // placed in its frame's area (once: the user may move it after)
};
