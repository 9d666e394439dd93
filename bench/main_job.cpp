// The whole main job on generated agencies: the update of the five modules to files in the
// work folder (no upload), module by module, and beside it the plain
// "sqlite3 -csv -separator ';'" export of the same rows with the joins the extracts need.
// For each scale (1 and 10 unless told) it builds a new agency and reports the job's first
// run on it (which writes the owners' entries of the IRRF accounts and reads a cold page
// cache; the agency is written to the disk first, as a customer's database would be) and
// the best of three runs: each module's seconds, lines per second, statements and peak
// memory, and the ratio to the plain export (best of three as well), in clock seconds and
// in processor seconds (the job's own, the sqlite3 shell's), which a loaded machine
// disturbs less; then the
// ratio of each scale's time and peak memory to those of the first scale. With --postgres
// the same agencies are also built on that server and the job run there (first run and
// best of three), with its ratio to the job on SQLite.
//
//   bench_main_job [--scales 1,10] [--scale N] [--date yyyy-mm-dd] [--keep FOLDER]
//                  [--postgres HOST:PORT] [--statements] [--runs 3] [--agencies FOLDER]
//
// --scale N runs that one scale; --date makes the server date (and the local clock) that
// day at 10:00, so two runs write the same bytes; --keep copies the five files of each
// scale's last SQLite run into FOLDER/scale-N; --statements lists the statements each
// module ran most often on SQLite and those the engine spent most time in; --runs changes
// the number of runs whose best is kept (3); --agencies takes the SQLite agency of scale N
// from FOLDER/agency-N.db when it is there (a copy of it: the first run is still the first
// on that database), saving its generation when the job is measured over and over. The
// PostgreSQL user and password come from
// ZORVAN_DB_USER (default postgres) and ZORVAN_DB_PASSWORD; the benchmark's databases are
// dropped at the end. Aims: the job at most 2 times the plain export (first run and best
// of three), scale 10 at most 11 times scale 1 with at most 1.5 times its peak memory,
// PostgreSQL at most 3 times SQLite. Build in Release mode.

#include "bench_support.h"

#include "core/services/codes.h"
#include "core/services/server_date.h"
#include "platform/db/query.h"
#include "platform/format/formats.h"
#include "sync/extract_accounts.h"
#include "sync/extract_movements.h"
#include "sync/extract_people.h"
#include "sync/extract_properties.h"
#include "sync/update_run.h"
#include "tools/zorvan_db/database_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using bench::segundos;

// Keeps only the counts of what a run reports.
class Contador : public UpdateReporter
{
public:
    void RegistraLog(const QString &) override {}
    void MostraStatus(const QString &) override {}
    void IniciaProgresso(int) override {}
    void AvancaProgresso(int n) override { feitos = n; }

    int feitos = 0;
};

struct Modulo
{
    const char *nome;
    const char *arquivo;
    bool (UpdateRun::*atualiza)();
    QString exportacao;   // the plain export of the same rows
};

struct Medida
{
    double segundos = 0;
    double cpu = 0;   // processor seconds (user and system) of the job, or of the sqlite3 shell
    int linhas = 0;
    qint64 statements = 0;
    qint64 picoKb = 0;
    bool ok = true;
};

