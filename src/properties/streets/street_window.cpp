/*
 * Lets the user enter a street with its CEP ranges and stores both. Choosing a country, state or
 * locality clears what lies below it and loads the next combo; the locality's CEP type then
 * decides whether ranges can be entered. A range lives in m_ceps, and its row in lsvCeps holds its
 * address, so the two change together. A save checks the CEPs for duplicates, validates the fields
 * and then, in one transaction, settles the unifier, writes the street and last its ranges, which
 * need the street's key. IniciaOperacao runs before the window is shown, since it loads the first
 * combos.
 */
#include "properties/streets/street_window.h"

#include "core/forms/combo_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "people/search/people_search.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace {

// The side's items in the radio group, in order.
enum { LadoPar = 0, LadoImpar = 1, LadoAmbos = 2 };

constexpr int kCepCompartilhado = 99999999;   // the CEP several streets may share

// Readies a pooled query for its next statement. The save runs many statements through one query,
// and a parameter left from the previous SQL would not belong to the new one. Bind parameters
// after this call, as it drops those already set.
void prepara(Query &q, const QString &sql)
{
    q.close();
    q.clearParams();
    q.sql(sql);
}

// No choice (item -1) falls to the default and gives the letter for both sides, so the result is
// one of the three letters.
QString letraDoLado(int item)
{
    switch (item) {
    case LadoPar: return QString(QChar::fromLatin1(codes::lado_cep::Pares));
    case LadoImpar: return QString(QChar::fromLatin1(codes::lado_cep::Impares));
    default: return QString(QChar::fromLatin1(codes::lado_cep::Ambos));
    }
}

int itemDoLado(const QString &letra)
{
    if (letra == QString(QChar::fromLatin1(codes::lado_cep::Pares)))
        return LadoPar;
    if (letra == QString(QChar::fromLatin1(codes::lado_cep::Impares)))
        return LadoImpar;
    return LadoAmbos;
}

QString textoDoLado(const QString &letra)
{
    switch (itemDoLado(letra)) {
    case LadoPar: return QStringLiteral("Par");
    case LadoImpar: return QStringLiteral("Ímpar");
    default: return QStringLiteral("Ambos");
    }
}

void atencao(const QString &texto)
{
    fgMostraMensagem(texto, QStringLiteral("Atenção"), 3);
}

QComboBox *novoCombo(const char *nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setItemDelegate(new KeyedComboDelegate(c));
    return c;
}

// Nine characters keep the largest entry, 999999999, inside an int. Letters can still be typed, so
// btAddCepClick checks the conversion.
QLineEdit *novoNumero(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(9);
    return e;
}

} // namespace

// Pads on the left with zeros: 1310100 gives "01310100". CEPs are kept as integers, which drop a
// leading zero, while btAddCepClick accepts only eight digits.
QString fgCepOitoDigitos(int cep)
{
    return QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
}

