// The customer schema: the same files load on every engine with the same tables and
// column types, every table the program names exists, and the conventions the program's
// statements rely on hold on each engine.

#include "support/db_fixture.h"

#include "core/text/text_helpers.h"

#include "platform/db/query.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// The tables the schema files create, upper case.
QSet<QString> tablesOfSchemaFiles()
{
    // Any white space may stand between the words, but the name must follow TABLE directly and
    // start with TAB_; a table created in another form would not be collected.
    static const QRegularExpression create(QStringLiteral("CREATE\\s+TABLE\\s+(TAB_\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (const QString &path : schemaFiles()) {
        QFile f(path);
        // An unreadable file adds no names, so callers check the size of the set before they trust
        // a comparison with it.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = create.globalMatch(text); it.hasNext();)
            out.insert(it.next().captured(1).toUpper());
    }
    return out;
}

// A column's type in the words of the schema files, read from the engine's catalogue.
QString columnType(Backend backend, const QString &table, const QString &column)
{
    // SQLite keeps the type as it was declared, so upper case is enough there. PostgreSQL reports
    // its own type names, which the rest of the function turns back into the words of the schema
    // files.
    Query q;
    if (backend == Backend::Sqlite) {
        q.sql(QStringLiteral("SELECT type FROM pragma_table_info(:pTabela) WHERE UPPER(name) = :pColuna"));
        q.param(QStringLiteral("pTabela")) = table;
        q.param(QStringLiteral("pColuna")) = column.toUpper();
        q.open();
        // A column that does not exist gives an empty string, which matches no expected type.
        return q.eof() ? QString() : q.field(0).asString().toUpper();
    }
    // Both sides are lowered because PostgreSQL folds unquoted names to lower case. Length,
    // precision and scale are null for types that have none, hence the COALESCE to 0, and
    // current_schema() keeps out tables of the same name in other schemas.
    q.sql(QStringLiteral("SELECT data_type, COALESCE(character_maximum_length, 0) AS len, "
                         "COALESCE(numeric_precision, 0) AS prec, COALESCE(numeric_scale, 0) AS scale "
                         "FROM information_schema.columns WHERE table_schema = current_schema() "
                         "AND LOWER(table_name) = LOWER(:pTabela) AND LOWER(column_name) = LOWER(:pColuna)"));
    q.param(QStringLiteral("pTabela")) = table;
    q.param(QStringLiteral("pColuna")) = column;
    q.open();
    if (q.eof())
        return {};
    const QString type = q.field(QStringLiteral("data_type")).asString();
    if (type == u"character varying")
        return QStringLiteral("VARCHAR(%1)").arg(q.field(QStringLiteral("len")).asInteger());
    // The type name decides, not the precision, since integer and floating columns report a
    // precision too. Precision 19 and scale 4 give NUMERIC(19,4).
    if (type == u"numeric")
        return QStringLiteral("NUMERIC(%1,%2)").arg(q.field(QStringLiteral("prec")).asInteger())
            .arg(q.field(QStringLiteral("scale")).asInteger());
    static const QHash<QString, QString> words = {
        {QStringLiteral("timestamp without time zone"), QStringLiteral("DATETIME")},
        {QStringLiteral("bytea"), QStringLiteral("BLOB")},
        {QStringLiteral("double precision"), QStringLiteral("FLOAT")},
        {QStringLiteral("text"), QStringLiteral("TEXT")},
        {QStringLiteral("integer"), QStringLiteral("INTEGER")},
        {QStringLiteral("smallint"), QStringLiteral("SMALLINT")}};
    // A type without an entry comes back under the engine's own name, so a failed comparison shows
    // what was found.
    return words.value(type, type);
}

// Opens the query itself, so the caller sets the statement and its parameters but does not open
// it. The first column is collected in the order of the rows; a statement that can return several
// needs an ORDER BY to be compared with a fixed list.
QVector<int> keys(Query &q)
{
    QVector<int> out;
    for (q.open(); !q.eof(); q.next())
        out << q.field(0).asInteger();
    return out;
}

} // namespace

class SchemaDbTest : public DbTest {};

