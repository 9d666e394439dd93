// The rescission and closing dialog of a rent or sale contract: its lists, its questions in
// their order, the registered entries of the properties and the procedure itself.

#include "support/account_fixture.h"
#include "support/event_notice.h"
#include "support/lookup_db_test.h"

#include "contracts/rescission/rescission_dialog.h"
#include "contracts/settlement/settlement.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "platform/db/query.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Drives the rescission and closing dialog against a real test database, with recorded messages
// and canned answers in place of the user. A case writes contract 10 with contrato(), opens the
// dialog with dialogo(), presses its button with confirma() and then reads back messages, rows and
// events. The dialog keeps a pointer to the fixture's contract node, and the procedure reads
// global parameters, so both must be set before the step that uses them. Cases that run the
// procedure more than once destroy the dialog and call esvaziaContrato() before the next round,
// because each round writes the same keys again.
class RescissionDialogDbTest : public LookupDbTest
{
protected:
    // Gives each case the same agency: the fine charged by default, past dates allowed by the
    // parameter and no day of the month barred, since the parameter starts at 0. Cases change
    // these globals after this runs, so the values set here are the ones a case gets when it says
    // nothing.
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fgLimpaUltimoEvento();
        gCrsIsnLoc = 3;
        gPr2CodCaucao = 9;
        gPr2TipCobMulRes = true;
        gPr4DiaNaoResc = 0;
        gPr5TipResDtPas = true;
        // The recorder calls this when a message is shown and keeps the result with the message.
        // That is what lets confirma() prove that no question was asked while a transaction was
        // open.
        recorder->transactionOpen = [] { return DM_GER->DB.inTransaction(); };
        rows().entryType(1).name(QStringLiteral("PARCELA DE VENDA")).category(2);
        rows().entryType(2).name(QStringLiteral("ALUGUEL")).category(2);
        rows().entryType(3).name(QStringLiteral("PRESTAÇÃO DE CONTAS")).category(0);
        rows().entryType(9).name(QStringLiteral("CAUÇÃO")).category(0);
        rows().entryType(30).name(QStringLiteral("CONDOMÍNIO")).category(1);
        rows().entryType(31).name(QStringLiteral("IPTU")).category(1);
        rows().entryType(32).name(QStringLiteral("MULTA RESCISÓRIA")).category(0);
        rows().resultCentre(3).name(QStringLiteral("ALUGUÉIS"));
        rows().person(40).name(QStringLiteral("INQUILINO"));
        rows().person(50).name(QStringLiteral("DONA UM"));
        rows().person(51).name(QStringLiteral("DONO DOIS"));
        // Keys 20 and 21 are the administration contracts of properties 1 and 2. contrato()
        // reaches them as 19 + property, so the two numberings have to move together.
        rows().adminContract(20).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(1);
        rows().adminContract(21).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(51).property(2);
        rows().row(QStringLiteral("TAB_PR2")).set(QStringLiteral("PR2_ISN"), 1).set(QStringLiteral("PR2_TIP_COB_MUL_RES"), 1).insert();
        rows().row(QStringLiteral("TAB_PR4")).set(QStringLiteral("PR4_ISN"), 1).set(QStringLiteral("PR4_TIP_GER_CTA_CAU"), 0)
            .set(QStringLiteral("PR4_TIP_RET_INQ_INAD"), 0).insert();
        // The operator (user 11) holds the fine right; the past-date right is given by the cases.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'OPERADORA ANA')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 0, 0)",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'XPERMISSAOMODIFICARMULTARESC', 'Multa')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (2, 'XPERMISSAOPARARESCINDIRCTRDTPASSADA', "
                 "'Rescindir com data passada')",
                 "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 11, 1)"});
        gPesIsnUsuario = 1;
        hoje = fgPegaDataServidor();
        // The 15th of the month after the server's, so the date is in the future and the past-date
        // checks stay out of the way. With a server date of 31/03/2026 it is 15/04/2026. Day 15
        // exists in every month, so adding or subtracting months from it never shifts the day.
        data = QDate(hoje.year(), hoje.month(), 15).addMonths(1);
        // The node a search would hand to the dialog. Its key and status match the row contrato()
        // writes, and kind 3 is what cases return to after trying others.
        no.Isn = 10;
        no.Descricao = QStringLiteral("L10/2025");
        no.Tipo = 3;
        no.Status = 2;
    }
    void TearDown() override
    {
        // The parameters are process-wide, so a value left behind would change the result of the
        // next test that reads it.
        gPesIsnUsuario = 0;
        gPr2TipCobMulRes = false;
        gPr4DiaNaoResc = 0;
        gPr5TipResDtPas = false;
        LookupDbTest::TearDown();
    }

    // Removes what contrato() wrote and the procedure left, for the next case of a table.
    void esvaziaContrato()
    {
        // The key history, events and statement links are emptied along with the contract's own
        // rows, because the cases count them or read them whole and would otherwise see the
        // previous round's. The administration contracts, people and rights from SetUp() stay.
        for (const char *t : {"TAB_EVE", "TAB_CCO", "TAB_UNC", "TAB_CLC", "TAB_PLC", "TAB_CON", "TAB_IMO", "TAB_HCH", "TAB_CHV",
                              "TAB_LIM", "TAB_PTC"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        fgLimpaUltimoEvento();
    }

    // Rent contract 10 of properties 1 and 2 at 1.000,00 each: open rents due on the first
    // of the month before the procedure date's, of its month and of the next; a paid rent of
    // property 1 on the first of the month after that. Property 1 has a registered entry
    // started two months before the date with six instalments; property 2 one that ended
    // before it.
    void contrato(QVector<int> imoveis = {1, 2})
    {
        {
            // The inner scope ends the builder's life before the properties and accounts that
            // refer to contract 10 are written.
            ContractBuilder c = rows().contract(10);
            c.name(QStringLiteral("L10/2025")).set(QStringLiteral("TCN_ISN"), 3).status(2).tenant(40);
            for (int imo : imoveis)
                c.unit(imo);
        }
        const QDate primeiro(data.year(), data.month(), 1);
        for (int imo : imoveis) {
            rows().property(imo).contract(10).adminContract(19 + imo);
            // Account keys are property * 10 + 0, 1 or 2: property 1 gets 10, 11 and 12, and
            // property 2 gets 20, 21 and 22. With a procedure date of 15/04/2026 they fall due on
            // 01/03, 01/04 and 01/05. No settlement is set here; a case that needs a paid rent
            // updates the row itself.
            for (int m = -1; m <= 1; ++m)
                rows().account(imo * 10 + m + 1).contract(10).property(imo).person(40).due(primeiro.addMonths(m))
                    .value(reais("1000")).centre(3);
        }
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), 10).set(QStringLiteral("CON_ISN"), 10)
            .set(QStringLiteral("PLC_QTD"), 30).set(QStringLiteral("PLC_DIA"), 1).insert();
        // With a date of 15/04/2026 the first entry starts on 15/02/2026 and its six months run to
        // 15/08/2026, so it is still running. The second starts on 15/08/2025 and is over by
        // 15/02/2026. These two are written even when the contract is given no property.
        registrado(1, 1, 1, 31, data.addMonths(-2), 6, "150");
        registrado(2, 2, 2, 30, data.addMonths(-8), 6, "80");
    }

    void registrado(int lim, int imo, int tipo, int tpl, const QDate &inicio, int qtd, const char *valor)
    {
        rows().row(QStringLiteral("TAB_LIM")).set(QStringLiteral("LIM_ISN"), lim).set(QStringLiteral("IMO_ISN"), imo)
            .set(QStringLiteral("LIM_TIP"), tipo).set(QStringLiteral("TPL_ISN"), tpl).set(QStringLiteral("LIM_DAT_INI"), inicio)
            .set(QStringLiteral("LIM_QTD"), qtd).set(QStringLiteral("LIM_VAL"), reais(valor)).insert();
    }

    // The dialog for the contract at `d`, shown (which fills its lists).
    std::unique_ptr<TfrmCancelamentoContratoLV> dialogo(const QDate &d, int tipo = 5)
    {
        auto f = std::make_unique<TfrmCancelamentoContratoLV>();
        // The dialog gets the address of the fixture's node, not a copy made here, so a case
        // changes no.Tipo before calling dialogo() and sets it back afterwards.
        f->Contrato = &no;
        f->TipoProcedimento = tipo;
        f->dtDataCancel->setDate(d);
        // Stands in for showing the registered entries to the user: it keeps the six columns of
        // each row as one text joined by bars and returns the case's answer. Because it reads
        // respostaRegistrados when called, a case may still change the answer after the dialog is
        // open. An empty linhasRegistradas means that the procedure stopped earlier or had no row
        // to show.
        f->MostraLancamentos = [this](TfrmLancamentosRegistrados &r) {
            linhasRegistradas.clear();
            for (int i = 0; i < r.lsvContas->topLevelItemCount(); ++i) {
                QStringList l;
                for (int c = 0; c < 6; ++c)
                    l << r.lsvContas->topLevelItem(i)->text(c);
                linhasRegistradas << l.join(u'|');
            }
            return respostaRegistrados;
        };
        f->show();
        return f;
    }

    // The texts in the order they were shown, so comparing the whole list checks the sequence and
    // also that nothing else was said.
    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : recorder->messages)
            t << m.text;
        return t;
    }

    // Presses the confirm button and leaves just that click's messages in the recorder. Queued
    // answers are kept, so a case fills recorder->answers before calling this. No message may
    // appear inside a transaction, as it would stay open for as long as the user took to reply.
    void confirma(TfrmCancelamentoContratoLV &f)
    {
        recorder->messages.clear();
        f.findChild<QPushButton *>(QStringLiteral("bbtConfirmaCancelamento"))->click();
        for (const auto &m : recorder->messages)
            EXPECT_FALSE(m.inTransaction) << m.text.toStdString();
    }

    // All events in the order they were written, as one text. It is empty when there are none,
    // which is how a case shows that an abandoned procedure recorded nothing.
    QString eventos()
    {
        return textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE ORDER BY EVE_ISN"));
    }

    const QString kMultaDesmarcada = QStringLiteral("O campo para calcular multa rescisoria está desmarcado, deseja prosseguir?");
    const QString kVezes = QStringLiteral("campo QTDE DE VEZES DE ALUGUEL P/CALCULO está informado com valor diferente de \"3\", "
                                          "deseja prosseguir?");
    const QString kPrestaContas =
        QStringLiteral("Campo para prestar contas de multa rescisoria está desmarcado, deseja prosseguir?");
    const QString kDataPassada = QStringLiteral(
        "Se existirem boletos gerados, não quitados, no sistema com vencimento maior que \ra data da rescisão, os mesmos "
        "ficarão inconsistentes e não poderão mais ser \rutilizados !! Deseja continuar? ");

    clContrato no;
    QDate hoje, data;
    QStringList linhasRegistradas;
    // Rejected by default, so a procedure that gets as far as the registered entries stops there
    // and writes nothing unless the case sets Accepted.
    int respostaRegistrados = QDialog::Rejected;
};

