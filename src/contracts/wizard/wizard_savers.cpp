// The page savers of the contract wizard (pages 1 to 6 and 9). Each writes its page's rows
// from the records its lists hold, in one transaction (the caller's when one is open), with
// every check made before the first write: a refused or failed save leaves the page's rows
// as they were and the wizard on the page. A contract that is only shown is not written:
// the save logs the visit and succeeds.

#include "contracts/wizard/wizard_savers.h"

#include "contracts/crm/crm_processes.h"
#include "contracts/settlement/key_list.h"
#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_loaders.h"
#include "contracts/wizard/wizard_shared.h"
#include "core/contracts/lookups_contracts.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/lookups/lookups_people.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

using assistente::kErro;
using assistente::editando;
using assistente::inteiro;

namespace {

const QString kAtencaoSimples = QStringLiteral("Atenção");

// Calls a hook, when one is set, from inside a saver's open transaction once it has begun writing.
// The savers call it within their try block, so an exception from the hook takes the same path as
// a failed statement and the page's writes are not committed.
void aposPrimeiraGravacao(int pagina)
{
    if (gAposPrimeiraGravacaoPagina)
        gAposPrimeiraGravacaoPagina(pagina);
}

// The record hung on each item of a list, in list order.
template <class T>
std::vector<T *> registros(QTreeWidget *lista)
{
    // Items with no record, or with a record of another type, are skipped, so an index in the
    // result need not be the item's row. The pointers are borrowed from the items and are good
    // only while the list keeps them.
    std::vector<T *> r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (auto *objeto = dynamic_cast<T *>(fgObjetoItem(lista->topLevelItem(i))))
            r.push_back(objeto);
    return r;
}

// The log line that ends a save: the page's text, the contract's code and what was done.
void linhaLog(const QString &texto, int conIsn, const QString &fim = QStringLiteral(" gravados ou visualizados "))
{
    QString codigo;
    // Looking up the code may itself fail. It is contained here because the save has already
    // succeeded by the time its log line is written, and an exception would turn that into a
    // failure for the caller.
    try {
        codigo = fgPegaNomeContrato(conIsn);
    } catch (const std::exception &) {
        // The line goes without the code.
    }
    fgGravaLog(fgCarimbo() + texto + codigo + fim);
}

// A save that failed: the box, the log line with its locator.
void falha(const std::exception &e, const QString &titulo, const QString &localizador)
{
    const QString erro = errorText(e);
    ui::showMessage(QStringLiteral("Erro ") + erro, titulo, ui::Icon::Error);
    fgGravaLog(fgCarimbo() + localizador + erro);
}

// The contract row posted by a saver; a refused post fails the save.
void postaContrato(DataSet &c)
{
    // A row that is not being edited has nothing to post and counts as success. Turning a false
    // result into an exception sends a refused post to the saver's handler, before its commit.
    if (editando(c) && !c.post())
        throw std::runtime_error("contrato não gravado");
}

// Writes one account of the excluded properties or of the differences into TAB_CAL.
void insereConta(int conIsn, const clRegConta &conta)
{
    // Opens no transaction of its own: it must be called inside the saver's, so that the account
    // is stored or dropped with the rest of the page. A separate pooled query leaves the caller's
    // query undisturbed.
    PoolQuery q;
    q->sql(QStringLiteral("INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, TPL_ISN, IMO_ISN, CAL_TIP, CAL_DES_TIT, CAL_DES_HIS, CAL_VAL, "
                          "CAL_TIP_PRE, CAL_TIP_GAR) VALUES (:pCalIsn, :pConIsn, :pTplIsn, :pImoIsn, :pCalTip, :pTitulo, "
                          ":pHistorico, :pValor, :pPre, :pGar)"));
    q->param(QStringLiteral("pCalIsn")) = fgPegaProximoIsn(QStringLiteral("CAL"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->param(QStringLiteral("pTplIsn")) = conta.IsnTipoLancamento;
    q->param(QStringLiteral("pImoIsn")) = conta.IsnImovel;
    q->param(QStringLiteral("pCalTip")) = conta.TipoLancamento;
    q->param(QStringLiteral("pTitulo")) = conta.Sigla;
    q->param(QStringLiteral("pHistorico")) = conta.Historico;
    // The original value is what gets stored, the same field GravaDiferencasNegociacoes tests
    // before it calls this.
    q->param(QStringLiteral("pValor")) = conta.ValorOriginal;
    q->param(QStringLiteral("pPre")) = conta.PreContratada ? 1 : 0;
    q->param(QStringLiteral("pGar")) = conta.Garantida ? 1 : 0;
    q->execSql();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Page 1: referrer, clients, receipt messages and the CRM process.

bool TFRASSCONLV::GravaClientes()
{
    // Checks the holder, stores the referrer, brings TAB_CLC in line with the client list,
    // rewrites the messages and only then handles the CRM process. Keys of new links are kept
    // aside until the commit.
    const QString textoLog = QStringLiteral(" cliente do contrato ");
    if (!DM->ContratoVivo()) {
        linhaLog(textoLog, IsnContrato);
        return true;
    }
    const std::vector<TRegPesEx *> clientes = registros<TRegPesEx>(lsvClientes);
    // Exactly one client must have Titular equal to 1. An empty client list counts zero holders
    // and is refused by the first test, so no separate check for it is needed.
    const auto titulares = std::count_if(clientes.begin(), clientes.end(), [](const TRegPesEx *c) { return c->Titular == 1; });
    if (titulares == 0) {
        ui::showMessage(QStringLiteral("Deve haver um titular do contrato!"), kAtencaoSimples, ui::Icon::Error);
        return false;
    }
    if (titulares > 1) {
        ui::showMessage(QStringLiteral("Só pode haver um titular do contrato!"), kAtencaoSimples, ui::Icon::Error);
        return false;
    }
    // The referrer's person key travels in the edit's "Tag" property. A property that is missing
    // or not numeric reads as 0, and anything below 1 is stored as null.
    const int indicador = edIndicador->property("Tag").toInt();
    std::vector<std::pair<TRegPesEx *, int>> novos;   // the links stored now, with their keys
    QString listaVisitantes;
    try {
        // The person keys of the clients and the visitors they were.
        QVector<int> pessoas{0};
        QStringList visitantes;
        for (const TRegPesEx *cliente : clientes) {
            // The list starts with 0 and gains one key per client; the delete below removes the
            // links of persons who are not in it.
            pessoas << cliente->IsnPessoa;
            // Only an 11-digit number, a CPF, is looked up among the visitors; a company's CNPJ
            // has 14 digits and is passed over, as is the number made of nines. These lookups run
            // before the transaction opens, so a failure here has nothing to undo.
            const QString cpf = fgSomenteNumeros(fgPegaCpfCnpjPessoa(cliente->IsnPessoa));
            if (cpf.size() == 11 && cpf != QStringLiteral("99999999999")) {
                const int visitante = fgPegaVisitantePorCpf(cpf);
                if (visitante > 0)
                    visitantes << QString::number(visitante);
            }
        }

        OwnedTransaction tx(DM_GER->DB);
        // The row is opened again before the edit, so the referrer is set on the contract as it is
        // stored. Edits pending in the dataset from elsewhere are not meant to be carried into
        // this post.
        DataSet &c = DM->qryContratosLV;
        DM->AbreContrato(IsnContrato);
        c.edit();
        c.setValue(QStringLiteral("PES_ISN_IND"), indicador < 1 ? QVariant() : QVariant(indicador));
        postaContrato(c);
        aposPrimeiraGravacao(1);

        PoolQuery q;
        // Clients taken off the list go first. For stored persons 4 and 6 and a list with 6 and 9,
        // the link of 4 is deleted, 6 is updated and 9 is inserted by the loop that follows.
        q->sql(QStringLiteral("DELETE FROM TAB_CLC WHERE CON_ISN = :Contrato AND PES_ISN NOT") + lista_chaves::em(pessoas));
        q->param(QStringLiteral("Contrato")) = gContratoAtual;
        lista_chaves::atribui(*q, pessoas);
        q->execSql();
        // Each client is looked up before writing, so links that already exist keep their key and
        // only their holder mark changes.
        for (TRegPesEx *cliente : clientes) {
            q->sql(QStringLiteral(
                "Select * from TAB_CLC  Where CLC_DAT_REN IS NULL AND       CON_ISN = :pConIsn And        PES_ISN = :pPesIsn      Order by PES_ISN "));
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            q->param(QStringLiteral("pPesIsn")) = cliente->IsnPessoa;
            q->open();
            const bool existe = !q->eof();
            // Only rows with a null CLC_DAT_REN count as existing. A person whose rows all carry a
            // date there gets a new link. The key is taken before close, while the row can still
            // be read.
            const int clcIsn = existe ? q->field(QStringLiteral("CLC_ISN")).asInteger() : 0;
            q->close();
            if (!existe) {
                const int chave = fgPegaProximoIsn(QStringLiteral("CLC"));
                q->sql(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT, CLC_TIP_ATV) "
                                      "VALUES (:pClcIsn, :pConIsn, :pPesIsn, :pTitular, 0)"));
                q->param(QStringLiteral("pClcIsn")) = chave;
                q->param(QStringLiteral("pConIsn")) = IsnContrato;
                q->param(QStringLiteral("pPesIsn")) = cliente->IsnPessoa;
                q->param(QStringLiteral("pTitular")) = cliente->Titular;
                q->execSql();
                // The key is not put in the record yet: if a later statement failed, the record
                // would point to a link that was rolled back.
                novos.emplace_back(cliente, chave);
            } else {
                q->sql(QStringLiteral("UPDATE TAB_CLC SET CLC_TIP_TIT = :pTitular WHERE CLC_ISN = :pClcIsn"));
                q->param(QStringLiteral("pTitular")) = cliente->Titular;
                q->param(QStringLiteral("pClcIsn")) = clcIsn;
                q->execSql();
            }
        }

        // The receipt messages, in list order.
        q->sql(QStringLiteral("Delete From TAB_MSC Where CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
        // The order stored is each message's own Sequencia, not its position in this loop, so the
        // page must keep that number current.
        for (const TclMensagem &m : Mensagens) {
            q->sql(QStringLiteral("INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ) VALUES (:pMscIsn, :pConIsn, "
                                  ":pMsgIsn, :pSequencia)"));
            q->param(QStringLiteral("pMscIsn")) = fgPegaProximoIsn(QStringLiteral("MSC"));
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            q->param(QStringLiteral("pMsgIsn")) = m.IsnMensagem;
            q->param(QStringLiteral("pSequencia")) = m.Sequencia;
            q->execSql();
        }

        tx.commit();
        // Copied out of the try block for the CRM step: visitors 12 and 40 give "12,40", and none
        // gives an empty string.
        listaVisitantes = visitantes.join(u',');
    } catch (const std::exception &e) {
        // Rolled back: the contract row is read again as it is stored.
        falha(e, QStringLiteral("Erro!!"), QStringLiteral(" erro fassconlv linha 3835 .. "));
        // The reread has its own try so that a second failure, likely when the connection is down,
        // does not escape from the handler and the saver still returns false.
        try {
            DM->AbreContrato(IsnContrato);
        } catch (const std::exception &) {
            // The next load reads it again.
        }
        return false;
    }
    // Safe to assign now that the rows are committed. If the CRM step then returns false the page
    // can be saved again: these links are found and updated, not inserted twice.
    for (auto &[cliente, chave] : novos)
        cliente->IsnVinculo = chave;
    // The CRM process of the visitors the clients were. It may ask the user, so it runs
    // once the clients are stored and no transaction waits on the answer; it tells the user
    // itself when it fails, and the page stays to be saved again.
    if (!TrataProcessoCRM(listaVisitantes, IsnContrato))
        return false;
    linhaLog(textoLog, IsnContrato);
    return true;
}

// ---------------------------------------------------------------------------------------
// Page 2: the properties and their units.

bool TFRASSCONLV::GravaImoveisContrato()
{
    // Makes the contract's units match the property list: properties taken off are released and
    // their units deleted, the others are updated or inserted with their activity. The contract's
    // discount and, for rents, the plan value are then recomputed from the result.
    const QString textoLog = QStringLiteral(" registro de unidades do contrato ");
    if (!DM->ContratoVivo()) {
        linhaLog(textoLog, IsnContrato);
        return true;
    }
    if (Imoveis.empty()) {
        ui::showMessage(QStringLiteral("É necessário escolher pelo menos um imóvel!"), kAtencaoSimples, ui::Icon::Error);
        return false;
    }
    // With FIN_ISN equal to 1 no activity is inserted for a unit, and a unit without a known
    // activity row has its TAB_ATU rows deleted.
    const bool semAtividade = inteiro(DM->qryContratosLV, "FIN_ISN") == 1;
    // Unit and activity keys are collected by position, in step with Imoveis, and copied into the
    // records after the commit. A rollback therefore leaves no record holding the key of a row
    // that does not exist.
    std::vector<int> unidades(Imoveis.size());
    std::vector<int> atividades(Imoveis.size());
    try {
        // The leading 0 accompanies the property keys in every list condition below. With
        // properties 10 and 11 stored and 11 and 12 listed, the keys are 0, 11 and 12: 10 is
        // released and loses its unit, 11 is updated and 12 is inserted.
        QVector<int> imoveis{0};
        for (const TRegImoEx &i : Imoveis)
            imoveis << i.ImoIsn;

        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        // The properties that leave the contract are released (only while they still point
        // to it), and their units go with their activities.
        q->sql(QStringLiteral("UPDATE TAB_IMO     SET CON_ISN = NULL WHERE CON_ISN = :CON_ISN     AND        IMO_ISN IN "
                              "(SELECT IMO_ISN                    FROM TAB_UNC                      WHERE CON_ISN = :CON_ISN "
                              "AND                         IMO_ISN NOT")
               + lista_chaves::em(imoveis) + QStringLiteral(")"));
        q->param(QStringLiteral("CON_ISN")) = gContratoAtual;
        lista_chaves::atribui(*q, imoveis);
        q->execSql();
        aposPrimeiraGravacao(2);
        // The order of these statements matters. Releasing the properties and deleting the
        // activities both find their rows through TAB_UNC, so the units must be deleted last;
        // otherwise the subqueries would find nothing and leave the contract link and the
        // activities behind.
        q->sql(QStringLiteral("DELETE FROM TAB_ATU WHERE UNC_ISN IN (SELECT UNC_ISN FROM TAB_UNC WHERE CON_ISN = :Contrato "
                              "AND IMO_ISN NOT")
               + lista_chaves::em(imoveis) + QStringLiteral(")"));
        q->param(QStringLiteral("Contrato")) = gContratoAtual;
        lista_chaves::atribui(*q, imoveis);
        q->execSql();
        q->sql(QStringLiteral("DELETE FROM TAB_UNC WHERE CON_ISN = :Contrato AND        IMO_ISN NOT") + lista_chaves::em(imoveis));
        q->param(QStringLiteral("Contrato")) = gContratoAtual;
        lista_chaves::atribui(*q, imoveis);
        q->execSql();

        for (size_t n = 0; n < Imoveis.size(); ++n) {
            const TRegImoEx &i = Imoveis[n];
            q->sql(QStringLiteral("Select * from TAB_UNC Where IMO_ISN = :pImoIsn And       CON_ISN = :pConIsn     "));
            q->param(QStringLiteral("pImoIsn")) = i.ImoIsn;
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            q->open();
            // Zero stands for no unit of this property in this contract. The unit is looked up in
            // the table and not by the record's UncIsn, so one stored by another path, such as
            // spbExcluirClick, is updated and not duplicated.
            int unidade = q->eof() ? 0 : q->field(QStringLiteral("UNC_ISN")).asInteger();
            q->close();
            if (unidade == 0) {
                unidade = fgPegaProximoIsn(QStringLiteral("UNC"));
                q->sql(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, IMO_ISN, CON_ISN, UNC_VAL, UNC_VAL_DES, UNC_VAL_DES_PON) "
                                      "VALUES (:pUncIsn, :pImoIsn, :pConIsn, :pValor, :pDesconto, :pPontualidade)"));
                q->param(QStringLiteral("pImoIsn")) = i.ImoIsn;
                q->param(QStringLiteral("pConIsn")) = IsnContrato;
            } else {
                q->sql(QStringLiteral("UPDATE TAB_UNC SET UNC_VAL = :pValor, UNC_VAL_DES = :pDesconto, "
                                      "UNC_VAL_DES_PON = :pPontualidade WHERE UNC_ISN = :pUncIsn"));
            }
            // The key and the three amounts have the same parameter names in both statements, so
            // they are bound once here; just the insert needs the property and the contract as
            // well.
            q->param(QStringLiteral("pUncIsn")) = unidade;
            q->param(QStringLiteral("pValor")) = i.Valor;
            q->param(QStringLiteral("pDesconto")) = i.Desconto;
            q->param(QStringLiteral("pPontualidade")) = i.DescontoPontualidade;
            q->execSql();
            unidades[n] = unidade;

            // The unit's main activity.
            atividades[n] = i.AtividadeUnidade;
            // Whether the activity exists is decided by the key in the record, not by the unit.
            q->sql(QStringLiteral("Select * from TAB_ATU where ATU_ISN = :pAtuIsn "));
            q->param(QStringLiteral("pAtuIsn")) = i.AtividadeUnidade;
            q->open();
            const bool temLinha = !q->eof();
            q->close();
            // Three outcomes. No row, an activity chosen and activities in use: a main activity is
            // inserted under a new key. No row and activities not in use: the unit's activities
            // are deleted. A row found: it is pointed to the chosen activity and keeps its key.
            // With no row and no activity chosen, nothing is written.
            if (!temLinha && i.Atividade > 0 && !semAtividade) {
                atividades[n] = fgPegaProximoIsn(QStringLiteral("ATU"));
                q->sql(QStringLiteral("INSERT INTO TAB_ATU (ATU_ISN, ATC_ISN, UNC_ISN, ATU_TIP_PRIN) VALUES (:pAtuIsn, :pAtcIsn, "
                                      ":pUncIsn, 1)"));
                q->param(QStringLiteral("pAtuIsn")) = atividades[n];
                q->param(QStringLiteral("pAtcIsn")) = i.Atividade;
                q->param(QStringLiteral("pUncIsn")) = unidade;
                q->execSql();
            } else if (!temLinha && semAtividade && unidade > 0) {
                q->sql(QStringLiteral("Delete from TAB_ATU Where UNC_ISN = :pUncIsn "));
                q->param(QStringLiteral("pUncIsn")) = unidade;
                q->execSql();
            } else if (temLinha) {
                q->sql(QStringLiteral("UPDATE TAB_ATU SET ATC_ISN = :pAtcIsn WHERE ATU_ISN = :pAtuIsn"));
                q->param(QStringLiteral("pAtcIsn")) = i.Atividade;
                q->param(QStringLiteral("pAtuIsn")) = i.AtividadeUnidade;
                q->execSql();
            }
        }

        // The contract's discount: the sum of the positive discounts per instalment.
        Currency desconto;
        // Discounts of 50, 0 and 30 give 80. A negative amount is left out, so it cannot reduce
        // the discount of the other properties. The punctuality discount is not part of this sum.
        for (const TRegImoEx &i : Imoveis)
            if (i.Desconto > Currency())
                desconto = desconto + i.Desconto;
        q->sql(QStringLiteral("Update TAB_CON Set CON_VAL_DES = :pTotalDesconto  Where CON_ISN = :pContrato                        "));
        q->param(QStringLiteral("pTotalDesconto")) = desconto;
        q->param(QStringLiteral("pContrato")) = IsnContrato;
        q->execSql();

        // A rent's plan is worth the sum of its units.
        DM->AbreContrato(IsnContrato);
        // The type comes from the row just read again, which also brings the discount written by
        // the direct update into the dataset.
        const int tipo = inteiro(DM->qryContratosLV, "TCN_ISN");
        if (tipo == kTipoContratoLocacao || tipo == kTipoContratoTemporada) {
            // Read inside the transaction, so the sum includes the units written above. Units of
            // 1,000 and 1,500 give 2,500, with no discount subtracted, and that amount goes to
            // every TAB_PLC row of the contract.
            q->sql(QStringLiteral("Select SUM(UNC_VAL) As Valor       From TAB_UNC                       Where CON_ISN = :pConIsn    "
                                  "And          IMO_ISN")
                   + lista_chaves::em(imoveis));
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            lista_chaves::atribui(*q, imoveis);
            q->open();
            const Currency valor = q->eof() ? Currency() : q->field(QStringLiteral("Valor")).asCurrency();
            q->close();
            q->sql(QStringLiteral("Update TAB_PLC Set PLC_VAL = :pValor Where CON_ISN = :pConIsn             "));
            q->param(QStringLiteral("pValor")) = valor;
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            q->execSql();
        }
        tx.commit();
    } catch (const std::exception &e) {
        falha(e, kErro, QStringLiteral(" erro tela fassconlv linha 4127 .. "));
        // Rereading brings the dataset back to the stored contract; a failure here is swallowed so
        // that the saver can still return false.
        try {
            DM->AbreContrato(IsnContrato);
        } catch (const std::exception &) {
            // The next load reads it again.
        }
        return false;
    }
    // Imoveis has kept its size and order since the vectors were filled, so position n still names
    // the same property. On the next save the activity key lets the existing row be found.
    for (size_t n = 0; n < Imoveis.size(); ++n) {
        Imoveis[n].UncIsn = unidades[n];
        Imoveis[n].AtividadeUnidade = atividades[n];
    }
    linhaLog(textoLog, IsnContrato);
    return true;
}

// ---------------------------------------------------------------------------------------
// Page 3: the properties leaving the contract.

bool TFRASSCONLV::GravaImoveisExcluidos()
{
    // Stores where the keys go, then replaces the contract's exclusion rows and their accounts
    // with what the page holds. The lists are emptied after a successful save, so they must be
    // loaded before another one: with empty lists the deletes would run and nothing would be
    // inserted.
    const QString textoLog = QStringLiteral(" registro de imoveis excluidos do contrato ");
    if (!DM->ContratoVivo()) {
        linhaLog(textoLog, IsnContrato);
        return true;
    }
    // Maps the radio position to the stored code: the first option gives 1, the second 5, the
    // third 6. The range test below protects this index, since no selection gives a negative one.
    static const int kDestinos[] = {1, 5, 6};
    const int item = rdgChaveFica->itemIndex();
    if (item < 0 || item > 2) {
        ui::showMessage(QStringLiteral("Informe o destino das chaves dos imóveis !!"), kErro, ui::Icon::Error);
        return false;
    }
    try {
        // Inside the try block so that a failed user lookup is reported like any other error, and
        // ahead of the transaction because it writes nothing.
        const int usuario = fgPegaUsuarioPessoa(gPesIsnUsuario);
        OwnedTransaction tx(DM_GER->DB);
        DataSet &c = DM->qryContratosLV;
        // Unlike GravaClientes, the contract is not read again: a row already being edited keeps
        // its pending values, and they are posted together with the destination.
        if (c.state() == DataSet::State::Browse)
            c.edit();
        c.setValue(QStringLiteral("CON_TIP_DEST_CHV"), kDestinos[item]);
        postaContrato(c);
        aposPrimeiraGravacao(3);

        PoolQuery q;
        // The keys of the properties excluded until now.
        q->sql(QStringLiteral(
            "Update TAB_CHV Set STC_ISN = :pDestChaves, USU_ISN = :pUsuisn Where IMO_ISN in (Select IMO_ISN From TAB_IMX                   Where CON_ISN = :pConIsn )  "));
        // The same code goes to the contract and to each key's STC_ISN, so the two agree after the
        // commit.
        q->param(QStringLiteral("pDestChaves")) = kDestinos[item];
        q->param(QStringLiteral("pUsuisn")) = usuario;
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();

        // The update above finds its properties through these rows, so they may be replaced only
        // after it has run.
        q->sql(QStringLiteral("Delete From TAB_IMX        Where CON_ISN = :pConIsn   "));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
        for (const ItemParcela &p : ParcelasImoveis) {
            q->sql(QStringLiteral("INSERT INTO TAB_IMX (IMX_ISN, CTA_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (:pImxIsn, NULL, "
                                  ":pConIsn, :pImoIsn, :pValor)"));
            q->param(QStringLiteral("pImxIsn")) = fgPegaProximoIsn(QStringLiteral("IMX"));
            q->param(QStringLiteral("pConIsn")) = IsnContrato;
            q->param(QStringLiteral("pImoIsn")) = p.Parcela.IsnImovel;
            // The value shown on the page replaces the zero that btExcImovelClick writes when it
            // first records an exclusion.
            q->param(QStringLiteral("pValor")) = p.Parcela.Valor;
            q->execSql();
        }

        // Accounts for the difference between negotiations stay, because
        // GravaDiferencasNegociacoes deletes and rewrites that type for page 4. Without this
        // condition, saving page 3 would erase them.
        q->sql(QStringLiteral("Delete From TAB_CAL Where CON_ISN = :pConIsn And TPL_ISN <> :pDifNegociacaoAnterior"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->param(QStringLiteral("pDifNegociacaoAnterior")) = kTipoLancamentoDiferencaNegociacao;
        q->execSql();
        // An entry may carry no account, hence the test before the dereference.
        for (const ItemContaCancelamento &conta : ContasImoveis)
            if (conta.Conta)
                insereConta(IsnContrato, *conta.Conta);
        tx.commit();
    } catch (const std::exception &e) {
        falha(e, kErro, QStringLiteral(" erro tela fassconlv linha 4336 .. "));
        try {
            DM->AbreContrato(IsnContrato);
        } catch (const std::exception &) {
            // The next load reads it again.
        }
        return false;
    }
    // Done only after the commit: on failure the lists keep their content and the user can try
    // again.
    fgLiberaListasCancelamento(ParcelasImoveis, ContasImoveis);
    lsbParcelasImoveis->clear();
    lsvContasImoveis->clear();
    linhaLog(textoLog, IsnContrato);
    return true;
}

// ---------------------------------------------------------------------------------------
// Page 4: the differences of earlier negotiations.

bool TFRASSCONLV::GravaDiferencasNegociacoes()
{
    // Replaces the contract's accounts of the difference type and touches no others, the
    // counterpart of the delete in GravaImoveisExcluidos.
    const QString textoLog = QStringLiteral(" diferença de negociacoes do contrato ");
    const QString fim = QStringLiteral(" gravada ou visualizada ");
    if (!DM->ContratoVivo()) {
        linhaLog(textoLog, IsnContrato, fim);
        return true;
    }
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("Delete From TAB_CAL Where CON_ISN = :pConIsn  And                           TPL_ISN = :pTplIsn      "));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->param(QStringLiteral("pTplIsn")) = kTipoLancamentoDiferencaNegociacao;
        q->execSql();
        aposPrimeiraGravacao(4);
        // Only positive differences become rows: of 120, 0 and -30 just the 120 is stored. The row
        // takes its type from the account's IsnTipoLancamento, so that must hold the difference
        // type for the delete above to find it on the next save.
        for (const ItemContaCancelamento &conta : DifNegociacoes)
            if (conta.Conta && conta.Conta->ValorOriginal > Currency())
                insereConta(IsnContrato, *conta.Conta);
        tx.commit();
    } catch (const std::exception &e) {
        falha(e, kErro, QStringLiteral(" erro fassconlv linha 4430 .. "));
        return false;
    }
    // The page has to load its differences again before the next save, since an empty list would
    // delete the stored rows and insert none.
    DifNegociacoes.clear();
    lsvDifNegociacoes->clear();
    linhaLog(textoLog, IsnContrato, fim);
    return true;
}

// ---------------------------------------------------------------------------------------
// Page 5: the guarantee.

bool TFRASSCONLV::GravaFianca()
{
    // Works in two stages: first it validates and prepares the contract's guarantee fields in the
    // dataset, with nothing sent to the database; then it replaces the guarantor rows and posts
    // the contract in one transaction. The kind of guarantee decides which fields apply.
    const QString textoLog = QStringLiteral(" registro de fiadores do contrato ");
    if (!DM->ContratoVivo()) {
        linhaLog(textoLog, IsnContrato);
        return true;
    }
    DataSet &c = DM->qryContratosLV;
    // The kind is read from the dataset, so a choice made on the page and not yet posted is the
    // one that counts.
    const int tipo = inteiro(c, "CON_TIP_FIA");
    const std::vector<TRegPesEx *> fiadores = registros<TRegPesEx>(lsvFiadores);
    DataSetField &campoTipo = c.fieldByName(QStringLiteral("CON_TIP_FIA"));
    DataSetField &emissao = c.fieldByName(QStringLiteral("CON_DAT_EMI_FIA"));
    DataSetField &vencimento = c.fieldByName(QStringLiteral("CON_DAT_VEN_FIA"));
    // Puts the row in edit mode when it is only being browsed, then sets the named fields to null.
    // The nulls stay pending until the contract is posted further down.
    const auto anula = [&c](std::initializer_list<const char *> campos) {
        if (c.state() == DataSet::State::Browse)
            c.edit();
        for (const char *campo : campos)
            c.setValue(QLatin1String(campo), QVariant());
    };

    // Every check before the first write.
    Currency valorCaucao;
    if (tipo == 1) {
        if (fiadores.empty()) {
            ui::showMessage(QStringLiteral("É necessário escolher um fiador."), kAtencaoSimples, ui::Icon::Error);
            return false;
        }
    } else if (tipo == 4) {
        if (rdgTipoCaucao->itemIndex() < 0) {
            ui::showMessage(QStringLiteral("Campo \"Tipo\" é obrigatório !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
            return false;
        }
        // The field shows thousands separators, as in "1.234,50", so the text is reduced by
        // fgSomenteNumerosVirgula before it is parsed. Blank, unreadable and zero amounts are all
        // refused with the same message.
        const std::optional<Currency> valor = Currency::parse(fgSomenteNumerosVirgula(medValorCaucao->text()));
        if (medValorCaucao->text().trimmed().isEmpty() || !valor || valor->isZero()) {
            ui::showMessage(QStringLiteral("Campo \"Valor\" é obrigatório !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
            return false;
        }
        valorCaucao = *valor;
    }
    // Kind 1 rests on guarantors, so the dates and the deposit are cleared and the date fields
    // hidden. Kinds 2 and 3 show both dates; the remaining kinds hide the three fields. The
    // visibility has to be settled before the fields are handed to the required-field check.
    if (tipo == 1) {
        campoTipo.visible = true;
        emissao.visible = false;
        vencimento.visible = false;
        anula({"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA", "CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"});
    } else if (tipo == 2 || tipo == 3) {
        campoTipo.visible = true;
        emissao.visible = true;
        vencimento.visible = true;
    } else {
        campoTipo.visible = false;
        emissao.visible = false;
        vencimento.visible = false;
    }
    if (tipo == 4) {
        if (c.state() == DataSet::State::Browse)
            c.edit();
        // The radio counts from 0 and the column from 1, so the second option, index 1, is stored
        // as 2.
        c.setValue(QStringLiteral("CON_TIP_CAU"), rdgTipoCaucao->itemIndex() + 1);
        // Cut to 255 characters without a message; anything typed beyond that is not stored.
        c.setValue(QStringLiteral("CON_DES_CAU"), memDescCaucao->toPlainText().left(255));
        c.setValue(QStringLiteral("CON_VAL_CAU"), QVariant::fromValue(valorCaucao));
        anula({"CON_DAT_EMI_FIA", "CON_DAT_VEN_FIA", "CON_NOM_EMI"});
    }
    // Must follow the assignments above so that it sees the final values. When it refuses, no row
    // has been written, but the changes made to the dataset stay pending.
    if (!fgVerificaCamposObrigatorios(c.fields()))
        return false;

    try {
        OwnedTransaction tx(DM_GER->DB);
        // The guarantor rows are replaced (a kind other than guarantors keeps none).
        ExcluiFiadores();
        aposPrimeiraGravacao(5);
        PoolQuery q;
        // Filled in the order of fiadores, one key per insert, so the index links a key to its
        // person. It stays empty for the other kinds, which makes the final loop do nothing.
        std::vector<int> chaves;
        if (tipo == 1) {
            for (const TRegPesEx *fiador : fiadores) {
                q->sql(QStringLiteral("INSERT INTO TAB_FIA( FIA_ISN, PES_ISN, CON_ISN ) VALUES( :Chave, :Fiador, :Contrato )"));
                chaves.push_back(fgPegaProximoIsn(QStringLiteral("FIA")));
                q->param(QStringLiteral("Chave")) = chaves.back();
                q->param(QStringLiteral("Fiador")) = fiador->IsnPessoa;
                q->param(QStringLiteral("Contrato")) = gContratoAtual;
                q->execSql();
            }
        }
        // The contract is posted in the same transaction as the guarantors, so the kind of
        // guarantee and the rows that support it cannot be stored separately. A refused post
        // throws and the new guarantors go too.
        postaContrato(c);
        tx.commit();
        for (size_t n = 0; n < chaves.size(); ++n)
            fiadores[n]->IsnVinculo = chaves[n];
    } catch (const std::exception &e) {
        falha(e, kErro, QStringLiteral(" erro fassconlv linha 4897 .. "));
        return false;
    }
    linhaLog(textoLog, IsnContrato);
    return true;
}

// ---------------------------------------------------------------------------------------
// Page 6: who pays each charge.

bool TFRASSCONLV::GravaEncargos()
{
    // Matches TAB_RPE to the list by the key each record holds: 0 means not stored yet. Rows
    // missing from the list are deleted, known ones updated and new ones inserted.
    const QString textoLog = QStringLiteral(" responsabilidade por encargos do contrato ");
    const QString fim = QStringLiteral(" gravadas ou visualizadas ");
    if (!DM->ContratoVivo()) {
        linhaLog(textoLog, IsnContrato, fim);
        return true;
    }
    const std::vector<TRegEnc *> encargos = registros<TRegEnc>(lsvRespEncargos);
    std::vector<std::pair<TRegEnc *, int>> novos;
    try {
        // With records keyed 5, 0 and 8, only 5 and 8 are kept here: the delete spares those two
        // rows, both are updated, and the middle record is inserted under a new key.
        QVector<int> guardados;
        for (const TRegEnc *e : encargos)
            if (e->IsnResponsabilidade != 0)
                guardados << e->IsnResponsabilidade;
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        // When no record has a key there is nothing to spare, so the condition on RPE_ISN is
        // dropped and all the contract's rows go. The contract parameter is common to both forms
        // and is bound after the branch.
        if (!guardados.isEmpty()) {
            q->sql(QStringLiteral("DELETE FROM TAB_RPE WHERE CON_ISN = :Contrato AND RPE_ISN NOT") + lista_chaves::em(guardados));
            lista_chaves::atribui(*q, guardados);
        } else {
            q->sql(QStringLiteral("DELETE FROM TAB_RPE WHERE CON_ISN = :Contrato "));
        }
        q->param(QStringLiteral("Contrato")) = gContratoAtual;
        q->execSql();
        aposPrimeiraGravacao(6);
        for (TRegEnc *e : encargos) {
            // An update leaves the contract and the charge type as they are, so a stored row can
            // change who pays and its two marks but not which charge it refers to.
            if (e->IsnResponsabilidade != 0) {
                q->sql(QStringLiteral(
                    "UPDATE TAB_RPE SET RPE_TIP_RES = :RPE_TIP_RES,                    RPE_TIP_CRI = :RPE_TIP_CRI,                    RPE_TIP_ANT = :RPE_TIP_ANT  WHERE RPE_ISN = :RPE_ISN"));
                q->param(QStringLiteral("RPE_ISN")) = e->IsnResponsabilidade;
            } else {
                q->sql(QStringLiteral(
                    "INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES, RPE_TIP_CRI, RPE_TIP_ANT) VALUES (:RPE_ISN, :CON_ISN, :TPL_ISN, :RPE_TIP_RES, :RPE_TIP_CRI, :RPE_TIP_ANT)"));
                const int chave = fgPegaProximoIsn(QStringLiteral("RPE"));
                q->param(QStringLiteral("RPE_ISN")) = chave;
                q->param(QStringLiteral("CON_ISN")) = IsnContrato;
                q->param(QStringLiteral("TPL_ISN")) = e->IsnTipoLancamento;
                // Held back until the commit, because a nonzero key makes the next save update
                // instead of insert. A record given its key before a rollback would then update a
                // row that does not exist.
                novos.emplace_back(e, chave);
            }
            // Stored as 2 when the client pays and 1 otherwise. These three parameters are present
            // in both statements.
            q->param(QStringLiteral("RPE_TIP_RES")) = e->ResponsavelCliente ? 2 : 1;
            q->param(QStringLiteral("RPE_TIP_CRI")) = e->Criticado ? 1 : 0;
            q->param(QStringLiteral("RPE_TIP_ANT")) = e->Antecipado ? 1 : 0;
            q->execSql();
        }
        tx.commit();
    } catch (const std::exception &e) {
        falha(e, kErro, QStringLiteral(" erro tela fassconlv linha 5045 .. "));
        return false;
    }
    for (auto &[encargo, chave] : novos)
        encargo->IsnResponsabilidade = chave;
    linhaLog(textoLog, IsnContrato, fim);
    return true;
}

// ---------------------------------------------------------------------------------------
// Page 9: the document model's values.

bool TFRASSCONLV::GravaModeloDocumento()
{
    // Stores the value of the parameter being shown, then drops the contract's values that do not
    // belong to the chosen model. Unlike the other pages, a contract that is only shown leaves no
    // log line here.
    if (!DM->ContratoVivo())
        return true;
    try {
        OwnedTransaction tx(DM_GER->DB);
        DataSet &parametros = DM->qryParam;
        const bool temLinha = parametros.active() && !parametros.isEmpty();
        // The current parameter is taken from the dataset before saving, so the value goes to the
        // row the user is on. With no row both become 0 and the value save is skipped.
        gParametroAtual = temLinha ? inteiro(parametros, "PAR_ISN") : 0;
        gTipoParametroAtual = temLinha ? inteiro(parametros, "PAR_TIP") : 0;
        // A false result becomes an exception, so the delete below does not run after a value that
        // could not be stored.
        if (gParametroAtual > 0 && !GravaValorParametro(gParametroAtual, gTipoParametroAtual))
            throw std::runtime_error("valor do parâmetro não gravado");
        // Values of parameters that belong to other models go.
        PoolQuery q;
        q->sql(QStringLiteral("DELETE FROM TAB_PCL WHERE CON_ISN = :pConIsn AND PAR_ISN NOT IN (SELECT PAR.PAR_ISN FROM TAB_PAR PAR "
                              "WHERE PAR.MOD_ISN = :pModIsn)"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        // The key of the model selected in the combo decides what survives. For a model without
        // parameters the subquery is empty, NOT IN then holds for every row, and all the
        // contract's values are deleted.
        q->param(QStringLiteral("pModIsn")) = fgPegaChaveCombo(cbbNomeModelo);
        q->execSql();
        aposPrimeiraGravacao(9);
        tx.commit();
        // Written after the commit, so the log mentions the deletion only once it is final.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Exclusao de registros de PCL para ConIsn ") + QString::number(IsnContrato));
        return true;
    } catch (const std::exception &e) {
        // Shown as well as logged, so the user knows why the wizard stays on the page.
        falha(e, kErro, QStringLiteral(" erro tela fassconlv linha 5520 .. "));
        return false;
    }
}
