/*
 * Answers questions about a rental or sale contract by reading its database rows: parties,
 * properties, adjustment and end dates, guarantee, deposit, tax withholding and late accounts. A
 * query goes with its bound values to one of the lookup helpers, which returns a column, the
 * result of a small function run on the row, or a fallback when there is no row. Lookups that
 * start from a property first find its current contract through TAB_IMO. Renewals point at the
 * contract they renewed through CON_ISN_PAI, and several answers are taken from that one instead.
 * Two methods compute dates for many properties in one query and must stay in step with their
 * single-property counterparts.
 */
#include "core/contracts/lookups_contracts.h"

#include "core/contracts/contract_dates.h"
#include "core/dates/dates.h"
#include "core/lookups/lookup_frame.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/system_log.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

#include <optional>

namespace {

// The names carry no colon, while the SQL texts write them as :pConIsn and so on. A name changed
// here must be changed in each statement that binds it.
const QString kConIsn = QStringLiteral("pConIsn");
const QString kCtaIsn = QStringLiteral("pCtaIsn");
const QString kImoIsn = QStringLiteral("pImoIsn");
const QString kPesIsn = QStringLiteral("pPesIsn");
const QString kTitular = QStringLiteral("pTitular");

const QString kFormatoValor = QStringLiteral("#,##0.00");

// The rent below which no income tax is withheld.
constexpr Currency kAluguelMinimoIrrf = Currency::fromUnits(900);

// The contract's row, for the lookups that read one of its columns.
const QString kSqlContrato = QStringLiteral("SELECT * FROM TAB_CON WHERE CON_ISN = :pConIsn");

// The property's current contract with the contract it renewed.
const QString kSqlContratoAtualImovel = QStringLiteral(
    "SELECT IMO.CON_ISN, CON.CON_ISN_PAI, CON.CON_DAT_PRO "
    "FROM TAB_IMO IMO "
    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) "
    "WHERE IMO.IMO_ISN = :pImoIsn");

// The statement selects the whole row, so coluna may be any column of TAB_CON. semLinha is the
// fallback, for callers that must tell a missing contract from a stored 0.
int inteiroContrato(int conIsn, const QString &coluna, int semLinha = 0)
{
    return lookupInteger(kSqlContrato, {{kConIsn, conIsn}}, coluna, semLinha);
}

QDateTime dataContrato(int conIsn, const QString &coluna)
{
    return lookupDate(kSqlContrato, {{kConIsn, conIsn}}, coluna);
}

// The property's current contract: CON_ISN of TAB_IMO; nullopt when there is no property.
std::optional<int> contratoAtualImovel(int imoIsn)
{
    // The fallback is nullopt and a found row is wrapped in an optional, so callers can tell an
    // unknown property from a property whatever its CON_ISN holds.
    return lookupRow(kSqlContratoAtualImovel, {{kImoIsn, imoIsn}}, std::optional<int>(),
                     [](const Query &q) { return std::optional<int>(q.field(QStringLiteral("CON_ISN")).asInteger()); });
}

// The comparison is strict, so the zero date itself counts as no date, while the day after it
// already counts as one.
bool temData(const QDateTime &data)
{
    return data > zeroDateTime();
}

// fgDescreveDadosFianca calls this after temData has accepted the date, so the zero date is not
// printed as if it were real.
QString dataCurta(const QDateTime &data)
{
    return formatDateTime(QStringLiteral("ddddd"), data);
}

} // namespace

// --- Parties and properties ---------------------------------------------------------------

int fgPegaTitularContrato(int conIsn)
{
    // The order puts the holder row with the lowest CLC_ISN in front, so a contract with several
    // holder rows gives the same person on each call.
    return lookupInteger(QStringLiteral("SELECT PES_ISN FROM TAB_CLC "
                                        "WHERE CON_ISN = :pConIsn AND CLC_TIP_TIT = :pTitular "
                                        "ORDER BY CLC_ISN"),
                         {{kConIsn, conIsn}, {kTitular, codes::cliente_titular::Titular}}, QStringLiteral("PES_ISN"));
}

// Kept as a plain forward so that both names give the same person; a change of the holder rule
// belongs in fgPegaTitularContrato.
int fgPegaPessoaTitularContrato(int conIsn)
{
    return fgPegaTitularContrato(conIsn);
}

int fgPegaIndicadorContrato(int conIsn)
{
    return inteiroContrato(conIsn, QStringLiteral("PES_ISN_IND"));
}

