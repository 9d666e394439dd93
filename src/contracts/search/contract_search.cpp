/*
 * Builds the contract search window, runs its SQL and shows the result as a tree in which the
 * people and properties of a contract are read only when its node is selected. BT_ATUClick checks
 * the periods, turns the edits into a query through LeFiltros and leaves the filling to
 * MontaArvore, which tests each row again with fgMantemContratoArvore for conditions that depend
 * on computed dates. The open query, the tree and m_limpando are shared state: m_limpando keeps
 * selection changes from querying while nodes are freed or added. Used as a picker, the window
 * collects the chosen contracts in ListaEnviados until OK or Cancel ends it.
 */
#include "contracts/search/contract_search.h"
#include "contracts/search/contract_tree_nodes.h"
#include "contracts/search/search_window_parts.h"
#include "contracts/search/status_menu.h"

#include "core/contracts/contract_dates.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dates/dates.h"
#include "core/dialogs/progress_dialog.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/object_lists.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/handover/people_tools.h"
#include "people/handover/property_group_picker.h"
#include "people/search/person_choice.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/tree_filling.h"
#include "platform/ui/wait_cursor.h"
#include "properties/images/shared_images.h"
#include "properties/search/property_search_window.h"
#include "properties/tree/result_tree.h"
#include "properties/tree/sent_property.h"

#include <QAction>
#include <QButtonGroup>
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
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Every date edit of the window is created with this mask through dataContrato.
const QString kMascaraDataContrato = QStringLiteral("99/99/9999");
// The group edit shows this text instead of being empty, and spbLimpaCondominioClick compares
// against it to know that no group is chosen. Both uses have to share the constant.
const QString kTodosGrupos = QStringLiteral("< TODOS >");

// What a node of the contract tree is: a contract (level 0), a folder or a member.
enum class NoContrato { Contrato = 1, Pasta, Membro };
// Holds the NoContrato value of a node as an int. The enum starts at 1, so a node on which the
// role was never set reads as 0 and matches no kind. The role must not be one that other data of
// the same node uses.
constexpr int kPapelNoContrato = Qt::UserRole + 7;

// The folder is recognised later by its text (fgPastaDoContrato is asked for the same
// pastas_contrato constants), so the text passed here is also its key within the contract.
QTreeWidgetItem *novaPastaContrato(QTreeWidgetItem *pai, const QString &texto, int icone)
{
    auto *no = new QTreeWidgetItem(pai);
    no->setText(0, texto);
    no->setIcon(0, iconeDaLista(icone));
    no->setData(0, kPapelNoContrato, int(NoContrato::Pasta));
    return no;
}

// One person node per row of the query under the folder.
void pessoasNaPasta(QTreeWidgetItem *pasta, Query &q)
{
    penduraPessoasNaPasta(pasta, q, kPapelNoContrato, int(NoContrato::Membro));
}

} // namespace

// ---- result rows and tree filters ---------------------------------------------------------

void fgPreencheContratoLv(clContrato &c, const Query &q)
{
    // Form for a single row: it looks the end date up itself. MontaArvore calls the other overload
    // with dates fetched together, which spares this lookup for each row of a long result.
    fgPreencheContratoLv(c, q, fgPegaDataFimContrato(q.field(QStringLiteral("CON_ISN")).asInteger()));
}

// Copies the row the query stands on, so the caller must have positioned it. The end date comes in
// as a parameter because it is not taken from the row: DataFim is the stored CON_DAT_FIM,
// DataTermino the value the end-date filter of the tree uses.
void fgPreencheContratoLv(clContrato &c, const Query &q, const QDateTime &dataTermino)
{
    c.Isn = q.field(QStringLiteral("CON_ISN")).asInteger();
    c.Descricao = q.field(QStringLiteral("CON_NOM")).asString();
    c.Tipo = q.field(QStringLiteral("TCN_ISN")).asInteger();
    c.Status = q.field(QStringLiteral("CON_STA")).asInteger();
    c.TipoFianca = q.field(QStringLiteral("CON_TIP_FIA")).asInteger();
    c.DataProposta = q.field(QStringLiteral("CON_DAT_PRO")).asDateTime();
    c.DataAprovacao = q.field(QStringLiteral("CON_DAT_APR")).asDateTime();
    c.DataRenegociacao = q.field(QStringLiteral("CON_DAT_REN")).asDateTime();
    c.DataFim = q.field(QStringLiteral("CON_DAT_FIM")).asDateTime();
    c.DataTermino = dataTermino;
    // Zero means not computed yet; only a readjustment filter in fgMantemContratoArvore fills it,
    // from a starting date the filter decides.
    c.ProximoReajuste = zeroDateTime();
    c.QuantidadeParcelas = q.field(QStringLiteral("PLC_QTD")).asInteger();
    c.QuantidadeParcelasRenovacao = q.field(QStringLiteral("CON_QTD_PAR_REN")).asInteger();
    c.ContratoPai = q.field(QStringLiteral("CON_ISN_PAI")).asInteger();
}

// Answers whether a row of the SQL result also passes the tree's own filters; the tests are
// cumulative and the first failure ends them. It is not a pure test: with a readjustment filter it
// writes ProximoReajuste into the contract, and the value stays in the object the tree node then
// receives.
bool fgMantemContratoArvore(clContrato &c, const FiltrosArvoreContratos &f)
{
    if (f.aRenovar) {
        // Type 4 contracts are judged by fgVerificaUltimasParcelas and all other types by
        // VerificaTerminoContas. The check comes first, so a contract that is not up for renewal
        // skips the readjustment computation.
        const bool passa = fgPegaTipoContrato(c.Isn) == 4 ? fgVerificaUltimasParcelas(c.Isn) : c.VerificaTerminoContas();
        if (!passa)
            return false;
    }
    // With a first date the next readjustment is computed from that date on, and only contracts in
    // status 2 can pass. For 01/03 to 31/03, a next readjustment on 15/03 is kept and one on 02/04
    // is dropped; with the second edit empty, 02/04 is kept as well.
    if (f.reajusteInicio.isValid()) {
        c.CalculaProximoReajuste(f.reajusteInicio.startOfDay());
        if (isZeroDate(c.ProximoReajuste) || c.ProximoReajuste.date() < f.reajusteInicio || c.Status != 2)
            return false;
        if (f.reajusteFim.isValid() && c.ProximoReajuste.date() > f.reajusteFim)
            return false;
    } else if (f.reajusteFim.isValid()) {
        // Only the second date: the next readjustment from today on, up to that date; a
        // contract without readjustments has none to show.
        c.CalculaProximoReajuste(f.hoje.isValid() ? f.hoje : fgPegaDataServidor().startOfDay());
        if (isZeroDate(c.ProximoReajuste) || c.Status != 2 || c.ProximoReajuste.date() > f.reajusteFim)
            return false;
    }
    // Both ends of the period are inclusive: a contract ending on 31/12 passes with 31/12 as the
    // first date and also with 31/12 as the second.
    if (f.fimContratoInicio.isValid() && !(f.fimContratoInicio <= c.DataTermino.date()))
        return false;
    // A contract without an end date does not end by the second date.
    if (f.fimContratoFim.isValid() && (isZeroDate(c.DataTermino) || !(f.fimContratoFim >= c.DataTermino.date())))
        return false;
    return true;
}

// ---- the window ---------------------------------------------------------------------------

