/*
 * Keeps the server's date and the gap between its clock and the machine's, and builds stamps from
 * both. fgPegaDataServidor is the one place that queries the server and updates the cache; the
 * other functions either go through it or use what is already cached. g_reading marks a read in
 * progress, because the logging and messages a failed read causes may themselves ask for the date.
 * The state is plain globals without a lock.
 */
#include "core/services/server_date.h"

#include "core/services/system_log.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

namespace {

// A placeholder that differs from the machine's date in normal use, which makes the first request
// go to the server.
const QDate kDataInicial(1990, 1, 1);

QDate g_cache = kDataInicial;
int g_offsetSeconds = 0;
int g_reads = 0;
bool g_reading = false;
bool g_known = false;      // the server's date has been read once
std::function<QDateTime()> g_clock;

} // namespace

void fgDefineRelogioLocal(std::function<QDateTime()> clock)
{
    g_clock = std::move(clock);
}

QDateTime fgRelogioLocal()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

void fgReiniciaDataServidor()
{
    // The replaceable clock is not part of this state and stays as it was set.
    g_cache = kDataInicial;
    g_offsetSeconds = 0;
    g_reads = 0;
    g_reading = false;
    g_known = false;
}

int fgLeiturasDataServidor()
{
    return g_reads;
}

QTime fgHoraLocal()
{
    const QTime local = fgRelogioLocal().time();
    // C++ keeps the sign of a remainder, hence the correction below. Local 23:50:00 is 85800 s;
    // with an offset of 1200 it gives 87000 % 86400 = 600, or 00:10. Local 00:05 with an offset of
    // -600 gives -300, which becomes 86100, or 23:55.
    const int secs = (local.msecsSinceStartOfDay() / 1000 + g_offsetSeconds) % 86400;
    return QTime(0, 0).addSecs(secs < 0 ? secs + 86400 : secs);
}

QDateTime fgDataHoraServidor()
{
    const QDate data = fgPegaDataServidor();     // first: a read of the server sets the offset
    return QDateTime(data, fgHoraLocal());
}

QString fgCarimbo()
{
    return fgDataHoraServidor().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString fgCarimboCache()
{
    if (!g_known)
        return fgRelogioLocal().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return QDateTime(g_cache, fgHoraLocal()).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QDate fgDataDoLog()
{
    // During a first read the cache still holds the 1990 placeholder, so the machine's date is
    // used to keep the log line off that day.
    if (g_reading)
        return g_known ? g_cache : fgRelogioLocal().date();
    return fgPegaDataServidor();
}

QDate fgPegaDataServidor()
{
    const QDateTime local = fgRelogioLocal();
    // The g_reading test stops a nested call from starting another read inside the first.
    if (local.date() == g_cache || g_reading)
        return g_cache;
    g_reading = true;
    try {
        ++g_reads;
        Query q(Database::MainConnectionName);
        Database *db = Database::find(Database::MainConnectionName);
        q.sql(dialect::serverNowSql(db ? db->backend() : Backend::SqlServer));
        // A connection that is closed with a recorded reason fails with that reason, before
        // q.open() is tried.
        if (db && !db->isOpen() && !db->closedReason().isEmpty())
            throw DbError(db->closedReason());
        q.open();
        const QDateTime server = q.field(QStringLiteral("DataAtu")).asDateTime();
        q.close();
        if (!server.isValid() || isZeroDate(server))
            throw DbError(QStringLiteral("data do servidor inválida"));
        const QTime serverTime = QTime(server.time().hour(), server.time().minute(), server.time().second());
        g_cache = server.date();
        g_known = true;
        // Both times are cut to whole seconds: server 10:00:30 (36030) against local 09:59:50
        // (35990) gives an offset of 40.
        g_offsetSeconds = serverTime.msecsSinceStartOfDay() / 1000 - local.time().msecsSinceStartOfDay() / 1000;
        g_reading = false;
        return g_cache;
    } catch (const std::exception &e) {
        // One attempt only: the stamp of this line comes from the date already known.
        fgGravaLog(fgCarimboCache() + QStringLiteral("Problemas Na Sincronização de Datas !!! ")
                   + QString::fromUtf8(e.what()));
        // g_reading is still true here, so a date request made while the message is up cannot
        // query the server again.
        fgMostraMensagem(QStringLiteral("Problemas Na Sincronização de Datas !!!\rSistema não pode Continuar\r")
                             + QString::fromUtf8(e.what()),
                         QStringLiteral("Atenção"), 3);
        g_reading = false;
        ui::terminate(kSaidaDataServidor);
    }
}
