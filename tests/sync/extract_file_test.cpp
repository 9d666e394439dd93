/*
 * Checks how an extract's lines become a file in the work folder, and how single values turn into
 * text for those lines. Most tests take one path: CriaArquivo gives the name, GravaCabecalho or
 * GravaLinha add lines, FechaArquivo puts the finished file in place, and the raw bytes are read
 * back and compared. Closing comes before reading, because short files can stay in memory until
 * then. The last two tests make writing fail and check that the file of the run before survives.
 */
#include "support/db_fixture.h"
#include "support/full_disk.h"

#include "core/text/text_helpers.h"
#include "platform/text/accents.h"
#include "platform/settings/private_settings.h"
#include "platform/text/cp1252.h"
#include "sync/extract_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <sys/resource.h>

class ExtractFileTest : public ZorvanTest
{
protected:
    QByteArray bytes(const QString &name) const
    {
        QFile f(workDir() + name);
        // The marker keeps an absent file apart from an empty one; without it, both would read as
        // no bytes and the empty-extract test would prove nothing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The file of one extract holding these lines.
    QByteArray written(const QStringList &lines)
    {
        ExtractFile file;
        file.CriaArquivo(QStringLiteral("linhas.csv"));
        for (const QString &l : lines)
            file.GravaLinha(l);
        file.FechaArquivo();
        return bytes(QStringLiteral("linhas.csv"));
    }
};

TEST_F(ExtractFileTest, AnEmptyResultLeavesAFileWithNoByte)
{
    ExtractFile file;
    file.CriaArquivo(ExtractFile::nomeArquivo(QStringLiteral("PESSOAS")));
    EXPECT_TRUE(file.isOpen());
    // The folder and the name are joined with nothing between them, so workDir() has to end in a
    // separator.
    EXPECT_EQ(file.caminho(), workDir() + QStringLiteral("pessoas.csv"));
    file.FechaArquivo();
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(QFile::exists(workDir() + QStringLiteral("pessoas.csv")));
    EXPECT_EQ(bytes(QStringLiteral("pessoas.csv")), QByteArray());
    file.FechaArquivo();                                   // closing twice does nothing
}

TEST_F(ExtractFileTest, CreatingReplacesTheFileOfTheLastRun)
{
    QFile old(workDir() + QStringLiteral("imoveis.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is 16 bytes and the new one 6, so writing over it without truncating would
    // leave a visible tail.
    old.write("linhas antigas\r\n");
    old.close();

    ExtractFile file;
    file.CriaArquivo(QStringLiteral("imoveis.csv"));
    file.GravaLinha(QStringLiteral("nova"));
    file.FechaArquivo();
    EXPECT_EQ(bytes(QStringLiteral("imoveis.csv")), QByteArray("nova\r\n"));

    // A link left in the file's place is replaced, never followed.
    const QString alvo = tempPath(QStringLiteral("fora.txt"));
    // The link points at a path this test does not create. Writing through it would bring fora.txt
    // into being, so its absence at the end shows the link itself was replaced.
    ASSERT_TRUE(QFile::link(alvo, workDir() + QStringLiteral("pessoas.csv")));
    file.CriaArquivo(QStringLiteral("pessoas.csv"));
    file.FechaArquivo();
    EXPECT_FALSE(QFileInfo(workDir() + QStringLiteral("pessoas.csv")).isSymLink());
    EXPECT_FALSE(QFile::exists(alvo));
}

TEST_F(ExtractFileTest, TheModuleFileNameIsLowerCasedWithCsv)
{
    EXPECT_EQ(ExtractFile::nomeArquivo(QStringLiteral("PESSOAS")), QStringLiteral("pessoas.csv"));
    EXPECT_EQ(ExtractFile::nomeArquivo(QStringLiteral("Contas_Receber")), QStringLiteral("contas_receber.csv"));
    // An empty module name stays empty instead of becoming ".csv", so CriaArquivo can still refuse
    // it.
    EXPECT_EQ(ExtractFile::nomeArquivo(QString()), QString());
}

TEST_F(ExtractFileTest, AnEmptyOrInvalidNameCannotBeCreated)
{
    // A directory takes the last name of the list, which is well formed but cannot become a file.
    QDir(workDir()).mkpath(QStringLiteral("pasta.csv"));
    for (const QString &nome : {QString(), QStringLiteral("a/b.csv"), QStringLiteral(".."), QStringLiteral("pasta.csv")}) {
        ExtractFile file;
        EXPECT_THROW(file.CriaArquivo(nome), ExtractFileError) << nome.toStdString();
        EXPECT_FALSE(file.isOpen());
        // After a refused creation the object stays closed, and a line given to it throws instead
        // of being lost silently.
        EXPECT_THROW(file.GravaLinha(QStringLiteral("x")), ExtractFileError);
    }
}

TEST_F(ExtractFileTest, TheCustomerCodeLineHasTwoLettersPerDigit)
{
    QSet<QString> distintos;
    for (const std::string_view c : kCodigosIdentificacao) {
        // This has to be an ASSERT, since the next line indexes both letters.
        ASSERT_EQ(c.size(), 2u);
        EXPECT_TRUE(c[0] >= 'A' && c[0] <= 'Z' && c[1] >= 'A' && c[1] <= 'Z');
        distintos.insert(QString::fromLatin1(c.data(), 2));
    }
    // Ten distinct pairs mean that no two digits share a code, so a coded number stands for one
    // number.
    EXPECT_EQ(distintos.size(), 10);

    QString todos;
    for (const std::string_view c : kCodigosIdentificacao)
        todos += QString::fromLatin1(c.data(), 2);
    // The digits in order must give the table in order, which pins the rule that a digit is the
    // index of its pair.
    EXPECT_EQ(ExtractFile::CodificaIdentificacao(QStringLiteral("0123456789")), todos);

    // The punctuation is stripped first: 14 digits give 28 letters and 11 give 22. The CNPJ starts
    // with 1 and 2, so its first four letters are entries 1 and 2 of the table.
    const QString cnpj = ExtractFile::CodificaIdentificacao(fgSomenteNumeros(QStringLiteral("12.345.678/0001-90")));
    const QString cpf = ExtractFile::CodificaIdentificacao(fgSomenteNumeros(QStringLiteral("123.456.789-09")));
    EXPECT_EQ(cnpj.size(), 28);
    EXPECT_EQ(cpf.size(), 22);
    EXPECT_EQ(cnpj.left(4), QString::fromLatin1(kCodigosIdentificacao[1].data(), 2) +
                                QString::fromLatin1(kCodigosIdentificacao[2].data(), 2));
    EXPECT_EQ(ExtractFile::CodificaIdentificacao(QString()), QString());
    // A character that is not a digit is refused rather than skipped, so callers must strip the
    // punctuation themselves.
    EXPECT_THROW(ExtractFile::CodificaIdentificacao(QStringLiteral("12.3")), ExtractFileError);
}

TEST_F(ExtractFileTest, TheTwoFirstLinesCarryTheCodedCnpjAndTheHeaderUnchanged)
{
    ExtractFile file;
    file.CriaArquivo(QStringLiteral("centro.csv"));
    // Here the number goes in with its spaces and punctuation, because GravaCabecalho strips them.
    // The nine digits left, 051230001, keep their leading zero.
    file.GravaCabecalho(QStringLiteral(" 05.123/0001 "), QStringLiteral("Centro_resultado:texto;Data_movimentacao:data"));
    file.FechaArquivo();
    const QByteArray codes = ExtractFile::CodificaIdentificacao(QStringLiteral("051230001")).toLatin1();
    EXPECT_EQ(bytes(QStringLiteral("centro.csv")), codes + "\r\nCentro_resultado:texto;Data_movimentacao:data\r\n");
}

TEST_F(ExtractFileTest, ACompanyWithoutCnpjGivesAnEmptyFirstLine)
{
    ExtractFile file;
    file.CriaArquivo(QStringLiteral("pessoas.csv"));
    // The empty code line is still written, so the header stays on the second line and the data
    // starts on the third.
    file.GravaCabecalho(QString(), QStringLiteral("tipo_pessoa:texto;nome:texto"));
    file.GravaLinha(QStringLiteral("Fisica;ANA"));
    file.FechaArquivo();
    EXPECT_EQ(bytes(QStringLiteral("pessoas.csv")), QByteArray("\r\ntipo_pessoa:texto;nome:texto\r\nFisica;ANA\r\n"));
}

TEST_F(ExtractFileTest, LinesAreFoldedJoinedAndWrittenInTheWindowsCodePageWithCrLf)
{
    // The semicolon inside the name is replaced before the columns are joined; afterwards it could
    // not be told from a separator.
    const QString nome = extract::textNoSemicolon(QStringLiteral("SILVA; JOÃO"));
    const QByteArray out = written({
        QStringLiteral("Fisica;") + nome + QStringLiteral(";São José"),
        QStringLiteral("Rua A\r\nCasa 2;Bairro\nNovo\r"),
        QStringLiteral("Ação Çé º ª ü ñ È € “x” — ½"),
        QString(),
    });
    // Line breaks inside a value vanish without a space, hence "Rua ACasa 2". Folding is partial:
    // ã, ç and ü lose their marks and º becomes o, while ñ and È stay as single code page bytes.
    // An empty line is a bare CR LF.
    EXPECT_EQ(out, QByteArray("Fisica;SILVA, JOAO;Sao Jose\r\n"
                              "Rua ACasa 2;BairroNovo\r\n"
                              "Acao Ce o a u \xf1 \xc8 \x80 \x93x\x94 \x97 \xbd\r\n"
                              "\r\n"));
}

TEST_F(ExtractFileTest, EveryCharacterIsWrittenAsTheLogWritesIt)
{
    // Every UTF-16 unit, in lines of varied length so that each position of the fast
    // path is crossed, and one line far longer than the write block.
    QStringList lines;
    QByteArray expected;
    int unit = 0;
    // The length runs from 1 to 37 and starts again, and the inner test on unit cuts the last line
    // short once all 65536 units are used.
    for (int len = 1; unit < 0x10000; len = len % 37 + 1) {
        QString line;
        for (int k = 0; k < len && unit < 0x10000; ++k)
            line += QChar(char16_t(unit++));
        lines << line;
    }
    lines << QString(200000, u'x') + QStringLiteral("fim ção");
    for (const QString &l : lines) {
        // The expected bytes come from the shared helpers, one step at a time, so a shortcut in
        // the writer that treats any unit differently shows up here.
        QString clean = foldAccents(l);
        clean.remove(u'\r');
        clean.remove(u'\n');
        expected += toCp1252(clean) + "\r\n";
    }
    EXPECT_EQ(written(lines), expected);
}

TEST_F(ExtractFileTest, ManyLinesComeOutWholeAndInOrder)
{
    QStringList lines;
    QByteArray expected;
    for (int i = 0; i < 20000; ++i) {
        // The number at the start of each line pins the order, and the tail of 0 to 49 letters
        // varies the length, so block boundaries fall at different places within the lines.
        lines << QStringLiteral("%1;Conceição;%2").arg(i).arg(QString(i % 50, u'y'));
        expected += QStringLiteral("%1;Conceicao;%2\r\n").arg(i).arg(QString(i % 50, u'y')).toLatin1();
    }
    EXPECT_EQ(written(lines), expected);
}

TEST_F(ExtractFileTest, ValueRules)
{
    EXPECT_EQ(extract::textNoSemicolon(QStringLiteral("A;B;;C")), QStringLiteral("A,B,,C"));
    EXPECT_EQ(extract::text(QStringLiteral("A;B")), QStringLiteral("A;B"));

    // Day 5 and month 3 are single digits and differ, so a missing zero or a swapped day and month
    // would show.
    const QDate d(2024, 3, 5);
    EXPECT_EQ(extract::date(d), QStringLiteral("05/03/2024"));
    EXPECT_EQ(extract::date(QDateTime(d, QTime(13, 45))), QStringLiteral("05/03/2024"));
    EXPECT_EQ(extract::year(d), QStringLiteral("2024"));
    EXPECT_EQ(extract::monthYear(d), QStringLiteral("2024/03"));
    // The three forms are written digit by digit: the same text as the date formats, at the
    // ends of the years a file takes and for no date.
    for (const QDate &dia : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1899, 12, 30), QDate(2026, 10, 9),
                             QDate(9999, 12, 31), QDate()}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(extract::date(dia), dia.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(extract::year(dia), dia.toString(QStringLiteral("yyyy")));
        EXPECT_EQ(extract::monthYear(dia), dia.toString(QStringLiteral("yyyy/MM")));
    }
    // Year 10000 needs a fifth digit, which the fixed form has no room for, so it is an error and
    // not a cut number.
    EXPECT_THROW(extract::date(QDate(10000, 1, 1)), ExtractFileError);

    EXPECT_EQ(extract::zeroPadded(42, 8), QStringLiteral("00000042"));
    EXPECT_EQ(extract::zeroPadded(0, 9), QStringLiteral("000000000"));
    // The width is a minimum: nine digits in a width of eight are not cut. The sign counts towards
    // it, so -42 in five places has two zeros.
    EXPECT_EQ(extract::zeroPadded(123456789, 8), QStringLiteral("123456789"));
    EXPECT_EQ(extract::zeroPadded(-42, 5), QStringLiteral("-0042"));

    EXPECT_EQ(fgSomenteNumeros(QStringLiteral(" 12.345.678/0001-90 ")), QStringLiteral("12345678000190"));
}

TEST_F(ExtractFileTest, AmountsHaveAPointTwoDecimalsAndNoThousandsSeparator)
{
    // The raw value counts ten-thousandths: 125000 is 12.50, and 123450 is 12.345, which rounds to
    // 12.35.
    const struct { std::int64_t raw; const char *text; } cases[] = {
        {12345678000, "1234567.80"},
        {-12345678000, "-1234567.80"},
        {125000, "12.50"},
        {-125000, "-12.50"},
        {0, "0.00"},
        {123450, "12.35"},       // half a cent away from zero
        {-123450, "-12.35"},
        {123449, "12.34"},
        {-40, "0.00"},           // rounds to zero: no sign
        {50, "0.01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(extract::amount(Currency::fromRaw(c.raw)), QString::fromLatin1(c.text)) << c.raw;
}

TEST_F(ExtractFileTest, LinesWrittenBeforeAFailureStayInTheFile)
{
    {
        ExtractFile file;
        file.CriaArquivo(QStringLiteral("receber.csv"));
        file.GravaLinha(QStringLiteral("um"));
        file.GravaLinha(QStringLiteral("dois"));
        // Both closeQuietly and the destructor put the lines already given under the file's name,
        // as the reads after each block show.
        file.closeQuietly();
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(bytes(QStringLiteral("receber.csv")), QByteArray("um\r\ndois\r\n"));
    {
        ExtractFile file;
        file.CriaArquivo(QStringLiteral("pagar.csv"));
        file.GravaLinha(QStringLiteral("tres"));
    }                                                      // the object ends with the file open
    EXPECT_EQ(bytes(QStringLiteral("pagar.csv")), QByteArray("tres\r\n"));
}

TEST_F(ExtractFileTest, ADiskThatRefusesTheLinesFailsTheExtract)
{
    // A file-size limit makes the disk refuse the lines past its first kilobyte.
    QFile old(workDir() + QStringLiteral("grande.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These bytes bypass ExtractFile and keep their accents, so finding them unchanged at the end
    // proves the file was not rewritten.
    old.write("da última execução\r\n");
    old.close();
    ExtractFile file;
    file.CriaArquivo(QStringLiteral("grande.csv"));
    // Each line is 98 letters plus CR LF, so the 100 lines make 10,000 bytes, ten times the limit
    // set below.
    for (int i = 0; i < 100; ++i)
        file.GravaLinha(QString(98, u'a'));
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // The default action of SIGXFSZ ends the process; ignored, the write returns an error that the
    // class can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The message is kept for later so that the limit and the signal handler, which affect the
    // whole process, are restored before anything is checked.
    try {
        file.FechaArquivo();
    } catch (const ExtractFileError &e) {
        error = QString::fromUtf8(e.what());
    }
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Erro gravando o arquivo ") + workDir() + QStringLiteral("grande.csv: ")))
        << error.toStdString();
    EXPECT_FALSE(file.isOpen());
    // The short file never takes the name: the file of the last run stays, and nothing is
    // left beside it.
    EXPECT_EQ(bytes(QStringLiteral("grande.csv")), QByteArray("da última execução\r\n"));
    // Hidden files are listed too, so a temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(workDir()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("grande")),
              QStringList{QStringLiteral("grande.csv")});
}

TEST_F(ExtractFileTest, AFullDiskFailsTheExtractAndLeavesTheFileOfTheLastRun)
{
    FullDisk disk(tempPath(QStringLiteral("disco")));
    qputenv("ZORVAN_WORK_DIR", QFile::encodeName(disk.path()));
    // The variable takes effect once the settings are read again; from here workDir() is on the
    // small disk.
    reloadPrivateSettings();
    {
        ExtractFile file;
        file.CriaArquivo(QStringLiteral("pessoas.csv"));
        file.GravaLinha(QStringLiteral("da última execução"));
        file.FechaArquivo();
    }
    disk.fill();
    // A small extract, whose lines only go to the disk when the file is closed, and a large
    // one that meets the full disk while its lines are written.
    for (const int lines : {3, 20000}) {
        ExtractFile file;
        file.CriaArquivo(QStringLiteral("pessoas.csv"));
        QString error;
        // The failure may come from a line or from the close, so one try covers both.
        try {
            for (int i = 0; i < lines; ++i)
                file.GravaLinha(QStringLiteral("00000001;ANA;SOUZA;dd/mm/aaaa;") + QString::number(i));
            file.FechaArquivo();
        } catch (const ExtractFileError &e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(error.contains(disk.file(QStringLiteral("pessoas.csv: ")))) << lines << error.toStdString();
        file.closeQuietly();                               // the way out of a failed extract
        EXPECT_FALSE(file.isOpen());
    }
    disk.release();
    // The surviving file was written by ExtractFile, so its text is folded, unlike the old file of
    // the test before.
    EXPECT_EQ(bytes(QStringLiteral("pessoas.csv")), QByteArray("da ultima execucao\r\n"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("pessoas")),
              QStringList{QStringLiteral("pessoas.csv")});
}
