/*
 * Builds the property search window, turns its criteria into a query and shows the rows found as a
 * tree of property nodes. The constructor makes the pages, wires their events, then adds the tree
 * and the launchers, and loads the combos near the end. A search starts in BT_ATUClick: Filtros
 * takes a snapshot of the pages for the query builder, the base opens QR_LOC, and
 * MontaArvoreImoveis walks the rows, leaving out those the FiltrosArvore criteria reject.
 * Selecting a node moves QR_LOC to the same property and decides which actions are enabled.
 * Completed deletions, suspensions and reactivations end in a new search, so the tree is rebuilt
 * from the database. When the window serves as a picker, BT_ENVClick hands the selected property
 * over as a record, once per property.
 */
#include "properties/search/property_search_window.h"

#include "core/dates/dates.h"
#include "core/neighbours/suspension_reason.h"
#include "core/nodes/editor_registry.h"
#include "core/services/data_module.h"
#include "people/handover/people_tools.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "properties/images/shared_images.h"
#include "properties/tree/property_actions.h"
#include "core/dialogs/progress_dialog.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_characteristics.h"
#include "core/merges/property_mail_merge.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/handover/property_group_picker.h"
#include "people/search/criteria_pages.h"
#include "people/search/people_search.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/pump.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/tree_filling.h"
#include "properties/handover/contract_pickers.h"
#include "properties/exports/export_files.h"
#include "properties/search/launchers.h"
#include "properties/web/web_refresh.h"
#include "core/lookups/lookups_addresses.h"
#include "people/reservations/reservation_search.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <utility>

namespace {

// Shared by the accepted-key table that criaPaginas fills: used alone for numbers and dates, and
// extended with a comma or with ";-" for amounts and codes.
const QString kDigitos = QStringLiteral("0123456789");
const QString kMascaraData = QStringLiteral("99/99/9999");

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    return l;
}

// Returns the pointer it was given, with its own type, so that a widget can be created, named and
// assigned in a single expression.
template <typename T>
T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// A null edit, a blank one and a date that does not exist all give the same invalid QDate:
// "31/02/2024" fails in fromString just as an empty mask returns early. Callers therefore cannot
// tell a mistyped date from a missing one; eventFilter checks the typed date when the edit loses
// the focus.
QDate dataDe(const MaskEdit *e)
{
    if (!e || e->isBlank())
        return {};
    return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// No button of the group chosen.
void limpaRadio(RadioGroup *r)
{
    // An exclusive QButtonGroup refuses to uncheck its checked button, so exclusivity is lifted
    // for the loop and put back afterwards. Without this the last choice would stay marked.
    auto *grupo = r->findChild<QButtonGroup *>();
    if (grupo)
        grupo->setExclusive(false);
    for (int i = 0; i < r->count(); ++i)
        r->button(i)->setChecked(false);
    // From here on a click on one button unchecks the others again; left off, several events could
    // be marked at once.
    if (grupo)
        grupo->setExclusive(true);
}

// Unlike dataDe, this needs a non-null edit. The blank test comes first so that the mask's own
// characters are not taken for a typed value.
QString textoDe(const MaskEdit *e)
{
    return e->isBlank() ? QString() : e->text().trimmed();
}

} // namespace

// The order of the steps matters: pages before their connections, launchers before the calls that
// set their states, and the combos only when the widgets they fill exist. Nothing is searched
// here; the tree stays empty until BT_ATUClick runs.
TFR_LOCIMO::TFR_LOCIMO(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("FR_LOCIMO"));
    setWindowTitle(QStringLiteral("Consulta de imóveis"));

    // The web-site database connection of the exports: host, user and password from the
    // parameters, the database name from the private settings. It is opened by the export.
    ConexaoMysql = QStringLiteral("MYSQL_WEB_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The connection name holds a new UUID, so two windows open at once do not replace each
        // other's connection. The handle lives only inside this block, because removeDatabase in
        // the destructor expects that no QSqlDatabase copy is still holding the connection.
        QSqlDatabase web = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), ConexaoMysql);
        web.setHostName(gHostMysqlWeb);
        web.setUserName(gLoginMysqlWeb);
        web.setPassword(gSenhaMysqlWeb);
        web.setDatabaseName(privateSettings().webMysqlDatabase);
    }

    // The lists of characteristic keys the portal exports use.
    try {
        // The six loads share one try block: the first that throws skips the ones after it, the
        // error goes to the log, and the window is still built.
        fgCarregaCaracsProximidades();
        fgCarregaCaracsLinhaOnibus();
        fgCarregaCaracsObservacoes();
        fgCarregaCaracsCondominio();
        fgCarregaCaracsQuartos();
        fgCarregaCaracsSuites();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }

    // GuardaSqlBase is called while QR_LOC still holds the plain base statement; BT_ATUClick later
    // replaces that text with the one built from the criteria.
    QR_LOC.sql(fgSqlBaseImoveis().join(QLatin1Char('\n')));
    GuardaSqlBase();
    fgDeclaraCamposCalculadosImoveis(QR_LOC);
    // The owners of properties with IMO_TIP 1, the same condition that CarregaCombos uses for the
    // company combo. The query is only given its text here; BT_ATUClick opens it anew for each
    // search.
    qryEmpresas.sql(QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_ISN IN"
                                   " (SELECT PES_ISN_PRO FROM TAB_IMO WHERE IMO_TIP = 1)"));
    // The lookup field keeps a pointer to the qryEmpresas member, not a copy, so both belong to
    // the same window. If the field was not declared, the search simply goes without the lookup.
    if (DataSetField *empresa = QR_LOC.findField(QStringLiteral("EmpresaProprietaria")))
        empresa->lookupDataSet = &qryEmpresas;

    // ligaEventos dereferences the edits and the button pairs that criaPaginas creates, so the two
    // calls cannot change places.
    criaPaginas();
    ligaEventos();

    // The result: the tree; the base's grid stays, out of sight.
    trvImoveis = nomeado(new QTreeWidget(PN_RES), "trvImoveis");
    trvImoveis->setHeaderHidden(true);
    GD_LOC->setMaximumHeight(0);
    GD_LOC->hide();
    connect(GD_LOC, &QTableView::doubleClicked, this, [this] {
        if (BT_EDT->isEnabled())
            BT_EDTClick();
    });
    auto *rodape = nomeado(new QFrame(PN_RES), "Panel1");
    auto *linhaRodape = new QHBoxLayout(rodape);
    linhaRodape->setContentsMargins(4, 2, 4, 2);
    linhaRodape->addWidget(rotulo(QStringLiteral("Nº Ocorrências:"), rodape));
    stxNumRegistros = nomeado(new QLabel(QStringLiteral("000"), rodape), "stxNumRegistros");
    linhaRodape->addWidget(stxNumRegistros);
    linhaRodape->addStretch();
    // The tree takes the stretch and the footer keeps its own height. If the base's panel had
    // another kind of layout the cast would give null and nothing would be placed.
    if (auto *l = qobject_cast<QVBoxLayout *>(PN_RES->layout())) {
        l->addWidget(trvImoveis, 1);
        l->addWidget(rodape);
    }

    // Starts disabled; HabilitaBotoes enables it once there are rows and the selection panel is
    // visible.
    BT_ENV = nomeado(new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("&Enviar"), PN_BOT),
                     "BT_ENV");
    BT_ENV->setAutoDefault(false);
    BT_ENV->setEnabled(false);
    BT_CAN->setText(QStringLiteral("Cancelar"));
    // Inserting at the index of BT_CAN puts the send button just before it, so the pair reads
    // "Enviar", "Cancelar".
    if (auto *l = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        l->insertWidget(l->indexOf(BT_CAN), BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, &TFR_LOCIMO::BT_ENVClick);
    connect(BT_OK, &QPushButton::clicked, this, &TFR_LOCIMO::BT_OKClick);
    // isVisible also depends on the parents, so while PN_BOT is hidden a double click sends
    // nothing; it works only when the window is used as a picker.
    connect(trvImoveis, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BT_ENV->isVisible() && BT_ENV->isEnabled())
            BT_ENVClick();
    });
    // Two signals for two jobs: a change of the current item moves QR_LOC and sets the selection
    // states, while a click sets the suspend and reactivate buttons. eventFilter calls the click
    // handler on key release, since moving by keyboard raises no click.
    connect(trvImoveis, &QTreeWidget::currentItemChanged, this, &TFR_LOCIMO::trvImoveisChange);
    connect(trvImoveis, &QTreeWidget::itemClicked, this, &TFR_LOCIMO::trvImoveisClick);
    trvImoveis->installEventFilter(this);

    // The window opens as a plain search. BT_ATUClick sets the panel again from ModoSelecao, so a
    // caller that wants to pick must have that flag set before the search.
    MostraPainelSelecao(false);
    criaLancadores();
    // Twenty-seven buttons on the tool strip: at the base's size they alone would make the
    // window wider than a 1024-pixel screen; a little smaller and closer, they fit in it.
    for (QToolButton *b : PN_TOP->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        b->setIconSize(QSize(20, 20));
    if (PN_TOP->layout())
        PN_TOP->layout()->setSpacing(1);
    // Has to follow criaLancadores: estadosSuspensao returns without doing anything while the
    // suspend button is null, so an earlier call would leave the buttons as they were created.
    estadosSuspensao(false, false);
    estadosSelecao(false);

    fgGaranteIconesTipos();
    // The criteria are locked while the lists load, so that no choice can be made in a half-filled
    // combo; the panel is enabled again after CarregaCombos, which catches its own database
    // errors.
    PN_PAR->setEnabled(false);
    FR_LOCIMO = this;
    CarregaCombos();
    fgFechaBarraProgresso();
    PN_PAR->setEnabled(true);
}

// The nodes are released first, while the tree and the objects hanging from it still exist. The
// web connection goes last.
TFR_LOCIMO::~TFR_LOCIMO()
{
    LiberaNosArvore();
    fgFechaItensEnviados();
    // A window created later may have put itself in the global pointer; only the window that is
    // still registered clears it.
    if (FR_LOCIMO == this)
        FR_LOCIMO = nullptr;
    QSqlDatabase::removeDatabase(ConexaoMysql);
}

// ---- pages ------------------------------------------------------------------------------

