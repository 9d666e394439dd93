#include "platform/word/docx_text.h"

#include "platform/word/word_error.h"

#include <QDomNodeList>
#include <QRegularExpression>
#include <QVector>

namespace word {

namespace {

const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression re(QStringLiteral("\\{\\{(#?)([^{}]+)\\}\\}"));
    return re;
}

QVector<QDomElement> elements(const QDomElement &root, const QString &localName)
{
    QVector<QDomElement> out;
    // Read without namespace processing, so that every declaration of the part (also those
    // only named by mc:Ignorable) is written back as it came; Word always writes "w:".
    const QDomNodeList nodes = root.elementsByTagName(QStringLiteral("w:") + localName);
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement();
    return out;
}

// The text elements of a paragraph (w:t of its runs, also inside hyperlinks and fields),
// in reading order.
QVector<QDomElement> textElements(const QDomElement &paragraph)
{
    return elements(paragraph, QStringLiteral("t"));
}

void setText(QDomElement t, const QString &text)
{
    while (t.hasChildNodes())
        t.removeChild(t.firstChild());
    t.appendChild(t.ownerDocument().createTextNode(text));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

// Replaces the placeholders of one paragraph; `listItem` stands for {{#Name}} in a copy
// of a list paragraph.
void fillParagraph(const QDomElement &paragraph, const PlaceholderValue &value,
                   const std::optional<QString> &listItem)
{
    const QVector<QDomElement> ts = textElements(paragraph);
    QStringList texts;
    QVector<qsizetype> starts;
    QString whole;
    for (const QDomElement &t : ts) {
        starts << whole.size();
        texts << t.text();
        whole += texts.back();
    }
    if (!whole.contains(QStringLiteral("{{")))
        return;
    struct Match { qsizetype begin, end; QString value; };
    QVector<Match> matches;
    auto it = placeholderPattern().globalMatch(whole);
    while (it.hasNext()) {
        const auto m = it.next();
        std::optional<QString> v;
        if (m.captured(1).isEmpty())
            v = value ? value(m.captured(2)) : std::nullopt;
        else
            v = listItem;
        if (v)
            matches.append({m.capturedStart(), m.capturedEnd(), *v});
    }
    const auto owner = [&](qsizetype pos) {
        int i = 0;
        while (i + 1 < starts.size() && starts[i + 1] <= pos)
            ++i;
        return i;
    };
    // From the last to the first, so that the offsets of earlier ones stay right.
    for (qsizetype k = matches.size() - 1; k >= 0; --k) {
        const Match &m = matches[k];
        const int a = owner(m.begin);
        const int b = owner(m.end - 1);
        const qsizetype inA = m.begin - starts[a];
        const qsizetype endInB = m.end - starts[b];
        if (a == b) {
            texts[a] = texts[a].left(inA) + m.value + texts[a].mid(endInB);
        } else {
            texts[a] = texts[a].left(inA) + m.value;
            for (int i = a + 1; i < b; ++i)
                texts[i].clear();
            texts[b] = texts[b].mid(endInB);
        }
    }
    for (int i = 0; i < ts.size(); ++i)
        if (texts[i] != ts[i].text())
            setText(ts[i], texts[i]);
}

} // namespace

QString paragraphText(const QDomElement &paragraph)
{
    QString whole;
    for (const QDomElement &t : textElements(paragraph))
        whole += t.text();
    return whole;
}

void fillPlaceholders(QDomElement root, const PlaceholderValue &value, const ListItems &lists)
{
    static const QRegularExpression listMark(QStringLiteral("\\{\\{#([^{}]+)\\}\\}"));
    for (const QDomElement &p : elements(root, QStringLiteral("p"))) {
        const auto m = listMark.match(paragraphText(p));
        std::optional<QStringList> items;
        if (m.hasMatch() && lists)
            items = lists(m.captured(1));
        if (!items) {
            fillParagraph(p, value, std::nullopt);
            continue;
        }
        QDomNode parent = p.parentNode();
        for (const QString &item : *items) {
            QDomElement copy = p.cloneNode(true).toElement();
            parent.insertBefore(copy, p);
            fillParagraph(copy, value, item);
        }
        parent.removeChild(p);
    }
}

QDomDocument parsePart(const QByteArray &xml, const QString &partName)
{
    QDomDocument doc;
    QString error;
    if (!doc.setContent(xml, &error))
        throw WordError(QStringLiteral("O documento tem XML inválido em ") + partName + QStringLiteral(": ") + error);
    return doc;
}

} // namespace word
