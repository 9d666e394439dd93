/*
 * Lets the user search, maintain and pick visitors of TAB_CLP on top of the generic search form
 * TFR_LOC. The constructor sets up the base query, the criteria and the grid; BT_ATUClick then
 * turns the filled criteria into SQL text with bound parameters and opens QR_LOC, which the grid,
 * the buttons, the report and the row actions share. New, edit and delete work on the table itself
 * and afterwards run the search again to show the change. In selection mode the current row is
 * copied into a TRegClp and handed to the base form, from which a caller reads it back. The
 * attendant criterion lives in two places, the key in m_corretor and the name in edCorretor, which
 * must change together.
 */
#include "people/visitors/visitor_search.h"

#include "core/dates/dates.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/nodes/property_search.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "people/visitors/visitor_record.h"
#include "people/visitors/visitor_report.h"
#include "platform/db/dataset_model.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

const QString kAtencao = QStringLiteral("Atenção !!");
// What the CPF mask yields with no digit typed; BT_ATUClick compares against it, so it has to
// follow the mask given to medCPF.
const QString kCpfEmBranco = QStringLiteral("   .   .   -  ");
// Indexed by the radio button's id. BT_ATUClick looks up just entries 1 and 2, so the leading 0
// never reaches the query.
constexpr int kPretensoes[] = {0, 3, 4};   // "<todas>", "Alugar" (3), "Administrar" (4)

// Date edit for the registration period. Keys are limited to digits and backspace because the mask
// supplies the slashes.
MaskEdit *editorData(const char *nome, QWidget *pai)
{
    auto *e = new MaskEdit(QStringLiteral("99/99/9999"), pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaximumWidth(100);
    fgAceitaTeclas(e, [](QChar c) { return c.isDigit() || c == u'\b'; });
    return e;
}

} // namespace

// Takes the visitor's wish as the upper bound and goes 20% below it for the lower one: area 100
// and rent 1500 give 80 to 100 and 1200 to 1500. A rent of 0 gives 0 to 0, which
// pmnuConsultaImoveisClick takes as no rent criterion.
FaixasPreferencia fgFaixasPreferenciaVisitante(int area, Currency aluguel)
{
    FaixasPreferencia f;
    f.areaFinal = area;
    f.areaInicial = area - area * 0.2;
    f.aluguelFinal = aluguel;
    f.aluguelInicial = aluguel - aluguel * 0.2;
    return f;
}

