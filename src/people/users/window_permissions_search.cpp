/*
 * Searches the functions in TAB_FUN and sends the chosen ones to the window that opened it.
 * BT_ATUClick builds the query from the criteria, opens it and copies the rows into a
 * multi-selection list. BT_ENVClick appends the selected rows to the global gJanelasEnviadas,
 * which the opener reads after OK and empties itself. The user filter goes by the person's key in
 * the "tag" property of edtUsuario, not by the text shown.
 */
#include "people/users/window_permissions_search.h"

#include "core/forms/record_dialog.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/services/sql_helpers.h"
#include "people/search/person_choice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Initial text of the user filter; the filter is off because the key beside it is 0.
const char *const kTodos = "< TODOS >";

// A function as the items-sent window announces it.
class TRegJanela : public TRegistroEnviado
{
public:
    // Keeps its own copy of the function, so it does not depend on the caller's variable.
    explicit TRegJanela(const clJanela &j) : janela(j) {}
    int Chave() const override { return janela.Isn; }
    QString TextoItemEnviado() const override { return janela.Descricao; }
    clJanela janela;
};

} // namespace

TfrmConsultaJanelasPermissoes::TfrmConsultaJanelasPermissoes(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("frmConsultaJanelasPermissoes"));
    setWindowTitle(QStringLiteral("Consulta Janelas e Permissões do sistema"));

    // The always-true condition lets BT_ATUClick append each criterion as " And ...", whichever of
    // them are in use.
    QR_LOC.sql(QStringLiteral("SELECT * FROM TAB_FUN WHERE 1=1 "));
    GuardaSqlBase();
    QR_LOC.addField(QStringLiteral("FUN_ISN"), FieldType::Integer, QStringLiteral("Código"), false);
    QR_LOC.addField(QStringLiteral("FUN_NOM"), FieldType::String, QStringLiteral("Nome"), false);
    QR_LOC.addField(QStringLiteral("FUN_OBS"), FieldType::String, QStringLiteral("Descrição"));
    // The casts give the braced list a single element type, whatever the classes of the buttons.
    for (QWidget *b : {static_cast<QWidget *>(BT_NOV), static_cast<QWidget *>(BT_EDT), static_cast<QWidget *>(BT_EXC),
                       static_cast<QWidget *>(BT_IMP)})
        b->hide();

    // The result is a list (several entries may be chosen); the grid of the base stays hidden.
    GD_LOC->hide();
    lsvJanelas = new QTreeWidget(PN_RES);
    lsvJanelas->setObjectName(QStringLiteral("lsvJanelas"));
    lsvJanelas->setRootIsDecorated(false);
    lsvJanelas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvJanelas->setHeaderLabels({QString(58, u' ') + QStringLiteral("Descrição")});
    PN_RES->layout()->addWidget(lsvJanelas);

    // Criteria: the description, and the rights of one user.
    edtDescricao = fgEditorRegistro("edtDescricao", 100, TS_NOM);
    connect(edtDescricao, &QLineEdit::textChanged, this, &TFR_LOC::Change);
    auto *porNome = new QGridLayout(TS_NOM);
    auto *rotulo = new QLabel(QStringLiteral("Descrição:"), TS_NOM);
    rotulo->setBuddy(edtDescricao);
    porNome->addWidget(rotulo, 0, 0);
    porNome->addWidget(edtDescricao, 0, 1);
    porNome->setColumnStretch(1, 1);
    porNome->setRowStretch(1, 1);

    tsUsuarios = new QWidget(PG_PAR);
    tsUsuarios->setObjectName(QStringLiteral("tsUsuarios"));
    PG_PAR->addTab(tsUsuarios, QStringLiteral("Filtro por Usuários"));
    edtUsuario = new QLineEdit(QLatin1String(kTodos), tsUsuarios);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->setReadOnly(true);
    edtUsuario->setProperty("tag", 0);
    spbPesquisaUsuario = new QToolButton(tsUsuarios);
    spbPesquisaUsuario->setObjectName(QStringLiteral("spbPesquisaUsuario"));
    spbPesquisaUsuario->setToolTip(QStringLiteral("Pesquisa Inquilino"));
    spbPesquisaUsuario->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spbLimpaUsuario = new QToolButton(tsUsuarios);
    spbLimpaUsuario->setObjectName(QStringLiteral("spbLimpaUsuario"));
    spbLimpaUsuario->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    auto *porUsuario = new QGridLayout(tsUsuarios);
    porUsuario->addWidget(new QLabel(QStringLiteral("Exportar direitos do usuario"), tsUsuarios), 0, 0, 1, 3);
    porUsuario->addWidget(edtUsuario, 1, 0);
    porUsuario->addWidget(spbPesquisaUsuario, 1, 1);
    porUsuario->addWidget(spbLimpaUsuario, 1, 2);
    porUsuario->setColumnStretch(0, 1);
    porUsuario->setRowStretch(2, 1);
    connect(spbPesquisaUsuario, &QToolButton::clicked, this, [this] { spbPesquisaUsuarioClick(); });
    connect(spbLimpaUsuario, &QToolButton::clicked, this, [this] { spbLimpaUsuarioClick(); });

    // The send panel.
    BT_ENV = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("&Enviar"), PN_BOT);
    BT_ENV->setObjectName(QStringLiteral("BT_ENV"));
    BT_ENV->setAutoDefault(false);
    BT_ENV->setEnabled(false);
    BT_OK->setText(QStringLiteral("&OK"));
    // If the panel has another kind of layout, the button is created but not placed in it. With
    // BT_CAN absent, indexOf gives -1 and insertWidget appends at the end.
    if (auto *rodape = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        rodape->insertWidget(rodape->indexOf(BT_CAN), BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, [this] { BT_ENVClick(); });
    connect(BT_OK, &QPushButton::clicked, this, [] { fgFechaItensEnviados(); });
    // The send button depends on the selection, so its state is worked out again at each change.
    connect(lsvJanelas, &QTreeWidget::itemSelectionChanged, this, [this] { HabilitaBotoes(); });
}