TFR_CONCONLV::TFR_CONCONLV(QWidget *owner) : TFR_MDIFIL(owner)
{
    setObjectName(QStringLiteral("FR_CONCONLV"));
    setWindowTitle(QStringLiteral("Consulta de Contratos de Locação"));
    m_progresso = false;
    m_limpando = false;
    // The global points to the window created last; the destructor resets it only when it still
    // points to this one, so closing an older window does not clear the pointer of a newer one.
    FR_CONCONLV = this;
    const QStringList base = fgSqlBaseContratos();
    qryContratos.sql(base.join(QLatin1Char('\n')));
    // Kept apart because every search replaces the query's SQL; BT_ATUClick goes back to this text
    // before it puts the new statement in.
    m_sqlBase = base;
    // The widgets have to exist before carregaCombos fills them and before MostraPainelSelecao
    // reaches pnBottom.
    criaJanela();
    {
        CursorEspera espera;
        carregaCombos();
    }
    // The window opens as a plain search, without the send, OK and cancel buttons; a caller that
    // wants a picker shows the panel afterwards.
    MostraPainelSelecao(false);
}

TFR_CONCONLV::~TFR_CONCONLV()
{
    fgFechaItensEnviados();
    // Freeing nodes can change the current item, which would call trvContratosChange and query the
    // folders of a tree that is being taken down. The flag is therefore set before LiberaArvore.
    m_limpando = true;
    LiberaArvore();
    if (FR_CONCONLV == this)
        FR_CONCONLV = nullptr;
}

// Builds the window from top to bottom. The order of the tab calls matters: criaOutros connects
// the date checks of edits that criaDatas and criaFianca create, so it has to come after both.
void TFR_CONCONLV::criaJanela()
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);

    auto *barra = new QHBoxLayout;
    // Creates the tool bar actions, BT_ATU among them, so it must run before the connection below.
    criaAcoes(barra);
    principal->addLayout(barra);
    connect(BT_ATU, &QToolButton::clicked, this, &TFR_CONCONLV::BT_ATUClick);

    pgcFiltros = nomeadoBusca(new QTabWidget(this), "pgcFiltros");
    pgcFiltros->addTab(criaDadosGerais(), QStringLiteral("&Dados Gerais"));
    pgcFiltros->addTab(criaSituacao(), QStringLiteral("&Situação"));
    pgcFiltros->addTab(criaDatas(), QStringLiteral("D&atas"));
    pgcFiltros->addTab(criaFianca(), QStringLiteral("&Fiança"));
    pgcFiltros->addTab(criaOutros(), QStringLiteral("&Outros"));
    pgcFiltros->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);   // the tree takes the rest
    principal->addWidget(pgcFiltros);

    trvContratos = nomeadoBusca(new QTreeWidget(this), "trvContratos");
    trvContratos->setHeaderHidden(true);
    trvContratos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trvContratos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    trvContratos->setContextMenuPolicy(Qt::CustomContextMenu);
    principal->addWidget(trvContratos, 1);
    connect(trvContratos, &QTreeWidget::currentItemChanged, this, &TFR_CONCONLV::trvContratosChange);
    // Folders are filled by selection alone, so opening a node with its expansion mark has to make
    // it current first. For a contract this leads through trvContratosChange to preenchePastas;
    // for a folder that handler returns without a query.
    connect(trvContratos, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *no) {
        if (trvContratos->currentItem() != no)
            trvContratos->setCurrentItem(no);   // expanding selects, and the selection fills
    });

    // The selection comes before the test of m_menuLiberado because changing it runs
    // trvContratosChange, and with it HabilitaAcoes, for the clicked node. A click on the empty
    // area keeps the current node.
    connect(trvContratos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (QTreeWidgetItem *no = trvContratos->itemAt(p))
            trvContratos->setCurrentItem(no);   // a right click selects
        if (m_menuLiberado)                     // a folder has no menu
            pmnContrato->popup(trvContratos->viewport()->mapToGlobal(p));
    });

    stxNumRegistros = fgRodapeOcorrencias(this, principal);

    pnBottom = nomeadoBusca(new QWidget(this), "pnBottom");
    auto *fundo = new QHBoxLayout(pnBottom);
    fundo->setContentsMargins(0, 0, 0, 0);
    fundo->addStretch();
    bbtEnviar = nomeadoBusca(new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Enviar"), pnBottom),
                                "bbtEnviar");
    bbtOK = nomeadoBusca(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), pnBottom),
                            "bbtOK");
    bbtCancelar = nomeadoBusca(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"), pnBottom), "bbtCancelar");
    for (QPushButton *b : {bbtEnviar, bbtOK, bbtCancelar}) {
        // Qt makes push buttons in a dialog auto-default, and Enter in a filter edit could then
        // press one of them.
        b->setAutoDefault(false);
        fundo->addWidget(b);
    }
    // They start disabled because there is nothing to send yet; BT_ATUClick enables them when the
    // search has rows and the panel is visible.
    bbtEnviar->setEnabled(false);
    bbtOK->setEnabled(false);
    principal->addWidget(pnBottom);
    connect(bbtEnviar, &QPushButton::clicked, this, &TFR_CONCONLV::bbtEnviarClick);
    connect(bbtOK, &QPushButton::clicked, this, &TFR_CONCONLV::bbtOKClick);
    connect(bbtCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(760, 620);
}

namespace {

MaskEdit *dataContrato(QWidget *pai, const char *nome)
{
    auto *e = nomeadoBusca(new MaskEdit(kMascaraDataContrato, pai), nome);
    e->setFixedWidth(90);
    return e;
}

QComboBox *comboContrato(QWidget *pai, const char *nome)
{
    auto *c = nomeadoBusca(new QComboBox(pai), nome);
    c->setMinimumWidth(220);
    // setItemDelegate does not take ownership, so the combo is made the delegate's parent and
    // frees it.
    c->setItemDelegate(new KeyedComboDelegate(c));
    return c;
}

QToolButton *botaoPequenoContrato(QWidget *pai, const char *nome, const QString &dica, QStyle::StandardPixmap icone)
{
    auto *b = nomeadoBusca(new QToolButton(pai), nome);
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    // Reachable with Tab but not focused by a click, so the focus stays where it was when the
    // mouse is used.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Two dates of a period in a group box titled by the period's caption.
QGroupBox *periodoContrato(QWidget *pai, const QString &titulo, MaskEdit *&inicio, const char *nomeInicio, MaskEdit *&fim,
                           const char *nomeFim)
{
    // The two edits are handed back through the pointer references, which are the window's own
    // members; LeFiltros and the tab order use them from there.
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    inicio = dataContrato(g, nomeInicio);
    fim = dataContrato(g, nomeFim);
    l->addWidget(inicio);
    l->addWidget(new QLabel(QStringLiteral("a"), g));
    l->addWidget(fim);
    l->addStretch();
    return g;
}

} // namespace

// Property and owner are not typed but picked: their edits are read-only and keep the chosen key
// in the dynamic property "Tag", with 0 for no choice. LeFiltros reads the key, not the text, so
// text and Tag must be changed together.
QWidget *TFR_CONCONLV::criaDadosGerais()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsDadosGerais");
    auto *g = new QGridLayout(p);
    edCliente = nomeadoBusca(new QLineEdit(p), "edCliente");
    fgEditaEmMaiusculas(edCliente);
    edContrato = nomeadoBusca(new QLineEdit(p), "edContrato");
    fgEditaEmMaiusculas(edContrato);
    edImovel = nomeadoBusca(new QLineEdit(p), "edImovel");
    edImovel->setReadOnly(true);
    edImovel->setProperty("Tag", 0);
    spbLocalizarImovel = botaoPequenoContrato(p, "spbLocalizarImovel", QStringLiteral("Pesquisa imóvel"), QStyle::SP_FileDialogContentsView);
    spbLimparImovel = botaoPequenoContrato(p, "spbLimparImovel", QStringLiteral("Limpar"), QStyle::SP_DialogResetButton);
    edProprietario = nomeadoBusca(new QLineEdit(p), "edProprietario");
    edProprietario->setReadOnly(true);
    edProprietario->setProperty("Tag", 0);
    SpeedButton1 = botaoPequenoContrato(p, "SpeedButton1", QStringLiteral("Pesquisa proprietário"), QStyle::SP_FileDialogContentsView);
    SpeedButton2 = botaoPequenoContrato(p, "SpeedButton2", QStringLiteral("Limpar"), QStyle::SP_DialogResetButton);
    rdgContratosARenovar = nomeadoBusca(new RadioGroup(QStringLiteral("Mostrar Contratos "), p), "rdgContratosARenovar");
    rdgContratosARenovar->setItems({QStringLiteral("A Renovar"), QStringLiteral("Todos")});
    rdgContratosARenovar->setColumns(2);
    // Set before the signal is connected further down. The handler ticks and enables the status
    // boxes, which criaSituacao only creates after this tab.
    rdgContratosARenovar->setItemIndex(1);
    cbbFinalidade = comboContrato(p, "cbbFinalidade");
    cbbGerente = comboContrato(p, "cbbGerente");
    cbbFilialAdm = comboContrato(p, "cbbFilialAdm");

    const auto rotulo = [&](int linha, const QString &texto, QWidget *w) {
        auto *l = new QLabel(texto, p);
        l->setBuddy(w);
        g->addWidget(l, linha, 0, Qt::AlignRight);
    };
    rotulo(0, QStringLiteral("Cliente:"), edCliente);
    g->addWidget(edCliente, 0, 1, 1, 3);
    rotulo(1, QStringLiteral("Nº do Contrato:"), edContrato);
    g->addWidget(edContrato, 1, 1);
    rotulo(2, QStringLiteral("Imóvel:"), edImovel);
    g->addWidget(edImovel, 2, 1);
    g->addWidget(spbLocalizarImovel, 2, 2);
    g->addWidget(spbLimparImovel, 2, 3);
    rotulo(3, QStringLiteral("Prop.:"), edProprietario);
    g->addWidget(edProprietario, 3, 1);
    g->addWidget(SpeedButton1, 3, 2);
    g->addWidget(SpeedButton2, 3, 3);
    g->addWidget(rdgContratosARenovar, 4, 1, 1, 3);
    // The combos beside the edits, one group each.
    const auto grupoCombo = [&](int linha, int linhas, const QString &titulo, QComboBox *c) {
        auto *box = new QGroupBox(titulo, p);
        auto *l = new QHBoxLayout(box);
        // The combo was created on the page; it moves into its group box so that it is laid out,
        // shown and enabled together with the box.
        c->setParent(box);
        l->addWidget(c);
        g->addWidget(box, linha, 4, linhas, 1);
    };
    grupoCombo(0, 2, QStringLiteral("Finalidade do Contrato"), cbbFinalidade);
    grupoCombo(2, 2, QStringLiteral("Gerente responsável"), cbbGerente);
    grupoCombo(4, 1, QStringLiteral("Administrados por"), cbbFilialAdm);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);

    connect(rdgContratosARenovar, &RadioGroup::itemIndexChanged, this, &TFR_CONCONLV::rdgContratosARenovarClick);
    connect(spbLocalizarImovel, &QToolButton::clicked, this, &TFR_CONCONLV::spbLocalizarImovelClick);
    connect(spbLimparImovel, &QToolButton::clicked, this, &TFR_CONCONLV::spbLimparImovelClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFR_CONCONLV::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFR_CONCONLV::SpeedButton2Click);
    setTabOrder(edCliente, edContrato);
    setTabOrder(edContrato, edImovel);
    setTabOrder(edImovel, spbLocalizarImovel);
    setTabOrder(spbLocalizarImovel, spbLimparImovel);
    setTabOrder(spbLimparImovel, edProprietario);
    setTabOrder(edProprietario, SpeedButton1);
    setTabOrder(SpeedButton1, SpeedButton2);
    setTabOrder(SpeedButton2, rdgContratosARenovar->button(0));
    setTabOrder(rdgContratosARenovar->button(0), rdgContratosARenovar->button(1));
    setTabOrder(rdgContratosARenovar->button(1), cbbFinalidade);
    setTabOrder(cbbFinalidade, cbbGerente);
    setTabOrder(cbbGerente, cbbFilialAdm);
    return p;
}

