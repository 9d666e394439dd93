/*
 * Makes up Brazilian names, company names, tax numbers, phones and e-mail addresses for generated
 * data. Every value comes from draws on the one Random the caller passes in, so a call also moves
 * that generator on, and adding, dropping or reordering calls changes what later ones return. The
 * text functions pick from fixed word lists and join the words, while the document functions draw
 * digits as text and append check digits computed from them.
 */
#include "agency_names.h"

#include "platform/text/accents.h"

#include <QStringList>

namespace dbbuilder {

// The roll is reduced by each weight passed over until it falls inside one. With {1, 2, 3} the
// total is 6; a roll of 4 becomes 3, then 1, which is below 3, so the index is 2. Weights must not
// be negative and must add up to at least 1, since between() divides by the size of the range.
int Random::weighted(std::initializer_list<int> weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int roll = between(0, total - 1);
    int index = 0;
    for (int w : weights) {
        if (roll < w)
            return index;
        roll -= w;
        ++index;
    }
    return index - 1;
}

// Built as text so that leading zeros survive; one draw is used per digit.
QString Random::digits(int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + between(0, 9));
    return s;
}

namespace names {

namespace {

// A draw selects a position in these lists, so inserting, removing or reordering entries changes
// the names a given seed produces.
const QStringList kMale = {
    QStringLiteral("José"), QStringLiteral("João"), QStringLiteral("Antônio"), QStringLiteral("Francisco"),
    QStringLiteral("Carlos"), QStringLiteral("Paulo"), QStringLiteral("Pedro"), QStringLiteral("Lucas"),
    QStringLiteral("Luiz"), QStringLiteral("Marcos"), QStringLiteral("Gabriel"), QStringLiteral("Rafael"),
    QStringLiteral("Daniel"), QStringLiteral("Marcelo"), QStringLiteral("Bruno"), QStringLiteral("Eduardo"),
    QStringLiteral("Felipe"), QStringLiteral("Rodrigo"), QStringLiteral("Gustavo"), QStringLiteral("Otávio"),
    QStringLiteral("Sérgio"), QStringLiteral("Vinícius"), QStringLiteral("Fábio"), QStringLiteral("Márcio"),
    QStringLiteral("Henrique"), QStringLiteral("Ricardo"), QStringLiteral("Roberto"), QStringLiteral("Thiago")};
const QStringList kFemale = {
    QStringLiteral("Maria"), QStringLiteral("Ana"), QStringLiteral("Francisca"), QStringLiteral("Antônia"),
    QStringLiteral("Adriana"), QStringLiteral("Juliana"), QStringLiteral("Márcia"), QStringLiteral("Fernanda"),
    QStringLiteral("Patrícia"), QStringLiteral("Aline"), QStringLiteral("Sandra"), QStringLiteral("Camila"),
    QStringLiteral("Amanda"), QStringLiteral("Bruna"), QStringLiteral("Jéssica"), QStringLiteral("Letícia"),
    QStringLiteral("Júlia"), QStringLiteral("Luciana"), QStringLiteral("Vanessa"), QStringLiteral("Mariana"),
    QStringLiteral("Beatriz"), QStringLiteral("Cláudia"), QStringLiteral("Helena"), QStringLiteral("Sônia"),
    QStringLiteral("Conceição"), QStringLiteral("Lúcia"), QStringLiteral("Renata"), QStringLiteral("Débora")};
const QStringList kSurnames = {
    QStringLiteral("Silva"), QStringLiteral("Santos"), QStringLiteral("Oliveira"), QStringLiteral("Souza"),
    QStringLiteral("Rodrigues"), QStringLiteral("Ferreira"), QStringLiteral("Alves"), QStringLiteral("Pereira"),
    QStringLiteral("Lima"), QStringLiteral("Gomes"), QStringLiteral("Costa"), QStringLiteral("Ribeiro"),
    QStringLiteral("Martins"), QStringLiteral("Carvalho"), QStringLiteral("Araújo"), QStringLiteral("Melo"),
    QStringLiteral("Barbosa"), QStringLiteral("Cardoso"), QStringLiteral("Rocha"), QStringLiteral("Dias"),
    QStringLiteral("Nogueira"), QStringLiteral("Teixeira"), QStringLiteral("Mendes"), QStringLiteral("Conceição"),
    QStringLiteral("Gonçalves"), QStringLiteral("Tavares"), QStringLiteral("Moreira"), QStringLiteral("Brandão"),
    QStringLiteral("Assunção"), QStringLiteral("Magalhães"), QStringLiteral("Peçanha"), QStringLiteral("Schmidt")};
const QStringList kTrade = {
    QStringLiteral("Vale"), QStringLiteral("Horizonte"), QStringLiteral("Paraíba"), QStringLiteral("Aquarius"),
    QStringLiteral("Esplanada"), QStringLiteral("Serra Azul"), QStringLiteral("Ipê"), QStringLiteral("Jacarandá"),
    QStringLiteral("São Benedito"), QStringLiteral("Santa Rita"), QStringLiteral("Nova Era"), QStringLiteral("Primavera"),
    QStringLiteral("Bandeirantes"), QStringLiteral("Itaóca"), QStringLiteral("Mantiqueira"), QStringLiteral("Cruzeiro")};
const QStringList kBusiness = {
    QStringLiteral("Comércio"), QStringLiteral("Construções"), QStringLiteral("Serviços"), QStringLiteral("Materiais"),
    QStringLiteral("Transportes"), QStringLiteral("Engenharia"), QStringLiteral("Alimentos"), QStringLiteral("Reformas"),
    QStringLiteral("Elétrica"), QStringLiteral("Pinturas"), QStringLiteral("Vidraçaria"), QStringLiteral("Hidráulica")};

// The list must hold at least one entry; between() includes both ends, hence the size minus one.
QString pickFrom(Random &r, const QStringList &list)
{
    return list.at(r.between(0, int(list.size()) - 1));
}

// Modulo 11 check digit: a remainder of 0 or 1 gives 0, otherwise 11 minus the remainder. For
// 123456789 with weights 10 down to 2 the sum is 210, the remainder 1 and the digit 0. The weights
// decide how many digits are read, so the text must be at least as long.
int checkDigit(const QString &digits, const std::vector<int> &weights)
{
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += digits.at(qsizetype(i)).digitValue() * weights[i];
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

} // namespace

QString firstName(Random &r, bool female)
{
    return pickFrom(r, female ? kFemale : kMale);
}

QString surname(Random &r)
{
    return pickFrom(r, kSurnames);
}

// Gives two to four words: the optional second given name follows the same gender, and either
// repeated draw may return the same word again.
QString personName(Random &r, bool female)
{
    QString name = firstName(r, female);
    if (r.chance(0.3))
        name += u' ' + firstName(r, female);
    name += u' ' + surname(r);
    if (r.chance(0.6))
        name += u' ' + surname(r);
    return name;
}

QString tradeWord(Random &r)
{
    return pickFrom(r, kTrade);
}

QString companyName(Random &r)
{
    switch (r.between(0, 3)) {
    case 0:
        return surname(r) + QStringLiteral(" & ") + surname(r) + QStringLiteral(" Ltda");
    case 1:
        return pickFrom(r, kBusiness) + u' ' + tradeWord(r) + QStringLiteral(" Ltda");
    case 2:
        return tradeWord(r) + u' ' + pickFrom(r, kBusiness) + QStringLiteral(" S.A.");
    default:
        return surname(r) + u' ' + pickFrom(r, kBusiness) + QStringLiteral(" Eireli");
    }
}

QString cpf(Random &r)
{
    QString d;
    // Nine equal digits are drawn again: 111111111 would become 11111111111, which passes the
    // arithmetic but is rejected by usual CPF validation.
    do {
        d = r.digits(9);
    } while (d == QString(9, d.at(0)));
    d += QString::number(checkDigit(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The second digit also covers the first, so the order matters: 1234567890 sums to 255,
    // remainder 2, and ends in 9.
    d += QString::number(checkDigit(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}

QString cnpj(Random &r)
{
    // Eight digits, the first never zero, plus the branch make the twelve that the first weight
    // list expects. 123456780001 gets 9 and then 5.
    QString d = QChar(u'0' + r.between(1, 9)) + r.digits(7) + QStringLiteral("0001");
    d += QString::number(checkDigit(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(checkDigit(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}

QString punctuated(const QString &d)
{
    if (d.size() == 11)
        return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9);
    if (d.size() == 14)
        return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12);
    return d;
}

QString phone(Random &r)
{
    return QStringLiteral("123") + QChar(u'0' + r.between(2, 9)) + r.digits(6);
}

QString mobile(Random &r)
{
    return QStringLiteral("129") + QChar(u'0' + r.between(6, 9)) + r.digits(7);
}

QString mail(Random &r, const QString &name)
{
    QString local;
    // Runs of spaces and dropped signs leave a single dot, so "Silva & Costa" becomes
    // "silva.costa". Characters still outside ASCII after folding are left out.
    for (QChar c : foldAccents(name).toLower()) {
        if (c.isLetter() && c.unicode() < 128)
            local += c;
        else if (c == u' ' && !local.isEmpty() && !local.endsWith(u'.'))
            local += u'.';
        if (local.size() >= 40)
            break;
    }
    // A trailing space or the cut at 40 characters can leave a dot at the end, which may not stand
    // before the "@" if no number followed and reads badly before one.
    while (local.endsWith(u'.'))
        local.chop(1);
    return local + QString::number(r.between(1, 99)) + QStringLiteral("@example.com");
}

} // namespace names
} // namespace dbbuilder
