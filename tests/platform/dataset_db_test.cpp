/*
 * Takes a DataSet through opening, moving, editing, posting, deleting and holding changes back,
 * against tables of the test database. The tests on countries build a fresh Paises over the three
 * rows that SetUp inserts. Where storage matters they compare what the set shows with what nome
 * and contagem read straight from the table, which tells a change kept in memory from one that was
 * stored. Other tests put editors, check boxes or a grid over a set and check that moves and edits
 * travel in both directions.
 */
#include "support/db_fixture.h"

#include "core/forms/form_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/dataset_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A country data set over TAB_PAI with its three store statements.
struct Paises
{
    // The statements name their parameters after the fields. The OLD_ form of the key lets the
    // UPDATE write PAI_ISN and still search by the value the row had before the edit.
    Paises()
    {
        ds.setObjectName(QStringLiteral("qryPai"));
        ds.sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM, PAI_SIG FROM TAB_PAI ORDER BY PAI_ISN"));
        ds.addField(QStringLiteral("PAI_ISN"), FieldType::Integer, QStringLiteral("Código"), false);
        // This mark is what fgVerificaCamposObrigatorios finds in the validator test, and its
        // message shows the caption 'Nome', not the column's name.
        ds.addField(QStringLiteral("PAI_NOM"), FieldType::String, QStringLiteral("Nome")).required = true;
        // The size cuts typed text, so URYX is stored as URY, and it also becomes the maximum
        // length of a bound line edit.
        ds.addField(QStringLiteral("PAI_SIG"), FieldType::String, QStringLiteral("Sigla")).size = 3;
        ds.insertSql = QStringLiteral("INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (:PAI_ISN, :PAI_NOM, :PAI_SIG)");
        ds.modifySql = QStringLiteral("UPDATE TAB_PAI SET PAI_ISN = :PAI_ISN, PAI_NOM = :PAI_NOM, PAI_SIG = :PAI_SIG "
                                      "WHERE PAI_ISN = :OLD_PAI_ISN");
        ds.deleteSql = QStringLiteral("DELETE FROM TAB_PAI WHERE PAI_ISN = :OLD_PAI_ISN");
    }
    DataSet ds;
};

} // namespace

class DataSetDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the inserts below need the database it prepares.
        DbTest::SetUp();
        // The keys run in row order, so at the start recNo and PAI_ISN agree. PERU has no PAI_SIG
        // and serves the null cases.
        execAll({"INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (1, 'BRASIL', 'BR')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (2, 'CHILE', 'CL')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (3, 'PERU', NULL)"});
    }
    // Asks the table and not the data set. A deleted row reads as an empty text, which is how the
    // delete test sees that it is gone.
    QString nome(int isn) { return scalar(QStringLiteral("SELECT PAI_NOM FROM TAB_PAI WHERE PAI_ISN = %1").arg(isn)); }
    // The count comes back as text, so the tests compare it with strings such as "3".
    QString contagem() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PAI")); }
};

TEST_F(DataSetDbTest, ReadsMovesAndReadsNullsAsNull)
{
    Paises p;
    p.ds.open();
    EXPECT_EQ(p.ds.recordCount(), 3);
    // Nothing has moved since open(), so open() itself must leave the set on its first row.
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_NOM")), QStringLiteral("BRASIL"));
    EXPECT_EQ(p.ds.value(QStringLiteral("PAI_ISN")).toInt(), 1);
    p.ds.last();
    EXPECT_TRUE(p.ds.value(QStringLiteral("PAI_SIG")).isNull());
    p.ds.next();
    EXPECT_TRUE(p.ds.eof());
    // The set stands past its last row here, and CHILE lies behind it: locate() must search the
    // whole set, not only onward from the current position. recNo() counts from 1, while moveTo()
    // counts from 0.
    EXPECT_TRUE(p.ds.locate(QStringLiteral("PAI_NOM"), QStringLiteral("CHILE")));
    EXPECT_EQ(p.ds.recNo(), 2);
}

