/*
 * Moves dates by a unit, counts months between them and checks dates typed by the user. Month and
 * year steps share one path: the target year is checked first, then the day is cut to the target
 * month. The typed-text checks rely on the parser throwing ConversionError, which they turn into
 * false and a log line. The edit and field handlers build on those checks and add the message, the
 * focus or the cancelled edit. The blank mask text is compared before any parsing, because it
 * means "no date" and not a wrong one.
 */
#include "core/dates/dates.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/errors/error_watch.h"
#include "platform/format/date_format.h"
#include "platform/format/formats.h"
#include "platform/ui/mask_edit.h"

namespace {

QDateTime zeroDate()
{
    return zeroDateTime();
}

// Nothing carries over into the next unit: 23 h plus 1 gives 24 and throws, as does minute 59 plus
// 1. The check comes first because QTime would otherwise just become invalid without an error.
QDateTime timeOfDay(int h, int m, int s, int ms)
{
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        throw ConversionError(QStringLiteral("Argumento inválido para codificação de hora"));
    return QDateTime(zeroDate().date(), QTime(h, m, s, ms));
}

// The day cut to the month's length. The month table has no century rule; a 29 February
// it allows in a century year that is no leap year is cut once more, so the result is
// always a real date.
QDate cutDay(int year, int month, int day)
{
    // For February 1900 the table gives 29, as 1900 is divisible by 4, but the calendar gives 28,
    // so day 31 becomes 28.
    int last = fgCalculaDiasMes(month, year);
    last = std::min(last, QDate(year, month, 1).daysInMonth());
    return QDate(year, month, std::min(day, last));
}

// The years a stored date can hold. A period or a count that leads outside them gives no
// date at all (an error), never a loop or an impossible date further on.
constexpr qint64 kPrimeiroAno = 1;
constexpr qint64 kUltimoAno = 9999;

// Takes 64 bits so that callers can check a year before narrowing it to int. The error is also
// noted in ErrorWatch before it is thrown.
void checkYear(qint64 year)
{
    if (year < kPrimeiroAno || year > kUltimoAno) {
        const QString erro = QStringLiteral("Data fora da faixa válida (ano %1)").arg(year);
        ErrorWatch::note(ErrorWatch::Value, erro);
        throw ConversionError(erro);
    }
}

QDate addMonths(const QDate &d, qint64 n)
{
    // Months counted from year 0 in 64 bits: no count of an int can wrap.
    const qint64 total = qint64(d.year()) * 12 + (d.month() - 1) + n;
    // Rounds down for negative totals too, so the month stays within 1..12: a total of -1 gives
    // year -1 and month 12. For 31/01/2009 plus 1 the total is 24109, giving year 2009, month 2
    // and, after the cut, day 28.
    const qint64 year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    checkYear(year);
    const int month = int(total - year * 12) + 1;
    return cutDay(int(year), month, d.day());
}

void logConversion(const QString &message)
{
    fgGravaLog(fgCarimbo() + u' ' + message);
}

} // namespace

int fgCalculaDiasMes(int mes, int ano)
{
    switch (mes) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return ano % 4 == 0 ? 29 : 28;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    default:
        return -1;
    }
}

QDateTime fgIncrementaData(int unidade, int n, const QDateTime &data)
{
    // This comes before the unit is looked at, so a count of 0 keeps the time even for months and
    // years, which otherwise drop it.
    if (n == 0)
        return data;
    const QTime t = data.time();
    switch (unidade) {
    case udHoras: return timeOfDay(t.hour() + n, t.minute(), t.second(), t.msec());
    case udMinutos: return timeOfDay(t.hour(), t.minute() + n, t.second(), t.msec());
    case udSegundos: return timeOfDay(t.hour(), t.minute(), t.second() + n, t.msec());
    case udMilissegundos: return timeOfDay(t.hour(), t.minute(), t.second(), t.msec() + n);
    case udDias: {
        // An invalid QDate reports year 0, which checkYear would refuse; skipping the check lets
        // an invalid date come back invalid instead of throwing.
        const QDateTime r = data.addDays(n);
        if (data.date().isValid())
            checkYear(r.date().year());
        return r;
    }
    case udMeses:
        if (!data.date().isValid())
            return QDateTime(QDate(), QTime(0, 0));
        return QDateTime(addMonths(data.date(), n), QTime(0, 0));
    case udAnos: {
        const QDate d = data.date();
        if (!d.isValid())
            return QDateTime(QDate(), QTime(0, 0));
        // The sum is checked in 64 bits before the int sum of the next line, which therefore
        // cannot overflow. 29/02/2008 plus 1 year becomes 28/02/2009.
        checkYear(qint64(d.year()) + n);
        return QDateTime(cutDay(d.year() + n, d.month(), d.day()), QTime(0, 0));
    }
    default:
        return zeroDate();
    }
}

QDate fgIncrementaData(int unidade, int n, const QDate &data)
{
    // With a time unit the result is the date part of a time of day, that is the zero date and not
    // the date passed in.
    return fgIncrementaData(unidade, n, QDateTime(data, QTime(0, 0))).date();
}

int fgCalculaMesesEntreDatas(const QDate &primeira, const QDate &segunda)
{
    // The raw month difference is moved one step towards zero when the last month is not complete:
    // 31/01 to 28/02 gives 1, then 0; 15/03 to 20/01 of the same year gives -2, then -1.
    int meses = (segunda.year() * 12 + segunda.month()) - (primeira.year() * 12 + primeira.month());
    if (segunda > primeira && segunda.day() < primeira.day())
        --meses;
    else if (segunda < primeira && segunda.day() > primeira.day())
        ++meses;
    return meses;
}

QString fgFormataDataExtenso(const QDate &data)
{
    // Month names are indexed from 0, hence month 3 reads entry 2.
    return formatDateTime(QStringLiteral("dd"), data) + QStringLiteral(" de ")
           + gFormatos.longMonthNames.value(data.month() - 1) + QStringLiteral(" de ")
           + formatDateTime(QStringLiteral("yyyy"), data);
}

bool fgTestaData(const QString &texto)
{
    try {
        // Only the parser's verdict counts; the parsed date is dropped.
        strToDate(texto);
        return true;
    } catch (const ConversionError &e) {
        logConversion(QString::fromUtf8(e.what()));
        return false;
    }
}

bool fgValidaDataEdit(MaskEdit *edit)
{
    try {
        strToDateTime(edit->text());
        return true;
    } catch (const ConversionError &e) {
        fgMostraMensagem(QStringLiteral("Data inválida"), QStringLiteral("Erro"), 3);
        logConversion(QString::fromUtf8(e.what()));
        edit->setFocus();
        return false;
    }
}

bool fgValidaDataEditOpcional(MaskEdit *edit)
{
    if (edit->text() == kDataVazia)
        return true;
    return fgValidaDataEdit(edit);
}

void fgValidaCampoData(DateFieldHost &query, const QString &campo, const QString &texto)
{
    // Text arriving while the row is merely being browsed must not change it.
    if (!query.isEditing())
        return;
    if (texto == kDataVazia) {
        query.setFieldNull(campo);
    } else if (fgTestaData(texto)) {
        // The same text has just passed fgTestaData, so this second parse yields the date to
        // store, set at midnight.
        query.setFieldDate(campo, QDateTime(strToDate(texto), QTime(0, 0)));
    } else {
        fgMostraMensagem(QStringLiteral("Data Inválida !!"), QStringLiteral("Erro !!"), 3);
        // Cancels the edit of the whole row, so other changes pending in it go too.
        query.cancelEdit();
    }
}
