/*
 * Turns open accounts into legal collection receipts. The selection is read into memory in an
 * order that brings accounts of the same property and person together, and each such run of rows
 * becomes one receipt. For each receipt the contract's parameters are read, the row is found or
 * inserted, the accounts are linked and summed, the bank fee is settled, and the totals and the
 * bank's document number are written. These steps pass their results through the members of one
 * working object, so their order matters. A failing step ends the run through an exception, and
 * the entry function turns that into false.
 */
#include "finance/receipts/receipt_engine.h"

#include "core/accounts/account.h"
#include "core/accounts/account_values.h"
#include "core/accounts/entry_recorder.h"
#include "core/accounts/new_account.h"
#include "core/accounts/receivable_queries.h"
#include "core/contracts/contract_parameters.h"
#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_accounts.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QElapsedTimer>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

namespace tpl = codes::tipo_lancamento_fixo;

const QString kSiglaTaxaCobranca = QStringLiteral("TXCOB");
// Stands in as the due date of a new receipt until completaRecibo writes the real one, and is also
// the correction start given to a new fee account.
const QDate kDataRecibosSemVencimento(2001, 1, 1);
constexpr int kReciboCancelado = codes::recibo_sta::ContasDesvinculadas;
constexpr int kBancoNumeroLongo = 409;
constexpr int kBancoImpressaoPropria = 422;
// The lock of the receipt numbering on a database without the parameter row.
constexpr int kChaveNumeracaoRecibos = 7101;
// Receipts the engine stores in one transaction of its own, and the time it keeps one open,
// before committing them; each receipt stays all or nothing under a savepoint.
constexpr int kRecibosPorBloco = 50;
constexpr qint64 kMilissegundosPorBloco = 500;

// A step that failed after recording its own event: the run stops without another.
struct ReciboAbortado : std::runtime_error
{
    ReciboAbortado() : std::runtime_error("recibo abortado") {}
};

// One row of the selection: what the grouping and the run need of it.
struct LinhaRecibo
{
    int ccoIsn = 0;
    int imoIsn = 0;
    int pesIsn = 0;
    // 0 when the account lies on no receipt; executa and geraRecibo test for that to know whether
    // a new number may be needed.
    int repIsn = 0;
    int conIsn = 0;
    QDate vencimento;
    int taxaBancoContrato = 0;   // CON_TIP_TAX_BCO
};

// An event text with its key in place of "%d".
QString textoComChave(QString texto, int chave)
{
    return texto.replace(QStringLiteral("%d"), QString::number(chave));
}

// Has to agree with fgDigitosNossoNumeroBanco: a bank listed here that gets 0 digits there, such
// as 422 with a print type other than 0, receives no document number.
bool bancoEmiteNumero(int bcoNum)
{
    switch (bcoNum) {
    case 409: case 422: case 1: case 4: case 237: case 341: case 224:
        return true;
    default:
        return false;
    }
}

// A savepoint around one receipt inside the engine's own transaction; nothing when the
// transaction is the caller's.
class PontoRecibo
{
public:
    // There is no destructor, so the owner has to call libera or desfaz. Without either, the
    // savepoint lasts until the transaction ends.
    explicit PontoRecibo(bool ativo) : m_ativo(ativo)
    {
        if (m_ativo)
            executa(sqlServer() ? QStringLiteral("SAVE TRANSACTION RECIBO") : QStringLiteral("SAVEPOINT RECIBO"));
    }
    PontoRecibo(const PontoRecibo &) = delete;
    PontoRecibo &operator=(const PontoRecibo &) = delete;

    // SQL Server has no statement to release a savepoint; there the name is simply set again by
    // the next receipt. Clearing the flag turns later calls into no-ops.
    void libera()
    {
        if (m_ativo && !sqlServer())
            executa(QStringLiteral("RELEASE SAVEPOINT RECIBO"));
        m_ativo = false;
    }
    // Rolling back to a savepoint leaves it in place, so it is released afterwards where the
    // database can do that.
    void desfaz()
    {
        if (m_ativo)
            executa(sqlServer() ? QStringLiteral("ROLLBACK TRANSACTION RECIBO")
                                : QStringLiteral("ROLLBACK TO SAVEPOINT RECIBO"));
        libera();
    }

private:
    static bool sqlServer() { return DM_GER->DB.backend() == Backend::SqlServer; }
    static void executa(const QString &sql)
    {
        Query q;
        q.sql(sql);
        q.execSql();
    }
    bool m_ativo = false;
};

// The working record of one run; the per-receipt items are set again for each group.
class GeradorRecibos
{
public:
    // 0 for an ordinary run, else the number of an existing receipt whose accounts are gathered
    // again.
    int numeroRecibo = 0;
    QDate inicio, fim;
    bool cobraTaxa = false;
    bool omiteTaxa = false;
    // Without a key list or a receipt number, zero and negative kinds select by period; negative
    // ones also leave out the accounts on single-account receipts.
    int tipoSelecao = 0;
    // Above 0 this bank replaces the contract's own for the whole run.
    int bcoIsnDado = 0;
    // Account keys separated by commas; an empty text or a bare "0" means no list.
    QString contas;
    // Zero means no special rate, so a zero cannot be given to waive a contract's fine or
    // interest.
    Currency taxaMultaDada, taxaJurosDada;
    // When not valid, each receipt takes the due date of its first account.
    QDate vencimentoDado;

    bool executa();

private:
    void montaSelecao(Query &q);
    bool leParametrosContrato();
    bool leParametrosContratoBanco();
    bool leParametros(const QString &sql, bool bancoDoContrato);
    void aplicaParametros(const Query &q);
    void aplicaBanco(const Query &q);
    void reservaNumeracao();
    int proximoNumero();
    bool numeraRecibo();
    bool atualizaTaxaCobranca(int chaveTaxa);
    bool sinalizaTaxaCobrancaProprietarios();
    bool excluiSinalizacaoTaxaCobranca();
    void removeTaxa();
    void processaGrupo(const std::vector<LinhaRecibo> &linhas, size_t &i, int &contadas, clRegConta &conta);
    void geraRecibo(const std::vector<LinhaRecibo> &linhas, size_t &i, int &contadas, clRegConta &conta);
    void completaRecibo();
    void numeroDocumentoBanco();

    // The numbered receipt of a re-generation.
    int m_conNumerado = 0, m_imoNumerado = 0;
    QDate m_vencNumerado;
    bool m_reprNumerado = false;

