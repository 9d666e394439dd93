// The administration-contract wizard: its frame and navigation, the general-data save with
// the contract code and its counter, the guarantees, the indicator and advertising pages,
// the document mode and the contract node's hand-over.

#include "support/lookup_db_test.h"

#include "admincontracts/admincontracts_registration.h"
#include "admincontracts/data/admin_data_module.h"
#include "admincontracts/wizard/admin_wizard.h"
#include "core/contracts/contract_numbering.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "platform/db/dataset.h"
#include "platform/money/currency.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Six counter places after a literal A, as in A000777/2026. The raw string keeps the backslash as
// part of the mask.
const char *const kMascaraAdm = R"(\A$$$$$$/@@@@;1;_)";

// Drives the wizard through its own widgets, then reads the database, the recorded message boxes
// and the log to see what a click did. A test seeds rows with contrato or numeracaoAutomatica,
// opens the wizard with abre, completes a new contract with preencheGerais and clicks BT_PRO or
// BT_ANT. The numbering settings and the current user are globals, so they must be in place before
// abre. SetUp resets the numbering and TearDown the user, which keeps one test's settings from
// reaching the next.
class AdminWizardDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // These globals outlive a test. Without the reset, a test that expects no numbering would
        // inherit the mask and counter of the one before it.
        gGeraNumeroAutomatico = false;
        gMascaraCodigoCta.clear();
        gNumeroAtualCta = 0;
        // A director: every right, the free typing of codes included.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (9, 'USUARIA')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (3, 'xDigitarCodigoContratos', 'Código')",
                 "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 1, 3)"});
        // Must match the PES_ISN of the TAB_USU row above, because that is how the granted right
        // in TAB_USF is tied to the current person.
        gPesIsnUsuario = 9;
    }
    void TearDown() override
    {
        // The wizard goes first, while the database its data module works on is still there; the
        // base class takes its own part down last.
        wizard.reset();
        // Registers an empty editor, undoing the registration made by the contract node's test so
        // that it does not carry over to later tests.
        fgRegistraCadastro(QStringLiteral("TFR_AssConAd"), {});
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // Turns automatic numbering on with proximo as the next number: 12 builds a code from 12, and
    // saving that code leaves 13 in PRM_NUM_ATU_CTA. Call it before abre, since a new contract
    // shows its code on opening. It adds a TAB_PRM row, so a test that calls it in a loop empties
    // the table first.
    void numeracaoAutomatica(int proximo)
    {
        exec(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN, PRM_TIP_GER_NUM_AUT, PRM_NUM_ATU_CTA, PRM_DES_MAS_ADM) "
                            "VALUES (1, 1, %1, '%2')").arg(proximo).arg(QString::fromLatin1(kMascaraAdm)));
        // Reads the row just inserted, so it has to come after the insert.
        fgCarregaNumeracaoContratos();
        gMascaraCodigoCta = QString::fromLatin1(kMascaraAdm);   // read with the other parameters
        // A test that wants numbering off sets this to false after the call, not before, or it
        // would be overwritten here.
        gGeraNumeroAutomatico = true;
    }

    // Opens the wizard on a page: chave -1 starts a new contract, a positive key opens a stored
    // one. The reference belongs to the wizard member and dangles after the next call or a reset,
    // so a loop must take it again in each round.
    TFR_AssConAd &abre(int chave, int pagina, bool documento = false)
    {
        wizard = std::make_unique<TFR_AssConAd>();
        wizard->IsnContrato = chave;
        // The key, the mode and the page are set before show, because showing is what loads the
        // data according to them.
        wizard->ModoDocumento = documento;
        wizard->AtivaPagina(pagina);
        wizard->IniciaAssistente(chave > 0 ? 1 : 0);
        wizard->show();   // loads the general data, the shown page and the buttons
        return *wizard;
    }

    // Fills what a new contract must have besides its code and date.
    void preencheGerais(TFR_AssConAd &w)
    {
        DataSet &c = w.dm()->QR_CONAD;
        c.setValue(QStringLiteral("CTA_NUM_DIA"), 10);
        c.setValue(QStringLiteral("CTA_VAL_COM_ALU"), QVariant::fromValue(Currency::fromUnits(8)));
        w.rgRestauracao->button(1)->click();
        w.rgEncargos->button(1)->click();
        w.rgComEncargos->button(0)->click();
        w.rgComVistoria->button(1)->click();
        w.rgPlacas->button(1)->click();
        // Comes before the guarantee limit: choosing "Não" here disables rgLimiteGarantia, and a
        // click on a disabled button has no effect.
        w.rgAluguel->button(0)->click();
        w.rgLimiteGarantia->button(0)->click();
    }

    // Stores a contract whose general page can be saved again without filling anything in. extra
    // is the value of CTA_ISN_NEG: "7" adds both the column and ", 7", while an empty string adds
    // neither, so the column and value lists keep the same length. Tests rely on the fixed day 5
    // and date 2026-01-10.
    void contrato(int isn, const char *codigo, int status, const char *extra = "")
    {
        exec(QStringLiteral("INSERT INTO TAB_CTA (CTA_ISN, CTA_DES, CTA_STA, CTA_DAT, CTA_TIP_CON, CTA_NUM_DIA, CTA_TIP_ALU, "
                            "CTA_TIP_RES, CTA_TIP_ENC, CTA_TIP_GAR_ILIM, CTA_VAL_COM_ALU, CTA_TIP_COM_ENC, CTA_TIP_COM_VIS, "
                            "CTA_TIP_DEB_PLA, CTA_TIP_REP_JUR, CTA_TIP_REP_MUL%4) VALUES (%1, '%2', %3, '2026-01-10', 0, 5, 1, "
                            "0, 0, 1, 8, 1, 0, 0, 0, 0%5)")
                 .arg(isn).arg(QLatin1String(codigo)).arg(status)
                 .arg(*extra ? QStringLiteral(", CTA_ISN_NEG") : QString(), *extra ? QStringLiteral(", ") + QLatin1String(extra) : QString()));
    }

    // Searches the whole record for the exact text. The save shows a further box after the message
    // that gives the reason, so looking at the last message alone would miss it.
    bool mensagem(const QString &texto) const
    {
        for (const RecordedMessage &m : recorder->messages)
            if (m.text == texto)
                return true;
        return false;
    }

    std::unique_ptr<TFR_AssConAd> wizard;
};

