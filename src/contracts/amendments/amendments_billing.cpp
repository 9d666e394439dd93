/*
 * Edits how one contract's instalments are paid and billed, through a dataset row held in edit
 * mode while the dialog is open. The opener sets the contract key and the captions, the first show
 * reads the row into the controls, and the click handlers keep the bank list and the address in
 * step with the choices. The bank fee goes into the row as it is toggled, while the payment place,
 * the bank and the billing address kind are written only on OK. Posting then runs the required
 * check and records the event before the row, inside one transaction.
 */
#include "contracts/amendments/amendments_billing.h"

#include "contracts/amendments/amendment_support.h"
#include "core/address/address_component.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace alteracao;

namespace {

// The specific-address fields, by what they hold.
const char *const kCamposEnderecoCobranca[] = {"CON_COD_LOC_COR", "CON_DES_LOG_COR", "CON_COD_LOG_COR", "CON_NUM_END_COR",
                                               "CON_DES_COM_COR", "CON_COD_BAI_COR", "CON_DES_BAI_COR", "CON_NUM_CEP_COR"};
// Those the required check reads for "Específico".
const char *const kCamposEnderecoObrigatorios[] = {"CON_COD_LOC_COR", "CON_DES_LOG_COR", "CON_NUM_END_COR", "CON_NUM_CEP_COR"};
// CON_TIP_END_COB code for each position of rdgEndCob, used in both directions: position 3 is
// stored as 5, and a stored 5 selects position 3. The order must follow the captions of the group.
constexpr int kCodigosEndCob[] = {1, 2, 3, 5};

} // namespace