    // Per receipt.
    int m_pes = 0, m_imo = 0, m_con = 0, m_rep = 0, m_repNum = 0;
    QDate m_venc;
    // 2 for a receipt the accounts were already on, 1 for a new one.
    int m_estado = 1;
    // m_base is the part of the value that bears fine and interest, so it can be smaller than
    // m_valor.
    Currency m_valor, m_desconto, m_base;
    int m_parcela = 0;
    // The administration contract found on the group's accounts, needed to mark the fee for the
    // owners; 0 when none has one.
    int m_cta = 0;
    int m_tipoPagamento = 0;
    Currency m_taxaJuros, m_taxaMulta;
    int m_bco = 0, m_bcoNum = 0, m_bcoTipImp = 0;
    Currency m_valorCobrancaBanco;
    Currency m_taxa;
    QString m_numeroAtual = QStringLiteral("0");
    bool m_registrado = false;
    // Key of the receipt's fee account, 0 for none.
    int m_contaCob = 0;
    int m_chaveTaxa = 0;
    QString m_numeroDocumento;   // REP_NUM_DOC_BCO as the receipt had it

    // Per transaction: the receipt numbers claimed, and the next one to issue (0 until read).
    bool m_numeracaoReservada = false;
    int m_proximoNumero = 0;
    int m_bancoAnterior = 0;     // BCO_NUM of the receipt's bank before this run wrote it
};

// Bank fee accounts stay out, unless CCO_TIP_REPAR is 1, because geraRecibo adds the fee itself
// and would count it twice. An account qualifies when it is on no receipt, or on a legal one that
// is not cancelled. The sort order is part of the contract with processaGrupo, which recognises a
// group by neighbouring rows.
void GeradorRecibos::montaSelecao(Query &q)
{
    const QString texto = contas.trimmed();
    const bool comLista = !texto.isEmpty() && texto != QStringLiteral("0");
    const QVector<int> chaves = comLista ? fgChavesDoTexto(texto) : QVector<int>();
    // Never zero, so the list of placeholders is not empty even if the text yields no key.
    const int qtdChaves = std::max<int>(1, int(chaves.size()));

    q.sql(QStringLiteral(
        "Select CCO.*, REP.REP_STA, REP.REP_TIP, CON.CON_TIP_TAX_BCO From TAB_CCO CCO "
        "Left Join TAB_REP REP On REP.REP_ISN = CCO.REP_ISN "
        "Left Join TAB_CON CON On CON.CON_ISN = CCO.CON_ISN "
        "Where CCO.CCO_DAT_REN Is Null And CCO.CON_ISN Is Not Null And CCO.IMO_ISN Is Not Null "
        "And (CCO.TPL_ISN <> :TxBancaria Or CCO.CCO_TIP_REPAR = 1) And CCO.TPL_ISN <> :DespJudiciais "));
    q.addSql(QStringLiteral(
        "And (REP.REP_STA Is Null Or (REP.REP_TIP = :pReciboJuridico And REP.REP_STA <> :pCancelado)) "));
    if (tipoSelecao < 0 && !comLista)
        // An account on no receipt stays in: only those on a single-account receipt go.
        q.addSql(QStringLiteral("And (CCO.REP_ISN Is Null Or CCO.REP_ISN Not In "
                                "(Select R4.REP_ISN From TAB_REP R4 Where R4.REP_TIP = :pReciboContaUnica)) "));
    // processaGrupo stores the receipt's date in CCO_DAT_AVS2, so accounts linked under a date
    // other than their own due date are found again by the second comparison.
    if (numeroRecibo != 0) {
        q.addSql(QStringLiteral("And (CCO.CCO_DAT_VEN = :pDataRecibo Or CCO.CCO_DAT_AVS2 = :pDataRecibo) "
                                "And CCO.CON_ISN = :pConIsn And CCO.IMO_ISN = :pImoIsn "));
    } else if (tipoSelecao <= 0 && !comLista) {
        q.addSql(QStringLiteral("And CCO.CCO_TIP_QTD In (:pAberta, :pParcial) "
                                "And CCO.CCO_DAT_VEN Between :pInicio And :pFim "));
    }
    // The list replaces the period. The keys still pass through the general conditions above, so a
    // selected account can drop out, for instance when it is neither open nor partial.
    if (comLista)
        q.addSql(QStringLiteral("And CCO.CCO_TIP_QTD In (:pAberta, :pParcial) And CCO.CCO_ISN In (")
                 + fgParametrosListaChaves(QStringLiteral("pConta"), qtdChaves) + QStringLiteral(") "));
    // No receipt counts as the lowest key, so that it comes last on every engine.
    q.addSql(QStringLiteral("Order by CCO.CCO_DAT_VEN,CCO.IMO_ISN,CCO.PES_ISN,COALESCE(REP.REP_ISN, 0) DESC,"
                            "CCO.CON_ISN Desc"));

    // Each value below is bound under the condition that put its placeholder into the text above.
    // A change to one set of conditions has to be made in the other too.
    q.param(QStringLiteral("TxBancaria")) = tpl::TxBancaria;
    q.param(QStringLiteral("DespJudiciais")) = tpl::DespJudiciais;
    q.param(QStringLiteral("pReciboJuridico")) = tipo_recibo::Juridico;
    q.param(QStringLiteral("pCancelado")) = kReciboCancelado;
    if (tipoSelecao < 0 && !comLista)
        q.param(QStringLiteral("pReciboContaUnica")) = tipo_recibo::ContaUnica;
    if (numeroRecibo != 0) {
        q.param(QStringLiteral("pDataRecibo")) = m_vencNumerado;
        q.param(QStringLiteral("pConIsn")) = m_conNumerado;
        q.param(QStringLiteral("pImoIsn")) = m_imoNumerado;
    } else if (tipoSelecao <= 0 && !comLista) {
        q.param(QStringLiteral("pInicio")) = inicio;
        q.param(QStringLiteral("pFim")) = fim;
    }
    // The period branch and the list branch both use these two placeholders. They exclude each
    // other, so this test is the sum of both conditions.
    if ((numeroRecibo == 0 && tipoSelecao <= 0 && !comLista) || comLista) {
        q.param(QStringLiteral("pAberta")) = 0;
        q.param(QStringLiteral("pParcial")) = 1;
    }
    if (comLista)
        fgAtribuiListaChaves(q, QStringLiteral("pConta"), chaves, qtdChaves);
}

