// The people of the search copied into the agency web database, and the web password.

#include "support/builders.h"
#include "support/scoped_env.h"
#include "support/window_fixture.h"
#include "support/people_window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/portals/web_database.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "people/search/people_search.h"
#include "people/handover/people_tools.h"
#include "people/people_tools_registration.h"
#include "people/files/web_people.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using Linha = QMap<QString, QString>;

// Fixture for the copy of the listed persons into the web file and for the web password window.
// SetUp puts three persons into the agency's database and points the settings at a web file in a
// temporary folder. The static helpers reach that file through the program's own connection, and
// each one closes it again, so the window's buttons find it closed when they are pressed.
class WebPeopleDbTest : public PeopleWindowDbTest
{
protected:
    void SetUp() override
    {
        PeopleWindowDbTest::SetUp();
        // The company code is a global of the whole process; its old value is kept here and put
        // back by TearDown.
        m_codigo = gCodigoEmpresaExportacao;
        gCodigoEmpresaExportacao = QStringLiteral("EMP01");
        // Just the folder is made, not the file, so a test that needs the file calls criaBancoWeb
        // or writes its own.
        QDir().mkpath(tempPath(QStringLiteral("site")));
        qputenv("ZORVAN_WEB_DATABASE", QFile::encodeName(tempPath(QStringLiteral("site/velmaroweb.db"))));
        qputenv("ZORVAN_WEB_PASSWORD_SECRET", kSegredoWebTeste);
        // The settings are loaded again after the variables are set; without this they could still
        // hold the values from before the test.
        reloadPrivateSettings();
        fgRegistraFerramentasPessoas();

        // Person 7 refers to these rows by key: street type 1 gives the "R" of the address,
        // locality 2 gives CURITIBA, and that leads to state 1, PR.
        execAll({
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'PARANÁ', 'PR')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (2, 'CURITIBA', 1)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOC_ISN) VALUES (1, 'R', 2)",
        });
        // Values chosen to need converting on the way to the web: accents in the name, capitals in
        // the e-mail, a postal code whose leading zero is lost as a number, and a second phone
        // with a leading 0.
        rows().person(7).name("JOÃO DA SILVA").cpf("28374651946").set("PES_DES_MAIL", "Joao.Silva@Exemplo.COM")
            .set("PES_COD_LOG", 1).street("Marechal Deodoro").set("PES_NUM_END", "450").set("PES_DES_COM", "AP 12")
            .locality(2).set("PES_NUM_CEP", 8300000)
            .set("PES_NUM_FON", "4133224455").set("PES_NUM_FON_2", "04133330000").set("PES_NUM_CEL", "41999998888");
        rows().person(8).name("ÁGUA LIMPA LTDA").cnpj("12345678000195");
        // Ten digits are neither a CPF (11) nor a CNPJ (14), so this document has no mask.
        rows().person(9).name("PESSOA DOCUMENTO CURTO").cpf("1234567890");
    }

    void TearDown() override
    {
        // Closes the web connection even when a test stopped half way, before the path it was
        // opened with is withdrawn.
        fgFechaBancoWeb();
        gCodigoEmpresaExportacao = m_codigo;
        qunsetenv("ZORVAN_WEB_DATABASE");
        qunsetenv("ZORVAN_WEB_PASSWORD_SECRET");
        reloadPrivateSettings();
        PeopleWindowDbTest::TearDown();
    }

    // The web file with its people table and nothing in it.
    static void criaBancoWeb()
    {
        // Opening creates the file and its table when there is none; closing at once leaves it
        // free for the code under test.
        fgAbreBancoWeb();
        fgFechaBancoWeb();
    }

    // Every row of the web people table by key, every column as text ("<null>" for null).
    static QMap<int, Linha> linhasWeb()
    {
        // Because opening creates an absent file, this helper cannot be used to show that no file
        // exists; fgBancoWebExiste serves for that.
        QMap<int, Linha> linhas;
        fgAbreBancoWeb();
        Query q(kConexaoBancoWeb);
        q.sql(QStringLiteral("SELECT * FROM TAB_PES ORDER BY PES_ISN"));
        q.open();
        for (; !q.eof(); q.next()) {
            Linha l;
            // Null gets its own text so that it differs from an empty string: the copy leaves one
            // or the other depending on the case, and the tests tell them apart.
            for (int i = 0; i < q.fieldCount(); ++i)
                l.insert(q.fieldName(i), q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            linhas.insert(q.field(QStringLiteral("PES_ISN")).asInteger(), l);
        }
        q.close();
        fgFechaBancoWeb();
        return linhas;
    }

    static void executaWeb(const QString &sql)
    {
        // Meant for statements that return no rows; each call opens and closes the connection, so
        // calls can be mixed freely with linhasWeb and button clicks.
        fgAbreBancoWeb();
        Query q(kConexaoBancoWeb);
        q.sql(sql);
        q.execSql();
        fgFechaBancoWeb();
    }

    // Selects the top-level person whose text begins with inicioNo, opens the password window,
    // checks its texts and returns the password shown. With several matches the last one stays
    // selected; with none the selection is unchanged.
    QString senhaNaJanela(const QString &inicioNo)
    {
        for (int i = 0; i < window->trvPessoas->topLevelItemCount(); ++i)
            if (window->trvPessoas->topLevelItem(i)->text(0).startsWith(inicioNo))
                window->trvPessoas->setCurrentItem(window->trvPessoas->topLevelItem(i));
        QString senha;
        // The click below does not return while the modal window is open, so the work on that
        // window is queued beforehand and runs in the window's own event loop.
        QTimer::singleShot(0, [&senha] {
            auto *janela = qobject_cast<TfrmSenhaWeb *>(QApplication::activeModalWidget());
            ASSERT_NE(janela, nullptr);
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Senha para acesso à Home Page "));
            EXPECT_EQ(janela->lbSenha->text(), QStringLiteral("A senha para acesso ao \nsite é"));
            EXPECT_EQ(janela->btFechar->text(), QStringLiteral("&Fechar"));
            senha = janela->stxSenhaWeb->text();
            // Closing the window ends its modal loop; only then does the click return, with senha
            // already filled.
            janela->btFechar->click();
        });
        window->spbSenhaWeb->click();
        return senha;
    }

    // Returns the raw bytes of the log of the server's current day, or an empty array when the
    // file cannot be opened.
    QByteArray logDoDia() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString m_codigo;
};

