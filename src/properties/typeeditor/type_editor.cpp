/*
 * Lets the user edit a tree of property types (level 0), their characteristics (level 1) and the
 * children of these (level 2), each node carrying a clTipoImo or clTipoImoCarac object. The
 * current node drives everything: fgMostraPropriedadesCarac copies its object into the panel,
 * fgAplicaPropriedadesCarac copies the panel back, and the menu is enabled from its level and
 * state. Adding, applying and marking for exclusion change just the objects, through Alterado,
 * Excluido and the state shown on the node. "Gravar e Sair" then hands the whole tree to
 * fgGravaArvoreTiposCaracs, after checking that no pending characteristic lacks a description.
 */
#include "properties/typeeditor/type_editor.h"

#include "core/forms/rights.h"
#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "properties/assistant/assistant_data_module.h"
#include "properties/assistant/characteristics_tree.h"
#include "properties/characteristics/characteristic_definitions.h"
#include "properties/characteristics/characteristic_nodes.h"
#include "properties/characteristics/characteristic_values.h"
#include "properties/images/shared_images.h"
#include "properties/reports/characteristics_form.h"
#include "properties/typeeditor/descriptive_dialogs.h"
#include "properties/types/property_type_dialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tc = codes::tipo_caracteristica;

namespace {

const QString kAtencao = QStringLiteral("Atenção !!");
// Text of a new characteristic's node until fgAplicaPropriedadesCarac replaces it with the chosen
// description.
const QString kNoNovo = QStringLiteral("XXXXX");

// The pages of nbValEspecificos.
constexpr int kPaginaQuantidade = 0;
constexpr int kPaginaValor = 1;
constexpr int kPaginaDescritivo = 2;

// The cast doubles as the test of the node's kind: a type node, a node without an object and a
// null node all give nullptr, so callers can pass currentItem() or parent() unchecked.
clTipoImoCarac *caracDoNo(const QTreeWidgetItem *no)
{
    return no ? dynamic_cast<clTipoImoCarac *>(fgObjetoItem(no)) : nullptr;
}

// Counterpart of caracDoNo for types. For one node at most one of the two returns an object, which
// is how the code tells a type from a characteristic.
clTipoImo *tipoDoNo(const QTreeWidgetItem *no)
{
    return no ? dynamic_cast<clTipoImo *>(fgObjetoItem(no)) : nullptr;
}

// Goes by the state shown on the node, not by the object's Excluido flag, so code that changes one
// must change the other. A null node counts as not excluded.
bool excluido(const QTreeWidgetItem *no)
{
    return no && fgEstadoNo(no) == gIndiceStatusExcluido;
}

// "Sim" for 1, "Não" for 0; no answer while the switch was never answered (-1).
void mostraSimNao(RadioGroup *g, int valor)
{
    // "Sim" is the first item, so 1 selects index 0 and 0 selects index 1; valorSimNao maps them
    // back.
    if (valor == 1 || valor == 0) {
        g->setItemIndex(valor == 1 ? 0 : 1);
        return;
    }
    // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
    // lifted while the buttons are cleared and then restored. Without this, the answer of the node
    // shown before would stay on screen for a node that has none.
    QButtonGroup *grupo = g->count() > 0 ? g->button(0)->group() : nullptr;
    if (grupo)
        grupo->setExclusive(false);
    for (int i = 0; i < g->count(); ++i)
        g->button(i)->setChecked(false);
    // Must be set back, or "Sim" and "Não" could later be checked together.
    if (grupo)
        grupo->setExclusive(true);
}

// Whether the node is a child of a quantity characteristic (its parent's kind as the tree
// holds it, so a parent not stored yet counts too).
bool filhoDeQuantidade(const QTreeWidgetItem *no)
{
    // A type node has no parent, and the parent of a level 1 characteristic holds a clTipoImo;
    // both give nullptr here and so false. Just a level 2 node can answer true.
    const clTipoImoCarac *pai = no ? caracDoNo(no->parent()) : nullptr;
    return pai && pai->CAR_TIP == tc::Quantidade;
}

// 1 for "Sim", 0 for "Não", -1 without an answer.
int valorSimNao(const RadioGroup *g)
{
    // An unchecked group has index -1 and falls to the default, which callers read as a missing
    // answer and not as "Não".
    switch (g->itemIndex()) {
    case 0:
        return 1;
    case 1:
        return 0;
    default:
        return -1;
    }
}

// The order of the two items is a contract with mostraSimNao and valorSimNao, which work by index
// and not by text.
RadioGroup *grupoSimNao(const QString &titulo, const char *nome, QWidget *pai)
{
    auto *g = new RadioGroup(titulo, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    g->setColumns(2);
    return g;
}

// The bound as the edit gives it: only digits and the comma; nullopt for an empty edit.
std::optional<Currency> limite(const QLineEdit *e)
{
    // Dropping the thousands separators lets the edit read back what the panel itself formatted:
    // "1.234,50" becomes "1234,50" before it is parsed.
    const QString texto = fgSomenteNumerosVirgula(e->text());
    if (texto.isEmpty())
        return std::nullopt;
    return Currency::parse(texto);
}

// Logs a refusal and shows it with a single Ok button. It does not stop anything by itself: the
// caller has to return after it.
void recusa(const QString &mensagem)
{
    fgGravaLog(fgCarimbo() + u' ' + mensagem);
    ui::ask(mensagem, kAtencao, ui::Icon::Error, ui::Buttons::Ok, ui::Answer::Ok);
}

QString nomeTipoCarac(int carTip)
{
    switch (carTip) {
    case tc::SimNao:
        return QStringLiteral("Característica do tipo \"Sim/Não\" ");
    case tc::Quantidade:
        return QStringLiteral("Característica do tipo Quantitativa ");
    case tc::Descritivo:
        return QStringLiteral("Característica do tipo Descritiva ");
    case tc::Texto:
        return QStringLiteral("Característica do tipo Genérica ");
    case tc::Valor:
        return QStringLiteral("Característica do tipo Valor");
    default:
        return QString();
    }
}

// Building the item with its parent already inserts it in the tree. The object hangs on the node
// from then on and must be freed through it, before the item is destroyed.
QTreeWidgetItem *noCarac(QTreeWidgetItem *pai, clTipoImoCarac *carac, const QString &texto)
{
    auto *no = new QTreeWidgetItem(pai, QStringList{texto});
    fgPenduraObjeto(no, carac);
    fgDefineIconeCarac(no, carac);
    return no;
}

} // namespace

// --- Routines of the tree ---------------------------------------------------------------

void fgMontaArvoreTiposCaracs(QTreeWidget *arvore)
{
    // The attached objects are released before clear(), because clear() destroys the items through
    // which they are reached.
    if (arvore->topLevelItemCount() > 0)
        fgLiberaNosArvore(arvore->topLevelItem(0));
    arvore->clear();
    // With sorting on, the tree would reorder itself at each insertion; it is switched back on
    // once all the nodes are in.
    arvore->setSortingEnabled(false);
    // Three separate queries because the loops are nested: the types stay open while their
    // characteristics are read, and these stay open while the children are read.
    PoolQuery tipos;
    PoolQuery caracs;
    PoolQuery filhos;
    // Shared start of both characteristic queries, which add their own "where". The left join
    // keeps a characteristic whose descriptive is not found, and TEMFILHOS tells in the same row
    // whether a second query for children is worth running.
    const QString colunas = QStringLiteral(
        "Select dsc.DSC_DES, car.*, case when exists (Select 1 from TAB_CAR fil where fil.CAR_ISN_PAI = car.CAR_ISN) "
        "then 1 else 0 end as TEMFILHOS\n"
        "from TAB_CAR car\n"
        "left join TAB_DSC dsc on dsc.DSC_ISN = car.DSC_ISN\n");
    tipos->sql(QStringLiteral("Select * from TAB_TIM Order by TIM_DES "));
    tipos->open();
    for (; !tipos->eof(); tipos->next()) {
        auto *tipo = new clTipoImo;
        tipo->TIM_ISN = tipos->field(QStringLiteral("TIM_ISN")).asInteger();
        tipo->TIM_DES = tipos->field(QStringLiteral("TIM_DES")).asString();
        tipo->TIM_DES_ABR = tipos->field(QStringLiteral("TIM_DES_ABR")).asString();
        tipo->TIM_ICO = tipos->field(QStringLiteral("TIM_ICO")).value().toByteArray();
        auto *noTipo = new QTreeWidgetItem(arvore, QStringList{tipo->TIM_DES});
        fgPenduraObjeto(noTipo, tipo);
        // Without the image module the index is -1, so the tree can still be built when no icons
        // are loaded.
        fgDefineImagemNo(noTipo, DMImagens ? DMImagens->PegaIndiceIconeTipo(tipo->TIM_ISN) : -1);

        // The same query object runs once per type, so the previous result and its parameters are
        // dropped before the new text is set.
        caracs->close();
        caracs->clearParams();
        caracs->sql(colunas + QStringLiteral("where car.TIM_ISN = :pTimIsn and car.CAR_ISN_PAI is null\n"
                                             "order by dsc.DSC_DES"));
        caracs->param(QStringLiteral("pTimIsn")) = tipo->TIM_ISN;
        caracs->open();
        for (; !caracs->eof(); caracs->next()) {
            auto *carac = new clTipoImoCarac;
            // The names of the type come from the type object, as the query reads TAB_CAR and
            // TAB_DSC and has no TIM_DES column of its own to offer.
            carac->TIM_DES = tipo->TIM_DES;
            carac->TIM_DES_ABR = tipo->TIM_DES_ABR;
            fgCarregaCaracTipo(carac, *caracs);
            // Set after the load: a characteristic directly under a type has a null parent in the
            // table, and 0 is the value that stands for it in memory, as in fgIncluiCaracArvore.
            carac->CAR_ISN_PAI = 0;
            QTreeWidgetItem *noPai = noCarac(noTipo, carac, carac->DSC_DES);
            // Skips the child query for characteristics without children, which saves one round
            // trip to the database for each of them.
            if (carac->TemFilhos != 1)
                continue;
            filhos->close();
            filhos->clearParams();
            filhos->sql(colunas + QStringLiteral("where car.TIM_ISN = :pTimIsn and car.CAR_ISN_PAI = :pPai\n"
                                                 "order by dsc.DSC_DES"));
            filhos->param(QStringLiteral("pTimIsn")) = tipo->TIM_ISN;
            filhos->param(QStringLiteral("pPai")) = carac->CAR_ISN;
            filhos->open();
            for (; !filhos->eof(); filhos->next()) {
                auto *filho = new clTipoImoCarac;
                filho->TIM_DES = tipo->TIM_DES;
                filho->TIM_DES_ABR = tipo->TIM_DES_ABR;
                fgCarregaCaracTipo(filho, *filhos);
                // The tree stops at this level: children of children are not read, and
                // fgIncluiCaracArvore does not create them either.
                filho->TemFilhos = 0;
                noCarac(noPai, filho, filho->DSC_DES);
            }
            filhos->close();
        }
        caracs->close();
    }
    tipos->close();
    arvore->setSortingEnabled(true);
    // Turning sorting on sorts by whatever the header currently indicates, so column 0 ascending
    // is asked for explicitly. Nodes added or renamed later follow this order too.
    arvore->sortItems(0, Qt::AscendingOrder);
}

// Each item carries a clDescCarac with its key, so a choice is identified by DSC_ISN and not by
// its text. The combo owns these objects and they are freed on the next load or in the window's
// destructor. Database errors go to the caller as exceptions.
void fgCarregaComboDescritivos(QComboBox *combo)
{
    fgLiberaObjetosCombo(combo);
    PoolQuery q;
    q->sql(QStringLiteral("Select * from TAB_DSC Order by DSC_DES "));
    q->open();
    for (; !q->eof(); q->next()) {
        auto *d = new clDescCarac;
        d->DSC_ISN = q->field(QStringLiteral("DSC_ISN")).asInteger();
        d->DSC_DES = q->field(QStringLiteral("DSC_DES")).asString();
        combo->addItem(d->DSC_DES);
        // Stored as ItemObject * and not as clDescCarac *, because a QVariant gives a pointer back
        // just under the type it was stored with, and descritivoDoItem asks for ItemObject *.
        combo->setItemData(combo->count() - 1, QVariant::fromValue(static_cast<ItemObject *>(d)), kObjetoItemRole);
    }
    q->close();
    // Adding the first item to an empty combo selects it. Clearing the selection keeps the first
    // descriptive from being taken as the user's choice.
    combo->setCurrentIndex(-1);
}

// currentIndex() is -1 when nothing is chosen, which gives nullptr here; fgAplicaPropriedadesCarac
// turns that into its request for a description.
static clDescCarac *descritivoDoItem(const QComboBox *combo, int i)
{
    return i < 0 ? nullptr : dynamic_cast<clDescCarac *>(combo->itemData(i, kObjetoItemRole).value<ItemObject *>());
}

// Clears the selection when the key is not found. A new characteristic has DSC_ISN -1, so its
// combo opens empty and the user has to choose.
void fgSelecionaDescritivoCombo(int dscIsn, QComboBox *combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        const clDescCarac *d = descritivoDoItem(combo, i);
        if (d && d->DSC_ISN == dscIsn) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

// A kind without an icon gives a negative index, and the node then keeps the image it has.
void fgDefineIconeCarac(QTreeWidgetItem *no, const clTipoImoCarac *carac)
{
    const int indice = fgIndiceIconeCarac(carac->CAR_TIP);
    if (indice >= 0)
        fgDefineImagemNo(no, indice);
}

// Fills the list with copies, not with the characteristic's own values. Adding or changing a value
// in the list therefore stays provisional until fgAplicaPropriedadesCarac copies the list back,
// and moving to another node drops it.
void fgCarregaListaValoresCarac(const clTipoImoCarac *carac, QListWidget *lista)
{
    fgLiberaObjetosListView(lista);
    for (const clValCarac *v : carac->Valores) {
        auto *copia = new clValCarac;
        copia->DCA_ISN = v->DCA_ISN;
        copia->CAR_ISN = v->CAR_ISN;
        copia->DCA_DES = v->DCA_DES;
        auto *item = new QListWidgetItem(copia->DCA_DES, lista);
        fgPenduraObjeto(item, copia);
    }
}

// --- The window ------------------------------------------------------------------------

TfrmTipoCaracImoveis::TfrmTipoCaracImoveis(QWidget *owner) : TFR_MDIFIL(owner)
{
    setObjectName(QStringLiteral("frmTipoCaracImoveis"));
    setWindowTitle(QStringLiteral("Configuração de Tipos de imóveis / Características"));
    resize(900, 600);

    auto *raiz = new QVBoxLayout(this);
    auto *divisor = new QSplitter(this);
    trvTipoImoCarac = new QTreeWidget(divisor);
    trvTipoImoCarac->setObjectName(QStringLiteral("trvTipoImoCarac"));
    trvTipoImoCarac->setHeaderHidden(true);
    trvTipoImoCarac->setContextMenuPolicy(Qt::CustomContextMenu);
    trvTipoImoCarac->setMinimumWidth(300);
    // The panel and the menu are built before the signals are connected and the tree is filled,
    // because the handlers use lsbValoresDesc, pnCarac and the menu actions without testing them
    // for null.
    montaPainel();
    pnCarac->setParent(divisor);
    // The order of these two calls fixes the indexes in the splitter: the tree is 0 and the panel
    // is 1, which is the one that takes the extra width.
    divisor->addWidget(trvTipoImoCarac);
    divisor->addWidget(pnCarac);
    divisor->setStretchFactor(1, 1);
    raiz->addWidget(divisor, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbtGravarSair = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Gravar e Sair"), this);
    bbtGravarSair->setObjectName(QStringLiteral("bbtGravarSair"));
    bbtSairSemGravar =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Sair sem gravar"), this);
    bbtSairSemGravar->setObjectName(QStringLiteral("bbtSairSemGravar"));
    for (QPushButton *b : {bbtGravarSair, bbtSairSemGravar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    montaMenu();

    connect(trvTipoImoCarac, &QTreeWidget::currentItemChanged, this, [this] { fgMostraPropriedadesCarac(); });
    connect(trvTipoImoCarac, &QTreeWidget::itemSelectionChanged, this, [this] { habilitaImprimirFicha(); });
    // A click on the node that is already current raises no currentItemChanged, so the panel is
    // loaded from here as well.
    connect(trvTipoImoCarac, &QTreeWidget::itemClicked, this, [this] { fgMostraPropriedadesCarac(); });
    connect(trvTipoImoCarac, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // A right click first makes the node under the pointer current, because the menu items act
        // on currentItem(). On empty space the current node stays.
        if (QTreeWidgetItem *no = trvTipoImoCarac->itemAt(p))
            trvTipoImoCarac->setCurrentItem(no);
        fgHabilitaMenuArvoreTipos();
        pmnArvore->exec(trvTipoImoCarac->viewport()->mapToGlobal(p));
    });
    connect(bbtGravarSair, &QPushButton::clicked, this, &TfrmTipoCaracImoveis::bbtGravarSairClick);
    connect(bbtSairSemGravar, &QPushButton::clicked, this, &TfrmTipoCaracImoveis::bbtSairSemGravarClick);

    // A failed load is logged and shown, but the window still opens with whatever was read up to
    // then; an exception must not leave the constructor.
    try {
        fgMontaArvoreTiposCaracs(trvTipoImoCarac);
        fgCarregaComboDescritivos(cbbDescricaoCarac);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    pnCarac->setVisible(false);
    fgHabilitaMenuArvoreTipos();
    mniImprimirFicha->setEnabled(false);
}

// The objects hung on the list, the combo and the tree are freed here, while those widgets still
// exist: Qt destroys the child widgets after this body has run, and would leave the objects
// behind.
TfrmTipoCaracImoveis::~TfrmTipoCaracImoveis()
{
    fgLiberaObjetosListView(lsbValoresDesc);
    fgLiberaObjetosCombo(cbbDescricaoCarac);
    if (trvTipoImoCarac->topLevelItemCount() > 0)
        fgLiberaNosArvore(trvTipoImoCarac->topLevelItem(0));
}

void TfrmTipoCaracImoveis::montaPainel()
{
    pnCarac = new QWidget(this);
    pnCarac->setObjectName(QStringLiteral("pnCarac"));
    auto *coluna = new QVBoxLayout(pnCarac);

    auto *topo = new QHBoxLayout;
    imgIconeCarac = new QLabel(pnCarac);
    imgIconeCarac->setObjectName(QStringLiteral("imgIconeCarac"));
    imgIconeCarac->setFixedSize(20, 20);
    lbDescTipoCarac = new QLabel(pnCarac);
    lbDescTipoCarac->setObjectName(QStringLiteral("lbDescTipoCarac"));
    QFont negrito = lbDescTipoCarac->font();
    negrito.setBold(true);
    lbDescTipoCarac->setFont(negrito);
    topo->addWidget(imgIconeCarac);
    topo->addWidget(lbDescTipoCarac, 1);
    coluna->addLayout(topo);

    auto *rotuloDesc = new QLabel(QStringLiteral("Descrição da característica:"), pnCarac);
    coluna->addWidget(rotuloDesc);
    auto *linhaDesc = new QHBoxLayout;
    cbbDescricaoCarac = new QComboBox(pnCarac);
    cbbDescricaoCarac->setObjectName(QStringLiteral("cbbDescricaoCarac"));
    rotuloDesc->setBuddy(cbbDescricaoCarac);
    spbIncluirDescritivo = new QToolButton(pnCarac);
    spbIncluirDescritivo->setObjectName(QStringLiteral("spbIncluirDescritivo"));
    spbIncluirDescritivo->setText(QStringLiteral("..."));
    spbIncluirDescritivo->setToolTip(QStringLiteral("Incluir novo descritivo de características"));
    linhaDesc->addWidget(cbbDescricaoCarac, 1);
    linhaDesc->addWidget(spbIncluirDescritivo);
    coluna->addLayout(linhaDesc);

    auto *grade = new QGridLayout;
    rdgObrCad = grupoSimNao(QStringLiteral("Obrigatória para Cadastro ?"), "rdgObrCad", pnCarac);
    rdgObrVis = grupoSimNao(QStringLiteral("Obrigatória para Vistoria ?"), "rdgObrVis", pnCarac);
    rdgUtilAnuAlu = grupoSimNao(QStringLiteral("Utilizada para anúncio de aluguel ?"), "rdgUtilAnuAlu", pnCarac);
    rdgSeComodo = grupoSimNao(QStringLiteral("Exibir campo Obs ?"), "rdgSeComodo", pnCarac);
    rdgValorPadrao = grupoSimNao(QStringLiteral("Valor padrão"), "rdgValorPadrao", pnCarac);
    rdgTransPalm = grupoSimNao(QStringLiteral("Transportar para o Tessapo ?"), "rdgTransPalm", pnCarac);
    // Not placed in the grid and not visible, yet still in use: fgMostraPropriedadesCarac loads
    // the stored answer into it and fgAplicaPropriedadesCarac reads it back.
    rdgTransPalm->setVisible(false);
    grade->addWidget(rdgObrCad, 0, 0);
    grade->addWidget(rdgObrVis, 0, 1);
    grade->addWidget(rdgUtilAnuAlu, 1, 0);
    grade->addWidget(rdgSeComodo, 1, 1);
    grade->addWidget(rdgValorPadrao, 2, 0);
    coluna->addLayout(grade);

    nbValEspecificos = new QStackedWidget(pnCarac);
    nbValEspecificos->setObjectName(QStringLiteral("nbValEspecificos"));
    const auto editor = [this](const char *nome) {
        auto *e = new QLineEdit(pnCarac);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    auto *pgQtd = new QGroupBox(QStringLiteral("Quantidade"), nbValEspecificos);
    pgQtd->setObjectName(QStringLiteral("Quantidade"));
    auto *fQtd = new QFormLayout(pgQtd);
    medQtdMinima = editor("medQtdMinima");
    medQtdMaxima = editor("medQtdMaxima");
    fQtd->addRow(QStringLiteral("Quantidade mínima:"), medQtdMinima);
    fQtd->addRow(QStringLiteral("Quantidade máxima:"), medQtdMaxima);
    auto *pgValor = new QGroupBox(QStringLiteral("Valor"), nbValEspecificos);
    pgValor->setObjectName(QStringLiteral("Valor"));
    auto *fValor = new QFormLayout(pgValor);
    medValorMinimo = editor("medValorMinimo");
    medValorMaximo = editor("medValorMaximo");
    edUnidade = editor("edUnidade");
    fValor->addRow(QStringLiteral("Valor mínimo:"), medValorMinimo);
    fValor->addRow(QStringLiteral("Valor Máximo:"), medValorMaximo);
    fValor->addRow(QStringLiteral("Unidade:"), edUnidade);
    auto *pgDesc = new QGroupBox(QStringLiteral("Descritivo"), nbValEspecificos);
    pgDesc->setObjectName(QStringLiteral("Descritivo"));
    auto *lDesc = new QHBoxLayout(pgDesc);
    lsbValoresDesc = new QListWidget(pgDesc);
    lsbValoresDesc->setObjectName(QStringLiteral("lsbValoresDesc"));
    auto *botoesDesc = new QVBoxLayout;
    const auto botao = [pgDesc](const char *nome, const QString &dica, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(pgDesc);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        b->setIcon(pgDesc->style()->standardIcon(icone));
        return b;
    };
    spbIncluiDesc = botao("spbIncluiDesc", QStringLiteral("Incluir novo descritivo"), QStyle::SP_FileIcon);
    spbAlteraDesc = botao("spbAlteraDesc", QStringLiteral("Alterar o descritivo selecionado"), QStyle::SP_FileDialogDetailedView);
    spbExcluiDesc = botao("spbExcluiDesc", QStringLiteral("Excluir o descritivo selecionado"), QStyle::SP_TrashIcon);
    botoesDesc->addWidget(spbIncluiDesc);
    botoesDesc->addWidget(spbAlteraDesc);
    botoesDesc->addWidget(spbExcluiDesc);
    botoesDesc->addStretch();
    lDesc->addWidget(lsbValoresDesc, 1);
    lDesc->addLayout(botoesDesc);
    // The index given to each page must agree with the kPagina constants, since
    // fgMostraPropriedadesCarac picks the page by them.
    nbValEspecificos->insertWidget(kPaginaQuantidade, pgQtd);
    nbValEspecificos->insertWidget(kPaginaValor, pgValor);
    nbValEspecificos->insertWidget(kPaginaDescritivo, pgDesc);
    coluna->addWidget(nbValEspecificos);

    ckbNet = new QCheckBox(QStringLiteral("Característica Será Apresentada na Internet ..."), pnCarac);
    ckbNet->setObjectName(QStringLiteral("ckbNet"));
    pnInternet = new QWidget(pnCarac);
    pnInternet->setObjectName(QStringLiteral("pnInternet"));
    auto *lNet = new QHBoxLayout(pnInternet);
    ckbNetPesquisa = new QCheckBox(QStringLiteral("Como filtro de busca"), pnInternet);
    ckbNetPesquisa->setObjectName(QStringLiteral("ckbNetPesquisa"));
    ckbNetBasica = new QCheckBox(QStringLiteral("Na consulta básica"), pnInternet);
    ckbNetBasica->setObjectName(QStringLiteral("ckbNetBasica"));
    ckbNetDetalhamento = new QCheckBox(QStringLiteral("No Detalhamento do imóvel"), pnInternet);
    ckbNetDetalhamento->setObjectName(QStringLiteral("ckbNetDetalhamento"));
    lNet->addWidget(ckbNetPesquisa);
    lNet->addWidget(ckbNetBasica);
    lNet->addWidget(ckbNetDetalhamento);
    coluna->addWidget(ckbNet);
    coluna->addWidget(pnInternet);

    auto *linhaGravar = new QHBoxLayout;
    linhaGravar->addStretch();
    bbtGravar = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("G&ravar"), pnCarac);
    bbtGravar->setObjectName(QStringLiteral("bbtGravar"));
    bbtGravar->setAutoDefault(false);
    linhaGravar->addWidget(bbtGravar);
    coluna->addLayout(linhaGravar);
    coluna->addStretch();

    // Keeps the three internet options subordinate to ckbNet: switching it off disables and clears
    // them, so none stays ticked under an unticked parent.
    connect(ckbNet, &QCheckBox::toggled, this, [this](bool marcado) {
        pnInternet->setEnabled(marcado);
        if (!marcado)
            for (QCheckBox *c : {ckbNetPesquisa, ckbNetBasica, ckbNetDetalhamento})
                c->setChecked(false);
    });
    connect(bbtGravar, &QPushButton::clicked, this, [this] { fgAplicaPropriedadesCarac(); });
    connect(spbIncluirDescritivo, &QToolButton::clicked, this, &TfrmTipoCaracImoveis::spbIncluirDescritivoClick);
    connect(spbIncluiDesc, &QToolButton::clicked, this, &TfrmTipoCaracImoveis::spbIncluiDescClick);
    connect(spbAlteraDesc, &QToolButton::clicked, this, &TfrmTipoCaracImoveis::spbAlteraDescClick);
    connect(spbExcluiDesc, &QToolButton::clicked, this, &TfrmTipoCaracImoveis::spbExcluiDescClick);
}

void TfrmTipoCaracImoveis::montaMenu()
{
    pmnArvore = new QMenu(this);
    pmnArvore->setObjectName(QStringLiteral("pmnArvore"));
    const auto item = [this](QMenu *menu, const char *nome, const QString &texto) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    QMenu *menuTipo = pmnArvore->addMenu(QStringLiteral("Tipo de imóvel"));
    // The action that stands for the submenu in its parent menu. Disabling it blocks the whole
    // submenu, which is how fgHabilitaMenuArvoreTipos closes the type commands in one step.
    mniTipoImovel = menuTipo->menuAction();
    mniTipoImovel->setObjectName(QStringLiteral("mniTipoImovel"));
    mniAdicionarTipo = item(menuTipo, "mniAdicionarTipo", QStringLiteral("&Adicionar tipo de imóvel"));
    mniEditarTipo = item(menuTipo, "mniEditarTipo", QStringLiteral("E&ditar tipo de imóvel"));
    mniExcluirTipo = item(menuTipo, "mniExcluirTipo", QStringLiteral("&Excluir tipo de imóvel"));
    mniReativarTipo = item(menuTipo, "mniReativarTipo", QStringLiteral("&Reativar tipo de imóvel"));
    QMenu *menuCarac = pmnArvore->addMenu(QStringLiteral("Características"));
    mniCaracteristicas = menuCarac->menuAction();
    mniCaracteristicas->setObjectName(QStringLiteral("mniCaracteristicas"));
    QMenu *menuAdd = menuCarac->addMenu(QStringLiteral("Adicionar característica tipo"));
    mniAdicionarCarac = menuAdd->menuAction();
    mniAdicionarCarac->setObjectName(QStringLiteral("mniAdicionarCarac"));
    mniAddSimNao = item(menuAdd, "mniAddSimNao", QStringLiteral("Sim/Não"));
    mniAddQuantitativa = item(menuAdd, "mniAddQuantitativa", QStringLiteral("Quantitativa"));
    mniAddDescritiva = item(menuAdd, "mniAddDescritiva", QStringLiteral("Descritiva"));
    mniAddGenerica = item(menuAdd, "mniAddGenerica", QStringLiteral("Genérica"));
    mniAddValor = item(menuAdd, "mniAddValor", QStringLiteral("Valor"));
    mniExcluirCarac = item(menuCarac, "mniExcluirCarac", QStringLiteral("Excluir característica"));
    mniReativarCarac = item(menuCarac, "mniReativarCarac", QStringLiteral("&Reativar característica"));
    mniImprimirFicha = item(pmnArvore, "mniImprimirFicha", QStringLiteral("&Imprimir ficha de imóvel"));
    mniImprimirFicha->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mniAjuda = item(pmnArvore, "mniAjuda", QStringLiteral("&Ajuda"));
    mniAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    mniAjuda->setVisible(false);   // no help file goes with the program; F1 stays silent
    mniExcluirTipo->setEnabled(false);
    mniReativarTipo->setEnabled(false);
    mniImprimirFicha->setEnabled(false);
    // Also added to the window itself, so that Ctrl+P works without the context menu having been
    // opened.
    addAction(mniImprimirFicha);

    connect(mniAdicionarTipo, &QAction::triggered, this, &TfrmTipoCaracImoveis::mniAdicionarTipoClick);
    connect(mniEditarTipo, &QAction::triggered, this, &TfrmTipoCaracImoveis::mniEditarTipoClick);
    connect(mniExcluirTipo, &QAction::triggered, this, [this] { fgMarcaExclusaoTipo(true); });
    connect(mniReativarTipo, &QAction::triggered, this, [this] { fgMarcaExclusaoTipo(false); });
    const std::pair<QAction *, int> tipos[] = {{mniAddSimNao, tc::SimNao}, {mniAddQuantitativa, tc::Quantidade},
                                               {mniAddDescritiva, tc::Descritivo}, {mniAddGenerica, tc::Texto},
                                               {mniAddValor, tc::Valor}};
    // The kind is copied into the lambda under its own name: a structured binding could not be
    // captured directly before C++20, and a reference to it would be dead by the time the action
    // fires.
    for (const auto &[acao, tipo] : tipos)
        connect(acao, &QAction::triggered, this, [this, tipo = tipo] { fgIncluiCaracArvore(tipo); });
    connect(mniExcluirCarac, &QAction::triggered, this, [this] { fgMarcaExclusaoCarac(true); });
    connect(mniReativarCarac, &QAction::triggered, this, [this] { fgMarcaExclusaoCarac(false); });
    connect(mniImprimirFicha, &QAction::triggered, this, &TfrmTipoCaracImoveis::mniImprimirFichaClick);
}

clTipoImoCarac *TfrmTipoCaracImoveis::caracSelecionada() const
{
    return caracDoNo(trvTipoImoCarac->currentItem());
}

// Loads the panel from the current node's object and overwrites what the panel held, so anything
// not applied is lost. It is also the refresh step after each command that changes the node, its
// state or its values, and it ends by bringing the menu up to date.
void TfrmTipoCaracImoveis::fgMostraPropriedadesCarac()
{
    // The list's copies go first on every path, even when the new node has no values, as they
    // belong to the node shown before.
    fgLiberaObjetosListView(lsbValoresDesc);
    QTreeWidgetItem *no = trvTipoImoCarac->currentItem();
    if (!no) {
        mniImprimirFicha->setEnabled(false);
        return;
    }
    clTipoImoCarac *carac = caracDoNo(no);
    // A type node has no properties to edit here, so the panel is hidden; the menu is still
    // updated below.
    if (!carac) {
        pnCarac->setVisible(false);
    } else {
        pnCarac->setVisible(true);
        bbtGravar->setVisible(true);
        // An excluded characteristic has to be reactivated before it can be applied again, as
        // applying resets its Excluido flag and its state.
        bbtGravar->setEnabled(!carac->Excluido && !excluido(no));
        fgSelecionaDescritivoCombo(carac->DSC_ISN, cbbDescricaoCarac);
        const int icone = fgIndiceIconeCarac(carac->CAR_TIP);
        imgIconeCarac->setPixmap(DMImagens && icone >= 0 ? DMImagens->mglImoveis.icone(icone).pixmap(16, 16) : QPixmap());
        mostraSimNao(rdgObrCad, carac->CAR_TIP_OBR_CAD);
        mostraSimNao(rdgObrVis, carac->CAR_TIP_OBR_VIS);
        mostraSimNao(rdgSeComodo, carac->CAR_TIP_CMD);
        mostraSimNao(rdgTransPalm, carac->CAR_TIP_TRANS_PALM);
        // Children of a quantity characteristic are not asked about rent advertising or the
        // internet, so those controls are hidden and left unloaded for them.
        const bool filhoQtd = filhoDeQuantidade(no);
        rdgUtilAnuAlu->setVisible(!filhoQtd);
        ckbNet->setVisible(!filhoQtd);
        pnInternet->setVisible(!filhoQtd);
        if (!filhoQtd) {
            mostraSimNao(rdgUtilAnuAlu, carac->CAR_TIP_ANU_ALU);
            ckbNet->setChecked(carac->CAR_TIP_NET == 1);
            // Set directly as well, because toggled fires just on a change: if ckbNet was already
            // unticked for the previous node, the handler in montaPainel would not run.
            pnInternet->setEnabled(carac->CAR_TIP_NET == 1);
            ckbNetPesquisa->setChecked(carac->CAR_TIP_NET_PESQ == 1);
            ckbNetBasica->setChecked(carac->CAR_TIP_NET_BAS == 1);
            ckbNetDetalhamento->setChecked(carac->CAR_TIP_NET_DET == 1);
        }
        rdgValorPadrao->setVisible(carac->CAR_TIP == tc::SimNao);
        switch (carac->CAR_TIP) {
        case tc::SimNao:
            nbValEspecificos->setVisible(false);
            mostraSimNao(rdgValorPadrao, carac->CAR_TIP_DEF);
            break;
        case tc::Quantidade:
            nbValEspecificos->setVisible(true);
            nbValEspecificos->setCurrentIndex(kPaginaQuantidade);
            // Quantities are shown as whole numbers, without decimals, while the same two fields
            // hold amounts with two decimals for the Valor kind.
            medQtdMinima->setText(carac->CAR_VAL_MIN.toPlain(0));
            medQtdMaxima->setText(carac->CAR_VAL_MAX.toPlain(0));
            break;
        case tc::Descritivo:
            nbValEspecificos->setVisible(true);
            nbValEspecificos->setCurrentIndex(kPaginaDescritivo);
            // Comes after the old copies were freed at the top, and reads carac->Valores, so the
            // list shows the values last applied or reloaded.
            fgCarregaListaValoresCarac(carac, lsbValoresDesc);
            if (lsbValoresDesc->count() > 0)
                lsbValoresDesc->setCurrentRow(0);
            break;
        case tc::Valor:
            nbValEspecificos->setVisible(true);
            nbValEspecificos->setCurrentIndex(kPaginaValor);
            medValorMinimo->setText(formatCurr(QStringLiteral("#,##0.00"), carac->CAR_VAL_MIN));
            medValorMaximo->setText(formatCurr(QStringLiteral("#,##0.00"), carac->CAR_VAL_MAX));
            edUnidade->setText(carac->CAR_DES_UNI);
            break;
        default:
            nbValEspecificos->setVisible(false);
            break;
        }
        lbDescTipoCarac->setText(nomeTipoCarac(carac->CAR_TIP));
    }
    fgHabilitaMenuArvoreTipos();
    habilitaImprimirFicha();
}

void TfrmTipoCaracImoveis::habilitaImprimirFicha()
{
    // A type node the user selected: the node the tree makes current when it first takes the
    // focus is not selected, and the window opens with the item disabled.
    QTreeWidgetItem *no = trvTipoImoCarac->currentItem();
    mniImprimirFicha->setEnabled(no && no->isSelected() && fgNivelNo(no) == 0);
}

// Checks the panel and copies it into the current node's object, in memory. Returns false after
// telling the user what is missing, and true once the node is marked as changed. The database is
// not written here.
bool TfrmTipoCaracImoveis::fgAplicaPropriedadesCarac()
{
    QTreeWidgetItem *no = trvTipoImoCarac->currentItem();
    clTipoImoCarac *carac = caracDoNo(no);
    if (!carac) {
        recusa(QStringLiteral("Selecione uma característica da árvore !!"));
        return false;
    }
    const clDescCarac *desc = descritivoDoItem(cbbDescricaoCarac, cbbDescricaoCarac->currentIndex());
    if (!desc) {
        recusa(QStringLiteral("Informe uma descrição para a característica !!"));
        return false;
    }
    carac->DSC_ISN = desc->DSC_ISN;
    carac->DSC_DES = desc->DSC_DES;
    if (no->text(0) != desc->DSC_DES)
        no->setText(0, desc->DSC_DES);

    // The question is hidden for these children, so the missing answer (-1) is accepted for them
    // and CAR_TIP_ANU_ALU keeps its value; for the others it is a reason to refuse.
    const bool filhoQtd = filhoDeQuantidade(no);
    const int anuncio = filhoQtd ? -1 : valorSimNao(rdgUtilAnuAlu);
    if (anuncio >= 0)
        carac->CAR_TIP_ANU_ALU = anuncio;
    else if (!filhoQtd) {
        recusa(QStringLiteral("Informe se a característica é utilizada ou não para anúncio de aluguel !!"));
        return false;
    }
    if (ckbNet->isChecked()) {
        carac->CAR_TIP_NET = 1;
        carac->CAR_TIP_NET_PESQ = ckbNetPesquisa->isChecked() ? 1 : 0;
        carac->CAR_TIP_NET_BAS = ckbNetBasica->isChecked() ? 1 : 0;
        carac->CAR_TIP_NET_DET = ckbNetDetalhamento->isChecked() ? 1 : 0;
    } else {
        // Off clears the three detail switches too, so the object cannot say "search filter" for a
        // characteristic that is not on the internet.
        carac->CAR_TIP_NET = carac->CAR_TIP_NET_PESQ = carac->CAR_TIP_NET_BAS = carac->CAR_TIP_NET_DET = 0;
    }
    // Each row ties a group to the field it fills, through a pointer to member, and to the message
    // for a missing answer. A further compulsory question needs just one more row.
    const std::tuple<RadioGroup *, int clTipoImoCarac::*, QString> chaves[] = {
        {rdgObrCad, &clTipoImoCarac::CAR_TIP_OBR_CAD, QStringLiteral("Informe se a característica é ou não obrigatória p/Cadastro !!")},
        {rdgObrVis, &clTipoImoCarac::CAR_TIP_OBR_VIS, QStringLiteral("Informe se a característica é ou não obrigatória p/Vistoria !!")},
        {rdgSeComodo, &clTipoImoCarac::CAR_TIP_CMD, QStringLiteral("Informe se a característica é ou não cômodo !!")},
        {rdgTransPalm, &clTipoImoCarac::CAR_TIP_TRANS_PALM,
         QStringLiteral("Informe se a característica deve ou não ser transportada para o Tessapo !!")},
    };
    // Stops at the first question without an answer, so the user gets one message at a time, in
    // the order of the table.
    for (const auto &[grupo, campo, mensagem] : chaves) {
        const int v = valorSimNao(grupo);
        if (v < 0) {
            recusa(mensagem);
            return false;
        }
        carac->*campo = v;
    }
    switch (carac->CAR_TIP) {
    case tc::SimNao:
        // Unlike the questions above, the default value is optional: with no answer the stored one
        // stays and nothing is refused.
        if (valorSimNao(rdgValorPadrao) >= 0)
            carac->CAR_TIP_DEF = valorSimNao(rdgValorPadrao);
        break;
    case tc::Quantidade:
        // An empty edit gives nullopt and leaves the stored bound untouched; to set a bound to
        // zero the user has to type 0.
        if (const auto v = limite(medQtdMinima))
            carac->CAR_VAL_MIN = *v;
        if (const auto v = limite(medQtdMaxima))
            carac->CAR_VAL_MAX = *v;
        break;
    case tc::Descritivo:
        // The list replaces the characteristic's values as a whole. Fresh copies are made because
        // the list frees its own objects on the next refresh, and shared pointers would then
        // dangle. Values with DCA_ISN 0 are new ones added in the list.
        fgLiberaObjetosLista(carac->Valores);
        for (int i = 0; i < lsbValoresDesc->count(); ++i)
            if (const auto *v = dynamic_cast<clValCarac *>(fgObjetoItem(lsbValoresDesc->item(i)))) {
                auto *copia = new clValCarac;
                copia->DCA_ISN = v->DCA_ISN;
                copia->CAR_ISN = v->CAR_ISN;
                copia->DCA_DES = v->DCA_DES;
                carac->Valores << copia;
            }
        break;
    case tc::Valor:
        if (const auto v = limite(medValorMinimo))
            carac->CAR_VAL_MIN = *v;
        if (const auto v = limite(medValorMaximo))
            carac->CAR_VAL_MAX = *v;
        if (!edUnidade->text().isEmpty())
            carac->CAR_DES_UNI = edUnidade->text();
        break;
    default:
        break;
    }
    // State, Alterado and Excluido are set together: bbtGravarSairClick tests Alterado and the
    // node's state, and reactivation later uses Alterado to choose which state to restore.
    fgDefineEstadoNo(no, gIndiceStatusPreenchido);
    carac->Alterado = true;
    carac->Excluido = false;
    fgMostraPropriedadesCarac();
    return true;
}

// Adds an empty characteristic of the given kind under the current node and makes it current, so
// the panel opens on it. A type gets a level 1 child and a level 1 characteristic gets a level 2
// child; with no node, or on level 2, nothing is added and nullptr is returned.
QTreeWidgetItem *TfrmTipoCaracImoveis::fgIncluiCaracArvore(int carTip)
{
    QTreeWidgetItem *sel = trvTipoImoCarac->currentItem();
    if (!sel)
        return nullptr;
    auto *carac = new clTipoImoCarac;
    // The -1 keys mean "not stored" and "no description chosen". bbtGravarSairClick refuses to
    // save while DSC_ISN is still negative, unless the node is excluded.
    carac->CAR_ISN = -1;
    carac->DSC_ISN = -1;
    carac->CAR_TIP = carTip;
    carac->Alterado = true;
    QTreeWidgetItem *pai = sel;
    if (const clTipoImo *tipo = tipoDoNo(sel)) {
        carac->TIM_ISN = tipo->TIM_ISN;
        carac->TIM_DES = tipo->TIM_DES;
        carac->TIM_DES_ABR = tipo->TIM_DES_ABR;
        carac->CAR_ISN_PAI = 0;
    } else if (clTipoImoCarac *paiCarac = caracDoNo(sel); paiCarac && fgNivelNo(sel) == 1) {
        carac->TIM_ISN = paiCarac->TIM_ISN;
        carac->TIM_DES = paiCarac->TIM_DES;
        carac->TIM_DES_ABR = paiCarac->TIM_DES_ABR;
        carac->CAR_ISN_PAI = paiCarac->CAR_ISN;
        paiCarac->TemFilhos = 1;
    } else {
        // Not yet attached to a node, so nobody else would free it.
        delete carac;
        return nullptr;
    }
    QTreeWidgetItem *no = noCarac(pai, carac, kNoNovo);
    pai->setExpanded(true);
    // Raises currentItemChanged when the current node changes, so the panel already turns to the
    // new object at this point.
    trvTipoImoCarac->setCurrentItem(no);
    fgMostraPropriedadesCarac();
    return no;
}

// Marks a characteristic as excluded or takes the mark back, in the node's state and in the
// object's flag; no row is deleted here. Level 1 nodes pass the change on to their children, and
// exclusion first asks fgVerificaUsoCarac.
void TfrmTipoCaracImoveis::fgMarcaExclusaoCarac(bool excluir)
{
    QTreeWidgetItem *no = trvTipoImoCarac->currentItem();
    clTipoImoCarac *carac = caracDoNo(no);
    const int nivel = no ? fgNivelNo(no) : -1;
    if (!carac || (nivel != 1 && nivel != 2))
        return;
    const auto marca = [](QTreeWidgetItem *n, clTipoImoCarac *c) {
        fgDefineEstadoNo(n, gIndiceStatusExcluido);
        c->Excluido = true;
    };
    // Goes back to the state from before the exclusion: a characteristic with pending changes
    // shows Preenchido again, and an untouched one shows no state.
    const auto reativa = [](QTreeWidgetItem *n, clTipoImoCarac *c) {
        c->Excluido = false;
        fgDefineEstadoNo(n, c->Alterado ? gIndiceStatusPreenchido : kSemEstado);
    };
    if (excluir) {
        // When the use check says no, the node keeps its state and the panel is just refreshed.
        if (!fgVerificaUsoCarac(carac)) {
            fgMostraPropriedadesCarac();
            return;
        }
        marca(no, carac);
        if (nivel == 1)
            for (int i = 0; i < no->childCount(); ++i) {
                clTipoImoCarac *filho = caracDoNo(no->child(i));
                if (!filho)
                    continue;
                if (!fgVerificaUsoCarac(filho))
                    break;
                marca(no->child(i), filho);
            }
    } else {
        reativa(no, carac);
        if (nivel == 1)
            for (int i = 0; i < no->childCount(); ++i)
                if (clTipoImoCarac *filho = caracDoNo(no->child(i)))
                    reativa(no->child(i), filho);
    }
    fgMostraPropriedadesCarac();
}

// Marks or unmarks a type together with its whole subtree. Reactivating therefore also clears
// marks that were set on single characteristics before the type was excluded.
void TfrmTipoCaracImoveis::fgMarcaExclusaoTipo(bool excluir)
{
    QTreeWidgetItem *no = trvTipoImoCarac->currentItem();
    clTipoImo *tipo = tipoDoNo(no);
    if (!tipo)
        return;
    // A std::function because the lambda calls itself to go down the levels. It captures by
    // reference, which holds since it runs just within this method.
    std::function<void(QTreeWidgetItem *)> aplica = [&](QTreeWidgetItem *n) {
        if (clTipoImoCarac *c = caracDoNo(n)) {
            c->Excluido = excluir;
            fgDefineEstadoNo(n, excluir ? gIndiceStatusExcluido : (c->Alterado ? gIndiceStatusPreenchido : kSemEstado));
        }
        for (int i = 0; i < n->childCount(); ++i)
            aplica(n->child(i));
    };
    tipo->Excluido = excluir;
    fgDefineEstadoNo(no, excluir ? gIndiceStatusExcluido : (tipo->Alterado ? gIndiceStatusPreenchido : kSemEstado));
    for (int i = 0; i < no->childCount(); ++i)
        aplica(no->child(i));
    fgMostraPropriedadesCarac();
}

// Enables the menu items by the level and state of the current node. With no current node the
// items keep their last setting, which at the start is the one from montaMenu.
void TfrmTipoCaracImoveis::fgHabilitaMenuArvoreTipos()
{
    QTreeWidgetItem *no = trvTipoImoCarac->currentItem();
    if (!no)
        return;
    switch (fgNivelNo(no)) {
    case 0:
        mniTipoImovel->setEnabled(true);
        // Exclude and reactivate are opposites: exactly one of them is open for a type, depending
        // on its state.
        mniExcluirTipo->setEnabled(!excluido(no));
        mniReativarTipo->setEnabled(excluido(no));
        mniAdicionarCarac->setEnabled(true);
        mniExcluirCarac->setEnabled(false);
        mniReativarCarac->setEnabled(false);
        break;
    case 1: {
        // An excluded type locks its characteristics: they can be neither added to, excluded nor
        // reactivated one by one, so the type must be reactivated first.
        const bool tipoExcluido = excluido(no->parent());
        mniTipoImovel->setEnabled(false);
        mniAdicionarCarac->setEnabled(!tipoExcluido && !excluido(no));
        mniExcluirCarac->setEnabled(!tipoExcluido && !excluido(no));
        mniReativarCarac->setEnabled(!tipoExcluido && excluido(no));
        break;
    }
    default: {
        // Level 2: the same rule applied to the parent characteristic. Adding is closed here
        // because the tree has no further level.
        const bool paiExcluido = excluido(no->parent());
        mniTipoImovel->setEnabled(false);
        mniAdicionarCarac->setEnabled(false);
        mniExcluirCarac->setEnabled(!paiExcluido && !excluido(no));
        mniReativarCarac->setEnabled(!paiExcluido && excluido(no));
        break;
    }
    }
}

// Deletes one stored value from TAB_DCA at once, without waiting for the window to be saved.
// Returns false both when the value is in use, after a message, and when the database fails, which
// is just logged.
bool TfrmTipoCaracImoveis::ExcluiValorDescritivo(int dcaIsn)
{
    try {
        // A value still chosen by a property, an inspection or a development stays.
        PoolQuery uso;
        // Adds the uses in three tables into one number: 2 in TAB_IMC, 0 in TAB_CAV and 1 in
        // TAB_CCL give 3, and anything above 0 blocks the deletion.
        uso->sql(QStringLiteral("Select (Select count(*) from TAB_IMC Where DCA_ISN = :pDcaIsn) + "
                                "(Select count(*) from TAB_CAV Where DCA_ISN = :pDcaIsn) + "
                                "(Select count(*) from TAB_CCL Where DCA_ISN = :pDcaIsn) as QTD"));
        uso->param(QStringLiteral("pDcaIsn")) = dcaIsn;
        uso->open();
        const int qtd = uso->field(QStringLiteral("QTD")).asInteger();
        uso->close();
        if (qtd > 0) {
            recusa(QStringLiteral("O descritivo selecionado está em uso em imóveis, vistorias ou empreendimentos e não "
                                  "pode ser excluído !!"));
            return false;
        }
        PoolQuery q;
        q->sql(QStringLiteral("Delete from TAB_DCA Where DCA_ISN = :pDcaIsn"));
        q->param(QStringLiteral("pDcaIsn")) = dcaIsn;
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    }
}

void TfrmTipoCaracImoveis::bbtGravarSairClick()
{
    // A characteristic never applied has no name: refuse before anything is written.
    QTreeWidgetItemIterator it(trvTipoImoCarac);
    // Walks the whole tree and not just the current branch, since a forgotten characteristic may
    // sit under any type.
    for (; *it; ++it) {
        QTreeWidgetItem *no = *it;
        const clTipoImoCarac *c = caracDoNo(no);
        // Excluded nodes are let through, so a new characteristic that the user gave up on does
        // not block saving.
        if (c && c->Alterado && !excluido(no) && c->DSC_ISN < 0) {
            // Selected before the message, so the user sees the node in question and finds its
            // panel open afterwards.
            trvTipoImoCarac->setCurrentItem(no);
            recusa(QStringLiteral("A característica \"%1\" do tipo %2 ainda não foi gravada: escolha a sua descrição e "
                                  "clique em \"Gravar\" antes de sair !!")
                       .arg(no->text(0), c->TIM_DES));
            return;
        }
    }
    // When saving fails the window stays open with the tree as it is, and the user can try again
    // or leave.
    if (!fgGravaArvoreTiposCaracs(trvTipoImoCarac))
        return;
    SetModalResult(mrOk);
    Fecha();
}

// Leaves without writing the tree. What went to the database directly stays: descriptives created
// with the "..." button and stored values removed through ExcluiValorDescritivo.
void TfrmTipoCaracImoveis::bbtSairSemGravarClick()
{
    SetModalResult(mrCancel);
    Fecha();
}

void TfrmTipoCaracImoveis::reconstroiArvore()
{
    try {
        // The images are reloaded before the nodes are built, because each type node looks up its
        // icon index while it is created and a new or changed type may have a new icon.
        if (DMImagens)
            DMImagens->CarregaImagensSistema();
        fgMontaArvoreTiposCaracs(trvTipoImoCarac);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    // The panel showed an object of the old tree, so it is hidden until a characteristic is
    // selected again.
    pnCarac->setVisible(false);
}

void TfrmTipoCaracImoveis::mniAdicionarTipoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadTipoImo"), true))
        return;
    TfrmCadTipoImo dialogo(this);
    // Key -1 with mode 0 opens the dialog for a new type; mniEditarTipoClick passes the type's key
    // with mode 1.
    dialogo.IsnTipo = -1;
    dialogo.IniciaCadastro(0);
    if (dialogo.exec() == mrOk)
        reconstroiArvore();
}

void TfrmTipoCaracImoveis::mniEditarTipoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadTipoImo"), true))
        return;
    const clTipoImo *tipo = tipoDoNo(trvTipoImoCarac->currentItem());
    if (!tipo) {
        recusa(QStringLiteral("Selecione um tipo de imóvel para edição !!"));
        return;
    }
    TfrmCadTipoImo dialogo(this);
    dialogo.IsnTipo = tipo->TIM_ISN;
    dialogo.IniciaCadastro(1);
    if (dialogo.exec() != mrOk)
        return;
    // tipo points to an object of the tree that is rebuilt here, so it must not be used from this
    // line on.
    reconstroiArvore();
    // The general characteristics tree shows types as well, so it is rebuilt after an edit, but
    // just when both it and its data module exist.
    if (dmCarTipoImo && gArvoreCaracteristicas) {
        fgLimpaArvore(gArvoreCaracteristicas);
        dmCarTipoImo->MontaArvoreGeral(gArvoreCaracteristicas);
    }
}

void TfrmTipoCaracImoveis::mniImprimirFichaClick()
{
    const clTipoImo *tipo = tipoDoNo(trvTipoImoCarac->currentItem());
    if (!tipo)
        return;
    // Previews a blank form for the selected type: its characteristics without the values of any
    // property.
    TFrmrelCaracteristicas ficha;
    ficha.FichaEmBranco = true;
    ficha.IsnTipoFicha = tipo->TIM_ISN;
    ficha.MostraValores = false;
    ficha.Preview(this);
}

void TfrmTipoCaracImoveis::spbIncluirDescritivoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmEditDescCarac"), true))
        return;
    TfrmEditDescCarac dialogo(this);
    dialogo.IsnDescritivo = -1;
    dialogo.IniciaOperacao(0);
    if (dialogo.exec() != mrOk)
        return;
    try {
        // Reloading replaces the items and clears the selection; the fgMostraPropriedadesCarac
        // call below selects the node's descriptive again. The new one is not chosen for the user.
        fgCarregaComboDescritivos(cbbDescricaoCarac);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
    fgMostraPropriedadesCarac();
}

void TfrmTipoCaracImoveis::spbIncluiDescClick()
{
    clTipoImoCarac *carac = caracSelecionada();
    if (!carac || !fgVerificaPermissao(QStringLiteral("TfrmValoresCaracDescritiva"), true))
        return;
    TfrmValoresCaracDescritiva dialogo(this);
    dialogo.stxDescCarac->setText(carac->DSC_DES);
    dialogo.IsnCaracteristica = carac->CAR_ISN;
    dialogo.IniciaOperacao(0);
    const bool ok = dialogo.exec() == mrOk;
    // The dialog leaves its new values in gValoresIncluidos. They are copied into the list just on
    // mrOk, but the originals are freed in either case, as nobody else takes them over.
    for (clValCarac *v : gValoresIncluidos) {
        if (ok) {
            auto *novo = new clValCarac;
            // 0 marks a value that has no row yet; spbExcluiDescClick relies on it to remove such
            // a value without touching the database.
            novo->DCA_ISN = 0;
            novo->CAR_ISN = v->CAR_ISN;
            novo->DCA_DES = v->DCA_DES;
            fgPenduraObjeto(new QListWidgetItem(novo->DCA_DES, lsbValoresDesc), novo);
        }
    }
    fgLiberaObjetosLista(gValoresIncluidos);
}

void TfrmTipoCaracImoveis::spbAlteraDescClick()
{
    clTipoImoCarac *carac = caracSelecionada();
    QListWidgetItem *item = lsbValoresDesc->currentItem();
    auto *valor = item ? dynamic_cast<clValCarac *>(fgObjetoItem(item)) : nullptr;
    if (!carac || !valor || !fgVerificaPermissao(QStringLiteral("TfrmValoresCaracDescritiva"), true))
        return;
    TfrmValoresCaracDescritiva dialogo(this);
    dialogo.stxDescCarac->setText(carac->DSC_DES);
    dialogo.IsnCaracteristica = carac->CAR_ISN;
    // The dialog works on the list's copy, not on the characteristic's value, so the change
    // reaches carac->Valores when "Gravar" is clicked in the panel. The item's text is a separate
    // string and has to be set after mrOk.
    dialogo.ValorEditado = valor;
    dialogo.IniciaOperacao(1);
    if (dialogo.exec() == mrOk)
        item->setText(valor->DCA_DES);
}

void TfrmTipoCaracImoveis::spbExcluiDescClick()
{
    clTipoImoCarac *carac = caracSelecionada();
    QListWidgetItem *item = lsbValoresDesc->currentItem();
    auto *valor = item ? dynamic_cast<clValCarac *>(fgObjetoItem(item)) : nullptr;
    if (!carac || !valor)
        return;
    if (ui::ask(QStringLiteral("Deseja excluir o descritivo selecionado ?"), kAtencao, ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    // A value without a row exists just in the list: takeItem hands over the item, which is
    // deleted with its object, and nothing else has to change. For example, 0 ends here, while 15
    // goes on to the database.
    if (valor->DCA_ISN < 1) {
        delete lsbValoresDesc->takeItem(lsbValoresDesc->row(item));
        delete valor;
        return;
    }
    if (!ExcluiValorDescritivo(valor->DCA_ISN))
        return;
    // The row is gone, so the characteristic's own values are read again before the panel is
    // refreshed; otherwise the list would be refilled from the old ones. The refresh frees the
    // list's copies, and valor with them.
    fgRecarregaValoresCarac(carac);
    fgMostraPropriedadesCarac();
}

// Esc acts as "Sair sem gravar" and is reported as handled; other keys go to the base class.
bool TfrmTipoCaracImoveis::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        bbtSairSemGravarClick();
        return true;
    }
    return TFR_MDIFIL::FormKeyDown(e);
}

void TfrmTipoCaracImoveis::FormShow()
{
    TFR_MDIFIL::FormShow();
}