TEST_F(SchemaDbTest, TheSchemaFilesCreateEveryTableOnTheEngine)
{
    const QSet<QString> expected = tablesOfSchemaFiles();
    // Stops the test here, since two empty sets would compare equal below.
    ASSERT_GE(expected.size(), 122) << "the customer tables alone are 122";
    QSet<QString> found;
    // Names are raised to upper case because PostgreSQL lists them in lower case. Tables without
    // the TAB_ prefix are ignored, while an extra TAB_ table fails the comparison just as a
    // missing one does.
    for (const QString &t : db().handle().tables(QSql::Tables))
        if (t.startsWith(QStringLiteral("TAB_"), Qt::CaseInsensitive))
            found.insert(t.toUpper());
    EXPECT_EQ(found, expected);
}

// Every column that holds the key of another table leads an index, as on an agency's
// server, and so do the filters of the large tables; the one-row parameter tables have none.
TEST_F(SchemaDbTest, EveryKeyOfAnotherTableAndEveryFilterOfTheLargeTablesLeadsAnIndex)
{
    Query q;
    // Both statements return one row per column with the number of indexes that column leads. Only
    // the first position counts (seqno 0, indkey[0]), because a column further back in an index
    // does not help a search on it alone. The PostgreSQL form leaves out the index of the primary
    // key.
    if (backend() == Backend::Sqlite)
        q.sql(QStringLiteral("SELECT m.name AS tabela, c.name AS coluna, "
                             "(SELECT COUNT(*) FROM pragma_index_list(m.name) il, pragma_index_info(il.name) ii "
                             "WHERE ii.seqno = 0 AND ii.name = c.name) AS indices "
                             "FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type = 'table'"));
    else
        q.sql(QStringLiteral("SELECT c.table_name AS tabela, c.column_name AS coluna, "
                             "(SELECT COUNT(*) FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid "
                             "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = i.indkey[0] "
                             "WHERE t.relname = c.table_name AND a.attname = c.column_name AND NOT i.indisprimary) "
                             "AS indices FROM information_schema.columns c WHERE c.table_schema = current_schema()"));
    q.open();
    const QSet<QString> parametros = {QStringLiteral("TAB_PRM"), QStringLiteral("TAB_PR2"), QStringLiteral("TAB_PR3"),
                                      QStringLiteral("TAB_PR4"), QStringLiteral("TAB_PR5"), QStringLiteral("TAB_ZRV")};
    // These columns are not recognised as keys by their names, so they have to be listed one by
    // one.
    const QSet<QString> filtros = {QStringLiteral("TAB_CCO.CCO_DAT_VEN"), QStringLiteral("TAB_CCO.CCO_TIP_LAN"),
                                   QStringLiteral("TAB_MRS.MRS_DAT"),     QStringLiteral("TAB_CON.CON_STA"),
                                   QStringLiteral("TAB_CTA.CTA_STA"),     QStringLiteral("TAB_IMO.IMO_STA")};
    // Accepts _ISN at the end of the name or followed by a suffix, so a second reference to the
    // same table is also taken as a key.
    static const QRegularExpression chave(QStringLiteral("_ISN(_\\w+)?$"));
    int chaves = 0;
    QStringList semIndice;
    for (; !q.eof(); q.next()) {
        const QString tabela = q.field(QStringLiteral("tabela")).asString().toUpper();
        const QString coluna = q.field(QStringLiteral("coluna")).asString().toUpper();
        const bool indexada = q.field(QStringLiteral("indices")).asInteger() > 0;
        // Dropping the four characters of "TAB_" gives the table's own key: TAB_PES becomes PES
        // and then PES_ISN.
        const bool propria = coluna == tabela.mid(4) + QStringLiteral("_ISN");
        // PES_ISN in TAB_CLC is expected to have an index, PES_ISN in TAB_PES is not because it is
        // the table's own key, and CCO_DAT_VEN in TAB_CCO is expected through the filter list.
        const bool esperada = filtros.contains(tabela + u'.' + coluna)
                              || (!parametros.contains(tabela) && !propria && chave.match(coluna).hasMatch());
        chaves += esperada;
        // Collected rather than failed at once, so that one run names every column without an
        // index.
        if (esperada && !indexada)
            semIndice << tabela + u'.' + coluna;
        // Holds for each column of a parameter table, whether or not it looks like a key.
        if (parametros.contains(tabela)) {
            EXPECT_FALSE(indexada) << tabela.toStdString() << '.' << coluna.toStdString();
        }
    }
    // Without this floor, a catalogue query that returned no rows would leave semIndice empty and
    // the test would pass. The count includes the filters.
    EXPECT_GT(chaves, 230);
    EXPECT_TRUE(semIndice.isEmpty()) << semIndice.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SchemaDbTest, ColumnsKeepTheirTypeFamilyOnEveryEngine)
{
    // The types are written in the words of the schema files, the form columnType() returns on
    // either engine.
    const struct { const char *table; const char *column; const char *type; } cases[] = {
        {"TAB_PES", "PES_ISN", "INTEGER"},
        {"TAB_PES", "PES_NOM", "VARCHAR(60)"},
        {"TAB_PES", "PES_NUM_CPF_CGC", "VARCHAR(18)"},
        {"TAB_PES", "PES_DES_OBS", "TEXT"},
        {"TAB_CCO", "CCO_TIP_LAN", "SMALLINT"},
        {"TAB_CCO", "CCO_VAL_ORI", "NUMERIC(19,4)"},
        {"TAB_CCO", "CCO_DAT_VEN", "DATETIME"},
        {"TAB_CIF", "CIF_VAL", "FLOAT"},
        {"TAB_TIM", "TIM_ICO", "BLOB"},
        {"TAB_ZRV", "ZRV_NOM_ARQ_CRES", "VARCHAR(64)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(columnType(backend(), QString::fromLatin1(c.table), QString::fromLatin1(c.column)),
                  QString::fromLatin1(c.type))
            << c.table << "." << c.column;
}

TEST_F(SchemaDbTest, MoneyKeepsFourDecimalsAndDatesTheirTime)
{
    // The raw value counts ten-thousandths, so 12345678 is 1234.5678 and uses all four decimals; a
    // column with two would lose the last digits.
    rows().account(1).value(Currency::fromRaw(12345678)).due(QDate(2026, 2, 28))
        .set(QStringLiteral("CCO_DAT_LAN"), QDateTime(QDate(2026, 1, 5), QTime(14, 30, 15)));
    Query q;
    q.sql(QStringLiteral("SELECT CCO_VAL_ORI, CCO_DAT_VEN, CCO_DAT_LAN FROM TAB_CCO WHERE CCO_ISN = 1"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("CCO_VAL_ORI")).asCurrency(), Currency::fromRaw(12345678));
    // due() was given a date without a time, which reads back as midnight.
    EXPECT_EQ(q.field(QStringLiteral("CCO_DAT_VEN")).asDateTime(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
    EXPECT_EQ(q.field(QStringLiteral("CCO_DAT_LAN")).asDateTime(), QDateTime(QDate(2026, 1, 5), QTime(14, 30, 15)));
}

// The program's "X <> Null" and "X = Null" filters are written IS NOT NULL / IS NULL: under
// ANSI null comparison (every engine here) the literal forms select nothing.
TEST_F(SchemaDbTest, AFilterRewrittenFromNotEqualNullReturnsTheRowsThatHaveAValue)
{
    rows().row(QStringLiteral("TAB_STC")).set(QStringLiteral("STC_ISN"), 1).set(QStringLiteral("STC_DES"), "NA ADMINISTRADORA");
    // nullptr is stored as SQL NULL, which makes row 2 the only one the IS NULL statement returns.
    rows().row(QStringLiteral("TAB_STC")).set(QStringLiteral("STC_ISN"), 2).set(QStringLiteral("STC_DES"), nullptr);
    rows().row(QStringLiteral("TAB_STC")).set(QStringLiteral("STC_ISN"), 3).set(QStringLiteral("STC_DES"), "");

    Query q;
    q.sql(QStringLiteral("SELECT STC.STC_ISN FROM TAB_STC STC WHERE STC.STC_DES IS NOT NULL ORDER BY STC.STC_ISN"));
    EXPECT_EQ(keys(q), QVector<int>({1, 3}));
    q.sql(QStringLiteral("SELECT STC.STC_ISN FROM TAB_STC STC WHERE STC.STC_DES IS NULL ORDER BY STC.STC_ISN"));
    EXPECT_EQ(keys(q), QVector<int>({2}));
    // A comparison with NULL is neither true nor false, so WHERE drops every row, those with a
    // value included.
    q.sql(QStringLiteral("SELECT STC.STC_ISN FROM TAB_STC STC WHERE STC.STC_DES <> NULL"));
    EXPECT_TRUE(keys(q).isEmpty()) << "the literal form must never be sent as written";
}

TEST_F(SchemaDbTest, ACpfStoredWithPunctuationIsFoundByDigitsAndNotByText)
{
    // One number is stored with punctuation and the other as bare digits, so the searches below
    // meet both forms.
    rows().person(9).name("Antônio Nogueira").cpf("845.192.736-09");
    rows().person(2).name("Maria da Conceição Souza").cpf("28374651946");
    const QString wanted = QStringLiteral("84519273609");

    // Stored as typed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PES_NUM_CPF_CGC FROM TAB_PES WHERE PES_ISN = 9")),
              QStringLiteral("845.192.736-09"));

    // A statement comparing the stored text misses it ...
    Query q;
    // The stored text has 14 characters and the wanted one 11, so equality fails although the
    // digits agree.
    q.sql(QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE PES_NUM_CPF_CGC = :pCpf"));
    q.param(QStringLiteral("pCpf")) = wanted;
    EXPECT_TRUE(keys(q).isEmpty());

    // ... a reader that keeps the digits finds it, in the program or in the statement.
    QVector<int> found;
    // The comparison is made in the program, at the cost of reading every person.
    q.sql(QStringLiteral("SELECT PES_ISN, PES_NUM_CPF_CGC FROM TAB_PES ORDER BY PES_ISN"));
    for (q.open(); !q.eof(); q.next())
        if (fgSomenteNumeros(q.field(QStringLiteral("PES_NUM_CPF_CGC")).asString()) == wanted)
            found << q.field(QStringLiteral("PES_ISN")).asInteger();
    EXPECT_EQ(found, QVector<int>({9}));

    // Takes out dots, hyphens and slashes, so 845.192.736-09 becomes 84519273609. Other
    // characters, such as spaces, would stay and prevent a match.
    q.sql(QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE REPLACE(REPLACE(REPLACE(PES_NUM_CPF_CGC, '.', ''), "
                         "'-', ''), '/', '') = :pCpf"));
    q.param(QStringLiteral("pCpf")) = wanted;
    EXPECT_EQ(keys(q), QVector<int>({9}));
}

// Every TAB_ name used by the program's sources is a table of the schema files (the agency
// web-site database has one table of its own, TAB_PIM, which the customer schema lacks).
TEST(SchemaFiles, EveryTableTheSourcesNameIsInTheSchema)
{
    // Exactly three letters or digits must follow TAB_, and the word boundaries reject longer
    // names. The text is searched as it stands, so a name in a comment or a string counts as well.
    static const QRegularExpression name(QStringLiteral("\\bTAB_[A-Z0-9]{3}\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QSet<QString> webDatabaseOnly = {QStringLiteral("TAB_PIM")};
    const QSet<QString> schema = tablesOfSchemaFiles();
    // With an empty set, every table named in the sources would be reported as missing.
    ASSERT_FALSE(schema.isEmpty());

    QMap<QString, QStringList> missing;   // table -> files naming it
    int scanned = 0;
    QDirIterator it(QStringLiteral(ZORVAN_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A source that cannot be opened ends the test, since skipping it could hide a missing
        // table.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++scanned;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = name.globalMatch(text); m.hasNext();) {
            const QString table = m.next().captured(0).toUpper();
            // The file is noted once for each mention, with its path cut down to the part below
            // the source directory.
            if (!schema.contains(table) && !webDatabaseOnly.contains(table))
                missing[table] << path.mid(int(qstrlen(ZORVAN_SOURCE_DIR)) + 1);
        }
    }
    // A wrong source directory yields no files and so no missing tables; this check keeps that
    // from passing.
    EXPECT_GT(scanned, 10);
    for (auto m = missing.cbegin(); m != missing.cend(); ++m) {
        // A file that names the table several times is shown once.
        QStringList files = m.value();
        files.removeDuplicates();
        // Does not stop the loop, so each missing table gets its own failure with the files that
        // name it.
        ADD_FAILURE() << m.key().toStdString() << " is named in " << files.join(QStringLiteral(", ")).toStdString()
                      << " but no schema file creates it";
    }
}