TEST_F(DataSetDbTest, CalculatedFieldsFollowTheCurrentRow)
{
    Paises p;
    // Rotulo is not a column of the SELECT; its value comes from the onCalcFields hook, which has
    // to run again for the row reached by each move below.
    p.ds.addField(QStringLiteral("Rotulo"), FieldType::String).calculated = true;
    p.ds.onCalcFields = [](DataSet &d) {
        d.fieldByName(QStringLiteral("Rotulo")).value =
            QString(d.text(QStringLiteral("PAI_NOM")) + QStringLiteral(" (") + d.text(QStringLiteral("PAI_SIG")) + u')');
    };
    p.ds.open();
    EXPECT_EQ(p.ds.text(QStringLiteral("Rotulo")), QStringLiteral("BRASIL (BR)"));
    p.ds.last();
    // The null PAI_SIG gives an empty text, so only the parentheses remain.
    EXPECT_EQ(p.ds.text(QStringLiteral("Rotulo")), QStringLiteral("PERU ()"));
    EXPECT_TRUE(p.ds.locate(QStringLiteral("PAI_ISN"), 2));
    EXPECT_EQ(p.ds.text(QStringLiteral("Rotulo")), QStringLiteral("CHILE (CL)"));
}

TEST_F(DataSetDbTest, EditInsertAndDeleteStoreWithBoundValues)
{
    Paises p;
    p.ds.open();
    p.ds.moveTo(1);
    p.ds.edit();
    // The quote, the semicolon and the two dashes would end or cut a statement pasted together
    // from text. As a bound value they come back from the table unchanged.
    ASSERT_TRUE(p.ds.setText(QStringLiteral("PAI_NOM"), QStringLiteral("CÔTE D'IVOIRE; --")));
    ASSERT_TRUE(p.ds.post());
    EXPECT_EQ(nome(2), QStringLiteral("CÔTE D'IVOIRE; --"));
    EXPECT_EQ(p.ds.state(), DataSet::State::Browse);

    p.ds.append();
    p.ds.setValue(QStringLiteral("PAI_ISN"), 9);
    p.ds.setText(QStringLiteral("PAI_NOM"), QStringLiteral("URUGUAI"));
    p.ds.setText(QStringLiteral("PAI_SIG"), QStringLiteral("URYX"));        // cut to the field's size
    ASSERT_TRUE(p.ds.post());
    EXPECT_EQ(nome(9), QStringLiteral("URUGUAI"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAI_SIG FROM TAB_PAI WHERE PAI_ISN = 9")), QStringLiteral("URY"));
    EXPECT_EQ(p.ds.recNo(), 4);

    // Four rows less BRASIL leave three. The row that moves up into the deleted one's place
    // becomes the current one, so the set shows key 2 without a move.
    p.ds.moveTo(0);
    p.ds.remove();
    EXPECT_EQ(contagem(), QStringLiteral("3"));
    EXPECT_EQ(nome(1), QString());
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_NOM")), QStringLiteral("CÔTE D'IVOIRE; --"));
}

TEST_F(DataSetDbTest, CancelDropsTheEditAndAFailedPostKeepsIt)
{
    Paises p;
    p.ds.open();
    p.ds.edit();
    p.ds.setText(QStringLiteral("PAI_NOM"), QStringLiteral("X"));
    p.ds.cancel();
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_NOM")), QStringLiteral("BRASIL"));

    p.ds.insert();
    p.ds.setValue(QStringLiteral("PAI_ISN"), 2);                             // the key is taken
    p.ds.setText(QStringLiteral("PAI_NOM"), QStringLiteral("DUPLICADO"));
    // The engine refuses the second key 2 and the error reaches the caller. The set stays in
    // Insert with the typed values, so they can be corrected and posted again; cancel() then drops
    // the new row and the count is back to 3.
    EXPECT_THROW(p.ds.post(), DbError);
    EXPECT_EQ(p.ds.state(), DataSet::State::Insert);
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_NOM")), QStringLiteral("DUPLICADO"));
    p.ds.cancel();
    EXPECT_EQ(p.ds.recordCount(), 3);
    EXPECT_EQ(contagem(), QStringLiteral("3"));
}

TEST_F(DataSetDbTest, TypedTextGoesThroughTheValidatorOrTheFieldType)
{
    Paises p;
    // A validator returns the value to store, which may differ from the text typed, or nullopt to
    // refuse it: "bz" is kept as "BZ", while "B" fails the length test and leaves "BR" in place.
    // The return type is spelled out because the two returns differ in type and a lambda could not
    // deduce one.
    p.ds.fieldByName(QStringLiteral("PAI_SIG")).validator = [](const QString &t) -> std::optional<QVariant> {
        if (t.size() != 2) {
            ui::showMessage(QStringLiteral("Sigla inválida"), QStringLiteral("Erro"), ui::Icon::Error);
            return std::nullopt;
        }
        return QVariant(t.toUpper());
    };
    p.ds.open();
    p.ds.edit();
    EXPECT_FALSE(p.ds.setText(QStringLiteral("PAI_SIG"), QStringLiteral("B")));
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_SIG")), QStringLiteral("BR"));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Sigla inválida"));
    EXPECT_TRUE(p.ds.setText(QStringLiteral("PAI_SIG"), QStringLiteral("bz")));
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_SIG")), QStringLiteral("BZ"));

    // PAI_ISN has no validator, so its Integer type decides. The refusal names the field by its
    // caption, and the old value 1 stays.
    EXPECT_FALSE(p.ds.setText(QStringLiteral("PAI_ISN"), QStringLiteral("1a")));
    EXPECT_EQ(recorder->last().text, QStringLiteral("'1a' não é um valor válido para o campo 'Código'"));
    EXPECT_EQ(p.ds.value(QStringLiteral("PAI_ISN")).toInt(), 1);
    // Text made only of blanks is accepted and becomes null. setText() does not enforce the
    // required mark; the separate check two lines below does.
    EXPECT_TRUE(p.ds.setText(QStringLiteral("PAI_NOM"), QStringLiteral("   ")));
    EXPECT_TRUE(p.ds.value(QStringLiteral("PAI_NOM")).isNull());
    EXPECT_FALSE(fgVerificaCamposObrigatorios(p.ds.fields()));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Nome' é obrigatório!"));
    EXPECT_THROW(DataSet().setText(QStringLiteral("X"), QStringLiteral("1")), DbError);   // not in edit
}

