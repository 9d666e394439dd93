// The update history and about windows: alone, and opened from the main window's pictures.

#include "support/main_window_fixture.h"
#include "support/window_fixture.h"

#include "core/services/parameters.h"
#include "sync/about_window.h"
#include "sync/history_window.h"
#include "sync/main_window.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Closing these windows only queues their deletion as a DeferredDelete event, and a test body runs
// no event loop that would deliver it. Sending the queued ones here, for every receiver, lets a
// QPointer turn null before the test checks it.
void freeClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

using HistoryWindowDbTest = WindowDbTest<TfrmHistoricoAtualizacoes>;

TEST_F(HistoryWindowDbTest, ShowsItsThreeColumnHeadersAndNoRow)
{
    rows().movement(1);   // past data changes nothing: no update records its history
    open();
    EXPECT_EQ(window->windowTitle(), u"Histórico de Atualizações");
    auto *list = child<QTreeWidget>("ListView1");
    ASSERT_NE(list, nullptr);
    // Fatal on a mismatch, because the loop below reads the columns 0 to 2 by index.
    ASSERT_EQ(list->columnCount(), 3);
    QTreeWidgetItem *header = list->headerItem();
    const struct
    {
        QString caption;
        int width;
        // Whether the caption starts with a blank. The text is compared trimmed, so the blank is
        // checked on its own.
        bool padded;
    } columns[] = {{QStringLiteral("Data e hora"), 200, true},
                   {QStringLiteral("Descrição"), 300, true},
                   {QStringLiteral("Qtde de registros"), 120, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(header->text(i).trimmed(), columns[i].caption);
        EXPECT_EQ(header->text(i).startsWith(u' '), columns[i].padded);
        EXPECT_EQ(list->columnWidth(i), columns[i].width);
    }
    // textAlignment also carries the vertical flags; the mask leaves the horizontal part to
    // compare.
    EXPECT_EQ(header->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(list->rootIsDecorated());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(child<QPushButton>("xpbtFechar")->text(), u"Fechar");
}

TEST_F(HistoryWindowDbTest, FecharClosesAndFreesTheWindow)
{
    open();
    child<QPushButton>("xpbtFechar")->click();
    freeClosedWindows();
    EXPECT_TRUE(window.isNull());
}

class AboutWindowDbTest : public WindowDbTest<TfrmSobre>
{
protected:
    // Both globals outlive the fixture, so they are emptied here to keep one test's agency out of
    // the next.
    void TearDown() override
    {
        gCnpjEmpresa.clear();
        gNomeAdministradora.clear();
        WindowDbTest::TearDown();
    }
    // The agency with that CPF/CNPJ as stored, and the parameters loaded.
    void agency(const QString &name, const QString &number)
    {
        // A test may call this several times. Without the deletes the second call would insert
        // person 1 and parameter row 1 again.
        exec(QStringLiteral("DELETE FROM TAB_PES"));
        exec(QStringLiteral("DELETE FROM TAB_PRM"));
        rows().person(1).name(name).set(QStringLiteral("PES_NUM_CPF_CGC"), number);
        // PES_ISN_ADM points at person 1, stored just above, which makes that person the agency.
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PES_ISN_ADM", 1);
        // Carries the rows into the globals. A window that is already open keeps its labels until
        // it is activated again.
        fgCarregaParametros();
    }
};

TEST_F(AboutWindowDbTest, ShowsTheAgencyNameAndItsNumberFormattedByItsLength)
{
    // 14 digits are laid out as a CNPJ and 11 as a CPF, and a number stored with its punctuation
    // comes out the same as one stored bare. Any other length gives an empty label: 4532187600017
    // has 13 digits, so nothing is shown.
    const struct
    {
        QString stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("45321876000178"), QStringLiteral("45.321.876/0001-78")},
        {QStringLiteral("45.321.876/0001-78"), QStringLiteral("45.321.876/0001-78")},
        {QStringLiteral("28374651946"), QStringLiteral("283.746.519-46")},
        {QStringLiteral("4532187600017"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        agency(QStringLiteral("Imobiliária Horizonte"), c.stored);
        open();
        EXPECT_EQ(window->windowTitle(), u"Sobre o Zorvan");
        EXPECT_EQ(child<QLabel>("Label1")->text(), u"CNPJ:");
        EXPECT_EQ(child<QLabel>("lbCnpjAdm")->text(), c.shown);
        EXPECT_EQ(child<QLabel>("lbNomeAdm")->text(), u"Imobiliária Horizonte");
        // Deleted at once instead of closed, so the next round opens a fresh window for the next
        // agency.
        delete window.data();
    }
}

// No row is inserted here, so the load finds no agency and the labels must stay empty instead of
// showing a leftover or a placeholder.
TEST_F(AboutWindowDbTest, WithoutAParameterRowNameAndNumberAreEmpty)
{
    fgCarregaParametros();
    open();
    EXPECT_EQ(child<QLabel>("lbCnpjAdm")->text(), QString());
    EXPECT_EQ(child<QLabel>("lbNomeAdm")->text(), QString());
}

TEST_F(AboutWindowDbTest, EveryActivationShowsTheLastParameterLoad)
{
    agency(QStringLiteral("Primeira"), QStringLiteral("28374651946"));
    open();
    // Replaces the rows and loads them while the window is open. The next check proves that the
    // load alone does not touch the labels; FormActivate is what copies the new values into them.
    agency(QStringLiteral("Segunda"), QStringLiteral("45321876000178"));
    EXPECT_EQ(child<QLabel>("lbNomeAdm")->text(), u"Primeira");
    window->FormActivate();
    EXPECT_EQ(child<QLabel>("lbNomeAdm")->text(), u"Segunda");
    EXPECT_EQ(child<QLabel>("lbCnpjAdm")->text(), u"45.321.876/0001-78");
}

TEST_F(AboutWindowDbTest, AClickOrTheEscapeKeyClosesAndFreesIt)
{
    // Two rounds, each with its own window: the first must be gone before open() is called again.
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click);
        open();
        if (click)
            QTest::mouseClick(window.data(), Qt::LeftButton);
        else
            QTest::keyClick(window.data(), Qt::Key_Escape);
        freeClosedWindows();
        EXPECT_TRUE(window.isNull());
    }
}

// Both windows as the main window opens them: one more instance per click, the history
// maximised, the about window at its own size, without frame, in the middle of the area.
using HistoryAboutFromMainWindowDbTest = MainWindowToolsDbTest;

TEST_F(HistoryAboutFromMainWindowDbTest, HistoricoOpensAMaximisedListAtEveryClick)
{
    QMdiSubWindow *first = click("imgHistorico");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(first->windowTitle(), u"Histórico de Atualizações");
    // The window from the first click is still open, so this shows that a click adds an instance
    // and does not bring the old one back.
    QMdiSubWindow *second = click("imgHistorico");
    EXPECT_NE(second, first);
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 2);

    // The raw pointer would dangle once the window is freed; the QPointer turns null and can be
    // tested.
    QPointer<QMdiSubWindow> closing = first;
    // The button belongs to the inner widget, yet closing that widget must take its MDI frame with
    // it, leaving just the second window in the area.
    first->widget()->findChild<QPushButton *>(QStringLiteral("xpbtFechar"))->click();
    freeClosedWindows();
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
}

