/*
 * Reads the private settings from an ini file and the environment into one PrivateSettings object,
 * and derives the work folder and the web database path from it. The first privateSettings() call
 * runs loadPrivateSettings(), which writes a commented template when there is no file, parses the
 * file, lets environment variables override it and leaves the result in a cache that serves later
 * calls until reloadPrivateSettings() replaces it. An unusable number or choice does not stop the
 * load: a message goes into problems and a default stands. The template is built from the
 * catalogue, while the loader names each key itself.
 */
#include "platform/settings/private_settings.h"
#include "platform/settings/settings_catalogue.h"

#include "platform/files/path_map.h"
#include "platform/files/safe_files.h"
#include "platform/text/control_chars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A variable that is set but empty still wins, so it can blank out a value of the file. Only an
// unset one lets the fallback through.
QString fromEnv(const char *name, const QString &fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
}

void createTemplate(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Made with mode 0600 from the first byte: there is no moment at which others could
    // open it.
    const int fd = files::openForWriting(path, O_WRONLY | O_CREAT | O_EXCL, 0600, nullptr);
    // This also covers a file that appeared since the caller's check: O_EXCL refuses an existing
    // path, so its contents are left alone. The load then simply goes on.
    if (fd < 0)
        return;
    QFile f;
    // AutoCloseHandle passes the descriptor to f, which closes it when it goes out of scope. If
    // this open fails, the descriptor is still ours and is closed by hand.
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    f.write(privateSettingsTemplate());
}

// The values of the file by "section/key", each as written after its '=': blanks around it
// trimmed and one pair of enclosing double quotes removed, nothing else interpreted. A
// password may hold ',', ';', '#', '\\' or '@' and still reach the server as it was typed.
QHash<QString, QString> parseValues(const QByteArray &contents)
{
    // Keys are kept in the exact case of the file, and when one occurs twice the first stands. A
    // key above the first section heading is stored with an empty section, as "/key", which no
    // lookup of the loader asks for.
    QHash<QString, QString> values;
    QString section;
    const QStringList lines = QString::fromUtf8(contents).split(u'\n');
    for (QString line : lines) {
        // Trimming also drops the carriage return of a file with Windows line ends. A comment
        // counts only at the start of a line, so in host=a ;b the value is a ;b.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // Split at the first '=', so later ones belong to the value: password = "a=b;c" gives the
        // key password and the value a=b;c.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Quotes keep blanks at the ends of a value, as the trimming is done before they come off.
        // The length test leaves a lone quote character as it is, since it would be both front and
        // back.
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        const QString key = section + u'/' + line.left(eq).trimmed();
        if (!values.contains(key))
            values.insert(key, value);
    }
    return values;
}

// The file's values, or nothing with the reason added to `problems`: a file that is not a
// regular one (a pipe would block the start), or one that group or others may read.
QHash<QString, QString> readValues(const QString &path, QStringList &problems)
{
    QString error;
    const std::optional<QByteArray> contents = files::readRegularFile(path, &error);
    if (!contents) {
        problems << QStringLiteral("O arquivo de configurações privadas não pode ser lido: ") + error + u'.';
        return {};
    }
    // stat() follows a symbolic link, so the mode tested is that of the file it leads to. The mask
    // covers all rights of group and others: 0640 & 077 is 040 and is refused, 0600 & 077 is 0 and
    // passes. A refused file gives no values at all; the environment and the defaults then decide.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) != 0) {
        problems << QStringLiteral("O arquivo de configurações privadas %1 pode ser lido ou alterado por outros "
                                   "usuários e não foi usado; corrija com: chmod 600 '%1'")
                        .arg(path);
        return {};
    }
    return parseValues(*contents);
}

// A whole number from `low` to `high`; the value as typed goes into the problem, so only
// settings that hold no secret use it.
int number(const QString &text, const QString &name, int low, int high, int fallback, QStringList &problems)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok && n >= low && n <= high)
        return n;
    problems << QStringLiteral("Valor inválido para %1: \"%2\" (use um número de %3 a %4).").arg(name, text).arg(low).arg(high);
    return fallback;
}

} // namespace

