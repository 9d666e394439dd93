/*
 * Looks up single values in a profile file. Both reading functions go through lookup, which asks
 * for the file contents and scans the lines again on each call, keeping nothing in between. It
 * returns nullopt when the file, section or key is not found, and only then does the default
 * apply.
 */
#include "platform/ini/ini_file.h"

#include "platform/files/safe_files.h"
#include "platform/text/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <optional>

namespace {

constexpr int kMaxValue = 254;

std::optional<QString> lookup(const QString &file, const QString &section, const QString &key)
{
    // Only a regular file is read: a pipe in its place would block the start for ever.
    const std::optional<QByteArray> contents = files::readRegularFile(file, nullptr);
    if (!contents)
        return std::nullopt;
    const QByteArray &raw = *contents;
    // Profile files are written in the Windows code page; accept UTF-8 when it is valid.
    QString text = QString::fromUtf8(raw);
    // Invalid UTF-8 decodes to replacement characters, which is the sign to read the bytes again
    // as cp1252.
    if (text.contains(QChar::ReplacementCharacter))
        text = fromCp1252(raw);
    bool inSection = false;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without "]" takes the rest of the line as its name.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // A section may appear more than once; its parts are searched in file order and the
            // first matching key wins.
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        // Only the first "=" divides the line, so a value may contain more of them.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size check keeps a value that is a single quote character from being taken for a
        // pair.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.left(kMaxValue);
    }
    return std::nullopt;
}

} // namespace

QString fgLeStringIni(const QString &file, const QString &section, const QString &key)
{
    return fgLeStringIniPadrao(file, section, key, QString());
}

QString fgLeStringIniPadrao(const QString &file, const QString &section, const QString &key,
                            const QString &defaultValue)
{
    // A key with nothing after "=" counts as found and gives an empty string, not the default. The
    // default is cut to the same length as a value.
    return lookup(file, section, key).value_or(defaultValue.left(kMaxValue));
}

QString iniFilePath()
{
    const QString env = qEnvironmentVariable("VELMARO_INI");
    if (!env.isEmpty())
        return env;
    // applicationDirPath needs an application object; before one exists the current directory is
    // used.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).filePath(QStringLiteral("vrvelmaro.ini"));
}
