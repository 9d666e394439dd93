/*
 * Builds small Word packages for tests and reads them back. Run texts become w:p XML in
 * paragraph(), write() places those strings in the body of a main document part and saves the
 * package, and the readers open the saved path again and search its XML. Nothing is kept between
 * calls, so a reader reports what is on disk at that moment.
 */
#pragma once
// Small .docx documents written by the tests themselves, and their text read back.

#include "platform/word/docx_package.h"
#include "platform/word/docx_text.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace docx_fixture {

// A paragraph of runs: each piece is one run, so a placeholder can be split as Word splits it.
inline QString paragraph(const QStringList &runs)
{
    QString p = QStringLiteral("<w:p>");
    // Bold alternates from run to run, so neighbouring runs differ in formatting: {"A", "B", "C"}
    // gives A plain, B bold, C plain.
    bool bold = false;
    for (const QString &r : runs) {
        // The text goes in as raw XML, so a caller must already have escaped & and <. The
        // xml:space attribute keeps blanks at the edges of a run, which matter when a phrase is
        // split between runs.
        p += QStringLiteral("<w:r>") + (bold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString())
             + QStringLiteral("<w:t xml:space=\"preserve\">") + r + QStringLiteral("</w:t></w:r>");
        bold = !bold;
    }
    return p + QStringLiteral("</w:p>");
}

// Writes a minimal document with these paragraphs; `protectedSettings` adds a settings
// part that asks for read-only protection.
inline void write(const QString &path, const QStringList &paragraphs, bool protectedSettings = false)
{
    const QString ns = QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"");
    word::DocxPackage p;
    p.setPart(QStringLiteral("[Content_Types].xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    p.setPart(QStringLiteral("_rels/.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    // The strings must be complete XML elements, as paragraph() returns them, because they are
    // joined with no separator and no escaping. The part name has to match the content type
    // override and the relationship target above.
    p.setPart(QStringLiteral("word/document.xml"),
              (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") + ns
               + QStringLiteral("><w:body>") + paragraphs.join(QString())
               + QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>"))
                  .toUtf8());
    if (protectedSettings)
        p.setPart(QStringLiteral("word/settings.xml"),
                  (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:settings ") + ns
                   + QStringLiteral("><w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/></w:settings>"))
                      .toUtf8());
    p.write(path);
}

inline QDomDocument part(const QString &path, const QString &name = QStringLiteral("word/document.xml"))
{
    return word::parsePart(word::DocxPackage::read(path).part(name), name);
}

// The text of every paragraph of the body.
inline QStringList paragraphs(const QString &path)
{
    QStringList out;
    // The search goes to any depth, so paragraphs inside table cells are returned too, in document
    // order.
    const QDomNodeList ps = part(path).elementsByTagName(QStringLiteral("w:p"));
    for (int i = 0; i < ps.size(); ++i)
        out << word::paragraphText(ps.at(i).toElement());
    return out;
}

// Counts only w:br elements whose type is "page"; a plain line break has no type attribute and
// adds 0.
inline int pageBreaks(const QString &path)
{
    int n = 0;
    const QDomNodeList brs = part(path).elementsByTagName(QStringLiteral("w:br"));
    for (int i = 0; i < brs.size(); ++i)
        n += brs.at(i).toElement().attribute(QStringLiteral("w:type")) == QLatin1String("page");
    return n;
}

} // namespace docx_fixture
