// The rescission, closing and renewal settlement: the preview's lists and the execution.

#include "support/account_fixture.h"
#include "support/event_notice.h"
#include "support/lookup_db_test.h"

#include "contracts/settlement/settlement.h"
#include "core/accounts/account_values.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"

#include <stdexcept>

namespace {

// Runs the contract settlement against a small seeded database, in its two steps.
// fgProcessaCancelamentoContrato makes the preview, filling the header and the lists of properties
// and accounts that the fixture holds as members; fgAtualizaStatusContratoCancelado takes those
// lists with a ParametrosCancelamento and writes the outcome. The lists must therefore come from a
// preview for the same contract and date, except in the tests that pass them empty or build them
// by hand. SetUp seeds the shared tables, and contrato adds one contract with its properties,
// rents and plan.
class SettlementDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fgLimpaUltimoEvento();
        // The same key as the result centre seeded below, which contrato also gives to its rents.
        gCrsIsnLoc = 3;
        // Points at the CAUÇÃO entry type seeded below. The refund checks look for TPL_ISN = 9, so
        // the two keys have to agree.
        gPr2CodCaucao = 9;
        // Lets the recorder note, for each message, whether a transaction was open when it
        // appeared; the test of the property groups reads this as inTransaction.
        recorder->transactionOpen = [] { return DM_GER->DB.inTransaction(); };
        rows().entryType(1).name(QStringLiteral("PARCELA DE VENDA")).category(2);
        rows().entryType(2).name(QStringLiteral("ALUGUEL")).category(2);
        rows().entryType(3).name(QStringLiteral("PRESTAÇÃO DE CONTAS")).category(0);
        rows().entryType(9).name(QStringLiteral("CAUÇÃO")).category(0);
        rows().entryType(30).name(QStringLiteral("CONDOMÍNIO")).category(1);
        rows().entryType(32).name(QStringLiteral("MULTA RESCISÓRIA")).category(0);
        rows().resultCentre(3).name(QStringLiteral("ALUGUÉIS"));
        rows().person(40).name(QStringLiteral("INQUILINO"));
        rows().person(50).name(QStringLiteral("DONA UM"));
        rows().person(51).name(QStringLiteral("DONO DOIS"));
        // Properties 1 and 2 belong to different owners, so a contract over both has to deal with
        // two sets of statements.
        rows().adminContract(20).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(1);
        rows().adminContract(21).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(51).property(2);
        rows().row(QStringLiteral("TAB_PR2")).set(QStringLiteral("PR2_ISN"), 1).set(QStringLiteral("PR2_TIP_COB_MUL_RES"), 1).insert();
        // PR4_TIP_GER_CTA_CAU starts at 0; the test that expects a deposit refund sets it to 1
        // itself.
        rows().row(QStringLiteral("TAB_PR4")).set(QStringLiteral("PR4_ISN"), 1).set(QStringLiteral("PR4_TIP_GER_CTA_CAU"), 0)
            .set(QStringLiteral("PR4_TIP_RET_INQ_INAD"), 0).insert();
    }

    // Rent (or other kind) contract `con` of properties `imoveis` at 1.000,00 each, rents due
    // on the first of June, July and August 2025.
    void contrato(int con, QVector<int> imoveis, int tipo = 3)
    {
        {
            // The block ends the builder's life before the properties and rents that refer to the
            // contract are written.
            ContractBuilder c = rows().contract(con);
            c.name(QStringLiteral("L%1/2025").arg(con)).set(QStringLiteral("TCN_ISN"), tipo).tenant(40);
            for (int imo : imoveis)
                c.unit(imo);
        }
        for (int imo : imoveis) {
            // Properties 1 and 2 use the administration contracts 20 and 21 from SetUp. A higher
            // key gets one of its own, such as 112 for property 12, under owner 50.
            const int cta = imo <= 2 ? 19 + imo : 100 + imo;
            if (imo > 2)
                rows().adminContract(cta).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(imo);
            rows().property(imo).contract(con).adminContract(cta);
            // Kind 2 is the sale and gets no rents. For the others the account key is contract x
            // 1000 + property x 10 + month: 10017 is the July rent of property 1 in contract 10,
            // and 30308 the August rent of property 30 in contract 30. Tests name accounts by
            // these keys, so the formula cannot change alone.
            if (tipo != 2)
                for (int m = 6; m <= 8; ++m)
                    rows().account(con * 1000 + imo * 10 + m).contract(con).property(imo).person(40)
                        .due(QDate(2025, m, 1)).value(reais("1000")).centre(3);
        }
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), con).set(QStringLiteral("CON_ISN"), con)
            .set(QStringLiteral("PLC_QTD"), 30).set(QStringLiteral("PLC_DIA"), 1).insert();
    }

    // Renders each item as property, value and label, such as "1 322.58 DIF_ALUGUEL", so a whole
    // list is compared at once, order included.
    QStringList valores(const ListaImoveisCancelamento &imoveis)
    {
        QStringList v;
        for (const ItemParcela &i : imoveis)
            v << QStringLiteral("%1 %2 %3").arg(i.Parcela.IsnImovel).arg(i.Parcela.Valor.toPlain()).arg(i.Parcela.Sigla);
        return v;
    }

    // Tests pass these to several previews in a row and compare the full contents, which holds
    // only while each preview replaces the lists instead of adding to them.
    ListaImoveisCancelamento imoveis;
    ListaContasCancelamento contas;
    QString cabecalho;
};

