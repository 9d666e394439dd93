#pragma once
// Names, documents and small texts for generated agencies: deterministic for a given
// random source, with valid CPF and CNPJ check digits.

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

namespace dbbuilder {

// A portable, seeded random source (the standard distributions differ between libraries;
// these do not).
class Random
{
public:
    explicit Random(std::uint32_t seed) : m_gen(seed) {}

    // An integer from lo to hi, both included.
    int between(int lo, int hi) { return lo + int(m_gen() % std::uint32_t(hi - lo + 1)); }
    // True with probability p.
    bool chance(double p) { return unit() < p; }
    double unit() { return double(m_gen()) / 4294967296.0; }
    template <typename T>
    const T &pick(const std::vector<T> &items) { return items[size_t(between(0, int(items.size()) - 1))]; }
    // An index chosen by weights.
    int weighted(std::initializer_list<int> weights);
    // A text of n random digits.
    QString digits(int n);

private:
    std::mt19937 m_gen;
};

namespace names {

QString personName(Random &r, bool female);
QString firstName(Random &r, bool female);
QString surname(Random &r);
QString companyName(Random &r);
QString tradeWord(Random &r);

// Eleven digits with valid check digits.
QString cpf(Random &r);
// Fourteen digits (head office "0001") with valid check digits.
QString cnpj(Random &r);
// "123.456.789-09" / "12.345.678/0001-90": a number as people type it.
QString punctuated(const QString &digits);

// Phones as the agency keeps them: area code and number, digits only.
QString phone(Random &r);
QString mobile(Random &r);
// An e-mail address built from a name.
QString mail(Random &r, const QString &name);

} // namespace names
} // namespace dbbuilder
