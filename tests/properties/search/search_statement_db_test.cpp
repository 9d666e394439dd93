// The property search statement: filter settings against the lines and values built, each
// run over a small agency whose properties are known by key.

#include "support/db_fixture.h"
#include "support/statement_keys.h"

#include "core/services/sql_helpers.h"
#include "properties/search/search_statement.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QSet>
#include <functional>

namespace {

// The lines of the statement after the base ones, up to the ORDER BY line.
QStringList condicoes(const ConsultaImoveis &c)
{
    // The line IMO.IMO_TIP = 0 is used as the marker for the end of the base, by exact text. If
    // the builder words that line differently, the result is empty and the cases that expect
    // condition lines fail.
    QStringList out;
    bool depois = false;
    for (const QString &l : c.linhas) {
        if (l == QLatin1String("IMO.IMO_TIP = 0")) {
            depois = true;
            continue;
        }
        if (depois && !l.startsWith(QLatin1String("ORDER BY")))
            out << l;
    }
    return out;
}

// The join lines, between FROM and WHERE, after the four of the base.
QStringList juncoes(const ConsultaImoveis &c)
{
    // The first six lines are skipped by position, the four base joins being the last of them.
    // Without extra joins WHERE itself sits at index 6 and the result is empty, so a line added to
    // the base before WHERE shifts what is returned here.
    const int where = c.linhas.indexOf(QStringLiteral("WHERE"));
    return c.linhas.mid(6, where - 6);
}

// Gives the tests one fixed set of nine properties with their contracts, returns, reservation and
// condominium entry. The expected key lists below depend on these rows together, so changing one
// property can alter the result of many cases.
class SearchStatementDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Locality 1 leads through state 1 to country 1, and locality 2 through state 2 to country
        // 2. A search for country 1 therefore finds properties by their LOC_ISN alone. The TAB_CLA
        // row ties class 1 to property 9, which is how a unit reaches its development.
        execAll({
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'BRASIL'), (2, 'PORTUGAL')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN) VALUES (1, 'SP', 1), (2, 'LISBOA', 2)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'SJC', 1), (2, 'LISBOA', 2)",
            "INSERT INTO TAB_CLA (CLA_ISN, IMO_ISN) VALUES (1, 9)",
        });
        // 1 rented; 2 rented and suspended; 3 rented under a renewal; 4 available;
        // 5 a unit of development 9; 6 to inspect with condominium and two returns;
        // 7 returned; 8 not contracted and reserved; 9 the development itself.
        rows().property(1).status(5).street("RUA A").set("LOC_ISN", 1).contract(10);
        // Status 5 like properties 1 and 3, but suspended: it is missing from the default results
        // and is the single match when suspended and rented are asked for together.
        rows().property(2).status(5).suspended().set("LOC_ISN", 2);
        // This street and the "RUA 1000 NOVA" of property 7 form a pair. A search for "RUA 100%"
        // with the percent sign left as a wildcard would match both; once escaped as "RUA 100!%%",
        // where only the last sign is a wildcard, it matches property 3 alone.
        rows().property(3).status(5).street("RUA 100% NOVA").set("LOC_ISN", 1).contract(11);
        rows().property(4).status(1).set("LOC_ISN", 2);
        rows().property(5).status(1).set("CLA_ISN", 1).set("PES_ISN_PRO", 50);
        rows().property(6).status(2).set("CDM_ISN", 1).set("IMO_NUM_DIA_VENC_CDM", 10);
        rows().property(7).status(3).street("RUA 1000 NOVA");
        rows().property(8).status(1).set("IMO_TIP_IPTU_INQ", 2);
        // IMO_TIP 1 fails the base condition IMO_TIP = 0, so the development stays out of the
        // results even when a search goes through it to reach its unit, property 5.
        rows().property(9).status(1).set("IMO_TIP", 1).set("PES_ISN_PRO", 50);
        rows().contract(10).proposalDate(QDate(2024, 3, 10));
        // The parent of contract 11. Its status 9 matters: the search accepts a contract that has
        // a parent only if CONPAI.CON_STA = 9, so another status here would drop property 3 from
        // the rented event.
        rows().contract(12).status(9).proposalDate(QDate(2023, 3, 15));
        rows().contract(11).proposalDate(QDate(2024, 3, 15)).set("CON_ISN_PAI", 12);
        // Two returns of property 6, dated 15 and 16 May 2024 (10 + 5 and 10 + 6). Both fall in
        // the May period searched below, so a plain join would give the property twice.
        for (int tipo : {5, 6})
            rows().row("TAB_UNC").set("IMO_ISN", 6).set("CON_ISN", 20).set("UNC_TIP_OCOR", tipo)
                .set("UNC_DAT_FIM", QDate(2024, 5, 10 + tipo));
        // Status 1 and a validity up to 2030 keep this reservation current at the fixed moment of
        // January 2026 that the cases use. The next row links it to property 8.
        rows().row("TAB_RES").set("RES_ISN", 1).set("RES_STA", 1).set("RES_DAT_VAL", QDate(2030, 1, 1));
        rows().row("TAB_IMR").set("RES_ISN", 1).set("IMO_ISN", 8);
        // Due at noon on the last day of the period searched. It is found only if the start is
        // taken from midnight and the end reaches past noon; an end at 00:00 of 30 June would miss
        // it.
        rows().row("TAB_CCO").set("IMO_ISN", 6).set("CON_ISN", 20).set("CCO_TIP_LAN", 2).set("TPL_ISN", 7)
            .set("CCO_DAT_VEN", QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    }

    // The keys the statement finds, in ascending order.
    QList<int> chaves(const ConsultaImoveis &c)
    {
        QList<int> out = chavesDaConsulta(c, QStringLiteral("IMO_ISN"));
        // The statement orders by street, not by key, so sorting lets the expected lists ignore
        // the row order. Repeated keys are kept, which is how a property listed twice makes a case
        // fail.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// One row of the table of cases. An empty list of joins means they are not compared, not that
// there are none; empty lists for lines, absent texts and values check nothing either. The keys
// are compared in each case, and an empty list there means that no property may be found.
struct Caso
{
    const char *nome;
    std::function<void(FiltrosImoveis &)> filtros;
    QStringList juncoes;       // the join lines, in order
    QStringList contem;        // condition lines that must be there
    QStringList ausentes;      // texts no line may hold
    QList<QPair<const char *, QVariant>> valores;
    QList<int> chaves;
};

TEST_F(SearchStatementDbTest, FilterSettingsGiveTheirLinesValuesAndProperties)
{
    // A fixed moment instead of the clock, so the reservation's validity gives the same answer on
    // any day the test runs.
    const QDateTime agora(QDate(2026, 1, 10), QTime(9, 30));
    const QList<Caso> casos = {
        {"no situation box ticked",
         [](FiltrosImoveis &f) {
             // With the six situations off, the statement is still built and still runs: the
             // condition IMO_ISN = -1 matches none of the keys 1 to 9, and no situation test is
             // written.
             f.alugado = f.aVistoriar = f.naoContratado = f.devolvido = f.disponivelAluguel = f.participacao = false;
         },
         {}, {QStringLiteral("AND IMO.IMO_ISN = -1")}, {QStringLiteral("IMO_STA")}, {}, {}},
        {"suspended and rented only",
         [](FiltrosImoveis &f) {
             // Rented keeps its default tick. The situation group starts with 1=0, which is false
             // and so changes nothing, and each situation is added to it with OR. Properties 1, 2
             // and 3 pass the group, then the separate suspended condition leaves 2.
             f.aVistoriar = f.naoContratado = f.devolvido = f.disponivelAluguel = f.participacao = false;
             f.suspensos = true;
         },
         {},
         {QStringLiteral("AND IMO.IMO_TIP_SUS = :pSim"),
          QStringLiteral("AND ((1=0) OR (IMO.IMO_STA = 5) OR (IMO.IMO_TIP_SUS = 1))")},
         {QStringLiteral(":pNao")}, {{"pSim", 1}}, {2}},
        {"a development without a company",
         [](FiltrosImoveis &f) { f.empreendimentoIsn = 9; }, 
         {QStringLiteral("INNER JOIN TAB_CLA CLA ON IMO.CLA_ISN = CLA.CLA_ISN"),
          QStringLiteral("INNER JOIN TAB_IMO IMOEMP ON IMOEMP.IMO_ISN = CLA.IMO_ISN")},
         {QStringLiteral("AND IMOEMP.IMO_ISN = :pImoEmpIsn")}, {QStringLiteral("TAB_PES"), QStringLiteral("pPesIsn")},
         {{"pImoEmpIsn", 9}}, {5}},
        {"a country with state and locality at the first item",
         [](FiltrosImoveis &f) { f.paisIsn = 1; },
         {QStringLiteral("INNER JOIN TAB_LOC LOC ON IMO.LOC_ISN = LOC.LOC_ISN"),
          QStringLiteral("INNER JOIN TAB_EST EST ON LOC.EST_ISN = EST.EST_ISN"),
          QStringLiteral("INNER JOIN TAB_PAI PAI ON EST.PAI_ISN = PAI.PAI_ISN")},
         {QStringLiteral("AND PAI.PAI_ISN = :pPaiIsn")}, {QStringLiteral("pLocIsn"), QStringLiteral("pEstIsn")},
         {{"pPaiIsn", 1}}, {1, 3}},
        {"rented with only an end date takes renewals",
         [](FiltrosImoveis &f) {
             // Contract 10 (10 March) and contract 11 (15 March) both lie before the end date.
             // Contract 11 has a parent, so property 3 also depends on the left join to CONPAI and
             // on that parent's status.
             f.evento = EventoImovel::Alugados;
             f.eventoFim = QDate(2024, 3, 31);
         },
         {QStringLiteral("INNER JOIN TAB_CON CON ON CON.CON_ISN = IMO.CON_ISN"),
          QStringLiteral("LEFT JOIN TAB_CON CONPAI ON CONPAI.CON_ISN = CON.CON_ISN_PAI")},
         {QStringLiteral("AND (CON.CON_ISN_PAI IS NULL OR (CON.CON_ISN_PAI IS NOT NULL AND CONPAI.CON_STA = 9))"
                         " AND CON.CON_DAT_PRO <= :pDataFinal")},
         {QStringLiteral("pDataInicial")}, {{"pDataFinal", QDate(2024, 3, 31).startOfDay()}, {"pLocacao", 3}}, {1, 3}},
        {"rented from a start date leaves renewals out",
         [](FiltrosImoveis &f) {
             // With a start date the condition asks for contracts without a parent. Contract 11
             // would pass by its date, 15 March, but is dropped for having parent 12, which leaves
             // property 1.
             f.evento = EventoImovel::Alugados;
             f.eventoInicio = QDate(2024, 3, 1);
         },
         {}, {QStringLiteral("AND CON.CON_ISN_PAI IS NULL AND CON.CON_DAT_PRO >= :pDataInicial")}, {}, {}, {1}},
        {"the condominium due day in the first edit only",
         [](FiltrosImoveis &f) { f.diaVencimento1 = QStringLiteral("10"); },
         {}, {QStringLiteral("AND IMO.IMO_NUM_DIA_VENC_CDM >= :pDiaVenc1")}, {QStringLiteral("pDiaVenc2")},
         {{"pDiaVenc1", 10}}, {6}},
        {"condominium charged while the agency names no entry type",
         [](FiltrosImoveis &f) {
             // An entry type of 0 switches the whole condominium filter off, although a date was
             // given. The result is then the default list of seven properties.
             f.lancamentoInicio = QDate(2024, 6, 1);
             f.tipoLancamentoCondominio = 0;
         },
         {}, {}, {QStringLiteral("TAB_CCO"), QStringLiteral("CDM_ISN")}, {}, {1, 3, 4, 5, 6, 7, 8}},
        {"condominium charged from one date",
         [](FiltrosImoveis &f) {
             f.lancamentoInicio = QDate(2024, 6, 30);
             f.tipoLancamentoCondominio = 7;
         },
         {}, {}, {QStringLiteral("BETWEEN")},
         {{"pDatLancCondIni", QDateTime(QDate(2024, 6, 30), QTime(0, 0))}, {"pTipoCondominio", 7}}, {6}},
        {"condominium charged between two dates",
         [](FiltrosImoveis &f) {
             // The two dates become bounds with a time: 00:00 on the first day and 23:59:00 on the
             // last. The entry of 30 June at 12:00 lies between them.
             f.lancamentoInicio = QDate(2024, 6, 1);
             f.lancamentoFim = QDate(2024, 6, 30);
             f.tipoLancamentoCondominio = 7;
         },
         {},
         {QStringLiteral("AND IMO.CDM_ISN > 0 AND EXISTS (SELECT 1 FROM TAB_CCO CCO WHERE CCO.IMO_ISN = IMO.IMO_ISN"
                         " AND CCO.CCO_TIP_LAN = 2 AND CCO.CON_ISN > 0 AND CCO.CCO_DAT_REN IS NULL"
                         " AND CCO.TPL_ISN = :pTipoCondominio AND CCO.CCO_DAT_VEN BETWEEN :pDatLancCondIni"
                         " AND :pDatLancCondFim)")},
         {},
         {{"pDatLancCondIni", QDateTime(QDate(2024, 6, 1), QTime(0, 0))},
          {"pDatLancCondFim", QDateTime(QDate(2024, 6, 30), QTime(23, 59, 0))}},
         {6}},
        {"a reservation number without the reserved box",
         [](FiltrosImoveis &f) { f.numeroReserva = QStringLiteral("1"); },
         {}, {}, {QStringLiteral("TAB_RES"), QStringLiteral("pResIsn")}, {}, {1, 3, 4, 5, 6, 7, 8}},
        {"the reserved box with the reservation number",
         [&](FiltrosImoveis &f) {
             f.reservados = true;
             f.numeroReserva = QStringLiteral("1");
         },
         {}, {QStringLiteral("AND IMO.IMO_ISN IN (SELECT IMR.IMO_ISN FROM TAB_IMR IMR INNER JOIN TAB_RES RES"
                             " ON RES.RES_ISN = IMR.RES_ISN WHERE RES.RES_STA = 1 AND RES.RES_DAT_VAL >= :pAgora"
                             " AND RES.RES_ISN = :pResIsn)")},
         {}, {{"pAgora", agora}, {"pResIsn", 1}}, {8}},
        {"the tenant's IPTU debit with \"Todos\"",
         [](FiltrosImoveis &f) {
             f.debitoInquilino = true;
             f.tipoDebitoInquilino = 0;
             f.tipoDebitoProprietario = 2;
         },
         {}, {QStringLiteral("AND IMO.IMO_TIP_IPTU_INQ IS NOT NULL")}, {QStringLiteral("IMO_TIP_IPTU_PROP")}, {}, {8}},
        {"two returns in the event period listed once",
         [](FiltrosImoveis &f) {
             // The condition is an EXISTS, so the two May returns of property 6 yield one row.
             f.evento = EventoImovel::Devolvidos;
             f.eventoInicio = QDate(2024, 5, 1);
             f.eventoFim = QDate(2024, 5, 31);
         },
         {}, {QStringLiteral("AND EXISTS (SELECT 1 FROM TAB_UNC UNC WHERE UNC.IMO_ISN = IMO.IMO_ISN"
                             " AND UNC.UNC_DAT_FIM IS NOT NULL AND UNC.UNC_TIP_OCOR IN (:pCancelado, :pEncerrado)"
                             " AND UNC.UNC_DAT_FIM BETWEEN :pDataInicial AND :pDataFinal)")},
         {}, {{"pCancelado", 5}, {"pEncerrado", 6}}, {6}},
        {"a typed percent sign is matched literally",
         [](FiltrosImoveis &f) { f.logradouro = QStringLiteral("RUA 100%"); },
         {}, {QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("IMO.IMO_DES_LOG"), QStringLiteral("pDesLog"))}, {},
         {{"pDesLog", QStringLiteral("RUA 100!%%")}}, {3}},
        {"a code interval binds its numbers",
         [](FiltrosImoveis &f) { f.codigos = QStringLiteral("1-5;8"); },
         {}, {}, {QStringLiteral("'")}, {}, {1, 3, 4, 5, 8}},
        {"the country chosen with the rented event: two aliases apart",
         [](FiltrosImoveis &f) {
             // The country join uses the alias PAI and the parent contract CONPAI. No line is
             // compared here: the proof is that the statement with both joins runs and finds
             // properties 1 and 3.
             f.paisIsn = 1;
             f.evento = EventoImovel::Alugados;
             f.eventoFim = QDate(2024, 12, 31);
         },
         {}, {}, {}, {}, {1, 3}},
    };

    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Filters and statement are new for each case, so no setting carries over. A case changes
        // the defaults, which have the six situations ticked and the suspended hidden.
        FiltrosImoveis f;
        f.agora = agora;
        caso.filtros(f);
        ConsultaImoveis c;
        // If the builder refuses the filters, the assertion ends the whole test and the remaining
        // cases are not run.
        ASSERT_TRUE(fgMontaConsultaImoveis(f, c));
        if (!caso.juncoes.isEmpty()) {
            EXPECT_EQ(juncoes(c), caso.juncoes);
        }
        const QStringList linhas = condicoes(c);
        // A condition must match a complete line, spacing included, while the absent texts below
        // are looked for anywhere in the statement, base lines and joins included.
        for (const QString &l : caso.contem)
            EXPECT_TRUE(linhas.contains(l)) << l.toStdString() << "\n in\n" << c.sql().toStdString();
        for (const QString &a : caso.ausentes)
            EXPECT_FALSE(c.sql().contains(a)) << a.toStdString() << "\n in\n" << c.sql().toStdString();
        // What was typed as text is expected back as a number where the column is numeric: the due
        // day "10" is bound as 10 and the reservation "1" as 1.
        for (const auto &[nome, valor] : caso.valores)
            EXPECT_EQ(c.valor(QString::fromLatin1(nome)), valor) << nome;
        EXPECT_EQ(chaves(c), caso.chaves) << c.sql().toStdString();
        EXPECT_TRUE(c.linhas.last().startsWith(QLatin1String("ORDER BY IMO.IMO_DES_LOG")));
    }
    // The recorder is not cleared between cases, so one look at the end covers them all.
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(SearchStatementDbTest, TheBaseStatementKeepsItsLinesAndOrder)
{
    FiltrosImoveis f;
    // Puts the IPTU registration in front of the usual sort fields, which otherwise begin with the
    // street.
    f.ordenarInscricao = true;
    ConsultaImoveis c;
    ASSERT_TRUE(fgMontaConsultaImoveis(f, c));
    // Without a filter that needs a join, the eight base lines stand together at the start. A join
    // would come before WHERE and break this run.
    EXPECT_EQ(c.linhas.mid(0, 8), fgSqlBaseImoveis());
    EXPECT_EQ(c.linhas.last(),
              QStringLiteral("ORDER BY IMO.IMO_DES_INSC_IPTU, IMO.IMO_DES_LOG, TIM.TIM_DES, IMO.IMO_NUM_END, IMO.IMO_DES_COM"));
    // Every situation ticked and suspended ones hidden: all but the suspended and the development.
    EXPECT_EQ(chaves(c), (QList<int>{1, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SearchStatementDbTest, IntervalTextsAreParsedStrictly)
{
    for (const char *bom : {"1-5;8", "7"}) {
        FiltrosImoveis f;
        f.codigos = QString::fromLatin1(bom);
        ConsultaImoveis c;
        EXPECT_TRUE(fgMontaConsultaImoveis(f, c)) << bom;
        // The typed text must not be copied into the statement. For "7" this is strict: the digit
        // may not occur anywhere in it, not even in a parameter name or a base line.
        EXPECT_FALSE(c.sql().contains(QString::fromLatin1(bom))) << bom;
    }
    EXPECT_TRUE(recorder->messages.empty());
    // In order: a word, SQL text after a number, an empty item between separators, an interval
    // without its start and one without its end. One bad item is enough to refuse the whole text.
    for (const char *ruim : {"abc", "1 OR 1=1", "1;;2", "-3", "5-"}) {
        // Cleared on each pass, so that the count of exactly one message belongs to this text.
        recorder->messages.clear();
        FiltrosImoveis f;
        f.codigos = QString::fromLatin1(ruim);
        ConsultaImoveis c;
        EXPECT_FALSE(fgMontaConsultaImoveis(f, c)) << ruim;
        ASSERT_EQ(recorder->messages.size(), 1u) << ruim;
        EXPECT_EQ(recorder->messages.front().text, QStringLiteral("Intervalo informado não é válido !!")) << ruim;
    }
}

TEST_F(SearchStatementDbTest, AnEventWithoutItsPeriodIsNotSearched)
{
    FiltrosImoveis f;
    // This event is refused when both dates are missing. The rented event above is accepted with
    // one of the two.
    f.evento = EventoImovel::Vistoriados;
    ConsultaImoveis c;
    EXPECT_FALSE(fgMontaConsultaImoveis(f, c));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages.front().text, QStringLiteral("Informe o período da ocorrência !!"));
    EXPECT_EQ(recorder->messages.front().caption, QStringLiteral("Erro !!"));
}

TEST_F(SearchStatementDbTest, TheCalculatedFieldsOfAResultRow)
{
    // Property 1 gets a street type, complement, district, registration and payment type; property
    // 7 is left as it was, so the second half of the test reads the other outcome.
    execAll({"INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP) VALUES (1, 'R')",
             "UPDATE TAB_IMO SET LOG_ISN = 1, IMO_DES_COM = 'AP 1', IMO_DES_BAI = 'CENTRO', IMO_DES_INSC_IPTU = '123',"
             " IMO_DES_DVINSC_IPTU = '4', IMO_TIP_IPTU_PGTO = 1 WHERE IMO_ISN = 1"});
    FiltrosImoveis f;
    f.codigos = QStringLiteral("1;7");
    ConsultaImoveis c;
    ASSERT_TRUE(fgMontaConsultaImoveis(f, c));
    DataSet ds;
    // The calculated fields are declared on the data set before the text is set, the parameters
    // applied and the data set opened.
    fgDeclaraCamposCalculadosImoveis(ds);
    ds.sql(c.sql());
    c.aplicaParametros(ds);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    // Moves the data set to property 1; the values read next are those of the current row.
    ASSERT_TRUE(ds.locate(QStringLiteral("IMO_ISN"), 1));
    // The type "R" gains a full stop, the key is padded to six digits (1 becomes 000001), and two
    // spaces follow the hyphen before the district.
    EXPECT_EQ(ds.value(QStringLiteral("Endereco")).toString(),
              QStringLiteral("R. RUA A, 100 AP 1 -  CENTRO Cod:000001"));
    EXPECT_EQ(ds.value(QStringLiteral("InscIPTU")).toString(), QStringLiteral("123-4"));
    EXPECT_EQ(ds.value(QStringLiteral("PgtoAdm")).toString(), QStringLiteral("SIM"));
    EXPECT_EQ(ds.value(QStringLiteral("Status")).toString(), QStringLiteral("Alugado"));
    ASSERT_TRUE(ds.locate(QStringLiteral("IMO_ISN"), 7));
    // No payment type was set for property 7, and the field then says NÃO instead of being left
    // blank.
    EXPECT_EQ(ds.value(QStringLiteral("PgtoAdm")).toString(), QStringLiteral("NÃO"));
    EXPECT_EQ(ds.value(QStringLiteral("Status")).toString(), QStringLiteral("Devolvido não vistoriado"));
}

} // namespace
