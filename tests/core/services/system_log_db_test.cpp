/*
 * Writes log lines and shows errors, then checks the exact bytes of the day's file and the
 * messages recorded in place of dialogs. The fixture sets the clocks before it asks for today's
 * date, since that date names the file each test reads. Writing a line opens the day's file, adds
 * the header if the file is new and removes some older logs. A failure on the way is shown as a
 * message and does not reach the caller. The error display tests build DbError objects by hand and
 * also provoke a real one.
 */
#include "support/db_fixture.h"

#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"

#include <QFile>

#include <sys/stat.h>

class SystemLogDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setClocks([this] { return local; });
        today = fgPegaDataServidor();
    }
    // Returns raw bytes because the encoding is part of what is checked; a file that cannot be
    // opened gives an empty array.
    QByteArray logBytes(const QDate &d) const
    {
        QFile f(workDir() + fgNomeArquivoLog(d));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Leaves an empty file for that day. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    void touch(const QDate &d) const
    {
        QFile f(workDir() + fgNomeArquivoLog(d));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDateTime local = QDateTime::currentDateTime();
    QDate today;
};

TEST_F(SystemLogDbTest, TheFirstLineCreatesTheFileWithItsHeaderAndLaterLinesAppend)
{
    exec(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (7, 'JOÃO DA SILVA')"));
    // The log line ends with this user's name, looked up in TAB_PES; the stored JOÃO is written as
    // JOAO.
    gPesIsnUsuario = 7;
    EXPECT_EQ(fgNomeArquivoLog(QDate(2026, 3, 5)), QStringLiteral("LOGVELMARO05032026.TXT"));
    // Covers three rules at once: ã and º become a and o, è stays as the single byte E8, and the
    // line break vanishes without a blank, joining è to segunda.
    fgGravaLog(QStringLiteral("10/03/2026 09:00 Exclusão Nº 5 è\r\nsegunda linha"));
    fgGravaLog(QStringLiteral("outra"));
    const QByteArray hashes(71, '#');
    // The header is four lines: a row of 71 hashes, the title, the creation date and the hashes
    // again. It appears once although two lines are logged, and every line ends with CR LF.
    const QByteArray expected = hashes + "\r\n## Arquivo de Erros do VELMARO \r\n## Criado em ........: " +
                                today.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + "\r\n" + hashes +
                                "\r\n10/03/2026 09:00 Exclusao No 5 \xe8segunda linha / usuario: JOAO DA SILVA\r\n"
                                "outra / usuario: JOAO DA SILVA\r\n";
    EXPECT_EQ(logBytes(today), expected);
    EXPECT_TRUE(recorder->empty());
}

TEST_F(SystemLogDbTest, OpeningTheLogDeletesTheSixthToTenthDayBack)
{
    for (int back = 1; back <= 12; ++back)
        touch(today.addDays(-back));
    fgGravaLog(QStringLiteral("x"));
    for (int back = 1; back <= 12; ++back) {
        // Only days 6 to 10 back are removed. Day 5 is still kept, and so are days 11 and 12,
        // because the cleanup covers that span and not everything older.
        const bool kept = back <= 5 || back >= 11;
        EXPECT_EQ(QFile::exists(workDir() + fgNomeArquivoLog(today.addDays(-back))), kept) << back;
    }
}

TEST_F(SystemLogDbTest, AMissingFolderIsReportedAndNothingReachesTheCaller)
{
    // The work folder is pointed at a path that is then created as a plain file, so no log can be
    // opened beneath it.
    qputenv("ZORVAN_WORK_DIR", QFile::encodeName(tempPath(QStringLiteral("work/file-not-dir"))));
    QFile f(tempPath(QStringLiteral("work/file-not-dir")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    reloadPrivateSettings();
    EXPECT_NO_THROW(fgGravaLog(QStringLiteral("perdida")));
    // One lost line gives two messages in a fixed order: first the failed opening, then the failed
    // writing.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro abrindo arquivo de log do sistema ")));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(recorder->messages[1].text.startsWith(QStringLiteral("Erro gravando arquivo de log do sistema ")));
}

TEST_F(SystemLogDbTest, MessageTypesChooseTheIconAndOthersShowNothing)
{
    // Types 3 and 4 share the error icon, so the type cannot be told back from the icon.
    const std::pair<int, ui::Icon> cases[] = {
        {1, ui::Icon::Information}, {2, ui::Icon::Question}, {3, ui::Icon::Error},
        {4, ui::Icon::Error}, {5, ui::Icon::Warning},
    };
    for (auto [tipo, icon] : cases) {
        fgMostraMensagem(QStringLiteral("m"), QStringLiteral("Atenção !!"), tipo);
        EXPECT_EQ(recorder->last().icon, icon) << tipo;
    }
    recorder->clear();
    // 0 and 6 lie just outside the valid range 1 to 5; both must be ignored silently.
    fgMostraMensagem(QStringLiteral("m"), QStringLiteral("c"), 0);
    fgMostraMensagem(QStringLiteral("m"), QStringLiteral("c"), 6);
    EXPECT_TRUE(recorder->empty());
}

TEST_F(SystemLogDbTest, EngineErrorsAreShownWithTheOperationLine)
{
    // Each item tests one rule: code 0 is skipped, a text of only blanks and a dot counts as
    // empty, and of a text with a line break only the part after it is kept. What remains loses
    // its final dot and is joined with a carriage return.
    const DbError engine(QStringLiteral("x"), {{0, QStringLiteral("ignorada")},
                                               {2627, QStringLiteral("Violação de chave primária")},
                                               {1, QStringLiteral(" . ")},
                                               {3621, QStringLiteral("Cabeçalho\nO comando foi encerrado.")}});
    EXPECT_EQ(fgPegaTextoErroBDE(engine), QStringLiteral("Violação de chave primária\rO comando foi encerrado"));
    fgMostraErroBDE(engine, 0);
    // Operation 0 puts the insertion line first, and the final dot that the extracted text lacks
    // is added again.
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Inclusão não efetuada.\rViolação de chave primária\rO comando foi encerrado."));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro"));

    // Without native messages, and for any other error, the standard display.
    const DbError empty(QStringLiteral("sem itens"), {{5, QStringLiteral(".")}});
    // The only item reduces to nothing, so the exception's own text is shown, without an operation
    // line.
    fgMostraErroBDE(empty, 2);
    EXPECT_EQ(recorder->last().text, QStringLiteral("sem itens"));
    EXPECT_NE(recorder->last().caption, QStringLiteral("Erro"));
    fgMostraErroBDE(std::runtime_error("outra"), 1);
    EXPECT_EQ(recorder->last().text, QStringLiteral("outra"));
    EXPECT_EQ(fgPegaTextoErroBDE(std::runtime_error("outra")), QString());
}

TEST_F(SystemLogDbTest, RealEngineErrorsCarryTheirNativeMessages)
{
    exec(QStringLiteral("INSERT INTO TAB_PES (PES_ISN) VALUES (1)"));
    try {
        exec(QStringLiteral("INSERT INTO TAB_PES (PES_ISN) VALUES (1)"));
        FAIL();
    } catch (const DbError &e) {
        fgMostraErroBDE(e, 0);
        // Only the beginning is compared, because the rest is worded by whichever engine is
        // running.
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Inclusão não efetuada.\r")));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro"));
    }
}

