/*
 * Builds one-line addresses by joining text parts in fixed orders. Optional parts pass through
 * before() or after(), which tie a separator to its part so that both vanish together; the other
 * separators are written even when the part beside them is empty. The functions keep no state and
 * differ in separators, in the parts they take and in the order of their parameters.
 */
#include "core/text/address_lines.h"

#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

namespace {

// The part followed by its separator, or nothing when the part is empty.
QString before(const QString &part, const QString &separator)
{
    // Tests for an empty text only: a part holding just blanks still prints with its separator.
    return part.isEmpty() ? QString() : part + separator;
}

// The separator followed by the part, or nothing when the part is empty.
QString after(const QString &separator, const QString &part)
{
    return part.isEmpty() ? QString() : separator + part;
}

} // namespace

// "R", "Sol", "10", "Ap 2" give "R. Sol, 10 Ap 2"; without type and complement the line is "Sol,
// 10". An empty number still leaves the comma and blank after the street.
QString fgFormataEndereco(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                          const QString &complemento)
{
    return before(tipoLogradouro, QStringLiteral(". ")) + logradouro + QStringLiteral(", ") + numero
           + after(QStringLiteral(" "), complemento);
}

QString fgFormataEnderecoTraco(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                               const QString &complemento)
{
    return before(tipoLogradouro, QStringLiteral(". ")) + logradouro + QStringLiteral(", ") + numero
           + after(QStringLiteral(" - "), complemento);
}

// The same parts as fgFormataEndereco without blanks after the type and the comma: "R.Sol,10 Ap
// 2".
QString fgFormataEnderecoCompacto(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                                  const QString &complemento)
{
    return before(tipoLogradouro, QStringLiteral(".")) + logradouro + QStringLiteral(",") + numero
           + after(QStringLiteral(" "), complemento);
}

// Here the number comes last, after district and complement, unlike in fgFormataEnderecoBairro.
// All parameters are QString, so the compiler accepts arguments in the wrong order.
QString fgFormataEnderecoTipoImovel(const QString &tipoImovel, const QString &tipoLogradouro,
                                    const QString &logradouro, const QString &bairro, const QString &complemento,
                                    const QString &numero)
{
    return before(tipoImovel, QStringLiteral(" - ")) + before(tipoLogradouro, QStringLiteral(". ")) + logradouro
           + QStringLiteral(", ") + numero + after(QStringLiteral(" "), complemento) + QStringLiteral(" - ") + bairro;
}

QString fgFormataEnderecoBairro(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                                const QString &bairro, const QString &complemento)
{
    return before(tipoLogradouro, QStringLiteral(". ")) + logradouro + QStringLiteral(", ") + numero
           + after(QStringLiteral(" "), complemento) + QStringLiteral(" - ") + bairro;
}

// Two asterisks stand where the number would be, and the district is always preceded by its dash.
QString fgFormataEnderecoSemNumero(const QString &tipoImovel, const QString &tipoLogradouro,
                                   const QString &logradouro, const QString &bairro, const QString &complemento)
{
    return before(tipoImovel, QStringLiteral(" - ")) + before(tipoLogradouro, QStringLiteral(". ")) + logradouro
           + QStringLiteral(", ** ") + after(QStringLiteral(" "), complemento) + QStringLiteral(" - ") + bairro;
}

QString fgFormataLogradouro(const QString &tipoLogradouro, const QString &logradouro)
{
    return before(tipoLogradouro, QStringLiteral(". ")) + logradouro;
}

// The number is optional here, so an empty one drops its comma too: "R. Sol" instead of "R. Sol,
// ".
QString fgFormataLogradouroNumero(const QString &tipoLogradouro, const QString &logradouro, const QString &numero)
{
    return before(tipoLogradouro, QStringLiteral(". ")) + logradouro + after(QStringLiteral(", "), numero);
}

QString fgFormataEnderecoCompleto(const QString &tipoImovel, const QString &tipoLogradouro,
                                  const QString &logradouro, const QString &numero, const QString &complemento,
                                  const QString &bairro, const QString &cep, const QString &cidade,
                                  const QString &estado)
{
    // fgCompletaZeros changes its argument in place, so it works on a copy of the const parameter.
    // "1310100" is filled to "01310100" and printed as "01.310-100".
    QString cepCompleto = cep;
    fgCompletaZeros(cepCompleto, 8);
    // The state is the only part whose case is changed: "sp" prints as "SP".
    return before(tipoImovel, QStringLiteral(" - ")) + before(tipoLogradouro, QStringLiteral(". ")) + logradouro
           + QStringLiteral(", Nº ") + numero + after(QStringLiteral(" "), complemento) + QStringLiteral(", ")
           + bairro + QStringLiteral(" CEP: ") + formatMaskText(QStringLiteral("99.999-999;0;_"), cepCompleto)
           + QStringLiteral(", ") + cidade + QStringLiteral(" - ") + estado.toUpper();
}
