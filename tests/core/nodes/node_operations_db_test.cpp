// The property node's reservation test: reservations in force until a moment, cancelled
// ones, other properties, the reserved properties of a moment all at once, and the node's
// flag at the current time.

#include "support/lookup_db_test.h"

#include "core/neighbours/suspension_reason.h"
#include "core/nodes/node_operations.h"
#include "core/services/parameters.h"
#include "core/services/session.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

// Shared fixture for the property, contract, suspension and reservation tests. A test writes rows,
// calls the node class or free function, and then reads either the object's fields or the tables
// through scalar(). SuspensionDbTest below derives from it to add a signed-in user.
class NodeOperationsDbTest : public LookupDbTest
{
protected:
    // Writes one reservation as a linked pair: the header in TAB_RES and one property link in
    // TAB_IMR, joined by RES_ISN. To put a second property on the same reservation, add another
    // TAB_IMR row with that RES_ISN, because a second call would write a second header as well.
    void reservation(int res, int imo, const QDateTime &validade, int status = 1)
    {
        // The registration date is set ten days before the validity, so 10/03/2026 18:00 gives
        // 28/02/2026 18:00. Status 1 is a reservation in force and 0 a cancelled one.
        rows().row("TAB_RES").set("RES_ISN", res).set("RES_DAT_REG", validade.addDays(-10)).set("RES_DAT_VAL", validade)
            .set("RES_STA", status).set("RES_TIP", 1);
        rows().row("TAB_IMR").set("RES_ISN", res).set("IMO_ISN", imo);
    }
};

TEST_F(NodeOperationsDbTest, AReservationCountsUpToItsValidityDateAndTime)
{
    const QDate dia(2026, 3, 10);
    rows().property(1);
    reservation(1, 1, QDateTime(dia, QTime(18, 0)));
    // The three probes fix the limit at the minute: 17:59 and 18:00 still count and 18:01 does
    // not. A comparison by date alone would fail the third.
    EXPECT_TRUE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(17, 59))));
    EXPECT_TRUE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(18, 0))));
    EXPECT_FALSE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(18, 1))));
    EXPECT_FALSE(fgHaReservaValidaImovel(2, QDateTime(dia, QTime(17, 59))));   // another property

    // A cancelled reservation never counts; one of several properties counts for each.
    rows().property(2);
    rows().property(3);
    // The validity lies 30 days ahead, so only the status 0 can make the check for property 2
    // fail.
    reservation(2, 2, QDateTime(dia.addDays(30), QTime(12, 0)), 0);
    reservation(3, 3, QDateTime(dia.addDays(30), QTime(12, 0)));
    // Property 1 now hangs on two reservations. At 19:00 reservation 1 has lapsed, so the last
    // expectation holds only through this link to reservation 3.
    rows().row("TAB_IMR").set("RES_ISN", 3).set("IMO_ISN", 1);
    EXPECT_FALSE(fgHaReservaValidaImovel(2, QDateTime(dia, QTime(9, 0))));
    EXPECT_TRUE(fgHaReservaValidaImovel(3, QDateTime(dia, QTime(9, 0))));
    EXPECT_TRUE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(19, 0))));
}

// Compares the set for a moment with the answer for each single property, so the two queries
// cannot drift apart in how they treat status, limit and links.
TEST_F(NodeOperationsDbTest, TheReservedPropertiesOfAMomentAreThoseEachPropertysTestFinds)
{
    const QDate dia(2026, 3, 10);
    for (int imo = 1; imo <= 5; ++imo)
        rows().property(imo);
    reservation(1, 1, QDateTime(dia, QTime(18, 0)));
    reservation(2, 2, QDateTime(dia.addDays(30), QTime(12, 0)), 0);   // cancelled
    reservation(3, 3, QDateTime(dia.addDays(30), QTime(12, 0)));
    rows().row("TAB_IMR").set("RES_ISN", 3).set("IMO_ISN", 4);          // one reservation, two properties
    reservation(4, 5, QDateTime(dia.addDays(-1), QTime(12, 0)));       // expired

    // The times lie before, on and just after the limit of reservation 1. Only property 1 changes
    // between them: it is in the set at 9:00 and 18:00 and gone at 18:01.
    for (const QTime &hora : {QTime(9, 0), QTime(18, 0), QTime(18, 1)}) {
        const QDateTime momento(dia, hora);
        // The message inside the loop prints only the property, so the trace adds the moment to a
        // failure.
        SCOPED_TRACE(momento.toString(Qt::ISODate).toStdString());
        const QSet<int> reservados = fgImoveisComReservaValida(momento);
        for (int imo = 1; imo <= 5; ++imo)
            EXPECT_EQ(reservados.contains(imo), fgHaReservaValidaImovel(imo, momento)) << imo;
    }
    // The loop would also pass if both functions were wrong in the same way, hence one fixed
    // answer: 1 by its own reservation, 3 and 4 through reservation 3, without the cancelled 2 and
    // the expired 5.
    EXPECT_EQ(fgImoveisComReservaValida(QDateTime(dia, QTime(9, 0))), (QSet<int>{1, 3, 4}));
}

