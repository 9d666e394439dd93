/*
 * Exercises the registry windows and their editors through real widgets, then checks the grid, the
 * stored rows, the recorded messages and the returned keys. Called with false, a registry routine
 * returns -1 at once and leaves a TFR_CADMDI window, which the test picks up with janelaAberta();
 * called with true, it blocks in the editor and returns the saved key. An editor runs its own
 * event loop inside the call or click that opens it, so its script has to be scheduled with
 * noProximoDialogo() beforehand. Messages gather in the fixture's recorder, which a test clears
 * when an earlier step has left one there.
 */
#include "support/db_fixture.h"

#include "core/forms/registries.h"
#include "core/services/key_usage.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_model.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Runs `acao` on the next modal dialog that opens (polling until one does).
void noProximoDialogo(std::function<void(QDialog *)> acao, QWidget *anterior = nullptr)
{
    // The timer fires inside the event loop of the dialog that is about to block the test. If no
    // suitable dialog is up yet, the script is queued again for 10 ms later, without limit, so
    // each call needs a dialog to follow. Scripts capture test locals by reference, which holds
    // because the blocking call returns after the script has run. Passing anterior makes the poll
    // skip a dialog that is already open.
    QTimer::singleShot(10, qApp, [acao = std::move(acao), anterior] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d == anterior || !d->isVisible()) {
            noProximoDialogo(acao, anterior);
            return;
        }
        // Accepting or rejecting a dialog just asks its event loop to end; the loop returns after
        // this callback, so d can still be queried below.
        acao(d);
        // A dialog the script did not close (a save refused) must not hold the test.
        if (d->isVisible())
            d->reject();
    });
}

// Searches the whole widget tree, so the panel a control sits in does not matter. ASSERT_NE needs
// a function returning void, hence the EXPECT_NE: a wrong name is reported with its text and null
// goes back to the caller.
template <typename T>
T *filho(QWidget *w, const QString &nome)
{
    T *c = w->findChild<T *>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}

// Sends key events instead of calling setText(), so the editor's own key handling and validators
// take part. Dropping the focus lets editingFinished and focus-out handling run before a button is
// pressed, since click() does not move the focus by itself.
void digita(QWidget *d, const QString &editor, const QString &texto)
{
    auto *e = filho<QLineEdit>(d, editor);
    e->clear();
    QTest::keyClicks(e, texto);
    e->clearFocus();
}

// setCurrentIndex() emits currentIndexChanged but not activated, which Qt reserves for a choice
// made by the user, so it is emitted by hand for slots that listen to it. A text missing from the
// list ends this helper, not the calling test.
void escolhe(QWidget *d, const QString &combo, const QString &texto)
{
    auto *c = filho<QComboBox>(d, combo);
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// click() runs the connected slots before it returns, so the effects of a save or a refusal can be
// checked on the next line. On a disabled button it does nothing.
void clica(QWidget *d, const char *botao)
{
    filho<QPushButton>(d, QLatin1String(botao))->click();
}

// Returns the first visible registry window in Qt's list, whose order is not defined, so a test
// should have one open at a time.
TFR_CADMDI *janelaAberta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *j = qobject_cast<TFR_CADMDI *>(w); j && j->isVisible())
            return j;
    return nullptr;
}

// A registry of one name column and no filter combos.
struct Registro
{
    const char *caso;
    // Called as (modal, condition); the table-driven test passes false and an empty condition, and
    // expects -1.
    std::function<int(bool, const QString &)> rotina;
    const char *tabela;
    // Names the key column both in the SQL and in QR_CAD.locate().
    const char *chave;
    // Also gives the editor's object name: PAI_NOM is typed into edtPAI_NOM.
    const char *nome;
    const char *titulo;
};

} // namespace

