#pragma once
// The matrix printer's port: raw bytes to a device, an ordinary file or a print queue.
// A document opens the target once, writes its bytes in order and closes it:
//
//   print::LinePrinter porta(print::targetForPort(gPr2DesPortImpMat), print::configuredCodePage());
//   if (!porta.write(QStringLiteral("TEXTO\r"), &erro)) ...   // opened by the first write
//   if (!porta.close(&erro)) ...                                // the queue's job ends here
//
// A file is opened for appending, so a document never empties what earlier ones wrote; a
// queue gets the whole document as one job of `lp -o raw` (from the cups-client package),
// started without a shell. A port is opened without waiting: a named pipe that no program
// reads is refused at once, and so is what is neither a device that takes characters (a
// printer), a named pipe nor an ordinary file. Each write waits at most a minute for the
// port to take it; a pipe whose reader went away fails the write with its error (the
// program ignores SIGPIPE).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

namespace print {

enum class CodePage { Cp1252, Cp850, Cp437 };

// "cp1252", "cp850", "cp437" (any case); nullopt for another name.
std::optional<CodePage> codePageNamed(const QString &name);
// The code page of the private settings (printer/matrix_codepage); cp1252 when unset.
CodePage configuredCodePage();
// The text in the code page; characters it lacks become '?'.
QByteArray encode(const QString &text, CodePage page);

// Where the bytes go.
struct Target
{
    enum class Kind { None, File, Queue };
    Kind kind = Kind::None;
    QString path;      // Kind::File: a device, a pipe or an ordinary file
    QString queue;     // Kind::Queue: the queue's name, empty for the default queue
    QString error;     // Kind::None: why there is no target
};

// The target of a port name as the system parameters hold it:
// - "LPT1" to "LPT9" and "PRN" (any case, a trailing ':' allowed) go where the private
//   setting printer/matrix says: empty the default queue, an absolute path that file or
//   device, anything else the queue of that name;
// - any other text is a file, its Windows path turned local through the path map.
Target targetForPort(const QString &parameter, const QString &port);
// The same, with the setting's value given (tests, and the settings' readers).
Target targetForPort(const QString &parameter, const QString &port, const QString &setting);

// The command line a queue is fed through: lp -d QUEUE -o raw, or lp -o raw.
QStringList queueArguments(const QString &queue);

class LinePrinter
{
public:
    LinePrinter(Target target, CodePage page);
    ~LinePrinter();   // closes what is still open, without waiting for a queue's answer
    LinePrinter(const LinePrinter &) = delete;
    LinePrinter &operator=(const LinePrinter &) = delete;

    // Opens the target when it is not open yet. False with the reason in *error.
    bool open(QString *error);
    // Encodes and writes the text, then flushes; opens first when needed.
    bool write(const QString &text, QString *error);
    bool writeBytes(const QByteArray &bytes, QString *error);
    // Ends the document: a file is closed, a queue's input is closed and its answer read.
    // True when nothing was open.
    bool close(QString *error);
    bool isOpen() const;

private:
    bool writeToPort(const QByteArray &bytes, QString *error);

    Target m_target;
    CodePage m_page;
    int m_fd = -1;                     // Kind::File, while open
    std::unique_ptr<QProcess> m_lp;
};

} // namespace print