void TFR_LOCIMO::criaPaginas()
{
    // The base's first page is not used: the twelve pages replace it.
    PG_PAR->removeTab(PG_PAR->indexOf(TS_NOM));
    // removeTab takes the page out of the tab widget but does not delete it, so without this it
    // could stay visible as a loose child.
    TS_NOM->hide();

    // Pages are appended, so the order of the blocks below is the order of the tabs.
    const auto pagina = [this](const char *nome, const QString &titulo) {
        auto *p = nomeado(new QWidget(PG_PAR), nome);
        PG_PAR->addTab(p, titulo);
        return p;
    };
    const auto combo = [](QWidget *pai, const char *nome) {
        auto *c = nomeado(new QComboBox(pai), nome);
        c->setMinimumWidth(200);
        // The delegate is a child of the combo it serves, and is destroyed with it.
        c->setItemDelegate(new KeyedComboDelegate(c));
        return c;
    };
    const auto mascara = [](QWidget *pai, const char *nome, const QString &mascara, int largura) {
        auto *m = nomeado(new MaskEdit(mascara, pai), nome);
        m->setFixedWidth(largura);
        return m;
    };
    const auto texto = [](QWidget *pai, const char *nome, int largura) {
        auto *m = nomeado(new MaskEdit(pai), nome);
        m->setFixedWidth(largura);
        return m;
    };
    const auto data = [&](QWidget *pai, const char *nome) { return mascara(pai, nome, kMascaraData, 90); };
    const auto caixa = [](QWidget *pai, const char *nome, const QString &t) {
        return nomeado(new QCheckBox(t, pai), nome);
    };
    // A "< TODOS >" edit with its search and clear buttons.
    const auto filtro = [this](QWidget *pai, const char *nome, const char *pesquisa, const char *limpa,
                               const QString &todos) {
        auto *linha = new QWidget(pai);
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto *e = nomeado(new QLineEdit(todos, linha), nome);
        // The text is only a label for the user. What filters is the "Tag" property, set by the
        // pickers and read by Filtros, so typing is blocked here; ligaEventos lifts the block for
        // the group and the captador edits.
        e->setReadOnly(true);
        e->setMinimumWidth(280);
        auto *bp = nomeado(new QToolButton(linha), pesquisa);
        bp->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        bp->setToolTip(QStringLiteral("Pesquisar (Ctrl+L)"));
        auto *bl = nomeado(new QToolButton(linha), limpa);
        bl->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
        bl->setToolTip(QStringLiteral("Limpar (Ctrl+D)"));
        h->addWidget(e, 1);
        h->addWidget(bp);
        h->addWidget(bl);
        // The order in the pair is a contract: first searches, second clears. ligaEventos connects
        // the buttons by that order and FormKeyDown clicks them by it for Ctrl+L and Ctrl+D.
        m_botoesFiltro.insert(e, {bp, bl});
        // The caller keeps the edit as a member and puts the row widget in the form, which brings
        // the two buttons with it.
        return std::pair{e, linha};
    };
    // Puts two edits on one line with a word between them, as in "a" or "e" ranges. The edits
    // arrive as children of the page or group and belong to the new row widget afterwards.
    const auto entre = [](QWidget *pai, QWidget *a, const QString &meio, QWidget *b) {
        auto *w = new QWidget(pai);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(rotulo(meio, w));
        h->addWidget(b);
        h->addStretch();
        a->setParent(w);
        b->setParent(w);
        return w;
    };

    // por Localização
    {
        QWidget *p = pagina("tsLocalizacao", QStringLiteral("por &Localização"));
        auto *f = new QFormLayout(p);
        // These four combos form a cascade: choosing a country reloads the states, a state the
        // localities, a locality the districts. The reloading and the clearing of the lower lists
        // are in ligaEventos.
        cbbPais = combo(p, "cbbPais");
        cbbEstado = combo(p, "cbbEstado");
        cbbLocal = combo(p, "cbbLocal");
        cbbBairro = combo(p, "cbbBairro");
        cbbTipoLogradouro = combo(p, "cbbTipoLogradouro");
        edNomeLog = nomeado(new QLineEdit(p), "edNomeLog");
        edNomeLog->setMaxLength(60);
        edNomeLog->setMinimumWidth(320);
        fgEditaEmMaiusculas(edNomeLog);
        // A raw string, so the backslash reaches MaskEdit as written instead of being taken as a
        // C++ escape.
        medCep = mascara(p, "medCep", QStringLiteral(R"(99.999\-999;0;_)"), 90);
        medNumero = texto(p, "medNumero", 80);
        medNumero->setMaxLength(10);
        f->addRow(QStringLiteral("País:"), cbbPais);
        f->addRow(QStringLiteral("Estado:"), cbbEstado);
        f->addRow(QStringLiteral("Localidade:"), cbbLocal);
        f->addRow(QStringLiteral("Bairro:"), cbbBairro);
        f->addRow(QStringLiteral("Tipo Logradouro:"), cbbTipoLogradouro);
        f->addRow(QStringLiteral("Logradouro:"), edNomeLog);
        f->addRow(QStringLiteral("CEP:"), medCep);
        f->addRow(QStringLiteral("Número:"), medNumero);
    }
    // Empreendimento (its tab hidden)
    {
        QWidget *p = pagina("tsEmpreendimento", QStringLiteral("&Empreendimento"));
        auto *f = new QFormLayout(p);
        cbbEmpresa = combo(p, "cbbEmpresa");
        cbbEmpreendimento = combo(p, "cbbEmpreendimento");
        f->addRow(QStringLiteral("Empresa:"), cbbEmpresa);
        f->addRow(QStringLiteral("Empreendimento:"), cbbEmpreendimento);
        // Only the tab is hidden. Its two combos still exist, are loaded by CarregaCombos and are
        // read by Filtros, so the page must be built even though it is not shown.
        PG_PAR->setTabVisible(PG_PAR->indexOf(p), false);
    }
    // por Pessoa
    {
        QWidget *p = pagina("tsPessoa", QStringLiteral("por &Pessoa"));
        auto *f = new QFormLayout(p);
        auto [pro, lpro] = filtro(p, "edProprietario", "btPesProprietario", "btLimpaProprietario", kTodosFiltro);
        auto [inq, linq] = filtro(p, "edInquilino", "btPesInquilino", "btLimpaInquilino", kTodosFiltro);
        auto [fia, lfia] = filtro(p, "edFiador", "btPesFiador", "btLimpaFiador", kTodosFiltro);
        // The captador is picked among the employees, see escolhePessoa. Its starting text is not
        // kTodosFiltro, so limpaFiltro does not take this edit as already clear the first time.
        auto [cap, lcap] = filtro(p, "edCaptador", "btPesCaptador", "btLimpaCaptador", QStringLiteral("<TODOS>"));
        edProprietario = pro;
        edInquilino = inq;
        edFiador = fia;
        edCaptador = cap;
        cbbFilial = combo(p, "cbbFilial");
        cbbGerente = combo(p, "cbbGerente");
        f->addRow(QStringLiteral("Filtrar pelo Proprietário"), lpro);
        f->addRow(QStringLiteral("Filtrar pelo Inquilino"), linq);
        f->addRow(QStringLiteral("Filtrar pelo Fiador"), lfia);
        f->addRow(QStringLiteral("Filial responsável pelas chaves"), cbbFilial);
        f->addRow(QStringLiteral("Gerente responsável"), cbbGerente);
        f->addRow(QStringLiteral("Captador"), lcap);
    }
    // por Contratos
    {
        QWidget *p = pagina("tsContratos", QStringLiteral("por &Contratos"));
        auto *f = new QFormLayout(p);
        auto [loc, lloc] = filtro(p, "edContratoLocacao", "btPesContratoLocacao", "btLimpaContratoLocacao",
                                  kTodosFiltro);
        auto [adm, ladm] = filtro(p, "edContratoAdministracao", "btPesContratoAdministracao",
                                  "btLimpaContratoAdministracao", kTodosFiltro);
        edContratoLocacao = loc;
        edContratoAdministracao = adm;
        f->addRow(QStringLiteral("Filtrar pelo Contrato de Locação"), lloc);
        f->addRow(QStringLiteral("Filtrar pelo Contrato de Administração"), ladm);
    }
    // por Situação
    {
        QWidget *p = pagina("tsSituacao", QStringLiteral("por &Situação"));
        auto *v = new QVBoxLayout(p);
        grbSituacao = nomeado(new QGroupBox(QStringLiteral("Filtrar pela Situação do Imóvel"), p), "grbSituacao");
        auto *g = new QGridLayout(grbSituacao);
        ckbAlugado = caixa(grbSituacao, "ckbAlugado", QStringLiteral("Alugado"));
        ckbVistoriaInicial = caixa(grbSituacao, "ckbVistoriaInicial", QStringLiteral("A vistoriar"));
        ckbAvulso = caixa(grbSituacao, "ckbAvulso", QStringLiteral("Não contratado"));
        ckbDevolvido = caixa(grbSituacao, "ckbDevolvido", QStringLiteral("Devolvido / A vistoriar"));
        ckbDisponivelAluguel = caixa(grbSituacao, "ckbDisponivelAluguel", QStringLiteral("Disponível p/aluguel"));
        ckbParticipacao = caixa(grbSituacao, "ckbParticipacao", QStringLiteral("Com participação"));
        // The boxes fill the grid column by column, three rows each. For instance "Devolvido / A
        // vistoriar" is number 3, so 3 % 3 = 0 and 3 / 3 = 1 put it at the top of the second
        // column.
        int i = 0;
        for (QCheckBox *c : {ckbAlugado, ckbVistoriaInicial, ckbAvulso, ckbDevolvido, ckbDisponivelAluguel,
                             ckbParticipacao}) {
            // All six start checked, the same state that situacaoRenovar(false) brings back.
            c->setChecked(true);
            g->addWidget(c, i % 3, i / 3);
            ++i;
        }
        pmnSituacao = nomeado(new QMenu(grbSituacao), "pmnSituacao");
        pmniMarcarTodos = nomeado(pmnSituacao->addAction(QStringLiteral("&Marcar todos")), "pmniMarcarTodos");
        pmniDesmarcarTodos = nomeado(pmnSituacao->addAction(QStringLiteral("&Desmarcar todos")), "pmniDesmarcarTodos");
        pmniInverterMarcacoes =
            nomeado(pmnSituacao->addAction(QStringLiteral("&Inverter marcações")), "pmniInverterMarcacoes");
        // With this policy Qt emits customContextMenuRequested instead of handling the right click
        // itself; the position arrives relative to the group box and is converted because popup
        // wants screen coordinates.
        grbSituacao->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grbSituacao, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { pmnSituacao->popup(grbSituacao->mapToGlobal(pos)); });
        v->addWidget(grbSituacao);
        v->addStretch();
    }
    // por Valores
    {
        QWidget *p = pagina("tsValores", QStringLiteral("por &Valores"));
        auto *f = new QFormLayout(p);
        medAreaInicial = texto(p, "medAreaInicial", 100);
        medAreaFinal = texto(p, "medAreaFinal", 100);
        medAluguelInicial = texto(p, "medAluguelInicial", 100);
        medAluguelFinal = texto(p, "medAluguelFinal", 100);
        f->addRow(QStringLiteral("Área (M²)"), entre(p, medAreaInicial, QStringLiteral("a"), medAreaFinal));
        f->addRow(QStringLiteral("Valor de aluguel"), entre(p, medAluguelInicial, QStringLiteral("a"), medAluguelFinal));
    }
    // Ocorrências
    {
        QWidget *p = pagina("tsOcorrencias", QStringLiteral("&Ocorrências"));
        auto *v = new QVBoxLayout(p);
        ckbConsiderarOcorrencias = caixa(p, "ckbConsiderarOcorrencias", QStringLiteral("Considerar Eventos"));
        v->addWidget(ckbConsiderarOcorrencias);
        auto *h = new QHBoxLayout;
        grbPeriodo = nomeado(new QGroupBox(QStringLiteral("Período"), p), "grbPeriodo");
        auto *hp = new QHBoxLayout(grbPeriodo);
        medDataInicial = data(grbPeriodo, "medDataInicial");
        medDataFinal = data(grbPeriodo, "medDataFinal");
        hp->addWidget(medDataInicial);
        hp->addWidget(rotulo(QStringLiteral("a"), grbPeriodo));
        hp->addWidget(medDataFinal);
        hp->addStretch();
        // The period and the event list stay disabled until "Considerar Eventos" is checked;
        // unchecking it later also empties both.
        grbPeriodo->setEnabled(false);
        rdgOcorrencias = nomeado(new RadioGroup(QStringLiteral("Eventos"), p), "rdgOcorrencias");
        // Filtros casts the chosen position straight to EventoImovel, so this order must match the
        // enum: "Alugados" is 0 and "Suspensos" is 7. An item inserted in the middle would make
        // the search look for another event.
        rdgOcorrencias->setItems({QStringLiteral("Alugados"), QStringLiteral("Vistoriados"), QStringLiteral("Devolvidos"),
                                  QStringLiteral("Contratados"), QStringLiteral("Retirados"),
                                  QStringLiteral("Renegociados"), QStringLiteral("Renovados"),
                                  QStringLiteral("Suspensos")});
        rdgOcorrencias->setColumns(2);
        rdgOcorrencias->setEnabled(false);
        h->addWidget(grbPeriodo, 0, Qt::AlignTop);
        h->addWidget(rdgOcorrencias);
        v->addLayout(h);
        auto *grbReg = nomeado(new QGroupBox(QStringLiteral("Com registro de ocorrência"), p), "grbRegistroOcorrencia");
        auto *hr = new QHBoxLayout(grbReg);
        cbbTipOcor = combo(grbReg, "cbbTipOcor");
        medDatIniOcorImo = data(grbReg, "medDatIniOcorImo");
        medDatFimOcorImo = data(grbReg, "medDatFimOcorImo");
        hr->addWidget(cbbTipOcor);
        hr->addWidget(medDatIniOcorImo);
        hr->addWidget(rotulo(QStringLiteral("a"), grbReg));
        hr->addWidget(medDatFimOcorImo);
        hr->addStretch();
        v->addWidget(grbReg);
        v->addStretch();
    }
    // IPTU
    const QStringList tiposDebito = {QStringLiteral("Todos"), QStringLiteral("Não debitar"),
                                     QStringLiteral("Parcela única"), QStringLiteral("Parcelado c/desconto"),
                                     QStringLiteral("Parcelado s/desconto")};
    {
        QWidget *p = pagina("tsIPTU", QStringLiteral("&IPTU"));
        auto *g = new QGridLayout(p);
        ckbDebProp = caixa(p, "ckbDebProp", QStringLiteral("Débito ao Proprietário"));
        rgrTipoDebProp = nomeado(new RadioGroup(QString(), p), "rgrTipoDebProp");
        ckbDebInq = caixa(p, "ckbDebInq", QStringLiteral("Débito ao Inquilino"));
        rgrTipoDebInq = nomeado(new RadioGroup(QString(), p), "rgrTipoDebInq");
        for (RadioGroup *r : {rgrTipoDebProp, rgrTipoDebInq}) {
            r->setItems(tiposDebito);
            r->setItemIndex(0);
            r->setEnabled(false);
        }
        g->addWidget(ckbDebProp, 0, 0);
        g->addWidget(rgrTipoDebProp, 1, 0);
        g->addWidget(ckbDebInq, 0, 1);
        g->addWidget(rgrTipoDebInq, 1, 1);
        auto *lanc = nomeado(new QGroupBox(QStringLiteral("Lançamento"), p), "grbLancamento");
        auto *vl = new QVBoxLayout(lanc);
        ckbPgtoAdm = caixa(lanc, "ckbPgtoAdm", QStringLiteral("Pgto na Adm."));
        ckbGarantido = caixa(lanc, "ckbGarantido", QStringLiteral("Garantido"));
        ckbRepasse = caixa(lanc, "ckbRepasse", QStringLiteral("Com Repasse"));
        ckbNaoPagosNaAdm = caixa(lanc, "ckbNaoPagosNaAdm", QStringLiteral("Não pagos na Adm."));
        for (QCheckBox *c : {ckbPgtoAdm, ckbGarantido, ckbRepasse, ckbNaoPagosNaAdm})
            vl->addWidget(c);
        // Row 0, column 2, two rows high: the box stands beside both the check boxes and the radio
        // groups below them.
        g->addWidget(lanc, 0, 2, 2, 1);
        auto *gerais = nomeado(new QGroupBox(QStringLiteral("Dados gerais"), p), "grbDadosGerais");
        auto *fg = new QFormLayout(gerais);
        medInsc = texto(gerais, "medInsc", 80);
        medInsc->setMaxLength(6);
        medDatIni = data(gerais, "medDatIni");
        medDatFim = data(gerais, "medDatFim");
        fg->addRow(QStringLiteral("Nº inscrição:"), medInsc);
        fg->addRow(QStringLiteral("Venc. 1ª parc."), entre(gerais, medDatIni, QStringLiteral("a"), medDatFim));
        g->addWidget(gerais, 2, 0, 1, 2);
        ckbOrdenarInsc = caixa(p, "ckbOrdenarInsc", QStringLiteral("Ordernar pelo Nº de Inscrição"));
        ckbSemInscIPTU = caixa(p, "ckbSemInscIPTU", QStringLiteral("Sem inscrição IPTU"));
        g->addWidget(ckbOrdenarInsc, 3, 0);
        g->addWidget(ckbSemInscIPTU, 3, 1);
        // Row 4 has no widgets; giving it the stretch keeps the rows above together at the top
        // when the window grows.
        g->setRowStretch(4, 1);
    }
    // Condominio
    {
        QWidget *p = pagina("tsCondominio", QStringLiteral("Condominio"));
        auto *g = new QGridLayout(p);
        cbbCondominio = combo(p, "cbbCondominio");
        g->addWidget(rotulo(QStringLiteral("Nome do condominio"), p), 0, 0);
        g->addWidget(cbbCondominio, 0, 1, 1, 3);
        const auto simNao = [&](const char *nome, const QString &titulo, int coluna) {
            auto *r = nomeado(new RadioGroup(titulo, p), nome);
            r->setItems({QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
            r->setItemIndex(0);
            g->addWidget(r, 1, coluna);
            return r;
        };
        rdgControladoPelaAdm = simNao("rdgControladoPelaAdm", QStringLiteral("Controlado pela Adm"), 0);
        rdgpagopelaAdm = simNao("rdgpagopelaAdm", QStringLiteral("Pago pela Adm"), 1);
        rdgPcProp = simNao("rdgPcProp", QStringLiteral("Presta contas com Proprietário"), 2);
        medDiaVencCond1 = texto(p, "medDiaVencCond1", 40);
        medDiaVencCond2 = texto(p, "medDiaVencCond2", 40);
        medDiaVencCond1->setMaxLength(2);
        medDiaVencCond2->setMaxLength(2);
        medValcond1 = texto(p, "medValcond1", 100);
        medValCond2 = texto(p, "medValCond2", 100);
        medDatVerCond1 = data(p, "medDatVerCond1");
        medDatVerCond2 = data(p, "medDatVerCond2");
        medDatLancCond1 = data(p, "medDatLancCond1");
        medDatLancCond2 = data(p, "medDatLancCond2");
        g->addWidget(rotulo(QStringLiteral("Dia de vencimento entre"), p), 2, 0);
        g->addWidget(entre(p, medDiaVencCond1, QStringLiteral("e"), medDiaVencCond2), 2, 1);
        g->addWidget(rotulo(QStringLiteral("Valor entre "), p), 3, 0);
        g->addWidget(entre(p, medValcond1, QStringLiteral("e"), medValCond2), 3, 1);
        g->addWidget(rotulo(QStringLiteral("Sem verificação de condominio entre"), p), 4, 0);
        g->addWidget(entre(p, medDatVerCond1, QStringLiteral("e"), medDatVerCond2), 4, 1);
        g->addWidget(rotulo(QStringLiteral("Condominino lançado entre"), p), 5, 0);
        g->addWidget(entre(p, medDatLancCond1, QStringLiteral("e"), medDatLancCond2), 5, 1);
        g->setRowStretch(6, 1);
    }
    // Datas
    {
        QWidget *p = pagina("tsDatas", QStringLiteral("D&atas"));
        auto *f = new QFormLayout(p);
        // The adjustment period, the renewal box and the contract end dates are not part of
        // Filtros. FiltrosArvore reads them, and they are tested property by property while the
        // tree is filled. The rent due dates at the end of this page do go into the query.
        medDataIniReaj = data(p, "medDataIniReaj");
        medDataFimReaj = data(p, "medDataFimReaj");
        ckbImoRenovar = caixa(p, "ckbImoRenovar", QStringLiteral("Mostrar somente imóveis alugados que estão a renovar"));
        medDataFimCtr1 = data(p, "medDataFimCtr1");
        medDataFimCtr2 = data(p, "medDataFimCtr2");
        medDataIniVenAlu = data(p, "medDataIniVenAlu");
        medDataFimVenAlu = data(p, "medDataFimVenAlu");
        f->addRow(QStringLiteral("Período de Reajuste"), entre(p, medDataIniReaj, QStringLiteral("a"), medDataFimReaj));
        f->addRow(ckbImoRenovar);
        f->addRow(QStringLiteral("Imóveis cujos contratos terminam no período"),
                  entre(p, medDataFimCtr1, QStringLiteral("a"), medDataFimCtr2));
        f->addRow(QStringLiteral("Com aluguel que vence entre "),
                  entre(p, medDataIniVenAlu, QStringLiteral("a"), medDataFimVenAlu));
    }
    // Diversos
    {
        QWidget *p = pagina("tsDiversos", QStringLiteral("&Diversos"));
        auto *f = new QFormLayout(p);
        cbbFinalidade = combo(p, "cbbFinalidade");
        cbbTipo = combo(p, "cbbTipo");
        // Despite the name, edCondominio holds the property group, which Filtros puts in grupoIsn.
        // The condominium itself is chosen in cbbCondominio on its own page.
        auto [grupo, lgrupo] = filtro(p, "edCondominio", "btPesCondominio", "btLimpaCondominio", kTodosFiltro);
        edCondominio = grupo;
        medCodigoImovel = texto(p, "medCodigoImovel", 200);
        ckbReservados = caixa(p, "ckbReservados", QStringLiteral("Mostrar só os reservados"));
        medNumReserva = mascara(p, "medNumReserva", QStringLiteral("99999999;0; "), 90);
        // Usable only while "Mostrar só os reservados" is checked; the coupling is in ligaEventos.
        medNumReserva->setEnabled(false);
        medCodigoEsp = texto(p, "medCodigoEsp", 140);
        medCodigoEsp->setMaxLength(20);
        // Read twice: Filtros passes its text to the query builder, and FiltrosArvore turns it
        // into a number for the test made on each property.
        medQtdDiasDesocup = texto(p, "medQtdDiasDesocup", 60);
        cbbFilialAdm = combo(p, "cbbFilialAdm");
        auto *reserva = new QWidget(p);
        auto *hr = new QHBoxLayout(reserva);
        hr->setContentsMargins(0, 0, 0, 0);
        hr->addWidget(ckbReservados);
        hr->addWidget(rotulo(QStringLiteral("Reserva Nº:"), reserva));
        hr->addWidget(medNumReserva);
        hr->addStretch();
        ckbReservados->setParent(reserva);
        medNumReserva->setParent(reserva);
        auto *dias = new QWidget(p);
        auto *hd = new QHBoxLayout(dias);
        hd->setContentsMargins(0, 0, 0, 0);
        hd->addWidget(medQtdDiasDesocup);
        hd->addWidget(rotulo(QStringLiteral("Dias"), dias));
        hd->addStretch();
        medQtdDiasDesocup->setParent(dias);
        f->addRow(QStringLiteral("Finalidade:"), cbbFinalidade);
        f->addRow(QStringLiteral("Tipo:"), cbbTipo);
        f->addRow(QStringLiteral("Grupo de imóveis:"), lgrupo);
        f->addRow(QStringLiteral("Código:"), medCodigoImovel);
        f->addRow(reserva);
        f->addRow(QStringLiteral("Código especial:"), medCodigoEsp);
        f->addRow(QStringLiteral("Desocupado a mais de"), dias);
        f->addRow(QStringLiteral("Adm. por:"), cbbFilialAdm);
    }
    // Diversos 2
    {
        QWidget *p = pagina("tsDiversos2", QStringLiteral("Diversos &2"));
        auto *g = new QGridLayout(p);
        ckbDestaquePrimPag = caixa(p, "ckbDestaquePrimPag", QStringLiteral("Somente destaques de 1º página"));
        ckbSuspenso = caixa(p, "ckbSuspenso", QStringLiteral("Visualizar Imóveis suspensos"));
        medTxAdm1 = texto(p, "medTxAdm1", 80);
        medTxAdm2 = texto(p, "medTxAdm2", 80);
        ckbDestaque = caixa(p, "ckbDestaque", QStringLiteral("Retornar imóveis em destaque"));
        ckbAnuncios = caixa(p, "ckbAnuncios",
                            QStringLiteral("Somente imóveis cujo custo do anúncio não seja de resp. da Adm."));
        ckbSemFotosDestaque = caixa(p, "ckbSemFotosDestaque", QStringLiteral("Somente imóveis sem fotos de destaque "));
        edLetraIni = nomeado(new QLineEdit(p), "edLetraIni");
        edLetraFim = nomeado(new QLineEdit(p), "edLetraFim");
        for (QLineEdit *l : {edLetraIni, edLetraFim}) {
            l->setMaxLength(1);
            l->setFixedWidth(30);
        }
        g->addWidget(ckbDestaquePrimPag, 0, 0);
        g->addWidget(ckbSuspenso, 1, 0);
        auto *tx = new QWidget(p);
        auto *htx = new QHBoxLayout(tx);
        htx->setContentsMargins(0, 0, 0, 0);
        htx->addWidget(rotulo(QStringLiteral("Tx. Adm. entre"), tx));
        htx->addWidget(entre(tx, medTxAdm1, QStringLiteral("e"), medTxAdm2));
        g->addWidget(tx, 2, 0);
        g->addWidget(ckbDestaque, 3, 0);
        g->addWidget(ckbAnuncios, 4, 0, 1, 2);
        g->addWidget(ckbSemFotosDestaque, 5, 0, 1, 2);
        auto *letras = new QWidget(p);
        auto *hl = new QHBoxLayout(letras);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->addWidget(rotulo(QStringLiteral("Proprietários cujas letras iniciais estejam entre"), letras));
        hl->addWidget(entre(letras, edLetraIni, QStringLiteral("e"), edLetraFim));
        g->addWidget(letras, 6, 0, 1, 2);
        auto *portais = nomeado(new QTabWidget(p), "pgcPortais");
        // Each entry pairs the address of a member pointer with a name and a caption, so one pass
        // creates the box and stores it in its member. The addresses are of members, and the
        // lambda is used only while this method runs.
        const auto portal = [&](const char *nome, const QString &titulo,
                                std::initializer_list<std::pair<QCheckBox **, std::pair<const char *, QString>>> caixas) {
            auto *w = nomeado(new QWidget(portais), nome);
            auto *vw = new QVBoxLayout(w);
            for (const auto &[alvo, dados] : caixas) {
                *alvo = caixa(w, dados.first, dados.second);
                vw->addWidget(*alvo);
            }
            vw->addStretch();
            portais->addTab(w, titulo);
        };
        portal("tsVivaReal", QStringLiteral("Viva Real"),
               {{&ckbPublicaVivaReal, {"ckbPublicaVivaReal", QStringLiteral("Publica Viva Real")}},
                {&ckbDestaqueVivaReal, {"ckbDestaqueVivaReal", QStringLiteral("Destaque Viva Real")}}});
        portal("tsZap", QStringLiteral("Zap"),
               {{&ckbPublicaZap, {"ckbPublicaZap", QStringLiteral("Publica no ZAP")}},
                {&ckbDestaqueZap, {"ckbDestaqueZap", QStringLiteral("Destaques do ZAP")}}});
        portal("tsOPovo", QStringLiteral("O Povo"),
               {{&ckbPublicaPovo, {"ckbPublicaPovo", QStringLiteral("Publica no O POVO")}},
                {&ckbDestaquePovo, {"ckbDestaquePovo", QStringLiteral("Destaque no O POVO")}}});
        portal("tsImovelweb", QStringLiteral("Imovelweb"),
               {{&ckbPublicaImovelWeb, {"ckbPublicaImovelWeb", QStringLiteral("Publica ImovelWeb")}}});
        // The portal tabs take the second column beside rows 0 to 3. The rows from 4 on span both
        // columns, so they start below the tabs.
        g->addWidget(portais, 0, 1, 4, 1);
        g->setRowStretch(7, 1);
    }

    // Keys each edit accepts (backspace always).
    const QString moeda = kDigitos + u',';
    // Amounts take digits and a comma, with neither sign nor thousands point: typing "1.250,50"
    // leaves "1250,50", because eventFilter drops the point.
    for (MaskEdit *o : {medAreaInicial, medAreaFinal, medAluguelInicial, medAluguelFinal, medValcond1, medValCond2,
                        medTxAdm1, medTxAdm2})
        m_teclasAceitas.insert(o, moeda);
    // Only digits are typed in a date; the slashes belong to kMascaraData.
    for (MaskEdit *d : editoresData())
        m_teclasAceitas.insert(d, kDigitos);
    for (MaskEdit *o : {medNumero, medQtdDiasDesocup, medDiaVencCond1, medDiaVencCond2})
        m_teclasAceitas.insert(o, kDigitos);
    // Digits, ";" and "-" get through, and the whole text goes to the query builder as one string.
    // Typing "10,12" would leave "1012", since the comma is refused.
    m_teclasAceitas.insert(medCodigoImovel, kDigitos + QStringLiteral(";-"));
    m_teclasAceitas.insert(medNumReserva, kDigitos + QStringLiteral(";-"));
    // The window already sees every event of the application first (the base's filter).

    PG_PAR->setCurrentIndex(0);
}

// The one list of the sixteen date edits. It decides both which edits take digits only and which
// are checked on leaving, so a new date edit has to be added here to get either.
QList<MaskEdit *> TFR_LOCIMO::editoresData() const
{
    return {medDataInicial,   medDataFinal,     medDatIniOcorImo, medDatFimOcorImo, medDatIni,
            medDatFim,        medDatVerCond1,   medDatVerCond2,   medDatLancCond1,  medDatLancCond2,
            medDataIniReaj,   medDataFimReaj,   medDataFimCtr1,   medDataFimCtr2,   medDataIniVenAlu,
            medDataFimVenAlu};
}

// Runs once, after criaPaginas. The loops at the end connect the widgets that exist at that
// moment, so a criterion created later has to be connected to Change by itself.
void TFR_LOCIMO::ligaEventos()
{
    // Cascades.
    connect(cbbPais, &QComboBox::activated, this, [this] {
        // The activated signal comes from a choice by the user and not from a change made in code,
        // so filling a combo does not start the next cascade.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT EST_ISN, EST_NOM FROM TAB_EST WHERE PAI_ISN = :pPaiIsn ORDER BY EST_NOM"));
        q->param(QStringLiteral("pPaiIsn")) = fgPegaChaveCombo(cbbPais);
        fgCarregaCombo(*q, cbbEstado, 3, 0);
        // Localities and districts of the former country would still give their keys to Filtros,
        // so both lists are emptied. The states have just been reloaded and the localities come
        // when a state is chosen.
        cbbLocal->clear();
        cbbBairro->clear();
    });
    connect(cbbEstado, &QComboBox::activated, this, [this] {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT LOC_ISN, LOC_NOM FROM TAB_LOC WHERE EST_ISN = :pEstIsn ORDER BY LOC_NOM"));
        q->param(QStringLiteral("pEstIsn")) = fgPegaChaveCombo(cbbEstado);
        fgCarregaCombo(*q, cbbLocal, 4, 0);
        // Only the district is emptied, as the localities were just reloaded for the new state.
        cbbBairro->clear();
    });
    connect(cbbLocal, &QComboBox::activated, this, [this] {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT BAI_ISN, BAI_NOM_ABR FROM TAB_BAI WHERE LOC_ISN = :pLocIsn ORDER BY BAI_NOM_ABR"));
        q->param(QStringLiteral("pLocIsn")) = fgPegaChaveCombo(cbbLocal);
        fgCarregaCombo(*q, cbbBairro, 3, 0);
    });
    connect(cbbEmpresa, &QComboBox::activated, this, [this] {
        // The developments of a company are the properties it owns, found by owner key; here the
        // list shows IMO_DES_EMP and keeps IMO_ISN as the key.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT IMO_ISN, IMO_DES_EMP FROM TAB_IMO WHERE PES_ISN_PRO = :pPesIsn"
                              " ORDER BY IMO_DES_EMP"));
        q->param(QStringLiteral("pPesIsn")) = fgPegaChaveCombo(cbbEmpresa);
        fgCarregaCombo(*q, cbbEmpreendimento, 3, 0);
    });

    // Check-box couplings.
    connect(ckbGarantido, &QCheckBox::toggled, this, [this](bool m) {
        // With the handler below, this keeps "Garantido" from being checked without "Repasse":
        // checking the first checks the second, and unchecking the second unchecks the first. The
        // pair cannot loop, because toggled is raised only when a state really changes and each
        // handler reacts to one direction.
        if (m)
            ckbRepasse->setChecked(true);
    });
    connect(ckbRepasse, &QCheckBox::toggled, this, [this](bool m) {
        if (!m)
            ckbGarantido->setChecked(false);
    });
    // Enables the group and recolours its text together, so the captions look grey while the debit
    // box is off. setColor without a colour group sets the active, inactive and disabled shades at
    // once.
    const auto grupoDebito = [](RadioGroup *r, bool m) {
        r->setEnabled(m);
        QPalette cores = r->palette();
        cores.setColor(QPalette::WindowText, m ? Qt::black : Qt::gray);
        r->setPalette(cores);
    };
    connect(ckbDebProp, &QCheckBox::toggled, this, [=, this](bool m) { grupoDebito(rgrTipoDebProp, m); });
    connect(ckbDebInq, &QCheckBox::toggled, this, [=, this](bool m) { grupoDebito(rgrTipoDebInq, m); });
    connect(ckbConsiderarOcorrencias, &QCheckBox::toggled, this, [this](bool m) {
        grbPeriodo->setEnabled(m);
        rdgOcorrencias->setEnabled(m);
        // Turning the events off also drops what had been typed, so checking the box again starts
        // from a blank period with no event chosen.
        if (!m) {
            medDataInicial->setText(QString());
            medDataFinal->setText(QString());
            limpaRadio(rdgOcorrencias);
        }
    });
    connect(ckbReservados, &QCheckBox::toggled, this, [this](bool m) {
        // Enabling comes before the focus because a disabled widget cannot take it.
        medNumReserva->setEnabled(m);
        if (m)
            medNumReserva->setFocus();
    });
    connect(ckbImoRenovar, &QCheckBox::toggled, this, &TFR_LOCIMO::situacaoRenovar);
    // The numbers 1, 2 and 3 tell fgMarcaCheckBoxes to mark, unmark or invert. Only the boxes
    // inside grbSituacao are passed to it, not those of the other pages.
    connect(pmniMarcarTodos, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(1, grbSituacao); });
    connect(pmniDesmarcarTodos, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(2, grbSituacao); });
    connect(pmniInverterMarcacoes, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(3, grbSituacao); });

    // Person, contract and group filters.
    for (QLineEdit *e : {edProprietario, edInquilino, edFiador, edCaptador})
        connect(m_botoesFiltro.value(e).first, &QToolButton::clicked, this, [this, e] { escolhePessoa(e); });
    // The flag tells escolheContrato which picker, which permission and which restriction apply:
    // true for rental contracts, false for administration contracts.
    connect(m_botoesFiltro.value(edContratoLocacao).first, &QToolButton::clicked, this,
            [this] { escolheContrato(edContratoLocacao, true); });
    connect(m_botoesFiltro.value(edContratoAdministracao).first, &QToolButton::clicked, this,
            [this] { escolheContrato(edContratoAdministracao, false); });
    connect(m_botoesFiltro.value(edCondominio).first, &QToolButton::clicked, this, [this] { escolheGrupo(); });
    // One loop wires the clear button of every filter registered by criaPaginas, so a new filter
    // built with the same helper needs no code here for clearing.
    for (auto it = m_botoesFiltro.cbegin(); it != m_botoesFiltro.cend(); ++it) {
        QLineEdit *e = it.key();
        connect(it.value().second, &QToolButton::clicked, this, [this, e] { limpaFiltro(e); });
    }
    // Leaving the group or captador edit empty: no filter, the edit disabled.
    for (QLineEdit *e : {edCondominio, edCaptador}) {
        // These two edits can be typed in, so the user can also remove the filter by erasing the
        // text. The check is made when editing ends, not at every key, and setting Tag to 0 is
        // what really lifts the filter. The disabled edit is enabled again by escolhePessoa or
        // escolheGrupo.
        e->setReadOnly(false);
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (e->text().trimmed().isEmpty()) {
                e->setText(kTodosFiltro);
                e->setProperty("Tag", 0);
                e->setEnabled(false);
            }
        });
    }

    // Every criterion closes the results.
    for (QComboBox *c : findChildren<QComboBox *>())
        connect(c, &QComboBox::activated, this, &TFR_LOC::Change);
    // Connected to toggled and not to clicked, so boxes changed by code, such as those set in
    // situacaoRenovar, close the results as well.
    for (QCheckBox *c : findChildren<QCheckBox *>())
        connect(c, &QCheckBox::toggled, this, &TFR_LOC::Change);
    // A name written by a picker raises textChanged too, so choosing a person or a contract closes
    // the old results without further calls.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &TFR_LOC::Change);
}

