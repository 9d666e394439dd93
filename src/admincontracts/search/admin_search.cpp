/*
 * Runs the search window for administration contracts, from the filter pages to the actions on a
 * found contract. BT_ATUClick turns the filters read by LeFiltros into a query, opens it in
 * QR_CONAD and has MontaArvore build one root node per row with two empty folders. Selecting a
 * node reaches TV_CONChange, which switches the actions by contract status and fills the folders.
 * Actions that change a contract end in refazBusca, which searches again and reselects it.
 * QR_CONAD must stay open for a contract's actions to be enabled, and m_limpando keeps the
 * selection handler out while the tree is rebuilt.
 */
#include "admincontracts/search/admin_search.h"

#include "admincontracts/approval/admin_approval_summary.h"
#include "admincontracts/exemptions/fee_exemptions.h"
#include "admincontracts/general/admin_general_data.h"
#include "admincontracts/propertychanges/admin_property_changes.h"
#include "admincontracts/reports/admin_contracts_report.h"
#include "admincontracts/search/admin_reversal.h"
#include "contracts/approvals/admin_contract_operations.h"
#include "contracts/copies/renegotiation_copies.h"
#include "contracts/dialogs/operation_dialogs.h"
#include "contracts/search/contract_tree_nodes.h"
#include "contracts/search/search_window_parts.h"
#include "contracts/search/status_menu.h"
#include "core/contracts/contract_parameters.h"
#include "core/dates/dates.h"
#include "core/dialogs/progress_dialog.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "core/text/text_helpers.h"
#include "people/handover/people_tools.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/tree_filling.h"
#include "platform/ui/wait_cursor.h"
#include "properties/documents/documents.h"
#include "properties/images/shared_images.h"
#include "properties/tree/result_tree.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kMascaraDataAdm = QStringLiteral("99/99/9999");

// Kind of a tree node, stored under kPapelNoAdm: contracts at the root, their folders below, and
// the properties and people inside those. ContratoNo and noContratoSelecionado do not read it;
// they go by the node's parent and its attached object.
enum class NoContratoAdm { Contrato = 1, Pasta, Membro };
constexpr int kPapelNoAdm = Qt::UserRole + 8;

// The check hangs on editingFinished, which comes with Enter or loss of focus, so a half-typed
// date is not judged at each key. The edit is also the connection's context, so the lambda cannot
// outlive the pointer it holds.
MaskEdit *dataAdm(QWidget *pai, const char *nome)
{
    auto *e = nomeadoBusca(new MaskEdit(kMascaraDataAdm, pai), nome);
    e->setFixedWidth(90);
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] { fgValidaDataEditOpcional(e); });
    return e;
}

// setItemDelegate does not take ownership; the combo is made the delegate's parent so that the two
// go together.
QComboBox *comboAdm(QWidget *pai, const char *nome)
{
    auto *c = nomeadoBusca(new QComboBox(pai), nome);
    c->setMinimumWidth(200);
    c->setItemDelegate(new KeyedComboDelegate(c));
    return c;
}

// The switch filters: the box's caption and its column.
const char *const kChavesAdm[6][2] = {
    {"Tem garantia de restauração", "ckbGarRestauracao"},
    {"Tem garantia de aluguel", "ckbGarAluguel"},
    {"Tem garantia de encargos", "ckbGarEncargos"},
    {"Comissão incide nos encargos", "ckbComEncargos"},
    {"Comisão incide na vistoria", "ckbComVistoria"},
    {"Placas por conta da administradora", "ckbPlacas"},
};

// Folds the two controls of a switch into three states. An unticked box gives Nenhum whatever the
// group holds; a ticked one gives Sim for index 0 and Nao for index 1.
ChaveFiltroAdm chaveAdm(const QCheckBox *c, const RadioGroup *r)
{
    if (!c->isChecked() || r->itemIndex() < 0)
        return ChaveFiltroAdm::Nenhum;
    return r->itemIndex() == 0 ? ChaveFiltroAdm::Sim : ChaveFiltroAdm::Nao;
}

} // namespace

// The window has to be built before the last two calls, which use the bottom panel, buttons and
// menu items created by criaJanela. The query gets its base text but is not opened, so
// desligaAcoes switches printing off as well.
TFR_CONCONAD::TFR_CONCONAD(QWidget *owner) : TFR_MDIFIL(owner)
{
    setObjectName(QStringLiteral("FR_CONCONAD"));
    setWindowTitle(QStringLiteral("Consulta de Contratos de Administração"));
    FR_CONCONAD = this;
    QR_CONAD.sql(fgSqlBaseContratosAdm().join(QLatin1Char('\n')));
    criaJanela();
    MostraPainelSelecao(false);
    desligaAcoes();
}

// m_limpando is set before the nodes' objects are released, so a selection change on the way out
// does not reach them. The global pointer is cleared just when it still names this window, since a
// later instance may have taken it over.
TFR_CONCONAD::~TFR_CONCONAD()
{
    fgFechaItensEnviados();
    m_limpando = true;
    LiberaArvore();
    if (FR_CONCONAD == this)
        FR_CONCONAD = nullptr;
}

