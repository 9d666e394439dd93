// Approval, renegotiation, rescission, termination and property changes of administration
// contracts.

#include "approvals_fixture.h"

#include "contracts/approvals/admin_contract_operations.h"
#include "contracts/crm/crm_processes.h"
#include "core/contracts/admin_fee.h"

namespace {

using ui::Answer;

// State and current contract of the test properties, which are numbered from 200 up. As text,
// columns are separated by spaces, rows by a bar, and null appears as a dash: "201 1 -" is
// property 201 in state 1 with no contract.
const QString kImoveis = QStringLiteral("SELECT IMO_ISN, IMO_STA, CTA_ISN FROM TAB_IMO WHERE IMO_ISN >= 200 ORDER BY IMO_ISN");
// Links between contracts and properties, for the test contracts from 60 up. A link without
// IMN_DAT_FIM is still open; IMN_TIP_OCOR tells how it ended, 4 at a renegotiation and 5 when the
// property left the contract.
const QString kVinculos = QStringLiteral("SELECT IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_FIM, IMN_TIP_OCOR FROM TAB_IMN "
                                         "WHERE CTA_ISN >= 60 ORDER BY IMN_ISN");
// Key movements in the order they were written. The holder is in USU_ISN or PES_ISN, or in
// neither, depending on STC_ISN.
const QString kChaves = QStringLiteral("SELECT IMO_ISN, STC_ISN, USU_ISN, PES_ISN, HCH_QTD, HCH_OBS FROM TAB_HCH ORDER BY HCH_ISN");

// Tests build contracts with contrato(), run one operation and read the tables back. For refusals
// and failures they take a text snapshot with tabelas() before the call and expect the same text
// after it, so a snapshot must list the tables the operation could have written. Events are mostly
// left out of the snapshots, because a refusal or failure records one that has to survive the
// rollback.
class AdminContractDbTest : public ApprovalsDbTest
{
protected:
    // Administration contract `cta` in state `estado` of owner `dono`, its properties each
    // with a key record of 2 keys kept at the agency.
    void contrato(int cta, int estado, QVector<int> imoveis, int dono = 50)
    {
        {
            // The builder lives in its own block so that it is gone before the statements below,
            // which work on the contract's rows and on its property links.
            AdminContractBuilder b = rows().adminContract(cta);
            b.status(estado).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(dono);
            for (int imo : imoveis)
                b.property(imo);
        }
        for (int imo : imoveis) {
            // A property shared with an earlier contract is left as it is, state and key record
            // included. This is how property 200 can belong to both contract 60 and its
            // renegotiation 61.
            if (um(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = %1").arg(imo)) != QStringLiteral("0"))
                continue;
            // Under an approved contract (state 2) the property starts in state 4 and names the
            // contract; otherwise it starts in state 1 and names none.
            rows().property(imo).status(estado == 2 ? 4 : 1);
            if (estado == 2)
                exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = %1 WHERE IMO_ISN = %2").arg(cta).arg(imo));
            rows().keys(imo).set(QStringLiteral("CHV_QTD"), 2);
        }
        // The link says where the keys are kept and how many there are. An approval writes its key
        // movement from these values, hence the 1 and the 2 in the expected movements.
        exec(QStringLiteral("UPDATE TAB_IMN SET IMN_TIP_LOC_CHV = 1, IMN_QTD_CHV = 2 WHERE CTA_ISN = %1").arg(cta));
    }

    // An owner entry of the property dated `data` on a statement sent to the owner.
    void lancamentoEnviado(int imo, const QDate &data)
    {
        // Three rows make the case: statement 90 in state 3, account 900 on that statement, and a
        // TAB_PTC row tying the property to the account through CCO_ISN_DES. The keys 90 and 900
        // are fixed, so a test can call this only once.
        rows().receipt(90).set(QStringLiteral("REP_STA"), 3);
        rows().account(900).entryType(3).due(data).set(QStringLiteral("CCO_TIP_LAN"), 3).set(QStringLiteral("REP_ISN"), 90);
        exec(QStringLiteral("INSERT INTO TAB_PTC (PTC_ISN, IMO_ISN, TPL_ISN, PTC_TIP_QTD, PTC_TIP_EFE, PTC_DAT, CCO_ISN_DES) "
                            "VALUES (900, %1, 2, 0, 1, '%2', 900)")
                 .arg(imo)
                 .arg(data.toString(QStringLiteral("yyyy-MM-dd"))));
    }
};

// ---------------------------------------------------------------------------------------
// Approval

TEST_F(AdminContractDbTest, ApprovalWithoutCrmProcessSetsTheContractAndItsProperties)
{
    // waived inspection | property state
    const struct { bool dispensa; int estado; } casos[] = {{true, 4}, {false, 2}};
    // The cases run on contracts 60 and 61 with properties 260 and 261, so neither sees the rows
    // of the other. Both have owner 50, which lets the check after the loop prove that a second
    // approval adds no second owner record.
    int cta = 60;
    for (const auto &c : casos) {
        const int imo = 200 + cta;
        contrato(cta, 1, {imo});
        // Advertising settings placed on the contract; the approval must copy all four to the
        // property, which is the "1 80 4 3" expected below.
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_TIP_ANU_ALU = 1, CTA_VAL_ANU_ALU = 80, CTA_TIP_DEB_ANL = 4, "
                            "CTA_TIP_DEB_ANV = 3 WHERE CTA_ISN = %1").arg(cta));
        ASSERT_TRUE(fgAprovaContratoAdm(cta, c.dispensa, QString()));
        EXPECT_EQ(um(QStringLiteral("SELECT IMO_STA, CTA_ISN, IMO_TIP_ANU_ALU, IMO_VAL_ANU_ALU, IMO_TIP_DEB_ANL, IMO_TIP_DEB_ANV "
                                    "FROM TAB_IMO WHERE IMO_ISN = %1").arg(imo)),
                  QStringLiteral("%1 %2 1 80 4 3").arg(c.estado).arg(cta));
        EXPECT_EQ(um(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = %1").arg(cta)), QStringLiteral("2"));
        EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, STC_ISN, USU_ISN, HCH_QTD FROM TAB_HCH WHERE IMO_ISN = %1").arg(imo)),
                  QStringLiteral("%1 1 5 2").arg(imo));
        ++cta;
    }
    // The owner got an owner record once; no CRM row was written.
    EXPECT_EQ(um(QStringLiteral("SELECT PES_ISN, TRE_ISN, PRO_TIP_LEAO FROM TAB_PRO")), QStringLiteral("50 1 0"));
    // The two counts are joined as text, so "00" means that both tables are empty.
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM TAB_CRM")) + um(QStringLiteral("SELECT COUNT(*) FROM TAB_ORM")),
              QStringLiteral("00"));
    // Only the last event is compared, and that is the one of contract 61, the second case.
    EXPECT_EQ(eventos().last(), qMakePair(4010, QStringLiteral("Aprovação do Contrato de Administração ADM-61")));
}

TEST_F(AdminContractDbTest, ApprovalMovesTheCrmProcessOfTheContractPhase)
{
    // The approval reaches the CRM only once its processes are registered, so this must come
    // before the first approval.
    fgRegistraProcessosCrm();
    // waived inspection | phase after | occurrence types
    const struct { bool dispensa; const char *fase; const char *ocorrencias; } casos[] = {
        {true, "2", "17 19"}, {false, "3", "2 10"}};
    int cta = 60;
    for (const auto &c : casos) {
        contrato(cta, 1, {200 + cta});
        // An open process of the contract, in phase 2. With the inspection waived it is expected
        // to stay in phase 2 and gain occurrences 17 and 19; without the waiver it goes on to
        // phase 3 with 2 and 10.
        rows().row(QStringLiteral("TAB_CRM")).set(QStringLiteral("CRM_ISN"), cta).set(QStringLiteral("CRM_TIP"), 1)
            .set(QStringLiteral("CRM_STA"), 0).set(QStringLiteral("CRM_TIP_FASE"), 2).set(QStringLiteral("CTA_ISN"), cta).insert();
        ASSERT_TRUE(fgAprovaContratoAdm(cta, c.dispensa, QString()));
        EXPECT_EQ(um(QStringLiteral("SELECT CRM_TIP_FASE FROM TAB_CRM WHERE CRM_ISN = %1").arg(cta)), QString::fromLatin1(c.fase));
        EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT TOC_ISN FROM TAB_ORM WHERE CRM_ISN = %1 ORDER BY ORM_ISN").arg(cta))
                      .join(u' '),
                  QString::fromLatin1(c.ocorrencias));
        ++cta;
    }
    // The responsibles of the commitments were asked before the transaction (checked at
    // the end of every test).
    EXPECT_FALSE(perguntas().isEmpty());
}

