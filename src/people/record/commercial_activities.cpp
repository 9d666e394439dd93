/*
 * Edits a main activity and its secondary ones through two data sets over the same table, told
 * apart by ATC_ISN_SUP: null for a main row, the main row's key for a secondary one. Opening the
 * main data set reloads the secondary one. Main changes are posted directly, while grid changes
 * are cached and applied together afterwards, so the main row must be posted first to give new
 * secondary rows their parent key. Cancelling, closing or destroying the window discards whatever
 * was not stored.
 */
#include "people/record/commercial_activities.h"

#include "core/forms/registry_windows.h"
#include "core/services/data_module.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/dataset_grid.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid's editor: upper case, at most the column's size.
class EditorMaiusculas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        // An editor of another kind is returned unchanged. The limit of 50 equals the size
        // declared for ATC_NOM, the same one the main name's editor has.
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setMaxLength(50);
            fgEditaEmMaiusculas(edit);
        }
        return w;
    }
};

// A new row not yet posted counts as being edited; a closed or merely browsed data set does not.
bool editando(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

QString textoErro(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, and
    // those fall back to what().
    const auto *db = dynamic_cast<const DbError *>(&e);
    return db ? db->message() : QString::fromUtf8(e.what());
}

} // namespace

TFR_CADATC::TFR_CADATC(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FR_CADATC"));
    setWindowTitle(QStringLiteral("Cadastro de Atividades Comerciais"));
    setModal(true);

    QR_ATC.setObjectName(QStringLiteral("QR_ATC"));
    // The null test on ATC_ISN_SUP keeps a secondary activity from being opened here as a main
    // one.
    QR_ATC.sql(QStringLiteral("SELECT * FROM TAB_ATC WHERE ATC_ISN_SUP IS NULL AND ATC_ISN = :ATC_ISN"));
    QR_ATC.addField(QStringLiteral("ATC_ISN"), FieldType::Integer, QString(), false);
    QR_ATC.addField(QStringLiteral("ATC_NOM"), FieldType::String, QStringLiteral("Nome")).size = 50;
    QR_ATC.addField(QStringLiteral("ATC_ISN_SUP"), FieldType::Integer, QString(), false);
    QR_ATC.addField(QStringLiteral("ATC_TIP_SUB_TRIB"), FieldType::Integer, QStringLiteral("Substituto Tributário"));
    QR_ATC.insertSql = QStringLiteral("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP, ATC_TIP_SUB_TRIB) "
                                      "VALUES (:ATC_ISN, :ATC_NOM, :ATC_ISN_SUP, :ATC_TIP_SUB_TRIB)");
    QR_ATC.modifySql = QStringLiteral("UPDATE TAB_ATC SET ATC_NOM = :ATC_NOM, ATC_TIP_SUB_TRIB = :ATC_TIP_SUB_TRIB "
                                      "WHERE ATC_ISN = :OLD_ATC_ISN");
    QR_ATC.deleteSql = QStringLiteral("DELETE FROM TAB_ATC WHERE ATC_ISN = :OLD_ATC_ISN");
    QR_ATC.onNewRecord = [](DataSet &ds) { ds.setValue(QStringLiteral("ATC_TIP_SUB_TRIB"), 0); };
    QR_ATC.beforePost = [](DataSet &ds) {
        // The key is taken only when a new row is posted, so a new activity given up before that
        // uses none. A changed row keeps the key it has.
        if (ds.state() == DataSet::State::Insert)
            ds.setValue(QStringLiteral("ATC_ISN"), fgPegaProximoIsn(QStringLiteral("ATC")));
        return true;
    };

    QR_ATC_SEC.setObjectName(QStringLiteral("QR_ATC_SEC"));
    // The parameter is named ATC_ISN but holds the main activity's key, compared with the parent
    // column.
    QR_ATC_SEC.sql(QStringLiteral("SELECT * FROM TAB_ATC WHERE ATC_ISN_SUP = :ATC_ISN ORDER BY ATC_NOM"));
    QR_ATC_SEC.addField(QStringLiteral("ATC_NOM"), FieldType::String, QStringLiteral("Nome")).size = 50;
    QR_ATC_SEC.addField(QStringLiteral("ATC_ISN"), FieldType::Integer, QStringLiteral("Código")).readOnly = true;
    QR_ATC_SEC.addField(QStringLiteral("ATC_ISN_SUP"), FieldType::Integer, QString(), false);
    QR_ATC_SEC.cachedUpdates = true;
    // updATC_SEC: the statements the cached changes are applied with.
    QR_ATC_SEC.modifySql = QStringLiteral("UPDATE TAB_ATC SET ATC_NOM = :ATC_NOM "
                                          "WHERE ATC_ISN = :OLD_ATC_ISN AND ATC_ISN_SUP = :OLD_ATC_ISN_SUP");
    // ISN_ATC and ATC_SUP are not fields of the row: onUpdateRecord fills them when the row is
    // applied, so the provisional key shown in the grid is not the one stored.
    QR_ATC_SEC.insertSql = QStringLiteral("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) "
                                          "VALUES (:ISN_ATC, :ATC_NOM, :ATC_SUP)");
    QR_ATC_SEC.deleteSql = QStringLiteral("DELETE FROM TAB_ATC WHERE ATC_ISN = :OLD_ATC_ISN AND ATC_ISN_SUP = :OLD_ATC_ISN_SUP");
    // Numbers the new rows for the grid only. If the counter starts at 120, the first new row
    // shows 120 and the next 121; cancelling that second row while it is still being inserted
    // brings the counter back to 121 for the next one.
    QR_ATC_SEC.onNewRecord = [this](DataSet &ds) { ds.setValue(QStringLiteral("ATC_ISN"), m_proximaChave++); };
    QR_ATC_SEC.beforeCancel = [this](DataSet &ds) {
        if (ds.state() == DataSet::State::Insert)
            --m_proximaChave;                            // the provisional key goes back
    };
    QR_ATC_SEC.beforePost = [this](DataSet &ds) { return secundariaBeforePost(ds); };
    // A new row takes its key now, so two users adding rows at once never share one.
    QR_ATC_SEC.onUpdateRecord = [this](DataSet &ds, const DataSet::CachedUpdate &u) {
        // Changed and deleted rows already have a stored key, which their statements find through
        // the OLD_ parameters.
        if (u.kind != DataSet::UpdateKind::Insert) {
            ds.applyUpdate(u);
            return;
        }
        fgInsereComNovoIsn(QStringLiteral("ATC"), [&](int isn) {
            ds.param(QStringLiteral("ISN_ATC")) = isn;
            // Read at this moment because a new main activity gets its key only when
            // gravaPrincipal posts it. Applying the list before that would leave the rows without
            // their parent's key.
            ds.param(QStringLiteral("ATC_SUP")) = QR_ATC.value(QStringLiteral("ATC_ISN")).toInt();
            ds.applyUpdate(u);
        });
    };
    connect(&QR_ATC_SEC, &DataSet::opened, this, [this] { m_proximaChave = fgPegaProximoIsn(QStringLiteral("ATC")); });
    connect(&QR_ATC_SEC, &DataSet::closed, this, [this] { m_proximaChave = 0; });
    // Through this connection FormShow opens only the main data set and the list follows it.
    connect(&QR_ATC, &DataSet::opened, this, &TFR_CADATC::abreSecundarias);

    // --- main activity ---
    GB_ATC_PRI = new QGroupBox(QStringLiteral("Atividade Principal"), this);
    GB_ATC_PRI->setObjectName(QStringLiteral("GB_ATC_PRI"));
    ED_ATC_NOM = new QLineEdit(GB_ATC_PRI);
    ED_ATC_NOM->setObjectName(QStringLiteral("ED_ATC_NOM"));
    ED_ATC_NOM->setMaxLength(50);
    fgEditaEmMaiusculas(ED_ATC_NOM);
    auto *rotuloNome = new QLabel(QStringLiteral("Nome:"), GB_ATC_PRI);
    rotuloNome->setBuddy(ED_ATC_NOM);
    CB_SUB_TRIB = new QCheckBox(QStringLiteral("Substituto Tributário"), GB_ATC_PRI);
    CB_SUB_TRIB->setObjectName(QStringLiteral("CB_SUB_TRIB"));
    auto *principal = new QGridLayout(GB_ATC_PRI);
    principal->addWidget(rotuloNome, 0, 0);
    principal->addWidget(ED_ATC_NOM, 0, 1);
    principal->addWidget(CB_SUB_TRIB, 1, 1);
    m_binder = new DataSetBinder(&QR_ATC, this);
    m_binder->bind(ED_ATC_NOM, QStringLiteral("ATC_NOM"));
    m_binder->bind(CB_SUB_TRIB, QStringLiteral("ATC_TIP_SUB_TRIB"));

    // --- secondary activities ---
    GB_ATC_SEC = new QGroupBox(QStringLiteral("Atividades Secundárias"), this);
    GB_ATC_SEC->setObjectName(QStringLiteral("GB_ATC_SEC"));
    DB_REP = new DataSetGrid(&QR_ATC_SEC, GB_ATC_SEC);
    DB_REP->setObjectName(QStringLiteral("DB_REP"));
    DB_REP->setItemDelegate(new EditorMaiusculas(DB_REP));
    DB_REP->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DB_REP->verticalHeader()->setVisible(false);
    nbDelete = new QToolButton(GB_ATC_SEC);
    nbDelete->setObjectName(QStringLiteral("nbDelete"));
    nbDelete->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    nbDelete->setToolTip(QStringLiteral("Excluir registro"));
    nbCancel = new QToolButton(GB_ATC_SEC);
    nbCancel->setObjectName(QStringLiteral("nbCancel"));
    nbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    nbCancel->setToolTip(QStringLiteral("Cancelar edição"));
    auto *navegador = new QHBoxLayout;
    navegador->addWidget(nbDelete);
    navegador->addWidget(nbCancel);
    navegador->addStretch();
    auto *secundarias = new QVBoxLayout(GB_ATC_SEC);
    secundarias->addLayout(navegador);
    secundarias->addWidget(DB_REP);
    connect(nbDelete, &QToolButton::clicked, this, [this] {
        // The insertPosition test lets the button also drop a new, unposted row in a list that has
        // no others.
        if (QR_ATC_SEC.active() && (QR_ATC_SEC.recordCount() > 0 || QR_ATC_SEC.insertPosition() >= 0))
            QR_ATC_SEC.remove();
    });
    connect(nbCancel, &QToolButton::clicked, this, [this] { QR_ATC_SEC.cancel(); });
    auto atualizaNavegador = [this] {
        nbDelete->setEnabled(QR_ATC_SEC.active() && (QR_ATC_SEC.recordCount() > 0 || editando(QR_ATC_SEC)));
        nbCancel->setEnabled(editando(QR_ATC_SEC));
    };
    // Both signals are needed: starting or ending an edit changes the state, while removing a row
    // can change only the count. The direct call below sets the buttons before any signal has
    // come.
    connect(&QR_ATC_SEC, &DataSet::stateChanged, this, atualizaNavegador);
    connect(&QR_ATC_SEC, &DataSet::rowsChanged, this, atualizaNavegador);
    atualizaNavegador();

    // --- buttons ---
    BT_OK = new QPushButton(QStringLiteral("&OK"), this);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setToolTip(QStringLiteral("Confirma operação"));
    BT_OK->setDefault(true);
    BT_CAN = new QPushButton(QStringLiteral("&Cancelar"), this);
    BT_CAN->setObjectName(QStringLiteral("BT_CAN"));
    BT_CAN->setToolTip(QStringLiteral("Cancela a operação"));
    // With autoDefault off, focus on this button does not take the default role from OK.
    BT_CAN->setAutoDefault(false);
    BT_GRV = new QPushButton(QStringLiteral("&Gravar"), this);
    BT_GRV->setObjectName(QStringLiteral("BT_GRV"));
    BT_GRV->setToolTip(QStringLiteral("Grava e Continua"));
    BT_GRV->setAutoDefault(false);
    // Stays off until FormShow knows AtcIsn, which the caller sets after construction.
    BT_GRV->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_OK);
    botoes->addWidget(BT_CAN);
    botoes->addWidget(BT_GRV);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GB_ATC_PRI);
    layout->addWidget(GB_ATC_SEC, 1);
    layout->addLayout(botoes);
    setTabOrder(ED_ATC_NOM, CB_SUB_TRIB);
    setTabOrder(CB_SUB_TRIB, DB_REP);
    setTabOrder(DB_REP, BT_OK);
    setTabOrder(BT_OK, BT_CAN);
    setTabOrder(BT_CAN, BT_GRV);
    resize(460, 380);

    connect(BT_OK, &QPushButton::clicked, this, &TFR_CADATC::BT_OKClick);
    connect(BT_CAN, &QPushButton::clicked, this, &TFR_CADATC::BT_CANClick);
    connect(BT_GRV, &QPushButton::clicked, this, &TFR_CADATC::BT_GRVClick);
}

