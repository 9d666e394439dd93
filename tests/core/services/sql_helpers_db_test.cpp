/*
 * Runs the combo loaders, the key generator and the interval filter against real tables and
 * compares the outcome with exact lists, keys and SQL text. Fixtures insert a few rows with known
 * keys; each test then calls one helper and reads back what it selected, stored or logged. The key
 * tests play a competing program inside the insertion callback, so a clash happens at a fixed
 * moment between choosing a key and using it. The filter tests run the generated text in a query
 * as well as comparing it, because the text and its bound values must be applied together.
 */
#include "support/db_fixture.h"

#include "core/forms/combo_helpers.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

namespace {

// The connection name decides who writes: by default the tested program, or a second connection
// that plays another one. A key already in the table makes this throw, and the retry tests rely on
// that error leaving the callback.
void inserePais(int isn, const QString &nome, const QString &conexao = Database::MainConnectionName)
{
    Query q(conexao);
    q.sql(QStringLiteral("INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (:pIsn, :pNom)"));
    q.param(QStringLiteral("pIsn")) = isn;
    q.param(QStringLiteral("pNom")) = nome;
    q.execSql();
}

// Gives each row as key:name in key order, so one comparison shows which keys exist and who wrote
// them.
QStringList paises()
{
    Query q;
    q.sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI ORDER BY PAI_ISN"));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.field(0).asString() + u':' + q.field(1).asString();
    return out;
}

} // namespace

// Holds three branches with keys 3, 5 and 9, chosen so that no key equals its row's position in
// the list; mixing up index and key then fails a check.
class ComboDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (3, 'Centro')"));
        exec(QStringLiteral("INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (5, 'Praia Grande')"));
        exec(QStringLiteral("INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (9, 'Zona Sul')"));
        q.sql(QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_ISN"));
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so a count here
        // means the loader itself set the handler off.
        QObject::connect(&combo, &QComboBox::activated, [this](int) { ++mudancas; });
    }
    QStringList textos() const
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    }
    Query q;
    QComboBox combo;
    int mudancas = 0;
};