// The title follows the kind of procedure, 5 for rescission and 6 for closing, while the label
// over the instalments follows the kind of contract. The table mixes the two so that neither can
// be derived from the other: kinds 5 and 6 with contract kind 3 change the title and keep the
// label.
TEST_F(RescissionDialogDbTest, CaptionLabelsAndListsFollowTheKindAndTheContract)
{
    contrato();
    // kind | contract kind | caption | label
    const struct { int tipo, tcn; const char *titulo, *rotulo; } casos[] = {
        {5, 3, "Parâmetros Para Cancelamento do Contrato", "Parcelas Proporcionais para Débito ao Inquilino"},
        {6, 3, "Parâmetros Para Encerramento do Contrato", "Parcelas Proporcionais para Débito ao Inquilino"},
        {5, 2, "Parâmetros Para Cancelamento do Contrato", "Parcelas a Creditar Comprador"},
        {6, 4, "Parâmetros Para Encerramento do Contrato", "Parcelas de Aluguel Pendentes"},
    };
    for (const auto &c : casos) {
        no.Tipo = c.tcn;
        auto f = dialogo(data, c.tipo);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(f->lbParcelas->text(), QString::fromUtf8(c.rotulo));
    }
    no.Tipo = 3;
    auto f = dialogo(data);
    ASSERT_EQ(f->Imoveis.size(), 2u);
    EXPECT_EQ(f->lsbImoveisNegociacao->count(), 2);
    EXPECT_EQ(f->hdrcImoveisNegociacao->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("A Debitar(R$)"));
    EXPECT_TRUE(f->ckbCalcularMulta->isChecked());
    EXPECT_TRUE(f->grbQtdVezes->isEnabled());
    EXPECT_EQ(f->medQtdVezesAlug->text(), QStringLiteral("3"));
    EXPECT_EQ(f->rdgDestinoChaves->itemIndex(), 0);
}

