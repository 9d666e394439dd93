/*
 * Looks up the dates of properties, persons and contracts in the customer database, and works out
 * from them how long a property has stood vacant and which leases are near their end. The simple
 * lookups hand one statement and its parameters to lookupDate; the helpers at the top hold the
 * statements and date arithmetic that several functions share. Vacancy and ending leases exist in
 * two forms, one for a single key and one that reads a whole list at once, and both must apply the
 * same rules, so a change to one belongs in the other too. No function depends on an earlier call
 * to another. The person and single-property vacancy lookups log a database error and answer a
 * neutral value, while the bulk forms have no handler of their own.
 */
#include "core/contracts/contract_dates.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/system_log.h"

#include <optional>

namespace {

// Parameter names must match the :name markers inside the statements, which are plain text the
// compiler cannot check.
const QString kImoIsn = QStringLiteral("pImoIsn");
const QString kConIsn = QStringLiteral("pConIsn");
const QString kPesIsn = QStringLiteral("pPesIsn");
// The alias the statements give their result column; a statement read through kData has to select
// its date AS DATA.
const QString kData = QStringLiteral("DATA");

// 24 x 60 x 60 x 1000, used to turn a time of day into a fraction of a day.
constexpr double kMsPorDia = 86400000.0;

// The zero date stands for "no date" throughout, so only a moment strictly after it counts as a
// real one.
bool temData(const QDateTime &data)
{
    return data > zeroDateTime();
}

// The earliest contract date of a person, or the zero date; an error is logged with the
// routine's text and answers the zero date too.
QDateTime primeiraData(const QString &textoErro, const QString &statement, LookupArgs args)
{
    // The lambda keeps the database work inside lookupOrLog, which needs it there to catch and log
    // the error.
    return lookupOrLog(textoErro, zeroDateTime(), [&] {
        // MIN over no rows still returns one row, holding NULL, so a person without contracts is
        // recognised by the date and not by a missing row. Whatever is not a real date is turned
        // into the zero date, leaving callers one value to test.
        const QDateTime data = lookupDate(statement, args, kData);
        return temData(data) ? data : zeroDateTime();
    });
}

// The server date with the days counted from `desde`, its time of day taken off.
double diasAteHoje(const QDateTime &desde)
{
    // From the 10th at 18:00 to the 15th this gives 5 - 0.75 = 4.25 days. Today counts from its
    // midnight, so a start at 06:00 today gives 0 - 0.25 = -0.25.
    return double(desde.date().daysTo(fgPegaDataServidor())) - desde.time().msecsSinceStartOfDay() / kMsPorDia;
}

// Follows the contract key held by the property itself, so only its current contract is
// considered. If that contract is of the other kind, no row matches, just as when the property has
// no contract.
QDateTime dataContratoAtual(int imoIsn, int natureza)
{
    return lookupDate(QStringLiteral("SELECT CON.CON_DAT_PRO AS DATA "
                                     "FROM TAB_IMO IMO "
                                     "INNER JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn AND CON.TCN_ISN = :pNatureza"),
                      {{kImoIsn, imoIsn}, {QStringLiteral("pNatureza"), natureza}}, kData);
}

// The latest end of the property's units that ended in one of two ways (the same way
// twice for one).
QDateTime fimUnidades(int imoIsn, int ocorrencia1, int ocorrencia2)
{
    // The IN list always has two parameters; passing the same code in both narrows it to one kind
    // of ending without a second statement.
    return lookupDate(QStringLiteral("SELECT MAX(UNC_DAT_FIM) AS DATA FROM TAB_UNC "
                                     "WHERE IMO_ISN = :pImoIsn AND UNC_DAT_FIM IS NOT NULL "
                                     "AND UNC_TIP_OCOR IN (:pOcorrencia1, :pOcorrencia2)"),
                      {{kImoIsn, imoIsn},
                       {QStringLiteral("pOcorrencia1"), ocorrencia1},
                       {QStringLiteral("pOcorrencia2"), ocorrencia2}},
                      kData);
}

} // namespace

// --- A property's dates -------------------------------------------------------------------

