#pragma once
// An FTP client on libcurl for the uploads the system makes (the BI extracts, the portal
// feeds). Each call opens its own connection, logs in, works and closes it again, so a
// failed call never leaves a connection behind for the next one. Transfers are passive
// and in binary (type I); there is no proxy and no read time-out: a call blocks until the
// server answers, only the connection has a time-out. The password is handed to curl
// alone and never appears in a result or a message.

#include <QString>

struct FtpSettings
{
    QString host;                      // host name or IP address
    int port = 21;
    QString user;
    QString password;
    int connectTimeoutSeconds = 30;
};

struct FtpUpload
{
    QString localPath;                 // the file to send
    // The directory to change to before the transfer, as the server names it ("/12345");
    // one CWD, never created. Empty: the account's start directory.
    QString remoteDir;
    QString remoteName;                // the name the file gets on the server
    // Delete the remote file before storing it; an error of the delete is ignored (the
    // file may not be there yet).
    bool deleteFirst = true;
};

// Where a call stopped.
enum class FtpStage {
    None,        // it did not: the file is stored
    Connect,     // connection or login
    LocalFile,   // the local file does not exist (checked once logged in)
    ChangeDir,   // the change of directory
    Transfer,    // the switch of the transfer type, or any other step before the store
    Store,       // the data connection or the store itself, the local file unreadable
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

class FtpClient
{
public:
    explicit FtpClient(FtpSettings settings);

    const FtpSettings &settings() const { return m_settings; }

    // Connects and logs in, checks that the local file exists, changes to the remote
    // directory, switches to type I, deletes the remote file when asked, stores the
    // local file under the remote name and disconnects.
    FtpResult upload(const FtpUpload &job) const;

private:
    FtpSettings m_settings;
};
