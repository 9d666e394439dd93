/*
 * Checks the SQL that TDefTab builds from fields, conditions and a filter range, first as text and
 * then against real rows. DefinicaoPaises ties a three-field definition to its own DataSet; a test
 * changes the table, the conditions or the range, calls MontaSelect and reads the result from the
 * data set. The tests that read rows go on to PreparaTabela and AbreTabela, in that order.
 */
#include "support/db_fixture.h"

#include "core/forms/table_definition.h"

namespace {

// The countries of the registry window: key, name (the filter column), abbreviation.
struct DefinicaoPaises
{
    DefinicaoPaises()
    {
        // The data set's name turns up as the prefix of the field object names, as in
        // qryPaiPAI_ISN, so it is set before the fields are added.
        qry.setObjectName(QStringLiteral("qryPai"));
        // AddCampo returns an index, and PegaCampo turns it into the field pointer that CampoChave
        // holds.
        def.CampoChave = def.PegaCampo(def.AddCampo(QStringLiteral("PAI_ISN"), QStringLiteral("Código"), 3, false));
        def.CampoFiltro = def.PegaCampo(def.AddCampo(QStringLiteral("PAI_NOM"), QStringLiteral("Nome"), 1, true));
        def.AddCampo(QStringLiteral("PAI_SIG"), QStringLiteral("Sigla"), 1, true);
        def.Tabela = QStringLiteral("TAB_PAI");
        def.Titulo = QStringLiteral("Países");
        def.Ordem = QStringLiteral("PAI_NOM");
    }
    QStringList linhas() const { return qry.sqlText().split(u'\n'); }
    // Must stay declared before def, which takes its address: members are built in this order and
    // destroyed in reverse, so the definition does not outlive its data set.
    DataSet qry;
    TDefTab def{&qry};
};

QStringList L(std::initializer_list<const char *> linhas)
{
    QStringList out;
    for (const char *l : linhas)
        out << QString::fromUtf8(l);
    return out;
}

} // namespace

TEST(TDefTabSql, SelectTextsForConditionsAndFilters)
{
    // A null pDe means the parameter must stay unset. De alone gives a prefix search, De with Ate
    // a range, and a blank De switches the filter off even when Ate is filled.
    const struct {
        const char *caso;
        QStringList condicoes;
        const char *de;
        const char *ate;
        QStringList where;
        bool ativo;
        const char *pDe;
    } casos[] = {
        {"nothing", {}, "", "", {}, false, nullptr},
        {"one condition", {QStringLiteral("1=0")}, "", "", L({"Where", "(1=0)"}), false, nullptr},
        {"two conditions", {QStringLiteral("1=1"), QStringLiteral("PAI_ISN > 0")}, "", "",
         L({"Where", "(1=1) And ", "(PAI_ISN > 0)"}), false, nullptr},
        {"prefix", {}, "SAO", "", L({"Where", "PAI_NOM LIKE :pDe ESCAPE '!'"}), true, "SAO%"},
        {"range", {}, "A", "M", L({"Where", "PAI_NOM >= :pDe And PAI_NOM <= :pAte"}), true, "A"},
        {"only Até", {}, "  ", "M", {}, false, nullptr},
        {"condition and filter", {QStringLiteral("1=1")}, "O'Neil%_!", "",
         L({"Where", "(1=1)", "And", "PAI_NOM LIKE :pDe ESCAPE '!'"}), true, "O'Neil!%!_!!%"},
    };
    for (const auto &c : casos) {
        // A new definition for each case keeps a parameter set by an earlier one from upsetting
        // the isSet check.
        DefinicaoPaises p;
        p.def.Condicoes = c.condicoes;
        p.def.De = QString::fromUtf8(c.de);
        p.def.Ate = QString::fromUtf8(c.ate);
        p.def.MontaSelect();
        const QStringList esperado = L({"Select", "PAI_ISN,", "PAI_NOM,", "PAI_SIG", "From", "TAB_PAI"}) + c.where
                                     + L({"Order by PAI_NOM"});
        EXPECT_EQ(p.linhas(), esperado) << c.caso;
        EXPECT_EQ(p.def.FiltroAtivo, c.ativo) << c.caso;
        if (c.pDe) {
            // In the last case %, _ and ! each get a ! in front and the wildcard is added at the
            // end: O'Neil%_! becomes O'Neil!%!_!!%. The apostrophe stays single because the value
            // travels as a parameter.
            EXPECT_EQ(p.qry.param(QStringLiteral("pDe")).value().toString(), QString::fromUtf8(c.pDe)) << c.caso;
        } else {
            EXPECT_FALSE(p.qry.param(QStringLiteral("pDe")).isSet()) << c.caso;
        }
    }
}

