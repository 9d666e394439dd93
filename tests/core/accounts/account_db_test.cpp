// Loading accounts: the values every module reads, at dates before, on and after the due
// date; the switches of the parameters; index correction; the error convention; and the
// batched load giving the same values as the account-by-account one.

#include "support/account_fixture.h"

#include "core/accounts/account_batch.h"
#include "core/accounts/account_row.h"
#include "core/accounts/account_values.h"
#include "platform/db/db_error.h"

namespace {

// The amounts one load is expected to give, written as decimal text that reais turns into exact
// currency values, so no floating-point constant enters the comparison.
struct Esperado
{
    const char *valorAtual;
    const char *jurosDia;
    const char *juros;
    const char *multa;
    const char *devido;
    const char *descontoPontualidade;
};

// Compares the table's amounts and also two relations that hold in each case: the charges are
// interest plus fine, and the total to pay is the amount owed. Those two need no columns of their
// own.
void confere(const clRegConta &c, const Esperado &e)
{
    EXPECT_EQ(c.ValorAtual, reais(e.valorAtual));
    EXPECT_EQ(c.JurosDia, reais(e.jurosDia));
    EXPECT_EQ(c.Juros, reais(e.juros));
    EXPECT_EQ(c.Multa, reais(e.multa));
    EXPECT_EQ(c.Encargos, c.Juros + c.Multa);
    EXPECT_EQ(c.ValorDevido, reais(e.devido));
    EXPECT_EQ(c.TotalAPagar, c.ValorDevido);
    EXPECT_EQ(c.DescontoPontualidade, reais(e.descontoPontualidade));
}

// What other modules read of a loaded account, as one text, to compare two loads.
QString resumo(const clRegConta &c)
{
    // The correction factor is written with 17 significant digits, enough to tell any two
    // different doubles apart, and the rates and amounts with four decimals, so two loads that
    // differ slightly do not give the same text.
    QStringList v{QString::number(c.Isn), c.NomePessoa, c.Descricao, c.DescricaoCentroResultado, c.NomeContrato,
                  c.DescricaoContratoAdm, QString::number(c.TipoParcela), QString::number(c.IsnTipoContrato),
                  c.TaxaJuros.toPlain(4), c.TaxaMulta.toPlain(4), QString::number(c.FatorCorrecao, 'g', 17)};
    for (const Currency &x : {c.PagoOriginal, c.SaldoOriginal, c.ValorCorrigido, c.DescontoAtual, c.ValorAtual,
                              c.Correcao, c.JurosDia, c.Juros, c.Multa, c.Encargos, c.ValorDevido, c.TotalAPagar,
                              c.DescontoPontualidade})
        v << x.toPlain(4);
    // Each payment adds its key and amount, so a missing, extra or reordered payment changes the
    // text as well.
    for (const clRegParcelaPagamento &p : c.Pagamentos)
        v << QString::number(p.IsnParcelaPagamento) << p.ValorOriginal.toPlain(4);
    v << QString::number(c.DiasTolerancia) << QString::number(c.DiaCobrancaContratoAdm);
    return v.join(u'|');
}

// Every member of a row record, as one text.
QString registroComoTexto(const RegistroConta &r)
{
    // Members are grouped by type, numbers, dates, amounts and texts, and not in column order. An
    // invalid date is written as an empty text, so a null date also takes part in the comparison.
    QStringList v;
    for (const int x : {r.CCO_ISN, r.CCO_TIP_LAN, r.CCO_TIP_QTD, r.TPL_ISN, r.CON_ISN, r.CTA_ISN, r.IMO_ISN, r.PES_ISN,
                        r.REP_ISN, r.PAJ_ISN, r.CRS_ISN, r.FIL_ISN, r.IND_ISN, r.CCO_NUM, r.CCO_QTD_PARC, r.CCO_TIP_FIX,
                        r.CCO_NUM_PER, r.CCO_TIP_GAR, r.CCO_ISN_ORI, r.CCO_ISN_DES, r.CCO_ISN_IRRF, r.CCO_ISN_SIS,
                        r.CCO_TIP_APR, r.CCO_TIP_PRE_CON, r.CCO_TIP_REPAR, r.CCO_TIP_VIS, r.CCO_NUM_NF})
        v << QString::number(x);
    for (const QDate &d : {r.CCO_DAT_REN, r.CCO_DAT_LAN, r.CCO_DAT_VEN, r.CCO_DAT_INI_COR, r.CCO_DAT_APR,
                           r.CCO_DAT_INI_MES, r.CCO_DAT_AVS1, r.CCO_DAT_AVS2, r.CCO_DAT_AVS3, r.CCO_DAT_COB})
        v << d.toString(Qt::ISODate);
    for (const Currency &c : {r.CCO_VAL_ORI, r.CCO_VAL_DES, r.CCO_VAL_TAX_JUR, r.CCO_VAL_TAX_MUL, r.CCO_PCT_COM})
        v << c.toPlain(4);
    v << r.CCO_SIG << r.CCO_DES_HIS << r.CCO_DES_REF_NF;
    return v.join(u'|');
}

} // namespace

// Each test writes its accounts with the row builders, loads them through clRegConta at a chosen
// reference date and compares the values. Contract 20, property 100, person 7 and their names and
// rates are used without being created here; they come from the base fixture. Several switches are
// global variables, set just before the loads that depend on them. Events, log lines and recorded
// messages are checked apart, because a failing load may write to one and not to another.
class AccountDbTest : public AccountEngineDbTest
{
};