void GeradorRecibos::aplicaParametros(const Query &q)
{
    m_tipoPagamento = q.field(QStringLiteral("CON_TIP_PGT")).asInteger();
    m_taxaJuros = q.field(QStringLiteral("CON_VAL_JUR")).asCurrency();
    m_taxaMulta = q.field(QStringLiteral("CON_VAL_MUL")).asCurrency();
    if (taxaMultaDada > Currency())
        m_taxaMulta = taxaMultaDada;
    if (taxaJurosDada > Currency())
        m_taxaJuros = taxaJurosDada;
}

// Relies on m_tipoPagamento, so aplicaParametros has to run first; otherwise the payment type of
// the previous receipt would decide whether this one is registered.
void GeradorRecibos::aplicaBanco(const Query &q)
{
    m_bco = q.field(QStringLiteral("BCO_ISN")).asInteger();
    m_bcoNum = q.field(QStringLiteral("BCO_NUM")).asInteger();
    m_valorCobrancaBanco = q.field(QStringLiteral("BCO_VAL_COB")).asCurrency();
    m_bcoTipImp = q.field(QStringLiteral("BCO_TIP_IMP")).asInteger();
    m_registrado = m_tipoPagamento == 0 && q.field(QStringLiteral("BCO_TIP_COB_REG")).asInteger() == 1;
    // Anything but a registered collection gets "0" here, and numeroDocumentoBanco then issues no
    // number for it.
    m_numeroAtual = m_registrado ? q.field(QStringLiteral("BCO_NUM_ATU")).asString() : QStringLiteral("0");
}

// The contract's payment parameters, then the bank given to the run.
bool GeradorRecibos::leParametrosContrato()
{
    return leParametros(QStringLiteral("Select CON_TIP_PGT, CON_VAL_JUR, CON_VAL_MUL From TAB_CON Where CON_ISN = :Contrato"),
                        false);
}

// The same with the contract's own bank, in one query.
bool GeradorRecibos::leParametrosContratoBanco()
{
    return leParametros(QStringLiteral("Select CON.CON_TIP_PGT, CON.CON_VAL_JUR, CON.CON_VAL_MUL, BCO.BCO_ISN, BCO.BCO_VAL_COB, "
                                       "BCO.BCO_NUM, BCO.BCO_TIP_COB_REG, BCO.BCO_NUM_ATU, BCO.BCO_TIP_IMP From TAB_CON CON "
                                       "Left Join TAB_BCO BCO On BCO.BCO_ISN = CON.BCO_ISN Where CON.CON_ISN = :Contrato"),
                        true);
}

// Reads the parameters for m_con and then the bank, either from the joined columns of the same row
// or by a second query for the given bank. A missing contract is recorded and answered with false,
// which geraRecibo turns into the end of the run.
bool GeradorRecibos::leParametros(const QString &sql, bool bancoDoContrato)
{
    LogOnceGuard eventos;
    try {
        PoolQuery q;
        q->sql(sql);
        q->param(QStringLiteral("Contrato")) = m_con;
        q->open();
        if (q->isEmpty()) {
            fgGravaEvento(codes::tipo_evento::ErroDados,
                          textoComChave(QStringLiteral("Não Encontrou o Contrato de Locação / venda (ISN %d)"), m_con),
                          gPesIsnUsuario, 0, 0, 0);
            return false;
        }
        aplicaParametros(*q);
        if (bancoDoContrato) {
            aplicaBanco(*q);
        } else {
            PoolQuery b;
            b->sql(QStringLiteral("Select * From TAB_BCO Where BCO_ISN = :Banco"));
            b->param(QStringLiteral("Banco")) = bcoIsnDado;
            b->open();
            if (!b->isEmpty())
                aplicaBanco(*b);
        }
        // The fee starts as the bank's charge, or as zero for payment type 1. atualizaTaxaCobranca
        // can still replace or drop it.
        m_taxa = m_tipoPagamento == 1 ? Currency() : m_valorCobrancaBanco;
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QStringLiteral("Erro Tomando Parâmetros do Contrato de Locação / Venda"), e);
        return false;
    }
}

// The receipt numbers are claimed before the greatest one is read, as the bank's document
// number is: the update holds the parameter row until the transaction ends, so a second
// workstation numbering a receipt at the same moment waits and then reads the numbers this
// one issued. On a database without the parameter row the update holds nothing on a server,
// so the engine's own lock of the transaction stands for it (SQLite holds the whole database
// from the update on). The claim opens the engine's transaction: SQLite lets a session wait
// for the write lock only while it has read nothing in its transaction. Once claimed, the
// numbers of the transaction continue from the greatest one read once.
void GeradorRecibos::reservaNumeracao()
{
    // Once per transaction; executa clears the flag for each new block, because a commit gives the
    // lock up.
    if (m_numeracaoReservada)
        return;
    PoolQuery q;
    q->sql(QStringLiteral("Update TAB_PRM Set PES_ISN_ADM = PES_ISN_ADM"));
    // No row updated means there is no parameter row to hold. An empty statement from the dialect
    // means the database needs no lock of its own here.
    if (q->execSql() == 0) {
        const QString trava = dialect::transactionLockSql(DM_GER->DB.backend());
        if (!trava.isEmpty()) {
            q->sql(trava);
            q->param(QStringLiteral("pChave")) = kChaveNumeracaoRecibos;
            q->execSql();
        }
    }
    // Set last, so that after an exception the numbers do not pass for claimed.
    m_numeracaoReservada = true;
}

// The next receipt number of the transaction: the greatest number of the receipts of types
// 2, 3, 4 and 5 plus one, read at the first new receipt of the transaction, then one more
// for each following one.
int GeradorRecibos::proximoNumero()
{
    reservaNumeracao();
    if (m_proximoNumero == 0) {
        PoolQuery q;
        // The greatest of each kind's greatest number: each one a single step of the index
        // on (REP_TIP, REP_NUM), however many receipts of other kinds the table holds.
        q->sql(QStringLiteral("Select Max(NUMERO) From ("
                              "Select Max(REP_NUM) As NUMERO From TAB_REP Where REP_TIP = :Recibo "
                              "Union All Select Max(REP_NUM) From TAB_REP Where REP_TIP = :pReciboContaAvulsa "
                              "Union All Select Max(REP_NUM) From TAB_REP Where REP_TIP = :pReciboContaUnica "
                              "Union All Select Max(REP_NUM) From TAB_REP Where REP_TIP = :pReciboJuridico) NUMEROS"));
        q->param(QStringLiteral("Recibo")) = tipo_recibo::Recibo;
        q->param(QStringLiteral("pReciboContaAvulsa")) = tipo_recibo::ContaAvulsa;
        q->param(QStringLiteral("pReciboContaUnica")) = tipo_recibo::ContaUnica;
        q->param(QStringLiteral("pReciboJuridico")) = tipo_recibo::Juridico;
        q->open();
        // With greatest numbers 40, none, 12 and 57 the next one is 58. With no numbered receipt
        // at all, numbering starts at 1.
        m_proximoNumero = q->isEmpty() || q->field(0).isNull() ? 1 : q->field(0).asInteger() + 1;
    }
    return m_proximoNumero++;
}

