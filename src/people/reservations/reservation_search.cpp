/*
 * Builds the reservation search window and runs its filters against the database. The base
 * statement is extended with one condition per filter filled in, and the matching values are then
 * bound to the same query. Rows become clReserva objects in m_reservas, while the list entries
 * carry an index into that vector; both are emptied together before a new search. New, edit,
 * delete and cancel act on the selected entry and run the search again when they succeed, which
 * destroys the old objects, so a clReserva pointer must not be used after BT_ATUClick.
 */
#include "people/reservations/reservation_search.h"

#include "core/dialogs/progress_dialog.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "people/reservations/reservation_pickers.h"
#include "people/reservations/reservation_record.h"
#include "platform/format/date_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/tree_filling.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QIntValidator>

#include <optional>

namespace {

// Pads with zeros up to six digits: 42 gives "000042". Six is a minimum width, so a larger key
// keeps its digits: 1234567 stays "1234567". It formats both the reservation number and the count
// under the list.
QString zeros6(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// An invalid date and time gives an empty text, since QDate::toString returns one for an invalid
// date.
QString dataCurta(const QDateTime &d)
{
    return d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The width is measured in the widget's own font with one digit more than the ten characters of
// the mask, plus 12 pixels for the frame, so the whole date stays visible when the font changes.
MaskEdit *editorData(const char *nome, QWidget *pai)
{
    auto *e = new MaskEdit(QStringLiteral("99/99/9999"), pai);
    e->setObjectName(QLatin1String(nome));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    return e;
}

// The icon comes from the style of the parent, so `pai` must not be null.
QToolButton *botao(const char *nome, const QString &dica, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    return b;
}

// A period's conditions on a column: both ends, the first or the second; the lower bound
// from 00:00 of its day, the upper one up to 23:59 of its day.
struct Periodo
{
    // An end is empty when its edit does not hold a date that tryStrToDate can read. An empty end
    // adds no condition and binds no parameter.
    std::optional<QDate> de;
    std::optional<QDate> ate;

    // The texts are read once, here. condicao and atribui therefore see the same two ends even if
    // the edits change between the two calls.
    Periodo(const MaskEdit *inicio, const MaskEdit *fim)
        : de(tryStrToDate(inicio->text())), ate(tryStrToDate(fim->text()))
    {
    }

    // Returns the text to append, with the parameter names given without the colon. With both ends
    // it uses Between, with one end a single comparison, and with neither it returns an empty
    // string, so the caller can append the result without testing it. The column is qualified with
    // RES, so it has to be one of TAB_RES.
    QString condicao(const QString &coluna, const QString &p1, const QString &p2) const
    {
        if (de && ate)
            return QStringLiteral(" And RES.") + coluna + QStringLiteral(" Between :") + p1 + QStringLiteral(" and :") + p2 + u' ';
        if (de)
            return QStringLiteral(" And RES.") + coluna + QStringLiteral(" >= :") + p1 + u' ';
        if (ate)
            return QStringLiteral(" And RES.") + coluna + QStringLiteral(" <= :") + p2 + u' ';
        return {};
    }

    // Binds the parameters that condicao wrote, testing the same ends; pass the same names to
    // both. For a period from the 1st to the 5th, p1 gets the 1st at 00:00 and p2 the 5th at
    // 23:59, so a reservation registered on the 5th at 15:30 is found. With the upper bound at
    // 00:00 it would be missed.
    void atribui(Query &q, const QString &p1, const QString &p2) const
    {
        if (de)
            q.param(p1) = QDateTime(*de, QTime(0, 0));
        if (ate)
            q.param(p2) = QDateTime(*ate, QTime(23, 59));
    }
};

} // namespace

// The join with TAB_IMR is there for the property filter and repeats a reservation for each of its
// rows: three properties give three joined rows. No IMR column is selected, so DISTINCT folds them
// into one; adding such a column would bring the repetition back. The left joins keep reservations
// whose party or attendant is absent. "WHERE 1 = 1" lets each later condition begin with And,
// whichever comes first.
QString fgSqlBaseReservas()
{
    return QStringLiteral(
        "SELECT DISTINCT RES.RES_ISN, RES.PES_ISN, RES.CLP_ISN, RES.PES_ISN_COR, RES.RES_DAT_REG, RES.RES_DAT_VAL, "
        "RES.RES_STA, RES.RES_TIP, "
        "CASE WHEN RES.CLP_ISN IS NOT NULL THEN CLP.CLP_NOM WHEN RES.PES_ISN IS NOT NULL THEN PES.PES_NOM END AS NOME, "
        "COR.PES_NOM AS CORRETOR "
        "FROM TAB_RES RES "
        "LEFT JOIN TAB_IMR IMR ON (IMR.RES_ISN = RES.RES_ISN) "
        "LEFT JOIN TAB_CLP CLP ON (CLP.CLP_ISN = RES.CLP_ISN) "
        "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = RES.PES_ISN) "
        "LEFT JOIN TAB_PES COR ON (COR.PES_ISN = RES.PES_ISN_COR) "
        "WHERE 1 = 1 ");
}

// Builds the two filter pages, the result list and the context menu, and connects the signals
// last, so the initial values set on the way run none of the handlers of this window.
TfrmConsultaReservas::TfrmConsultaReservas(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("frmConsultaReservas"));
    setWindowTitle(QStringLiteral("Consulta de Reservas de Imóveis"));
    // The text is set before GuardaSqlBase is called, because BT_ATUClick starts each search from
    // SqlBase and not from what the previous search composed.
    QR_LOC.sql(fgSqlBaseReservas());
    GuardaSqlBase();

    // "&Filtros Gerais"
    PG_PAR->setTabText(PG_PAR->indexOf(TS_NOM), QStringLiteral("&Filtros Gerais"));
    auto *gerais = new QGridLayout(TS_NOM);
    rdgTipoInteressado = new RadioGroup(QStringLiteral("Tipo do Interessado"), TS_NOM);
    rdgTipoInteressado->setObjectName(QStringLiteral("rdgTipoInteressado"));
    rdgTipoInteressado->setItems({QStringLiteral("Todos"), QStringLiteral("Pessoa cadastrada"), QStringLiteral("Visitante")});
    rdgTipoInteressado->setItemIndex(0);
    edtNomeInteressado = new QLineEdit(rdgTipoInteressado);
    edtNomeInteressado->setObjectName(QStringLiteral("edtNomeInteressado"));
    edtNomeInteressado->setFixedWidth(220);
    edtNomeInteressado->hide();
    gerais->addWidget(rdgTipoInteressado, 0, 0, 2, 1, Qt::AlignTop);

    auto *grbRegistro = new QGroupBox(QStringLiteral("Data de Registro"), TS_NOM);
    grbRegistro->setObjectName(QStringLiteral("grbDataRegistro"));
    auto *registro = new QHBoxLayout(grbRegistro);
    medRegistroInicial = editorData("medRegistroInicial", grbRegistro);
    medRegistroFinal = editorData("medRegistroFinal", grbRegistro);
    registro->addWidget(medRegistroInicial);
    registro->addWidget(new QLabel(QStringLiteral("a"), grbRegistro));
    registro->addWidget(medRegistroFinal);
    gerais->addWidget(grbRegistro, 0, 1, Qt::AlignTop);

    auto *validade = new QWidget(TS_NOM);
    auto *validadeLayout = new QVBoxLayout(validade);
    validadeLayout->setContentsMargins(0, 0, 0, 0);
    ckbMostrarVencidas = new QCheckBox(QStringLiteral("Mostrar reservas vencidas"), validade);
    ckbMostrarVencidas->setObjectName(QStringLiteral("ckbMostrarVencidas"));
    grbDataValidade = new QGroupBox(QStringLiteral("Data de Validade:"), validade);
    grbDataValidade->setObjectName(QStringLiteral("grbDataValidade"));
    auto *validadeDatas = new QHBoxLayout(grbDataValidade);
    medValidadeInicial = editorData("medValidadeInicial", grbDataValidade);
    medValidadeFinal = editorData("medValidadeFinal", grbDataValidade);
    validadeDatas->addWidget(medValidadeInicial);
    validadeDatas->addWidget(new QLabel(QStringLiteral("a"), grbDataValidade));
    validadeDatas->addWidget(medValidadeFinal);
    // Starts disabled to agree with the unmarked check box; from then on ckbMostrarVencidasClick
    // keeps the two in step.
    grbDataValidade->setEnabled(false);
    validadeLayout->addWidget(ckbMostrarVencidas);
    validadeLayout->addWidget(grbDataValidade);
    gerais->addWidget(validade, 0, 2, 2, 1, Qt::AlignTop);
    gerais->setColumnStretch(3, 1);
    gerais->setRowStretch(2, 1);

    // "&Outros Filtros"
    tsOutrosFiltros = new QWidget(PG_PAR);
    tsOutrosFiltros->setObjectName(QStringLiteral("tsOutrosFiltros"));
    PG_PAR->addTab(tsOutrosFiltros, QStringLiteral("&Outros Filtros"));
    auto *outros = new QGridLayout(tsOutrosFiltros);
    edtNumReserva = new QLineEdit(tsOutrosFiltros);
    edtNumReserva->setObjectName(QStringLiteral("edtNumReserva"));
    // The upper limit of 999999999 fits in an int, so the toInt in BT_ATUClick cannot overflow.
    edtNumReserva->setValidator(new QIntValidator(0, 999999999, edtNumReserva));
    edtNumReserva->setFixedWidth(100);
    edtAtendente = new QLineEdit(tsOutrosFiltros);
    edtAtendente->setObjectName(QStringLiteral("edtAtendente"));
    // Read-only because the search uses the key in "Tag" and not the text; typing here would show
    // a name that no longer belongs to the key.
    edtAtendente->setReadOnly(true);
    spbPesquisaAtendente = botao("spbPesquisaAtendente", QStringLiteral("Localizar atendente (Ctrl+L)"),
                                 QStyle::SP_FileDialogContentsView, tsOutrosFiltros);
    spbLimpaAtendente = botao("spbLimpaAtendente", QStringLiteral("Limpar atendente (Ctrl+D)"),
                              QStyle::SP_DialogResetButton, tsOutrosFiltros);
    edtImovel = new QLineEdit(tsOutrosFiltros);
    edtImovel->setObjectName(QStringLiteral("edtImovel"));
    edtImovel->setReadOnly(true);
    spbPesquisaImovel = botao("spbPesquisaImovel", QStringLiteral("Localizar imóvel (Ctrl+L)"),
                              QStyle::SP_FileDialogContentsView, tsOutrosFiltros);
    spbLimpaImovel = botao("spbLimpaImovel", QStringLiteral("Limpar imóvel (Ctrl+D)"), QStyle::SP_DialogResetButton,
                           tsOutrosFiltros);
    outros->addWidget(new QLabel(QStringLiteral("Nº da Reserva"), tsOutrosFiltros), 0, 0);
    outros->addWidget(edtNumReserva, 0, 1);
    outros->addWidget(new QLabel(QStringLiteral("Atendente"), tsOutrosFiltros), 1, 0);
    outros->addWidget(edtAtendente, 1, 1);
    outros->addWidget(spbPesquisaAtendente, 1, 2);
    outros->addWidget(spbLimpaAtendente, 1, 3);
    outros->addWidget(new QLabel(QStringLiteral("Imóvel"), tsOutrosFiltros), 2, 0);
    outros->addWidget(edtImovel, 2, 1);
    outros->addWidget(spbPesquisaImovel, 2, 2);
    outros->addWidget(spbLimpaImovel, 2, 3);
    outros->setColumnStretch(1, 1);
    outros->setRowStretch(3, 1);
    // The two read-only edits have their Ctrl+L and Ctrl+D keys handled in eventFilter.
    edtAtendente->installEventFilter(this);
    edtImovel->installEventFilter(this);

    // The list is the result; the grid of the base stays hidden.
    GD_LOC->hide();
    lsvReservas = new QTreeWidget(PN_RES);
    lsvReservas->setObjectName(QStringLiteral("lsvReservas"));
    lsvReservas->setRootIsDecorated(false);
    // The eight columns are filled by position, 0 to 7, in BT_ATUClick; moving a heading means
    // moving its setText there too.
    lsvReservas->setColumnCount(8);
    lsvReservas->setHeaderLabels({QStringLiteral("  Número"), QStringLiteral("Dados do Registro"), QStringLiteral("Validade"),
                                  QStringLiteral("Interessado "), QStringLiteral("Tipo Interes."), QStringLiteral("Atendente"),
                                  QStringLiteral("Situação"), QStringLiteral("Tipo da Reserva")});
    lsvReservas->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lsvReservas->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *rodape = new QFrame(PN_RES);
    rodape->setObjectName(QStringLiteral("Panel1"));
    auto *contagem = new QHBoxLayout(rodape);
    contagem->setContentsMargins(4, 2, 4, 2);
    stxNumRegistros = new QLabel(QStringLiteral("000000"), rodape);
    stxNumRegistros->setObjectName(QStringLiteral("stxNumRegistros"));
    stxNumRegistros->setFrameShape(QFrame::Panel);
    stxNumRegistros->setFrameShadow(QFrame::Sunken);
    contagem->addStretch();
    contagem->addWidget(new QLabel(QStringLiteral("Nº Ocorrências:"), rodape));
    contagem->addWidget(stxNumRegistros);
    PN_RES->layout()->addWidget(lsvReservas);
    PN_RES->layout()->addWidget(rodape);

    // The cancel button is added by this window, so it is created before the connect further down
    // and before the first HabilitaBotoes, which uses it.
    BT_CNC = AdicionaBotaoTopo("BT_CNC", QStringLiteral("Cancelar a reserva selecionada"), QStyle::SP_DialogCancelButton);
    BT_NOV->setEnabled(true);

    pmnuReservas = new QMenu(this);
    pmnuReservas->setObjectName(QStringLiteral("pmnuReservas"));
    pmniNovo = pmnuReservas->addAction(QStringLiteral("Novo"), this, [this] { BT_NOVClick(); });
    pmniNovo->setObjectName(QStringLiteral("pmniNovo"));
    pmniEditar = pmnuReservas->addAction(QStringLiteral("&Editar"), this, [this] { BT_EDTClick(); });
    pmniEditar->setObjectName(QStringLiteral("pmniEditar"));
    pmniExcluir = pmnuReservas->addAction(QStringLiteral("Excluir"), this, [this] { BT_EXCClick(); });
    pmniExcluir->setObjectName(QStringLiteral("pmniExcluir"));
    pmniCancelar = pmnuReservas->addAction(QStringLiteral("&Cancelar"), this, [this] { BT_CNCClick(); });
    pmniCancelar->setObjectName(QStringLiteral("pmniCancelar"));
    pmniImprimir = pmnuReservas->addAction(QStringLiteral("Imprimir"), this, [this] { BT_IMPClick(); });
    pmniImprimir->setObjectName(QStringLiteral("pmniImprimir"));

    connect(rdgTipoInteressado, &RadioGroup::itemIndexChanged, this, [this](int i) { rdgTipoInteressadoClick(i); });
    connect(ckbMostrarVencidas, &QCheckBox::toggled, this, [this](bool m) { ckbMostrarVencidasClick(m); });
    connect(spbPesquisaAtendente, &QToolButton::clicked, this, [this] { spbPesquisaAtendenteClick(); });
    connect(spbLimpaAtendente, &QToolButton::clicked, this, [this] { DefineAtendente(0, QString()); });
    connect(spbPesquisaImovel, &QToolButton::clicked, this, [this] { spbPesquisaImovelClick(); });
    connect(spbLimpaImovel, &QToolButton::clicked, this, [this] { DefineImovel(0, QString()); });
    connect(BT_CNC, &QToolButton::clicked, this, [this] { BT_CNCClick(); });
    connect(lsvReservas, &QTreeWidget::itemSelectionChanged, this, [this] { HabilitaBotoes(); });
    // A double click takes the same path as the edit button, so a cancelled reservation opens for
    // viewing.
    connect(lsvReservas, &QTreeWidget::itemDoubleClicked, this, [this] { BT_EDTClick(); });
    // The position arrives in viewport coordinates, hence the mapping through the viewport and not
    // through the tree itself, whose header would shift the menu.
    connect(lsvReservas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnuReservas->popup(lsvReservas->viewport()->mapToGlobal(p)); });