// Opens a new contract on page 0 and leaves it with Escape. There is no page before it, so BT_ANT
// is off while BT_PRO is on.
TEST_F(AdminWizardDbTest, TheFrameItsPagesAndButtons)
{
    TFR_AssConAd &w = abre(-1, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Assistente de Contrato de Administração"));
    ASSERT_EQ(w.NB_ASS->count(), 7);
    EXPECT_EQ(w.NB_ASS->tabText(2), QStringLiteral("DadosAnuncio"));
    for (const char *nome : {"BT_ANT", "BT_PRO", "BT_FIM", "BT_CAN", "medCodigo", "ckbDigLivre", "spbRecalcCodigo",
                             "rgAluguel", "edIndicador", "rgTipoAnuncio", "cbDebitoAnuncio"})
        EXPECT_NE(w.findChild<QWidget *>(QLatin1String(nome)), nullptr) << nome;
    EXPECT_EQ(w.BT_PRO->text(), QStringLiteral("&Gravar >"));
    EXPECT_EQ(w.BT_ANT->text(), QStringLiteral("< &Anterior"));
    EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
    EXPECT_FALSE(w.BT_ANT->isEnabled());
    EXPECT_TRUE(w.BT_PRO->isEnabled());
    EXPECT_EQ(w.lbSituacao->text(), QStringLiteral("Em elaboração"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Opening a new contract must not insert a row by itself; only a save does.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA")), QStringLiteral("0"));
}

// Each round leaves out one required field and fills the rest, so the message can only be about
// that field.
TEST_F(AdminWizardDbTest, ANewContractWithoutCodeOrDateStoresNothing)
{
    struct Caso { const char *codigo; const char *data; const char *campo; };
    const Caso casos[] = {{"", "10/01/2026", "Código do contrato"}, {"123", "", "Data do Contrato"}};
    for (const Caso &caso : casos) {
        recorder->messages.clear();
        TFR_AssConAd &w = abre(-1, 0);
        preencheGerais(w);
        w.medCodigo->setText(QLatin1String(caso.codigo));
        // In the second case the date is not touched at all, which shows that a new contract
        // starts without one.
        if (*caso.data)
            w.dm()->QR_CONAD.setText(QStringLiteral("CTA_DAT"), QLatin1String(caso.data));
        w.BT_PRO->click();
        // The label holds an accented letter in UTF-8, so it needs fromUtf8; the code and date are
        // plain ASCII and can go through QLatin1String.
        EXPECT_TRUE(mensagem(QStringLiteral("Campo '") + QString::fromUtf8(caso.campo) + QStringLiteral("' é obrigatório!")))
            << caso.campo;
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
        EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
        // A refused save must not leave a transaction open, or the next save would start inside
        // it.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA")), QStringLiteral("0")) << caso.campo;
    }
}

// After the required-field message the save's own box says, on a line of its own, that the
// general data were not stored (the word "Erro" no longer glued to the reason).
TEST_F(AdminWizardDbTest, TheBoxAfterTheRequiredFieldMessageSaysNothingWasStored)
{
    recorder->messages.clear();
    TFR_AssConAd &w = abre(-1, 0);
    preencheGerais(w);
    w.medCodigo->setText(QString());
    w.dm()->QR_CONAD.setText(QStringLiteral("CTA_DAT"), QStringLiteral("10/01/2026"));
    w.BT_PRO->click();
    // Stops the test when there are fewer than two messages. The size is unsigned, so size() - 2
    // would otherwise wrap round to a huge index.
    ASSERT_GE(recorder->messages.size(), 2u);
    const RecordedMessage &campo = recorder->messages[recorder->messages.size() - 2];
    EXPECT_EQ(campo.text, QStringLiteral("Campo 'Código do contrato' é obrigatório!"));
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Erro\nOs dados gerais não foram gravados: há campo obrigatório não preenchido."));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
}

// Runs the save in three ways and then repeats it. The stored counter may go from 12 to 13 only
// when the wizard's own code is kept; a typed code, or numbering switched off, leaves 12.
// codigoFinal is null where the generated code is expected.
TEST_F(AdminWizardDbTest, TheCounterMovesOnlyForAKeptGeneratedCode)
{
    struct Caso { const char *oQue; bool automatica; bool digita; const char *codigoFinal; const char *contador; };
    // Built by the numbering function rather than written out, from the same mask and number the
    // wizard will use.
    const QString gerado = fgMontaCodigoContrato(kContratoAdministracao, QString::fromLatin1(kMascaraAdm), 12).codigo;
    const Caso casos[] = {
        {"generated code kept", true, false, nullptr, "13"},
        {"code typed freely", true, true, "A000777/2026", "12"},
        {"numbering off", false, false, "CTA-77", "12"},
    };
    for (const Caso &caso : casos) {
        // Emptying TAB_CTA lets each case expect key 1 again, and emptying TAB_PRM leaves a single
        // counter to read.
        execAll({"DELETE FROM TAB_CTA", "DELETE FROM TAB_PRM"});
        numeracaoAutomatica(12);
        gGeraNumeroAutomatico = caso.automatica;
        if (!caso.automatica)
            gMascaraCodigoCta.clear();   // an agency without a code mask types any code
        recorder->messages.clear();
        TFR_AssConAd &w = abre(-1, 0);
        if (caso.automatica) {
            EXPECT_EQ(w.medCodigo->text(), gerado) << caso.oQue << (recorder->empty() ? "" : recorder->last().text.toStdString());
            EXPECT_TRUE(w.medCodigo->isReadOnly());
            // State 2 goes with a generated, locked code. Ticking ckbDigLivre below unlocks the
            // field and moves the state to 1.
            EXPECT_EQ(w.EstadoCodigo(), 2);
        }
        if (caso.digita) {
            ASSERT_TRUE(w.ckbDigLivre->isEnabled());
            w.ckbDigLivre->click();
            EXPECT_FALSE(w.medCodigo->isReadOnly());
            EXPECT_EQ(w.EstadoCodigo(), 1);
            w.medCodigo->setText(QStringLiteral("A000777/2026"));
        } else if (!caso.automatica) {
            w.medCodigo->setText(QLatin1String(caso.codigoFinal));
        }
        preencheGerais(w);
        w.dm()->QR_CONAD.setText(QStringLiteral("CTA_DAT"), QStringLiteral("10/01/2026"));
        w.BT_PRO->click();
        EXPECT_EQ(w.NB_ASS->currentIndex(), 1) << caso.oQue << " " << (recorder->empty() ? "" : recorder->last().text.toStdString());
        const QString codigo = caso.codigoFinal ? QString::fromLatin1(caso.codigoFinal) : gerado;
        // One row is expected, so a second insert would show up here as well as a wrong code,
        // status or type.
        EXPECT_EQ(rowsText(QStringLiteral("SELECT CTA_ISN, CTA_DES, CTA_STA, CTA_TIP_CON, CTA_TIP_REP_JUR FROM TAB_CTA")),
                  QStringLiteral("1,") + codigo + QStringLiteral(",0,0,0")) << caso.oQue;
        EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_NUM_ATU_CTA FROM TAB_PRM")), QLatin1String(caso.contador)) << caso.oQue;
        EXPECT_TRUE(loggedWithStamp(QStringLiteral(" registro geral do contrato ") + codigo +
                                    QStringLiteral(" gravado ou visualizado ")));

        // Back and saved again: the same key, no second number.
        w.BT_ANT->click();
        EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
        w.BT_PRO->click();
        EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
        EXPECT_EQ(rowsText(QStringLiteral("SELECT CTA_ISN, CTA_DES FROM TAB_CTA")), QStringLiteral("1,") + codigo);
        EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_NUM_ATU_CTA FROM TAB_PRM")), QLatin1String(caso.contador)) << caso.oQue;
    }
}

// A code that does not fit the current mask, such as ADM-0005/2025, must neither be reshaped nor
// cut when the page is saved untouched. The cases with numbering off still have the mask set,
// since only the flag is changed.
TEST_F(AdminWizardDbTest, SavingKeepsACodeTheUserLeftAsShown)
{
    // numbering on | stored code: the general page saved as it was shown leaves it unchanged
    const struct { bool automatica; const char *guardado; } casos[] = {
        {true, "ADM-0005/2025"},   // older than today's mask
        {true, "A000005/2025"},
        {false, "A000005/2025"},
        {false, "ADM-0005/2025"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.guardado);
        // Destroys the previous round's wizard before the rows it was showing are deleted.
        wizard.reset();
        execAll({"DELETE FROM TAB_CTA", "DELETE FROM TAB_PRM"});
        numeracaoAutomatica(12);
        gGeraNumeroAutomatico = caso.automatica;
        contrato(5, caso.guardado, 0);
        recorder->messages.clear();
        TFR_AssConAd &w = abre(5, 0);
        // Compares what the user sees, which in a masked field can differ from text().
        EXPECT_EQ(w.medCodigo->displayText(), QLatin1String(caso.guardado));
        w.BT_PRO->click();
        EXPECT_EQ(w.NB_ASS->currentIndex(), 1) << (recorder->empty() ? "" : recorder->last().text.toStdString());
        EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_DES FROM TAB_CTA WHERE CTA_ISN = 5")), QLatin1String(caso.guardado));
        // Saving a stored contract again uses no number.
        EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_NUM_ATU_CTA FROM TAB_PRM")), QStringLiteral("12"));
    }
}

// Uses a mask other than the fixture's, so it stores its own parameter row instead of calling
// numeracaoAutomatica. The code built from 16 has to appear in the field and reach TAB_CTA without
// losing or gaining a character, and the counter then stands at 17.
TEST_F(AdminWizardDbTest, ANewCodeIsBuiltAndStoredWhole)
{
    // The agency's mask has five counter digits; the numbering's edit mask has six.
    exec(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN, PRM_TIP_GER_NUM_AUT, PRM_NUM_ATU_CTA, PRM_DES_MAS_ADM) "
                        "VALUES (1, 1, 16, '$$$$$/@@@@;1;_')"));
    fgCarregaNumeracaoContratos();
    gMascaraCodigoCta = QStringLiteral("$$$$$/@@@@;1;_");
    gGeraNumeroAutomatico = true;
    const QString gerado = fgMontaCodigoContrato(kContratoAdministracao, gMascaraCodigoCta, 16).codigo;
    TFR_AssConAd &w = abre(-1, 0);
    EXPECT_EQ(w.medCodigo->text(), gerado);
    preencheGerais(w);
    w.dm()->QR_CONAD.setText(QStringLiteral("CTA_DAT"), QStringLiteral("10/01/2026"));
    w.BT_PRO->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1) << (recorder->empty() ? "" : recorder->last().text.toStdString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_DES FROM TAB_CTA")), gerado);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_NUM_ATU_CTA FROM TAB_PRM")), QStringLiteral("17"));
}

