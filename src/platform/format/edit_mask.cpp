/*
 * Turns a mask string into a list of positions and works from that list. EditMask::parse does the
 * reading; formatMaskText calls it and lays a value over the positions, while toQtInputMask and
 * maskedEditText take a mask already parsed, the first to set up a QLineEdit, the second to read
 * back what it shows. Position i stands for character i of the edited text throughout. The date
 * and time separators are copied from gFormatos during parsing, so a later change of the formats
 * does not reach a parsed mask.
 */
#include "platform/format/edit_mask.h"

#include "platform/format/formats.h"

namespace {

// In "\;" the semicolon is a literal, but in "\\;" the first backslash escapes the second and the
// semicolon is a separator again.
bool isEscaped(const QString &s, qsizetype i)
{
    return i > 0 && s.at(i - 1) == u'\\' && !(i > 1 && s.at(i - 2) == u'\\');
}

} // namespace

int EditMask::inputCount() const
{
    int n = 0;
    for (const Position &p : positions)
        if (p.kind != Kind::Literal)
            ++n;
    return n;
}

EditMask EditMask::parse(const QString &mask)
{
    EditMask out;
    const qsizetype len = mask.size();

    // The trailing fields: separators count only among the last four characters.
    QList<qsizetype> seps;
    if (len >= 4) {
        for (qsizetype i = len - 4; i < len; ++i)
            if (mask.at(i) == u';' && !isEscaped(mask, i))
                seps << i;
    }
    // For "99.999-999;0;_" the separators are at 10 and 12 of 14 characters, so the body is the
    // first ten, the save field is "0" and the blank is "_". Fields that are absent keep the
    // defaults of EditMask.
    const qsizetype bodyEnd = seps.isEmpty() ? len : seps.first();
    if (!seps.isEmpty()) {
        const qsizetype saveSep = seps.size() >= 2 ? seps.at(seps.size() - 2) : seps.last();
        if (saveSep + 1 < len)
            out.saveLiterals = mask.at(saveSep + 1) != u'0';
        // A blank character is taken only when a save field precedes it.
        if (seps.size() >= 2 && seps.last() == len - 2)
            out.blank = mask.at(len - 1);
    }

    Case current = Case::Keep;
    for (qsizetype i = 0; i < bodyEnd; ++i) {
        const QChar c = mask.at(i);
        Position p;
        if (c == u'\\') {
            // A backslash with nothing after it in the body is dropped.
            if (i + 1 >= bodyEnd)
                break;
            p.literal = mask.at(++i);
            // The continue skips the charCase assignment below, so an escaped literal stays at
            // Case::Keep even after ">" or "<".
            out.positions << p;
            continue;
        }
        switch (c.unicode()) {
        case u'!': out.reverse = true; continue;
        case u'>': current = Case::Upper; continue;
        case u'<':
            if (i + 1 < bodyEnd && mask.at(i + 1) == u'>') {
                current = Case::Keep;
                ++i;
            } else {
                current = Case::Lower;
            }
            continue;
        case u'/': p.literal = gFormatos.dateSeparator; break;
        case u':': p.literal = gFormatos.timeSeparator; break;
        case u'L': p.kind = Kind::Letter; p.required = true; break;
        case u'l': p.kind = Kind::Letter; break;
        case u'A': p.kind = Kind::LetterOrDigit; p.required = true; break;
        case u'a': p.kind = Kind::LetterOrDigit; break;
        case u'C': p.kind = Kind::Any; p.required = true; break;
        case u'c': p.kind = Kind::Any; break;
        case u'0': p.kind = Kind::Digit; p.required = true; break;
        case u'9': p.kind = Kind::Digit; break;
        case u'#': p.kind = Kind::DigitOrSign; break;
        default: p.literal = c; break;
        }
        // Case switches add no position of their own; they mark the positions that follow until
        // the next switch.
        p.charCase = current;
        out.positions << p;
    }
    return out;
}

