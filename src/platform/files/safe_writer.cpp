#include "platform/files/safe_writer.h"

#include "platform/files/safe_files.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Bytes gathered before they go to the disk.
constexpr qsizetype kBlock = 64 * 1024;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The folder and the last component of a path as given ("x" is in ".").
std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {QStringLiteral("."), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 8; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return s;
}

bool closeChecked(int fd, int *code)
{
    // A close interrupted by a signal has still released the descriptor on Linux: it is
    // never retried, and the data's fate was already told by fsync.
    if (::close(fd) == 0 || errno == EINTR)
        return true;
    *code = errno;
    return false;
}

} // namespace

SafeWriter::SafeWriter(const QString &path) : m_path(path) {}

SafeWriter::~SafeWriter()
{
    discard();
}

QString SafeWriter::refusal(mode_t *existingMode) const
{
    struct stat st {};
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0) {
        const int code = errno;
        return code == ENOENT ? QString() : systemError(code);
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("é um link simbólico; o arquivo não foi gravado");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("é uma pasta, não um arquivo");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("não é um arquivo comum");
    if (existingMode)
        *existingMode = st.st_mode & 07777;
    return QString();
}

bool SafeWriter::open(const QString &path)
{
    discard();
    m_path = path;
    return open();
}

bool SafeWriter::open()
{
    discard();
    m_error.clear();
    m_buffer.clear();
    if (m_path.trimmed().isEmpty() || m_path.contains(QChar(0)))
        return fail(QStringLiteral("nome de arquivo inválido"));
    const auto [folder, name] = splitPath(m_path);
    if (name.isEmpty() || name == u"." || name == u"..")
        return fail(QStringLiteral("é uma pasta, não um arquivo"));

    mode_t existing = 0;
    bool exists = false;
    {
        mode_t m = mode_t(-1);
        const QString why = refusal(&m);
        if (!why.isEmpty())
            return fail(why);
        exists = m != mode_t(-1);
        existing = m;
    }

    // A hidden name beside the destination; a long name is cut so the temporary one still
    // fits the file system's limit.
    const QString base = QStringLiteral(".") + name.left(200) + u'.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = (folder == u"/" ? QString() : folder) + u'/' + base + randomSuffix();
        const mode_t createMode = m_mode ? *m_mode : exists ? existing : 0666;
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            return failErrno(errno);
        }
        m_fd = fd;
        m_temporary = candidate;
        if ((m_mode || exists) && ::fchmod(fd, createMode) != 0)
            return failErrno(errno);
        return true;
    }
    return failErrno(EEXIST);
}

bool SafeWriter::write(const char *data, qint64 size)
{
    if (failed())
        return false;
    if (m_fd < 0)
        return fail(QStringLiteral("o arquivo não está aberto"));
    if (size <= 0)
        return true;
    if (m_buffer.size() + size < kBlock) {
        m_buffer.append(data, qsizetype(size));
        return true;
    }
    if (!flushBuffer())
        return false;
    // A large block (a caller that gathers its own) goes straight to the disk.
    if (size >= kBlock)
        return writeAll(data, size);
    m_buffer.append(data, qsizetype(size));
    return true;
}

bool SafeWriter::flushBuffer()
{
    if (!writeAll(m_buffer.constData(), m_buffer.size()))
        return false;
    m_buffer.clear();
    return true;
}

bool SafeWriter::writeAll(const char *p, qint64 left)
{
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            return failErrno(ENOSPC);
        p += n;
        left -= n;
    }
    return true;
}

bool SafeWriter::commit()
{
    if (failed())
        return false;
    if (m_fd < 0)
        return fail(QStringLiteral("o arquivo não está aberto"));
    if (!flushBuffer())
        return false;
    if (::fsync(m_fd) != 0)
        return failErrno(errno);
    int code = 0;
    const int fd = m_fd;
    m_fd = -1;
    if (!closeChecked(fd, &code))
        return failErrno(code);
    // Something put in the destination's place while the file was written is refused too:
    // the rename would replace a link or fail on a folder.
    if (const QString why = refusal(nullptr); !why.isEmpty())
        return fail(why);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0)
        return failErrno(errno);
    m_temporary.clear();
    // The rename itself reaches the disk with the folder; a folder that cannot be synced
    // (some network file systems) leaves the file in place all the same.
    const int dir = ::open(QFile::encodeName(splitPath(m_path).first).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SafeWriter::discard() noexcept
{
    removeTemporary();
    m_buffer.clear();
}

void SafeWriter::removeTemporary() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

bool SafeWriter::fail(const QString &reason)
{
    removeTemporary();
    m_buffer.clear();
    if (m_error.isEmpty())
        m_error = m_path + QStringLiteral(": ") + reason;
    return false;
}

bool SafeWriter::failErrno(int code)
{
    return fail(systemError(code));
}

bool writeFileSafely(const QString &path, const QByteArray &contents, QString *error, std::optional<mode_t> mode)
{
    SafeWriter out(path);
    if (mode)
        out.setPermissions(*mode);
    if (out.open() && out.write(contents) && out.commit())
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

std::optional<FileStamp> fileStamp(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

std::optional<QByteArray> readOwnFile(const QString &path, QString *error)
{
    return readRegularFile(path, error, false);
}

} // namespace files
