/*
 * Answers questions about one property, mostly by reading a single column through the shared
 * lookup helpers, with a fallback when no row qualifies. The owner questions share one walk over
 * the owner rows, which reports each new largest share to a callback and returns the row count for
 * the " e Outros" suffix. Tenant key and tenant name share one statement, so they speak of the
 * same person. Status and contract codes are turned into fixed texts by switches that answer
 * unknown codes without failing. Nothing is kept between calls.
 */
#include "core/lookups/lookups_properties.h"

#include "core/dates/dates.h"
#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"
#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

namespace {

// kImoIsn and kImovel both carry the property's key but name different placeholders. The binding
// has to use the one written in its statement, so check the SQL before exchanging them.
const QString kImoIsn = QStringLiteral("pImoIsn");
const QString kImovel = QStringLiteral("pImovel");
const QString kTimIsn = QStringLiteral("pTimIsn");
const QString kTitular = QStringLiteral("pTitular");

// The key row of the property with its state and the property's branch.
const QString kSqlSituacaoChave = QStringLiteral(
    "SELECT STC.STC_ISN, STC.STC_DES, IMO.FIL_ISN, FIL.FIL_NOM "
    "FROM TAB_CHV CHV "
    "LEFT JOIN TAB_STC STC ON (STC.STC_ISN = CHV.STC_ISN) "
    "LEFT JOIN TAB_IMO IMO ON (IMO.IMO_ISN = CHV.IMO_ISN) "
    "LEFT JOIN TAB_FIL FIL ON (FIL.FIL_ISN = IMO.FIL_ISN) "
    "WHERE CHV.IMO_ISN = :pImoIsn AND STC.STC_DES IS NOT NULL");

// Every owner row of the property's administration contract, in key order. A property
// without a contract (or a contract without owners) still gives one row, with no owner.
const QString kSqlProprietarios = QStringLiteral(
    "SELECT PCT.PES_ISN, PCT.PCT_PCT, PES.PES_NOM, PES.PES_NUM_FON, PES.PES_NUM_CEL "
    "FROM TAB_IMO IMO "
    "LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMO.CTA_ISN) "
    "LEFT JOIN TAB_PCT PCT ON (PCT.CTA_ISN = CTA.CTA_ISN) "
    "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = PCT.PES_ISN) "
    "WHERE IMO.IMO_ISN = :pImoIsn "
    "ORDER BY PCT.PCT_ISN");

// The filter on CLC_TIP_TIT removes the rows the LEFT JOIN leaves without a tenant, so a property
// without a current contract gives no row. The order by CLC_ISN puts the oldest key first should a
// contract have several holders.
const QString kSqlInquilino = QStringLiteral(
    "SELECT CLC.PES_ISN, PES.PES_NOM "
    "FROM TAB_IMO IMO "
    "LEFT JOIN TAB_CLC CLC ON (CLC.CON_ISN = IMO.CON_ISN) "
    "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = CLC.PES_ISN) "
    "WHERE IMO.IMO_ISN = :pImoIsn AND CLC.CLC_TIP_TIT = :pTitular "
    "ORDER BY CLC.CLC_ISN");

// Walks the owner rows; `escolhido` is called with each row that becomes the main owner
// (a share strictly above every share before it). Returns how many rows there were.
template <typename Escolhido>
int percorreProprietarios(int imoIsn, Escolhido escolhido)
{
    // The query belongs to this walk, so a callback has to copy what it needs from the row and
    // must not keep the reference.
    PoolQuery q;
    openLookup(*q, kSqlProprietarios, {{kImoIsn, imoIsn}});
    // Starting at 0 means a row whose share is zero never reaches the callback, and neither does
    // the single ownerless row of a property without a contract. Callers therefore have to preset
    // their result with the no-owner answer.
    double maiorParticipacao = 0;
    for (; !q->eof(); q->next()) {
        const double participacao = q->field(QStringLiteral("PCT_PCT")).asFloat();
        // For shares 30, 50 and 50 the callback runs for the first and second rows and not the
        // third: on a tie the lower PCT_ISN wins. As it can run several times, callbacks overwrite
        // their result, and the last call stands.
        if (participacao > maiorParticipacao) {
            maiorParticipacao = participacao;
            escolhido(*q);
        }
    }
    // Counts all rows of the walk, not the callback's calls, because the suffix depends on how
    // many owners there are and not on how often the maximum changed.
    return q->recordCount();
}

QString telefoneProprietario(int imoIsn, bool semOutros, const QString &coluna)
{
    QString telefone;
    const int linhas = percorreProprietarios(imoIsn, [&](const Query &q) {
        const QString digitos = fgSomenteNumeros(q.field(coluna).asString());
        // The size is tested because each mask fits one length: ten digits such as 0851234567 give
        // (085)123-4567, and eleven such as 08512345678 give (085)1234-5678. The area code takes
        // three positions in both.
        if (digitos.size() == 10)
            telefone = formatMaskText(QStringLiteral("(999)999-9999;0"), digitos);
        else if (digitos.size() == 11)
            telefone = formatMaskText(QStringLiteral("(999)9999-9999;0"), digitos);
    });
    // semOutros set to true suppresses the suffix, so its sense is negative: pass false to have
    // the other owners mentioned.
    if (linhas >= 2 && !semOutros)
        telefone += QStringLiteral(" e Outros");
    return telefone;
}

QString textoTipoImovel(const QString &statement, const QString &coluna, int timIsn)
{
    // The caller supplies the statement, which has to use :pTimIsn and select the column named in
    // the second argument.
    return lookupText(statement, {{kTimIsn, timIsn}}, coluna);
}

} // namespace

