/*
 * Lets the user settle the end of a contract: it lists the rent instalments per property and the
 * pending accounts, takes changed amounts and options, and passes them to the settlement. The
 * caller sets Contrato and TipoProcedimento before showing the dialog; the first show event then
 * has the settlement fill Imoveis and Contas. The widgets mirror those two vectors row by row, and
 * amount edits are written to the vectors, which are what the confirmation sends. Confirming runs
 * a chain of refusals and questions, then looks for registered entries still running on the
 * properties, and closes the dialog only when the settlement reports success.
 */
#include "contracts/rescission/rescission_dialog.h"

#include "contracts/settlement/contract_kinds.h"
#include "contracts/settlement/key_list.h"
#include "core/forms/record_dialog.h"
#include "core/forms/rights.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kAtencaoCancelamento = QStringLiteral("Atenção !!");

// The property list paints each entry over the two sections of the header above it: the
// property on the left of the first, the amount on the right of the second.
class DesenhoImovelCancelamento : public QStyledItemDelegate
{
public:
    // The dialog is also passed as QObject parent because setItemDelegate does not take ownership;
    // the delegate is deleted with the dialog it points to.
    DesenhoImovelCancelamento(TfrmCancelamentoContratoLV *dono) : QStyledItemDelegate(dono), m_dono(dono) {}

    // Reads the entry straight from Imoveis by row number, not from the item's own text, so the
    // list widget and the vector must keep the same order. A changed amount shows up with a plain
    // repaint.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // PreencheListas releases and refills the vector before it clears the widget, so a repaint
        // in between may ask for a row that has no entry; such a row is left blank.
        const int linha = index.row();
        if (linha < 0 || linha >= int(m_dono->Imoveis.size()))
            return;
        const ItemParcela &item = m_dono->Imoveis[std::size_t(linha)];
        // The view uses one painter for its rows, so the pen set here must not leak into the next
        // one.
        p->save();
        const bool selecionado = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selecionado ? option.palette.highlight() : option.palette.base());
        p->setPen(selecionado ? option.palette.highlightedText().color() : option.palette.text().color());
        QHeaderView *h = m_dono->hdrcImoveisNegociacao;
        const int margem = 4;
        // Both rectangles follow the header's current section positions, less a margin on each
        // side. With the first section at its initial 470 pixels, the text starts 4 pixels in and
        // gets 470 - 8 = 462 pixels.
        const QRect texto(option.rect.left() + h->sectionPosition(0) + margem, option.rect.top(),
                          h->sectionSize(0) - 2 * margem, option.rect.height());
        const QRect valor(option.rect.left() + h->sectionPosition(1) + margem, option.rect.top(),
                          h->sectionSize(1) - 2 * margem, option.rect.height());
        // Cut with an ellipsis, because drawText alone would let a long property text run into the
        // amount.
        p->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(item.Texto, Qt::ElideRight, texto.width()));
        p->drawText(valor, Qt::AlignRight | Qt::AlignVCenter, formatCurr(QStringLiteral("#,##0.00"), item.Parcela.Valor));
        p->restore();
    }

    // The width is nominal, since paint takes its columns from the header; only the height, the
    // font plus 6 pixels, shapes the row.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(100, option.fontMetrics.height() + 6);
    }

private:
    // Not owned; supplies both the entries and the header geometry.
    TfrmCancelamentoContratoLV *m_dono;
};

// Shared by the two windows, so both lists carry the object name lsvContas. The callers set the
// column widths, which hold because the last section is not stretched.
QTreeWidget *listaContasCancelamento(QWidget *pai, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setObjectName(QStringLiteral("lsvContas"));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setAllColumnsShowFocus(true);
    // A header emits sectionClicked only while its sections are clickable, and AlteraValorConta is
    // started by that signal.
    l->header()->setSectionsClickable(true);
    l->header()->setStretchLastSection(false);
    return l;
}

} // namespace

// --- Registered entries ---------------------------------------------------------------

