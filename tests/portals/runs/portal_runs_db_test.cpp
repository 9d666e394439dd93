// A clerk's run of each portal from the property search: the search lists the agency's
// properties, the portal's button (or menu item) opens the portal's own window, "&Atualizar"
// writes the feed of the listed properties and the send button delivers it to a real FTP or
// HTTP server started here.

#include "support/builders.h"
#include "support/feed_files.h"
#include "support/ftp_server.h"
#include "support/http_stub.h"
#include "support/recorder.h"
#include "support/scoped_env.h"
#include "support/window_fixture.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/radio_group.h"
#include "portals/lugarcerto/lugarcerto_feed.h"
#include "portals/oneline/oneline_feed.h"
#include "portals/portals_registration.h"
#include "properties/images/shared_images.h"
#include "properties/search/launchers.h"
#include "properties/search/property_search_window.h"
#include "properties/tools/property_tools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs `acao` on the portal window once it is the modal window on screen; gives up after
// about thirty seconds (the test then fails on what the window should have done).
void naJanelaDoPortal(const QString &nome, std::function<void(QDialog *)> acao, int tentativas = 3000)
{
    // The click that opens a portal window does not return until the window is closed, so this has
    // to be called before the click; the timer then fires inside the window's own event loop. The
    // captures are copies because the function has returned by that time. A try that finds another
    // window, or none, starts a new timer of 10 ms with one try less, and 3000 tries make the
    // thirty seconds. Once the action has run, no timer is started again.
    QTimer::singleShot(10, [nome, acao, tentativas] {
        auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (w && w->isVisible() && w->objectName() == nome)
            acao(w);
        else if (tentativas > 0)
            naJanelaDoPortal(nome, acao, tentativas - 1);
    });
}

QPushButton *botao(QDialog *janela, const char *nome)
{
    // EXPECT is used because ASSERT needs a function that returns nothing. A missing button is
    // reported by name and comes back as null.
    auto *b = janela->findChild<QPushButton *>(QLatin1String(nome));
    EXPECT_NE(b, nullptr) << nome;
    return b;
}

} // namespace

