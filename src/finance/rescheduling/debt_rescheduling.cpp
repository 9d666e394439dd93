/*
 * Spreads the debts of a process over new instalments, lets the user adjust them and saves them in
 * place of the old ones; a separate dialog shows the payments of one account. The opener supplies
 * the accounts, the identifiers and the total, and the calculation then fills Propostas. Deletion,
 * alteration and saving all work on Propostas, while the list on screen mirrors it row for row.
 * The small alteration dialog only hands back a value and a flag, which are applied to one
 * proposal. The payments dialog turns payment parts into rows and takes its totals from the text
 * of those rows.
 */
#include "finance/rescheduling/debt_rescheduling.h"

#include "core/accounts/account.h"
#include "core/accounts/receivable_queries.h"
#include "core/dates/dates.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "properties/entries/batch_entries.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

const QString kMascaraValorParcelamento = QStringLiteral("#,##0.00");

// One mask serves every amount shown here. Several of these texts are parsed back later, so a
// change of mask must still suit the parsing, which drops the dots and takes the comma as the
// decimal mark.
QString formataParcelamento(Currency valor)
{
    return formatCurr(kMascaraValorParcelamento, valor);
}

// Enter moves to the next control, as in the other dialogs of the process editor.
bool enterAvancaParcelamento(QWidget *janela, QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad; both count.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // With a push button focused the answer is false, so the key goes on to QDialog, which can
    // press the button. Tool buttons are not QPushButtons, so on them Enter moves the focus on
    // instead of clicking.
    return !qobject_cast<QPushButton *>(janela->focusWidget());
}

} // namespace

Currency fgValorDigitadoParcelamento(const QString &texto)
{
    return fgValorDigitadoLancamento(texto);
}

// --- "Alteração de Conta de Parcelamento" ------------------------------------------------

