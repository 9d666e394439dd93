/*
 * Turns text into the bytes of one of three code pages and hands them to a printer, either by
 * writing to a device, pipe or file or by feeding a child lp process. targetForPort() decides
 * between the two from the port name and a setting; a LinePrinter opens that target at the first
 * write and keeps it open for later ones. At most one of m_fd and m_lp is in use at a time, and
 * writing and closing choose their branch by it. close() reports how the output ended, whereas the
 * destructor ends it and drops the result.
 */
#include "platform/print/line_printer.h"

#include "platform/files/path_map.h"
#include "platform/print/codepage_tables.h"
#include "platform/settings/private_settings.h"
#include "platform/shell/child_environment.h"
#include "platform/text/cp1252.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace print {

namespace {

// Applies to each wait on lp separately (its start, each wait for written bytes, its end), not to
// the whole job.
constexpr int kLpWaitMs = 60000;
// The longest wait for a port to take what is written to it.
constexpr int kPortaWaitMs = 60000;

QString textoErro(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

// Searches the table backwards, from character to byte: a match at index 7 goes out as 0x87. Codes
// below 0x80 pass unchanged, printer control codes such as ESC included, and a character the table
// lacks becomes '?'.
QByteArray encodeDos(const QString &text, const char16_t (&upper)[128])
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 128; ++i)
            if (upper[i] == u) {
                byte = char(0x80 + i);
                break;
            }
        out.append(byte);
    }
    return out;
}

bool isPrinterPortName(const QString &port)
{
    // Accepts "lpt1", "LPT9:" and " PRN ", but neither "LPT0" nor "LPT10".
    static const QRegularExpression nome(QStringLiteral("^(LPT[1-9]|PRN):?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return nome.match(port.trimmed()).hasMatch();
}

} // namespace

std::optional<CodePage> codePageNamed(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"cp1252")
        return CodePage::Cp1252;
    if (n == u"cp850")
        return CodePage::Cp850;
    if (n == u"cp437")
        return CodePage::Cp437;
    return std::nullopt;
}

CodePage configuredCodePage()
{
    // A blank or unknown name in the settings falls back to Cp1252 instead of stopping the
    // printing.
    return codePageNamed(privateSettings().matrixPrinterCodePage).value_or(CodePage::Cp1252);
}

QByteArray encode(const QString &text, CodePage page)
{
    switch (page) {
    case CodePage::Cp850:
        return encodeDos(text, kUpperCp850);
    case CodePage::Cp437:
        return encodeDos(text, kUpperCp437);
    case CodePage::Cp1252:
        break;
    }
    return toCp1252(text);
}

Target targetForPort(const QString &parameter, const QString &port)
{
    return targetForPort(parameter, port, privateSettings().matrixPrinter);
}

Target targetForPort(const QString &parameter, const QString &port, const QString &setting)
{
    Target t;
    // The setting counts only for these Windows port names. With it, "/dev/usb/lp0" becomes a file
    // target and "epson" a queue; a relative path would also be taken as a queue name. Any other
    // port is treated as a path and mapped by localFile().
    if (isPrinterPortName(port)) {
        const QString s = setting.trimmed();
        if (s.isEmpty()) {
            // The queue name stays empty, so queueArguments() leaves out -d and lp picks its
            // default destination.
            t.kind = Target::Kind::Queue;
        } else if (QDir::isAbsolutePath(s)) {
            t.kind = Target::Kind::File;
            t.path = s;
        } else {
            t.kind = Target::Kind::Queue;
            t.queue = s;
        }
        return t;
    }
    const files::LocalPath local = files::localFile(parameter, port.trimmed());
    if (!local.ok()) {
        t.error = local.error;
        return t;
    }
    if (local.path.isEmpty()) {
        t.error = QStringLiteral("A porta da impressora matricial não está informada (%1).").arg(parameter);
        return t;
    }
    t.kind = Target::Kind::File;
    t.path = local.path;
    return t;
}