TEST_F(SettlementDbTest, TheRentOfTheDaysSinceTheLastDueDateIsCutToCents)
{
    contrato(10, {1, 2});
    // date | values
    const struct { QDate data; const char *valor; } casos[] = {
        {QDate(2025, 7, 11), "322.58"},     // 10 days of a 31-day month
        {QDate(2025, 7, 1), "0.00"},        // on the last rent due date
        {QDate(2025, 6, 16), "500.00"},     // 15 days of a 30-day month
    };
    // The days run from the latest rent due on or before the date, and that month's length is the
    // divisor: 1000 x 10 / 31 = 322,58 for 11 July, 1000 x 15 / 30 = 500,00 for 16 June.
    for (const auto &c : casos) {
        ASSERT_TRUE(fgProcessaCancelamentoContrato(10, operacao_cancelamento::Rescisao, cabecalho, c.data, imoveis, contas));
        EXPECT_EQ(cabecalho, QStringLiteral("A Debitar(R$)"));
        const QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(valores(imoveis), QStringList({QStringLiteral("1 ") + v + QStringLiteral(" DIF_ALUGUEL"),
                                                 QStringLiteral("2 ") + v + QStringLiteral(" DIF_ALUGUEL")}))
            << c.data.toString().toStdString();
    }
    // With CON_TIP_INT = 1 the date that gave 322,58 gives zero, but both properties stay in the
    // list with their label.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_INT = 1 WHERE CON_ISN = 10"));
    ASSERT_TRUE(fgProcessaCancelamentoContrato(10, operacao_cancelamento::Rescisao, cabecalho, QDate(2025, 7, 11), imoveis, contas));
    EXPECT_EQ(valores(imoveis), QStringList({"1 0.00 DIF_ALUGUEL", "2 0.00 DIF_ALUGUEL"}));
}

