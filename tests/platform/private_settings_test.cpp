// The private settings file made on first start lists every setting the program reads, with
// the default the program takes when the key is absent, and the README gives every key.

#include "support/db_fixture.h"

#include "platform/settings/private_settings.h"
#include "platform/settings/settings_catalogue.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// A file that cannot be opened reads as empty text, so callers must check that they got something.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every "section/key" with its variable that loadPrivateSettings reads, from its source.
QList<QPair<QString, QString>> keysRead()
{
    const QString source = readText(QStringLiteral(ZORVAN_SOURCE_DIR "/src/platform/settings/private_settings.cpp"));
    // The search starts at the function, so that pairs of strings earlier in the source are not
    // taken for settings.
    const QString body = source.mid(source.indexOf(QStringLiteral("PrivateSettings loadPrivateSettings()")));
    // Matches a key literal followed directly by its variable, with a line break allowed after the
    // comma: "ftp/max_listing_mb", "ZORVAN_FTP_MAX_LISTING_MB" gives one pair. A setting read in
    // another form is not seen by these tests, so new ones should keep to it.
    static const QRegularExpression read(QStringLiteral("\"([a-z_]+/[a-z_0-9]+)\",\\s*\"(ZORVAN_[A-Z_0-9]+)\""));
    QList<QPair<QString, QString>> keys;
    for (auto it = read.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        keys << qMakePair(m.captured(1), m.captured(2));
    }
    return keys;
}

// Every value of the settings, by name, to compare two loads.
QStringList values(const PrivateSettings &s)
{
    // A field that is not listed here is not compared, so a new setting must be added by hand. The
    // problems are included, so a default that loads with a complaint also counts as a difference.
    return {s.dbDriver, s.dbUser, s.dbPassword, QString::number(s.dbStatementTimeoutSeconds), s.ftpHost,
            QString::number(s.ftpPort), s.ftpUser, s.ftpPassword, QString::number(s.ftpConnectTimeoutSeconds),
            QString::number(s.ftpReplyTimeoutSeconds), QString::number(s.ftpStallTimeoutSeconds), s.workDir,
            QString::number(s.keepMergeData), s.webDatabase, s.webMysqlDatabase, QString::number(s.webMysqlPort),
            s.casaAkiUrl, s.casaAkiWsdl, s.dealerNetNamespace, s.dealerNetUrl, s.dealerNetWsdl,
            QString::number(s.webHttpTimeoutSeconds), s.mapUrl, s.calculator, s.nfseNamespace, s.nfseUrl,
            s.inspectionUrl, s.mailPassword, s.mailCaFile, QString::number(s.mailConnectTimeoutSeconds), s.pathMap,
            s.zapRelayHost, s.zapRelayUser, s.zapRelayPassword, s.zapRelayPage, s.ftpProxyType,
            QString::number(s.userPasswordKey), s.webPasswordSecret, QString::number(s.mailAllowPlainLogin),
            QString::number(s.sqliteCacheMb), s.matrixPrinter, s.matrixPrinterCodePage, s.problems.join(u'|')};
}

} // namespace

class PrivateSettingsTemplateTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        // First, because tempPath below depends on what the base fixture sets up.
        ZorvanTest::SetUp();
        // Only the file speaks: no setting comes from the environment of the test run.
        for (const PrivateSetting &s : privateSettingsCatalogue())
            if (qEnvironmentVariableIsSet(s.variable)) {
                // Only variables that were set are saved, so TearDown does not turn an unset one
                // into an empty one.
                saved.insert(QString::fromUtf8(s.variable), qgetenv(s.variable));
                qunsetenv(s.variable);
            }
        // The folder "first" does not exist yet, so loading has to create it along with the file.
        path = tempPath(QStringLiteral("first/private.ini"));
        // Set after the loop, so that the clearing cannot remove it.
        qputenv("ZORVAN_SETTINGS", QFile::encodeName(path));
    }
    void TearDown() override
    {
        for (auto it = saved.begin(); it != saved.end(); ++it)
            qputenv(it.key().toUtf8().constData(), it.value());
        ZorvanTest::TearDown();
    }

    QString path;
    QHash<QString, QByteArray> saved;
};

TEST_F(PrivateSettingsTemplateTest, TheFileMadeOnFirstStartListsEverySettingReadCommentedWithItsDefault)
{
    const QList<QPair<QString, QString>> keys = keysRead();
    // Guards against a pattern that no longer matches the source: with few or no keys the loop
    // below would pass having checked next to nothing.
    ASSERT_GT(keys.size(), 40);
    ASSERT_FALSE(QFile::exists(path));
    // This call both gives the defaults and writes the file, so the text can be read only after
    // it.
    const PrivateSettings defaults = loadPrivateSettings();
    const QString text = readText(path);
    ASSERT_FALSE(text.isEmpty());

    // Each key under its section, commented out, after a comment naming its variable.
    QHash<QString, QString> written;   // "section/key" -> the default written
    QString section;
    QString comment;
    // The loop remembers the current section and the last comment line, so the variable's name
    // must stand in the last comment line before its key.
    for (const QString &line : text.split(u'\n')) {
        static const QRegularExpression header(QStringLiteral("^\\[([a-z]+)\\]$"));
        static const QRegularExpression key(QStringLiteral("^;([a-z_0-9]+)=(.*)$"));
        // The order of the branches matters: a commented key also starts with a semicolon and must
        // be tried before the plain comment.
        if (const auto m = header.match(line); m.hasMatch()) {
            section = m.captured(1);
        } else if (const auto k = key.match(line); k.hasMatch()) {
            // Comment and default are kept as one text split by a line break; the check below
            // takes the first part back to look for the variable.
            written.insert(section + u'/' + k.captured(1), comment + u'\n' + k.captured(2));
        } else if (line.startsWith(u';')) {
            comment = line;
        } else {
            EXPECT_TRUE(line.trimmed().isEmpty()) << "a setting that is not commented out: " << line.toStdString();
        }
    }
    for (const auto &[key, variable] : keys) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(written.contains(key));
        EXPECT_TRUE(written.value(key).section(u'\n', 0, 0).contains(variable)) << written.value(key).toStdString();
    }
    EXPECT_EQ(written.size(), QSet<QString>(written.keyBegin(), written.keyEnd()).size());

    // The defaults written are the program's: every line set as written changes nothing.
    QString set = text;
    // Only lines with a key right after the semicolon are uncommented, so ";key=1" becomes "key=1"
    // and prose comments stay as they are.
    set.replace(QRegularExpression(QStringLiteral("(?m)^;([a-z_0-9]+=)")), QStringLiteral("\\1"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(set.toUtf8());
    // Closed before the reload, so that the whole text is on disk when it is read.
    f.close();
    EXPECT_EQ(values(loadPrivateSettings()), values(defaults));
}

TEST_F(PrivateSettingsTemplateTest, TheReadmeTableGivesEveryKeyAndItsVariable)
{
    const QString readme = readText(QStringLiteral(ZORVAN_SOURCE_DIR "/README.md"));
    ASSERT_FALSE(readme.isEmpty());
    for (const auto &[key, variable] : keysRead()) {
        SCOPED_TRACE(key.toStdString());
        // The backquotes make the match exact: a key that is only part of a longer one in the
        // table does not count. These checks are not fatal, so one run reports every key that is
        // absent.
        EXPECT_TRUE(readme.contains(u'`' + key + u'`'));
        EXPECT_TRUE(readme.contains(u'`' + variable + u'`'));
    }
}