// Builds the window from top to bottom: toolbar, filter pages, tree, counter and the picker's
// buttons. Buttons and menu items must exist before they are wired, because the connections and
// the table of pairs copy their pointers.
void TFR_CONCONAD::criaJanela()
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    auto *barra = new QHBoxLayout;
    const auto botao = [this, barra](const char *nome, const QString &dica, QStyle::StandardPixmap icone) {
        return fgBotaoBarraBusca(this, barra, nome, dica, icone);
    };
    BT_ATU = botao("BT_ATU", QStringLiteral("Pesquisar (Ctrl+Enter)"), QStyle::SP_BrowserReload);
    BT_NOV = botao("BT_NOV", QStringLiteral("Novo (F3)"), QStyle::SP_FileIcon);
    BT_EDT = botao("BT_EDT", QStringLiteral("Editar (F2)"), QStyle::SP_FileDialogContentsView);
    BT_EXC = botao("BT_EXC", QStringLiteral("Excluir (Ctrl+Del)"), QStyle::SP_TrashIcon);
    BT_IMP = botao("BT_IMP", QStringLiteral("Imprimir (Ctrl+P)"), QStyle::SP_FileDialogDetailedView);
    spbAprovaContrato = botao("spbAprovaContrato", QStringLiteral("Aprovar Contrato"), QStyle::SP_DialogApplyButton);
    BT_REN = botao("BT_REN", QStringLiteral("Renegociar"), QStyle::SP_BrowserStop);
    spbRescindeContrato = botao("spbRescindeContrato", QStringLiteral("Rescindir Contrato"), QStyle::SP_DialogCancelButton);
    spbEncerraContrato = botao("spbEncerraContrato", QStringLiteral("Encerrar Contrato"), QStyle::SP_DialogCloseButton);
    spbReverterAprovacao = botao("spbReverterAprovacao", QStringLiteral("Reverter Aprovação"), QStyle::SP_ArrowBack);
    spbAlteraDadosGerais = botao("spbAlteraDadosGerais", QStringLiteral("Alterar dados gerais"), QStyle::SP_FileDialogInfoView);
    spbIncluirImovel = botao("spbIncluirImovel", QStringLiteral("Incluir Novo Imóvel no Contrato"), QStyle::SP_ArrowUp);
    spbExcluirImovel = botao("spbExcluirImovel", QStringLiteral("Excluir Imóvel do Contrato"), QStyle::SP_ArrowDown);
    spbIsencaoTxAdm = botao("spbIsencaoTxAdm", QStringLiteral("Configurar Isenção de Tx. de Adm."), QStyle::SP_DriveNetIcon);
    spbControleDocs = botao("spbControleDocs", QStringLiteral("Documentos Arquivados"), QStyle::SP_DirOpenIcon);
    barra->addStretch();
    principal->addLayout(barra);

    pgcFiltros = nomeadoBusca(new QTabWidget(this), "pgcFiltros");
    pgcFiltros->addTab(criaFiltrosGerais(), QStringLiteral("&Filtros Gerais"));
    pgcFiltros->addTab(criaSituacao(), QStringLiteral("&Situação"));
    pgcFiltros->addTab(criaGarantias(), QStringLiteral("&Garantias e Comissões"));
    pgcFiltros->addTab(criaDatas(), QStringLiteral("D&atas"));
    pgcFiltros->addTab(criaImoveis(), QStringLiteral("&Imóveis"));
    // With a vertical Maximum the pages do not grow past their size hint, so the spare height goes
    // to the tree, added below with a stretch of 1.
    pgcFiltros->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    principal->addWidget(pgcFiltros);

    TV_CON = nomeadoBusca(new QTreeWidget(this), "TV_CON");
    TV_CON->setHeaderHidden(true);
    TV_CON->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_CON->setContextMenuPolicy(Qt::CustomContextMenu);
    TV_CON->setMinimumHeight(260);
    principal->addWidget(TV_CON, 1);
    connect(TV_CON, &QTreeWidget::currentItemChanged, this, &TFR_CONCONAD::TV_CONChange);
    connect(TV_CON, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *no) {
        // Expanding selects, and the selection fills; a node opened to show the selected
        // node below it keeps that selection.
        for (QTreeWidgetItem *atual = TV_CON->currentItem(); atual; atual = atual->parent())
            if (atual == no)
                return;
        TV_CON->setCurrentItem(no);
    });

    pmnContrato = nomeadoBusca(new QMenu(this), "pmnContrato");
    const auto item = [this](const char *nome, const QString &texto) {
        return nomeadoBusca(pmnContrato->addAction(texto), nome);
    };
    pmniNovo = item("pmniNovo", QStringLiteral("&Novo"));
    pmniNovo->setShortcut(QKeySequence(Qt::Key_F3));
    pmniEditar = nomeadoBusca(pmnContrato->addMenu(QStringLiteral("&Editar")), "pmniEditar");
    pmniExcluir = item("pmniExcluir", QStringLiteral("E&xcluir"));
    pmnContrato->addSeparator();
    pmniAprovar = item("pmniAprovar", QStringLiteral("&Aprovar"));
    pmniRenegociar = item("pmniRenegociar", QStringLiteral("R&enegociar"));
    pmniAlterarDadosGerais = item("pmniAlterarDadosGerais", QStringLiteral("Alterar &dados gerais"));
    pmniIncluirImovel = item("pmniIncluirImovel", QStringLiteral("Incluir Novo Imóvel no Contrato"));
    pmniExcluirImovel = item("pmniExcluirImovel", QStringLiteral("Excluir Imóvel do Contrato"));
    pmniRescindir = item("pmniRescindir", QStringLiteral("Resc&indir"));
    pmniEncerrar = item("pmniEncerrar", QStringLiteral("E&ncerrar"));
    pmniReverterAprovacao = item("pmniReverterAprovacao", QStringLiteral("Rever&ter Aprovação"));
    pmniIsencaoTxAdm = item("pmniIsencaoTxAdm", QStringLiteral("&Configurar Isenção de Tx. de Adm."));
    pmnContrato->addSeparator();
    pmniDocumentosArquivados = item("pmniDocumentosArquivados", QStringLiteral("Documentos Arquivados"));
    pmniImprimir = item("pmniImprimir", QStringLiteral("&Imprimir"));
    pmniExcluir->setEnabled(false);   // never enabled: deletion is the toolbar's

    // Each button with its pop-up item: one action, one enabling.
    const auto liga = [this](QToolButton *b, QAction *a, void (TFR_CONCONAD::*acao)()) {
        // Three buttons come without a menu item: searching has none, editing is a submenu filled
        // when it opens, and the delete item stays disabled.
        connect(b, &QToolButton::clicked, this, acao);
        if (a)
            connect(a, &QAction::triggered, this, acao);
    };
    liga(BT_ATU, nullptr, &TFR_CONCONAD::BT_ATUClick);
    liga(BT_NOV, pmniNovo, &TFR_CONCONAD::BT_NOVClick);
    liga(BT_EDT, nullptr, &TFR_CONCONAD::BT_EDTClick);
    liga(BT_EXC, nullptr, &TFR_CONCONAD::BT_EXCClick);
    liga(BT_IMP, pmniImprimir, &TFR_CONCONAD::BT_IMPClick);
    liga(spbAprovaContrato, pmniAprovar, &TFR_CONCONAD::spbAprovaContratoClick);
    liga(BT_REN, pmniRenegociar, &TFR_CONCONAD::BT_RENClick);
    liga(spbRescindeContrato, pmniRescindir, &TFR_CONCONAD::spbRescindeContratoClick);
    liga(spbEncerraContrato, pmniEncerrar, &TFR_CONCONAD::spbEncerraContratoClick);
    liga(spbReverterAprovacao, pmniReverterAprovacao, &TFR_CONCONAD::spbReverterAprovacaoClick);
    liga(spbAlteraDadosGerais, pmniAlterarDadosGerais, &TFR_CONCONAD::spbAlteraDadosGeraisClick);
    liga(spbIncluirImovel, pmniIncluirImovel, &TFR_CONCONAD::spbIncluirImovelClick);
    liga(spbExcluirImovel, pmniExcluirImovel, &TFR_CONCONAD::spbExcluirImovelClick);
    liga(spbIsencaoTxAdm, pmniIsencaoTxAdm, &TFR_CONCONAD::spbIsencaoTxAdmClick);
    liga(spbControleDocs, pmniDocumentosArquivados, &TFR_CONCONAD::spbControleDocsClick);
    const std::pair<QToolButton *, QAction *> pares[] = {
        {BT_IMP, pmniImprimir},          {spbAprovaContrato, pmniAprovar},
        {BT_REN, pmniRenegociar},        {spbRescindeContrato, pmniRescindir},
        {spbEncerraContrato, pmniEncerrar}, {spbReverterAprovacao, pmniReverterAprovacao},
        {spbAlteraDadosGerais, pmniAlterarDadosGerais}, {spbIncluirImovel, pmniIncluirImovel},
        {spbExcluirImovel, pmniExcluirImovel}, {spbIsencaoTxAdm, pmniIsencaoTxAdm},
        {spbControleDocs, pmniDocumentosArquivados},
    };
    // The items follow their buttons' enabling when the menu opens.
    std::vector<std::pair<QToolButton *, QAction *>> lista(std::begin(pares), std::end(pares));
    // The list is captured by value because it is a local of criaJanela: the menu opens long after
    // that method has returned, when a reference would point to nothing.
    connect(pmnContrato, &QMenu::aboutToShow, this, [lista] {
        for (const auto &[b, a] : lista)
            a->setEnabled(b->isEnabled());
    });
    // The submenu is rebuilt at each opening, because its entries come from the object of the node
    // selected at that moment. A failure in MontaMenu is recorded, and the menu opens with what
    // was added until then.
    connect(pmniEditar, &QMenu::aboutToShow, this, [this] {
        pmniEditar->clear();
        QTreeWidgetItem *no = TV_CON->currentItem();
        clPai *objeto = no ? fgObjetoNo(no) : nullptr;
        try {
            if (objeto)
                objeto->MontaMenu(pmniEditar);
        } catch (const std::exception &e) {
            fgRegistraFalhaEdicao(e);
        }
        // A blank entry stands in when the object added nothing, so the submenu does not open
        // empty.
        if (pmniEditar->isEmpty())
            pmniEditar->addAction(QStringLiteral(" "));
    });
    // The selection is changed before the menu pops up: TV_CONChange then sets the buttons for the
    // clicked node, and aboutToShow copies that to the items. A click on empty space keeps the
    // current node, and the menu opens for it.
    connect(TV_CON, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (QTreeWidgetItem *no = TV_CON->itemAt(p))
            TV_CON->setCurrentItem(no);   // a right click selects
        // The position comes in the viewport's coordinates, so the viewport, not the tree widget,
        // has to translate it.
        pmnContrato->popup(TV_CON->viewport()->mapToGlobal(p));
    });

    stxNumRegistros = fgRodapeOcorrencias(this, principal);

    pnBottom = nomeadoBusca(new QWidget(this), "pnBottom");
    auto *fundo = new QHBoxLayout(pnBottom);
    fundo->setContentsMargins(0, 0, 0, 0);
    fundo->addStretch();
    BT_OK = nomeadoBusca(new QPushButton(QStringLiteral("&OK"), pnBottom), "BT_OK");
    BT_ENV = nomeadoBusca(new QPushButton(QStringLiteral("Enviar"), pnBottom), "BT_ENV");
    BT_CAN = nomeadoBusca(new QPushButton(QStringLiteral("&Cancel"), pnBottom), "BT_CAN");
    for (QPushButton *b : {BT_OK, BT_ENV, BT_CAN}) {
        // In a dialog, Enter can press an auto-default button; switched off, Enter typed in a
        // filter does not answer the picker.
        b->setAutoDefault(false);
        fundo->addWidget(b);
    }
    // Both wait for BT_ATUClick, which enables them when the search found rows and this panel is
    // visible.
    BT_OK->setEnabled(false);
    BT_ENV->setEnabled(false);
    principal->addWidget(pnBottom);
    connect(BT_ENV, &QPushButton::clicked, this, &TFR_CONCONAD::BT_ENVClick);
    connect(BT_OK, &QPushButton::clicked, this, &TFR_CONCONAD::BT_OKClick);
    connect(BT_CAN, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(900, 600);
}