TfrmAlteraDadosParcelamento::TfrmAlteraDadosParcelamento(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlteraDadosParcelamento"));
    setWindowTitle(QStringLiteral("Alteração de Conta de Parcelamento"));
    auto *raiz = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Valor Atual:"), this), 0, 0);
    stxValorAtual = new QLabel(this);
    stxValorAtual->setObjectName(QStringLiteral("stxValorAtual"));
    stxValorAtual->setFrameShape(QFrame::StyledPanel);
    grade->addWidget(stxValorAtual, 0, 1);
    auto *rotuloNovo = new QLabel(QStringLiteral("Novo valor:"), this);
    grade->addWidget(rotuloNovo, 1, 0);
    medNovoValor = new QLineEdit(this);
    medNovoValor->setObjectName(QStringLiteral("medNovoValor"));
    // The pattern limits the characters, not the shape of the number: an empty text or "0,00"
    // passes it. That is why btConfirmaClick checks the value again.
    medNovoValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), medNovoValor));
    rotuloNovo->setBuddy(medNovoValor);
    grade->addWidget(medNovoValor, 1, 1);
    raiz->addLayout(grade);
    rdgTipoRepasse = new RadioGroup(QStringLiteral("Repassa ?"), this);
    rdgTipoRepasse->setObjectName(QStringLiteral("rdgTipoRepasse"));
    // The order matters: index 0 means that the amount is passed on, both in DefineDados and in
    // btConfirmaClick.
    rdgTipoRepasse->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    rdgTipoRepasse->setColumns(2);
    raiz->addWidget(rdgTipoRepasse);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btConfirma = new QPushButton(QStringLiteral("C&onfirma"), this);
    btConfirma->setObjectName(QStringLiteral("btConfirma"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    botoes->addWidget(btConfirma);
    botoes->addWidget(btCancelar);
    raiz->addLayout(botoes);
    connect(btConfirma, &QPushButton::clicked, this, &TfrmAlteraDadosParcelamento::btConfirmaClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the label and the choice are filled. The field for the new value stays empty, so the user
// has to type an amount even when only the choice changes.
void TfrmAlteraDadosParcelamento::DefineDados(Currency valorAtual, bool repassa)
{
    stxValorAtual->setText(formataParcelamento(valorAtual));
    rdgTipoRepasse->setItemIndex(repassa ? 0 : 1);
}

// NovoValor and Repassa are set just before accept(), once both checks have passed. The caller may
// therefore read them only after the dialog was accepted; after a cancel they don't hold the
// user's input.
void TfrmAlteraDadosParcelamento::btConfirmaClick()
{
    if (medNovoValor->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Informe um valor válido !!"), QStringLiteral("Atenção"), ui::Icon::Error);
        medNovoValor->setFocus();
        return;
    }
    QString limpo = medNovoValor->text().trimmed();
    // The dot is only a thousands separator here: "1.234,56" becomes "1234,56" before it is
    // parsed.
    limpo.remove(u'.');
    const Currency valor = fgValorDigitadoParcelamento(limpo);
    // Catches texts that are not empty but amount to nothing, such as "0,00".
    if (!(valor > Currency())) {
        ui::showMessage(QStringLiteral("Valor não pode ser igual a zero !!"), QStringLiteral("Atenção"), ui::Icon::Error);
        medNovoValor->setFocus();
        return;
    }
    NovoValor = valor;
    Repassa = rdgTipoRepasse->itemIndex() == 0;
    accept();
}

void TfrmAlteraDadosParcelamento::keyPressEvent(QKeyEvent *event)
{
    if (enterAvancaParcelamento(this, event))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

// --- "Reparcelamento de dívidas" ----------------------------------------------------------

TfrmParcelamentoDividas::TfrmParcelamentoDividas(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParcelamentoDividas"));
    setWindowTitle(QStringLiteral("Reparcelamento de dívidas"));
    resize(620, 430);
    auto *raiz = new QVBoxLayout(this);

    auto *dados = new QGridLayout;
    auto *rotuloTotal = new QLabel(QStringLiteral("Valor Total (R$) "), this);
    medValorTotal = new MaskEdit(this);
    medValorTotal->setObjectName(QStringLiteral("medValorTotal"));
    medValorTotal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), medValorTotal));
    rotuloTotal->setBuddy(medValorTotal);
    auto *rotuloQtd = new QLabel(QStringLiteral("Qtd. Parcelas"), this);
    medQtdParcelas = new QLineEdit(this);
    medQtdParcelas->setObjectName(QStringLiteral("medQtdParcelas"));
    // At most three digits, so the quantity lies between 0 and 999. An empty field is also
    // accepted and is read as 0 by btCalcularClick.
    medQtdParcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), medQtdParcelas));
    rotuloQtd->setBuddy(medQtdParcelas);
    auto *rotuloVenc = new QLabel(QStringLiteral("Venc. inicial"), this);
    medVencimentoInicial = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medVencimentoInicial->setObjectName(QStringLiteral("medVencimentoInicial"));
    rotuloVenc->setBuddy(medVencimentoInicial);
    dados->addWidget(rotuloTotal, 0, 0);
    dados->addWidget(rotuloQtd, 0, 1);
    dados->addWidget(rotuloVenc, 0, 2);
    dados->addWidget(medValorTotal, 1, 0);
    dados->addWidget(medQtdParcelas, 1, 1);
    dados->addWidget(medVencimentoInicial, 1, 2);
    btCalcular = new QPushButton(QStringLiteral("C&alcular reparcelamento"), this);
    btCalcular->setObjectName(QStringLiteral("btCalcular"));
    dados->addWidget(btCalcular, 1, 3);
    raiz->addLayout(dados);

    // Fixed at "Priorizar Adm.": kept for its value, never shown.
    rgrTipoRepasse = new RadioGroup(QStringLiteral("Tipo de repasse"), this);
    rgrTipoRepasse->setObjectName(QStringLiteral("rgrTipoRepasse"));
    rgrTipoRepasse->setItems({QStringLiteral("Proporcional"), QStringLiteral("Priorizar Adm.")});
    rgrTipoRepasse->setItemIndex(1);
    // The group is a child of the dialog but is in no layout, so unless hidden it would appear
    // over the other controls at the top left corner.
    rgrTipoRepasse->setVisible(false);

    auto *meio = new QHBoxLayout;
    lsvListaReparcelamento = new QTreeWidget(this);
    lsvListaReparcelamento->setObjectName(QStringLiteral("lsvListaReparcelamento"));
    lsvListaReparcelamento->setRootIsDecorated(false);
    // Several rows can be selected for deletion, while an alteration applies to the current row
    // only.
    lsvListaReparcelamento->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AlteraItem writes to columns 2 and 3 by number, so the value and the pass-on flag must keep
    // these places.
    lsvListaReparcelamento->setHeaderLabels({QStringLiteral("Vencimento"), QStringLiteral("Tipo de lançamento"),
                                             QStringLiteral("Valor (R$)"), QStringLiteral("Repassar ?")});
    lsvListaReparcelamento->setColumnWidth(1, 240);
    meio->addWidget(lsvListaReparcelamento, 1);
    auto *lado = new QVBoxLayout;
    spbExcluir = new QToolButton(this);
    spbExcluir->setObjectName(QStringLiteral("spbExcluir"));
    spbExcluir->setText(QStringLiteral("Excluir"));
    spbExcluir->setToolTip(QStringLiteral("Excluir conta da lista"));
    spbAlterar = new QToolButton(this);
    spbAlterar->setObjectName(QStringLiteral("spbAlterar"));
    spbAlterar->setText(QStringLiteral("Alterar"));
    spbAlterar->setToolTip(QStringLiteral("Alterar dados do ítem selecionado"));
    lado->addWidget(spbExcluir);
    lado->addWidget(spbAlterar);
    lado->addStretch();
    meio->addLayout(lado);
    raiz->addLayout(meio, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), this));
    stxTotal = new QLabel(this);
    stxTotal->setObjectName(QStringLiteral("stxTotal"));
    stxTotal->setMinimumWidth(110);
    stxTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stxTotal->setFrameShape(QFrame::StyledPanel);
    rodape->addWidget(stxTotal);
    rodape->addStretch();
    bbtConfirma = new QPushButton(QStringLiteral("&Processar"), this);
    bbtConfirma->setObjectName(QStringLiteral("bbtConfirma"));
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    rodape->addWidget(bbtConfirma);
    rodape->addWidget(BitBtn2);
    raiz->addLayout(rodape);

    // Needs the list and both tool buttons to exist already. The list is still empty at this
    // point, so both buttons start disabled.
    habilitaBotoes();
    connect(btCalcular, &QPushButton::clicked, this, &TfrmParcelamentoDividas::btCalcularClick);
    connect(spbExcluir, &QToolButton::clicked, this, &TfrmParcelamentoDividas::spbExcluirClick);
    connect(spbAlterar, &QToolButton::clicked, this, &TfrmParcelamentoDividas::spbAlterarClick);
    connect(bbtConfirma, &QPushButton::clicked, this, &TfrmParcelamentoDividas::bbtConfirmaClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(lsvListaReparcelamento, &QTreeWidget::itemClicked, this,
            [this] { spbExcluir->setEnabled(lsvListaReparcelamento->topLevelItemCount() > 0); });
    connect(medValorTotal, &QLineEdit::editingFinished, this, [this] {
        // An empty field is left empty; parsing it would give 0 and put a zero amount in front of
        // the user. Otherwise the text is rewritten in the common format, so "1234,5" gets its two
        // decimals.
        if (!medValorTotal->text().trimmed().isEmpty())
            medValorTotal->setText(formataParcelamento(fgValorDigitadoParcelamento(medValorTotal->text().remove(u'.'))));
    });
    connect(medVencimentoInicial, &QLineEdit::editingFinished, this, [this] {
        fgValidaDataEditOpcional(medVencimentoInicial);
    });

    // The default runs the dialog modally and reports true only for a confirmed one. It is set
    // last in the constructor and can be replaced at any time before spbAlterarClick uses it.
    ExecutaAlteracao = [](TfrmAlteraDadosParcelamento &dialogo) { return dialogo.exec() == QDialog::Accepted; };
}

