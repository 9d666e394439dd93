/*
 * Turns the launches waiting in TAB_LIM into property accounts. They are read into memory first,
 * in key order, and then handed one by one to the entry recorder, either whole or with a first
 * instalment charged pro rata. Exceptions are not caught here, so a database error reaches the
 * caller as an exception while a refusal by the recorder arrives as false.
 */
#include "contracts/participations/pending_launches.h"

#include "core/accounts/entry_recorder.h"
#include "core/services/query_pool.h"

#include <vector>

namespace {

struct Pendente
{
    int tipo = 0, tpl = 0, numero = 0, qtd = 0, periodo = 0, centro = 0, imovel = 0;
    bool garantida = false, prestaContas = false;
    QDate inicio;
    Currency valor;
    QString titulo, historico;
};

std::vector<Pendente> lePendentes(const LancamentosPendentes &pedido)
{
    // Both filters name their parameter :pIsn, so the single assignment below serves a property
    // key as well as a contract key.
    const QString filtro = pedido.alcance == AlcancePendentes::Imovel
                               ? QStringLiteral("IMO_ISN = :pIsn")
                               : QStringLiteral("IMO_ISN IN (SELECT UNC.IMO_ISN FROM TAB_UNC UNC WHERE UNC.CON_ISN = :pIsn)");
    PoolQuery q;
    q->sql(QStringLiteral("SELECT LIM_TIP, TPL_ISN, LIM_NUM_INI, LIM_QTD, LIM_NUM_PER, CRS_ISN, IMO_ISN, LIM_TIP_GAR, "
                          "LIM_TIP_PRE_CON, LIM_DES_HIS, LIM_DES_TIT, LIM_VAL, LIM_DAT_INI FROM TAB_LIM WHERE ")
           + filtro + QStringLiteral(" ORDER BY LIM_ISN"));
    q->param(QStringLiteral("pIsn")) = pedido.isn;
    q->open();
    std::vector<Pendente> pendentes;
    for (; !q->eof(); q->next()) {
        Pendente p;
        p.tipo = q->field(QStringLiteral("LIM_TIP")).asInteger();
        p.tpl = q->field(QStringLiteral("TPL_ISN")).asInteger();
        p.numero = q->field(QStringLiteral("LIM_NUM_INI")).asInteger();
        p.qtd = q->field(QStringLiteral("LIM_QTD")).asInteger();
        p.periodo = q->field(QStringLiteral("LIM_NUM_PER")).asInteger();
        // Without periodoNuloMensal a period of 0 is passed on as it is.
        if (p.periodo == 0 && pedido.periodoNuloMensal)
            p.periodo = 1;
        p.centro = q->field(QStringLiteral("CRS_ISN")).asInteger();
        p.imovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
        p.garantida = q->field(QStringLiteral("LIM_TIP_GAR")).asInteger() == 1;
        p.prestaContas = q->field(QStringLiteral("LIM_TIP_PRE_CON")).asInteger() == 1;
        p.inicio = q->field(QStringLiteral("LIM_DAT_INI")).asDate();
        p.valor = q->field(QStringLiteral("LIM_VAL")).asCurrency();
        p.titulo = q->field(QStringLiteral("LIM_DES_TIT")).asString();
        p.historico = q->field(QStringLiteral("LIM_DES_HIS")).asString();
        pendentes.push_back(p);
    }
    return pendentes;
}

// Records `parcelas` instalments numbered from `numero`, the first dated `data`. The value is a
// separate argument because the pro rata instalment differs from p.valor; `primeiro` is only there
// to satisfy the call and is not read afterwards.
bool lanca(const Pendente &p, Currency valor, int parcelas, int numero, const QDate &data, const QDate &referencia)
{
    QDate primeiro;
    return fgLancaConta(p.tipo, p.tpl, 0, parcelas, nullptr, primeiro, numero, false, p.centro, 0,
                        origem_lancamento::Imovel, false, 0, false, p.garantida, p.prestaContas, p.historico, valor,
                        p.periodo, parcelas, p.titulo, p.imovel, p.imovel, modo_lancamento::Imovel, data, referencia);
}

// The launch's instalments before the proposal skipped, the first one after it pro rata.
bool lancaProporcional(const Pendente &p, const ProRataPendentes &r, const QDate &referencia)
{
    // Example: six monthly instalments from 10 January numbered from 1, proposal 15 March, plan
    // date 20 April. January to March are skipped, 10 April is recorded pro rata as number 4, and
    // the loop ends with d at 10 May, n at 5 and i at 5.
    QDate d = p.inicio;
    int n = p.numero;
    int i = 1;
    bool proporcional = false;
    // A launch whose date passes vencimentoPlano before a pro rata instalment is found leaves the
    // loop too, and what remains is recorded whole.
    while (i <= p.qtd && !proporcional && d <= r.vencimentoPlano) {
        if (r.proposta > d) {
            d = d.addMonths(p.periodo);
        } else {
            if (!lanca(p, r.valor(p.valor, d), 1, n, d, referencia))
                return false;
            proporcional = true;
            d = d.addMonths(p.periodo);
        }
        ++i;
        ++n;
    }
    // Here i is the position of the next instalment not yet handled: in the example 6 - 5 + 1
    // leaves 2, numbered 5 and 6. Skipped instalments keep their numbers, so the numbering has no
    // shift. At 0 there is nothing left to record and the launch counts as done.
    const int resto = p.qtd - i + 1;
    return resto <= 0 || lanca(p, p.valor, resto, n, d, referencia);
}

} // namespace

bool fgLancaPendentes(const LancamentosPendentes &pedido)
{
    // No pending launch at all gives true. After a refusal the launches already recorded stay
    // written until the caller rolls back.
    for (const Pendente &p : lePendentes(pedido)) {
        const bool feito = pedido.proRata ? lancaProporcional(p, *pedido.proRata, pedido.referencia)
                                          : lanca(p, p.valor, p.qtd, p.numero, p.inicio, pedido.referencia);
        if (!feito)
            return false;
    }
    return true;
}
