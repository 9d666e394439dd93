// The contract wizard's engine: the moves between pages with their two questions, the saves
// of the general, financial and instalment pages, and the wizard opened from a contract node.

#include "support/builders.h"
#include "support/event_notice.h"
#include "support/lookup_db_test.h"

#include "contracts/contracts_registration.h"
#include "contracts/wizard/contract_wizard.h"
#include "core/contracts/contract_numbering.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_dialog.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "people/reservations/reservation_pickers.h"
#include "platform/db/query.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "tools/zorvan_db/database_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Runs the wizard's engine on a test database, with its messages and questions caught by a
// recorder that can also hold scripted answers. A test stores its rows first, opens the wizard
// with abre or abreNovo, changes widgets or dataset fields, and then moves with NavegaPagina,
// saves with GravaPagina, or does both through the buttons' handlers. The results are read from
// the page index, the recorder and, through scalar, the tables. The wizard also works through many
// globals, which SetUp puts at known values and single tests change before or after opening it.
class WizardEngineDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Globals outlive a test, so these start without automatic numbering, mask or user; a test
        // that needs another value sets it after this.
        gGeraNumeroAutomatico = false;
        gMascaraCodigoCon.clear();
        gNumeroAtualCon = 0;
        gTrataAluguelTemporada = false;
        gFimContratoPelasParcelas = false;
        gPr3TipObrConReaj = false;
        gPesIsnUsuario = 0;
        gPrmValIndCtrLoc = Currency();
        gPrmQtdPtoIndCtrLoc = 0;
        gSelecionandoAtividade = false;
    }
    void TearDown() override
    {
        // The wizard is destroyed before the base class tears down, so that its datasets do not
        // outlive what the base class set up.
        wizard.reset();
        // An empty editor under the wizard's name replaces the one that registering the contracts
        // module leaves behind, so the next test does not inherit it.
        fgRegistraCadastro(QStringLiteral("TFRASSCONLV"), {});
        LookupDbTest::TearDown();
    }

    // The wizard on an existing contract, at a page.
    TFRASSCONLV &abre(int conIsn, int pagina = 0)
    {
        // The new wizard is built before the assignment destroys the one of an earlier call. A
        // reference returned by that earlier call dangles from here on.
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IsnContrato = conIsn;
        wizard->AtivaPagina(pagina);
        wizard->IniciaAssistente(1);
        wizard->CarregaPagina();
        wizard->AtualizaBotoes();
        return *wizard;
    }

    // The wizard on a new contract, at its first page, as the main window opens it.
    TFRASSCONLV &abreNovo()
    {
        // The order differs from abre: mode 0 comes first, then the page and the contract number
        // 0, which stands for a contract not stored yet. FormActivate is called by hand because
        // the window is never shown.
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IniciaAssistente(0);
        wizard->AtivaPagina(0);
        wizard->IsnContrato = 0;
        wizard->FormActivate();
        return *wizard;
    }

    // The agency numbers rent contracts itself with `mascara`, its counter at `atual`.
    void numeracaoAutomatica(int atual, const QString &mascara)
    {
        // The row comes before the load, since fgCarregaNumeracaoContratos runs on what is stored.
        // It is also the counter that a saved contract raises, which the tests read back from
        // PRM_NUM_ATU_CON. The mask and the switch are globals and are set separately.
        Query prm;
        prm.sql(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN, PRM_TIP_GER_NUM_AUT, PRM_NUM_ATU_CON, PRM_DES_MAS_ALU) "
                               "VALUES (1, 1, :atual, :mascara)"));
        prm.param(QStringLiteral("atual")) = atual;
        prm.param(QStringLiteral("mascara")) = mascara;
        prm.execSql();
        fgCarregaNumeracaoContratos();
        gMascaraCodigoCon = mascara;
        gGeraNumeroAutomatico = true;
    }

    // A rent contract in preparation with a unit worth 2.500,00, referred by person 7.
    void contratoEmElaboracao(int conIsn, int tipo = 3)
    {
        // Later tests lean on these values: the proposal date 2026-01-05 is the earliest limit for
        // the plan's first instalment, the 2.500,00 comes back as the plan's PLC_VAL, and person 7
        // receives the referral point.
        rows().person(7).name(QStringLiteral("INDICADOR"));
        rows().contract(conIsn).name(QStringLiteral("000123")).status(0).proposalDate(QDate(2026, 1, 5))
            .set(QStringLiteral("TCN_ISN"), tipo).set(QStringLiteral("FIN_ISN"), 1)
            .set(QStringLiteral("PES_ISN_IND"), 7).set(QStringLiteral("CON_TIP_FIA"), 1).unit(20, Currency::fromUnits(2500));
    }

    // Fills the plan row the instalment page appended.
    void preenchePlano(TFRASSCONLV &w, const QDate &vencimento)
    {
        DataSet &plano = w.DM->qryPlano;
        // The row is open for writing only after page 8 has been loaded, by abre or by
        // CarregaPagina. A failed ASSERT leaves just this helper, so the calling test goes on with
        // an unfilled plan.
        ASSERT_TRUE(plano.state() == DataSet::State::Insert || plano.state() == DataSet::State::Edit);
        plano.setValue(QStringLiteral("PLC_VCT"), vencimento.startOfDay());
        plano.setValue(QStringLiteral("PLC_DIA"), vencimento.day());
        plano.setValue(QStringLiteral("PLC_QTD"), 12);
    }

    // Owns the wizard that abre and abreNovo return by reference; the reference is good until the
    // next such call, a reset or TearDown.
    std::unique_ptr<TFRASSCONLV> wizard;
};

// ---------------------------------------------------------------------------------------
// Moves.

struct CasoNavegacao
{
    const char *oque;
    int pagina;
    int direcao;               // 0 forward, 1 backward
    bool pai;                  // renegotiates contract 900
    // In the cases, 3 is a rent and 2 a sale. It matters for a renegotiated contract: the rent
    // stops at page 4, while the sale goes from 2 straight to 5.
    int tipo;                  // TCN_ISN
    // In the cases, 0 is no guarantee and 1 is guarantors.
    int fianca;                // CON_TIP_FIA
    bool excluidos;            // has TAB_IMX rows
    // With 0 or 1 the questions are asked; with 2 or 4 the move goes to the same page without
    // asking.
    int status;
    int esperada;
    const char *pergunta;      // the question asked, or nullptr
};

const char *const Q1 = "Deseja calcular valores relativos aos imóveis excluídos do contrato ?";
const char *const Q2 = "Deseja calcular valores relativos as contas de dif. de renegociações anteriores ?";

TEST_F(WizardEngineDbTest, MovesSkipThePagesTheContractDoesNotNeed)
{
    // Page 3 needs TAB_IMX rows and page 4 a renegotiated rent, in both directions. When both
    // apply, the nearer page wins: 5 backward goes to 4, not 3. The lack of a guarantee counts
    // only when going forward from page 3, which then leads to 7; from page 2 the same contract
    // still goes to 5, and 7 backward still goes to 6.
    const CasoNavegacao casos[] = {
        {"0 forward", 0, 0, false, 3, 1, false, 0, 1, nullptr},
        {"1 forward", 1, 0, false, 3, 1, false, 0, 2, nullptr},
        {"2 with excluded properties", 2, 0, false, 3, 1, true, 0, 3, Q1},
        {"2 renegotiated rent", 2, 0, true, 3, 1, false, 1, 4, Q2},
        {"2 renegotiated sale", 2, 0, true, 2, 1, false, 1, 5, nullptr},
        {"2 first contract without guarantee", 2, 0, false, 3, 0, false, 0, 5, nullptr},
        {"3 renegotiated rent", 3, 0, true, 3, 0, true, 1, 4, Q2},
        {"3 without parent, without guarantee", 3, 0, false, 3, 0, true, 0, 7, nullptr},
        {"3 without parent, with guarantors", 3, 0, false, 3, 1, true, 0, 5, nullptr},
        {"4 forward", 4, 0, true, 3, 0, false, 0, 5, nullptr},
        {"5 forward", 5, 0, false, 3, 0, false, 0, 6, nullptr},
        {"6 forward", 6, 0, false, 3, 0, false, 0, 7, nullptr},
        {"9 forward", 9, 0, false, 3, 0, false, 0, 10, nullptr},
        {"10 forward: the last page", 10, 0, false, 3, 0, false, 0, 10, nullptr},
        {"0 backward: the first page", 0, 1, false, 3, 0, false, 0, 0, nullptr},
        {"3 backward", 3, 1, false, 3, 0, true, 0, 2, nullptr},
        {"4 backward with excluded properties", 4, 1, true, 3, 0, true, 1, 3, Q1},
        {"4 backward without", 4, 1, true, 3, 0, false, 1, 2, nullptr},
        {"5 backward renegotiated rent", 5, 1, true, 3, 0, true, 0, 4, Q2},
        {"5 backward with excluded properties", 5, 1, false, 3, 0, true, 0, 3, Q1},
        {"5 backward, nothing between", 5, 1, false, 3, 0, false, 0, 2, nullptr},
        {"6 backward even when skipped", 6, 1, false, 3, 0, false, 0, 5, nullptr},
        {"7 backward even when skipped", 7, 1, false, 3, 0, false, 0, 6, nullptr},
        {"9 backward", 9, 1, false, 3, 0, false, 0, 8, nullptr},
        {"10 backward", 10, 1, false, 3, 0, false, 0, 9, nullptr},
        {"2 with excluded properties of an active contract: no question", 2, 0, false, 3, 1, true, 2, 3, nullptr},
        {"5 backward renegotiated, renegotiated status: no question", 5, 1, true, 3, 0, false, 4, 4, nullptr},
    };
    // The parent of all renegotiated cases is stored once; a case becomes a renegotiation by
    // naming it in CON_ISN_PAI.
    rows().contract(900).status(4).set(QStringLiteral("TCN_ISN"), 3);
    int isn = 0;
    for (const CasoNavegacao &c : casos) {
        // A contract number of its own for each case keeps the excluded properties of one case out
        // of the next.
        ++isn;
        ContractBuilder b(isn);
        b.status(c.status).set(QStringLiteral("TCN_ISN"), c.tipo).set(QStringLiteral("CON_TIP_FIA"), c.fianca);
        if (c.pai)
            b.set(QStringLiteral("CON_ISN_PAI"), 900);
        b.insert();
        if (c.excluidos)
            rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("CON_ISN"), isn).set(QStringLiteral("IMO_ISN"), 50);
        TFRASSCONLV &w = abre(isn, c.pagina);
        // Clearing comes after the wizard is opened, so that only messages of the move itself are
        // counted, and before the scripted Yes is set. The answer has to be Yes because an
        // unscripted question is answered No, which would leave the flags false and prove nothing.
        recorder->clear();
        recorder->answers = {ui::Answer::Yes};
        gCalculaImoveisExcluidos = false;
        gCalculaDiferencas = false;
        w.NavegaPagina(c.direcao);
        EXPECT_EQ(w.NB_ASS->currentIndex(), c.esperada) << c.oque;
        if (c.pergunta) {
            ASSERT_EQ(recorder->messages.size(), 1u) << c.oque;
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.pergunta)) << c.oque;
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!")) << c.oque;
            EXPECT_TRUE(recorder->last().question) << c.oque;
            // This compares pointers, not text, so a case has to name Q1 or Q2 itself; a repeated
            // literal might not match and would check the wrong flag.
            EXPECT_TRUE(c.pergunta == Q1 ? gCalculaImoveisExcluidos : gCalculaDiferencas) << c.oque;
        } else {
            EXPECT_TRUE(recorder->empty()) << c.oque;
        }
    }
}

TEST_F(WizardEngineDbTest, TheQuestionsAreAnsweredNoByDefaultAndFalseAfterTheProposal)
{
    rows().contract(1).status(0).set(QStringLiteral("TCN_ISN"), 3);
    rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("CON_ISN"), 1).set(QStringLiteral("IMO_ISN"), 50);
    TFRASSCONLV &w = abre(1, 2);
    // Starts as true so that the default No has to overwrite it; a flag left alone would fail the
    // check.
    gCalculaImoveisExcluidos = true;
    w.NavegaPagina(0);   // no scripted answer: the default, No
    EXPECT_EQ(w.NB_ASS->currentIndex(), 3);
    EXPECT_FALSE(gCalculaImoveisExcluidos);
    ASSERT_EQ(recorder->messages.size(), 1u);

    rows().contract(2).status(2).set(QStringLiteral("TCN_ISN"), 3);
    rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("CON_ISN"), 2).set(QStringLiteral("IMO_ISN"), 50);
    // This destroys the first wizard, so w must not be used any more. Status 2 is beyond the
    // proposal: the move back from 4 still stops at page 3, but the flag is forced to false
    // without a question.
    TFRASSCONLV &ativo = abre(2, 4);
    recorder->clear();
    gCalculaImoveisExcluidos = true;
    ativo.NavegaPagina(1);
    EXPECT_EQ(ativo.NB_ASS->currentIndex(), 3);
    EXPECT_FALSE(gCalculaImoveisExcluidos);
    EXPECT_TRUE(recorder->empty());
    EXPECT_FALSE(ativo.NB_ASS->isEnabled());   // an active contract is only shown
}

TEST_F(WizardEngineDbTest, LeavingTheFinancialPagesSetsThePricingAndTheProportionalRent)
{
    contratoEmElaboracao(3);
    // The stored 1 matches choice 1 of the proportional-rent group, which makes
    // gCalculoProporcional true when page 8 is left; choice 0 makes it false.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_CAL = 1 WHERE CON_ISN = 3"));
    TFRASSCONLV &w = abre(3, 7);
    // The mark of a wizard opened straight at a page lasts only until the first move.
    w.AbertoDireto = true;
    w.NavegaPagina(0);
    EXPECT_EQ(w.NB_ASS->currentIndex(), 8);
    EXPECT_TRUE(gVemParametrosFinanceiros);
    EXPECT_EQ(gTipoValorImovel, 3);
    EXPECT_FALSE(w.AbertoDireto);
    // Cleared so that the true below has to come from leaving page 8 forward. The second half then
    // selects choice 0 and leaves backward, which must set the flag as well.
    gCalculoProporcional = false;
    w.NavegaPagina(0);
    EXPECT_EQ(w.NB_ASS->currentIndex(), 9);
    EXPECT_FALSE(gVemParametrosFinanceiros);
    EXPECT_TRUE(gCalculoProporcional);

    w.AtivaPagina(8);
    w.dbrdgCalcProporcional->setItemIndex(0);
    w.NavegaPagina(1);
    EXPECT_EQ(w.NB_ASS->currentIndex(), 7);
    EXPECT_FALSE(gCalculoProporcional);
}

