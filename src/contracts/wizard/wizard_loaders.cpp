// The page loaders of the contract wizard: each page is rebuilt from the database whenever
// it is shown (after every move and every activation of the window). A loader frees the
// records of its previous fill first and, for a contract that is only shown, disables the
// page's buttons that add or remove rows.

#include "contracts/wizard/wizard_loaders.h"

#include "contracts/renegotiation/negotiation_differences.h"
#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_shared.h"
#include "core/contracts/lookups_contracts.h"
#include "core/forms/combo_helpers.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "platform/db/dataset.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using assistente::kErro;
using assistente::kAtencao;
using assistente::editando;
using assistente::inteiro;

namespace {

const QString kFormatoValor = QStringLiteral("#,###,##0.00");

// Goes through QVariant, so a NULL column comes back as an invalid QDate instead of an error.
// Callers pass that on unchanged, and toString on an invalid date gives an empty text.
QDate dataDe(const DataSet &ds, const char *campo)
{
    return ds.value(QLatin1String(campo)).toDateTime().date();
}

// Raises a flag for the life of a scope (the wizard's handlers do not take a fill for the
// user's choice).
class Mostrando
{
public:
    // Keeps the value found on entry, so scopes can nest. With the flag already true, an inner
    // guard puts back true and only the outermost one returns it to false.
    explicit Mostrando(bool &sinal) : m_sinal(sinal), m_antes(sinal) { m_sinal = true; }
    ~Mostrando() { m_sinal = m_antes; }
    // A copy would restore the flag a second time, and possibly too early, when it is destroyed,
    // so copying is ruled out.
    Mostrando(const Mostrando &) = delete;
    Mostrando &operator=(const Mostrando &) = delete;

private:
    // A reference to the caller's flag, which must outlive the guard because the destructor writes
    // to it.
    bool &m_sinal;
    bool m_antes;
};

// A group that takes part or not: enabled with black text, or disabled with grey text.
void realca(QGroupBox *grupo, bool ativo)
{
    // Disabling the group disables the widgets inside it as well, so they need no calls of their
    // own.
    grupo->setEnabled(ativo);
    QPalette p = grupo->palette();
    // Setting a role without naming a colour group changes it for the active, inactive and
    // disabled states alike, so the chosen colour also holds while the group is disabled.
    p.setColor(QPalette::WindowText, ativo ? QColor(Qt::black) : QColor(Qt::gray));
    grupo->setPalette(p);
}

// The stored guarantee kind as the item of "Tipo de Fiança" (Normal 1, Seg. Fiança 2,
// Carta Fiança 3, Sem Fiança 0, Caução 4); -1 when none.
int itemFianca(const QVariant &tipo)
{
    // Must come before toInt(): a null QVariant converts to 0, which is the stored code of "Sem
    // Fiança", and a contract with no kind chosen would show item 3 instead of no item.
    if (tipo.isNull())
        return -1;
    switch (tipo.toInt()) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 0: return 3;
    case 4: return 4;
    default: return -1;
    }
}

} // namespace