// Creates the status boxes that LeFiltros reads and that rdgContratosARenovarClick ticks, clears
// and disables.
QWidget *TFR_CONCONLV::criaSituacao()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsSituacao");
    auto *l = new QVBoxLayout(p);
    grbSituacao = nomeadoBusca(new QGroupBox(QStringLiteral(" Situação do Contrato "), p), "grbSituacao");
    auto *g = new QGridLayout(grbSituacao);
    const auto caixa = [&](const char *nome, const QString &texto, int linha, int coluna) {
        return fgCaixaSituacaoBusca(grbSituacao, g, nome, texto, linha, coluna);
    };
    ckbElaboracao = caixa("ckbElaboracao", QStringLiteral("Elaboração"), 0, 0);
    ckbProposta = caixa("ckbProposta", QStringLiteral("Proposta"), 1, 0);
    ckbAtivo = caixa("ckbAtivo", QStringLiteral("Ativo"), 2, 0);
    ckbRenegociado = caixa("ckbRenegociado", QStringLiteral("Renegociado"), 3, 0);
    ckbCancelado = caixa("ckbCancelado", QStringLiteral("Rescindido"), 0, 1);
    ckbEncerrado = caixa("ckbEncerrado", QStringLiteral("Encerrado"), 1, 1);
    ckbRenovado = caixa("ckbRenovado", QStringLiteral("Renovado"), 2, 1);
    ckbEncerrado->setChecked(false);
    l->addWidget(grbSituacao);
    l->addStretch();

    pmnSituacao = criaMenuMarcacoes(this, grbSituacao, "pmnSituacao");
    setTabOrder(ckbElaboracao, ckbProposta);
    setTabOrder(ckbProposta, ckbAtivo);
    setTabOrder(ckbAtivo, ckbRenegociado);
    setTabOrder(ckbRenegociado, ckbCancelado);
    setTabOrder(ckbCancelado, ckbEncerrado);
    setTabOrder(ckbEncerrado, ckbRenovado);
    return p;
}

