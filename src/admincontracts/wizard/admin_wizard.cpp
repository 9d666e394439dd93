/*
 * Runs a page-by-page dialog that creates or edits one administration contract, held as a row of
 * QR_CONAD in a TDmConAd. IniciaAssistente must run before the dialog is shown, because showEvent
 * loads nothing without that module. Moving forward saves the current page, picks the next one,
 * loads it and sets the buttons, and a failed save stops the move. Simple boxes are tied to
 * columns by a binder, while the code, the radio groups, the indicator and the extra commission
 * are copied by hand. m_modo, IsnContrato and m_copiaReneg carry the contract's identity and kind
 * between pages.
 */
#include "admincontracts/wizard/admin_wizard.h"

#include "admincontracts/data/admin_data_module.h"
#include "core/contracts/contract_numbering.h"
#include "core/forms/form_helpers.h"
#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/transaction.h"
#include "platform/format/edit_mask.h"
#include "platform/money/currency.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kErroAdm = QStringLiteral("Erro !!");

// The page titles of the notebook, in page order.
const char *const kTitulosPaginaAdm[] = {"Dados Gerais do Contrato", "Indicador do Contrato", "Dados de anúncio",
                                         "Imóveis", "Imóveis excluídos", "Proprietários", "Dados de Emissão do Contrato"};
// Page numbers are positions in these arrays. Adding or moving a page means changing both arrays,
// the addTab calls, the switches of CarregaPagina and GravaPagina, and the tables of MudaPagina
// together.
const char *const kNomesPaginaAdm[] = {"Contrato de Administração", "Indicador", "DadosAnuncio", "Imóveis",
                                       "Imóveis excluídos", "Proprietários", "Geração do Contrato"};

// True while the row may hold changes that have not been posted.
bool editandoContratoAdm(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

// A Sim/Não group bound to a 1/0 column (first item 1, second 0).
RadioGroup *grupoSimNaoAdm(QWidget *pai, const char *nome, const char *titulo)
{
    auto *g = new RadioGroup(QString::fromUtf8(titulo), pai);
    g->setObjectName(QLatin1String(nome));
    g->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    g->setColumns(2);
    return g;
}

// The item of a 1/0 column: 1 the first, 0 the second, anything else none.
int itemSimNaoAdm(const QVariant &v)
{
    // Null is tested first because toInt() turns it into 0, which would show an unanswered
    // question as "Não".
    if (v.isNull())
        return -1;
    return v.toInt() == 1 ? 0 : v.toInt() == 0 ? 1 : -1;
}

// The mask's text as it reads with its literals: a mask that drops them is applied to the
// input characters.
QString codigoComLiteraisAdm(const QString &mascaraAtual, const QString &texto)
{
    // With the mask \A######\/####;0;_ the 0 in the second part means that literals are not kept,
    // so the input 0001232024 comes back as A000123/2024. A mask that keeps them returns the text
    // unchanged.
    const EditMask m = EditMask::parse(mascaraAtual);
    if (m.isEmpty() || m.saveLiterals)
        return texto;
    return formatMaskText(mascaraAtual, texto);
}

} // namespace

// Builds widgets only. There is no data module until IniciaAssistente runs, which is why many
// handlers test m_dm first.
TFR_AssConAd::TFR_AssConAd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFR_AssConAd"));
    setWindowTitle(QStringLiteral("Assistente de Contrato de Administração"));
    setModal(true);
    montaTela();
}

TFR_AssConAd::~TFR_AssConAd()
{
    // Covers a dialog that is destroyed without passing through done().
    if (m_dm && editandoContratoAdm(m_dm->QR_CONAD))
        m_dm->QR_CONAD.cancel();
    // Deleted here because the binder works on a data set owned by m_dm. Left to its parent, it
    // would be destroyed after the members of this class, when that data set is already gone.
    delete m_binder;
    m_binder = nullptr;
}

void TFR_AssConAd::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    auto *corpo = new QHBoxLayout;
    imgAssistente = new QLabel(this);
    imgAssistente->setObjectName(QStringLiteral("imgAssistente"));
    imgAssistente->setFixedWidth(120);
    imgAssistente->setFrameShape(QFrame::StyledPanel);
    imgAssistente->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d4f7a, stop:1 #8fb8de);"));
    corpo->addWidget(imgAssistente);

    auto *direita = new QVBoxLayout;
    lbTitulo = new QLabel(this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont f = lbTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lbTitulo->setFont(f);
    direita->addWidget(lbTitulo);

    NB_ASS = new QTabWidget(this);
    NB_ASS->setObjectName(QStringLiteral("NB_ASS"));
    // With the tab bar hidden the user cannot jump between pages, so a change of page goes through
    // the buttons and their saves.
    NB_ASS->tabBar()->hide();
    NB_ASS->addTab(montaDadosGerais(), QString::fromUtf8(kNomesPaginaAdm[0]));
    NB_ASS->addTab(montaIndicador(), QString::fromUtf8(kNomesPaginaAdm[1]));
    NB_ASS->addTab(montaAnuncio(), QString::fromUtf8(kNomesPaginaAdm[2]));
    NB_ASS->addTab(montaImoveis(), QString::fromUtf8(kNomesPaginaAdm[3]));
    NB_ASS->addTab(montaImoveisExcluidos(), QString::fromUtf8(kNomesPaginaAdm[4]));
    NB_ASS->addTab(montaProprietarios(), QString::fromUtf8(kNomesPaginaAdm[5]));
    NB_ASS->addTab(montaGeracao(), QString::fromUtf8(kNomesPaginaAdm[6]));
    // A new contract is moved to page 0 by IniciaAssistente. In mode 1 page 6 stays in front
    // unless AtivaPagina is called.
    NB_ASS->setCurrentIndex(6);   // the page shown when no other is set
    lbTitulo->setText(QString::fromUtf8(kTitulosPaginaAdm[6]));
    direita->addWidget(NB_ASS, 1);
    corpo->addLayout(direita, 1);
    raiz->addLayout(corpo, 1);

    auto *barra = new QHBoxLayout;
    barra->addStretch();
    const auto botao = [this, barra](QPushButton *&b, const char *nome, const char *texto) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nome));
        // Keeps Enter from pressing one of these buttons, since keyPressEvent uses that key to
        // move to the next field.
        b->setAutoDefault(false);
        barra->addWidget(b);
    };
    botao(BT_ANT, "BT_ANT", "< &Anterior");
    botao(BT_PRO, "BT_PRO", "&Gravar >");
    botao(BT_FIM, "BT_FIM", "G&ravar e Sair");
    botao(BT_CAN, "BT_CAN", "&Sair sem Gravar");
    raiz->addLayout(barra);

    // Going back does not save the page. Changes made through the data set stay pending in it,
    // while text held only in a widget is replaced when its page is loaded again.
    connect(BT_ANT, &QPushButton::clicked, this, [this] {
        MudaPagina(false);
        CarregaPagina();
        AjustaBotoes();
    });
    // The order matters: MudaPagina sets the current index that CarregaPagina and AjustaBotoes
    // read, and a failed save leaves the user on the page with the input intact.
    connect(BT_PRO, &QPushButton::clicked, this, [this] {
        if (!GravaPagina())
            return;
        MudaPagina(true);
        CarregaPagina();
        AjustaBotoes();
    });
    // Closes only after a successful save, so done() then has no unposted general data of that
    // page to throw away.
    connect(BT_FIM, &QPushButton::clicked, this, [this] {
        if (GravaPagina())
            accept();
    });
    // Rejecting ends in done(), which cancels a pending edit; pages saved earlier remain saved.
    connect(BT_CAN, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 560);
}

