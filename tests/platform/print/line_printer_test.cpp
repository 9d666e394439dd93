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

#include <sys/stat.h>
#include <sys/types.h>
#include <thread>

using print::CodePage;
using print::LinePrinter;
using print::Target;

namespace {

class LinePrinterTest : public ZorvanTest
{
protected:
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
        f.write("#!/bin/sh\n"
                "d=$(dirname \"$0\")/..\n"
                "n=$(ls \"$d\" | grep -c '^job') \n"
                "echo \"$*\" >> \"$d/args.txt\"\n"
                "cat > \"$d/job$n.bin\"\n"
                "if [ -e \"$d/fail.txt\" ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; fi\n"
                "echo 'request id is fila-1 (1 file(s))'\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_path = std::make_unique<ScopedEnv>("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toUtf8().constData());
        return tempPath(QString());
    }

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
    EXPECT_EQ(print::codePageNamed(QStringLiteral("latin1")), std::nullopt);
}

TEST_F(LinePrinterTest, CodePageComesFromTheSettings)
{
    EXPECT_EQ(print::configuredCodePage(), CodePage::Cp1252);
    {
        ScopedEnv pagina("ZORVAN_MATRIX_PRINTER_CODEPAGE", "cp437");
        EXPECT_EQ(print::configuredCodePage(), CodePage::Cp437);
        EXPECT_TRUE(privateSettings().problems.isEmpty());
    }
    ScopedEnv errada("ZORVAN_MATRIX_PRINTER_CODEPAGE", "utf8");
    EXPECT_EQ(print::configuredCodePage(), CodePage::Cp1252);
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
    EXPECT_EQ(print::queueArguments(QString()), (QStringList{"-o", "raw"}));
    EXPECT_EQ(print::queueArguments(QStringLiteral("fila")), (QStringList{"-d", "fila", "-o", "raw"}));
}

TEST_F(LinePrinterTest, WindowsFileNamesGoThroughThePathMap)
{
    const QString local = tempPath(QStringLiteral("velmaro"));
    QDir().mkpath(local);
    ScopedEnv mapa("ZORVAN_PATH_MAP", (QStringLiteral("C:\\VELMARO=") + local).toUtf8().constData());
    const Target t = print::targetForPort(QStringLiteral("PR2_DES_PORT_IMP_MAT"), QStringLiteral("C:\\VELMARO\\matricial.txt"));
    EXPECT_EQ(int(t.kind), int(Target::Kind::File));
    EXPECT_EQ(t.path, local + QStringLiteral("/matricial.txt"));
    const Target fora = print::targetForPort(QStringLiteral("PR2_DES_PORT_IMP_MAT"), QStringLiteral("D:\\OUTRO\\x.txt"));
    EXPECT_EQ(int(fora.kind), int(Target::Kind::None));
    EXPECT_FALSE(fora.error.isEmpty());
}

TEST_F(LinePrinterTest, FileIsAppendedToAndOpenedOncePerDocument)
{
    const QString path = tempPath(QStringLiteral("porta.prn"));
    for (int doc = 0; doc < 2; ++doc) {
        LinePrinter p({Target::Kind::File, path, {}, {}}, CodePage::Cp1252);
        QString erro;
        EXPECT_FALSE(p.isOpen());
        ASSERT_TRUE(p.write(QStringLiteral("ABC\r"), &erro)) << erro.toStdString();
        ASSERT_TRUE(p.write(QStringLiteral("           \n"), &erro));
        EXPECT_TRUE(p.isOpen());
        ASSERT_TRUE(p.close(&erro));
        EXPECT_FALSE(p.isOpen());
    }
    EXPECT_EQ(readAll(path), QByteArray("ABC\r           \nABC\r           \n"));
}

TEST_F(LinePrinterTest, TargetThatCannotBeOpenedSaysWhy)
{
    LinePrinter p({Target::Kind::File, tempPath(QStringLiteral("nao/existe/porta.prn")), {}, {}}, CodePage::Cp1252);
    QString erro;
    EXPECT_FALSE(p.write(QStringLiteral("X"), &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("porta.prn")));
    LinePrinter nenhum({Target::Kind::None, {}, {}, QStringLiteral("sem porta")}, CodePage::Cp1252);
    EXPECT_FALSE(nenhum.write(QStringLiteral("X"), &erro));
    EXPECT_EQ(erro, QStringLiteral("sem porta"));
}

TEST_F(LinePrinterTest, NamedPipeGetsTheDocumentInOrder)
{
    const QString fifo = tempPath(QStringLiteral("porta.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray lido;
    std::thread leitor([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            lido = f.readAll();
    });
    {
        LinePrinter p({Target::Kind::File, fifo, {}, {}}, CodePage::Cp850);
        QString erro;
        EXPECT_TRUE(p.write(QStringLiteral("Nº\r"), &erro));
        EXPECT_TRUE(p.write(QStringLiteral("X\n"), &erro));
        EXPECT_TRUE(p.close(&erro));
    }
    leitor.join();
    EXPECT_EQ(lido, QByteArray("N\xA7\rX\n"));
}

TEST_F(LinePrinterTest, QueueGetsOneRawJobPerDocument)
{
    const QString pasta = instalaLp();
    for (const QString &fila : {QString(), QStringLiteral("matricial")}) {
        LinePrinter p({Target::Kind::Queue, {}, fila, {}}, CodePage::Cp1252);
        QString erro;
        ASSERT_TRUE(p.write(QStringLiteral("AB\r"), &erro)) << erro.toStdString();
        ASSERT_TRUE(p.write(QStringLiteral("  \n"), &erro));
        ASSERT_TRUE(p.close(&erro)) << erro.toStdString();
    }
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
    ASSERT_TRUE(p.write(QStringLiteral("AB\r"), &erro));
    EXPECT_FALSE(p.close(&erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("does not exist"))) << erro.toStdString();
}

} // namespace
