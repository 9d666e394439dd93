/*
 * Builds the statements of account of property owners and works out what each is worth. On the
 * writing side, an entry is placed in the owner's first open statement from a date on, a new one
 * being opened if needed, and commission entries are added beside it with value 0. On the reading
 * side, fgCalculaValorPrestacaoContas loads the entries and their source accounts, revalues them
 * property by property, derives the commissions and nets everything into one amount with a
 * direction. The income tax entries rely on gIrrfProprietarios, which is shared state refilled by
 * each computation, so it must be read right after the source account is valued.
 */
#include "core/accounts/owner_statements.h"

#include "core/accounts/account.h"
#include "core/accounts/account_row.h"
#include "core/accounts/account_values.h"
#include "core/accounts/derived_accounts.h"
#include "core/accounts/income_tax.h"
#include "core/accounts/new_account.h"
#include "core/accounts/receivable_queries.h"
#include "core/contracts/admin_fee.h"
#include "core/contracts/contract_parameters.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <optional>

namespace {

namespace tpl = codes::tipo_lancamento_fixo;

// The date a statement account's index correction starts from ("01/01/01").
const QDate kInicioCorrecaoPrestacao(2001, 1, 1);

// An entry type whose receipt was re-presented: once its source is paid the entry keeps its
// own value.
constexpr int kTipoContaReapresentada = 7;

// Whether the statement found for the date can take no more entries: its document was sent
// or paid, or it is blocked. On the first date asked a paid document closes it too, and any
// block does; on a later date only a sent document or a block of 1.
bool prestacaoFechada(const Query &q, bool primeiraData)
{
    // The document is left-joined, so a null key means the statement has none yet and is still
    // open.
    if (q.field(QStringLiteral("REP_ISN")).isNull())
        return false;
    const int situacao = q.field(QStringLiteral("REP_STA")).asInteger();
    const int bloqueio = q.field(QStringLiteral("REP_TIP_BLQ")).asInteger();
    // gPr5TipAltPcBlq lifts blocks only; a sent document closes the statement whatever its value.
    // A block of 2, for example, closes the first date asked but not a later one.
    if (primeiraData)
        return situacao == codes::recibo_sta::Enviado || situacao == codes::recibo_sta::Quitado
               || (bloqueio != 0 && !gPr5TipAltPcBlq);
    return situacao == codes::recibo_sta::Enviado || (bloqueio == codes::chave_liga::Ligado && !gPr5TipAltPcBlq);
}

// The owner's open statement that can take an entry on `data` or the first day after it,
// with the day it lies on; 0 when that day has none yet.
int procuraPrestacaoAberta(int pesIsn, QDate &data)
{
    PoolQuery q;
    // The text is set once; the loop below only closes the query and binds the parameters again
    // for each day tried.
    q->sql(QStringLiteral("SELECT CCO.CCO_ISN, CCO.REP_ISN, REP.REP_STA, REP.REP_TIP_BLQ FROM TAB_CCO CCO "
                          "LEFT JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN "
                          "WHERE CCO.TPL_ISN = :PrestacaoDeContas AND CCO.PES_ISN = :Proprietario "
                          "AND CCO.CCO_TIP_QTD = :NaoQuitado AND CCO.CCO_DAT_REN IS NULL "
                          "AND CCO.CCO_DAT_VEN = :DataPrestContas ORDER BY CCO.CCO_ISN"));
    // `primeira` holds for the first pass only, which makes prestacaoFechada stricter on the date
    // the caller asked for than on the days after it.
    for (bool primeira = true;; primeira = false) {
        q->close();
        q->param(QStringLiteral("PrestacaoDeContas")) = tpl::PrestacaoContas;
        q->param(QStringLiteral("Proprietario")) = pesIsn;
        q->param(QStringLiteral("NaoQuitado")) = codes::quitacao::Aberta;
        q->param(QStringLiteral("DataPrestContas")) = data;
        q->open();
        // The first day without any unpaid statement ends the search. If the one of the 10th is
        // sent and the 11th has none, the answer is 0 with `data` on the 11th, and the caller
        // opens the new statement there.
        if (q->eof())
            return 0;
        // A day can hold several statements; the one with the lowest key that still takes entries
        // is chosen.
        for (; !q->eof(); q->next()) {
            if (!prestacaoFechada(*q, primeira))
                return q->field(QStringLiteral("CCO_ISN")).asInteger();
        }
        // This moves the caller's own variable, which must afterwards be used as the statement's
        // date.
        data = data.addDays(1);
    }
}

// Looks for a commission entry with the same type, owner, date, property and statement;
// fgGravaComissoes inserts one only when none is found.
bool existeComissao(Query &q, int tplIsn, int pesIsn, const QDate &data, int imoIsn, int ccoIsnPrestacao)
{
    q.close();
    q.clearParams();
    q.sql(QStringLiteral("SELECT PTC_ISN FROM TAB_PTC WHERE TPL_ISN = :Lancamento AND PES_ISN = :Proprietario "
                         "AND PTC_DAT = :DataPrest AND IMO_ISN = :Imovel AND CCO_ISN_DES = :ContaPrest"));
    q.param(QStringLiteral("Lancamento")) = tplIsn;
    q.param(QStringLiteral("Proprietario")) = pesIsn;
    q.param(QStringLiteral("DataPrest")) = data;
    q.param(QStringLiteral("Imovel")) = imoIsn;
    q.param(QStringLiteral("ContaPrest")) = ccoIsnPrestacao;
    q.open();
    return !q.eof();
}

// The entry is written open and with both values 0. It only marks that the commission is due:
// fgCalculaValorPrestacaoContas computes the amount each time from the other entries of the
// property.
void insereComissao(Query &q, int tplIsn, int pesIsn, const QDate &data, int imoIsn, int ccoIsnPrestacao)
{
    fgInsereComNovoIsn(QStringLiteral("PTC"), [&](int isn) {
        q.close();
        q.clearParams();
        q.sql(QStringLiteral("INSERT INTO TAB_PTC (PTC_ISN, PES_ISN, TPL_ISN, PTC_DAT, IMO_ISN, CCO_ISN_DES, "
                             "PTC_VAL_ORI, PTC_VAL_QTD, PTC_TIP_LAN, PTC_DES_HIS, PTC_TIP_EFE, PTC_TIP_QTD, "
                             "PTC_TIP_ENV) VALUES (:pPtcIsn, :Proprietario, :Lancamento, :DataPrest, :Imovel, "
                             ":ContaPrest, 0, 0, 1, '', 1, 0, 0)"));
        q.param(QStringLiteral("pPtcIsn")) = isn;
        q.param(QStringLiteral("Proprietario")) = pesIsn;
        q.param(QStringLiteral("Lancamento")) = tplIsn;
        q.param(QStringLiteral("DataPrest")) = data;
        fgAtribuiChaveOuNulo(q, QStringLiteral("Imovel"), imoIsn);
        q.param(QStringLiteral("ContaPrest")) = ccoIsnPrestacao;
        q.execSql();
    });
}

} // namespace

