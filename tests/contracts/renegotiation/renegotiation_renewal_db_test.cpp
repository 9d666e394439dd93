// The approval of a renegotiation, the renewal of a rent contract, the differences of
// earlier negotiations and the account routines both use.

#include "support/account_fixture.h"
#include "support/lookup_db_test.h"
#include "support/second_workstation.h"

#include "contracts/renegotiation/negotiation_differences.h"
#include "contracts/renegotiation/renegotiation_accounts.h"
#include "contracts/renegotiation/renegotiation_renewal.h"
#include "contracts/settlement/settlement.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"

namespace {

// Runs the approval of a renegotiation and the renewal of a lease against a test database and
// compares the rows they leave behind as text. The base fixture builds a small family of
// contracts, properties, rents and owner entries; a test changes a detail of it, calls the routine
// and reads the tables back through textoConsulta. Approval tests fill the shared lists of
// instalments, excluded properties and differences before aprova() hands them over. Refusals are
// checked by comparing estado() before and after the call. The renewal fixture adds a contract
// dated from the server's day, and a last fixture runs the same renewal in a second process.
class RenegotiationDbTest : public LookupDbTest
{
protected:
    // Loads the lookup rows that both the renegotiation and the renewal tests refer to. No
    // contract exists yet after this: renegociacao() or contrato() must add one, using the person,
    // administration contract and entry type keys given here.
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fgLimpaUltimoEvento();
        // The result centre is a global, so it is set again for each test; 3 is the centre
        // inserted below as ALUGUÉIS and the one the rents of this fixture carry.
        gCrsIsnLoc = 3;
        // The recorder gets a function rather than a value, so the transaction state is read at
        // the moment it asks and not at set-up time.
        recorder->transactionOpen = [] { return DM_GER->DB.inTransaction(); };
        // The keys matter more than the names: the tests find new rents by type 2, owner
        // statements by 3, differences by 21, participations by 23 and condominium charges by 30.
        rows().entryType(1).name(QStringLiteral("PARCELA DE VENDA")).category(2);
        rows().entryType(2).name(QStringLiteral("ALUGUEL")).category(2);
        rows().entryType(3).name(QStringLiteral("PRESTAÇÃO DE CONTAS")).category(0);
        rows().entryType(21).name(QStringLiteral("DIFERENÇA DE NEGOCIAÇÃO")).category(0);
        rows().entryType(23).name(QStringLiteral("PARTICIPAÇÃO")).category(0);
        rows().entryType(30).name(QStringLiteral("CONDOMÍNIO")).category(1);
        rows().resultCentre(3).name(QStringLiteral("ALUGUÉIS"));
        rows().person(40).name(QStringLiteral("INQUILINO"));
        rows().person(50).name(QStringLiteral("DONA"));
        rows().person(7).name(QStringLiteral("PARTICIPANTE ATIVO"));
        rows().person(8).name(QStringLiteral("PARTICIPANTE ENCERRADO"));
        // CTA_NUM_DIA 10 is what puts the owner's statement on the 10th: in the approval test the
        // condominium launched on 05/08 reaches the statement of 10/08. Both administration
        // contracts belong to owner 50, one for property 1 and one for property 3.
        rows().adminContract(20).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(1);
        rows().adminContract(21).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(3);
        rows().row(QStringLiteral("TAB_PR2")).set(QStringLiteral("PR2_ISN"), 1).set(QStringLiteral("PR2_TIP_COB_MUL_RES"), 1).insert();
        rows().row(QStringLiteral("TAB_PR4")).set(QStringLiteral("PR4_ISN"), 1).set(QStringLiteral("PR4_TIP_GER_CTA_CAU"), 0)
            .set(QStringLiteral("PR4_TIP_RET_INQ_INAD"), 0).insert();
    }

    // Runs a statement whose only parameter is the date :d. The renewal tests compute their dates
    // from the server's day, so they bind them here instead of writing a literal into the SQL.
    void comData(const QString &sql, const QDate &d)
    {
        Query q;
        q.sql(sql);
        q.param(QStringLiteral("d")) = d;
        q.execSql();
    }