TEST_F(NodeOperationsDbTest, ThePropertyNodeIsReservedWhileAReservationIsInForceNow)
{
    // VerificaReserva takes no moment, so the rows are placed around the present. The margin of
    // two days on either side keeps the result stable if the test runs across midnight.
    const QDateTime agora = QDateTime(fgPegaDataServidor(), fgHoraLocal());
    rows().property(1);
    rows().property(2);
    reservation(1, 1, agora.addDays(2));
    reservation(2, 2, agora.addDays(-2));

    // Node objects are used through the base, as the trees hold them.
    const std::unique_ptr<clPai> reservado = std::make_unique<clImovel>();
    // The cast is valid because the object was created as clImovel just above. The pointer does
    // not own it; the unique_ptr does.
    auto *imovel = static_cast<clImovel *>(reservado.get());
    imovel->Isn = 1;
    EXPECT_FALSE(imovel->Reservado);   // a new node starts with every field empty
    imovel->VerificaReserva();
    EXPECT_TRUE(imovel->Reservado);

    clImovel vencido;
    vencido.Isn = 2;
    // Starts from true so that the expected false proves the method writes the flag in both
    // directions, and does not merely set it when it finds a reservation.
    vencido.Reservado = true;
    vencido.VerificaReserva();
    EXPECT_FALSE(vencido.Reservado);

    // Comes last because the checks above need the connection. A database error has to reach the
    // caller as DbError and not turn into "not reserved".
    closeDatabase();
    EXPECT_THROW(vencido.VerificaReserva(), DbError);
}

// --- contract operations ---------------------------------------------------------------------

TEST_F(NodeOperationsDbTest, TheNextRunOfAccountsIsDueWhenTheLastOpenDueDateEndsThisMonth)
{
    const QDate hoje = fgPegaDataServidor();
    const QDate ultimoDoMes(hoje.year(), hoje.month(), hoje.daysInMonth());
    struct Caso { const char *oque; int status; std::vector<QDate> vencimentos; bool devido; };
    // Dates are relative to today, so the table holds on any day of the month. The two future
    // dates are not due even when both fall before the month's end: on the 10th they are the 11th
    // and 12th. A single open date on the day before the month's last is due.
    const Caso casos[] = {
        {"last due date on the month's last day", 2, {ultimoDoMes}, false},
        {"last due date the day before", 2, {ultimoDoMes.addDays(-1)}, true},
        {"last due date last month", 2, {hoje.addMonths(-1)}, true},
        {"two future due dates", 2, {hoje.addDays(1), hoje.addDays(2)}, false},
        {"no open accounts", 2, {}, false},
        {"not active", 1, {hoje.addMonths(-1)}, false},
    };
    int con = 0;
    for (const Caso &c : casos) {
        // A contract of its own for each case keeps the accounts of earlier cases out of the
        // result.
        ++con;
        rows().contract(con).status(c.status);
        for (const QDate &d : c.vencimentos)
            rows().account().contract(con).due(d);
        // This account would be the latest due date of every contract. If it were counted, the
        // cases expected to be due would fail.
        rows().account().contract(con).due(hoje.addMonths(6)).cancelled(hoje);   // renegotiated: ignored
        clContrato contrato;
        contrato.Isn = con;
        EXPECT_EQ(contrato.VerificaTerminoContas(), c.devido) << c.oque;
    }
}