QWidget *TFR_AssConAd::montaDadosGerais()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsDadosGerais"));
    auto *lp = new QVBoxLayout(pagina);
    pnlDadosGerais = new QGroupBox(pagina);
    pnlDadosGerais->setObjectName(QStringLiteral("pnlDadosGerais"));
    lp->addWidget(pnlDadosGerais);
    auto *g = new QGridLayout(pnlDadosGerais);

    const auto rotulo = [this](const char *texto, QWidget *para) {
        auto *l = new QLabel(QString::fromUtf8(texto), pnlDadosGerais);
        l->setBuddy(para);
        return l;
    };
    medCodigo = new MaskEdit(pnlDadosGerais);
    medCodigo->setObjectName(QStringLiteral("medCodigo"));
    ckbDigLivre = new QCheckBox(QStringLiteral("Digitação livre p/o código do contrato"), pnlDadosGerais);
    ckbDigLivre->setObjectName(QStringLiteral("ckbDigLivre"));
    spbRecalcCodigo = new QToolButton(pnlDadosGerais);
    spbRecalcCodigo->setObjectName(QStringLiteral("spbRecalcCodigo"));
    spbRecalcCodigo->setText(QStringLiteral("..."));
    spbRecalcCodigo->setToolTip(QStringLiteral("Recalcular código para o contrato"));
    medData = new MaskEdit(QStringLiteral(R"(99\/99\/9999;_)"), pnlDadosGerais);
    medData->setObjectName(QStringLiteral("medData"));
    edtDiaPrestacao = new QLineEdit(pnlDadosGerais);
    edtDiaPrestacao->setObjectName(QStringLiteral("edtDiaPrestacao"));
    edtDiaPrestacao->setMaxLength(2);
    edtTaxaAdm = new QLineEdit(pnlDadosGerais);
    edtTaxaAdm->setObjectName(QStringLiteral("edtTaxaAdm"));
    edtDataAprovacao = new QLineEdit(pnlDadosGerais);
    edtDataAprovacao->setObjectName(QStringLiteral("edtDataAprovacao"));
    edtDataAprovacao->setEnabled(false);
    lbSituacao = new QLabel(pnlDadosGerais);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    mmObservacao = new QPlainTextEdit(pnlDadosGerais);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    mmObservacao->setMaximumHeight(60);

    // l is the current grid row; the last widget placed in a row advances it, so a field added to
    // a row must go before that l++.
    int l = 0;
    g->addWidget(rotulo("Código do contrato", medCodigo), l, 0);
    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(medCodigo);
    linhaCodigo->addWidget(spbRecalcCodigo);
    linhaCodigo->addWidget(ckbDigLivre);
    g->addLayout(linhaCodigo, l++, 1, 1, 3);
    g->addWidget(rotulo("Data do Contrato", medData), l, 0);
    g->addWidget(medData, l, 1);
    g->addWidget(new QLabel(QStringLiteral("Situação do contrato"), pnlDadosGerais), l, 2);
    g->addWidget(lbSituacao, l++, 3);
    g->addWidget(rotulo("Prestar contas todo dia", edtDiaPrestacao), l, 0);
    g->addWidget(edtDiaPrestacao, l, 1);
    g->addWidget(rotulo("Aprovado em", edtDataAprovacao), l, 2);
    g->addWidget(edtDataAprovacao, l++, 3);
    g->addWidget(rotulo("Taxa de Administração Padrão", edtTaxaAdm), l, 0);
    g->addWidget(edtTaxaAdm, l++, 1);

    rgRestauracao = grupoSimNaoAdm(pnlDadosGerais, "rgRestauracao", "Garantia de Restauração?");
    rgAluguel = grupoSimNaoAdm(pnlDadosGerais, "rgAluguel", "Garantia de Aluguel?");
    rgEncargos = grupoSimNaoAdm(pnlDadosGerais, "rgEncargos", "Garantia de Encargos?");
    rgComEncargos = grupoSimNaoAdm(pnlDadosGerais, "rgComEncargos", "Comissão incide nos Encargos?");
    rgComVistoria = grupoSimNaoAdm(pnlDadosGerais, "rgComVistoria", "Comissão incide na Vistoria?");
    rgPlacas = grupoSimNaoAdm(pnlDadosGerais, "rgPlacas", "Placas por conta da Adm.?");
    rgAnuncio = grupoSimNaoAdm(pnlDadosGerais, "rgAnuncio", "Anúncio por conta da Adm.?");
    rgLimiteGarantia = new RadioGroup(QStringLiteral("Limite da Garantia"), pnlDadosGerais);
    rgLimiteGarantia->setObjectName(QStringLiteral("rgLimiteGarantia"));
    rgLimiteGarantia->setItems({QStringLiteral("Ilimitada"), QStringLiteral("Limitada            Meses")});
    // As a child of the radio group this box is disabled along with it. The user can type months
    // only when both the group and the box are enabled.
    edtMesesGarantia = new QLineEdit(rgLimiteGarantia);
    edtMesesGarantia->setObjectName(QStringLiteral("edtMesesGarantia"));
    edtMesesGarantia->setFixedWidth(40);
    if (auto *lay = rgLimiteGarantia->layout())
        lay->addWidget(edtMesesGarantia);
    ckbRepassaJuros = new QCheckBox(QStringLiteral("Repassa Juros"), pnlDadosGerais);
    ckbRepassaJuros->setObjectName(QStringLiteral("ckbRepassaJuros"));
    ckbRepassaMulta = new QCheckBox(QStringLiteral("Repassa Multa"), pnlDadosGerais);
    ckbRepassaMulta->setObjectName(QStringLiteral("ckbRepassaMulta"));

    g->addWidget(rgRestauracao, l, 0, 1, 2);
    g->addWidget(rgAluguel, l++, 2, 1, 2);
    g->addWidget(rgEncargos, l, 0, 1, 2);
    g->addWidget(rgLimiteGarantia, l++, 2, 1, 2);
    g->addWidget(rgComEncargos, l, 0, 1, 2);
    auto *repasses = new QHBoxLayout;
    repasses->addWidget(ckbRepassaJuros);
    repasses->addWidget(ckbRepassaMulta);
    g->addLayout(repasses, l++, 2, 1, 2);
    g->addWidget(rgComVistoria, l, 0, 1, 2);
    g->addWidget(rgPlacas, l++, 2, 1, 2);
    g->addWidget(rgAnuncio, l++, 0, 1, 2);

    auto *extra = new QHBoxLayout;
    medNumParcCex = new QLineEdit(pnlDadosGerais);
    medNumParcCex->setObjectName(QStringLiteral("medNumParcCex"));
    medTaxaCex = new QLineEdit(pnlDadosGerais);
    medTaxaCex->setObjectName(QStringLiteral("medTaxaCex"));
    extra->addWidget(new QLabel(QStringLiteral("Sobre a Parcela"), pnlDadosGerais));
    extra->addWidget(medNumParcCex);
    extra->addWidget(new QLabel(QStringLiteral("Taxa"), pnlDadosGerais));
    extra->addWidget(medTaxaCex);
    extra->addWidget(new QLabel(QStringLiteral("%"), pnlDadosGerais));
    g->addLayout(extra, l++, 0, 1, 4);
    g->addWidget(rotulo("Observação ", mmObservacao), l, 0);
    g->addWidget(mmObservacao, l++, 1, 1, 3);

    // Item 0 is "Sim" and becomes 1, item 1 becomes 0. While mostraRadios is filling the groups
    // m_mostrando is true, and without that test showing a contract would edit it.
    connect(rgAluguel, &RadioGroup::itemIndexChanged, this, [this](int i) {
        if (!m_mostrando && i >= 0)
            GarantiaAluguelMudou(i == 0 ? 1 : 0);
    });
    // Item 0, "Ilimitada", becomes 1 and item 1 becomes 0, under the same guard against changes
    // made by the display.
    connect(rgLimiteGarantia, &RadioGroup::itemIndexChanged, this, [this](int i) {
        if (!m_mostrando && i >= 0)
            LimiteGarantiaMudou(i == 0 ? 1 : 0);
    });
    // clicked fires for the user's action only, so the setChecked calls made by this class do not
    // come back here.
    connect(ckbDigLivre, &QCheckBox::clicked, this, &TFR_AssConAd::DigitacaoLivreMudou);
    connect(spbRecalcCodigo, &QToolButton::clicked, this, &TFR_AssConAd::RecalculaCodigo);
    // The other Sim/Não groups write their column on the user's choice.
    const std::pair<RadioGroup *, const char *> simples[] = {
        {rgRestauracao, "CTA_TIP_RES"}, {rgEncargos, "CTA_TIP_ENC"}, {rgComEncargos, "CTA_TIP_COM_ENC"},
        {rgComVistoria, "CTA_TIP_COM_VIS"}, {rgPlacas, "CTA_TIP_DEB_PLA"}, {rgAnuncio, "CTA_TIP_ANU_ALU"}};
    // rgAnuncio shares CTA_TIP_ANU_ALU with the list on page 2. It writes 1 or 0, and when the
    // column holds 2 it shows neither choice.
    for (const auto &[grupo, coluna] : simples) {
        const QString nome = QLatin1String(coluna);
        // nome is captured by value because the table of pairs is gone by the time the user
        // clicks.
        connect(grupo, &RadioGroup::itemIndexChanged, this, [this, nome](int i) {
            if (m_mostrando || i < 0 || !m_dm || !m_dm->Vivo() || !m_dm->QR_CONAD.active())
                return;
            // The row has to be in Edit or Insert before a column can be set.
            editaSeNavegando();
            m_dm->QR_CONAD.setValue(nome, i == 0 ? 1 : 0);
        });
    }
    return pagina;
}