TEST_F(WizardEngineDbTest, APageThatIsNoPageChangesNothing)
{
    rows().contract(1).status(0).set(QStringLiteral("TCN_ISN"), 3);
    TFRASSCONLV &w = abre(1, 5);
    // The tabs run from 0 to 10. Both 13 and -1 are ignored, and neither the tab nor PaginaAtual
    // moves, so the two cannot drift apart.
    w.AtivaPagina(13);
    EXPECT_EQ(w.NB_ASS->currentIndex(), 5);
    EXPECT_EQ(w.PaginaAtual, 5);
    w.AtivaPagina(-1);
    EXPECT_EQ(w.NB_ASS->currentIndex(), 5);
}

TEST_F(WizardEngineDbTest, AnUnknownModeIsRefused)
{
    TFRASSCONLV w;
    // Mode 0 is a new contract and 1 an existing one; any other value gets an error message
    // instead of being taken for one of them.
    w.IniciaAssistente(2);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Operação não suportada."));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------
// Saves.

TEST_F(WizardEngineDbTest, SavingTheInstalmentsMakesTheContractAProposalOnce)
{
    // This person becomes the operator of the event, the 9 that closes the row read from TAB_EVE.
    gPesIsnUsuario = 9;
    contratoEmElaboracao(3);
    TFRASSCONLV &w = abre(3, 8);
    // Loading page 8 appends a plan row that already carries the value of the contract's unit, so
    // preenchePlano leaves PLC_VAL alone.
    EXPECT_EQ(w.DM->qryPlano.value(QStringLiteral("PLC_VAL")).value<Currency>(), Currency::fromUnits(2500));
    preenchePlano(w, QDate(2026, 2, 5));

    // Without the proportional-rent choice nothing is saved.
    EXPECT_FALSE(w.GravaPagina());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Campo \"Efetuar cálculo proporcional p/as parcelas de aluguel\" é obrigatório !!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("0"));

    recorder->clear();
    w.dbrdgCalcProporcional->setItemIndex(1);
    // The plan is not filled again here: the refused save has left the row and its values in
    // place, so only the missing choice had to be made.
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA || '|' || CON_TIP_CAL FROM TAB_CON WHERE CON_ISN = 3")),
              QStringLiteral("1|1"));
    // Joining COUNT with MIN proves in one query that there is a single row and what it holds.
    // Here that is one event of kind 4024, with the text of the new status, for contract 3 and
    // operator 9.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MIN(TVE_ISN) || '|' || MIN(EVE_DES_HIS) || '|' || "
                                    "MIN(CON_ISN) || '|' || MIN(PES_ISN_OPE) FROM TAB_EVE")),
              QStringLiteral("1|4024|Status do Ctr. de Locação Nº000123 mudou para \"Proposta\"|3|9"));
    // One row for person 7, the referrer, with one point, although SetUp has put both referral
    // parameters, gPrmValIndCtrLoc and gPrmQtdPtoIndCtrLoc, at zero.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MIN(PES_ISN) || '|' || MIN(CON_ISN) || '|' || "
                                    "MIN(IDS_TIP_CTR) || '|' || MIN(IDS_QTD_PTO) FROM TAB_IDS")),
              QStringLiteral("1|7|3|3|1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MIN(CON_ISN) || '|' || MIN(PLC_QTD) || '|' || MIN(PLC_DIA) "
                                    "FROM TAB_PLC")),
              QStringLiteral("1|3|12|5"));
    EXPECT_EQ(w.lbStatus->text(), QStringLiteral("Proposta"));

    // Saved again: the status stays, no second event, no second point.
    w.CarregaPagina();
    // Event and point belong to the step from status 0 to 1, not to the save. A contract already
    // at 1 therefore gets neither again, and its plan stays one row instead of gaining a second.
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IDS")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PLC")), QStringLiteral("1"));
}

TEST_F(WizardEngineDbTest, AContractWithoutReferrerBecomesAProposalWithoutPoints)
{
    contratoEmElaboracao(3);
    // With PES_ISN_IND empty there is nobody to credit. That must not stop the save: the status
    // still changes and only the point is left out.
    exec(QStringLiteral("UPDATE TAB_CON SET PES_ISN_IND = NULL WHERE CON_ISN = 3"));
    TFRASSCONLV &w = abre(3, 8);
    preenchePlano(w, QDate(2026, 2, 5));
    w.dbrdgCalcProporcional->setItemIndex(0);
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IDS")), QStringLiteral("0"));
}

TEST_F(WizardEngineDbTest, ASeasonalRentPlanHasPeriodOneAndTheWholePercentage)
{
    // Kind 4 is the seasonal rent.
    contratoEmElaboracao(3, 4);
    TFRASSCONLV &w = abre(3, 8);
    preenchePlano(w, QDate(2026, 1, 20));
    // A period of 3 is set on purpose, so that the stored 1 shows the save overwriting what the
    // row held. The percentage, which nobody filled in, becomes 100.
    w.DM->qryPlano.setValue(QStringLiteral("PER_ISN"), 3);
    w.dbrdgCalcProporcional->setItemIndex(0);
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PER_ISN || '|' || CAST(PLC_PCT AS INTEGER) FROM TAB_PLC")), QStringLiteral("1|100"));
}

TEST_F(WizardEngineDbTest, AFailedProposalLeavesStatusEventAndPointsAsTheyWere)
{
    contratoEmElaboracao(3);
    TFRASSCONLV &w = abre(3, 8);
    // Made first so that the plan, not a missing choice, is what gets refused. It is not made
    // again for the later attempts and still holds after each CarregaPagina.
    w.dbrdgCalcProporcional->setItemIndex(0);

    // A refused plan (its first instalment before the proposal), then a database failure
    // while the referrer's point is written.
    preenchePlano(w, QDate(2026, 1, 4));
    // The plan starts on 2026-01-04, one day before the proposal date.
    EXPECT_FALSE(w.GravaPagina());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro gravando informações: Parcelas"));
    // The status in memory has to return to 0 as well, not just the stored one. Left at 1, the
    // next attempt would look like a second save of a proposal and write neither event nor point.
    EXPECT_EQ(w.DM->qryContratosLV.value(QStringLiteral("CON_STA")).toInt(), 0);

    // With the table renamed, writing the point fails in the middle of the save. Status, event and
    // plan belong to the same unit of work, so all of them must be gone afterwards.
    exec(QStringLiteral("ALTER TABLE TAB_IDS RENAME TO TAB_IDS_FORA"));
    recorder->clear();
    w.CarregaPagina();
    preenchePlano(w, QDate(2026, 2, 5));
    EXPECT_FALSE(w.GravaPagina());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro gravando informações: Parcelas"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" erro tela fassconlv linha 1826 .. Erro gravando informações: Parcelas ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PLC")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IDS_FORA")), QStringLiteral("0"));
    EXPECT_EQ(w.DM->qryContratosLV.value(QStringLiteral("CON_STA")).toInt(), 0);

    // Mended, the same save goes through.
    exec(QStringLiteral("ALTER TABLE TAB_IDS_FORA RENAME TO TAB_IDS"));
    // Loads the page again so that a plan row is open for preenchePlano; the failed save does not
    // have to leave one behind.
    w.CarregaPagina();
    preenchePlano(w, QDate(2026, 2, 5));
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IDS")), QStringLiteral("1"));
}

