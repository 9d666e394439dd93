/*
 * Folds accented letters in two independent ways, each on a copy of the text and one character for
 * one, so the length never changes. foldAccents keeps letter case and uses a switch; foldForSearch
 * also raises to upper case and uses a pair of parallel strings.
 */
#include "platform/text/accents.h"

namespace {

char16_t foldOne(char16_t c)
{
    switch (c) {
    case u'À': case u'Á': case u'Â': case u'Ã': return u'A';
    case u'à': case u'á': case u'â': case u'ã': return u'a';
    case u'Ç': return u'C';
    case u'ç': return u'c';
    case u'É': case u'Ê': return u'E';
    case u'é': case u'ê': return u'e';
    case u'Í': return u'I';
    case u'í': return u'i';
    case u'Ó': case u'Ô': case u'Õ': return u'O';
    case u'ó': case u'ô': case u'õ': return u'o';
    case u'Ú': case u'Ü': return u'U';
    case u'ú': case u'ü': return u'u';
    case u'ª': return u'a';
    case u'º': return u'o';
    default: return c;
    }
}

} // namespace

QString foldAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // ª (0xAA) is the lowest character foldOne changes, so ASCII skips the switch.
        if (u >= 0xAA)
            c = QChar(foldOne(u));
    }
    return out;
}

const QString &searchFoldFrom()
{
    static const QString from = QStringLiteral("abcdefghijklmnopqrstuvwxyz"
                                               "ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖòóôõöÙÚÛÜùúûüÝýÿ");
    return from;
}

const QString &searchFoldTo()
{
    // Must match searchFoldFrom in length and order, since a position found there is used as an
    // index here.
    static const QString to = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "AAAAAAAAAAAACCEEEEEEEEIIIIIIIINNOOOOOOOOOOUUUUUUUUYYY");
    return to;
}

QString foldForSearch(const QString &text)
{
    const QString &from = searchFoldFrom();
    const QString &to = searchFoldTo();
    QString out = text;
    for (QChar &c : out) {
        // For example, 'ç' is found at 39, where the second string holds 'C'; a digit gives -1 and
        // is kept.
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return out;
}