// Situations 1 and 3 put the keys with the current user, 5; situation 2 puts them with the person
// passed in, 50; situation 5 records a movement without a holder. Situations 6 and 7 write no
// movement and still return true, so the result does not tell whether a row was written.
TEST_F(AdminContractDbTest, KeyMovementsFollowTheHolderRule)
{
    // situation | holder columns written (user, person) or no movement
    const struct { int situacao; const char *linha; } casos[] = {
        {1, "1 5 -"}, {3, "3 5 -"}, {2, "2 - 50"}, {5, "5 - -"}, {7, ""}, {6, ""}};
    int imo = 200;
    for (const auto &c : casos) {
        // A new property per case keeps each query down to the movement of that case. It has no
        // key record, so the call must cope with that as well.
        rows().property(imo);
        ASSERT_TRUE(fgMovimentaChavesContratoAdm(imo, c.situacao, 50, hoje, 1, QString()));
        EXPECT_EQ(um(QStringLiteral("SELECT STC_ISN, USU_ISN, PES_ISN FROM TAB_HCH WHERE IMO_ISN = %1").arg(imo)),
                  QString::fromLatin1(c.linha))
            << c.situacao;
        ++imo;
    }
    // Keys that come back from a visitor through a contract operation offer no CRM process.
    rows().property(220);
    // The keys are out with visitor 3 when the call brings them back. The movement must get
    // HCH_TIP_MOV 2, and no message may appear.
    rows().keys(220).situation(4).visitor(3);
    ASSERT_TRUE(fgMovimentaChavesContratoAdm(220, 1, 50, hoje, 1, QString()));
    EXPECT_EQ(um(QStringLiteral("SELECT HCH_TIP_MOV FROM TAB_HCH WHERE IMO_ISN = 220")), QStringLiteral("2"));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(AdminContractDbTest, AFailureInTheLastStepOfTheApprovalLeavesEveryRow)
{
    fgRegistraProcessosCrm();
    contrato(60, 1, {200, 201});
    rows().row(QStringLiteral("TAB_CRM")).set(QStringLiteral("CRM_ISN"), 1).set(QStringLiteral("CRM_TIP"), 1)
        .set(QStringLiteral("CRM_STA"), 0).set(QStringLiteral("CRM_TIP_FASE"), 2).set(QStringLiteral("CTA_ISN"), 60).insert();
    // The snapshot spans contract, properties, links, keys, owner record and CRM, since one
    // approval writes to all of them and they must be undone together.
    const QStringList consultas = {kImoveis, kVinculos, kChaves, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN"),
                                   QStringLiteral("SELECT COUNT(*) FROM TAB_PRO"), QStringLiteral("SELECT * FROM TAB_CRM"),
                                   QStringLiteral("SELECT COUNT(*) FROM TAB_ORM"), QStringLiteral("SELECT * FROM TAB_CHV")};
    const QString antes = tabelas(consultas);
    // Called after the setup and the snapshot, so that the simulated failure hits the approval and
    // not the preparation.
    falhaAoConfirmar();
    EXPECT_FALSE(fgAprovaContratoAdm(60, true, QString()));
    EXPECT_EQ(tabelas(consultas), antes);
    // The event is there although everything else was rolled back, so it has to be written outside
    // the transaction that failed.
    EXPECT_EQ(eventos().last(), qMakePair(50003, QStringLiteral("Erro Aprovando Contrato de Administração")));
    EXPECT_TRUE(log().contains(QStringLiteral(" .. falha simulada")));
}

// Stopped right before the commit and killed there, or cut off by the server: every row as
// before.
TEST_F(AdminContractDbTest, AWorkstationKilledOrCutOffBeforeTheApprovalsCommitLeavesEveryRow)
{
    fgRegistraProcessosCrm();
    contrato(60, 1, {200, 201});
    // The operation is given by name and is not called from this test. The list holds the queries
    // whose results must be the same before and after the interruption.
    estacaoParadaNadaMuda(QStringLiteral("aprovacao_adm"),
                          {kImoveis, kVinculos, kChaves, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN"),
                           QStringLiteral("SELECT COUNT(*) FROM TAB_PRO"), QStringLiteral("SELECT COUNT(*) FROM TAB_ORM"),
                           QStringLiteral("SELECT * FROM TAB_CHV")});
}

// ---------------------------------------------------------------------------------------
// Renegotiation

class RenegotiationDbTest : public AdminContractDbTest
{
protected:
    // Contract 60 must be built before 61: properties 200 and 201 are created by the first call
    // and start in state 4, while 202 is created by the second and starts in state 1.
    void SetUp() override
    {
        AdminContractDbTest::SetUp();
        data = hoje.addDays(-10);
        // Contract 60 holds 200 and 201; its renegotiation 61 keeps 200, adds 202 and
        // leaves 201 out.
        contrato(60, 2, {200, 201});
        contrato(61, 1, {200, 202});
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 60 WHERE IMO_ISN = 200"));
        // CTA_ISN_NEG marks 61 as the renegotiation of 60, and CTA_DAT is the date from which it
        // counts.
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_ISN_NEG = 60, CTA_DAT = '%1' WHERE CTA_ISN = 61")
                 .arg(data.toString(QStringLiteral("yyyy-MM-dd"))));
        // Leaving 201 out of the new contract is recorded explicitly in TAB_IMX.
        rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("IMX_ISN"), 1).set(QStringLiteral("CTA_ISN"), 61)
            .set(QStringLiteral("IMO_ISN"), 201).insert();
    }
    // Date of the renegotiation, ten days back. The tests place their entries before or after it
    // to decide what the renegotiation touches.
    QDate data;
};

