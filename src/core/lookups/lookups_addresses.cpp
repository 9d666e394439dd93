/*
 * Turns the key of a person, property, locality, state, district, street type or contract into
 * address text, or an integer code for two of the locality lookups. Single-column answers go
 * straight through the lookup helpers with a statement, its bound keys and the column to read.
 * Answers built from several columns pass a small function that reads the row and hands its parts
 * to a shared formatter. Billing addresses take two reads, the contract's kind first and then the
 * row that kind points to. Apart from the constant bind names nothing is kept between calls, so
 * the routines can be called in any order.
 */
#include "core/lookups/lookups_addresses.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"
#include "core/text/address_lines.h"
#include "core/text/report_texts.h"
#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

namespace {

// Bind names are written without the colon and must match the :pPesIsn, :pImoIsn and :pConIsn
// markers inside the statements, so renaming one means editing the SQL texts too.
const QString kPesIsn = QStringLiteral("pPesIsn");
const QString kImoIsn = QStringLiteral("pImoIsn");
const QString kConIsn = QStringLiteral("pConIsn");

// Takes the column name as a UTF-16 literal, which must end in a zero character because fromUtf16
// is given no length. The name has to be a column or alias of the statement that opened q.
QString campo(const Query &q, const char16_t *coluna)
{
    return q.field(QString::fromUtf16(coluna)).asString();
}

// CEPs are stored as numbers, so one beginning with zero comes back with seven digits;
// the zero goes back before any mask or cut.
QString cepOitoDigitos(const QString &cep)
{
    // With the number 1310100 this gives 01310100. A text that already has eight digits needs no
    // zeros.
    return fgPreencheEsquerda(cep, u'0', 8);
}

// Type ". " street "," number " " complement [" " district], each only when filled.
QString enderecoPorPartes(const Query &q, bool comBairro)
{
    // These names tie the function to the select list in enderecoPessoaPorPartes; a column dropped
    // there must be dropped here as well.
    const QString tipo = campo(q, u"LOG_DES_TIP");
    const QString logradouro = campo(q, u"PES_DES_LOG");
    const QString numero = campo(q, u"PES_NUM_END");
    const QString complemento = campo(q, u"PES_DES_COM");
    const QString bairro = campo(q, u"PES_DES_BAI");
    QString linha;
    // Each separator belongs to the part beside it, so a missing part takes its separator along.
    // RUA, DAS FLORES, 10, AP 2 and CENTRO give "RUA. DAS FLORES,10 AP 2 CENTRO"; without the
    // number the same address reads "RUA. DAS FLORES AP 2 CENTRO".
    if (!tipo.isEmpty())
        linha += tipo + QStringLiteral(". ");
    if (!logradouro.isEmpty())
        linha += logradouro;
    if (!numero.isEmpty())
        linha += QStringLiteral(",") + numero;
    if (!complemento.isEmpty())
        linha += QStringLiteral(" ") + complemento;
    // The district needs both the caller's wish and a filled column, so asking for it never leaves
    // a trailing blank.
    if (comBairro && !bairro.isEmpty())
        linha += QStringLiteral(" ") + bairro;
    return linha;
}

// Reads the district even when comBairro is off, which lets one statement serve both public
// variants. The LEFT JOIN keeps a person whose street type is not set; an INNER JOIN would lose
// the whole address.
QString enderecoPessoaPorPartes(int pesIsn, bool comBairro)
{
    return lookupRow(QStringLiteral("SELECT LOG.LOG_DES_TIP, PES.PES_DES_LOG, PES.PES_NUM_END, PES.PES_DES_COM, "
                                    "PES.PES_DES_BAI "
                                    "FROM TAB_PES PES LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PES.PES_COD_LOG) "
                                    "WHERE PES.PES_ISN = :pPesIsn"),
                     {{kPesIsn, pesIsn}}, QString(),
                     [comBairro](const Query &q) { return enderecoPorPartes(q, comBairro); });
}

// The statement that reads one billing address by its kind; every kind names its columns
// alike.
QString sqlEnderecoCobranca(int tipo)
{
    // The aliases TIPO, LOGRADOURO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE and UF are the
    // contract with enderecoCobranca, which reads the row by them whatever the kind. A new kind
    // must supply the same eight and use pPesIsn or pConIsn as its key.
    switch (tipo) {
    // The person's own address, found by pPesIsn. The contract has no part in this statement, so
    // the caller must pass the right person for the contract.
    case codes::endereco_cobranca::Cliente:
        return QStringLiteral(
            "SELECT LOG.LOG_DES_TIP AS TIPO, PES.PES_DES_LOG AS LOGRADOURO, PES.PES_NUM_END AS NUMERO, "
            "PES.PES_DES_COM AS COMPLEMENTO, PES.PES_DES_BAI AS BAIRRO, PES.PES_NUM_CEP AS CEP, "
            "LOC.LOC_NOM AS CIDADE, EST.EST_SIG AS UF "
            "FROM TAB_PES PES "
            "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PES.PES_COD_LOG) "
            "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC) "
            "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
            "WHERE PES.PES_ISN = :pPesIsn");
    // The address of a property tied to the contract through TAB_UNC. The caller reads one row, so
    // with several properties the ORDER BY makes the one with the lowest UNC_ISN win every time.
    // The INNER JOIN means a contract without a property gives no row at all.
    case codes::endereco_cobranca::Imovel:
        return QStringLiteral(
            "SELECT LOG.LOG_DES_TIP AS TIPO, IMO.IMO_DES_LOG AS LOGRADOURO, IMO.IMO_NUM_END AS NUMERO, "
            "IMO.IMO_DES_COM AS COMPLEMENTO, IMO.IMO_DES_BAI AS BAIRRO, IMO.IMO_NUM_CEP AS CEP, "
            "LOC.LOC_NOM AS CIDADE, EST.EST_SIG AS UF "
            "FROM TAB_UNC UNC "
            "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = UNC.IMO_ISN) "
            "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
            "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
            "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
            "WHERE UNC.CON_ISN = :pConIsn "
            "ORDER BY UNC.UNC_ISN");
    // The employer's address from TAB_PEF, again found by person and not by contract. Its street
    // type and locality have their own key columns, ending in _EMP.
    case codes::endereco_cobranca::EmpregadorCliente:
        return QStringLiteral(
            "SELECT LOG.LOG_DES_TIP AS TIPO, PEF.PEF_DES_LOG_EMP AS LOGRADOURO, PEF.PEF_NUM_END_EMP AS NUMERO, "
            "PEF.PEF_DES_COM_EMP AS COMPLEMENTO, PEF.PEF_DES_BAI_EMP AS BAIRRO, PEF.PEF_NUM_CEP_EMP AS CEP, "
            "LOC.LOC_NOM AS CIDADE, EST.EST_SIG AS UF "
            "FROM TAB_PEF PEF "
            "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PEF.PEF_COD_LOG_EMP) "
            "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PEF.PEF_COD_LOC_EMP) "
            "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
            "WHERE PEF.PES_ISN = :pPesIsn");
    // The mailing address typed on the contract itself, so pesIsn plays no part here.
    case codes::endereco_cobranca::Correspondencia:
        return QStringLiteral(
            "SELECT LOG.LOG_DES_TIP AS TIPO, CON.CON_DES_LOG_COR AS LOGRADOURO, CON.CON_NUM_END_COR AS NUMERO, "
            "CON.CON_DES_COM_COR AS COMPLEMENTO, CON.CON_DES_BAI_COR AS BAIRRO, CON.CON_NUM_CEP_COR AS CEP, "
            "LOC.LOC_NOM AS CIDADE, EST.EST_SIG AS UF "
            "FROM TAB_CON CON "
            "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = CON.CON_COD_LOG_COR) "
            "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = CON.CON_COD_LOC_COR) "
            "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
            "WHERE CON.CON_ISN = :pConIsn");
    // A kind outside the four gives an empty statement, which enderecoCobranca takes as "no
    // address" and never sends to the database.
    default:
        return QString();
    }
}

// Wraps the output parameter of fgRemoveQuebrasLinha in a return value, so a part can be replaced
// in one assignment.
QString semQuebras(const QString &texto)
{
    QString resultado;
    fgRemoveQuebrasLinha(texto, resultado);
    return resultado;
}

// Both billing routines: the contract's kind, then one row of that kind on the same pool
// query. `mala` is the mail merge's variant (no district in the line, parts as read).
QString enderecoCobranca(QString &bairro, QString &cidade, QString &estado, QString &cep, int conIsn, int pesIsn,
                         bool bairroNaLinha, bool mala, QString &linha)
{
    // Cleared first so that the early returns below answer an empty line and not the caller's old
    // text. Those returns leave bairro, cidade, estado and cep as the caller passed them, so a
    // caller that reuses its variables should look at linha before trusting the rest.
    linha.clear();
    PoolQuery q;
    openLookup(*q, QStringLiteral("Select CON_TIP_END_COB   From TAB_CON             Where CON_ISN = :pConIsn "),
               {{kConIsn, conIsn}});
    if (q->eof())
        return linha;
    // The kind must be copied out before the second openLookup, which reuses the same query and
    // replaces this row. It is needed again further down, to pick the line-break handling.
    const int tipo = q->field(QStringLiteral("CON_TIP_END_COB")).asInteger();
    const QString sql = sqlEnderecoCobranca(tipo);
    if (sql.isEmpty())
        return linha;
    // Both keys are passed whatever the kind, although each statement names just one of them:
    // pPesIsn for the client and employer kinds, pConIsn for the property and mailing kinds.
    openLookup(*q, sql, {{kPesIsn, pesIsn}, {kConIsn, conIsn}});
    if (q->eof())
        return linha;

    QString tipoLogradouro = campo(*q, u"TIPO");
    QString logradouro = campo(*q, u"LOGRADOURO");
    QString numero = campo(*q, u"NUMERO");
    QString complemento = campo(*q, u"COMPLEMENTO");
    bairro = campo(*q, u"BAIRRO");
    // A break left inside a part would split an address meant for one line. The other three kinds,
    // and the mail merge, skip this block and go on with the parts as read.
    if (tipo == codes::endereco_cobranca::Imovel && !mala) {
        // Property addresses are typed in multi-line edits and may carry line breaks.
        tipoLogradouro = semQuebras(tipoLogradouro);
        logradouro = semQuebras(logradouro);
        numero = semQuebras(numero);
        complemento = semQuebras(complemento);
        // An empty district becomes one blank in the caller's variable too, so for this kind a
        // test with isEmpty() does not reveal a missing district. The mail merge still gets it
        // empty.
        if (bairro.isEmpty())
            bairro = QStringLiteral(" ");
    }
    // City and state travel in their own outputs and are never added to the line. Both come
    // through LEFT JOINs, the state by way of the locality, so an address without a locality has
    // neither.
    cidade = campo(*q, u"CIDADE");
    estado = campo(*q, u"UF");

    linha = fgFormataEndereco(tipoLogradouro, logradouro, numero, complemento);
    // The blank is added without testing the district, unlike in enderecoPorPartes, so an empty
    // district leaves the line ending in a blank.
    if (bairroNaLinha && !mala)
        linha += QStringLiteral(" ") + bairro;

    QString cepLido = campo(*q, u"CEP");
    // The test keeps an empty CEP away from the zero padding, which is meant for numbers that lost
    // their leading zero.
    if (!cepLido.isEmpty())
        cepLido = cepOitoDigitos(cepLido);
    // The cut counts on eight digits: 1310100, padded to 01310100, gives 01310-100, where the
    // unpadded number would give 13101-00. An empty CEP comes out as a lone "-", so callers cannot
    // use isEmpty() to detect it.
    cep = cepLido.mid(0, 5) + QStringLiteral("-") + cepLido.mid(5, 3);
    // The return value and linha hold the same text; callers may use either.
    return linha;
}

} // namespace