// Settles which row of TAB_REP the group uses: the numbered receipt when exactly one matches, else
// the one the first account is on, else a new row. The row has to exist before processaGrupo,
// which writes its key into the accounts.
bool GeradorRecibos::numeraRecibo()
{
    LogOnceGuard eventos;
    try {
        PoolQuery q;
        if (numeroRecibo != 0) {
            q->sql(QStringLiteral("Select REP_ISN From TAB_REP Where REP_NUM = :Numero And REP_TIP = :Recibo"));
            q->param(QStringLiteral("Numero")) = numeroRecibo;
            q->param(QStringLiteral("Recibo")) = tipo_recibo::Recibo;
            q->open();
            if (q->recordCount() == 1)
                m_rep = q->field(0).asInteger();
        }
        if (m_rep == 0) {
            // Taken outside the insertion callback, so that the number does not depend on how
            // often the callback runs.
            const int numero = proximoNumero();
            const QDate venc = vencimentoDado.isValid() ? vencimentoDado : kDataRecibosSemVencimento;
            m_rep = fgInsereComNovoIsn(QStringLiteral("REP"), [&](int isn) {
                // An optional hook that sees the new key just before the insert; when unset it is
                // skipped.
                if (gAntesDeInserirRecibo)
                    gAntesDeInserirRecibo(isn);
                PoolQuery ins;
                ins->sql(QStringLiteral("Insert Into TAB_REP (REP_ISN, REP_NUM, REP_TIP_COB, BCO_ISN, REP_VAL, "
                                        "REP_VAL_DES, REP_DAT_VEN, REP_STA, REP_TIP) Values (:Isn, :Numero, :TipCob, "
                                        ":Banco, :Valor, :Desconto, :Vencimento, :Estado, :Tipo)"));
                ins->param(QStringLiteral("Isn")) = isn;
                ins->param(QStringLiteral("Numero")) = numero;
                ins->param(QStringLiteral("TipCob")) = 0;
                fgAtribuiChaveOuNulo(*ins, QStringLiteral("Banco"), m_bco);
                // Value and discount start at zero, and person, contract and property are left
                // out. completaRecibo fills them in once the accounts have been summed.
                ins->param(QStringLiteral("Valor")) = Currency();
                ins->param(QStringLiteral("Desconto")) = Currency();
                ins->param(QStringLiteral("Vencimento")) = venc;
                ins->param(QStringLiteral("Estado")) = 1;
                ins->param(QStringLiteral("Tipo")) = tipo_recibo::Juridico;
                ins->execSql();
            });
        }
        // Read back for new and existing receipts alike, so the number, the fee account and the
        // document number are this receipt's and not left over from the previous one.
        q->sql(QStringLiteral("Select * From TAB_REP Where REP_ISN = :Recibo"));
        q->param(QStringLiteral("Recibo")) = m_rep;
        q->open();
        if (q->recordCount() != 1) {
            fgGravaEvento(codes::tipo_evento::ErroDados, textoComChave(QStringLiteral("Não Encontrou o Recibo (ISN %d)"), m_rep),
                          gPesIsnUsuario, 0, 0, 0);
            return false;
        }
        m_repNum = q->field(QStringLiteral("REP_NUM")).asInteger();
        m_contaCob = q->field(QStringLiteral("CCO_ISN_COB")).asInteger();
        m_numeroDocumento = q->field(QStringLiteral("REP_NUM_DOC_BCO")).asString();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QStringLiteral("Erro Processando o Recibo"), e);
        return false;
    }
}

// The fee account goes: the receipt forgets it, the row is deleted, and the owners' marks
// go with it when the agency marks the fee on the statements.
void GeradorRecibos::removeTaxa()
{
    // The link is cleared before the row it points to is deleted, so the receipt does not refer to
    // a missing account in between.
    PoolQuery q;
    q->sql(QStringLiteral("Update TAB_REP Set CCO_ISN_COB = Null Where REP_ISN = :Recibo"));
    q->param(QStringLiteral("Recibo")) = m_rep;
    q->execSql();
    q->sql(QStringLiteral("Delete From TAB_CCO Where CCO_ISN = :ContaCOB"));
    q->param(QStringLiteral("ContaCOB")) = m_contaCob;
    q->execSql();
    // With both at zero, geraRecibo adds no fee and completaRecibo finds no fee account to link.
    m_taxa = Currency();
    m_contaCob = 0;
    if (gPrmTipSinBca && !excluiSinalizacaoTaxaCobranca())
        throw ReciboAbortado();
}

