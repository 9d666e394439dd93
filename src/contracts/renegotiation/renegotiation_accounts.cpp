/*
 * Brings the accounts of a contract into line when it is renegotiated: launches waiting on a
 * property are recorded, later instalments removed, the last instalment date stored, and due dates
 * recomputed along with the owner entries that depend on them. The four operations are independent
 * of one another and run inside one wrapper that turns exceptions into an event and false. Nothing
 * here rolls back, so rows changed before a failure are left to the caller's transaction.
 */
#include "contracts/renegotiation/renegotiation_accounts.h"

#include "contracts/participations/pending_launches.h"
#include "contracts/settlement/contract_kinds.h"
#include "contracts/settlement/key_list.h"
#include "contracts/settlement/reported_failure.h"

#include "core/accounts/account_values.h"
#include "core/accounts/entry_recorder.h"
#include "core/accounts/new_account.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/session.h"

#include <QVector>
#include <stdexcept>
#include <vector>

using contrato::kEntidadeContrato;

namespace {

constexpr int kEntidadeContratoAdm = 4;
// Also written as a literal 3 in the search of prestacaoDoDia; the two must agree, or statements
// created there would not be found again.
constexpr int kTipoPrestacaoContas = 3;
// The start of correction of every owner statement.
const QDate kInicioCorrecaoPrestacao(2001, 1, 1);

// Runs `f` and reports success unless it throws; any value `f` returns is ignored, so a step that
// gets false from a helper has to throw. `textoEvento` is a format string and must hold exactly
// one %d, which receives conIsn.
template <typename F>
bool executa(int conIsn, const char *textoEvento, F &&f)
{
    LogOnceGuard eventos;
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QString::asprintf(textoEvento, conIsn), e, kEntidadeContrato, conIsn);
        return false;
    }
}

// The owner statement of the owner due on the date, or a new open one.
int prestacaoDoDia(int pesIsn, const QDate &data)
{
    {
        // The inner block ends the life of this query before fgNovaConta is called. When several
        // open statements share the date, the one with the lowest key is taken.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE TPL_ISN = 3 AND PES_ISN = :pPesIsn AND CCO_DAT_REN IS NULL "
                              "AND CCO_DAT_VEN = :pData ORDER BY CCO_ISN"));
        q->param(QStringLiteral("pPesIsn")) = pesIsn;
        q->param(QStringLiteral("pData")) = data;
        q->open();
        if (!q->eof())
            return q->field(0).asInteger();
    }
    int ccoIsn = 0;
    TRegNovaConta r;
    r.IsnContaCriada = &ccoIsn;
    r.DataInicioCorrecao = kInicioCorrecaoPrestacao;
    r.TipoValor = 2;
    r.Sigla = QStringLiteral("PC");
    r.Situacao = kSituacaoContaAberta;
    // Both dates equal the search date, so the next entry of the same owner and day finds this
    // statement instead of opening another.
    r.DataLancamento = data;
    r.DataVencimento = data;
    r.Historico = QStringLiteral("PRESTACAO DE CONTAS COM PROPRIETARIO");
    if (!fgNovaConta(kTipoPrestacaoContas, kTipoPrestacaoContas, pesIsn, r) || ccoIsn == 0)
        throw FalhaRegistrada("Erro abrindo a prestação de contas");
    return ccoIsn;
}

} // namespace

// `conIsn` only identifies the contract in a failure event; the launches are chosen by property,
// which is the default scope of the request. With proRata left empty, instalments are recorded at
// their whole value.
bool fgRealizaLancamentosPendentes(int conIsn, int imoIsn, const QDate &referencia)
{
    return executa(conIsn, "Erro Realizando Lançamentos Pendentes. (ISN=%d)", [&] {
        LancamentosPendentes pedido;
        pedido.isn = imoIsn;
        pedido.referencia = referencia;
        pedido.periodoNuloMensal = true;
        if (!fgLancaPendentes(pedido))
            throw FalhaRegistrada("Erro lançando o lançamento pendente");
    });
}

// The limit is exclusive: with `data` at 10 May, an account due that day stays and one due 10 June
// goes. Accounts with CCO_DAT_REN filled, with CCO_TIP_QTD 2 or with a CCO_TIP_REPAR other than 0
// are kept; NULL in the last two columns counts as 0.
bool fgExcluiParcelasFuturas(int conIsn, int imoIsn, const QDate &data)
{
    return executa(conIsn, "Erro Excluindo Parcelas Futuras. (ISN Contrato=%d)", [&] {
        // The accounts go with their owner entries and with the income-tax and participation
        // accounts hung on them, which would otherwise be left behind for rents that are gone.
        const QString futuras = QStringLiteral(
            "SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = :pConIsn AND IMO_ISN = :pImoIsn AND CCO_DAT_REN IS NULL "
            "AND CCO_DAT_VEN > :pData AND COALESCE(CCO_TIP_QTD, 0) <> 2 AND COALESCE(CCO_TIP_REPAR, 0) = 0");
        PoolQuery q;
        q->sql(futuras);
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pData")) = data;
        // The keys are collected and the query closed first, because the loop uses the same query
        // object to delete from the table it was reading.
        QVector<int> contas = lista_chaves::chaves(*q);
        q->close();
        for (int cco : contas) {
            // Dependents go before the account they point to: first the owner entries that name it
            // as origin, then the accounts linked through CCO_ISN_IRRF, and the account itself
            // last.
            q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE CCO_ISN_ORI = :pCcoIsn"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            q->execSql();
            // A linked account whose CCO_TIP_QTD is neither 0 nor NULL survives the deletion of
            // its rent.
            q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE CCO_ISN_IRRF = :pCcoIsn AND COALESCE(CCO_TIP_QTD, 0) = 0"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            q->execSql();
            q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE CCO_ISN = :pCcoIsn"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            q->execSql();
        }
    });
}