TEST_F(SettlementDbTest, ASaleCreditsWhatWasPaid)
{
    contrato(11, {3, 4}, 2);
    // Only property 3 has a paid account, so the credit must be worked out per property and not
    // spread over the contract.
    rows().account(500).contract(11).property(3).entryType(1).due(QDate(2025, 5, 1)).value(reais("2000")).settlement(2)
        .payment(QDate(2025, 5, 1), reais("2000"));
    ASSERT_TRUE(fgProcessaCancelamentoContrato(11, operacao_cancelamento::Rescisao, cabecalho, QDate(2025, 7, 11), imoveis, contas));
    EXPECT_EQ(cabecalho, QStringLiteral("A Creditar(R$)"));
    ASSERT_EQ(imoveis.size(), 2u);
    EXPECT_EQ(imoveis[0].Parcela.Sigla, QStringLiteral("CREDITOS"));
    EXPECT_GT(imoveis[0].Parcela.Valor, Currency());
    EXPECT_EQ(imoveis[1].Parcela.Valor, Currency());      // nothing paid for it
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_INT = 1 WHERE CON_ISN = 11"));
    ASSERT_TRUE(fgProcessaCancelamentoContrato(11, operacao_cancelamento::Rescisao, cabecalho, QDate(2025, 7, 11), imoveis, contas));
    // Here CON_TIP_INT = 1 clears the label as well as the value, which is why the expected texts
    // end in a space; the rent contract keeps its label.
    EXPECT_EQ(valores(imoveis), QStringList({"3 0.00 ", "4 0.00 "}));
}

TEST_F(SettlementDbTest, ASeasonalContractBoundsThePeriodByRentsOnly)
{
    // kind | accounts listed
    const struct { int tipo; const char *contas; } casos[] = {{3, "Receber"}, {4, "Receber Receber"}};
    int con = 12;
    for (const auto &c : casos) {
        contrato(con, {con}, c.tipo);
        // This account of 5 July is what separates the kinds. When it bounds the period, the
        // charge of 3 July falls outside and only that of 20 July is listed (kind 3). When rents
        // alone count, the period starts at the rent of 1 July and both charges are listed (kind
        // 4).
        rows().account(con * 1000 + 1).contract(con).property(con).person(40).entryType(1).due(QDate(2025, 7, 5));
        rows().account(con * 1000 + 2).contract(con).property(con).person(40).entryType(30).due(QDate(2025, 7, 3));
        rows().account(con * 1000 + 3).contract(con).property(con).person(40).entryType(30).due(QDate(2025, 7, 20));
        ASSERT_TRUE(fgProcessaCancelamentoContrato(con, operacao_cancelamento::Rescisao, cabecalho, QDate(2025, 7, 11),
                                                   imoveis, contas));
        QStringList t;
        for (const auto &i : contas)
            t << i.Texto;
        EXPECT_EQ(t.join(u' '), QString::fromLatin1(c.contas)) << c.tipo;
        ++con;
    }
}

TEST_F(SettlementDbTest, RescissionAndClosingReturnTheProperties)
{
    // kind | operation | inspection waived | advertisement state | property state
    const struct { int tipo, operacao; bool dispensa; int anuncio, estado; } casos[] = {
        {3, 5, false, 0, 3}, {3, 6, true, 1, 4}, {2, 6, true, 1, 3}, {2, 5, true, 0, 4},
    };
    // In these rows the advertisement state goes with the operation: 0 after 5, 1 after 6. The
    // property state does not: with the inspection waived, operation 6 gives 4 for kind 3 but 3
    // for kind 2. A change to that rule has to weigh kind and operation together.
    int con = 30;
    for (const auto &c : casos) {
        const int imo = con;
        contrato(con, {imo}, c.tipo);
        rows().row(QStringLiteral("TAB_AND")).set(QStringLiteral("AND_ISN"), con).set(QStringLiteral("IMO_ISN"), imo)
            .set(QStringLiteral("AND_STA"), 0).insert();
        ASSERT_TRUE(fgProcessaCancelamentoContrato(con, c.operacao, cabecalho, QDate(2025, 7, 11), imoveis, contas));
        ParametrosCancelamento p;
        p.Operacao = c.operacao;
        p.Data = QDate(2025, 7, 11);
        p.SituacaoChave = 5;
        p.DispensaVistoria = c.dispensa;
        // The events and the end of the log are printed on failure, since the result alone does
        // not tell which step refused.
        ASSERT_TRUE(fgAtualizaStatusContratoCancelado(con, p, imoveis, contas))
            << con << textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")).toStdString() << logText().right(600).toStdString();
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT AND_STA FROM TAB_AND WHERE AND_ISN = %1").arg(con)), QString::number(c.anuncio));
        // The "-" stands for a null CON_ISN: the property no longer points to the contract.
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_STA, CON_ISN FROM TAB_IMO WHERE IMO_ISN = %1").arg(imo)),
                  QStringLiteral("%1 -").arg(c.estado));
        // Both contract columns take the operation's number, so the one argument fills both
        // places: "5 5 11/07" for a rescission.
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA, SCN_ISN, CON_DAT_FIM FROM TAB_CON WHERE CON_ISN = %1").arg(con)),
                  QStringLiteral("%1 %1 11/07").arg(c.operacao));
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT UNC_DAT_FIM, UNC_TIP_OCOR FROM TAB_UNC WHERE CON_ISN = %1").arg(con)),
                  QStringLiteral("11/07 %1").arg(c.operacao));
        ++con;
    }
    // The rent due after the date is cancelled; the proportional rent is posted.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_DAT_REN FROM TAB_CCO WHERE CCO_ISN = 30308")), QStringLiteral("11/07"));
    // Contract 30 is the first case of the loop. Ten days of July, 1000 x 10 / 31, make the
    // 322.58, due on the rescission date itself.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_VAL_ORI, CCO_DAT_VEN FROM TAB_CCO WHERE CCO_SIG = 'PROP.' AND CON_ISN = 30")),
              QStringLiteral("322.58 11/07"));
}

