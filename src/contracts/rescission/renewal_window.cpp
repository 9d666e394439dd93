/*
 * Runs the renewal of a list of contracts and the small prompt that changes the instalment count
 * of one of them. Callers add nodes with AcrescentaContrato, and each row keeps a raw pointer to
 * its node, whose QuantidadeParcelasRenovacao the prompt edits and whose Status the run updates.
 * Confirming first checks the counts of the whole list, then renews one contract after another
 * through fgRenovaContratoLV. Between contracts the event loop is pumped, so m_executando guards
 * against re-entry and the global gInterrompeRenovacao carries the request to stop.
 */
#include "contracts/rescission/renewal_window.h"

#include "contracts/renegotiation/renegotiation_renewal.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_log.h"
#include "platform/ui/messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pads with zeros to six digits for the counters, so 42 becomes "000042". The width is a minimum:
// a longer number is printed whole.
QString seisDigitosRenovacao(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Pads to two digits for the instalment counts: 7 becomes "07", while 120 stays "120".
QString doisDigitosRenovacao(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Shared by the header click, the cell text and its alignment; it must match the position of "Qtd.
// Parcelas" in the header labels.
constexpr int kColunaQtdParcelas = 2;

} // namespace

// --- TfrmAlteracaoQtd -----------------------------------------------------------------

TfrmAlteracaoQtd::TfrmAlteracaoQtd(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoQtd"));
    setWindowTitle(QStringLiteral("Alteração de Quantidade"));
    auto *lbAtual = new QLabel(QStringLiteral("Quantidade Atual:"), this);
    lbAtual->setObjectName(QStringLiteral("lbQtdAtual"));
    stxQtdAtual = new QLabel(QStringLiteral("00"), this);
    stxQtdAtual->setObjectName(QStringLiteral("stxQtdAtual"));
    stxQtdAtual->setFrameShape(QFrame::StyledPanel);
    stxQtdAtual->setMinimumWidth(50);
    auto *lbNova = new QLabel(QStringLiteral("Nova Quantidade:"), this);
    lbNova->setObjectName(QStringLiteral("lbNovaQtd"));
    medNovaQtd = fgEditorRegistro("medNovaQtd", 3, this);
    medNovaQtd->setMaximumWidth(50);
    fgAceitaTeclas(medNovaQtd, [](QChar c) { return c.isDigit() || c == QChar(8); });
    lbNova->setBuddy(medNovaQtd);
    bbtOk = fgBotaoRegistro("bbtOk", QStringLiteral("&Confirmar"), QStyle::SP_DialogOkButton, this);
    bbtCancelar = fgBotaoRegistro("bbtCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    connect(bbtOk, &QPushButton::clicked, this, &TfrmAlteracaoQtd::bbtOkClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // "&Confirmar" and "&Cancelar" underline the same letter: Alt+C confirms, Esc cancels.
    bbtOk->installEventFilter(this);
    bbtCancelar->installEventFilter(this);

    auto *grade = new QGridLayout;
    grade->addWidget(lbAtual, 0, 0);
    grade->addWidget(stxQtdAtual, 0, 1);
    grade->addWidget(lbNova, 1, 0);
    grade->addWidget(medNovaQtd, 1, 1);
    grade->setColumnStretch(2, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    setTabOrder(medNovaQtd, bbtOk);
    setTabOrder(bbtOk, bbtCancelar);
    setMinimumWidth(320);
    // The size has to be final before the move below, which centres the window on the screen's
    // available area by subtracting the middle of its own rectangle.
    adjustSize();
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    medNovaQtd->setFocus();
}

// Qt sends an ambiguous shortcut to the buttons sharing it, and a push button answers one by
// taking the focus, not by clicking. Installed on both buttons, this filter catches the event
// whichever of them receives it and turns it into a click on confirm. The key is compared with the
// mnemonic taken from bbtOk's text, so a new caption changes the shortcut here too.
bool TfrmAlteracaoQtd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut && (watched == bbtOk || watched == bbtCancelar)
        && static_cast<QShortcutEvent *>(event)->key() == QKeySequence::mnemonic(bbtOk->text())) {
        if (bbtOk->isEnabled())
            bbtOk->animateClick();
        // Consumed even when confirm is disabled, so that the key never ends up on the cancel
        // button.
        return true;
    }
    return DialogoRegistro::eventFilter(watched, event);
}

// An empty or unreadable text converts to 0. The value is meant to be read after the dialog was
// accepted, since bbtOkClick refuses 0.
int TfrmAlteracaoQtd::NovaQuantidade() const
{
    return medNovaQtd->text().trimmed().toInt();
}

// Empty text, "0" and "00" are all refused: toInt gives 0 for each of the last two, and also for
// text that is no number or overflows an int. The prompt then stays open with the focus back in
// the field.
void TfrmAlteracaoQtd::bbtOkClick()
{
    const QString texto = medNovaQtd->text().trimmed();
    if (texto.isEmpty() || texto.toInt() == 0) {
        ui::showMessage(QStringLiteral("Informe uma quantidade válida !!"), QStringLiteral("Atenção"), ui::Icon::Error);
        medNovaQtd->setFocus();
        return;
    }
    accept();
}

// --- TfrmRenovacaoContrato ------------------------------------------------------------

TfrmRenovacaoContrato::TfrmRenovacaoContrato(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRenovacaoContrato"));
    setWindowTitle(QStringLiteral("Renovação de Contratos"));
    // AlteraQuantidade shows the prompt only through this callable, so another one can answer in
    // its place. It must return QDialog::Accepted for the new count to be taken.
    MostraAlteracaoQtd = [](TfrmAlteracaoQtd &d) { return d.exec(); };

    spbExcluir = fgBotaoFerramenta("spbExcluir", QStringLiteral("Excluir"), QStyle::SP_TrashIcon, this);
    spbQtdParcelas = fgBotaoFerramenta("spbQtdParcelas", QStringLiteral("Alterar a quantidade de parcelas de aluguel para o contrato"),
                                       QStyle::SP_FileDialogDetailedView, this);
    connect(spbExcluir, &QToolButton::clicked, this, &TfrmRenovacaoContrato::spbExcluirClick);
    connect(spbQtdParcelas, &QToolButton::clicked, this, &TfrmRenovacaoContrato::spbQtdParcelasClick);

    lsvContratosRenovacao = new QTreeWidget(this);
    lsvContratosRenovacao->setObjectName(QStringLiteral("lsvContratosRenovacao"));
    lsvContratosRenovacao->setRootIsDecorated(false);
    lsvContratosRenovacao->setAllColumnsShowFocus(true);
    // Several rows can be selected at once for exclusion, whereas the quantity change works on the
    // current row alone.
    lsvContratosRenovacao->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvContratosRenovacao->setHeaderLabels({QStringLiteral("                                 Contrato(s)"),
                                            QStringLiteral("                                      Inquilino(s) "),
                                            QStringLiteral("Qtd. Parcelas ")});
    lsvContratosRenovacao->headerItem()->setTextAlignment(kColunaQtdParcelas, Qt::AlignRight | Qt::AlignVCenter);
    lsvContratosRenovacao->header()->setSectionsClickable(true);
    lsvContratosRenovacao->header()->setStretchLastSection(false);
    lsvContratosRenovacao->setColumnWidth(0, 250);
    lsvContratosRenovacao->setColumnWidth(1, 300);
    lsvContratosRenovacao->setColumnWidth(2, 100);
    // Lets eventFilter see Ctrl+Delete before the list handles the key.
    lsvContratosRenovacao->installEventFilter(this);
    // A click on the count column's header does the same as the quantity button, but stays silent
    // when no row qualifies. The current row must also be selected, because a Ctrl+click can
    // deselect a row and still leave it current.
    connect(lsvContratosRenovacao->header(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (coluna == kColunaQtdParcelas && lsvContratosRenovacao->currentItem()
            && lsvContratosRenovacao->currentItem()->isSelected())
            AlteraQuantidade(lsvContratosRenovacao->currentItem());
    });

    // Builds one caption and value pair on the given grid line and returns only the value label,
    // which the run rewrites; the caption needs no further handling.
    const auto contador = [this](const char *nome, const char *nomeRotulo, const QString &rotulo, QGridLayout *grade,
                                 int linha) {
        auto *r = new QLabel(rotulo, this);
        r->setObjectName(QLatin1String(nomeRotulo));
        auto *v = new QLabel(QStringLiteral("000000"), this);
        v->setObjectName(QLatin1String(nome));
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        grade->addWidget(r, linha, 0);
        grade->addWidget(v, linha, 1);
        return v;
    };
    auto *contadores = new QGridLayout;
    lbTotalRenovar = contador("lbTotalRenovar", "lbRotuloRenovar", QStringLiteral("Contratos a renovar:"), contadores, 0);
    lbTotalRenovados = contador("lbTotalRenovados", "lbRotuloRenovados", QStringLiteral("Contratos renovados:"), contadores, 1);
    lbTotalNaoRenovados =
        contador("lbTotalNaoRenovados", "lbRotuloNaoRenovados", QStringLiteral("Contratos não renovados:"), contadores, 2);
    contadores->setColumnStretch(2, 1);

    bbtConfirmaRenovacao = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                           QStringLiteral("&Confirma Renovacao"), this);
    bbtConfirmaRenovacao->setObjectName(QStringLiteral("bbtConfirmaRenovacao"));
    bbtInterrompe = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("&Interrompe Renovação"), this);
    bbtInterrompe->setObjectName(QStringLiteral("bbtInterrompe"));
    // Enabled only while a run goes on; bbtConfirmaRenovacaoClick switches it on and off.
    bbtInterrompe->setEnabled(false);
    bbtFechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in the list
    // would then click one of them and could start the renewal.
    for (QPushButton *b : {bbtConfirmaRenovacao, bbtInterrompe, bbtFechar})
        b->setAutoDefault(false);
    connect(bbtConfirmaRenovacao, &QPushButton::clicked, this, &TfrmRenovacaoContrato::bbtConfirmaRenovacaoClick);
    connect(bbtInterrompe, &QPushButton::clicked, this, &TfrmRenovacaoContrato::bbtInterrompeClick);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *ferramentas = new QHBoxLayout;
    ferramentas->addWidget(spbExcluir);
    ferramentas->addWidget(spbQtdParcelas);
    ferramentas->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtConfirmaRenovacao);
    botoes->addWidget(bbtInterrompe);
    botoes->addWidget(bbtFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ferramentas);
    layout->addWidget(lsvContratosRenovacao, 1);
    layout->addLayout(contadores);
    layout->addLayout(botoes);
    resize(700, 460);
    setTabOrder(lsvContratosRenovacao, bbtConfirmaRenovacao);
    setTabOrder(bbtConfirmaRenovacao, bbtInterrompe);
    setTabOrder(bbtInterrompe, bbtFechar);
}