// Without the fine's right the fine cannot be changed: it stays as the agency's parameter
// sets it, ticked when the agency charges it by default.
TEST_F(RescissionDialogDbTest, TheFineIsLockedWithoutItsRight)
{
    contrato();
    // Removes the operator's right to change the fine, which SetUp() granted. The loop then shows
    // that the parameter alone decides the tick, while the number of rents stays at 3 and the
    // accounting box stays ticked under both settings.
    exec(QStringLiteral("DELETE FROM TAB_USF"));
    for (const bool padrao : {true, false}) {
        SCOPED_TRACE(padrao);
        gPr2TipCobMulRes = padrao;
        auto f = dialogo(data);
        EXPECT_EQ(f->ckbCalcularMulta->isChecked(), padrao);
        EXPECT_FALSE(f->ckbCalcularMulta->isEnabled());
        EXPECT_FALSE(f->grbQtdVezes->isEnabled());
        EXPECT_FALSE(f->medQtdVezesAlug->isEnabled());
        EXPECT_FALSE(f->ckbPrestaContas->isEnabled());
        EXPECT_EQ(f->medQtdVezesAlug->text(), QStringLiteral("3"));
        EXPECT_TRUE(f->ckbPrestaContas->isChecked());
        EXPECT_TRUE(recorder->messages.empty());   // a silent check
    }
}

