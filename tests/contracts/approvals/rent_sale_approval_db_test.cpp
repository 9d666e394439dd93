// The approval of rent and sale contracts: accounts, commissions, properties, keys, pending
// launches and the CRM rental process.

#include "approvals_fixture.h"
#include "support/second_workstation.h"

#include "contracts/approvals/admin_contract_operations.h"
#include "contracts/approvals/rent_sale_approval.h"
#include "contracts/crm/crm_processes.h"

namespace {

// Approves the seeded contract 80 through fgAprovaContratoLV, then reads the tables back as text
// and compares them with the expected rows. Most tests follow one path: contrato() stores the
// proposal and its plan, parcelas() builds the instalment list, the approval runs, and um(),
// eventos() or caixas() show what it left. The fixture keeps two global switches off and puts them
// back afterwards. StoppedWorkstationDbTest, at the end, is the other half of the killed
// workstation test: it runs in a process of its own and repeats the approval on the rows committed
// here.
class RentSaleApprovalDbTest : public ApprovalsDbTest
{
protected:
    void SetUp() override
    {
        ApprovalsDbTest::SetUp();
        m_lancProp = gPrmTipLancProp;
        m_fimCtr = gFimContratoPelasParcelas;
        // Both switches start off, so a test that wants pending launches, or the contract's end
        // taken from its instalments, turns its switch on itself and leaves the reset to TearDown.
        gPrmTipLancProp = false;
        gFimContratoPelasParcelas = false;
        rows().adminContract(60).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(210);
        rows().property(210).adminContract(60);
        // This quantity comes back as HCH_QTD 2 in the key row the approval writes for tenant 7.
        rows().keys(210).set(QStringLiteral("CHV_QTD"), 2);
    }
    void TearDown() override
    {
        // The switches are globals of the whole test process: left on, they would change the
        // approvals of later tests.
        gPrmTipLancProp = m_lancProp;
        gFimContratoPelasParcelas = m_fimCtr;
        ApprovalsDbTest::TearDown();
    }

    // Contract 80 in proposal from 21/06/2025 of unit 210 for tenant 7, its plan due on the
    // 10th from July 2025.
    void contrato(int tipo = 3)
    {
        // Type 3 is approved as a rent and type 2 as a sale. The status goes from 1 to 2 on
        // approval, and the proposal date is the day from which a first month is prorated.
        rows().contract(80).name(QStringLiteral("L-0080")).status(1).set(QStringLiteral("TCN_ISN"), tipo)
            .proposalDate(QDate(2025, 6, 21)).tenant(7).unit(210);
        // The plan says 12 instalments while the tests pass lists of 2 to 4, so the 12 later read
        // in CON_QTD_PAR_REN can't be the length of the list.
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), 80).set(QStringLiteral("CON_ISN"), 80)
            .set(QStringLiteral("PLC_QTD"), 12).set(QStringLiteral("PLC_VCT"), QDate(2025, 7, 10))
            .set(QStringLiteral("PLC_DIA"), 10).insert();
    }

    // Monthly instalments of 1.000,00 due on the 10th from `primeiro`.
    static ListaParcelas parcelas(const QDate &primeiro, int quantidade)
    {
        ListaParcelas l;
        for (int i = 0; i < quantidade; ++i) {
            ItemParcela item;
            // Counted from the first date each time and not from the previous one, so a day
            // shortened by a short month would not carry over to the months after it.
            item.Parcela.Data = primeiro.addMonths(i);
            item.Texto = item.Parcela.Data.toString(QStringLiteral("yyyy/MM/dd"));
            item.Parcela.Valor = reais("1000");
            item.Parcela.Sigla = QStringLiteral("ALU");
            l.push_back(item);
        }
        return l;
    }

    // A pending launch of property 210: 300,00 a month from 25/06/2025.
    void pendente(int isn, int quantidade)
    {
        // Only the key and the number of instalments vary. The start, 25/06, falls after the
        // proposal of 21/06 and before the first plan due date of 10/07, which is what makes the
        // first month a partial one. Entry type 30 is how the test finds the resulting accounts.
        exec(QStringLiteral("INSERT INTO TAB_LIM (LIM_ISN, LIM_TIP, LIM_DAT_INI, LIM_DES_TIT, LIM_QTD, LIM_NUM_INI, LIM_NUM_PER, "
                            "LIM_VAL, LIM_DES_HIS, LIM_TIP_PRE_CON, LIM_TIP_GAR, TPL_ISN, IMO_ISN, CRS_ISN) VALUES "
                            "(%1, 1, '2025-06-25', 'COND', %2, 1, 1, 300, 'CONDOMINIO', 1, 0, 30, 210, 3)")
                 .arg(isn)
                 .arg(quantidade));
    }

