/*
 * Drives the synchroniser's main window over a test database: its pictures open child windows in
 * an MDI area, and each return to the window loads the parameters into globals. The fixture builds
 * the window once the database is ready and destroys it before the database goes down. Plain
 * widgets take the place of the tool windows, and a click opens one only after registerAll has
 * registered them. Activation is simulated by events sent straight to the window, and messages go
 * to a recorder, so no test depends on real focus or a real dialog.
 */
#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "sync/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace {

// Stands for a modal error box: while it is open the main window is not the active window.
class ModalBoxSink : public RecorderSink
{
public:
    void message(const QString &text, const QString &caption, ui::Icon icon) override
    {
        // Recorded first, then the window is deactivated from inside this call. The main window
        // therefore loses its activation while it is still handling the activation that raised the
        // error, as with a real modal box.
        RecorderSink::message(text, caption, icon);
        if (window) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(window, &deactivate);
        }
    }
    // Not owned. While it is null the sink just records.
    QWidget *window = nullptr;
};

} // namespace

class MainWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Built after the database fixture, since activating the window reads the parameters from
        // the database.
        window = std::make_unique<TfrmPrincipal>();
    }
    void TearDown() override
    {
        // Goes first: the child windows die with it, while the fixture and the database they may
        // use still exist.
        window.reset();
        // Registrations are global and the registered functions capture this fixture. Left in
        // place, they would point at a destroyed object in the next test.
        for (auto janela : {JanelaSincronizador::Configuracoes, JanelaSincronizador::Atualizacao,
                            JanelaSincronizador::Historico, JanelaSincronizador::Sobre})
            fgRegistraJanela(janela, {});
        DbTest::TearDown();
    }

    // Each tool window gets a plain widget named after it, counted per kind.
    void registerAll()
    {
        const std::pair<JanelaSincronizador, QString> kinds[] = {
            {JanelaSincronizador::Configuracoes, QStringLiteral("frmConfiguracoes")},
            {JanelaSincronizador::Atualizacao, QStringLiteral("frmAtualizacao")},
            {JanelaSincronizador::Historico, QStringLiteral("frmHistoricoAtualizacoes")},
            {JanelaSincronizador::Sobre, QStringLiteral("frmSobre")},
        };
        // The name is captured by value, because the table is local and the function runs later,
        // at a click.
        for (const auto &[kind, name] : kinds)
            fgRegistraJanela(kind, [this, name] {
                // Created without a parent; the MDI subwindow that receives it takes it over.
                auto *w = new QWidget;
                w->setObjectName(name);
                ++built[name];
                return w;
            });
    }

    // subWindowList follows the order of creation by default, so the names come in the order of
    // the clicks and a window opened twice appears twice.
    QStringList openWindows() const
    {
        QStringList names;
        for (QMdiSubWindow *s : window->mdiArea()->subWindowList())
            names << s->widget()->objectName();
        return names;
    }

    // Delivered synchronously, so the load, and any message it raises, is over when this returns.
    void activate()
    {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &e);
    }
    void deactivate()
    {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(window.get(), &e);
    }

    template <typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    // Stores the rows and no more; the globals change at the next activation.
    void agency(const QString &name)
    {
        rows().person(1).name(name).cnpj(QStringLiteral("45321876000178"));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PES_ISN_ADM", 1).set("PRM_TIP_DED_CAR", 1);
    }

    std::unique_ptr<TfrmPrincipal> window;
    std::map<QString, int> built;
};

