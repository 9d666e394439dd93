/*
 * Edits a group of properties: its description and address, its units, and for each unit the
 * charges it is exempt from. Grupo owns the units and each unit owns its exemptions, while the two
 * lists hold bare pointers to them, so the rows must not be used after their objects are gone.
 * Removing a row marks its object and keeps it until the save. The address takes another way:
 * clEndereco1 works on the row in qryCadastro, and salva copies it from there into Grupo before
 * GravaGrupo writes everything. IniciaOperacao has to come before the window is shown.
 */
#include "properties/groups/group_window.h"

#include "core/address/address_component.h"
#include "core/forms/entry_types.h"
#include "core/forms/registry_windows.h"
#include "core/lookups/lookups_addresses.h"
#include "core/services/system_log.h"
#include "people/reservations/reservation_pickers.h"
#include "platform/ui/messages.h"
#include "platform/ui/title_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidget *novaLista(const char *nome, QWidget *pai)
{
    auto *l = new QTreeWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->setColumnCount(1);
    l->setHeaderLabels({QStringLiteral("Descrição")});
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->header()->setStretchLastSection(true);
    return l;
}

// The list row of a unit or an exemption keeps the object it shows.
template <class T>
T *objetoDoItem(const QTreeWidgetItem *item)
{
    // The pointer was stored as void*, so T has to be exactly the type given to novoItem:
    // TRegImoCnd in lsvImoveis and TRegEncargo in lsvEncargos. A wrong T would compile and read
    // the object as something else.
    return item ? static_cast<T *>(item->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

// The object of the list's selected row (none: nullptr).
template <class T>
T *objetoSelecionado(const QTreeWidget *lista)
{
    // The lists allow a single selection, so the first item is the only one.
    const auto itens = lista->selectedItems();
    return itens.isEmpty() ? nullptr : objetoDoItem<T>(itens.first());
}

// Whether no row of the list keeps an object that `mesmo` matches.
template <class T, class Igual>
bool nenhumItemCom(const QTreeWidget *lista, Igual mesmo)
{
    // Looks at the rows on screen and not at the objects behind them, so something removed from
    // the list counts as not listed and can be picked again.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (const T *objeto = objetoDoItem<T>(lista->topLevelItem(i)); objeto && mesmo(*objeto))
            return false;
    return true;
}

// The constructor adds the row to the list. The row does not own `objeto`, which has to live at
// least as long as the row does.
QTreeWidgetItem *novoItem(QTreeWidget *lista, const QString &texto, void *objeto)
{
    auto *item = new QTreeWidgetItem(lista, {texto});
    item->setData(0, Qt::UserRole, QVariant::fromValue(objeto));
    return item;
}

// Asks before a row leaves one of the lists; "No" is the default answer.
bool confirmaExclusao(const QString &pergunta)
{
    return ui::ask(pergunta, QStringLiteral("Atenção !!"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
           == ui::Answer::Yes;
}

void avisa(const QString &mensagem)
{
    fgMostraMensagem(mensagem, QStringLiteral("Atenção !!"), 3);
}

// Asks, then marks the selected row's object deleted (the save deletes its row) and takes
// the row off the list; without a selected row says `semSelecao`. Whether a row went.
template <class T>
bool excluiSelecionado(QTreeWidget *lista, const QString &pergunta, const QString &semSelecao)
{
    // The question comes first, so without a selected row the user sees the notice only after
    // answering yes.
    if (!confirmaExclusao(pergunta))
        return false;
    T *objeto = objetoSelecionado<T>(lista);
    if (!objeto) {
        avisa(semSelecao);
        return false;
    }
    objeto->Excluido = true;
    // Deleting the item takes it out of the list. The object it pointed to is untouched, as its
    // owner still holds it for the save.
    delete lista->selectedItems().first();
    return true;
}

// The picker used unless EscolheEncargos is replaced. The records come back as unique_ptr, so they
// outlive the picker, which ends with this function.
std::vector<std::unique_ptr<TRegistroEnviado>> escolheTiposLancamento(QWidget *dono)
{
    TfrmTipoLancamento picker(dono);
    picker.MostraPainelSelecao();
    return picker.Escolhe();
}

} // namespace

// Builds both tabs, their buttons and the connections; nothing is read from the database until
// IniciaOperacao. EscolheEncargos starts with the real picker and can be given another function
// with the same result.
TfrmCadastroCondominio::TfrmCadastroCondominio(QWidget *parent)
    : DialogoRegistro(parent), EscolheEncargos(escolheTiposLancamento), qryCadastro(QStringLiteral("VELMARO"))
{
    setObjectName(QStringLiteral("frmCadastroCondominio"));
    setWindowTitle(QStringLiteral("Cadastro de Grupos de Imóveis"));
    qryCadastro.setObjectName(QStringLiteral("qryCadastro"));
    qryCadastro.sql(QStringLiteral("Select * from TAB_CND Where CND_ISN = :pCndIsn"));

    QFrame *pnOperacao = ui::titlePanel(this, QStringLiteral("pnOperacao"), QStringLiteral("lbTipoOperacao"),
                                        QStringLiteral("Operação"), &lbTipoOperacao);

    pgcCondominio = new QTabWidget(this);
    pgcCondominio->setObjectName(QStringLiteral("pgcCondominio"));

    // "Dados Gerais": the description and the optional address.
    auto *tsGerais = new QWidget;
    tsGerais->setObjectName(QStringLiteral("tsDadosGerais"));
    auto *lbDescricao = new QLabel(QStringLiteral("Descrição :"), tsGerais);
    lbDescricao->setObjectName(QStringLiteral("lbDescricao"));
    edDescricao = new QLineEdit(tsGerais);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(64);
    fgEditaEmMaiusculas(edDescricao);
    lbDescricao->setBuddy(edDescricao);
    clEndereco1 = new clEndereco(tsGerais);
    clEndereco1->setObjectName(QStringLiteral("clEndereco1"));
    clEndereco1->setTitle(QStringLiteral("Endereço - Opcional"));
    // The address component works on the fields of qryCadastro, and salva reads the CND_ columns
    // back from there. The query therefore has to stay open while the user types.
    clEndereco1->DefineDestino(&qryCadastro, CamposEndereco::grupo());
    auto *linhaDescricao = new QHBoxLayout;
    linhaDescricao->addWidget(lbDescricao);
    linhaDescricao->addWidget(edDescricao, 1);
    auto *gerais = new QVBoxLayout(tsGerais);
    gerais->addLayout(linhaDescricao);
    gerais->addWidget(clEndereco1, 1);
    pgcCondominio->addTab(tsGerais, QStringLiteral("Dados Gerais"));

    // "Dados Específicos": the units and the exemptions of the selected unit.
    auto *tsEspecificos = new QWidget;
    tsEspecificos->setObjectName(QStringLiteral("tsDadosEspecificos"));
    auto *grbImoveis = new QGroupBox(QStringLiteral("Lista de Imóveis :"), tsEspecificos);
    grbImoveis->setObjectName(QStringLiteral("grbImoveis"));
    lsvImoveis = novaLista("lsvImoveis", grbImoveis);
    sbtLocalizaImovel = fgBotaoFerramenta("sbtLocalizaImovel", QStringLiteral("Pesquisa imóveis"),
                                          QStyle::SP_FileDialogContentsView, grbImoveis);
    sbtExcluiImovel = fgBotaoFerramenta("sbtExcluiImovel", QStringLiteral("Excluir "), QStyle::SP_TrashIcon, grbImoveis);
    auto *botoesImoveis = new QVBoxLayout;
    botoesImoveis->addWidget(sbtLocalizaImovel);
    botoesImoveis->addWidget(sbtExcluiImovel);
    botoesImoveis->addStretch();
    auto *imoveis = new QHBoxLayout(grbImoveis);
    imoveis->addWidget(lsvImoveis, 1);
    imoveis->addLayout(botoesImoveis);

    auto *grbEncargos = new QGroupBox(QStringLiteral("Isenção de Encargos :"), tsEspecificos);
    grbEncargos->setObjectName(QStringLiteral("grbEncargos"));
    lsvEncargos = novaLista("lsvEncargos", grbEncargos);
    spbIncluiEncargo = fgBotaoFerramenta("spbIncluiEncargo", QStringLiteral("Pesquisa encargos"),
                                         QStyle::SP_FileDialogContentsView, grbEncargos);
    spbExcluiEncargo = fgBotaoFerramenta("spbExcluiEncargo", QStringLiteral("Excluir "), QStyle::SP_TrashIcon, grbEncargos);
    // An exemption belongs to a unit, so both buttons wait until lsvImoveisClick finds one
    // selected.
    spbIncluiEncargo->setEnabled(false);
    spbExcluiEncargo->setEnabled(false);
    auto *botoesEncargos = new QVBoxLayout;
    botoesEncargos->addWidget(spbIncluiEncargo);
    botoesEncargos->addWidget(spbExcluiEncargo);
    botoesEncargos->addStretch();
    auto *encargos = new QHBoxLayout(grbEncargos);
    encargos->addWidget(lsvEncargos, 1);
    encargos->addLayout(botoesEncargos);

    auto *especificos = new QVBoxLayout(tsEspecificos);
    especificos->addWidget(grbImoveis, 3);
    especificos->addWidget(grbEncargos, 2);
    pgcCondominio->addTab(tsEspecificos, QStringLiteral("Dados Específicos"));

    bbtOk = fgBotaoRegistro("bbtOk", QStringLiteral("OK"), QStyle::SP_DialogOkButton, this);
    bbtGravar = fgBotaoRegistro("bbtGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, this);
    bbtGravar->setToolTip(QStringLiteral("Grava e Continua"));
    bbtGravar->setEnabled(false);
    BT_CAN = fgBotaoRegistro("BT_CAN", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton, this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtGravar);
    botoes->addWidget(BT_CAN);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnOperacao);
    layout->addWidget(pgcCondominio, 1);
    layout->addLayout(botoes);
    resize(560, 470);

    fgOrdemTabulacao({edDescricao, clEndereco1, lsvImoveis, sbtLocalizaImovel, sbtExcluiImovel, lsvEncargos,
                      spbIncluiEncargo, spbExcluiEncargo, bbtOk, bbtGravar, BT_CAN});

    // The selection signal covers the mouse, the keyboard and a selection made by code, such as
    // the first unit chosen in showEvent.
    connect(lsvImoveis, &QTreeWidget::itemSelectionChanged, this, &TfrmCadastroCondominio::lsvImoveisClick);
    connect(sbtLocalizaImovel, &QToolButton::clicked, this, &TfrmCadastroCondominio::sbtLocalizaImovelClick);
    connect(sbtExcluiImovel, &QToolButton::clicked, this, &TfrmCadastroCondominio::sbtExcluiImovelClick);
    connect(spbIncluiEncargo, &QToolButton::clicked, this, &TfrmCadastroCondominio::spbIncluiEncargoClick);
    connect(spbExcluiEncargo, &QToolButton::clicked, this, &TfrmCadastroCondominio::spbExcluiEncargoClick);
    connect(bbtOk, &QPushButton::clicked, this, &TfrmCadastroCondominio::bbtOkClick);
    connect(bbtGravar, &QPushButton::clicked, this, &TfrmCadastroCondominio::bbtGravarClick);
    connect(BT_CAN, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmCadastroCondominio::~TfrmCadastroCondominio() = default;

// Opens the group's row for the address component, for the first load and again after a failed
// save. With `novo` a blank row is appended, to give the address somewhere to go in an inclusion.
void TfrmCadastroCondominio::abreCadastro(bool novo)
{
    qryCadastro.close();
    qryCadastro.param(QStringLiteral("pCndIsn")) = IsnGrupo;
    qryCadastro.open();
    if (novo)
        qryCadastro.append();
}

// Starts an alteration of IsnGrupo or, for any other operation, an inclusion. An alteration that
// cannot be loaded ends in falhaCarga and leaves no Grupo behind, which the save and the property
// picker test for.
void TfrmCadastroCondominio::IniciaOperacao(int operacao)
{
    m_operacao = operacao;
    m_falhouCarga = false;
    // The rows point into the current Grupo, so they go before it is replaced below.
    lsvImoveis->clear();
    lsvEncargos->clear();
    if (operacao == opAlteracao) {
        bbtGravar->setEnabled(false);
        lbTipoOperacao->setText(QStringLiteral("Alteração"));
        try {
            abreCadastro(false);
        } catch (const std::exception &e) {
            fgRegistraErroBanco(e, 3);
            falhaCarga();
            return;
        }
        Grupo = std::make_unique<TRegCondominio>();
        if (!Grupo->CarregaGrupo(IsnGrupo)) {   // told and logged
            falhaCarga();
            return;
        }
        edDescricao->setText(Grupo->Descricao);
        // The group keeps its units behind unique_ptr, so these addresses stay good when the
        // vector grows.
        for (const auto &u : Grupo->Imoveis)
            novoItem(lsvImoveis, u->TextoUnidade(), u.get());
    } else {
        bbtGravar->setEnabled(true);
        lbTipoOperacao->setText(QStringLiteral("Inclusão"));
        try {
            abreCadastro(true);
        } catch (const std::exception &e) {
            // The inclusion goes on after the message. With the query closed, salva takes the
            // address as zeros and empty texts.
            fgRegistraErroBanco(e, 3);
        }
        Grupo = std::make_unique<TRegCondominio>();
    }
}

void TfrmCadastroCondominio::falhaCarga()
{
    // Without its group the window has nothing to show or save: it closes with Cancel as
    // soon as it is shown (or at once when it already is).
    Grupo.reset();
    m_falhouCarga = true;
    qryCadastro.close();
    if (isVisible())
        reject();
}

void TfrmCadastroCondominio::showEvent(QShowEvent *event)
{
    DialogoRegistro::showEvent(event);
    if (m_falhouCarga) {
        // Queued, so the dialog closes from the event loop after the show has finished and not
        // from inside its own show event.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The first unit selected with its exemptions.
    if (lsvImoveis->topLevelItemCount() > 0 && !lsvImoveis->currentItem())
        lsvImoveis->setCurrentItem(lsvImoveis->topLevelItem(0));
    edDescricao->setFocus();
}

// A key release that the focused list does not consume travels up to the dialog. If the focus is
// on the units, the exemptions are shown again for the one now selected.
void TfrmCadastroCondominio::keyReleaseEvent(QKeyEvent *event)
{
    DialogoRegistro::keyReleaseEvent(event);
    if (lsvImoveis->hasFocus())
        lsvImoveisClick();
}

// Cancel, Esc and the rejection after a failed load all pass through here. Only a rejection closes
// the query, since before an accept salva has closed it already.
void TfrmCadastroCondominio::done(int resultado)
{
    DialogoRegistro::done(resultado);
    if (resultado == QDialog::Rejected)
        qryCadastro.close();
}

TRegImoCnd *TfrmCadastroCondominio::unidadeSelecionada() const
{
    return objetoSelecionado<TRegImoCnd>(lsvImoveis);
}

TRegEncargo *TfrmCadastroCondominio::encargoSelecionado() const
{
    return objetoSelecionado<TRegEncargo>(lsvEncargos);
}

// Rebuilds the exemption list from the selected unit and switches its two buttons. With no unit
// selected, the list stays empty and the buttons are off.
void TfrmCadastroCondominio::lsvImoveisClick()
{
    lsvEncargos->clear();
    TRegImoCnd *unidade = unidadeSelecionada();
    spbIncluiEncargo->setEnabled(unidade != nullptr);
    spbExcluiEncargo->setEnabled(unidade != nullptr);
    if (!unidade)
        return;
    // Exemptions marked Excluido are still in the unit, waiting for the save, and must not show up
    // again when the user comes back to it.
    for (const auto &e : unidade->Isencoes)
        if (!e->Excluido)
            novoItem(lsvEncargos, e->Descricao, e.get());
}

bool TfrmCadastroCondominio::ImovelNaoListado(int imoIsn) const
{
    return nenhumItemCom<TRegImoCnd>(lsvImoveis, [imoIsn](const TRegImoCnd &u) { return u.Isn == imoIsn; });
}

// Compares with the exemptions on screen, which are those of the selected unit. The same charge
// may thus be listed for several units, but once for each.
bool TfrmCadastroCondominio::EncargoNaoListado(int tplIsn) const
{
    return nenhumItemCom<TRegEncargo>(lsvEncargos,
                                      [tplIsn](const TRegEncargo &e) { return e.TipoLancamento == tplIsn; });
}

// Adds each property chosen as a new unit, copying what TextoUnidade and the save need instead of
// holding on to the picker's object.
void TfrmCadastroCondominio::sbtLocalizaImovelClick()
{
    if (!Grupo)
        return;
    PedidoEscolhaImoveis pedido;
    pedido.dono = this;
    const auto escolhidos = fgEscolheImoveis(pedido);
    bool incluiu = false;
    for (const auto &imovel : escolhidos) {
        // The list grows inside the loop, so a property that appears twice in one choice is caught
        // here as well as one listed before.
        if (!imovel || !ImovelNaoListado(imovel->Isn))
            continue;
        auto u = std::make_unique<TRegImoCnd>();
        // -1 goes into the unit's own key, as the unit is new to the group; Isn beside it is the
        // key of the property, the one ImovelNaoListado compares.
        u->IsnUnidade = -1;
        u->Isn = imovel->Isn;
        u->Status = imovel->Status;
        u->TipoLogradouro = imovel->TipoLogradouro;
        u->Logradouro = imovel->Logradouro;
        u->Numero = imovel->Numero;
        u->Complemento = imovel->Complemento;
        u->TipoImovel = imovel->TipoImovel;
        u->Bairro = imovel->Bairro;
        // The row takes the address before the move on the next line, after which `u` is empty.
        // The object itself stays where it is.
        novoItem(lsvImoveis, u->TextoUnidade(), u.get());
        Grupo->Imoveis.push_back(std::move(u));
        incluiu = true;
    }
    if (incluiu)
        lsvEncargos->clear();
}

void TfrmCadastroCondominio::sbtExcluiImovelClick()
{
    // The unit stays in the group, marked, so the save deletes its row.
    if (!excluiSelecionado<TRegImoCnd>(lsvImoveis, QStringLiteral("Confirma exclusão do imóvel selecionado ?"),
                                       QStringLiteral("Selecione um imóvel da lista !!")))
        return;
    lsvEncargos->clear();
    // The list may have moved its selection to another row when the item went, so the exemptions
    // and the buttons are set again from what is selected now.
    lsvImoveisClick();
}

// Adds the chosen charges as exemptions of the selected unit, on screen and in the unit together.
// Nothing reaches the database before the save.
void TfrmCadastroCondominio::spbIncluiEncargoClick()
{
    TRegImoCnd *unidade = unidadeSelecionada();
    if (!unidade) {
        avisa(QStringLiteral("É necessário selecionar um imóvel do condomínio !!"));
        return;
    }
    if (!EscolheEncargos)
        return;
    for (const auto &registro : EscolheEncargos(this)) {
        // The picker returns records of a base type. The cast lets through those that are a
        // TRegLancamento and gives null for another kind or for an empty pointer, which the next
        // line skips.
        const auto *tipo = dynamic_cast<const TRegLancamento *>(registro.get());
        if (!tipo || !EncargoNaoListado(tipo->Isn))
            continue;
        auto e = std::make_unique<TRegEncargo>();
        e->Isn = -1;
        e->TipoLancamento = tipo->Isn;
        e->Descricao = tipo->Descricao;
        novoItem(lsvEncargos, e->Descricao, e.get());
        // The exemption is handed to the unit and not to the group, so selecting another unit and
        // coming back shows it again through lsvImoveisClick.
        unidade->Isencoes.push_back(std::move(e));
    }
}

// The exemption is only marked and stays in its unit, so that the save can delete its row. Both a
// "no" and a missing selection leave everything as it was.
void TfrmCadastroCondominio::spbExcluiEncargoClick()
{
    excluiSelecionado<TRegEncargo>(lsvEncargos, QStringLiteral("Confirma exclusão do encargo selecionado ?"),
                                   QStringLiteral("Selecione um encargo da lista !!"));
}

bool TfrmCadastroCondominio::descricaoInformada()
{
    if (!edDescricao->text().trimmed().isEmpty())
        return true;
    avisa(QStringLiteral("Campo \"Descrição\" é obrigatório !!"));
    return false;
}

// Copies the address out of the query and the description out of its box into Grupo, then has
// GravaGrupo store the group. The units and exemptions are in Grupo already, changed by the button
// handlers. False without a group or when GravaGrupo fails.
bool TfrmCadastroCondominio::salva()
{
    if (!Grupo)
        return false;
    // With the query closed, each number reads as 0 and each text as empty, so a save after a
    // failed open does not touch a closed data set.
    const auto inteiro = [this](const char *campo) { return qryCadastro.active() ? qryCadastro.value(QLatin1String(campo)).toInt() : 0; };
    const auto texto = [this](const char *campo) {
        return qryCadastro.active() ? qryCadastro.value(QLatin1String(campo)).toString() : QString();
    };
    Grupo->Localidade = inteiro("CND_COD_LOC");
    Grupo->Logradouro = inteiro("CND_COD_LOG");
    Grupo->NomeLogradouro = texto("CND_DES_LOG");
    Grupo->Numero = inteiro("CND_NUM_END");
    Grupo->Complemento = texto("CND_DES_COM");
    Grupo->Bairro = inteiro("CND_COD_BAI");
    Grupo->Cep = inteiro("CND_NUM_CEP");
    // A district code of 0 means none was given, and the name lookup is skipped.
    Grupo->NomeBairro = Grupo->Bairro > 0 ? fgPegaNomeAbreviadoBairro(Grupo->Bairro) : QString();
    // The group row is written by GravaGrupo alone: the buffer's row goes.
    qryCadastro.cancel();
    // Cancel and close come after the copies above, because they throw away the row the address
    // was read from.
    qryCadastro.close();
    Grupo->Descricao = edDescricao->text();
    return Grupo->GravaGrupo();
}

// Saves, and after a failure opens the query again, because salva has closed it and the address
// component needs a row to work on.
bool TfrmCadastroCondominio::salvaOuReabre()
{
    if (salva())
        return true;
    // Stays open with what was typed; the address is read again for a second try.
    try {
        abreCadastro(false);
        // In an inclusion there may be no stored row for IsnGrupo; a blank one then takes its
        // place.
        if (qryCadastro.isEmpty())
            qryCadastro.append();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    return false;
}

// Asks for the description alone. The rule of at least one unit is checked by bbtGravarClick and
// not here. The window closes only after a successful save.
void TfrmCadastroCondominio::bbtOkClick()
{
    if (descricaoInformada() && salvaOuReabre())
        accept();
}

// Saves and starts the next inclusion in the same window. It needs a description and at least one
// unit on the list; units removed from the list do not count.
void TfrmCadastroCondominio::bbtGravarClick()
{
    if (!descricaoInformada())
        return;
    if (lsvImoveis->topLevelItemCount() == 0) {
        avisa(QStringLiteral("é necessário informar pelo menos um imóvel !!"));
        return;
    }
    if (!salvaOuReabre())
        return;
    Grupo.reset();
    edDescricao->clear();
    lsvImoveis->clear();
    lsvEncargos->clear();
    // Set before IniciaOperacao, which passes IsnGrupo to the query; the key of the last group
    // would otherwise open that group's row.
    IsnGrupo = -1;
    IniciaOperacao(opInclusao);
    edDescricao->setFocus();
}
