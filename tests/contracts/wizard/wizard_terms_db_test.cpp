// The wizard's financial and instalment pages: the readjustment, grace and payment-place
// switches, the due day the first due date gives, and the calculator.

#include "support/builders.h"
#include "support/lookup_db_test.h"
#include "support/account_fixture.h"
#include "support/recorder.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_terms.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "core/forms/combo_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_grid.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The expected day is the day of the month of the given date, and Editavel is expected to be true
// just when that date closes its month. The length of the month decides, not the number: 28
// February is editable in 2026 but not in 2028, a leap year, where 29 February takes its place.
TEST(WizardTermsDueDay, TheLastDayOfAMonthLeavesTheDayEditable)
{
    const struct { QDate data; int dia; bool editavel; } casos[] = {
        {QDate(2026, 1, 31), 31, true},
        {QDate(2026, 1, 30), 30, false},
        {QDate(2026, 2, 28), 28, true},
        {QDate(2028, 2, 28), 28, false},
        {QDate(2028, 2, 29), 29, true},
        {QDate(2026, 4, 30), 30, true},
        {QDate(2026, 12, 31), 31, true},
        {QDate(2026, 3, 1), 1, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        const DiaVencimentoPlano r = fgDiaVencimentoDaData(c.data);
        EXPECT_EQ(r.Dia, c.dia);
        EXPECT_EQ(r.Editavel, c.editavel);
    }
}

// A stand-in program: a shell script that writes its arguments, one a line, to a file.
QString criaSubstituto(const QString &pasta, const QString &nome, const QString &saida)
{
    const QString caminho = pasta + u'/' + nome;
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    // "$@" in double quotes keeps each argument whole, so one with spaces or shell signs still
    // gives a single line. The output path replaces %1 inside single quotes, so it must not hold a
    // single quote itself.
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(saida).toUtf8());
    // Closing writes out the buffered text, so the script is complete before anything starts it.
    f.close();
    // Without the owner's execute right the script could not be started as a program.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return caminho;
}

TEST(WizardTermsCalculator, TheFirstKnownCalculatorOnThePathIsChosen)
{
    // The folder is passed as the search path, so the result depends on the programs created here
    // and not on those installed on the machine.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    EXPECT_TRUE(fgComandoCalculadora(QString(), pasta.path()).isEmpty());
    const QString xcalc = criaSubstituto(pasta.path(), QStringLiteral("xcalc"), pasta.path() + QStringLiteral("/x"));
    EXPECT_EQ(fgComandoCalculadora(QString(), pasta.path()), QStringList{xcalc});
    // xcalc is still in the folder when kcalc is added, yet the answer changes to kcalc. The order
    // of the known names decides, not which file was there first.
    const QString kcalc = criaSubstituto(pasta.path(), QStringLiteral("kcalc"), pasta.path() + QStringLiteral("/x"));
    EXPECT_EQ(fgComandoCalculadora(QString(), pasta.path()), QStringList{kcalc});   // earlier in the list
    // A configured command is split into program and arguments; an unknown one finds nothing.
    EXPECT_EQ(fgComandoCalculadora(QStringLiteral("xcalc -rpn \"a b\""), pasta.path()),
              (QStringList{xcalc, QStringLiteral("-rpn"), QStringLiteral("a b")}));
    // Both known calculators are on the path at this point, so the empty result shows that a
    // configured command that is not found does not fall back to them.
    EXPECT_TRUE(fgComandoCalculadora(QStringLiteral("nao-ha-esta-calculadora"), pasta.path()).isEmpty());
}

