#include "database_builder.h"

#include "platform/db/schema_loader.h"

#include <QDir>
#include <QFile>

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

} // namespace dbbuilder
