// Loads every account of a generated agency through the account engine on SQLite, the
// way the receivables and payables extracts do (CarregaConta of each key at the server
// date, without owner-statement entries), and, for comparison, runs one plain SELECT of the
// same account rows with their live payment parts. Prints accounts per second and the
// database statements per account, for the batched load (LoteContas) and for a sample
// loaded account by account, and checks that both give the same values.
//
//   bench_account_load [--statements] [database.db]
//
// Without an argument it creates a scale-1 agency with the zorvan-db beside it. Build in
// Release mode. The aim: the batched load costs at most 5 times the plain SELECT.

#include "bench_support.h"

#include "core/accounts/account.h"
#include "core/accounts/account_batch.h"
#include "core/services/server_date.h"
#include "platform/db/query.h"
#include "platform/format/formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

using bench::g_statements;
using bench::segundos;

constexpr int kRounds = 3;
constexpr int kAmostra = 2000;   // accounts loaded one by one (each reads its payments alone)

bool g_porTexto = false;
QHash<QByteArray, qint64> g_textos;

void contaTexto(const char *texto)
{
    if (g_porTexto)
        ++g_textos[QByteArray(texto).left(110)];
}

// With --statements: the statements of the batched load, most frequent first.
void mostraTextos()
{
    QVector<QPair<qint64, QByteArray>> v;
    for (auto it = g_textos.cbegin(); it != g_textos.cend(); ++it)
        v.append({it.value(), it.key()});
    std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = 0; i < std::min<qsizetype>(v.size(), 15); ++i)
        std::printf("%9lld  %s\n", static_cast<long long>(v[i].first), v[i].second.constData());
}

QVector<int> chavesDasContas()
{
    // The extracts' order: due date, kind, entry type, person.
    Query q;
    q.sql(QStringLiteral("SELECT CCO.CCO_ISN FROM TAB_CCO CCO "
                         "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                         "LEFT JOIN TAB_PES PES ON PES.PES_ISN = CCO.PES_ISN "
                         "ORDER BY CCO.CCO_DAT_VEN, CCO.CCO_TIP_LAN, TPL.TPL_DES, PES.PES_NOM"));
    q.open();
    QVector<int> chaves;
    chaves.reserve(q.recordCount());
    for (; !q.eof(); q.next())
        chaves << q.field(0).asInteger();
    return chaves;
}