TEST_F(SettlementDbTest, StatementsAlreadySentStopTheExecutionBeforeAnyWrite)
{
    contrato(10, {1, 2});
    // Account 900 is a statement of the owner of property 1, tied to report 77, whose state 3 is
    // what makes it count as sent.
    rows().account(900).entryType(3).person(50).due(QDate(2025, 7, 10)).set(QStringLiteral("REP_ISN"), 77);
    rows().row(QStringLiteral("TAB_REP")).set(QStringLiteral("REP_ISN"), 77).set(QStringLiteral("REP_STA"), 3).insert();
    // Links the July rent of property 1 (account 10017) to statement 900. Through this row the
    // execution finds that a rent it would touch is already in a sent statement.
    rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), 1).set(QStringLiteral("IMO_ISN"), 1)
        .set(QStringLiteral("TPL_ISN"), 2).set(QStringLiteral("PTC_TIP_QTD"), 0).set(QStringLiteral("PTC_TIP_EFE"), 1)
        .set(QStringLiteral("CCO_ISN_ORI"), 10017).set(QStringLiteral("CCO_ISN_DES"), 900).insert();
    ASSERT_TRUE(fgProcessaCancelamentoContrato(10, operacao_cancelamento::Rescisao, cabecalho, QDate(2025, 7, 1), imoveis, contas));
    // Counted after the preview, so any difference later comes from the execution.
    const QString antes = textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO"));
    ParametrosCancelamento p;
    p.Data = QDate(2025, 7, 1);
    p.CalculaMulta = true;
    EXPECT_FALSE(fgAtualizaStatusContratoCancelado(10, p, imoveis, contas));
    // The event names both properties of the contract, although only property 1 has a rent in the
    // sent statement.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")), QStringLiteral("6026 Código Imoveis: 1,2"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")), antes);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("2"));
}

