/*
 * Drives the bank and agency registration dialogs as a user would and checks what reaches the
 * database. Tests seed TAB_BCO and TAB_AGE, choose a record through BcoIsn or AgeIsn before
 * calling IniciaOperacao, fill the widgets and click OK or Gravar. They then read columns back
 * with SQL and look in the recorder for the messages shown. Text set from code does not raise
 * editingFinished, so tests emit that signal by hand wherever a dialog reacts to leaving a field.
 */
#include "support/db_fixture.h"

#include "core/forms/banks.h"
#include "core/services/parameters.h"
#include "platform/ui/mask_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Resets gPr2TipCritCodBco on both sides of a test because it is a global: a value left at true by
// one test would otherwise change how duplicates are treated in the next. TearDown also runs after
// a failed ASSERT, so an early exit from a test body cannot leak it.
class BanksDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gPr2TipCritCodBco = false;
    }
    void TearDown() override
    {
        gPr2TipCritCodBco = false;
        DbTest::TearDown();
    }

    // Inserts a bank with all three fees filled, 2 for collection, 3 for DOC and 1 for deposit.
    // The dialog refuses a bank without them, so a row seeded here can be opened for editing and
    // confirmed without touching the fees.
    void bank(int isn, int numero, const char *nome)
    {
        rows().row("TAB_BCO").set("BCO_ISN", isn).set("BCO_NUM", numero).set("BCO_NOM", nome)
            .set("BCO_VAL_COB", Currency::fromUnits(2)).set("BCO_VAL_DOC", Currency::fromUnits(3))
            .set("BCO_VAL_DEP", Currency::fromUnits(1));
    }

    // The agency belongs to the bank whose BCO_ISN is passed as bco. Leaving out dv stores an
    // empty check digit, which the agency lists write differently from a filled one.
    void agency(int isn, int bco, int numero, const char *nome, const char *dv = "")
    {
        rows().row("TAB_AGE").set("AGE_ISN", isn).set("BCO_ISN", bco).set("AGE_NUM", numero).set("AGE_NOM", nome)
            .set("AGE_NUM_DV", QString::fromUtf8(dv));
    }

    // The number comes back as text, so expectations compare it with strings such as "2". The
    // table name goes straight into the SQL and has to be a plain identifier.
    QString count(const char *table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }

    // A NULL column is expected to read as QString(). Qt treats null and empty strings as equal,
    // so this helper cannot tell NULL from an empty text; a test that needs the difference has to
    // ask with IS NULL.
    QString bankColumn(int isn, const char *col)
    {
        return scalar(QStringLiteral("SELECT %1 FROM TAB_BCO WHERE BCO_ISN = %2").arg(col).arg(isn));
    }

    // A new bank with its required values typed in.
    static void fillNew(TfrmCadastroBancos &dlg, const char *numero, const char *nome)
    {
        dlg.edtCodigo->setText(QString::fromUtf8(numero));
        // setText alone would leave the fields that depend on the bank number in their previous
        // state.
        Q_EMIT dlg.edtCodigo->editingFinished();
        dlg.edtNome->setText(QString::fromUtf8(nome));
        // Amounts are typed with a decimal comma, as the dialog shows them.
        dlg.edtTxCobranca->setText(QStringLiteral("2,50"));
        dlg.edtTxDoc->setText(QStringLiteral("3,00"));
        dlg.edtTxDeposito->setText(QStringLiteral("1,00"));
    }
};

} // namespace