// A contract can have several units. The one with the lowest UNC_ISN stands for it, the same
// choice fgPegaProprietariosContrato makes.
int fgPegaImovelContrato(int conIsn)
{
    return lookupInteger(QStringLiteral("SELECT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY UNC_ISN"),
                         {{kConIsn, conIsn}}, QStringLiteral("IMO_ISN"));
}

int fgPegaContratoAtivoPessoa(int pesIsn)
{
    // The status test in the WHERE drops holder rows whose contract is not found, so the LEFT JOIN
    // acts as an inner one. Of several active contracts the one with the lowest CON_ISN comes
    // first.
    return lookupRow(QStringLiteral("SELECT CON.CON_ISN "
                                    "FROM TAB_CLC CLC "
                                    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
                                    "WHERE CLC.PES_ISN = :pPesIsn AND CLC.CLC_TIP_TIT = :pTitular "
                                    "AND CON.CON_STA = :pAtivo "
                                    "ORDER BY CON.CON_ISN"),
                     {{kPesIsn, pesIsn},
                      {kTitular, codes::cliente_titular::Titular},
                      {QStringLiteral("pAtivo"), codes::contrato_sta::Ativo}},
                     -1, [](const Query &q) {
                         // A null number and a missing row both end as -1, so a caller has one
                         // value to test for "no active contract", and it is not 0.
                         const Field f = q.field(QStringLiteral("CON_ISN"));
                         return f.isNull() ? -1 : f.asInteger();
                     });
}

int fgPegaTitularAnteriorImovel(int conIsn)
{
    // TAB_UNC is joined to itself on the property to reach the other contracts of the same units.
    // The descending order puts the highest CON_ISN other than the contract's own in front: with
    // contracts 10, 20 and 30 on one property, asking for 30 gives the holder of 20. Contracts
    // without a holder row drop out through the inner join.
    return lookupInteger(QStringLiteral("SELECT CLC.PES_ISN, OUTRA.CON_ISN "
                                        "FROM TAB_UNC UNC "
                                        "INNER JOIN TAB_UNC OUTRA ON (OUTRA.IMO_ISN = UNC.IMO_ISN "
                                        "AND OUTRA.CON_ISN <> UNC.CON_ISN) "
                                        "INNER JOIN TAB_CLC CLC ON (CLC.CON_ISN = OUTRA.CON_ISN "
                                        "AND CLC.CLC_TIP_TIT = :pTitular) "
                                        "WHERE UNC.CON_ISN = :pConIsn "
                                        "ORDER BY OUTRA.CON_ISN DESC, CLC.CLC_ISN"),
                         {{kConIsn, conIsn}, {kTitular, codes::cliente_titular::Titular}}, QStringLiteral("PES_ISN"));
}

QString fgPegaProprietariosContrato(int conIsn, bool comOutros)
{
    // The unit is read first and its query given back before the owners are walked.
    const std::optional<int> imoIsn = lookupRow(
        QStringLiteral("SELECT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY UNC_ISN"), {{kConIsn, conIsn}},
        std::optional<int>(),
        [](const Query &q) { return std::optional<int>(q.field(QStringLiteral("IMO_ISN")).asInteger()); });
    // A contract without units gives an empty text here, not the single blank other descriptions
    // use as their fallback.
    if (!imoIsn)
        return QString();
    // The flag is passed inverted: comOutros true becomes false for the called function.
    return fgPegaNomeProprietarioImovel(*imoIsn, !comOutros);
}

int fgPegaFinalidadeContrato(int conIsn)
{
    // Requiring a description also drops contracts that have no matching TAB_FIN row, so the
    // number returned belongs to an existing, described entry.
    return lookupInteger(QStringLiteral("SELECT FIN.FIN_ISN FROM TAB_CON CON "
                                        "LEFT JOIN TAB_FIN FIN ON (FIN.FIN_ISN = CON.FIN_ISN) "
                                        "WHERE CON.CON_ISN = :pConIsn AND FIN.FIN_DES IS NOT NULL"),
                         {{kConIsn, conIsn}}, QStringLiteral("FIN_ISN"));
}

int fgPegaTipoContrato(int conIsn)
{
    return inteiroContrato(conIsn, QStringLiteral("TCN_ISN"));
}

QString fgPegaNomeContrato(int conIsn)
{
    return lookupText(kSqlContrato, {{kConIsn, conIsn}}, QStringLiteral("CON_NOM"));
}

