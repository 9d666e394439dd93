/*
 * Builds the Portuguese sentences that identify a party in a document: name, personal data, CPF or
 * CNPJ, residence or head office and, in some variants, spouse or representatives. The SQL helpers
 * and fgDadosParteDaLinha turn a person row into a DadosParte, and the MontaQualificacao functions
 * turn that into text. Most of them first sort the party by the length of its number and compare
 * its locality with gIsnLocalidadeEmpresa to choose between "nesta Cidade" or "nesta Capital" and
 * a named city. Fragments carry their own commas, so the order in which they are joined matters.
 */
#include "contracts/document/qualification_texts.h"

#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/format/edit_mask.h"
#include "platform/ui/messages.h"

#include <QStringList>

namespace {

// Decides the wording: Fisica is written with CPF and residence, Juridica with CNPJ and head
// office. Indefinida has no sentence of its own, and each builder that tests the type settles what
// it returns then.
enum class TipoParte { Fisica, Juridica, Indefinida };

// Sorts by digit count alone, after punctuation is dropped: "123.456.789-09" leaves 11 digits and
// gives Fisica, 14 digits give Juridica, and an empty number or another length gives Indefinida.
// Check digits are not tested.
TipoParte tipoDaParte(const DadosParte &p)
{
    const qsizetype n = fgSomenteDigitos(p.CpfCnpj).size();
    return n == 11 ? TipoParte::Fisica : n == 14 ? TipoParte::Juridica : TipoParte::Indefinida;
}

// Compares locality codes, not city names, so differences in spelling or case do not matter. The
// result picks the "nesta" wording in the builders.
bool parteNaCidadeDaEmpresa(const DadosParte &p)
{
    return p.CodigoLocalidade == gIsnLocalidadeEmpresa;
}

QString cpfDaParte(const DadosParte &p)
{
    return fgMascaraCpfQualificacao(p.CpfCnpj);
}

// Name, then nationality, marital status and profession in lower case, each with its ", ".
QString cabecalhoPessoaFisica(const DadosParte &p)
{
    // The result ends with ", ", and callers append the next fragment directly after it. A blank
    // field is skipped together with its comma, so a missing profession leaves no double
    // separator.
    QString t = p.Nome + QStringLiteral(", ");
    for (const QString &parte : {p.Nacionalidade, p.EstadoCivil, p.Profissao})
        if (!parte.trimmed().isEmpty())
            t += parte.trimmed().toLower() + QStringLiteral(", ");
    return t;
}

// An empty result stands both for "do not show" and for "no RG stored"; documentosPessoaFisica and
// the builders then need just one test to leave out the label as well.
QString rgDaParte(const DadosParte &p, bool mostraRg)
{
    return mostraRg && !p.Rg.trimmed().isEmpty() ? p.Rg.trimmed() : QString();
}

// The CPF and, when there is one, the RG of a natural person: before the address
// "CPF Nº x, RG Nº y, ", after it ", Inscrito(a) no CPF sob Nº x, RG Nº y".
QString documentosPessoaFisica(const QString &cpf, const QString &rg, bool depoisEndereco)
{
    // The two forms place their commas on opposite sides. This one follows a finished residence or
    // address, so it opens with ", " and ends bare; the other stands between the heading and the
    // residence, so it ends with ", ".
    if (depoisEndereco)
        return QStringLiteral(", Inscrito(a) no CPF sob Nº ") + cpf
               + (rg.isEmpty() ? QString() : QStringLiteral(", RG Nº ") + rg);
    return QStringLiteral("CPF Nº ") + cpf + QStringLiteral(", ")
           + (rg.isEmpty() ? QString() : QStringLiteral("RG Nº ") + rg + QStringLiteral(", "));
}

// "São Paulo-SP": the city through fgCapitalizaTexto and the state; either may be missing.
QString cidadeEstadoParte(const DadosParte &p)
{
    // Collecting the filled parts in a list first means the "-" appears only when both exist: "SP"
    // alone stays "SP", and with neither the result is empty.
    QStringList partes;
    if (!p.Cidade.trimmed().isEmpty())
        partes << fgCapitalizaTexto(p.Cidade.trimmed());
    if (!p.Estado.trimmed().isEmpty())
        partes << p.Estado.trimmed();
    return partes.join(u'-');
}

// Street type and street joined by `juncao` (the street alone without a type).
QString ruaComTipo(const DadosParte &p, const QString &juncao)
{
    // The junction is a parameter because the layouts differ: the full address uses ". ", while
    // the capital variants use "." or ". ".
    const QString rua = fgCapitalizaTexto(p.Logradouro.trimmed());
    if (p.TipoLogradouro.trimmed().isEmpty())
        return rua;
    return fgCapitalizaTexto(p.TipoLogradouro.trimmed()) + juncao + rua;
}

// Appends the part with its separator; an empty part is left out with its separator, and
// the first part written takes none.
void acrescentaParteEndereco(QString &texto, const QString &separador, const QString &parte)
{
    if (parte.isEmpty())
        return;
    // The separator depends on the text already written, not on which field comes next. With no
    // street, number "10" starts the address as "10" rather than ", 10".
    texto += (texto.isEmpty() ? QString() : separador) + parte;
}

// The full address: street, number, complement, district, postal code, city and state.
QString enderecoCompletoParte(const DadosParte &p)
{
    // Fills the address from left to right, and the order is part of the layout. With "Rua",
    // "Augusta", "10", "Centro", postal code 01310100, "Santos" and "SP" it gives "Rua. Augusta,
    // 10 Centro Cep: 01.310-100 Santos-SP".
    QString t = ruaComTipo(p, QStringLiteral(". "));
    acrescentaParteEndereco(t, QStringLiteral(", "), p.Numero.trimmed());
    acrescentaParteEndereco(t, QStringLiteral(" "), fgCapitalizaTexto(p.Complemento.trimmed()));
    acrescentaParteEndereco(t, QStringLiteral(" "), fgCapitalizaTexto(p.Bairro.trimmed()));
    // Tested after masking, because the mask function returns empty for a missing or zero code;
    // the "Cep:" label is then left out too. The label also needs its own leading space unless it
    // opens the address.
    const QString cep = fgMascaraCepQualificacao(p.Cep);
    if (!cep.isEmpty())
        t += (t.isEmpty() ? QStringLiteral("Cep: ") : QStringLiteral(" Cep: ")) + cep;
    acrescentaParteEndereco(t, QStringLiteral(" "), fgCapitalizaTexto(p.Cidade.trimmed()));
    acrescentaParteEndereco(t, QStringLiteral("-"), p.Estado.trimmed());
    return t;
}

// The "nesta Capital" street: type "." street, ", Nº " number.
QString ruaCapital(const DadosParte &p, const QString &juncao, const QString &antesNumero)
{
    // The text before the number comes from the caller: MontaQualificacaoCapital passes ", Nº ",
    // and MontaQualificacaoCapitalConjuge passes ", ". It is dropped when there is no number.
    QString t = ruaComTipo(p, juncao);
    if (!p.Numero.trimmed().isEmpty())
        t += antesNumero + p.Numero.trimmed();
    return t;
}

// Puts fgCarimbo() and the caller's fixed text before the exception message. The narrow strings
// are read as UTF-8 so that accented letters survive.
QString logErroLeitura(const char *meio, const std::exception &e)
{
    return fgCarimbo() + QString::fromUtf8(meio) + QString::fromUtf8(e.what());
}

// ", neste ato representada por " + the representatives' texts joined by " e ".
template<typename Monta>
QString representantesDaParte(int isnPessoa, Monta monta)
{
    // `monta` builds the text of one representative, so each builder can reuse its own layout.
    // Without representatives the lead-in phrase is left out as well. A database error passes
    // through to the builder that called, which logs it.
    QStringList textos;
    for (const DadosParte &r : fgLeRepresentantesParte(isnPessoa))
        textos << monta(r);
    return textos.isEmpty() ? QString() : QStringLiteral(", neste ato representada por ") + textos.join(QStringLiteral(" e "));
}

} // namespace