// The extracts' own statements with their values written in, for the sqlite3 shell.
QList<Modulo> modulos()
{
    using namespace codes;
    auto v = [](int i) { return QString::number(i); };
    // The date window of a module, from the synchroniser's settings row.
    auto janela = [](const char *coluna, const char *ini, const char *fim) -> QString {
        return QStringLiteral(" BETWEEN (SELECT %2 FROM TAB_ZRV ORDER BY ZRV_ISN LIMIT 1) "
                              "AND (SELECT %3 FROM TAB_ZRV ORDER BY ZRV_ISN LIMIT 1)")
                   .arg(QLatin1String(ini), QLatin1String(fim))
                   .prepend(QLatin1String(coluna));
    };

    // The people with their registries, and each person's roles, counts and rents read by
    // person in grouped statements.
    const QString pessoas =
        QStringLiteral(
            "SELECT pes.*, pef.*, cjg.*, atc.ATC_NOM, fxr.FXR_NOM, prf.PRF_NOM, pai.PAI_DES, ecv.ECV_NOM, "
            "fxrcjg.FXR_NOM, prfcjg.PRF_NOM, paicjg.PAI_DES, inq.QTD, inq.DESDE, pro.QTD, pro.DESDE, fia.QTD, fia.DESDE "
            "FROM TAB_PES pes "
            "LEFT JOIN TAB_PEF pef ON (pef.PES_ISN = pes.PES_ISN) "
            "LEFT JOIN TAB_ECV ecv ON (ecv.ECV_ISN = pef.ECV_ISN) "
            "LEFT JOIN TAB_ATC atc ON (atc.ATC_ISN = pes.ATC_ISN) "
            "LEFT JOIN TAB_FXR fxr ON (fxr.FXR_ISN = pef.FXR_ISN) "
            "LEFT JOIN TAB_PRF prf ON (prf.PRF_ISN = pef.PRF_ISN) "
            "LEFT JOIN TAB_PAI pai ON (pai.PAI_ISN = pef.PAI_ISN) "
            "LEFT JOIN TAB_CJG cjg ON (cjg.PEF_ISN = pef.PEF_ISN) "
            "LEFT JOIN TAB_FXR fxrcjg ON (fxrcjg.FXR_ISN = cjg.FXR_ISN) "
            "LEFT JOIN TAB_PRF prfcjg ON (prfcjg.PRF_ISN = cjg.PRF_ISN) "
            "LEFT JOIN TAB_PAI paicjg ON (paicjg.PAI_ISN = cjg.PAI_ISN) "
            "LEFT JOIN (SELECT clc.PES_ISN, COUNT(*) AS QTD, MIN(con.CON_DAT_PRO) AS DESDE FROM TAB_CLC clc "
            "  INNER JOIN TAB_CON con ON (con.CON_ISN = clc.CON_ISN) WHERE con.CON_STA = %1 GROUP BY clc.PES_ISN) inq "
            "  ON (inq.PES_ISN = pes.PES_ISN) "
            "LEFT JOIN (SELECT pct.PES_ISN, COUNT(*) AS QTD, MIN(cta.CTA_DAT) AS DESDE FROM TAB_PCT pct "
            "  INNER JOIN TAB_CTA cta ON (cta.CTA_ISN = pct.CTA_ISN) WHERE cta.CTA_STA = %2 GROUP BY pct.PES_ISN) pro "
            "  ON (pro.PES_ISN = pes.PES_ISN) "
            "LEFT JOIN (SELECT f.PES_ISN, COUNT(*) AS QTD, MIN(con.CON_DAT_PRO) AS DESDE FROM TAB_FIA f "
            "  INNER JOIN TAB_CON con ON (con.CON_ISN = f.CON_ISN) WHERE con.CON_STA = %1 GROUP BY f.PES_ISN) fia "
            "  ON (fia.PES_ISN = pes.PES_ISN) "
            "WHERE pes.PES_ISN IN (SELECT clc.PES_ISN FROM TAB_CLC clc INNER JOIN TAB_CON con ON (con.CON_ISN = clc.CON_ISN) "
            "WHERE clc.CLC_TIP_TIT = %3 AND con.CON_STA = %1) "
            "OR pes.PES_ISN IN (SELECT pct.PES_ISN FROM TAB_PCT pct INNER JOIN TAB_CTA cta ON (cta.CTA_ISN = pct.CTA_ISN) "
            "WHERE cta.CTA_STA = %2) "
            "OR pes.PES_ISN IN (SELECT f.PES_ISN FROM TAB_FIA f INNER JOIN TAB_CON con ON (con.CON_ISN = f.CON_ISN) "
            "WHERE con.CON_STA = %1) "
            "ORDER BY pes.PES_NOM, pes.PES_ISN, cjg.CJG_ISN")
            .arg(v(contrato_sta::Ativo), v(contrato_adm_sta::Ativo), v(cliente_titular::Titular));

    // The properties with their registries and current contract.
    const QString imoveis =
        QStringLiteral(
            "SELECT IMO.*, TIM.TIM_DES, TIM.TIM_DES_ABR, LGR.LOG_DES_TIP, FIN.FIN_DES, FIL.FIL_NOM, "
            "CON.CON_TIP_REJ, CON.IND_ISN, CON.CON_DAT_INI_COR, UNC.UNC_VAL, PLC.PLC_DIA, "
            "(SELECT MAX(CCO.CCO_DAT_VEN) FROM TAB_CCO CCO WHERE CCO.IMO_ISN = IMO.IMO_ISN AND CCO.TPL_ISN = %1 "
            "AND CCO.CCO_DAT_REN IS NULL AND CCO.CCO_DAT_VEN <= DATE('now')) AS ULTIMO "
            "FROM TAB_IMO IMO "
            "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN) "
            "LEFT JOIN TAB_LOG LGR ON (LGR.LOG_ISN = IMO.LOG_ISN) "
            "LEFT JOIN TAB_FIN FIN ON (FIN.FIN_ISN = IMO.FIN_ISN) "
            "LEFT JOIN TAB_FIL FIL ON (FIL.FIL_ISN = IMO.FIL_ISN) "
            "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN AND CON.TCN_ISN = %2) "
            "LEFT JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN AND UNC.IMO_ISN = IMO.IMO_ISN) "
            "LEFT JOIN TAB_PLC PLC ON (PLC.CON_ISN = CON.CON_ISN) "
            "WHERE IMO.IMO_TIP = %3 AND IMO.IMO_TIP_SUS = %4 AND ("
            "IMO.IMO_STA IN (%5, %6, %7, %8) "
            "OR (IMO.IMO_STA = %9 AND IMO.FIN_ISN = 4 "
            "AND IMO.CTA_ISN IN (SELECT CTA.CTA_ISN FROM TAB_CTA CTA WHERE CTA.CTA_TIP_CON IN (0, 2))) "
            "OR (IMO.IMO_STA = %9 AND IMO.CON_ISN IS NULL "
            "AND IMO.CTA_ISN IN (SELECT CTA.CTA_ISN FROM TAB_CTA CTA WHERE CTA.CTA_TIP_CON IN (0, 2))) "
            "OR IMO.IMO_ISN IN (SELECT PTA.IMO_ISN FROM TAB_PTA PTA WHERE PTA.PTA_STA = 1)) "
            "ORDER BY IMO.IMO_DES_LOG, TIM.TIM_DES, IMO.IMO_NUM_END, IMO.IMO_DES_COM, IMO.IMO_ISN")
            .arg(v(tipo_lancamento_fixo::Aluguel), v(natureza_contrato::Locacao), v(tipo_imovel::Inteiro),
                 v(imovel_suspenso::NaoSuspenso), v(imovel_sta::Alugado), v(imovel_sta::AVistoriar),
                 v(imovel_sta::NaoContratado), v(imovel_sta::DevolvidoAVistoriar), v(imovel_sta::Disponivel));

    // The accounts of one kind in their window, with the last payment of each.
    auto contas = [&](int tipo, const char *ini, const char *fim) -> QString {
        return QStringLiteral(
                   "SELECT CCO.*, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC, "
                   "TPL.TPL_DES, TPL.TPL_DES_CTA_CTB, TPL.TPL_DES_CTA_CTB_CTP, CTA.CTA_DES, CTA.CTA_STA, "
                   "CON.CON_NOM, CON.CON_DAT_PRO, CON.CON_DAT_APR, CON.CON_STA, FIN.FIN_ISN, PPG.ULTIMO "
                   "FROM TAB_CCO CCO "
                   "LEFT JOIN TAB_PES PES ON PES.PES_ISN = CCO.PES_ISN "
                   "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                   "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = CCO.CTA_ISN "
                   "LEFT JOIN TAB_CON CON ON CON.CON_ISN = CCO.CON_ISN "
                   "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = CCO.IMO_ISN "
                   "LEFT JOIN TAB_FIN FIN ON FIN.FIN_ISN = IMO.FIN_ISN "
                   "LEFT JOIN (SELECT CCO_ISN, MAX(PPG_DAT_PAG) AS ULTIMO FROM TAB_PPG GROUP BY CCO_ISN) PPG "
                   "ON PPG.CCO_ISN = CCO.CCO_ISN "
                   "WHERE CCO.CCO_DAT_REN IS NULL AND CCO.CCO_TIP_LAN = %1 AND ")
                   .arg(tipo)
               + janela("CCO.CCO_DAT_VEN", ini, fim)
               + QStringLiteral(" ORDER BY CCO.CCO_DAT_VEN, CCO.CCO_TIP_LAN, TPL.TPL_DES, PES.PES_NOM, CCO.CCO_ISN");
    };

    const QString movimentos =
        QStringLiteral("SELECT MRS.*, CCO.CCO_TIP_LAN, CCO.CON_ISN, CCO.CTA_ISN, CCO.FIL_ISN, CCO.CCO_DES_HIS, "
                       "TPL.TPL_DES, PES.PES_NOM, CHQ.CHQ_NUM, CRS.CRS_DES "
                       "FROM TAB_MRS MRS "
                       "LEFT JOIN TAB_CCO CCO ON CCO.CCO_ISN = MRS.CCO_ISN "
                       "LEFT JOIN TAB_PES PES ON PES.PES_ISN = CCO.PES_ISN "
                       "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = MRS.TPL_ISN "
                       "LEFT JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN "
                       "LEFT JOIN TAB_CHQ CHQ ON CHQ.REP_ISN = REP.REP_ISN "
                       "LEFT JOIN TAB_CRS CRS ON CRS.CRS_ISN = MRS.CRS_ISN WHERE ")
        + janela("MRS.MRS_DAT", "ZRV_DAT_INI_CRS", "ZRV_DAT_FIM_CRS")
        + QStringLiteral(" ORDER BY MRS.MRS_DAT, MRS.CRS_ISN, MRS.MRS_ISN, CHQ.CHQ_ISN");

    return {
        {"people", "pessoas.csv", &UpdateRun::AtualizaPessoas, pessoas},
        {"properties", "imoveis.csv", &UpdateRun::AtualizaImoveis, imoveis},
        {"receivables", "receber.csv", &UpdateRun::AtualizaContasReceber,
         contas(2, "ZRV_DAT_INI_CTA_REC", "ZRV_DAT_FIM_CTA_REC")},
        {"payables", "pagar.csv", &UpdateRun::AtualizaContasPagar,
         contas(1, "ZRV_DAT_INI_CTA_PAG", "ZRV_DAT_FIM_CTA_PAG")},
        {"movements", "movimentos.csv", &UpdateRun::AtualizaCentroResultado, movimentos},
    };
}

