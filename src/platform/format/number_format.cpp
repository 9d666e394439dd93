/*
 * Writes numbers through format strings by way of decimal digits held as text. fromDouble and
 * fromCurrency both produce a Decimal, format chooses the section that fits the value, and
 * applySection rounds the digits and lays them over the placeholders. Rounding and layout
 * therefore work on digit characters and not on binary fractions. currToStr takes a shorter way
 * through Currency::toPlain, and both ways read their separators from gFormatos when called.
 */
#include "platform/format/number_format.h"

#include "platform/format/formats.h"

#include <QStringList>
#include <cmath>

namespace {

// A non-negative decimal: its digits and the position of the decimal point among them.
struct Decimal
{
    QString digits;     // no leading zeros except a lone "0"
    int pointPos = 0;   // digits before the point
    bool negative = false;
};

// 1234.5 is printed as "1.23450000000000e+03", which gives the digits "123450000000000" and
// pointPos 4; 0.05 gives pointPos -1. The value must be finite, because the text of an infinity or
// NaN has no exponent to split off.
Decimal fromDouble(double v)
{
    Decimal d;
    // Negative zero counts as positive.
    d.negative = std::signbit(v) && v != 0.0;
    // 15 significant digits: what the system's conversion of a double has always kept.
    const QString e = QString::number(std::fabs(v), 'e', 14);   // d.dddddddddddddde±xx
    const qsizetype ePos = e.indexOf(u'e');
    QString mant = e.left(ePos);
    mant.remove(u'.');
    const int exp = e.mid(ePos + 1).toInt();
    d.digits = mant;
    d.pointPos = exp + 1;
    return d;
}

Decimal fromCurrency(Currency c)
{
    Decimal d;
    std::int64_t raw = c.raw();
    d.negative = raw < 0;
    // Work on the magnitude as text: avoids overflow for the most negative value.
    QString s = QString::number(raw);
    if (s.startsWith(u'-'))
        s.remove(0, 1);
    // Five digits at least, so that one is left before the four decimals: a raw value of 5 becomes
    // "00005" with pointPos 1, which is 0.0005. roundTo strips the extra leading zeros later.
    while (s.size() < 5)
        s.prepend(u'0');
    d.digits = s;
    d.pointPos = int(s.size()) - 4;
    return d;
}

// Integer and fraction digit strings rounded half away from zero to `decimals` places.
void roundTo(const Decimal &d, int decimals, QString &intPart, QString &fracPart)
{
    QString digits = d.digits;
    int point = d.pointPos;
    // Bring the point inside the digit string.
    if (point <= 0) {
        // With pointPos -1 two zeros go in front, so "5" read as 0.05 becomes "005" with the point
        // after the first zero.
        digits.prepend(QString(-point + 1, u'0'));
        point = 1;
    }
    if (digits.size() < point + decimals)
        digits += QString(point + decimals - digits.size(), u'0');
    const int keep = point + decimals;
    // The first dropped digit alone decides, and as the digits are a magnitude, a 5 moves the
    // result away from zero for either sign.
    bool roundUp = keep < digits.size() && digits.at(keep) >= u'5';
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through every digit. 9.995 to two places keeps "999", which turns into
        // "000" and then "1000" with the point one place further right: 10.00.
        if (i < 0) {
            digits.prepend(u'1');
            ++point;
        }
    }
    intPart = digits.left(point);
    fracPart = digits.mid(point);
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
}

bool hasSignificantDigit(const QString &s)
{
    for (QChar c : s)
        if (c >= u'1' && c <= u'9')
            return true;
    return false;
}

// The text member is filled only for Text tokens; placeholders are known by their type.
struct Token
{
    enum Type { Zero, Hash, Point, Text } type;
    QString text;
};

struct Section
{
    QList<Token> intTokens;
    QList<Token> fracTokens;
    bool hasPoint = false;
    bool grouping = false;
};

// A ";" inside quotes does not split. The quotes stay in the pieces because parseSection needs
// them to tell literal text from placeholders. The list has at least one entry, even for an empty
// format.
QStringList splitSections(const QString &format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString &s)
{
    Section sec;
    QList<Token> *target = &sec.intTokens;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"' || c == u'\'') {
            qsizetype j = s.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as text.
            if (j < 0)
                j = s.size();
            target->append(Token{Token::Text, s.mid(i + 1, j - i - 1)});
            i = j;
        } else if (c == u'0') {
            target->append(Token{Token::Zero, {}});
        } else if (c == u'#') {
            target->append(Token{Token::Hash, {}});
        } else if (c == u'.') {
            // Later points in the same section are ignored.
            if (!sec.hasPoint) {
                sec.hasPoint = true;
                target = &sec.fracTokens;
            }
        } else if (c == u',') {
            // The comma leaves no token, so its place in the section does not matter.
            sec.grouping = true;
        } else {
            target->append(Token{Token::Text, QString(c)});
        }
    }
    return sec;
}

int decimalPlaces(const Section &sec)
{
    int n = 0;
    for (const Token &t : sec.fracTokens)
        if (t.type == Token::Zero || t.type == Token::Hash)
            ++n;
    return n;
}

// Zero is judged after rounding: 0.004 is zero under "0.00" but not under "0.000".
bool roundsToZero(const Section &sec, const Decimal &value)
{
    QString intDigits, fracDigits;
    roundTo(value, decimalPlaces(sec), intDigits, fracDigits);
    return !hasSignificantDigit(intDigits) && !hasSignificantDigit(fracDigits);
}

