// The administration-contract search statement: each filter alone and in combination, its
// lines and bound values, run over a small agency whose contracts are known by key.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/statement_keys.h"

#include "admincontracts/search/admin_statement.h"
#include "core/services/sql_helpers.h"
#include "platform/db/query.h"

#include <functional>

namespace {

// Judges a search filter by the contracts it returns as well as by the text it produces. SetUp
// stores contracts 30 to 37, each differing in columns that some filter reads. A test fills a
// FiltrosContratosAdm, fgMontaConsultaContratosAdm turns it into lines and bound values, and
// chaves runs the result and reads the keys back. The expected key lists rest on these rows, so a
// contract or property added here can change the outcome of many cases at once.
class AdminStatementDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        rows().person(1).name("Otávio Dono");
        rows().person(2).name("MARIA D'AVILA");
        // Country 70 has no state below it, so a search for it finds nothing, while country 7 is
        // reached from property 100 through locality 5 and state 6.
        rows().row("TAB_PAI").set("PAI_ISN", 7).set("PAI_NOM", "BRASIL");
        rows().row("TAB_PAI").set("PAI_ISN", 70).set("PAI_NOM", "URUGUAI");
        rows().row("TAB_EST").set("EST_ISN", 6).set("PAI_ISN", 7);
        rows().row("TAB_LOC").set("LOC_ISN", 5).set("EST_ISN", 6);
        rows().row("TAB_LOG").set("LOG_ISN", 9).set("LOG_DES_TIP", "RUA");
        rows().row("TAB_LOG").set("LOG_ISN", 10).set("LOG_DES_TIP", "AVENIDA");
        rows().property(100).street("RUA D'AJUDA").set("LOC_ISN", 5).set("BAI_ISN", 8).set("LOG_ISN", 9)
            .set("IMO_NUM_CEP", 12345678).set("IMO_NUM_END", 10).set("IMO_COD_ESP", "X1").set("PES_ISN_GER", 40)
            .set("FIL_ISN_ADM", 3).adminContract(30);
        rows().row("TAB_BAI").set("BAI_ISN", 8).set("LOC_ISN", 5);
        rows().property(101).street("AVENIDA BRASIL").set("LOG_ISN", 10).set("FIL_ISN_ADM", 0);
        // The same street without the apostrophe: a search that dropped the quote from "RUA D'A"
        // would find contract 32 here.
        rows().property(102).street("RUA DAJUDA");
        // Neither this property nor 102 is given a branch, yet the head-office case expects their
        // contracts 34 and 32 beside 31, whose property stores branch 0.
        rows().property(103);
        // ADM-030 sorts first and BDM-032 last among the contracts of the initial state, so the
        // expected lists do not follow key order.
        rows().adminContract(30).status(0).owner(1).property(100).set("CTA_DES", "ADM-030");
        rows().adminContract(31).status(1).owner(2).property(101).date(QDate(2025, 3, 1))
            .set("CTA_TIP_GAR_ILIM", 1).set("CTA_TIP_RES", 1).set("CTA_VAL_COM_ALU", Currency::fromCents(850))
            .set("CTA_NUM_DIA", 10);
        // The lower approval bound used in the test is this same 10 February 2025, so the
        // comparison has to include the day itself.
        rows().adminContract(32).property(102).set("CTA_DES", "BDM-032").set("CTA_DAT_APR", QDate(2025, 2, 10))
            .set("CTA_TIP_GAR_ILIM", 0).set("CTA_QTD_MES_GAR", 12).set("CTA_TIP_RES", 0);
        // CTA_ISN_NEG points to contract 32 and makes this one a renegotiation. The approval
        // filters leave it out unless considerarRenegociacoes is set, although 10 April 2025 lies
        // inside the periods asked for.
        rows().adminContract(33).set("CTA_ISN_NEG", 32).set("CTA_DAT_APR", QDate(2025, 4, 10));
        // The rescission cases compare the date given with the property, 1 June 2025: from 1 May
        // finds this contract, up to 1 May finds none.
        rows().adminContract(34).status(5).property(103, Currency::fromUnits(10), QDate(2025, 6, 1));
        // Status 6 passes the CTA_STA IN (5, 6) line of the rescission filter, but without a
        // property there is no rescission date, so that case returns 34 alone.
        rows().adminContract(35).status(6);
        // Status 3 here and CTA_TIP_CON 1 in the next contract keep both out of the initial
        // state's result.
        rows().adminContract(36).status(3);
        rows().adminContract(37).set("CTA_TIP_CON", 1);
        rows().row("TAB_CEX").set("CEX_ISN", 1).set("CTA_ISN", 32);
    }

    // Returns the keys in result order, so comparing the list checks the ORDER BY along with the
    // filter.
    QList<int> chaves(const ConsultaContratosAdm &c) { return chavesDaConsulta(c, QStringLiteral("CTA_ISN")); }
};

