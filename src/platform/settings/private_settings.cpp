#include "platform/settings/private_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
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
            "\n[security]\n"
            "user_password_key=47213\n");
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
        QSettings f(path, QSettings::IniFormat);
        s.dbDriver = f.value(QStringLiteral("database/driver"), s.dbDriver).toString();
        s.dbUser = f.value(QStringLiteral("database/user"), s.dbUser).toString();
        s.dbPassword = f.value(QStringLiteral("database/password")).toString();
        s.ftpHost = f.value(QStringLiteral("ftp/host")).toString();
        s.ftpPort = f.value(QStringLiteral("ftp/port"), s.ftpPort).toInt();
        s.ftpUser = f.value(QStringLiteral("ftp/user"), s.ftpUser).toString();
        s.ftpPassword = f.value(QStringLiteral("ftp/password")).toString();
        s.ftpConnectTimeoutSeconds = f.value(QStringLiteral("ftp/connect_timeout"), s.ftpConnectTimeoutSeconds).toInt();
        s.workDir = f.value(QStringLiteral("paths/work_dir")).toString();
        s.userPasswordKey = f.value(QStringLiteral("security/user_password_key"), s.userPasswordKey).toInt();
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