// The callers here treat a value above 0 as "this contract is a renewal" and anything else as "it
// stands by itself".
int fgPegaContratoPai(int conIsn)
{
    return inteiroContrato(conIsn, QStringLiteral("CON_ISN_PAI"));
}

// The key is a TAB_CTA row, not a contract of TAB_CON; passing a CON_ISN would read an unrelated
// row.
QString fgPegaCodigoContratoAdm(int ctaIsn)
{
    return lookupText(QStringLiteral("SELECT CTA_DES FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"), {{kCtaIsn, ctaIsn}},
                      QStringLiteral("CTA_DES"));
}

int fgPegaContratoAdmNegociado(int ctaIsn)
{
    return lookupInteger(QStringLiteral("SELECT CTA_ISN_NEG FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"),
                         {{kCtaIsn, ctaIsn}}, QStringLiteral("CTA_ISN_NEG"));
}

// --- Dates and plan -------------------------------------------------------------------------

QDateTime fgPegaDataProrrogacaoContrato(int conIsn)
{
    // Reads the contract's own column without following CON_ISN_PAI. fgPegaDataProrrogacaoImovel
    // does follow it, so the two can differ for a renewal.
    return dataContrato(conIsn, QStringLiteral("CON_DAT_PRO"));
}

QDateTime fgPegaDataProrrogacaoImovel(int imoIsn)
{
    struct Atual
    {
        int pai = 0;
        QDateTime prorrogacao;
    };
    // One query brings both columns, and they are copied out of the row, so nothing of it is still
    // needed when the second lookup for the renewed contract starts.
    const std::optional<Atual> atual =
        lookupRow(kSqlContratoAtualImovel, {{kImoIsn, imoIsn}}, std::optional<Atual>(), [](const Query &q) {
            return std::optional<Atual>(Atual{q.field(QStringLiteral("CON_ISN_PAI")).asInteger(),
                                              q.field(QStringLiteral("CON_DAT_PRO")).asDateTime()});
        });
    if (!atual)
        return zeroDateTime();
    // A renewal keeps the extension date of the contract it renewed.
    if (atual->pai <= 0)
        return atual->prorrogacao;
    // A property whose current contract is 20 with CON_ISN_PAI 10 gets the date found for 10, and
    // the CON_DAT_PRO read from 20 is ignored.
    return fgBuscaDataProrrogacaoContrato(atual->pai);
}

// Reads the start of correction and the period in months, then leaves the stepping to
// fgProximoReajuste. An unknown contract gives a default Reajuste with 0 months, which ends as the
// zero date.
QDateTime fgCalculaProximoReajusteContrato(int conIsn, const QDateTime &data)
{
    struct Reajuste
    {
        QDateTime inicio;
        int meses = 0;
    };
    // The LEFT JOIN keeps the contract's row even when it has no period.
    const Reajuste r = lookupRow(QStringLiteral("SELECT CON.CON_DAT_INI_COR, PER.PER_NUM "
                                                "FROM TAB_CON CON "
                                                "LEFT JOIN TAB_PER PER ON (PER.PER_ISN = CON.PER_ISN) "
                                                "WHERE CON.CON_ISN = :pConIsn"),
                                 {{kConIsn, conIsn}}, Reajuste(), [](const Query &q) {
                                     return Reajuste{q.field(QStringLiteral("CON_DAT_INI_COR")).asDateTime(),
                                                     q.field(QStringLiteral("PER_NUM")).asInteger()};
                                 });
    return fgProximoReajuste(r.inicio, r.meses, data);
}

// Steps from inicio in blocks of meses until the date is no longer before data. At least one step
// is taken, so the result is never inicio itself, even when data lies before it. The result can
// lie far after data: from 10/01/2020 in steps of 12 months, data 15/03/2020 gives 10/01/2021.
QDateTime fgProximoReajuste(const QDateTime &inicio, int meses, const QDateTime &data)
{
    // No period, no adjustment. A negative period would never reach the date.
    if (meses <= codes::periodicidade::SemReajuste)
        return zeroDateTime();
    // Each step from the date before, so a start on the 31st settles on the 28th once it
    // has passed February, as the contracts have always been adjusted.
    QDateTime reajuste = fgIncrementaData(udMeses, meses, inicio);
    // Strict, so an adjustment falling on data itself is returned: from 10/01/2020 by 12 months,
    // data 10/01/2023 stops at 10/01/2023, while 11/01/2023 needs one more step and gives
    // 10/01/2024. The loop relies on meses being positive, which the test at the top ensures.
    while (reajuste < data)
        reajuste = fgIncrementaData(udMeses, meses, reajuste);
    return reajuste;
}