TFR_CADATC::~TFR_CADATC()
{
    // Also runs after OK or reject has already closed both data sets, so descarta must remain
    // harmless when called twice.
    descarta();
}

void TFR_CADATC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window hidden and shown again gets another show event; without the flag FormShow would
    // reload the data and drop the edits in progress.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TFR_CADATC::FormShow()
{
    // Recording several activities in a row is offered only when the window was opened for a new
    // one.
    BT_GRV->setEnabled(AtcIsn == -1);
    try {
        QR_ATC.close();
        QR_ATC.param(QStringLiteral("ATC_ISN")) = AtcIsn;
        QR_ATC.open();
    } catch (const std::exception &e) {
        // A failed open is reported and the window stays up; aplicaSecundarias copes with a list
        // that never opened.
        fgMostraErroBDE(e, 3);
    }
    ED_ATC_NOM->setFocus();
}

void TFR_CADATC::abreSecundarias()
{
    QR_ATC_SEC.close();
    const QVariant chave = QR_ATC.value(QStringLiteral("ATC_ISN"));
    // A main row that has no key yet searches for parent 0, which leaves the list empty as long as
    // no activity has 0 as its parent.
    QR_ATC_SEC.param(QStringLiteral("ATC_ISN")) = chave.isNull() ? 0 : chave.toInt();
    QR_ATC_SEC.open();
}

