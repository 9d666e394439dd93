/*
 * Searches for property groups by the filters of two pages and shows them in a tree, from which
 * they can be edited, deleted, sent, printed or written to a mail-merge file. BT_ATUClick builds
 * the statement, QR_LOC returns the group keys, and MontaArvore loads a record for each key. The
 * records belong to m_grupos, while the nodes hold plain pointers into them, so nodes must go
 * before records. Units and exemptions get nodes when their parent is selected. m_liberando
 * silences the selection handler while nodes are being removed.
 */
#include "properties/groupsearch/group_search.h"

#include "core/dialogs/progress_dialog.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/entry_types.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/text/accents.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/tree_filling.h"
#include "properties/groups/group_window.h"
#include "properties/groupsearch/group_mail_merge_file.h"
#include "properties/groupsearch/group_report.h"
#include "properties/images/shared_images.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both roles are stored in column 0: the kind of the node, and the address of its record. The kind
// says which type the address may be cast to.
constexpr int kPapelTipo = Qt::UserRole;
constexpr int kPapelDado = Qt::UserRole + 1;

template <typename T>
T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Adds a child that refers to a record without owning it; headings pass null. The address goes
// through void *, so dado must be passed as the very type the matching fg...DoNo function casts
// back to: a unit as TRegImoCnd *, not as its base clImovel *.
QTreeWidgetItem *novoNo(QTreeWidgetItem *pai, const QString &texto, TipoNoGrupo tipo, void *dado, int icone)
{
    auto *no = new QTreeWidgetItem(pai);
    no->setText(0, texto);
    no->setData(0, kPapelTipo, int(tipo));
    no->setData(0, kPapelDado, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(dado)));
    if (DMImagens)
        no->setIcon(0, DMImagens->mglIcones.icone(icone));
    return no;
}

// Says nothing about the type behind the address, so the callers test the node's kind first.
void *dadoDoNo(const QTreeWidgetItem *no)
{
    return no ? reinterpret_cast<void *>(no->data(0, kPapelDado).value<quintptr>()) : nullptr;
}

// Counts the records created for sending: the constructor below raises it first, so the first one
// gets 1 and the next 2, even when both are for the same group.
int gProximoEnvioGrupo = 0;

} // namespace

TRegCondominioEnviado::TRegCondominioEnviado(int isn, const QString &descricao)
    : Isn(isn), Descricao(descricao), m_envio(++gProximoEnvioGrupo)
{
}

TipoNoGrupo fgTipoNoGrupo(const QTreeWidgetItem *no)
{
    return no ? TipoNoGrupo(no->data(0, kPapelTipo).toInt()) : TipoNoGrupo::Nenhum;
}

// Gives null for no node and for a node of another kind, so callers can pass the current item
// untested. The pointer is good until LiberaNosGrupos runs, which every search that finds groups
// does.
TRegCondominio *fgGrupoDoNo(const QTreeWidgetItem *no)
{
    return fgTipoNoGrupo(no) == TipoNoGrupo::Grupo ? static_cast<TRegCondominio *>(dadoDoNo(no)) : nullptr;
}

TRegImoCnd *fgUnidadeDoNo(const QTreeWidgetItem *no)
{
    return fgTipoNoGrupo(no) == TipoNoGrupo::Unidade ? static_cast<TRegImoCnd *>(dadoDoNo(no)) : nullptr;
}

TRegEncargo *fgIsencaoDoNo(const QTreeWidgetItem *no)
{
    return fgTipoNoGrupo(no) == TipoNoGrupo::Isencao ? static_cast<TRegEncargo *>(dadoDoNo(no)) : nullptr;
}

// Deletes the group with its units and their exemptions in one transaction, which is committed
// after the third statement. A database error is not handled here but passes to the caller;
// ExcluiGrupo is the one that reports it.
void fgExcluiGrupo(int cndIsn)
{
    OwnedTransaction tx(DM_GER->DB);
    PoolQuery q;
    // One query serves the three statements, so it is closed and its parameters are cleared before
    // the next text is set.
    const auto executa = [&](const QString &sql) {
        q->close();
        q->clearParams();
        q->sql(sql);
        q->param(QStringLiteral("pCndIsn")) = cndIsn;
        q->execSql();
    };
    // The exemptions first: unit keys are reused, and a later unit must not inherit them.
    executa(QStringLiteral("Delete from TAB_ISE Where IDC_ISN IN (Select IDC_ISN from TAB_IDC Where CND_ISN = :pCndIsn)"));
    executa(QStringLiteral("Delete from TAB_IDC Where CND_ISN = :pCndIsn "));
    executa(QStringLiteral("Delete from TAB_CND Where CND_ISN = :pCndIsn "));
    tx.commit();
}