TEST_F(WizardEngineDbTest, ANewContractIsStoredWithTheNumberItClaims)
{
    numeracaoAutomatica(12, QStringLiteral(R"(\L$$$$$$/@@@@;1;_)"));
    TFRASSCONLV &w = abreNovo();
    // The expected code comes from the program's own function with counter 12. The test thus
    // checks which number is offered, not how a code is laid out.
    const QString codigo = fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, 12).codigo;
    EXPECT_EQ(w.medCodigo->text(), codigo);
    EXPECT_TRUE(w.medCodigo->isReadOnly());
    EXPECT_EQ(w.lbStatus->text(), QStringLiteral("Elaboração"));
    EXPECT_EQ(gModoCodigo, 2);

    w.BT_PROClick();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The contract number was 0 until this save; the table was empty, so the first contract gets
    // 1.
    ASSERT_EQ(w.IsnContrato, 1);
    EXPECT_EQ(gContratoAtual, 1);
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
    EXPECT_TRUE(gNumeracaoIncrementada);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_NOM || '|' || CON_STA || '|' || TCN_ISN || '|' || SCN_ISN FROM TAB_CON")),
              codigo + QStringLiteral("|0|3|0"));
    // Claiming 12 moves the stored counter to 13. The save after going back must leave it at 13,
    // since the contract by then has its number and is updated instead of inserted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_NUM_ATU_CON FROM TAB_PRM")), QStringLiteral("13"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" dados gerais do contrato ") + codigo + QStringLiteral(" gravados ou visualizados ")));

    // Back on the general page and saved again: the same contract, no second number.
    w.BT_ANTClick();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
    w.BT_PROClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_NUM_ATU_CON FROM TAB_PRM")), QStringLiteral("13"));
}

TEST_F(WizardEngineDbTest, PurposeOneDropsTheActivitiesOnlyWhenTheGeneralPageIsSaved)
{
    rows().contract(3).name(QStringLiteral("000123")).status(0).proposalDate(QDate(2026, 1, 5))
        .set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("FIN_ISN"), 2).unit(20).unit(21);
    rows().contract(4).name(QStringLiteral("000124")).status(0).unit(22);
    // Takes one activity for each stored unit, so it has to run after the contracts are inserted:
    // contract 3 gets two activities and contract 4 one.
    execAll({"INSERT INTO TAB_ATU (ATU_ISN, ATC_ISN, UNC_ISN, ATU_TIP_PRIN) "
             "SELECT UNC_ISN, 1, UNC_ISN, 1 FROM TAB_UNC"});
    // Activities hang on units, not on contracts, so they are counted through TAB_UNC.
    const auto atividades = [this](int con) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ATU WHERE UNC_ISN IN (SELECT UNC_ISN FROM TAB_UNC "
                                     "WHERE CON_ISN = %1)").arg(con));
    };
    {
        TFRASSCONLV &w = abre(3);
        w.DM->qryContratosLV.edit();
        // The purpose goes from 2 to 1 in the dataset only. If this change alone deleted the
        // activities, leaving without saving would already have lost them.
        w.DM->qryContratosLV.setValue(QStringLiteral("FIN_ISN"), 1);
        w.BT_CAN->click();   // left without saving
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(atividades(3), QStringLiteral("2"));

    TFRASSCONLV &w = abre(3);
    w.DM->qryContratosLV.edit();
    w.DM->qryContratosLV.setValue(QStringLiteral("FIN_ISN"), 1);
    w.BT_PROClick();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
    EXPECT_EQ(atividades(3), QStringLiteral("0"));
    // The deletion is limited to the units of the saved contract; contract 4 keeps its own
    // activity.
    EXPECT_EQ(atividades(4), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FIN_ISN FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("1"));
}

TEST_F(WizardEngineDbTest, AGeneralPageThatFailsItsChecksKeepsTheActivities)
{
    rows().contract(3).name(QStringLiteral("000123")).status(0).proposalDate(QDate(2026, 1, 5))
        .set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("FIN_ISN"), 2).unit(20);
    rows().contract(4).name(QStringLiteral("000999")).status(0);
    exec(QStringLiteral("INSERT INTO TAB_ATU (ATU_ISN, ATC_ISN, UNC_ISN, ATU_TIP_PRIN) SELECT UNC_ISN, 1, UNC_ISN, 1 FROM TAB_UNC"));
    TFRASSCONLV &w = abre(3);
    w.DM->qryContratosLV.edit();
    w.DM->qryContratosLV.setValue(QStringLiteral("FIN_ISN"), 1);
    // Contract 4 holds this code, so the save is refused. The purpose has been changed to 1 as
    // well, and a deletion done before the duplicate check, and not undone, would have cost
    // contract 3 its activity.
    w.medCodigo->setText(QStringLiteral("000999"));   // another contract's code
    EXPECT_FALSE(w.GravaPagina());
    EXPECT_EQ(recorder->last().text, QStringLiteral("já existe Contrato de Locação / Venda com o código informado !!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ATU")), QStringLiteral("1"));
    EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
}

