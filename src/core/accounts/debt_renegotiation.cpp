/*
 * Replaces open debts by a new payment plan in two separate stages. The calculation works in
 * memory: it groups the open receivables into debts by entry type and property, splits equal
 * instalments over them by the chosen method and yields proposals that can be listed in a tree.
 * The second stage takes such proposals and, in one transaction, cancels the old accounts, sends
 * rent and sale proposals through the contract generator and posts the others one by one. The
 * pre-contracted flag set on a proposal travels through both stages and decides whether a new rent
 * is accounted to the owners. A separate cleanup cancels owner statements that hold nothing but
 * commissions.
 */
#include "core/accounts/debt_renegotiation.h"

#include "core/accounts/account_values.h"
#include "core/accounts/contract_accounts.h"
#include "core/accounts/entry_recorder.h"
#include "core/accounts/payment_plans.h"
#include "core/dates/dates.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"

#include <QTreeWidget>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

namespace tpl = codes::tipo_lancamento_fixo;

// The debts of the list, in the order their first account appears.
std::vector<clDivida> agrupaDividas(const ListaContas &contas, Currency &totalGarantido)
{
    // Sums each debt into three amounts: loose, guaranteed and pre-contracted. The guaranteed
    // total over all debts is added to `totalGarantido`, which is not reset here, so the caller
    // must pass it as zero.
    std::vector<clDivida> dividas;
    for (const clRegConta *c : contas) {
        if (c->IsnTipoLancamento == tpl::Irrf || c->TipoLancamento == codes::tipo_lancamento::Pagar
            || c->Quitacao == codes::quitacao::Quitada)
            continue;
        // Entry type and property identify a debt; description, history and sign are those of its
        // first account.
        auto d = std::find_if(dividas.begin(), dividas.end(), [&](const clDivida &x) {
            return x.IsnTipoLancamento == c->IsnTipoLancamento && x.IsnImovel == c->IsnImovel;
        });
        if (d == dividas.end()) {
            clDivida nova;
            nova.IsnTipoLancamento = c->IsnTipoLancamento;
            nova.Descricao = c->Descricao;
            nova.IsnImovel = c->IsnImovel;
            nova.Historico = c->Historico;
            nova.Sigla = c->Sigla;
            dividas.push_back(std::move(nova));
            // push_back may move the vector's storage, which invalidates the iterator, so it is
            // taken again.
            d = dividas.end() - 1;
        }
        // The loose test comes first: an account that is guaranteed but not pre-contracted counts
        // as loose and does not enter the guaranteed total.
        if (!c->PreContratada) {
            d->ValorAvulso += c->ValorAtual;
        } else if (c->Garantida) {
            d->ValorGarantido += c->ValorAtual;
            totalGarantido += c->ValorAtual;
        } else {
            d->ValorPreContratado += c->ValorAtual;
        }
    }
    return dividas;
}

// Appends one receivable proposal for the debt. For a rent or sale, `preContratada` later becomes
// PrestaContas, so it determines whether the new account gets owners' entries.
void propoe(ListaPropostas &propostas, const clDivida &d, const QDate &vencimento, Currency valor, bool preContratada)
{
    auto c = std::make_unique<clRegConta>();
    c->DataVencimento = vencimento;
    c->TipoLancamento = codes::tipo_lancamento::Receber;
    c->IsnTipoLancamento = d.IsnTipoLancamento;
    c->Descricao = d.Descricao;
    c->PreContratada = preContratada;
    c->ValorDevido = valor;
    c->IsnImovel = d.IsnImovel;
    c->Historico = d.Historico;
    c->Sigla = d.Sigla;
    propostas.push_back(std::move(c));
}

// Each debt's shares of one instalment, two per debt, as the method weighs them.
QVector<Currency> partesDaParcela(const std::vector<clDivida> &dividas, int metodo, Currency valorParcela)
{
    // Debt k owns positions 2k and 2k+1 of the result. All the weights go into a single split, so
    // the rounding remainder is settled once for the whole instalment. For one debt with 600
    // pre-contracted, 200 guaranteed and 200 loose, an instalment of 500.00 gives 200.00 and
    // 300.00 by debt, or 400.00 and 100.00 by the other weighing.
    QVector<double> pesos;
    for (const clDivida &d : dividas) {
        if (metodo == kParcelamentoPorDivida)
            pesos << (d.ValorAvulso + d.ValorGarantido).toDouble() << d.ValorPreContratado.toDouble();
        else
            pesos << (d.ValorPreContratado + d.ValorGarantido).toDouble() << d.ValorAvulso.toDouble();
    }
    return fgRateiaValor(pesos, valorParcela);
}

