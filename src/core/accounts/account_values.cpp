/*
 * Works out what an account is worth: late interest and fine, the splitting of an amount by
 * weights, and the current value after correction and part payment. Amounts are integers of
 * ten-thousandths; products and quotients are formed in a wider type and rounded once, and the cut
 * to cents is a separate, later step. fgCalculaValorAtualConta picks the calculation from
 * CCO_TIP_FIX and fills output parameters. Standard exceptions raised on the way are logged there
 * and become a false result.
 */
#include "core/accounts/account_values.h"

#include "core/accounts/account.h"
#include "core/accounts/account_batch.h"
#include "core/accounts/account_row.h"
#include "core/accounts/derived_accounts.h"
#include "core/services/codes.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/session.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {

// Rounds a quotient of integers to the nearest integer, half to even (the processor's
// rounding of a value stored into a currency variable).
std::int64_t divideArredondando(__int128 numerador, __int128 denominador)
{
    // The sign is moved to the numerator so that the remainder can be compared with a positive
    // denominator. The denominator must not be zero.
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    __int128 q = numerador / denominador;
    __int128 r = numerador % denominador;
    // Twice the remainder against the denominator tells which side of the half it lies on. 5/2
    // stays at 2, 7/2 goes to 4 and -7/2 to -4. The step takes its sign from the numerator because
    // q may be 0: -3/4 gives -1.
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    if (dobro > denominador || (dobro == denominador && (q % 2 != 0)))
        q += numerador < 0 ? -1 : 1;
    return std::int64_t(q);
}

// Nearest ten-thousandth of a long double amount of ten-thousandths, half to even (the
// processor's default rounding, which nothing in the program changes).
Currency deRawLongo(long double raw)
{
    return Currency::fromRaw(std::int64_t(std::nearbyintl(raw)));
}

} // namespace

void ContaAbortadaComEvento::registraEvento() const
{
    // Uses the type and text the exception carries, and ties the event to no entity.
    fgGravaEvento(m_tipo, m_texto, gPesIsnUsuario, 0, codes::entidade_evento::Nenhuma, 0);
}

namespace conta_dinheiro {

// Multiplies before dividing, in 128 bits, so there is no overflow and a single rounding: 10.00 x
// 1/30 is 100000/30, which gives 3333, or 0.3333.
Currency proporcao(Currency valor, std::int64_t numerador, std::int64_t denominador)
{
    return Currency::fromRaw(divideArredondando(__int128(valor.raw()) * numerador, denominador));
}

// The rate is itself a currency value in percent: 1000.00 at 1.00 is 10000000 x 10000 / 1000000 =
// 100000, or 10.00.
Currency percentual(Currency valor, Currency taxa)
{
    // valor x taxa / 100 in ten-thousandths: raw x raw / (10000 x 100).
    return Currency::fromRaw(divideArredondando(__int128(valor.raw()) * taxa.raw(), __int128(Currency::Scale) * 100));
}

// The result keeps four decimals; callers that need cents round or cut it themselves.
Currency multiplica(Currency valor, long double fator)
{
    return deRawLongo((long double)(valor.raw()) * fator);
}

} // namespace conta_dinheiro

// ---------------------------------------------------------------------------------------

EncargosAtraso fgCalculaEncargosAtraso(int diasCarencia, Currency valor, const QDate &base, const QDate &referencia,
                                       Currency taxaJuros, Currency taxaMulta, bool deduzCarencia,
                                       const std::function<QDate(const QDate &)> &proximoDiaUtil)
{
    using namespace conta_dinheiro;
    // Trace: 1000.00 at 1% a month and a 10% fine, base 10 March, grace of 5 days, reference 20
    // March. The month's interest is 10.00 and the day's 0.33. If 15 March is a business day, the
    // deadline has passed: 10 days cost 3.33, or 5 days 1.66 when the grace is deducted, and the
    // fine is 100.00.
    EncargosAtraso e;
    const Currency jurosMes = percentual(valor, taxaJuros);
    // Set before the deadline tests, so the day's interest is returned even when nothing is due
    // yet.
    e.jurosDia = proporcao(jurosMes, 1, 30).truncatedToCents();
    const Currency multa = percentual(valor, taxaMulta).truncatedToCents();

    // The deadline is the end of the grace moved to a business day, so it is never before
    // the end of the grace: up to that day there is nothing to look up.
    const QDate fimCarencia = base.addDays(diasCarencia);
    if (referencia <= fimCarencia)
        return e;
    const QDate prazo = proximoDiaUtil(fimCarencia);
    // Moving the deadline to a business day only delays the charge. Once it has passed, the days
    // count from inicio, so the days waited for are charged too.
    if (referencia <= prazo)
        return e;
    const QDate inicio = deduzCarencia && diasCarencia > 0 ? fimCarencia : base;
    // With a negative grace the deadline can fall before base; a reference not after base is then
    // still charged nothing.
    if (referencia > inicio) {
        // Whole days; the interest of the days comes from the month's interest, not from the
        // day's interest already cut to cents.
        const qint64 dias = inicio.daysTo(referencia);
        e.juros = proporcao(jurosMes, dias, 30).truncatedToCents();
        e.multa = multa;
    }
    return e;
}