// Both modes meet a contract that already has the code, but the advice differs: with automatic
// numbering the message offers a recalculation or free typing, without it only the clash is
// reported.
TEST_F(AdminWizardDbTest, ADuplicateCodeGivesTheMessageOfEachNumberingMode)
{
    struct Caso { bool automatica; const char *texto; };
    const Caso casos[] = {
        {true, "já existe Contrato de Administração com o código informado ..\rRecalcule novo código para o contrato ou, "
               "caso o usuário tenha direito, digite um novo código !!"},
        {false, "já existe Contrato de Administração com o código informado !!"},
    };
    for (const Caso &caso : casos) {
        execAll({"DELETE FROM TAB_CTA", "DELETE FROM TAB_PRM"});
        numeracaoAutomatica(12);
        gGeraNumeroAutomatico = caso.automatica;
        const QString gerado = fgMontaCodigoContrato(kContratoAdministracao, QString::fromLatin1(kMascaraAdm), 12).codigo;
        // Takes the very code that number 12 will produce, so the wizard runs into it without any
        // typing.
        contrato(50, gerado.toLatin1().constData(), 0);
        recorder->messages.clear();
        if (!caso.automatica)
            gMascaraCodigoCta.clear();
        TFR_AssConAd &w = abre(-1, 0);
        if (!caso.automatica)
            w.medCodigo->setText(gerado);
        preencheGerais(w);
        w.dm()->QR_CONAD.setText(QStringLiteral("CTA_DAT"), QStringLiteral("10/01/2026"));
        w.BT_PRO->click();
        EXPECT_TRUE(mensagem(QString::fromUtf8(caso.texto))) << caso.automatica;
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro")));
        EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
        // The one row is contract 50, so the refused contract was not inserted.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA")), QStringLiteral("1"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_NUM_ATU_CTA FROM TAB_PRM")), QStringLiteral("12"));   // a failed save claims nothing
        if (caso.automatica) {
            // The two ways out that the message names must be usable at that moment.
            EXPECT_TRUE(w.spbRecalcCodigo->isEnabled() && w.ckbDigLivre->isEnabled());
        }
    }
}

