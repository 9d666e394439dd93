/*
 * Checks the INI reader, the private settings, the code page conversion, the accent folding and
 * the currency type through their public functions. The INI tests write raw bytes to a temporary
 * file and ask for single values back. The settings tests share process-wide state: the file at
 * privateSettingsPath(), the environment variables and the settings last loaded. They therefore
 * set up the file and the environment first, call reloadPrivateSettings(), and only then look at
 * privateSettings(). The text and currency tests work on values alone and need no fixture.
 */
#include "support/db_fixture.h"

#include "platform/ini/ini_file.h"
#include "platform/money/currency.h"
#include "platform/settings/private_settings.h"
#include "platform/text/accents.h"
#include "platform/text/cp1252.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <limits>

namespace {

// A failed ASSERT leaves only this helper, not the calling test, which goes on and fails at its
// own checks. The helper returns void because ASSERT needs that.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file is closed when f goes out of scope, so the bytes are flushed before the caller
    // hands the path to a reader.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The private settings as their owner keeps them: readable by the owner alone.
void writePrivate(const QByteArray &bytes)
{
    writeFile(privateSettingsPath(), bytes);
    // Set after the write, because a new file gets its mode from the umask and an existing one
    // keeps the mode it had. With group or other access left on, the loader would refuse the file.
    QFile::setPermissions(privateSettingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The variables win over the file, so a test that checks values from the file clears these first.
// One left set in the shell or by an earlier case would hide what the file says.
const char *const kFtpVariables[] = {"ZORVAN_FTP_HOST", "ZORVAN_FTP_PORT", "ZORVAN_FTP_USER", "ZORVAN_FTP_PASSWORD",
                                     "ZORVAN_FTP_CONNECT_TIMEOUT", "ZORVAN_FTP_REPLY_TIMEOUT",
                                     "ZORVAN_FTP_STALL_TIMEOUT"};

} // namespace

class IniTest : public ZorvanTest {};

TEST_F(IniTest, ReadsValuesAsTheProfileApiDid)
{
    // The lookups below ask for "nomes" and "servidor" where the file has "Nomes" and "Servidor",
    // so section and key are matched without regard to case. The blanks around the equals sign,
    // the one before the line end and the quotes round VELMARO are not part of the values.
    const QString ini = tempPath(QStringLiteral("vrvelmaro.ini"));
    writeFile(ini, "; comment\r\n[Nomes]\r\nServidor = srv01:1433 \r\n"
                   "[banco de dados]\r\ndatabase name=\"VELMARO\"\r\nlongo=" + QByteArray(300, 'x') + "\r\n");
    EXPECT_EQ(fgLeStringIni(ini, QStringLiteral("nomes"), QStringLiteral("servidor")), QStringLiteral("srv01:1433"));
    EXPECT_EQ(fgLeStringIni(ini, QStringLiteral("banco de dados"), QStringLiteral("database name")),
              QStringLiteral("VELMARO"));
    // The file holds 300 characters for this key and 254 come back: a long value is cut, not
    // refused.
    EXPECT_EQ(fgLeStringIni(ini, QStringLiteral("banco de dados"), QStringLiteral("longo")).size(), 254);
    // A missing key and a missing section look the same to the caller, an empty string. Only the
    // variant with a default lets the caller tell absence from an empty value.
    EXPECT_EQ(fgLeStringIni(ini, QStringLiteral("nomes"), QStringLiteral("ausente")), QString());
    EXPECT_EQ(fgLeStringIni(ini, QStringLiteral("outra"), QStringLiteral("servidor")), QString());
    EXPECT_EQ(fgLeStringIniPadrao(ini, QStringLiteral("nomes"), QStringLiteral("ausente"), QStringLiteral("pd")),
              QStringLiteral("pd"));
}

TEST_F(IniTest, MissingFileGivesTheDefault)
{
    // Only the name is made here and nothing is written, so both readers meet a path that does not
    // exist.
    const QString ini = tempPath(QStringLiteral("nao-existe.ini"));
    EXPECT_EQ(fgLeStringIni(ini, QStringLiteral("nomes"), QStringLiteral("servidor")), QString());
    EXPECT_EQ(fgLeStringIniPadrao(ini, QStringLiteral("nomes"), QStringLiteral("servidor"), QStringLiteral("x")),
              QStringLiteral("x"));
}

// A pipe in place of the INI file (or a folder) is no file to read: the reader answers the
// default at once instead of waiting for a writer.
TEST_F(IniTest, APipeOrAFolderInPlaceOfTheFileGivesTheDefaultAtOnce)
{
    const QString pipe = tempPath(QStringLiteral("pipe.ini"));
    // Opening a pipe for reading waits until somebody opens it for writing. Nobody does here, so a
    // reader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(fgLeStringIniPadrao(pipe, QStringLiteral("nomes"), QStringLiteral("servidor"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(fgLeStringIni(tempPath(QString()), QStringLiteral("nomes"), QStringLiteral("servidor")), QString());
}

TEST_F(IniTest, ReadsWindowsCodePageFiles)
{
    const QString ini = tempPath(QStringLiteral("cp.ini"));
    // The single byte E3 followed by an o is not valid UTF-8, so the expected ã can only come from
    // reading the byte as Windows code page text. The hex escape ends at the o, which is no hex
    // digit; a letter from a to f there would be swallowed by it.
    writeFile(ini, "[nomes]\r\nservidor=S\xe3o Paulo\r\n");
    EXPECT_EQ(fgLeStringIni(ini, QStringLiteral("nomes"), QStringLiteral("servidor")), QStringLiteral("São Paulo"));
}

class PrivateSettingsTest : public ZorvanTest {};

TEST_F(PrivateSettingsTest, FileIsCreatedPrivateAndEnvironmentWins)
{
    const QString path = privateSettingsPath();
    // Removed so that the reload has to create the file, whose permissions are then checked.
    QFile::remove(path);
    qunsetenv("ZORVAN_FTP_USER");
    // The password is given by the environment alone. It must show up in the loaded settings, yet
    // the file the reload creates must not contain it.
    qputenv("ZORVAN_FTP_PASSWORD", "s3cr3t");
    reloadPrivateSettings();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(privateSettings().ftpUser, QStringLiteral("ftpzorvan"));
    EXPECT_EQ(privateSettings().dbUser, QStringLiteral("velmaroi"));
    EXPECT_EQ(privateSettings().ftpPassword, QStringLiteral("s3cr3t"));
    EXPECT_EQ(privateSettings().ftpPort, 21);
    EXPECT_EQ(privateSettings().ftpConnectTimeoutSeconds, 30);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("s3cr3t"));
    // The environment outlives the test, so the variable is taken out and the settings are loaded
    // again. Otherwise the next test would start with this password.
    qunsetenv("ZORVAN_FTP_PASSWORD");
    reloadPrivateSettings();
}

// Secrets are whatever the agency typed: separators, comment marks and escapes inside a
// value are part of it.
TEST_F(PrivateSettingsTest, ValuesAreReadAsWritten)
{
    for (const char *name : {"ZORVAN_DB_DRIVER", "ZORVAN_DB_PASSWORD", "ZORVAN_FTP_HOST", "ZORVAN_FTP_PORT",
                             "ZORVAN_FTP_USER", "ZORVAN_FTP_PASSWORD"})
        qunsetenv(name);
    // A general INI reader such as QSettings would make a list of a,b, and would treat a leading @
    // and the backslash as its own escapes. Here the text after the equals sign counts as it
    // stands: a,b;c#d stays whole, the quote inside the second password stays, and only the blanks
    // at the ends go.
    writePrivate("; private\n[database]\ndriver=sqlite\npassword=a,b;c#d\n"
                                     "\n[ftp]\nhost=bi.example\nport=2121\npassword = @x\\y\"z \n");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().dbDriver, QStringLiteral("sqlite"));
    EXPECT_EQ(privateSettings().dbPassword, QStringLiteral("a,b;c#d"));
    EXPECT_EQ(privateSettings().ftpHost, QStringLiteral("bi.example"));
    EXPECT_EQ(privateSettings().ftpPort, 2121);
    EXPECT_EQ(privateSettings().ftpPassword, QStringLiteral("@x\\y\"z"));
    // The file has an [ftp] section without a user, so the default fills a single missing key and
    // not just a missing file.
    EXPECT_EQ(privateSettings().ftpUser, QStringLiteral("ftpzorvan"));