TFR_LOCCLP::TFR_LOCCLP(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("FR_LOCCLP"));
    setWindowTitle(QStringLiteral("Consulta de Visitantes"));

    // The condition that is true for every row lets each criterion be appended as a plain And,
    // whichever of them are filled.
    QR_LOC.sql(QStringLiteral("SELECT CLP_ISN, CLP_NOM, CLP_NUM_FON, CLP_TIP_PRE, CLP_DES_END, CLP_NUM_IDEN, CLP_NOM_OEM,\n"
                              "  CLP_NUM_CPF, CLP_DAT, CLP_NUM_FON_002, CLP_NUM_FON_003, CLP_VAL, CLP_QTD_ARE\n"
                              "FROM TAB_CLP CLP\n"
                              "WHERE 1 = 1"));
    // Must come after the text above is set and before any criterion is added: BT_ATUClick starts
    // each search from SqlBase.
    GuardaSqlBase();
    QR_LOC.addField(QStringLiteral("CLP_NOM"), FieldType::String, QStringLiteral("Nome"));
    // Not a column of the SELECT: onCalcFields below fills it for each row from CLP_NUM_FON. The
    // report prints this field, while BT_ENVClick sends the raw number.
    QR_LOC.addField(QStringLiteral("Fone"), FieldType::String, QStringLiteral("Fone")).calculated = true;
    QR_LOC.addField(QStringLiteral("CLP_DAT"), FieldType::DateTime, QStringLiteral("Cadastrado em"));
    // These fields carry no title; they are here for the code, which takes the key, the preference
    // and the picked visitor's data from them.
    for (const char *campo : {"CLP_ISN", "CLP_TIP_PRE", "CLP_QTD_ARE"})
        QR_LOC.addField(QLatin1String(campo), FieldType::Integer, QString(), false);
    for (const char *campo : {"CLP_NUM_FON", "CLP_DES_END", "CLP_NUM_IDEN", "CLP_NOM_OEM", "CLP_NUM_CPF",
                              "CLP_NUM_FON_002", "CLP_NUM_FON_003"})
        QR_LOC.addField(QLatin1String(campo), FieldType::String, QString(), false);
    QR_LOC.addField(QStringLiteral("CLP_VAL"), FieldType::Currency, QString(), false);
    QR_LOC.onCalcFields = [](DataSet &q) {
        q.fieldByName(QStringLiteral("Fone")).value = fgFormataTelefoneSemZero(q.text(QStringLiteral("CLP_NUM_FON")));
    };

    // Criteria.
    PG_PAR->setTabText(0, QStringLiteral("Filtros de Busca"));
    ED_NOM = fgEditorRegistro("ED_NOM", 50, TS_NOM);
    fgEditaEmMaiusculas(ED_NOM);
    edCorretor = fgEditorRegistro("edCorretor", 0, TS_NOM);
    // The name is for display and comes from the person picker. Typing one would leave m_corretor
    // holding the key of somebody else.
    edCorretor->setReadOnly(true);
    // Focus leaving this edit reaches eventFilter, which calls edCorretorExit; the date edits
    // below are watched the same way to be validated.
    edCorretor->installEventFilter(this);
    spbPesquisaCorretor = fgBotaoFerramenta("spbPesquisaCorretor", QStringLiteral("Pesquisa Corretor"),
                                          QStyle::SP_FileDialogContentsView, TS_NOM);
    spbLimpaCorretor = fgBotaoFerramenta("spbLimpaCorretor", QStringLiteral("Limpa o campo corretor"),
                                       QStyle::SP_DialogDiscardButton, TS_NOM);
    cbbTipoPropaganda = new QComboBox(TS_NOM);
    cbbTipoPropaganda->setObjectName(QStringLiteral("cbbTipoPropaganda"));
    cbbTipoPropaganda->setItemDelegate(new KeyedComboDelegate(cbbTipoPropaganda));
    medDataIni = editorData("medDataIni", TS_NOM);
    medDataFim = editorData("medDataFim", TS_NOM);
    for (MaskEdit *e : {medDataIni, medDataFim})
        e->installEventFilter(this);
    medCPF = new MaskEdit(QStringLiteral("999.999.999-99;_"), TS_NOM);
    medCPF->setObjectName(QStringLiteral("medCPF"));
    medCPF->setMaximumWidth(130);
    rdgPretensao = new QGroupBox(QStringLiteral("Pretensão"), TS_NOM);
    rdgPretensao->setObjectName(QStringLiteral("rdgPretensao"));
    grupoPretensao = new QButtonGroup(rdgPretensao);
    auto *pretensoes = new QHBoxLayout(rdgPretensao);
    // The ids run 0, 1, 2 in the order of the texts and serve as indexes into kPretensoes, so both
    // lists must be changed together.
    int item = 0;
    for (const char *texto : {"<todas>", "Alugar", "Administrar"}) {
        auto *r = new QRadioButton(QLatin1String(texto), rdgPretensao);
        r->setObjectName(QStringLiteral("rdgPretensao%1").arg(item));
        grupoPretensao->addButton(r, item++);
        pretensoes->addWidget(r);
    }
    pretensoes->addStretch();
    grupoPretensao->button(0)->setChecked(true);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(medDataIni);
    periodo->addWidget(new QLabel(QStringLiteral("a"), TS_NOM));
    periodo->addWidget(medDataFim);
    periodo->addStretch();
    auto *corretor = new QHBoxLayout;
    corretor->addWidget(edCorretor, 1);
    corretor->addWidget(spbPesquisaCorretor);
    corretor->addWidget(spbLimpaCorretor);
    auto *criterios = new QGridLayout(TS_NOM);
    // Puts a label in column c and its editor in c + 1. When the editor shares its cell with other
    // widgets, conteudo is the layout placed there, and the editor still serves as the label's
    // buddy.
    auto linha = [&](int l, int c, const QString &texto, QWidget *editor, QLayout *conteudo = nullptr) {
        auto *rotulo = new QLabel(texto, TS_NOM);
        rotulo->setBuddy(editor);
        criterios->addWidget(rotulo, l, c);
        if (conteudo)
            criterios->addLayout(conteudo, l, c + 1);
        else
            criterios->addWidget(editor, l, c + 1);
    };
    linha(0, 0, QStringLiteral("Nome:"), ED_NOM);
    linha(0, 2, QStringLiteral("Atendente"), edCorretor, corretor);
    linha(1, 0, QStringLiteral("Tipo de Propaganda"), cbbTipoPropaganda);
    linha(1, 2, QStringLiteral("Período de Cadastro"), medDataIni, periodo);
    linha(2, 0, QStringLiteral("CPF"), medCPF);
    criterios->addWidget(rdgPretensao, 2, 2, 1, 2);
    criterios->setColumnStretch(1, 1);
    criterios->setColumnStretch(3, 1);
    criterios->setRowStretch(3, 1);
    connect(ED_NOM, &QLineEdit::textChanged, this, &TFR_LOC::Change);
    // activated is emitted for a choice by the user and not for one made by code, so filling the
    // combo in CarregaCombos does not pass for a changed criterion.
    connect(cbbTipoPropaganda, &QComboBox::activated, this, &TFR_LOC::Change);
    for (MaskEdit *e : {medDataIni, medDataFim, medCPF})
        connect(e, &QLineEdit::textChanged, this, &TFR_LOC::Change);
    // idClicked is silent when a button is checked by code, which is why DefinePretensao calls
    // Change itself.
    connect(grupoPretensao, &QButtonGroup::idClicked, this, &TFR_LOC::Change);
    connect(spbPesquisaCorretor, &QToolButton::clicked, this, [this] { spbPesquisaCorretorClick(); });
    connect(spbLimpaCorretor, &QToolButton::clicked, this, [this] { spbLimpaCorretorClick(); });

    // The count below the grid.
    Panel1 = new QFrame(PN_RES);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *contagem = new QHBoxLayout(Panel1);
    contagem->setContentsMargins(4, 2, 4, 2);
    contagem->addStretch();
    contagem->addWidget(new QLabel(QStringLiteral("Nº Ocorrências:"), Panel1));
    stxNumRegistros = new QLabel(QStringLiteral("000000"), Panel1);
    stxNumRegistros->setObjectName(QStringLiteral("stxNumRegistros"));
    stxNumRegistros->setFrameShape(QFrame::Panel);
    stxNumRegistros->setFrameShadow(QFrame::Sunken);
    contagem->addWidget(stxNumRegistros);
    PN_RES->layout()->addWidget(Panel1);

    // Picker buttons: OK, Enviar, Cancelar.
    BT_OK->setToolTip(QStringLiteral("Fecha confirmando o cliente selecionado"));
    BT_CAN->setText(QStringLiteral("Cancelar"));
    BT_CAN->setToolTip(QStringLiteral("Fecha sem confirmar"));
    BT_ENV = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Enviar"), PN_BOT);
    BT_ENV->setObjectName(QStringLiteral("BT_ENV"));
    BT_ENV->setAutoDefault(false);
    BT_ENV->setEnabled(false);
    // Inserting at the position of BT_CAN puts Enviar right before it.
    if (auto *rodape = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        rodape->insertWidget(rodape->indexOf(BT_CAN), BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, [this] { BT_ENVClick(); });
    // The destructor makes the same call, which covers the ways of closing that do not go through
    // OK.
    connect(BT_OK, &QPushButton::clicked, this, [] { fgFechaItensEnviados(); });

    // The grid's popup.
    MP_GRID = new QMenu(this);
    MP_GRID->setObjectName(QStringLiteral("MP_GRID"));
    auto entrada = [this](const char *nome, const QString &texto, const QKeySequence &atalho) {
        QAction *a = MP_GRID->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        if (!atalho.isEmpty())
            a->setShortcut(atalho);
        // Ties the key to the widget holding the action, here the menu, so that it does not fire
        // while the focus is elsewhere in the form.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    pmniImprimir = entrada("pmniImprimir", QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+P")));
    MN_NOV = entrada("MN_NOV", QStringLiteral("&Novo"), QKeySequence(Qt::Key_F3));
    pmniEditar = entrada("pmniEditar", QStringLiteral("&Editar"), QKeySequence(Qt::Key_F2));
    pmniExcluir = entrada("pmniExcluir", QStringLiteral("E&xcluir"), QKeySequence(QStringLiteral("Ctrl+Del")));
    MP_GRID->addSeparator();
    pmnuConsultaImoveis = entrada("pmnuConsultaImoveis", QStringLiteral("&Consulta imóveis"), QKeySequence());
    connect(MN_NOV, &QAction::triggered, this, [this] { BT_NOVClick(); });
    connect(pmniEditar, &QAction::triggered, this, [this] { BT_EDTClick(); });
    connect(pmniExcluir, &QAction::triggered, this, [this] { BT_EXCClick(); });
    connect(pmnuConsultaImoveis, &QAction::triggered, this, [this] { pmnuConsultaImoveisClick(); });
    GD_LOC->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the grid the position comes in viewport coordinates; mapping it
    // from the grid itself would shift the menu by the header's height.
    connect(GD_LOC, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MP_GRID->popup(GD_LOC->viewport()->mapToGlobal(p)); });
    // Calling the handler directly bypasses the button, so its enabled state is checked here to
    // hold for the double click too.
    connect(GD_LOC, &QAbstractItemView::doubleClicked, this, [this] {
        if (BT_EDT->isEnabled())
            BT_EDTClick();
    });
    // The name takes the grid's room on one line; the phone and the date what they need.
    GD_LOC->setWordWrap(false);
    // Done at each opening, because the columns are looked up in the model and may not be there
    // before. columnOf gives a negative number for a field without a column, which is then
    // skipped.
    connect(&QR_LOC, &DataSet::opened, this, [this] {
        QHeaderView *cabecalho = GD_LOC->horizontalHeader();
        // Otherwise the last column would also take spare width and compete with the name.
        cabecalho->setStretchLastSection(false);
        const QFontMetrics fm(GD_LOC->font());
        const struct
        {
            const char *campo;
            QString exemplo;
        } larguras[] = {{"Fone", QStringLiteral("(99) 99999-9999")}, {"CLP_DAT", QStringLiteral("99/99/9999 99:99:99")}};
        for (const auto &l : larguras)
            if (const int c = DS_LOC->columnOf(QLatin1String(l.campo)); c >= 0) {
                cabecalho->setSectionResizeMode(c, QHeaderView::Interactive);
                // The wider of sample and title, plus 16 pixels of padding: a sample of 90 and a
                // title of 70 give 106. Interactive mode leaves the user free to drag the column
                // afterwards.
                cabecalho->resizeSection(c, std::max(fm.horizontalAdvance(l.exemplo),
                                                     fm.horizontalAdvance(DS_LOC->headerData(c, Qt::Horizontal).toString()))
                                                + 16);
            }
        if (const int c = DS_LOC->columnOf(QStringLiteral("CLP_NOM")); c >= 0)
            cabecalho->setSectionResizeMode(c, QHeaderView::Stretch);
    });

    resize(720, 460);
    // Has to stay last: the override uses BT_ENV, the menu actions and stxNumRegistros, all
    // created above.
    HabilitaBotoes();
}

