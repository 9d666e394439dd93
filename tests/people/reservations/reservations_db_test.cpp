/*
 * Drives the reservation record window and the reservation search window against a test database
 * and checks what they show and what they leave in TAB_RES and TAB_IMR. The fixture seeds the
 * people, the visitor and the properties, fixes the clocks and keeps `agora` as the time from
 * which most validities are counted. Record-window tests build the window themselves or through
 * novaReserva; list tests go through pesquisa or open `window` directly. Messages land in
 * `recorder`, which also gives the answers to questions. Rows have to be seeded before
 * IniciaOperacao or the search runs, because those calls read them.
 */
#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "people/search/people_search.h"
#include "people/reservations/reservation_pickers.h"
#include "people/reservations/reservation_record.h"
#include "people/reservations/reservation_search.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Fills the object by hand instead of loading it. Callers pass the isn and street of a row seeded
// with rows().property, so that object and database agree; number and district are the same for
// every property and no test looks at them.
std::shared_ptr<clImovel> imovel(int isn, const QString &rua)
{
    auto i = std::make_shared<clImovel>();
    i->Isn = isn;
    i->Logradouro = rua;
    i->Numero = QStringLiteral("10");
    i->Bairro = QStringLiteral("CENTRO");
    return i;
}

// The reservation windows with a director (who holds every right and is a supervisor) logged
// in, a person, a visitor and two properties; the clocks stand still at ten in the morning.
class ReservationsDbTest : public WindowDbTest<TfrmConsultaReservas>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        // The thirty seconds matter because validities are typed as hh:mm: 10:00 entered at
        // 10:00:30 is already half a minute past.
        fixClocks(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 30)));
        rows().person(1).name("DIRETOR");
        rows().person(2).name("ANA COMPRADORA");
        rows().person(3).name("BRUNO CORRETOR");
        // The user row has the director flag set and the supervisor flag at 0. The tests about
        // choosing an attendant set the supervisor flag with an UPDATE before they build their
        // window.
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)",
                 "INSERT INTO TAB_CLP (CLP_ISN, CLP_NOM) VALUES (5, 'VERA VISITANTE')"});
        rows().property(100).street("RUA DAS FLORES");
        rows().property(101).street("RUA DO SOL");
        // This global holds the person's key (PES_ISN), not the user's (USU_ISN). Both are 1 here,
        // so a mix-up of the two would not show in this fixture.
        gPesIsnUsuario = 1;
        // Read after fixClocks, so that it follows the fixed time.
        agora = fgDataHoraServidor();
    }

    // The registrations are program-wide: a picker left behind would answer in the next test. One
    // of them captures a local variable by reference, which no longer exists once its test has
    // returned, so they are emptied after every test.
    void TearDown() override
    {
        fgRegistraEscolhaImoveis({});
        fgRegistraEscolhaVisitante({});
        fgRegistraCadastro(QStringLiteral("TfrmCadastroReservasImoveis"), {});
        WindowDbTest::TearDown();
    }

    // A record window for a new reservation for the visitor, valid until `validade`.
    std::unique_ptr<TfrmCadastroReservasImoveis> novaReserva(const QDateTime &validade)
    {
        // The key and the operation come before the fields, the same order as in the alteration
        // tests, where IniciaOperacao loads the record that IsnReserva names. An inclusion has no
        // such record. The caller gets a window that would pass every check, provided `validade`
        // is still ahead.
        auto janela = std::make_unique<TfrmCadastroReservasImoveis>();
        janela->IsnReserva = -1;
        janela->IniciaOperacao(kOperacaoInclusao);
        janela->DefineInteressado(5, QStringLiteral("VERA VISITANTE"));
        janela->medDataValidade->setText(validade.date().toString(QStringLiteral("dd/MM/yyyy")));
        // The seconds are lost here. With `agora` at 10:00:30, a validity of agora plus 120
        // seconds is 10:02:30 but is typed as 10:02, which leaves 90 seconds in hand.
        janela->medHoraValidade->setText(validade.time().toString(QStringLiteral("hh:mm")));
        janela->AdicionaImovel(imovel(100, QStringLiteral("RUA DAS FLORES")));
        janela->AdicionaImovel(imovel(101, QStringLiteral("RUA DO SOL")));
        return janela;
    }

    // Also used to read a single numeric column such as RES_STA. Text that is not a number
    // converts to 0.
    int count(const QString &sql) { return scalar(sql).toInt(); }

    // The file name is derived from the server's date, so the fixed date also decides which log is
    // read. A log that cannot be opened gives an empty string, and a search for a message in it
    // then fails as an ordinary expectation.
    QString logText() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Opens the window on the first call only. Later calls search again in the same window, so the
    // filters a test has set in between stay in force.
    void pesquisa()
    {
        if (!window)
            open();
        window->BT_ATU->click();
    }

    // Returns the cells from top to bottom; comparing the result with a list therefore checks the
    // order and the number of rows as well as their texts.
    QStringList coluna(int c) const
    {
        QStringList out;
        for (int i = 0; i < window->lsvReservas->topLevelItemCount(); ++i)
            out << window->lsvReservas->topLevelItem(i)->text(c);
        return out;
    }

    // Makes the row current, which is what enables the buttons for it. A row number beyond the
    // list yields a null item, so nothing would be selected.
    void seleciona(int linha) { window->lsvReservas->setCurrentItem(window->lsvReservas->topLevelItem(linha)); }

    // Taken once in SetUp, so that the validity typed into a window and the one expected in the
    // table come from the same instant.
    QDateTime agora;
};