    // A pair of quotes round the whole value is taken off, while the comma and the blank inside
    // stay. This is the counterpart of the lone quote above, which was kept.
    writePrivate("[ftp]\npassword=\"a, b\"\n");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().ftpPassword, QStringLiteral("a, b"));
}

TEST(Cp1252, EncodesAndDecodesTheCodePage)
{
    // The dash, the euro sign and the half each have one byte in the code page: 96, 80 and BD. The
    // Chinese character has none and becomes a question mark, so the way back gives that question
    // mark and not the character. The round trip is exact only for text the code page can hold.
    const QString text = QStringLiteral("São José – 5€ ½ 中");
    const QByteArray bytes = toCp1252(text);
    EXPECT_EQ(bytes, QByteArray("S\xe3o Jos\xe9 \x96 5\x80 \xbd ?"));
    EXPECT_EQ(fromCp1252(bytes), QStringLiteral("São José – 5€ ½ ?"));
}

TEST(Accents, FoldsOnlyTheLettersOfTheTable)
{
    EXPECT_EQ(foldAccents(QStringLiteral("Exclusão Nº ação ÀÁÂÃ àáâã Çç ÉÊ éê Íí ÓÔÕ óôõ ÚÜ úü ª")),
              QStringLiteral("Exclusao No acao AAAA aaaa Cc EE ee Ii OOO ooo UU uu a"));
    // Letters outside the table pass unchanged, even accented ones such as è and ë. Replacing the
    // table by a general removal of diacritics would break this.
    EXPECT_EQ(foldAccents(QStringLiteral("è È ì Ò ù Î û Ë ï")), QStringLiteral("è È ì Ò ù Î û Ë ï"));
}