    // The plan takes the contract's own number as its key, so a contract can have one plan from
    // here. It has twelve instalments; the day is 1 in the renegotiation family and 5 in the
    // renewal contract.
    void plano(int con, int dia)
    {
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), con).set(QStringLiteral("CON_ISN"), con)
            .set(QStringLiteral("PLC_QTD"), 12).set(QStringLiteral("PLC_DIA"), dia).insert();
    }

    // A participation of ten percent for a person in a property. Status 2 is the one that receives
    // accounts in the tests below, while status 1 stands for a participation that has ended and
    // must receive none.
    void participacao(int pta, int imo, int pes, int status)
    {
        rows().row(QStringLiteral("TAB_PTA")).set(QStringLiteral("PTA_ISN"), pta).set(QStringLiteral("IMO_ISN"), imo)
            .set(QStringLiteral("PES_ISN"), pes).set(QStringLiteral("PTA_PCT"), 10.0).set(QStringLiteral("PTA_QTD"), 0)
            .set(QStringLiteral("PTA_STA"), status).set(QStringLiteral("PTA_TIP"), 0).insert();
    }

    // A rent of 1.000,00 owed by tenant 40. The default administration contract 20 is that of
    // property 1; a rent of another property has to pass its own, as the test with property 2 does
    // with 22.
    void aluguel(int cco, int con, int imo, const QDate &vencimento, int cta = 20)
    {
        rows().account(cco).contract(con).property(imo).person(40).adminContract(cta).due(vencimento)
            .value(reais("1000")).centre(3);
    }

    // The family of L000001/2025 (property 1, rents of June to September 2025), the lease
    // L000005/2025 of property 3, and the renegotiation 2 of 15/07/2025 with properties 1
    // and 3 at 1.000,00 each.
    void renegociacao()
    {
        // Contracts 1 and 5 are in force with status 2, while the renegotiation starts with status
        // 1 and is raised to 2 by the approval. CON_ISN_PAI ties contract 2 to contract 1 only,
        // which is why contract 5 is treated as a lease from outside the family.
        rows().contract(1).name(QStringLiteral("L000001/2025")).status(2).proposalDate(QDate(2025, 1, 1)).tenant(40).unit(1);
        rows().contract(5).name(QStringLiteral("L000005/2025")).status(2).proposalDate(QDate(2025, 1, 1)).tenant(40).unit(3);
        rows().contract(2).name(QStringLiteral("L000001/2025-R.0001")).status(1).proposalDate(QDate(2025, 7, 15))
            .set(QStringLiteral("CON_ISN_PAI"), 1).tenant(40).unit(1).unit(3);
        for (int con : {1, 2, 5})
            plano(con, 1);
        // Property 1 carries the date of its last rent, 01/09, and property 3 carries 01/12
        // although no rent is inserted for it. The different dates let the approval test see both
        // replaced by 01/10, the last date of the new plan.
        rows().property(1).contract(1).adminContract(20).status(5).set(QStringLiteral("IMO_DAT_ULT_PAR"), QDate(2025, 9, 1));
        rows().property(3).contract(5).adminContract(21).status(5).set(QStringLiteral("IMO_DAT_ULT_PAR"), QDate(2025, 12, 1));
        // The account keys are 100 plus the month, so 106 is the rent of 01/06 and 109 that of
        // 01/09. The renegotiation date of 15/07 falls between 107 and 108, which splits the rents
        // into two kept and two replaced.
        for (int m = 6; m <= 9; ++m)
            aluguel(100 + m, 1, 1, QDate(2025, m, 1));
        // A condominium charge of the old contract after the renegotiation date, launched on 05/08.
        rows().account(120).contract(1).property(1).person(40).adminContract(20).entryType(30).due(QDate(2025, 8, 20))
            .set(QStringLiteral("CCO_DAT_LAN"), QDate(2025, 8, 5)).value(reais("80"));
        // Owner entry 1 hangs on the condominium charge 120, which survives the approval, so the
        // entry has to follow its source to the new contract. It starts without a destination
        // account.
        rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), 1).set(QStringLiteral("PES_ISN"), 50)
            .set(QStringLiteral("CCO_ISN_ORI"), 120).set(QStringLiteral("PTC_DAT"), QDate(2025, 8, 20))
            .set(QStringLiteral("PTC_VAL_ORI"), reais("80")).set(QStringLiteral("PTC_TIP_LAN"), 1).insert();
        // An owner entry of a rent the new plan replaces.
        rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), 2).set(QStringLiteral("PES_ISN"), 50)
            .set(QStringLiteral("CCO_ISN_ORI"), 108).set(QStringLiteral("PTC_DAT"), QDate(2025, 8, 1))
            .set(QStringLiteral("PTC_VAL_ORI"), reais("1000")).set(QStringLiteral("PTC_TIP_LAN"), 2).insert();
        // A charge of the other lease beyond the new plan's end.
        rows().account(301).contract(5).property(3).person(40).adminContract(21).entryType(30).due(QDate(2025, 11, 1))
            .set(QStringLiteral("CCO_DAT_LAN"), QDate(2025, 11, 1)).value(reais("80"));
        // One active participation in property 1 and one ended participation in property 3: after
        // the approval, accounts for person 8 would show that the status was ignored.
        participacao(1, 1, 7, 2);
        participacao(2, 3, 8, 1);
        // The new plan has three instalments of 2.000,00, on 01/08, 01/09 and 01/10, to be shared
        // by the two units. The text is written year first, so its alphabetical order is also the
        // date order. The list is a member, so a test that calls renegociacao() again must clear
        // it or the plan doubles to six.
        for (int m = 8; m <= 10; ++m) {
            ItemParcela item;
            item.Texto = QDate(2025, m, 1).toString(QStringLiteral("yyyy/MM/dd"));
            item.Parcela.Data = QDate(2025, m, 1);
            item.Parcela.Valor = reais("2000");
            item.Parcela.Sigla = QStringLiteral("ALUGUEL");
            fgInsereParcela(parcelas, item);
        }
    }

    // Approves contract 2 with whatever the member lists hold at that moment. A test about
    // excluded properties or differences must fill imoveis, contas or diferencas first; left alone
    // they are empty and the approval only replaces the old contract. The note about the keys is
    // expected back in the key history.
    bool aprova()
    {
        return fgAprovaRenegociacaoLV(2, parcelas, imoveis, contas, diferencas, 1, QStringLiteral("CHAVES AO INQUILINO"),
                                      QString(), QDate(2025, 8, 1), false);
    }

    // Photographs as one text the columns that the approval and the renewal change, each query in
    // key order so that equal rows give equal text. TAB_EVE is left out on purpose, because a
    // refusal is expected to write its event while these rows stay the same. The key history is
    // only counted.
    QString estado()
    {
        return textoConsulta(QStringLiteral("SELECT CCO_ISN, CON_ISN, PES_ISN, TPL_ISN, CCO_DAT_VEN, CCO_DAT_REN, CCO_VAL_ORI "
                                            "FROM TAB_CCO ORDER BY CCO_ISN"))
               + textoConsulta(QStringLiteral("SELECT CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR FROM TAB_UNC ORDER BY UNC_ISN"))
               + textoConsulta(QStringLiteral("SELECT IMO_ISN, CON_ISN, IMO_STA, IMO_DAT_ULT_PAR FROM TAB_IMO ORDER BY IMO_ISN"))
               + textoConsulta(QStringLiteral("SELECT CON_ISN, CON_STA FROM TAB_CON ORDER BY CON_ISN"))
               + textoConsulta(QStringLiteral("SELECT PTC_ISN, CCO_ISN_ORI, CCO_ISN_DES, PTC_DAT FROM TAB_PTC ORDER BY PTC_ISN"))
               + textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH"));
    }

    // These lists are new for each test but shared by the cases looped inside one test. The cases
    // therefore clear parcelas themselves before the family is built again.
    ListaParcelas parcelas;
    ListaImoveisCancelamento imoveis;
    ListaContasCancelamento contas, diferencas;
};

// --- Differences of earlier negotiations ---------------------------------------------------

TEST_F(RenegotiationDbTest, FifteenDaysOfAThirtyDayMonthAreHalfTheNetRent)
{
    // Property 1 owes from its rent of 01/06 to 16/06, which is 15 of June's 30 days: 1.000,00 x
    // 15 / 30 = 500,00. For property 3 the days run over several months but are still divided by
    // the days of June, 1.000,00 x 166 / 30 = 5.533,33.
    renegociacao();
    // Property 1 under contract 1, last rent 01/06; property 3 under contract 5 without
    // rents: from its proposal 01/01 to 16/06, 166 days of June's 30 on 1.000,00.
    ASSERT_TRUE(fgCalculaDiferencasNegociacao(2, diferencas, QDate(2025, 6, 16)));
    // This has to stop the test on failure, because the elements are indexed and their accounts
    // dereferenced right below.
    ASSERT_EQ(diferencas.size(), 2u);
    const clRegConta &a = *diferencas[0].Conta;
    EXPECT_EQ(a.ValorOriginal, reais("500"));
    EXPECT_EQ(a.IsnImovel, 1);
    EXPECT_EQ(a.IsnTipoLancamento, 21);
    EXPECT_EQ(a.Sigla, QStringLiteral("DIF-NEG-ANT"));
    EXPECT_TRUE(a.PreContratada);
    // The history of the account and the text shown in the list have to be the same words, so what
    // the user sees is what would be recorded.
    EXPECT_EQ(a.Historico, diferencas[0].Texto);
    EXPECT_EQ(diferencas[1].Conta->ValorOriginal, reais("5533.33"));
}