QWidget *TFR_AssConAd::montaIndicador()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsIndicador"));
    auto *lp = new QVBoxLayout(pagina);
    gbIndicador = new QGroupBox(QStringLiteral("Indicador"), pagina);
    gbIndicador->setObjectName(QStringLiteral("gbIndicador"));
    auto *l = new QHBoxLayout(gbIndicador);
    edIndicador = new QLineEdit(gbIndicador);
    edIndicador->setObjectName(QStringLiteral("edIndicador"));
    // The box shows a name only. The key that will be saved is in m_isnIndicador, so the two are
    // changed together, by the picker or the clear button.
    edIndicador->setReadOnly(true);
    btLocalizarIndicador = new QToolButton(gbIndicador);
    btLocalizarIndicador->setObjectName(QStringLiteral("btLocalizarIndicador"));
    btLocalizarIndicador->setText(QStringLiteral("..."));
    btLocalizarIndicador->setToolTip(QStringLiteral("Localizar indicador"));
    btApagarIndicador = new QToolButton(gbIndicador);
    btApagarIndicador->setObjectName(QStringLiteral("btApagarIndicador"));
    btApagarIndicador->setText(QStringLiteral("X"));
    btApagarIndicador->setToolTip(QStringLiteral("Apagar o campo indicador"));
    l->addWidget(edIndicador, 1);
    l->addWidget(btLocalizarIndicador);
    l->addWidget(btApagarIndicador);
    lp->addWidget(gbIndicador);
    lp->addStretch();
    connect(btLocalizarIndicador, &QToolButton::clicked, this, &TFR_AssConAd::LocalizaIndicador);
    connect(btApagarIndicador, &QToolButton::clicked, this, &TFR_AssConAd::ApagaIndicador);
    return pagina;
}

QWidget *TFR_AssConAd::montaAnuncio()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsDadosAnuncio"));
    auto *lp = new QVBoxLayout(pagina);
    rgTipoAnuncio = new RadioGroup(QStringLiteral("Tipo"), pagina);
    rgTipoAnuncio->setObjectName(QStringLiteral("rgTipoAnuncio"));
    rgTipoAnuncio->setItems({QStringLiteral("Anunciar Indefinidamente"), QStringLiteral("Anunciar até data específica"),
                             QStringLiteral("Não Anunciar")});
    lp->addWidget(rgTipoAnuncio);
    lbDataAnuncio = new QLabel(QStringLiteral("Data Limite para Anuncio dos imóveis:"), pagina);
    lbDataAnuncio->setObjectName(QStringLiteral("lbDataAnuncio"));
    medDataAnuncio = new MaskEdit(QStringLiteral(R"(99\/99\/9999;_)"), pagina);
    medDataAnuncio->setObjectName(QStringLiteral("medDataAnuncio"));
    lbDataAnuncio->setBuddy(medDataAnuncio);
    lp->addWidget(lbDataAnuncio);
    lp->addWidget(medDataAnuncio);
    lp->addWidget(new QLabel(QStringLiteral("Debitar anúncio ao proprietário:"), pagina));
    cbDebitoAnuncio = new QComboBox(pagina);
    cbDebitoAnuncio->setObjectName(QStringLiteral("cbDebitoAnuncio"));
    // The order carries meaning: mostraDebitoAnuncio maps the column values 1 to 4 onto items 0 to
    // 3.
    cbDebitoAnuncio->addItems({QStringLiteral("Sempre"), QStringLiteral("Nunca"), QStringLiteral("Ao Alugar/Vender"),
                               QStringLiteral("Em caso de Rescisão")});
    lp->addWidget(cbDebitoAnuncio);
    lp->addStretch();
    connect(rgTipoAnuncio, &RadioGroup::itemIndexChanged, this, [this](int i) {
        if (m_mostrando || i < 0 || !m_dm || !m_dm->QR_CONAD.active())
            return;
        // Column value for each item: indefinitely is 1, until a date is 2, no advertising is 0.
        // mostraRadios holds the reverse mapping and must change with it.
        const int valores[] = {1, 2, 0};
        if (m_dm->Vivo()) {
            editaSeNavegando();
            m_dm->QR_CONAD.setValue(QStringLiteral("CTA_TIP_ANU_ALU"), valores[i]);
        }
        // Also called when nothing was written, so that the date box follows the column's value.
        TipoAnuncioMudou();
    });
    return pagina;
}