QDateTime fgCalculaProximoReajusteImovel(int imoIsn, const QDateTime &data)
{
    const std::optional<int> conIsn = contratoAtualImovel(imoIsn);
    // An unknown property gives the zero date, the same answer as a contract without adjustment.
    return conIsn ? fgCalculaProximoReajusteContrato(*conIsn, data) : zeroDateTime();
}

// Does for all properties, in one query, what fgCalculaProximoReajusteImovel does for one.
// Properties without a current contract, a period or an adjustment are missing from the result, so
// a caller must read a missing key as "no adjustment". semData may be null; when given, it
// receives a message for each property whose date cannot be computed.
QHash<int, QDateTime> fgCalculaProximosReajustesImoveis(const QDateTime &data, QHash<int, QString> *semData)
{
    PoolQuery q;
    // The inner joins and the PER_NUM test remove the properties that would give the zero date, so
    // each row left has a period that fgProximoReajuste can step.
    openLookup(*q,
               QStringLiteral("SELECT IMO.IMO_ISN, CON.CON_DAT_INI_COR, PER.PER_NUM FROM TAB_IMO IMO "
                              "INNER JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) "
                              "INNER JOIN TAB_PER PER ON (PER.PER_ISN = CON.PER_ISN) "
                              "WHERE PER.PER_NUM > :pSemReajuste"),
               {{QStringLiteral("pSemReajuste"), codes::periodicidade::SemReajuste}});
    QHash<int, QDateTime> reajustes;
    for (; !q->eof(); q->next()) {
        const int imoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
        const QDateTime inicio = q->field(QStringLiteral("CON_DAT_INI_COR")).asDateTime();
        const int meses = q->field(QStringLiteral("PER_NUM")).asInteger();
        // The first step past the year 9999 gives no date: this property's answer is an
        // error of its own, not of every property of the run.
        if (inicio.date().isValid() && qint64(inicio.date().year()) * 12 + inicio.date().month() - 1 + meses > 9999LL * 12 + 11) {
            // Dates are compared as a count of months, December 9999 being 9999 * 12 + 11 =
            // 119999. A start in June 9999 is 119993: 6 months reach the limit and pass, 7 months
            // give 120000 and end here.
            if (semData)
                semData->insert(imoIsn, QStringLiteral("Data fora da faixa válida (reajuste a cada %1 meses)").arg(meses));
            // The property stays out of the result as well, so semData is what tells this case
            // from a property without adjustment.
            continue;
        }
        // Uses the same stepping as the single lookup, so both give the same date for the same
        // start, period and data.
        reajustes.insert(imoIsn, fgProximoReajuste(inicio, meses, data));
    }
    return reajustes;
}

// The end comes from one of two sources, chosen by the global gFimContratoPelasParcelas: the last
// due date among the contract's own accounts, or the end date written in a contract row.
// CON_ISN_PAI matters in the second case alone.
QDateTime fgPegaDataFimContrato(int conIsn)
{
    // MAX without grouping returns one row even when no instalment matches; FIM is then null.
    if (gFimContratoPelasParcelas) {
        // The contract ends with its last rent or sale instalment.
        return lookupDate(QStringLiteral(
                              "Select Max(CCO_DAT_VEN) As FIM From TAB_CCO Where TPL_ISN in ( :pAluguel, :pVenda ) And       CON_ISN = :pConIsn      "),
                          {{QStringLiteral("pAluguel"), codes::tipo_lancamento_fixo::Aluguel},
                           {QStringLiteral("pVenda"), codes::tipo_lancamento_fixo::ParcelaVenda},
                           {kConIsn, conIsn}},
                          QStringLiteral("FIM"));
    }
    // A renewal ends when the contract it renewed says.
    const int pai = fgPegaContratoPai(conIsn);
    // Goes one level up and no further. Contract 25 with CON_ISN_PAI 10 gives the CON_DAT_FIM_CTR
    // of contract 10; with CON_ISN_PAI 0 it gives its own.
    return dataContrato(pai > 0 ? pai : conIsn, QStringLiteral("CON_DAT_FIM_CTR"));
}

