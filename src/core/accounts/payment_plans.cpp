/*
 * Turns payment plans into one list of dated instalments and finds the day of the month a contract
 * counts from. Each plan goes to one of three builders: a single entry payment, a plain series, or
 * a prorated series with a weighted first part and a closing part. The builders step through
 * nominal due dates and add their parts through one method, which checks the date and inserts in
 * date order, so parts of several plans interleave. Errors travel as exceptions up to the
 * generator, which empties the list and answers false.
 */
#include "core/accounts/payment_plans.h"

#include "core/accounts/account_row.h"
#include "core/accounts/account_values.h"
#include "core/dates/business_days.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The due date after `data` in the plan: DiaVencimento days later for a plan in days, else
// Periodicidade months later on the day DiaVencimento (the month's last day when it is
// shorter; the date's own day when the plan names none).
QDate proximaData(const clRegPlano &plano, const QDate &data)
{
    if (plano.Periodicidade == kPeriodicidadeDias)
        return data.addDays(plano.DiaVencimento);
    const QDate mes = data.addMonths(plano.Periodicidade);
    const int dia = plano.DiaVencimento > 0 ? plano.DiaVencimento : data.day();
    // The day is taken afresh from the plan, so a short month does not shift later ones: with day
    // 31, January 31 is followed by February 28 and then March 31.
    return QDate(mes.year(), mes.month(), std::min(dia, mes.daysInMonth()));
}

bool mesmoMes(const QDate &a, const QDate &b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// The fraction of a month's value a period is worth, as the builders weigh it.
long double fracao(int dias, const QDate &mes)
{
    // Converted before dividing, since an integer division would give 0 for any part of a month;
    // 10 days of June weigh 10/30.
    return (long double)(dias) / (long double)(mes.daysInMonth());
}

// Keeps only a reference to the caller's list, which must outlive it.
class Construtor
{
public:
    explicit Construtor(ListaParcelas &lista) : m_lista(lista) {}

    void adiciona(const QDate &data, Currency valor, Currency desconto, const QString &sigla, bool valorFixo)
    {
        if (!data.isValid())
            throw std::runtime_error("Data de vencimento inválida no plano de parcelas");
        ItemParcela item;
        // Year first with padded fields, so text order is date order. The key keeps the nominal
        // date even when the line below moves the payment to an earlier business day.
        item.Texto = data.toString(QStringLiteral("yyyy/MM/dd"));
        item.Parcela.Data = gPrmTipAntVen ? fgPegaDiaUtilAnterior(data) : data;
        item.Parcela.Valor = valor;
        item.Parcela.Desconto = desconto;
        item.Parcela.Sigla = sigla;
        item.Parcela.ValorFixo = valorFixo;
        fgInsereParcela(m_lista, std::move(item));
    }

    // Always one fixed part without discount; the plan's own quantity, discount, label and
    // ValorFixo are not read.
    void entrada(const clRegPlano &p)
    {
        adiciona(p.DataInicial, p.Valor, Currency(), QStringLiteral("ENT"), true);
    }

    void simples(const clRegPlano &p)
    {
        QDate data = p.DataInicial;
        for (int i = 0; i < p.QtdParcelas; ++i) {
            // The first part falls on DataInicial itself. Later ones step from the nominal date,
            // so a business day adjustment never accumulates.
            if (i > 0)
                data = proximaData(p, data);
            adiciona(data, p.Valor, p.Desconto, p.Sigla, p.ValorFixo);
        }
    }

    // S the contract's start, K its due day, F the plan's first date, d its day.
    void proporcional(const clRegPlano &p, const QDate &inicio, int diaContrato)
    {
        if (p.QtdParcelas <= 0)
            return;
        // Both end days of the first period count: a start on January 20 and a first date of
        // February 10 in a common year weigh 12/31 + 10/28, about 0.744 of the value.
        const QDate &s = inicio;
        const QDate &f = p.DataInicial;
        if (!s.isValid() || !f.isValid())
            throw std::runtime_error("Data inválida no plano de parcelas proporcional");
        if (diaContrato < 1 || diaContrato > 31)
            throw std::runtime_error("Dia de vencimento do contrato inválido");

        // The first period runs from the contract's start; only the months are compared.
        const long double primeira = s.month() < f.month()
                                         ? fracao(s.daysInMonth() - s.day() + 1, s) + fracao(f.day(), f)
                                         : fracao(int(s.daysTo(f)) + 1, s);
        QDate data = f;
        QDate seguinte;
        for (int i = 0; i < p.QtdParcelas; ++i) {
            if (i == 0)
                adiciona(data, conta_dinheiro::multiplica(p.Valor, primeira),
                         conta_dinheiro::multiplica(p.Desconto, primeira), p.Sigla, p.ValorFixo);
            else
                adiciona(data, p.Valor, p.Desconto, p.Sigla, p.ValorFixo);
            // After the last part `data` stays on its date, and `seguinte` picks the month where
            // the closing period ends. With plan day 10 and last part June 10, contract day 15
            // stays in June, while day 5 has already passed and moves to July.
            if (i < p.QtdParcelas - 1)
                data = proximaData(p, data);
            else
                seguinte = diaContrato < p.DiaVencimento || p.DiaVencimento == 31 ? proximaData(p, data) : data;
        }

        // The closing period: up to the day before the contract's due day of the month that
        // follows, or that month's last day when the month is shorter.
        const QDate &ultima = data;
        // The length check keeps QDate from getting a day the month lacks. Contract day 1 steps
        // back into the previous month, so the end can share the last part's month even when
        // `seguinte` does not.
        const QDate fim = seguinte.daysInMonth() < diaContrato
                              ? QDate(seguinte.year(), seguinte.month(), seguinte.daysInMonth())
                              : QDate(seguinte.year(), seguinte.month(), diaContrato).addDays(-1);
        // Nothing is left to charge, as when contract and plan both fall on day 10 and the end
        // would be the 9th.
        if (fim <= ultima)
            return;
        // The last part's own day is not counted again. From June 10 to July 4 the weight is 20/30
        // + 4/31, about 0.796; from June 10 to June 14 it is 4/30.
        const long double resto = mesmoMes(fim, ultima)
                                      ? fracao(fim.day() - ultima.day(), ultima)
                                      : fracao(ultima.daysInMonth() - ultima.day(), ultima) + fracao(fim.day(), fim);
        adiciona(fim, conta_dinheiro::multiplica(p.Valor, resto), conta_dinheiro::multiplica(p.Desconto, resto),
                 p.Sigla, p.ValorFixo);
    }

private:
    ListaParcelas &m_lista;
};

} // namespace