// One case of the table below. An empty linhas or valores checks nothing, but chaves is compared
// whole, so an empty list there demands that no contract is found.
struct CasoFiltroAdm
{
    const char *nome;
    // Receives a freshly built filter, so a case states only what differs from the initial state.
    std::function<void(FiltrosContratosAdm &)> ajusta;
    QStringList linhas;                          // lines the statement must hold
    QVector<QPair<QString, QVariant>> valores;   // values bound
    QList<int> chaves;                           // in CTA_DES order
};

} // namespace

// The wild-card cases work by contrast. Unescaped, "B_M%" would match BDM-032, "%DM%" would match
// ADM-030 and BDM-032, and "_ARIA%" would match MARIA D'AVILA, so their empty key lists show that
// typed characters are taken literally.
TEST_F(AdminStatementDbTest, EachFilterGivesItsLinesValuesAndContracts)
{
    // The status group opens with the false term (1 = 0), so each ticked box can be appended as an
    // OR without treating the first one specially.
    const QList<CasoFiltroAdm> casos = {
        {"initial state", [](FiltrosContratosAdm &) {},
         {QStringLiteral(" and CTA_TIP_CON IN ( 0, 2 ) "), QStringLiteral(" AND ( (1 = 0) "),
          QStringLiteral(" OR (CTA_STA = :pEncerrado) "), QStringLiteral(" ) ")},
         {{QStringLiteral("pEmElaboracao"), 0}, {QStringLiteral("pRenegTotal"), 4}, {QStringLiteral("pEncerrado"), 6}},
         {30, 31, 33, 34, 35, 32}},
        {"no status box",
         [](FiltrosContratosAdm &f) {
             // With the six boxes cleared nothing may be found; leaving the status condition out
             // instead would return contracts of any status.
             f.elaboracao = f.proposta = f.ativo = f.renegociado = f.cancelado = f.encerrado = false;
         },
         {QStringLiteral(" And (1 = 0) ")}, {}, {}},
        {"only proposals", [](FiltrosContratosAdm &f) {
             f.elaboracao = f.ativo = f.renegociado = f.cancelado = f.encerrado = false;
         }, {QStringLiteral(" OR (CTA_STA = :pProposta) ")}, {{QStringLiteral("pProposta"), 1}}, {31}},
        {"description prefix, upper-cased", [](FiltrosContratosAdm &f) { f.descricao = QStringLiteral(" bdm "); },
         {QStringLiteral("AND CTA_DES LIKE :CTA_DES ESCAPE '!'")}, {{QStringLiteral("CTA_DES"), QStringLiteral("BDM%")}}, {32}},
        // What the user types matches literally: '%' and '_' are no wild cards.
        {"description with wild cards", [](FiltrosContratosAdm &f) { f.descricao = QStringLiteral("B_M"); },
         {}, {{QStringLiteral("CTA_DES"), QStringLiteral("B!_M%")}}, {}},
        {"description with a percent sign", [](FiltrosContratosAdm &f) { f.descricao = QStringLiteral("%DM"); },
         {}, {}, {}},
        {"contract date from", [](FiltrosContratosAdm &f) { f.dataInicial = QDate(2025, 2, 1); },
         {QStringLiteral("AND CTA_DAT >= :DataInicial")}, {}, {31}},
        {"contract date to", [](FiltrosContratosAdm &f) { f.dataFinal = QDate(2025, 1, 31); },
         {QStringLiteral("AND CTA_DAT <= :DataFinal")}, {}, {30, 33, 34, 35, 32}},
        {"unlimited guarantee", [](FiltrosContratosAdm &f) { f.garantia = GarantiaFiltroAdm::Ilimitada; },
         {QStringLiteral("AND CTA.CTA_TIP_GAR_ILIM = :pGarIlim")}, {{QStringLiteral("pGarIlim"), 1}}, {31}},
        {"limited guarantee of 12 months",
         [](FiltrosContratosAdm &f) { f.garantia = GarantiaFiltroAdm::Limitada; f.mesesGarantia = 12; },
         {QStringLiteral("AND CTA.CTA_QTD_MES_GAR = :pQtdMesGar")}, {{QStringLiteral("pQtdMesGar"), 12}}, {32}},
        {"restoration Sim", [](FiltrosContratosAdm &f) { f.restauracao = ChaveFiltroAdm::Sim; },
         {QStringLiteral("AND CTA.CTA_TIP_RES = :pCTA_TIP_RES")}, {{QStringLiteral("pCTA_TIP_RES"), 1}}, {31}},
        {"restoration Não", [](FiltrosContratosAdm &f) { f.restauracao = ChaveFiltroAdm::Nao; },
         {}, {{QStringLiteral("pCTA_TIP_RES"), 0}}, {32}},
        {"commission as currency", [](FiltrosContratosAdm &f) { f.comissao = Currency::fromCents(850); },
         {QStringLiteral("AND CTA.CTA_VAL_COM_ALU = :pValComis")}, {}, {31}},
        {"extra commission only", [](FiltrosContratosAdm &f) { f.somenteComissaoExtra = true; }, {}, {}, {32}},
        {"accounting day", [](FiltrosContratosAdm &f) { f.diaPrestacaoContas = 10; },
         {}, {{QStringLiteral("pDiaPC"), 10}}, {31}},
        {"rescission from", [](FiltrosContratosAdm &f) { f.cancelamentoInicio = QDate(2025, 5, 1); },
         {QStringLiteral("AND CTA.CTA_STA IN (5, 6)")}, {}, {34}},
        {"rescission before", [](FiltrosContratosAdm &f) { f.cancelamentoFim = QDate(2025, 5, 1); }, {}, {}, {}},
        {"approval from only", [](FiltrosContratosAdm &f) { f.aprovacaoInicio = QDate(2025, 2, 10); },
         {QStringLiteral("AND CTA.CTA_ISN_NEG IS NULL"), QStringLiteral("AND CTA.CTA_DAT_APR >= :pDatAprIni")}, {}, {32}},
        {"approval to only", [](FiltrosContratosAdm &f) { f.aprovacaoFim = QDate(2025, 4, 30); },
         {QStringLiteral("AND CTA.CTA_DAT_APR <= :pDatAprFim")}, {}, {32}},
        {"approval with renegotiations",
         [](FiltrosContratosAdm &f) {
             // Contract 32 was approved on 10 February, before this period, and contract 33 on 10
             // April, inside it. Two bounds give one BETWEEN line instead of the separate
             // comparisons of the cases above.
             f.aprovacaoInicio = QDate(2025, 3, 1);
             f.aprovacaoFim = QDate(2025, 4, 30);
             f.considerarRenegociacoes = true;
         },
         {QStringLiteral("AND CTA.CTA_DAT_APR BETWEEN :pDatAprIni AND :pDatAprFim")}, {}, {33}},
        {"manager", [](FiltrosContratosAdm &f) { f.gerenteIsn = 40; }, {}, {{QStringLiteral("pGerente"), 40}}, {30}},
        {"head office", [](FiltrosContratosAdm &f) { f.filialAdmIsn = 0; }, {}, {}, {31, 34, 32}},
        {"branch", [](FiltrosContratosAdm &f) { f.filialAdmIsn = 3; }, {}, {{QStringLiteral("pFilialAdm"), 3}}, {30}},
        {"street with a quote, as written", [](FiltrosContratosAdm &f) { f.logradouro = QStringLiteral("RUA D'A"); },
         {QStringLiteral(" LEFT JOIN TAB_IMN IMN ON IMN.CTA_ISN = CTA.CTA_ISN "),
          QString(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("IMO.IMO_DES_LOG"), QStringLiteral("pLogradouro")))},
         {{QStringLiteral("pLogradouro"), QStringLiteral("RUA D'A%")}}, {30}},
        {"street kind", [](FiltrosContratosAdm &f) { f.tipoLogradouro = QStringLiteral("AVENIDA"); },
         {QStringLiteral("AND LOG.LOG_DES_TIP = :pTipoLog")}, {{QStringLiteral("pTipoLog"), QStringLiteral("AVENIDA")}}, {31}},
        {"CEP digits", [](FiltrosContratosAdm &f) { f.cep = QStringLiteral("12345-678"); },
         {QStringLiteral("AND IMO.IMO_NUM_CEP = :pCep")}, {{QStringLiteral("pCep"), qlonglong(12345678)}}, {30}},
        {"number", [](FiltrosContratosAdm &f) { f.numero = 10; }, {}, {{QStringLiteral("pNumero"), 10}}, {30}},
        {"special code", [](FiltrosContratosAdm &f) { f.codigoEspecial = QStringLiteral("X1' OR '1'='1"); },
         {QStringLiteral("AND IMO.IMO_COD_ESP = :pCodEsp")}, {}, {}},
        {"country, state and locality", [](FiltrosContratosAdm &f) { f.paisIsn = 7; f.estadoIsn = 6; f.localIsn = 5; },
         {QStringLiteral(" LEFT JOIN TAB_PAI PAI ON PAI.PAI_ISN = EST.PAI_ISN ")}, {{QStringLiteral("pPais"), 7}}, {30}},
        {"other country", [](FiltrosContratosAdm &f) { f.paisIsn = 70; }, {}, {}, {}},
        {"district", [](FiltrosContratosAdm &f) { f.bairroIsn = 8; }, {}, {{QStringLiteral("pBairro"), 8}}, {30}},
        {"owner prefix", [](FiltrosContratosAdm &f) { f.proprietario = QStringLiteral("maria d'"); },
         {QStringLiteral(", TAB_PES PES, TAB_PCT PCT "),
          QString(QStringLiteral(" AND ") + fgCondicaoNome(QStringLiteral("PES.PES_NOM"), QStringLiteral("PES_NOM")))},
         {{QStringLiteral("PES_NOM"), QStringLiteral("MARIA D'%")}}, {31}},
        {"owner with a wild card", [](FiltrosContratosAdm &f) { f.proprietario = QStringLiteral("_ARIA"); },
         {}, {}, {}},
        {"street with a wild card", [](FiltrosContratosAdm &f) { f.logradouro = QStringLiteral("RUA %"); },
         {}, {}, {}},
        {"owner typed with accents the name has not",
         [](FiltrosContratosAdm &f) { f.proprietario = QStringLiteral("maría d'ávila"); },
         {}, {{QStringLiteral("PES_NOM"), QStringLiteral("MARIA D'AVILA%")}}, {31}},
        {"owner typed without the accents and the case it has",
         [](FiltrosContratosAdm &f) { f.proprietario = QStringLiteral("otavio d"); },
         {}, {{QStringLiteral("PES_NOM"), QStringLiteral("OTAVIO D%")}}, {30}},
        {"street typed with accents it has not", [](FiltrosContratosAdm &f) { f.logradouro = QStringLiteral("RUA D'ÁJUDA"); },
         {}, {{QStringLiteral("pLogradouro"), QStringLiteral("RUA D'AJUDA%")}}, {30}},
        {"street and owner together",
         [](FiltrosContratosAdm &f) {
             // The street fits contract 31 and the owner contract 30. Filters combine with AND, so
             // neither satisfies both.
             f.logradouro = QStringLiteral("AVENIDA");
             f.proprietario = QStringLiteral("OTAVIO");
         },
         {}, {}, {}},
        {"street, owner and status together",
         [](FiltrosContratosAdm &f) {
             f.logradouro = QStringLiteral("AVENIDA");
             f.proprietario = QStringLiteral("MARIA");
             f.elaboracao = false;
         },
         {}, {}, {31}},
    };
    for (const CasoFiltroAdm &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Built anew for each case; a filter kept across the loop would carry earlier settings
        // along.
        FiltrosContratosAdm f;
        caso.ajusta(f);
        const ConsultaContratosAdm c = fgMontaConsultaContratosAdm(f);
        // DISTINCT keeps a contract with several properties from being listed once for each of
        // them when the property joins are present.
        EXPECT_EQ(c.linhas.first(), QStringLiteral("SELECT DISTINCT CTA.*"));
        EXPECT_EQ(c.linhas.last(), QStringLiteral(" ORDER BY CTA.CTA_DES"));
        for (const QString &l : caso.linhas)
            EXPECT_TRUE(c.linhas.contains(l)) << l.toStdString() << "\n" << c.sql().toStdString();
        for (const auto &[nome, v] : caso.valores)
            EXPECT_EQ(c.valor(nome), v) << nome.toStdString();
        // Nothing typed reaches the text (the LIKE's escape character is the statement's own).
        EXPECT_FALSE(QString(c.sql()).remove(kEscapeLike).contains(u'\'')) << c.sql().toStdString();
        // List equality includes the order, so {30, 31, 33, 34, 35, 32} fails if the sort goes by
        // key.
        EXPECT_EQ(chaves(c), caso.chaves) << c.sql().toStdString();
    }
}