TEST_F(BanksDbTest, BanksMayShareANumberOnlyWhileTheCheckIsOff)
{
    bank(1, 104, "CAIXA");
    struct Case { bool crit; bool stored; };
    // With the check off, a second bank 104 is stored and the table holds two rows. With it on,
    // the same input is refused and only the seeded row remains.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // Drops the duplicate stored by the previous round, so that both rounds start from bank 1
        // alone and the expected counts of 2 and 1 hold.
        exec(QStringLiteral("DELETE FROM TAB_BCO WHERE BCO_ISN <> 1"));
        recorder->clear();
        gPr2TipCritCodBco = c.crit;
        TfrmCadastroBancos dlg;
        dlg.IniciaOperacao(opInclusao);
        EXPECT_EQ(dlg.stxOperacao->text(), QStringLiteral("Inclusão"));
        fillNew(dlg, "104", "CAIXA 2");
        dlg.bbtOk->click();
        EXPECT_EQ(count("TAB_BCO"), c.stored ? QStringLiteral("2") : QStringLiteral("1")) << "check " << c.crit;
        // A QDialog's result is 0 until it is accepted, so 0 here means the refused OK did not
        // accept the dialog.
        EXPECT_EQ(dlg.result(), c.stored ? QDialog::Accepted : 0);
        if (!c.stored) {
            // Stops the test before last() is called on an empty recorder.
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QStringLiteral("Já existe banco cadastrado com o código informado !!"));
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        }
    }
    // Editing the bank that holds the number is no duplicate.
    TfrmCadastroBancos dlg;
    // The check is still on, left so by the last round of the loop. The save therefore succeeds
    // only if the bank's own row is left out of the search for duplicates.
    dlg.BcoIsn = 1;
    dlg.IniciaOperacao(opAlteracao);
    EXPECT_EQ(dlg.stxOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_FALSE(dlg.bbtGravar->isEnabled());
    dlg.edtNome->setText(QStringLiteral("CAIXA FEDERAL"));
    dlg.bbtOk->click();
    EXPECT_EQ(bankColumn(1, "BCO_NOM"), QStringLiteral("CAIXA FEDERAL"));
}

// Code and name are filled and the three fees are not, so the first OK also fixes the order of the
// checks: the collection fee is the one named.
TEST_F(BanksDbTest, RequiredFieldsAreNamedByTheirLabels)
{
    TfrmCadastroBancos dlg;
    dlg.IniciaOperacao(opInclusao);
    dlg.edtCodigo->setText(QStringLiteral("1"));
    dlg.edtNome->setText(QStringLiteral("BRASIL"));
    dlg.bbtOk->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'TX. Cobrança' é obrigatório!"));
    EXPECT_EQ(count("TAB_BCO"), QStringLiteral("0"));

    // Each fee left empty is named as its label reads on the window.
    struct Caso
    {
        // The single fee editor emptied in this round; the other two receive a valid amount, so
        // only one field can be at fault.
        QLineEdit *vazio;
        const char *mensagem;
    };
    const Caso casos[] = {
        {dlg.edtTxCobranca, "Campo 'TX. Cobrança' é obrigatório!"},
        {dlg.edtTxDoc, "Campo 'Tx de DOC' é obrigatório!"},
        {dlg.edtTxDeposito, "Campo 'Tx p/Depósito' é obrigatório!"},
    };
    // The same dialog serves all the rounds, since a refused OK stores nothing and leaves the
    // fields open for another try.
    for (const Caso &c : casos) {
        for (QLineEdit *e : {dlg.edtTxCobranca, dlg.edtTxDoc, dlg.edtTxDeposito})
            e->setText(e == c.vazio ? QString() : QStringLiteral("1,00"));
        // The first round expects the same text as the click above, so without this it could pass
        // on the old message.
        recorder->clear();
        dlg.bbtOk->click();
        ASSERT_FALSE(recorder->empty()) << c.mensagem;
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(count("TAB_BCO"), QStringLiteral("0"));
    }
}

TEST_F(BanksDbTest, DifferentiatedDocColumnsFollowTheBox)
{
    bank(1, 1, "BRASIL");
    // Filling these two columns is what makes the dialog open with the box ticked and the
    // agreement number enabled.
    exec(QStringLiteral("UPDATE TAB_BCO SET BCO_VAL_DOC_INT = 1.5, BCO_NUM_CONV_DOC = '777'"));
    {
        TfrmCadastroBancos dlg;
        dlg.BcoIsn = 1;
        dlg.IniciaOperacao(opAlteracao);
        EXPECT_TRUE(dlg.chkDocDiferenciado->isChecked());
        EXPECT_TRUE(dlg.edtConvenioDoc->isEnabled());
        // Unticking has to do more than close the editors: the OK that follows must also wipe the
        // values already stored.
        dlg.chkDocDiferenciado->click();
        EXPECT_FALSE(dlg.edtConvenioDoc->isEnabled());
        dlg.bbtOk->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // Asks the database for NULL directly, because an empty string in either column would be wrong
    // and would look the same once read as text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_BCO WHERE BCO_VAL_DOC_INT IS NULL "
                                    "AND BCO_NUM_CONV_DOC IS NULL")), QStringLiteral("1"));

    TfrmCadastroBancos dlg;
    dlg.BcoIsn = 1;
    dlg.IniciaOperacao(opAlteracao);
    EXPECT_FALSE(dlg.chkDocDiferenciado->isChecked());
    // Ticking the box turns the empty value into 0,00, which counts as filled. That leaves the
    // agreement number as the one missing field, and the next OK names it.
    dlg.chkDocDiferenciado->click();
    EXPECT_EQ(dlg.edtValorDocInt->text(), QStringLiteral("0,00")) << "an empty value becomes 0";
    dlg.bbtOk->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Nº do convênio do DOC diferenciado' é obrigatório!"));
    EXPECT_EQ(dlg.result(), 0);
    dlg.edtConvenioDoc->setText(QStringLiteral("123"));
    // The second OK on the same dialog shows that a refusal can be corrected without reopening the
    // window.
    dlg.bbtOk->click();
    EXPECT_EQ(bankColumn(1, "BCO_NUM_CONV_DOC"), QStringLiteral("123"));
}