// Each case builds the family anew, changes one thing in it and looks at the first difference,
// that of property 1. The date is again 16/06, so the untouched result would be 500,00.
TEST_F(RenegotiationDbTest, DifferencesCases)
{
    struct Caso
    {
        const char *what;
        std::function<void()> prepara;
        bool ok;
        const char *valor;
        int evento;
    };
    // With a discount of 400,00 the net rent is 600,00, and 15 of 30 days of it give 300,00. An
    // intermediation still succeeds and still lists the property, but with zero. Without units
    // there is nothing to calculate, so the call fails and leaves an event.
    const Caso casos[] = {
        {"an intermediation has no difference",
         [this] { exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_INT = 1 WHERE CON_ISN = 2")); }, true, "0", 0},
        {"the net rent is the value less the discount",
         [this] { exec(QStringLiteral("UPDATE TAB_UNC SET UNC_VAL_DES = 400 WHERE CON_ISN = 1")); }, true, "300", 0},
        {"a renegotiation without units", [this] { exec(QStringLiteral("DELETE FROM TAB_UNC WHERE CON_ISN = 2")); }, false, "",
         50001},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        // Events are emptied before each case, since the failing case expects the whole table to
        // hold a single row.
        exec(QStringLiteral("DELETE FROM TAB_EVE"));
        fgLimpaUltimoEvento();
        renegociacao();
        c.prepara();
        EXPECT_EQ(fgCalculaDiferencasNegociacao(2, diferencas, QDate(2025, 6, 16)), c.ok);
        if (c.ok) {
            // The list is not cleared between cases, so this check also relies on the calculation
            // replacing what the previous case left in it.
            EXPECT_EQ(diferencas.front().Conta->ValorOriginal, reais(c.valor));
        } else {
            EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")),
                      QStringLiteral("50001 Não existem imóveis para a Renegociacao em questão (ISN 2)"));
        }
        // The family uses fixed keys, so its rows must be gone before the next case inserts them
        // again. Rows that point at others go first: owner entries before accounts, units and
        // plans before contracts.
        for (const char *t : {"TAB_PTA", "TAB_PTC", "TAB_CCO", "TAB_UNC", "TAB_CLC", "TAB_PLC", "TAB_CON", "TAB_IMO"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        parcelas.clear();
    }
}

// --- The account routines ------------------------------------------------------------------

TEST_F(RenegotiationDbTest, FutureInstalmentsGoAndPendingLaunchesComeFromTheNextDay)
{
    renegociacao();
    // Beyond 01/08: the open rent of September goes with its owner entry's source; the paid
    // one and the renegotiated one stay.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 2 WHERE CCO_ISN = 108"));
    // Rent 107 now bears a renegotiation date and 108 counts as fully paid, so neither is an open
    // instalment any more. Only 109 and the condominium 120 are left for the deletion to take.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_REN = '2025-07-01 00:00:00' WHERE CCO_ISN = 107"));
    ASSERT_TRUE(fgExcluiParcelasFuturas(1, 1, QDate(2025, 7, 1)));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = 1 ORDER BY CCO_ISN")),
              QStringLiteral("106 | 107 | 108"));
    // Entry 1 was hung on account 120 and disappears with it, while entry 2 stays because its
    // source, the paid rent 108, was kept.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PTC_ISN FROM TAB_PTC ORDER BY PTC_ISN")), QStringLiteral("2"));

    // A condominium of six months from 05/06, recorded from 02/09: the instalments of
    // September to November, the tenant's account due with the next rent (01/09 of contract 1).
    exec(QStringLiteral("INSERT INTO TAB_LIM (LIM_ISN, LIM_TIP, LIM_DAT_INI, LIM_DES_TIT, LIM_QTD, LIM_NUM_INI, LIM_NUM_PER, "
                        "LIM_VAL, LIM_DES_HIS, LIM_TIP_PRE_CON, LIM_TIP_GAR, TPL_ISN, IMO_ISN, CRS_ISN) VALUES (1, 1, "
                        "'2025-06-05 00:00:00', 'COND', 6, 1, 1, 100, 'CONDOMINIO', 0, 0, 30, 1, 3)"));
    // Rent 108 is opened again and moved to 01/10, which makes it the only open rent of contract 1
    // after 02/09, since 109 was deleted above.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 0, CCO_DAT_REN = NULL, CCO_DAT_VEN = '2025-10-01 00:00:00' "
                        "WHERE CCO_ISN = 108"));
    ASSERT_TRUE(fgRealizaLancamentosPendentes(1, 1, QDate(2025, 9, 2)));
    // The monthly dates run from 05/06, so the fourth falls on 05/09, the first after 02/09. Its
    // account is due on 01/10 together with the moved rent 108, at the 100 of the launch. Accounts
    // 120 and 301 are excluded because the fixture itself creates them with type 30.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_NUM, CCO_DAT_VEN, CCO_VAL_ORI FROM TAB_CCO WHERE TPL_ISN = 30 "
                                           "AND CCO_ISN NOT IN (120, 301) ORDER BY CCO_NUM")),
              QStringLiteral("4 01/10 100"));
}

TEST_F(RenegotiationDbTest, AnAccountRoutineFailureWritesItsOwnEvent)
{
    renegociacao();
    // The table is unavailable as long as this object lives, so it needs a name; an unnamed
    // temporary would give the table back before the call. The failure is caught inside the
    // routine, which returns false and names the contract it was given.
    const auto semLim = semTabela(QStringLiteral("TAB_LIM"));
    EXPECT_FALSE(fgRealizaLancamentosPendentes(2, 1, QDate(2025, 9, 2)));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")),
              QStringLiteral("50003 Erro Realizando Lançamentos Pendentes. (ISN=2)"));
}

// --- Approval ------------------------------------------------------------------------------

