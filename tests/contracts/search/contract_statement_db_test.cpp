// The contract search statement: filter settings against the lines and values built, each
// run over a small agency whose contracts are known by key.

#include "support/db_fixture.h"
#include "support/statement_keys.h"

#include "contracts/search/contract_statement.h"
#include "core/services/sql_helpers.h"
#include "platform/db/query.h"

#include <functional>

namespace {

// Every statement carries this line between the general conditions and the status lines. Its
// values are bound to 3 and 4, which is what keeps sale contract 19 out of every result.
const QString kTipo = QStringLiteral("AND CON.TCN_ISN in (:TipoLocacao, :tipoTemporada)");

// The status lines of the given boxes, in the order the search writes them.
QStringList situacoes(const QStringList &parametros)
{
    // The group opens with a condition that is never true, so each box can add its line with the
    // same leading OR. With no box ticked only 1=0 remains and nothing is found, as the "no box"
    // case expects.
    QStringList l{QStringLiteral(" AND ( (1=0) ")};
    for (const QString &p : parametros)
        l << QStringLiteral(" OR (CON.CON_STA = :") + p + QStringLiteral(") ");
    l << QStringLiteral("  ) ");
    return l;
}

// The initial state: every box but "Encerrado".
const QStringList kSituacaoInicial = situacoes({QStringLiteral("StatusElaboracao"), QStringLiteral("StatusProposta"),
                                                QStringLiteral("StatusAtivo"), QStringLiteral("StatusCancelado"),
                                                QStringLiteral("StatusRenegociadoTot"), QStringLiteral("StatusRenovado")});

// The condition lines after "1 = 1", up to the ORDER BY line.
QStringList condicoes(const ConsultaContratos &c)
{
    // Everything up to this marker belongs to the base statement and the joins. If the marker were
    // missing, indexOf would give -1, the whole list would be returned and the comparison would
    // fail visibly.
    const int inicio = c.linhas.indexOf(QStringLiteral("1 = 1"));
    QStringList out = c.linhas.mid(inicio + 1);
    // The sort line is taken off so that the cases list conditions only; the main test checks it
    // separately.
    if (!out.isEmpty() && out.last().startsWith(QLatin1String("Order by")))
        out.removeLast();
    return out;
}

// The join lines the filters added (between the base's join and "Where").
QStringList juncoes(const ConsultaContratos &c)
{
    // The base takes up the first three lines. With two joins added, "Where" stands at index 5 and
    // mid(3, 2) gives exactly those two; with none it stands at 3 and the list is empty.
    const int where = c.linhas.indexOf(QStringLiteral("Where"));
    return c.linhas.mid(3, where - 3);
}

// The agency is built so that each filter singles out a few contracts. A new row can change the
// expected keys of many cases, so check the table as well whenever something is added here.
class ContractStatementDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The names are chosen for prefix searches: "ANAB" must find person 3 but not person 1,
        // and "SILVA", which only ends a name, must find nobody.
        rows().person(1).name("ANA SILVA");
        // The number of person 2 is the one that the first TAB_CLP row carries, which links
        // contract 11 to the advertising medium.
        rows().person(2).name("BRUNO COSTA").cpf("11122233344");
        rows().person(3).name("ANABELA FIADORA");
        rows().person(4).name("OTAVIO DONO");
        rows().person(5).name("CARLA SEGUNDA");
        // Property 100 has a manager and no branch, while property 102 has branch 0. Both count as
        // head office, so that filter finds contracts 10 and 22, and branch 3 finds only contract
        // 12.
        rows().property(100).set("PES_ISN_GER", 40);
        rows().property(101).set("FIL_ISN_ADM", 3);
        rows().property(102).set("FIL_ISN_ADM", 0);
        // Contracts 10 to 18 each hold a different status; 12 keeps the builder's default, which
        // is 2. Contract 11 has a second tenant, so a search for "CARLA" shows that any party
        // counts, not just the first.
        rows().contract(10).status(0).name("L-010").tenant(1).unit(100);
        rows().contract(11).status(1).name("L-011").tenant(2).tenant(5, false);
        // This contract is the single match of several filters: property, branch, guarantor,
        // purpose, bank and the approval and proposal dates.
        rows().contract(12).name("L-012").tenant(1).unit(101).guarantor(3)
            .set("CON_TIP_FIA", 1).set("FIN_ISN", 7).set("BCO_ISN", 9)
            .set("CON_DAT_APR", QDate(2025, 3, 10)).proposalDate(QDate(2025, 3, 1));
        rows().contract(13).status(4).name("L-013");
        rows().contract(14).status(5).name("L-014").set("CON_DAT_FIM", QDate(2025, 6, 1));
        rows().contract(15).status(6).name("L-015");
        rows().contract(16).status(7).name("L-016");
        rows().contract(17).status(8).name("L-017");
        // The parent key makes this the one contract that "first contracts only" has to drop.
        rows().contract(18).status(9).name("L-018").set("CON_ISN_PAI", 12);
        rows().contract(19).sale().name("V-019");
        // Kind 4 and a name starting with T: the sort by name puts contract 20 behind 21 and 22,
        // which is why it closes the expected lists.
        rows().contract(20).name("T-020").set("TCN_ISN", 4).set("CON_TIP_FIA", 4).set("CON_TIP_CAU", 2);
        rows().contract(21).name("L-021").set("CON_TIP_FIA", 2)
            .set("CON_DAT_VEN_FIA", QDate(2025, 12, 31)).set("CON_DAT_EMI_FIA", QDate(2025, 1, 5))
            .set("CON_TIP_SEG_INC", 1).set("CON_DAT_VEN_SEG_INC", QDate(2025, 8, 1));
        // The insurance type is an explicit 0 here and 1 on contract 21, while the other contracts
        // have none. That separates "no fire insurance" from "not told", which looks for NULL.
        rows().contract(22).name("L-022").unit(102).set("CON_TIP_SEG_INC", 0).set("CON_TIP_FIA", 3);
        // Two owners under administration contracts with different status. Contract 30 is active
        // with status 2, so owner 4 leads to contract 12; contract 31 has status 5, so owner 5
        // finds nothing although property 100 is rented.
        rows().adminContract(30).status(2).owner(4).property(101);
        rows().adminContract(31).status(5).owner(5).property(100);
        // Property 100 is the only member of group 5, so the group filter finds contract 10
        // through it.
        rows().row("TAB_IDC").set("IDC_ISN", 1).set("CND_ISN", 5).set("IMO_ISN", 100);
        // A unit line with a discount of 15, the only one above zero, so the punctuality filter
        // can find nothing but contract 22.
        rows().row("TAB_UNC").set("UNC_ISN", 900).set("CON_ISN", 22).set("IMO_ISN", 102)
            .set("UNC_VAL_DES_PON", Currency::fromUnits(15));
        rows().row("TAB_CLP").set("CLP_ISN", 1).set("CLP_NUM_CPF", "11122233344").set("MCO_ISN", 6);
        // The same medium without a number. The subquery asks for CLP_NUM_CPF IS NOT NULL, and
        // this row gives that condition something to leave out.
        rows().row("TAB_CLP").set("CLP_ISN", 2).set("MCO_ISN", 6);
    }

    // Runs the built statement on the test database and returns the contract keys in row order, so
    // the sort is checked together with the filter.
    QList<int> chaves(const ConsultaContratos &c) { return chavesDaConsulta(c, QStringLiteral("CON_ISN")); }
};

