// The street window offscreen, and what its saves leave in TAB_LOG and TAB_CEP.

#include "support/window_fixture.h"

#include "core/forms/combo_helpers.h"
#include "platform/db/schema_loader.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/streets/street_window.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Opens the street window on a small database and works it through its own boxes and buttons, then
// compares the messages recorded and the rows stored. A test opens the window, picks the locality,
// then the districts, type and name, adds CEP ranges and saves with OK or Gravar. The locality
// comes first because choosing it resets what depends on it. The fixture holds the window and its
// helpers, and each test starts again from the rows of SetUp.
class StreetWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Locality 1 has a single CEP (LOC_TIP_CEP 0) and locality 2 a CEP for its streets
        // (LOC_TIP_CEP 1). Streets 5 and 6 and ranges 1 and 2 already exist, so the tests expect
        // the next street to get key 7 and the next range key 3. Street 6 holds the shared CEP
        // 99999999 but has no unifier yet.
        execAll({
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'BRASIL')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN) VALUES (1, 'SÃO PAULO', 1), (2, 'RIO DE JANEIRO', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES "
            "(1, 'JACAREÍ', 1, 12300000, 0), (2, 'SÃO PAULO', 1, 1000000, 1)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (1, 'CENTRO', 1), (2, 'BELA VISTA', 2), "
            "(3, 'CONSOLAÇÃO', 2)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOG_DES, LOC_ISN, LOG_ISN_UNI) VALUES "
            "(5, 'AV', 'PAULISTA', 2, 0), (6, 'R', 'SEM CEP PROPRIO', 2, 0)",
            "INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, BAI_ISN_FIM) "
            "VALUES (1, 5, 1310200, 1, 999, 'A', 2, 2), (2, 6, 99999999, 1, 99999, 'A', 3, 3)",
        });
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. The pointer is null if no window
        // was opened or if it was already destroyed, and deleting null does nothing.
        delete janela.data();
        DbTest::TearDown();
    }
    void abre()
    {
        janela = new TfrmCadLogr;
        // Key 0 starts a new street. The window is shown without a modal loop, so the test goes on
        // and can press its buttons.
        janela->IniciaOperacao(0);
        janela->show();
    }
    void escolheLocal(int local)
    {
        // From the country down, since choosing a country or state again empties the lists below
        // it. The numbers are keys, not positions in the list.
        fgSelecionaItemCombo(janela->cbbPais, 1);
        fgSelecionaItemCombo(janela->cbbEstado, 1);
        fgSelecionaItemCombo(janela->cbbLocal, local);
    }
    void logradouro(const QString &tipo, const QString &nome)
    {
        janela->cbbTipo->setEditText(tipo);
        janela->edNomeLogr->setText(nome);
    }
    void bairros(int inicial, int final)
    {
        // The initial district has to be set first: choosing it copies it to the final one, so in
        // the other order a different final district would be lost.
        fgSelecionaItemCombo(janela->cbbBaiInicial, inicial);
        fgSelecionaItemCombo(janela->cbbBaiFinal, final);
    }
    void faixa(const QString &cep, const QString &ini, const QString &fim, int lado = 2)
    {
        // Fills the boxes and presses the add button, so a range passes the window's own checks
        // and may be refused. The districts are not set here; they must have been chosen before.
        // Side 2 is the one the window itself starts with, and side 0 is listed as "Par".
        janela->medCep->setText(cep);
        janela->medNumIni->setText(ini);
        janela->medNumFin->setText(fim);
        janela->rgrLado->setItemIndex(lado);
        janela->btAddCep->click();
    }

    // Becomes null by itself when the window is destroyed, which keeps TearDown from deleting it
    // twice.
    QPointer<TfrmCadLogr> janela;
};

} // namespace

