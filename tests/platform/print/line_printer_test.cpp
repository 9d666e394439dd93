// The matrix printer's port: code pages, where a port name goes, and the three targets
// (an ordinary file, a named pipe, a print queue through a stand-in lp) each opened once
// per document.
#include "support/db_fixture.h"
#include "support/scoped_env.h"

#include "platform/print/line_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cstring>

#include <QElapsedTimer>

#include <atomic>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using print::CodePage;
using print::LinePrinter;
using print::Target;

namespace {

class LinePrinterTest : public ZorvanTest
{
protected:
    // The marker for a file that cannot be opened keeps it apart from a file that exists and is
    // empty.
    QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // A stand-in lp on the PATH: each run appends its arguments to args.txt and its input
    // to job<N>.bin, N counting the runs; it fails when fail.txt exists.
    QString instalaLp()
    {
        const QString bin = tempPath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QString script = bin + QStringLiteral("/lp");
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // $0 lies in bin, so $d is the temporary folder above it. The count of names starting with
        // "job" is taken before the new file is made: the first run finds 0 and writes job0.bin,
        // the second finds 1 and writes job1.bin. Other files in that folder must not start with
        // "job", or the numbers shift. The failure comes after the input has been read and kept,
        // so a refused job still takes its whole document.
        f.write("#!/bin/sh\n"
                "d=$(dirname \"$0\")/..\n"
                "n=$(ls \"$d\" | grep -c '^job') \n"
                "echo \"$*\" >> \"$d/args.txt\"\n"
                "cat > \"$d/job$n.bin\"\n"
                "if [ -e \"$d/fail.txt\" ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; fi\n"
                "echo 'request id is fila-1 (1 file(s))'\n");
        // The script must be flushed and closed before it is run: Linux refuses to execute a file
        // that is still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder goes in front so that this lp is found before a real one. The rest of PATH
        // stays, since the script itself needs dirname, ls, grep and cat.
        m_path = std::make_unique<ScopedEnv>("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toUtf8().constData());
        return tempPath(QString());
    }

    // A member and not a local of instalaLp, so that the changed PATH lasts for the rest of the
    // test.
    std::unique_ptr<ScopedEnv> m_path;
};

TEST_F(LinePrinterTest, EncodesInTheCodePageChosen)
{
    struct Caso
    {
        CodePage page;
        QString text;
        QByteArray bytes;
    };
    // The ordinal sign and the degree sign look alike but are different characters, so each has
    // its own rows: Cp850 gives A7 for the first and F8 for the second. A character the page lacks
    // becomes one question mark, so "§ €" in Cp437 keeps its three columns. Carriage return, space
    // and line feed pass unchanged.
    const Caso casos[] = {
        {CodePage::Cp1252, QStringLiteral("Nº 1"), QByteArray("N\xBA 1")},
        {CodePage::Cp850, QStringLiteral("Nº 1"), QByteArray("N\xA7 1")},
        {CodePage::Cp437, QStringLiteral("Nº 1"), QByteArray("N\xA7 1")},
        {CodePage::Cp1252, QStringLiteral("20°"), QByteArray("20\xB0")},
        {CodePage::Cp850, QStringLiteral("20°"), QByteArray("20\xF8")},
        {CodePage::Cp437, QStringLiteral("20°"), QByteArray("20\xF8")},
        {CodePage::Cp850, QStringLiteral("§"), QByteArray("\xF5")},
        {CodePage::Cp437, QStringLiteral("§ €"), QByteArray("? ?")},
        {CodePage::Cp850, QStringLiteral("AB\r \n"), QByteArray("AB\r \n")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(print::encode(c.text, c.page), c.bytes) << c.text.toStdString();
    EXPECT_EQ(print::codePageNamed(QStringLiteral("CP850")), CodePage::Cp850);
    // An unknown name gives no value here; falling back to a default is left to
    // configuredCodePage, as the next test shows.
    EXPECT_EQ(print::codePageNamed(QStringLiteral("latin1")), std::nullopt);
}

TEST_F(LinePrinterTest, CodePageComesFromTheSettings)
{
    EXPECT_EQ(print::configuredCodePage(), CodePage::Cp1252);
    {
        // The inner block ends this override before the wrong value is set below.
        ScopedEnv pagina("ZORVAN_MATRIX_PRINTER_CODEPAGE", "cp437");
        EXPECT_EQ(print::configuredCodePage(), CodePage::Cp437);
        EXPECT_TRUE(privateSettings().problems.isEmpty());
    }
    // A wrong value does not stop the program: the default page is used and a problem is recorded
    // that names the settings key, not the environment variable.
    ScopedEnv errada("ZORVAN_MATRIX_PRINTER_CODEPAGE", "utf8");
    EXPECT_EQ(print::configuredCodePage(), CodePage::Cp1252);
    // Fatal, because last() on an empty list is not allowed.
    ASSERT_FALSE(privateSettings().problems.isEmpty());
    EXPECT_TRUE(privateSettings().problems.last().contains(QStringLiteral("printer/matrix_codepage")));
}

TEST_F(LinePrinterTest, PortNamesGoWhereTheSettingSays)
{
    struct Caso
    {
        const char *port;
        const char *setting;
        Target::Kind kind;
        const char *where;
    };
    // The setting decides only for printer port names, in either case and with or without a colon.
    // Empty, it gives a queue with no name; a plain word is the queue's name; a path such as
    // /dev/usb/lp0 is a file. A port that is itself a path ignores the setting, so /tmp/saida.prn
    // stays a file although "matricial" is set. LPT10 is not accepted as a port name, and like an
    // empty port it gives no target.
    const Caso casos[] = {
        {"LPT1", "", Target::Kind::Queue, ""},
        {"lpt2:", "", Target::Kind::Queue, ""},
        {"PRN", "matricial", Target::Kind::Queue, "matricial"},
        {"LPT9", "/dev/usb/lp0", Target::Kind::File, "/dev/usb/lp0"},
        {"/tmp/saida.prn", "matricial", Target::Kind::File, "/tmp/saida.prn"},
        {"LPT10", "", Target::Kind::None, ""},
        {"", "", Target::Kind::None, ""},
    };
    for (const Caso &c : casos) {
        const Target t = print::targetForPort(QStringLiteral("PR2_DES_PORT_IMP_MAT"), QString::fromUtf8(c.port),
                                              QString::fromUtf8(c.setting));
        // Compared as int so that a failure prints readable numbers.
        EXPECT_EQ(int(t.kind), int(c.kind)) << c.port;
        if (c.kind == Target::Kind::Queue) {
            EXPECT_EQ(t.queue, QString::fromUtf8(c.where)) << c.port;
        }
        if (c.kind == Target::Kind::File) {
            EXPECT_EQ(t.path, QString::fromUtf8(c.where)) << c.port;
        }
        if (c.kind == Target::Kind::None) {
            EXPECT_FALSE(t.error.isEmpty()) << c.port;
        }
    }
    // Without a name there is no -d, so lp picks its own default queue. The raw option asks for
    // the bytes to be passed on unfiltered, which the control characters in the text need.
    EXPECT_EQ(print::queueArguments(QString()), (QStringList{"-o", "raw"}));
    EXPECT_EQ(print::queueArguments(QStringLiteral("fila")), (QStringList{"-d", "fila", "-o", "raw"}));
}

TEST_F(LinePrinterTest, WindowsFileNamesGoThroughThePathMap)
{
    const QString local = tempPath(QStringLiteral("velmaro"));
    QDir().mkpath(local);
    ScopedEnv mapa("ZORVAN_PATH_MAP", (QStringLiteral("C:\\VELMARO=") + local).toUtf8().constData());
    // The mapped prefix is replaced by the local folder and the remaining backslash becomes a
    // slash: C:\VELMARO\matricial.txt ends as matricial.txt inside it.
    const Target t = print::targetForPort(QStringLiteral("PR2_DES_PORT_IMP_MAT"), QStringLiteral("C:\\VELMARO\\matricial.txt"));
    EXPECT_EQ(int(t.kind), int(Target::Kind::File));
    EXPECT_EQ(t.path, local + QStringLiteral("/matricial.txt"));
    // No entry of the map covers this drive, so the result is no target with a reason, and not a
    // local file with backslashes in its name.
    const Target fora = print::targetForPort(QStringLiteral("PR2_DES_PORT_IMP_MAT"), QStringLiteral("D:\\OUTRO\\x.txt"));
    EXPECT_EQ(int(fora.kind), int(Target::Kind::None));
    EXPECT_FALSE(fora.error.isEmpty());
}

TEST_F(LinePrinterTest, FileIsAppendedToAndOpenedOncePerDocument)
{
    const QString path = tempPath(QStringLiteral("porta.prn"));
    // The second pass opens the same path again, so it would wipe the first document if the port
    // were opened for overwriting.
    for (int doc = 0; doc < 2; ++doc) {
        LinePrinter p({Target::Kind::File, path, {}, {}}, CodePage::Cp1252);
        QString erro;
        // Making the object opens nothing; the first write does, and close ends the document.
        EXPECT_FALSE(p.isOpen());
        ASSERT_TRUE(p.write(QStringLiteral("ABC\r"), &erro)) << erro.toStdString();
        ASSERT_TRUE(p.write(QStringLiteral("           \n"), &erro));
        EXPECT_TRUE(p.isOpen());
        ASSERT_TRUE(p.close(&erro));
        EXPECT_FALSE(p.isOpen());
    }
    // The carriage return followed by blanks must arrive as written, with no line end changed.
    EXPECT_EQ(readAll(path), QByteArray("ABC\r           \nABC\r           \n"));
}

TEST_F(LinePrinterTest, TargetThatCannotBeOpenedSaysWhy)
{
    // The parent folders do not exist, and the port does not create them.
    LinePrinter p({Target::Kind::File, tempPath(QStringLiteral("nao/existe/porta.prn")), {}, {}}, CodePage::Cp1252);
    QString erro;
    EXPECT_FALSE(p.write(QStringLiteral("X"), &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("porta.prn")));
    // With no target, write fails with the reason the target already carries.
    LinePrinter nenhum({Target::Kind::None, {}, {}, QStringLiteral("sem porta")}, CodePage::Cp1252);
    EXPECT_FALSE(nenhum.write(QStringLiteral("X"), &erro));
    EXPECT_EQ(erro, QStringLiteral("sem porta"));
}

TEST_F(LinePrinterTest, NamedPipeGetsTheDocumentInOrder)
{
    const QString fifo = tempPath(QStringLiteral("porta.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The printer's end of the pipe is open before the document starts.
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    {
        // The printer lives in its own block so that its end of the pipe is closed before the
        // reading starts.
        LinePrinter p({Target::Kind::File, fifo, {}, {}}, CodePage::Cp850);
        QString erro;
        EXPECT_TRUE(p.write(QStringLiteral("Nº\r"), &erro)) << erro.toStdString();
        EXPECT_TRUE(p.write(QStringLiteral("X\n"), &erro));
        EXPECT_TRUE(p.close(&erro));
    }
    QByteArray lido;
    char bloco[256];
    // The pipe's buffer holds this short document until now, so one thread can write it and then
    // read it. With the writer gone, read gives the remaining bytes and then 0, which ends the
    // loop.
    for (ssize_t n; (n = ::read(leitor, bloco, sizeof bloco)) > 0;)
        lido.append(bloco, qsizetype(n));
    ::close(leitor);
    EXPECT_EQ(lido, QByteArray("N\xA7\rX\n"));
}

// A named pipe that no program reads: the document is refused at once, saying so, where the
// open would wait for a reader for ever.
TEST_F(LinePrinterTest, NamedPipeWithoutReaderIsRefusedAtOnce)
{
    const QString fifo = tempPath(QStringLiteral("porta.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Atomic because the test polls it while the thread runs. The plain ok and erro are read only
    // after the join.
    std::atomic<bool> terminou{false};
    bool ok = true;
    QString erro;
    // The write runs in its own thread so that an open waiting for a reader can be noticed and
    // released, where it would otherwise hang the test.
    std::thread impressao([&] {
        LinePrinter p({Target::Kind::File, fifo, {}, {}}, CodePage::Cp1252);
        ok = p.write(QStringLiteral("RECIBO\r\n"), &erro);
        terminou = true;
    });
    const bool aTempo = QTest::qWaitFor([&] { return terminou.load(); }, 10000);
    if (!aTempo) {
        // A reader at last, so the waiting open returns and the thread can end.
        const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        impressao.join();
        ::close(leitor);
    } else {
        impressao.join();
    }
    EXPECT_TRUE(aTempo) << "the open waited for a reader";
    EXPECT_FALSE(ok);
    EXPECT_EQ(erro, QStringLiteral("Nenhum programa está lendo a porta %1 (um pipe sem leitor).").arg(fifo));
}

// The reader of the pipe goes away in the middle of a document: the next write fails with
// the pipe's error and the program goes on.
TEST_F(LinePrinterTest, PipeWhoseReaderWentAwayFailsTheWrite)
{
    const QString fifo = tempPath(QStringLiteral("porta.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    LinePrinter p({Target::Kind::File, fifo, {}, {}}, CodePage::Cp1252);
    QString erro;
    // The reader is still there, so this write opens the pipe and succeeds; only the later one may
    // fail.
    ASSERT_TRUE(p.write(QStringLiteral("PRIMEIRA LINHA\r\n"), &erro)) << erro.toStdString();
    char lido[64] = {};
    // "PRIMEIRA LINHA" is 14 characters and the line end 2, so all 16 bytes are in the pipe as
    // soon as write returns, not held in a buffer until close.
    EXPECT_EQ(::read(leitor, lido, sizeof lido), 16);
    ::close(leitor);
    // Writing to a pipe without a reader also raises SIGPIPE, whose default action ends the
    // process, so getting past this line shows that the signal did not stop the program.
    EXPECT_FALSE(p.write(QStringLiteral("SEGUNDA LINHA\r\n"), &erro));
    EXPECT_TRUE(erro.contains(fifo)) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QString::fromLocal8Bit(std::strerror(EPIPE)))) << erro.toStdString();
    // The result is not checked: the document has already failed, and this only ends it.
    p.close(&erro);
}

// What is neither a device, a named pipe nor an ordinary file is no port: a folder, a
// socket (and a disk, where one can be seen) are refused before anything is written.
TEST_F(LinePrinterTest, WhatIsNoPortIsRefused)
{
    const QString pasta = tempPath(QStringLiteral("pasta"));
    QDir().mkpath(pasta);
    const QString soquete = tempPath(QStringLiteral("porta.sock"));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray nome = QFile::encodeName(soquete);
    // sun_path has a fixed size, so a long temporary path must stop the test before the copy
    // below. Strictly less leaves room for the closing zero, which the empty initialiser has put
    // there.
    ASSERT_LT(size_t(nome.size()), sizeof endereco.sun_path);
    std::memcpy(endereco.sun_path, nome.constData(), size_t(nome.size()));
    // Binding is what creates the socket's file on disk, which is the port tried below.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco), 0);
    QStringList portas{pasta, soquete};
    // QDir::System is needed for device files to be listed. The first block device is enough, and
    // where none can be seen only the folder and the socket are tried.
    for (const QFileInfo &f : QDir(QStringLiteral("/dev")).entryInfoList(QDir::System))
        if (struct stat st {}; ::stat(QFile::encodeName(f.filePath()).constData(), &st) == 0 && S_ISBLK(st.st_mode)) {
            portas << f.filePath();
            break;
        }
    for (const QString &porta : portas) {
        LinePrinter p({Target::Kind::File, porta, {}, {}}, CodePage::Cp1252);
        QString erro;
        EXPECT_FALSE(p.write(QStringLiteral("X"), &erro)) << porta.toStdString();
        EXPECT_EQ(erro, QStringLiteral("A porta %1 não é uma impressora, um pipe nem um arquivo comum.").arg(porta));
    }
    ::close(s);
}

TEST_F(LinePrinterTest, QueueGetsOneRawJobPerDocument)
{
    const QString pasta = instalaLp();
    // The first document goes to the unnamed queue and the second to a named one, which gives the
    // two argument lines expected below in that order.
    for (const QString &fila : {QString(), QStringLiteral("matricial")}) {
        LinePrinter p({Target::Kind::Queue, {}, fila, {}}, CodePage::Cp1252);
        QString erro;
        ASSERT_TRUE(p.write(QStringLiteral("AB\r"), &erro)) << erro.toStdString();
        ASSERT_TRUE(p.write(QStringLiteral("  \n"), &erro));
        ASSERT_TRUE(p.close(&erro)) << erro.toStdString();
    }
    // Each document was written in two pieces, yet lp ran once for each: two argument lines, two
    // jobs with the pieces joined, and no third job.
    EXPECT_EQ(readAll(pasta + QStringLiteral("/args.txt")), QByteArray("-o raw\n-d matricial -o raw\n"));
    EXPECT_EQ(readAll(pasta + QStringLiteral("/job0.bin")), QByteArray("AB\r  \n"));
    EXPECT_EQ(readAll(pasta + QStringLiteral("/job1.bin")), QByteArray("AB\r  \n"));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/job2.bin")));
}

TEST_F(LinePrinterTest, QueueRefusalIsAFailure)
{
    const QString pasta = instalaLp();
    QFile(pasta + QStringLiteral("/fail.txt")).open(QIODevice::WriteOnly);
    LinePrinter p({Target::Kind::Queue, {}, QStringLiteral("nenhuma"), {}}, CodePage::Cp1252);
    QString erro;
    // The write still succeeds, because the refusal is known only at close. A caller that ignores
    // the result of close would take a lost document for a printed one.
    ASSERT_TRUE(p.write(QStringLiteral("AB\r"), &erro));
    EXPECT_FALSE(p.close(&erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("does not exist"))) << erro.toStdString();
}

} // namespace