TEST_F(WizardEngineDbTest, TheFinancialPageRequiresWhatItsChoicesNeedAndClearsItAfter)
{
    contratoEmElaboracao(3);
    TFRASSCONLV &w = abre(3, 7);
    DataSet &c = w.DM->qryContratosLV;
    // The items run against the stored values here: item 0 is adjusted and stored as CON_TIP_REJ
    // 1, item 1 is not adjusted and stored as 0.
    w.dbrdgTemReajuste->setItemIndex(0);          // adjusted: index, period and start date required
    // Each group has its own mapping: item 1 is stored as 1 for the payment place, but as 2 for
    // the collection address, as the row read further down shows.
    w.dbrdgLocalPagamento->setItemIndex(1);       // at the agency: no bank
    w.rdgEndCob->setItemIndex(1);                 // the property's address
    EXPECT_FALSE(w.GravaPagina());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Data de início de reajuste' é obrigatório!"));
    // The fields are required only while the save checks them. A mark left on after the refusal
    // would block the next save, where nothing is adjusted and the start date may stay empty.
    for (const char *campo : {"IND_ISN", "PER_ISN", "CON_DAT_INI_COR", "CON_TIP_IRRF", "CON_TIP_PGT", "CON_TIP_END_COB"})
        EXPECT_FALSE(c.fieldByName(QLatin1String(campo)).required) << campo;

    recorder->clear();
    w.dbrdgTemReajuste->setItemIndex(1);          // not adjusted
    // A value of 0 is a choice made, not an empty field, so it satisfies the requirement.
    c.setValue(QStringLiteral("CON_TIP_IRRF"), 0);
    ASSERT_TRUE(w.GravaPagina()) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_TIP_REJ || '|' || CON_TIP_PGT || '|' || CON_TIP_END_COB FROM TAB_CON "
                                    "WHERE CON_ISN = 3")),
              QStringLiteral("0|1|2"));

    // A database error: its message, event 50001 and the notification.
    exec(QStringLiteral("ALTER TABLE TAB_CON RENAME TO TAB_CON_FORA"));
    recorder->clear();
    c.edit();
    // The last save left nothing to write; this change makes the next one reach the renamed table
    // and fail there.
    c.setValue(QStringLiteral("CON_OBS"), QStringLiteral("X"));
    QString notificacao;
    // Set up before the save because the notification comes up inside GravaPagina. The text lands
    // in the local string, which therefore has to outlive that call.
    fechaNotificacao(notificacao);
    EXPECT_FALSE(w.GravaPagina());
    EXPECT_EQ(notificacao, QStringLiteral("Erro de Gravação !!"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->messages.front().text.startsWith(QStringLiteral("Erro "))) << recorder->messages.front().text.toStdString();
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" erro tela fassconlv linha 1717 .. ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TVE_ISN || '|' || EVE_DES_HIS FROM TAB_EVE")),
              QStringLiteral("50001|Erro de gravação dos Parâmetros Financeiros"));
    exec(QStringLiteral("ALTER TABLE TAB_CON_FORA RENAME TO TAB_CON"));
}

// ---------------------------------------------------------------------------------------
// Handlers.

TEST_F(WizardEngineDbTest, TheGuaranteeKindOpensItsGroupAndEmptiesTheOthers)
{
    rows().contract(3).status(0).set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("CON_TIP_FIA"), 4)
        .set(QStringLiteral("CON_TIP_CAU"), 1).set(QStringLiteral("CON_VAL_CAU"), 3000.0)
        .set(QStringLiteral("CON_DAT_VEN_FIA"), QDate(2027, 1, 1));
    TFRASSCONLV &w = abre(3, 5);
    DataSet &c = w.DM->qryContratosLV;
    // item | kind stored | guarantors | letter and insurance | deposit | deposit kept
    const struct { int item, tipo; bool fiadores, dados, caucao, caucaoMantida; } casos[] = {
        {4, 4, false, false, true, true},
        {1, 2, false, true, false, false},
        {0, 1, true, false, false, false},
        {3, 0, false, false, false, false},
    };
    // The order counts. Item 4 comes first, while the stored deposit is still there to be kept;
    // item 1 then empties it, and no later case brings it back. The guarantee's due date is empty
    // from the first case on, as a deposit does not use it.
    for (const auto &caso : casos) {
        // Item and stored kind are different numbers: item 0 is stored as 1, item 1 as 2 and item
        // 3 as 0; of the tested items only 4 keeps its number.
        w.dbrgrTipoFianca->setItemIndex(caso.item);
        EXPECT_EQ(c.value(QStringLiteral("CON_TIP_FIA")).toInt(), caso.tipo) << caso.item;
        EXPECT_EQ(w.grbFiadores->isEnabled(), caso.fiadores) << caso.item;
        EXPECT_EQ(w.grbDadosFianca->isEnabled(), caso.dados) << caso.item;
        EXPECT_EQ(w.grbCaucao->isEnabled(), caso.caucao) << caso.item;
        EXPECT_EQ(c.value(QStringLiteral("CON_VAL_CAU")).isNull(), !caso.caucaoMantida) << caso.item;
        EXPECT_TRUE(c.value(QStringLiteral("CON_DAT_VEN_FIA")).isNull()) << caso.item;
    }
}

TEST_F(WizardEngineDbTest, NoAdjustmentEmptiesIndexPeriodAndStartDate)
{
    rows().contract(3).status(0).set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("CON_TIP_REJ"), 1)
        .set(QStringLiteral("IND_ISN"), 1).set(QStringLiteral("PER_ISN"), 4)
        .set(QStringLiteral("CON_DAT_INI_COR"), QDate(2026, 3, 1));
    TFRASSCONLV &w = abre(3, 7);
    EXPECT_EQ(w.dbrdgTemReajuste->itemIndex(), 0);
    EXPECT_TRUE(w.dblckpIndice->isEnabled());
    w.dbrdgTemReajuste->setItemIndex(1);
    DataSet &c = w.DM->qryContratosLV;
    // The values go as soon as the choice changes, without waiting for a save, so a closed control
    // never hides a value that would still be stored.
    for (const char *campo : {"IND_ISN", "PER_ISN", "CON_DAT_INI_COR"})
        EXPECT_TRUE(c.value(QLatin1String(campo)).isNull()) << campo;
    EXPECT_EQ(c.value(QStringLiteral("CON_TIP_REJ")).toInt(), 0);
    for (QWidget *controle : std::initializer_list<QWidget *>{w.dblckpIndice, w.BT_IND, w.dblckpPeriodo, w.dbedDataIniCor})
        EXPECT_FALSE(controle->isEnabled()) << controle->objectName().toStdString();
    w.dbrdgTemReajuste->setItemIndex(0);
    EXPECT_TRUE(w.dblckpPeriodo->isEnabled());
}

