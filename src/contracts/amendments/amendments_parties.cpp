/*
 * Two modal dialogs change the people and guarantees behind a contract: one edits the guarantee
 * type with its guarantors, letter or deposit data, the other replaces the tenant. Both take
 * persons from a replaceable picker and hold the choice in memory until it is confirmed. In the
 * guarantee dialog the chosen type drives everything: it decides which group is enabled, which
 * fields are nulled and whether guarantor rows survive the save. The tenant dialog closes the old
 * tenant's link, adds a new one and moves the accounts still to fall due. Each save runs in one
 * transaction opened by the confirm method, and its helper reports failure by throwing.
 */
#include "contracts/amendments/amendments_parties.h"

#include "contracts/amendments/amendment_support.h"
#include "core/forms/base_forms.h"
#include "core/forms/record_dialog.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace alteracao;

namespace {

// The kinds in the order of the radio group.
constexpr int kTiposFianca[] = {1, 2, 3, 0, 4};

// The way back from a stored type to a radio button, as the two orders differ: type 3 is at index
// 2 and type 0 at index 3. An unknown type such as 7 gives -1, which marks no button. The bound of
// 5 has to match the length of kTiposFianca.
int indiceTipoFianca(int tipo)
{
    for (int i = 0; i < 5; ++i)
        if (kTiposFianca[i] == tipo)
            return i;
    return -1;
}

// Grey caption for a disabled group, black for an enabled one.
void habilitaGrupoFianca(QGroupBox *grupo, bool habilita)
{
    grupo->setEnabled(habilita);
    grupo->setStyleSheet(habilita ? QStringLiteral("QGroupBox { color: black; }") : QStringLiteral("QGroupBox { color: grey; }"));
}

// Builds the default picker that both dialogs start with. A denied permission and a cancelled
// search both give an empty vector. TomaPessoas hands the chosen persons over as unique_ptr
// values, so they outlive the picker, which is destroyed when the lambda returns.
EscolhePessoasFn pickerPessoas()
{
    return [](QWidget *dono) -> std::vector<std::unique_ptr<TRegPes>> {
        if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
            return {};
        TFR_LOCPES picker(dono);
        picker.MostraPainelSelecao(true);
        picker.VerificaBloqueio = true;
        if (picker.ShowModal() != mrOk)
            return {};
        return picker.TomaPessoas();
    };
}

// The button belongs to pai through Qt's parent link, so the dialog members that point to it need
// no delete.
QToolButton *botaoPequenoPartes(const char *nome, const QString &texto, const QString &dica, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// Turns the out-parameter of PegaDescricao into a return value, so that mostraFiadores can use it
// inside an initializer.
QString descricaoFiador(TRegFia &fiador)
{
    QString texto;
    fiador.PegaDescricao(texto);
    return texto;
}

} // namespace

// --- TfrmAlteracaoDadosFianca --------------------------------------------------------------

TfrmAlteracaoDadosFianca::TfrmAlteracaoDadosFianca(QWidget *parent) : DialogoAlteracaoContrato(parent), EscolhePessoas(pickerPessoas())
{
    setObjectName(QStringLiteral("frmAlteracaoDadosFianca"));
    setWindowTitle(QStringLiteral("Alteração de Dados de Fiança"));
    lbContrato = rotuloAlteracao(QString(), this, "lbContrato");
    lbContrato->setAlignment(Qt::AlignCenter);

    auto *parametros = new QGroupBox(QStringLiteral("Parâmetros de Fiança"), this);
    // These labels follow the order of kTiposFianca: the fourth, "Sem Fiança", stands for type 0
    // and the fifth, "Caução", for type 4. Moving a label means moving its entry in the array.
    dbrgrTipoFianca = grupoAlteracao("dbrgrTipoFianca", QStringLiteral("Tipo de Fiança"),
                                     {QStringLiteral("Normal"), QStringLiteral("Seg. Fiança"), QStringLiteral("Carta Fiança"),
                                      QStringLiteral("Sem Fiança"), QStringLiteral("Caução")},
                                     parametros, 5);
    grbCartaSeguro = new QGroupBox(QStringLiteral("Dados para Carta e Seguro Fiança"), parametros);
    grbCartaSeguro->setObjectName(QStringLiteral("grbCartaSeguro"));
    dbedValidade = dataAlteracao("dbedValidade", grbCartaSeguro);
    dbedEmissao = dataAlteracao("dbedEmissao", grbCartaSeguro);
    dbedEmissor = new QLineEdit(grbCartaSeguro);
    dbedEmissor->setObjectName(QStringLiteral("dbedEmissor"));
    auto *carta = new QGridLayout(grbCartaSeguro);
    carta->addWidget(rotuloAlteracao(QStringLiteral("Validade"), grbCartaSeguro), 0, 0);
    carta->addWidget(dbedValidade, 1, 0);
    carta->addWidget(rotuloAlteracao(QStringLiteral("Dt. Emissão"), grbCartaSeguro), 0, 1);
    carta->addWidget(dbedEmissao, 1, 1);
    carta->addWidget(rotuloAlteracao(QStringLiteral("Emissor"), grbCartaSeguro), 0, 2);
    carta->addWidget(dbedEmissor, 1, 2);
    carta->setColumnStretch(2, 1);
    auto *param = new QVBoxLayout(parametros);
    param->addWidget(dbrgrTipoFianca);
    param->addWidget(grbCartaSeguro);

    grbFiadores = new QGroupBox(QStringLiteral("Fiadores do Contrato"), this);
    grbFiadores->setObjectName(QStringLiteral("grbFiadores"));
    lsvFiadores = new QTreeWidget(grbFiadores);
    lsvFiadores->setObjectName(QStringLiteral("lsvFiadores"));
    lsvFiadores->setRootIsDecorated(false);
    lsvFiadores->setHeaderLabels({QStringLiteral("Nome")});
    spbPesquisarFiador = botaoPequenoPartes("spbPesquisarFiador", QStringLiteral("..."), QStringLiteral("Pesquisar"), grbFiadores);
    spbExcluirFiador = botaoPequenoPartes("spbExcluirFiador", QStringLiteral("-"), QStringLiteral("Excluir"), grbFiadores);
    spbExcluirFiador->setEnabled(false);
    auto *fia = new QHBoxLayout(grbFiadores);
    fia->addWidget(lsvFiadores, 1);
    auto *fiaBotoes = new QVBoxLayout;
    fiaBotoes->addWidget(spbPesquisarFiador);
    fiaBotoes->addWidget(spbExcluirFiador);
    fiaBotoes->addStretch();
    fia->addLayout(fiaBotoes);

    grbCaucao = new QGroupBox(QStringLiteral("Dados da caução"), this);
    grbCaucao->setObjectName(QStringLiteral("grbCaucao"));
    // Here the stored code is the item index plus one, from 1 for "Pecuniária" to 5 for "Outro".
    // AplicaTipoFianca subtracts the one and gravaFianca adds it.
    rdgTipoCaucao = grupoAlteracao("rdgTipoCaucao", QStringLiteral("Tipo"),
                                   {QStringLiteral("Pecuniária"), QStringLiteral("Automóvel"), QStringLiteral("Imóvel"),
                                    QStringLiteral("Título Capitalização"), QStringLiteral("Outro")},
                                   grbCaucao);
    memDescricaoCaucao = new QPlainTextEdit(grbCaucao);
    memDescricaoCaucao->setObjectName(QStringLiteral("memDescricaoCaucao"));
    memDescricaoCaucao->setTabChangesFocus(true);
    medValorCaucao = new QLineEdit(grbCaucao);
    medValorCaucao->setObjectName(QStringLiteral("medValorCaucao"));
    // Limits the characters that can be typed, not the form of the number. Whether the text is an
    // amount is decided later by moedaDigitada.
    medValorCaucao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), this));
    auto *cau = new QGridLayout(grbCaucao);
    cau->addWidget(rdgTipoCaucao, 0, 0, 3, 1);
    cau->addWidget(rotuloAlteracao(QStringLiteral("Descrição:"), grbCaucao), 0, 1);
    cau->addWidget(memDescricaoCaucao, 1, 1);
    auto *valor = new QHBoxLayout;
    valor->addWidget(rotuloAlteracao(QStringLiteral("Valor:"), grbCaucao));
    valor->addWidget(medValorCaucao);
    cau->addLayout(valor, 2, 1);

    bbtConfirmar = botaoAlteracao("bbtConfirmar", QStringLiteral("&Confirmar"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("Ca&ncelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbContrato);
    layout->addWidget(parametros);
    layout->addWidget(grbFiadores, 1);
    layout->addWidget(grbCaucao);
    layout->addLayout(fgLinhaBotoesRegistro(bbtConfirmar, bbtCancelar));
    resize(640, 600);
    // The three groups start disabled and stay so for a contract without a known type;
    // AplicaTipoFianca enables the one that belongs to the type.
    habilitaGrupoFianca(grbCartaSeguro, false);
    habilitaGrupoFianca(grbFiadores, false);
    habilitaGrupoFianca(grbCaucao, false);

    qryContrato.setObjectName(QStringLiteral("qryContrato"));
    qryContrato.sql(QStringLiteral("SELECT CON_ISN, CON_TIP_FIA, CON_DAT_VEN_FIA, CON_DAT_EMI_FIA, CON_NOM_EMI, CON_TIP_CAU,"
                                   " CON_DES_CAU, CON_VAL_CAU FROM TAB_CON WHERE CON_ISN = :pConIsn"));
    qryContrato.addField(QStringLiteral("CON_ISN"), FieldType::Integer, QString(), false);
    qryContrato.addField(QStringLiteral("CON_TIP_FIA"), FieldType::Integer, QStringLiteral("Tipo de Fiança"), false);
    qryContrato.addField(QStringLiteral("CON_DAT_VEN_FIA"), FieldType::Date, QStringLiteral("Validade"), false);
    qryContrato.addField(QStringLiteral("CON_DAT_EMI_FIA"), FieldType::Date, QStringLiteral("Dt. Emissão"), false);
    qryContrato.addField(QStringLiteral("CON_NOM_EMI"), FieldType::String, QStringLiteral("Emissor"), false);
    qryContrato.addField(QStringLiteral("CON_TIP_CAU"), FieldType::Integer, QString(), false);
    qryContrato.addField(QStringLiteral("CON_DES_CAU"), FieldType::String, QString(), false);
    qryContrato.addField(QStringLiteral("CON_VAL_CAU"), FieldType::Currency, QString(), false);
    // All of these columns are written at each post, including those of types that were not
    // chosen. AplicaTipoFianca therefore nulls the dates and deposit fields that do not belong to
    // the current type.
    qryContrato.modifySql = QStringLiteral(
        "UPDATE TAB_CON SET CON_TIP_FIA = :CON_TIP_FIA, CON_DAT_VEN_FIA = :CON_DAT_VEN_FIA,"
        " CON_DAT_EMI_FIA = :CON_DAT_EMI_FIA, CON_NOM_EMI = :CON_NOM_EMI, CON_TIP_CAU = :CON_TIP_CAU,"
        " CON_DES_CAU = :CON_DES_CAU, CON_VAL_CAU = :CON_VAL_CAU WHERE CON_ISN = :OLD_CON_ISN");

    // Index -1 means that no button is marked and has no entry in kTiposFianca, so it must not
    // reach the array.
    connect(dbrgrTipoFianca, &RadioGroup::itemIndexChanged, this, [this](int i) {
        if (i >= 0)
            AplicaTipoFianca(kTiposFianca[i]);
    });
    fgEditaEmMaiusculas(dbedEmissor);
    connect(medValorCaucao, &QLineEdit::editingFinished, this, [this] { medValorCaucaoExit(); });
    // A click on a guarantor enables deletion, and each redraw by mostraFiadores disables it
    // again, since the rows are then new.
    connect(lsvFiadores, &QTreeWidget::itemClicked, this, [this] { spbExcluirFiador->setEnabled(lsvFiadores->currentItem()); });
    connect(spbPesquisarFiador, &QToolButton::clicked, this, [this] { spbPesquisarFiadorClick(); });
    connect(spbExcluirFiador, &QToolButton::clicked, this, [this] { spbExcluirFiadorClick(); });
    connect(bbtConfirmar, &QPushButton::clicked, this, [this] { bbtConfirmarClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmAlteracaoDadosFianca::~TfrmAlteracaoDadosFianca() = default;

// Fills the widgets from the contract row and then lets AplicaTipoFianca arrange them for the
// stored type. If the read fails or finds no row, the groups stay disabled and bbtConfirmarClick
// has nothing to store.
void TfrmAlteracaoDadosFianca::Carrega()
{
    m_carregado = true;
    try {
        qryContrato.close();
        qryContrato.param(QStringLiteral("pConIsn")) = IsnContrato;
        qryContrato.open();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
        return;
    }
    if (qryContrato.isEmpty())
        return;
    auto data = [this](const char *campo) {
        const QVariant v = qryContrato.value(QLatin1String(campo));
        return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    dbedValidade->setText(data("CON_DAT_VEN_FIA"));
    dbedEmissao->setText(data("CON_DAT_EMI_FIA"));
    dbedEmissor->setText(qryContrato.text(QStringLiteral("CON_NOM_EMI")));
    const QVariant tipo = qryContrato.value(QStringLiteral("CON_TIP_FIA"));
    const int indice = tipo.isNull() ? -1 : indiceTipoFianca(tipo.toInt());
    {
        // The signal is held back so that marking the button does not apply the type on its own;
        // that is done once, explicitly, below.
        const QSignalBlocker bloqueio(dbrgrTipoFianca);
        dbrgrTipoFianca->setItemIndex(indice);
    }
    // Has to follow the filling of the date edits: for types 2 and 3 their text is kept, for the
    // others it is emptied. A null or unknown type skips this, and the row then stays in Browse.
    if (indice >= 0)
        AplicaTipoFianca(kTiposFianca[indice]);
}

// Puts the row buffer and the widgets into the state of one guarantee type, both on load and when
// the user picks another. Nothing reaches the tables here. Fields of other types are nulled in the
// buffer, so leaving "Caução" and coming back shows an empty deposit, not the earlier one.
void TfrmAlteracaoDadosFianca::AplicaTipoFianca(int tipo)
{
    if (!qryContrato.active() || qryContrato.isEmpty())
        return;
    if (qryContrato.state() == DataSet::State::Browse)
        qryContrato.edit();
    qryContrato.setValue(QStringLiteral("CON_TIP_FIA"), tipo);
    auto nulos = [this](std::initializer_list<const char *> campos) {
        for (const char *c : campos)
            qryContrato.setValue(QLatin1String(c), QVariant());
    };
    // Emptying these widgets is more than cosmetic: gravaFianca stores the deposit kind whenever a
    // button is marked, whatever the guarantee type, so a mark left here would put a value back
    // into the nulled field.
    auto esvaziaCaucao = [this] {
        rdgTipoCaucao->setItemIndex(-1);
        memDescricaoCaucao->clear();
        medValorCaucao->clear();
    };
    const bool cartaSeguro = tipo == 2 || tipo == 3;
    habilitaGrupoFianca(grbFiadores, tipo == 1);
    habilitaGrupoFianca(grbCartaSeguro, cartaSeguro);
    habilitaGrupoFianca(grbCaucao, tipo == 4);
    switch (tipo) {
    case 1:
        nulos({"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA", "CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"});
        esvaziaCaucao();
        // Reads the guarantors from the table again, so persons added or removed but not confirmed
        // are forgotten when the user switches to another type and back.
        CarregaFiadores();
        break;
    case 2:
    case 3:
        // Empties the list in memory. The stored guarantor rows are deleted by gravaFianca, so
        // cancelling the dialog keeps them.
        Fiadores.clear();
        mostraFiadores();
        nulos({"CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"});
        esvaziaCaucao();
        break;
    case 4: {
        Fiadores.clear();
        mostraFiadores();
        nulos({"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA"});
        memDescricaoCaucao->setPlainText(qryContrato.text(QStringLiteral("CON_DES_CAU")));
        const QVariant valor = qryContrato.value(QStringLiteral("CON_VAL_CAU"));
        medValorCaucao->setText(valor.isNull() ? QString() : qryContrato.fieldByName(QStringLiteral("CON_VAL_CAU")).displayText());
        const QVariant tipoCaucao = qryContrato.value(QStringLiteral("CON_TIP_CAU"));
        // Null becomes 0, which lies outside the range of codes. Codes 1 to 5 become indexes 0 to
        // 4, so 3 marks "Imóvel"; 0, 6 or another value marks nothing.
        const int t = tipoCaucao.isNull() ? 0 : tipoCaucao.toInt();
        rdgTipoCaucao->setItemIndex(t >= 1 && t <= 5 ? t - 1 : -1);
        break;
    }
    default:
        // The callers here pass entries of kTiposFianca, which leaves type 0 for this branch. It
        // has no data of its own, so both dates and the deposit fields are nulled.
        nulos({"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA", "CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"});
        esvaziaCaucao();
        break;
    }
    // Brings the date edits in line with the date fields, which the branches above have nulled for
    // each type other than 2 and 3.
    if (!cartaSeguro) {
        dbedValidade->setText(QString());
        dbedEmissao->setText(QString());
    }
}

// Fills Fiadores with the stored guarantors, oldest key first. The LEFT JOIN keeps a guarantor
// whose person row is missing, with null name and document.
void TfrmAlteracaoDadosFianca::CarregaFiadores()
{
    Fiadores.clear();
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT FIA.FIA_ISN, FIA.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC"
                              " FROM TAB_FIA FIA LEFT JOIN TAB_PES PES ON PES.PES_ISN = FIA.PES_ISN"
                              " WHERE FIA.CON_ISN = :pConIsn ORDER BY FIA.FIA_ISN"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        for (; !q->eof(); q->next()) {
            auto fiador = std::make_unique<TRegFia>();
            // Two keys are kept apart: IsnFiador is the key of the link row, Isn that of the
            // person. Duplicate tests and the save go by Isn.
            fiador->IsnFiador = q->field(QStringLiteral("FIA_ISN")).asInteger();
            fiador->Isn = q->field(QStringLiteral("PES_ISN")).asInteger();
            fiador->Descricao = q->field(QStringLiteral("PES_NOM")).asString();
            fiador->Nome = fiador->Descricao;
            // Reduced to 0 or 1, the same two values that spbPesquisarFiadorClick assigns, so
            // loaded and added guarantors can be treated alike. The document is then formatted
            // according to it.
            fiador->Tipo = q->field(QStringLiteral("PES_TIP_COD")).asInteger() != 0 ? 1 : 0;
            fiador->CpfCnpj = fgExibeDocumento(q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString(), fiador->Tipo);
            Fiadores.push_back(std::move(fiador));
        }
    } catch (const std::exception &) {
        // The list stays as far as it got.
    }
    mostraFiadores();
}

// Rows are created in the order of Fiadores, because spbExcluirFiadorClick uses the row number as
// the index into it. Passing the tree to the constructor adds the item and gives the tree
// ownership.
void TfrmAlteracaoDadosFianca::mostraFiadores()
{
    lsvFiadores->clear();
    for (auto &f : Fiadores)
        new QTreeWidgetItem(lsvFiadores, QStringList{descricaoFiador(*f)});
    spbExcluirFiador->setEnabled(false);
}

// Adds the persons picked, possibly several, one by one. A person left out, as a duplicate, after
// a No or after a failed query, does not stop the others. The new entries are not in the table
// until gravaFianca inserts them.
void TfrmAlteracaoDadosFianca::spbPesquisarFiadorClick()
{
    std::vector<std::unique_ptr<TRegPes>> pessoas = EscolhePessoas(this);
    for (const auto &pessoa : pessoas) {
        // Compared by person key. Entries added earlier in this loop are already in Fiadores, so a
        // person picked twice is added once.
        if (std::any_of(Fiadores.begin(), Fiadores.end(), [&](const auto &f) { return f->Isn == pessoa->PesIsn; }))
            continue;
        try {
            PoolQuery q;
            // Looks for the person among the guarantors of other contracts. This contract is
            // excluded, so its own stored row for someone just removed from the list does not
            // raise the question when that person is added back.
            q->sql(QStringLiteral("SELECT FIA.FIA_ISN FROM TAB_FIA FIA INNER JOIN TAB_PES PES ON PES.PES_ISN = FIA.PES_ISN"
                                  " WHERE FIA.PES_ISN = :pPesIsn AND FIA.CON_ISN <> :pConIsn"));
            q->param(QStringLiteral("pPesIsn")) = pessoa->PesIsn;
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            q->open();
            // One row is enough to ask, and the preset answer is No, so a hasty Enter leaves the
            // person out.
            if (!q->eof()
                && ui::ask(pessoa->Nome + QStringLiteral(" já é fiador em outro contrato. Confirma inclusão ")
                               + QStringLiteral("deste fiador?"),
                           QStringLiteral("Atenção"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
                       != ui::Answer::Yes)
                continue;
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
            continue;
        }
        auto fiador = std::make_unique<TRegFia>();
        fiador->Isn = pessoa->PesIsn;
        fiador->Descricao = pessoa->Nome;
        fiador->Nome = pessoa->Nome;
        // A CPF has 11 digits and a CNPJ 14, so more than 11 digits after removing the punctuation
        // marks a company, type 1. An empty document counts as a person, type 0.
        fiador->Tipo = fgSomenteNumeros(pessoa->CpfCnpj).size() > 11 ? 1 : 0;
        fiador->CpfCnpj = pessoa->CpfCnpj;
        // Moves ownership into the list. IsnFiador is not assigned here because the link row does
        // not exist yet; gravaFianca sets it on insertion.
        Fiadores.push_back(std::move(fiador));
    }
    mostraFiadores();
}

// Takes the guarantor out of the list alone. The stored row goes at confirmation, when gravaFianca
// deletes the persons no longer listed.
void TfrmAlteracaoDadosFianca::spbExcluirFiadorClick()
{
    QTreeWidgetItem *atual = lsvFiadores->currentItem();
    // Without a current item the index is -1, so the range test below covers that case together
    // with a row beyond the vector.
    const int linha = atual ? lsvFiadores->indexOfTopLevelItem(atual) : -1;
    if (linha < 0 || linha >= int(Fiadores.size()))
        return;
    Fiadores.erase(Fiadores.begin() + linha);
    mostraFiadores();
}

// Tidies the display and refuses nothing: an amount that moedaDigitada can read is rewritten with
// two decimals, other text stays as typed. The refusal comes in gravaFianca, which reads the text
// again.
void TfrmAlteracaoDadosFianca::medValorCaucaoExit()
{
    if (medValorCaucao->text().trimmed().isEmpty())
        return;
    if (const std::optional<Currency> valor = moedaDigitada(medValorCaucao->text()))
        medValorCaucao->setText(formatCurr(QStringLiteral("#,##0.00"), *valor));
}

// Must run inside the caller's transaction, because it writes the contract row, the guarantors and
// the event in turn and signals failure just by throwing. The widget texts are checked before the
// post, so a bad date or amount stops it before the first write.
void TfrmAlteracaoDadosFianca::gravaFianca()
{
    if (qryContrato.state() == DataSet::State::Browse)
        qryContrato.edit();
    // The type comes from the row buffer, where AplicaTipoFianca put it, and not from the radio
    // group. A contract with a null type is read as 0.
    const int tipo = qryContrato.value(QStringLiteral("CON_TIP_FIA")).toInt();
    if (tipo == 2 || tipo == 3) {
        // Handles both date edits the same way: an empty mask stores null, a valid date is stored,
        // and other text throws with the text in the message.
        for (auto [edit, campo] : {std::pair{dbedValidade, "CON_DAT_VEN_FIA"}, std::pair{dbedEmissao, "CON_DAT_EMI_FIA"}}) {
            const std::optional<QDate> d = dataDoEdit(edit);
            if (d && !d->isValid())
                throw std::runtime_error(QStringLiteral("'%1' não é uma data válida").arg(edit->text()).toStdString());
            qryContrato.setValue(QLatin1String(campo), d ? QVariant(*d) : QVariant());
        }
    }
    qryContrato.setValue(QStringLiteral("CON_NOM_EMI"), dbedEmissor->text().isEmpty() ? QVariant() : QVariant(dbedEmissor->text()));
    if (tipo == 4) {
        // Text beyond 255 characters is cut off before it is stored.
        qryContrato.setValue(QStringLiteral("CON_DES_CAU"), memDescricaoCaucao->toPlainText().left(255));
        const QString texto = medValorCaucao->text().trimmed();
        // Empty text and unreadable text both end up without a value here. The test that follows
        // tells them apart: the first is stored as null, the second throws.
        const std::optional<Currency> valor = texto.isEmpty() ? std::optional<Currency>() : moedaDigitada(texto);
        if (!texto.isEmpty() && !valor)
            throw std::runtime_error(QStringLiteral("'%1' não é um valor válido").arg(texto).toStdString());
        qryContrato.setValue(QStringLiteral("CON_VAL_CAU"), valor ? QVariant::fromValue(*valor) : QVariant());
    } else {
        qryContrato.setValue(QStringLiteral("CON_DES_CAU"), QVariant());
        qryContrato.setValue(QStringLiteral("CON_VAL_CAU"), QVariant());
    }
    // With no button marked the field keeps what the row buffer holds. Otherwise the index is
    // turned back into the stored code, so "Imóvel" at index 2 becomes 3.
    if (rdgTipoCaucao->itemIndex() >= 0)
        qryContrato.setValue(QStringLiteral("CON_TIP_CAU"), rdgTipoCaucao->itemIndex() + 1);
    qryContrato.post();

    PoolQuery q;
    if (tipo != 1) {
        // Guarantors belong to type 1, so with another type all stored rows of the contract go.
        q->sql(QStringLiteral("DELETE FROM TAB_FIA WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
    } else {
        for (const auto &f : Fiadores) {
            // A guarantor already stored is left alone and so keeps its FIA_ISN; a new key is
            // taken just for persons who were not linked yet.
            q->sql(QStringLiteral("SELECT FIA_ISN FROM TAB_FIA WHERE CON_ISN = :pConIsn AND PES_ISN = :pPesIsn"));
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            q->param(QStringLiteral("pPesIsn")) = f->Isn;
            q->open();
            const bool existe = !q->eof();
            // The result is closed before the same query object is given the INSERT or the next
            // SELECT.
            q->close();
            if (existe)
                continue;
            // Runs the insert with a new key and keeps that key in the list entry. The lambda sets
            // the text and parameters itself, as q last held the existence test.
            f->IsnFiador = fgInsereComNovoIsn(QStringLiteral("FIA"), [&](int isn) {
                q->sql(QStringLiteral("INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (:pFiaIsn, :pConIsn, :pPesIsn)"));
                q->param(QStringLiteral("pFiaIsn")) = isn;
                q->param(QStringLiteral("pConIsn")) = IsnContrato;
                q->param(QStringLiteral("pPesIsn")) = f->Isn;
                q->execSql();
            });
        }
        // The kept keys begin with 0, so an empty list deletes every guarantor.
        QStringList marcadores{QStringLiteral(":pMantido0")};
        // Placeholders are generated because the number of guarantors varies. For persons 12 and
        // 30 the list becomes :pMantido0, :pMantido1, :pMantido2, bound below to 0, 12 and 30, and
        // guarantor rows of other persons are deleted. The i + 1 here and in the binding loop must
        // agree, as number 0 is taken.
        for (size_t i = 0; i < Fiadores.size(); ++i)
            marcadores << QStringLiteral(":pMantido%1").arg(i + 1);
        q->sql(QStringLiteral("DELETE FROM TAB_FIA WHERE CON_ISN = :pConIsn AND PES_ISN NOT IN (%1)")
                   .arg(marcadores.join(QStringLiteral(", "))));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->param(QStringLiteral("pMantido0")) = 0;
        for (size_t i = 0; i < Fiadores.size(); ++i)
            q->param(QStringLiteral("pMantido%1").arg(i + 1)) = Fiadores[i]->Isn;
        q->execSql();
    }
    // Recorded last, after the contract row and the guarantors were written without an exception.
    // The caption in lbContrato becomes part of the event text.
    fgGravaEvento(4028, QStringLiteral("Alteração de Dados de Fiança do Contrato ") + lbContrato->text(), gPesIsnUsuario, 0, 3,
                  IsnContrato);
}

bool TfrmAlteracaoDadosFianca::bbtConfirmarClick()
{
    if (!qryContrato.active() || qryContrato.isEmpty()) {
        accept();
        return false;
    }
    bool gravou = false;
    try {
        // Contract row, guarantors and event together; any failure keeps every row.
        OwnedTransaction tx(DM_GER->DB);
        gravaFianca();
        tx.commit();
        // Set after the commit, so it stays false when either the writing or the commit itself
        // throws.
        gravou = true;
    } catch (const std::exception &e) {
        ui::showMessage(QStringLiteral("Erro gravando dados ..") + QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
    }
    accept();
    return gravou;
}

// --- TfrmMudancaInquilino ------------------------------------------------------------------

TfrmMudancaInquilino::TfrmMudancaInquilino(QWidget *parent) : DialogoAlteracaoContrato(parent), EscolhePessoas(pickerPessoas())
{
    setObjectName(QStringLiteral("frmMudancaInquilino"));
    setWindowTitle(QStringLiteral("Mudança de Inquilino de Contrato de Locação"));
    lbContrato = rotuloAlteracao(QString(), this, "lbContrato");
    lbContrato->setAlignment(Qt::AlignCenter);
    auto *grupo = new QGroupBox(QStringLiteral("Inquilino"), this);
    edInquilino = new QLineEdit(grupo);
    edInquilino->setObjectName(QStringLiteral("edInquilino"));
    // The name can be set just by the load, the search and the clear button, which keeps the text
    // shown and IsnInquilino on the same person.
    edInquilino->setReadOnly(true);
    spbPesquisarInquilino = botaoPequenoPartes("spbPesquisarInquilino", QStringLiteral("..."), QStringLiteral("Pesquisar"), grupo);
    spbLimparInquilino = botaoPequenoPartes("spbLimparInquilino", QStringLiteral("X"), QStringLiteral("Limpar"), grupo);
    auto *g = new QHBoxLayout(grupo);
    g->addWidget(edInquilino, 1);
    g->addWidget(spbPesquisarInquilino);
    g->addWidget(spbLimparInquilino);
    bbtConfirmar = botaoAlteracao("bbtConfirmar", QStringLiteral("&Confirmar"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("Ca&ncelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbContrato);
    layout->addWidget(grupo);
    layout->addStretch();
    layout->addLayout(fgLinhaBotoesRegistro(bbtConfirmar, bbtCancelar));
    resize(480, 170);
    edInquilino->setFocus();
    connect(spbPesquisarInquilino, &QToolButton::clicked, this, [this] { spbPesquisarInquilinoClick(); });
    connect(spbLimparInquilino, &QToolButton::clicked, this, [this] { spbLimparInquilinoClick(); });
    connect(bbtConfirmar, &QPushButton::clicked, this, [this] { bbtConfirmarClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the current tenant, the link row with CLC_TIP_TIT 1; if there are several, the one with
// the lowest key. Without such a row the edit and IsnInquilino are left as they are.
void TfrmMudancaInquilino::Carrega()
{
    m_carregado = true;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CLC.PES_ISN, PES.PES_NOM FROM TAB_CLC CLC LEFT JOIN TAB_PES PES ON PES.PES_ISN = CLC.PES_ISN"
                              " WHERE CLC.CON_ISN = :pConIsn AND CLC.CLC_TIP_TIT = 1 ORDER BY CLC.CLC_ISN"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        if (!q->eof()) {
            edInquilino->setText(q->field(QStringLiteral("PES_NOM")).asString().toUpper());
            IsnInquilino = q->field(QStringLiteral("PES_ISN")).asInteger();
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
}

void TfrmMudancaInquilino::spbPesquisarInquilinoClick()
{
    // The picker may return several persons, but a contract gets one tenant here, so the last of
    // them is used. An empty result means cancelled and keeps the tenant shown.
    std::vector<std::unique_ptr<TRegPes>> pessoas = EscolhePessoas(this);
    if (pessoas.empty())
        return;
    edInquilino->setText(pessoas.back()->Nome.toUpper());
    IsnInquilino = pessoas.back()->PesIsn;
}

// Key 0 stands for no tenant. It does not remove anyone from the contract: bbtConfirmarClick
// refuses it and asks for a tenant.
void TfrmMudancaInquilino::spbLimparInquilinoClick()
{
    edInquilino->clear();
    IsnInquilino = 0;
}

// Swaps the tenant in fixed steps: close the old link and record it, insert the new link and
// record it, then move the accounts. It needs an open transaction around it, since a failure in a
// late step would otherwise leave the contract with its old link closed and its accounts unmoved.
void TfrmMudancaInquilino::trocaInquilino()
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CLC_ISN, PES_ISN FROM TAB_CLC WHERE CON_ISN = :pConIsn AND CLC_TIP_TIT = 1 ORDER BY CLC_ISN"));
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    q->open();
    if (!q->eof()) {
        // Both values are copied before the query is closed, because q is reused for the update
        // and the old tenant's key is still needed for the event.
        const int clcIsn = q->field(QStringLiteral("CLC_ISN")).asInteger();
        const int antigo = q->field(QStringLiteral("PES_ISN")).asInteger();
        q->close();
        // The old link is kept, not deleted: its CLC_TIP_TIT goes to 0 and it receives the
        // server's date, so the contract still shows who was tenant before.
        q->sql(QStringLiteral("UPDATE TAB_CLC SET CLC_TIP_TIT = 0, CLC_DAT_REN = :pHoje WHERE CLC_ISN = :pClcIsn"));
        q->param(QStringLiteral("pHoje")) = fgPegaDataServidor();
        q->param(QStringLiteral("pClcIsn")) = clcIsn;
        q->execSql();
        fgGravaEvento(4031,
                      QStringLiteral("Exclusão do inquilino ") + fgPegaNomePessoa(antigo) + QStringLiteral(" do contrato de locação ")
                          + lbContrato->text(),
                      gPesIsnUsuario, 0, 3, IsnContrato);
    }
    // When there was no tenant to replace, the SELECT is still open at this point and has to be
    // closed before q takes the INSERT.
    q->close();
    // A new link row is added even for someone who was tenant of this contract earlier; the old
    // row with CLC_TIP_TIT 0 is not revived. The 1 in the VALUES list makes the new row the one
    // that Carrega will find.
    fgInsereComNovoIsn(QStringLiteral("CLC"), [&](int isn) {
        q->sql(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CLC_TIP_TIT, PES_ISN, CON_ISN, CLC_TIP_ATV)"
                              " VALUES (:pClcIsn, 1, :pPesIsn, :pConIsn, 0)"));
        q->param(QStringLiteral("pClcIsn")) = isn;
        q->param(QStringLiteral("pPesIsn")) = IsnInquilino;
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
    });
    fgGravaEvento(4029,
                  QStringLiteral("Inclusao do inquilino ") + fgPegaNomePessoa(IsnInquilino) + QStringLiteral(" no contrato de locação ")
                      + lbContrato->text(),
                  gPesIsnUsuario, 0, 3, IsnContrato);
    // Every account due from today on, of any entry type, paid or not.
    q->sql(QStringLiteral("UPDATE TAB_CCO SET PES_ISN = :pPesIsn WHERE CON_ISN = :pConIsn AND CCO_DAT_VEN >= :pHoje"));
    q->param(QStringLiteral("pPesIsn")) = IsnInquilino;
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    // The date comes from the server, not from the workstation, so a wrong local clock does not
    // shift the limit. Today is included: an account due today passes to the new tenant, one due
    // yesterday stays with the old.
    q->param(QStringLiteral("pHoje")) = fgPegaDataServidor();
    q->execSql();
}

// Refuses a missing tenant first, then a tenant who already holds the contract, and writes after
// both tests have passed. On each refusal or error it returns false with the dialog still open, so
// the user can choose again.
bool TfrmMudancaInquilino::bbtConfirmarClick()
{
    if (IsnInquilino == 0) {
        ui::showMessage(QStringLiteral("Campo \"inquilino\" é obrigatório !!"), kAtencao, ui::Icon::Error);
        return false;
    }
    try {
        // Checked before any transaction: a refusal leaves none open.
        PoolQuery q;
        // Same condition and order as in trocaInquilino, so the person compared here is the one
        // whose link would be closed there. Without this test, confirming an unchanged dialog
        // would close the tenant's link and open an identical one.
        q->sql(QStringLiteral("SELECT PES_ISN FROM TAB_CLC WHERE CON_ISN = :pConIsn AND CLC_TIP_TIT = 1 ORDER BY CLC_ISN"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        if (!q->eof() && q->field(QStringLiteral("PES_ISN")).asInteger() == IsnInquilino) {
            ui::showMessage(QStringLiteral("O inquilino informado já é titular deste contrato"), kAtencao, ui::Icon::Error);
            return false;
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro MudancaDeInquilino linha 208 .. ") + QString::fromUtf8(e.what()));
        return false;
    }
    // A separate try, entered once the check has passed. An exception from trocaInquilino leaves
    // the block before the commit and the dialog is not accepted.
    try {
        OwnedTransaction tx(DM_GER->DB);
        trocaInquilino();
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro MudancaDeInquilino linha 208 .. ") + QString::fromUtf8(e.what()));
        return false;
    }
    accept();
    return true;
}

// --- the search's ways in ------------------------------------------------------------------

bool fgAbreAlteracaoDadosFianca(QWidget *dono, int conIsn, const QString &descricao)
{
    // The key and caption are set before exec, because the load needs IsnContrato. The caption
    // serves twice, as the heading of the dialog and in the text of the recorded event.
    TfrmAlteracaoDadosFianca dialogo(dono);
    dialogo.IsnContrato = conIsn;
    dialogo.lbContrato->setText(descricao);
    return dialogo.exec() == QDialog::Accepted;
}

bool fgAbreMudancaInquilino(QWidget *dono, int conIsn, const QString &descricao)
{
    // Same sequence as for the guarantee dialog. Here Accepted is reached just after a successful
    // commit, so true means that the tenant was changed.
    TfrmMudancaInquilino dialogo(dono);
    dialogo.IsnContrato = conIsn;
    dialogo.lbContrato->setText(descricao);
    return dialogo.exec() == QDialog::Accepted;
}
