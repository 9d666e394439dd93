/*
 * Checks CPF and CNPJ numbers by recomputing their last two digits with one shared modulo-11
 * routine. Both checks drop blanks, test the length and then the digits, and stop at the first
 * failure with its own message box. The length test must stay first, since the digit comparison
 * relies on having two final digits to compare.
 */
#include "core/text/validation.h"

#include "core/services/system_log.h"

#include <QList>

namespace {

// The check digit of `digits` with weights growing from 2 at the right up to `maxWeight`
// and starting over at 2 after it.
int checkDigit(const QList<int> &digits, int maxWeight)
{
    // For 111444777 the weights run 10 down to 2 and the sum is 162; 162 % 11 is 8, so the digit
    // is 11 - 8 = 3.
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i) * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return rest < 2 ? 0 : 11 - rest;
}

// The digits of an all-digit text, or an empty list when any other character is there.
QList<int> digitsOf(const QString &text)
{
    QList<int> out;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return {};
        out << c.unicode() - u'0';
    }
    return out;
}

bool allEqual(const QList<int> &digits)
{
    for (int d : digits)
        if (d != digits.first())
            return false;
    return true;
}

bool checkDigitsMatch(const QString &number, int maxWeight)
{
    const QList<int> digits = digitsOf(number);
    // An empty list means that some character was not a digit, so letters or punctuation fail
    // here.
    if (digits.isEmpty() || allEqual(digits))
        return false;
    QList<int> body = digits.mid(0, digits.size() - 2);
    const int first = checkDigit(body, maxWeight);
    // The second digit is computed over the first one as well: 1114447773 sums to 204, leaves 6
    // and gives 5, so the number ends in 35. The computed digit is used, not the typed one.
    body << first;
    const int second = checkDigit(body, maxWeight);
    return first == digits.at(digits.size() - 2) && second == digits.last();
}

QString withoutBlanks(const QString &text)
{
    QString out = text;
    out.remove(u' ');
    return out;
}

} // namespace

bool fgValidaCPF(const QString &cpf)
{
    const QString number = withoutBlanks(cpf);
    if (number.size() != 11) {
        fgMostraMensagem(QStringLiteral("O CPF não está preenchido corretamente!"), QStringLiteral("Erro"), 3);
        return false;
    }
    // Ten digits reach at most weight 11, so the weights do not start over for a CPF; with 9 as
    // the limit they do for a CNPJ.
    if (!checkDigitsMatch(number, 11)) {
        fgMostraMensagem(QStringLiteral("CPF Inválido"), QStringLiteral("Erro"), 3);
        return false;
    }
    return true;
}

bool fgValidaCNPJ(const QString &cnpj)
{
    const QString number = withoutBlanks(cnpj);
    if (number.size() != 14) {
        fgMostraMensagem(QStringLiteral("O CNPJ não está preenchido corretamente!"), QStringLiteral("Erro"), 3);
        return false;
    }
    if (!checkDigitsMatch(number, 9)) {
        fgMostraMensagem(QStringLiteral("CGC Inválido"), QStringLiteral("Erro"), 3);
        return false;
    }
    return true;
}