// The rows come in the order of their own keys, so the owners of a contract keep the same order
// from call to call. An owner whose person row is missing is still returned, because TAB_PES is
// left-joined.
std::vector<clRegProp> CarregaProprietarios(int ctaIsn)
{
    std::vector<clRegProp> v;
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PCT.PES_ISN, PCT.PCT_PCT, PES.PES_TIP_COD FROM TAB_PCT PCT "
                          "LEFT JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN WHERE PCT.CTA_ISN = :pCtaIsn "
                          "ORDER BY PCT.PCT_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    for (; !q->eof(); q->next())
        v.push_back({q->field(QStringLiteral("PES_ISN")).asInteger(), q->field(QStringLiteral("PCT_PCT")).asFloat(),
                     q->field(QStringLiteral("PES_TIP_COD")).asInteger()});
    return v;
}

// The row must carry the three IMO columns. The separators are added even around empty parts, so
// "Rua A", "10" and no complement give "Rua A 10" with a space at the end.
QString fgEnderecoLancamento(const Query &linha)
{
    return linha.field(QStringLiteral("IMO_DES_LOG")).asString().trimmed() + u' '
           + linha.field(QStringLiteral("IMO_NUM_END")).asString() + u' '
           + linha.field(QStringLiteral("IMO_DES_COM")).asString().trimmed();
}

// Answers the new account's key, or 0 when fgNovaConta failed. No value is set, since the account
// is of the derived kind and its worth comes from its entries.
int fgAbreContaPrestacao(int pesIsn, const QDate &data)
{
    int ccoIsn = 0;
    TRegNovaConta r;
    r.IsnContaCriada = &ccoIsn;
    r.DataInicioCorrecao = kInicioCorrecaoPrestacao;
    r.TipoValor = codes::tipo_valor_conta::Derivado;
    r.Sigla = QStringLiteral("PC");
    // Must be set: the default Situacao of 0 would make fgNovaConta create the statement already
    // paid.
    r.Situacao = kSituacaoContaAberta;
    r.DataLancamento = data;
    r.DataVencimento = data;
    if (!fgNovaConta(codes::tipo_lancamento::PrestacaoContas, tpl::PrestacaoContas, pesIsn, r))
        return 0;
    return ccoIsn;
}

