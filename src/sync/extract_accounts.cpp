#include "sync/extract_accounts.h"

#include "core/accounts/account.h"
#include "core/accounts/account_batch.h"
#include "core/accounts/account_values.h"
#include "core/accounts/income_tax.h"
#include "core/accounts/receivable_queries.h"
#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/money/currency.h"
#include "sync/extract_file.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

namespace {

// The key of every live account of one kind due within the window: the line comes from
// the account as the engine loads it. The key at the end of the order only keeps accounts
// of the same day, kind, entry type and holder in the same order on every server.
// The window's keys come from the kind and due-date index alone, and the rows are then
// fetched by key: an engine reads them in the table's own order, each page once, where
// fetching them in due-date order would read a page again for nearly every row once the
// accounts outgrow its page cache.
const QString kConsulta = QStringLiteral(
    "SELECT CCO.CCO_ISN "
    "FROM TAB_CCO CCO "
    "LEFT JOIN TAB_PES PES ON PES.PES_ISN = CCO.PES_ISN "
    "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
    "WHERE CCO.CCO_DAT_REN IS NULL "
    "AND CCO.CCO_ISN IN (SELECT JAN.CCO_ISN FROM TAB_CCO JAN "
    "WHERE JAN.CCO_DAT_VEN BETWEEN :pDataIni AND :pDataFim AND JAN.CCO_TIP_LAN = :pTipoLancamento) "
    "ORDER BY CCO.CCO_DAT_VEN, CCO.CCO_TIP_LAN, TPL.TPL_DES, PES.PES_NOM, CCO.CCO_ISN");

// What a line needs besides the account, for an account the batch did not read: the
// CPF/CNPJ of its person (fgPegaCpfCnpjPessoa), the number of its receipt
// (fgPegaNumeroRecibo) and its last payment, the latest date of its payment parts in force
// (fgPegaUltimoPagamentoConta). The window's accounts have them read with their own rows
// by the batch.
const QString kComplementos = QStringLiteral(
    "SELECT CCO.CCO_ISN, PES.PES_NUM_CPF_CGC, REP.REP_NUM, "
    "(SELECT MAX(PPG.PPG_DAT_PAG) FROM TAB_PPG PPG WHERE PPG.CCO_ISN = CCO.CCO_ISN "
    "AND PPG.PPG_TIP_EST = :pValida) AS ULTIMO_PGTO "
    "FROM TAB_CCO CCO "
    "LEFT JOIN TAB_PES PES ON PES.PES_ISN = CCO.PES_ISN "
    "LEFT JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN "
    "WHERE CCO.CCO_ISN = :pConta");

// What tells the two extracts apart.
struct Variante
{
    int modulo;                 // mdContasReceber or mdContasPagar
    int tipoLancamento;         // CCO_TIP_LAN of its accounts; also the nature of the entry-type group
    const char16_t *inicio;     // the start line
    const QString *cabecalho;
    const char16_t *tipoConta;  // column tipo_conta
    // An account that does not load ends the receivables; a payable is left out.
    bool falhaEncerra;
};

const Variante kReceber{mdContasReceber,
                        codes::tipo_lancamento::Receber,
                        u"********* Atualizando contas a receber ************",
                        &kCabecalhoContasReceber,
                        u"receber",
                        true};
const Variante kPagar{mdContasPagar,
                      codes::tipo_lancamento::Pagar,
                      u"********* Atualizando contas a pagar ************",
                      &kCabecalhoContasPagar,
                      u"pagar",
                      false};

// What a line of one account needs besides the account itself.
struct Complemento
{
    QString cpfCnpj;          // digits only
    int recibo = 0;           // REP_NUM of the account's receipt
    QDateTime ultimoPagamento;
};

// What one run keeps between its rows. It lives as long as the run's definition.
struct Execucao
{
    explicit Execucao(const Variante &v) : variante(v) {}

    const Variante &variante;
    // The owners' entries that the IRRF accounts of the window write, held for one
    // transaction at the end of the extract: written once the file is whole, dropped
    // when it fails.
    std::unique_ptr<LancamentosIrrfAdiados> irrf;
    // The accounts of the window, read a block at a time; closed after the last row, or
    // when the extract fails, so no other load of the program reads from it afterwards.
    std::unique_ptr<LoteContas> lote;
    int linhasRestantes = 0;
    int chaveAtual = 0;         // the account of the row being written (the payables' error names it)
    int deixadasDeFora = 0;     // payables left out because their value could not be computed