bool TFR_CADATC::secundariaBeforePost(DataSet &ds)
{
    // Only the fields the user types count: the key is the window's.
    const DataSetField *vazio = nullptr;
    bool algumPreenchido = false;
    for (const DataSetField &f : ds.fields()) {
        // Of the fields declared for the list only ATC_NOM passes this test, ATC_ISN being
        // read-only and ATC_ISN_SUP hidden. A row whose name is blank or just spaces is therefore
        // a blank row.
        if (!f.visible || f.readOnly)
            continue;
        if (f.displayText().trimmed().isEmpty()) {
            if (!vazio && !f.calculated)
                vazio = &f;
        } else {
            algumPreenchido = true;
        }
    }
    if (!algumPreenchido) {
        // After this cancel the data set is no longer editing, though post still reports false.
        // Callers test editando again after a failed post to tell a dropped blank row from a
        // refused one.
        ds.cancel();                                     // a blank row goes without a word
        return false;
    }
    if (vazio) {
        DB_REP->selectField(vazio->name);
        ui::showMessage(QStringLiteral("Campo '") + vazio->displayLabel() + QStringLiteral("' é obrigatório!"),
                        QStringLiteral("Erro"), ui::Icon::Error);
        return false;
    }
    return true;
}

void TFR_CADATC::terminaEdicoes()
{
    // Text being typed lives in the grid's editor and the bound widgets until handed over; posting
    // without this step would store the earlier values.
    DB_REP->finishEditing();
    m_binder->commit();
}

