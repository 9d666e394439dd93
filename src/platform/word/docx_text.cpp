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

// A character that has no place in a run's text: XML 1.0 cannot carry it (C0 controls,
// U+FFFE, U+FFFF, a lone surrogate) or Word would show it as a box (DEL, C1).
bool dropped(char16_t c, char16_t next, char16_t previous)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF)
        return true;
    if (QChar::isHighSurrogate(c))
        return !QChar::isLowSurrogate(next);
    if (QChar::isLowSurrogate(c))
        return !QChar::isHighSurrogate(previous);
    return false;
}

QDomElement textElement(QDomDocument doc, const QString &text)
{
    QDomElement t = doc.createElement(QStringLiteral("w:t"));
    t.appendChild(doc.createTextNode(text));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    return t;
}

// Sets the text of a w:t through the one rule every value follows on its way into the
// XML: a vertical tab (Word's Shift+Enter), CR, LF, CR LF, and the line and paragraph
// separators become a line break (<w:br/>) and a tab a tab stop (<w:tab/>), both in the
// same run, between w:t elements of their own; any other control character is dropped.
// The result is well-formed XML whatever the value held.
void setText(QDomElement t, const QString &text)
{
    while (t.hasChildNodes())
        t.removeChild(t.firstChild());
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    QDomDocument doc = t.ownerDocument();
    QDomNode parent = t.parentNode();
    QDomNode after = t;
    QDomElement current = t;
    QString segment;
    segment.reserve(text.size());
    const auto put = [&](const QString &element) {
        if (current.isNull()) {
            if (!segment.isEmpty()) {
                const QDomElement extra = textElement(doc, segment);
                after = parent.insertAfter(extra, after);
            }
        } else if (!segment.isEmpty()) {
            current.appendChild(doc.createTextNode(segment));
        }
        segment.clear();
        current = QDomElement();
        if (!element.isEmpty())
            after = parent.insertAfter(doc.createElement(element), after);
    };
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c == u'\v' || c == u'\n' || c == 0x2028 || c == 0x2029) {
            put(QStringLiteral("w:br"));
        } else if (c == u'\r') {
            if (i + 1 < n && u[i + 1] == u'\n')
                ++i;
            put(QStringLiteral("w:br"));
        } else if (c == u'\t') {
            put(QStringLiteral("w:tab"));
        } else if (!dropped(c, i + 1 < n ? u[i + 1] : 0, i > 0 ? u[i - 1] : 0)) {
            segment += QChar(c);
        }
    }
    put(QString());
}

// The run of each position of a paragraph's text (the last run starting at or before
// it), asked in ascending order: one pass over the runs for the whole paragraph.
class RunCursor
{
public:
    explicit RunCursor(const QVector<qsizetype> &starts) : m_starts(starts) {}
    int at(qsizetype pos)
    {
        while (m_run + 1 < m_starts.size() && m_starts[m_run + 1] <= pos)
            ++m_run;
        return m_run;
    }

private:
    const QVector<qsizetype> &m_starts;
    int m_run = 0;
};

// Replaces the placeholders of one paragraph; `listItem` stands for {{#Name}} in a copy
// of a list paragraph. The new text of every run is built in one pass over the
// paragraph's text: a placeholder's value goes into the run where the placeholder
// starts, the runs it spans after that one lose its text.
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
    QStringList out;
    out.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        out << QString();
    RunCursor cursor(starts);
    // The paragraph's own text from `from` to `to`, each piece to the run that holds it.
    const auto copy = [&](qsizetype from, qsizetype to) {
        qsizetype p = from;
        int k = p < to ? cursor.at(p) : 0;
        while (p < to) {
            const qsizetype end = starts[k] + texts[k].size();
            if (end > p) {
                const qsizetype stop = qMin(end, to);
                out[k] += QStringView(whole).mid(p, stop - p);
                p = stop;
            }
            if (p < to)
                ++k;
        }
    };
    qsizetype pos = 0;
    bool changed = false;
    auto it = placeholderPattern().globalMatch(whole);
    while (it.hasNext()) {
        const auto m = it.next();
        std::optional<QString> v;
        if (m.captured(1).isEmpty())
            v = value ? value(m.captured(2)) : std::nullopt;
        else
            v = listItem;
        if (!v)
            continue;
        copy(pos, m.capturedStart());
        out[cursor.at(m.capturedStart())] += *v;
        pos = m.capturedEnd();
        changed = true;
    }
    if (!changed)
        return;
    copy(pos, whole.size());
    for (int i = 0; i < ts.size(); ++i)
        if (out[i] != texts[i])
            setText(ts[i], out[i]);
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
