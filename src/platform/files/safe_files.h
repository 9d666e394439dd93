#pragma once
// Opening the program's own files where someone else may have put something in their
// place: a symbolic link planted in the work folder, a named pipe instead of a settings
// file. Files written are opened without following a link; files read must be regular
// files, so reading never blocks on a pipe or a device.

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace files {

// open(2) of `path` for writing with O_NOFOLLOW, O_CLOEXEC and O_NONBLOCK (cleared again
// once open), the file created with `mode` when O_CREAT is in `flags`. The result must be
// a regular file. -1 with the reason in *error otherwise; *created tells whether this
// call made the file.
int openForWriting(const QString &path, int flags, mode_t mode, QString *error, bool *created = nullptr);

// The whole contents of a regular file (a symbolic link to one is followed). Nothing, with
// the reason in *error, when it does not exist, is not a regular file or cannot be read.
std::optional<QByteArray> readRegularFile(const QString &path, QString *error);
// The same, never through a symbolic link when `followLinks` is false (a link is refused,
// saying so).
std::optional<QByteArray> readRegularFile(const QString &path, QString *error, bool followLinks);

// Whether the path names something other than a regular file (after links): a folder, a
// pipe, a device. False when nothing is there.
bool existsButNotRegular(const QString &path);

// An exclusive lock on a file (flock), held by the object: one holder at a time across
// every process of the machine; released by the destructor or when the process ends,
// however it ends.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Creates the file when missing (mode 0600, never through a link) and takes the lock
    // without waiting. False when another holder has it (*busy true) or the file cannot be
    // opened (*busy false, the reason in *error).
    bool tryLock(const QString &path, bool *busy, QString *error);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace files