TEST_F(WizardEngineDbTest, ReceiptMessagesAreAtMostThreeInTheirSequence)
{
    execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)"});
    gPesIsnUsuario = 9;
    rows().contract(3).status(0).set(QStringLiteral("TCN_ISN"), 3);
    TFRASSCONLV &w = abre(3, 1);

    // Until the message search is part of the program, the button says so.
    w.btIncluiMensagem->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Mensagens de Recibos não está disponível neste programa."));

    fgRegistraEscolhaMensagens([](QWidget *) {
        return std::vector<TclMensagem>{{1, QStringLiteral("PAGUE EM DIA"), 0}, {2, QStringLiteral("OBRIGADO"), 0}};
    });
    // Answered in the order of the chosen messages: the first gets sequence 2, the second gets 1.
    // OBRIGADO therefore stands on top, which shows that the list follows the sequence and not the
    // order of choice.
    std::deque<QString> respostas{QStringLiteral("2"), QStringLiteral("1")};
    // Stands in for the text prompt. It holds respostas by reference and takes the front without
    // testing for an empty queue, so each step has to provide as many answers as there will be
    // questions.
    w.PerguntaTexto = [&respostas](const QString &titulo, const QString &texto) -> std::optional<QString> {
        EXPECT_EQ(titulo, QStringLiteral("Solicitação de sequencial"));
        EXPECT_EQ(texto, QStringLiteral("Digite o sequencial para exibição da mensagem "));
        const QString r = respostas.front();
        respostas.pop_front();
        return r;
    };
    recorder->clear();
    w.btIncluiMensagem->click();
    ASSERT_EQ(w.LsvMsgCon->topLevelItemCount(), 2);
    EXPECT_EQ(w.LsvMsgCon->topLevelItem(0)->text(0), QStringLiteral("OBRIGADO"));
    EXPECT_EQ(w.LsvMsgCon->topLevelItem(0)->text(1), QStringLiteral("01"));
    EXPECT_EQ(w.LsvMsgCon->topLevelItem(1)->text(1), QStringLiteral("02"));

    // Chosen again: listed already, nothing asked. A sequence of 12 is refused.
    fgRegistraEscolhaMensagens([](QWidget *) {
        return std::vector<TclMensagem>{{2, QStringLiteral("OBRIGADO"), 0}, {3, QStringLiteral("MULTA"), 0}};
    });
    // One answer is enough for two messages, since OBRIGADO is skipped. The 12 is spent on MULTA,
    // which is then not added.
    respostas = {QStringLiteral("12")};
    w.btIncluiMensagem->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("É necessário informar um número de 1 a 3 !!"));
    EXPECT_EQ(w.LsvMsgCon->topLevelItemCount(), 2);

    // This fills the third and last place. The click after it finds the list full and gives just
    // the limit message; by then no answer is left, so a question would have nothing to take.
    respostas = {QStringLiteral("3")};
    w.btIncluiMensagem->click();
    ASSERT_EQ(w.LsvMsgCon->topLevelItemCount(), 3);
    recorder->clear();
    w.btIncluiMensagem->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Para um contrato só pode haver no mínimo três mensagens cadastradas !!"));
    // The registration is global, so it is emptied to keep this picker out of the tests that
    // follow.
    fgRegistraEscolhaMensagens({});
}

TEST_F(WizardEngineDbTest, PropertiesArePricedByTheContractsKindAndAReservedOneNeedsItsConfirmation)
{
    execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)"});
    // Active administration contracts covering rent and sale, of the same owner.
    rows().person(30).name(QStringLiteral("DONO"));
    rows().adminContract(5).set(QStringLiteral("CTA_DES"), QStringLiteral("ADM-5")).set(QStringLiteral("CTA_TIP_ALU"), 1)
        .set(QStringLiteral("CTA_TIP_CON"), 2).owner(30);
    rows().adminContract(6).set(QStringLiteral("CTA_TIP_CON"), 2).owner(30);
    gPesIsnUsuario = 9;
    rows().contract(3).status(0).set(QStringLiteral("TCN_ISN"), 3);
    rows().property(20).rent(Currency::fromUnits(2500)).set(QStringLiteral("IMO_VAL_VEN"), Currency::fromUnits(400000))
        .adminContract(5);
    rows().property(21).rent(Currency::fromUnits(1000)).adminContract(6);
    rows().property(22).rent(Currency::fromUnits(900)).adminContract(6);
    TFRASSCONLV &w = abre(3, 2);

    bool somenteDisponiveis = false;
    PedidoEscolhaImoveis pedido;
    fgRegistraEscolhaImoveis([&somenteDisponiveis, &pedido](const PedidoEscolhaImoveis &p) {
        somenteDisponiveis = p.somenteDisponiveis;
        pedido = p;
        std::vector<std::shared_ptr<clImovel>> enviados;
        // The picker sends 20 twice to show that a repeat is left out, and 22 as reserved, which
        // needs a confirmation before it is added. Only 20 carries an administration contract.
        for (int isn : {20, 21, 20, 22}) {
            auto i = std::make_shared<clImovel>();
            i->Isn = isn;
            i->Logradouro = QStringLiteral("RUA %1").arg(isn);
            i->ContratoAdm = isn == 20 ? 5 : 0;
            i->Reservado = isn == 22;
            enviados.push_back(i);
        }
        return enviados;
    });
    // Kind 3 prices by rent. The picker's objects are given no price, so the values come from the
    // stored properties: 2.500,00 + 1.000,00 = 3.500,00.
    gTipoValorImovel = 3;
    w.btPesImoveis->click();
    EXPECT_TRUE(somenteDisponiveis);
    EXPECT_EQ(pedido.titulo, QStringLiteral(" - Restrito a imóveis disponíveis para o tipo de contrato em questão "));
    EXPECT_TRUE(pedido.semContratoAberto);
    EXPECT_TRUE(pedido.situacaoTravada);
    // The reserved one needs the reservations window, not part of the program yet.
    ASSERT_EQ(w.Imoveis.size(), 2u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Reservas de imóveis não está disponível neste programa."));
    EXPECT_EQ(w.Imoveis[0].ImoIsn, 20);
    EXPECT_EQ(w.Imoveis[0].UncIsn, 0);
    EXPECT_EQ(w.Imoveis[0].Valor, Currency::fromUnits(2500));
    EXPECT_EQ(w.Imoveis[0].Administracao, QStringLiteral("ADM-5"));
    EXPECT_TRUE(w.Imoveis[0].Garantido);
    // Follows the 0 that the picker sent as administration contract, even though the stored
    // property 21 belongs to contract 6.
    EXPECT_EQ(w.Imoveis[1].Administracao, QStringLiteral("< Imóvel Avulso >"));
    EXPECT_EQ(w.lsvImoveis->topLevelItemCount(), 2);
    EXPECT_EQ(w.lsvImoveis->topLevelItem(0)->text(1), QStringLiteral("S"));
    EXPECT_EQ(gValorTotalImoveis, Currency::fromUnits(3500));
    EXPECT_EQ(w.stxValorTotalImo->text(), QStringLiteral("R$ 3.500,00"));

    // A sale prices them by their sale value; the reservation confirmed adds the reserved one.
    int confirmado = 0;
    fgRegistraReservasDoImovel([&confirmado](QWidget *, int imoIsn, const QString &) {
        confirmado = imoIsn;
        return true;
    });
    // Emptied first, because properties already listed would be skipped as repeats and keep their
    // rent prices. Kind 2 then prices property 20 by its sale value of 400.000,00.
    w.Imoveis.clear();
    gTipoValorImovel = 2;
    w.btPesImoveis->click();
    EXPECT_EQ(confirmado, 22);
    ASSERT_EQ(w.Imoveis.size(), 3u);
    EXPECT_EQ(w.Imoveis[0].Valor, Currency::fromUnits(400000));
    // Both registered functions hold references to locals of this test, so they have to be removed
    // before it ends.
    fgRegistraReservasDoImovel({});
    fgRegistraEscolhaImoveis({});
}

