/*
 * Runs the property registration wizard, a stack of pages over one record, the data module's
 * qryImoveis. A caller picks a page with AtivaPagina, sets IsnImovel for an existing property,
 * then calls IniciaAssistente and ShowModal. The "&Gravar >" button saves the page through
 * GravaPagina and, on success, moves on through NavegaPagina, which loads what the next page
 * needs. Bound controls and the radio groups of ligaRadio follow the record, while m_modo,
 * m_imovelExistente and m_tipoAlterado steer the checks, the route and the characteristics.
 * Closing passes through done, which does the closing work once.
 */
#include "properties/assistant/registration_assistant.h"

#include "core/address/address_component.h"
#include "core/forms/base_forms.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/registries.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/db_error.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "properties/assistant/assistant_data_module.h"
#include "properties/assistant/assistant_pages.h"
#include "properties/characteristics/characteristic_nodes.h"
#include "properties/characteristics/characteristic_values.h"
#include "properties/photos/photo_page.h"
#include "properties/streets/street_window.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Pads on the left and never cuts: zeros(42, 6) gives 000042, and a number longer than the width
// comes out whole.
QString zeros(int valor, int largura)
{
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0'));
}

bool emEdicao(const DataSet &ds)
{
    return ds.state() == DataSet::State::Insert || ds.state() == DataSet::State::Edit;
}

} // namespace

QLabel *fgTituloPagina(const QString &texto, QWidget *pai)
{
    auto *titulo = new QLabel(texto, pai);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    titulo->setFont(f);
    return titulo;
}

TfrmAssCadImo::TfrmAssCadImo(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmAssCadImo"));
    setWindowTitle(QStringLiteral("Assistente de cadastro de imóveis"));
    fgIniciaCadastroImoveis();

    pgcCadImovel = new QStackedWidget(this);
    pgcCadImovel->setObjectName(QStringLiteral("pgcCadImovel"));
    // The order of these calls fixes the page indexes, which the rest of the class compares with
    // the pagina_imovel constants. A page in the wrong place would be saved and loaded as another
    // one.
    pgcCadImovel->addWidget(criaPaginaGeral());
    pgcCadImovel->addWidget(criaPaginaComplementares());
    pgcCadImovel->addWidget(criaPaginaAnuncio());
    pgcCadImovel->addWidget(criaPaginaCroqui());
    pgcCadImovel->addWidget(criaPaginaIptu());
    pgcCadImovel->addWidget(criaPaginaCondominio());
    pgcCadImovel->addWidget(criaPaginaCaracteristicas());
    pgcCadImovel->addWidget(criaPaginaImagens());

    btAnterior = fgBotaoRegistro("btAnterior", QStringLiteral("< &Anterior"), QStyle::SP_ArrowBack, this);
    btGravar = fgBotaoRegistro("btGravar", QStringLiteral("&Gravar >"), QStyle::SP_ArrowForward, this);
    bbtGravarSair = fgBotaoRegistro("bbtGravarSair", QStringLiteral("G&ravar e Sair"), QStyle::SP_DialogSaveButton, this);
    bbtCancelar = fgBotaoRegistro("bbtCancelar", QStringLiteral("&Sair sem Gravar"), QStyle::SP_DialogCancelButton, this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btAnterior);
    botoes->addWidget(btGravar);
    botoes->addWidget(bbtGravarSair);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcCadImovel, 1);
    layout->addLayout(botoes);
    resize(820, 600);

    connect(btAnterior, &QPushButton::clicked, this, &TfrmAssCadImo::btAnteriorClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmAssCadImo::btGravarClick);
    connect(bbtGravarSair, &QPushButton::clicked, this, &TfrmAssCadImo::bbtGravarSairClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &TfrmAssCadImo::bbtCancelarClick);

    MostraSeletorPessoas = [](TFR_LOCPES &picker) { return fgMostraSeletorPessoas(picker); };

    // Creation: the lists of the data module and the images folder.
    try {
        // The steps of this block share one try, so the first failure skips the rest: if the lists
        // cannot be reopened, the combos stay unfilled and the images folder is not read. The
        // window is still built.
        dmCarTipoImo->ReabreListas();
        dmCarTipoImo->PreparaRegistro();
        Query &tipos = dmCarTipoImo->qryTipoImoveis;
        fgCarregaCombo(tipos, dblkcbbTipoImo, 0, 0);
        fgCarregaCombo(dmCarTipoImo->qryFinImovel, dbcbbFinImovel, 0, 0);
        PoolQuery q;
        q->sql(QStringLiteral("Select prm.PRM_DES_DIR_IMG from TAB_PRM prm"));
        q->open();
        if (!q->eof())
            m_diretorioImagens = q->field(QStringLiteral("PRM_DES_DIR_IMG")).asString();
        q->close();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }

    m_binder = new DataSetBinder(&registro(), this);
    // Each pair gives a control's object name and its field. The page builders must have set that
    // same name already, so renaming a control means changing it here too. Radio groups, the
    // address and the observations memo are not in this list.
    for (const auto &[controle, campo] : std::initializer_list<std::pair<const char *, const char *>>{
             {"dblkcbbTipoImo", "TIM_ISN"}, {"dbcbbFinImovel", "FIN_ISN"}, {"dbedValorAluguel", "IMO_VAL_ALU"},
             {"dbedValorSegurado", "IMO_VAL_SEG"}, {"dbedCodigoEspecial", "IMO_COD_ESP"}, {"dbedArea", "IMO_VAL_ARE"},
             {"dbckbRespEncargos", "IMO_TIP_RESP_ENC"}, {"dbckbNaoLancarEncargos", "IMO_TIP_LANC_ENC_DISP"},
             {"dbckbVivaReal", "IMO_TIP_VIVA_REAL"}, {"dbckbDestaqueVivaReal", "IMO_TIP_DEST_VREAL"},
             {"dbckbZap", "IMO_TIP_ZAP"}, {"dbckbDestaqueZap", "IMO_TIP_DEST_ZAP"}, {"dbckbPovo", "IMO_TIP_ANU_POVO"},
             {"dbckbDestaquePovo", "IMO_TIP_DEST_POVO"}, {"dbckbImovelWeb", "IMO_TIP_IMOVELWEB"},
             {"dbedSequencialPc", "IMO_NUM_SEQ_PC"}, {"dbckbAnuncioDn", "IMO_TIP_ANU_DN"},
             {"dbmemoTextoAnuncio", "IMO_DES_TXT_ANU_DN"}, {"dbedValPrimIptuProp", "IMO_VAL_PRIM_IPTU_PROP"},
             {"dbedQtdParExtProp", "IMO_QTD_PAR_EXT_PROP"}, {"dbedValParExtProp", "IMO_VAL_PAR_EXT_PROP"},
             {"dbedValPrimIptuInq", "IMO_VAL_PRIM_IPTU_INQ"}, {"dbedQtdParExtInq", "IMO_QTD_PAR_EXT_INQ"},
             {"dbedValParExtInq", "IMO_VAL_PAR_EXT_INQ"}, {"dbedInscricao", "IMO_DES_INSC_IPTU"},
             {"dbedDigitoInscricao", "IMO_DES_DVINSC_IPTU"}, {"dbedVencIptu", "IMO_DAT_VEN_IPTU"},
             {"dbedObsIptu", "IMO_OBS_IPTU"}, {"dbedCodTributo", "IMO_COD_TRIB"}})
        m_binder->bind(QLatin1String(controle), QLatin1String(campo));
    // The list gives the stored value for each item by position: here the first item stands for 1
    // and the second for 2. In the two groups below, position and value are the same.
    ligaRadio(dbrgResponsavelChaves, QStringLiteral("IMO_TIP_CHV_MAT"), {1, 2});
    ligaRadio(dbrgTipoDebitoProp, QStringLiteral("IMO_TIP_IPTU_PROP"), {0, 1, 2, 3});
    ligaRadio(dbrgTipoDebitoInq, QStringLiteral("IMO_TIP_IPTU_INQ"), {0, 1, 2, 3});
    clEndImovel->DefineDestino(&registro(), CamposEndereco::imovel());
    // The type combo closed on another type marks the characteristics for deletion.
    connect(dblkcbbTipoImo, &QComboBox::activated, this, [this](int) { tipoEscolhido(); });

    mostraPagina(pagina_imovel::Geral);
}

