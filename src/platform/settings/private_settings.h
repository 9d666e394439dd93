#pragma once
// Machine settings and secrets that live outside the customer database: the database
// driver, user and password, the BI service's FTP account, the service-invoice web
// service, the password of the mail account, and the work folder that
// stands for the system's "C:\TEMP\". They are read from a private file (mode 0600) in
// the user's configuration folder; each value can be given by an environment variable
// instead, so scheduled runs and scripts need no file. None is ever logged or shown.

#include <QString>
#include <QStringList>

struct PrivateSettings
{
    QString dbDriver = QStringLiteral("sqlserver");   // ZORVAN_DB_DRIVER: sqlite, postgres, sqlserver
    QString dbUser = QStringLiteral("velmaroi");      // ZORVAN_DB_USER
    QString dbPassword;                               // ZORVAN_DB_PASSWORD
    // The longest wait for the database, in seconds (db/statement_timeout): one statement,
    // one lock, SQLite's wait for a busy file; a server that stays silent longer is given up.
    int dbStatementTimeoutSeconds = 300;              // ZORVAN_DB_STATEMENT_TIMEOUT
    QString ftpHost;                                  // ZORVAN_FTP_HOST
    int ftpPort = 21;                                 // ZORVAN_FTP_PORT
    QString ftpUser = QStringLiteral("ftpzorvan");    // ZORVAN_FTP_USER
    QString ftpPassword;                              // ZORVAN_FTP_PASSWORD
    int ftpConnectTimeoutSeconds = 30;                // ZORVAN_FTP_CONNECT_TIMEOUT
    int ftpReplyTimeoutSeconds = 120;                 // ZORVAN_FTP_REPLY_TIMEOUT: the wait for one reply
    int ftpStallTimeoutSeconds = 60;                  // ZORVAN_FTP_STALL_TIMEOUT: a transfer moving no byte
    // The largest listing of a remote folder read, in MB (ftp/max_listing_mb, 1 to 4096): a
    // server that sends more is given up with a message saying so.
    int ftpMaxListingMb = 32;                         // ZORVAN_FTP_MAX_LISTING_MB
    QString workDir;                                  // ZORVAN_WORK_DIR
    bool keepMergeData = false;                       // ZORVAN_KEEP_MERGE_DATA: keep the mail-merge data file after the merge
    QString webDatabase;                              // ZORVAN_WEB_DATABASE: the agency web-site database file
    QString webMysqlDatabase = QStringLiteral("vespran_locacao"); // ZORVAN_WEB_MYSQL_DATABASE: the web-site database on the MySQL server
    int webMysqlPort = 3306;                          // ZORVAN_WEB_MYSQL_PORT: the port of that MySQL server
    // The portals' web services: the CasaAki batch service and the DealerNet gateway (its
    // namespace too). No defaults: empty means not configured. The description (WSDL) is
    // read only to find the service address when the address is empty.
    QString casaAkiUrl;                               // ZORVAN_CASAAKI_URL
    QString casaAkiWsdl;                              // ZORVAN_CASAAKI_WSDL
    QString dealerNetNamespace;                       // ZORVAN_DEALERNET_NAMESPACE
    QString dealerNetUrl;                             // ZORVAN_DEALERNET_URL
    QString dealerNetWsdl;                            // ZORVAN_DEALERNET_WSDL
    int webHttpTimeoutSeconds = 60;                   // ZORVAN_HTTP_TIMEOUT: the longest wait for one of those services
    // The largest answer of a web service (SOAP, a service description, a confirmation
    // page) read, in MB (web/max_answer_mb, 1 to 4096): a longer answer is given up with a
    // message saying so.
    int webMaxAnswerMb = 16;                          // ZORVAN_HTTP_MAX_ANSWER_MB
    // The map service's place page the property's street, number, city and state are
    // appended to ("" : no map service).
    QString mapUrl;                                   // ZORVAN_MAP_URL
    QString calculator;                               // ZORVAN_CALCULATOR: the calculator command, started without a shell ("" the first one found)
    // The service-invoice (NFS-e) web service: its namespace and address, by default those
    // of its test environment.
    QString nfseNamespace = QStringLiteral("http://homologacao.ginfes.com.br");                  // ZORVAN_NFSE_NAMESPACE
    QString nfseUrl = QStringLiteral("https://homologacao.ginfes.com.br/ServiceGinfesImpl");     // ZORVAN_NFSE_URL
    // The property-inspection web service's address ("" not configured).
    QString inspectionUrl;                            // ZORVAN_INSPECTION_URL
    // The agency's outgoing mail (server, account and port are the system parameters').
    QString mailPassword;                             // ZORVAN_MAIL_PASSWORD: password of the sending account
    QString mailCaFile;                               // ZORVAN_MAIL_CA_FILE: certificates the mail server's is checked against ("" the system's)
    int mailConnectTimeoutSeconds = 30;               // ZORVAN_MAIL_CONNECT_TIMEOUT
    // The local folders that stand for the Windows folders of the system parameters:
    // "C:\VELMARO=/srv/velmaro;\\SERVIDOR\velmaro=/mnt/velmaro" (see platform/files/path_map.h).
    QString pathMap;                                  // ZORVAN_PATH_MAP
    // The relay that takes the ZAP portal feed: its FTP server and account, and the scheme
    // and host of its confirmation page. No defaults: any empty means not configured.
    QString zapRelayHost;                             // ZORVAN_ZAP_RELAY_HOST: "host" or "host:port"
    QString zapRelayUser;                             // ZORVAN_ZAP_RELAY_USER
    QString zapRelayPassword;                         // ZORVAN_ZAP_RELAY_PASSWORD
    QString zapRelayPage;                             // ZORVAN_ZAP_RELAY_PAGE
    // How the portal feeds' FTP goes through the proxy PR2_DES_PROXY when one is set:
    // "http" (CONNECT tunnel) or "socks5".
    QString ftpProxyType = QStringLiteral("http");    // ZORVAN_FTP_PROXY_TYPE