TEST_F(RescissionDialogDbTest, TheDayWithoutRescissionsIsRefused)
{
    contrato();
    gPr4DiaNaoResc = 10;
    // The barred day is compared with the day of the month, so the 10th of the following month is
    // refused although it lies in the future. Moving to the 11th changes nothing else and is
    // enough to reach the next question.
    auto f = dialogo(QDate(data.year(), data.month(), 10));
    confirma(*f);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Rescisão não pode ser efetuada com a data informada !!")});
    EXPECT_EQ(recorder->messages.front().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->messages.front().icon, ui::Icon::Error);
    EXPECT_TRUE(f->isVisible());
    // Another day passes the check and meets the fine questions.
    f->dtDataCancel->setDate(QDate(data.year(), data.month(), 11));
    f->ckbCalcularMulta->setChecked(false);
    confirma(*f);
    EXPECT_EQ(textos(), QStringList{kMultaDesmarcada});
}

// Three gates in a fixed order: the parameter, the operator's right, then the user's answer to the
// warning. The first row holds the right and is still refused, which shows that the parameter
// comes first. Only the last row gets as far as the fine question.
TEST_F(RescissionDialogDbTest, PastDatesNeedTheParameterTheRightAndTheAnswer)
{
    contrato();
    const QString kRetroativa = QStringLiteral("Rescisões não podem ser efetuadas com a data retroativa !!");
    const QString kSemDireito = QStringLiteral("Você não tem autorização para acessar \"RESCINDIR COM DATA PASSADA \"");
    // past dates allowed | right held | answer to the warning | messages shown
    const struct { bool permitida, direito; ui::Answer resposta; QStringList mensagens; } casos[] = {
        {false, true, ui::Answer::Yes, {kRetroativa}},
        {true, false, ui::Answer::Yes, {kSemDireito}},
        {true, true, ui::Answer::No, {kDataPassada}},
        {true, true, ui::Answer::Yes, {kDataPassada, kMultaDesmarcada}},
    };
    for (const auto &c : casos) {
        gPr5TipResDtPas = c.permitida;
        // Just the past-date right is taken away and given back. The fine right has to remain, or
        // the fine box would be locked in the state the parameter gives it.
        exec(QStringLiteral("DELETE FROM TAB_USF WHERE FUN_ISN = 2"));
        if (c.direito)
            exec(QStringLiteral("INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (2, 11, 2)"));
        auto f = dialogo(hoje.addDays(-5));
        f->ckbCalcularMulta->setChecked(false);
        // The second answer is No, so the row that passes all three gates stops at the fine
        // question and the contract is still at status 2 after the loop.
        recorder->answers = {c.resposta, ui::Answer::No};
        confirma(*f);
        EXPECT_EQ(textos(), c.mensagens) << c.permitida << c.direito;
        EXPECT_TRUE(f->isVisible());
    }
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("2"));
}