TEST_F(StreetWindowDbTest, AStreetOfASingleCepLocalityHasNoRangeAndUnifierZero)
{
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Logradouro"));
    escolheLocal(1);
    // The range group is closed to the user but still filled in: the locality's CEP, the numbers 1
    // to 99999 and side 2.
    EXPECT_FALSE(janela->grbCep->isEnabled());
    EXPECT_EQ(janela->medCep->text(), QStringLiteral("12300000"));
    EXPECT_EQ(janela->medNumIni->text(), QStringLiteral("1"));
    EXPECT_EQ(janela->medNumFin->text(), QStringLiteral("99999"));
    EXPECT_EQ(janela->rgrLado->itemIndex(), 2);
    bairros(1, 1);
    logradouro(QStringLiteral("R"), QStringLiteral("DAS ACÁCIAS"));
    janela->btOK->click();
    // The text after << is evaluated only when the check fails, so last() is not called on an
    // empty recorder.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(rowsText("SELECT LOG_ISN, LOC_ISN, LOG_DES_TIP, LOG_DES, LOG_ISN_UNI FROM TAB_LOG WHERE LOG_ISN = 7"),
              QStringLiteral("7,1,R,DAS ACÁCIAS,0"));
    // The CEP belongs to the locality, so the save stores no range although the boxes show one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CEP WHERE LOG_ISN = 7"), "0");
}

TEST_F(StreetWindowDbTest, ACepOfAnotherStreetIsRefusedBut99999999JoinsOrStartsAUnifier)
{
    abre();
    escolheLocal(2);
    EXPECT_TRUE(janela->grbCep->isEnabled());
    EXPECT_TRUE(janela->medCep->text().trimmed().isEmpty());
    bairros(2, 2);
    logradouro(QStringLiteral("AL"), QStringLiteral("SANTOS"));
    // Street 5 already holds this CEP, stored as the number 1310200. The typed "01310200" has to
    // be compared by value for the clash to be seen.
    faixa(QStringLiteral("01310200"), QStringLiteral("1"), QStringLiteral("99"));
    janela->btOK->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Já existe outro logradouro cadastrado para um dos CEPS informados !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // Still the two streets of SetUp: the refusal comes without leaving a new street behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_LOG"), "2");

    // The shared CEP: the street of key 6 had no unifier; both now share a new one.
    janela->lsvCeps->setCurrentItem(janela->lsvCeps->topLevelItem(0));
    // The refused range is still in the list. It has to be taken out, or the next save would meet
    // the same refusal.
    janela->btExcCep->click();
    faixa(QStringLiteral("99999999"), QStringLiteral("1"), QStringLiteral("99999"));
    recorder->clear();
    janela->btGravar->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The save changed two streets: the new one, 7, and street 6, whose unifier was 0. Street 5
    // does not have the shared CEP and stays at 0.
    EXPECT_EQ(rowsText("SELECT LOG_ISN, LOG_ISN_UNI FROM TAB_LOG ORDER BY LOG_ISN"), QStringLiteral("5,0;6,1;7,1"));

    // A third street with that CEP joins the unifier the others share.
    fgSelecionaItemCombo(janela->cbbLocal, 2);
    bairros(3, 3);
    logradouro(QStringLiteral("TV"), QStringLiteral("SANTOS"));
    faixa(QStringLiteral("99999999"), QStringLiteral("1"), QStringLiteral("99999"));
    janela->btOK->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // Street 8 takes unifier 1, which 6 and 7 already share; a second unifier is not started.
    EXPECT_EQ(rowsText("SELECT LOG_ISN, LOG_ISN_UNI FROM TAB_LOG ORDER BY LOG_ISN"), QStringLiteral("5,0;6,1;7,1;8,1"));
    // The ranges of streets 6, 7 and 8. Several streets may hold this one CEP.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CEP WHERE CEP_NUM = 99999999"), "3");
}

