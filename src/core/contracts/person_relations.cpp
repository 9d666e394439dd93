/*
 * Answers questions about one person's part in contracts with one statement per question, and the
 * same questions for every person at once through RelacoesPessoas. The single-person routines
 * mostly run inside lookupOrLog, so a failed statement turns into a neutral answer instead of an
 * exception. carrega fills the Respostas members with grouped statements, and the getters then
 * answer from those maps or, for a question that was not read, call the matching single-person
 * routine. The two paths share no SQL: a filter changed in one statement has to be changed in its
 * grouped twin too, or the answers will depend on which path was taken. A load keeps its starting
 * mark in a variable shared by the whole file, so loads must run one after another.
 */
#include "core/contracts/person_relations.h"

#include "core/contracts/contract_dates.h"
#include "core/contracts/current_rent.h"
#include "core/lookups/lookup_frame.h"
#include "core/lookups/lookups_addresses.h"
#include "core/services/codes.h"
#include "platform/errors/error_watch.h"

#include <QScopeGuard>
#include <optional>

namespace {

// Parameter names go into LookupArgs without the colon that marks them in the SQL text; the two
// spellings must otherwise match.
const QString kPesIsn = QStringLiteral("pPesIsn");
const QString kAtivo = QStringLiteral("pAtivo");
// Column alias shared by the counting statements; a new count has to be named AS QTD for
// contaAtivos and quantidade to find it.
const QString kQtd = QStringLiteral("QTD");
const QString kData = QStringLiteral("DATA");

// The counts over a link table left-joined to its contract: a link whose contract row is
// missing has no state and never counts.
const QString kContaProprietario = QStringLiteral(
    "SELECT COUNT(PCT.PES_ISN) AS QTD FROM TAB_PCT PCT "
    "LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) "
    "WHERE PCT.PES_ISN = :pPesIsn AND CTA.CTA_STA = :pAtivo");
// No test on CLC_TIP_TIT here: any client link of an active contract makes the person a tenant,
// whereas fgContaImoveisInquilino and kDesdeInquilino ask for the main holder. A secondary holder
// can therefore be a tenant with 0 properties.
const QString kContaInquilino = QStringLiteral(
    "SELECT COUNT(CLC.PES_ISN) AS QTD FROM TAB_CLC CLC "
    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
    "WHERE CLC.PES_ISN = :pPesIsn AND CON.CON_STA = :pAtivo");
const QString kContaFiador = QStringLiteral(
    "SELECT COUNT(FIA.PES_ISN) AS QTD FROM TAB_FIA FIA "
    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = FIA.CON_ISN) "
    "WHERE FIA.PES_ISN = :pPesIsn AND CON.CON_STA = :pAtivo");

// An aggregate without GROUP BY gives one row even when nothing matches, so a person without links
// reads as 0 and answers false. The caller passes the state code because administration contracts
// and rent or sale contracts have separate code sets.
bool contaAtivos(const QString &statement, int pesIsn, int ativo)
{
    return lookupInteger(statement, {{kPesIsn, pesIsn}, {kAtivo, ativo}}, kQtd) > 0;
}

// The current rents of the properties of the rows, one after another in the order the
// server gives them. A row without a property adds the rent of property 0, which is 0.
Currency somaAlugueis(const QString &statement, LookupArgs args)
{
    // Rows are not made distinct: a property that appears in two rows has its rent added twice, so
    // the statement decides what counts as one rent.
    PoolQuery q;
    openLookup(*q, statement, args);
    Currency soma;
    // The server date is read once, before the loop, so that all rents of one sum are taken at the
    // same day even if midnight passes meanwhile.
    const QDate hoje = fgPegaDataServidor();
    for (; !q->eof(); q->next())
        soma += fgCalculaAluguelAtual(q->field(QStringLiteral("IMO_ISN")).asInteger(), true, hoje);
    return soma;
}

} // namespace

