/*
 * Builds the text parameters from which an administration contract's document is made.
 * MontaParametrosContratoAdm lays down four section headers, reads the contract, its extra
 * commissions, properties, owners and payees, and adds a line or a framed list for each item at
 * the end of its section. The le... functions read rows into plain structs and the listas...
 * functions turn rows into lists, while the Qualifica... functions word the description of a
 * person, company, estate or couple. The headers must be in the list before any line is added. The
 * result is the output file name, with the parameters left in the caller's list.
 */
#include "admincontracts/document/admin_document_parameters.h"

#include "core/dates/dates.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/property_ad.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/amounts_in_words.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "people/files/web_people.h"
#include "platform/db/query.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

#include <vector>

namespace {

// These texts are both the header lines MontaParametrosContratoAdm puts in the list and the
// section names given to fgInsereLinhaSecao, so the two uses have to stay identical.
const QString kSecaoGeraisAdm = QStringLiteral("[ParametrosGerais]");
const QString kSecaoClausulasAdm = QStringLiteral("[Clausulas]");
const QString kSecaoEspecificosAdm = QStringLiteral("[ParametrosEspecificos]");
const QString kSecaoListasAdm = QStringLiteral("[Listas]");

// The lines of the list, each at the end of its section.
struct ListaParametrosAdm
{
    // The caller's list, not a copy: it has to outlive this object, and every line added shows up
    // there at once.
    QStringList &linhas;