TEST_F(ComboDbTest, KindThreeHoldsTheSpecialItemAndTheRowsAndSelectsIt)
{
    fgCarregaCombo(q, &combo, 3, 0);
    EXPECT_EQ(textos(), (QStringList{"< Todos >", "Centro", "Praia Grande", "Zona Sul"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    // -1 is the special item's key and also what is read when nothing is selected, so the index
    // has to be checked along with it.
    EXPECT_EQ(fgPegaChaveCombo(&combo), -1);
    EXPECT_EQ(mudancas, 1);
    EXPECT_FALSE(q.active());                              // closed at the end
    // The special item takes index 0 and pushes the rows down by one: index 2 is Praia Grande, key
    // 5.
    combo.setCurrentIndex(2);
    EXPECT_EQ(fgPegaChaveCombo(&combo), 5);
}

TEST_F(ComboDbTest, AKeyToSelect)
{
    // Each case gives the kind, the key asked for, then the expected index, the key read back and
    // the handler runs. With {3, 9} the special item sits at 0 and keys 3, 5 and 9 at 1, 2 and 3,
    // hence index 3. In {7, 5} index 2 shows that kind 7 also puts an item before the rows.
    const struct { int tipo; int chave; int indice; int chaveLida; int mudancas; } casos[] = {
        {3, 9, 3, 9, 1},       // found
        {3, 4, -1, -1, 1},     // no row has it: no selection, the handler still runs
        {7, 0, -1, -1, 0},     // kind 7 without a key selects nothing
        {7, 5, 2, 5, 1},
        {0, 0, -1, -1, 0},     // no special item and three rows: nothing
        {2, -2, 0, -1, 1},     // a key below 1 is not searched for: the special item
    };
    for (const auto &c : casos) {
        // The same combo and query serve all the cases, so a load must replace the former items;
        // leftovers would shift the expected indexes.
        mudancas = 0;
        fgCarregaCombo(q, &combo, c.tipo, c.chave);
        EXPECT_EQ(combo.currentIndex(), c.indice) << c.tipo << '/' << c.chave;
        EXPECT_EQ(fgPegaChaveCombo(&combo), c.chaveLida) << c.tipo << '/' << c.chave;
        EXPECT_EQ(mudancas, c.mudancas) << c.tipo << '/' << c.chave;
    }
}

TEST_F(ComboDbTest, AnOpenQueryIsReadFromItsFirstRow)
{
    q.open();
    // The cursor is left on the last row on purpose: a load that started from there would list
    // Zona Sul alone.
    q.last();
    fgCarregaCombo(q, &combo, 0, 5);
    EXPECT_EQ(textos(), (QStringList{"Centro", "Praia Grande", "Zona Sul"}));
    EXPECT_EQ(fgPegaChaveCombo(&combo), 5);
}

TEST_F(ComboDbTest, BranchesComeAfterTheHeadOfficeInCapitals)
{
    // MATRIZ is not a row of the table: the loader adds it with key 0 after the special item, and
    // shows the stored mixed-case names in capitals.
    fgCarregaComboFiliais(q, &combo, 4, 0);
    EXPECT_EQ(textos(), (QStringList{"< Todas >", "MATRIZ", "CENTRO", "PRAIA GRANDE", "ZONA SUL"}));
    // Key 0 is a real choice here, so code that reads the combo must test for -1, not 0, to learn
    // that no single branch is chosen.
    EXPECT_EQ(fgChaveItemCombo(&combo, 1), 0);
    EXPECT_EQ(fgPegaChaveCombo(&combo), -1);
    combo.setCurrentIndex(1);
    EXPECT_EQ(fgPegaChaveCombo(&combo), 0);               // the head office
    // Kind 0 drops the special item but keeps the head office, which moves to index 0.
    fgCarregaComboFiliais(q, &combo, 0, 9);
    EXPECT_EQ(textos(), (QStringList{"MATRIZ", "CENTRO", "PRAIA GRANDE", "ZONA SUL"}));
    EXPECT_EQ(fgPegaChaveCombo(&combo), 9);
}

class NextIsnDbTest : public DbTest {};

TEST_F(NextIsnDbTest, MaxPlusOne)
{
    // An empty table gives 1. With keys 1 and 41 the answer is 42: the gap between them is not
    // filled.
    EXPECT_EQ(fgPegaProximoIsn(QStringLiteral("PAI")), 1);
    inserePais(1, QStringLiteral("BRASIL"));
    inserePais(41, QStringLiteral("PORTUGAL"));
    EXPECT_EQ(fgPegaProximoIsn(QStringLiteral("PAI")), 42);
    EXPECT_EQ(fgPegaProximoIsn(QStringLiteral("pai")), 42);
    EXPECT_EQ(fgPegaProximoIsn(QStringLiteral("PAI")), 42);  // not reserved
}

TEST_F(NextIsnDbTest, APrefixThatIsNoNameNeverReachesTheEngine)
{
    // The prefix becomes part of table and column names, which cannot be bound as parameters, so
    // its form is checked: empty text, SQL, an inner blank and a leading digit are all refused.
    for (const char *prefixo : {"", "PAI_ISN) FROM TAB_PAI; DELETE FROM TAB_PES --", "P I", "1AB"})
        EXPECT_THROW(fgPegaProximoIsn(QString::fromUtf8(prefixo)), DbError) << prefixo;
    EXPECT_THROW(fgPegaProximoIsn(QStringLiteral("XYZ")), DbError);   // no such table
}

TEST_F(NextIsnDbTest, AKeyTakenByAnotherProgramIsRetriedWithTheNextOne)
{
    inserePais(1, QStringLiteral("BRASIL"));
    int tentativas = 0;
    // The callback receives the key to use and must do the insertion itself; it is called again
    // with a new key when a duplicate error leaves it.
    const int isn = fgInsereComNovoIsn(QStringLiteral("PAI"), [&](int chave) {
        // On the first try the key is 2. The rival's row takes it, our insertion of 2 fails, and
        // the next maximum plus one is 3.
        if (++tentativas == 1)
            inserePais(chave, QStringLiteral("DO OUTRO PROGRAMA"));   // the other program wins the race
        inserePais(chave, QStringLiteral("ARGENTINA"));
    });
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(isn, 3);
    EXPECT_EQ(paises(), (QStringList{"1:BRASIL", "2:DO OUTRO PROGRAMA", "3:ARGENTINA"}));
}

TEST_F(NextIsnDbTest, RetriesAreBoundedAndTheLastDuplicateReachesTheCaller)
{
    int tentativas = 0;
    try {
        fgInsereComNovoIsn(QStringLiteral("PAI"), [&](int chave) {
            ++tentativas;
            // Each try takes its own key first, so its second insertion always clashes. The first
            // row stays, which raises the maximum and gives the next try a different key.
            inserePais(chave, QStringLiteral("DO OUTRO PROGRAMA"));
            inserePais(chave, QStringLiteral("NOSSO"));
        });
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(fgErroChaveDuplicada(e)) << e.what();
    }
    EXPECT_EQ(tentativas, kTentativasNovoIsn);
    // One rival row per try remains and none of ours, since no transaction is open to undo them.
    EXPECT_EQ(paises().size(), kTentativasNovoIsn);
}

TEST_F(NextIsnDbTest, OtherErrorsAreNotRetried)
{
    int tentativas = 0;
    try {
        fgInsereComNovoIsn(QStringLiteral("PAI"), [&](int chave) {
            ++tentativas;
            Query q;
            // An unknown column fails whatever the key is, so trying again could not help; the
            // error must leave after one call.
            q.sql(QStringLiteral("INSERT INTO TAB_PAI (PAI_ISN, PAI_NAO_EXISTE) VALUES (:pIsn, 1)"));
            q.param(QStringLiteral("pIsn")) = chave;
            q.execSql();
        });
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_FALSE(fgErroChaveDuplicada(e)) << e.what();
    }
    EXPECT_EQ(tentativas, 1);
    // The wording alone does not make a duplicate: an exception that is not a DbError is not taken
    // for one.
    EXPECT_FALSE(fgErroChaveDuplicada(std::runtime_error("duplicate key")));
}

TEST_F(NextIsnDbTest, ARefusedTryInsideATransactionLeavesTheTransactionUsable)
{
    OwnedTransaction tx(db());
    inserePais(1, QStringLiteral("BRASIL"));               // earlier work of the same transaction
    int tentativas = 0;
    const int isn = fgInsereComNovoIsn(QStringLiteral("PAI"), [&](int chave) {
        // The first try gets key 2 and writes 12, then fails on key 1. If row 12 survived, the
        // next key would be 13; the expected 2 shows that the try's own work was undone while
        // BRASIL stayed.
        inserePais(chave + 10, QStringLiteral("AUXILIAR"));   // work of the try, undone with it
        if (++tentativas == 1)
            inserePais(1, QStringLiteral("REPETIDO"));
        inserePais(chave, QStringLiteral("CHILE"));
    });
    tx.commit();
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(isn, 2);
    EXPECT_EQ(paises(), (QStringList{"1:BRASIL", "2:CHILE", "12:AUXILIAR"}));
}

TEST_F(NextIsnDbTest, AnotherConnectionTakingTheKeyDuringOurTransaction)
{
    // Another program on its own connection: only a server engine lets it write while our
    // transaction is open.
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "needs a server engine";
    // Uses the same parameters under another name, so both connections reach the same data and
    // inserePais can pick this one by that name.
    Database outro(QStringLiteral("OUTRO_PROGRAMA"));
    outro.setParams(db().params());
    outro.open();
    OwnedTransaction tx(db());
    inserePais(1, QStringLiteral("BRASIL"));
    int tentativas = 0;
    const int isn = fgInsereComNovoIsn(QStringLiteral("PAI"), [&](int chave) {
        // Our transaction sees key 1 and picks 2, which the other connection then stores outside
        // that transaction. Undoing our try does not remove that row, so the retry must count it
        // and arrive at 3.
        if (++tentativas == 1)
            inserePais(chave, QStringLiteral("DO OUTRO PROGRAMA"), QStringLiteral("OUTRO_PROGRAMA"));
        inserePais(chave, QStringLiteral("CHILE"));
    });
    tx.commit();
    outro.close();
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(isn, 3);
    EXPECT_EQ(paises(), (QStringList{"1:BRASIL", "2:DO OUTRO PROGRAMA", "3:CHILE"}));
}

// Fills the table with properties 1 to 15, so the rows a filter selects can be written out as a
// list of keys.
class IntervalFilterDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (int isn = 1; isn <= 15; ++isn)
            exec(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN) VALUES (%1)").arg(isn));
    }
    // The properties the filter selects.
    QList<int> seleciona(const FiltroSql &filtro)
    {
        Query q;
        // The filter text brings its own blanks at both ends and is glued between the condition
        // and ORDER BY without a separator.
        q.sql(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO WHERE IMO_ISN > :pMinimo") + filtro.texto
              + QStringLiteral("ORDER BY IMO_ISN"));
        q.param(QStringLiteral("pMinimo")) = 0;
        // The filter's values are bound after the statement text is set and next to the query's
        // own pMinimo, which must keep its value.
        filtro.aplicaParametros(q);
        q.open();
        QList<int> out;
        for (; !q.eof(); q.next())
            out << q.field(0).asInteger();
        return out;
    }
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(IntervalFilterDbTest, ValidIntervalsGiveTheDocumentedTextWithBoundNumbers)
{
    // A null text means only the selected rows are compared. The leading (1=0) selects nothing and
    // lets each piece be added with Or: 1-5;8 becomes a Between on parameters 1 and 2 plus an
    // equality on 3. An empty piece is skipped, 007 is read as 7, and the reversed 5-3 is accepted
    // but matches no row.
    const struct { const char *intervalo; const char *texto; QList<int> imoveis; } casos[] = {
        {"7", " And ( (1=0)  Or (IMO_ISN = :pIntervalo1) ) ", {7}},
        {"1;8", " And ( (1=0)  Or (IMO_ISN=:pIntervalo1)  Or (IMO_ISN=:pIntervalo2)  ) ", {1, 8}},
        {"1-5;8", " And ( (1=0)  Or (IMO_ISN Between :pIntervalo1 and :pIntervalo2)  Or (IMO_ISN=:pIntervalo3)  ) ",
         {1, 2, 3, 4, 5, 8}},
        {"1-2;8;10-12", nullptr, {1, 2, 8, 10, 11, 12}},
        {"3;;14", nullptr, {3, 14}},
        {"5-3", nullptr, {}},
        {"007", nullptr, {7}},
        {"2147483647", nullptr, {}},
    };
    for (const auto &c : casos) {
        FiltroSql filtro;
        ASSERT_TRUE(fgMontaFiltroIntervalo(filtro, QStringLiteral("IMO_ISN"), QString::fromUtf8(c.intervalo)))
            << c.intervalo;
        if (c.texto) {
            EXPECT_EQ(filtro.texto, QString::fromUtf8(c.texto)) << c.intervalo;
        }
        EXPECT_EQ(seleciona(filtro), c.imoveis) << c.intervalo;
    }
    EXPECT_TRUE(recorder->empty());
}

TEST_F(IntervalFilterDbTest, InvalidAndHostileTextIsRefusedShownLoggedAndMatchesNothing)
{
    // An empty text is refused although an empty piece between numbers is not. 2147483648 is one
    // above the largest 32-bit integer and is refused, while 2147483647 passes in the test above.
    for (const char *intervalo : {"1-5,8", "x", "1; DROP TABLE", "1-5-8", "1;a", "", "1-;8", "1;-8",
                                  "1) OR (1=1", "99999999999", "1-2147483648"}) {
        recorder->clear();
        FiltroSql filtro;
        // Old text is put in first to show that a refusal overwrites it: a caller that ignores the
        // result gets a filter matching no row, not the previous one.
        filtro.texto = QStringLiteral("velho");
        EXPECT_FALSE(fgMontaFiltroIntervalo(filtro, QStringLiteral("IMO_ISN"), QString::fromUtf8(intervalo)))
            << intervalo;
        EXPECT_EQ(filtro.texto, QStringLiteral(" And ( (1=0)  ) ")) << intervalo;
        EXPECT_TRUE(filtro.valores.isEmpty()) << intervalo;
        EXPECT_TRUE(seleciona(filtro).isEmpty()) << intervalo;
        ASSERT_EQ(recorder->messages.size(), 1u) << intervalo;
        EXPECT_EQ(recorder->last().text, QStringLiteral("Intervalo informado não é válido !!"));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO")), QStringLiteral("15"));
    // The logged line carries a stamp and has lost its accents, so it differs from the message
    // shown on screen.
    EXPECT_TRUE(log().contains(QRegularExpression(
        QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d Intervalo informado nao e valido !! / usuario: "))));
}

TEST_F(IntervalFilterDbTest, QualifiedColumnsAndOwnParameterNames)
{
    FiltroSql filtro;
    // The last argument replaces the pIntervalo stem of the parameter names; two filters in one
    // statement need different stems, or both would use number 1 of the same name.
    ASSERT_TRUE(fgMontaFiltroIntervalo(filtro, QStringLiteral("IMO.IMO_ISN"), QStringLiteral("2-3"),
                                       QStringLiteral("pImo")));
    EXPECT_EQ(filtro.texto, QStringLiteral(" And ( (1=0)  Or (IMO.IMO_ISN Between :pImo1 and :pImo2)  ) "));
    Query q;
    q.sql(QStringLiteral("SELECT COUNT(*) AS N FROM TAB_IMO IMO WHERE 1=1") + filtro.texto);
    filtro.aplicaParametros(q);
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("N")).asInteger(), 2);
}

TEST_F(IntervalFilterDbTest, AColumnThatIsNoNameGivesTheEmptyFilter)
{
    FiltroSql filtro;
    // The column name goes into the SQL as text, so a bad one yields the empty filter even with a
    // valid interval. Unlike a bad interval it shows no message; the refused name is only logged.
    EXPECT_FALSE(fgMontaFiltroIntervalo(filtro, QStringLiteral("1=1) OR (IMO_ISN"), QStringLiteral("1")));
    EXPECT_EQ(filtro.texto, QStringLiteral(" And ( (1=0)  ) "));
    EXPECT_TRUE(seleciona(filtro).isEmpty());
    EXPECT_TRUE(recorder->empty());
    EXPECT_TRUE(log().contains(QStringLiteral("1=1) OR (IMO_ISN")));
}
