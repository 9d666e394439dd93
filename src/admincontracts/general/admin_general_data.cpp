/*
 * Edits one contract's switches and observation together with the fee and keys of each linked
 * property. The contract row lives in qryContrato, which goes into edit as soon as it is opened,
 * and the controls write into it as they change. The property values live in the records owned by
 * the list lines, which the small fee and keys dialogs update. Nothing reaches the database before
 * Confirma, which posts the row, sends each line's record and logs the event. m_mostrando
 * separates the code filling the controls from the user changing them.
 */
#include "admincontracts/general/admin_general_data.h"

#include "admincontracts/editors/admin_editors.h"
#include "contracts/approvals/admin_contract_operations.h"
#include "core/lookups/lookups_addresses.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/money/currency.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A line of the property list, owning its record.
class LinhaDadosGeraisCta : public QTreeWidgetItem
{
public:
    // Confirma saves from this record and not from the column texts, so a change to a line has to
    // update both.
    TRegImo_Int Registro;
    QString Endereco;
};

// A null item gives null back, which the callers use to detect a line number out of range.
LinhaDadosGeraisCta *linhaDadosGerais(QTreeWidgetItem *item)
{
    return static_cast<LinhaDadosGeraisCta *>(item);
}

// One yes/no switch: the control's object name, its title and the TAB_CTA column behind it. The
// title has accents and is read as UTF-8; the other two are plain ASCII.
struct ChaveSimNaoDadosGerais
{
    const char *nome;
    const char *titulo;
    const char *coluna;
};

// The order matters: the constructor and mostraContrato pair entry i with group i of their own
// arrays, so a new switch has to go in the same place in all three, and in the update statement.
const ChaveSimNaoDadosGerais kChavesDadosGerais[] = {
    {"rbtCTA_TIP_COM_ENC", "Comissão incide nos Encargos?", "CTA_TIP_COM_ENC"},
    {"rbtCTA_TIP_COM_VIS", "Comissão incide na Vistoria?", "CTA_TIP_COM_VIS"},
    {"rbtCTA_TIP_DEB_PLA", "Placas por conta da Adm?", "CTA_TIP_DEB_PLA"},
    {"rbtCTA_TIP_ANU_ALU", "Anúncios por conta da Adm.?", "CTA_TIP_ANU_ALU"},
};

} // namespace