// Adds to the database fixture the cleanup of registry windows, access to the day's log and a
// small geography data set shared by several tests.
class RegistriesDbTest : public DbTest
{
protected:
    void TearDown() override
    {
        // The windows are gathered before any is deleted, because deletion changes the list Qt
        // returns. QPointer turns null if deleting one window takes another with it, and deleting
        // null is harmless. All this comes before DbTest::TearDown(), so no window with its
        // dataset outlives the base fixture's own teardown.
        QList<QPointer<QWidget>> janelas;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFR_CADMDI *>(w))
                janelas << w;
        for (const QPointer<QWidget> &w : janelas)
            delete w.data();
        DbTest::TearDown();
    }

    // The file name depends on the server's date, not the local one. A log that cannot be opened
    // reads as empty, so a contains() check fails in the ordinary way.
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // -1 means a hidden grid, which keeps it apart from 0, a grid shown without rows.
    int linhasGrade(TFR_CADMDI *w) { return w->GD_CAD->isVisible() ? w->GD_CAD->model()->rowCount() : -1; }

    // Countries 1 and 2; states of country 1 (two) and 2 (one); locality types and yes/no.
    void paisesEEstados()
    {
        // Tests rely on these numbers. The highest state key is 3, so the next state gets 4;
        // Argentina has a single state, which triggers the automatic selection; and that state,
        // CORDOBA, has no localities.
        execAll({"INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG, PAI_DES) VALUES (1, 'BRASIL', 'BR', 'BRASILEIRA')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG, PAI_DES) VALUES (2, 'ARGENTINA', 'AR', 'ARGENTINA')",
                 "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN, EST_SIG) VALUES (1, 'SAO PAULO', 1, 'SP')",
                 "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN, EST_SIG) VALUES (2, 'PARANA', 1, 'PR')",
                 "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN, EST_SIG) VALUES (3, 'CORDOBA', 2, 'CB')",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, TLC_ISN) VALUES (1, 'CAMPINAS', 1, 1)",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, TLC_ISN) VALUES (2, 'SANTOS', 1, 1)",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, TLC_ISN) VALUES (3, 'CURITIBA', 2, 1)",
                 "INSERT INTO TAB_TLC (TLC_ISN, TLC_DES) VALUES (1, 'MUNICIPIO')",
                 "INSERT INTO TAB_TLC (TLC_ISN, TLC_DES) VALUES (2, 'DISTRITO')",
                 "INSERT INTO TAB_ASN (ASN_ISN, ASN_DES) VALUES (0, 'NAO')",
                 "INSERT INTO TAB_ASN (ASN_ISN, ASN_DES) VALUES (1, 'SIM')"});
    }
};

// Takes each registry through the whole cycle of list, insert, change, cancelled delete and
// confirmed delete, with the same steps and different table and column names.
TEST_F(RegistriesDbTest, EachPlainRegistryListsInsertsChangesAndDeletesARow)
{
    const Registro registros[] = {
        {"countries", fgCadastraPaises, "TAB_PAI", "PAI_ISN", "PAI_NOM", "Países"},
        {"professions", fgCadastraProfissoes, "TAB_PRF", "PRF_ISN", "PRF_NOM", "Profissões"},
        {"job functions", fgCadastraFuncoesEmpresa, "TAB_FNE", "FNE_ISN", "FNE_DES", "Funções na Empresa"},
        {"salary bands", fgCadastraFaixasSalariais, "TAB_FXR", "FXR_ISN", "FXR_NOM", "Faixas salariais"},
    };
    for (const Registro &r : registros) {
        SCOPED_TRACE(r.caso);
        const QString tabela = QLatin1String(r.tabela), chave = QLatin1String(r.chave), nome = QLatin1String(r.nome);
        // Key 7 in an otherwise empty table makes the expected next key 8, which a row count or a
        // counter starting at 1 would not give.
        exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (7, 'PRIMEIRO')").arg(tabela, chave, nome));

        EXPECT_EQ(r.rotina(false, QString()), -1);
        TFR_CADMDI *w = janelaAberta();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(r.titulo));
        EXPECT_EQ(linhasGrade(w), 1);
        EXPECT_TRUE(w->BT_EDT->isEnabled());

        // New: the key is the table's next one, the text in upper case.
        noProximoDialogo([&](QDialog *d) {
            EXPECT_EQ(filho<QLabel>(d, QStringLiteral("PN_OPE"))->text(), QStringLiteral("Inclusão"));
            digita(d, QStringLiteral("edt") + nome, QStringLiteral("segundo"));
            clica(d, "BT_OK");
        });
        // Blocks until the script has closed the editor, so the queries below see the finished
        // save.
        w->BT_NOV->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 8").arg(nome, tabela, chave)),
                  QStringLiteral("SEGUNDO"));
        EXPECT_EQ(linhasGrade(w), 2);

        // Change the current row (the one just saved).
        noProximoDialogo([&](QDialog *d) {
            EXPECT_EQ(filho<QLabel>(d, QStringLiteral("PN_OPE"))->text(), QStringLiteral("Alteração"));
            digita(d, QStringLiteral("edt") + nome, QStringLiteral("Terceiro"));
            clica(d, "BT_OK");
        });
        w->BT_EDT->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 8").arg(nome, tabela, chave)),
                  QStringLiteral("TERCEIRO"));

        // Delete: read-only, Cancel keeps the row, OK removes it.
        w->QR_CAD.locate(chave, 7);
        // Row 8 is still current after the change, hence the locate() to 7 just above. After
        // Cancel both 7 and 8 must remain, a count of 2.
        noProximoDialogo([&](QDialog *d) {
            EXPECT_EQ(filho<QLabel>(d, QStringLiteral("PN_OPE"))->text(),
                      QStringLiteral("Clique OK para confirmar Exclusão"));
            EXPECT_TRUE(filho<QLineEdit>(d, QStringLiteral("edt") + nome)->isReadOnly());
            clica(d, "BT_CAN");
        });
        w->BT_EXC->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)), QStringLiteral("2"));
        // Same row again, this time confirmed: 7 goes, 8 stays, and the grid drops from 2 rows to
        // 1.
        noProximoDialogo([&](QDialog *d) { clica(d, "BT_OK"); });
        w->BT_EXC->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 7").arg(tabela, chave)), QStringLiteral("0"));
        EXPECT_EQ(linhasGrade(w), 1);
        // The whole cycle must pass without a single message, the cancelled delete included.
        EXPECT_TRUE(recorder->empty());
        // Otherwise janelaAberta() could return this window on the next pass instead of the new
        // registry's.
        delete w;
    }
}

// No country is inserted, so there is no row to change, delete or print, and the buttons for those
// must be off.
TEST_F(RegistriesDbTest, AnEmptyListOffersOnlyNew)
{
    fgCadastraPaises(false, QString());
    TFR_CADMDI *w = janelaAberta();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->BT_NOV->isEnabled());
    EXPECT_FALSE(w->BT_EDT->isEnabled());
    EXPECT_FALSE(w->BT_EXC->isEnabled());
    EXPECT_FALSE(w->BT_IMP->isEnabled());
}

TEST_F(RegistriesDbTest, ADeleteRefusedByARowThatUsesItLeavesBothRows)
{
    paisesEEstados();
    // The agency's database refuses to delete a country its states point to (the
    // PostgreSQL database is shared by the tests: the constraint goes at the end).
    struct AoSair
    {
        // Runs in a destructor because a failed ASSERT returns from the test body early; the
        // constraint has to be dropped on that path too.
        std::function<void()> f;
        ~AoSair() { f(); }
    } restricao{[this] {
        if (backend() == Backend::Postgres)
            exec(QStringLiteral("ALTER TABLE TAB_EST DROP CONSTRAINT FK_EST_PAI"));
    }};
    // SQLite cannot add a foreign key to an existing table with ALTER TABLE, so a trigger that
    // aborts the delete stands in for it there. Either way the database itself raises the refusal.
    if (backend() == Backend::Postgres)
        exec(QStringLiteral("ALTER TABLE TAB_EST ADD CONSTRAINT FK_EST_PAI FOREIGN KEY (PAI_ISN) REFERENCES TAB_PAI (PAI_ISN)"));
    else
        exec(QStringLiteral("CREATE TRIGGER TRG_PAI_EST BEFORE DELETE ON TAB_PAI WHEN EXISTS "
                            "(SELECT 1 FROM TAB_EST WHERE PAI_ISN = OLD.PAI_ISN) "
                            "BEGIN SELECT RAISE(ABORT, 'FK_EST_PAI'); END"));
    fgCadastraPaises(false, QString());
    TFR_CADMDI *w = janelaAberta();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->QR_CAD.locate(QStringLiteral("PAI_ISN"), 1));
    noProximoDialogo([&](QDialog *d) {
        clica(d, "BT_OK");
        // The refusal keeps the editor open; the user gives up.
        EXPECT_TRUE(d->isVisible());
        clica(d, "BT_CAN");
    });
    w->BT_EXC->click();
    ASSERT_FALSE(recorder->empty());
    // Just the opening is compared, since the two backends refuse the delete by different means.
    EXPECT_TRUE(recorder->messages.front().text.startsWith(QStringLiteral("Exclusão não efetuada.")))
        << recorder->messages.front().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PAI WHERE PAI_ISN = 1")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EST WHERE PAI_ISN = 1")), QStringLiteral("2"));
    // Besides the message shown to the user, the refusal must leave an entry in the log.
    EXPECT_TRUE(log().contains(QStringLiteral(" Erro tela de cadastro padrao .. ")));
    EXPECT_EQ(linhasGrade(w), 2);
}

