#pragma once
// What the benchmarks share: a private folder for the settings and work files, the
// connection to the agency's SQLite database, the count of the statements it runs, and the
// timer in seconds.

#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "platform/db/database.h"
#include "platform/settings/private_settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace bench {

// Statements the program ran since the count began (triggers' own are left out).
inline qint64 g_statements = 0;
// Told the text of each statement counted, when set.
inline void (*g_aoStatement)(const char *texto) = nullptr;
// Told the text of each statement that ended and the engine's nanoseconds in it, when set.
inline void (*g_aoTempoStatement)(const char *texto, qint64 nanossegundos) = nullptr;

inline int contaStatement(unsigned tipo, void *, void *p, void *x)
{
    // Statements of triggers come as comments; only the program's own count.
    if (tipo == SQLITE_TRACE_STMT && !(x && std::strncmp(static_cast<const char *>(x), "--", 2) == 0)) {
        ++g_statements;
        if (g_aoStatement)
            g_aoStatement(static_cast<const char *>(x));
    }
    if (tipo == SQLITE_TRACE_PROFILE && g_aoTempoStatement) {
        const char *texto = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
        g_aoTempoStatement(texto ? texto : "", qint64(*static_cast<sqlite3_int64 *>(x)));
    }
    return 0;
}

// Counts from now on the statements run on `db`, which must be SQLite, with the time the
// engine spent in each.
inline void rastreia(Database &db)
{
    const QVariant h = db.handle().driver()->handle();
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data());
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, contaStatement, nullptr);
}

// The value after a command-line option ("--scale 3" gives "3"); empty when absent.
inline QString opcao(const QStringList &args, const char *nome)
{
    const qsizetype i = args.indexOf(QLatin1String(nome));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

inline double segundos(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Keeps the benchmark away from the user's own settings and work folder.
inline void isolaConfiguracao(const QTemporaryDir &dir)
{
    qputenv("ZORVAN_SETTINGS", QFile::encodeName(dir.filePath(QStringLiteral("private.ini"))));
    qputenv("ZORVAN_WORK_DIR", QFile::encodeName(dir.path()));
    reloadPrivateSettings();
}

// Opens the agency's database as the program's data module, with the parameters loaded
// and the SQLite page cache of the settings (ZORVAN_SQLITE_CACHE_MB); fechaBanco closes it
// again.
inline std::unique_ptr<TDM_GER> abreBanco(const ConnectionParams &parametros)
{
    // The page cache of the settings, as the program's own connection takes it.
    ConnectionParams p = parametros;
    p.sqliteCacheMb = privateSettings().sqliteCacheMb;
    fgCriaPoolQueries();
    auto dm = std::make_unique<TDM_GER>();
    DM_GER = dm.get();
    DM_GER->DB.setParams(p);
    DM_GER->DB.open();
    fgCarregaParametros();
    return dm;
}

// The same for an SQLite database file.
inline std::unique_ptr<TDM_GER> abreBanco(const QString &arquivo)
{
    ConnectionParams p;
    p.backend = Backend::Sqlite;
    p.database = arquivo;
    return abreBanco(p);
}

inline void fechaBanco(std::unique_ptr<TDM_GER> &dm)
{
    DM_GER->DB.close();
    DM_GER = nullptr;
    dm.reset();
    fgDestroiPoolQueries();
}

// The peak resident memory of the process since the last reset, in kB.
inline qint64 picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Starts the peak memory again from the memory in use now.
inline void reiniciaPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench
