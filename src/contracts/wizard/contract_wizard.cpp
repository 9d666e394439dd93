/*
 * Builds an eleven-page wizard dialog for a rent contract and runs part of its work: choosing
 * properties, totalling them, giving them a commercial activity and picking receipt messages. The
 * constructor creates the pages, fills two tables of member functions indexed by page number, then
 * adds the buttons; a step forward saves the page, moves, loads the next one and refreshes the
 * buttons. Edits to properties and messages go first to the vectors Imoveis and Mensagens, and the
 * visible lists are redrawn from them. Pickers of other modules come in as registered functions
 * and must be registered before their buttons can work. Change handlers stay quiet while
 * m_mostrando is set, and the data module is destroyed only after whatever is bound to it.
 */
#include "contracts/wizard/contract_wizard.h"

#include "contracts/data/instalment_rows.h"
#include "contracts/wizard/wizard_properties.h"

#include "contracts/wizard/wizard_shared.h"
#include "core/address/address_component.h"
#include "core/contracts/contract_numbering.h"
#include "core/forms/rights.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/reservations/reservation_pickers.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/dataset_grid.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QShortcut>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using assistente::kAtencao;

namespace {

// The static lives inside the function, so it is constructed on first use and a registration made
// during start-up of another module finds it ready. Registration assigns through the returned
// reference; until then the holder is empty and btIncluiMensagemClick reports the module as
// unavailable.
EscolheMensagensFn &escolheMensagens()
{
    static EscolheMensagensFn f;
    return f;
}
// Same arrangement for the commercial activities; spbAtividadeComercialClick tests the holder
// before calling it.
EscolheAtividadesFn &escolheAtividades()
{
    static EscolheAtividadesFn f;
    return f;
}
// Holds the question asked for a reserved property. While it is empty, btPesImoveisClick leaves
// reserved properties out instead of adding them unconfirmed.
ConfirmaReservaFn &confirmaReserva()
{
    static ConfirmaReservaFn f;
    return f;
}


// The literal is taken as UTF-8, so this source must stay saved in UTF-8 for the accents to
// survive. A null nome leaves the label without an object name, and findChild by name cannot reach
// it.
QLabel *rotulo(const char *texto, QWidget *parent, const char *nome = nullptr)
{
    auto *l = new QLabel(QString::fromUtf8(texto), parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

// The object name matters beyond styling: several controls are kept in no member, and the name is
// then the handle to them, as mostraBanco shows with lbBanco. Names must therefore stay unique
// within the dialog and change together with their lookups.
template <typename W>
W *controle(const char *nome, QWidget *parent)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// The order of itens is part of the data, not just of the layout: handlers store or compare the
// item index, so a new option goes at the end of the list unless those handlers change too.
RadioGroup *grupoRadio(const char *nome, const char *titulo, const QStringList &itens, QWidget *parent, int colunas = 1)
{
    auto *g = new RadioGroup(QString::fromUtf8(titulo), parent);
    g->setObjectName(QLatin1String(nome));
    g->setItems(itens);
    g->setColumns(colunas);
    return g;
}

} // namespace

// Asks for the position through pergunta and inserts a copy of m there. True means the caller may
// go on, both after an insertion and when the user cancelled; false is returned only for an
// unacceptable number, after the message, and mensagens is then untouched. The limit of three
// messages is not checked here but by the caller.
bool fgInsereMensagemNaSequencia(std::vector<TclMensagem> &mensagens, const TclMensagem &m,
                                 const std::function<std::optional<QString>(const QString &, const QString &)> &pergunta)
{
    const std::optional<QString> resposta = pergunta(QStringLiteral("Solicitação de sequencial"),
                                                     QStringLiteral("Digite o sequencial para exibição da mensagem "));
    if (!resposta)
        return true;   // the user gave up this message
    // toInt yields 0 for text that is no number, so the flag tells a failed conversion apart. " 2
    // " is accepted as 2 after trimming; "abc", an empty answer, "0" and "4" are refused.
    bool numero = false;
    const int sequencia = resposta->trimmed().toInt(&numero);
    if (!numero || sequencia < 1 || sequencia > 3) {
        ui::showMessage(QStringLiteral("É necessário informar um número de 1 a 3 !!"), kAtencao, ui::Icon::Error);
        return false;
    }
    TclMensagem nova = m;
    nova.Sequencia = sequencia;
    // The position is cut to the end of the list, because inserting beyond end() is undefined.
    // With an empty list and the answer 3, min(2, 0) gives position 0 while Sequencia stays 3;
    // with two messages and the answer 1 the new one goes to the front. The subtraction cannot
    // wrap, since sequencia is at least 1 here.
    const size_t posicao = std::min(size_t(sequencia - 1), mensagens.size());
    mensagens.insert(mensagens.begin() + std::ptrdiff_t(posicao), nova);
    return true;
}

// Keeps two answers apart that getText alone returns alike: Cancel gives nullopt, while OK on an
// empty field gives an empty string. fgInsereMensagemNaSequencia depends on the difference,
// skipping the message for the first and refusing the answer for the second.
std::optional<QString> fgPerguntaTextoLivre(QWidget *dono, const QString &titulo, const QString &texto)
{
    bool ok = false;
    const QString r = QInputDialog::getText(dono, titulo, texto, QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return r;
}

// A later registration replaces the earlier one, and an empty function switches the picker off
// again.
void fgRegistraEscolhaMensagens(EscolheMensagensFn escolhe)
{
    escolheMensagens() = std::move(escolhe);
}

// The registered function receives the wizard as its argument and returns the chosen activities;
// an empty result is taken as no choice.
void fgRegistraEscolhaAtividades(EscolheAtividadesFn escolhe)
{
    escolheAtividades() = std::move(escolhe);
}

// The function gets the wizard, the property's key and its description; returning false keeps that
// property out of the contract.
void fgRegistraReservasDoImovel(ConfirmaReservaFn confirma)
{
    confirmaReserva() = std::move(confirma);
}

// The order of construction matters. The tab pages must exist before the montaPagina calls fetch
// them by index, the liga calls come once all page widgets are there, and montaBotoes needs both
// the layout and the pages already placed, so that the button row lands underneath.
TFRASSCONLV::TFRASSCONLV(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRASSCONLV"));
    setWindowTitle(QStringLiteral("Assistente de Cadastro de Contrato de Locação"));
    auto *layout = new QVBoxLayout(this);
    NB_ASS = new QTabWidget(this);
    NB_ASS->setObjectName(QStringLiteral("NB_ASS"));
    NB_ASS->tabBar()->hide();   // the pages are walked with the buttons
    // The position in this array is the page number used by the widget(n) calls below and by
    // LoaderPagina and SalvadorPagina in ligaPaginas. Inserting a page in the middle shifts all
    // three, so they have to be renumbered together.
    const char *paginas[] = {"Geral", "Inquilinos / Compradores", "Imóveis", "Imóveis excluídos",
                             "DiferencaNegociacoes", "DadosFianca", "ResponsabilidadeEncargos",
                             "Parâmetros Financeiros", "Parcelas Aluguel", "Geração de contrato", "Resumo"};
    for (const char *pagina : paginas) {
        auto *p = new QWidget(NB_ASS);
        NB_ASS->addTab(p, QString::fromUtf8(pagina));
    }
    montaPaginaGeral(NB_ASS->widget(0));
    montaPaginaClientes(NB_ASS->widget(1));
    montaPaginaImoveis(NB_ASS->widget(2));
    montaPaginaExcluidos(NB_ASS->widget(3));
    montaPaginaDiferencas(NB_ASS->widget(4));
    montaPaginaFianca(NB_ASS->widget(5));
    montaPaginaEncargos(NB_ASS->widget(6));
    montaPaginaFinanceira(NB_ASS->widget(7));
    montaPaginaPlano(NB_ASS->widget(8));
    montaPaginaModelo(NB_ASS->widget(9));
    montaPaginaResumo(NB_ASS->widget(10));
    ligaPaginas();
    ligaPartes();
    ligaTermos();
    layout->addWidget(NB_ASS, 1);
    montaBotoes();
    resize(980, 660);

    // The question is held as a callable member, so btIncluiMensagemClick does not depend on a
    // real input box and another function can be put in its place. This default makes the wizard
    // the parent of the box.
    PerguntaTexto = [this](const QString &titulo, const QString &texto) {
        return fgPerguntaTextoLivre(this, titulo, texto);
    };

    IsnContrato = -1;
    gNumeracaoIncrementada = false;
    // Points to the wizard built last; the destructor clears it again only under the condition
    // tested there.
    FRASSCONLV = this;
    AtualizaBotoes();
}

// Child widgets are destroyed by the base class after this body has run, thus later than DM.
// Whatever holds on to the data module has to be let go here by hand, in this order, or it would
// be torn down against a deleted module.
TFRASSCONLV::~TFRASSCONLV()
{
    // The records the lists own.
    for (QTreeWidget *lista : {lsvClientes, lsvFiadores, lsvEncargos, lsvRespEncargos})
        fgLiberaObjetosListView(lista);
    // The binders and the address block let go of the data module before it goes.
    delete m_binderContrato;
    delete m_binderPlano;
    delete m_binderParametro;
    // The address block itself stays alive until the base destructor, so it is only detached: a
    // null destination replaces the one it had.
    if (clEndCorresp)
        clEndCorresp->DefineDestino(nullptr, CamposEndereco::correspondencia());
    // Deleted ahead of DM instead of being left to the later clean-up of child widgets; the
    // pointer is cleared so nothing running afterwards in this destructor can use it.
    delete dbgrParam;
    dbgrParam = nullptr;
    delete DM;
    // Another wizard may have been created in the meantime and have put itself into FRASSCONLV.
    // Clearing without the test would wipe that window's pointer.
    if (FRASSCONLV == this)
        FRASSCONLV = nullptr;
}

// Relies on the constructor having installed a QVBoxLayout: the static_cast below is unchecked, so
// changing the dialog's layout class means changing this method too.
void TFRASSCONLV::montaBotoes()
{
    auto *botoes = new QHBoxLayout;
    // Takes the member pointer by reference, so BT_ANT and the others are set inside the lambda.
    // The order of the calls is the order on screen.
    const auto botao = [&](QPushButton *&b, const char *nome, const char *texto) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default, so Enter pressed in an edit field would
        // click one of them. Here that could save a page or close the wizard.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    };
    botoes->addStretch();
    botao(BT_ANT, "BT_ANT", "< &Anterior");
    botao(BT_PRO, "BT_PRO", "&Gravar >");
    botao(BT_FIM, "BT_FIM", "G&ravar e Sair");
    botao(BT_CAN, "BT_CAN", "&Sair sem Gravar");
    static_cast<QVBoxLayout *>(layout())->addLayout(botoes);
    connect(BT_PRO, &QPushButton::clicked, this, &TFRASSCONLV::BT_PROClick);
    connect(BT_ANT, &QPushButton::clicked, this, &TFRASSCONLV::BT_ANTClick);
    connect(BT_FIM, &QPushButton::clicked, this, &TFRASSCONLV::BT_FIMClick);
    connect(BT_CAN, &QPushButton::clicked, this, &TFRASSCONLV::BT_CANClick);
}

// The counter linha moves the grid down one row at a time, so a row can be inserted without
// renumbering the rest. Fields such as dbedMulta and dbedJuros are kept in no member and have to
// be found by object name.
void TFRASSCONLV::montaPaginaGeral(QWidget *pagina)
{
    auto *grade = new QGridLayout(pagina);
    int linha = 0;
    grade->addWidget(rotulo("Código do contrato:", pagina, "lbCodigo"), linha, 0);
    medCodigo = controle<MaskEdit>("medCodigo", pagina);
    grade->addWidget(medCodigo, linha, 1);
    spbRecalcCodigo = controle<QToolButton>("spbRecalcCodigo", pagina);
    spbRecalcCodigo->setText(QStringLiteral("..."));
    spbRecalcCodigo->setToolTip(QStringLiteral("Recalcular código para o contrato"));
    spbRecalcCodigo->setEnabled(false);
    grade->addWidget(spbRecalcCodigo, linha, 2);
    lbStatus = controle<QLabel>("lbStatus", pagina);
    grade->addWidget(lbStatus, linha, 3);
    ++linha;
    ckbDigLivre = controle<QCheckBox>("ckbDigLivre", pagina);
    ckbDigLivre->setText(QStringLiteral("Digitação livre p/o código do contrato"));
    grade->addWidget(ckbDigLivre, linha, 1, 1, 3);
    ++linha;
    grade->addWidget(rotulo("Data do Contrato:", pagina, "lbDataProposta"), linha, 0);
    auto *dataProposta = controle<MaskEdit>("dbedDataProposta", pagina);
    // The raw string keeps the backslashes of the mask as they are; in an ordinary literal each
    // would have to be doubled. The same mask is repeated on the wizard's other date fields.
    dataProposta->setEditMask(QStringLiteral(R"(99\/99\/9999;1;_)"));
    grade->addWidget(dataProposta, linha, 1);
    lbFinalContrato = rotulo("Final do Contrato:", pagina, "lbFinalContrato");
    grade->addWidget(lbFinalContrato, linha, 2);
    auto *fim = controle<MaskEdit>("dbedDataFimCtr", pagina);
    fim->setEditMask(QStringLiteral(R"(99\/99\/9999;1;_)"));
    dbedDataFimCtr = fim;
    grade->addWidget(fim, linha, 3);
    ++linha;
    grade->addWidget(rotulo("Multa (%):", pagina), linha, 0);
    grade->addWidget(controle<QLineEdit>("dbedMulta", pagina), linha, 1);
    grade->addWidget(rotulo("Juros (%):", pagina), linha, 2);
    grade->addWidget(controle<QLineEdit>("dbedJuros", pagina), linha, 3);
    ++linha;
    grade->addWidget(rotulo("Não calcular Multa Rescisória após", pagina), linha, 0);
    grade->addWidget(controle<QLineEdit>("dbedPrazoMultaRescisoria", pagina), linha, 1);
    grade->addWidget(rotulo("meses", pagina), linha, 2);
    ++linha;
    grade->addWidget(rotulo("Finalidade:", pagina), linha, 0);
    dblckpFinalidade = controle<QComboBox>("dblckpFinalidade", pagina);
    grade->addWidget(dblckpFinalidade, linha, 1);
    lbNaturezaLocacao = rotulo("Natureza Locação:", pagina, "lbNaturezaLocacao");
    grade->addWidget(lbNaturezaLocacao, linha, 2);
    dblckpNatureza = controle<QComboBox>("dblckpNatureza", pagina);
    grade->addWidget(dblckpNatureza, linha, 3);
    // Caption and combo start hidden as a pair; code that shows one has to show the other.
    lbNaturezaLocacao->setVisible(false);
    dblckpNatureza->setVisible(false);
    ++linha;
    grade->addWidget(rotulo("Observação:", pagina), linha, 0);
    grade->addWidget(controle<QLineEdit>("dbedObservacao", pagina), linha, 1, 1, 3);
    ++linha;
    // "Não" is item 0 and "Sim" item 1, and that index is what the handler below writes to
    // CON_TIP_SEG_INC.
    dbrgrIncendio = grupoRadio("dbrgrIncendio", "Seguro Contra Incêndio ?", {QStringLiteral("Não"), QStringLiteral("Sim")}, pagina, 2);
    grade->addWidget(dbrgrIncendio, linha, 0, 1, 2);
    grbVencSeguro = new QGroupBox(QStringLiteral("Vencimento do seguro incêndio"), pagina);
    grbVencSeguro->setObjectName(QStringLiteral("grbVencSeguro"));
    auto *seguro = new QHBoxLayout(grbVencSeguro);
    auto *vencSeguro = controle<MaskEdit>("dbedVencSeguro", grbVencSeguro);
    vencSeguro->setEditMask(QStringLiteral(R"(99\/99\/9999;1;_)"));
    seguro->addWidget(vencSeguro);
    grbVencSeguro->setVisible(false);
    grade->addWidget(grbVencSeguro, linha, 2, 1, 2);
    ++linha;
    grade->setRowStretch(linha, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    // Reacts to the user's choice only: while m_mostrando is set, or without a live contract, it
    // returns before touching anything. That includes the visibility of grbVencSeguro, so code
    // that fills the page has to show or hide that box itself.
    connect(dbrgrIncendio, &RadioGroup::itemIndexChanged, this, [this](int item) {
        if (m_mostrando || !DM || !DM->ContratoVivo())
            return;
        DataSet &c = DM->qryContratosLV;
        // Only a dataset at rest is switched to edit; one already being inserted or edited keeps
        // its state and the changes pending in it.
        if (c.state() == DataSet::State::Browse)
            c.edit();
        // The state is tested again because the contract may still not be editable. No selection,
        // item -1, is stored as null and not as -1.
        if (c.state() != DataSet::State::Browse && c.active())
            c.setValue(QStringLiteral("CON_TIP_SEG_INC"), item < 0 ? QVariant() : QVariant(item));
        grbVencSeguro->setVisible(item == 1);
    });
}

// Builds three blocks: the tenants with their buttons, the read-only indicator with its search and
// clear buttons, and the receipt messages. The stretch factors 2 and 1 give the tenant list twice
// the share of spare height that the messages get.
void TFRASSCONLV::montaPaginaClientes(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *clientes = new QGroupBox(QStringLiteral("Inquilinos / Compradores"), pagina);
    auto *hc = new QHBoxLayout(clientes);
    lsvClientes = controle<QTreeWidget>("lsvClientes", clientes);
    lsvClientes->setHeaderLabels({QStringLiteral("Titular?"), QStringLiteral("Nome"), QStringLiteral("CPF/CNPJ")});
    lsvClientes->setRootIsDecorated(false);
    lsvClientes->setColumnWidth(0, 70);
    lsvClientes->setColumnWidth(1, 360);
    hc->addWidget(lsvClientes, 1);
    auto *botoesClientes = new QVBoxLayout;
    btPesqCliente = controle<QPushButton>("btPesqCliente", clientes);
    btPesqCliente->setText(QStringLiteral("Incluir"));
    btPesqCliente->setToolTip(QStringLiteral("Inserir inquilino no contrato"));
    btPesqCliente->setAutoDefault(false);
    btExcCliente = controle<QPushButton>("btExcCliente", clientes);
    btExcCliente->setText(QStringLiteral("Excluir"));
    btExcCliente->setToolTip(QStringLiteral("Excluir a pessoa selecionada abaixo"));
    btExcCliente->setAutoDefault(false);
    spbTitular = controle<QToolButton>("spbTitular", clientes);
    spbTitular->setText(QStringLiteral("Titular"));
    spbCadastroInq = controle<QToolButton>("spbCadastroInq", clientes);
    spbCadastroInq->setText(QStringLiteral("Cadastro"));
    spbCadastroInq->setToolTip(QStringLiteral("Cadastro do Inquilino - Dados Complementares"));
    botoesClientes->addWidget(btPesqCliente);
    botoesClientes->addWidget(btExcCliente);
    botoesClientes->addWidget(spbTitular);
    botoesClientes->addWidget(spbCadastroInq);
    botoesClientes->addStretch();
    hc->addLayout(botoesClientes);
    v->addWidget(clientes, 2);
    auto *indicador = new QGroupBox(QStringLiteral("Indicador do inquilino"), pagina);
    auto *hi = new QHBoxLayout(indicador);
    edIndicador = controle<QLineEdit>("edIndicador", indicador);
    edIndicador->setReadOnly(true);
    // Tag is a dynamic Qt property and not a member, so it is read back with property("Tag"); a
    // misspelt name compiles and simply yields an invalid value.
    edIndicador->setProperty("Tag", 0);
    hi->addWidget(edIndicador);
    spbLocalizarIndicador = controle<QToolButton>("spbLocalizarIndicador", indicador);
    spbLocalizarIndicador->setText(QStringLiteral("..."));
    spbApagarIndicador = controle<QToolButton>("spbApagarIndicador", indicador);
    spbApagarIndicador->setText(QStringLiteral("Limpar"));
    hi->addWidget(spbLocalizarIndicador);
    hi->addWidget(spbApagarIndicador);
    v->addWidget(indicador);
    auto *mensagens = new QGroupBox(QStringLiteral("Mensagens específicas para boletos do inquilino do contrato (máximo 03)"), pagina);
    auto *hm = new QHBoxLayout(mensagens);
    LsvMsgCon = controle<QTreeWidget>("LsvMsgCon", mensagens);
    LsvMsgCon->setHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Sequencial")});
    LsvMsgCon->setRootIsDecorated(false);
    LsvMsgCon->setColumnWidth(0, 640);   // the whole message text
    hm->addWidget(LsvMsgCon, 1);
    btIncluiMensagem = controle<QPushButton>("btIncluiMensagem", mensagens);
    btIncluiMensagem->setText(QStringLiteral("Incluir"));
    btIncluiMensagem->setAutoDefault(false);
    btExcMensagem = controle<QPushButton>("btExcMensagem", mensagens);
    btExcMensagem->setText(QStringLiteral("Excluir"));
    btExcMensagem->setAutoDefault(false);
    // Nothing is listed yet, so there is nothing to remove. btIncluiMensagemClick ends by calling
    // LsvMsgConClick after redrawing the list.
    btExcMensagem->setEnabled(false);
    auto *botoesMensagens = new QVBoxLayout;
    botoesMensagens->addWidget(btIncluiMensagem);
    botoesMensagens->addWidget(btExcMensagem);
    botoesMensagens->addStretch();
    hm->addLayout(botoesMensagens);
    v->addWidget(mensagens, 1);
    connect(btIncluiMensagem, &QPushButton::clicked, this, &TFRASSCONLV::btIncluiMensagemClick);
}

// The columns are addressed by number elsewhere: MostraImoveis fills 0 to 5,
// spbAtividadeComercialClick rewrites column 5 and Ctrl+P below stands for column 2. Moving a
// caption means changing those numbers as well.
void TFRASSCONLV::montaPaginaImoveis(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    btPesImoveis = controle<QPushButton>("btPesImoveis", pagina);
    btPesImoveis->setText(QStringLiteral("Imóveis"));
    btPesImoveis->setToolTip(QStringLiteral("Pesquisa Clientes (Ctrl+F)"));
    btPesImoveis->setAutoDefault(false);
    spbAtividadeComercial = controle<QToolButton>("spbAtividadeComercial", pagina);
    spbAtividadeComercial->setText(QStringLiteral("Atividade"));
    spbAtividadeComercial->setToolTip(QStringLiteral("Atividade comercial da unidade selecionada"));
    barra->addWidget(btPesImoveis);
    barra->addWidget(spbAtividadeComercial);
    btExcImovel = controle<QPushButton>("btExcImovel", pagina);
    btExcImovel->setText(QStringLiteral("Excluir"));
    btExcImovel->setToolTip(QStringLiteral("Excluir (Ctrl+Del)"));
    btExcImovel->setAutoDefault(false);
    barra->addWidget(btExcImovel);
    barra->addStretch();
    v->addLayout(barra);
    lsvImoveis = controle<QTreeWidget>("lsvImoveis", pagina);
    lsvImoveis->setHeaderLabels({QStringLiteral("Imóvel"), QStringLiteral("Gar."), QStringLiteral("Valor (R$)   "),
                                 QStringLiteral("Desc. por Parcela "), QStringLiteral("Desc. Pontualidade"),
                                 QStringLiteral("   Atividade Comercial")});
    lsvImoveis->setRootIsDecorated(false);
    // Wide enough for the address and for every caption.
    for (const auto &[coluna, largura] : {std::pair{0, 330}, std::pair{1, 45}, std::pair{2, 120}, std::pair{3, 135},
                                          std::pair{4, 135}})
        lsvImoveis->setColumnWidth(coluna, largura);
    v->addWidget(lsvImoveis, 1);
    // How the discounts are entered, beside the total: a click on either column's caption.
    auto *rodape = new QHBoxLayout;
    auto *dicas = new QVBoxLayout;
    for (const auto &[nome, texto] :
         {std::pair{"lblDicaDescParcela", "Clique em \"DESC. PARC\" para informar o desconto por parcela"},
          std::pair{"lblDicaDescPontualidade", "Clique em \"DESC PONTUALIDADE\" para informar o desconto de pontualidade"}}) {
        auto *dica = controle<QLabel>(nome, pagina);
        dica->setText(QString::fromUtf8(texto));
        dicas->addWidget(dica);
    }
    rodape->addLayout(dicas);
    rodape->addStretch();
    stxValorTotalImo = controle<QLabel>("stxValorTotalImo", pagina);
    rodape->addWidget(stxValorTotalImo, 0, Qt::AlignRight | Qt::AlignTop);
    v->addLayout(rodape);
    connect(btPesImoveis, &QPushButton::clicked, this, &TFRASSCONLV::btPesImoveisClick);
    connect(spbAtividadeComercial, &QToolButton::clicked, this, &TFRASSCONLV::spbAtividadeComercialClick);
    connect(btExcImovel, &QPushButton::clicked, this, &TFRASSCONLV::btExcImovelClick);
    connect(lsvImoveis->header(), &QHeaderView::sectionClicked, this, &TFRASSCONLV::lsvImoveisColumnClick);
    // QHeaderView emits sectionClicked only while its sections are clickable. Without this line
    // the clicks announced by the two hints under the list would do nothing.
    lsvImoveis->header()->setSectionsClickable(true);
    // WidgetShortcut limits Ctrl+P to the moments when the list itself has the focus, so the key
    // stays free on the other pages. It does the same as a click on the caption of the value
    // column.
    auto *ctrlP = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), lsvImoveis, nullptr, nullptr, Qt::WidgetShortcut);
    connect(ctrlP, &QShortcut::activated, this, [this] { lsvImoveisColumnClick(2); });
}

// All three boxes, guarantors, letter or insurance data, and deposit, are built once and exist
// whatever kind is chosen. The handler of dbrgrTipoFianca therefore never has to create widgets.
void TFRASSCONLV::montaPaginaFianca(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    dbrgrTipoFianca = grupoRadio("dbrgrTipoFianca", "Tipo de Fiança",
                                 {QStringLiteral("Normal"), QStringLiteral("Seg. Fiança"), QStringLiteral("Carta Fiança"),
                                  QStringLiteral("Sem Fiança"), QStringLiteral("Caução")},
                                 pagina, 5);
    v->addWidget(dbrgrTipoFianca);
    grbFiadores = new QGroupBox(QStringLiteral("Fiadores do Contrato"), pagina);
    grbFiadores->setObjectName(QStringLiteral("grbFiadores"));
    auto *fiadores = new QHBoxLayout(grbFiadores);
    lsvFiadores = controle<QTreeWidget>("lsvFiadores", grbFiadores);
    lsvFiadores->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("CPF / CGC")});
    lsvFiadores->setRootIsDecorated(false);
    lsvFiadores->setColumnWidth(0, 420);
    fiadores->addWidget(lsvFiadores, 1);
    auto *botoesFiadores = new QVBoxLayout;
    btPesqFiadores = controle<QPushButton>("btPesqFiadores", grbFiadores);
    btPesqFiadores->setText(QStringLiteral("Incluir"));
    btPesqFiadores->setAutoDefault(false);
    btExcFiador = controle<QPushButton>("btExcFiador", grbFiadores);
    btExcFiador->setText(QStringLiteral("Excluir"));
    btExcFiador->setAutoDefault(false);
    SpeedButton6 = controle<QToolButton>("SpeedButton6", grbFiadores);
    SpeedButton6->setText(QStringLiteral("Cadastro"));
    SpeedButton6->setToolTip(QStringLiteral("Cadastro do Fiador - Dados Complementares"));
    botoesFiadores->addWidget(btPesqFiadores);
    botoesFiadores->addWidget(btExcFiador);
    botoesFiadores->addWidget(SpeedButton6);
    botoesFiadores->addStretch();
    fiadores->addLayout(botoesFiadores);
    v->addWidget(grbFiadores, 1);
    grbDadosFianca = new QGroupBox(QStringLiteral("Dados para Carta e Seguro Fiança"), pagina);
    grbDadosFianca->setObjectName(QStringLiteral("grbDadosFianca"));
    auto *dados = new QFormLayout(grbDadosFianca);
    // These two masked dates are kept in no member; the object name set by controle is the way
    // back to them.
    for (const auto &[nome, texto] : {std::pair{"dbedValidadeFianca", "Validade:"}, std::pair{"dbedEmissaoFianca", "Emissão:"}}) {
        auto *e = controle<MaskEdit>(nome, grbDadosFianca);
        e->setEditMask(QStringLiteral(R"(99\/99\/9999;1;_)"));
        dados->addRow(QString::fromUtf8(texto), e);
    }
    dados->addRow(QStringLiteral("Emissor:"), controle<QLineEdit>("dbedEmissor", grbDadosFianca));
    v->addWidget(grbDadosFianca);
    grbCaucao = new QGroupBox(QStringLiteral("Dados da caução"), pagina);
    grbCaucao->setObjectName(QStringLiteral("grbCaucao"));
    auto *caucao = new QVBoxLayout(grbCaucao);
    rdgTipoCaucao = grupoRadio("rdgTipoCaucao", "Tipo",
                               {QStringLiteral("Pecuniária"), QStringLiteral("Automóvel"), QStringLiteral("Imóvel"),
                                QStringLiteral("Título Capitalização"), QStringLiteral("Outro")},
                               grbCaucao, 5);
    caucao->addWidget(rdgTipoCaucao);
    memDescCaucao = controle<QPlainTextEdit>("memDescCaucao", grbCaucao);
    memDescCaucao->setMaximumHeight(60);
    medValorCaucao = controle<QLineEdit>("medValorCaucao", grbCaucao);
    auto *dadosCaucao = new QFormLayout;
    dadosCaucao->addRow(QStringLiteral("Descrição:"), memDescCaucao);
    dadosCaucao->addRow(QStringLiteral("Valor:"), medValorCaucao);
    caucao->addLayout(dadosCaucao);
    v->addWidget(grbCaucao);
    // The filter separates a choice made by the user from a selection made by code while a page is
    // being filled. Without it, merely showing a contract would run the click handler.
    connect(dbrgrTipoFianca, &RadioGroup::itemIndexChanged, this, [this] {
        if (!m_mostrando)
            dbrgrTipoFiancaClick();
    });
}