// Finding or opening the statement, the entry and its commissions form one unit. Each return of
// false comes before the commit, so a statement opened here does not outlive an entry that failed.
// There is no handler in this routine: an exception from the search or the insert reaches the
// caller.
bool fgGravaLancamentoProprietario(const TRegLancamentoProprietario &l)
{
    OwnedTransaction tx(DM_GER->DB);
    // A copy, because the search may move it forward. From here on `data` is the day of the
    // statement actually used, while l.Data stays the date of the entry itself.
    QDate data = l.DataPrestacao;
    int prestacao = procuraPrestacaoAberta(l.IsnProprietario, data);
    if (prestacao == 0) {
        prestacao = fgAbreContaPrestacao(l.IsnProprietario, data);
        if (prestacao == 0)
            return false;
    }
    {
        PoolQuery q;
        fgInsereComNovoIsn(QStringLiteral("PTC"), [&](int isn) {
            q->close();
            q->clearParams();
            q->sql(QStringLiteral(
                "INSERT INTO TAB_PTC (PTC_ISN, PES_ISN, PTC_TIP_LAN, TPL_ISN, CTA_ISN, CRS_ISN, PPG_ISN, PTC_TIP_QTD, "
                "PTC_TIP_EFE, IMO_ISN, CCO_ISN_ORI, CCO_ISN_DES, PTC_DAT, PTC_DES_HIS, PTC_VAL_ORI, PTC_VAL_QTD, "
                "PTC_TIP_ENV) VALUES (:pPtcIsn, :pPesIsn, :pTipLan, :pTplIsn, :pCtaIsn, :pCrsIsn, :pPpgIsn, "
                ":pTipQtd, :pTipEfe, :pImoIsn, :pOrigem, :pDestino, :pData, :pHis, :pValOri, :pValQtd, 0)"));
            q->param(QStringLiteral("pPtcIsn")) = isn;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pPesIsn"), l.IsnProprietario);
            q->param(QStringLiteral("pTipLan")) = l.TipoLancamento;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pTplIsn"), l.IsnTipoLancamento);
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pCtaIsn"), l.IsnContratoAdm);
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pCrsIsn"), l.IsnCentroResultado);
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pPpgIsn"), l.IsnParcelaPagamento);
            q->param(QStringLiteral("pTipQtd")) = l.Quitacao;
            q->param(QStringLiteral("pTipEfe")) =
                l.Efetivado ? codes::chave_liga::Ligado : codes::chave_liga::Desligado;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pImoIsn"), l.IsnImovel);
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pOrigem"), l.IsnContaOrigem);
            // The entry points to the statement that was found or opened, which may lie on a later
            // day than l.DataPrestacao.
            q->param(QStringLiteral("pDestino")) = prestacao;
            q->param(QStringLiteral("pData")) = l.Data;
            q->param(QStringLiteral("pHis")) = l.Historico;
            q->param(QStringLiteral("pValOri")) = l.Valor;
            q->param(QStringLiteral("pValQtd")) = l.ValorQuitado;
            q->execSql();
        });
    }
    // The extra commission is taken up only for sale instalments and rents; on other entry types
    // the request is ignored.
    const bool extra = l.ComissaoExtra
                       && (l.IsnTipoLancamento == tpl::ParcelaVenda || l.IsnTipoLancamento == tpl::Aluguel);
    // The commission is dated by the statement's day, not by the entry's, so further entries of
    // the same property and owner in this statement find it already there.
    if (!fgGravaComissoes(l.PercentualComissao > 0.0, extra, data, l.IsnImovel, prestacao, l.IsnProprietario))
        return false;
    tx.commit();
    return true;
}

