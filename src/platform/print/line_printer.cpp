#include "platform/print/line_printer.h"

#include "platform/files/path_map.h"
#include "platform/print/codepage_tables.h"
#include "platform/settings/private_settings.h"
#include "platform/shell/child_environment.h"
#include "platform/text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace print {

namespace {

constexpr int kLpWaitMs = 60000;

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
    if (isPrinterPortName(port)) {
        const QString s = setting.trimmed();
        if (s.isEmpty()) {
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
    args << QStringLiteral("-o") << QStringLiteral("raw");
    return args;
}

LinePrinter::LinePrinter(Target target, CodePage page) : m_target(std::move(target)), m_page(page) {}

LinePrinter::~LinePrinter()
{
    if (m_lp) {
        m_lp->closeWriteChannel();
        m_lp->waitForFinished(kLpWaitMs);
    }
}

bool LinePrinter::isOpen() const
{
    return m_file || m_lp;
}

bool LinePrinter::open(QString *error)
{
    if (isOpen())
        return true;
    switch (m_target.kind) {
    case Target::Kind::None:
        *error = m_target.error;
        return false;
    case Target::Kind::File: {
        auto f = std::make_unique<QFile>(m_target.path);
        // An ordinary file is appended to; a device or a pipe has no end to seek to.
        const QFileInfo info(m_target.path);
        QIODevice::OpenMode modo = QIODevice::WriteOnly | QIODevice::Unbuffered;
        if (!info.exists() || info.isFile())
            modo |= QIODevice::Append;
        if (!f->open(modo)) {
            *error = QStringLiteral("Não foi possível abrir %1: %2").arg(m_target.path, f->errorString());
            return false;
        }
        m_file = std::move(f);
        return true;
    }
    case Target::Kind::Queue: {
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (lp.isEmpty()) {
            *error = QStringLiteral("O comando lp não foi encontrado; instale o pacote cups-client.");
            return false;
        }
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        shell::startChildProcess(*p, lp, queueArguments(m_target.queue));
        if (!p->waitForStarted(kLpWaitMs)) {
            *error = QStringLiteral("Não foi possível iniciar o lp: %1").arg(p->errorString());
            return false;
        }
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

bool LinePrinter::writeBytes(const QByteArray &bytes, QString *error)
{
    if (!open(error))
        return false;
    QIODevice *dev = m_file ? static_cast<QIODevice *>(m_file.get()) : static_cast<QIODevice *>(m_lp.get());
    qint64 feito = 0;
    while (feito < bytes.size()) {
        const qint64 n = dev->write(bytes.constData() + feito, bytes.size() - feito);
        if (n <= 0) {
            *error = dev->errorString();
            return false;
        }
        feito += n;
    }
    if (m_file) {
        if (!m_file->flush()) {
            *error = m_file->errorString();
            return false;
        }
    } else {
        while (m_lp->bytesToWrite() > 0)
            if (!m_lp->waitForBytesWritten(kLpWaitMs)) {
                *error = QStringLiteral("O lp não recebeu o texto: %1").arg(m_lp->errorString());
                return false;
            }
    }
    return true;
}

bool LinePrinter::close(QString *error)
{
    if (m_file) {
        const bool ok = m_file->flush();
        if (!ok)
            *error = m_file->errorString();
        m_file->close();
        m_file.reset();
        return ok;
    }
    if (m_lp) {
        std::unique_ptr<QProcess> p = std::move(m_lp);
        p->closeWriteChannel();
        if (!p->waitForFinished(kLpWaitMs)) {
            *error = QStringLiteral("O lp não terminou: %1").arg(p->errorString());
            p->kill();
            p->waitForFinished(1000);
            return false;
        }
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            const QString saida = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
            *error = QStringLiteral("O lp recusou o documento (código %1)%2")
                         .arg(p->exitCode())
                         .arg(saida.isEmpty() ? QString() : QStringLiteral(": ") + saida);
            return false;
        }
    }
    return true;
}

} // namespace print
