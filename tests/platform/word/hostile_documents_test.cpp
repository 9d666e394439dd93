// The Word layer facing values and models nobody planned for: control characters in the
// values, a small model that inflates to gigabytes or lies about its sizes, a paragraph of
// very many runs, and a result that cannot be written.

#include "support/db_fixture.h"
#include "support/docx_fixture.h"
#include "support/full_disk.h"

#include "platform/settings/private_settings.h"
#include "platform/word/document_macros.h"
#include "platform/word/docx_package.h"
#include "platform/word/word_application.h"
#include "platform/word/word_error.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <zip.h>

using namespace docx_fixture;

namespace {

// Whether the XML is well formed, read as strictly as Word and LibreOffice read it; the
// reason otherwise.
QString xmlError(const QByteArray &xml)
{
    // A parse error also makes atEnd() true, so the loop ends at the first bad character and
    // hasError() then tells the two endings apart.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// The marker text keeps a file that cannot be opened from comparing equal to an empty one in the
// before and after checks.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A zip archive of parts made of zeros, each given by its name and inflated size, built
// from sparse files so that nothing that size is ever held in memory or on the disk.
void writeZeros(const QString &path, const QString &scratch, const QList<std::pair<QString, qint64>> &parts)
{
    // Each part is a scratch file stretched to its size and added as a source from offset 0 to its
    // end. Zeros compress so well that hundreds of megabytes give a small archive.
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    int n = 0;
    for (const auto &[name, size] : parts) {
        const QString source = scratch + QStringLiteral("/zeros%1").arg(n++);
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
        f.close();
        // Once zip_file_add has succeeded the archive owns the source, so it is not freed here.
        zip_source_t *src = zip_source_file(zip, QFile::encodeName(source).constData(), 0, -1);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), src, 0), 0);
    }
    // libzip reads the source files only while closing, so the scratch files must still be there
    // at this point. The result is checked because a failed write shows up here and not when the
    // parts are added.
    ASSERT_EQ(zip_close(zip), 0);
}

// Makes every size the archive declares for its entries a small lie.
void lieAboutSizes(const QString &path, quint32 declared)
{
    // Patches the uncompressed size in place, first in the local headers and then in the central
    // directory. The compressed sizes stay true, so the entries can still be found and inflated,
    // and only the announced result is wrong.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Zip stores numbers with the lowest byte first: 1000 is 0x3E8 and is written as E8 03 00 00.
    const auto put32 = [&bytes](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    int patched = 0;
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4)) {
        // The uncompressed size is at offset 22 of a local header and at offset 24 of a central
        // directory entry, which is why the two loops differ.
        put32(at + 22, declared);
        ++patched;
    }
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        put32(at + 24, declared);
        ++patched;
    }
    // An archive with one entry has one header of each kind, so fewer than two patches means a lie
    // is missing in one of the places.
    ASSERT_GE(patched, 2);
    // readAll() left the position at the end. The patches keep the length, so writing from the
    // start replaces the old bytes exactly.
    f.seek(0);
    f.write(bytes);
}

} // namespace

// Fixture for the tests that fill real documents and read the written file back. The size limits
// of the package reader are global variables, which a test may shrink for itself.
class HostileDocumentsTest : public ZorvanTest
{
protected:
    // Puts the limits back even after a test has stopped at a failed ASSERT. Without this, limits
    // of 1 and 2 MB would stay in force for later tests in the same process.
    void TearDown() override
    {
        word::gLimiteParteDocx = 200LL * 1024 * 1024;
        word::gLimitePacoteDocx = 200LL * 1024 * 1024;
        ZorvanTest::TearDown();
    }

    // Fills the model as the program does. The reset comes before the two variables are added, and
    // the macro that uses them runs last. The values to fill in come from the file at
    // word::parameterFilePath(), which the caller must write first. A WordError passes through to
    // the test, and then quit() is not reached.
    void processa(const QString &model, const QString &result)
    {
        word::Application app;
        app.open(QStringLiteral("MacrosVelmaro.Dot"));
        app.run(QStringLiteral("ResetaVariaveis"));
        app.addVariable(QStringLiteral("Modelo"), model);
        app.addVariable(QStringLiteral("Resultado"), result);
        app.run(QStringLiteral("ProcessaModeloDoc"));
        app.quit();
    }
};