// ---- the record window -------------------------------------------------------------------

TEST_F(ReservationsDbTest, ANewReservationForAVisitorIsStoredWithItsPropertiesAndTheUserAsAttendant)
{
    auto janela = novaReserva(agora.addDays(2));
    EXPECT_EQ(janela->lblOperacao->text(), QStringLiteral("INCLUSÃO"));
    EXPECT_EQ(janela->edtCorretor->text(), QStringLiteral("DIRETOR"));
    // The chosen index is stored as it is: the query below expects RES_TIP = 1.
    janela->rdgTipoReserva->setItemIndex(1);
    janela->btnGravar->click();

    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The party fills one of two columns. A visitor goes to CLP_ISN and leaves PES_ISN null; a
    // registered person does the reverse, as the alteration test shows. PES_ISN_COR is 1 because
    // the logged-in person is the attendant unless another is chosen.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_RES WHERE CLP_ISN = 5 AND PES_ISN IS NULL AND PES_ISN_COR = 1 "
                                   "AND RES_STA = 1 AND RES_TIP = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_IMR")), 2);
    // Sixteen characters cover "dd/MM/yyyy hh:mm" (10 + 1 + 5) and cut off the seconds, which the
    // window never receives.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RES_DAT_VAL FROM TAB_RES")).left(16),
              agora.addDays(2).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    // "Gravar" clears the window for the next reservation.
    EXPECT_TRUE(janela->edtInteressado->text().isEmpty());
    EXPECT_EQ(janela->lsvImoveis->count(), 0);
    // A new object that knows only its key has to ask the database, so Reservado here proves that
    // the stored rows reserve the property, not that the window marked its own objects.
    auto imo = std::make_unique<clImovel>();
    imo->Isn = 101;
    imo->VerificaReserva();
    EXPECT_TRUE(imo->Reservado);
}

TEST_F(ReservationsDbTest, OnlyASupervisorMayChooseAnotherAttendant)
{
    for (int supervisor : {0, 1}) {
        SCOPED_TRACE(supervisor);
        // The right is changed before the window is built, since the button is checked straight
        // after construction. The director flag stays at 1 in both rounds: being a director alone
        // does not open the choice.
        exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_SUP = %1").arg(supervisor));
        TfrmCadastroReservasImoveis janela;
        EXPECT_EQ(janela.edtCorretor->text(), QStringLiteral("DIRETOR"));
        // The edit shows the name and carries the person's key in its "Tag" property.
        EXPECT_EQ(janela.edtCorretor->property("Tag").toInt(), 1);
        EXPECT_EQ(janela.spbLocalizarCorretor->isEnabled(), supervisor == 1);
    }
}

