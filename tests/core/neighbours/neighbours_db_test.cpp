// What the core calls of the contract and property modules: finding open CRM processes,
// referral points, and the suspension-reason prompt.

#include "support/lookup_db_test.h"

#include "core/neighbours/crm.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "core/neighbours/referral_points.h"
#include "core/neighbours/suspension_reason.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

class NeighboursDbTest : public LookupDbTest
{
};

TEST_F(NeighboursDbTest, OpenProcessesAreFoundByKindKeyAndPhase)
{
    // key | kind | status | phase | visitor | contract | property
    const struct { int crm, tip, sta; std::optional<int> fase; int clp, con, imo; } processos[] = {
        {1, 2, 0, std::nullopt, 9, 0, 0},   // rental of visitor 9, no phase
        {2, 2, 0, 11, 0, 30, 0},            // rental of contract 30, phase 11
        {3, 2, 2, std::nullopt, 8, 0, 0},   // closed rental of visitor 8
        {4, 1, 0, 0, 7, 0, 20},             // acquisition of property 20 by visitor 7, phase 0
        {5, 3, 0, 16, 0, 30, 0},            // termination of contract 30, phase 16
    };
    for (const auto &p : processos) {
        RowBuilder r(QStringLiteral("TAB_CRM"));
        r.set("CRM_ISN", p.crm).set("CRM_TIP", p.tip).set("CRM_STA", p.sta);
        if (p.fase)
            r.set("CRM_TIP_FASE", *p.fase);
        if (p.clp) r.set("CLP_ISN", p.clp);
        if (p.con) r.set("CON_ISN", p.con);
        if (p.imo) r.set("IMO_ISN", p.imo);
        r.insert();
    }
    const struct { const char *oque; int tipo, fase; const char *chave; int seletor, esperado; } casos[] = {
        {"rental of a visitor, no phase", 2, 0, "9", 0, 1},
        {"rental, negative phase is no phase", 2, -1, "9", 0, 1},
        {"rental of a closed process", 2, 0, "8", 0, 0},
        {"rental of a contract in its phase", 2, 11, "30", 1, 2},
        {"rental of a contract, other phase", 2, 12, "30", 1, 0},
        {"acquisition of a property", 1, 0, "20", 2, 4},
        {"acquisition by a list of visitors", 1, 0, "5, 7", 1, 4},
        {"termination, any phase", 3, -1, "30", 0, 5},
        {"termination, no phase", 3, 0, "30", 0, 0},
        {"search kind: never asked", 4, 0, "1", 0, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgLocalizaProcessoCrm(c.tipo, c.fase, QString::fromLatin1(c.chave), c.seletor), c.esperado) << c.oque;
    EXPECT_TRUE(recorder->empty());

    // A key text that is no number (never part of the statement) is an error: told, logged, 0.
    EXPECT_EQ(fgLocalizaProcessoCrm(1, 0, QStringLiteral("7) or (1=1"), 1), 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro verificando se existe processo ativo ..")));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro verificando se existe processo ativo ..")));
}

// A new process keeps keys below 1 as null, and a creation that failed leaves no row and
// no key behind.
TEST_F(NeighboursDbTest, ANewProcessStoresMissingKeysAsNullAndAFailedOneLeavesNothing)
{
    gPesIsnUsuario = 0;
    clCRM p;
    p.PES_ISN = 0;
    p.PES_ISN_RESP = -1;
    p.CLP_ISN = 9;
    p.IMO_ISN = 0;
    p.CRM_TIP = 2;
    p.CRM_DAT = QDateTime(QDate(2026, 5, 4), QTime(10, 30));
    ASSERT_TRUE(p.CriaProcesso());
    ASSERT_GT(p.CRM_ISN, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CRM WHERE PES_ISN IS NULL AND PES_ISN_RESP IS NULL "
                                    "AND IMO_ISN IS NULL AND CLP_ISN = 9")),
              QStringLiteral("1"));

    // The occurrence cannot be written: the process row goes with it.
    exec(QStringLiteral("ALTER TABLE TAB_ORM RENAME TO TAB_ORM_FORA"));
    clCRM falha;
    falha.CLP_ISN = 8;
    falha.CRM_TIP = 2;
    const bool criou = falha.CriaProcesso();
    exec(QStringLiteral("ALTER TABLE TAB_ORM_FORA RENAME TO TAB_ORM"));
    EXPECT_FALSE(criou);
    EXPECT_EQ(falha.CRM_ISN, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CRM WHERE CLP_ISN = 8")), QStringLiteral("0"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->messages.front().text.startsWith(QStringLiteral("Erro inserindo ocorrencias do processo de CRM ..")));
}