// Fixture for whole runs from the property search. SetUp seeds the database, registers the
// portals, starts the FTP server and runs a search, so a test begins with the properties already
// listed in `window`. Portal settings are global strings that a test fills just before it opens a
// window, and TearDown empties them again.
class PortalRunsDbTest : public WindowDbTest<TFR_LOCIMO>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // The image service and the portal launchers are set up before the search window opens,
        // since its portal buttons depend on them.
        fgIniciaImagensImoveis();
        fgRegistraModuloPortais();
        QDir raiz(pasta.path());
        // "saida" and "imagens" become the output and photo folders in TAB_PRM below, "envio"
        // takes feeds written away from their model, and "povo" and "lg" hold the models of two
        // portals.
        for (const char *sub : {"saida", "imagens", "envio", "povo", "lg"})
            ASSERT_TRUE(raiz.mkpath(QString::fromLatin1(sub)));
        rows().person(1).name(QStringLiteral("DIRETOR"));
        // The user is tied to person 1, the person that gPesIsnUsuario names further down.
        // Property 10 has the one photo.
        execAll({
            "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_GER) VALUES (1, 1, 1, 0, 1)",
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'Brasil')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG, PAI_ISN) VALUES (1, 'Ceará', 'CE', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_COD_MUN_IBGE) VALUES (1, 'Fortaleza', 1, 2304400)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'Apartamento', 'APTO')",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_DES, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
            "VALUES (1, 10, 'p10.jpg', 'Sala', 1, 1, 1)",
        });
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_OUT", pasta.filePath(QStringLiteral("saida")))
            .set("PRM_DES_DIR_IMG", pasta.filePath(QStringLiteral("imagens")));
        // The content is easy to recognise on the server afterwards, and 1000 bytes are well below
        // the size limit of the 1line upload.
        feedEscreve(pasta.filePath(QStringLiteral("imagens/p10.jpg")), QByteArray(1000, 'j'));
        // Listed, written; rented; without a rent.
        rows().property(10).type(1).purpose(1).status(2).rent(Currency::fromUnits(1500)).street(QStringLiteral("DAS FLORES"))
            .set("IMO_NUM_END", "12").set("LOC_ISN", 1).set("IMO_DES_BAI", "CENTRO");
        // This property has a rent and differs from property 10 in its status, so its absence from
        // a feed is due to the status 5.
        rows().property(11).type(1).purpose(1).status(5).rent(Currency::fromUnits(900)).street(QStringLiteral("RUA B"))
            .set("IMO_NUM_END", "7").set("LOC_ISN", 1);
        // Status 4 and no rent.
        rows().property(12).type(1).purpose(1).status(4).street(QStringLiteral("RUA C")).set("IMO_NUM_END", "9")
            .set("LOC_ISN", 1);
        // Available under an administration contract, as the search lists available properties.
        rows().adminContract(20).set("CTA_TIP_CON", 0);
        // The contract is inserted first because this row refers to it. The property has both
        // status 4 and a rent, so it counts as available in the export and also goes to CasaAki.
        rows().property(13).type(1).purpose(1).status(4).rent(Currency::fromUnits(700)).street(QStringLiteral("RUA D"))
            .set("IMO_NUM_END", "3").set("LOC_ISN", 1).adminContract(20).set("IMO_TIP_SUS", 0);
        gPesIsnUsuario = 1;
        // Kept with its punctuation; in remote folder and photo names it appears as
        // 12345678000190, digits alone.
        gCnpjEmpresa = QStringLiteral("12.345.678/0001-90");
        ftp.addAccount({QStringLiteral("portal"), QStringLiteral("segredo-portal")});
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        // Opened last, when the rows, the user and the launchers are all in place.
        open();
        // Runs the search. The portal windows work on what this click lists.
        window->BT_ATU->click();
        // The search lists the property to publish and at least one of the two that stay out.
        ASSERT_GE(window->trvImoveis->topLevelItemCount(), 2);
    }

    void TearDown() override
    {
        // The search window goes first, while the launchers and the image service that it uses
        // still exist.
        delete window.data();
        fgRegistraModuloPortais();
        // Gives each of these window names an empty launcher, so that a later test in the same
        // process does not open a portal window through this module. A new portal has to be added
        // to this list.
        for (const char *janela : {"TfrmAtualizacaoZap", "TfrmAtuBDWebImoveis", "TfrmAtualizacaoImovelweb",
                                   "TfrmAtualizacaoPOVO", "TfrmAtualizacaoVivareal", "TfrmAtualizacao1line",
                                   "TfrmDadosGeracaoArqXMLDN", "TfrmGeracaoDadosImoveisExportacao",
                                   "TfrmAtualizacaoCasaAki", "TfrmFTPProvedorMysql"})
            fgRegistraFerramentaImoveis(QString::fromLatin1(janela), {});
        fgFinalizaImagensImoveis();
        gPesIsnUsuario = 0;
        gCnpjEmpresa.clear();
        gCnpjEmpresaNumeros.clear();
        // Destroys the guards and with them the environment values that the ZAP case set.
        ambiente.clear();
        // The list holds addresses because a list of QString values would clear copies and leave
        // the globals as they were. A setting that a new case fills has to be added here, or it
        // leaks into later tests.
        for (QString *g : {&gPr3DesArqXmlZap, &gPr3CodCliZap, &gPr4DesHostImovelweb, &gPr4DesLoginImovelweb,
                           &gPr4DesSenImovelweb, &gPr4DesDirImovelweb, &gPr4DesArqImovelweb,&gPr4DesHostVr, &gPr4DesLoginVr, &gPr4DesSenVr, &gPr4DesDirVr, &gPr4DesArqVr,
                           &gPr5DesArqPovo, &gPr5DesHostPovo, &gPr5DesLoginPovo, &gPr5DesSenPovo, &gPr5DesPastaPovo,
                           &gPr5DesHost1line, &gPr5DesUsu1line, &gPr5DesSen1line, &gPr5DesDirXml1line,
                           &gPr5DesDirImg1line, &gPr3DesHostFtpLg, &gPr3DesLoginFtpLg, &gPr3DesSenhaFtpLg,
                           &gPr3DesDirWebDadosLg, &gPr3DesNumCtrDn, &gPr3DesDirModXmlLg})
            g->clear();
        WindowDbTest::TearDown();
    }

    // To be called after the server has started, since the port is not known before.
    QString hostFtp() const { return QStringLiteral("127.0.0.1:%1").arg(ftp.port()); }

    QTemporaryDir pasta;
    FtpServer ftp;
    HttpStub pagina;
    // The guards are kept here because they are created inside a case's setup function and must
    // last until the window has used the values.
    std::vector<std::unique_ptr<ScopedEnv>> ambiente;
    // A member, so the action run on the confirmation window can set it and the test can read it
    // after the loop.
    bool confirmacaoAberta = false;
};

