/*
 * Approves a renegotiated contract and renews an expiring one, moving properties, units, keys and
 * accounts from the old contract to the new. Both entry points first run checks that refuse with
 * an event before anything is written, then hand their steps to `emTransacao`, which commits them
 * together or rolls them back. A step refuses through `recusa` or throws, and the event it leaves
 * is carried in an `EventoFinal` so that it outlives the rollback. The order of the steps matters:
 * units are closed before contracts change status, replaced accounts are marked before new ones
 * are generated, and `IMO_DAT_ULT_PAR` is read before it is overwritten.
 */
#include "contracts/renegotiation/renegotiation_renewal.h"

#include "contracts/copies/renegotiation_copies.h"
#include "contracts/participations/participations.h"
#include "contracts/renegotiation/negotiation_differences.h"
#include "contracts/renegotiation/renegotiation_accounts.h"
#include "contracts/settlement/contract_kinds.h"
#include "contracts/settlement/key_list.h"
#include "contracts/settlement/reported_failure.h"
#include "core/accounts/account_values.h"
#include "core/accounts/contract_accounts.h"
#include "core/accounts/debt_renegotiation.h"
#include "core/accounts/statement_checks.h"
#include "core/contracts/contract_dates.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/index_correction.h"
#include "core/contracts/lookups_contracts.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/bound_key_lists.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"

#include <stdexcept>
#include <vector>

using contrato::kEntidadeContrato;
using contrato::kTipoVenda;
using contrato::kTipoTemporada;

namespace {

// Values of `CON_STA`. The approval sets the new contract to 2 and contracts of the family left
// without open units to 4; the renewal sets the old contract to 9 and its copy to 2.
constexpr int kStatusAtivo = 2;
constexpr int kStatusRenegociado = 4;
constexpr int kStatusRenovado = 9;
// Key situation recorded when the keys of a property pass to the tenant in step 10 of the
// approval.
constexpr int kSituacaoChaveInquilino = 6;

// An event that ends a routine, kept to be written once the transaction is rolled back.
struct EventoFinal
{
    // Zero means that no event was kept. Both `eventoDoPasso` and `falhaAposRetorno` choose their
    // path by this test.
    int tipo = 0;
    QString historico;
    int tipoEntidade = kEntidadeContrato;
    // Key of the entity named by `tipoEntidade`; the two are written together, and a refusal not
    // tied to a contract passes 0 for both.
    int chave = 0;
};

// Refuses inside the transaction: the event is written after the rollback.
[[noreturn]] void recusa(EventoFinal &final, int tipo, const QString &historico, int tipoEntidade, int chave)
{
    // The event must be stored before the throw, because the handler in `emTransacao` sees just
    // the exception and this struct.
    final = {tipo, historico, tipoEntidade, chave};
    throw FalhaRegistrada("Operação recusada");
}

// Refuses before anything is written: the event is written now.
bool recusaAntes(int tipo, const QString &historico, int conIsn)
{
    // No transaction has been opened by the routine at this point, so the event can be written at
    // once. The constant false lets a check refuse in a single return statement.
    fgGravaEvento(tipo, historico, gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
    return false;
}

void executa(Query &q)
{
    q.execSql();
}

// The keys a statement of the contract gives.
QVector<int> chavesDoContrato(const QString &sql, int conIsn)
{
    // The statement must name its parameter `pConIsn` and give the key in the form
    // `lista_chaves::chaves` reads. The query is separate from the one the steps share, so calling
    // this does not disturb a result they hold.
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("pConIsn")) = conIsn;
    return lista_chaves::chaves(*q);
}

QVector<int> imoveisContrato(int conIsn)
{
    // A property with several units in the contract comes back once. Units already ended count
    // too, as there is no filter on `UNC_DAT_FIM`.
    return chavesDoContrato(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY IMO_ISN"),
                            conIsn);
}

// Every active participation of the properties gets its accounts against the contract.
void geraParticipacoes(int conIsn, const QVector<int> &imoveis, const QDate &data)
{
    // The accounts of the contract must exist before this runs, which is why both routines call it
    // after `fgGeraContasContrato`. It walks its own query while the participations are processed,
    // leaving the shared query of the steps free.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT * FROM TAB_PTA WHERE PTA_STA = 2 AND IMO_ISN") + lista_chaves::em(imoveis)
           + QStringLiteral("ORDER BY PTA_ISN"));
    lista_chaves::atribui(*q, imoveis);
    q->open();
    for (; !q->eof(); q->next()) {
        // A new object for every row keeps values of one participation out of the next. A failed
        // load or a failed generation throws, which undoes the participations already processed
        // along with the rest of the transaction.
        clParticipacao p;
        if (!p.CarregaParticipacao(*q) || !p.GeraContasParticipacao(conIsn, data))
            throw FalhaRegistrada("Erro gerando contas de participação");
    }
}

// The properties of the units with their last generated instalment (IMO_DAT_ULT_PAR).
struct UltimaParcela
{
    int imovel = 0;
    // Invalid when `IMO_DAT_ULT_PAR` is NULL, that is, when no instalment date is recorded for the
    // property. Callers test `isValid()` before comparing.
    QDate data;
};
std::vector<UltimaParcela> ultimasParcelas(int conIsn)
{
    // The dates are copied into a vector because the callers go on to change accounts, and later
    // `IMO_DAT_ULT_PAR` itself, while still needing the values as they stood here.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT DISTINCT IMO.IMO_ISN, IMO.IMO_DAT_ULT_PAR FROM TAB_UNC UNC "
                          "INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN WHERE UNC.CON_ISN = :pConIsn ORDER BY IMO.IMO_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    std::vector<UltimaParcela> v;
    for (; !q->eof(); q->next())
        v.push_back({q->field(0).asInteger(), q->field(1).isNull() ? QDate() : q->field(1).asDate()});
    return v;
}

