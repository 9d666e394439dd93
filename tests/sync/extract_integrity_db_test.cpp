// The extracts never report success for wrong data: a database error that a lookup
// absorbed, an amount the 64 bits cannot hold or a period that leads to no date ends the
// extract (nothing of it sent, the next module still runs); a separator or a control
// character in any stored name cannot shift a column; a run without the agency's
// customer code, or with two modules on one file, does not start.

#include "extract_fixture.h"
#include "support/ftp_server.h"

#include "core/accounts/receivable_queries.h"
#include "core/dates/dates.h"
#include "platform/format/date_format.h"
#include "core/services/data_module.h"
#include "platform/errors/error_watch.h"
#include "sync/extract_accounts.h"
#include "sync/extract_movements.h"
#include "sync/extract_people.h"
#include "sync/extract_properties.h"


namespace {

const QString kUser = QStringLiteral("ftpzorvan");

// The files the demo's settings name, by module.
const std::map<int, QString> kDemoFiles = {
    {mdPessoas, QStringLiteral("pessoas.csv")},          {mdImoveis, QStringLiteral("imoveis.csv")},
    {mdContasReceber, QStringLiteral("receber.csv")},    {mdContasPagar, QStringLiteral("pagar.csv")},
    {mdCentroResultado, QStringLiteral("movimentos.csv")},
};

} // namespace

// Starts each test from the demo agency with all five extracts registered. A test then damages the
// data or hides a table and either builds one module with build() or makes a whole run, with
// startFtp() first when it checks what was sent.
class ExtractIntegrityDbTest : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        loadDemoAgency();
        // The parameters and the CNPJ are read from the database, so they are loaded after the
        // demo rows are in.
        fgCarregaParametros();
        CarregaCnpjAdministradora();
        registerAllExtracts();
    }
    void TearDown() override
    {
        // The registrations outlive the fixture object, so they are taken back here; the tables
        // get their names back before the base class ends its own set-up.
        unregisterAllExtracts();
        ftp.reset();
        for (const QString &t : hidden)
            exec(QStringLiteral("ALTER TABLE ") + t + QStringLiteral("_OCULTA RENAME TO ") + t);
        ExtractDbTest::TearDown();
    }

    // Takes a table away from the queries (as a dropped or damaged table would) until the
    // test ends; the servers that keep their tables between tests get it back.
    void hideTable(const QString &table)
    {
        // The table must still have its own name: hiding it twice in one test would rename a table
        // that is no longer there.
        exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME TO ") + table + QStringLiteral("_OCULTA"));
        hidden << table;
    }
    // The original names, without the suffix; TearDown adds it to find the renamed tables.
    QStringList hidden;

    bool build(int module)
    {
        // Each call makes a new run on the shared reporter, whose log therefore grows until a test
        // clears it. The module's method is called directly, without executa(), which the tests of
        // the upload use.
        UpdateRun run(reporter);
        switch (module) {
        case mdPessoas: return run.AtualizaPessoas();
        case mdImoveis: return run.AtualizaImoveis();
        case mdContasReceber: return run.AtualizaContasReceber();
        case mdContasPagar: return run.AtualizaContasPagar();
        default: return run.AtualizaCentroResultado();
        }
    }

    // A real FTP server holding the agency's directory, and the private settings that
    // point the upload at it.
    void startFtp()
    {
        ftp = std::make_unique<FtpServer>();
        ftp->addAccount(FtpServer::Account(kUser, QStringLiteral("Senha-Integridade-7731")));
        ASSERT_TRUE(ftp->start()) << ftp->error().toStdString();
        // The directory is named after the agency's CNPJ, and uploaded() lists that same one.
        ftp->makeDir(kCnpj);
        ftp->exportAsBiServer(kUser);
    }
    // Needs startFtp() first, since ftp is null until then.
    QStringList uploaded() const { return ftp->list(kCnpj); }

    // Each data line of the file has as many values as its header names.
    void expectWholeColumns(const QString &file)
    {
        const QStringList all = fromCp1252(fileBytes(file)).split(QStringLiteral("\r\n"));
        // Splitting on CR LF leaves an empty piece after the last line, so a file with just its
        // code and header lines already gives three; the data is checked for emptiness separately.
        ASSERT_GE(all.size(), 3) << file.toStdString();
        // The header has one separator fewer than columns: "a;b;c" has two semicolons and three
        // columns. A semicolon left inside a value would make its line count one more.
        const qsizetype columns = all.at(1).count(u';') + 1;
        const QStringList data = fileLines(file);
        ASSERT_FALSE(data.isEmpty()) << file.toStdString();
        for (const QString &line : data) {
            EXPECT_EQ(line.count(u';') + 1, columns) << file.toStdString() << ": " << line.toStdString();
            for (const QChar c : line)
                EXPECT_GE(c.unicode(), 0x20) << file.toStdString() << ": " << line.toStdString();
        }
    }

    std::unique_ptr<FtpServer> ftp;
};