TEST_F(RenegotiationDbTest, TheRenegotiationTakesOverAndTheExcludedPropertyIsFreedWhateverTheKeyAnswer)
{
    // key-return answer | key movements of the excluded property
    const struct { Answer resposta; const char *chaves; } casos[] = {{Answer::No, ""}, {Answer::Yes, "201 2 - 50 2 RET"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.resposta == Answer::Yes ? "yes" : "no");
        // Starting state of the case; the check at the end of the loop body compares against it,
        // to prove that the manual reset missed nothing the next case depends on.
        const QString inicio = tabelas({kImoveis, kVinculos, QStringLiteral("SELECT CTA_ISN, CTA_STA FROM TAB_CTA ORDER BY 1")});
        recorder->answers = {c.resposta};
        // The third argument becomes the note on the movement of newly added keys, the fourth the
        // note on keys returned to the owner.
        ASSERT_TRUE(fgAprovaRenegociacaoCta(61, true, QStringLiteral("NOVA"), QStringLiteral("RET")));
        EXPECT_EQ(perguntas(), QStringList{QStringLiteral("Registra retorno de chaves, dos imóveis excluídos, ao proprietário ?")});
        // The answer about the keys has no say in this: 200 and 202 end under 61 in state 4, and
        // 201 is free in state 1 for both No and Yes.
        EXPECT_EQ(textoConsulta(kImoveis), QStringLiteral("200 4 61 | 201 1 - | 202 4 61"));
        EXPECT_EQ(um(QStringLiteral("SELECT CTA_ISN, CTA_STA FROM TAB_CTA WHERE CTA_ISN IN (60, 61) ORDER BY 1")),
                  QStringLiteral("60 4 | 61 2"));
        // The links of the old contract end for different reasons: 200 goes on in the new contract
        // and gets 4, 201 leaves and gets 5.
        EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, IMN_TIP_OCOR FROM TAB_IMN WHERE CTA_ISN = 60 ORDER BY IMO_ISN")),
                  QStringLiteral("200 4 | 201 5"));
        // Only the property new in the family gets its keys moved; 200 was in contract 60.
        EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, STC_ISN, USU_ISN, PES_ISN, HCH_QTD, HCH_OBS FROM TAB_HCH "
                                    "WHERE IMO_ISN <> 201 ORDER BY HCH_ISN")),
                  QStringLiteral("202 1 5 - 2 NOVA"));
        // With No there is no movement and the text is empty; with Yes the 2 keys go to owner 50,
        // in situation 2, with the note RET.
        EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, STC_ISN, USU_ISN, PES_ISN, HCH_QTD, HCH_OBS FROM TAB_HCH "
                                    "WHERE IMO_ISN = 201")),
                  QString::fromLatin1(c.chaves));
        EXPECT_EQ(eventos().last().first, 4012);
        // Back to the start for the next case.
        exec(QStringLiteral("DELETE FROM TAB_HCH"));
        exec(QStringLiteral("DELETE FROM TAB_EVE"));
        // There is no WHERE, so every link is reopened, those of both contracts.
        exec(QStringLiteral("UPDATE TAB_IMN SET IMN_DAT_FIM = NULL, IMN_TIP_OCOR = NULL"));
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 60, IMO_STA = 4 WHERE IMO_ISN IN (200, 201)"));
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = NULL, IMO_STA = 1 WHERE IMO_ISN = 202"));
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 2 WHERE CTA_ISN = 60"));
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 1 WHERE CTA_ISN = 61"));
        // The questions are compared as a complete list, so the ones from this case must not
        // remain for the next.
        recorder->clear();
        EXPECT_EQ(tabelas({kImoveis, kVinculos, QStringLiteral("SELECT CTA_ISN, CTA_STA FROM TAB_CTA ORDER BY 1")}), inicio);
    }
}

