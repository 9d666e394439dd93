#pragma once
// The one way the program writes a file it hands to someone (an extract, a credit-bureau
// or owners file, a merge text or document, a work file for the document macros, a feed,
// a photo):
//
//   files::SafeWriter out(caminho);
//   if (!out.open() || !out.write(bytes) || !out.commit())
//       ... out.errorString() names the path and the reason ...
//
// The bytes go to a temporary file in the destination's own folder (so the last step is a
// rename on one file system); every write is checked, and so are the flush, fsync and
// close, which is where a full disk or a lost network share often shows first. Only then
// is the temporary file renamed over the destination. On any failure the temporary file
// is removed at once, the destination keeps what it had (or stays absent) and the reason
// is kept for the caller. A destination that is a symbolic link, a folder, a pipe or a
// device is refused before anything is written: the data never reaches what a link points
// to, and the program never blocks on a pipe.

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace files {

class SafeWriter
{
public:
    explicit SafeWriter(const QString &path = QString());
    // A file not committed is discarded: the destination stays as it was.
    ~SafeWriter();
    SafeWriter(const SafeWriter &) = delete;
    SafeWriter &operator=(const SafeWriter &) = delete;

    // The permissions the file gets, exactly (the umask does not apply). Without this, an
    // existing destination keeps its permissions and a new one gets 0666 less the umask.
    // Set before open().
    void setPermissions(mode_t mode) { m_mode = mode; }

    // Checks the destination and creates the temporary file beside it. False with the
    // reason in errorString() when the destination is refused or the folder cannot take
    // the file. open(path) first names the destination (discarding a file still open).
    bool open();
    bool open(const QString &path);

    // Appends bytes (gathered in a buffer and written in blocks). False once anything has
    // failed: the temporary file is gone and every later call fails with the first reason.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }

    // Writes what is held, flushes it to the disk and puts the file in place. False with
    // the reason when any of that fails; the destination then keeps what it had.
    bool commit();

    // Gives the file up: the temporary file is removed, the destination is untouched.
    void discard() noexcept;

    bool isOpen() const { return m_fd >= 0; }
    bool failed() const { return !m_error.isEmpty(); }
    const QString &path() const { return m_path; }
    // "<path>: <reason>", or "" when nothing failed.
    const QString &errorString() const { return m_error; }

private:
    bool flushBuffer();
    bool writeAll(const char *data, qint64 size);
    bool fail(const QString &reason);
    bool failErrno(int code);
    void removeTemporary() noexcept;
    // Why the destination cannot be written, or "" when it can (absent or a regular file).
    QString refusal(mode_t *existingMode) const;

    QString m_path;
    QString m_temporary;
    QString m_error;
    QByteArray m_buffer;
    std::optional<mode_t> m_mode;
    int m_fd = -1;
};

// The whole file in one call; false with "<path>: <reason>" in *error.
bool writeFileSafely(const QString &path, const QByteArray &contents, QString *error,
                     std::optional<mode_t> mode = std::nullopt);

// Which regular file a path names now, to tell whether a step (a document macro) put a
// new file there: the file's device, inode and modification time. Nothing when the path
// names no regular file.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp &) const = default;
};
std::optional<FileStamp> fileStamp(const QString &path);

// The contents of a file the program wrote for itself in its work folder (the parameter
// and merge-data files of the document macros): never through a symbolic link, and only a
// regular file (a pipe does not block the reader). Nothing, with the reason, otherwise.
std::optional<QByteArray> readOwnFile(const QString &path, QString *error);

} // namespace files
