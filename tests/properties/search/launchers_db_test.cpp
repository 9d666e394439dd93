// The launchers of the property search's tool bar and pop-up menu offscreen: each one's
// condition, right and selection rule, what it hands to its tool, the web database's
// branches, the satellite map's address, and the window's shortcuts.

#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/dialogs/file_prompt.h"
#include "core/merges/property_mail_merge.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/lookups/lookups_addresses.h"
#include "core/services/parameters.h"
#include "people/handover/people_tools.h"
#include "people/reservations/reservation_search.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/images/shared_images.h"
#include "properties/search/launchers.h"
#include "properties/search/property_search_window.h"
#include "properties/search_tools_registration.h"
#include "properties/tools/property_tools.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <functional>
#include <map>

// Records the addresses the desktop would open, while it lives.
class AbridorDeMapa : public QObject
{
    Q_OBJECT

public:
    // Qt calls the slot by its name, "abre", so the method must stay a public slot of a Q_OBJECT
    // class and keep that name. Only https addresses are caught.
    AbridorDeMapa() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abre"); }
    // Gives https back to the desktop's own handling, so that no later address is sent to an
    // object that is gone.
    ~AbridorDeMapa() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> abertos;

public Q_SLOTS:
    void abre(const QUrl &url) { abertos << url; }
};

namespace {

// Runs `acao` once a modal window is on screen.
void comJanelaModal(std::function<void(QWidget *)> acao)
{
    // Returns at once. The timer fires inside the event loop that the modal window runs, so this
    // must be called before the step that opens the window, since that step blocks until the
    // window closes. While no modal window is visible it arms itself again every 10 ms. It serves
    // one window: arm it again for the next. `acao` has to close the window, or the blocked step
    // never returns.
    QTimer::singleShot(10, [acao] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible())
            acao(w);
        else
            comJanelaModal(acao);
    });
}

// Answers the next file-name prompt with `nome` ("" closes it without one).
void respondeNomeArquivo(const QString &nome)
{
    // `nome` is captured by value because this function has returned by the time the timer fires.
    comJanelaModal([nome](QWidget *w) {
        auto *prompt = qobject_cast<TfrmSolicitaArquivo *>(w);
        ASSERT_NE(prompt, nullptr);
        if (nome.isEmpty()) {
            prompt->reject();
            return;
        }
        prompt->edNomeARquivo->setText(nome);
        prompt->BitBtn1->click();
    });
}

namespace fc = ferramentasConsulta;

// Every tool window the search opens through the hand-over.
const char *const kTodasFerramentas[] = {
    fc::HistoricoImovel, fc::HistoricoChaves, fc::HistoricoSuspensao, fc::Croqui, fc::Documentos,
    fc::Condominio, fc::Lancamentos, fc::PreImpressos, fc::Implance, fc::Ocorrencias, fc::ConsultaVirtual,
    fc::OpcaoImpressao, fc::OpcaoRelIPTU, fc::DadosImoveisExportacao, fc::FTPProvedorMysql, fc::AtuBDWebImoveis,
    fc::Zap, fc::ClassificadosDiario, fc::CasaAki, fc::Imovelweb, fc::VivaReal, fc::Povo, fc::UmLine};

// One recorded opening: the tool's name and a copy of the request, kept for inspection after the
// launcher has returned.
struct Aberta
{
    QString janela;
    PedidoAbreFerramentaImoveis pedido;
};

// What is current in the tree when a launcher runs: a property, a tenant below property 10, or no
// node.
enum class Selecao { Imovel, Inquilino, Nenhuma };

