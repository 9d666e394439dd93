/*
 * Builds two read-only list dialogs, one for accounts and one for cheques, plus the text helpers
 * they share with the printed report. Both constructors fill their list once and don't refresh it.
 * The accounts dialog keeps a reference to the caller's vector and stores in each row the index of
 * its account; the details menu and the print button go back through that index to reach the
 * object. The vector must therefore outlive the dialog and keep its order and size while it is
 * open.
 */
#include "people/tenants/tenant_details.h"

#include "core/accounts/account.h"
#include "core/accounts/account_details_dialog.h"
#include "core/services/system_log.h"
#include "people/tenants/tenant_accounts_report.h"
#include "platform/format/number_format.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Pads with zeros to six digits: 42 becomes 000042. The width is a minimum, so 1234567 is shown
// whole.
QString seisDigitos(qsizetype n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString dinheiro(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

// An invalid date gives an empty cell.
QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The count line above a list: its caption and the number.
QLabel *linhaQuantidade(QVBoxLayout *layout, const QString &texto, const char *nome, qsizetype quantidade, QWidget *pai)
{
    // The row is a bare layout; the labels belong to pai, and the layout joins the parent layout
    // only at the end. The returned label shows the count taken now and isn't updated later.
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(texto, pai));
    auto *valor = new QLabel(seisDigitos(quantidade), pai);
    valor->setObjectName(QLatin1String(nome));
    valor->setFrameShape(QFrame::Panel);
    valor->setFrameShadow(QFrame::Sunken);
    valor->setMargin(2);
    linha->addWidget(valor);
    linha->addStretch();
    layout->addLayout(linha);
    return valor;
}

QTreeWidget *lista(const char *nome, const QStringList &titulos, QWidget *pai)
{
    auto *l = new QTreeWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(titulos);
    l->setAlternatingRowColors(true);
    return l;
}

} // namespace

// Scans the payment parts in whatever order they come and keeps the greatest valid date. Parts
// dated 20/02, no date and 05/03 of one year give 05/03; no parts, or none with a date, give a
// null date, which callers must test before formatting.
QDate fgDataUltimoPagamento(const clRegConta &conta)
{
    QDate ultima;
    for (const clRegParcelaPagamento &p : conta.Pagamentos)
        if (p.DataPagamento.isValid() && (!ultima.isValid() || p.DataPagamento > ultima))
            ultima = p.DataPagamento;
    return ultima;
}

// Short wording for the list column. Codes outside 0 to 3 give an empty text.
QString fgSituacaoContaLista(int quitacao)
{
    switch (quitacao) {
    case 0: return QStringLiteral("Não quitado");
    case 1: return QStringLiteral("Parc. quitado");
    case 2: return QStringLiteral("Quitado");
    case 3: return QStringLiteral("Parcelada");
    default: return {};
    }
}

// The report has its own wording: code 1 is written out in full, and code 3, which the list shows
// as "Parcelada", falls to the default and prints blank.
QString fgSituacaoContaRelatorio(int quitacao)
{
    switch (quitacao) {
    case 0: return QStringLiteral("Não quitado");
    case 1: return QStringLiteral("Parcialmente quitado");
    case 2: return QStringLiteral("Quitado");
    default: return {};
    }
}

// Codes start at 1, so a TRegCheque still holding its default Situacao of 0 shows a blank state.
QString fgSituacaoCheque(int situacao)
{
    switch (situacao) {
    case 1: return QStringLiteral("Em Carteira");
    case 2: return QStringLiteral("Recebido/Pago");
    case 3: return QStringLiteral("Devolvido");
    default: return {};
    }
}

