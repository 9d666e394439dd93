// The owner's complementary data: the modes, the transfer types with and without an
// account, the payee, the donation and document-fee checks and the event of a save.

#include "support/lookup_db_test.h"

#include "admincontracts/owners/owner_parameters.h"
#include "people/record/owner_parameters_data_module.h"
#include "platform/db/dataset.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// Exercises the window for an owner's transfer, payee, donation and document-fee data, from
// loading it to the TAB_PRO row and the event a save leaves. A test may first store an owner row
// with proprietario, then opens the window in a mode with abre, changes its fields and clicks
// btnOK. The window is never shown, so visibility is asked relative to it with isVisibleTo.
// Refusals are read from the recorder, and the row and event counts tell whether anything was
// written.
class OwnerParametersDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // TRE_TIP_CON separates the transfer types: type 1 has 0 and works without an account,
        // while 2 and 3 have 1 and need bank and agency. Agency 71 has no check digit, to cover
        // the shorter label.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD, PES_NUM_CPF_CGC) VALUES (5, 'Olga Dona', 0, '12345678909')",
                 "INSERT INTO TAB_TRE (TRE_ISN, TRE_DES, TRE_TIP_CON) VALUES (1, 'DINHEIRO', 0), (2, 'DEPOSITO', 1), (3, 'DOC', 1)",
                 "INSERT INTO TAB_BCO (BCO_ISN, BCO_NOM) VALUES (7, 'BANCO SETE')",
                 "INSERT INTO TAB_AGE (AGE_ISN, BCO_ISN, AGE_NOM, AGE_NUM, AGE_NUM_DV) VALUES (70, 7, 'CENTRO', 12, '3'), "
                 "(71, 7, 'SUL', 345, NULL)",
                 "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP_PODE_INC, TPL_TIP_PODE_LANC) VALUES (40, 'DOACAO', 1, 1)"});
    }

    // Both arguments are pasted into the statement after the fixed columns. They must therefore
    // start with a comma, or be empty, and name as many values as columns. Key 9 is the one abre
    // opens.
    void proprietario(const char *colunas, const char *valores)
    {
        exec(QStringLiteral("INSERT INTO TAB_PRO (PRO_ISN, PES_ISN, PRO_TIP_LEAO%1) VALUES (9, 5, 0%2)")
                 .arg(QLatin1String(colunas), QLatin1String(valores)));
    }

    // Mode 0 starts a new record, which has no key yet, hence -1; the other modes open row 9. Both
    // keys must be set before IniciaOperacao. A further call destroys the previous window, so
    // older references become invalid.
    TfrmCadParProprietario &abre(int modo)
    {
        janela = std::make_unique<TfrmCadParProprietario>();
        janela->PesIsn = 5;
        janela->ProIsn = modo == 0 ? -1 : 9;
        janela->IniciaOperacao(modo);
        return *janela;
    }

    // The type is found by its key, not by its text. TipoRepasseMudou is called directly so that
    // the dependent fields are updated without a user's selection.
    void escolheTipo(TfrmCadParProprietario &w, int tipo)
    {
        w.cbxTipoRepasse->setCurrentIndex(w.cbxTipoRepasse->findData(tipo));
        w.TipoRepasseMudou();
    }

    int eventos() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = 3002")).toInt(); }

    std::unique_ptr<TfrmCadParProprietario> janela;
};