// The day after the property's last generated instalment; a property that has none takes
// its pending launches whole.
QDate diaSeguinte(const QDate &ultima)
{
    // With a last instalment on 10 March the pending launches count from 11 March, so that
    // instalment is not recorded twice. The 1899 date lies before any real due date, so nothing is
    // skipped for a property without one.
    return ultima.isValid() ? ultima.addDays(1) : QDate(1899, 12, 31);
}

// Makes the contract end on its last instalment when the parameter `gFimContratoPelasParcelas` is
// on; when it is off the end date stays as it was. `ultima` must be the last due date of the plan
// just generated.
void fimDoContratoPelasParcelas(int conIsn, const QDate &ultima)
{
    if (!gFimContratoPelasParcelas)
        return;
    PoolQuery q;
    q->sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_FIM_CTR = :pData WHERE CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pData")) = ultima;
    q->param(QStringLiteral("pConIsn")) = conIsn;
    executa(*q);
}

// After the rollback: the log line and the event that ends the routine (the refusal, the
// event of the step that failed written again, or the routine's own).
void falhaAposRetorno(const LogOnceGuard &eventos, const QString &textoLog, const QString &textoEvento,
                      const QString &mensagem, const EventoFinal &final, bool transacaoPropria, int conIsn)
{
    // A kept event is written here just when the transaction belonged to this routine, since the
    // rollback is then complete. Inside a caller's transaction a write at this point would be lost
    // with the caller's own rollback.
    if (final.tipo != 0 && transacaoPropria) {
        fgGravaLog(fgCarimbo() + textoLog + mensagem);
        // The caller is already reporting a failure, so an error while writing the event ends up
        // in the log and does not leave the function as an exception.
        try {
            fgGravaEvento(final.tipo, final.historico, gPesIsnUsuario, 0, final.tipoEntidade, final.chave);
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + textoLog + QString::fromUtf8(e.what()));
        }
        return;
    }
    if (!transacaoPropria) {
        // The caller's transaction is lost: its owner rolls back and reports.
        fgGravaLog(fgCarimbo() + textoLog + mensagem);
        return;
    }
    // Reached with an own transaction and no kept event, for instance after a plain database
    // exception: the guard reports the failure with the routine's general text.
    eventos.falha(textoLog, textoEvento, mensagem, kEntidadeContrato, conIsn);
}

// Chooses the event that survives a failed step: the refusal set by `recusa` comes first, else the
// last event a deeper routine wrote. With neither, `tipo` stays 0 and the general failure text is
// used.
EventoFinal eventoDoPasso(const EventoFinal &proprio, int conIsn)
{
    if (proprio.tipo != 0)
        return proprio;
    EventoFinal e;
    // The type and text have to be read now, while the transaction is still open, because the row
    // behind them disappears with the rollback and will be written again from this copy.
    e.tipo = fgPegaUltimoTipoEvento();
    if (e.tipo != 0)
        e.historico = fgPegaHistoricoUltimoEvento();
    // An event taken from a deeper step is written again against the contract, through the default
    // `tipoEntidade`, whatever entity it was first written for.
    e.chave = conIsn;
    return e;
}

// Runs the steps in a transaction of its own, or inside the caller's; a step refuses with
// `recusa`. On a failure, after the rollback, the log line and the event that ends the routine.
template <typename TextoErro, typename Passos>
bool emTransacao(const LogOnceGuard &eventos, const QString &textoLog, TextoErro &&textoErro, int conIsn,
                 Passos &&passos)
{
    // These three live outside the inner block because the failure is reported after the block has
    // closed and the transaction object is gone.
    QString mensagem;
    EventoFinal final;
    bool propria = false;
    {
        // Declared outside the `try`, so the handler runs with the transaction still open and the
        // rollback follows at the end of the block. Moving it into the `try` would roll back
        // before `eventoDoPasso` could read the last event.
        OwnedTransaction tx(DM_GER->DB);
        propria = tx.owns();
        try {
            PoolQuery q;
            passos(q, final);
            tx.commit();
            return true;
        } catch (const std::exception &e) {
            mensagem = QString::fromUtf8(e.what());
            final = eventoDoPasso(final, conIsn);
        }
    }
    // `textoErro` is a callable, not a string, so a text that needs a database read is built just
    // on failure and after the rollback.
    falhaAposRetorno(eventos, textoLog, textoErro(), mensagem, final, propria, conIsn);
    return false;
}

} // namespace

