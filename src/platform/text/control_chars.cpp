/*
 * Tests a string for control characters and blanks them one for one, so the length stays the same
 * and a string without any comes back as it is.
 */
#include "platform/text/control_chars.h"

namespace {

bool ehControle(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029;
}

} // namespace

bool temControle(const QString &texto)
{
    for (const QChar c : texto)
        if (ehControle(c))
            return true;
    return false;
}

QString semControles(const QString &texto)
{
    if (!temControle(texto))
        return texto;
    QString limpo = texto;
    for (QChar &c : limpo)
        if (ehControle(c))
            c = u' ';
    return limpo;
}
