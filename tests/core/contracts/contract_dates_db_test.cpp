#include "support/lookup_db_test.h"

#include "core/contracts/contract_dates.h"

namespace {

QDateTime dia(int ano, int mes, int d)
{
    return QDateTime(QDate(ano, mes, d), QTime(0, 0));
}

// A date as a SQL literal the engines read alike.
QString literal(const QDateTime &data)
{
    return u'\'' + data.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\'';
}

QString literal(const QDate &data)
{
    return literal(data.startOfDay());
}

TEST(ContractDatesTest, MonthBoundariesAreCountedAsSqlServerCountsThem)
{
    const struct
    {
        QDate de, ate;
        int esperado;
    } cases[] = {
        {QDate(2025, 3, 15), QDate(2025, 6, 1), 3},   // the day after a 31/05 due date
        {QDate(2025, 4, 1), QDate(2025, 6, 1), 2},
        {QDate(2025, 1, 31), QDate(2025, 2, 1), 1},   // one day, one boundary
        {QDate(2025, 1, 1), QDate(2025, 1, 31), 0},   // a whole month, none
        {QDate(2024, 12, 31), QDate(2025, 1, 1), 1},  // across the year end
        {QDate(2024, 11, 15), QDate(2025, 1, 1), 2},
        {QDate(2024, 11, 15), QDate(2025, 2, 1), 3},
        {QDate(2023, 12, 1), QDate(2025, 1, 31), 13},
        {QDate(2025, 1, 1), QDate(2024, 12, 31), -1}, // backwards
        {QDate(2025, 5, 5), QDate(2025, 5, 5), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(contaViradasMes(c.de, c.ate), c.esperado)
            << c.de.toString().toStdString() << " -> " << c.ate.toString().toStdString();
}

class ContractDatesDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        hoje = fgPegaDataServidor();
        execAll({
            // Administration contracts: 1 active, 2 a proposal, 3 without a date.
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_STA, CTA_DAT) VALUES (1, 2, '2020-02-01 00:00:00')",
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_STA, CTA_DAT) VALUES (2, 1, '2021-03-01 00:00:00')",
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_STA) VALUES (3, 2)",
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_STA, CTA_DAT) VALUES (4, 2, '2019-05-01 00:00:00')",
            // Contracts: 5 a lease, 6 a sale, 7 the renewal of 5, 8 a later lease.
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA, CON_DAT_PRO) VALUES (5, 3, 9, '2021-01-10 00:00:00')",
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA, CON_DAT_PRO) VALUES (6, 2, 6, '2022-07-01 00:00:00')",
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA, CON_DAT_PRO, CON_ISN_PAI) VALUES "
            "(7, 3, 2, '2023-01-10 00:00:00', 5)",
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA, CON_DAT_PRO) VALUES (8, 3, 2, '2024-06-01 00:00:00')",
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA, CON_DAT_PRO) VALUES (3, 3, 6, '2018-04-01 00:00:00')",
            // Property 1: administered, leased under the renewal 7.
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, CTA_ISN, CON_ISN) VALUES (1, 5, 1, 7)",
            // Property 2: a proposal, sold under 6.
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, CTA_ISN, CON_ISN) VALUES (2, 6, 2, 6)",
            // Property 3: leased under 8 with no parent.
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, CTA_ISN, CON_ISN) VALUES (3, 5, 1, 8)",
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA) VALUES (4, 4)",
            // Units of property 1: contract 3 closed in 2019, 5 renewed into 7, 8 later.
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES "
            "(1, 3, 1, '2019-03-31 00:00:00', 6)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES "
            "(2, 5, 1, '2023-01-09 00:00:00', 9)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES "
            "(3, 8, 1, '2024-05-31 00:00:00', 5)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES "
            "(4, 7, 1, NULL, 0)",
            // Property 2: a sale closed, and a renegotiated unit.
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES "
            "(5, 6, 2, '2022-12-20 00:00:00', 6)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES "
            "(6, 5, 2, '2021-08-08 00:00:00', 4)",
            // Property 3: a unit of an older contract ended.
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR) VALUES "
            "(7, 5, 3, '2024-02-29 00:00:00', 5)",
            // Administration links of property 1: the first to contract 4, ended.
            "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_FIM, IMN_TIP_OCOR) VALUES "
            "(2, 1, 1, NULL, 0)",
            "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_FIM, IMN_TIP_OCOR) VALUES "
            "(1, 4, 1, '2020-01-31 00:00:00', 6)",
            "INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT) VALUES (1, 1, '2024-01-05 00:00:00')",
            "INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT) VALUES (2, 1, '2024-03-05 00:00:00')",
            // People: 1 holder of 5 and 8, party (not holder) of 3; 2 guarantor of 7
            // and 6; 3 owner in administration contracts 1 and 4.
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (1, 5, 1, 1)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (2, 8, 1, 1)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (3, 3, 1, 0)",
            "INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (1, 7, 2)",
            "INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (2, 6, 2)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 1, 3, 50)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (2, 4, 3, 100)",
        });
    }

    QDate hoje;
};