QDateTime fgPegaDataContratoAdmImovel(int imoIsn)
{
    // Drafts and proposals are not yet contracts in force, so their dates are kept out. A contract
    // whose CTA_STA is NULL drops out as well, because a comparison with NULL is never true in
    // SQL.
    return lookupDate(QStringLiteral("SELECT CTA.CTA_DAT AS DATA "
                                     "FROM TAB_IMO IMO "
                                     "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMO.CTA_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn AND CTA.CTA_DAT IS NOT NULL "
                                     "AND CTA.CTA_STA <> :pEmElaboracao AND CTA.CTA_STA <> :pProposta"),
                      {{kImoIsn, imoIsn},
                       {QStringLiteral("pEmElaboracao"), codes::contrato_adm_sta::EmElaboracao},
                       {QStringLiteral("pProposta"), codes::contrato_adm_sta::Proposta}},
                      kData);
}

// The date is CON_DAT_PRO of the current contract, provided it is a lease.
QDateTime fgPegaDataContratoLocacaoImovel(int imoIsn)
{
    return dataContratoAtual(imoIsn, codes::natureza_contrato::Locacao);
}

// Same lookup as for the lease, with the sale code; since both start from the one current
// contract, at most one of the two finds a row for a property.
QDateTime fgPegaDataContratoVendaImovel(int imoIsn)
{
    return dataContratoAtual(imoIsn, codes::natureza_contrato::Venda);
}

// There is no upper limit on the date, so a visit entered for a future day is the latest one.
QDateTime fgPegaDataUltimaVisitaImovel(int imoIsn)
{
    return lookupDate(QStringLiteral("SELECT MAX(VIS_DAT) AS DATA FROM TAB_VIS WHERE IMO_ISN = :pImoIsn"),
                      {{kImoIsn, imoIsn}}, kData);
}

// Counts only units of lease contracts that were cancelled or closed. Units that ended by renewal
// or renegotiation are left out, because the tenant stayed. The contract's kind is needed here,
// hence the join that fimUnidades does not have.
QDateTime fgPegaDataDevolucaoImovel(int imoIsn)
{
    return lookupDate(QStringLiteral("SELECT MAX(UNC.UNC_DAT_FIM) AS DATA "
                                     "FROM TAB_UNC UNC "
                                     "INNER JOIN TAB_CON CON ON (CON.CON_ISN = UNC.CON_ISN) "
                                     "WHERE UNC.IMO_ISN = :pImoIsn AND CON.TCN_ISN = :pLocacao "
                                     "AND UNC.UNC_DAT_FIM IS NOT NULL "
                                     "AND UNC.UNC_TIP_OCOR IN (:pCancelada, :pEncerrada)"),
                      {{kImoIsn, imoIsn},
                       {QStringLiteral("pLocacao"), codes::natureza_contrato::Locacao},
                       {QStringLiteral("pCancelada"), codes::fim_unidade::Cancelada},
                       {QStringLiteral("pEncerrada"), codes::fim_unidade::Encerrada}},
                      kData);
}

// Reads the administration links in TAB_IMN, not the contract units, so the end of a lease does
// not affect this date.
QDateTime fgPegaDataFimAdministracaoImovel(int imoIsn)
{
    // Administration links end with the same codes as contract units.
    return lookupDate(QStringLiteral("SELECT MAX(IMN_DAT_FIM) AS DATA FROM TAB_IMN "
                                     "WHERE IMO_ISN = :pImoIsn AND IMN_DAT_FIM IS NOT NULL "
                                     "AND IMN_TIP_OCOR IN (:pCancelada, :pEncerrada)"),
                      {{kImoIsn, imoIsn},
                       {QStringLiteral("pCancelada"), codes::fim_unidade::Cancelada},
                       {QStringLiteral("pEncerrada"), codes::fim_unidade::Encerrada}},
                      kData);
}

// Only a closed unit of a sale contract marks the property as sold; a cancelled one does not. With
// several such units, the one with the lowest key comes first.
QDateTime fgPegaDataVendaImovel(int imoIsn)
{
    return lookupDate(QStringLiteral("SELECT UNC.UNC_DAT_FIM AS DATA "
                                     "FROM TAB_UNC UNC "
                                     "INNER JOIN TAB_CON CON ON (CON.CON_ISN = UNC.CON_ISN) "
                                     "WHERE UNC.IMO_ISN = :pImoIsn AND CON.TCN_ISN = :pVenda "
                                     "AND UNC.UNC_DAT_FIM IS NOT NULL AND UNC.UNC_TIP_OCOR = :pEncerrada "
                                     "ORDER BY UNC.UNC_ISN"),
                      {{kImoIsn, imoIsn},
                       {QStringLiteral("pVenda"), codes::natureza_contrato::Venda},
                       {QStringLiteral("pEncerrada"), codes::fim_unidade::Encerrada}},
                      kData);
}