// Here the refusal comes with a count of the rows that use the key, naming their table: people 100
// and 101 both have profession 1, so the message says 2.
TEST_F(RegistriesDbTest, AProfessionThatPeopleHaveIsRefusedAndOneNobodyHasIsDeleted)
{
    execAll({"INSERT INTO TAB_PRF (PRF_ISN, PRF_NOM) VALUES (1, 'ADVOGADO')",
             "INSERT INTO TAB_PRF (PRF_ISN, PRF_NOM) VALUES (2, 'PEDREIRO')",
             "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, PRF_ISN) VALUES (10, 100, 1)",
             "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, PRF_ISN) VALUES (11, 101, 1)"});
    struct Caso
    {
        int chave;
        const char *mensagem;       // "" when the delete goes through
        const char *profissoes;     // rows of TAB_PRF afterwards
    };
    // The order matters, as both cases share one window and one database: refusing key 1 leaves 2
    // professions, then deleting key 2 leaves 1.
    const Caso casos[] = {
        {1, "Exclusão não efetuada.\rO registro é usado por 2 registro(s) da tabela TAB_PEF.", "2"},
        {2, "", "1"},
    };
    fgCadastraProfissoes(false, QString());
    TFR_CADMDI *w = janelaAberta();
    ASSERT_NE(w, nullptr);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        // The first case records a message, which would make the second one's empty check fail.
        recorder->clear();
        ASSERT_TRUE(w->QR_CAD.locate(QStringLiteral("PRF_ISN"), c.chave));
        // One script serves both outcomes: an accepted delete closes the editor on OK, a refused
        // one leaves it open and needs Cancel.
        noProximoDialogo([&](QDialog *d) {
            clica(d, "BT_OK");
            if (d->isVisible())
                clica(d, "BT_CAN");
        });
        w->BT_EXC->click();
        if (*c.mensagem) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages.front().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(recorder->messages.front().caption, QStringLiteral("Erro"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRF WHERE PRF_ISN = %1").arg(c.chave)),
                      QStringLiteral("1"));
        } else {
            EXPECT_TRUE(recorder->empty());
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRF WHERE PRF_ISN = %1").arg(c.chave)),
                      QStringLiteral("0"));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRF")), QLatin1String(c.profissoes));
        // The people's rows must survive both cases; a delete that cascaded to TAB_PEF would show
        // here.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PEF WHERE PRF_ISN = 1")), QStringLiteral("2"));
    }
}