TEST(TDefTabSql, StoreStatementsLeaveLookupFieldsOut)
{
    DefinicaoPaises p;
    DataSet siglas;
    siglas.setObjectName(QStringLiteral("qrySig"));
    siglas.addField(QStringLiteral("SIG_NOM"), FieldType::String).size = 40;
    // The new field gets index 3 and takes its size, 40, from SIG_NOM in the lookup set. Its name
    // joins that set's name, the column and a number, so it cannot be mistaken for a column of
    // TAB_PAI.
    const int i = p.def.AddCampoLookup(QStringLiteral("PAI_SIG"), QStringLiteral("Sigla por extenso"),
                                       QStringLiteral("SIG_NOM"), QStringLiteral("SIG_COD"), &siglas, true);
    EXPECT_EQ(p.def.PegaCampo(i)->name, QStringLiteral("qrySigSIG_NOM001"));
    EXPECT_EQ(p.def.PegaCampo(i)->size, 40);
    EXPECT_EQ(p.def.PegaCampo(0)->objectName, QStringLiteral("qryPaiPAI_ISN"));
    p.def.MontaSelect();
    p.def.MontaUpdateSQL();
    EXPECT_EQ(p.linhas(), L({"Select", "PAI_ISN,", "PAI_NOM,", "PAI_SIG", "From", "TAB_PAI", "Order by PAI_NOM"}));
    // The row is found by the key's old value. The update below also writes PAI_ISN, so a changed
    // key still reaches its own row.
    EXPECT_EQ(p.qry.deleteSql.split(u'\n'), L({"Delete From", "TAB_PAI", "Where", "PAI_ISN = :OLD_PAI_ISN"}));
    EXPECT_EQ(p.qry.modifySql.split(u'\n'),
              L({"Update", "TAB_PAI", "Set", "PAI_ISN = :PAI_ISN, ", "PAI_NOM = :PAI_NOM, ", "PAI_SIG = :PAI_SIG", "Where",
                 "PAI_ISN = :OLD_PAI_ISN"}));
    EXPECT_EQ(p.qry.insertSql.split(u'\n'),
              L({"Insert Into", "TAB_PAI", "(", "PAI_ISN, ", "PAI_NOM, ", "PAI_SIG", ")", "Values", "(", ":PAI_ISN, ",
                 ":PAI_NOM, ", ":PAI_SIG", ")"}));
}

TEST(TDefTabSql, RefusedTypeCodesAndIndexes)
{
    DefinicaoPaises p;
    for (int codigo : {0, 14, 15, 18}) {
        try {
            p.def.AddCampo(QStringLiteral("PAI_DES"), QString(), codigo, true);
            // Reached when AddCampo accepts the code, which fails the test.
            ADD_FAILURE() << codigo;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Erro AddCampo: Tipo de campo inválido");
        }
    }
    // A refused type must leave nothing half added: the definition and the data set both keep
    // their three fields.
    EXPECT_EQ(p.def.ContaCampos(), 3);
    EXPECT_EQ(p.qry.fields().count(), 3);
    // Valid indexes are 0 to 2; these are the nearest values on either side.
    for (int indice : {-1, 3}) {
        try {
            p.def.PegaCampo(indice);
            ADD_FAILURE() << indice;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Índice de campo inválido");
        }
    }
    EXPECT_EQ(p.def.LocalizaCampo(QStringLiteral("PAI_SIG")), p.def.PegaCampo(2));
    // The search by name respects case, and a miss gives null where PegaCampo throws.
    EXPECT_EQ(p.def.LocalizaCampo(QStringLiteral("pai_sig")), nullptr);
    DataSet vazio;
    TDefTab semCampos(&vazio);
    semCampos.Tabela = QStringLiteral("TAB_PAI");
    // With a table but no fields there is nothing to select, so the SQL text stays empty.
    semCampos.MontaSelect();
    EXPECT_EQ(vazio.sqlText(), QString());
}

// The names differ in the characters that matter to LIKE and to quoting: a real percent sign, an
// apostrophe and a name without one. The doubled apostrophes are SQL quoting and are stored as
// one.
class TDefTabDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (1, 'O''Neil%', 'A')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (2, 'O''Neill', 'B')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (3, 'O''Neil Ltda', 'C')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (4, 'ONeilX', 'D')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (5, 'PERU', 'E')"});
    }
    // Walks the whole set and leaves the cursor at the end, so a caller that goes on using the
    // rows must position it again.
    static QStringList nomes(DataSet &ds)
    {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.text(QStringLiteral("PAI_NOM"));
        return out;
    }
};