// The end of the unit that was renegotiated, the latest if it happened more than once.
QDateTime fgPegaDataRenegociacaoImovel(int imoIsn)
{
    return fimUnidades(imoIsn, codes::fim_unidade::Renegociada, codes::fim_unidade::Renegociada);
}

// As for renegotiation, but for units that ended because the contract was renewed.
QDateTime fgPegaDataRenovacaoImovel(int imoIsn)
{
    return fimUnidades(imoIsn, codes::fim_unidade::Renovada, codes::fim_unidade::Renovada);
}

// Reads CON_DAT_PRO, the same column the current-contract and first-contract lookups use as a
// contract's date, here by contract key and whatever its kind or status.
QDateTime fgBuscaDataProrrogacaoContrato(int conIsn)
{
    return lookupDate(QStringLiteral("SELECT CON_DAT_PRO AS DATA FROM TAB_CON WHERE CON_ISN = :pConIsn"),
                      {{kConIsn, conIsn}}, kData);
}

// First means the lowest link key, not the earliest date. The LEFT JOIN keeps a link that has no
// contract row, so such a link still takes its place in the order, with a NULL date.
QDateTime fgPegaDataPrimeiroContratoAdmImovel(int imoIsn)
{
    return lookupDate(QStringLiteral("SELECT CTA.CTA_DAT AS DATA "
                                     "FROM TAB_IMN IMN "
                                     "LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMN.CTA_ISN) "
                                     "WHERE IMN.IMO_ISN = :pImoIsn "
                                     "ORDER BY IMN.IMN_ISN"),
                      {{kImoIsn, imoIsn}}, kData);
}

// Works in two steps: it finds the contract the property's present occupation began with, then
// takes the latest unit end among contracts older than that one. The ways a unit can end are not
// told apart here.
QDateTime fgPegaDataUltimaDesocupacao(int imoIsn)
{
    // The reference is the first contract of the current family: a renewal's move-outs
    // are those before the contract it renewed.
    const int referencia = lookupRow(QStringLiteral("SELECT IMO.CON_ISN, CON.CON_ISN_PAI "
                                                    "FROM TAB_IMO IMO "
                                                    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) "
                                                    "WHERE IMO.IMO_ISN = :pImoIsn"),
                                     {{kImoIsn, imoIsn}}, 0, [](const Query &q) {
                                         // A current contract 120 that renewed contract 95 gives
                                         // 95; contract 120 with no parent gives 120; a property
                                         // with no contract gives 0, its row being kept by the
                                         // LEFT JOIN.
                                         const int pai = q.field(QStringLiteral("CON_ISN_PAI")).asInteger();
                                         const int atual = q.field(QStringLiteral("CON_ISN")).asInteger();
                                         return pai > 0 ? pai : (atual > 0 ? atual : 0);
                                     });
    // Older is judged by key, which relies on later contracts getting higher keys. With reference
    // 95, the ends of contracts 95 and 120 are ignored and those of 94 and below count.
    if (referencia > 0)
        return lookupDate(QStringLiteral("SELECT MAX(UNC_DAT_FIM) AS DATA FROM TAB_UNC "
                                         "WHERE IMO_ISN = :pImoIsn AND UNC_DAT_FIM IS NOT NULL "
                                         "AND CON_ISN < :pConIsn"),
                          {{kImoIsn, imoIsn}, {kConIsn, referencia}}, kData);
    // Without a current contract there is no present occupation to exclude, so every ended unit of
    // the property counts.
    return lookupDate(QStringLiteral("SELECT MAX(UNC_DAT_FIM) AS DATA FROM TAB_UNC "
                                     "WHERE IMO_ISN = :pImoIsn AND UNC_DAT_FIM IS NOT NULL"),
                      {{kImoIsn, imoIsn}}, kData);
}

// --- A person's first contracts -----------------------------------------------------------