// The updates have no WHERE, so every row of each table carries the awkward name, whichever rows
// the extracts pick. The last text is split in two literals because the c of "com" is a
// hexadecimal digit and would be taken into the \x05 escape.
TEST_F(ExtractIntegrityDbTest, ASeparatorOrAControlCharacterInAnyStoredNameShiftsNoColumn)
{
    // Every registry whose name reaches a line of the people, properties or movements file.
    const char *names[][3] = {
        {"TAB_ECV", "ECV_NOM", "Casado;\tcom\x01 separacao"},
        {"TAB_FXR", "FXR_NOM", "Ate 5;\x7f salarios"},
        {"TAB_PAI", "PAI_DES", "Brasileira; nata"},
        {"TAB_PAI", "PAI_NOM", "Brasil; pais"},
        {"TAB_LOC", "LOC_NOM", "Sao;Paulo\x02"},
        {"TAB_EST", "EST_SIG", "S;"},
        {"TAB_EST", "EST_NOM", "Sao;Paulo"},
        {"TAB_SEC", "SEC_DES", "Zona; sul"},
        {"TAB_TIM", "TIM_DES", "Apartamento;padrao"},
        {"TAB_TIM", "TIM_DES_ABR", "AP;"},
        {"TAB_FIN", "FIN_DES", "Residencial;\x1b"},
        {"TAB_PRF", "PRF_NOM", "Engenheiro; civil"},
        {"TAB_ATC", "ATC_NOM", "Comercio; varejo"},
        {"TAB_CRS", "CRS_DES", "Administracao; geral"},
        {"TAB_BAI", "BAI_NOM_EXT", "Centro;\x03historico"},
        {"TAB_PES", "PES_NOM", "Nome;\x05" "com\x1f controle"},
    };
    for (const auto &n : names) {
        Query q;
        // A table or column name cannot be a query parameter, so those are joined into the text,
        // while the value goes as one and needs no quoting.
        q.sql(QStringLiteral("UPDATE ") + QLatin1String(n[0]) + QStringLiteral(" SET ") + QLatin1String(n[1])
              + QStringLiteral(" = :pNome"));
        q.param(QStringLiteral("pNome")) = QString::fromLatin1(n[2]);
        q.execSql();
    }
    for (const int module : {mdPessoas, mdImoveis, mdCentroResultado, mdContasReceber}) {
        SCOPED_TRACE(module);
        ASSERT_TRUE(build(module)) << systemLog().toStdString();
        expectWholeColumns(kDemoFiles.at(module));
    }
    const QString people = QString::fromLatin1(fileBytes(kDemoFiles.at(mdPessoas)));
    // The semicolon becomes a comma and each control character a space. The one before " controle"
    // stands next to a real space, hence the two in a row.
    EXPECT_TRUE(people.contains(QStringLiteral("Nome, com  controle"))) << people.mid(people.indexOf(QStringLiteral("Mes"))).left(800).toStdString();
}

TEST_F(ExtractIntegrityDbTest, ADatabaseErrorThatALookupAbsorbedEndsTheExtractWhileOutsideARunTheLookupAnswersAsDocumented)
{
    // The entry-type groups are read by a lookup that logs an error and answers "".
    const QString group = fgPegaGrupoTipoLancamento(2, 2);
    hideTable(QStringLiteral("TAB_TGR"));
    // The answer looks just like that of a type with no group, so an extract that went by it alone
    // would write blank groups and report success.
    EXPECT_EQ(fgPegaGrupoTipoLancamento(2, 2), QString());   // outside a run: the no-row value

    for (const int module : {mdContasReceber, mdCentroResultado}) {
        SCOPED_TRACE(module);
        reporter.log.clear();
        EXPECT_FALSE(build(module)) << reporter.log.join(u'\n').toStdString();
    }
    // Either letter case is accepted, since database engines differ in how they spell a table name
    // in their messages.
    EXPECT_TRUE(systemLog().contains(QStringLiteral("TAB_TGR")) || systemLog().contains(QStringLiteral("tab_tgr")))
        << systemLog().toStdString();
    (void)group;
}