TEST_F(AccountDbTest, RentWithTwoPaymentsBeforeOnAndAfterItsDueDate)
{
    // 1000.00 due on Wednesday 12/03/2025; 300.00 and 200.00 paid, 100.00 paid and reversed.
    rows().account(40).receivable().entryType(2).contract(20).property(100).person(7).centre(3).adminContract(9)
        .value(reais("1000")).due(dia(12, 3, 2025)).history(QStringLiteral("ALUGUEL MARÇO"))
        .payment(dia(1, 3, 2025), reais("300")).payment(dia(5, 3, 2025), reais("200"))
        .payment(dia(6, 3, 2025), reais("100"), true);

    // For the last case, 1 % of the open 500.00 is 5.00 a month, or 0.1666 a day. Seven days give
    // 1.1666, cut to 1.16; seven times the displayed 0.16 would be only 1.12, so interest is
    // worked out from the uncut value. With the fine of 10.00 the account owes 511.16.
    const struct
    {
        const char *nome;
        QDate referencia;
        Esperado esperado;
    } casos[] = {
        // half is open: 500.00; a month's interest on it 5.00, a day 0.1666; the fine 10.00
        {"before the due date", dia(5, 3, 2025), {"500", "0.16", "0", "0", "500", "50"}},
        {"on the due date", dia(12, 3, 2025), {"500", "0.16", "0", "0", "500", "50"}},
        {"a week after", dia(19, 3, 2025), {"500", "0.16", "1.16", "10", "511.16", "50"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        clRegConta c;
        ASSERT_TRUE(c.CarregaConta(40, false, caso.referencia));
        EXPECT_EQ(c.Isn, 40);
        // Partly paid is 1; the fully paid account of a later test gives 2.
        EXPECT_EQ(c.Quitacao, 1);
        // The reversed payment of 100.00 counts neither here nor in the paid total, nor does it
        // appear among the payments.
        EXPECT_EQ(c.QtdPagamentos, 2);
        EXPECT_DOUBLE_EQ(c.PercentualPago, 50.0);
        EXPECT_EQ(c.PagoOriginal, reais("500"));
        EXPECT_EQ(c.ValorCorrigido, reais("500"));
        EXPECT_EQ(c.SaldoOriginal, reais("500"));
        EXPECT_EQ(c.Correcao, Currency());
        // a partly paid account keeps its punctuality discount without applying it
        confere(c, caso.esperado);
        // Loading an account also sets the global reference date, so each load replaces the one
        // left by the load before it.
        EXPECT_EQ(gDataReferenciaConta, caso.referencia);
        ASSERT_EQ(c.Pagamentos.size(), 2u);
        EXPECT_EQ(c.Pagamentos[0].ValorOriginal, reais("300"));
        EXPECT_EQ(c.Pagamentos[1].ValorOriginal, reais("200"));
        EXPECT_EQ(c.Pagamentos[1].DataPagamento, dia(5, 3, 2025));
        EXPECT_EQ(c.Pagamentos[1].IsnImovel, 100);
        EXPECT_EQ(c.NomePessoa, QStringLiteral("ANA LOCATÁRIA"));
        EXPECT_EQ(c.Descricao, QStringLiteral("ALUGUEL"));
        EXPECT_EQ(c.Historico, QStringLiteral("ALUGUEL MARÇO"));
        EXPECT_EQ(c.DescricaoCentroResultado, QStringLiteral("ALUGUÉIS"));
        EXPECT_EQ(c.NomeContrato, QStringLiteral("L-0020"));
        EXPECT_EQ(c.IsnTipoContrato, 3);
        EXPECT_EQ(c.DescricaoContratoAdm, QStringLiteral("ADM-9"));
        EXPECT_EQ(c.DiaCobrancaContratoAdm, 10);
        EXPECT_EQ(c.TaxaJuros, reais("1"));
        EXPECT_EQ(c.TaxaMulta, reais("2"));
        EXPECT_EQ(c.TipoParcela, 2);
        // No approval type was set on this row, and that reads as -1 rather than 0.
        EXPECT_EQ(c.TipoAprovacao, -1);
        // The second argument of the load was false, so the entries were not looked for. That is
        // an absent value and not an empty list.
        EXPECT_FALSE(c.LancamentosPC.has_value());
    }
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(AccountDbTest, PunctualityDiscountOfAnOpenRentUpToTheBusinessDayDeadline)
{
    // Due on Saturday 15/03/2025: paid on Monday 17/03 it is still in time.
    rows().account(41).entryType(2).contract(20).property(100).value(reais("1000")).due(dia(15, 3, 2025));
    // The same rent under contract 21, whose unit has a discount larger than the rent. It is then
    // dropped altogether, not limited to the 1000.00.
    rows().account(42).entryType(2).contract(21).property(100).value(reais("1000")).due(dia(15, 3, 2025));
    rows().account(43).entryType(30).contract(20).property(100).value(reais("400")).due(dia(15, 3, 2025));
    rows().account(44).entryType(32).contract(20).property(100).value(reais("400")).due(dia(15, 3, 2025));

    // In time, 1000 less 50 leaves 950. The business-day rule moves only the deadline, not the
    // start of the interest: on Tuesday it counts three days from Saturday, 10.00 / 30 x 3 = 1.00,
    // and with the fine of 20 and the discount lost the rent comes to 1021.00. The rent's daily
    // interest is filled in even while none is due.
    const struct
    {
        const char *nome;
        int conta;
        QDate referencia;
        Esperado esperado;
    } casos[] = {
        {"rent in time", 41, dia(17, 3, 2025), {"950", "0.33", "0", "0", "950", "50"}},
        // late: from Saturday to Tuesday, 3 days of 10.00 a month
        {"rent late", 41, dia(18, 3, 2025), {"1000", "0.33", "1.00", "20", "1021.00", "0"}},
        {"the unit's discount is above the rent", 42, dia(17, 3, 2025), {"1000", "0.33", "0", "0", "1000", "0"}},
        {"condominium fee in time", 43, dia(14, 3, 2025), {"370", "0", "0", "0", "370", "30"}},
        {"another entry type has none", 44, dia(14, 3, 2025), {"400", "0", "0", "0", "400", "0"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        clRegConta c;
        ASSERT_TRUE(c.CarregaConta(caso.conta, false, caso.referencia));
        confere(c, caso.esperado);
    }

    // A caller that does not allow the discount.
    Query linha;
    linha.sql(QStringLiteral("SELECT * FROM TAB_CCO WHERE CCO_ISN = 41"));
    linha.open();
    clRegConta c;
    // The row is read directly so that the last argument can refuse the discount. The date is that
    // of the first case, so the flag alone makes the difference between 950 and 1000.
    ASSERT_TRUE(c.CarregaRegistro(linha, false, dia(17, 3, 2025), false));
    confere(c, {"1000", "0.33", "0", "0", "1000", "0"});

    // With the grace counted for the discount: the contract's 5 days move the deadline.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_QTD_DIA_CAR = 5 WHERE CON_ISN = 20"));
    gPr4TipCarDesPon = true;
    clRegConta comCarencia;
    ASSERT_TRUE(comCarencia.CarregaConta(41, false, dia(20, 3, 2025)));
    EXPECT_EQ(comCarencia.DiasTolerancia, 5);
    confere(comCarencia, {"950", "0.33", "0", "0", "950", "50"});
}

TEST_F(AccountDbTest, InterestAndFineRatesFollowTheContractSwitches)
{
    // Due on Friday 07/03/2025, looked at on Monday: 3 days late.
    rows().account(45).entryType(2).contract(20).property(100).value(reais("1000")).due(dia(7, 3, 2025));
    // The same rent with rates of its own, 3 % interest and 5 % fine, stored on the account.
    rows().account(46).entryType(2).contract(20).property(100).value(reais("1000")).due(dia(7, 3, 2025))
        .set(QStringLiteral("CCO_VAL_TAX_JUR"), reais("3")).set(QStringLiteral("CCO_VAL_TAX_MUL"), reais("5"));
    // The account's own rates come before the contract's, but they are used only while the
    // contract switches are on; otherwise the system rates apply. With 2 % interest a day costs 20
    // / 30 = 0.666, shown as 0.66, and three days cost 2.00; the contract's fine of 10 % adds 100,
    // giving 1102.00.
    const struct
    {
        const char *nome;
        int conta;
        bool jurosContrato, multaContrato;
        const char *taxaJuros, *taxaMulta;
        Esperado esperado;
    } casos[] = {
        {"system rates", 45, false, false, "1", "2", {"1000", "0.33", "1.00", "20", "1021.00", "0"}},
        {"contract rates", 45, true, true, "2", "10", {"1000", "0.66", "2.00", "100", "1102.00", "0"}},
        {"contract interest only", 45, true, false, "2", "2", {"1000", "0.66", "2.00", "20", "1022.00", "0"}},
        {"the account's own rates", 46, true, true, "3", "5", {"1000", "1.00", "3.00", "50", "1053.00", "0"}},
        {"own rates unused when off", 46, false, false, "1", "2", {"1000", "0.33", "1.00", "20", "1021.00", "0"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both switches are global, so each case sets the two of them and does not depend on the
        // case before it.
        gJurosContrato = caso.jurosContrato;
        gMultaContrato = caso.multaContrato;
        clRegConta c;
        ASSERT_TRUE(c.CarregaConta(caso.conta, false, dia(10, 3, 2025)));
        EXPECT_EQ(c.TaxaJuros, reais(caso.taxaJuros));
        EXPECT_EQ(c.TaxaMulta, reais(caso.taxaMulta));
        confere(c, caso.esperado);
    }
}

TEST_F(AccountDbTest, WhoBearsCharges)
{
    const QDate venc = dia(7, 3, 2025), ref = dia(10, 3, 2025);
    rows().account(50).entryType(2).value(reais("1000")).due(venc);                          // no contract
    rows().account(51).entryType(15).contract(20).value(reais("1000")).due(venc);            // IRRF
    rows().account(52).entryType(32).contract(20).value(reais("1000")).due(venc);            // plain entry type
    rows().account(53).payable().entryType(32).contract(20).value(reais("1000")).due(venc);  // fixed payable
    rows().account(54).entryType(2).contract(20).value(reais("1000")).due(venc)
        .payment(dia(6, 3, 2025), reais("1000"));                                               // paid
    // Where charges apply, three days at 1 % a month give 1.00 and the 2 % fine 20.00, hence
    // 1021.00. The forced cases show which limits the switch overrides: it reaches a plain entry
    // type, but neither the IRRF account nor the fixed payable.
    const struct
    {
        const char *nome;
        int conta;
        bool forcaLancamentos;
        const char *juros;
        const char *devido;
    } casos[] = {
        {"without a contract", 50, false, "0", "1000"},
        {"an IRRF account never", 51, true, "0", "1000"},
        {"a plain entry type only when forced", 52, false, "0", "1000"},
        {"a plain entry type when forced", 52, true, "1.00", "1021.00"},
        {"a fixed payable of a plain type never", 53, true, "0", "1000"},
        {"a paid account owes nothing", 54, false, "0", "0"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The switch is global and keeps the value of the last case, false, for the three loads
        // after the loop.
        gPrmTipEnfLan = caso.forcaLancamentos;
        clRegConta c;
        ASSERT_TRUE(c.CarregaConta(caso.conta, false, ref));
        EXPECT_EQ(c.Juros, reais(caso.juros));
        EXPECT_EQ(c.ValorDevido, reais(caso.devido));
        EXPECT_EQ(c.TotalAPagar, c.ValorDevido);
    }
    clRegConta semContrato;
    ASSERT_TRUE(semContrato.CarregaConta(50, false, ref));
    // Without a contract both rates are zero, so the account cannot gather charges however late it
    // is.
    EXPECT_EQ(semContrato.TaxaJuros, Currency());
    EXPECT_EQ(semContrato.TaxaMulta, Currency());
    EXPECT_TRUE(semContrato.NomeContrato.isEmpty());

    clRegConta irrf;
    ASSERT_TRUE(irrf.CarregaConta(51, false, ref));
    // Nothing was paid on this account, so its balance is the whole corrected value.
    EXPECT_EQ(irrf.SaldoOriginal, irrf.ValorCorrigido);

    clRegConta paga;
    ASSERT_TRUE(paga.CarregaConta(54, false, ref));
    // One payment of the full 1000.00 settles the account, and its current value is then zero even
    // after the due date.
    EXPECT_EQ(paga.Quitacao, 2);
    EXPECT_EQ(paga.PagoOriginal, reais("1000"));
    EXPECT_EQ(paga.ValorAtual, Currency());
}

TEST_F(AccountDbTest, GraceDaysAndTheSecondNotice)
{
    // Contract 24: grace up to day 15 of the month; contract 25: 10 days of grace.
    rows().contract(24).set(QStringLiteral("CON_NUM_DIA_CAR"), 15);
    rows().contract(25).set(QStringLiteral("CON_QTD_DIA_CAR"), 10);
    rows().account(60).entryType(2).contract(24).value(reais("1000")).due(dia(3, 3, 2025));
    rows().account(61).entryType(2).contract(25).value(reais("1000")).due(dia(3, 3, 2025));
    rows().account(62).entryType(2).contract(25).value(reais("1000")).due(dia(3, 3, 2025))
        .set(QStringLiteral("CCO_DAT_AVS2"), dia(7, 3, 2025));

    // One object is loaded three times on purpose: each load has to replace everything the one
    // before it left.
    clRegConta c;
    ASSERT_TRUE(c.CarregaConta(60, false, dia(14, 3, 2025)));
    // The contract gives a day of the month, and the load turns it into a number of days from the
    // due date: 15 - 3 = 12.
    EXPECT_EQ(c.DiasTolerancia, 12);
    EXPECT_EQ(c.Juros, Currency());
    // Saturday 15/03 moves the deadline to Monday 17/03.
    ASSERT_TRUE(c.CarregaConta(60, false, dia(17, 3, 2025)));
    EXPECT_EQ(c.Juros, Currency());
    ASSERT_TRUE(c.CarregaConta(60, false, dia(18, 3, 2025)));
    // Once the grace has passed it forgives nothing. From 03/03 to 18/03 is 15 days, and 10.00 /
    // 30 x 15 = 5.00.
    EXPECT_EQ(c.Juros, reais("5.00"));   // 15 days from the due date

    clRegConta d;
    ASSERT_TRUE(d.CarregaConta(61, false, dia(10, 3, 2025)));
    // Here the contract gives the number of days itself, so the deadline is 13/03 and the account
    // is still without charges on the 10th.
    EXPECT_EQ(d.DiasTolerancia, 10);
    EXPECT_EQ(d.ValorDevido, reais("1000"));

    // The second notice: charges from it, without grace.
    clRegConta e;
    // The notice of 07/03 is three days old, which gives 1.00; counting from the due date would be
    // seven days and 2.33. The contract's ten days of grace are set aside, so the fine applies as
    // well.
    ASSERT_TRUE(e.CarregaConta(62, false, dia(10, 3, 2025)));
    EXPECT_EQ(e.DiasTolerancia, 0);
    EXPECT_EQ(e.Juros, reais("1.00"));
    EXPECT_EQ(e.Multa, reais("20"));
}

TEST_F(AccountDbTest, IndexedValuesAcrossIndexChanges)
{
    // A monthly percentage index: 1 % in January, 2 % in February, 0.5 % in March 2024.
    exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'Mensal', 1)"));
    exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES (1, 'TXM', 1, 1)"));
    // Each rate is stored on the first day of the month after the one it measures, so January's 1
    // % is dated 01/02.
    exec(QStringLiteral("INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_DAT, CIF_VAL) VALUES "
                        "(1, 1, '2024-02-01 00:00:00', 1.0), (2, 1, '2024-03-01 00:00:00', 2.0), "
                        "(3, 1, '2024-04-01 00:00:00', 0.5)"));
    rows().contract(22).sale();
    // Creates an account of 1000.00 corrected by the index from 01/01/2024. The tests differ only
    // in the due date, which decides how many monthly rates are compounded.
    const auto indexada = [](int isn, const QDate &venc) {
        rows().account(isn).entryType(1).contract(22).value(reais("1000")).due(venc)
            .set(QStringLiteral("CCO_TIP_FIX"), 0).set(QStringLiteral("IND_ISN"), 1)
            .set(QStringLiteral("CCO_NUM_PER"), 1).set(QStringLiteral("CCO_DAT_INI_COR"), dia(1, 1, 2024));
    };
    indexada(70, dia(1, 2, 2024));
    indexada(71, dia(1, 3, 2024));
    indexada(72, dia(1, 4, 2024));
    rows().account(73).entryType(1).contract(22).value(reais("1000")).due(dia(1, 3, 2024))
        .set(QStringLiteral("CCO_VAL_DES"), reais("50")).set(QStringLiteral("CCO_TIP_FIX"), 0)
        .set(QStringLiteral("IND_ISN"), 1).set(QStringLiteral("CCO_NUM_PER"), 1)
        .set(QStringLiteral("CCO_DAT_INI_COR"), dia(1, 1, 2024)).payment(dia(1, 3, 2024), reais("1000"));

    // The factors multiply: 1.01 for one month, 1.01 x 1.02 = 1.0302 for two, and 1.0302 x 1.005 =
    // 1.035351 for three. In the paid account no open part is left to correct, so the corrected
    // value is the discount of 50, and taking it off leaves 0.
    const struct
    {
        int conta;
        double fator;
        const char *corrigido;
        const char *atual;
    } casos[] = {
        {70, 1.01, "1010.00", "1010.00"},
        {71, 1.0302, "1030.20", "1030.20"},
        {72, 1.0302 * 1.005, "1035.35", "1035.35"},   // 1035.351 cut
        {73, 1.0302, "50", "0"},                      // all paid: the discount alone
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.conta);
        clRegConta c;
        // The reference date is the start of the correction, before any due date. No charges can
        // arise, and yet the factor covers the whole time up to the due date, so it does not
        // depend on the reference date.
        ASSERT_TRUE(c.CarregaConta(caso.conta, false, QDate(2024, 1, 1)));
        // The factor is a product of doubles and is compared with a tolerance, whereas the amounts
        // worked out from it must match exactly.
        EXPECT_NEAR(c.FatorCorrecao, caso.fator, 1e-12);
        EXPECT_EQ(c.ValorCorrigido, reais(caso.corrigido));
        EXPECT_EQ(c.ValorAtual, reais(caso.atual));
    }
    clRegConta paga;
    ASSERT_TRUE(paga.CarregaConta(73, false, QDate(2024, 1, 1)));
    EXPECT_EQ(paga.DescontoAtual, reais("50"));
    // The correction does not lower the paid share: 1000.00 paid of an original 1000.00 is 100 %.
    EXPECT_DOUBLE_EQ(paga.PercentualPago, 100.0);
}

TEST_F(AccountDbTest, DerivedValuesAndDescriptions)
{
    rows().account(80).entryType(32).value(reais("123.45")).set(QStringLiteral("CCO_TIP_FIX"), 2);
    // Marked as settled but given no payment, so that the mark alone must bring the corrected
    // value to zero.
    rows().account(81).entryType(32).value(reais("123.45")).set(QStringLiteral("CCO_TIP_FIX"), 2).settlement(2);
    rows().account(82).entryType(2).contract(20).value(reais("900")).due(dia(12, 3, 2025))
        .set(QStringLiteral("CCO_TIP_REPAR"), 1);
    // A rule for contract 20 and entry type 2. It changes the description only once the switch
    // further down is on.
    exec(QStringLiteral("INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_ANT) VALUES (1, 20, 2, 1)"));

    clRegConta c;
    ASSERT_TRUE(c.CarregaConta(80, false, dia(1, 1, 2026)));
    EXPECT_EQ(c.ValorCorrigido, reais("123.45"));
    EXPECT_EQ(c.DescontoAtual, Currency());
    ASSERT_TRUE(c.CarregaConta(81, false, dia(1, 1, 2026)));
    EXPECT_EQ(c.ValorCorrigido, Currency());

    clRegConta r;
    ASSERT_TRUE(r.CarregaConta(82, true, dia(1, 3, 2025)));
    EXPECT_EQ(r.Descricao, QStringLiteral("ALUGUEL (PARCELAMENTO)"));
    // The load was asked for the entries and found none: the value is present and empty, unlike
    // the absent one of a load that did not ask.
    EXPECT_TRUE(r.LancamentosPC.has_value());
    EXPECT_TRUE(r.LancamentosPC->empty());
    // With the switch on, the rule adds a reference month, which is the month after the due date:
    // due in 03/2025, it reads 04/2025. The instalment mark stays in front of it.
    gPr2TipRefAnt = true;
    ASSERT_TRUE(r.CarregaConta(82, false, dia(1, 3, 2025)));
    EXPECT_EQ(r.Descricao, QStringLiteral("ALUGUEL (PARCELAMENTO) REF. 04/2025"));
}

TEST_F(AccountDbTest, AStatementLoadedForAStatementDateCountsFromItsDueDate)
{
    rows().account(85).entryType(3).value(reais("10")).due(dia(10, 3, 2025)).set(QStringLiteral("CCO_TIP_LAN"), 3);
    // The row is read by the test itself because the date of the fifth argument is passed to
    // CarregaRegistro.
    Query linha;
    linha.sql(QStringLiteral("SELECT * FROM TAB_CCO WHERE CCO_ISN = 85"));
    linha.open();
    clRegConta c;
    // With the fifth argument given, the reference becomes 10/03, here both that argument and the
    // due date, and the third argument, 20/03, is kept as the statement's date.
    ASSERT_TRUE(c.CarregaRegistro(linha, false, dia(20, 3, 2025), true, dia(10, 3, 2025)));
    EXPECT_EQ(gDataReferenciaConta, dia(10, 3, 2025));
    EXPECT_EQ(c.DataPrestacaoContas, dia(20, 3, 2025));
    EXPECT_TRUE(c.TipoLancamento3);
    // The same row and object again without the fifth argument. The third date is the reference
    // once more, and the statement's date has to be cleared, not left over from the load before.
    // The query stays on its row between the two loads.
    ASSERT_TRUE(c.CarregaRegistro(linha, false, dia(20, 3, 2025), true));
    EXPECT_EQ(gDataReferenciaConta, dia(20, 3, 2025));
    EXPECT_FALSE(c.DataPrestacaoContas.isValid());
}

TEST_F(AccountDbTest, AKeyWithoutARowWritesOneEvent)
{
    clRegConta c;
    // A missing row is reported by the return value and by an object whose key is 0; no exception
    // reaches the caller.
    EXPECT_FALSE(c.CarregaConta(999, false, dia(1, 3, 2025)));
    EXPECT_EQ(c.Isn, 0);
    const auto ev = eventos();
    // Exactly one event, which names the missing key. The log gets its own line, and the user is
    // shown no message.
    ASSERT_EQ(ev.size(), 1);
    EXPECT_EQ(ev[0].first, 6004);
    EXPECT_EQ(ev[0].second, QStringLiteral("Conta (ISN 999) Inexistente"));
    EXPECT_TRUE(log().contains(QStringLiteral("Erro Inicializando Conta Operacao abortada / usuario")));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(AccountDbTest, ABrokenAccountWritesItsEventsAndTheRunGoesOn)
{
    // Contract 23 has two payment plans: the index factor of its account cannot be spread.
    exec(QStringLiteral("INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_DIA) VALUES (1, 23, 10), (2, 23, 15)"));
    exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'Mensal', 1)"));
    exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES (1, 'TXM', 1, 1)"));
    rows().contract(23).sale();
    rows().account(90).entryType(2).contract(20).value(reais("100")).due(dia(10, 3, 2024));
    // The account carries a payment so that the test can see it being removed again when the load
    // fails.
    rows().account(91).entryType(1).contract(23).value(reais("100")).due(dia(10, 3, 2024))
        .set(QStringLiteral("CCO_TIP_FIX"), 0).set(QStringLiteral("IND_ISN"), 1)
        .set(QStringLiteral("CCO_NUM_PER"), 1).set(QStringLiteral("CCO_DAT_INI_COR"), dia(10, 1, 2024))
        .payment(dia(1, 2, 2024), reais("10"));
    rows().account(92).entryType(2).contract(20).value(reais("200")).due(dia(10, 3, 2024));

    // The same three loads run without and with a batch, because a failure has to look the same in
    // both.
    for (const bool emLote : {false, true}) {
        SCOPED_TRACE(emLote ? "batched" : "one by one");
        // Events of the first pass are removed so that the count below belongs to one pass. The
        // log is read once after the loop and covers both.
        exec(QStringLiteral("DELETE FROM TAB_EVE"));
        std::unique_ptr<LoteContas> lote;
        // The batch is not passed to the loads: CarregaConta finds its rows in it for as long as
        // it exists. The pointer keeps it alive to the end of the pass and stays empty in the pass
        // without one.
        if (emLote)
            lote = std::make_unique<LoteContas>(QVector<int>{90, 91, 92});
        QVector<bool> carregou;
        for (const int isn : {90, 91, 92}) {
            clRegConta c;
            carregou << c.CarregaConta(isn, false, dia(10, 3, 2024));
            if (isn == 91) {
                // A failed load leaves no half-filled account: the key is back to 0 and the
                // payment already stored for 91 is not kept.
                EXPECT_EQ(c.Isn, 0);
                EXPECT_TRUE(c.Pagamentos.empty());
            }
        }
        // The accounts before and after the broken one load normally, so one failure neither stops
        // the run nor spoils the batch.
        EXPECT_EQ(carregou, (QVector<bool>{true, false, true}));
        // The current value's event only: the load adds no second one.
        const auto ev = eventos();
        ASSERT_EQ(ev.size(), 1);
        EXPECT_EQ(ev[0].first, 50003);
        EXPECT_EQ(ev[0].second, QStringLiteral("Erro Calculando o Valor Atual da Conta"));
    }
    const QString linhas = log();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Contrato 23 tem 2 planos de pagamento")));
    // The log, unlike the events, records the failure at each level: the cause, the current value
    // and the load of the account.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Erro Calculando o Valor Atual da Conta Operacao abortada")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Erro Inicializando Conta Operacao abortada")));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(AccountDbTest, TheBatchGivesTheValuesOfTheAccountByAccountLoad)
{
    // Monday 17/03 becomes a holiday, so the deadline of a rent due on Saturday 15/03 moves on to
    // Tuesday 18/03.
    exec(QStringLiteral("INSERT INTO TAB_FER (FER_ISN, FER_DAT, FER_DES) VALUES (1, '2025-03-17 00:00:00', 'X')"));
    exec(QStringLiteral("INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_ANT) VALUES (1, 20, 2, 1)"));
    // With the switch on, the reference month is part of the description, so the comparison covers
    // that rule in the batch as well.
    gPr2TipRefAnt = true;
    rows().account(100).entryType(2).contract(20).property(100).person(7).centre(3).adminContract(9)
        .value(reais("1000")).due(dia(15, 3, 2025)).payment(dia(1, 3, 2025), reais("250"))
        .payment(dia(2, 3, 2025), reais("250"));
    rows().account(101).entryType(2).contract(20).property(100).value(reais("1000")).due(dia(15, 3, 2025));
    rows().account(102).entryType(30).contract(20).property(100).value(reais("400")).due(dia(7, 3, 2025));
    rows().account(103).entryType(2).contract(21).property(100).value(reais("800")).due(dia(1, 3, 2025));
    rows().account(104).payable().entryType(32).value(reais("75")).due(dia(2, 3, 2025)).person(7);
    rows().account(105).entryType(2).contract(20).value(reais("60")).due(dia(2, 3, 2025))
        .payment(dia(2, 3, 2025), reais("60"));
    rows().account(106).entryType(99).set(QStringLiteral("CON_ISN"), 0).set(QStringLiteral("PES_ISN"), nullptr);
    // The keys are deliberately out of order, and among them are a partly paid, a fully paid and a
    // payable account and one without contract or person. Each account must be found by its key
    // and not by its place in the batch.
    const QVector<int> chaves{103, 100, 106, 101, 105, 102, 104};

    // The three dates lie before the due date, on the deadline moved by the holiday, and on the
    // first day after it, so discount and charges both change between them.
    for (const QDate &ref : {dia(14, 3, 2025), dia(18, 3, 2025), dia(19, 3, 2025)}) {
        // The separate loads come first, while no batch exists. After the batch is built they
        // would read from it, and the comparison would prove nothing.
        QHash<int, QString> sozinhas;
        for (const int isn : chaves) {
            clRegConta c;
            ASSERT_TRUE(c.CarregaConta(isn, false, ref));
            sozinhas.insert(isn, resumo(c));
        }
        // The batch lasts for one round of the loop, so the separate loads of the next date are
        // again made without it.
        LoteContas lote(chaves);
        for (const int isn : chaves) {
            clRegConta c;
            ASSERT_TRUE(c.CarregaConta(isn, false, ref));
            EXPECT_EQ(resumo(c), sozinhas.value(isn)) << isn << " " << qPrintable(ref.toString());
        }
        // A key outside the batch loads as always; one without a row fails as always.
        clRegConta fora;
        // Key 555 has neither a place in the batch nor a row in the table. The presence of a batch
        // must not hide that failure.
        EXPECT_FALSE(fora.CarregaConta(555, false, ref));
    }
    // The holiday on Monday 17/03 kept the rent due on Saturday in time on Tuesday.
    clRegConta c;
    // Loaded after the loop, when no batch is left.
    ASSERT_TRUE(c.CarregaConta(101, false, dia(18, 3, 2025)));
    EXPECT_EQ(c.DescontoPontualidade, reais("50"));
    EXPECT_EQ(c.Descricao, QStringLiteral("ALUGUEL REF. 04/2025"));
}

// The extracts' last payment of an account, as the batch takes it from its read of the
// block's payment parts: the latest date among the parts in force, whatever the account's
// settlement says, and null without one; the same as MAX over the account's parts.
TEST_F(AccountDbTest, TheBatchsLastPaymentIsTheLatestPartInForce)
{
    // The later valid payment is written first and the latest of all is reversed. Neither the last
    // part read nor the plain latest date would give the right answer, 05/03.
    rows().account(200).entryType(2).value(reais("900")).due(dia(10, 3, 2025))
        .payment(dia(5, 3, 2025), reais("300")).payment(dia(1, 3, 2025), reais("300"))
        .payment(dia(9, 3, 2025), reais("300"), true);
    // The settlement says that nothing was paid although a part is in force. The last payment must
    // come from the parts, so it is still 04/03.
    rows().account(201).entryType(2).value(reais("500")).due(dia(10, 3, 2025)).settlement(0)
        .payment(dia(4, 3, 2025), reais("100"));
    rows().account(202).entryType(2).value(reais("500")).due(dia(10, 3, 2025));
    // The only payment is reversed, so there is no last payment, exactly as for account 202, which
    // has no parts at all.
    rows().account(203).entryType(2).value(reais("500")).due(dia(10, 3, 2025)).settlement(0)
        .payment(dia(8, 3, 2025), reais("500"), true);
    const struct
    {
        int conta;
        QDate esperado;   // invalid: no part in force
    } casos[] = {{200, dia(5, 3, 2025)}, {201, dia(4, 3, 2025)}, {202, QDate()}, {203, QDate()}};

    // The second argument asks the batch for the additional data that complemento gives.
    LoteContas lote({203, 200, 202, 201}, true);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.conta);
        const LoteContas::ComplementoConta *c = lote.complemento(caso.conta);
        // An account without any payment still has its entry; what is missing is shown by the null
        // value inside it, not by a null pointer.
        ASSERT_NE(c, nullptr);
        Query maximo;
        // The expected value is asked from the database independently of the batch. MAX over no
        // rows still returns one row holding null, so the field can be read without testing for
        // the end.
        maximo.sql(QStringLiteral("SELECT MAX(PPG_DAT_PAG) AS ULTIMO FROM TAB_PPG WHERE CCO_ISN = :pConta "
                                  "AND PPG_TIP_EST = 0"));
        maximo.param(QStringLiteral("pConta")) = caso.conta;
        maximo.open();
        EXPECT_EQ(c->ultimoPagamento.isNull(), maximo.field(0).isNull());
        // The date and time are compared with the query's result here; the table of cases checks
        // the day alone.
        EXPECT_EQ(c->ultimoPagamento.asDateTime(), maximo.field(0).asDateTime());
        if (caso.esperado.isValid()) {
            EXPECT_EQ(c->ultimoPagamento.asDate(), caso.esperado);
        } else {
            EXPECT_TRUE(c->ultimoPagamento.isNull());
        }
    }
    // An open account keeps no parts of its own, as its load one by one gives it.
    const LoteContas::ContaLida *aberta = lote.conta(201);
    ASSERT_NE(aberta, nullptr);
    EXPECT_TRUE(aberta->pagamentos.empty());
    // Account 200 keeps the two parts in force, and the reversed one is left out.
    EXPECT_EQ(lote.conta(200)->pagamentos.size(), 2u);
}

TEST_F(AccountDbTest, TheRecordsColumnsReadByPositionAreTheRowReadByName)
{
    // The value has four decimals, so a reader that rounded to cents would give a different text.
    rows().account(100).entryType(2).contract(20).property(100).person(7).centre(3).adminContract(9)
        .value(reais("1234.5678")).due(dia(15, 3, 2025)).set(QStringLiteral("CCO_TIP_APR"), 1)
        .set(QStringLiteral("CCO_DES_REF_NF"), QStringLiteral("NF 12"));
    // Nulls where the record keeps defaults, and CCO_TIP_APR's null apart.
    rows().account(101).entryType(99).set(QStringLiteral("CON_ISN"), nullptr).set(QStringLiteral("PES_ISN"), nullptr)
        .set(QStringLiteral("CCO_TIP_APR"), nullptr);
    for (const int isn : {100, 101}) {
        SCOPED_TRACE(isn);
        // Reads the row with all its columns for the reader that looks them up by name; its result
        // is what the reader by position must match.
        Query todas;
        todas.sql(QStringLiteral("SELECT * FROM TAB_CCO WHERE CCO_ISN = :pIsn"));
        todas.param(QStringLiteral("pIsn")) = isn;
        todas.open();
        ASSERT_FALSE(todas.eof());
        Query lista;
        // The column list is built for the alias CCO, and a foreign column follows it. The reader
        // by position must stop after its own columns and leave that one alone.
        lista.sql(QStringLiteral("SELECT ") + fgColunasRegistroConta(QStringLiteral("CCO"))
                  + QStringLiteral(", 7 AS OUTRA FROM TAB_CCO CCO WHERE CCO.CCO_ISN = :pIsn"));
        lista.param(QStringLiteral("pIsn")) = isn;
        lista.open();
        ASSERT_FALSE(lista.eof());
        // Forty-five columns for the record, as many as registroComoTexto writes, and the extra
        // one. A column added to the list has to be added there too, or it goes uncompared.
        EXPECT_EQ(lista.fieldCount(), 46);
        EXPECT_EQ(registroComoTexto(LeitorRegistroConta(lista, 0).le()), registroComoTexto(fgLeRegistroConta(todas)));
    }
    // The positions are checked once: a list that does not start there is an error.
    Query outra;
    // This time the foreign column comes first, so the record starts at position 1 and not at 0.
    outra.sql(QStringLiteral("SELECT 7 AS OUTRA, ") + fgColunasRegistroConta() + QStringLiteral(" FROM TAB_CCO"));
    outra.open();
    // The check belongs to the constructor, so a wrong start is refused before any value is read
    // into the wrong member.
    EXPECT_THROW(LeitorRegistroConta(outra, 0), DbError);
    // With the right start the same query is accepted. Neither reader moves the query, so both see
    // its first row.
    EXPECT_EQ(registroComoTexto(LeitorRegistroConta(outra, 1).le()), registroComoTexto(fgLeRegistroConta(outra)));
}

TEST_F(AccountDbTest, TakingTheGuaranteeOff)
{
    rows().account(110).entryType(2).contract(20).property(100).value(reais("1000")).due(dia(10, 3, 2025))
        .set(QStringLiteral("CCO_TIP_GAR"), 1);
    rows().account(111).entryType(2).contract(20).property(100).value(reais("1000")).due(dia(10, 3, 2025))
        .set(QStringLiteral("CCO_TIP_GAR"), 1);
    // Statement 120 has no document; statement 121 lies on a document already sent.
    rows().receipt(5).set(QStringLiteral("REP_STA"), 3);
    rows().account(120).entryType(3).due(dia(10, 4, 2025)).set(QStringLiteral("CCO_TIP_LAN"), 3);
    rows().account(121).entryType(3).due(dia(10, 4, 2025)).set(QStringLiteral("CCO_TIP_LAN"), 3)
        .set(QStringLiteral("REP_ISN"), 5);
    // Each row links a guaranteed account to its statement entry, 110 to 120 and 111 to 121, and
    // both start as carried out, with PTC_TIP_EFE at 1.
    exec(QStringLiteral("INSERT INTO TAB_PTC (PTC_ISN, IMO_ISN, PES_ISN, TPL_ISN, PTC_TIP_QTD, PTC_TIP_EFE, "
                        "CCO_ISN_ORI, CCO_ISN_DES) VALUES (1, 100, 7, 2, 0, 1, 110, 120), (2, 100, 7, 2, 0, 1, 111, 121)"));

    clRegConta livre;
    ASSERT_TRUE(livre.CarregaConta(110, false, dia(1, 3, 2025)));
    EXPECT_TRUE(livre.Garantida);
    // Success changes three things together: the member of the loaded object, the account's row
    // and the link's row, each from 1 or true to 0 or false. One event names the account.
    EXPECT_TRUE(livre.RetiraGarantia());
    EXPECT_FALSE(livre.Garantida);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCO_TIP_GAR FROM TAB_CCO WHERE CCO_ISN = 110")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PTC_TIP_EFE FROM TAB_PTC WHERE PTC_ISN = 1")), QStringLiteral("0"));
    auto ev = eventos();
    ASSERT_EQ(ev.size(), 1);
    EXPECT_EQ(ev[0], qMakePair(6029, QStringLiteral("Conta: 110")));

    clRegConta enviada;
    ASSERT_TRUE(enviada.CarregaConta(111, false, dia(1, 3, 2025)));
    // The sent document makes the whole operation fail. Both rows have to stay at 1, for a
    // guarantee taken off on one side only would leave account and link contradicting each other.
    EXPECT_FALSE(enviada.RetiraGarantia());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCO_TIP_GAR FROM TAB_CCO WHERE CCO_ISN = 111")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PTC_TIP_EFE FROM TAB_PTC WHERE PTC_ISN = 2")), QStringLiteral("1"));
    ev = eventos();
    // The events were not cleared after the first account, so the refusal is the second one. It
    // names the property and not the account.
    ASSERT_EQ(ev.size(), 2);
    EXPECT_EQ(ev[1], qMakePair(6026, QStringLiteral("Imovel: 100")));
    // One message in the whole test, so the successful removal showed none.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro retirando garantinda de conta !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(log().contains(QStringLiteral("Erro retirando garantinda de conta !! Operacao abortada")));
}