// One statement sets the same date on each property listed in the contract's units; a contract
// without units changes nothing and still returns true.
bool fgAtualizaDataUltimaParcela(int conIsn, const QDate &data)
{
    return executa(conIsn, "Erro Atualizando Data Última Parcela. (ISN Contrato=%d)", [&] {
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_IMO SET IMO_DAT_ULT_PAR = :pData "
                              "WHERE IMO_ISN IN (SELECT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn)"));
        q->param(QStringLiteral("pData")) = data;
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->execSql();
    });
}

// Moves the accounts of the contract that are not of types 1, 2 or 15 to the next due date among
// those of types 1 and 2, and takes their owner entries along. The starting point is each
// account's own launch date, not the argument.
bool fgRecalculaVencimentoLancamentos(int conIsn, const QDate &data)
{
    Q_UNUSED(data);
    return executa(conIsn, "Erro Recalculando Vencimento de Lançamentos. (ISN=%d)", [&] {
        struct Conta
        {
            int isn = 0, ctaIsn = 0;
            QDate lancamento, vencimento;
        };
        std::vector<Conta> contas;
        PoolQuery q;
        // COALESCE keeps accounts without an entry type in the list; NOT IN on a bare NULL would
        // drop them.
        q->sql(QStringLiteral("SELECT CCO_ISN, CTA_ISN, CCO_DAT_LAN, CCO_DAT_VEN FROM TAB_CCO WHERE CON_ISN = :pConIsn "
                              "AND COALESCE(TPL_ISN, 0) NOT IN (1, 2, 15) ORDER BY CCO_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        for (; !q->eof(); q->next())
            contas.push_back({q->field(0).asInteger(), q->field(1).asInteger(), q->field(2).asDate(), q->field(3).asDate()});
        q->close();

        for (const Conta &c : contas) {
            // Example: for a launch on 3 May and rents due 10 April, 10 May and 10 June, the
            // result is 10 May. A rent due on the launch date itself counts. When none follows,
            // the launch date becomes the due date.
            q->sql(QStringLiteral("SELECT MIN(CCO_DAT_VEN) FROM TAB_CCO WHERE CON_ISN = :pConIsn AND TPL_ISN IN (1, 2) "
                                  "AND CCO_DAT_VEN >= :pData"));
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->param(QStringLiteral("pData")) = c.lancamento;
            q->open();
            const QDate vencimento = q->field(0).isNull() ? c.lancamento : q->field(0).asDate();
            q->close();
            // An account already on the right date is skipped entirely, so its owner entries and
            // their statements are not looked at either.
            if (vencimento == c.vencimento)
                continue;
            q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_VEN = :pData WHERE CCO_ISN = :pCcoIsn"));
            q->param(QStringLiteral("pData")) = vencimento;
            q->param(QStringLiteral("pCcoIsn")) = c.isn;
            q->execSql();

            struct Lancamento
            {
                int isn = 0, pesIsn = 0, destino = 0;
            };
            // Copied to memory because the loop below needs the same query object for its updates
            // and lookups.
            std::vector<Lancamento> lancamentos;
            q->sql(QStringLiteral("SELECT PTC_ISN, PES_ISN, CCO_ISN_DES FROM TAB_PTC WHERE CCO_ISN_ORI = :pCcoIsn ORDER BY PTC_ISN"));
            q->param(QStringLiteral("pCcoIsn")) = c.isn;
            q->open();
            for (; !q->eof(); q->next())
                lancamentos.push_back({q->field(0).asInteger(), q->field(1).asInteger(), q->field(2).asInteger()});
            q->close();
            for (const Lancamento &l : lancamentos) {
                q->sql(QStringLiteral("UPDATE TAB_PTC SET PTC_DAT = :pData WHERE PTC_ISN = :pPtcIsn"));
                q->param(QStringLiteral("pData")) = vencimento;
                q->param(QStringLiteral("pPtcIsn")) = l.isn;
                q->execSql();

                // The lookup sits inside the entry loop, so an account without owner entries does
                // not need an administration contract.
                q->sql(QStringLiteral("SELECT CTA_NUM_DIA FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
                q->param(QStringLiteral("pCtaIsn")) = c.ctaIsn;
                q->open();
                if (q->eof()) {
                    q->close();
                    // This event names the missing administration contract, which the text given
                    // to executa could not do; the throw then ends the whole recalculation, later
                    // accounts included.
                    fgGravaEvento(50001, QString::asprintf("Contrato de Administração não Encontrado (ISN %d)", c.ctaIsn),
                                  gPesIsnUsuario, 0, kEntidadeContratoAdm, c.ctaIsn);
                    throw FalhaRegistrada("Contrato de Administração não Encontrado");
                }
                const int dia = q->field(0).asInteger();
                q->close();
                // The statement's date is worked out from the account's launch date and the day
                // set in the administration contract, not from the new due date. The owner is the
                // entry's own, so entries of one account can go to different statements.
                const int prestacao = prestacaoDoDia(l.pesIsn, fgCalculaProximaDataDia(dia, c.lancamento));
                // The entry is rewritten only when its statement really changes.
                if (prestacao != l.destino) {
                    q->sql(QStringLiteral("UPDATE TAB_PTC SET CCO_ISN_DES = :pDestino WHERE PTC_ISN = :pPtcIsn"));
                    q->param(QStringLiteral("pDestino")) = prestacao;
                    q->param(QStringLiteral("pPtcIsn")) = l.isn;
                    q->execSql();
                }
            }
        }
    });
}