// The three counts run inside one lookupOrLog: an error in the first ends the whole answer as
// false, without asking the other two.
bool fgHaContratoAtivoPessoa(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro verificando existência de contrato ativo para pessoas .. "), false, [&] {
        return contaAtivos(kContaProprietario, pesIsn, codes::contrato_adm_sta::Ativo)
               || contaAtivos(kContaInquilino, pesIsn, codes::contrato_sta::Ativo)
               || contaAtivos(kContaFiador, pesIsn, codes::contrato_sta::Ativo);
    });
}

bool fgVerificaInquilinoAtivo(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro verificando se pessoa é inquilino de contrato ativo .. "), false,
                       [&] { return contaAtivos(kContaInquilino, pesIsn, codes::contrato_sta::Ativo); });
}

bool fgVerificaFiadorAtivo(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro verificando se pessoa é fiador de contrato ativo .. "), false,
                       [&] { return contaAtivos(kContaFiador, pesIsn, codes::contrato_sta::Ativo); });
}

bool fgVerificaProprietarioAtivo(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro verificando se pessoa é proprietario de contrato ativo .. "), false,
                       [&] { return contaAtivos(kContaProprietario, pesIsn, codes::contrato_adm_sta::Ativo); });
}

// Reads the link table alone, without joining the contract, which is why an ended or renegotiated
// contract still answers true.
bool fgVerificaInquilinoContrato(int pesIsn, int conIsn)
{
    return lookupOrLog(QStringLiteral(" Erro verificando se pessoa é inquilino de contrato ativo .. "), false, [&] {
        return lookupInteger(QStringLiteral("SELECT COUNT(PES_ISN) AS QTD FROM TAB_CLC "
                                            "WHERE PES_ISN = :pPesIsn AND CON_ISN = :pConIsn"),
                             {{kPesIsn, pesIsn}, {QStringLiteral("pConIsn"), conIsn}}, kQtd)
               > 0;
    });
}

QString fgPegaEnderecoImovelInquilino(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando endereço do imóvel do inquilino .. "), QString(), [&] {
        // The ordering makes the first row predictable: lowest client link, then lowest unit. The
        // unit is left-joined, so a first contract without units still supplies that row. With
        // link 10 on a contract without units and link 12 on one with property 7, the row of link
        // 10 wins, its property reads as 0 and the answer is empty, not the address of 7.
        const int imoIsn = lookupInteger(QStringLiteral("SELECT UNC.IMO_ISN FROM TAB_CLC CLC "
                                                        "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN "
                                                        "AND CON.CON_STA = :pAtivo) "
                                                        "LEFT JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN) "
                                                        "WHERE CLC.PES_ISN = :pPesIsn "
                                                        "ORDER BY CLC.CLC_ISN, UNC.UNC_ISN"),
                                         {{kPesIsn, pesIsn}, {kAtivo, codes::contrato_sta::Ativo}},
                                         QStringLiteral("IMO_ISN"));
        // Zero stands both for no active contract and for a contract without a unit; neither
        // reaches the address lookup.
        return imoIsn > 0 ? fgPegaEnderecoImovel(imoIsn, true) : QString();
    });
}

// Counts unit rows, not distinct properties: a property entered in two units of active contracts
// counts twice. UNC_DAT_FIM is not tested, unlike in the rent sum.
int fgContaImoveisInquilino(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando qtde de imoveis do inquilino .. "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT COUNT(UNC.UNC_ISN) AS QTD FROM TAB_CLC CLC "
                                            "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
                                            "INNER JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN) "
                                            "WHERE CLC.PES_ISN = :pPesIsn AND CLC.CLC_TIP_TIT = :pTitular "
                                            "AND CON.CON_STA = :pAtivo"),
                             {{kPesIsn, pesIsn},
                              {QStringLiteral("pTitular"), codes::cliente_titular::Titular},
                              {kAtivo, codes::contrato_sta::Ativo}},
                             kQtd);
    });
}