// Contract 8 carries CTA_ISN_NEG 7, which makes it a copy of contract 7. Its code field is
// read-only, and a save must ignore whatever the field holds.
TEST_F(AdminWizardDbTest, ARenegotiationCopyNeverRewritesItsCode)
{
    contrato(7, "A000007/2025", 4);
    contrato(8, "A000007/2025-R", 0, "7");
    TFR_AssConAd &w = abre(8, 0);
    EXPECT_TRUE(w.CopiaRenegociacao());
    EXPECT_TRUE(w.medCodigo->isReadOnly());
    EXPECT_EQ(w.medCodigo->text(), QStringLiteral("A000007/2025-R"));
    // setText works on a read-only field too, so this puts a wrong code there which the save could
    // pick up.
    w.medCodigo->setText(QStringLiteral("OUTRO"));
    w.BT_PRO->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1) << (recorder->empty() ? "" : recorder->last().text.toStdString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_DES FROM TAB_CTA WHERE CTA_ISN = 8")), QStringLiteral("A000007/2025-R"));
}

// Follows one radio group in both directions. "Não" sets the two transfer columns to 1, shows them
// and clears the guarantee type; "Sim" sets them to 0, hides CTA_TIP_REP_JUR and makes the
// guarantee type visible again.
TEST_F(AdminWizardDbTest, TheRentGuaranteeDecidesTheTransferColumns)
{
    contrato(3, "A1", 0);
    TFR_AssConAd &w = abre(3, 0);
    DataSet &c = w.dm()->QR_CONAD;
    w.rgAluguel->button(1)->click();   // Não
    EXPECT_EQ(c.value(QStringLiteral("CTA_TIP_REP_JUR")).toInt(), 1);
    EXPECT_EQ(c.value(QStringLiteral("CTA_TIP_REP_MUL")).toInt(), 1);
    EXPECT_TRUE(c.fieldByName(QStringLiteral("CTA_TIP_REP_JUR")).visible);
    EXPECT_TRUE(c.fieldByName(QStringLiteral("CTA_TIP_REP_MUL")).visible);
    EXPECT_TRUE(c.value(QStringLiteral("CTA_TIP_GAR_ILIM")).isNull());
    EXPECT_TRUE(w.ckbRepassaJuros->isChecked() && w.ckbRepassaJuros->isEnabled());
    EXPECT_FALSE(w.rgLimiteGarantia->isEnabled());
    w.rgAluguel->button(0)->click();   // Sim
    EXPECT_EQ(c.value(QStringLiteral("CTA_TIP_REP_JUR")).toInt(), 0);
    EXPECT_EQ(c.value(QStringLiteral("CTA_TIP_REP_MUL")).toInt(), 0);
    EXPECT_FALSE(c.fieldByName(QStringLiteral("CTA_TIP_REP_JUR")).visible);
    EXPECT_TRUE(c.fieldByName(QStringLiteral("CTA_TIP_GAR_ILIM")).visible);
    EXPECT_FALSE(w.ckbRepassaJuros->isChecked() || w.ckbRepassaJuros->isEnabled());
    w.rgLimiteGarantia->button(1)->click();   // Limitada: the months are required
    EXPECT_TRUE(c.fieldByName(QStringLiteral("CTA_QTD_MES_GAR")).visible);
    // contrato stores no CTA_QTD_MES_GAR, so the save fails on the months and the wizard stays on
    // page 0.
    w.BT_PRO->click();
    EXPECT_TRUE(mensagem(QStringLiteral("Campo 'Meses de Cobertura de Garantia' é obrigatório!")));
    EXPECT_EQ(w.NB_ASS->currentIndex(), 0);
}