QDateTime fgPegaDataPrimeiroContratoInquilino(int pesIsn)
{
    // Only contracts where the person is the main tenant count; other persons named on a lease in
    // TAB_CLC are filtered out by CLC_TIP_TIT.
    return primeiraData(QStringLiteral(" Erro pegando menor contrato do inquilino o.. "),
                        QStringLiteral("SELECT MIN(CON.CON_DAT_PRO) AS DATA "
                                       "FROM TAB_CLC CLC "
                                       "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
                                       "WHERE CLC.PES_ISN = :pPesIsn AND CLC.CLC_TIP_TIT = :pTitular"),
                        {{kPesIsn, pesIsn}, {QStringLiteral("pTitular"), codes::cliente_titular::Titular}});
}

QDateTime fgPegaDataPrimeiroContratoFiador(int pesIsn)
{
    // Every guarantee of the person counts, with no filter on the guarantor's row or on the
    // contract's status.
    return primeiraData(QStringLiteral(" Erro pegando menor contrato do fiador .. "),
                        QStringLiteral("SELECT MIN(CON.CON_DAT_PRO) AS DATA "
                                       "FROM TAB_FIA FIA "
                                       "INNER JOIN TAB_CON CON ON (CON.CON_ISN = FIA.CON_ISN) "
                                       "WHERE FIA.PES_ISN = :pPesIsn"),
                        {{kPesIsn, pesIsn}});
}

QDateTime fgPegaDataPrimeiroContratoProprietario(int pesIsn)
{
    // Owners are tied to administration contracts, so the date comes from CTA_DAT through TAB_PCT
    // and not from a lease or sale.
    return primeiraData(QStringLiteral(" Erro pegando menor contrato do proprietário.. "),
                        QStringLiteral("SELECT MIN(CTA.CTA_DAT) AS DATA "
                                       "FROM TAB_PCT PCT "
                                       "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) "
                                       "WHERE PCT.PES_ISN = :pPesIsn"),
                        {{kPesIsn, pesIsn}});
}

// --- Vacancy and leases nearing their end ------------------------------------------------

double fgCalculaDiasDesocupacaoImovel(int imoIsn)
{
    // Counts from the later of the last move-out and the administration contract's date. The
    // answer 0 covers several cases alike: a database error, no administration contract, a status
    // that is not vacant, or no date to count from.
    return lookupOrLog(QStringLiteral(" Erro calculando qtde de dias de desocupação do imóvel .. "), 0.0, [&] {
        struct Situacao
        {
            int status = 0;
            QDateTime dataContrato;
        };
        // The administration contract of the property or the one it was renegotiated
        // into; the oldest first, a contract without a date before any other (as the
        // agency's SQL Server orders them).
        const std::optional<Situacao> situacao =
            lookupRow(QStringLiteral("SELECT IMO.IMO_STA, CTA.CTA_DAT "
                                     "FROM TAB_IMO IMO "
                                     "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMO.CTA_ISN OR CTA.CTA_ISN_NEG = IMO.CTA_ISN) "
                                     "WHERE IMO.IMO_ISN = :pImoIsn "
                                     "ORDER BY CASE WHEN CTA.CTA_DAT IS NULL THEN 0 ELSE 1 END, CTA.CTA_DAT"),
                      {{kImoIsn, imoIsn}}, std::optional<Situacao>(), [](const Query &q) {
                          // Status and contract date are read in one row, so both belong to the
                          // same moment and the property needs no second query.
                          return std::optional<Situacao>(Situacao{q.field(QStringLiteral("IMO_STA")).asInteger(),
                                                                  q.field(QStringLiteral("CTA_DAT")).asDateTime()});
                      });
        // The INNER JOIN gives no row to a property without an administration contract.
        if (!situacao)
            return 0.0;
        namespace sta = codes::imovel_sta;
        // Only a property waiting for inspection, returned and waiting for inspection, or
        // available counts as vacant. The bulk form has the same three statuses in its WHERE
        // clause.
        if (situacao->status != sta::AVistoriar && situacao->status != sta::DevolvidoAVistoriar &&
            situacao->status != sta::Disponivel)
            return 0.0;

        // Takes the end of a unit whatever its kind or contract; MAX skips units that have not
        // ended.
        const QDateTime desocupacao = lookupDate(
            QStringLiteral("SELECT MAX(UNC_DAT_FIM) AS DATA FROM TAB_UNC WHERE IMO_ISN = :pImoIsn"), {{kImoIsn, imoIsn}},
            kData);
        // With a contract of 1 March and a move-out on 10 June, counting starts on 10 June. If the
        // property came under a new contract on 1 July, it starts there, so vacancy before that
        // contract is not counted.
        const QDateTime desde = temData(desocupacao) && desocupacao > situacao->dataContrato ? desocupacao
                                                                                             : situacao->dataContrato;
        // Without a move-out or a contract date there is nothing to count from.
        if (!temData(desde))
            return 0.0;
        return diasAteHoje(desde);
    });
}

