// The property, excluded-property and owner pages of the administration-contract wizard:
// the keys check, the links written and deleted, the renegotiation exclusion, the return of
// an excluded property, the owners' shares, the first move to "Proposta" and a save that
// fails half-way leaving everything as it was.

#include "support/lookup_db_test.h"

#include "admincontracts/owners/owner_parameters.h"
#include "admincontracts/wizard/admin_wizard.h"
#include "admincontracts/wizard/admin_wizard_properties.h"
#include "contracts/crm/crm_processes.h"
#include "core/neighbours/crm.h"
#include "core/services/session.h"
#include "people/search/people_search.h"
#include "platform/db/dataset.h"
#include "properties/tree/sent_property.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

// Each test inserts a contract, opens the wizard on one page and then mostly calls the page's own
// methods instead of clicking, checking the lists, the recorded messages and the table rows.
// Properties and people are handed over as the search windows would send them, and answers to
// questions are queued in the recorder or supplied by a callback beforehand. To prove that a save
// is undone as a whole, recusa makes the database refuse inserts into one table while updates and
// deletes still pass. One wizard exists at a time, and the refusal is lifted when its guard leaves
// the block.
class AdminWizardPagesDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // No key location has the id 9, so the tests use 9 for a location that cannot be
        // described.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (9, 'USUARIA')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (21, 'ANA', 0)",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (22, 'BRUNO', 0)",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (23, 'CAIO', 0)",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (30, 'INDICADOR', 0)",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (1, 'Na Administradora')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (2, 'C/Proprietário')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (3, 'C/Funcionário')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (5, 'No Local')"});
        // The parts of the address are joined by the list: property 101 reads "RUA 101, 1 AP
        // CENTRO".
        for (int imo = 101; imo <= 104; ++imo)
            exec(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_LOG, IMO_NUM_END, IMO_DES_COM, IMO_DES_BAI) "
                                "VALUES (%1, 'RUA %1', '1', 'AP', 'CENTRO')").arg(imo));
        gPesIsnUsuario = 9;
    }
    void TearDown() override
    {
        wizard.reset();
        // The CRM factory is global; clearing it keeps the registration made by one test out of
        // the next.
        fgRegistraFabricaCrm({});
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // With negociado null the CTA_ISN_NEG column is left out of the insert altogether; with "4"
    // the contract becomes a renegotiation of contract 4.
    void contrato(int isn, int status, const char *negociado = nullptr)
    {
        // The last arg call fills %3 and %4 together, so the column and its value appear or vanish
        // as a pair: ", CTA_ISN_NEG" in the column list and ", 4" among the values.
        exec(QStringLiteral("INSERT INTO TAB_CTA (CTA_ISN, CTA_DES, CTA_STA, CTA_DAT, CTA_TIP_CON, CTA_NUM_DIA, CTA_TIP_ALU, "
                            "CTA_TIP_RES, CTA_TIP_ENC, CTA_TIP_GAR_ILIM, CTA_VAL_COM_ALU, CTA_TIP_COM_ENC, CTA_TIP_COM_VIS, "
                            "CTA_TIP_DEB_PLA, CTA_TIP_REP_JUR, CTA_TIP_REP_MUL%4) VALUES (%1, 'A%1', %2, '2026-01-10', 0, 5, 1, "
                            "0, 0, 1, 8, 1, 0, 0, 0, 0%3)")
                 .arg(isn).arg(status)
                 .arg(negociado ? QStringLiteral(", ") + QLatin1String(negociado) : QString(),
                      negociado ? QStringLiteral(", CTA_ISN_NEG") : QString()));
    }

    // A second call destroys the wizard returned by the first, so a reference kept from before
    // must not be used again.
    TFR_AssConAd &abre(int chave, int pagina)
    {
        wizard = std::make_unique<TFR_AssConAd>();
        wizard->IsnContrato = chave;
        wizard->AtivaPagina(pagina);
        wizard->IniciaAssistente(1);
        wizard->show();
        return *wizard;
    }

    void enviaImoveis(TFR_AssConAd &w, std::initializer_list<int> imoveis)
    {
        // regs owns the records and lista only points to them. They are freed when this method
        // returns, so the wizard must take what it needs during the call.
        std::vector<std::unique_ptr<TRegImo>> regs;
        QList<const TRegImo *> lista;
        for (int imo : imoveis) {
            auto r = std::make_unique<TRegImo>();
            r->IsnImovel = imo;
            r->Endereco = QStringLiteral("RUA %1, 1").arg(imo);
            lista << r.get();
            regs.push_back(std::move(r));
        }
        w.AdicionaImoveisEnviados(lista);
    }

    void enviaPessoas(TFR_AssConAd &w, std::initializer_list<int> pessoas)
    {
        std::vector<std::unique_ptr<TRegPes>> regs;
        for (int p : pessoas)
            regs.push_back(std::make_unique<TRegPes>(p, QStringLiteral("P%1").arg(p), QString(), QString()));
        w.AdicionaProprietariosEnviados(regs);
    }

    // The whole text must match, and all messages since the last clear are searched, so a false
    // result also proves that the message was not shown.
    bool mensagem(const QString &texto) const
    {
        for (const RecordedMessage &m : recorder->messages)
            if (m.text == texto)
                return true;
        return false;
    }

    // Until the guard goes, the database refuses every new row of the table.
    struct RecusaGravacao
    {
        // A plain pointer to the running test, so the guard has to be gone before the fixture is;
        // the tests hold it in an inner block.
        AdminWizardPagesDbTest *teste;
        QString tabela;
        // Dropping the trigger here lifts the refusal on every way out of the block, a failed
        // ASSERT included.
        ~RecusaGravacao()
        {
            // PostgreSQL wants the table in DROP TRIGGER, while the other backend finds the
            // trigger by its name alone.
            if (teste->backend() == Backend::Postgres)
                teste->exec(QStringLiteral("DROP TRIGGER TG_RECUSA ON %1").arg(tabela));
            else
                teste->exec(QStringLiteral("DROP TRIGGER TG_RECUSA"));
        }
    };
    // The result must be kept: discarded, it would drop the trigger again at once. The trigger
    // name is fixed, so a second guard has to wait until the first is gone.
    [[nodiscard]] std::unique_ptr<RecusaGravacao> recusa(const QString &tabela)
    {
        if (backend() == Backend::Postgres) {
            // A PostgreSQL trigger needs a function to call. It is left behind when the trigger is
            // dropped, and OR REPLACE lets the next guard create it again.
            exec(QStringLiteral("CREATE OR REPLACE FUNCTION FN_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                "'gravacao recusada'; END $$ LANGUAGE plpgsql"));
            exec(QStringLiteral("CREATE TRIGGER TG_RECUSA BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION FN_RECUSA()")
                     .arg(tabela));
        } else {
            exec(QStringLiteral("CREATE TRIGGER TG_RECUSA BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'gravacao recusada'); END")
                     .arg(tabela));
        }
        return std::unique_ptr<RecusaGravacao>(new RecusaGravacao{this, tabela});
    }

    std::unique_ptr<TFR_AssConAd> wizard;
};

TEST_F(AdminWizardPagesDbTest, PropertyLinesShowTheirKeysAndTheEndOfTheLink)
{
    contrato(5, 0);
    execAll({"INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (1, 5, 101, 1234.5, 2, 3)",
             "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_FIM, IMN_VAL_TAX_ADM, IMN_TIP_LOC_CHV) VALUES (2, 5, 102, '2026-03-04', 8, 9)"});
    TFR_AssConAd &w = abre(5, 3);
    ASSERT_EQ(w.lsvImoveis->topLevelItemCount(), 2);
    const QTreeWidgetItem *a = w.lsvImoveis->topLevelItem(0);
    EXPECT_EQ(a->text(0), QStringLiteral("RUA 101, 1 AP CENTRO"));
    EXPECT_EQ(a->text(1), QStringLiteral("1.234,50"));
    EXPECT_EQ(a->text(2), QStringLiteral("02"));
    EXPECT_EQ(a->text(3), QStringLiteral("C/Funcionário"));
    const QTreeWidgetItem *b = w.lsvImoveis->topLevelItem(1);
    EXPECT_EQ(b->text(0), QStringLiteral("RUA 102, 1 AP CENTRO - Retirado do ctr. em: 04/03/2026"));
    EXPECT_EQ(b->text(2), QStringLiteral("00"));
    EXPECT_EQ(b->text(3), QStringLiteral("??"));
}

TEST_F(AdminWizardPagesDbTest, KeysThatReadAsNoneBlockThePropertiesSave)
{
    struct Caso { const char *qtd; int local; bool grava; };
    // Both halves count: no keys at a known location is refused, and so are two keys at location
    // 9. Only "02" at location 5 is saved.
    const Caso casos[] = {{"??", 1, false}, {"0", 1, false}, {"00", 1, false}, {"", 1, false}, {"02", 9, false}, {"02", 5, true}};
    int n = 0;
    for (const Caso &caso : casos) {
        const int cta = 10 + n++;
        contrato(cta, 0);
        TFR_AssConAd &w = abre(cta, 3);
        enviaImoveis(w, {101});
        if (QLatin1String(caso.qtd) != QLatin1String("??"))
            w.DefineChavesLinha(0, QLatin1String(caso.qtd), caso.local);
        // Emptied so that a message from an earlier step is not taken for this case's result.
        recorder->messages.clear();
        EXPECT_EQ(w.GravaImoveis(), caso.grava) << caso.qtd << " " << caso.local;
        EXPECT_EQ(mensagem(QStringLiteral("Todos os imóveis devem ter pelo menos uma chave!")), !caso.grava) << caso.qtd;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMN WHERE CTA_ISN = %1").arg(cta)), caso.grava ? "1" : "0");
    }
}

TEST_F(AdminWizardPagesDbTest, ThePropertiesSaveWritesTheListAndLinksTheCrmProcess)
{
    fgRegistraProcessosCrm();
    contrato(5, 0);
    // The two processes differ in phase and in whether their property is new to the contract: 40
    // is for 103, about to be added, and 41 for 101, already linked. The save must link 40 alone.
    execAll({"INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (7, 5, 101, 6, 1, 1)",
             "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (8, 5, 102, 6, 1, 1)",
             "INSERT INTO TAB_CRM (CRM_ISN, CRM_TIP, CRM_STA, CRM_TIP_FASE, IMO_ISN) VALUES (40, 1, 0, 2, 103)",
             "INSERT INTO TAB_CRM (CRM_ISN, CRM_TIP, CRM_STA, CRM_TIP_FASE, IMO_ISN) VALUES (41, 1, 0, 1, 101)"});
    TFR_AssConAd &w = abre(5, 3);
    ASSERT_EQ(w.lsvImoveis->topLevelItemCount(), 2);
    // Of the four sent, 101 is already listed and the second 103 is a repeat, so two lines are
    // added and the order becomes 101, 102, 103, 104.
    enviaImoveis(w, {103, 104, 101, 103});   // already listed or sent twice: once
    ASSERT_EQ(w.lsvImoveis->topLevelItemCount(), 4);
    // A new line starts with the 8 that contrato stores in CTA_VAL_COM_ALU, while the links
    // already there carry 6.
    EXPECT_EQ(w.lsvImoveis->topLevelItem(2)->text(1), QStringLiteral("8,00"));   // the contract's fee
    // 102 leaves, 104 is picked then removed.
    w.lsvImoveis->setCurrentItem(w.lsvImoveis->topLevelItem(1));
    w.ExcluiImovel();
    // With 102 gone the lines are 101, 103, 104, so 104 is now at index 2.
    w.lsvImoveis->setCurrentItem(w.lsvImoveis->topLevelItem(2));
    w.ExcluiImovel();
    ASSERT_EQ(w.lsvImoveis->topLevelItemCount(), 2);
    w.lsvImoveis->setCurrentItem(w.lsvImoveis->topLevelItem(0));
    w.DefineChavesLinha(0, QStringLiteral("03"), 2);
    // The keys of the current line, 3 at location 2, are copied to the other line; 103 needs them
    // to pass the keys check.
    w.ReplicaChaves();
    ASSERT_TRUE(w.GravaImoveis()) << (recorder->empty() ? "" : recorder->last().text.toStdString());
    // 101 keeps its row 7 and is updated in place. 103 gets id 8, which 102's row held before, and
    // 104 leaves no trace because it was removed before the save.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMN_ISN, IMO_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV FROM TAB_IMN ORDER BY IMO_ISN")),
              QStringLiteral("7,101,3,2;8,103,3,2"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CRM_ISN, CTA_ISN FROM TAB_CRM ORDER BY CRM_ISN")), QStringLiteral("40,5;41,null"));
}

TEST_F(AdminWizardPagesDbTest, ThePropertiesSaveIsAllOrNothing)
{
    contrato(5, 0);
    exec(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (7, 5, 101, 6, 1, 1)"));
    exec(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (8, 5, 102, 6, 1, 1)"));
    // Every column is compared, so a changed key count or location left behind would show as well
    // as a missing row.
    const QString antes = rowsText(QStringLiteral("SELECT * FROM TAB_IMN ORDER BY IMN_ISN"));
    TFR_AssConAd &w = abre(5, 3);
    w.lsvImoveis->setCurrentItem(w.lsvImoveis->topLevelItem(1));
    w.ExcluiImovel();                 // 102's row is deleted first ...
    w.DefineChavesLinha(0, QStringLiteral("04"), 5);   // ... 101 is changed ...
    enviaImoveis(w, {103});
    // Both remaining lines need valid keys, or the keys check would stop the save before it
    // touched the database and nothing would be left to undo.
    w.DefineChavesLinha(1, QStringLiteral("01"), 1);   // ... and 103's insert fails
    {
        // The delete of 102 and the update of 101 get past this trigger; only the insert of 103 is
        // refused.
        auto guarda = recusa(QStringLiteral("TAB_IMN"));
        EXPECT_FALSE(w.GravaImoveis());
    }
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro")));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT * FROM TAB_IMN ORDER BY IMN_ISN")), antes);
}

TEST_F(AdminWizardPagesDbTest, TheRenegotiationExclusionAsksAndChecksOpenUnits)
{
    contrato(4, 2);
    contrato(5, 0, "4");
    // The row in TAB_UNC places 102 in contract 50, which is what makes its exclusion refused
    // later; 101 and 103 have no such row.
    execAll({"INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (7, 5, 101, 1, 1)",
             "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (8, 5, 102, 1, 1)",
             "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (9, 5, 103, 1, 1)",
             "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN) VALUES (1, 50, 102)"});
    TFR_AssConAd &w = abre(5, 3);
    ASSERT_TRUE(w.CopiaRenegociacao());
    ASSERT_EQ(w.lsvImoveis->topLevelItemCount(), 3);
    struct Caso { int linha; ui::Answer resposta; int linhasDepois; const char *imx; bool recusado; };
    // The cases run on one list, so each index depends on the case before: once 101 is gone, 102
    // is at 0 and 103 at 1. The count goes from 3 to 2, stays at 2 when 102 is refused, then drops
    // to 1.
    const Caso casos[] = {
        {0, ui::Answer::No, 2, "", false},          // No: the line goes, no exclusion row
        {0, ui::Answer::Yes, 2, "", true},          // 102 is rented: refused, stays
        {1, ui::Answer::Yes, 1, "103,5", false},    // 103: excluded at once
    };
    for (const Caso &caso : casos) {
        recorder->messages.clear();
        // The question is asked inside ExcluiImovel, so its answer has to be queued before the
        // call.
        recorder->answers.push_back(caso.resposta);
        w.lsvImoveis->setCurrentItem(w.lsvImoveis->topLevelItem(caso.linha));
        w.ExcluiImovel();
        EXPECT_EQ(recorder->messages.front().text, QStringLiteral("Excluir o imóvel de todas as negociações ?"));
        EXPECT_EQ(w.lsvImoveis->topLevelItemCount(), caso.linhasDepois);
        EXPECT_EQ(mensagem(QStringLiteral("O imóvel está em um contrato de locação/venda e não pode ser excluído!")), caso.recusado);
        EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, CTA_ISN FROM TAB_IMX")), QLatin1String(caso.imx));
    }
    // Page 4 lists it and brings it back in one go.
    EXPECT_TRUE(w.CarregaImoveisExcluidos());
    ASSERT_EQ(w.lsvImoveisExcluidos->topLevelItemCount(), 1);
    EXPECT_EQ(w.lsvImoveisExcluidos->topLevelItem(0)->text(0), QStringLiteral("RUA 103, 1 AP CENTRO"));
    w.lsvImoveisExcluidos->setCurrentItem(w.lsvImoveisExcluidos->topLevelItem(0));
    {
        auto guarda = recusa(QStringLiteral("TAB_IMN"));
        w.VoltaImovel();   // the insert fails: the exclusion stays
    }
    // The exclusion row and its line must outlast the failed insert; otherwise the property would
    // be in neither list.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, CTA_ISN FROM TAB_IMX")), QStringLiteral("103,5"));
    EXPECT_EQ(w.lsvImoveisExcluidos->topLevelItemCount(), 1);
    w.VoltaImovel();
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN FROM TAB_IMX")), QString());
    // Two rows are right here: the seeded link 9 is still in the table, because GravaImoveis was
    // never called to delete it, and VoltaImovel adds a new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMN WHERE CTA_ISN = 5 AND IMO_ISN = 103")), QStringLiteral("2"));
    EXPECT_EQ(w.lsvImoveisExcluidos->topLevelItemCount(), 0);
}

TEST_F(AdminWizardPagesDbTest, OwnerSharesMustReadOneHundred)
{
    struct Caso { std::vector<const char *> partes; bool grava; const char *total; };
    // Three times 33,33 makes 99,99 and is refused, while 33,3333 twice plus 33,3334 makes exactly
    // 100. The third case misses by 0,01, so there is no tolerance of that size.
    const Caso casos[] = {
        {{"33,33", "33,33", "33,33"}, false, "99,99"},
        {{"33,3333", "33,3333", "33,3334"}, true, "100,00"},
        {{"50", "49,99"}, false, "99,99"},
        {{"60", "40"}, true, "100,00"},
    };
    int n = 0;
    for (const Caso &caso : casos) {
        const int cta = 10 + n++;
        contrato(cta, 1);
        TFR_AssConAd &w = abre(cta, 5);
        std::vector<const char *> partes = caso.partes;
        size_t i = 0;
        // Stands in for the percentage question and must be set before the people are sent, since
        // the questions are asked during that call. It hands out one share per question, and at()
        // throws if there are more questions than shares.
        w.PerguntaPercentual = [&](const QString &, const QString &) -> std::optional<QString> {
            return QString::fromUtf8(partes.at(i++));
        };
        // Several people sent to an empty list are all asked about, the first one included, so the
        // number sent must match the number of shares.
        if (partes.size() == 3)
            enviaPessoas(w, {21, 22, 23});
        else
            enviaPessoas(w, {21, 22});
        recorder->messages.clear();
        EXPECT_EQ(w.stxPercentTotal->text(), QLatin1String(caso.total));
        EXPECT_EQ(w.GravaProprietarios(), caso.grava);
        EXPECT_EQ(mensagem(QStringLiteral("A soma das porcentagens dos proprietários deve ser igual a 100%")), !caso.grava);
        // A refused save leaves no row at all; an accepted one writes one row per owner.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PCT WHERE CTA_ISN = %1").arg(cta)),
                  caso.grava ? QString::number(partes.size()) : QStringLiteral("0"));
    }
}

TEST_F(AdminWizardPagesDbTest, OnePersonTakesAllWithoutAQuestionAndTwoAreAsked)
{
    contrato(5, 1);
    TFR_AssConAd &w = abre(5, 5);
    int perguntas = 0;
    w.PerguntaPercentual = [&](const QString &, const QString &) -> std::optional<QString> {
        ++perguntas;
        // An empty optional means the question was cancelled; the person is still added, with a
        // share of zero.
        return std::nullopt;   // Cancel: "0,00"
    };
    enviaPessoas(w, {21});
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(w.lsvProprietarios->topLevelItem(0)->text(2), QStringLiteral("100,00"));
    EXPECT_EQ(w.stxPercentTotal->text(), QStringLiteral("100,00"));
    enviaPessoas(w, {21});   // already listed: dropped
    EXPECT_EQ(w.lsvProprietarios->topLevelItemCount(), 1);
    // The second 22 is dropped within the same batch, so there are two questions and the list
    // grows from one line to three.
    enviaPessoas(w, {22, 23, 22});
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(w.lsvProprietarios->topLevelItemCount(), 3);
    EXPECT_EQ(w.lsvProprietarios->topLevelItem(2)->text(2), QStringLiteral("0,00"));
    w.lsvProprietarios->setCurrentItem(w.lsvProprietarios->topLevelItem(0));
    // The owner removed held the whole 100, and the two left have 0 each, so the total must be
    // worked out again at once, without a save.
    w.ExcluiProprietario();
    EXPECT_EQ(w.stxPercentTotal->text(), QStringLiteral("0,00"));
}

TEST_F(AdminWizardPagesDbTest, OwnersKeptKeepTheirRowsAndTheFirstSaveMakesAProposal)
{
    contrato(5, 0);
    // Person 30 is put on the contract here so that the move to "Proposta" has someone to credit
    // in TAB_IDS.
    exec(QStringLiteral("UPDATE TAB_CTA SET PES_ISN_IND = 30 WHERE CTA_ISN = 5"));
    // Only person 21 has a row in TAB_PRO, which is why the two lines read "Sim" and "Não".
    execAll({"INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (70, 5, 21, 50)",
             "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (71, 5, 22, 50)",
             "INSERT INTO TAB_PRO (PRO_ISN, PES_ISN) VALUES (1, 21)"});
    TFR_AssConAd &w = abre(5, 5);
    ASSERT_EQ(w.lsvProprietarios->topLevelItemCount(), 2);
    EXPECT_EQ(w.lsvProprietarios->topLevelItem(0)->text(1), QStringLiteral("Sim"));
    EXPECT_EQ(w.lsvProprietarios->topLevelItem(1)->text(1), QStringLiteral("Não"));
    EXPECT_EQ(w.stxPercentTotal->text(), QStringLiteral("100,00"));
    w.lsvProprietarios->setCurrentItem(w.lsvProprietarios->topLevelItem(1));
    w.ExcluiProprietario();
    w.PerguntaPercentual = [](const QString &, const QString &) -> std::optional<QString> { return QStringLiteral("25"); };
    enviaPessoas(w, {23});
    // The line kept still has 50 and the new owner 25, which would be refused; raising the first
    // to 75 brings the sum to 100.
    w.DefinePercentualLinha(0, QStringLiteral("75"));
    ASSERT_TRUE(w.GravaProprietarios()) << (recorder->empty() ? "" : recorder->last().text.toStdString());
    // 21 keeps row 70, so the save updates an owner who stays rather than deleting and inserting
    // again. Row 71 now belongs to 23, with 22 gone.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PCT_ISN, PES_ISN FROM TAB_PCT ORDER BY PES_ISN")), QStringLiteral("70,21;71,23"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PCT_PCT FROM TAB_PCT WHERE PCT_ISN = 70")).replace(u',', u'.').toDouble(), 75.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 5")), QStringLiteral("1"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")),
              QStringLiteral("4023,Status do Ctr. de Adm. NºA5 mudou para \"Proposta\""));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, CTA_ISN, IDS_QTD_PTO FROM TAB_IDS")), QStringLiteral("30,5,1"));
    // A second save moves nothing again.
    ASSERT_TRUE(w.GravaProprietarios());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IDS")), QStringLiteral("1"));
}