TEST_F(HostileDocumentsTest, ControlCharactersInValuesBecomeBreaksTabsOrNothingAndTheXmlStaysWellFormed)
{
    // Shift+Enter as Word stores it, a tab, and characters XML cannot carry at all.
    word::writeWorkFile(word::parameterFilePath(),
                        {"[ParametrosGerais]", "[Clausulas]",
                         QString::fromUtf8("Multa=Primeira linha\vSegunda\x01 linha\x0c\x1f\tcom tab\x7f."),
                         "[ParametrosEspecificos]", QString::fromUtf8("Nome=ANA\x0b"), "[Listas]",
                         "Fiadores-INICIODELISTA", QString::fromUtf8("BIA\x02\vCAIO"), "Fiadores-FIMDELISTA"});
    const QString model = tempPath(QStringLiteral("modelo.docx"));
    // The first placeholder is split over two runs, as Word often does with text typed in several
    // goes, so the filler has to join it across the runs before it can replace it.
    write(model, {paragraph({"Multa: {{Mul", "ta}} fim"}), paragraph({"{{Nome}}"}), paragraph({"F: {{#Fiadores}}"})});
    const QString result = tempPath(QStringLiteral("AB12.docx"));
    processa(model, result);

    const QByteArray xml = word::DocxPackage::read(result).part(QStringLiteral("word/document.xml"));
    EXPECT_EQ(xmlError(xml), QString()) << xml.constData();
    // This list shows only text: breaks and tabs leave no trace in it, so "linha" and "Segunda"
    // meet. The checks on the XML below prove that they were written at all.
    EXPECT_EQ(paragraphs(result), (QStringList{"Multa: Primeira linhaSegunda linhacom tab. fim", "ANA", "F: BIACAIO"}));
    // Each break and tab in the run that held the placeholder, between texts of their own.
    EXPECT_TRUE(xml.contains("<w:t xml:space=\"preserve\">Multa: Primeira linha</w:t><w:br/>"
                             "<w:t xml:space=\"preserve\">Segunda linha</w:t><w:tab/>"
                             "<w:t xml:space=\"preserve\">com tab.</w:t></w:r>"))
        << xml.constData();
    // The value ends in a vertical tab, and the break is kept although no text follows it.
    EXPECT_TRUE(xml.contains("<w:t xml:space=\"preserve\">ANA</w:t><w:br/></w:r>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<w:t xml:space=\"preserve\">F: BIA</w:t><w:br/><w:t xml:space=\"preserve\">CAIO</w:t>"))
        << xml.constData();
}

TEST_F(HostileDocumentsTest, AMailMergeWithControlCharactersGivesWellFormedXml)
{
    // The values follow the field names, one per line and in the same order. With two fields,
    // lines one and two are the first record and lines three and four the second. The last value
    // is a lone form feed, which must come out empty without shifting the records.
    word::writeWorkFile(word::mergeDataFilePath(), {"[LISTACAMPOS]", "NOME", "ENDERECO", "[DADOSMALADIRETA]",
                                                    QString::fromUtf8("ANA\x01"), QString::fromUtf8("RUA A\vAPTO 2\x1f"),
                                                    "BIA", QString::fromUtf8("\x0c")});
    const QString main = tempPath(QStringLiteral("MalaDireta.docx"));
    write(main, {paragraph({"{{NOME}}"}), paragraph({"{{ENDERECO}}"})});
    const QString result = tempPath(QStringLiteral("carta.docx"));
    word::Application app;
    app.open(main);
    app.addVariable(QStringLiteral("Resultado"), result);
    // Here the macro works on the document already open, the main document of the merge, so
    // processa() with its model variable is not used.
    app.run(QStringLiteral("GeraArqOrigemDados"));

    const QByteArray xml = word::DocxPackage::read(result).part(QStringLiteral("word/document.xml"));
    EXPECT_EQ(xmlError(xml), QString()) << xml.constData();
    // Each record repeats the two paragraphs of the main document, with an empty paragraph between
    // the records. The last entry is the address of BIA, of which nothing is left.
    EXPECT_EQ(paragraphs(result), (QStringList{"ANA", "RUA AAPTO 2", "", "BIA", ""}));
    // The one plain break belongs to the vertical tab in the first address. The search matches the
    // element without attributes only.
    EXPECT_EQ(QString::fromUtf8(xml).count(QStringLiteral("<w:br/>")), 1);
}