TEST_F(WizardEngineDbTest, TheActivityPickerSetsTheSelectedUnitsActivity)
{
    rows().contract(3).status(0).set(QStringLiteral("TCN_ISN"), 3);
    TFRASSCONLV &w = abre(3, 2);
    TRegImoEx imovel;
    imovel.ImoIsn = 20;
    imovel.Descricao = QStringLiteral("RUA A, 10");
    // Put in memory by hand, without a stored unit. MostraImoveis then builds the visible list
    // from Imoveis, and the row at a position stands for the entry at the same position.
    w.Imoveis = {imovel};
    w.MostraImoveis();

    w.spbAtividadeComercial->click();   // no unit selected
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione um imóvel da lista !!"));
    EXPECT_FALSE(gSelecionandoAtividade);

    bool abertoSelecionando = false;
    fgRegistraEscolhaAtividades([&abertoSelecionando](QWidget *) {
        // The flag is read while the picker is open, the only time it is expected to be true. Both
        // a refused click and a finished choice must leave it false.
        abertoSelecionando = gSelecionandoAtividade;
        return std::vector<TAtv>{{1, QStringLiteral("COMÉRCIO")}, {4, QStringLiteral("SERVIÇOS")}};
    });
    w.lsvImoveis->setCurrentItem(w.lsvImoveis->topLevelItem(0));
    w.spbAtividadeComercial->click();
    EXPECT_TRUE(abertoSelecionando);
    EXPECT_FALSE(gSelecionandoAtividade);
    // The picker returned two activities, but a unit takes one: the last, 4, wins over 1.
    EXPECT_EQ(w.Imoveis[0].Atividade, 4);
    EXPECT_EQ(w.lsvImoveis->topLevelItem(0)->text(5), QStringLiteral("SERVIÇOS"));
    fgRegistraEscolhaAtividades({});
}

TEST_F(WizardEngineDbTest, TheDocumentParametersKeepTheirValuesByKind)
{
    execAll({"INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES (1, 'LOCACAO', 'Locacao.docx', 3)",
             "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (4, 1, 'LISTA', 3), (5, 1, 'TEXTO', 2)"});
    rows().contract(3).status(0).set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("MOD_ISN"), 1);
    TFRASSCONLV &w = abre(3, 9);
    w.cbbNomeModelo->addItem(QStringLiteral(" "), -7);
    w.cbbNomeModelo->addItem(QStringLiteral("LOCACAO"), 1);
    w.cbbNomeModelo->setCurrentIndex(1);
    // Opens the parameters of model 1 before any value is handled: number 4 is a list, kind 3, and
    // number 5 a free text, kind 2.
    w.DM->qryParam.param(QStringLiteral("MOD_ISN")) = 1;
    w.DM->qryParam.open();

    // A list of three lines is three rows numbered from 0; saved again with two, two rows.
    w.CarregaValorParametro(4, 3);
    EXPECT_EQ(w.pgcEditaParam->currentWidget()->objectName(), QStringLiteral("tbsLista"));
    w.memLista->setPlainText(QStringLiteral("A\nB\nC"));
    ASSERT_TRUE(w.GravaValorParametro(4, 3));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MIN(PCL_NUM_SEQ) || '|' || MAX(PCL_NUM_SEQ) FROM TAB_PCL "
                                    "WHERE PAR_ISN = 4")),
              QStringLiteral("3|0|2"));
    w.CarregaValorParametro(4, 3);
    EXPECT_EQ(w.memLista->toPlainText(), QStringLiteral("A\nB\nC"));
    // The save replaces the old lines instead of adding to them or overwriting only the first
    // ones: three lines followed by two leave two rows, neither five nor three.
    w.memLista->setPlainText(QStringLiteral("X\nY"));
    ASSERT_TRUE(w.GravaValorParametro(4, 3));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PCL WHERE PAR_ISN = 4")), QStringLiteral("2"));

    // A generic text is stored, and an emptied one deleted.
    w.CarregaValorParametro(5, 2);
    w.memGenerico->setPlainText(QStringLiteral("CLAUSULA EXTRA"));
    ASSERT_TRUE(w.GravaValorParametro(5, 2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PCL_DES_TEX FROM TAB_PCL WHERE PAR_ISN = 5")), QStringLiteral("CLAUSULA EXTRA"));
    w.CarregaValorParametro(5, 2);
    EXPECT_EQ(w.memGenerico->toPlainText(), QStringLiteral("CLAUSULA EXTRA"));
    // An emptied text means that there is no value, so its row is deleted rather than kept with
    // empty text.
    w.memGenerico->clear();
    ASSERT_TRUE(w.GravaValorParametro(5, 2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PCL WHERE PAR_ISN = 5")), QStringLiteral("0"));

    // Without a model chosen nothing is saved.
    w.cbbNomeModelo->setCurrentIndex(0);
    // Item 0 is the blank entry and names no model, so the save is refused before anything is
    // written.
    EXPECT_FALSE(w.GravaValorParametro(5, 2));
}

// ---------------------------------------------------------------------------------------
// Opened from a contract node.

TEST_F(WizardEngineDbTest, TheContractNodeOpensTheWizardAtItsPage)
{
    execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)"});
    gPesIsnUsuario = 9;
    contratoEmElaboracao(3);
    // The node reaches the wizard through the editor registry, so the module has to be registered
    // before AbreCadastro is called.
    fgRegistraModuloContratos();
    // The starting values are the opposite of what is expected, documento being true for that
    // reason. If the wizard never opens, the checks fail instead of passing by default.
    struct Visto { int pagina = -1; int isn = 0; bool direto = false, documento = true, fechou = false; QString titulo; } visto;
    // Has to be queued before AbreCadastro, which runs the wizard as a modal dialog and returns
    // only when it closes. The timer fires inside that dialog's event loop, where the wizard is
    // the active modal widget.
    QTimer::singleShot(0, [&visto] {
        auto *w = qobject_cast<TFRASSCONLV *>(QApplication::activeModalWidget());
        if (!w)
            return;
        visto.pagina = w->NB_ASS->currentIndex();
        visto.isn = w->IsnContrato;
        visto.direto = w->AbertoDireto;
        visto.documento = w->EmissaoDocumento;
        visto.titulo = w->windowTitle();
        // Besides being checked, this ends the modal loop; a wizard that ignored the key would
        // keep AbreCadastro from returning.
        QTest::keyClick(w, Qt::Key_Escape);   // Esc closes it
        visto.fechou = !w->isVisible();
    });
    clContrato contrato;
    contrato.Isn = 3;
    contrato.AbreCadastro(7);
    EXPECT_EQ(visto.pagina, 7);
    EXPECT_EQ(visto.isn, 3);
    EXPECT_TRUE(visto.direto);
    EXPECT_FALSE(visto.documento);
    EXPECT_TRUE(visto.fechou);
    EXPECT_EQ(visto.titulo, QStringLiteral("Assistente de Cadastro de Contrato de Locação"));
    for (const RecordedMessage &m : recorder->messages)
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("O módulo de"))) << m.text.toStdString();
}