bool TFR_CADATC::gravaPrincipal()
{
    // Nothing being edited counts as success, so OK on an untouched activity goes on to the list.
    if (!editando(QR_ATC))
        return true;
    if (QR_ATC.text(QStringLiteral("ATC_NOM")).trimmed().isEmpty()) {
        ui::showPlain(QStringLiteral("Favor informar o Nome da Atividade principal"));
        ED_ATC_NOM->setFocus();
        return false;
    }
    try {
        return QR_ATC.post();
    } catch (const std::exception &e) {
        // After a failed post the state still tells an insert from an update, which selects the
        // code given to the error message.
        fgMostraErroBDE(e, QR_ATC.state() == DataSet::State::Insert ? 0 : 1);
        return false;
    }
}

bool TFR_CADATC::aplicaSecundarias()
{
    if (!QR_ATC_SEC.active())
        return true;
    // The second editando test lets a dropped blank row through: post returned false, but there is
    // nothing left to refuse.
    if (editando(QR_ATC_SEC) && !QR_ATC_SEC.post() && editando(QR_ATC_SEC))
        return false;                                    // refused: the user has been told why
    if (!QR_ATC_SEC.updatesPending())
        return true;
    try {
        // The transaction object is destroyed before the catch block runs, so the rollback is over
        // before the message waits for the user.
        OwnedTransaction tx(DM_GER->DB);
        QR_ATC_SEC.applyUpdates();
        tx.commit();
    } catch (const std::exception &e) {
        // Rolled back: nothing of the list is stored, and the user's changes wait in the grid.
        fgGravaLog(fgCarimbo() + u' ' + textoErro(e));
        fgMostraErroBDE(e, 4);
        return false;
    }
    // The cached changes are marked as stored only after the commit. Doing it earlier would lose
    // them from the cache if the commit failed.
    QR_ATC_SEC.commitUpdates();
    return true;
}

