/*
 * Builds a fixed-size dialog that lays out an entry launch and asks for a yes or no. The
 * constructor creates and arranges the widgets but leaves the fields, the property list and the
 * entry rows empty. The public texts reach the fields through FormActivate, which showEvent runs,
 * so they must be set before the dialog appears. The rows of LsvLancamentos are neither added nor
 * cleared here; they belong to the caller. The two buttons just end the dialog as accepted or
 * rejected.
 */
#include "core/accounts/entries_view.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The parent owns the edit and deletes it, so the members keep plain pointers.
QLineEdit *campo(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);   // shown only: Tab goes from the property list to the entries
    return e;
}

// The field must exist before its label, which is why the edits and the combo are created ahead of
// the grid. Inside this function the parameter hides the function campo.
QLabel *rotulo(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(campo);
    return l;
}

} // namespace

TFrmVisualizacaoLancamentos::TFrmVisualizacaoLancamentos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmVisualizacaoLancamentos"));
    setWindowTitle(QStringLiteral("Confirmação de Lançamentos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(581, 310);
    // The agency's machines have Tahoma or MS Sans Serif; elsewhere a sans face of the same measure.
    QFont fonte;
    fonte.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                       QStringLiteral("Arial")});
    fonte.setPointSize(8);
    // Set before the list is measured further down: the date column's width and the height of the
    // upper header both come from font metrics.
    setFont(fonte);

    grbDadosLancamento = new QGroupBox(this);
    grbDadosLancamento->setObjectName(QStringLiteral("grbDadosLancamento"));
    edNatureza = campo(QStringLiteral("edNatureza"), grbDadosLancamento);
    edVencimentoinicial = campo(QStringLiteral("edVencimentoinicial"), grbDadosLancamento);
    EdValorParcela = campo(QStringLiteral("EdValorParcela"), grbDadosLancamento);
    edQuantidade = campo(QStringLiteral("edQuantidade"), grbDadosLancamento);
    EdDestino = campo(QStringLiteral("EdDestino"), grbDadosLancamento);
    cbbImovel = new QComboBox(grbDadosLancamento);
    cbbImovel->setObjectName(QStringLiteral("cbbImovel"));
    // EdDestino is left out because it spans grid columns 1 to 4 and takes their whole width.
    for (QLineEdit *e : {edNatureza, edVencimentoinicial, EdValorParcela, edQuantidade})
        e->setFixedWidth(110);

    auto *dados = new QGridLayout(grbDadosLancamento);
    dados->setContentsMargins(8, 2, 8, 4);
    dados->setVerticalSpacing(2);
    dados->addWidget(rotulo(QStringLiteral("Natureza do Lançamento :"), edNatureza, grbDadosLancamento), 0, 0);
    dados->addWidget(edNatureza, 0, 1);
    dados->addWidget(rotulo(QStringLiteral("Vencimento Inicial :"), edVencimentoinicial, grbDadosLancamento), 0, 3);
    dados->addWidget(edVencimentoinicial, 0, 4);
    dados->addWidget(rotulo(QStringLiteral("Valor da Parcela :        R$"), EdValorParcela, grbDadosLancamento), 1, 0);
    dados->addWidget(EdValorParcela, 1, 1);
    dados->addWidget(rotulo(QStringLiteral("Quantidade de Parcelas :"), edQuantidade, grbDadosLancamento), 1, 3);
    dados->addWidget(edQuantidade, 1, 4);
    dados->addWidget(rotulo(QStringLiteral("Destino :"), EdDestino, grbDadosLancamento), 2, 0);
    dados->addWidget(EdDestino, 2, 1, 1, 4);
    dados->addWidget(rotulo(QStringLiteral("Imóvel :"), cbbImovel, grbDadosLancamento), 3, 0);
    dados->addWidget(cbbImovel, 3, 1, 1, 4);
    // Column 2 holds no widget of its own; it absorbs the spare width and pushes the second pair
    // of labels and fields to the right.
    dados->setColumnStretch(2, 1);

    LsvLancamentos = new QTreeWidget(this);
    LsvLancamentos->setObjectName(QStringLiteral("LsvLancamentos"));
    LsvLancamentos->setRootIsDecorated(false);
    LsvLancamentos->setUniformRowHeights(true);
    LsvLancamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsvLancamentos->setSelectionMode(QAbstractItemView::SingleSelection);
    LsvLancamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Two captions occur twice, so rows have to be filled by column index: 0 to 3 for the account,
    // 4 to 6 for the owner entry.
    LsvLancamentos->setHeaderLabels({QStringLiteral("P/R"), QStringLiteral("Venc. :"), QStringLiteral("Titular"),
                                     QStringLiteral("Valor"), QStringLiteral("D/C"), QStringLiteral("Titular"),
                                     QStringLiteral("Valor")});
    // "Venc. :" is as wide as a date.
    const int vencimento = LsvLancamentos->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    // One width per caption above. A change in the number of columns must also reach the loop's
    // limit and the two sums that size the upper header.
    const int larguras[] = {35, vencimento, 160, 53, 35, 180, 60};
    for (int i = 0; i < 7; ++i)
        LsvLancamentos->setColumnWidth(i, larguras[i]);
    // Otherwise the last column would grow to fill the view and run past the end of the upper
    // header's second section.
    LsvLancamentos->header()->setStretchLastSection(false);

    // The header over the list names its two groups of columns, "Contas" over the account's
    // four and the other over the owner entry's three, and scrolls with the list.
    auto *secoes = new QStandardItemModel(0, 2, this);
    secoes->setHorizontalHeaderLabels({QStringLiteral("Contas"), QStringLiteral("Lançamentos ao Proprietário")});
    hdrOrcamento = new QHeaderView(Qt::Horizontal, this);
    hdrOrcamento->setObjectName(QStringLiteral("hdrOrcamento"));
    hdrOrcamento->setModel(secoes);
    hdrOrcamento->setSectionResizeMode(QHeaderView::Fixed);
    hdrOrcamento->setSectionsClickable(false);
    hdrOrcamento->setFocusPolicy(Qt::NoFocus);
    // Sections exist only once the model is set, so sizing comes after it. With a date column of
    // 60 pixels, the first section is 35 + 60 + 160 + 53 = 308 and the second 35 + 180 + 60 = 275.
    hdrOrcamento->resizeSection(0, larguras[0] + larguras[1] + larguras[2] + larguras[3]);
    hdrOrcamento->resizeSection(1, larguras[4] + larguras[5] + larguras[6]);
    hdrOrcamento->setFixedHeight(hdrOrcamento->sizeHint().height());
    // Aligned with the list's columns, inside its frame.
    const int moldura = LsvLancamentos->frameWidth();
    hdrOrcamento->setContentsMargins(moldura, 0, moldura, 0);
    // A tree view scrolls sideways by pixels by default, so the bar's value serves directly as the
    // header's offset. Scrolling per item would break the alignment.
    connect(LsvLancamentos->horizontalScrollBar(), &QScrollBar::valueChanged, hdrOrcamento, &QHeaderView::setOffset);

    btConfirmar = new QPushButton(QStringLiteral("Con&firmar"), this);
    btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    connect(btConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    // Esc and the window's close button also end in reject, so leaving by any of these counts as
    // cancelling.
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btConfirmar);
    botoes->addWidget(btCancelar);

    auto *lista = new QVBoxLayout;
    // No gap, so that the upper header and the list's own header look like one.
    lista->setSpacing(0);
    lista->addWidget(hdrOrcamento);
    lista->addWidget(LsvLancamentos, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 6);
    layout->setSpacing(4);
    layout->addWidget(grbDadosLancamento);
    layout->addLayout(lista, 1);
    layout->addLayout(botoes);

    setTabOrder(LsvLancamentos, btConfirmar);
    setTabOrder(btConfirmar, btCancelar);
}

// Texts are shown exactly as given, without parsing or formatting. A later change to them stays
// invisible until this runs again.
void TFrmVisualizacaoLancamentos::FormActivate()
{
    edNatureza->setText(Natureza);
    EdDestino->setText(Destino);
    edVencimentoinicial->setText(VencimentoInicial);
    EdValorParcela->setText(ValorParcela);
    edQuantidade->setText(Quantidade);
    // Emptied first because the dialog can be shown more than once, and addItems appends: two
    // properties would become four on the second showing.
    cbbImovel->clear();
    cbbImovel->addItems(Imoveis);
    cbbImovel->setCurrentIndex(Imoveis.isEmpty() ? -1 : 0);
}

// Fills the fields before the base class handles the event. Each further show event refills them
// and returns the combo to its first property, while the rows of LsvLancamentos stay untouched.
void TFrmVisualizacaoLancamentos::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}