Currency fgCalculaMultaJuros(int diasCarencia, Currency valor, const QDate &base, const QDate &referencia,
                             Currency taxaJuros, Currency taxaMulta, Currency &jurosDia, Currency &juros,
                             Currency &multa)
{
    // Supplies the system's own settings: gPrmTipDedCar for deducting the grace, and the cached
    // business-day lookup.
    const EncargosAtraso e = fgCalculaEncargosAtraso(diasCarencia, valor, base, referencia, taxaJuros, taxaMulta,
                                                     gPrmTipDedCar, conta_cache::proximoDiaUtil);
    jurosDia = e.jurosDia;
    juros = e.juros;
    multa = e.multa;
    // The day's interest is only reported, never added to the total.
    return valor + juros + multa;
}

QDate fgCalculaProximaDataDia(int dia, const QDate &data)
{
    // Gives the first date on or after data that falls on dia, starting from the 1st so that a
    // change of month cannot be clipped. For 10 March, day 5 gives 5 April. A day the month lacks
    // becomes its last: 31 from 10 February 2023 gives 28 February.
    QDate mes(data.year(), data.month(), 1);
    if (dia < data.day())
        mes = mes.addMonths(1);
    return QDate(mes.year(), mes.month(), std::clamp(dia, 1, mes.daysInMonth()));
}

QVector<Currency> fgRateiaValor(const QVector<double> &pesos, Currency valor)
{
    QVector<Currency> partes(pesos.size());
    // The 0.0L start makes the whole sum run in long double rather than double.
    const long double soma = std::accumulate(pesos.cbegin(), pesos.cend(), 0.0L);
    // Weights that add up to zero give no proportion to work with, so every share stays at zero.
    if (soma == 0.0L)
        return partes;
    Currency somaPartes;
    for (qsizetype i = 0; i < pesos.size(); ++i) {
        // Each share is first an amount of the currency type, then rounded to the cent.
        partes[i] = conta_dinheiro::multiplica(valor, (long double)(pesos[i]) / soma).roundedHalfEven();
        somaPartes += partes[i];
    }
    // Rounding share by share can miss the total. 100.00 over three equal weights gives 33.33
    // each, 99.99 in all; the missing 0.01 goes to the first share that is not zero, making it
    // 33.34. Passing over zero shares keeps a cent away from a zero weight.
    const Currency sobra = valor.roundedHalfEven() - somaPartes;
    for (Currency &parte : partes) {
        if (!parte.isZero()) {
            parte += sobra;
            break;
        }
    }
    return partes;
}

Currency fgArredondaValor(Currency valor)
{
    // Halves move away from zero here, unlike the half-to-even rounding in fgRateiaValor.
    return valor.roundedHalfAway();
}

// ---------------------------------------------------------------------------------------

void fgCalculaValorAtualPorFator(int tipoValor, Currency original, Currency desconto, double percentualPago,
                                 double fator, Currency &descontoAtual, Currency &valorCorrigido)
{
    // The part still open: 40% paid leaves 0.60. Only the value net of discount is scaled, and the
    // discount is added back whole: 1000.00 with discount 100.00, 40% paid and factor 1.10 gives
    // 900 x 0.60 x 1.10 + 100 = 694.00.
    const long double aberto = (100.0L - (long double)(percentualPago)) / 100.0L;
    if (tipoValor == codes::tipo_valor_conta::Fixo) {
        descontoAtual = desconto;
        valorCorrigido = conta_dinheiro::multiplica(original - desconto, aberto) + desconto;
        // A fixed value ignores the factor and leaves before the cut to cents, so it may keep four
        // decimals.
        return;
    }
    if (percentualPago != 100.0) {
        descontoAtual = desconto;
        valorCorrigido = conta_dinheiro::multiplica(original - desconto, aberto * (long double)(fator)) + desconto;
    } else {
        // Fully paid leaves just the discount, whatever the factor.
        descontoAtual = desconto;
        valorCorrigido = desconto;
    }
    valorCorrigido = valorCorrigido.truncatedToCents();
    descontoAtual = descontoAtual.truncatedToCents();
}

