/*
 * Builds a database by running SQL files from the program's Qt resources on an open connection,
 * then points the agency's folder parameters at real directories. The resource files are listed
 * sorted by name, so their names decide the order in which tables and rows are loaded. The schema
 * has to run before the demo rows, and the folders come last because that step reads and updates
 * parameter rows which must already be there. Statements run on the caller's connection, and no
 * transaction is opened here.
 */
#include "database_builder.h"

#include "platform/db/query.h"
#include "platform/db/schema_loader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace dbbuilder {

QStringList embeddedFiles(const QString &kind)
{
    QDir dir(QStringLiteral(":/db/") + kind);
    QStringList out;
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

void createSchema(Database &db)
{
    if (db.backend() == Backend::Postgres)
        schema::runFile(db, QStringLiteral(":/db/compat/postgres.sql"));
    for (const QString &f : embeddedFiles(QStringLiteral("schema")))
        schema::runFile(db, f);
}

void loadDemo(Database &db)
{
    for (const QString &f : embeddedFiles(QStringLiteral("demo")))
        schema::runFile(db, f);
}

namespace {

struct FolderParameter
{
    const char *table;
    const char *column;
    const char *name;   // the folder's name when the parameter is empty
};

const FolderParameter kFolders[] = {
    {"TAB_PRM", "PRM_DES_DIR_MOD", "modelos"},
    {"TAB_PRM", "PRM_DES_DIR_ADM", "contratos/administracao"},
    {"TAB_PRM", "PRM_DES_DIR_VEN", "contratos/venda"},
    {"TAB_PRM", "PRM_DES_DIR_ALU", "contratos/locacao"},
    {"TAB_PRM", "PRM_DES_DIR_OUT", "saida"},
    {"TAB_PRM", "PRM_DES_DIR_REM", "remessa"},
    {"TAB_PRM", "PRM_DES_DIR_IMG", "imagens"},
    {"TAB_PR3", "PR3_DES_DIR_DOCS_ARQ", "documentos"},
    {"TAB_PR5", "PR5_DES_DIR_BAK", "backup"},
};

// A folder as the agency's Windows workstations write it: a drive letter or a share.
bool windowsFolder(const QString &value)
{
    static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    return drive.match(value).hasMatch() || value.startsWith(QStringLiteral("\\\\"));
}

} // namespace

void placeFolders(Database &db, const QString &base)
{
    const QDir root(base);
    Query q(db.connectionName());
    for (const FolderParameter &f : kFolders) {
        const QString table = QLatin1String(f.table), column = QLatin1String(f.column);
        bool present = false;
        // Compared without regard to case because backends report unquoted names differently;
        // PostgreSQL, for one, folds them to lower case.
        for (const ColumnInfo &c : db.columns(table))
            present = present || c.name.compare(column, Qt::CaseInsensitive) == 0;
        if (!present)
            continue;
        // The names come from the fixed list above, never from outside.
        q.sql(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
        q.open();
        if (q.eof())
            continue;
        const QString value = q.field(0).asString().trimmed();
        if (windowsFolder(value) || QDir::isAbsolutePath(value))
            continue;
        // Backslashes become slashes before the check for "..", so "..\fotos" is caught as well as
        // "../fotos". Whole segments are compared, so a name such as "a..b" passes.
        const QString relative = value.isEmpty() ? QLatin1String(f.name) : QString(value).replace(u'\\', u'/');
        if (relative.split(u'/').contains(QStringLiteral("..")))
            continue;
        const QString folder = QDir::cleanPath(root.absoluteFilePath(relative));
        if (!QDir().mkpath(folder))
            throw DbError(QStringLiteral("não foi possível criar a pasta ") + folder);
        q.sql(QStringLiteral("UPDATE %1 SET %2 = :pPasta").arg(table, column));
        // cleanPath drops a trailing slash, so it is put back here. On a second run the stored
        // value is absolute and is kept.
        q.param(QStringLiteral("pPasta")) = folder + u'/';
        q.execSql();
    }
}

} // namespace dbbuilder
