#pragma once
// A message handed to the user's desktop mail client, which opens it for the user to
// check and send. The client is reached through `xdg-email`, started with an argument
// list and never through a shell: a subject, address or path holding blanks, quotes or
// ';' arrives as one argument and nothing in it is interpreted as a command.

#include <QList>
#include <QString>

#include <optional>

namespace shell {

// Who a recipient is, with the numbers the mail interfaces use.
enum class RecipientClass { Originator = 0, To = 1, Cc = 2, Bcc = 3 };

struct MailRecipient
{
    RecipientClass recipientClass = RecipientClass::To;
    QString name;       // as the user wrote it
    QString address;    // "SMTP:" followed by the address
};

struct MailAttachment
{
    QString pathName;   // full path of the file
    QString fileName;   // its file-name part
    int position = -1;  // not placed in the text
};

struct MailMessage
{
    QString subject;
    QString noteText;
    std::optional<MailRecipient> originator;
    QList<MailRecipient> recipients;   // "to", then "cc", then "bcc"
    QList<MailAttachment> files;
};

// The outcome of a hand-over: 0 the client has the message; -1 the client could not be
// started (no `xdg-email` on the PATH) or ended abnormally; any other value is the
// client's exit code (1 bad arguments, 2 a missing attachment, 3 no mail client found,
// 4 the client failed).
int sendMail(const MailMessage &message);

// The arguments `xdg-email` is given for the message (options first, then the "to"
// addresses without their "SMTP:" prefix).
QStringList mailClientArguments(const MailMessage &message);

// How long the hand-over waits for `xdg-email` to answer. A client that is still running
// then (it opened its compose window and stays with it) has the message: the hand-over
// counts as done and the client is left running.
inline int gEsperaClienteEmailMs = 20000;

} // namespace shell
