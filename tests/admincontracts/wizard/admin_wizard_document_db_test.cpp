// The document page of the administration-contract wizard: the model's parameters typed
// for the contract and stored by kind, the model change, the save of the page, a contract
// that may not change, and a failed save shown to the user.

#include "support/lookup_db_test.h"

#include "admincontracts/wizard/admin_wizard.h"
#include "core/forms/combo_helpers.h"
#include "core/services/session.h"
#include "platform/format/number_format.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

namespace {

// Each test inserts its own contract, opens the wizard straight on tab 6, works its widgets as a
// user would and then reads TAB_PCA back to see what was stored. The parameter being left is saved
// when the grid moves, so a test changes an editor and calls vaiPara to commit it. The seed, the
// contract and the wizard come in that order, because the page is filled from those rows when it
// opens. One wizard is kept at a time.
class AdminWizardDocumentDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Models 1 and 2 have TCN_ISN 1 and model 3 has 3, which must keep it out of the combo.
        // Parameters 1 to 4 of model 1 carry PAR_TIP 1 to 4, one of each kind, so grid row 2 is
        // parameter 3; model 2 has just parameter 5.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (9, 'USUARIA')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)",
                 "INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES (1, 'MODELO A', 'a.docx', 1)",
                 "INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES (2, 'MODELO B', 'b.docx', 1)",
                 "INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES (3, 'LOCACAO', 'l.docx', 3)",
                 "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (1, 1, 'CLAUSULA_ANIMAIS', 1)",
                 "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (2, 1, 'FORO', 2)",
                 "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (3, 1, 'BENFEITORIAS', 3)",
                 "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (4, 1, 'VAGAS', 4)",
                 "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (5, 2, 'OUTRO', 2)"});
        // A global, equal to the PES_ISN of the seeded user; TearDown puts it back to 0 so that it
        // does not reach the next test.
        gPesIsnUsuario = 9;
    }
    void TearDown() override
    {
        // The wizard is destroyed first, while the database and the user it was opened with are
        // still there.
        wizard.reset();
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // The model is spliced into the SQL as bare text, so "NULL" stores a null model and "2" stores
    // a number.
    void contrato(int isn, int status, const char *modelo)
    {
        exec(QStringLiteral("INSERT INTO TAB_CTA (CTA_ISN, CTA_DES, CTA_STA, CTA_DAT, CTA_TIP_CON, CTA_NUM_DIA, CTA_TIP_ALU, "
                            "CTA_TIP_RES, CTA_TIP_ENC, CTA_TIP_GAR_ILIM, CTA_VAL_COM_ALU, CTA_TIP_COM_ENC, CTA_TIP_COM_VIS, "
                            "CTA_TIP_DEB_PLA, CTA_TIP_REP_JUR, CTA_TIP_REP_MUL, MOD_ISN) VALUES (%1, 'A%1', %2, '2026-01-10', "
                            "0, 5, 1, 0, 0, 1, 8, 1, 0, 0, 0, 0, %3)")
                 .arg(isn)
                 .arg(status)
                 .arg(QLatin1String(modelo)));
    }

    // The reference holds until the next call or TearDown, since assigning a new wizard destroys
    // the former one.
    TFR_AssConAd &abre(int chave)
    {
        wizard = std::make_unique<TFR_AssConAd>();
        wizard->IsnContrato = chave;
        wizard->AtivaPagina(6);
        wizard->IniciaAssistente(1);
        wizard->show();
        return *wizard;
    }

    // The grid moves to the parameter's row (0 to 3 for the first model).
    static void vaiPara(TFR_AssConAd &w, int linha) { w.dbgrParam->setCurrentItem(w.dbgrParam->topLevelItem(linha)); }

    // "PAR_ISN:PCA_NUM_SEQ:PCA_DES_TEX:PCA_VAL" of the contract's values.
    QStringList valores(int cta = 7)
    {
        QStringList out;
        Query q;
        q.sql(QStringLiteral("SELECT PAR_ISN, PCA_NUM_SEQ, PCA_DES_TEX, PCA_VAL FROM TAB_PCA WHERE CTA_ISN = :c "
                             "ORDER BY PAR_ISN, PCA_NUM_SEQ"));
        q.param(QStringLiteral("c")) = cta;
        q.open();
        // A null PCA_VAL is written as nothing rather than as a number, so a text row ends in a
        // colon, "2::Foro:", and a bare value of 2 for parameter 4 reads "4:::2".
        for (; !q.eof(); q.next())
            out << QStringList{q.field(QStringLiteral("PAR_ISN")).asString(), q.field(QStringLiteral("PCA_NUM_SEQ")).asString(),
                               q.field(QStringLiteral("PCA_DES_TEX")).asString(),
                               q.field(QStringLiteral("PCA_VAL")).isNull() ? QString()
                                                                            : currToStr(q.field(QStringLiteral("PCA_VAL")).asCurrency())}
                       .join(u':');
        return out;
    }

    std::unique_ptr<TFR_AssConAd> wizard;
};

} // namespace