// Digits are extracted first so that punctuation already stored does not take up mask positions:
// "12345678909" and "123.456.789-09" both give "123.456.789-09". The length is not checked here.
QString fgMascaraCpfQualificacao(const QString &cpf)
{
    return formatMaskText(QStringLiteral("999.999.999-99;0;_"), fgSomenteDigitos(cpf));
}

QString fgMascaraCnpjQualificacao(const QString &cnpj)
{
    return formatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), fgSomenteDigitos(cnpj));
}

QString fgMascaraCepQualificacao(const QString &cep)
{
    // A code of only zeros counts as missing, like an empty one. Shorter codes are filled with
    // zeros on the left to reach the eight mask positions: "1310100" becomes "01310100" and then
    // "01.310-100".
    const QString digitos = fgSomenteDigitos(cep);
    if (digitos.isEmpty() || digitos.toLongLong() == 0)
        return {};
    return formatMaskText(QStringLiteral("99.999-999;0;_"), fgPreencheEsquerda(digitos, u'0', 8));
}

// The short form: it names at most the city and state, never the street. `mostraRg` and
// `cpfDepois` affect natural persons only, and `incluiRepresentantes` with `isnPessoa` affects
// companies only. A party of undefined type gives an empty text.
QString MontaQualificacaoParte(const DadosParte &parte, bool mostraRg, bool cpfDepois, bool incluiRepresentantes,
                               int isnPessoa)
{
    QString texto;
    const bool mesmaCidade = parteNaCidadeDaEmpresa(parte);
    switch (tipoDaParte(parte)) {
    case TipoParte::Fisica: {
        const QString cpf = cpfDaParte(parte);
        const QString rg = rgDaParte(parte, mostraRg);
        texto = cabecalhoPessoaFisica(parte);
        if (!cpfDepois)
            texto += documentosPessoaFisica(cpf, rg, false);
        // The city belongs to the second arm only, since + binds tighter than the conditional.
        // This fragment ends without a comma, which is why the later CPF form brings its own.
        texto += mesmaCidade ? QStringLiteral("residente nesta Cidade") : QStringLiteral("residente em ") + cidadeEstadoParte(parte);
        if (cpfDepois)
            texto += documentosPessoaFisica(cpf, rg, true);
        break;
    }
    case TipoParte::Juridica:
        texto = parte.Nome + QStringLiteral(", CNPJ Nº ") + fgMascaraCnpjQualificacao(parte.CpfCnpj) + QStringLiteral(", ")
                + (mesmaCidade ? QStringLiteral("com Sede nesta Cidade")
                               : QStringLiteral("com Sede em ") + cidadeEstadoParte(parte));
        if (incluiRepresentantes && isnPessoa > 0) {
            try {
                // Representatives are built with no representatives of their own and an id of 0,
                // so the recursion stops after one level even if a representative is itself a
                // company.
                texto += representantesDaParte(isnPessoa, [](const DadosParte &r) {
                    return MontaQualificacaoParte(r, false, false, false, 0);
                });
            } catch (const std::exception &e) {
                // The sentence built so far is kept: a failed read throws before anything is
                // appended, so the party is returned without representatives and the caller sees
                // no exception.
                fgGravaLog(logErroLeitura(" ", e));
            }
        }
        break;
    case TipoParte::Indefinida:
        break;
    }
    return texto;
}