TEST(WizardTermsCalculator, TheCalculatorStartsWithoutAShellOrSaysNoneWasFound)
{
    RecorderSink recorder;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString saida = pasta.path() + QStringLiteral("/args");
    const QString programa = criaSubstituto(pasta.path(), QStringLiteral("calc-teste"), saida);
    // Kept so that the variable can be put back at the end; qgetenv gives a null array when it was
    // not set.
    const QByteArray antes = qgetenv("ZORVAN_CALCULATOR");
    // Shell syntax in an argument reaches the program as it is.
    qputenv("ZORVAN_CALCULATOR", (u'"' + programa + QStringLiteral("\" \"$(echo x);true\"")).toUtf8());
    // The variable is changed while the program runs, so the settings are read again after each
    // change for the calculator to follow it.
    reloadPrivateSettings();
    EXPECT_TRUE(fgIniciaCalculadora());
    QElapsedTimer relogio;
    relogio.start();
    // The calculator runs as a process of its own, so the test polls for its output file for at
    // most five seconds. The file appears when the shell opens it, before the arguments are
    // written, hence the further short wait before reading.
    while (!QFile::exists(saida) && relogio.elapsed() < 5000)
        QThread::msleep(20);
    QThread::msleep(100);
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A shell would have turned $(echo x) into x and run true as a second command. The single
    // unchanged line shows that the text arrived as one argument.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("$(echo x);true\n"));
    EXPECT_TRUE(recorder.messages.empty());

    qputenv("ZORVAN_CALCULATOR", "nao-ha-esta-calculadora");
    reloadPrivateSettings();
    EXPECT_FALSE(fgIniciaCalculadora());
    // The successful start recorded nothing, so this one message comes from the failed start.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages.back().text, kSemCalculadora);

    // A null value means the variable did not exist, which is not the same as existing and being
    // empty, so it is removed instead of being set to an empty text.
    if (antes.isNull())
        qunsetenv("ZORVAN_CALCULATOR");
    else
        qputenv("ZORVAN_CALCULATOR", antes);
    reloadPrivateSettings();
}

// Fixture for tests that open the wizard on one page against the test database. It sets the global
// switches to known values, and a test adds its contract rows before calling abre, which builds
// the window and loads them.
class WizardTermsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // These are globals that outlive a single test, so each test starts by giving them the
        // same values whatever ran before it.
        gGeraNumeroAutomatico = false;
        gMascaraCodigoCon.clear();
        gTrataAluguelTemporada = false;
        gPr3TipObrConReaj = false;
        gSelecionandoAtividade = false;
    }
    void TearDown() override
    {
        // The wizard goes first because it works on the database that the base fixture manages;
        // the base class is torn down only when no window is left using it.
        wizard.reset();
        LookupDbTest::TearDown();
    }

    // The contract number and the page are set before the assistant starts and CarregaPagina loads
    // the page. The reference returned is owned by the fixture and is valid until the wizard is
    // reset or abre is called again. On a second call without a reset, the new window would be
    // built while the old one still exists.
    TFRASSCONLV &abre(int conIsn, int pagina)
    {
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IsnContrato = conIsn;
        wizard->AtivaPagina(pagina);
        wizard->IniciaAssistente(1);
        wizard->CarregaPagina();
        return *wizard;
    }

    std::unique_ptr<TFRASSCONLV> wizard;
};