// Each commission asked for is inserted unless it exists already, so the call can be repeated for
// every entry of a property. Called within a transaction, it leaves the commit to the caller, who
// must act on a false answer.
bool fgGravaComissoes(bool comissao, bool comissaoExtra, const QDate &dataPrestacao, int imoIsn, int ccoIsnPrestacao,
                      int pesIsn)
{
    LogOnceGuard eventos;
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        // Pairs each request with its entry type, so that both commissions go through the same
        // check and insert.
        const std::pair<bool, int> tipos[] = {{comissao, tpl::ComissaoAdministracao},
                                              {comissaoExtra, tpl::ComissaoExtra}};
        for (const auto &[pedido, tplIsn] : tipos) {
            if (pedido && !existeComissao(*q, tplIsn, pesIsn, dataPrestacao, imoIsn, ccoIsnPrestacao))
                insereComissao(*q, tplIsn, pesIsn, dataPrestacao, imoIsn, ccoIsnPrestacao);
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral("Erro Gravando Registro de Comissão (fgGravaComissoes) "),
                      QStringLiteral("Erro Gravando Registro de Comissão (fgGravaComissoes)"), e);
        return false;
    }
}

// A contract without a percentage for that instalment is not an error: the answer is true with 0.
// False means the read failed, and then `percentual` is 0 as well, so callers have to test the
// answer.
bool fgCalculaComissaoExtra(int ctaIsn, int numeroParcela, Currency &percentual)
{
    LogOnceGuard eventos;
    percentual = Currency();
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CEX_VAL FROM TAB_CEX WHERE CTA_ISN = :pCtaIsn AND CEX_NUM_PAR = :pNumero "
                              "ORDER BY CEX_ISN"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->param(QStringLiteral("pNumero")) = numeroParcela;
        q->open();
        // Should the instalment have several rows, the one with the lowest key counts.
        if (!q->eof())
            percentual = q->field(QStringLiteral("CEX_VAL")).asCurrency();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral("Erro Calculando Comissão Extra "), QStringLiteral("Erro Calculando Comissão Extra"),
                      e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// The value of a statement
// ---------------------------------------------------------------------------------------

namespace {

// One entry of the statement as the valuation reads it.
struct Lancamento
{
    int ptcIsn = 0;
    int pesIsn = 0;
    int tipoLancamento = 0;
    int tplIsn = 0;
    // The category of the entry type; it chooses the commission rule in
    // fgCalculaValorPrestacaoContas.
    int tplTip = 0;
    QString tplDes;
    QString historico;
    QDate data;
    Currency valorOriginal;
    // Used in place of any calculation once the entry is no longer open.
    Currency valorQuitado;
    int quitacao = 0;
    bool efetivado = false;
    // 0 when the entry has no source account; it then enters at its own value.
    int origem = 0;
    int ctaIsn = 0;
    int crsIsn = 0;
    int imoIsn = 0;
    int imoSta = 0;
    // 0 when the property has no row without an end date under this contract; the dated fee is
    // then not looked up.
    int imnIsn = 0;
    Currency imnTaxa;
    bool comissaoEncargos = false;
    bool comissaoVisita = false;
};

// A source account with what the valuation needs beside its row.
struct Origem
{
    RegistroConta conta;
    int tplTip = 0;
    int tcnIsn = 0;
    // 0 for a contract without a parent, the condition for a rent to earn the extra commission.
    int conIsnPai = 0;
};

// Reads the entries in the order the valuation needs: it starts a new commission sum whenever the
// property changes, so the rows of one property must come together.
std::vector<Lancamento> leLancamentos(int ccoIsn)
{
    PoolQuery q;
    QString sql = QStringLiteral(
        "SELECT PTC.PTC_ISN, PTC.PES_ISN, PTC.PTC_TIP_LAN, PTC.TPL_ISN, TPL.TPL_TIP, TPL.TPL_DES, PTC.PTC_DES_HIS, "
        "PTC.PTC_DAT, PTC.PTC_VAL_ORI, PTC.PTC_VAL_QTD, PTC.PTC_TIP_QTD, PTC.PTC_TIP_EFE, PTC.CCO_ISN_ORI, "
        "PTC.CTA_ISN, PTC.CRS_ISN, PTC.IMO_ISN, IMO.IMO_STA, IMN.IMN_ISN, IMN.IMN_VAL_TAX_ADM, "
        "CTA.CTA_TIP_COM_ENC, CTA.CTA_TIP_COM_VIS FROM TAB_PTC PTC "
        "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = PTC.TPL_ISN "
        "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = PTC.CTA_ISN "
        "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = PTC.IMO_ISN "
        "LEFT JOIN TAB_IMN IMN ON IMN.IMO_ISN = PTC.IMO_ISN AND IMN.CTA_ISN = PTC.CTA_ISN AND IMN.IMN_DAT_FIM IS NULL "
        "WHERE PTC.CCO_ISN_DES = :ContaAssoc");
    if (gPr4TipEfeQuitRep)
        sql += QStringLiteral(" AND (PTC.PTC_TIP_EFE = 1 OR PTC.PTC_TIP_QTD = 2)");
    // IMO_ISN follows the sequence number so that two properties sharing a number are not
    // interleaved, which would split their commission sums.
    sql += gPr5TipOrdImoSeqPc
               ? QStringLiteral(" ORDER BY IMO.IMO_NUM_SEQ_PC, PTC.IMO_ISN, PTC.PTC_DAT, TPL.TPL_NUM_SEQ_PC, TPL.TPL_DES")
               : QStringLiteral(" ORDER BY PTC.IMO_ISN, PTC.PTC_DAT, TPL.TPL_NUM_SEQ_PC, TPL.TPL_DES");
    // The key settles ties, which makes the order of the list repeatable.
    sql += QStringLiteral(", PTC.PTC_ISN");
    q->sql(sql);
    q->param(QStringLiteral("ContaAssoc")) = ccoIsn;
    q->open();
    std::vector<Lancamento> v;
    for (; !q->eof(); q->next()) {
        Lancamento l;
        l.ptcIsn = q->field(QStringLiteral("PTC_ISN")).asInteger();
        l.pesIsn = q->field(QStringLiteral("PES_ISN")).asInteger();
        l.tipoLancamento = q->field(QStringLiteral("PTC_TIP_LAN")).asInteger();
        l.tplIsn = q->field(QStringLiteral("TPL_ISN")).asInteger();
        l.tplTip = q->field(QStringLiteral("TPL_TIP")).asInteger();
        l.tplDes = q->field(QStringLiteral("TPL_DES")).asString();
        l.historico = q->field(QStringLiteral("PTC_DES_HIS")).asString();
        l.data = q->field(QStringLiteral("PTC_DAT")).asDate();
        l.valorOriginal = q->field(QStringLiteral("PTC_VAL_ORI")).asCurrency();
        l.valorQuitado = q->field(QStringLiteral("PTC_VAL_QTD")).asCurrency();
        l.quitacao = q->field(QStringLiteral("PTC_TIP_QTD")).asInteger();
        l.efetivado = q->field(QStringLiteral("PTC_TIP_EFE")).asInteger() == codes::chave_liga::Ligado;
        l.origem = q->field(QStringLiteral("CCO_ISN_ORI")).asInteger();
        l.ctaIsn = q->field(QStringLiteral("CTA_ISN")).asInteger();
        l.crsIsn = q->field(QStringLiteral("CRS_ISN")).asInteger();
        l.imoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
        l.imoSta = q->field(QStringLiteral("IMO_STA")).asInteger();
        l.imnIsn = q->field(QStringLiteral("IMN_ISN")).asInteger();
        l.imnTaxa = q->field(QStringLiteral("IMN_VAL_TAX_ADM")).asCurrency();
        l.comissaoEncargos = q->field(QStringLiteral("CTA_TIP_COM_ENC")).asInteger() == codes::chave_liga::Ligado;
        l.comissaoVisita = q->field(QStringLiteral("CTA_TIP_COM_VIS")).asInteger() == codes::chave_liga::Ligado;
        v.push_back(std::move(l));
    }
    return v;
}

// The source accounts of the statement's entries, by key.
QHash<int, Origem> leOrigens(int ccoIsn)
{
    PoolQuery q;
    // The joined columns get names of their own so that they cannot be confused with a column
    // brought in by CCO.*.
    q->sql(QStringLiteral("SELECT CCO.*, TPL.TPL_TIP AS TPL_TIP_ORI, CON.TCN_ISN AS TCN_ISN_ORI, "
                          "CON.CON_ISN_PAI AS CON_ISN_PAI_ORI FROM TAB_CCO CCO "
                          "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                          "LEFT JOIN TAB_CON CON ON CON.CON_ISN = CCO.CON_ISN "
                          "WHERE CCO.CCO_ISN IN (SELECT CCO_ISN_ORI FROM TAB_PTC WHERE CCO_ISN_DES = :ContaAssoc)"));
    q->param(QStringLiteral("ContaAssoc")) = ccoIsn;
    q->open();
    QHash<int, Origem> origens;
    if (q->eof())
        return origens;
    // Built once on the open query and used for every row; le() is called again after each step to
    // the next one.
    const LeitorRegistroConta leitor(*q);
    for (; !q->eof(); q->next()) {
        Origem o;
        o.conta = leitor.le();
        o.tplTip = q->field(QStringLiteral("TPL_TIP_ORI")).asInteger();
        o.tcnIsn = q->field(QStringLiteral("TCN_ISN_ORI")).asInteger();
        o.conIsnPai = q->field(QStringLiteral("CON_ISN_PAI_ORI")).asInteger();
        origens.insert(o.conta.CCO_ISN, o);
    }
    return origens;
}

QDate vencimentoConta(int ccoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CCO_DAT_VEN FROM TAB_CCO WHERE CCO_ISN = :pCcoIsn"));
    q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
    q->open();
    return q->field(QStringLiteral("CCO_DAT_VEN")).asDate();
}

// The administration fee of the entry's property at the statement's due date.
Currency taxaAdministracao(const Lancamento &l, const QDate &vencimento)
{
    // Zero means "not set" at each level: first the fee in force at the due date, then the one on
    // the property's contract row, and last the general lookup by property and contract. A fee of
    // 0 in the first two therefore falls through to the next.
    Currency taxa = l.imnIsn != 0 ? fgPegaTaxaAdmVigente(l.imnIsn, vencimento) : Currency();
    if (taxa.isZero())
        taxa = l.imnTaxa;
    if (taxa.isZero())
        taxa = fgPegaTaxaAdministracaoImovel(l.imoIsn, l.ctaIsn);
    return taxa;
}

// Turns a failed read into an exception, so that an error is not taken for a percentage of 0.
Currency percentualExtra(int ctaIsn, int numero)
{
    Currency percentual;
    if (!fgCalculaComissaoExtra(ctaIsn, numero, percentual))
        throw ContaAbortada();
    return percentual;
}

// The value the entry brings into the statement.
Currency valorLancamento(const Lancamento &l, const Origem *origem)
{
    // An entry that is not open counts with its settled value and is not revalued. An open one
    // without a source has nothing to follow and keeps its original value.
    if (!origem || l.quitacao != codes::quitacao::Aberta)
        return l.quitacao != codes::quitacao::Aberta ? l.valorQuitado : l.valorOriginal;

    int tipo = 0;
    double fator = 1.0;
    Currency desconto, valorOrigem;
    // This call has to precede the tax branch below: valuing the IRRF account is what leaves the
    // amounts per owner in gIrrfProprietarios. For other entries it supplies `fator`, the ratio
    // applied to the entry's value.
    if (!fgCalculaValorAtualConta(origem->conta, nullptr, origem->tcnIsn, 0.0, tipo, fator, desconto, valorOrigem))
        throw ContaAbortada();
    if (l.tplIsn == tpl::Irrf) {
        // The account's tax covers all owners of the contract, so the entry takes its own owner's
        // share. Places of legal persons hold owner 0 and are passed over, as an entry without an
        // owner would otherwise match them.
        for (const IrrfProprietario &p : gIrrfProprietarios)
            if (p.IsnProprietario == l.pesIsn && p.IsnProprietario != 0)
                return p.ValorIrrf;
        // An owner missing from the last computation has no tax withheld.
        return Currency();
    }
    const bool origemPaga = origem->conta.CCO_TIP_QTD == codes::quitacao::Quitada;
    if (l.tplIsn == kTipoContaReapresentada && origemPaga)
        return l.valorOriginal;
    // Cents are cut, not rounded: 333.33 with a factor of 1.05 gives 349.9965 and enters as
    // 349.99.
    Currency valor = conta_dinheiro::multiplica(l.valorOriginal, fator).truncatedToCents();
    // Discounts granted when the source was paid lower what the owner receives; while the source
    // is unpaid there are none to take off.
    if (origemPaga) {
        const Currency descontos = fgSomaDescontoPagamentos(origem->conta.CCO_ISN);
        if (descontos > Currency())
            valor -= descontos;
    }
    return valor;
}

// Adds a line to the caller's list if one was asked for. It does not touch the total, so leaving
// out entries of value zero changes the listing only.
void adicionaLancamento(clRegConta *conta, const Lancamento &l, const Origem *origem, Currency valor,
                        bool comissaoAplicada)
{
    if (!conta || !conta->LancamentosPC || valor.isZero())
        return;
    try {
        clRegPrestContas r;
        r.IsnLancamento = l.ptcIsn;
        r.IsnProprietario = l.pesIsn;
        r.TipoLancamento = l.tipoLancamento;
        r.Descricao = l.tplDes;
        if (origem && origem->conta.CCO_TIP_REPAR == codes::chave_liga::Ligado)
            r.Descricao += QStringLiteral(" (PARCELAMENTO)");
        r.ComissaoAplicada = comissaoAplicada;
        r.LancamentoParcela = l.tplTip == codes::categoria_lancamento::Parcela;
        r.IsnTipoLancamento = l.tplIsn;
        r.Historico = l.historico;
        r.Valor = valor;
        r.Data = l.data;
        r.IsnContaOrigem = l.origem;
        r.IsnPessoa = origem ? origem->conta.PES_ISN : 0;
        r.IsnContaDestino = conta->Isn;
        r.IsnImovel = l.imoIsn;
        r.Efetivado = l.efetivado;
        r.Quitado = l.quitacao != codes::quitacao::Aberta;
        // -1 marks an entry without a source, because 0 is itself a valid state, that of an open
        // account.
        r.QuitacaoOrigem = origem ? origem->conta.CCO_TIP_QTD : -1;
        // Commissions are income of the administration, so they are shown under its own result
        // centre instead of the entry's.
        r.IsnCentroResultado =
            (l.tplIsn == tpl::ComissaoAdministracao || l.tplIsn == tpl::ComissaoExtra) ? gCrsIsnAdm : l.crsIsn;
        r.TipoParcelaOrigem = origem ? origem->tplTip : -1;
        r.NumeroOrigem = origem ? origem->conta.CCO_NUM : 0;
        r.QtdParcelasOrigem = origem ? origem->conta.CCO_QTD_PARC : 0;
        conta->LancamentosPC->push_back(std::move(r));
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro Carregando Lançamentos ao Proprietário ")
                   + QString::fromUtf8(e.what()));
        fgGravaEvento(codes::tipo_evento::ErroLancamentosProprietario,
                      QStringLiteral("Erro Carregando Lançamentos ao Proprietário"), gPesIsnUsuario, 0,
                      codes::entidade_evento::Nenhuma, 0);
        // The error has been logged here; the exception stops the valuation, so no amount is
        // answered for a list that is incomplete.
        throw ContaAbortada();
    }
}

} // namespace