TEST_F(MainWindowDbTest, FiveLabelledPicturesFromTopToBottom)
{
    // Positions and widths are settled once the window has been shown and its events processed;
    // the checks on y depend on that.
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), u"Sincronizador Zorvan");
    EXPECT_EQ(frmPrincipal, window.get());
    ASSERT_NE(child<QWidget>("pnPrincipal"), nullptr);
    EXPECT_EQ(child<QWidget>("pnPrincipal")->width(), 153);
    ASSERT_NE(child<QLabel>("Image1"), nullptr);

    // Listed from top to bottom as expected on screen. The label numbers do not follow that order:
    // Label4 is third and Label3 last.
    const std::pair<const char *, const char *> buttons[] = {
        {"imgConfigurar", "Label1"}, {"imgAtualizar", "Label2"}, {"imgHistorico", "Label4"},
        {"Image2", "Label5"},        {"imgFechar", "Label3"}};
    const QString captions[] = {QStringLiteral("Configurações"), QStringLiteral("Atualização"),
                                QStringLiteral("Histórico"), QStringLiteral("Sobre"), QStringLiteral("Fechar")};
    // Starts at -1 so that a first picture at y = 0 passes the strict comparison.
    int lastBottom = -1;
    for (int i = 0; i < 5; ++i) {
        auto *picture = child<QToolButton>(buttons[i].first);
        auto *label = child<QLabel>(buttons[i].second);
        ASSERT_NE(picture, nullptr) << buttons[i].first;
        ASSERT_NE(label, nullptr) << buttons[i].second;
        EXPECT_EQ(label->text(), captions[i]);
        EXPECT_FALSE(picture->icon().isNull());
        EXPECT_GT(picture->y(), lastBottom);                     // below the previous button
        EXPECT_GE(label->y(), picture->y() + picture->height());  // caption right under its picture
        lastBottom = label->y();
    }
}

TEST_F(MainWindowDbTest, EveryClickOpensAFurtherChildWindow)
{
    registerAll();
    child<QToolButton>("imgAtualizar")->click();
    child<QToolButton>("imgAtualizar")->click();
    child<QToolButton>("imgConfigurar")->click();
    child<QToolButton>("imgHistorico")->click();
    child<QToolButton>("Image2")->click();
    EXPECT_EQ(openWindows(), (QStringList{QStringLiteral("frmAtualizacao"), QStringLiteral("frmAtualizacao"),
                                          QStringLiteral("frmConfiguracoes"), QStringLiteral("frmHistoricoAtualizacoes"),
                                          QStringLiteral("frmSobre")}));
    // This attribute is what makes a closed child free itself; without it the close would only
    // hide the window and it would stay in the list.
    for (QMdiSubWindow *s : window->mdiArea()->subWindowList())
        EXPECT_TRUE(s->testAttribute(Qt::WA_DeleteOnClose));

    // A child closes and frees itself; the others stay.
    window->mdiArea()->subWindowList().first()->close();
    QApplication::processEvents();
    // processEvents leaves DeferredDelete events in the queue, so they are sent explicitly. Of the
    // five children four must remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 4);
}

TEST_F(MainWindowDbTest, OfTheCaptionsOnlySobreAndFecharAnswerAClick)
{
    registerAll();
    window->show();
    // These three captions sit under pictures that do open windows, and all the kinds are
    // registered, so an empty list means the captions themselves ignore the click.
    for (const char *label : {"Label1", "Label2", "Label4"})
        QTest::mouseClick(child<QLabel>(label), Qt::LeftButton);
    EXPECT_TRUE(openWindows().isEmpty());

    // The caption of Fechar is left to the message loop test, because its click ends the program.
    QTest::mouseClick(child<QLabel>("Label5"), Qt::LeftButton);
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmSobre")});
}

TEST_F(MainWindowDbTest, AButtonWhoseWindowIsNotRegisteredDoesNothing)
{
    // Nothing is registered here, which relies on TearDown having emptied the registrations of the
    // earlier tests.
    child<QToolButton>("imgConfigurar")->click();
    child<QToolButton>("Image2")->click();
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_TRUE(recorder->empty());
}

TEST_F(MainWindowDbTest, FecharEndsTheMessageLoop)
{
    for (const char *name : {"imgFechar", "Label3"}) {
        SCOPED_TRACE(name);
        window->show();
        // Queued with a delay of zero so that the click comes once exec() is running; clicked
        // earlier, there would be no loop to end.
        QTimer::singleShot(0, window.get(), [this, name] {
            // Looked up as a plain QWidget because one name is a tool button and the other a
            // label; the cast then picks the way to click.
            QWidget *w = child<QWidget>(name);
            if (auto *b = qobject_cast<QToolButton *>(w))
                b->click();
            else
                QTest::mouseClick(w, Qt::LeftButton);
        });
        // Only a guard against a hang: the loop must end through the button.
        QTimer guard;
        guard.setSingleShot(true);
        // If the button fails, the loop ends after 20 seconds with 99 and the comparison with 0
        // reports it. The guard is local to the round, so it cannot fire in the next one.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(20000);
        EXPECT_EQ(QApplication::exec(), 0);
    }
}