// Builds the controls, describes the row to the dataset and connects the handlers. No contract is
// read here, because IsnContrato is set only after construction; FormActivate does the reading.
TfrmAlteraInstituicaoCobranca::TfrmAlteraInstituicaoCobranca(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlteraInstituicaoCobranca"));
    setWindowTitle(QStringLiteral("Alteração de instituição de cobrança"));

    auto *grbContrato = new QGroupBox(QStringLiteral("Nº do contrato selecionado"), this);
    edNumContrato = new QLineEdit(grbContrato);
    edNumContrato->setObjectName(QStringLiteral("edNumContrato"));
    edNumContrato->setReadOnly(true);
    (new QVBoxLayout(grbContrato))->addWidget(edNumContrato);
    auto *grbTitular = new QGroupBox(QStringLiteral("Inquilino / Comprador"), this);
    edNomeTitular = new QLineEdit(grbTitular);
    edNomeTitular->setObjectName(QStringLiteral("edNomeTitular"));
    edNomeTitular->setReadOnly(true);
    (new QVBoxLayout(grbTitular))->addWidget(edNomeTitular);

    // The position is also the stored CON_TIP_PGT, 0 for the institution and 1 for the agency, so
    // the captions cannot be reordered on their own.
    rdgLocalPagamento = grupoAlteracao("rdgLocalPagamento", QStringLiteral("Local de Pagamento"),
                                       {QStringLiteral("Instituição de Cobrança"), QStringLiteral("Na Administradora")}, this, 2);
    cbbBancos = new QComboBox(this);
    cbbBancos->setObjectName(QStringLiteral("cbbBancos"));
    // Other methods rely on these positions: SetaTitular changes the caption of 2, and 3 is the
    // one that enables the address and keeps its fields.
    rdgEndCob = grupoAlteracao("rdgEndCob", QStringLiteral("Endereço para cobrança"),
                               {QStringLiteral("Inquilino / Comprador"), QStringLiteral("Imóvel"), QStringLiteral("Comercial"),
                                QStringLiteral("Específico")},
                               this, 4);
    dbchkTaxaBancaria = new QCheckBox(QStringLiteral("Cobrar taxa bancária"), this);
    dbchkTaxaBancaria->setObjectName(QStringLiteral("dbchkTaxaBancaria"));
    clEndcorresp = new clEndereco(this);
    clEndcorresp->setObjectName(QStringLiteral("clEndcorresp"));

    bbtAvancar = botaoAlteracao("bbtAvancar", QStringLiteral("&OK"), this);
    bbtAvancar->setToolTip(QStringLiteral("Próxima tela"));
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("&Cancelar"), this);
    bbtCancelar->setToolTip(QStringLiteral("Cancela operação"));

    auto *pagamento = new QHBoxLayout;
    pagamento->addWidget(rdgLocalPagamento, 1);
    pagamento->addWidget(cbbBancos, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(dbchkTaxaBancaria);
    botoes->addStretch();
    botoes->addWidget(bbtAvancar);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbContrato);
    layout->addWidget(grbTitular);
    layout->addLayout(pagamento);
    layout->addWidget(rdgEndCob);
    layout->addWidget(clEndcorresp);
    layout->addLayout(botoes);

    qryContratoLV.setObjectName(QStringLiteral("qryContratoLV"));
    // The condition that is always true gives FormActivate a Where to which it can append its And.
    qryContratoLV.sql(QStringLiteral("SELECT CON_ISN, CON_NOM, CON_TIP_END_COB, BCO_ISN, CON_TIP_PGT, CON_TIP_TAX_BCO,"
                                     " CON_COD_LOC_COR, CON_DES_LOG_COR, CON_COD_LOG_COR, CON_NUM_END_COR, CON_DES_COM_COR,"
                                     " CON_COD_BAI_COR, CON_DES_BAI_COR, CON_NUM_CEP_COR FROM TAB_CON Where 1 = 1"));
    qryContratoLV.addField(QStringLiteral("CON_ISN"), FieldType::Integer, QString(), false);
    qryContratoLV.addField(QStringLiteral("CON_NOM"), FieldType::String, QStringLiteral("Nº do Contrato"), false).readOnly = true;
    qryContratoLV.addField(QStringLiteral("CON_TIP_END_COB"), FieldType::Integer, QStringLiteral("Endereço para cobrança"));
    qryContratoLV.addField(QStringLiteral("BCO_ISN"), FieldType::Integer, QStringLiteral("Instituição Bancária"));
    qryContratoLV.addField(QStringLiteral("CON_TIP_PGT"), FieldType::Integer, QStringLiteral("Tipo de pagamento"));
    qryContratoLV.addField(QStringLiteral("CON_TIP_TAX_BCO"), FieldType::Integer, QStringLiteral("Cobrar taxa bancária"), false);
    qryContratoLV.addField(QStringLiteral("CON_COD_LOC_COR"), FieldType::Integer, QStringLiteral("Localidade"), false);
    qryContratoLV.addField(QStringLiteral("CON_DES_LOG_COR"), FieldType::String, QStringLiteral("Logradouro"), false);
    qryContratoLV.addField(QStringLiteral("CON_COD_LOG_COR"), FieldType::Integer, QString(), false);
    qryContratoLV.addField(QStringLiteral("CON_NUM_END_COR"), FieldType::String, QStringLiteral("Número"), false);
    qryContratoLV.addField(QStringLiteral("CON_DES_COM_COR"), FieldType::String, QString(), false);
    qryContratoLV.addField(QStringLiteral("CON_COD_BAI_COR"), FieldType::Integer, QString(), false);
    qryContratoLV.addField(QStringLiteral("CON_DES_BAI_COR"), FieldType::String,
                           QStringLiteral("Bairro do endereco especifico para cobrança"), false);
    qryContratoLV.addField(QStringLiteral("CON_NUM_CEP_COR"), FieldType::Integer, QStringLiteral("CEP"), false);
    // The key appears only in the WHERE, as OLD_CON_ISN; the contract's key and number are not
    // updated here.
    qryContratoLV.modifySql = QStringLiteral(
        "UPDATE TAB_CON SET CON_TIP_END_COB = :CON_TIP_END_COB, BCO_ISN = :BCO_ISN, CON_TIP_PGT = :CON_TIP_PGT,"
        " CON_TIP_TAX_BCO = :CON_TIP_TAX_BCO, CON_COD_LOC_COR = :CON_COD_LOC_COR, CON_DES_LOG_COR = :CON_DES_LOG_COR,"
        " CON_COD_LOG_COR = :CON_COD_LOG_COR, CON_NUM_END_COR = :CON_NUM_END_COR, CON_DES_COM_COR = :CON_DES_COM_COR,"
        " CON_COD_BAI_COR = :CON_COD_BAI_COR, CON_DES_BAI_COR = :CON_DES_BAI_COR, CON_NUM_CEP_COR = :CON_NUM_CEP_COR"
        " WHERE CON_ISN = :OLD_CON_ISN");
    // Runs as part of post(). A failed required check returns false before the event is written,
    // so a refused change leaves no event 4035. The event's text takes the contract from
    // edNumContrato, which SetaNomeContrato must have filled by then.
    qryContratoLV.beforePost = [this](DataSet &ds) {
        if (!fgVerificaCamposObrigatorios(ds.fields()))
            return false;
        fgGravaEvento(4035, QStringLiteral("Alteracao de Instituicao de Cobranca do Contrato ") + edNumContrato->text(),
                      gPesIsnUsuario, 0, 3, IsnContrato);
        return true;
    };
    // The address component gets the dataset itself as its destination; bbtAvancarClick copies no
    // address values from it.
    clEndcorresp->DefineDestino(&qryContratoLV, CamposEndereco::correspondencia());

    connect(rdgLocalPagamento, &RadioGroup::itemIndexChanged, this, [this] { rdgLocalPagamentoClick(); });
    connect(rdgEndCob, &RadioGroup::itemIndexChanged, this, [this] { rdgEndCobClick(); });
    connect(dbchkTaxaBancaria, &QCheckBox::toggled, this, [this](bool marcado) {
        // Outside edit mode, as when the contract was not found, there is no row to write to and
        // the toggle is ignored.
        if (qryContratoLV.state() == DataSet::State::Edit)
            qryContratoLV.setValue(QStringLiteral("CON_TIP_TAX_BCO"), marcado ? 1 : 0);
    });
    connect(bbtAvancar, &QPushButton::clicked, this, [this] { bbtAvancarClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, [this] {
        // Drops the pending edit, including a bank fee already written by its toggle, before the
        // dialog closes.
        if (qryContratoLV.state() == DataSet::State::Edit)
            qryContratoLV.cancel();
        reject();
    });
    // Sets the address to match the initial choice, before a contract is read.
    rdgEndCobClick();
}