TFR_LOCCLP::~TFR_LOCCLP()
{
    fgFechaItensEnviados();
}

// Picks the visitors out of the records sent so far. The pointers are borrowed: Resultado() goes
// on owning the records, so callers must neither delete them nor keep them longer.
std::vector<const TRegClp *> TFR_LOCCLP::ListaEnviados() const
{
    std::vector<const TRegClp *> lista;
    for (const auto &r : Resultado())
        if (const auto *v = dynamic_cast<const TRegClp *>(r.get()))
            lista.push_back(v);
    return lista;
}

// The last visitor in the order of the list, or null when none was sent.
const TRegClp *TFR_LOCCLP::UltimoEnviado() const
{
    const std::vector<const TRegClp *> lista = ListaEnviados();
    return lista.empty() ? nullptr : lista.back();
}

// Sets key and name as a pair. A key of 0 or less clears both, whatever name comes with it: (-1,
// "X") leaves 0 and an empty edit. Change is called here because the edit's textChanged is not
// connected to it.
void TFR_LOCCLP::DefineCorretor(int pesIsn, const QString &nome)
{
    m_corretor = pesIsn > 0 ? pesIsn : 0;
    edCorretor->setText(m_corretor > 0 ? nome : QString());
    Change();
}

void TFR_LOCCLP::DefinePretensao(int item)
{
    // An item without a button gives null and leaves the present choice as it is; Change runs in
    // either case.
    if (QAbstractButton *b = grupoPretensao->button(item))
        b->setChecked(true);
    Change();
}