TEST_F(ContractDatesDbTest, AProposalHasNoAdministrationDateAndASaleNoLeaseDate)
{
    EXPECT_EQ(fgPegaDataContratoAdmImovel(1), dia(2020, 2, 1));
    EXPECT_TRUE(isZeroDate(fgPegaDataContratoAdmImovel(2))); // a proposal
    EXPECT_TRUE(isZeroDate(fgPegaDataContratoAdmImovel(4)));
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 0 WHERE CTA_ISN = 1"));
    EXPECT_TRUE(isZeroDate(fgPegaDataContratoAdmImovel(1))); // in elaboration

    EXPECT_EQ(fgPegaDataContratoLocacaoImovel(1), dia(2023, 1, 10));
    EXPECT_TRUE(isZeroDate(fgPegaDataContratoVendaImovel(1)));
    EXPECT_TRUE(isZeroDate(fgPegaDataContratoLocacaoImovel(2)));
    EXPECT_EQ(fgPegaDataContratoVendaImovel(2), dia(2022, 7, 1));
    EXPECT_TRUE(isZeroDate(fgPegaDataContratoLocacaoImovel(99)));
}

TEST_F(ContractDatesDbTest, DatesOfAPropertysLife)
{
    EXPECT_EQ(fgPegaDataUltimaVisitaImovel(1), dia(2024, 3, 5));
    EXPECT_TRUE(isZeroDate(fgPegaDataUltimaVisitaImovel(2)));
    EXPECT_EQ(fgPegaDataDevolucaoImovel(1), dia(2024, 5, 31));  // cancelled lease unit; renewal not a return
    EXPECT_TRUE(isZeroDate(fgPegaDataDevolucaoImovel(2)));      // a sale is no return
    EXPECT_EQ(fgPegaDataFimAdministracaoImovel(1), dia(2020, 1, 31));
    EXPECT_TRUE(isZeroDate(fgPegaDataFimAdministracaoImovel(2)));
    EXPECT_EQ(fgPegaDataVendaImovel(2), dia(2022, 12, 20));
    EXPECT_TRUE(isZeroDate(fgPegaDataVendaImovel(1)));
    EXPECT_EQ(fgPegaDataRenegociacaoImovel(2), dia(2021, 8, 8));
    EXPECT_TRUE(isZeroDate(fgPegaDataRenegociacaoImovel(1)));
    EXPECT_EQ(fgPegaDataRenovacaoImovel(1), dia(2023, 1, 9));
    EXPECT_TRUE(isZeroDate(fgPegaDataRenovacaoImovel(2)));
    EXPECT_EQ(fgBuscaDataProrrogacaoContrato(7), dia(2023, 1, 10));
    EXPECT_TRUE(isZeroDate(fgBuscaDataProrrogacaoContrato(99)));
    EXPECT_EQ(fgPegaDataPrimeiroContratoAdmImovel(1), dia(2019, 5, 1)); // link 1, whatever order it was written in
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoAdmImovel(2)));
}

TEST_F(ContractDatesDbTest, LastMoveOutIgnoresTheParentAndEveryLaterContract)
{
    // Property 1's current contract 7 renewed 5: only the unit of contract 3 is earlier.
    EXPECT_EQ(fgPegaDataUltimaDesocupacao(1), dia(2019, 3, 31));
    // Property 3's current contract 8 has no parent: the unit of 5 is earlier.
    EXPECT_EQ(fgPegaDataUltimaDesocupacao(3), dia(2024, 2, 29));
    // Without a current contract every ended unit counts.
    exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = NULL WHERE IMO_ISN = 1"));
    EXPECT_EQ(fgPegaDataUltimaDesocupacao(1), dia(2024, 5, 31));
    EXPECT_TRUE(isZeroDate(fgPegaDataUltimaDesocupacao(4)));
    EXPECT_TRUE(isZeroDate(fgPegaDataUltimaDesocupacao(99)));
}