// Needs a list already sorted by Texto. A part with an equal date goes after those present, so
// ties keep their order of insertion.
void fgInsereParcela(ListaParcelas &parcelas, ItemParcela item)
{
    const auto posicao = std::upper_bound(parcelas.begin(), parcelas.end(), item.Texto,
                                          [](const QString &texto, const ItemParcela &i) { return texto < i.Texto; });
    parcelas.insert(posicao, std::move(item));
}

bool fgGeraPlanoParcelas(bool proporcional, const std::vector<clRegPlano> &planos, ListaParcelas &parcelas,
                         const QDate &inicioContrato, int diaContrato)
{
    LogOnceGuard eventos;
    parcelas.clear();
    try {
        Construtor construtor(parcelas);
        for (const clRegPlano &plano : planos) {
            // Tested before the proportional flag, so an entry payment is never prorated.
            if (plano.Periodicidade == kPeriodicidadeEntrada)
                construtor.entrada(plano);
            else if (proporcional)
                construtor.proporcional(plano, inicioContrato, diaContrato);
            else
                construtor.simples(plano);
        }
        return true;
    } catch (const std::exception &e) {
        // Drops the parts built before the error, so a failure never leaves half a plan.
        parcelas.clear();
        eventos.falha(QStringLiteral("Erro Gerando Plano de Parcelas "), QStringLiteral("Erro Gerando Plano de Parcelas"),
                      e);
        return false;
    }
}

// Prefers the CON_DAT_PRO of the direct parent contract, then the contract's own. Without a row or
// a filled date it answers 0, which is outside the 1 to 31 that the proportional builder accepts.
int fgPegaDiaContratoOriginal(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PAI.CON_DAT_PRO AS DATACONORI, CON.CON_DAT_PRO AS DATACONATU FROM TAB_CON CON "
                          "LEFT JOIN TAB_CON PAI ON PAI.CON_ISN = CON.CON_ISN_PAI WHERE CON.CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    if (q->eof())
        return 0;
    const QDate original = q->field(QStringLiteral("DATACONORI")).asDate();
    if (fgDataPreenchida(original))
        return original.day();
    const QDate atual = q->field(QStringLiteral("DATACONATU")).asDate();
    return fgDataPreenchida(atual) ? atual.day() : 0;
}
