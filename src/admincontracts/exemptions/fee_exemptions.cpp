/*
 * Edits which entry types a contract is exempted on, as an in-memory list that reaches TAB_LIT
 * only on OK. The constructor fills the combo of types, while the contract's rows are read on the
 * first show, because IsnContrato is set in between. Including and excluding change list lines
 * alone, and each line carries its own TLancIsento. On OK, GravaTiposIsentos compares the lines
 * with the table: a LIT_ISN of zero or less means insert, and a stored row whose line is gone is
 * deleted. Cancelling therefore needs no undo.
 */
#include "admincontracts/exemptions/fee_exemptions.h"

#include "core/forms/combo_helpers.h"
#include "core/services/bound_key_lists.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// A list line owning its object.
class LinhaIsencaoAdm : public QTreeWidgetItem
{
public:
    explicit LinhaIsencaoAdm(const TLancIsento &l) : lanc(l) { setText(0, l.TPL_DES); }
    // Held by value, so it lives as long as the line; pointers handed out by Linhas() point into
    // it.
    TLancIsento lanc;
};

} // namespace

TfrmIsencaoDeTxAdm::TfrmIsencaoDeTxAdm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIsencaoDeTxAdm"));
    setWindowTitle(QStringLiteral("Isenção de Tx. de Adm."));
    auto *raiz = new QVBoxLayout(this);
    lbContratoAdm = new QLabel(this);
    lbContratoAdm->setObjectName(QStringLiteral("lbContratoAdm"));
    lbContratoAdm->setAlignment(Qt::AlignCenter);
    QFont f = lbContratoAdm->font();
    f.setBold(true);
    lbContratoAdm->setFont(f);
    raiz->addWidget(lbContratoAdm);

    auto *rotulo = new QLabel(QStringLiteral("Tipos de Lançamento"), this);
    raiz->addWidget(rotulo);
    auto *linha = new QHBoxLayout;
    cbbTipoLanc = new QComboBox(this);
    cbbTipoLanc->setObjectName(QStringLiteral("cbbTipoLanc"));
    rotulo->setBuddy(cbbTipoLanc);
    linha->addWidget(cbbTipoLanc, 1);
    spbIncluirAutorizado = new QPushButton(QStringLiteral("Incluir autorizado"), this);
    spbIncluirAutorizado->setObjectName(QStringLiteral("spbIncluirAutorizado"));
    spbIncluirAutorizado->setAutoDefault(false);
    linha->addWidget(spbIncluirAutorizado);
    raiz->addLayout(linha);

    lsvTiposLanc = new QTreeWidget(this);
    lsvTiposLanc->setObjectName(QStringLiteral("lsvTiposLanc"));
    lsvTiposLanc->setColumnCount(1);
    lsvTiposLanc->setHeaderLabels({QStringLiteral("Tipos de Lançamentos Isentos de Taxa de Adm.")});
    lsvTiposLanc->setRootIsDecorated(false);
    lsvTiposLanc->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvTiposLanc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting on, a new line takes its place by description when it is added. The header is
    // made unclickable further down, so the user can't change that order.
    lsvTiposLanc->setSortingEnabled(true);
    lsvTiposLanc->sortByColumn(0, Qt::AscendingOrder);
    lsvTiposLanc->header()->setSortIndicatorShown(false);
    lsvTiposLanc->header()->setSectionsClickable(false);
    raiz->addWidget(lsvTiposLanc, 1);

    spbExcluirTPL = new QPushButton(QStringLiteral("Excluir tipo de lançamento da lista abaixo"), this);
    spbExcluirTPL->setObjectName(QStringLiteral("spbExcluirTPL"));
    spbExcluirTPL->setAutoDefault(false);
    spbExcluirTPL->setEnabled(false);
    auto *linhaExclui = new QHBoxLayout;
    linhaExclui->addWidget(spbExcluirTPL);
    linhaExclui->addStretch();
    // Index 3 puts the button between the combo row and the list: the title is 0, the label 1, the
    // combo row 2, and the list moves from 3 to 4. The button's text speaks of the list below it,
    // so keep this position if rows are added above.
    raiz->insertLayout(3, linhaExclui);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbtOk = new QPushButton(QStringLiteral("&Ok"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setToolTip(QStringLiteral("Grava Ocorrência"));
    bbtOk->setAutoDefault(false);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setToolTip(QStringLiteral("Cancelar Gravação de Ocorrência"));
    bbtCancelar->setAutoDefault(false);
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    raiz->addLayout(botoes);

    connect(spbIncluirAutorizado, &QPushButton::clicked, this, &TfrmIsencaoDeTxAdm::IncluiAutorizado);
    connect(spbExcluirTPL, &QPushButton::clicked, this, &TfrmIsencaoDeTxAdm::ExcluiTipo);
    // The dialog closes only when the save worked; after a failure it stays open with the lines as
    // the user left them, ready for another try.
    connect(bbtOk, &QPushButton::clicked, this, [this] {
        if (GravaTiposIsentos())
            accept();
    });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(cbbTipoLanc, spbIncluirAutorizado);
    setTabOrder(spbIncluirAutorizado, spbExcluirTPL);
    setTabOrder(spbExcluirTPL, lsvTiposLanc);
    setTabOrder(lsvTiposLanc, bbtOk);
    setTabOrder(bbtOk, bbtCancelar);
    resize(480, 400);

    // This query belongs to the data module and is shared, so it is closed before its SQL is
    // replaced.
    Query &tipos = DM_GER->QR_GER;
    tipos.close();
    tipos.sql(QStringLiteral(" Select TPL_ISN, TPL_DES From TAB_TPL order by tpl_des "));
    fgCarregaCombo(tipos, cbbTipoLanc, 4, 0);
    cbbTipoLanc->setCurrentIndex(0);
    cbbTipoLanc->setFocus();
}

TfrmIsencaoDeTxAdm::~TfrmIsencaoDeTxAdm() = default;

void TfrmIsencaoDeTxAdm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog is shown again after being hidden, and a second load would throw away lines not yet
    // written.
    if (m_carregado)
        return;
    m_carregado = true;
    CarregaTiposIsentos();
}