TEST_F(ContractDatesDbTest, FirstContractsOfAPerson)
{
    EXPECT_EQ(fgPegaDataPrimeiroContratoInquilino(1), dia(2021, 1, 10)); // not 3, where not the holder
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoInquilino(2)));
    EXPECT_EQ(fgPegaDataPrimeiroContratoFiador(2), dia(2022, 7, 1));
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoFiador(1)));
    EXPECT_EQ(fgPegaDataPrimeiroContratoProprietario(3), dia(2019, 5, 1));
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoProprietario(1)));
    // The earliest date on the origin itself is no date, even with a later contract.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_DAT_PRO = '1899-12-30 00:00:00' WHERE CON_ISN = 6"));
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoFiador(2)));
}

TEST_F(ContractDatesDbTest, FirstContractsLogTheirErrorsAndAnswerNoDate)
{
    closeDatabase();
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoInquilino(1)));
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoFiador(2)));
    EXPECT_TRUE(isZeroDate(fgPegaDataPrimeiroContratoProprietario(3)));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro pegando menor contrato do inquilino o.. ")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro pegando menor contrato do fiador .. ")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro pegando menor contrato do proprietário.. ")));
    EXPECT_TRUE(recorder->empty());
    EXPECT_THROW(fgPegaDataUltimaDesocupacao(1), DbError);
    EXPECT_THROW(fgVerificaUltimasParcelas(7), DbError);
}

class VacancyDbTest : public ContractDatesDbTest
{
protected:
    // Property 10 in the given state, administered by contract 10 dated `contrato`, with
    // units ended on `desocupacoes` (null dates: none).
    void imovel(int status, const QString &contrato, std::initializer_list<QString> desocupacoes = {})
    {
        exec(QStringLiteral("INSERT INTO TAB_CTA (CTA_ISN, CTA_STA, CTA_DAT) VALUES (10, 2, %1)").arg(contrato));
        exec(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, CTA_ISN) VALUES (10, %1, 10)").arg(status));
        int unc = 100;
        for (const QString &fim : desocupacoes)
            exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, IMO_ISN, CON_ISN, UNC_DAT_FIM) VALUES (%1, 10, 5, %2)")
                     .arg(unc++)
                     .arg(fim));
    }
};

TEST_F(VacancyDbTest, DaysSinceTheMoveOutOfAReturnedProperty)
{
    imovel(3, literal(hoje.addDays(-38)), {literal(hoje.addDays(-10)), literal(hoje.addDays(-400))});
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(10), 10.0);
}

TEST_F(VacancyDbTest, DaysSinceTheContractWhenNoMoveOutIsLater)
{
    imovel(4, literal(hoje.addDays(-20)), {literal(hoje.addDays(-30))});
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(10), 20.0);
}

TEST_F(VacancyDbTest, AMoveOutInTheAfternoonCountsHalfADayLess)
{
    imovel(2, literal(hoje.addDays(-38)), {literal(QDateTime(hoje.addDays(-10), QTime(12, 0)))});
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(10), 9.5);
}

TEST_F(VacancyDbTest, ARentedPropertyIsNeverVacant)
{
    imovel(5, literal(hoje.addDays(-38)), {literal(hoje.addDays(-10))});
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(10), 0.0);
}

TEST_F(VacancyDbTest, APropertyWithNeitherDateHasNoDaysVacant)
{
    // Not the days since the date origin: there is nothing to count from.
    imovel(4, QStringLiteral("NULL"), {QStringLiteral("NULL")});
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(10), 0.0);
}

TEST_F(VacancyDbTest, TheOldestOfTheRenegotiatedContractsGivesTheDate)
{
    imovel(4, literal(hoje.addDays(-20)));
    // A newer contract renegotiated from 10 does not move the date.
    exec(QStringLiteral("INSERT INTO TAB_CTA (CTA_ISN, CTA_STA, CTA_DAT, CTA_ISN_NEG) VALUES (11, 2, %1, 10)")
             .arg(literal(hoje.addDays(-5))));
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(10), 20.0);
}