// The dates of this page go two ways: approval, contract and rescission dates into the SQL through
// LeFiltros, readjustment and end dates into the tree filter through LeFiltrosArvore.
QWidget *TFR_CONCONLV::criaDatas()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsDatas");
    auto *g = new QGridLayout(p);
    g->addWidget(periodoContrato(p, QStringLiteral("Data de Aprovação"), edDtAprovIni, "edDtAprovIni", edDtAprovFim, "edDtAprovFim"), 0, 0);
    g->addWidget(periodoContrato(p, QStringLiteral("Data do Contrato"), edDtPropIni, "edDtPropIni", edDtPropFim, "edDtPropFim"), 0, 1);
    g->addWidget(periodoContrato(p, QStringLiteral("Data de Final de Contrato"), medDatFimCtrIni, "medDatFimCtrIni",
                                 medDatFimCtrFim, "medDatFimCtrFim"), 1, 0);
    g->addWidget(periodoContrato(p, QStringLiteral("Data de Reajuste"), medDatReajIni, "medDatReajIni", medDatReajFim,
                                 "medDatReajFim"), 1, 1);
    g->addWidget(periodoContrato(p, QStringLiteral("Data de Rescisão de Contrato"), medDatResIni, "medDatResIni",
                                 medDatResFim, "medDatResFim"), 2, 0);
    ckbSomenteCtrIni = nomeadoBusca(
        new QCheckBox(QStringLiteral("Considerar somente ctrs sem renovações ou renegociações"), p), "ckbSomenteCtrIni");
    g->addWidget(ckbSomenteCtrIni, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
    QWidget *ordem[] = {edDtAprovIni, edDtAprovFim, edDtPropIni, edDtPropFim, medDatFimCtrIni, medDatFimCtrFim,
                        medDatReajIni, medDatReajFim, medDatResIni, medDatResFim, ckbSomenteCtrIni};
    // Links each edit to the one before it, so the array order is the Tab order; a new edit is
    // added at its place in the array.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    return p;
}

QWidget *TFR_CONCONLV::criaFianca()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsFianca");
    auto *g = new QGridLayout(p);
    rdgTipoFianca = nomeadoBusca(new RadioGroup(QStringLiteral("Tipo da Fiança"), p), "rdgTipoFianca");
    // The item index is cast directly to FiancaFiltro in LeFiltros and rdgTipoFiancaClick, so
    // items and enum values must keep the same order.
    rdgTipoFianca->setItems({QStringLiteral("< Todos >"), QStringLiteral("Sem Fiança"), QStringLiteral("Normal"),
                             QStringLiteral("Seguro Fiança"), QStringLiteral("Carta Fiança"), QStringLiteral("Caução")});
    rdgTipoFianca->setItemIndex(0);
    cbbTipoCaucao = nomeadoBusca(new QComboBox(p), "cbbTipoCaucao");
    cbbTipoCaucao->addItems({QStringLiteral("< Todos >"), QStringLiteral("Pecuniária"), QStringLiteral("Automóvel"),
                             QStringLiteral("Imóvel"), QStringLiteral("Título de Capitalização")});
    cbbTipoCaucao->setCurrentIndex(0);
    cbbTipoCaucao->setMinimumWidth(200);
    grbValidade = periodoContrato(p, QStringLiteral("Período da validade"), medValidadeInicial, "medValidadeInicial",
                                  medValidadeFinal, "medValidadeFinal");
    grbValidade->setObjectName(QStringLiteral("grbValidade"));
    grbEmissao = periodoContrato(p, QStringLiteral("Período da Emissão"), medEmissaoInicial, "medEmissaoInicial",
                                 medEmissaoFinal, "medEmissaoFinal");
    grbEmissao->setObjectName(QStringLiteral("grbEmissao"));
    grbFiador = nomeadoBusca(new QGroupBox(QStringLiteral("Fiador"), p), "grbFiador");
    auto *lf = new QHBoxLayout(grbFiador);
    edFiador = nomeadoBusca(new QLineEdit(grbFiador), "edFiador");
    fgEditaEmMaiusculas(edFiador);
    lf->addWidget(edFiador);
    g->addWidget(rdgTipoFianca, 0, 0, 3, 1);
    g->addWidget(cbbTipoCaucao, 3, 0, Qt::AlignTop);
    g->addWidget(grbValidade, 0, 1);
    g->addWidget(grbEmissao, 1, 1);
    g->addWidget(grbFiador, 2, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    connect(rdgTipoFianca, &RadioGroup::itemIndexChanged, this, &TFR_CONCONLV::rdgTipoFiancaClick);
    // The chain starts at the last radio button, so that Tab leaves the group towards the deposit
    // kind.
    setTabOrder(rdgTipoFianca->button(rdgTipoFianca->count() - 1), cbbTipoCaucao);
    setTabOrder(cbbTipoCaucao, medValidadeInicial);
    setTabOrder(medValidadeInicial, medValidadeFinal);
    setTabOrder(medValidadeFinal, medEmissaoInicial);
    setTabOrder(medEmissaoInicial, medEmissaoFinal);
    setTabOrder(medEmissaoFinal, edFiador);
    rdgTipoFiancaClick();
    return p;
}

QWidget *TFR_CONCONLV::criaOutros()
{
    auto *p = nomeadoBusca(new QWidget(this), "tsOutros");
    auto *g = new QGridLayout(p);
    rgrSeguroInc = nomeadoBusca(new RadioGroup(QStringLiteral("Possui seguro contra incêndio"), p), "rgrSeguroInc");
    // As with the guarantee kinds, the index becomes the filter value (SeguroIncendioFiltro), so
    // the order of the items is part of the filter.
    rgrSeguroInc->setItems({QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Não informado"),
                            QStringLiteral("Retorna todos")});
    rgrSeguroInc->setColumns(4);
    grbDatasIncendio = new QGroupBox(p);
    grbDatasIncendio->setObjectName(QStringLiteral("grbDatasIncendio"));
    auto *li = new QHBoxLayout(grbDatasIncendio);
    medDatIniInc = dataContrato(grbDatasIncendio, "medDatIniInc");
    medDatFimInc = dataContrato(grbDatasIncendio, "medDatFimInc");
    li->addWidget(medDatIniInc);
    li->addWidget(new QLabel(QStringLiteral("a"), grbDatasIncendio));
    li->addWidget(medDatFimInc);
    li->addStretch();
    // The policy dates only apply to "Sim"; rgrSeguroIncClick shows them for that choice and
    // clears and hides them for the others.
    grbDatasIncendio->setVisible(false);
    ckbDescontoPont = nomeadoBusca(
        new QCheckBox(QStringLiteral("Mostrar contratos que possuam desconto por pontualidade"), p), "ckbDescontoPont");
    cbbBancos = comboContrato(p, "cbbBancos");
    cbbTiposPropaganda = comboContrato(p, "cbbTiposPropaganda");
    edGrupoImovel = nomeadoBusca(new QLineEdit(kTodosGrupos, p), "edGrupoImovel");
    edGrupoImovel->setReadOnly(true);
    edGrupoImovel->setProperty("Tag", 0);
    sbtPesquisaCondominios =
        botaoPequenoContrato(p, "sbtPesquisaCondominios", QStringLiteral("Pesquisa grupo de imóveis"), QStyle::SP_FileDialogContentsView);
    spbLimpaCondominio = botaoPequenoContrato(p, "spbLimpaCondominio", QStringLiteral("Limpar"), QStyle::SP_DialogResetButton);

    g->addWidget(rgrSeguroInc, 0, 0, 1, 4);
    g->addWidget(grbDatasIncendio, 1, 0, 1, 4);
    g->addWidget(ckbDescontoPont, 2, 0, 1, 4);
    const auto grupoCombo = [&](int coluna, const QString &titulo, QComboBox *c) {
        auto *box = new QGroupBox(titulo, p);
        auto *l = new QHBoxLayout(box);
        c->setParent(box);
        l->addWidget(c);
        g->addWidget(box, 3, coluna, 1, 2);
    };
    grupoCombo(0, QStringLiteral("Instituição de Cobrança"), cbbBancos);
    grupoCombo(2, QStringLiteral("Tipos de propaganda"), cbbTiposPropaganda);
    auto *rotuloGrupo = new QLabel(QStringLiteral("Grupo de imóveis:"), p);
    rotuloGrupo->setBuddy(edGrupoImovel);
    auto *linhaGrupo = new QHBoxLayout;
    linhaGrupo->addWidget(rotuloGrupo);
    linhaGrupo->addWidget(edGrupoImovel, 1);
    linhaGrupo->addWidget(sbtPesquisaCondominios);
    linhaGrupo->addWidget(spbLimpaCondominio);
    g->addLayout(linhaGrupo, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);
    connect(rgrSeguroInc, &RadioGroup::itemIndexChanged, this, &TFR_CONCONLV::rgrSeguroIncClick);
    connect(sbtPesquisaCondominios, &QToolButton::clicked, this, &TFR_CONCONLV::sbtPesquisaCondominiosClick);
    connect(spbLimpaCondominio, &QToolButton::clicked, this, &TFR_CONCONLV::spbLimpaCondominioClick);
    setTabOrder(rgrSeguroInc->button(rgrSeguroInc->count() - 1), medDatIniInc);
    setTabOrder(medDatIniInc, medDatFimInc);
    setTabOrder(medDatFimInc, ckbDescontoPont);
    setTabOrder(ckbDescontoPont, cbbBancos);
    setTabOrder(cbbBancos, cbbTiposPropaganda);
    setTabOrder(cbbTiposPropaganda, edGrupoImovel);
    setTabOrder(edGrupoImovel, sbtPesquisaCondominios);
    setTabOrder(sbtPesquisaCondominios, spbLimpaCondominio);

    // Date edits take digits and backspace only; a filled date is checked on leaving it.
    const QList<MaskEdit *> obrigatorias = {edDtAprovIni, edDtAprovFim, edDtPropIni, edDtPropFim, medDatFimCtrIni,
                                            medDatFimCtrFim, medDatReajIni, medDatReajFim, medDatResIni, medDatResFim};
    const QList<MaskEdit *> opcionais = {medValidadeInicial, medValidadeFinal, medEmissaoInicial, medEmissaoFinal,
                                         medDatIniInc, medDatFimInc};
    for (MaskEdit *e : obrigatorias)
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (!e->isBlank())
                fgValidaDataEdit(e);
        });
    for (MaskEdit *e : opcionais)
        connect(e, &QLineEdit::editingFinished, this, [e] { fgValidaDataEditOpcional(e); });
    return p;
}