// ---- start --------------------------------------------------------------------------

void TFR_AssConAd::AtivaPagina(int pagina)
{
    // The request is remembered even when it is out of range; in that case the visible page does
    // not change.
    m_paginaPedida = pagina;
    if (pagina >= 0 && pagina < NB_ASS->count()) {
        NB_ASS->setCurrentIndex(pagina);
        lbTitulo->setText(QString::fromUtf8(kTitulosPaginaAdm[pagina]));
    }
}

// The caller sets IsnContrato and ModoDocumento beforehand: both are read here, the first as the
// key to open in mode 1.
void TFR_AssConAd::IniciaAssistente(int modo)
{
    m_modo = modo;
    m_dm = std::make_unique<TDmConAd>();
    m_dm->ModoDocumento = ModoDocumento;
    DataSet &c = m_dm->QR_CONAD;
    connect(&c, &DataSet::fieldChanged, this, [this](const QString &campo) {
        // TipoAnuncioMudou sets other columns but not this one, so the signals it causes do not
        // lead back into it.
        if (campo == QLatin1String("CTA_TIP_ANU_ALU"))
            TipoAnuncioMudou();
        // Keeps the groups in line with changes made by code, except while mostraRadios itself is
        // running.
        if (!m_mostrando)
            mostraRadios();
    });
    connect(&c, &DataSet::recordChanged, this, [this] { mostraRadios(); });
    delete m_binder;
    m_binder = new DataSetBinder(&c, this);
    // These boxes read and write their columns by themselves. Whatever is not listed here has to
    // be loaded and saved explicitly by the page methods.
    m_binder->bind(medData, QStringLiteral("CTA_DAT"));
    m_binder->bind(edtDiaPrestacao, QStringLiteral("CTA_NUM_DIA"));
    m_binder->bind(edtTaxaAdm, QStringLiteral("CTA_VAL_COM_ALU"));
    m_binder->bind(edtDataAprovacao, QStringLiteral("CTA_DAT_APR"));
    m_binder->bind(mmObservacao, QStringLiteral("CTA_OBS"));
    m_binder->bind(edtMesesGarantia, QStringLiteral("CTA_QTD_MES_GAR"));
    m_binder->bind(ckbRepassaJuros, QStringLiteral("CTA_TIP_REP_JUR"));
    m_binder->bind(ckbRepassaMulta, QStringLiteral("CTA_TIP_REP_MUL"));
    m_binder->bind(medDataAnuncio, QStringLiteral("CTA_DAT_ANU_ALU"));
    // Mode 1 opens the existing contract at once. Otherwise only the key 0 is set, and
    // CarregaDadosGerais opens the set and, when IsnContrato holds no key either, appends the new
    // row.
    if (modo == 1) {
        c.param(QStringLiteral("CTA_ISN")) = IsnContrato;
        c.open();
    } else {
        c.param(QStringLiteral("CTA_ISN")) = 0;
        AtivaPagina(0);
    }
}

void TFR_AssConAd::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt sends a show event again when a window is restored or shown once more; the flag stops
    // such an event from reloading the pages over the user's input.
    if (m_mostrado || !m_dm)
        return;
    m_mostrado = true;
    m_imoveisGravados = false;
    // Loaded even when another page is in front, because it opens QR_CONAD and sets m_copiaReneg,
    // which the navigation needs.
    CarregaDadosGerais();
    if (NB_ASS->currentIndex() != 0)
        CarregaPagina();
    AjustaBotoes();
}

void TFR_AssConAd::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {   // help context 153: no help file ships with this program
        e->accept();
        return;
    }
    // Enter moves to the next field as Tab does, except in the notes box, where it belongs to the
    // text. Marking the event as handled by returning early also keeps QDialog from looking for a
    // default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFR_AssConAd::done(int r)
{
    // Accept, reject, Escape and closing the window come through here, so a row left in Edit or
    // Insert is released whichever way the dialog ends.
    if (m_dm && editandoContratoAdm(m_dm->QR_CONAD))
        m_dm->QR_CONAD.cancel();   // an unposted edit is discarded
    QDialog::done(r);
}

// ---- general data ----------------------------------------------------------------------

bool TFR_AssConAd::codigoPodeSerDigitado() const
{
    // Both conditions are needed: the user's right to type a code, and a contract that is not a
    // renegotiation copy, whose code stays fixed.
    return fgPermiteDigitarCodigoContrato() && !m_copiaReneg;
}

void TFR_AssConAd::editaSeNavegando()
{
    DataSet &c = m_dm->QR_CONAD;
    // Nothing happens when the row is already in Edit or Insert, so this can be called before each
    // change. An empty set gets a new row because there is none to edit. The caller must have
    // checked that m_dm exists.
    if (c.state() == DataSet::State::Browse) {
        if (c.isEmpty())
            c.append();
        else
            c.edit();
    }
}

void TFR_AssConAd::geraCodigo()
{
    // The numbering is read again first because the mask and the number used on the next line are
    // globals that other work may have moved on.
    fgCarregaNumeracaoContratos();
    const CodigoContrato codigo = fgMontaCodigoContrato(kContratoAdministracao, gMascaraCodigoCta, gNumeroAtualCta);
    medCodigo->setReadOnly(true);
    medCodigo->showWhole(codigo.mascaraEdicao, codigo.codigo, codigo.codigo);
    // These two values work as a pair: as long as the box still shows m_codigoMostrado,
    // GravaDadosGerais stores m_codigoGuardado and does not read the code back through the mask.
    m_codigoGuardado = codigo.codigo;
    m_codigoMostrado = medCodigo->text();
    spbRecalcCodigo->setEnabled(false);
    // 2 marks a generated code whose number is not yet claimed; GravaDadosGerais claims it after
    // posting. 1 marks a code that claims none, being typed, already stored or already counted.
    m_estadoCodigo = 2;
}