// For contract kind 3 the first due date decides the due day: 31/01/2026 gives 31 and leaves it
// editable, 30/01/2026 gives 30 and locks it. For kind 4 the same 30/01/2026 leaves the stored day
// 10 alone and editable, and the period label is hidden.
TEST_F(WizardTermsDbTest, TheFirstDueDateSetsTheDueDay)
{
    const struct { int tipo; const char *data; const char *dia; bool editavel; bool periodo; } casos[] = {
        {3, "31/01/2026", "31", true, true},
        {3, "30/01/2026", "30", false, true},
        {4, "30/01/2026", "10", true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        // The cases reuse contract 40 and plan 1, so the rows of the case before must go first,
        // the plan before the contract it names.
        exec(QStringLiteral("DELETE FROM TAB_PLC"));
        exec(QStringLiteral("DELETE FROM TAB_CON"));
        rows().contract(40).status(0).set(QStringLiteral("TCN_ISN"), c.tipo);
        // The plan starts with day 10, which differs from the days in the dates, so an unchanged
        // day can be told from one taken from the date.
        exec(QStringLiteral("INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VAL, PLC_VCT, PLC_DIA, PER_ISN) "
                            "VALUES (1, 40, 12, 1000, '2026-02-10 00:00:00', 10, 1)"));
        TFRASSCONLV &w = abre(40, 8);
        QWidget *plano = w.NB_ASS->widget(8);
        auto *data = plano->findChild<MaskEdit *>(QStringLiteral("dbedDataPrimeiraParcela"));
        auto *dia = plano->findChild<QLineEdit *>(QStringLiteral("dbedDiaVencimento"));
        ASSERT_NE(data, nullptr);
        ASSERT_NE(dia, nullptr);
        data->setText(QString::fromLatin1(c.data));
        // setText does not move the focus, so the handler for leaving the field is called
        // directly.
        w.dbedDataPrimeiraParcelaExit();
        EXPECT_EQ(dia->text(), QString::fromLatin1(c.dia));
        EXPECT_EQ(dia->isEnabled(), c.editavel);
        // isHidden looks at the label's own flag, so it gives an answer although the window was
        // never shown; isVisible would be false in both cases.
        EXPECT_EQ(!w.lbPeriodoPlano->isHidden(), c.periodo);
        if (c.tipo == 3) {
            // The day must reach the plan's dataset too, not just the text on the screen.
            EXPECT_EQ(w.DM->qryPlano.value(QStringLiteral("PLC_DIA")).toString(), QString::fromLatin1(c.dia));
        }
        EXPECT_TRUE(recorder->empty());
        // Closes this window before the next case deletes the rows it was opened on.
        wizard.reset();
    }
}

TEST_F(WizardTermsDbTest, ABadFirstDueDateIsRefused)
{
    rows().contract(41).status(0).set(QStringLiteral("TCN_ISN"), 3);
    TFRASSCONLV &w = abre(41, 8);
    auto *data = w.NB_ASS->widget(8)->findChild<MaskEdit *>(QStringLiteral("dbedDataPrimeiraParcela"));
    // The text has the right form, but February has no day 31, so the check has to look at the
    // calendar and not only at the mask.
    data->setText(QStringLiteral("31/02/2026"));
    w.dbedDataPrimeiraParcelaExit();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inválida !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}

TEST_F(WizardTermsDbTest, TheQuantityOfInstalmentsTakesOnlyDigits)
{
    rows().contract(42).status(0).set(QStringLiteral("TCN_ISN"), 3);
    TFRASSCONLV &w = abre(42, 8);
    auto *qtd = w.NB_ASS->widget(8)->findChild<QLineEdit *>(QStringLiteral("dbedQtdParcelas"));
    ASSERT_NE(qtd, nullptr);
    qtd->clear();
    // The key code is 0 and only the text is given, so the field must judge the character itself.
    // Of 1, a, comma and 2, the letter and the comma are dropped and 12 remains.
    for (const QString &tecla : {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral(","), QStringLiteral("2")}) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, tecla);
        QCoreApplication::sendEvent(qtd, &e);
    }
    EXPECT_EQ(qtd->text(), QStringLiteral("12"));
}

TEST_F(WizardTermsDbTest, AFailedParameterSaveIsShown)
{
    rows().contract(44).status(0).set(QStringLiteral("TCN_ISN"), 3);
    TFRASSCONLV &w = abre(44, 9);
    ASSERT_TRUE(w.DM->ContratoVivo());
    // Item 0 stands for no model; with an empty list the index is -1, which chooses nothing
    // either.
    w.cbbNomeModelo->setCurrentIndex(w.cbbNomeModelo->count() > 0 ? 0 : -1);   // no model chosen
    // Drops whatever opening the page may have recorded, so the count below belongs to the save
    // alone.
    recorder->clear();
    EXPECT_FALSE(w.GravaValorParametro(1, 2));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}

// Two models of the rent kind; the second has a list parameter and a text parameter.
static void modelosComParametros()
{
    for (const char *sql : {"INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES (1, 'MODELO A', 'a.docx', 3)",
                            "INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES (2, 'MODELO B', 'b.docx', 3)",
                            "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (11, 2, 'TESTEMUNHAS', 3)",
                            "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (12, 2, 'FORO', 2)"})
    {
        Query q;
        q.sql(QString::fromLatin1(sql));
        q.execSql();
    }
}

// Finds a model by the key stored with the item, because its position depends on what the list
// holds. Gives -1 when no item has that key.
static int itemDoModelo(const QComboBox *combo, int modIsn)
{
    for (int i = 0; i < combo->count(); ++i)
        if (fgChaveItemCombo(combo, i) == modIsn)
            return i;
    return -1;
}

