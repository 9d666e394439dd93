// The document macros on .docx files the test writes: a model filled from the parameter
// file, a mail merge, document protection and printing through LibreOffice.

#include "support/db_fixture.h"
#include "support/docx_fixture.h"

#include "platform/word/document_macros.h"
#include "platform/word/word_application.h"
#include "platform/word/word_error.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace docx_fixture;

// Runs the document macros from end to end on small .docx files written to temporary paths. A test
// first writes the work file the macro reads (parameters or merge data), then opens documents in a
// word::Application, passes paths as named variables and starts a macro by its name. The result is
// read back as a package, so both the visible paragraphs and the raw XML can be compared. The work
// files have one path each, not one per document, so they must be written before the macro runs.
class WordMacrosTest : public ZorvanTest
{
protected:
    // Performs a complete model run: open the macro document, reset, set the three variables, run,
    // quit. The reset comes before the additions so that it cannot touch the values just set. A
    // WordError leaves this method uncaught, which the .doc test relies on to read its message.
    void processa(const QString &model, const QString &result, const QString &senha = QString())
    {
        word::Application app;
        app.open(QStringLiteral("/models/MacrosVelmaro.Dot"));
        app.run(QStringLiteral("ResetaVariaveis"));
        app.addVariable(QStringLiteral("Modelo"), model);
        app.addVariable(QStringLiteral("Resultado"), result);
        app.addVariable(QStringLiteral("Senha"), senha);
        app.run(QStringLiteral("ProcessaModeloDoc"));
        app.quit();
    }
};

TEST_F(WordMacrosTest, AModelIsFilledWithClausesParametersAndListsEvenWhereWordSplitTheRuns)
{
    // The names before "=" are the placeholder names, including the one with a space, "Clausula
    // Multa". A list has no "=": its items stand on their own lines between the INICIODELISTA and
    // FIMDELISTA markers.
    word::writeWorkFile(word::parameterFilePath(),
                        {"[ParametrosGerais]", "DocSaida=AB12.docx", "[Clausulas]", "Clausula Multa=Multa de 10%",
                         "Vazia= ", "[ParametrosEspecificos]", "sis_CodigoContrato=AB-12",
                         "Locatario=Souza & Filhos <Ltda> \"SP\"", "[Listas]", "Fiadores-INICIODELISTA", "ANA",
                         "BIA", "CAIO", "Fiadores-FIMDELISTA"});
    const QString model = tempPath(QStringLiteral("modelo.docx"));
    // The pieces of one paragraph become separate runs, so "{{Clausula Multa}}" is spread over
    // three of them and can only be found by looking at the paragraph's joined text.
    write(model, {paragraph({"Contrato {{sis_CodigoContrato}}: ", "{{Cla", "usula Mul", "ta}}", "."}),
                  paragraph({"Locatário: {{", "Locatario}}", " fim"}),
                  paragraph({"Fiador: {{#Fiadores}}"}),
                  paragraph({"[{{Vazia}}] {{Desconhecido}}"})});
    const QString result = tempPath(QStringLiteral("AB12.docx"));
    processa(model, result);

    // The single Fiadores paragraph is repeated for its three items, text before the placeholder
    // included. "Vazia" holds one space and is replaced by it, giving "[ ]", while a name with no
    // parameter stays in the text as it was.
    EXPECT_EQ(paragraphs(result), (QStringList{"Contrato AB-12: Multa de 10%.",
                                               "Locatário: Souza & Filhos <Ltda> \"SP\" fim", "Fiador: ANA",
                                               "Fiador: BIA", "Fiador: CAIO", "[ ] {{Desconhecido}}"}));
    // The special characters are escaped in the XML, and the split placeholder kept the
    // format of the run where it started.
    const QByteArray xml = word::DocxPackage::read(result).part(QStringLiteral("word/document.xml"));
    // Only "&" and "<" are escaped here; a bare ">" is legal in XML text.
    EXPECT_TRUE(xml.contains("Souza &amp; Filhos &lt;Ltda>"));
    EXPECT_TRUE(xml.contains("<w:b/></w:rPr><w:t xml:space=\"preserve\">Multa de 10%</w:t>"));
    // No temporary file may stay beside the model after the run.
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("modelo.docx.tmp"))));
}

// Both runs receive the same password, so the extra argument given to write for the second model
// is the only thing that can cause the protection.
TEST_F(WordMacrosTest, TheResultIsProtectedWithThePasswordOnlyWhenTheModelAsksForIt)
{
    word::writeWorkFile(word::parameterFilePath(), {"[ParametrosGerais]", "[Clausulas]", "[ParametrosEspecificos]", "[Listas]"});
    const QString livre = tempPath(QStringLiteral("livre.docx"));
    const QString protegido = tempPath(QStringLiteral("protegido.docx"));
    write(livre, {paragraph({"texto"})});
    write(protegido, {paragraph({"texto"})}, true);
    processa(livre, tempPath(QStringLiteral("r1.docx")), QStringLiteral("segredo"));
    processa(protegido, tempPath(QStringLiteral("r2.docx")), QStringLiteral("segredo"));

    // An unprotected result has no settings part at all, rather than one with the protection
    // switched off.
    EXPECT_FALSE(word::DocxPackage::read(tempPath(QStringLiteral("r1.docx"))).has(QStringLiteral("word/settings.xml")));
    const QDomElement p = part(tempPath(QStringLiteral("r2.docx")), QStringLiteral("word/settings.xml"))
                              .documentElement()
                              .firstChildElement(QStringLiteral("w:documentProtection"));
    EXPECT_EQ(p.attribute(QStringLiteral("w:enforcement")), QStringLiteral("1"));
    EXPECT_EQ(p.attribute(QStringLiteral("w:cryptAlgorithmSid")), QStringLiteral("14"));
    // The hash can only be recomputed with the salt and spin count stored next to it, so both are
    // read back from the result.
    const QByteArray salt = QByteArray::fromBase64(p.attribute(QStringLiteral("w:salt")).toLatin1());
    EXPECT_EQ(salt.size(), 16);
    EXPECT_EQ(p.attribute(QStringLiteral("w:hash")),
              word::wordPasswordHash(QStringLiteral("segredo"), salt, p.attribute(QStringLiteral("w:cryptSpinCount")).toInt()));
    // A different password with the same salt must give another hash, which shows that the
    // password really enters the calculation.
    EXPECT_NE(p.attribute(QStringLiteral("w:hash")), word::wordPasswordHash(QStringLiteral("outra"), salt, 100000));
    // The password is never written in clear.
    EXPECT_FALSE(word::DocxPackage::read(tempPath(QStringLiteral("r2.docx"))).part(QStringLiteral("word/settings.xml")).contains("segredo"));
}