TEST_F(RenegotiationDbTest, TheApprovalReplacesTheOldContract)
{
    // The approval runs on the unchanged family with no excluded properties and no differences, so
    // the expected rows below follow from renegociacao() alone.
    renegociacao();
    ASSERT_TRUE(aprova());
    // Old units end on 15/07 as renegotiated, the properties follow contract 2.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN, IMO_ISN, UNC_DAT_FIM, UNC_TIP_OCOR FROM TAB_UNC ORDER BY CON_ISN, IMO_ISN")),
              QStringLiteral("1 1 15/07 4 | 2 1 - - | 2 3 - - | 5 3 15/07 4"));
    // Both properties now point at contract 2 and carry 01/10, the last instalment of the new
    // plan, instead of their own 01/09 and 01/12.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_ISN, CON_ISN, IMO_STA, IMO_DAT_ULT_PAR FROM TAB_IMO ORDER BY IMO_ISN")),
              QStringLiteral("1 2 5 01/10 | 3 2 5 01/10"));
    // The family's first contract is renegotiated; the other lease keeps its state.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN, CON_STA FROM TAB_CON ORDER BY CON_ISN")),
              QStringLiteral("1 4 | 2 2 | 5 2"));
    // Only property 3 is new to the family: its keys go to the tenant.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_ISN, STC_ISN, PES_ISN, HCH_OBS FROM TAB_HCH")),
              QStringLiteral("3 6 40 CHAVES AO INQUILINO"));
    // The old rents after 15/07 are renegotiated and lose their owner entries; June and July stay.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_ISN, CCO_DAT_REN FROM TAB_CCO WHERE CON_ISN = 1 ORDER BY CCO_ISN")),
              QStringLiteral("106 - | 107 - | 108 15/07 | 109 15/07"));
    // Owner entry 2 was hung on rent 108. The rent itself remains as a renegotiated row, so the
    // entry has to be deleted separately or the owner would still be credited for it.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE CCO_ISN_ORI = 108")), QStringLiteral("0"));
    // The new rents: 2.000,00 a month split over the two units.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_ISN, CCO_DAT_VEN, CCO_VAL_ORI FROM TAB_CCO WHERE CON_ISN = 2 AND TPL_ISN = 2 "
                                           "ORDER BY IMO_ISN, CCO_DAT_VEN")),
              QStringLiteral("1 01/08 1000 | 1 01/09 1000 | 1 01/10 1000 | 3 01/08 1000 | 3 01/09 1000 | 3 01/10 1000"));
    // The condominium moved to the tenant of contract 2, due with the first rent after its
    // launch; its owner entry follows to the statement of 10/08.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN, PES_ISN, CCO_DAT_VEN FROM TAB_CCO WHERE CCO_ISN = 120")),
              QStringLiteral("2 40 01/09"));
    // The inner join returns a row only if the entry received a destination account, which it did
    // not have before. That account is of type 3, belongs to owner 50 and is due on the
    // administration contract's day 10, while the entry itself takes the new due date of the
    // charge, 01/09.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PTC.PTC_DAT, DES.TPL_ISN, DES.PES_ISN, DES.CCO_DAT_VEN FROM TAB_PTC PTC "
                                           "INNER JOIN TAB_CCO DES ON DES.CCO_ISN = PTC.CCO_ISN_DES WHERE PTC.PTC_ISN = 1")),
              QStringLiteral("01/09 3 50 10/08"));
    // The other lease's charge beyond 01/10 is gone.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE CCO_ISN = 301")), QStringLiteral("0"));
    // Only the active participation has accounts.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PES_ISN, COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 23 GROUP BY PES_ISN")),
              QStringLiteral("7 3"));
    // The approval's event is recorded on contract 2, the renegotiation, and not on the contract
    // it replaces.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS, CON_ISN FROM TAB_EVE WHERE TVE_ISN = 4013")),
              QStringLiteral("4013 Aprovação de Renegociação de Contrato de Locação/Venda L000001/2025-R.0001 2"));
    // A success must also close the transaction it opened, or the connection would stay inside it
    // for the next operation.
    EXPECT_FALSE(DM_GER->DB.inTransaction());
}

TEST_F(RenegotiationDbTest, AnExcludedPropertyLeavesTheFamily)
{
    renegociacao();
    // Property 2 was under contract 1 too, with a participation after 15/07; the
    // renegotiation leaves it out with 300,00 to charge, the list the wizard stored.
    rows().adminContract(22).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(2);
    // The property and unit 90 both point at contract 1, so the open unit that decides who is
    // charged is found there. Contract 2 has no unit for property 2, which is what leaving it out
    // means here.
    rows().property(2).contract(1).adminContract(22).status(5);
    exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES) VALUES (90, 1, 2, 1000, 0)"));
    // The two participations lie on either side of 15/07, so a deletion without the date limit
    // would also take 210.
    rows().account(209).payable().entryType(23).contract(1).property(2).person(7).due(QDate(2025, 9, 1)).value(Currency());
    rows().account(210).payable().entryType(23).contract(1).property(2).person(7).due(QDate(2025, 7, 1)).value(Currency());
    rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("IMX_ISN"), 1).set(QStringLiteral("CON_ISN"), 2)
        .set(QStringLiteral("IMO_ISN"), 2).set(QStringLiteral("IMX_VAL"), reais("300")).insert();
    // Fills imoveis and contas from the stored rows of contract 2, and aprova() then reads them.
    // Without this call the approval would see no excluded property and leave unit 90 open.
    ASSERT_TRUE(fgCarregaImoveisExcluidos(2, 3, imoveis, QDate(2025, 7, 15), contas));
    ASSERT_EQ(imoveis.size(), 1u);
    ASSERT_TRUE(aprova()) << textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")).toStdString();
    // The amount is owed under the contract that held the property, by its tenant.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN, IMO_ISN, PES_ISN, TPL_ISN, CCO_DAT_VEN, CCO_VAL_ORI FROM TAB_CCO "
                                           "WHERE CCO_SIG = 'PROP.'")),
              QStringLiteral("1 2 40 2 15/07 300"));
    // The occurrence is 5 for a property that leaves, against 4 for one that goes on under the
    // renegotiation; the end date is 15/07 in both cases.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT UNC_DAT_FIM, UNC_TIP_OCOR FROM TAB_UNC WHERE UNC_ISN = 90")),
              QStringLiteral("15/07 5"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN FROM TAB_IMO WHERE IMO_ISN = 2")), QStringLiteral("-"));
    // Its open participation after the renegotiation date goes; the one before stays.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CCO_ISN IN (209, 210)")), QStringLiteral("210"));
    // Contract 1 keeps no open unit.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 1")), QStringLiteral("4"));
}