TEST_F(RenegotiationDbTest, EntriesOnASentStatementRefuseTheRenegotiationWithNothingChanged)
{
    // Five days after the renegotiation date, so the entry falls in the period that the new
    // contract takes over and its statement has already gone out.
    lancamentoEnviado(200, data.addDays(5));
    const QStringList consultas = {kImoveis, kVinculos, kChaves, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN"),
                                   QStringLiteral("SELECT * FROM TAB_PTC ORDER BY PTC_ISN")};
    const QString antes = tabelas(consultas);
    EXPECT_FALSE(fgAprovaRenegociacaoCta(61, true, QString(), QString()));
    EXPECT_EQ(tabelas(consultas), antes);
    EXPECT_EQ(tiposEventos(), QList<int>{6026});
    // The event lists the properties of the new contract, 200 and 202, not just 200, which has the
    // entry. The excluded 201 is absent.
    EXPECT_EQ(eventos().last().second, QStringLiteral("Códigos Imóveis: 200,202"));
    // The refusal comes before the question about the keys, so the user is not asked about an
    // operation that will not happen.
    EXPECT_TRUE(perguntas().isEmpty());
}

TEST_F(RenegotiationDbTest, ALegalPersonOwnerLosesTheOpenIncomeTaxAccountsFromTheRenegotiationDate)
{
    // Person 51 becomes the owner in contract 61 only; contract 60 keeps owner 50.
    exec(QStringLiteral("UPDATE TAB_PCT SET PES_ISN = 51 WHERE CTA_ISN = 61"));
    // IRRF accounts of 200: before the date, open after it, paid after it.
    rows().account(700).entryType(15).property(200).due(data.addDays(-5));
    // Of the three accounts only this one is both open and due after the renegotiation. Account
    // 700 is due before it and 702 is settled, so both must stay.
    rows().account(701).entryType(15).property(200).due(data.addDays(20));
    rows().account(702).entryType(15).property(200).due(data.addDays(20)).settlement(2);
    // Both rows carry the same date, 20 days before the renegotiation. Row 2 therefore disappears
    // because its account 701 is removed, not because of its own date. The date is given once, and
    // arg() fills both places marked %1.
    exec(QStringLiteral("INSERT INTO TAB_PTC (PTC_ISN, IMO_ISN, TPL_ISN, PTC_TIP_QTD, PTC_DAT, CCO_ISN_ORI) VALUES "
                        "(1, 200, 15, 0, '%1', 700), (2, 200, 15, 0, '%1', 701)")
             .arg(data.addDays(-20).toString(QStringLiteral("yyyy-MM-dd"))));
    recorder->answers = {Answer::No};
    ASSERT_TRUE(fgAprovaRenegociacaoCta(61, true, QString(), QString()));
    EXPECT_EQ(um(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE TPL_ISN = 15 ORDER BY CCO_ISN")), QStringLiteral("700 | 702"));
    EXPECT_EQ(um(QStringLiteral("SELECT PTC_ISN FROM TAB_PTC WHERE TPL_ISN = 15 ORDER BY PTC_ISN")), QStringLiteral("1"));
}

TEST_F(RenegotiationDbTest, AFailureInTheLastStepLeavesEveryRow)
{
    const QStringList consultas = {kImoveis, kVinculos, kChaves, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN"),
                                   QStringLiteral("SELECT COUNT(*) FROM TAB_PRO")};
    const QString antes = tabelas(consultas);
    falhaAoConfirmar();
    // Yes makes the return of the keys part of the operation, so the unchanged kChaves also shows
    // that those movements are rolled back.
    recorder->answers = {Answer::Yes};
    EXPECT_FALSE(fgAprovaRenegociacaoCta(61, true, QString(), QString()));
    EXPECT_EQ(tabelas(consultas), antes);
    EXPECT_EQ(eventos().last().first, 50003);
}

TEST_F(RenegotiationDbTest, AWorkstationKilledOrCutOffBeforeTheCommitLeavesEveryRow)
{
    // The links, the key movements and the account count are in the list because a renegotiation
    // can end links, move keys and delete accounts.
    estacaoParadaNadaMuda(QStringLiteral("renegociacao_adm"),
                          {kImoveis, kVinculos, kChaves, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN"),
                           QStringLiteral("SELECT COUNT(*) FROM TAB_PRO"), QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")});
}

// ---------------------------------------------------------------------------------------
// Rescission and termination

class RescissionDbTest : public AdminContractDbTest
{
protected:
    void SetUp() override
    {
        AdminContractDbTest::SetUp();
        // Property 200 is the only one with an open link, so it is the one a rescission or
        // termination has to free.
        contrato(60, 2, {200});
        // A link that had ended before, at a renegotiation.
        rows().property(201);
        // This link is already closed, with its own date and occurrence 4. Later tests check that
        // ending contract 60 does not overwrite them.
        exec(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_INI, IMN_DAT_FIM, IMN_TIP_OCOR) "
                            "VALUES (50, 60, 201, '2024-01-01 00:00:00', '2024-06-30 00:00:00', 4)"));
    }
    // A pending advertising debit of the property.
    void anuncio(int isn, int imo, int tipo, const char *valor = "80")
    {
        // AND_STA 0 means pending; it becomes 2 when the debit is charged and 1 when it is
        // amnestied. The description carries the number, so a charged entry can be traced back to
        // its debit.
        rows().row(QStringLiteral("TAB_AND")).set(QStringLiteral("AND_ISN"), isn).set(QStringLiteral("IMO_ISN"), imo)
            .set(QStringLiteral("CTA_ISN"), 60).set(QStringLiteral("AND_VAL"), reais(valor))
            .set(QStringLiteral("AND_DES_HIS"), QStringLiteral("ANÚNCIO %1").arg(isn)).set(QStringLiteral("AND_TIP_ANU"), tipo)
            .set(QStringLiteral("AND_STA"), 0).insert();
    }
};

// The two settings differ, so the two debits take different paths in one rescission. Debit 1 ends
// in state 2 and produces an entry of type 10 for 80 against owner 50, with the debit's
// description; debit 2 ends in state 1 and produces no entry.
TEST_F(RescissionDbTest, RescissionChargesOrAmnestiesTheAdvertisingBySetting)
{
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_DEB_ANL = 4, IMO_TIP_DEB_ANV = 3 WHERE IMO_ISN = 200"));
    anuncio(1, 200, 1);
    anuncio(2, 200, 2);
    // The answers follow the order of the questions: Yes confirms the rescission and No declines
    // the return of the keys, which is why no movement is expected at the end.
    recorder->answers = {Answer::Yes, Answer::No};
    ASSERT_TRUE(fgCancelaContratoAdm(60, hoje));
    EXPECT_EQ(um(QStringLiteral("SELECT AND_ISN, AND_STA FROM TAB_AND ORDER BY AND_ISN")), QStringLiteral("1 2 | 2 1"));
    EXPECT_EQ(um(QStringLiteral("SELECT TPL_ISN, PES_ISN, PTC_VAL_ORI, PTC_DES_HIS FROM TAB_PTC WHERE TPL_ISN = 10")),
              QStringLiteral("10 50 80 ANÚNCIO 1"));
    EXPECT_EQ(um(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 60")), QStringLiteral("5"));
    // Property 200 is freed: state 1 and no contract. Property 201 keeps its state, because its
    // link had ended before.
    EXPECT_EQ(textoConsulta(kImoveis), QStringLiteral("200 1 - | 201 4 -"));
    EXPECT_EQ(perguntas(), (QStringList{QStringLiteral("Confirma rescisão do contrato ?"),
                                        QStringLiteral("Deseja registrar retorno de chaves ao proprietário ?")}));
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("Cancelamento efetuado com sucesso !!")});
    EXPECT_EQ(eventos().last(), qMakePair(4026, QStringLiteral("Rescisão de Contrato de Administração ADM-60")));
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH")), QStringLiteral("0"));
}

TEST_F(RescissionDbTest, OnlyTheOpenLinksEndAndEarlierOnesKeepTheirDates)
{
    // The first Yes confirms the rescission, the second accepts the return of the keys.
    recorder->answers = {Answer::Yes, Answer::Yes, Answer::No};
    ASSERT_TRUE(fgCancelaContratoAdm(60, hoje));
    // Only the open link of 200 gets today's date and occurrence 5. The link of 201 still shows
    // 30/06 and 4, which a blanket update of the contract's links would have overwritten.
    EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, IMN_DAT_FIM, IMN_TIP_OCOR FROM TAB_IMN WHERE CTA_ISN = 60 ORDER BY IMO_ISN")),
              QStringLiteral("200 %1 5 | 201 30/06 4").arg(hoje.toString(QStringLiteral("dd/MM"))));
    // The keys went back to the owner.
    EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, STC_ISN, PES_ISN, HCH_QTD FROM TAB_HCH")), QStringLiteral("200 2 50 2"));
}

TEST_F(RescissionDbTest, TerminationAmnestiesEveryPendingDebit)
{
    // Both settings hold the same value here, and both debits end in state 1 without an entry of
    // type 10.
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_DEB_ANL = 4, IMO_TIP_DEB_ANV = 4 WHERE IMO_ISN = 200"));
    anuncio(1, 200, 1);
    anuncio(2, 200, 2);
    recorder->answers = {Answer::Yes, Answer::No};
    ASSERT_TRUE(fgEncerraContratoAdm(60, hoje));
    EXPECT_EQ(um(QStringLiteral("SELECT AND_ISN, AND_STA FROM TAB_AND ORDER BY AND_ISN")), QStringLiteral("1 1 | 2 1"));
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 10")), QStringLiteral("0"));
    // Termination leaves the contract in state 6, rescission in state 5; the events differ as
    // well, 4014 and 4026.
    EXPECT_EQ(um(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 60")), QStringLiteral("6"));
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("Encerramento efetuado com sucesso !!")});
    EXPECT_EQ(eventos().last(), qMakePair(4014, QStringLiteral("Encerramento do Contrato de Administração ADM-60")));
}

TEST_F(RescissionDbTest, DecliningOrARentContractChangesNothingAndAnswersTrue)
{
    // The count of events is part of this snapshot, so declining must not leave an event either.
    const QStringList consultas = {kImoveis, kVinculos, kChaves, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN"),
                                   QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")};
    const QString antes = tabelas(consultas);
    recorder->answers = {Answer::No};
    // A declined operation returns true, so a caller cannot take true to mean that the contract
    // has ended; false is left for errors.
    EXPECT_TRUE(fgCancelaContratoAdm(60, hoje));
    recorder->answers = {Answer::No};
    EXPECT_TRUE(fgEncerraContratoAdm(60, hoje));
    EXPECT_EQ(tabelas(consultas), antes);

    rows().contract(80).status(1).unit(200);
    // Naming the rent contract on the property does not disturb the snapshot, since kImoveis does
    // not select CON_ISN.
    exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = 80 WHERE IMO_ISN = 200"));
    // Drops the questions asked above; the empty list checked below then shows that the block
    // comes before the confirmation is asked.
    recorder->clear();
    EXPECT_TRUE(fgCancelaContratoAdm(60, hoje));
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("Um ou mais imóveis do contrato participam de contrato de locação/venda. "
                                                   "O contrato não pode ser cancelado.")});
    EXPECT_TRUE(perguntas().isEmpty());
    EXPECT_EQ(tabelas(consultas), antes);
}

