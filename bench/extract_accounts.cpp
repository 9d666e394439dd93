// Builds the receivables and payables extracts of a generated agency on SQLite through the
// update run (no upload), and, for comparison, runs one plain SELECT of the same account
// rows. Prints accounts per second of each extract next to the rows per second of the
// SELECT, and the database statements per account.
//
//   bench_extract_accounts [--scale N] [database.db]
//
// Without a database it creates a generated agency (scale 1 unless told) in a temporary
// folder with the database builder; its synchroniser windows run over 2025 and 2026.
// Build in Release mode.

#include "bench_support.h"

#include "core/services/server_date.h"
#include "platform/db/query.h"
#include "sync/extract_accounts.h"
#include "sync/update_run.h"
#include "tools/zorvan_db/database_builder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

using bench::g_statements;
using bench::segundos;

constexpr int kRounds = 3;

// Keeps only the counts of what a run reports.
class Contador : public UpdateReporter
{
public:
    void RegistraLog(const QString &) override { ++linhasLog; }
    void MostraStatus(const QString &) override {}
    void IniciaProgresso(int n) override { total = n; }
    void AvancaProgresso(int n) override { feitos = n; }

    int linhasLog = 0;
    int total = 0;
    int feitos = 0;
};

struct Medida
{
    double segundos = 1e9;
    int linhas = 0;
    qint64 statements = 0;
    bool ok = true;
};

Medida mede(bool (UpdateRun::*extrato)())
{
    Medida m;
    for (int r = 0; r < kRounds; ++r) {
        Contador contador;
        UpdateRun run(contador);
        const qint64 antes = g_statements;
        QElapsedTimer t;
        t.start();
        const bool ok = (run.*extrato)();
        const double s = segundos(t);
        m.ok = m.ok && ok;
        m.linhas = contador.feitos;
        m.statements = g_statements - antes;
        m.segundos = std::min(m.segundos, s);
    }
    return m;
}

// The rows both extracts write, every column read, in one statement.
Medida selectSimples()
{
    Medida m;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer t;
        t.start();
        Query q;
        q.sql(QStringLiteral("SELECT CCO.* FROM TAB_CCO CCO, TAB_ZRV ZRV "
                             "WHERE ZRV.ZRV_ISN = 1 AND CCO.CCO_DAT_REN IS NULL AND ("
                             "(CCO.CCO_TIP_LAN = 2 AND CCO.CCO_DAT_VEN BETWEEN ZRV.ZRV_DAT_INI_CTA_REC AND "
                             "ZRV.ZRV_DAT_FIM_CTA_REC) OR "
                             "(CCO.CCO_TIP_LAN = 1 AND CCO.CCO_DAT_VEN BETWEEN ZRV.ZRV_DAT_INI_CTA_PAG AND "
                             "ZRV.ZRV_DAT_FIM_CTA_PAG))"));
        q.open();
        qint64 soma = 0;
        for (; !q.eof(); q.next())
            for (int c = 0; c < q.fieldCount(); ++c)
                soma += q.field(c).asString().size();
        m.segundos = std::min(m.segundos, segundos(t));
        m.linhas = q.recordCount();
        if (soma == 42)
            std::printf(" ");
    }
    return m;
}

void mostra(const char *nome, const Medida &m, const Medida &select)
{
    std::printf("%-12s %s %7d accounts %8.3f s %9.0f accounts/s %6.2f statements/account  %5.2f x the SELECT\n",
                nome, m.ok ? "ok  " : "FAIL", m.linhas, m.segundos, m.linhas / m.segundos,
                m.linhas ? double(m.statements) / m.linhas : 0.0,
                (m.segundos / std::max(m.linhas, 1)) / (select.segundos / std::max(select.linhas, 1)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bench::isolaConfiguracao(dir);

    QStringList args = QCoreApplication::arguments().mid(1);
    int scale = 1;
    const qsizetype i = args.indexOf(QStringLiteral("--scale"));
    if (i >= 0 && i + 1 < args.size()) {
        scale = std::max(1, args.at(i + 1).toInt());
        args.remove(i, 2);
    }
    QString arquivo = args.isEmpty() ? QString() : args.first();

    if (arquivo.isEmpty()) {
        arquivo = dir.filePath(QStringLiteral("agencia.db"));
        std::printf("creating a scale-%d agency ...\n", scale);
        QElapsedTimer t;
        t.start();
        QFile vazio(arquivo);   // the connection opens an existing file only
        if (!vazio.open(QIODevice::WriteOnly))
            return 1;
        vazio.close();
        Database db(QStringLiteral("bench_builder"));
        ConnectionParams p;
        p.backend = Backend::Sqlite;
        p.database = arquivo;
        db.setParams(p);
        db.open();
        dbbuilder::createSchema(db);
        dbbuilder::generateAgency(db, scale);
        db.close();
        std::printf("created in %.1f s\n", segundos(t));
    }

    auto dm = bench::abreBanco(arquivo);
    CarregaCnpjAdministradora();
    fgPegaDataServidor();
    bench::rastreia(DM_GER->DB);
    fgRegistraExtratoContasReceber();
    fgRegistraExtratoContasPagar();

    const Medida select = selectSimples();
    const Medida receber = mede(&UpdateRun::AtualizaContasReceber);
    const Medida pagar = mede(&UpdateRun::AtualizaContasPagar);

    std::printf("database: %s, reference date %s, best of %d rounds\n", qPrintable(arquivo),
                qPrintable(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy"))), kRounds);
    std::printf("plain SELECT     %7d rows     %8.3f s %9.0f rows/s\n", select.linhas, select.segundos,
                select.linhas / select.segundos);
    mostra("receivables", receber, select);
    mostra("payables", pagar, select);
    const double total = receber.segundos + pagar.segundos;
    std::printf("both extracts    %7d accounts %8.3f s %9.0f accounts/s\n", receber.linhas + pagar.linhas, total,
                (receber.linhas + pagar.linhas) / total);
    for (const char *nome : {"receber.csv", "pagar.csv"})
        std::printf("%-12s %lld bytes\n", nome,
                    static_cast<long long>(QFileInfo(workFolder() + QString::fromLatin1(nome)).size()));

    bench::fechaBanco(dm);
    return receber.ok && pagar.ok ? 0 : 2;
}