// True for an active lease whose open entries run out soon: the last due date is near and at most
// one due date is still ahead.
bool fgVerificaContratoAVencer(int conIsn)
{
    // Read once, so the count in the statement and the month arithmetic below work with the same
    // day.
    const QDate hoje = fgPegaDataServidor();
    struct Vencimentos
    {
        // The latest due date still open, which may already have passed.
        QDateTime ultimo;
        // Different open due dates after today; several entries due on the same day count once.
        int aVencer = 0;
    };
    // Only an active lease with an open account can be about to end.
    const std::optional<Vencimentos> v = lookupRow(
        QStringLiteral("SELECT "
                       "(SELECT MAX(CCO.CCO_DAT_VEN) FROM TAB_CCO CCO "
                       "WHERE CCO.CON_ISN = CON.CON_ISN AND CCO.CCO_DAT_REN IS NULL) AS ULTIMO_VENCIMENTO, "
                       "(SELECT COUNT(DISTINCT CCO.CCO_DAT_VEN) FROM TAB_CCO CCO "
                       "WHERE CCO.CON_ISN = CON.CON_ISN AND CCO.CCO_DAT_REN IS NULL "
                       "AND CCO.CCO_DAT_VEN > :pHoje) AS A_VENCER "
                       "FROM TAB_CON CON "
                       "WHERE CON.CON_ISN = :pConIsn AND CON.TCN_ISN = :pLocacao AND CON.CON_STA = :pAtivo"),
        {{kConIsn, conIsn},
         {QStringLiteral("pHoje"), hoje},
         {QStringLiteral("pLocacao"), codes::natureza_contrato::Locacao},
         {QStringLiteral("pAtivo"), codes::contrato_sta::Ativo}},
        std::optional<Vencimentos>(), [](const Query &q) -> std::optional<Vencimentos> {
            // The subqueries return a row for the contract even when it has no open entries, so a
            // NULL maximum is what tells that case apart.
            const Field ultimo = q.field(QStringLiteral("ULTIMO_VENCIMENTO"));
            if (ultimo.isNull())
                return std::nullopt;
            return Vencimentos{ultimo.asDateTime(), q.field(QStringLiteral("A_VENCER")).asInteger()};
        });
    // Empty for a contract that is not an active lease as well as for one without open entries.
    if (!v)
        return false;
    // Month boundaries as SQL Server counts them, whatever the engine, so a lease reads
    // the same on every database.
    const int meses = contaViradasMes(hoje, v->ultimo.date().addDays(1));
    // The added day makes a due date on the last of a month count as the next month. From 15
    // January, a last due date of 30 March gives 2 and passes, while 31 March becomes 1 April,
    // gives 3 and fails. A last due date already past gives 0 or less and passes too.
    return meses <= 2 && v->aVencer <= 1;
}

// Unlike the check above, this looks at neither the contract's kind nor its status.
bool fgVerificaUltimasParcelas(int conIsn)
{
    const int aVencer = lookupInteger(QStringLiteral("SELECT COUNT(DISTINCT CCO_DAT_VEN) AS QTD FROM TAB_CCO "
                                                     "WHERE CON_ISN = :pConIsn AND CCO_DAT_REN IS NULL "
                                                     "AND CCO_DAT_VEN > :pHoje"),
                                      {{kConIsn, conIsn}, {QStringLiteral("pHoje"), fgPegaDataServidor()}},
                                      QStringLiteral("QTD"));
    // A contract with nothing open after today counts 0 and so answers true as well.
    return aVencer <= 4;
}

