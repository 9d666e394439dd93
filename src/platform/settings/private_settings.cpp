#include "platform/settings/private_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <optional>
#include <sys/stat.h>

namespace {

QString fromEnv(const char *name, const QString &fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
}

void createTemplate(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write("; Private settings of the synchroniser. Keep this file readable by its owner only.\n"
            "[database]\n"
            "driver=sqlserver\n"
            "user=velmaroi\n"
            "password=\n"
            "\n[ftp]\n"
            "host=\n"
            "port=21\n"
            "user=ftpzorvan\n"
            "password=\n"
            "connect_timeout=30\n"
            "\n[paths]\n"
            "work_dir=\n"
            "keep_merge_data=0\n"
            "\n[security]\n"
            "user_password_key=47213\n"
            "\n[nfse]\n"
            "namespace=http://homologacao.ginfes.com.br\n"
            "url=https://homologacao.ginfes.com.br/ServiceGinfesImpl\n");
}

// The values of the file by "section/key", each as written after its '=': blanks around it
// trimmed and one pair of enclosing double quotes removed, nothing else interpreted. A
// password may hold ',', ';', '#', '\\' or '@' and still reach the server as it was typed.
QHash<QString, QString> readValues(const QString &path)
{
    QHash<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    QString section;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        const QString key = section + u'/' + line.left(eq).trimmed();
        if (!values.contains(key))
            values.insert(key, value);
    }
    return values;
}

} // namespace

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
    if (!QFile::exists(path))
        createTemplate(path);
    if (QFile::exists(path)) {
        const QHash<QString, QString> f = readValues(path);
        const auto text = [&f](const char *key, const QString &fallback) {
            return f.value(QLatin1String(key), fallback);
        };
        const auto number = [&f](const char *key, int fallback) {
            bool ok = false;
            const int n = f.value(QLatin1String(key)).toInt(&ok);
            return ok ? n : fallback;
        };
        s.dbDriver = text("database/driver", s.dbDriver);
        s.dbUser = text("database/user", s.dbUser);
        s.dbPassword = text("database/password", QString());
        s.ftpHost = text("ftp/host", QString());
        s.ftpPort = number("ftp/port", s.ftpPort);
        s.ftpUser = text("ftp/user", s.ftpUser);
        s.ftpPassword = text("ftp/password", QString());
        s.ftpConnectTimeoutSeconds = number("ftp/connect_timeout", s.ftpConnectTimeoutSeconds);
        s.workDir = text("paths/work_dir", QString());
        s.keepMergeData = number("paths/keep_merge_data", 0) != 0;
        s.userPasswordKey = number("security/user_password_key", s.userPasswordKey);
        s.nfseNamespace = text("nfse/namespace", s.nfseNamespace);
        s.nfseUrl = text("nfse/url", s.nfseUrl);
    }
    s.dbDriver = fromEnv("ZORVAN_DB_DRIVER", s.dbDriver);
    s.dbUser = fromEnv("ZORVAN_DB_USER", s.dbUser);
    s.dbPassword = fromEnv("ZORVAN_DB_PASSWORD", s.dbPassword);
    s.ftpHost = fromEnv("ZORVAN_FTP_HOST", s.ftpHost);
    s.ftpPort = fromEnv("ZORVAN_FTP_PORT", QString::number(s.ftpPort)).toInt();
    s.ftpUser = fromEnv("ZORVAN_FTP_USER", s.ftpUser);
    s.ftpPassword = fromEnv("ZORVAN_FTP_PASSWORD", s.ftpPassword);
    s.ftpConnectTimeoutSeconds =
        fromEnv("ZORVAN_FTP_CONNECT_TIMEOUT", QString::number(s.ftpConnectTimeoutSeconds)).toInt();
    s.workDir = fromEnv("ZORVAN_WORK_DIR", s.workDir);
    s.keepMergeData = fromEnv("ZORVAN_KEEP_MERGE_DATA", s.keepMergeData ? QStringLiteral("1") : QStringLiteral("0")) != u"0";
    s.nfseNamespace = fromEnv("ZORVAN_NFSE_NAMESPACE", s.nfseNamespace);
    s.nfseUrl = fromEnv("ZORVAN_NFSE_URL", s.nfseUrl);
    s.userPasswordKey = fromEnv("ZORVAN_USER_PASSWORD_KEY", QString::number(s.userPasswordKey)).toInt();
    if (s.userPasswordKey <= 0 || s.userPasswordKey > 65535)
        s.userPasswordKey = 47213;
    if (s.ftpPort <= 0)
        s.ftpPort = 21;
    if (s.ftpConnectTimeoutSeconds <= 0)
        s.ftpConnectTimeoutSeconds = 30;
    return s;
}

namespace {
std::optional<PrivateSettings> &cached()
{
    static std::optional<PrivateSettings> c;
    return c;
}
} // namespace

const PrivateSettings &privateSettings()
{
    if (!cached())
        cached() = loadPrivateSettings();
    return *cached();
}

void reloadPrivateSettings()
{
    cached() = loadPrivateSettings();
}

QString workFolder()
{
    QString dir = privateSettings().workDir;
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::home().filePath(QStringLiteral(".local/share"));
        dir = QDir(base).filePath(QStringLiteral("zorvan/temp"));
    }
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    }
    return QDir::cleanPath(dir) + u'/';
}