// The estate's number always takes the CPF mask, and the administrator is read by id and written
// with the full address. If that read fails, the user sees a message, the error is logged and the
// text is returned ending at "inventariante ".
QString MontaQualificacaoEspolio(const QString &nome, const QString &cpf, int isnInventariante)
{
    QString texto = nome + QStringLiteral(", CPF Nº ") + fgMascaraCpfQualificacao(cpf)
                    + QStringLiteral(", representado neste ato por seu inventariante ");
    try {
        texto += MontaQualificacaoParteEndereco(fgLeDadosParte(isnInventariante), false, 0);
    } catch (const std::exception &e) {
        ui::showMessage(QStringLiteral("Erro carregando dados do espolio"), QStringLiteral("Erro !!"), ui::Icon::Error);
        fgGravaLog(logErroLeitura(" erro fassconlv linha 6051 .. ", e));
    }
    return texto;
}

// The long form with the full address. The heading ends in "a " so that the street can follow
// directly, and representatives come after the address. A party of undefined type gets no heading,
// so just its address is returned.
QString MontaQualificacaoParteEndereco(const DadosParte &parte, bool incluiRepresentantes, int isnPessoa)
{
    QString texto;
    const bool mesmaCidade = parteNaCidadeDaEmpresa(parte);
    const TipoParte tipo = tipoDaParte(parte);
    // Another city is not named at this point for a natural person, because enderecoCompletoParte
    // closes the address with city and state.
    if (tipo == TipoParte::Fisica)
        texto = cabecalhoPessoaFisica(parte) + QStringLiteral("CPF Nº ") + cpfDaParte(parte) + QStringLiteral(", ")
                + (mesmaCidade ? QStringLiteral("residente nesta Cidade a ") : QStringLiteral("residente a "));
    else if (tipo == TipoParte::Juridica)
        texto = parte.Nome + QStringLiteral(", CNPJ Nº ") + fgMascaraCnpjQualificacao(parte.CpfCnpj) + QStringLiteral(", ")
                + (mesmaCidade ? QStringLiteral("com Sede nesta Cidade a ")
                               : QStringLiteral("com Sede em ") + cidadeEstadoParte(parte) + QStringLiteral(", a "));
    texto += enderecoCompletoParte(parte);
    if (tipo == TipoParte::Juridica && incluiRepresentantes && isnPessoa > 0) {
        try {
            texto += representantesDaParte(isnPessoa, [](const DadosParte &r) {
                return MontaQualificacaoParteEndereco(r, false, 0);
            });
        } catch (const std::exception &e) {
            fgGravaLog(logErroLeitura(" Erro tela fassconlv linha 6269 ... ", e));
        }
    }
    return texto;
}