private:
    bool m_lancProp = false, m_fimCtr = false;
};

TEST_F(RentSaleApprovalDbTest, InstalmentsBeforeTheStartGetNoAccountAndTheContractIsActive)
{
    contrato();
    // The dates are 10/06, 10/07 and 10/08 and the start passed below is 01/07, so only the first
    // instalment falls before it.
    ListaParcelas lista = parcelas(QDate(2025, 6, 10), 3);
    ASSERT_TRUE(fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QStringLiteral("CHAVES")));
    // The approval writes into the caller's list: the skipped instalment is flagged as generated
    // although no account exists for it.
    EXPECT_TRUE(lista[0].Parcela.Gerada);
    EXPECT_EQ(um(QStringLiteral("SELECT CCO_DAT_VEN FROM TAB_CCO WHERE CON_ISN = 80 AND TPL_ISN = 2 ORDER BY CCO_DAT_VEN")),
              QStringLiteral("10/07 | 10/08"));
    // The property points at contract 80 and keeps the due date of the last instalment, 10/08.
    EXPECT_EQ(um(QStringLiteral("SELECT IMO_STA, CON_ISN, IMO_DAT_ULT_PAR FROM TAB_IMO WHERE IMO_ISN = 210")),
              QStringLiteral("5 80 10/08"));
    EXPECT_EQ(um(QStringLiteral("SELECT CON_STA, CON_QTD_PAR_REN FROM TAB_CON WHERE CON_ISN = 80")), QStringLiteral("2 12"));
    EXPECT_EQ(um(QStringLiteral("SELECT STC_ISN, PES_ISN, HCH_QTD, HCH_OBS FROM TAB_HCH WHERE IMO_ISN = 210")),
              QStringLiteral("6 7 2 CHAVES"));
    EXPECT_EQ(eventos().last(), qMakePair(4011, QStringLiteral("Aprovação do Contrato de Locação L-0080")));
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("Contrato aprovado.")});
}

TEST_F(RentSaleApprovalDbTest, TheDepositAccountTheReservationsAndTheEndOfTheContract)
{
    // TearDown doesn't know these two settings, so the test saves and restores them itself.
    const bool gerCau = gPr4TipGerCtaCau;
    const int codCau = gPr2CodCaucao;
    gPr4TipGerCtaCau = true;
    gPr2CodCaucao = 9;
    gFimContratoPelasParcelas = true;
    rows().entryType(9).name(QStringLiteral("CAUÇÃO")).category(0);
    contrato();
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_FIA = 4, CON_TIP_CAU = 1, CON_VAL_CAU = 3000 WHERE CON_ISN = 80"));
    // The reservation is of the same person and property as the contract; the approval is expected
    // to leave it with status 0.
    rows().reservation(5).person(7).property(210);
    ListaParcelas lista = parcelas(QDate(2025, 7, 10), 3);
    const bool ok = fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QString());
    // Restored before the assertion, because a failing ASSERT_TRUE returns at once and would leak
    // both settings into later tests.
    gPr4TipGerCtaCau = gerCau;
    gPr2CodCaucao = codCau;
    ASSERT_TRUE(ok);
    // One account for the whole deposit: 3000 against tenant 7, linked to property 210 and admin
    // contract 60, as number 1 of 1.
    EXPECT_EQ(um(QStringLiteral("SELECT CCO_TIP_LAN, PES_ISN, CCO_SIG, CCO_NUM, CCO_VAL_ORI, CCO_DES_HIS, IMO_ISN, CTA_ISN, "
                                "CCO_NUM_PER, CCO_QTD_PARC, CCO_TIP_QTD FROM TAB_CCO WHERE TPL_ISN = 9")),
              QStringLiteral("2 7 CAUCAO 1 3000 Fiança caução do contrato 210 60 2 1 0"));
    EXPECT_EQ(um(QStringLiteral("SELECT RES_STA FROM TAB_RES WHERE RES_ISN = 5")), QStringLiteral("0"));
    // With the switch on, the end is the due date of the last instalment: 10/07 plus two months
    // gives 10/09.
    EXPECT_EQ(um(QStringLiteral("SELECT CON_DAT_FIM_CTR FROM TAB_CON WHERE CON_ISN = 80")), QStringLiteral("10/09"));
}