// Each test starts with a searched window whose tree holds properties 10 and 11, the director as
// user, and a recorder in the place of each listed tool, so that a launcher's request lands in
// `abertas` and no tool window opens. TearDown undoes the registrations and the global settings,
// which outlive the fixture.
class LaunchersDbTest : public WindowDbTest<TFR_LOCIMO>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        // The shared images are set up before the window is opened, and TearDown releases them
        // after the window is deleted. Keep that nesting.
        fgIniciaImagensImoveis();
        rows().person(1).name("DIRETOR");
        rows().person(2).name("OLGA PROPRIETARIA");
        rows().person(3).name("IVO INQUILINO");
        rows().person(4).name("RUI SEM DIREITOS");
        // The first user row belongs to person 1, a director; the second to person 4, with no
        // right at all. gPesIsnUsuario takes the person's number and not the user's, so the user
        // without rights is selected with 4, not 2.
        execAll({
            "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_GER)"
            " VALUES (1, 1, 1, 0, 1), (2, 4, 0, 0, 0)",
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'BRASIL')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG, PAI_ISN) VALUES (1, 'SÃO PAULO', 'SP', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'SÃO JOSÉ DOS CAMPOS', 1)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP) VALUES (1, 'RUA')",
        });
        // Property 10 has an owner through its administration contract and a tenant through its
        // lease, which gives the tree a tenant node to select. Property 11 has neither, but it has
        // condominium 5, which the condominium launcher needs.
        rows().adminContract(20).owner(2).property(10);
        rows().contract(30).name("LOC-30").tenant(3).unit(10);
        // The number with a space and the accented town are there for the map test, which checks
        // how they are encoded.
        rows().property(10).status(5).adminContract(20).contract(30).street("DAS FLORES").set("LOG_ISN", 1)
            .set("IMO_NUM_END", "12 A").set("LOC_ISN", 1);
        rows().property(11).status(1).street("RUA B").set("CDM_ISN", 5);
        gPesIsnUsuario = 1;
        // Each handler holds `this` and appends to `abertas`, so it must not stay registered after
        // the fixture is gone. The request is copied, as the reference is only good for the call.
        for (const char *janela : kTodasFerramentas)
            fgRegistraFerramentaImoveis(QString::fromLatin1(janela), [this, janela](const PedidoAbreFerramentaImoveis &p) {
                abertas.push_back({QString::fromLatin1(janela), p});
                return false;
            });
        // Opened after the rows, the user and the handlers are in place. The click then runs the
        // search that fills the tree.
        open();
        window->BT_ATU->click();
    }

    void TearDown() override
    {
        // An empty handler unregisters the tool. Left in place, the recorders would write to a
        // destroyed fixture.
        for (const char *janela : kTodasFerramentas)
            fgRegistraFerramentaImoveis(QString::fromLatin1(janela), {});
        // Some tests register this editor with lambdas that refer to their local variables, which
        // no longer exist here.
        fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"), {});
        delete window.data();
        fgFinalizaImagensImoveis();
        gPesIsnUsuario = 0;
        gPr3TipIntVespran = false;
        gPr4TipBdMysql = false;
        qunsetenv("ZORVAN_MAP_URL");
        qunsetenv("ZORVAN_WEB_DATABASE");
        // Must come after both variables are unset: the settings are read again here, and the next
        // test would otherwise still see this one's map service or web file.
        reloadPrivateSettings();
        WindowDbTest::TearDown();
    }

    // Finds the node by the property's number, so tests do not depend on the order of the tree. It
    // gives null when the property is not listed. Ask again after a search, because a search may
    // replace the nodes.
    QTreeWidgetItem *noImovel(int imoIsn) const
    {
        for (int i = 0; i < window->trvImoveis->topLevelItemCount(); ++i)
            if (fgImovelNo(window->trvImoveis->topLevelItem(i))->Isn == imoIsn)
                return window->trvImoveis->topLevelItem(i);
        return nullptr;
    }
    // A tenant node below property 10.
    QTreeWidgetItem *noInquilino()
    {
        // Makes the property current before its children are read, so calling this changes the
        // selection. The tenant is the first child of the group titled "Inquilinos"; without such
        // a group, or with an empty one, the result is null.
        QTreeWidgetItem *imovel = noImovel(10);
        window->trvImoveis->setCurrentItem(imovel);
        for (int i = 0; i < imovel->childCount(); ++i)
            if (imovel->child(i)->text(0) == QStringLiteral("Inquilinos") && imovel->child(i)->childCount() > 0)
                return imovel->child(i)->child(0);
        return nullptr;
    }
    // `imoIsn` counts only for a property; the tenant is the one below property 10 whatever is
    // passed. If no tenant node were found, the null would clear the selection, just as Nenhuma
    // does.
    void seleciona(Selecao s, int imoIsn = 10)
    {
        if (s == Selecao::Imovel)
            window->trvImoveis->setCurrentItem(noImovel(imoIsn));
        else if (s == Selecao::Inquilino)
            window->trvImoveis->setCurrentItem(noInquilino());
        else
            window->trvImoveis->setCurrentItem(nullptr);
    }
    // Takes the expected caption from the node itself, so the tests compare what was handed over
    // with what the tree holds and not with a fixed text.
    QString legenda(int imoIsn) const
    {
        QString d;
        fgImovelNo(noImovel(imoIsn))->PegaDescricao(d);
        return d;
    }

    std::vector<Aberta> abertas;
};

const QString kSelecione = QStringLiteral("Selecione um imóvel !!");

// ---- the table --------------------------------------------------------------------------

struct CasoLancador
{
    const char *nome;
    // Receives the window as an argument and so needs no capture of it; the helpers in the test
    // build these from pointers to members.
    std::function<void(TFR_LOCIMO &)> lanca;
    Selecao selecao;
    bool direito;            // the user holds every right (a director) or none
    int imovel;              // the property selected
    const char *janela;      // the tool reached ("" none)
    const char *mensagem;    // the message shown ("" none; "direito" the refusal)
    // The key expected in the request: the property's number, or the condominium's for that
    // launcher. It is 0 for tools that get the tree or no single record, and it is not looked at
    // when no tool is reached.
    int chave;
    int modo;
    // Which text the request's caption must equal: the node's description or the property's
    // address read from the database. With Nada the caption is not compared.
    enum { Nada, Legenda, Endereco } texto;
    bool arvore;             // the tree and its count are handed over
};