// The template follows this order and opens a heading whenever the part before the slash changes,
// so the settings of one section must stay together. The loader does not read this list: it
// repeats the keys and variable names, and takes its defaults from PrivateSettings or a literal
// fallback. A setting added, renamed or given another default here needs the same change there, or
// the template would tell the user something that does not hold.
const QList<PrivateSetting> &privateSettingsCatalogue()
{
    static const QList<PrivateSetting> catalogue = {
        {"database/driver", "ZORVAN_DB_DRIVER", "sqlserver",
         "Database driver: sqlserver (SQL Server through FreeTDS), postgres or sqlite."},
        {"database/user", "ZORVAN_DB_USER", "velmaroi", "Database user."},
        {"database/password", "ZORVAN_DB_PASSWORD", "", "Database password."},
        {"database/sqlite_cache_mb", "ZORVAN_SQLITE_CACHE_MB", "16",
         "Page cache of an SQLite customer database in MB, 1 to 4096."},
        {"db/statement_timeout", "ZORVAN_DB_STATEMENT_TIMEOUT", "300",
         "Longest wait for the database in seconds: one statement, one lock, a busy SQLite file."},
        {"ftp/host", "ZORVAN_FTP_HOST", "", "BI service FTP host."},
        {"ftp/port", "ZORVAN_FTP_PORT", "21", "BI service FTP port."},
        {"ftp/user", "ZORVAN_FTP_USER", "ftpzorvan", "BI service FTP user."},
        {"ftp/password", "ZORVAN_FTP_PASSWORD", "", "BI service FTP password."},
        {"ftp/connect_timeout", "ZORVAN_FTP_CONNECT_TIMEOUT", "30", "FTP connect and login time-out in seconds."},
        {"ftp/reply_timeout", "ZORVAN_FTP_REPLY_TIMEOUT", "120", "FTP wait for one reply of the server, in seconds."},
        {"ftp/stall_timeout", "ZORVAN_FTP_STALL_TIMEOUT", "60",
         "FTP transfer that moves no byte (or waits for its end), in seconds."},
        {"ftp/max_listing_mb", "ZORVAN_FTP_MAX_LISTING_MB", "32",
         "Largest listing of a remote FTP folder read, in MB (1 to 4096); a longer one is given up."},
        {"ftp/proxy_type", "ZORVAN_FTP_PROXY_TYPE", "http",
         "How the portal feeds' FTP uses the proxy of the system parameters: http (CONNECT tunnel) or socks5."},
        {"paths/work_dir", "ZORVAN_WORK_DIR", "",
         "Work folder (extracts, daily system log); empty: ~/.local/share/zorvan/temp, mode 0700."},
        {"paths/keep_merge_data", "ZORVAN_KEEP_MERGE_DATA", "0",
         "1 keeps the mail-merge data file MALA.PAR after the merge, for inspection."},
        {"paths/web_database", "ZORVAN_WEB_DATABASE", "",
         "Agency web-site database, an SQLite file; empty: velmaroweb.db in the work folder."},
        {"paths/map", "ZORVAN_PATH_MAP", "",
         "Windows folders of the system parameters and the local folders that stand for them, "
         "e.g. C:\\VELMARO=/srv/velmaro;\\\\SERVIDOR\\velmaro=/mnt/velmaro"},
        {"security/user_password_key", "ZORVAN_USER_PASSWORD_KEY", "",
         "Key of user passwords still kept in the old scrambled form, 1 to 65535; the same on every workstation."},
        {"web/password_secret", "ZORVAN_WEB_PASSWORD_SECRET", "",
         "Secret the people's web-site passwords are made with, at least 16 characters; the same on every "
         "workstation. Empty: no web password is made."},
        {"web/mysql_database", "ZORVAN_WEB_MYSQL_DATABASE", "vespran_locacao",
         "Web-site database on the MySQL server of the system parameters."},
        {"web/mysql_port", "ZORVAN_WEB_MYSQL_PORT", "3306", "Port of that MySQL server."},
        {"web/http_timeout", "ZORVAN_HTTP_TIMEOUT", "60",
         "Longest wait in seconds for the CasaAki and DealerNet services."},
        {"web/max_answer_mb", "ZORVAN_HTTP_MAX_ANSWER_MB", "16",
         "Largest answer of a web service read, in MB (1 to 4096); a longer one ends the call."},
        {"web/map_url", "ZORVAN_MAP_URL", "",
         "Map service's place page the property search's map appends the address to; empty: no map."},
        {"casaaki/url", "ZORVAN_CASAAKI_URL", "", "CasaAki batch service address; empty: not configured."},
        {"casaaki/wsdl", "ZORVAN_CASAAKI_WSDL", "",
         "CasaAki service description, read only when the address is empty."},
        {"dealernet/namespace", "ZORVAN_DEALERNET_NAMESPACE", "", "DealerNet gateway namespace; empty: not configured."},
        {"dealernet/url", "ZORVAN_DEALERNET_URL", "", "DealerNet gateway address."},
        {"dealernet/wsdl", "ZORVAN_DEALERNET_WSDL", "",
         "DealerNet service description, read only when the address is empty."},
        {"tools/calculator", "ZORVAN_CALCULATOR", "",
         "Calculator the contract wizard starts, a command run without a shell; empty: the first of "
         "gnome-calculator, kcalc, galculator, mate-calc, xcalc found."},
        {"nfse/namespace", "ZORVAN_NFSE_NAMESPACE", "http://homologacao.ginfes.com.br",
         "Service-invoice (NFS-e) web service namespace."},
        {"nfse/url", "ZORVAN_NFSE_URL", "https://homologacao.ginfes.com.br/ServiceGinfesImpl",
         "Service-invoice (NFS-e) web service address."},
        {"inspection/url", "ZORVAN_INSPECTION_URL", "",
         "Address of the property-inspection web service; empty: not configured."},
        {"mail/password", "ZORVAN_MAIL_PASSWORD", "",
         "Password of the agency's sending mail account; empty: the mail password of the system parameters."},
        {"mail/ca_file", "ZORVAN_MAIL_CA_FILE", "",
         "Certificates the mail server's is checked against; empty: the system's."},
        {"mail/connect_timeout", "ZORVAN_MAIL_CONNECT_TIMEOUT", "30",
         "Mail connect time-out in seconds, without TLS (with TLS it is 20)."},
        {"mail/allow_plain_login", "ZORVAN_MAIL_ALLOW_PLAIN_LOGIN", "0",
         "1 lets the mail password go in clear to a server that offers no STARTTLS."},
        {"zap/relay_host", "ZORVAN_ZAP_RELAY_HOST", "", "ZAP relay FTP server, host or host:port; empty: not configured."},
        {"zap/relay_user", "ZORVAN_ZAP_RELAY_USER", "", "ZAP relay FTP user."},
        {"zap/relay_password", "ZORVAN_ZAP_RELAY_PASSWORD", "", "ZAP relay FTP password."},
        {"zap/relay_page", "ZORVAN_ZAP_RELAY_PAGE", "",
         "Host of the ZAP relay's confirmation page; always reached over https, also when given as http://, "
         "as its address carries the password."},
        {"printer/matrix", "ZORVAN_MATRIX_PRINTER", "",
         "Where the matrix printer ports LPT1 to LPT9 and PRN go: a print queue's name, or an absolute path of a "
         "file or device; empty: the default print queue, raw."},
        {"printer/matrix_codepage", "ZORVAN_MATRIX_PRINTER_CODEPAGE", "cp1252",
         "Code page of the matrix printer's bytes: cp1252, cp850 or cp437."},
    };
    return catalogue;
}

