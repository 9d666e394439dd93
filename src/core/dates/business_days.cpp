#include "core/dates/business_days.h"

#include "core/services/data_module.h"
#include "core/services/query_pool.h"

#include <QSet>

namespace {

bool isWeekend(const QDate &d)
{
    return d.dayOfWeek() == Qt::Saturday || d.dayOfWeek() == Qt::Sunday;
}

// Whether Tab_Fer has the date, on a query of its own.
bool isHoliday(const QDate &d)
{
    const std::unique_ptr<Query> q = fgCriaQuery();
    q->sql(QStringLiteral("Select * From Tab_Fer Where Fer_Dat = :Dat"));
    q->param(QStringLiteral("Dat")) = QDateTime(d, QTime(0, 0));
    q->open();
    return !q->eof();
}

// Moves one day at a time in `step` direction until a business day.
QDate businessDayFrom(QDate d, int step)
{
    for (;;) {
        while (isWeekend(d))
            d = d.addDays(step);
        if (!isHoliday(d))
            return d;
        d = d.addDays(step);
    }
}

} // namespace

int fgCalculaDiasUteis(const QDate &inicio, const QDate &fim)
{
    int dias = int(inicio.daysTo(fim));
    for (QDate d = inicio; d < fim; d = d.addDays(1))
        if (isWeekend(d))
            --dias;
    if (fim <= inicio)
        return dias;

    // The holidays of exactly the range asked, every call: a set read once and kept would
    // belong to the first range ever asked.
    if (!DM_GER)
        throw DbError(QStringLiteral("Módulo de dados não criado"));
    Query &q = DM_GER->QR_FER;
    q.sql(QStringLiteral("Select * From Tab_Fer Where Fer_Dat >= :DtIni And Fer_Dat <= :DtFim"));
    q.param(QStringLiteral("DtIni")) = QDateTime(inicio, QTime(0, 0));
    q.param(QStringLiteral("DtFim")) = QDateTime(fim, QTime(0, 0));
    q.open();
    QSet<QDate> feriados;   // a date entered twice is still one day
    for (; !q.eof(); q.next()) {
        const QDate f = q.field(QStringLiteral("FER_DAT")).asDate();
        if (f >= inicio && f < fim && !isWeekend(f))
            feriados.insert(f);
    }
    q.close();
    return dias - int(feriados.size());
}

QDate fgPegaProximoDiaUtil(const QDate &data)
{
    return businessDayFrom(data, 1);
}

QDate fgPegaDiaUtilAnterior(const QDate &data)
{
    return businessDayFrom(data, -1);
}

bool fgVerificaDiaUtil(const QDate &data)
{
    if (isWeekend(data))
        return false;
    const std::unique_ptr<Query> q = fgCriaQuery();
    q->sql(QStringLiteral("Select * from Tab_Fer"));
    q->addSql(QStringLiteral("Where Fer_Dat = :Data"));
    q->param(QStringLiteral("Data")) = data;
    q->open();
    return q->eof();
}
