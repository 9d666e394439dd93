/*
 * Searches the main rows of TAB_ATC by name and hangs the create, edit, delete, print and send
 * commands on the result. BT_ATUClick builds the statement from SqlBase and the typed name, and a
 * stored change or a deletion runs it again so that the list follows the table. In selection mode
 * BT_ENVClick copies the current row to gAtividadesEnviadas and to the items-sent window. That
 * vector is one for the whole program and is emptied when a search is built as well as when it is
 * destroyed, so two pickers cannot hold choices side by side.
 */
#include "contracts/wizarddialogs/activity_search.h"

#include "contracts/wizarddialogs/activities_report.h"
#include "contracts/wizarddialogs/sent_line.h"
#include "core/forms/rights.h"
#include "core/services/key_usage.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "people/record/commercial_activities.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

TFR_LOCATC::TFR_LOCATC(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("FR_LOCATC"));
    setWindowTitle(QStringLiteral("Consulta de Atividades Comerciais"));
    gAtividadesEnviadas.clear();

    // The trailing space matters: BT_ATUClick appends "Where ..." directly to the statement kept
    // here.
    QR_LOC.sql(QStringLiteral("SELECT * FROM TAB_ATC "));
    GuardaSqlBase();
    QR_LOC.addField(QStringLiteral("ATC_ISN"), FieldType::Integer, QStringLiteral("Código"), false);
    QR_LOC.addField(QStringLiteral("ATC_NOM"), FieldType::String, QStringLiteral("Nome"));

    ED_NOM = new QLineEdit(TS_NOM);
    ED_NOM->setObjectName(QStringLiteral("ED_NOM"));
    ED_NOM->setMaxLength(50);
    // setText moves the cursor to the end, so its position is saved and put back, which lets the
    // user type in the middle of a name. textEdited is emitted for the user's edits only, so the
    // setText here does not call this handler again.
    connect(ED_NOM, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas != texto) {
            const int cursor = ED_NOM->cursorPosition();
            ED_NOM->setText(maiusculas);
            ED_NOM->setCursorPosition(cursor);
        }
    });
    auto *rotulo = new QLabel(QStringLiteral("Nome:"), TS_NOM);
    rotulo->setBuddy(ED_NOM);
    auto *criterios = new QGridLayout(TS_NOM);
    criterios->addWidget(rotulo, 0, 0);
    criterios->addWidget(ED_NOM, 0, 1);
    criterios->setColumnStretch(1, 1);
    criterios->setRowStretch(1, 1);
    connect(ED_NOM, &QLineEdit::textChanged, this, &TFR_LOC::Change);
    connect(ED_NOM, &QLineEdit::returnPressed, this, [this] { BT_ATUClick(); });

    BT_ENV = fgCriaBotaoEnviar(*this, QStringLiteral("Enviar"));
    connect(BT_ENV, &QPushButton::clicked, this, [this] { BT_ENVClick(); });

    pmnAtividades = new QMenu(this);
    pmnAtividades->setObjectName(QStringLiteral("pmnAtividades"));
    mniNovo = pmnAtividades->addAction(QStringLiteral("Novo"), this, [this] { BT_NOVClick(); });
    mniNovo->setObjectName(QStringLiteral("mniNovo"));
    mniEditar = pmnAtividades->addAction(QStringLiteral("Editar"), this, [this] { BT_EDTClick(); });
    mniEditar->setObjectName(QStringLiteral("mniEditar"));
    mniExcluir = pmnAtividades->addAction(QStringLiteral("Excluir"), this, [this] { BT_EXCClick(); });
    mniExcluir->setObjectName(QStringLiteral("mniExcluir"));
    // The entries copy the state of the buttons each time the menu opens, so the rules for
    // enabling them stay in one place.
    connect(pmnAtividades, &QMenu::aboutToShow, this, [this] {
        mniNovo->setEnabled(BT_NOV->isEnabled());
        mniEditar->setEnabled(BT_EDT->isEnabled());
        mniExcluir->setEnabled(BT_EXC->isEnabled());
    });
    GD_LOC->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GD_LOC, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnAtividades->popup(GD_LOC->viewport()->mapToGlobal(p)); });
    connect(GD_LOC, &QAbstractItemView::doubleClicked, this, [this] {
        if (BT_EDT->isEnabled())
            BT_EDTClick();
    });
}

TFR_LOCATC::~TFR_LOCATC()
{
    gAtividadesEnviadas.clear();
    // Needed here as well as on OK, since the picker can also be closed by other ways while the
    // items-sent window is open.
    fgFechaItensEnviados();
}

void TFR_LOCATC::MostraPainelSelecao(bool mostra)
{
    PN_BOT->setVisible(mostra);
}

void TFR_LOCATC::HabilitaBotoes()
{
    TFR_LOC::HabilitaBotoes();
    const bool linhas = QR_LOC.active() && QR_LOC.recordCount() > 0;
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // window is not yet on screen.
    BT_ENV->setEnabled(linhas && !PN_BOT->isHidden());
}