TEST_F(AdminWizardPagesDbTest, TheOwnersSaveIsAllOrNothing)
{
    contrato(5, 0);
    execAll({"INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (70, 5, 21, 50)",
             "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (71, 5, 22, 50)"});
    const QString antes = rowsText(QStringLiteral("SELECT * FROM TAB_PCT ORDER BY PCT_ISN"));
    TFR_AssConAd &w = abre(5, 5);
    w.lsvProprietarios->setCurrentItem(w.lsvProprietarios->topLevelItem(1));
    w.ExcluiProprietario();
    // The one owner left must have 100, or the sum check would end the save before it reached the
    // status and the event.
    w.DefinePercentualLinha(0, QStringLiteral("100"));
    {
        auto guarda = recusa(QStringLiteral("TAB_EVE"));   // the status moves, then the event fails
        EXPECT_FALSE(w.GravaProprietarios());
    }
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT * FROM TAB_PCT ORDER BY PCT_ISN")), antes);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 5")), QStringLiteral("0"));
    // The dataset in memory must go back to 0 along with the table; if it kept 1, the next save
    // could take the contract for one already moved.
    EXPECT_EQ(w.dm()->QR_CONAD.value(QStringLiteral("CTA_STA")).toInt(), 0);
    // Once the database takes it, the same save goes through.
    ASSERT_TRUE(w.GravaProprietarios());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 5")), QStringLiteral("1"));
}