// Sets the base statement and then builds the pages, the result and the combo contents, in that
// order, as each step uses widgets made before it. The window also registers itself in
// frmConsultaCondominio, which the report dialog falls back on for a tree.
TfrmConsultaCondominio::TfrmConsultaCondominio(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("frmConsultaCondominio"));
    setWindowTitle(QStringLiteral("Consulta de Grupos de Imóveis"));
    frmConsultaCondominio = this;

    // The joins repeat a group for its units and exemptions: three units with two exemptions each
    // make six rows, which DISTINCT brings back to one key. Left joins keep groups that have no
    // unit. "WHERE" stands on a line of its own because BT_ATUClick splits the text into lines and
    // inserts at that one, and "1 = 1" lets each added condition begin with AND.
    QR_LOC.sql(QStringLiteral("SELECT DISTINCT CND.CND_ISN FROM TAB_CND CND\n"
                              "LEFT JOIN TAB_IDC IDC ON (IDC.CND_ISN = CND.CND_ISN)\n"
                              "LEFT JOIN TAB_ISE ISE ON (ISE.IDC_ISN = IDC.IDC_ISN)\n"
                              "WHERE\n"
                              "1 = 1"));
    // Follows the statement it is to keep: BT_ATUClick starts every search from SqlBase.
    GuardaSqlBase();
    QR_LOC.addField(QStringLiteral("CND_ISN"), FieldType::Integer, QStringLiteral("Código"));

    criaPaginas();
    criaResultado();
    carregaCombos();
    MostraPainelSelecao(false);
}

TfrmConsultaCondominio::~TfrmConsultaCondominio()
{
    fgFechaItensEnviados();
    // Done here because members are destroyed before the child widgets: otherwise the records
    // would go while the tree still held their addresses.
    LiberaNosGrupos();
    // The pointer is cleared only if it still names this window, as a window created later has put
    // itself there.
    if (frmConsultaCondominio == this)
        frmConsultaCondominio = nullptr;
}

void TfrmConsultaCondominio::criaPaginas()
{
    // "&Dados gerais" is the base's first page.
    PG_PAR->setTabText(PG_PAR->indexOf(TS_NOM), QStringLiteral("&Dados gerais"));
    auto *gerais = new QFormLayout(TS_NOM);
    edDescricao = nomeado(new QLineEdit(TS_NOM), "edDescricao");
    edDescricao->setMinimumWidth(320);
    fgEditaEmMaiusculas(edDescricao);
    cbbTiposLancamento = nomeado(new QComboBox(TS_NOM), "cbbTiposLancamento");
    cbbTiposLancamento->setMinimumWidth(320);
    gerais->addRow(QStringLiteral("Descrição :"), edDescricao);
    gerais->addRow(QStringLiteral("Encargo:"), cbbTiposLancamento);

    tsLocalizacao = nomeado(new QWidget(PG_PAR), "tsLocalizacao");
    PG_PAR->addTab(tsLocalizacao, QStringLiteral("Localização"));
    auto *grade = new QGridLayout(tsLocalizacao);
    // Makes a combo of the location page; the delegate gets the combo as its parent and goes with
    // it.
    const auto combo = [this](const char *nome) {
        auto *c = nomeado(new QComboBox(tsLocalizacao), nome);
        c->setMinimumWidth(200);
        c->setItemDelegate(new KeyedComboDelegate(c));
        return c;
    };
    cbbPais = combo("cbbPais");
    cbbEstado = combo("cbbEstado");
    cbbLocal = combo("cbbLocal");
    cbbBairro = combo("cbbBairro");
    cbbTipoLogradouro = combo("cbbTipoLogradouro");
    edNomeLog = nomeado(new QLineEdit(tsLocalizacao), "edNomeLog");
    edNomeLog->setMaxLength(60);
    fgEditaEmMaiusculas(edNomeLog);
    medCep = nomeado(new MaskEdit(QStringLiteral("99.999\\-999;0;_"), tsLocalizacao), "medCep");
    medCep->setFixedWidth(90);
    medNumero = nomeado(new MaskEdit(QStringLiteral("#####;0;_"), tsLocalizacao), "medNumero");
    medNumero->setFixedWidth(60);
    // Each logical column takes two grid columns: c = 1 puts the label in column 2 and the field
    // in column 3.
    const auto linha = [&](int r, int c, const QString &rotulo, QWidget *w) {
        auto *l = new QLabel(rotulo, tsLocalizacao);
        l->setBuddy(w);
        grade->addWidget(l, r, c * 2, Qt::AlignRight);
        grade->addWidget(w, r, c * 2 + 1);
    };
    linha(0, 0, QStringLiteral("País:"), cbbPais);
    linha(0, 1, QStringLiteral("Estado:"), cbbEstado);
    linha(1, 0, QStringLiteral("Localidade:"), cbbLocal);
    linha(1, 1, QStringLiteral("Bairro:"), cbbBairro);
    linha(2, 0, QStringLiteral("Tipo Logradouro:"), cbbTipoLogradouro);
    linha(2, 1, QStringLiteral("Logradouro:"), edNomeLog);
    linha(3, 0, QStringLiteral("CEP:"), medCep);
    linha(3, 1, QStringLiteral("Número:"), medNumero);
    // Each call starts from the widget the previous one placed, so the chain must keep this order.
    setTabOrder(cbbPais, cbbEstado);
    setTabOrder(cbbEstado, cbbLocal);
    setTabOrder(cbbLocal, cbbBairro);
    setTabOrder(cbbBairro, cbbTipoLogradouro);
    setTabOrder(cbbTipoLogradouro, edNomeLog);
    setTabOrder(edNomeLog, medCep);
    setTabOrder(medCep, medNumero);

    // QComboBox::activated reports choices by the user and not changes made by code, which is why
    // the handlers below call each other. These connections come before those to Change, and Qt
    // runs slots in the order of connection, so Change finds the dependent combos already
    // refilled.
    connect(cbbPais, &QComboBox::activated, this, &TfrmConsultaCondominio::cbbPaisClick);
    connect(cbbEstado, &QComboBox::activated, this, &TfrmConsultaCondominio::cbbEstadoClick);
    connect(cbbLocal, &QComboBox::activated, this, &TfrmConsultaCondominio::cbbLocalClick);
    for (QComboBox *c : {cbbTiposLancamento, cbbPais, cbbEstado, cbbLocal, cbbBairro, cbbTipoLogradouro})
        connect(c, &QComboBox::activated, this, &TFR_LOC::Change);
    for (QLineEdit *e : {edDescricao, edNomeLog})
        connect(e, &QLineEdit::textEdited, this, &TFR_LOC::Change);
}