// Processor seconds, user and system, of the process (RUSAGE_SELF) or of its children
// waited for (RUSAGE_CHILDREN): on a loaded machine they vary less than the clock.
double segundosProcessador(int quem)
{
    rusage uso{};
    getrusage(quem, &uso);
    const auto s = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(uso.ru_utime) + s(uso.ru_stime);
}

// The statements run on any connection so far.
qint64 statements()
{
    return Query::statementCount();
}

// With --statements: how many times each statement text ran in the module under way, and
// the engine's time in it.
QHash<QByteArray, int> g_textos;
QHash<QByteArray, qint64> g_tempos;
bool g_contaTextos = false;

void mostraTextos(const char *modulo)
{
    const auto lista = [](const auto &mapa) {
        QList<QPair<qint64, QByteArray>> l;
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
            l << qMakePair(qint64(it.value()), it.key());
        std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        return l;
    };
    const auto vezes = lista(g_textos);
    std::printf("statements of %s, most frequent first:\n", modulo);
    for (qsizetype i = 0; i < std::min<qsizetype>(vezes.size(), 12); ++i)
        std::printf("%8lld  %.150s\n", static_cast<long long>(vezes.at(i).first),
                    vezes.at(i).second.simplified().constData());
    const auto tempos = lista(g_tempos);
    std::printf("statements of %s, most engine time first (seconds, runs):\n", modulo);
    for (qsizetype i = 0; i < std::min<qsizetype>(tempos.size(), 8); ++i)
        std::printf("%8.3f %6d  %.150s\n", double(tempos.at(i).first) / 1e9,
                    g_textos.value(tempos.at(i).second), tempos.at(i).second.simplified().constData());
    g_textos.clear();
    g_tempos.clear();
}

