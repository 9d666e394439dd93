/*
 * Reduces a phone text to its digits and lets their count alone decide the mask, the area code and
 * the local number. The formatters share one mask table, where an empty mask means that the count
 * has no format. They differ in whether a leading zero goes first and in what an unknown count
 * gives back.
 */
#include "core/text/phone_formats.h"

#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

namespace {

// The phone masks by digit count, 7 to 11.
QString localMask(qsizetype digits)
{
    switch (digits) {
    case 7: return QStringLiteral("###-####;0;_");
    case 8: return QStringLiteral("####-####;0;_");
    case 9: return QStringLiteral("#####-####;0;_");
    case 10: return QStringLiteral("######-####;0;_");
    case 11: return QStringLiteral("#######-####;0;_");
    default: return {};
    }
}

// Drops one leading zero; tells whether it did.
bool dropZero(QString &digits)
{
    if (digits.startsWith(u'0')) {
        digits.remove(0, 1);
        return true;
    }
    return false;
}

} // namespace

QString fgFormataTelefone(const QString &telefone)
{
    const QString digits = fgSomenteNumeros(telefone);
    const QString mask = localMask(digits.size());
    return mask.isEmpty() ? telefone : formatMaskText(mask, digits);
}

QString fgFormataTelefoneSemZero(const QString &telefone)
{
    QString digits = fgSomenteNumeros(telefone);
    dropZero(digits);
    const QString mask = localMask(digits.size());
    return mask.isEmpty() ? telefone : formatMaskText(mask, digits);
}

QString fgFormataTelefoneDDD(const QString &telefone)
{
    QString digits = fgSomenteNumeros(telefone);
    // The zero goes before the count is taken: "01133334444" has 11 digits, becomes 10, and prints
    // as "(11)3333-4444".
    const bool dropped = dropZero(digits);
    switch (digits.size()) {
    case 7: case 8: case 9:
        return formatMaskText(localMask(digits.size()), digits);
    case 10:
        return formatMaskText(QStringLiteral(R"m(\(##\)####-####;0;_)m"), digits);
    case 11:
        return formatMaskText(QStringLiteral(R"m(\(##\)#####-####;0;_)m"), digits);
    default:
        return dropped ? digits : telefone;
    }
}

QString fgPegaNumeroTelefone(const QString &telefone)
{
    const QString digits = fgSomenteNumeros(telefone);
    switch (digits.size()) {
    case 7: case 8: case 9: return digits;
    case 10: case 11: return digits.mid(2);
    default: return {};
    }
}

QString fgPegaDDDTelefone(const QString &telefone)
{
    const QString digits = fgSomenteNumeros(telefone);
    return digits.size() == 10 || digits.size() == 11 ? digits.left(2) : QString();
}

QString fgFormataTelefoneDigitado(const QString &telefone)
{
    // Stripping first matters for counts without a mask: "12-34" comes back as "1234", where
    // fgFormataTelefoneDDD alone would return the typed text.
    return fgFormataTelefoneDDD(fgSomenteNumeros(telefone));
}