    // A user first sees his own reservations.
    DefineAtendente(gPesIsnUsuario, fgPegaNomePessoa(gPesIsnUsuario));
    // No search has run yet, so this leaves edit, delete, cancel and print disabled.
    HabilitaBotoes();
}

// Empties the list while m_reservas and the widgets still exist, in the order that LimpaLista
// keeps.
TfrmConsultaReservas::~TfrmConsultaReservas()
{
    LimpaLista();
}

// Text and key change together; a key of 0 removes the filter, since BT_ATUClick adds the
// condition for keys above 0. It does not run the search.
void TfrmConsultaReservas::DefineAtendente(int pesIsn, const QString &nome)
{
    edtAtendente->setText(nome);
    edtAtendente->setProperty("Tag", pesIsn);
}

// Same pairing of text and key as DefineAtendente, with 0 for no filter. With `fixo` the edit is
// disabled as well as the buttons; a disabled widget receives no key events, so Ctrl+L and Ctrl+D
// cannot change the property either. A later call without `fixo` does not enable them again.
void TfrmConsultaReservas::DefineImovel(int imoIsn, const QString &descricao, bool fixo)
{
    edtImovel->setText(descricao);
    edtImovel->setProperty("Tag", imoIsn);
    if (fixo)
        for (QWidget *w : std::initializer_list<QWidget *>{edtImovel, spbPesquisaImovel, spbLimpaImovel})
            w->setEnabled(false);
}

