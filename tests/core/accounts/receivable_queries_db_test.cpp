// Questions about accounts, payments, receipts and banks: entry-type facts, discounts of
// contracts and of punctuality, an owner's share of a unit, the amount of one payment,
// whether an account may change, the last rent and bank numbering.

#include "support/account_fixture.h"

#include "core/accounts/receivable_queries.h"
#include "core/contracts/contract_dates.h"

// The class adds nothing to AccountEngineDbTest and only gives these tests a suite name of their
// own. Rows that a test reads without inserting them, such as the units of contract 20 on property
// 100, come from the base fixture.
class ReceivableQueriesDbTest : public AccountEngineDbTest
{
};

TEST_F(ReceivableQueriesDbTest, EntryTypeFacts)
{
    // Entry type 2 is put in two groups that differ in GRC_TIP_NAT, so the second argument of
    // fgPegaGrupoTipoLancamento decides the answer: 2 gives group 1 and 1 gives group 2. Type 32
    // gets no TAB_TGR row here and yields an empty string.
    exec(QStringLiteral("INSERT INTO TAB_GRC (GRC_ISN, GRC_DES, GRC_TIP_NAT) VALUES "
                        "(1, 'RECEITAS DE ALUGUEL', 2), (2, 'REPASSES', 1)"));
    exec(QStringLiteral("INSERT INTO TAB_TGR (TGR_ISN, TPL_ISN, GRC_ISN) VALUES (1, 2, 1), (2, 2, 2)"));
    // RPE_TIP_ANT decides fgVerificaReferenciaAntecipada: contract 20 has 1 for type 2 and 0 for
    // type 30. A pair without a row, as for contract 21, answers false just like a stored 0.
    exec(QStringLiteral("INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_ANT) VALUES (1, 20, 2, 1), (2, 20, 30, 0)"));
    // CTA_ISN_NEG makes 11 the successor of contract 9. Asking for 9 finds its own exemption for
    // type 4 and the one for type 5 held by 11, while asking for 11 does not reach back to the
    // type 4 of contract 9.
    rows().adminContract(11).set(QStringLiteral("CTA_ISN_NEG"), 9);
    exec(QStringLiteral("INSERT INTO TAB_LIT (LIT_ISN, CTA_ISN, TPL_ISN) VALUES (1, 9, 4), (2, 11, 5)"));
    rows().account(200).entryType(30);

    EXPECT_EQ(fgPegaTipoLancamentoConta(200), 30);
    EXPECT_EQ(fgPegaTipoLancamentoConta(999), 0);
    EXPECT_TRUE(fgVerificaTipoLancamentoEncargo(30));
    EXPECT_FALSE(fgVerificaTipoLancamentoEncargo(2));
    EXPECT_FALSE(fgVerificaTipoLancamentoEncargo(999));
    EXPECT_EQ(fgPegaGrupoTipoLancamento(2, 2), QStringLiteral("RECEITAS DE ALUGUEL"));
    EXPECT_EQ(fgPegaGrupoTipoLancamento(2, 1), QStringLiteral("REPASSES"));
    EXPECT_EQ(fgPegaGrupoTipoLancamento(32, 2), QString());
    EXPECT_TRUE(fgVerificaReferenciaAntecipada(20, 2));
    EXPECT_FALSE(fgVerificaReferenciaAntecipada(20, 30));
    EXPECT_FALSE(fgVerificaReferenciaAntecipada(21, 2));
    // exemptions of the contract itself and of the contract renegotiated from it
    EXPECT_TRUE(fgVerificaIsencaoTipoLancamento(9, 4));
    EXPECT_TRUE(fgVerificaIsencaoTipoLancamento(9, 5));
    EXPECT_FALSE(fgVerificaIsencaoTipoLancamento(11, 4));
    EXPECT_FALSE(fgVerificaIsencaoTipoLancamento(9, 2));

    // Renaming the table makes the query fail, and the name is put back before the result is
    // checked. The answer on an error is false, the same as "not exempt", so only the log tells
    // the two apart.
    exec(QStringLiteral("ALTER TABLE TAB_LIT RENAME TO TAB_LIT_FORA"));
    const bool isento = fgVerificaIsencaoTipoLancamento(9, 4);
    exec(QStringLiteral("ALTER TABLE TAB_LIT_FORA RENAME TO TAB_LIT"));
    EXPECT_FALSE(isento);
    EXPECT_TRUE(log().contains(fgCarimbo()
                               + QStringLiteral(" Erro verificando isencao para tipo de lancamento do ctr. de administracao")));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(ReceivableQueriesDbTest, PaymentAndPunctualityDiscounts)
{
    rows().account(210).value(reais("100"));
    // Payments 1 and 2 have PPG_TIP_EST 0 and add up to 5 + 7 = 12. Payment 3 has 1 there, so its
    // 3 is left out.
    exec(QStringLiteral("INSERT INTO TAB_PPG (PPG_ISN, CCO_ISN, PPG_TIP_EST, PPG_VAL_DES) VALUES "
                        "(1, 210, 0, 5), (2, 210, 0, 7), (3, 210, 1, 3)"));
    EXPECT_EQ(fgSomaDescontoPagamentos(210), reais("12"));
    EXPECT_EQ(fgSomaDescontoPagamentos(211), Currency());
    EXPECT_EQ(fgPegaDescontoPontualidade(100, 20), reais("50"));   // the latest unit
    EXPECT_EQ(fgPegaDescontoPontualidade(100, 99), Currency());
    EXPECT_EQ(fgPegaCondominioImovel(100), 4);
    EXPECT_EQ(fgPegaDescontoPontualidadeCondominio(4), reais("30"));
    EXPECT_EQ(fgPegaDescontoPontualidadeCondominio(5), Currency());
}

TEST_F(ReceivableQueriesDbTest, AmountOfOnePayment)
{
    // Account 220 leads through contract 26 and property 101 to a unit with no punctuality
    // discount, account 221 through contract 27 to a unit with a discount of 3.
    exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL_DES_PON) VALUES "
                        "(10, 26, 101, 0), (11, 27, 101, 3)"));
    rows().account(220).contract(26).property(101);
    rows().account(221).contract(27).property(101);
    // The lambda fixes the amounts around the discount: 100, plus 10, and a last argument of 5
    // that is a deduction. Without a discount the result is 100 + 10 - 5 = 105, with one it is 100
    // + 10 = 110.
    const auto valor = [](int conta, const char *desconto) {
        return fgCalculaValorPagamentoConta(conta, reais("100"), reais("10"), Currency(), Currency(), reais(desconto),
                                            reais("5"));
    };
    EXPECT_EQ(valor(220, "0"), reais("105"));   // no discount anywhere: the deduction applies
    EXPECT_EQ(valor(221, "0"), reais("110"));   // the unit's discount replaces the deduction
    // A discount passed by the caller switches the deduction off just as the unit's own does. The
    // 2 itself is not subtracted, so the result is 110 and not 108.
    EXPECT_EQ(valor(220, "2"), reais("110"));
    // Account 0 leads to no unit, and the amount is still worked out from the arguments.
    EXPECT_EQ(valor(0, "0"), reais("105"));
}

