/*
 * Builds the tab pages with the criteria of a search for people and turns what the user chose into
 * a query. The constructor creates the pages; CarregaCombos then fills the lists that come from
 * the database, and the country, state and locality lists refill those below them. User changes to
 * the criteria are announced through Alterado, which m_carregando silences during loading.
 * MontaConsulta checks the added SQL fragments and the dates, takes a snapshot with Criterios, has
 * fgMontaConsultaPessoas compose the statement from it, and leaves text and parameters in the
 * caller's data set without opening it.
 */
#include "people/search/criteria_pages.h"

#include "core/dates/dates.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/handover/property_group_picker.h"
#include "platform/db/dataset.h"
#include "platform/format/date_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The masks are ten characters for a date, eleven digits for a CPF and fourteen for a CNPJ. The
// punctuation belongs to the mask and is taken out by digitos when the criteria are read.
const QString kMascaraData = QStringLiteral("99/99/9999");
const QString kMascaraCpf = QStringLiteral("999.999.999-99");
const QString kMascaraCnpj = QStringLiteral("99.999.999/9999-99");
// Serves both as the text shown and as the mark of "no group chosen" that spbLimpaCondominioClick
// compares with.
const QString kTodosGrupos = QStringLiteral("< TODOS >");

// Keeps the digits 0 to 9 in their order and drops mask punctuation, blanks and letters:
// "12.345-6" gives "123456". An edit with nothing typed gives an empty text, which its callers
// take as no criterion.
QString digitos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}

// Compares with 0 to 9 instead of QChar::isDigit, which also accepts the digits of other scripts.
bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The key of a combo's chosen row; none while its first item (or nothing) is chosen.
std::optional<int> chaveEscolhida(const QComboBox *combo)
{
    const int i = combo->currentIndex();
    // Covers -1, an empty or unselected combo, as well as 0, the special first item.
    if (i <= 0)
        return std::nullopt;
    return fgChaveItemCombo(combo, i);
}

// Separates nothing typed from zero: "" gives no value, "0" gives 0 and "07" gives 7.
std::optional<int> inteiro(const QString &texto)
{
    const QString d = digitos(texto);
    if (d.isEmpty())
        return std::nullopt;
    return d.toInt();
}

// Gives a null QDate for a text that is no date, so an open end of a period is a null date.
// MontaConsulta checks the dates beforehand; code that calls Criterios by itself sees a date that
// does not exist as an empty one.
QDate data(const MaskEdit *edit)
{
    return tryStrToDate(edit->text()).value_or(QDate());
}

// The buddy ties the label to its control for keyboard mnemonics and accessibility tools.
// Separators such as "a" and "e" have no partner and leave it null.
QLabel *rotulo(const QString &texto, QWidget *pai, QWidget *parceiro = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (parceiro)
        l->setBuddy(parceiro);
    return l;
}

// A label in a cell of the grid and its control in the next cell(s).
void parRotulado(QGridLayout *g, const QString &texto, QWidget *controle, int linha, int coluna, int colunas = 1)
{
    // The label takes its parent from the grid, so the grid must already be installed on its
    // widget. The control starts one column after the label: with column 0 and three columns,
    // "Nome:" is in 0 and its edit covers 1 to 3.
    g->addWidget(rotulo(texto, g->parentWidget(), controle), linha, coluna);
    g->addWidget(controle, linha, coluna + 1, 1, colunas);
}

// A label and its control, side by side, at the left of a row.
QHBoxLayout *linhaRotulada(const QString &texto, QWidget *pai, QWidget *controle)
{
    // Created without a parent: the caller must hand it to addLayout or setLayout, which take
    // ownership of it.
    auto *linha = new QHBoxLayout;
    linha->addWidget(rotulo(texto, pai, controle));
    linha->addWidget(controle);
    linha->addStretch();
    return linha;
}

QCheckBox *caixa(const char *nome, const QString &texto, QWidget *pai, bool marcada = false)
{
    QCheckBox *c = fgMarcaRegistro(nome, texto, pai);
    // The initial mark is set before the caller connects the box through avisaAlteracao, so
    // building a page announces no change.
    c->setChecked(marcada);
    return c;
}

QGroupBox *grupo(const QString &titulo, QWidget *pai, const char *nome = nullptr)
{
    auto *g = new QGroupBox(titulo, pai);
    if (nome)
        g->setObjectName(QLatin1String(nome));
    return g;
}

} // namespace

// The tab widget is the QObject parent, so it deletes this object along with itself. A page
// received in `primeiraPagina` is reused and renamed; it must have no layout yet, because
// criaFiltrosGerais installs one. Without it a first page is created. The pages appear in the
// order of the calls below.
TCriteriosPessoas::TCriteriosPessoas(QTabWidget *pgPar, QWidget *primeiraPagina) : QObject(pgPar), PG_PAR(pgPar)
{
    setObjectName(QStringLiteral("CriteriosPessoas"));
    QWidget *primeira = primeiraPagina;
    if (!primeira) {
        primeira = novaPagina("tbsFiltrosGerais", QStringLiteral("&Filtros Gerais"));
    } else {
        PG_PAR->setTabText(PG_PAR->indexOf(primeira), QStringLiteral("&Filtros Gerais"));
    }
    tbsFiltrosGerais = primeira;
    criaFiltrosGerais(primeira);
    criaLocalizacao();
    criaFuncao();
    criaDatas();
    criaValores();
    criaOutros();
    criaOutros2();
    // Brings the general filters to the front, whichever tab of the received widget was current.
    PG_PAR->setCurrentIndex(PG_PAR->indexOf(tbsFiltrosGerais));
}