// Four blocks from top to bottom: adjustment, grace period, place of payment with the bank data,
// and collection address.
void TFRASSCONLV::montaPaginaFinanceira(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *reajuste = new QHBoxLayout;
    // Here "Sim" is item 0 and "Não" item 1, the reverse of dbrgrIncendio and
    // dbrdgCalcProporcional. An index taken over from one of those groups would mean the opposite.
    dbrdgTemReajuste = grupoRadio("dbrdgTemReajuste", "Tem reajuste ?", {QStringLiteral("Sim"), QStringLiteral("Não")}, pagina, 2);
    reajuste->addWidget(dbrdgTemReajuste);
    auto *dadosReajuste = new QFormLayout;
    auto *indice = new QHBoxLayout;
    dblckpIndice = controle<QComboBox>("dblckpIndice", pagina);
    BT_IND = controle<QToolButton>("BT_IND", pagina);
    BT_IND->setText(QStringLiteral("..."));
    BT_IND->setToolTip(QStringLiteral("Cadastra um novo Índice"));
    indice->addWidget(dblckpIndice, 1);
    indice->addWidget(BT_IND);
    dadosReajuste->addRow(QStringLiteral("Índice:"), indice);
    dblckpPeriodo = controle<QComboBox>("dblckpPeriodo", pagina);
    dadosReajuste->addRow(QStringLiteral("Período:"), dblckpPeriodo);
    auto *inicio = controle<MaskEdit>("dbedDataIniCor", pagina);
    inicio->setEditMask(QStringLiteral(R"(99\/99\/9999;1;_)"));
    dbedDataIniCor = inicio;
    dadosReajuste->addRow(QStringLiteral("Dt. Inicial p/contagem de reajuste"), inicio);
    reajuste->addLayout(dadosReajuste, 1);
    v->addLayout(reajuste);

    grbCarencia = new QGroupBox(QStringLiteral("Carência de Multa e Juros"), pagina);
    grbCarencia->setObjectName(QStringLiteral("grbCarencia"));
    auto *carencia = new QGridLayout(grbCarencia);
    // The three radio buttons share grbCarencia as parent, and that alone makes them exclude one
    // another in Qt. Moving one to another parent would let two be checked at once.
    rdbSemCarencia = controle<QRadioButton>("rdbSemCarencia", grbCarencia);
    rdbSemCarencia->setText(QStringLiteral("Sem Carência"));
    rdbAteDia = controle<QRadioButton>("rdbAteDia", grbCarencia);
    rdbAteDia->setText(QStringLiteral("Até o dia:"));
    dbedDiaCarencia = controle<QLineEdit>("dbedDiaCarencia", grbCarencia);
    rdbDias = controle<QRadioButton>("rdbDias", grbCarencia);
    rdbDias->setText(QStringLiteral("Dias:"));
    dbedDiasCarencia = controle<QLineEdit>("dbedDiasCarencia", grbCarencia);
    carencia->addWidget(rdbSemCarencia, 0, 0);
    carencia->addWidget(rdbAteDia, 0, 1);
    carencia->addWidget(dbedDiaCarencia, 0, 2);
    carencia->addWidget(rdbDias, 0, 3);
    carencia->addWidget(dbedDiasCarencia, 0, 4);
    // Column 5 holds no widget; it takes up the spare width so the five controls stay together on
    // the left.
    carencia->setColumnStretch(5, 1);
    v->addWidget(grbCarencia);

    auto *pagamento = new QHBoxLayout;
    dbrdgLocalPagamento = grupoRadio("dbrdgLocalPagamento", "Local Pagamento",
                                     {QStringLiteral("Instituição de cobrança"), QStringLiteral("Na Administradora")}, pagina);
    pagamento->addWidget(dbrdgLocalPagamento);
    auto *banco = new QFormLayout;
    dblckpBanco = controle<QComboBox>("dblckpBanco", pagina);
    // The name lbBanco is what mostraBanco searches for, since this caption is not kept in a
    // member.
    banco->addRow(rotulo("Instituição de Cobrança:", pagina, "lbBanco"), dblckpBanco);
    auto *irrf = controle<QCheckBox>("dbckbIRRF", pagina);
    irrf->setText(QStringLiteral("Desconta IRRF"));
    banco->addRow(irrf);
    auto *taxa = controle<QCheckBox>("dbckbTaxaBanco", pagina);
    taxa->setText(QStringLiteral("Cobrar taxa bancária"));
    banco->addRow(taxa);
    pagamento->addLayout(banco, 1);
    v->addLayout(pagamento);

    auto *endereco = new QHBoxLayout;
    rdgEndCob = grupoRadio("rdgEndCob", "Endereço para cobrança",
                           {QStringLiteral("Inquilino / Comprador"), QStringLiteral("Imóvel"), QStringLiteral("Comercial"),
                            QStringLiteral("Específico")},
                           pagina);
    endereco->addWidget(rdgEndCob, 0, Qt::AlignTop);
    clEndCorresp = new clEndereco(pagina);
    clEndCorresp->setObjectName(QStringLiteral("clEndCorresp"));
    clEndCorresp->setTitle(QStringLiteral("Endereço específico para correspondência"));
    // The address block starts disabled, like the other parts of the page that depend on a choice.
    // "Específico" is item 3 of rdgEndCob.
    clEndCorresp->setEnabled(false);
    endereco->addWidget(clEndCorresp, 1);
    v->addLayout(endereco, 1);

    connect(dbrdgTemReajuste, &RadioGroup::itemIndexChanged, this, [this] {
        if (!m_mostrando)
            dbrdgTemReajusteClick();
    });
    // Unlike dbrdgTemReajuste above, these two groups are connected straight to their handlers.
    // They also run when code sets the item while m_mostrando is on, so any filtering for that
    // case has to be done inside the handlers.
    connect(dbrdgLocalPagamento, &RadioGroup::itemIndexChanged, this, &TFRASSCONLV::dbrdgLocalPagamentoClick);
    connect(rdgEndCob, &RadioGroup::itemIndexChanged, this, &TFRASSCONLV::rdgEndCobClick);
}