// The five filters share joins: the property tables serve each of them, and the locality also
// serves state and country. A join must come after the table its ON clause refers to, so TAB_EST
// follows TAB_LOC and TAB_PAI follows TAB_EST.
TEST_F(AdminStatementDbTest, JoinsGoBeforeTheWhereLineOnce)
{
    FiltrosContratosAdm f;
    f.paisIsn = 7;
    f.estadoIsn = 6;
    f.localIsn = 5;
    f.bairroIsn = 8;
    f.tipoLogradouro = QStringLiteral("RUA");
    const ConsultaContratosAdm c = fgMontaConsultaContratosAdm(f);
    const int where = c.linhas.indexOf(QStringLiteral("WHERE"));
    // Skips the two lines at the head of the statement and stops before WHERE. With seven joins
    // WHERE stands at index 9, so mid(2, 7) gives the joins alone.
    EXPECT_EQ(c.linhas.mid(2, where - 2),
              (QStringList{QStringLiteral(" LEFT JOIN TAB_IMN IMN ON IMN.CTA_ISN = CTA.CTA_ISN "),
                           QStringLiteral(" LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = IMN.IMO_ISN "),
                           QStringLiteral(" LEFT JOIN TAB_LOC LOC ON LOC.LOC_ISN = IMO.LOC_ISN "),
                           QStringLiteral(" LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN "),
                           QStringLiteral(" LEFT JOIN TAB_PAI PAI ON PAI.PAI_ISN = EST.PAI_ISN "),
                           QStringLiteral(" LEFT JOIN TAB_BAI BAI ON BAI.BAI_ISN = IMO.BAI_ISN "),
                           QStringLiteral(" LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = IMO.LOG_ISN ")}));
    EXPECT_EQ(chaves(c), QList<int>{30});
}

// Needs no database, hence the plain TEST. Status 3 has no text of its own; a null and an empty
// QString compare equal, so either one passes.
TEST(AdminStatementTest, StatusTexts)
{
    const QList<QPair<int, QString>> casos = {
        {0, QStringLiteral("Em elaboração")}, {1, QStringLiteral("Proposta")}, {2, QStringLiteral("Ativo")},
        {3, QString()}, {4, QStringLiteral("Renegociado")}, {5, QStringLiteral("Cancelado")},
        {6, QStringLiteral("Encerrado")},
    };
    for (const auto &[sta, texto] : casos)
        EXPECT_EQ(fgTextoSituacaoContratoAdm(sta), texto) << sta;
}