// Checked, it leaves "Alugado" as the only situation and hides the suspended properties.
// Unchecked, it checks all six situations and the suspended box too, whatever the user had marked
// before. The renewal test itself is made later, through FiltrosArvore.
void TFR_LOCIMO::situacaoRenovar(bool marcado)
{
    for (QCheckBox *c : {ckbAlugado, ckbVistoriaInicial, ckbAvulso, ckbDevolvido, ckbDisponivelAluguel,
                         ckbParticipacao})
        c->setChecked(marcado ? c == ckbAlugado : true);
    ckbSuspenso->setChecked(!marcado);
}

// ---- combos -----------------------------------------------------------------------------

void TFR_LOCIMO::CarregaCombos()
{
    // The lists are loaded in one try block: the first failure is logged and shown, and the combos
    // after it stay unfilled.
    PG_PAR->setCurrentIndex(0);
    QR_LOC.setDatabaseName(QStringLiteral("VELMARO"));
    setCursor(Qt::WaitCursor);
    try {
        // Covers the lists whose statement has no parameters; the others build their query by hand
        // below. The tipo number is passed on to fgCarregaCombo.
        const auto carrega = [](QComboBox *c, const QString &sql, int tipo) {
            PoolQuery q;
            q->sql(sql);
            fgCarregaCombo(*q, c, tipo, 0);
        };
        carrega(cbbPais, QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI"), 3);
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_TIP_COD = :pJuridica AND PES_ISN IN"
                                  " (SELECT PES_ISN_PRO FROM TAB_IMO WHERE IMO_TIP = :pEmpreendimento)"
                                  " ORDER BY PES_NOM"));
            q->param(QStringLiteral("pJuridica")) = 1;
            q->param(QStringLiteral("pEmpreendimento")) = 1;
            fgCarregaCombo(*q, cbbEmpresa, 4, 0);
        }
        carrega(cbbFinalidade, QStringLiteral("SELECT FIN_ISN, FIN_DES FROM TAB_FIN"), 3);
        carrega(cbbTipo, QStringLiteral("SELECT TIM_ISN, TIM_DES_ABR FROM TAB_TIM"), 3);
        carrega(cbbTipOcor, QStringLiteral("SELECT TOI_ISN, TOI_DES FROM TAB_TOI"), 3);
        {
            PoolQuery q;
            // Street types have no table or key of their own, so the distinct texts found in
            // TAB_LOG make the list and the text itself is the value.
            q->sql(QStringLiteral("SELECT DISTINCT LOG_DES_TIP FROM TAB_LOG WHERE LOG_DES_TIP IS NOT NULL"
                                  " ORDER BY LOG_DES_TIP"));
            q->open();
            cbbTipoLogradouro->clear();
            // The special entry stands at position 0. Filtros relies on that: only a position
            // above 0 counts as a chosen street type.
            cbbTipoLogradouro->addItem(fgTextoItemEspecial(3), fgChaveItemEspecial(3));
            for (; !q->eof(); q->next())
                cbbTipoLogradouro->addItem(q->field(QStringLiteral("LOG_DES_TIP")).asString());
            q->close();
            cbbTipoLogradouro->setCurrentIndex(0);
        }
        carrega(cbbCondominio, QStringLiteral("SELECT CDM_ISN, CDM_NOM FROM TAB_CDM ORDER BY CDM_NOM"), 3);
        carrega(cbbFilial, QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_NOM"), 7);
        {
            // cbbFilialAdm goes through its own loader, and Filtros likewise reads its key in a
            // different way from the other combos.
            PoolQuery q;
            q->sql(QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_NOM"));
            fgCarregaComboFiliais(*q, cbbFilialAdm, 3, 0);
        }
        {
            PoolQuery q;
            // Managers are the people linked to a user whose USU_TIP_USU_GER is 1; the key kept in
            // the combo is that of the person, not of the user.
            q->sql(QStringLiteral("SELECT PES.PES_ISN, PES.PES_NOM FROM TAB_PES PES INNER JOIN TAB_USU USU"
                                  " ON USU.PES_ISN = PES.PES_ISN WHERE USU.USU_TIP_USU_GER = :pGerente"
                                  " ORDER BY PES.PES_NOM"));
            q->param(QStringLiteral("pGerente")) = 1;
            fgCarregaCombo(*q, cbbGerente, 7, 0);
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    // Placed after the catch so that the wait cursor is removed whether the loading worked or
    // failed.
    unsetCursor();
}

// ---- filters ----------------------------------------------------------------------------

FiltrosImoveis TFR_LOCIMO::Filtros() const
{
    // A snapshot of the criteria for the query builder; it reads the widgets and changes nothing.
    // The adjustment dates, the contract end dates and the renewal box are left to FiltrosArvore.
    FiltrosImoveis f;
    // An edit whose "Tag" was never set gives an invalid QVariant, and toInt turns that into 0,
    // the same value the clear buttons write. Both therefore reach the builder as the same key.
    const auto tag = [](const QLineEdit *e) { return e->property("Tag").toInt(); };
    // A condition given from outside the pages; it travels with the criteria so that each search
    // of this window keeps it.
    f.restricao = RestricaoConsulta;
    f.paisIsn = fgPegaChaveCombo(cbbPais);
    f.estadoIsn = fgPegaChaveCombo(cbbEstado);
    f.localIsn = fgPegaChaveCombo(cbbLocal);
    f.bairroIsn = fgPegaChaveCombo(cbbBairro);
    // Position 0 is the special entry and -1 means an empty list; in both cases the street type
    // stays at its default. The text is passed, since this list has no keys.
    if (cbbTipoLogradouro->currentIndex() > 0)
        f.tipoLogradouro = cbbTipoLogradouro->currentText();
    f.logradouro = edNomeLog->text();
    f.cep = medCep->isBlank() ? QString() : medCep->text();
    f.numero = medNumero->text();
    f.empresaIsn = fgPegaChaveCombo(cbbEmpresa);
    f.empreendimentoIsn = fgPegaChaveCombo(cbbEmpreendimento);
    f.proprietarioIsn = tag(edProprietario);
    f.inquilinoIsn = tag(edInquilino);
    f.fiadorIsn = tag(edFiador);
    f.filialIsn = fgPegaChaveCombo(cbbFilial);
    f.gerenteIsn = fgPegaChaveCombo(cbbGerente);
    f.captadorIsn = tag(edCaptador);
    f.contratoLocacaoIsn = tag(edContratoLocacao);
    f.contratoAdministracaoIsn = tag(edContratoAdministracao);
    f.alugado = ckbAlugado->isChecked();
    f.aVistoriar = ckbVistoriaInicial->isChecked();
    f.naoContratado = ckbAvulso->isChecked();
    f.devolvido = ckbDevolvido->isChecked();
    f.disponivelAluguel = ckbDisponivelAluguel->isChecked();
    f.participacao = ckbParticipacao->isChecked();
    f.suspensos = ckbSuspenso->isChecked();
    // Areas, rents, condominium values and fees travel as typed, decimal comma included; no
    // conversion or range check is made here.
    f.areaInicial = medAreaInicial->text();
    f.areaFinal = medAreaFinal->text();
    f.aluguelInicial = medAluguelInicial->text();
    f.aluguelFinal = medAluguelFinal->text();
    // Both conditions are needed: the box may be checked with no event chosen yet, when itemIndex
    // is negative, and a negative number must not be cast to the enum. Without an event the period
    // is not passed either.
    if (ckbConsiderarOcorrencias->isChecked() && rdgOcorrencias->itemIndex() >= 0) {
        f.evento = static_cast<EventoImovel>(rdgOcorrencias->itemIndex());
        f.eventoInicio = dataDe(medDataInicial);
        f.eventoFim = dataDe(medDataFinal);
    }
    f.tipoOcorrenciaIsn = fgPegaChaveCombo(cbbTipOcor);
    f.ocorrenciaInicio = dataDe(medDatIniOcorImo);
    f.ocorrenciaFim = dataDe(medDatFimOcorImo);
    f.debitoProprietario = ckbDebProp->isChecked();
    f.tipoDebitoProprietario = rgrTipoDebProp->itemIndex();
    f.debitoInquilino = ckbDebInq->isChecked();
    f.tipoDebitoInquilino = rgrTipoDebInq->itemIndex();
    f.pgtoAdm = ckbPgtoAdm->isChecked();
    f.garantido = ckbGarantido->isChecked();
    f.repasse = ckbRepasse->isChecked();
    f.naoPagosAdm = ckbNaoPagosNaAdm->isChecked();
    f.inscricao = medInsc->text();
    f.iptuInicio = dataDe(medDatIni);
    f.iptuFim = dataDe(medDatFim);
    f.ordenarInscricao = ckbOrdenarInsc->isChecked();
    f.semInscricao = ckbSemInscIPTU->isChecked();
    f.condominioIsn = fgPegaChaveCombo(cbbCondominio);
    f.controladoAdm = rdgControladoPelaAdm->itemIndex();
    f.pagoAdm = rdgpagopelaAdm->itemIndex();
    f.prestaContasProprietario = rdgPcProp->itemIndex();
    f.diaVencimento1 = medDiaVencCond1->text();
    f.diaVencimento2 = medDiaVencCond2->text();
    f.valorCondominio1 = medValcond1->text();
    f.valorCondominio2 = medValCond2->text();
    f.verificacaoInicio = dataDe(medDatVerCond1);
    f.verificacaoFim = dataDe(medDatVerCond2);
    f.lancamentoInicio = dataDe(medDatLancCond1);
    f.lancamentoFim = dataDe(medDatLancCond2);
    // Comes from the program's parameters and not from a widget: it goes with the condominium
    // posting period read just above.
    f.tipoLancamentoCondominio = gPr2CodCond;
    f.vencimentoAluguelInicio = dataDe(medDataIniVenAlu);
    f.vencimentoAluguelFim = dataDe(medDataFimVenAlu);
    f.finalidadeIsn = fgPegaChaveCombo(cbbFinalidade);
    f.tipoIsn = fgPegaChaveCombo(cbbTipo);
    f.grupoIsn = tag(edCondominio);
    f.codigos = medCodigoImovel->text();
    f.reservados = ckbReservados->isChecked();
    f.numeroReserva = textoDe(medNumReserva);
    f.codigoEspecial = medCodigoEsp->text();
    f.diasDesocupado = medQtdDiasDesocup->text();
    // -1 stands for no branch chosen, which covers both the first entry and an empty list.
    f.filialAdmIsn = cbbFilialAdm->currentIndex() > 0 ? fgChaveItemCombo(cbbFilialAdm, cbbFilialAdm->currentIndex())
                                                      : -1;
    f.destaque = ckbDestaque->isChecked();
    f.destaquePrimeiraPagina = ckbDestaquePrimPag->isChecked();
    f.destaqueZap = ckbDestaqueZap->isChecked();
    f.destaquePovo = ckbDestaquePovo->isChecked();
    f.destaqueVivaReal = ckbDestaqueVivaReal->isChecked();
    f.publicaImovelWeb = ckbPublicaImovelWeb->isChecked();
    f.publicaVivaReal = ckbPublicaVivaReal->isChecked();
    f.publicaZap = ckbPublicaZap->isChecked();
    f.publicaPovo = ckbPublicaPovo->isChecked();
    f.semFotosDestaque = ckbSemFotosDestaque->isChecked();
    f.anuncios = ckbAnuncios->isChecked();
    f.taxaAdm1 = medTxAdm1->text();
    f.taxaAdm2 = medTxAdm2->text();
    f.letraInicial = edLetraIni->text();
    f.letraFinal = edLetraFim->text();
    // The moment is taken once and stored with the criteria, so one search carries a single "now".
    f.agora = QDateTime::currentDateTime();
    return f;
}

// Lets the user pick one person for the given edit. Refused permission, a cancelled picker and an
// empty choice all return early, leaving the former filter in place.
void TFR_LOCIMO::escolhePessoa(QLineEdit *edit)
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    TFR_LOCPES picker(this);
    // The lists first: loading them gives the role boxes back to the user.
    picker.Ativado = true;
    picker.CarregaCombos();
    picker.MostraPainelSelecao(true);
    TCriteriosPessoas *c = picker.Criterios;
    // All boxes are cleared before one role is checked, so the picker searches for that role
    // alone. Any edit other than the owner, tenant and guarantor ones, in practice the captador,
    // falls to the employee box.
    c->DesmarcarTodos->trigger();
    if (edit == edProprietario)
        c->ckbProprietario->setChecked(true);
    else if (edit == edInquilino)
        c->ckbInquilino->setChecked(true);
    else if (edit == edFiador)
        c->ckbFiador->setChecked(true);
    else
        c->ckbFuncionario->setChecked(true);
    // Locks the role, so an owner filter cannot receive someone found under another role.
    c->grbFuncaoSistema->setEnabled(false);
    if (picker.ShowModal() != mrOk)
        return;
    // The picker may return several people; the filter holds one, and the last of the list is
    // taken.
    auto pessoas = picker.TomaPessoas();
    if (pessoas.empty())
        return;
    // The captador edit may have been disabled when its text was erased, so it is enabled before
    // the name goes in.
    edit->setEnabled(true);
    edit->setText(pessoas.back()->Nome);
    edit->setProperty("Tag", pessoas.back()->PesIsn);
}

void TFR_LOCIMO::escolheContrato(QLineEdit *edit, bool locacao)
{
    if (!fgVerificaPermissao(locacao ? QStringLiteral("TFR_CONCONLV") : QStringLiteral("TFR_CONCONAD"), true))
        return;
    PedidoEscolhaContrato pedido;
    pedido.dono = this;
    if (locacao) {
        pedido.titulo = QStringLiteral(" - somente Contratos de Locação");
        // Starts with " And " because it is a piece to be joined to an existing condition. Only
        // the rental picker is limited to contract type 3; the administration picker gets neither
        // title nor restriction.
        pedido.restricao = QStringLiteral(" And TCN_ISN = ") + QString::number(3);
    }
    const auto escolhido =
        fgEscolheContrato(locacao ? PickerContrato::Locacao : PickerContrato::Administracao, pedido);
    // Cancelling gives no value, and the contract chosen before stays as the filter.
    if (!escolhido)
        return;
    edit->setText(escolhido->texto);
    edit->setProperty("Tag", escolhido->chave);
}

void TFR_LOCIMO::escolheGrupo()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaCondominio"), true))
        return;
    const auto grupo = fgEscolheGrupoImovel(this);
    if (!grupo)
        return;
    edCondominio->setText(grupo->Nome);
    edCondominio->setProperty("Tag", grupo->CndIsn);
    // Undoes the disabling that ligaEventos applies when the user erases the group text.
    edCondominio->setEnabled(true);
}