TEST_F(ReservationsDbTest, TheAttendantIsChosenAmongEmployeesOnly)
{
    exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_SUP = 1"));
    TfrmCadastroReservasImoveis janela;
    QString titulo;
    // Each flag starts with the opposite of the value expected below. If the queued function never
    // runs or stops early, the expectations fail instead of passing by accident.
    bool funcionario = false, outros = true, grupo = true;
    // The click below does not return until the search dialog is closed, so the inspection is
    // queued first and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // A failed ASSERT returns from this lambda only, not from the test.
        ASSERT_NE(FR_LOCPES, nullptr);
        titulo = FR_LOCPES->windowTitle();
        const TCriteriosPessoas *c = FR_LOCPES->Criterios;
        funcionario = c->ckbFuncionario->isChecked();
        outros = c->ckbInquilino->isChecked() || c->ckbProprietario->isChecked() || c->ckbFiador->isChecked()
                 || c->ckbVistoriador->isChecked() || c->ckbAdvogado->isChecked() || c->ckbCobrador->isChecked();
        // The group of roles is disabled as a whole, so the user cannot widen the search beyond
        // employees.
        grupo = c->grbFuncaoSistema->isEnabled();
        // Cancelling ends the dialog and lets the click that opened it return.
        FR_LOCPES->BT_CAN->click();
    });
    janela.spbLocalizarCorretor->click();
    EXPECT_EQ(titulo, QStringLiteral("Pessoas  - Somente os corretores"));   // the title joins with its own space
    EXPECT_TRUE(funcionario);
    EXPECT_FALSE(outros);
    EXPECT_FALSE(grupo);
    EXPECT_EQ(janela.edtCorretor->text(), QStringLiteral("DIRETOR"));   // given up: unchanged
}

// One way to spoil a reservation that is otherwise valid. `prepara` changes a single value, so the
// message in `mensagem` can come from that value alone; `what` names the case in the test output.
struct ValidationCase
{
    const char *what;
    std::function<void(TfrmCadastroReservasImoveis &, const QDateTime &agora)> prepara;
    const char *mensagem;
};

TEST_F(ReservationsDbTest, EachMissingOrPastValueIsRefusedWithItsMessageAndNothingStored)
{
    const ValidationCase casos[] = {
        {"no party", [](auto &j, auto &) { j.DefineInteressado(0, QString()); }, "Informe o nome do interessado !!"},
        {"no date", [](auto &j, auto &) { j.medDataValidade->setText(QString()); }, "Informe data de validade !!"},
        {"no time", [](auto &j, auto &) { j.medHoraValidade->setText(QString()); }, "Informe a hora da validade !!"},
        {"this very minute",
         [](auto &j, const QDateTime &agora) { j.medHoraValidade->setText(agora.time().toString(QStringLiteral("hh:mm"))); },
         "Data e hora de validade não podem ser inferior a data e hora atuais !!"},
        {"no property",
         [](auto &j, auto &) {
             // Row 0 is chosen twice because the second property moves up once the first is
             // removed. Both have to go before the list counts as empty.
             j.lsvImoveis->setCurrentRow(0);
             j.spbRetirarImovel->click();
             j.lsvImoveis->setCurrentRow(0);
             j.spbRetirarImovel->click();
         },
         "Informe os imóveis da reserva !!"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.what);
        recorder->clear();
        // A new window for each case, so that a field spoilt earlier does not decide the next
        // message. The typed validity is 10:02; the case "this very minute" sets it back to 10:00,
        // which lies before 10:00:30.
        auto janela = novaReserva(agora.addSecs(120));
        // An empty std::function reports typeid(void) as its target, so a case without a
        // preparation would be run on the untouched window instead of throwing.
        if (caso.prepara.target_type() != typeid(void))
            caso.prepara(*janela, agora);
        // Called directly rather than through a button, because the return value is part of what
        // is checked.
        EXPECT_FALSE(janela->GravaReserva());
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
        // Counting whole tables is enough here: the test seeds no reservation, so any row would
        // come from a refused one.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_RES")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_IMR")), 0);
    }
    // Refusals are also written to the log, with the message followed by "Operation aborted". The
    // first case is looked up after the loop, so its entry must have survived the later ones.
    EXPECT_TRUE(logText().contains(QStringLiteral("Informe o nome do interessado !! Operation aborted")));
}

