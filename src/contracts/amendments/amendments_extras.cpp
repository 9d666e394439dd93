/*
 * Three modal dialogs amend one stored contract: the punctuality discount of its units, its
 * receipt messages and its fire insurance. The functions at the end build a dialog, give it the
 * contract key and caption and run it, so the data is read after construction, once the key is
 * known. The discount and message dialogs work on a vector whose order matches the rows of the
 * tree, so that one row index addresses both, and they write the vector back on confirmation. The
 * insurance dialog edits a one-row data set instead and copies values by hand between its fields
 * and the widgets. Each save runs inside an OwnedTransaction, and the dialog is accepted after the
 * commit, which is what makes the opening function answer true.
 */
#include "contracts/amendments/amendments_extras.h"

#include "contracts/amendments/amendment_support.h"
#include "contracts/wizarddialogs/receipt_messages.h"
#include "contracts/wizarddialogs/wizard_dialogs.h"
#include "core/forms/form_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace alteracao;

namespace {

// Grouped thousands and two fixed decimals let the amounts line up in right-aligned columns. The
// load and a later edit of a cell both come through here, so a changed discount looks like the
// rest.
QString dinheiroExtras(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

} // namespace

// --- TfrmalteracaoDescontoPontualidade -----------------------------------------------------

TfrmalteracaoDescontoPontualidade::TfrmalteracaoDescontoPontualidade(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmalteracaoDescontoPontualidade"));
    setWindowTitle(QStringLiteral("Alteração de Desconto por Pontualidade"));
    lbContrato = rotuloAlteracao(QString(), this, "lbContrato");
    lbContrato->setAlignment(Qt::AlignCenter);
    auto *grupo = new QGroupBox(QStringLiteral("Imóveis do Contrato"), this);
    lsvImoveis = new QTreeWidget(grupo);
    lsvImoveis->setObjectName(QStringLiteral("lsvImoveis"));
    lsvImoveis->setRootIsDecorated(false);
    // The position of a label is its column index. Carrega fills cells 0 to 4 in this order and
    // lsvImoveisColumnClick compares with 4, so a column inserted here means changing both.
    lsvImoveis->setHeaderLabels({QStringLiteral("Imóvel"), QStringLiteral("Gar."), QStringLiteral("Valor (R$)   "),
                                 QStringLiteral("Desc. por Parcela"), QStringLiteral("Desc Pontualidade")});
    // A header does not emit sectionClicked unless its sections are clickable, and that signal is
    // the way an edit starts in this dialog.
    lsvImoveis->header()->setSectionsClickable(true);
    lsvImoveis->setColumnWidth(0, 300);
    lsvImoveis->setColumnWidth(1, 40);
    lsvImoveis->setColumnWidth(2, 110);
    lsvImoveis->setColumnWidth(3, 130);
    (new QVBoxLayout(grupo))->addWidget(lsvImoveis);
    stxValorTotalImo = rotuloAlteracao(QString(), this, "stxValorTotalImo");
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(rotuloAlteracao(QStringLiteral("Valor total:"), this));
    total->addWidget(stxValorTotalImo);
    bbtConfirmar = botaoAlteracao("bbtConfirmar", QStringLiteral("&Confirmar"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("Ca&ncelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbContrato);
    layout->addWidget(grupo, 1);
    layout->addLayout(total);
    layout->addLayout(fgLinhaBotoesRegistro(bbtConfirmar, bbtCancelar));
    resize(760, 360);

    // The default editor, held in a public member so that it can be replaced. The editor exists
    // just for this call, so its discount is read before it is destroyed. Cancelling gives
    // nullopt, which the caller can tell apart from a discount of zero.
    EditaDesconto = [this](Currency valor, Currency desconto) -> std::optional<Currency> {
        TfrmEditDesconto editor(this);
        editor.DefineValorImovel(valor);
        editor.DefineValorDesconto(desconto);
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        return editor.ValorDesconto();
    };
    connect(lsvImoveis->header(), &QHeaderView::sectionClicked, this, [this](int c) { lsvImoveisColumnClick(c); });
    // bbtConfirmarClick returns whether it stored the data, for callers that invoke it directly;
    // the button has no use for the result and drops it.
    connect(bbtConfirmar, &QPushButton::clicked, this, [this] { bbtConfirmarClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmalteracaoDescontoPontualidade::~TfrmalteracaoDescontoPontualidade() = default;

// Loading waits for the first show because IsnContrato is assigned between construction and exec.
// A dialog can receive further show events, and m_carregado keeps those from reading the table
// again over discounts that were edited but not yet confirmed.
void TfrmalteracaoDescontoPontualidade::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_carregado)
        Carrega();
}

// Works in two passes. The query is first drained into Imoveis and closed; after that each unit
// has its guarantee checked and gets its row. Rows are appended in vector order, which ties row n
// of the tree to Imoveis[n]. A direct call reloads from the table and drops unconfirmed edits.
void TfrmalteracaoDescontoPontualidade::Carrega()
{
    // Set before the query, so a failed load is not repeated by the next show event.
    m_carregado = true;
    Imoveis.clear();
    lsvImoveis->clear();
    try {
        PoolQuery q;
        // The LEFT JOINs keep a unit in the list even when its property or property type has no
        // row; the joined columns are then null. Ordering by the unit key gives the same list
        // order at each load.
        q->sql(QStringLiteral("SELECT UNC.UNC_ISN, UNC.UNC_VAL, UNC.UNC_VAL_DES, UNC.UNC_VAL_DES_PON, IMO.IMO_ISN,"
                              " IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, TIM.TIM_DES, TIM.TIM_DES_ABR"
                              " FROM TAB_UNC UNC LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN"
                              " LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN"
                              " WHERE UNC.CON_ISN = :pConIsn ORDER BY UNC.UNC_ISN"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        for (; !q->eof(); q->next()) {
            TRegImoEx imovel;
            imovel.UncIsn = q->field(QStringLiteral("UNC_ISN")).asInteger();
            imovel.ImoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            // With type "Casa", street " Rua A ", number "10" and complement "fundos" this gives
            // "Casa. Rua A 10 fundos". The street is the one part that is trimmed, and an empty
            // complement leaves a space at the end.
            imovel.Descricao = q->field(QStringLiteral("TIM_DES")).asString() + QStringLiteral(". ")
                               + q->field(QStringLiteral("IMO_DES_LOG")).asString().trimmed() + QStringLiteral(" ")
                               + q->field(QStringLiteral("IMO_NUM_END")).asString() + QStringLiteral(" ")
                               + q->field(QStringLiteral("IMO_DES_COM")).asString();
            imovel.Valor = q->field(QStringLiteral("UNC_VAL")).asCurrency();
            imovel.Desconto = q->field(QStringLiteral("UNC_VAL_DES")).asCurrency();
            imovel.DescontoPontualidade = q->field(QStringLiteral("UNC_VAL_DES_PON")).asCurrency();
            Imoveis.push_back(imovel);
        }
        q->close();
        // Taken by reference because the guarantee flag is kept in the vector entry as well as
        // shown as S or N.
        for (TRegImoEx &imovel : Imoveis) {
            imovel.Garantido = fgVerificaGarantiaImovel(imovel.ImoIsn);
            auto *item = new QTreeWidgetItem(lsvImoveis);
            item->setText(0, imovel.Descricao);
            item->setText(1, imovel.Garantido ? QStringLiteral("S") : QStringLiteral("N"));
            item->setText(2, dinheiroExtras(imovel.Valor));
            item->setText(3, dinheiroExtras(imovel.Desconto));
            item->setText(4, dinheiroExtras(imovel.DescontoPontualidade));
            for (int c = 2; c <= 4; ++c)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
    }
    // Stands outside the try so that the total is shown after a failed load too, calculated from
    // whatever units are in Imoveis.
    mostraTotal();
}

// Calculates the total again from the whole vector instead of adjusting the old figure, so it has
// to be called after each change to Imoveis. The figure shown is the liquido member of the
// contract totals.
void TfrmalteracaoDescontoPontualidade::mostraTotal()
{
    stxValorTotalImo->setText(fgTextoValorTotalImoveis(fgCalculaTotaisImoveisContrato(Imoveis).liquido));
}

// The selection is tested before the column: a click on whichever header without a selected unit
// brings the warning, while with a unit selected columns 0 to 3 do nothing.
void TfrmalteracaoDescontoPontualidade::lsvImoveisColumnClick(int coluna)
{
    // A tree can have a current item that is not selected, so both conditions are needed to know
    // that the user really picked a row.
    QTreeWidgetItem *atual = lsvImoveis->currentItem();
    if (!atual || !atual->isSelected()) {
        ui::showMessage(QStringLiteral("Selecione um ítem da lista !!"), kAtencao, ui::Icon::Information);
        return;
    }
    if (coluna != 4)
        return;
    // The row number serves as the index into Imoveis. The bounds test protects the access below
    // if the two lists should ever differ in length.
    const int linha = lsvImoveis->indexOfTopLevelItem(atual);
    if (linha < 0 || linha >= int(Imoveis.size()))
        return;
    TRegImoEx &imovel = Imoveis[size_t(linha)];
    const std::optional<Currency> novo = EditaDesconto(imovel.Valor, imovel.DescontoPontualidade);
    if (!novo)
        return;
    // The vector entry and the cell change together and the total follows. The table keeps the old
    // discount until bbtConfirmarClick.
    imovel.DescontoPontualidade = *novo;
    atual->setText(4, dinheiroExtras(*novo));
    mostraTotal();
}

// Writes each unit back whether or not its discount changed, since no record of edits is kept.
// With no units the transaction commits without an update and the dialog is accepted. After a
// failure the dialog stays open with the edited values still in Imoveis.
bool TfrmalteracaoDescontoPontualidade::bbtConfirmarClick()
{
    try {
        // Every unit or none: a failure part-way leaves the stored discounts.
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        for (const TRegImoEx &imovel : Imoveis) {
            q->sql(QStringLiteral("UPDATE TAB_UNC SET UNC_VAL_DES_PON = :pDesconto WHERE UNC_ISN = :pUncIsn"));
            q->param(QStringLiteral("pDesconto")) = imovel.DescontoPontualidade;
            q->param(QStringLiteral("pUncIsn")) = imovel.UncIsn;
            q->execSql();
        }
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando descontos por pontualidade .. ")
                   + QString::fromUtf8(e.what()));
        return false;
    }
    // Comes after the commit, so an Accepted result means that the discounts are stored.
    accept();
    return true;
}

// --- TfrmAlteracaoMensagens ----------------------------------------------------------------

TfrmAlteracaoMensagens::TfrmAlteracaoMensagens(QWidget *parent) : DialogoAlteracaoContrato(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoMensagens"));
    setWindowTitle(QStringLiteral("Alteração de Mensagens do Contrato"));
    stxDescricaoContrato = rotuloAlteracao(QStringLiteral("DESCRIÇÃO DO CONTRATO"), this, "stxDescricaoContrato");
    stxDescricaoContrato->setAlignment(Qt::AlignCenter);
    lsvMensagem = new QTreeWidget(this);
    lsvMensagem->setObjectName(QStringLiteral("lsvMensagem"));
    lsvMensagem->setRootIsDecorated(false);
    lsvMensagem->setHeaderLabels({QStringLiteral("Mensagens"), QStringLiteral("Sequencial")});
    lsvMensagem->setColumnWidth(0, 380);
    spbIncluirMensagem = new QToolButton(this);
    spbIncluirMensagem->setObjectName(QStringLiteral("spbIncluirMensagem"));
    spbIncluirMensagem->setToolTip(QStringLiteral("Incluir Mensagem"));
    spbIncluirMensagem->setText(QStringLiteral("+"));
    spbExcluirMensagem = new QToolButton(this);
    spbExcluirMensagem->setObjectName(QStringLiteral("spbExcluirMensagem"));
    spbExcluirMensagem->setToolTip(QStringLiteral("Excluir (Ctrl+Del)"));
    spbExcluirMensagem->setText(QStringLiteral("-"));
    // Stays disabled until mostraMensagens finds a message to delete. keyPressEvent looks at the
    // same state, so the button and its shortcut are available together.
    spbExcluirMensagem->setEnabled(false);
    auto *lateral = new QVBoxLayout;
    lateral->addWidget(spbIncluirMensagem);
    lateral->addWidget(spbExcluirMensagem);
    lateral->addStretch();
    auto *meio = new QHBoxLayout;
    meio->addWidget(lsvMensagem, 1);
    meio->addLayout(lateral);
    bbtOK = botaoAlteracao("bbtOK", QStringLiteral("&OK"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("&Cancelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stxDescricaoContrato);
    layout->addLayout(meio, 1);
    layout->addLayout(fgLinhaBotoesRegistro(bbtOK, bbtCancelar));
    resize(560, 260);

    // A denied permission and a cancelled picker both give an empty list, which
    // spbIncluirMensagemClick takes as nothing to add.
    EscolheMensagens = [this]() -> std::vector<TclMensagem> {
        if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaMensagensRecibos"), true))
            return {};
        TFrmConsultaMensagensRecibos picker(this);
        picker.PN_BOT->show();
        if (picker.ShowModal() != mrOk)
            return {};
        return gMensagensEnviadas;   // a copy: the list goes with the picker
    };
    // This class does not call it directly. spbIncluirMensagemClick passes it to
    // fgInsereMensagemNaSequencia, which uses it when it needs an answer from the user.
    PerguntaTexto = [this](const QString &titulo, const QString &texto) {
        return fgPerguntaTextoLivre(this, titulo, texto);
    };
    connect(spbIncluirMensagem, &QToolButton::clicked, this, [this] { spbIncluirMensagemClick(); });
    connect(spbExcluirMensagem, &QToolButton::clicked, this, [this] { spbExcluirMensagemClick(); });
    connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Receives the keys that the focused child did not use. Ctrl+Del ends here even when there is
// nothing to delete. The modifier is tested as a bit, so Ctrl+Shift+Del counts as well. Other keys
// go on to QDialog, which gives Enter and Escape their usual meaning.
void TfrmAlteracaoMensagens::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        if (spbExcluirMensagem->isEnabled())
            spbExcluirMensagemClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reads the messages in sequence order, which becomes the order of both the vector and the list.
// Mensagens is emptied first, so a repeated load does not add the same rows twice.
void TfrmAlteracaoMensagens::Carrega()
{
    m_carregado = true;
    Mensagens.clear();
    try {
        PoolQuery q;
        // The LEFT JOIN keeps a contract's link row even when the message it points to is absent,
        // so the row still appears in the list, with null message columns.
        q->sql(QStringLiteral("SELECT MSG.MSG_ISN, MSG.MSG_DES, MSC.MSC_NUM_SEQ FROM TAB_MSC MSC"
                              " LEFT JOIN TAB_MSG MSG ON MSG.MSG_ISN = MSC.MSG_ISN"
                              " WHERE MSC.CON_ISN = :pConIsn ORDER BY MSC.MSC_NUM_SEQ"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        for (; !q->eof(); q->next())
            Mensagens.push_back(TclMensagem{q->field(QStringLiteral("MSG_ISN")).asInteger(),
                                            q->field(QStringLiteral("MSG_DES")).asString(),
                                            q->field(QStringLiteral("MSC_NUM_SEQ")).asInteger()});
        stxDescricaoContrato->setText(DescricaoContrato);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
    // Runs after a failed read too, so the list and the delete button match whatever Mensagens
    // holds.
    mostraMensagens();
}

// Builds the list anew from the vector, so each change to Mensagens has to end with this call.
// Clearing the tree also removes the current item, and the user has to pick a row again before the
// next deletion.
void TfrmAlteracaoMensagens::mostraMensagens()
{
    lsvMensagem->clear();
    for (const TclMensagem &m : Mensagens) {
        auto *item = new QTreeWidgetItem(lsvMensagem);
        item->setText(0, m.Descricao);
        // Padded to two digits: sequence 3 shows as 03.
        item->setText(1, fgFormataZerosEsquerda(m.Sequencia, 2));
    }
    spbExcluirMensagem->setEnabled(!Mensagens.empty());
}

// The limit of three is tested twice: before the picker opens, to spare the user a choice that
// cannot be added, and again once the number of chosen messages is known.
void TfrmAlteracaoMensagens::spbIncluirMensagemClick()
{
    const QString limite = QStringLiteral("Cada contrato deve conter no máximo três mensagens !!");
    if (Mensagens.size() >= 3) {
        ui::showMessage(limite, kAtencao, ui::Icon::Error);
        return;
    }
    // With one message held and two chosen the sum is 3 and the choice goes on. With two held and
    // two chosen it is 4, and neither is added. The sum counts chosen messages before duplicates
    // are skipped.
    const std::vector<TclMensagem> escolhidas = EscolheMensagens();
    if (escolhidas.empty())
        return;
    // The choice is taken or refused as a whole.
    if (Mensagens.size() + escolhidas.size() > 3) {
        ui::showMessage(limite, kAtencao, ui::Icon::Error);
        return;
    }
    for (const TclMensagem &m : escolhidas) {
        // Compared by key, not by text. Messages placed earlier in this loop are already in
        // Mensagens, so a message chosen twice is also added once.
        if (std::any_of(Mensagens.begin(), Mensagens.end(),
                        [&m](const TclMensagem &j) { return j.IsnMensagem == m.IsnMensagem; }))
            continue;
        // A false result ends the loop: the remaining choices are dropped, and those placed before
        // it stay in the list.
        if (!fgInsereMensagemNaSequencia(Mensagens, m, PerguntaTexto))
            break;
    }
    mostraMensagens();
}

void TfrmAlteracaoMensagens::spbExcluirMensagemClick()
{
    // The shortcut can arrive while the list has rows but no current one, as happens right after a
    // redraw, so the enabled button alone does not prove that there is a row to delete.
    QTreeWidgetItem *atual = lsvMensagem->currentItem();
    if (!atual)
        return;
    const int linha = lsvMensagem->indexOfTopLevelItem(atual);
    if (linha < 0 || linha >= int(Mensagens.size()))
        return;
    // The preset answer is No, so an accidental Enter keeps the message.
    if (ui::ask(QStringLiteral("Confirma exclusão da mensagem selecionada ?"), kAtencao, ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    // The other messages keep their sequence numbers: removing number 2 from 1, 2 and 3 leaves 1
    // and 3. The table changes at bbtOKClick.
    Mensagens.erase(Mensagens.begin() + linha);
    mostraMensagens();
}

// Replaces the rows instead of comparing them: the contract's links are deleted and those in
// Mensagens inserted with new MSC_ISN keys, so the keys change even when the user altered nothing.
// An empty list leaves the contract without messages.
bool TfrmAlteracaoMensagens::bbtOKClick()
{
    try {
        // The old messages go only when the new ones are stored.
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("DELETE FROM TAB_MSC WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
        // fgInsereComNovoIsn passes the new key to the lambda. The lambda sets the SQL text and
        // all four parameters itself, so it does not depend on what the shared query held before,
        // be it the DELETE or the previous insert.
        for (const TclMensagem &m : Mensagens)
            fgInsereComNovoIsn(QStringLiteral("MSC"), [&](int isn) {
                q->sql(QStringLiteral("INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ)"
                                      " VALUES (:pMscIsn, :pConIsn, :pMsgIsn, :pSeq)"));
                q->param(QStringLiteral("pMscIsn")) = isn;
                q->param(QStringLiteral("pConIsn")) = IsnContrato;
                q->param(QStringLiteral("pMsgIsn")) = m.IsnMensagem;
                q->param(QStringLiteral("pSeq")) = m.Sequencia;
                q->execSql();
            });
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
    accept();
    return true;
}

// --- TfrmAlteracaoSeguroContraIncendio -----------------------------------------------------

TfrmAlteracaoSeguroContraIncendio::TfrmAlteracaoSeguroContraIncendio(QWidget *parent) : DialogoAlteracaoContrato(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoSeguroContraIncendio"));
    setWindowTitle(QStringLiteral("Alteração dos dados de Seguro Contra Incêndio"));
    // Also sets stxContrato, the label that later receives the contract's description.
    auto *caixa = caixaContratoAlteracao(stxContrato, this);
    // The item index is what gets stored in CON_TIP_SEG_INC, so changing the order of these labels
    // would change the meaning of stored rows.
    dbrgrIncendio = grupoAlteracao("dbrgrIncendio", QStringLiteral("Seguro Contra Incêndio"),
                                   {QStringLiteral("Não"), QStringLiteral("Sim")}, this, 2);
    pnVencimento = new QFrame(this);
    pnVencimento->setObjectName(QStringLiteral("pnVencimento"));
    dbedDatVenSeg = dataAlteracao("dbedDatVenSeg", pnVencimento);
    auto *venc = new QHBoxLayout(pnVencimento);
    venc->addWidget(rotuloAlteracao(QStringLiteral("Vencimento:"), pnVencimento));
    venc->addWidget(dbedDatVenSeg);
    venc->addStretch();
    // The due date matters just for "Sim". mostraEscolha and dbrgrIncendioClick show the panel
    // when index 1 is chosen.
    pnVencimento->hide();
    bbtOK = botaoAlteracao("bbtOK", QStringLiteral("&OK"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("&Cancelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    layout->addWidget(dbrgrIncendio);
    layout->addWidget(pnVencimento);
    layout->addStretch();
    layout->addLayout(fgLinhaBotoesRegistro(bbtOK, bbtCancelar));
    resize(420, 240);

    qryContrato.setObjectName(QStringLiteral("qryContrato"));
    qryContrato.sql(QStringLiteral("SELECT CON_ISN, CON_TIP_SEG_INC, CON_DAT_VEN_SEG_INC FROM TAB_CON WHERE CON_ISN = :pConIsn"));
    qryContrato.addField(QStringLiteral("CON_ISN"), FieldType::Integer, QString(), false);
    qryContrato.addField(QStringLiteral("CON_TIP_SEG_INC"), FieldType::Integer, QStringLiteral("Seguro Contra Incêndio"));
    qryContrato.addField(QStringLiteral("CON_DAT_VEN_SEG_INC"), FieldType::Date,
                         QStringLiteral("Vencimento de Seguro Contra Incêndio"), false)
        .editMask = QStringLiteral("99/99/9999;1;_");
    qryContrato.modifySql = QStringLiteral("UPDATE TAB_CON SET CON_TIP_SEG_INC = :CON_TIP_SEG_INC,"
                                           " CON_DAT_VEN_SEG_INC = :CON_DAT_VEN_SEG_INC WHERE CON_ISN = :OLD_CON_ISN");

    connect(dbrgrIncendio, &RadioGroup::itemIndexChanged, this, [this] { dbrgrIncendioClick(); });
    // editingFinished depends on Enter or a loss of focus, so bbtOKClick calls the same method
    // itself and does not rely on the signal having come first.
    connect(dbedDatVenSeg, &QLineEdit::editingFinished, this, [this] { dbedDatVenSegExit(); });
    connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Accept and reject both pass through here, which makes it the one place to close the data set.
// After a successful OK the row has been posted already, so nothing is lost then.
void TfrmAlteracaoSeguroContraIncendio::done(int resultado)
{
    qryContrato.close();   // changes not posted are lost
    QDialog::done(resultado);
}

// Closes the data set before binding the key, so a repeated load reads the row afresh. The row
// goes into edit state at once; if the contract is not found the data set stays open and empty, a
// case the other methods test for.
void TfrmAlteracaoSeguroContraIncendio::Carrega()
{
    m_carregado = true;
    try {
        qryContrato.close();
        qryContrato.param(QStringLiteral("pConIsn")) = IsnContrato;
        qryContrato.open();
        if (!qryContrato.isEmpty())
            qryContrato.edit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
    }
    mostraEscolha();
}

// Copies from the row to the widgets, the reverse of dbrgrIncendioClick and dbedDatVenSegExit.
// Without a row both values are null, and the dialog shows no choice and no date.
void TfrmAlteracaoSeguroContraIncendio::mostraEscolha()
{
    const QVariant tipo = qryContrato.active() && !qryContrato.isEmpty() ? qryContrato.value(QStringLiteral("CON_TIP_SEG_INC"))
                                                                       : QVariant();
    // Without the blocker, setting the index could run dbrgrIncendioClick and write the value just
    // read back into the row. Since that handler is silenced, the visibility of the panel has to
    // be set here as well.
    const QSignalBlocker bloqueio(dbrgrIncendio);
    // A stored 1 marks "Sim" and 0 marks "Não". Null or another code gives -1, which leaves both
    // unmarked instead of suggesting an answer.
    dbrgrIncendio->setItemIndex(tipo.isNull() ? -1 : tipo.toInt() == 1 ? 1 : tipo.toInt() == 0 ? 0 : -1);
    pnVencimento->setVisible(dbrgrIncendio->itemIndex() == 1);
    const QVariant data = qryContrato.active() && !qryContrato.isEmpty() ? qryContrato.value(QStringLiteral("CON_DAT_VEN_SEG_INC"))
                                                                       : QVariant();
    dbedDatVenSeg->setText(data.isNull() ? QString() : data.toDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Choosing "Não" hides the date but leaves it in the edit and in the row, so going back to "Sim"
// before OK shows it again. bbtOKClick is where it gets cleared.
void TfrmAlteracaoSeguroContraIncendio::dbrgrIncendioClick()
{
    const int i = dbrgrIncendio->itemIndex();
    pnVencimento->setVisible(i == 1);
    if (!qryContrato.active() || qryContrato.isEmpty() || i < 0)
        return;
    // A value can be set just in edit state, and the row may be back in Browse, for instance after
    // bbtOKClick has cancelled it.
    if (qryContrato.state() == DataSet::State::Browse)
        qryContrato.edit();
    qryContrato.setValue(QStringLiteral("CON_TIP_SEG_INC"), i);
}

// dataDoEdit separates three outcomes: no value for an empty mask, an invalid QDate for text such
// as 31/02/2024, and a valid date. False is returned for the second one alone and stops an OK in
// progress.
bool TfrmAlteracaoSeguroContraIncendio::dbedDatVenSegExit()
{
    if (!qryContrato.active() || qryContrato.isEmpty())
        return true;
    const std::optional<QDate> data = dataDoEdit(dbedDatVenSeg);
    if (data && !data->isValid()) {
        ui::showMessage(QStringLiteral("Data Inválida !!"), kErro, ui::Icon::Error);
        // The row still holds the last date that was accepted, so that is what replaces the
        // refused text.
        const QVariant antiga = qryContrato.value(QStringLiteral("CON_DAT_VEN_SEG_INC"));
        dbedDatVenSeg->setText(antiga.isNull() ? QString() : antiga.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        return false;
    }
    if (qryContrato.state() == DataSet::State::Browse)
        qryContrato.edit();
    qryContrato.setValue(QStringLiteral("CON_DAT_VEN_SEG_INC"), data ? QVariant(*data) : QVariant());
    return true;
}

bool TfrmAlteracaoSeguroContraIncendio::bbtOKClick()
{
    if (!qryContrato.active() || qryContrato.isEmpty())
        return false;
    if (qryContrato.state() == DataSet::State::Browse)
        qryContrato.edit();
    // "Não" stores a null due date whatever the hidden edit contains, so bad text left there
    // cannot block the OK. In the other cases, no choice included, the date is taken from the edit
    // and checked before going on.
    if (dbrgrIncendio->itemIndex() == 0)
        qryContrato.setValue(QStringLiteral("CON_DAT_VEN_SEG_INC"), QVariant());
    else if (!dbedDatVenSegExit())
        return false;
    if (!fgVerificaCamposObrigatorios(qryContrato.fields())) {
        // Cancelling drops both the choice and the date entered, and mostraEscolha then puts the
        // stored values back on screen. The row is in Browse afterwards, hence the edit call at
        // the top of this method and in the handlers.
        qryContrato.cancel();
        mostraEscolha();
        return false;
    }
    try {
        // The row and its event together; nothing is recorded for a refused OK.
        OwnedTransaction tx(DM_GER->DB);
        qryContrato.post();
        // The caption shown in the dialog becomes part of the event text, so what the opening
        // function puts in stxContrato ends up in the log.
        fgGravaEvento(4036, QStringLiteral("Alteracao de Dados de Seguro Contra Incêndio para o contrato ") + stxContrato->text(),
                      gPesIsnUsuario, 0, 3, IsnContrato);
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
        return false;
    }
    accept();
    return true;
}

// --- the search's ways in ------------------------------------------------------------------

bool fgAbreAlteracaoDescontoPontualidade(QWidget *dono, int conIsn, const QString &descricao)
{
    // The dialog lives on the stack and exec blocks until it closes, so its fields are set first:
    // showing it is what starts the load.
    TfrmalteracaoDescontoPontualidade dialogo(dono);
    dialogo.IsnContrato = conIsn;
    dialogo.lbContrato->setText(descricao);
    return dialogo.exec() == QDialog::Accepted;
}

bool fgAbreAlteracaoMensagens(QWidget *dono, int conIsn, const QString &descricao)
{
    return abreDialogoAlteracao<TfrmAlteracaoMensagens>(dono, conIsn, descricao);
}

bool fgAbreAlteracaoSeguroContraIncendio(QWidget *dono, int conIsn, const QString &descricao)
{
    TfrmAlteracaoSeguroContraIncendio dialogo(dono);
    dialogo.IsnContrato = conIsn;
    dialogo.stxContrato->setText(descricao);
    return dialogo.exec() == QDialog::Accepted;
}