TEST(CurrencyTest, ParsesAndPrintsExactly)
{
    // raw counts ten-thousandths, so 1234.5 is 12345000 and -0.01 is -100.
    struct Case { const char *in; std::int64_t raw; };
    // With a comma present the comma is the decimal mark and the dot groups thousands: 1.234,56
    // gives 12345600. A fifth decimal is rounded: 12.34565 is 123456.5 ten-thousandths and becomes
    // 123457, where rounding to even would have given 123456.
    const Case cases[] = {
        {"1234.5", 12345000}, {"-0.01", -100}, {"1.234,56", 12345600}, {"0,5", 5000},
        {"12.34565", 123457}, {"7", 70000},
    };
    for (const Case &c : cases) {
        const auto v = Currency::parse(QString::fromUtf8(c.in));
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(v->raw(), c.raw) << c.in;
    }
    EXPECT_FALSE(Currency::parse(QStringLiteral("12a")).has_value());
    // Empty text is refused and not read as zero, so a caller can tell a blank field from an
    // amount of 0.
    EXPECT_FALSE(Currency::parse(QString()).has_value());
    EXPECT_EQ(Currency::fromRaw(-125000).toPlain(), QStringLiteral("-12.50"));
    EXPECT_EQ(Currency::fromRaw(0).toPlain(), QStringLiteral("0.00"));
    // The SQL form keeps all four decimals, while the plain form above shows two when no number is
    // given.
    EXPECT_EQ(Currency::fromRaw(12345678000).toSqlText(), QStringLiteral("1234567.8000"));
}

