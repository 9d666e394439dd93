#pragma once
// Folders and files of the system parameters as local paths. The parameters hold them as
// the agency's Windows workstations wrote them ("C:\VELMARO\MODELOS\",
// "\\SERVIDOR\velmaro\fotos\"); the private setting paths/map (or ZORVAN_PATH_MAP) says
// which local folder stands for which Windows folder on this machine:
//
//     C:\VELMARO=/srv/velmaro;\\SERVIDOR\velmaro=/mnt/velmaro
//
// Every reader of a folder or file parameter turns its text into a path here, never by
// itself: a Windows path no prefix maps must never become a folder named "C:\..." in the
// working directory.

#include <QList>
#include <QString>
#include <QStringList>

namespace files {

// One entry of the map: a Windows folder and the local folder that stands for it.
struct PathPrefix
{
    QString windows;
    QString local;
};

// The map as written: entries "windows=local" separated by ';'. An entry without '=', with
// an empty side or whose local side is not an absolute path is left out, and a sentence
// saying so is added to *problems.
QList<PathPrefix> parsePathMap(const QString &text, QStringList *problems = nullptr);

// The map of the private settings.
QList<PathPrefix> configuredPathMap();

enum class ParameterKind { Folder, File };

// A local path, or the message that says why there is none (to be shown and logged by the
// caller; nothing may then be read or written).
struct LocalPath
{
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The local path of the text `value` of the folder or file parameter `parameter`:
// - empty text: an empty path (the caller treats it as the parameter not being set);
// - a local absolute path: used as it is, but for '\' taken as '/';
// - otherwise the longest prefix of the map that the text begins with (compared without
//   regard to case and to '\' or '/') is replaced by its local folder, and the rest, its
//   '\' turned into '/', is appended in its own case; where a folder or file on the way
//   does not exist in that case, the entry of that folder matching it in any case is taken.
//   A trailing separator is kept.
// A text that no prefix maps, a ".." or a symbolic link that would leave the mapped folder
// (links resolved, also one that leads nowhere yet), and a NUL anywhere give the error.
LocalPath localPathOf(const QString &parameter, const QString &value, ParameterKind kind,
                      const QList<PathPrefix> &map);

// localPathOf with the configured map.
LocalPath localFolder(const QString &parameter, const QString &value);
LocalPath localFile(const QString &parameter, const QString &value);

// A file name that came from elsewhere (a model's name in a table, a photo's name in a row)
// inside a local folder: '\' taken as '/', leading separators dropped (the system stores
// names such as "\vi123.jpg"), each part found in any case as above. Empty when the folder or name is
// empty or the name would leave the folder (a drive letter, a ".." too many, a link that leads out).
QString fileInFolder(const QString &folder, const QString &name);

} // namespace files