TEST_F(BanksDbTest, ProtestPeriodBelowFiveIsRefused)
{
    struct Case { const char *dias; bool aceito; };
    // 4 and 5 sit on either side of the limit. Zero and an empty field both mean no protest and
    // pass, although they are below five.
    const Case cases[] = {{"3", false}, {"0", true}, {"5", true}, {"", true}, {"4", false}};
    for (const Case &c : cases) {
        exec(QStringLiteral("DELETE FROM TAB_BCO"));
        recorder->clear();
        TfrmCadastroBancos dlg;
        dlg.IniciaOperacao(opInclusao);
        fillNew(dlg, "341", "ITAU");
        dlg.edtDiasProtesto->setText(QString::fromUtf8(c.dias));
        Q_EMIT dlg.edtDiasProtesto->editingFinished();
        // The check already runs on leaving the field, before OK is clicked.
        EXPECT_EQ(recorder->empty(), c.aceito) << c.dias;
        if (!c.aceito) {
            EXPECT_EQ(recorder->last().text,
                      QStringLiteral("Informe um número superior ou igual a 5 para o campo \"PROTESTAR POR\", ou "
                                     "informe ZERO caso não queira o protesto "));
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        }
        dlg.bbtOk->click();
        EXPECT_EQ(count("TAB_BCO"), c.aceito ? QStringLiteral("1") : QStringLiteral("0")) << c.dias;
        // Counts the messages of both steps together: after the refusal on leaving the field, OK
        // must still store nothing but must not repeat the text.
        EXPECT_LE(recorder->messages.size(), 1u) << "the message is shown once";
    }
}

TEST_F(BanksDbTest, FieldsFollowTheBankNumber)
{
    // Per bank number, what must be open: the collection system is judged by being shown, the
    // other three by being enabled.
    struct Case { const char *numero; bool sistema; bool transmissao; bool complemento; bool modalidade; };
    const Case cases[] = {
        {"104", true, false, false, false}, {"33", false, true, true, false}, {"237", false, true, false, false},
        {"1", false, false, false, true},   {"341", false, false, false, false},
    };
    // One dialog goes through all the numbers, so each change must also undo the state of the one
    // before. Going from 104 to 33, for instance, has to hide the collection system again.
    TfrmCadastroBancos dlg;
    dlg.IniciaOperacao(opInclusao);
    dlg.show();
    // Bank 237 opens its transmission code only with a DOC fee, so the fee must be in place before
    // the loop reaches that row.
    dlg.edtTxDoc->setText(QStringLiteral("3,00"));
    dlg.edtTxDoc->editingFinished();
    for (const Case &c : cases) {
        dlg.edtCodigo->setText(QString::fromUtf8(c.numero));
        Q_EMIT dlg.edtCodigo->editingFinished();
        // isHidden looks at the widget's own flag, so the answer does not depend on whether its
        // parents are on screen.
        EXPECT_EQ(!dlg.cbxSistemaCobranca->isHidden(), c.sistema) << c.numero;
        EXPECT_EQ(!dlg.lblSistemaCobranca->isHidden(), c.sistema) << c.numero;
        EXPECT_EQ(dlg.edtCodTransmissao->isEnabled(), c.transmissao) << c.numero;
        EXPECT_EQ(dlg.lblCodTransmissao->isEnabled(), c.transmissao) << c.numero;
        EXPECT_EQ(dlg.edtCodComplemento->isEnabled(), c.complemento) << c.numero;
        EXPECT_EQ(dlg.edtModalidade->isEnabled(), c.modalidade) << c.numero;
    }
    // 237 without a DOC fee keeps its transmission code closed.
    dlg.edtTxDoc->setText(QStringLiteral("0"));
    Q_EMIT dlg.edtTxDoc->editingFinished();
    // Entering the number again makes the dialog decide anew with the fee now at zero.
    dlg.edtCodigo->setText(QStringLiteral("237"));
    Q_EMIT dlg.edtCodigo->editingFinished();
    EXPECT_FALSE(dlg.edtCodTransmissao->isEnabled());

    // The prefix belongs to bank 399 with numbering control.
    dlg.edtCodigo->setText(QStringLiteral("399"));
    Q_EMIT dlg.edtCodigo->editingFinished();
    EXPECT_FALSE(dlg.grpNossoNumero->isEnabled());
    // Number 399 alone is not enough; ticking numbering control opens the group and the prefix.
    // Moving on to 341 closes the prefix again without the test touching the box.
    dlg.chkControlaNumeracao->click();
    EXPECT_TRUE(dlg.grpNossoNumero->isEnabled());
    EXPECT_TRUE(dlg.edtPrefixoNN->isEnabled());
    dlg.edtCodigo->setText(QStringLiteral("341"));
    Q_EMIT dlg.edtCodigo->editingFinished();
    EXPECT_FALSE(dlg.edtPrefixoNN->isEnabled());
}