// What the extracts and the other modules read of a loaded account, as one comparable text.
QString resumo(const clRegConta &c)
{
    return QStringList{QString::number(c.Isn), c.NomePessoa, c.Descricao, c.DescricaoCentroResultado,
                       c.NomeContrato, c.DescricaoContratoAdm, QString::number(c.Quitacao),
                       c.PagoOriginal.toPlain(4), c.PagoCorrecao.toPlain(4), c.PagoJuros.toPlain(4),
                       c.PagoMulta.toPlain(4), c.ValorCorrigido.toPlain(4), c.DescontoAtual.toPlain(4),
                       c.ValorAtual.toPlain(4), c.Juros.toPlain(4), c.Multa.toPlain(4), c.Encargos.toPlain(4),
                       c.ValorDevido.toPlain(4), c.TotalAPagar.toPlain(4), c.DescontoPontualidade.toPlain(4),
                       QString::number(c.FatorCorrecao, 'g', 17), QString::number(c.QtdPagamentos),
                       QString::number(c.DiasTolerancia), c.Garantida ? QStringLiteral("S") : QStringLiteral("N")}
        .join(u'|');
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

    QStringList args = QCoreApplication::arguments().mid(1);
    g_porTexto = args.removeAll(QStringLiteral("--statements")) > 0;
    QString arquivo = args.isEmpty() ? QString() : args.first();
    if (arquivo.isEmpty()) {
        arquivo = dir.filePath(QStringLiteral("agencia.db"));
        const QString ferramenta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zorvan-db"));
        std::printf("creating a scale-1 agency with %s ...\n", qPrintable(ferramenta));
        const int rc = QProcess::execute(ferramenta, {QStringLiteral("create"), QStringLiteral("--driver"),
                                                      QStringLiteral("sqlite"), QStringLiteral("--database"), arquivo,
                                                      QStringLiteral("--scale"), QStringLiteral("1")});
        if (rc != 0) {
            std::fprintf(stderr, "zorvan-db failed (%d)\n", rc);
            return 1;
        }
    }

    auto dm = bench::abreBanco(arquivo);
    const QDate hoje = fgPegaDataServidor();
    bench::g_aoStatement = contaTexto;
    bench::rastreia(DM_GER->DB);

    const QVector<int> chaves = chavesDasContas();
    const int n = int(chaves.size());
    qint64 linhasSelect = 0;

    // 1. The plain SELECT of the rows and their live payment parts.
    double tSelect = 1e9;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer t;
        t.start();
        Query q;
        q.sql(QStringLiteral("SELECT CCO.*, PPG.* FROM TAB_CCO CCO "
                             "LEFT JOIN TAB_PPG PPG ON PPG.CCO_ISN = CCO.CCO_ISN AND PPG.PPG_TIP_EST = 0"));
        q.open();
        qint64 soma = 0;
        for (; !q.eof(); q.next())
            soma += q.field(0).asInteger();
        linhasSelect = q.recordCount();
        tSelect = std::min(tSelect, segundos(t));
        if (soma == 42)
            std::printf(" ");
    }

    // The sample loaded one by one is spread over the whole run, so it crosses every block.
    QVector<int> amostra;
    for (int i = 0; i < std::min(n, kAmostra); ++i)
        amostra << chaves[int(qint64(i) * n / std::min(n, kAmostra))];
    const QSet<int> naAmostra(amostra.cbegin(), amostra.cend());

    // 2. Every account through the engine, batched as the extracts load them.
    double tLote = 1e9;
    qint64 stmtsLote = 0;
    int falhasLote = 0;
    QHash<int, QString> valoresLote;
    for (int r = 0; r < kRounds; ++r) {
        const qint64 antes = g_statements;
        QElapsedTimer t;
        t.start();
        int falhas = 0;
        {
            LoteContas lote(chaves);
            for (const int chave : chaves) {
                clRegConta conta;
                if (!conta.CarregaConta(chave, false, hoje))
                    ++falhas;
                else if (r == 0 && naAmostra.contains(chave))
                    valoresLote.insert(chave, resumo(conta));
            }
        }
        tLote = std::min(tLote, segundos(t));
        stmtsLote = g_statements - antes;
        falhasLote = falhas;
        if (r == 0 && g_porTexto) {
            mostraTextos();
            g_porTexto = false;
        }
    }

    // 3. A sample account by account, as a routine that loads one account does.
    qint64 stmtsUm = 0;
    int diferentes = 0;
    QElapsedTimer t;
    t.start();
    {
        const qint64 antes = g_statements;
        for (const int chave : std::as_const(amostra)) {
            clRegConta conta;
            conta.CarregaConta(chave, false, hoje);
            if (valoresLote.value(chave) != (conta.Isn ? resumo(conta) : QString()))
                ++diferentes;
        }
        stmtsUm = g_statements - antes;
    }
    const double tUm = segundos(t);

    std::printf("database: %s\n", qPrintable(arquivo));
    std::printf("accounts: %d (%d did not load), reference date %s, best of %d rounds\n", n, falhasLote,
                qPrintable(hoje.toString(QStringLiteral("dd/MM/yyyy"))), kRounds);
    std::printf("plain SELECT of the accounts with their payments: %lld rows in %.3f s\n",
                static_cast<long long>(linhasSelect), tSelect);
    std::printf("batched load (LoteContas):   %8.3f s  %9.0f accounts/s  %6.3f statements/account\n", tLote,
                n / tLote, double(stmtsLote) / n);
    std::printf("account by account (sample of %d): %8.3f s  %9.0f accounts/s  %6.3f statements/account\n",
                int(amostra.size()), tUm, amostra.size() / tUm, double(stmtsUm) / amostra.size());
    std::printf("ratio (batched load / plain SELECT): %.2f (aim 5.00 or below)\n", tLote / tSelect);
    std::printf("sample values equal in both loads: %s (%d differ)\n", diferentes == 0 ? "yes" : "NO", diferentes);

    bench::fechaBanco(dm);
    return diferentes == 0 ? 0 : 2;
}