void TFR_LOCCLP::CarregaCombos()
{
    // Override cursors are stacked, so each way out has to restore exactly once. The failing path
    // does it before the error is reported, so that the wait cursor is gone by then.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        PoolQuery q;
        // The query comes from a pool, so whatever an earlier use left in it is cleared before the
        // new text is set.
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("Select MCO_ISN, MCO_DES From TAB_MCO Order by MCO_DES"));
        fgCarregaCombo(*q, cbbTipoPropaganda, 3, 0);
    } catch (const std::exception &e) {
        QGuiApplication::restoreOverrideCursor();
        fgRegistraErroBanco(e, 3);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}

void TFR_LOCCLP::HabilitaBotoes()
{
    // The base goes first so that the states set below are the ones that stand.
    TFR_LOC::HabilitaBotoes();
    // Asks for the count only while the query is open; a closed one is treated like an empty
    // result.
    const bool linhas = QR_LOC.active() && QR_LOC.recordCount() > 0;
    // Sending and confirming need both a row and selection mode. As a plain consultation screen
    // the form hides the whole button panel.
    BT_ENV->setEnabled(linhas && ModoSelecao);
    BT_OK->setEnabled(linhas && ModoSelecao);
    PN_BOT->setVisible(linhas && ModoSelecao);
    for (QAction *a : {pmniImprimir, pmniEditar, pmniExcluir, pmnuConsultaImoveis})
        a->setEnabled(linhas);
    // Six digits with leading zeros: 37 rows show as 000037.
    stxNumRegistros->setText(linhas ? fgFormataZerosEsquerda(QR_LOC.recordCount(), 6) : QStringLiteral("000000"));
}