// Sizes a free-standing window once, at its first showing; m_ajustada keeps a size and place
// chosen later by the user from being overwritten when it is shown again.
void TFR_CONCONAD::FormShow()
{
    TFR_MDIFIL::FormShow();
    if (!isWindow() || m_ajustada)
        return;   // an MDI frame is placed by its area
    m_ajustada = true;
    QRect area;
    if (const QScreen *tela = screen())
        area = tela->availableGeometry();
    // The owner counts when it is another window and visible. The area is then the part of its
    // frame that lies on the screen, or the whole frame when no screen is known.
    if (const QWidget *dono = Dono(); dono && dono->window() != this && dono->window()->isVisible()) {
        const QWidget *principal = dono->window();
        const QRect r = principal->frameGeometry();
        area = area.isValid() ? area.intersected(r) : r;
    }
    // An owner lying wholly off this screen leaves an empty intersection; the window then keeps
    // the size given at the end of criaJanela.
    if (!area.isValid() || area.isEmpty())
        return;
    // The window manager's frame is not known before the window is mapped, and the window is
    // placed by its inside: leave room for a title bar above it and the frame's borders.
    constexpr int kMolduraAltura = 40, kTituloAltura = 28, kMolduraLargura = 12;
    // For an area 1280 wide and 984 high at the origin, the width is min(900, 1268) = 900, the
    // height 984 - 40 = 944, the left edge (1280 - 900) / 2 = 190 and the top 28. The layout's
    // minimum height wins over a low area.
    const int largura = std::min(900, area.width() - kMolduraLargura);
    resize(largura, std::max(minimumSizeHint().height(), area.height() - kMolduraAltura));
    move(area.left() + (area.width() - largura) / 2, area.top() + kTituloAltura);
}

// Typing in the contract code closes QR_CONAD, after which localizaContrato answers false and a
// newly selected contract gets no actions until the next search. The signal used is textEdited,
// which setText does not raise, so filling the field from code keeps the result open.
QWidget *TFR_CONCONAD::criaFiltrosGerais()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsFiltrosGerais");
    auto *g = new QGridLayout(p);
    ED_DESCONAD = nomeadoBusca(new QLineEdit(p), "ED_DESCONAD");
    fgEditaEmMaiusculas(ED_DESCONAD);
    ED_NOM = nomeadoBusca(new QLineEdit(p), "ED_NOM");
    ED_NOM->setMaxLength(60);
    fgEditaEmMaiusculas(ED_NOM);
    medDataInicial = dataAdm(p, "medDataInicial");
    medDataFinal = dataAdm(p, "medDataFinal");
    cbbGerente = comboAdm(p, "cbbGerente");
    cbbFilialAdm = comboAdm(p, "cbbFilialAdm");
    const auto rotulo = [&](int linha, int coluna, const QString &texto, QWidget *w) {
        auto *l = new QLabel(texto, p);
        l->setBuddy(w);
        g->addWidget(l, linha, coluna, Qt::AlignRight);
    };
    rotulo(0, 0, QStringLiteral("Contrato:"), ED_DESCONAD);
    g->addWidget(ED_DESCONAD, 0, 1, 1, 3);
    rotulo(1, 0, QStringLiteral("Data do contrato:"), medDataInicial);
    g->addWidget(medDataInicial, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("a"), p), 1, 2);
    g->addWidget(medDataFinal, 1, 3, Qt::AlignLeft);
    rotulo(2, 0, QStringLiteral("Proprietário:"), ED_NOM);
    g->addWidget(ED_NOM, 2, 1, 1, 3);
    rotulo(0, 4, QStringLiteral("Gerente:"), cbbGerente);
    g->addWidget(cbbGerente, 0, 5);
    rotulo(1, 4, QStringLiteral("Administrados por:"), cbbFilialAdm);
    g->addWidget(cbbFilialAdm, 1, 5);
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);
    // Editing the contract code leaves the tree but not the result under it.
    connect(ED_DESCONAD, &QLineEdit::textEdited, this, [this] { QR_CONAD.close(); });
    return p;
}

QWidget *TFR_CONCONAD::criaSituacao()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsSituacao");
    auto *l = new QVBoxLayout(p);
    grbSituacao = nomeadoBusca(new QGroupBox(QStringLiteral("Situação do contrato"), p), "grbSituacao");
    auto *g = new QGridLayout(grbSituacao);
    const auto caixa = [&](const char *nome, const QString &texto, int linha, int coluna) {
        return fgCaixaSituacaoBusca(grbSituacao, g, nome, texto, linha, coluna);
    };
    ckbEmElaboracao = caixa("ckbEmElaboracao", QStringLiteral("Em elaboração"), 0, 0);
    ckbProposta = caixa("ckbProposta", QStringLiteral("Proposta"), 1, 0);
    ckbAtivo = caixa("ckbAtivo", QStringLiteral("Ativo"), 2, 0);
    ckbRenegociado = caixa("ckbRenegociado", QStringLiteral("Renegociado"), 0, 1);
    ckbCancelado = caixa("ckbCancelado", QStringLiteral("Cancelado"), 1, 1);
    ckbEncerrado = caixa("ckbEncerrado", QStringLiteral("Encerrado"), 2, 1);
    l->addWidget(grbSituacao);
    l->addStretch();
    // Built last, when the six boxes are already inside the group it is given.
    pmnSituacao = criaMenuMarcacoes(this, grbSituacao, "pmnSituacao");
    return p;
}