// The entry holds an index and not a pointer, so it is checked against the current size of
// m_reservas. A null entry or an index out of range gives null. The pointer is valid until the
// next LimpaLista.
clReserva *TfrmConsultaReservas::Reserva(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const int indice = item->data(0, Qt::UserRole).toInt();
    return indice >= 0 && indice < int(m_reservas.size()) ? m_reservas[indice].get() : nullptr;
}

// The tree keeps the default single selection, so the first selected item is the selection.
// Callers must handle null, which means that nothing is selected.
clReserva *TfrmConsultaReservas::ReservaSelecionada() const
{
    const auto selecionados = lsvReservas->selectedItems();
    return selecionados.isEmpty() ? nullptr : Reserva(selecionados.first());
}

// Runs at each change of selection and at the end of a search. Editing needs a selection, deleting
// and cancelling need one that is not cancelled (Status other than 0), and printing needs rows but
// no selection. A button and its menu entry are switched together, so a new action has to be added
// in both forms.
void TfrmConsultaReservas::HabilitaBotoes()
{
    const clReserva *r = ReservaSelecionada();
    const bool ativa = r && r->Status != 0;
    BT_EDT->setEnabled(r != nullptr);
    pmniEditar->setEnabled(r != nullptr);
    for (QWidget *b : {static_cast<QWidget *>(BT_EXC), static_cast<QWidget *>(BT_CNC)})
        b->setEnabled(ativa);
    pmniExcluir->setEnabled(ativa);
    pmniCancelar->setEnabled(ativa);
    const bool linhas = lsvReservas->topLevelItemCount() > 0;
    BT_IMP->setEnabled(linhas);
    pmniImprimir->setEnabled(linhas);
}