// Fills the lists from the database with one pooled query whose SQL is replaced for each combo. A
// failure is logged and ends the filling: combos already loaded stay usable, the later ones stay
// as they were, and the window still opens.
void TFR_CONCONLV::carregaCombos()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select FIN_ISN, FIN_DES from TAB_FIN Order by FIN_DES"));
        fgCarregaCombo(*q, cbbFinalidade, 4, 0);
        cbbFinalidade->setCurrentIndex(0);
        // The inner joins keep only banks with an agency that has a TAB_COB row. A bank with two
        // such agencies comes out of the joins twice, and DISTINCT reduces it to one entry.
        q->sql(QStringLiteral("Select DISTINCT BCO.BCO_ISN, BCO.BCO_NOM from TAB_BCO BCO "
                              "Inner Join TAB_AGE AGE on (AGE.BCO_ISN = BCO.BCO_ISN) "
                              "Inner Join TAB_COB COB on (COB.AGE_ISN = AGE.AGE_ISN) Order by BCO.BCO_NOM"));
        fgCarregaCombo(*q, cbbBancos, 3, 0);
        cbbBancos->setCurrentIndex(0);
        fgCarregaGerentesBusca(*q, cbbGerente);
        q->sql(QStringLiteral("Select FIL_ISN, FIL_NOM from TAB_FIL Order by FIL_NOM"));
        fgCarregaComboFiliais(*q, cbbFilialAdm, 3, 0);
        cbbFilialAdm->setCurrentIndex(0);
        q->sql(QStringLiteral("Select MCO_ISN, MCO_DES from TAB_MCO Order by MCO_DES"));
        fgCarregaCombo(*q, cbbTiposPropaganda, 3, 0);
        cbbTiposPropaganda->setCurrentIndex(0);
    } catch (const std::exception &e) {
        fgRegistraErroBusca(e);
    }
}

void TFR_CONCONLV::MostraPainelSelecao(bool mostra)
{
    pnBottom->setVisible(mostra);
}

void TFR_CONCONLV::AcrescentaTitulo(const QString &texto)
{
    if (!texto.isEmpty())
        setWindowTitle(windowTitle() + texto);
}

// ---- filters ------------------------------------------------------------------------------

FiltrosContratos TFR_CONCONLV::LeFiltros() const
{
    // Takes a snapshot of the window for fgMontaConsultaContratos and changes nothing. Hidden or
    // disabled edits are read like the others, which is why the handlers that hide or disable
    // dates also clear them.
    FiltrosContratos f;
    f.condicaoAdicional = CondicaoAdicional;
    f.cliente = edCliente->text();
    f.contrato = edContrato->text();
    f.imovelIsn = edImovel->property("Tag").toInt();
    f.proprietarioIsn = edProprietario->property("Tag").toInt();
    f.finalidadeIsn = fgPegaChaveCombo(cbbFinalidade);
    f.gerenteIsn = fgPegaChaveCombo(cbbGerente);
    f.filialAdmIsn = fgPegaChaveCombo(cbbFilialAdm);
    f.elaboracao = ckbElaboracao->isChecked();
    f.proposta = ckbProposta->isChecked();
    f.ativo = ckbAtivo->isChecked();
    f.renegociado = ckbRenegociado->isChecked();
    f.cancelado = ckbCancelado->isChecked();
    f.encerrado = ckbEncerrado->isChecked();
    f.renovado = ckbRenovado->isChecked();
    f.aprovacaoInicio = fgDataDoEditBusca(edDtAprovIni);
    f.aprovacaoFim = fgDataDoEditBusca(edDtAprovFim);
    f.contratoInicio = fgDataDoEditBusca(edDtPropIni);
    f.contratoFim = fgDataDoEditBusca(edDtPropFim);
    f.rescisaoInicio = fgDataDoEditBusca(medDatResIni);
    f.rescisaoFim = fgDataDoEditBusca(medDatResFim);
    f.somenteIniciais = ckbSomenteCtrIni->isChecked();
    f.fianca = FiancaFiltro(std::max(0, rdgTipoFianca->itemIndex()));
    f.tipoCaucao = std::max(0, cbbTipoCaucao->currentIndex());
    f.fiador = edFiador->text();
    f.validadeInicio = fgDataDoEditBusca(medValidadeInicial);
    f.validadeFim = fgDataDoEditBusca(medValidadeFinal);
    f.emissaoInicio = fgDataDoEditBusca(medEmissaoInicial);
    f.emissaoFim = fgDataDoEditBusca(medEmissaoFinal);
    // Here a missing choice is kept as -1 instead of being raised to 0, because item 0 is "Sim"
    // and would restrict the search to insured contracts.
    f.seguroIncendio = SeguroIncendioFiltro(rgrSeguroInc->itemIndex() < 0 ? -1 : rgrSeguroInc->itemIndex());
    f.seguroInicio = fgDataDoEditBusca(medDatIniInc);
    f.seguroFim = fgDataDoEditBusca(medDatFimInc);
    f.descontoPontualidade = ckbDescontoPont->isChecked();
    f.bancoIsn = fgPegaChaveCombo(cbbBancos);
    f.propagandaIsn = fgPegaChaveCombo(cbbTiposPropaganda);
    f.grupoImovelIsn = edGrupoImovel->property("Tag").toInt();
    return f;
}

