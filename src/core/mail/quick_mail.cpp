/*
 * Builds a mail message from plain lists and passes it to the platform's mail client. EnviaEmail
 * joins the body lines and calls EnviaMapi, which has MontaMensagem assemble the message and
 * returns the code of shell::sendMail; a code other than 0 comes back up and is shown to the user.
 * MontaMensagem uses only its arguments, so a message can be built without sending it.
 */
#include "core/mail/quick_mail.h"

#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kErroPadrao = QStringLiteral("Error sending mail");
const QString kPrefixoEndereco = QStringLiteral("SMTP:");

// Each line serves as the display name and, after "SMTP:", as the address. Lines are neither
// trimmed nor skipped, so an empty one still makes a recipient.
void acrescentaDestinatarios(QList<shell::MailRecipient> &destinatarios, const QStringList &linhas,
                             shell::RecipientClass classe)
{
    for (const QString &linha : linhas)
        destinatarios.append({classe, linha, kPrefixoEndereco + linha});
}

} // namespace

TAFQuickMail::TAFQuickMail(QObject *owner) : QObject(owner), m_errorMessage(kErroPadrao)
{
}

// Together with the constructor this keeps the stored text from being empty, so the error box has
// words before its code.
void TAFQuickMail::setErrorMessage(const QString &text)
{
    m_errorMessage = text.isEmpty() ? kErroPadrao : text;
}

// The error text is kept. EnviaEmail does not clear the lists even after a success, so call this
// before reusing the object for another message.
void TAFQuickMail::ResetAll()
{
    ToBCCEmail.clear();
    ToCCEmail.clear();
    ToEmail.clear();
    FileNames.clear();
    TextToSend.clear();
    Subject.clear();
}

bool TAFQuickMail::EnviaEmail()
{
    const int resultado = EnviaMapi(Subject, TextToSend.join(u'\n'), QString(), QString(), ToBCCEmail,
                                    ToCCEmail, ToEmail, FileNames);
    // With the default text and code 5 the box reads "Error sending mail (5).".
    if (resultado == 0)
        return true;
    ui::showMessage(m_errorMessage + QStringLiteral(" (") + QString::number(resultado) + QStringLiteral(")."),
                    QCoreApplication::applicationName(), ui::Icon::Error);
    return false;
}

int TAFQuickMail::EnviaMapi(const QString &subject, const QString &body, const QString &senderName,
                            const QString &senderAddress, const QStringList &bcc, const QStringList &cc,
                            const QStringList &to, const QStringList &files)
{
    return shell::sendMail(MontaMensagem(subject, body, senderName, senderAddress, bcc, cc, to, files));
}

shell::MailMessage TAFQuickMail::MontaMensagem(const QString &subject, const QString &body,
                                               const QString &senderName, const QString &senderAddress,
                                               const QStringList &bcc, const QStringList &cc,
                                               const QStringList &to, const QStringList &files)
{
    shell::MailMessage mensagem;
    mensagem.subject = subject;
    mensagem.noteText = body;
    // A sender name without an address is ignored; an address without a name serves as both.
    if (!senderAddress.isEmpty())
        mensagem.originator = shell::MailRecipient{shell::RecipientClass::Originator,
                                                   senderName.isEmpty() ? senderAddress : senderName,
                                                   kPrefixoEndereco + senderAddress};
    acrescentaDestinatarios(mensagem.recipients, to, shell::RecipientClass::To);
    acrescentaDestinatarios(mensagem.recipients, cc, shell::RecipientClass::Cc);
    acrescentaDestinatarios(mensagem.recipients, bcc, shell::RecipientClass::Bcc);
    // The name is the last part of the path: "/a/b/foto.jpg" gives "foto.jpg". Whether the file
    // exists is not checked here.
    for (const QString &arquivo : files)
        mensagem.files.append({arquivo, QFileInfo(arquivo).fileName(), -1});
    return mensagem;
}