std::vector<LancamentoRegistrado> fgLancamentosRegistradosVigentes(const QVector<int> &imoveis, const QDate &data)
{
    // The list starts with 0, so a contract without properties asks for none.
    QVector<int> chaves{0};
    // Properties 12 and 15 give the keys 0, 12, 15. The same list must go to both em and atribui,
    // or the clause and its bound values would differ in number.
    chaves += imoveis;
    PoolQuery q;
    // The text from em has to complete the condition after LIM.IMO_ISN, as the next piece starts
    // directly with ORDER BY. There is no date condition here: ended entries are fetched too and
    // dropped in the loop.
    q->sql(QStringLiteral("SELECT LIM.LIM_TIP, LIM.IMO_ISN, TPL.TPL_DES, LIM.LIM_DAT_INI, LIM.LIM_QTD, LIM.LIM_VAL "
                          "FROM TAB_LIM LIM INNER JOIN TAB_TPL TPL ON TPL.TPL_ISN = LIM.TPL_ISN "
                          "WHERE LIM.IMO_ISN") + lista_chaves::em(chaves)
           + QStringLiteral("ORDER BY LIM.IMO_ISN, TPL.TPL_DES, LIM.LIM_ISN"));
    lista_chaves::atribui(*q, chaves);
    q->open();
    std::vector<LancamentoRegistrado> r;
    for (; !q->eof(); q->next()) {
        LancamentoRegistrado l;
        l.Tipo = q->field(QStringLiteral("LIM_TIP")).asInteger();
        l.IsnImovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
        l.Descricao = q->field(QStringLiteral("TPL_DES")).asString();
        l.Inicio = q->field(QStringLiteral("LIM_DAT_INI")).asDate();
        // Counted in months from the start: a start on 10 January with a quantity of 12 runs to 10
        // January of the next year, so that day still counts and the 11th does not. Entries
        // without a valid start are dropped.
        l.Quantidade = q->field(QStringLiteral("LIM_QTD")).asInteger();
        l.Valor = q->field(QStringLiteral("LIM_VAL")).asCurrency();
        // Still running: the start plus its months on or after the date.
        if (l.Inicio.isValid() && l.Inicio.addMonths(l.Quantidade) >= data)
            r.push_back(l);
    }
    q->close();
    return r;
}