// ---- search -----------------------------------------------------------------------------

void TFR_LOCCLP::BT_ATUClick()
{
    // A date typed that is no date stops the search at its edit.
    for (MaskEdit *e : {medDataIni, medDataFim})
        if (!fgValidaDataEditOpcional(e))
            return;
    // Reached only with both dates accepted, so a refused date leaves the present result
    // untouched.
    TFR_LOC::BT_ATUClick();
    // Drops the attendant's key if his name is gone, and so must run before m_corretor is tested
    // below.
    edCorretorExit();
    // Parameters of the last search must go: a criterion cleared since then no longer has its
    // placeholder in the new text.
    QR_LOC.close();
    QR_LOC.clearParams();
    // From here on text and parameters grow in step: a criterion that adds a placeholder must bind
    // it under the same condition. QR_LOC gets the finished text at the end.
    QString sql = SqlBase;
    if (const QString nome = ED_NOM->text(); !nome.trimmed().isEmpty()) {
        // Finds the name anywhere in the column: SILVA is bound as %SILVA%. The typed text passes
        // through literalLike, and kEscapeLike belongs to the same clause; use the two together.
        // Trimming serves just the emptiness test, so typed spaces do count in the search.
        sql += QStringLiteral("\nAnd CLP_NOM Like :CLP_NOM") + kEscapeLike;
        QR_LOC.param(QStringLiteral("CLP_NOM")) = QStringLiteral("%") + literalLike(nome) + QStringLiteral("%");
    }
    // The key decides, not the name shown; 0 means any attendant.
    if (m_corretor > 0) {
        sql += QStringLiteral("\nAnd CLP.PES_ISN = :pPesIsn");
        QR_LOC.param(QStringLiteral("pPesIsn")) = m_corretor;
    }
    // Index 0 stands for no choice and -1 for a combo without a current entry; neither adds a
    // criterion.
    if (cbbTipoPropaganda->currentIndex() > 0) {
        sql += QStringLiteral("\nAnd CLP.MCO_ISN = :pMcoIsn");
        QR_LOC.param(QStringLiteral("pMcoIsn")) = fgPegaChaveCombo(cbbTipoPropaganda);
    }
    // Either end may stay open: both dates give Between, the first alone >=, the last alone <=.
    const bool inicio = !medDataIni->isBlank();
    const bool fim = !medDataFim->isBlank();
    if (inicio && fim)
        sql += QStringLiteral("\n AND CLP.CLP_DAT Between :pDataIni and :pDataFim ");
    else if (inicio)
        sql += QStringLiteral("\n AND CLP.CLP_DAT >= :pDataIni ");
    else if (fim)
        sql += QStringLiteral("\n AND CLP.CLP_DAT <= :pDataFim ");
    if (inicio)
        QR_LOC.param(QStringLiteral("pDataIni")) = QDate::fromString(medDataIni->text(), QStringLiteral("dd/MM/yyyy"));
    // The last day counts whole, whatever time a visitor was registered at.
    if (fim)
        QR_LOC.param(QStringLiteral("pDataFim")) =
            QDateTime(QDate::fromString(medDataFim->text(), QStringLiteral("dd/MM/yyyy")), QTime(23, 59, 59));
    // The edit returns the separators too, while the comparison is made with bare digits:
    // 111.222.333-44 is bound as 11122233344.
    if (medCPF->text() != kCpfEmBranco && !medCPF->isBlank()) {
        sql += QStringLiteral("\n And CLP.CLP_NUM_CPF = :pNumCPF ");
        QR_LOC.param(QStringLiteral("pNumCPF")) = fgSomenteNumeros(medCPF->text());
    }
    // The id is 0 for "<todas>" and -1 if nothing is checked; both search without this criterion.
    // For "Administrar" the id 2 binds kPretensoes[2] = 4.
    if (const int item = grupoPretensao->checkedId(); item == 1 || item == 2) {
        sql += QStringLiteral("\n And CLP.CLP_TIP_PRE = :pTipPre ");
        QR_LOC.param(QStringLiteral("pTipPre")) = kPretensoes[item];
    }
    QR_LOC.sql(sql);
    AbreResultado();
    unsetCursor();
    BT_ATU->setEnabled(true);
    // Must follow the opening, since the buttons and the counter go by the rows just found.
    HabilitaBotoes();
}