void TfrmAlteraInstituicaoCobranca::SetaNomeContrato(const QString &texto)
{
    // The upper-cased text is also what the history of event 4035 shows.
    edNumContrato->setText(texto.toUpper());
}

void TfrmAlteraInstituicaoCobranca::SetaNomeTitular(const QString &texto)
{
    edNomeTitular->setText(texto);
}

void TfrmAlteraInstituicaoCobranca::SetaTitular(int tipo)
{
    // Any kind but 1 gives "Comercial". Only the caption changes; the position is stored as code 3
    // either way.
    rdgEndCob->button(2)->setText(tipo == 1 ? QStringLiteral("Representante") : QStringLiteral("Comercial"));
}

void TfrmAlteraInstituicaoCobranca::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_ativado)
        FormActivate();
}

void TfrmAlteraInstituicaoCobranca::FormActivate()
{
    // Raised before the reading, so a failed read is not repeated, with its message, when the
    // dialog is shown again.
    m_ativado = true;
    try {
        qryContratoLV.close();
        // The condition stays in the SQL after the first call, so a second call must not append it
        // again.
        if (!qryContratoLV.sqlText().contains(QStringLiteral("CON_ISN = :pConIsn")))
            qryContratoLV.addSql(QStringLiteral("And CON_ISN = :pConIsn"));
        qryContratoLV.param(QStringLiteral("pConIsn")) = IsnContrato;
        qryContratoLV.open();
        // Returning here leaves the row out of edit mode, so OK finds nothing to store and just
        // closes the dialog.
        if (qryContratoLV.isEmpty()) {
            ui::showMessage(QStringLiteral("Verifique se um contrato foi selecionado !!"), kErro, ui::Icon::Error);
            return;
        }
        qryContratoLV.edit();
        {
            // Filling the controls must not pass for user input: unblocked, the check box would
            // write into the row just opened, and the group handlers would run before the bank
            // list is loaded. Both group handlers are called once at the end instead.
            const QSignalBlocker b1(rdgLocalPagamento);
            const QSignalBlocker b2(rdgEndCob);
            const QSignalBlocker b3(dbchkTaxaBancaria);
            // A null reads as 0, so a contract without a payment type shows the institution.
            rdgLocalPagamento->setItemIndex(qryContratoLV.value(QStringLiteral("CON_TIP_PGT")).toInt() != 0 ? 1 : 0);
            const int endereco = qryContratoLV.value(QStringLiteral("CON_TIP_END_COB")).toInt();
            // A code outside the table, such as 4, or 0 from a null, leaves no button chosen.
            int escolha = -1;
            for (int i = 0; i < 4; ++i)
                if (kCodigosEndCob[i] == endereco)
                    escolha = i;
            rdgEndCob->setItemIndex(escolha);
            dbchkTaxaBancaria->setChecked(qryContratoLV.value(QStringLiteral("CON_TIP_TAX_BCO")).toInt() == 1);
        }
        PoolQuery q;
        // The inner joins keep only the banks with a TAB_AGE row that has a TAB_COB row in turn.
        q->sql(QStringLiteral("SELECT BCO.BCO_ISN, BCO.BCO_NOM FROM TAB_BCO BCO"
                              " INNER JOIN TAB_AGE AGE ON AGE.BCO_ISN = BCO.BCO_ISN"
                              " INNER JOIN TAB_COB COB ON COB.AGE_ISN = AGE.AGE_ISN ORDER BY BCO.BCO_NOM, COB.COB_ISN"));
        fgCarregaCombo(*q, cbbBancos, 7, qryContratoLV.value(QStringLiteral("BCO_ISN")).toInt());
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
        return;
    }
    // TipoTitular is set after construction, so its caption is applied here and not in the
    // constructor.
    SetaTitular(TipoTitular);
    rdgEndCobClick();
    rdgLocalPagamentoClick();
}