    // The window's keys in the order of the rows.
    QVector<int> chaves;
    // The group of an entry type, asked of the database once each.
    QHash<int, QString> grupos;

    QString grupo(int tplIsn)
    {
        auto it = grupos.constFind(tplIsn);
        if (it == grupos.cend())
            it = grupos.insert(tplIsn, fgPegaGrupoTipoLancamento(tplIsn, variante.tipoLancamento));
        return *it;
    }

    // The complements of the account: as the batch read them with its row, or read alone
    // for an account the batch did not hold.
    Complemento complemento(int ccoIsn)
    {
        if (lote)
            if (const LoteContas::ComplementoConta *c = lote->complemento(ccoIsn))
                return {fgSomenteNumeros(c->cpfCnpj.asString()), c->recibo.asInteger(),
                        c->ultimoPagamento.asDateTime()};
        PoolQuery q;
        q->sql(kComplementos);
        q->param(QStringLiteral("pConta")) = ccoIsn;
        q->param(QStringLiteral("pValida")) = codes::parcela_pagamento_sta::Valida;
        q->open();
        if (q->eof())
            return {QString(), 0, zeroDateTime()};
        return {fgSomenteNumeros(q->field(1).asString()), q->field(2).asInteger(), q->field(3).asDateTime()};
    }
};

QString situacaoQuitacao(int quitacao)
{
    switch (quitacao) {
    case codes::quitacao::Aberta:
        return QStringLiteral("NAO QUITADO");
    case codes::quitacao::ParcialmenteQuitada:
        return QStringLiteral("PARC QUITADO");
    case codes::quitacao::Quitada:
        return QStringLiteral("QUITADO");
    default:
        return QString();
    }
}

// valortotal, ValorDevido and ValorPago: what the account is worth, still owes and has had
// paid, by its settlement.
struct Valores
{
    Currency total, devido, pago;
};

Valores valoresConta(const clRegConta &c)
{
    const Currency pago = c.PagoOriginal + c.PagoCorrecao + c.PagoJuros + c.PagoMulta;
    switch (c.Quitacao) {
    case codes::quitacao::ParcialmenteQuitada:
        return {c.ValorDevido + pago, c.ValorDevido, pago};
    case codes::quitacao::Quitada:
        return {pago, Currency(), pago};
    default:
        return {c.ValorDevido, c.ValorDevido, Currency()};
    }
}

QStringList linhaConta(const clRegConta &c, const Complemento &complemento, Execucao &e)
{
    const Valores v = valoresConta(c);
    const int recibo = c.IsnRepasse >= 1 ? complemento.recibo : 0;
    const QDateTime &ultimoPagamento = complemento.ultimoPagamento;
    const bool pago = ultimoPagamento > zeroDateTime();
    const QString branco = QStringLiteral(" ");

    const QStringList colunas = {
        extract::zeroPadded(c.Isn, 8),
        extract::date(c.DataVencimento),
        extract::year(c.DataVencimento),
        extract::monthYear(c.DataVencimento),
        QString::fromUtf16(e.variante.tipoConta),
        fgRemoveAcentos(c.NomePessoa),
        extract::amount(v.total),
        extract::amount(v.devido),
        extract::amount(v.pago),
        c.Descricao,
        e.grupo(c.IsnTipoLancamento),
        c.Garantida ? QStringLiteral("S") : QStringLiteral("N"),
        complemento.cpfCnpj,
        c.DescricaoContratoAdm,
        c.NomeContrato,
        c.DescricaoCentroResultado,
        situacaoQuitacao(c.Quitacao),
        extract::date(c.DataAviso1),
        extract::zeroPadded(recibo, 8),
        pago ? extract::date(ultimoPagamento) : branco,
        pago ? extract::year(ultimoPagamento) : branco,
        pago ? extract::monthYear(ultimoPagamento) : branco,
        extract::amount(c.ValorCorrigido),
        extract::amount(c.Encargos),
        c.IsnContrato > 0 || c.IsnContratoAdm > 0 ? QStringLiteral("contratual") : QStringLiteral("avulsa"),
    };
    return colunas;
}

void abreConsulta(Query &q, Execucao &e)
{
    const JanelaDatas janela = fgLeJanelaDatas(q, e.variante.modulo);
    // The keys are read whole: the batch takes them all before the first line.
    q.setForwardOnly(false);
    q.sql(kConsulta);
    q.param(QStringLiteral("pDataIni")) = janela.inicio;
    q.param(QStringLiteral("pDataFim")) = janela.fim;
    q.param(QStringLiteral("pTipoLancamento")) = e.variante.tipoLancamento;
    q.open();

    // The batch takes the accounts in the order the rows will ask for them.
    e.chaves.clear();
    e.chaves.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        e.chaves << q.field(0).asInteger();
    q.first();
    e.linhasRestantes = int(e.chaves.size());
    e.chaveAtual = 0;
    e.deixadasDeFora = 0;
    e.lote.reset();
    e.irrf.reset();
    e.irrf = std::make_unique<LancamentosIrrfAdiados>();
    e.grupos.clear();
    if (!e.chaves.isEmpty())
        e.lote = std::make_unique<LoteContas>(e.chaves, true);
}

ExtractLine montaLinha(const Query &q, Execucao &e)
{
    e.chaveAtual = q.field(0).asInteger();
    clRegConta conta;
    const bool carregou = conta.CarregaConta(e.chaveAtual, false, fgPegaDataServidor());
    // Taken while the batch holds the account's block.
    const std::optional<Complemento> complemento =
        carregou ? std::optional<Complemento>(e.complemento(conta.Isn)) : std::nullopt;
    if (--e.linhasRestantes <= 0)
        e.lote.reset();
    if (!carregou) {
        // The engine has already written its event and log line for the account.
        if (e.variante.falhaEncerra)
            throw ContaAbortada();
        // A payable whose value cannot be computed is left out, with no line of its own in
        // the run log; the system log names it and says why, and the module's end line
        // counts them.
        ++e.deixadasDeFora;
        fgGravaLog(fgCarimbo() + QStringLiteral(" conta ") + extract::zeroPadded(e.chaveAtual, 8)
                   + QStringLiteral(" de contas a pagar não calculada, deixada de fora: ") + conta.ErroCarga);
        return ExtractLine::skip(true);
    }
    const QString log = QStringLiteral(" conta ") + extract::zeroPadded(conta.Isn, 8) + QStringLiteral(" inserida");
    return ExtractLine::write(linhaConta(conta, *complemento, e), log);
}

void informaFalha(const QString &erro, Execucao &e)
{
    e.lote.reset();
    e.irrf.reset();   // the owners' entries of a failed extract are not written
    if (e.variante.modulo == mdContasReceber) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados de contas a receber .. ") + erro);
        fgMostraMensagem(QStringLiteral("Erro gravando dados de contas a receber ") + erro, QStringLiteral("Erro !!"),
                         4);
    } else {
        const QString conta = extract::zeroPadded(e.chaveAtual, 8);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados de contas a pagar .. conta ") + conta + erro);
        fgMostraMensagem(QStringLiteral("Erro gravando dados de contas a pagar ") + conta + erro,
                         QStringLiteral("Erro !!"), 4);
    }
}