TEST_F(AdminWizardPagesDbTest, ThePagesAndTheirControls)
{
    contrato(5, 0);
    TFR_AssConAd &w = abre(5, 3);
    // The controls are looked up by object name, so renaming one in the page breaks this check
    // even if the page still works.
    for (const char *nome : {"lsvImoveis", "BT_PSQIMO", "BT_EXCIMO", "bbtStatusChaves", "bbtReplicaInfoChaves",
                             "lsvImoveisExcluidos", "sbtVoltaImovel", "lsvProprietarios", "BT_PSQPES", "SB_EXCPES",
                             "bbtDadosProp", "stxPercentTotal"})
        EXPECT_NE(w.findChild<QWidget *>(QLatin1String(nome)), nullptr) << nome;
    EXPECT_EQ(w.lsvImoveis->headerItem()->text(3), QStringLiteral("Situação chaves"));
    EXPECT_EQ(w.lsvProprietarios->headerItem()->text(1), QStringLiteral("Dados Complementares?"));
    // An active contract: read-only lists, a save that writes nothing.
    contrato(6, 2);
    // No keys at location 9 would fail the keys check on a contract open to change. GravaImoveis
    // still returns true below, so for an active contract it neither checks nor writes.
    exec(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (7, 6, 101, 0, 9)"));
    // This call destroys the wizard that w refers to; from here on only a may be used.
    TFR_AssConAd &a = abre(6, 3);
    EXPECT_FALSE(a.BT_PSQIMO->isEnabled());
    EXPECT_FALSE(a.BT_EXCIMO->isEnabled());
    EXPECT_TRUE(a.GravaImoveis());
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMN_QTD_CHV FROM TAB_IMN WHERE IMN_ISN = 7")), QStringLiteral("0"));
}

} // namespace