// Property 2 has units in two contracts of the family, and only the one without an end date may be
// charged.
TEST_F(RenegotiationDbTest, TheRentOfAnExcludedPropertyIsChargedWhereItsUnitIsOpen)
{
    renegociacao();
    // Property 2 left contract 1 at an earlier renegotiation, 3, which holds it now with a
    // rent due on 01/07; renegotiation 2 leaves it out.
    rows().adminContract(22).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(2);
    rows().contract(3).name(QStringLiteral("L000001/2025-R.0000")).status(2).proposalDate(QDate(2025, 3, 1))
        .set(QStringLiteral("CON_ISN_PAI"), 1).tenant(40).unit(2);
    // The unit of contract 1 was closed on 01/03 when contract 3 took the property over. Picking
    // the charge by the family's first contract, or by the first unit found, would land on this
    // closed one.
    exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES, UNC_DAT_FIM, UNC_TIP_OCOR) "
                        "VALUES (90, 1, 2, 1000, 0, '2025-03-01 00:00:00', 4)"));
    rows().property(2).contract(3).adminContract(22).status(5);
    aluguel(211, 3, 2, QDate(2025, 7, 1), 22);
    // The stored amount is zero, so the 451,61 expected below can only come from the calculation
    // and not from this row.
    rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("IMX_ISN"), 1).set(QStringLiteral("CON_ISN"), 2)
        .set(QStringLiteral("IMO_ISN"), 2).set(QStringLiteral("IMX_VAL"), Currency()).insert();
    // The list as the renegotiation page previews it: 14 days of July's 31 on 1.000,00.
    QString cabecalho;
    // Here the list comes from the settlement calculation instead of the stored one. From the rent
    // of 01/07 to 15/07 there are 14 days: 1.000,00 x 14 / 31 = 451,61.
    ASSERT_TRUE(fgProcessaCancelamentoContrato(2, operacao_cancelamento::Renegociacao, cabecalho, QDate(2025, 7, 15),
                                               imoveis, contas));
    ASSERT_EQ(imoveis.size(), 1u);
    EXPECT_EQ(imoveis.front().Parcela.Valor, reais("451.61"));
    ASSERT_TRUE(aprova()) << textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")).toStdString();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN, IMO_ISN, PES_ISN, CCO_DAT_VEN, CCO_VAL_ORI FROM TAB_CCO "
                                           "WHERE CCO_SIG = 'PROP.'")),
              QStringLiteral("3 2 40 15/07 451.61"));
    // The closed unit keeps its earlier end date and occurrence, and only the unit of contract 3
    // is ended by this approval.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN, UNC_DAT_FIM, UNC_TIP_OCOR FROM TAB_UNC WHERE IMO_ISN = 2 "
                                           "ORDER BY CON_ISN")),
              QStringLiteral("1 01/03 4 | 3 15/07 5"));
    // Property 2 was the only unit of contract 3, so once it leaves the contract has no open unit
    // and becomes renegotiated like contract 1.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("4"));
}

TEST_F(RenegotiationDbTest, AnExcludedPropertyNoContractOfTheFamilyHoldsIsRefused)
{
    renegociacao();
    // Property 2 belongs to a lease outside the family: the settlement list names a
    // property the renegotiation cannot charge, and nothing is written.
    rows().adminContract(22).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(2);
    // Contract 6 has no CON_ISN_PAI, so nothing links it to contract 1 or to the renegotiation,
    // although its tenant is the same person 40.
    rows().contract(6).name(QStringLiteral("L000006/2025")).status(2).proposalDate(QDate(2025, 1, 1)).tenant(40).unit(2);
    rows().property(2).contract(6).adminContract(22).status(5);
    rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("IMX_ISN"), 1).set(QStringLiteral("CON_ISN"), 2)
        .set(QStringLiteral("IMO_ISN"), 2).set(QStringLiteral("IMX_VAL"), reais("300")).insert();
    // Loading the list succeeds, since it does not check the family; the refusal is the approval's
    // own. The snapshot is taken after all preparation, so any difference could only come from
    // that call.
    ASSERT_TRUE(fgCarregaImoveisExcluidos(2, 3, imoveis, QDate(2025, 7, 15), contas));
    const QString antes = estado();
    EXPECT_FALSE(aprova());
    EXPECT_EQ(estado(), antes);
    EXPECT_FALSE(DM_GER->DB.inTransaction());
}

TEST_F(RenegotiationDbTest, TheDifferencesAreRecordedAtApproval)
{
    renegociacao();
    // The calculation only fills the list; nothing is recorded until aprova() receives it. For
    // property 3, which has no rents, the days run from the proposal of 01/01 to 15/07: 195 days
    // on July's 31 give 1.000,00 x 195 / 31 = 6.290,32.
    ASSERT_TRUE(fgCalculaDiferencasNegociacao(2, diferencas, QDate(2025, 7, 15)));
    ASSERT_TRUE(aprova()) << textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")).toStdString()
                          << logText().toStdString();
    // 14 days of July's 31 on 1.000,00 for property 1, due with its first rent after 15/07;
    // the sign is cut to the column's ten characters.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_ISN, CON_ISN, PES_ISN, CCO_SIG, CCO_DAT_VEN, CCO_VAL_ORI FROM TAB_CCO "
                                           "WHERE TPL_ISN = 21 ORDER BY IMO_ISN")),
              QStringLiteral("1 2 40 DIF-NEG-AN 01/08 451.61 | 3 2 40 DIF-NEG-AN 01/08 6290.32"));
}