// Does for all vacant properties what the single-property function does for one, with two queries
// in total in place of two per property. Errors are not caught here.
QHash<int, double> fgCalculaDiasDesocupacaoImoveis()
{
    namespace sta = codes::imovel_sta;
    // The administration contract each property counts from: the first in the order the
    // single-property lookup reads them.
    QHash<int, QDateTime> contratos;
    {
        PoolQuery q;
        openLookup(*q,
                   QStringLiteral("SELECT IMO.IMO_ISN, CTA.CTA_DAT "
                                  "FROM TAB_IMO IMO "
                                  "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMO.CTA_ISN OR CTA.CTA_ISN_NEG = IMO.CTA_ISN) "
                                  "WHERE IMO.IMO_STA IN (:pAVistoriar, :pDevolvido, :pDisponivel) "
                                  "ORDER BY IMO.IMO_ISN, CASE WHEN CTA.CTA_DAT IS NULL THEN 0 ELSE 1 END, CTA.CTA_DAT"),
                   {{QStringLiteral("pAVistoriar"), sta::AVistoriar},
                    {QStringLiteral("pDevolvido"), sta::DevolvidoAVistoriar},
                    {QStringLiteral("pDisponivel"), sta::Disponivel}});
        // The rows come sorted by property and then by contract date, undated contracts first.
        for (; !q->eof(); q->next()) {
            const int imoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            // A property can have several rows, because contracts renegotiated into its own also
            // match. Only the first may stay, and QHash::insert would replace it with a later one,
            // hence the check.
            if (!contratos.contains(imoIsn))
                contratos.insert(imoIsn, q->field(QStringLiteral("CTA_DAT")).asDateTime());
        }
    }
    // Holds every property that has units, whatever its status; only those also found in contratos
    // are used below.
    QHash<int, QDateTime> desocupacoes;
    {
        PoolQuery q;
        openLookup(*q, QStringLiteral("SELECT IMO_ISN, MAX(UNC_DAT_FIM) AS DATA FROM TAB_UNC GROUP BY IMO_ISN"), {});
        for (; !q->eof(); q->next())
            desocupacoes.insert(q->field(QStringLiteral("IMO_ISN")).asInteger(), q->field(QStringLiteral("DATA")).asDateTime());
    }
    QHash<int, double> dias;
    for (auto it = contratos.cbegin(); it != contratos.cend(); ++it) {
        // A property that never had a unit gets an invalid QDateTime here, which falls back to the
        // contract's date in the next line.
        const QDateTime desocupacao = desocupacoes.value(it.key());
        const QDateTime desde = temData(desocupacao) && desocupacao > it.value() ? desocupacao : it.value();
        // A property with no date to count from is left out, where the single-property function
        // answers 0. Reading the result with QHash::value gives 0 for it again.
        if (temData(desde))
            dias.insert(it.key(), diasAteHoje(desde));
    }
    return dias;
}

// Applies the two tests of fgVerificaContratoAVencer to every active lease in one query.
QSet<int> fgContratosAVencer()
{
    const QDate hoje = fgPegaDataServidor();
    PoolQuery q;
    // The CASE has no ELSE, so due dates up to today become NULL and COUNT skips them. With today
    // on 10 January and entries due on 5 January and twice on 5 February, A_VENCER is 1. Starting
    // from the entries, the query never returns a lease without open ones.
    openLookup(*q,
               QStringLiteral("SELECT CCO.CON_ISN, MAX(CCO.CCO_DAT_VEN) AS ULTIMO_VENCIMENTO, "
                              "COUNT(DISTINCT CASE WHEN CCO.CCO_DAT_VEN > :pHoje THEN CCO.CCO_DAT_VEN END) AS A_VENCER "
                              "FROM TAB_CCO CCO "
                              "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CCO.CON_ISN) "
                              "WHERE CCO.CCO_DAT_REN IS NULL AND CON.TCN_ISN = :pLocacao AND CON.CON_STA = :pAtivo "
                              "GROUP BY CCO.CON_ISN"),
               {{QStringLiteral("pHoje"), hoje},
                {QStringLiteral("pLocacao"), codes::natureza_contrato::Locacao},
                {QStringLiteral("pAtivo"), codes::contrato_sta::Ativo}});
    QSet<int> aVencer;
    for (; !q->eof(); q->next()) {
        const QDateTime ultimo = q->field(QStringLiteral("ULTIMO_VENCIMENTO")).asDateTime();
        // The limits and the added day must stay equal to those of the single-contract check, or a
        // lease would be listed here and denied there.
        if (contaViradasMes(hoje, ultimo.date().addDays(1)) <= 2 && q->field(QStringLiteral("A_VENCER")).asInteger() <= 1)
            aVencer.insert(q->field(QStringLiteral("CON_ISN")).asInteger());
    }
    return aVencer;
}