TEST_F(WizardTermsDbTest, TheModelChoiceIsStoredAtOnceAndShowsItsFirstParameter)
{
    modelosComParametros();
    rows().contract(44).status(0).set(QStringLiteral("TCN_ISN"), 3);
    TFRASSCONLV &w = abre(44, 9);
    ASSERT_TRUE(w.DM->ContratoVivo());
    const int item = itemDoModelo(w.cbbNomeModelo, 2);
    // Greater than zero rules out both -1, model not found, and item 0, which stands for no model.
    ASSERT_GT(item, 0);
    w.cbbNomeModelo->setCurrentIndex(item);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it to run the handler.
    emit w.cbbNomeModelo->activated(item);
    EXPECT_EQ(gParametroAtual, 11);
    EXPECT_EQ(gTipoParametroAtual, 3);
    EXPECT_TRUE(w.memLista->isEnabled());
    EXPECT_EQ(w.DM->qryParam.recordCount(), 2);
    // Leaving without saving keeps the choice.
    wizard.reset();
    // Read from the table after the window is gone, so the 2 cannot come from an unsaved edit in
    // the dataset.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT MOD_ISN FROM TAB_CON WHERE CON_ISN = 44")), QStringLiteral("2"));
}

TEST_F(WizardTermsDbTest, AFailedSaveKeepsTheEditorOnItsParameterAndAGoodOneMovesOn)
{
    modelosComParametros();
    rows().contract(44).status(0).set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("MOD_ISN"), 2);
    TFRASSCONLV &w = abre(44, 9);
    // The contract already names model 2, so opening page 9 is enough to place the editor on its
    // first parameter, 11.
    ASSERT_EQ(gParametroAtual, 11);
    ASSERT_NE(w.dbgrParam, nullptr);
    w.memLista->setPlainText(QStringLiteral("ANA\nBETO"));
    // With its table renamed the save must fail, while the form and the grid know nothing of the
    // change.
    exec(QStringLiteral("ALTER TABLE TAB_PCL RENAME TO TAB_PCL_FORA"));
    recorder->clear();
    // Moving to another row of the grid is what saves the parameter being left. As the save fails,
    // the current parameter, the grid row and the typed text must all stay as they were, or the
    // user would lose the list.
    w.dbgrParam->setCurrentIndex(w.dbgrParam->model()->index(1, 0));
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_EQ(gParametroAtual, 11);
    EXPECT_EQ(w.dbgrParam->currentIndex().row(), 0);
    EXPECT_EQ(w.memLista->toPlainText(), QStringLiteral("ANA\nBETO"));
    // Gives the table its name back, so the same move can now succeed with the text that was kept.
    exec(QStringLiteral("ALTER TABLE TAB_PCL_FORA RENAME TO TAB_PCL"));

    recorder->clear();
    w.dbgrParam->setCurrentIndex(w.dbgrParam->model()->index(1, 0));
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(gParametroAtual, 12);
    EXPECT_EQ(gTipoParametroAtual, 2);
    EXPECT_TRUE(w.memGenerico->isEnabled());
    // Each line of the list becomes a row of its own, numbered from 0 in the order typed: ANA is 0
    // and BETO is 1.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PCL_NUM_SEQ, PCL_DES_TEX FROM TAB_PCL WHERE CON_ISN = 44 ORDER BY PCL_NUM_SEQ")),
              QStringLiteral("0 ANA | 1 BETO"));
}