// The five modules one after the other on the open database, each module's file written
// to the work folder.
QList<Medida> rodaJob(const QList<Modulo> &lista)
{
    if (g_contaTextos && DM_GER->DB.backend() == Backend::Sqlite) {
        bench::rastreia(DM_GER->DB);
        bench::g_aoStatement = [](const char *texto) { ++g_textos[QByteArray(texto)]; };
        bench::g_aoTempoStatement = [](const char *texto, qint64 ns) { g_tempos[QByteArray(texto)] += ns; };
    }
    QList<Medida> medidas;
    for (const Modulo &m : lista) {
        Contador contador;
        UpdateRun run(contador);
        bench::reiniciaPicoMemoria();
        Medida medida;
        const qint64 antes = statements();
        QElapsedTimer t;
        const double cpuAntes = segundosProcessador(RUSAGE_SELF);
        t.start();
        medida.ok = (run.*m.atualiza)();
        medida.segundos = segundos(t);
        medida.cpu = segundosProcessador(RUSAGE_SELF) - cpuAntes;
        medida.statements = statements() - antes;
        medida.picoKb = bench::picoMemoriaKb();
        medida.linhas = contador.feitos;
        medidas << medida;
        if (g_contaTextos)
            mostraTextos(m.nome);
    }
    bench::g_aoStatement = nullptr;
    bench::g_aoTempoStatement = nullptr;
    return medidas;
}