void TfrmIsencaoDeTxAdm::adicionaLinha(const TLancIsento &lanc)
{
    lsvTiposLanc->addTopLevelItem(new LinhaIsencaoAdm(lanc));
    spbExcluirTPL->setEnabled(true);
}

// The cast relies on adicionaLinha, which puts only LinhaIsencaoAdm objects in the list. The
// pointers die with their lines, so don't keep them across ExcluiTipo or a reload.
QList<TLancIsento *> TfrmIsencaoDeTxAdm::Linhas() const
{
    QList<TLancIsento *> out;
    for (int i = 0; i < lsvTiposLanc->topLevelItemCount(); ++i)
        out << &static_cast<LinhaIsencaoAdm *>(lsvTiposLanc->topLevelItem(i))->lanc;
    return out;
}

void TfrmIsencaoDeTxAdm::CarregaTiposIsentos()
{
    // Set here too, so that a direct call before the dialog is shown isn't repeated by showEvent.
    m_carregado = true;
    lsvTiposLanc->clear();
    try {
        PoolQuery q;
        // The left join keeps an exemption whose type no longer exists; it shows with an empty
        // description instead of dropping out of the list.
        q->sql(QStringLiteral(" Select tpl.tpl_des, lit.*  from tab_lit lit                left join tab_tpl tpl on tpl.tpl_isn = lit.tpl_isn  Where cta_isn = :pCtaisn   order by tpl.tpl_des      "));
        q->param(QStringLiteral("pCtaisn")) = IsnContrato;
        q->open();
        for (; !q->eof(); q->next()) {
            TLancIsento l;
            l.LIT_ISN = q->field(QStringLiteral("LIT_ISN")).asInteger();
            l.TPL_ISN = q->field(QStringLiteral("TPL_ISN")).asInteger();
            l.TPL_DES = q->field(QStringLiteral("TPL_DES")).asString();
            l.CTA_ISN = IsnContrato;
            adicionaLinha(l);
        }
        q->close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
}

void TfrmIsencaoDeTxAdm::IncluiAutorizado()
{
    const int chave = fgPegaChaveCombo(cbbTipoLanc);
    // "< Todas >" (or nothing) selected: a row for it would exempt no type at all.
    if (chave < 1)
        return;
    // A type already listed is ignored silently, which keeps one line per type.
    for (const TLancIsento *l : Linhas())
        if (l->TPL_ISN == chave)
            return;
    TLancIsento l;
    // Minus one marks the line as not stored, and GravaTiposIsentos inserts it for that reason.
    l.LIT_ISN = -1;
    l.TPL_ISN = chave;
    l.TPL_DES = cbbTipoLanc->currentText();
    l.CTA_ISN = IsnContrato;
    adicionaLinha(l);
}

void TfrmIsencaoDeTxAdm::ExcluiTipo()
{
    QTreeWidgetItem *item = lsvTiposLanc->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!fgMostraPergunta(QStringLiteral("Deseja retirar isenção do tipo de lançamento selecionado ?"),
                          QStringLiteral("Confirmação !!"), 2, 2))
        return;
    // Deleting the item also takes it out of the tree. The stored row stays until OK, when its key
    // is missing from the kept ones.
    delete item;
}

