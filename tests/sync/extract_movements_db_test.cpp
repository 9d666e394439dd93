// The result-centre movements extract: its file byte for byte, the columns of debits and
// credits, movements of no value, cheques, movements without an account, the history
// parameter, the date window, a failure, and a whole run that sends the file by FTP.

#include "extract_fixture.h"
#include "support/ftp_server.h"

#include "sync/extract_movements.h"

namespace {

const QString kFile = QStringLiteral("movimentos.csv");

} // namespace

class MovementsExtractDbTest : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        setUpAgency();   // the window runs over 2025 and 2026
        fgRegistraExtratoCentroResultado();
    }
    void TearDown() override
    {
        fgRegistraExtrato(mdCentroResultado, {});
        gPr2TipIncHistExtCrs = false;
        ExtractDbTest::TearDown();
    }

    // Builds the extract as the update does; true when the file was written whole.
    bool build()
    {
        UpdateRun run(reporter);
        return run.AtualizaCentroResultado();
    }
    QByteArray bytes() const { return fileBytes(kFile); }
    QStringList lines() const { return fileLines(kFile); }
    // The columns of the only data line.
    QStringList columns() const
    {
        const QStringList l = lines();
        EXPECT_EQ(l.size(), 1) << l.join(u'|').toStdString();
        return l.isEmpty() ? QStringList() : l.first().split(u';');
    }
    QStringList recordLogs() const { return logStartingWith(QStringLiteral(" registro")); }
};

TEST_F(MovementsExtractDbTest, ADebitAndACreditOfTwoHundredFiftyGiveTheDocumentedFileByteForByte)
{
    rows().resultCentre(3).name(QStringLiteral("ADMINISTRAÇÃO Centro"));
    entryTypeWithGroups(7, QStringLiteral("Taxa; administração"), QStringLiteral("Despesas; gerais"),
                        QStringLiteral("Receitas"));
    rows().person(20).name(QStringLiteral("José Antônio"));
    rows().account(40).person(20).entryType(7).history(QStringLiteral("Taxa de março"));
    const Currency value = Currency::fromUnits(250);
    rows().movement(5).centre(3).date(QDate(2026, 3, 15)).value(value).debit().account(40).entryType(7);
    rows().movement(6).centre(3).date(QDate(2026, 3, 16)).value(value).credit().account(40).entryType(7);

    ASSERT_TRUE(build());

    const QByteArray expected =
        ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\n"
        + "Centro_resultado:texto;Data_movimentacao:data;AnoMovimentacao:texto;MesAnoMovimentacao:texto;"
          "tipo_lancamento:texto;grupo_tipo_lanc:texto;descricao_movimentacao:texto;tipo_mov:texto;"
          "valor_debito:decimal;valor_credito:decimal;resultado:decimal\r\n"
          "administracao centro;15/03/2026;2026;2026/03;Taxa, administracao;Despesas, gerais;Jose Antonio;"
          "debito;250.00;0;-250.00\r\n"
          "administracao centro;16/03/2026;2026;2026/03;Taxa, administracao;Receitas;Jose Antonio;"
          "credito;0;250.00;+250.00\r\n";
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(kCabecalhoCentroResultado.toLatin1() + "\r\n", expected.split('\n').at(1) + '\n');

    EXPECT_EQ(reporter.log, (QStringList{QStringLiteral("********* Atualizando centro de resultado ************"),
                                         QStringLiteral(" registro  00000005 de 15/03/2026 inserido"),
                                         QStringLiteral(" registro  00000006 de 16/03/2026 inserido")}));
    EXPECT_EQ(reporter.status, u" Atualizando centro de resultado ");
    EXPECT_TRUE(recorder->empty());
}

TEST_F(MovementsExtractDbTest, MovementsOfZeroOrLessAreNeitherWrittenNorCountedButTheMaximumHasThem)
{
    rows().movement(1).value(Currency()).debit();
    rows().movement(2).value(Currency::fromCents(-500)).credit();
    rows().movement(3).value(Currency::fromCents(1));
    rows().movement(4).value(Currency::fromRaw(-1));

    ASSERT_TRUE(build());

    const QStringList c = columns();
    ASSERT_EQ(c.size(), 11);
    EXPECT_EQ(c.mid(7), (QStringList{QStringLiteral("credito"), QStringLiteral("0"), QStringLiteral("0.01"),
                                      QStringLiteral("+0.01")}));
    EXPECT_EQ(recordLogs(), QStringList{QStringLiteral(" registro  00000003 de 10/01/2026 inserido")});
    EXPECT_EQ(reporter.total, 4);
    EXPECT_EQ(reporter.done, 1);
}