TEST_F(NodeOperationsDbTest, TheNextAdjustmentIsTheFirstWholePeriodOnOrAfterTheReference)
{
    // PER_NUM is the length of the period in months, as the cases show: contract 1 moves month by
    // month and contract 2 year by year.
    rows().row("TAB_PER").set("PER_ISN", 1).set("PER_NUM", 1);
    rows().row("TAB_PER").set("PER_ISN", 12).set("PER_NUM", 12);
    rows().contract(1).set("PER_ISN", 1).set("CON_DAT_INI_COR", QDate(2025, 1, 31));
    rows().contract(2).set("PER_ISN", 12).set("CON_DAT_INI_COR", QDate(2024, 5, 10));
    // Has neither a period nor a start date, for the check after the loop.
    rows().contract(3);
    struct Caso { int con; QDate referencia; QDate esperado; };
    // For contract 2 the candidates run 10/05/2025, 10/05/2026, 10/05/2027. A reference equal to a
    // candidate returns it, and one day later moves on a whole year. The first candidate is the
    // start plus one period, never the start itself.
    const Caso casos[] = {
        {1, QDate(2025, 3, 15), QDate(2025, 3, 28)},   // 28/02, then 28/03: the cut day stays
        {1, QDate(2025, 1, 1), QDate(2025, 2, 28)},    // before the first candidate: start plus one period
        {2, QDate(2026, 5, 10), QDate(2026, 5, 10)},   // on the reference itself
        {2, QDate(2026, 5, 11), QDate(2027, 5, 10)},
    };
    for (const Caso &c : casos) {
        clContrato contrato;
        contrato.Isn = c.con;
        contrato.CalculaProximoReajuste(c.referencia.startOfDay());
        EXPECT_EQ(contrato.ProximoReajuste.date(), c.esperado) << c.con << " " << c.referencia.toString().toStdString();
    }
    clContrato semPeriodo;
    semPeriodo.Isn = 3;
    // A date is filled in beforehand so that the zero date shows the method clears an old result
    // when it cannot calculate a new one.
    semPeriodo.ProximoReajuste = QDate(2026, 1, 1).startOfDay();
    semPeriodo.CalculaProximoReajuste(QDate(2026, 1, 1).startOfDay());
    EXPECT_TRUE(isZeroDate(semPeriodo.ProximoReajuste));
}

TEST_F(NodeOperationsDbTest, TheCollectionBankOrPaymentAtTheAgency)
{
    rows().contract(1).name(QStringLiteral("L-1"));
    clContrato contrato;
    // The fields are filled by hand because nothing loads the contract. Isn selects the row to
    // update, while Descricao and Status supply the "L-1 - Situação: Ativo" part of the error log.
    contrato.Isn = 1;
    contrato.Descricao = QStringLiteral("L-1");
    contrato.Status = 2;
    EXPECT_TRUE(contrato.DefineInstituicaoCobranca(341));
    EXPECT_EQ(scalar("SELECT BCO_ISN || '|' || CON_TIP_PGT FROM TAB_CON"), "341|0");
    // A bank of 0 means payment at the agency: the bank column becomes null and CON_TIP_PGT goes
    // from 0 to 1. COALESCE turns the null into -1 so that it can be compared.
    EXPECT_TRUE(contrato.DefineInstituicaoCobranca(0));
    EXPECT_EQ(scalar("SELECT COALESCE(BCO_ISN, -1) || '|' || CON_TIP_PGT FROM TAB_CON"), "-1|1");
    closeDatabase();
    // Unlike VerificaReserva, this method does not let the database error out: it returns false
    // and writes the log line.
    EXPECT_FALSE(contrato.DefineInstituicaoCobranca(1));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(
        " Erro configurando nova instituição de cobrança para o contrato L-1 - Situação: Ativo .. ")));
}

// --- property operations ---------------------------------------------------------------------