TEST_F(BanksDbTest, CollectionSystemIsStoredForBank104Only)
{
    bank(1, 104, "CAIXA");
    // A stored 2 must come up as SIGCB, and choosing the first entry must write 0, so the column
    // is checked in both directions.
    exec(QStringLiteral("UPDATE TAB_BCO SET BCO_TIP_COB_SINCO = 2"));
    TfrmCadastroBancos dlg;
    dlg.BcoIsn = 1;
    dlg.IniciaOperacao(opAlteracao);
    EXPECT_EQ(dlg.cbxSistemaCobranca->currentText(), QStringLiteral("SIGCB"));
    dlg.cbxSistemaCobranca->setCurrentIndex(0);
    dlg.bbtOk->click();
    EXPECT_EQ(bankColumn(1, "BCO_TIP_COB_SINCO"), QStringLiteral("0"));
}

TEST_F(BanksDbTest, AssignorDocumentIsCheckedAndStoredAsDigits)
{
    TfrmCadastroBancos dlg;
    dlg.IniciaOperacao(opInclusao);
    fillNew(dlg, "1", "BRASIL");
    // Five digits are too short for a CPF, which has 11, or a CNPJ, which has 14. The dialog
    // reports the error and empties the field, so the bad value cannot be saved later.
    dlg.edtCpfCnpjCedente->setText(QStringLiteral("12345"));
    Q_EMIT dlg.edtCpfCnpjCedente->editingFinished();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("CPF/CNPJ inválido !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(dlg.edtCpfCnpjCedente->text().isEmpty());

    recorder->clear();
    // A valid CNPJ: by the modulus 11 rule the first twelve digits give 8 and then 1 as check
    // digits. Leaving the field adds the punctuation, while the save writes the 14 digits alone.
    dlg.edtCpfCnpjCedente->setText(QStringLiteral("11222333000181"));
    Q_EMIT dlg.edtCpfCnpjCedente->editingFinished();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(dlg.edtCpfCnpjCedente->text(), QStringLiteral("11.222.333/0001-81"));
    dlg.bbtOk->click();
    EXPECT_EQ(bankColumn(1, "BCO_DES_CPF_CNPJ_CED"), QStringLiteral("11222333000181"));

    // Reopening the bank proves the way back: the bare digits from the column are shown with
    // punctuation again.
    TfrmCadastroBancos outra;
    outra.BcoIsn = 1;
    outra.IniciaOperacao(opAlteracao);
    EXPECT_EQ(outra.edtCpfCnpjCedente->text(), QStringLiteral("11.222.333/0001-81"));
}

TEST_F(BanksDbTest, DigitFieldsDiscardEveryOtherCharacter)
{
    TfrmCadastroBancos dlg;
    dlg.IniciaOperacao(opInclusao);
    dlg.show();
    dlg.edtDiasProtesto->setFocus();
    // Real key events are needed here, since setText would bypass the filtering of keys. Of the
    // four keys only 1 and 2 get through.
    QTest::keyClicks(dlg.edtDiasProtesto, QStringLiteral("1a2-"));
    EXPECT_EQ(dlg.edtDiasProtesto->text(), QStringLiteral("12"));
    // Backspace is discarded like a letter, so the text keeps both digits.
    QTest::keyClick(dlg.edtDiasProtesto, Qt::Key_Backspace);
    EXPECT_EQ(dlg.edtDiasProtesto->text(), QStringLiteral("12"));
}

TEST_F(BanksDbTest, DocAgenciesAndCorrespondentBanksAreListed)
{
    bank(1, 1, "BRASIL");
    bank(2, 341, "ITAU");
    agency(10, 1, 12, "CENTRO", "3");
    agency(11, 1, 7, "NORTE");
    agency(12, 2, 55, "SUL");
    // Bank 1 pays DOC through agency 11 and has bank 2 as its correspondent, with that bank's
    // agency 12.
    exec(QStringLiteral("UPDATE TAB_BCO SET AGE_ISN_DOC = 11, BCO_COD_COR = 2, BCO_COD_AGE_COR = 12 WHERE BCO_ISN = 1"));
    TfrmCadastroBancos dlg;
    dlg.BcoIsn = 1;
    dlg.IniciaOperacao(opAlteracao);
    QStringList agencias;
    for (int i = 0; i < dlg.cbxAgenciaDoc->count(); ++i)
        agencias << dlg.cbxAgenciaDoc->itemText(i);
    // Only the agencies of the edited bank are listed, so SUL is absent. Number 12 with digit 3
    // reads 0012-3, padded to four places; number 7 without a digit stays unpadded after a space.
    EXPECT_EQ(agencias, (QStringList{QStringLiteral("CENTRO COD.:0012-3"), QStringLiteral("NORTE COD.: 7")}));
    EXPECT_EQ(dlg.cbxAgenciaDoc->currentText(), QStringLiteral("NORTE COD.: 7"));
    EXPECT_EQ(dlg.cbxBancoCorrespondente->currentText(), QStringLiteral("ITAU"));
    EXPECT_EQ(dlg.cbxAgenciaCorrespondente->currentText(), QStringLiteral("SUL"));

    dlg.cbxBancoCorrespondente->setCurrentIndex(0);
    // Qt raises activated only for a choice made by the user, so a change of index from code has
    // to be followed by the signal.
    Q_EMIT dlg.cbxBancoCorrespondente->activated(0);
    dlg.bbtOk->click();
    // Removing the correspondent bank must take its agency with it, while the DOC agency, which
    // belongs to this bank, stays at 11.
    EXPECT_EQ(bankColumn(1, "BCO_COD_COR"), QString());
    EXPECT_EQ(bankColumn(1, "BCO_COD_AGE_COR"), QString());
    EXPECT_EQ(bankColumn(1, "AGE_ISN_DOC"), QStringLiteral("11"));
}

// ---- agencies ---------------------------------------------------------------------------

TEST_F(BanksDbTest, AgencyCodesAreUniquePerBank)
{
    bank(1, 1, "BRASIL");
    bank(2, 341, "ITAU");
    agency(10, 1, 12, "CENTRO");
    struct Case { int banco; bool aceito; };
    // Agency 12 exists in bank 1 only, so the same code is refused there and accepted in bank 2.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        recorder->clear();
        TfrmCadastroAgencias dlg;
        dlg.BcoIsn = c.banco;
        dlg.IniciaOperacao(opInclusao);
        EXPECT_FALSE(dlg.dblkcbbBancos->isEnabled()) << "the preset bank is fixed";
        dlg.edtCodigo->setText(QStringLiteral("12"));
        Q_EMIT dlg.edtCodigo->editingFinished();
        // Leaving the field pads the code to four places, and the comparison with the stored
        // number 12 must still find the duplicate.
        EXPECT_EQ(dlg.edtCodigo->text(), QStringLiteral("0012"));
        dlg.edtNome->setText(QStringLiteral("NOVA"));
        dlg.bbtOk->click();
        EXPECT_EQ(dlg.result(), c.aceito ? QDialog::Accepted : 0) << c.banco;
        if (!c.aceito) {
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QStringLiteral("Há Agência Cadastrada com mesmo Código. Verifique"));
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_AGE WHERE AGE_NUM = 12")), QStringLiteral("2"));
    // The accepted agency takes 11, the number after the seeded 10, and belongs to bank 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BCO_ISN FROM TAB_AGE WHERE AGE_ISN = 11")), QStringLiteral("2"));
}

TEST_F(BanksDbTest, AgencyCodeIsRequired)
{
    bank(1, 1, "BRASIL");
    // A code made only of zeros counts as missing, whatever its length.
    for (const char *codigo : {"", "0", "0000"}) {
        recorder->clear();
        TfrmCadastroAgencias dlg;
        dlg.BcoIsn = 1;
        dlg.IniciaOperacao(opInclusao);
        dlg.edtCodigo->setText(QString::fromUtf8(codigo));
        dlg.bbtOk->click();
        ASSERT_FALSE(recorder->empty()) << codigo;
        EXPECT_EQ(recorder->last().text, QStringLiteral("Campo CÓDIGO é obrigatório !!"));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    }
    EXPECT_EQ(count("TAB_AGE"), QStringLiteral("0"));
}

TEST_F(BanksDbTest, AgencyGravarStartsABlankAgencyOfTheSameBank)
{
    bank(1, 1, "BRASIL");
    bank(2, 341, "ITAU");
    TfrmCadastroAgencias dlg;
    dlg.BcoIsn = 2;
    dlg.IniciaOperacao(opInclusao);
    EXPECT_EQ(dlg.dblkcbbBancos->currentText(), QStringLiteral("ITAU"));
    dlg.edtCodigo->setText(QStringLiteral("0055"));
    dlg.edtDigito->setText(QStringLiteral("X"));
    dlg.edtCnpj->setText(QStringLiteral("11222333000181"));
    dlg.edtNome->setText(QStringLiteral("SUL"));
    // Gravar saves and keeps the dialog in inclusion mode: code and name are emptied for the next
    // agency, but the preset bank stays chosen.
    dlg.bbtGravar->click();
    // The padding exists only on the screen: 0055 is stored as 55, and the edit below shows it as
    // 0055 again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AGE_NUM FROM TAB_AGE WHERE AGE_NOM = 'SUL'")), QStringLiteral("55"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AGE_NUM_DV FROM TAB_AGE WHERE AGE_NOM = 'SUL'")), QStringLiteral("X"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AGE_COD_CGC FROM TAB_AGE WHERE AGE_NOM = 'SUL'")),
              QStringLiteral("11222333000181"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AGE_COD_CAM_COMP FROM TAB_AGE WHERE AGE_NOM = 'SUL'")), QString());
    EXPECT_FALSE(dlg.isVisible() && dlg.result() == QDialog::Accepted);
    EXPECT_EQ(dlg.stxOperacao->text(), QStringLiteral("Inclusão"));
    EXPECT_TRUE(dlg.edtCodigo->text().isEmpty());
    EXPECT_TRUE(dlg.edtNome->text().isEmpty());
    EXPECT_EQ(dlg.dblkcbbBancos->currentText(), QStringLiteral("ITAU"));

    TfrmCadastroAgencias alteracao;
    // The key was assigned during the save, so it is looked up by name.
    alteracao.AgeIsn = scalar(QStringLiteral("SELECT AGE_ISN FROM TAB_AGE WHERE AGE_NOM = 'SUL'")).toInt();
    alteracao.IniciaOperacao(opAlteracao);
    EXPECT_EQ(alteracao.stxOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_FALSE(alteracao.bbtGravar->isEnabled());
    EXPECT_EQ(alteracao.edtCodigo->text(), QStringLiteral("0055"));
    alteracao.edtNome->setText(QStringLiteral("SUL 2"));
    alteracao.bbtOk->click();
    EXPECT_EQ(alteracao.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_AGE WHERE AGE_NOM = 'SUL 2'")), QStringLiteral("1"));
}

TEST_F(BanksDbTest, AgencyCheckDigitTakesDigitsAndX)
{
    TfrmCadastroAgencias dlg;
    dlg.IniciaOperacao(opInclusao);
    dlg.show();
    dlg.edtDigito->setFocus();
    // The letter a and the dash are dropped, and x is kept in the case it was typed. The code
    // field below accepts digits alone.
    QTest::keyClicks(dlg.edtDigito, QStringLiteral("a-x"));
    EXPECT_EQ(dlg.edtDigito->text(), QStringLiteral("x"));
    dlg.edtCodigo->setFocus();
    QTest::keyClicks(dlg.edtCodigo, QStringLiteral("1b2"));
    EXPECT_EQ(dlg.edtCodigo->text(), QStringLiteral("12"));
}