bool fgCalculaValorAtualConta(const RegistroConta &linha, clRegConta *conta, int tcnIsn, double percentualPago,
                              int &tipoLancamento, double &fatorCorrecao, Currency &desconto,
                              Currency &valorCorrigido)
{
    namespace valor = codes::tipo_valor_conta;
    namespace tpl = codes::tipo_lancamento_fixo;

    // Declared outside the try so that the handler can still use it.
    LogOnceGuard eventos;
    // Neutral values for the paths that never set them. valorCorrigido is not among them, so it
    // means something only when the result is true.
    fatorCorrecao = 1.0;
    desconto = Currency();
    tipoLancamento = linha.CCO_TIP_LAN;
    try {
        if (linha.CCO_TIP_FIX == valor::Fixo) {
            fgCalculaValorAtualPorFator(valor::Fixo, linha.CCO_VAL_ORI, linha.CCO_VAL_DES, percentualPago, 1.0,
                                        desconto, valorCorrigido);
            return true;
        }
        // A derived value is computed from other data: percentualPago plays no part, desconto
        // stays zero and the factor stays 1.
        if (linha.CCO_TIP_FIX == valor::Derivado) {
            Currency derivado;
            bool calculou = true;
            switch (linha.TPL_ISN) {
            case tpl::PrestacaoContas: {
                // This entry type alone can change tipoLancamento; for the others it stays the
                // row's CCO_TIP_LAN.
                int tipoPrestacao = tipoLancamento;
                calculou = fgCalculaValorPrestacaoContas(linha.CCO_ISN, conta, derivado, tipoPrestacao);
                tipoLancamento = tipoPrestacao;
                break;
            }
            case tpl::Irrf:
                calculou = fgCalculaIRRF(linha, tcnIsn, derivado);
                break;
            case tpl::Participacao:
                calculou = fgCalculaParticipacao(linha, derivado);
                break;
            default:
                // Other entry types have no calculation of their own and use the stored original
                // value.
                derivado = linha.CCO_VAL_ORI;
                break;
            }
            if (!calculou)
                throw ContaAbortada();
            // A derived account marked Quitada has nothing left to value, so it comes out as zero.
            valorCorrigido = linha.CCO_TIP_QTD == codes::quitacao::Quitada ? Currency() : derivado;
            return true;
        }
        // The factor is looked up for indexed accounts only; the remaining types go on with 1.0.
        if (linha.CCO_TIP_FIX == valor::Indexado
            && !conta_cache::fatorCorrecao(linha.IND_ISN, linha.CCO_NUM_PER, linha.CCO_DAT_INI_COR, linha.CCO_DAT_VEN,
                                           linha.CON_ISN, fatorCorrecao))
            throw ContaAbortada();
        fgCalculaValorAtualPorFator(linha.CCO_TIP_FIX, linha.CCO_VAL_ORI, linha.CCO_VAL_DES, percentualPago,
                                    fatorCorrecao, desconto, valorCorrigido);
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral("Erro Calculando o Valor Atual da Conta "),
                      QStringLiteral("Erro Calculando o Valor Atual da Conta"), e);
        return false;
    }
}

bool fgCalculaValorAtualConta(const Query &linha, clRegConta *conta, int tcnIsn, double percentualPago,
                              int &tipoLancamento, double &fatorCorrecao, Currency &desconto,
                              Currency &valorCorrigido)
{
    // Reading the row has its own try, so a missing column is logged with the same texts as a
    // failed calculation. In that case no output parameter has been touched.
    RegistroConta registro;
    try {
        registro = fgLeRegistroConta(linha);
    } catch (const std::exception &e) {
        LogOnceGuard eventos;
        eventos.falha(QStringLiteral("Erro Calculando o Valor Atual da Conta "),
                      QStringLiteral("Erro Calculando o Valor Atual da Conta"), e);
        return false;
    }
    return fgCalculaValorAtualConta(registro, conta, tcnIsn, percentualPago, tipoLancamento, fatorCorrecao, desconto,
                                    valorCorrigido);
}