// Most captions here are members because they belong to a field that is itself found by name, such
// as lbDia with dbedDiaVencimento; code can then change or hide the caption directly.
void TFRASSCONLV::montaPaginaPlano(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *form = new QFormLayout;
    auto *primeira = controle<MaskEdit>("dbedDataPrimeiraParcela", pagina);
    primeira->setEditMask(QStringLiteral(R"(99\/99\/9999;1;_)"));
    form->addRow(QStringLiteral("Data da 1º Parcela:"), primeira);
    lbDia = rotulo("Dia:", pagina, "lbDia");
    form->addRow(lbDia, controle<QLineEdit>("dbedDiaVencimento", pagina));
    form->addRow(QStringLiteral(""), rotulo("(Colocar dia 31 para úttimo dia do mês)", pagina, "lbDia31"));
    lbPeriodoPlano = rotulo("Período:", pagina, "lbPeriodoPlano");
    form->addRow(lbPeriodoPlano, controle<QComboBox>("dblckpPeriodoPlano", pagina));
    lbQtdParcelas = rotulo("Qtde de meses do Contrato:", pagina, "lbQtdParcelas");
    form->addRow(lbQtdParcelas, controle<QLineEdit>("dbedQtdParcelas", pagina));
    v->addLayout(form);
    dbrdgCalcProporcional = grupoRadio("dbrdgCalcProporcional", "Efetuar cálculo de dias de aluguel para o primeiro mês?",
                                       {QStringLiteral("Não"), QStringLiteral("Sim")}, pagina, 2);
    v->addWidget(dbrdgCalcProporcional);
    btnCalculadora = controle<QPushButton>("btnCalculadora", pagina);
    btnCalculadora->setText(QStringLiteral("&Calculadora do Windows"));
    btnCalculadora->setToolTip(QStringLiteral("Chama a calculadora do windows"));
    btnCalculadora->setAutoDefault(false);
    v->addWidget(btnCalculadora, 0, Qt::AlignLeft);
    v->addStretch(1);
    // The item index goes unchanged into CON_TIP_CAL: 0 for "Não", 1 for "Sim". A cleared
    // selection is ignored here and leaves the field as it was, whereas the fire insurance handler
    // stores null for it.
    connect(dbrdgCalcProporcional, &RadioGroup::itemIndexChanged, this, [this](int item) {
        if (m_mostrando || !DM || !DM->ContratoVivo() || item < 0)
            return;
        DataSet &c = DM->qryContratosLV;
        if (c.state() == DataSet::State::Browse)
            c.edit();
        c.setValue(QStringLiteral("CON_TIP_CAL"), item);
    });
}