// The conditions that fgMantemContratoArvore tests row by row after the SQL. hoje is left unset;
// MontaArvore adds it when only the second readjustment date is filled.
FiltrosArvoreContratos TFR_CONCONLV::LeFiltrosArvore() const
{
    FiltrosArvoreContratos f;
    f.aRenovar = rdgContratosARenovar->itemIndex() == 0;
    f.reajusteInicio = fgDataDoEditBusca(medDatReajIni);
    f.reajusteFim = fgDataDoEditBusca(medDatReajFim);
    f.fimContratoInicio = fgDataDoEditBusca(medDatFimCtrIni);
    f.fimContratoFim = fgDataDoEditBusca(medDatFimCtrFim);
    return f;
}

void TFR_CONCONLV::rdgContratosARenovarClick()
{
    const bool aRenovar = rdgContratosARenovar->itemIndex() == 0;
    for (QCheckBox *c : {ckbElaboracao, ckbCancelado, ckbProposta, ckbEncerrado, ckbRenegociado}) {
        if (aRenovar)
            c->setChecked(false);
        c->setEnabled(!aRenovar);
    }
    if (!aRenovar) {
        for (QCheckBox *c : {ckbElaboracao, ckbCancelado, ckbProposta, ckbRenegociado})
            c->setChecked(true);
        ckbEncerrado->setChecked(false);
    }
}

void TFR_CONCONLV::rdgTipoFiancaClick()
{
    const auto fianca = FiancaFiltro(std::max(0, rdgTipoFianca->itemIndex()));
    const auto habilita = [](QGroupBox *g, bool sim) {
        g->setEnabled(sim);   // a disabled group is drawn grey
    };
    cbbTipoCaucao->setVisible(fianca == FiancaFiltro::Caucao);
    switch (fianca) {
    case FiancaFiltro::Todos:
    case FiancaFiltro::SemFianca:
        if (fianca == FiancaFiltro::Todos)
            edFiador->clear();
        // These edits are about to be disabled, yet LeFiltros would still read them. Without the
        // clearing, a validity date typed for "Seguro Fiança" would go on filtering after the user
        // had changed the kind.
        for (MaskEdit *e : {medValidadeInicial, medValidadeFinal, medEmissaoInicial, medEmissaoFinal})
            e->clear();
        habilita(grbFiador, false);
        habilita(grbValidade, false);
        habilita(grbEmissao, false);
        break;
    case FiancaFiltro::Normal:
        habilita(grbFiador, true);
        for (MaskEdit *e : {medValidadeInicial, medValidadeFinal, medEmissaoInicial, medEmissaoFinal})
            e->clear();
        habilita(grbValidade, false);
        habilita(grbEmissao, false);
        break;
    case FiancaFiltro::SeguroFianca:
    case FiancaFiltro::CartaFianca:
        edFiador->clear();
        habilita(grbFiador, false);
        habilita(grbValidade, true);
        habilita(grbEmissao, true);
        break;
    case FiancaFiltro::Caucao:
        // isVisibleTo also takes the tab page into account, so the focus is not sent to a combo on
        // a page that is not showing.
        if (cbbTipoCaucao->isVisibleTo(this))
            cbbTipoCaucao->setFocus();
        break;
    }
}

void TFR_CONCONLV::rgrSeguroIncClick()
{
    if (rgrSeguroInc->itemIndex() == int(SeguroIncendioFiltro::Sim)) {
        grbDatasIncendio->setVisible(true);
        medDatIniInc->setFocus();
        return;
    }
    // A hidden date would still reach the filters through LeFiltros, so both are emptied before
    // the box disappears.
    medDatIniInc->clear();
    medDatFimInc->clear();
    grbDatasIncendio->setVisible(false);
}

void TFR_CONCONLV::spbLocalizarImovelClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCIMO"), true))
        return;
    // The property search lives on the stack for the duration of the choice, switched to selection
    // mode and with its panel visible. Without the right, on cancel or when nothing was sent, the
    // current filter stays as it is.
    TFR_LOCIMO picker(this);
    picker.ModoSelecao = true;
    picker.MostraPainelSelecao(true);
    if (picker.ShowModal() != mrOk)
        return;
    auto enviados = picker.TomaResultado();
    if (enviados.empty())
        return;
    // The picker can send several properties but the filter holds one, so the last one sent
    // counts. The pointer is borrowed from enviados and is valid only until this method returns.
    if (auto *imo = dynamic_cast<TRegImo *>(enviados.back().get())) {
        edImovel->setText(imo->Endereco);
        edImovel->setProperty("Tag", imo->IsnImovel);
    }
}

void TFR_CONCONLV::spbLimparImovelClick()
{
    edImovel->clear();
    edImovel->setProperty("Tag", 0);
}

void TFR_CONCONLV::SpeedButton1Click()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    // No person means that the choice was given up, and the previous owner then stays in the
    // filter.
    auto pessoa = fgEscolhePessoa(this);
    if (!pessoa)
        return;
    edProprietario->setText(pessoa->Nome);
    edProprietario->setProperty("Tag", pessoa->PesIsn);
}

void TFR_CONCONLV::SpeedButton2Click()
{
    if (edProprietario->text().isEmpty())
        return;
    edProprietario->clear();
    edProprietario->setProperty("Tag", 0);
}

void TFR_CONCONLV::sbtPesquisaCondominiosClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaCondominio"), true))
        return;
    const auto grupo = fgEscolheGrupoImovel(this);
    if (!grupo)
        return;
    edGrupoImovel->setText(grupo->Nome);
    edGrupoImovel->setProperty("Tag", grupo->CndIsn);
}

void TFR_CONCONLV::spbLimpaCondominioClick()
{
    if (edGrupoImovel->text() == kTodosGrupos)
        return;
    edGrupoImovel->setText(kTodosGrupos);
    edGrupoImovel->setProperty("Tag", 0);
}

// ---- search -------------------------------------------------------------------------------

bool TFR_CONCONLV::ValidaPeriodos()
{
    // A period counts as inverted only when both dates are filled and the second is earlier: 10/05
    // to 10/05 passes, 10/05 to 09/05 is refused, and a period with one empty end always passes.
    const auto invertido = [](MaskEdit *ini, MaskEdit *fim) {
        const QDate a = fgDataDoEditBusca(ini);
        const QDate b = fgDataDoEditBusca(fim);
        return a.isValid() && b.isValid() && b < a;
    };
    // Answers false after showing the message and selecting the edit's text, so that a check can
    // refuse in a single return statement.
    const auto recusa = [this](MaskEdit *edit, const QString &mensagem) {
        ui::showMessage(mensagem, windowTitle(), ui::Icon::Error);
        edit->setFocus();
        edit->selectAll();
        return false;
    };
    if (invertido(edDtPropIni, edDtPropFim))
        return recusa(edDtPropIni, QStringLiteral("Data inicial de proposta deve ser menor ou igual a data final."));
    if (invertido(edDtAprovIni, edDtAprovFim))
        return recusa(edDtAprovIni, QStringLiteral("Data inicial de entrega deve ser menor ou igual a data final."));
    return true;
}