TEST_F(DataSetDbTest, TextsOfEachTypeAsTheWindowsTypeThem)
{
    // Each row gives the text typed, the value it must become and the text shown afterwards. The
    // thousands point is accepted but not shown again, so 1.234,5 comes back as 1234,5; a time
    // without seconds gains :00; a date mask with only its slashes counts as null, not as an
    // error.
    const struct { FieldType type; const char *texto; QVariant valor; const char *exibido; } casos[] = {
        {FieldType::Integer, " 42 ", QVariant(qint64(42)), "42"},
        {FieldType::Float, "1.234,5", QVariant(1234.5), "1234,5"},
        {FieldType::Currency, "1.234,56", QVariant::fromValue(Currency::fromCents(123456)), "1234,56"},
        {FieldType::Date, "05/03/2026", QVariant(QDate(2026, 3, 5)), "05/03/2026"},
        {FieldType::Date, "  /  /    ", QVariant(), ""},
        {FieldType::DateTime, "05/03/2026 14:30", QVariant(QDateTime(QDate(2026, 3, 5), QTime(14, 30))),
         "05/03/2026 14:30:00"},
        {FieldType::Boolean, "S", QVariant(true), "true"},
    };
    DataSet ds;
    QStringList colunas;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        ds.addField(QStringLiteral("F%1").arg(i), casos[i].type);
        // Every field needs a column of its own name in the result, so the one column PAI_ISN is
        // repeated as F0, F1 and so on.
        colunas << QStringLiteral("PAI_ISN AS F%1").arg(i);
    }
    // The condition is never true, so no row is read and the values tested come only from the text
    // typed into the inserted row.
    ds.sql(QStringLiteral("SELECT ") + colunas.join(u',') + QStringLiteral(" FROM TAB_PAI WHERE 1=0"));
    ds.open();
    ds.insert();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const QString campo = QStringLiteral("F%1").arg(i);
        ASSERT_TRUE(ds.setText(campo, QString::fromUtf8(casos[i].texto))) << i;
        EXPECT_EQ(ds.value(campo), casos[i].valor) << i;
        EXPECT_EQ(ds.text(campo), QString::fromUtf8(casos[i].exibido)) << i;
    }
}

