// The update window and its run: the order of the modules, the log, the counters, the
// uploads to a real FTP server, failures, "Cancelar" and a second "Atualizar". The real
// extracts are registered by the program; these tests register small extracts of their own
// over TAB_PES through the same registry.

#include "support/ftp_server.h"
#include "support/window_fixture.h"

#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "sync/update_run.h"
#include "sync/update_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <map>

namespace {

// Presses the update window's own buttons and then compares three traces of the run: the log memo,
// the files in the FTP server's directory and the counts kept by the test extracts. The usual path
// is to insert people and one settings row, register extracts, open the window and click
// "Atualizar"; that click returns only when the run is over, so the checks can follow at once.
// Whatever must happen in the middle of a run is started from a callback that the extract makes
// before each row. Tests that use the console reporter have no window activation to read the
// agency's CNPJ, so they must load it themselves before the run.
const QString kCnpj = QStringLiteral("45321876000178");
const QString kUser = QStringLiteral("ftpzorvan");
const QString kPassword = QStringLiteral("Senha-Do-Teste-4410");

// The same text serves as the extract's start line and as the expected log line. Lookups use at(),
// so a module number with no entry here throws instead of giving an empty line.
const std::map<int, QString> kStartLines = {
    {mdPessoas, QStringLiteral("********* Atualizando pessoas ************")},
    {mdImoveis, QStringLiteral("********* Atualizando imóveis ************")},
    {mdContasPagar, QStringLiteral("********* Atualizando contas a pagar ************")},
    {mdContasReceber, QStringLiteral("********* Atualizando contas a receber ************")},
    {mdCentroResultado, QStringLiteral("********* Atualizando centro de resultado ************")},
};

// Person 1 is the agency that SetUp inserts, so the filter leaves exactly the rows made by
// people(). The order by key makes the row index passed to the callbacks predictable: index 0 is
// person 2.
const QString kAllPeople = QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_ISN > 1 ORDER BY PES_ISN");

} // namespace