// The validity is typed to the minute: two minutes ahead keeps at least one minute in hand
// on a slow machine, so the window checks a validity that is still ahead.
TEST_F(ReservationsDbTest, AValidityOneMinuteAheadIsAccepted)
{
    auto janela = novaReserva(agora.addSecs(120));
    // OK stores the reservation and closes the window as accepted, whereas "Gravar" stores it and
    // stays open for another.
    janela->btnOK->click();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_RES")), 1);
}

TEST_F(ReservationsDbTest, AFailedWriteOfThePropertiesLeavesNoReservation)
{
    auto janela = novaReserva(agora.addDays(1));
    // With TAB_IMR out of the way the properties cannot be written, while TAB_RES still accepts
    // its row. That is the situation in which a reservation without properties could be left
    // behind.
    exec(QStringLiteral("ALTER TABLE TAB_IMR RENAME TO TAB_IMR_AUSENTE"));
    const bool gravou = janela->GravaReserva();
    // The name is restored before the first expectation, so the table is back whatever the checks
    // below find.
    exec(QStringLiteral("ALTER TABLE TAB_IMR_AUSENTE RENAME TO TAB_IMR"));
    EXPECT_FALSE(gravou);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_RES")), 0);
    EXPECT_EQ(janela->lsvImoveis->count(), 2);   // the window keeps what the user entered
}

TEST_F(ReservationsDbTest, AnAlterationChangesOnlyTheValidityAndRewritesTheProperties)
{
    rows().reservation(7).person(2).broker(3).validUntil(agora.addDays(1)).property(100).property(101);
    // The registration date is read before the window touches the record, to prove later that the
    // alteration left it alone.
    const QString registro = scalar(QStringLiteral("SELECT RES_DAT_REG FROM TAB_RES WHERE RES_ISN = 7"));
    TfrmCadastroReservasImoveis janela;
    janela.IsnReserva = 7;
    janela.IniciaOperacao(kOperacaoAlteracao);

    EXPECT_EQ(janela.lblOperacao->text(), QStringLiteral("ALTERAÇÃO"));
    // In this window index 0 is a registered person and 1 a visitor. The search window counts
    // differently: there 0 is everybody, 1 registered people and 2 visitors.
    EXPECT_EQ(janela.rdgTipoInteressado->itemIndex(), 0);
    EXPECT_EQ(janela.edtInteressado->text(), QStringLiteral("ANA COMPRADORA"));
    EXPECT_EQ(janela.edtCorretor->text(), QStringLiteral("BRUNO CORRETOR"));
    EXPECT_EQ(janela.lsvImoveis->count(), 2);
    // The widgets have different classes; the casts give the list one element type.
    for (QWidget *w : {static_cast<QWidget *>(janela.rdgTipoInteressado), static_cast<QWidget *>(janela.spbLocalizarInteressado),
                       static_cast<QWidget *>(janela.spbIncluirImovel), static_cast<QWidget *>(janela.btnGravar)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(janela.medDataValidade->isEnabled());
    // A property is selected first, so that the button is disabled because of the alteration and
    // not for want of a selection.
    janela.lsvImoveis->setCurrentRow(0);
    EXPECT_FALSE(janela.spbRetirarImovel->isEnabled());

    const QDate nova = agora.date().addDays(5);
    janela.medDataValidade->setText(nova.toString(QStringLiteral("dd/MM/yyyy")));
    janela.medHoraValidade->setText(QStringLiteral("18:30"));
    janela.btnOK->click();

    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // The keys and the status are compared with the seeded values: person 2, attendant 3, active.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_RES WHERE RES_ISN = 7 AND PES_ISN = 2 AND CLP_ISN IS NULL "
                                   "AND PES_ISN_COR = 3 AND RES_STA = 1")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RES_DAT_REG FROM TAB_RES WHERE RES_ISN = 7")), registro);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RES_DAT_VAL FROM TAB_RES WHERE RES_ISN = 7")).left(16),
              nova.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 18:30"));
    // Still two rows, not four: the old property rows are replaced, not added to.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_IMR WHERE RES_ISN = 7")), 2);
}