// Counts links, so a property linked three times to active contracts counts 3. With such a
// property and one suspended property linked once, the answer here is 3, while
// fgContaImoveisProprietario, which counts distinct keys and ignores suspension, answers 2.
int fgContaImoveisAtivosProprietario(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando qtde de imoveis do proprietario .. "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT COUNT(IMN.IMO_ISN) AS QTD FROM TAB_PCT PCT "
                                            "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) "
                                            "INNER JOIN TAB_IMN IMN ON (IMN.CTA_ISN = CTA.CTA_ISN) "
                                            "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IMN.IMO_ISN) "
                                            "WHERE PCT.PES_ISN = :pPesIsn AND CTA.CTA_STA = :pAtivo "
                                            "AND IMO.IMO_TIP_SUS = :pNaoSuspenso"),
                             {{kPesIsn, pesIsn},
                              {kAtivo, codes::contrato_adm_sta::Ativo},
                              {QStringLiteral("pNaoSuspenso"), codes::imovel_suspenso::NaoSuspenso}},
                             kQtd);
    });
}

// DISTINCT removes the repeats that arise when a property has several links or when the person's
// shares reach it through more than one contract.
int fgContaImoveisProprietario(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" Erro carregando quantidade de imóveis do proprietário .. "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT COUNT(DISTINCT IMO.IMO_ISN) AS QTD FROM TAB_PCT PCT "
                                            "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) "
                                            "INNER JOIN TAB_IMN IMN ON (IMN.CTA_ISN = CTA.CTA_ISN) "
                                            "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IMN.IMO_ISN) "
                                            "WHERE PCT.PES_ISN = :pPesIsn AND CTA.CTA_STA = :pAtivo"),
                             {{kPesIsn, pesIsn}, {kAtivo, codes::contrato_adm_sta::Ativo}}, kQtd);
    });
}

// The state test excludes renegotiated contracts and nothing else, so a contract that is no longer
// active still adds its rent while its unit has no end date. The kind of holder is not tested
// either.
Currency fgSomaAlugueisInquilino(int pesIsn)
{
    // The state and the open-unit tests sit in the joins: a renegotiated contract, or one
    // with no open unit, still gives its row, without a property.
    return lookupOrLog(QStringLiteral(" Erro capturando soma dos alugueis do inquilino "), Currency(), [&] {
        return somaAlugueis(QStringLiteral("SELECT UNC.IMO_ISN FROM TAB_CLC CLC "
                                           "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN "
                                           "AND CON.CON_STA <> :pRenegociado) "
                                           "LEFT JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN "
                                           "AND UNC.UNC_DAT_FIM IS NULL) "
                                           "WHERE CLC.PES_ISN = :pPesIsn"),
                            {{kPesIsn, pesIsn}, {QStringLiteral("pRenegociado"), codes::contrato_sta::Renegociado}});
    });
}

// The WHERE test on IMO_TIP_SUS discards rows without a property, so despite the outer joins a
// renegotiated contract or an ended link leaves no row here, unlike in fgSomaAlugueisInquilino.
// Moving that test into the join would bring those rows back and let suspended properties into the
// sum.
Currency fgSomaAlugueisProprietario(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" "), Currency(), [&] {
        return somaAlugueis(QStringLiteral("SELECT IMN.IMO_ISN FROM TAB_PCT PCT "
                                           "LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN "
                                           "AND CTA.CTA_STA <> :pRenegociado) "
                                           "LEFT JOIN TAB_IMN IMN ON (IMN.CTA_ISN = CTA.CTA_ISN "
                                           "AND IMN.IMN_DAT_FIM IS NULL) "
                                           "LEFT JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IMN.IMO_ISN) "
                                           "WHERE PCT.PES_ISN = :pPesIsn AND IMO.IMO_TIP_SUS = :pNaoSuspenso"),
                            {{kPesIsn, pesIsn},
                             {QStringLiteral("pRenegociado"), codes::contrato_adm_sta::Renegociado},
                             {QStringLiteral("pNaoSuspenso"), codes::imovel_suspenso::NaoSuspenso}});
    });
}

// Runs outside lookupOrLog, unlike its neighbours: 0 means there is no dossier, not that the read
// failed, and callers have to expect an exception.
int fgPegaDossiePessoa(int pesIsn)
{
    return lookupInteger(QStringLiteral("SELECT PEC_ISN FROM TAB_PEC WHERE PES_ISN = :pPesIsn"), {{kPesIsn, pesIsn}},
                         QStringLiteral("PEC_ISN"));
}