// The plain form cuts to the decimals asked, pads past the four kept, and keeps the minus
// of any amount that is not zero.
TEST(CurrencyTest, ThePlainFormCutsToTheDecimalsAsked)
{
    struct Case
    {
        std::int64_t raw;
        int decimals;
        const char *plain;
    };
    // The extra digits are dropped, not rounded: 123456789 with three decimals ends in .678,
    // although the next digit is 9. The sign is taken from the whole amount, so -1 with two
    // decimals prints -0.00. The negative extreme is -max, the lowest value whose magnitude still
    // fits in 64 bits.
    const Case cases[] = {
        {-125000, 2, "-12.50"},
        {0, 2, "0.00"},
        {1, 2, "0.00"},
        {-1, 2, "-0.00"},
        {-9999, 0, "-0"},
        {123456789, 4, "12345.6789"},
        {123456789, 3, "12345.678"},
        {123456789, 0, "12345"},
        {50000, 6, "5.000000"},
        {-100000000, 1, "-10000.0"},
        {std::numeric_limits<std::int64_t>::max(), 4, "922337203685477.5807"},
        {-std::numeric_limits<std::int64_t>::max(), 2, "-922337203685477.58"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toPlain(c.decimals), QString::fromUtf8(c.plain)) << c.raw << ' ' << c.decimals;
}

TEST(CurrencyTest, RoundsByTheThreeRules)
{
    struct Case { std::int64_t raw, cut, even, away; };
    // A cent is 100 raw units, so a tie ends in 50. 123450 lies midway between 1234 and 1235
    // cents: half-even picks the even 1234, half-away picks 1235. 123550 goes to 1236 by both
    // rules. One unit past the tie, as in -123451, half-even also moves away from zero, and
    // cutting just drops the remainder on either side of zero.
    const Case cases[] = {
        {123450, 123400, 123400, 123500},    // 12.345
        {123550, 123500, 123600, 123600},    // 12.355
        {123459, 123400, 123500, 123500},    // 12.3459
        {-123450, -123400, -123400, -123500},
        {-123451, -123400, -123500, -123500},
        {100, 100, 100, 100},
    };
    for (const Case &c : cases) {
        const Currency v = Currency::fromRaw(c.raw);
        EXPECT_EQ(v.truncatedToCents().raw(), c.cut) << c.raw;
        EXPECT_EQ(v.roundedHalfEven().raw(), c.even) << c.raw;
        EXPECT_EQ(v.roundedHalfAway().raw(), c.away) << c.raw;
    }
}

TEST_F(PrivateSettingsTest, TheFtpWaitsHaveTheirDefaultsAndTheirVariables)
{
    for (const char *name : kFtpVariables)
        qunsetenv(name);
    // Only the reply wait is in the file, so 45 shows the file being read and 60 shows the default
    // of the stall wait.
    writePrivate("[ftp]\nreply_timeout=45\n");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().ftpReplyTimeoutSeconds, 45);
    EXPECT_EQ(privateSettings().ftpStallTimeoutSeconds, 60);
    qputenv("ZORVAN_FTP_REPLY_TIMEOUT", "3");
    qputenv("ZORVAN_FTP_STALL_TIMEOUT", "2");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().ftpReplyTimeoutSeconds, 3);
    EXPECT_EQ(privateSettings().ftpStallTimeoutSeconds, 2);
    EXPECT_TRUE(privateSettings().problems.isEmpty()) << privateSettings().problems.join(u'|').toStdString();
    // With the variables gone the file's 45 must come back, which shows that a reload starts
    // afresh and keeps nothing from the earlier environment.
    qunsetenv("ZORVAN_FTP_REPLY_TIMEOUT");
    qunsetenv("ZORVAN_FTP_STALL_TIMEOUT");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().ftpReplyTimeoutSeconds, 45);
}

TEST_F(PrivateSettingsTest, TheMailAccountHasItsPasswordAndACappedConnectWait)
{
    for (const char *name : {"ZORVAN_MAIL_PASSWORD", "ZORVAN_MAIL_CA_FILE", "ZORVAN_MAIL_CONNECT_TIMEOUT"})
        qunsetenv(name);
    writePrivate("[mail]\npassword=\"a;b#c\"\nca_file=/etc/agencia/ca.pem\n");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().mailPassword, QStringLiteral("a;b#c"));
    EXPECT_EQ(privateSettings().mailCaFile, QStringLiteral("/etc/agencia/ca.pem"));
    EXPECT_EQ(privateSettings().mailConnectTimeoutSeconds, 30);
    // A number far too large is not used as it stands: the wait is 30, as it was with no variable
    // set, and one problem is recorded.
    qputenv("ZORVAN_MAIL_CONNECT_TIMEOUT", "99999999");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().mailConnectTimeoutSeconds, 30);
    ASSERT_EQ(privateSettings().problems.size(), 1);
    qputenv("ZORVAN_MAIL_CONNECT_TIMEOUT", "8");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().mailConnectTimeoutSeconds, 8);
    qunsetenv("ZORVAN_MAIL_CONNECT_TIMEOUT");
    reloadPrivateSettings();
}