// Each portal as a clerk runs it: open from the search, tick "Limpar ...", "&Atualizar",
// the send button, "&Sair". The feed holds the listed property that has a rent and is not
// rented, and the server receives the very file written.
TEST_F(PortalRunsDbTest, EachFeedIsWrittenFromTheSearchAndDeliveredToItsServer)
{
    // One portal's run as data. The steps are functions so that they take effect when the case's
    // turn comes, while paths and expected texts are fixed when the table is built.
    struct Caso
    {
        const char *portal;
        const char *janela;
        std::function<void()> configura;
        std::function<void()> abre;
        std::function<void(QDialog *)> preenche;   // what the clerk types before "&Atualizar"
        QString local;                              // the feed written
        QString remoto;                             // where the server keeps it
        QByteArray propriedade;                     // the listed property in the feed
        QByteArray alugado;                         // the rented one, never in the feed
        QString sucesso;                            // the upload's success box ("" none)
        QStringList fotos;                          // photos on the server after the run
    };
    const QString saida = pasta.filePath(QStringLiteral("saida"));
    // The answer for the page that the ZAP window shows after its upload.
    pagina.answer(200, QStringLiteral("text/html"), QStringLiteral("<p>Arquivo recebido</p>"));
    ASSERT_TRUE(pagina.start()) << pagina.error().toStdString();
    // The portals differ in what their file setting names. For ZAP, O POVO and LugarCerto it is
    // the model, and the feed is written in the same folder. For Imovelweb and VivaReal it is the
    // feed to write, and the model is read from the output folder. 1line has no such setting: its
    // model lies in the output folder and its feed goes to the work folder.
    const Caso casos[] = {
        {"ZAP", "TfrmAtualizacaoZap",
         [&] {
             gPr3DesArqXmlZap = pasta.filePath(QStringLiteral("zap/modelo_zap.xml"));
             QDir().mkpath(pasta.filePath(QStringLiteral("zap")));
             feedEscreve(gPr3DesArqXmlZap, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Carga>\n  <Imoveis>\n  </Imoveis>\n</Carga>\n");
             gPr3CodCliZap = QStringLiteral("4711");
             // The digits of the company number name the folder on the relay, so the same folder
             // is made on the server.
             gCnpjEmpresaNumeros = QStringLiteral("12345678000190");
             ftp.makeDir(QStringLiteral("12345678000190"));
             QString endereco = pagina.url(QString());
             // Cuts the closing slashes so that the address has one form, whatever url() returns
             // for an empty path.
             while (endereco.endsWith(QLatin1Char('/')))
                 endereco.chop(1);
             // The relay's address and account are given by environment variables, not by the gPr3
             // globals.
             ambiente.push_back(std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_HOST", hostFtp().toUtf8().constData()));
             ambiente.push_back(std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_USER", "portal"));
             ambiente.push_back(std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_PASSWORD", "segredo-portal"));
             ambiente.push_back(std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_PAGE", endereco.toUtf8().constData()));
         },
         [&] { window->spbZap->click(); },
         [&](QDialog *) {
             // The relay's confirmation page follows a stored upload; the clerk reads it and
             // closes it.
             naJanelaDoPortal(QStringLiteral("TfrmEnviaXmlZap"), [&](QDialog *confirmacao) {
                 // This wait starts before the send click. While the ZAP window is the active one
                 // the name does not match and the wait goes on. The confirmation opens during the
                 // send click, which cannot return until this closes it.
                 confirmacaoAberta = true;
                 botao(confirmacao, "bbtFechar")->click();
             });
         },
         pasta.filePath(QStringLiteral("zap/ImoveisZAP.xml")), QStringLiteral("12345678000190/imoveiszap.xml"),
         "<CodigoImovel>000000010</CodigoImovel>", "000000011", QString(), {}},
        {"Imovelweb", "TfrmAtualizacaoImovelweb",
         [&] {
             // The model has the same file name as the feed but lies in "saida", while the feed
             // goes to "envio".
             feedEscreve(saida + QStringLiteral("/iw_ofertas.xml"),
                         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Carga>\n  <Imoveis>\n  </Imoveis>\n</Carga>\n");
             gPr4DesHostImovelweb = hostFtp();
             gPr4DesLoginImovelweb = QStringLiteral("portal");
             gPr4DesSenImovelweb = QStringLiteral("segredo-portal");
             gPr4DesDirImovelweb = QStringLiteral("iw");
             // The path of the feed to write; its file name is also the remote one.
             gPr4DesArqImovelweb = pasta.filePath(QStringLiteral("envio/iw_ofertas.xml"));
             ftp.makeDir(QStringLiteral("iw"));
         },
         [&] { window->spbImovelweb->click(); }, {}, pasta.filePath(QStringLiteral("envio/iw_ofertas.xml")),
         QStringLiteral("iw/iw_ofertas.xml"), "<CodigoImovel>V10</CodigoImovel>", "V11<",
         QStringLiteral("FTP executado com sucesso !!"), {}},
        {"VivaReal", "TfrmAtualizacaoVivareal",
         [&] {
             // Same arrangement as Imovelweb. The header elements hold a single space in the
             // model.
             feedEscreve(saida + QStringLiteral("/vr_ofertas.xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListingDataFeed>\n  <Header>\n"
                         "    <Provider> </Provider>\n    <Email> </Email>\n    <Telephone> </Telephone>\n"
                         "    <PublishDate> </PublishDate>\n  </Header>\n  <Listings>\n  </Listings>\n</ListingDataFeed>\n");
             gPr4DesHostVr = hostFtp();
             gPr4DesLoginVr = QStringLiteral("portal");
             gPr4DesSenVr = QStringLiteral("segredo-portal");
             gPr4DesDirVr = QStringLiteral("vr");
             gPr4DesArqVr = pasta.filePath(QStringLiteral("envio/vr_ofertas.xml"));
             ftp.makeDir(QStringLiteral("vr"));
         },
         [&] { window->spbVivaReal->click(); }, {}, pasta.filePath(QStringLiteral("envio/vr_ofertas.xml")),
         QStringLiteral("vr/vr_ofertas.xml"), "<ListingID>L10</ListingID>", "L11<", QStringLiteral("FTP executado com sucesso !!"),
         {}},
        {"O POVO", "TfrmAtualizacaoPOVO",
         [&] {
             // Here the setting is the model. The feed appears beside it as ImoveisOPovo.xml, and
             // the server receives it with a small first letter.
             gPr5DesArqPovo = pasta.filePath(QStringLiteral("povo/modelo_povo.xml"));
             feedEscreve(gPr5DesArqPovo, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Carga>\n  <Imoveis>\n  </Imoveis>\n</Carga>\n");
             gPr5DesHostPovo = hostFtp();
             gPr5DesLoginPovo = QStringLiteral("portal");
             gPr5DesSenPovo = QStringLiteral("segredo-portal");
             gPr5DesPastaPovo = QStringLiteral("povo");
             ftp.makeDir(QStringLiteral("povo"));
         },
         [&] { window->spbPovo->click(); }, {}, pasta.filePath(QStringLiteral("povo/ImoveisOPovo.xml")),
         QStringLiteral("povo/imoveisOPovo.xml"), "<CodigoImovel>000000010</CodigoImovel>", "000000011",
         QStringLiteral("Arquivo enviado com sucesso !!"), {}},
        {"1line", "TfrmAtualizacao1line",
         [&] {
             // The model's name is fixed and it is looked for in the output folder of TAB_PRM.
             feedEscreve(saida + QStringLiteral("/xmlmodelo1line.xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<carga>\n  <imoveis>\n  </imoveis>\n</carga>\n");
             gPr5DesHost1line = hostFtp();
             gPr5DesUsu1line = QStringLiteral("portal");
             gPr5DesSen1line = QStringLiteral("segredo-portal");
             gPr5DesDirXml1line = QStringLiteral("xml");
             gPr5DesDirImg1line = QStringLiteral("img");
             ftp.makeDir(QStringLiteral("xml/img"));
         },
         [&] {
             // 1line is opened from a menu item, so an action is triggered where the other cases
             // click a button.
             window->pmni1line->trigger();
         },
         [](QDialog *janela) {
             auto *fotos = janela->findChild<QCheckBox *>(QStringLiteral("ckbEnviarFotos"));
             ASSERT_NE(fotos, nullptr);
             ASSERT_TRUE(fotos->isEnabled());
             // Photos are off until this click, and the case expects p10.jpg on the server.
             fotos->click();
         },
         workFolder() + QStringLiteral("dump.xml"), QStringLiteral("xml/dump.xml"), "<codigo>000000010</codigo>",
         "000000011", QString(), {QStringLiteral("xml/img/p10.jpg")}},
        {"LugarCerto", "TfrmDadosGeracaoArqXMLDN",
         [&] {
             gPr3DesDirModXmlLg = pasta.filePath(QStringLiteral("lg/xmlPadraoLG.xml"));
             feedEscreve(gPr3DesDirModXmlLg, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Anuncios>\n</Anuncios>\n");
             // The contract number gives the feed its name: CT9 becomes lg/CT9.xml on both sides.
             gPr3DesNumCtrDn = QStringLiteral("CT9");
             gPr3DesHostFtpLg = hostFtp();
             gPr3DesLoginFtpLg = QStringLiteral("portal");
             gPr3DesSenhaFtpLg = QStringLiteral("segredo-portal");
             gPr3DesDirWebDadosLg = QStringLiteral("lg");
             ftp.makeDir(QStringLiteral("lg"));
         },
         [&] { window->spbClassificados->click(); },
         [](QDialog *janela) {
             // The start date is today's; the clerk types the days, then passes through the
             // start date so the end date follows.
             auto *dias = janela->findChild<QLineEdit *>(QStringLiteral("medQtdDias"));
             auto *inicio = janela->findChild<QLineEdit *>(QStringLiteral("medDatIniPub"));
             auto *fim = janela->findChild<QLineEdit *>(QStringLiteral("medDatFimPub"));
             ASSERT_TRUE(dias && inicio && fim);
             // Slashes are removed first because an empty date mask still shows them.
             EXPECT_FALSE(inicio->text().remove(QLatin1Char('/')).trimmed().isEmpty());
             dias->setFocus();
             // The letter is typed between the digits to show that the field drops it and keeps
             // "30".
             QTest::keyClicks(dias, QStringLiteral("3x0"));
             EXPECT_EQ(dias->text(), QStringLiteral("30"));
             // Entering the start date and leaving it again is what works out the end date, so
             // both focus changes are needed.
             inicio->setFocus();
             dias->setFocus();
             // Compared as dates, so the end of a month within the 30 days is counted correctly.
             EXPECT_EQ(QDate::fromString(fim->text(), QStringLiteral("dd/MM/yyyy")),
                       QDate::fromString(inicio->text(), QStringLiteral("dd/MM/yyyy")).addDays(30));
         },
         pasta.filePath(QStringLiteral("lg/CT9.xml")), QStringLiteral("lg/CT9.xml"), "Id=\"000010\"", "Id=\"000011\"",
         QStringLiteral("FTP executado com sucesso !!"), {QStringLiteral("lg/12345678000190_000010_1.jpg")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.portal);
        // The cases share one recorder, and the counts below are for a single case.
        recorder->messages.clear();
        c.configura();
        bool abriu = false;
        QString enviarTexto;
        // Prepared before the window is opened, because abre() returns only after the window
        // closes. That is also why the action can use the loop's variables by reference.
        naJanelaDoPortal(QString::fromLatin1(c.janela), [&](QDialog *janela) {
            abriu = true;
            // As a clerk waits for the window to come up and take the keyboard.
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
            // An empty function tests as false, so a case with nothing to type leaves it out.
            if (c.preenche)
                c.preenche(janela);
            auto *limpar = janela->findChild<QCheckBox *>(QStringLiteral("ckbLimparArquivo"));
            ASSERT_NE(limpar, nullptr);
            limpar->click();
            QPushButton *atualizar = botao(janela, "bbtAtualizar");
            // The send button has one of two names. The first is looked up without a check, since
            // its absence is no error; the second goes through botao, which reports it if it is
            // missing as well.
            QPushButton *enviar = janela->findChild<QPushButton *>(QStringLiteral("bbtEnviar"));
            if (!enviar)
                enviar = botao(janela, "bbtFtp");
            ASSERT_TRUE(atualizar && enviar);
            // The feed has to be written first; the send button is then expected to be enabled.
            atualizar->click();
            ASSERT_TRUE(enviar->isEnabled());
            // Read while the window still exists and checked after it has closed.
            enviarTexto = enviar->text();
            enviar->click();
            // Closes the window, which lets abre() return.
            botao(janela, "bbtSair")->click();
        });
        c.abre();
        ASSERT_TRUE(abriu);
        const QByteArray feed = feedConteudo(c.local);
        EXPECT_TRUE(feed.contains(c.propriedade)) << feed.toStdString();
        EXPECT_FALSE(feed.contains(c.alugado)) << feed.toStdString();
        EXPECT_EQ(feedErroXml(feed), QString());
        // Compared with the bytes read from disk after the run, so a change made during the
        // transfer would show.
        EXPECT_EQ(ftp.fileContents(c.remoto), feed);
        for (const QString &foto : c.fotos)
            EXPECT_EQ(ftp.fileContents(foto), QByteArray(1000, 'j')) << foto.toStdString();
        // Guards the access to the first message on the next line.
        ASSERT_GE(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo atualizado com sucesso !!"));
        EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Processamento OK"));
        // An empty text means the update box is the only one. 1line reports its upload in the memo
        // and ZAP through its confirmation page.
        if (c.sucesso.isEmpty()) {
            EXPECT_EQ(recorder->messages.size(), 1u);
        } else {
            ASSERT_EQ(recorder->messages.size(), 2u);
            EXPECT_EQ(recorder->messages[1].text, c.sucesso);
        }
        // The send buttons carry the portal's own caption.
        const QString portal = QString::fromLatin1(c.portal);
        // O POVO and ZAP have captions of their own and the other four share one.
        EXPECT_EQ(enviarTexto, portal == u"O POVO" ? QStringLiteral("Enviar Arq.")
                               : portal == u"ZAP"  ? QStringLiteral("Enviar p/ZAP")
                                                   : QStringLiteral("Enviar dados"));
    }
    // Checked after the loop because the ZAP case is the one that sets it.
    EXPECT_TRUE(confirmacaoAberta);
}

// CasaAki: "&Atualizar" sends the listed properties offered for rent in one batch to the portal's service and
// shows its answer.
TEST_F(PortalRunsDbTest, CasaAkiSendsTheListedPropertiesToTheService)
{
    // The answer is prepared before the click. It is sent as Latin-1, the character set that both
    // its content type and its XML declaration name.
    HttpStub stub;
    stub.answer(200, QStringLiteral("text/xml; charset=ISO-8859-1"),
                QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                               "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                               "xmlns:ns1=\"urn:server.CasaAkiWS\"><SOAP-ENV:Body><ns1:CasaAkiWS.InserirLoteImoveisResponse>"
                               "<return><sucesso>1</sucesso><mensagem>Lote recebido</mensagem><imoveis></imoveis></return>"
                               "</ns1:CasaAkiWS.InserirLoteImoveisResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>"),
                QStringLiteral("latin-1"));
    ASSERT_TRUE(stub.start()) << stub.error().toStdString();
    ScopedEnv endereco("ZORVAN_CASAAKI_URL", stub.url(QStringLiteral("/casaaki")).toUtf8().constData());
    ScopedEnv descricao("ZORVAN_CASAAKI_WSDL", nullptr);
    // The settings are read again so that they take the address just placed in the environment,
    // and this has to happen before the window is used.
    reloadPrivateSettings();
    QString resposta, contagem;
    bool abriu = false;
    naJanelaDoPortal(QStringLiteral("TfrmAtualizacaoCasaAki"), [&](QDialog *janela) {
        abriu = true;
        botao(janela, "bbtAtualizar")->click();
        // The texts are copied before the window closes, because its widgets cannot be counted on
        // afterwards.
        resposta = janela->findChild<QTextEdit *>(QStringLiteral("redRetorno"))->toPlainText();
        contagem = janela->findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text();
        botao(janela, "bbtSair")->click();
    });
    window->spbCasaAki->click();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(resposta, QStringLiteral("Lote recebido"));
    // The counter is filled with zeros to nine digits. The two are properties 10 and 13: property
    // 11 has status 5 and property 12 has no rent.
    EXPECT_EQ(contagem, QStringLiteral("000000002"));
    const QList<HttpStub::Request> pedidos = stub.requests();
    // A single request carries both properties, which is what makes it a batch.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos[0].body.contains(QStringLiteral("<codigo_imovel xsi:type=\"xsd:string\">10</codigo_imovel>")))
        << pedidos[0].body.toStdString();
    EXPECT_TRUE(pedidos[0].body.contains(QStringLiteral("<codigo_imovel xsi:type=\"xsd:string\">13</codigo_imovel>")));
    // The sign before the number keeps a longer code that ends in 11 from matching.
    EXPECT_FALSE(pedidos[0].body.contains(QStringLiteral(">11</codigo_imovel>")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Dados enviados com sucesso !!"));
}

// The maker's web product: the web-database button offers "Imóveis disponíveis", the export
// window writes the available properties of the search into the fixed-width file.
TEST_F(PortalRunsDbTest, TheExportFileIsWrittenFromTheSearch)
{
    // Switches on the maker's web product for this run, so that the button leads to the options
    // window.
    gPr3TipIntVespran = true;
    int disponiveis = 0;
    for (int i = 0; i < window->trvImoveis->topLevelItemCount(); ++i)
        if (const clImovel *imovel = fgImovelNo(window->trvImoveis->topLevelItem(i)); imovel && imovel->Status == 4)
            ++disponiveis;
    // Property 12 has the same status but no administration contract, and the search does not list
    // it.
    ASSERT_EQ(disponiveis, 1);   // property 13
    bool abriu = false;
    // Two windows come up one after the other during one click, so a single function watches for
    // both. It starts itself again every 10 ms until it has dealt with the export window. It is
    // captured by reference, which works because the click below does not return before that.
    std::function<void()> responde = [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (auto *opcoes = qobject_cast<TfrmOpcoesGeracaoImoveisWeb *>(w); opcoes && opcoes->isVisible()) {
            // The first option is already chosen when the window opens, so pressing Ok is enough.
            EXPECT_EQ(opcoes->rdgOpcao->itemIndex(), 0);
            opcoes->botoes->button(QDialogButtonBox::Ok)->click();
        } else if (auto *j = qobject_cast<QDialog *>(w);
                   j && j->isVisible() && j->objectName() == u"TfrmGeracaoDadosImoveisExportacao") {
            abriu = true;
            botao(j, "bbtAtualizar")->click();
            botao(j, "bbtFechar")->click();
            // Leaves before the timer line, so the watch ends here.
            return;
        }
        QTimer::singleShot(10, responde);
    };
    // Started before the click for the same reason as in the other runs: the click waits for the
    // windows to close.
    QTimer::singleShot(10, responde);
    window->spbBDImoveisWeb->click();
    // Set back straight after the click, before the assertions, because a failed ASSERT leaves the
    // test at once.
    gPr3TipIntVespran = false;
    ASSERT_TRUE(abriu);
    const QList<QByteArray> linhas = feedConteudo(pasta.filePath(QStringLiteral("saida/imoveis_velmaro.txt"))).split('\n');
    // The smallest count is three: the opening line, the closing line and the empty piece after
    // the last line end.
    ASSERT_GE(linhas.size(), 3);
    EXPECT_TRUE(linhas.first().startsWith("01"));
    // The text ends in a line break, so the last piece is empty and the closing line is the one
    // before it. trimmed() also takes away a carriage return.
    const QByteArray fecho = linhas.at(linhas.size() - 2).trimmed();
    EXPECT_TRUE(fecho.startsWith("06")) << fecho.toStdString();
    // Six digits after the record type hold the number of properties: a closing line that starts
    // with 06000001 gives 1.
    EXPECT_EQ(fecho.mid(2, 6).toInt(), disponiveis);
    // A property line starts with 02 and the property number in seven digits, so 020000010 would
    // be property 10, which has status 2.
    for (const QByteArray &linha : linhas)
        EXPECT_FALSE(linha.startsWith("020000010")) << "the property offered but not available is left out";
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Processamento executado com sucesso !!"));
}

// LugarCerto: a click of "&Atualizar" refused for a missing publication field stops there;
// the feed just generated can still be sent.
TEST_F(PortalRunsDbTest, ARefusedPublicationCheckLeavesTheLastFeedReadyToSend)
{
    // Model and contract number are enough here. No server is set, since the test looks at the
    // send button without clicking it.
    gPr3DesDirModXmlLg = pasta.filePath(QStringLiteral("lg/xmlPadraoLG.xml"));
    feedEscreve(gPr3DesDirModXmlLg, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Anuncios>\n</Anuncios>\n");
    gPr3DesNumCtrDn = QStringLiteral("CT9");
    bool enviarDepois = false, abriu = false;
    naJanelaDoPortal(QStringLiteral("TfrmDadosGeracaoArqXMLDN"), [&](QDialog *janela) {
        abriu = true;
        // The key and focus events below need the window to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        auto *dias = janela->findChild<QLineEdit *>(QStringLiteral("medQtdDias"));
        auto *inicio = janela->findChild<QLineEdit *>(QStringLiteral("medDatIniPub"));
        ASSERT_TRUE(dias && inicio);
        EXPECT_EQ(botao(janela, "bbtAtualizar")->text(), QStringLiteral("Atualizar"));
        dias->setFocus();
        QTest::keyClicks(dias, QStringLiteral("10"));
        // Passing through the start date fills the end date, so the first update has what it asks
        // for.
        inicio->setFocus();
        dias->setFocus();
        botao(janela, "bbtAtualizar")->click();
        ASSERT_TRUE(botao(janela, "bbtFtp")->isEnabled());
        // The days erased as a clerk does, then "&Atualizar" again.
        QTest::keyClick(dias, Qt::Key_End);
        // Two strokes for the two digits of "10", with the cursor already at the end.
        QTest::keyClick(dias, Qt::Key_Backspace);
        QTest::keyClick(dias, Qt::Key_Backspace);
        EXPECT_TRUE(dias->text().isEmpty());
        // Refused because the days are empty. The click must leave both the written file and the
        // send button as the first one left them.
        botao(janela, "bbtAtualizar")->click();
        // Kept in a variable because the button has to be read before the window closes.
        enviarDepois = botao(janela, "bbtFtp")->isEnabled();
        botao(janela, "bbtSair")->click();
    });
    window->spbClassificados->click();
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(enviarDepois);
    // One box for the good update and one for the refused one.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo atualizado com sucesso !!"));
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Informe a quantidade de dias para publicação"));
    EXPECT_EQ(recorder->messages[1].caption, QStringLiteral("Atenção !!"));
    // The file still holds the 10 days of the first click, written with three digits, so the
    // refused click did not write it again.
    EXPECT_TRUE(feedConteudo(pasta.filePath(QStringLiteral("lg/CT9.xml"))).contains("Insertions=\"010\""));
}