TEST_F(ExtractIntegrityDbTest, AFailedModuleSendsNothingWhileTheNextModulesAreSentAndTheRunEndsFalse)
{
    startFtp();
    hideTable(QStringLiteral("TAB_TGR"));   // receivables, payables and movements read it
    UpdateRun run(reporter);
    EXPECT_FALSE(run.executa());
    // The two modules that do not read the hidden table are sent, yet the run as a whole answers
    // false.
    EXPECT_EQ(uploaded(), (QStringList{QStringLiteral("imoveis.csv"), QStringLiteral("pessoas.csv")}))
        << reporter.log.join(u'\n').toStdString();
    EXPECT_TRUE(logStartingWith(QStringLiteral("--- Contas a receber atualizadas")).isEmpty());
    EXPECT_TRUE(logStartingWith(QStringLiteral("--- Movimentação de centro de resultado atualizada")).isEmpty());
}

TEST_F(ExtractIntegrityDbTest, AnAmountBeyondWhatTheSixtyFourBitsHoldIsAnErrorNamingItsRowNeverAWrappedNumber)
{
    // Only the embedded engine stores such an amount: the servers' money columns refuse it.
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "the servers' money columns cannot hold the amount";
    // Amounts are held as ten-thousandths, so 10^15 becomes 10^19, beyond the 9.22 x 10^18 that 64
    // signed bits reach. Both signs are tried because each end has its own bound.
    for (const char *value : {"1000000000000000", "-1000000000000000"}) {
        SCOPED_TRACE(value);
        // One known row is damaged, so that the log can be searched for its key.
        const QString isn = scalar(QStringLiteral("SELECT MIN(MRS_ISN) FROM TAB_MRS"));
        exec(QStringLiteral("UPDATE TAB_MRS SET MRS_VAL = ") + QString::fromLatin1(value)
             + QStringLiteral(" WHERE MRS_ISN = ") + isn);
        reporter.log.clear();
        EXPECT_FALSE(build(mdCentroResultado));
        const QString log = systemLog();
        EXPECT_TRUE(log.contains(QStringLiteral("Valor monetário fora da faixa")) || log.contains(QStringLiteral("Valor monetario fora da faixa")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("[MRS_ISN ") + isn + u']')) << log.toStdString();
        // An ordinary amount is put back, so each round has just its own value to fail on.
        exec(QStringLiteral("UPDATE TAB_MRS SET MRS_VAL = 10 WHERE MRS_ISN = ") + isn);
    }
}

TEST_F(ExtractIntegrityDbTest, APayableThatCannotBeComputedIsLeftOutNamedAndCountedWhileADatabaseErrorEndsThePayables)
{
    // Only the embedded engine stores such an amount: the servers' money columns refuse it.
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "the servers' money columns cannot hold the amount";
    // The account must be one the payables extract takes, with its due date inside the configured
    // period; otherwise leaving it out would not change the number of lines.
    const QString isn = scalar(QStringLiteral("SELECT MIN(CCO_ISN) FROM TAB_CCO WHERE CCO_TIP_LAN = 1 AND CCO_DAT_REN IS NULL "
                                              "AND CCO_DAT_VEN BETWEEN (SELECT ZRV_DAT_INI_CTA_PAG FROM TAB_ZRV) "
                                              "AND (SELECT ZRV_DAT_FIM_CTA_PAG FROM TAB_ZRV)"));
    ASSERT_FALSE(isn.isEmpty());
    ASSERT_TRUE(build(mdContasPagar));
    // Counted while the account can still be computed, as the base for the "one fewer" below.
    const int before = int(fileLines(kDemoFiles.at(mdContasPagar)).size());

    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_VAL_ORI = 1000000000000000 WHERE CCO_ISN = ") + isn);
    reporter.log.clear();
    startFtp();
    UpdateRun run(reporter);
    const QString padded = extract::zeroPadded(isn.toInt(), 8);
    // Turns the other four modules off, leaving the payables as the one file sent. The run object
    // already exists at this point, so the test relies on executa() reading these settings when it
    // is called.
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_TIP_PES = 0, ZRV_TIP_ATU_IMO = 0, ZRV_TIP_CTA_REC = 0, ZRV_TIP_CRS = 0"));
    // An account that cannot be computed costs its own line and not the module: the run succeeds
    // and the file is sent.
    EXPECT_TRUE(run.executa()) << reporter.log.join(u'\n').toStdString();
    EXPECT_EQ(int(fileLines(kDemoFiles.at(mdContasPagar)).size()), before - 1);
    EXPECT_TRUE(systemLog().contains(QStringLiteral(" conta ") + padded
                                     + QStringLiteral(" de contas a pagar nao calculada, deixada de fora: Valor monetario fora da faixa")))
        << systemLog().toStdString();
    // The account is named in the system log alone; the run's own log gets the count in its
    // closing line.
    EXPECT_TRUE(logStartingWith(QStringLiteral(" conta ") + padded).isEmpty());
    EXPECT_EQ(logStartingWith(QStringLiteral("--- Contas a pagar atualizadas com sucesso !! ----- (1 não calculadas, deixadas de fora)"))
                  .size(),
              1)
        << reporter.log.join(u'\n').toStdString();
    EXPECT_EQ(uploaded(), QStringList{QStringLiteral("pagar.csv")});

    // The contrast: a failed query could touch any account, so it ends the module instead of
    // dropping one line.
    hideTable(QStringLiteral("TAB_TGR"));
    reporter.log.clear();
    EXPECT_FALSE(build(mdContasPagar));
    EXPECT_TRUE(systemLog().contains(QStringLiteral(" Erro gravando dados de contas a pagar .. conta "))) << systemLog().toStdString();
}

