// The tool windows as a person sees them: each opened by its picture of the main window,
// laid out and painted inside the MDI area, every documented control shown where the user
// can reach it.

#include "support/main_window_fixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Objects handed to deleteLater wait for a DeferredDelete event. This delivers just that kind of
// event, and with a null receiver it does so for all objects of the thread, so a closed window is
// gone before the next check.
void freeClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether the picture holds more than one colour.
bool hasMoreThanOneColour(const QImage &image)
{
    // A null image has no pixel (0, 0) to compare with, so it counts as not painted.
    if (image.isNull())
        return false;
    // The top-left pixel is the reference and the first pixel that differs ends the scan. A blank
    // widget, filled with one colour, is read to its end and gives false.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

class WindowsOnScreenDbTest : public MainWindowToolsDbTest
{
protected:
    void SetUp() override
    {
        MainWindowToolsDbTest::SetUp();
        // Has to come before a test clicks a picture, because the settings window reads this row
        // when it becomes active.
        rows().settings();   // every module on, each with its file name
    }

    // Each named control is shown, has a size and lies inside the window's contents.
    static void expectShownInside(QWidget *window, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            SCOPED_TRACE(name);
            auto *w = window->findChild<QWidget *>(QLatin1String(name));
            // A fatal assertion leaves this helper, not the test: the names after a missing
            // control go unchecked, and the calling test carries on.
            ASSERT_NE(w, nullptr);
            // A widget is visible only if its ancestors are too, so a control on a tab page that
            // is not selected fails here. The caller selects the page first.
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(w->geometry().isEmpty());
            // A control's own geometry is relative to its direct parent, so it is mapped to the
            // window first. A control at (10, 20) on a page at (5, 40) is compared as (15, 60).
            const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(window->rect().contains(inWindow))
                << ::testing::PrintToString(inWindow) << " in " << ::testing::PrintToString(window->rect());
        }
    }

    // The window covers the MDI area, with its contents laid out over the frame's inside
    // and painted.
    void expectCoversTheArea(QMdiSubWindow *sub)
    {
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isVisible());
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), area());
        QWidget *contents = sub->widget();
        ASSERT_NE(contents, nullptr);
        EXPECT_TRUE(contents->isVisible());
        // Both rectangles are in the sub-window's coordinates; equality means the contents fill
        // the frame's inside with no gap.
        EXPECT_EQ(contents->geometry(), sub->contentsRect());
        // Leaves room for the frame and title: in an area of 1000 by 600 the contents must be
        // wider than 900 and higher than 480.
        EXPECT_GT(contents->width(), area().width() * 9 / 10);
        EXPECT_GT(contents->height(), area().height() * 8 / 10);
        EXPECT_TRUE(hasMoreThanOneColour(contents->grab().toImage()));
    }

};

TEST_F(WindowsOnScreenDbTest, ConfiguracoesShowsItsTwoPagesAndFiveModulesOverTheWholeArea)
{
    QMdiSubWindow *sub = click("imgConfigurar");
    expectCoversTheArea(sub);
    QWidget *w = sub->widget();
    EXPECT_EQ(sub->windowTitle(), u"Configurações");
    expectShownInside(w, {"pgcConfiguracoes", "medDataUltAtu", "medHoraUltAtu", "dbckbPessoas", "dbckbImoveis",
                          "dbckbContasPagar", "dbckbreceber", "dbckbCentroResult", "dbedNomeArqPes",
                          "dbEdNomeArqImo", "dbedNomeArqCPag", "dbedNomeArqCRec", "dbedNomeArqCRes", "xpbtSalvar",
                          "xpbtFechar"});
    // The row was read when the window became active.
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("dbedNomeArqPes"))->text(), u"Pessoas");

    // The second page's edits are hidden until it is selected. xpbtSalvar is asked for again
    // afterwards because it must show with either page.
    w->findChild<QTabWidget *>(QStringLiteral("pgcConfiguracoes"))->setCurrentIndex(1);
    QApplication::processEvents();
    expectShownInside(w, {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "xpbtSalvar"});
}