// The page holds the model combo and, below it, an inner tab widget with one small editor for each
// form a document parameter can take: clause, free text, value and list.
void TFRASSCONLV::montaPaginaModelo(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *form = new QFormLayout;
    cbbNomeModelo = controle<QComboBox>("cbbNomeModelo", pagina);
    form->addRow(QStringLiteral("Modelos de documentos:"), cbbNomeModelo);
    v->addLayout(form);
    pgcEditaParam = controle<QTabWidget>("pgcEditaParam", pagina);
    // With the tab bar hidden the user cannot change editor; the tab shown is set from code.
    pgcEditaParam->tabBar()->hide();
    auto *clausula = controle<QWidget>("tbsClausula", pgcEditaParam);
    rdgClausula = grupoRadio("rdgClausula", "Coloca cláusula ?", {QStringLiteral("Sim "), QStringLiteral("Não")}, clausula, 2);
    (new QVBoxLayout(clausula))->addWidget(rdgClausula);
    auto *generico = controle<QWidget>("tbsGenerico", pgcEditaParam);
    auto *lg = new QVBoxLayout(generico);
    lg->addWidget(rotulo("Texto genérico:", generico));
    memGenerico = controle<QPlainTextEdit>("memGenerico", generico);
    lg->addWidget(memGenerico);
    spbApagarTextoGenerico = controle<QToolButton>("spbApagarTextoGenerico", generico);
    spbApagarTextoGenerico->setText(QStringLiteral("Apagar"));
    lg->addWidget(spbApagarTextoGenerico);
    auto *valor = controle<QWidget>("tbsValorQtd", pgcEditaParam);
    auto *lv = new QFormLayout(valor);
    edValorQtd = controle<QLineEdit>("edValorQtd", valor);
    lv->addRow(QStringLiteral("Valor / quantidade:"), edValorQtd);
    auto *lista = controle<QWidget>("tbsLista", pgcEditaParam);
    auto *ll = new QVBoxLayout(lista);
    ll->addWidget(rotulo("&Lista:", lista));
    memLista = controle<QPlainTextEdit>("memLista", lista);
    ll->addWidget(memLista);
    spbApagarLista = controle<QToolButton>("spbApagarLista", lista);
    spbApagarLista->setText(QStringLiteral("Apagar"));
    ll->addWidget(spbApagarLista);
    // This order fixes the inner page numbers: clause 0, free text 1, value 2, list 3. The title
    // is the object name, which stays invisible because the bar is hidden.
    for (QWidget *w : {clausula, generico, valor, lista})
        pgcEditaParam->addTab(w, w->objectName());
    v->addWidget(pgcEditaParam, 1);
    montaEmissaoDocumento(pagina);
    connect(rdgClausula, &RadioGroup::itemIndexChanged, this, [this](int item) {
        if (m_mostrando || !DM || item < 0)
            return;
        DataSet &p = DM->qryParamCon;
        // Editing starts only on an open dataset that has a current record; with an empty one the
        // state stays Browse and the test below then skips the write.
        if (p.state() == DataSet::State::Browse && p.active() && !p.isEmpty())
            p.edit();
        if (p.state() != DataSet::State::Browse && p.active())
            p.setValue(QStringLiteral("PCL_DES_TEX"), item == 0 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    });
    // QComboBox emits activated only when the user picks an entry, not when code fills the list or
    // sets the index. That is why this connection needs no m_mostrando test.
    connect(cbbNomeModelo, &QComboBox::activated, this, &TFRASSCONLV::cbbNomeModeloChange);
    // The button clears the text and then disables itself, since nothing is left to erase; it has
    // to be enabled again by whoever puts text into the box. spbApagarLista below works the same
    // way.
    connect(spbApagarTextoGenerico, &QToolButton::clicked, this, [this] {
        memGenerico->clear();
        spbApagarTextoGenerico->setEnabled(false);
    });
    connect(spbApagarLista, &QToolButton::clicked, this, [this] {
        memLista->clear();
        spbApagarLista->setEnabled(false);
    });
}

// Three parts: where the keys stay, the instalments of the properties taken out with the button
// that returns one to the contract, and the accounts of those properties.
void TFRASSCONLV::montaPaginaExcluidos(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    rdgChaveFica = grupoRadio("rdgChaveFica", "Chave fica:",
                              {QStringLiteral("Na Administradora"), QStringLiteral("No Local"), QStringLiteral("Com Inquilino")},
                              pagina, 3);
    v->addWidget(rdgChaveFica);
    lsbParcelasImoveis = controle<QTreeWidget>("lsbParcelasImoveis", pagina);
    lsbParcelasImoveis->header()->setObjectName(QStringLiteral("hdrcParcelasImoveis"));
    lsbParcelasImoveis->header()->setToolTip(QStringLiteral("Clique na coluna ref. a valor para alterá-lo "));
    lsbParcelasImoveis->setHeaderLabels({QStringLiteral("Imóvel"), QStringLiteral("Valor a Pagar (R$)  ")});
    lsbParcelasImoveis->setRootIsDecorated(false);
    // setItemDelegate does not take ownership, so the delegate gets the tree as parent and is
    // deleted with it.
    lsbParcelasImoveis->setItemDelegate(new TDesenhoLinhaParcela(lsbParcelasImoveis));
    lsbParcelasImoveis->setColumnWidth(0, 520);
    spbExcluir = controle<QToolButton>("spbExcluir", pagina);
    spbExcluir->setText(QStringLiteral("Retornar"));
    spbExcluir->setToolTip(QStringLiteral("Retorna o imóvel para a lista de imóveis da renegociação"));
    connect(spbExcluir, &QToolButton::clicked, this, &TFRASSCONLV::spbExcluirClick);
    v->addWidget(spbExcluir, 0, Qt::AlignLeft);
    v->addWidget(lsbParcelasImoveis, 1);
    lsvContasImoveis = controle<QTreeWidget>("lsvContasImoveis", pagina);
    lsvContasImoveis->setToolTip(QStringLiteral("Clique sobre a coluna valor para alterar o valor da conta"));
    lsvContasImoveis->setHeaderLabels({QStringLiteral("  Tipo"), QStringLiteral("Descrição"), QStringLiteral("Histórico"),
                                       QStringLiteral("Data.Lanç.:"), QStringLiteral("Data Venc.:"),
                                       QStringLiteral("Valor (R$)   ")});
    lsvContasImoveis->setRootIsDecorated(false);
    for (const auto &[coluna, largura] : {std::pair{0, 60}, std::pair{1, 180}, std::pair{2, 260}, std::pair{3, 95},
                                          std::pair{4, 95}})
        lsvContasImoveis->setColumnWidth(coluna, largura);
    v->addWidget(lsvContasImoveis, 1);
}

// The column is set to 600 pixels to leave room for a full address; the value column takes the
// rest, because a tree's last section stretches by default.
void TFRASSCONLV::montaPaginaDiferencas(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    lsvDifNegociacoes = controle<QTreeWidget>("lsvDifNegociacoes", pagina);
    lsvDifNegociacoes->setHeaderLabels({QStringLiteral("Imóvel"), QStringLiteral("Valor (R$)")});
    lsvDifNegociacoes->setRootIsDecorated(false);
    lsvDifNegociacoes->setColumnWidth(0, 600);
    v->addWidget(lsvDifNegociacoes, 1);
}

// Both lists sort themselves, so a row's position says nothing about the order of insertion and
// may change when a text in the sorted column changes. Handlers have to take the record from the
// item and not from the row number. The extended selection lets one click of a middle button act
// on several charges.
void TFRASSCONLV::montaPaginaEncargos(QWidget *pagina)
{
    auto *h = new QHBoxLayout(pagina);
    lsvEncargos = controle<QTreeWidget>("lsvEncargos", pagina);
    lsvEncargos->setHeaderLabels({QStringLiteral("Encargos")});
    lsvEncargos->setRootIsDecorated(false);
    lsvEncargos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvEncargos->setSortingEnabled(true);
    lsvEncargos->sortByColumn(0, Qt::AscendingOrder);
    h->addWidget(lsvEncargos, 3);
    auto *botoes = new QVBoxLayout;
    // Like the lambda in montaBotoes, it fills the member through the reference; the tooltip is
    // optional, and a null dica leaves it unset.
    const auto botao = [&](QPushButton *&b, const char *nome, const char *texto, const char *dica = nullptr) {
        b = controle<QPushButton>(nome, pagina);
        b->setText(QString::fromUtf8(texto));
        if (dica)
            b->setToolTip(QString::fromUtf8(dica));
        b->setAutoDefault(false);
        botoes->addWidget(b);
    };
    botoes->addStretch();
    botao(sbtEncargoProprietario, "sbtEncargoProprietario", "&Proprietário");
    botao(sbtEncargoCliente, "sbtEncargoCliente", "&Cliente");
    botao(btExcEncargo, "btExcEncargo", "Devolver", "Devolve para lista de encargos");
    botao(bbtCritica, "bbtCritica", "Criticado / &Não Criticado");
    botao(bbtAntecipado, "bbtAntecipado", "Antecipado");
    botoes->addStretch();
    h->addLayout(botoes);
    lsvRespEncargos = controle<QTreeWidget>("lsvRespEncargos", pagina);
    lsvRespEncargos->setHeaderLabels({QStringLiteral("Lançamento"), QStringLiteral("Responsável"), QStringLiteral("Criticado"),
                                      QStringLiteral("Antecipado")});
    lsvRespEncargos->setRootIsDecorated(false);
    lsvRespEncargos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvRespEncargos->setSortingEnabled(true);
    lsvRespEncargos->sortByColumn(0, Qt::AscendingOrder);
    for (const auto &[coluna, largura] : {std::pair{0, 180}, std::pair{1, 100}, std::pair{2, 75}})
        lsvRespEncargos->setColumnWidth(coluna, largura);
    h->addWidget(lsvRespEncargos, 4);
}

// Read-only view of the instalments. btGeraConta starts disabled and stays so until other code
// enables it.
void TFRASSCONLV::montaPaginaResumo(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(rotulo("PARCELAS DE ALUGUEL APÓS A APROVAÇÃO DO CONTRATO", pagina));
    lsbResumo = controle<QTreeWidget>("lsbResumo", pagina);
    lsbResumo->header()->setObjectName(QStringLiteral("hdrParcelas"));
    lsbResumo->setHeaderLabels({QStringLiteral("Nº Parcela "), QStringLiteral("Vencimento"), QStringLiteral(" Valor (R$)       "),
                                QStringLiteral("Desconto (R$)  "), QStringLiteral("Fixa ?")});
    lsbResumo->setRootIsDecorated(false);
    // Parented to the tree for the same reason as on the page of excluded properties: the view
    // would not delete its delegate.
    lsbResumo->setItemDelegate(new TDesenhoLinhaParcela(lsbResumo));
    for (int coluna = 0; coluna < 4; ++coluna)
        lsbResumo->setColumnWidth(coluna, 140);
    v->addWidget(lsbResumo, 1);
    btGeraConta = controle<QPushButton>("btGeraConta", pagina);
    btGeraConta->setText(QStringLiteral("Gerar Conta Individual"));
    btGeraConta->setAutoDefault(false);
    btGeraConta->setEnabled(false);
    v->addWidget(btGeraConta, 0, Qt::AlignLeft);
}

// Connects page numbers to member functions. Page 0 gets no loader here, and pages 0, 7, 8 and 10
// get no saver, so code that calls through these tables has to allow for entries that were not
// set. A new page needs its loader, and its saver if it has data of its own, entered under the
// same index.
void TFRASSCONLV::ligaPaginas()
{
    LoaderPagina[1] = &TFRASSCONLV::CarregaClientes;
    LoaderPagina[2] = &TFRASSCONLV::CarregaImoveisContrato;
    LoaderPagina[3] = &TFRASSCONLV::CarregaImoveisExcluidosContrato;
    LoaderPagina[4] = &TFRASSCONLV::CarregaDiferencasNegociacoes;
    LoaderPagina[5] = &TFRASSCONLV::CarregaFianca;
    LoaderPagina[6] = &TFRASSCONLV::CarregaEncargos;
    LoaderPagina[7] = &TFRASSCONLV::CarregaParametrosFinanceiros;
    LoaderPagina[8] = &TFRASSCONLV::CarregaPlanoAluguel;
    LoaderPagina[9] = &TFRASSCONLV::CarregaModeloDocumento;
    LoaderPagina[10] = &TFRASSCONLV::CarregaResumo;
    SalvadorPagina[1] = &TFRASSCONLV::GravaClientes;
    SalvadorPagina[2] = &TFRASSCONLV::GravaImoveisContrato;
    SalvadorPagina[3] = &TFRASSCONLV::GravaImoveisExcluidos;
    SalvadorPagina[4] = &TFRASSCONLV::GravaDiferencasNegociacoes;
    SalvadorPagina[5] = &TFRASSCONLV::GravaFianca;
    SalvadorPagina[6] = &TFRASSCONLV::GravaEncargos;
    SalvadorPagina[9] = &TFRASSCONLV::GravaModeloDocumento;
}

// Shows or hides the bank combo together with its caption. If the label's name changes, findChild
// returns null and the caption would silently stay on screen beside a hidden combo.
void TFRASSCONLV::mostraBanco(bool visivel)
{
    dblckpBanco->setVisible(visivel);
    if (auto *rotuloBanco = findChild<QLabel *>(QStringLiteral("lbBanco")))
        rotuloBanco->setVisible(visivel);
}

// ---------------------------------------------------------------------------------------
// Buttons.

void TFRASSCONLV::BT_PROClick()
{
    // A page that could not be saved keeps the user where he is; nothing is moved or reloaded.
    // GravaPagina has to come first because it works on the page still showing.
    if (!GravaPagina())
        return;
    // The argument is the direction, 0 for forward and 1 for back. The page is loaded only after
    // the move, and the buttons are refreshed last because they depend on the page reached.
    NavegaPagina(0);
    CarregaPagina();
    AtualizaBotoes();
}

void TFRASSCONLV::BT_ANTClick()
{
    // On the first page there is nowhere to go back to. Going back does not call GravaPagina, so
    // this step does not save what was typed on the page being left.
    if (NB_ASS->currentIndex() <= 0)
        return;
    NavegaPagina(1);
    CarregaPagina();
    AtualizaBotoes();
}

void TFRASSCONLV::BT_FIMClick()
{
    // Saves only the page showing and closes with Accepted. If the save fails the dialog stays
    // open, so the caller never gets Accepted for a page that was refused.
    if (GravaPagina())
        accept();
}

void TFRASSCONLV::BT_CANClick()
{
    // Closes with Rejected and without calling GravaPagina; it also does nothing about pages
    // already saved on the way here.
    reject();
}

// Loads the current page before refreshing the buttons, the same order as after a move between
// pages.
void TFRASSCONLV::FormActivate()
{
    CarregaPagina();
    AtualizaBotoes();
}

// The base class handles the event first. The load is tied to the show event and not to the
// constructor, so the caller can set the contract between creating the window and showing it, and
// the current page is loaded again at each show.
void TFRASSCONLV::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// ---------------------------------------------------------------------------------------
// The properties page.

TotaisImoveisContrato fgCalculaTotaisImoveisContrato(const std::vector<TRegImoEx> &imoveis)
{
    // Returns two sums over the same list: valores adds the plain values, liquido also takes off
    // both discounts. With one property of 1000.00, discount 50.00 and punctuality discount 30.00,
    // and another of 500.00 without discounts, valores is 1500.00 and liquido 1420.00. An empty
    // list leaves both at their initial value.
    TotaisImoveisContrato t;
    // Each step rounded to the cent.
    for (const TRegImoEx &i : imoveis) {
        // Rounding at each step is not the same as rounding the sum: two amounts of 0.005 give
        // 0.01 and then 0.02 here, but 0.01 if rounded once at the end. Moving the rounding out of
        // the loop could therefore change totals by a cent.
        t.valores = (t.valores + i.Valor).roundedHalfAway();
        t.liquido = (t.liquido + i.Valor).roundedHalfAway();
        t.liquido = (t.liquido - i.Desconto).roundedHalfAway();
        t.liquido = (t.liquido - i.DescontoPontualidade).roundedHalfAway();
    }
    return t;
}

QString fgTextoValorTotalImoveis(Currency liquido)
{
    return QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,###,##0.00"), liquido);
}

// True only when the administration contract tied to the property has CTA_TIP_ALU equal to 1. The
// inner join returns no row when the property has no such contract, or does not exist; that case
// is logged and counts as not guaranteed, without a message to the user.
bool fgVerificaGarantiaImovel(int imoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CTA.CTA_TIP_ALU FROM TAB_IMO IMO INNER JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN"
                          " WHERE IMO.IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    if (q->eof()) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Não existe contrato de adm para o imóvel .. ") + QString::number(imoIsn));
        return false;
    }
    return q->field(QStringLiteral("CTA_TIP_ALU")).asInteger() == 1;
}