TEST_F(NodeOperationsDbTest, TheSalesTextOfAPropertyWithItsPublishedCharacteristics)
{
    rows().row("TAB_DSC").set("DSC_ISN", 1).set("DSC_DES", "Piscina");
    rows().row("TAB_DSC").set("DSC_ISN", 2).set("DSC_DES", "Quartos");
    rows().row("TAB_DSC").set("DSC_ISN", 3).set("DSC_DES", "Piso");
    rows().row("TAB_DSC").set("DSC_ISN", 4).set("DSC_DES", "Garagem");
    // CAR_TIP decides how a characteristic is worded: 1 gives the bare name, 2 puts the quantity
    // in front, 3 adds the chosen option after a colon. CAR_TIP_NET 0 on the last one keeps
    // "Garagem" out of the text.
    rows().row("TAB_CAR").set("CAR_ISN", 1).set("TIM_ISN", 5).set("DSC_ISN", 1).set("CAR_TIP", 1).set("CAR_TIP_NET", 1).set("CAR_ISN_PAI", 0);
    rows().row("TAB_CAR").set("CAR_ISN", 2).set("TIM_ISN", 5).set("DSC_ISN", 2).set("CAR_TIP", 2).set("CAR_TIP_NET", 1).set("CAR_ISN_PAI", 0);
    rows().row("TAB_CAR").set("CAR_ISN", 3).set("TIM_ISN", 5).set("DSC_ISN", 3).set("CAR_TIP", 3).set("CAR_TIP_NET", 1).set("CAR_ISN_PAI", 2);
    rows().row("TAB_CAR").set("CAR_ISN", 4).set("TIM_ISN", 5).set("DSC_ISN", 4).set("CAR_TIP", 1).set("CAR_TIP_NET", 0).set("CAR_ISN_PAI", 0);
    rows().row("TAB_DCA").set("DCA_ISN", 7).set("CAR_ISN", 3).set("DCA_DES", "Madeira");
    rows().row("TAB_IMC").set("IMO_ISN", 1).set("CAR_ISN", 1).set("IMC_TIP_CON", 1);
    rows().row("TAB_IMC").set("IMO_ISN", 1).set("CAR_ISN", 2).set("IMC_QTD", 3);
    // Characteristic 3 is a child of 2 through CAR_ISN_PAI, and IMC_NUM_SEQ says which of the
    // parent's items it describes. That yields "Piso: Madeira EM 2º Quartos".
    rows().row("TAB_IMC").set("IMO_ISN", 1).set("CAR_ISN", 3).set("DCA_ISN", 7).set("IMC_NUM_SEQ", 2);
    rows().row("TAB_IMC").set("IMO_ISN", 1).set("CAR_ISN", 4).set("IMC_TIP_CON", 1);   // not published
    clImovel imovel;
    imovel.Isn = 1;
    imovel.Tipo = 5;
    imovel.TipoImovelAbreviado = QStringLiteral("APTO");
    imovel.TipoLogradouro = QStringLiteral("R");
    imovel.Logradouro = QStringLiteral("das Flores");
    imovel.Bairro = QStringLiteral("Centro");
    imovel.ValorAluguel = Currency::fromUnits(1500);
    imovel.ValorVenda = Currency::fromUnits(250000);
    imovel.Area = Currency::fromUnits(72);
    QStringList linhas;
    imovel.MontaDescricao(linhas);
    // Must be an ASSERT: with fewer lines, the indexing below would run past the end of the list.
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas[0], QStringLiteral(" - APTO - R. das Flores, **  - Centro"));
    EXPECT_EQ(linhas[3], QStringLiteral("   Aluguel: R$ 1.500,00 / Venda: R$ 250.000,00"));
    EXPECT_EQ(linhas[5], QStringLiteral(" - ÁREA: 72,00 m2 "));
    EXPECT_EQ(linhas[7], QStringLiteral(" - CODIGO: (000001)"));
    EXPECT_EQ(linhas[9], QStringLiteral(" - CARACTERÍSTICAS: "));
    EXPECT_EQ(linhas[11], QStringLiteral("Piscina, 3 Quartos, Piso: Madeira EM 2º Quartos"));
}

// Adds a signed-in user, two suspension reasons and a way to answer the modal prompt. The user is
// person 1 but TAB_USU row 11, and it is the 11 that the suspension rows are expected to carry.
class SuspensionDbTest : public NodeOperationsDbTest
{
protected:
    void SetUp() override
    {
        NodeOperationsDbTest::SetUp();
        gPesIsnUsuario = 1;
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'OPERADOR')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)",
                 "INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES (4, 'REFORMA')",
                 "INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES (5, 'PROPRIETARIO DESISTIU')"});
        rows().property(20);
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so they are put back for the tests that follow.
        gPesIsnUsuario = 0;
        gPr2TipSolMotSusImo = false;
        NodeOperationsDbTest::TearDown();
    }
    // Answers the reason prompt when it shows: picks the reason's text, or cancels.
    void answer(const QString &motivo)
    {
        // Must be called before RegistraSuspensao, which does not return while the prompt is open.
        // The zero timer fires once the prompt's own event loop runs, and the click then lets the
        // call continue.
        QTimer::singleShot(0, [motivo] {
            auto *dlg = qobject_cast<TfrmRequisitaMotivoSuspensao *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (motivo.isEmpty()) {
                dlg->bbtCancelar->click();
                return;
            }
            dlg->cbbMotivoSuspensao->setCurrentText(motivo);
            dlg->bbtOk->click();
        });
    }
    // Gives count|reason|movement|user, with -1 for a null or an empty table. MAX stands for the
    // row's own value only while there is a single row, which is why the tests empty TAB_SUS
    // between steps.
    QString rowsWritten() { return scalar("SELECT COUNT(*) || '|' || COALESCE(MAX(MSI_ISN), -1) || '|' || "
                                          "COALESCE(MAX(SUS_TIP_MOV), -1) || '|' || COALESCE(MAX(USU_ISN), -1) FROM TAB_SUS"); }
};