// chaveTaxa is the contract's CON_TIP_TAX_BCO. An existing fee account is updated when the fee is
// to be charged, removed when the key is 0 or the fee is left out, and otherwise kept at its
// stored amount. A new account is created for key 1 alone, so with key 2 an existing one is
// maintained but none is added. It needs m_cta and m_venc from the steps before.
bool GeradorRecibos::atualizaTaxaCobranca(int chaveTaxa)
{
    LogOnceGuard eventos;
    try {
        const bool garantida = fgVerificaEncargosGarantidos(m_imo) == 1;
        if (m_contaCob != 0) {
            if (cobraTaxa && chaveTaxa != 0 && !omiteTaxa) {
                if (m_taxa <= Currency()) {
                    removeTaxa();
                } else {
                    PoolQuery q;
                    q->sql(QStringLiteral("Update TAB_CCO Set CCO_VAL_ORI = :Valor, CCO_DAT_VEN = :Vencimento, "
                                          "CCO_TIP_GAR = :Garantida Where CCO_ISN = :ContaCOB"));
                    q->param(QStringLiteral("Valor")) = m_taxa;
                    q->param(QStringLiteral("Vencimento")) = m_venc;
                    q->param(QStringLiteral("Garantida")) = garantida ? 1 : 0;
                    q->param(QStringLiteral("ContaCOB")) = m_contaCob;
                    // Any count but one means that the fee account the receipt names is not there;
                    // going on would add a fee to the total with no account behind it.
                    if (q->execSql() != 1) {
                        fgGravaEvento(codes::tipo_evento::ErroAtualizacao,
                                      textoComChave(QStringLiteral("Erro Atualizando Valor Taxa de Cobrança (ISN Conta %d)"),
                                                    m_contaCob),
                                      gPesIsnUsuario, 0, 0, 0);
                        return false;
                    }
                    // The old marks go before the new ones are written, otherwise the owners would
                    // carry the fee twice for the same date.
                    if (gPrmTipSinBca && (!excluiSinalizacaoTaxaCobranca() || !sinalizaTaxaCobrancaProprietarios()))
                        return false;
                }
            } else if (omiteTaxa || chaveTaxa == 0) {
                removeTaxa();
            } else {
                // The fee is not being charged anew, so the amount already on the account replaces
                // the bank's charge and the receipt's total matches it.
                PoolQuery q;
                q->sql(QStringLiteral("Select CCO_VAL_ORI From TAB_CCO Where CCO_ISN = :ContaCOB"));
                q->param(QStringLiteral("ContaCOB")) = m_contaCob;
                q->open();
                m_taxa = q->field(0).asCurrency();
            }
        } else if (m_taxa > Currency() && chaveTaxa == 1) {
            // When the fee is left out, m_taxa keeps its amount here. geraRecibo tests omiteTaxa
            // again before adding it to the total.
            if (!omiteTaxa) {
                TRegNovaConta r;
                int criada = 0;
                r.IsnContaCriada = &criada;
                r.IsnRepasse = m_rep;
                r.Garantida = garantida;
                r.DataInicioCorrecao = kDataRecibosSemVencimento;
                r.TipoValor = 1;
                r.Sigla = kSiglaTaxaCobranca;
                r.Numero = 0;
                r.IsnContrato = m_con;
                r.IsnContratoAdm = m_cta;
                r.Situacao = kSituacaoContaAberta;
                r.DataLancamento = m_venc;
                r.DataVencimento = m_venc;
                r.ValorOriginal = m_taxa;
                r.Historico = QStringLiteral("TAXA DE COBRANCA");
                r.IsnImovel = m_imo;
                if (!fgNovaConta(codes::tipo_lancamento::Receber, tpl::TxBancaria, m_pes, r))
                    return false;
                // Kept for completaRecibo, which writes it into CCO_ISN_COB; the next run over
                // this receipt then finds the account and does not create another.
                m_contaCob = criada;
                if (gPrmTipSinBca && !sinalizaTaxaCobrancaProprietarios())
                    return false;
            }
        } else {
            m_taxa = Currency();
            m_contaCob = 0;
        }
        return true;
    } catch (const ReciboAbortado &) {
        // Comes from removeTaxa, whose failed step has already recorded its event, so no second
        // one is written.
        return false;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral("Erro calculando TX. Cobranca ") + QString::number(m_contaCob)
                          + QStringLiteral(",  para o recibo ") + QString::number(m_repNum) + QStringLiteral(" .. "),
                      QStringLiteral("Erro Calculando Taxa de Cobrança Bancária, Recibo Nº ") + QString::number(m_repNum),
                      e);
        return false;
    }
}

bool GeradorRecibos::sinalizaTaxaCobrancaProprietarios()
{
    LogOnceGuard eventos;
    try {
        // Without an administration contract the property has no owners to mark.
        if (m_cta == 0)
            return true;
        const bool garantida = fgVerificaEncargosGarantidos(m_imo) == 1;
        // The fee is entered twice, under entry types 1 and 2, and a failure of either fails the
        // whole step.
        for (int tipo : {1, 2}) {
            // A fresh copy for each pass, so nothing done to it can reach m_venc or the other
            // pass.
            QDate primeiro = m_venc;
            if (!fgLancaConta(tipo, tpl::TxBancaria, 0, 1, nullptr, primeiro, 1, false, 0, 0, origem_lancamento::Imovel,
                              false, 0, false, garantida, false, QStringLiteral("Taxa Cob. Bancária"), m_taxa, 1, 1,
                              kSiglaTaxaCobranca, m_imo, m_cta, modo_lancamento::ContratoAdm, m_venc, m_venc))
                return false;
        }
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QStringLiteral("Erro Sinalizando Tx. Cobrança ao(s) Proprietário(s)"), e);
        return false;
    }
}

// Deletes the fee marks of this property and date for the owners under its administration
// contract. The property comes from the stored receipt row, which a new receipt does not have
// filled yet; that does not matter, because the callers get here just for receipts that already
// had a fee account.
bool GeradorRecibos::excluiSinalizacaoTaxaCobranca()
{
    LogOnceGuard eventos;
    try {
        // The 0 keeps the list from being empty when no owner is found. Owners 12 and 15 give
        // three placeholders, bound to 0, 12 and 15.
        QVector<int> donos{0};
        PoolQuery q;
        q->sql(QStringLiteral("Select PCT.PES_ISN From TAB_REP REP Left Join TAB_IMO IMO On IMO.IMO_ISN = REP.IMO_ISN "
                              "Left Join TAB_PCT PCT On PCT.CTA_ISN = IMO.CTA_ISN Where REP.REP_ISN = :Recibo"));
        q->param(QStringLiteral("Recibo")) = m_rep;
        q->open();
        for (; !q->eof(); q->next())
            if (!q->field(0).isNull())
                donos.append(q->field(0).asInteger());
        q->close();
        q->sql(QStringLiteral("Delete From TAB_PTC Where IMO_ISN = :Imovel And PTC_DAT = :Data And TPL_ISN = :CobBancaria "
                              "And PES_ISN In (")
               + fgParametrosListaChaves(QStringLiteral("pDono"), int(donos.size())) + QStringLiteral(")"));
        q->param(QStringLiteral("Imovel")) = m_imo;
        q->param(QStringLiteral("Data")) = m_venc;
        q->param(QStringLiteral("CobBancaria")) = tpl::TxBancaria;
        fgAtribuiListaChaves(*q, QStringLiteral("pDono"), donos, int(donos.size()));
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "),
                      QStringLiteral("Erro excluindo sinalização de Tx. Cobrança ao(s) Proprietário(s)"), e);
        return false;
    }
}