// --- Person addresses -----------------------------------------------------------------

QString fgPegaEnderecoPessoa(int pesIsn, bool comCep, bool espacado)
{
    // The third argument is the answer when the person does not exist, here an empty text. The
    // function after it runs on the row found.
    return lookupRow(
        QStringLiteral("SELECT LOG.LOG_DES_TIP, PES.PES_DES_LOG, PES.PES_NUM_END, PES.PES_DES_COM, PES.PES_NUM_CEP "
                       "FROM TAB_PES PES LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PES.PES_COD_LOG) "
                       "WHERE PES.PES_ISN = :pPesIsn"),
        {{kPesIsn, pesIsn}}, QString(), [&](const Query &q) {
            const QString tipo = campo(q, u"LOG_DES_TIP");
            const QString logradouro = campo(q, u"PES_DES_LOG");
            const QString numero = campo(q, u"PES_NUM_END");
            const QString complemento = campo(q, u"PES_DES_COM");
            // espacado picks between two formatters fed with the same four parts, so it changes
            // the layout and not the content.
            QString linha = espacado ? fgFormataEndereco(tipo, logradouro, numero, complemento)
                                     : fgFormataEnderecoCompacto(tipo, logradouro, numero, complemento);
            // The null test drops the " CEP: " label together with the number. In the mask the 0
            // between the semicolons says the dash is not part of the data, so it expects bare
            // digits: 1310100 is padded to 01310100 and shown as 01310-100.
            if (comCep && !q.field(QStringLiteral("PES_NUM_CEP")).isNull())
                linha += QStringLiteral(" CEP: ") +
                         formatMaskText(QStringLiteral("99999-999;0;_"), cepOitoDigitos(campo(q, u"PES_NUM_CEP")));
            return linha;
        });
}