// Modules are identified by their switch numbers 1 to 5, which is not the order in which they run:
// receivables (4) come before payables (3). The extracts registered here hold a pointer to the
// fixture and count into its maps, so they must not outlive it.
class UpdateRunDbTest : public WindowDbTest<TfrmAtualizacao>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        rows().person(1).name(QStringLiteral("Imobiliária Teste")).cnpj(kCnpj);
        // The parameters row points to person 1 as the administrator, and that person's CNPJ is
        // the name of the directory the uploads are expected in. Both rows have to exist before
        // the parameters are loaded.
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PES_ISN_ADM", 1);
        fgCarregaParametros();
        ftp = std::make_unique<FtpServer>();
        ftp->addAccount(FtpServer::Account(kUser, kPassword));
        ASSERT_TRUE(ftp->start()) << ftp->error().toStdString();
        ftp->makeDir(kCnpj);
        ftp->exportAsBiServer(kUser);
    }
    void TearDown() override
    {
        // The registry is global and the registered functions refer to this fixture, so a leftover
        // one would run on a dead object in a later test. Emptying it also lets a test assume that
        // a module it does not register has no extract.
        for (const int n : kOrdemAtualizacao)
            fgRegistraExtrato(n, {});
        ftp.reset();
        gCnpjEmpresa.clear();
        gCnpjAdministradora.clear();
        WindowDbTest::TearDown();
    }

    void people(int count)
    {
        // Keys start at 2 because person 1 is the agency: people(2) makes "Pessoa 2" and "Pessoa
        // 3", and kAllPeople then returns exactly two rows.
        for (int i = 2; i < count + 2; ++i)
            rows().person(i).name(QStringLiteral("Pessoa %1").arg(i));
    }

    // The settings row: the five switches in module order 1 to 5, and the file names.
    void settings(const QList<int> &on, const QStringList &names = {QStringLiteral("'Pessoas'"), QStringLiteral("'Imoveis'"),
                                                                     QStringLiteral("'Pagar'"), QStringLiteral("'Receber'"),
                                                                     QStringLiteral("'Movimentos'")})
    {
        auto sw = [&](int n) { return QString::number(on.contains(n) ? 1 : 0); };
        // The file names go into the statement as SQL text, so callers write their own quotes or a
        // bare NULL. The key is always 1, so a test that wants other settings deletes the row
        // first. For example, settings({1, 4}) gives the switches 1, 0, 0, 1, 0: people and
        // receivables on, the other three off.
        exec(QStringLiteral("INSERT INTO TAB_ZRV (ZRV_ISN, ZRV_TIP_PES, ZRV_TIP_ATU_IMO, ZRV_TIP_CTA_PAG, ZRV_TIP_CTA_REC, "
                            "ZRV_TIP_CRS, ZRV_NOM_ARQ_PES, ZRV_NOM_ARQ_IMO, ZRV_NOM_ARQ_CPAG, ZRV_NOM_ARQ_CREC, "
                            "ZRV_NOM_ARQ_CRES) VALUES (1, ")
             + QStringList{sw(1), sw(2), sw(3), sw(4), sw(5)}.join(u", ") + u", " + names.join(u", ") + u')');
    }

    // A test extract for module n: one line "key;name" per row of the query, logged as
    // " registro <key>"; `onRow` is told the index of each row before its line is built.
    void registerExtract(int n, const QString &sql = kAllPeople, std::function<void(int)> onRow = {})
    {
        fgRegistraExtrato(n, [this, n, sql, onRow] {
            // Counts how often a run asks for this module's extract. A map entry appears only when
            // a module is asked for, so comparing the whole map also proves that no other module
            // was touched.
            ++factoryCalls[n];
            ExtractDefinition d;
            d.startLine = kStartLines.at(n);
            d.header = QStringLiteral("chave:numerico;nome:texto");
            d.openQuery = [sql](Query &q) {
                q.sql(sql);
                q.open();
            };
            d.buildLine = [this, n, onRow](const Query &q) {
                // The callback comes before the count goes up, so index 2 means that two rows are
                // finished and the third is about to be built. The index goes on from the previous
                // run unless the test clears rowsBuilt.
                if (onRow)
                    onRow(rowsBuilt[n]);
                ++rowsBuilt[n];
                const QString key = q.field(QStringLiteral("PES_ISN")).asString();
                return ExtractLine::write({key, q.field(QStringLiteral("PES_NOM")).asString()},
                                          QStringLiteral(" registro ") + key);
            };
            // Keeps the error text and writes nothing to any log, so a failure line found in a log
            // cannot have come from the extract itself.
            d.reportFailure = [this, n](const QString &error, const Query &) { failures[n] << error; };
            return d;
        });
    }
    void registerAll(const QString &sql = kAllPeople)
    {
        for (const int n : kOrdemAtualizacao)
            registerExtract(n, sql);
    }

    void run()
    {
        child<QPushButton>("xpbtSalvar")->click();
    }
    // A click that the window receives while the run lets the message pump work.
    // The click reaches the run at the next turn of the message pump, which comes every few
    // hundred records or a tenth of a second: the wait makes that turn come after this record.
    void clickLater(const char *name)
    {
        // A direct click would run the window's slot inside the building of this very record.
        // Queued, it waits for the message pump, and since sleeping delivers no events, the
        // current record is always completed first.
        QMetaObject::invokeMethod(child<QPushButton>(name), "click", Qt::QueuedConnection);
        QThread::msleep(120);
    }
    QStringList log() const
    {
        // Skipping empty parts makes an empty memo give an empty list instead of a list with one
        // empty string.
        return child<QPlainTextEdit>("memLog")->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }
    // The log lines of the run's own steps: success, upload, not available, cancelled, refused.
    QStringList steps() const
    {
        // The start lines begin with asterisks and the record lines of registerExtract with a
        // blank, so these three prefixes drop both and leave only the outcome of each module.
        QStringList out;
        for (const QString &l : log())
            if (l.startsWith(QStringLiteral("---")) || l.startsWith(QStringLiteral("Arquivo "))
                || l.startsWith(QStringLiteral("Extrato de ")))
                out << l;
        return out;
    }
    QStringList uploaded() const
    {
        // The names are expected in alphabetical order, not in the order of sending: "pagar.csv"
        // comes before "pessoas.csv" although it is sent later. The order of the run has to be
        // checked through the log.
        return ftp->list(kCnpj);
    }
    QByteArray expectedFile(const QStringList &lines) const
    {
        // A file with rows begins with the encoded CNPJ and then the header, every line in Latin-1
        // and ended by CR LF. The header text must stay equal to the one set in registerExtract,
        // or every comparison of contents fails.
        QByteArray out = ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\nchave:numerico;nome:texto\r\n";
        for (const QString &l : lines)
            out += l.toLatin1() + "\r\n";
        return out;
    }

    QString dailyLog() const
    {
        // The file is named after the date given by fgPegaDataServidor. A log that cannot be
        // opened reads as empty text, so a check for a line in it fails instead of stopping the
        // test.
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Held by pointer so that a test can put a differently prepared server in place of the one
    // SetUp started.
    std::unique_ptr<FtpServer> ftp;
    std::map<int, int> factoryCalls;
    std::map<int, int> rowsBuilt;
    std::map<int, QStringList> failures;
};