TfrmAlteracaoDadosGeraisCta::TfrmAlteracaoDadosGeraisCta(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAlteracaoDadosGeraisCta"));
    setWindowTitle(QStringLiteral("Alteração de Dados Gerais"));
    setModal(true);

    qryContrato.setObjectName(QStringLiteral("qryContrato"));
    qryContrato.sql(QStringLiteral("Select * from TAB_CTA\nWhere CTA_ISN = :pCtaIsn"));
    qryContrato.addField(QStringLiteral("CTA_ISN"), FieldType::Integer);
    qryContrato.addField(QStringLiteral("CTA_VAL_COM_ALU"), FieldType::Currency);
    // Each switch column is declared as a field, so that the handlers can set it by name.
    for (const auto &c : kChavesDadosGerais)
        qryContrato.addField(QLatin1String(c.coluna), FieldType::Integer);
    qryContrato.addField(QStringLiteral("CTA_OBS"), FieldType::String).size = 200;
    // The contract's fee, CTA_VAL_COM_ALU, is left out because the dialog only displays it. The
    // row is found by the key it had when it was read, OLD_CTA_ISN.
    qryContrato.modifySql = QStringLiteral(
        "UPDATE TAB_CTA SET CTA_TIP_COM_ENC = :CTA_TIP_COM_ENC, CTA_TIP_COM_VIS = :CTA_TIP_COM_VIS, "
        "CTA_TIP_DEB_PLA = :CTA_TIP_DEB_PLA, CTA_TIP_ANU_ALU = :CTA_TIP_ANU_ALU, CTA_OBS = :CTA_OBS WHERE CTA_ISN = :OLD_CTA_ISN");

    auto *raiz = new QVBoxLayout(this);
    auto *gbContrato = new QGroupBox(QStringLiteral("Contrato"), this);
    gbContrato->setObjectName(QStringLiteral("gbContrato"));
    auto *lc = new QHBoxLayout(gbContrato);
    stxContrato = new QLabel(gbContrato);
    stxContrato->setObjectName(QStringLiteral("stxContrato"));
    lc->addWidget(stxContrato, 1);
    auto *gbTaxa = new QGroupBox(QStringLiteral("Taxa de Adm. do contrato"), this);
    gbTaxa->setObjectName(QStringLiteral("gbTaxa"));
    auto *lt = new QHBoxLayout(gbTaxa);
    stxTaxaContrato = new QLabel(gbTaxa);
    stxTaxaContrato->setObjectName(QStringLiteral("stxTaxaContrato"));
    lt->addWidget(stxTaxaContrato);
    lt->addWidget(new QLabel(QStringLiteral("%"), gbTaxa));
    lt->addStretch();
    auto *topo = new QHBoxLayout;
    topo->addWidget(gbContrato, 3);
    topo->addWidget(gbTaxa, 1);
    raiz->addLayout(topo);

    auto *grade = new QGridLayout;
    // Addresses of the member pointers, so that the loop can store each group it creates in its
    // member.
    RadioGroup **grupos[] = {&rbtCTA_TIP_COM_ENC, &rbtCTA_TIP_COM_VIS, &rbtCTA_TIP_DEB_PLA, &rbtCTA_TIP_ANU_ALU};
    for (int i = 0; i < 4; ++i) {
        const auto &c = kChavesDadosGerais[i];
        auto *g = new RadioGroup(QString::fromUtf8(c.titulo), this);
        g->setObjectName(QLatin1String(c.nome));
        g->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        g->setColumns(2);
        *grupos[i] = g;
        // Fills a grid of two by two: entry 2, for instance, lands on row 1, column 0.
        grade->addWidget(g, i / 2, i % 2);
        const QString coluna = QLatin1String(c.coluna);
        connect(g, &RadioGroup::itemIndexChanged, this, [this, coluna](int indice) {
            // Leaves the row alone while mostraContrato is filling the groups, when no option is
            // chosen, and when there is no contract row to write to.
            if (m_mostrando || indice < 0 || !qryContrato.active() || qryContrato.isEmpty())
                return;
            if (qryContrato.state() == DataSet::State::Browse)
                qryContrato.edit();
            // The first option, "Sim", is stored as 1 and the second, "Não", as 0; mostraContrato
            // does the reverse.
            qryContrato.setValue(coluna, indice == 0 ? 1 : 0);
        });
    }
    raiz->addLayout(grade);
    auto *gbObs = new QGroupBox(QStringLiteral("Observação"), this);
    gbObs->setObjectName(QStringLiteral("gbObservacao"));
    auto *lo = new QVBoxLayout(gbObs);
    mmObservacao = new QPlainTextEdit(gbObs);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    mmObservacao->setTabChangesFocus(true);
    mmObservacao->setFixedHeight(60);
    lo->addWidget(mmObservacao);
    raiz->addWidget(gbObs);
    connect(mmObservacao, &QPlainTextEdit::textChanged, this, [this] {
        if (m_mostrando || !qryContrato.active() || qryContrato.isEmpty())
            return;
        QString texto = mmObservacao->toPlainText();
        // The limit equals the size declared for CTA_OBS. A pasted text of 230 characters keeps
        // its first 200.
        if (texto.size() > 200) {
            texto.truncate(200);
            // setPlainText emits textChanged again, and the flag makes that nested call return at
            // once. The cursor is then sent to the end, since replacing the text moves it to the
            // start.
            m_mostrando = true;
            mmObservacao->setPlainText(texto);
            mmObservacao->moveCursor(QTextCursor::End);
            m_mostrando = false;
        }
        if (qryContrato.state() == DataSet::State::Browse)
            qryContrato.edit();
        // An emptied observation is stored as null, not as an empty string.
        qryContrato.setValue(QStringLiteral("CTA_OBS"), texto.isEmpty() ? QVariant() : QVariant(texto));
    });

    lsvImoveis = new QTreeWidget(this);
    lsvImoveis->setObjectName(QStringLiteral("lsvImoveis"));
    lsvImoveis->setRootIsDecorated(false);
    lsvImoveis->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvImoveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvImoveis->setHeaderLabels({QStringLiteral("Imóvel"), QStringLiteral("Taxa Adm"), QStringLiteral("Local chv"),
                                 QStringLiteral("qtd. chv")});
    // With the last column no longer stretching, the address column takes all the spare width and
    // the others fit their contents.
    lsvImoveis->header()->setStretchLastSection(false);
    lsvImoveis->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lsvImoveis->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lsvImoveis->header()->setSectionsClickable(true);
    lsvImoveis->setToolTip(
        QStringLiteral("Clique na coluna \"Status chaves\" ou tecle Ctrl+\"P\" para alterar informações de chaves"));
    // The title click doesn't say which property is meant, so ColunaClicada works on the current
    // line.
    connect(lsvImoveis->header(), &QHeaderView::sectionClicked, this, &TfrmAlteracaoDadosGeraisCta::ColunaClicada);
    // A double click on a line's cell does what a click on that column's title does.
    connect(lsvImoveis, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *, int coluna) { ColunaClicada(coluna); });
    // Ctrl+P does what the hint says: the keys of the selected property, as the
    // "Local chv" column does.
    auto *atalhoChaves = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), lsvImoveis, nullptr, nullptr,
                                       Qt::WidgetShortcut);
    // Column 2 is "Local chv". The shortcut has widget scope, so it answers only while the list
    // itself has the focus.
    connect(atalhoChaves, &QShortcut::activated, this, [this] { ColunaClicada(2); });
    raiz->addWidget(lsvImoveis, 1);

    auto *barra = new QHBoxLayout;
    barra->addStretch();
    bbtOk = new QPushButton(QStringLiteral("OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    // Without auto default, Enter on a focused button isn't a click: it goes on to keyPressEvent,
    // which moves the focus.
    bbtOk->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    barra->addWidget(bbtOk);
    barra->addWidget(BitBtn1);
    raiz->addLayout(barra);
    connect(bbtOk, &QPushButton::clicked, this, &TfrmAlteracaoDadosGeraisCta::Confirma);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmAlteracaoDadosGeraisCta::Cancela);
    resize(760, 560);
}