QString formatMaskText(const QString &mask, const QString &value)
{
    const EditMask m = EditMask::parse(mask);
    using Kind = EditMask::Kind;
    const QChar blank = u' ';

    if (m.saveLiterals) {
        // The value carries the literals already: keep them in place, fill the gaps.
        QString out;
        qsizetype vi = 0;
        for (const EditMask::Position &p : m.positions) {
            if (p.kind == Kind::Literal) {
                out += p.literal;
                // The literal is consumed only if the value has it here, so with "99/99" both
                // "12/03" and "1203" give "12/03".
                if (vi < value.size() && value.at(vi) == p.literal)
                    ++vi;
            } else {
                out += vi < value.size() ? value.at(vi++) : blank;
            }
        }
        return out + value.mid(vi);
    }

    QString result = value;
    // Left to right, offset equals the position index, and the result is at least that long at
    // every step, which keeps the insert within the string.
    if (!m.reverse) {
        qsizetype offset = 0;
        for (const EditMask::Position &p : m.positions) {
            if (p.kind == Kind::Literal) {
                result.insert(offset, p.literal);
            } else if (offset >= result.size()) {
                result += blank;
            }
            ++offset;
        }
        return result;
    }
    // From the right, a literal goes in at offset without moving it and an input position steps
    // over one character. "!99-99;0;_" with "123" gives " 1-23": "23" is passed, the "-" inserted,
    // "1" passed and a blank put in front.
    qsizetype offset = result.size();
    for (qsizetype i = m.positions.size() - 1; i >= 0; --i) {
        const EditMask::Position &p = m.positions.at(i);
        if (p.kind == Kind::Literal) {
            result.insert(offset, p.literal);
        } else if (offset < 1) {
            result.prepend(blank);
        } else {
            --offset;
        }
    }
    return result;
}

QString toQtInputMask(const EditMask &mask)
{
    using Kind = EditMask::Kind;
    // Characters with a meaning in Qt's mask syntax, letters included, need a backslash to be
    // shown as literals.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    QString out;
    EditMask::Case current = EditMask::Case::Keep;
    for (const EditMask::Position &p : mask.positions) {
        // A switch is written only where the case changes: ">LL<>0" becomes ">AA!9;_", since "!"
        // ends case conversion in Qt.
        if (p.charCase != current) {
            out += p.charCase == EditMask::Case::Upper ? u'>' : p.charCase == EditMask::Case::Lower ? u'<' : u'!';
            current = p.charCase;
        }
        switch (p.kind) {
        case Kind::Literal:
            if (special.contains(p.literal))
                out += u'\\';
            out += p.literal;
            break;
        // Qt uses the two digits the other way round: there "9" is required and "0" optional.
        case Kind::Digit: out += p.required ? u'9' : u'0'; break;
        case Kind::DigitOrSign: out += u'#'; break;
        case Kind::Letter: out += p.required ? u'A' : u'a'; break;
        case Kind::LetterOrDigit: out += p.required ? u'N' : u'n'; break;
        case Kind::Any: out += p.required ? u'X' : u'x'; break;
        }
    }
    if (out.isEmpty())
        return out;
    return out + u';' + mask.blank;
}

QString maskedEditText(const EditMask &mask, const QString &displayed)
{
    QString out;
    for (qsizetype i = 0; i < mask.positions.size(); ++i) {
        const EditMask::Position &p = mask.positions.at(i);
        if (p.kind == EditMask::Kind::Literal) {
            if (mask.saveLiterals)
                out += p.literal;
            continue;
        }
        // Positions past the end of the shown text count as blank, which emptyMaskText relies on.
        const QChar c = i < displayed.size() ? displayed.at(i) : mask.blank;
        out += c == mask.blank ? QChar(u' ') : c;
    }
    return out;
}

QString emptyMaskText(const EditMask &mask)
{
    return maskedEditText(mask, QString());
}