TEST_F(ExtractIntegrityDbTest, AnAdjustmentPeriodThatLeadsToNoDateEndsThePropertiesExtractInsteadOfLoopingOrWritingAnImpossibleDate)
{
    // The first is the largest 32-bit int, so adding anything to it in that type would overflow;
    // the second still fits but leads far past the year 9999.
    for (const char *period : {"2147483647", "2000000000"}) {
        SCOPED_TRACE(period);
        exec(QStringLiteral("UPDATE TAB_PER SET PER_NUM = ") + QString::fromLatin1(period));
        EXPECT_FALSE(build(mdImoveis));
        // The message carries the key of the property whose date could not be worked out.
        EXPECT_TRUE(systemLog().contains(QStringLiteral("[IMO_ISN "))) << systemLog().toStdString();
    }
}

TEST_F(ExtractIntegrityDbTest, ARunWithoutTheAgencysCustomerCodeOrWithTwoModulesOnOneFileDoesNotStart)
{
    startFtp();
    struct Case
    {
        const char *what;
        const char *cnpj;        // of the administrator person
        const char *receivables; // file name of the receivables
        // Part of the single line that the run must log when it refuses to start.
        const char *refusal;
    };
    // "../../.." has no digit, so it counts as no code at all. "PESSOAS" clashes once names are
    // turned into file names, since both modules then give pessoas.csv.
    const Case cases[] = {
        {"empty CNPJ", "", "receber", "CPF/CNPJ da administradora"},
        {"CNPJ without digits", "../../..", "receber", "CPF/CNPJ da administradora"},
        {"two modules on one file", "45321876000178", "PESSOAS", "Os módulos de pessoas e de contas a receber usam o mesmo arquivo pessoas.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("UPDATE TAB_PES SET PES_NUM_CPF_CGC = '") + QString::fromLatin1(c.cnpj)
             + QStringLiteral("' WHERE PES_ISN = (SELECT PES_ISN_ADM FROM TAB_PRM)"));
        exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_NOM_ARQ_CREC = '") + QString::fromLatin1(c.receivables) + u'\'');
        // Cleared before loading, so a code from the set-up or the previous case cannot remain
        // when the new one is empty.
        gCnpjAdministradora.clear();
        CarregaCnpjAdministradora();
        reporter.log.clear();
        UpdateRun run(reporter);
        EXPECT_FALSE(run.executa());
        // One line means the refusal came before any module reported; the checks after it confirm
        // that no file was made or sent. It is an ASSERT because first() needs an element.
        ASSERT_EQ(reporter.log.size(), 1) << reporter.log.join(u'\n').toStdString();
        EXPECT_TRUE(reporter.log.first().contains(QString::fromUtf8(c.refusal))) << reporter.log.first().toStdString();
        EXPECT_EQ(fileBytes(QStringLiteral("pessoas.csv")), QByteArray("<missing>"));
        EXPECT_TRUE(uploaded().isEmpty());
    }
}