// The plain export of each module by the sqlite3 shell, its output written to a file.
QList<Medida> rodaExportacao(const QList<Modulo> &lista, const QString &arquivo, const QString &pasta)
{
    QList<Medida> medidas;
    for (const Modulo &m : lista) {
        Medida medida;
        QProcess shell;
        shell.setStandardOutputFile(pasta + QStringLiteral("/plain-") + QLatin1String(m.arquivo));
        QElapsedTimer t;
        const double cpuAntes = segundosProcessador(RUSAGE_CHILDREN);
        t.start();
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-separator"),
                                                QStringLiteral(";"), arquivo, m.exportacao});
        medida.ok = shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
        medida.segundos = segundos(t);
        medida.cpu = segundosProcessador(RUSAGE_CHILDREN) - cpuAntes;
        if (!medida.ok)
            std::fprintf(stderr, "sqlite3 (%s): %s\n", m.nome, shell.readAllStandardError().constData());
        QFile saida(pasta + QStringLiteral("/plain-") + QLatin1String(m.arquivo));
        if (saida.open(QIODevice::ReadOnly))
            medida.linhas = int(saida.readAll().count('\n'));
        medidas << medida;
    }
    return medidas;
}

void cria(Database &db, int scale)
{
    std::printf("creating a scale-%d agency on %s ...\n", scale, qPrintable(backendName(db.backend())));
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    dbbuilder::createSchema(db);
    dbbuilder::generateAgency(db, scale);
    std::printf("created in %.1f s\n", segundos(t));
}

double total(const QList<Medida> &medidas)
{
    double s = 0;
    for (const Medida &m : medidas)
        s += m.segundos;
    return s;
}

double totalCpu(const QList<Medida> &medidas)
{
    double s = 0;
    for (const Medida &m : medidas)
        s += m.cpu;
    return s;
}