// Frees the objects on the characteristics nodes while the tree still exists, because destroying
// the widget deletes the nodes and not those objects. Pending changes are cancelled before the
// record, which belongs to the data module and not to this window, is closed.
TfrmAssCadImo::~TfrmAssCadImo()
{
    if (trvCaracImoveis && trvCaracImoveis->topLevelItemCount() > 0)
        fgLiberaNosArvore(trvCaracImoveis->topLevelItem(0));
    if (dmCarTipoImo) {
        dmCarTipoImo->CancelaImovel();
        dmCarTipoImo->qryImoveis.close();
    }
}

DataSet &TfrmAssCadImo::registro() const
{
    return dmCarTipoImo->qryImoveis;
}

// Ties a radio group to a field in both directions: signals of the record update the selection,
// and a new selection is written to the field. `valores` translates between position and stored
// value. With {1, 2}, a stored 2 selects position 1, and choosing position 0 writes 1. A null or
// unlisted value selects nothing.
void TfrmAssCadImo::ligaRadio(RadioGroup *grupo, const QString &campo, const QList<int> &valores)
{
    const auto mostra = [this, grupo, campo, valores] {
        const DataSet &ds = registro();
        // A record being inserted can count as empty although its fields already hold values, so
        // Insert is let through.
        if (!ds.active() || (ds.isEmpty() && ds.state() != DataSet::State::Insert)) {
            grupo->setItemIndex(-1);
            return;
        }
        const QVariant v = ds.value(campo);
        grupo->setItemIndex(v.isNull() ? -1 : int(valores.indexOf(v.toInt())));
    };
    // The group is the context object of these connections. The dataset is not owned by the
    // window, and Qt drops the links when the group is destroyed, so a later signal cannot reach a
    // dead widget.
    connect(&registro(), &DataSet::recordChanged, grupo, mostra);
    connect(&registro(), &DataSet::opened, grupo, mostra);
    connect(&registro(), &DataSet::fieldChanged, grupo, [mostra, campo](const QString &nome) {
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            mostra();
    });
    connect(grupo, &RadioGroup::itemIndexChanged, this, [this, campo, valores](int indice) {
        DataSet &ds = registro();
        // Position -1 means that the field is null or unlisted; writing it back would alter a
        // record merely by showing it.
        if (!ds.active() || indice < 0 || indice >= valores.size())
            return;
        // Stops the echo: updating the selection from the record can land here again, and without
        // this test showing a stored value would put the record into edit.
        if (ds.value(campo) == QVariant(valores[indice]))
            return;
        poeEmEdicao();
        ds.setValue(campo, valores[indice]);
    });
}

// Starts an edit only when there is a current record. An insert or edit already under way is left
// alone, because the changes made so far belong to it.
void TfrmAssCadImo::poeEmEdicao()
{
    DataSet &ds = registro();
    if (ds.active() && !emEdicao(ds) && !ds.isEmpty())
        ds.edit();
}