TEST_F(SuspensionDbTest, TheReasonIsAskedOnlyForASuspensionWhenTheAgencyWantsOne)
{
    clImovel imovel;
    imovel.Isn = 20;
    EXPECT_TRUE(imovel.RegistraSuspensao(1));                     // parameter off: no question, no reason
    EXPECT_EQ(rowsWritten(), QStringLiteral("1|-1|1|11"));
    exec(QStringLiteral("DELETE FROM TAB_SUS"));

    gPr2TipSolMotSusImo = true;
    EXPECT_TRUE(imovel.RegistraSuspensao(2));                     // a reactivation never asks
    EXPECT_EQ(rowsWritten(), QStringLiteral("1|-1|2|11"));
    exec(QStringLiteral("DELETE FROM TAB_SUS"));

    answer(QStringLiteral("REFORMA"));
    EXPECT_TRUE(imovel.RegistraSuspensao(1));
    EXPECT_EQ(rowsWritten(), QStringLiteral("1|4|1|11"));
    exec(QStringLiteral("DELETE FROM TAB_SUS"));
    EXPECT_TRUE(recorder->empty());

    // Giving up cancels the whole suspension: no row, a false result and one error message. The
    // recorder was empty just before, so the message belongs to this call.
    answer(QString());                                            // the user gives up
    EXPECT_FALSE(imovel.RegistraSuspensao(1));
    EXPECT_EQ(rowsWritten(), QStringLiteral("0|-1|-1|-1"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Operação será cancelada !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Motivo da suspensão não informado!!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Operation aborted")));
}

TEST_F(SuspensionDbTest, AReasonObtainedBeforeHandIsWrittenWithoutAskingAgain)
{
    clImovel imovel;
    imovel.Isn = 20;
    // With the parameter on, only the reason passed as second argument can suppress the prompt. A
    // prompt here would block the test, since no answer is queued.
    gPr2TipSolMotSusImo = true;                                   // no prompt answered: none may show
    EXPECT_TRUE(imovel.RegistraSuspensao(1, 4));
    EXPECT_EQ(rowsWritten(), QStringLiteral("1|4|1|11"));
    EXPECT_TRUE(recorder->empty());
    exec(QStringLiteral("DELETE FROM TAB_SUS"));
    EXPECT_TRUE(imovel.RegistraSuspensao(2, 0));                  // a reactivation has none
    EXPECT_EQ(rowsWritten(), QStringLiteral("1|-1|2|11"));
}

// --- reservations ----------------------------------------------------------------------------

TEST_F(NodeOperationsDbTest, AReservationIsSavedReloadedAndCancelled)
{
    rows().person(7).name(QStringLiteral("ANA"));
    rows().person(8).name(QStringLiteral("CORRETOR BIA"));
    rows().property(20);
    rows().property(21).suspended();
    // Reads the reservation into a new object, so that the checks see what was stored and not what
    // the saving object still holds. The LEFT JOINs keep the row when it has no person or broker.
    auto carrega = [&](int isn) {
        Query q;
        q.sql(QStringLiteral("SELECT RES.*, PES.PES_NOM AS Nome, COR.PES_NOM AS CORRETOR FROM TAB_RES RES "
                             "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = RES.PES_ISN) "
                             "LEFT JOIN TAB_PES COR ON (COR.PES_ISN = RES.PES_ISN_COR) WHERE RES.RES_ISN = :pResIsn"));
        q.param(QStringLiteral("pResIsn")) = isn;
        q.open();
        auto r = std::make_unique<clReserva>();
        EXPECT_TRUE(r->CarregaRegistro(q));
        return r;
    };

    clReserva nova;
    nova.Pessoa = 7;
    nova.Corretor = 8;
    nova.Tipo = 2;
    // Day and time are separate fields: midnight of 01/03 and "09:15" are stored together and come
    // back as 01/03/2026 09:15.
    nova.DataRegistro = QDate(2026, 3, 1).startOfDay();
    nova.HoraRegistro = QStringLiteral("09:15");
    nova.DataValidade = QDate(2026, 3, 20).startOfDay();
    nova.HoraValidade = QStringLiteral("18:00");
    // Deliberately not in ascending order, so that reading back 21 before 20 proves the list order
    // is kept.
    for (int imo : {21, 20}) {
        auto i = std::make_shared<clImovel>();
        i->Isn = imo;
        nova.Imoveis.push_back(i);
    }
    ASSERT_TRUE(nova.GravaReserva());
    EXPECT_EQ(nova.Isn, 1);

    auto lida = carrega(nova.Isn);
    EXPECT_EQ(lida->Pessoa, 7);
    EXPECT_EQ(lida->NomePessoa, QStringLiteral("ANA"));
    EXPECT_EQ(lida->NomeCorretor, QStringLiteral("CORRETOR BIA"));
    EXPECT_EQ(lida->Visitante, 0);
    EXPECT_EQ(lida->DataRegistro, QDateTime(QDate(2026, 3, 1), QTime(9, 15)));
    EXPECT_EQ(lida->HoraValidade, QStringLiteral("18:00"));
    EXPECT_EQ(lida->Status, 1);
    EXPECT_EQ(lida->Tipo, 2);
    ASSERT_EQ(lida->Imoveis.size(), 2u);
    EXPECT_EQ(lida->Imoveis[0]->Isn, 21);                           // in list order
    EXPECT_EQ(lida->Imoveis[0]->Suspenso, 1);
    EXPECT_EQ(lida->Imoveis[1]->Logradouro, QStringLiteral("Sete de Setembro"));

    // Changed: a visitor instead of the person, one property less; the registration stays.
    lida->Pessoa = 0;
    lida->Visitante = 9;
    // Saving an existing reservation must ignore this date; the reload below still finds
    // 01/03/2026 09:15.
    lida->DataRegistro = QDate(2030, 1, 1).startOfDay();
    // DataValidade still carries 18:00 from the load. The stored 12:30 shows that the text field
    // decides the time of day.
    lida->HoraValidade = QStringLiteral("12:30");
    lida->Imoveis.pop_back();
    ASSERT_TRUE(lida->GravaReserva());
    EXPECT_EQ(scalar("SELECT COALESCE(PES_ISN, -1) || '|' || CLP_ISN || '|' || COUNT(*) FROM TAB_RES "
                     "GROUP BY PES_ISN, CLP_ISN"), QStringLiteral("-1|9|1"));
    EXPECT_EQ(scalar("SELECT IMO_ISN FROM TAB_IMR"), "21");
    auto relida = carrega(1);
    EXPECT_EQ(relida->DataRegistro, QDateTime(QDate(2026, 3, 1), QTime(9, 15)));
    EXPECT_EQ(relida->DataValidade, QDateTime(QDate(2026, 3, 20), QTime(12, 30)));

    // Cancelling changes the status only: the header and its property link remain in the tables.
    ASSERT_TRUE(relida->CancelaReserva());
    EXPECT_EQ(relida->Status, 0);
    EXPECT_EQ(scalar("SELECT RES_STA FROM TAB_RES"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMR"), "1");
}

TEST_F(NodeOperationsDbTest, AReservationThatCannotWriteItsPropertiesKeepsTheStoredOnes)
{
    rows().property(20);
    rows().reservation(1).property(20);
    Query q;
    q.sql(QStringLiteral("SELECT RES.*, '' AS Nome, '' AS CORRETOR FROM TAB_RES RES"));
    q.open();
    clReserva reserva;
    ASSERT_TRUE(reserva.CarregaRegistro(q));
    // The insert of the property rows is refused after their delete ran.
    exec(QStringLiteral("CREATE UNIQUE INDEX IMR_UNICO ON TAB_IMR (RES_ISN, IMO_ISN)"));
    // A destructor drops the index so that it also goes when an ASSERT leaves the test early.
    struct AoSair { std::function<void()> f; ~AoSair() { f(); } } semIndice{[this] { exec(QStringLiteral("DROP INDEX IMR_UNICO")); }};
    // The same property twice: its first row is accepted and the second breaks the unique index.
    // CancelaReserva therefore fails while rewriting the links, and must bring back the deleted
    // row, leave the status at 1 and end its transaction.
    reserva.Imoveis.push_back(reserva.Imoveis.front());
    EXPECT_FALSE(reserva.CancelaReserva());
    EXPECT_EQ(reserva.Status, 1);
    EXPECT_EQ(scalar("SELECT RES_STA FROM TAB_RES"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMR"), "1");
    EXPECT_FALSE(db().inTransaction());
}