// The field's text is the only place where the total is kept. btCalcularClick parses it again, so
// the calculation uses whatever the user has left there.
void TfrmParcelamentoDividas::DefineValorTotal(Currency total)
{
    medValorTotal->setText(formataParcelamento(total));
}

// Depends on the number of rows, not on the selection. The click handlers therefore still have to
// cope with no row being selected or current.
void TfrmParcelamentoDividas::habilitaBotoes()
{
    const bool temItens = lsvListaReparcelamento->topLevelItemCount() > 0;
    spbExcluir->setEnabled(temItens);
    spbAlterar->setEnabled(temItens);
}

// Redraws everything from Propostas and must follow each change in its number or order of items,
// because the handlers use a row's index as the index of the proposal. The buttons come last,
// since they depend on the new row count.
void TfrmParcelamentoDividas::mostraLista()
{
    fgMostraPropostas(lsvListaReparcelamento, Propostas);
    Currency total;
    for (const auto &p : Propostas)
        total += p->ValorDevido;
    stxTotal->setText(formataParcelamento(total));
    habilitaBotoes();
}

// Calculates the proposals from the three fields and shows them. Earlier deletions and alterations
// are not carried over to the new calculation by this method.
void TfrmParcelamentoDividas::btCalcularClick()
{
    QString textoTotal = medValorTotal->text();
    textoTotal.remove(u'.');
    const Currency total = fgValorDigitadoParcelamento(textoTotal);
    // toInt() gives 0 for an empty field, and that 0 is passed on as the quantity.
    const int quantidade = medQtdParcelas->text().trimmed().toInt();
    // A text that is not a complete, real date yields an invalid QDate, which goes to the
    // calculation unchanged.
    const QDate vencimento = QDate::fromString(medVencimentoInicial->text(), QStringLiteral("dd/MM/yyyy"));
    Currency proposto;
    fgCalculaParcelamentoDividas(Contas, quantidade, Propostas, kParcelamentoGarantias, vencimento, total, proposto);
    mostraLista();
    // Replaces the sum that mostraLista has just written with the total returned by the
    // calculation, so this line must stay after that call. Later deletions and alterations show
    // the sum of the rows again.
    stxTotal->setText(formataParcelamento(proposto));
}