ExtractDefinition definicao(const Variante &v)
{
    auto e = std::make_shared<Execucao>(v);   // lives as long as this run's definition
    ExtractDefinition d;
    d.startLine = QString::fromUtf16(v.inicio);
    d.header = *v.cabecalho;
    d.logBeforeLine = true;
    if (!v.falhaEncerra) {
        // A payable whose value cannot be computed is left out and named in the run log;
        // only a database error ends the extract (its texts name the account).
        d.failOn = ErrorWatch::Database;
        d.endNote = [e] {
            return e->deixadasDeFora == 0 ? QString()
                                          : QStringLiteral(" (") + QString::number(e->deixadasDeFora)
                                                + QStringLiteral(" não calculadas, deixadas de fora)");
        };
    }
    d.openQuery = [e](Query &q) { abreConsulta(q, *e); };
    d.finish = [e] {
        if (e->irrf)
            e->irrf->grava();
        e->irrf.reset();
    };
    d.buildLine = [e](const Query &q) { return montaLinha(q, *e); };
    d.reportFailure = [e](const QString &erro, const Query &) { informaFalha(erro, *e); };
    return d;
}

} // namespace

ExtractDefinition fgExtratoContasReceber()
{
    return definicao(kReceber);
}

ExtractDefinition fgExtratoContasPagar()
{
    return definicao(kPagar);
}

void fgRegistraExtratoContasReceber()
{
    fgRegistraExtrato(mdContasReceber, fgExtratoContasReceber);
}

void fgRegistraExtratoContasPagar()
{
    fgRegistraExtrato(mdContasPagar, fgExtratoContasPagar);
}