void TFR_AssConAd::CarregaDadosGerais()
{
    try {
        DataSet &c = m_dm->QR_CONAD;
        if (!c.active())
            c.open();
        // A null column reads as 0, so a contract that did not come from a renegotiation gives
        // false.
        m_copiaReneg = c.value(QStringLiteral("CTA_ISN_NEG")).toInt() >= 1;
        if (m_copiaReneg)
            medCodigo->setReadOnly(true);
        if (m_dm->Vivo()) {
            // Free typing is offered only where numbers are generated; without automatic numbering
            // the code is typed anyway.
            ckbDigLivre->setEnabled(codigoPodeSerDigitado() && gGeraNumeroAutomatico);
        } else {
            ckbDigLivre->setChecked(false);
            ckbDigLivre->setEnabled(false);
        }
        // Sets the state of the whole panel first, and the finer rules for single boxes follow
        // below.
        aplicaEditavel();
        mostraDebitoAnuncio();

        // An existing contract is one opened in mode 1 or any other with a key. After the first
        // save GravaDadosGerais sets mode 1, so coming back to this page loads the row instead of
        // appending another.
        if (m_modo == 1 || IsnContrato > 0) {
            if (m_modo == 1 && !m_copiaReneg) {
                // The row goes into Edit on loading, so that the bound boxes accept typing
                // straight away.
                if (m_dm->Vivo() && c.state() == DataSet::State::Browse && !c.isEmpty())
                    c.edit();
                m_estadoCodigo = 1;
                // The mask puts the code's literals back around its digits; a code the mask
                // cannot hold (one from before today's mask) is shown as it stands.
                const QString guardado = c.text(QStringLiteral("CTA_DES"));
                // The text is reduced to digits before the mask is applied: A000123/2024 becomes
                // 0001232024, and the mask adds the letter and the slash again. With an empty mask
                // the stored text is passed as it is.
                const QString mascara = gGeraNumeroAutomatico ? QStringLiteral(R"(\A######\/####;0;_)") : gMascaraCodigoCta;
                medCodigo->showWhole(mascara, mascara.isEmpty() ? guardado : fgSomenteNumeros(guardado), guardado);
            } else {
                // A renegotiation copy, or a contract opened by key outside mode 1, shows its code
                // without a mask, exactly as stored.
                medCodigo->setEditMask(QString());
                medCodigo->setText(c.text(QStringLiteral("CTA_DES")));
            }
            m_codigoGuardado = c.text(QStringLiteral("CTA_DES"));
            m_codigoMostrado = medCodigo->text();
        } else {
            // A row still being inserted is kept, so loading the page again does not start a
            // second one.
            if (c.state() != DataSet::State::Insert)
                c.append();
            // Status 0 is the one shown as "Em elaboração".
            c.setValue(QStringLiteral("CTA_STA"), 0);
            if (gGeraNumeroAutomatico) {
                geraCodigo();
            } else {
                m_estadoCodigo = 1;
                medCodigo->setEditMask(gMascaraCodigoCta);
                medCodigo->setReadOnly(false);
                // With nothing remembered, the code counts as touched and GravaDadosGerais reads
                // what the user typed.
                m_codigoGuardado.clear();
            }
        }
        // Read again because the branches above may have appended a row. From here on any value
        // that is not null marks a copy.
        m_copiaReneg = !c.value(QStringLiteral("CTA_ISN_NEG")).isNull();

        // The guarantees.
        if (c.value(QStringLiteral("CTA_TIP_ALU")).toInt() == 1 && !c.value(QStringLiteral("CTA_TIP_ALU")).isNull()) {
            m_dm->Exige(QStringLiteral("CTA_TIP_GAR_ILIM"), true);
            rgLimiteGarantia->setEnabled(m_dm->Vivo());
            // A null limit reads as 0 and so counts as limited: the months are then required and
            // their box is open.
            const bool ilimitada = c.value(QStringLiteral("CTA_TIP_GAR_ILIM")).toInt() == 1;
            m_dm->Exige(QStringLiteral("CTA_QTD_MES_GAR"), !ilimitada);
            edtMesesGarantia->setEnabled(!ilimitada && m_dm->Vivo());
            // With a rent guarantee the pass-through of interest and fines does not apply.
            // GarantiaAluguelMudou enforces the same rule when the user changes the choice, so
            // both places must agree.
            ckbRepassaJuros->setChecked(false);
            ckbRepassaMulta->setChecked(false);
            ckbRepassaJuros->setEnabled(false);
            ckbRepassaMulta->setEnabled(false);
        } else {
            // Without a rent guarantee, also when the question is unanswered, the two pass-through
            // columns become required and the limit is closed.
            m_dm->Exige(QStringLiteral("CTA_TIP_REP_MUL"), true);
            m_dm->Exige(QStringLiteral("CTA_TIP_REP_JUR"), true);
            ckbRepassaJuros->setEnabled(m_dm->Vivo());
            ckbRepassaMulta->setEnabled(m_dm->Vivo());
            rgLimiteGarantia->setEnabled(false);
            edtMesesGarantia->setEnabled(false);
        }
        m_dm->Exige(QStringLiteral("CTA_VAL_COM_ALU"), true);
        m_dm->Exige(QStringLiteral("CTA_VAL_COM_VEN"), false);
        m_dm->Exige(QStringLiteral("CTA_TIP_COM_VEN"), false);

        medNumParcCex->clear();
        medTaxaCex->clear();
        const int chave = c.value(QStringLiteral("CTA_ISN")).toInt();
        // A new row has no key yet, and null reads as 0, so the lookup is left out and the two
        // boxes stay empty.
        if (chave > 0) {
            PoolQuery q;
            q->sql(QStringLiteral(" Select * from tab_cex where CTA_ISN = :pCtaIsn "));
            q->param(QStringLiteral("pCtaIsn")) = chave;
            q->open();
            if (!q->eof()) {
                medNumParcCex->setText(q->field(QStringLiteral("CEX_NUM_PAR")).asString());
                const Field &v = q->field(QStringLiteral("CEX_VAL"));
                // Null gives an empty box and zero shows as a number; the difference matters on
                // saving, where an empty box clears the column.
                medTaxaCex->setText(v.isNull() ? QString() : v.asCurrency().toPlain());
            }
        }
        mostraRadios();
    } catch (const std::exception &e) {
        // The error stops here: it is logged and shown, and the dialog stays open with whatever
        // was loaded before the failure.
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando dados gerais do contrato .. ") + erro);
        ui::showMessage(QStringLiteral("Erro carregando dados do contrato .. ") + erro, kErroAdm, ui::Icon::Error);
    }
}

void TFR_AssConAd::aplicaEditavel()
{
    const bool vivo = m_dm && m_dm->Vivo();
    // Disabling a group box blocks everything inside it, while each child keeps its own setting
    // for when the group is enabled again.
    pnlDadosGerais->setEnabled(vivo);
    gbIndicador->setEnabled(vivo);
    rgTipoAnuncio->setEnabled(vivo);
    medDataAnuncio->setReadOnly(!vivo);
    cbDebitoAnuncio->setEnabled(true);
    aplicaEditavelImoveis();
}

void TFR_AssConAd::mostraRadios()
{
    if (!m_dm || !m_dm->QR_CONAD.active())
        return;
    const DataSet &c = m_dm->QR_CONAD;
    // setItemIndex raises the same signal as a click. The flag makes the handlers ignore it, so it
    // must be set before the first group and cleared after the last.
    m_mostrando = true;
    const std::pair<RadioGroup *, const char *> grupos[] = {
        {rgRestauracao, "CTA_TIP_RES"}, {rgAluguel, "CTA_TIP_ALU"},         {rgEncargos, "CTA_TIP_ENC"},
        {rgComEncargos, "CTA_TIP_COM_ENC"}, {rgComVistoria, "CTA_TIP_COM_VIS"}, {rgPlacas, "CTA_TIP_DEB_PLA"},
        {rgAnuncio, "CTA_TIP_ANU_ALU"},  {rgLimiteGarantia, "CTA_TIP_GAR_ILIM"}};
    for (const auto &[grupo, coluna] : grupos)
        grupo->setItemIndex(itemSimNaoAdm(c.value(QLatin1String(coluna))));
    const QVariant tipo = c.value(QStringLiteral("CTA_TIP_ANU_ALU"));
    // Reverses the table of page 2: 1 gives item 0, 2 gives item 1 and 0 gives item 2. Null is
    // tested first, since as 0 it would select "Não Anunciar".
    rgTipoAnuncio->setItemIndex(tipo.isNull() ? -1 : tipo.toInt() == 1 ? 0 : tipo.toInt() == 2 ? 1 : tipo.toInt() == 0 ? 2 : -1);
    lbSituacao->setText(TDmConAd::TextoSituacao(c.value(QStringLiteral("CTA_STA"))));
    m_mostrando = false;
}

