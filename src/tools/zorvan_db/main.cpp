// zorvan-db create --driver sqlite|postgres|sqlserver --database NAME [--server HOST[:PORT]]
//                  [--user USER] [--demo] [--scale N]; --help, --version.
// Creates the customer database's tables and fills them with the demo agency or with a
// generated one, with the agency's folders beside it ("NAME-arquivos"). The password comes
// from ZORVAN_DB_PASSWORD, never from the command line.

#include "database_builder.h"

#include "platform/db/query.h"

#include "platform/ui/console_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

const char *const kAjuda =
    "Uso: zorvan-db create --database NOME [--driver sqlite|postgres|sqlserver]\n"
    "                 [--server HOST[:PORTA]] [--user USUARIO] [--demo] [--scale N]\n"
    "\n"
    "Cria as tabelas do banco de dados da imobiliária e as preenche com a imobiliária de\n"
    "demonstração ou com uma imobiliária gerada. A senha do banco vem da variável\n"
    "ZORVAN_DB_PASSWORD, nunca da linha de comando. Com --demo ou --scale cria também as\n"
    "pastas da imobiliária (NOME-arquivos, ao lado do arquivo SQLite ou na pasta atual) e\n"
    "grava seus caminhos nos parâmetros de pastas.\n"
    "\n"
    "Opções:\n"
    "  --database NOME    nome do banco (SQLite: o arquivo, que não pode existir)\n"
    "  --driver NOME      sqlite, postgres ou sqlserver (padrão: sqlite)\n"
    "  --server HOST      servidor, HOST ou HOST:PORTA (padrão: 127.0.0.1)\n"
    "  --user USUARIO     usuário do banco (padrão: postgres no PostgreSQL, velmaroi nos outros)\n"
    "  --demo             preenche com a imobiliária de demonstração\n"
    "  --scale N          preenche com uma imobiliária gerada de N vezes um tamanho real (1 a 1000)\n"
    "  -h, --help         mostra esta ajuda e termina\n"
    "  -v, --version      mostra a versão e termina\n"
    "\n"
    "Códigos de saída:\n"
    "  0  banco criado; --help e --version\n"
    "  1  o banco não pôde ser criado (o arquivo já existe, o servidor recusou...)\n"
    "  2  linha de comando recusada\n";

// One line on standard error (whole lines, whatever the message holds), with its code.
int falha(const QString &message, int codigo)
{
    // The message can hold several lines, such as a driver's error text; consoleLines gets the
    // prefix and returns the finished bytes, which are written by length.
    const QByteArray bytes = ui::consoleLines(QStringLiteral("zorvan-db: "), message);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    return codigo;
}

// Exit code 2 is kept for a refused command line, so a script can tell it from code 1, which main
// returns when the creation itself fails.
int recusa(const QString &message)
{
    return falha(message + QStringLiteral(" (zorvan-db --help mostra as opções)"), 2);
}

// The command line, read as the program's options only: "--nome valor" or "--nome=valor".
struct Linha
{
    QStringList posicionais;
    // Values by option name, without the dashes. Presence is asked of chaves instead, because a
    // given but empty value and an absent option both read as an empty string here.
    QHash<QString, QString> valores;
    QSet<QString> chaves;
    // The first problem found, or empty. Later ones don't replace it.
    QString erro;
    bool ajuda = false;
    bool versao = false;
};

// Walks the arguments once from index 1, past the program name. Nothing is printed or refused
// here: main looks at ajuda and versao first, then at erro, so a request for help wins over a
// mistake elsewhere on the line.
Linha leLinha(const QStringList &args)
{
    static const QStringList comValor = {QStringLiteral("driver"), QStringLiteral("database"),
                                         QStringLiteral("server"), QStringLiteral("user"), QStringLiteral("scale")};
    static const QStringList semValor = {QStringLiteral("demo")};
    Linha l;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"-h" || a == u"--help") {
            l.ajuda = true;
            return l;
        }
        if (a == u"-v" || a == u"--version") {
            l.versao = true;
            return l;
        }
        // After an error the loop goes on only to look for a help or version option; other
        // arguments are passed over.
        if (!l.erro.isEmpty())
            continue;
        if (!a.startsWith(u'-')) {
            l.posicionais << a;
            continue;
        }
        // An argument with a single dash, such as "-x", leaves the name empty; that matches
        // neither list and ends as an unknown option.
        QString nome = a.startsWith(QStringLiteral("--")) ? a.mid(2) : QString();
        QString valor;
        bool temValor = false;
        // Split at the first equals sign, so "--database=a=b" gives the name "database" and the
        // value "a=b".
        if (const qsizetype eq = nome.indexOf(u'='); eq >= 0) {
            valor = nome.mid(eq + 1);
            nome = nome.left(eq);
            temValor = true;
        }
        if (comValor.contains(nome)) {
            if (!temValor) {
                if (i + 1 >= args.size()) {
                    l.erro = QStringLiteral("falta o valor de --") + nome;
                    continue;
                }
                // The next argument is taken as it stands, even when it begins with a dash:
                // "--user --help" makes "--help" the user's name. A repeated option keeps its last
                // value.
                valor = args[++i];
            }
            l.valores.insert(nome, valor);
            l.chaves.insert(nome);
        } else if (semValor.contains(nome) && !temValor) {
            l.chaves.insert(nome);
        } else {
            l.erro = QStringLiteral("opção desconhecida: ") + a;
        }
    }
    return l;
}

