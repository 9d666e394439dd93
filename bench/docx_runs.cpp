// Fills one paragraph of 20,000 and of 200,000 runs, each run holding a placeholder (every
// third one split over two runs, as Word splits typed text), and prints the time of each and
// their ratio: with a fill that is linear in the runs the ratio stays near 10; a lookup of
// the run per placeholder that walks the runs from the start makes it near 100. Build in
// Release mode.

#include "platform/word/docx_text.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace {

QByteArray paragraph(int runs)
{
    QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:body><w:p>";
    for (int i = 0; i < runs; ++i) {
        if (i % 3 == 2)
            xml += "<w:r><w:t>[{{Va</w:t></w:r><w:r><w:t>lor}}]</w:t></w:r>";
        else
            xml += "<w:r><w:t>[{{Valor}}]</w:t></w:r>";
    }
    return xml + "</w:p></w:body></w:document>";
}

// Seconds to fill the paragraph (the parse is not counted).
double fill(int runs)
{
    QDomDocument doc;
    doc.setContent(paragraph(runs));
    QElapsedTimer t;
    t.start();
    word::fillPlaceholders(doc.documentElement(), [](const QString &) -> std::optional<QString> {
        return QStringLiteral("x");
    });
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main()
{
    const double small = fill(20000);
    const double large = fill(200000);
    std::printf("20,000 runs: %.3f s\n200,000 runs: %.3f s\nratio: %.1f (linear: about 10)\n", small, large,
                small > 0 ? large / small : 0.0);
    return 0;
}