TEST_F(MovementsExtractDbTest, OnlyMovementsOfValueZeroOrLessGiveTheTwoFirstLinesAndNoRecord)
{
    rows().movement(1).value(Currency());
    ASSERT_TRUE(build());
    EXPECT_EQ(bytes(), ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\n" + kCabecalhoCentroResultado.toLatin1()
                           + "\r\n");
    EXPECT_TRUE(recordLogs().isEmpty());
    EXPECT_EQ(reporter.done, 0);
}

TEST_F(MovementsExtractDbTest, NoMovementInTheWindowGivesAnEmptyFile)
{
    rows().movement(1).date(QDate(2024, 12, 31));
    ASSERT_TRUE(build());
    EXPECT_EQ(bytes(), QByteArray());
}

TEST_F(MovementsExtractDbTest, AMovementWhoseReceiptWasPaidWithTwoChequesIsWrittenOncePerCheque)
{
    rows().entryType(2).name(QStringLiteral("Aluguel"));
    rows().receipt(60).cheque(QStringLiteral("000123"), Currency::fromUnits(150)).cheque(QStringLiteral("000124"),
                                                                                          Currency::fromUnits(100));
    rows().account(40).entryType(2).set(QStringLiteral("REP_ISN"), 60);
    rows().account(41).entryType(2);   // on no receipt
    rows().movement(8).account(40).entryType(2).value(Currency::fromUnits(250));
    rows().movement(9).account(41).entryType(2).value(Currency::fromUnits(80));
    // Out of the window: neither written nor counted, cheques and all.
    rows().movement(10).account(40).entryType(2).value(Currency::fromUnits(250)).date(QDate(2024, 12, 31));

    ASSERT_TRUE(build());

    QStringList types;
    for (const QString &l : lines())
        types << l.section(u';', 4, 4);
    EXPECT_EQ(types, (QStringList{QStringLiteral("Aluguel (Chq.No 000123)"), QStringLiteral("Aluguel (Chq.No 000124)"),
                                  QStringLiteral("Aluguel")}));
    EXPECT_EQ(recordLogs().count(QStringLiteral(" registro  00000008 de 10/01/2026 inserido")), 2);
    EXPECT_EQ(reporter.done, 3);
    EXPECT_EQ(reporter.total, 3);   // the progress counts a row for each cheque
}

TEST_F(MovementsExtractDbTest, AMovementWithoutAnAccountHasNoHolderHistoryOrChequeButKeepsItsEntryType)
{
    rows().resultCentre(1);
    rows().entryType(4).name(QStringLiteral("Comissão"));
    rows().movement(1).entryType(4).debit().value(Currency::fromCents(1050));
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history);
        gPr2TipIncHistExtCrs = history;
        ASSERT_TRUE(build());
        EXPECT_EQ(columns(), (QStringList{QStringLiteral("centro 1"), QStringLiteral("10/01/2026"), QStringLiteral("2026"),
                                          QStringLiteral("2026/01"), QStringLiteral("Comissao"), QString(), QString(),
                                          QStringLiteral("debito"), QStringLiteral("10.50"), QStringLiteral("0"),
                                          QStringLiteral("-10.50")}));
    }
}