// Long form with a choice of RG and of CPF position. With `cpfDepois` the documents move behind
// the complete address, not just behind the city, so they are appended after
// enderecoCompletoParte.
QString MontaQualificacaoParteEnderecoRG(const DadosParte &parte, bool mostraRg, bool cpfDepois,
                                         bool incluiRepresentantes, int isnPessoa)
{
    QString texto;
    const bool mesmaCidade = parteNaCidadeDaEmpresa(parte);
    const TipoParte tipo = tipoDaParte(parte);
    const QString cpf = cpfDaParte(parte);
    const QString rg = rgDaParte(parte, mostraRg);
    if (tipo == TipoParte::Fisica) {
        texto = cabecalhoPessoaFisica(parte);
        if (!cpfDepois)
            texto += documentosPessoaFisica(cpf, rg, false);
        texto += mesmaCidade ? QStringLiteral("residente nesta Cidade a ") : QStringLiteral("residente a ");
    } else if (tipo == TipoParte::Juridica) {
        texto = parte.Nome + QStringLiteral(", CNPJ Nº ") + fgMascaraCnpjQualificacao(parte.CpfCnpj) + QStringLiteral(", ")
                + (mesmaCidade ? QStringLiteral("com Sede nesta Cidade a ")
                               : QStringLiteral("com Sede em ") + cidadeEstadoParte(parte) + QStringLiteral(", a "));
    }
    texto += enderecoCompletoParte(parte);
    if (tipo == TipoParte::Fisica && cpfDepois)
        texto += documentosPessoaFisica(cpf, rg, true);
    if (tipo == TipoParte::Juridica && incluiRepresentantes && isnPessoa > 0) {
        try {
            texto += representantesDaParte(isnPessoa, [](const DadosParte &r) {
                // Representatives get fixed settings here, RG shown and CPF before the address,
                // whatever the caller asked for the company itself.
                return MontaQualificacaoParteEnderecoRG(r, true, false, false, 0);
            });
        } catch (const std::exception &e) {
            fgGravaLog(logErroLeitura(" ", e));
        }
    }
    return texto;
}