// Adds a row for a node the caller keeps owning; the node must outlive the row, because only its
// address is stored. The tree owns the returned item. The node itself may be changed here: with a
// renewal count of 0 and a plan of 12, it leaves with 12 and the row shows "12". If the plan has
// no instalments either, the count is 0 and QuantidadesInformadas later stops the run.
QTreeWidgetItem *TfrmRenovacaoContrato::AcrescentaContrato(clContrato *contrato, const QString &inquilino)
{
    // A contract without a renewal count (CON_QTD_PAR_REN empty: approved before the count
    // was kept, or brought from elsewhere) is renewed for the instalments of its plan, the
    // count its approval stores.
    if (contrato->QuantidadeParcelasRenovacao <= 0)
        contrato->QuantidadeParcelasRenovacao = std::max(0, contrato->QuantidadeParcelas);
    auto *item = new QTreeWidgetItem(lsvContratosRenovacao);
    item->setText(0, contrato->Descricao);
    item->setText(1, inquilino);
    item->setText(kColunaQtdParcelas, doisDigitosRenovacao(contrato->QuantidadeParcelasRenovacao));
    item->setTextAlignment(kColunaQtdParcelas, Qt::AlignRight | Qt::AlignVCenter);
    // The address travels as quintptr, and ContratoDaLinha must read it back as exactly that type.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(contrato)));
    return item;
}