TEST_F(DataSetDbTest, BoundEditorsShowTheRowAndWriteWhatTheUserTypes)
{
    Paises p;
    QWidget janela;
    auto *edtNome = new QLineEdit(&janela);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    auto *edtSigla = new QLineEdit(&janela);
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    DataSetBinder binder(&p.ds, &janela);
    EXPECT_TRUE(binder.bind(QStringLiteral("edtNome"), QStringLiteral("PAI_NOM")));
    EXPECT_TRUE(binder.bind(QStringLiteral("edtSigla"), QStringLiteral("PAI_SIG")));
    // bind() reports a missing widget, and on the next line a missing field, by returning false,
    // so a misspelt name can be noticed.
    EXPECT_FALSE(binder.bind(QStringLiteral("edtNenhum"), QStringLiteral("PAI_NOM")));
    EXPECT_FALSE(binder.bind(QStringLiteral("edtNome"), QStringLiteral("PAI_XXX")));

    p.ds.open();
    EXPECT_EQ(edtNome->text(), QStringLiteral("BRASIL"));
    // The editors were bound before the set was opened; opening it fills them and the field's size
    // of 3 limits the typing.
    EXPECT_EQ(edtSigla->maxLength(), 3);
    p.ds.next();
    EXPECT_EQ(edtNome->text(), QStringLiteral("CHILE"));

    edtNome->setText(QStringLiteral("CHILE CONTINENTAL"));
    // QLineEdit emits this signal when the user leaves the editor or presses Enter, not on
    // setText(), so the test emits it itself. It is what makes the binder start the edit and write
    // the field.
    Q_EMIT edtNome->editingFinished();
    EXPECT_EQ(p.ds.state(), DataSet::State::Edit);
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_NOM")), QStringLiteral("CHILE CONTINENTAL"));
    p.ds.cancel();
    EXPECT_EQ(edtNome->text(), QStringLiteral("CHILE"));

    edtNome->setText(QStringLiteral("CHILE"));                 // unchanged: no edit starts
    Q_EMIT edtNome->editingFinished();
    EXPECT_EQ(p.ds.state(), DataSet::State::Browse);

    p.ds.fieldByName(QStringLiteral("PAI_SIG")).validator = [](const QString &) { return std::nullopt; };
    edtSigla->setText(QStringLiteral("ZZ"));
    // No editingFinished was emitted for "ZZ": commit() itself writes the text still waiting in
    // the editor, and returns false because the field refused it.
    EXPECT_FALSE(binder.commit());
    EXPECT_EQ(edtSigla->text(), QStringLiteral("CL"));          // refused: the field's value comes back
}

TEST_F(DataSetDbTest, CheckBoxesMarkedByTheGroupRoutineWriteTheirFields)
{
    DataSet ds;
    ds.sql(QStringLiteral("SELECT USU_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP FROM TAB_USU"));
    ds.addField(QStringLiteral("USU_ISN"), FieldType::Integer);
    ds.addField(QStringLiteral("USU_TIP_USU_DIR"), FieldType::Integer);
    ds.addField(QStringLiteral("USU_TIP_USU_SUP"), FieldType::Integer);
    ds.modifySql = QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_DIR = :USU_TIP_USU_DIR, "
                                  "USU_TIP_USU_SUP = :USU_TIP_USU_SUP WHERE USU_ISN = :OLD_USU_ISN");
    // The two marks start as opposites, 0 and 1, so the call to fgMarcaCheckBoxes below must turn
    // both over to pass.
    exec(QStringLiteral("INSERT INTO TAB_USU (USU_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (4, 0, 1)"));

    QGroupBox grupo;
    auto *chkDir = new QCheckBox(QStringLiteral("Diretor"), &grupo);
    chkDir->setObjectName(QStringLiteral("chkDir"));
    auto *chkSup = new QCheckBox(QStringLiteral("Supervisor"), &grupo);
    chkSup->setObjectName(QStringLiteral("chkSup"));
    DataSetBinder binder(&ds, &grupo);
    binder.bind(QStringLiteral("chkDir"), QStringLiteral("USU_TIP_USU_DIR"));
    binder.bind(QStringLiteral("chkSup"), QStringLiteral("USU_TIP_USU_SUP"));
    ds.open();
    EXPECT_FALSE(chkDir->isChecked());
    EXPECT_TRUE(chkSup->isChecked());

    // The boxes change from code here, without a click, and the binder must still notice: the set
    // enters Edit and the fields become 1 and 0.
    fgMarcaCheckBoxes(3, &grupo);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_EQ(ds.value(QStringLiteral("USU_TIP_USU_DIR")).toInt(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("USU_TIP_USU_SUP")).toInt(), 0);
    ds.post();
    // Both marks are read in one number: 1 * 10 + 0 gives 10, while the starting marks would give
    // 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT USU_TIP_USU_DIR * 10 + USU_TIP_USU_SUP FROM TAB_USU WHERE USU_ISN = 4")),
              QStringLiteral("10"));
}