// Removes the selected rows from Propostas only; the accounts in Contas are not touched. The
// indices are collected before the question and before anything is erased, while rows and
// proposals still match.
void TfrmParcelamentoDividas::spbExcluirClick()
{
    QList<int> indices;
    for (QTreeWidgetItem *item : lsvListaReparcelamento->selectedItems())
        indices << lsvListaReparcelamento->indexOfTopLevelItem(item);
    if (indices.isEmpty())
        return;
    // No is the default answer, so a hasty Enter does not delete.
    if (ui::ask(QStringLiteral("Confirma exclusão da conta selecionada ?"), QStringLiteral("Atenção"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    // Erasing from the highest index down keeps the remaining indices valid. With rows 1 and 3 of
    // five selected, 3 goes first and 1 still points to the right item; erasing 1 first would move
    // the old 3 to index 2, and the next erase would hit the old 4.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    for (const int i : indices)
        Propostas.erase(Propostas.begin() + i);
    mostraLista();
}

// Lets the user edit the current row in a dialog that starts from the proposal's own value and
// flag, not from the cell texts. A cancelled dialog changes nothing.
void TfrmParcelamentoDividas::spbAlterarClick()
{
    QTreeWidgetItem *item = lsvListaReparcelamento->currentItem();
    if (!item)
        return;
    const int indice = lsvListaReparcelamento->indexOfTopLevelItem(item);
    // The index is about to be used on Propostas, so it must be valid there and not just in the
    // widget. indexOfTopLevelItem gives -1 for an item that is not at the top level.
    if (indice < 0 || indice >= static_cast<int>(Propostas.size()))
        return;
    TfrmAlteraDadosParcelamento dialogo(this);
    dialogo.DefineDados(Propostas.at(static_cast<size_t>(indice))->ValorDevido,
                        Propostas.at(static_cast<size_t>(indice))->PreContratada);
    if (ExecutaAlteracao(dialogo))
        AlteraItem(indice, dialogo.NovoValor, dialogo.Repassa);
}

// Expects an index valid for both Propostas and the list. The proposal is changed first, as it is
// what bbtConfirmaClick saves; then the two affected cells are rewritten without redrawing the
// list.
void TfrmParcelamentoDividas::AlteraItem(int indice, Currency valor, bool repassa)
{
    clRegConta &conta = *Propostas.at(static_cast<size_t>(indice));
    conta.ValorDevido = valor;
    // PreContratada carries the pass-on choice of a proposal; spbAlterarClick reads the same field
    // to preset the dialog.
    conta.PreContratada = repassa;
    QTreeWidgetItem *item = lsvListaReparcelamento->topLevelItem(indice);
    item->setText(2, formataParcelamento(valor));
    item->setText(3, repassa ? QStringLiteral("Sim") : QStringLiteral("Não"));
    // Summed afresh from the proposals, so the label also stops showing the total that the
    // calculation had returned.
    Currency total;
    for (const auto &p : Propostas)
        total += p->ValorDevido;
    stxTotal->setText(formataParcelamento(total));
}

// Saves the proposals in place of the debts and closes the dialog whatever the outcome, accepted
// or rejected. Only an empty list keeps it open, so that the user can calculate again.
void TfrmParcelamentoDividas::bbtConfirmaClick()
{
    // Replacing the debts by nothing would cancel every old account and create none.
    if (Propostas.empty()) {
        ui::showMessage(QStringLiteral("Não existem parcelas para o reparcelamento !!"), QStringLiteral("Atenção !!"),
                        ui::Icon::Error);
        return;
    }
    bool ok = false;
    try {
        // The rescheduling and its event stand or fall together.
        OwnedTransaction transacao(DM_GER->DB);
        // A false result skips both the event and the commit, and ends in the same failure message
        // as an exception, but without a log entry.
        if (fgReparcelaDividas(IsnContrato, IsnProcesso, Contas, Propostas)) {
            fgGravaEvento(6025, QStringLiteral("Parcelamento de dívidas - ") + DescricaoProcesso, gPesIsnUsuario, 0, 0, 0);
            transacao.commit();
            // Set only after commit() has returned, so a commit that throws is reported as a
            // failure.
            ok = true;
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        ok = false;
    }
    // The messages wait until the try block has ended and the transaction object is gone, so no
    // transaction stays open while the user reads them.
    if (ok) {
        ui::showMessage(QStringLiteral("Parcelamento Efetuado Com Sucesso"), QStringLiteral("Atenção"),
                        ui::Icon::Information);
        accept();
    } else {
        ui::showMessage(QStringLiteral("Problemas No Parcelamento. Operação Não Efetuada"), QStringLiteral("Atenção"),
                        ui::Icon::Information);
        reject();
    }
}

void TfrmParcelamentoDividas::keyPressEvent(QKeyEvent *event)
{
    if (enterAvancaParcelamento(this, event))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

// --- "Pagamentos" ------------------------------------------------------------------------

QVector<LinhaPagamentoConta> fgLinhasPagamentoConta(const clRegConta &conta)
{
    QVector<LinhaPagamentoConta> linhas;
    // A zero Quitacao marks the account as open, and it gets no rows even if Pagamentos has
    // entries.
    if (conta.Quitacao == 0)
        return linhas;
    for (const clRegParcelaPagamento &parte : conta.Pagamentos) {
        LinhaPagamentoConta l;
        l.data = parte.DataPagamento;
        l.multa = parte.ValorMulta;
        // Collects what is to be taken off the part's value. It is kept apart from l.desconto,
        // which is only the figure shown in the row.
        Currency deduzir = parte.ValorDesconto;
        if (parte.ValorJuros < Currency()) {
            // A negative interest is a discount.
            l.juros = Currency();
            l.desconto = -parte.ValorJuros;
            // Subtracting the negative interest adds its size to the deduction: with a discount of
            // 0 and interest of -5, deduzir is 0 - (-5) = 5, the interest column shows 0 and the
            // discount column 5.
            deduzir = parte.ValorDesconto - parte.ValorJuros;
        } else {
            l.juros = parte.ValorJuros;
            l.desconto = parte.ValorDesconto;
        }
        l.valor = fgCalculaValorPagamentoConta(conta.Isn, parte.ValorOriginal, parte.ValorCorrecao, Currency(), Currency(),
                                               Currency(), deduzir);
        // The discount is not subtracted here because deduzir already went into the calculation of
        // l.valor. Negative interest was set to zero above for the same reason, or it would count
        // twice.
        l.total = l.valor + l.juros + l.multa;
        l.pagIsn = parte.IsnPagamento;
        linhas.append(l);
    }
    return linhas;
}

TfrmDetalhesPgtoConta::TfrmDetalhesPgtoConta(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetalhesPgtoConta"));
    setWindowTitle(QStringLiteral("Pagamentos"));
    resize(640, 320);
    auto *raiz = new QVBoxLayout(this);
    lsvPagamentos = new QTreeWidget(this);
    lsvPagamentos->setObjectName(QStringLiteral("lsvPagamentos"));
    lsvPagamentos->setRootIsDecorated(false);
    lsvPagamentos->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Valor(R$)"), QStringLiteral("Juros(R$)"),
                                    QStringLiteral("Multa(R$)"), QStringLiteral("Desconto(R$)"), QStringLiteral("Total(R$)"),
                                    QStringLiteral("Cód. Pgto")});
    raiz->addWidget(lsvPagamentos, 1);
    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("Totais:"), this));
    // Builds one total label and adds it to the footer at once, so the order of the calls below is
    // the order on screen. It follows the money columns of the list.
    const auto total = [&](const char *nome) {
        auto *l = new QLabel(QStringLiteral("0,00"), this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(80);
        totais->addWidget(l);
        return l;
    };
    stxTotal = total("stxTotal");
    stxTotalJuros = total("stxTotalJuros");
    stxTotalMulta = total("stxTotalMulta");
    stxTotalDesconto = total("stxTotalDesconto");
    stxTotalGeral = total("stxTotalGeral");
    totais->addStretch();
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    totais->addWidget(btFechar);
    raiz->addLayout(totais);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// Can be called again for another account: the old rows are cleared first, and an account without
// rows brings all totals back to zero.
void TfrmDetalhesPgtoConta::DefineConta(const clRegConta &conta)
{
    lsvPagamentos->clear();
    for (const LinhaPagamentoConta &l : fgLinhasPagamentoConta(conta)) {
        auto *item = new QTreeWidgetItem(lsvPagamentos);
        item->setText(0, l.data.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(1, formataParcelamento(l.valor));
        item->setText(2, formataParcelamento(l.juros));
        item->setText(3, formataParcelamento(l.multa));
        item->setText(4, formataParcelamento(l.desconto));
        item->setText(5, formataParcelamento(l.total));
        // Pads the payment key with zeros to nine digits, so 42 is shown as 000000042.
        item->setText(6, QStringLiteral("%1").arg(l.pagIsn, 9, 10, QLatin1Char('0')));
        // Columns 1 to 5 hold the money and line up on the right; the date and the payment code
        // keep the default alignment.
        for (int c = 1; c <= 5; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    AtualizaTotais();
}

// Reads the amounts back from the cells, so the totals are the sums of the figures as displayed,
// with their two decimals. The sums start from zero on each call, which makes repeated calls
// harmless.
void TfrmDetalhesPgtoConta::AtualizaTotais()
{
    Currency somas[5];
    for (int i = 0; i < lsvPagamentos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvPagamentos->topLevelItem(i);
        for (int c = 0; c < 5; ++c) {
            // Column 0 is the date, so sum c belongs to column c + 1: somas[0] is the value column
            // and somas[4] the row totals.
            QString texto = item->text(c + 1);
            texto.remove(u'.');
            somas[c] += fgValorDigitadoParcelamento(texto);
        }
    }
    // Must follow the column order. stxTotal takes the sum of the value column, while the grand
    // total goes to stxTotalGeral.
    QLabel *rotulos[5] = {stxTotal, stxTotalJuros, stxTotalMulta, stxTotalDesconto, stxTotalGeral};
    for (int c = 0; c < 5; ++c)
        rotulos[c]->setText(formataParcelamento(somas[c]));
}

// Recalculates the totals whenever the window becomes active, then still passes the event on,
// because QDialog has its own handling to do.
bool TfrmDetalhesPgtoConta::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        AtualizaTotais();
    return QDialog::event(e);
}