// m_contas is bound to the caller's vector, not copied, so passing a temporary would leave the
// slots with a dangling reference.
TfrmMostraContasInquilino::TfrmMostraContasInquilino(const std::vector<std::unique_ptr<clRegConta>> &contas,
                                                     QString nomePessoa, QWidget *parent)
    : QDialog(parent), m_contas(contas), m_nomePessoa(std::move(nomePessoa))
{
    setObjectName(QStringLiteral("frmMostraContasInquilino"));
    setWindowTitle(QStringLiteral("Contas - Perfil do Inquilino"));
    auto *layout = new QVBoxLayout(this);
    stxQtdContas = linhaQuantidade(layout, QStringLiteral("Qtd de Contas:"), "stxQtdContas", qsizetype(contas.size()), this);
    lsvContas = lista("lsvContas",
                      {QStringLiteral(" Nº do Título"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento"),
                       QStringLiteral("            Tipo de Lançamento"), QStringLiteral("Val. Devido (R$)"),
                       QStringLiteral("Val. Pago (R$) "), QStringLiteral("Situação")},
                      this);
    for (size_t i = 0; i < contas.size(); ++i) {
        const clRegConta &c = *contas[i];
        // The paid column is the sum of four parts: 100.00 + 5.00 + 2.00 + 3.00 shows 110.00. The
        // due column takes ValorDevido, whereas the report prints ValorAtual.
        auto *item = new QTreeWidgetItem(
            lsvContas, {seisDigitos(c.Isn), textoData(c.DataVencimento), textoData(fgDataUltimoPagamento(c)), c.Descricao,
                        dinheiro(c.ValorDevido), dinheiro(c.PagoOriginal + c.PagoCorrecao + c.PagoJuros + c.PagoMulta),
                        fgSituacaoContaLista(c.Quitacao)});
        // The row carries its position in m_contas rather than a pointer; both slots read it back
        // from column 0 with the same role, so these must change together.
        item->setData(0, Qt::UserRole, qulonglong(i));
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Widths are fitted after the rows exist, because they are measured from the cell contents.
    for (int i = 0; i < lsvContas->columnCount(); ++i)
        lsvContas->resizeColumnToContents(i);
    layout->addWidget(lsvContas, 1);

    pmnuContas = new QMenu(this);
    pmnuContas->setObjectName(QStringLiteral("pmnuContas"));
    pmnuContas->addAction(QStringLiteral("Detalhes da Conta"), this, [this] { pmniDetalhesClick(); })
        ->setObjectName(QStringLiteral("pmniDetalhes"));
    lsvContas->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position relative to the viewport, so the viewport has to map it; mapping
    // from the tree itself would shift the menu by the header height.
    connect(lsvContas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnuContas->popup(lsvContas->viewport()->mapToGlobal(p)); });

    btnImprimir = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // Push buttons in a QDialog are auto-default; turning that off keeps Enter from starting a
    // print.
    btnImprimir->setAutoDefault(false);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    layout->addLayout(botoes);
    resize(820, 420);
}

void TfrmMostraContasInquilino::pmniDetalhesClick()
{
    // There is no current item when the list is empty or nothing has been selected, so the message
    // replaces an index lookup that would have no row.
    QTreeWidgetItem *item = lsvContas->currentItem();
    if (!item) {
        fgMostraMensagem(QStringLiteral("Conta não selecionada !!"), QStringLiteral("Erro !!"), 3);
        return;
    }
    TfrmDetalhamentoContas detalhes(this);
    detalhes.MostraConta(*m_contas[size_t(item->data(0, Qt::UserRole).toULongLong())]);
    detalhes.exec();
}

void TfrmMostraContasInquilino::btnImprimirClick()
{
    // Gathers the accounts in row order as borrowed pointers; the dialog's owner keeps the
    // objects. The report is a local that dies when this method returns, so its callbacks are
    // usable only during preview().
    std::vector<const clRegConta *> contas;
    for (int i = 0; i < lsvContas->topLevelItemCount(); ++i)
        contas.push_back(m_contas[size_t(lsvContas->topLevelItem(i)->data(0, Qt::UserRole).toULongLong())].get());
    TfrmRelContasInquilino relatorio(std::move(contas), m_nomePessoa);
    relatorio.RR_REL.preview(this);
}

TfrmMostraChequesInquilino::TfrmMostraChequesInquilino(const std::vector<TRegCheque> &cheques, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMostraChequesInquilino"));
    setWindowTitle(QStringLiteral("Cheques usados nos pagamentos - Perfil do Inquilino"));
    auto *layout = new QVBoxLayout(this);
    stxQtdCheques = linhaQuantidade(layout, QStringLiteral("Qtd de Cheques:"), "stxQtdCheques", qsizetype(cheques.size()), this);
    lsvCheques = lista("lsvCheques",
                       {QStringLiteral("  Emissão"), QStringLiteral("                           Titular"),
                        QStringLiteral("Nº do Cheque"), QStringLiteral("Valor (R$)     "), QStringLiteral("Nº Conta     "),
                        QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Situação")},
                       this);
    // Each cheque is turned into cell text here and the vector isn't kept, so unlike the accounts
    // dialog this one doesn't need its source afterwards.
    for (const TRegCheque &c : cheques) {
        auto *item = new QTreeWidgetItem(lsvCheques, {c.Emissao, c.Titular, c.Numero, dinheiro(c.Valor), c.NumeroConta,
                                                      c.Banco, c.Agencia, fgSituacaoCheque(c.Situacao)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int i = 0; i < lsvCheques->columnCount(); ++i)
        lsvCheques->resizeColumnToContents(i);
    layout->addWidget(lsvCheques, 1);
    resize(820, 380);
}