TfrmAlteracaoDadosGeraisCta::~TfrmAlteracaoDadosGeraisCta()
{
    // Covers the ways out that don't pass through Cancela, such as Esc or closing the window.
    if (qryContrato.active() && qryContrato.state() != DataSet::State::Browse)
        qryContrato.cancel();   // a pending edit is dropped
}

void TfrmAlteracaoDadosGeraisCta::DefineContrato(const QString &texto)
{
    stxContrato->setText(texto);
}

// Needs IsnContrato. The row goes into edit right away, so the control handlers normally find it
// ready. A failure is only logged, and mostraContrato still runs to leave the controls blank.
void TfrmAlteracaoDadosGeraisCta::abreContrato()
{
    try {
        qryContrato.close();
        qryContrato.param(QStringLiteral("pCtaIsn")) = IsnContrato;
        qryContrato.open();
        if (!qryContrato.isEmpty())
            qryContrato.edit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro abrindo o contrato .. ") + QString::fromUtf8(e.what()));
    }
    mostraContrato();
}

void TfrmAlteracaoDadosGeraisCta::mostraContrato()
{
    // Raised while the controls are filled, otherwise their change signals would write the values
    // straight back to the row.
    m_mostrando = true;
    const bool temLinha = qryContrato.active() && !qryContrato.isEmpty();
    stxTaxaContrato->setText(temLinha ? formatCurr(QStringLiteral("##0.00"),
                                                   qryContrato.value(QStringLiteral("CTA_VAL_COM_ALU")).value<Currency>())
                                      : QString());
    RadioGroup *grupos[] = {rbtCTA_TIP_COM_ENC, rbtCTA_TIP_COM_VIS, rbtCTA_TIP_DEB_PLA, rbtCTA_TIP_ANU_ALU};
    for (int i = 0; i < 4; ++i) {
        const QVariant v = temLinha ? qryContrato.value(QLatin1String(kChavesDadosGerais[i].coluna)) : QVariant();
        // Null leaves the group with no option marked, 1 marks "Sim" (index 0), 0 marks "Não"
        // (index 1), and another value marks nothing.
        grupos[i]->setItemIndex(v.isNull() ? -1 : v.toInt() == 1 ? 0 : v.toInt() == 0 ? 1 : -1);
    }
    mmObservacao->setPlainText(temLinha ? qryContrato.value(QStringLiteral("CTA_OBS")).toString() : QString());
    m_mostrando = false;
}

void TfrmAlteracaoDadosGeraisCta::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Loads on the first show only, when the caller has already set IsnContrato. Loading again
    // would discard what was edited.
    if (m_carregado)
        return;
    m_carregado = true;
    abreContrato();
    CarregaImoveis();
}