TfrmCadLogr::TfrmCadLogr(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmCadLogr"));
    setWindowTitle(QStringLiteral("Logradouro"));

    grbLogradouro = new QGroupBox(QStringLiteral("Cadastro de Logradouro"), this);
    grbLogradouro->setObjectName(QStringLiteral("grbLogradouro"));
    cbbPais = novoCombo("cbbPais", grbLogradouro);
    cbbEstado = novoCombo("cbbEstado", grbLogradouro);
    cbbLocal = novoCombo("cbbLocal", grbLogradouro);
    // Not a keyed combo like the others: its items are plain texts taken from the streets already
    // stored, and the user may type a new one. NoInsert keeps typed text out of the list;
    // ValidaLogradouro and GravaLogradouro read the current text.
    cbbTipo = new QComboBox(grbLogradouro);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbTipo->setEditable(true);
    cbbTipo->setInsertPolicy(QComboBox::NoInsert);
    cbbTipo->lineEdit()->setMaxLength(10);
    fgEditaEmMaiusculas(cbbTipo->lineEdit());
    edNomeLogr = new QLineEdit(grbLogradouro);
    edNomeLogr->setObjectName(QStringLiteral("edNomeLogr"));
    edNomeLogr->setMaxLength(60);
    fgEditaEmMaiusculas(edNomeLogr);
    auto *formLogr = new QFormLayout(grbLogradouro);
    formLogr->addRow(QStringLiteral("País:"), cbbPais);
    formLogr->addRow(QStringLiteral("Estado:"), cbbEstado);
    formLogr->addRow(QStringLiteral("Localidade:"), cbbLocal);
    formLogr->addRow(QStringLiteral("Tipo:"), cbbTipo);
    formLogr->addRow(QStringLiteral("Nome:"), edNomeLogr);

    grbCep = new QGroupBox(QStringLiteral("Inclusão de Ceps Para o Logradouro"), this);
    grbCep->setObjectName(QStringLiteral("grbCep"));
    medCep = new MaskEdit(QStringLiteral("!99.999-999;0;_"), grbCep);
    medCep->setObjectName(QStringLiteral("medCep"));
    medNumIni = novoNumero("medNumIni", grbCep);
    medNumFin = novoNumero("medNumFin", grbCep);
    cbbBaiInicial = novoCombo("cbbBaiInicial", grbCep);
    cbbBaiFinal = novoCombo("cbbBaiFinal", grbCep);
    rgrLado = new RadioGroup(QStringLiteral("Lado:"), grbCep);
    rgrLado->setObjectName(QStringLiteral("rgrLado"));
    rgrLado->setItems({QStringLiteral("Par"), QStringLiteral("Ímpar"), QStringLiteral("Ambos")});
    rgrLado->setColumns(3);
    rgrLado->setItemIndex(LadoAmbos);
    btAddCep = fgBotaoFerramenta("btAddCep", QStringLiteral("Inclui novo CEP na lista"), QStyle::SP_ArrowDown, grbCep);
    btExcCep = fgBotaoFerramenta("btExcCep", QStringLiteral("Exclui CEP da lista"), QStyle::SP_ArrowUp, grbCep);
    lsvCeps = new QTreeWidget(grbCep);
    lsvCeps->setObjectName(QStringLiteral("lsvCeps"));
    lsvCeps->setRootIsDecorated(false);
    lsvCeps->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvCeps->setHeaderLabels({QStringLiteral("CEP"), QStringLiteral("Nº Inicial"), QStringLiteral("Nº Final"),
                              QStringLiteral("Bairro Inicial"), QStringLiteral("Bairro Final"), QStringLiteral("Lado")});
    lsvCeps->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *gradeCep = new QGridLayout;
    const auto rotulo = [&](const QString &texto, QWidget *w, int linha, int coluna) {
        auto *l = new QLabel(texto, grbCep);
        l->setBuddy(w);
        gradeCep->addWidget(l, linha, coluna);
        gradeCep->addWidget(w, linha, coluna + 1);
    };
    rotulo(QStringLiteral("CEP:"), medCep, 0, 0);
    rotulo(QStringLiteral("Número Inicial: "), medNumIni, 1, 0);
    rotulo(QStringLiteral("Número Final:"), medNumFin, 1, 2);
    rotulo(QStringLiteral("Bairro inicial"), cbbBaiInicial, 2, 0);
    rotulo(QStringLiteral("Bairro final"), cbbBaiFinal, 2, 2);
    gradeCep->addWidget(rgrLado, 3, 0, 1, 4);
    gradeCep->setColumnStretch(1, 1);
    gradeCep->setColumnStretch(3, 1);
    auto *botoesLista = new QHBoxLayout;
    botoesLista->addStretch();
    botoesLista->addWidget(btAddCep);
    botoesLista->addWidget(btExcCep);
    auto *colunaCep = new QVBoxLayout(grbCep);
    colunaCep->addLayout(gradeCep);
    colunaCep->addLayout(botoesLista);
    colunaCep->addWidget(lsvCeps, 1);

    btOK = fgBotaoRegistro("btOK", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, this);
    btGravar = fgBotaoRegistro("btGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, this);
    btCancelar = fgBotaoRegistro("btCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOK);
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbLogradouro);
    layout->addWidget(grbCep, 1);
    layout->addLayout(botoes);
    resize(600, 560);

    fgOrdemTabulacao({cbbPais, cbbEstado, cbbLocal, cbbTipo, edNomeLogr, medCep, medNumIni, medNumFin, cbbBaiInicial,
                      cbbBaiFinal, rgrLado, btAddCep, btExcCep, lsvCeps, btOK, btGravar, btCancelar});

    // QComboBox emits activated for a choice by the user, not for setCurrentIndex or a reload.
    // Code that fills a combo must call the handler itself when an item is already chosen, as the
    // cascade does.
    connect(cbbPais, &QComboBox::activated, this, &TfrmCadLogr::cbbPaisClick);
    connect(cbbEstado, &QComboBox::activated, this, &TfrmCadLogr::cbbEstadoClick);
    connect(cbbLocal, &QComboBox::activated, this, &TfrmCadLogr::cbbLocalClick);
    connect(cbbBaiInicial, &QComboBox::activated, this, &TfrmCadLogr::cbbBaiInicialClick);
    connect(btAddCep, &QToolButton::clicked, this, &TfrmCadLogr::btAddCepClick);
    connect(btExcCep, &QToolButton::clicked, this, &TfrmCadLogr::btExcCepClick);
    connect(btOK, &QPushButton::clicked, this, &TfrmCadLogr::btOKClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadLogr::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    habilitaCeps(false);
}

TfrmCadLogr::~TfrmCadLogr() = default;

// Resets the list and the street's key, then loads the countries and the kinds in use. A database
// error is reported and the window stays with what was loaded so far.
void TfrmCadLogr::IniciaOperacao(int operacao)
{
    limpaLista();
    Operacao = operacao;
    IsnLogradouro = 0;
    try {
        Query q;
        q.sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI ORDER BY PAI_NOM"));
        fgCarregaCombo(q, cbbPais, 0, 0);
        q.sql(QStringLiteral("Select Distinct LOG_DES_TIP From TAB_LOG Order by LOG_DES_TIP "));
        cbbTipo->clear();
        for (q.open(); !q.eof(); q.next())
            if (!q.field(QStringLiteral("LOG_DES_TIP")).asString().isEmpty())
                cbbTipo->addItem(q.field(QStringLiteral("LOG_DES_TIP")).asString());
        q.close();
        // An empty QComboBox selects the first item added to it; the kind has to start unchosen so
        // that ValidaLogradouro can ask for it.
        cbbTipo->setCurrentIndex(-1);
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // A combo that chose its only item goes on down the cascade.
    if (cbbPais->currentIndex() >= 0)
        cbbPaisClick();
}

// --- the location cascade ------------------------------------------------------------------

void TfrmCadLogr::limpaCombo(QComboBox *combo)
{
    // m_locais mirrors the items of cbbLocal, so it empties with them; otherwise localities of the
    // previous state would stay beside the new ones.
    combo->clear();
    if (combo == cbbLocal)
        m_locais.clear();
}

void TfrmCadLogr::limpaNome()
{
    cbbTipo->setCurrentIndex(-1);
    cbbTipo->setEditText(QString());
    edNomeLogr->clear();
}

void TfrmCadLogr::ladoAmbos()
{
    rgrLado->setItemIndex(LadoAmbos);
}

// Besides offering 1 to 99999 as a start, this fills medNumIni where the range fields are disabled
// and the user could not meet ValidaLogradouro's demand for an initial number.
void TfrmCadLogr::numerosPadrao()
{
    medNumIni->setText(QStringLiteral("1"));
    medNumFin->setText(QStringLiteral("99999"));
}

// Disabling the group also disables the CEP, number and district fields inside it, which is why
// ValidaLogradouro asks isEnabled before it moves the focus.
void TfrmCadLogr::habilitaCeps(bool habilita)
{
    grbCep->setEnabled(habilita);
    btAddCep->setEnabled(habilita);
    btExcCep->setEnabled(habilita);
}

// Null when the combo's key has no entry in m_locais, as with nothing chosen. The pointer refers
// into the map and is good only until limpaCombo empties the locality combo.
const TRegLocal *TfrmCadLogr::localEscolhido() const
{
    const auto it = m_locais.find(fgPegaChaveCombo(cbbLocal));
    return it == m_locais.end() ? nullptr : &it->second;
}

void TfrmCadLogr::mostraCepLocalidade()
{
    const TRegLocal *local = localEscolhido();
    medCep->setText(local ? fgCepOitoDigitos(local->LOC_NUM_CEP) : QString());
}

// Loads the states, then empties the fields below them. The step into cbbEstadoClick comes last:
// it loads the localities and sets the default numbers, which the clearing would wipe if it came
// afterwards.
void TfrmCadLogr::cbbPaisClick()
{
    const int pais = fgPegaChaveCombo(cbbPais);
    if (pais < 0)
        return;
    try {
        Query q;
        q.sql(QStringLiteral("SELECT EST_ISN, EST_NOM FROM TAB_EST WHERE PAI_ISN = :PAIS ORDER BY EST_NOM"));
        q.param(QStringLiteral("PAIS")) = pais;
        fgCarregaCombo(q, cbbEstado, 0, 0);
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    limpaCombo(cbbLocal);
    limpaCombo(cbbBaiInicial);
    limpaCombo(cbbBaiFinal);
    limpaNome();
    medCep->setText(QString());
    medNumIni->clear();
    medNumFin->clear();
    ladoAmbos();
    habilitaCeps(false);
    if (cbbEstado->currentIndex() >= 0)
        cbbEstadoClick();
}

void TfrmCadLogr::cbbEstadoClick()
{
    const int estado = fgPegaChaveCombo(cbbEstado);
    if (estado < 0)
        return;
    // Emptied before the load, because the loop below fills m_locais and limpaCombo would wipe it
    // afterwards.
    limpaCombo(cbbLocal);
    try {
        Query q;
        q.sql(QStringLiteral("SELECT LOC_ISN, LOC_NOM, LOC_NUM_CEP, LOC_TIP_CEP FROM TAB_LOC WHERE EST_ISN = :ESTADO ORDER BY LOC_NOM"));
        q.param(QStringLiteral("ESTADO")) = estado;
        fgCarregaCombo(q, cbbLocal, 0, 0);
        // A second pass over the same query keeps what the handlers need beyond the key: each
        // locality's CEP and CEP type, found again through localEscolhido.
        for (q.open(); !q.eof(); q.next()) {
            TRegLocal local;
            local.LOC_ISN = q.field(QStringLiteral("LOC_ISN")).asInteger();
            local.LOC_NUM_CEP = q.field(QStringLiteral("LOC_NUM_CEP")).asInteger();
            local.LOC_TIP_CEP = q.field(QStringLiteral("LOC_TIP_CEP")).asInteger();
            m_locais[local.LOC_ISN] = local;
        }
        q.close();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    limpaCombo(cbbBaiInicial);
    limpaCombo(cbbBaiFinal);
    limpaNome();
    medCep->setText(QString());
    ladoAmbos();
    numerosPadrao();
    habilitaCeps(false);
    if (cbbLocal->currentIndex() >= 0)
        cbbLocalClick();
}

void TfrmCadLogr::cbbLocalClick()
{
    const TRegLocal *local = localEscolhido();
    if (!local)
        return;
    try {
        Query q;
        q.sql(QStringLiteral("SELECT BAI_ISN, BAI_NOM_ABR FROM TAB_BAI WHERE LOC_ISN = :LOCAL ORDER BY BAI_NOM_ABR"));
        q.param(QStringLiteral("LOCAL")) = local->LOC_ISN;
        // Both combos take the same query in the same order, so an index means the same district
        // in each; cbbBaiInicialClick relies on it.
        fgCarregaCombo(q, cbbBaiInicial, 0, 0);
        fgCarregaCombo(q, cbbBaiFinal, 0, 0);
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    limpaNome();
    ladoAmbos();
    numerosPadrao();
    // With a CEP per street the user types it and lists ranges. Otherwise the locality's CEP goes
    // into the disabled field, which ValidaLogradouro still wants filled.
    if (local->LOC_TIP_CEP == codes::cep_localidade::CepPorLogradouro) {
        habilitaCeps(true);
        medCep->setText(QString());
    } else {
        habilitaCeps(false);
        mostraCepLocalidade();
    }
}

void TfrmCadLogr::cbbBaiInicialClick()
{
    if (cbbBaiInicial->currentIndex() >= 0)
        cbbBaiFinal->setCurrentIndex(cbbBaiInicial->currentIndex());
}

// --- the ranges ---------------------------------------------------------------------------

void TfrmCadLogr::adicionaLinha(const TRegCep &cep)
{
    auto *item = new QTreeWidgetItem(lsvCeps, {fgExibeCep(QString::number(cep.CEP_NUM)), QString::number(cep.CEP_NUM_INI),
                                               QString::number(cep.CEP_NUM_FIM), cep.BairroInicial, cep.BairroFinal,
                                               textoDoLado(cep.Lado)});
    // The row keeps the address of the entry, not a copy. That holds because m_ceps stores
    // unique_ptrs: the vector may grow or shift while the TRegCep stays where it is, also when
    // btAddCepClick moves its pointer in after the row is made.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<const void *>(&cep)));
}

// The rows go first, since each one holds the address of an entry about to be freed.
void TfrmCadLogr::limpaLista()
{
    lsvCeps->clear();
    m_ceps.clear();
}

// Takes the fields as a new range. They keep their contents afterwards, so a similar range needs
// few changes and ValidaLogradouro still finds the CEP and districts filled at the save.
void TfrmCadLogr::btAddCepClick()
{
    const QString cep = medCep->text().trimmed();
    static const QRegularExpression oitoDigitos(QStringLiteral("^\\d{8}$"));
    if (!oitoDigitos.match(cep).hasMatch() || medNumIni->text().trimmed().isEmpty()
        || medNumFin->text().trimmed().isEmpty() || fgPegaChaveCombo(cbbBaiInicial) < 0
        || fgPegaChaveCombo(cbbBaiFinal) < 0) {
        atencao(QStringLiteral("Informações de Ceps não Foram Totalmente Preenchidas"));
        return;
    }
    bool okIni = false, okFim = false;
    // toInt refuses text such as "12a", which the length limit lets through. With both numbers
    // wrong, the focus goes to the initial one.
    const int inicial = medNumIni->text().trimmed().toInt(&okIni);
    const int final = medNumFin->text().trimmed().toInt(&okFim);
    if (!okIni || !okFim) {
        atencao(QStringLiteral("O número inicial e o número final devem ser números inteiros."));
        (okIni ? medNumFin : medNumIni)->setFocus();
        return;
    }
    auto r = std::make_unique<TRegCep>();
    r->CEP_ISN = 0;
    r->CEP_NUM = cep.toInt();
    r->CEP_NUM_INI = inicial;
    r->CEP_NUM_FIM = final;
    r->BAI_ISN_INI = fgPegaChaveCombo(cbbBaiInicial);
    r->BAI_ISN_FIM = fgPegaChaveCombo(cbbBaiFinal);
    r->BairroInicial = cbbBaiInicial->currentText();
    r->BairroFinal = cbbBaiFinal->currentText();
    r->Lado = letraDoLado(rgrLado->itemIndex());
    adicionaLinha(*r);
    m_ceps.push_back(std::move(r));
}

// Moves the selected range back into the fields so that it can be corrected and added again. The
// new entry then starts with CEP_ISN 0, and a stored range taken out is deleted at the next save.
void TfrmCadLogr::btExcCepClick()
{
    QTreeWidgetItem *item = lsvCeps->currentItem();
    if (!item || !item->isSelected())
        return;
    const auto *alvo = static_cast<const TRegCep *>(item->data(0, Qt::UserRole).value<const void *>());
    const auto it = std::find_if(m_ceps.begin(), m_ceps.end(), [alvo](const auto &c) { return c.get() == alvo; });
    if (it == m_ceps.end())
        return;
    // c refers to the entry itself, so the fields are filled before the erase frees it.
    const TRegCep &c = **it;
    medCep->setText(fgCepOitoDigitos(c.CEP_NUM));
    medNumIni->setText(QString::number(c.CEP_NUM_INI));
    medNumFin->setText(QString::number(c.CEP_NUM_FIM));
    // findData answers -1 for a district that is not in the loaded combos, which leaves the combo
    // without a choice.
    cbbBaiInicial->setCurrentIndex(cbbBaiInicial->findData(c.BAI_ISN_INI));
    cbbBaiFinal->setCurrentIndex(cbbBaiFinal->findData(c.BAI_ISN_FIM));
    rgrLado->setItemIndex(itemDoLado(c.Lado));
    delete item;
    m_ceps.erase(it);
}

// --- saving -------------------------------------------------------------------------------

bool TfrmCadLogr::VerificaDuplicidadeCep()
{
    try {
        PoolQuery q;
        prepara(*q, QStringLiteral("Select CEP_ISN From TAB_CEP Where CEP_NUM = :pCep"));
        // Entries are compared with the table, not with one another, so one CEP may stand in
        // several ranges of the list, for example one per side.
        for (const auto &c : m_ceps) {
            if (c->CEP_NUM == kCepCompartilhado)
                continue;
            q->close();
            q->param(QStringLiteral("pCep")) = c->CEP_NUM;
            q->open();
            const bool existe = !q->eof();
            q->close();
            if (existe) {
                fgMostraMensagem(QStringLiteral("Já existe outro logradouro cadastrado para um dos CEPS informados !!"),
                                 QStringLiteral("Atenção !!"), 3);
                return false;
            }
        }
        return true;
    } catch (const std::exception &e) {
        // An error answers false like a duplicate does: the save does not go ahead on a check that
        // could not be made.
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. Erro criticando duplicidade de CEPs ... ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro criticando duplicidade de CEPs ... ") + errorText(e), QStringLiteral("Atenção"), 3);
        return false;
    }
}

bool TfrmCadLogr::ValidaLogradouro()
{
    // Stays null when the tests all pass; only the first failure is told. The locality is tested
    // before its CEP type is read, since localEscolhido is null without one.
    const char *falta = nullptr;
    QWidget *foco = nullptr;
    if (fgPegaChaveCombo(cbbPais) < 0)
        falta = "Escolha um país.", foco = cbbPais;
    else if (fgPegaChaveCombo(cbbEstado) < 0)
        falta = "Escolha um estado.", foco = cbbEstado;
    else if (!localEscolhido())
        falta = "Escolha uma localidade.", foco = cbbLocal;
    else if (localEscolhido()->LOC_TIP_CEP == codes::cep_localidade::CepPorLogradouro
             && (fgPegaChaveCombo(cbbBaiInicial) < 0 || fgPegaChaveCombo(cbbBaiFinal) < 0))
        // The districts belong to the ranges: a locality with one CEP has no range to enter, and its
        // district combos stay disabled, so its streets are saved without them.
        falta = "Escolha bairro inicial e final.", foco = cbbBaiInicial;
    else if (cbbTipo->currentText().trimmed().isEmpty())
        falta = "Escolha um tipo de logradouro.", foco = cbbTipo;
    else if (edNomeLogr->text().trimmed().isEmpty())
        falta = "Digite um nome de logradouro.", foco = edNomeLogr;
    else if (medCep->text().trimmed().isEmpty())
        falta = "Digite o número do CEP.", foco = medCep;
    else if (medNumIni->text().trimmed().isEmpty())
        falta = "Digite o número inicial.", foco = medNumIni;
    if (!falta)
        return true;
    atencao(QString::fromUtf8(falta));
    if (foco->isEnabled())
        foco->setFocus();
    return false;
}

// Only the first listed CEP counts. Through the buttons, VerificaDuplicidadeCep has already
// refused a CEP in use, so as a rule only 99999999 finds another street here. Example: streets 12
// and 15 hold it with unifier 0 and the highest unifier is 7; both are set to 8, and 8 is returned
// for the street being saved.
int TfrmCadLogr::PegaUnificador()
{
    if (m_ceps.empty())
        return 0;
    const int cep = m_ceps.front()->CEP_NUM;
    PoolQuery q;
    prepara(*q, QStringLiteral("Select L.LOG_ISN, L.LOG_ISN_UNI From TAB_CEP C INNER JOIN TAB_LOG L ON (L.LOG_ISN = C.LOG_ISN) "
                               "Where C.CEP_NUM = :pCep And L.LOG_ISN <> :pLogradouro"));
    q->param(QStringLiteral("pCep")) = cep;
    q->param(QStringLiteral("pLogradouro")) = IsnLogradouro;
    q->open();
    if (q->eof())
        return 0;
    const int unificador = q->field(QStringLiteral("LOG_ISN_UNI")).asInteger();
    q->close();
    if (unificador != 0)
        return unificador;
    prepara(*q, QStringLiteral("Select MAX(LOG_ISN_UNI) AS MAXUNI From TAB_LOG"));
    q->open();
    const int novo = q->field(QStringLiteral("MAXUNI")).asInteger() + 1;   // a NULL maximum reads 0
    // Reaches the streets already stored with this CEP. A new street has no ranges in the table
    // yet and gets the value in GravaLogradouro.
    prepara(*q, QStringLiteral("UPDATE TAB_LOG SET LOG_ISN_UNI = :pUnificador "
                               "WHERE LOG_ISN IN (SELECT C.LOG_ISN FROM TAB_CEP C WHERE C.CEP_NUM = :pCep)"));
    q->param(QStringLiteral("pUnificador")) = novo;
    q->param(QStringLiteral("pCep")) = cep;
    q->execSql();
    return novo;
}

// Writes the street, deletes its ranges that are no longer listed, then stores the listed ones.
// The street goes first because each range carries its key. Errors are not caught here, so they
// reach GravaDados, which gives up the whole save.
void TfrmCadLogr::GravaLogradouro(int unificador)
{
    const TRegLocal *local = localEscolhido();
    PoolQuery q;
    // Shared by the UPDATE and the INSERT, which name these parameters alike. Call it after
    // prepara, which clears the parameters.
    const auto atribui = [&](Query &query) {
        fgAtribuiChaveOuNulo(query, QStringLiteral("pLocal"), local ? local->LOC_ISN : 0);
        query.param(QStringLiteral("pTipo")) = cbbTipo->currentText().trimmed();
        query.param(QStringLiteral("pNome")) = edNomeLogr->text().trimmed();
        query.param(QStringLiteral("pUnificador")) = unificador;
    };
    prepara(*q, QStringLiteral("Select * From TAB_LOG Where LOG_ISN = :Logradouro"));
    q->param(QStringLiteral("Logradouro")) = IsnLogradouro;
    q->open();
    // A key whose row is gone counts as new, and the street is inserted under another key.
    const bool existe = IsnLogradouro > 0 && !q->eof();
    q->close();
    if (existe) {
        prepara(*q, QStringLiteral("UPDATE TAB_LOG SET LOC_ISN = :pLocal, LOG_DES_TIP = :pTipo, LOG_DES = :pNome, "
                                   "LOG_ISN_UNI = :pUnificador WHERE LOG_ISN = :pLogradouro"));
        q->param(QStringLiteral("pLogradouro")) = IsnLogradouro;
        atribui(*q);
        q->execSql();
    } else {
        IsnLogradouro = fgInsereComNovoIsn(QStringLiteral("LOG"), [&](int isn) {
            prepara(*q, QStringLiteral("INSERT INTO TAB_LOG (LOG_ISN, LOC_ISN, LOG_DES_TIP, LOG_DES, LOG_ISN_UNI) "
                                       "VALUES (:pLogradouro, :pLocal, :pTipo, :pNome, :pUnificador)"));
            q->param(QStringLiteral("pLogradouro")) = isn;
            atribui(*q);
            q->execSql();
        });
    }

    // The street's ranges that left the list go.
    std::set<int> listados;
    for (const auto &c : m_ceps)
        if (c->CEP_ISN > 0)
            listados.insert(c->CEP_ISN);
    // The keys are gathered first because q is still walking the result and cannot run the DELETE
    // meanwhile. With 4, 5 and 6 stored and 4, 6 and a new range listed, just 5 goes. This must
    // precede the inserts: listados was taken before new ranges had keys, so they would be deleted
    // too.
    std::vector<int> sairam;
    prepara(*q, QStringLiteral("Select CEP_ISN From TAB_CEP Where LOG_ISN = :pLogradouro"));
    q->param(QStringLiteral("pLogradouro")) = IsnLogradouro;
    for (q->open(); !q->eof(); q->next())
        if (!listados.count(q->field(QStringLiteral("CEP_ISN")).asInteger()))
            sairam.push_back(q->field(QStringLiteral("CEP_ISN")).asInteger());
    q->close();
    for (const int cep : sairam) {
        prepara(*q, QStringLiteral("DELETE FROM TAB_CEP WHERE CEP_ISN = :Cep"));
        q->param(QStringLiteral("Cep")) = cep;
        q->execSql();
    }

    for (const auto &c : m_ceps) {
        const auto atribuiCep = [&](Query &query) {
            query.param(QStringLiteral("pNumero")) = c->CEP_NUM;
            fgAtribuiChaveOuNulo(query, QStringLiteral("pBairroIni"), c->BAI_ISN_INI);
            fgAtribuiChaveOuNulo(query, QStringLiteral("pBairroFim"), c->BAI_ISN_FIM);
            query.param(QStringLiteral("pLado")) = c->Lado;
            query.param(QStringLiteral("pNumIni")) = c->CEP_NUM_INI;
            query.param(QStringLiteral("pNumFim")) = c->CEP_NUM_FIM;
            query.param(QStringLiteral("pLogradouro")) = IsnLogradouro;
        };
        prepara(*q, QStringLiteral("Select * From TAB_CEP Where CEP_ISN = :Cep"));
        q->param(QStringLiteral("Cep")) = c->CEP_ISN;
        q->open();
        const bool existeCep = c->CEP_ISN > 0 && !q->eof();
        q->close();
        if (existeCep) {
            prepara(*q, QStringLiteral("UPDATE TAB_CEP SET CEP_NUM = :pNumero, BAI_ISN_INI = :pBairroIni, "
                                       "BAI_ISN_FIM = :pBairroFim, CEP_DES_LAD = :pLado, CEP_NUM_INI = :pNumIni, "
                                       "CEP_NUM_FIM = :pNumFim, LOG_ISN = :pLogradouro WHERE CEP_ISN = :Cep"));
            q->param(QStringLiteral("Cep")) = c->CEP_ISN;
            atribuiCep(*q);
            q->execSql();
        } else {
            // The key goes back into the entry, so a later save of the same list updates the row
            // instead of adding another.
            c->CEP_ISN = fgInsereComNovoIsn(QStringLiteral("CEP"), [&](int isn) {
                prepara(*q, QStringLiteral("INSERT INTO TAB_CEP (CEP_ISN, CEP_NUM, BAI_ISN_INI, BAI_ISN_FIM, CEP_DES_LAD, "
                                           "CEP_NUM_INI, CEP_NUM_FIM, LOG_ISN) VALUES (:Cep, :pNumero, :pBairroIni, "
                                           ":pBairroFim, :pLado, :pNumIni, :pNumFim, :pLogradouro)"));
                q->param(QStringLiteral("Cep")) = isn;
                atribuiCep(*q);
                q->execSql();
            });
        }
    }
}

bool TfrmCadLogr::GravaDados()
{
    if (!ValidaLogradouro())
        return false;
    // The keys as they were: a save undone leaves the window as before it.
    const int logradouroAntes = IsnLogradouro;
    std::vector<int> cepsAntes;
    for (const auto &c : m_ceps)
        cepsAntes.push_back(c->CEP_ISN);
    // Declared outside the try because tx is already destroyed when the handler runs.
    bool propria = false;
    try {
        OwnedTransaction tx(DM_GER->DB);
        propria = tx.owns();
        // The argument is evaluated first, so the unifier is settled, and written to the other
        // streets if need be, before the street itself; both fall under tx.
        GravaLogradouro(PegaUnificador());
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        if (propria) {
            // Keys go back only when this call owns the transaction. If a new street got key 120
            // before a range failed, IsnLogradouro returns to 0 and the next try inserts it. In a
            // caller's transaction the outcome is the caller's, so the keys stay as they are.
            IsnLogradouro = logradouroAntes;
            for (std::size_t i = 0; i < m_ceps.size() && i < cepsAntes.size(); ++i)
                m_ceps[i]->CEP_ISN = cepsAntes[i];
        }
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando logradouro .. ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro gravando logradouro .. ") + errorText(e), QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// The duplicate check comes first and writes nothing. A failure in either step leaves the window
// open with its contents for another try.
void TfrmCadLogr::btOKClick()
{
    if (VerificaDuplicidadeCep() && GravaDados())
        accept();
}

// Saves like btOKClick but stays open. With IsnLogradouro back at 0 the next save inserts a street
// instead of rewriting this one. The list has to be emptied as well: its entries now hold the keys
// of stored ranges, and the next save would update those rows and hand them to the new street.
void TfrmCadLogr::btGravarClick()
{
    if (!VerificaDuplicidadeCep() || !GravaDados())
        return;
    // The next street of the same locality.
    IsnLogradouro = 0;
    limpaLista();
    cbbBaiInicial->setCurrentIndex(-1);
    cbbBaiFinal->setCurrentIndex(-1);
    limpaNome();
    mostraCepLocalidade();
    ladoAmbos();
    numerosPadrao();
    habilitaCeps(false);
    edNomeLogr->setFocus();
}