// Puts the new contract `conIsn` in force in place of the ones its properties came from. `imoveis`
// and `contas` describe the settlement of what leaves and come from the caller, whereas the
// properties that stay (`imoveisR`) and those left out (`excluidos`) are read from the tables.
// `parcelas` is changed in place: instalments marked as generated stay marked even when the
// approval is refused.
bool fgAprovaRenegociacaoLV(int conIsn, ListaParcelas &parcelas, const ListaImoveisCancelamento &imoveis,
                            const ListaContasCancelamento &contas, const ListaContasCancelamento &diferencas,
                            int situacaoChave, const QString &observacaoChave, const QString &observacaoExcluidos,
                            const QDate &primeiraParcela, bool dispensaVistoria)
{
    const QString textoLog = QStringLiteral(" Erro tela renegociacoes ");
    const QString textoErro = QStringLiteral("Erro Renegociando Contrato de Locação / Venda");
    // 1. The instalments before the first one charged get no account.
    for (ItemParcela &item : parcelas)
        if (item.Parcela.Data < primeiraParcela)
            item.Parcela.Gerada = true;
    LogOnceGuard eventos;

    QVector<int> imoveisR, familia, excluidos;
    QString textoEvento;
    int pai = 0, tipo = 0;
    QDate data;
    // The checks read only: a refusal leaves its event and nothing else.
    try {
        // 2.
        imoveisR = imoveisContrato(conIsn);
        // The family is the set of linked contracts. It can contain `conIsn` itself, which is why
        // step 10 removes that key before treating the rest as earlier contracts.
        familia = fgChavesDoTexto(fgListaContratosVinculados(conIsn));

        // 3. A partly paid account that is the last due date of its contract.
        {
            PoolQuery q;
            // Two key lists go into one statement, so each has its own parameter prefix, `pI` for
            // properties and `pF` for contracts; with a shared prefix the names would collide. The
            // subquery compares each account with the latest due date of its own contract, so a
            // partly paid account in the middle of a plan does not refuse the approval.
            q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO CCO WHERE CCO.CCO_TIP_QTD = 1 AND CCO.CCO_DAT_REN IS NULL "
                                  "AND CCO.IMO_ISN") + lista_chaves::em(imoveisR, QStringLiteral("pI"))
                   + QStringLiteral("AND CCO.CON_ISN") + lista_chaves::em(familia, QStringLiteral("pF"))
                   + QStringLiteral("AND CCO.CCO_DAT_VEN = (SELECT MAX(ULT.CCO_DAT_VEN) FROM TAB_CCO ULT "
                                    "WHERE ULT.CON_ISN = CCO.CON_ISN)"));
            lista_chaves::atribui(*q, imoveisR, QStringLiteral("pI"));
            lista_chaves::atribui(*q, familia, QStringLiteral("pF"));
            q->open();
            if (q->field(0).asInteger() > 0)
                return recusaAntes(4004,
                                   QString::asprintf("Não É Possível Renegociar Contrato com Parcela Paga Parcialmente (ISN=%d)",
                                                     conIsn),
                                   conIsn);
        }
        // 4. Suspended properties.
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_TIP_SUS = 1 AND IMO_ISN") + lista_chaves::em(imoveisR));
            lista_chaves::atribui(*q, imoveisR);
            q->open();
            if (q->field(0).asInteger() > 0)
                return recusaAntes(1003, QStringLiteral("Existem imóveis suspensos no contrato"), conIsn);
        }
        // 5.
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT CON_NOM, CON_ISN_PAI, TCN_ISN, CON_DAT_PRO FROM TAB_CON WHERE CON_ISN = :pConIsn"));
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->open();
            if (q->eof())
                throw std::runtime_error("Contrato não encontrado");
            textoEvento = QStringLiteral("Aprovação de Renegociação de Contrato de Locação/Venda ")
                          + q->field(QStringLiteral("CON_NOM")).asString();
            pai = q->field(QStringLiteral("CON_ISN_PAI")).asInteger();
            tipo = q->field(QStringLiteral("TCN_ISN")).asInteger();
            // `CON_DAT_PRO` is the cut-off for the whole approval. Accounts due after it are
            // replaced or moved, those due on it or before stay as they are, and it is also the
            // end date given to the old units.
            data = q->field(QStringLiteral("CON_DAT_PRO")).asDate();
        }
        // Properties listed in `TAB_IMX` are the ones the new contract leaves out. The list may be
        // empty, and the steps that use it in a statement of their own test for that first.
        excluidos = chavesDoContrato(
            QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_IMX WHERE CON_ISN = :pConIsn ORDER BY IMO_ISN"), conIsn);
        // 6. Owner entries of the replaced accounts on receipts already sent.
        {
            PoolQuery q;
            // The filter picks the unpaid accounts that step 13 is going to replace, and the
            // earliest of them is the date from which sent receipts are searched. A NULL minimum
            // means there is nothing to replace, so the search is skipped.
            q->sql(QStringLiteral("SELECT MIN(CCO_DAT_VEN) FROM TAB_CCO WHERE TPL_ISN IN (1, 2, 15) "
                                  "AND COALESCE(CCO_TIP_QTD, 0) = 0 AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN > :pData "
                                  "AND IMO_ISN") + lista_chaves::em(imoveisR));
            q->param(QStringLiteral("pData")) = data;
            lista_chaves::atribui(*q, imoveisR);
            q->open();
            if (!q->field(0).isNull()) {
                const QDate menor = q->field(0).asDate();
                q->close();
                bool achou = false;
                // False means the search itself failed, and the approval stops without adding an
                // event here; `achou` carries the answer when it worked.
                if (!fgHaLancamentosRecibosEnviados(imoveisR, achou, menor))
                    return false;
                if (achou)
                    return recusaAntes(6026, QStringLiteral("Código Imoveis: ") + lista_chaves::texto(imoveisR), conIsn);
            }
        }
    } catch (const std::exception &e) {
        eventos.falha(textoLog, textoErro, e, kEntidadeContrato, conIsn);
        return false;
    }

    return emTransacao(eventos, textoLog, [&] { return textoErro; }, conIsn, [&](PoolQuery &q, EventoFinal &final) {
        // 7. Settlement of the properties that leave.
        ParametrosCancelamento p;
        // The approval uses the cancellation routine with its own operation code and with the
        // penalty calculation off, dated at the cut-off like the later steps.
        p.Operacao = operacao_cancelamento::Renegociacao;
        p.Data = data;
        p.SituacaoChave = situacaoChave;
        p.Observacao = observacaoExcluidos;
        p.DispensaVistoria = dispensaVistoria;
        p.CalculaMulta = false;
        p.MultiplicadorMulta = 3;
        p.PrestaContas = true;
        if (!fgAtualizaStatusContratoCancelado(conIsn, p, imoveis, contas))
            throw FalhaRegistrada("Erro na baixa do contrato renegociado");

        // 8. The old units end.
        q->sql(QStringLiteral("UPDATE TAB_UNC SET UNC_DAT_FIM = :pData, UNC_TIP_OCOR = 4 WHERE UNC_DAT_FIM IS NULL "
                              "AND CON_ISN <> :pConIsn AND IMO_ISN") + lista_chaves::em(imoveisR));
        q->param(QStringLiteral("pData")) = data;
        q->param(QStringLiteral("pConIsn")) = conIsn;
        lista_chaves::atribui(*q, imoveisR);
        executa(*q);
        // Excluded properties get occurrence 5 where the renegotiated ones got 4. In both
        // statements `CON_ISN <> :pConIsn` keeps the new contract's own units open, and the NULL
        // test keeps the end date of units that had already ended.
        if (!excluidos.isEmpty()) {
            q->sql(QStringLiteral("UPDATE TAB_UNC SET UNC_DAT_FIM = :pData, UNC_TIP_OCOR = 5 WHERE UNC_DAT_FIM IS NULL "
                                  "AND CON_ISN <> :pConIsn AND IMO_ISN") + lista_chaves::em(excluidos));
            q->param(QStringLiteral("pData")) = data;
            q->param(QStringLiteral("pConIsn")) = conIsn;
            lista_chaves::atribui(*q, excluidos);
            executa(*q);
        }

        // 9. The properties follow the new contract; the excluded ones leave.
        q->sql(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = :pConIsn, IMO_STA = :pSta WHERE IMO_ISN") + lista_chaves::em(imoveisR));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        // Status 6 when the new contract is a sale, 5 for the other kinds.
        q->param(QStringLiteral("pSta")) = tipo == kTipoVenda ? 6 : 5;
        lista_chaves::atribui(*q, imoveisR);
        executa(*q);
        if (!excluidos.isEmpty()) {
            q->sql(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = NULL WHERE IMO_ISN") + lista_chaves::em(excluidos));
            lista_chaves::atribui(*q, excluidos);
            executa(*q);
        }

        // 10. Keys of the properties new to the family go to the tenant.
        QVector<int> anteriores = familia;
        // The new contract must be taken out: its units cover every property in `imoveisR`, so
        // each would look already known and no key would be moved. The parent is added when the
        // family list does not hold it.
        anteriores.removeAll(conIsn);
        if (pai > 0 && !anteriores.contains(pai))
            anteriores << pai;
        q->sql(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_UNC WHERE CON_ISN") + lista_chaves::em(anteriores));
        lista_chaves::atribui(*q, anteriores);
        QVector<int> conhecidos = lista_chaves::chaves(*q);
        q->close();
        const int titular = fgPegaTitularContrato(conIsn);
        for (int imo : imoveisR) {
            // A property that had a unit in an earlier contract keeps its key record as it is. For
            // example, with earlier properties 10 and 11 and a new contract on 10, 11 and 12, a
            // movement is recorded just for 12.
            if (conhecidos.contains(imo))
                continue;
            clChave chave;
            if (!chave.RegistraMovimentacao(imo, kSituacaoChaveInquilino, titular, data.startOfDay(),
                                            fgPegaQtdChavesImovel(imo), observacaoChave, QDateTime()))
                throw FalhaRegistrada("Erro registrando a movimentação das chaves");
        }

        // 11. Participations of the excluded properties.
        if (!excluidos.isEmpty()) {
            q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN = 23 AND COALESCE(CCO_TIP_QTD, 0) = 0 "
                                  "AND CCO_DAT_VEN > :pData AND IMO_ISN") + lista_chaves::em(excluidos));
            q->param(QStringLiteral("pData")) = data;
            lista_chaves::atribui(*q, excluidos);
            executa(*q);
        }

        // 12. The family's contracts left without open units are renegotiated.
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_STA = :pSta WHERE CON_ISN <> :pConIsn AND CON_ISN")
               + lista_chaves::em(anteriores)
               + QStringLiteral("AND NOT EXISTS (SELECT 1 FROM TAB_UNC UNC WHERE UNC.CON_ISN = TAB_CON.CON_ISN "
                                "AND UNC.UNC_DAT_FIM IS NULL)"));
        // This depends on step 8 having closed the units: a contract of the family that still has
        // an open unit on some other property is left with its status.
        q->param(QStringLiteral("pSta")) = kStatusRenegociado;
        q->param(QStringLiteral("pConIsn")) = conIsn;
        lista_chaves::atribui(*q, anteriores);
        executa(*q);

        // 13. The rent, sale and income-tax accounts the new plan replaces.
        q->sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE COALESCE(CCO_TIP_QTD, 0) = 0 AND CCO_DAT_REN IS NULL "
                              "AND COALESCE(CCO_TIP_REPAR, 0) = 0 AND TPL_ISN IN (1, 2, 15) AND CCO_DAT_VEN > :pData "
                              "AND IMO_ISN") + lista_chaves::em(imoveisR) + QStringLiteral("ORDER BY CCO_ISN"));
        q->param(QStringLiteral("pData")) = data;
        lista_chaves::atribui(*q, imoveisR);
        // The keys are collected and the query closed first, since the loop below runs its own
        // statements on the same query object.
        QVector<int> substituidas = lista_chaves::chaves(*q);
        q->close();
        for (int cco : substituidas) {
            // The entries in `TAB_PTC` that came from the account go, while the account itself is
            // kept and dated in `CCO_DAT_REN`. That date takes it out of the later steps, which
            // look for `CCO_DAT_REN IS NULL`.
            q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE CCO_ISN_ORI = :pCcoIsn"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            executa(*q);
            q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_REN = :pData WHERE CCO_ISN = :pCcoIsn"));
            q->param(QStringLiteral("pData")) = data;
            q->param(QStringLiteral("pCcoIsn")) = cco;
            executa(*q);
            // Unpaid participation accounts tied to the replaced account through `CCO_ISN_IRRF`
            // are deleted, as step 16 generates them again for the new accounts. Paid ones remain.
            q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN = 23 AND COALESCE(CCO_TIP_QTD, 0) = 0 "
                                  "AND CCO_ISN_IRRF = :pCcoIsn"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            executa(*q);
        }

        // 14. The other open accounts of the properties move to the new contract. A
        // participation account stays with its participant and the rent it came from.
        q->sql(QStringLiteral("UPDATE TAB_CCO SET CON_ISN = :pConIsn, PES_ISN = :pPesIsn WHERE COALESCE(CCO_TIP_QTD, 0) = 0 "
                              "AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN > :pData AND CON_ISN IS NOT NULL AND CON_ISN <> 0 "
                              "AND TPL_ISN NOT IN (1, 2, 15, 23) AND IMO_ISN") + lista_chaves::em(imoveisR));
        // Contract and holder change together, so a moved account is charged to the holder of the
        // new contract. Accounts with a NULL or zero contract belong to none and are not touched.
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->param(QStringLiteral("pPesIsn")) = fgPegaPessoaTitularContrato(conIsn);
        q->param(QStringLiteral("pData")) = data;
        lista_chaves::atribui(*q, imoveisR);
        executa(*q);

        // 15. The new accounts.
        if (!fgGeraContasContrato(conIsn, parcelas, true, QString(), data))
            throw FalhaRegistrada("Erro gerando as contas do contrato");
        // 16.
        geraParticipacoes(conIsn, imoveisR, data);

        // 17.
        if (parcelas.empty())
            throw std::runtime_error("O plano de parcelas está vazio");
        // The last element is taken as the latest due date, so the list has to be in date order.
        // The empty test above must come first, because `back()` on an empty list is undefined.
        const QDate ultima = parcelas.back().Parcela.Data;
        fimDoContratoPelasParcelas(conIsn, ultima);

        // 18. Each property's instalments end where the new plan ends.
        for (const UltimaParcela &u : ultimasParcelas(conIsn)) {
            // With a plan ending on 10 December, a property whose instalments ran to 10 March of
            // the next year loses those after 10 December, while one that stopped on 10 June takes
            // its launches from 11 June. The old dates are needed here, so this comes before step
            // 19, which sets every property to the new end.
            const bool ok = u.data.isValid() && u.data >= ultima
                                ? fgExcluiParcelasFuturas(conIsn, u.imovel, ultima)
                                : fgRealizaLancamentosPendentes(conIsn, u.imovel, diaSeguinte(u.data));
            if (!ok)
                throw FalhaRegistrada("Erro nas parcelas do imóvel");
        }
        // 19.
        if (!fgRecalculaVencimentoLancamentos(conIsn, data) || !fgAtualizaDataUltimaParcela(conIsn, ultima)
            || !fgLancaDiferencasNegAnteriores(conIsn, diferencas, data))
            throw FalhaRegistrada("Erro nas contas do contrato");

        // 20.
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_STA = :pSta, CON_DAT_APR = :pData WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pSta")) = kStatusAtivo;
        // The approval date is the server's current date, not the cut-off used by the steps above.
        q->param(QStringLiteral("pData")) = fgPegaDataServidor();
        q->param(QStringLiteral("pConIsn")) = conIsn;
        executa(*q);

        // 21. The owners' statements left empty.
        if (!fgExcluiPrestacoesContasVazias(fgProprietariosImoveis(imoveisR + excluidos)))
            throw FalhaRegistrada("Erro excluindo prestações de contas vazias");

        // 22.
        fgGravaEvento(4013, textoEvento, gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
    });
}