TEST_F(PrivateSettingsTest, TheSqlitePageCacheHasADefaultAFileValueAndAVariable)
{
    qunsetenv("ZORVAN_SQLITE_CACHE_MB");
    // The accepted range reaches 4096, for 4096 is taken and 4097 is not, and 0 is refused too. A
    // refused value gives the default of 16 together with a problem, whether it came from the
    // variable or from the file.
    const struct
    {
        const char *arquivo;
        const char *variavel;   // nullptr: not set
        int megabytes;
        bool problema;
    } casos[] = {
        {"", nullptr, 16, false},
        {"[database]\nsqlite_cache_mb=256\n", nullptr, 256, false},
        {"[database]\nsqlite_cache_mb=256\n", "32", 32, false},
        {"", "4096", 4096, false},
        {"", "0", 16, true},
        {"", "4097", 16, true},
        {"[database]\nsqlite_cache_mb=muito\n", nullptr, 16, true},
    };
    for (const auto &c : casos) {
        // The null check matters because a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.arquivo) + " / " + (c.variavel ? c.variavel : "-"));
        writePrivate(c.arquivo);
        // Both branches are needed: a row without a variable has to remove the one set by the row
        // before it.
        if (c.variavel)
            qputenv("ZORVAN_SQLITE_CACHE_MB", c.variavel);
        else
            qunsetenv("ZORVAN_SQLITE_CACHE_MB");
        reloadPrivateSettings();
        EXPECT_EQ(privateSettings().sqliteCacheMb, c.megabytes);
        // The message is looked up by the variable's name even in the last row, where the bad
        // value stands in the file.
        EXPECT_EQ(privateSettings().problems.join(u' ').contains(QStringLiteral("ZORVAN_SQLITE_CACHE_MB")), c.problema)
            << privateSettings().problems.join(u'|').toStdString();
    }
    qunsetenv("ZORVAN_SQLITE_CACHE_MB");
    reloadPrivateSettings();
}

// A number that is not one is an error, never a quiet default.
TEST_F(PrivateSettingsTest, AnInvalidPortOrWaitIsAProblem)
{
    struct Case { const char *variable; const char *value; bool valid; };
    // Ports run from 1 to 65535, so 0 and 70000 are refused though they are numbers. 21x is
    // refused as a whole, not read as 21 up to the first letter.
    const Case cases[] = {
        {"ZORVAN_FTP_PORT", "2121", true},   {"ZORVAN_FTP_PORT", "abc", false},
        {"ZORVAN_FTP_PORT", "0", false},     {"ZORVAN_FTP_PORT", "70000", false},
        {"ZORVAN_FTP_PORT", "21x", false},   {"ZORVAN_FTP_REPLY_TIMEOUT", "-1", false},
        {"ZORVAN_FTP_STALL_TIMEOUT", "dez", false}, {"ZORVAN_FTP_CONNECT_TIMEOUT", "15", true},
    };
    writePrivate("");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        // Clearing the whole list first leaves the variable of this row as the only possible
        // source of a problem.
        for (const char *name : kFtpVariables)
            qunsetenv(name);
        qputenv(c.variable, c.value);
        reloadPrivateSettings();
        const QStringList problems = privateSettings().problems;
        EXPECT_EQ(problems.isEmpty(), c.valid) << problems.join(u'|').toStdString();
        if (!c.valid) {
            EXPECT_TRUE(problems.join(u' ').contains(QLatin1String(c.variable))) << problems.join(u'|').toStdString();
        }
    }
    // The same rule for a value in the file. The variables are cleared again before the reload
    // because the last row above left one set.
    writePrivate("[ftp]\nport=vinte e um\n");
    for (const char *name : kFtpVariables)
        qunsetenv(name);
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().problems.size(), 1);
}