QStringList queueArguments(const QString &queue)
{
    QStringList args;
    if (!queue.isEmpty())
        args << QStringLiteral("-d") << queue;
    // Raw keeps the print system from filtering the job, so the bytes already encoded here and
    // their control codes arrive as written.
    args << QStringLiteral("-o") << QStringLiteral("raw");
    return args;
}

LinePrinter::LinePrinter(Target target, CodePage page) : m_target(std::move(target)), m_page(page) {}

LinePrinter::~LinePrinter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Closing the channel gives lp its end of input, and the wait lets it hand over the job;
    // destroying a QProcess that still runs would kill it.
    if (m_lp) {
        m_lp->closeWriteChannel();
        m_lp->waitForFinished(kLpWaitMs);
    }
}

bool LinePrinter::isOpen() const
{
    return m_fd >= 0 || m_lp;
}

bool LinePrinter::open(QString *error)
{
    // writeBytes() calls open() every time, so an open target must be left as it is.
    if (isOpen())
        return true;
    switch (m_target.kind) {
    case Target::Kind::None:
        *error = m_target.error;
        return false;
    case Target::Kind::File: {
        // Opened without waiting: a named pipe with no reader would hold open() for ever.
        // An ordinary file is appended to (and made when missing); a device or a pipe has
        // no end to seek to.
        const QByteArray caminho = QFile::encodeName(m_target.path);
        struct stat antes {};
        // A stat that fails for another reason also counts as missing; the open below then reports
        // the real error.
        const bool existe = ::stat(caminho.constData(), &antes) == 0;
        if (existe && !S_ISREG(antes.st_mode) && !S_ISCHR(antes.st_mode) && !S_ISFIFO(antes.st_mode)) {
            *error = QStringLiteral("A porta %1 não é uma impressora, um pipe nem um arquivo comum.").arg(m_target.path);
            return false;
        }
        // O_NONBLOCK stays on the descriptor, which is why writeToPort() has to handle a full port
        // itself. O_NOCTTY keeps a terminal device from becoming the controlling terminal, and
        // O_CLOEXEC keeps child processes from inheriting the port.
        int modo = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        if (!existe || S_ISREG(antes.st_mode))
            modo |= O_APPEND | O_CREAT;
        int fd = -1;
        do
            fd = ::open(caminho.constData(), modo, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            // Saved first, because building the message may change errno. ENXIO on a pipe is how a
            // non-blocking open says that nobody is reading.
            const int erro = errno;
            *error = erro == ENXIO && existe && S_ISFIFO(antes.st_mode)
                ? QStringLiteral("Nenhum programa está lendo a porta %1 (um pipe sem leitor).").arg(m_target.path)
                : QStringLiteral("Não foi possível abrir %1: %2").arg(m_target.path, textoErro(erro));
            return false;
        }
        // What was opened is what was looked at (a name replaced in between is refused too).
        struct stat aberto {};
        if (::fstat(fd, &aberto) != 0
            || (!S_ISREG(aberto.st_mode) && !S_ISCHR(aberto.st_mode) && !S_ISFIFO(aberto.st_mode))) {
            ::close(fd);
            *error = QStringLiteral("A porta %1 não é uma impressora, um pipe nem um arquivo comum.").arg(m_target.path);
            return false;
        }
        m_fd = fd;
        return true;
    }
    case Target::Kind::Queue: {
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (lp.isEmpty()) {
            *error = QStringLiteral("O comando lp não foi encontrado; instale o pacote cups-client.");
            return false;
        }
        auto p = std::make_unique<QProcess>();
        // Keeps lp's error output apart, for close() to quote when the job is refused.
        p->setProcessChannelMode(QProcess::SeparateChannels);
        shell::startChildProcess(*p, lp, queueArguments(m_target.queue));
        if (!p->waitForStarted(kLpWaitMs)) {
            *error = QStringLiteral("Não foi possível iniciar o lp: %1").arg(p->errorString());
            return false;
        }
        // Stored only once lp has started, so a failed start leaves the printer closed and the
        // next write tries again.
        m_lp = std::move(p);
        return true;
    }
    }
    return false;
}

bool LinePrinter::write(const QString &text, QString *error)
{
    return writeBytes(encode(text, m_page), error);
}