TEST_F(RentSaleApprovalDbTest, ASaleLeavesThePropertySold)
{
    // Only the contract type differs from a rent: the property ends in state 6 instead of 5 and
    // the event names a sale.
    contrato(2);
    ListaParcelas lista = parcelas(QDate(2025, 7, 10), 2);
    ASSERT_TRUE(fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QString()));
    EXPECT_EQ(um(QStringLiteral("SELECT IMO_STA FROM TAB_IMO WHERE IMO_ISN = 210")), QStringLiteral("6"));
    EXPECT_EQ(eventos().last(), qMakePair(4011, QStringLiteral("Aprovação do Contrato de Venda L-0080")));
}

TEST_F(RentSaleApprovalDbTest, AnIntermediationCreatesOnlyTheCommissions)
{
    contrato();
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_INT = 1 WHERE CON_ISN = 80"));
    // One commission of type 1, two of type 2 and one of type 3. Type 1 becomes an account of
    // entry type 18, the others become accounts of entry type 19.
    exec(QStringLiteral("INSERT INTO TAB_CCN (CCN_ISN, CON_ISN, CCN_TIP, PES_ISN, CCN_VAL, CCN_DAT) VALUES "
                        "(1, 80, 1, 50, 500, '2025-07-05'), (2, 80, 2, 51, 100, '2025-07-06'), "
                        "(3, 80, 2, 9, 50, '2025-07-06'), (4, 80, 3, 9, 30, '2025-07-07')"));
    ListaParcelas lista = parcelas(QDate(2025, 7, 10), 3);
    ASSERT_TRUE(fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QString()));
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE CON_ISN = 80 AND TPL_ISN = 2")), QStringLiteral("0"));
    // CCO_NUM counts within a commission type: the two of type 2 get 1 and 2, and the one of type
    // 3 starts again at 1.
    EXPECT_EQ(um(QStringLiteral("SELECT CCO_TIP_LAN, TPL_ISN, PES_ISN, CCO_SIG, CCO_NUM, CCO_VAL_ORI, CCO_DAT_VEN, CCO_DES_HIS, "
                                "CCO_TIP_QTD, CCO_TIP_APR FROM TAB_CCO WHERE CON_ISN = 80 ORDER BY CCO_ISN")),
              QStringLiteral("2 18 50 REC-COM 1 500 05/07 CONTRATO No. L-0080 0 - | "
                             "1 19 51 PAG-COM 1 100 06/07 CONTRATO No. L-0080 0 0 | "
                             "1 19 9 PAG-COM 2 50 06/07 CONTRATO No. L-0080 0 0 | "
                             "1 19 9 PAG-COM 1 30 07/07 CONTRATO No. L-0080 0 0"));
    // The join counts the commissions that hold the key of their account: three, although four
    // accounts were created.
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM TAB_CCN C INNER JOIN TAB_CCO A ON A.CCO_ISN = C.CCO_ISN")),
              QStringLiteral("3"));
}