TEST_F(OwnerParametersDbTest, TheAgenciesAndTheModes)
{
    proprietario(", TRE_ISN, AGE_ISN, PRO_NUM_CON", ", 2, 70, '555'");
    TfrmCadParProprietario &w = abre(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Proprietários - Dados complementares"));
    EXPECT_EQ(w.cbxBanco->currentText(), QStringLiteral("BANCO SETE"));
    ASSERT_EQ(w.cbxAgencia->count(), 3);
    // The agency number is padded to four digits and the check digit follows a dash: 12 and 3 give
    // 0012-3. Without a check digit the dash goes too, so 345 gives 0345. The first of the three
    // entries is not an agency.
    EXPECT_EQ(w.cbxAgencia->itemText(1), QStringLiteral("0012-3 / CENTRO"));
    EXPECT_EQ(w.cbxAgencia->itemText(2), QStringLiteral("0345 / SUL"));
    EXPECT_EQ(w.cbxAgencia->currentData().toInt(), 70);
    EXPECT_EQ(w.dm()->qryProprietario.state(), DataSet::State::Edit);

    TfrmCadParProprietario &v = abre(4);
    EXPECT_TRUE(v.windowTitle().endsWith(QStringLiteral("*** somente visualização ***")));
    EXPECT_FALSE(v.pnlDados->isEnabled());
    v.btnOK->click();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // In mode 4 OK closes the window as accepted, but it neither records an event nor changes the
    // row.
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TRE_ISN, AGE_ISN, PRO_NUM_CON FROM TAB_PRO")), QStringLiteral("2,70,555"));

    recorder->messages.clear();
    exec(QStringLiteral("DELETE FROM TAB_PRO"));
    // Mode 1 expects row 9, which was just deleted, so opening it has to report the missing owner.
    abre(1);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Proprietário não encontrado."));
}

TEST_F(OwnerParametersDbTest, TransferTypesAndTheirBankChecks)
{
    // A null mensagem marks a case that must be saved. The number in gravados is expected both for
    // the owner rows and for the events, so a refused save may leave neither.
    struct Caso { const char *oQue; int tipo; bool banco; bool agencia; const char *mensagem; int gravados; };
    const Caso casos[] = {
        {"type 1 without a bank", 1, false, false, nullptr, 1},
        {"type 3 without a bank", 3, false, false, "Campo \"Banco\" é obrigatório !!", 0},
        {"type 3 without an agency", 3, true, false, "Campo \"Agência\" é obrigatório !!", 0},
        {"type 3 with both", 3, true, true, nullptr, 1},
    };
    for (const Caso &caso : casos) {
        exec(QStringLiteral("DELETE FROM TAB_PRO"));
        recorder->messages.clear();
        TfrmCadParProprietario &w = abre(0);
        escolheTipo(w, caso.tipo);
        if (caso.banco) {
            w.cbxBanco->setCurrentIndex(w.cbxBanco->findData(7));
            // Loads the agencies of the chosen bank; until then the agency list has no entry 71 to
            // find.
            w.CarregaAgencias();
        }
        if (caso.agencia)
            w.cbxAgencia->setCurrentIndex(w.cbxAgencia->findData(71));
        w.btnOK->click();
        if (caso.mensagem) {
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(caso.mensagem)) << caso.oQue;
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRO")).toInt(), caso.gravados) << caso.oQue;
        EXPECT_EQ(eventos(), caso.gravados) << caso.oQue;
        // Events are cleared at the end of a pass but owner rows at its start, so the row of the
        // last case is still there for the check after the loop.
        exec(QStringLiteral("DELETE FROM TAB_EVE"));
    }
    // The row comes from the last case: type 3 with agency 71, and key 1 because the table was
    // empty. The last three values are what a new record gets when those fields are left alone.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PRO_ISN, PES_ISN, TRE_ISN, AGE_ISN, PRO_TIP_PAG_ACC, PRO_TIP_LEAO, PRO_TIP_GER_NFSE "
                                      "FROM TAB_PRO")),
              QStringLiteral("1,5,3,71,0,0,1"));
}

TEST_F(OwnerParametersDbTest, ATypeWithoutAccountClearsTheStoredAccount)
{
    proprietario(", TRE_ISN, AGE_ISN, PRO_NUM_CON, PRO_TIP_CTA_POUP", ", 2, 70, '555', 1");
    TfrmCadParProprietario &w = abre(1);
    EXPECT_TRUE(w.gbConta->isVisibleTo(&w));
    // Changing from type 2 to type 1 hides the account group and leaves the payment choice
    // visible. The save must then also empty the hidden fields.
    escolheTipo(w, 1);
    EXPECT_FALSE(w.gbConta->isVisibleTo(&w));
    EXPECT_TRUE(w.rgPagamento->isVisibleTo(&w));
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted) << (recorder->empty() ? "" : recorder->last().text.toStdString());
    // Agency and account number become null, while the savings flag goes from 1 back to 0.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TRE_ISN, AGE_ISN, PRO_NUM_CON, PRO_TIP_CTA_POUP FROM TAB_PRO")),
              QStringLiteral("1,null,null,0"));
}

