#pragma once
// Money as the agency's database keeps it: a fixed point with four decimals, held
// exactly in a 64-bit integer of ten-thousandths. Never a double.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromCents(std::int64_t cents) { return fromRaw(cents * 100); }
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    // Nearest ten-thousandth of a double (for values read from engines that hand back
    // floating point, and for factors multiplied into money).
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

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    constexpr Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    // Product with an integer count is exact; with a double it rounds to the nearest ten-thousandth.
    constexpr Currency operator*(std::int64_t n) const { return fromRaw(m_raw * n); }
    Currency operator*(double factor) const;
    Currency operator/(double divisor) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    std::int64_t m_raw = 0;
};