TCriteriosPessoas::~TCriteriosPessoas() = default;

// addTab puts the page after the existing ones and makes the tab widget its owner.
QWidget *TCriteriosPessoas::novaPagina(const char *nome, const QString &titulo)
{
    auto *p = new QWidget(PG_PAR);
    p->setObjectName(QLatin1String(nome));
    PG_PAR->addTab(p, titulo);
    return p;
}

// Gives a date edit its mask, its check on leaving and its change notice. The event filter acts on
// the edits that editoresData lists, and MontaConsulta checks the same list, so a new date field
// has to be added there too or its date goes unchecked.
MaskEdit *TCriteriosPessoas::editorData(const char *nome, QWidget *pai)
{
    auto *e = new MaskEdit(kMascaraData, pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(10);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    e->installEventFilter(this);
    avisaAlteracao(e);
    return e;
}

// Each EditorPeriodo brings an object name and the address of the member that receives the edit,
// so the caller's fields are set through the pointers. The group is created first because it is
// the parent of both edits.
QGroupBox *TCriteriosPessoas::grupoPeriodo(const QString &titulo, QWidget *pai, EditorPeriodo inicio, EditorPeriodo fim)
{
    QGroupBox *g = grupo(titulo, pai);
    *inicio.editor = editorData(inicio.nome, g);
    *fim.editor = editorData(fim.nome, g);
    auto *linha = new QHBoxLayout(g);
    linha->addWidget(*inicio.editor);
    linha->addWidget(rotulo(QStringLiteral("e"), g));
    linha->addWidget(*fim.editor);
    linha->addStretch();
    return g;
}

QComboBox *TCriteriosPessoas::comboChaves(const char *nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setItemDelegate(new KeyedComboDelegate(c));
    c->setMinimumContentsLength(24);
    // With this policy the width follows the 24 characters set above and not the longest entry, so
    // lists filled later do not stretch the page.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    avisaAlteracao(c);
    return c;
}

// Chooses the signal by the kind of control; a kind without a branch here is silently left
// unconnected. Combos use activated, which Qt emits for a choice of the user and not for changes
// made by code. The flag is read when the signal arrives, so a control connected now is still
// silenced by a later CarregaCombos.
void TCriteriosPessoas::avisaAlteracao(QObject *controle)
{
    // Filling the lists changes no criterion.
    const auto avisa = [this] {
        if (!m_carregando)
            Q_EMIT Alterado();
    };
    if (auto *e = qobject_cast<QLineEdit *>(controle))
        connect(e, &QLineEdit::textChanged, this, avisa);
    else if (auto *c = qobject_cast<QComboBox *>(controle))
        connect(c, &QComboBox::activated, this, avisa);
    else if (auto *b = qobject_cast<QCheckBox *>(controle))
        connect(b, &QCheckBox::toggled, this, avisa);
    else if (auto *r = qobject_cast<RadioGroup *>(controle))
        connect(r, &RadioGroup::itemIndexChanged, this, avisa);
}

// Builds the page of name, kind of person, document number and registration state on the widget
// received. The three keyed combos stay empty until CarregaCombos runs.
void TCriteriosPessoas::criaFiltrosGerais(QWidget *p)
{
    ED_NOM = fgEditorRegistro("ED_NOM", 60, p);
    fgEditaEmMaiusculas(ED_NOM);
    avisaAlteracao(ED_NOM);

    rdgTipoPessoa = new RadioGroup(QStringLiteral("Tipo de Pessoa"), p);
    rdgTipoPessoa->setObjectName(QStringLiteral("rdgTipoPessoa"));
    rdgTipoPessoa->setItems({QStringLiteral("Todos"), QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica")});
    // Set before the connections below, so the handler does not run while the number panel does
    // not exist yet.
    rdgTipoPessoa->setItemIndex(0);
    // Connected before avisaAlteracao: Qt calls the slots in the order of connection, so when the
    // radio group announces its change the number field already has its new mask.
    connect(rdgTipoPessoa, &RadioGroup::itemIndexChanged, this, [this] { rdgTipoPessoaClick(); });
    avisaAlteracao(rdgTipoPessoa);

    pnNumCpfCgc = new QWidget(p);
    pnNumCpfCgc->setObjectName(QStringLiteral("pnNumCpfCgc"));
    medCpfCgc = new MaskEdit(pnNumCpfCgc);
    medCpfCgc->setObjectName(QStringLiteral("medCpfCgc"));
    medCpfCgc->setFixedWidth(medCpfCgc->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-000")) + 12);
    avisaAlteracao(medCpfCgc);
    QHBoxLayout *numero = linhaRotulada(QStringLiteral("Número :"), pnNumCpfCgc, medCpfCgc);
    numero->setContentsMargins(0, 0, 0, 0);
    pnNumCpfCgc->setLayout(numero);
    pnNumCpfCgc->hide();

    CB_ECV = comboChaves("CB_ECV", p);
    CB_PRO = comboChaves("CB_PRO", p);
    CB_ATC = comboChaves("CB_ATC", p);

    grbSituacaoCadastro = grupo(QStringLiteral("Situação do Cadastro"), p, "grbSituacaoCadastro");
    ckbEmElaboracao = caixa("ckbEmElaboracao", QStringLiteral("Em elaboração"), grbSituacaoCadastro);
    ckbCompleto = caixa("ckbCompleto", QStringLiteral("Completo"), grbSituacaoCadastro);
    auto *situacao = new QHBoxLayout(grbSituacaoCadastro);
    situacao->addWidget(ckbEmElaboracao);
    situacao->addWidget(ckbCompleto);
    situacao->addStretch();
    ckbMostrarEspolios = caixa("ckbMostrarEspolios", QStringLiteral("Mostrar somente espólios"), p);
    medMesAniv = new MaskEdit(QStringLiteral("99"), p);
    medMesAniv->setObjectName(QStringLiteral("medMesAniv"));
    medMesAniv->setFixedWidth(medMesAniv->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    for (QObject *c : std::initializer_list<QObject *>{ckbEmElaboracao, ckbCompleto, ckbMostrarEspolios, medMesAniv})
        avisaAlteracao(c);

    auto *g = new QGridLayout(p);
    parRotulado(g, QStringLiteral("Nome:"), ED_NOM, 0, 0, 3);
    // The radio group covers rows 1 to 3 on the left, beside the three combos that take one row
    // each on the right.
    g->addWidget(rdgTipoPessoa, 1, 0, 3, 2);
    g->addWidget(pnNumCpfCgc, 4, 0, 1, 2);
    parRotulado(g, QStringLiteral("Estado Civil:"), CB_ECV, 1, 2);
    parRotulado(g, QStringLiteral("Profissão:"), CB_PRO, 2, 2);
    parRotulado(g, QStringLiteral("Ativ. Comercial:"), CB_ATC, 3, 2);
    g->addWidget(grbSituacaoCadastro, 5, 0, 1, 2);
    g->addLayout(linhaRotulada(QStringLiteral("Mês de Aniversário:"), p, medMesAniv), 4, 2, 1, 2);
    g->addWidget(ckbMostrarEspolios, 5, 2, 1, 2);
    g->setColumnStretch(3, 1);
    g->setRowStretch(6, 1);
}

// Builds the address filters. CB_PAI is filled by CarregaCombos and the three lists after it by
// the choices made above them, through the handlers connected here.
void TCriteriosPessoas::criaLocalizacao()
{
    QWidget *p = tbsLocalizacao = novaPagina("tbsLocalizacao", QStringLiteral("Filtros por &Localização"));
    CB_PAI = comboChaves("CB_PAI", p);
    CB_EST = comboChaves("CB_EST", p);
    CB_MUN = comboChaves("CB_MUN", p);
    CB_BAI = comboChaves("CB_BAI", p);
    connect(CB_PAI, &QComboBox::activated, this, [this] { CB_PAIChange(); });
    connect(CB_EST, &QComboBox::activated, this, [this] { CB_ESTChange(); });
    connect(CB_MUN, &QComboBox::activated, this, [this] { CB_MUNChange(); });
    edNomeLog = fgEditorRegistro("edNomeLog", 60, p);
    fgEditaEmMaiusculas(edNomeLog);
    avisaAlteracao(edNomeLog);

    auto *g = new QGridLayout(p);
    parRotulado(g, QStringLiteral("País:"), CB_PAI, 0, 0);
    parRotulado(g, QStringLiteral("Estado:"), CB_EST, 0, 2);
    parRotulado(g, QStringLiteral("Localidade:"), CB_MUN, 1, 0);
    parRotulado(g, QStringLiteral("Bairro:"), CB_BAI, 1, 2);
    parRotulado(g, QStringLiteral("Logradouro:"), edNomeLog, 2, 0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);
}

// Builds the check boxes of the roles, initially marked, and the context menu that marks, unmarks
// or inverts them together. cbbTipoRepasseChange may later take control of the whole group.
void TCriteriosPessoas::criaFuncao()
{
    QWidget *p = tbsFuncao = novaPagina("tbsFuncao", QStringLiteral("Filtros por &Função no Sistema"));
    grbFuncaoSistema = grupo(QString(), p, "grbFuncaoSistema");
    ckbInquilino = caixa("ckbInquilino", QStringLiteral("Inquilino"), grbFuncaoSistema, true);
    ckbFiador = caixa("ckbFiador", QStringLiteral("Fiador"), grbFuncaoSistema, true);
    ckbProprietario = caixa("ckbProprietario", QStringLiteral("Proprietário"), grbFuncaoSistema, true);
    ckbFuncionario = caixa("ckbFuncionario", QStringLiteral("Funcionário"), grbFuncaoSistema, true);
    ckbVistoriador = caixa("ckbVistoriador", QStringLiteral("Vistoriador"), grbFuncaoSistema, true);
    ckbAdvogado = caixa("ckbAdvogado", QStringLiteral("Advogado"), grbFuncaoSistema, true);
    ckbCobrador = caixa("ckbCobrador", QStringLiteral("Cobrador"), grbFuncaoSistema, true);
    ckbProcurador = caixa("ckbProcurador", QStringLiteral("Procurador"), grbFuncaoSistema, true);
    ckbInventariante = caixa("ckbInventariante", QStringLiteral("Inventariante"), grbFuncaoSistema, true);
    ckbGerente = caixa("ckbGerente", QStringLiteral("Gerente"), grbFuncaoSistema, true);
    ckbAdmDeCondominio = caixa("ckbAdmDeCondominio", QStringLiteral("Adm de condominio"), grbFuncaoSistema, true);
    auto *g = new QGridLayout(grbFuncaoSistema);
    // caixasFuncao returns the current values of the pointers, so it can be called once the boxes
    // above exist and not before.
    const QList<QCheckBox *> caixas = caixasFuncao();
    for (int i = 0; i < caixas.size(); ++i) {
        // Fills the columns downwards, four boxes each: box 5 goes to row 1 of column 1. The
        // eleven boxes make columns of 4, 4 and 3.
        g->addWidget(caixas[i], i % 4, i / 4);
        avisaAlteracao(caixas[i]);
    }

    PopupMenu1 = new QMenu(grbFuncaoSistema);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MarcarTodos = PopupMenu1->addAction(QStringLiteral("&Marcar todos"));
    DesmarcarTodos = PopupMenu1->addAction(QStringLiteral("&Desmarcar todos"));
    InverterMarcacoes = PopupMenu1->addAction(QStringLiteral("&Inverter marcações"));
    MarcarTodos->setObjectName(QStringLiteral("MarcarTodos"));
    DesmarcarTodos->setObjectName(QStringLiteral("DesmarcarTodos"));
    InverterMarcacoes->setObjectName(QStringLiteral("InverterMarcacoes"));
    // The codes of fgMarcaCheckBoxes follow the menu: 1 marks, 2 unmarks, 3 inverts.
    // cbbTipoRepasseChange uses 2 as well.
    connect(MarcarTodos, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(1, grbFuncaoSistema); });
    connect(DesmarcarTodos, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(2, grbFuncaoSistema); });
    connect(InverterMarcacoes, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(3, grbFuncaoSistema); });
    // With this policy Qt emits customContextMenuRequested with a position relative to the group,
    // which is mapped to the screen for the popup.
    grbFuncaoSistema->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grbFuncaoSistema, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(grbFuncaoSistema->mapToGlobal(pos)); });

    auto *l = new QVBoxLayout(p);
    l->addWidget(grbFuncaoSistema);
    l->addStretch();
}

