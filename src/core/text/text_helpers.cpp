/*
 * Filters, pads, cuts and replaces text for the rest of the program, mostly by building a new
 * string one character at a time. Two routines, fgCompletaZeros and fgSubstituiTexto, change the
 * caller's string instead. Digits are tested as plain 0 to 9, so digits of other scripts are
 * dropped. Only the proper-case routine depends on anything outside its arguments, a global system
 * parameter.
 */
#include "core/text/text_helpers.h"

#include "core/services/parameters.h"
#include "platform/format/number_format.h"

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Blanks here are every character up to the space, as the system's trim has them.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start).unicode() <= u' ')
        ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

// Width up to which a longer text passes through unchanged.
constexpr int kLarguraSemCorte = 80;

} // namespace

QString fgSomenteDigitos(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (isDigit(c))
            out += c;
    return out;
}

QString fgSomenteNumeros(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c) || (i == 0 && c == u'-'))
            out += c;
    }
    return out;
}

QString fgSomenteNumerosVirgula(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c) || c == u',' || (i == 0 && c == u'-'))
            out += c;
    }
    return out;
}

bool fgVerificaTeclaInvalida(QChar key)
{
    return !(isDigit(key) || key == u',' || key == u'\b');
}

QString fgRemoveCaracteres(const QString &text, const QString &caracteres, const QString &saida)
{
    QString out = saida;
    for (QChar c : text)
        if (!caracteres.contains(c))
            out += c;
    return out;
}

QString fgFormataZerosEsquerda(double number, int n)
{
    // The run of zeros serves as the number format, so n = 3 uses "000" and 7 becomes "007"; n
    // below 1 still leaves one zero.
    return formatFloat(QString(std::max(n, 1), u'0'), number);
}

QString fgCompletaZeros(QString &text, int n)
{
    while (text.size() < n)
        text.prepend(u'0');
    return text;
}

QString fgPreencheEsquerda(const QString &text, QChar c, int n)
{
    QString out = text;
    while (out.size() < n)
        out.prepend(c);
    return out;
}

QString fgReplicaCaractere(QChar c, int n)
{
    return n > 0 ? QString(n, c) : QString();
}

QString fgAjustaTamanho(const QString &text, int n)
{
    if (n <= 0)
        return {};
    // The cut comes before the trim, so leading blanks use up width: "  ABCD" at 4 is cut to "
    // AB" and becomes "AB  ".
    return trimBlanks(text.left(n)).leftJustified(n, u' ');
}

QString fgCompletaEspacos(const QString &text, int n)
{
    if (text.size() < n)
        return text.leftJustified(n, u' ');
    // Narrow fields keep a longer text whole, as they always did; wide ones are cut to
    // their width instead of losing the whole value.
    if (n <= kLarguraSemCorte)
        return text;
    return text.left(n);
}

QString fgSubstituiQuebrasLinha(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\n')
            out += u' ';
        else if (c != u'\r')
            out += c;
    }
    return out;
}

QString fgExtraiDiretorio(const QString &path)
{
    if (path.startsWith(QStringLiteral("\\\\"))) {
        // The last backslash of a network path is found without the root test below, so
        // "\\server\share" gives "\\server".
        const qsizetype last = path.lastIndexOf(u'\\');
        return path.left(last);
    }
    auto isDelimiter = [&](qsizetype i) {
        const QChar c = path.at(i);
        // A colon separates only as the second character, where a drive letter puts it.
        return c == u'/' || c == u'\\' || (c == u':' && i == 1);
    };
    qsizetype i = path.size() - 1;
    while (i >= 0 && !isDelimiter(i))
        --i;
    if (i < 0)
        return {};
    // The separator goes, unless it is the root's own ("/", "C:\").
    if (i > 0 && path.at(i) != u':' && !isDelimiter(i - 1))
        return path.left(i);
    return path.left(i + 1);
}

QString fgSubstituiCaractere(const QString &text, QChar c, const QString &replacement)
{
    QString out;
    out.reserve(text.size());
    for (QChar t : text) {
        if (t == c)
            out += replacement;
        else
            out += t;
    }
    return out;
}

void fgSubstituiTexto(QString &text, const QString &busca, const QString &replacement)
{
    // An empty search text is found at every position, so the loop below would never end.
    if (busca.isEmpty())
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(busca, from, Qt::CaseInsensitive);
        if (at < 0)
            return;
        text.remove(at, busca.size());
        text.insert(at, replacement);
        // Resuming after the inserted text keeps a replacement such as "aa" for "a" from being
        // replaced again without end.
        from = at + replacement.size();
    }
}

QString fgCapitalizaTexto(const QString &text)
{
    if (gPrmTipParMaiusc)
        return text.toUpper();
    QString out;
    out.reserve(text.size());
    bool upper = true;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u' ' || c == u'.' || c == u'-') {
            out += c;
            ++i;
            // Further blanks are copied here so that the capital goes to the next word: "SAO
            // JOAO" becomes "Sao  Joao".
            while (i < n && text.at(i) == u' ')
                out += text.at(i++);
            upper = true;
        }
        // The character after a separator is written in the same pass, so the end must be tested
        // again for a text that finishes with one.
        if (i < n) {
            out += upper ? text.at(i).toUpper() : text.at(i).toLower();
            upper = false;
            ++i;
        }
    }
    return out;
}