// Runs the table row by row: clear what was recorded, set user and selection, launch, then compare
// the message and the request. A row with neither tool nor message states that the launcher does
// nothing and says nothing.
TEST_F(LaunchersDbTest, EachLauncherChecksItsConditionRightAndSelection)
{
    using T = TFR_LOCIMO;
    // Three ways to launch. click() and trigger() have no effect on a disabled control, so a rule
    // that is met only while the button is disabled, such as the history with a tenant selected,
    // can be reached only by calling the method through `rotina`.
    const auto clique = [](QToolButton *T::*b) { return [b](T &w) { (w.*b)->click(); }; };
    const auto acao = [](QAction *T::*a) { return [a](T &w) { (w.*a)->trigger(); }; };
    const auto rotina = [](void (T::*f)()) { return [f](T &w) { (w.*f)(); }; };
    // Traced for "condominium, view": property 11 is selected by the director, the menu item is
    // triggered, and the request must carry key 5, the property's CDM_ISN, and mode 4. For
    // "condominium, none", property 10 has no condominium, so neither a tool nor a message is
    // expected.
    const CasoLancador casos[] = {
        {"history, property", clique(&T::spbHistoricoImovel), Selecao::Imovel, true, 10, fc::HistoricoImovel, "", 10, 0, CasoLancador::Legenda, false},
        {"history, tenant", rotina(&T::spbHistoricoImovelClick), Selecao::Inquilino, true, 10, "", "Selecione", 0, 0, CasoLancador::Nada, false},
        {"history, nothing", rotina(&T::spbHistoricoImovelClick), Selecao::Nenhuma, true, 10, "", "Selecione", 0, 0, CasoLancador::Nada, false},
        {"keys, property", clique(&T::spbHistoricoChaves), Selecao::Imovel, true, 10, fc::HistoricoChaves, "", 10, 0, CasoLancador::Legenda, false},
        {"keys, tenant", rotina(&T::spbHistoricoChavesClick), Selecao::Inquilino, true, 10, "", "", 0, 0, CasoLancador::Nada, false},
        {"suspensions, property", acao(&T::pmniHistoricoSuspensao), Selecao::Imovel, true, 10, fc::HistoricoSuspensao, "", 10, 0, CasoLancador::Legenda, false},
        {"suspensions, tenant", clique(&T::spbHistoricoSuspensao), Selecao::Inquilino, true, 10, "", "Selecione", 0, 0, CasoLancador::Nada, false},
        {"photos, property", clique(&T::spbConsultaVirtual), Selecao::Imovel, true, 10, fc::ConsultaVirtual, "", 10, 0, CasoLancador::Endereco, false},
        {"photos, tenant", acao(&T::pmniConsultaVirtual), Selecao::Inquilino, true, 10, "", "", 0, 0, CasoLancador::Nada, false},
        {"sketch, property", acao(&T::pmniCroqui), Selecao::Imovel, true, 10, fc::Croqui, "", 10, 1, CasoLancador::Endereco, false},
        {"sketch, tenant", clique(&T::spbCroqui), Selecao::Inquilino, true, 10, "", "", 0, 0, CasoLancador::Nada, false},
        {"occurrences, property", clique(&T::spbOcorrencias), Selecao::Imovel, true, 10, fc::Ocorrencias, "", 10, 0, CasoLancador::Legenda, false},
        {"occurrences, tenant", acao(&T::pmniOcorrencias), Selecao::Inquilino, true, 10, "", "Selecione", 0, 0, CasoLancador::Nada, false},
        {"documents, property", clique(&T::spbDocumentos), Selecao::Imovel, true, 10, fc::Documentos, "", 10, 0, CasoLancador::Legenda, false},
        {"documents, tenant", acao(&T::pmniDocumentos), Selecao::Inquilino, true, 10, "", "Selecione", 0, 0, CasoLancador::Nada, false},
        {"documents refused", clique(&T::spbDocumentos), Selecao::Imovel, false, 10, "", "direito", 0, 0, CasoLancador::Nada, false},
        {"condominium, none", clique(&T::spbCondominio), Selecao::Imovel, true, 10, "", "", 0, 0, CasoLancador::Nada, false},
        {"condominium, view", acao(&T::pmniCondominio), Selecao::Imovel, true, 11, fc::Condominio, "", 5, 4, CasoLancador::Nada, false},
        {"entries", clique(&T::spbLancamentos), Selecao::Nenhuma, true, 10, fc::Lancamentos, "", 0, 0, CasoLancador::Nada, true},
        {"entries refused", acao(&T::pmniLancamentos), Selecao::Imovel, false, 10, "", "direito", 0, 0, CasoLancador::Nada, false},
        {"print", clique(&T::BT_IMP), Selecao::Nenhuma, true, 10, fc::OpcaoImpressao, "", 0, 0, CasoLancador::Nada, true},
        {"IPTU report", acao(&T::pmniRelIncIPTU), Selecao::Nenhuma, true, 10, fc::OpcaoRelIPTU, "", 0, 0, CasoLancador::Nada, true},
        {"pre-printed, a node", clique(&T::spbPreImpressos), Selecao::Inquilino, true, 10, fc::PreImpressos, "", 0, 3, CasoLancador::Nada, true},
        {"pre-printed, nothing", acao(&T::pmniPreImpressos), Selecao::Nenhuma, true, 10, "", "", 0, 0, CasoLancador::Nada, false},
        {"IMPLANCE", acao(&T::pmniGerarArqImplance), Selecao::Nenhuma, true, 10, fc::Implance, "", 0, 0, CasoLancador::Nada, true},
        {"ZAP", clique(&T::spbZap), Selecao::Nenhuma, true, 10, fc::Zap, "", 0, 0, CasoLancador::Nada, true},
        {"ZAP, menu", acao(&T::pmniZap), Selecao::Nenhuma, true, 10, fc::Zap, "", 0, 0, CasoLancador::Nada, true},
        {"LUGAR CERTO", acao(&T::pmniLugarCerto), Selecao::Nenhuma, true, 10, fc::ClassificadosDiario, "", 0, 0, CasoLancador::Nada, true},
        {"Diario", clique(&T::spbClassificados), Selecao::Nenhuma, true, 10, fc::ClassificadosDiario, "", 0, 0, CasoLancador::Nada, true},
        {"CasaAki", clique(&T::spbCasaAki), Selecao::Nenhuma, true, 10, fc::CasaAki, "", 0, 0, CasoLancador::Nada, true},
        {"Imovelweb", clique(&T::spbImovelweb), Selecao::Nenhuma, true, 10, fc::Imovelweb, "", 0, 0, CasoLancador::Nada, true},
        {"VivaReal", clique(&T::spbVivaReal), Selecao::Nenhuma, true, 10, fc::VivaReal, "", 0, 0, CasoLancador::Nada, true},
        {"O POVO", clique(&T::spbPovo), Selecao::Nenhuma, true, 10, fc::Povo, "", 0, 0, CasoLancador::Nada, true},
        {"1Line", acao(&T::pmni1line), Selecao::Nenhuma, true, 10, fc::UmLine, "", 0, 0, CasoLancador::Nada, true},
    };
    // The expected count of 2 handed over with the tree further down rests on this.
    ASSERT_EQ(window->trvImoveis->topLevelItemCount(), 2);
    for (const CasoLancador &c : casos) {
        SCOPED_TRACE(c.nome);
        abertas.clear();
        recorder->messages.clear();
        // These are numbers of persons: 1 is the director, 4 the user without rights.
        gPesIsnUsuario = c.direito ? 1 : 4;
        seleciona(c.selecao, c.imovel);
        QTreeWidgetItem *primeiro = window->trvImoveis->topLevelItem(0);
        c.lanca(*window);
        // None of these searches again: the nodes are the same.
        EXPECT_EQ(window->trvImoveis->topLevelItem(0), primeiro);
        const QString mensagem = QString::fromLatin1(c.mensagem);
        if (mensagem.isEmpty()) {
            // The text after << is evaluated only when the check fails, that is when there is a
            // message, so front() is never called on an empty list.
            EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            if (mensagem == QStringLiteral("Selecione")) {
                EXPECT_EQ(recorder->last().text, kSelecione);
                EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
                EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
            } else {
                // Only the start of the refusal is compared; the rest of the text is left open.
                EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Você não tem autorização para acessar")));
            }
        }
        const QString janela = QString::fromLatin1(c.janela);
        if (janela.isEmpty()) {
            EXPECT_TRUE(abertas.empty());
            // No tool was reached, so there is no request to compare.
            continue;
        }
        // Stops the whole test on failure, since front() below needs an element.
        ASSERT_EQ(abertas.size(), 1u);
        const Aberta &a = abertas.front();
        EXPECT_EQ(a.janela, janela);
        EXPECT_EQ(a.pedido.dono, window.data());
        EXPECT_EQ(a.pedido.chave, c.chave);
        EXPECT_EQ(a.pedido.modo, c.modo);
        if (c.texto == CasoLancador::Legenda) {
            EXPECT_EQ(a.pedido.legenda, legenda(c.imovel));
        } else if (c.texto == CasoLancador::Endereco) {
            EXPECT_EQ(a.pedido.legenda, fgPegaEnderecoImovel(c.imovel, true));
        }
        // A false in the table does not demand that the tree be missing from the request; it is
        // just not checked.
        if (c.arvore) {
            EXPECT_EQ(a.pedido.arvore, window->trvImoveis);
            EXPECT_EQ(a.pedido.quantidade, 2);
        }
    }

    // The print options get the adjustment period as typed.
    abertas.clear();
    // The last row of the table left the director as user, so the print options are not refused
    // here. The two texts must arrive unchanged, as strings and not as dates.
    window->medDataIniReaj->setText(QStringLiteral("01/02/2026"));
    window->medDataFimReaj->setText(QStringLiteral("28/02/2026"));
    window->BT_IMPClick();
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas.front().janela, QString::fromLatin1(fc::OpcaoImpressao));
    EXPECT_EQ(abertas.front().pedido.inicioReajuste, QStringLiteral("01/02/2026"));
    EXPECT_EQ(abertas.front().pedido.fimReajuste, QStringLiteral("28/02/2026"));
}

