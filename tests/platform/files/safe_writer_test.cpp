// The safe writer: a file is replaced only when the new one is whole and on the disk; a
// full disk, a link, a pipe or a folder under the name leaves everything as it was and
// says why.

#include "support/db_fixture.h"
#include "support/full_disk.h"

#include "platform/files/safe_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

// The helpers look at the disk with plain Qt and POSIX calls, so what the writer reports is
// checked against something that does not depend on it.
class SafeWriterTest : public ZorvanTest
{
protected:
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // An empty file gives an empty array, so a file that cannot be opened gets a text of its
        // own and the two cannot be mistaken for each other.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        // The file is closed when put() returns, so the bytes have left Qt's buffer before the
        // next statement of a test looks at them.
        QFile f(path);
        // A failed ASSERT here leaves put() and not the test that called it: the test is marked as
        // failed but runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The names in a folder (hidden ones too): a temporary file left behind shows here.
    static QStringList names(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    static mode_t mode(const QString &path)
    {
        // Zeroed first, so a path that stat() cannot read gives mode 0, which no test expects.
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        // Drops the file type and keeps the permission bits with setuid, setgid and sticky: a
        // regular file of mode 0100640 gives 0640.
        return st.st_mode & 07777;
    }
};

TEST_F(SafeWriterTest, TheFileAppearsWholeOnlyWhenCommitted)
{
    const QString dir = tempPath(QStringLiteral("saida"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/SERASA.TXT");
    put(path, "antigo\r\n");

    files::SafeWriter out(path);
    ASSERT_TRUE(out.open());
    QByteArray expected;
    for (int i = 0; i < 5000; ++i) {                       // past the writer's own block
        // 40 digits padded with zeros and a CR LF make 42 bytes a line, 210000 bytes in all, and
        // the number in each line would show one lost, doubled or out of order.
        const QByteArray line = QByteArray::number(i).rightJustified(40, '0') + "\r\n";
        ASSERT_TRUE(out.write(line));
        expected += line;
    }
    EXPECT_EQ(contents(path), QByteArray("antigo\r\n"));   // the old file until the end
    // The second name is seen even if it is a hidden one, because names() asks for those as well.
    EXPECT_EQ(names(dir).size(), 2);                       // and the temporary one beside it
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    EXPECT_EQ(contents(path), expected);
    EXPECT_EQ(names(dir), QStringList{QStringLiteral("SERASA.TXT")});
    EXPECT_TRUE(out.errorString().isEmpty());
}

TEST_F(SafeWriterTest, AFileNotCommittedLeavesTheOldOneAndNoTemporaryFile)
{
    const QString path = tempPath(QStringLiteral("dados.txt"));
    put(path, "antigo");
    {
        // The inner block matters: the writer's destructor runs at its closing brace, before the
        // folder is looked at below.
        files::SafeWriter out(path);
        ASSERT_TRUE(out.open());
        ASSERT_TRUE(out.write(QByteArray(100000, 'x')));
    }                                                      // dropped without commit
    {
        files::SafeWriter out(path);
        ASSERT_TRUE(out.open());
        out.write("y");
        out.discard();
        // After discard() the writer is finished: a late commit has to report failure and must not
        // put the "y" in place.
        EXPECT_FALSE(out.commit());
    }
    EXPECT_EQ(contents(path), QByteArray("antigo"));
    // Keeps the names that contain "dados", so anything else in the fixture's folder does not
    // count.
    EXPECT_EQ(names(tempPath(QString())).filter(QStringLiteral("dados")), QStringList{QStringLiteral("dados.txt")});
}

TEST_F(SafeWriterTest, PermissionsAreKeptOrSetExactly)
{
    const QString existing = tempPath(QStringLiteral("existente.txt"));
    put(existing, "a");
    ::chmod(QFile::encodeName(existing).constData(), 0640);
    QString error;
    // No mode is given, so the new file has to take over the mode of the one it replaces.
    ASSERT_TRUE(files::writeFileSafely(existing, "b", &error)) << error.toStdString();
    EXPECT_EQ(mode(existing), mode_t(0640));

    const QString privateFile = tempPath(QStringLiteral("PARAMETROS.PAR"));
    put(privateFile, "a");
    ::chmod(QFile::encodeName(privateFile).constData(), 0644);
    // A mode that is given wins over the old file's: 0644 becomes 0600, which takes reading away
    // from group and others.
    ASSERT_TRUE(files::writeFileSafely(privateFile, "b", &error, mode_t(0600))) << error.toStdString();
    EXPECT_EQ(mode(privateFile), mode_t(0600));

    // The umask belongs to the whole process. It is set to 022 so that the result does not depend
    // on who runs the test, and put back before the check; a new file then gets 0666 less 022,
    // which is 0644.
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(files::writeFileSafely(tempPath(QStringLiteral("novo.txt")), "c", &error));
    ::umask(oldMask);
    EXPECT_EQ(mode(tempPath(QStringLiteral("novo.txt"))), mode_t(0644));
}

TEST_F(SafeWriterTest, ALinkAPipeOrAFolderUnderTheNameIsRefused)
{
    const QString target = tempPath(QStringLiteral("alvo.txt"));
    put(target, "de outro");
    const QString link = tempPath(QStringLiteral("MALA.PAR"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString pipe = tempPath(QStringLiteral("cano"));
    // Nobody reads from this pipe, so an ordinary open for writing would wait for ever; the
    // refusal has to come without such an open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = tempPath(QStringLiteral("pasta"));
    QDir().mkpath(folder);
    const QString dangling = tempPath(QStringLiteral("solto"));
    // The target does not exist, so a writer that followed the link would create it; the check on
    // "nada" after the loop would show that.
    ASSERT_TRUE(QFile::link(tempPath(QStringLiteral("nada")), dangling));

    // An empty reason is contained in every text, so for the missing folder only the path before
    // the message is checked. The last row has an empty path, and its message therefore begins
    // with ": ".
    const struct { QString path; const char *reason; } cases[] = {
        {link, "link simbólico"},
        {dangling, "link simbólico"},
        {pipe, "não é um arquivo comum"},
        {folder, "é uma pasta"},
        {folder + u'/', "é uma pasta"},
        {tempPath(QStringLiteral("falta/arquivo.txt")), ""},       // the system's reason
        {QString(), "nome de arquivo inválido"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(files::writeFileSafely(c.path, "dados pessoais", &error)) << c.path.toStdString();
        EXPECT_TRUE(error.startsWith(c.path + QStringLiteral(": "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    EXPECT_EQ(contents(target), QByteArray("de outro"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("nada"))));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The rows that name the folder must not leave a temporary file inside it either.
    EXPECT_EQ(names(folder), QStringList());
}

TEST_F(SafeWriterTest, AFullDiskFailsTheWriteAndKeepsTheOldFile)
{
    FullDisk disk(tempPath(QStringLiteral("disco")));
    const QString path = disk.file(QStringLiteral("SERASA.TXT"));
    // Written before the disk is filled, while there is still room for it.
    put(path, "arquivo anterior\r\n");
    disk.fill();

    // Small and large files, failing at the write, the flush or the sync.
    for (const qsizetype size : {qsizetype(1), qsizetype(5000), qsizetype(300000)}) {
        files::SafeWriter out(path);
        // The chain stops at the first step that fails, so it does not matter which of the three
        // notices the full disk: one of them has to, even for a single byte.
        const bool ok = out.open() && out.write(QByteArray(size, 'r')) && out.commit();
        EXPECT_FALSE(ok) << size;
        EXPECT_TRUE(out.failed());
        EXPECT_TRUE(out.errorString().startsWith(path + QStringLiteral(": "))) << out.errorString().toStdString();
        // The 2 is the length of ": ", so some reason must follow the path.
        EXPECT_GT(out.errorString().size(), path.size() + 2);
        EXPECT_FALSE(out.write("mais"));                  // every later call fails too
        EXPECT_FALSE(out.commit());
    }
    disk.release();
    EXPECT_EQ(contents(path), QByteArray("arquivo anterior\r\n"));
    EXPECT_EQ(names(disk.path()).filter(QStringLiteral("SERASA")), QStringList{QStringLiteral("SERASA.TXT")});

    // With room again the same writer works.
    QString error;
    EXPECT_TRUE(files::writeFileSafely(path, "novo", &error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray("novo"));
}

TEST_F(SafeWriterTest, OwnFilesAreReadOnlyWhenRegularAndNeverThroughALink)
{
    const QString file = tempPath(QStringLiteral("PARAMETROS.PAR"));
    put(file, "[ParametrosGerais]\r\n");
    QString error;
    EXPECT_EQ(files::readOwnFile(file, &error).value_or("<none>"), QByteArray("[ParametrosGerais]\r\n"));

    const QString link = tempPath(QStringLiteral("MALA.PAR"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString pipe = tempPath(QStringLiteral("cano"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {link, pipe, tempPath(QStringLiteral("falta"))}) {
        error.clear();
        // Tests whether a value came back, not whether it is empty: a refusal is an empty
        // optional, while an empty file would still be a value.
        EXPECT_FALSE(files::readOwnFile(path, &error)) << path.toStdString();   // never blocks on the pipe
        EXPECT_TRUE(error.startsWith(path + QStringLiteral(": "))) << error.toStdString();
    }
}

TEST_F(SafeWriterTest, AStampTellsWhetherAFileWasReplaced)
{
    const QString path = tempPath(QStringLiteral("AB12.docx"));
    // A file that is not there has no stamp, and asking for it is no error.
    EXPECT_FALSE(files::fileStamp(path));
    put(path, "velho");
    const auto before = files::fileStamp(path);
    ASSERT_TRUE(before);
    EXPECT_EQ(files::fileStamp(path), before);
    QString error;
    // Writes the same five bytes again, so neither size nor content can tell the two files apart.
    ASSERT_TRUE(files::writeFileSafely(path, "velho", &error));
    EXPECT_NE(files::fileStamp(path), before);             // the same bytes, another file
    EXPECT_FALSE(files::fileStamp(tempPath(QString())));   // a folder is no file
}