QWidget *TFR_CONCONAD::criaGarantias()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsGarantias");
    auto *g = new QGridLayout(p);
    rdgGarantia = nomeadoBusca(new RadioGroup(QStringLiteral("Garantia"), p), "rdgGarantia");
    rdgGarantia->setItems({QStringLiteral("<todas>"), QStringLiteral("Ilimitada"), QStringLiteral("Limitada")});
    // Set before the handler below is connected, so the months field starts enabled and untouched.
    rdgGarantia->setItemIndex(0);
    medQtdMeses = nomeadoBusca(new MaskEdit(QStringLiteral("999"), p), "medQtdMeses");
    medQtdMeses->setFixedWidth(50);
    lblMeses = nomeadoBusca(new QLabel(QStringLiteral("meses"), p), "lblMeses");
    g->addWidget(rdgGarantia, 0, 0, 3, 1);
    auto *meses = new QHBoxLayout;
    meses->addWidget(medQtdMeses);
    meses->addWidget(lblMeses);
    meses->addStretch();
    g->addLayout(meses, 3, 0);
    // Index 1, the unlimited guarantee, has no number of months: the field gets 0 and is disabled.
    // Going back to another choice enables it again but leaves that 0 in place.
    connect(rdgGarantia, &RadioGroup::itemIndexChanged, this, [this](int i) {
        if (i == 1)
            medQtdMeses->setText(QStringLiteral("0"));
        medQtdMeses->setEnabled(i != 1);
        lblMeses->setEnabled(i != 1);
    });
    // The index ties a caption, a box and its group together, and LeFiltros walks the same index
    // over its own list of targets. Adding or moving a switch means changing kChavesAdm, that list
    // and the counts of 6 together.
    for (int i = 0; i < 6; ++i) {
        ckbChave[i] = nomeadoBusca(new QCheckBox(QString::fromUtf8(kChavesAdm[i][0]), p), kChavesAdm[i][1]);
        rdgChave[i] = new RadioGroup(QString(), p);
        // The group's name is the box's with the first three letters exchanged: ckbGarAluguel
        // gives rdgGarAluguel.
        rdgChave[i]->setObjectName(QStringLiteral("rdg") + QString::fromLatin1(kChavesAdm[i][1]).mid(3));
        rdgChave[i]->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        rdgChave[i]->setColumns(2);
        rdgChave[i]->setItemIndex(-1);
        rdgChave[i]->setEnabled(false);
        // Two columns of three switches beside the guarantee, so the page stays as low as
        // the other filter pages and the result tree keeps the window's height.
        g->addWidget(ckbChave[i], i % 3, 1 + 2 * (i / 3));
        // Switch 4, for example, goes to row 4 % 3 = 1, with its box in column 1 + 2 * 1 = 3 and
        // its group in column 4.
        g->addWidget(rdgChave[i], i % 3, 2 + 2 * (i / 3));
        // Ticking preselects "Sim", so a ticked switch has an answer from the start; unticking
        // goes back to -1, no choice.
        connect(ckbChave[i], &QCheckBox::toggled, this, [this, i](bool marcado) {
            rdgChave[i]->setItemIndex(marcado ? 0 : -1);
            rdgChave[i]->setEnabled(marcado);
        });
    }
    medValComis = nomeadoBusca(new MaskEdit(p), "medValComis");
    // Takes digits, then at most one comma and four decimals: 12,3456 passes, while 12.5 and a
    // fifth decimal are refused as they are typed. Every part is optional, so the field may also
    // be left empty.
    medValComis->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]{0,4}")), medValComis));
    ckbComissaoExtra = nomeadoBusca(new QCheckBox(QStringLiteral("Somente contratos que possuam comissão extra"), p),
                                  "ckbComissaoExtra");
    medDiaPC = nomeadoBusca(new MaskEdit(QStringLiteral("99"), p), "medDiaPC");
    medDiaPC->setFixedWidth(40);
    medValComis->setFixedWidth(90);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Comissão:"), p));
    linha->addWidget(medValComis);
    linha->addSpacing(12);
    linha->addWidget(ckbComissaoExtra);
    linha->addSpacing(12);
    linha->addWidget(new QLabel(QStringLiteral("Dia para Prestação de Contas"), p));
    linha->addWidget(medDiaPC);
    linha->addStretch();
    g->addLayout(linha, 3, 1, 1, 4);
    g->setColumnStretch(4, 1);
    return p;
}

QWidget *TFR_CONCONAD::criaDatas()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsDatas");
    auto *g = new QGridLayout(p);
    // The edits are passed as references to pointers, because the helper creates them and stores
    // them in the window's members; passing plain pointers would leave those members unset.
    const auto periodo = [&](int linha, const QString &titulo, MaskEdit *&a, const char *na, MaskEdit *&b, const char *nb) {
        auto *box = new QGroupBox(titulo, p);
        auto *l = new QHBoxLayout(box);
        a = dataAdm(box, na);
        b = dataAdm(box, nb);
        l->addWidget(a);
        l->addWidget(new QLabel(QStringLiteral("a"), box));
        l->addWidget(b);
        l->addStretch();
        g->addWidget(box, linha, 0);
    };
    periodo(0, QStringLiteral("Data de Rescisão ou Encerramento"), medDatCanc1, "medDatCanc1", medDatCanc2, "medDatCanc2");
    periodo(1, QStringLiteral("Data de Aprovação"), medDatApr1, "medDatApr1", medDatApr2, "medDatApr2");
    ckbConsiderarRenegociacoes = nomeadoBusca(new QCheckBox(QStringLiteral("Considerar renegociações"), p),
                                            "ckbConsiderarRenegociacoes");
    g->addWidget(ckbConsiderarRenegociacoes, 2, 0);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    return p;
}

QWidget *TFR_CONCONAD::criaImoveis()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsImoveis");
    auto *g = new QGridLayout(p);
    cbbPais = comboAdm(p, "cbbPais");
    cbbEstado = comboAdm(p, "cbbEstado");
    cbbLocal = comboAdm(p, "cbbLocal");
    cbbBairro = comboAdm(p, "cbbBairro");
    cbbTipoLogradouro = comboAdm(p, "cbbTipoLogradouro");
    edLogradouro = nomeadoBusca(new QLineEdit(p), "edLogradouro");
    fgEditaEmMaiusculas(edLogradouro);
    medCep = nomeadoBusca(new MaskEdit(QStringLiteral("99999-999"), p), "medCep");
    medCep->setFixedWidth(90);
    medNumero = nomeadoBusca(new MaskEdit(QStringLiteral("999999"), p), "medNumero");
    medNumero->setFixedWidth(70);
    edCodigoEspecial = nomeadoBusca(new QLineEdit(p), "edCodigoEspecial");
    edCodigoEspecial->setMaxLength(20);
    fgEditaEmMaiusculas(edCodigoEspecial);
    const auto campo = [&](int linha, int coluna, const QString &texto, QWidget *w) {
        auto *l = new QLabel(texto, p);
        l->setBuddy(w);
        g->addWidget(l, linha, coluna, Qt::AlignRight);
        g->addWidget(w, linha, coluna + 1);
    };
    campo(0, 0, QStringLiteral("País:"), cbbPais);
    campo(1, 0, QStringLiteral("Estado:"), cbbEstado);
    campo(2, 0, QStringLiteral("Localidade:"), cbbLocal);
    campo(3, 0, QStringLiteral("Bairro:"), cbbBairro);
    campo(0, 2, QStringLiteral("Tipo:"), cbbTipoLogradouro);
    campo(1, 2, QStringLiteral("Logradouro:"), edLogradouro);
    campo(2, 2, QStringLiteral("CEP:"), medCep);
    campo(3, 2, QStringLiteral("Número:"), medNumero);
    campo(4, 2, QStringLiteral("Código especial:"), edCodigoEspecial);
    g->setColumnStretch(3, 1);

    // The cascade: a country loads its states, a state its localities, a locality its
    // districts; choosing the first item empties the ones below.
    const auto carrega = [](QComboBox *c, const QString &sql, int chave, int tipo) {
        c->clear();
        // With nothing chosen one level up, the list stays empty, and LeFiltros turns an empty
        // list into -1.
        if (chave <= 0)
            return;
        PoolQuery q;
        // The three levels share this helper, so each statement has to name its parameter pChave
        // and select the key first and the text second.
        q->sql(sql);
        q->param(QStringLiteral("pChave")) = chave;
        fgCarregaCombo(*q, c, tipo, 0);
        c->setCurrentIndex(0);
    };
    // The signal used is activated, which comes from a choice by the user and not from
    // setCurrentIndex, so CarregaCombos does not start the cascade. Localities and districts are
    // emptied here because their entries belong to the country chosen before; the states are
    // reloaded by carrega.
    connect(cbbPais, &QComboBox::activated, this, [this, carrega] {
        carrega(cbbEstado, QStringLiteral("SELECT EST_ISN, EST_NOM FROM TAB_EST WHERE PAI_ISN = :pChave ORDER BY EST_NOM"),
                fgPegaChaveCombo(cbbPais), 3);
        cbbLocal->clear();
        cbbBairro->clear();
    });
    // The locality list is replaced, so districts of the former locality may not remain; the
    // country above is not touched.
    connect(cbbEstado, &QComboBox::activated, this, [this, carrega] {
        carrega(cbbLocal, QStringLiteral("SELECT LOC_ISN, LOC_NOM FROM TAB_LOC WHERE EST_ISN = :pChave ORDER BY LOC_NOM"),
                fgPegaChaveCombo(cbbEstado), 4);
        cbbBairro->clear();
    });
    connect(cbbLocal, &QComboBox::activated, this, [this, carrega] {
        carrega(cbbBairro,
                QStringLiteral("SELECT BAI_ISN, BAI_NOM_ABR FROM TAB_BAI WHERE LOC_ISN = :pChave ORDER BY BAI_NOM_ABR"),
                fgPegaChaveCombo(cbbLocal), 3);
    });
    return p;
}