// Goes through preparations that may or may not stop an approval. A refused one must leave the
// rows as they were and exactly one event; the accepted case only has its result checked.
TEST_F(RenegotiationDbTest, RefusalsLeaveOnlyTheirEvent)
{
    struct Caso
    {
        const char *what;
        std::function<void()> prepara;
        const char *evento;           // empty: the approval goes through
    };
    // Account 109 is the last rent of contract 1, and CCO_TIP_QTD 1 marks it as partly paid, so
    // the first case is refused. The same mark on 107 is let through because later instalments
    // follow it. The event names contract 2, the one being approved, even though the instalment
    // belongs to contract 1.
    const Caso casos[] = {
        {"the only partly paid instalment is the contract's last",
         [this] { exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 1 WHERE CCO_ISN = 109")); },
         "4004 Não É Possível Renegociar Contrato com Parcela Paga Parcialmente (ISN=2)"},
        {"a partly paid instalment before the last does not block",
         [this] { exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 1 WHERE CCO_ISN = 107")); }, ""},
        {"a suspended property", [this] { exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_SUS = 1 WHERE IMO_ISN = 3")); },
         "1003 Existem imóveis suspensos no contrato"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        renegociacao();
        c.prepara();
        // Taken after the case's own change, so that the change is not counted as an effect of the
        // approval.
        const QString antes = estado();
        const bool esperado = QString::fromUtf8(c.evento).isEmpty();
        EXPECT_EQ(aprova(), esperado);
        if (!esperado) {
            EXPECT_EQ(estado(), antes);
            EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")), QString::fromUtf8(c.evento));
        }
        // The case that goes through leaves more rows than it was given, among them the key
        // history, so these tables are emptied too before the same keys are inserted again.
        for (const char *t : {"TAB_EVE", "TAB_PTA", "TAB_PTC", "TAB_CCO", "TAB_UNC", "TAB_CLC", "TAB_PLC", "TAB_CON", "TAB_IMO",
                              "TAB_HCH", "TAB_LIM"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        parcelas.clear();
        fgLimpaUltimoEvento();
    }
}

TEST_F(RenegotiationDbTest, AFailureLateInTheApprovalRollsBackEveryRow)
{
    renegociacao();
    const QString antes = estado();
    {
        // The approval records event 4013 inside its transaction, so without this table it fails
        // after other rows have been written. The block gives the table back before the rows are
        // compared.
        const auto semEventos = semTabela(QStringLiteral("TAB_EVE"));
        EXPECT_FALSE(aprova());
        // Checked while the table is still missing: the rollback must have been done by the
        // approval itself and not be left to a later operation.
        EXPECT_FALSE(DM_GER->DB.inTransaction());
    }
    EXPECT_EQ(estado(), antes);
    // With no event table the failure cannot be recorded there, so the log is the place where it
    // must appear.
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro tela renegociacoes ")));
}

// --- Renewal ------------------------------------------------------------------------------

class RenewalDbTest : public RenegotiationDbTest
{
protected:
    // Contract 10 (L000123/2020) of property 1 at 1.000,00, payment day 5: a paid rent two
    // months before the last one, U, which is the 5th of next month.
    void contrato(int tipo = 3)
    {
        // The date comes from the server, not from the local clock. Asked on 20/03/2025, the last
        // rent falls on 05/04/2025, so it lies in the future on whatever day the test runs. The
        // 5th exists in each month, so adding or taking months keeps the day.
        const QDate hoje = fgPegaDataServidor();
        ultima = QDate(hoje.year(), hoje.month(), 5).addMonths(1);
        rows().contract(10).name(QStringLiteral("L000123/2020")).status(2).proposalDate(ultima.addMonths(-24))
            .set(QStringLiteral("TCN_ISN"), tipo).tenant(40).unit(1);
        plano(10, 5);
        // The property's last instalment date equals the due date of account 2, the only open
        // rent. Account 1 is settled, so the contract stands just within the limit of one unpaid
        // instalment.
        rows().property(1).contract(10).adminContract(20).status(5).set(QStringLiteral("IMO_DAT_ULT_PAR"), ultima);
        rows().account(1).contract(10).property(1).person(40).adminContract(20).due(ultima.addMonths(-2))
            .value(reais("1000")).centre(3).set(QStringLiteral("CCO_NUM_PER"), 12).settlement(2);
        rows().account(2).contract(10).property(1).person(40).adminContract(20).due(ultima)
            .value(reais("1000")).centre(3).set(QStringLiteral("CCO_NUM_PER"), 12);
    }

    // Set by contrato() and not valid before it. The expected dates of the renewal tests are
    // counted from it, so they hold in any month.
    QDate ultima;
};

// No index is attached to the contract, so the new term keeps the rent of 1.000,00 and the test is
// about dates, states and counts. With a last rent on 05/04/2025 the copy starts on 06/04/2025 and
// its rents run from 05/05/2025 to 05/04/2026.
TEST_F(RenewalDbTest, TheRenewalChargesANewTermOnTheCopy)
{
    contrato();
    participacao(1, 1, 7, 2);
    participacao(2, 1, 8, 1);
    ASSERT_TRUE(fgRenovaContratoLV(10, 12));
    const QDate e = ultima.addDays(1);
    const int novo = textoConsulta(QStringLiteral("SELECT MAX(CON_ISN) FROM TAB_CON")).toInt();
    // The copy is found as the highest contract key. If none was made that would be contract 10
    // itself, and the queries below would be reading the old contract.
    ASSERT_NE(novo, 10);
    const QString dm = QStringLiteral("dd/MM");
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_NOM, CON_STA, CON_DAT_PRO, CON_DAT_APR, CON_QTD_PAR_REN FROM TAB_CON "
                                           "WHERE CON_ISN = %1").arg(novo)),
              QStringLiteral("L000123/2020-N.0001 2 %1 %1 12").arg(e.toString(dm)));
    // The old contract and its unit both end with 9, the mark of a renewal, where a renegotiation
    // uses 4. The unit ends on the day the copy starts.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("9"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT UNC_DAT_FIM, UNC_TIP_OCOR FROM TAB_UNC WHERE CON_ISN = 10")),
              QStringLiteral("%1 9").arg(e.toString(dm)));
    const QDate fim = ultima.addMonths(12);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_ISN, IMO_DAT_ULT_PAR FROM TAB_IMO WHERE IMO_ISN = 1")),
              QStringLiteral("%1 %2").arg(novo).arg(fim.toString(dm)));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*), MIN(CCO_DAT_VEN), MAX(CCO_DAT_VEN), MIN(CCO_VAL_ORI), MAX(CCO_VAL_ORI) "
                                           "FROM TAB_CCO WHERE TPL_ISN = 2 AND CON_ISN = %1").arg(novo)),
              QStringLiteral("12 %1 %2 1000 1000").arg(ultima.addMonths(1).toString(dm), fim.toString(dm)));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PLC_QTD, PLC_VAL FROM TAB_PLC WHERE CON_ISN = %1").arg(novo)),
              QStringLiteral("12 1000"));
    // The participation that has ended gets nothing for the new term.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PES_ISN, COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 23 GROUP BY PES_ISN")),
              QStringLiteral("7 12"));
    // The event is recorded on the old contract, key 10 and the name without the suffix, unlike
    // the approval, which records it on the new one.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS, CON_ISN FROM TAB_EVE WHERE TVE_ISN = 4016")),
              QStringLiteral("4016 Renovação do Contrato de Locação/Venda L000123/2020 10"));
}