// An unticked fine raises one question and skips those about its details. With the fine ticked, a
// number of rents other than 3 is asked about before the unticked accounting box, and the first No
// ends the sequence: in the third row both details differ from the default, yet one question
// appears.
TEST_F(RescissionDialogDbTest, FineQuestionsComeInTheirOrder)
{
    contrato();
    // fine ticked | number of rents | accounted | answers | questions asked
    const struct { bool multa; const char *vezes; bool presta; QList<ui::Answer> respostas; QStringList perguntas; } casos[] = {
        {false, "3", true, {ui::Answer::No}, {kMultaDesmarcada}},
        {true, "4", false, {ui::Answer::Yes, ui::Answer::No}, {kVezes, kPrestaContas}},
        {true, "4", false, {ui::Answer::No}, {kVezes}},
        {true, "3", false, {ui::Answer::No}, {kPrestaContas}},
        // Every answer Yes: the registered entries come next, and Cancel stops there.
        {true, "4", false, {ui::Answer::Yes, ui::Answer::Yes}, {kVezes, kPrestaContas}},
    };
    for (const auto &c : casos) {
        auto f = dialogo(data);
        f->ckbCalcularMulta->setChecked(c.multa);
        f->medQtdVezesAlug->setText(QString::fromLatin1(c.vezes));
        f->ckbPrestaContas->setChecked(c.presta);
        recorder->answers.assign(c.respostas.begin(), c.respostas.end());
        linhasRegistradas.clear();
        confirma(*f);
        EXPECT_EQ(textos(), c.perguntas);
        for (const auto &m : recorder->messages) {
            EXPECT_EQ(m.caption, QStringLiteral("Atenção !!"));
            EXPECT_EQ(m.icon, ui::Icon::Question);
        }
        // Property 1 has a running entry, so reaching the list always leaves a line. The list must
        // therefore be empty exactly when one of the answers was No.
        EXPECT_EQ(linhasRegistradas.isEmpty(), c.respostas.contains(ui::Answer::No));
        EXPECT_TRUE(f->isVisible());
    }
    EXPECT_EQ(eventos(), QString());
}

TEST_F(RescissionDialogDbTest, RunningRegisteredEntriesAreListed)
{
    contrato();
    auto f = dialogo(data);
    // The fine fields keep their defaults, so the click goes to the list without a fine question.
    // The default Rejected then leaves the dialog open.
    recorder->answers = {ui::Answer::Yes};
    confirma(*f);
    EXPECT_EQ(linhasRegistradas, QStringList{QStringLiteral("D|000001|IPTU|%1|6|150,00")
                                                 .arg(data.addMonths(-2).toString(QStringLiteral("dd/MM/yyyy")))});
    EXPECT_TRUE(f->isVisible());
    // The routine alone: the entry that ended is left out; one that ends on the date stays.
    registrado(3, 2, 0, 30, data.addMonths(-6), 6, "80");
    const auto r = fgLancamentosRegistradosVigentes({1, 2}, data);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].IsnImovel, 1);
    EXPECT_EQ(r[1].IsnImovel, 2);
    EXPECT_EQ(r[1].Tipo, 0);
    EXPECT_TRUE(fgLancamentosRegistradosVigentes({}, data).empty());
}