QWidget *TfrmAssCadImo::criaPaginaGeral()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsGeral"));
    dblkcbbTipoImo = new QComboBox(pagina);
    dblkcbbTipoImo->setObjectName(QStringLiteral("dblkcbbTipoImo"));
    sbtTipoImovel = fgBotaoFerramenta("sbtTipoImovel", QStringLiteral("Tipos e características de imóveis"),
                                      QStyle::SP_FileDialogDetailedView, pagina);
    sbtTipoImovel->setText(QStringLiteral("..."));
    sbtTipoImovel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The editor opens through the function gAbreEditorTiposCaracs, and while none is installed
    // the button is off. The click tests it again before asking for the user's right.
    sbtTipoImovel->setEnabled(bool(gAbreEditorTiposCaracs));
    connect(sbtTipoImovel, &QToolButton::clicked, this, [this] {
        if (!gAbreEditorTiposCaracs || !fgVerificaPermissao(QStringLiteral("TfrmTipoCaracImoveis"), true))
            return;
        gAbreEditorTiposCaracs(this);
        if (dmCarTipoImo)
            dmCarTipoImo->ReabreListas();
    });
    dbcbbFinImovel = new QComboBox(pagina);
    dbcbbFinImovel->setObjectName(QStringLiteral("dbcbbFinImovel"));
    dbedValorAluguel = fgEditorRegistro("dbedValorAluguel", 0, pagina);
    fgAceitaTeclas(dbedValorAluguel, fgDigitoVirgulaOuApaga);
    clEndImovel = new clEndereco(pagina);
    clEndImovel->setObjectName(QStringLiteral("clEndImovel"));
    clEndImovel->setTitle(QStringLiteral("Endereço do imóvel"));
    bbtNovaLoc = fgBotaoRegistro("bbtNovaLoc", QStringLiteral("Nova localidade"), QStyle::SP_FileIcon, pagina);
    bbtNovoLog = fgBotaoRegistro("bbtNovoLog", QStringLiteral("Novo logradouro"), QStyle::SP_FileIcon, pagina);
    bbtNovoBai = fgBotaoRegistro("bbtNovoBai", QStringLiteral("Novo bairro"), QStyle::SP_FileIcon, pagina);
    bbtNovoBai->setEnabled(false);
    memoObservacoes = new QPlainTextEdit(pagina);
    memoObservacoes->setObjectName(QStringLiteral("memoObservacoes"));
    // The text goes undivided into IMO_OBS, so it is held to 255 characters, the length that
    // fgDivideTextoMemo gives to one column.
    fgLimitaMemo(memoObservacoes, 255);
    dbedValorSegurado = fgEditorRegistro("dbedValorSegurado", 0, pagina);
    fgAceitaTeclas(dbedValorSegurado, fgDigitoVirgulaOuApaga);
    dbedCodigoEspecial = fgEditorRegistro("dbedCodigoEspecial", 10, pagina);
    dbedArea = fgEditorRegistro("dbedArea", 0, pagina);
    fgAceitaTeclas(dbedArea, fgDigitoVirgulaOuApaga);

    auto *grade = new QGridLayout;
    const auto rotulo = [pagina](const QString &texto, QWidget *editor) {
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(editor);
        return l;
    };
    grade->addWidget(rotulo(QStringLiteral("Tipo do imóvel"), dblkcbbTipoImo), 0, 0);
    auto *linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(dblkcbbTipoImo, 1);
    linhaTipo->addWidget(sbtTipoImovel);
    grade->addLayout(linhaTipo, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Finalidade"), dbcbbFinImovel), 0, 2);
    grade->addWidget(dbcbbFinImovel, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Valor de aluguel"), dbedValorAluguel), 1, 0);
    grade->addWidget(dbedValorAluguel, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Área (M²)"), dbedArea), 1, 2);
    grade->addWidget(dbedArea, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Valor segurado"), dbedValorSegurado), 2, 0);
    grade->addWidget(dbedValorSegurado, 2, 1);
    grade->addWidget(rotulo(QStringLiteral("Código Especial"), dbedCodigoEspecial), 2, 2);
    grade->addWidget(dbedCodigoEspecial, 2, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    auto *botoesEndereco = new QHBoxLayout;
    botoesEndereco->addStretch();
    botoesEndereco->addWidget(bbtNovaLoc);
    botoesEndereco->addWidget(bbtNovoLog);
    botoesEndereco->addWidget(bbtNovoBai);
    auto *lbObs = rotulo(QStringLiteral("Observações"), memoObservacoes);

    auto *v = new QVBoxLayout(pagina);
    v->addWidget(fgTituloPagina(QStringLiteral("Dados gerais"), pagina));
    v->addLayout(grade);
    // The address parts stand at fixed places in the group: it keeps its own height, and the
    // page's spare height goes below the observations.
    clEndImovel->setMaximumHeight(clEndImovel->minimumHeight());
    v->addWidget(clEndImovel);
    v->addLayout(botoesEndereco);
    v->addWidget(lbObs);
    v->addWidget(memoObservacoes);
    memoObservacoes->setMaximumHeight(70);
    v->addStretch(1);

    connect(bbtNovaLoc, &QPushButton::clicked, this, [] { fgCadastraLocalidades(true, QString()); });
    connect(bbtNovoLog, &QPushButton::clicked, this, [this] {
        TfrmCadLogr janela(this);
        janela.IniciaOperacao(0);
        janela.exec();
    });
    fgOrdemTabulacao({dblkcbbTipoImo, sbtTipoImovel, dbcbbFinImovel, dbedValorAluguel, dbedArea, dbedValorSegurado,
                      dbedCodigoEspecial, clEndImovel, bbtNovaLoc, bbtNovoLog, bbtNovoBai, memoObservacoes});
    return pagina;
}

// Builds the tree on the left and, on the right, a stack with one box for each way of entering a
// value. These editors are not bound to the record: trvCaracImoveisClick hands them to
// fgMostraValorCarac to show the chosen node, and gravaCaracSelecionada hands them to
// fgAplicaValorCarac to take the value back.
QWidget *TfrmAssCadImo::criaPaginaCaracteristicas()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsCarac"));
    trvCaracImoveis = new QTreeWidget(pagina);
    trvCaracImoveis->setObjectName(QStringLiteral("trvCaracImoveis"));
    trvCaracImoveis->setHeaderHidden(true);
    // Without this policy the tree would not emit customContextMenuRequested, and the menu
    // connected below would not open.
    trvCaracImoveis->setContextMenuPolicy(Qt::CustomContextMenu);
    pmnuCaracteristicas = new QMenu(this);
    pmnuCaracteristicas->setObjectName(QStringLiteral("pmnuCaracteristicas"));
    pmniExcluirCarac = pmnuCaracteristicas->addAction(QStringLiteral("&Excluir característica"));
    pmniExcluirCarac->setObjectName(QStringLiteral("pmniExcluirCarac"));
    pmniReativarCarac = pmnuCaracteristicas->addAction(QStringLiteral("&Reativar característica"));
    pmniReativarCarac->setObjectName(QStringLiteral("pmniReativarCarac"));

    pgcValoresCarac = new QStackedWidget(pagina);
    pgcValoresCarac->setObjectName(QStringLiteral("pgcValoresCarac"));
    // "Sim/Não"
    rdgSimNao = new RadioGroup(QStringLiteral("Sim/Não"), pgcValoresCarac);
    rdgSimNao->setObjectName(QStringLiteral("rdgSimNao"));
    rdgSimNao->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    pgcValoresCarac->addWidget(rdgSimNao);
    // "Descritiva"
    auto *pgDescritiva = new QGroupBox(QStringLiteral("Descritiva"), pgcValoresCarac);
    cbbValoresCarac = new QComboBox(pgDescritiva);
    cbbValoresCarac->setObjectName(QStringLiteral("cbbValoresCarac"));
    (new QVBoxLayout(pgDescritiva))->addWidget(cbbValoresCarac);
    pgcValoresCarac->addWidget(pgDescritiva);
    // "Genérica"
    auto *pgGenerica = new QGroupBox(QStringLiteral("Genérica"), pgcValoresCarac);
    edTextoCarac = fgEditorRegistro("edTextoCarac", 255, pgGenerica);
    (new QVBoxLayout(pgGenerica))->addWidget(edTextoCarac);
    pgcValoresCarac->addWidget(pgGenerica);
    // "Valor"
    auto *pgValor = new QGroupBox(QStringLiteral("Valor"), pgcValoresCarac);
    edValorCarac = fgEditorRegistro("edValorCarac", 0, pgValor);
    fgAceitaTeclas(edValorCarac, fgDigitoVirgulaOuApaga);
    (new QVBoxLayout(pgValor))->addWidget(edValorCarac);
    pgcValoresCarac->addWidget(pgValor);
    // Quantity
    auto *pgQuantidade = new QGroupBox(QStringLiteral("Quantidade"), pgcValoresCarac);
    lbQuantidade = new QLabel(QStringLiteral("Quantidade"), pgQuantidade);
    lbQuantidade->setObjectName(QStringLiteral("lbQuantidade"));
    edQuantidade = fgEditorRegistro("edQuantidade", 4, pgQuantidade);
    fgAceitaTeclas(edQuantidade, fgDigitoOuApaga);
    // The up-down control: one arrow above the other beside the count.
    udQuantidade = new QWidget(pgQuantidade);
    udQuantidade->setObjectName(QStringLiteral("udQuantidade"));
    udQuantidadeAcima = new QToolButton(udQuantidade);
    udQuantidadeAcima->setObjectName(QStringLiteral("udQuantidadeAcima"));
    udQuantidadeAcima->setArrowType(Qt::UpArrow);
    udQuantidadeAbaixo = new QToolButton(udQuantidade);
    udQuantidadeAbaixo->setObjectName(QStringLiteral("udQuantidadeAbaixo"));
    udQuantidadeAbaixo->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {udQuantidadeAcima, udQuantidadeAbaixo})
        b->setFixedSize(18, 12);
    udQuantidade->setFixedSize(18, 24);
    auto *setas = new QVBoxLayout(udQuantidade);
    setas->setContentsMargins(0, 0, 0, 0);
    setas->setSpacing(0);
    setas->addWidget(udQuantidadeAcima);
    setas->addWidget(udQuantidadeAbaixo);
    lbUnidade = new QLabel(pgQuantidade);
    lbUnidade->setObjectName(QStringLiteral("lbUnidade"));
    auto *hq = new QHBoxLayout(pgQuantidade);
    hq->addWidget(lbQuantidade);
    hq->addWidget(edQuantidade);
    hq->addWidget(udQuantidade);
    hq->addWidget(lbUnidade);
    hq->addStretch();
    pgcValoresCarac->addWidget(pgQuantidade);

    bbtGravar = fgBotaoRegistro("bbtGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, pagina);
    bbtLimpar = fgBotaoRegistro("bbtLimpar", QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton, pagina);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtGravar);
    botoes->addWidget(bbtLimpar);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(fgTituloPagina(QStringLiteral("Árvore de Características"), pagina));
    esquerda->addWidget(trvCaracImoveis, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(fgTituloPagina(QStringLiteral("Descrição das Características"), pagina));
    direita->addWidget(pgcValoresCarac);
    direita->addLayout(botoes);
    direita->addStretch();
    auto *h = new QHBoxLayout(pagina);
    h->addLayout(esquerda, 3);
    h->addLayout(direita, 2);

    // Both signals are needed: moving with the keyboard raises only the second, and clicking the
    // node that is already current raises only the first. Clicking another node runs the handler
    // twice.
    connect(trvCaracImoveis, &QTreeWidget::itemClicked, this, [this] { trvCaracImoveisClick(); });
    connect(trvCaracImoveis, &QTreeWidget::currentItemChanged, this, [this] { trvCaracImoveisClick(); });
    // The point arrives in the coordinates of the viewport, so it is mapped from there and not
    // from the tree.
    connect(trvCaracImoveis, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnuCaracteristicas->popup(trvCaracImoveis->viewport()->mapToGlobal(p)); });
    connect(pmniExcluirCarac, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *no = trvCaracImoveis->currentItem()) {
            fgMarcaExclusaoValor(no, true);
            trvCaracImoveisClick();
        }
    });
    connect(pmniReativarCarac, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *no = trvCaracImoveis->currentItem()) {
            fgMarcaExclusaoValor(no, false);
            trvCaracImoveisClick();
        }
    });
    connect(bbtGravar, &QPushButton::clicked, this, &TfrmAssCadImo::bbtGravarCaracClick);
    connect(bbtLimpar, &QPushButton::clicked, this, &TfrmAssCadImo::bbtLimparCaracClick);
    connect(udQuantidadeAcima, &QToolButton::clicked, this, [this] { udQuantidadeClick(true); });
    connect(udQuantidadeAbaixo, &QToolButton::clicked, this, [this] { udQuantidadeClick(false); });
    fgOrdemTabulacao({trvCaracImoveis, rdgSimNao, cbbValoresCarac, edTextoCarac, edValorCarac, edQuantidade,
                      udQuantidadeAcima, udQuantidadeAbaixo, bbtGravar, bbtLimpar});
    return pagina;
}

