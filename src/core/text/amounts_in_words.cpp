#include "core/text/amounts_in_words.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

const std::array<const char *, 20> kUnidades = {
    "",      "Um",     "Dois",  "Tres",     "Quatro",  "Cinco",     "Seis",      "Sete",    "Oito",     "Nove",
    "Dez",   "Onze",   "Doze",  "Treze",    "Quatorze", "Quinze",   "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
const std::array<const char *, 10> kDezenas = {
    "", "", "Vinte", "Trinta", "Quarenta", "Cinquenta", "Sessenta", "Setenta", "Oitenta", "Noventa"};
const std::array<const char *, 10> kCentenas = {
    "",           "Cem",        "Duzentos",  "Trezentos",  "Quatrocentos",
    "Quinhentos", "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};

// The word after a group of three digits, by its position from the right (1 = units);
// the singular forms from the millions on end in a blank, the plural ones do not.
struct PalavraGrupo
{
    const char *plural;
    const char *singular;
};
const std::array<PalavraGrupo, 5> kGrupos = {{
    {"", ""},
    {" Mil", " Mil"},
    {" Milhoes", " Milhao "},
    {" Bilhoes", " Bilhao "},
    {" Trilhoes", " Trilhao "},
}};

// The largest whole amount money holds (922 trillion reais: five groups).
constexpr double kLimite = 922337203685477.0;

// One group of three digits (0 to 999) in words; empty for 0.
QString extensoGrupo(int grupo)
{
    const int centena = grupo / 100;
    const int dezenaUnidade = grupo % 100;
    QString centenas;
    if (centena == 1 && dezenaUnidade != 0)
        centenas = QStringLiteral("Cento");
    else if (centena != 0)
        centenas = QLatin1String(kCentenas[centena]);

    QString dezenas;
    QString unidades;
    if (dezenaUnidade < 20) {
        unidades = QLatin1String(kUnidades[dezenaUnidade]);
    } else {
        dezenas = QLatin1String(kDezenas[dezenaUnidade / 10]);
        unidades = QLatin1String(kUnidades[dezenaUnidade % 10]);
    }

    QString texto = centenas;
    if (centena != 0 && dezenaUnidade != 0)
        texto += QStringLiteral(" e ");
    texto += dezenas;
    if (!dezenas.isEmpty() && !unidades.isEmpty())
        texto += QStringLiteral(" e ");
    texto += unidades;
    return texto;
}

// A whole number in words, group by group from the left; empty for 0.
QString extensoInteiro(std::int64_t numero)
{
    std::array<int, kGrupos.size()> grupos{};
    for (int &grupo : grupos) { // grupos[0] holds the units
        grupo = int(numero % 1000);
        numero /= 1000;
    }
    QString texto;
    for (int posicao = int(grupos.size()) - 1; posicao >= 0; --posicao) {
        QString parte = extensoGrupo(grupos[posicao]);
        if (parte.isEmpty())
            continue;
        const PalavraGrupo &palavra = kGrupos[posicao];
        parte += QLatin1String(grupos[posicao] == 1 ? palavra.singular : palavra.plural);
        if (!texto.isEmpty())
            texto += u' ';
        texto += parte;
    }
    return texto;
}

// The words of a value's whole part and of its hundredths (a half to the even hundredth;
// a hundred hundredths carried into the whole part).
struct Partes
{
    QString inteiro;   // words of the whole part
    QString centesimos; // words of the hundredths
    bool umCentesimo = false;
};

bool foraDaFaixa(double valor)
{
    return !std::isfinite(valor) || valor < 0 || valor > kLimite;
}

Partes partes(double valor)
{
    // The whole part and the fraction of a double are exact; only the hundredths round.
    const double inteiro = std::floor(valor);
    std::int64_t reais = std::int64_t(inteiro);
    std::int64_t centesimos = std::int64_t(std::nearbyint((valor - inteiro) * 100)); // half to even
    if (centesimos >= 100) {
        ++reais;
        centesimos -= 100;
    }
    Partes p;
    p.inteiro = extensoInteiro(reais);
    p.centesimos = extensoInteiro(centesimos);
    p.umCentesimo = centesimos == 1;
    if (p.inteiro.isEmpty() && p.centesimos.isEmpty())
        p.inteiro = QStringLiteral("zero");
    return p;
}

QString junta(const QString &inteiro, const QString &centesimos)
{
    if (inteiro.isEmpty() || centesimos.isEmpty())
        return inteiro + centesimos;
    return inteiro + QStringLiteral(" e ") + centesimos;
}

} // namespace

QString fgEscreveValorExtenso(double valor)
{
    if (foraDaFaixa(valor))
        return QString();
    Partes p = partes(valor);
    if (!p.inteiro.isEmpty())
        p.inteiro += p.inteiro == u"Um" ? QStringLiteral(" real") : QStringLiteral(" Reais");
    if (!p.centesimos.isEmpty())
        p.centesimos += p.umCentesimo ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    return junta(p.inteiro, p.centesimos);
}

QString fgEscreveNumeroExtenso(double numero)
{
    if (foraDaFaixa(numero))
        return QString();
    Partes p = partes(numero);
    if (!p.centesimos.isEmpty())
        p.centesimos += p.umCentesimo ? QStringLiteral(" centavo") : QStringLiteral(" centavos");
    return junta(p.inteiro, p.centesimos);
}