QString fgPegaEnderecoBairroPessoa(int pesIsn)
{
    return enderecoPessoaPorPartes(pesIsn, true);
}

QString fgPegaEnderecoResumidoPessoa(int pesIsn)
{
    return enderecoPessoaPorPartes(pesIsn, false);
}

QString fgPegaNumeroEnderecoPessoa(int pesIsn)
{
    // The number is handled as text, like the other parts of an address.
    return lookupText(QStringLiteral("SELECT PES_NUM_END FROM TAB_PES WHERE PES_ISN = :pPesIsn"), {{kPesIsn, pesIsn}},
                      QStringLiteral("PES_NUM_END"));
}

QString fgPegaBairroPessoa(int pesIsn)
{
    return lookupText(QStringLiteral("SELECT PES_DES_BAI FROM TAB_PES WHERE PES_ISN = :pPesIsn"), {{kPesIsn, pesIsn}},
                      QStringLiteral("PES_DES_BAI"));
}

QString fgPegaCidadePessoa(int pesIsn)
{
    // TAB_PES keeps its locality key in PES_COD_LOC and its street type key in PES_COD_LOG, while
    // TAB_IMO uses LOC_ISN and LOG_ISN. Mind this when copying a statement from one side to the
    // other.
    return lookupText(QStringLiteral("SELECT LOC.LOC_NOM FROM TAB_PES PES "
                                     "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC) "
                                     "WHERE PES.PES_ISN = :pPesIsn"),
                      {{kPesIsn, pesIsn}}, QStringLiteral("LOC_NOM"));
}