TEST_F(LaunchersDbTest, AToolNotPartOfThisProgramSaysItsModuleIsNotAvailable)
{
    const struct
    {
        const char *janela;
        std::function<void()> lanca;
        const char *modulo;
    } casos[] = {
        {fc::Ocorrencias, [this] { window->spbOcorrencias->click(); }, "Imóveis"},
        {fc::VivaReal, [this] { window->spbVivaReal->click(); }, "Integração com Portais"},
    };
    seleciona(Selecao::Imovel);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.janela);
        // Takes the fixture's recorder away, which leaves the tool as it is in a program that
        // never registered it. The launcher must then name the module and not fail silently.
        fgRegistraFerramentaImoveis(QString::fromLatin1(c.janela), {});
        recorder->messages.clear();
        c.lanca();
        ASSERT_EQ(recorder->messages.size(), 1u);
        // The module's name is read as UTF-8 because it has accents; the tool names in these tests
        // go through Latin-1.
        EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de %1 não está disponível neste programa.")
                                             .arg(QString::fromUtf8(c.modulo)));
    }
    EXPECT_TRUE(abertas.empty());
}

TEST_F(LaunchersDbTest, TheButtonsAndItemsFollowTheResultAndTheSelection)
{
    // The fixture has already searched in its window, so a new one is needed to see the state
    // before the first search.
    delete window.data();
    open();
    // Before a search: only the three portals and "&Novo".
    for (QToolButton *b : {window->spbImovelweb, window->spbVivaReal, window->spbPovo})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QToolButton *b : {window->spbZap, window->spbCasaAki, window->spbMalaDireta, window->spbHistoricoImovel,
                           window->spbLancamentos, window->spbGoogleMaps})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(window->pmniNovo->isEnabled());
    // The CSV item is hidden before the first search, not merely disabled. It appears with the
    // first search and stays enabled even when a later one finds nothing.
    EXPECT_FALSE(window->pmniArquivoCsv->isVisible());
    EXPECT_FALSE(window->pmni1line->isEnabled());
    EXPECT_FALSE(window->pmniZap->isEnabled());

    window->BT_ATU->click();
    for (QToolButton *b : {window->spbMalaDireta, window->spbConsultaVirtual, window->spbCroqui, window->spbBDImoveisWeb,
                           window->spbZap, window->spbCasaAki, window->spbClassificados, window->spbDocumentos,
                           window->spbGoogleMaps, window->spbHistoricoSuspensao, window->spbLancamentos,
                           window->spbOcorrencias, window->spbExcelSimplificado, window->spbPreImpressos})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QAction *a : {window->pmniGerarMalaDireta, window->pmniBDImoveisWeb, window->pmniZap, window->pmniLugarCerto,
                       window->pmniExcel, window->pmniArquivoIptu, window->pmniArquivoCsv, window->pmni1line,
                       window->pmniImprimir, window->pmniPreImpressos, window->pmniRelIncIPTU})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(window->pmniArquivoCsv->isVisible());
    // The histories and the condominium wait for a property.
    EXPECT_FALSE(window->spbHistoricoImovel->isEnabled());
    // The histories and the condominium follow the selection and not the result: enabled on a
    // property, disabled again on the tenant below it.
    seleciona(Selecao::Imovel);
    for (QToolButton *b : {window->spbHistoricoImovel, window->spbHistoricoChaves, window->spbCondominio})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    seleciona(Selecao::Inquilino);
    EXPECT_FALSE(window->spbHistoricoImovel->isEnabled());
    EXPECT_FALSE(window->pmniHistoricoChaves->isEnabled());

    // A search without rows.
    window->pmniDesmarcarTodos->trigger();
    window->BT_ATU->click();
    EXPECT_FALSE(window->spbZap->isEnabled());
    EXPECT_FALSE(window->pmniLugarCerto->isEnabled());
    // This portal does not depend on the result: it was enabled before any search and stays so
    // after one without rows.
    EXPECT_TRUE(window->spbVivaReal->isEnabled());
    EXPECT_TRUE(window->pmniArquivoCsv->isEnabled());   // after every search
}

