// zorvan-db create --driver sqlite|postgres|sqlserver --database NAME [--server HOST[:PORT]]
//                  [--user USER] [--demo] [--scale N]
// Creates the customer database's tables and fills them with the demo agency or with a
// generated one, with the agency's folders beside it ("NAME-arquivos"). The password comes
// from ZORVAN_DB_PASSWORD, never from the command line.

#include "database_builder.h"

#include "platform/db/query.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "zorvan-db: %s\n", message.toUtf8().constData());
    return 2;
}

// PostgreSQL: creates the database when it does not exist yet.
void ensurePostgresDatabase(const ConnectionParams &params)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(params.database).hasMatch())
        throw DbError(QStringLiteral("nome de banco inválido: ") + params.database);
    ConnectionParams admin = params;
    admin.database = QStringLiteral("postgres");
    Database server(QStringLiteral("ZORVAN_DB_ADMIN"));
    server.setParams(admin);
    server.open();
    Query q(QStringLiteral("ZORVAN_DB_ADMIN"));
    q.sql(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :pNome"));
    q.param(QStringLiteral("pNome")) = params.database;
    q.open();
    if (q.eof()) {
        q.sql(QStringLiteral("CREATE DATABASE ") + params.database);
        q.execSql();
    }
    server.close();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvan-db"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Creates a customer database for the synchroniser."));
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("create"), QStringLiteral("create the tables and fill them"));
    cli.addOption({QStringLiteral("driver"), QStringLiteral("sqlite, postgres or sqlserver"), QStringLiteral("driver"),
                   QStringLiteral("sqlite")});
    cli.addOption({QStringLiteral("database"), QStringLiteral("database name (SQLite: the file)"), QStringLiteral("name")});
    cli.addOption({QStringLiteral("server"), QStringLiteral("server host[:port]"), QStringLiteral("host"),
                   QStringLiteral("127.0.0.1")});
    cli.addOption({QStringLiteral("user"), QStringLiteral("database user"), QStringLiteral("user")});
    cli.addOption({QStringLiteral("demo"), QStringLiteral("fill with the demo agency")});
    cli.addOption({QStringLiteral("scale"), QStringLiteral("fill with a generated agency N times a realistic size"),
                   QStringLiteral("N")});
    cli.process(app);

    if (cli.positionalArguments() != QStringList{QStringLiteral("create")})
        return fail(QStringLiteral("use: zorvan-db create --driver ... --database ... [--demo] [--scale N]"));
    const auto backend = backendFromName(cli.value(QStringLiteral("driver")));
    if (!backend)
        return fail(QStringLiteral("driver desconhecido: ") + cli.value(QStringLiteral("driver")));
    if (!cli.isSet(QStringLiteral("database")))
        return fail(QStringLiteral("informe --database"));
    int scale = 0;
    if (cli.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        scale = cli.value(QStringLiteral("scale")).toInt(&ok);
        if (!ok || scale < 1 || scale > 1000)
            return fail(QStringLiteral("--scale espera um número de 1 a 1000"));
    }

    ConnectionParams params;
    params.backend = *backend;
    params.database = cli.value(QStringLiteral("database"));
    params.server = cli.value(QStringLiteral("server"));
    params.user = cli.isSet(QStringLiteral("user")) ? cli.value(QStringLiteral("user"))
                                                    : (*backend == Backend::Postgres ? QStringLiteral("postgres")
                                                                                     : QStringLiteral("velmaroi"));
    params.password = qEnvironmentVariable("ZORVAN_DB_PASSWORD");

    try {
        if (*backend == Backend::Sqlite) {
            if (QFileInfo::exists(params.database))
                return fail(QStringLiteral("o arquivo já existe: ") + params.database);
            QFile f(params.database);
            if (!f.open(QIODevice::WriteOnly))
                return fail(QStringLiteral("não foi possível criar ") + params.database + QStringLiteral(": ") +
                            f.errorString());
        } else if (*backend == Backend::Postgres) {
            ensurePostgresDatabase(params);
        }
        Database db;
        db.setParams(params);
        db.open();
        QElapsedTimer clock;
        clock.start();
        dbbuilder::createSchema(db);
        if (cli.isSet(QStringLiteral("demo")))
            dbbuilder::loadDemo(db);
        if (scale > 0)
            dbbuilder::generateAgency(db, scale);
        if (cli.isSet(QStringLiteral("demo")) || scale > 0) {
            // The agency's folders beside its database (an SQLite file) or in the current
            // folder, so a fresh agency stores photos and documents as it is.
            const QFileInfo arquivo(params.database);
            const QString pastas = *backend == Backend::Sqlite
                                       ? arquivo.absoluteDir().absoluteFilePath(arquivo.completeBaseName() +
                                                                                QStringLiteral("-arquivos"))
                                       : QDir::current().absoluteFilePath(params.database + QStringLiteral("-arquivos"));
            dbbuilder::placeFolders(db, pastas);
        }
        db.close();
        std::printf("zorvan-db: %s criado em %.1f s\n", params.database.toUtf8().constData(),
                    double(clock.elapsed()) / 1000.0);
    } catch (const std::exception &e) {
        if (*backend == Backend::Sqlite)
            QFile::remove(params.database);
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