// --- Property facts ---------------------------------------------------------------------

QString fgPegaSituacaoChaveImovel(int imoIsn)
{
    // The statement requires a filled STC_DES, so a key row without a described state is treated
    // like a property without keys. A state text X with a branch Y comes out as "X (Y)"; both
    // conditions have to hold, and a property of the head office shows X alone.
    return lookupRow(kSqlSituacaoChave, {{kImoIsn, imoIsn}}, QString(), [](const Query &q) {
        QString situacao = q.field(QStringLiteral("STC_DES")).asString();
        // Keys at the agency: say at which branch, when the property belongs to one.
        if (q.field(QStringLiteral("STC_ISN")).asInteger() == codes::situacao_chave::NaAdministradora &&
            q.field(QStringLiteral("FIL_ISN")).asInteger() > codes::filial::Matriz)
            situacao += QStringLiteral(" (") + q.field(QStringLiteral("FIL_NOM")).asString() + QStringLiteral(")");
        return situacao;
    });
}

int fgPegaCodigoSituacaoChaveImovel(int imoIsn)
{
    // Reuses the statement of the text lookup, so the code and the text come under the same
    // conditions; here too a state without a description gives the fallback.
    return lookupInteger(kSqlSituacaoChave, {{kImoIsn, imoIsn}}, QStringLiteral("STC_ISN"));
}

