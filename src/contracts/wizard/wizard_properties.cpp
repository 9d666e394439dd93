// The administration-contract and same-owners checks of the properties page.

#include "contracts/wizard/wizard_properties.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_shared.h"
#include "core/nodes/editor_registry.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>

#include <set>

// Reads the type and status of the administration contract the property points to, then compares
// the type with the nature of the contract being built. Each failed test goes through the same
// lambda, which shows the reason and yields false, so a caller needs no message of its own.
bool fgVerificaContratoAdmImovel(int imoIsn, const QString &descricao, int natureza)
{
    const auto recusa = [](const QString &texto) {
        ui::showMessage(texto, QStringLiteral("Atenção"), ui::Icon::Error);
        return false;
    };
    PoolQuery q;
    q->sql(QStringLiteral(
        "SELECT CTA.CTA_TIP_CON, CTA.CTA_STA FROM TAB_CTA CTA, TAB_IMO IMO WHERE IMO.IMO_ISN = :IMO_ISN AND CTA.CTA_ISN = IMO.CTA_ISN"));
    q->param(QStringLiteral("IMO_ISN")) = imoIsn;
    q->open();
    // The join finds no row both when the property points to no administration contract and when
    // the property itself does not exist, so the two cases give the same message.
    if (q->eof())
        return recusa(QStringLiteral("O imóvel ") + descricao + QStringLiteral(" não possui contrato de administração."));
    if (q->field(QStringLiteral("CTA_STA")).asInteger() != 2)
        return recusa(QStringLiteral("O contrato de administração do imóvel ") + descricao
                      + QStringLiteral(" não está ativo."));
    // Type 2 passes for every nature; the others must match. With type 1 (sale) and nature 3
    // (rent) no clause holds, and the refusal names "venda", the kind that is covered. A nature
    // other than 2, 3 or 4 passes only with type 2.
    const int cobre = q->field(QStringLiteral("CTA_TIP_CON")).asInteger();
    if (cobre == 2 || (cobre == 0 && (natureza == 3 || natureza == 4)) || (cobre == 1 && natureza == 2))
        return true;
    return recusa(QStringLiteral("O imóvel ") + descricao + QStringLiteral(" possui ")
                  + QStringLiteral("contrato de administração para ")
                  + (cobre == 1 ? QStringLiteral("venda") : QStringLiteral("aluguel")));
}

// One query pairs every owner of the first property with every owner of the second, and the two
// columns are then gathered into separate sets. If either side has no owner the product is empty,
// which is why a single end-of-data test covers both.
bool fgMesmosProprietariosImoveis(int imoIsn1, int imoIsn2)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT DISTINCT PROP1.PES_ISN AS PES1, PROP2.PES_ISN AS PES2 "
                          "FROM TAB_PCT PROP1, TAB_PCT PROP2, TAB_IMO IMO1, TAB_IMO IMO2 "
                          "WHERE PROP1.CTA_ISN = IMO1.CTA_ISN AND PROP2.CTA_ISN = IMO2.CTA_ISN "
                          "AND IMO1.IMO_ISN = :IMO1_ISN AND IMO2.IMO_ISN = :IMO2_ISN"));
    q->param(QStringLiteral("IMO1_ISN")) = imoIsn1;
    q->param(QStringLiteral("IMO2_ISN")) = imoIsn2;
    q->open();
    if (q->eof())
        return false;
    std::set<int> primeiro;
    std::set<int> segundo;
    // The product repeats each owner once per owner on the other side, and the sets absorb that.
    // Owners {7, 9} against {9, 7} give four rows but two equal sets, so the answer is true; {7,
    // 9} against {7} differ and give false.
    for (; !q->eof(); q->next()) {
        primeiro.insert(q->field(QStringLiteral("PES1")).asInteger());
        segundo.insert(q->field(QStringLiteral("PES2")).asInteger());
    }
    return primeiro == segundo;
}