bool TfrmIsencaoDeTxAdm::GravaTiposIsentos()
{
    const QList<TLancIsento *> linhas = Linhas();
    QList<TLancIsento *> novas;   // keys given in this try: taken back when it fails
    try {
        OwnedTransaction tx(DM_GER->DB);
        // The leading 0 keeps the key list from being empty, which would give invalid SQL. With no
        // lines left, the delete excludes key 0 alone and so clears the contract's exemptions.
        QVector<int> mantidas{0};
        for (TLancIsento *l : linhas) {
            if (l->LIT_ISN <= 0) {
                // The insert receives its key as an argument and builds a fresh query on each
                // call, so it can be repeated with another key.
                l->LIT_ISN = fgInsereComNovoIsn(QStringLiteral("LIT"), [l](int isn) {
                    PoolQuery q;
                    q->sql(QStringLiteral("INSERT INTO TAB_LIT (LIT_ISN, TPL_ISN, CTA_ISN) VALUES (:pLitIsn, :pTplIsn, :pCtaIsn)"));
                    q->param(QStringLiteral("pLitIsn")) = isn;
                    q->param(QStringLiteral("pTplIsn")) = l->TPL_ISN;
                    q->param(QStringLiteral("pCtaIsn")) = l->CTA_ISN;
                    q->execSql();
                });
                novas << l;
            }
            mantidas << l->LIT_ISN;
        }
        PoolQuery q;
        // Runs after the inserts, so the new keys are already among the kept ones. If stored row
        // 12 was removed and its type added again as row 40, the list is 0 and 40, and row 12
        // goes.
        q->sql(QStringLiteral(" Delete from tab_lit where (cta_isn = :pCtaisn) and (not lit_isn in (")
               + fgParametrosListaChaves(QStringLiteral("pLit"), int(mantidas.size())) + QStringLiteral("))"));
        q->param(QStringLiteral("pCtaisn")) = IsnContrato;
        fgAtribuiListaChaves(*q, QStringLiteral("pLit"), mantidas, int(mantidas.size()));
        q->execSql();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Without this, a new line would keep a key that was never committed, and the next OK
        // would take it for a stored row and skip its insert.
        for (TLancIsento *l : novas)
            l->LIT_ISN = -1;
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro configurando tipos de lançamentos isentos .. ")
                   + QString::fromUtf8(e.what()));
        return false;
    }
}
