/*
 * Finds the rows that still use a key by looking for its column name in the other tables, and
 * turns what it finds into an exception that stops a delete. fgVerificaChaveEmUso asks
 * fgUsosDaChave, which gets the tables from fgTabelasComCampo and counts the rows of each with one
 * query. The table lists come from a catalogue kept in g_catalogos under g_trava, so after a
 * schema change fgEsqueceCatalogoChaves must run before new columns are seen.
 */
#include "core/services/key_usage.h"

#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <optional>
#include <QMutex>
#include <QMutexLocker>

namespace {

// A table that has a column of some name, and whether the column holds numbers.
struct Coluna
{
    QString tabela;
    bool numerica = false;
};
// Column name -> the tables that have it, upper case, sorted by table.
using Catalogo = QHash<QString, QList<Coluna>>;

// A substring match: BIGINT counts through INT and numeric(10,2) through NUMERIC, while
// VARCHAR(20) matches nothing and is taken as text.
bool tipoNumerico(const QString &tipo)
{
    const QString t = tipo.toUpper();
    for (const char *n : {"INT", "NUMERIC", "DECIMAL", "REAL", "FLOAT", "DOUBLE", "MONEY", "BIT"})
        if (t.contains(QLatin1String(n)))
            return true;
    return false;
}

// Held for each access to g_catalogos, but not while a catalogue is being read from the database.
QMutex g_trava;
// One catalogue per database (backend, server and database name).
QHash<QString, Catalogo> g_catalogos;

QString identidade(const Database &db)
{
    const ConnectionParams &p = db.params();
    return backendName(p.backend) + u'|' + p.server + u'|' + p.database;
}

Catalogo leCatalogo(Database &db)
{
    // The three queries return the same aliases, so one loop below serves every engine; each of
    // them leaves views out.
    PoolQuery q;
    switch (db.backend()) {
    case Backend::Sqlite:
        q->sql(QStringLiteral("SELECT m.name AS TABNAME, c.name AS COLNAME, c.type AS COLTYPE "
                              "FROM sqlite_master m, pragma_table_info(m.name) c "
                              "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'"));
        break;
    case Backend::Postgres:
        q->sql(QStringLiteral("SELECT c.table_name AS TABNAME, c.column_name AS COLNAME, c.data_type AS COLTYPE "
                              "FROM information_schema.columns c "
                              "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
                              "AND t.table_name = c.table_name "
                              "WHERE c.table_schema = current_schema() AND t.table_type = 'BASE TABLE'"));
        break;
    case Backend::SqlServer:
        q->sql(QStringLiteral("SELECT C.TABLE_NAME AS TABNAME, C.COLUMN_NAME AS COLNAME, C.DATA_TYPE AS COLTYPE "
                              "FROM INFORMATION_SCHEMA.COLUMNS C "
                              "JOIN INFORMATION_SCHEMA.TABLES T ON T.TABLE_SCHEMA = C.TABLE_SCHEMA "
                              "AND T.TABLE_NAME = C.TABLE_NAME "
                              "WHERE T.TABLE_TYPE = 'BASE TABLE'"));
        break;
    }
    q->open();
    Catalogo catalogo;
    for (; !q->eof(); q->next()) {
        const QString tabela = q->field(QStringLiteral("TABNAME")).asString().toUpper();
        QList<Coluna> &tabelas = catalogo[q->field(QStringLiteral("COLNAME")).asString().toUpper()];
        // A table name that comes twice for one column, as from two SQL Server schemas, is kept
        // once, with the type of its first row.
        if (std::none_of(tabelas.cbegin(), tabelas.cend(), [&](const Coluna &c) { return c.tabela == tabela; }))
            tabelas << Coluna{tabela, tipoNumerico(q->field(QStringLiteral("COLTYPE")).asString())};
    }
    for (QList<Coluna> &tabelas : catalogo)
        std::sort(tabelas.begin(), tabelas.end(), [](const Coluna &a, const Coluna &b) { return a.tabela < b.tabela; });
    return catalogo;
}

// A name from the catalogue that is a plain identifier (it goes into the statement's text).
bool identificadorSimples(const QString &nome)
{
    // Only ASCII letters, digits and the underscore pass: PRF_ISN does, "A B" and an empty name do
    // not.
    if (nome.isEmpty())
        return false;
    for (QChar c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    return true;
}

} // namespace

QStringList fgTabelasComCampo(const QString &tabela, const QString &campo)
{
    Database &db = DM_GER->DB;
    const QString chave = identidade(db);
    QMutexLocker trava(&g_trava);
    auto it = g_catalogos.find(chave);
    if (it == g_catalogos.end()) {
        // The lock is released for the slow read. Two threads may then both read the same
        // catalogue, and the later insert replaces the earlier one. The iterator must be taken
        // from that insert, because the map may have changed meanwhile.
        trava.unlock();
        Catalogo lido = leCatalogo(db);
        trava.relock();
        it = g_catalogos.insert(chave, std::move(lido));
    }
    // An unknown column gives an empty list, and so no tables.
    const QList<Coluna> colunas = it->value(campo.toUpper());
    // Only columns of the key's own kind (a number compared with a text fails on PostgreSQL).
    std::optional<bool> numerica;
    // numerica stays unset when tabela itself lacks the column; the kind is then not compared and
    // each other table with the column is returned.
    for (const Coluna &c : colunas)
        if (c.tabela == tabela.toUpper())
            numerica = c.numerica;
    QStringList tabelas;
    for (const Coluna &c : colunas)
        if (c.tabela != tabela.toUpper() && (!numerica || c.numerica == *numerica))
            tabelas << c.tabela;
    return tabelas;
}

std::vector<UsoChave> fgUsosDaChave(const QString &tabela, const QString &campo, const QVariant &valor)
{
    std::vector<UsoChave> usos;
    // A null equals nothing in SQL, so it has no users and no query is needed.
    if (valor.isNull() || !identificadorSimples(campo))
        return usos;
    const QStringList tabelas = fgTabelasComCampo(tabela, campo);
    for (const QString &outra : tabelas) {
        if (!identificadorSimples(outra))
            continue;
        PoolQuery q;
        // Table and column names cannot be bound as parameters, hence the identifier checks above;
        // the value itself is bound.
        q->sql(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + outra + QStringLiteral(" WHERE ") + campo
               + QStringLiteral(" = :pChave"));
        // Bound with its own type: PostgreSQL compares an integer column with no text.
        switch (valor.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            q->param(QStringLiteral("pChave")) = valor.toLongLong();
            break;
        case QMetaType::Double:
            q->param(QStringLiteral("pChave")) = valor.toDouble();
            break;
        // Anything else, strings included, is compared as text.
        default:
            q->param(QStringLiteral("pChave")) = valor.toString();
            break;
        }
        q->open();
        // COUNT(*) without grouping gives exactly one row, so no eof test is needed before reading
        // it.
        if (const int n = q->field(QStringLiteral("QTD")).asInteger(); n > 0)
            usos.push_back({outra, n});
    }
    return usos;
}

// Uses of 2 rows in TAB_PEF and 1 row in TAB_PRF give two items, both with code 547, and a text of
// two lines.
DbError fgErroChaveEmUso(const std::vector<UsoChave> &usos)
{
    std::vector<DbErrorItem> itens;
    QStringList linhas;
    for (const UsoChave &u : usos) {
        const QString linha = QStringLiteral("O registro é usado por %1 registro(s) da tabela %2").arg(u.quantidade).arg(u.tabela);
        itens.push_back({kCodigoChaveEmUso, linha});
        linhas << linha;
    }
    return DbError(linhas.join(u'\n'), std::move(itens));
}

void fgVerificaChaveEmUso(const QString &tabela, const QString &campo, const QVariant &valor)
{
    const std::vector<UsoChave> usos = fgUsosDaChave(tabela, campo, valor);
    if (!usos.empty())
        throw fgErroChaveEmUso(usos);
}

void fgEsqueceCatalogoChaves()
{
    QMutexLocker trava(&g_trava);
    g_catalogos.clear();
}