// Works through the rows from i while property and person stay the same, and leaves i on the first
// row of the next group; executa relies on that to move on. A change of due date does not end the
// group. contadas runs on across groups, for the progress bar.
void GeradorRecibos::processaGrupo(const std::vector<LinhaRecibo> &linhas, size_t &i, int &contadas,
                                   clRegConta &conta)
{
    const int imo = linhas[i].imoIsn;
    const int pes = linhas[i].pesIsn;
    for (; i < linhas.size() && linhas[i].imoIsn == imo && linhas[i].pesIsn == pes; ++i) {
        const LinhaRecibo &l = linhas[i];
        ++contadas;
        // Accounts already on this receipt keep the date and the special rates they have.
        if (l.repIsn != m_rep) {
            PoolQuery u;
            u->sql(QStringLiteral("Update TAB_CCO Set REP_ISN = :pRepIsn, CCO_DAT_AVS2 = :pDataRecibo, CCO_VAL_TAX_MUL = :pTxMulDif, CCO_VAL_TAX_JUR = :pTxJurDif Where CCO_ISN = :pCcoIsn"));
            u->param(QStringLiteral("pRepIsn")) = m_rep;
            u->param(QStringLiteral("pDataRecibo")) = m_venc;
            u->param(QStringLiteral("pTxMulDif")) = taxaMultaDada;
            u->param(QStringLiteral("pTxJurDif")) = taxaJurosDada;
            u->param(QStringLiteral("pCcoIsn")) = l.ccoIsn;
            u->execSql();
        }
        // The account as of the receipt's due date, with no payment and no punctuality
        // discount. One that cannot be loaded would leave the receipt with a wrong amount:
        // the run stops (the account engine has recorded why).
        {
            // Read after the update above, so the record carries the date and the rates just
            // stored.
            PoolQuery c;
            c->sql(QStringLiteral("Select CCO.*, TPL.TPL_DES, TPL.TPL_TIP From TAB_CCO CCO "
                                  "Left Join TAB_TPL TPL On TPL.TPL_ISN = CCO.TPL_ISN Where CCO.CCO_ISN = :Conta"));
            c->param(QStringLiteral("Conta")) = l.ccoIsn;
            c->open();
            if (c->recordCount() != 1) {
                if (!conta.CarregaConta(l.ccoIsn, false, m_venc))
                    throw ReciboAbortado();
            } else if (!conta.CarregaRegistro(*c, false, m_venc, false)) {
                throw ReciboAbortado();
            }
        }
        const bool pagar = conta.TipoLancamento == codes::tipo_lancamento::Pagar;
        // Accounts payable reduce the receipt: a receivable of 1000.00 and a payable of 150.00
        // give 850.00.
        m_valor = pagar ? m_valor - conta.ValorAtual : m_valor + conta.ValorAtual;
        if (conta.IsnContratoAdm != 0)
            m_cta = conta.IsnContratoAdm;
        // The receipt takes its instalment number from the rent; with several rents in the group
        // the last one counts.
        if (conta.IsnTipoLancamento == tpl::Aluguel)
            m_parcela = conta.Numero;
        // Accounts free of fine and interest count in the value but not in the base. With 1000.00
        // that bears them and 200.00 that does not, the value is 1200.00 and the base 1000.00.
        if (conta.IncideMultaJuros())
            m_base = pagar ? m_base - conta.ValorAtual : m_base + conta.ValorAtual;
        m_desconto = m_desconto + conta.ValorDesconto;
        // The key of the group's last row is the one atualizaTaxaCobranca gets.
        m_chaveTaxa = l.taxaBancoContrato;
    }
}

// Writes the totals gathered in the members to the receipt row. It has to run after the fee is
// settled, since value, base and fee account depend on it.
void GeradorRecibos::completaRecibo()
{
    PoolQuery q;
    QString texto = QStringLiteral(
        "Update TAB_REP Set PES_ISN = :Pessoa, REP_VAL = :Valor, CCO_ISN_COB = :ContaCob, REP_TIP_COB = :TipCob, "
        "REP_STA = :Estado, BCO_ISN = :Banco, CON_ISN = :Contrato, IMO_ISN = :Imovel, ");
    // A numbered receipt that already has a REP_DAT_REPR keeps its three dates. The parameter is
    // bound under the same flag further down.
    const bool datas = !(numeroRecibo != 0 && m_reprNumerado);
    if (datas)
        texto += QStringLiteral("REP_DAT_VEN = :Vencimento, REP_DAT_CAR = :Vencimento, REP_DAT_REPR = :Vencimento, ");
    texto += QStringLiteral("REP_VAL_MOR = :Mora, REP_VAL_MUL = :Multa, REP_VAL_DES = :Desconto, REP_NUM_PAR = :Parcela, "
                            "REP_TIP_RET = :TipRet, REP_VAL_TAX_MUL = :TxMul, REP_VAL_TAX_JUR = :TxJur, REP_TIP = :Tipo "
                            "Where REP_ISN = :Recibo");
    // Each rate comes from the contract or from the general setting, as its own flag says, so
    // interest and fine may have different sources.
    Currency jurosDia, multa;
    fgCalculaEncargosRecibo(m_base, gJurosContrato ? m_taxaJuros : gTaxaJuros, gMultaContrato ? m_taxaMulta : gTaxaMulta,
                            jurosDia, multa);
    q->sql(texto);
    q->param(QStringLiteral("Pessoa")) = m_pes;
    q->param(QStringLiteral("Valor")) = m_valor;
    fgAtribuiChaveOuNulo(*q, QStringLiteral("ContaCob"), m_contaCob);
    q->param(QStringLiteral("TipCob")) = m_tipoPagamento;
    q->param(QStringLiteral("Estado")) = m_estado;
    fgAtribuiChaveOuNulo(*q, QStringLiteral("Banco"), m_bco);
    q->param(QStringLiteral("Contrato")) = m_con;
    q->param(QStringLiteral("Imovel")) = m_imo;
    if (datas)
        q->param(QStringLiteral("Vencimento")) = m_venc;
    q->param(QStringLiteral("Mora")) = jurosDia;
    q->param(QStringLiteral("Multa")) = multa;
    q->param(QStringLiteral("Desconto")) = m_desconto;
    q->param(QStringLiteral("Parcela")) = m_parcela;
    q->param(QStringLiteral("TipRet")) = 1;
    q->param(QStringLiteral("TxMul")) = taxaMultaDada;
    q->param(QStringLiteral("TxJur")) = taxaJurosDada;
    q->param(QStringLiteral("Tipo")) = tipo_recibo::Juridico;
    q->param(QStringLiteral("Recibo")) = m_rep;
    q->execSql();
    q->sql(QStringLiteral("Update TAB_REP Set REP_VAL = :Valor, REP_VAL_MUL = :Multa, REP_VAL_MOR = :Mora, "
                          "REP_VAL_DES = :Desconto, REP_VAL_TAX_MUL = :TxMul, REP_VAL_TAX_JUR = :TxJur "
                          "Where REP_ISN = :Recibo"));
    q->param(QStringLiteral("Valor")) = m_valor;
    q->param(QStringLiteral("Multa")) = multa;
    q->param(QStringLiteral("Mora")) = jurosDia;
    q->param(QStringLiteral("Desconto")) = m_desconto;
    q->param(QStringLiteral("TxMul")) = taxaMultaDada;
    q->param(QStringLiteral("TxJur")) = taxaJurosDada;
    q->param(QStringLiteral("Recibo")) = m_rep;
    q->execSql();
}