// Empty covers three cases alike: no such person, no address stored, and a failed read.
QString fgPegaEmailPessoa(int pesIsn)
{
    return lookupOrLog(QStringLiteral(" "), QString(), [&] {
        return lookupText(QStringLiteral("SELECT PES_DES_MAIL FROM TAB_PES WHERE PES_ISN = :pPesIsn"),
                          {{kPesIsn, pesIsn}}, QStringLiteral("PES_DES_MAIL"));
    });
}

int fgPegaInventariantePessoa(int pesIsn)
{
    return lookupOrLog(QStringLiteral("Erro carregando ISN do inventariante de uma pessoa ... "), 0, [&] {
        const int inventariante = lookupInteger(QStringLiteral("SELECT PES_ISN_INV FROM TAB_PEF WHERE PES_ISN = :pPesIsn"),
                                                {{kPesIsn, pesIsn}}, QStringLiteral("PES_ISN_INV"));
        // A negative key is folded into 0 as well, so callers have a single value for "no
        // executor".
        return inventariante > 0 ? inventariante : 0;
    });
}

// --- Every person at once -------------------------------------------------------------

namespace {

// The same questions as the single-person statements above, grouped by person.
const QString kInquilinosAtivos = QStringLiteral(
    "SELECT CLC.PES_ISN, COUNT(CLC.PES_ISN) AS QTD FROM TAB_CLC CLC "
    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
    "WHERE CON.CON_STA = :pAtivo GROUP BY CLC.PES_ISN");
// Grouping leaves out persons without an active contract altogether; their missing row is what the
// getter turns into false.
const QString kProprietariosAtivos = QStringLiteral(
    "SELECT PCT.PES_ISN, COUNT(PCT.PES_ISN) AS QTD FROM TAB_PCT PCT "
    "LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) "
    "WHERE CTA.CTA_STA = :pAtivo GROUP BY PCT.PES_ISN");
const QString kFiadoresAtivos = QStringLiteral(
    "SELECT FIA.PES_ISN, COUNT(FIA.PES_ISN) AS QTD FROM TAB_FIA FIA "
    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = FIA.CON_ISN) "
    "WHERE CON.CON_STA = :pAtivo GROUP BY FIA.PES_ISN");
// Contracts in any state take part, since the question is when the person first became a tenant;
// only the main holder's links count. MIN skips null dates, so one undated contract does not hide
// the dated ones, and a person with nothing but undated contracts gets a row with a null date.
const QString kDesdeInquilino = QStringLiteral(
    "SELECT CLC.PES_ISN, MIN(CON.CON_DAT_PRO) AS DATA FROM TAB_CLC CLC "
    "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
    "WHERE CLC.CLC_TIP_TIT = :pTitular GROUP BY CLC.PES_ISN");
const QString kDesdeFiador = QStringLiteral(
    "SELECT FIA.PES_ISN, MIN(CON.CON_DAT_PRO) AS DATA FROM TAB_FIA FIA "
    "INNER JOIN TAB_CON CON ON (CON.CON_ISN = FIA.CON_ISN) GROUP BY FIA.PES_ISN");
// Owners are dated by CTA_DAT of the administration contract, where tenants and guarantors use
// CON_DAT_PRO.
const QString kDesdeProprietario = QStringLiteral(
    "SELECT PCT.PES_ISN, MIN(CTA.CTA_DAT) AS DATA FROM TAB_PCT PCT "
    "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) GROUP BY PCT.PES_ISN");
// Twin of the statement in fgContaImoveisInquilino, with the same joins and filters; the grouping
// replaces the test on the person.
const QString kImoveisInquilino = QStringLiteral(
    "SELECT CLC.PES_ISN, COUNT(UNC.UNC_ISN) AS QTD FROM TAB_CLC CLC "
    "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
    "INNER JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN) "
    "WHERE CLC.CLC_TIP_TIT = :pTitular AND CON.CON_STA = :pAtivo GROUP BY CLC.PES_ISN");