// The list position is the stored value less one: 1 gives index 0 and 3 gives index 2. The value 5
// has no entry, so nothing is selected and the index is -1.
TEST_F(AdminWizardDbTest, TheAdvertisingDebitListAndTypeRules)
{
    struct Caso { int debito; int indice; };
    for (const Caso caso : {Caso{5, -1}, Caso{3, 2}, Caso{1, 0}}) {
        exec(QStringLiteral("DELETE FROM TAB_CTA"));
        contrato(4, "A4", 0);
        // Type 2 comes with a limit date and an amount, which gives the click on the first button
        // something to clear.
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_TIP_DEB_ANL = %1, CTA_TIP_ANU_ALU = 2, CTA_DAT_ANU_ALU = '2026-05-01', "
                            "CTA_VAL_ANU_ALU = 50").arg(caso.debito));
        TFR_AssConAd &w = abre(4, 2);
        EXPECT_EQ(w.cbDebitoAnuncio->currentIndex(), caso.indice) << caso.debito;
        EXPECT_TRUE(w.medDataAnuncio->isEnabled());
        w.rgTipoAnuncio->button(0)->click();   // indefinitely: no limit date nor amount
        DataSet &c = w.dm()->QR_CONAD;
        EXPECT_EQ(c.value(QStringLiteral("CTA_TIP_ANU_ALU")).toInt(), 1);
        EXPECT_TRUE(c.value(QStringLiteral("CTA_DAT_ANU_ALU")).isNull());
        EXPECT_TRUE(c.value(QStringLiteral("CTA_VAL_ANU_ALU")).isNull());
        EXPECT_FALSE(w.medDataAnuncio->isEnabled());
        EXPECT_FALSE(w.GravaPagina());   // page 2 is never saved by the buttons
    }
}