// Fills the lists that do not depend on another one; states, localities and districts wait for the
// cascade. The constructor does not call it, and until it has run LeFiltros reads -1 for the
// branch and the country. After an error, which is recorded, the lists not yet reached keep what
// they had.
void TFR_CONCONAD::CarregaCombos()
{
    pgcFiltros->setCurrentIndex(0);
    CursorEspera espera;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI"));
        fgCarregaCombo(*q, cbbPais, 3, 0);
        cbbPais->setCurrentIndex(0);
        fgCarregaGerentesBusca(*q, cbbGerente);
        cbbTipoLogradouro->clear();
        // This list holds plain texts without keys. Index 0 means no restriction, which is why
        // LeFiltros takes the text from index 1 on.
        cbbTipoLogradouro->addItem(QStringLiteral("< Todos >"));
        q->sql(QStringLiteral("SELECT DISTINCT LOG_DES_TIP FROM TAB_LOG WHERE LOG_DES_TIP IS NOT NULL ORDER BY LOG_DES_TIP"));
        q->open();
        for (; !q->eof(); q->next())
            cbbTipoLogradouro->addItem(q->field(0).asString());
        q->close();
        cbbTipoLogradouro->setCurrentIndex(0);
        q->sql(QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_NOM"));
        fgCarregaComboFiliais(*q, cbbFilialAdm, 3, 0);
        cbbFilialAdm->setCurrentIndex(0);
    } catch (const std::exception &e) {
        fgRegistraErroBusca(e);
    }
}

// Visibility is more than looks here: BT_ATUClick enables OK and Enviar just when the panel is
// visible at that moment. Showing it after a search leaves both buttons off until the next one.
void TFR_CONCONAD::MostraPainelSelecao(bool mostra)
{
    pnBottom->setVisible(mostra);
}

// Copies the widgets into a plain structure, which is all that the query builder gets to see.
// Numbers that may be absent use -1, so that a typed 0 stays different from an empty field; the
// months of guarantee are the exception, where empty also reads as 0.
FiltrosContratosAdm TFR_CONCONAD::LeFiltros() const
{
    FiltrosContratosAdm f;
    f.descricao = ED_DESCONAD->text();
    f.dataInicial = fgDataDoEditBusca(medDataInicial);
    f.dataFinal = fgDataDoEditBusca(medDataFinal);
    f.proprietario = ED_NOM->text();
    f.gerenteIsn = fgPegaChaveCombo(cbbGerente);
    // A list not loaded yet has no current entry to take a key from, so it is reported as -1.
    f.filialAdmIsn = cbbFilialAdm->count() > 0 ? fgPegaChaveCombo(cbbFilialAdm) : -1;
    f.elaboracao = ckbEmElaboracao->isChecked();
    f.proposta = ckbProposta->isChecked();
    f.ativo = ckbAtivo->isChecked();
    f.renegociado = ckbRenegociado->isChecked();
    f.cancelado = ckbCancelado->isChecked();
    f.encerrado = ckbEncerrado->isChecked();
    // The radio index is cast straight to the enum, so the order of the items in criaGarantias
    // must follow the enum's values. No selection, -1, is raised to 0, the first item.
    f.garantia = GarantiaFiltroAdm(std::max(0, rdgGarantia->itemIndex()));
    f.mesesGarantia = medQtdMeses->text().trimmed().toInt();
    // The order must be that of kChavesAdm, since box and target are paired by index: index 3, the
    // commission on charges, writes to comissaoEncargos.
    ChaveFiltroAdm *chaves[6] = {&f.restauracao, &f.aluguel, &f.encargos, &f.comissaoEncargos, &f.comissaoVistoria, &f.placas};
    for (int i = 0; i < 6; ++i)
        *chaves[i] = chaveAdm(ckbChave[i], rdgChave[i]);
    const QString comissao = medValComis->text().trimmed();
    // An empty field leaves the commission at the structure's default instead of parsing an empty
    // text.
    if (!comissao.isEmpty())
        f.comissao = Currency::parse(comissao);
    f.somenteComissaoExtra = ckbComissaoExtra->isChecked();
    const QString dia = medDiaPC->text().trimmed();
    f.diaPrestacaoContas = dia.isEmpty() ? -1 : dia.toInt();
    f.cancelamentoInicio = fgDataDoEditBusca(medDatCanc1);
    f.cancelamentoFim = fgDataDoEditBusca(medDatCanc2);
    f.aprovacaoInicio = fgDataDoEditBusca(medDatApr1);
    f.aprovacaoFim = fgDataDoEditBusca(medDatApr2);
    f.considerarRenegociacoes = ckbConsiderarRenegociacoes->isChecked();
    // The dependent lists are empty as long as nothing is chosen above them; they come out as -1
    // without asking for a key.
    const auto combo = [](const QComboBox *c) { return c->count() > 0 ? fgPegaChaveCombo(c) : -1; };
    f.paisIsn = combo(cbbPais);
    f.estadoIsn = combo(cbbEstado);
    f.localIsn = combo(cbbLocal);
    f.bairroIsn = combo(cbbBairro);
    if (cbbTipoLogradouro->currentIndex() > 0)
        f.tipoLogradouro = cbbTipoLogradouro->currentText();
    f.logradouro = edLogradouro->text();
    f.cep = medCep->text();
    const QString numero = medNumero->text().trimmed();
    f.numero = numero.isEmpty() ? -1 : numero.toInt();
    f.codigoEspecial = edCodigoEspecial->text();
    return f;
}

// ---- search and tree ----------------------------------------------------------------------

