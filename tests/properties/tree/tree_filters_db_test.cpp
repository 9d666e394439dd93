// The four filters the property result tree applies row by row: which properties each keeps,
// that the answers read for the whole result agree with the single-property lookups, and
// that the number of statements does not grow with the number of properties.

#include "support/builders.h"
#include "support/db_fixture.h"

#include "core/contracts/contract_dates.h"
#include "core/contracts/lookups_contracts.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "platform/db/query.h"
#include "properties/tree/result_tree.h"

#include <vector>

namespace {

class TreeFiltersDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        kHoje = fgPegaDataServidor();
        exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'ANUAL', 12)"));
    }
    void TearDown() override
    {
        gFimContratoPelasParcelas = false;
        DbTest::TearDown();
    }

    // A rented property with its lease: adjustment from `inicioCorrecao`, ending at `fim`.
    void alugado(int imo, const QDate &inicioCorrecao, const QDate &fim, int pai = 0)
    {
        const int con = 100 + imo;
        rows().contract(con).set("CON_DAT_INI_COR", inicioCorrecao).set("PER_ISN", 1).set("CON_DAT_FIM_CTR", fim)
            .set("CON_ISN_PAI", pai);
        rows().property(imo).status(5).contract(con);
    }
    // A vacant property whose administration contract dates from `desde`.
    void vago(int imo, const QDate &desde, int status = 4)
    {
        rows().adminContract(200 + imo).date(desde);
        rows().property(imo).status(status).adminContract(200 + imo);
    }

    QDate kHoje;   // the server date: every date of a case is counted from it

    std::vector<int> mantidos(const FiltrosArvoreImoveis &f, const std::vector<int> &imoveis)
    {
        const FiltroArvoreImoveis filtro(f);
        std::vector<int> ficam;
        for (int imo : imoveis) {
            clImovel imovel;
            imovel.Isn = imo;
            imovel.Contrato = scalar(QStringLiteral("SELECT COALESCE(CON_ISN, 0) FROM TAB_IMO WHERE IMO_ISN = %1").arg(imo)).toInt();
            if (filtro.Mantem(imovel))
                ficam.push_back(imo);
        }
        return ficam;
    }
};