TEST_F(LaunchersDbTest, TheNewPropertySearchesAgain)
{
    bool grava = false;
    // Stands in for the property editor. `grava` decides whether it stores a property, so the same
    // handler plays a cancelled and a completed registration. Both locals are captured by
    // reference, and the fixture's TearDown removes the handler.
    fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"), [&](const PedidoCadastro &p) {
        EXPECT_EQ(p.modo, 0);
        if (grava)
            rows().property(12).status(1).street("RUA NOVA");
    });
    window->BT_NOV->click();
    // Nothing was stored, so the tree still has its two properties. In the second round it can
    // reach three only if the window searches again after the editor returns.
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 2);
    grava = true;
    window->pmniNovo->trigger();
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 3);
}

// ---- the web database ---------------------------------------------------------------------

TEST_F(LaunchersDbTest, TheAvailablePropertiesGoToTheWindowOfTheSitesKind)
{
    // The first flag wins over the second: with both set, the export window opens and not the FTP
    // one. With neither set, the request goes to the third window.
    const struct
    {
        bool vespran, mysql;
        const char *janela;
    } casos[] = {
        {true, true, fc::DadosImoveisExportacao},
        {false, true, fc::FTPProvedorMysql},
        {false, false, fc::AtuBDWebImoveis},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.janela);
        abertas.clear();
        gPr3TipIntVespran = c.vespran;
        gPr4TipBdMysql = c.mysql;
        // Armed before the click, which does not return until the options window is closed. The
        // first option is already chosen, so accepting without a change asks for the available
        // properties.
        comJanelaModal([](QWidget *w) {
            auto *opcoes = qobject_cast<TfrmOpcoesGeracaoImoveisWeb *>(w);
            ASSERT_NE(opcoes, nullptr);
            EXPECT_EQ(opcoes->windowTitle(), QStringLiteral("Opção de Processamento"));
            EXPECT_EQ(opcoes->rdgOpcao->itemIndex(), 0);
            opcoes->botoes->button(QDialogButtonBox::Ok)->click();
        });
        window->spbBDImoveisWeb->click();
        ASSERT_EQ(abertas.size(), 1u);
        EXPECT_EQ(abertas.front().janela, QString::fromLatin1(c.janela));
        EXPECT_EQ(abertas.front().pedido.arvore, window->trvImoveis);
        EXPECT_EQ(abertas.front().pedido.quantidade, 2);
    }
    // Cancelled: nothing.
    abertas.clear();
    // The flags still hold the last row of the table, so without the cancel a window would have
    // opened.
    comJanelaModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    window->pmniBDImoveisWeb->trigger();
    EXPECT_TRUE(abertas.empty());
}