// The caller sets MostraPainelEnvio after construction, so the panel can follow it no earlier than
// here.
void TfrmConsultaJanelasPermissoes::FormShow()
{
    TFR_LOC::FormShow();
    PN_BOT->setVisible(MostraPainelEnvio);
}

// Runs the base's rules first, then enables sending when at least one row is selected.
void TfrmConsultaJanelasPermissoes::HabilitaBotoes()
{
    TFR_LOC::HabilitaBotoes();
    BT_ENV->setEnabled(lsvJanelas->topLevelItemCount() > 0 && !lsvJanelas->selectedItems().isEmpty());
}

// Starts from SqlBase on each search, so earlier criteria do not pile up. The clauses are added
// first and the parameters set after QR_LOC.sql(); each pair of tests must stay alike, or a
// placeholder is left without a value or a value without its placeholder.
void TfrmConsultaJanelasPermissoes::BT_ATUClick()
{
    TFR_LOC::BT_ATUClick();
    lsvJanelas->clear();
    QString sql = SqlBase;
    const QString descricao = edtDescricao->text();
    const int pesIsn = edtUsuario->property("tag").toInt();
    // A search by beginning: "CAD" becomes the pattern "CAD%". literalLike and the escape clause
    // belong together, so that a typed % or _ counts as an ordinary character.
    if (!descricao.isEmpty())
        sql += QStringLiteral(" And FUN_OBS Like :pFunObs") + kEscapeLike + u' ';
    int usuIsn = 0;
    // The filter holds a person's key while TAB_USF is keyed by user, hence the lookup first.
    if (pesIsn > 0) {
        usuIsn = fgPegaUsuarioPessoa(pesIsn);
        sql += QStringLiteral(" And FUN_ISN in (Select FUN_ISN from TAB_USF where USU_ISN = :pUsuIsn ) ");
    }
    // Leaves out the functions that the given group already has; 0 or less turns this off.
    if (GrupoExcluido > 0)
        sql += QStringLiteral(" And FUN_ISN not in (Select FUN_ISN From TAB_FNG Where GRU_ISN = :pGruIsn ) ");
    sql += QStringLiteral(" Order by FUN_OBS ");
    QR_LOC.sql(sql);
    if (!descricao.isEmpty())
        QR_LOC.param(QStringLiteral("pFunObs")) = literalLike(descricao) + u'%';
    if (pesIsn > 0)
        QR_LOC.param(QStringLiteral("pUsuIsn")) = usuIsn;
    if (GrupoExcluido > 0)
        QR_LOC.param(QStringLiteral("pGruIsn")) = GrupoExcluido;
    AbreResultado();
    // When the query did not open, the list stays empty, as cleared above.
    if (!QR_LOC.active())
        return;
    for (QR_LOC.first(); !QR_LOC.eof(); QR_LOC.next()) {
        clJanela j;
        j.Isn = QR_LOC.value(QStringLiteral("FUN_ISN")).toInt();
        j.Nome = QR_LOC.value(QStringLiteral("FUN_NOM")).toString();
        j.Descricao = QR_LOC.value(QStringLiteral("FUN_OBS")).toString();
        auto *item = new QTreeWidgetItem(lsvJanelas, {j.Descricao});
        // Key and name go in the same roles that BT_ENVClick reads back.
        item->setData(0, Qt::UserRole, QVariant::fromValue(j.Isn));
        item->setData(0, Qt::UserRole + 1, j.Nome);
    }
    QR_LOC.first();
    PN_BOT->setVisible(MostraPainelEnvio);
    // Called after filling, because the new rows start unselected and BT_ENV must be off until one
    // is picked.
    HabilitaBotoes();
}

// Walks the list from the top, so functions are sent in display order and not in the order they
// were clicked. Each goes to gJanelasEnviadas for the opener and to fgAdicionaItemEnviado for
// display. The window stays open for more searches, and sending a row again adds it again;
// spbAdicionaClick in the user window drops such repeats.
void TfrmConsultaJanelasPermissoes::BT_ENVClick()
{
    for (int i = 0; i < lsvJanelas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvJanelas->topLevelItem(i);
        if (!item->isSelected())
            continue;
        clJanela j;
        j.Isn = item->data(0, Qt::UserRole).toInt();
        j.Nome = item->data(0, Qt::UserRole + 1).toString();
        j.Descricao = item->text(0);
        gJanelasEnviadas.push_back(j);
        fgAdicionaItemEnviado(TRegJanela(j));
    }
}

// Needs the right to the person search as well; a denial or a search closed without a choice keeps
// the current filter.
void TfrmConsultaJanelasPermissoes::spbPesquisaUsuarioClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    const auto pessoa = fgEscolhePessoa(this);
    if (!pessoa)
        return;
    edtUsuario->setText(pessoa->Nome);
    edtUsuario->setProperty("tag", pessoa->PesIsn);
    // edtUsuario has no textChanged connection, unlike edtDescricao, so Change is called by hand.
    Change();
}

// Key 0 is what removes the criterion from the next search; the text is cleared to match.
void TfrmConsultaJanelasPermissoes::spbLimpaUsuarioClick()
{
    edtUsuario->clear();
    edtUsuario->setProperty("tag", 0);
    Change();
}