// Status 2 locks the fields but not the navigation. Pages 2 and 4 are passed over: forward goes
// from 3 to 5 and 6, and back goes from 6 to 5, 3 and 1.
TEST_F(AdminWizardDbTest, AnActiveContractIsReadOnlyAndTheButtonsStillWalk)
{
    contrato(5, "A5", 2);
    // Its property: the properties page lets no empty list through, read-only or not.
    exec(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_LOG) VALUES (101, 'RUA A')"));
    exec(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (1, 5, 101, 1, 1)"));
    TFR_AssConAd &w = abre(5, 3);
    EXPECT_FALSE(w.dm()->Vivo());
    EXPECT_TRUE(w.dm()->QR_CONAD.fieldByName(QStringLiteral("CTA_DAT")).readOnly);
    EXPECT_FALSE(w.pnlDadosGerais->isEnabled());
    EXPECT_FALSE(w.ckbDigLivre->isEnabled());
    EXPECT_EQ(w.NB_ASS->currentIndex(), 3);
    w.BT_PRO->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 5);
    w.BT_PRO->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 6);
    EXPECT_FALSE(w.BT_PRO->isEnabled());
    // Three steps back, from 6 through 5 and 3 to page 1.
    w.BT_ANT->click();
    w.BT_ANT->click();
    w.BT_ANT->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
    EXPECT_FALSE(w.gbIndicador->isEnabled());
    w.BT_ANT->click();
    w.BT_PRO->click();   // page 0 of a read-only contract: saved without change
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
    // Code and status are joined into one string, so a single comparison shows that the walk
    // changed neither.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_DES || '|' || CTA_STA FROM TAB_CTA")), QStringLiteral("A5|2"));
}