TEST_F(LaunchersDbTest, AMissingWebFileIsNamedAndNothingIsWritten)
{
    // Neither the file nor its folder "site" is created by the test, so the configured path leads
    // nowhere.
    const QString arquivo = tempPath(QStringLiteral("site/velmaroweb.db"));
    qputenv("ZORVAN_WEB_DATABASE", arquivo.toUtf8());
    reloadPrivateSettings();
    comJanelaModal([](QWidget *w) {
        auto *opcoes = qobject_cast<TfrmOpcoesGeracaoImoveisWeb *>(w);
        ASSERT_NE(opcoes, nullptr);
        // The second option is the one that works on the configured web database file; the first
        // goes to the tool windows of the previous test.
        opcoes->rdgOpcao->setItemIndex(1);
        opcoes->botoes->button(QDialogButtonBox::Ok)->click();
    });
    window->spbBDImoveisWeb->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O arquivo \"") + arquivo
                                         + QStringLiteral("\" que contém o banco de dados para a web não existe no "
                                                          "caminho especificado !!"));
    // The check for the file must not bring it into being, as opening a database by its path could
    // do.
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(abertas.empty());
}

// ---- exports and the reservation search ------------------------------------------------------

TEST_F(LaunchersDbTest, TheSimplifiedFileNeedsItsRightAndTellsItsSuccess)
{
    // No answer is armed for a file prompt here: the right has to be checked before the name is
    // asked, or the prompt would block the test.
    gPesIsnUsuario = 4;
    window->spbExcelSimplificado->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Você não tem autorização para acessar")));

    gPesIsnUsuario = 1;
    recorder->messages.clear();
    respondeNomeArquivo(tempPath(QStringLiteral("simples.txt")));
    window->spbExcelSimplificado->click();
    // The number of messages is left open; only the last one has to tell of the success.
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo gerado com sucesso !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Geração OK !!"));
    EXPECT_TRUE(QFile::exists(tempPath(QStringLiteral("simples.txt"))));

    recorder->messages.clear();
    respondeNomeArquivo(tempPath(QStringLiteral("iptu.txt")));
    window->pmniArquivoIptu->trigger();
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo com dados de IPTU gerado com sucesso !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Processamento OK"));

    // The user gives up the name: no success message.
    recorder->messages.clear();
    // An empty name makes the helper reject the prompt. Other messages may follow, so the loop
    // only excludes the one that reports success.
    respondeNomeArquivo(QString());
    window->pmniExcel->trigger();
    for (const auto &m : recorder->messages)
        EXPECT_NE(m.text, QStringLiteral("Arquivo gerado com sucesso !!"));
}

TEST_F(LaunchersDbTest, TheReservationSearchOpensForTheSelectedPropertyWithItsEditFixed)
{
    seleciona(Selecao::Inquilino);
    EXPECT_FALSE(window->pmniConsultarReservas->isEnabled());
    // The menu item is disabled on a tenant and would not react, so the method is called directly
    // to reach its own check of the selection.
    window->spbconsultarReservasClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, kSelecione);

    seleciona(Selecao::Imovel);
    const QString esperado = legenda(10);
    bool vista = false;
    comJanelaModal([&](QWidget *w) {
        auto *reservas = qobject_cast<TfrmConsultaReservas *>(w);
        ASSERT_NE(reservas, nullptr);
        vista = true;
        EXPECT_EQ(reservas->edtImovel->text(), esperado);
        // The property's number travels in the edit's dynamic property "Tag" beside the visible
        // text. With the edit disabled, the two cannot be changed by the user.
        EXPECT_EQ(reservas->edtImovel->property("Tag").toInt(), 10);
        EXPECT_FALSE(reservas->edtImovel->isEnabled());
        reservas->close();
    });
    window->spbconsultarReservasClick();
    // The checks inside the lambda run only if the window appears; this one proves that they did.
    EXPECT_TRUE(vista);
}

// ---- the satellite map ---------------------------------------------------------------------