// Runs `passo` over the keys a block at a time: every key is a parameter, and SQL Server
// takes at most 2100 of them in one statement.
template <class Passo>
void porBlocos(const QVector<int> &chaves, Passo passo)
{
    // Stays below the limit to leave room for the other parameters of the statements. 4500 keys
    // run as blocks of 2000, 2000 and 500; without keys the step is not run at all.
    constexpr int kBloco = 2000;
    for (qsizetype i = 0; i < chaves.size(); i += kBloco)
        passo(chaves.mid(i, kBloco));
}

// Sets CCO_DAT_REN of the accounts of the block: they leave the open accounts for good.
void cancelaContas(Query &q, const QVector<int> &bloco, const QString &parametroData, const QDate &data)
{
    // Reuses the caller's query and clears its parameters, so whatever the caller had bound must
    // have been executed before. The accounts stay in the table, marked by the date.
    const int n = int(bloco.size());
    q.clearParams();
    q.sql(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_REN = :") + parametroData + QStringLiteral(" WHERE CCO_ISN IN (")
          + fgParametrosListaChaves(QStringLiteral("pCco"), n) + QStringLiteral(")"));
    q.param(parametroData) = data;
    fgAtribuiListaChaves(q, QStringLiteral("pCco"), bloco, n);
    q.execSql();
}

} // namespace