// Runs a search: refused periods leave the previous result untouched, otherwise the old query is
// closed and its tree replaced. The query stays open afterwards, because MontaArvore and
// localizaContrato read its rows.
void TFR_CONCONLV::BT_ATUClick()
{
    if (!ValidaPeriodos())
        return;
    qryContratos.close();
    ConsultaContratos consulta;
    // When no query can be built from the filters, the base SQL is set but not opened. The row
    // count is then 0 and MontaArvore still runs, so the previous tree is emptied.
    const bool montada = fgMontaConsultaContratos(LeFiltros(), consulta);
    qryContratos.clearParams();
    qryContratos.sql(m_sqlBase.join(QLatin1Char('\n')));
    if (montada) {
        qryContratos.sql(consulta.sql());
        consulta.aplicaParametros(qryContratos);
        CursorEspera espera;
        qryContratos.open();
    }
    BT_ATU->setEnabled(true);
    // Counts the rows of the SQL, before the tree filters. With 40 rows of which 12 pass, the
    // progress bar runs to 40 while the footer, set at the end of MontaArvore, shows 000012.
    const int linhas = qryContratos.active() ? qryContratos.recordCount() : 0;
    if (linhas == 0) {
        stxNumRegistros->setText(QStringLiteral("000000"));
        m_progresso = false;
    } else {
        const bool aRenovar = rdgContratosARenovar->itemIndex() == 0;
        // Renewal is offered only for a search made with "A Renovar", whatever the radio group is
        // changed to after it.
        spbRenovarContrato->setEnabled(aRenovar);
        pmniRenovar->setEnabled(aRenovar);
        // Opened here but closed by MontaArvore, either after the last row or when the user stops
        // it; m_progresso carries that duty across.
        fgIniciaBarraProgresso(linhas, 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
        m_progresso = true;
    }
    bbtOK->setEnabled(linhas > 0 && pnBottom->isVisible());
    bbtEnviar->setEnabled(linhas > 0 && pnBottom->isVisible());
    BT_IMP->setEnabled(linhas > 0);
    // Also called without rows, since it is what frees the old nodes and resets the count and the
    // actions.
    MontaArvore();
    m_limpando = false;
}

// Does nothing when the tree was never created or is empty, so it can be called at any time.
// Callers set m_limpando first.
void TFR_CONCONLV::LiberaArvore()
{
    if (trvContratos && trvContratos->topLevelItemCount() > 0)
        fgLiberaNosArvore(trvContratos->topLevelItem(0));
}

// Rebuilds the tree from the open query in two passes: the first collects the keys for the end
// dates, the second creates a node for each row that passes the filters. Only the folders are
// created here; their members wait for preenchePastas.
void TFR_CONCONLV::MontaArvore()
{
    // Emptied and filled without painting at every row: shown at the turns of the pump and at the end.
    const PreenchimentoArvore preenchimento(trvContratos);
    // Both freeing the old nodes and inserting new ones can move the current item; until the flag
    // is lowered at the end, such a change only updates the actions and runs no query.
    m_limpando = true;
    LiberaArvore();
    m_numeroContratos = 0;
    const bool linhas = qryContratos.active() && qryContratos.recordCount() > 0;
    spbControleDocs->setEnabled(linhas);
    pmniDocumentosArquivados->setEnabled(linhas);
    pmniGerarExcel->setEnabled(linhas);

    m_progresso = m_progresso || frmBarraDeProgresso;   // a dialog the caller opened counts too
    if (linhas) {
        FiltrosArvoreContratos filtros = LeFiltrosArvore();
        // Only this combination of dates uses today's date, so the server is asked just then, and
        // once for the whole result instead of once per contract.
        if (filtros.reajusteFim.isValid() && !filtros.reajusteInicio.isValid())
            filtros.hoje = fgPegaDataServidor().startOfDay();
        // The end dates of the whole result in a few statements rather than one per row.
        QVector<int> chaves;
        for (qryContratos.first(); !qryContratos.eof(); qryContratos.next())
            chaves << qryContratos.field(QStringLiteral("CON_ISN")).asInteger();
        const QHash<int, QDateTime> fins = fgPegaDatasFimContratos(chaves);
        int lidas = 0;
        // The first pass left the query at its end, so it is rewound before the nodes are made.
        for (qryContratos.first(); !qryContratos.eof(); qryContratos.next()) {
            auto contrato = std::make_unique<clContrato>();
            const int conIsn = qryContratos.field(QStringLiteral("CON_ISN")).asInteger();
            // A contract missing from the hash gets the zero date, which the end-date filter
            // treats as having no end.
            fgPreencheContratoLv(*contrato, qryContratos, fins.value(conIsn, zeroDateTime()));
            if (fgMantemContratoArvore(*contrato, filtros)) {
                auto *no = new QTreeWidgetItem(trvContratos);
                QString descricao;
                contrato->PegaDescricao(descricao);
                no->setText(0, descricao);
                no->setIcon(0, iconeDaLista(gIndicesImagens.Contrato));
                no->setData(0, kPapelNoContrato, int(NoContrato::Contrato));
                // Read now because the object is moved into the node on the next line, after which
                // contrato is null.
                const bool fiadores = contrato->TipoFianca == 1;
                fgPenduraObjetoNo(no, std::move(contrato));
                for (auto *pasta : {novaPastaContrato(no, pastas_contrato::Clientes, gIndicesImagens.Pessoa),
                                    novaPastaContrato(no, pastas_contrato::Proprietarios, gIndicesImagens.Pessoa),
                                    novaPastaContrato(no, pastas_contrato::Imoveis, gIndicesImagens.Imovel)})
                    pasta->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                // Only contracts with TipoFianca 1 get this folder, so code that looks for it has
                // to accept that it may be missing.
                if (fiadores)
                    novaPastaContrato(no, pastas_contrato::Fiadores, gIndicesImagens.Pessoa)
                        ->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                ++m_numeroContratos;
            }
            // Counts rows read, including those the filters dropped, because the bar was opened
            // with the number of rows.
            ++lidas;
            // A false answer stops the filling, and the contracts added so far stay in the tree
            // and in the count. m_progresso is lowered here so that the bar is not closed a second
            // time after the loop.
            if (m_progresso && !fgAtualizaBarraProgresso(lidas, QString())) {
                m_progresso = false;
                fgFechaBarraProgresso();
                break;
            }
        }
    }
    if (m_progresso) {
        m_progresso = false;
        fgFechaBarraProgresso();
    }
    stxNumRegistros->setText(fgFormataZerosEsquerda(m_numeroContratos, 6));
    m_limpando = false;
}

// Climbs from a member or folder to its level 0 node, so it can be asked about any node of the
// tree. It answers null when that node holds an object of another class; the node keeps ownership
// of what is returned.
clContrato *TFR_CONCONLV::ContratoNo(const QTreeWidgetItem *no) const
{
    while (no && no->parent())
        no = no->parent();
    return dynamic_cast<clContrato *>(fgObjetoNo(no));
}

// Moves the query to the contract's row by reading from the start, and leaves it there when found.
// If the key is not in the result, the query ends up past its last row.
bool TFR_CONCONLV::localizaContrato(int conIsn)
{
    if (!qryContratos.active())
        return false;
    for (qryContratos.first(); !qryContratos.eof(); qryContratos.next())
        if (qryContratos.field(QStringLiteral("CON_ISN")).asInteger() == conIsn)
            return true;
    return false;
}

// Every selection change passes here. The actions follow the node in all cases, but only a
// contract node outside a refill moves the query and fills its folders; a database error during
// that is logged and the tree stays usable.
void TFR_CONCONLV::trvContratosChange()
{
    QTreeWidgetItem *no = trvContratos->currentItem();
    HabilitaAcoes(no);
    if (m_limpando)
        return;
    if (!no || no->parent() || no->data(0, kPapelNoContrato).toInt() != int(NoContrato::Contrato))
        return;
    clContrato *contrato = ContratoNo(no);
    if (!contrato)
        return;
    localizaContrato(contrato->Isn);
    try {
        preenchePastas(no);
    } catch (const std::exception &e) {
        fgRegistraErroBusca(e);
    }
}

// Fills the folders of one contract node, whose object the caller has already checked. Only an
// empty folder is queried, so returning to a contract does not duplicate its people; a folder that
// had no rows is asked again. The one pooled query serves all folders, hence the closing and
// clearing of parameters after each.
void TFR_CONCONLV::preenchePastas(QTreeWidgetItem *noContrato)
{
    clContrato *contrato = ContratoNo(noContrato);
    const int conIsn = contrato->Isn;
    PoolQuery q;
    if (QTreeWidgetItem *pasta = fgPastaDoContrato(noContrato, pastas_contrato::Clientes); pasta && pasta->childCount() == 0) {
        // The condition on CLC_TIP_TIT also drops the null rows of the left joins, so a contract
        // without such a client gives no row rather than an empty person.
        q->sql(QStringLiteral("Select PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC, CLC.CLC_TIP_TIT "
                              "from TAB_CON CON Left Join TAB_CLC CLC on (CLC.CON_ISN = CON.CON_ISN) "
                              "Left Join TAB_PES PES on (PES.PES_ISN = CLC.PES_ISN) "
                              "Where CON.CON_ISN = :CON_ISN AND CLC.CLC_TIP_TIT = 1"));
        q->param(QStringLiteral("CON_ISN")) = conIsn;
        q->open();
        pessoasNaPasta(pasta, *q);
        q->close();
        q->clearParams();
    }
    if (QTreeWidgetItem *pasta = fgPastaDoContrato(noContrato, pastas_contrato::Fiadores); pasta && pasta->childCount() == 0) {
        q->sql(QStringLiteral("Select PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC "
                              "from TAB_FIA FIA Inner Join TAB_PES PES on (PES.PES_ISN = FIA.PES_ISN) "
                              "Where FIA.CON_ISN = :CON_ISN Order by PES.PES_NOM"));
        q->param(QStringLiteral("CON_ISN")) = conIsn;
        q->open();
        pessoasNaPasta(pasta, *q);
        q->close();
        q->clearParams();
    }
    // Links two folders: the property query sets it and the owner query uses it, so the properties
    // have to be read before the owners although their folder comes after them in the tree.
    int ctaIsn = 0;
    if (QTreeWidgetItem *pasta = fgPastaDoContrato(noContrato, pastas_contrato::Imoveis); pasta && pasta->childCount() == 0) {
        // IMO.* already brings a CON_ISN, the contract the property is in now. The joined contract
        // is therefore given aliases, so that its key and name can be read without ambiguity.
        q->sql(QStringLiteral("Select IMO.*, TIM.TIM_DES, LOG.LOG_DES_TIP, CAT.CON_ISN AS CON_ISN_ATU, CAT.CON_NOM AS CON_NOM_ATU "
                              "from TAB_UNC UNC Inner Join TAB_IMO IMO on (IMO.IMO_ISN = UNC.IMO_ISN) "
                              "Left Join TAB_TIM TIM on (TIM.TIM_ISN = IMO.TIM_ISN) "
                              "Left Join TAB_LOG LOG on (LOG.LOG_ISN = IMO.LOG_ISN) "
                              "Left Join TAB_CON CAT on (CAT.CON_ISN = IMO.CON_ISN) "
                              "Where UNC.CON_ISN = :CON_ISN Order by IMO.IMO_DES_LOG, TIM.TIM_DES"));
        q->param(QStringLiteral("CON_ISN")) = conIsn;
        q->open();
        bool primeiro = true;
        for (; !q->eof(); q->next()) {
            // The owners shown are those of the administration contract of the first property in
            // this order.
            if (primeiro)
                ctaIsn = q->field(QStringLiteral("CTA_ISN")).asInteger();
            primeiro = false;
            auto imovel = std::make_unique<clImovel>();
            leColunasImovel(*q, *imovel);
            imovel->Descricao = imovel->Complemento;
            imovel->ContratoAdm = q->field(QStringLiteral("CTA_ISN")).asInteger();
            const int atual = q->field(QStringLiteral("CON_ISN_ATU")).asInteger();
            imovel->Contrato = atual;
            // Marks a property that has since gone to another contract. For contract 10, a
            // property now in 15 gets the note with that contract's name, while one in 10 or in
            // none (0) gets no note.
            if (atual != 0 && atual != conIsn)
                imovel->Observacao = QStringLiteral("- CONTRATO ATUAL : ") + q->field(QStringLiteral("CON_NOM_ATU")).asString();
            penduraImovelNaPasta(pasta, std::move(imovel), kPapelNoContrato, int(NoContrato::Membro));
        }
        q->close();
        q->clearParams();
    }
    if (QTreeWidgetItem *pasta = fgPastaDoContrato(noContrato, pastas_contrato::Proprietarios); pasta && pasta->childCount() == 0) {
        // The last condition removes the null person that the left joins give for an
        // administration contract without owners.
        q->sql(QStringLiteral("Select PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC "
                              "from TAB_CTA CTA Left Join TAB_PCT PCT on (PCT.CTA_ISN = CTA.CTA_ISN) "
                              "Left Join TAB_PES PES on (PES.PES_ISN = PCT.PES_ISN) "
                              "Where CTA.CTA_ISN = :ContratoAdm AND PES.PES_ISN IS NOT NULL"));
        q->param(QStringLiteral("ContratoAdm")) = ctaIsn;
        q->open();
        pessoasNaPasta(pasta, *q);
        q->close();
        q->clearParams();
    }
    // A folder with nothing in it shows no expansion mark.
    for (int i = 0; i < noContrato->childCount(); ++i)
        noContrato->child(i)->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// ---- picker -------------------------------------------------------------------------------

void TFR_CONCONLV::bbtEnviarClick()
{
    // Sends the contract of the current node, whichever of its folders or members is selected. The
    // window stays open, so each click adds one more entry to the list the caller takes after OK.
    QTreeWidgetItem *no = trvContratos->currentItem();
    if (!no)
        return;
    while (no->parent())
        no = no->parent();
    // The selection moves up to the contract itself, so the tree shows what was sent.
    trvContratos->setCurrentItem(no);
    clContrato *contrato = ContratoNo(no);
    if (!contrato)
        return;
    QString descricao;
    contrato->PegaDescricao(descricao);
    ListaEnviados.push_back(std::make_unique<TRegContratoLv>(descricao, contrato->Isn));
    // The list holds pointers, so the object passed here keeps its address when later contracts
    // are added.
    fgAdicionaItemEnviado(*ListaEnviados.back());
}

void TFR_CONCONLV::bbtOKClick()
{
    // The window of sent items is closed first, so that it does not remain open after the picker
    // has ended.
    fgFechaItensEnviados();
    SetModalResult(mrOk);
}

// True means that the key was used here. Keys not handled go on to the base window, so its own
// shortcuts keep working.
bool TFR_CONCONLV::FormKeyDown(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        BT_ATUClick();
        return true;
    }
    if (e->key() == Qt::Key_F1)
        return true;   // no help file on this platform
    // Ctrl+L and Ctrl+D pick and clear the property only while its edit has the focus; in other
    // fields they are left to the base class.
    if (ctrl && focusWidget() == edImovel) {
        if (e->key() == Qt::Key_L) {
            spbLocalizarImovelClick();
            return true;
        }
        if (e->key() == Qt::Key_D) {
            spbLimparImovelClick();
            return true;
        }
    }
    return TFR_MDIFIL::FormKeyDown(e);
}