QString fgTextoSimNao(bool sim)
{
    return sim ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// The record is hung on the new row and stays there until CarregaClientes frees it before the next
// fill. The pointer is read without a check, so it must not be null. CpfCnpj is shown as it
// stands: the caller has to format it beforehand, unlike in fgIncluiFiadorLista.
QTreeWidgetItem *fgIncluiClienteLista(QTreeWidget *lista, TRegPesEx *cliente)
{
    auto *item = new QTreeWidgetItem(lista);
    fgPenduraObjeto(item, cliente);
    item->setText(0, fgTextoSimNao(cliente->Titular == 1));
    item->setText(1, cliente->Nome);
    item->setText(2, cliente->CpfCnpj);
    // The check box repeats column 0: Titular 1 gives "Sim" and a checked box, any other value
    // "Não" and an empty one.
    item->setCheckState(0, cliente->Titular == 1 ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The record keeps the number unformatted, and the formatting is done here for display. The kind
// of person comes as a separate argument for that purpose. CarregaFianca frees the record before
// its next fill.
QTreeWidgetItem *fgIncluiFiadorLista(QTreeWidget *lista, TRegPesEx *fiador, int tipoPessoa)
{
    auto *item = new QTreeWidgetItem(lista);
    fgPenduraObjeto(item, fiador);
    item->setText(0, fiador->Nome);
    item->setText(1, fgExibeCpfCnpj(tipoPessoa, fiador->CpfCnpj));
    return item;
}

// Shows a charge already assigned to the contract. The columns are derived from the record's
// flags, so a change to the record does not appear until the row's texts are set again.
QTreeWidgetItem *fgIncluiEncargoAtribuido(QTreeWidget *lista, TRegEnc *encargo)
{
    auto *item = new QTreeWidgetItem(lista);
    fgPenduraObjeto(item, encargo);
    item->setText(0, encargo->Descricao);
    item->setText(1, encargo->ResponsavelCliente ? QStringLiteral("Cliente") : QStringLiteral("Proprietário"));
    item->setText(2, fgTextoSimNao(encargo->Criticado));
    item->setText(3, fgTextoSimNao(encargo->Antecipado));
    return item;
}

// ---------------------------------------------------------------------------------------
// Page 1: clients, referrer and receipt messages.

void TFRASSCONLV::CarregaClientes()
{
    // The records hang on the rows, so they are released while the rows can still lead to them,
    // before new rows are added.
    fgLiberaObjetosListView(lsvClientes);
    {
        PoolQuery q;
        // Client rows with a CLC_DAT_REN are left out. The inner join also drops a client row
        // whose person does not exist. Sorting by CLC_ISN keeps the list in the same order on
        // every reload.
        q->sql(QStringLiteral("SELECT CLC.CLC_ISN, CLC.PES_ISN, CLC.CLC_TIP_TIT, PES.PES_NOM, PES.PES_TIP_COD, "
                              "PES.PES_NUM_CPF_CGC FROM TAB_CLC CLC INNER JOIN TAB_PES PES ON PES.PES_ISN = CLC.PES_ISN "
                              "WHERE CLC.CON_ISN = :pContrato AND CLC.CLC_DAT_REN IS NULL ORDER BY CLC.CLC_ISN"));
        q->param(QStringLiteral("pContrato")) = gContratoAtual;
        q->open();
        for (; !q->eof(); q->next()) {
            const int tipoPessoa = q->field(QStringLiteral("PES_TIP_COD")).asInteger();
            // The number is formatted here, from the person's kind, because fgIncluiClienteLista
            // shows the record's text unchanged.
            auto *cliente = new TRegPesEx(q->field(QStringLiteral("CLC_ISN")).asInteger(),
                                          q->field(QStringLiteral("PES_ISN")).asInteger(),
                                          q->field(QStringLiteral("PES_NOM")).asString(),
                                          fgExibeCpfCnpj(tipoPessoa, q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString()),
                                          q->field(QStringLiteral("CLC_TIP_TIT")).asInteger());
            fgIncluiClienteLista(lsvClientes, cliente);
        }
    }
    const bool vivo = DM->ContratoVivo();
    btPesqCliente->setEnabled(vivo);
    btExcCliente->setEnabled(vivo);

    // The referrer.
    DataSet &c = DM->qryContratosLV;
    if (!c.active())
        DM->AbreContrato(IsnContrato);
    const int indicador = inteiro(c, "PES_ISN_IND");
    DataSet &ind = DM->qryInd;
    ind.close();
    ind.param(QStringLiteral("Pessoa")) = indicador;
    ind.open();
    // Both tests are needed: the contract may name no referrer, or name one that the query does
    // not find. Either way the field is emptied and its key set to 0, so that the referrer of an
    // earlier fill does not linger.
    if (indicador > 0 && !ind.isEmpty()) {
        // The property carries the person's key beside the visible name, so the two must be set
        // and cleared together.
        edIndicador->setProperty("Tag", inteiro(ind, "PES_ISN"));
        edIndicador->setText(ind.text(QStringLiteral("PES_NOM")));
    } else {
        edIndicador->setProperty("Tag", 0);
        edIndicador->clear();
    }
    ind.close();

    // The receipt messages, in their sequence.
    Mensagens.clear();
    {
        PoolQuery q;
        // The left join keeps a message row of the contract even when its MSG_ISN has no match in
        // TAB_MSG, so it still takes its place in the sequence.
        q->sql(QStringLiteral(
            "Select MSC.*, MSG.MSG_DES from TAB_MSC MSC             Left Join TAB_MSG MSG On (MSG.MSG_ISN = MSC.MSG_ISN)  Where MSC.CON_ISN = :PCON_ISN  Order by msc.msc_num_seq "));
        q->param(QStringLiteral("PCON_ISN")) = IsnContrato;
        q->open();
        for (; !q->eof(); q->next()) {
            TclMensagem m;
            m.IsnMensagem = q->field(QStringLiteral("MSG_ISN")).asInteger();
            m.Descricao = q->field(QStringLiteral("MSG_DES")).asString();
            m.Sequencia = q->field(QStringLiteral("MSC_NUM_SEQ")).asInteger();
            Mensagens.push_back(m);
        }
    }
    // Draws from Mensagens, so it comes after the list has been filled completely.
    mostraMensagens();
    btIncluiMensagem->setEnabled(vivo);
}

// ---------------------------------------------------------------------------------------
// Page 2: the properties.

void TFRASSCONLV::CarregaImoveisContrato()
{
    // The activity just chosen in the picker is not lost when the picker closes.
    if (gSelecionandoAtividade)
        return;
    Imoveis.clear();
    // With FIN_ISN 1 the activity columns are ignored, even if an activity row is stored for the
    // unit.
    const bool semAtividade = inteiro(DM->qryContratosLV, "FIN_ISN") == 1;
    {
        PoolQuery q;
        // The ATU_TIP_PRIN = 1 test belongs in the join condition. In the WHERE clause it would
        // drop each property without a principal activity. A unit with two principal activities
        // would appear twice, so one per unit is assumed.
        q->sql(QStringLiteral("SELECT UNC.UNC_ISN, UNC.UNC_VAL, UNC.UNC_VAL_DES, UNC.UNC_VAL_DES_PON, IMO.IMO_ISN, "
                              "IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, TIM.TIM_DES, TIM.TIM_DES_ABR, "
                              "ATU.ATU_ISN, ATC.ATC_ISN, ATC.ATC_NOM "
                              "FROM TAB_UNC UNC INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                              "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
                              "LEFT JOIN TAB_ATU ATU ON ATU.UNC_ISN = UNC.UNC_ISN AND ATU.ATU_TIP_PRIN = 1 "
                              "LEFT JOIN TAB_ATC ATC ON ATC.ATC_ISN = ATU.ATC_ISN "
                              "WHERE UNC.CON_ISN = :Contrato ORDER BY UNC.UNC_ISN"));
        q->param(QStringLiteral("Contrato")) = gContratoAtual;
        q->open();
        for (; !q->eof(); q->next()) {
            TRegImoEx i;
            i.UncIsn = q->field(QStringLiteral("UNC_ISN")).asInteger();
            i.ImoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            // Only the street is trimmed. Type "Casa", street "Rua A  ", number "10" and
            // complement "Fundos" give "Casa. Rua A 10 Fundos". An empty part still leaves its
            // separator.
            i.Descricao = q->field(QStringLiteral("TIM_DES")).asString() + QStringLiteral(". ")
                          + q->field(QStringLiteral("IMO_DES_LOG")).asString().trimmed() + QStringLiteral(" ")
                          + q->field(QStringLiteral("IMO_NUM_END")).asString() + QStringLiteral(" ")
                          + q->field(QStringLiteral("IMO_DES_COM")).asString();
            i.Valor = q->field(QStringLiteral("UNC_VAL")).asCurrency();
            i.Desconto = q->field(QStringLiteral("UNC_VAL_DES")).asCurrency();
            i.DescontoPontualidade = q->field(QStringLiteral("UNC_VAL_DES_PON")).asCurrency();
            if (!semAtividade && !q->field(QStringLiteral("ATU_ISN")).isNull()) {
                i.AtividadeUnidade = q->field(QStringLiteral("ATU_ISN")).asInteger();
                // -1 marks a unit that has an activity row but no matching entry in TAB_ATC, as
                // opposed to a unit with no activity row, whose fields keep their defaults.
                i.Atividade = q->field(QStringLiteral("ATC_ISN")).isNull() ? -1 : q->field(QStringLiteral("ATC_ISN")).asInteger();
                i.NomeAtividade = q->field(QStringLiteral("ATC_NOM")).asString();
            }
            Imoveis.push_back(i);
        }
    }
    // Runs in a second pass, once the query above is out of scope. The loop takes a reference so
    // that the result is stored in Imoveis and not in a copy.
    for (TRegImoEx &i : Imoveis)
        i.Garantido = VerificaGarantiaImovel(i);
    // The list and the total are produced from the finished Imoveis, so both calls have to follow
    // the fill and the guarantee check.
    MostraImoveis();
    CalculaValorTotalImoveis();
    btPesImoveis->setEnabled(DM->ContratoVivo());
}

// ---------------------------------------------------------------------------------------
// Page 3: the properties leaving the contract.

void TFRASSCONLV::mostraParcelasImoveis(const QString &cabecalho)
{
    lsbParcelasImoveis->clear();
    // An empty heading means "leave the column title alone". The branch that loads stored amounts
    // passes one, and the title set by an earlier calculation, if there was one, then stays.
    if (!cabecalho.isEmpty())
        lsbParcelasImoveis->headerItem()->setText(1, cabecalho);
    for (const ItemParcela &p : ParcelasImoveis) {
        auto *item = new QTreeWidgetItem(lsbParcelasImoveis);
        item->setText(0, p.Texto);
        item->setText(1, formatCurr(QStringLiteral("#,##0.00"), p.Parcela.Valor));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Serves two lists with different columns. With diferencas the row has a text and an amount in
// column 1; otherwise it has description, history and both dates in between, and the amount in
// column 5. The alignment has to follow the amount's column in each layout.
void TFRASSCONLV::mostraContas(QTreeWidget *lista, const ListaContasCancelamento &contas, bool diferencas)
{
    lista->clear();
    for (const ItemContaCancelamento &c : contas) {
        auto *item = new QTreeWidgetItem(lista);
        // An entry may have no account behind it. It is still listed, with its text and a zero
        // amount, and in the long layout columns 1 to 4 stay blank.
        const QString valor = formatCurr(QStringLiteral("###,###,##0.00"), c.Conta ? c.Conta->ValorOriginal : Currency());
        if (diferencas) {
            item->setText(0, c.Texto);
            item->setText(1, valor);
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            continue;
        }
        item->setText(0, c.Texto);
        if (c.Conta) {
            item->setText(1, c.Conta->Descricao);
            item->setText(2, c.Conta->Historico);
            item->setText(3, c.Conta->DataLancamento.toString(QStringLiteral("dd/MM/yyyy")));
            item->setText(4, c.Conta->DataVencimento.toString(QStringLiteral("dd/MM/yyyy")));
        }
        item->setText(5, valor);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TFRASSCONLV::CarregaImoveisExcluidosContrato()
{
    // Where the keys of the excluded properties are.
    {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT DISTINCT CHV.STC_ISN FROM TAB_CHV CHV INNER JOIN TAB_IMX IMX ON IMX.IMO_ISN = CHV.IMO_ISN "
                              "WHERE IMX.CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        if (q->eof()) {
            rdgChaveFica->setItemIndex(0);
        } else {
            // The stored codes are not consecutive, so they are mapped by hand: 1, 5 and 6 select
            // items 0, 1 and 2. Any other code leaves the present selection alone. Without a key
            // row the first item is chosen above.
            switch (q->field(QStringLiteral("STC_ISN")).asInteger()) {
            case 1: rdgChaveFica->setItemIndex(0); break;
            case 5: rdgChaveFica->setItemIndex(1); break;
            case 6: rdgChaveFica->setItemIndex(2); break;
            default: break;
            }
        }
    }
    // Placed after the key location, which is therefore refreshed even when there are no excluded
    // properties and nothing below runs.
    if (!VerificaImoveisExcluidos())
        return;

    const DataSet &c = DM->qryContratosLV;
    // Decides between computing and reading back. Past status 1 the stored amounts are always
    // used. Otherwise a directly opened contract asks the user, and in the remaining case the flag
    // keeps the value it already had, so it must be set before this page is loaded.
    if (inteiro(c, "CON_STA") > 1)
        gCalculaImoveisExcluidos = false;
    else if (AbertoDireto)
        gCalculaImoveisExcluidos =
            pergunta(QStringLiteral("Deseja calcular valores relativos aos imóveis excluídos do contrato ?"));

    // A snapshot of the contract's fields for the two routines below: the calculation takes the
    // whole record, the stored load just its Tipo.
    clContrato contrato;
    contrato.Isn = IsnContrato;
    contrato.Status = inteiro(c, "CON_STA");
    contrato.DataProposta = c.value(QStringLiteral("CON_DAT_PRO")).toDateTime();
    contrato.DataAprovacao = c.value(QStringLiteral("CON_DAT_APR")).toDateTime();
    contrato.Descricao = c.text(QStringLiteral("CON_NOM"));
    contrato.Tipo = inteiro(c, "TCN_ISN");
    const QDate proposta = dataDe(c, "CON_DAT_PRO");

    QString cabecalho;
    if (gCalculaImoveisExcluidos) {
        const bool ok = fgProcessaCancelamentoContrato(contrato, operacao_cancelamento::Renegociacao, cabecalho, proposta,
                                                       ParcelasImoveis, ContasImoveis);
        // The lists are drawn before the result is examined, so whatever was gathered up to a
        // failure is visible behind the error message.
        mostraParcelasImoveis(cabecalho);
        mostraContas(lsvContasImoveis, ContasImoveis, false);
        if (!ok)
            ui::showMessage(QStringLiteral("Ocorreu um erro enquanto o sistema tentava carregar os ") + QLatin1Char('\n')
                                + QStringLiteral("imóveis excluídos da renegociação !!"),
                            kErro, ui::Icon::Error);
    } else {
        // The amounts stored by the last save. The answer stays no: the next load (after a
        // dialog closes, say) shows the stored amounts again instead of computing them anew
        // over what the user saved.
        gCalculaImoveisExcluidos = false;
        // Fills the same two lists as the calculation, so the display code does not depend on
        // where the amounts came from.
        const bool ok = fgCarregaImoveisExcluidos(IsnContrato, contrato.Tipo, ParcelasImoveis, proposta, ContasImoveis);
        mostraParcelasImoveis(QString());
        mostraContas(lsvContasImoveis, ContasImoveis, false);
        if (!ok)
            ui::showMessage(QStringLiteral("Ocorreu um erro enquanto tentava-se carregar os imóveis excluídos !!"), kErro,
                            ui::Icon::Error);
    }
}

// ---------------------------------------------------------------------------------------
// Page 4: the differences of earlier negotiations.

bool TFRASSCONLV::VerificaDiferencasNegociacoes()
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CAL_ISN FROM TAB_CAL WHERE CON_ISN = :pConIsn AND TPL_ISN = :pTplIsn"));
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    q->param(QStringLiteral("pTplIsn")) = kTipoLancamentoDiferencaNegociacao;
    q->open();
    // One matching row is enough, so nothing is read beyond the first position.
    // CarregaDiferencasNegociacoes uses the answer to avoid asking about entries that do not
    // exist.
    return !q->eof();
}

void TFRASSCONLV::CarregaDiferencasNegociacoes()
{
    DifNegociacoes.clear();
    lsvDifNegociacoes->clear();
    const DataSet &c = DM->qryContratosLV;
    // Works like the choice on the excluded properties page, with one more condition: the question
    // is put only if the contract has entries of this kind. With status 2, for example, the flag
    // is cleared and the stored entries are shown without asking. If neither branch applies, the
    // flag keeps its value.
    if (inteiro(c, "CON_STA") > 1) {
        gCalculaDiferencas = false;
    } else if (AbertoDireto && VerificaDiferencasNegociacoes()) {
        gCalculaDiferencas =
            ui::ask(QStringLiteral("Deseja calcular valores relativos as conta de dif. de negociações anteriores  ?"), kAtencao,
                    ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
            == ui::Answer::Yes;
    }
    const QDate proposta = dataDe(c, "CON_DAT_PRO");
    bool carregou = false;
    if (gCalculaDiferencas) {
        carregou = fgCalculaDiferencasNegociacao(IsnContrato, DifNegociacoes, proposta);
    } else {
        carregou = fgCarregaDiferencasNegociacao(IsnContrato, DifNegociacoes, proposta);
    }
    // Shows the entries before the error message, so a partly filled list is still displayed when
    // the load fails.
    mostraContas(lsvDifNegociacoes, DifNegociacoes, true);
    if (!carregou)
        ui::showMessage(QStringLiteral("Ocorreu um erro enquanto tentava-se carregar as contas de ") + QLatin1Char('\n')
                            + QStringLiteral("diferença de renegociações anteriores !!"),
                        kErro, ui::Icon::Error);
}

// ---------------------------------------------------------------------------------------
// Page 5: the guarantee.

void TFRASSCONLV::CarregaFianca()
{
    // Held until the method returns, because the radio groups and fields are set at several points
    // below and each of those changes could be taken for the user's choice.
    const Mostrando mostrando(m_mostrando);
    fgLiberaObjetosListView(lsvFiadores);
    DataSet &c = DM->qryContratosLV;
    if (!c.active())
        DM->AbreContrato(IsnContrato);
    const bool vivo = DM->ContratoVivo();
    if (vivo && !c.isEmpty()) {
        // A seasonal contract takes no guarantee, so the kind is forced to 0 while the contract
        // can still be changed. edit() is called just from Browse, since a record already being
        // edited or inserted accepts the value directly. The change is not posted here.
        if (inteiro(c, "TCN_ISN") == kTipoContratoTemporada) {
            if (c.state() == DataSet::State::Browse)
                c.edit();
            c.setValue(QStringLiteral("CON_TIP_FIA"), 0);
        }
        // Read after the seasonal override so that the field visibility below follows the forced
        // kind and not the one stored before.
        const QVariant tipo = c.value(QStringLiteral("CON_TIP_FIA"));
        DataSetField &campoTipo = c.fieldByName(QStringLiteral("CON_TIP_FIA"));
        DataSetField &emissao = c.fieldByName(QStringLiteral("CON_DAT_EMI_FIA"));
        DataSetField &vencimento = c.fieldByName(QStringLiteral("CON_DAT_VEN_FIA"));
        if (tipo.isNull()) {
            campoTipo.visible = false;
            emissao.visible = false;
            vencimento.visible = false;
        } else if (tipo.toInt() == 1) {
            emissao.visible = false;
            vencimento.visible = false;
        } else {
            emissao.visible = true;
            vencimento.visible = true;
        }
    }
    // Done for contracts that are only shown too, which is why it stands outside the block above.
    dbrgrTipoFianca->setItemIndex(itemFianca(c.value(QStringLiteral("CON_TIP_FIA"))));

    const int tipo = inteiro(c, "CON_TIP_FIA");
    if (tipo == 1) {
        realca(grbFiadores, true);
        realca(grbCaucao, false);
        PoolQuery q;
        // In the order they were stored.
        q->sql(QStringLiteral(
                   "SELECT FIA.FIA_ISN, PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC FROM TAB_FIA FIA LEFT JOIN TAB_PES PES ON FIA.PES_ISN = PES.PES_ISN  WHERE FIA.CON_ISN = :Contrato")
               + QStringLiteral(" ORDER BY FIA.FIA_ISN"));
        q->param(QStringLiteral("Contrato")) = gContratoAtual;
        q->open();
        for (; !q->eof(); q->next()) {
            // The number is passed unformatted because fgIncluiFiadorLista formats it. The final 0
            // is the Titular value, which the guarantor list does not display.
            auto *fiador = new TRegPesEx(q->field(QStringLiteral("FIA_ISN")).asInteger(),
                                         q->field(QStringLiteral("PES_ISN")).asInteger(),
                                         q->field(QStringLiteral("PES_NOM")).asString(),
                                         q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString(), 0);
            fgIncluiFiadorLista(lsvFiadores, fiador, q->field(QStringLiteral("PES_TIP_COD")).asInteger());
        }
    } else if (tipo == 4) {
        realca(grbFiadores, false);
        realca(grbCaucao, true);
        const int caucao = inteiro(c, "CON_TIP_CAU");
        // Codes 1 to 5 become items 0 to 4: a stored 3 selects item 2. Anything outside the range,
        // such as 0 or 6, gives -1, so no item is selected.
        rdgTipoCaucao->setItemIndex(caucao >= 1 && caucao <= 5 ? caucao - 1 : -1);
        memDescCaucao->setPlainText(c.text(QStringLiteral("CON_DES_CAU")));
        const QVariant valor = c.value(QStringLiteral("CON_VAL_CAU"));
        // NULL is kept apart from zero: an amount never entered shows an empty field, while a
        // stored zero is shown as a number.
        medValorCaucao->setText(valor.isNull() ? QString() : currToStr(valor.value<Currency>()));
    }
    btPesqFiadores->setEnabled(vivo);
    btExcFiador->setEnabled(vivo);
}

// ---------------------------------------------------------------------------------------
// Page 6: the charges.

void TFRASSCONLV::CarregaEncargos()
{
    fgLiberaObjetosListView(lsvEncargos);
    fgLiberaObjetosListView(lsvRespEncargos);
    // Sorting is off during the fill because a sorted QTreeWidget may move a row as soon as its
    // text is set, and would do the work again for each row. Turning it back on at the end sorts
    // once.
    lsvEncargos->setSortingEnabled(false);
    lsvRespEncargos->setSortingEnabled(false);
    {
        PoolQuery q;
        // Offers the charges that can still be assigned. NOT EXISTS removes those that the
        // contract already has, so a charge is in one list or the other, never in both.
        q->sql(QStringLiteral("SELECT TPL.TPL_ISN, TPL.TPL_DES FROM TAB_TPL TPL WHERE TPL.TPL_TIP_PODE_LANC = 1 AND TPL.TPL_TIP = 1 "
                              "AND NOT EXISTS (SELECT RPE.RPE_ISN FROM TAB_RPE RPE WHERE RPE.TPL_ISN = TPL.TPL_ISN "
                              "AND RPE.CON_ISN = :pConIsn) ORDER BY TPL.TPL_DES"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        for (; !q->eof(); q->next()) {
            // The first argument is 0 because the charge has no TAB_RPE row yet. The assigned
            // charges below carry their RPE_ISN there.
            auto *encargo = new TRegEnc(0, q->field(QStringLiteral("TPL_ISN")).asInteger(), false, false, false,
                                        q->field(QStringLiteral("TPL_DES")).asString());
            auto *item = new QTreeWidgetItem(lsvEncargos);
            fgPenduraObjeto(item, encargo);
            item->setText(0, encargo->Descricao);
        }
    }
    {
        PoolQuery q;
        // Does not repeat the two TPL filters of the first query: a charge already assigned stays
        // visible even if its kind can no longer be offered.
        q->sql(QStringLiteral(
            "SELECT RPE.RPE_ISN, TPL.TPL_ISN, TPL.TPL_DES, RPE.RPE_TIP_RES, RPE.RPE_TIP_ANT, RPE.RPE_TIP_CRI FROM TAB_TPL TPL, TAB_RPE RPE WHERE TPL.TPL_ISN = RPE.TPL_ISN AND CON_ISN = :CON_ISN"));
        q->param(QStringLiteral("CON_ISN")) = IsnContrato;
        q->open();
        for (; !q->eof(); q->next()) {
            // The flags go in as responsible, critical, anticipated, while the SELECT names them
            // in another order. They are all true/false values, so swapping two would compile
            // without complaint. RPE_TIP_RES 1 means the owner is responsible, and any other value
            // the client.
            auto *encargo = new TRegEnc(q->field(QStringLiteral("RPE_ISN")).asInteger(),
                                        q->field(QStringLiteral("TPL_ISN")).asInteger(),
                                        q->field(QStringLiteral("RPE_TIP_RES")).asInteger() != 1,
                                        q->field(QStringLiteral("RPE_TIP_CRI")).asInteger() == 1,
                                        q->field(QStringLiteral("RPE_TIP_ANT")).asInteger() == 1,
                                        q->field(QStringLiteral("TPL_DES")).asString());
            fgIncluiEncargoAtribuido(lsvRespEncargos, encargo);
        }
    }
    lsvEncargos->setSortingEnabled(true);
    lsvRespEncargos->setSortingEnabled(true);
    const bool vivo = DM->ContratoVivo();
    for (QWidget *w : std::initializer_list<QWidget *>{sbtEncargoProprietario, sbtEncargoCliente, bbtCritica, btExcEncargo})
        w->setEnabled(vivo);
}

// ---------------------------------------------------------------------------------------
// Page 7: the financial parameters.

void TFRASSCONLV::CarregaParametrosFinanceiros()
{
    // A different method from this one: the names differ in the case of the first letter.
    carregaParametrosFinanceiros();
    // A new contract has its titular since page 1 was saved.
    MostraTerceiroEnderecoCobranca();
    DataSet &c = DM->qryContratosLV;
    // Grace for fine and interest: up to a day of the month, a number of days, or none.
    const int ateDia = inteiro(c, "CON_NUM_DIA_CAR");
    const int dias = inteiro(c, "CON_QTD_DIA_CAR");
    // The day of the month wins when both columns are filled: with ateDia 10 and dias 5, "up to
    // day 10" is chosen. With 0 and 5 the number of days applies, and with both below 1 there is
    // no grace. In each case just the edit that belongs to the choice is enabled.
    if (ateDia < 1 && dias < 1) {
        rdbSemCarencia->setChecked(true);
        dbedDiaCarencia->setEnabled(false);
        dbedDiasCarencia->setEnabled(false);
    } else if (ateDia < 1) {
        rdbDias->setEnabled(true);
        rdbDias->setChecked(true);
        dbedDiasCarencia->setEnabled(true);
        dbedDiaCarencia->setEnabled(false);
    } else {
        rdbAteDia->setEnabled(true);
        rdbAteDia->setChecked(true);
        dbedDiaCarencia->setEnabled(true);
        dbedDiasCarencia->setEnabled(false);
    }
    // The withholding flag is refreshed only in a record already being edited; merely showing the
    // page does not start an edit.
    if (DM->ContratoVivo() && editando(c)) {
        const int irrf = fgVerificaRetencaoIRRF(IsnContrato) ? 1 : 0;
        // Writes when the value really changes, so an unchanged record is not touched. NULL has
        // its own test because an int cannot express it, and it could pass for a stored 0.
        if (inteiro(c, "CON_TIP_IRRF") != irrf || c.value(QStringLiteral("CON_TIP_IRRF")).isNull())
            c.setValue(QStringLiteral("CON_TIP_IRRF"), irrf);
    }
}

// ---------------------------------------------------------------------------------------
// Page 8: the rent plan.

void TFRASSCONLV::CarregaPlanoAluguel()
{
    // Needs both the parameter and the contract type. The same two columns are then captioned as a
    // number of instalments and the interval between them, where other rents have months and a due
    // day. The period is hidden because a seasonal plan counts in days.
    const bool temporada = gTrataAluguelTemporada && inteiro(DM->qryContratosLV, "TCN_ISN") == kTipoContratoTemporada;
    lbQtdParcelas->setText(temporada ? QStringLiteral("Qtd. Parcelas") : QStringLiteral("Qtde de meses do Contrato:"));
    lbDia->setText(temporada ? QStringLiteral("Intervalo entre parcelas:") : QStringLiteral("Dia:"));
    lbPeriodoPlano->setVisible(!temporada);
    // Looked up by name within the page, and skipped if there is no such combo there.
    if (auto *periodo = NB_ASS->widget(8)->findChild<QComboBox *>(QStringLiteral("dblckpPeriodoPlano")))
        periodo->setVisible(!temporada);
    carregaPlano();
    // Comes after carregaPlano because it may write the instalment count into DM->qryPlano.
    if (TemContratoPai)
        contaPlanoRenegociado();
}

// Gives a renegotiated contract its starting number of instalments, taken from the accounts of the
// parent. The count goes into the plan record, and only where none has been set.
void TFRASSCONLV::contaPlanoRenegociado()
{
    // The due dates of the parent's rent accounts on its properties: those still open (or
    // partly paid) and those paid.
    const QString base = QStringLiteral(
        "SELECT DISTINCT CCO.CCO_DAT_VEN FROM TAB_CCO CCO WHERE CCO.CON_ISN = :pConIsn AND CCO.TPL_ISN = 2 "
        "AND CCO.CCO_DAT_REN IS NULL AND CCO.IMO_ISN IN (SELECT UNC.IMO_ISN FROM TAB_UNC UNC WHERE UNC.CON_ISN = :pConIsn) ");
    int abertas = 0;
    {
        PoolQuery q;
        q->sql(base + QStringLiteral("AND CCO.CCO_TIP_QTD IN (0, 1)"));
        q->param(QStringLiteral("pConIsn")) = IsnContratoPai;
        q->open();
        for (; !q->eof(); q->next())
            ++abertas;
    }
    // Without any open due date there is nothing to carry over, so the user is told and the plan
    // stays as it was.
    if (abertas == 0) {
        ui::showMessage(QStringLiteral("Dados estão inconsistentes !!"), kErro, ui::Icon::Error);
        return;
    }
    int pagas = 0;
    {
        PoolQuery q;
        q->sql(base + QStringLiteral("AND CCO.CCO_TIP_QTD = 2"));
        q->param(QStringLiteral("pConIsn")) = IsnContratoPai;
        q->open();
        for (; !q->eof(); q->next())
            ++pagas;
    }
    Q_UNUSED(pagas);   // the paid ones are already settled by the parent: they do not carry over
    DataSet &plano = DM->qryPlano;
    // The count is written just when the user comes from the financial parameters, the contract
    // can still change and there is a plan row to receive it.
    if (!gVemParametrosFinanceiros || !DM->ContratoVivo() || !plano.active() || plano.isEmpty())
        return;
    // A quantity other than 0 is kept. This makes repeated loads harmless: after the first one
    // stores 7, say, later ones stop here, and a number typed by the user is not overwritten.
    if (inteiro(plano, "PLC_QTD") != 0)
        return;
    // A renegotiation issues the instalments its parent still has to issue: the parent's
    // count of open due dates (the paid ones are not issued again).
    if (!editando(plano))
        plano.edit();
    plano.setValue(QStringLiteral("PLC_QTD"), abertas);
    // Posted at once and not left pending, because CarregaResumo calls this path and then reads
    // the plan with a query of its own on TAB_PLC.
    plano.post();
}

void TFRASSCONLV::CarregaPlanoVenda()
{
}

// ---------------------------------------------------------------------------------------
// Page 9: the document model.

void TFRASSCONLV::CarregaComboModelos(QComboBox *combo, int tipo)
{
    PoolQuery q;
    // Restricts the choice to models of the contract's own type, so a stored model of another type
    // will not be found in the combo.
    q->sql(QStringLiteral("SELECT MOD_ISN, MOD_NOM FROM TAB_MOD Where  TCN_ISN = :pTcnIsn  order by mod_nom "));
    q->param(QStringLiteral("pTcnIsn")) = tipo;
    fgCarregaCombo(*q, combo, 7, 0);
}

// Selects the contract's model, opens that model's parameters and makes the first one current. The
// order matters: the parameters depend on the combo's selection, and the edit state and value
// depend on the current parameter.
void TFRASSCONLV::CarregaModeloDocumento()
{
    const Mostrando mostrando(m_mostrando);
    DataSet &c = DM->qryContratosLV;
    if (!c.active())
        DM->AbreContrato(IsnContrato);
    gModeloAtual = inteiro(c, "MOD_ISN");
    CarregaComboModelos(cbbNomeModelo, inteiro(c, "TCN_ISN"));
    // Starts from no selection, so that a contract without a model, or with one missing from the
    // list, does not appear to use the first entry.
    cbbNomeModelo->setCurrentIndex(-1);
    if (!c.value(QStringLiteral("MOD_ISN")).isNull()) {
        for (int i = 0; i < cbbNomeModelo->count(); ++i)
            if (fgChaveItemCombo(cbbNomeModelo, i) == gModeloAtual) {
                cbbNomeModelo->setCurrentIndex(i);
                break;
            }
    }

    DataSet &parametros = DM->qryParam;
    parametros.close();
    // The key is taken from the combo and not from the contract, so the parameters belong to the
    // model actually shown.
    parametros.param(QStringLiteral("MOD_ISN")) = fgPegaChaveCombo(cbbNomeModelo);
    parametros.open();
    const bool temParametros = !parametros.isEmpty();
    if (DM->ContratoVivo() || AbertoDireto) {
        NB_ASS->setEnabled(true);
        cbbNomeModelo->setEnabled(true);
        memLista->setEnabled(temParametros);
        memGenerico->setEnabled(temParametros);
    } else {
        cbbNomeModelo->setEnabled(false);
        // Without parameters both memos are disabled. With parameters their state is left as it is
        // here, and HabilitaEdicaoParametro runs afterwards.
        if (!temParametros) {
            memLista->setEnabled(false);
            memGenerico->setEnabled(false);
        }
    }
    parametros.first();
    // 0 stands for "no parameter" in both variables, which replaces the values left from the model
    // shown before. They are set ahead of HabilitaEdicaoParametro, which receives no arguments.
    gParametroAtual = temParametros ? inteiro(parametros, "PAR_ISN") : 0;
    gTipoParametroAtual = temParametros ? inteiro(parametros, "PAR_TIP") : 0;
    HabilitaEdicaoParametro();
    CarregaValorParametro(gParametroAtual, gTipoParametroAtual);
}

// ---------------------------------------------------------------------------------------
// Page 10: the summary of the instalments the approval will create.

void TFRASSCONLV::CarregaResumo()
{
    DataSet &c = DM->qryContratosLV;
    if (!c.active())
        DM->AbreContrato(IsnContrato);
    const int tipo = inteiro(c, "TCN_ISN");
    // The plan is loaded first because, for a renegotiated rent, that step may still store the
    // instalment count that the query below reads.
    if (tipo == kTipoContratoVenda)
        CarregaPlanoVenda();
    else
        CarregaPlanoAluguel();

    std::vector<clRegPlano> linhas;
    {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT PLC.PLC_QTD, PLC.PLC_VCT, PLC.PLC_DIA, PLC.PLC_VAL, PLC.PLC_SIG, PLC.PLC_TIP_FIX, "
                              "PER.PER_NUM FROM TAB_PLC PLC LEFT JOIN TAB_PER PER ON PER.PER_ISN = PLC.PER_ISN "
                              "WHERE PLC.CON_ISN = :pConIsn ORDER BY PLC.PLC_ISN"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        const Currency entrada = c.value(QStringLiteral("CON_VAL_ENT")).value<Currency>();
        // The down payment becomes a plan row of its own: one instalment, fixed, with no due day
        // or period, placed ahead of the others. It is added only when the plan has rows, so a
        // down payment alone gives an empty summary.
        if (!q->eof() && entrada > Currency()) {
            clRegPlano e;
            e.QtdParcelas = 1;
            e.DataInicial = dataDe(c, "CON_DAT_ENT");
            e.DiaVencimento = 0;
            e.Periodicidade = 0;
            e.Valor = entrada;
            e.ValorFixo = true;
            linhas.push_back(e);
        }
        // The discount belongs to the contract and not to the plan row, so each row of a rent gets
        // the same one. A sale gets zero.
        const Currency desconto = tipo == kTipoContratoVenda ? Currency() : c.value(QStringLiteral("CON_VAL_DES")).value<Currency>();
        for (; !q->eof(); q->next()) {
            clRegPlano p;
            p.QtdParcelas = q->field(QStringLiteral("PLC_QTD")).asInteger();
            p.DataInicial = q->field(QStringLiteral("PLC_VCT")).asDate();
            p.DiaVencimento = q->field(QStringLiteral("PLC_DIA")).asInteger();
            // A seasonal plan is spaced in days whatever period is stored. The other types use the
            // number from TAB_PER, which the left join leaves NULL when the row names no period.
            p.Periodicidade = tipo == kTipoContratoTemporada ? kPeriodicidadeDias : q->field(QStringLiteral("PER_NUM")).asInteger();
            p.Valor = q->field(QStringLiteral("PLC_VAL")).asCurrency();
            p.Desconto = desconto;
            p.Sigla = q->field(QStringLiteral("PLC_SIG")).asString();
            p.ValorFixo = q->field(QStringLiteral("PLC_TIP_FIX")).asInteger() == 1;
            linhas.push_back(p);
        }
    }
    // Cleared outside the test below, so a contract whose plan has become empty does not keep the
    // previous summary.
    Resumo.clear();
    lsbResumo->clear();
    if (!linhas.empty()) {
        gCalculoProporcional = inteiro(c, "CON_TIP_CAL") == 1;
        // Pro rata rent belongs to the rent kinds: a sale shows its plan rows as they are.
        fgGeraPlanoParcelas(gCalculoProporcional && tipo != kTipoContratoVenda, linhas, Resumo, dataDe(c, "CON_DAT_PRO"),
                            fgPegaDiaContratoOriginal(IsnContrato));
        int numero = 0;
        // Taken by reference: Gerada has to be set in the instalments kept in Resumo, not in
        // copies.
        for (ItemParcela &p : Resumo) {
            p.Parcela.Gerada = true;
            auto *item = new QTreeWidgetItem(lsbResumo);
            ++numero;
            // Padded to at least two digits: 7 becomes "07", while 120 stays "120".
            item->setText(0, QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')));
            item->setText(1, p.Parcela.Data.toString(QStringLiteral("dd/MM/yyyy")));
            item->setText(2, formatCurr(QStringLiteral("#,##0.00"), p.Parcela.Valor));
            item->setText(3, formatCurr(QStringLiteral("#,##0.00"), p.Parcela.Desconto));
            item->setText(4, fgTextoSimNao(p.Parcela.ValorFixo));
            item->setTextAlignment(0, Qt::AlignCenter);
            item->setTextAlignment(1, Qt::AlignCenter);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(4, Qt::AlignCenter);
        }
    }
    // Depends on status 2 alone, and not on ContratoVivo as the buttons of the other pages do.
    btGeraConta->setEnabled(inteiro(c, "CON_STA") == 2);
}