// PostgreSQL: creates the database when it does not exist yet.
void ensurePostgresDatabase(const ConnectionParams &params)
{
    // The name is joined into CREATE DATABASE further down, where PostgreSQL takes no bound
    // parameter, so only letters, digits and underscores, not starting with a digit, get through.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(params.database).hasMatch())
        throw DbError(QStringLiteral("nome de banco inválido: ") + params.database);
    // The wanted database may not exist yet, so the same server and login are used with the
    // maintenance database instead. The separate connection name keeps this session apart from the
    // main one.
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
        // PostgreSQL refuses this statement inside a transaction, so none may be opened around it.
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
    const Linha cli = leLinha(QCoreApplication::arguments());
    if (cli.ajuda) {
        std::fputs(kAjuda, stdout);
        return 0;
    }
    if (cli.versao) {
        std::printf("zorvan-db %s\n", ZORVAN_VERSION);
        return 0;
    }
    if (!cli.erro.isEmpty())
        return recusa(cli.erro);
    // Exactly one positional argument is accepted, and it must be "create"; none, or an extra
    // word, is refused.
    if (cli.posicionais != QStringList{QStringLiteral("create")})
        return recusa(QStringLiteral("uso: zorvan-db create --database NOME [--driver ...] [--demo] [--scale N]"));
    const QString driver = cli.valores.value(QStringLiteral("driver"), QStringLiteral("sqlite"));
    const auto backend = backendFromName(driver);
    if (!backend)
        return recusa(QStringLiteral("driver desconhecido: ") + driver);
    if (!cli.chaves.contains(QStringLiteral("database")))
        return recusa(QStringLiteral("informe --database"));
    int scale = 0;
    // toInt reports failure for text such as "10x", so such input is refused rather than read as
    // 10. Without the option scale stays 0, which means that no agency is generated.
    if (cli.chaves.contains(QStringLiteral("scale"))) {
        bool ok = false;
        scale = cli.valores.value(QStringLiteral("scale")).toInt(&ok);
        if (!ok || scale < 1 || scale > 1000)
            return recusa(QStringLiteral("--scale espera um número de 1 a 1000"));
    }

    ConnectionParams params;
    params.backend = *backend;
    params.database = cli.valores.value(QStringLiteral("database"));
    params.server = cli.valores.value(QStringLiteral("server"), QStringLiteral("127.0.0.1"));
    params.user = cli.chaves.contains(QStringLiteral("user")) ? cli.valores.value(QStringLiteral("user"))
                                                    : (*backend == Backend::Postgres ? QStringLiteral("postgres")
                                                                                     : QStringLiteral("velmaroi"));
    params.password = qEnvironmentVariable("ZORVAN_DB_PASSWORD");

    try {
        if (*backend == Backend::Sqlite) {
            // This must return before the file is opened and must not throw: the handler below
            // deletes the SQLite file, and an existing database would be lost with it.
            if (QFileInfo::exists(params.database))
                return falha(QStringLiteral("o arquivo já existe: ") + params.database, 1);
            // Creates an empty file, which SQLite accepts as a new database, and shows early
            // whether the path can be written. It is closed at the end of this block, before the
            // connection opens it.
            QFile f(params.database);
            if (!f.open(QIODevice::WriteOnly))
                return falha(QStringLiteral("não foi possível criar ") + params.database + QStringLiteral(": ") +
                                 f.errorString(), 1);
        } else if (*backend == Backend::Postgres) {
            ensurePostgresDatabase(params);
        }
        Database db;
        db.setParams(params);
        db.open();
        QElapsedTimer clock;
        clock.start();
        dbbuilder::createSchema(db);
        // With both options the demo goes in first, since the generator takes its keys from the
        // largest ones already stored and reuses the registries it finds.
        if (cli.chaves.contains(QStringLiteral("demo")))
            dbbuilder::loadDemo(db);
        if (scale > 0)
            dbbuilder::generateAgency(db, scale);
        if (cli.chaves.contains(QStringLiteral("demo")) || scale > 0) {
            // The agency's folders beside its database (an SQLite file) or in the current
            // folder, so a fresh agency stores photos and documents as it is.
            const QFileInfo arquivo(params.database);
            // For SQLite "dados/agencia.db" leads to "dados/agencia-arquivos"; completeBaseName
            // drops just the last suffix, so "a.b.db" gives "a.b-arquivos". On a server the
            // database name is used under the current directory.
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
        // A half-filled SQLite file is removed so that the same command can be run again. On a
        // server the database and whatever was already stored in it stay.
        if (*backend == Backend::Sqlite)
            QFile::remove(params.database);
        return falha(QString::fromUtf8(e.what()), 1);
    }
    return 0;
}