// The two totals go different ways: the gross sum is kept in gValorTotalImoveis, the net sum is
// only displayed. Call it after every change to Imoveis, because neither follows the vector by
// itself.
void TFRASSCONLV::CalculaValorTotalImoveis()
{
    const TotaisImoveisContrato t = fgCalculaTotaisImoveisContrato(Imoveis);
    gValorTotalImoveis = t.valores;
    stxValorTotalImo->setText(fgTextoValorTotalImoveis(t.liquido));
}

// Uses nothing but ImoIsn, so the rest of the record need not be filled in yet.
bool TFRASSCONLV::VerificaGarantiaImovel(const TRegImoEx &imovel)
{
    return fgVerificaGarantiaImovel(imovel.ImoIsn);
}

// Deletes every guarantor row of the current contract with one direct statement, not through a
// dataset. Rows already shown in lsvFiadores, and the records they own, are not touched here.
void TFRASSCONLV::ExcluiFiadores()
{
    PoolQuery q;
    q->sql(QStringLiteral("Delete From TAB_FIA Where CON_ISN = :pConIsn "));
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    q->execSql();
}

// Rebuilds the list in the order of the vector, so row n always stands for Imoveis[n];
// spbAtividadeComercialClick depends on that, and the list must not be sorted. Clearing also drops
// the current row, so a selection does not survive the call.
void TFRASSCONLV::MostraImoveis()
{
    lsvImoveis->clear();
    for (const TRegImoEx &i : Imoveis) {
        auto *item = new QTreeWidgetItem(lsvImoveis);
        item->setText(0, i.Descricao);
        item->setText(1, i.Garantido ? QStringLiteral("S") : QStringLiteral("N"));
        item->setText(2, QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,###,##0.00"), i.Valor));
        item->setText(3, formatCurr(QStringLiteral("#,###,##0.00"), i.Desconto));
        item->setText(4, formatCurr(QStringLiteral("#,###,##0.00"), i.DescontoPontualidade));
        item->setText(5, i.NomeAtividade.isEmpty() ? QStringLiteral(" ") : i.NomeAtividade);
    }
}

// Adds the chosen properties to Imoveis after a series of checks. A property that fails one is
// skipped and the loop goes on with the next, so part of a choice can be accepted. Nothing is
// written to the database here.
void TFRASSCONLV::btPesImoveisClick()
{
    // The right is checked before anything else, so a user without it never sees the picker.
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCIMO"), true))
        return;
    PedidoEscolhaImoveis pedido;
    pedido.dono = this;
    pedido.somenteDisponiveis = true;
    pedido.titulo = QStringLiteral(" - Restrito a imóveis disponíveis para o tipo de contrato em questão ");
    pedido.semContratoAberto = true;
    pedido.situacaoTravada = true;
    const std::vector<std::shared_ptr<clImovel>> enviados = fgEscolheImoveis(pedido);
    for (const std::shared_ptr<clImovel> &imovel : enviados) {
        if (!imovel)
            continue;
        const int imoIsn = imovel->Isn;
        // The comparison runs against the vector as it grows, so it catches both a property
        // already in the contract and one returned twice by the same choice. Either is skipped
        // without a message.
        if (std::any_of(Imoveis.begin(), Imoveis.end(), [imoIsn](const TRegImoEx &i) { return i.ImoIsn == imoIsn; }))
            continue;
        QString descricao;
        imovel->PegaDescricao(descricao);
        // Its administration contract must cover this kind of contract, and every property of
        // the contract belongs to the owners of the first one.
        if (!fgVerificaContratoAdmImovel(imoIsn, descricao, gTipoValorImovel))
            continue;
        // The first property has nothing to be compared with and sets the owners for the rest.
        // Choosing A, B and C for an empty contract compares B and C with A, even though A was
        // added only a moment before.
        if (!Imoveis.empty() && !fgMesmosProprietariosImoveis(Imoveis.front().ImoIsn, imoIsn)) {
            ui::showMessage(descricao + QStringLiteral(" não pertence à mesma lista de proprietários")
                                + QStringLiteral(" do(s) outro(s) imóvel(is) do contrato !"),
                            QStringLiteral("Atenção"), ui::Icon::Error);
            continue;
        }
        // The value of the kind the contract is priced in.
        PoolQuery q;
        // The left join keeps a property that has no administration contract, with CTA_DES null;
        // an inner join would drop it. No row at all therefore means that the property itself is
        // gone from TAB_IMO, and it is skipped.
        q->sql(QStringLiteral("SELECT IMO.IMO_VAL_ALU, IMO.IMO_VAL_VEN, CTA.CTA_DES FROM TAB_IMO IMO "
                              "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN WHERE IMO.IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();
        if (q->eof())
            continue;
        TRegImoEx novo;
        novo.UncIsn = 0;
        novo.ImoIsn = imoIsn;
        novo.Descricao = descricao;
        // Ordinary and seasonal rent share the rent value, a sale takes the sale value. For any
        // other kind Valor keeps the default of a new TRegImoEx.
        if (gTipoValorImovel == kTipoContratoLocacao || gTipoValorImovel == kTipoContratoTemporada)
            novo.Valor = q->field(QStringLiteral("IMO_VAL_ALU")).asCurrency();
        else if (gTipoValorImovel == kTipoContratoVenda)
            novo.Valor = q->field(QStringLiteral("IMO_VAL_VEN")).asCurrency();
        // The test before the question mark is the whole "or": a missing description or a
        // ContratoAdm of zero or less is enough for the text of a property without administration.
        novo.Administracao = q->field(QStringLiteral("CTA_DES")).isNull() || imovel->ContratoAdm <= 0
                                 ? QStringLiteral("< Imóvel Avulso >")
                                 : q->field(QStringLiteral("CTA_DES")).asString();
        q->close();
        // The reservation is asked about only after the other checks have passed, so the user is
        // not questioned about a property that would be refused anyway. Without a registered
        // function the property is left out, and the notice appears once for each reserved
        // property.
        if (imovel->Reservado) {
            if (!confirmaReserva()) {
                fgAvisaModuloIndisponivel(QStringLiteral("Reservas de imóveis"));
                continue;
            }
            if (!confirmaReserva()(this, imoIsn, descricao))
                continue;
        }
        // Looked up last, just before the record is stored, so properties refused above cause
        // neither the query nor its log entry.
        novo.Garantido = VerificaGarantiaImovel(novo);
        Imoveis.push_back(novo);
    }
    // Redrawn and totalled once for the whole choice, after the loop, and also when nothing was
    // added.
    MostraImoveis();
    CalculaValorTotalImoveis();
}

void TFRASSCONLV::spbAtividadeComercialClick()
{
    // The properties page is not reloaded while the picker is open, whatever way this ends.
    struct Selecionando
    {
        // The flag follows the lifetime of the local object, so each of the returns below resets
        // it without code of its own. The object has to be declared before the first return.
        Selecionando() { gSelecionandoAtividade = true; }
        ~Selecionando()
        {
            // Pending events are run while the flag is still true. Clearing it first would let an
            // activation queued by the closing picker reload the page and lose what was just
            // chosen.
            ui::pump();
            gSelecionandoAtividade = false;
        }
    } selecionando;
    // Without a current item the row is -1. The upper bound is tested as well, because the row is
    // used directly as an index into Imoveis and a list out of step with the vector would read
    // past its end.
    const int linha = lsvImoveis->currentItem() ? lsvImoveis->indexOfTopLevelItem(lsvImoveis->currentItem()) : -1;
    if (linha < 0 || linha >= int(Imoveis.size())) {
        ui::showMessage(QStringLiteral("Selecione um imóvel da lista !!"), kAtencao, ui::Icon::Error);
        return;
    }
    if (!escolheAtividades()) {
        fgAvisaModuloIndisponivel(QStringLiteral("Atividades Comerciais"));
        return;
    }
    const std::vector<TAtv> escolhidas = escolheAtividades()(this);
    if (escolhidas.empty())
        return;
    // The picker may return several activities, but a property holds one; the last of them is
    // taken.
    const TAtv &atividade = escolhidas.back();
    Imoveis[size_t(linha)].Atividade = atividade.IsnAtividade;
    Imoveis[size_t(linha)].NomeAtividade = atividade.Nome;
    // Only this cell is rewritten instead of calling MostraImoveis, which would clear the list and
    // lose the row the user is on. Values and totals do not depend on the activity, so no
    // recalculation is needed.
    lsvImoveis->topLevelItem(linha)->setText(5, atividade.Nome);
}

// ---------------------------------------------------------------------------------------
// Receipt messages.

void TFRASSCONLV::mostraMensagens()
{
    // The rows follow the order of the vector, which fgInsereMensagemNaSequencia arranges on
    // insertion; they are not sorted by Sequencia here.
    LsvMsgCon->clear();
    for (const TclMensagem &m : Mensagens) {
        auto *item = new QTreeWidgetItem(LsvMsgCon);
        item->setText(0, m.Descricao);
        // Two digits in base 10 padded with a zero, so a Sequencia of 2 shows as "02".
        item->setText(1, QStringLiteral("%1").arg(m.Sequencia, 2, 10, QLatin1Char('0')));
    }
}

// The checks run from cheapest to most intrusive: a full contract is refused before rights are
// looked at, and both before the picker opens. Chosen messages then go one by one through the
// question for their position.
void TFRASSCONLV::btIncluiMensagemClick()
{
    if (Mensagens.size() >= 3) {
        ui::showMessage(QStringLiteral("Para um contrato só pode haver no mínimo três mensagens cadastradas !!"), kAtencao,
                        ui::Icon::Error);
        return;
    }
    if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaMensagensRecibos"), true))
        return;
    if (!escolheMensagens()) {
        fgAvisaModuloIndisponivel(QStringLiteral("Mensagens de Recibos"));
        return;
    }
    const std::vector<TclMensagem> escolhidas = escolheMensagens()(this);
    for (const TclMensagem &m : escolhidas) {
        // A message already in the contract, recognised by IsnMensagem, is passed over before its
        // position is asked for, so the user is not questioned in vain.
        if (std::any_of(Mensagens.begin(), Mensagens.end(),
                        [&m](const TclMensagem &j) { return j.IsnMensagem == m.IsnMensagem; }))
            continue;
        // Several messages chosen at once never take the contract past three.
        if (Mensagens.size() >= 3) {
            ui::showMessage(QStringLiteral("Para um contrato só pode haver no mínimo três mensagens cadastradas !!"), kAtencao,
                            ui::Icon::Error);
            break;
        }
        // An invalid number ends the whole batch, while Cancel skips just one message because the
        // function then returns true. Choosing A, B and C, answering 1 for A, cancelling B and
        // typing 9 for C leaves A in the contract; what was inserted before the stop stays.
        if (!fgInsereMensagemNaSequencia(Mensagens, m, PerguntaTexto))
            break;
    }
    // Reached after a normal end and after either break, so the list also shows messages that got
    // in before the loop stopped.
    mostraMensagens();
    LsvMsgConClick();
}