// Shows the bank list only for payment at an institution and sets two visible flags in opposite
// ways: BCO_ISN is visible for the institution, CON_TIP_END_COB for the agency. The fields carry
// these flags when beforePost hands them to the required check.
void TfrmAlteraInstituicaoCobranca::rdgLocalPagamentoClick()
{
    const bool instituicao = rdgLocalPagamento->itemIndex() == 0;
    cbbBancos->setVisible(instituicao);
    // The list takes the focus only while the dialog is on screen.
    if (instituicao && isVisible())
        cbbBancos->setFocus();
    if (DataSetField *f = qryContratoLV.findField(QStringLiteral("BCO_ISN")))
        f->visible = instituicao;
    if (DataSetField *f = qryContratoLV.findField(QStringLiteral("CON_TIP_END_COB")))
        f->visible = !instituicao;
}

// Only position 3 opens the address for editing. The handler changes no field of the row: leaving
// "Específico" blanks the stored address only when OK is pressed.
void TfrmAlteraInstituicaoCobranca::rdgEndCobClick()
{
    const bool especifico = rdgEndCob->itemIndex() == 3;
    clEndcorresp->setEnabled(especifico);
    QPalette p = clEndcorresp->palette();
    p.setColor(QPalette::WindowText, especifico ? Qt::black : Qt::gray);
    p.setColor(QPalette::Text, especifico ? Qt::black : Qt::gray);
    clEndcorresp->setPalette(p);
}

