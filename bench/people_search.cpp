// The people search as a person uses it on a generated agency: the window built, its
// criteria combos loaded, then "search" with no criterion (every person of the agency)
// and with a name, each until the tree is filled and the counter shows. Beside it, in the
// same run, the plain statement of the same search read through the database layer
// alone. Prints seconds of each search (best and worst of the runs), the statements it ran
// and the ratio of the all-people search to the plain statement.
//
//   bench_people_search [--scale N] [--runs N] [--name TEXT] [--statements]
//
// The window runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (run it
// under DISPLAY=... with QT_QPA_PLATFORM=xcb to include the painting of a real display).
// --statements lists the statements the all-people search ran most often. Aim: the
// all-people search of a scale-1 agency (2,000 people) in at most 1 s. Build in Release
// or RelWithDebInfo mode.

#include "bench_support.h"

#include "core/services/server_date.h"
#include "people/search/people_criteria.h"
#include "people/search/people_search.h"
#include "platform/db/query.h"
#include "tools/zorvan_db/database_builder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

using bench::segundos;

QHash<QByteArray, int> g_textos;

struct Medida
{
    double melhor = 1e9;
    double pior = 0;
    int pessoas = 0;
    qint64 statements = 0;
};

// One search of the window, `runs` times, from the click to the counter shown.
Medida pesquisa(TFR_LOCPES &janela, const QString &nome, int runs, bool contaTextos)
{
    Medida m;
    for (int i = 0; i < runs; ++i) {
        janela.ED_NOM->setText(nome);
        QApplication::processEvents();
        if (contaTextos && i == 0)
            bench::g_aoStatement = [](const char *texto) { ++g_textos[QByteArray(texto)]; };
        const qint64 antes = bench::g_statements;
        QElapsedTimer t;
        t.start();
        janela.BT_ATUClick();
        QApplication::processEvents();   // what the user sees: the tree and the counter painted
        const double s = segundos(t);
        bench::g_aoStatement = nullptr;
        m.melhor = std::min(m.melhor, s);
        m.pior = std::max(m.pior, s);
        m.statements = bench::g_statements - antes;
        m.pessoas = janela.stxNumRegistros->text().toInt();
    }
    return m;
}

// The same statement through the database layer alone: the floor of the search.
double plano(int runs, int *linhas)
{
    double melhor = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        Query q;
        q.sql(fgSqlBaseConsultaPessoas() + QStringLiteral("\n Order By PES.PES_NOM"));
        q.open();
        int n = 0;
        for (; !q.eof(); q.next())
            ++n;
        *linhas = n;
        melhor = std::min(melhor, segundos(t));
    }
    return melhor;
}

void mostraTextos()
{
    QList<QPair<int, QByteArray>> lista;
    for (auto it = g_textos.cbegin(); it != g_textos.cend(); ++it)
        lista << qMakePair(it.value(), it.key());
    std::sort(lista.begin(), lista.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("statements of the all-people search, most frequent first:\n");
    for (qsizetype i = 0; i < std::min<qsizetype>(lista.size(), 12); ++i)
        std::printf("%8d  %.150s\n", lista.at(i).first, lista.at(i).second.simplified().constData());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bench::isolaConfiguracao(dir);

    const QStringList args = QCoreApplication::arguments().mid(1);
    auto opcao = [&args](const char *nome) { return bench::opcao(args, nome); };
    const int scale = std::max(1, opcao("--scale").toInt());
    const int runs = std::max(1, opcao("--runs").isEmpty() ? 3 : opcao("--runs").toInt());
    const bool contaTextos = args.contains(QStringLiteral("--statements"));

    ConnectionParams sqlite;
    sqlite.backend = Backend::Sqlite;
    sqlite.database = dir.filePath(QStringLiteral("agencia.db"));
    {
        QFile vazio(sqlite.database);   // the connection opens an existing file only
        if (!vazio.open(QIODevice::WriteOnly))
            return 1;
    }
    {
        std::printf("creating a scale-%d agency ...\n", scale);
        std::fflush(stdout);
        Database db(QStringLiteral("bench_builder"));
        db.setParams(sqlite);
        db.open();
        dbbuilder::createSchema(db);
        dbbuilder::generateAgency(db, scale);
        db.close();
    }

    auto dm = bench::abreBanco(sqlite);
    bench::rastreia(DM_GER->DB);

    int linhas = 0;
    const double floor = plano(runs, &linhas);

    // A name shared by a few dozen people of the agency: the first word of the first
    // person's name, unless one is given.
    QString nome = opcao("--name");
    if (nome.isEmpty()) {
        Query q;
        q.sql(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_TIP_COD = 0 ORDER BY PES_ISN"));
        q.open();
        nome = q.eof() ? QStringLiteral("A") : q.field(QStringLiteral("PES_NOM")).asString().section(u' ', 0, 0);
    }

    Medida todos, porNome;
    double abertura = 0;
    {
        QElapsedTimer t;
        t.start();
        TFR_LOCPES janela;
        janela.show();
        janela.FormActivate();   // the criteria combos, loaded at the first activation
        QApplication::processEvents();
        abertura = segundos(t);
        todos = pesquisa(janela, QString(), runs, contaTextos);
        porNome = pesquisa(janela, nome, runs, false);
        janela.close();
    }
    bench::fechaBanco(dm);

    std::printf("\nscale %d, %d runs, platform %s\n", scale, runs, qPrintable(QGuiApplication::platformName()));
    std::printf("%-34s %8s %8s %8s %11s\n", "", "best s", "worst s", "people", "statements");
    std::printf("%-34s %8.3f %8s %8d %11s\n", "window opened, combos loaded", abertura, "", 0, "");
    std::printf("%-34s %8.3f %8.3f %8d %11lld\n", "search: every person", todos.melhor, todos.pior, todos.pessoas,
                static_cast<long long>(todos.statements));
    std::printf("%-34s %8.3f %8.3f %8d %11lld\n", qPrintable(QStringLiteral("search: name \"%1\"").arg(nome)),
                porNome.melhor, porNome.pior, porNome.pessoas, static_cast<long long>(porNome.statements));
    std::printf("%-34s %8.3f %8s %8d\n", "plain statement, rows read", floor, "", linhas);
    std::printf("every person: %.1f x the plain statement; aim at scale 1: at most 1 s\n",
                floor > 0 ? todos.melhor / floor : 0.0);
    if (contaTextos)
        mostraTextos();
    return 0;
}