// One filter setting with everything expected of it. The condition lists are split around the kind
// and status lines because the search writes some filters before them and others after, and that
// order is compared as well.
struct CasoFiltro
{
    const char *nome;
    // Changes a newly made filter object, so a case states only how it differs from the initial
    // state.
    std::function<void(FiltrosContratos &)> ajusta;
    QStringList juncoes;
    QStringList antes;     // conditions before the kind line
    QStringList situacao;  // the status lines
    QStringList depois;    // conditions after them
    // The values worth checking, not necessarily all that are bound. A parameter missing from this
    // list is not reported by the test.
    QVector<QPair<QString, QVariant>> valores;
    QList<int> chaves;     // in the statement's order
};

} // namespace

TEST_F(ContractStatementDbTest, EachFilterGivesItsLinesValuesAndContracts)
{
    // The client joins are needed both by the client name and by the advertising medium, which
    // looks up the client's number.
    const QString cliJoin1 = QStringLiteral("Left Join TAB_CLC CLC on (CLC.CON_ISN = CON.CON_ISN)");
    const QString cliJoin2 = QStringLiteral("Left Join TAB_PES PESCLI on (PESCLI.PES_ISN = CLC.PES_ISN)");
    // The parenthesis is left open on purpose: each case that uses this text adds its own
    // condition on IMO and closes it.
    const QString comImovel = QStringLiteral("AND CON.CON_ISN IN (Select UNC.CON_ISN from TAB_UNC UNC "
                                             "Inner Join TAB_IMO IMO on (IMO.IMO_ISN = UNC.IMO_ISN) Where ");
    // With all seven boxes ticked no status line is written at all. Contracts 16 and 17, whose
    // statuses 7 and 8 belong to no box, then appear too, which a list of seven OR lines would not
    // give. Typed text is trimmed and gets a trailing %, so "  CARLA " is bound as "CARLA%"; a
    // wild card typed by the user is escaped with an exclamation mark, so "L-01_" becomes
    // "L-01!_%" and finds nothing.
    const QList<CasoFiltro> casos = {
        {"initial state", [](FiltrosContratos &) {}, {}, {}, kSituacaoInicial, {}, {},
         {10, 11, 12, 13, 14, 18, 21, 22, 20}},
        {"all seven boxes", [](FiltrosContratos &f) { f.encerrado = true; }, {}, {}, {}, {}, {},
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 20}},
        {"no box",
         [](FiltrosContratos &f) {
             // Six boxes are cleared and "Encerrado" is off by default, so none of the seven is
             // left.
             f.elaboracao = f.proposta = f.ativo = f.renegociado = f.cancelado = f.renovado = false;
         },
         {}, {}, situacoes({}), {}, {}, {}},
        {"client prefix, any party", [](FiltrosContratos &f) { f.cliente = QStringLiteral("  CARLA "); },
         {cliJoin1, cliJoin2}, {QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESCLI.PES_NOM"), QStringLiteral("Nome")))}, kSituacaoInicial, {},
         {{QStringLiteral("Nome"), QStringLiteral("CARLA%")}}, {11}},
        {"client typed in lower case with an accent the name has not",
         [](FiltrosContratos &f) { f.cliente = QStringLiteral("cárla"); }, {cliJoin1, cliJoin2},
         {QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESCLI.PES_NOM"), QStringLiteral("Nome")))},
         kSituacaoInicial, {}, {{QStringLiteral("Nome"), QStringLiteral("CARLA%")}}, {11}},
        {"client prefix is no substring", [](FiltrosContratos &f) { f.cliente = QStringLiteral("SILVA"); },
         {cliJoin1, cliJoin2}, {QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESCLI.PES_NOM"), QStringLiteral("Nome")))}, kSituacaoInicial, {},
         {{QStringLiteral("Nome"), QStringLiteral("SILVA%")}}, {}},
        {"client typed quote stays a value", [](FiltrosContratos &f) { f.cliente = QStringLiteral("ANA' OR '1'='1"); },
         {cliJoin1, cliJoin2}, {QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESCLI.PES_NOM"), QStringLiteral("Nome")))}, kSituacaoInicial, {},
         {{QStringLiteral("Nome"), QStringLiteral("ANA' OR '1'='1%")}}, {}},
        {"property", [](FiltrosContratos &f) { f.imovelIsn = 101; }, {},
         {QStringLiteral("AND CON.CON_ISN IN (Select CON_ISN from TAB_UNC Where IMO_ISN = :pImovel)")},
         kSituacaoInicial, {}, {{QStringLiteral("pImovel"), 101}}, {12}},
        {"property group", [](FiltrosContratos &f) { f.grupoImovelIsn = 5; }, {},
         {QStringLiteral("AND CON.CON_ISN IN (Select UNC.CON_ISN from TAB_UNC UNC Inner Join TAB_IDC IDC on "
                         "(IDC.IMO_ISN = UNC.IMO_ISN) Where IDC.CND_ISN = :pCndIsn)")},
         kSituacaoInicial, {}, {{QStringLiteral("pCndIsn"), 5}}, {10}},
        {"owner of an active administration contract", [](FiltrosContratos &f) { f.proprietarioIsn = 4; }, {},
         {QStringLiteral("AND CON.CON_ISN IN (Select UNC.CON_ISN from TAB_UNC UNC Inner Join TAB_IMN IMN on "
                         "(IMN.IMO_ISN = UNC.IMO_ISN) Inner Join TAB_CTA CTA on (CTA.CTA_ISN = IMN.CTA_ISN) Inner Join "
                         "TAB_PCT PCT on (PCT.CTA_ISN = CTA.CTA_ISN) Where CTA.CTA_STA = :pCtaAtivo AND PCT.PES_ISN = "
                         ":pProprietario)")},
         kSituacaoInicial, {}, {{QStringLiteral("pCtaAtivo"), 2}, {QStringLiteral("pProprietario"), 4}}, {12}},
        {"owner of an ended administration contract", [](FiltrosContratos &f) { f.proprietarioIsn = 5; }, {},
         {QStringLiteral("AND CON.CON_ISN IN (Select UNC.CON_ISN from TAB_UNC UNC Inner Join TAB_IMN IMN on "
                         "(IMN.IMO_ISN = UNC.IMO_ISN) Inner Join TAB_CTA CTA on (CTA.CTA_ISN = IMN.CTA_ISN) Inner Join "
                         "TAB_PCT PCT on (PCT.CTA_ISN = CTA.CTA_ISN) Where CTA.CTA_STA = :pCtaAtivo AND PCT.PES_ISN = "
                         ":pProprietario)")},
         kSituacaoInicial, {}, {{QStringLiteral("pProprietario"), 5}}, {}},
        {"head office", [](FiltrosContratos &f) { f.filialAdmIsn = 0; }, {},
         {comImovel + QStringLiteral("(IMO.FIL_ISN_ADM IS NULL OR IMO.FIL_ISN_ADM = 0))")}, kSituacaoInicial, {}, {},
         {10, 22}},
        {"branch", [](FiltrosContratos &f) { f.filialAdmIsn = 3; }, {},
         {comImovel + QStringLiteral("IMO.FIL_ISN_ADM = :pFilIsnAdm)")}, kSituacaoInicial, {},
         {{QStringLiteral("pFilIsnAdm"), 3}}, {12}},
        {"manager", [](FiltrosContratos &f) { f.gerenteIsn = 40; }, {},
         {comImovel + QStringLiteral("IMO.PES_ISN_GER = :pGerente)")}, kSituacaoInicial, {},
         {{QStringLiteral("pGerente"), 40}}, {10}},
        {"contract code prefix", [](FiltrosContratos &f) { f.contrato = QStringLiteral(" L-01 "); }, {},
         {QStringLiteral("AND CON.CON_NOM LIKE :NomContrato ESCAPE '!'")}, kSituacaoInicial, {},
         {{QStringLiteral("NomContrato"), QStringLiteral("L-01%")}}, {10, 11, 12, 13, 14, 18}},
        // What the user types matches literally: '%' and '_' are no wild cards, a NUL is no
        // part of any name (and no driver error on PostgreSQL).
        {"contract code with a wild card", [](FiltrosContratos &f) { f.contrato = QStringLiteral("L-01_"); }, {},
         {QStringLiteral("AND CON.CON_NOM LIKE :NomContrato ESCAPE '!'")}, kSituacaoInicial, {},
         {{QStringLiteral("NomContrato"), QStringLiteral("L-01!_%")}}, {}},
        {"contract code with a percent sign", [](FiltrosContratos &f) { f.contrato = QStringLiteral("%01"); }, {},
         {QStringLiteral("AND CON.CON_NOM LIKE :NomContrato ESCAPE '!'")}, kSituacaoInicial, {},
         {{QStringLiteral("NomContrato"), QStringLiteral("!%01%")}}, {}},
        {"client with a wild card", [](FiltrosContratos &f) { f.cliente = QStringLiteral("_NA"); },
         {cliJoin1, cliJoin2}, {QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESCLI.PES_NOM"), QStringLiteral("Nome")))}, kSituacaoInicial, {},
         {{QStringLiteral("Nome"), QStringLiteral("!_NA%")}}, {}},
        {"client with a NUL", [](FiltrosContratos &f) { f.cliente = QStringLiteral("CAR") + QChar(0) + QStringLiteral("LA"); },
         {cliJoin1, cliJoin2}, {QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESCLI.PES_NOM"), QStringLiteral("Nome")))}, kSituacaoInicial, {},
         {{QStringLiteral("Nome"), QStringLiteral("CARLA%")}}, {11}},
        {"approval and contract dates",
         [](FiltrosContratos &f) {
             // The limits are inclusive: contract 12 was proposed on 1 March 2025, and a period of
             // that single day finds it. The fields named contrato filter CON_DAT_PRO, while the
             // approval dates filter CON_DAT_APR. Contracts without these dates drop out, as a
             // comparison with NULL is not true.
             f.aprovacaoInicio = QDate(2025, 3, 1);
             f.aprovacaoFim = QDate(2025, 3, 31);
             f.contratoInicio = QDate(2025, 3, 1);
             f.contratoFim = QDate(2025, 3, 1);
         },
         {},
         {QStringLiteral("AND CON.CON_DAT_APR >= :DtAprovacaoIni"), QStringLiteral("AND CON.CON_DAT_APR <= :DtAprovacaoFim"),
          QStringLiteral("AND CON.CON_DAT_PRO >= :DtPropostaIni"), QStringLiteral("AND CON.CON_DAT_PRO <= :DtPropostaFim")},
         kSituacaoInicial, {},
         {{QStringLiteral("DtAprovacaoIni"), QDate(2025, 3, 1)}, {QStringLiteral("DtPropostaFim"), QDate(2025, 3, 1)}},
         {12}},
        {"rescission dates",
         [](FiltrosContratos &f) {
             // Contract 14 ended on 1 June 2025, exactly the first day of the period, so the lower
             // limit must include its own day.
             f.rescisaoInicio = QDate(2025, 6, 1);
             f.rescisaoFim = QDate(2025, 6, 30);
         },
         {}, {QStringLiteral("AND CON.CON_DAT_FIM >= :DtresIni"), QStringLiteral("AND CON.CON_DAT_FIM <= :DtresFim")},
         kSituacaoInicial, {}, {{QStringLiteral("DtresFim"), QDate(2025, 6, 30)}}, {14}},
        {"purpose", [](FiltrosContratos &f) { f.finalidadeIsn = 7; }, {}, {QStringLiteral("AND CON.FIN_ISN = :pFinIsn")},
         kSituacaoInicial, {}, {{QStringLiteral("pFinIsn"), 7}}, {12}},
        {"first contracts only", [](FiltrosContratos &f) { f.somenteIniciais = true; }, {},
         {QStringLiteral("AND CON.CON_ISN_PAI is null")}, kSituacaoInicial, {}, {}, {10, 11, 12, 13, 14, 21, 22, 20}},
        {"without guarantee", [](FiltrosContratos &f) { f.fianca = FiancaFiltro::SemFianca; }, {}, {}, kSituacaoInicial,
         {QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaNormal")}, {{QStringLiteral("pFiancaNormal"), 0}}, {}},
        {"guarantor by prefix",
         [](FiltrosContratos &f) {
             // The guarantor's name brings two joins of its own and a condition placed after the
             // status lines, behind the one for the guarantee type. Only ANABELA, guarantor of
             // contract 12, starts with this text.
             f.fianca = FiancaFiltro::Normal;
             f.fiador = QStringLiteral("ANAB");
         },
         {QStringLiteral("Left Join TAB_FIA FIA on (FIA.CON_ISN = CON.CON_ISN)"),
          QStringLiteral("Left Join TAB_PES PESFIA on (PESFIA.PES_ISN = FIA.PES_ISN)")},
         {}, kSituacaoInicial,
         {QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaNormal"), QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESFIA.PES_NOM"), QStringLiteral("pFiador")))},
         {{QStringLiteral("pFiancaNormal"), 1}, {QStringLiteral("pFiador"), QStringLiteral("ANAB%")}}, {12}},
        {"guarantor with a wild card",
         [](FiltrosContratos &f) {
             f.fianca = FiancaFiltro::Normal;
             // The percent sign is bound as "!%", a literal character. Taken as a wild card it
             // would match ANABELA FIADORA and wrongly return contract 12.
             f.fiador = QStringLiteral("%FIADORA");
         },
         {QStringLiteral("Left Join TAB_FIA FIA on (FIA.CON_ISN = CON.CON_ISN)"),
          QStringLiteral("Left Join TAB_PES PESFIA on (PESFIA.PES_ISN = FIA.PES_ISN)")},
         {}, kSituacaoInicial,
         {QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaNormal"), QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESFIA.PES_NOM"), QStringLiteral("pFiador")))},
         {{QStringLiteral("pFiador"), QStringLiteral("!%FIADORA%")}}, {}},
        {"guarantee insurance with its dates",
         [](FiltrosContratos &f) {
             // Contract 21 falls due on 31 December 2025, the last day allowed, and was issued on
             // 5 January, inside the other period. The letter of guarantee in the next case shares
             // the parameter pFiancaSeguro, bound to 3 instead of 2, so the name alone does not
             // tell the type.
             f.fianca = FiancaFiltro::SeguroFianca;
             f.validadeInicio = QDate(2025, 12, 1);
             f.validadeFim = QDate(2025, 12, 31);
             f.emissaoInicio = QDate(2025, 1, 1);
             f.emissaoFim = QDate(2025, 1, 31);
         },
         {}, {}, kSituacaoInicial,
         {QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaSeguro"), QStringLiteral("AND CON.CON_DAT_VEN_FIA >= :pValidadeIni"),
          QStringLiteral("AND CON.CON_DAT_VEN_FIA <= :pValidadeFim"), QStringLiteral("AND CON.CON_DAT_EMI_FIA >= :pEmissaoIni"),
          QStringLiteral("AND CON.CON_DAT_EMI_FIA <= :pEmissaoFim")},
         {{QStringLiteral("pFiancaSeguro"), 2}}, {21}},
        {"letter of guarantee", [](FiltrosContratos &f) { f.fianca = FiancaFiltro::CartaFianca; }, {}, {},
         kSituacaoInicial, {QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaSeguro")}, {{QStringLiteral("pFiancaSeguro"), 3}},
         {22}},
        {"deposit of a kind",
         [](FiltrosContratos &f) {
             // The deposit filter has two levels: guarantee type 4, then the kind of deposit.
             // Contract 20 is the only one with both values set.
             f.fianca = FiancaFiltro::Caucao;
             f.tipoCaucao = 2;
         },
         {}, {}, kSituacaoInicial,
         {QStringLiteral("AND CON.CON_TIP_FIA = :pCaucao"), QStringLiteral("AND CON.CON_TIP_CAU = :pTipoCaucao")},
         {{QStringLiteral("pCaucao"), 4}, {QStringLiteral("pTipoCaucao"), 2}}, {20}},
        {"fire insurance with dates",
         [](FiltrosContratos &f) {
             // Dates are tested only along with the insurance type. Contract 21 has type 1 and
             // falls due on 1 August 2025, between the two limits.
             f.seguroIncendio = SeguroIncendioFiltro::Sim;
             f.seguroInicio = QDate(2025, 7, 1);
             f.seguroFim = QDate(2025, 8, 31);
         },
         {}, {}, kSituacaoInicial,
         {QStringLiteral("AND CON.CON_TIP_SEG_INC = :pSeguroInc"), QStringLiteral("AND CON.CON_DAT_VEN_SEG_INC >= :pDatIniInc"),
          QStringLiteral("AND CON.CON_DAT_VEN_SEG_INC <= :pDatFimInc")},
         {{QStringLiteral("pSeguroInc"), 1}, {QStringLiteral("pDatIniInc"), QDate(2025, 7, 1)}}, {21}},
        {"no fire insurance", [](FiltrosContratos &f) { f.seguroIncendio = SeguroIncendioFiltro::Nao; }, {}, {},
         kSituacaoInicial, {QStringLiteral("AND CON.CON_TIP_SEG_INC = :pSeguroInc")}, {{QStringLiteral("pSeguroInc"), 0}},
         {22}},
        {"fire insurance not told", [](FiltrosContratos &f) { f.seguroIncendio = SeguroIncendioFiltro::NaoInformado; },
         {}, {}, kSituacaoInicial, {QStringLiteral("AND CON.CON_TIP_SEG_INC IS NULL")}, {}, {10, 11, 12, 13, 14, 18, 20}},
        {"fire insurance, all", [](FiltrosContratos &f) { f.seguroIncendio = SeguroIncendioFiltro::Todos; }, {}, {},
         kSituacaoInicial, {}, {}, {10, 11, 12, 13, 14, 18, 21, 22, 20}},
        {"punctuality discount", [](FiltrosContratos &f) { f.descontoPontualidade = true; }, {}, {}, kSituacaoInicial,
         {QStringLiteral("AND CON.CON_ISN IN (Select CON_ISN from TAB_UNC Where UNC_VAL_DES_PON > 0)")}, {}, {22}},
        {"billing bank", [](FiltrosContratos &f) { f.bancoIsn = 9; }, {}, {}, kSituacaoInicial,
         {QStringLiteral("AND CON.BCO_ISN = :pBcoIsn")}, {{QStringLiteral("pBcoIsn"), 9}}, {12}},
        {"advertising medium", [](FiltrosContratos &f) { f.propagandaIsn = 6; }, {cliJoin1, cliJoin2}, {},
         kSituacaoInicial,
         {QStringLiteral("AND PESCLI.PES_NUM_CPF_CGC IN (Select DISTINCT CLP_NUM_CPF from TAB_CLP Where CLP_NUM_CPF IS "
                         "NOT NULL AND MCO_ISN = :pMcoIsn)")},
         {{QStringLiteral("pMcoIsn"), 6}}, {11}},
        {"caller's condition first", [](FiltrosContratos &f) { f.condicaoAdicional = QStringLiteral(" And TCN_ISN = 3"); },
         {}, {QStringLiteral(" And TCN_ISN = 3")}, kSituacaoInicial, {}, {}, {10, 11, 12, 13, 14, 18, 21, 22}},
    };
    for (const CasoFiltro &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Filter and statement are new in each round, so a case cannot pass thanks to lines or
        // values left by the one before.
        FiltrosContratos f;
        caso.ajusta(f);
        ConsultaContratos c;
        // A refused filter leaves nothing worth comparing, so the test ends here instead of
        // reporting follow-up failures.
        ASSERT_TRUE(fgMontaConsultaContratos(f, c));
        EXPECT_EQ(c.linhas.first(), fgSqlBaseContratos().first());
        EXPECT_EQ(c.linhas.last(), QStringLiteral("Order by CON.CON_NOM, CON.CON_ISN_PAI"));
        EXPECT_EQ(juncoes(c), caso.juncoes);
        // The lists are compared whole, so an extra line, a missing one or a changed order fails
        // the case even when the contracts found stay the same.
        EXPECT_EQ(condicoes(c), caso.antes + QStringList{kTipo} + caso.situacao + caso.depois);
        EXPECT_EQ(c.valor(QStringLiteral("TipoLocacao")), QVariant(3));
        EXPECT_EQ(c.valor(QStringLiteral("tipoTemporada")), QVariant(4));
        // The name is added to the message because several values may belong to one case and the
        // trace gives only the case.
        for (const auto &[nome, v] : caso.valores)
            EXPECT_EQ(c.valor(nome), v) << nome.toStdString();
        // Running the statement proves that its lines form valid SQL with all parameters bound,
        // which the text comparison cannot show.
        EXPECT_EQ(chaves(c), caso.chaves);
    }
}

TEST_F(ContractStatementDbTest, StatusBoxesBindTheirCodes)
{
    FiltrosContratos f;
    ConsultaContratos c;
    ASSERT_TRUE(fgMontaConsultaContratos(f, c));
    // The codes do not follow the order of the boxes: "Cancelado" is 5 and "Renegociado" 4. A
    // swapped pair would still give valid SQL, so each is checked by name.
    const QVector<QPair<QString, int>> codigos = {{"StatusElaboracao", 0}, {"StatusProposta", 1}, {"StatusAtivo", 2},
                                                  {"StatusCancelado", 5}, {"StatusRenegociadoTot", 4}, {"StatusRenovado", 9}};
    for (const auto &[nome, codigo] : codigos)
        EXPECT_EQ(c.valor(nome), QVariant(codigo)) << nome.toStdString();
    // A box that is not ticked must leave no value behind: valor() then gives an invalid QVariant,
    // which differs from a bound 0.
    EXPECT_FALSE(c.valor(QStringLiteral("StatusEncerrado")).isValid());
    f.encerrado = true;
    f.ativo = false;
    // The same statement object is filled a second time. StatusAtivo must be gone afterwards, so
    // the builder has to start afresh and not add to what it finds.
    ASSERT_TRUE(fgMontaConsultaContratos(f, c));
    EXPECT_EQ(c.valor(QStringLiteral("StatusEncerrado")), QVariant(6));
    EXPECT_FALSE(c.valor(QStringLiteral("StatusAtivo")).isValid());
    // Without "Ativo" the contracts of status 2 disappear: 12, 20, 21 and 22. "Encerrado" brings
    // only 15, with status 6; contracts 16 and 17 stay out because one box is off and the status
    // lines are written again.
    EXPECT_EQ(chaves(c), (QList<int>{10, 11, 13, 14, 15, 18}));
}

// The condition becomes part of the statement text and is not bound as a value, so its form is
// restricted. Column names, numbers, comparisons, IN lists and parentheses pass; quotes,
// semicolons, comment marks and parameters make the builder refuse the whole filter.
TEST_F(ContractStatementDbTest, TheCallersConditionTakesConstantsOnly)
{
    const struct {
        const char *condicao;
        bool aceita;
    } casos[] = {
        {" And TCN_ISN = 3", true},
        {" AND CON.CON_STA <> 6 AND (CON.TCN_ISN IN (3, 4))", true},
        {" And CON_NOM = 'X'", false},
        {" And TCN_ISN = 3; DELETE FROM TAB_CON", false},
        {" And TCN_ISN = 3 -- rest", false},
        {" And TCN_ISN = :p", false},
        {" And TCN_ISN = 3 /* */", false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.condicao);
        FiltrosContratos f;
        f.condicaoAdicional = QString::fromUtf8(caso.condicao);
        ConsultaContratos c;
        // The builder and the separate check must give the same answer, so a caller can test a
        // condition beforehand and rely on the result.
        EXPECT_EQ(fgMontaConsultaContratos(f, c), caso.aceita);
        EXPECT_EQ(fgCondicaoContratoSegura(f.condicaoAdicional), caso.aceita);
    }
    // SetUp inserted thirteen contracts, keys 10 to 22. The unchanged count shows that the DELETE
    // in the refused condition was never run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")), QStringLiteral("13"));
}
