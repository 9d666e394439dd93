#pragma once
// TAFQuickMail: a message with its recipients and attachments handed to the user's mail
// client. A form creates it (or owns it), fills its lists and subject and calls EnviaEmail;
// when the hand-over fails the user sees ErrorMessage with the failure's code, and the
// lists keep their contents so the form may try again.
//
//     TAFQuickMail mail(this);
//     mail.ToEmail << "ana@exemplo.com.br";
//     mail.Subject = "Imóvel 000042";
//     mail.TextToSend = linhasDoAnuncio;
//     mail.FileNames << "/home/ana/fotos/foto.jpg";
//     mail.EnviaEmail();

#include "platform/shell/mail_client.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TAFQuickMail : public QObject
{
    Q_OBJECT

public:
    explicit TAFQuickMail(QObject *owner = nullptr);

    QStringList TextToSend;   // the body, one line an entry
    QStringList ToEmail;      // one address a line
    QString Subject;
    QStringList ToCCEmail;
    QStringList ToBCCEmail;
    QStringList FileNames;    // full paths of the attachments

    // The text shown when sending fails; an empty text stores "Error sending mail".
    QString ErrorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString &text);

    // Empties the five lists and the subject.
    void ResetAll();

    // Hands the component's message over (no sender). False, after an error box reading
    // ErrorMessage and " (<code>).", when the mail client does not take it.
    bool EnviaEmail();

    // Hands a message over: 0 when the mail client took it, else the failure's code
    // (see shell::sendMail). A sender address makes the message's originator.
    int EnviaMapi(const QString &subject, const QString &body, const QString &senderName,
                  const QString &senderAddress, const QStringList &bcc, const QStringList &cc,
                  const QStringList &to, const QStringList &files);

    // The message EnviaMapi hands over: recipients "to", then "cc", then "bcc", each
    // addressed "SMTP:" and the line; each file with its full path and its name.
    static shell::MailMessage MontaMensagem(const QString &subject, const QString &body,
                                            const QString &senderName, const QString &senderAddress,
                                            const QStringList &bcc, const QStringList &cc,
                                            const QStringList &to, const QStringList &files);

private:
    QString m_errorMessage;
};