TEST_F(DataSetDbTest, TheGridShowsVisibleFieldsAndFollowsTheCurrentRow)
{
    Paises p;
    QTableView grade;
    DataSetModel modelo(&p.ds);
    grade.setModel(&modelo);
    // Called after setModel(), because a view receives a new selection model together with its
    // model.
    modelo.followSelection(&grade);
    p.ds.open();
    ASSERT_EQ(modelo.columnCount(), 2);                        // PAI_ISN is hidden
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(modelo.data(modelo.index(2, 0)).toString(), QStringLiteral("PERU"));
    // Row 2 of the model is the third record, so recNo() is 3. The column plays no part in the
    // choice, and first() below checks the opposite direction, from the set to the grid.
    grade.setCurrentIndex(modelo.index(2, 1));
    EXPECT_EQ(p.ds.recNo(), 3);
    p.ds.first();
    EXPECT_EQ(grade.currentIndex().row(), 0);
}

TEST_F(DataSetDbTest, ALookupFieldShowsTheOtherSetsText)
{
    // Declared before estados, which keeps a pointer to it, so it is destroyed after it.
    DataSet paises;
    paises.setObjectName(QStringLiteral("qryPaises"));
    paises.sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI"));
    paises.open();
    exec(QStringLiteral("INSERT INTO TAB_EST (EST_ISN, PAI_ISN, EST_NOM) VALUES (1, 2, 'SANTIAGO')"));
    DataSet estados;
    estados.sql(QStringLiteral("SELECT EST_ISN, PAI_ISN, EST_NOM FROM TAB_EST"));
    estados.addField(QStringLiteral("EST_ISN"), FieldType::Integer);
    estados.addField(QStringLiteral("PAI_ISN"), FieldType::Integer);
    estados.addField(QStringLiteral("EST_NOM"), FieldType::String);
    DataSetField &pais = estados.addField(QStringLiteral("PAIS"), FieldType::String);
    // PAIS is not a column of TAB_EST. Its text is found by taking PAI_ISN from the current state,
    // looking for it in the countries' PAI_ISN and showing that row's PAI_NOM: key 2 gives CHILE.
    pais.lookup = true;
    pais.keyFields = QStringLiteral("PAI_ISN");
    pais.lookupKeyFields = QStringLiteral("PAI_ISN");
    pais.lookupResultField = QStringLiteral("PAI_NOM");
    pais.lookupDataSet = &paises;
    estados.open();
    EXPECT_EQ(estados.text(QStringLiteral("PAIS")), QStringLiteral("CHILE"));
    estados.edit();
    // The lookup follows the key while the edit is still open: with 3 it shows PERU before any
    // post.
    estados.setValue(QStringLiteral("PAI_ISN"), 3);
    EXPECT_EQ(estados.text(QStringLiteral("PAIS")), QStringLiteral("PERU"));
}

TEST_F(DataSetDbTest, CachedUpdatesWaitThenApplyOrDropTogether)
{
    Paises p;
    // With this set, post() and remove() only note the change in the set; the table is untouched
    // until applyUpdates().
    p.ds.cachedUpdates = true;
    p.ds.open();
    p.ds.edit();
    p.ds.setValue(QStringLiteral("PAI_NOM"), QStringLiteral("BRAZIL"));
    ASSERT_TRUE(p.ds.post());
    ASSERT_TRUE(p.ds.moveTo(1));
    p.ds.remove();                                        // CHILE
    p.ds.append();
    p.ds.setValue(QStringLiteral("PAI_ISN"), 4);
    p.ds.setValue(QStringLiteral("PAI_NOM"), QStringLiteral("URUGUAI"));
    ASSERT_TRUE(p.ds.post());

    // Nothing reached the database yet.
    EXPECT_EQ(nome(1), "BRASIL");
    EXPECT_EQ(contagem(), "3");
    ASSERT_TRUE(p.ds.updatesPending());
    const auto pendentes = p.ds.pendingUpdates();
    ASSERT_EQ(pendentes.size(), 3);
    // The changes were made as modify, delete, insert, but the delete is listed first, so the list
    // must not be read as the order of the user's actions.
    EXPECT_EQ(pendentes[0].kind, DataSet::UpdateKind::Delete);
    EXPECT_EQ(pendentes[1].kind, DataSet::UpdateKind::Modify);
    EXPECT_EQ(pendentes[2].kind, DataSet::UpdateKind::Insert);

    // Dropped: the rows as read come back.
    p.ds.cancelUpdates();
    EXPECT_FALSE(p.ds.updatesPending());
    // URUGUAI is gone and CHILE is back, which makes three rows again.
    EXPECT_EQ(p.ds.recordCount(), 3);
    p.ds.first();
    EXPECT_EQ(p.ds.text(QStringLiteral("PAI_NOM")), "BRASIL");

    // Made again and applied: all of them, then nothing waits.
    p.ds.edit();
    p.ds.setValue(QStringLiteral("PAI_NOM"), QStringLiteral("BRAZIL"));
    p.ds.next();                                          // posts the edit
    // After next() the current row is CHILE, so the table ends with BRAZIL and PERU.
    p.ds.remove();
    // applyUpdates() sends the changes and commitUpdates() follows it; the test looks at what is
    // pending only after both calls.
    p.ds.applyUpdates();
    p.ds.commitUpdates();
    EXPECT_FALSE(p.ds.updatesPending());
    EXPECT_EQ(nome(1), "BRAZIL");
    EXPECT_EQ(contagem(), "2");
}