// The entry ftp/port becomes, under the heading [ftp], a comment line with its description and
// variable and then ;port=21. As every key is commented out, a fresh template sets nothing when it
// is read back.
QByteArray privateSettingsTemplate()
{
    QByteArray text = "; Private settings of the synchroniser. Keep this file readable by its owner only.\n"
                      "; Every setting is listed with its default, commented out: remove the ';' before a key\n"
                      "; to set it. The environment variable named beside each wins over this file.\n";
    QString section;
    for (const PrivateSetting &s : privateSettingsCatalogue()) {
        const QString key = QString::fromUtf8(s.key);
        const qsizetype slash = key.indexOf(u'/');
        if (key.left(slash) != section) {
            section = key.left(slash);
            text += "\n[" + section.toUtf8() + "]\n";
        }
        text += QByteArray("; ") + s.description + " (" + s.variable + ")\n";
        text += ';' + key.mid(slash + 1).toUtf8() + '=' + s.defaultValue + '\n';
    }
    return text;
}

// The first variable names the file itself, while XDG_CONFIG_HOME names only the folder that
// zorvan/private.ini goes under. Unlike in fromEnv(), an empty variable counts as unset here. The
// path is only computed; nothing is created.
QString privateSettingsPath()
{
    const QString env = qEnvironmentVariable("ZORVAN_SETTINGS");
    if (!env.isEmpty())
        return env;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("zorvan/private.ini"));
}