// Meant for a natural person: the heading and CPF are written without testing the party's type.
// `isnPessoa` serves to find the spouse; with 0 or less no query runs and the singular wording is
// used.
QString MontaQualificacaoParteConjuge(const DadosParte &parte, int isnPessoa)
{
    const bool mesmaCidade = parteNaCidadeDaEmpresa(parte);
    QString texto = cabecalhoPessoaFisica(parte) + QStringLiteral("CPF Nº ") + cpfDaParte(parte) + QStringLiteral(", ")
                    + QStringLiteral("RG Nº ") + parte.Rg.trimmed() + QStringLiteral(", ");
    bool temConjuge = false;
    if (isnPessoa > 0) {
        try {
            PoolQuery q;
            // The spouse hangs on the TAB_PEF record, so the person id has to be translated
            // through F. Nationality is reached through the spouse's locality, state and country;
            // the left joins keep a spouse whose locality is not filled in.
            q->sql(QStringLiteral("SELECT C.CJG_NOM, C.CJG_TIP_SEX, C.CJG_NUM_CPF, PAI.PAI_DES FROM TAB_CJG C "
                                  "INNER JOIN TAB_PEF F ON F.PEF_ISN = C.PEF_ISN "
                                  "LEFT JOIN TAB_LOC L ON L.LOC_ISN = C.LOC_ISN "
                                  "LEFT JOIN TAB_EST E ON E.EST_ISN = L.EST_ISN "
                                  "LEFT JOIN TAB_PAI PAI ON PAI.PAI_ISN = E.PAI_ISN "
                                  "WHERE F.PES_ISN = :pPesIsn ORDER BY C.CJG_ISN"));
            q->param(QStringLiteral("pPesIsn")) = isnPessoa;
            q->open();
            // One row at most is used; with several spouse records the ordering makes it the one
            // with the lowest CJG_ISN.
            if (!q->eof()) {
                temConjuge = true;
                texto += (q->field(QStringLiteral("CJG_TIP_SEX")).asInteger() != 0 ? QStringLiteral("e sua esposa ")
                                                                                   : QStringLiteral("e seu esposo "))
                         + q->field(QStringLiteral("CJG_NOM")).asString().trimmed();
                const QString nacionalidade = q->field(QStringLiteral("PAI_DES")).asString().trimmed();
                if (!nacionalidade.isEmpty())
                    texto += QStringLiteral(", ") + nacionalidade.toLower();
                texto += QStringLiteral(", CPF Nº ") + fgFormataCpfCnpj(fgSomenteDigitos(q->field(QStringLiteral("CJG_NUM_CPF")).asString()));
            }
            q->close();
        } catch (const std::exception &e) {
            fgGravaLog(logErroLeitura(" ", e));
            // A failed read ends the function with the text built up to that point, before
            // residence and address are added.
            return texto;
        }
    }
    // The comma differs because the text before it does: the spouse part ends with a bare CPF and
    // needs ", ambos", while the party's own part already ends with ", ".
    if (temConjuge)
        texto += mesmaCidade ? QStringLiteral(", ambos residentes nesta Cidade a ") : QStringLiteral(", ambos residentes a ");
    else
        texto += mesmaCidade ? QStringLiteral("residente nesta Cidade a ") : QStringLiteral("residente a ");
    return texto + enderecoCompletoParte(parte);
}