// Works on the row that FormActivate left in edit mode: payment place and bank first, then the
// address kind, then the address fields, then the post. Since the dialog is accepted in every
// case, only the return value tells whether the change was stored.
bool TfrmAlteraInstituicaoCobranca::bbtAvancarClick()
{
    bool gravou = false;
    if (qryContratoLV.state() == DataSet::State::Edit) {
        bool segue = true;
        if (rdgLocalPagamento->itemIndex() == 1) {
            // BCO_ISN is not touched here, so the row keeps the bank it was read with.
            qryContratoLV.setValue(QStringLiteral("CON_TIP_PGT"), 1);
        } else {
            const int banco = chaveEscolhida(cbbBancos);
            if (banco == 0) {
                ui::showMessage(QStringLiteral("Campo \"Instituição de Cobrança\" é obrigatório !!"), kAtencao, ui::Icon::Error);
                // The edit is dropped and segue skips the rest, so payment at an institution is
                // never posted without a bank.
                qryContratoLV.cancel();
                segue = false;
            } else {
                qryContratoLV.setValue(QStringLiteral("BCO_ISN"), banco);
                qryContratoLV.setValue(QStringLiteral("CON_TIP_PGT"), 0);
            }
        }
        if (segue) {
            const int escolha = rdgEndCob->itemIndex();
            // Position 2 stores 3 and position 3 stores 5. With nothing chosen the index is -1, so
            // the field gets a null instead of a read outside the table.
            qryContratoLV.setValue(QStringLiteral("CON_TIP_END_COB"),
                                   escolha >= 0 ? QVariant(kCodigosEndCob[escolha]) : QVariant());
            const bool especifico = escolha == 3;
            if (!especifico) {
                // An earlier specific address is wiped when another kind is chosen: the integer
                // fields, CON_NUM_CEP_COR among them, become 0, the text field CON_NUM_END_COR
                // becomes "0" and the other texts become empty.
                for (const char *campo : kCamposEnderecoCobranca) {
                    DataSetField &f = qryContratoLV.fieldByName(QLatin1String(campo));
                    f.visible = false;
                    qryContratoLV.setValue(QLatin1String(campo),
                                           f.type == FieldType::Integer ? QVariant(0)
                                           : QLatin1String(campo) == QLatin1String("CON_NUM_END_COR") ? QVariant(QStringLiteral("0"))
                                                                                                      : QVariant(QString()));
                }
            } else {
                // Must come before post(), because beforePost passes the fields to the required
                // check from there.
                for (const char *campo : kCamposEnderecoObrigatorios)
                    qryContratoLV.fieldByName(QLatin1String(campo)).visible = true;
            }
            try {
                // The row and its event together.
                OwnedTransaction tx(DM_GER->DB);
                // beforePost writes the event during this call, so the transaction has to be open
                // already. An exception skips the commit and leaves gravou false.
                gravou = qryContratoLV.post();
                tx.commit();
            } catch (const std::exception &e) {
                fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
                ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
            }
        }
    }
    accept();
    return gravou;
}

void fgAbreAlteraInstituicaoCobranca(QWidget *dono, int conIsn, int tipoTitular, const QString &descricaoContrato,
                                     const QString &nomeTitular)
{
    // The state goes in before exec(), since showing the dialog starts the reading with
    // IsnContrato. The function returns nothing, so its caller is not told whether a change was
    // stored.
    TfrmAlteraInstituicaoCobranca dialogo(dono);
    dialogo.IsnContrato = conIsn;
    dialogo.TipoTitular = tipoTitular;
    dialogo.SetaNomeContrato(descricaoContrato);
    dialogo.SetaNomeTitular(nomeTitular);
    dialogo.exec();
}
