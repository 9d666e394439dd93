/*
 * Runs the account, bank, index, parameter and legal-cause lookups against one small database that
 * the fixture fills before each test. The tests compare an answer with the seeded row it should
 * come from, and also ask for keys without a row, which give an empty text, a zero or the zero
 * date. Some tests change the state midway, by deleting a type, inserting parameters or closing
 * the database, so the order of their steps matters. The last three follow a bank's stored number
 * through padding, a caller's transaction and a failed connection.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/lookups_accounts.h"

namespace {

QDateTime dia(int ano, int mes, int d)
{
    // Midnight, to equal the 00:00:00 times of the seeded dates.
    return QDateTime(QDate(ano, mes, d), QTime(0, 0));
}

class AccountLookupsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need the fixture's database.
        LookupDbTest::SetUp();
        // Account 9 has entry type 0 and the highest key of property 1's accounts, so a failed
        // type search whose 0 was then used as a filter would show up as 777.
        execAll({
            "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP) VALUES (2, 'ALUGUEL', 0)",
            "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP) VALUES (30, 'CONDOMINIO', 1)",
            "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP) VALUES (40, 'PARCELA DE VENDA', 2)",
            // Property 1's condominium accounts: the latest (by key) is cancelled and
            // still counts; property 2 has its own.
            "INSERT INTO TAB_CCO (CCO_ISN, IMO_ISN, CON_ISN, PES_ISN, TPL_ISN, CCO_VAL_ORI, CCO_DAT_VEN) VALUES "
            "(1, 1, 11, 8, 30, 350, '2024-01-10 00:00:00')",
            "INSERT INTO TAB_CCO (CCO_ISN, IMO_ISN, CON_ISN, TPL_ISN, CCO_VAL_ORI, CCO_DAT_VEN, CCO_DAT_REN) VALUES "
            "(5, 1, 11, 30, 380.5, '2024-02-10 00:00:00', '2024-02-01 00:00:00')",
            "INSERT INTO TAB_CCO (CCO_ISN, IMO_ISN, CON_ISN, PES_ISN, TPL_ISN, CCO_VAL_ORI) VALUES "
            "(3, 1, 10, 8, 2, 1500)",
            "INSERT INTO TAB_CCO (CCO_ISN, IMO_ISN, TPL_ISN, CCO_VAL_ORI) VALUES (7, 2, 30, 999)",
            "INSERT INTO TAB_CCO (CCO_ISN, IMO_ISN, TPL_ISN, CCO_VAL_ORI) VALUES (9, 1, 0, 777)",
            "INSERT INTO TAB_CCO (CCO_ISN, IMO_ISN, TPL_ISN) VALUES (11, 3, 2)",
            // Payment parts: account 1 paid on 12/01 and a reversed part on 20/02;
            // account 3 only a reversed part; account 11 a part dated on 31/12/1899.
            "INSERT INTO TAB_PPG (PPG_ISN, CCO_ISN, PPG_DAT_PAG, PPG_TIP_EST) VALUES (1, 1, '2024-01-12 00:00:00', 0)",
            "INSERT INTO TAB_PPG (PPG_ISN, CCO_ISN, PPG_DAT_PAG, PPG_TIP_EST) VALUES (2, 1, '2024-02-20 00:00:00', 1)",
            "INSERT INTO TAB_PPG (PPG_ISN, CCO_ISN, PPG_DAT_PAG, PPG_TIP_EST) VALUES (3, 3, '2024-03-05 00:00:00', 1)",
            "INSERT INTO TAB_PPG (PPG_ISN, CCO_ISN, PPG_DAT_PAG, PPG_TIP_EST) VALUES (4, 11, '1899-12-31 00:00:00', 0)",
            // Administration contracts: two owners at 50 % each; 30 % and 70 %.
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_VAL_COM_ALU) VALUES (1, 8.5)",
            "INSERT INTO TAB_CTA (CTA_ISN) VALUES (2)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 1, 5, 50)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (2, 1, 6, 50)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (3, 2, 7, 30)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (4, 2, 8, 70)",
            "INSERT INTO TAB_PRO (PRO_ISN, PES_ISN) VALUES (1, 8)",
            // Banks and agencies: agency 2 names a bank that is not there.
            "INSERT INTO TAB_BCO (BCO_ISN, BCO_NUM, BCO_NOM, BCO_NUM_ATU) VALUES (1, 341, 'BANCO ITAU', '0000000001')",
            "INSERT INTO TAB_BCO (BCO_ISN, BCO_NUM, BCO_NOM, BCO_NUM_ATU) VALUES (2, 104, 'CAIXA', '000001')",
            "INSERT INTO TAB_AGE (AGE_ISN, BCO_ISN) VALUES (1, 1)",
            "INSERT INTO TAB_AGE (AGE_ISN, BCO_ISN) VALUES (2, 5)",
            // Index quotes out of order, and one without a date.
            "INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_DAT, CIF_VAL) VALUES (1, 1, '2024-01-01 00:00:00', 1.5)",
            "INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_DAT, CIF_VAL) VALUES (2, 1, '2024-03-01 00:00:00', 1.2345)",
            "INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_DAT, CIF_VAL) VALUES (3, 1, '2024-02-01 00:00:00', 3)",
            "INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_VAL) VALUES (4, 1, 9)",
            // Legal causes.
            "INSERT INTO TAB_LPC (LPC_ISN, LPC_DES) VALUES (1, '2ª VARA CÍVEL')",
            "INSERT INTO TAB_CAU (CAU_ISN, LPC_ISN, CAU_NUM_PRO, CAU_VAL_CAU) VALUES (1, 1, '0012345-67.2024', 12345.6)",
            "INSERT INTO TAB_CAU (CAU_ISN, CAU_NUM_PRO, CAU_VAL_CAU) VALUES (2, '77', 1234567.891)",
        });
    }

    QString nossoNumero(int bcoIsn)
    {
        // Read as text, so that leading zeros can be compared.
        return scalar(QStringLiteral("SELECT BCO_NUM_ATU FROM TAB_BCO WHERE BCO_ISN = %1").arg(bcoIsn));
    }
};

TEST_F(AccountLookupsDbTest, EntryTypesAndAccounts)
{
    EXPECT_EQ(fgPegaDescricaoTipoLancamento(2), QStringLiteral("ALUGUEL"));
    // QString() matches any empty answer here: Qt compares a null and an empty string as equal.
    EXPECT_EQ(fgPegaDescricaoTipoLancamento(99), QString());
    EXPECT_EQ(fgPegaTipoLancamentoPorDescricao(QStringLiteral("CONDOMINIO")), 30);
    EXPECT_EQ(fgPegaTipoLancamentoPorDescricao(QStringLiteral("IPTU")), 0);
    // Decided by TPL_TIP: type 40 has 2, type 30 has 1, and type 99 has no row.
    EXPECT_TRUE(fgVerificaTipoLancamentoParcela(40));
    EXPECT_FALSE(fgVerificaTipoLancamentoParcela(30));
    EXPECT_FALSE(fgVerificaTipoLancamentoParcela(99));
    EXPECT_EQ(fgPegaVencimentoConta(1), dia(2024, 1, 10));
    // Account 3 was seeded without a due date and account 99 has no row; the answer does not tell
    // the two apart.
    EXPECT_TRUE(isZeroDate(fgPegaVencimentoConta(3)));
    EXPECT_TRUE(isZeroDate(fgPegaVencimentoConta(99)));
}

TEST_F(AccountLookupsDbTest, LastAccountValueCountsCancelledAccounts)
{
    // Two accounts match property 1 and type 30: key 1 with 350 and key 5 with 380.5. The higher
    // key wins, hence 38050 cents.
    EXPECT_EQ(fgPegaValorUltimaContaImovel(1, 30), Currency::fromCents(38050));
    EXPECT_EQ(fgPegaValorUltimaContaImovel(1, 2), Currency::fromUnits(1500));
    EXPECT_EQ(fgPegaValorUltimaContaImovel(3, 30), Currency());
    // No entry type is passed: the lookup finds it by its description, which is why the delete
    // further down changes the answer.
    EXPECT_EQ(fgPegaValorUltimoCondominio(1), Currency::fromCents(38050));
    EXPECT_EQ(fgPegaValorUltimoCondominio(2), Currency::fromUnits(999));
    // Without an entry type named "CONDOMINIO" the answer is 0, not an account of type 0.
    exec(QStringLiteral("DELETE FROM TAB_TPL WHERE TPL_ISN = 30"));
    EXPECT_EQ(fgPegaValorUltimoCondominio(1), Currency());
}

TEST_F(AccountLookupsDbTest, LastPayments)
{
    // The lookups run while this array is built, so an exception in one of them ends the test
    // before the first comparison. They differ on reversed parts: account 1 skips the one of 20/02
    // and answers 12/01, while its contract, 11, counts it and answers 20/02. The arguments (30,
    // 1) are type, then property, the reverse of fgPegaValorUltimaContaImovel.
    const struct
    {
        const char *what;
        QDateTime resultado;
        QDateTime esperado;
    } cases[] = {
        {"conta: a parte estornada nao conta", fgPegaUltimoPagamentoConta(1), dia(2024, 1, 12)},
        {"conta so com parte estornada", fgPegaUltimoPagamentoConta(3), zeroDateTime()},
        {"conta paga em 31/12/1899", fgPegaUltimoPagamentoConta(11), zeroDateTime()},
        {"conta sem pagamento", fgPegaUltimoPagamentoConta(7), zeroDateTime()},
        {"imovel e tipo", fgPegaUltimoPagamentoImovelTipo(30, 1), dia(2024, 1, 12)},
        {"imovel e tipo, so estornada", fgPegaUltimoPagamentoImovelTipo(2, 1), zeroDateTime()},
        {"contrato: estornadas contam", fgPegaUltimoPagamentoContrato(10), dia(2024, 3, 5)},
        {"contrato com duas contas", fgPegaUltimoPagamentoContrato(11), dia(2024, 2, 20)},
        {"contrato sem contas", fgPegaUltimoPagamentoContrato(99), zeroDateTime()},
        {"imovel e pessoa", fgPegaDataUltimoPagamento(1, 8), dia(2024, 3, 5)},
        {"imovel e outra pessoa", fgPegaDataUltimoPagamento(1, 9), zeroDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.resultado, c.esperado) << c.what;
}

TEST_F(AccountLookupsDbTest, OwnersAndRentCommission)
{
    EXPECT_EQ(fgPegaProprietarioPrincipalConta(1), 5); // equal shares: the first row
    // The larger share wins over the earlier row: person 7 has 30 and person 8 has 70.
    EXPECT_EQ(fgPegaProprietarioPrincipalConta(2), 8);
    EXPECT_EQ(fgPegaProprietarioPrincipalConta(99), 0);
    // The stored 8.5 is 850 cents. Contract 2 was seeded without a commission and contract 99 has
    // no row; both give zero.
    EXPECT_EQ(fgPegaComissaoAluguelConta(1), Currency::fromCents(850));
    EXPECT_EQ(fgPegaComissaoAluguelConta(2), Currency());
    EXPECT_EQ(fgPegaComissaoAluguelConta(99), Currency());
}

TEST_F(AccountLookupsDbTest, RentCommissionLogsItsErrorAndAnswersZero)
{
    closeDatabase();
    // This lookup handles the error itself, so a zero from it can mean no commission or a failed
    // read, and the log tells which. The two lookups at the end of the test throw instead.
    EXPECT_EQ(fgPegaComissaoAluguelConta(1), Currency());
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" ")));
    EXPECT_TRUE(recorder->empty());
    EXPECT_THROW(fgPegaProprietarioPrincipalConta(1), DbError);
    EXPECT_THROW(fgPegaUltimoPagamentoConta(1), DbError);
}

TEST_F(AccountLookupsDbTest, BanksIndicesParametersAndCauses)
{
    EXPECT_EQ(fgPegaNomeBanco(1), QStringLiteral("BANCO ITAU"));
    EXPECT_EQ(fgPegaNomeBanco(9), QString());
    // The flag picks what is returned for the agency's bank: true gives its number, 341, and false
    // its key, 1. Agency 2 points to bank 5, which has no row, so there is no number to give and
    // the answer is 0.
    EXPECT_EQ(fgPegaBancoAgencia(1, true), 341);
    EXPECT_EQ(fgPegaBancoAgencia(1, false), 1);
    EXPECT_EQ(fgPegaBancoAgencia(2, true), 0);
    EXPECT_EQ(fgPegaBancoAgencia(9, false), 0);

    // Raw units are ten-thousandths, so 1.2345 is 12345. The date decides: the undated quote has
    // both the highest key and the highest value, 9, and is passed over.
    EXPECT_EQ(fgPegaUltimoValorIndice(1), Currency::fromRaw(12345)); // 01/03 is the latest
    EXPECT_EQ(fgPegaUltimoValorIndice(2), Currency());

    // Has to stay above the insert, since it covers the answer given while no parameters are
    // stored.
    EXPECT_EQ(fgPegaDiretorioSaida(), QString());
    exec(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN, PRM_DES_DIR_OUT, PRM_DES_DIR_REM, PRM_DES_DIR_IMG) VALUES "
                        "(1, 'S:\\SAIDA\\', 'S:\\REMESSA\\', 'S:\\IMAGENS\\')"));
    // The doubled backslashes are C++ escapes; the column holds single ones, and the trailing one
    // must survive the read.
    EXPECT_EQ(fgPegaDiretorioSaida(), QStringLiteral("S:\\SAIDA\\"));
    EXPECT_EQ(fgPegaDiretorioRemessa(), QStringLiteral("S:\\REMESSA\\"));
    EXPECT_EQ(fgPegaDiretorioImagens(), QStringLiteral("S:\\IMAGENS\\"));

    // Amounts use dots for thousands, a comma for decimals and two places: 1234567.891 becomes
    // 1.234.567,89. Cause 2 has no LPC_ISN, so its last label is followed by nothing.
    EXPECT_EQ(fgPegaDescricaoCausa(1), QStringLiteral("Causa Nº 0012345-67.2024 / Valor: 12.345,60 / Local: 2ª VARA CÍVEL"));
    EXPECT_EQ(fgPegaDescricaoCausa(2), QStringLiteral("Causa Nº 77 / Valor: 1.234.567,89 / Local: "));
    EXPECT_EQ(fgPegaDescricaoCausa(99), QString());
}

TEST_F(AccountLookupsDbTest, CollectionNumberIsZeroPaddedToItsWidth)
{
    const struct
    {
        int digitos;
        // 64 bits wide, since a ten-digit number such as 9999999999 does not fit in 32.
        qint64 numero;
        const char *esperado;
    } cases[] = {
        {10, 123, "0000000123"},
        {6, 999999, "999999"},                       // the last number of a six-digit range
        {10, 9999999999LL, "9999999999"},            // and of a ten-digit one
        {6, 1000000, "1000000"},                     // past the range: every digit kept
        {10, 0, "0000000000"},
        {19, 9223372036854775807LL, "9223372036854775807"}, // the widest number, exactly
    };
    for (const auto &c : cases) {
        // The width is a minimum: 123 at width 10 gains seven zeros, while 1000000 at width 6
        // stays whole. Each pass overwrites the same bank's number.
        fgAtualizaNossoNumeroBanco(c.digitos, c.numero, 1);
        EXPECT_EQ(nossoNumero(1), QString::fromLatin1(c.esperado)) << c.numero;
    }
    EXPECT_EQ(nossoNumero(2), QStringLiteral("000001")); // only the bank named
    // Called with no transaction open, the update must leave none open behind it.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(AccountLookupsDbTest, CollectionNumberRunsInTheCallersTransaction)
{
    db().startTransaction();
    fgAtualizaNossoNumeroBanco(10, 42, 1);
    EXPECT_TRUE(db().inTransaction()); // not committed by the update
    EXPECT_EQ(nossoNumero(1), QStringLiteral("0000000042"));
    // Getting the seeded text back after this shows that the write belonged to the caller's
    // transaction.
    db().rollback();
    EXPECT_EQ(nossoNumero(1), QStringLiteral("0000000001"));
}

TEST_F(AccountLookupsDbTest, CollectionNumberLogsItsErrorAndShowsNothing)
{
    // Closed, and with nowhere to reopen it: starting the transaction fails too.
    closeDatabase();
    ConnectionParams semBanco;
    semBanco.backend = Backend::Sqlite;
    semBanco.database = tempPath(QStringLiteral("inexistente.db"));
    db().setParams(semBanco);
    // The error must not escape: an exception here would fail the test before the log is read.
    fgAtualizaNossoNumeroBanco(10, 42, 1);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro atualizando sequencial de nosso número do banco .. ")));
    EXPECT_TRUE(recorder->empty());
    // The failed attempt must not leave a query counted as in use.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

} // namespace