// Twin of fgContaImoveisAtivosProprietario, hence no DISTINCT: it counts links, and suspended
// properties stay out.
const QString kImoveisProprietario = QStringLiteral(
    "SELECT PCT.PES_ISN, COUNT(IMN.IMO_ISN) AS QTD FROM TAB_PCT PCT "
    "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) "
    "INNER JOIN TAB_IMN IMN ON (IMN.CTA_ISN = CTA.CTA_ISN) "
    "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IMN.IMO_ISN) "
    "WHERE CTA.CTA_STA = :pAtivo AND IMO.IMO_TIP_SUS = :pNaoSuspenso GROUP BY PCT.PES_ISN");
// Returns bare rows instead of a sum because the current rent is worked out in code, not in SQL.
// It has no filter on the person, so it covers every client link; leImoveisPessoas discards the
// persons not wanted.
const QString kAlugueisInquilino = QStringLiteral(
    "SELECT CLC.PES_ISN, UNC.IMO_ISN FROM TAB_CLC CLC "
    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN AND CON.CON_STA <> :pRenegociado) "
    "LEFT JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN AND UNC.UNC_DAT_FIM IS NULL)");
// As in fgSomaAlugueisProprietario, the test on IMO_TIP_SUS removes rows whose property is
// missing, so these rows carry a real property key.
const QString kAlugueisProprietario = QStringLiteral(
    "SELECT PCT.PES_ISN, IMN.IMO_ISN FROM TAB_PCT PCT "
    "LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN AND CTA.CTA_STA <> :pRenegociado) "
    "LEFT JOIN TAB_IMN IMN ON (IMN.CTA_ISN = CTA.CTA_ISN AND IMN.IMN_DAT_FIM IS NULL) "
    "LEFT JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IMN.IMO_ISN) "
    "WHERE IMO.IMO_TIP_SUS = :pNaoSuspenso");

// While the answers are read: where the reading began. Once the database gave up waiting
// or lost the connection, the statements left are not run (each would wait the whole bound
// again) and their answers are no rows, not the person-by-person routines.
std::optional<ErrorWatch::Mark> g_inicioCarga;

// Outside a load the mark is empty and the answer is false. Within one, an outage noted at any
// point since the mark keeps it true until the load ends.
bool indisponivel()
{
    return g_inicioCarga && ErrorWatch::firstSince(*g_inicioCarga, ErrorWatch::Unavailable);
}

// Runs a grouped statement and gives each row to `linha`; false when it fails.
bool porPessoa(const QString &statement, LookupArgs args, const std::function<void(const Query &)> &linha)
{
    // True with no rows delivered makes the question count as read, so the getters give their
    // no-row value rather than start a query per person.
    if (indisponivel())
        return true;
    try {
        PoolQuery q;
        openLookup(*q, statement, args);
        for (; !q->eof(); q->next())
            linha(*q);
        return true;
    } catch (const std::exception &) {
        // The same exception leads two ways: when the database has become unavailable the question
        // counts as read, to avoid one long wait per person; for any other error false sends the
        // getters to the single-person routines.
        return indisponivel();
    }
}

// Fills one question's map, with `ler` turning a row into its value. Plain insertion is enough
// because the statements given to it are grouped by person, so no key comes twice.
template <typename T, typename Ler>
void le(RelacoesPessoas::Respostas<T> &r, const QString &statement, LookupArgs args, Ler ler)
{
    // Clearing first lets the same object be loaded again without keeping persons from the
    // previous load.
    r.valores.clear();
    r.lida = porPessoa(statement, args, [&](const Query &q) {
        r.valores.insert(q.field(QStringLiteral("PES_ISN")).asInteger(), ler(q));
    });
    // Rows that arrived before the failure are dropped, so a question is not left half answered.
    if (!r.lida)
        r.valores.clear();
}