TEST_F(MovementsExtractDbTest, TheHistoryParameterChoosesBetweenTheHolderAndTheAccountHistory)
{
    rows().person(20).name(QStringLiteral("Maria; Souza"));
    rows().account(40).person(20).history(QStringLiteral("Repasse; março"));
    rows().movement(1).account(40);
    rows().row("TAB_PR2").set("PR2_ISN", 1);

    const struct
    {
        int flag;
        QString description;
    } cases[] = {{0, QStringLiteral("Maria, Souza")}, {1, QStringLiteral("Repasse, marco")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        exec(QStringLiteral("UPDATE TAB_PR2 SET PR2_TIP_INC_HIST_EXT_CRS = %1").arg(c.flag));
        fgCarregaParametros();
        ASSERT_EQ(gPr2TipIncHistExtCrs, c.flag == 1);
        ASSERT_TRUE(build());
        const QStringList col = columns();
        ASSERT_EQ(col.size(), 11);
        EXPECT_EQ(col[6], c.description);
    }
}

TEST_F(MovementsExtractDbTest, OnlyTheWindowOfTheSettingsIsWrittenInDateAndCentreOrder)
{
    Query q;
    q.sql(QStringLiteral("UPDATE TAB_ZRV SET ZRV_DAT_INI_CRS = :pIni, ZRV_DAT_FIM_CRS = :pFim"));
    q.param(QStringLiteral("pIni")) = QDate(2026, 2, 1);
    q.param(QStringLiteral("pFim")) = QDate(2026, 2, 28);
    q.execSql();
    rows().resultCentre(1).name(QStringLiteral("A"));
    rows().resultCentre(2).name(QStringLiteral("B"));
    rows().movement(1).date(QDate(2026, 1, 31));
    rows().movement(2).date(QDate(2026, 2, 28)).centre(1);
    rows().movement(3).date(QDate(2026, 2, 28)).centre(2);
    rows().movement(4).date(QDate(2026, 2, 1)).centre(2);
    rows().movement(5).date(QDate(2026, 3, 1));
    rows().movement(6).date(QDate(2026, 2, 1)).centre(1);

    ASSERT_TRUE(build());

    QStringList keys;
    for (const QString &l : recordLogs())
        keys << l.mid(11, 8);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("00000006"), QStringLiteral("00000004"), QStringLiteral("00000002"),
                                 QStringLiteral("00000003")}));
}

TEST_F(MovementsExtractDbTest, WithoutASettingsRowNoMovementLiesInTheWindow)
{
    rows().movement(1);
    exec(QStringLiteral("DELETE FROM TAB_ZRV"));
    Query q;
    const ExtractDefinition d = fgExtratoCentroResultado();
    d.openQuery(q);
    EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(MovementsExtractDbTest, AnErrorEndsTheExtractWithItsLogLineAndBox)
{
    rows().movement(1);
    ASSERT_TRUE(QDir().mkpath(workDir() + kFile));   // a folder where the file should be

    EXPECT_FALSE(build());

    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gravando dados de centro de resultado ")));
    EXPECT_GT(recorder->last().text.size(), QStringLiteral("Erro gravando dados de centro de resultado ").size());
    EXPECT_EQ(recorder->last().caption, u"Erro !!");
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    const QString expectedLine = fgCarimbo() + QStringLiteral(" Erro gravando dados de centro de resultado .. ");
    EXPECT_TRUE(systemLog().contains(expectedLine)) << systemLog().toStdString();
}

// The extract as the program registers it, in a whole update run that sends it to a real
// FTP server.
TEST_F(MovementsExtractDbTest, AnUpdateOfModuleFiveBuildsTheFileAndSendsItUnchanged)
{
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_TIP_PES = 0, ZRV_TIP_ATU_IMO = 0, ZRV_TIP_CTA_PAG = 0, "
                        "ZRV_TIP_CTA_REC = 0"));
    FtpServer ftp;
    ftp.addAccount(FtpServer::Account(QStringLiteral("ftpzorvan"), QStringLiteral("Senha-Movimentos-5120")));
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    ftp.makeDir(kCnpj);
    ftp.exportAsBiServer(QStringLiteral("ftpzorvan"));
    rows().resultCentre(1).name(QStringLiteral("Vendas"));
    rows().movement(1).value(Currency::fromCents(123456780)).debit();

    UpdateRun run(reporter);
    ASSERT_TRUE(run.executa()) << reporter.log.join(u'\n').toStdString();

    const QByteArray expected = ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\n"
                                + kCabecalhoCentroResultado.toLatin1() + "\r\n"
                                + "vendas;10/01/2026;2026;2026/01;;;;debito;1234567.80;0;-1234567.80\r\n";
    EXPECT_EQ(ftp.fileContents(kCnpj + u'/' + kFile), expected);
    EXPECT_EQ(bytes(), expected);
    EXPECT_TRUE(reporter.log.contains(
        QStringLiteral("--- Movimentação de centro de resultado atualizada com sucesso !! -----")));
    EXPECT_EQ(reporter.log.last(), QStringLiteral("Arquivo movimentos.csv enviado"));
    EXPECT_TRUE(recorder->empty());
}