void TFR_CONCONAD::BT_ATUClick()
{
    // Old parameters go before the new text is set, because the statement changes with the filters
    // and may no longer contain them.
    QR_CONAD.close();
    QR_CONAD.clearParams();
    const ConsultaContratosAdm consulta = fgMontaConsultaContratosAdm(LeFiltros());
    // Stays 0 when opening fails, so the code below treats an error like an empty result for
    // buttons, counter and tree.
    int linhas = 0;
    try {
        CursorEspera espera;
        QR_CONAD.sql(consulta.sql());
        consulta.aplicaParametros(QR_CONAD);
        QR_CONAD.open();
        linhas = QR_CONAD.recordCount();
    } catch (const std::exception &e) {
        fgRegistraErroBusca(e);
        QR_CONAD.close();
    }
    BT_ATU->setEnabled(true);
    // The second condition tells an empty result from an error: the handler above has closed the
    // query, and the user is not told that nothing was found when the search did not run.
    if (linhas == 0 && QR_CONAD.active()) {
        ui::showMessage(QStringLiteral("Nenhum Contrato foi encontrado com estes critérios!"), windowTitle(),
                        ui::Icon::Warning);
        // Closed before MontaArvore runs, so that desligaAcoes there finds no open result and also
        // switches off the print item.
        QR_CONAD.close();
    }
    BT_IMP->setEnabled(linhas > 0);
    stxNumRegistros->setText(linhas > 0 ? fgFormataZerosEsquerda(linhas, 6) : QStringLiteral("000000"));
    // OK and Enviar need both rows and the picker's panel; in a plain search window they stay off.
    BT_OK->setEnabled(linhas > 0 && pnBottom->isVisible());
    BT_ENV->setEnabled(linhas > 0 && pnBottom->isVisible());
    // An empty result empties the tree too: no action may run on an earlier search's contract.
    if (linhas > 0)
        fgIniciaBarraProgresso(linhas, 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
    // MontaArvore also finishes the progress bar started above: it finds the bar through
    // frmBarraDeProgresso, advances it and closes it.
    MontaArvore();
}

// Takes the key and not a node, because the search replaces the tree and pointers taken before
// this call must not be used after it. The contract may be gone from the new result, for instance
// when the status filter asks for active ones and it has just been closed; then nothing is
// reselected.
void TFR_CONCONAD::refazBusca(int ctaIsn)
{
    BT_ATUClick();
    for (int i = 0; i < TV_CON->topLevelItemCount(); ++i) {
        QTreeWidgetItem *no = TV_CON->topLevelItem(i);
        const clContratoAd *contrato = ContratoNo(no);
        if (!contrato || contrato->Isn != ctaIsn)
            continue;
        // The rebuilt tree may already hold the node as current, unselected and unseen by the
        // selection handler: clear it first, so the selection runs through the handler.
        TV_CON->setCurrentItem(nullptr);
        TV_CON->setCurrentItem(no);
        TV_CON->scrollToItem(no);
        return;
    }
}

// Starts from the first root node and skips an empty tree, which has none. Both callers set
// m_limpando beforehand, so the selection handler does not read an object that is being released.
void TFR_CONCONAD::LiberaArvore()
{
    if (TV_CON && TV_CON->topLevelItemCount() > 0)
        fgLiberaNosArvore(TV_CON->topLevelItem(0));
}

void TFR_CONCONAD::MontaArvore()
{
    // Emptied and filled without painting at every row: shown at the turns of the pump and at the end.
    const PreenchimentoArvore preenchimento(TV_CON);
    // Clearing and filling can change the current item; while this is set, TV_CONChange returns at
    // once. It is reset at the very end, when each node made has its object and folders.
    m_limpando = true;
    LiberaArvore();
    TV_CON->clear();
    desligaAcoes();
    const bool linhas = QR_CONAD.active() && QR_CONAD.recordCount() > 0;
    // Documents depend on there being rows, not on the status of the selected contract.
    // desligaAcoes leaves this pair alone, so it is set here for the whole result.
    spbControleDocs->setEnabled(linhas);
    pmniDocumentosArquivados->setEnabled(linhas);
    // Asked once before the loop: the bar exists when BT_ATUClick has found rows, and without it
    // there is nothing to advance, cancel or close.
    const bool progresso = !frmBarraDeProgresso.isNull();
    if (linhas) {
        int lidas = 0;
        for (QR_CONAD.first(); !QR_CONAD.eof(); QR_CONAD.next()) {
            auto contrato = std::make_unique<clContratoAd>();
            contrato->Isn = QR_CONAD.field(QStringLiteral("CTA_ISN")).asInteger();
            contrato->Status = QR_CONAD.field(QStringLiteral("CTA_STA")).asInteger();
            contrato->ContratoRenegociado = QR_CONAD.field(QStringLiteral("CTA_ISN_NEG")).asInteger();
            // The status text becomes part of the description, so the node's text, later handed to
            // dialogs and to the reversal event, carries it too.
            contrato->Descricao = QR_CONAD.field(QStringLiteral("CTA_DES")).asString() + QStringLiteral(" - Situação: ")
                                  + fgTextoSituacaoContratoAdm(contrato->Status);
            auto *no = new QTreeWidgetItem(TV_CON);
            no->setText(0, contrato->Descricao);
            no->setIcon(0, iconeDaLista(gIndicesImagens.Contrato));
            no->setData(0, kPapelNoAdm, int(NoContratoAdm::Contrato));
            // Ownership passes to the node and contrato is empty from here on, so its description
            // had to be read above.
            fgPenduraObjetoNo(no, std::move(contrato));
            const auto pasta = [&](const QString &texto, int icone) {
                auto *f = new QTreeWidgetItem(no);
                f->setText(0, texto);
                f->setIcon(0, iconeDaLista(icone));
                f->setData(0, kPapelNoAdm, int(NoContratoAdm::Pasta));
                // Shows the expander although the folder has no children yet: they are read when
                // the contract is selected, by preenchePastas, which sets the policy back.
                f->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            };
            pasta(pastas_contrato_adm::Proprietarios, gIndicesImagens.Pessoa);
            pasta(pastas_contrato_adm::Imoveis, gIndicesImagens.Imovel);
            ++lidas;
            if (progresso && !fgAtualizaBarraProgresso(lidas, QString()))
                break;   // cancelled: the rest get no node
        }
    }
    if (progresso)
        fgFechaBarraProgresso();
    m_limpando = false;
}

// Puts the actions that depend on the selected node into the off state, from which TV_CONChange
// switches on what applies. Searching and creating stay available. Printing concerns the whole
// result, so it goes off just when no query is open.
void TFR_CONCONAD::desligaAcoes()
{
    for (QToolButton *b : {BT_EDT, BT_EXC, spbAprovaContrato, BT_REN, spbRescindeContrato, spbEncerraContrato,
                           spbReverterAprovacao, spbAlteraDadosGerais, spbIncluirImovel, spbExcluirImovel, spbIsencaoTxAdm})
        b->setEnabled(false);
    for (QAction *a : {pmniAprovar, pmniRenegociar, pmniRescindir, pmniEncerrar, pmniReverterAprovacao,
                       pmniAlterarDadosGerais, pmniIncluirImovel, pmniExcluirImovel, pmniIsencaoTxAdm})
        a->setEnabled(false);
    pmniEditar->setEnabled(false);
    if (!QR_CONAD.active()) {
        BT_IMP->setEnabled(false);
        pmniImprimir->setEnabled(false);
    }
}

// Climbs to the root, so a folder, property or owner leads to its contract. The cast gives null
// when the root's object is of another class.
clContratoAd *TFR_CONCONAD::ContratoNo(const QTreeWidgetItem *no) const
{
    while (no && no->parent())
        no = no->parent();
    return dynamic_cast<clContratoAd *>(fgObjetoNo(no));
}

// Stricter than ContratoNo: a node inside a contract gives null, so an action does not run on a
// contract while one of its properties or owners is selected.
QTreeWidgetItem *TFR_CONCONAD::noContratoSelecionado() const
{
    QTreeWidgetItem *no = TV_CON->currentItem();
    if (!no || no->parent() || !dynamic_cast<clContratoAd *>(fgObjetoNo(no)))
        return nullptr;
    return no;
}

// Scans from the first row and leaves the query on the row it found, or at the end when there is
// none. A closed query counts as not found, which is how TV_CONChange learns that the result is
// gone.
bool TFR_CONCONAD::localizaContrato(int ctaIsn)
{
    if (!QR_CONAD.active())
        return false;
    for (QR_CONAD.first(); !QR_CONAD.eof(); QR_CONAD.next())
        if (QR_CONAD.field(QStringLiteral("CTA_ISN")).asInteger() == ctaIsn)
            return true;
    return false;
}

void TFR_CONCONAD::TV_CONChange()
{
    if (m_limpando)
        return;
    // Everything goes off first, so the early returns below leave no action of the former node
    // enabled.
    desligaAcoes();
    QTreeWidgetItem *no = TV_CON->currentItem();
    clPai *objeto = no ? fgObjetoNo(no) : nullptr;
    BT_EDT->setEnabled(objeto != nullptr);
    BT_EXC->setEnabled(false);
    pmniEditar->setEnabled(objeto != nullptr);
    auto *contrato = dynamic_cast<clContratoAd *>(objeto);
    // Properties, owners and folders stop here; at most, editing is on for them, when the node has
    // an object.
    if (!contrato || no->parent())
        return;
    // Without the result under the tree (the contract code was edited since), the
    // contract's actions stay off: they would act on a search that is no longer there.
    if (!localizaContrato(contrato->Isn))
        return;
    // Status 0 allows deletion alone; status 1 deletion and approval; status 2 everything in the
    // table below. A contract in another status gets none of these actions but can still be
    // edited.
    const int sta = contrato->Status;
    const bool ativo = sta == 2;
    BT_EXC->setEnabled(sta == 0 || sta == 1);
    const std::pair<QToolButton *, QAction *> porStatus[] = {
        {spbRescindeContrato, pmniRescindir}, {spbEncerraContrato, pmniEncerrar},
        {spbReverterAprovacao, pmniReverterAprovacao}, {spbAlteraDadosGerais, pmniAlterarDadosGerais},
        {spbIncluirImovel, pmniIncluirImovel}, {spbExcluirImovel, pmniExcluirImovel},
        {spbIsencaoTxAdm, pmniIsencaoTxAdm}, {BT_REN, pmniRenegociar},
    };
    for (const auto &[b, a] : porStatus) {
        b->setEnabled(ativo);
        a->setEnabled(ativo);
    }
    spbAprovaContrato->setEnabled(sta == 1);
    pmniAprovar->setEnabled(sta == 1);
    // The folders come last and have their own handler: if reading them fails, the error is
    // recorded and the actions just enabled remain so.
    try {
        preenchePastas(no);
    } catch (const std::exception &e) {
        fgRegistraErroBusca(e);
    }
}

// Reads the two folders on selection instead of during the search, which spares two queries per
// contract found. A folder that has children is not read again, so later changes appear after a
// new search; one that came back empty is asked again at the next selection.
void TFR_CONCONAD::preenchePastas(QTreeWidgetItem *noContrato)
{
    const int ctaIsn = ContratoNo(noContrato)->Isn;
    PoolQuery q;
    if (QTreeWidgetItem *pasta = fgPastaDoContrato(noContrato, pastas_contrato_adm::Imoveis); pasta && pasta->childCount() == 0) {
        // CAT is joined through the property's own CTA_ISN, so it is the contract the property
        // belongs to now, which may differ from the one shown. Open links are listed, and ended
        // ones unless IMN_TIP_OCOR is 5 or empty. The LEFT JOINs keep a property that has no type,
        // street or current contract.
        q->sql(QStringLiteral("SELECT IMO.*, TIM.TIM_DES, LOG.LOG_DES_TIP, CAT.CTA_ISN AS CTA_ISN_ATU, "
                              "CAT.CTA_DES AS CTA_DES_ATU FROM TAB_IMN IMN "
                              "INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = IMN.IMO_ISN "
                              "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
                              "LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = IMO.LOG_ISN "
                              "LEFT JOIN TAB_CTA CAT ON CAT.CTA_ISN = IMO.CTA_ISN "
                              "WHERE IMN.CTA_ISN = :pCtaIsn AND ((IMN.IMN_DAT_FIM IS NULL) "
                              "OR (IMN.IMN_TIP_OCOR <> 5 AND IMN.IMN_DAT_FIM IS NOT NULL)) "
                              "ORDER BY IMO.IMO_DES_LOG, TIM.TIM_DES"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->open();
        for (; !q->eof(); q->next()) {
            auto imovel = std::make_unique<clImovel>();
            leColunasImovel(*q, *imovel);
            const int atual = q->field(QStringLiteral("CTA_ISN_ATU")).asInteger();
            imovel->ContratoAdm = atual;
            // Under contract 12, a property whose current contract is 15 gets the remark with the
            // description of 15; one whose current contract is 12, or that has none, gets no
            // remark.
            if (atual != 0 && atual != ctaIsn)
                imovel->Observacao = QStringLiteral(" - CONTRATO ATUAL : ") + q->field(QStringLiteral("CTA_DES_ATU")).asString();
            penduraImovelNaPasta(pasta, std::move(imovel), kPapelNoAdm, int(NoContratoAdm::Membro));
        }
        q->close();
        // The same query object serves the owners next, whose statement has a parameter of another
        // name.
        q->clearParams();
    }
    if (QTreeWidgetItem *pasta = fgPastaDoContrato(noContrato, pastas_contrato_adm::Proprietarios); pasta && pasta->childCount() == 0) {
        // The LEFT JOINs give one row with empty person columns when a contract has no owner; the
        // test on PES_ISN drops it, so no blank node is made.
        q->sql(QStringLiteral("SELECT PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC "
                              "FROM TAB_CTA CTA LEFT JOIN TAB_PCT PCT ON PCT.CTA_ISN = CTA.CTA_ISN "
                              "LEFT JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN "
                              "WHERE CTA.CTA_ISN = :CTA_ISN AND PES.PES_ISN IS NOT NULL ORDER BY PES.PES_NOM"));
        q->param(QStringLiteral("CTA_ISN")) = ctaIsn;
        q->open();
        penduraPessoasNaPasta(pasta, *q, kPapelNoAdm, int(NoContratoAdm::Membro));
        q->close();
    }
    // With the folders read, the expander can tell the truth: a folder that stayed empty loses it.
    for (int i = 0; i < noContrato->childCount(); ++i)
        noContrato->child(i)->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// ---- actions ------------------------------------------------------------------------------

void TFR_CONCONAD::BT_NOVClick()
{
    // The key is -1 because there is no contract yet. The tree is not refreshed here, so a new
    // contract shows up at the next search.
    PedidoCadastro pedido;
    pedido.chave = -1;
    pedido.pagina = 0;
    fgAbreCadastro(QStringLiteral("TFR_AssConAd"), QStringLiteral("Contratos de Administração"), pedido);
}

// Works on whatever node is current, properties and owners included, where most actions below ask
// for the contract's own node.
void TFR_CONCONAD::BT_EDTClick()
{
    fgEditaObjetoNo(TV_CON->currentItem());
}

void TFR_CONCONAD::BT_EXCClick()
{
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no)
        return;
    clContratoAd *contrato = ContratoNo(no);
    // The status is tested again although the button follows it, so the method keeps the rule by
    // itself, however it is called.
    if (contrato->Status != 0 && contrato->Status != 1) {
        ui::showMessage(QStringLiteral("Só contratos com status \"Proposta\" ou \"Em elaboração\" podem ser excluídos."),
                        windowTitle(), ui::Icon::Warning);
        return;
    }
    // The answer preselected is No, so pressing Enter without reading does not delete.
    if (ui::ask(QStringLiteral("Confirma exclusão do contrato de administração ") + no->text(0) + QStringLiteral(" ?"),
                windowTitle(), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    try {
        contrato->ExcluiRegistro();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Não É Possível Excluir o Item Selecionado ") + QString::fromUtf8(e.what()));
        ui::showMessage(QStringLiteral("Não É Possível Excluir o Item Selecionado"), QStringLiteral("Atenção"),
                        ui::Icon::Warning);
        return;
    }
    // A plain search and not refazBusca: the deleted contract has no node to return to.
    BT_ATUClick();
}

void TFR_CONCONAD::spbAprovaContratoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmResumoCta"), true))
        return;
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no)
        return;
    TfrmResumoContratoAdm dlg(this);
    dlg.IsnContrato = ContratoNo(no)->Isn;
    // The refresh takes the key from the dialog, since the node it came from does not survive the
    // new search.
    if (dlg.exec() == QDialog::Accepted)
        refazBusca(dlg.IsnContrato);
}

void TFR_CONCONAD::BT_RENClick()
{
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no)
        return;
    clContratoAd *contrato = ContratoNo(no);
    if (contrato->Status != 2) {
        ui::showMessage(QStringLiteral("Só contratos ativos podem ser renegociados!"), QStringLiteral("Atenção"),
                        ui::Icon::Warning);
        return;
    }
    TDmRenegCTA dm;
    // The second argument is the CTA_ISN_NEG read by the search, that is, the contract this one
    // was itself renegotiated from. On success the original contract, not the copy, is selected
    // again.
    if (dm.CriaRenegociacao(contrato->Isn, contrato->ContratoRenegociado))
        refazBusca(contrato->Isn);
}

// Closing and cancelling share this path and differ in the function called and the failure text.
// The date is the server's, so a wrong clock on the workstation does not get into the contract.
// The tree is searched again just on success.
void TFR_CONCONAD::encerraOuRescinde(bool encerra)
{
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no)
        return;
    const int ctaIsn = ContratoNo(no)->Isn;
    fgLimpaUltimoEvento();
    const QDate hoje = fgPegaDataServidor();
    const bool ok = encerra ? fgEncerraContratoAdm(ctaIsn, hoje) : fgCancelaContratoAdm(ctaIsn, hoje);
    if (ok)
        refazBusca(ctaIsn);
    else
        fgNotificaEvento(encerra ? QStringLiteral("Erro no Encerramento do Contrato de Administração")
                                 : QStringLiteral("Erro no Cancelamento do Contrato de Administração"));
}

void TFR_CONCONAD::spbRescindeContratoClick()
{
    encerraOuRescinde(false);
}

void TFR_CONCONAD::spbEncerraContratoClick()
{
    encerraOuRescinde(true);
}

void TFR_CONCONAD::spbReverterAprovacaoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("tfrmReversaoAprovacaoCta"), true))
        return;
    if (ui::ask(QStringLiteral("Deseja reverter a aprovação do contrato selecionado ?"), QStringLiteral("Atenção !!"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes)
        return;
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no)
        return;
    const int ctaIsn = ContratoNo(no)->Isn;
    // Copied before the reversal, because the text is shown in the confirmation and written to the
    // event, while the node itself disappears with the refresh.
    const QString texto = no->text(0);
    // Comes before the confirmation window, so a contract that may not be reversed is refused
    // without asking the user for more.
    if (!contratoadm::PodeReverterAprovacao(ctaIsn))
        return;
    auto *confirmacao = new TfrmReversaoAprovacao(this);   // stays owned by the window
    confirmacao->MostraConfirmacao(texto);
    if (confirmacao->exec() != QDialog::Accepted)
        return;
    if (fgConcluiReversaoAprovacaoCta(ctaIsn, texto))
        refazBusca(ctaIsn);
}