TEST_F(VacancyDbTest, NoAdministrationContractNoVacancyAndErrorsAreLogged)
{
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(4), 0.0);
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(99), 0.0);
    closeDatabase();
    EXPECT_DOUBLE_EQ(fgCalculaDiasDesocupacaoImovel(1), 0.0);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro calculando qtde de dias de desocupação do imóvel .. ")));
    EXPECT_TRUE(recorder->empty());
}

class LeaseEndDbTest : public ContractDatesDbTest
{
protected:
    // Open accounts of contract 8 falling due on the dates; cancelled ones on `canceladas`.
    void contas(std::initializer_list<QDate> abertas, std::initializer_list<QDate> canceladas = {})
    {
        for (const QDate &d : abertas)
            exec(QStringLiteral("INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_DAT_VEN) VALUES (%1, 8, 2, %2)")
                     .arg(++m_cco)
                     .arg(literal(d)));
        for (const QDate &d : canceladas)
            exec(QStringLiteral("INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_DAT_VEN, CCO_DAT_REN) VALUES "
                                "(%1, 8, 2, %2, %3)")
                     .arg(++m_cco)
                     .arg(literal(d), literal(hoje)));
    }

    // The last day of the month `meses` months from today.
    QDate fimDoMes(int meses) const
    {
        const QDate d = hoje.addMonths(meses);
        return QDate(d.year(), d.month(), d.daysInMonth());
    }

    int m_cco = 0;
};

TEST_F(LeaseEndDbTest, TheDayAfterTheLastDueDateDecides)
{
    // Due on the last day of the month after next: the day after is three boundaries away.
    contas({fimDoMes(2)});
    EXPECT_FALSE(fgVerificaContratoAVencer(8));
}

TEST_F(LeaseEndDbTest, TwoBoundariesAwayIsAboutToEnd)
{
    contas({fimDoMes(1), hoje.addDays(-20)});
    EXPECT_TRUE(fgVerificaContratoAVencer(8));
}

TEST_F(LeaseEndDbTest, TwoOpenDueDatesAheadAreNotTheEnd)
{
    contas({hoje.addDays(1), hoje.addDays(2)});
    EXPECT_FALSE(fgVerificaContratoAVencer(8));
}

TEST_F(LeaseEndDbTest, CancelledAccountsAndOtherContractsDoNotCount)
{
    contas({hoje.addDays(3)}, {hoje.addMonths(6)});
    EXPECT_TRUE(fgVerificaContratoAVencer(8));
    EXPECT_FALSE(fgVerificaContratoAVencer(6)); // a sale
    EXPECT_FALSE(fgVerificaContratoAVencer(5)); // renewed, not active
    EXPECT_FALSE(fgVerificaContratoAVencer(7)); // active lease without open accounts
    EXPECT_FALSE(fgVerificaContratoAVencer(99));
}

TEST_F(LeaseEndDbTest, LastInstalmentsAreFourOrFewerDueDatesAhead)
{
    EXPECT_TRUE(fgVerificaUltimasParcelas(8)); // none at all
    // Four distinct dates ahead (one of them twice), one today and one cancelled.
    contas({hoje.addDays(1), hoje.addDays(1), hoje.addMonths(1), hoje.addMonths(2), hoje.addMonths(3), hoje},
           {hoje.addMonths(4)});
    EXPECT_TRUE(fgVerificaUltimasParcelas(8));
    contas({hoje.addMonths(5)});
    EXPECT_FALSE(fgVerificaUltimasParcelas(8));
}

TEST_F(ContractDatesDbTest, ALeaseOnAFixedServerDate)
{
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "only an SQLite server's clock can be set";
    // Server date 15/03/2025, last open account due 31/05/2025: the day after is 01/06,
    // three boundaries away; on 01/04/2025 it is two.
    exec(QStringLiteral("INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_DAT_VEN) VALUES "
                        "(1, 8, 2, '2025-05-31 00:00:00')"));
    for (const auto &[servidor, esperado] : {std::pair{dia(2025, 3, 15), false}, std::pair{dia(2025, 4, 1), true},
                                             std::pair{dia(2025, 5, 31), true}, std::pair{dia(2025, 2, 28), false}}) {
        const QDateTime agora = servidor.addSecs(9 * 3600);
        fgReiniciaDataServidor();
        setClocks([agora] { return agora; });
        EXPECT_EQ(fgVerificaContratoAVencer(8), esperado) << servidor.toString().toStdString();
    }
}

} // namespace