void TFR_LOCIMO::limpaFiltro(QLineEdit *edit)
{
    // Every clear button, the "Captador" one too, writes "< TODOS >" (the "Captador" edit shows
    // "<TODOS>" only until its first use).
    if (edit->text() != kTodosFiltro) {
        edit->setText(kTodosFiltro);
        edit->setProperty("Tag", 0);
    }
}

// ---- keys -------------------------------------------------------------------------------

QList<QLineEdit *> TFR_LOCIMO::editoresFiltro() const
{
    // FormKeyDown and eventFilter both use this list: the first presses the buttons, the second
    // keeps Ctrl+L and Ctrl+D away from the menu shortcuts. An edit has to be here for both halves
    // to work.
    return {edProprietario, edInquilino, edFiador, edContratoAdministracao, edContratoLocacao, edCondominio};
}

bool TFR_LOCIMO::FormKeyDown(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && (e->key() == Qt::Key_L || e->key() == Qt::Key_D)) {
        for (QLineEdit *edit : editoresFiltro()) {
            if (!edit->hasFocus())
                continue;
            // The shortcut presses the real button, so it follows the same path as the mouse. With
            // no filter edit focused the loop ends without a match and the key goes to the base.
            const auto botoes = m_botoesFiltro.value(edit);
            if (e->key() == Qt::Key_L)
                botoes.first->click();
            else
                botoes.second->click();
            return true;
        }
    }
    return TFR_LOC::FormKeyDown(e);
}