// Builds an empty window; Mostra must fill it before it is shown. The buttons only accept or
// reject, and the caller reads the answer from the dialog's result.
TfrmLancamentosRegistrados::TfrmLancamentosRegistrados(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLancamentosRegistrados"));
    setWindowTitle(QStringLiteral("Lancamentos Registrados"));
    lbExplicacao = new QLabel(
        QStringLiteral("Foram encontrados os seguintes lançamentos registrados que podem ser relançados em caso de novo aluguel do imóvel. Se isso não for desejável, os lançamentos devem ser excluídos a partir da consulta de lançamentos realizados."),
        this);
    lbExplicacao->setObjectName(QStringLiteral("lbExplicacao"));
    lbExplicacao->setWordWrap(true);
    QPalette vermelho = lbExplicacao->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lbExplicacao->setPalette(vermelho);
    lsvContas = listaContasCancelamento(this, {QStringLiteral("Tipo "), QStringLiteral("Imovel:"), QStringLiteral("Descriçao"),
                                               QStringLiteral("Venc.Ini.:"), QStringLiteral("Qtd. Parc.:"),
                                               QStringLiteral("Valor:")});
    lsvContas->setColumnWidth(0, 45);
    lsvContas->setColumnWidth(1, 70);
    lsvContas->setColumnWidth(2, 220);
    lsvContas->setColumnWidth(3, 90);
    lsvContas->setColumnWidth(4, 80);
    lsvContas->setColumnWidth(5, 100);
    bbtOk = new QPushButton(QStringLiteral("&OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setDefault(true);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    connect(bbtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbExplicacao);
    layout->addWidget(lsvContas, 1);
    layout->addLayout(botoes);
    resize(680, 320);
}

// Replaces the rows of an earlier call. The values are copied into the cells as text, so the
// vector need not outlive the call.
void TfrmLancamentosRegistrados::Mostra(const std::vector<LancamentoRegistrado> &lancamentos)
{
    lsvContas->clear();
    for (const LancamentoRegistrado &l : lancamentos) {
        auto *item = new QTreeWidgetItem(lsvContas);
        // Type 1 shows as D and every other value as C.
        item->setText(0, l.Tipo == 1 ? QStringLiteral("D") : QStringLiteral("C"));
        // Zero-padded to six digits: property 42 shows as 000042, while a longer number is shown
        // whole.
        item->setText(1, QStringLiteral("%1").arg(l.IsnImovel, 6, 10, QLatin1Char('0')));
        item->setText(2, l.Descricao);
        item->setText(3, l.Inicio.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(4, QString::number(l.Quantidade));
        item->setText(5, formatCurr(QStringLiteral("#,###,##0.00"), l.Valor));
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// --- The procedure dialog -------------------------------------------------------------

TfrmCancelamentoContratoLV::TfrmCancelamentoContratoLV(QWidget *parent) : QDialog(parent)
{
    // Builds the widgets and applies the user's rights, but loads nothing: the contract is not
    // known yet, so the lists stay empty until showEvent.
    setObjectName(QStringLiteral("frmCancelamentoContratoLV"));
    setWindowTitle(QStringLiteral("Parâmetros para o Cancelamento  / Encerramento do Contrato"));
    // Both prompts go through members that can be replaced, so the dialog can be driven without
    // opening a second window. By default they open the real ones.
    SolicitaNovoValor = [](Currency atual) { return fgAlteraValorCancelamento(atual); };
    MostraLancamentos = [](TfrmLancamentosRegistrados &d) { return d.exec(); };

    auto *lbData = new QLabel(QStringLiteral("Data do Procedimento:"), this);
    lbData->setObjectName(QStringLiteral("lbDataCancel"));
    dtDataCancel = new QDateEdit(this);
    dtDataCancel->setObjectName(QStringLiteral("dtDataCancel"));
    dtDataCancel->setCalendarPopup(true);
    dtDataCancel->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The filter serves two ends: it swallows digit keys and starts the paid-rent check when the
    // field loses focus.
    dtDataCancel->installEventFilter(this);
    lbData->setBuddy(dtDataCancel);

    lbParcelas = new QLabel(QStringLiteral("Parcelas de Aluguel Pendentes"), this);
    lbParcelas->setObjectName(QStringLiteral("lbParcelas"));
    // A QListWidget has no header, so a separate QHeaderView stands above it. Its model has two
    // columns and no rows; it only carries the captions.
    auto *modeloCabecalho = new QStandardItemModel(0, 2, this);
    modeloCabecalho->setHorizontalHeaderLabels({QStringLiteral("Imóvel"), QStringLiteral("Valor a Pagar (R$)  ")});
    hdrcImoveisNegociacao = new QHeaderView(Qt::Horizontal, this);
    hdrcImoveisNegociacao->setObjectName(QStringLiteral("hdrcImoveisNegociacao"));
    hdrcImoveisNegociacao->setModel(modeloCabecalho);
    hdrcImoveisNegociacao->setSectionsClickable(true);
    hdrcImoveisNegociacao->setStretchLastSection(true);
    hdrcImoveisNegociacao->resizeSection(0, 470);
    hdrcImoveisNegociacao->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hdrcImoveisNegociacao->setFixedHeight(hdrcImoveisNegociacao->fontMetrics().height() + 10);
    lsbImoveisNegociacao = new QListWidget(this);
    lsbImoveisNegociacao->setObjectName(QStringLiteral("lsbImoveisNegociacao"));
    lsbImoveisNegociacao->setItemDelegate(new DesenhoImovelCancelamento(this));
    lsbImoveisNegociacao->setMinimumHeight(90);
    // An amount is edited by selecting a row and then clicking the header's amount section, not by
    // clicking the row itself.
    connect(hdrcImoveisNegociacao, &QHeaderView::sectionClicked, this, &TfrmCancelamentoContratoLV::AlteraValorImovel);
    // Resizing a section changes where the delegate draws but no item, so the list would keep its
    // old layout without this repaint.
    connect(hdrcImoveisNegociacao, &QHeaderView::sectionResized, lsbImoveisNegociacao->viewport(),
            [this] { lsbImoveisNegociacao->viewport()->update(); });

    auto *grbContas = new QGroupBox(QStringLiteral("Contas pendentes "), this);
    grbContas->setObjectName(QStringLiteral("grbContas"));
    lsvContas = listaContasCancelamento(grbContas, {QStringLiteral("Tipo "), QStringLiteral("Descriçao"),
                                                    QStringLiteral("           Historico"), QStringLiteral("  Data.Lanç.:"),
                                                    QStringLiteral("  Data Venc.:"), QStringLiteral("Valor       ")});
    lsvContas->setToolTip(QStringLiteral("Contas do Período (permite alterar o valor)"));
    lsvContas->setColumnWidth(0, 60);
    lsvContas->setColumnWidth(1, 150);
    lsvContas->setColumnWidth(2, 170);
    lsvContas->setColumnWidth(3, 90);
    lsvContas->setColumnWidth(4, 90);
    lsvContas->setColumnWidth(5, 90);
    lsvContas->setMinimumHeight(110);
    // Same gesture as for the properties: select an account, then click the heading of the amount
    // column.
    connect(lsvContas->header(), &QHeaderView::sectionClicked, this, &TfrmCancelamentoContratoLV::AlteraValorConta);
    auto *lbClique = new QLabel(QStringLiteral("(Clique na coluna valor para poder alterar o valor da conta selecionada)"),
                                grbContas);
    lbClique->setObjectName(QStringLiteral("lbCliqueValor"));
    auto *contasLayout = new QVBoxLayout(grbContas);
    contasLayout->addWidget(lsvContas, 1);
    contasLayout->addWidget(lbClique);

    pgcOpcoes = new QTabWidget(this);
    pgcOpcoes->setObjectName(QStringLiteral("pgcOpcoes"));
    auto *tabChaves = new QWidget(pgcOpcoes);
    tabChaves->setObjectName(QStringLiteral("tbsRetornoChaves"));
    rdgDestinoChaves = new RadioGroup(QString(), tabChaves);
    rdgDestinoChaves->setObjectName(QStringLiteral("rdgDestinoChaves"));
    // The order matters: confirmaCancelamento uses the chosen position as an index into
    // kCodigoChave, so items and codes must be reordered together.
    rdgDestinoChaves->setItems({QStringLiteral("Administradora"), QStringLiteral("Local do imóvel"),
                                QStringLiteral("Permanece com Inq./Comp."), QStringLiteral("Proprietário")});
    rdgDestinoChaves->setColumns(2);
    rdgDestinoChaves->setItemIndex(0);
    (new QVBoxLayout(tabChaves))->addWidget(rdgDestinoChaves);
    pgcOpcoes->addTab(tabChaves, QStringLiteral("&Retorno da(s) chave(s)"));
    auto *tabObs = new QWidget(pgcOpcoes);
    tabObs->setObjectName(QStringLiteral("tbsObservacao"));
    memObs = new QPlainTextEdit(tabObs);
    memObs->setObjectName(QStringLiteral("memObs"));
    // Tab leaves the note and moves on through the tab order instead of inserting a tab character.
    memObs->setTabChangesFocus(true);
    (new QVBoxLayout(tabObs))->addWidget(memObs);
    pgcOpcoes->addTab(tabObs, QStringLiteral("&Observação"));
    pgcOpcoes->setMaximumHeight(120);

    ckbDispensarVistoria = new QCheckBox(QStringLiteral("Dispensar vistoria para os imóveis do contrato"), this);
    ckbDispensarVistoria->setObjectName(QStringLiteral("ckbDispensarVistoria"));
    ckbCalcularMulta = new QCheckBox(QStringLiteral("Calcular Multa Rescisória, se houver"), this);
    ckbCalcularMulta->setObjectName(QStringLiteral("ckbCalcularMulta"));
    grbQtdVezes = new QGroupBox(this);
    grbQtdVezes->setObjectName(QStringLiteral("grbQtdVezes"));
    lbQtdVezes = new QLabel(QStringLiteral("Qtde de vezes de aluguel p/cálculo:"), grbQtdVezes);
    lbQtdVezes->setObjectName(QStringLiteral("lbQtdVezesAlug"));
    // confirmaCancelamento compares the text with this same 3 and asks the user about anything
    // else, so a new default must be changed in both places.
    medQtdVezesAlug = new QLineEdit(QStringLiteral("3"), grbQtdVezes);
    medQtdVezesAlug->setObjectName(QStringLiteral("medQtdVezesAlug"));
    medQtdVezesAlug->setToolTip(QStringLiteral("Qtde de aluguéis que servirá de base para cálculo da multa"));
    medQtdVezesAlug->setMaxLength(2);
    // Accepts digits and character 8, the backspace. With the two-character limit, typing gives 0
    // to 99 or an empty field.
    fgAceitaTeclas(medQtdVezesAlug, [](QChar c) { return c.isDigit() || c == QChar(8); });
    medQtdVezesAlug->setMaximumWidth(40);
    lbQtdVezes->setBuddy(medQtdVezesAlug);
    ckbPrestaContas = new QCheckBox(QStringLiteral("Presta contas"), grbQtdVezes);
    ckbPrestaContas->setObjectName(QStringLiteral("ckbPrestaContas"));
    ckbPrestaContas->setChecked(true);
    auto *qtdLayout = new QHBoxLayout(grbQtdVezes);
    qtdLayout->addWidget(lbQtdVezes);
    qtdLayout->addWidget(medQtdVezesAlug);
    qtdLayout->addSpacing(12);
    qtdLayout->addWidget(ckbPrestaContas);
    qtdLayout->addStretch();
    // Disabled until ckbCalcularMultaClick enables it, which PreencheListas also calls once the
    // box has its default.
    grbQtdVezes->setEnabled(false);
    // The clicked signal comes from the user's action only, not from setChecked, so code that sets
    // the box has to call the slot itself.
    connect(ckbCalcularMulta, &QCheckBox::clicked, this, &TfrmCancelamentoContratoLV::ckbCalcularMultaClick);

    bbtConfirmaCancelamento = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Confirma "), this);
    bbtConfirmaCancelamento->setObjectName(QStringLiteral("bbtConfirmaCancelamento"));
    bbtConfirmaCancelamento->setDefault(true);
    bbtInterrompeCancelamento =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Desiste"), this);
    bbtInterrompeCancelamento->setObjectName(QStringLiteral("bbtInterrompeCancelamento"));
    connect(bbtConfirmaCancelamento, &QPushButton::clicked, this, &TfrmCancelamentoContratoLV::bbtConfirmaCancelamentoClick);
    connect(bbtInterrompeCancelamento, &QPushButton::clicked, this, &QDialog::reject);

    auto *topo = new QHBoxLayout;
    topo->addWidget(lbData);
    topo->addWidget(dtDataCancel);
    topo->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtConfirmaCancelamento);
    botoes->addWidget(bbtInterrompeCancelamento);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(lbParcelas);
    layout->setSpacing(4);
    auto *lista = new QVBoxLayout;
    lista->setSpacing(0);
    lista->addWidget(hdrcImoveisNegociacao);
    lista->addWidget(lsbImoveisNegociacao, 1);
    layout->addLayout(lista, 1);
    layout->addWidget(grbContas, 2);
    layout->addWidget(pgcOpcoes);
    layout->addWidget(ckbDispensarVistoria);
    layout->addWidget(ckbCalcularMulta);
    layout->addWidget(grbQtdVezes);
    layout->addLayout(botoes);
    resize(740, 700);

    // Each call places the second widget right after the first, so the chain has to be built from
    // top to bottom.
    setTabOrder(dtDataCancel, lsbImoveisNegociacao);
    setTabOrder(lsbImoveisNegociacao, lsvContas);
    setTabOrder(lsvContas, pgcOpcoes);
    setTabOrder(pgcOpcoes, ckbDispensarVistoria);
    setTabOrder(ckbDispensarVistoria, ckbCalcularMulta);
    setTabOrder(ckbCalcularMulta, medQtdVezesAlug);
    setTabOrder(medQtdVezesAlug, ckbPrestaContas);
    setTabOrder(ckbPrestaContas, bbtConfirmaCancelamento);
    setTabOrder(bbtConfirmaCancelamento, bbtInterrompeCancelamento);

    // The server's date; only the users who hold the fine's right may change it.
    dtDataCancel->setDate(fgPegaDataServidor());
    // Read once and kept, because ckbCalcularMultaClick needs it each time it decides on the
    // group.
    m_podeAlterarMulta = fgVerificaPermissao(QStringLiteral("XPERMISSAOMODIFICARMULTARESC"), false);
    // The fields are disabled one by one besides their group: a widget disabled explicitly stays
    // so even if its parent is enabled later.
    if (!m_podeAlterarMulta) {
        ckbCalcularMulta->setChecked(false);
        ckbCalcularMulta->setEnabled(false);
        grbQtdVezes->setEnabled(false);
        medQtdVezesAlug->setEnabled(false);
        ckbPrestaContas->setEnabled(false);
    }
    // Connected after the initial setDate and held back by m_preenchida, so a date set before the
    // first show starts no fill. Later, each change of date rebuilds the lists from the
    // settlement, and amounts the user had typed are lost.
    connect(dtDataCancel, &QDateEdit::dateChanged, this, [this] {
        if (m_preenchida)
            PreencheListas();
    });
}

TfrmCancelamentoContratoLV::~TfrmCancelamentoContratoLV()
{
    // Accounts are reached through pointers in Contas, so both lists go through the release
    // function however the dialog ended.
    fgLiberaListasCancelamento(Imoveis, Contas);
}

void TfrmCancelamentoContratoLV::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled when the dialog comes up; an amount prompt that closes over it keeps the edits.
    if (!m_preenchida) {
        // Set before the fill, which may bring up an error message, so that another show event
        // during it does not start a second fill.
        m_preenchida = true;
        PreencheListas();
    }
}

// Returning true swallows the event. Only digit keys are swallowed; a focus loss is observed and
// still reaches the field.
bool TfrmCancelamentoContratoLV::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dtDataCancel) {
        // The date changes with the picker's own arrows and calendar, not by typing digits.
        if (event->type() == QEvent::KeyPress) {
            // Tests the text the key produces, so digits from the main row and the numeric pad are
            // both caught, while arrows and other keys without text pass.
            const QString texto = static_cast<QKeyEvent *>(event)->text();
            if (!texto.isEmpty() && texto.at(0).isDigit())
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Switching to another window or opening the calendar popup also takes the focus, but
            // the user has not left the field then, so the check is skipped.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                VerificaAluguelQuitado();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Needs both the ticked box and the right: for a user without the right the group stays disabled
// even when the agency's default ticks the box.
void TfrmCancelamentoContratoLV::ckbCalcularMultaClick()
{
    grbQtdVezes->setEnabled(ckbCalcularMulta->isChecked() && m_podeAlterarMulta);
}

// Rebuilds all that depends on the date: title, captions, both lists and the fine's default.
// Besides typed amounts, it resets a choice the user made in the fine's box.
void TfrmCancelamentoContratoLV::PreencheListas()
{
    DataProcedimento = dtDataCancel->date();
    // Every value other than Rescisao gets the closing title.
    setWindowTitle(TipoProcedimento == operacao_cancelamento::Rescisao
                       ? QStringLiteral("Parâmetros Para Cancelamento do Contrato")
                       : QStringLiteral("Parâmetros Para Encerramento do Contrato"));
    // A contract of neither type, or none at all, keeps the caption it had.
    if (Contrato && Contrato->Tipo == contrato::kTipoVenda)
        lbParcelas->setText(QStringLiteral("Parcelas a Creditar Comprador"));
    else if (Contrato && Contrato->Tipo == contrato::kTipoLocacao)
        lbParcelas->setText(QStringLiteral("Parcelas Proporcionais para Débito ao Inquilino"));

    // Released before the settlement fills the same two vectors; otherwise entries of the previous
    // date could remain among the new ones.
    fgLiberaListasCancelamento(Imoveis, Contas);
    if (Contrato) {
        QString cabecalho;
        // A failure has been logged and told by the settlement; the lists show what it built.
        fgProcessaCancelamentoContrato(*Contrato, TipoProcedimento, cabecalho, DataProcedimento, Imoveis, Contas);
        // An empty heading leaves the amount column's present caption in place.
        if (!cabecalho.isEmpty())
            hdrcImoveisNegociacao->model()->setHeaderData(1, Qt::Horizontal, cabecalho);
    }
    lsbImoveisNegociacao->clear();
    // One item per entry in vector order: the delegate and AlteraValorImovel both use the row
    // number as index into Imoveis.
    for (const ItemParcela &item : Imoveis)
        lsbImoveisNegociacao->addItem(item.Texto);
    MostraContas();

    // The agency's default: a user without the fine's right cannot change it, but the fine
    // the agency charges by default is still charged.
    ckbCalcularMulta->setChecked(gPr2TipCobMulRes);
    // Called by hand since setChecked emits no clicked; without it the group would keep the state
    // of the former tick.
    ckbCalcularMultaClick();
}

// Writes one row per entry in the order of Contas, which AlteraValorConta relies on to find the
// account of a row.
void TfrmCancelamentoContratoLV::MostraContas()
{
    lsvContas->clear();
    for (const ItemContaCancelamento &c : Contas) {
        auto *item = new QTreeWidgetItem(lsvContas);
        // Every entry must point to an account here.
        const clRegConta &a = *c.Conta;
        item->setText(0, c.Texto);
        item->setText(1, a.Descricao);
        item->setText(2, a.Historico);
        item->setText(3, a.DataLancamento.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(4, a.DataVencimento.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(5, formatCurr(QStringLiteral("###,###,##0.00"), a.ValorDevido));
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The selection is tested before the section, so a click on either heading without a selected row
// brings the message. With a row selected, only section 1, the amount, asks for a new value.
void TfrmCancelamentoContratoLV::AlteraValorImovel(int secao)
{
    const int linha = lsbImoveisNegociacao->currentRow();
    // A row can be current without being selected, so both are tested. The test of linha comes
    // first, which guarantees that currentItem is not null.
    if (linha < 0 || linha >= int(Imoveis.size()) || !lsbImoveisNegociacao->currentItem()->isSelected()) {
        ui::showMessage(QStringLiteral("Selecione um ítem para alteração !!"), kAtencaoCancelamento, ui::Icon::Information);
        return;
    }
    if (secao == 1) {
        clRegParcela &p = Imoveis[std::size_t(linha)].Parcela;
        // The answer is rounded before it is stored. It goes into the entry itself, so the
        // confirmation sends it without reading it back from the screen.
        p.Valor = SolicitaNovoValor(p.Valor).roundedHalfAway();
    }
    // The item holds no amount and so reports no change; the delegate shows the new value only
    // after this repaint.
    lsbImoveisNegociacao->viewport()->update();
}

void TfrmCancelamentoContratoLV::AlteraValorConta(int coluna)
{
    QTreeWidgetItem *item = lsvContas->currentItem();
    // Without a current item the row becomes -1 and falls into the same message as an unselected
    // one.
    const int linha = item ? lsvContas->indexOfTopLevelItem(item) : -1;
    if (linha < 0 || linha >= int(Contas.size()) || !item->isSelected()) {
        ui::showMessage(QStringLiteral("Selecione um ítem para alteração !!"), kAtencaoCancelamento, ui::Icon::Information);
        return;
    }
    if (coluna == 5) {
        clRegConta &a = *Contas[std::size_t(linha)].Conta;
        // Changes the account behind the entry, the same object the confirmation hands to the
        // settlement.
        a.ValorDevido = SolicitaNovoValor(a.ValorDevido);
        // Unlike the property list, this tree draws its own cell text, so the cell has to be
        // written again.
        item->setText(5, formatCurr(QStringLiteral("###,###,##0.00"), a.ValorDevido));
    }
    update();
}

// A warning only: it returns nothing and blocks nothing, and the user may still confirm. An
// account due on the procedure date itself also counts, since the comparison is on or after.
void TfrmCancelamentoContratoLV::VerificaAluguelQuitado()
{
    if (!Contrato)
        return;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CCO_TIP_QTD = :pQuitado AND CON_ISN = :pConIsn "
                              "AND TPL_ISN = :pAluguel AND CCO_DAT_VEN >= :pDataProcedimento"));
        q->param(QStringLiteral("pQuitado")) = 2;
        q->param(QStringLiteral("pConIsn")) = Contrato->Isn;
        q->param(QStringLiteral("pAluguel")) = 2;
        q->param(QStringLiteral("pDataProcedimento")) = dtDataCancel->date();
        q->open();
        // One row is enough to warn, so the result is not walked; the answer is kept before the
        // query is closed.
        const bool achou = !q->eof();
        q->close();
        if (achou)
            ui::showMessage(QStringLiteral("já existe aluguel quitado com data superior à data rescisão. \rNão deverá ser cobrado dias de aluguel !!"),
                            kAtencaoCancelamento, ui::Icon::Information);
    } catch (const std::exception &e) {
        // This runs inside an event filter, and Qt does not support exceptions leaving an event
        // handler, so a failure ends here with a log entry and a message.
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro verificando conta posterior quitada .. ") + erro);
        ui::showMessage(QStringLiteral("Erro verificando conta posterior quitada ..") + erro, QStringLiteral("Erro !!"),
                        ui::Icon::Error);
    }
}

// True lets the confirmation go on: no entry is still running, or the user accepted the list
// shown. A refusal gives false.
bool TfrmCancelamentoContratoLV::ConfirmaLancamentosRegistrados()
{
    QVector<int> chaves;
    for (const ItemParcela &item : Imoveis)
        chaves << item.Parcela.IsnImovel;
    std::vector<LancamentoRegistrado> lancamentos;
    try {
        lancamentos = fgLancamentosRegistradosVigentes(chaves, DataProcedimento);
    } catch (const std::exception &e) {
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro verificando lançamentos registrados .. ") + erro);
        ui::showMessage(QStringLiteral("Erro verificando lançamentos registrados ..") + erro, QStringLiteral("Erro !!"),
                        ui::Icon::Error);
        // A failed query counts as a refusal, so the contract is not settled without this check
        // having been made.
        return false;
    }
    if (lancamentos.empty())
        return true;
    TfrmLancamentosRegistrados dialogo(this);
    dialogo.Mostra(lancamentos);
    // Closing the window by any way other than OK also stops the confirmation.
    return MostraLancamentos(dialogo) == QDialog::Accepted;
}

void TfrmCancelamentoContratoLV::bbtConfirmaCancelamentoClick()
{
    // No error leaves the click: a lost connection or a time-out is logged and shown, and
    // the window stays as it was, usable.
    try {
        confirmaCancelamento();
    } catch (const std::exception &e) {
        fgNotificaFalhaOperacao(QStringLiteral("Problemas Processando Cancelamento / Rescisão do Contrato"), e);
    }
}

// Refusals come first, then the questions, then the registered entries, and the settlement is
// called last. Each early return leaves the dialog open with the lists and options as they were.
void TfrmCancelamentoContratoLV::confirmaCancelamento()
{
    if (!Contrato)
        return;
    const QDate data = dtDataCancel->date();
    // Refreshed here because ConfirmaLancamentosRegistrados and the parameters below read
    // DataProcedimento, not the date field.
    DataProcedimento = data;

    // Nothing to settle: the settlement would end nothing, so it is not called.
    if (Imoveis.empty()) {
        ui::showMessage(QStringLiteral("Não existem imóveis para o contrato em questão "), kAtencaoCancelamento,
                        ui::Icon::Warning);
        return;
    }
    // Compares the day of the month only: with 31 configured, the 31st is refused in each month
    // that has one. A setting of 0 matches no day and refuses nothing.
    if (data.day() == gPr4DiaNaoResc) {
        ui::showMessage(QStringLiteral("Rescisão não pode ser efetuada com a data informada !!"), kAtencaoCancelamento,
                        ui::Icon::Error);
        return;
    }
    const QDate hoje = fgPegaDataServidor();
    // The comparison is strict, so today's date passes here and skips the next block too.
    if (!gPr5TipResDtPas && hoje > data) {
        ui::showMessage(QStringLiteral("Rescisões não podem ser efetuadas com a data retroativa !!"), kAtencaoCancelamento,
                        ui::Icon::Error);
        return;
    }
    // Reached with a past date only when the parameter allows it; the user then needs the right as
    // well and must answer Yes about the unpaid slips.
    if (hoje > data) {
        if (!fgVerificaPermissao(QStringLiteral("XPERMISSAOPARARESCINDIRCTRDTPASSADA"), true))
            return;
        if (ui::ask(QStringLiteral("Se existirem boletos gerados, não quitados, no sistema com vencimento maior que \ra data da rescisão, os mesmos ficarão inconsistentes e não poderão mais ser \rutilizados !! Deseja continuar? "),
                    kAtencaoCancelamento, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
            != ui::Answer::Yes)
            return;
    }
    // Any answer but Yes stops the confirmation.
    const auto pergunta = [](const QString &texto) {
        return ui::ask(texto, kAtencaoCancelamento, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
    };
    // Without the fine there is one question; with it up to two, one for an unusual multiplier and
    // one for the unticked accounting box.
    if (!ckbCalcularMulta->isChecked()) {
        if (!pergunta(QStringLiteral("O campo para calcular multa rescisoria está desmarcado, deseja prosseguir?")))
            return;
    } else {
        // Compares text, not numbers: 03 also brings up the question, although it is sent as 3
        // below.
        if (medQtdVezesAlug->text().trimmed() != QStringLiteral("3")
            && !pergunta(QStringLiteral("campo QTDE DE VEZES DE ALUGUEL P/CALCULO está informado com valor diferente de "
                                        "\"3\", deseja prosseguir?")))
            return;
        if (!ckbPrestaContas->isChecked()
            && !pergunta(QStringLiteral("Campo para prestar contas de multa rescisoria está desmarcado, deseja prosseguir?")))
            return;
    }

    // One code per position of the key options: the third option, position 2, sends 6.
    static constexpr int kCodigoChave[] = {1, 5, 6, 2};
    const int destino = rdgDestinoChaves->itemIndex();
    // With nothing chosen the index is -1 and the code falls back to 1, the same as the first
    // option.
    const int situacaoChave = destino >= 0 && destino < 4 ? kCodigoChave[destino] : 1;

    // The last point at which this method lets the user back out; after it the parameters are
    // gathered and sent.
    if (!ConfirmaLancamentosRegistrados())
        return;

    ParametrosCancelamento p;
    p.Operacao = TipoProcedimento;
    p.Data = DataProcedimento;
    p.SituacaoChave = situacaoChave;
    p.Observacao = memObs->toPlainText();
    p.DispensaVistoria = ckbDispensarVistoria->isChecked();
    // Read from the box even when it is disabled, which is how the agency's default fine reaches
    // the settlement for a user without the right.
    p.CalculaMulta = ckbCalcularMulta->isChecked();
    // An empty field converts to 0. The number is sent whether or not the fine is to be
    // calculated.
    p.MultiplicadorMulta = medQtdVezesAlug->text().trimmed().toInt();
    p.PrestaContas = ckbPrestaContas->isChecked();
    p.TipoEvento = 4025;
    p.HistoricoEvento = (TipoProcedimento == operacao_cancelamento::Encerramento
                             ? QStringLiteral("Encerramento de Contrato de Locação/Venda ")
                             : QStringLiteral("Rescisão de Contrato de Locação/Venda "))
                        + Contrato->Descricao;
    // Imoveis and Contas carry the amounts as edited. On failure the dialog is not accepted, so it
    // stays open and the user can try again.
    if (!fgAtualizaStatusContratoCancelado(*Contrato, p, Imoveis, Contas)) {
        fgNotificaEvento(QStringLiteral("Problemas Processando Cancelamento / Rescisão do Contrato"));
        return;
    }
    accept();
}

// Ties the dialog to its name in the editor registry, so that it can be opened by that name. This
// has to run before the first such request.
void fgRegistraCancelamentoContrato()
{
    fgRegistraCadastro(QStringLiteral("TfrmCancelamentoContratoLV"), [](const PedidoCadastro &p) {
        // A null object or a node that is not a contract gives null, and the request ends without
        // a window.
        auto *no = dynamic_cast<clContrato *>(p.objeto);
        if (!no)
            return;
        TfrmCancelamentoContratoLV dialogo(QApplication::activeWindow());
        // The contract and the procedure must be set before exec, because the show event it
        // triggers fills the lists from them.
        dialogo.Contrato = no;
        // Any mode other than Encerramento opens the dialog as a Rescisao.
        dialogo.TipoProcedimento = p.modo == operacao_cancelamento::Encerramento ? operacao_cancelamento::Encerramento
                                                                                 : operacao_cancelamento::Rescisao;
        dialogo.exec();
    });
}