// Capital layout, with the address assembled here rather than by enderecoCompletoParte: city and
// state come before the street and are not repeated at the end. An undefined type returns an empty
// text, address included.
QString MontaQualificacaoCapital(const DadosParte &parte, bool mostraRg, bool cpfDepois)
{
    const TipoParte tipo = tipoDaParte(parte);
    if (tipo == TipoParte::Indefinida)
        return {};
    const bool mesmaCidade = parteNaCidadeDaEmpresa(parte);
    // Gives, for example, "Rua.Augusta, Nº 10". It is built once because both the natural person
    // and the company branch end with it.
    const QString rua = ruaCapital(parte, QStringLiteral("."), QStringLiteral(", Nº "));
    QString texto;
    const QString cpf = cpfDaParte(parte);
    const QString rg = rgDaParte(parte, mostraRg);
    if (tipo == TipoParte::Fisica) {
        texto = cabecalhoPessoaFisica(parte);
        if (!cpfDepois)
            texto += documentosPessoaFisica(cpf, rg, false);
        // Both arms are wrapped in QString so that the conditional has a single type even where +
        // yields a string builder expression. The city is upper-cased here, as in "SANTOS-SP".
        texto += mesmaCidade ? QString(QStringLiteral("residente nesta Capital a ") + rua)
                             : QString(QStringLiteral("residente em ") + cidadeEstadoParte(parte).toUpper() + QStringLiteral(", a ") + rua);
    } else {
        texto = parte.Nome + QStringLiteral(", CNPJ Nº ") + fgMascaraCnpjQualificacao(parte.CpfCnpj) + QStringLiteral(", ")
                + (mesmaCidade ? QStringLiteral("com Sede nesta Capital a ")
                               : QStringLiteral("com Sede em ") + cidadeEstadoParte(parte).toUpper() + QStringLiteral(", a "))
                + rua;
    }
    // No test for an empty text is needed from here on, since both branches have already written
    // the name and address lead-in; each part simply brings its own separator.
    const QString complemento = fgCapitalizaTexto(parte.Complemento.trimmed());
    const QString bairro = fgCapitalizaTexto(parte.Bairro.trimmed());
    if (!complemento.isEmpty())
        texto += u' ' + complemento;
    if (!bairro.isEmpty())
        texto += QStringLiteral(", ") + bairro;
    const QString cep = fgMascaraCepQualificacao(parte.Cep);
    if (!cep.isEmpty())
        texto += QStringLiteral(" CEP: ") + cep;
    if (tipo == TipoParte::Fisica && cpfDepois)
        texto += documentosPessoaFisica(cpf, rg, true);
    return texto;
}