// Returning true stops an event; the cases that only observe, the tree's key release and the date
// check, fall through to the base. The order of the tests matters for key presses, where
// combinations with Ctrl must get past the character filter.
bool TFR_LOCIMO::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == trvImoveis && e->type() == QEvent::KeyRelease)
        trvImoveisClick();   // trvImoveisKeyUp: the suspension buttons follow the keyboard too
    if (e->type() == QEvent::ShortcutOverride) {
        // Ctrl+L and Ctrl+D belong to the filter edit that has the focus (FormKeyDown), to
        // the pop-up menu's items elsewhere.
        auto *k = static_cast<QKeyEvent *>(e);
        const bool teclaFiltro = (k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_L || k->key() == Qt::Key_D);
        if (teclaFiltro && editoresFiltro().contains(qobject_cast<QLineEdit *>(watched))) {
            // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press
            // instead of firing a shortcut. The press that follows is then handled by FormKeyDown.
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        if (k->modifiers() & Qt::ControlModifier) {
            // Ctrl+L and Ctrl+D: FormKeyDown, through the base.
        } else if (watched == cbbTipoLogradouro && !t.isEmpty() && t != t.toUpper()) {
            // A lower-case letter is replaced by its upper-case form and sent again. The new event
            // passes through this filter too, but its text already equals its upper-case form, so
            // this branch is not taken twice. sendEvent finishes before returning, so the event
            // can live on the stack.
            QKeyEvent maiuscula(QEvent::KeyPress, k->key(), k->modifiers(), t.toUpper());
            QApplication::sendEvent(cbbTipoLogradouro, &maiuscula);
            return true;
        } else if (m_teclasAceitas.contains(watched) && !t.isEmpty() && t.at(0).unicode() >= 0x20
                   && !m_teclasAceitas.value(watched).contains(t.at(0))) {
            // Swallows the character, for example a letter in a date edit. Characters below 0x20
            // never reach this point, which is how backspace, Tab and Enter keep working, and keys
            // with no text, such as the arrows, pass as well.
            return true;   // a key the edit does not take
        }
    } else if (e->type() == QEvent::FocusOut && !m_validandoData) {
        // Leaving a date edit with a date that does not exist brings the user back to it.
        auto *edit = qobject_cast<MaskEdit *>(watched);
        // Opening a pop-up menu or switching to another window also takes the focus away, but the
        // user has not left the edit, so these two reasons do not trigger the check.
        const auto motivo = static_cast<QFocusEvent *>(e)->reason();
        if (edit && editoresData().contains(edit) && motivo != Qt::PopupFocusReason
            && motivo != Qt::ActiveWindowFocusReason) {
            // Blocks a second check while this one runs, since any message shown by the validation
            // would move the focus again.
            m_validandoData = true;
            // The two IPTU dates use the other validation function, so the blank case is accepted
            // here before it is called.
            const bool valida = (edit == medDatIni || edit == medDatFim)
                                    ? (edit->isBlank() || fgValidaDataEdit(edit))
                                    : fgValidaDataEditOpcional(edit);
            // The focus goes back through the event loop, once the change in progress has
            // finished; set directly, it would be overridden by the widget that is just receiving
            // it. Using the edit as context cancels the call if the edit is destroyed first.
            if (!valida)
                QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
            m_validandoData = false;
        }
    }
    return TFR_LOC::eventFilter(watched, e);
}

