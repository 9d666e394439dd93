#pragma once
// Money as the agency's database keeps it: a fixed point with four decimals, held
// exactly in a 64-bit integer of ten-thousandths. Never a double.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// An amount that the 64 bits cannot hold (about 922 trillion either way), from a
// conversion or from arithmetic. Never a wrapped number: the amount has no value.
class CurrencyRangeError : public std::range_error
{
public:
    explicit CurrencyRangeError(const QString &message);
};

// Throws CurrencyRangeError (noting it with the error watch) for the operation named.
[[noreturn]] void currencyOutOfRange(const char *operation);

class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromCents(std::int64_t cents) { return fromRaw(checkedMul(cents, 100, "centavos")); }
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(checkedMul(units, Scale, "inteiro")); }
    // Nearest ten-thousandth of a double (for values read from engines that hand back
    // floating point, and for factors multiplied into money). Throws CurrencyRangeError
    // for a value outside the range or not a number.
    static Currency fromDouble(double v);
    // "1234.5", "-0.01", "1234,56", "1.234,56" (the agency's display form); nullopt when it is not a number.
    static std::optional<Currency> parse(const QString &text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    // "1234.5000": the plain decimal text used to bind a value into SQL.
    QString toSqlText() const;
    // Fixed decimals with a '.' separator and a leading '-' when negative: "12.50".
    QString toPlain(int decimals = 2) const;

    // Rounding to cents by the three rules the system uses.
    Currency truncatedToCents() const;      // cut: 12.3459 -> 12.34, -12.3459 -> -12.34
    Currency roundedHalfEven() const;       // 12.345 -> 12.34, 12.355 -> 12.36
    Currency roundedHalfAway() const;       // 12.345 -> 12.35, -12.345 -> -12.35

    // Arithmetic is exact or throws CurrencyRangeError; it never wraps.
    constexpr Currency operator-() const { return fromRaw(checkedSub(0, m_raw, "troca de sinal")); }
    constexpr Currency operator+(Currency o) const { return fromRaw(checkedAdd(m_raw, o.m_raw, "soma")); }
    constexpr Currency operator-(Currency o) const { return fromRaw(checkedSub(m_raw, o.m_raw, "subtração")); }
    constexpr Currency &operator+=(Currency o) { return *this = *this + o; }
    constexpr Currency &operator-=(Currency o) { return *this = *this - o; }
    // Product with an integer count is exact; with a double it rounds to the nearest ten-thousandth.
    constexpr Currency operator*(std::int64_t n) const { return fromRaw(checkedMul(m_raw, n, "multiplicação")); }
    Currency operator*(double factor) const;
    Currency operator/(double divisor) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    static constexpr std::int64_t checkedAdd(std::int64_t a, std::int64_t b, const char *operation)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            currencyOutOfRange(operation);
        return r;
    }
    static constexpr std::int64_t checkedSub(std::int64_t a, std::int64_t b, const char *operation)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            currencyOutOfRange(operation);
        return r;
    }
    static constexpr std::int64_t checkedMul(std::int64_t a, std::int64_t b, const char *operation)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            currencyOutOfRange(operation);
        return r;
    }

    std::int64_t m_raw = 0;
};