TEST_F(SettlementDbTest, AnEmptyListIsRefusedForRescissionAndClosing)
{
    contrato(10, {1});
    // A deposit ready to be refunded is set up on purpose: if the empty list were let through, an
    // account of type 9 would appear and the count below would not be zero.
    exec(QStringLiteral("UPDATE TAB_PR4 SET PR4_TIP_GER_CTA_CAU = 1"));
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_FIA = 4, CON_VAL_CAU = 3000 WHERE CON_ISN = 10"));
    for (int operacao : {5, 6}) {
        ParametrosCancelamento p;
        p.Operacao = operacao;
        p.Data = QDate(2025, 7, 11);
        QString notificacao;
        // Set up before the call, because the notice opens, and has to be closed, while the call
        // is still running.
        fechaNotificacao(notificacao);
        EXPECT_FALSE(fgAtualizaStatusContratoCancelado(10, p, {}, {}));
        EXPECT_EQ(notificacao, QStringLiteral("Imóveis não encontrados !!"));
    }
    // One event for each of the two refused operations.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")),
              QStringLiteral("50001 Não existem imóveis para o contrato em questão  | 50001 Não existem imóveis para o contrato em questão "));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 9")), QStringLiteral("0"));
    // A renegotiation keeps its path: the deposit is refunded.
    ParametrosCancelamento p;
    // The same contract and the same empty lists now succeed, so the refusal depends on the
    // operation. The refund goes to person 40, the tenant.
    p.Operacao = operacao_cancelamento::Renegociacao;
    p.Data = QDate(2025, 7, 11);
    EXPECT_TRUE(fgAtualizaStatusContratoCancelado(10, p, {}, {}));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_VAL_ORI, CCO_SIG, CCO_TIP_LAN, PES_ISN FROM TAB_CCO WHERE TPL_ISN = 9")),
              QStringLiteral("3000 CAUCAO 1 40"));
}

TEST_F(SettlementDbTest, TheFineOfManyPropertiesIsApportionedToTheCent)
{
    // Rents rise by 37 cents from 1000,00 to 1037,37, so the fines differ and their fractions of a
    // cent do not simply repeat.
    QVector<int> chaves;
    for (int i = 0; i < 102; ++i)
        chaves << 1000 + i;
    {
        ContractBuilder c = rows().contract(40);
        c.name(QStringLiteral("L40/2025")).tenant(40);
        for (int i = 0; i < chaves.size(); ++i)
            c.unit(chaves[i], Currency::fromCents(100000 + 37 * i));
    }
    Currency esperado;
    for (int i = 0; i < chaves.size(); ++i) {
        rows().property(chaves[i]).contract(40);
        // 3 x rent / 30 months / 30 days x 10 days, to cents.
        const Currency mensal = conta_dinheiro::proporcao(Currency::fromCents(100000 + 37 * i), 3, 30);
        // Each property is rounded before the sum. The first gives 3 x 1000 / 30 = 100,00 a month,
        // 3,3333 a day, and 33,33 for ten days. Rounding only the total could differ by some
        // cents.
        esperado += (conta_dinheiro::proporcao(mensal, 1, 30) * std::int64_t(10)).roundedHalfEven();
    }
    // The only rent of the contract, on property 1000. Its date, ten days after the rescission,
    // sets the day count for all 102 properties.
    rows().account(1).contract(40).property(1000).person(40).due(QDate(2025, 7, 21));
    rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), 40).set(QStringLiteral("CON_ISN"), 40)
        .set(QStringLiteral("PLC_QTD"), 30).insert();
    // Built by hand instead of by a preview: each item carries just the property and the date, so
    // no other amount enters the settlement.
    ListaImoveisCancelamento lista;
    for (int imo : chaves) {
        ItemParcela item;
        item.Parcela.IsnImovel = imo;
        item.Parcela.Data = QDate(2025, 7, 11);
        lista.push_back(item);
    }
    ParametrosCancelamento p;
    p.Data = QDate(2025, 7, 11);
    p.SituacaoChave = 5;
    p.CalculaMulta = true;
    ASSERT_TRUE(fgAtualizaStatusContratoCancelado(40, p, lista, {}))
        << textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")).toStdString() << logText().right(700).toStdString();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*), MIN(CCO_SIG), MIN(CCO_DES_HIS), MIN(CCO_DAT_VEN) FROM TAB_CCO WHERE TPL_ISN = 32")),
              QStringLiteral("102 MULTA RESC MULTA RESCISÓRIA 11/07"));
    Query q;
    q.sql(QStringLiteral("SELECT SUM(CCO_VAL_ORI) FROM TAB_CCO WHERE TPL_ISN = 32"));
    q.open();
    // Compared as Currency and not as text, so a difference of one cent fails.
    EXPECT_EQ(q.field(0).asCurrency(), esperado);
}

