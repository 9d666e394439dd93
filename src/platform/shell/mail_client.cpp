/*
 * Turns a message into an xdg-email command line, runs it and reports how the hand-over ended.
 * sendMail waits for the start, then a limited time for the exit; a client still running by then
 * counts as success and is left alone.
 */
#include "platform/shell/mail_client.h"

#include "platform/shell/child_environment.h"

#include <QObject>
#include <QProcess>

namespace shell {

namespace {

const QString kClient = QStringLiteral("xdg-email");

QString semPrefixo(const QString &address)
{
    static const QString prefix = QStringLiteral("SMTP:");
    return address.startsWith(prefix, Qt::CaseInsensitive) ? address.mid(prefix.size()) : address;
}

} // namespace

QStringList mailClientArguments(const MailMessage &message)
{
    QStringList args{QStringLiteral("--utf8")};
    // Plain addresses are gathered apart so that they follow the options: a To "SMTP:a" and a Cc
    // "SMTP:b" give --utf8 --cc b a.
    QStringList to;
    for (const MailRecipient &r : message.recipients) {
        const QString address = semPrefixo(r.address);
        switch (r.recipientClass) {
        case RecipientClass::Cc:
            args << QStringLiteral("--cc") << address;
            break;
        case RecipientClass::Bcc:
            args << QStringLiteral("--bcc") << address;
            break;
        case RecipientClass::To:
        case RecipientClass::Originator:
            to << address;
            break;
        }
    }
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.noteText.isEmpty())
        args << QStringLiteral("--body") << message.noteText;
    for (const MailAttachment &f : message.files)
        args << QStringLiteral("--attach") << f.pathName;
    return args + to;
}

int sendMail(const MailMessage &message)
{
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    startChildProcess(*process, kClient, mailClientArguments(message));
    if (!process->waitForStarted()) {
        delete process;
        return -1;
    }
    // Destroying a QProcess kills its running program, so after a timeout the object has to
    // outlive this call.
    if (!process->waitForFinished(gEsperaClienteEmailMs)) {
        // The client keeps the message; it is not ended with us. The process object goes
        // once the client ends (while the event loop runs).
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return 0;
    }
    // The exit code has a meaning only after a normal exit; a crash gives -1, the same as a failed
    // start.
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    return code;
}

} // namespace shell