// ---- records ----------------------------------------------------------------------------

bool TFR_LOCCLP::AbreCadastro(int modo, int clpIsn)
{
    // The right is checked before the dialog is built; a refusal returns false, which callers
    // treat like a cancelled edit.
    if (!fgVerificaPermissao(QStringLiteral("TFR_CADCLP"), true))
        return false;
    TFR_CADCLP cadastro(this);
    // The key goes in before IniciaCadastro, which opens the visitor by it in mode 1. A new
    // visitor comes with 0.
    cadastro.ClpIsn = clpIsn;
    cadastro.IniciaCadastro(modo);
    return cadastro.exec() == QDialog::Accepted;
}

void TFR_LOCCLP::BT_NOVClick()
{
    // The dialog opens first in any case; the search is repeated only if one was already on
    // screen, so registering a visitor from a fresh form does not list the table.
    if (AbreCadastro(0, 0) && QR_LOC.active())
        BT_ATUClick();
}

void TFR_LOCCLP::BT_EDTClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    if (AbreCadastro(1, QR_LOC.value(QStringLiteral("CLP_ISN")).toInt()) && QR_LOC.active())
        BT_ATUClick();
}

void TFR_LOCCLP::BT_EXCClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    // Key and name are taken from the current row, and the key is kept for the DELETE after the
    // question. No is the default answer, so a hasty Enter deletes nothing.
    const int clpIsn = QR_LOC.value(QStringLiteral("CLP_ISN")).toInt();
    if (ui::ask(QStringLiteral("Confirma exclusão para o visitante '") + QR_LOC.text(QStringLiteral("CLP_NOM"))
                    + QStringLiteral("' ?"),
                windowTitle(), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    try {
        PoolQuery q;
        q->close();
        q->clearParams();
        // Deletes straight from the table by key, not through QR_LOC; the grid still holds the row
        // until the search at the end runs again.
        q->sql(QStringLiteral("Delete from TAB_CLP Where CLP_ISN = :CLP_ISN"));
        q->param(QStringLiteral("CLP_ISN")) = clpIsn;
        q->execSql();
    } catch (const std::exception &e) {
        // A failed delete is logged and shown, and the return leaves the present list and its
        // current row as they were.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro exclusão de visitante .. ") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 2);
        return;
    }
    BT_ATUClick();
}

void TFR_LOCCLP::BT_ENVClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    // Copies the row into a record of its own, so that moving in the grid or searching again does
    // not alter what was sent.
    auto registro = std::make_unique<TRegClp>();
    registro->ClpIsn = QR_LOC.value(QStringLiteral("CLP_ISN")).toInt();
    registro->Nome = QR_LOC.text(QStringLiteral("CLP_NOM"));
    registro->Identidade = QR_LOC.text(QStringLiteral("CLP_NUM_IDEN"));
    registro->OrgaoEmissor = QR_LOC.text(QStringLiteral("CLP_NOM_OEM"));
    registro->Cpf = QR_LOC.text(QStringLiteral("CLP_NUM_CPF"));
    registro->Endereco = QR_LOC.text(QStringLiteral("CLP_DES_END"));
    registro->Fone = QR_LOC.text(QStringLiteral("CLP_NUM_FON"));
    registro->Fone2 = QR_LOC.text(QStringLiteral("CLP_NUM_FON_002"));
    registro->Fone3 = QR_LOC.text(QStringLiteral("CLP_NUM_FON_003"));
    // Ownership passes to the base form, so registro must not be used after this call. A false
    // result is reported to the user as a visitor already sent.
    if (!EnviaRegistro(std::move(registro)))
        ui::showMessage(QStringLiteral("Visitante já enviada !!"), kAtencao, ui::Icon::Error);
}