TEST_F(SettlementDbTest, EveryOwnersEmptyStatementsGoAndGroupsAreAskedBeforeTheTransaction)
{
    contrato(10, {1, 2});
    // One statement account for each owner, due in August and with no rent linked to it. Handling
    // only the first owner would leave 802 in place.
    rows().account(801).entryType(3).person(50).due(QDate(2025, 8, 10));
    rows().account(802).entryType(3).person(51).due(QDate(2025, 8, 10));
    // Property 2 is in a group, which makes the execution ask whether to take it out.
    rows().row(QStringLiteral("TAB_IDC")).set(QStringLiteral("IDC_ISN"), 1).set(QStringLiteral("IMO_ISN"), 2)
        .set(QStringLiteral("CND_ISN"), 4).insert();
    // The answer is queued before the execution, which asks the question while it runs.
    recorder->answers.push_back(ui::Answer::Yes);
    ASSERT_TRUE(fgProcessaCancelamentoContrato(10, operacao_cancelamento::Encerramento, cabecalho, QDate(2025, 7, 1), imoveis, contas));
    ParametrosCancelamento p;
    p.Operacao = operacao_cancelamento::Encerramento;
    p.Data = QDate(2025, 7, 1);
    p.SituacaoChave = 5;
    ASSERT_TRUE(fgAtualizaStatusContratoCancelado(10, p, imoveis, contas));
    // The statements are cancelled by a date and not deleted, so both rows can still be read.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE TPL_ISN = 3 AND CCO_DAT_REN IS NOT NULL ORDER BY CCO_ISN")),
              QStringLiteral("801 | 802"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().question);
    // Asked inside a transaction, the question would hold it open for as long as the user takes to
    // answer.
    EXPECT_FALSE(recorder->last().inTransaction);
    EXPECT_TRUE(recorder->last().text.endsWith(QStringLiteral(" está inserido em grupos de imóveis. \nDeseja excluí-lo desse grupos de imóveis ")));
    // The answer Yes removes the group row.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_IDC")), QStringLiteral("0"));
}

TEST_F(SettlementDbTest, AFailureInTheReturnOfTheSecondPropertyRollsEverythingBack)
{
    contrato(10, {1, 2});
    ASSERT_TRUE(fgProcessaCancelamentoContrato(10, operacao_cancelamento::Rescisao, cabecalho, QDate(2025, 7, 11), imoveis, contas));
    // Account count and property states are joined into one text, so one comparison after the
    // failure covers both tables.
    const QString antes = textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")) + textoConsulta(QStringLiteral("SELECT IMO_STA FROM TAB_IMO"));
    // The index counts from zero: the hook throws at the second property, when the first has
    // already been through its return and there is something to undo.
    gAposRetornoImovel = [](int i) {
        if (i == 1)
            throw std::runtime_error("falha no segundo imóvel");
    };
    ParametrosCancelamento p;
    p.Data = QDate(2025, 7, 11);
    p.SituacaoChave = 5;
    const bool ok = fgAtualizaStatusContratoCancelado(10, p, imoveis, contas);
    // The hook is global, so it is removed before the checks and cannot fire in a later test.
    gAposRetornoImovel = nullptr;
    EXPECT_FALSE(ok);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")) + textoConsulta(QStringLiteral("SELECT IMO_STA FROM TAB_IMO")), antes);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("2"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE UNC_DAT_FIM IS NOT NULL")), QStringLiteral("0"));
    // The event is still there after the rollback, so it must not be written as part of the work
    // that is undone.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")),
              QStringLiteral("4006 Erro atualizando o Status dos imóveis do Contrato .."));
    // The exception's own text goes to the log only; the event keeps its fixed wording.
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro cancelando contrato  falha no segundo imóvel")));
    // A transaction left open here would take in the writes of whatever runs next on the
    // connection.
    EXPECT_FALSE(DM_GER->DB.inTransaction());
}

} // namespace
