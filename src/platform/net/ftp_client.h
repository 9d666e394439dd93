#pragma once
// An FTP client on libcurl for the uploads the system makes (the BI extracts, the portal
// feeds). Each call opens its own connection, logs in, works and closes it again, so a
// failed call never leaves a connection behind for the next one. Transfers are passive
// and in binary (type I), with no proxy unless one is given. A server that stops answering cannot hold a call
// for ever: the connection and login, each reply and a transfer that moves no byte have
// their time-outs. The password is handed to curl alone and never appears in a result or
// a message.
//
// A file is stored under a temporary name beside its final one, its size on the server is
// checked against the local file, and only then does it replace the old file by a rename:
// the server holds the old complete file or the new complete file, never a part of one.
// A server that will not rename over a file has the old one moved aside under another
// name until the new one is in place, and back when the new one cannot take its place.

#include <QList>
#include <QString>

// The proxy an FTP connection goes through: an HTTP proxy's CONNECT tunnel or SOCKS5.
enum class FtpProxyType { Http, Socks5 };

struct FtpSettings
{
    QString host;                      // host name or IP address
    int port = 21;
    QString user;
    QString password;
    int connectTimeoutSeconds = 30;
    int replyTimeoutSeconds = 120;     // the wait for one reply of the server
    int stallTimeoutSeconds = 60;      // a transfer that moves no byte (or waits for its end)
    QString proxyHost;                 // empty: no proxy (the environment's is not used either)
    int proxyPort = 0;
    FtpProxyType proxyType = FtpProxyType::Http;
    // The largest folder listing read (the private setting ftp/max_listing_mb); a longer
    // listing is given up.
    qint64 maxListingBytes = 32LL * 1024 * 1024;
};

// Whether the size of the file is announced (ALLO) before the store.
enum class FtpAllo {
    None,        // not sent
    Required,    // sent; a refusal stops the upload (stage Transfer)
    Optional,    // sent; a refusal is ignored
};

struct FtpUpload
{
    QString localPath;                 // the file to send
    // The directory to change to before the transfer, as the server names it ("/12345");
    // one CWD, never created. Empty: the account's start directory.
    QString remoteDir;
    QString remoteName;                // the name the file gets on the server
    FtpAllo allo = FtpAllo::None;
};

// The name a file is stored under on the server until it is complete and checked.
QString fgNomeTemporarioFtp(const QString &remoteName);
// The name the old file is moved aside to while the new one takes its place, on a server
// that refuses to rename over a file.
QString fgNomeAnteriorFtp(const QString &remoteName);

// Where a call stopped.
enum class FtpStage {
    None,        // it did not: the file is stored
    Connect,     // connection or login
    LocalFile,   // the local file does not exist (checked once logged in)
    ChangeDir,   // the change of directory
    Transfer,    // the switch of the transfer type, the size announcement (ALLO), or any
                 // other step before the store
    Store,       // the data connection, the store, the check of its size or the rename
                 // over the old file; the local file unreadable
};

struct FtpResult
{
    bool ok = false;
    FtpStage stage = FtpStage::None;
    int curlCode = 0;                  // CURLcode of the failure, 0 otherwise
    QString error;                     // curl's error text, or the local file's error
    QString serverReply;               // the server's last reply line ("550 No such file ...")

    // The error for a message or a log line: curl's text followed by the server's last
    // reply when that reply is a refusal (4xx or 5xx).
    QString message() const;
};

// One file of a remote folder's listing.
struct FtpEntry
{
    QString name;
    qint64 size = 0;
};

struct FtpListing
{
    FtpResult result;                  // ok, or where the listing stopped
    QList<FtpEntry> files;             // plain files only, in the server's order
};

class FtpClient
{
public:
    explicit FtpClient(FtpSettings settings);

    const FtpSettings &settings() const { return m_settings; }

    // Connects and logs in, checks that the local file exists, changes to the remote
    // directory, switches to type I, stores the local file under its temporary name,
    // compares the size the server gives (SIZE) with the local one, renames it over the
    // remote name (moving the old file aside just before when the server refuses to
    // rename over it, and deleting it after) and disconnects. A failure leaves the old
    // file as it was and removes the temporary one, unless the server went silent.
    FtpResult upload(const FtpUpload &job) const;

    // The same upload on a thread of its own while the calling thread's event loop goes on
    // serving its events (paints, timers, clicks), so a window stays painted and answers
    // while the server is reached; returns when the upload ends, within the time-outs
    // above. Without an application, or off its thread, it is upload() itself.
    FtpResult uploadServingEvents(const FtpUpload &job) const;

    // The files of the remote directory (empty: the account's start directory) with their
    // sizes, from the server's machine listing (MLSD). A failure gives the stage Connect,
    // ChangeDir or Transfer and no file; a listing longer than its limit is a failure of the
    // stage Transfer that says so.
    FtpListing list(const QString &remoteDir) const;

    // The same listing on a thread of its own while the calling thread's event loop goes on
    // serving its events, as uploadServingEvents does.
    FtpListing listServingEvents(const QString &remoteDir) const;

private:
    FtpSettings m_settings;
};