// A value typed by hand lives only until the date changes. The new date recalculates the
// properties and puts the fine back to the parameter's setting, so edits have to be made after the
// date is final.
TEST_F(RescissionDialogDbTest, ADateChangeRebuildsTheListsAndResetsTheFine)
{
    contrato();
    auto f = dialogo(data);
    // Replaces the prompt for a new value. The answer has three decimals on purpose: 123.456 must
    // be stored as 123.46.
    f->SolicitaNovoValor = [](Currency) { return reais("123.456"); };
    // Without a selection the edit is refused.
    f->hdrcImoveisNegociacao->sectionClicked(1);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Selecione um ítem para alteração !!")});
    f->lsbImoveisNegociacao->setCurrentRow(0);
    f->hdrcImoveisNegociacao->sectionClicked(1);
    EXPECT_EQ(f->Imoveis[0].Parcela.Valor, reais("123.46"));
    f->ckbCalcularMulta->click();
    EXPECT_FALSE(f->ckbCalcularMulta->isChecked());
    EXPECT_FALSE(f->grbQtdVezes->isEnabled());
    f->dtDataCancel->setDate(data.addDays(1));
    EXPECT_EQ(f->DataProcedimento, data.addDays(1));
    ASSERT_EQ(f->Imoveis.size(), 2u);
    EXPECT_NE(f->Imoveis[0].Parcela.Valor, reais("123.46"));
    EXPECT_TRUE(f->ckbCalcularMulta->isChecked());
    EXPECT_TRUE(f->grbQtdVezes->isEnabled());
}

// A click on the header of column 5 edits the selected account. Both the text in the row and the
// account object behind it must change, since row 0 and Contas[0] describe the same entry.
TEST_F(RescissionDialogDbTest, AnAccountValueIsEditedInItsColumn)
{
    contrato();
    rows().account(500).contract(10).property(1).person(40).entryType(30).due(data.addDays(-3)).value(reais("80")).centre(3);
    exec(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (900, 10, 40, 1)"));
    auto f = dialogo(data);
    ASSERT_FALSE(f->Contas.empty());
    f->SolicitaNovoValor = [](Currency) { return reais("1234.5"); };
    f->lsvContas->setCurrentItem(f->lsvContas->topLevelItem(0));
    f->lsvContas->header()->sectionClicked(5);
    EXPECT_EQ(f->lsvContas->topLevelItem(0)->text(5), QStringLiteral("1.234,50"));
    EXPECT_EQ(f->Contas[0].Conta->ValorDevido, reais("1234.5"));
}

TEST_F(RescissionDialogDbTest, APaidRentAfterTheDateIsWarnedOnLeavingIt)
{
    contrato();
    // Account 12 is property 1's rent of the month after the procedure date. Marked as paid, it is
    // the one that triggers the warning.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 2 WHERE CCO_ISN = 12"));
    auto f = dialogo(data);
    f->VerificaAluguelQuitado();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("já existe aluguel quitado com data superior à data rescisão. \r"
                                                   "Não deverá ser cobrado dias de aluguel !!")});
    recorder->messages.clear();
    // With a date of 15/04/2026 the paid rent is due on 01/05/2026. Two months later the date is
    // 15/06/2026, the rent no longer lies after it, and the same check stays silent.
    f->dtDataCancel->setDate(data.addMonths(2));
    f->VerificaAluguelQuitado();
    EXPECT_TRUE(recorder->messages.empty());
}