TEST_F(RegistriesDbTest, TheTablesThatUseAKeyComeFromTheCatalogue)
{
    // The column is given in lower case on purpose of the check: the lookup must match it
    // regardless of case. The table that owns the key is left out of the result, and an unknown
    // column gives an empty list.
    const QStringList tabelas = fgTabelasComCampo(QStringLiteral("TAB_PRF"), QStringLiteral("prf_isn"));
    EXPECT_TRUE(tabelas.contains(QStringLiteral("TAB_PEF"))) << tabelas.join(u' ').toStdString();
    EXPECT_FALSE(tabelas.contains(QStringLiteral("TAB_PRF")));
    EXPECT_TRUE(fgTabelasComCampo(QStringLiteral("TAB_PRF"), QStringLiteral("NO_SUCH_COLUMN")).isEmpty());
    exec(QStringLiteral("INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, PRF_ISN) VALUES (10, 100, 3)"));
    // Lists tables with at least one row holding the key. Profession 3 itself does not exist in
    // TAB_PRF, so uses are counted without it; key 4 has no uses and gives an empty list although
    // TAB_PEF has the column.
    const std::vector<UsoChave> usos = fgUsosDaChave(QStringLiteral("TAB_PRF"), QStringLiteral("PRF_ISN"), 3);
    ASSERT_EQ(usos.size(), 1u);
    EXPECT_EQ(usos[0].tabela, QStringLiteral("TAB_PEF"));
    EXPECT_EQ(usos[0].quantidade, 1);
    EXPECT_TRUE(fgUsosDaChave(QStringLiteral("TAB_PRF"), QStringLiteral("PRF_ISN"), 4).empty());
}

// With one filter combo, the chosen country decides both which states are listed and which country
// a new state is stored under.
TEST_F(RegistriesDbTest, StatesListTheSelectedCountryAndInsertUnderIt)
{
    paisesEEstados();
    EXPECT_EQ(fgCadastraEstados(false, QString()), -1);
    TFR_CADMDI *w = janelaAberta();
    ASSERT_NE(w, nullptr);
    auto *pais = filho<QComboBox>(w, QStringLiteral("cbxCombo0"));
    EXPECT_EQ(pais->count(), 2);
    // ARGENTINA has key 2 yet comes first, so the combo is not in key order.
    EXPECT_EQ(pais->itemText(0), QStringLiteral("ARGENTINA"));
    EXPECT_EQ(pais->toolTip(), QStringLiteral("Seleciona País"));
    EXPECT_EQ(filho<QToolButton>(w, QStringLiteral("btnCombo0"))->toolTip(), QStringLiteral("Cadastra País"));
    // The grid shows at once under the combos, empty until a country is chosen.
    EXPECT_EQ(linhasGrade(w), 0);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a panel at y 0 with
    // height 40 has bottom 39, and the grid starts at 40.
    EXPECT_EQ(w->GD_CAD->y(), w->PN_TOL->geometry().bottom() + 1);
    EXPECT_EQ(w->PN_TOL->y(), 0);
    EXPECT_FALSE(w->BT_ATU->isEnabled());

    pais->setCurrentIndex(pais->findText(QStringLiteral("BRASIL")));
    EXPECT_TRUE(w->BT_ATU->isEnabled());
    EXPECT_EQ(linhasGrade(w), 2);
    EXPECT_TRUE(w->BT_EDT->isEnabled());
    EXPECT_FALSE(w->BT_IMP->isEnabled());      // a window with filter combos has no list report

    // The script types no country; PAI_ISN must come from the combo, and the query below expects
    // 1, BRASIL.
    noProximoDialogo([&](QDialog *d) {
        digita(d, QStringLiteral("edtEST_NOM"), QStringLiteral("bahia"));
        digita(d, QStringLiteral("edtEST_SIG"), QStringLiteral("ba"));
        clica(d, "BT_OK");
    });
    w->BT_NOV->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAI_ISN FROM TAB_EST WHERE EST_NOM = 'BAHIA'")), QStringLiteral("1"));
    EXPECT_EQ(linhasGrade(w), 3);

    // BAHIA went to country 1, so Argentina still lists its single state.
    pais->setCurrentIndex(pais->findText(QStringLiteral("ARGENTINA")));
    EXPECT_EQ(linhasGrade(w), 1);
}

