/*
 * Two dialogs change contracts picked in the contract search and record each change as an event in
 * the same transaction. In both, showing the window loads its data, OK runs the confirm step, and
 * the dialog is accepted only when that step succeeds; otherwise it stays open. The batch dialog
 * walks the caller's tree and turns the chosen payment place into a bank key, where 0 stands for
 * the agency. The observation dialog works on a single contract, whose key and description the
 * caller must set before showing it.
 */
#include "contracts/changes/batch_billing.h"

#include "core/forms/combo_helpers.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/services/data_module.h"
#include "platform/db/transaction.h"
#include "people/handover/people_tools.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kEventoInstituicaoCobranca = 4035;
constexpr int kEventoObservacaoContrato = 4037;
// Passed together with the contract's key in the events of both dialogs, so it serves the single
// observation change as well as the batch.
constexpr int kEntidadeContratoLote = 3;

} // namespace

TfrmAlteracaoInstituicaoCobranca::TfrmAlteracaoInstituicaoCobranca(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoInstituicaoCobranca"));
    setWindowTitle(QStringLiteral("Alteração de instituição de cobrança em lote"));

    rdgLocalPagamento = new RadioGroup(QStringLiteral("Local de Pagamento"), this);
    rdgLocalPagamento->setObjectName(QStringLiteral("rdgLocalPagamento"));
    // The order fixes the indexes used below: 0 is a billing institution, 1 the agency. Swapping
    // the texts would reverse the test on `local` in mudaInstituicaoSelecionados.
    rdgLocalPagamento->setItems({QStringLiteral("Instituição de Cobrança"), QStringLiteral("Na Administradora")});
    // Nothing is preselected, so the user has to choose; Confirma turns -1 away.
    rdgLocalPagamento->setItemIndex(-1);
    cbbBancos = new QComboBox(this);
    cbbBancos->setObjectName(QStringLiteral("cbbBancos"));
    cbbBancos->setMinimumWidth(300);

    bbtAvancar = new QPushButton(QStringLiteral("&OK"), this);
    bbtAvancar->setObjectName(QStringLiteral("bbtAvancar"));
    bbtAvancar->setToolTip(QStringLiteral("Próxima tela"));
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setToolTip(QStringLiteral("Cancela operação"));
    // Without auto-default buttons, Enter in another control does not press OK and start the batch
    // by accident.
    bbtAvancar->setAutoDefault(false);
    bbtCancelar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtAvancar);
    botoes->addWidget(bbtCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(rdgLocalPagamento);
    v->addWidget(cbbBancos);
    v->addStretch();
    v->addLayout(botoes);
    setTabOrder(cbbBancos, bbtAvancar);
    setTabOrder(bbtAvancar, bbtCancelar);
    setMinimumWidth(440);

    // The text is set once and run again by each CarregaBancos. The inner joins drop a bank that
    // has no agency linked to a row of TAB_COB.
    qryBancos.sql(QStringLiteral("SELECT BCO.BCO_ISN, BCO.BCO_NOM FROM TAB_BCO BCO "
                                 "INNER JOIN TAB_AGE AGE ON AGE.BCO_ISN = BCO.BCO_ISN "
                                 "INNER JOIN TAB_COB COB ON COB.AGE_ISN = AGE.AGE_ISN"));

    // A false result keeps the dialog open with the user's choices, so they can be corrected and
    // tried again.
    connect(bbtAvancar, &QPushButton::clicked, this, [this] {
        if (Confirma())
            accept();
    });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The banks are read again at each showing, before the window appears. CarregaBancos handles its
// own errors, so a failed query does not stop the dialog from opening.
void TfrmAlteracaoInstituicaoCobranca::showEvent(QShowEvent *event)
{
    CarregaBancos();
    QDialog::showEvent(event);
}

void TfrmAlteracaoInstituicaoCobranca::CarregaBancos()
{
    try {
        fgCarregaCombo(qryBancos, cbbBancos, 7, 0);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
}

// There are two ways to fail once the transaction is open: a contract that refuses the change
// comes back as false and gets a fixed message, while an exception is logged and shown with its
// own text. Both leave the commit unreached.
bool TfrmAlteracaoInstituicaoCobranca::Confirma()
{
    const int local = rdgLocalPagamento->itemIndex();
    // Without a payment place nothing would change, so nothing is recorded either.
    if (local != 0 && local != 1) {
        fgMostraMensagem(QStringLiteral("Informe o local de pagamento !!"), QStringLiteral("Atenção !!"), 3);
        return false;
    }
    // With no tree there is nothing to walk, so no transaction is opened.
    if (!ArvoreContratos)
        return true;
    try {
        // Declared outside the inner block because it is read after the transaction has ended. The
        // block closes the transaction before the message box waits for the user; otherwise it
        // would stay open for as long as the message does.
        bool recusado = false;
        {
            // Every contract and its event together: a failure leaves every contract as it was.
            OwnedTransaction tx(DM_GER->DB);
            recusado = !mudaInstituicaoSelecionados(local);
            if (!recusado)
                tx.commit();
        }
        if (recusado) {
            fgMostraMensagem(QStringLiteral("Erro mudando instituição de cobrança !!"), QStringLiteral("Erro !!"), 3);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// Looks at top-level nodes only and stops at the first refusal. With A, B and C selected and B at
// status 1, A and C are changed and B is passed over; if C refuses, the false result makes
// Confirma drop A's change too. No matching node still counts as success. Must run inside the
// caller's transaction.
bool TfrmAlteracaoInstituicaoCobranca::mudaInstituicaoSelecionados(int local)
{
    for (int i = 0; i < ArvoreContratos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *no = ArvoreContratos->topLevelItem(i);
        auto *contrato = dynamic_cast<clContrato *>(fgObjetoNo(no));
        // The cast yields null for a node that holds another class, so this test has to come
        // before the status is read.
        if (!contrato || !no->isSelected() || contrato->Status != 2)
            continue;
        // Key 0 tells the contract that the rent is paid at the agency; the combo is ignored in
        // that case.
        const int banco = local == 0 ? fgPegaChaveCombo(cbbBancos) : 0;
        if (!contrato->DefineInstituicaoCobranca(banco))
            return false;
        QString descricao;
        contrato->PegaDescricao(descricao);
        QString historico = QStringLiteral("Alteracao de Instituicao de Cobranca do Contrato ") + descricao;
        // The wording follows the key that was stored, not the radio option, so the event agrees
        // with what the contract received.
        if (banco <= 0)
            historico += QStringLiteral(" para \"NA ADMINISTRADORA\" ");
        else
            historico += QStringLiteral(" para ") + cbbBancos->currentText();
        // Written only after the contract accepted the change, and in the same transaction, so an
        // event cannot outlast a change that is rolled back.
        fgGravaEvento(kEventoInstituicaoCobranca, historico, gPesIsnUsuario, 0, kEntidadeContratoLote, contrato->Isn);
    }
    return true;
}

// ---- contract observation ----------------------------------------------------------------

TfrmAlteracaoObsCtr::TfrmAlteracaoObsCtr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoObsCtr"));
    setWindowTitle(QStringLiteral("Alteração de Observação do Contrato"));

    auto *grbContrato = new QGroupBox(QStringLiteral("Contrato"), this);
    grbContrato->setObjectName(QStringLiteral("grbContrato"));
    stxContrato = new QLabel(grbContrato);
    stxContrato->setObjectName(QStringLiteral("stxContrato"));
    auto *gc = new QVBoxLayout(grbContrato);
    gc->addWidget(stxContrato);

    auto *lblObs = new QLabel(QStringLiteral("Observação"), this);
    edobs = new QLineEdit(this);
    edobs->setObjectName(QStringLiteral("edobs"));
    edobs->setMinimumWidth(420);
    lblObs->setBuddy(edobs);

    bbtOk = new QPushButton(QStringLiteral("&OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtOk->setAutoDefault(false);
    bbtCancelar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(grbContrato);
    v->addWidget(lblObs);
    v->addWidget(edobs);
    v->addLayout(botoes);
    setTabOrder(edobs, bbtOk);
    setTabOrder(bbtOk, bbtCancelar);

    connect(bbtOk, &QPushButton::clicked, this, &TfrmAlteracaoObsCtr::confirma);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAlteracaoObsCtr::showEvent(QShowEvent *event)
{
    CarregaObservacao();
    QDialog::showEvent(event);
}

// Plain Enter acts like Tab and moves to the next control, so typing an observation and pressing
// Enter does not save it. Other keys keep the dialog's usual handling, such as Escape to cancel.
void TfrmAlteracaoObsCtr::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Run by showEvent, so IsnContrato and DescricaoContrato must be set by then. A contract key with
// no row gives an empty edit; a database error is logged and shown, and the dialog still opens.
void TfrmAlteracaoObsCtr::CarregaObservacao()
{
    stxContrato->setText(DescricaoContrato);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_OBS FROM TAB_CON WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        edobs->setText(q->eof() ? QString() : q->field(QStringLiteral("CON_OBS")).asString());
        q->close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
}

bool TfrmAlteracaoObsCtr::GravaObservacao()
{
    try {
        // The observation and its event together.
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_OBS = :pObs WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pObs")) = edobs->text();
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
        // The description is taken from the label, which CarregaObservacao fills; saving before
        // the dialog was ever shown would leave it out of the event.
        fgGravaEvento(kEventoObservacaoContrato, QStringLiteral("Alteração de obs do contrato ") + stxContrato->text(),
                      gPesIsnUsuario, 0, kEntidadeContratoLote, IsnContrato);
        // Inside the try, so a commit that fails is also logged and returned as false.
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro alterando obs do contrato por fora.. ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// An empty observation is asked about first, with No as the preset answer; anything but Yes
// returns to the edit with nothing written. A failed save also leaves the dialog open with the
// typed text.
void TfrmAlteracaoObsCtr::confirma()
{
    if (edobs->text().isEmpty()
        && ui::ask(QStringLiteral("Deseja deixar observação do contrato realmente em branco?"), QStringLiteral("Atenção !!"),
                   ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
               != ui::Answer::Yes)
        return;
    if (GravaObservacao())
        accept();
}