TEST_F(AdminWizardDocumentDbTest, ThePageShowsTheModelsOfAdministrationAndTheContractsModelParameters)
{
    contrato(7, 1, "1");
    TFR_AssConAd &w = abre(7);
    EXPECT_EQ(w.NB_ASS->currentIndex(), 6);
    EXPECT_EQ(w.lbTitulo->text(), QStringLiteral("Dados de Emissão do Contrato"));
    EXPECT_EQ(w.cbbNomeModelo->count(), 3);   // the blank entry and the two administration models
    EXPECT_EQ(w.cbbNomeModelo->currentText(), QStringLiteral("MODELO A"));
    EXPECT_EQ(w.dbgrParam->topLevelItemCount(), 4);
    EXPECT_EQ(w.dbgrParam->headerItem()->text(0), QStringLiteral("Parâmetros"));
    EXPECT_EQ(w.ParametroAtual, 1);
    EXPECT_EQ(w.pgcEditaParam->currentWidget()->objectName(), QStringLiteral("tbsClausula"));
    EXPECT_EQ(w.sbtCriaContrato->text(), QStringLiteral("Gerar e Imprimir o Contrato"));
    // Each kind shows its own editor.
    const char *const abas[] = {"tbsClausula", "tbsGenerico", "tbsLista", "tbsValorQtd"};
    // Row 0 is current on opening, so the loop runs backwards: starting at 3 makes every step a
    // real move, the one to row 0 included.
    for (int i = 3; i >= 0; --i) {
        vaiPara(w, i);
        EXPECT_EQ(w.pgcEditaParam->currentWidget()->objectName(), QLatin1String(abas[i]));
    }
    // The text memo stops at 250 characters.
    vaiPara(w, 1);
    // 300 characters are set in one call, so the limit must hold for more than single keystrokes.
    w.memGenerico->setPlainText(QString(300, u'x'));
    EXPECT_EQ(w.memGenerico->toPlainText().size(), 250);
}

// A clause and a text take one row each, a list takes one row per line numbered from 0, and a
// quantity goes to PCA_VAL without text.
TEST_F(AdminWizardDocumentDbTest, EachKindIsStoredAsItsRowsWhenTheGridMoves)
{
    contrato(7, 1, "1");
    TFR_AssConAd &w = abre(7);
    w.rdgClausula->setItemIndex(0);
    vaiPara(w, 1);
    w.memGenerico->setPlainText(QStringLiteral("Comarca de Campinas"));
    vaiPara(w, 2);
    w.memLista->setPlainText(QStringLiteral("Pintura\nPiso novo\nArmários"));
    vaiPara(w, 3);
    w.edValorQtd->setText(QStringLiteral("2"));
    // Row 3 has to be left as well, or its 2 would stay in the editor unsaved.
    vaiPara(w, 0);
    EXPECT_EQ(valores(), (QStringList{"1::SIM:", "2::Comarca de Campinas:", "3:0:Pintura:", "3:1:Piso novo:", "3:2:Armários:",
                                      "4:::2"}));
    // The stored values come back in their editors.
    vaiPara(w, 2);
    EXPECT_EQ(w.memLista->toPlainText(), QStringLiteral("Pintura\nPiso novo\nArmários"));
    EXPECT_TRUE(w.spbApagarLista->isEnabled());
    // A list cleared, a text erased and a value of 0 or empty delete their rows on the move.
    w.spbApagarLista->click();
    EXPECT_FALSE(w.spbApagarLista->isEnabled());
    vaiPara(w, 1);
    w.spbApagarTextoGenerico->click();
    vaiPara(w, 3);
    EXPECT_EQ(w.edValorQtd->text(), QStringLiteral("2"));
    w.edValorQtd->setText(QStringLiteral("0"));
    vaiPara(w, 0);
    EXPECT_EQ(valores(), QStringList{"1::SIM:"});
    // A 3 is stored first so that the emptied editor has a row to delete; without it the last
    // check would pass with nothing done.
    vaiPara(w, 3);
    w.edValorQtd->setText(QStringLiteral("3"));
    vaiPara(w, 0);
    vaiPara(w, 3);
    w.edValorQtd->clear();
    vaiPara(w, 0);
    EXPECT_EQ(valores(), QStringList{"1::SIM:"});
}

