// The base of the MDI windows, in an MDI area of its own: placed once its frame is shown,
// activated each time the user comes back to it, and gone with its frame when closed.

#include "support/db_fixture.h"

#include "platform/ui/mdi_child.h"

#include <QApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a text area filling it and a button below, that counts its activations.
class SampleWindow : public MdiChildWindow
{
public:
    explicit SampleWindow(Placement placement) : MdiChildWindow(nullptr, placement)
    {
        edit = new QPlainTextEdit(this);
        button = new QPushButton(QStringLiteral("Fechar"), this);
        auto *column = new QVBoxLayout(this);
        column->addWidget(edit, 1);
        column->addWidget(button);
        if (placement == Placement::CentredWithoutFrame)
            setFixedSize(300, 120);
    }
    void FormActivate() override { ++activations; }

    QPlainTextEdit *edit;
    QPushButton *button;
    int activations = 0;
};

} // namespace

class MdiChildTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        area = std::make_unique<QMdiArea>();
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        area->resize(900, 600);
        area->show();
    }
    void TearDown() override
    {
        area.reset();
        ZorvanTest::TearDown();
    }

    // As the main window opens its tool windows: added, shown, made active.
    QMdiSubWindow *open(SampleWindow *window)
    {
        QMdiSubWindow *sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        area->setActiveSubWindow(sub);
        QApplication::processEvents();
        return sub;
    }

    std::unique_ptr<QMdiArea> area;
};

TEST_F(MdiChildTest, AMaximisedWindowCoversTheAreaWithItsContentsLaidOut)
{
    auto *window = new SampleWindow(MdiChildWindow::Placement::Maximized);
    QMdiSubWindow *sub = open(window);
    EXPECT_EQ(window->frame(), sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), area->viewport()->rect());
    EXPECT_EQ(window->geometry(), sub->contentsRect());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    for (QWidget *w : {static_cast<QWidget *>(window->edit), static_cast<QWidget *>(window->button)}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size())));
    }
    EXPECT_GT(window->edit->height(), area->height() / 2);
    EXPECT_EQ(window->activations, 1);
}

TEST_F(MdiChildTest, ASmallWindowKeepsItsSizeWithoutFrameInTheMiddleAndIsNeverMaximised)
{
    auto *big = new SampleWindow(MdiChildWindow::Placement::Maximized);
    QMdiSubWindow *under = open(big);
    auto *small = new SampleWindow(MdiChildWindow::Placement::CentredWithoutFrame);
    QMdiSubWindow *sub = open(small);
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), QSize(300, 120));
    const QPoint offCentre = sub->geometry().center() - area->viewport()->rect().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);

    // Maximising it, as the area does to a window that becomes active over a maximised one,
    // puts it back at its size and place.
    sub->showMaximized();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), QSize(300, 120));
    EXPECT_TRUE(under->isMaximized());
}

TEST_F(MdiChildTest, EachReturnToTheWindowActivatesItAgain)
{
    auto *first = new SampleWindow(MdiChildWindow::Placement::Maximized);
    QMdiSubWindow *firstSub = open(first);
    auto *second = new SampleWindow(MdiChildWindow::Placement::Maximized);
    open(second);
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(second->activations, 1);
    area->setActiveSubWindow(firstSub);
    EXPECT_EQ(first->activations, 2);
}

TEST_F(MdiChildTest, ClosingTheWindowOrItsFrameFreesBoth)
{
    for (const bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame);
        auto *window = new SampleWindow(MdiChildWindow::Placement::Maximized);
        QPointer<QMdiSubWindow> sub = open(window);
        QPointer<SampleWindow> content = window;
        if (byFrame)
            sub->close();
        else
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sub.isNull());
        EXPECT_TRUE(content.isNull());
        EXPECT_TRUE(area->subWindowList().isEmpty());
    }
}

TEST_F(MdiChildTest, WithoutAnAreaTheWindowActivatesAsAWindowOfItsOwn)
{
    SampleWindow window(MdiChildWindow::Placement::Maximized);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    EXPECT_EQ(window.frame(), nullptr);
    EXPECT_EQ(window.activations, 1);
}