TEST_F(RegistriesDbTest, LocalitiesCascadeFromCountryToStateAndOneRowSelectsItself)
{
    paisesEEstados();
    fgCadastraLocalidades(false, QString());
    TFR_CADMDI *w = janelaAberta();
    ASSERT_NE(w, nullptr);
    // The combos are numbered from the inside out: 0 is the state, which filters the list
    // directly, and 1 is the country, which filters the states.
    auto *estado = filho<QComboBox>(w, QStringLiteral("cbxCombo0"));
    auto *pais = filho<QComboBox>(w, QStringLiteral("cbxCombo1"));
    EXPECT_EQ(estado->count(), 0);

    // Brazil: its two states, the list closed until one is chosen.
    pais->setCurrentIndex(pais->findText(QStringLiteral("BRASIL")));
    EXPECT_EQ(estado->count(), 2);
    EXPECT_EQ(estado->currentIndex(), -1);
    EXPECT_EQ(linhasGrade(w), 0);
    estado->setCurrentIndex(estado->findText(QStringLiteral("SAO PAULO")));
    EXPECT_EQ(linhasGrade(w), 2);

    // Argentina has one state: it is selected and its list shown without the user.
    pais->setCurrentIndex(pais->findText(QStringLiteral("ARGENTINA")));
    EXPECT_EQ(estado->count(), 1);
    EXPECT_EQ(estado->currentText(), QStringLiteral("CORDOBA"));
    EXPECT_EQ(linhasGrade(w), 0);

    // A locality without its type is refused; with it, stored in the selected state.
    noProximoDialogo([&](QDialog *d) {
        digita(d, QStringLiteral("edtLOC_NOM"), QStringLiteral("rio cuarto"));
        clica(d, "BT_OK");
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Tipo de localidade' é obrigatório"));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Cadastramento"));
        escolhe(d, QStringLiteral("edtQR_TLCTLC_DES001"), QStringLiteral("MUNICIPIO"));
        clica(d, "BT_OK");
    });
    w->BT_NOV->click();
    // 3 is the key of CORDOBA, the state that was selected without the user.
    EXPECT_EQ(scalar(QStringLiteral("SELECT EST_ISN FROM TAB_LOC WHERE LOC_NOM = 'RIO CUARTO'")), QStringLiteral("3"));
    EXPECT_EQ(linhasGrade(w), 1);
}