// First clears the indicator and saves, then makes the same save fail. From page 1 success leads
// to page 3, and a failure has to stay on page 1 with an error box and a log entry.
TEST_F(AdminWizardDbTest, TheIndicatorIsStoredAndAFailedSaveStaysOnItsPage)
{
    contrato(6, "A6", 1);
    exec(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (21, 'Ana Indicadora')"));
    exec(QStringLiteral("UPDATE TAB_CTA SET PES_ISN_IND = 21"));
    TFR_AssConAd &w = abre(6, 1);
    EXPECT_EQ(w.edIndicador->text(), QStringLiteral("ANA INDICADORA"));
    EXPECT_EQ(w.IsnIndicador(), 21);
    w.btApagarIndicador->click();
    w.BT_PRO->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 3);
    // COALESCE turns NULL into -1, which tells a cleared column apart from a stored key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(PES_ISN_IND, -1) FROM TAB_CTA")), QStringLiteral("-1"));

    w.BT_ANT->click();
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
    recorder->messages.clear();
    {
        // The braces limit how long ausente lives, so the table is missing for this one click
        // only.
        auto ausente = semTabela(QStringLiteral("TAB_CTA"));
        w.BT_PRO->click();
    }
    EXPECT_EQ(w.NB_ASS->currentIndex(), 1);
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro")));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro tela fassconad linha 4099 .. ")));
}