TEST_F(StreetWindowDbTest, ACepWithALeadingZeroIsStoredAsANumberAndListedAndTakenBackWithIt)
{
    abre();
    escolheLocal(2);
    bairros(2, 3);
    logradouro(QStringLiteral("R"), QStringLiteral("AUGUSTA"));
    faixa(QStringLiteral("01310100"), QStringLiteral("2"), QStringLiteral("500"), 0);
    ASSERT_EQ(janela->lsvCeps->topLevelItemCount(), 1);
    QTreeWidgetItem *linha = janela->lsvCeps->topLevelItem(0);
    // The list shows the CEP at its full eight digits with the mask, so the leading zero must
    // survive.
    EXPECT_EQ(linha->text(0), QStringLiteral("01.310-100"));
    EXPECT_EQ(linha->text(1), QStringLiteral("2"));
    EXPECT_EQ(linha->text(2), QStringLiteral("500"));
    EXPECT_EQ(linha->text(3), QStringLiteral("BELA VISTA"));
    EXPECT_EQ(linha->text(4), QStringLiteral("CONSOLAÇÃO"));
    EXPECT_EQ(linha->text(5), QStringLiteral("Par"));

    // Taken back into the boxes and added again: one row.
    janela->medCep->setText(QString());
    janela->lsvCeps->setCurrentItem(linha);
    // Removing a row puts its values back into the boxes. The tree item in linha is not used after
    // this click, as the row has left the list.
    janela->btExcCep->click();
    EXPECT_EQ(janela->lsvCeps->topLevelItemCount(), 0);
    EXPECT_EQ(janela->medCep->text(), QStringLiteral("01310100"));
    // The final district differs from the initial one, 2, so this also shows that restoring the
    // initial district did not overwrite it.
    EXPECT_EQ(fgPegaChaveCombo(janela->cbbBaiFinal), 3);
    EXPECT_EQ(janela->rgrLado->itemIndex(), 0);
    janela->btAddCep->click();
    EXPECT_EQ(janela->lsvCeps->topLevelItemCount(), 1);
    // The list on screen and the ranges kept for saving must stay in step: after removing and
    // adding again there is one in both.
    EXPECT_EQ(janela->Ceps().size(), 1u);
    EXPECT_EQ(janela->lsvCeps->topLevelItem(0)->text(5), QStringLiteral("Par"));

    janela->btOK->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The CEP is stored as a number, so 01310100 becomes 1310100. Side 0 is stored as P, and the
    // new range belongs to street 7.
    EXPECT_EQ(rowsText("SELECT CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, BAI_ISN_FIM, LOG_ISN FROM "
                       "TAB_CEP WHERE CEP_ISN = 3"),
              QStringLiteral("1310100,2,500,P,2,3,7"));
}

TEST_F(StreetWindowDbTest, AfterGravarTheNextSaveCreatesASecondStreet)
{
    abre();
    escolheLocal(2);
    bairros(2, 2);
    logradouro(QStringLiteral("R"), QStringLiteral("FREI CANECA"));
    faixa(QStringLiteral("01307000"), QStringLiteral("1"), QStringLiteral("999"));
    janela->btGravar->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // Back to 0, so the next save inserts a street instead of changing the one just stored.
    EXPECT_EQ(janela->IsnLogradouro, 0);
    EXPECT_EQ(janela->lsvCeps->topLevelItemCount(), 0);
    EXPECT_TRUE(janela->edNomeLogr->text().isEmpty());
    EXPECT_EQ(janela->cbbBaiInicial->currentIndex(), -1);
    // Gravar leaves the locality's own CEP, 1000000, in the box, padded to eight digits. Choosing
    // this locality empties the box instead.
    EXPECT_EQ(janela->medCep->text(), QStringLiteral("01000000"));
    EXPECT_FALSE(janela->grbCep->isEnabled());
    // The locality stays chosen after a save, although the districts, name and ranges are cleared.
    EXPECT_EQ(fgPegaChaveCombo(janela->cbbLocal), 2);

    // The same locality is chosen again because Gravar left the range group closed; choosing it
    // opens the group for the next street.
    fgSelecionaItemCombo(janela->cbbLocal, 2);
    bairros(3, 3);
    logradouro(QStringLiteral("R"), QStringLiteral("BELA CINTRA"));
    faixa(QStringLiteral("01415000"), QStringLiteral("1"), QStringLiteral("999"));
    janela->btOK->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(rowsText("SELECT LOG_ISN, LOG_DES FROM TAB_LOG WHERE LOG_ISN > 6 ORDER BY LOG_ISN"),
              QStringLiteral("7,FREI CANECA;8,BELA CINTRA"));
    EXPECT_EQ(rowsText("SELECT CEP_NUM, LOG_ISN FROM TAB_CEP WHERE CEP_ISN > 2 ORDER BY CEP_ISN"),
              QStringLiteral("1307000,7;1415000,8"));
}