QDateTime fgPegaDataFimContratoImovel(int imoIsn)
{
    const std::optional<int> conIsn = contratoAtualImovel(imoIsn);
    if (!conIsn)
        return zeroDateTime();
    // Contract-row dates do not depend on the property, so the contract's answer serves as it is.
    if (!gFimContratoPelasParcelas)
        return fgPegaDataFimContrato(*conIsn);
    // Narrowed to the accounts of this property, so two properties of one contract may end on
    // different dates. Accounts of any entry type count here, while fgPegaDataFimContrato takes
    // rent and sale instalments alone.
    return lookupDate(QStringLiteral(
                          "Select Max(CCO_DAT_VEN) As FIM From TAB_CCO Where IMO_ISN = :pImoIsn And       CON_ISN = :pConIsn     "),
                      {{kImoIsn, imoIsn}, {kConIsn, *conIsn}}, QStringLiteral("FIM"));
}

// The answers of fgPegaDataFimContratoImovel for all properties at once, with the same switch
// between the two sources. A change to either branch there has to be repeated here, or lists and
// single lookups will disagree.
QHash<int, QDateTime> fgPegaDatasFimContratosImoveis()
{
    // The branches below give their columns the same names, IMO_ISN and FIM, so one loop reads
    // either result.
    PoolQuery q;
    if (gFimContratoPelasParcelas) {
        // The last due date of the accounts of each property and its current contract.
        openLookup(*q,
                   QStringLiteral("SELECT CCO.IMO_ISN, MAX(CCO.CCO_DAT_VEN) AS FIM FROM TAB_CCO CCO "
                                  "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = CCO.IMO_ISN AND IMO.CON_ISN = CCO.CON_ISN) "
                                  "GROUP BY CCO.IMO_ISN"),
                   {});
    } else {
        // A renewal ends when the contract it renewed says.
        openLookup(*q,
                   QStringLiteral("SELECT IMO.IMO_ISN, CASE WHEN CON.CON_ISN_PAI > 0 THEN PAI.CON_DAT_FIM_CTR "
                                  "ELSE CON.CON_DAT_FIM_CTR END AS FIM "
                                  "FROM TAB_IMO IMO "
                                  "INNER JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN) "
                                  "LEFT JOIN TAB_CON PAI ON (PAI.CON_ISN = CON.CON_ISN_PAI)"),
                   {});
    }
    QHash<int, QDateTime> fins;
    for (; !q->eof(); q->next()) {
        const Field fim = q->field(QStringLiteral("FIM"));
        // A null end is left out instead of stored, so a missing key covers a property without a
        // current contract, without accounts or without a written end date.
        if (!fim.isNull())
            fins.insert(q->field(QStringLiteral("IMO_ISN")).asInteger(), fim.asDateTime());
    }
    return fins;
}

QString fgPegaPeriodoReajusteContrato(int conIsn)
{
    // The last argument is the fallback text, a single blank.
    return lookupText(QStringLiteral("SELECT PER.PER_NOM FROM TAB_CON CON "
                                     "LEFT JOIN TAB_PER PER ON (PER.PER_ISN = CON.PER_ISN) "
                                     "WHERE CON.CON_ISN = :pConIsn"),
                      {{kConIsn, conIsn}}, QStringLiteral("PER_NOM"), QStringLiteral(" "));
}

int fgPegaQtdParcelasContrato(int conIsn)
{
    // With several plans the one with the lowest PLC_ISN comes first.
    // fgPegaVencimentoPlanoContrato uses the same order, so the number of instalments and the due
    // date come from the same plan.
    return lookupInteger(QStringLiteral("SELECT PLC_QTD FROM TAB_PLC WHERE CON_ISN = :pConIsn ORDER BY PLC_ISN"),
                         {{kConIsn, conIsn}}, QStringLiteral("PLC_QTD"));
}

QDateTime fgPegaVencimentoPlanoContrato(int conIsn)
{
    // Starting from TAB_CON, a contract without a plan still gives a row, with PLC_VCT null.
    return lookupDate(QStringLiteral("SELECT PLC.PLC_VCT FROM TAB_CON CON "
                                     "LEFT JOIN TAB_PLC PLC ON (PLC.CON_ISN = CON.CON_ISN) "
                                     "WHERE CON.CON_ISN = :pConIsn "
                                     "ORDER BY PLC.PLC_ISN"),
                      {{kConIsn, conIsn}}, QStringLiteral("PLC_VCT"));
}

// --- Guarantee and deposit --------------------------------------------------------------