// Punctuation does not count, only digits: 11 give 283.746.519-46, 14 give 12.345.678/0001-95, and
// an already masked CNPJ comes out the same.
TEST(WebPeople, TheDocumentIsMaskedByItsDigitCount)
{
    EXPECT_EQ(fgDocumentoWeb(QStringLiteral("28374651946")), QStringLiteral("283.746.519-46"));
    EXPECT_EQ(fgDocumentoWeb(QStringLiteral("12.345.678/0001-95")), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(fgDocumentoWeb(QStringLiteral("12345678000195")), QStringLiteral("12.345.678/0001-95"));
    // No value at all, rather than an empty string, tells "no mask fits" apart from a document; in
    // the copy such a person's web column keeps what it had.
    EXPECT_EQ(fgDocumentoWeb(QStringLiteral("1234567890")), std::nullopt);
    EXPECT_EQ(fgDocumentoWeb(QString()), std::nullopt);
}

// The copy works as insert or update by PES_ISN: person 9 already has a web row, the others get
// new ones, and a second copy must change rows without adding any.
TEST_F(WebPeopleDbTest, CopyingTwiceLeavesOneRowPerPersonWithTheSecondRunsValues)
{
    criaBancoWeb();
    // A row of the person with the short document, from an earlier copy.
    executaWeb(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CPF_CGC) VALUES (9, 'ANTIGO', '12345-67')"));
    // The copy takes its persons from the search result, so the search has to run before the
    // button is pressed.
    pesquisaTodos();
    window->spbInternet->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Base de Dados da web foi atualiza com êxito !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Processamento OK !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    // The progress dialog is reached through a global, which must be empty again once the copy
    // ends.
    EXPECT_FALSE(frmBarraDeProgresso);

    QMap<int, Linha> web = linhasWeb();
    // Key 9 appears once although it was there before. Key 1 is not one of the persons SetUp adds
    // here, but the search lists it too.
    EXPECT_EQ(web.keys(), (QList<int>{1, 7, 8, 9}));
    const Linha joao = web.value(7);
    EXPECT_EQ(joao.value("PES_NOM"), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(joao.value("PES_NUM_CPF_CGC"), QStringLiteral("283.746.519-46"));
    // The web name loses its accent, yet the expected password is made from the accented name and
    // the unmasked digits of the agency's database.
    EXPECT_EQ(joao.value("PES_DES_SEN"), fgSenhaWebPessoa(7, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("28374651946")));
    // Put together as type, ". ", street, ", ", number, a space and the complement.
    EXPECT_EQ(joao.value("PES_DES_END"), QStringLiteral("R. Marechal Deodoro, 450 AP 12"));
    EXPECT_EQ(joao.value("PES_DES_CID"), QStringLiteral("CURITIBA"));
    EXPECT_EQ(joao.value("PES_DES_UF"), QStringLiteral("PR"));
    // The number 8300000 is filled with zeros on the left to eight digits.
    EXPECT_EQ(joao.value("PES_NUM_CEP"), QStringLiteral("08300000"));
    EXPECT_EQ(joao.value("PES_DES_MAIL"), QStringLiteral("joao.silva@exemplo.com"));
    // A hyphen goes before the last four digits: 4133224455 becomes 413322-4455. In the second
    // phone the leading 0 is dropped first, so 04133330000 becomes 413333-0000.
    EXPECT_EQ(joao.value("PES_NUM_FON_1"), QStringLiteral("413322-4455"));
    EXPECT_EQ(joao.value("PES_NUM_FON_2"), QStringLiteral("413333-0000"));
    EXPECT_EQ(joao.value("PES_NUM_CEL_1"), QStringLiteral("4199999-8888"));
    EXPECT_EQ(joao.value("PES_COD_EMP"), QStringLiteral("<null>"));   // a new row gets no company code
    EXPECT_EQ(web.value(8).value("PES_NOM"), QStringLiteral("AGUA LIMPA LTDA"));
    EXPECT_EQ(web.value(8).value("PES_NUM_CPF_CGC"), QStringLiteral("12.345.678/0001-95"));
    // Person 8 has no e-mail, and in a new row the column stays null instead of becoming empty
    // text.
    EXPECT_EQ(web.value(8).value("PES_DES_MAIL"), QStringLiteral("<null>"));
    EXPECT_EQ(web.value(9).value("PES_NOM"), QStringLiteral("PESSOA DOCUMENTO CURTO"));
    EXPECT_EQ(web.value(9).value("PES_NUM_CPF_CGC"), QStringLiteral("12345-67"));   // ten digits: left as it was
    EXPECT_EQ(web.value(9).value("PES_COD_EMP"), QStringLiteral("EMP01"));          // a row already there does

    // The person changes in the agency's database; the second copy rewrites the row.
    exec(QStringLiteral("UPDATE TAB_PES SET PES_NOM = 'JOÃO DA SILVA SAURO', PES_NUM_FON = NULL, "
                        "PES_DES_MAIL = 'novo@exemplo.com', PES_NUM_CEP = 80020000 WHERE PES_ISN = 7"));
    // Searching again makes the copy start from the changed person.
    pesquisaTodos();
    recorder->clear();
    window->spbInternet->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Base de Dados da web foi atualiza com êxito !!"));

    web = linhasWeb();
    EXPECT_EQ(web.keys(), (QList<int>{1, 7, 8, 9}));
    const Linha segunda = web.value(7);
    EXPECT_EQ(segunda.value("PES_NOM"), QStringLiteral("JOAO DA SILVA SAURO"));
    // The password depends on the name, so the renamed person's password is made anew and stored
    // with the row.
    EXPECT_EQ(segunda.value("PES_DES_SEN"),
              fgSenhaWebPessoa(7, QStringLiteral("JOÃO DA SILVA SAURO"), QStringLiteral("28374651946")));
    // The removed phone is written as empty text, not null and not the old number; linhasWeb would
    // give "<null>" for a null.
    EXPECT_EQ(segunda.value("PES_NUM_FON_1"), QString());
    EXPECT_EQ(segunda.value("PES_DES_MAIL"), QStringLiteral("novo@exemplo.com"));
    EXPECT_EQ(segunda.value("PES_NUM_CEP"), QStringLiteral("80020000"));
    // Null after the first copy, when the row was new; filled now because the row already existed.
    EXPECT_EQ(segunda.value("PES_COD_EMP"), QStringLiteral("EMP01"));

    // The password window shows what the web database holds, the same each time.
    const QString senha = senhaNaJanela(QStringLiteral("JOÃO"));
    EXPECT_EQ(senha, segunda.value("PES_DES_SEN"));
    EXPECT_EQ(senhaNaJanela(QStringLiteral("JOÃO")), senha);
    EXPECT_FALSE(senha.isEmpty());
    // Showing or copying a password must not leave it readable in the day's log.
    EXPECT_FALSE(logDoDia().contains(senha.toLatin1()));
}

TEST_F(WebPeopleDbTest, WithoutTheWebFileNothingIsCreated)
{
    pesquisaTodos();
    window->spbInternet->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O arquivo \"") + fgArquivoBancoWeb()
                                         + QStringLiteral("\" que contém o banco de dados para a web "
                                                          "não existe no caminho especificado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // The click must report the absent file without creating it as a side effect of opening.
    EXPECT_FALSE(fgBancoWebExiste());
}

TEST_F(WebPeopleDbTest, CancellingHalfWayLeavesTheWebFileAsItWas)
{
    criaBancoWeb();
    executaWeb(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (7, 'ANTES')"));
    // The whole table is kept for comparison, so a changed row 7 and an added row for another
    // person would both be noticed.
    const QMap<int, Linha> antes = linhasWeb();
    pesquisaTodos();
    // "Cancelar" pressed while the first persons are copied counts at the next one.
    cancelaProgresso();
    window->spbInternet->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Processamento não executado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_FALSE(frmBarraDeProgresso);
    EXPECT_EQ(linhasWeb(), antes);
}

TEST_F(WebPeopleDbTest, AnUnusableWebFileSaysWhyTheCopyWasNotDone)
{
    qputenv("ZORVAN_DB_STATEMENT_TIMEOUT", "1");
    reloadPrivateSettings();
    // The guard only removes the variable; the settings themselves are loaded again by TearDown,
    // which runs after the test body.
    const auto restaura = qScopeGuard([] { qunsetenv("ZORVAN_DB_STATEMENT_TIMEOUT"); });
    const QString arquivo = fgArquivoBancoWeb();
    const QString naoFeito = QStringLiteral("Processamento não executado !!\n");

    // A file that is no database: told, and left as it was.
    const QByteArray texto(200, 'x');
    {
        // The inner block closes the file, so the text is on disk before the window tries to open
        // it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    pesquisaTodos();
    window->spbInternet->click();
    EXPECT_EQ(recorder->last().text, naoFeito + QStringLiteral("O arquivo %1 não é um banco de dados SQLite.").arg(arquivo));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), texto);
    }

    // A file another program holds: told within the database wait.
    QFile::remove(arquivo);
    criaBancoWeb();
    // A second connection under its own name plays the other program.
    Database outro(QStringLiteral("WEB_OUTRO_PROGRAMA"));
    ConnectionParams p;
    p.backend = Backend::Sqlite;
    p.database = arquivo;
    outro.setParams(p);
    outro.open();
    Query trava(QStringLiteral("WEB_OUTRO_PROGRAMA"));
    // Holds the lock on the file until the ROLLBACK below.
    trava.sql(QStringLiteral("BEGIN EXCLUSIVE"));
    trava.execSql();
    QElapsedTimer t;
    t.start();
    // The tree still holds the persons of the earlier search, so no new one is needed.
    window->spbInternet->click();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(recorder->last().text,
              naoFeito + QStringLiteral("O arquivo %1 está em uso por outro programa; tente de novo quando ele for liberado.")
                             .arg(arquivo));
    trava.sql(QStringLiteral("ROLLBACK"));
    trava.execSql();
    outro.close();
}

TEST_F(WebPeopleDbTest, AWebFileOfAnOlderLayoutNamesTheMissingColumnAndIsLeftAsItWas)
{
    {
        // SQLite takes a file of zero length for an empty database, so the old table can be
        // created in it.
        QFile vazio(fgArquivoBancoWeb());
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
        vazio.close();
        Database antigo(QStringLiteral("WEB_ANTIGO"));
        ConnectionParams p;
        p.backend = Backend::Sqlite;
        p.database = fgArquivoBancoWeb();
        antigo.setParams(p);
        antigo.open();
        Query q(QStringLiteral("WEB_ANTIGO"));
        // The columns end at PES_NUM_CEP, so the first one the copy fails to find is
        // PES_NUM_FON_1, the name expected in the message.
        q.sql(QStringLiteral("CREATE TABLE TAB_PES (PES_ISN INTEGER NOT NULL PRIMARY KEY, PES_NOM TEXT, "
                             "PES_NUM_CPF_CGC TEXT, PES_DES_SEN TEXT, PES_DES_END TEXT, PES_DES_CID TEXT, "
                             "PES_DES_UF TEXT, PES_NUM_CEP TEXT)"));
        q.execSql();
        antigo.close();
    }
    pesquisaTodos();
    window->spbInternet->click();
    // Two messages in this order: first the column that failed, then the general one; hence the
    // index of the one before last.
    ASSERT_GE(recorder->messages.size(), 2u);
    const RecordedMessage &campo = recorder->messages[recorder->messages.size() - 2];
    EXPECT_EQ(campo.text, QStringLiteral("Erro gravando campo PES_NUM_FON_1 !! \n"
                                         "Provavelmente esse campo não existe na tabela mdb. \n"
                                         "Favor atualizar o arquivo velmaroweb.mdb disponivel no site !!"));
    EXPECT_EQ(campo.caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Processamento não executado !!"));
    EXPECT_TRUE(linhasWeb().isEmpty());
    const QByteArray log = logDoDia();
    // The log holds the message on one line and without accents, unlike the box shown to the user.
    EXPECT_TRUE(log.contains(" Erro gravando campo PES_NUM_FON_1 .. Provavelmente esse campo nao existe na tabela mdb .. "))
        << log.toStdString();
    EXPECT_TRUE(log.contains(" Erro atualizando inquilinos dos recibos .. ")) << log.toStdString();
}

// Without the installation's secret no web password is made: the copy leaves the web file
// as it was and the password window does not open; both say why.
TEST_F(WebPeopleDbTest, WithoutTheSecretNoWebPasswordIsMade)
{
    criaBancoWeb();
    executaWeb(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_DES_SEN) VALUES (7, 'ANTES', 'K7P2Q9XZ')"));
    const QMap<int, Linha> antes = linhasWeb();
    // A null value takes the variable away for the rest of this test.
    ScopedEnv semSegredo("ZORVAN_WEB_PASSWORD_SECRET", nullptr);
    pesquisaTodos();
    for (QToolButton *botao : {window->spbInternet, window->spbSenhaWeb}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        // A person is selected because the password button does nothing without one, and the
        // message would then be absent for the wrong reason.
        window->trvPessoas->setCurrentItem(window->trvPessoas->topLevelItem(0));
        recorder->clear();
        botao->click();   // a window would block the test
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("As senhas da Home Page não podem ser geradas nesta "
                                                                    "estação: falta o segredo da instalação")))
            << recorder->last().text.toStdString();
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        EXPECT_EQ(linhasWeb(), antes);
    }
    // An empty string is the sign that no password could be made.
    EXPECT_EQ(fgSenhaWebPessoa(7, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("28374651946")), QString());
}

TEST_F(WebPeopleDbTest, ThePasswordNeedsASelectedPerson)
{
    pesquisaTodos();
    window->trvPessoas->setCurrentItem(nullptr);
    window->spbSenhaWeb->click();   // a window would block the test
    EXPECT_TRUE(recorder->empty());
    // Same name and document but another key: the key takes part in the password, so namesakes do
    // not share one.
    EXPECT_NE(fgSenhaWebPessoa(7, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("28374651946")),
              fgSenhaWebPessoa(8, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("28374651946")));
}

} // namespace