// Data in a log line cannot forge another line nor carry a terminal sequence: line breaks
// go, every other control character becomes a blank.
TEST_F(SystemLogDbTest, ControlCharactersOfTheDataBecomeBlanks)
{
    // The escape character, the tab and the delete character each become a blank, the CR LF pair
    // disappears, and U+2028 becomes a blank. The literal is split after \x7f because the d that
    // follows would be read as another hexadecimal digit.
    fgGravaLog(QStringLiteral("a\x1b[31mb\tc\x7f" "d\r\ne") + QChar(0x2028) + QStringLiteral("f"));
    EXPECT_TRUE(logBytes(today).endsWith("a [31mb c de f / usuario: \r\n")) << logBytes(today).toStdString();
}

// Someone who can write in the work folder plants a link, or a pipe, in place of the
// day's file: the line is not written through it and the failure is reported.
TEST_F(SystemLogDbTest, ALinkOrAPipeInPlaceOfTheDaysFileIsNotFollowed)
{
    const QString path = workDir() + fgNomeArquivoLog(today);
    const QString target = tempPath(QStringLiteral("outro-arquivo.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto\n");
    }
    ASSERT_TRUE(QFile::link(target, path));
    fgGravaLog(QStringLiteral("linha"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The target must keep its old content, which proves that the line was neither appended
    // through the link nor written over it.
    EXPECT_EQ(f.readAll(), QByteArray("intacto\n"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->messages.front().text.startsWith(QStringLiteral("Erro abrindo arquivo de log do sistema ")))
        << recorder->messages.front().text.toStdString();

    recorder->clear();
    // Removes the link itself, not its target, to free the name for the pipe.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    fgGravaLog(QStringLiteral("linha"));   // returns: a pipe without a reader is refused, not waited on
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->messages.front().text.contains(QStringLiteral("não é um arquivo comum")))
        << recorder->messages.front().text.toStdString();
}