TEST_F(ReservationsDbTest, ACancelledReservationIsOnlyShownAndNeverWrittenBack)
{
    rows().reservation(8).visitor(5).validUntil(agora.addDays(-3)).cancelled().property(100);
    TfrmCadastroReservasImoveis janela;
    janela.IsnReserva = 8;
    janela.IniciaOperacao(kOperacaoVisualizacao);
    EXPECT_EQ(janela.lblOperacao->text(), QStringLiteral("VISUALIZAÇÃO"));
    EXPECT_EQ(janela.rdgTipoInteressado->itemIndex(), 1);
    EXPECT_EQ(janela.edtInteressado->text(), QStringLiteral("VERA VISITANTE"));
    EXPECT_FALSE(janela.medDataValidade->isEnabled());
    EXPECT_FALSE(janela.medHoraValidade->isEnabled());
    // In view mode OK only closes the window. The result is Rejected, so a caller can tell that
    // nothing was stored.
    janela.btnOK->click();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    // RES_STA is 0 for a cancelled reservation and 1 for an active one.
    EXPECT_EQ(count(QStringLiteral("SELECT RES_STA FROM TAB_RES WHERE RES_ISN = 8")), 0);
}

TEST_F(ReservationsDbTest, AMissingReservationLeavesTheWindowEmptyWithTheErrorShown)
{
    TfrmCadastroReservasImoveis janela;
    // No reservation is seeded in this test, so the key finds nothing. The window reports it
    // through a message and stays usable; no exception reaches the caller.
    janela.IsnReserva = 99;
    janela.IniciaOperacao(kOperacaoAlteracao);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro inicializando objeto .. contate o suporte !!"));
    EXPECT_EQ(janela.lsvImoveis->count(), 0);
}

TEST_F(ReservationsDbTest, ThePropertyPickerAddsEachPropertyOnce)
{
    auto janela = novaReserva(agora.addDays(1));
    janela->spbIncluirImovel->click();   // no property search in this program
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Consulta de Imóveis não está disponível neste programa."));

    rows().property(102).street("RUA NOVA");
    // The picker offers 101, which novaReserva has already added, and 102, which is new: two
    // present plus two offered less one duplicate makes three. The offered 101 is a separate
    // object, so the duplicate is not recognised by its pointer.
    fgRegistraEscolhaImoveis([](const PedidoEscolhaImoveis &) {
        return std::vector<std::shared_ptr<clImovel>>{imovel(101, QStringLiteral("RUA DO SOL")),
                                                      imovel(102, QStringLiteral("RUA NOVA"))};
    });
    janela->spbIncluirImovel->click();
    // An ASSERT, because the next line reads the third element.
    ASSERT_EQ(janela->Imoveis().size(), 3u);
    EXPECT_EQ(janela->Imoveis()[2]->Isn, 102);
    EXPECT_TRUE(janela->spbRetirarImovel->isEnabled());
}