TEST_F(WordMacrosTest, OldWordModelsAndUnknownMacrosGiveAClearError)
{
    word::writeWorkFile(word::parameterFilePath(), {"[ParametrosGerais]"});
    QFile doc(tempPath(QStringLiteral("antigo.doc")));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    // The file holds just these four bytes, so the refusal must come before any real parsing.
    doc.write("\xD0\xCF\x11\xE0");
    doc.close();
    // EXPECT_THROW could not look at the message, hence the explicit try; FAIL covers a run that
    // ends without an exception.
    try {
        processa(doc.fileName(), tempPath(QStringLiteral("r.docx")));
        FAIL();
    } catch (const word::WordError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("(.doc), que o sistema não lê")));
    }
    word::Application app;
    EXPECT_THROW(app.run(QStringLiteral("Outra")), word::WordError);
    EXPECT_THROW(app.open(tempPath(QStringLiteral("falta.docx"))), word::WordError);
}

TEST_F(WordMacrosTest, TwoRecordsMergeIntoTwoPagesWithBracketedFieldNames)
{
    // The values follow the order of the field names, two per record: ANA with 9999-0000, then BIA
    // & CIA with a space. "[CEL2]" is a field name although it looks like a section header.
    word::writeWorkFile(word::mergeDataFilePath(),
                        {"[LISTACAMPOS]", "NOME", "[CEL2]", "[DADOSMALADIRETA]", "ANA", "9999-0000", "BIA & CIA", " "});
    const QString main = tempPath(QStringLiteral("MalaDireta.docx"));
    write(main, {paragraph({"Prezado(a) {{NO", "ME}}"}), paragraph({"Celular: {{[CEL2]}}"})});
    const QString result = tempPath(QStringLiteral("saida.docx"));
    word::Application app;
    // No "Modelo" variable is set here: the main document is the one opened before the macro
    // document.
    app.open(main);
    app.open(QStringLiteral("MacrosVelmaro.Dot"));
    app.addVariable(QStringLiteral("Resultado"), result);
    app.run(QStringLiteral("GeraArqOrigemDados"));

    // Breaks stand between records only, so two records give one.
    EXPECT_EQ(pageBreaks(result), 1);
    EXPECT_EQ(paragraphs(result), (QStringList{"Prezado(a) ANA", "Celular: 9999-0000", "", "Prezado(a) BIA & CIA",
                                               "Celular:  "}));
    // The section properties stay the last child of the body.
    EXPECT_EQ(part(result).elementsByTagName(QStringLiteral("w:body")).at(0).lastChild().toElement().tagName(),
              QStringLiteral("w:sectPr"));
}

TEST_F(WordMacrosTest, PrintingGoesThroughLibreOfficeWithAProfileOfItsOwnOrSaysItNeedsIt)
{
    const QByteArray path = qgetenv("PATH");
    const QString bin = tempPath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // With an empty folder as the whole PATH, soffice is not found even on a machine that has
    // LibreOffice.
    qputenv("PATH", bin.toLocal8Bit());
    word::imprimeResultado(tempPath(QStringLiteral("doc.docx")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("A impressão de documentos precisa do LibreOffice")));

    // A stand-in soffice records its arguments.
    QFile script(bin + QStringLiteral("/soffice"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each argument goes on a line of its own, and ">>" keeps the lines of the first run when the
    // second one starts. The shell is named by its full path because PATH holds only the test's
    // folder.
    script.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + tempPath(QStringLiteral("args")) + "'\n").toLocal8Bit());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    word::imprimeResultado(tempPath(QStringLiteral("doc.docx")));
    word::imprimeResultado(tempPath(QStringLiteral("doc.docx")));
    qputenv("PATH", path);

    QFile args(tempPath(QStringLiteral("args")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("--headless"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("-env:UserInstallation=file://")));
    // LibreOffice waits forever on a profile address with a bare space (the temporary
    // folders carry the program's name, "Sincronizador Zorvan"): the address is encoded.
    EXPECT_FALSE(lines[1].contains(u' ')) << lines[1].toStdString();
    EXPECT_NE(lines[1], lines[5]);   // a fresh profile per run
    EXPECT_EQ(lines[2], QStringLiteral("-p"));
    EXPECT_EQ(lines[3], tempPath(QStringLiteral("doc.docx")));
    // Still the one message from the run without soffice: successful printing tells the user
    // nothing.
    EXPECT_EQ(recorder->messages.size(), 1u);
}