TEST_F(RescissionDbTest, AReturnedPropertyBlocksTheRescissionButNotTheTermination)
{
    // A property given back by its tenant (state 3) still names its rent contract.
    rows().contract(80).status(5).unit(200);
    exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = 80, IMO_STA = 3 WHERE IMO_ISN = 200"));
    // Returns true although the rescission is blocked, so the contract state, still 2, is what
    // shows the result.
    EXPECT_TRUE(fgCancelaContratoAdm(60, hoje));
    EXPECT_EQ(um(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 60")), QStringLiteral("2"));
    recorder->clear();
    recorder->answers = {Answer::Yes, Answer::No};
    // On the same rows the termination goes through and takes the contract to state 6, so the two
    // operations must not share this check.
    EXPECT_TRUE(fgEncerraContratoAdm(60, hoje));
    EXPECT_EQ(um(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 60")), QStringLiteral("6"));
}

TEST_F(RescissionDbTest, EntriesOnASentStatementStopTheExclusion)
{
    // Three days after today, so the exclusion would affect an entry whose statement has already
    // been sent.
    lancamentoEnviado(200, hoje.addDays(3));
    const QString antes = tabelas({kImoveis, kVinculos, kChaves});
    // The properties are passed as text, a list separated by commas, followed by the contract.
    EXPECT_FALSE(fgExcluiImoveisContratoAdm(QStringLiteral("200"), 60));
    EXPECT_EQ(tabelas({kImoveis, kVinculos, kChaves}), antes);
    ASSERT_FALSE(caixas().isEmpty());
    EXPECT_EQ(caixas().first(), QStringLiteral(" Existe PC enviada que será afetada pelo processo !!"));
}

TEST_F(RescissionDbTest, AFailureRollsTheRescissionBackWithEvent4006)
{
    recorder->answers = {Answer::Yes, Answer::No};
    const QString antes = tabelas({kImoveis, kVinculos, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN")});
    // One call is enough for both operations below: the simulated failure is still active when the
    // termination runs.
    falhaAoConfirmar();
    EXPECT_FALSE(fgCancelaContratoAdm(60, hoje));
    EXPECT_EQ(tabelas({kImoveis, kVinculos, QStringLiteral("SELECT * FROM TAB_CTA ORDER BY CTA_ISN")}), antes);
    // Both failures use event 4006 and differ in the text, which names the contract by its ISN and
    // not by its ADM description.
    EXPECT_EQ(eventos().last(), qMakePair(4006, QStringLiteral("Erro no cancelamento do Contrato de Administração (ISN 60)")));
    recorder->answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(fgEncerraContratoAdm(60, hoje));
    EXPECT_EQ(eventos().last(), qMakePair(4006, QStringLiteral("Erro no Encerramento do Contrato de Administração (ISN 60)")));
    // The text is matched literally, number included, so rewording the log message in the
    // operation breaks this test.
    EXPECT_TRUE(log().contains(QStringLiteral(" erro tela renegociacoes linha 2840 .. falha simulada")));
}

// ---------------------------------------------------------------------------------------
// Property changes

TEST_F(AdminContractDbTest, APropertyInARentContractInProposalCannotBeExcluded)
{
    contrato(60, 2, {200, 201});
    // Property 200 gets a rent contract in state 1, while 201 stays free of one, so the list below
    // mixes a blocked property with one that could leave.
    rows().contract(80).status(1).unit(200);
    exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = 80 WHERE IMO_ISN = 200"));
    const QStringList consultas = {kImoveis, kVinculos, kChaves, QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")};
    const QString antes = tabelas(consultas);
    // The list is all or nothing: one blocked property keeps 201 in the contract too.
    EXPECT_FALSE(fgExcluiImoveisContratoAdm(QStringLiteral("200,201"), 60));
    EXPECT_EQ(tabelas(consultas), antes);
    // Two boxes in a fixed order: first the reason for the refusal, then the general error with
    // the list and the contract.
    ASSERT_EQ(caixas().size(), 2);
    EXPECT_TRUE(caixas()[0].startsWith(QStringLiteral("Existem imóveis a serem excluídos do contrato \rque fazem parte")));
    EXPECT_TRUE(caixas()[1].startsWith(QStringLiteral(" Erro excluindo imóvel 200,201 do contrato de administração com ISN 60.. ")));

    // The other one leaves: its link ends, the keys go back to the owner.
    recorder->clear();
    ASSERT_TRUE(fgExcluiImoveisContratoAdm(QStringLiteral("201"), 60));
    EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, IMN_TIP_OCOR FROM TAB_IMN WHERE IMN_DAT_FIM IS NOT NULL")), QStringLiteral("201 5"));
    EXPECT_EQ(textoConsulta(kImoveis), QStringLiteral("200 4 60 | 201 1 -"));
    // The caller gives no note here; the exclusion supplies this text itself, and the 2 keys go
    // back to owner 50 without a question being asked.
    EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, STC_ISN, PES_ISN, HCH_QTD, HCH_OBS FROM TAB_HCH")),
              QStringLiteral("201 2 50 2 Retorno de chaves por retirada de imóvel"));
    EXPECT_EQ(eventos().last(), qMakePair(1008, QStringLiteral("Exclusão do imóvel 201 do contrato de administração ADM-60")));
}

TEST_F(AdminContractDbTest, InclusionAndFeeChanges)
{
    contrato(60, 2, {200});
    rows().property(201).status(1);
    TRegImo_Int item;
    item.IsnImovel = 201;
    // Situation 5 has no holder, so the movement expected below has neither user nor person, only
    // the 3 keys.
    item.SituacaoChave = 5;
    item.QtdChaves = 3;
    item.TaxaAdm = reais("8");
    item.DataInicio = hoje;
    // With false as the last argument the new property ends in state 2, not in state 4 like
    // property 200.
    ASSERT_TRUE(fgIncluiImoveisContratoAdm(item, 60, false));
    EXPECT_EQ(um(QStringLiteral("SELECT IMO_ISN, IMN_TIP_LOC_CHV, IMN_QTD_CHV, IMN_VAL_TAX_ADM FROM TAB_IMN WHERE IMO_ISN = 201")),
              QStringLiteral("201 5 3 8"));
    EXPECT_EQ(textoConsulta(kImoveis), QStringLiteral("200 4 60 | 201 2 60"));
    EXPECT_EQ(um(QStringLiteral("SELECT STC_ISN, USU_ISN, PES_ISN, HCH_QTD FROM TAB_HCH WHERE IMO_ISN = 201")),
              QStringLiteral("5 - - 3"));
    EXPECT_EQ(eventos().last(), qMakePair(1007, QStringLiteral("Inclusão do imóvel 201 do contrato de administração ADM-60")));

    // The inclusion chose the link's key, so it is read back before the fee is changed through it.
    const int imn = um(QStringLiteral("SELECT IMN_ISN FROM TAB_IMN WHERE IMO_ISN = 201")).toInt();
    // The same change made twice writes two history rows; repeats are not merged. The inclusion
    // itself writes none, as its fee of 8 is on the link but not in TAB_HAT.
    ASSERT_TRUE(fgAlteraTaxaAdmImovel(imn, 1, 2, reais("9")));
    ASSERT_TRUE(fgAlteraTaxaAdmImovel(imn, 1, 2, reais("9")));
    EXPECT_EQ(um(QStringLiteral("SELECT IMN_ISN, HAT_VAL_TAX FROM TAB_HAT ORDER BY HAT_ISN")),
              QStringLiteral("%1 9 | %1 9").arg(imn));
    EXPECT_EQ(fgPegaTaxaAdmVigente(imn, hoje), reais("9"));
    // The change also rewrites the link: key location from 5 to 1, keys from 3 to 2 and the fee
    // from 8 to 9, which agrees with the fee in force today.
    EXPECT_EQ(um(QStringLiteral("SELECT IMN_TIP_LOC_CHV, IMN_QTD_CHV, IMN_VAL_TAX_ADM FROM TAB_IMN WHERE IMN_ISN = %1").arg(imn)),
              QStringLiteral("1 2 9"));
}

} // namespace