void TFR_LOCATC::BT_ATUClick()
{
    TFR_LOC::BT_ATUClick();
    QR_LOC.close();
    // A search by name leaves the ATC_NOM parameter behind, and the next statement may have no
    // such parameter.
    QR_LOC.clearParams();
    QString sql = SqlBase + QStringLiteral("Where ATC_ISN_SUP Is Null ");
    const QString nome = ED_NOM->text().trimmed();
    if (!nome.isEmpty()) {
        sql += QStringLiteral("And ") + fgCondicaoNome(QStringLiteral("ATC_NOM"), QStringLiteral("ATC_NOM"),
                                                      QR_LOC.databaseName());
        // The '%' goes at the end only: with "COM" typed, names that begin with it match, and
        // those that have it further on do not.
        QR_LOC.param(QStringLiteral("ATC_NOM")) = fgPadraoNome(nome) + u'%';
    }
    // The leading space separates the clause from the name condition, which may not end in one.
    sql += QStringLiteral(" ORDER BY ATC_NOM ");
    QR_LOC.sql(sql);
    AbreResultado();
    // Cursor and button are restored before the result is tested, so a failed open still leaves
    // the user able to search again.
    unsetCursor();
    BT_ATU->setEnabled(true);
    if (!QR_LOC.active())
        return;
    BT_IMP->setEnabled(true);
    // ModoSelecao is set by the owner after construction, so it is read here and not in the
    // constructor.
    MostraPainelSelecao(ModoSelecao);
    if (!PN_BOT->isHidden()) {
        BT_OK->setEnabled(true);
        // An empty result reaches this line too; BT_ENVClick tests for a current row itself.
        BT_ENV->setEnabled(true);
    }
}

// A refused right gives false just as a cancelled window does, so the callers leave the list alone
// in both cases.
bool TFR_LOCATC::abreCadastro(int atcIsn)
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_CADATC"), true))
        return false;
    TFR_CADATC cadastro(this);
    cadastro.AtcIsn = atcIsn;
    return cadastro.exec() == QDialog::Accepted;
}

void TFR_LOCATC::BT_NOVClick()
{
    // Without an open result the new activity is stored but no search is started for it.
    if (abreCadastro(-1) && QR_LOC.active())
        BT_ATUClick();
}

void TFR_LOCATC::BT_EDTClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    if (abreCadastro(QR_LOC.value(QStringLiteral("ATC_ISN")).toInt()) && QR_LOC.active())
        BT_ATUClick();
}

void TFR_LOCATC::BT_EXCClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    if (ui::ask(QStringLiteral("Confirma exclusão para a Atividade '") + QR_LOC.text(QStringLiteral("ATC_NOM"))
                    + QStringLiteral("' ?"),
                windowTitle(), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    const int atcIsn = QR_LOC.value(QStringLiteral("ATC_ISN")).toInt();
    try {
        // An activity still in use (a person, a contract unit) or that still has
        // secondary activities is kept, as the agency's database keeps it.
        fgVerificaChaveEmUso(QStringLiteral("TAB_ATC"), QStringLiteral("ATC_ISN"), atcIsn);
        PoolQuery q;
        q->sql(QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_ATC WHERE ATC_ISN_SUP = :pAtcIsn"));
        q->param(QStringLiteral("pAtcIsn")) = atcIsn;
        q->open();
        const int secundarias = q->field(QStringLiteral("QTD")).asInteger();
        q->close();
        // Thrown into the handler below, so this refusal is logged and shown like an error from
        // the database.
        if (secundarias > 0)
            throw fgErroChaveEmUso({{QStringLiteral("TAB_ATC"), secundarias}});
        // The query is used again with another parameter name, so pAtcIsn has to go first.
        q->clearParams();
        q->sql(QStringLiteral("Delete from TAB_ATC where ATC_ISN = :ATC_ISN"));
        q->param(QStringLiteral("ATC_ISN")) = atcIsn;
        q->execSql();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro deletando atividade comercial .. ") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 2);
        return;
    }
    BT_ATUClick();
}

void TFR_LOCATC::BT_ENVClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    const int atcIsn = QR_LOC.value(QStringLiteral("ATC_ISN")).toInt();
    if (atcIsn <= 0)
        return;
    const TAtv atividade{atcIsn, QR_LOC.text(QStringLiteral("ATC_NOM"))};
    // Sent without a test for repeats. The caller reads this vector; the line added next is what
    // the items-sent window shows.
    gAtividadesEnviadas.push_back(atividade);
    fgAdicionaItemEnviado(TLinhaItemEnviado(atividade.IsnAtividade, atividade.Nome));
}

void TFR_LOCATC::BT_IMPClick()
{
    try {
        // Built inside the try because its constructor opens the query and can throw.
        TRE_LocATC relatorio;
        relatorio.Preview(this);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
}
