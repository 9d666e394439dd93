#pragma once
// An SMTP session on libcurl for the mail the system sends itself. The session logs on
// once (connection, EHLO, STARTTLS when asked, authentication) and sends its messages over
// that same connection, which stays open in the session until logoff() or the session's
// end; curl connects again by itself when the server closed it in between.
//
// STARTTLS is used whenever the server offers it, and the server's certificate is then
// checked against the system's certificates (or the CA file of the settings) for the host
// name: a certificate that does not check out fails the logon, never falls back to plain
// text. TLS, when asked (startTls), is required: a server that does not offer STARTTLS
// fails the logon. A server without STARTTLS gets no password either unless the settings
// allow a plain logon: the logon then fails with that reason before any password or
// message leaves the machine. The password goes to curl alone and never appears in a
// result or a message.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

struct SmtpSettings
{
    QString host;                       // host name or IP address
    int port = 25;
    QString user;                       // empty: no authentication
    QString password;
    bool startTls = false;              // STARTTLS required, even without a user; otherwise used when offered
    bool allowPlainLogin = false;       // the password may go in clear to a server that offers no STARTTLS
    QString caFile;                     // certificates the server's is checked against ("": the system's)
    int connectTimeoutSeconds = 30;
    int replyTimeoutSeconds = 120;      // the wait for one reply of the server
};

// A file sent with a message, as the recipient sees it.
struct SmtpAttachment
{
    QString fileName;                   // the name the recipient sees (no folder)
    QByteArray contentType;             // "image/jpg"; "application/octet-stream" when empty
    QByteArray data;
};

struct SmtpMessage
{
    QString fromAddress;
    QString fromName;
    QStringList to;                     // bare addresses
    QString subject;
    QString htmlBody;                   // the HTML text, sent as UTF-8
    QDateTime date;                     // the Date header, with its time of day and zone
    // A plain text instead of the HTML one (used when htmlBody is empty), in `charset`
    // ("ISO-8859-1"; UTF-8 when empty, or when the text has a character the charset lacks).
    QString plainBody;
    QByteArray charset;
    // Files after the text, in their order: the message becomes "multipart/mixed". Without
    // them the message is the text alone, as before.
    QList<SmtpAttachment> attachments;
};

struct SmtpResult
{
    bool ok = false;
    int curlCode = 0;                   // CURLcode of the failure, 0 otherwise
    QString error;                      // curl's text, or ours for a message refused before sending
    QString serverReply;                // the server's last reply line ("535 5.7.8 Authentication failed")
    bool loginRefused = false;          // connected, but the server refused the user or the password

    // The error for a message box, the memo or a log line: the text followed by the
    // server's last reply when that reply is a refusal (4xx or 5xx).
    QString message() const;
};

// The addresses of an e-mail field that may hold several ("a@x.com; b@y.com", commas or
// semicolons between them), trimmed, empty entries left out.
QStringList fgSeparaEnderecosEmail(const QString &texto);

// The message as it goes over the wire: headers (Date, From, To, Subject, Message-ID,
// MIME) and the body in base64, lines ended by CR LF. Header texts outside ASCII are
// encoded words (RFC 2047). With attachments the body is "multipart/mixed": the text part
// first, then one base64 part per file with its content type and file name.
QByteArray fgMontaMensagemSmtp(const SmtpMessage &message);

class SmtpSession
{
public:
    explicit SmtpSession(SmtpSettings settings);
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    const SmtpSettings &settings() const { return m_settings; }

    // Connects, says EHLO, starts TLS when the settings ask for it and authenticates when
    // there is a user, then asks NOOP. A failure leaves the session logged off; after a
    // refused authentication (loginRefused) the session may still send, unauthenticated.
    SmtpResult logon();
    bool loggedOn() const { return m_loggedOn; }
    // Whether the server accepted the authentication (false when it offered none or there
    // was no user).
    bool authenticated() const { return m_authenticated; }

    // One message to its recipients (MAIL FROM, RCPT TO each, DATA). Refused before anything
    // is sent when the session is not logged on, a recipient is not an address or a header
    // text holds a line break.
    SmtpResult send(const SmtpMessage &message);

    // Ends the connection (QUIT).
    void logoff();

private:
    struct Estado;
    SmtpSettings m_settings;
    std::unique_ptr<Estado> m_estado;
    bool m_loggedOn = false;
    bool m_authenticated = false;
};