// The job's table; `base` is what it is compared with, `nomeBase` that column's name.
void mostraJob(const char *titulo, const QList<Modulo> &lista, const QList<Medida> &job, const QList<Medida> &plano,
               const char *nomeBase = "plain")
{
    const QByteArray segundosBase = QByteArray(nomeBase) + " s";
    const QByteArray vezesBase = QByteArray("x ") + nomeBase;
    const QByteArray vezesBaseCpu = vezesBase + " cpu";
    std::printf("\n%s\n%-12s %-4s %8s %9s %10s %11s %8s %8s %9s %8s %11s\n", titulo, "module", "", "lines", "seconds",
                "lines/s", "statements", "peak MB", segundosBase.constData(), vezesBase.constData(), "cpu s",
                vezesBaseCpu.constData());
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Medida &m = job.at(i);
        const double p = plano.isEmpty() ? 0 : plano.at(i).segundos;
        const double pc = plano.isEmpty() ? 0 : plano.at(i).cpu;
        std::printf("%-12s %-4s %8d %9.3f %10.0f %11lld %8.1f %8.3f %9.2f %8.3f %11.2f\n", lista.at(i).nome,
                    m.ok ? "ok" : "FAIL", m.linhas, m.segundos, m.linhas / std::max(m.segundos, 1e-9),
                    static_cast<long long>(m.statements), double(m.picoKb) / 1024.0, p, p > 0 ? m.segundos / p : 0.0,
                    m.cpu, pc > 0 ? m.cpu / pc : 0.0);
    }
    int linhas = 0;
    qint64 pico = 0;
    for (const Medida &m : job) {
        linhas += m.linhas;
        pico = std::max(pico, m.picoKb);
    }
    const double p = total(plano);
    const double pc = totalCpu(plano);
    std::printf("%-12s %-4s %8d %9.3f %10.0f %11s %8.1f %8.3f %9.2f %8.3f %11.2f\n", "whole job", "", linhas,
                total(job), linhas / std::max(total(job), 1e-9), "", double(pico) / 1024.0, p,
                p > 0 ? total(job) / p : 0.0, totalCpu(job), pc > 0 ? totalCpu(job) / pc : 0.0);
}

bool tudoOk(const QList<Medida> &medidas)
{
    return std::all_of(medidas.begin(), medidas.end(), [](const Medida &m) { return m.ok; });
}

// Opens the agency as the program's data module and runs the job on it.
QList<Medida> rodaNoBanco(const ConnectionParams &p, const QList<Modulo> &lista)
{
    auto dm = bench::abreBanco(p);
    CarregaCnpjAdministradora();
    fgPegaDataServidor();
    const QList<Medida> job = rodaJob(lista);
    bench::fechaBanco(dm);
    return job;
}

void executaAdmin(const ConnectionParams &p, const QString &sql)
{
    ConnectionParams admin = p;
    admin.database = QStringLiteral("postgres");
    Database server(QStringLiteral("bench_admin"));
    server.setParams(admin);
    server.open();
    Query q(QStringLiteral("bench_admin"));
    q.sql(sql);
    q.execSql();
    server.close();
}

} // namespace

namespace {

// The best run of several: the one with the least total time.
QList<Medida> melhor(const QList<QList<Medida>> &runs)
{
    QList<Medida> best = runs.first();
    for (const QList<Medida> &r : runs)
        if (total(r) < total(best))
            best = r;
    return best;
}

qint64 picoKb(const QList<Medida> &medidas)
{
    qint64 pico = 0;
    for (const Medida &m : medidas)
        pico = std::max(pico, m.picoKb);
    return pico;
}

struct Escala
{
    int scale = 1;
    QList<Medida> plano;        // best of three
    QList<Medida> primeira;     // the job's first run on the new database
    QList<Medida> melhor;       // the job's best of three runs
    QList<Medida> pgPrimeira, pgMelhor;
    bool ok = true;
};

// Writes the agency just copied or generated to the disk, as a customer's database is
// before a run: otherwise the job's first commit would wait for the whole file's pages.
void gravaNoDisco(const QString &arquivo)
{
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly))
        ::fsync(f.handle());
}