// Renews a contract for another `parcelas` instalments by copying it, correcting the copy's values
// and generating its plan. The original row is kept with the renewed status, so `conIsn` stands
// for the old contract throughout and `novo` for the copy once step 7 has filled it.
bool fgRenovaContratoLV(int conIsn, int parcelas)
{
    // The log line names the renewal and, once read, the contract.
    QString textoLog = QStringLiteral(" Erro Renovando Contrato .. ");
    QString textoEvento;
    LogOnceGuard eventos;
    // The name is read again when the text is needed, so the event can still name the contract if
    // the first read in the `try` was what failed.
    const auto textoErro = [conIsn]() -> QString { return QStringLiteral(" Erro Renovando Contrato ") + fgPegaNomeContrato(conIsn); };

    int tipo = 0, dia = 0, indice = 0, mesesReajuste = 0;
    QDate inicioCorrecao;
    Currency desconto;
    try {
        // 1.
        const QString nome = fgPegaNomeContrato(conIsn);
        textoEvento = QStringLiteral("Renovação do Contrato de Locação/Venda ") + nome;
        textoLog = QStringLiteral(" Erro Renovando Contrato ") + nome + QStringLiteral(" .. ");
        const QDate hoje = fgPegaDataServidor();

        // 2. Limits.
        tipo = fgPegaTipoContrato(conIsn);
        if (tipo != kTipoTemporada) {
            PoolQuery q;
            // Due dates are counted, not accounts, so several accounts falling on the same future
            // day count as one. One such date is still accepted; two refuse the renewal.
            q->sql(QStringLiteral("SELECT COUNT(DISTINCT CCO_DAT_VEN) FROM TAB_CCO WHERE CON_ISN = :pConIsn "
                                  "AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN > :pHoje"));
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->param(QStringLiteral("pHoje")) = hoje;
            q->open();
            if (q->field(0).asInteger() > 1)
                return recusaAntes(4008,
                                   QString::asprintf("Não É Possível Renovar Contrato com Mais de Uma Parcela Não Quitada (ISN=%d)",
                                                     conIsn),
                                   conIsn);
        } else if (!fgVerificaUltimasParcelas(conIsn)) {
            return recusaAntes(
                4008, QString::asprintf("Não É Possível Renovar Contrato com Mais de 4 Parcelas Não Quitadas (ISN=%d)", conIsn),
                conIsn);
        }

        // 3. Paid owner entries on receipts already sent.
        const QVector<int> imoveis = imoveisContrato(conIsn);
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT MAX(CCO_DAT_VEN) FROM TAB_CCO WHERE CON_ISN = :pConIsn AND TPL_ISN = 2 "
                                  "AND CCO_DAT_REN IS NULL"));
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->open();
            // Without a rent account there is no date to search from and the check is passed over.
            // Step 5 uses the same filter and then refuses with event 4008.
            if (!q->field(0).isNull()) {
                const QDate ultima = q->field(0).asDate();
                q->close();
                bool achou = false;
                if (!fgHaLancamentosQuitadosEnviados(imoveis, achou, ultima))
                    return false;
                if (achou)
                    return recusaAntes(6026, QStringLiteral("Código Imoveis: ") + lista_chaves::texto(imoveis), conIsn);
            }
        }

        // 4. The contract with its plan (or its parent's).
        {
            PoolQuery q;
            // The due day comes from the contract's own plan and falls back to the parent's. All
            // the joins are outer, so a contract without a plan or an adjustment period still
            // gives a row.
            q->sql(QStringLiteral("SELECT COALESCE(PLC.PLC_DIA, PLP.PLC_DIA) AS PLC_DIA, CON.CON_DAT_INI_COR, CON.IND_ISN, "
                                  "CON.CON_VAL_DES, PER.PER_NUM FROM TAB_CON CON "
                                  "LEFT JOIN TAB_PLC PLC ON PLC.CON_ISN = CON.CON_ISN "
                                  "LEFT JOIN TAB_PLC PLP ON PLP.CON_ISN = CON.CON_ISN_PAI "
                                  "LEFT JOIN TAB_PER PER ON PER.PER_ISN = CON.PER_ISN "
                                  "WHERE CON.CON_ISN = :pConIsn"));
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->open();
            // More than one row is refused as well: the joins repeat the contract when it or its
            // parent has several plans, and there would be no telling which due day to use.
            if (q->eof() || q->recordCount() != 1)
                return recusaAntes(4008, QString::asprintf("Não Achou o Contrato a Renovar. (ISN Contrato=%d)", conIsn), conIsn);
            dia = q->field(QStringLiteral("PLC_DIA")).asInteger();
            inicioCorrecao = q->field(QStringLiteral("CON_DAT_INI_COR")).isNull()
                                 ? QDate()
                                 : q->field(QStringLiteral("CON_DAT_INI_COR")).asDate();
            indice = q->field(QStringLiteral("IND_ISN")).asInteger();
            desconto = q->field(QStringLiteral("CON_VAL_DES")).asCurrency();
            mesesReajuste = q->field(QStringLiteral("PER_NUM")).asInteger();
        }
    } catch (const std::exception &e) {
        eventos.falha(textoLog, textoErro(), e, kEntidadeContrato, conIsn);
        return false;
    }

    return emTransacao(eventos, textoLog, textoErro, conIsn, [&](PoolQuery &q, EventoFinal &final) {
        // 5. The last rent instalment.
        q->sql(QStringLiteral("SELECT CCO_DAT_VEN, CCO_NUM_PER FROM TAB_CCO WHERE CON_ISN = :pConIsn AND TPL_ISN = 2 "
                              "AND CCO_DAT_REN IS NULL ORDER BY CCO_DAT_VEN DESC, CCO_ISN DESC"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        if (q->eof())
            recusa(final, 4008, QString::asprintf("Não Conseguiu Determinar Última Parcela. (ISN Contrato=%d)", conIsn),
                   kEntidadeContrato, conIsn);
        // Rows come latest first, and among accounts due on the same day the highest `CCO_ISN`
        // decides the periodicity read below.
        const QDate ultima = q->field(0).asDate();
        // The step of correction is the last rent's periodicity; a rent written without one
        // (an account typed or imported by hand) takes the contract's own adjustment period,
        // else the rent would be renewed at its first value whatever the index did.
        const int passo = q->field(1).asInteger() > 0 ? q->field(1).asInteger() : mesesReajuste;
        q->close();
        // The new term starts the day after the last instalment. This date closes the old units
        // and is the copy's `CON_DAT_PRO` and approval date.
        const QDate renovacao = ultima.addDays(1);
        // The contract's regular due day in the month of the last instalment. If the two dates
        // differ, the last instalment covered an odd number of days and has to be replaced by a
        // full one.
        const QDate noDia = fgMontaData(dia, ultima.month(), ultima.year());

        // 6. The first due date of the new term, and an odd-days last instalment.
        QDate base, primeiro;
        if (ultima != noDia && tipo != kTipoTemporada) {
            if (noDia >= ultima) {
                // Due day 10 and a last instalment on 5 March: the regular date is 10 March, so
                // `base` becomes 10 February and the first new due date is 10 March.
                const QDate antes = noDia.addMonths(-1);
                base = fgMontaData(dia, antes.month(), antes.year());
                primeiro = noDia;
            } else {
                // Due day 10 and a last instalment on 25 March: `base` becomes 10 March and the
                // first new due date is 10 April. The date is rebuilt from `dia` because
                // `addMonths` alone would carry on a day shortened by a short month.
                base = noDia;
                const QDate depois = noDia.addMonths(1);
                primeiro = fgMontaData(dia, depois.month(), depois.year());
            }
            q->sql(QStringLiteral("SELECT CCO_ISN, CCO_TIP_QTD FROM TAB_CCO WHERE CON_ISN = :pConIsn AND TPL_ISN = 2 "
                                  "AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN = :pData ORDER BY CCO_ISN"));
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->param(QStringLiteral("pData")) = ultima;
            q->open();
            QVector<int> linhas;
            bool quitada = false;
            for (; !q->eof(); q->next()) {
                linhas << q->field(0).asInteger();
                // Any non-zero `CCO_TIP_QTD` counts, a part payment included. One such row refuses
                // the renewal before anything of the odd-days instalment is removed.
                quitada = quitada || q->field(1).asInteger() != 0;
            }
            q->close();
            if (quitada)
                recusa(final, 4008,
                       QString::asprintf("Parcela de Diferença de Dias Não Pode Estar Quitada. (ISN Contrato=%d)", conIsn),
                       kEntidadeContrato, conIsn);
            // What hangs on the instalment goes first: its `TAB_PTC` entries and the accounts tied
            // to it through `CCO_ISN_IRRF`.
            for (int cco : linhas) {
                q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE CCO_ISN_ORI = :pCcoIsn"));
                q->param(QStringLiteral("pCcoIsn")) = cco;
                executa(*q);
                q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE CCO_ISN_IRRF = :pCcoIsn"));
                q->param(QStringLiteral("pCcoIsn")) = cco;
                executa(*q);
            }
            // The instalment is dated as renegotiated, not deleted, and the first instalment of
            // the new plan takes over its days. It is done before the copy is made.
            q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_REN = :pRenovacao WHERE CON_ISN = :pConIsn AND TPL_ISN = 2 "
                                  "AND COALESCE(CCO_TIP_QTD, 0) = 0 AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN = :pData"));
            q->param(QStringLiteral("pRenovacao")) = renovacao;
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->param(QStringLiteral("pData")) = ultima;
            executa(*q);
        } else {
            // The last instalment fell on the regular day, or the contract is seasonal and has no
            // fixed day. A last instalment on 10 March gives 10 April in the first case; in the
            // second the contract's interval in days is added.
            base = ultima;
            if (tipo == kTipoTemporada) {
                primeiro = base.addDays(fgPegaIntervaloTemporada(conIsn));
            } else {
                const QDate depois = base.addMonths(1);
                primeiro = fgMontaData(dia, depois.month(), depois.year());
            }
        }

        // 7. The copy.
        int novo = 0;
        {
            TDMRenegCon dm;
            if (!dm.CriaRenegociacao(conIsn, novo, renovacao))
                throw FalhaRegistrada("Erro criando a cópia do contrato");
        }

        // 8. The units' values corrected by the index.
        QDate correcao;
        double fator = 1.0;
        if (indice != 0 && inicioCorrecao.isValid()) {
            // Correction runs from the start date up to the last step that is at least a month
            // before the renewal. Starting on 10 January 2023 with a step of 1 and a renewal on 11
            // January 2024, the limit is 11 December 2023 and `correcao` ends on 10 December 2023.
            // A step of zero leaves it at the start date, which also avoids an endless loop.
            correcao = inicioCorrecao;
            if (passo > 0) {
                const QDate limite = renovacao.addMonths(-1);
                for (QDate d = inicioCorrecao; d <= limite; d = d.addMonths(passo))
                    correcao = d;
            }
            const QDate de(inicioCorrecao.year(), inicioCorrecao.month(), 1);
            const QDate ate(correcao.year(), correcao.month(), 1);
            // Both end months count: January to December of the same year gives 12 - 1 + 1 = 12
            // quotations needed.
            const int meses = (ate.year() - de.year()) * 12 + ate.month() - de.month() + 1;
            q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CIF WHERE IND_ISN = :pIndIsn AND CIF_DAT >= :pDe AND CIF_DAT <= :pAte"));
            q->param(QStringLiteral("pIndIsn")) = indice;
            q->param(QStringLiteral("pDe")) = de;
            q->param(QStringLiteral("pAte")) = ate;
            q->open();
            const int cotacoes = q->field(0).asInteger();
            q->close();
            // Checked before the rate is calculated, so a gap in the index refuses the renewal
            // instead of giving a rate built on fewer months. By then the copy exists, and the
            // rollback removes it.
            if (cotacoes < meses)
                recusa(final, 6014,
                       QStringLiteral("Cotações do indice ") + fgPegaDescricaoIndice(indice)
                           + QStringLiteral(" não cadastradas de ") + de.toString(QStringLiteral("dd/MM/yyyy"))
                           + QStringLiteral(" até ") + ate.toString(QStringLiteral("dd/MM/yyyy")),
                       0, 0);
            if (!fgCalculaTaxaPeriodo(indice, inicioCorrecao, correcao, fator))
                throw FalhaRegistrada("Erro calculando a taxa do período");
        }
        struct Unidade
        {
            int isn = 0;
            Currency valor;
        };
        std::vector<Unidade> unidades;
        // The units are those of the copy, so the old contract keeps its values. They are read
        // into a vector first because the updates below use the same query.
        q->sql(QStringLiteral("SELECT UNC_ISN, UNC_VAL FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY UNC_ISN"));
        q->param(QStringLiteral("pConIsn")) = novo;
        q->open();
        for (; !q->eof(); q->next())
            unidades.push_back({q->field(0).asInteger(), q->field(1).asCurrency()});
        q->close();
        Currency soma;
        for (Unidade &u : unidades) {
            if (correcao.isValid()) {
                // Each unit is rounded before it is added, so the plan's value agrees with the
                // unit values stored. With a factor of 1.05, units of 1000 and 500 become 1050 and
                // 525, and the plan is made for 1575.
                u.valor = fgArredondaValor(conta_dinheiro::multiplica(u.valor, fator));
                q->sql(QStringLiteral("UPDATE TAB_UNC SET UNC_VAL = :pValor WHERE UNC_ISN = :pUncIsn"));
                q->param(QStringLiteral("pValor")) = u.valor;
                q->param(QStringLiteral("pUncIsn")) = u.isn;
                executa(*q);
            }
            // Outside the test, so that a contract without an index or a start date is renewed at
            // the sum of its present values.
            soma += u.valor;
        }

        // 9. The copy's row and plan.
        QString nome = fgPegaNomeContrato(novo);
        // The sixth character from the end becomes N: in a name of 10 characters that is index 4.
        // A shorter name than 6 is left alone, as the index would be negative.
        if (nome.size() >= 6)
            nome[nome.size() - 6] = u'N';
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_NOM = :pNome, CON_DAT_PRO = :pData, CON_DAT_APR = :pData, "
                              "CON_DAT_INI_COR = :pCorrecao, CON_VAL_ENT = NULL, CON_DAT_ENT = NULL, CON_QTD_PAR_REN = :pQtd "
                              "WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pNome")) = nome;
        q->param(QStringLiteral("pData")) = renovacao;
        // The date reached by this correction is stored as the start of the next one. Without a
        // correction the field is cleared.
        if (correcao.isValid())
            q->param(QStringLiteral("pCorrecao")) = correcao;
        else
            q->param(QStringLiteral("pCorrecao")).clear();
        q->param(QStringLiteral("pQtd")) = parcelas;
        q->param(QStringLiteral("pConIsn")) = novo;
        executa(*q);
        // The stored plan row is brought in line with the values that step 10 uses to generate the
        // instalments: same quantity, first due date and total.
        q->sql(QStringLiteral("UPDATE TAB_PLC SET PLC_QTD = :pQtd, PLC_VCT = :pVct, PLC_VAL = :pVal WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pQtd")) = parcelas;
        q->param(QStringLiteral("pVct")) = primeiro;
        q->param(QStringLiteral("pVal")) = fgArredondaValor(soma);
        q->param(QStringLiteral("pConIsn")) = novo;
        executa(*q);

        // 10. The new plan and its accounts.
        clRegPlano plano;
        plano.QtdParcelas = parcelas;
        plano.DataInicial = primeiro;
        plano.DiaVencimento = dia;
        plano.Periodicidade = tipo == kTipoTemporada ? kPeriodicidadeDias : 1;
        plano.Valor = soma;
        plano.Desconto = desconto;
        ListaParcelas lista;
        // The plan is given the day after `base`, not the renewal date. In the case of 25 March
        // with due day 10 that is 11 March, so the days of the replaced odd instalment are inside
        // the new term.
        if (!fgGeraPlanoParcelas(false, {plano}, lista, base.addDays(1), fgPegaDiaContratoOriginal(novo)))
            throw FalhaRegistrada("Erro gerando o plano de parcelas");
        if (lista.empty())
            throw std::runtime_error("O plano de parcelas está vazio");
        // `lista` was found not to be empty just above, which also covers the `back()` call in
        // step 14.
        if (!fgGeraContasContrato(novo, lista, true, QString(), renovacao))
            throw FalhaRegistrada("Erro gerando as contas do contrato");

        // 11. Only active participations go on into the new term.
        const QVector<int> imoveisNovo = imoveisContrato(novo);
        // The properties are read from the units of the copy, and the participations follow the
        // accounts just generated for it.
        geraParticipacoes(novo, imoveisNovo, renovacao);

        // 12. The old contract is renewed. Units that had already ended keep their end.
        const std::vector<UltimaParcela> anteriores = ultimasParcelas(conIsn);
        // The last instalment dates were taken just before, through the old contract's units, and
        // are used in step 13; step 14 then replaces them.
        q->sql(QStringLiteral("UPDATE TAB_UNC SET UNC_DAT_FIM = :pData, UNC_TIP_OCOR = 9 WHERE CON_ISN = :pConIsn "
                              "AND UNC_DAT_FIM IS NULL"));
        q->param(QStringLiteral("pData")) = renovacao;
        q->param(QStringLiteral("pConIsn")) = conIsn;
        executa(*q);
        // Properties are chosen by their present contract, so one that no longer points to the old
        // contract is not pulled into the new one.
        q->sql(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = :pNovo WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pNovo")) = novo;
        q->param(QStringLiteral("pConIsn")) = conIsn;
        executa(*q);
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_STA = :pSta WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pSta")) = kStatusRenovado;
        q->param(QStringLiteral("pConIsn")) = conIsn;
        executa(*q);

        // 13.
        for (const UltimaParcela &u : anteriores)
            if (!fgRealizaLancamentosPendentes(novo, u.imovel, diaSeguinte(u.data)))
                throw FalhaRegistrada("Erro realizando lançamentos pendentes");
        // This runs after the pending launches are recorded, so they too are moved to a rent due
        // date of the new plan.
        if (!fgRecalculaVencimentoLancamentos(novo, renovacao))
            throw FalhaRegistrada("Erro recalculando vencimentos");

        // 14.
        const QDate fim = lista.back().Parcela.Data;
        // Contract end and the properties' last instalment date both come from the final due date
        // of the generated list.
        fimDoContratoPelasParcelas(novo, fim);
        if (!fgAtualizaDataUltimaParcela(novo, fim))
            throw FalhaRegistrada("Erro atualizando a data da última parcela");

        // 15.
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_STA = :pSta, CON_DAT_APR = :pData WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pSta")) = kStatusAtivo;
        q->param(QStringLiteral("pData")) = renovacao;
        q->param(QStringLiteral("pConIsn")) = novo;
        executa(*q);
        // The event is written inside the transaction, so it stands or falls with the renewal, and
        // it is recorded against the old contract.
        fgGravaEvento(4016, textoEvento, gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
    });
}