// A workstation held in the middle of the renewal's transaction, then killed there (SIGKILL)
// or cut off by the server (PostgreSQL), leaves the contract, its copy, units, property and
// accounts as they were.
TEST_F(RenewalDbTest, AWorkstationKilledOrCutOffInTheMiddleOfTheRenewalLeavesEveryRow)
{
    contrato();
    participacao(1, 1, 7, 2);
    // The helper receives the table TAB_EVE, where the renewal records its event, the name filter
    // of the fixture that the second process runs, the contract number as text, and a function
    // that photographs the data. That function selects whole rows, so a change in any column of
    // those five tables shows, and the owner entries are counted.
    estacaoTravadaNadaMuda(db().params(), QStringLiteral("TAB_EVE"), QStringLiteral("RenewalStoppedWorkstationDbTest.*"),
                           QStringLiteral("10"), [this] {
                               QStringList t;
                               for (const char *sql : {"SELECT * FROM TAB_CON ORDER BY CON_ISN", "SELECT * FROM TAB_UNC ORDER BY UNC_ISN",
                                                       "SELECT * FROM TAB_IMO ORDER BY IMO_ISN", "SELECT * FROM TAB_CCO ORDER BY CCO_ISN",
                                                       "SELECT * FROM TAB_PLC ORDER BY PLC_ISN", "SELECT COUNT(*) FROM TAB_PTC"})
                                   t << textoConsulta(QString::fromLatin1(sql));
                               return t.join(QStringLiteral(" || "));
                           });
}

TEST_F(RenewalDbTest, AnOpenOddDaysLastInstalmentIsReplacedByTheNewPlan)
{
    contrato();
    // The last rent falls ten days before the 5th: an odd-days instalment, with an owner
    // entry and a participation hung on it.
    const QDate impar = ultima.addDays(-10);
    comData(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_VEN = :d WHERE CCO_ISN = 2"), impar);
    // The stored date still names the 5th, so it is emptied to stop it contradicting the rent that
    // was just moved to ten days earlier.
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_DAT_ULT_PAR = NULL"));
    rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), 1).set(QStringLiteral("PES_ISN"), 50)
        .set(QStringLiteral("CCO_ISN_ORI"), 2).set(QStringLiteral("PTC_VAL_ORI"), reais("1000")).insert();
    // The participation is tied to rent 2 through CCO_ISN_IRRF, so it can be found and removed
    // when that rent is replaced.
    rows().account(900).payable().entryType(23).contract(10).property(1).person(7).due(impar).value(Currency())
        .set(QStringLiteral("CCO_ISN_IRRF"), 2);
    ASSERT_TRUE(fgRenovaContratoLV(10, 12));
    const QString dm = QStringLiteral("dd/MM");
    // The odd-days rent is not deleted but marked as renegotiated on the day after it falls due,
    // which is also the day the copy starts.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_DAT_REN FROM TAB_CCO WHERE CCO_ISN = 2")), impar.addDays(1).toString(dm));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE CCO_ISN_ORI = 2")), QStringLiteral("0"));
    // No participation is registered for the property in this test, so the renewal creates none
    // and a count of zero means account 900 was deleted.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 23")), QStringLiteral("0"));
    // The new term starts on the 5th after the odd days: twelve rents from the 5th of next month.
    const int novo = textoConsulta(QStringLiteral("SELECT MAX(CON_ISN) FROM TAB_CON")).toInt();
    // With the 5th at 05/04 the odd-days rent is due on 26/03, and the twelve new rents run from
    // 05/04 to 05/03. The first one takes the date the old rent would have had, instead of
    // starting a month later as in the regular renewal.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*), MIN(CCO_DAT_VEN), MAX(CCO_DAT_VEN) FROM TAB_CCO "
                                           "WHERE TPL_ISN = 2 AND CON_ISN = %1").arg(novo)),
              QStringLiteral("12 %1 %2").arg(ultima.toString(dm), ultima.addMonths(11).toString(dm)));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_DAT_PRO FROM TAB_CON WHERE CON_ISN = %1").arg(novo)),
              impar.addDays(1).toString(dm));
}

TEST_F(RenewalDbTest, ARisingIndexRaisesTheRents)
{
    contrato();
    exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'Mensal', 1)"));
    exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES (1, 'NUM', 1, 0)"));
    // Index numbers from 100, rising by 1 a month over the 25 months from the start of correction.
    const QDate inicio = ultima.addMonths(-24);
    // The quotations are dated on the first of each month, although the correction starts on the
    // 5th. They go on to 124 in the last month, so a correction that ran past the first year would
    // give more than the expected 1.120,00.
    for (int i = 0; i <= 24; ++i)
        rows().row(QStringLiteral("TAB_CIF")).set(QStringLiteral("CIF_ISN"), i + 1).set(QStringLiteral("IND_ISN"), 1)
            .set(QStringLiteral("CIF_DAT"), QDate(inicio.year(), inicio.month(), 1).addMonths(i))
            .set(QStringLiteral("CIF_VAL"), 100.0 + i).insert();
    comData(QStringLiteral("UPDATE TAB_CON SET IND_ISN = 1, CON_DAT_INI_COR = :d WHERE CON_ISN = 10"), inicio);
    ASSERT_TRUE(fgRenovaContratoLV(10, 12));
    // The last correction date is a year after the start: 112 / 100 on 1.000,00.
    const int novo = textoConsulta(QStringLiteral("SELECT MAX(CON_ISN) FROM TAB_CON")).toInt();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT UNC_VAL FROM TAB_UNC WHERE CON_ISN = %1").arg(novo)), QStringLiteral("1120"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_DAT_INI_COR FROM TAB_CON WHERE CON_ISN = %1").arg(novo)),
              ultima.addMonths(-12).toString(QStringLiteral("dd/MM")));
}

// Rents written without their periodicity (typed or brought in by hand) are corrected by
// the contract's own adjustment period: the renewal charges the readjusted rent, not the
// first one.
TEST_F(RenewalDbTest, RentsWithoutTheirPeriodicityAreCorrectedByTheContractsAdjustmentPeriod)
{
    contrato();
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_NUM_PER = NULL"));
    exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (4, 'ANUAL', 12)"));
    exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES (1, 'NUM', 4, 0)"));
    const QDate inicio = ultima.addMonths(-24);
    for (int i = 0; i <= 24; ++i)
        rows().row(QStringLiteral("TAB_CIF")).set(QStringLiteral("CIF_ISN"), i + 1).set(QStringLiteral("IND_ISN"), 1)
            .set(QStringLiteral("CIF_DAT"), QDate(inicio.year(), inicio.month(), 1).addMonths(i))
            .set(QStringLiteral("CIF_VAL"), 100.0 + i).insert();
    // The contract gets period 4, of twelve months, which has to stand in for the periodicity just
    // removed from its rents. The numbers are those of the previous test: 112 / 100 on 1.000,00
    // gives 1.120,00.
    comData(QStringLiteral("UPDATE TAB_CON SET IND_ISN = 1, PER_ISN = 4, CON_DAT_INI_COR = :d WHERE CON_ISN = 10"), inicio);
    ASSERT_TRUE(fgRenovaContratoLV(10, 12));
    const int novo = textoConsulta(QStringLiteral("SELECT MAX(CON_ISN) FROM TAB_CON")).toInt();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT UNC_VAL FROM TAB_UNC WHERE CON_ISN = %1").arg(novo)), QStringLiteral("1120"));
    // The lowest and the highest rent are both compared, so a plan that began at 1.000,00 and was
    // raised only later would not pass.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT MIN(CCO_VAL_ORI), MAX(CCO_VAL_ORI) FROM TAB_CCO WHERE TPL_ISN = 2 "
                                           "AND CON_ISN = %1").arg(novo)),
              QStringLiteral("1120 1120"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_DAT_INI_COR FROM TAB_CON WHERE CON_ISN = %1").arg(novo)),
              ultima.addMonths(-12).toString(QStringLiteral("dd/MM")));
}