// Builds the tree, the counter below it, the extra buttons and the context menu inside the panels
// of the base window, and connects buttons and menu entries to the same handlers.
void TfrmConsultaCondominio::criaResultado()
{
    // The result is the tree; the base's grid stays out of sight.
    trvCondominios = nomeado(new QTreeWidget(PN_RES), "trvCondominios");
    trvCondominios->setHeaderHidden(true);
    GD_LOC->setMaximumHeight(0);
    GD_LOC->hide();
    auto *rodape = nomeado(new QFrame(PN_RES), "pnRodape");
    auto *linhaRodape = new QHBoxLayout(rodape);
    linhaRodape->setContentsMargins(4, 2, 4, 2);
    linhaRodape->addWidget(new QLabel(QStringLiteral("Nº Ocorrências:"), rodape));
    stxNumRegistros = nomeado(new QLabel(QStringLiteral("000000"), rodape), "stxNumRegistros");
    linhaRodape->addWidget(stxNumRegistros);
    linhaRodape->addStretch();
    // The tree and the footer are placed only if the base gave the panel a vertical layout; the
    // stretch of 1 gives the tree the spare height.
    if (auto *l = qobject_cast<QVBoxLayout *>(PN_RES->layout())) {
        l->addWidget(trvCondominios, 1);
        l->addWidget(rodape);
    }
    connect(trvCondominios, &QTreeWidget::currentItemChanged, this, &TfrmConsultaCondominio::trvCondominiosChange);

    spbMalaDireta = AdicionaBotaoTopo("spbMalaDireta", QStringLiteral("Gerar mala-direta"), QStyle::SP_FileDialogListView);
    connect(spbMalaDireta, &QToolButton::clicked, this, &TfrmConsultaCondominio::spbMalaDiretaClick);
    spbAjuda = AdicionaBotaoTopo("spbAjuda", QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    spbAjuda->setEnabled(true);
    spbAjuda->hide();   // no help file goes with the program: a button that opens nothing is not offered
    connect(spbAjuda, &QToolButton::clicked, this, &TfrmConsultaCondominio::spbAjudaClick);

    BT_ENV = nomeado(new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Enviar"), PN_BOT),
                     "BT_ENV");
    BT_ENV->setAutoDefault(false);
    BT_ENV->setEnabled(false);
    // Looked up by BT_OK's position, so that the button lands just before it whatever else the
    // base has put in the row.
    if (auto *l = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        l->insertWidget(l->indexOf(BT_OK), BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, &TfrmConsultaCondominio::BT_ENVClick);
    connect(BT_OK, &QPushButton::clicked, this, &TfrmConsultaCondominio::BT_OKClick);

    pmnArvore = nomeado(new QMenu(this), "pmnArvore");
    const auto acao = [this](const char *nome, const QString &texto, const QKeySequence &atalho) {
        QAction *a = nomeado(pmnArvore->addAction(texto), nome);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WidgetShortcut);   // the window's keys run them
        return a;
    };
    pmniImprimir = acao("pmniImprimir", QStringLiteral("&Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P));
    pmniNovo = acao("pmniNovo", QStringLiteral("&Novo"), QKeySequence(Qt::Key_F3));
    pmniEditar = acao("pmniEditar", QStringLiteral("&Editar"), QKeySequence(Qt::Key_F2));
    pmniExcluir = acao("pmniExcluir", QStringLiteral("E&xcluir"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pmniGerarMalaDireta = acao("pmniGerarMalaDireta", QStringLiteral("&Gerar mala-direta"), QKeySequence(Qt::CTRL | Qt::Key_G));
    // These need a search result or a selected node and start disabled; pmniNovo needs neither and
    // stays enabled.
    for (QAction *a : {pmniImprimir, pmniEditar, pmniExcluir, pmniGerarMalaDireta})
        a->setEnabled(false);
    connect(pmniImprimir, &QAction::triggered, this, &TfrmConsultaCondominio::BT_IMPClick);
    connect(pmniNovo, &QAction::triggered, this, &TfrmConsultaCondominio::BT_NOVClick);
    connect(pmniEditar, &QAction::triggered, this, &TfrmConsultaCondominio::BT_EDTClick);
    connect(pmniExcluir, &QAction::triggered, this, &TfrmConsultaCondominio::BT_EXCClick);
    connect(pmniGerarMalaDireta, &QAction::triggered, this, &TfrmConsultaCondominio::spbMalaDiretaClick);
    trvCondominios->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives the position relative to the viewport, so the viewport must map
    // it to the screen.
    connect(trvCondominios, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnArvore->popup(trvCondominios->viewport()->mapToGlobal(p)); });
}

// Fills the combos that depend on no other: countries, street kinds and entry types. They share
// one query and one try block, so after an error the remaining lists are skipped, while the three
// dependent combos below still get their special item.
void TfrmConsultaCondominio::carregaCombos()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI"));
        fgCarregaCombo(*q, cbbPais, 3, 0);
        q->close();
        // This list has texts and no keys, so it is filled by hand. BT_ATUClick tests for an index
        // above 0, past the special item, and compares the text itself.
        q->sql(QStringLiteral("SELECT DISTINCT LOG_DES_TIP FROM TAB_LOG ORDER BY LOG_DES_TIP"));
        q->open();
        cbbTipoLogradouro->clear();
        cbbTipoLogradouro->addItem(fgTextoItemEspecial(3), fgChaveItemEspecial(3));
        for (; !q->eof(); q->next())
            if (!q->field(0).isNull())
                cbbTipoLogradouro->addItem(q->field(0).asString());
        q->close();
        cbbTipoLogradouro->setCurrentIndex(0);
        q->sql(QStringLiteral("Select TPL_ISN, TPL_DES from TAB_TPL Order by TPL_DES"));
        fgCarregaCombo(*q, cbbTiposLancamento, 3, 0);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
    // The dependent combos start as cascata leaves them when nothing is chosen above.
    cbbEstado->addItem(fgTextoItemEspecial(3), fgChaveItemEspecial(3));
    cbbLocal->addItem(fgTextoItemEspecial(4), fgChaveItemEspecial(4));
    cbbBairro->addItem(fgTextoItemEspecial(3), fgChaveItemEspecial(3));
}

namespace {

// Fills the combo from the statement with the key of the combo above; with nothing chosen
// above, only the special item.
void cascata(QComboBox *combo, int tipo, const QString &sql, const QString &parametro, int chave)
{
    // Any key below 1 counts as nothing chosen, the counterpart of the "> 0" tests in BT_ATUClick.
    // No query runs in that case.
    if (chave < 1) {
        combo->clear();
        combo->addItem(fgTextoItemEspecial(tipo), fgChaveItemEspecial(tipo));
        combo->setCurrentIndex(0);
        return;
    }
    try {
        PoolQuery q;
        q->sql(sql);
        q->param(parametro) = chave;
        fgCarregaCombo(*q, combo, tipo, 0);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
}

} // namespace

// Refills the states and then calls the next handler, as refilling by code does not emit
// activated. The chain runs on through localities to neighbourhoods; without it a locality of the
// former country could stay selected and still filter the search.
void TfrmConsultaCondominio::cbbPaisClick()
{
    cascata(cbbEstado, 3, QStringLiteral("SELECT EST_ISN, EST_NOM FROM TAB_EST WHERE PAI_ISN = :PAI_ISN"),
            QStringLiteral("PAI_ISN"), fgPegaChaveCombo(cbbPais));
    cbbEstadoClick();
}

void TfrmConsultaCondominio::cbbEstadoClick()
{
    cascata(cbbLocal, 4, QStringLiteral("SELECT LOC_ISN, LOC_NOM FROM TAB_LOC WHERE EST_ISN = :EST_ISN"),
            QStringLiteral("EST_ISN"), fgPegaChaveCombo(cbbEstado));
    cbbLocalClick();
}

void TfrmConsultaCondominio::cbbLocalClick()
{
    cascata(cbbBairro, 3, QStringLiteral("SELECT BAI_ISN, BAI_NOM_ABR FROM TAB_BAI WHERE LOC_ISN = :LOC_ISN"),
            QStringLiteral("LOC_ISN"), fgPegaChaveCombo(cbbLocal));
}

// Shows or hides the bottom panel with the send and OK buttons; the constructor hides it, so a
// window used for choosing groups has to turn it on.
void TfrmConsultaCondominio::MostraPainelSelecao(bool mostra)
{
    PN_BOT->setVisible(mostra);
}

int TfrmConsultaCondominio::NumeroGrupos() const
{
    return trvCondominios->topLevelItemCount();
}

// Builds the statement from the filters in use, runs it and fills the tree. Joins and conditions
// go into a list of lines, and the values are gathered under their parameter names, to be set once
// the final text is in the query. Editing, creating and deleting a group end here too, which
// reloads the records under the current filters.
void TfrmConsultaCondominio::BT_ATUClick()
{
    TFR_LOC::BT_ATUClick();
    FechaConsultas();
    // A fresh copy of the base for each search, so that conditions of the previous one do not pile
    // up.
    QStringList sql = SqlBase.split(u'\n');
    const int pais = fgPegaChaveCombo(cbbPais);
    const int estado = fgPegaChaveCombo(cbbEstado);
    const int local = fgPegaChaveCombo(cbbLocal);
    const int bairro = fgPegaChaveCombo(cbbBairro);
    const bool tipoLog = cbbTipoLogradouro->currentIndex() > 0;
    const QString nomeLog = edNomeLog->text().trimmed();
    const QString descricao = edDescricao->text().trimmed();
    const int tipoLancamento = fgPegaChaveCombo(cbbTiposLancamento);
    const QString cep = medCep->isBlank() ? QString() : medCep->text().trimmed();
    const QString numero = medNumero->isBlank() ? QString() : medNumero->text().trimmed();
    QVector<QPair<QString, QVariant>> valores;
    const auto condicao = [&](const QString &linha) { fgInsereLinhaSecao(sql, QStringLiteral("WHERE"), linha); };

    // The three filters share a chain of joins, locality to state to country, and a filter higher
    // up needs the links below it. With only a country chosen, TAB_LOC, TAB_EST and TAB_PAI are
    // all joined but a single condition, pPaiIsn, is added. The joins must be inserted in this
    // order, as each refers to the one before.
    if (pais > 0 || estado > 0 || local > 0) {
        fgInsereAntesWhere(sql, QStringLiteral("  LEFT JOIN TAB_LOC LOC ON CND.CND_COD_LOC = LOC.LOC_ISN  "));
        if (local > 0) {
            condicao(QStringLiteral(" AND  CND.CND_COD_LOC = :pLocIsn"));
            valores.append({QStringLiteral("pLocIsn"), local});
        }
    }
    if (pais > 0 || estado > 0) {
        fgInsereAntesWhere(sql, QStringLiteral("  LEFT JOIN TAB_EST EST ON LOC.EST_ISN = EST.EST_ISN "));
        if (estado > 0) {
            condicao(QStringLiteral(" AND  LOC.EST_ISN = :pEstIsn"));
            valores.append({QStringLiteral("pEstIsn"), estado});
        }
        if (pais > 0) {
            fgInsereAntesWhere(sql, QStringLiteral("  LEFT JOIN TAB_PAI PAI ON EST.PAI_ISN = PAI.PAI_ISN  "));
            condicao(QStringLiteral(" AND  PAI.PAI_ISN = :pPaiIsn"));
            valores.append({QStringLiteral("pPaiIsn"), pais});
        }
    }
    if (bairro > 0) {
        condicao(QStringLiteral(" AND CND.CND_COD_BAI = :pBaiIsn "));
        valores.append({QStringLiteral("pBaiIsn"), bairro});
    }
    // Only the street kind is read from TAB_LOG; the name is compared with the text kept in the
    // group's own row.
    if (tipoLog || !nomeLog.isEmpty()) {
        fgInsereAntesWhere(sql, QStringLiteral(" LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = CND.CND_COD_LOG) "));
        if (tipoLog) {
            condicao(QStringLiteral(" And LOG.LOG_DES_TIP = :pTipLog "));
            valores.append({QStringLiteral("pTipLog"), cbbTipoLogradouro->currentText()});
        }
        if (!nomeLog.isEmpty()) {
            condicao(QStringLiteral(" And ") + fgCondicaoNome(QStringLiteral("CND.CND_DES_LOG"), QStringLiteral("pDesLog"))
                     + u' ');
            // The "%" added at the end leaves the rest of the name open, so a user can type just
            // its beginning.
            valores.append({QStringLiteral("pDesLog"), QString(fgPadraoNome(nomeLog) + u'%')});
        }
    }
    if (!cep.isEmpty()) {
        condicao(QStringLiteral(" AND CND.CND_NUM_CEP = :pCep "));
        // toInt gives 0 for text with a point or a hyphen, so this relies on the masked field
        // handing over digits alone.
        valores.append({QStringLiteral("pCep"), cep.toInt()});
    }
    if (!numero.isEmpty()) {
        condicao(QStringLiteral(" AND CND.CND_NUM_END = :pNumero "));
        valores.append({QStringLiteral("pNumero"), numero.toInt()});
    }
    if (!descricao.isEmpty()) {
        condicao(QStringLiteral(" AND ") + fgCondicaoNome(QStringLiteral("CND_DES"), QStringLiteral("pDescricao")) + u' ');
        valores.append({QStringLiteral("pDescricao"), QString(fgPadraoNome(descricao) + u'%')});
    }
    // Matches groups in which at least one unit is exempt from the chosen charge, not groups that
    // pay it. The join hangs on ISE, which the base statement already brings in.
    if (tipoLancamento > 0) {
        fgInsereAntesWhere(sql, QStringLiteral(" LEFT JOIN TAB_TPL TPL ON (TPL.TPL_ISN = ISE.TPL_ISN)"));
        condicao(QStringLiteral(" And TPL.TPL_ISN = :pTplIsn "));
        valores.append({QStringLiteral("pTplIsn"), tipoLancamento});
    }
    // A steady order, so that the tree and the file built from it repeat.
    sql << QStringLiteral("ORDER BY CND.CND_ISN");

    // The text is set first and the parameters after it, since their names come from the text.
    QR_LOC.sql(sql.join(u'\n'));
    QR_LOC.clearParams();
    FiltroSql filtro;
    filtro.valores = valores;
    filtro.aplicaParametros(QR_LOC);
    AbreResultado();
    if (!QR_LOC.active()) {
        habilitaResultado(false);
        return;   // logged and shown
    }
    // The tree is emptied before the buttons are set, so that habilitaResultado finds no current
    // node and switches editing and deleting off.
    if (QR_LOC.isEmpty()) {
        LiberaNosGrupos();
        habilitaResultado(false);
        stxNumRegistros->setText(QStringLiteral("000000"));
        return;
    }
    habilitaResultado(true);
    // Opened here with the number of keys as its total; MontaArvore advances it and closes it on
    // each of its ways out.
    fgIniciaBarraProgresso(QR_LOC.recordCount(), 0, 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
    MontaArvore();
}

// Switches what depends on having a result; sending also needs ModoSelecao to be 1. The closing
// call to trvCondominiosChange then narrows this to the current node, so the edit and delete
// entries enabled here go off again when nothing is selected.
void TfrmConsultaCondominio::habilitaResultado(bool grupos)
{
    pmniImprimir->setEnabled(grupos);
    pmniEditar->setEnabled(grupos);
    pmniExcluir->setEnabled(grupos);
    BT_IMP->setEnabled(grupos);
    BT_ENV->setEnabled(grupos && ModoSelecao == 1);
    if (grupos) {
        spbMalaDireta->setEnabled(true);
        pmniGerarMalaDireta->setEnabled(true);
    }
    trvCondominiosChange();
}

// The nodes go first, since they hold addresses of the records in m_grupos. The flag is needed
// because clearing the tree can change the current item, and the handler would then read and
// rebuild nodes halfway through.
void TfrmConsultaCondominio::LiberaNosGrupos()
{
    m_liberando = true;
    trvCondominios->clear();
    m_grupos.clear();
    m_liberando = false;
}

// Loads one group for each key in QR_LOC, with its units and exemptions, but gives nodes to the
// groups alone. It expects the query open and the progress dialog started.
void TfrmConsultaCondominio::MontaArvore()
{
    // Emptied and filled without painting at every row: shown at the turns of the pump and at the end.
    const PreenchimentoArvore preenchimento(trvCondominios);
    LiberaNosGrupos();
    int adicionados = 0;
    for (QR_LOC.first(); !QR_LOC.eof(); QR_LOC.next()) {
        auto grupo = std::make_unique<TRegCondominio>();
        if (!grupo->CarregaGrupo(QR_LOC.value(QStringLiteral("CND_ISN")).toInt())) {
            ui::showMessage(QStringLiteral("Erro ao tentar inicializar objeto !!"), QStringLiteral("Erro !!"),
                            ui::Icon::Error);
            fgFechaBarraProgresso();
            return;
        }
        // Made directly rather than by novoNo, which wants a parent node, while a root belongs to
        // the tree itself.
        auto *no = new QTreeWidgetItem(trvCondominios);
        no->setText(0, grupo->Descricao);
        no->setData(0, kPapelTipo, int(TipoNoGrupo::Grupo));
        // The address stays good after the move into m_grupos: moving a unique_ptr, or growing the
        // vector, does not move the record it points to.
        no->setData(0, kPapelDado, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(grupo.get())));
        if (DMImagens)
            no->setIcon(0, DMImagens->mglIcones.icone(gIndicesImagens.Imovel));
        m_grupos.push_back(std::move(grupo));
        ++adicionados;
        // A cancel keeps the groups loaded so far, and the counter below shows their number.
        if (!fgAtualizaBarraProgresso(adicionados, QString())) {
            break;
        }
    }
    fgFechaBarraProgresso();
    // Padded to six digits: 12 becomes "000012". spbMalaDiretaClick reads the text back with
    // toInt, which works in base ten and gives 12 again.
    stxNumRegistros->setText(QStringLiteral("%1").arg(adicionados, 6, 10, QLatin1Char('0')));
}

// Rebuilds the nodes below a group from its record each time it is selected, so they follow the
// Excluido marks. The report and the mail merge read the records and not these nodes, so a group
// never opened is still written with its units.
void TfrmConsultaCondominio::MostraImoveisGrupo(QTreeWidgetItem *no)
{
    TRegCondominio *grupo = fgGrupoDoNo(no);
    if (!grupo)
        return;
    // Removing children can change the current item, so the handler is silenced for that step
    // only; the record itself is untouched.
    m_liberando = true;
    qDeleteAll(no->takeChildren());
    m_liberando = false;
    QTreeWidgetItem *cabecalho =
        novoNo(no, QStringLiteral("Imóveis:"), TipoNoGrupo::Cabecalho, nullptr, gIndicesImagens.Imovel);
    for (const auto &unidade : grupo->Imoveis)
        if (!unidade->Excluido)
            novoNo(cabecalho, unidade->TextoUnidade(), TipoNoGrupo::Unidade, unidade.get(), gIndicesImagens.Item);
    no->setExpanded(true);
    cabecalho->setExpanded(true);
}

// Does for a unit what MostraImoveisGrupo does for a group. The heading appears even when the unit
// has no exemption left to list.
void TfrmConsultaCondominio::MostraIsencoesImovel(QTreeWidgetItem *no)
{
    TRegImoCnd *unidade = fgUnidadeDoNo(no);
    if (!unidade)
        return;
    m_liberando = true;
    qDeleteAll(no->takeChildren());
    m_liberando = false;
    QTreeWidgetItem *cabecalho =
        novoNo(no, QStringLiteral("Isento de:"), TipoNoGrupo::Cabecalho, nullptr, gIndicesImagens.Contrato);
    for (const auto &isencao : unidade->Isencoes)
        if (!isencao->Excluido)
            novoNo(cabecalho, isencao->Descricao, TipoNoGrupo::Isencao, isencao.get(), gIndicesImagens.Item);
    no->setExpanded(true);
    cabecalho->setExpanded(true);
}

// Runs when the selection moves and also at the end of habilitaResultado. It fits the edit and
// delete controls to the current node and adds the nodes below it. Deleting is offered for a group
// alone, since BT_EXCClick removes whole groups.
void TfrmConsultaCondominio::trvCondominiosChange()
{
    // While nodes are being removed the current item may be one about to go, so nothing is read
    // from it.
    if (m_liberando)
        return;
    QTreeWidgetItem *no = trvCondominios->currentItem();
    if (!no) {
        for (QWidget *b : {static_cast<QWidget *>(BT_EDT), static_cast<QWidget *>(BT_EXC)})
            b->setEnabled(false);
        pmniEditar->setEnabled(false);
        pmniExcluir->setEnabled(false);
        return;
    }
    BT_EDT->setEnabled(true);
    pmniEditar->setEnabled(true);
    const bool grupo = fgTipoNoGrupo(no) == TipoNoGrupo::Grupo;
    BT_EXC->setEnabled(grupo);
    pmniExcluir->setEnabled(grupo);
    if (grupo)
        MostraImoveisGrupo(no);
    else if (fgTipoNoGrupo(no) == TipoNoGrupo::Unidade)
        MostraIsencoesImovel(no);
}

// Opens the window that suits the kind of the current node: the property for a unit, the entry
// type for an exemption, the group window for a group. The entry type is opened for viewing, with
// Grava off. With no node all three lookups give null and nothing happens.
void TfrmConsultaCondominio::BT_EDTClick()
{
    QTreeWidgetItem *no = trvCondominios->currentItem();
    if (TRegImoCnd *unidade = fgUnidadeDoNo(no)) {
        unidade->AbreCadastro(0);
    } else if (TRegEncargo *isencao = fgIsencaoDoNo(no)) {
        if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroTiposLancamento"), true))
            return;
        TfrmCadastroTiposLancamento dlg(this);
        dlg.Grava = false;
        dlg.Isn = isencao->TipoLancamento;
        dlg.IniciaOperacao(opVisualizacao);
        dlg.exec();
    } else if (TRegCondominio *grupo = fgGrupoDoNo(no)) {
        if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroCondominio"), true))
            return;
        const int isn = grupo->Isn;
        TfrmCadastroCondominio janela(this);
        janela.IsnGrupo = isn;
        janela.IniciaOperacao(1);
        // The search that follows frees the records of the tree, so grupo must not be used after
        // it.
        if (janela.exec() != QDialog::Rejected)
            BT_ATUClick();
    }
}

void TfrmConsultaCondominio::BT_NOVClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroCondominio"), true))
        return;
    TfrmCadastroCondominio janela(this);
    // The key -1 stands for a group not saved yet, with operation 0 where editing passes 1. After
    // the window closes the same filters are applied again, so a new group shows up only if it
    // meets them.
    janela.IsnGrupo = -1;
    janela.IniciaOperacao(0);
    if (janela.exec() != QDialog::Rejected)
        BT_ATUClick();
}

// Turns an exception from fgExcluiGrupo into a logged and displayed message and false, on which
// BT_EXCClick leaves the tree as it is.
bool TfrmConsultaCondominio::ExcluiGrupo(int cndIsn)
{
    try {
        fgExcluiGrupo(cndIsn);
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + errorText(e));
        ui::showMessage(QStringLiteral("Não foi possível excluir o grupo de imóveis:\n") + errorText(e),
                        QStringLiteral("Erro !!"), ui::Icon::Error);
        return false;
    }
}

void TfrmConsultaCondominio::BT_EXCClick()
{
    QTreeWidgetItem *no = trvCondominios->currentItem();
    TRegCondominio *grupo = fgGrupoDoNo(no);
    // The menu entry leads here as well as the button, so the button's state is tested along with
    // the kind of the node.
    if (!grupo || !BT_EXC->isEnabled())
        return;
    // No is the default answer, so pressing Enter by habit does not delete.
    if (ui::ask(QStringLiteral("Deseja realmente excluir condomínio ?"), QStringLiteral("Atenção !!"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    if (ExcluiGrupo(grupo->Isn))
        BT_ATUClick();
}

void TfrmConsultaCondominio::BT_ENVClick()
{
    // The record is given the key and the description rather than the group itself, which the next
    // search destroys. For a unit, an exemption or a heading nothing is sent.
    if (const TRegCondominio *grupo = fgGrupoDoNo(trvCondominios->currentItem()))
        EnviaRegistro(std::make_unique<TRegCondominioEnviado>(grupo->Isn, grupo->Descricao));
}

void TfrmConsultaCondominio::BT_OKClick()
{
    fgFechaItensEnviados();
}

void TfrmConsultaCondominio::BT_IMPClick()
{
    // The menu entry's state stands for the whole command, as habilitaResultado switches it
    // together with BT_IMP.
    if (!pmniImprimir->isEnabled())
        return;
    TFrmparametrosimpressaocondominios parametros(this);
    parametros.Arvore = trvCondominios;
    parametros.exec();
}

void TfrmConsultaCondominio::spbMalaDiretaClick()
{
    // Ctrl+G calls this method directly and does not pass through the button, so the state has to
    // be tested here.
    if (!spbMalaDireta->isEnabled())
        return;
    TfrmMalaDiretaGrpImoveis janela(this);
    janela.ArvoreGrupos = trvCondominios;
    // The number serves as the total of the progress dialog and comes from the counter that
    // MontaArvore wrote.
    janela.QtdGrupos = stxNumRegistros->text().toInt();
    janela.exec();
}

void TfrmConsultaCondominio::spbAjudaClick()
{
    // No help file is installed with this program.
}

// Takes Ctrl+G and returns true for it; other keys go to the base window. The modifiers are
// compared as a whole, so Ctrl+Shift+G is not taken.
bool TfrmConsultaCondominio::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_G && e->modifiers() == Qt::ControlModifier) {
        spbMalaDiretaClick();
        return true;
    }
    return TFR_LOC::FormKeyDown(e);
}

void TfrmConsultaCondominio::closeEvent(QCloseEvent *e)
{
    // The base decides first whether the window may close. If it refuses, the tree and its records
    // must stay, as the window is still in use.
    TFR_LOC::closeEvent(e);
    if (e->isAccepted())
        LiberaNosGrupos();
}