TEST_F(AdminWizardDocumentDbTest, AModelChangedAndLeftWithoutSavingKeepsTheNewModelAndTheOldValues)
{
    contrato(7, 1, "1");
    exec(QStringLiteral("INSERT INTO TAB_PCA (PCA_ISN, CTA_ISN, PAR_ISN, PCA_DES_TEX) VALUES (1, 7, 2, 'Foro antigo')"));
    TFR_AssConAd &w = abre(7);
    const int b = w.cbbNomeModelo->findText(QStringLiteral("MODELO B"));
    w.cbbNomeModelo->setCurrentIndex(b);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the test emits it to set
    // off the model change.
    Q_EMIT w.cbbNomeModelo->activated(b);
    EXPECT_EQ(w.dbgrParam->topLevelItemCount(), 1);
    EXPECT_EQ(w.ParametroAtual, 5);
    w.BT_CAN->click();
    // The new model is already in TAB_CTA when the wizard is cancelled, while the value of
    // parameter 2, which belongs to model 1, stays.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MOD_ISN FROM TAB_CTA WHERE CTA_ISN = 7")), QStringLiteral("2"));
    EXPECT_EQ(valores(), QStringList{"2::Foro antigo:"});
}

TEST_F(AdminWizardDocumentDbTest, SavingThePageDeletesTheValuesOfParametersForeignToTheModel)
{
    // the contract's model | values left after "G&ravar e Sair"
    const struct
    {
        const char *modelo;
        // Parameter 5 belongs to model 2, so its row survives there; with no model, neither row
        // has a parameter to belong to and both go.
        QStringList restam;
    } casos[] = {{"2", {"5::Outro:"}}, {"NULL", {}}};
    // Each case has its own contract, and the value ids derive from it: 70 and 71 for contract 7,
    // 80 and 81 for contract 8.
    int cta = 7;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        contrato(cta, 1, c.modelo);
        exec(QStringLiteral("INSERT INTO TAB_PCA (PCA_ISN, CTA_ISN, PAR_ISN, PCA_DES_TEX) VALUES (%1, %2, 2, 'Foro')")
                 .arg(cta * 10).arg(cta));
        exec(QStringLiteral("INSERT INTO TAB_PCA (PCA_ISN, CTA_ISN, PAR_ISN, PCA_DES_TEX) VALUES (%1, %2, 5, 'Outro')")
                 .arg(cta * 10 + 1).arg(cta));
        TFR_AssConAd &w = abre(cta);
        w.BT_FIM->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(valores(cta), c.restam);
        ++cta;
    }
}

TEST_F(AdminWizardDocumentDbTest, AnActiveContractShowsItsParametersReadOnlyAndItsSaveChangesNothing)
{
    contrato(7, 2, "1");
    // Parameter 5 is foreign to model 1, so a save that did its usual work would delete that row;
    // its survival shows that nothing was written.
    execAll({"INSERT INTO TAB_PCA (PCA_ISN, CTA_ISN, PAR_ISN, PCA_DES_TEX) VALUES (1, 7, 2, 'Foro')",
             "INSERT INTO TAB_PCA (PCA_ISN, CTA_ISN, PAR_ISN, PCA_DES_TEX) VALUES (2, 7, 5, 'Outro')"});
    TFR_AssConAd &w = abre(7);
    EXPECT_FALSE(w.cbbNomeModelo->isEnabled());
    EXPECT_FALSE(w.rdgClausula->isEnabled());
    EXPECT_FALSE(w.edValorQtd->isEnabled());
    vaiPara(w, 1);
    EXPECT_TRUE(w.memGenerico->isReadOnly());
    EXPECT_EQ(w.memGenerico->toPlainText(), QStringLiteral("Foro"));
    EXPECT_FALSE(w.spbApagarTextoGenerico->isEnabled());
    // setPlainText works on a read-only editor too, so this forces a change the user could not
    // type; neither the move nor the save may store it.
    w.memGenerico->setPlainText(QString());
    vaiPara(w, 0);
    w.BT_FIM->click();
    EXPECT_EQ(valores(), (QStringList{"2::Foro:", "5::Outro:"}));
}

TEST_F(AdminWizardDocumentDbTest, AFailedParameterSaveIsShownAndTheEditorStaysOnTheParameter)
{
    contrato(7, 1, "1");
    TFR_AssConAd &w = abre(7);
    vaiPara(w, 1);
    w.memGenerico->setPlainText(QStringLiteral("Comarca de Campinas"));
    // Emptied so that the message found below can come only from the failed move.
    recorder->clear();
    {
        auto semPca = semTabela(QStringLiteral("TAB_PCA"));
        vaiPara(w, 2);
    }
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(w.ParametroAtual, 2);
    // The move to row 2 is undone: the grid is back on row 1, in step with ParametroAtual and the
    // text still in the editor.
    EXPECT_EQ(w.dbgrParam->currentItem(), w.dbgrParam->topLevelItem(1));
    EXPECT_EQ(w.memGenerico->toPlainText(), QStringLiteral("Comarca de Campinas"));
    EXPECT_TRUE(logText().contains(QStringLiteral(" erro gravando parametro .. ")));
    // Once the table is back, the move stores the value.
    vaiPara(w, 2);
    EXPECT_EQ(valores(), QStringList{"2::Comarca de Campinas:"});
}