// Goes through the conditions that stop a renewal, and the season contract that is allowed more
// unpaid rents. The preparations receive the last due date as an argument because it is only known
// once contrato() has run inside the loop.
TEST_F(RenewalDbTest, RefusedRenewalsLeaveOnlyTheirEvent)
{
    struct Caso
    {
        const char *what;
        int tipo;
        std::function<void(const QDate &)> prepara;
        QString evento;               // empty: renewed
    };
    // An ordinary contract, type 3, may have one future rent and a season contract, type 4, up to
    // four. Going back one to four days from the 5th stays within next month, so the added season
    // rents are all still to come: three of them plus account 2 make four, and a fourth added one
    // makes five.
    const Caso casos[] = {
        {"a rent with two future due dates", 3,
         [this](const QDate &u) { aluguel(3, 10, 1, u.addMonths(1)); },
         QStringLiteral("4008 Não É Possível Renovar Contrato com Mais de Uma Parcela Não Quitada (ISN=10)")},
        {"a season rent with four future due dates", 4,
         [this](const QDate &u) {
             for (int i = 1; i <= 3; ++i)
                 aluguel(2 + i, 10, 1, u.addDays(-i));
         },
         QString()},
        {"a season rent with five", 4,
         [this](const QDate &u) {
             for (int i = 1; i <= 4; ++i)
                 aluguel(2 + i, 10, 1, u.addDays(-i));
         },
         QStringLiteral("4008 Não É Possível Renovar Contrato com Mais de 4 Parcelas Não Quitadas (ISN=10)")},
        {"a paid odd-days last instalment", 3,
         [this](const QDate &u) {
             comData(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_VEN = :d, CCO_TIP_QTD = 2 WHERE CCO_ISN = 2"), u.addDays(-10));
         },
         QStringLiteral("4008 Parcela de Diferença de Dias Não Pode Estar Quitada. (ISN Contrato=10)")},
        {"missing quotations", 3,
         [this](const QDate &u) {
             exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES (1, 'IGP-M', 1, 0)"));
             comData(QStringLiteral("UPDATE TAB_CON SET IND_ISN = 1, CON_DAT_INI_COR = :d WHERE CON_ISN = 10"), u.addMonths(-24));
         },
         QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        contrato(c.tipo);
        c.prepara(ultima);
        QString evento = c.evento;
        // This text depends on the last due date, so it cannot be written in the table of cases.
        // With a last rent on 05/04/2025 the correction starts in April 2023, and the missing
        // range reads 01/04/2023 to 01/04/2024.
        if (QString::fromUtf8(c.what) == QStringLiteral("missing quotations")) {
            const QDate de(ultima.addMonths(-24).year(), ultima.addMonths(-24).month(), 1);
            const QDate ate = de.addMonths(12);
            evento = QStringLiteral("6014 Cotações do indice IGP-M não cadastradas de %1 até %2")
                         .arg(de.toString(QStringLiteral("dd/MM/yyyy")), ate.toString(QStringLiteral("dd/MM/yyyy")));
        }
        const QString antes = estado();
        // From here on an empty event means that the renewal must succeed, so the quotations case
        // needed its text filled in before this line.
        EXPECT_EQ(fgRenovaContratoLV(10, 12), evento.isEmpty());
        if (!evento.isEmpty()) {
            EXPECT_EQ(estado(), antes);
            EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")), evento);
        } else {
            EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("9"));
        }
        // The index is removed along with the contracts, because a case that needs one inserts it
        // with a fixed key.
        for (const char *t : {"TAB_EVE", "TAB_PTA", "TAB_PTC", "TAB_CCO", "TAB_UNC", "TAB_CLC", "TAB_PLC", "TAB_CON", "TAB_IMO",
                              "TAB_HCH", "TAB_IND", "TAB_CIF"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        fgLimpaUltimoEvento();
    }
}

// The second workstation of AWorkstationKilledOrCutOffInTheMiddleOfTheRenewalLeavesEveryRow:
// the renewal of the contract it is given, until its parent's lock holds it. In an ordinary
// run it has nothing to do.
class RenewalStoppedWorkstationDbTest : public ZorvanTest
{
protected:
    // Joins the parent's run instead of preparing data of its own, which is why this fixture does
    // not build on the renewal one. If there is no parent to join, the test body is skipped.
    void SetUp() override
    {
        ZorvanTest::SetUp();
        if (!conectaEstacao(m_dm))
            GTEST_SKIP() << "started by AWorkstationKilledOrCutOffInTheMiddleOfTheRenewalLeavesEveryRow";
        esperaTravaComAviso();
        // This process does not run the set-up of the base fixture, so the result centre has to be
        // given here as well.
        gCrsIsnLoc = 3;
    }
    void TearDown() override
    {
        // This also runs after a skipped set-up, when no module was connected. The global pointer
        // is cleared together with the module, so that nothing reaches a destroyed object through
        // it.
        if (m_dm) {
            m_dm.reset();
            DM_GER = nullptr;
        }
        ZorvanTest::TearDown();
    }

    // Owns the data module of this process; it is filled by conectaEstacao and released in
    // TearDown before the base class cleans up.
    std::unique_ptr<TDM_GER> m_dm;
};

TEST_F(RenewalStoppedWorkstationDbTest, RenewsTheContractItIsGiven)
{
    bool ok = false;
    // An exception is turned into printed text so that a result line still follows it. The
    // contract number arrives as text from the parent, which passes "10".
    try {
        ok = fgRenovaContratoLV(operacaoEstacao().toInt(), 12);
    } catch (const std::exception &e) {
        std::printf("ERRO %s\n", e.what());
    }
    std::printf("RESULTADO %s\n", ok ? "OK" : "FALHOU");
    // Output to a pipe is buffered, so it is pushed out here rather than left in the buffer until
    // the process ends.
    std::fflush(stdout);
}

} // namespace