QString applySection(const Section &sec, const Decimal &value, bool withSign)
{
    int fracPlaces = 0, fracRequired = 0;
    for (int i = 0; i < sec.fracTokens.size(); ++i) {
        if (sec.fracTokens[i].type == Token::Zero || sec.fracTokens[i].type == Token::Hash) {
            ++fracPlaces;
            // Decimals are required up to the last "0", so "0.0#" writes 1.5 as "1,5" and "0.#0"
            // writes it as "1,50".
            if (sec.fracTokens[i].type == Token::Zero)
                fracRequired = fracPlaces;
        }
    }
    QString intDigits, fracDigits;
    roundTo(value, fracPlaces, intDigits, fracDigits);
    // Optional decimals drop their trailing zeros.
    while (fracDigits.size() > fracRequired && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);

    // Integer placeholders; the first "0" fixes the minimum number of digits.
    int intPlaces = 0, minDigits = 0;
    for (const Token &t : sec.intTokens) {
        if (t.type == Token::Zero || t.type == Token::Hash) {
            ++intPlaces;
            if (t.type == Token::Zero && minDigits == 0)
                minDigits = -intPlaces;   // remember where the first zero is
        }
    }
    // Every place from the first "0" to the right is required: "#,##0" has its zero at place 4 of
    // 4, giving 1 digit, and "000000" has it at place 1 of 6, giving 6.
    if (minDigits < 0)
        minDigits = intPlaces + minDigits + 1;
    // Without a "0" before the point a zero integer part is left out: "#.##" writes 0.5 as ",5".
    if (intDigits == u"0" && minDigits == 0)
        intDigits.clear();
    while (intDigits.size() < minDigits)
        intDigits.prepend(u'0');

    // Tested on the rounded digits so that -0.001 under "0.00" comes out as "0,00" without a minus
    // sign.
    const bool isZero = !hasSignificantDigit(intDigits) && !hasSignificantDigit(fracDigits);

    // Digits with thousands separators, as one unit per digit.
    const int nDigits = int(intDigits.size());
    auto digitText = [&](int index) {
        QString t;
        const int fromRight = nDigits - index;
        // The separator goes before a digit that has a multiple of three digits from itself to the
        // end; index 0 is excluded so that "123" does not start with one.
        if (sec.grouping && index > 0 && fromRight % 3 == 0)
            t += gFormatos.thousandSeparator;
        t += intDigits.at(index);
        return t;
    };

    QString out;
    if (withSign && value.negative && !isZero)
        out += u'-';
    // Placeholders take one digit each from the right; the leftmost takes the rest.
    int placeholder = 0;
    for (const Token &t : sec.intTokens) {
        if (t.type == Token::Text) {
            out += t.text;
            continue;
        }
        ++placeholder;
        // "#-##" with 1234 has three places for four digits: the first takes "12", the others "3"
        // and "4", giving "12-34". With too few digits lo and hi fall below zero and the place
        // writes nothing.
        int lo = nDigits - intPlaces + placeholder - 1;
        const int hi = lo + 1;
        if (placeholder == 1)
            lo = 0;
        for (int i = std::max(lo, 0); i < hi && i < nDigits; ++i)
            out += digitText(i);
    }
    // With no placeholder before the point the integer digits are still written, after any text:
    // ".00" gives "12,50" for 12.5.
    if (intPlaces == 0)
        for (int i = 0; i < nDigits; ++i)
            out += digitText(i);

    if (sec.hasPoint) {
        // No separator is written when all optional decimals were dropped: "0.##" writes 3 as "3".
        if (!fracDigits.isEmpty())
            out += gFormatos.decimalSeparator;
        int fi = 0;
        for (const Token &t : sec.fracTokens) {
            if (t.type == Token::Text) {
                out += t.text;
            } else {
                if (fi < fracDigits.size())
                    out += fracDigits.at(fi);
                ++fi;
            }
        }
    }
    return out;
}

QString format(const QString &fmt, const Decimal &value)
{
    const QStringList sections = splitSections(fmt);
    const Section first = parseSection(sections.at(0));
    if (sections.size() == 1)
        return applySection(first, value, true);

    // Which section applies depends on the value as the first section rounds it.
    const bool isZero = roundsToZero(first, value);
    // A missing or empty zero section falls through to the first section.
    if (isZero && sections.size() >= 3 && !sections.at(2).isEmpty())
        return applySection(parseSection(sections.at(2)), value, false);
    if (value.negative && !isZero) {
        // An empty negative section, as in "0.00;;", uses the first one and then needs the minus
        // sign. A filled one supplies its own marking, such as parentheses.
        if (sections.at(1).isEmpty())
            return applySection(first, value, true);
        return applySection(parseSection(sections.at(1)), value, false);
    }
    return applySection(first, value, false);
}

} // namespace

QString formatFloat(const QString &fmt, double value)
{
    // Non-finite values bypass the format string, as fromDouble cannot take them apart.
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return format(fmt, fromDouble(value));
}

QString formatCurr(const QString &fmt, Currency value)
{
    return format(fmt, fromCurrency(value));
}

QString currToStr(Currency value)
{
    QString text = value.toPlain(4);
    // toPlain(4) always writes a point, so this loop stops there and keeps the zeros of the
    // integer part: "1500.0000" becomes "1500." and then "1500".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    text.replace(u'.', gFormatos.decimalSeparator);
    return text;
}