namespace {

TEST_F(AdminWizardPagesDbTest, ARenegotiationCopyWithExclusionsPassesThroughTheirPage)
{
    contrato(4, 2);
    contrato(5, 0, "4");
    // 101 has one key at a known location, so the properties page lets the user go on, and the
    // exclusion row for 102 puts page 4 on the way to the owners.
    execAll({"INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (7, 5, 101, 1, 1)",
             "INSERT INTO TAB_IMX (IMX_ISN, CTA_ISN, IMO_ISN) VALUES (1, 5, 102)"});
    TFR_AssConAd &w = abre(5, 3);
    ASSERT_EQ(w.lsvImoveis->topLevelItemCount(), 1);
    w.BT_PRO->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 4);
    ASSERT_EQ(w.lsvImoveisExcluidos->topLevelItemCount(), 1);
    w.BT_PRO->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 5);
    // Going back takes the same route, through page 4 rather than straight from 5 to 3.
    w.BT_ANT->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 4);
    w.BT_ANT->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 3);
}

} // namespace

// The clerk configures an owner's transfer data from the owners page: the owner without
// complementary data opens the data window, a transfer type chosen and "OK" store them, and
// the owner's line says "Sim".
TEST_F(AdminWizardPagesDbTest, TheOwnersTransferDataAreConfiguredFromTheOwnersPage)
{
    contrato(5, 0);
    // Person 21 has a share in the contract but no row in TAB_PRO yet, so the line starts as "Não"
    // and the data window has to create the row.
    execAll({"INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (70, 5, 21, 100)",
             "INSERT INTO TAB_TRE (TRE_ISN, TRE_DES, TRE_TIP_CON) VALUES (1, 'DINHEIRO', 0)",
             "UPDATE TAB_PES SET PES_NUM_CPF_CGC = '12345678909' WHERE PES_ISN = 21"});
    TFR_AssConAd &w = abre(5, 5);
    ASSERT_EQ(w.lsvProprietarios->topLevelItemCount(), 1);
    EXPECT_EQ(w.lsvProprietarios->topLevelItem(0)->text(1), QStringLiteral("Não"));
    w.lsvProprietarios->setCurrentItem(w.lsvProprietarios->topLevelItem(0));
    ASSERT_TRUE(w.bbtDadosProp->isEnabled());
    bool abriu = false;
    // The data window is modal and holds up the click that opens it, so the timer is started
    // beforehand and does its work from the window's own event loop.
    QTimer espera;   // until the data window is up
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&abriu, &espera] {
        // The cast gives null while no modal window is up or when another kind is in front; the
        // timer then tries again 10 ms later.
        auto *dados = qobject_cast<TfrmCadParProprietario *>(QApplication::activeModalWidget());
        if (!dados)
            return;
        // Stopped before anything is clicked, so that the steps cannot run a second time if OK
        // keeps the event loop going.
        espera.stop();
        abriu = true;
        EXPECT_TRUE(dados->cbxTipoRepasse->isEnabled());
        const int tipo = dados->cbxTipoRepasse->findText(QStringLiteral("DINHEIRO"));
        dados->cbxTipoRepasse->setCurrentIndex(tipo);
        // Setting the index alone does not emit activated, so the signal is sent by hand to make
        // the window treat the type as chosen.
        emit dados->cbxTipoRepasse->activated(tipo);   // chosen as the user chooses
        dados->btnOK->click();
    });
    espera.start();
    w.bbtDadosProp->click();
    // Covers the case where the window never came up, so that the timer does not fire during the
    // checks; abriu then makes the test fail.
    espera.stop();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TRE_ISN FROM TAB_PRO WHERE PES_ISN = 21")), QStringLiteral("1"))
        << (recorder->empty() ? "" : recorder->last().text.toStdString());
    // The line is refreshed when the data window closes, without the page being opened again.
    EXPECT_EQ(w.lsvProprietarios->topLevelItem(0)->text(1), QStringLiteral("Sim"));
}