void GeradorRecibos::numeroDocumentoBanco()
{
    // A number is issued for registered collections of payment type 0, at a listed bank whose
    // numbering type is 1. In the other cases the receipt stays as it is.
    if (m_tipoPagamento != 0 || !bancoEmiteNumero(m_bcoNum) || m_numeroAtual.trimmed().isEmpty() || !m_registrado
        || fgPegaTipoNumeracaoBanco(m_bco) != 1)
        return;
    // The receipt keeps a number it already has of this bank.
    if (!m_numeroDocumento.trimmed().isEmpty() && m_bancoAnterior == m_bcoNum)
        return;
    const int digitos = fgDigitosNossoNumeroBanco(m_bcoNum, m_bcoTipImp);
    if (digitos == 0)
        return;
    // The bank's number is claimed before it is read, so two workstations never issue the
    // same one: the update holds the bank's row until this receipt's transaction ends.
    PoolQuery q;
    q->sql(QStringLiteral("Update TAB_BCO Set BCO_NUM_ATU = BCO_NUM_ATU Where BCO_ISN = :Banco"));
    q->param(QStringLiteral("Banco")) = m_bco;
    q->execSql();
    q->sql(QStringLiteral("Select BCO_NUM_ATU, BCO_NUM_INI, BCO_NUM_FIM From TAB_BCO Where BCO_ISN = :Banco"));
    q->param(QStringLiteral("Banco")) = m_bco;
    q->open();
    const qint64 atual = q->field(0).asString().trimmed().toLongLong();
    // Wraps round to the start of the bank's range when its end has been reached.
    const qint64 proximo = fgProximoNossoNumero(atual, q->field(1).asString().trimmed().toLongLong(),
                                                q->field(2).asString().trimmed().toLongLong());
    q->close();
    // The receipt gets the number first, then the bank's counter moves on. An error in either
    // leaves through an exception and undoes the receipt, so neither is kept without the other.
    if (!fgGravaNossoNumeroRecibo(m_rep, QString::number(proximo)))
        throw ReciboAbortado();
    fgAtualizaNossoNumeroBanco(digitos, proximo, m_bco);
}

// Reads the whole selection first and then makes one receipt per pass of the loop, with geraRecibo
// moving i forward. True means that the run came to its end or was stopped from the progress
// window; an empty selection also counts as success. Failures leave as exceptions.
bool GeradorRecibos::executa()
{
    if (numeroRecibo != 0) {
        PoolQuery q;
        q->sql(QStringLiteral("Select CON_ISN, IMO_ISN, REP_DAT_VEN, REP_DAT_REPR From TAB_REP "
                              "Where REP_TIP = :Recibo And REP_NUM = :Numero"));
        q->param(QStringLiteral("Recibo")) = tipo_recibo::Recibo;
        q->param(QStringLiteral("Numero")) = numeroRecibo;
        q->open();
        m_conNumerado = q->field(QStringLiteral("CON_ISN")).asInteger();
        m_imoNumerado = q->field(QStringLiteral("IMO_ISN")).asInteger();
        m_vencNumerado = q->field(QStringLiteral("REP_DAT_VEN")).asDate();
        m_reprNumerado = !q->isEmpty() && !q->field(QStringLiteral("REP_DAT_REPR")).isNull();
    }

    // The rows are copied and the query released before the first receipt is made, because making
    // receipts changes the same tables the selection reads.
    std::vector<LinhaRecibo> linhas;
    {
        PoolQuery q;
        montaSelecao(*q);
        q->open();
        for (; !q->eof(); q->next()) {
            LinhaRecibo l;
            l.ccoIsn = q->field(QStringLiteral("CCO_ISN")).asInteger();
            l.imoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            l.pesIsn = q->field(QStringLiteral("PES_ISN")).asInteger();
            l.repIsn = q->field(QStringLiteral("REP_ISN")).asInteger();
            l.conIsn = q->field(QStringLiteral("CON_ISN")).asInteger();
            l.vencimento = q->field(QStringLiteral("CCO_DAT_VEN")).asDate();
            l.taxaBancoContrato = q->field(QStringLiteral("CON_TIP_TAX_BCO")).asInteger();
            linhas.push_back(l);
        }
    }

    fgIniciaBarraProgresso(int(linhas.size()), 0, 0, QStringLiteral("Processando Contas. Aguarde ..."));
    clRegConta conta;
    int contadas = 0;
    size_t i = 0;
    // The receipts are committed in blocks when the engine opened the transaction itself,
    // each under a savepoint: a receipt that fails is undone alone and those before it are
    // committed, as when each had its own transaction. Inside the caller's transaction the
    // whole run is one block and the caller commits or rolls back.
    std::optional<OwnedTransaction> bloco;
    int recibosNoBloco = 0;
    QElapsedTimer relogioBloco;
    // Does nothing when no block is open, so it can be called on each way out.
    const auto fechaBloco = [&] {
        if (bloco)
            bloco->commit();
        bloco.reset();
    };
    while (i < linhas.size()) {
        if (!bloco) {
            bloco.emplace(DM_GER->DB);
            // The commit of the previous block ended the claim, and another workstation may have
            // issued numbers since, so the greatest one has to be read again.
            m_numeracaoReservada = false;
            m_proximoNumero = 0;
            recibosNoBloco = 0;
            relogioBloco.start();
            // In a transaction of the engine's own the claim is the first statement. Inside the
            // caller's it waits until a group without a receipt turns up.
            if (bloco->owns())
                reservaNumeracao();
        }
        // A group on no receipt yet may need a new number.
        if (linhas[i].repIsn == 0)
            reservaNumeracao();
        PontoRecibo ponto(bloco->owns());
        try {
            geraRecibo(linhas, i, contadas, conta);
            ponto.libera();
        } catch (...) {
            // If the eighth receipt of a block fails, it is undone, the seven before it are
            // committed and the exception goes on to end the run. In the caller's transaction the
            // savepoint is inactive, so undoing is left to the caller.
            try {
                ponto.desfaz();
                fechaBloco();
            } catch (...) {
                bloco.reset();   // rolls the block back: no receipt is left half written
            }
            throw;
        }
        // Whichever limit comes first closes the block. The time is checked between receipts, so a
        // slow one is not cut short.
        if (++recibosNoBloco >= kRecibosPorBloco || relogioBloco.elapsed() >= kMilissegundosPorBloco)
            fechaBloco();
        // A false answer stops the run between two receipts. Those made so far are kept and the
        // result is still true.
        if (!fgAtualizaBarraProgresso(contadas, QString())) {
            fechaBloco();
            fgFechaBarraProgresso();
            return true;
        }
    }
    // Commits the last block, which usually ends below both limits.
    fechaBloco();
    fgConcluiBarraProgresso(QStringLiteral("Recibos Processados Com Sucesso"));
    return true;
}