TEST_F(WizardTermsDbTest, TheFinancialSwitchesClearWhatTheyTurnOff)
{
    rows().contract(43).status(0).set(QStringLiteral("TCN_ISN"), 3);
    // Index, period, correction date and grace day all start filled, because clearing a field that
    // was already null would prove nothing.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_REJ = 1, IND_ISN = 1, PER_ISN = 1, "
                        "CON_DAT_INI_COR = '2026-01-01 00:00:00', CON_NUM_DIA_CAR = 10, CON_TIP_PGT = 0, "
                        "CON_TIP_TAX_BCO = 1 WHERE CON_ISN = 43"));
    TFRASSCONLV &w = abre(43, 7);
    // A reference to the wizard's own dataset, so the checks see its edits before they are saved.
    DataSet &c = w.DM->qryContratosLV;

    w.dbrdgTemReajuste->setItemIndex(1);   // "Não"
    for (const char *campo : {"IND_ISN", "PER_ISN", "CON_DAT_INI_COR"})
        EXPECT_TRUE(c.value(QLatin1String(campo)).isNull()) << campo;
    EXPECT_FALSE(w.dblckpIndice->isEnabled());
    EXPECT_FALSE(w.dbedDataIniCor->isEnabled());

    // Two columns with similar names are at work: choosing a number of days clears CON_NUM_DIA_CAR
    // and opens dbedDiasCarencia, and choosing no grace then clears CON_QTD_DIA_CAR and locks that
    // field as well.
    w.rdbDias->click();
    EXPECT_TRUE(c.value(QStringLiteral("CON_NUM_DIA_CAR")).isNull());
    EXPECT_FALSE(w.dbedDiaCarencia->isEnabled());
    EXPECT_TRUE(w.dbedDiasCarencia->isEnabled());
    w.rdbSemCarencia->click();
    EXPECT_TRUE(c.value(QStringLiteral("CON_QTD_DIA_CAR")).isNull());
    EXPECT_FALSE(w.dbedDiasCarencia->isEnabled());

    // The item index is the value stored in CON_TIP_PGT. Item 1 also sets CON_TIP_TAX_BCO to 0 and
    // hides the bank; going back to item 0 restores 1 and shows the bank again, so the switch
    // works both ways.
    w.dbrdgLocalPagamento->setItemIndex(1);   // "Na Administradora"
    EXPECT_EQ(c.value(QStringLiteral("CON_TIP_PGT")).toInt(), 1);
    EXPECT_EQ(c.value(QStringLiteral("CON_TIP_TAX_BCO")).toInt(), 0);
    EXPECT_TRUE(w.dblckpBanco->isHidden());
    w.dbrdgLocalPagamento->setItemIndex(0);   // "Instituição de cobrança"
    EXPECT_EQ(c.value(QStringLiteral("CON_TIP_PGT")).toInt(), 0);
    EXPECT_EQ(c.value(QStringLiteral("CON_TIP_TAX_BCO")).toInt(), 1);
    EXPECT_FALSE(w.dblckpBanco->isHidden());

    // The correspondence address can be edited with item 3 and is locked again with item 1.
    w.rdgEndCob->setItemIndex(3);
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("clEndCorresp"))->isEnabled());
    w.rdgEndCob->setItemIndex(1);
    EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("clEndCorresp"))->isEnabled());
}


} // namespace

namespace {

// Adds to the wizard fixture an operator and a contract with a payment plan, and opens the wizard
// on its summary page.
class WizardSummaryDbTest : public WizardTermsDbTest
{
protected:
    // A sale contract of three instalments on property 20, active or not, and the operator 9
    // (a director when asked).
    TFRASSCONLV &resumo(int status, bool diretor)
    {
        rows().person(9).name(QStringLiteral("OPERADOR"));
        rows().row(QStringLiteral("TAB_USU")).set(QStringLiteral("USU_ISN"), 5).set(QStringLiteral("PES_ISN"), 9)
            .set(QStringLiteral("USU_NOM"), QStringLiteral("OPERADOR")).set(QStringLiteral("USU_TIP_USU_DIR"), diretor ? 1 : 0)
            .insert();
        // The operator is known by the person number, so this must match PES_ISN in the user row
        // above, not USU_ISN, which is 5.
        gPesIsnUsuario = 9;
        rows().property(20).street(QStringLiteral("RUA A"));
        rows().contract(15).sale().status(status).proposalDate(QDate(2026, 1, 5)).unit(20, Currency::fromUnits(10000));
        execAll({"INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'MENSAL', 1)",
                 "INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VAL, PLC_VCT, PLC_DIA, PLC_SIG, PLC_TIP_FIX, PER_ISN) "
                 "VALUES (1, 15, 3, 10000, '2026-02-20 00:00:00', 20, 'PRC', 1, 1)"});
        return abre(15, 10);
    }
    void TearDown() override
    {
        // The operator is a global, so it is cleared to keep it from reaching the next test.
        gPesIsnUsuario = 0;
        WizardTermsDbTest::TearDown();
    }
};

// The right is checked before the selection: without it the first click ends at the refusal, and
// only with it does the second click get as far as saying that no instalment is selected.
TEST_F(WizardSummaryDbTest, TheButtonNeedsTheRightAndASelection)
{
    TFRASSCONLV &w = resumo(2, false);
    EXPECT_TRUE(w.btGeraConta->isEnabled());
    recorder->clear();
    w.btGeraContaClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Você não tem autorização"))) << recorder->last().text.toStdString();

    // The right changes in the table while the window stays open, and the next click already
    // follows it, so it is not remembered from when the page was loaded.
    exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_DIR = 1"));
    recorder->clear();
    w.btGeraContaClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Nao Ha Parcela Selecionada"));
    // A refused click must not leave any account entry behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")), QStringLiteral("0"));
    for (const ItemParcela &p : w.Resumo)
        EXPECT_TRUE(p.Parcela.Gerada);
}

} // namespace