TEST_F(MainWindowDbTest, EveryActivationReloadsTheParameters)
{
    agency(QStringLiteral("Imobiliária Conceição Ltda"));
    activate();
    EXPECT_EQ(gNomeEmpresa, u"Imobiliária Conceição Ltda");
    EXPECT_TRUE(gPrmTipDedCar);

    // The user goes to another program, the row changes, the user comes back.
    deactivate();
    // Changes the tables behind the window's back; the globals still hold the first name and a
    // true flag until the activation below.
    exec(QStringLiteral("UPDATE TAB_PES SET PES_NOM = 'Conceição Imóveis S.A.' WHERE PES_ISN = 1"));
    exec(QStringLiteral("UPDATE TAB_PRM SET PRM_TIP_DED_CAR = 0"));
    activate();
    EXPECT_EQ(gNomeEmpresa, u"Conceição Imóveis S.A.");
    EXPECT_FALSE(gPrmTipDedCar);
    EXPECT_TRUE(recorder->empty());
}

TEST_F(MainWindowDbTest, WithAnEmptyPrmTheWindowOpensSilentlyAndTheToolsStillOpen)
{
    registerAll();
    window->show();
    // No agency has been stored, so the load finds no parameter row. That has to pass without a
    // message, unlike a database that is down.
    activate();
    EXPECT_TRUE(recorder->empty());
    child<QToolButton>("imgAtualizar")->click();
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmAtualizacao")});
}

TEST_F(MainWindowDbTest, ADatabaseThatIsDownIsReportedOncePerActivation)
{
    // The fixture's recorder has to go before the box is made, so that the messages reach the box.
    recorder.reset();
    ModalBoxSink box;
    box.window = window.get();
    registerAll();
    db().close();
    // Becomes the text of the error. The message shown adds the full stop that the reason lacks.
    db().setClosedReason(QStringLiteral("Servidor fora do ar"));

    activate();
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.last().text, u"Servidor fora do ar.");
    EXPECT_EQ(box.last().caption, u"Sincronizador Zorvan");
    EXPECT_EQ(box.last().icon, ui::Icon::Error);

    // Closing the box gives the window back its activation: no second box.
    activate();
    // The box deactivated the window from within the first activation, so this second one follows
    // a deactivation just as a return from another program does. The window must tell the two
    // apart, or each closed box would raise the next.
    EXPECT_EQ(box.messages.size(), 1u);

    // The window stays usable.
    child<QToolButton>("imgAtualizar")->click();
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmAtualizacao")});

    // Coming back from another program tries again and reports again, once.
    deactivate();
    // This deactivation came with no box open, so the activation counts as a real return: it tries
    // the load again and adds exactly one message. The further activation below belongs to that
    // box and adds none.
    activate();
    EXPECT_EQ(box.messages.size(), 2u);
    activate();
    EXPECT_EQ(box.messages.size(), 2u);

    // Once the database answers again, the next activation loads without a word.
    db().open();
    // The rows can be written only now that the connection is open again.
    agency(QStringLiteral("Imobiliária Conceição Ltda"));
    deactivate();
    activate();
    // Still two: the count would grow if the successful load said anything.
    EXPECT_EQ(box.messages.size(), 2u);
    EXPECT_EQ(gNomeEmpresa, u"Imobiliária Conceição Ltda");
}

// Needs neither database nor window: the local recorder receives what fgMostraExcecao shows. A
// text ending in a letter or digit gets a full stop, so "porta 1" becomes "porta 1."; one ending
// in a full stop, an exclamation mark or a closing bracket stays as it is.
TEST(MainWindowErrorBox, TheErrorTextEndsWithAFullStopUnlessPunctuated)
{
    RecorderSink recorder;
    const std::pair<const char *, const char *> cases[] = {
        {"Tabela inexistente", "Tabela inexistente."},
        {"Tabela inexistente.", "Tabela inexistente."},
        {"Erro !!", "Erro !!"},
        {"Conexão recusada (127.0.0.1:1)", "Conexão recusada (127.0.0.1:1)"},
        {"porta 1", "porta 1."},
    };
    for (const auto &[in, out] : cases) {
        fgMostraExcecao(std::runtime_error(in));
        EXPECT_EQ(recorder.last().text, QString::fromUtf8(out));
    }
}