// Index 0 and -1 (nothing chosen) both mean no name filter, so the name is erased and hidden.
// Going from "Pessoa cadastrada" to "Visitante" keeps the text typed, which is then looked up in
// the other table.
void TfrmConsultaReservas::rdgTipoInteressadoClick(int item)
{
    if (item <= 0) {
        edtNomeInteressado->clear();
        edtNomeInteressado->hide();
        Change();
        return;
    }
    // Beside the option chosen.
    const QRadioButton *opcao = rdgTipoInteressado->button(item);
    edtNomeInteressado->move(opcao->x() + opcao->sizeHint().width() + 8, opcao->y());
    edtNomeInteressado->show();
    edtNomeInteressado->raise();
    // The edit is outside the layout and adds nothing to the size of the group, so the group is
    // widened by hand up to the edit's right side plus 8 pixels; otherwise the edit would be cut
    // off.
    rdgTipoInteressado->setMinimumWidth(edtNomeInteressado->x() + edtNomeInteressado->width() + 8);
    Change();
}

// Both dates are erased in either direction, so no range stays behind in a disabled group. While
// unmarked, the search limits the validity by the current time instead.
void TfrmConsultaReservas::ckbMostrarVencidasClick(bool marcado)
{
    grbDataValidade->setEnabled(marcado);
    medValidadeInicial->setText(QString());
    medValidadeFinal->setText(QString());
    Change();
}