TEST_F(DataSetDbTest, ARefusedPostKeepsTheRowWhereItIs)
{
    Paises p;
    // Returning false from this hook refuses the post without an error. A null name reads as an
    // empty text, so the edit below is refused.
    p.ds.beforePost = [](DataSet &ds) { return !ds.text(QStringLiteral("PAI_NOM")).isEmpty(); };
    p.ds.open();
    p.ds.edit();
    p.ds.setValue(QStringLiteral("PAI_NOM"), QVariant());
    // Moving away from an open edit posts it first, so a refused post also stops the move.
    // moveTo() says so by returning false; next() further down simply stays on row 1.
    EXPECT_FALSE(p.ds.moveTo(2));
    EXPECT_EQ(p.ds.recNo(), 1);
    EXPECT_EQ(p.ds.state(), DataSet::State::Edit);
    p.ds.next();
    EXPECT_EQ(p.ds.recNo(), 1);
    EXPECT_EQ(nome(1), "BRASIL");
}

// Money parameters reach the statement as amounts, whether the data set reads with them or
// stores with them: 1.000,00 is a thousand, not ten million.
TEST_F(DataSetDbTest, MoneyParametersSelectAndStoreTheAmountsTyped)
{
    // The rents surround the range: 999.99 and 2000.01 miss it by one cent, while 1000 and 2000
    // lie on its ends, which BETWEEN includes. Bounds blown up to ten and twenty million would
    // select property 6 alone.
    const struct { int isn; const char *aluguel; } imoveis[] = {
        {1, "999.99"}, {2, "1000"}, {3, "1500.5"}, {4, "2000"}, {5, "2000.01"}, {6, "10000000"},
    };
    for (const auto &i : imoveis)
        rows().property(i.isn).rent(*Currency::parse(QString::fromLatin1(i.aluguel)));

    DataSet ds;
    ds.sql(QStringLiteral("SELECT IMO_ISN, IMO_VAL_CDM FROM TAB_IMO WHERE IMO_VAL_ALU BETWEEN :pIni AND :pFim "
                          "ORDER BY IMO_ISN"));
    ds.param(QStringLiteral("pIni")) = *Currency::parse(QStringLiteral("1.000,00"));
    ds.param(QStringLiteral("pFim")) = *Currency::parse(QStringLiteral("2.000,00"));
    ds.modifySql = QStringLiteral("UPDATE TAB_IMO SET IMO_VAL_CDM = :pCondominio WHERE IMO_ISN = :OLD_IMO_ISN");
    // This parameter has no field of the same name, so the UPDATE takes its value from the set's
    // own parameters when the row is posted.
    ds.param(QStringLiteral("pCondominio")) = *Currency::parse(QStringLiteral("350,25"));
    ds.open();
    QStringList lidos;
    for (ds.first(); !ds.eof(); ds.next())
        lidos << ds.text(QStringLiteral("IMO_ISN"));
    EXPECT_EQ(lidos, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));

    // The loop left the set past its last row; this brings it back to property 2, the one read at
    // the end.
    ds.first();
    ds.edit();
    // No field was changed, yet the post must still run the UPDATE, since the new amount comes
    // from the parameter.
    ASSERT_TRUE(ds.post());
    // Both sides are parsed to Currency, so the number of decimals the engine writes does not
    // affect the comparison.
    EXPECT_EQ(Currency::parse(scalar(QStringLiteral("SELECT IMO_VAL_CDM FROM TAB_IMO WHERE IMO_ISN = 2"))),
              Currency::parse(QStringLiteral("350.25")));
}