void TfrmAlteracaoDadosGeraisCta::keyPressEvent(QKeyEvent *e)
{
    // Enter works like Tab, except in the observation, where it has to break the line.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmAlteracaoDadosGeraisCta::CarregaImoveis()
{
    lsvImoveis->clear();
    try {
        PoolQuery q;
        // The contract is the only filter, so links that have ended are listed too, and Confirma
        // saves them along with the others.
        q->sql(QStringLiteral("Select * from TAB_IMN Where CTA_ISN = :pCtaIsn "));
        q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
        q->open();
        while (!q->eof()) {
            auto *linha = new LinhaDadosGeraisCta;
            TRegImo_Int &r = linha->Registro;
            r.IsnVinculo = q->field(QStringLiteral("IMN_ISN")).asInteger();
            r.IsnImovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
            r.TaxaAdm = q->field(QStringLiteral("IMN_VAL_TAX_ADM")).asCurrency();
            r.SituacaoChave = q->field(QStringLiteral("IMN_TIP_LOC_CHV")).asInteger();
            r.QtdChaves = q->field(QStringLiteral("IMN_QTD_CHV")).asInteger();
            // One address lookup per property, so the loading time grows with the number of links.
            linha->Endereco = fgPegaEnderecoImovel(r.IsnImovel, true);
            linha->setText(0, linha->Endereco);
            linha->setText(1, formatCurr(QStringLiteral("#,##0.00"), r.TaxaAdm));
            linha->setText(2, fgTextoLocalChaves(r.SituacaoChave));
            linha->setText(3, fgFormataZerosEsquerda(r.QtdChaves, 2));
            lsvImoveis->addTopLevelItem(linha);
            q->next();
        }
    } catch (const std::exception &e) {
        // Lines added before the failure stay in the list.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando os imóveis do contrato .. ") + QString::fromUtf8(e.what()));
    }
}

void TfrmAlteracaoDadosGeraisCta::DefineChavesLinha(int linha, const QString &quantidade, int local)
{
    auto *l = linhaDadosGerais(lsvImoveis->topLevelItem(linha));
    if (!l)
        return;
    l->setText(3, quantidade);
    // A text that isn't a whole number counts as 0 in the record, although the column shows it as
    // given.
    l->Registro.QtdChaves = quantidade.toInt();
    l->Registro.SituacaoChave = local;
    l->setText(2, fgTextoLocalChaves(local));
}

void TfrmAlteracaoDadosGeraisCta::DefineTaxaLinha(int linha, const QString &texto)
{
    auto *l = linhaDadosGerais(lsvImoveis->topLevelItem(linha));
    if (!l)
        return;
    l->setText(1, texto);
    // Only the digits and the comma are parsed, so "1.234,50" is read as "1234,50". A text that
    // can't be parsed gives a fee of zero.
    l->Registro.TaxaAdm = Currency::parse(fgSomenteNumerosVirgula(texto)).value_or(Currency());
}

void TfrmAlteracaoDadosGeraisCta::ColunaClicada(int coluna)
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item)
        return;
    // The line number is taken before the dialog opens, because the Define methods find their line
    // by index. Column 0 has no editor and falls through both branches.
    const int indice = lsvImoveis->indexOfTopLevelItem(item);
    const TRegImo_Int &r = linhaDadosGerais(item)->Registro;
    if (coluna == 1) {
        TfrmAlteraTaxasAdm taxas(this);
        taxas.medTaxaAtual->setText(formatCurr(QStringLiteral("#,##0.00"), r.TaxaAdm));
        // Accepting changes only the line and its record; the database sees the new fee when
        // Confirma runs.
        if (taxas.exec() == QDialog::Accepted)
            DefineTaxaLinha(indice, taxas.mednovaTaxa->text());
    } else if (coluna == 2 || coluna == 3) {
        TfrmInfoChave chaves(this);
        chaves.medQtdChaves->setText(QString::number(r.QtdChaves));
        chaves.CarregaLocais(r.SituacaoChave);
        if (chaves.exec() == QDialog::Accepted)
            DefineChavesLinha(indice, chaves.Quantidade(), chaves.LocalEscolhido());
    }
}

void TfrmAlteracaoDadosGeraisCta::Confirma()
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        // Puts the row in edit if it isn't already, so the post below is always made for an
        // existing contract.
        if (qryContrato.state() == DataSet::State::Browse && !qryContrato.isEmpty())
            qryContrato.edit();
        if (qryContrato.state() != DataSet::State::Browse)
            qryContrato.post();
        for (int i = 0; i < lsvImoveis->topLevelItemCount(); ++i) {
            const TRegImo_Int &r = linhaDadosGerais(lsvImoveis->topLevelItem(i))->Registro;
            // The function reports a refusal by returning false. Turning that into an exception
            // skips the commit, so one refused property holds back the contract row and the other
            // links as well.
            if (!fgAlteraTaxaAdmImovel(r.IsnVinculo, r.SituacaoChave, r.QtdChaves, r.TaxaAdm))
                throw std::runtime_error("alteração do imóvel recusada");
        }
        // Logged inside the transaction and before the commit, so the event is kept only together
        // with the changes it describes.
        fgGravaEvento(4032, QStringLiteral("Alteração de dados gerais do contrato ") + stxContrato->text(), gPesIsnUsuario, 0, 4,
                      IsnContrato);
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro alterando dados gerais do contrato .. ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro alterando dados gerais do contrato"), QStringLiteral("Erro"), 4);
        // The row goes back to what the database holds.
        if (qryContrato.active() && qryContrato.state() != DataSet::State::Browse)
            qryContrato.cancel();
    }
    // Outside the try block, so it is reached on both paths.
    accept();
}

void TfrmAlteracaoDadosGeraisCta::Cancela()
{
    // The edit is dropped before closing, which leaves nothing pending for the destructor.
    if (qryContrato.active() && qryContrato.state() != DataSet::State::Browse)
        qryContrato.cancel();
    reject();
}