// ---- the report -------------------------------------------------------------------------

std::unique_ptr<TRe_LocClp> TFR_LOCCLP::MontaRelatorio()
{
    // The report reads its rows from QR_LOC through this pointer: it must be used while the form
    // exists and the result is open.
    auto relatorio = std::make_unique<TRe_LocClp>(&QR_LOC);
    relatorio->qrlbCadastradoEm = medDataIni->text() + QStringLiteral(" a ") + medDataFim->text();
    relatorio->qrlbTipoProp = cbbTipoPropaganda->currentText();
    // Same six-digit form as the counter on screen; a closed query counts as 0.
    relatorio->qrlbTotalReg = fgFormataZerosEsquerda(QR_LOC.active() ? QR_LOC.recordCount() : 0, 6);
    return relatorio;
}

void TFR_LOCCLP::BT_IMPClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    std::unique_ptr<TRe_LocClp> relatorio = MontaRelatorio();
    relatorio->CarregaLogomarca();
    relatorio->RR_REL.preview(this);
}

// ---- the attendant ----------------------------------------------------------------------

void TFR_LOCCLP::spbPesquisaCorretorClick()
{
    TFR_LOCPES picker(this);
    // Only employees: the role boxes of the person search, when it has them, show it.
    if (auto *funcionario = picker.findChild<QCheckBox *>(QStringLiteral("ckbFuncionario"))) {
        // The other roles are unchecked and the employee box checked, then the whole group is
        // disabled so the user cannot widen the search. Each box is looked up by object name and
        // may be absent.
        for (const char *nome : {"ckbInquilino", "ckbProprietario", "ckbFiador", "ckbVistoriador", "ckbAdvogado",
                                 "ckbCobrador", "ckbInventariante", "ckbProcurador"})
            if (auto *caixa = picker.findChild<QCheckBox *>(QLatin1String(nome)))
                caixa->setChecked(false);
        funcionario->setChecked(true);
        if (auto *grupo = picker.findChild<QGroupBox *>(QStringLiteral("grbFuncaoSistema"))) {
            grupo->setEnabled(false);
            QPalette cores = grupo->palette();
            cores.setColor(QPalette::Window, QColor(0x808080));
            grupo->setPalette(cores);
            // Without this the widget may leave its background unpainted and the grey set above
            // would not show.
            grupo->setAutoFillBackground(true);
        }
    } else {
        // Without the role box the restriction goes into the query itself, as a condition on the
        // people having a matching row in TAB_USU. It has to be set before the picker is shown.
        picker.CondicaoAdicional = QStringLiteral(
            " PES.PES_ISN IN (SELECT USU.PES_ISN FROM TAB_USU USU WHERE USU.USU_TIP_USU_FUN = 1) ");
    }
    picker.DefineTitulo(QStringLiteral(" - Somente os corretores"));
    picker.MostraPainelSelecao(true);
    // Cancelling, or confirming with nobody sent, keeps the attendant chosen before.
    if (picker.ShowModal() != mrOk)
        return;
    const std::vector<const TRegPes *> pessoas = picker.ListaEnviados();
    if (pessoas.empty())
        return;
    // If several people were sent, the last one counts. The records are the picker's, so key and
    // name are handed on while it still exists.
    DefineCorretor(pessoas.back()->PesIsn, pessoas.back()->Nome);
    edCorretor->setEnabled(true);
}