void TFR_CONCONAD::spbAlteraDadosGeraisClick()
{
    QTreeWidgetItem *no = noContratoSelecionado();
    // The selection is tested first, so without a contract the permission is not even asked for.
    if (!no || !fgVerificaPermissao(QStringLiteral("TfrmAlteracaoDadosGeraisCta"), true))
        return;
    TfrmAlteracaoDadosGeraisCta dlg(this);
    dlg.IsnContrato = ContratoNo(no)->Isn;
    dlg.DefineContrato(no->text(0));
    if (dlg.exec() == QDialog::Accepted)
        refazBusca(dlg.IsnContrato);
}

void TFR_CONCONAD::spbIncluirImovelClick()
{
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no || !fgVerificaPermissao(QStringLiteral("XPERMISSAOPARAINCLUIRIMOVEISNOCONTRATO"), true))
        return;
    const int ctaIsn = ContratoNo(no)->Isn;
    bool ok = false;
    // A function set in AbreInclusaoImoveis takes the place of the built-in dialog. Its result
    // must mean that something was changed, because the refresh below depends on it.
    if (AbreInclusaoImoveis) {
        ok = AbreInclusaoImoveis(ctaIsn, no->text(0));
    } else {
        TfrmInclusaoImoveisCta dlg(this);
        dlg.IsnContrato = ctaIsn;
        dlg.lbContratoAdm->setText(no->text(0));
        ok = dlg.exec() == QDialog::Accepted;
    }
    if (ok)
        refazBusca(ctaIsn);
}