TEST_F(TDefTabDbTest, TheFilterSearchesForWhatTheUserTyped)
{
    // Unescaped, O'Neil% would also find O'Neill and O'Neil Ltda, and O_Neil would match the three
    // O'Neil names. The range leaves out O'Neil Ltda because a blank sorts before a percent sign.
    // With De empty, Ate is ignored and the five rows come back.
    const struct { const char *de; const char *ate; QStringList achados; } casos[] = {
        {"O'Neil%", "", L({"O'Neil%"})},
        {"O'Neil", "", L({"O'Neil Ltda", "O'Neil%", "O'Neill"})},
        {"O_Neil", "", {}},
        {"O'Neil%", "O'Neill", L({"O'Neil%", "O'Neill"})},
        {"", "PERU", L({"O'Neil Ltda", "O'Neil%", "O'Neill", "ONeilX", "PERU"})},
    };
    for (const auto &c : casos) {
        DefinicaoPaises p;
        p.def.De = QString::fromUtf8(c.de);
        p.def.Ate = QString::fromUtf8(c.ate);
        p.def.MontaSelect();
        p.def.PreparaTabela();
        p.def.AbreTabela();
        ASSERT_TRUE(p.qry.active()) << c.de;
        EXPECT_EQ(nomes(p.qry), c.achados) << c.de << " " << c.ate;
    }
    EXPECT_TRUE(recorder->empty());
}

TEST_F(TDefTabDbTest, SizesAndRequiredFlagsComeFromTheCatalogueAndEditsAreStored)
{
    DefinicaoPaises p;
    p.def.AddCampo(QStringLiteral("PAI_DES"), QStringLiteral("Descrição"), 1, true);
    p.def.PegaCampo(3)->size = 7;                          // not in the declared table: kept
    // The lower-case name shows that the catalogue lookup does not depend on case: the sizes 60
    // and 5 are still found.
    p.def.Tabela = QStringLiteral("tab_pai");
    p.def.Condicoes = {QStringLiteral("PAI_ISN < 3")};
    p.def.MontaSelect();
    p.def.PreparaTabela();
    EXPECT_EQ(p.def.PegaCampo(1)->size, 60);
    EXPECT_EQ(p.def.PegaCampo(2)->size, 5);
    EXPECT_TRUE(p.def.PegaCampo(0)->required);
    EXPECT_FALSE(p.def.PegaCampo(1)->required);
    p.def.AbreTabela();
    ASSERT_EQ(p.qry.recordCount(), 2);

    // Positions count from 0 in name order: O'Neil% is 0 and O'Neill, key 2, is 1.
    p.qry.moveTo(1);
    p.qry.edit();
    p.qry.setText(QStringLiteral("PAI_NOM"), QStringLiteral("O'NEILL; DROP"));
    p.qry.post();
    p.qry.append();
    p.qry.setValue(QStringLiteral("PAI_ISN"), 9);
    p.qry.setText(QStringLiteral("PAI_NOM"), QStringLiteral("URUGUAI"));
    p.qry.post();
    p.qry.first();
    // Removes key 1, still the first row: the edit and the append have not reordered the open set.
    p.qry.remove();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAI_NOM FROM TAB_PAI WHERE PAI_ISN = 2")), QStringLiteral("O'NEILL; DROP"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAI_NOM FROM TAB_PAI WHERE PAI_ISN = 9")), QStringLiteral("URUGUAI"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PAI WHERE PAI_ISN = 1")), QStringLiteral("0"));

    // Reopening runs the select again. Key 1 is deleted and key 9 fails PAI_ISN < 3, so the edited
    // row is left.
    p.def.ReabreTabela();
    EXPECT_EQ(nomes(p.qry), L({"O'NEILL; DROP"}));
}

TEST_F(TDefTabDbTest, AFailedOpenIsLoggedAndShownAndLeavesTheTableClosed)
{
    DefinicaoPaises p;
    p.def.Tabela = QStringLiteral("TAB_NAO_EXISTE");
    p.def.MontaSelect();
    // The database error does not escape from AbreTabela; it becomes a box and the set stays
    // closed.
    p.def.AbreTabela();
    EXPECT_FALSE(p.qry.active());
    ASSERT_FALSE(recorder->empty());
    // Just the start is compared, as the text after the carriage return comes with the failure
    // itself.
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Abertura não efetuada.\r"))) << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro"));
}