TEST_F(LaunchersDbTest, TheMapOpensTheConfiguredServiceWithTheEncodedAddress)
{
    AbridorDeMapa abridor;
    seleciona(Selecao::Imovel);
    // No service is configured at first, so the launcher must tell so and open nothing.
    window->spbGoogleMaps->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O serviço de mapas não está configurado (web/map_url)."));
    EXPECT_TRUE(abridor.abertos.isEmpty());

    qputenv("ZORVAN_MAP_URL", "https://mapas.example/place/");
    // Setting the variable is not enough: the settings have to be read again before the launcher
    // sees the address.
    reloadPrivateSettings();
    recorder->messages.clear();
    window->pmniGoogleMaps->trigger();
    EXPECT_TRUE(recorder->messages.empty());
    ASSERT_EQ(abridor.abertos.size(), 1);
    // Street, number, town and the state's abbreviation, parted by plain commas. Spaces become
    // %20, and accented letters become their UTF-8 bytes: Ã is %C3%83 and É is %C3%89. The
    // street's type, "RUA", is not part of the address.
    EXPECT_EQ(abridor.abertos.front().toEncoded(),
              QByteArray("https://mapas.example/place/DAS%20FLORES,12%20A,S%C3%83O%20JOS%C3%89%20DOS%20CAMPOS,SP"));

    // A tenant node: silently nothing.
    seleciona(Selecao::Inquilino);
    window->spbGoogleMaps->click();
    EXPECT_EQ(abridor.abertos.size(), 1);
}