// The (person, property) rows of a statement, for the persons of `pessoas` only; `lida`
// false when the statement fails.
QVector<std::pair<int, int>> leImoveisPessoas(RelacoesPessoas::Respostas<Currency> &r, const QString &statement,
                                               LookupArgs args, const std::function<bool(int)> &pessoa)
{
    // Kept as pairs rather than a map because one person may have several properties and one
    // property several persons.
    QVector<std::pair<int, int>> linhas;
    r.valores.clear();
    // `lida` is already set here although `valores` is still empty: the sums are added later by
    // somaAlugueis, and until then each person reads as zero.
    r.lida = porPessoa(statement, args, [&](const Query &q) {
        const int pesIsn = q.field(QStringLiteral("PES_ISN")).asInteger();
        // The filter runs for each row while the statement is still being read. It is quick when
        // the role was loaded, but a role whose statement failed is asked with one query per row.
        if (pessoa(pesIsn))
            linhas.push_back({pesIsn, q.field(QStringLiteral("IMO_ISN")).asInteger()});
    });
    if (!r.lida)
        linhas.clear();
    return linhas;
}

// The rents of the rows' properties summed by person.
void somaAlugueis(RelacoesPessoas::Respostas<Currency> &r, const QVector<std::pair<int, int>> &linhas,
                  const QHash<int, Currency> &alugueis)
{
    // A property missing from `alugueis`, or key 0 from a row without a property, adds a zero
    // amount. Rows (3, 10), (3, 11) and (4, 0) with rents of 500 for 10 and 300 for 11 give 800
    // for person 3 and 0 for person 4.
    for (const auto &[pesIsn, imoIsn] : linhas)
        r.valores[pesIsn] += alugueis.value(imoIsn);
}

// A null MIN, or anything not later than the zero date, comes out as exactly the zero date, so a
// person without a dated contract looks the same as one without a row.
QDateTime primeiraData(const Query &q)
{
    const QDateTime data = q.field(kData).asDateTime();
    return data > zeroDateTime() ? data : zeroDateTime();
}

int quantidade(const Query &q)
{
    return q.field(kQtd).asInteger();
}

} // namespace

void RelacoesPessoas::carrega()
{
    // Taken before the first statement, so that an outage noted earlier in the run does not make
    // this load skip its questions.
    g_inicioCarga = ErrorWatch::mark();
    // The guard clears the mark on every way out, exceptions included; a mark left behind would
    // make indisponivel judge later calls by this load.
    const auto fim = qScopeGuard([] { g_inicioCarga.reset(); });
    const int ativo = codes::contrato_sta::Ativo;
    const int ativoAdm = codes::contrato_adm_sta::Ativo;
    const int titular = codes::cliente_titular::Titular;
    const QString pTitular = QStringLiteral("pTitular");
    // Mirrors the "> 0" test of contaAtivos. COUNT over PES_ISN skips nulls, so a group of links
    // without a person gives 0 and is stored as false.
    auto temQtd = [](const Query &q) { return quantidade(q) > 0; };
    // The tenant and owner roles have to be read before the rent rows further down, whose filters
    // call inquilino() and proprietario().
    le(m_inquilinos, kInquilinosAtivos, {{kAtivo, ativo}}, temQtd);
    le(m_proprietarios, kProprietariosAtivos, {{kAtivo, ativoAdm}}, temQtd);
    le(m_fiadores, kFiadoresAtivos, {{kAtivo, ativo}}, temQtd);
    le(m_desdeInquilino, kDesdeInquilino, {{pTitular, titular}}, primeiraData);
    le(m_desdeFiador, kDesdeFiador, {}, primeiraData);
    le(m_desdeProprietario, kDesdeProprietario, {}, primeiraData);
    le(m_imoveisInquilino, kImoveisInquilino, {{pTitular, titular}, {kAtivo, ativo}}, quantidade);
    le(m_imoveisProprietario, kImoveisProprietario,
       {{kAtivo, ativoAdm}, {QStringLiteral("pNaoSuspenso"), codes::imovel_suspenso::NaoSuspenso}}, quantidade);
    // A rented property is both a tenant's and an owner's: the current rents of both lists
    // are computed once, for every property of either.
    const QVector<std::pair<int, int>> deInquilinos =
        leImoveisPessoas(m_alugueisInquilino, kAlugueisInquilino,
                         {{QStringLiteral("pRenegociado"), codes::contrato_sta::Renegociado}},
                         [this](int p) { return inquilino(p); });
    // The two lists use different state code sets: administration contracts take their
    // renegotiated code from contrato_adm_sta.
    const QVector<std::pair<int, int>> deProprietarios =
        leImoveisPessoas(m_alugueisProprietario, kAlugueisProprietario,
                         {{QStringLiteral("pRenegociado"), codes::contrato_adm_sta::Renegociado},
                          {QStringLiteral("pNaoSuspenso"), codes::imovel_suspenso::NaoSuspenso}},
                         [this](int p) { return proprietario(p); });
    // Keys are gathered as they come, so a property may be repeated and 0 may appear; the sums are
    // unaffected, since they go by the person rows and use this list just to obtain rents.
    QVector<int> imoveis;
    imoveis.reserve(deInquilinos.size() + deProprietarios.size());
    for (const auto &l : deInquilinos)
        imoveis << l.second;
    for (const auto &l : deProprietarios)
        imoveis << l.second;
    // With the database gone the rents are not computed, and questions already marked as read
    // answer zero for everyone.
    if (!imoveis.isEmpty() && !indisponivel()) {
        // Same flag and server date as the single-person sum, so that both paths give a property
        // the same rent.
        const QHash<int, Currency> alugueis = fgCalculaAlugueisAtuais(imoveis, true, fgPegaDataServidor());
        somaAlugueis(m_alugueisInquilino, deInquilinos, alugueis);
        somaAlugueis(m_alugueisProprietario, deProprietarios, alugueis);
    }
}