TEST_F(RentSaleApprovalDbTest, PendingLaunchesProrateTheFirstMonth)
{
    gPrmTipLancProp = true;
    // instalments of the launch | launches recorded: number, value, instalments
    const struct { int qtd; const char *valores; } casos[] = {
        {2, "1 100 | 2 300"}, {3, "1 100 | 2 300 | 3 300"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.qtd);
        contrato();
        pendente(1, c.qtd);
        ListaParcelas lista = parcelas(QDate(2025, 7, 10), 4);
        ASSERT_TRUE(fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QString()));
        EXPECT_EQ(um(QStringLiteral("SELECT CCO_NUM, CCO_VAL_ORI FROM TAB_CCO WHERE TPL_ISN = 30 AND CON_ISN = 80 "
                                    "ORDER BY CCO_NUM")),
                  QString::fromLatin1(c.valores));
        // Each round inserts contract 80 and launch 1 again, so the rows of the previous round
        // must go first. TAB_IMO and TAB_CHV are not cleared: the second round starts with the
        // property as the first left it.
        for (const char *t : {"TAB_CCO", "TAB_PTC", "TAB_LIM", "TAB_CON", "TAB_UNC", "TAB_CLC", "TAB_PLC", "TAB_HCH", "TAB_EVE"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }
}

TEST_F(RentSaleApprovalDbTest, TheProratedShareOfAMonth)
{
    // value | proposal | charge date | plan due date | share
    const struct { const char *valor; QDate proposta, data, vencimento; const char *parte; } casos[] = {
        {"300", QDate(2025, 6, 21), QDate(2025, 6, 25), QDate(2025, 7, 10), "100.0000"},   // 10/30
        {"310", QDate(2025, 7, 5), QDate(2025, 7, 5), QDate(2025, 7, 10), "60.0000"},      // 6/31
        {"310", QDate(2025, 12, 21), QDate(2025, 12, 25), QDate(2026, 1, 10), "110.0000"}, // 11/31 across the year
        {"100", QDate(2025, 6, 21), QDate(2025, 6, 25), QDate(2025, 7, 10), "33.3333"},    // four decimals
    };
    // The days run from the proposal, both ends included, to the end of the charge month or to the
    // due date if that comes first, over the days of the charge month. From 05/07 to 10/07 is 6 of
    // 31 days, so 310 gives 60; from 21/12 it stops at 31/12, 11 of 31 days, and gives 110.
    for (const auto &c : casos)
        EXPECT_EQ(fgValorProporcionalLancamento(reais(c.valor), c.proposta, c.data, c.vencimento).toPlain(4),
                  QString::fromLatin1(c.parte))
            << c.valor << ' ' << c.proposta.toString().toStdString();
}

TEST_F(RentSaleApprovalDbTest, TheCrmRentalProcessMovesToPhase15)
{
    // Comes before the approval, which is what has to move the process.
    fgRegistraProcessosCrm();
    contrato();
    // The process is tied to the contract by CON_ISN and starts in phase 11, with two open items,
    // 9 and 10, inserted below.
    rows().row(QStringLiteral("TAB_CRM")).set(QStringLiteral("CRM_ISN"), 1).set(QStringLiteral("CRM_TIP"), 2)
        .set(QStringLiteral("CRM_STA"), 0).set(QStringLiteral("CRM_TIP_FASE"), 11).set(QStringLiteral("CON_ISN"), 80).insert();
    exec(QStringLiteral("INSERT INTO TAB_ORM (ORM_ISN, CRM_ISN, TOC_ISN, ORM_TIP, ORM_STA) VALUES (1, 1, 9, 2, 0), (2, 1, 10, 2, 0)"));
    ListaParcelas lista = parcelas(QDate(2025, 7, 10), 2);
    ASSERT_TRUE(fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QString()));
    EXPECT_EQ(um(QStringLiteral("SELECT CRM_TIP_FASE FROM TAB_CRM WHERE CRM_ISN = 1")), QStringLiteral("15"));
    // The two open items go to status 1 and five new ones with status 0 follow, in the order of
    // their keys.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT TOC_ISN, ORM_STA FROM TAB_ORM ORDER BY ORM_ISN")).join(u' '),
              QStringLiteral("9:1 10:1 33:0 2:0 23:0 24:0 25:0"));
}

TEST_F(RentSaleApprovalDbTest, AFailureInTheLastStepLeavesEveryRow)
{
    // Turned on so that the launch is also part of the work that has to be undone.
    gPrmTipLancProp = true;
    contrato();
    pendente(1, 2);
    // Tables that only gain rows are counted; those whose rows the approval updates are compared
    // column by column.
    const QStringList consultas = {QStringLiteral("SELECT COUNT(*) FROM TAB_CCO"), QStringLiteral("SELECT COUNT(*) FROM TAB_PTC"),
                                   QStringLiteral("SELECT * FROM TAB_IMO ORDER BY IMO_ISN"),
                                   QStringLiteral("SELECT * FROM TAB_CON ORDER BY CON_ISN"), QStringLiteral("SELECT * FROM TAB_CHV"),
                                   QStringLiteral("SELECT COUNT(*) FROM TAB_HCH")};
    const QString antes = tabelas(consultas);
    falhaAoConfirmar();
    ListaParcelas lista = parcelas(QDate(2025, 7, 10), 3);
    EXPECT_FALSE(fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QString()));
    EXPECT_EQ(tabelas(consultas), antes);
    // The error event is there after the rollback, so TAB_EVE can't be among the tables compared
    // above.
    EXPECT_EQ(eventos().last(), qMakePair(4005, QStringLiteral("Erro na Aprovacao do Contrato de Locacao / Venda (ISN 80)")));
}