// Runs the whole procedure for both kinds and reads each table it touches. The kind is stored as
// the contract's status and as the occurrence of each unit, the procedure date becomes their end
// date, and each property gets one key-history row with the code of the chosen destination. Both
// kinds share event 4025 and differ in its text.
TEST_F(RescissionDialogDbTest, RescissionAndClosingGoThroughTheSettlement)
{
    // kind | key destination | key code | event text
    const struct { int tipo, destino, codigo; const char *evento; } casos[] = {
        {5, 1, 5, "Rescisão de Contrato de Locação/Venda L10/2025"},
        {6, 3, 2, "Encerramento de Contrato de Locação/Venda L10/2025"},
    };
    for (const auto &c : casos) {
        contrato();
        auto f = dialogo(data, c.tipo);
        f->rdgDestinoChaves->setItemIndex(c.destino);
        f->ckbCalcularMulta->setChecked(false);
        respostaRegistrados = QDialog::Accepted;
        recorder->answers = {ui::Answer::Yes};
        confirma(*f);
        EXPECT_EQ(textos(), QStringList{kMultaDesmarcada});
        EXPECT_EQ(f->result(), QDialog::Accepted) << logText().right(600).toStdString();
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA, SCN_ISN, CON_DAT_FIM FROM TAB_CON WHERE CON_ISN = 10")),
                  QStringLiteral("%1 %1 %2").arg(c.tipo).arg(data.toString(QStringLiteral("dd/MM"))));
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT UNC_DAT_FIM, UNC_TIP_OCOR FROM TAB_UNC WHERE CON_ISN = 10 ORDER BY IMO_ISN")),
                  QStringLiteral("%1 %2 | %1 %2").arg(data.toString(QStringLiteral("dd/MM"))).arg(c.tipo));
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_ISN, STC_ISN FROM TAB_HCH ORDER BY IMO_ISN")),
                  QStringLiteral("1 %1 | 2 %1").arg(c.codigo));
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT EVE_DES_HIS, CON_ISN, PES_ISN_OPE FROM TAB_EVE WHERE TVE_ISN = 4025")),
                  QString::fromUtf8(c.evento) + QStringLiteral(" 10 1"));
        // The dialog goes before the rows it was built from, and the emptied tables let the second
        // round write contract 10 again.
        f.reset();
        esvaziaContrato();
    }
}