int fgPegaQtdChavesImovel(int imoIsn)
{
    // Reads TAB_CHV directly, without the state join, so a quantity is found even for keys whose
    // state has no description.
    return lookupInteger(QStringLiteral("SELECT CHV_QTD FROM TAB_CHV WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                         QStringLiteral("CHV_QTD"));
}

int fgPegaFilialImovel(int imoIsn)
{
    return lookupInteger(QStringLiteral("SELECT FIL_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                         QStringLiteral("FIL_ISN"));
}

QString fgPegaFinalidadeImovel(int imoIsn)
{
    // The IS NOT NULL test turns a property without a purpose into a no-row case, so it takes the
    // fallback instead of a null column.
    return lookupText(QStringLiteral("SELECT FIN.FIN_DES FROM TAB_IMO IMO "
                                     "LEFT JOIN TAB_FIN FIN ON (FIN.FIN_ISN = IMO.FIN_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn AND FIN.FIN_DES IS NOT NULL"),
                      {{kImoIsn, imoIsn}}, QStringLiteral("FIN_DES"));
}

Currency fgPegaValorAluguelImovel(int imoIsn)
{
    return lookupMoney(QStringLiteral("SELECT IMO_VAL_ALU FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                       QStringLiteral("IMO_VAL_ALU"));
}

Currency fgPegaValorVendaImovel(int imoIsn)
{
    return lookupMoney(QStringLiteral("SELECT IMO_VAL_VEN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                       QStringLiteral("IMO_VAL_VEN"));
}

Currency fgPegaAreaImovel(int imoIsn)
{
    // The area travels as Currency, the same type as the prices, so it takes on that type's fixed
    // number of decimals.
    return lookupMoney(QStringLiteral("SELECT IMO_VAL_ARE FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                       QStringLiteral("IMO_VAL_ARE"));
}

QString fgPegaCodigoEspecialImovel(int imoIsn)
{
    return lookupText(QStringLiteral("SELECT IMO_COD_ESP FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                      QStringLiteral("IMO_COD_ESP"));
}

QString fgPegaInscricaoIptuImovel(int imoIsn)
{
    return lookupRow(QStringLiteral("SELECT IMO_DES_INSC_IPTU, IMO_DES_DVINSC_IPTU FROM TAB_IMO "
                                    "WHERE IMO_ISN = :pImovel"),
                     {{kImovel, imoIsn}}, QString(), [](const Query &q) -> QString {
                         // The dash is added unconditionally: number 12345 and check digit 6 give
                         // "12345-6", and with both columns blank a property that exists still
                         // gives "-".
                         return q.field(QStringLiteral("IMO_DES_INSC_IPTU")).asString() + QStringLiteral("-") +
                                q.field(QStringLiteral("IMO_DES_DVINSC_IPTU")).asString();
                     });
}

Currency fgPegaValorIptuInquilinoImovel(int imoIsn)
{
    // The lookup is passed as a lambda so that it runs inside lookupOrLog, which needs to enclose
    // it to deal with an error. The Currency() given here is the answer in that case, so a zero
    // can mean a failed query as well as a missing property.
    return lookupOrLog(QStringLiteral(" Erro capturando valor de iptu para imovel .. "), Currency(), [imoIsn] {
        return lookupMoney(QStringLiteral("SELECT IMO_VAL_PRIM_IPTU_INQ FROM TAB_IMO WHERE IMO_ISN = :pImovel"),
                           {{kImovel, imoIsn}}, QStringLiteral("IMO_VAL_PRIM_IPTU_INQ"));
    });
}

int fgPegaUltimaVistoriaImovel(int imoIsn)
{
    // The subquery finds the latest date and the outer query the inspections on it; :pImoIsn
    // occurs twice but is bound once by name. The outer condition on IMO_ISN is needed too, or
    // another property's inspection of the same date would match. If two share the latest date,
    // the lower VIS_ISN comes first.
    return lookupInteger(QStringLiteral("SELECT VIS_ISN FROM TAB_VIS "
                                        "WHERE IMO_ISN = :pImoIsn AND VIS_DAT = "
                                        "(SELECT MAX(VIS_DAT) FROM TAB_VIS WHERE IMO_ISN = :pImoIsn) "
                                        "ORDER BY VIS_ISN"),
                         {{kImoIsn, imoIsn}}, QStringLiteral("VIS_ISN"));
}

int fgPegaStatusImovel(int imoIsn)
{
    // The explicit -1 marks a missing property; the neighbouring integer lookups keep the helper's
    // default instead.
    return lookupInteger(QStringLiteral("SELECT IMO_STA FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                         QStringLiteral("IMO_STA"), -1);
}

int fgPegaTipoImovel(int imoIsn)
{
    return lookupInteger(QStringLiteral("SELECT TIM_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                         QStringLiteral("TIM_ISN"));
}

int fgPegaContaImovel(int imoIsn)
{
    return lookupInteger(QStringLiteral("SELECT CTA_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                         QStringLiteral("CTA_ISN"));
}

QString fgPegaNomeContaImovel(int imoIsn)
{
    // The INNER JOIN drops a property without an account, so that case and an unknown property
    // give the same fallback.
    return lookupText(QStringLiteral("SELECT CTA.CTA_DES FROM TAB_IMO IMO "
                                     "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMO.CTA_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn"),
                      {{kImoIsn, imoIsn}}, QStringLiteral("CTA_DES"));
}

// --- Property types -----------------------------------------------------------------------

QString fgPegaDescricaoTipoImovel(int timIsn)
{
    return textoTipoImovel(QStringLiteral("SELECT TIM_DES FROM TAB_TIM WHERE TIM_ISN = :pTimIsn"),
                           QStringLiteral("TIM_DES"), timIsn);
}

QString fgPegaTipoImovelweb(int timIsn)
{
    return textoTipoImovel(QStringLiteral("SELECT TIM_DES_TIPO_IMOVELWEB FROM TAB_TIM WHERE TIM_ISN = :pTimIsn"),
                           QStringLiteral("TIM_DES_TIPO_IMOVELWEB"), timIsn);
}

QString fgPegaSubTipoImovelweb(int timIsn)
{
    return textoTipoImovel(QStringLiteral("SELECT TIM_DES_SUB_TIPO_IMOVELWEB FROM TAB_TIM WHERE TIM_ISN = :pTimIsn"),
                           QStringLiteral("TIM_DES_SUB_TIPO_IMOVELWEB"), timIsn);
}

QString fgPegaCategoriaImovelweb(int timIsn)
{
    return textoTipoImovel(QStringLiteral("SELECT TIM_DES_CAT_IMOVELWEB FROM TAB_TIM WHERE TIM_ISN = :pTimIsn"),
                           QStringLiteral("TIM_DES_CAT_IMOVELWEB"), timIsn);
}

QString fgPegaTagValorTipoImovel(int timIsn)
{
    // The tag is stored in TAB_TVR and not on the type itself, so types pointing to the same
    // TVR_ISN share it, and an edit there affects them all.
    return textoTipoImovel(QStringLiteral("SELECT TVR.TVR_DES_VAL_TAG FROM TAB_TIM TIM "
                                          "LEFT JOIN TAB_TVR TVR ON (TVR.TVR_ISN = TIM.TVR_ISN) "
                                          "WHERE TIM.TIM_ISN = :pTimIsn"),
                           QStringLiteral("TVR_DES_VAL_TAG"), timIsn);
}

// --- Owners and tenant ----------------------------------------------------------------------

int fgPegaProprietarioImovel(int imoIsn)
{
    // Preset to 0, which remains when no owner row has a share above zero.
    int proprietario = 0;
    percorreProprietarios(imoIsn,
                          [&](const Query &q) { proprietario = q.field(QStringLiteral("PES_ISN")).asInteger(); });
    return proprietario;
}

QString fgPegaNomeProprietarioImovel(int imoIsn, bool semOutros)
{
    // The blank is replaced as soon as one owner has a positive share; otherwise it stays and
    // marks the absence of an owner.
    QString nome = QStringLiteral(" ");
    const int linhas =
        percorreProprietarios(imoIsn, [&](const Query &q) { nome = q.field(QStringLiteral("PES_NOM")).asString(); });
    // With owners at 60 and 40 the callback runs once, for the first, but the count is 2, so the
    // result is the first name followed by " e Outros".
    if (linhas > 1 && !semOutros)
        nome += QStringLiteral(" e Outros");
    return nome;
}

QString fgPegaTelefoneProprietarioImovel(int imoIsn, bool semOutros)
{
    return telefoneProprietario(imoIsn, semOutros, QStringLiteral("PES_NUM_FON"));
}

QString fgPegaCelularProprietarioImovel(int imoIsn, bool semOutros)
{
    return telefoneProprietario(imoIsn, semOutros, QStringLiteral("PES_NUM_CEL"));
}

int fgPegaInquilinoImovel(int imoIsn)
{
    // Binds the holder code so that other parties of the same contract are passed over;
    // fgPegaNomeInquilinoImovel has to bind the same values to stay in step with this key.
    return lookupInteger(kSqlInquilino, {{kImoIsn, imoIsn}, {kTitular, codes::cliente_titular::Titular}},
                         QStringLiteral("PES_ISN"));
}

QString fgPegaNomeInquilinoImovel(int imoIsn)
{
    return lookupText(kSqlInquilino, {{kImoIsn, imoIsn}, {kTitular, codes::cliente_titular::Titular}},
                      QStringLiteral("PES_NOM"));
}

int fgPegaTitularContratoImovel(int imoIsn)
{
    // Stricter than fgPegaInquilinoImovel: the contract row itself has to exist in TAB_CON,
    // whereas that lookup goes from the property's CON_ISN straight to the contract's parties.
    return lookupInteger(QStringLiteral("SELECT CLC.PES_ISN "
                                        "FROM TAB_IMO IMO "
                                        "INNER JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) "
                                        "INNER JOIN TAB_CLC CLC ON (CLC.CON_ISN = CON.CON_ISN) "
                                        "WHERE IMO.IMO_ISN = :pImoIsn AND CLC.CLC_TIP_TIT = :pTitular "
                                        "ORDER BY CLC.CLC_ISN"),
                         {{kImoIsn, imoIsn}, {kTitular, codes::cliente_titular::Titular}}, QStringLiteral("PES_ISN"));
}

// --- Status and contract texts --------------------------------------------------------------

QString fgDescreveStatusImovel(int imoIsn)
{
    // The conversion runs only on a row that was read, so an unknown property gives the empty
    // fallback without passing through the switch.
    return lookupRow(QStringLiteral("SELECT IMO_STA FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
                     QString(),
                     [](const Query &q) { return fgTextoStatusImovel(q.field(QStringLiteral("IMO_STA")).asInteger()); });
}

QString fgTextoStatusImovel(int status)
{
    using namespace codes::imovel_sta;
    // The same six codes are worded again in fgDescreveCodigoStatusImovel, so a new status has to
    // be added to both switches or one of them will answer empty.
    switch (status) {
    case CadastroEmElaboracao: return QStringLiteral("CAD. EM ELABORAÇÃO");
    case NaoContratado: return QStringLiteral("NAO CONTRATADO");
    case AVistoriar: return QStringLiteral("A VISTORIAR");
    case DevolvidoAVistoriar: return QStringLiteral("DEVOLVIDO A VISTORIAR");
    case Disponivel: return QStringLiteral("DISPONÍVEL");
    case Alugado: return QStringLiteral("ALUGADO");
    default: return QString();
    }
}

QString fgDescreveCodigoStatusImovel(int status)
{
    using namespace codes::imovel_sta;
    // The mixed-case counterpart of fgTextoStatusImovel. The two also differ in accents ("Não"
    // here, "NAO" there), so changing the case of one text does not produce the other.
    switch (status) {
    case CadastroEmElaboracao: return QStringLiteral("Em elaboração");
    case NaoContratado: return QStringLiteral("Não Contratado");
    case AVistoriar: return QStringLiteral("A Vistoriar");
    case DevolvidoAVistoriar: return QStringLiteral("Devolvido a vistoriar");
    case Disponivel: return QStringLiteral("Disponível");
    case Alugado: return QStringLiteral("Alugado");
    default: return QString();
    }
}

QString fgDescreveContratoImovel(int imoIsn, bool comStatus)
{
    using namespace codes::contrato_sta;
    // Requiring CON_NOM removes properties without a contract as well as contracts without a name;
    // both give the single blank.
    return lookupRow(
        QStringLiteral("SELECT CON.CON_NOM, CON.CON_STA FROM TAB_IMO IMO        LEFT JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) WHERE IMO.IMO_ISN = :pImovel AND CON.CON_NOM Is not null  "),
        {{kImovel, imoIsn}}, QStringLiteral(" "), [comStatus](const Query &q) -> QString {
            QString status;
            // The text is worked out whatever comStatus says; a code outside the list leaves it
            // empty, which the test below relies on.
            switch (q.field(QStringLiteral("CON_STA")).asInteger()) {
            case EmElaboracao: status = QStringLiteral("Em Elaboração"); break;
            case Proposta: status = QStringLiteral("Em Proposta"); break;
            case Ativo: status = QStringLiteral("Ativo"); break;
            case Renegociado: status = QStringLiteral("Renegociado"); break;
            case Rescindido: status = QStringLiteral("Rescindido"); break;
            case Encerrado: status = QStringLiteral("Encerrado"); break;
            case Bloqueado: status = QStringLiteral("Bloqueado"); break;
            case Aprovado: status = QStringLiteral("Aprovado"); break;
            case Renovado: status = QStringLiteral("Renovado"); break;
            default: break;
            }
            const QString nome = q.field(QStringLiteral("CON_NOM")).asString();
            // Testing for an empty status avoids a dangling " - ": a contract named X that is
            // active gives "X - Ativo", while an unlisted code gives plain "X".
            if (comStatus && !status.isEmpty())
                return nome + QStringLiteral(" - ") + status;
            return nome;
        });
}

void fgPegaVigenciaSeguroIncendio(int imoIsn, QDateTime &inicio, QDateTime &fim)
{
    // Only the expiry date is stored, so the period is derived from it. The invalid QDateTime
    // serves as the no-row answer.
    const QDateTime vencimento =
        lookupRow(QStringLiteral("SELECT CON.CON_DAT_VEN_SEG_INC FROM TAB_IMO IMO "
                                 "INNER JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) "
                                 "WHERE IMO.IMO_ISN = :pImoIsn"),
                  {{kImoIsn, imoIsn}}, QDateTime(),
                  [](const Query &q) { return q.field(QStringLiteral("CON_DAT_VEN_SEG_INC")).asDateTime(); });
    // Both outputs are set here as well, so a caller that reuses its variables does not keep the
    // period of another property.
    if (!vencimento.isValid()) {
        inicio = zeroDateTime();
        fim = zeroDateTime();
        return;
    }
    // Both ends count from the expiry, not from each other: an expiry of 10 March 2024 gives a
    // period from 10 March 2023 to 9 March 2024. The expiry day itself falls outside, so
    // consecutive yearly periods do not overlap.
    inicio = fgIncrementaData(udAnos, -1, vencimento);
    fim = fgIncrementaData(udDias, -1, vencimento);
}