TEST_F(ReservationsDbTest, TheVisitorPickerGivesTheParty)
{
    auto janela = novaReserva(agora.addDays(1));
    fgRegistraEscolhaVisitante([](QWidget *) { return std::optional<InteressadoEscolhido>({5, QStringLiteral("VERA VISITANTE")}); });
    // novaReserva has already entered this same visitor. Without emptying the party first, the
    // checks would pass even if the picker's answer were ignored.
    janela->DefineInteressado(0, QString());
    janela->spbLocalizarInteressado->click();
    EXPECT_EQ(janela->edtInteressado->text(), QStringLiteral("VERA VISITANTE"));
    EXPECT_EQ(janela->edtInteressado->property("Tag").toInt(), 5);
}

// ---- the search window -------------------------------------------------------------------

TEST_F(ReservationsDbTest, TheListShowsTheUsersValidReservationsWithTheirColumns)
{
    rows().reservation(1).visitor(5).broker(1).validUntil(QDateTime(agora.date().addDays(1), QTime(18, 0))).property(100).property(101);
    rows().reservation(2).person(2).broker(1).validUntil(agora.addDays(2)).property(100);
    rows().reservation(3).person(2).broker(3).validUntil(agora.addDays(2)).property(100);   // another attendant
    // Type 0 gives the second text of column 7. The later registration date also fixes the order:
    // rows are sorted by registration before name, so VERA can stand ahead of ANA here.
    exec(QStringLiteral("UPDATE TAB_RES SET RES_TIP = 0, RES_DAT_REG = RES_DAT_VAL WHERE RES_ISN = 2"));
    pesquisa();

    EXPECT_TRUE(recorder->empty());
    // Reservation 3 is missing because the window opens with the logged-in person as its attendant
    // filter. Numbers are padded to six digits, as is the row count further down.
    EXPECT_EQ(coluna(0), (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
    EXPECT_EQ(coluna(2).first(), QDateTime(agora.date().addDays(1), QTime(18, 0)).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - 18:00"));
    EXPECT_EQ(coluna(3), (QStringList{QStringLiteral("VERA VISITANTE"), QStringLiteral("ANA COMPRADORA")}));
    EXPECT_EQ(coluna(4), (QStringList{QStringLiteral("Visitante"), QStringLiteral("Pessoa Cadastrada")}));
    EXPECT_EQ(coluna(5), (QStringList{QStringLiteral("DIRETOR"), QStringLiteral("DIRETOR")}));
    EXPECT_EQ(coluna(6), (QStringList{QStringLiteral("Ativa"), QStringLiteral("Ativa")}));
    EXPECT_EQ(coluna(7), (QStringList{QStringLiteral("p/Locação"), QStringLiteral("p/Visita")}));
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000002"));

    // Clearing the attendant changes the filter only; the list follows at the next search, which
    // then finds all three.
    window->spbLimpaAtendente->click();
    pesquisa();
    EXPECT_EQ(window->lsvReservas->topLevelItemCount(), 3);
}

// `filtra` sets the criteria of a newly opened window, and `esperadas` gives the reservation
// numbers in list order. An empty list means that the "no reservations" message is expected too.
struct FilterCase
{
    const char *what;
    std::function<void(TfrmConsultaReservas &)> filtra;
    QStringList esperadas;
};

TEST_F(ReservationsDbTest, TheFiltersNarrowTheList)
{
    // The validities here are counted from the local clock, not from `agora`. One minute back is
    // still the same day, so leaving reservation 1 out requires comparing the time as well as the
    // date.
    const QDateTime local = fgRelogioLocal();
    rows().reservation(1).visitor(5).validUntil(local.addSecs(-60)).property(100);              // expired a minute ago
    rows().reservation(2).person(2).validUntil(local.addDays(3)).property(100).property(101);
    rows().reservation(3).visitor(5).validUntil(local.addDays(3)).cancelled().property(101);
    exec(QStringLiteral("UPDATE TAB_RES SET RES_DAT_REG = :d").replace(
        QStringLiteral(":d"), QStringLiteral("'2024-03-01 23:30:00'")));
    // The registrations lie on either side of midnight. At 23:30 reservations 1 and 2 belong to 1
    // March only if the final day counts to its end; at 00:10 reservation 3 must fall outside that
    // day and inside a search from 2 March.
    exec(QStringLiteral("UPDATE TAB_RES SET RES_DAT_REG = '2024-03-02 00:10:00' WHERE RES_ISN = 3"));

    // Without further criteria expired reservations are left out and cancelled ones kept, so
    // reservation 1 appears only in the cases that tick ckbMostrarVencidas.
    const FilterCase casos[] = {
        {"valid ones, cancelled included", [](auto &) {}, {"000002", "000003"}},
        // Same registration: by name (ANA before VERA).
        {"expired shown", [](auto &w) { w.ckbMostrarVencidas->setChecked(true); }, {"000002", "000001", "000003"}},
        {"registered people", [](auto &w) { w.rdgTipoInteressado->setItemIndex(1); }, {"000002"}},
        {"visitors by name",
         [](auto &w) {
             w.rdgTipoInteressado->setItemIndex(2);
             // The beginning of a name is enough to find VERA. Her expired reservation 1 stays
             // out, since this case does not ask for expired ones.
             w.edtNomeInteressado->setText(QStringLiteral("VER"));
         },
         {"000003"}},
        {"people by a name nobody has",
         [](auto &w) {
             w.rdgTipoInteressado->setItemIndex(1);
             w.edtNomeInteressado->setText(QStringLiteral("ZZ"));
         },
         {}},
        {"registered on one whole day",
         [](auto &w) {
             w.ckbMostrarVencidas->setChecked(true);
             w.medRegistroInicial->setText(QStringLiteral("01/03/2024"));
             w.medRegistroFinal->setText(QStringLiteral("01/03/2024"));
         },
         {"000002", "000001"}},
        {"registered from a day", [](auto &w) { w.medRegistroInicial->setText(QStringLiteral("02/03/2024")); }, {"000003"}},
        {"by number", [](auto &w) { w.edtNumReserva->setText(QStringLiteral("3")); }, {"000003"}},
        {"by property, listed once", [](auto &w) { w.DefineImovel(101, QStringLiteral("RUA DO SOL")); }, {"000002", "000003"}},
        {"by another attendant", [](auto &w) { w.DefineAtendente(3, QStringLiteral("BRUNO CORRETOR")); }, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.what);
        // Each case gets a new window, so that criteria do not pile up. On the first round there
        // is no window yet, and deleting a null pointer does nothing.
        delete window.data();
        recorder->clear();
        open();
        // Removes the preset attendant, which would otherwise narrow every case. It runs before
        // the case's own criteria because one of them sets an attendant.
        window->DefineAtendente(0, QString());
        caso.filtra(*window);
        window->BT_ATU->click();
        QStringList esperadas;
        for (const auto &e : caso.esperadas)
            esperadas << e;
        EXPECT_EQ(coluna(0), esperadas);
        if (esperadas.isEmpty()) {
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QStringLiteral("Não existem reservas para os parâmetros informados !!"));
            // With no rows there is nothing to print, so the button is disabled.
            EXPECT_FALSE(window->BT_IMP->isEnabled());
        }
    }
}

TEST_F(ReservationsDbTest, ChoosingAKindShowsTheNameBoxAndTodosHidesAndClearsIt)
{
    open();
    window->rdgTipoInteressado->setItemIndex(2);
    EXPECT_TRUE(window->edtNomeInteressado->isVisible());
    window->edtNomeInteressado->setText(QStringLiteral("VERA"));
    window->rdgTipoInteressado->setItemIndex(0);
    EXPECT_FALSE(window->edtNomeInteressado->isVisible());
    EXPECT_TRUE(window->edtNomeInteressado->text().isEmpty());
    window->ckbMostrarVencidas->setChecked(true);
    EXPECT_TRUE(window->grbDataValidade->isEnabled());
    window->medValidadeInicial->setText(QStringLiteral("01/01/2026"));
    // Unticking disables the validity range and also empties it, so a date the user can no longer
    // edit does not go on filtering.
    window->ckbMostrarVencidas->setChecked(false);
    EXPECT_FALSE(window->grbDataValidade->isEnabled());
    // isBlank is asked instead of comparing with an empty string, because a masked date keeps its
    // slashes in the text.
    EXPECT_TRUE(window->medValidadeInicial->isBlank());
}

TEST_F(ReservationsDbTest, AReservationIsCancelledFromTheListAndStaysListedAsCancelled)
{
    rows().reservation(4).visitor(5).broker(1).validUntil(agora.addDays(2)).property(100);
    pesquisa();
    EXPECT_FALSE(window->BT_CNC->isEnabled());
    // The handler is called directly because click() does nothing on a disabled button.
    window->BT_CNCClick();   // the popup item stays reachable
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione uma reserva da lista !!"));
    seleciona(0);
    EXPECT_TRUE(window->BT_CNC->isEnabled());
    EXPECT_TRUE(window->BT_EXC->isEnabled());

    recorder->clear();
    window->BT_CNC->click();   // the default answer is No
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja realmente cancelar a reserva selecionada ?"));
    EXPECT_EQ(count(QStringLiteral("SELECT RES_STA FROM TAB_RES WHERE RES_ISN = 4")), 1);

    // The answer has to be queued before the click, since the question is asked and answered while
    // the click is running.
    recorder->answers.push_back(ui::Answer::Yes);
    window->BT_CNC->click();
    EXPECT_EQ(count(QStringLiteral("SELECT RES_STA FROM TAB_RES WHERE RES_ISN = 4")), 0);
    // Cancelling keeps the property row; the property becomes free through the reservation's
    // status, as the last check shows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_IMR WHERE RES_ISN = 4")), 1);
    EXPECT_EQ(coluna(6), QStringList{QStringLiteral("Cancelada")});
    // The row is selected again after the list has changed. A cancelled reservation can still be
    // opened but neither cancelled again nor deleted.
    seleciona(0);
    EXPECT_TRUE(window->BT_EDT->isEnabled());
    EXPECT_FALSE(window->BT_CNC->isEnabled());
    EXPECT_FALSE(window->BT_EXC->isEnabled());
    auto imo = std::make_unique<clImovel>();
    imo->Isn = 100;
    imo->VerificaReserva();
    EXPECT_FALSE(imo->Reservado);
}

TEST_F(ReservationsDbTest, DeletingRemovesTheReservationRowOnly)
{
    rows().reservation(4).visitor(5).broker(1).validUntil(agora.addDays(2)).property(100);
    pesquisa();
    window->BT_EXCClick();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione uma reserva para exclusão !!"));
    seleciona(0);
    recorder->answers.push_back(ui::Answer::Yes);
    window->BT_EXC->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_RES")), 0);
    // The property row remains without its reservation. It does not reserve anything by itself:
    // VerificaReserva below finds property 100 free.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAB_IMR")), 1);
    auto imo = std::make_unique<clImovel>();
    imo->Isn = 100;
    imo->VerificaReserva();
    EXPECT_FALSE(imo->Reservado);
}

TEST_F(ReservationsDbTest, TheReservationNodeOpensACancelledReservationViewOnly)
{
    // The validity is still two days ahead, so only the cancellation can be the reason for opening
    // it view-only.
    rows().reservation(8).visitor(5).validUntil(agora.addDays(2)).cancelled().property(100);
    int modo = -1;
    // The registered function takes the place of the record window and keeps the mode it was asked
    // for; no window opens.
    fgRegistraCadastro(QStringLiteral("TfrmCadastroReservasImoveis"), [&](const PedidoCadastro &p) { modo = p.modo; });
    clReserva r;
    r.Isn = 8;
    // The status is set by hand on the node, which has not been loaded from the row.
    r.Status = 0;
    r.AbreCadastro(0);
    EXPECT_EQ(modo, kOperacaoVisualizacao);
}

} // namespace