TEST_F(OwnerParametersDbTest, APayeeWithAnEmptyDocumentKeepsTheStoredOne)
{
    proprietario(", TRE_ISN, PRO_NOM_FAV, PRO_COD_CPF_FAV", ", 1, 'PAGO FILHO', '98765432100'");
    TfrmCadParProprietario &w = abre(1);
    // A stored payee name selects the second choice, someone other than the owner. The
    // eleven-digit document selects the first person type.
    EXPECT_EQ(w.rgFavorecido->itemIndex(), 1);
    EXPECT_EQ(w.rgTipoPessoaFav->itemIndex(), 0);
    w.medCpfFav->setText(QString());
    w.btnOK->click();
    // The emptied document box does not overwrite the stored number, and the name stays as well.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PRO_NOM_FAV, PRO_COD_CPF_FAV FROM TAB_PRO")), QStringLiteral("PAGO FILHO,98765432100"));

    TfrmCadParProprietario &o = abre(1);
    o.rgFavorecido->button(0)->click();   // the owner himself: the payee goes
    o.btnOK->click();
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PRO_NOM_FAV, PRO_COD_CPF_FAV FROM TAB_PRO")), QStringLiteral("null,null"));
}

TEST_F(OwnerParametersDbTest, DonationAndDocumentFeeChecks)
{
    // Each case leaves out one thing: the donation type, the donation value, or the type for the
    // document fee. A value of 0,00 counts as missing.
    struct Caso { bool doador; bool tipo; const char *valor; bool taxa; const char *mensagem; };
    const Caso casos[] = {
        {true, false, "10,00", false, "Configure um tipo de lançamento para doação !"},
        {true, true, "0,00", false, "Informe um valor para doação !"},
        {false, false, "", true, "Configure um tipo de lançamento para confecção de documentos !"},
    };
    for (const Caso &caso : casos) {
        recorder->messages.clear();
        TfrmCadParProprietario &w = abre(0);
        escolheTipo(w, 1);
        if (caso.doador) {
            w.ckbDoador->setChecked(true);
            if (caso.tipo)
                w.cbxTipoLancDoa->setCurrentIndex(w.cbxTipoLancDoa->findData(40));
            w.edtValorDoa->setText(QLatin1String(caso.valor));
        }
        if (caso.taxa)
            w.ckbConfDocs->setChecked(true);
        w.btnOK->click();
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        // No refused case may leave a row; the valid save below can then expect its own row alone.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRO")), QStringLiteral("0"));
    }
    TfrmCadParProprietario &w = abre(0);
    escolheTipo(w, 1);
    w.ckbDoador->setChecked(true);
    w.cbxTipoLancDoa->setCurrentIndex(w.cbxTipoLancDoa->findData(40));
    w.edtValorDoa->setText(QStringLiteral("1.234,5"));
    w.btnOK->click();
    // The commas have two roles here: they separate the columns and mark the decimals. The text
    // reads as 1, then 40, then 1234,5, with the typed thousands point gone.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PRO_TIP_DOA, TPL_ISN, PRO_VAL_DOA FROM TAB_PRO")).left(12), QStringLiteral("1,40,1234,5"));
}

TEST_F(OwnerParametersDbTest, ARefusedRequiredCheckLeavesNoEvent)
{
    TfrmCadParProprietario &w = abre(0);   // no transfer type chosen
    EXPECT_EQ(w.lbNome->text(), QStringLiteral("Olga Dona"));
    // The eleven stored digits 12345678909 are shown with the CPF punctuation.
    EXPECT_EQ(w.lbCpfCnpj->text(), QStringLiteral("123.456.789-09"));
    w.btnOK->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Repasse' é obrigatório!"));
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRO")), QStringLiteral("0"));
    // The refusal leaves the window usable: choosing a type and confirming again saves, with one
    // event in all and none for the first attempt.
    escolheTipo(w, 1);
    w.btnOK->click();
    EXPECT_EQ(eventos(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EVE_DES_HIS FROM TAB_EVE")), QStringLiteral("Proprietário: Olga Dona"));
}

} // namespace
