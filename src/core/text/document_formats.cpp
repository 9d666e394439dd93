/*
 * Punctuates CEP, CPF and CNPJ numbers through edit masks, choosing between CPF and CNPJ by the
 * count of digits.
 */
#include "core/text/document_formats.h"

#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

QString fgFormataCEP(const QString &cep)
{
    QString filled = cep;
    fgCompletaZeros(filled, 8);
    return formatMaskText(QStringLiteral("##.###-###;0;_"), fgSomenteNumeros(filled));
}

QString fgFormataCpfCnpj(const QString &cpfCnpj)
{
    const QString digits = fgSomenteNumeros(cpfCnpj).trimmed();
    if (digits.size() == 11)
        return formatMaskText(QStringLiteral("999.999.999-99;0;_"), digits);
    if (digits.size() == 14)
        return formatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), digits);
    return {};
}

QString fgExibeDocumento(const QString &armazenado, int tipoPessoa)
{
    const QString digits = fgSomenteDigitos(armazenado);
    // With the default -1 both lengths are punctuated; with 0 a 14-digit number stays as stored,
    // and with 1 an 11-digit one does.
    const bool cpf = digits.size() == 11 && tipoPessoa != 1;
    const bool cnpj = digits.size() == 14 && (tipoPessoa == 1 || tipoPessoa < 0);
    if (cpf || cnpj)
        return fgFormataCpfCnpj(digits);
    return armazenado.trimmed();
}