void TFR_AssConAd::mostraDebitoAnuncio()
{
    // The values 1 to 4 select items 0 to 3. Null reads as 0 and, like any other value, leaves the
    // list without a selection.
    const int v = m_dm->QR_CONAD.value(QStringLiteral("CTA_TIP_DEB_ANL")).toInt();
    cbDebitoAnuncio->setCurrentIndex(v >= 1 && v <= 4 ? v - 1 : -1);
}

void TFR_AssConAd::GarantiaAluguelMudou(int valor)
{
    if (!m_dm || !m_dm->Vivo())
        return;
    DataSet &c = m_dm->QR_CONAD;
    editaSeNavegando();
    c.setValue(QStringLiteral("CTA_TIP_ALU"), valor);
    // A guaranteed rent sets both pass-through columns to 0 and asks for the kind of limit. The
    // months become required only once the user picks a limited guarantee, in LimiteGarantiaMudou.
    if (valor == 1) {
        c.setValue(QStringLiteral("CTA_TIP_REP_MUL"), 0);
        c.setValue(QStringLiteral("CTA_TIP_REP_JUR"), 0);
        m_dm->Exige(QStringLiteral("CTA_TIP_REP_MUL"), false);
        m_dm->Exige(QStringLiteral("CTA_TIP_REP_JUR"), false);
        m_dm->Exige(QStringLiteral("CTA_TIP_GAR_ILIM"), true);
        m_dm->Exige(QStringLiteral("CTA_QTD_MES_GAR"), false);
        ckbRepassaJuros->setEnabled(false);
        ckbRepassaMulta->setEnabled(false);
        rgLimiteGarantia->setEnabled(true);
    } else {
        m_dm->Exige(QStringLiteral("CTA_TIP_REP_MUL"), true);
        m_dm->Exige(QStringLiteral("CTA_TIP_REP_JUR"), true);
        ckbRepassaJuros->setEnabled(true);
        ckbRepassaMulta->setEnabled(true);
        // Without the guarantee both pass-throughs start as 1, which the user may change.
        c.setValue(QStringLiteral("CTA_TIP_REP_MUL"), 1);
        c.setValue(QStringLiteral("CTA_TIP_REP_JUR"), 1);
        // Cleared to null rather than 0, because 0 would mean a limited guarantee. With the column
        // empty, neither the limit nor the months may stay required.
        c.setValue(QStringLiteral("CTA_TIP_GAR_ILIM"), QVariant());
        m_dm->Exige(QStringLiteral("CTA_TIP_GAR_ILIM"), false);
        m_dm->Exige(QStringLiteral("CTA_QTD_MES_GAR"), false);
        rgLimiteGarantia->setEnabled(false);
        edtMesesGarantia->setEnabled(false);
    }
    // Brings the values set above into the bound boxes, so it has to follow the last setValue.
    m_binder->refresh();
    // The binder enables the boxes of writable fields: the guarantee decides here.
    ckbRepassaJuros->setEnabled(valor != 1);
    ckbRepassaMulta->setEnabled(valor != 1);
}

void TFR_AssConAd::LimiteGarantiaMudou(int valor)
{
    if (!m_dm || !m_dm->Vivo())
        return;
    DataSet &c = m_dm->QR_CONAD;
    editaSeNavegando();
    c.setValue(QStringLiteral("CTA_TIP_GAR_ILIM"), valor);
    if (valor == 1) {
        // An unlimited guarantee has no number of months, so an earlier one is removed before the
        // requirement is lifted.
        c.setValue(QStringLiteral("CTA_QTD_MES_GAR"), QVariant());
        m_dm->Exige(QStringLiteral("CTA_QTD_MES_GAR"), false);
        edtMesesGarantia->setEnabled(false);
    } else {
        m_dm->Exige(QStringLiteral("CTA_QTD_MES_GAR"), true);
        edtMesesGarantia->setEnabled(true);
    }
    m_binder->refresh();
    // Set again after the refresh because the binder may have enabled the box of a writable
    // column; the chosen limit has the last word.
    edtMesesGarantia->setEnabled(valor != 1);
}

void TFR_AssConAd::DigitacaoLivreMudou(bool marcada)
{
    // A renegotiation copy keeps its code, so neither free typing nor recalculation changes
    // anything for it.
    if (m_copiaReneg)
        return;
    ckbDigLivre->setChecked(marcada);
    medCodigo->setReadOnly(!marcada);
    if (marcada)
        medCodigo->setFocus();
    // A typed code must not use up a number of the automatic sequence. Unticking the box returns
    // to state 2, and saving then claims one.
    m_estadoCodigo = marcada ? 1 : 2;
}

void TFR_AssConAd::RecalculaCodigo()
{
    if (m_copiaReneg || !m_dm)
        return;
    DataSet &c = m_dm->QR_CONAD;
    if (c.state() == DataSet::State::Browse) {
        // In mode 0 a new row is begun even if the set holds one; in mode 1 the loaded contract is
        // edited and receives the new code.
        if (m_modo == 0 || c.isEmpty())
            c.append();
        else
            c.edit();
    }
    geraCodigo();
    // The new code is generated, so free typing is switched off. setChecked does not raise
    // clicked, and the state set by geraCodigo remains.
    ckbDigLivre->setChecked(false);
}

void TFR_AssConAd::TipoAnuncioMudou()
{
    if (!m_dm)
        return;
    DataSet &c = m_dm->QR_CONAD;
    const QVariant v = c.value(QStringLiteral("CTA_TIP_ANU_ALU"));
    // Null becomes -1 to keep an unanswered type apart from 0, which means no advertising.
    const int tipo = v.isNull() ? -1 : v.toInt();
    if (m_dm->Vivo() && c.active() && !c.isEmpty() && tipo >= 0) {
        if (c.state() == DataSet::State::Browse)
            c.edit();
        // Each type keeps only the column that fits it: 1 clears both the date and the value, 2
        // keeps the date, 0 keeps the value.
        if (tipo == 1 || tipo == 0)
            c.setValue(QStringLiteral("CTA_DAT_ANU_ALU"), QVariant());
        if (tipo == 1 || tipo == 2)
            c.setValue(QStringLiteral("CTA_VAL_ANU_ALU"), QVariant());
    }
    // Runs even when nothing may be written, so a contract that is only viewed shows the right
    // boxes as well.
    medDataAnuncio->setEnabled(tipo == 2);
    lbDataAnuncio->setEnabled(tipo == 2);
    cbDebitoAnuncio->setEnabled(true);
}