TEST_F(NeighboursDbTest, AReferralPointGoesToTheContractOfItsKind)
{
    // Mode 1: (referrer, key, kind, sale flag, mode).
    const struct { int tipo; const char *esperado; } casos[] = {
        {1, "1|40|-1|1"}, {3, "2|-1|40|3"}, {0, "3|-1|-1|1"}, {2, "4|-1|-1|2"},
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(fgGeraPontosIndicacao(7, 40, c.tipo, 0, 1));
        EXPECT_EQ(scalar("SELECT IDS_ISN || '|' || COALESCE(CTA_ISN, -1) || '|' || COALESCE(CON_ISN, -1) || '|' || "
                         "IDS_TIP_CTR FROM TAB_IDS ORDER BY IDS_ISN DESC"),
                  QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(scalar("SELECT '' || MIN(PES_ISN) || MAX(PES_ISN) || MIN(IDS_QTD_PTO) || MAX(IDS_QTD_PTO) || MAX(IDS_STA) "
                     "FROM TAB_IDS"), "77111");
    EXPECT_TRUE(fgGeraPontosIndicacao(7, 40, 1, 0, 3));   // no such mode: nothing
    EXPECT_TRUE(fgGeraPontosIndicacao(0, 40, 3, 0, 1));   // nobody referred: nothing
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDS"), "4");

    closeDatabase();
    EXPECT_FALSE(fgGeraPontosIndicacao(7, 40, 1, 0, 1));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro tratando pontuações do indicador .. ")));
}

TEST_F(NeighboursDbTest, PointsFromValuesAreTheStepsRoundedHalfToEven)
{
    gPrmValIndCtrLoc = Currency::fromUnits(1000);
    gPrmQtdPtoIndCtrLoc = 2;
    gPrmValIndCtrVen = Currency::fromUnits(100000);
    gPrmQtdPtoIndCtrVen = 5;
    gPrmValIndCtrAdm = Currency::fromUnits(1000);
    gPrmQtdPtoIndCtrAdm = 1;
    gPrmValIndCtrAdmVen = Currency::fromUnits(100000);
    gPrmQtdPtoIndCtrAdmVen = 3;
    rows().property(1).rent(Currency::fromUnits(1500)).set(QStringLiteral("IMO_VAL_VEN"), Currency::fromUnits(250000));
    rows().property(2).rent(Currency::fromUnits(1000)).set(QStringLiteral("IMO_VAL_VEN"), Currency::fromUnits(100000));
    rows().contract(10).unit(1, Currency::fromUnits(2500));                                        // N(2,5) = 2
    rows().contract(11).unit(1, Currency::fromUnits(2000)).unit(2, Currency::fromUnits(1500));     // N(3,5) = 4
    rows().contract(12).unit(1, Currency::fromCents(49999));                                       // N(0,49999) = 0
    rows().contract(13).sale().unit(1, Currency::fromUnits(350000));                               // N(3,5) = 4
    // An administration contract whose second property has left it still counts both.
    rows().adminContract(20).property(1).property(2, Currency::fromUnits(10), QDate(2025, 1, 31));

    // referrer | key | kind | sale flag | expected points (0: no row)
    const struct { int indicador, chave, tipo, venda, pontos; } casos[] = {
        {7, 10, 3, 0, 4},    // 2.500,00 at 1.000,00 and 2 points a step
        {7, 11, 3, 0, 8},    // 3.500,00
        {7, 12, 3, 0, 0},    // below half a step
        {7, 13, 2, 0, 20},   // sale pair
        {7, 20, 1, 0, 2},    // rents 1.500,00 + 1.000,00: N(2,5) = 2, one point a step
        {7, 20, 1, 1, 12},   // sale values 350.000,00: N(3,5) = 4, three points a step
        {7, 20, 1, 2, 2},    // rent and sale: the rent pair
        {0, 10, 3, 0, 0},    // nobody referred
        {7, 10, 4, 0, 0},    // a kind without points from values
    };
    for (const auto &c : casos) {
        exec(QStringLiteral("DELETE FROM TAB_IDS"));
        ASSERT_TRUE(fgGeraPontosIndicacao(c.indicador, c.chave, c.tipo, c.venda, 2)) << c.chave;
        if (c.pontos == 0) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDS"), "0") << c.chave;
            continue;
        }
        const QString esperado = QStringLiteral("%1|%2|%3|%4|%5|1")
                                     .arg(c.indicador)
                                     .arg(c.tipo == 1 ? c.chave : -1)
                                     .arg(c.tipo == 1 ? -1 : c.chave)
                                     .arg(c.tipo)
                                     .arg(c.pontos);
        EXPECT_EQ(scalar("SELECT PES_ISN || '|' || COALESCE(CTA_ISN, -1) || '|' || COALESCE(CON_ISN, -1) || '|' || "
                         "IDS_TIP_CTR || '|' || IDS_QTD_PTO || '|' || IDS_STA FROM TAB_IDS"),
                  esperado)
            << c.chave << " kind " << c.tipo << " flag " << c.venda;
    }

    // Points not configured: a value per step of 0 awards nothing and is no failure.
    exec(QStringLiteral("DELETE FROM TAB_IDS"));
    gPrmValIndCtrLoc = Currency();
    EXPECT_TRUE(fgGeraPontosIndicacao(7, 10, 3, 0, 2));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDS"), "0");
    EXPECT_TRUE(recorder->empty());
}

TEST(ReferralPoints, TheQuotientIsRoundedHalfToEven)
{
    const struct { long long a, b, n; } casos[] = {
        {25, 10, 2}, {35, 10, 4}, {15, 10, 2}, {5, 10, 0}, {4, 10, 0}, {6, 10, 1}, {26, 10, 3}, {20, 10, 2}, {-25, 10, -2},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgArredondaQuocientePontos(c.a, c.b), c.n) << c.a << "/" << c.b;
}

TEST_F(NeighboursDbTest, TheSuspensionPromptWantsAReason)
{
    rows().row("TAB_MSI").set("MSI_ISN", 4).set("MSI_DES", "REFORMA");
    rows().row("TAB_MSI").set("MSI_ISN", 5).set("MSI_DES", "DESISTENCIA");
    TfrmRequisitaMotivoSuspensao dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Solicitação de Motivo de Suspensão"));
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblMotivoSuspensao"))->text(),
              QStringLiteral("Informe o motivo da suspensão do imóvel"));
    auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("cbbMotivoSuspensao"));
    ASSERT_NE(combo, nullptr);
    dlg.show();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("< Nenhum >"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("DESISTENCIA"));   // by name

    dlg.bbtOk->click();                                              // no reason: stays open
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe um motivo de suspensão"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Campo Obrigatório"));

    combo->setCurrentIndex(2);
    dlg.bbtOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.MotivoSelecionado(), 4);

    TfrmRequisitaMotivoSuspensao cancelado;
    cancelado.show();
    cancelado.findChild<QPushButton *>(QStringLiteral("bbtCancelar"))->click();
    EXPECT_EQ(cancelado.result(), QDialog::Rejected);
}