QString fgPegaUfPessoa(int pesIsn)
{
    // The state is reached through the locality, not stored on the person, so a person without a
    // locality has no state either.
    return lookupText(QStringLiteral("SELECT EST.EST_SIG FROM TAB_PES PES "
                                     "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC) "
                                     "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                                     "WHERE PES.PES_ISN = :pPesIsn"),
                      {{kPesIsn, pesIsn}}, QStringLiteral("EST_SIG"));
}

QString fgPegaCepPessoa(int pesIsn)
{
    // Answers the padded digits without a dash, 01310100 for a stored 1310100. Callers wanting the
    // dash must add it themselves.
    return lookupRow(QStringLiteral("SELECT PES_NUM_CEP FROM TAB_PES WHERE PES_ISN = :pPesIsn"), {{kPesIsn, pesIsn}},
                     QString(), [](const Query &q) { return cepOitoDigitos(campo(q, u"PES_NUM_CEP")); });
}

// --- Property addresses ---------------------------------------------------------------

QString fgPegaEnderecoImovel(int imoIsn, bool espacado)
{
    // A property that is not found answers one blank, not an empty text, as do the three routines
    // after this one. Callers must trim before testing for emptiness.
    return lookupRow(QStringLiteral("SELECT LOG.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM "
                                    "FROM TAB_IMO IMO LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
                                    "WHERE IMO.IMO_ISN = :pImoIsn"),
                     {{kImoIsn, imoIsn}}, QStringLiteral(" "), [espacado](const Query &q) {
                         const QString tipo = campo(q, u"LOG_DES_TIP");
                         const QString logradouro = campo(q, u"IMO_DES_LOG");
                         const QString numero = campo(q, u"IMO_NUM_END");
                         const QString complemento = campo(q, u"IMO_DES_COM");
                         return espacado ? fgFormataEndereco(tipo, logradouro, numero, complemento)
                                         : fgFormataEnderecoCompacto(tipo, logradouro, numero, complemento);
                     });
}

QString fgPegaLogradouroImovel(int imoIsn)
{
    return lookupRow(QStringLiteral("SELECT LOG.LOG_DES_TIP, IMO.IMO_DES_LOG "
                                    "FROM TAB_IMO IMO LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
                                    "WHERE IMO.IMO_ISN = :pImoIsn"),
                     {{kImoIsn, imoIsn}}, QStringLiteral(" "), [](const Query &q) {
                         // Street type and name alone; leaving the number and complement to the
                         // sibling routines lets a caller place them elsewhere.
                         return fgFormataLogradouro(campo(q, u"LOG_DES_TIP"), campo(q, u"IMO_DES_LOG"));
                     });
}

QString fgPegaLogradouroNumeroImovel(int imoIsn)
{
    return lookupRow(QStringLiteral("SELECT LOG.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END "
                                    "FROM TAB_IMO IMO LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
                                    "WHERE IMO.IMO_ISN = :pImoIsn"),
                     {{kImoIsn, imoIsn}}, QStringLiteral(" "), [](const Query &q) {
                         return fgFormataLogradouroNumero(campo(q, u"LOG_DES_TIP"), campo(q, u"IMO_DES_LOG"),
                                                          campo(q, u"IMO_NUM_END"));
                     });
}

QString fgPegaEnderecoCompletoImovel(int imoIsn)
{
    // Four LEFT JOINs keep the property's row when its type, street type, locality or state is
    // missing; the matching part then has no value and the rest still prints.
    return lookupRow(QStringLiteral("SELECT TIM.TIM_DES_ABR, LOG.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, "
                                    "IMO.IMO_DES_COM, IMO.IMO_DES_BAI, IMO.IMO_NUM_CEP, LOC.LOC_NOM, EST.EST_SIG "
                                    "FROM TAB_IMO IMO "
                                    "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN) "
                                    "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
                                    "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
                                    "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                                    "WHERE IMO.IMO_ISN = :pImoIsn"),
                     {{kImoIsn, imoIsn}}, QStringLiteral(" "), [](const Query &q) {
                         // The nine parts are passed by position, so their order must follow the
                         // formatter's parameters; swapping two texts would still compile. The CEP
                         // goes in as read, without cepOitoDigitos.
                         return fgFormataEnderecoCompleto(campo(q, u"TIM_DES_ABR"), campo(q, u"LOG_DES_TIP"),
                                                          campo(q, u"IMO_DES_LOG"), campo(q, u"IMO_NUM_END"),
                                                          campo(q, u"IMO_DES_COM"), campo(q, u"IMO_DES_BAI"),
                                                          campo(q, u"IMO_NUM_CEP"), campo(q, u"LOC_NOM"),
                                                          campo(q, u"EST_SIG"));
                     });
}

QString fgPegaBairroImovel(int imoIsn)
{
    return lookupText(QStringLiteral("SELECT IMO_DES_BAI FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                      QStringLiteral("IMO_DES_BAI"));
}

QString fgPegaBairroExtensoImovel(int imoIsn)
{
    return lookupRow(QStringLiteral("SELECT BAI.BAI_NOM_EXT, IMO.IMO_DES_BAI "
                                    "FROM TAB_IMO IMO LEFT JOIN TAB_BAI BAI ON (BAI.BAI_ISN = IMO.BAI_ISN) "
                                    "WHERE IMO.IMO_ISN = :pImoIsn"),
                     {{kImoIsn, imoIsn}}, QString(), [](const Query &q) {
                         // The registered full name wins. The district typed on the property
                         // stands in when there is no TAB_BAI row or its BAI_NOM_EXT is empty.
                         const QString extenso = campo(q, u"BAI_NOM_EXT");
                         return extenso.isEmpty() ? campo(q, u"IMO_DES_BAI") : extenso;
                     });
}

QString fgPegaCepImovel(int imoIsn)
{
    // Gives the CEP as stored, without the padding of fgPegaCepPessoa, so a stored 1310100 comes
    // back with seven digits.
    return lookupText(QStringLiteral("SELECT IMO_NUM_CEP FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                      QStringLiteral("IMO_NUM_CEP"));
}

QString fgPegaCidadeImovel(int imoIsn)
{
    return lookupText(QStringLiteral("SELECT LOC.LOC_NOM FROM TAB_IMO IMO "
                                     "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn"),
                      {{kImoIsn, imoIsn}}, QStringLiteral("LOC_NOM"));
}

QString fgPegaUfImovel(int imoIsn)
{
    return lookupText(QStringLiteral("SELECT EST.EST_SIG FROM TAB_IMO IMO "
                                     "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
                                     "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn"),
                      {{kImoIsn, imoIsn}}, QStringLiteral("EST_SIG"));
}

QString fgPegaEstadoImovel(int imoIsn)
{
    // Same path as fgPegaUfImovel, but answers the state's full name where that one answers its
    // abbreviation.
    return lookupText(QStringLiteral("SELECT EST.EST_NOM FROM TAB_IMO IMO "
                                     "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
                                     "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn"),
                      {{kImoIsn, imoIsn}}, QStringLiteral("EST_NOM"));
}

QString fgPegaPaisImovel(int imoIsn)
{
    // No text of its own: the line is the stamp, a blank and the engine's message.
    return lookupOrLog(QStringLiteral(" "), QString(), [imoIsn] {
        // The country hangs from the state, the state from the locality and the locality from the
        // property, so a gap at any step leaves it without a value.
        return lookupText(QStringLiteral("SELECT PAI.PAI_NOM FROM TAB_IMO IMO "
                                         "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = IMO.LOC_ISN) "
                                         "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                                         "LEFT JOIN TAB_PAI PAI ON (PAI.PAI_ISN = EST.PAI_ISN) "
                                         "WHERE IMO.IMO_ISN = :pImoIsn"),
                          {{kImoIsn, imoIsn}}, QStringLiteral("PAI_NOM"));
    });
}

QString fgPegaNomeLogradouroImovel(int imoIsn)
{
    // The street name alone, without its type. This routine and the next two log a database error
    // and answer empty, whereas fgPegaBairroImovel and its neighbours have no such wrapper.
    return lookupOrLog(QStringLiteral("Erro carregando logradouro do imovel .. "), QString(), [imoIsn] {
        return lookupText(QStringLiteral("SELECT IMO_DES_LOG FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"),
                          {{kImoIsn, imoIsn}}, QStringLiteral("IMO_DES_LOG"));
    });
}

QString fgPegaNumeroEnderecoImovel(int imoIsn)
{
    return lookupOrLog(QStringLiteral("Erro pegando numero do endereco do imóvel .. "), QString(), [imoIsn] {
        return lookupText(QStringLiteral("SELECT IMO_NUM_END FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"),
                          {{kImoIsn, imoIsn}}, QStringLiteral("IMO_NUM_END"));
    });
}

QString fgPegaComplementoImovel(int imoIsn)
{
    return lookupOrLog(QStringLiteral("Erro pegando complemento do endereco do imóvel .. "), QString(), [imoIsn] {
        return lookupText(QStringLiteral("SELECT IMO_DES_COM FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"),
                          {{kImoIsn, imoIsn}}, QStringLiteral("IMO_DES_COM"));
    });
}

// --- Localities, states, districts and streets -------------------------------------------

QString fgPegaNomeLocalidade(int locIsn)
{
    return lookupText(QStringLiteral("SELECT LOC_NOM FROM TAB_LOC WHERE LOC_ISN = :pLocIsn"),
                      {{QStringLiteral("pLocIsn"), locIsn}}, QStringLiteral("LOC_NOM"));
}

int fgPegaCodigoIbgeLocalidade(int locIsn)
{
    return lookupInteger(QStringLiteral("SELECT LOC_COD_MUN_IBGE FROM TAB_LOC WHERE LOC_ISN = :pLocIsn"),
                         {{QStringLiteral("pLocIsn"), locIsn}}, QStringLiteral("LOC_COD_MUN_IBGE"));
}

int fgPegaEstadoLocalidade(int locIsn)
{
    // The key is taken from the joined TAB_EST row, not from TAB_LOC, so a locality pointing at a
    // state that does not exist yields NULL and not the dangling key.
    return lookupInteger(QStringLiteral("SELECT EST.EST_ISN FROM TAB_LOC LOC "
                                        "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                                        "WHERE LOC.LOC_ISN = :pLocIsn"),
                         {{QStringLiteral("pLocIsn"), locIsn}}, QStringLiteral("EST_ISN"));
}

QString fgPegaSiglaEstado(int estIsn)
{
    return lookupText(QStringLiteral("SELECT EST_SIG FROM TAB_EST WHERE EST_ISN = :pEstIsn"),
                      {{QStringLiteral("pEstIsn"), estIsn}}, QStringLiteral("EST_SIG"));
}

QString fgPegaNomeAbreviadoBairro(int baiIsn)
{
    return lookupText(QStringLiteral("SELECT BAI_NOM_ABR FROM TAB_BAI WHERE BAI_ISN = :pBaiIsn"),
                      {{QStringLiteral("pBaiIsn"), baiIsn}}, QStringLiteral("BAI_NOM_ABR"));
}

QString fgPegaTipoLogradouro(int logIsn)
{
    return lookupText(QStringLiteral("SELECT LOG_DES_TIP FROM TAB_LOG WHERE LOG_ISN = :pLogIsn"),
                      {{QStringLiteral("pLogIsn"), logIsn}}, QStringLiteral("LOG_DES_TIP"));
}

QString fgBuscaTipoLogradouro(int logIsn)
{
    // A second name for the same lookup; a change to fgPegaTipoLogradouro reaches the callers of
    // both.
    return fgPegaTipoLogradouro(logIsn);
}

// --- Billing address of a contract -------------------------------------------------------

QString fgPegaEnderecoCobranca(QString &bairro, QString &cidade, QString &estado, QString &cep, int conIsn,
                               int pesIsn, bool bairroNaLinha, QString &linha)
{
    // The false is the mala switch: property addresses get their line breaks removed, and
    // bairroNaLinha decides whether the district joins the line.
    return enderecoCobranca(bairro, cidade, estado, cep, conIsn, pesIsn, bairroNaLinha, false, linha);
}

QString fgPegaEnderecoCobrancaMala(QString &bairro, QString &cidade, QString &estado, QString &cep, int conIsn,
                                   int pesIsn, QString &linha)
{
    // Has no bairroNaLinha parameter because the mail merge never puts the district in the line;
    // it still comes back in bairro.
    return enderecoCobranca(bairro, cidade, estado, cep, conIsn, pesIsn, false, true, linha);
}