TEST_F(WizardEngineDbTest, SavingTheGeneralPageKeepsACodeTheUserLeftAsShown)
{
    // numbering on | code mask | stored code | shown in the code edit
    const struct { bool automatico; const char *mascara, *guardado, *mostrado; } casos[] = {
        {true, R"(\L$$$$$$\/@@@@;1;_)", "LOC-0005/2026", "LOC-0005/2026"},     // older than today's mask
        {true, R"(\L$$$$$$\/@@@@;1;_)", "L000019/2026", "L000019/2026"},
        {false, R"(\L$$$$$$\/@@@@;1;_)", "L000019/2026", "L000019/2026"},
        {false, "$$$$$/@@@@;1;_", "LOC-0005/2026", "LOC-0005/2026"},
        {false, "", "000123", "000123"},
    };
    contratoEmElaboracao(3);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.guardado);
        // Drops the previous wizard before the stored code and the numbering globals change, so
        // only the new one works with the new values.
        wizard.reset();
        exec(QStringLiteral("UPDATE TAB_CON SET CON_NOM = '%1' WHERE CON_ISN = 3").arg(QLatin1String(caso.guardado)));
        gGeraNumeroAutomatico = caso.automatico;
        gMascaraCodigoCon = QString::fromLatin1(caso.mascara);
        TFRASSCONLV &w = abre(3);
        // LOC-0005/2026 does not fit a mask of L and six digits, yet it is shown whole. Pressing
        // it into the mask would change the code of a contract whose user never touched it.
        EXPECT_EQ(w.medCodigo->text(), QLatin1String(caso.mostrado));
        w.BT_PROClick();
        EXPECT_EQ(w.NB_ASS->currentIndex(), 1) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());
        EXPECT_EQ(scalar(QStringLiteral("SELECT CON_NOM FROM TAB_CON WHERE CON_ISN = 3")), QLatin1String(caso.guardado));
        // Back and saved again: still the same code.
        w.BT_ANTClick();
        // The second round starts from a page loaded again after a save, where a code could be
        // reshaped even if the first round had kept it.
        w.BT_PROClick();
        EXPECT_EQ(scalar(QStringLiteral("SELECT CON_NOM FROM TAB_CON WHERE CON_ISN = 3")), QLatin1String(caso.guardado));
    }
}

TEST_F(WizardEngineDbTest, ACodeTypedFreelyIsStoredInTheMask)
{
    contratoEmElaboracao(3);
    exec(QStringLiteral("UPDATE TAB_CON SET CON_NOM = 'L000019/2026' WHERE CON_ISN = 3"));
    gMascaraCodigoCon = QStringLiteral(R"(\L$$$$$$\/@@@@;1;_)");
    TFRASSCONLV &w = abre(3);
    // This code fits the mask and differs from the stored one, so here the edit must be taken
    // over, unlike a code left as shown.
    w.medCodigo->setText(QStringLiteral("L000020/2026"));
    w.BT_PROClick();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_NOM FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("L000020/2026"));
}

TEST_F(WizardEngineDbTest, ANewCodeThatDoesNotFitTheNumberingMaskIsOfferedAndStoredWhole)
{
    // An agency whose own mask builds five digits: the code is kept whole, not cut into the
    // six positions of the numbering's mask.
    numeracaoAutomatica(16, QStringLiteral("$$$$$/@@@@;1;_"));
    TFRASSCONLV &w = abreNovo();
    // Built from the agency's own mask with counter 16. The edit and the stored row are both
    // compared with it, because digits could be lost on showing as well as on saving.
    const QString codigo = fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, 16).codigo;
    EXPECT_EQ(w.medCodigo->text(), codigo);
    w.BT_PROClick();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_NOM FROM TAB_CON")), codigo);
}

TEST_F(WizardEngineDbTest, SemFiancaOnANewContractIsStoredAsZero)
{
    contratoEmElaboracao(3);
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_FIA = NULL WHERE CON_ISN = 3"));
    TFRASSCONLV &w = abre(3, 5);
    // NULL is no choice yet and selects no item, unlike 0, which is a choice and belongs to item
    // 3.
    EXPECT_EQ(w.dbrgrTipoFianca->itemIndex(), -1);
    ASSERT_EQ(w.dbrgrTipoFianca->button(3)->text(), QStringLiteral("Sem Fiança"));
    w.dbrgrTipoFianca->button(3)->click();
    w.BT_PROClick();
    // Only checks that the page was left, since a refused save would stay on 5; which page follows
    // is the concern of the navigation test.
    EXPECT_NE(w.NB_ASS->currentIndex(), 5) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_TIP_FIA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("0"));
}

TEST_F(WizardEngineDbTest, ARequiredChoiceIsNamedByItsCaption)
{
    contratoEmElaboracao(3);
    // Fills everything else the adjusted choice requires and leaves CON_TIP_PGT as the one empty
    // field, so the message can name nothing but that choice, by its caption instead of its
    // column.
    exec(QStringLiteral("UPDATE TAB_CON SET IND_ISN = 1, PER_ISN = 4, CON_DAT_INI_COR = '2026-02-01', CON_TIP_END_COB = 2, "
                        "CON_TIP_IRRF = 0, CON_TIP_PGT = NULL WHERE CON_ISN = 3"));
    TFRASSCONLV &w = abre(3, 7);
    w.dbrdgTemReajuste->button(0)->click();   // adjusted: the payment place becomes required
    EXPECT_EQ(w.dbrdgLocalPagamento->itemIndex(), -1);
    EXPECT_FALSE(w.GravaPagina());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Local Pagamento' é obrigatório!"));
}

TEST_F(WizardEngineDbTest, ANewContractOnAGeneratedAgencyIsOfferedItsCodeABankAndAModel)
{
    // Uses a generated agency instead of rows made by hand, so numbering, banks and models come as
    // a whole and the wizard has to cope with contracts that already exist.
    dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, 20));
    // The agency's numbering, as the program reads it at start.
    Query prm;
    prm.sql(QStringLiteral("SELECT PRM_TIP_GER_NUM_AUT, PRM_DES_MAS_ALU FROM TAB_PRM"));
    prm.open();
    gGeraNumeroAutomatico = prm.field(0).asInteger() == 1;
    gMascaraCodigoCon = prm.field(1).asString();
    fgCarregaNumeracaoContratos();
    // Stops here if the agency does not number its contracts, since the checks on the offered code
    // would then have no meaning.
    ASSERT_TRUE(gGeraNumeroAutomatico);

    TFRASSCONLV &w = abreNovo();
    const QString codigo = w.medCodigo->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^L\d{6}/\d{4}$)")).match(codigo).hasMatch()) << codigo.toStdString();
    // The offered code must not belong to a generated contract, otherwise the save below would be
    // refused as a duplicate.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON WHERE CON_NOM = '%1'").arg(codigo)), QStringLiteral("0"));
    w.BT_PROClick();
    ASSERT_EQ(w.NB_ASS->currentIndex(), 1) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_NOM FROM TAB_CON WHERE CON_ISN = %1").arg(w.IsnContrato)), codigo);

    // The financial page offers the agency's collection institutions once billing through
    // one is chosen; the document page offers its rent models.
    w.AtivaPagina(7);
    w.CarregaPagina();
    w.dbrdgLocalPagamento->button(0)->click();
    // Asked relative to the page because the window is never shown, and isVisible would be false
    // for every control in it.
    EXPECT_TRUE(w.dblckpBanco->isVisibleTo(w.NB_ASS->widget(7)));
    EXPECT_GT(w.dblckpBanco->count(), 0);
    w.AtivaPagina(9);
    w.CarregaPagina();
    EXPECT_GT(w.cbbNomeModelo->count(), 0);
}

} // namespace