// ---- search -----------------------------------------------------------------------------

void TFR_LOCIMO::BT_ATUClick()
{
    // The base goes first, then the former result is closed, the new query is set and opened, and
    // the tree is built. The early returns each leave the window usable: criteria refused, query
    // not opened, or no rows.
    TFR_LOC::BT_ATUClick();
    estadosSuspensao(false, false);
    FechaConsultas();
    QR_LOC.close();
    ConsultaImoveis consulta;
    // The builder refused the criteria: no query is run, so the cursor and the search button are
    // put back here before leaving.
    if (!fgMontaConsultaImoveis(Filtros(), consulta)) {
        unsetCursor();
        BT_ATU->setEnabled(true);
        HabilitaBotoes();
        return;
    }
    // The statement and its parameters are replaced together; clearing the old parameters keeps
    // values of the former search from staying behind under names the new one does not use.
    QR_LOC.sql(consulta.sql());
    QR_LOC.clearParams();
    consulta.aplicaParametros(QR_LOC);
    try {
        // Reopened at each search so that the owner company shown in the results reflects the
        // current table.
        qryEmpresas.close();
        qryEmpresas.open();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));   // the column stays empty
    }
    AbreResultado();
    if (!QR_LOC.active())
        return;   // logged and shown; the tree stays as it was
    // Has to come before HabilitaBotoes, which enables the OK and send buttons only if it finds
    // the panel visible.
    MostraPainelSelecao(ModoSelecao);
    HabilitaBotoes();
    if (QR_LOC.isEmpty()) {
        // With no rows MontaArvoreImoveis is not called, so the nodes of the former search are
        // released here, with painting suspended meanwhile.
        trvImoveis->setUpdatesEnabled(false);
        LiberaNosArvore();
        trvImoveis->setUpdatesEnabled(true);
        stxNumRegistros->setText(QStringLiteral("000000"));
        return;
    }
    // The total is the number of rows read from the query, not of nodes, which matches the count
    // of rows that MontaArvoreImoveis reports.
    fgIniciaBarraProgresso(QR_LOC.recordCount(), 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
    MontaArvoreImoveis();
}