TEST_F(ReceivableQueriesDbTest, OwnersPartOfAUnit)
{
    rows().property(101).adminContract(12);
    rows().adminContract(12).owner(7, 50).owner(8, 50).property(101);
    // Contract 28 has two units for property 101, and the expected 500.50 is half of the 1001 in
    // unit 21, not of the 900 in unit 20. For contract 29 the discount comes off before the share
    // is taken: (1000 - 100) * 50% = 450.
    exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES) VALUES "
                        "(20, 28, 101, 900, 0), (21, 28, 101, 1001, 0), (22, 29, 101, 1000, 100)"));
    EXPECT_EQ(fgCalculaParteProprietarioUnidade(28, 101, 7), reais("500.50"));
    EXPECT_EQ(fgCalculaParteProprietarioUnidade(29, 101, 8), reais("450"));
    EXPECT_EQ(fgCalculaParteProprietarioUnidade(28, 101, 9), Currency());    // not an owner
    EXPECT_EQ(fgCalculaParteProprietarioUnidade(30, 101, 7), Currency());    // no unit
}

TEST_F(ReceivableQueriesDbTest, ContractDiscounts)
{
    // Contract 31 and its renewal 32; their payable instalments in March and April 2025.
    rows().contract(31);
    // CON_ISN_PAI ties the renewal to contract 31. The sums below follow the link both ways:
    // asking for 31 takes in account 301 of contract 32, and asking for 32 takes in the accounts
    // of 31.
    rows().contract(32).set(QStringLiteral("CON_ISN_PAI"), 31);
    // The discount of 10 stands in a unit of each contract. A plain sum would give 35 where the
    // test expects 25.
    exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL_DES) VALUES "
                        "(30, 31, 100, 15), (31, 31, 101, 10), (32, 31, 102, 10)"));
    // Accounts 300 and 301 are the April instalments that count. The others each break one
    // condition of the April sum: 302 falls in March, 303 is receivable, 304 is cancelled and 305
    // has another entry type.
    rows().account(300).payable().entryType(1).contract(31).value(reais("100")).due(dia(5, 4, 2025))
        .payment(dia(5, 4, 2025), reais("100"));
    // These two amounts are what the third argument of fgCalculaDescontoContrato adds: 300 + 2 + 1
    // = 303.
    exec(QStringLiteral("UPDATE TAB_PPG SET PPG_VAL_JUR = 2, PPG_VAL_MUL = 1 WHERE CCO_ISN = 300"));
    rows().account(301).payable().entryType(1).contract(32).value(reais("200")).due(dia(20, 4, 2025));
    rows().account(302).payable().entryType(1).contract(31).value(reais("50")).due(dia(10, 3, 2025));
    rows().account(303).receivable().entryType(1).contract(31).value(reais("1000")).due(dia(15, 4, 2025));
    rows().account(304).payable().entryType(1).contract(31).value(reais("77")).due(dia(16, 4, 2025))
        .cancelled(dia(1, 4, 2025));
    rows().account(305).payable().entryType(32).contract(31).value(reais("500")).due(dia(17, 4, 2025));

    const QDate abril = dia(12, 4, 2025);
    // gPrmTipDescCtr chooses the source of the discount: 0 takes the unit rows, 1 the payable
    // accounts. It is a global that takes effect on the next call, so the same rows give other
    // answers once it changes.
    gPrmTipDescCtr = 0;
    EXPECT_EQ(fgCalculaDescontoContrato(31, true, false, abril), reais("25"));   // 15 + 10, each value once
    EXPECT_EQ(fgPegaDescontoContrato(31, true, dia(1, 4, 2025), dia(30, 4, 2025)), reais("10"));

    gPrmTipDescCtr = 1;
    // The sum is 100 + 200. The month of the date counts as a whole, since account 301 falls due
    // on 20 April, after the 12 April passed in.
    EXPECT_EQ(fgCalculaDescontoContrato(31, true, false, abril), reais("300"));
    EXPECT_EQ(fgCalculaDescontoContrato(31, true, true, abril), reais("303"));
    // False as the second argument drops the limit to one month, so the 50 of March joins in: 100
    // + 200 + 50 = 350.
    EXPECT_EQ(fgCalculaDescontoContrato(32, false, false, abril), reais("350"));
    // The 77 is account 304 alone, the latest due date among the payable type 1 accounts of
    // contract 31 in April. Its cancellation keeps it out of the sums above but not out of this
    // lookup.
    EXPECT_EQ(fgPegaDescontoContrato(31, true, dia(1, 4, 2025), dia(30, 4, 2025)), reais("77"));
    // The start date is null and only 31 March bounds the search, which leaves account 302 of 10
    // March.
    EXPECT_EQ(fgPegaDescontoContrato(31, false, QDate(), dia(31, 3, 2025)), reais("50"));
    EXPECT_EQ(fgPegaDescontoContrato(31, true, dia(1, 5, 2025), dia(31, 5, 2025)), Currency());
}