// Capital layout with an optional spouse supplied by the caller, so nothing is read from the
// database. `cpfDepois` changes only the wording of the CPF label here; the number stays before
// the address for both spouses.
QString MontaQualificacaoCapitalConjuge(const DadosParte &parte, bool mostraRg, bool cpfDepois,
                                        const DadosConjugeParte &conjuge)
{
    const TipoParte tipo = tipoDaParte(parte);
    if (tipo == TipoParte::Indefinida)
        return {};
    const bool mesmaCidade = parteNaCidadeDaEmpresa(parte);
    QString texto;
    if (tipo == TipoParte::Fisica) {
        const QString cpf = cpfDaParte(parte);
        const QString rg = rgDaParte(parte, mostraRg);
        // Unlike documentosPessoaFisica, this part ends without a comma. The spouse phrase or the
        // residence phrase that follows supplies what is needed.
        texto = cabecalhoPessoaFisica(parte)
                + (cpfDepois ? QStringLiteral("Inscrito(a) no CPF SOB Nº ") : QStringLiteral("CPF Nº ")) + cpf;
        if (!rg.isEmpty())
            texto += QStringLiteral(", RG Nº ") + rg;
        // A non-blank name is what counts as having a spouse. It also switches the residence from
        // "residente" to "residentes" below.
        const bool temConjuge = !conjuge.Nome.trimmed().isEmpty();
        if (temConjuge) {
            texto += QStringLiteral(" e sua(eu) esposa(o) ") + conjuge.Nome.trimmed() + QStringLiteral(", ");
            for (const QString &parteConjuge : {conjuge.Nacionalidade, conjuge.Profissao})
                if (!parteConjuge.trimmed().isEmpty())
                    texto += parteConjuge.trimmed().toLower() + QStringLiteral(", ");
            const QString digitos = fgSomenteDigitos(conjuge.Cpf);
            // The mask is applied only to a number of exactly 11 digits; anything else is printed
            // as stored, trimmed, instead of being forced into the CPF pattern.
            texto += (cpfDepois ? QStringLiteral("Inscrito(a) no CPF sob Nº ") : QStringLiteral("CPF Nº "))
                     + (digitos.size() == 11 ? fgMascaraCpfQualificacao(digitos) : conjuge.Cpf.trimmed());
            if (mostraRg && !conjuge.Rg.trimmed().isEmpty())
                texto += QStringLiteral(", RG Nº ") + conjuge.Rg.trimmed();
        }
        if (mesmaCidade)
            texto += (temConjuge ? QStringLiteral(", residentes nesta Capital a ") : QStringLiteral(", residente nesta Capital a "))
                     + ruaCapital(parte, QStringLiteral("."), QStringLiteral(", "));
        else
            texto += (temConjuge ? QStringLiteral(", residentes em ") : QStringLiteral(", residente em ")) + cidadeEstadoParte(parte)
                     + QStringLiteral(", a ") + ruaCapital(parte, QStringLiteral(". "), QStringLiteral(", "));
    } else {
        texto = parte.Nome + QStringLiteral(", CNPJ Nº ") + fgMascaraCnpjQualificacao(parte.CpfCnpj) + QStringLiteral(", ")
                + (mesmaCidade ? QStringLiteral("com Sede nesta Capital a ")
                               : QStringLiteral("com Sede em ") + cidadeEstadoParte(parte) + QStringLiteral(", a "))
                + ruaCapital(parte, QStringLiteral("."), QStringLiteral(", "));
    }
    const QString complemento = fgCapitalizaTexto(parte.Complemento.trimmed());
    const QString bairro = fgCapitalizaTexto(parte.Bairro.trimmed());
    // The " - " belongs between complement and district, so it appears only when both exist: "Apto
    // 2 - Centro". Either one alone just follows a space.
    if (!complemento.isEmpty())
        texto += u' ' + complemento + (bairro.isEmpty() ? QString() : QStringLiteral(" - ") + bairro);
    else if (!bairro.isEmpty())
        texto += u' ' + bairro;
    if (tipo == TipoParte::Fisica) {
        const QString cep = fgMascaraCepQualificacao(parte.Cep);
        if (!cep.isEmpty())
            texto += QStringLiteral(" Cep:") + cep;
    }
    return texto;
}

// Works as a set with fgSqlJuncoesParte, which defines the aliases used here except P, and with
// fgDadosParteDaLinha, which reads these column names. A column added or renamed has to be changed
// in the matching places.
QString fgSqlColunasParte()
{
    return QStringLiteral("P.PES_ISN, P.PES_NOM, P.PES_NUM_CPF_CGC, P.PES_COD_LOC, P.PES_DES_LOG, P.PES_NUM_END, "
                          "P.PES_DES_COM, P.PES_DES_BAI, P.PES_NUM_CEP, F.PEF_NUM_IDEN, PAI.PAI_DES, ECV.ECV_NOM, "
                          "PRF.PRF_NOM, LOC.LOC_NOM, EST.EST_SIG, LG.LOG_DES_TIP");
}