void TFR_LOCIMO::HabilitaBotoes()
{
    TFR_LOC::HabilitaBotoes();
    if (!BT_ENV || !stxNumRegistros)
        return;   // still being built
    // An active query with rows is the base condition for the launchers; criteria changes and
    // empty searches turn them off through this same method.
    const bool temLinhas = QR_LOC.active() && !QR_LOC.isEmpty();
    BT_OK->setEnabled(temLinhas && PN_BOT->isVisible());
    BT_ENV->setEnabled(temLinhas && PN_BOT->isVisible());
    // The launchers are made by criaLancadores after the buttons above, so a call made in between
    // finds this pointer still null.
    if (spbMalaDireta) {
        // The launchers of a result; the history buttons follow the selection instead.
        for (QToolButton *b : {spbMalaDireta, spbConsultaVirtual, spbCroqui, spbBDImoveisWeb, spbZap, spbCasaAki,
                               spbClassificados, spbDocumentos, spbGoogleMaps, spbHistoricoSuspensao, spbLancamentos,
                               spbOcorrencias, spbExcelSimplificado})
            b->setEnabled(temLinhas);
        for (QAction *a : {pmniGerarMalaDireta, pmniConsultaVirtual, pmniCroqui, pmniBDImoveisWeb, pmniZap,
                           pmniLugarCerto, pmniDocumentos, pmniGoogleMaps, pmniHistoricoSuspensao, pmniLancamentos,
                           pmniOcorrencias, pmniExcel, pmniArquivoIptu, pmniRelIncIPTU, pmniGerarArqImplance})
            a->setEnabled(temLinhas);
        // The print and delete items copy the state of the buttons, which the base has already set
        // at the start of this method.
        pmniImprimir->setEnabled(BT_IMP->isEnabled());
        pmniExcluir->setEnabled(BT_EXC->isEnabled());
        // isHidden tells whether the button itself was hidden, even if the window is not on screen
        // yet; isVisible would also be false in that case and would keep the menu item disabled.
        const bool preImpressos = temLinhas && !spbPreImpressos->isHidden();
        spbPreImpressos->setEnabled(preImpressos);
        pmniPreImpressos->setEnabled(preImpressos);
        if (QR_LOC.active()) {
            // After every search.
            for (QAction *a : {pmniArquivoCsv, pmni1line}) {
                a->setVisible(true);
                a->setEnabled(true);
            }
        }
    }
    // The counter is only reset here; its real value is written at the end of MontaArvoreImoveis.
    if (!temLinhas)
        stxNumRegistros->setText(QStringLiteral("000000"));
}

FiltrosArvoreImoveis TFR_LOCIMO::FiltrosArvore() const
{
    // The criteria applied to each property after it has been read, instead of in the SQL. Taken
    // as a snapshot, like Filtros, before the tree is filled.
    FiltrosArvoreImoveis f;
    f.inicioReajuste = dataDe(medDataIniReaj);
    f.fimReajuste = dataDe(medDataFimReaj);
    f.fimContrato1 = dataDe(medDataFimCtr1);
    f.fimContrato2 = dataDe(medDataFimCtr2);
    f.somenteARenovar = ckbImoRenovar->isChecked();
    bool ok = false;
    const int dias = textoDe(medQtdDiasDesocup).toInt(&ok);
    // -1 means no limit. "30" gives 30 and "0" is a valid limit of 0, while an empty or unreadable
    // text fails in toInt and gives -1.
    f.diasDesocupacao = ok && dias >= 0 ? dias : -1;
    return f;
}

void TFR_LOCIMO::LiberaNosArvore()
{
    // Freeing nodes makes the tree change its current item, and trvImoveisChange would then look
    // up properties that are being destroyed. While the flag is on it only disables the selection
    // actions.
    m_limpandoArvore = true;
    fgLiberaNosArvore(trvImoveis->topLevelItem(0));
    m_limpandoArvore = false;
}