// Fills `propostas` with the plan and `totalProposto` with its sum. Both are reset first, so
// results of an earlier calculation never mix with this one; after a false answer the list may
// hold part of a plan and should not be used.
bool fgCalculaParcelamentoDividas(const ListaContas &contas, int qtdParcelas, ListaPropostas &propostas, int metodo,
                                  const QDate &primeiroVencimento, Currency total, Currency &totalProposto)
{
    propostas.clear();
    totalProposto = Currency();
    try {
        // Checked before the division below, where the count is the denominator.
        if (qtdParcelas < 1)
            throw std::invalid_argument("Quantidade de parcelas inválida");
        if (!primeiroVencimento.isValid())
            throw std::invalid_argument("Data do primeiro vencimento inválida");
        Currency totalGarantido;
        const std::vector<clDivida> dividas = agrupaDividas(contas, totalGarantido);
        // All instalments are equal and rounded, so their sum can differ from `total`: 100.00 in
        // three gives 33.33 each, 99.99 together.
        const Currency valorParcela = fgArredondaValor(conta_dinheiro::proporcao(total, 1, qtdParcelas));

        for (int parcela = 0; parcela < qtdParcelas; ++parcela) {
            // Counted from the first due date each time, not from the previous instalment, so an
            // adjustment for a short month does not carry over to the following ones.
            const QDate vencimento = fgIncrementaData(udMeses, parcela, primeiroVencimento);
            // The shares come out the same in each instalment; what changes from one to the next
            // is the guaranteed balance still to be used up.
            const QVector<Currency> partes = partesDaParcela(dividas, metodo, valorParcela);
            for (std::size_t k = 0; k < dividas.size(); ++k) {
                const clDivida &d = dividas[k];
                const Currency primeira = partes[qsizetype(2 * k)], segunda = partes[qsizetype(2 * k + 1)];
                if (metodo == kParcelamentoPorDivida) {
                    // Only the first share that is not zero becomes an account, so a debt with
                    // both a loose and a pre-contracted value leaves its pre-contracted share
                    // out and the proposals fall short of the total by it. Renegotiations
                    // already stored were computed this way and are read back by it: keep it.
                    if (!primeira.isZero())
                        propoe(propostas, d, vencimento, primeira, false);
                    else if (!segunda.isZero())
                        propoe(propostas, d, vencimento, segunda, true);
                } else if (metodo == kParcelamentoGarantias) {
                    // What the guarantee already covered carries no owner entries again.
                    const Currency coberta =
                        std::max(Currency(), std::min(primeira, totalGarantido));
                    // One balance serves all debts and instalments in the order they are walked.
                    // With 300.00 guaranteed and a first share of 200.00 in each instalment, the
                    // first is fully covered and leaves 100.00; the second gives 100.00 covered
                    // and 100.00 pre-contracted; later ones are wholly pre-contracted.
                    totalGarantido -= coberta;
                    if (!coberta.isZero())
                        propoe(propostas, d, vencimento, coberta, false);
                    if (!(primeira - coberta).isZero())
                        propoe(propostas, d, vencimento, primeira - coberta, true);
                    if (!segunda.isZero())
                        propoe(propostas, d, vencimento, segunda, false);
                }
            }
        }
        // Adds up the proposals themselves, so the caller sees the amount really proposed after
        // rounding and not the one it asked for.
        for (const auto &p : propostas)
            totalProposto += p->ValorDevido;
        return true;
    } catch (const std::exception &e) {
        // A failed calculation goes only to the log and writes no event, since no data was
        // touched.
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void fgMostraPropostas(QTreeWidget *lista, const ListaPropostas &propostas)
{
    // Clearing a QTreeWidget also deletes its items, so the list can be refilled after each
    // calculation.
    lista->clear();
    for (const auto &p : propostas) {
        // Constructing the item with the tree as parent inserts it and hands over ownership, so it
        // is not deleted here.
        auto *item = new QTreeWidgetItem(lista);
        item->setText(0, p->DataVencimento.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(1, p->Descricao);
        item->setText(2, formatCurr(QStringLiteral("###,###,##0.00"), p->ValorDevido));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(3, p->PreContratada ? QStringLiteral("Sim") : QStringLiteral("Não"));
    }
}

// Cancels the old accounts and then writes the new ones from the proposals, answering false with
// everything undone when the transaction is its own. Inside a caller's transaction, undoing is
// left to that caller.
bool fgReparcelaDividas(int conIsn, int pajIsn, const ListaContas &antigas, const ListaPropostas &propostas)
{
    LogOnceGuard eventos;
    // Held outside the try block so that the handler can ask whether the transaction was ours and
    // end it before writing events.
    std::optional<OwnedTransaction> tx;
    try {
        // A payable to someone else listed in the process (the lawyer's fee, a court cost) is
        // no debt of the tenant: no new instalment stands for it, so it is not cancelled. The
        // IRRF of a cancelled rent goes with it, as the new rents carry their own.
        QVector<int> chaves;
        for (const clRegConta *c : antigas)
            if (c->Quitacao != codes::quitacao::Quitada
                && (c->TipoLancamento != codes::tipo_lancamento::Pagar || c->IsnTipoLancamento == tpl::Irrf))
                chaves << c->Isn;

        tx.emplace(DM_GER->DB);
        // Read once, so the accounts of all blocks carry the same cancellation date.
        const QDate hoje = fgPegaDataServidor();
        porBlocos(chaves, [&](const QVector<int> &bloco) {
            const int n = int(bloco.size());
            PoolQuery q;
            // The owners keep what a guarantee already paid them.
            q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE CCO_ISN_ORI IN (SELECT CCO_ISN FROM TAB_CCO "
                                  "WHERE CCO_ISN IN (")
                   + fgParametrosListaChaves(QStringLiteral("pCco"), n)
                   + QStringLiteral(") AND COALESCE(CCO_TIP_GAR, 0) <> :pGarantida)"));
            fgAtribuiListaChaves(*q, QStringLiteral("pCco"), bloco, n);
            // The COALESCE in the text makes a null mark count as not guaranteed. Without it the
            // comparison with null would be unknown, and the entries of such accounts would stay.
            q->param(QStringLiteral("pGarantida")) = codes::chave_liga::Ligado;
            q->execSql();
            // Must follow the delete, because it replaces the text and parameters of the same
            // query.
            cancelaContas(*q, bloco, QStringLiteral("DataReneg"), hoje);
        });

        ListaParcelas parcelas;
        for (const auto &p : propostas) {
            if (p->IsnTipoLancamento != tpl::ParcelaVenda && p->IsnTipoLancamento != tpl::Aluguel)
                continue;
            ItemParcela item;
            // Year first, so that sorting this text alphabetically gives date order.
            item.Texto = p->DataVencimento.toString(QStringLiteral("yyyy/MM/dd"));
            item.Parcela.Data = p->DataVencimento;
            item.Parcela.Valor = p->ValorDevido;
            item.Parcela.Sigla = p->Sigla;
            // The new instalments are fixed amounts, and the generator therefore creates their
            // accounts without an index correction.
            item.Parcela.ValorFixo = true;
            item.Parcela.IsnImovel = p->IsnImovel;
            item.Parcela.Historico = p->Historico;
            item.Parcela.PrestaContas = p->PreContratada;
            item.Parcela.IsnProcesso = pajIsn;
            item.Parcela.Reparcelamento = 1;
            fgInsereParcela(parcelas, std::move(item));
        }
        // The empty test also guards front(). The empty sign lets each instalment keep its own,
        // and numbering continues from the accounts due before the first instalment in the list.
        // The old accounts are already cancelled at this point, so their numbers do not count.
        if (!parcelas.empty()
            && !fgGeraContasContrato(conIsn, parcelas, false, QString(), parcelas.front().Parcela.Data))
            throw ContaAbortada();

        for (const auto &p : propostas) {
            // The exact opposite of the filter in the loop above, so each proposal is written by
            // one of the two loops and by no other.
            if (p->IsnTipoLancamento == tpl::ParcelaVenda || p->IsnTipoLancamento == tpl::Aluguel)
                continue;
            // A charge of one instalment on the property, in the process, due, first and
            // start date all the proposal's.
            QDate vencimento;
            if (!fgLancaConta(1, p->IsnTipoLancamento, pajIsn, 1, nullptr, vencimento, 1, true, gCrsIsnJur, pajIsn,
                              origem_lancamento::Processo, false, 0, false, false, p->PreContratada, p->Historico,
                              p->ValorDevido, 1, 1, p->Sigla, p->IsnImovel, p->IsnImovel, modo_lancamento::Imovel,
                              p->DataVencimento, p->DataVencimento))
                throw ContaAbortada();
        }
        tx->commit();
        return true;
    } catch (const std::exception &e) {
        // Events written under a transaction of our own went with its rollback: ours stands.
        const bool desfeito = tx && tx->owns();
        // Ends the transaction now, so that the report below is not part of what is rolled back.
        tx.reset();
        if (desfeito)
            fgLimpaUltimoEvento();
        eventos.falha(QStringLiteral("Erro Reparcelamento de Dívidas "), QStringLiteral("Erro Reparcelamento de Dívidas"),
                      e);
        return false;
    }
}

// Works in two phases: collect the keys of the empty statements of all owners, then delete their
// entries and cancel them. Any failure undoes both for all owners, unless the transaction belongs
// to a caller.
bool fgExcluiPrestacoesContasVazias(const QVector<int> &proprietarios)
{
    // No owners means nothing to do, which counts as success and opens no transaction.
    if (proprietarios.isEmpty())
        return true;
    LogOnceGuard eventos;
    try {
        OwnedTransaction tx(DM_GER->DB);
        const QDate hoje = fgPegaDataServidor();
        const std::unique_ptr<Query> q = fgCriaQuery();
        QVector<int> vazias;
        porBlocos(proprietarios, [&](const QVector<int> &bloco) {
            const int n = int(bloco.size());
            q->close();
            q->clearParams();
            // A statement is empty when it is open, not cancelled and has no entry other than the
            // two commission types; one without entries qualifies as well. An entry with a null
            // type is read as 0 and keeps its statement, whereas a bare NOT IN would be unknown
            // for it and let the statement pass as empty.
            q->sql(QStringLiteral("SELECT CCO.CCO_ISN FROM TAB_CCO CCO WHERE CCO.TPL_ISN = :PrestacaoDeContas "
                                  "AND CCO.PES_ISN IN (")
                   + fgParametrosListaChaves(QStringLiteral("pPes"), n)
                   + QStringLiteral(") AND COALESCE(CCO.CCO_TIP_QTD, 0) = :NaoQuitado AND CCO.CCO_DAT_REN IS NULL "
                                    "AND NOT EXISTS (SELECT PTC.PTC_ISN FROM TAB_PTC PTC "
                                    "WHERE PTC.CCO_ISN_DES = CCO.CCO_ISN "
                                    "AND COALESCE(PTC.TPL_ISN, 0) NOT IN (:Comissao, :ComissaoExtra)) "
                                    "ORDER BY CCO.CCO_ISN"));
            q->param(QStringLiteral("PrestacaoDeContas")) = tpl::PrestacaoContas;
            fgAtribuiListaChaves(*q, QStringLiteral("pPes"), bloco, n);
            q->param(QStringLiteral("NaoQuitado")) = codes::quitacao::Aberta;
            q->param(QStringLiteral("Comissao")) = tpl::ComissaoAdministracao;
            q->param(QStringLiteral("ComissaoExtra")) = tpl::ComissaoExtra;
            q->open();
            for (; !q->eof(); q->next())
                vazias << q->field(QStringLiteral("CCO_ISN")).asInteger();
        });
        // The last result is closed before the same query object is used for the deletes.
        q->close();
        porBlocos(vazias, [&](const QVector<int> &bloco) {
            const int n = int(bloco.size());
            q->clearParams();
            q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE CCO_ISN_DES IN (")
                   + fgParametrosListaChaves(QStringLiteral("pCco"), n) + QStringLiteral(")"));
            fgAtribuiListaChaves(*q, QStringLiteral("pCco"), bloco, n);
            q->execSql();
            // The remaining commission entries are deleted first, then the statement accounts they
            // pointed to are cancelled.
            cancelaContas(*q, bloco, QStringLiteral("DataRen"), hoje);
        });
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QStringLiteral("Erro Excluindo Prestações de Contas Vazias"), e);
        return false;
    }
}
