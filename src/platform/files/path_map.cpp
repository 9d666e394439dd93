#include "platform/files/path_map.h"

#include "platform/settings/private_settings.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace files {

namespace {

// '\' as '/', and a run of separators as one, but for the two of a UNC name's start.
QString slashed(QString text)
{
    text.replace(u'\\', u'/');
    for (qsizetype i = text.size() - 1; i > 1; --i)
        if (text.at(i) == u'/' && text.at(i - 1) == u'/')
            text.remove(i, 1);
    return text;
}

// As slashed, without a separator at the end (except for a lone one).
QString prefixText(QString text)
{
    text = slashed(text);
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    return text;
}

bool isLocalAbsolute(const QString &text)
{
    // "//SERVIDOR/..." is a UNC name written with the other slash, not a local path.
    return text.startsWith(u'/') && !text.startsWith(QStringLiteral("//"));
}

bool startsWithDrive(const QString &text)
{
    return text.size() >= 2 && text.at(1) == u':' && text.at(0).isLetter() && text.at(0).unicode() < 128;
}

// The parts of a relative path after "." and ".." are worked out; nothing when a ".."
// would climb above its start.
std::optional<QStringList> parts(const QString &relative)
{
    QStringList out;
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (out.isEmpty())
                return std::nullopt;
            out.removeLast();
            continue;
        }
        out << part;
    }
    return out;
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? QString(folder + name) : QString(folder + u'/' + name);
}

// `folder` followed by `rest`, each part in the case it has on disk when it is not there in
// the case written. Once a part is missing in every case, the rest stays as written.
QString resolve(const QString &folder, const QStringList &rest)
{
    QString current = QDir::cleanPath(folder);
    bool looking = true;
    for (const QString &part : rest) {
        QString next = joined(current, part);
        if (looking && !QFileInfo(next).exists() && !QFileInfo(next).isSymLink()) {
            looking = false;
            QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                          | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString &entry : std::as_const(entries))
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = joined(current, entry);
                    looking = true;
                    break;
                }
        }
        current = next;
    }
    return current;
}

QString message(ParameterKind kind, const char *folderText, const char *fileText, const QString &value,
                const QString &parameter)
{
    return QString::fromUtf8(kind == ParameterKind::Folder ? folderText : fileText).arg(value, parameter);
}

} // namespace

QList<PathPrefix> parsePathMap(const QString &text, QStringList *problems)
{
    QList<PathPrefix> map;
    for (const QString &raw : text.split(u';')) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        const qsizetype eq = entry.indexOf(u'=');
        const QString windows = eq < 0 ? QString() : prefixText(entry.left(eq).trimmed());
        const QString local = eq < 0 ? QString() : entry.mid(eq + 1).trimmed();
        if (windows.isEmpty() || windows == u"/" || !isLocalAbsolute(local)) {
            if (problems)
                *problems << QStringLiteral("A configuração paths/map (ou ZORVAN_PATH_MAP) tem uma entrada inválida: "
                                            "\"%1\"; use PASTA_DO_WINDOWS=/pasta/local, separadas por ';'.")
                                 .arg(entry);
            continue;
        }
        map << PathPrefix{windows, QDir::cleanPath(local)};
    }
    return map;
}

QList<PathPrefix> configuredPathMap()
{
    return parsePathMap(privateSettings().pathMap);
}

LocalPath localPathOf(const QString &parameter, const QString &value, ParameterKind kind,
                      const QList<PathPrefix> &map)
{
    const QString text = value.trimmed();
    const QString written = slashed(text);
    if (text.isEmpty() || isLocalAbsolute(text))
        return {written, {}};
    const PathPrefix *best = nullptr;
    for (const PathPrefix &p : map) {
        if (!written.startsWith(p.windows, Qt::CaseInsensitive))
            continue;
        // A whole folder name: "C:\VELMARO" maps "C:\VELMARO\x", not "C:\VELMAROS".
        if (written.size() > p.windows.size() && written.at(p.windows.size()) != u'/')
            continue;
        if (!best || p.windows.size() > best->windows.size())
            best = &p;
    }
    if (!best)
        return {{},
                message(kind, "A pasta %1 do parâmetro %2 não tem correspondente nesta máquina; configure paths/map",
                        "O arquivo %1 do parâmetro %2 não tem correspondente nesta máquina; configure paths/map", text,
                        parameter)};

    const std::optional<QStringList> rest = parts(written.mid(best->windows.size()));
    if (!rest)
        return {{},
                message(kind,
                        "A pasta %1 do parâmetro %2 sai da pasta que lhe corresponde nesta máquina; corrija o parâmetro",
                        "O arquivo %1 do parâmetro %2 sai da pasta que lhe corresponde nesta máquina; corrija o parâmetro",
                        text, parameter)};
    QString path = resolve(best->local, *rest);
    if (written.endsWith(u'/') && !path.endsWith(u'/'))
        path += u'/';
    return {path, {}};
}

LocalPath localFolder(const QString &parameter, const QString &value)
{
    return localPathOf(parameter, value, ParameterKind::Folder, configuredPathMap());
}

LocalPath localFile(const QString &parameter, const QString &value)
{
    return localPathOf(parameter, value, ParameterKind::File, configuredPathMap());
}

QString fileInFolder(const QString &folder, const QString &name)
{
    QString written = name.trimmed();
    written.replace(u'\\', u'/');
    if (folder.trimmed().isEmpty() || startsWithDrive(written) || written.contains(QChar(0)))
        return {};
    const std::optional<QStringList> rest = parts(written);
    if (!rest || rest->isEmpty())
        return {};
    return resolve(folder.trimmed(), *rest);
}

} // namespace files