    // Secrets every workstation sharing the agency's database is given alike, and the
    // mail logon's rule for servers without TLS. None has a built-in value.
    int userPasswordKey = 0;                          // ZORVAN_USER_PASSWORD_KEY: key of user passwords kept in the old scrambled form (0: none)
    QString webPasswordSecret;                        // ZORVAN_WEB_PASSWORD_SECRET: the secret the web passwords are made with
    bool mailAllowPlainLogin = false;                 // ZORVAN_MAIL_ALLOW_PLAIN_LOGIN: a password may go in clear to a server without STARTTLS

    // The page cache of an SQLite customer database, in MB (database/sqlite_cache_mb, 1 to
    // 4096): the extracts read the same pages again and again, and a page the cache does
    // not hold is read from the system again. The cache grows up to this as pages are read;
    // the default keeps the program's memory about the same whatever the agency's size.
    int sqliteCacheMb = 16;                           // ZORVAN_SQLITE_CACHE_MB

    // The matrix printer of the pre-printed forms: where the ports "LPT1" to "LPT9" and "PRN"
    // go ("" the default print queue, a queue's name, or an absolute path of a file or
    // device) and the code page of its bytes (cp1252, cp850 or cp437).
    QString matrixPrinter;                            // ZORVAN_MATRIX_PRINTER
    QString matrixPrinterCodePage = QStringLiteral("cp1252"); // ZORVAN_MATRIX_PRINTER_CODEPAGE

    // What makes the settings unusable, one clear sentence each (never a secret's value):
    // a file that is not a regular file or that others may read (its values are then not
    // used), a number that is not one, a control character in the FTP host, user or
    // password. The program refuses to start while there is any.
    QStringList problems;

    qint64 ftpMaxListingBytes() const { return qint64(ftpMaxListingMb) * 1024 * 1024; }
    qint64 webMaxAnswerBytes() const { return qint64(webMaxAnswerMb) * 1024 * 1024; }
};

// $XDG_CONFIG_HOME/zorvan/private.ini (or the file named by ZORVAN_SETTINGS).
QString privateSettingsPath();

// The settings, from the file (created with mode 0600 and the defaults when missing)
// overridden by the environment. A file that group or others may read is refused, as ssh
// refuses a private key: its values are left out and `problems` says how to fix it.
PrivateSettings loadPrivateSettings();

// The settings as loaded once for the process; reload after changing the file or the
// environment.
const PrivateSettings &privateSettings();
void reloadPrivateSettings();

// The work folder with a trailing '/': the configured one, or a private folder (mode 0700)
// in the user's data folder. Created when missing.
QString workFolder();

// The agency web-site database file (an SQLite file): the configured one, or
// "velmaroweb.db" in the work folder.
QString webDatabaseFile();