TEST_F(UpdateRunDbTest, TheWindowShowsItsLogStatusBarCountersAndButtons)
{
    open();
    EXPECT_EQ(window->windowTitle(), u"Atualização de dados Zorvan");
    EXPECT_EQ(child<QLabel>("lbMsg")->text(), u"Atualizando pessoas ... ");
    // Before a run the counters have eight digits; the values set during a run are expected with
    // nine, as in "000000017".
    EXPECT_EQ(child<QLabel>("lbQtd1")->text(), u"00000000");
    EXPECT_EQ(child<QLabel>("Label2")->text(), u"de");
    EXPECT_EQ(child<QLabel>("lbqtd2")->text(), u"00000000");
    EXPECT_NE(child<QProgressBar>("prgBarra"), nullptr);
    EXPECT_TRUE(child<QPlainTextEdit>("memLog")->isReadOnly());
    EXPECT_EQ(child<QPushButton>("xpbtSalvar")->text(), u"Atualizar");
    EXPECT_EQ(child<QPushButton>("xpbtCancelar")->text(), u"Cancelar");
    EXPECT_EQ(child<QPushButton>("xpbtFechar")->text(), u"Fechar");
    EXPECT_EQ(gCnpjAdministradora, kCnpj);   // read at activation
}

TEST_F(UpdateRunDbTest, SwitchesOneAndFourBuildAndSendPeopleThenReceivablesAndNothingElse)
{
    people(2);
    settings({1, 4});
    registerAll();
    open();
    run();

    // The whole log is compared, so an extra line fails as well. Each module gives its start line,
    // one line per record, the success line once the file is built and, last, the upload line.
    EXPECT_EQ(log(), (QStringList{
                         kStartLines.at(mdPessoas), QStringLiteral(" registro 2"), QStringLiteral(" registro 3"),
                         QStringLiteral("--- pessoas atualizadas com sucesso -----"),
                         QStringLiteral("Arquivo pessoas.csv enviado"),
                         kStartLines.at(mdContasReceber), QStringLiteral(" registro 2"), QStringLiteral(" registro 3"),
                         QStringLiteral("--- Contas a receber atualizadas com sucesso !! -----"),
                         QStringLiteral("Arquivo receber.csv enviado"),
                     }));
    EXPECT_EQ(uploaded(), (QStringList{QStringLiteral("pessoas.csv"), QStringLiteral("receber.csv")}));
    const QByteArray expected = expectedFile({QStringLiteral("2;Pessoa 2"), QStringLiteral("3;Pessoa 3")});
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), expected);
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/receber.csv")), expected);
    EXPECT_EQ(factoryCalls, (std::map<int, int>{{mdPessoas, 1}, {mdContasReceber, 1}}));
    // The label keeps the text of the last module that ran: its start line without the asterisks,
    // with the blank at each end still there.
    EXPECT_EQ(child<QLabel>("lbMsg")->text(), u" Atualizando contas a receber ");
    EXPECT_TRUE(recorder->empty());
    EXPECT_TRUE(window->execucao().cancelada() == false && !window->execucao().emAndamento());
}