// A workstation stopped right before the approval's commit, then killed there (SIGKILL, as
// a power cut would) or cut off by the server ending its session (PostgreSQL), leaves every
// row as it was: the approval is stored whole or not at all.
TEST_F(RentSaleApprovalDbTest, AWorkstationKilledOrCutOffBeforeTheCommitLeavesEveryRow)
{
    // Stored before the other process starts, since that one has its own connection and sees only
    // committed rows. The same contract serves both ways of stopping, as each must leave it in
    // proposal.
    contrato();
    const QStringList consultas = {QStringLiteral("SELECT COUNT(*) FROM TAB_CCO"), QStringLiteral("SELECT COUNT(*) FROM TAB_PTC"),
                                   QStringLiteral("SELECT * FROM TAB_IMO ORDER BY IMO_ISN"),
                                   QStringLiteral("SELECT * FROM TAB_CON ORDER BY CON_ISN"), QStringLiteral("SELECT * FROM TAB_CHV"),
                                   QStringLiteral("SELECT COUNT(*) FROM TAB_HCH")};
    // The name must match a branch of RunsTheOperationItIsGiven, which otherwise fails as an
    // unknown operation.
    estacaoParadaNadaMuda(QStringLiteral("aprovacao"), consultas);
}

} // namespace

// The second workstation of the tests above: the operation it is given, on the database it
// is given, stopped right before the commit until its parent kills it or lets it go on. In
// an ordinary run it has nothing to do.
class StoppedWorkstationDbTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        // A skip here ends SetUp but TearDown still runs, which is why TearDown checks m_dm before
        // using it.
        if (!conectaEstacao(m_dm))
            GTEST_SKIP() << "started by the tests of a killed workstation";
        m_parametros = std::make_unique<ParametrosConta>();
        parametrosContaDeTeste();
        // Globals don't cross from the parent process, so the values of the parent's fixtures are
        // set again here and must be kept equal to them.
        gPesIsnUsuario = 9;
        gCrsIsnLoc = 3;
        gCrsIsnVen = 3;
        gPrmTipLancProp = false;
        gFimContratoPelasParcelas = false;
    }
    void TearDown() override
    {
        gAntesConfirmacaoOperacao = nullptr;
        if (m_dm) {
            m_dm.reset();
            // Cleared with the data module so that no later test reaches a destroyed object
            // through the global.
            DM_GER = nullptr;
        }
        ZorvanTest::TearDown();
    }

    std::unique_ptr<TDM_GER> m_dm;
    std::unique_ptr<ParametrosConta> m_parametros;
};

TEST_F(StoppedWorkstationDbTest, RunsTheOperationItIsGiven)
{
    // Installed before the operation is chosen, so whichever one runs stops at the same point.
    gAntesConfirmacaoOperacao = [] { paraAqui(sessaoEstacao()); };
    const QString operacao = operacaoEstacao();
    bool ok = false;
    if (operacao == QLatin1String("aprovacao")) {
        ListaParcelas lista;
        // The same list as parcelas(QDate(2025, 7, 10), 3), built again because that helper
        // belongs to the other fixture.
        for (int i = 0; i < 3; ++i) {
            ItemParcela item;
            item.Parcela.Data = QDate(2025, 7, 10).addMonths(i);
            item.Texto = item.Parcela.Data.toString(QStringLiteral("yyyy/MM/dd"));
            item.Parcela.Valor = reais("1000");
            item.Parcela.Sigla = QStringLiteral("ALU");
            lista.push_back(item);
        }
        ok = fgAprovaContratoLV(80, 7, lista, QDate(2025, 7, 1), QString());
    } else if (operacao == QLatin1String("aprovacao_adm")) {
        ok = fgAprovaContratoAdm(60, true, QString());
    } else if (operacao == QLatin1String("renegociacao_adm")) {
        ok = fgAprovaRenegociacaoCta(61, true, QString(), QString());
    } else {
        FAIL() << "unknown operation " << operacao.toStdString();
    }
    // The parent looks for this text: after its session is ended the operation must return false
    // and print FALHOU. A killed process never gets here.
    std::printf("RESULTADO %s\n", ok ? "OK" : "FALHOU");
    // Output to a pipe is buffered, so it is pushed out at once for the parent to read.
    std::fflush(stdout);
}