TEST_F(WindowsOnScreenDbTest, AtualizacaoShowsItsLogProgressAndButtonsOverTheWholeArea)
{
    QMdiSubWindow *sub = click("imgAtualizar");
    expectCoversTheArea(sub);
    EXPECT_EQ(sub->windowTitle(), u"Atualização de dados Zorvan");
    expectShownInside(sub->widget(), {"memLog", "lbMsg", "prgBarra", "lbQtd1", "Label2", "lbqtd2", "xpbtSalvar",
                                      "xpbtCancelar", "xpbtFechar"});
    EXPECT_EQ(gCnpjAdministradora, u"45321876000178");   // read when the window became active
}

TEST_F(WindowsOnScreenDbTest, HistoricoShowsItsListAndClosesWithFechar)
{
    QMdiSubWindow *sub = click("imgHistorico");
    expectCoversTheArea(sub);
    EXPECT_EQ(sub->windowTitle(), u"Histórico de Atualizações");
    expectShownInside(sub->widget(), {"ListView1", "xpbtFechar"});

    // Turns null when the window is destroyed, where the plain pointer would dangle.
    QPointer<QMdiSubWindow> closing = sub;
    QTest::mouseClick(sub->widget()->findChild<QPushButton *>(QStringLiteral("xpbtFechar")), Qt::LeftButton);
    freeClosedWindows();
    EXPECT_TRUE(closing.isNull());
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
}

TEST_F(WindowsOnScreenDbTest, SobreShowsTheAgencyInASmallWindowInTheMiddleOfTheArea)
{
    QMdiSubWindow *sub = click("Image2");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_TRUE(area().contains(sub->geometry()));
    EXPECT_EQ(sub->widget()->geometry(), sub->contentsRect());
    expectShownInside(sub->widget(), {"lbTitulo", "Label1", "lbCnpjAdm", "lbNomeAdm"});
    EXPECT_TRUE(hasMoreThanOneColour(sub->widget()->grab().toImage()));
}

TEST_F(WindowsOnScreenDbTest, EachWindowOpensOverTheOnesAlreadyOpenAndActivatesAgainWhenTheUserComesBack)
{
    QMdiSubWindow *settings = click("imgConfigurar");
    QMdiSubWindow *update = click("imgAtualizar");
    QMdiSubWindow *history = click("imgHistorico");
    // The window opened last is the active one.
    EXPECT_EQ(principal->mdiArea()->activeSubWindow(), history);
    for (QMdiSubWindow *sub : {settings, update, history}) {
        SCOPED_TRACE(sub->windowTitle().toStdString());
        principal->mdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
        expectCoversTheArea(sub);
    }

    // Coming back to the settings reads the row again.
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_NOM_ARQ_PES = 'Clientes'"));
    // The loop above ended on history, so this really changes the active window, and it is that
    // activation which fetches the new name.
    principal->mdiArea()->setActiveSubWindow(settings);
    EXPECT_EQ(settings->widget()->findChild<QLineEdit *>(QStringLiteral("dbedNomeArqPes"))->text(), u"Clientes");
}

TEST_F(WindowsOnScreenDbTest, AMaximisedWindowFollowsTheMainWindowsSize)
{
    QMdiSubWindow *sub = click("imgAtualizar");
    // One size after the other, so the window has to shrink as well as take a given size; at 800
    // by 500 the buttons must still lie inside.
    for (const QSize size : {QSize(1280, 760), QSize(800, 500)}) {
        SCOPED_TRACE(size.width());
        principal->resize(size);
        QApplication::processEvents();
        expectCoversTheArea(sub);
        expectShownInside(sub->widget(), {"memLog", "xpbtSalvar", "xpbtCancelar", "xpbtFechar"});
    }
}

TEST_F(WindowsOnScreenDbTest, ClosingAWindowBringsBackTheOneUnderIt)
{
    click("imgConfigurar");
    QMdiSubWindow *update = click("imgAtualizar");
    QMdiSubWindow *history = click("imgHistorico");
    QMdiSubWindow *about = click("Image2");
    // Sobre is closed with the keyboard, the next window with its button; both ways must hand
    // activation to the window beneath.
    QTest::keyClick(about->widget(), Qt::Key_Escape);
    freeClosedWindows();
    EXPECT_EQ(principal->mdiArea()->activeSubWindow(), history);
    QTest::mouseClick(history->widget()->findChild<QPushButton *>(QStringLiteral("xpbtFechar")), Qt::LeftButton);
    freeClosedWindows();
    // The settings window is still open too, so this checks that the nearest one below comes back
    // and not just any.
    EXPECT_EQ(principal->mdiArea()->activeSubWindow(), update);
    expectCoversTheArea(update);
}