// Before carrega has run, `lida` is false and this queries for the one person, as the other
// getters do; the object is usable unloaded, just slower. After a successful read, a person
// without a row is simply not a tenant.
bool RelacoesPessoas::inquilino(int pesIsn) const
{
    return m_inquilinos.de(pesIsn, false, fgVerificaInquilinoAtivo);
}

bool RelacoesPessoas::proprietario(int pesIsn) const
{
    return m_proprietarios.de(pesIsn, false, fgVerificaProprietarioAtivo);
}

bool RelacoesPessoas::fiador(int pesIsn) const
{
    return m_fiadores.de(pesIsn, false, fgVerificaFiadorAtivo);
}

// The zero date stands for a person without a row; the fallback routine belongs to contract_dates.
QDateTime RelacoesPessoas::desdeInquilino(int pesIsn) const
{
    return m_desdeInquilino.de(pesIsn, zeroDateTime(), fgPegaDataPrimeiroContratoInquilino);
}

QDateTime RelacoesPessoas::desdeProprietario(int pesIsn) const
{
    return m_desdeProprietario.de(pesIsn, zeroDateTime(), fgPegaDataPrimeiroContratoProprietario);
}

QDateTime RelacoesPessoas::desdeFiador(int pesIsn) const
{
    return m_desdeFiador.de(pesIsn, zeroDateTime(), fgPegaDataPrimeiroContratoFiador);
}

int RelacoesPessoas::imoveisInquilino(int pesIsn) const
{
    return m_imoveisInquilino.de(pesIsn, 0, fgContaImoveisInquilino);
}

// The matching routine is fgContaImoveisAtivosProprietario, not the similarly named
// fgContaImoveisProprietario, which counts distinct properties and includes suspended ones.
int RelacoesPessoas::imoveisProprietario(int pesIsn) const
{
    return m_imoveisProprietario.de(pesIsn, 0, fgContaImoveisAtivosProprietario);
}

// Once loaded, a person who is not a tenant of an active contract gets zero, because the rows were
// filtered by role. The fallback has no such filter and also sums open units of contracts that are
// neither active nor renegotiated, so ask inquilino() first when the two must agree.
Currency RelacoesPessoas::alugueisInquilino(int pesIsn) const
{
    return m_alugueisInquilino.de(pesIsn, Currency(), fgSomaAlugueisInquilino);
}

// Filtered by the owner role in the same way, so proprietario() decides whether a loaded sum can
// be other than zero.
Currency RelacoesPessoas::alugueisProprietario(int pesIsn) const
{
    return m_alugueisProprietario.de(pesIsn, Currency(), fgSomaAlugueisProprietario);
}
