/*
 * Opens, reads and locks files through descriptors, testing the file type on the descriptor
 * already open, so the answer concerns the very file that is then used. FileLock takes its
 * descriptor from openForWriting and so shares its refusals. Failures come back as -1, nothing or
 * false, with a message for the user when the caller passed a place for it.
 */
#include "platform/files/safe_files.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString notRegular(const QString &path)
{
    return path + QStringLiteral(": não é um arquivo comum");
}

} // namespace

int openForWriting(const QString &path, int flags, mode_t mode, QString *error, bool *created)
{
    const QByteArray name = QFile::encodeName(path);
    bool made = false;
    int fd = -1;
    if (flags & O_CREAT) {
        // First as a new file, so the caller knows it made it (a header to write).
        fd = ::open(name.constData(), (flags | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK), mode);
        made = fd >= 0;
        // The name is taken. The second open goes without O_CREAT, so it cannot make a file that
        // `made` would not report. A symbolic link also gives EEXIST above, and is then refused
        // here with ELOOP.
        if (fd < 0 && errno == EEXIST)
            fd = ::open(name.constData(), (flags & ~O_CREAT) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    } else {
        fd = ::open(name.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0) {
        // errno is saved first, since building the message may change it. ENXIO is what a named
        // pipe without a reader gives to a non-blocking open for writing.
        const int code = errno;
        if (error)
            *error = code == ELOOP ? QStringLiteral("%1 é um link simbólico; remova-o").arg(path)
                     : code == ENXIO ? notRegular(path)
                                     : path + QStringLiteral(": ") + systemError(code);
        return -1;
    }
    struct stat st {};
    // A pipe that has a reader opens without error, so it is only caught here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = notRegular(path);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (created)
        *created = made;
    return fd;
}

std::optional<QByteArray> readRegularFile(const QString &path, QString *error)
{
    return readRegularFile(path, error, true);
}

std::optional<QByteArray> readRegularFile(const QString &path, QString *error, bool followLinks)
{
    // Without O_NONBLOCK, opening a pipe that nobody writes to would wait here, before the type
    // check could refuse it.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error = path + QStringLiteral(": ")
                     + (!followLinks && code == ELOOP ? QStringLiteral("é um link simbólico; o arquivo não foi lido")
                                                      : systemError(code));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = notRegular(path);
        return std::nullopt;
    }
    QByteArray contents;
    char buffer[65536];
    for (;;) {
        // Reads until the end is reported, not up to st_size, so a file that grows meanwhile is
        // still read to its end.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            contents.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // An error midway drops what was already read: the caller gets the whole file or nothing.
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            if (error)
                *error = path + QStringLiteral(": ") + systemError(code);
            return std::nullopt;
        }
        break;
    }
    ::close(fd);
    return contents;
}

bool existsButNotRegular(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::tryLock(const QString &path, bool *busy, QString *error)
{
    // flock treats two opens of one file as separate holders even within a process, so a lock this
    // object still held would make its own new attempt look busy.
    unlock();
    if (busy)
        *busy = false;
    const int fd = openForWriting(path, O_RDWR | O_CREAT, 0600, error);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            if (busy)
                *busy = true;
        } else if (error) {
            *error = path + QStringLiteral(": ") + systemError(code);
        }
        return false;
    }
    // The descriptor stays open as long as the lock is wanted, because closing it gives the lock
    // up.
    m_fd = fd;
    return true;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Marks the lock as gone, so a second unlock or the destructor does not close a number that
    // may by then belong to another file.
    m_fd = -1;
}

} // namespace files