TEST(MapAddress, EachPartIsEncodedAndNoServiceGivesNothing)
{
    EXPECT_EQ(fgUrlMapaImovel(QString(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("C")),
              QString());
    // The comma inside the street becomes %2C, so it cannot be taken for one of the separators,
    // which stay plain. In the same way & becomes %26, # becomes %23 and the slash in "10/12"
    // becomes %2F, as each of them would otherwise have a meaning in the address.
    EXPECT_EQ(fgUrlMapaImovel(QStringLiteral("https://m/?q="), QStringLiteral("AV. 7 & 8, #2"), QStringLiteral("10/12"),
                              QStringLiteral("CIDADE"), QStringLiteral("UF")),
              QStringLiteral("https://m/?q=AV.%207%20%26%208%2C%20%232,10%2F12,CIDADE,UF"));
}

// ---- shortcuts ----------------------------------------------------------------------------

TEST_F(LaunchersDbTest, EveryShortcutFiresOnceAndNoneIsAmbiguous)
{
    // No two of the window's actions share a key.
    std::map<QString, QString> teclas;
    // When two enabled actions share a key in the same context, Qt reports the key as ambiguous
    // and triggers neither. The map keeps the first owner of each key, so a failure can be traced
    // to the action that repeats it.
    for (QAction *a : window->actions()) {
        for (const QKeySequence &k : a->shortcuts()) {
            const QString t = k.toString();
            EXPECT_EQ(teclas.count(t), 0u) << t.toStdString() << " " << a->objectName().toStdString();
            teclas[t] = a->objectName();
        }
    }

    // Each row fills either the tool or the message, and the loop chooses its check by whether the
    // tool's name is empty. Ctrl+L has a message because no map service is configured in this
    // test.
    const struct
    {
        QKeyCombination tecla;
        const char *janela;     // the tool reached, or
        const char *mensagem;   // the message shown
    } casos[] = {
        {Qt::CTRL | Qt::Key_H, fc::HistoricoImovel, ""},
        {Qt::CTRL | Qt::Key_T, fc::HistoricoSuspensao, ""},
        {Qt::CTRL | Qt::Key_C, fc::ConsultaVirtual, ""},
        {Qt::CTRL | Qt::Key_R, fc::Croqui, ""},
        {Qt::CTRL | Qt::Key_O, fc::Ocorrencias, ""},
        {Qt::CTRL | Qt::Key_A, fc::Documentos, ""},
        {Qt::CTRL | Qt::Key_X, fc::Lancamentos, ""},
        {Qt::CTRL | Qt::Key_P, fc::OpcaoImpressao, ""},
        {Qt::CTRL | Qt::Key_D, fc::ClassificadosDiario, ""},
        {Qt::CTRL | Qt::Key_L, "", "O serviço de mapas não está configurado (web/map_url)."},
    };
    // Qt matches shortcuts against the active window and the widget with the focus, so both are
    // set before keys are sent.
    QApplication::setActiveWindow(window);
    seleciona(Selecao::Imovel);
    window->trvImoveis->setFocus();
    for (const auto &c : casos) {
        SCOPED_TRACE(QKeySequence(c.tecla).toString().toStdString());
        abertas.clear();
        recorder->messages.clear();
        QTest::keyClick(window->trvImoveis, c.tecla.key(), c.tecla.keyboardModifiers());
        if (*c.janela) {
            // Exactly one opening: a key handled both by the menu and by a button would show up as
            // two.
            ASSERT_EQ(abertas.size(), 1u);
            EXPECT_EQ(abertas.front().janela, QString::fromLatin1(c.janela));
        } else {
            EXPECT_TRUE(abertas.empty());
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        }
    }

    // Ctrl+Del: the deletion of the selected property.
    seleciona(Selecao::Imovel, 11);
    window->trvImoveis->setFocus();
    recorder->messages.clear();
    QTest::keyClick(window->trvImoveis, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma a exclusão do imóvel?"));

    // F3: the new property.
    int novos = 0;
    // Counts the calls without storing anything; exactly one means that F3 reached the editor
    // once.
    fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"), [&](const PedidoCadastro &) { ++novos; });
    QTest::keyClick(window->trvImoveis, Qt::Key_F3);
    EXPECT_EQ(novos, 1);

    // Ctrl+G: the mail merge.
    QApplication::setActiveWindow(window);
    window->trvImoveis->setFocus();
    bool mala = false;
    comJanelaModal([&](QWidget *w) {
        // Notes whether it is the expected window but closes it in either case, so that the key
        // event can return.
        mala = qobject_cast<TfrmParametrosMalaDireta *>(w) != nullptr;
        w->close();
    });
    QTest::keyClick(window->trvImoveis, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(mala);

    // Ctrl+E and Ctrl+S: the spreadsheet and CSV files ask for their names.
    for (const Qt::Key tecla : {Qt::Key_E, Qt::Key_S}) {
        // The modal window of the previous round took the activation, so window and focus are set
        // again before each key.
        QApplication::setActiveWindow(window);
        window->trvImoveis->setFocus();
        bool perguntou = false;
        comJanelaModal([&](QWidget *w) {
            perguntou = qobject_cast<TfrmSolicitaArquivo *>(w) != nullptr;
            // Rejected without a name; this test only needs to know that the prompt came up.
            static_cast<QDialog *>(w)->reject();
        });
        QTest::keyClick(window->trvImoveis, tecla, Qt::ControlModifier);
        ASSERT_TRUE(perguntou) << tecla;
    }
}

TEST_F(LaunchersDbTest, CtrlLAndCtrlDBelongToTheFilterEditThatHasTheFocus)
{
    AbridorDeMapa abridor;
    // With a service configured, a Ctrl+L that reaches the map leaves an address in `abridor`, so
    // its absence later shows that the key went elsewhere.
    qputenv("ZORVAN_MAP_URL", "https://mapas.example/place/");
    reloadPrivateSettings();
    seleciona(Selecao::Imovel);
    QApplication::setActiveWindow(window);

    // On the tree the keys reach the menu.
    window->trvImoveis->setFocus();
    QTest::keyClick(window->trvImoveis, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(abridor.abertos.size(), 1);
    QTest::keyClick(window->trvImoveis, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas.front().janela, QString::fromLatin1(fc::ClassificadosDiario));

    // In a filter edit, its search and clear buttons.
    abertas.clear();
    abridor.abertos.clear();
    // The edit sits on a tab page, and a widget on a hidden page cannot take the focus, so its
    // page is brought to the front first.
    window->PG_PAR->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("tsContratos")));
    window->edContratoLocacao->setFocus();
    QTest::keyClick(window->edContratoLocacao, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(recorder->messages.size(), 1u);   // the contract picker, not the map
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("O módulo de Contratos de Locação/Venda não está disponível neste programa."));
    EXPECT_TRUE(abridor.abertos.isEmpty());

    window->edContratoLocacao->setText(QStringLiteral("CTR-1"));
    window->edContratoLocacao->setProperty("Tag", 1);
    QTest::keyClick(window->edContratoLocacao, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window->edContratoLocacao->text(), QStringLiteral("< TODOS >"));
    EXPECT_TRUE(abertas.empty());   // not the portal feed
}

// ---- the registered tools ------------------------------------------------------------------

TEST_F(LaunchersDbTest, TheRegisteredToolsGetWhatTheSearchHandsOver)
{
    // Removes the recorders of the fixture so that the program's own registration, called next,
    // provides real windows. Each launch from here on opens one and blocks until it is closed.
    for (const char *janela : kTodasFerramentas)
        fgRegistraFerramentaImoveis(QString::fromLatin1(janela), {});
    fgRegistraFerramentasConsultaImoveis();
    seleciona(Selecao::Imovel);
    const QString descricao = legenda(10);
    const struct
    {
        std::function<void()> lanca;
        const char *classe;
        // An extra check on the opened window, run before it is closed. Only the suspension
        // history uses it, to see that the caption handed over reaches its label.
        std::function<void(QWidget *)> confere;
    } casos[] = {
        {[this] { window->spbHistoricoSuspensao->click(); }, "TfrmHistoricoSuspensaoImovel",
         [&](QWidget *w) {
             EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("stxImovel"))->text(), descricao);
         }},
        {[this] { window->spbHistoricoChaves->click(); }, "TFrmHistoricodeChavesImovel", [](QWidget *) {}},
        {[this] { window->spbHistoricoImovel->click(); }, "TfrmHistoricoImovel", [](QWidget *) {}},
        {[this] { window->spbDocumentos->click(); }, "TfrmControleDocumentos", [](QWidget *) {}},
        {[this] { window->spbOcorrencias->click(); }, "TfrmControleOcorrenciasImovel", [](QWidget *) {}},
        {[this] { window->spbConsultaVirtual->click(); }, "Tfrmconsultavirtual", [](QWidget *) {}},
        {[this] { window->BT_IMP->click(); }, "TfrmOpcaoImpressao", [](QWidget *) {}},
        {[this] { window->pmniRelIncIPTU->trigger(); }, "TfrmOpcaoRelIPTU", [](QWidget *) {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        QString visto;
        comJanelaModal([&](QWidget *w) {
            // The class is compared by its name from the meta-object, so the test does not need
            // the headers of these windows.
            visto = QString::fromLatin1(w->metaObject()->className());
            c.confere(w);
            w->close();
        });
        c.lanca();
        EXPECT_EQ(visto, QString::fromLatin1(c.classe));
    }
    // A tool without a registration would have reported its module as not available.
    EXPECT_EQ(recorder->messages.size(), 0u);
}

} // namespace

#include "launchers_db_test.moc"