PrivateSettings loadPrivateSettings()
{
    PrivateSettings s;
    const QString path = privateSettingsPath();
    // exists() follows links, so a link whose target is gone looks like no file. The isSymLink()
    // test keeps a template from being made there, and the second exists() then skips the reading,
    // so only the environment and the defaults apply.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        createTemplate(path);
    QHash<QString, QString> f;
    if (QFileInfo::exists(path))
        f = readValues(path, s.problems);
    // The file's value, then the environment's, which wins.
    const auto value = [&f](const char *key, const char *variable, const QString &fallback) {
        return fromEnv(variable, f.value(QLatin1String(key), fallback));
    };
    // The parameter into is both default and destination: it enters with the value PrivateSettings
    // gave it and changes only for a number in range. An empty text keeps it without a problem. As
    // an empty variable wins over the file, it brings the default back even when the file sets a
    // number.
    const auto whole = [&](const char *key, const char *variable, const char *name, int low, int high, int &into) {
        const QString text = value(key, variable, QString());
        if (!text.isEmpty())
            into = number(text,
                          QString::fromUtf8(name) + QStringLiteral(" (") + QLatin1String(key) + QStringLiteral(" ou ")
                              + QLatin1String(variable) + u')',
                          low, high, into, s.problems);
    };
    s.dbDriver = value("database/driver", "ZORVAN_DB_DRIVER", s.dbDriver);
    s.dbUser = value("database/user", "ZORVAN_DB_USER", s.dbUser);
    s.dbPassword = value("database/password", "ZORVAN_DB_PASSWORD", QString());
    whole("db/statement_timeout", "ZORVAN_DB_STATEMENT_TIMEOUT", "o tempo limite de espera pelo banco de dados", 1,
          86400, s.dbStatementTimeoutSeconds);
    s.ftpHost = value("ftp/host", "ZORVAN_FTP_HOST", QString());
    s.ftpUser = value("ftp/user", "ZORVAN_FTP_USER", s.ftpUser);
    s.ftpPassword = value("ftp/password", "ZORVAN_FTP_PASSWORD", QString());
    whole("ftp/port", "ZORVAN_FTP_PORT", "a porta do servidor FTP", 1, 65535, s.ftpPort);
    whole("ftp/connect_timeout", "ZORVAN_FTP_CONNECT_TIMEOUT", "o tempo limite de conexão FTP", 1, 3600,
          s.ftpConnectTimeoutSeconds);
    whole("ftp/reply_timeout", "ZORVAN_FTP_REPLY_TIMEOUT", "o tempo limite de resposta FTP", 1, 3600,
          s.ftpReplyTimeoutSeconds);
    whole("ftp/stall_timeout", "ZORVAN_FTP_STALL_TIMEOUT", "o tempo limite de transferência FTP parada", 1, 3600,
          s.ftpStallTimeoutSeconds);
    whole("ftp/max_listing_mb", "ZORVAN_FTP_MAX_LISTING_MB", "o tamanho máximo da listagem de uma pasta FTP em MB", 1,
          4096, s.ftpMaxListingMb);
    s.workDir = value("paths/work_dir", "ZORVAN_WORK_DIR", QString());
    // Any text but an empty one and 0 switches this on, so even "false" does. The setting
    // mail/allow_plain_login below is read the same way.
    const QString guardaMala = value("paths/keep_merge_data", "ZORVAN_KEEP_MERGE_DATA", QString()).trimmed();
    s.keepMergeData = !guardaMala.isEmpty() && guardaMala != u"0";
    s.webDatabase = value("paths/web_database", "ZORVAN_WEB_DATABASE", QString());
    s.webMysqlDatabase = value("web/mysql_database", "ZORVAN_WEB_MYSQL_DATABASE", QStringLiteral("vespran_locacao"));
    whole("web/mysql_port", "ZORVAN_WEB_MYSQL_PORT", "a porta do servidor MySQL do site", 1, 65535, s.webMysqlPort);
    s.casaAkiUrl = value("casaaki/url", "ZORVAN_CASAAKI_URL", QString());
    s.casaAkiWsdl = value("casaaki/wsdl", "ZORVAN_CASAAKI_WSDL", QString());
    s.dealerNetNamespace = value("dealernet/namespace", "ZORVAN_DEALERNET_NAMESPACE", QString());
    s.dealerNetUrl = value("dealernet/url", "ZORVAN_DEALERNET_URL", QString());
    s.dealerNetWsdl = value("dealernet/wsdl", "ZORVAN_DEALERNET_WSDL", QString());
    whole("web/http_timeout", "ZORVAN_HTTP_TIMEOUT", "o tempo limite dos serviços web dos portais", 1, 3600,
          s.webHttpTimeoutSeconds);
    whole("web/max_answer_mb", "ZORVAN_HTTP_MAX_ANSWER_MB", "o tamanho máximo da resposta de um serviço web em MB", 1,
          4096, s.webMaxAnswerMb);
    s.mapUrl = value("web/map_url", "ZORVAN_MAP_URL", QString());
    s.calculator = value("tools/calculator", "ZORVAN_CALCULATOR", QString());
    s.nfseNamespace = value("nfse/namespace", "ZORVAN_NFSE_NAMESPACE", s.nfseNamespace);
    s.nfseUrl = value("nfse/url", "ZORVAN_NFSE_URL", s.nfseUrl);
    s.inspectionUrl = value("inspection/url", "ZORVAN_INSPECTION_URL", QString());
    s.mailPassword = value("mail/password", "ZORVAN_MAIL_PASSWORD", QString());
    s.mailCaFile = value("mail/ca_file", "ZORVAN_MAIL_CA_FILE", QString());
    whole("mail/connect_timeout", "ZORVAN_MAIL_CONNECT_TIMEOUT", "o tempo limite de conexão com o servidor de e-mail", 1,
          3600, s.mailConnectTimeoutSeconds);
    // The key is a secret: a value that is not a key is refused without being repeated.
    const QString chave = value("security/user_password_key", "ZORVAN_USER_PASSWORD_KEY", QString()).trimmed();
    // An empty key is allowed and leaves userPasswordKey as PrivateSettings set it. The range
    // check is written out here because number() would put the typed text into the problem.
    if (!chave.isEmpty()) {
        bool chaveOk = false;
        const int n = chave.toInt(&chaveOk);
        if (chaveOk && n >= 1 && n <= 65535)
            s.userPasswordKey = n;
        else
            s.problems << QStringLiteral("Valor inválido para a chave das senhas de usuários (security/user_password_key "
                                         "ou ZORVAN_USER_PASSWORD_KEY): use um número de 1 a 65535.");
    }
    s.webPasswordSecret = value("web/password_secret", "ZORVAN_WEB_PASSWORD_SECRET", QString());
    const QString textoPlano = value("mail/allow_plain_login", "ZORVAN_MAIL_ALLOW_PLAIN_LOGIN", QString()).trimmed();
    s.mailAllowPlainLogin = !textoPlano.isEmpty() && textoPlano != u"0";
    // The folders of the system parameters; an entry that cannot be used is a problem.
    s.pathMap = value("paths/map", "ZORVAN_PATH_MAP", QString());
    // Called only for the problems it adds: the parsed map is dropped, and pathMap keeps the text
    // as it was given.
    files::parsePathMap(s.pathMap, &s.problems);
    s.zapRelayHost = value("zap/relay_host", "ZORVAN_ZAP_RELAY_HOST", QString());
    s.zapRelayUser = value("zap/relay_user", "ZORVAN_ZAP_RELAY_USER", QString());
    s.zapRelayPassword = value("zap/relay_password", "ZORVAN_ZAP_RELAY_PASSWORD", QString());
    s.zapRelayPage = value("zap/relay_page", "ZORVAN_ZAP_RELAY_PAGE", QString());
    // Trimming and lower case let " SOCKS5 " pass as socks5. An empty variable is neither of the
    // two names, so it is reported and http stands.
    s.ftpProxyType = value("ftp/proxy_type", "ZORVAN_FTP_PROXY_TYPE", s.ftpProxyType).trimmed().toLower();
    if (s.ftpProxyType != u"http" && s.ftpProxyType != u"socks5") {
        s.problems << QStringLiteral("Valor inválido para o tipo de proxy FTP (ftp/proxy_type ou ZORVAN_FTP_PROXY_TYPE): "
                                     "use http ou socks5.");
        s.ftpProxyType = QStringLiteral("http");
    }

    whole("database/sqlite_cache_mb", "ZORVAN_SQLITE_CACHE_MB", "o cache de páginas do banco SQLite em MB", 1, 4096,
          s.sqliteCacheMb);

    s.matrixPrinter = value("printer/matrix", "ZORVAN_MATRIX_PRINTER", QString()).trimmed();
    s.matrixPrinterCodePage =
        value("printer/matrix_codepage", "ZORVAN_MATRIX_PRINTER_CODEPAGE", s.matrixPrinterCodePage).trimmed().toLower();
    // The names allowed here are the three that codePageNamed() of the line printer takes, so
    // another code page has to be added in both places. Anything else, an empty text included, is
    // reported and becomes cp1252.
    if (s.matrixPrinterCodePage != u"cp1252" && s.matrixPrinterCodePage != u"cp850" && s.matrixPrinterCodePage != u"cp437") {
        s.problems << QStringLiteral("Valor inválido para a página de código da impressora matricial "
                                     "(printer/matrix_codepage ou ZORVAN_MATRIX_PRINTER_CODEPAGE): use cp1252, cp850 ou cp437.");
        s.matrixPrinterCodePage = QStringLiteral("cp1252");
    }

    // A line break in one of these would reach the FTP server as a command of its own.
    const std::pair<const char *, const QString *> ftpTexts[] = {
        {"no servidor (ftp/host ou ZORVAN_FTP_HOST)", &s.ftpHost},
        {"no usuário (ftp/user ou ZORVAN_FTP_USER)", &s.ftpUser},
        {"na senha (ftp/password ou ZORVAN_FTP_PASSWORD)", &s.ftpPassword},
    };
    // The message names the setting and not its content, because one of the three is a password. A
    // newline can come only from the environment, as parseValues() splits the file at newlines; a
    // tab inside a value can come from the file as well.
    for (const auto &[name, text] : ftpTexts)
        if (temControle(*text))
            s.problems << QStringLiteral("A configuração do FTP tem um caractere de controle (quebra de linha, "
                                         "tabulação...) %1; corrija-a.")
                              .arg(QString::fromUtf8(name));
    return s;
}