TEST_F(HistoryAboutFromMainWindowDbTest, SobreOpensAWhiteWindowWithoutFrameInTheMiddleOfTheArea)
{
    QMdiSubWindow *sub = click("Image2");
    ASSERT_NE(sub, nullptr);
    auto *about = qobject_cast<TfrmSobre *>(sub->widget());
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(sub->windowTitle(), u"Sobre o Zorvan");
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(sub->size(), about->size());   // no frame, no title bar

    // One pixel of tolerance, since integer halves round down. In an area 801 wide the centre is
    // 400; a window 400 wide placed at (801 - 400) / 2 = 200 covers 200 to 599 and has its centre
    // at 399.
    EXPECT_LE(qAbs(sub->geometry().center().x() - area().center().x()), 1);
    EXPECT_LE(qAbs(sub->geometry().center().y() - area().center().y()), 1);

    // This test stores no agency itself; the name and number are the ones the fixture provides.
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("lbNomeAdm"))->text(), u"Imobiliária Horizonte");
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("lbCnpjAdm"))->text(), u"45.321.876/0001-78");

    EXPECT_NE(click("Image2"), sub);
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 2);

    QPointer<QMdiSubWindow> closing = sub;
    // The click goes to the inner widget, which closes the first of the two about windows; the
    // second one stays in the area.
    QTest::mouseClick(about, Qt::LeftButton);
    freeClosedWindows();
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(recorder->empty());
}

// By default QMdiArea passes the maximised state on to the subwindow activated next. The about
// window must not inherit it, and the history must not lose it, neither while covered nor after
// the about window has gone.
TEST_F(HistoryAboutFromMainWindowDbTest, SobreOverAMaximisedHistoryLeavesItMaximisedUnderneath)
{
    QMdiSubWindow *history = click("imgHistorico");
    QMdiSubWindow *about = click("Image2");
    ASSERT_NE(about, history);
    EXPECT_EQ(principal->mdiArea()->activeSubWindow(), about);
    EXPECT_FALSE(about->isMaximized());
    EXPECT_TRUE(history->isMaximized());
    EXPECT_LE(qAbs(about->geometry().center().x() - area().center().x()), 1);

    // The key is sent to the inner widget, which handles Escape, and not to its MDI frame.
    QTest::keyClick(about->widget(), Qt::Key_Escape);
    freeClosedWindows();
    ASSERT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(history->isMaximized());
}

TEST_F(HistoryAboutFromMainWindowDbTest, SobreShowsTheAgencyAlsoWhenOpenedBeforeTheFirstParameterLoadEnds)
{
    // The click that opens the window is what activates the program: the window becomes
    // active before the main window's activation has loaded the parameters.
    gCnpjEmpresa.clear();
    // With both globals empty the program is back in the state before its first load, while the
    // agency's rows are still in the database.
    gNomeAdministradora.clear();
    QMdiSubWindow *sub = click("Image2");
    ASSERT_NE(sub, nullptr);
    auto *name = sub->widget()->findChild<QLabel *>(QStringLiteral("lbNomeAdm"));
    auto *number = sub->widget()->findChild<QLabel *>(QStringLiteral("lbCnpjAdm"));
    EXPECT_EQ(name->text(), QString());

    // sendEvent runs the handler before it returns. The main window's activation loads the
    // parameters and must also refresh the about window that is already open, because that window
    // gets no activation of its own here.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(principal.get(), &activate);
    EXPECT_EQ(name->text(), u"Imobiliária Horizonte");
    EXPECT_EQ(number->text(), u"45.321.876/0001-78");

    // Shown again, it shows the agency as it stands then.
    exec(QStringLiteral("UPDATE TAB_PES SET PES_NOM = 'Horizonte Imóveis' WHERE PES_ISN = 1"));
    fgCarregaParametros();
    // The load above changed only the globals. Hiding and showing the window makes it read them
    // again, so the new name appears without a new instance.
    sub->hide();
    sub->show();
    EXPECT_EQ(name->text(), u"Horizonte Imóveis");
}