// One receipt: the group of accounts that starts at row i, up to the bank document number.
void GeradorRecibos::geraRecibo(const std::vector<LinhaRecibo> &linhas, size_t &i, int &contadas, clRegConta &conta)
{
    const LinhaRecibo &primeira = linhas[i];
    m_venc = vencimentoDado.isValid() ? vencimentoDado : primeira.vencimento;
    m_pes = primeira.pesIsn;
    m_imo = primeira.imoIsn;
    // Among rows of the same date, property and person, those with the highest receipt key come
    // first. If such a group has an account on a receipt, that receipt therefore takes in the
    // loose accounts too, and no new one is made.
    m_rep = primeira.repIsn;
    m_con = primeira.conIsn;
    m_valor = m_desconto = m_base = Currency();
    if (!(bcoIsnDado > 0 ? leParametrosContrato() : leParametrosContratoBanco()))
        throw ReciboAbortado();
    // Decided before numeraRecibo, which gives a new receipt its key; afterwards new and existing
    // ones would look the same.
    m_estado = m_rep > 0 ? 2 : 1;
    m_parcela = 0;
    if (!numeraRecibo())
        throw ReciboAbortado();
    // Has to come before the fee, which uses the contract's fee key and the administration
    // contract collected here.
    processaGrupo(linhas, i, contadas, conta);
    if (!atualizaTaxaCobranca(m_chaveTaxa))
        throw ReciboAbortado();
    // Cleared once the fee has used it, so the next group does not inherit it when none of its
    // accounts has an administration contract.
    m_cta = 0;
    if (m_taxa > Currency() && !omiteTaxa) {
        // An account total of 1000.00 with a fee of 3.50 gives 1003.50. Fine and interest cover
        // the fee as well when gPrmTipEnfLan is set.
        m_valor = m_valor + m_taxa;
        if (gPrmTipEnfLan)
            m_base = m_base + m_taxa;
    }
    // Read before completaRecibo overwrites the bank, since numeroDocumentoBanco compares the two
    // to decide whether an existing number can stay.
    m_bancoAnterior = fgPegaNumeroBancoRecibo(m_rep);
    completaRecibo();
    numeroDocumentoBanco();
}

} // namespace

// In a range from 100 to 199, 150 is followed by 151 and 199 by 100. An end of 0 means no upper
// limit, and the number just goes on.
qint64 fgProximoNossoNumero(qint64 atual, qint64 inicial, qint64 final)
{
    if (final > 0 && atual >= final)
        return inicial;
    return atual + 1;
}

// 0 means that no document number is issued for this bank; numeroDocumentoBanco stops on it before
// claiming anything.
int fgDigitosNossoNumeroBanco(int bcoNum, int tipoImpressao)
{
    switch (bcoNum) {
    case 1: return 10;
    case 4: return 6;
    case 237: return 11;
    case 341: case 224: case 409: return 8;
    case 422: return tipoImpressao == 0 ? 8 : 0;
    default: return 0;
    }
}

// Interest per day and the fine, both cut to whole cents and not rounded. A base of zero or less,
// as when payables outweigh receivables, gives zero for both.
void fgCalculaEncargosRecibo(Currency base, Currency taxaJuros, Currency taxaMulta, Currency &jurosDia,
                             Currency &multa)
{
    jurosDia = multa = Currency();
    if (base <= Currency())
        return;
    // The rate is a monthly percentage spread over 30 days, and raw() carries four decimals, hence
    // the 10000. A base of 1000.00 at 1% gives 0.3333 a day, stored as 0.33.
    jurosDia = conta_dinheiro::proporcao(base, taxaJuros.raw(), 100LL * 30 * 10000).truncatedToCents();
    // The same without the days: 10% of 1000.00 is 100.00.
    multa = conta_dinheiro::proporcao(base, taxaMulta.raw(), 100LL * 10000).truncatedToCents();
}

// Each call works on a fresh object, so nothing is carried over from an earlier run. No exception
// derived from std::exception gets out of the run: the caller sees false and has to undo its own
// transaction, if it opened one.
bool fgGeraRecibosContas(int numeroRecibo, const QDate &inicio, const QDate &fim, bool cobraTaxa, bool omiteTaxa,
                         int tipoSelecao, int bcoIsn, const QString &contas, Currency taxaMulta, Currency taxaJuros,
                         const QDate &vencimento)
{
    LogOnceGuard eventos;
    GeradorRecibos g;
    g.numeroRecibo = numeroRecibo;
    g.inicio = inicio;
    g.fim = fim;
    g.cobraTaxa = cobraTaxa;
    g.omiteTaxa = omiteTaxa;
    g.tipoSelecao = tipoSelecao;
    g.bcoIsnDado = bcoIsn;
    g.contas = contas;
    g.taxaMultaDada = taxaMulta;
    g.taxaJurosDada = taxaJuros;
    g.vencimentoDado = vencimento;
    try {
        return g.executa();
    } catch (const ReciboAbortado &) {
        // The failed step has already recorded its event, so just the progress window is closed.
        fgFechaBarraProgresso();
        return false;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" erro cobranca linha 5821 .. "), QStringLiteral("Erro na Geração de Recibos"), e);
        fgFechaBarraProgresso();
        return false;
    }
}