namespace {
// Empty until the first load, which is how privateSettings() knows that it still has to read the
// file.
std::optional<PrivateSettings> &cached()
{
    static std::optional<PrivateSettings> c;
    return c;
}
} // namespace

// The reference points into the cache. A reload assigns to the same object, so a reference kept
// across it stays usable but shows the new values; copy a value that must not change.
const PrivateSettings &privateSettings()
{
    if (!cached())
        cached() = loadPrivateSettings();
    return *cached();
}

// Reads the file and the environment again whether or not something was cached before. The
// problems of the earlier load are replaced along with its values.
void reloadPrivateSettings()
{
    cached() = loadPrivateSettings();
}

// The result ends in a slash, so a file name can be appended directly. The folder is looked for on
// each call, so one removed while the program runs is made again.
QString workFolder()
{
    QString dir = privateSettings().workDir;
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::home().filePath(QStringLiteral(".local/share"));
        dir = QDir(base).filePath(QStringLiteral("zorvan/temp"));
    }
    // Mode 0700 is set only on a folder made here; one that already existed keeps its mode.
    // mkpath() also makes the folders above it where needed, and those keep the mode the umask
    // gives.
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    }
    return QDir::cleanPath(dir) + u'/';
}

QString webDatabaseFile()
{
    // workFolder() runs only when no database is configured, so a configured path does not create
    // the work folder. A setting of blanks alone counts as empty.
    const QString configured = privateSettings().webDatabase.trimmed();
    return configured.isEmpty() ? workFolder() + QStringLiteral("velmaroweb.db") : QDir::cleanPath(configured);
}
