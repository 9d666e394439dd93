/*
 * Converts, rounds and prints amounts held as a 64-bit count of ten-thousandths, so 1.5 is the raw
 * value 15000. Results computed in double pass through roundedRaw, which refuses what the integer
 * cannot hold. Text enters through parse and leaves through toPlain. The cent roundings stay in
 * the raw scale and return multiples of 100.
 */
#include "platform/money/currency.h"

#include "platform/errors/error_watch.h"

#include <cmath>

namespace {

// The nearest integer of a double that the 64 bits hold: 2^63 itself does not fit.
std::int64_t roundedRaw(double raw, const char *operation)
{
    // Written as a negated "less than" on the magnitude, so -2^63 is refused as well.
    // currencyOutOfRange throws, so llround is not reached with such a value.
    if (!std::isfinite(raw) || !(std::fabs(raw) < 9223372036854775808.0))
        currencyOutOfRange(operation);
    return std::llround(raw);
}

} // namespace

CurrencyRangeError::CurrencyRangeError(const QString &message) : std::range_error(message.toStdString()) {}

void currencyOutOfRange(const char *operation)
{
    const QString erro = QStringLiteral("Valor monetário fora da faixa (%1)").arg(QString::fromUtf8(operation));
    // Noted before the throw, so the error is recorded even if a caller catches the exception.
    ErrorWatch::note(ErrorWatch::Value, erro);
    throw CurrencyRangeError(erro);
}

Currency Currency::fromDouble(double v)
{
    return fromRaw(roundedRaw(v * double(Scale), "conversão"));
}

std::optional<Currency> Currency::parse(const QString &input)
{
    QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A comma is the decimal separator of the display form; dots before it group thousands.
    if (t.contains(u',')) {
        // "1.234,56" becomes "1234.56". Without a comma the dot is the decimal point, so "1.234"
        // is one and a fraction.
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(u'.');
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    // Fourteen integer digits times Scale stay below 10^18, well within 64 bits. ",5" and "5," are
    // accepted, a lone separator is not.
    if ((whole.isEmpty() && frac.isEmpty()) || whole.size() > 14)
        return std::nullopt;
    // A second sign or separator is still in the text here and makes it fail.
    for (QChar c : QString(whole + frac))
        if (!c.isDigit())
            return std::nullopt;
    // Digits past the fourth decimal round half away from zero.
    bool roundUp = false;
    if (frac.size() > 4) {
        roundUp = frac.at(4) >= u'5';
        frac.truncate(4);
    }
    while (frac.size() < 4)
        frac.append(u'0');
    std::int64_t raw = (whole.isEmpty() ? 0 : whole.toLongLong()) * Scale + frac.toLongLong();
    if (roundUp)
        ++raw;
    // The sign is applied after rounding the magnitude, so "-1,00005" gives -1.0001.
    return fromRaw(negative ? -raw : raw);
}

// The decimal separator is a point whatever gFormatos says.
QString Currency::toSqlText() const
{
    return toPlain(4);
}

QString Currency::toPlain(int decimals) const
{
    // Cut to the asked decimals without rounding: callers round first by the rule they need.
    // Written digit by digit: the extracts format several amounts on every line.
    static_assert(Scale == 10000, "four decimal digits");
    // Negating in unsigned arithmetic gives the right magnitude for the lowest 64-bit value too,
    // where a signed negation would overflow.
    const std::uint64_t a = m_raw < 0 ? std::uint64_t(0) - std::uint64_t(m_raw) : std::uint64_t(m_raw);
    std::uint64_t whole = a / Scale;
    const int frac = int(a % Scale);
    char16_t inteiros[24];
    int n = 0;
    // Digits are collected from the last to the first and written back in reverse; the do loop
    // gives a zero amount its "0".
    do {
        inteiros[n++] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    const bool negativo = m_raw < 0 && (a / Scale != 0 || frac != 0);
    const int casas = decimals > 0 ? decimals : 0;
    // The string starts uninitialized, so this length must match exactly the characters written
    // below.
    QString s(qsizetype(negativo) + n + (casas > 0 ? 1 + casas : 0), Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(s.data());
    if (negativo)
        *p++ = u'-';
    while (n > 0)
        *p++ = inteiros[--n];
    if (casas > 0) {
        *p++ = u'.';
        const char16_t fracao[4] = {char16_t(u'0' + frac / 1000), char16_t(u'0' + frac / 100 % 10),
                                    char16_t(u'0' + frac / 10 % 10), char16_t(u'0' + frac % 10)};
        // Places beyond the fourth are filled with zeros.
        for (int i = 0; i < casas; ++i)
            *p++ = i < 4 ? fracao[i] : u'0';
    }
    return s;
}

Currency Currency::truncatedToCents() const
{
    // Integer division drops the rest toward zero: 1.2399 gives 1.23 and -1.2399 gives -1.23.
    return fromRaw(m_raw / 100 * 100);
}

Currency Currency::roundedHalfEven() const
{
    std::int64_t q = m_raw / 100, r = m_raw % 100;
    const std::int64_t ar = r < 0 ? -r : r;
    const std::int64_t step = m_raw < 0 ? -1 : 1;
    // An exact half moves only an odd cent: 1.2350 and 1.2450 both give 1.24.
    if (ar > 50 || (ar == 50 && (q % 2 != 0)))
        q += step;
    return fromRaw(checkedMul(q, 100, "arredondamento"));
}

Currency Currency::roundedHalfAway() const
{
    std::int64_t q = m_raw / 100, r = m_raw % 100;
    const std::int64_t ar = r < 0 ? -r : r;
    // An exact half goes outward for either sign: 1.2450 gives 1.25 and -1.2450 gives -1.25.
    if (ar >= 50)
        q += m_raw < 0 ? -1 : 1;
    return fromRaw(checkedMul(q, 100, "arredondamento"));
}

Currency Currency::operator*(double factor) const
{
    return fromRaw(roundedRaw(double(m_raw) * factor, "multiplicação"));
}

Currency Currency::operator/(double divisor) const
{
    // A zero divisor gives an infinity or NaN, which roundedRaw turns into a CurrencyRangeError.
    return fromRaw(roundedRaw(double(m_raw) / divisor, "divisão"));
}