void TFR_CADATC::BT_OKClick()
{
    // Enter can trigger OK while an editor still has the focus; moving it makes that editor finish
    // first.
    BT_OK->setFocus();
    terminaEdicoes();
    // The main row goes first because the list needs its key. If the list then fails, a second OK
    // finds the main row no longer in edit and retries just the list.
    if (!gravaPrincipal() || !aplicaSecundarias())
        return;
    QR_ATC.close();
    QR_ATC_SEC.close();
    accept();
}

void TFR_CADATC::BT_GRVClick()
{
    terminaEdicoes();
    if (!editando(QR_ATC))
        return;
    // Posting the grid's row before the main one means a refused row stops the operation with the
    // main activity still unposted.
    if (editando(QR_ATC_SEC) && !QR_ATC_SEC.post() && editando(QR_ATC_SEC))
        return;
    if (!gravaPrincipal() || !aplicaSecundarias())
        return;
    QR_ATC.append();
    ED_ATC_NOM->setFocus();
    // Appending does not open the main data set again, so the list has to be reloaded by hand;
    // with no key on the new row it starts empty.
    abreSecundarias();
}

void TFR_CADATC::BT_CANClick()
{
    reject();
}

void TFR_CADATC::descarta()
{
    QR_ATC.cancel();
    QR_ATC.close();
    // Drops the cached grid changes, including rows already posted to the cache but never applied.
    QR_ATC_SEC.cancelUpdates();
    QR_ATC_SEC.close();
}

void TFR_CADATC::reject()
{
    // Escape and the title bar's close button also arrive here through QDialog, so they discard
    // the edits just as Cancel does.
    descarta();
    QDialog::reject();
}