TEST_F(StreetWindowDbTest, AFailureOnTheSecondRangeLeavesNoRowOfTheSaveAndASecondTryStoresIt)
{
    // The range table refuses CEP 22222222.
    exec("DROP TABLE TAB_CEP");
    // The CHECK lets the street and the first range go in and fails at the second, so the error
    // comes in the middle of the save.
    exec("CREATE TABLE TAB_CEP (CEP_ISN INTEGER NOT NULL, LOG_ISN INTEGER, CEP_NUM INTEGER CHECK (CEP_NUM <> 22222222), "
         "CEP_NUM_INI INTEGER, CEP_NUM_FIM INTEGER, CEP_DES_LAD VARCHAR(1), BAI_ISN_INI INTEGER, BAI_ISN_FIM INTEGER, "
         "PRIMARY KEY (CEP_ISN))");
    // Dropping the table also removed the ranges of SetUp. This one is put back so that the save
    // finds street 6 on the shared CEP and has its unifier to change as well.
    exec("INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM) VALUES (2, 6, 99999999)");
    abre();
    escolheLocal(2);
    bairros(2, 2);
    logradouro(QStringLiteral("R"), QStringLiteral("HADDOCK LOBO"));
    faixa(QStringLiteral("99999999"), QStringLiteral("1"), QStringLiteral("99"));
    faixa(QStringLiteral("22222222"), QStringLiteral("100"), QStringLiteral("999"));
    janela->btOK->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // After an error the window stays open with what was typed, which the second try below relies
    // on.
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_LOG"), "2");
    // The unifier of street 6 is 0 again: the changes to existing streets are undone together with
    // the inserts.
    EXPECT_EQ(rowsText("SELECT LOG_ISN, LOG_ISN_UNI FROM TAB_LOG ORDER BY LOG_ISN"), QStringLiteral("5,0;6,0"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CEP"), "1");
    // The key must not keep the value tried in the failed save, or the next try would treat the
    // street as already stored.
    EXPECT_EQ(janela->IsnLogradouro, 0);

    // The range corrected: the same window saves the street once, without refusing its CEPs.
    recorder->clear();
    // Index 1 is the range that failed. The first one stays in the list and is saved along with
    // the corrected one.
    janela->lsvCeps->setCurrentItem(janela->lsvCeps->topLevelItem(1));
    janela->btExcCep->click();
    faixa(QStringLiteral("02222222"), QStringLiteral("100"), QStringLiteral("999"));
    janela->btOK->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_LOG"), "3");
    // The kept range and the corrected one, both under key 7, which the failed save did not use
    // up.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CEP WHERE LOG_ISN = 7"), "2");
}

TEST_F(StreetWindowDbTest, TheChecksOfASaveComeInTheirOrder)
{
    abre();
    // A case mends what the previous one complained of and so brings out the next message. The
    // cases build on each other and cannot be reordered or run alone.
    struct Caso { std::function<void()> prepara; const char *mensagem; };
    const Caso casos[] = {
        {[this] { janela->cbbPais->setCurrentIndex(-1); }, "Escolha um país."},
        {[this] {
             fgSelecionaItemCombo(janela->cbbPais, 1);
             janela->cbbEstado->setCurrentIndex(-1);
         },
         "Escolha um estado."},
        {[this] { fgSelecionaItemCombo(janela->cbbEstado, 1); }, "Escolha uma localidade."},
        {[this] { fgSelecionaItemCombo(janela->cbbLocal, 2); }, "Escolha bairro inicial e final."},
        {[this] { bairros(2, 2); }, "Escolha um tipo de logradouro."},
        {[this] { janela->cbbTipo->setEditText(QStringLiteral("R")); }, "Digite um nome de logradouro."},
        {[this] { janela->edNomeLogr->setText(QStringLiteral("X")); }, "Digite o número do CEP."},
        {[this] {
             // Clearing the first number while the CEP is present shows that the CEP is checked
             // before the numbers.
             janela->medCep->setText(QStringLiteral("01234567"));
             janela->medNumIni->clear();
         },
         "Digite o número inicial."},
    };
    for (const Caso &c : casos) {
        c.prepara();
        // Cleared after the preparation, so a message raised while choosing values is not taken
        // for the one of the save.
        recorder->clear();
        janela->btOK->click();
        ASSERT_FALSE(recorder->empty()) << c.mensagem;
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_LOG"), "2");
}

TEST_F(StreetWindowDbTest, ARangeNotFilledInOrWithANumberThatIsNoIntegerIsNotAdded)
{
    abre();
    escolheLocal(2);
    // A district of -1 means that neither district is chosen.
    struct Caso { const char *cep; const char *ini; const char *fim; int bairro; const char *mensagem; };
    // The first three leave something incomplete: a CEP of seven digits, an empty first number, no
    // district. The last two are complete but hold "1a" and "9.5", which are not integers and get
    // a message of their own.
    const Caso casos[] = {
        {"0131010", "1", "9", 2, "Informações de Ceps não Foram Totalmente Preenchidas"},
        {"01310100", "", "9", 2, "Informações de Ceps não Foram Totalmente Preenchidas"},
        {"01310100", "1", "9", -1, "Informações de Ceps não Foram Totalmente Preenchidas"},
        {"01310100", "1a", "9", 2, "O número inicial e o número final devem ser números inteiros."},
        {"01310100", "1", "9.5", 2, "O número inicial e o número final devem ser números inteiros."},
    };
    for (const Caso &c : casos) {
        recorder->clear();
        // The districts are reset by hand because faixa sets the CEP, numbers and side but not
        // these. Without it the third case would keep the districts of the second.
        janela->cbbBaiInicial->setCurrentIndex(-1);
        janela->cbbBaiFinal->setCurrentIndex(-1);
        if (c.bairro > 0)
            bairros(c.bairro, c.bairro);
        faixa(QString::fromUtf8(c.cep), QString::fromUtf8(c.ini), QString::fromUtf8(c.fim));
        ASSERT_FALSE(recorder->empty()) << c.ini;
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
    }
    EXPECT_EQ(janela->lsvCeps->topLevelItemCount(), 0);
}

TEST_F(StreetWindowDbTest, TheCascadeEmptiesWhatDependsOnTheChoice)
{
    abre();
    escolheLocal(2);
    bairros(3, 2);
    EXPECT_EQ(fgPegaChaveCombo(janela->cbbBaiFinal), 2);
    // The district was already 3. Choosing it again still counts as a choice and moves the final
    // one from 2 to 3.
    fgSelecionaItemCombo(janela->cbbBaiInicial, 3);
    EXPECT_EQ(fgPegaChaveCombo(janela->cbbBaiFinal), 3);   // the final district follows the first
    logradouro(QStringLiteral("R"), QStringLiteral("X"));
    janela->rgrLado->setItemIndex(1);

    // The same state is chosen again, and even so the districts, the name, the side and the range
    // group go back to their start.
    fgSelecionaItemCombo(janela->cbbEstado, 1);
    EXPECT_EQ(janela->cbbBaiInicial->count(), 0);
    EXPECT_TRUE(janela->edNomeLogr->text().isEmpty());
    EXPECT_EQ(janela->rgrLado->itemIndex(), 2);
    EXPECT_FALSE(janela->grbCep->isEnabled());

    // The localities were filled again by the choice of state, so one can be picked before the
    // country is tried.
    fgSelecionaItemCombo(janela->cbbLocal, 2);
    janela->medNumIni->setText(QStringLiteral("7"));
    // From the country down: the locality list is emptied as well, and the numbers are cleared,
    // including the 7 just typed.
    fgSelecionaItemCombo(janela->cbbPais, 1);
    EXPECT_EQ(janela->cbbLocal->count(), 0);
    EXPECT_TRUE(janela->medNumIni->text().isEmpty());
    EXPECT_TRUE(janela->medNumFin->text().isEmpty());
    EXPECT_FALSE(janela->grbCep->isEnabled());
}

namespace {

// The demo agency as it is loaded for the demonstration, and the window reached as a person does:
// a combo is chosen only while it can be used.
class StreetWindowDemoDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QDir demo(QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo"));
        // The scripts are run in the order of their names, so a name decides whether a script
        // comes before or after the rows it needs.
        for (const QString &f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            schema::runFile(db(), demo.filePath(f));
    }
    void TearDown() override
    {
        // As in the other fixture, the window goes before the base tear-down.
        delete janela.data();
        DbTest::TearDown();
    }
    void escolhe(QComboBox *combo, const QString &texto)
    {
        // A failed assertion leaves this helper but not the test that called it, which goes on
        // with the combo unchanged.
        ASSERT_TRUE(combo->isEnabled()) << combo->objectName().toStdString();
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        // Setting the index from code does not make Qt emit activated, which it sends for a user's
        // choice, so it is emitted here to reach what listens to that signal.
        Q_EMIT combo->activated(i);
    }

    QPointer<TfrmCadLogr> janela;
};

} // namespace

TEST_F(StreetWindowDemoDbTest, AStreetIsSavedInSaoJoseDosCamposWhoseCepIsTheTownsAndWhoseDistrictsCannotBeChosen)
{
    // Read before the save, because the demo data decides the next key. It is kept as text and
    // joined to the queries below.
    const QString proxima = scalar("SELECT MAX(LOG_ISN) + 1 FROM TAB_LOG");
    janela = new TfrmCadLogr;
    janela->IniciaOperacao(0);
    janela->show();
    escolhe(janela->cbbPais, QStringLiteral("Brasil"));
    escolhe(janela->cbbEstado, QStringLiteral("São Paulo"));
    escolhe(janela->cbbLocal, QStringLiteral("São José dos Campos"));
    // Makes sure the combos are disabled while holding districts, and not simply because there are
    // none.
    ASSERT_GE(janela->cbbBaiInicial->count(), 2);   // districts there are, none to choose
    EXPECT_FALSE(janela->cbbBaiInicial->isEnabled());
    EXPECT_FALSE(janela->cbbBaiFinal->isEnabled());
    EXPECT_EQ(janela->medCep->text(), QStringLiteral("12200000"));
    // Typed key by key in small letters, as a person would; the row stored must hold R and DAS
    // HORTENSIAS in capitals.
    QTest::keyClicks(janela->cbbTipo->lineEdit(), QStringLiteral("r"));
    QTest::keyClicks(janela->edNomeLogr, QStringLiteral("das hortensias"));
    janela->btOK->click();
    // No message asking for the districts: where their combos are closed, a save goes through
    // without them.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(rowsText("SELECT LOC_ISN, LOG_DES_TIP, LOG_DES, LOG_ISN_UNI FROM TAB_LOG WHERE LOG_ISN = " + proxima),
              QStringLiteral("1,R,DAS HORTENSIAS,0"));
    // As with the single-CEP locality of the small database, the street is stored without a range
    // of its own.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CEP WHERE LOG_ISN = " + proxima), "0");
}