TEST_F(TreeFiltersDbTest, EachFilterKeepsThePropertiesItsLookupAdmits)
{
    const auto mes = [&](int n) { return kHoje.addMonths(n); };
    alugado(1, mes(-10), mes(4));     // adjusts in two months, ends in four
    alugado(2, mes(-4), mes(24));     // adjusts in eight months, ends in two years
    rows().property(3).status(5);                          // no contract
    vago(4, kHoje.addDays(-100));
    vago(5, kHoje.addDays(-10));
    // Lease 101 has one open due date ahead; lease 102 four.
    rows().account().contract(101).due(kHoje.addDays(10));
    for (int d : {10, 40, 70, 100})
        rows().account().contract(102).due(kHoje.addDays(d));
    const std::vector<int> todos{1, 2, 3, 4, 5};

    struct Caso
    {
        const char *nome;
        FiltrosArvoreImoveis filtros;
        std::vector<int> ficam;
    };
    const auto filtros = [](auto ajusta) {
        FiltrosArvoreImoveis f;
        ajusta(f);
        return f;
    };
    const std::vector<Caso> casos{
        {"no filter", {}, {1, 2, 3, 4, 5}},
        {"adjustment period", filtros([&](auto &f) { f.inicioReajuste = kHoje; f.fimReajuste = mes(6); }), {1}},
        {"adjustment start only", filtros([&](auto &f) { f.inicioReajuste = kHoje; }), {1, 2, 3, 4, 5}},
        {"contract end window", filtros([&](auto &f) { f.fimContrato1 = kHoje; f.fimContrato2 = mes(12); }), {1}},
        {"contract end from", filtros([&](auto &f) { f.fimContrato1 = mes(6); }), {2}},
        {"contract end until", filtros([&](auto &f) { f.fimContrato2 = mes(6); }), {1}},
        {"to renew", filtros([](auto &f) { f.somenteARenovar = true; }), {1}},
        {"vacant 30 days", filtros([](auto &f) { f.diasDesocupacao = 30; }), {4}},
        {"vacant 0 days", filtros([](auto &f) { f.diasDesocupacao = 0; }), {1, 2, 3, 4, 5}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(mantidos(c.filtros, todos), c.ficam) << c.nome;

    // The next adjustment the node gets, with and without the period.
    clImovel imovel;
    imovel.Isn = 1;
    imovel.Contrato = 101;
    FiltroArvoreImoveis(FiltrosArvoreImoveis{}).Mantem(imovel);
    EXPECT_EQ(imovel.ProximoReajuste, fgCalculaProximoReajusteImovel(1, QDateTime(kHoje, QTime(0, 0))));
    EXPECT_GT(imovel.ProximoReajuste.date(), kHoje);
}

TEST_F(TreeFiltersDbTest, TheAnswersForTheWholeResultAreThoseOfEachProperty)
{
    alugado(1, kHoje.addMonths(-10), kHoje.addMonths(4));
    alugado(2, kHoje.addMonths(-4), kHoje.addMonths(24), 101);   // a renewal: ends when lease 101 says
    rows().property(3).status(5);
    vago(4, kHoje.addDays(-100));
    vago(5, kHoje.addDays(-10), 3);
    vago(6, kHoje.addDays(-10), 5);                           // rented: not waiting for a tenant
    rows().contract(7).unit(4, Currency::fromUnits(900), kHoje.addDays(-20));   // moved out 20 days ago
    rows().account().contract(101).due(kHoje.addDays(10));
    rows().account().contract(101).property(1).due(kHoje.addDays(40));
    rows().account().contract(102).property(2).due(kHoje.addDays(10));

    for (bool pelasParcelas : {false, true}) {
        gFimContratoPelasParcelas = pelasParcelas;
        const QHash<int, QDateTime> fins = fgPegaDatasFimContratosImoveis();
        for (int imo = 1; imo <= 6; ++imo)
            EXPECT_EQ(fins.value(imo, zeroDateTime()).date(), fgPegaDataFimContratoImovel(imo).date())
                << imo << " by instalments " << pelasParcelas;
    }
    const QHash<int, double> dias = fgCalculaDiasDesocupacaoImoveis();
    for (int imo = 1; imo <= 6; ++imo)
        EXPECT_DOUBLE_EQ(dias.value(imo, 0.0), fgCalculaDiasDesocupacaoImovel(imo)) << imo;
    EXPECT_DOUBLE_EQ(dias.value(4), 20.0);
    const QSet<int> aVencer = fgContratosAVencer();
    for (int con : {101, 102, 103, 7})
        EXPECT_EQ(aVencer.contains(con), fgVerificaContratoAVencer(con)) << con;
}

TEST_F(TreeFiltersDbTest, TheStatementsReadDoNotGrowWithTheProperties)
{
    FiltrosArvoreImoveis f;
    f.inicioReajuste = kHoje;
    f.fimReajuste = kHoje.addYears(1);
    f.fimContrato1 = kHoje;
    f.somenteARenovar = true;
    f.diasDesocupacao = 1;
    const auto statements = [&](int quantos) {
        for (int imo = 1; imo <= quantos; ++imo)
            alugado(imo, kHoje.addMonths(-10), kHoje.addMonths(4));
        mantidos(f, {});   // the server date, read once per run
        const qint64 antes = Query::statementCount();
        const std::vector<int> ficam = mantidos(f, {});
        return Query::statementCount() - antes;
    };
    const qint64 poucos = statements(3);
    exec(QStringLiteral("DELETE FROM TAB_IMO"));
    exec(QStringLiteral("DELETE FROM TAB_CON"));
    const qint64 muitos = statements(40);
    EXPECT_EQ(poucos, muitos);
    EXPECT_LE(muitos, 7);   // one per lookup (two for the vacancy), the reservations, the server date
}

} // namespace