// Goes through the entries once, grouped by property, adding and subtracting them in `total` while
// it collects the base of the commissions, which are charged at the end of each group. With
// `conta` null only the value is computed. Failures leave by exception and the normal answer is
// true.
bool fgCalculaValorPrestacaoContas(int ccoIsn, clRegConta *conta, Currency &valor, int &tipo)
{
    namespace categoria = codes::categoria_lancamento;
    // Copied once so that all entries are measured against the same date.
    const QDate referencia = gDataReferenciaConta;
    valor = Currency();
    tipo = codes::tipo_lancamento::Pagar;

    const std::vector<Lancamento> lancamentos = leLancamentos(ccoIsn);
    const QHash<int, Origem> origens = leOrigens(ccoIsn);
    const QDate vencimento = lancamentos.empty() ? QDate() : vencimentoConta(ccoIsn);
    // The kind of charge that earns commission: payables when the parameter is on, otherwise
    // receivables.
    const int tipoComissao = gPrmTipComDebCred == codes::chave_liga::Ligado ? codes::tipo_lancamento::Pagar
                                                                               : codes::tipo_lancamento::Receber;

    Currency total;
    // The inner loop advances `i`. Its first pass always matches `imovel`, so the outer loop moves
    // on by at least one entry.
    for (std::size_t i = 0; i < lancamentos.size();) {
        const int imovel = lancamentos[i].imoIsn;
        Currency comissao, extra;
        const Lancamento *linhaComissao = nullptr;
        const Lancamento *linhaExtra = nullptr;
        for (; i < lancamentos.size() && lancamentos[i].imoIsn == imovel; ++i) {
            const Lancamento &l = lancamentos[i];
            // Commission entries are set aside, since their value depends on the whole group and
            // the sort order may place them before entries that count towards it. The pointers
            // stay valid because the vector is not changed.
            if (l.tplIsn == tpl::ComissaoAdministracao) {
                linhaComissao = &l;
                continue;
            }
            if (l.tplIsn == tpl::ComissaoExtra) {
                linhaExtra = &l;
                continue;
            }
            // An entry dated before the reference date counts only if it was marked as effective.
            // The commission entries above are not subject to this test.
            if (!(l.data >= referencia || l.efetivado))
                continue;
            // A source key that finds no account is treated like an entry without a source.
            const auto achou = origens.constFind(l.origem);
            const Origem *origem = l.origem != 0 && achou != origens.cend() ? &achou.value() : nullptr;

            Currency taxa = taxaAdministracao(l, vencimento);
            const Currency c = valorLancamento(l, origem);
            // The total is seen from the owner's side: receivables add to it and payables reduce
            // it. An entry of another kind leaves it as it is.
            if (l.tipoLancamento == codes::tipo_lancamento::Pagar)
                total -= c;
            else if (l.tipoLancamento == codes::tipo_lancamento::Receber)
                total += c;

            const bool debito = l.tipoLancamento == codes::tipo_lancamento::Pagar;
            // Kept to tell afterwards whether this entry changed the commission, which the listing
            // shows.
            const Currency antes = comissao;
            switch (l.tplTip) {
            case categoria::Encargo: {
                const bool imovelDesocupado = l.imoSta == 2 || l.imoSta == 3 || l.imoSta == 4;
                // Besides the usual kind, payables of a property in state 2, 3 or 4 earn
                // commission when receivables are the usual kind and the parameter allows it.
                const bool doTipo = l.tipoLancamento == tipoComissao
                                    || (imovelDesocupado && debito && tipoComissao == codes::tipo_lancamento::Receber
                                        && gPr5TipComDebImoDes);
                // The contract must charge commission on such entries and the entry type must not
                // be exempt. The amount is added without a sign, so a payable charge raises the
                // commission too.
                if (doTipo && l.comissaoEncargos && !fgVerificaIsencaoTipoLancamento(l.ctaIsn, l.tplIsn))
                    comissao += conta_dinheiro::percentual(c, taxa);
                break;
            }
            case categoria::Parcela: {
                // Here the commission follows the entry: a payable instalment gives back what a
                // receivable one earned.
                const std::int64_t sinal = debito ? -1 : 1;
                // A parameter above 0 replaces the property's fee for this entry type; at 0 the
                // usual fee stands.
                if (l.tplIsn == 32 && gPr3ValTaxAdmMulRes > Currency())
                    taxa = gPr3ValTaxAdmMulRes;
                comissao += conta_dinheiro::percentual(c, taxa) * sinal;
                // Without a source there is no instalment number to look up, so only the ordinary
                // commission applies.
                if (!origem)
                    break;
                const int numero = origem->conta.CCO_NUM;
                if (gPr2TipCalComExtPrimParc && numero == 1 && origem->conta.TPL_ISN == tpl::Aluguel) {
                    // With the parameter on, the extra commission of the first rent is based on
                    // the owner's part of the unit and not on the value of this entry.
                    const Currency base =
                        fgCalculaParteProprietarioUnidade(origem->conta.CON_ISN, l.imoIsn, l.pesIsn);
                    extra += conta_dinheiro::percentual(base, percentualExtra(l.ctaIsn, numero)) * sinal;
                } else if ((l.tplIsn == kTipoContaReapresentada && origem->tplTip != 0)
                           || (l.tplIsn == tpl::Aluguel && origem->conIsnPai == 0)) {
                    // Otherwise the base is the entry's own value. An instalment number without a
                    // percentage adds 0.
                    extra += conta_dinheiro::percentual(c, percentualExtra(l.ctaIsn, numero)) * sinal;
                }
                break;
            }
            case 3:
                // This category earns commission on payables only, and only if the contract says
                // so; the amount is added, not subtracted.
                if (debito && l.comissaoVisita)
                    comissao += conta_dinheiro::percentual(c, taxa);
                break;
            default:
                break;
            }
            // The flag reflects the administration commission alone; an entry that earned just the
            // extra one is listed as without commission.
            adicionaLancamento(conta, l, origem, c, comissao != antes);
        }
        for (const auto &[linha, calculado] : {std::pair{linhaComissao, comissao}, std::pair{linhaExtra, extra}}) {
            // A commission is charged only through its entry: without one, the amount computed for
            // the property is dropped.
            if (!linha)
                continue;
            // A settled commission keeps the value it was settled with. An open one is rounded
            // here, once for the sum of the property and not per entry.
            const Currency v =
                linha->quitacao != codes::quitacao::Aberta ? linha->valorQuitado : fgArredondaValor(calculado);
            // Subtracted whatever kind the entry carries. A rent of 1000.00, a payable of 200.00
            // and a commission of 100.00 leave 700.00.
            total -= v;
            adicionaLancamento(conta, *linha, nullptr, v, false);
        }
    }
    // The sign becomes the direction and the value is answered without it: 700.00 is payable to
    // the owner, while -50.00 is answered as 50.00 receivable from the owner. A total of exactly 0
    // counts as payable.
    tipo = total >= Currency() ? codes::tipo_lancamento::Pagar : codes::tipo_lancamento::Receber;
    valor = total >= Currency() ? total : -total;
    return true;
}