TEST_F(RescissionDialogDbTest, AFailedSettlementIsNotifiedAndTheDialogStays)
{
    contrato();
    // A statement already sent holds an entry of property 1: the settlement refuses.
    rows().account(900).entryType(3).person(50).due(data.addDays(5)).set(QStringLiteral("REP_ISN"), 77);
    rows().row(QStringLiteral("TAB_REP")).set(QStringLiteral("REP_ISN"), 77).set(QStringLiteral("REP_STA"), 3).insert();
    // Ties the current month's rent of property 1, account 11, to entry 900, which sits in
    // statement 77 with status 3. This is the link that makes the settlement refuse.
    rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), 1).set(QStringLiteral("IMO_ISN"), 1)
        .set(QStringLiteral("TPL_ISN"), 2).set(QStringLiteral("PTC_TIP_QTD"), 0).set(QStringLiteral("PTC_TIP_EFE"), 1)
        .set(QStringLiteral("CCO_ISN_ORI"), 11).set(QStringLiteral("CCO_ISN_DES"), 900).insert();
    auto f = dialogo(data);
    f->ckbCalcularMulta->setChecked(false);
    respostaRegistrados = QDialog::Accepted;
    recorder->answers = {ui::Answer::Yes};
    QString notificacao;
    // Armed before the click: it catches the notification's text and closes it, so the click can
    // return and the text can be read afterwards.
    fechaNotificacao(notificacao);
    confirma(*f);
    EXPECT_EQ(notificacao, QStringLiteral("Problemas Processando Cancelamento / Rescisão do Contrato"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = 4025")), QStringLiteral("0"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("2"));
}

// The procedure's event 4025 is written in its transaction: when it cannot be written, the
// contract, its units and the key history stay as they were and the failure is notified.
TEST_F(RescissionDialogDbTest, AnEventThatCannotBeWrittenLeavesTheContractAsItWas)
{
    for (const int tipo : {5, 6}) {
        SCOPED_TRACE(tipo);
        contrato();
        auto f = dialogo(data, tipo);
        f->ckbCalcularMulta->setChecked(false);
        respostaRegistrados = QDialog::Accepted;
        recorder->answers = {ui::Answer::Yes};
        // With the table renamed, the event's insert fails while the rest of the procedure can
        // still write. It is renamed after the dialog has opened and put back right after the
        // click, so the checks and esvaziaContrato() find it under its own name.
        exec(QStringLiteral("ALTER TABLE TAB_EVE RENAME TO TAB_EVE_FORA"));
        QString notificacao;
        fechaNotificacao(notificacao);
        confirma(*f);
        exec(QStringLiteral("ALTER TABLE TAB_EVE_FORA RENAME TO TAB_EVE"));
        EXPECT_EQ(notificacao, QStringLiteral("Problemas Processando Cancelamento / Rescisão do Contrato"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_NE(f->result(), QDialog::Accepted);
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("2"));
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE UNC_DAT_FIM IS NOT NULL")), QStringLiteral("0"));
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH")), QStringLiteral("0"));
        // A failed procedure must also end its transaction, or the next round would run inside the
        // old one.
        EXPECT_FALSE(DM_GER->DB.inTransaction());
        f.reset();
        esvaziaContrato();
    }
}

// The server ends the connection midway through the settlement (after the first property's
// return): the failure path needs no database to report, nothing leaves the click, the
// notification shows and the dialog stays; the server kept nothing of the procedure.
TEST_F(RescissionDialogDbTest, ALostConnectionMidwayIsNotifiedAndTheDialogStays)
{
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "needs a server whose backend another session can end";
    contrato();
    const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // A second, separately named connection with the same parameters. The session to be ended
    // cannot be relied on to carry on after its own end, so the order has to come from another
    // one.
    Database outra(QStringLiteral("OUTRA_SESSAO_RESCISAO"));
    outra.setParams(db().params());
    outra.open();
    // The procedure calls this hook after each property's return with the property's index. Acting
    // at index 0 cuts the connection when the first property is done and the second is not, with
    // the transaction still open.
    gAposRetornoImovel = [&outra, pid](int i) {
        if (i != 0)
            return;
        Query q(QStringLiteral("OUTRA_SESSAO_RESCISAO"));
        q.sql(QStringLiteral("SELECT pg_terminate_backend(:pPid)"));
        q.param(QStringLiteral("pPid")) = pid.toInt();
        q.open();
    };
    auto f = dialogo(data);
    f->ckbCalcularMulta->setChecked(false);
    respostaRegistrados = QDialog::Accepted;
    recorder->answers = {ui::Answer::Yes};
    QString notificacao;
    fechaNotificacao(notificacao);
    recorder->messages.clear();
    EXPECT_NO_THROW(f->findChild<QPushButton *>(QStringLiteral("bbtConfirmaCancelamento"))->click());
    // The hook is global and holds a reference to the local connection, so it is cleared before
    // that connection goes out of scope.
    gAposRetornoImovel = nullptr;
    EXPECT_EQ(notificacao, QStringLiteral("Problemas Processando Cancelamento / Rescisão do Contrato"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(f->result(), QDialog::Accepted);
    f.reset();

    // A new connection sees the contract as it was.
    db().close();
    db().open();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("2"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE UNC_DAT_FIM IS NOT NULL")), QStringLiteral("0"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH")), QStringLiteral("0"));
    outra.close();
}

TEST_F(RescissionDialogDbTest, AnEmptyPropertyListIsRefusedWithoutPostingAnything)
{
    contrato({});
    QString notificacao;
    fechaNotificacao(notificacao);   // the preview tells that the contract has no property
    auto f = dialogo(data);
    ASSERT_TRUE(f->Imoveis.empty());
    // Taken after the dialog has opened, so the comparison covers what the click does and not what
    // opening the dialog did.
    const QString antes = eventos();
    const QString contas = textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO"));
    f->ckbCalcularMulta->setChecked(false);
    recorder->answers = {ui::Answer::Yes};
    confirma(*f);
    // The fine is unticked, yet its question does not appear: the check for properties comes
    // before the fine questions.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não existem imóveis para o contrato em questão ")});
    EXPECT_EQ(recorder->messages.front().caption, QStringLiteral("Atenção !!"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(eventos(), antes);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")), contas);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 10")), QStringLiteral("2"));
}

TEST_F(RescissionDialogDbTest, TheContractNodeOpensTheDialogThroughTheHandOver)
{
    fgRegistraCancelamentoContrato();
    EXPECT_TRUE(fgCadastroDisponivel(QStringLiteral("TfrmCancelamentoContratoLV")));
    // Puts an empty editor under the same name, so the registration made by this case does not
    // stay behind for others.
    fgRegistraCadastro(QStringLiteral("TfrmCancelamentoContratoLV"), {});
}

} // namespace