// Gives null for a null item, and also for a row without stored data, since the missing value
// reads as 0. Callers test the result before using it.
clContrato *TfrmRenovacaoContrato::ContratoDaLinha(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<clContrato *>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Ctrl+Delete in the list excludes the selected rows. During a run the key is swallowed without
// effect, so the rows stay as they are.
bool TfrmRenovacaoContrato::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lsvContratosRenovacao && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            if (!m_executando)
                spbExcluirClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog would treat Esc as a rejection, so during a run the key is kept from it and passed to
// the interrupt button instead.
void TfrmRenovacaoContrato::keyPressEvent(QKeyEvent *event)
{
    // Esc is the interruption while a run goes on, and closes the window otherwise.
    if (event->key() == Qt::Key_Escape && m_executando) {
        if (bbtInterrompe->isEnabled())
            bbtInterrompe->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Close requests can arrive in the middle of a run because the loop pumps events. Such a request
// only asks the run to stop; the window stays open afterwards and has to be closed again.
void TfrmRenovacaoContrato::closeEvent(QCloseEvent *event)
{
    // A run in progress ends at its next contract; the window waits for it.
    if (m_executando) {
        gInterrompeRenovacao = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmRenovacaoContrato::spbExcluirClick()
{
    // selectedItems returns a list of its own, so deleting the rows in the loop below does not
    // disturb the iteration. Deleting an item also takes it out of the tree.
    const QList<QTreeWidgetItem *> selecionados = lsvContratosRenovacao->selectedItems();
    if (selecionados.isEmpty()) {
        ui::showMessage(QStringLiteral("Selecione um contrato para exclusão !"), QStringLiteral("Atenção"),
                        ui::Icon::Information);
        return;
    }
    if (ui::ask(QStringLiteral("Confirma exclusão do(s) contrato(s) selecionado(s) ?"), QStringLiteral("Atencão !!"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    for (QTreeWidgetItem *item : selecionados)
        delete item;   // the row only; the node stays the caller's
}

void TfrmRenovacaoContrato::spbQtdParcelasClick()
{
    QTreeWidgetItem *item = lsvContratosRenovacao->currentItem();
    // Being current is not enough: the row must be selected as well, so the change never hits a
    // row that the user does not see highlighted.
    if (!item || !item->isSelected()) {
        ui::showMessage(QStringLiteral("Selecione um contrato da lista abaixo !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
        return;
    }
    AlteraQuantidade(item);
}

// Common end of the quantity button and the header click. It does nothing for a row without a node
// or during a run, whose loop reads the counts from the nodes.
void TfrmRenovacaoContrato::AlteraQuantidade(QTreeWidgetItem *item)
{
    clContrato *no = ContratoDaLinha(item);
    if (!no || m_executando)
        return;
    TfrmAlteracaoQtd prompt(this);
    prompt.stxQtdAtual->setText(doisDigitosRenovacao(no->QuantidadeParcelas));
    if (MostraAlteracaoQtd(prompt) != QDialog::Accepted)
        return;
    // The count is kept on the node, from which the run hands it to fgRenovaContratoLV; the cell
    // is only its display.
    no->QuantidadeParcelasRenovacao = prompt.NovaQuantidade();
    item->setText(kColunaQtdParcelas, doisDigitosRenovacao(no->QuantidadeParcelasRenovacao));
}

// Only raises the flag. The contract being renewed at that moment is finished, and the loop sees
// the flag before taking the next one.
void TfrmRenovacaoContrato::bbtInterrompeClick()
{
    gInterrompeRenovacao = true;
    bbtFechar->setEnabled(true);
}

// Returns true when every contract still to be renewed has a count above 0. Otherwise it selects
// the offending rows, names them in one message and returns false, so a single missing count holds
// back the whole list. Contracts with Status 9 are left out, as the run skips them too.
bool TfrmRenovacaoContrato::QuantidadesInformadas()
{
    QStringList semQuantidade;
    QList<QTreeWidgetItem *> linhas;
    for (int i = 0; i < lsvContratosRenovacao->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvContratosRenovacao->topLevelItem(i);
        const clContrato *no = ContratoDaLinha(item);
        if (no && no->Status != 9 && no->QuantidadeParcelasRenovacao <= 0) {
            semQuantidade << no->Descricao;
            linhas << item;
        }
    }
    if (semQuantidade.isEmpty())
        return true;
    // The rows are selected, so the quantity button acts on the first of them at once.
    lsvContratosRenovacao->clearSelection();
    // This has to come before the loop: in extended selection, making a row current also selects
    // it and drops the rest of the selection.
    lsvContratosRenovacao->setCurrentItem(linhas.first());
    for (QTreeWidgetItem *item : std::as_const(linhas))
        item->setSelected(true);
    ui::showMessage(QStringLiteral("Contrato(s) sem quantidade de parcelas para a renovação: ") + semQuantidade.join(QStringLiteral(", "))
                        + QStringLiteral(".\nInforme a quantidade em \"Alterar a quantidade de parcelas de aluguel para o "
                                         "contrato\" ou exclua o(s) contrato(s) da lista. Nenhum contrato foi renovado."),
                    QStringLiteral("Atenção !!"), ui::Icon::Error);
    return false;
}

void TfrmRenovacaoContrato::bbtConfirmaRenovacaoClick()
{
    // The event pumping below can deliver another click while the run is still on the stack.
    if (m_executando)
        return;
    // A renewal of no instalments cannot be made: refused for the whole list before the run.
    if (!QuantidadesInformadas())
        return;
    m_executando = true;
    // A stop requested in an earlier run would otherwise end this one before its first contract.
    gInterrompeRenovacao = false;
    bbtFechar->setEnabled(false);
    bbtConfirmaRenovacao->setEnabled(false);
    spbExcluir->setEnabled(false);
    spbQtdParcelas->setEnabled(false);
    bbtInterrompe->setEnabled(true);
    for (QLabel *l : {lbTotalRenovar, lbTotalRenovados, lbTotalNaoRenovados})
        l->setText(seisDigitosRenovacao(0));

    // The rows are taken now: the list cannot change while the run goes on.
    QList<clContrato *> nos;
    for (int i = 0; i < lsvContratosRenovacao->topLevelItemCount(); ++i)
        if (clContrato *no = ContratoDaLinha(lsvContratosRenovacao->topLevelItem(i)))
            nos << no;
    // Rows already at Status 9 are not counted: five rows with one of them at 9 give "000004".
    // This number stays fixed and is the base of the not-renewed counter.
    int aRenovar = 0;
    for (const clContrato *no : nos)
        if (no->Status != 9)
            ++aRenovar;
    lbTotalRenovar->setText(seisDigitosRenovacao(aRenovar));
    // Paints the cleared counters and the changed buttons before the first renewal blocks the
    // thread.
    QCoreApplication::processEvents();

    int renovados = 0;
    bool falhou = false;
    bool interrompida = false;
    for (clContrato *no : nos) {
        // Tested before each contract, so a stop requested during the last one finds nothing left
        // to interrupt and the run ends as a complete one.
        if (gInterrompeRenovacao) {
            interrompida = true;
            break;
        }
        if (no->Status == 9)
            continue;
        // An error that escapes a renewal (a lost connection) is that contract's failure: the
        // run ends its loop as after any failure and the window is usable again.
        bool renovado = false;
        try {
            renovado = fgRenovaContratoLV(no->Isn, no->QuantidadeParcelasRenovacao);
            // A renewal that returns false and one that throws are both logged and both counted as
            // failures, and the loop goes on to the next contract.
            if (!renovado)
                fgNotificaEvento(QStringLiteral("Erro na renovação do Contrato !!"));
        } catch (const std::exception &e) {
            fgNotificaFalhaOperacao(QStringLiteral("Erro na renovação do Contrato !!"), e);
        }
        if (renovado) {
            // The mark on the node makes a second run over the same list skip this contract, so
            // confirming again after a failure or a stop retries only the rest.
            no->Status = 9;
            ++renovados;
        } else {
            falhou = true;
        }
        lbTotalRenovados->setText(seisDigitosRenovacao(renovados));
        // Includes the contracts not reached yet, so it counts down: with 4 to renew it shows 3
        // after the first success and 0 when all succeed. A failure leaves it unchanged.
        lbTotalNaoRenovados->setText(seisDigitosRenovacao(aRenovar - renovados));
        // Repaints the counters and lets a click on the interrupt button, Esc or a close request
        // be handled between two contracts.
        QCoreApplication::processEvents();
    }

    // The window returns to its idle state before the closing message is shown.
    m_executando = false;
    bbtInterrompe->setEnabled(false);
    bbtConfirmaRenovacao->setEnabled(true);
    spbExcluir->setEnabled(true);
    spbQtdParcelas->setEnabled(true);
    // A failure takes precedence over an interruption: if one contract failed and the run was then
    // stopped, only the error message appears. An empty list, or one with every contract at Status
    // 9, reaches the success message.
    if (falhou)
        ui::showMessage(QStringLiteral("Houve Erro em Um Ou Mais Contratos a Renovar !!"), QStringLiteral("Atenção"),
                        ui::Icon::Information);
    else if (interrompida)
        // Stopped before its end: the contracts left are not renewed, so no success is told.
        ui::showMessage(QStringLiteral("Renovação interrompida. Contrato(s) renovado(s): ") + seisDigitosRenovacao(renovados),
                        QStringLiteral("Atenção !!"), ui::Icon::Information);
    else
        ui::showMessage(QStringLiteral("Contrato(s) renovado(s) com sucesso !!"), QStringLiteral("Atenção"),
                        ui::Icon::Information);
    bbtFechar->setEnabled(true);
}