// A line break in the FTP account would reach the server as a command of its own.
TEST_F(PrivateSettingsTest, ControlCharactersInTheFtpAccountAreProblemsThatNeverShowTheSecret)
{
    writePrivate("");
    struct Case { const char *variable; QByteArray value; const char *named; };
    // Not only line breaks are refused: the last two rows have a tab and an escape character in
    // the password. The word segredo occurs only in those rows, so they are the ones that prove
    // the message leaves the secret out.
    const Case cases[] = {
        {"ZORVAN_FTP_HOST", "bi.example\r\nDELE x", "ZORVAN_FTP_HOST"},
        {"ZORVAN_FTP_USER", "ftpzorvan\nDELE /12/pessoas.csv", "ZORVAN_FTP_USER"},
        {"ZORVAN_FTP_PASSWORD", "segredo\tforte", "ZORVAN_FTP_PASSWORD"},
        {"ZORVAN_FTP_PASSWORD", "segredo\x1b", "ZORVAN_FTP_PASSWORD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variable);
        for (const char *name : kFtpVariables)
            qunsetenv(name);
        qputenv(c.variable, c.value);
        reloadPrivateSettings();
        const QString all = privateSettings().problems.join(u'|');
        ASSERT_EQ(privateSettings().problems.size(), 1) << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String(c.named))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("segredo")));
    }
    for (const char *name : kFtpVariables)
        qunsetenv(name);
    reloadPrivateSettings();
}

// As ssh does with a private key: a settings file that others may read is not used, and the
// message gives the command that fixes it. A pipe in its place does not block the start.
TEST_F(PrivateSettingsTest, AFileOthersMayReadOrThatIsNoFileIsRefused)
{
    for (const char *name : kFtpVariables)
        qunsetenv(name);
    // The same file is accepted first while it is private, so the refusals below can come only
    // from the permission bits added to it.
    writePrivate("[ftp]\nhost=bi.example\npassword=segredo\n");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().ftpHost, QStringLiteral("bi.example"));
    EXPECT_TRUE(privateSettings().problems.isEmpty());

    // One extra bit is enough for a refusal, and group write counts as much as the two read bits.
    for (const QFileDevice::Permissions extra : {QFileDevice::Permissions(QFileDevice::ReadOther),
                                                 QFileDevice::Permissions(QFileDevice::ReadGroup),
                                                 QFileDevice::Permissions(QFileDevice::WriteGroup)}) {
        QFile::setPermissions(privateSettingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | extra);
        reloadPrivateSettings();
        // Host and password were loaded a moment ago and must now be empty: a refused file does
        // not leave the previous values in force.
        EXPECT_EQ(privateSettings().ftpHost, QString());
        EXPECT_EQ(privateSettings().ftpPassword, QString());
        ASSERT_EQ(privateSettings().problems.size(), 1);
        EXPECT_TRUE(privateSettings().problems.first().contains(QStringLiteral("chmod 600 '") + privateSettingsPath() + u'\''))
            << privateSettings().problems.first().toStdString();
    }

    ASSERT_TRUE(QFile::remove(privateSettingsPath()));
    // The pipe has mode 0600 and would pass the permission check, so it is refused for its type.
    // mkfifo fails on a name already taken, hence the remove before it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(privateSettingsPath()).constData(), 0600), 0);
    reloadPrivateSettings();
    ASSERT_EQ(privateSettings().problems.size(), 1);
    EXPECT_TRUE(privateSettings().problems.first().contains(QStringLiteral("não é um arquivo comum")))
        << privateSettings().problems.first().toStdString();
    QFile::remove(privateSettingsPath());
    reloadPrivateSettings();
    EXPECT_TRUE(privateSettings().problems.isEmpty());
}