// Asks for page 7, one past the last index, and still expects page 6. Going back is allowed at
// status 1 but not at 2 or 6. Vivo is true even for status 2, unlike the normal mode, where an
// active contract gives false.
TEST_F(AdminWizardDbTest, DocumentModeOpensOnTheLastPage)
{
    struct Caso { int status; bool volta; };
    for (const Caso caso : {Caso{1, true}, Caso{2, false}, Caso{6, false}}) {
        exec(QStringLiteral("DELETE FROM TAB_CTA"));
        contrato(9, "A9", caso.status);
        TFR_AssConAd &w = abre(9, 7, true);
        EXPECT_EQ(w.NB_ASS->currentIndex(), 6) << caso.status;
        EXPECT_TRUE(w.dm()->Vivo());
        EXPECT_FALSE(w.BT_PRO->isEnabled());
        EXPECT_EQ(w.BT_ANT->isEnabled(), caso.volta) << caso.status;
    }
}

// The node reaches the wizard only through the editor registry: with nothing registered it shows a
// message, and once the module is registered it opens the wizard on page 3.
TEST_F(AdminWizardDbTest, TheContractNodeOpensTheRegisteredWizard)
{
    contrato(3, "A3", 0);
    clContratoAd node;
    node.Isn = 3;
    node.AbreCadastro(3);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("O módulo de Contratos de Administração não está disponível neste programa."));

    fgRegistraModuloContratosAdm();
    // The starting values are the opposite of what is expected, so the checks fail if the timer
    // finds no wizard.
    struct Visto { int pagina = -1; int isn = 0; bool documento = true; bool fechou = false; } visto;
    // Must be scheduled before AbreCadastro, which blocks while the modal wizard is open. The
    // timer fires inside that wait, reads the wizard and closes it so that the call can return.
    QTimer::singleShot(0, [&visto] {
        auto *w = qobject_cast<TFR_AssConAd *>(QApplication::activeModalWidget());
        if (!w)
            return;
        visto.pagina = w->NB_ASS->currentIndex();
        visto.isn = w->IsnContrato;
        visto.documento = w->ModoDocumento;
        QTest::keyClick(w, Qt::Key_Escape);
        visto.fechou = !w->isVisible();
    });
    // Removes the "não está disponível" message of the first attempt, so the final check speaks
    // for the second alone.
    recorder->messages.clear();
    node.AbreCadastro(3);
    EXPECT_EQ(visto.pagina, 3);
    EXPECT_EQ(visto.isn, 3);
    EXPECT_FALSE(visto.documento);
    EXPECT_TRUE(visto.fechou);
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
}

} // namespace

namespace {

// An impossible date discards the whole edit, not just the date: the pending day 20 goes back to
// the stored 5 and the record leaves the Edit state.
TEST_F(AdminWizardDbTest, AWrongDateCancelsThePendingChanges)
{
    contrato(3, "A3", 0);
    TFR_AssConAd &w = abre(3, 0);
    DataSet &c = w.dm()->QR_CONAD;
    // If the record were not in Edit at the start, the later check for Browse would prove nothing.
    ASSERT_EQ(c.state(), DataSet::State::Edit);
    c.setValue(QStringLiteral("CTA_NUM_DIA"), 20);
    c.setText(QStringLiteral("CTA_DAT"), QStringLiteral("31/02/2026"));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data Inválida !!"));
    EXPECT_EQ(c.state(), DataSet::State::Browse);
    EXPECT_EQ(c.value(QStringLiteral("CTA_NUM_DIA")).toInt(), 5);
    EXPECT_EQ(c.value(QStringLiteral("CTA_DAT")).toDateTime().date(), QDate(2026, 1, 10));
}

} // namespace