// The entries go first: clearing a selected entry can call HabilitaBotoes, which reads m_reservas
// through the selection. With the vector emptied first, the entries would for a moment point past
// its end.
void TfrmConsultaReservas::LimpaLista()
{
    lsvReservas->clear();
    m_reservas.clear();
}

// Runs in two passes over the same filters: the first appends conditions, the second binds values.
// The tests are kept in local variables so both passes decide alike; a filter added to one must be
// added to the other, or a parameter is left without a value or without a place. The list is
// emptied before the query, so a failure does not leave the previous result on screen.
void TfrmConsultaReservas::BT_ATUClick()
{
    LimpaLista();
    stxNumRegistros->setText(zeros6(0));
    try {
        QString sql = SqlBase;
        const int tipo = rdgTipoInteressado->itemIndex();
        if (tipo == 1)
            sql += QStringLiteral(" And RES.PES_ISN IS NOT NULL AND RES.CLP_ISN IS NULL ");
        else if (tipo == 2)
            sql += QStringLiteral(" And RES.CLP_ISN IS NOT NULL AND RES.PES_ISN IS NULL ");
        const QString nome = edtNomeInteressado->text().trimmed();
        // A name counts with a kind chosen, because the kind decides whether it is looked up in
        // TAB_PES or TAB_CLP. Blanks alone do not count.
        const bool porNome = !nome.isEmpty() && tipo > 0;
        if (porNome && tipo == 1)
            sql += QStringLiteral(" And RES.PES_ISN In (Select PES_ISN From TAB_PES Where PES_NOM Like :pNome") + kEscapeLike
                   + QStringLiteral(") ");
        else if (porNome)
            sql += QStringLiteral(" And RES.CLP_ISN In (Select CLP_ISN From TAB_CLP Where CLP_NOM Like :pNome") + kEscapeLike
                   + QStringLiteral(") ");
        const Periodo registro(medRegistroInicial, medRegistroFinal);
        sql += registro.condicao(QStringLiteral("RES_DAT_REG"), QStringLiteral("pDatReg1"), QStringLiteral("pDatReg2"));
        const bool vencidas = ckbMostrarVencidas->isChecked();
        const Periodo validade(medValidadeInicial, medValidadeFinal);
        // Marked, the validity period applies, and with both dates empty there is no limit on
        // validity. Unmarked, a reservation must still be valid now, compared by date and time:
        // one that ended an hour ago is left out.
        if (vencidas)
            sql += validade.condicao(QStringLiteral("RES_DAT_VAL"), QStringLiteral("pDatVal1"), QStringLiteral("pDatVal2"));
        else
            sql += QStringLiteral(" And RES.RES_DAT_VAL >= :pDataAtual ");
        // An empty edit converts to 0, which is not above 0 and so adds no condition.
        const int numero = edtNumReserva->text().toInt();
        if (numero > 0)
            sql += QStringLiteral(" And RES.RES_ISN = :pResIsn ");
        const int atendente = edtAtendente->property("Tag").toInt();
        if (atendente > 0)
            sql += QStringLiteral(" And RES.PES_ISN_COR = :pPesIsnCor ");
        const int imovel = edtImovel->property("Tag").toInt();
        // Uses the TAB_IMR join of the base statement. Reservations without that property drop
        // out, even though the join itself is a left one.
        if (imovel > 0)
            sql += QStringLiteral(" And IMR.IMO_ISN = :pImoIsn ");
        // Both ordering terms are in the select list of the base statement, as many databases
        // require when DISTINCT is used.
        sql += QStringLiteral(" Order by RES.RES_DAT_REG, NOME ");

        PoolQuery q;
        q->sql(sql);
        // literalLike prepares the typed text to go with the kEscapeLike clause in the statement.
        // The % is added after it, so it remains a wildcard and gives a search by beginning: SILVA
        // is bound as SILVA%.
        if (porNome)
            q->param(QStringLiteral("pNome")) = literalLike(nome) + u'%';
        registro.atribui(*q, QStringLiteral("pDatReg1"), QStringLiteral("pDatReg2"));
        if (vencidas)
            validade.atribui(*q, QStringLiteral("pDatVal1"), QStringLiteral("pDatVal2"));
        else
            q->param(QStringLiteral("pDataAtual")) = fgRelogioLocal();
        if (numero > 0)
            q->param(QStringLiteral("pResIsn")) = numero;
        if (atendente > 0)
            q->param(QStringLiteral("pPesIsnCor")) = atendente;
        if (imovel > 0)
            q->param(QStringLiteral("pImoIsn")) = imovel;
        q->open();
        const int total = q->recordCount();
        if (total == 0) {
            // This path returns before the call at the end, so the buttons are set here for the
            // empty list.
            HabilitaBotoes();
            fgMostraMensagem(QStringLiteral("Não existem reservas para os parâmetros informados !!"),
                             QStringLiteral("Atenção !!"), 1);
            return;
        }
        fgIniciaBarraProgresso(total, 0, 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
        int n = 0;
        // Filled without painting at every row: shown at the turns of the pump and at the end.
        const PreenchimentoArvore preenchimento(lsvReservas);
        for (; !q->eof(); q->next()) {
            // A false return ends the loading early. The rows read up to then stay in the list and
            // can be used.
            if (!fgAtualizaBarraProgresso(++n, QString()))
                break;
            auto reserva = std::make_unique<clReserva>();
            if (!reserva->CarregaRegistro(*q))
                fgMostraMensagem(QStringLiteral("Erro inicializando objetos .. consulte o suporte !!"),
                                 QStringLiteral("Erro !!"), 3);
            const clReserva &r = *reserva;
            // The same test picks the name and the kind shown, so columns 3 and 4 agree: a key
            // above 0 is a registered person, otherwise the visitor is shown.
            const bool pessoa = r.Pessoa > 0;
            auto *item = new QTreeWidgetItem(lsvReservas);
            item->setText(0, zeros6(r.Isn));
            item->setText(1, dataCurta(r.DataRegistro) + QStringLiteral(" - ") + r.HoraRegistro);
            item->setText(2, dataCurta(r.DataValidade) + QStringLiteral(" - ") + r.HoraValidade);
            item->setText(3, pessoa ? r.NomePessoa : r.NomeVisitante);
            item->setText(4, pessoa ? QStringLiteral("Pessoa Cadastrada") : QStringLiteral("Visitante"));
            item->setText(5, r.NomeCorretor.isEmpty() ? QStringLiteral(" ") : r.NomeCorretor);
            // Status 0 is the same test that HabilitaBotoes and BT_EDTClick use for a cancelled
            // reservation.
            item->setText(6, r.Status == 0 ? QStringLiteral("Cancelada") : QStringLiteral("Ativa"));
            item->setText(7, r.Tipo == 1 ? QStringLiteral("p/Locação") : QStringLiteral("p/Visita"));
            // The size before the push is the index the object is about to get: the first row
            // stores 0, the second 1. The order of these two lines matters, since after the push
            // the entry would point one too far.
            item->setData(0, Qt::UserRole, int(m_reservas.size()));
            m_reservas.push_back(std::move(reserva));
        }
        fgFechaBarraProgresso();
        // Counts the rows really listed and not `total`, which differs when the loading was
        // stopped: 200 found and 50 loaded show "000050".
        stxNumRegistros->setText(zeros6(lsvReservas->topLevelItemCount()));
        PN_RES->show();
    } catch (const std::exception &e) {
        // Also reached when the statement fails before the progress bar was started, for instance
        // in open.
        fgFechaBarraProgresso();
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    HabilitaBotoes();
}

// The right is checked before the window is built. A refusal gives false like a cancelled window,
// so the callers have one case in which they do not search again. The key is set before
// IniciaOperacao, and the window lives on the stack for the modal call.
bool TfrmConsultaReservas::AbreCadastro(int modo, int resIsn)
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroReservasImoveis"), true))
        return false;
    TfrmCadastroReservasImoveis janela(this);
    janela.IsnReserva = resIsn;
    janela.IniciaOperacao(modo);
    return janela.exec() == QDialog::Accepted;
}

// -1 is the key of a reservation not saved yet. The search runs again with the current filters, so
// a new reservation outside them is not listed.
void TfrmConsultaReservas::BT_NOVClick()
{
    if (AbreCadastro(kOperacaoInclusao, -1))
        BT_ATUClick();
}

void TfrmConsultaReservas::BT_EDTClick()
{
    const clReserva *r = ReservaSelecionada();
    if (!r) {
        fgMostraMensagem(QStringLiteral("Selecione uma ítem da lista !!"), QStringLiteral("Atenção !!"), 1);
        return;
    }
    // The key is passed by value and `r` is not used after this condition, because the new search
    // destroys the object behind it. A cancelled reservation opens for viewing.
    if (AbreCadastro(r->Status != 0 ? kOperacaoAlteracao : kOperacaoVisualizacao, r->Isn))
        BT_ATUClick();
}

// A refused question or a failed deletion leaves the list as it is. ExcluiRegistro reports failure
// by an exception, which is logged and shown here; CancelaReserva, used by BT_CNCClick, reports it
// by its result.
void TfrmConsultaReservas::BT_EXCClick()
{
    clReserva *r = ReservaSelecionada();
    if (!r) {
        fgMostraMensagem(QStringLiteral("Selecione uma reserva para exclusão !!"), QStringLiteral("Atenção !!"), 1);
        return;
    }
    if (!fgMostraPergunta(QStringLiteral("Deseja realmente excluir reserva !!"), QStringLiteral("Atenção !!"), 2, 2))
        return;
    try {
        r->ExcluiRegistro();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
        return;
    }
    BT_ATUClick();
}

// Asks before cancelling. The list is read again after a true result, so the row shows its new
// state and HabilitaBotoes works from the fresh object.
void TfrmConsultaReservas::BT_CNCClick()
{
    clReserva *r = ReservaSelecionada();
    if (!r) {
        fgMostraMensagem(QStringLiteral("Selecione uma reserva da lista !!"), QStringLiteral("Atenção !!"), 1);
        return;
    }
    if (!fgMostraPergunta(QStringLiteral("Deseja realmente cancelar a reserva selecionada ?"), QStringLiteral("Atenção !!"), 2, 2))
        return;
    if (r->CancelaReserva())
        BT_ATUClick();
}

void TfrmConsultaReservas::spbPesquisaAtendenteClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    // Leaving the picker without a choice keeps the current attendant.
    if (const auto escolhido = fgEscolhePessoa(this, true)) {
        DefineAtendente(escolhido->chave, escolhido->nome);
        Change();
    }
}

// The picker can return several properties but the filter holds one: the last of the list is used,
// so of three chosen the third counts. An empty result keeps the current filter.
void TfrmConsultaReservas::spbPesquisaImovelClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCIMO"), true))
        return;
    const auto imoveis = fgEscolheImoveis({this, true});
    if (imoveis.empty())
        return;
    QString descricao;
    imoveis.back()->PegaDescricao(descricao);
    DefineImovel(imoveis.back()->Isn, descricao);
    Change();
}

// Handles the shortcuts named in the hints of the buttons, on the two edits registered in the
// constructor. The modifiers must be exactly Ctrl, so Ctrl+Shift+L passes on. A handled key
// returns true and does not reach the edit; the rest goes to the base class.
bool TfrmConsultaReservas::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (watched == edtAtendente || watched == edtImovel)) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_L || k->key() == Qt::Key_D)) {
            const bool atendente = watched == edtAtendente;
            if (k->key() == Qt::Key_L)
                atendente ? spbPesquisaAtendenteClick() : spbPesquisaImovelClick();
            else
                atendente ? DefineAtendente(0, QString()) : DefineImovel(0, QString());
            return true;
        }
    }
    return TFR_LOC::eventFilter(watched, e);
}