QWidget *TfrmAssCadImo::criaPaginaImagens()
{
    pnImagens = new QWidget;
    pnImagens->setObjectName(QStringLiteral("tbsImagens"));
    auto *v = new QVBoxLayout(pnImagens);
    v->addWidget(fgTituloPagina(QStringLiteral("Imagens do imóvel"), pnImagens));
    frmImagens = new TPaginaImagensImovel(pnImagens);
    v->addWidget(frmImagens, 1);
    return pnImagens;
}

void TfrmAssCadImo::mostraPagina(int pagina)
{
    if (pagina >= 0 && pagina < pgcCadImovel->count())
        pgcCadImovel->setCurrentIndex(pagina);
}

// To be called before IniciaAssistente, which uses the page kept here to decide what to load for
// an existing property. For a new one that method returns to the general page whatever was asked.
void TfrmAssCadImo::AtivaPagina(int pagina)
{
    m_paginaInicial = pagina;
    mostraPagina(pagina);
}

// Mode 0 starts a new property; any other value opens the one in IsnImovel, which must be set
// beforehand. The record is loaded first, because CarregaCaracteristicas and the lines after the
// switch read from it. An error ends the steps at that point and is reported here, not passed to
// the caller.
void TfrmAssCadImo::IniciaAssistente(int modo)
{
    try {
        if (modo == 0) {
            m_modo = 0;
            dmCarTipoImo->NovoImovel();
            mostraPagina(pagina_imovel::Geral);
            m_imovelExistente = false;
            return;
        }
        m_modo = 1;
        dmCarTipoImo->CarregaImovel(IsnImovel);
        switch (m_paginaInicial) {
        case pagina_imovel::Complementares: CarregaDadosComplementares(); break;
        case pagina_imovel::Croqui: CarregaCroqui(); break;
        case pagina_imovel::Condominio: CarregaCondominio(); break;
        case pagina_imovel::Caracteristicas: CarregaCaracteristicas(); break;
        case pagina_imovel::Imagens: CarregaImagens(IsnImovel); break;
        default: break;
        }
        // Both rents start equal, so saving the general page with the rent untouched asks for no
        // right and writes no rent event.
        m_aluguelCarregado = m_aluguelGravado = registro().value(QStringLiteral("IMO_VAL_ALU")).value<Currency>();
        m_imovelExistente = true;
        // These boxes are outside the binder's list, so they are filled by hand. Only a stored 1
        // ticks a box; null converts to 0 and leaves it clear.
        ckbRepassa->setChecked(registro().value(QStringLiteral("IMO_TIP_IPTU_REP")).toInt() == 1);
        ckbLancGar->setChecked(registro().value(QStringLiteral("IMO_TIP_IPTU_GAR")).toInt() == 1);
        ckbPgtoAdm->setChecked(registro().value(QStringLiteral("IMO_TIP_IPTU_PGTO")).toInt() == 1);
        // setChecked raises no clicked signal, so the handler is called directly for the loaded
        // value.
        ckbPgtoAdmClick();
        memoObservacoes->setPlainText(registro().value(QStringLiteral("IMO_OBS")).toString());
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

// FormActivate runs before the modal loop starts, so the buttons and the starting type are set
// before the user can act. Any result other than mrOk comes back as mrCancel, which leaves callers
// two cases to handle.
int TfrmAssCadImo::ShowModal()
{
    show();
    FormActivate();
    const int r = exec();
    return r == mrOk ? mrOk : mrCancel;
}

void TfrmAssCadImo::FormActivate()
{
    const int pagina = pgcCadImovel->currentIndex();
    if (pagina == pagina_imovel::Geral) {
        btGravar->setEnabled(true);
        btAnterior->setEnabled(false);
    } else if (pagina == pagina_imovel::Imagens) {
        btGravar->setEnabled(false);
        btAnterior->setEnabled(true);
    }
    // The type at opening is what tipoEscolhido compares with. A new property has none yet, so 0
    // stands for it and any type with another key counts as a change.
    m_tipoAtivacao = m_modo == 1 ? registro().value(QStringLiteral("TIM_ISN")).toInt() : 0;
}

// With type 3 at opening, picking 3 again leaves the mark as it is, and picking 5 sets it. The
// mark makes CarregaCaracteristicas delete the stored characteristics, which belong to the former
// type.
void TfrmAssCadImo::tipoEscolhido()
{
    if (fgPegaChaveCombo(dblkcbbTipoImo) != m_tipoAtivacao)
        m_tipoAlterado = true;
}

// The page changes only after a successful save. HabilitaBotoes comes last because it looks at the
// page reached.
void TfrmAssCadImo::btGravarClick()
{
    if (GravaPagina()) {
        NavegaPagina(1);
        HabilitaBotoes();
    }
}

void TfrmAssCadImo::btAnteriorClick()
{
    m_tipoAlterado = false;
    NavegaPagina(2);
    HabilitaBotoes();
}

// Hands the current page to its saving method; the result decides whether the caller moves on or
// closes. The characteristics tree is saved whole under IsnImovel, a number that a new property
// gets only when GravaDadosGerais has posted it. The images page falls to the default and gives
// false.
bool TfrmAssCadImo::GravaPagina()
{
    bool gravou = false;
    switch (pgcCadImovel->currentIndex()) {
    case pagina_imovel::Geral: gravou = GravaDadosGerais(); break;
    case pagina_imovel::Complementares: gravou = GravaDadosComplementares(); break;
    case pagina_imovel::Anuncio: gravou = GravaAnuncio(); break;
    case pagina_imovel::Croqui: gravou = GravaCroqui(); break;
    case pagina_imovel::Iptu: gravou = GravaIPTU(); break;
    case pagina_imovel::Condominio: gravou = GravaCondominio(); break;
    case pagina_imovel::Caracteristicas:
        gravou = fgGravaArvoreCaracs(trvCaracImoveis, QStringLiteral("IMC"), IsnImovel);
        break;
    default: break;
    }
    if (m_modo == 0) {
        m_eventoNovo = true;
        m_eventoAlterado = false;
    } else {
        m_eventoAlterado = true;
        m_eventoNovo = false;
    }
    return gravou;
}

// Direction 1 goes forward and 2 goes back, neither of them saving the page being left. An
// existing property goes forward through the pages in stack order. A new one goes from Croqui
// straight to Caracteristicas; on the way back it does meet Condominio, and from there returns to
// Croqui. Errors are reported here and do not reach the button handlers.
void TfrmAssCadImo::NavegaPagina(int direcao)
{
    try {
        const int pagina = pgcCadImovel->currentIndex();
        if (direcao == 1) {
            switch (pagina) {
            case pagina_imovel::Geral:
                mostraPagina(pagina_imovel::Complementares);
                CarregaDadosComplementares();
                break;
            case pagina_imovel::Complementares: mostraPagina(pagina_imovel::Anuncio); break;
            case pagina_imovel::Anuncio:
                mostraPagina(pagina_imovel::Croqui);
                CarregaCroqui();
                break;
            case pagina_imovel::Croqui:
                if (m_imovelExistente) {
                    // The load comes before the change of page, so an exception from it leaves the
                    // user on Croqui.
                    CarregaIPTU();
                    mostraPagina(pagina_imovel::Iptu);
                } else {
                    // No mostraPagina is needed, since CarregaCaracteristicas shows its page as
                    // its last step.
                    CarregaCaracteristicas();
                }
                break;
            case pagina_imovel::Iptu:
                // The page was saved by "&Gravar >" already.
                CarregaCondominio();
                mostraPagina(pagina_imovel::Condominio);
                break;
            case pagina_imovel::Condominio: CarregaCaracteristicas(); break;
            case pagina_imovel::Caracteristicas:
                // A null status also converts to 0 and is treated alike. A new property already
                // got status 1 in GravaDadosGerais.
                if (registro().active() && registro().value(QStringLiteral("IMO_STA")).toInt() == 0)
                    MarcaNaoContratado();
                CarregaImagens(IsnImovel);
                mostraPagina(pagina_imovel::Imagens);
                break;
            default: break;
            }
        } else if (direcao == 2) {
            switch (pagina) {
            case pagina_imovel::Condominio:
                if (m_imovelExistente) {
                    CarregaIPTU();
                    mostraPagina(pagina_imovel::Iptu);
                    dmCarTipoImo->CarregaImovel(IsnImovel);
                } else {
                    mostraPagina(pagina_imovel::Croqui);
                }
                break;
            case pagina_imovel::Iptu: mostraPagina(pagina_imovel::Croqui); break;
            case pagina_imovel::Croqui: mostraPagina(pagina_imovel::Anuncio); break;
            case pagina_imovel::Anuncio: mostraPagina(pagina_imovel::Complementares); break;
            case pagina_imovel::Complementares: mostraPagina(pagina_imovel::Geral); break;
            case pagina_imovel::Caracteristicas:
                CarregaCondominio();
                mostraPagina(pagina_imovel::Condominio);
                break;
            case pagina_imovel::Imagens: CarregaCaracteristicas(); break;
            default: break;
            }
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

// Judges by the page now shown, so it has to run after the navigation. On Condominio the buttons
// stay as they were.
void TfrmAssCadImo::HabilitaBotoes()
{
    switch (pgcCadImovel->currentIndex()) {
    case pagina_imovel::Geral:
        btAnterior->setEnabled(false);
        btGravar->setEnabled(true);
        bbtGravarSair->setEnabled(true);
        bbtCancelar->setEnabled(true);
        break;
    case pagina_imovel::Condominio: break;
    case pagina_imovel::Imagens:
        btAnterior->setEnabled(true);
        btGravar->setEnabled(false);
        bbtGravarSair->setEnabled(true);
        bbtCancelar->setEnabled(true);
        break;
    default:
        for (QPushButton *b : {btAnterior, btGravar, bbtGravarSair, bbtCancelar})
            b->setEnabled(true);
        break;
    }
}

// Saves in a fixed order: typed values into the record, defaults, the right to change the rent,
// mandatory fields, post, rent event and a fresh load. A refused right or a missing mandatory
// field returns false before the post, so the record is still in edit and the user can correct it
// and try again.
bool TfrmAssCadImo::GravaDadosGerais()
{
    DataSet &ds = registro();
    try {
        // Brings what is still in the controls into the record; without it the checks and the post
        // would work on older values.
        m_binder->commit();
        if (!emEdicao(ds)) {
            ds.edit();
        } else {
            ds.setValue(QStringLiteral("IMO_OBS"), memoObservacoes->toPlainText());
            // Only a new record gets a number and a starting status; an edited one keeps both.
            if (ds.state() == DataSet::State::Insert) {
                ds.setValue(QStringLiteral("IMO_ISN"), fgPegaProximoIsn(QStringLiteral("IMO")));
                ds.setValue(QStringLiteral("IMO_STA"), 1);
                ds.setValue(QStringLiteral("IMO_TIP"), 0);
            }
        }
        m_aluguelGravado = ds.value(QStringLiteral("IMO_VAL_ALU")).value<Currency>();
        if (ds.value(QStringLiteral("IMO_TIP_SUS")).isNull())
            ds.setValue(QStringLiteral("IMO_TIP_SUS"), 0);
        // A stored sale value is kept: the property sheets, the referral points and the
        // contract wizard read it. A new property gets 0, which the mandatory check needs.
        if (ds.value(QStringLiteral("IMO_VAL_VEN")).isNull())
            ds.setValue(QStringLiteral("IMO_VAL_VEN"), QVariant::fromValue(Currency()));

        bool alterouAluguel = false;
        // A rent changed from 800 to 850 needs either a supervisor or the specific right, and an
        // unchanged one passes without a question. A new property has no earlier rent to protect,
        // hence the test of the mode.
        if (m_aluguelGravado != m_aluguelCarregado && m_modo == 1) {
            if (!fgVerificaTipoUsuario(flag_usuario::Supervisor)
                && !fgVerificaPermissao(QString::fromLatin1(direitos::AlterarValorImovel), true))
                return false;
            alterouAluguel = true;
        }
        if (!fgVerificaCamposObrigatorios(ds.fields()))
            return false;
        if (!ds.post())
            return false;
        // Read before the close, after which the record can no longer be read. For a new property
        // this is where IsnImovel gets the number that the later pages save and load by.
        IsnImovel = ds.value(QStringLiteral("IMO_ISN")).toInt();
        ds.close();
        // The event waits for a successful post, so a refused change leaves none. The new rent
        // then becomes the reference, and saving the page again without touching it raises no
        // second event.
        if (alterouAluguel) {
            fgGravaEvento(1009,
                          QStringLiteral("Alteracao de valor de aluguel do imovel ") + zeros(IsnImovel, 9)
                              + QStringLiteral(" de R$ ") + formatCurr(QStringLiteral("#,##0.00"), m_aluguelCarregado)
                              + QStringLiteral(" para R$ ") + formatCurr(QStringLiteral("#,##0.00"), m_aluguelGravado),
                          gPesIsnUsuario, 0, 0, 0);
            m_aluguelCarregado = m_aluguelGravado;
        }
        // The dataset was closed above, and the following pages read from it, so the record is
        // loaded again by its number.
        dmCarTipoImo->CarregaImovel(IsnImovel);
        fgGravaLog(fgCarimbo() + QStringLiteral(" dados gerais do imovel ") + zeros(IsnImovel, 6)
                   + QStringLiteral(" gravado ou visualizado "));
        return true;
    } catch (const std::exception &e) {
        // The failure is shown, logged and turned into false, so the caller neither changes page
        // nor closes the window.
        const QString texto = errorText(e);
        fgMostraMensagem(QStringLiteral("Erro .. ") + texto, QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados gerais do imóvel ..") + texto);
        return false;
    }
}

// Writes the status straight to the table, because the open record may not be in edit at this
// point. When it is, the field is set too, so that a later post does not put the old status back.
void TfrmAssCadImo::MarcaNaoContratado()
{
    PoolQuery q;
    q->sql(QStringLiteral("Update TAB_IMO Set IMO_STA = :pNaoContratado Where IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pNaoContratado")) = 1;
    q->param(QStringLiteral("pImoIsn")) = IsnImovel;
    q->execSql();
    // The record shown follows the stored status.
    if (registro().active() && !registro().isEmpty() && emEdicao(registro()))
        registro().setValue(QStringLiteral("IMO_STA"), 1);
}

// Rebuilds the tree from the record's type and the property's stored values, then shows the page.
// After a change of type the stored values are deleted first, on entering the page and not on
// saving it; otherwise the load would find values of the former type. The mark is cleared, so a
// later visit does not delete what was saved since.
void TfrmAssCadImo::CarregaCaracteristicas()
{
    if (m_tipoAlterado) {
        m_tipoAlterado = false;
        PoolQuery q;
        q->sql(QStringLiteral("Delete From TAB_IMC Where IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->execSql();
    }
    pgcValoresCarac->setVisible(false);
    bbtGravar->setVisible(false);
    bbtLimpar->setVisible(false);
    // The objects are freed before clear() removes the nodes, which hold the pointers to them.
    if (trvCaracImoveis->topLevelItemCount() > 0)
        fgLiberaNosArvore(trvCaracImoveis->topLevelItem(0));
    trvCaracImoveis->clear();
    fgCarregaArvoreCaracs(trvCaracImoveis, registro().value(QStringLiteral("TIM_ISN")).toInt(), QStringLiteral("IMC"),
                          IsnImovel);
    mostraPagina(pagina_imovel::Caracteristicas);
}

void TfrmAssCadImo::CarregaImagens(int imoIsn)
{
    frmImagens->DiretorioImagens = m_diretorioImagens;
    frmImagens->CarregaImagens(imoIsn);
}

// Refreshes the context menu and the editors for the current node. It is also called after a value
// is applied, cleared or marked, since the editors do not follow the object by themselves. The
// nullptr arguments stand for controls this page does not pass.
void TfrmAssCadImo::trvCaracImoveisClick()
{
    fgHabilitaMenuCarac(trvCaracImoveis->currentItem(), pmniExcluirCarac, pmniReativarCarac);
    fgMostraValorCarac(trvCaracImoveis, pgcValoresCarac, rdgSimNao, bbtLimpar, bbtGravar, nullptr, lbQuantidade,
                       edQuantidade, lbUnidade, edValorCarac, edTextoCarac, cbbValoresCarac, nullptr, nullptr);
}

// Takes the editor's value into the object of the selected node; storing the tree is the job of
// fgGravaArvoreCaracs when the page is saved. A node without a characteristic object counts as no
// selection and brings the message. The editors are refreshed even when the value is refused.
bool TfrmAssCadImo::gravaCaracSelecionada()
{
    QTreeWidgetItem *no = trvCaracImoveis->currentItem();
    // This is the global class of the values engine, not the one of the same name in
    // tipos_caracteristicas; a cast to that one would not match these nodes.
    auto *carac = dynamic_cast<clCaracteristica *>(fgObjetoItem(no));
    if (!no || !carac) {
        ui::ask(QStringLiteral("Selecione uma característica da árvore !!"), QStringLiteral("Atenção !!"),
                ui::Icon::Error, ui::Buttons::Ok, ui::Answer::Ok);
        return false;
    }
    const bool ok = fgAplicaValorCarac(carac, no, rdgSimNao, nullptr, edQuantidade, lbUnidade, edValorCarac,
                                       edTextoCarac, cbbValoresCarac, nullptr);
    trvCaracImoveisClick();
    return ok;
}

void TfrmAssCadImo::bbtGravarCaracClick()
{
    gravaCaracSelecionada();
}

void TfrmAssCadImo::bbtLimparCaracClick()
{
    QTreeWidgetItem *no = trvCaracImoveis->currentItem();
    if (!no || !fgObjetoItem(no)) {
        ui::ask(QStringLiteral("Selecione uma característica da árvore !!"), QStringLiteral("Atenção !!"),
                ui::Icon::Error, ui::Buttons::Ok, ui::Answer::Ok);
        return;
    }
    fgLimpaValorCarac(no, true);
    trvCaracImoveisClick();
}

void TfrmAssCadImo::udQuantidadeClick(bool acima)
{
    QTreeWidgetItem *no = trvCaracImoveis->currentItem();
    auto *carac = dynamic_cast<clCaracteristica *>(fgObjetoItem(no));
    if (!carac)
        return;
    // An empty or unreadable count converts to 0, so the first click up gives 1.
    const int atual = edQuantidade->text().toInt();
    if (acima) {
        edQuantidade->setText(QString::number(atual + 1));
        // For kind 2 with children, the groups in the tree are adjusted to the new count first,
        // and the value is applied only if that succeeds.
        if (carac->CAR_TIP == 2 && carac->TemFilhos > 0) {
            if (fgAjustaGruposQuantidade(trvCaracImoveis, atual + 1))
                gravaCaracSelecionada();
        } else {
            gravaCaracSelecionada();
        }
    } else if (no->childCount() == 0 && atual >= 1) {
        // Down works only on a node without children and stops at 0: 1 becomes 0, and a further
        // click does nothing.
        edQuantidade->setText(QString::number(atual - 1));
        gravaCaracSelecionada();
    }
}

// Saves the current page and closes with mrOk; a failed save keeps the window open. The comparison
// relies on the pages up to Condominio standing first in the stack. The images page has no saving
// step in this class, so it closes at once.
void TfrmAssCadImo::bbtGravarSairClick()
{
    const int pagina = pgcCadImovel->currentIndex();
    if (pagina <= pagina_imovel::Condominio) {
        if (GravaPagina())
            done(mrOk);
        return;
    }
    if (pagina == pagina_imovel::Caracteristicas) {
        if (fgGravaArvoreCaracs(trvCaracImoveis, QStringLiteral("IMC"), IsnImovel)) {
            m_eventoNovo = m_modo == 0;
            m_eventoAlterado = m_modo == 1;
            done(mrOk);
        }
        return;
    }
    m_eventoNovo = m_modo == 0;
    m_eventoAlterado = m_modo == 1;
    done(mrOk);
}

void TfrmAssCadImo::bbtCancelarClick()
{
    if (pgcCadImovel->currentIndex() == pagina_imovel::Geral)
        dmCarTipoImo->CancelaImovel();
    done(mrCancel);
}

// F1 is accepted here and goes no further, so the base class does not see it.
void TfrmAssCadImo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        event->accept();
        return;
    }
    DialogoRegistro::keyPressEvent(event);
}

// The closing buttons end here, and so do QDialog's own accept and reject, which is why the
// closing work is tied to this method. m_fechado lets that work run once even if done is called
// again.
void TfrmAssCadImo::done(int resultado)
{
    if (!m_fechado) {
        m_fechado = true;
        if (pgcCadImovel->currentIndex() == pagina_imovel::Geral)
            dmCarTipoImo->CancelaImovel();
        FormClose();
    }
    DialogoRegistro::done(resultado);
}

// Writes at most one closing event: a new property gives 1005 and not 1006 as well. An error while
// writing it is logged and goes no further, so it cannot keep the window from closing.
void TfrmAssCadImo::FormClose()
{
    try {
        if (m_eventoNovo) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Inclusão de novo imóvel ") + zeros(IsnImovel, 6));
            fgGravaEvento(1005, QStringLiteral("Inclusao de novo imóvel ") + QString::number(IsnImovel), gPesIsnUsuario, 0,
                          0, 0);
        } else if (m_eventoAlterado) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Alteração no cadastro de imóveis ") + zeros(IsnImovel, 6));
            fgGravaEvento(1006, QStringLiteral("Alteracao no cadastro de imóveis ") + QString::number(IsnImovel),
                          gPesIsnUsuario, 0, 0, 0);
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando evento do cadastro de imóveis .. ")
                   + QString::fromUtf8(e.what()));
    }
}

// The log entry is written before the message, so it exists while the message still waits for an
// answer. `textoLog` is joined directly to the stamp and the error text, so it must bring its own
// spaces.
void TfrmAssCadImo::mostraErroPagina(const std::exception &e, const QString &textoLog)
{
    const QString texto = errorText(e);
    fgGravaLog(fgCarimbo() + textoLog + texto);
    fgMostraMensagem(QStringLiteral("Erro ") + texto, QStringLiteral("Erro !!"), 3);
}