// The calling query must name TAB_PES as P. Left joins keep a person without a TAB_PEF record,
// such as a company, with the joined columns null. Order matters: PAI, ECV and PRF depend on F,
// and EST depends on LOC. The leading space lets the text be appended directly to a FROM clause.
QString fgSqlJuncoesParte()
{
    return QStringLiteral(" LEFT JOIN TAB_PEF F ON F.PES_ISN = P.PES_ISN"
                          " LEFT JOIN TAB_PAI PAI ON PAI.PAI_ISN = F.PAI_ISN"
                          " LEFT JOIN TAB_ECV ECV ON ECV.ECV_ISN = F.ECV_ISN"
                          " LEFT JOIN TAB_PRF PRF ON PRF.PRF_ISN = F.PRF_ISN"
                          " LEFT JOIN TAB_LOC LOC ON LOC.LOC_ISN = P.PES_COD_LOC"
                          " LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN"
                          " LEFT JOIN TAB_LOG LG ON LG.LOG_ISN = P.PES_COD_LOG");
}

// Reads the current row without moving the cursor, so the query must be open and not at its end.
// Text columns are trimmed here, which keeps padding out of the sentences.
DadosParte fgDadosParteDaLinha(const Query &q)
{
    const auto texto = [&q](const char *coluna) { return q.field(QLatin1String(coluna)).asString().trimmed(); };
    DadosParte p;
    p.IsnPessoa = q.field(QStringLiteral("PES_ISN")).asInteger();
    p.Nome = texto("PES_NOM");
    p.Nacionalidade = texto("PAI_DES");
    p.EstadoCivil = texto("ECV_NOM");
    p.Profissao = texto("PRF_NOM");
    p.CpfCnpj = texto("PES_NUM_CPF_CGC");
    p.CodigoLocalidade = q.field(QStringLiteral("PES_COD_LOC")).asInteger();
    p.Cidade = texto("LOC_NOM");
    p.Estado = texto("EST_SIG");
    p.TipoLogradouro = texto("LOG_DES_TIP");
    p.Logradouro = texto("PES_DES_LOG");
    p.Numero = texto("PES_NUM_END");
    p.Complemento = texto("PES_DES_COM");
    p.Bairro = texto("PES_DES_BAI");
    // A null postal code is turned into an empty text explicitly, which fgMascaraCepQualificacao
    // then treats as missing.
    p.Cep = q.field(QStringLiteral("PES_NUM_CEP")).isNull() ? QString() : texto("PES_NUM_CEP");
    p.Rg = texto("PEF_NUM_IDEN");
    return p;
}

// An unknown id is not an error: it returns a default DadosParte. Database errors are not caught
// here and reach the caller.
DadosParte fgLeDadosParte(int pesIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT ") + fgSqlColunasParte() + QStringLiteral(" FROM TAB_PES P") + fgSqlJuncoesParte()
           + QStringLiteral(" WHERE P.PES_ISN = :pPesIsn"));
    q->param(QStringLiteral("pPesIsn")) = pesIsn;
    q->open();
    DadosParte p = q->eof() ? DadosParte() : fgDadosParteDaLinha(*q);
    q->close();
    return p;
}

// Takes the person id of the company, not its PEJ_ISN: J finds the company record, R its
// representative links, and P is the person who represents it. The inner joins drop a link without
// a matching person.
std::vector<DadosParte> fgLeRepresentantesParte(int pesIsnEmpresa)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT ") + fgSqlColunasParte()
           + QStringLiteral(" FROM TAB_RPJ R INNER JOIN TAB_PEJ J ON J.PEJ_ISN = R.PEJ_ISN"
                            " INNER JOIN TAB_PES P ON P.PES_ISN = R.PES_ISN")
           + fgSqlJuncoesParte() + QStringLiteral(" WHERE J.PES_ISN = :pPesIsn ORDER BY R.RPJ_ISN"));
    q->param(QStringLiteral("pPesIsn")) = pesIsnEmpresa;
    q->open();
    std::vector<DadosParte> out;
    // Rows keep the RPJ_ISN order, which becomes the order of the names joined by " e ". No rows
    // give an empty vector, and representantesDaParte then adds nothing.
    for (; !q->eof(); q->next())
        out.push_back(fgDadosParteDaLinha(*q));
    q->close();
    return out;
}