// The position of a box is its bit in CriteriosPessoas::funcoes: ckbProprietario is third and sets
// bit 2. Reordering the list would attribute the marks to other roles, so a new box has to take
// the place of its role in FuncaoPessoa.
QList<QCheckBox *> TCriteriosPessoas::caixasFuncao() const
{
    // In the order of FuncaoPessoa.
    return {ckbInquilino, ckbFiador,     ckbProprietario,  ckbFuncionario, ckbVistoriador,    ckbAdvogado,
            ckbCobrador,  ckbProcurador, ckbInventariante, ckbGerente,     ckbAdmDeCondominio};
}

// Builds four periods and the group of the grace period. grupoPeriodo stores the eight date edits
// in the members whose addresses it gets; the two remaining date edits belong to criaValores.
void TCriteriosPessoas::criaDatas()
{
    QWidget *p = tbsDatas = novaPagina("tbsDatas", QStringLiteral("Filtros por &Datas"));

    QGroupBox *aprCon = grupoPeriodo(QStringLiteral("Inquilinos / Comp. cujos contratos foram aprovados entre"), p,
                                     {"medDatAprCon1", &medDatAprCon1}, {"medDatAprCon2", &medDatAprCon2});
    QGroupBox *aprCta = grupoPeriodo(QStringLiteral("Proprietários cujos contratos foram aprovados entre"), p,
                                     {"medDatAprCta1", &medDatAprCta1}, {"medDatAprCta2", &medDatAprCta2});
    QGroupBox *pro = grupoPeriodo(QStringLiteral("Inquilinos cujos contratos tenham data de proposta entre"), p,
                                  {"medDatPro1", &medDatPro1}, {"medDatPro2", &medDatPro2});
    QGroupBox *pcs = grupoPeriodo(QStringLiteral("Proprietários com PCs emitidas entre"), p,
                                  {"medDatPropAtivoIni", &medDatPropAtivoIni}, {"medDatPropAtivofim", &medDatPropAtivofim});

    grbCarencia = grupo(QStringLiteral("Carência em contrato"), p, "grbCarencia");
    ckbQtdDias = caixa("ckbQtdDias", QStringLiteral("Dias"), grbCarencia);
    edQtdDias = fgEditorRegistro("edQtdDias", 4, grbCarencia);
    ckbDia = caixa("ckbDia", QStringLiteral("Até dia"), grbCarencia);
    edDia = fgEditorRegistro("edDia", 2, grbCarencia);
    ckbSemCarencia = caixa("ckbSemCarencia", QStringLiteral("Sem carência"), grbCarencia);
    for (QLineEdit *e : {edQtdDias, edDia}) {
        // Backspace arrives as a character too, so a filter for digits alone would keep the user
        // from erasing.
        fgAceitaTeclas(e, [](QChar c) { return digito(c) || c == u'\b'; });
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        avisaAlteracao(e);
    }
    for (QCheckBox *c : {ckbQtdDias, ckbDia, ckbSemCarencia})
        avisaAlteracao(c);
    auto *car = new QGridLayout(grbCarencia);
    car->addWidget(ckbQtdDias, 0, 0);
    car->addWidget(edQtdDias, 0, 1);
    car->addWidget(ckbDia, 1, 0);
    car->addWidget(edDia, 1, 1);
    car->addWidget(ckbSemCarencia, 2, 0, 1, 2);
    car->setColumnStretch(2, 1);

    auto *g = new QGridLayout(p);
    g->addWidget(aprCon, 0, 0);
    g->addWidget(aprCta, 1, 0);
    g->addWidget(pro, 2, 0);
    g->addWidget(pcs, 3, 0);
    g->addWidget(grbCarencia, 0, 1, 3, 1);
    g->setColumnStretch(0, 1);
    g->setRowStretch(4, 1);
}