TEST_F(HostileDocumentsTest, LibreOfficeConvertsADocumentFilledWithControlCharacters)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    word::writeWorkFile(word::parameterFilePath(),
                        {"[ParametrosGerais]", "[Clausulas]", QString::fromUtf8("Multa=A\vB\x01\x0c\x1f\tC"),
                         "[ParametrosEspecificos]", "[Listas]"});
    const QString model = tempPath(QStringLiteral("modelo.docx"));
    write(model, {paragraph({"{{Multa}}"})});
    const QString result = tempPath(QStringLiteral("AB12.docx"));
    processa(model, result);

    // A profile of its own keeps the conversion apart from the user's LibreOffice. With a shared
    // profile, an instance already running could take over the job and this process would end
    // without having converted anything.
    QTemporaryDir profile;
    QProcess office;
    office.start(soffice, {QStringLiteral("--headless"),
                           QStringLiteral("-env:UserInstallation=")
                               + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                           QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                           tempPath(QStringLiteral("pdf")), result});
    // Up to three minutes, because the first start with an empty profile has to build that profile
    // before it converts.
    ASSERT_TRUE(office.waitForFinished(180000));
    // The size of a missing file is 0, so this one check covers both a conversion that wrote
    // nothing and one that left an empty file.
    EXPECT_GT(QFileInfo(tempPath(QStringLiteral("pdf/AB12.pdf"))).size(), 0);
}

TEST_F(HostileDocumentsTest, AModelThatInflatesPastTheLimitStopsWithAMessageWhateverItsHeadersSay)
{
    // 2 MB on the disk, more than 200 MB once inflated: first as it declares itself, then
    // with every declared size a small lie.
    const QString honest = tempPath(QStringLiteral("bomba.docx"));
    // One megabyte over the limit of 200 MB for a part, which the fixture keeps in force for this
    // test.
    writeZeros(honest, tempPath(QString()), {{QStringLiteral("word/document.xml"), 201LL * 1024 * 1024}});
    ASSERT_LT(QFileInfo(honest).size(), 2 * 1024 * 1024);
    const QString liar = tempPath(QStringLiteral("mentira.docx"));
    ASSERT_TRUE(QFile::copy(honest, liar));
    // Now the headers announce 1000 bytes. A reader that compared only the declared size would let
    // the part in, so the limit has to hold for the bytes that really come out.
    lieAboutSizes(liar, 1000);

    for (const QString &model : {honest, liar}) {
        try {
            word::DocxPackage::read(model);
            // Records the failure without leaving the test, so the second archive is still tried
            // when the first one is read by mistake.
            ADD_FAILURE() << "read " << model.toStdString();
        } catch (const word::WordError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("O documento ") + model
                                    + QStringLiteral(" é grande demais: a parte word/document.xml passa de 200 MB "
                                                     "descompactada."));
        }
    }
}