bool TFR_AssConAd::GravaDadosGerais()
{
    DataSet &c = m_dm->QR_CONAD;
    // A code the user left as shown is kept exactly as stored (or as built).
    const bool codigoIntocado = !m_codigoGuardado.isEmpty() && medCodigo->text() == m_codigoMostrado;
    if (!m_copiaReneg && !codigoIntocado) {
        // The text is taken under the old mask first, with its literals. The new mask keeps
        // literals, so text() then returns the code in the form it is stored, such as
        // A000123/2024. Reading after the change would mix the two forms.
        const QString atual = codigoComLiteraisAdm(medCodigo->editMask(), medCodigo->text());
        medCodigo->setEditMask(gGeraNumeroAutomatico ? QStringLiteral(R"(\A######\/####;1;_)")
                                                      : fgSubstituiCaractere(gMascaraCodigoCta, u'0', QStringLiteral("1")));
        medCodigo->setText(atual);
    }
    try {
        // Everything up to the commit belongs together: the row, the numbering and the extra
        // commission. A throw leaves this block before the commit is reached.
        OwnedTransaction tx(DM_GER->DB);
        if (c.state() == DataSet::State::Insert) {
            // A new contract gets its key before the duplicate test, which needs it. If the save
            // fails before the post, the row is still in Insert and the next try takes another
            // key.
            c.setValue(QStringLiteral("CTA_ISN"), fgPegaProximoIsn(QStringLiteral("CTA")));
            IsnContrato = c.value(QStringLiteral("CTA_ISN")).toInt();
        }
        const QString codigo = codigoIntocado ? m_codigoGuardado : medCodigo->text();
        {
            PoolQuery q;
            // The contract's own row is excluded, so saving it again with the same code does not
            // count as a duplicate.
            q->sql(QStringLiteral("Select * From TAB_CTA Where CTA_DES = :pCtaDes And CTA_ISN <> :pCtaIsn"));
            q->param(QStringLiteral("pCtaDes")) = codigo;
            q->param(QStringLiteral("pCtaIsn")) = c.value(QStringLiteral("CTA_ISN")).toInt();
            q->open();
            if (!q->eof()) {
                if (gGeraNumeroAutomatico) {
                    ui::showMessage(QStringLiteral("já existe Contrato de Administração com o código informado ..\r"
                                                   "Recalcule novo código para o contrato ou, caso o usuário tenha "
                                                   "direito, digite um novo código !!"),
                                    kErroAdm, ui::Icon::Error);
                    // geraCodigo disabled this button; it is opened again because the user now
                    // needs a way to get another code.
                    spbRecalcCodigo->setEnabled(true);
                    if (codigoPodeSerDigitado())
                        ckbDigLivre->setEnabled(true);
                } else {
                    ui::showMessage(QStringLiteral("já existe Contrato de Administração com o código informado !!"), kErroAdm,
                                    ui::Icon::Error);
                }
                // Leaves the save through the catch below, which shows this text as a second
                // message and returns false, so the wizard stays on the page.
                throw std::runtime_error("Os dados gerais não foram gravados: o código do contrato já existe.");
            }
        }
        // When Vivo() is false nothing is written, yet the method goes on and returns true, so the
        // user can still page through the contract.
        if (m_dm->Vivo()) {
            editaSeNavegando();
            if (editandoContratoAdm(c)) {
                // A renegotiation copy keeps the code it came with, whatever the box shows.
                if (!m_copiaReneg)
                    c.setValue(QStringLiteral("CTA_DES"), codigo);
                // One of the two types the search accepts (0 and 2).
                c.setValue(QStringLiteral("CTA_TIP_CON"), 0);
                m_dm->Exige(QStringLiteral("CTA_VAL_COM_ALU"), true);
                // The sale columns have no box on this page, so they are given fixed values, a
                // zero commission and a null type, and must not block the check of required
                // fields.
                c.setValue(QStringLiteral("CTA_VAL_COM_VEN"), QVariant::fromValue(Currency()));
                m_dm->Exige(QStringLiteral("CTA_VAL_COM_VEN"), false);
                c.setValue(QStringLiteral("CTA_TIP_COM_VEN"), QVariant());
                m_dm->Exige(QStringLiteral("CTA_TIP_COM_VEN"), false);
                // Uses the requirements set through Exige, so it has to come after the last of
                // them and before the post.
                if (!fgVerificaCamposObrigatorios(c.fields()))
                    throw std::runtime_error("Os dados gerais não foram gravados: há campo obrigatório não preenchido.");
                c.post();
                IsnContrato = c.value(QStringLiteral("CTA_ISN")).toInt();
                // The number is claimed only after the row is posted and only for a generated
                // code, so a failed save or a typed code does not use one up.
                if (gGeraNumeroAutomatico && m_estadoCodigo == 2 && !m_copiaReneg) {
                    fgIncrementaNumeracaoContrato(kContratoAdministracao);
                    m_estadoCodigo = 1;   // the code is kept: a second save claims no number
                }
            }

            // The extra commission.
            PoolQuery cex;
            // At most one commission row per contract is handled: the first one found is updated,
            // and a new one is inserted only when there is none.
            cex->sql(QStringLiteral("Select * from TAB_CEX where CTA_ISN = :pCtaIsn"));
            cex->param(QStringLiteral("pCtaIsn")) = IsnContrato;
            cex->open();
            const QString parcela = medNumParcCex->text().trimmed();
            const QString taxa = medTaxaCex->text().trimmed();
            // A rate that cannot be read as money is stored as zero.
            const auto valorTaxa = [&taxa]() { return Currency::parse(taxa).value_or(Currency()); };
            if (cex->eof()) {
                // A new row needs both values. An instalment without a rate, or a rate without an
                // instalment, is not stored.
                if (!taxa.isEmpty() && !parcela.isEmpty()) {
                    fgInsereComNovoIsn(QStringLiteral("CEX"), [&](int isn) {
                        PoolQuery ins;
                        ins->sql(QStringLiteral("INSERT INTO TAB_CEX (CEX_ISN, CTA_ISN, CEX_NUM_PAR, CEX_VAL) "
                                                "VALUES (:pCexIsn, :pCtaIsn, :pNumPar, :pVal)"));
                        ins->param(QStringLiteral("pCexIsn")) = isn;
                        ins->param(QStringLiteral("pCtaIsn")) = IsnContrato;
                        ins->param(QStringLiteral("pNumPar")) = parcela.toInt();
                        ins->param(QStringLiteral("pVal")) = valorTaxa();
                        ins->execSql();
                    });
                }
            } else {
                PoolQuery upd;
                upd->sql(QStringLiteral("UPDATE TAB_CEX SET CEX_NUM_PAR = :pNumPar, CEX_VAL = :pVal WHERE CEX_ISN = :pCexIsn"));
                // On an existing row an empty box clears its column to null. With both boxes empty
                // the row remains, holding two nulls.
                if (parcela.isEmpty())
                    upd->param(QStringLiteral("pNumPar")).clear();
                else
                    upd->param(QStringLiteral("pNumPar")) = parcela.toInt();
                if (taxa.isEmpty())
                    upd->param(QStringLiteral("pVal")).clear();
                else
                    upd->param(QStringLiteral("pVal")) = valorTaxa();
                upd->param(QStringLiteral("pCexIsn")) = cex->field(QStringLiteral("CEX_ISN")).asInteger();
                upd->execSql();
            }
        }
        // Reopened with IsnContrato because a new contract was opened with key 0. The set then
        // holds the row as the database returns it, in Browse, and reads it inside the same
        // transaction.
        if (!c.isEmpty()) {
            c.close();
            c.param(QStringLiteral("CTA_ISN")) = IsnContrato;
            c.open();
        }
        fgGravaLog(fgCarimbo() + QStringLiteral(" registro geral do contrato ") + codigo + QStringLiteral(" gravado ou visualizado "));
        tx.commit();
        // From here on the contract counts as existing, so returning to page 0 edits it instead of
        // appending another.
        m_modo = 1;
        return true;
    } catch (const std::exception &e) {
        mostraErroGravacao(e, QStringLiteral(" Erro tela fassconad linha 4047 .. "));
        return false;
    }
}