// Everything to the port, waiting (at most kPortaWaitMs without progress) while it is
// full; a reader that went away is the write's error EPIPE.
bool LinePrinter::writeToPort(const QByteArray &bytes, QString *error)
{
    qint64 feito = 0;
    QDeadlineTimer prazo(kPortaWaitMs);
    while (feito < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n > 0) {
            feito += n;
            // Each accepted piece renews the full wait, so a slow printer may take far longer than
            // 60 s in total. If 400 of 1000 bytes are taken, the next write starts at offset 400
            // with 600 left.
            prazo.setRemainingTime(kPortaWaitMs);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            // The lower bound of 0 matters because poll() takes a negative timeout as a wait
            // without end.
            const int pronto = ::poll(&p, 1, int(qMax<qint64>(0, prazo.remainingTime())));
            if (pronto < 0 && errno != EINTR) {
                *error = QStringLiteral("Erro escrevendo em %1: %2").arg(m_target.path, textoErro(errno));
                return false;
            }
            // A poll that returns slightly before the deadline does not count as a timeout; the
            // loop tries the write again.
            if (pronto == 0 && prazo.hasExpired()) {
                *error = QStringLiteral("A porta %1 não recebeu o texto em %2 s.").arg(m_target.path).arg(kPortaWaitMs / 1000);
                return false;
            }
            // Also taken when poll reports an error or hang-up on the port: the next write then
            // fails with the actual cause.
            continue;
        }
        *error = QStringLiteral("Erro escrevendo em %1: %2").arg(m_target.path, textoErro(n < 0 ? errno : EIO));
        return false;
    }
    return true;
}

bool LinePrinter::writeBytes(const QByteArray &bytes, QString *error)
{
    // Opening comes before looking at the bytes, so even an empty write creates a missing file or
    // starts lp.
    if (!open(error))
        return false;
    if (m_fd >= 0)
        return writeToPort(bytes, error);
    qint64 feito = 0;
    while (feito < bytes.size()) {
        const qint64 n = m_lp->write(bytes.constData() + feito, bytes.size() - feito);
        if (n <= 0) {
            *error = m_lp->errorString();
            return false;
        }
        feito += n;
    }
    // QProcess only buffers what write() takes, so the buffer is drained here; a true result means
    // the bytes have left this process, not that lp accepted the job.
    while (m_lp->bytesToWrite() > 0)
        if (!m_lp->waitForBytesWritten(kLpWaitMs)) {
            *error = QStringLiteral("O lp não recebeu o texto: %1").arg(m_lp->errorString());
            return false;
        }
    return true;
}

bool LinePrinter::close(QString *error)
{
    if (m_fd >= 0) {
        // On Linux an interrupted close has already released the descriptor, so EINTR counts as
        // success; closing again could hit a number reused by another open. For the same reason
        // m_fd is reset even after a failure.
        const bool ok = ::close(m_fd) == 0 || errno == EINTR;
        if (!ok)
            *error = QStringLiteral("Erro fechando %1: %2").arg(m_target.path, textoErro(errno));
        m_fd = -1;
        return ok;
    }
    if (m_lp) {
        // Taken out of the member first, so the printer counts as closed whatever happens below
        // and a later write starts a new job.
        std::unique_ptr<QProcess> p = std::move(m_lp);
        p->closeWriteChannel();
        if (!p->waitForFinished(kLpWaitMs)) {
            *error = QStringLiteral("O lp não terminou: %1").arg(p->errorString());
            p->kill();
            p->waitForFinished(1000);
            return false;
        }
        // lp's verdict comes only with its exit, so a refused job, such as one for an unknown
        // queue, shows up here and not necessarily in write().
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            const QString saida = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
            *error = QStringLiteral("O lp recusou o documento (código %1)%2")
                         .arg(p->exitCode())
                         .arg(saida.isEmpty() ? QString() : QStringLiteral(": ") + saida);
            return false;
        }
    }
    // Closing a printer that was never opened, or was closed already, succeeds.
    return true;
}

} // namespace print