TEST(ExtractValueRulesTest, EveryValueHasItsSeparatorsAndControlCharactersReplacedAndNoImpossibleDateIsWritten)
{
    // Four values give three separators, and the null one leaves an empty last column. The CR LF
    // inside the third passes through unchanged, because GravaLinha is the step that removes line
    // breaks.
    EXPECT_EQ(extract::line({QStringLiteral("a;b"), QStringLiteral("c\td\x01"), QStringLiteral("e\r\nf"), QString()}),
              QStringLiteral("a,b;c d ;e\r\nf;"));
    // DEL and 0x85 lie above the printable ASCII range but are control characters too, so each
    // becomes a space, while é and € are kept.
    EXPECT_EQ(extract::line({QString(QChar(0x7f)) + QChar(0x85) + QStringLiteral("é€")}), QStringLiteral("  é€"));
    EXPECT_EQ(extract::date(QDate(9999, 12, 31)), QStringLiteral("31/12/9999"));
    EXPECT_EQ(extract::date(QDate()), QString());
    // Two thousand million months after June 2025 is February of 166668692, the kind of date an
    // oversized period leads to.
    EXPECT_THROW(extract::date(QDate(166668692, 2, 1)), ExtractFileError);
    EXPECT_THROW(extract::year(QDate(10000, 1, 1)), ExtractFileError);
}

TEST(CurrencyRangeTest, ConversionsAndArithmeticOutsideTheSixtyFourBitsThrowInsteadOfWrapping)
{
    // The mark is taken before the failures, so the searches below see just the errors of this
    // test.
    const ErrorWatch::Mark mark = ErrorWatch::mark();
    EXPECT_THROW(Currency::fromDouble(1e15), CurrencyRangeError);
    EXPECT_THROW(Currency::fromDouble(-1e15), CurrencyRangeError);
    // NaN compares false with any bound, so a plain range comparison alone would not catch it.
    EXPECT_THROW(Currency::fromDouble(std::nan("")), CurrencyRangeError);
    EXPECT_THROW(Currency::fromUnits(1000000000000000LL), CurrencyRangeError);
    // As ten-thousandths this is 9 x 10^18, just inside the range, so the value itself is valid
    // and each doubling below is what overflows.
    const Currency big = Currency::fromUnits(900000000000000LL);
    EXPECT_THROW(big + big, CurrencyRangeError);
    EXPECT_THROW(-big - big, CurrencyRangeError);
    EXPECT_THROW(big * std::int64_t(2), CurrencyRangeError);
    EXPECT_THROW(big * 2.0, CurrencyRangeError);
    EXPECT_TRUE(ErrorWatch::firstSince(mark, ErrorWatch::Value).has_value());
    // The kinds stay apart, which matters to callers: the payables leave out an amount out of
    // range but stop at a database error.
    EXPECT_FALSE(ErrorWatch::firstSince(mark, ErrorWatch::Database).has_value());
    EXPECT_EQ(Currency::fromDouble(922337203685.25).toPlain(4), QStringLiteral("922337203685.2500"));
    EXPECT_EQ((big - big).raw(), 0);
}

TEST(DateRangeTest, APeriodOfAnySizeGivesADateOrAnErrorNeverAWrappedCount)
{
    const QDateTime d(QDate(2025, 1, 31), QTime(0, 0));
    // January 31 plus one month has no day 31 to land on, so the last day of February is taken.
    EXPECT_EQ(fgIncrementaData(udMeses, 1, d).date(), QDate(2025, 2, 28));
    EXPECT_EQ(fgIncrementaData(udMeses, -13, d).date(), QDate(2023, 12, 31));
    // 7974 years and 11 months after January 2025 is December 9999, the last month accepted.
    EXPECT_EQ(fgIncrementaData(udMeses, 12 * 7974 + 11, d).date(), QDate(9999, 12, 31));
    EXPECT_THROW(fgIncrementaData(udMeses, 2147483647, d), ConversionError);
    // Written as a subtraction because 2147483648 does not fit an int. This value has no positive
    // counterpart in the type, so code that negates it would overflow.
    EXPECT_THROW(fgIncrementaData(udMeses, -2147483647 - 1, d), ConversionError);
    EXPECT_THROW(fgIncrementaData(udAnos, 2000000000, d), ConversionError);
    // That many days is about 5.5 million years, so the limit on the year holds for days as it
    // does for months and years.
    EXPECT_THROW(fgIncrementaData(udDias, 2000000000, d), ConversionError);
}