// Counts month boundaries crossed, not whole months: 31 January to 1 February is 1, 1 to 31
// January is 0. Across a year, November to February gives 12 + 2 - 11 = 3. The result is negative
// when the second date lies in an earlier month.
int contaViradasMes(const QDate &de, const QDate &ate)
{
    return (ate.year() - de.year()) * 12 + ate.month() - de.month();
}

// The latest open rent entry due up to the given day. Comparing with the start of the next day
// keeps entries of that day that carry a time.
QDate fgPegaUltimaParcelaAluguelContrato(int conIsn, const QDate &data)
{
    // The error is handled here because the user is told of it as well as the log; the caller then
    // gets the zero date.
    try {
        return lookupDate(QStringLiteral("SELECT MAX(CCO_DAT_VEN) AS ULTIMA FROM TAB_CCO "
                                         "WHERE CON_ISN = :pConIsn AND TPL_ISN = :pAluguel "
                                         "AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN < :pDiaSeguinte"),
                          {{QStringLiteral("pConIsn"), conIsn},
                           {QStringLiteral("pAluguel"), codes::tipo_lancamento_fixo::Aluguel},
                           {QStringLiteral("pDiaSeguinte"), data.addDays(1).startOfDay()}},
                          QStringLiteral("ULTIMA"))
            .date();
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgMostraMensagem(QStringLiteral("Erro..") + mensagem, QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem);
        return zeroDateTime().date();
    }
}

// End dates for many contracts at once. The result has an entry for every key passed in, and a key
// given twice shares one entry.
QHash<int, QDateTime> fgPegaDatasFimContratos(const QVector<int> &contratos)
{
    // Limits how many parameters one statement carries: 450 contracts are read in blocks of 200,
    // 200 and 50.
    constexpr int kBlocoFimContratos = 200;
    QHash<int, QDateTime> fins;
    // Filled in beforehand, so a contract the queries return no row for still answers the zero
    // date.
    for (int c : contratos)
        fins.insert(c, zeroDateTime());
    for (qsizetype inicio = 0; inicio < contratos.size(); inicio += kBlocoFimContratos) {
        const QVector<int> bloco = contratos.mid(inicio, kBlocoFimContratos);
        // Produces the parameter markers for the IN list, as many as the block has keys; the last
        // block is usually shorter.
        const QString lista = fgParametrosListaChaves(QStringLiteral("pCon"), int(bloco.size()));
        PoolQuery q;
        // The setting decides what a contract's end means. By instalments, all rent and sale
        // entries count, open or not. Otherwise the date comes from the contract, and a renewal
        // takes its parent's date even when that is NULL.
        if (gFimContratoPelasParcelas) {
            // Each contract ends with its last rent or sale instalment.
            q->sql(QStringLiteral("SELECT CON_ISN, MAX(CCO_DAT_VEN) AS FIM FROM TAB_CCO WHERE TPL_ISN IN (:pAluguel, :pVenda) "
                                  "AND CON_ISN IN (")
                   + lista + QStringLiteral(") GROUP BY CON_ISN"));
            q->param(QStringLiteral("pAluguel")) = codes::tipo_lancamento_fixo::Aluguel;
            q->param(QStringLiteral("pVenda")) = codes::tipo_lancamento_fixo::ParcelaVenda;
        } else {
            // A renewal ends when the contract it renewed says.
            q->sql(QStringLiteral("SELECT CON.CON_ISN, CASE WHEN CON.CON_ISN_PAI > 0 THEN PAI.CON_DAT_FIM_CTR "
                                  "ELSE CON.CON_DAT_FIM_CTR END AS FIM FROM TAB_CON CON "
                                  "LEFT JOIN TAB_CON PAI ON (PAI.CON_ISN = CON.CON_ISN_PAI) WHERE CON.CON_ISN IN (")
                   + lista + QStringLiteral(")"));
        }
        // Prefix and count must be the same as those used to build lista, and the statement must
        // already be set, since the values are bound to its markers.
        fgAtribuiListaChaves(*q, QStringLiteral("pCon"), bloco, int(bloco.size()));
        q->open();
        for (; !q->eof(); q->next())
            fins.insert(q->field(QStringLiteral("CON_ISN")).asInteger(), q->field(QStringLiteral("FIM")).asDateTime());
    }
    return fins;
}