// Builds the filter of owners by amount received. The amount and its period work together:
// MontaConsulta refuses the search and points to this page when the composition reports that the
// period is missing.
void TCriteriosPessoas::criaValores()
{
    QWidget *p = tbsValores = novaPagina("tbsValores", QStringLiteral("Filtros por &Valores"));
    auto *proprietarios = grupo(QStringLiteral("Proprietários"), p);
    medValorRecProp = fgEditorRegistro("medValorRecProp", 12, proprietarios);
    // Digits without a decimal separator, so the amount is in whole units; Criterios converts it
    // with Currency::fromUnits.
    fgAceitaTeclas(medValorRecProp, [](QChar c) { return digito(c) || c == u'\b'; });
    medValorRecProp->setAlignment(Qt::AlignRight);
    medValorRecProp->setFixedWidth(medValorRecProp->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 12);
    avisaAlteracao(medValorRecProp);
    medDatPc1 = editorData("medDatPc1", proprietarios);
    medDatPc2 = editorData("medDatPc2", proprietarios);

    auto *g = new QGridLayout(proprietarios);
    parRotulado(g, QStringLiteral("Que receberam acima de"), medValorRecProp, 0, 0);
    g->addWidget(rotulo(QStringLiteral("No período de"), proprietarios, medDatPc1), 1, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(medDatPc1);
    periodo->addWidget(rotulo(QStringLiteral("a"), proprietarios));
    periodo->addWidget(medDatPc2);
    periodo->addStretch();
    g->addLayout(periodo, 1, 1);
    g->setColumnStretch(2, 1);

    auto *l = new QVBoxLayout(p);
    l->addWidget(proprietarios);
    l->addStretch();
}

// Builds the filters of initial letters, payment form, e-mail and property group. The initial
// values are set before each control is connected, so they announce nothing.
void TCriteriosPessoas::criaOutros()
{
    QWidget *p = tbsOutros = novaPagina("tbsOutros", QStringLiteral("&Outros"));

    auto *letras = grupo(QStringLiteral("Pesquisar nomes cujas letras iniciais estejam entre"), p);
    edLetraIni = fgEditorRegistro("edLetraIni", 1, letras);
    edLetraFim = fgEditorRegistro("edLetraFim", 1, letras);
    for (QLineEdit *e : {edLetraIni, edLetraFim}) {
        fgEditaEmMaiusculas(e);
        // Refuses digits and lets the rest through, backspace included, so it needs no exception
        // of its own as the numeric edits do.
        fgAceitaTeclas(e, [](QChar c) { return !digito(c); });
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
        avisaAlteracao(e);
    }
    auto *ll = new QHBoxLayout(letras);
    ll->addWidget(edLetraIni);
    ll->addWidget(rotulo(QStringLiteral("e"), letras));
    ll->addWidget(edLetraFim);
    ll->addWidget(rotulo(QStringLiteral("(É necessário informar a letra inicial e final)"), letras));
    ll->addStretch();

    cbbTipoRepasse = comboChaves("cbbTipoRepasse", p);
    connect(cbbTipoRepasse, &QComboBox::activated, this, [this] { cbbTipoRepasseChange(); });
    ckbComissaoExtra = caixa("ckbComissaoExtra", QStringLiteral("Mostrar somente proprietários submetidos à comissão extra"), p);
    ckbSubTributario = caixa("ckbSubTributario",
                             QStringLiteral("Mostrar pessoas cuja atividade comercial seja SUBSTITUTO TRIBUTÁRIO"), p);
    avisaAlteracao(ckbComissaoExtra);
    avisaAlteracao(ckbSubTributario);

    rdgEmail = new RadioGroup(QStringLiteral("E-mail"), p);
    rdgEmail->setObjectName(QStringLiteral("rdgEmail"));
    rdgEmail->setItems({QStringLiteral("Em Branco"), QStringLiteral("Preenchido"), QStringLiteral("Todos")});
    // The index of the option is itself the criterion that Criterios hands over, so the order of
    // the items must follow the kEmail constants.
    rdgEmail->setItemIndex(kEmailTodos);
    avisaAlteracao(rdgEmail);

    auto *grupoImo = grupo(QStringLiteral("Inquilinos do grupo de imóvel"), p);
    edGrupoImovel = new QLineEdit(kTodosGrupos, grupoImo);
    edGrupoImovel->setObjectName(QStringLiteral("edGrupoImovel"));
    edGrupoImovel->setReadOnly(true);
    // The key of the group is kept beside the text, and 0 goes with kTodosGrupos. The edit is
    // read-only so that typing cannot separate the two.
    edGrupoImovel->setProperty("Tag", 0);
    avisaAlteracao(edGrupoImovel);
    sbtPesquisaCondominios = new QToolButton(grupoImo);
    sbtPesquisaCondominios->setObjectName(QStringLiteral("sbtPesquisaCondominios"));
    sbtPesquisaCondominios->setIcon(p->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spbLimpaCondominio = new QToolButton(grupoImo);
    spbLimpaCondominio->setObjectName(QStringLiteral("spbLimpaCondominio"));
    spbLimpaCondominio->setIcon(p->style()->standardIcon(QStyle::SP_DialogResetButton));
    connect(sbtPesquisaCondominios, &QToolButton::clicked, this, [this] { sbtPesquisaCondominiosClick(); });
    connect(spbLimpaCondominio, &QToolButton::clicked, this, [this] { spbLimpaCondominioClick(); });
    auto *gl = new QHBoxLayout(grupoImo);
    gl->addWidget(edGrupoImovel, 1);
    gl->addWidget(sbtPesquisaCondominios);
    gl->addWidget(spbLimpaCondominio);

    auto *g = new QGridLayout(p);
    g->addWidget(letras, 0, 0, 1, 2);
    g->addLayout(linhaRotulada(QStringLiteral("Mostrar somente proprietários com forma de repasse "), p, cbbTipoRepasse), 1,
                 0, 1, 2);
    g->addWidget(ckbComissaoExtra, 2, 0, 1, 2);
    g->addWidget(ckbSubTributario, 3, 0, 1, 2);
    g->addWidget(rdgEmail, 4, 0);
    g->addWidget(grupoImo, 4, 1, Qt::AlignTop);
    g->setColumnStretch(1, 1);
    g->setRowStretch(5, 1);
}

// Builds the page with the branch, the negative-listing state and the spouse's CPF. The branch
// list comes from CarregaCombos; the other list is fixed.
void TCriteriosPessoas::criaOutros2()
{
    QWidget *p = tbsOutros2 = novaPagina("tbsOutros2", QStringLiteral("Outros 2"));
    cbbFilialAdm = comboChaves("cbbFilialAdm", p);
    cbbNegativacao = new QComboBox(p);
    cbbNegativacao->setObjectName(QStringLiteral("cbbNegativacao"));
    // A fixed list without keys: Criterios uses the row number as the value, so inserting or
    // moving an item changes what the later rows mean.
    cbbNegativacao->addItems({QStringLiteral("<todos>"), QStringLiteral("Não negativado"), QStringLiteral("Serasa"),
                              QStringLiteral("Spc"), QStringLiteral("Ambas")});
    cbbNegativacao->setCurrentIndex(kNegativacaoTodos);
    avisaAlteracao(cbbNegativacao);
    connect(cbbFilialAdm, &QComboBox::activated, this, [this] { cbbTipoRepasseChange(); });
    connect(cbbNegativacao, &QComboBox::activated, this, [this] { cbbTipoRepasseChange(); });
    medCpfCjg = new MaskEdit(kMascaraCpf, p);
    medCpfCjg->setObjectName(QStringLiteral("medCpfCjg"));
    medCpfCjg->setFixedWidth(medCpfCjg->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000-000")) + 12);
    avisaAlteracao(medCpfCjg);

    auto *g = new QGridLayout(p);
    parRotulado(g, QStringLiteral("Inquilinos, fiadores ou proprietarios administrados por"), cbbFilialAdm, 0, 0);
    g->addWidget(rotulo(QStringLiteral("Negativação:"), p, cbbNegativacao), 1, 0);
    g->addWidget(cbbNegativacao, 1, 1, Qt::AlignLeft);
    g->addWidget(rotulo(QStringLiteral("CPF Cônjuge:"), p, medCpfCjg), 2, 0);
    g->addWidget(medCpfCjg, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
}

// Call it after the constructor and before the user works with the pages. The lists are loaded one
// after the other in a single try, so an error is logged and the lists after it are not loaded.
// The state, locality and district lists are not loaded here, as they depend on a choice.
void TCriteriosPessoas::CarregaCombos()
{
    CursorEspera espera;
    // Holds the flag true until the method ends and then restores its earlier value, also after an
    // exception. A plain assignment at the end could be skipped and leave Alterado silent.
    const QScopedValueRollback carregando(m_carregando, true);
    try {
        Query &q = DM_GER->QR_GER;
        const auto carrega = [&q](const QString &sql, QComboBox *combo, int tipo) {
            // QR_GER belongs to the data module and is shared, so it may still be open or hold
            // parameters from its last use. It is closed and cleared before the new text.
            q.close();
            q.clearParams();
            q.sql(sql);
            fgCarregaCombo(q, combo, tipo, 0);
        };
        carrega(QStringLiteral("Select ECV_ISN, ECV_NOM From TAB_ECV"), CB_ECV, 3);
        carrega(QStringLiteral("Select PRF_ISN, PRF_NOM From TAB_PRF"), CB_PRO, 4);
        carrega(QStringLiteral("Select ATC_ISN, ATC_NOM From TAB_ATC"), CB_ATC, 4);
        carrega(QStringLiteral("Select TRE_ISN, TRE_DES From TAB_TRE"), cbbTipoRepasse, 3);
        carrega(QStringLiteral("Select PAI_ISN, PAI_NOM From TAB_PAI"), CB_PAI, 3);
        q.close();
        q.clearParams();
        q.sql(QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL order by FIL_NOM"));
        fgCarregaComboFiliais(q, cbbFilialAdm, 3, 0);
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

namespace {

// Fills the first combo below with the rows of `sql` for the key chosen above (-1 for the
// first item, which leaves only the special item); its own change then fills the next. A
// combo left without a selection empties every combo below it.
void cascata(const QComboBox *acima, const QList<QComboBox *> &abaixo, const QString &sql, const QString &parametro,
             int tipo)
{
    // -1 means that nothing is selected above, so the lists below have no parent to depend on and
    // the query is not run.
    if (acima->currentIndex() < 0) {
        for (QComboBox *c : abaixo)
            c->clear();
        return;
    }
    try {
        Query &q = DM_GER->QR_GER;
        q.close();
        q.clearParams();
        q.sql(sql);
        // The key is bound after the text is set, because the parameter belongs to that text. On
        // the first item it is -1, which no parent row is expected to have.
        q.param(parametro) = fgPegaChaveCombo(acima);
        // Fills the list directly below, so the order of `abaixo` matters: the nearest level comes
        // first, the deeper ones after it.
        fgCarregaCombo(q, abaixo.front(), tipo, 0);
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

} // namespace

// The country decides the states. The locality and district lists are passed as well, so that they
// are emptied when no country is selected.
void TCriteriosPessoas::CB_PAIChange()
{
    cascata(CB_PAI, {CB_EST, CB_MUN, CB_BAI},
            QStringLiteral("Select EST_ISN, EST_NOM From TAB_EST WHERE PAI_ISN = :PAI_ISN"), QStringLiteral("PAI_ISN"), 3);
}

// The state decides the localities: CB_MUN is filled from TAB_LOC, and its keys are therefore
// LOC_ISN.
void TCriteriosPessoas::CB_ESTChange()
{
    cascata(CB_EST, {CB_MUN, CB_BAI}, QStringLiteral("Select LOC_ISN, LOC_NOM From TAB_LOC WHERE EST_ISN = :EST_ISN"),
            QStringLiteral("EST_ISN"), 4);
}

// The last level: the districts have no list below them, so CB_BAI is the whole cascade here.
void TCriteriosPessoas::CB_MUNChange()
{
    cascata(CB_MUN, {CB_BAI}, QStringLiteral("Select BAI_ISN, BAI_NOM_ABR From TAB_BAI WHERE LOC_ISN = :LOC_ISN"),
            QStringLiteral("LOC_ISN"), 3);
}

void TCriteriosPessoas::rdgTipoPessoaClick()
{
    switch (rdgTipoPessoa->itemIndex()) {
    case kTipoPessoaFisica:
    case kTipoPessoaJuridica:
        medCpfCgc->setEditMask(rdgTipoPessoa->itemIndex() == kTipoPessoaFisica ? kMascaraCpf : kMascaraCnpj);
        medCpfCgc->setText(QString());
        medCpfCgc->setCursorPosition(0);
        // Shown before the focus is given, so the user can type the number at once in a visible
        // field.
        pnNumCpfCgc->show();
        medCpfCgc->setFocus();
        break;
    default:
        medCpfCgc->setText(QString());
        medCpfCgc->setEditMask(QString());
        pnNumCpfCgc->hide();
        break;
    }
}

// A payment form restricts the search to owners: the other roles are unmarked, "Proprietário" is
// marked and the group is locked, so funcoes has just bit 2 set. Back on the first item the group
// is unlocked but the marks stay as they are; the earlier ones are not remembered.
void TCriteriosPessoas::cbbTipoRepasseChange()
{
    QPalette cores = grbFuncaoSistema->palette();
    if (cbbTipoRepasse->currentIndex() > 0) {
        // Only owners have a payment form.
        fgMarcaCheckBoxes(2, grbFuncaoSistema);
        ckbProprietario->setChecked(true);
        grbFuncaoSistema->setEnabled(false);
        // The colour is set without naming a state, so it applies to the palette's active,
        // inactive and disabled groups alike.
        cores.setColor(QPalette::WindowText, Qt::gray);
    } else {
        grbFuncaoSistema->setEnabled(true);
        cores.setColor(QPalette::WindowText, Qt::black);
    }
    grbFuncaoSistema->setPalette(cores);
}

// The key is stored before the text because setText emits textChanged at once, and with it
// Alterado. A listener that calls Criterios at that moment must already find the new key.
void TCriteriosPessoas::DefineGrupoImovel(int cndIsn, const QString &nome)
{
    edGrupoImovel->setProperty("Tag", cndIsn);
    edGrupoImovel->setText(nome);
}

// Needs the right to the group search. Leaving the picker without a choice keeps the current
// group.
void TCriteriosPessoas::sbtPesquisaCondominiosClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaCondominio"), true))
        return;
    if (const auto grupoEscolhido = fgEscolheGrupoImovel(PG_PAR->window()))
        DefineGrupoImovel(grupoEscolhido->CndIsn, grupoEscolhido->Nome);
}

void TCriteriosPessoas::spbLimpaCondominioClick()
{
    // Nothing is touched when no group is chosen, so a click on the clear button then announces no
    // change.
    if (edGrupoImovel->text() != kTodosGrupos)
        DefineGrupoImovel(0, kTodosGrupos);
}

// The ten date edits that are checked on leaving and again by MontaConsulta. The order decides
// which of several wrong dates is reported first there.
QList<MaskEdit *> TCriteriosPessoas::editoresData() const
{
    return {medDatAprCon1, medDatAprCon2, medDatAprCta1,      medDatAprCta2,      medDatPro1,
            medDatPro2,    medDatPropAtivoIni, medDatPropAtivofim, medDatPc1, medDatPc2};
}

// Checks a date edit when it loses the focus. It lets the event go on in either case, because the
// edit needs its own FocusOut handling.
bool TCriteriosPessoas::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a date edit with a date that does not exist brings the user back to it.
    if (event->type() == QEvent::FocusOut && !m_validandoData) {
        auto *edit = qobject_cast<MaskEdit *>(watched);
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        // A popup, such as the edit's own context menu, and a switch to another window take the
        // focus without the user having finished the field, so they are not checked.
        if (edit && editoresData().contains(edit) && motivo != Qt::PopupFocusReason
            && motivo != Qt::ActiveWindowFocusReason) {
            // The check itself can move the focus; the flag keeps the FocusOut this causes from
            // starting a second check inside the first.
            m_validandoData = true;
            // The focus is returned from the event loop, after the change in progress has
            // finished; set right here, it could be undone by that change. With the edit as
            // context the call is dropped if the edit is destroyed meanwhile.
            if (!fgValidaDataEditOpcional(edit))
                QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
            m_validandoData = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Takes a snapshot of the pages without changing or checking them. A field left empty, or a combo
// on its first item, becomes an absent value, and it is up to fgMontaConsultaPessoas to turn the
// rest into conditions.
CriteriosPessoas TCriteriosPessoas::Criterios() const
{
    CriteriosPessoas c;
    c.nome = ED_NOM->text();
    c.tipoPessoa = std::max(0, rdgTipoPessoa->itemIndex());
    if (c.tipoPessoa != kTipoPessoaTodos)
        c.numeroCpfCgc = digitos(medCpfCgc->text());
    c.estadoCivil = chaveEscolhida(CB_ECV);
    c.profissao = chaveEscolhida(CB_PRO);
    c.atividade = chaveEscolhida(CB_ATC);
    c.emElaboracao = ckbEmElaboracao->isChecked();
    c.completo = ckbCompleto->isChecked();
    c.somenteEspolios = ckbMostrarEspolios->isChecked();
    c.mesAniversario = inteiro(medMesAniv->text());

    c.pais = chaveEscolhida(CB_PAI);
    c.estado = chaveEscolhida(CB_EST);
    c.localidade = chaveEscolhida(CB_MUN);
    c.bairro = chaveEscolhida(CB_BAI);
    c.logradouro = edNomeLog->text();

    const QList<QCheckBox *> caixas = caixasFuncao();
    // Bit i comes from box i, so this depends on caixasFuncao keeping the order of FuncaoPessoa.
    for (int i = 0; i < caixas.size(); ++i)
        c.funcoes.set(std::size_t(i), caixas[i]->isChecked());

    // A period is a pair of dates in which a null date is an open end.
    c.aprovacaoContrato = {data(medDatAprCon1), data(medDatAprCon2)};
    c.aprovacaoAdministracao = {data(medDatAprCta1), data(medDatAprCta2)};
    // The mark and the number are handed over separately: a marked box with an empty edit gives
    // true and no value, and a number typed beside an unmarked box is still delivered.
    c.carenciaDias = ckbQtdDias->isChecked();
    c.qtdDiasCarencia = inteiro(edQtdDias->text());
    c.carenciaAteDia = ckbDia->isChecked();
    c.diaCarencia = inteiro(edDia->text());
    c.semCarencia = ckbSemCarencia->isChecked();
    c.proposta = {data(medDatPro1), data(medDatPro2)};
    c.prestacoesContas = {data(medDatPropAtivoIni), data(medDatPropAtivofim)};

    // Nothing typed leaves the amount as CriteriosPessoas initialises it, while a typed 0 is set
    // as an amount. "1500" becomes 1500 units.
    if (const QString valor = digitos(medValorRecProp->text()); !valor.isEmpty())
        c.valorRecebido = Currency::fromUnits(valor.toLongLong());
    c.periodoValores = {data(medDatPc1), data(medDatPc2)};

    c.letraInicial = edLetraIni->text();
    c.letraFinal = edLetraFim->text();
    c.tipoRepasse = chaveEscolhida(cbbTipoRepasse);
    c.comissaoExtra = ckbComissaoExtra->isChecked();
    c.substitutoTributario = ckbSubTributario->isChecked();
    c.email = rdgEmail->itemIndex();
    c.grupoImovel = edGrupoImovel->property("Tag").toInt();

    // Decides by the key and not by the row, unlike the other combos: a branch with key 0 counts,
    // and a negative key, such as -1 for the first item, means no branch.
    if (const int filial = fgPegaChaveCombo(cbbFilialAdm); filial >= 0)
        c.filialAdm = filial;
    c.negativacao = std::max(0, cbbNegativacao->currentIndex());
    c.cpfConjuge = digitos(medCpfCjg->text());
    return c;
}

// The data set is changed after the checks have passed, so on false it keeps its previous
// statement. On true it is ready but not opened. The user has already been told of a refused
// fragment or a missing period, so the caller need not show another message for these.
bool TCriteriosPessoas::MontaConsulta(DataSet &consulta, const QString &sqlBase, const QString &juncaoAdicional,
                                      const QString &condicaoAdicional)
{
    // The two fragments come from the caller and enter the statement as text, not as parameters,
    // so both must pass fgFragmentoSqlSeguro first. The first one refused is logged and ends the
    // method.
    for (const QString *fragmento : {&juncaoAdicional, &condicaoAdicional})
        if (!fgFragmentoSqlSeguro(*fragmento)) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Consulta de pessoas recusada: condicao adicional com texto ")
                       + *fragmento);
            fgMostraMensagem(QStringLiteral("A consulta não pode ser executada: condição adicional inválida."),
                             QStringLiteral("Atenção !!"), 3);
            return false;
        }
    // A date that does not exist is no criterion: the user is sent back to it.
    for (MaskEdit *edit : editoresData())
        if (!fgValidaDataEditOpcional(edit)) {
            // Finds the page that holds the edit and brings it to the front before the focus is
            // set; on a hidden page the user would not see which date is wrong.
            for (int i = 0; i < PG_PAR->count(); ++i)
                if (PG_PAR->widget(i)->isAncestorOf(edit))
                    PG_PAR->setCurrentIndex(i);
            edit->setFocus();
            return false;
        }
    // An empty result means that the amount of the "Proprietários" group lacks its period, as the
    // message tells the user.
    const auto montada = fgMontaConsultaPessoas(sqlBase, juncaoAdicional, condicaoAdicional, Criterios());
    if (!montada) {
        fgMostraMensagem(QStringLiteral("É necessário informar o período do campo \"Proprietários\" na orelha \"Valores\""),
                         QStringLiteral("Atenção !!"), 3);
        return false;
    }
    consulta.sql(montada->texto);
    // Parameters of an earlier search are removed between the new text and the new values;
    // clearing after aplicaParametros would erase what it has just bound.
    consulta.clearParams();
    montada->aplicaParametros(consulta);
    return true;
}