TEST_F(HostileDocumentsTest, ThePackageAsAWholeIsLimitedTooAndSmallerModelsStillOpen)
{
    // Small limits make the cases cheap: 1 MB for a part and 2 MB for the whole package.
    word::gLimiteParteDocx = 1024 * 1024;
    word::gLimitePacoteDocx = 2 * 1024 * 1024;
    const QString many = tempPath(QStringLiteral("muitas.docx"));
    // Each part of 900 KB is below the part limit, but the three make 2700 KB against 2048 KB.
    // Only the sum can stop this archive, and the message accordingly names no part.
    writeZeros(many, tempPath(QString()),
               {{QStringLiteral("word/media/a.bin"), 900 * 1024},
                {QStringLiteral("word/media/b.bin"), 900 * 1024},
                {QStringLiteral("word/media/c.bin"), 900 * 1024}});
    try {
        word::DocxPackage::read(many);
        ADD_FAILURE();
    } catch (const word::WordError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("O documento ") + many
                                + QStringLiteral(" é grande demais: passa de 2 MB descompactado."));
    }
    const QString liar = tempPath(QStringLiteral("mentira.docx"));
    // One byte over the part limit and far below the package limit, declared as 10 bytes, so the
    // refusal has to come from counting the inflated bytes of the part.
    writeZeros(liar, tempPath(QString()), {{QStringLiteral("word/media/a.bin"), 1024 * 1024 + 1}});
    lieAboutSizes(liar, 10);
    EXPECT_THROW(word::DocxPackage::read(liar), word::WordError);

    const QString fits = tempPath(QStringLiteral("cabe.docx"));
    // Exactly 1 MB is still allowed for a part, and 1024 KB plus 900 KB stays under the 2048 KB of
    // the package. Turning the part limit into a strict less-than would break this case.
    writeZeros(fits, tempPath(QString()),
               {{QStringLiteral("word/media/a.bin"), 1024 * 1024}, {QStringLiteral("word/media/b.bin"), 900 * 1024}});
    const word::DocxPackage p = word::DocxPackage::read(fits);
    EXPECT_EQ(p.part(QStringLiteral("word/media/a.bin")).size(), 1024 * 1024);
    EXPECT_EQ(p.part(QStringLiteral("word/media/b.bin")), QByteArray(900 * 1024, '\0'));
}

TEST_F(HostileDocumentsTest, AParagraphOfManyRunsIsFilledWhole)
{
    // Placeholders in single runs, split over two and over three runs, side by side.
    QStringList runs;
    // Holds the filled text of each group in the order of the runs, so one misplaced or unfilled
    // placeholder makes the comparison of the whole text fail.
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        // The three forms take one, two and three runs, 6000 runs in all for the 3000
        // placeholders. The marks round each placeholder differ by form, so text moved into a
        // neighbouring group would show.
        switch (i % 3) {
        case 0:
            runs << QStringLiteral("«{{V}}»");
            break;
        case 1:
            runs << QStringLiteral("[{{") << QStringLiteral("V}}]");
            break;
        default:
            runs << QStringLiteral("({") << QStringLiteral("{V") << QStringLiteral("}})");
            break;
        }
        // The value has a tab in it, so filling a placeholder also adds elements to its run while
        // the rest of the paragraph is still to be filled.
        expected << (i % 3 == 0 ? QStringLiteral("«x\ty»") : i % 3 == 1 ? QStringLiteral("[x\ty]") : QStringLiteral("(x\ty)"));
    }
    word::writeWorkFile(word::parameterFilePath(),
                        {"[ParametrosGerais]", "[Clausulas]", "[ParametrosEspecificos]", "V=x\ty", "[Listas]"});
    const QString model = tempPath(QStringLiteral("runs.docx"));
    write(model, {paragraph(runs)});
    const QString result = tempPath(QStringLiteral("r.docx"));
    processa(model, result);

    const QDomDocument doc = part(result);
    QString text;
    const QDomNodeList ts = doc.elementsByTagName(QStringLiteral("w:r"));
    // A tab is an element without text, so reading only the texts would lose it. The walk goes
    // through the children of each run in order and puts the tab character back where the element
    // stands.
    for (int i = 0; i < ts.size(); ++i)
        for (QDomElement e = ts.at(i).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            text += e.tagName() == QLatin1String("w:tab") ? QStringLiteral("\t") : e.text();
    EXPECT_EQ(text, expected.join(QString()));
}