void TFR_LOCIMO::MontaArvoreImoveis()
{
    // Pads to six digits: 42 becomes "000042". A larger number is shown whole, since
    // rightJustified does not cut unless asked to.
    const auto zeros = [](int n) { return QString::number(n).rightJustified(6, u'0'); };
    // The tree is emptied and filled without painting at every row: it is shown at the
    // turns of the message pump and at the end, cancelled or not.
    const PreenchimentoArvore preenchimento(trvImoveis);
    LiberaNosArvore();
    int lidos = 0;
    int adicionados = 0;
    try {
        // Built once, before the loop, so every row of this result is tested against the same
        // criteria even if messages are processed in between.
        const FiltroArvoreImoveis filtro(FiltrosArvore());
        for (QR_LOC.first(); !QR_LOC.eof(); QR_LOC.next()) {
            // One object per row. If the filter rejects it, it is destroyed at the end of the
            // turn; if not, its ownership passes to the node.
            auto imovel = std::make_unique<clImovel>();
            fgPreencheImovel(*imovel, QR_LOC);
            if (filtro.Mantem(*imovel)) {
                auto *no = new QTreeWidgetItem(trvImoveis);
                // The node's appearance is taken from the object before the move, as the pointer
                // is empty afterwards.
                fgApresentaNoImovel(no, *imovel);
                fgPenduraObjetoNo(no, std::move(imovel));
                ++adicionados;
            }
            // Rejected rows count too, so the progress bar reaches its end even when few
            // properties are kept.
            ++lidos;
            if (frmBarraDeProgresso) {
                if (!fgAtualizaBarraProgresso(lidos, QString())) {
                    fgFechaBarraProgresso();   // the user stopped: the nodes so far stay
                    break;
                }
            } else {
                // Without a progress bar nothing else processes messages in this loop, so the
                // window is given its chance to repaint here.
                ui::pumpWhenDue();
            }
            stxNumRegistros->setText(zeros(lidos));
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    fgFechaBarraProgresso();
    // The loop leaves the query at the end or wherever it was stopped; it goes back to the first
    // row.
    if (QR_LOC.active())
        QR_LOC.first();
    // While filling, the label shows rows read; at the end it shows nodes added. With 200 rows
    // read and 35 kept it ends at "000035".
    stxNumRegistros->setText(zeros(adicionados));
}

clImovel *TFR_LOCIMO::ObjetoNo(const QTreeWidgetItem *no) const
{
    return fgImovelNo(no);
}

// ---- the selected node ------------------------------------------------------------------

void TFR_LOCIMO::trvImoveisChange()
{
    QTreeWidgetItem *no = trvImoveis->currentItem();
    // Three cases with no property to act on: nothing selected, a child node, or a tree being
    // emptied. They only switch the selection actions off.
    if (!no || no->parent() || m_limpandoArvore) {
        estadosSelecao(false);
        return;
    }
    estadosSelecao(true);
    clImovel *imovel = fgImovelNo(no);
    // Moves the result's cursor to the selected property, so that whatever reads the current row
    // of QR_LOC sees the same one as the tree. If the row cannot be found the child groups are not
    // refreshed.
    if (!imovel || !QR_LOC.active() || !QR_LOC.locate(QStringLiteral("IMO_ISN"), imovel->Isn))
        return;
    try {
        fgAtualizaGruposImovel(no);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

// Sets each button together with its menu item, so the two ways to the same action cannot
// disagree.
void TFR_LOCIMO::estadosSuspensao(bool suspender, bool reativar)
{
    if (!spbSuspenderImovel)
        return;
    spbSuspenderImovel->setEnabled(suspender);
    pmniSuspenderImovel->setEnabled(suspender);
    spbReativarImovel->setEnabled(reativar);
    pmniReativarImovel->setEnabled(reativar);
}

void TFR_LOCIMO::trvImoveisClick()
{
    QTreeWidgetItem *no = trvImoveis->currentItem();
    // Only top-level nodes carry a property. On a child node the method returns and the two
    // buttons keep the state they had.
    clImovel *imovel = no && !no->parent() ? fgImovelNo(no) : nullptr;
    if (!imovel)
        return;
    // At most one of the two actions is offered. A suspended property can only be reactivated; one
    // not suspended can be suspended with status 1 to 4, so with status 5, for instance, both stay
    // off.
    if (imovel->Suspenso == 1)
        estadosSuspensao(false, true);
    else
        estadosSuspensao(imovel->Status >= 1 && imovel->Status <= 4, false);
}

void TFR_LOCIMO::LimpaMenuEditar()
{
    // Removes from the end until a single action is left, the one that is blanked below.
    while (pmniEditar->actions().size() > 1) {
        QAction *ultima = pmniEditar->actions().constLast();
        pmniEditar->removeAction(ultima);
        // removeAction does not delete. Actions created by the menu are its children and are
        // deleted here; those owned by another object are only taken out.
        if (ultima->parent() == pmniEditar)
            delete ultima;
    }
    if (pmniEditar->actions().isEmpty())
        pmniEditar->addAction(QString());
    QAction *primeira = pmniEditar->actions().constFirst();
    // Cuts every receiver of triggered, so the remaining action cannot run a command set up for
    // the node selected before.
    QObject::disconnect(primeira, &QAction::triggered, nullptr, nullptr);
    primeira->setText(QString());
    primeira->setData(0);
}

void TFR_LOCIMO::pmniEditarClick()
{
    try {
        // The object may belong to a property or to a child node; each builds its own items
        // through the virtual MontaMenu. With no object the items of the former node are cleared.
        clPai *objeto = fgObjetoNo(trvImoveis->currentItem());
        if (objeto)
            objeto->MontaMenu(pmniEditar);
        else
            LimpaMenuEditar();
    } catch (const std::exception &e) {
        fgGravaLog(QStringLiteral("Ocorreu um erro interno... Contate o suporte !! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Ocorreu um erro interno... Contate o suporte !!"), QStringLiteral("Erro"), 3);
    }
}

void TFR_LOCIMO::BT_NOVClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFRMASSCADIMO"), true))
        return;
    PedidoCadastro pedido;
    // -1 is passed as the key because there is no property selected for a new record.
    pedido.chave = -1;
    pedido.modo = 0;
    // The search is repeated only if the registration window reports success and a result was
    // open; otherwise the user would get a search never asked for.
    if (fgAbreCadastro(QStringLiteral("TfrmAssCadImo"), QStringLiteral("Imóveis"), pedido) && QR_LOC.active())
        BT_ATUClick();
}

void TFR_LOCIMO::BT_EDTClick()
{
    try {
        // Opens the registration of whatever object the node holds, so on a child node it is that
        // child and not the property above it.
        if (clPai *objeto = fgObjetoNo(trvImoveis->currentItem()))
            objeto->AbreCadastro(0);
    } catch (const std::exception &e) {
        fgGravaLog(QStringLiteral("Erro editando item selecionado ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro editando item selecionado"), QStringLiteral("Erro !!"), 3);
    }
}

void TFR_LOCIMO::BT_EXCClick()
{
    QTreeWidgetItem *no = trvImoveis->currentItem();
    clImovel *imovel = no && !no->parent() ? fgImovelNo(no) : nullptr;
    if (!imovel)
        return;
    // The key is copied, so the steps after the question do not depend on the node, which the
    // final search destroys.
    const int imoIsn = imovel->Isn;
    try {
        const RecusaExclusaoImovel recusa = fgVerificaExclusaoImovel(imoIsn);
        // The reasons against deleting are checked first, so the user is not asked to confirm
        // something that would be refused.
        if (recusa != RecusaExclusaoImovel::Nenhuma) {
            fgMostraMensagem(fgMensagemRecusaExclusao(recusa), QStringLiteral("Atenção"), 1);
            return;
        }
        // "No" is the default answer, so a stray Enter does not delete.
        if (ui::ask(QStringLiteral("Confirma a exclusão do imóvel?"), QStringLiteral("Atenção"), ui::Icon::Question,
                    ui::Buttons::YesNo, ui::Answer::No)
            != ui::Answer::Yes)
            return;
        fgExcluiImovel(imoIsn);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), 3);
        return;
    }
    // Reached only after a successful deletion; the new search removes the property from the tree.
    BT_ATUClick();
}

// The property of the selected node for a suspension or a reactivation, after the
// messages of a missing or wrong selection.
static clImovel *imovelParaSuspensao(QTreeWidget *arvore, const QString &tituloSemSelecao)
{
    QTreeWidgetItem *no = arvore->currentItem();
    if (!no) {
        fgMostraMensagem(QStringLiteral("Selecione um imóvel para suspensão !!"), tituloSemSelecao, 1);
        return nullptr;
    }
    // A child node gives null just like a node without a property, and both lead to the message
    // below. The caller can therefore simply leave on null, since the user has already been told.
    clImovel *imovel = no->parent() ? nullptr : fgImovelNo(no);
    if (!imovel)
        fgMostraMensagem(QStringLiteral("O ítem selecionado não é um imóvel !!"), QStringLiteral("Erro !!"), 3);
    return imovel;
}

void TFR_LOCIMO::pmniSuspenderImovelClick()
{
    // Reactivation asks for this same right, so whoever may suspend may also reactivate.
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::SuspenderImovel), true))
        return;
    clImovel *imovel = imovelParaSuspensao(trvImoveis, QStringLiteral("Atenção !!"));
    if (!imovel)
        return;
    if (ui::ask(QStringLiteral("Confirma suspensão de imóvel ?"), QStringLiteral("Atenção !!"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    const int imoIsn = imovel->Isn;
    try {
        // The state is checked in the database and not in the tree, whose data dates from the last
        // search.
        if (!fgVerificaImovelSuspensivel(imoIsn)) {
            fgMostraMensagem(QStringLiteral("Esse imóvel não está em condição de ser suspenso ..\rVerifique a sua situação !!"),
                             QStringLiteral("Erro !!"), 3);
            return;
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela fLocImo linha 6246 .. ") + QString::fromUtf8(e.what()));
        return;
    }
    // The reason is asked before the transaction begins, so no lock waits on the user.
    int motivo = 0;
    // Asking for a reason is a parameter of the program. When it is off the history is written
    // with reason 0; when it is on, closing the dialog without accepting leaves 0 and cancels the
    // whole operation.
    if (gPr2TipSolMotSusImo) {
        TfrmRequisitaMotivoSuspensao dialogo(this);
        if (dialogo.exec() == QDialog::Accepted)
            motivo = dialogo.MotivoSelecionado();
        if (motivo <= 0) {
            fgMostraMensagem(QStringLiteral("Operação será cancelada !!"),
                             QStringLiteral("Motivo da suspensão não informado!!"), 3);
            return;
        }
    }
    // Carries the message out of the transaction's scope, so that it is shown only after the
    // transaction object is gone and no lock waits for the user to close it.
    QString falha;
    try {
        OwnedTransaction tx(DM_GER->DB);
        try {
            fgSuspendeImovel(imoIsn);
        } catch (...) {
            falha = QStringLiteral("Erro atualizando novo status do imóvel .. contate o suporte !!");
            throw;
        }
        // A temporary object with just the key is enough to write the history, so the tree's
        // object is not touched inside the transaction. The code 1 records a suspension;
        // reactivation uses 2.
        clImovel registro;
        registro.Isn = imoIsn;
        if (!registro.RegistraSuspensao(1, motivo)) {
            falha = QStringLiteral("Erro atualizando histórico de suspensões .. contate o suporte !!");
            // Turns a false result into an exception, so commit is skipped and the new status is
            // undone along with the missing history: the two are saved together or not at all.
            throw std::runtime_error("historico de suspensoes nao gravado");
        }
        tx.commit();
    } catch (const std::exception &e) {
        // Rolled back by now when this operation had started the transaction.
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela fLocImo linha 6246 .. ") + QString::fromUtf8(e.what()));
        if (!falha.isEmpty())
            fgMostraMensagem(falha, QStringLiteral("Erro !!"), 4);
    }
    // Runs after success and after a failed transaction alike, so the tree shows what the database
    // really holds.
    BT_ATUClick();
}

void TFR_LOCIMO::pmniReativarImovelClick()
{
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::SuspenderImovel), true))
        return;
    clImovel *imovel = imovelParaSuspensao(trvImoveis, QStringLiteral("Anteção !!"));
    if (!imovel)
        return;
    if (ui::ask(QStringLiteral("Confirma reativação de imóvel ?"), QStringLiteral("Atenção !!"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    const int imoIsn = imovel->Isn;
    bool erro = false;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT IMO_TIP_SUS FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();
        // Another user may have reactivated the property since the last search, so the flag is
        // read again. A property that no longer exists gets the same message.
        if (q->eof() || q->field(QStringLiteral("IMO_TIP_SUS")).asInteger() != 1) {
            fgMostraMensagem(QStringLiteral("Imóvel não está suspenso !!"), QStringLiteral("Atenção !!"), 1);
            return;
        }
    } catch (const std::exception &e) {
        fgGravaLog(QStringLiteral("Erro reativando imóvel .. contate o suporte !! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro reativando imóvel .. contate o suporte !!"), QStringLiteral("Erro !!"), 4);
        return;
    }
    try {
        // Status and history are written in one transaction; commit is reached only if both
        // worked.
        OwnedTransaction tx(DM_GER->DB);
        fgReativaImovel(imoIsn);
        clImovel registro;
        registro.Isn = imoIsn;
        if (!registro.RegistraSuspensao(2, 0))
            throw std::runtime_error("historico de suspensoes nao gravado");
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(QStringLiteral("Erro reativando imóvel .. contate o suporte !! ") + QString::fromUtf8(e.what()));
        // The error is only noted here and shown after the block, when the transaction object no
        // longer exists.
        erro = true;
    }
    if (erro)
        fgMostraMensagem(QStringLiteral("Erro reativando imóvel .. contate o suporte !!"), QStringLiteral("Erro !!"), 4);
    BT_ATUClick();
}

// ---- picker -----------------------------------------------------------------------------

QList<const TRegImo *> TFR_LOCIMO::ListaEnviados() const
{
    // The pointers still belong to Resultado and are valid only while it keeps its records.
    // Records of other kinds are skipped by the cast.
    QList<const TRegImo *> lista;
    for (const auto &r : Resultado())
        if (const auto *imo = dynamic_cast<const TRegImo *>(r.get()))
            lista << imo;
    return lista;
}

bool TFR_LOCIMO::VerificaImovelEnviado(int imoIsn)
{
    // Shows the message itself when the property is found, so a caller that gets true has only to
    // stop.
    for (const TRegImo *r : ListaEnviados())
        if (r->IsnImovel == imoIsn) {
            fgMostraMensagem(QStringLiteral("Imóvel já enviado !!"), QStringLiteral("Atenção !!"), 3);
            return true;
        }
    return false;
}

void TFR_LOCIMO::BT_ENVClick()
{
    QTreeWidgetItem *no = trvImoveis->currentItem();
    if (!no)
        return;
    // From a child node it climbs to the property above, so sending works with any part of the
    // property selected. The selection follows, which also runs trvImoveisChange for that
    // property.
    while (no->parent())
        no = no->parent();
    if (no != trvImoveis->currentItem())
        trvImoveis->setCurrentItem(no);
    clImovel *imovel = fgImovelNo(no);
    if (!imovel)
        return;
    std::unique_ptr<TRegImo> registro = fgCriaRegImo(*imovel);
    // Leaving here destroys the new record through its unique_ptr; nothing was handed over yet.
    if (VerificaImovelEnviado(registro->IsnImovel))
        return;   // the record goes at once
    // Ownership passes to EnviaRegistro with the move, so registro must not be used afterwards. A
    // false return is reported to the user with the same message as a duplicate.
    if (!EnviaRegistro(std::move(registro)))
        fgMostraMensagem(QStringLiteral("Imóvel já enviado !!"), QStringLiteral("Atenção !!"), 3);
}

void TFR_LOCIMO::BT_OKClick()
{
    fgFechaItensEnviados();
}

void TFR_LOCIMO::BT_CANClick()
{
    SetModalResult(mrCancel);
}

void TFR_LOCIMO::spbMalaDiretaClick()
{
    try {
        TfrmParametrosMalaDireta janela(this);
        janela.trvImoveis = trvImoveis;
        // The dialog borrows the tree and this lookup without owning either. It runs modally and
        // is destroyed before the method returns, so both outlive it.
        janela.ObjetoNo = [this](const QTreeWidgetItem *no) -> clPai * { return ObjetoNo(no); };
        janela.exec();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

void TFR_LOCIMO::MostraPainelSelecao(bool mostra)
{
    // More than looks: HabilitaBotoes and the double click on the tree both test visibility to
    // know whether the window is being used as a picker.
    PN_BOT->setVisible(mostra);
}

void TFR_LOCIMO::DefineTitulo(const QString &texto)
{
    // The text is kept besides being shown. An empty one gives the title "Imóveis"; any other is
    // added after it, so "vagos" gives "Imóveis vagos".
    TituloRestricao = texto;
    setWindowTitle(texto.isEmpty() ? QStringLiteral("Imóveis") : QStringLiteral("Imóveis ") + texto);
}