    // The key brings its own equals sign: "sis_DiaPrestContas=" with "5" gives
    // "sis_DiaPrestContas=5". The keys passed to clausula come without one, because the answer
    // text there already starts with it.
    void especifico(const QString &chave, const QString &valor)
    {
        fgInsereLinhaSecao(linhas, kSecaoEspecificosAdm, chave + valor);
    }
    void clausula(const QString &chave, bool sim)
    {
        fgInsereLinhaSecao(linhas, kSecaoClausulasAdm, chave + (sim ? QStringLiteral("=SIM") : QStringLiteral("=NAO")));
    }
    // Items are enclosed between two marker lines built from the name, such as
    // "sis_ListaImoveis-INICIODELISTA" and "sis_ListaImoveis-FIMDELISTA". An empty list still
    // writes both markers.
    void lista(const QString &nome, const QStringList &itens)
    {
        fgInsereLinhaSecao(linhas, kSecaoListasAdm, nome + QStringLiteral("-INICIODELISTA"));
        for (const QString &item : itens)
            fgInsereLinhaSecao(linhas, kSecaoListasAdm, item);
        fgInsereLinhaSecao(linhas, kSecaoListasAdm, nome + QStringLiteral("-FIMDELISTA"));
    }
};

QString textoAdm(const Query &q, const char *coluna)
{
    return q.field(QLatin1String(coluna)).asString();
}

bool temTextoAdm(const QString &t)
{
    return !t.trimmed().isEmpty();
}

// "5 de março de 2024." in the agency's month names; empty for no date.
QString dataPorExtensoAdm(const QDate &data)
{
    if (!data.isValid())
        return {};
    return formatDateTime(QStringLiteral("d \"de\" mmmm \"de\" yyyy"), data) + u'.';
}

// A null column and a zero date both become an invalid QDate, which dataPorExtensoAdm turns into
// empty text, so callers have one case to test.
QDate dataDoCampoAdm(const Query &q, const char *coluna)
{
    const Field f = q.field(QLatin1String(coluna));
    if (f.isNull())
        return {};
    const QDateTime d = f.asDateTime();
    return isZeroDate(d) ? QDate() : d.date();
}

// The length after trimming picks the mask: 11 characters for a CPF, 14 for a CNPJ. Any other
// length gives empty text, which listasProprietariosAdm takes as "leave it out".
QString mascaraCpfCnpjAdm(const QString &documento)
{
    const QString d = documento.trimmed();
    if (d.size() == 11)
        return fgMascaraCpfQualificacao(d);
    if (d.size() == 14)
        return fgMascaraCnpjQualificacao(d);
    return {};
}

// The CEP is kept as a number, so a leading zero is lost: it is put back before the mask.
QString cepDocumentoAdm(const QString &cep)
{
    return fgMascaraCepQualificacao(cep);
}

// The person's residence: "nesta Cidade" when the city is the agency's.
bool naCidadeDaEmpresaAdm(int codigoLocalidade)
{
    return codigoLocalidade == gIsnLocalidadeEmpresa;
}

QString cidadeEstadoAdm(const DadosParte &p)
{
    // Only the city is recapitalized; the state stays as stored, so RECIFE and PE give
    // "Recife-PE".
    return fgCapitalizaTexto(p.Cidade) + u'-' + p.Estado;
}

// The owner's address: street type, street, number, complement and district.
QString enderecoProprietarioAdm(const DadosParte &p)
{
    // Type "Rua", street "das Flores", number "10", complement "Apto 2" and district "Centro" give
    // "Rua. das Flores, 10 Apto 2 - Centro". Type and complement bring their own separators and
    // vanish with them when blank.
    QString t;   // every item from an empty text
    if (temTextoAdm(p.TipoLogradouro))
        t += p.TipoLogradouro + QStringLiteral(". ");
    t += p.Logradouro + QStringLiteral(", ") + p.Numero;
    if (temTextoAdm(p.Complemento))
        t += u' ' + p.Complemento;
    t += QStringLiteral(" - ") + p.Bairro;
    return t;
}

// An owner as read from the contract, with what the shared person data does not hold. A key of 0
// means there is no executor or attorney, and an empty nomeConjuge means no spouse name was found.
struct ProprietarioAdm
{
    DadosParte parte;
    bool espolio = false;
    int inventariante = 0;
    int procurador = 0;
    QString nomeConjuge;
};

struct ImovelAdm
{
    int isn = 0;
    QString tipo, tipoLogradouro, logradouro, numero, complemento, bairro, cep;
};

// Reads the owners in the order of PCT_ISN, which becomes the order of every owner list. The alias
// F used here comes from the joins of fgSqlJuncoesParte, and those joins in turn rely on the alias
// P declared here.
std::vector<ProprietarioAdm> leProprietariosAdm(int ctaIsn)
{
    PoolQuery q;
    // The spouse comes from a MIN subquery instead of a join: an owner with two spouse rows would
    // otherwise come back twice and be repeated in every list.
    q->sql(QStringLiteral("SELECT ") + fgSqlColunasParte()
           + QStringLiteral(", F.PEF_TIP_ESP, F.PES_ISN_INV, F.PES_ISN_PROC, "
                            "(SELECT MIN(C.CJG_NOM) FROM TAB_CJG C WHERE C.PEF_ISN = F.PEF_ISN) AS CJG_NOM "
                            "FROM TAB_PCT PC INNER JOIN TAB_PES P ON P.PES_ISN = PC.PES_ISN")
           + fgSqlJuncoesParte() + QStringLiteral(" WHERE PC.CTA_ISN = :pCtaIsn ORDER BY PC.PCT_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    std::vector<ProprietarioAdm> lidos;
    for (; !q->eof(); q->next()) {
        ProprietarioAdm p;
        p.parte = fgDadosParteDaLinha(*q);
        p.espolio = q->field(QStringLiteral("PEF_TIP_ESP")).asInteger() != 0;
        p.inventariante = q->field(QStringLiteral("PES_ISN_INV")).asInteger();
        p.procurador = q->field(QStringLiteral("PES_ISN_PROC")).asInteger();
        p.nomeConjuge = textoAdm(*q, "CJG_NOM").trimmed();
        lidos.push_back(std::move(p));
    }
    q->close();
    return lidos;
}

// The lists do not all run in step. Names, addresses, RGs and descriptions get one item per owner,
// even an empty one, while CPF/CNPJ, spouses, executors and attorneys skip owners without them.
// With two owners and only the second married, the single spouse item belongs to owner two, so
// lists must not be matched by position.
void listasProprietariosAdm(ListaParametrosAdm &s, const std::vector<ProprietarioAdm> &donos)
{
    QStringList dados, dadosCjg, espolio, dadosRg, nomes, cpfCnpj, enderecos, enderecosCompletos, rgs, conjuges,
        inventariantes, procuradores, senhas;
    for (const ProprietarioAdm &d : donos) {
        const DadosParte &p = d.parte;
        // The two flags ask for the representatives of a company and for the RG of a person. The
        // same owner is worded in several ways because each list below wants a different form.
        dados << QualificaParte(p, true, false);
        dadosCjg << QualificaParteConjuge(p);
        // This list covers all owners: an estate is worded through its executor, any other owner
        // by the plain description without representatives or RG.
        espolio << (d.espolio ? QualificaEspolio(p.Nome, d.inventariante) : QualificaParte(p, false, false));
        dadosRg << QualificaParte(p, false, true);
        nomes << p.Nome;
        const QString documento = mascaraCpfCnpjAdm(p.CpfCnpj);
        if (!documento.isEmpty())
            cpfCnpj << documento;
        const QString endereco = enderecoProprietarioAdm(p);
        enderecos << fgCapitalizaTexto(endereco);
        // Built from the address before capitalization, so that the whole line, city included, is
        // capitalized in a single pass.
        enderecosCompletos << fgCapitalizaTexto(endereco + QStringLiteral(" Cep: ") + cepDocumentoAdm(p.Cep) + u' '
                                                + p.Cidade.toUpper() + u'-' + p.Estado);
        rgs << p.Rg;
        if (!d.nomeConjuge.isEmpty())
            conjuges << d.nomeConjuge;
        // Executors and attorneys are kept only as keys, so their descriptions are looked up here,
        // one call per person.
        if (d.inventariante > 0)
            inventariantes << fgMontaQualificacaoPessoa(d.inventariante);
        if (d.procurador > 0)
            procuradores << fgMontaQualificacaoPessoa(d.procurador);
        senhas << fgSenhaWebPessoa(p.IsnPessoa, p.Nome, p.CpfCnpj);
    }
    s.lista(QStringLiteral("sis_ListaProprietariosDados"), dados);
    s.lista(QStringLiteral("sis_ListaProprietariosDadosCJG"), dadosCjg);
    s.lista(QStringLiteral("sis_ListaPropEspolio"), espolio);
    s.lista(QStringLiteral("sis_ListaPropDadosRG"), dadosRg);
    s.lista(QStringLiteral("sis_ListaProprietariosNomes"), nomes);
    s.lista(QStringLiteral("sis_ListaProprietariosCPFCGC"), cpfCnpj);
    s.lista(QStringLiteral("sis_ListaEndProprietarios"), enderecos);
    s.lista(QStringLiteral("sis_ListaEndPropCompleto"), enderecosCompletos);
    s.lista(QStringLiteral("sis_ListaRGProprietarios"), rgs);
    s.lista(QStringLiteral("sis_ListaConjugesNomes"), conjuges);
    s.lista(QStringLiteral("sis_ListaInventariantes"), inventariantes);
    s.lista(QStringLiteral("sis_ListaProcuradores"), procuradores);
    s.lista(QStringLiteral("sis_ListaSenhaWeb"), senhas);
}

// Returns the properties and adds up their sale values in the same pass. The total is added to
// somaVendas, not assigned, so the caller has to start it at zero.
std::vector<ImovelAdm> leImoveisAdm(int ctaIsn, Currency &somaVendas)
{
    PoolQuery q;
    // The outer joins keep a property that has no type or street type; those texts are then empty.
    // Rows follow IMN_ISN, which sets the order of the property lists.
    q->sql(QStringLiteral("SELECT I.IMO_ISN, I.IMO_DES_LOG, I.IMO_NUM_END, I.IMO_DES_BAI, I.IMO_DES_COM, I.IMO_NUM_CEP, "
                          "I.IMO_VAL_VEN, T.TIM_DES, LG.LOG_DES_TIP FROM TAB_IMN N "
                          "INNER JOIN TAB_IMO I ON I.IMO_ISN = N.IMO_ISN "
                          "LEFT JOIN TAB_TIM T ON T.TIM_ISN = I.TIM_ISN "
                          "LEFT JOIN TAB_LOG LG ON LG.LOG_ISN = I.LOG_ISN "
                          "WHERE N.CTA_ISN = :pCtaIsn ORDER BY N.IMN_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    std::vector<ImovelAdm> lidos;
    for (; !q->eof(); q->next()) {
        ImovelAdm i;
        i.isn = q->field(QStringLiteral("IMO_ISN")).asInteger();
        i.tipo = textoAdm(*q, "TIM_DES").trimmed();
        i.tipoLogradouro = textoAdm(*q, "LOG_DES_TIP").trimmed();
        i.logradouro = textoAdm(*q, "IMO_DES_LOG").trimmed();
        i.numero = textoAdm(*q, "IMO_NUM_END").trimmed();
        i.complemento = textoAdm(*q, "IMO_DES_COM").trimmed();
        i.bairro = textoAdm(*q, "IMO_DES_BAI").trimmed();
        i.cep = textoAdm(*q, "IMO_NUM_CEP").trimmed();
        somaVendas += q->field(QStringLiteral("IMO_VAL_VEN")).asCurrency();
        lidos.push_back(std::move(i));
    }
    q->close();
    return lidos;
}

// The three lists get one item per property in the same order, so the same position means the same
// property in each.
void listasImoveisAdm(ListaParametrosAdm &s, const std::vector<ImovelAdm> &imoveis)
{
    QStringList curtas, completas, caracteristicas;
    for (const ImovelAdm &i : imoveis) {
        QString complemento;
        // The space is part of the complement, so that a property without one adds nothing to the
        // address.
        if (temTextoAdm(i.complemento))
            complemento = u' ' + i.complemento;
        curtas << fgCapitalizaTexto(i.tipo + QStringLiteral(" - ") + i.tipoLogradouro + QStringLiteral(". ") + i.logradouro
                                    + QStringLiteral(", ") + i.numero + QStringLiteral(", ") + complemento
                                    + QStringLiteral(" - ") + i.bairro);
        QString t;   // every item from an empty text
        // In the full form a blank type or street type is left out along with its separator. City
        // and state are not in ImovelAdm and are looked up by the property key.
        if (temTextoAdm(i.tipo))
            t += i.tipo + QStringLiteral(" - ");
        if (temTextoAdm(i.tipoLogradouro))
            t += i.tipoLogradouro + QStringLiteral(". ");
        t += i.logradouro + QStringLiteral(", ") + i.numero + QStringLiteral(", ") + complemento + QStringLiteral(" - ")
             + i.bairro + QStringLiteral(" Cep: ")
             + cepDocumentoAdm(i.cep) + u' '
             + fgPegaCidadeImovel(i.isn) + QStringLiteral(" - ") + fgPegaUfImovel(i.isn);
        completas << fgCapitalizaTexto(t);
        QString caracs;
        fgMontaCaracsImovel(i.isn, caracs);
        // A property without features gets a fixed text instead of an empty item, which keeps this
        // list in step with the other two.
        caracteristicas << (caracs.isEmpty() ? QStringLiteral("CARACS. NÃO CADASTRADAS") : caracs);
    }
    s.lista(QStringLiteral("sis_ListaImoveis"), curtas);
    s.lista(QStringLiteral("sis_ListaImoEndCompleto"), completas);
    s.lista(QStringLiteral("sis_ListaCaracImo"), caracteristicas);
}

// Lists the payees of the contract's owners. An owner with two TAB_PRO rows gives two items in
// each of the three lists, which stay parallel.
void listasFavorecidosAdm(ListaParametrosAdm &s, int ctaIsn)
{
    PoolQuery q;
    // The inner join and the AGE_NUM test leave out payees without a branch number, while a branch
    // without a bank is kept and shows an empty bank name.
    q->sql(QStringLiteral("SELECT R.PRO_NOM_FAV, R.PRO_COD_CPF_FAV, R.PRO_NUM_CON, A.AGE_NUM, B.BCO_NOM FROM TAB_PCT PC "
                          "INNER JOIN TAB_PRO R ON R.PES_ISN = PC.PES_ISN "
                          "INNER JOIN TAB_AGE A ON A.AGE_ISN = R.AGE_ISN "
                          "LEFT JOIN TAB_BCO B ON B.BCO_ISN = A.BCO_ISN "
                          "WHERE PC.CTA_ISN = :pCtaIsn AND A.AGE_NUM IS NOT NULL ORDER BY PC.PCT_ISN, R.PRO_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    QStringList nomes, documentos, contas;
    for (; !q->eof(); q->next()) {
        nomes << textoAdm(*q, "PRO_NOM_FAV");
        // Stored punctuation is stripped before formatting, so the output does not depend on how
        // the number was typed.
        documentos << fgFormataCpfCnpj(fgSomenteDigitos(textoAdm(*q, "PRO_COD_CPF_FAV")));
        contas << QStringLiteral("Banco: ") + textoAdm(*q, "BCO_NOM") + QStringLiteral(", Agência: ")
                      + textoAdm(*q, "AGE_NUM") + QStringLiteral(", Conta Corrente Nº: ") + textoAdm(*q, "PRO_NUM_CON");
    }
    q->close();
    s.lista(QStringLiteral("sis_ListaFavorecidos"), nomes);
    s.lista(QStringLiteral("sis_ListaCPFFavorecido"), documentos);
    s.lista(QStringLiteral("sis_ListaDadosContaFavorecido"), contas);
}

// An extra commission: a number of instalments and a value, which the lists write as a percentage.
struct ComissaoExtraAdm
{
    int parcelas = 0;
    Currency valor;
};

// Kept apart from the list building because the rows are needed twice: first to decide the extra
// commission clause, then to fill the lists.
std::vector<ComissaoExtraAdm> leComissoesExtrasAdm(int ctaIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CEX_NUM_PAR, CEX_VAL FROM TAB_CEX WHERE CTA_ISN = :pCtaIsn ORDER BY CEX_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    std::vector<ComissaoExtraAdm> lidas;
    for (; !q->eof(); q->next())
        lidas.push_back({q->field(QStringLiteral("CEX_NUM_PAR")).asInteger(), q->field(QStringLiteral("CEX_VAL")).asCurrency()});
    q->close();
    return lidas;
}

void listasComissoesExtrasAdm(ListaParametrosAdm &s, const std::vector<ComissaoExtraAdm> &extras)
{
    // Differs from the other lists, which write their markers even when empty. In this case the
    // clause sis_ClausulaComissoesExtras is already written as NAO.
    if (extras.empty())
        return;   // not even the frame lines
    QStringList parcelas, parcelasExtenso, valores, valoresExtenso;
    for (const ComissaoExtraAdm &c : extras) {
        parcelas << QString::number(c.parcelas);
        parcelasExtenso << fgEscreveNumeroExtenso(c.parcelas);
        valores << currToStr(c.valor) + u'%';
        // The figure and its wording come from the same value, so the two parallel lists agree:
        // position n of each describes the same commission.
        valoresExtenso << fgEscreveNumeroExtenso(c.valor.toDouble()) + QStringLiteral(" Por Cento");
    }
    s.lista(QStringLiteral("sis_ListaComExtParc"), parcelas);
    s.lista(QStringLiteral("sis_ListaExtParcExt"), parcelasExtenso);
    s.lista(QStringLiteral("sis_ListaComExtVal"), valores);
    s.lista(QStringLiteral("sis_ListaComExtExt"), valoresExtenso);
}

} // namespace

// Words a party according to the length of its document: 11 characters as a person, 14 as a
// company. Any other length gives empty text. comRg matters only for a person and
// comRepresentantes only for a company, so a flag that does not apply is simply ignored.
QString QualificaParte(const DadosParte &parte, bool comRepresentantes, bool comRg)
{
    QString t;
    const QString documento = parte.CpfCnpj.trimmed();
    if (documento.size() == 11) {
        t = parte.Nome + QStringLiteral(", ") + parte.Nacionalidade.toLower() + QStringLiteral(", ")
            + parte.EstadoCivil.toLower() + QStringLiteral(", ") + parte.Profissao.toLower() + QStringLiteral(", ")
            + QStringLiteral("CPF Nº ") + fgMascaraCpfQualificacao(documento) + QStringLiteral(", ");
        if (comRg && temTextoAdm(parte.Rg))
            t += QStringLiteral("RG Nº ") + parte.Rg + u',';
        if (naCidadeDaEmpresaAdm(parte.CodigoLocalidade))
            t += QStringLiteral("residente nesta Cidade");
        else
            t += QStringLiteral("residente em ") + cidadeEstadoAdm(parte);
    } else if (documento.size() == 14) {
        t = parte.Nome + QStringLiteral(", ") + QStringLiteral("CNPJ Nº ") + fgMascaraCnpjQualificacao(documento)
            + QStringLiteral(", ");
        if (naCidadeDaEmpresaAdm(parte.CodigoLocalidade))
            t += QStringLiteral("com Sede nesta Cidade");
        else
            t += QStringLiteral("com Sede em ") + cidadeEstadoAdm(parte);
        if (comRepresentantes) {
            const std::vector<DadosParte> representantes = fgLeRepresentantesParte(parte.IsnPessoa);
            if (!representantes.empty()) {
                QStringList textos;
                // Representatives are worded with both flags off, so a representative that is
                // itself a company does not bring in its own and the recursion ends after one
                // level. Two of them are joined as "A e B".
                for (const DadosParte &r : representantes)
                    textos << QualificaParte(r, false, false);
                t += QStringLiteral(", neste ato representada por ") + textos.join(QStringLiteral(" e "));
            }
        }
    }
    return t;
}

// Words an estate as the owner's name followed by the executor's description. The key is passed on
// as it stands, so an estate without an executor arrives here with 0.
QString QualificaEspolio(const QString &nome, int isnInventariante)
{
    QString t = nome + QStringLiteral(",representado neste ato por seu inventariante ");
    try {
        t += QualificaParte(fgLeDadosParte(isnInventariante), false, false);
    } catch (const std::exception &e) {
        // A failed read does not stop the document. The concatenation never took place, so the
        // text ends right after "inventariante "; the user sees a box and the cause goes to the
        // log.
        fgMostraMensagem(QStringLiteral("Erro carregando dados do espolio"), QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro carregando dados do espolio .. ") + QString::fromUtf8(e.what()));
    }
    return t;
}

// Words an owner together with the spouse and the full address. The first part is built outside
// the try, so whatever fails later, the owner's own data is still returned.
QString QualificaParteConjuge(const DadosParte &parte)
{
    QString t = parte.Nome + QStringLiteral(", ") + parte.Nacionalidade.toLower() + QStringLiteral(", ")
                + parte.EstadoCivil.toLower() + QStringLiteral(", ") + parte.Profissao.toLower() + QStringLiteral(", ")
                + QStringLiteral("CPF Nº ") + fgMascaraCpfQualificacao(parte.CpfCnpj) + QStringLiteral(", ")
                + QStringLiteral("RG Nº ") + parte.Rg + QStringLiteral(", ");
    try {
        bool comConjuge = false;
        // Without a person key there is nothing to look up, and the text goes on as for someone
        // with no spouse.
        if (parte.IsnPessoa > 0) {
            PoolQuery q;
            // The country hangs on outer joins through the spouse's locality and state, so a
            // spouse without a locality is still found, with that text empty.
            q->sql(QStringLiteral("SELECT C.CJG_NOM, C.CJG_TIP_SEX, C.CJG_NUM_CPF, PAI.PAI_NOM FROM TAB_PEF F "
                                  "INNER JOIN TAB_CJG C ON C.PEF_ISN = F.PEF_ISN "
                                  "LEFT JOIN TAB_LOC L ON L.LOC_ISN = C.LOC_ISN "
                                  "LEFT JOIN TAB_EST E ON E.EST_ISN = L.EST_ISN "
                                  "LEFT JOIN TAB_PAI PAI ON PAI.PAI_ISN = E.PAI_ISN "
                                  "WHERE F.PES_ISN = :pPesIsn ORDER BY C.CJG_ISN"));
            q->param(QStringLiteral("pPesIsn")) = parte.IsnPessoa;
            q->open();
            // Only the first spouse row by CJG_ISN is used, even when there are several.
            if (!q->eof()) {
                comConjuge = true;
                // A nonzero CJG_TIP_SEX gives "e sua esposa", zero gives "e seu esposo".
                t += (q->field(QStringLiteral("CJG_TIP_SEX")).asInteger() != 0 ? QStringLiteral("e sua esposa ")
                                                                                  : QStringLiteral("e seu esposo "))
                     + textoAdm(*q, "CJG_NOM") + QStringLiteral(", ") + textoAdm(*q, "PAI_NOM").toLower()
                     + QStringLiteral(", CPF Nº ") + fgFormataCpfCnpj(fgSomenteDigitos(textoAdm(*q, "CJG_NUM_CPF")));
            }
            q->close();
        }
        const bool aqui = naCidadeDaEmpresaAdm(parte.CodigoLocalidade);
        // The spouse part ends without a comma, so the wording for a couple starts with one.
        // Without a spouse the text still ends in the ", " after the RG, so no comma is added.
        // Changing either ending means changing both.
        if (comConjuge)
            t += aqui ? QStringLiteral(", ambos residentes nesta Cidade a ") : QStringLiteral(", ambos residentes a ");
        else
            t += aqui ? QStringLiteral("residente nesta Cidade a ") : QStringLiteral("residente a ");
        // From here each part brings its own separator and is skipped with it when blank: number
        // "10", no complement and district "Centro" give ", 10 Centro".
        if (temTextoAdm(parte.TipoLogradouro))
            t += fgCapitalizaTexto(parte.TipoLogradouro) + QStringLiteral(". ");
        t += fgCapitalizaTexto(parte.Logradouro);
        if (temTextoAdm(parte.Numero))
            t += QStringLiteral(", ") + parte.Numero;
        if (temTextoAdm(parte.Complemento))
            t += u' ' + fgCapitalizaTexto(parte.Complemento);
        if (temTextoAdm(parte.Bairro))
            t += u' ' + fgCapitalizaTexto(parte.Bairro);
        const QString cep = fgMascaraCepQualificacao(parte.Cep);
        if (!cep.isEmpty())
            t += QStringLiteral(" Cep: ") + cep;
        if (temTextoAdm(parte.Cidade))
            t += u' ' + fgCapitalizaTexto(parte.Cidade);
        if (temTextoAdm(parte.Estado))
            t += u'-' + parte.Estado;
    } catch (const std::exception &e) {
        // Unlike QualificaEspolio, a failure here is only logged, with no box for the user. The
        // text gathered up to that point is returned.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
    return t;
}

// Fills the list from scratch and returns the document's file name, the same one written in the
// DocSaida line. Whatever the caller had in the list is lost.
QString MontaParametrosContratoAdm(int ctaIsn, QStringList &parametros)
{
    parametros.clear();
    // The section headers go in first, and in this order, because every later line is placed by
    // looking for its section.
    parametros << kSecaoGeraisAdm << kSecaoClausulasAdm << kSecaoEspecificosAdm << kSecaoListasAdm;
    ListaParametrosAdm s{parametros};

    PoolQuery c;
    c->sql(QStringLiteral("SELECT * FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
    c->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    c->open();
    const QString codigo = textoAdm(*c, "CTA_DES");
    QString nome;
    // Only unaccented letters and digits go into the file name: the code "A-12/2024" gives
    // "A122024.DOC".
    for (const QChar ch : codigo)
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))
            nome += ch;
    nome += QStringLiteral(".DOC");
    fgInsereLinhaSecao(parametros, kSecaoGeraisAdm, QStringLiteral("DocSaida=") + nome);

    const QDate dataContrato = dataDoCampoAdm(*c, "CTA_DAT");
    // Today's date comes from the server, so the document does not depend on the workstation's
    // clock.
    const QDate hoje = fgPegaDataServidor();
    const int dia = c->field(QStringLiteral("CTA_NUM_DIA")).asInteger();
    const Currency taxa = c->field(QStringLiteral("CTA_VAL_COM_ALU")).asCurrency();
    s.especifico(QStringLiteral("sis_CodigoContrato="), codigo);
    s.especifico(QStringLiteral("sis_DataContratoEx="), dataPorExtensoAdm(dataContrato));
    s.especifico(QStringLiteral("sis_DataAtual="), fgFormataDataExtenso(hoje) + u'.');
    s.especifico(QStringLiteral("sis_DatAtuExtenso="), dataPorExtensoAdm(hoje));
    // The term line carries only the year of the contract date and stays empty when there is no
    // date.
    s.especifico(QStringLiteral("sis_Vigencia="), dataContrato.isValid() ? formatDateTime(QStringLiteral("yyyy"), dataContrato)
                                                                         : QString());
    s.especifico(QStringLiteral("sis_DiaPrestContas="), QString::number(dia));
    s.especifico(QStringLiteral("sis_PrestContasExtenso="), fgEscreveNumeroExtenso(dia));
    s.especifico(QStringLiteral("sis_ValorComissaoAluguel="), formatCurr(QStringLiteral("##0.00\"%\""), taxa));
    s.especifico(QStringLiteral("sis_ComissaoExtenso="), fgEscreveNumeroExtenso(taxa.toDouble()) + QStringLiteral(" Por Cento"));
    const Field tipoVenda = c->field(QStringLiteral("CTA_TIP_COM_VEN"));
    const Currency venda = c->field(QStringLiteral("CTA_VAL_COM_VEN")).asCurrency();
    // Type 1 writes the sale commission as an amount of money, with its wording in currency. Type
    // 0 or null writes it as a percentage. Any other type writes neither of the two lines.
    if (!tipoVenda.isNull() && tipoVenda.asInteger() == 1) {
        s.especifico(QStringLiteral("sis_ComissaoVenda="), formatCurr(QStringLiteral("#,##0.00"), venda));
        s.especifico(QStringLiteral("sis_ComissaoVenExtenso="), fgEscreveValorExtenso(venda.toDouble()));
    } else if (tipoVenda.isNull() || tipoVenda.asInteger() == 0) {
        s.especifico(QStringLiteral("sis_ComissaoVenda="), formatCurr(QStringLiteral("#0.00\"%\""), venda));
        s.especifico(QStringLiteral("sis_ComissaoVenExtenso="),
                     fgEscreveNumeroExtenso(venda.toDouble()) + QStringLiteral(" Por Cento"));
    }
    s.especifico(QStringLiteral("sis_ObservacoesGerais="), textoAdm(*c, "CTA_OBS"));
    // At least two digits: 6 months are written as "06".
    s.especifico(QStringLiteral("sis_QtdMesesGarantia="),
                 formatFloat(QStringLiteral("00"), c->field(QStringLiteral("CTA_QTD_MES_GAR")).asInteger()));

    // Only the value 1 counts as yes; 0 and other values give NAO. The lambda reads the open
    // contract row by reference, so it must not be called after the close below.
    const auto sim = [&c](const char *coluna) { return c->field(QLatin1String(coluna)).asInteger() == 1; };
    s.clausula(QStringLiteral("sis_ClausulaGarantiaRestauracao"), sim("CTA_TIP_RES"));
    s.clausula(QStringLiteral("sis_ClausulaGarantiaAluguel"), sim("CTA_TIP_ALU"));
    s.clausula(QStringLiteral("sis_ClausulaGarantiaEncargos"), sim("CTA_TIP_ENC"));
    s.clausula(QStringLiteral("sis_ClausulaComissaoSobreEncargos"), sim("CTA_TIP_COM_ENC"));
    s.clausula(QStringLiteral("sis_ClausulaComissaoSobreVistoria"), sim("CTA_TIP_COM_VIS"));
    s.clausula(QStringLiteral("sis_ClausulaDespesaPlacas"), sim("CTA_TIP_DEB_PLA"));
    c->close();

    const std::vector<ComissaoExtraAdm> extras = leComissoesExtrasAdm(ctaIsn);
    // The same rows decide this clause and later fill the lists, so a SIM here goes with
    // commission lists that are present.
    fgInsereLinhaSecao(parametros, kSecaoClausulasAdm,
                       extras.empty() ? QStringLiteral("sis_ClausulaComissoesExtras=NAO")
                                      : QStringLiteral("sis_ClausulaComissoesExtras=SIM"));

    // The properties are read before the owners because the sale total needs them; the rows are
    // kept for the lists further down.
    Currency somaVendas;
    const std::vector<ImovelAdm> imoveis = leImoveisAdm(ctaIsn, somaVendas);
    s.especifico(QStringLiteral("sis_ValVenda="), formatCurr(QStringLiteral("#,##0.00"), somaVendas));
    s.especifico(QStringLiteral("sis_ValorVendaExtenso="), fgEscreveValorExtenso(somaVendas.toDouble()));

    // The calls set the order inside the lists section, since each line goes to its end: owners,
    // properties, payees and then extra commissions.
    listasProprietariosAdm(s, leProprietariosAdm(ctaIsn));
    listasImoveisAdm(s, imoveis);
    listasFavorecidosAdm(s, ctaIsn);
    listasComissoesExtrasAdm(s, extras);
    return nome;
}

ConstrutorDocumento fgConstrutorParametrosContratoAdm(int ctaIsn)
{
    // The key is captured by value, so the function can be kept and called later. The contract is
    // read at that call, not when the function is created, and the widget argument is not used.
    return [ctaIsn](QWidget *, QStringList &parametros) { return MontaParametrosContratoAdm(ctaIsn, parametros); };
}