QString fgTextoErroGravacaoAdm(const QString &erro)
{
    return QStringLiteral("Erro") + QLatin1Char('\n') + erro;
}

void TFR_AssConAd::mostraErroGravacao(const std::exception &e, const QString &registro)
{
    const QString erro = QString::fromUtf8(e.what());
    ui::showMessage(fgTextoErroGravacaoAdm(erro), kErroAdm, ui::Icon::Error);
    fgGravaLog(fgCarimbo() + registro + erro);
}

// ---- indicator ---------------------------------------------------------------------------

void TFR_AssConAd::CarregaIndicador()
{
    DataSet &c = m_dm->QR_CONAD;
    DataSet &ind = m_dm->qryIndicador;
    // Closed first so that the new key takes effect: an open set still shows the person found
    // before.
    ind.close();
    // A contract without an indicator passes 0 here, and finding no row clears both the name and
    // the key.
    ind.param(QStringLiteral("pPesIsn")) = c.value(QStringLiteral("PES_ISN_IND")).toInt();
    ind.open();
    if (!ind.isEmpty()) {
        edIndicador->setText(ind.text(QStringLiteral("PES_NOM")).toUpper());
        m_isnIndicador = ind.value(QStringLiteral("PES_ISN")).toInt();
    } else {
        edIndicador->clear();
        m_isnIndicador = 0;
    }
    gbIndicador->setEnabled(m_dm->Vivo());
    // Opens the row for editing when the page loads; GravaIndicador does so again if it finds it
    // in Browse.
    if (m_dm->Vivo() && c.state() == DataSet::State::Browse && !c.isEmpty())
        c.edit();
}

// An empty result covers three cases alike: no permission, a cancelled picker and no person
// chosen. The records pass to the caller, who frees them by letting the vector go.
std::vector<std::unique_ptr<TRegPes>> TFR_AssConAd::escolhePessoas()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return {};
    TFR_LOCPES picker(this);
    picker.MostraPainelSelecao(true);
    if (picker.ShowModal() != mrOk)
        return {};
    return picker.TomaPessoas();
}

void TFR_AssConAd::LocalizaIndicador()
{
    auto pessoas = escolhePessoas();   // the picker's records, freed here
    if (pessoas.empty())
        return;
    // When several people are chosen the last one is used. The key and name are copied because the
    // records end with this method. Nothing reaches the data set until GravaIndicador.
    m_isnIndicador = pessoas.back()->PesIsn;
    edIndicador->setText(pessoas.back()->Nome.toUpper());
}

void TFR_AssConAd::ApagaIndicador()
{
    // Only the memory and the box are cleared; the contract loses its indicator when the page is
    // saved.
    m_isnIndicador = 0;
    edIndicador->clear();
}

bool TFR_AssConAd::GravaIndicador()
{
    // True although nothing is saved, so that a contract open for viewing does not block the way
    // to the next page.
    if (!m_dm->Vivo())
        return true;
    DataSet &c = m_dm->QR_CONAD;
    try {
        if (c.state() == DataSet::State::Browse)
            c.edit();
        // No indicator is stored as null, not as key 0.
        c.setValue(QStringLiteral("PES_ISN_IND"), m_isnIndicador > 0 ? QVariant(m_isnIndicador) : QVariant());
        c.post();
        return true;
    } catch (const std::exception &e) {
        // Shown as page 0 shows its failures, so the user does not move on believing it stored.
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tela fassconad linha 4099 .. ") + erro);
        ui::showMessage(fgTextoErroGravacaoAdm(erro), kErroAdm, ui::Icon::Error);
        return false;
    }
}

// ---- navigation --------------------------------------------------------------------------

void TFR_AssConAd::CarregaPagina()
{
    // The numbers follow the order of the addTab calls in montaTela.
    switch (NB_ASS->currentIndex()) {
    case 0: CarregaDadosGerais(); break;
    case 1: CarregaIndicador(); break;
    case 2: TipoAnuncioMudou(); break;
    case 3: CarregaImoveis(); break;
    case 4:
        // The excluded properties are shown after the current ones have been loaded too, since
        // this page can be reached without passing page 3.
        CarregaImoveis();
        CarregaImoveisExcluidos();
        break;
    case 5: CarregaProprietarios(); break;
    case 6: CarregaPaginaGeracao(); break;
    default: break;
    }
}

bool TFR_AssConAd::GravaPagina()
{
    switch (NB_ASS->currentIndex()) {
    case 0: return GravaDadosGerais();
    case 1: return GravaIndicador();
    // False keeps the dialog on this page. The tables of MudaPagina do not lead here, so it is
    // shown only through a direct call of AtivaPagina.
    case 2: return false;
    case 3: return GravaImoveis();
    case 5: return GravaProprietarios();
    case 6: return GravaParametrosModelo();
    default: return true;   // page 4 writes at once
    }
}

void TFR_AssConAd::MudaPagina(bool avanca)
{
    // Target page for each current page, with -1 for no move. Forward from 0 the path is 1, 3, 5,
    // 6, and back from 6 it is 5, 3, 1, 0; pages 2 and 4 are passed over.
    static const int kAvancaAdm[] = {1, 3, -1, 5, 5, 6, -1};
    static const int kVoltaAdm[] = {-1, 0, -1, 1, 3, 3, 5};
    const int atual = NB_ASS->currentIndex();
    if (atual < 0 || atual > 6)
        return;
    // The detour below applies only between pages 3 and 5. Because of the order of its tests,
    // CarregaImoveisExcluidos runs only for a renegotiation copy on that step. From page 4 the
    // tables lead on to 5 or back to 3.
    int destino = avanca ? kAvancaAdm[atual] : kVoltaAdm[atual];
    // A renegotiation copy with excluded properties passes through their page.
    if (((avanca && atual == 3) || (!avanca && atual == 5)) && m_copiaReneg && CarregaImoveisExcluidos())
        destino = 4;
    if (destino >= 0)
        AtivaPagina(destino);
}

void TFR_AssConAd::AjustaBotoes()
{
    const int p = NB_ASS->currentIndex();
    BT_PRO->setEnabled(p != 6);
    BT_ANT->setEnabled(p != 0);
    // In document mode the last page offers the way back only while the status is below 2, that is
    // while the contract is being drawn up or is a proposal. This overrides the general rule just
    // above.
    if (ModoDocumento && p == 6 && m_dm)
        BT_ANT->setEnabled(m_dm->QR_CONAD.value(QStringLiteral("CTA_STA")).toInt() < 2);
    const bool vivo = m_dm && m_dm->Vivo();
    // When the contract cannot be changed, pages 0 to 2 leave only the exit without saving, while
    // from page 3 on this button stays available.
    BT_FIM->setEnabled(vivo || p >= 3);
}