void TFR_CONCONAD::spbExcluirImovelClick()
{
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no || !fgVerificaPermissao(QStringLiteral("XPERMISSAOPARAEXCLUIRIMOVEISDOCONTRATO"), true))
        return;
    const int ctaIsn = ContratoNo(no)->Isn;
    // A contract must keep at least one property: with a count of 1 the dialog does not open, with
    // 2 it does. The count is asked for anew instead of taken from the folder, whose query leaves
    // some ended links out.
    if (fgContaImoveisContratoAdm(ctaIsn) <= 1) {
        fgMostraMensagem(QStringLiteral("Não é possível excluir imóveis do contrato, pois o contrato selecionado \n"
                                        "só possui um imóvel"),
                         QStringLiteral("Processo Interrompido !!"), 3);
        return;
    }
    bool ok = false;
    // The same arrangement as for adding: the function, when set, replaces the dialog and answers
    // whether to refresh.
    if (AbreExclusaoImoveis) {
        ok = AbreExclusaoImoveis(ctaIsn, no->text(0));
    } else {
        TfrmExclusaoImoveisCta dlg(this);
        dlg.IsnContrato = ctaIsn;
        dlg.lbContratoAdm->setText(no->text(0));
        ok = dlg.exec() == QDialog::Accepted;
    }
    if (ok)
        refazBusca(ctaIsn);
}

void TFR_CONCONAD::spbIsencaoTxAdmClick()
{
    QTreeWidgetItem *no = noContratoSelecionado();
    if (!no || !fgVerificaPermissao(QStringLiteral("XPERMISSAOPARAINCLUIRIMOVEISNOCONTRATO"), true))
        return;
    // The dialog needs the key and the contract's text before exec, which returns once the user
    // has finished with it.
    TfrmIsencaoDeTxAdm dlg(this);
    dlg.IsnContrato = ContratoNo(no)->Isn;
    dlg.lbContratoAdm->setText(no->text(0));
    if (dlg.exec() == QDialog::Accepted)
        refazBusca(dlg.IsnContrato);
}

void TFR_CONCONAD::spbControleDocsClick()
{
    if (!fgVerificaPermissao(QStringLiteral("XPERMISSAODIGITALIZARDOCSCTRADM"), true))
        return;
    QTreeWidgetItem *no = noContratoSelecionado();
    // This test does real work: the button is on whenever the search has rows, even with nothing
    // or a property selected.
    if (!no)
        return;
    clContratoAd *contrato = ContratoNo(no);
    TfrmControleDocumentos dlg(this);
    // The link's key and type have to be in place before CarregaDocumentos, which takes no
    // arguments. The outcome of exec is not used and the tree is not refreshed.
    dlg.IsnVinculo = contrato->Isn;
    dlg.TipoVinculo = 1;
    QString descricao;
    contrato->PegaDescricao(descricao);
    dlg.DefineDescricao(descricao);
    dlg.CarregaDocumentos();
    dlg.exec();
}

void TFR_CONCONAD::BT_IMPClick()
{
    // Ctrl+P calls this method directly from FormKeyDown, past the disabled button, so the state
    // is tested here.
    if (!BT_IMP->isEnabled())
        return;
    if (AbreRelatorio) {
        AbreRelatorio();
        return;
    }
    QVector<int> contratos;
    // The report covers the rows of the whole result in the search's order, not just the selected
    // contract. The loop moves the query's position, which does no harm because localizaContrato
    // starts again from the first row.
    for (QR_CONAD.first(); QR_CONAD.active() && !QR_CONAD.eof(); QR_CONAD.next())
        contratos << QR_CONAD.field(QStringLiteral("CTA_ISN")).asInteger();
    // Index 0 of these lists means no restriction and an empty list has index -1; both become an
    // empty text, which the header takes as not set.
    const auto texto = [](const QComboBox *c) { return c->currentIndex() > 0 ? c->currentText() : QString(); };
    RestricoesRelatorioCta restricoes{texto(cbbPais), texto(cbbEstado), texto(cbbLocal), texto(cbbBairro),
                                      ED_NOM->text().trimmed()};
    TFrmparametrosimpressaocontratos dlg(contratos, restricoes, this);
    dlg.exec();
}

// ---- picker -------------------------------------------------------------------------------

void TFR_CONCONAD::BT_ENVClick()
{
    QTreeWidgetItem *no = TV_CON->currentItem();
    if (!no)
        return;
    // Climbs to the root, so with a property or owner selected it is the contract that gets sent,
    // under the contract's text.
    while (no->parent())
        no = no->parent();
    clContratoAd *contrato = ContratoNo(no);
    if (!contrato)
        return;
    // The list owns the entry through a unique_ptr, so the reference handed on in the next line
    // stays valid when the list grows and moves its pointers.
    ListaEnviados.push_back(std::make_unique<TRegContratoAd>(no->text(0), contrato->Isn));
    fgAdicionaItemEnviado(*ListaEnviados.back());
}

void TFR_CONCONAD::BT_OKClick()
{
    // The display of sent items is closed before the window answers mrOk; ListaEnviados is left
    // filled for whoever opened the picker.
    fgFechaItensEnviados();
    SetModalResult(mrOk);
}

// A true result ends the handling here; keys not taken go on to the base class. The tests call the
// same methods as the buttons, so a shortcut whose button may be off needs its own check, here or
// in the method.
bool TFR_CONCONAD::FormKeyDown(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        BT_ATUClick();
        return true;
    }
    if (ctrl && e->key() == Qt::Key_P) {
        BT_IMPClick();
        return true;
    }
    if (ctrl && e->key() == Qt::Key_Delete) {
        if (BT_EXC->isEnabled())
            BT_EXCClick();
        // Ctrl+Del counts as handled even when deletion is off, so it does not go on to the base
        // class. F2 below differs: with editing off, it is passed on.
        return true;
    }
    if (e->key() == Qt::Key_F2 && BT_EDT->isEnabled()) {
        BT_EDTClick();
        return true;
    }
    if (e->key() == Qt::Key_F3) {
        BT_NOVClick();
        return true;
    }
    if (e->key() == Qt::Key_F1)
        return true;   // no help file on this platform
    return TFR_MDIFIL::FormKeyDown(e);
}