// Takes the selected property off the contract's list. In a renegotiation it may first record the
// exclusion in TAB_IMX; in a plain contract it only asks for confirmation. The list is changed
// last, so a database failure or a refusal in the plain case leaves it untouched.
void TFRASSCONLV::btExcImovelClick()
{
    QTreeWidgetItem *atual = lsvImoveis->currentItem();
    const int linha = atual ? lsvImoveis->indexOfTopLevelItem(atual) : -1;
    // Row n of the tree and element n of Imoveis describe the same property, so one index serves
    // both. The bounds test covers an empty selection (-1) and a row with no record behind it.
    if (linha < 0 || linha >= int(Imoveis.size()))
        return;
    const TRegImoEx imovel = Imoveis[size_t(linha)];
    // A parent contract key above zero is what marks a renegotiation. Without an active contract
    // dataset the click is treated as a plain contract.
    const bool renegociacao = DM && DM->qryContratosLV.active()
                              && assistente::inteiro(DM->qryContratosLV, "CON_ISN_PAI") > 0;
    // Answering No here does not cancel: the exclusion is not recorded in TAB_IMX, but the
    // property still leaves this contract's list below. Only the question of the plain contract
    // stops the removal.
    if (renegociacao) {
        const ui::Answer resposta =
            ui::ask(QStringLiteral("Excluir o imóvel ") + atual->text(0) + QStringLiteral(" de todas as negociações?"),
                    QStringLiteral("Atenção"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes);
        if (resposta == ui::Answer::Yes) {
            try {
                OwnedTransaction tx(DM_GER->DB);
                PoolQuery q;
                q->sql(QStringLiteral("SELECT IMX_ISN FROM TAB_IMX IMX WHERE IMO_ISN = :pImoIsn "));
                q->param(QStringLiteral("pImoIsn")) = imovel.ImoIsn;
                q->open();
                // A property already excluded keeps its row, which is moved to this contract with
                // its value set to zero; 0 means there is no row and one must be inserted. The key
                // is read before the query is closed and reused.
                const int existente = q->eof() ? 0 : q->field(QStringLiteral("IMX_ISN")).asInteger();
                q->close();
                if (existente > 0) {
                    q->sql(QStringLiteral("UPDATE TAB_IMX SET CON_ISN = :pConIsn, IMX_VAL = 0 WHERE IMX_ISN = :pImxIsn"));
                    q->param(QStringLiteral("pConIsn")) = IsnContrato;
                    q->param(QStringLiteral("pImxIsn")) = existente;
                    q->execSql();
                } else {
                    fgInsereComNovoIsn(QStringLiteral("IMX"), [&](int isn) {
                        PoolQuery ins;
                        ins->sql(QStringLiteral("INSERT INTO TAB_IMX (IMX_ISN, CTA_ISN, CON_ISN, IMO_ISN, IMX_VAL) "
                                                "VALUES (:pImxIsn, NULL, :pConIsn, :pImoIsn, 0)"));
                        ins->param(QStringLiteral("pImxIsn")) = isn;
                        ins->param(QStringLiteral("pConIsn")) = IsnContrato;
                        ins->param(QStringLiteral("pImoIsn")) = imovel.ImoIsn;
                        ins->execSql();
                    });
                }
                tx.commit();
            } catch (const std::exception &e) {
                // Nothing recorded, and the property stays listed.
                fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
                ui::showMessage(QString::fromUtf8(e.what()), assistente::kErro, ui::Icon::Error);
                return;
            }
        }
    } else if (ui::ask(QStringLiteral("Deseja excluir o imóvel selecionado deste contrato?"), QStringLiteral("Confirmação!!"),
                       ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
               != ui::Answer::Yes) {
        return;
    }
    // Both sides lose the same row so that their indexes stay aligned. takeTopLevelItem hands
    // ownership of the item to the caller, hence the delete. The total is computed after the
    // record is gone, and the button is disabled once nothing is left to remove.
    Imoveis.erase(Imoveis.begin() + linha);
    delete lsvImoveis->takeTopLevelItem(linha);
    CalculaValorTotalImoveis();
    if (Imoveis.empty())
        btExcImovel->setEnabled(false);
}

// Undoes an exclusion: the property gets a unit in this contract again, and its exclusion row and
// computed accounts are deleted. Memory and widgets are updated only after the commit, so a
// failure leaves the page showing what is stored.
void TFRASSCONLV::spbExcluirClick()
{
    if (ui::ask(QStringLiteral("Confirma retorno do imóvel p/lista de imóveis da renegociação ?"), assistente::kAtencao,
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    QTreeWidgetItem *atual = lsbParcelasImoveis->currentItem();
    const int linha = atual ? lsbParcelasImoveis->indexOfTopLevelItem(atual) : -1;
    if (linha < 0 || linha >= int(ParcelasImoveis.size()))
        return;
    // The key is copied because it is still needed after the commit, to find the property's
    // accounts.
    const int imoIsn = ParcelasImoveis[size_t(linha)].Parcela.IsnImovel;
    const int natureza = DM && DM->qryContratosLV.active() ? assistente::inteiro(DM->qryContratosLV, "TCN_ISN") : 0;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT IMO_VAL_ALU, IMO_VAL_VEN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();
        // Thrown into the handler below, so a missing property is logged and shown like a database
        // error. The price is read before the transaction opens, and nothing has been written yet.
        if (q->eof())
            throw std::runtime_error("Imóvel não encontrado");
        // Natures 3 and 4 take the rent price and everything else the sale price, including nature
        // 0, which stands for no active contract dataset.
        const Currency valor = (natureza == 3 || natureza == 4) ? q->field(QStringLiteral("IMO_VAL_ALU")).asCurrency()
                                                                : q->field(QStringLiteral("IMO_VAL_VEN")).asCurrency();
        q->close();
        // All three statements or none: a failure leaves the unit, the exclusion and the
        // computed amounts as they were.
        OwnedTransaction tx(DM_GER->DB);
        fgInsereComNovoIsn(QStringLiteral("UNC"), [&](int isn) {
            PoolQuery ins;
            ins->sql(QStringLiteral("Insert Into TAB_UNC (UNC_ISN,IMO_ISN,CON_ISN,UNC_VAL,UNC_VAL_DES,"
                                    "UNC_DAT_FIM,UNC_TIP_OCOR,UNC_TIP_ANT) "
                                    "Values (:pUncIsn, :pImoIsn, :pConIsn, :pUncVal, :pUncValDes, Null,Null,Null )"));
            ins->param(QStringLiteral("pUncIsn")) = isn;
            ins->param(QStringLiteral("pImoIsn")) = imoIsn;
            ins->param(QStringLiteral("pConIsn")) = IsnContrato;
            ins->param(QStringLiteral("pUncVal")) = valor;
            // A default Currency is zero: the unit returns at its full list price with no
            // discount.
            ins->param(QStringLiteral("pUncValDes")) = Currency();
            ins->execSql();
        });
        q->sql(QStringLiteral("Delete From TAB_IMX Where CON_ISN = :pConIsn And                           IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->execSql();
        q->sql(QStringLiteral("Delete From TAB_CAL Where CON_ISN = :pConIsn     And                           IMO_ISN = :pImoIsn     And               TPL_ISN <> :pTplIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        // Accounts of type 21 are kept; the property's other accounts in this contract are
        // deleted.
        q->param(QStringLiteral("pTplIsn")) = 21;
        q->execSql();
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), assistente::kErro, ui::Icon::Error);
        return;
    }
    // Runs from the end because erasing shifts the later elements down. With matches at 1 and 2,
    // removing 2 first leaves 1 in place; going upwards, the element moved into 1 would be
    // skipped. The same index removes the row from the tree, so both must hold the accounts in the
    // same order.
    for (int i = int(ContasImoveis.size()) - 1; i >= 0; --i)
        if (ContasImoveis[size_t(i)].Conta && ContasImoveis[size_t(i)].Conta->IsnImovel == imoIsn) {
            ContasImoveis.erase(ContasImoveis.begin() + i);
            delete lsvContasImoveis->takeTopLevelItem(i);
        }
    ParcelasImoveis.erase(ParcelasImoveis.begin() + linha);
    delete lsbParcelasImoveis->takeTopLevelItem(linha);
}

namespace {

// Holds the function that asks for a new property price. It returns a reference so the
// registration can replace what it holds, and the function-local static exists from the first
// call, whatever the start-up order of other files.
PedeNovoValorImovelFn &pedeNovoValorImovel()
{
    static PedeNovoValorImovelFn pede;
    return pede;
}

// Same arrangement for the discount editor; until one is registered, a click on a discount column
// only reports the module as unavailable.
EditaDescontoFn &editaDescontoImovel()
{
    static EditaDescontoFn edita;
    return edita;
}

} // namespace

// Replaces any earlier registration. It must run before the price column is clicked for the dialog
// to open.
void fgRegistraNovoValorImovel(PedeNovoValorImovelFn pede)
{
    pedeNovoValorImovel() = std::move(pede);
}

void fgRegistraEditaDesconto(EditaDescontoFn edita)
{
    editaDescontoImovel() = std::move(edita);
}

// Writes a new price to the property and to its unit in this contract, in one transaction. It
// shows no message and catches nothing: an exception leaves before the commit and the caller
// reports it.
void TFRASSCONLV::GravaNovoValorImovel(int imoIsn, Currency valor)
{
    const int natureza = DM && DM->qryContratosLV.active() ? assistente::inteiro(DM->qryContratosLV, "TCN_ISN") : 0;
    OwnedTransaction tx(DM_GER->DB);
    PoolQuery q;
    // Nature 2 changes the sale price, 3 and 4 the rent price. For another nature the property row
    // is left alone and just the unit is updated.
    if (natureza == 2 || natureza == 3 || natureza == 4) {
        q->sql(natureza == 2 ? QStringLiteral("Update TAB_IMO Set IMO_VAL_VEN = :pValor Where IMO_ISN = :pImoIsn")
                             : QStringLiteral("Update TAB_IMO Set IMO_VAL_ALU = :pValor Where IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pValor")) = valor;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->execSql();
    }
    // A property whose unit is not stored yet matches no row here, which is not an error;
    // GravaImoveisContrato inserts the unit later with the value held in the list.
    q->sql(QStringLiteral("Update TAB_UNC Set UNC_VAL = :pValor Where  IMO_ISN = :pImoIsn       And         CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pValor")) = valor;
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    q->execSql();
    tx.commit();
}

// Edits the cell under the clicked column header for the selected property: 2 is the price, 3 the
// discount, 4 the punctuality discount. A price is stored at once, while the discounts change only
// in memory and reach the unit when GravaImoveisContrato saves the page.
void TFRASSCONLV::lsvImoveisColumnClick(int coluna)
{
    if (!DM || !DM->ContratoVivo() || coluna < 2 || coluna > 4)
        return;
    QTreeWidgetItem *atual = lsvImoveis->currentItem();
    const int linha = atual ? lsvImoveis->indexOfTopLevelItem(atual) : -1;
    if (linha < 0 || linha >= int(Imoveis.size())) {
        ui::showMessage(QStringLiteral("Selecione um ítem da lista !!"), assistente::kAtencao, ui::Icon::Information);
        return;
    }
    // A reference, so the edits reach the list's own record. Imoveis must not grow or shrink while
    // a dialog is open, or the reference would dangle.
    TRegImoEx &imovel = Imoveis[size_t(linha)];
    if (coluna == 3 || coluna == 4) {
        if (!editaDescontoImovel()) {
            fgAvisaModuloIndisponivel(QStringLiteral("Descontos"));
            return;
        }
        // Picks which of the two amounts to edit; the editor gets the price and the current
        // amount, and an empty result leaves everything unchanged.
        Currency &desconto = coluna == 3 ? imovel.Desconto : imovel.DescontoPontualidade;
        const std::optional<Currency> novo = editaDescontoImovel()(this, imovel.Valor, desconto);
        if (!novo)
            return;
        desconto = *novo;
        atual->setText(coluna, formatCurr(QStringLiteral("#,###,##0.00"), desconto));
        CalculaValorTotalImoveis();
        return;
    }
    if (!pedeNovoValorImovel()) {
        fgAvisaModuloIndisponivel(QStringLiteral("Alteração de valor"));
        return;
    }
    const int natureza = assistente::inteiro(DM->qryContratosLV, "TCN_ISN");
    const QString titulo = natureza == 2 ? QStringLiteral(" p/venda")
                           : (natureza == 3 || natureza == 4) ? QStringLiteral(" p/aluguel") : QString();
    const std::optional<Currency> novo = pedeNovoValorImovel()(this, titulo, imovel.Valor);
    if (!novo)
        return;
    // The database goes first and memory second. Changing the record before a failed write would
    // leave the list and its total showing a price that was not stored.
    try {
        GravaNovoValorImovel(imovel.ImoIsn, *novo);
    } catch (const std::exception &e) {
        // Neither the property nor the unit changed; the list keeps the old value.
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), assistente::kErro, ui::Icon::Error);
        return;
    }
    imovel.Valor = *novo;
    atual->setText(2, formatCurr(QStringLiteral("#,##0.00"), imovel.Valor));
    CalculaValorTotalImoveis();
}