TEST_F(UpdateRunDbTest, AQueryWithoutRowsBuildsAnEmptyFileThatIsLoggedAndSent)
{
    settings({2});
    registerExtract(mdImoveis, QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_ISN < 0"));
    open();
    run();

    EXPECT_EQ(log(), (QStringList{kStartLines.at(mdImoveis), QStringLiteral("--- Imóveis atualizados com sucesso !! -----"),
                                  QStringLiteral("Arquivo imoveis.csv enviado")}));
    ASSERT_EQ(uploaded(), QStringList{QStringLiteral("imoveis.csv")});
    // Without a row the file has no bytes at all, not even the identification and the header that
    // expectedFile puts first. It is still sent, so the server must list it.
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/imoveis.csv")), QByteArray());
    EXPECT_EQ(child<QLabel>("lbqtd2")->text(), u"000000000");
}

TEST_F(UpdateRunDbTest, AFailedExtractIsNotSentAndTheNextModuleRuns)
{
    people(1);
    struct Case
    {
        const char *what;
        QString peopleName;
        QString sql;
    };
    const Case cases[] = {
        {"empty file name", QStringLiteral("''"), kAllPeople},
        {"null file name", QStringLiteral("NULL"), kAllPeople},
        {"query error", QStringLiteral("'Pessoas'"), QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_NAO_EXISTE")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must start from nothing. The settings row has a fixed key, an "imoveis.csv"
        // left by the case before would make the upload check pass by itself, and old failures
        // would spoil the count of one.
        exec(QStringLiteral("DELETE FROM TAB_ZRV"));
        for (const QString &f : uploaded())
            QFile::remove(ftp->filePath(kCnpj + u'/' + f));
        failures.clear();
        settings({1, 2}, {c.peopleName, QStringLiteral("'Imoveis'"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                          QStringLiteral("NULL")});
        registerExtract(mdPessoas, c.sql);
        registerExtract(mdImoveis);
        open();
        run();

        ASSERT_EQ(failures[mdPessoas].size(), 1);
        EXPECT_FALSE(failures[mdPessoas].first().isEmpty());
        EXPECT_FALSE(log().contains(QStringLiteral("--- pessoas atualizadas com sucesso -----")));
        // The failure has its line in the run log, then the next module runs.
        const QStringList passos = steps();
        // Three steps in all: the people module's error line, then the success and the upload of
        // the properties. A fourth would mean that the failed module had also reported an upload.
        ASSERT_EQ(passos.size(), 3) << passos.join(u'\n').toStdString();
        EXPECT_TRUE(passos[0].startsWith(QStringLiteral("--- Erro atualizando pessoas: "))) << passos[0].toStdString();
        EXPECT_TRUE(passos[0].endsWith(QStringLiteral(" -----"))) << passos[0].toStdString();
        EXPECT_EQ(passos.mid(1), (QStringList{QStringLiteral("--- Imóveis atualizados com sucesso !! -----"),
                                              QStringLiteral("Arquivo imoveis.csv enviado")}));
        EXPECT_EQ(uploaded(), QStringList{QStringLiteral("imoveis.csv")});
        // The failure has its line in the system log even though the extract's own report
        // wrote none.
        const QString firstLine = fgRemoveAcentos(failures[mdPessoas].first()).section(u'\n', 0, 0).trimmed();
        // Only the first line of the error, without accents and outer blanks, is looked for,
        // because the database's message may run over several lines and the log is expected to
        // hold it unaccented.
        EXPECT_TRUE(dailyLog().contains(firstLine)) << dailyLog().toStdString();
        // The next case opens a window of its own, whose log starts empty; with the old memo its
        // steps would add up to more than three.
        delete window.data();
    }
}

TEST_F(UpdateRunDbTest, TheCountersReadSeventeenOfTwentyAfterSeventeenRows)
{
    people(20);
    settings({1});
    QString first, second;
    int position = -1, maximum = -1;
    registerExtract(mdPessoas, kAllPeople, [&](int index) {
        // At index 17 the rows 0 to 16 are finished and the eighteenth is about to be built, so
        // the counter and the bar must read 17. The values have to be taken here, since after the
        // run the counter shows 20. Starting from -1 and empty texts makes the test fail if the
        // callback is never reached.
        if (index == 17) {
            first = child<QLabel>("lbQtd1")->text();
            second = child<QLabel>("lbqtd2")->text();
            position = child<QProgressBar>("prgBarra")->value();
            maximum = child<QProgressBar>("prgBarra")->maximum();
        }
    });
    open();
    run();

    EXPECT_EQ(first, u"000000017");
    EXPECT_EQ(second, u"000000020");
    EXPECT_EQ(position, 17);
    EXPECT_EQ(maximum, 20);
    EXPECT_EQ(child<QLabel>("lbQtd1")->text(), u"000000020");
}

TEST_F(UpdateRunDbTest, TheFiveModulesRunInTheOrderPeoplePropertiesReceivablesPayablesMovements)
{
    people(1);
    settings({1, 2, 3, 4, 5});
    registerAll();
    open();
    run();

    // Receivables are expected before payables although their switches are 4 and 3, so a run that
    // simply followed the switch numbers would fail here.
    EXPECT_EQ(steps(), (QStringList{
                           QStringLiteral("--- pessoas atualizadas com sucesso -----"),
                           QStringLiteral("Arquivo pessoas.csv enviado"),
                           QStringLiteral("--- Imóveis atualizados com sucesso !! -----"),
                           QStringLiteral("Arquivo imoveis.csv enviado"),
                           QStringLiteral("--- Contas a receber atualizadas com sucesso !! -----"),
                           QStringLiteral("Arquivo receber.csv enviado"),
                           QStringLiteral("--- Contas a pagar atualizadas com sucesso !! -----"),
                           QStringLiteral("Arquivo pagar.csv enviado"),
                           QStringLiteral("--- Movimentação de centro de resultado atualizada com sucesso !! -----"),
                           QStringLiteral("Arquivo movimentos.csv enviado"),
                       }));
    // Each file sent opens its own session: five modules, five logins.
    EXPECT_EQ(ftp->logins(), 5);
}

TEST_F(UpdateRunDbTest, AModuleWithoutAnExtractIsReportedAndNotSent)
{
    people(1);
    settings({1, 2, 4});
    // Switch 2 is on too, but the properties get no extract. The run has to report that in their
    // place and still go on to the receivables.
    registerExtract(mdPessoas);
    registerExtract(mdContasReceber);
    open();
    run();

    EXPECT_EQ(steps(), (QStringList{
                           QStringLiteral("--- pessoas atualizadas com sucesso -----"),
                           QStringLiteral("Arquivo pessoas.csv enviado"),
                           QStringLiteral("Extrato de imóveis não disponível nesta versão"),
                           QStringLiteral("--- Contas a receber atualizadas com sucesso !! -----"),
                           QStringLiteral("Arquivo receber.csv enviado"),
                       }));
    EXPECT_EQ(uploaded(), (QStringList{QStringLiteral("pessoas.csv"), QStringLiteral("receber.csv")}));
}

TEST_F(UpdateRunDbTest, TheFileSentIsTheOneBuiltEvenWhenTheSettingsChangeDuringTheRun)
{
    people(2);
    settings({1});
    registerExtract(mdPessoas, kAllPeople, [this](int index) {
        // The name changes while the first record is being built. If the run read the settings
        // again for the upload, it would look for a file other than the "pessoas.csv" it is
        // writing.
        if (index == 0)
            exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_NOM_ARQ_PES = 'Outro'"));
    });
    open();
    run();

    EXPECT_TRUE(log().contains(QStringLiteral("Arquivo pessoas.csv enviado")));
    EXPECT_EQ(uploaded(), QStringList{QStringLiteral("pessoas.csv")});
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")),
              expectedFile({QStringLiteral("2;Pessoa 2"), QStringLiteral("3;Pessoa 3")}));
}

TEST_F(UpdateRunDbTest, CancelarStopsBetweenTwoRecordsAndNothingOfThatModuleIsSent)
{
    people(5);
    settings({1, 3, 4});
    registerExtract(mdPessoas);
    registerExtract(mdContasPagar);
    // The click is queued while the third record (index 2) is being built. That record is finished
    // and the stop comes before the fourth, so three of the five rows are built.
    registerExtract(mdContasReceber, kAllPeople, [this](int index) {
        if (index == 2)
            clickLater("xpbtCancelar");
    });
    open();
    run();

    EXPECT_EQ(rowsBuilt[mdContasReceber], 3);
    EXPECT_EQ(steps(), (QStringList{
                           QStringLiteral("--- pessoas atualizadas com sucesso -----"),
                           QStringLiteral("Arquivo pessoas.csv enviado"),
                           QStringLiteral("--- Atualização cancelada pelo usuário; arquivo receber.csv não enviado -----"),
                       }));
    EXPECT_EQ(uploaded(), QStringList{QStringLiteral("pessoas.csv")});
    // Payables run after receivables, so the cancelled run never asks for their extract. The check
    // uses count() because operator[] would itself add the entry.
    EXPECT_EQ(factoryCalls.count(mdContasPagar), 0u);
    EXPECT_TRUE(window->execucao().cancelada());
    EXPECT_FALSE(window->execucao().emAndamento());

    // Cancelar with no run under way does nothing; the next run is whole again.
    child<QPushButton>("xpbtCancelar")->click();
    rowsBuilt.clear();
    // Replaces the extract that would cancel again. The next run must begin with the cancelled
    // state cleared and send all three modules, the people file a second time.
    registerExtract(mdContasReceber);
    run();
    EXPECT_EQ(uploaded(), (QStringList{QStringLiteral("pagar.csv"), QStringLiteral("pessoas.csv"),
                                       QStringLiteral("receber.csv")}));
}

TEST_F(UpdateRunDbTest, ASecondAtualizarWhileARunIsUnderWayIsRefused)
{
    people(3);
    settings({1, 2});
    registerExtract(mdPessoas, kAllPeople, [this](int index) {
        if (index == 1)
            clickLater("xpbtSalvar");
    });
    registerExtract(mdImoveis);
    open();
    run();

    EXPECT_EQ(log().count(QStringLiteral("--- Já existe uma atualização em andamento; aguarde o fim dela -----")), 1);
    // One call for each module shows that the refused click neither started a run of its own nor
    // restarted the one under way.
    EXPECT_EQ(factoryCalls, (std::map<int, int>{{mdPessoas, 1}, {mdImoveis, 1}}));
    EXPECT_EQ(rowsBuilt[mdPessoas], 3);
    EXPECT_EQ(ftp->logins(), 2);
    EXPECT_EQ(uploaded(), (QStringList{QStringLiteral("imoveis.csv"), QStringLiteral("pessoas.csv")}));

    // A run in another window is refused as well: both would write the same files.
    QPointer<TfrmAtualizacao> other = new TfrmAtualizacao;
    // The first run left the people count at 3. Without clearing it the next run would count on
    // from there, index 0 would never come and the other window would not be clicked.
    rowsBuilt.clear();
    registerExtract(mdPessoas, kAllPeople, [&](int index) {
        if (index == 0)
            QMetaObject::invokeMethod(other->findChild<QPushButton *>(QStringLiteral("xpbtSalvar")), "click",
                                      Qt::QueuedConnection);
    });
    run();
    // The refusal is the whole text of the other window's memo, so its run stopped before any
    // module's start line.
    EXPECT_EQ(other->findChild<QPlainTextEdit *>(QStringLiteral("memLog"))->toPlainText(),
              u"--- Já existe uma atualização em andamento; aguarde o fim dela -----");
    // This window was made without a parent and is not the one the fixture keeps, so the test has
    // to delete it.
    delete other.data();
}

TEST_F(UpdateRunDbTest, FecharDuringARunStopsItAndTheWindowClosesWhenItEnds)
{
    people(4);
    settings({1, 2});
    registerExtract(mdPessoas, kAllPeople, [this](int index) {
        if (index == 1)
            clickLater("xpbtFechar");
    });
    registerExtract(mdImoveis);
    open();
    run();

    // The closed window is destroyed by a deferred deletion, and no event loop runs here to carry
    // it out. Sending those events by hand lets the pointer become null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The click is queued at index 1, so the second record is still finished and the other two of
    // the four are not built.
    EXPECT_EQ(rowsBuilt[mdPessoas], 2);
    EXPECT_TRUE(uploaded().isEmpty());
    EXPECT_FALSE(UpdateRun::haAtualizacaoEmAndamento());
}

TEST_F(UpdateRunDbTest, NoSettingsRowMeansEverySwitchIsOffAndTheRunDoesNothing)
{
    registerAll();
    open();
    run();
    EXPECT_TRUE(log().isEmpty());
    // With every switch off the run does not even ask the registered extracts for their
    // definitions.
    EXPECT_TRUE(factoryCalls.empty());
    EXPECT_TRUE(uploaded().isEmpty());
}

TEST_F(UpdateRunDbTest, SwitchesAndFileNamesAsTheSettingsKeepThem)
{
    EXPECT_FALSE(VerificaModuloAtivo(mdPessoas));
    EXPECT_EQ(PegaNomeArquivoModulo(mdPessoas), u" ");   // no row: one blank

    // Only the value 1 counts as on: 0, 2 and NULL are all off. The column of the fifth file name
    // is left out and so is NULL, which reads as an empty name just as '' does, whereas a missing
    // row gives one blank.
    exec(QStringLiteral("INSERT INTO TAB_ZRV (ZRV_ISN, ZRV_TIP_PES, ZRV_TIP_ATU_IMO, ZRV_TIP_CTA_PAG, ZRV_TIP_CTA_REC, "
                        "ZRV_TIP_CRS, ZRV_NOM_ARQ_PES, ZRV_NOM_ARQ_IMO, ZRV_NOM_ARQ_CPAG, ZRV_NOM_ARQ_CREC) "
                        "VALUES (1, 1, 0, 2, NULL, 1, 'Pessoas', NULL, 'CPagar', '')"));
    const struct
    {
        int module;
        bool on;
        const char16_t *name;
    } cases[] = {
        {mdPessoas, true, u"Pessoas"},  {mdImoveis, false, u""},         {mdContasPagar, false, u"CPagar"},
        {mdContasReceber, false, u""}, {mdCentroResultado, true, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(VerificaModuloAtivo(c.module), c.on);
        EXPECT_EQ(PegaNomeArquivoModulo(c.module), QString::fromUtf16(c.name));
    }
    EXPECT_TRUE(recorder->empty());

    // A table that cannot be read: each routine shows its error and gives its empty value.
    exec(QStringLiteral("ALTER TABLE TAB_ZRV RENAME TO TAB_ZRV_FORA"));
    bool error = false;
    // Both "off" and "could not be read" return false; the error flag is what tells them apart.
    EXPECT_FALSE(VerificaModuloAtivo(mdPessoas, &error));
    EXPECT_TRUE(error);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro verificando se deve atualizar modulo .. ")));
    EXPECT_EQ(recorder->last().caption, u"Erro !!");
    // After a read error the name is empty, not the single blank given when there is no settings
    // row.
    EXPECT_EQ(PegaNomeArquivoModulo(mdPessoas), u"");
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro capturando nome do arquivo a ser gerado ..")));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    exec(QStringLiteral("ALTER TABLE TAB_ZRV_FORA RENAME TO TAB_ZRV"));
}

TEST_F(UpdateRunDbTest, TheDateWindowOfAModuleComesFromTheSettingsOrIsEmpty)
{
    PoolQuery q;
    JanelaDatas none = fgLeJanelaDatas(*q, mdContasReceber);
    EXPECT_TRUE(isZeroDate(none.inicio));
    EXPECT_TRUE(isZeroDate(none.fim));

    // The end date of the result centre is left out of the row, so it must come back as the zero
    // date while its start date is read normally: a window may be open at one end.
    exec(QStringLiteral("INSERT INTO TAB_ZRV (ZRV_ISN, ZRV_DAT_INI_CTA_PAG, ZRV_DAT_FIM_CTA_PAG, ZRV_DAT_INI_CTA_REC, "
                        "ZRV_DAT_FIM_CTA_REC, ZRV_DAT_INI_CRS) VALUES (1, '2025-01-01 00:00:00', '2025-01-31 00:00:00', "
                        "'2025-02-01 00:00:00', '2025-02-28 00:00:00', '2025-03-01 00:00:00')"));
    EXPECT_EQ(fgLeJanelaDatas(*q, mdContasPagar).fim.date(), QDate(2025, 1, 31));
    EXPECT_EQ(fgLeJanelaDatas(*q, mdContasReceber).inicio.date(), QDate(2025, 2, 1));
    const JanelaDatas crs = fgLeJanelaDatas(*q, mdCentroResultado);
    EXPECT_EQ(crs.inicio.date(), QDate(2025, 3, 1));
    EXPECT_TRUE(isZeroDate(crs.fim));
    // People have no date window, and asking for one throws instead of returning an empty pair,
    // which would look like settings without dates.
    EXPECT_THROW(fgLeJanelaDatas(*q, mdPessoas), DbError);
}

TEST_F(UpdateRunDbTest, WithoutAWindowTheLogGoesToStandardOutput)
{
    people(1);
    settings({1, 2});
    registerExtract(mdPessoas);
    // In the window tests activation reads the administrator's CNPJ. Here it must be loaded before
    // the run, since it heads each file and names the directory on the server.
    CarregaCnpjAdministradora();

    ConsoleUpdateReporter console;
    UpdateRun update(console);
    testing::internal::CaptureStdout();
    const bool sent = update.executa();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());

    // The result is true only if every module switched on was sent. The people file did arrive,
    // but the properties without an extract are enough to make it false.
    EXPECT_FALSE(sent);   // the properties have no extract
    EXPECT_EQ(out, kStartLines.at(mdPessoas) + QStringLiteral("\n registro 2\n"
                                                              "--- pessoas atualizadas com sucesso -----\n"
                                                              "Arquivo pessoas.csv enviado\n"
                                                              "Extrato de imóveis não disponível nesta versão\n"));
    EXPECT_EQ(uploaded(), QStringList{QStringLiteral("pessoas.csv")});

    // The same UpdateRun object is used again once the missing extract exists, so the failure of
    // the first run must not carry over into the second.
    registerExtract(mdImoveis);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(update.executa());
    testing::internal::GetCapturedStdout();
}

// A server that accepts the session and then never answers the store of one file: that
// module ends after the reply time-out with its error box, its log line and "não enviado";
// the next module is sent.
TEST_F(UpdateRunDbTest, AServerThatStallsEndsTheModuleWithinTheTimeOutAndTheNextModuleIsSent)
{
    // The server from SetUp is replaced because the fault is added before the server starts. The
    // new one needs its account, directory and export again.
    ftp = std::make_unique<FtpServer>();
    ftp->addAccount(FtpServer::Account(kUser, kPassword));
    ftp->addFault({QStringLiteral("STOR"), QStringLiteral("silence"), QStringLiteral("pessoas")});
    ASSERT_TRUE(ftp->start()) << ftp->error().toStdString();
    ftp->makeDir(kCnpj);
    // The older copy shows that the failed upload leaves what was on the server as it was, neither
    // emptied nor partly overwritten.
    ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv"), "versao anterior");
    qputenv("ZORVAN_FTP_REPLY_TIMEOUT", "2");
    qputenv("ZORVAN_FTP_STALL_TIMEOUT", "2");
    ftp->exportAsBiServer(kUser);
    people(1);
    settings({1, 2});
    registerAll();
    open();
    QElapsedTimer clock;
    clock.start();
    run();
    qunsetenv("ZORVAN_FTP_REPLY_TIMEOUT");
    qunsetenv("ZORVAN_FTP_STALL_TIMEOUT");
    // The settings are read again once the variables are gone, so that the two-second limits do
    // not reach later tests.
    reloadPrivateSettings();

    // Both limits are two seconds; the bound of twenty leaves room for a slow machine and still
    // fails if the run waits without end.
    EXPECT_LT(clock.elapsed(), 20000);
    // The people module has a success line and a failed upload, because the first speaks only of
    // building the file. The two outcomes are reported separately.
    EXPECT_EQ(steps(), (QStringList{QStringLiteral("--- pessoas atualizadas com sucesso -----"),
                                    QStringLiteral("Arquivo pessoas.csv não enviado"),
                                    QStringLiteral("--- Imóveis atualizados com sucesso !! -----"),
                                    QStringLiteral("Arquivo imoveis.csv enviado")}));
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), QByteArray("versao anterior"));
    EXPECT_TRUE(ftp->exists(kCnpj + QStringLiteral("/imoveis.csv")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro no ftp de pessoas.csv ")))
        << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro!!"));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral(" Erro enviando arquivo pessoas.csv.. "))) << dailyLog().toStdString();
}

// A name holding a line break (or an escape) cannot forge a line of the run log.
TEST_F(UpdateRunDbTest, ControlCharactersOfTheDataDoNotForgeLinesOfTheRunLog)
{
    // The name holds CR, LF and an escape character. Printed as it is, its second part would look
    // exactly like the line that reports an upload.
    rows().person(2).name(QStringLiteral("Ana\r\nArquivo forjado.csv enviado\x1b[2J"));
    settings({1});
    fgRegistraExtrato(mdPessoas, [] {
        ExtractDefinition d;
        d.startLine = kStartLines.at(mdPessoas);
        d.header = QStringLiteral("nome:texto");
        d.openQuery = [](Query &q) {
            q.sql(kAllPeople);
            q.open();
        };
        d.buildLine = [](const Query &q) {
            const QString nome = q.field(QStringLiteral("PES_NOM")).asString();
            // The name goes into the log text unchanged, which registerExtract never does since it
            // logs only the key. Any cleaning must therefore happen on the way to the output.
            return ExtractLine::write({nome}, nome + QStringLiteral(" inserido no arquivo "));
        };
        return d;
    });
    ConsoleUpdateReporter console;
    UpdateRun update(console);
    CarregaCnpjAdministradora();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(update.executa());
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    // Each control character becomes one blank: CR and LF leave two between "Ana" and "Arquivo",
    // the escape leaves one before "[2J". The text stays within a single record line, and the only
    // real upload line is the last.
    EXPECT_EQ(out, kStartLines.at(mdPessoas)
                       + QStringLiteral("\nAna  Arquivo forjado.csv enviado [2J inserido no arquivo \n"
                                        "--- pessoas atualizadas com sucesso -----\n"
                                        "Arquivo pessoas.csv enviado\n"));
}

// Private settings that cannot be used stop the run before it touches a file.
TEST_F(UpdateRunDbTest, SettingsWithAProblemRefuseTheRun)
{
    people(1);
    settings({1});
    registerAll();
    // The port is not a number, and the settings are read again so that the run finds this value
    // instead of the one it had before.
    qputenv("ZORVAN_FTP_PORT", "porta");
    reloadPrivateSettings();
    open();
    run();
    qunsetenv("ZORVAN_FTP_PORT");
    ftp->exportAsBiServer(kUser);
    // The refusal must be the only step, and it has to name the setting at fault so that the user
    // knows what to correct.
    ASSERT_EQ(steps().size(), 1);
    EXPECT_TRUE(steps().first().contains(QStringLiteral("ZORVAN_FTP_PORT"))) << steps().first().toStdString();
    EXPECT_TRUE(steps().first().contains(QStringLiteral("A atualização não foi iniciada."))) << steps().first().toStdString();
    // Looking in the work folder as well as on the server shows that the run stopped before
    // building, not merely before sending.
    EXPECT_FALSE(QFile::exists(workDir() + QStringLiteral("pessoas.csv")));
    EXPECT_TRUE(uploaded().isEmpty());
}