int fgPegaTipoFianca(int conIsn)
{
    return inteiroContrato(conIsn, QStringLiteral("CON_TIP_FIA"));
}

QString fgDescreveTipoFianca(int conIsn)
{
    // Two kinds of "nothing" leave this method: a single blank when the contract is not found, an
    // empty text when its CON_TIP_FIA has no case below. Callers that test for emptiness see them
    // differently.
    return lookupRow(kSqlContrato, {{kConIsn, conIsn}}, QStringLiteral(" "), [](const Query &q) -> QString {
        namespace g = codes::garantia_contrato;
        switch (q.field(QStringLiteral("CON_TIP_FIA")).asInteger()) {
        case g::SemFianca: return QStringLiteral("Sem fiança");
        case g::Fiador: return QStringLiteral("Fiador");
        case g::SeguroFianca: return QStringLiteral("Seguro Fiança");
        case g::CartaFianca: return QStringLiteral("Carta Fiança");
        case g::Caucao: return QStringLiteral("Caução");
        default: return QString();
        }
    });
}

QString fgPegaFiadoresContrato(int conIsn)
{
    // The order by FIA_ISN decides which guarantor is named when there are several.
    return lookupRow(QStringLiteral("SELECT PES.PES_NOM FROM TAB_FIA FIA "
                                    "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = FIA.PES_ISN) "
                                    "WHERE FIA.CON_ISN = :pConIsn "
                                    "ORDER BY FIA.FIA_ISN"),
                     {{kConIsn, conIsn}}, QStringLiteral(" "), [](const Query &q) -> QString {
                         QString nomes = q.field(QStringLiteral("PES_NOM")).asString();
                         // The others are not listed, just hinted at: with three guarantors the
                         // text is the first name followed by " e outro(s) ". This needs
                         // recordCount to cover the whole result, since no further row is read.
                         if (q.recordCount() > 1)
                             nomes += QStringLiteral(" e outro(s) ");
                         return nomes;
                     });
}

QString fgDescreveDadosFianca(int conIsn)
{
    // Builds the text from the parts that are filled in. With no date and no issuer an existing
    // contract gives an empty text, while a missing contract gives a single blank.
    return lookupRow(kSqlContrato, {{kConIsn, conIsn}}, QStringLiteral(" "), [](const Query &q) -> QString {
        const QDateTime vencimento = q.field(QStringLiteral("CON_DAT_VEN_FIA")).asDateTime();
        const QDateTime emissao = q.field(QStringLiteral("CON_DAT_EMI_FIA")).asDateTime();
        QString texto;
        // Both dates are tested first, so the comma appears just when there is something on each
        // side of it.
        if (temData(vencimento) && temData(emissao))
            texto = QStringLiteral("Venc.: ") + dataCurta(vencimento) + QStringLiteral(", ") +
                    QStringLiteral("Emis.: ") + dataCurta(emissao);
        else if (temData(vencimento))
            texto = QStringLiteral("Venc.: ") + dataCurta(vencimento);
        else if (temData(emissao))
            texto = QStringLiteral("Emis.: ") + dataCurta(emissao);
        // The issuer is added whatever the dates are. Its label begins with a blank to separate it
        // from them, so without dates the text starts with that blank.
        const QString emissor = q.field(QStringLiteral("CON_NOM_EMI")).asString();
        if (!emissor.isEmpty())
            texto += QStringLiteral(" Emiss./Matricula: ") + emissor;
        return texto;
    });
}

int fgPegaTipoCaucao(int conIsn)
{
    // The fallback of -1 keeps a missing contract apart from one whose column holds 0.
    return inteiroContrato(conIsn, QStringLiteral("CON_TIP_CAU"), -1);
}

QString fgDescreveTipoCaucao(int conIsn)
{
    // Same convention as fgDescreveTipoFianca: a blank for a missing contract, an empty text for a
    // code without a case.
    return lookupRow(kSqlContrato, {{kConIsn, conIsn}}, QStringLiteral(" "), [](const Query &q) -> QString {
        namespace c = codes::tipo_caucao;
        switch (q.field(QStringLiteral("CON_TIP_CAU")).asInteger()) {
        case c::Pecuniaria: return QStringLiteral("Pecuniária");
        case c::Automovel: return QStringLiteral("Automóvel");
        case c::Imovel: return QStringLiteral("Imóvel");
        case c::TituloCapitalizacao: return QStringLiteral("Titulo Cap.");
        case c::Outro: return QStringLiteral("Outro");
        default: return QString();
        }
    });
}