void TFR_LOCCLP::spbLimpaCorretorClick()
{
    DefineCorretor(0, QString());
}

void TFR_LOCCLP::edCorretorExit()
{
    // Keeps the key in agreement with the edit: with no name shown, a leftover key would go on
    // filtering unseen. BT_ATUClick calls this as well, because a search can start without the
    // edit losing focus.
    if (edCorretor->text().isEmpty()) {
        m_corretor = 0;
        edCorretor->setReadOnly(true);
    }
}

// ---- properties by the visitor's preference ---------------------------------------------

void TFR_LOCCLP::pmnuConsultaImoveisClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    const Currency aluguel = QR_LOC.value(QStringLiteral("CLP_VAL")).value<Currency>();
    // Area and rent are the wishes stored with the visitor, here widened into ranges.
    const FaixasPreferencia faixas =
        fgFaixasPreferenciaVisitante(QR_LOC.value(QStringLiteral("CLP_QTD_ARE")).toInt(), aluguel);
    PedidoConsultaImoveis pedido;
    pedido.dono = this;
    // Limits the consultation to properties whose IMO_TIP_SUS is 0, whatever the visitor wants.
    pedido.restricao = QStringLiteral(" IMO.IMO_TIP_SUS = ") + QStringLiteral("0");
    pedido.titulo = QStringLiteral("Baseados na preferência do visitante");
    pedido.suspensoHabilitado = false;
    pedido.areaInicial = formatFloat(QStringLiteral("##0.00"), faixas.areaInicial);
    pedido.areaFinal = formatFloat(QStringLiteral("##0.00"), faixas.areaFinal);
    // Without a rent the three rent settings keep their defaults, so the request carries no range
    // from 0 to 0.
    if (faixas.aluguelInicial > Currency()) {
        pedido.aluguelInicial = formatCurr(QStringLiteral("#,##0.00"), faixas.aluguelInicial);
        pedido.aluguelFinal = formatCurr(QStringLiteral("#,##0.00"), faixas.aluguelFinal);
        pedido.disponivelAluguel = true;
    }
    try {
        // An exception must not leave a slot and travel through Qt's event loop, so it ends here
        // as a message.
        fgAbreConsultaImoveis(pedido);
    } catch (const std::exception &e) {
        fgMostraMensagem(QString::fromUtf8(e.what()), windowTitle(), 3);
    }
}

// ---- keys -------------------------------------------------------------------------------

bool TFR_LOCCLP::FormKeyDown(QKeyEvent *e)
{
    // The base form has the first say; true means the key was used and is not looked at again.
    if (TFR_LOC::FormKeyDown(e))
        return true;
    // Compares the whole modifier set, so Ctrl+Shift+L, for one, does not open the picker.
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_L) {
        spbPesquisaCorretorClick();
        return true;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_D) {
        spbLimpaCorretorClick();
        return true;
    }
    return false;
}

bool TFR_LOCCLP::eventFilter(QObject *watched, QEvent *e)
{
    // The validation result is ignored here, as the focus has already moved on; BT_ATUClick checks
    // the dates again and is what stops a search. The cast is sound because watched was just
    // compared with the two MaskEdit pointers.
    if (e->type() == QEvent::FocusOut) {
        if (watched == edCorretor)
            edCorretorExit();
        else if (watched == medDataIni || watched == medDataFim)
            fgValidaDataEditOpcional(static_cast<MaskEdit *>(watched));
    }
    // The event is passed on in every case, since the edits need their own focus handling and the
    // base form may be filtering too.
    return TFR_LOC::eventFilter(watched, e);
}