// A modal call goes straight to the editor for a new record, with no list window and no combo; the
// country is taken from the condition text instead.
TEST_F(RegistriesDbTest, ModalStateTakesTheConditionsCountryAndReturnsItsKey)
{
    paisesEEstados();
    noProximoDialogo([&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Estados"));
        EXPECT_TRUE(filho<QPushButton>(d, QStringLiteral("BT_GRV"))->isEnabled());
        digita(d, QStringLiteral("edtEST_NOM"), QStringLiteral("Santa Fe"));
        clica(d, "BT_OK");
    });
    // Country 5 is not in TAB_PAI, which shows that the value comes from the condition as written.
    // The result, 4, follows the highest state key, 3.
    EXPECT_EQ(fgCadastraEstados(true, QStringLiteral("PAI_ISN = 5")), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAI_ISN FROM TAB_EST WHERE EST_ISN = 4")), QStringLiteral("5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT EST_NOM FROM TAB_EST WHERE EST_ISN = 4")), QStringLiteral("SANTA FE"));
}

// The condition must have the form column = value. Without the equals sign no editor opens, so no
// script is scheduled, and the call returns -1 as a cancelled one does.
TEST_F(RegistriesDbTest, AConditionWithoutEqualsIsLoggedAndNothingShows)
{
    EXPECT_EQ(fgCadastraEstados(true, QStringLiteral("PAI_ISN 5")), -1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(log().contains(QStringLiteral(" Erro tela uCAD .. Condicao invalida para chave estrangeira")))
        << log().toStdString();
}

// BT_GRV saves and stays in the editor, BT_CAN leaves it. The two saves get keys 1 and 2; the
// final Cancel drops just the empty third record, so the call returns 2 rather than -1.
TEST_F(RegistriesDbTest, CancelReturnsMinusOneAndGravarKeepsTheLastKeySaved)
{
    noProximoDialogo([&](QDialog *d) { clica(d, "BT_CAN"); });
    EXPECT_EQ(fgCadastraProfissoes(true, QString()), -1);

    noProximoDialogo([&](QDialog *d) {
        digita(d, QStringLiteral("edtPRF_NOM"), QStringLiteral("advogado"));
        clica(d, "BT_GRV");
        // A new empty record at once.
        EXPECT_TRUE(filho<QLineEdit>(d, QStringLiteral("edtPRF_NOM"))->text().isEmpty());
        digita(d, QStringLiteral("edtPRF_NOM"), QStringLiteral("medico"));
        clica(d, "BT_GRV");
        clica(d, "BT_CAN");
    });
    EXPECT_EQ(fgCadastraProfissoes(true, QString()), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRF")), QStringLiteral("2"));
}

// The first argument picks the mode: 3 opens that row for editing, 0 opens a new record. An edit
// returns -1 even when saved, while an insert returns the new key, here 4 after the existing 3.
TEST_F(RegistriesDbTest, AdvertisingMediaEditAndInsertThroughTheEditor)
{
    execAll({"INSERT INTO TAB_ASN (ASN_ISN, ASN_DES) VALUES (0, 'NAO')",
             "INSERT INTO TAB_ASN (ASN_ISN, ASN_DES) VALUES (1, 'SIM')",
             "INSERT INTO TAB_MCO (MCO_ISN, MCO_DES, MCO_TIP) VALUES (3, 'JORNAL', 1)"});
    noProximoDialogo([&](QDialog *d) {
        EXPECT_EQ(filho<QLineEdit>(d, QStringLiteral("edtMCO_DES"))->text(), QStringLiteral("JORNAL"));
        // Saving and going on to another new record is not offered while editing an existing row.
        EXPECT_FALSE(filho<QPushButton>(d, QStringLiteral("BT_GRV"))->isEnabled());
        escolhe(d, QStringLiteral("edtQR_ASNASN_DES001"), QStringLiteral("NAO"));
        clica(d, "BT_OK");
    });
    EXPECT_EQ(fgCadastraTiposPropaganda(3, 1), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MCO_TIP FROM TAB_MCO WHERE MCO_ISN = 3")), QStringLiteral("0"));

    noProximoDialogo([&](QDialog *d) {
        digita(d, QStringLiteral("edtMCO_DES"), QStringLiteral("radio"));
        clica(d, "BT_OK");
    });
    EXPECT_EQ(fgCadastraTiposPropaganda(0, 0), 4);
}

TEST_F(RegistriesDbTest, TheListReportLaysOutTitleAndColumns)
{
    paisesEEstados();
    fgCadastraPaises(false, QString());
    TFR_CADMDI *w = janelaAberta();
    ASSERT_NE(w, nullptr);
    // The caller owns the report, which is destroyed at the end of the test body, before
    // TearDown() deletes the window it was built from.
    std::unique_ptr<TRE_Rel> rel = w->MontaImpressao();
    ASSERT_NE(rel, nullptr);
    const report::PageModel modelo = rel->RR_REL.layout();
    ASSERT_EQ(modelo.pages.size(), 1);
    const report::Page &p = modelo.pages[0];
    ASSERT_NE(p.find(QStringLiteral("Relação de Países")), nullptr);
    ASSERT_NE(p.find(QStringLiteral("Página 1")), nullptr);
    const report::PageItem *nome = p.find(QStringLiteral("Nome do País"));
    const report::PageItem *sigla = p.find(QStringLiteral("Sigla"));
    const report::PageItem *nacionalidade = p.find(QStringLiteral("Nacionalidade"));
    ASSERT_TRUE(nome && sigla && nacionalidade);
    // The key column gets no title in the report.
    EXPECT_EQ(p.find(QStringLiteral("ISN")), nullptr);
    EXPECT_LT(nome->rect.x(), sigla->rect.x());
    EXPECT_LT(sigla->rect.x(), nacionalidade->rect.x());
    // Rows in the list's order, each text under its title.
    const report::PageItem *argentina = p.find(QStringLiteral("ARGENTINA"));
    const report::PageItem *brasil = p.find(QStringLiteral("BRASIL"));
    ASSERT_TRUE(argentina && brasil);
    EXPECT_LT(argentina->rect.y(), brasil->rect.y());
    // Row texts start 25.4 / 96, about 0.265, to the right of their title; the tolerance of 0.01
    // is tight enough to tell that offset from none.
    EXPECT_NEAR(brasil->rect.x(), nome->rect.x() + 25.4 / 96, 0.01);
    EXPECT_GT(brasil->rect.y(), nome->rect.y());
    EXPECT_TRUE(std::any_of(p.items.begin(), p.items.end(),
                            [](const report::PageItem &i) { return i.text.startsWith(QStringLiteral("Impresso em ")); }));
}

TEST_F(RegistriesDbTest, AReportOwnedByAnotherWindowRefusesToLayOut)
{
    QWidget outra;
    // The owner is a plain QWidget, so the check for a TFR_CADMDI caller fails before any layout.
    // outra is declared first and so outlives rel.
    TRE_Rel rel(&outra);
    try {
        rel.MontaRelatorio();
        // Reached if nothing was thrown. An exception of another type is not caught here, and the
        // test framework reports it as a failure.
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Mensagem do RRel\rForm chamador não é um TFR_CADMDI"));
    }
}

// Covers a refused user, then the checks made on OK one after another, then the stored row.
TEST_F(RegistriesDbTest, IndexRegistryNeedsTheRightAndReturnsTheNewKey)
{
    execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETOR')",
             "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (4, 'SEM DIREITO')",
             "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)",
             "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (14, 4, 0, 0)",
             "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'TFR_CADIND', 'Cadastro de índices')",
             "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'MENSAL', 1)",
             "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (2, 'ANUAL', 12)",
             "INSERT INTO TAB_IND (IND_ISN, IND_NOM, IND_SIG) VALUES (6, 'IGPM', 'IGPM')"});
    // The session holds the person's key, PES_ISN, not the user's: 4 belongs to user 14, who has
    // both USU_TIP flags at 0. A refusal returns 0 here, not -1.
    gPesIsnUsuario = 4;
    EXPECT_EQ(fgCadastraIndice(), 0);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Você não tem autorização para acessar \"CADASTRO DE ÍNDICES \""));

    // Person 1 has USU_TIP_USU_DIR set to 1, which is enough to open the editor.
    gPesIsnUsuario = 1;
    recorder->clear();
    // The name is checked before the abbreviation, and each refusal leaves the dialog open, so one
    // script can walk through both messages and then complete the record.
    noProximoDialogo([&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cadastrar Índice"));
        EXPECT_TRUE(filho<QRadioButton>(d, QStringLiteral("rbMonetario"))->isChecked());
        EXPECT_EQ(filho<QComboBox>(d, QStringLiteral("dblkcbbPeriodo"))->currentText(), QStringLiteral("MENSAL"));
        clica(d, "BT_OK");
        EXPECT_EQ(recorder->last().text, QStringLiteral("Favor informar O nome do Índice"));
        digita(d, QStringLiteral("DB_NOME"), QStringLiteral("selic"));
        clica(d, "BT_OK");
        EXPECT_EQ(recorder->last().text, QStringLiteral("Favor informar a Sigla "));
        digita(d, QStringLiteral("DB_SIGLA"), QStringLiteral("sel"));
        filho<QRadioButton>(d, QStringLiteral("rbTaxa"))->click();
        escolhe(d, QStringLiteral("dblkcbbPeriodo"), QStringLiteral("ANUAL"));
        clica(d, "BT_OK");
    });
    EXPECT_EQ(fgCadastraIndice(), 7);
    // Joins four columns to compare them at once: both texts in upper case, TPI_ISN 1 after the
    // click on rbTaxa, and PER_ISN 2, the key of ANUAL rather than its PER_NUM of 12.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IND_NOM || '/' || IND_SIG || '/' || TPI_ISN || '/' || PER_ISN FROM TAB_IND "
                                    "WHERE IND_ISN = 7")),
              QStringLiteral("SELIC/SEL/1/2"));
}
