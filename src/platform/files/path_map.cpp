#include "platform/files/path_map.h"

#include "platform/settings/private_settings.h"
#include "platform/text/control_chars.h"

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

// The path with the symbolic links of its existing part resolved and the parts that do not
// exist yet appended as written; a link that leads nowhere yet is followed to where it
// would lead. Nothing for links that go round in a loop.
std::optional<QString> realPath(const QString &path, int depth = 0)
{
    if (depth > 40)
        return std::nullopt;
    QString existing = QDir::cleanPath(path);
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.isSymLink()) {
            std::optional<QString> target = realPath(info.symLinkTarget(), depth + 1);
            if (!target)
                return std::nullopt;
            for (const QString &part : std::as_const(missing))
                *target = joined(*target, part);
            return target;
        }
        const QString parent = info.path();
        if (parent == existing)
            break;
        missing.prepend(info.fileName());
        existing = parent;
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        real = existing;
    for (const QString &part : std::as_const(missing))
        real = joined(real, part);
    return real;
}

// Whether the path, its links resolved, is the folder or lies inside it.
bool staysInside(const QString &path, const QString &folder)
{
    const std::optional<QString> real = realPath(path);
    const std::optional<QString> inside = realPath(folder);
    if (!real || !inside)
        return false;
    return *real == *inside || real->startsWith(joined(*inside, QString()));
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
    // A NUL would end the name where the system reads it: the path would be another one.
    if (text.contains(QChar(0)))
        return {{},
                message(kind, "A pasta %1 do parâmetro %2 tem um caractere nulo; corrija o parâmetro",
                        "O arquivo %1 do parâmetro %2 tem um caractere nulo; corrija o parâmetro", semControles(text),
                        parameter)};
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

    const auto sai = [&] {
        return LocalPath{{},
                         message(kind,
                                 "A pasta %1 do parâmetro %2 sai da pasta que lhe corresponde nesta máquina; corrija o "
                                 "parâmetro",
                                 "O arquivo %1 do parâmetro %2 sai da pasta que lhe corresponde nesta máquina; corrija o "
                                 "parâmetro",
                                 text, parameter)};
    };
    const std::optional<QStringList> rest = parts(written.mid(best->windows.size()));
    if (!rest)
        return sai();
    QString path = resolve(best->local, *rest);
    // A symbolic link on the way may lead out of the folder as a ".." would.
    if (!staysInside(path, best->local))
        return sai();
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
    const QString path = resolve(folder.trimmed(), *rest);
    // A symbolic link inside the folder may lead out of it as a ".." would.
    if (!staysInside(path, folder.trimmed()))
        return {};
    return path;
}

} // namespace files