TEST_F(HostileDocumentsTest, AResultThatCannotBeWrittenLeavesTheOlderOne)
{
    word::writeWorkFile(word::parameterFilePath(),
                        {"[ParametrosGerais]", "[Clausulas]", "[ParametrosEspecificos]", "V=novo", "[Listas]"});
    const QString model = tempPath(QStringLiteral("modelo.docx"));
    write(model, {paragraph({"{{V}}"})});

    FullDisk disk(tempPath(QStringLiteral("disco")));
    const QString result = disk.file(QStringLiteral("AB12.docx"));
    // The older document is written while there is still room. The disk is filled only after its
    // bytes have been kept for the comparison.
    write(result, {paragraph({"documento anterior"})});
    const QByteArray before = fileBytes(result);
    disk.fill();
    try {
        processa(model, result);
        ADD_FAILURE();
    } catch (const word::WordError &e) {
        // Only the beginning is compared, up to the colon, since the reason after it depends on
        // what the system reports.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Não foi possível gravar o documento ") + result + ": "))
            << e.text().toStdString();
    }
    disk.release();
    EXPECT_EQ(fileBytes(result), before);
    // Hidden files are listed too, so a half-written file left next to the result under a name
    // containing AB12 would be found. Other files on the small disk do not matter here.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("AB12")),
              QStringList{QStringLiteral("AB12.docx")});

    // A link planted under the result's name is refused; what it points to is untouched.
    const QString elsewhere = tempPath(QStringLiteral("outro.txt"));
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("de outro");
    other.close();
    const QString link = tempPath(QStringLiteral("link.docx"));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    // The model is the same one as before and the disk has room, so the link is the only reason
    // left for the error.
    EXPECT_THROW(processa(model, link), word::WordError);
    EXPECT_EQ(fileBytes(elsewhere), QByteArray("de outro"));
}

TEST_F(HostileDocumentsTest, WorkFilesAreNeverWrittenOrReadThroughALinkOrAPipe)
{
    const QString target = tempPath(QStringLiteral("alvo.txt"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("de outro");
    f.close();
    // The link is put where the program will write its merge data. Following it would overwrite a
    // file that belongs to something else.
    ASSERT_TRUE(QFile::link(target, word::mergeDataFilePath()));
    try {
        // The lines carry a password field, so writing through the link would also put the
        // password into a file outside the program's control.
        word::writeWorkFile(word::mergeDataFilePath(), {"[LISTACAMPOS]", "SENHAWEB", "[DADOSMALADIRETA]", "123456"});
        ADD_FAILURE();
    } catch (const word::WordError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Não foi possível gravar ") + word::mergeDataFilePath()
                                + QStringLiteral(": é um link simbólico; o arquivo não foi gravado"));
    }
    EXPECT_EQ(fileBytes(target), QByteArray("de outro"));
    // Reading is refused as well, although the link leads to an ordinary readable file.
    EXPECT_THROW(word::readWorkFile(word::mergeDataFilePath()), word::WordError);

    // Opening a pipe can wait for the other end, in writing as in reading. Both calls below have
    // to notice the file type and throw instead of waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(word::parameterFilePath()).constData(), 0600), 0);
    EXPECT_THROW(word::writeWorkFile(word::parameterFilePath(), {"[ParametrosGerais]"}), word::WordError);
    EXPECT_THROW(word::readWorkFile(word::parameterFilePath()), word::WordError);   // never blocks
}

TEST_F(HostileDocumentsTest, AWorkFileOnAFullDiskIsAnErrorAndTheOldOneStays)
{
    FullDisk disk(tempPath(QStringLiteral("disco")));
    // The work directory is part of the settings, so the reload is needed before
    // parameterFilePath() points to the small disk.
    qputenv("ZORVAN_WORK_DIR", QFile::encodeName(disk.path()));
    reloadPrivateSettings();
    word::writeWorkFile(word::parameterFilePath(), {"[ParametrosGerais]", "DocSaida=AB11.docx"});
    const QByteArray before = fileBytes(word::parameterFilePath());
    disk.fill();
    // A few lines, which only leave the buffer when the file is closed, and many.
    for (const int clausulas : {2, 2000}) {
        QStringList lines{"[ParametrosGerais]", "DocSaida=AB12.docx", "[Clausulas]"};
        // arg() replaces both places of %1, so each line has its number in the name and in the
        // text. The 2000 lines come to about 70 KB.
        for (int i = 0; i < clausulas; ++i)
            lines << QStringLiteral("Clausula %1=texto da cláusula %1").arg(i);
        try {
            word::writeWorkFile(word::parameterFilePath(), lines);
            ADD_FAILURE() << clausulas;
        } catch (const word::WordError &e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Não foi possível gravar ") + word::parameterFilePath() + ": "))
                << e.text().toStdString();
        }
    }
    disk.release();
    // Compared after both attempts, so neither the short write nor the long one may have emptied
    // or shortened the old file before failing.
    EXPECT_EQ(fileBytes(word::parameterFilePath()), before);
}