TEST_F(ReceivableQueriesDbTest, WhetherAnAccountMayChange)
{
    rows().receipt(50).set(QStringLiteral("REP_STA"), 3);
    rows().account(400).entryType(3).due(dia(10, 6, 2025)).set(QStringLiteral("CCO_TIP_LAN"), 3)
        .set(QStringLiteral("REP_ISN"), 50);
    rows().account(401).entryType(3).due(dia(10, 6, 2025)).set(QStringLiteral("CCO_TIP_LAN"), 3);
    rows().account(310).entryType(2).contract(20).due(dia(10, 5, 2025));
    rows().account(311).entryType(2).contract(20).due(dia(10, 5, 2025));
    rows().account(312).entryType(2).contract(20).due(dia(10, 5, 2025));
    // CCO_ISN_ORI leads from an account to its owner entry, and CCO_ISN_DES from there to the
    // statement. Account 310 may change, because its entry is open and statement 401 has no
    // document. Account 311 is refused for its PTC_TIP_QTD of 1, account 312 because statement 400
    // is on receipt 50.
    exec(QStringLiteral("INSERT INTO TAB_PTC (PTC_ISN, IMO_ISN, TPL_ISN, PTC_TIP_QTD, PTC_TIP_EFE, CCO_ISN_ORI, "
                        "CCO_ISN_DES) VALUES (1, 100, 2, 0, 1, 310, 401), (2, 100, 2, 1, 1, 311, 401), "
                        "(3, 100, 2, 0, 1, 312, 400)"));

    EXPECT_TRUE(fgPodeAlterarConta(310));
    EXPECT_FALSE(fgPodeAlterarConta(311));
    EXPECT_FALSE(fgPodeAlterarConta(312));
    // An account that does not exist is refused too.
    EXPECT_FALSE(fgPodeAlterarConta(999));
    const QString linhas = log();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Operacao nao sera possivel devido ao Repasse ao Proprietario, "
                                               "correspondente a essa conta, ja estar quitado ou parcialmente "
                                               "quitadoOperacao abortada")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Operacao nao sera possivel devido haver PC enviada que sera afetada "
                                               "por esse procedimento !! Operacao abortada")));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(ReceivableQueriesDbTest, LatestRentDueDate)
{
    // Two accounts of March must be passed over: 322 is cancelled and 324 has another entry type.
    // For 15 March the answer is therefore 10 March, not 14 or 12 March, and the rent of April
    // lies beyond the limit.
    rows().account(320).entryType(2).contract(20).due(dia(10, 2, 2025));
    rows().account(321).entryType(2).contract(20).due(dia(10, 3, 2025));
    rows().account(322).entryType(2).contract(20).due(dia(14, 3, 2025)).cancelled(dia(1, 3, 2025));
    rows().account(323).entryType(2).contract(20).due(dia(10, 4, 2025));
    rows().account(324).entryType(30).contract(20).due(dia(12, 3, 2025));
    EXPECT_EQ(fgPegaUltimaParcelaAluguelContrato(20, dia(15, 3, 2025)), dia(10, 3, 2025));
    // The limit is inclusive: a rent due on the very day asked for is found.
    EXPECT_EQ(fgPegaUltimaParcelaAluguelContrato(20, dia(10, 3, 2025)), dia(10, 3, 2025));
    // 30/12/1899, day zero of OLE Automation dates, stands for "no rent found". It is a valid
    // QDate, so a caller has to compare with it, as isValid() would not notice.
    EXPECT_EQ(fgPegaUltimaParcelaAluguelContrato(20, dia(1, 1, 2025)), QDate(1899, 12, 30));
    EXPECT_EQ(fgPegaUltimaParcelaAluguelContrato(21, dia(15, 3, 2025)), QDate(1899, 12, 30));
    EXPECT_TRUE(recorder->empty());

    // A database error returns the same date as "no rent found", but it is also shown in a
    // dialogue, whereas the failing queries of the other tests here only write to the log.
    exec(QStringLiteral("ALTER TABLE TAB_CCO RENAME TO TAB_CCO_FORA"));
    const QDate erro = fgPegaUltimaParcelaAluguelContrato(20, dia(15, 3, 2025));
    exec(QStringLiteral("ALTER TABLE TAB_CCO_FORA RENAME TO TAB_CCO"));
    EXPECT_EQ(erro, QDate(1899, 12, 30));
    // ASSERT ends the test here, so last() is not read from an empty list.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro..")));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}

TEST_F(ReceivableQueriesDbTest, BankNumberingAndReceipts)
{
    // The restart depends on BCO_NUM_ATU having reached BCO_NUM_FIM. Bank 1 stands at 000123 of
    // 000999 and keeps its number; bank 2 stands at its end and goes back to its BCO_NUM_INI,
    // 000100. Both calls return true, so the result does not tell whether a restart took place.
    exec(QStringLiteral("INSERT INTO TAB_BCO (BCO_ISN, BCO_NUM, BCO_TIP_NUM, BCO_NUM_ATU, BCO_NUM_FIM, BCO_NUM_INI) "
                        "VALUES (1, 341, 2, '000123', '000999', '000001'), (2, 1, 0, '000999', '000999', '000100')"));
    rows().receipt(5).number(4321).set(QStringLiteral("BCO_ISN"), 1).set(QStringLiteral("REP_NUM_DOC_BCO"),
                                                                         QStringLiteral("123-4"));
    EXPECT_EQ(fgPegaTipoNumeracaoBanco(1), 2);
    EXPECT_EQ(fgPegaTipoNumeracaoBanco(9), 0);
    EXPECT_TRUE(fgReiniciaNumeracaoBanco(1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BCO_NUM_ATU FROM TAB_BCO WHERE BCO_ISN = 1")), QStringLiteral("000123"));
    EXPECT_TRUE(fgReiniciaNumeracaoBanco(2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BCO_NUM_ATU FROM TAB_BCO WHERE BCO_ISN = 2")), QStringLiteral("000100"));

    // The lookup goes from the receipt through its BCO_ISN, 1, to the BCO_NUM of that bank, 341.
    EXPECT_EQ(fgPegaNumeroBancoRecibo(5), 341);
    EXPECT_EQ(fgPegaNumeroBancoRecibo(6), 0);
    EXPECT_EQ(fgPegaNossoNumeroRecibo(5), QStringLiteral("123-4"));
    EXPECT_EQ(fgPegaNumeroRecibo(5), 4321);
    EXPECT_EQ(fgPegaNumeroRecibo(6), 0);
    EXPECT_TRUE(fgGravaNossoNumeroRecibo(5, QStringLiteral("00099")));
    EXPECT_EQ(fgPegaNossoNumeroRecibo(5), QStringLiteral("00099"));

    // One write and one read run while the table is away. The read gives 0, as it does for the
    // missing receipt 6, so only the log shows that it failed.
    exec(QStringLiteral("ALTER TABLE TAB_REP RENAME TO TAB_REP_FORA"));
    const bool gravou = fgGravaNossoNumeroRecibo(5, QStringLiteral("1"));
    const int numero = fgPegaNumeroRecibo(5);
    exec(QStringLiteral("ALTER TABLE TAB_REP_FORA RENAME TO TAB_REP"));
    EXPECT_FALSE(gravou);
    EXPECT_EQ(numero, 0);
    const QString linhas = log();
    EXPECT_TRUE(linhas.contains(fgCarimbo() + QStringLiteral("Erro gravando nosso numero do banco no recibo (5) .. ")));
    EXPECT_TRUE(linhas.contains(fgCarimbo() + QStringLiteral(" Erro carregando o numero de Recibo/PC .. ")));
    EXPECT_TRUE(recorder->empty());
}