// Runs of the job (and of the plain export) whose best is kept.
int g_rodadas = 3;

// The job on one database: the first run, then two more; the first and the best of three.
void rodaTres(const ConnectionParams &p, const QList<Modulo> &lista, QList<Medida> &primeira, QList<Medida> &best)
{
    QList<QList<Medida>> runs;
    for (int i = 0; i < g_rodadas; ++i)
        runs << rodaNoBanco(p, lista);
    primeira = runs.first();
    best = melhor(runs);
}

// Where --agencies keeps generated SQLite agencies; empty to generate each one.
QString g_agencias;

Escala medeEscala(int scale, const QList<Modulo> &lista, const QString &pasta, const QString &pastaGuardada,
                  const QString &postgres)
{
    Escala e;
    e.scale = scale;
    ConnectionParams sqlite;
    sqlite.backend = Backend::Sqlite;
    sqlite.database = pasta + QStringLiteral("/agencia-%1.db").arg(scale);
    const QString pronta = g_agencias + QStringLiteral("/agency-%1.db").arg(scale);
    if (!g_agencias.isEmpty() && QFileInfo::exists(pronta)) {
        std::printf("copying the scale-%d agency %s\n", scale, qPrintable(pronta));
        if (!QFile::copy(pronta, sqlite.database)) {
            e.ok = false;
            return e;
        }
        gravaNoDisco(sqlite.database);
    } else {
        QFile vazio(sqlite.database);   // the connection opens an existing file only
        if (!vazio.open(QIODevice::WriteOnly)) {
            e.ok = false;
            return e;
        }
        vazio.close();
        Database db(QStringLiteral("bench_builder"));
        db.setParams(sqlite);
        db.open();
        cria(db, scale);
        db.close();
        gravaNoDisco(sqlite.database);
    }

    rodaTres(sqlite, lista, e.primeira, e.melhor);
    QList<QList<Medida>> planos;
    for (int i = 0; i < g_rodadas; ++i)
        planos << rodaExportacao(lista, sqlite.database, pasta);
    e.plano = melhor(planos);
    e.ok = tudoOk(e.primeira) && tudoOk(e.melhor) && tudoOk(e.plano);

    std::printf("\nscale %d, server date %s\n", scale,
                qPrintable(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy"))));
    mostraJob("SQLite, first run on the new database, against the plain sqlite3 -csv export (best of three)",
              lista, e.primeira, e.plano);
    mostraJob("SQLite, best of three runs, against the plain sqlite3 -csv export (best of three)", lista, e.melhor,
              e.plano);
    std::printf("aim: at most 2 x the plain export, first run and best of three\n");
    std::fflush(stdout);

    if (!pastaGuardada.isEmpty()) {
        const QString destinoPasta = pastaGuardada + QStringLiteral("/scale-%1").arg(scale);
        QDir().mkpath(destinoPasta);
        for (const Modulo &m : lista) {
            const QString destino = destinoPasta + u'/' + QLatin1String(m.arquivo);
            QFile::remove(destino);
            QFile::copy(workFolder() + QLatin1String(m.arquivo), destino);
        }
        std::printf("files kept in %s\n", qPrintable(destinoPasta));
    }
    QFile::remove(sqlite.database);

    if (!postgres.isEmpty()) {
        ConnectionParams pg;
        pg.backend = Backend::Postgres;
        pg.server = postgres;
        pg.database = QStringLiteral("zorvan_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(scale);
        pg.user = qEnvironmentVariable("ZORVAN_DB_USER", QStringLiteral("postgres"));
        pg.password = qEnvironmentVariable("ZORVAN_DB_PASSWORD");
        executaAdmin(pg, QStringLiteral("CREATE DATABASE ") + pg.database);
        {
            Database db(QStringLiteral("bench_builder"));
            db.setParams(pg);
            db.open();
            cria(db, scale);
            // The planner's statistics, as a customer's server keeps them: without them the
            // first runs would depend on when the server's own analysis comes round.
            Query analise(QStringLiteral("bench_builder"));
            analise.sql(QStringLiteral("ANALYZE"));
            analise.execSql();
            db.close();
        }
        rodaTres(pg, lista, e.pgPrimeira, e.pgMelhor);
        executaAdmin(pg, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pg.database));
        mostraJob("PostgreSQL, first run on the new database, against the first run on SQLite", lista, e.pgPrimeira,
                  e.primeira, "SQLite");
        mostraJob("PostgreSQL, best of three runs, against the best of three on SQLite", lista, e.pgMelhor, e.melhor,
                  "SQLite");
        std::printf("aim: at most 3 x SQLite\n");
        std::fflush(stdout);
        e.ok = e.ok && tudoOk(e.pgPrimeira) && tudoOk(e.pgMelhor);
    }
    return e;
}

// Each scale's time and peak memory against the first scale's, and beside them how the
// plain export of the same rows grows: the part of the job's growth that is the engine's
// own reading of a larger database.
void mostraEscalas(const QList<Escala> &escalas)
{
    if (escalas.size() < 2)
        return;
    const Escala &base = escalas.first();
    std::printf("\nSQLite, against scale %d%-4s %10s %10s %10s %10s %10s %10s %10s %10s\n", base.scale, "", "first s",
                "x first", "best s", "x best", "peak MB", "x peak", "plain s", "x plain");
    for (const Escala &e : escalas) {
        const double pico = double(std::max(picoKb(e.primeira), picoKb(e.melhor)));
        const double picoBase = double(std::max(picoKb(base.primeira), picoKb(base.melhor)));
        std::printf("scale %-19d %10.3f %10.2f %10.3f %10.2f %10.1f %10.2f %10.3f %10.2f\n", e.scale,
                    total(e.primeira), total(e.primeira) / std::max(total(base.primeira), 1e-9), total(e.melhor),
                    total(e.melhor) / std::max(total(base.melhor), 1e-9), pico / 1024.0,
                    pico / std::max(picoBase, 1.0), total(e.plano),
                    total(e.plano) / std::max(total(base.plano), 1e-9));
    }
    std::printf("aim at scale 10: at most 11 x scale 1 in time, at most 1.5 x in peak memory\n");
}

} // namespace

int main(int argc, char **argv)
{
    fgFixaFusoHorario();     // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bench::isolaConfiguracao(dir);

    const QStringList args = QCoreApplication::arguments().mid(1);
    auto opcao = [&args](const char *nome) { return bench::opcao(args, nome); };
    QList<int> scales;
    if (!opcao("--scale").isEmpty())
        scales << std::max(1, opcao("--scale").toInt());
    else
        for (const QString &t : opcao("--scales").split(u',', Qt::SkipEmptyParts))
            scales << std::max(1, t.toInt());
    if (scales.isEmpty())
        scales = {1, 10};
    const QString pastaGuardada = opcao("--keep");
    const QString postgres = opcao("--postgres");
    g_contaTextos = args.contains(QStringLiteral("--statements"));
    g_agencias = opcao("--agencies");
    if (!opcao("--runs").isEmpty())
        g_rodadas = std::max(1, opcao("--runs").toInt());
    const QDate data = QDate::fromString(opcao("--date"), QStringLiteral("yyyy-MM-dd"));
    if (data.isValid()) {
        const QDateTime fixa(data, QTime(10, 0));
        setSqliteServerClock([fixa] { return fixa; });
        fgDefineRelogioLocal([fixa] { return fixa; });
    }

    fgRegistraExtratoPessoas();
    fgRegistraExtratoImoveis();
    fgRegistraExtratoContasReceber();
    fgRegistraExtratoContasPagar();
    fgRegistraExtratoCentroResultado();
    const QList<Modulo> lista = modulos();

    QList<Escala> escalas;
    bool ok = true;
    for (const int scale : scales) {
        escalas << medeEscala(scale, lista, dir.path(), pastaGuardada, postgres);
        ok = ok && escalas.last().ok;
    }
    mostraEscalas(escalas);
    return ok ? 0 : 2;
}