// Gives the amount the contract asks as a deposit; fgDescrevePatrimonioCaucao prints this same
// amount next to the asset.
Currency fgPegaValorCaucao(int conIsn)
{
    return lookupMoney(kSqlContrato, {{kConIsn, conIsn}}, QStringLiteral("CON_VAL_CAU"));
}

QString fgDescreveCaucao(int conIsn)
{
    return lookupRow(kSqlContrato, {{kConIsn, conIsn}}, QStringLiteral(" "), [](const Query &q) -> QString {
        // Both labels are written even when the value is zero or the description is empty, so an
        // existing contract never gives an empty text.
        return QStringLiteral("Valor: ") + formatCurr(kFormatoValor, q.field(QStringLiteral("CON_VAL_CAU")).asCurrency()) +
               QStringLiteral(", ") + QStringLiteral("Descricao: ") + q.field(QStringLiteral("CON_DES_CAU")).asString();
    });
}

// Describes an asset of the person pesIsn, and takes the value from the contract conIsn. tipo
// chooses the wording and does not filter the query, so the caller must pass the type that fits
// the person's asset.
QString fgDescrevePatrimonioCaucao(int pesIsn, int tipo, int conIsn)
{
    struct Patrimonio
    {
        QString veiculo, placa, modelo, ano, chassi, endereco;
    };
    // The first asset in PEC_ISN, PAT_ISN order is described and further ones are ignored. Its
    // columns are copied out of the row before fgPegaValorCaucao makes its own lookup.
    const std::optional<Patrimonio> bem = lookupRow(
        QStringLiteral("SELECT PAT.PAT_DES_VEI, PAT.PAT_DES_PLA, PAT.PAT_DES_MOD_VEI, PAT.PAT_DAT_FAB, "
                       "PAT.PAT_DES_NUM_CHASSI, PAT.PAT_DES_END "
                       "FROM TAB_PEC PEC "
                       "LEFT JOIN TAB_PAT PAT ON (PAT.PEC_ISN = PEC.PEC_ISN) "
                       "WHERE PEC.PES_ISN = :pPesIsn "
                       "ORDER BY PEC.PEC_ISN, PAT.PAT_ISN"),
        {{kPesIsn, pesIsn}}, std::optional<Patrimonio>(), [](const Query &q) {
            return std::optional<Patrimonio>(Patrimonio{q.field(QStringLiteral("PAT_DES_VEI")).asString(),
                                                        q.field(QStringLiteral("PAT_DES_PLA")).asString(),
                                                        q.field(QStringLiteral("PAT_DES_MOD_VEI")).asString(),
                                                        q.field(QStringLiteral("PAT_DAT_FAB")).asString(),
                                                        q.field(QStringLiteral("PAT_DES_NUM_CHASSI")).asString(),
                                                        q.field(QStringLiteral("PAT_DES_END")).asString()});
        });
    if (!bem)
        return QStringLiteral(" ");
    // The value written is the deposit the contract asks, not what the asset is worth.
    QString texto;
    // A type that is neither vehicle nor property leaves the text empty, unlike the single blank
    // given when the person has no TAB_PEC row.
    if (tipo == codes::tipo_patrimonio::Veiculo) {
        texto = bem->veiculo + QStringLiteral(", ") + QStringLiteral("Placa ") + bem->placa + QStringLiteral(", ") +
                QStringLiteral("Modelo ") + bem->modelo + QStringLiteral(", ") + QStringLiteral("Ano ") + bem->ano +
                QStringLiteral(", ") + QStringLiteral("Chassi ") + bem->chassi + QStringLiteral(", ") +
                QStringLiteral("Valor ") + formatCurr(kFormatoValor, fgPegaValorCaucao(conIsn));
    } else if (tipo == codes::tipo_patrimonio::Imovel) {
        texto = QStringLiteral("Endereco: ") + bem->endereco + QStringLiteral(", ") + QStringLiteral("Valor: ") +
                formatCurr(kFormatoValor, fgPegaValorCaucao(conIsn));
    }
    // Applied to the finished text, so what comes from the database loses its accents along with
    // the labels.
    return fgRemoveAcentos(texto);
}

// --- Tests ----------------------------------------------------------------------------------

bool fgVerificaRetencaoIRRF(int conIsn)
{
    // 1. The rent, net of its discounts, must reach the withholding floor.
    const Currency aluguel = lookupRow(QStringLiteral("SELECT SUM(UNC_VAL) AS VALOR, SUM(UNC_VAL_DES) AS DESCONTO "
                                                      "FROM TAB_UNC WHERE CON_ISN = :pConIsn"),
                                       {{kConIsn, conIsn}}, Currency(), [](const Query &q) {
                                           // The sums run over all units of the contract. With
                                           // values of 1000 and discounts of 150 the rent is 850,
                                           // below the floor of 900, and nothing is withheld.
                                           return q.field(QStringLiteral("VALOR")).asCurrency() -
                                                  q.field(QStringLiteral("DESCONTO")).asCurrency();
                                       });
    // The floor itself passes: 900.00 goes on to the next tests and 899.99 does not.
    if (aluguel < kAluguelMinimoIrrf)
        return false;

    // 2. Some owner of the properties must be a natural person (a property without an
    //    owner row counts as one, as it always has).
    const bool proprietarioFisico =
        lookupExists(QStringLiteral("SELECT PES.PES_TIP_COD "
                                    "FROM TAB_UNC UNC "
                                    "LEFT JOIN TAB_IMO IMO ON (IMO.IMO_ISN = UNC.IMO_ISN) "
                                    "LEFT JOIN TAB_PCT PCT ON (PCT.CTA_ISN = IMO.CTA_ISN) "
                                    "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = PCT.PES_ISN) "
                                    "WHERE UNC.CON_ISN = :pConIsn AND COALESCE(PES.PES_TIP_COD, 0) = :pFisica"),
                     {{kConIsn, conIsn}, {QStringLiteral("pFisica"), codes::tipo_pessoa::Fisica}});
    // One natural person among several owners, on any of the contract's units, is enough to go on.
    if (!proprietarioFisico)
        return false;

    // 3. The tenant who pays must be a legal person.
    return lookupRow(QStringLiteral("SELECT PES.PES_TIP_COD "
                                    "FROM TAB_CLC CLC "
                                    "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = CLC.PES_ISN) "
                                    "WHERE CLC.CON_ISN = :pConIsn AND CLC.CLC_TIP_TIT = :pTitular "
                                    "ORDER BY CLC.CLC_ISN"),
                     {{kConIsn, conIsn}, {kTitular, codes::cliente_titular::Titular}}, false, [](const Query &q) {
                         // The holder row with the lowest CLC_ISN decides, in the same order as
                         // fgPegaTitularContrato. A contract without a holder gives false.
                         return q.field(QStringLiteral("PES_TIP_COD")).asInteger() == codes::tipo_pessoa::Juridica;
                     });
}

// True when any contract of the family has an unsettled account due before vencimento, so a debt
// left on the first contract also marks its renewals.
bool fgHaContasAtrasadasContrato(int conIsn, const QDateTime &vencimento)
{
    // The family hangs from the first contract: a renewal points at it through CON_ISN_PAI.
    const int pai = fgPegaContratoPai(conIsn);
    // Contract 25 with CON_ISN_PAI 10 has root 10, and the query then covers 10, 25 and the other
    // contracts that point at 10. A contract without a parent is its own root.
    const int raiz = pai > 0 ? pai : conIsn;
    // The due date test is strict, so an account due on vencimento itself is not late. Commission
    // payments, settled accounts and accounts with a CCO_DAT_REN do not count. A null TPL_ISN or
    // CCO_TIP_QTD fails its <> test in SQL, so such a row is not counted either.
    const int atrasadas = lookupInteger(
        QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_CCO "
                       "WHERE CON_ISN IN (SELECT CON_ISN FROM TAB_CON WHERE CON_ISN = :pRaiz OR CON_ISN_PAI = :pRaiz) "
                       "AND TPL_ISN <> :pPgtoComissao "
                       "AND CCO_TIP_QTD <> :pQuitado "
                       "AND CCO_DAT_VEN < :pVenc "
                       "AND CON_ISN IS NOT NULL "
                       "AND CCO_DAT_REN IS NULL"),
        {{QStringLiteral("pRaiz"), raiz},
         {QStringLiteral("pPgtoComissao"), codes::tipo_lancamento_fixo::PagamentoComissao},
         {QStringLiteral("pQuitado"), codes::quitacao::Quitada},
         {QStringLiteral("pVenc"), vencimento}},
        QStringLiteral("QTD"));
    return atrasadas > 0;
}
