// The heavy paths of the modules on generated agencies: the property, contract and
// administration searches with no filter (the windows offscreen, from the click to the
// counter shown), the receipt generation for a month, the portal feeds (ZAP, VivaReal,
// Imovelweb, O POVO) and the fixed-width export of the properties the search found, and
// the refresh of the agency's web database file with them.
//
//   bench_heavy_paths [--scales 1,10] [--runs 3] [--paths NAME,...] [--agencies FOLDER]
//                     [--statements]
//
// For each scale (1 and 10 unless told) it builds a new agency (or copies
// FOLDER/agency-N.db when --agencies names a folder that has it) and runs each path
// `runs` times, keeping the best. Beside each path's time it gives the time of its own
// statements run bare: every statement the path ran on the agency's database, recorded
// with its values, run again afterwards straight on the engine (on a copy of the database
// as it was before the path, for the paths that write), each row stepped and each column
// read, with nothing of the program around it. Then the ratio of the two, the statements,
// the peak memory of the path, and at the end each path's growth from the first scale to
// the others in time and peak memory. The web refresh's statements on the web file are not
// in its reference, only those on the agency's database.
//
// --paths runs only the paths named (property-search, contract-search, admin-search,
// receipts, zap, vivareal, imovelweb, povo, export, web); --statements lists, for each
// path, the statements it ran most often. Aims: each search at most 2 x its statements and
// at most 0.5 s at scale 1; the receipts, the feeds, the export and the web refresh at
// most 11 x from scale 1 to scale 10 with at most 1.5 x the peak memory. Build in Release
// or RelWithDebInfo mode; pin it to two processors (taskset -c 4,5) for steady figures.

#include "bench_support.h"

#include "admincontracts/search/admin_search.h"
#include "contracts/search/contract_search.h"
#include "core/portals/web_database.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "finance/receipts/receipt_engine.h"
#include "platform/db/query.h"
#include "platform/format/formats.h"
#include "portals/export/property_export_file.h"
#include "portals/feeds/feed_generation.h"
#include "portals/imovelweb/imovelweb_feed.h"
#include "portals/povo/povo_feed.h"
#include "portals/vivareal/vivareal_feed.h"
#include "portals/web/web_database_refresh.h"
#include "portals/zap/zap_feed.h"
#include "properties/search/property_search_window.h"
#include "sync/update_run.h"
#include "tools/zorvan_db/database_builder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

using bench::segundos;

// ---- the statements of a path -----------------------------------------------------------

// The statements run on the agency's database while recording, with their values written
// in; the texts of them and how often each ran.
bool g_gravando = false;
QList<QByteArray> g_gravados;
QHash<QByteArray, int> g_textos;

int registra(unsigned tipo, void *, void *p, void *x)
{
    if (tipo != SQLITE_TRACE_STMT || !g_gravando)
        return 0;
    const char *texto = static_cast<const char *>(x);
    if (texto && std::strncmp(texto, "--", 2) == 0)
        return 0;   // a trigger's statement
    ++bench::g_statements;
    ++g_textos[QByteArray(texto)];
    char *expandido = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
    g_gravados << QByteArray(expandido ? expandido : texto);
    sqlite3_free(expandido);
    return 0;
}

sqlite3 *handleDe(Database &db)
{
    const QVariant h = db.handle().driver()->handle();
    return *static_cast<sqlite3 *const *>(h.data());
}

void iniciaGravacao()
{
    g_gravados.clear();
    g_textos.clear();
    bench::g_statements = 0;
    sqlite3_trace_v2(handleDe(DM_GER->DB), SQLITE_TRACE_STMT, registra, nullptr);
    g_gravando = true;
}

void terminaGravacao()
{
    g_gravando = false;
}

// The recorded statements run again on the database file, straight on the engine, through
// a connection of the program (so the functions it registers are there). Seconds.
double repete(const QString &arquivo, const QList<QByteArray> &statements)
{
    ConnectionParams p;
    p.backend = Backend::Sqlite;
    p.database = arquivo;
    p.sqliteCacheMb = privateSettings().sqliteCacheMb;
    double s = 0;
    {
        Database db(QStringLiteral("bench_repeticao"));
        db.setParams(p);
        db.open();
        sqlite3 *h = handleDe(db);
        QElapsedTimer t;
        t.start();
        for (const QByteArray &texto : statements) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK || !st)
                continue;
            const int colunas = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < colunas; ++c)
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                        sqlite3_column_text(st, c);
                    else
                        sqlite3_column_value(st, c);
            sqlite3_finalize(st);
        }
        s = segundos(t);
        if (sqlite3_get_autocommit(h) == 0)
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        db.close();
    }
    return s;
}

// ---- the paths --------------------------------------------------------------------------

struct Medida
{
    double segundos = 1e9;     // best run
    double referencia = 1e9;   // its statements run bare, best run
    qint64 statements = 0;
    qint64 picoKb = 0;
    int linhas = 0;            // what the path produced: rows, receipts, properties
    bool ok = true;
};

// What a run of a path needs: the agency's file and a folder of its own.
struct Contexto
{
    QString agencia;    // the agency as generated; never written
    QString trabalho;   // the copy the paths run on
    QString pasta;      // output folder of the feeds and the export
};

struct Caminho
{
    const char *nome;
    bool escreve;   // writes the agency's database: each run on a fresh copy
    // Runs the path once on the open database; the measured part is between `inicio` and
    // `fim`, which it calls. Answers the count of what it produced, or -1 on failure.
    std::function<int(const Contexto &, const std::function<void()> &inicio, const std::function<void()> &fim)> roda;
};

bool copia(const QString &de, const QString &para)
{
    QFile::remove(para);
    return QFile::copy(de, para);
}

// The property search with no filter; `depois` gets its tree (the feeds, the export and
// the web refresh take the properties it found).
int buscaImoveis(const std::function<void()> &inicio, const std::function<void()> &fim,
                 const std::function<int(TFR_LOCIMO &)> &depois = {})
{
    TFR_LOCIMO janela;
    janela.show();
    janela.FormActivate();
    QApplication::processEvents();
    if (!depois)
        inicio();
    janela.BT_ATUClick();
    QApplication::processEvents();
    if (!depois) {
        fim();
        return janela.stxNumRegistros->text().toInt();
    }
    const int n = depois(janela);
    janela.close();
    return n;
}

// The portal feeds on the search's tree, each with a model of its own in the folder.
void escreveArquivo(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(dados);
}

const QByteArray kModeloCarga = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                "<Carga xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                                "  <Imoveis>\n  </Imoveis>\n</Carga>\n";

using Feed = std::function<bool(const QTreeWidget *, const QString &pasta)>;

int rodaFeed(const Feed &feed, const Contexto &c, const std::function<void()> &inicio,
             const std::function<void()> &fim)
{
    return buscaImoveis(inicio, fim, [&](TFR_LOCIMO &janela) {
        int n = 0;
        for (int i = 0; i < janela.trvImoveis->topLevelItemCount(); ++i)
            ++n;
        inicio();
        const bool ok = feed(janela.trvImoveis, c.pasta);
        fim();
        return ok ? n : -1;
    });
}

QList<Caminho> caminhos()
{
    QList<Caminho> lista;
    lista << Caminho{"property-search", false,
                     [](const Contexto &, const auto &inicio, const auto &fim) { return buscaImoveis(inicio, fim); }};
    lista << Caminho{"contract-search", false, [](const Contexto &, const auto &inicio, const auto &fim) {
                         TFR_CONCONLV janela;
                         janela.show();
                         janela.FormActivate();
                         QApplication::processEvents();
                         inicio();
                         janela.BT_ATUClick();
                         QApplication::processEvents();
                         fim();
                         return janela.stxNumRegistros->text().toInt();
                     }};
    lista << Caminho{"admin-search", false, [](const Contexto &, const auto &inicio, const auto &fim) {
                         TFR_CONCONAD janela;
                         janela.show();
                         janela.FormActivate();
                         QApplication::processEvents();
                         inicio();
                         janela.BT_ATUClick();
                         QApplication::processEvents();
                         fim();
                         return janela.stxNumRegistros->text().toInt();
                     }};
    // The receipts of every open account due in the agency's current month, each contract
    // with its own bank, the run opening its own transactions.
    lista << Caminho{"receipts", true, [](const Contexto &, const auto &inicio, const auto &fim) {
                         const QDate hoje = fgPegaDataServidor();
                         const QDate de(hoje.year(), hoje.month(), 1);
                         inicio();
                         const bool ok = fgGeraRecibosContas(0, de, de.addMonths(1).addDays(-1), true, false, 0, 0,
                                                             QString(), Currency(), Currency(), QDate());
                         fim();
                         Query q;
                         q.sql(QStringLiteral("SELECT COUNT(*) FROM TAB_REP WHERE REP_TIP = 5"));
                         q.open();
                         return ok ? q.field(0).asInteger() : -1;
                     }};
    lista << Caminho{"zap", false, [](const Contexto &c, const auto &inicio, const auto &fim) {
                         return rodaFeed(
                             [](const QTreeWidget *arvore, const QString &pasta) {
                                 escreveArquivo(pasta + QStringLiteral("/modelo_zap.xml"), kModeloCarga);
                                 ParametrosZap p;
                                 p.modelo = pasta + QStringLiteral("/modelo_zap.xml");
                                 p.codigoCliente = QStringLiteral("4711");
                                 p.dscQuartos = 1;
                                 p.dscSuites = 2;
                                 p.somaSuites = true;
                                 p.linkFotos = QStringLiteral("http://fotos.exemplo/[foto]");
                                 GeradorFeed gerador;
                                 return fgGeraFeedZap(gerador, arvore, p, true);
                             },
                             c, inicio, fim);
                     }};
    lista << Caminho{"vivareal", false, [](const Contexto &c, const auto &inicio, const auto &fim) {
                         return rodaFeed(
                             [](const QTreeWidget *arvore, const QString &pasta) {
                                 escreveArquivo(pasta + QStringLiteral("/vr_ofertas.xml"),
                                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListingDataFeed>\n"
                                                "  <Header>\n    <Provider> </Provider>\n    <Email> </Email>\n"
                                                "    <Telephone> </Telephone>\n    <PublishDate> </PublishDate>\n"
                                                "  </Header>\n  <Listings>\n  </Listings>\n</ListingDataFeed>\n");
                                 ParametrosVivaReal p;
                                 p.modelo = pasta + QStringLiteral("/vr_ofertas.xml");
                                 p.saida = pasta + QStringLiteral("/saida_vr.xml");
                                 p.dscDormitorios = 1;
                                 p.dscSuites = 2;
                                 p.dscVagas = 3;
                                 p.linkFotos = QStringLiteral("http://fotos.exemplo/[f]");
                                 GeradorFeed gerador;
                                 return fgGeraFeedVivaReal(gerador, arvore, p, true);
                             },
                             c, inicio, fim);
                     }};
    lista << Caminho{"imovelweb", false, [](const Contexto &c, const auto &inicio, const auto &fim) {
                         return rodaFeed(
                             [](const QTreeWidget *arvore, const QString &pasta) {
                                 escreveArquivo(pasta + QStringLiteral("/iw_ofertas.xml"),
                                                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                                "<Carga>\n  <Imoveis>\n  </Imoveis>\n</Carga>\n");
                                 ParametrosImovelweb p;
                                 p.modelo = pasta + QStringLiteral("/iw_ofertas.xml");
                                 p.saida = pasta + QStringLiteral("/ofertas_iw.xml");
                                 p.codigoCentral = QStringLiteral("C-77");
                                 p.dscDormitorios = 1;
                                 p.dscSuites = 2;
                                 p.linkFotos = QStringLiteral("http://fotos.exemplo/[x]");
                                 GeradorFeed gerador;
                                 return fgGeraFeedImovelweb(gerador, arvore, p, true);
                             },
                             c, inicio, fim);
                     }};
    lista << Caminho{"povo", false, [](const Contexto &c, const auto &inicio, const auto &fim) {
                         return rodaFeed(
                             [](const QTreeWidget *arvore, const QString &pasta) {
                                 escreveArquivo(pasta + QStringLiteral("/modelo_povo.xml"),
                                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Carga>\n"
                                                "  <Imoveis>\n  </Imoveis>\n</Carga>\n");
                                 ParametrosPovo p;
                                 p.modelo = pasta + QStringLiteral("/modelo_povo.xml");
                                 p.dscQuartos = 1;
                                 p.dscSuites = 2;
                                 p.linkFotos = QStringLiteral("http://opovo.exemplo/fotos/[f]");
                                 GeradorFeed gerador;
                                 return fgGeraFeedPovo(gerador, arvore, p, true);
                             },
                             c, inicio, fim);
                     }};
    lista << Caminho{"export", false, [](const Contexto &, const auto &inicio, const auto &fim) {
                         return buscaImoveis(inicio, fim, [&](TFR_LOCIMO &janela) {
                             TfrmGeracaoDadosImoveisExportacao exportacao;
                             exportacao.ArvoreImoveis = janela.trvImoveis;
                             exportacao.QuantidadeImoveis = janela.trvImoveis->topLevelItemCount();
                             inicio();
                             const bool ok = exportacao.GeraArquivoExportacao();
                             fim();
                             return ok ? exportacao.stxQtdReg->text().toInt() : -1;
                         });
                     }};
    lista << Caminho{"web", false, [](const Contexto &, const auto &inicio, const auto &fim) {
                         // A new web database file, as the site's first refresh finds it.
                         QFile::remove(webDatabaseFile());
                         fgAbreBancoWeb();
                         fgFechaBancoWeb();
                         return buscaImoveis(inicio, fim, [&](TFR_LOCIMO &janela) {
                             TfrmAtuBDWebImoveis web;
                             web.ArvoreImoveis = janela.trvImoveis;
                             web.QuantidadeImoveis = janela.trvImoveis->topLevelItemCount();
                             inicio();
                             const bool ok = web.AtualizaProprietariosWeb() && web.AtualizaImoveisWeb();
                             fim();
                             return ok ? web.Inclusoes() + web.Atualizacoes() : -1;
                         });
                     }};
    return lista;
}

// The program's state for a run on the database: parameters, the server date, a user.
void preparaSessao()
{
    CarregaCnpjAdministradora();
    fgPegaDataServidor();
    Query q;
    q.sql(QStringLiteral("SELECT PES_ISN FROM TAB_USU WHERE USU_TIP_USU_DIR = 1 ORDER BY USU_ISN"));
    q.open();
    gPesIsnUsuario = q.eof() ? 0 : q.field(0).asInteger();
}

bool g_contaTextos = false;

void mostraTextos(const char *nome)
{
    QList<QPair<int, QByteArray>> lista;
    for (auto it = g_textos.cbegin(); it != g_textos.cend(); ++it)
        lista << qMakePair(it.value(), it.key());
    std::sort(lista.begin(), lista.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("statements of %s, most frequent first:\n", nome);
    for (qsizetype i = 0; i < std::min<qsizetype>(lista.size(), 10); ++i)
        std::printf("%8d  %.150s\n", lista.at(i).first, lista.at(i).second.simplified().constData());
}

Medida mede(const Caminho &caminho, const Contexto &c, int runs)
{
    Medida m;
    for (int r = 0; r < runs; ++r) {
        if (caminho.escreve || r == 0)
            if (!copia(c.agencia, c.trabalho)) {
                m.ok = false;
                return m;
            }
        auto dm = bench::abreBanco(c.trabalho);
        preparaSessao();
        QElapsedTimer t;
        double s = 0;
        qint64 pico = 0;
        const auto inicio = [&] {
            bench::reiniciaPicoMemoria();
            iniciaGravacao();
            t.start();
        };
        const auto fim = [&] {
            s = segundos(t);
            terminaGravacao();
            pico = bench::picoMemoriaKb();
        };
        const int n = caminho.roda(c, inicio, fim);
        bench::fechaBanco(dm);
        if (n < 0)
            m.ok = false;
        m.linhas = n;
        m.statements = bench::g_statements;
        m.picoKb = std::max(m.picoKb, pico);
        if (s < m.segundos)
            m.segundos = s;
        if (r == 0 && g_contaTextos)
            mostraTextos(caminho.nome);
        // The reference: the same statements, bare, on the database as the path found it.
        const QList<QByteArray> gravados = g_gravados;
        g_gravados.clear();
        if (caminho.escreve && !copia(c.agencia, c.trabalho)) {
            m.ok = false;
            return m;
        }
        m.referencia = std::min(m.referencia, repete(c.trabalho, gravados));
    }
    return m;
}

struct Escala
{
    int scale = 1;
    QList<Medida> medidas;
};

void mostraEscala(const Escala &e, const QList<Caminho> &lista)
{
    std::printf("\nscale %d\n%-16s %-4s %8s %9s %11s %8s %11s %8s\n", e.scale, "path", "", "rows", "seconds",
                "statements", "bare s", "x bare", "peak MB");
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Medida &m = e.medidas.at(i);
        std::printf("%-16s %-4s %8d %9.3f %11lld %8.3f %11.2f %8.1f\n", lista.at(i).nome, m.ok ? "ok" : "FAIL",
                    m.linhas, m.segundos, static_cast<long long>(m.statements), m.referencia,
                    m.referencia > 0 ? m.segundos / m.referencia : 0.0, double(m.picoKb) / 1024.0);
    }
    std::fflush(stdout);
}

void mostraCrescimento(const QList<Escala> &escalas, const QList<Caminho> &lista)
{
    if (escalas.size() < 2)
        return;
    const Escala &base = escalas.first();
    for (qsizetype k = 1; k < escalas.size(); ++k) {
        const Escala &e = escalas.at(k);
        std::printf("\nscale %d against scale %d\n%-16s %10s %10s %10s %10s %10s %10s\n", e.scale, base.scale, "path",
                    "seconds", "x time", "bare s", "x bare", "peak MB", "x peak");
        for (qsizetype i = 0; i < lista.size(); ++i) {
            const Medida &m = e.medidas.at(i);
            const Medida &b = base.medidas.at(i);
            std::printf("%-16s %10.3f %10.2f %10.3f %10.2f %10.1f %10.2f\n", lista.at(i).nome, m.segundos,
                        m.segundos / std::max(b.segundos, 1e-9), m.referencia,
                        m.referencia / std::max(b.referencia, 1e-9), double(m.picoKb) / 1024.0,
                        double(m.picoKb) / std::max(double(b.picoKb), 1.0));
        }
    }
    std::printf("aims: searches at most 2 x bare and 0.5 s at scale 1; the other paths at most 11 x in time and "
                "1.5 x in peak memory from scale 1 to scale 10\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    fgFixaFusoHorario();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bench::isolaConfiguracao(dir);

    const QStringList args = QCoreApplication::arguments().mid(1);
    auto opcao = [&args](const char *nome) { return bench::opcao(args, nome); };
    QList<int> scales;
    for (const QString &t : opcao("--scales").split(u',', Qt::SkipEmptyParts))
        scales << std::max(1, t.toInt());
    if (!opcao("--scale").isEmpty())
        scales = {std::max(1, opcao("--scale").toInt())};
    if (scales.isEmpty())
        scales = {1, 10};
    const int runs = opcao("--runs").isEmpty() ? 3 : std::max(1, opcao("--runs").toInt());
    const QString agencias = opcao("--agencies");
    g_contaTextos = args.contains(QStringLiteral("--statements"));
    const QStringList escolhidos = opcao("--paths").split(u',', Qt::SkipEmptyParts);

    QList<Caminho> lista;
    for (const Caminho &c : caminhos())
        if (escolhidos.isEmpty() || escolhidos.contains(QLatin1String(c.nome)))
            lista << c;

    QList<Escala> escalas;
    bool ok = true;
    for (const int scale : scales) {
        Contexto c;
        c.agencia = dir.filePath(QStringLiteral("agencia-%1.db").arg(scale));
        c.trabalho = dir.filePath(QStringLiteral("trabalho.db"));
        c.pasta = dir.filePath(QStringLiteral("saida-%1").arg(scale));
        QDir().mkpath(c.pasta);
        const QString pronta = agencias + QStringLiteral("/agency-%1.db").arg(scale);
        if (!agencias.isEmpty() && QFileInfo::exists(pronta)) {
            std::printf("copying the scale-%d agency %s\n", scale, qPrintable(pronta));
            if (!copia(pronta, c.agencia))
                return 1;
        } else {
            std::printf("creating a scale-%d agency ...\n", scale);
            std::fflush(stdout);
            QFile vazio(c.agencia);   // the connection opens an existing file only
            if (!vazio.open(QIODevice::WriteOnly))
                return 1;
            vazio.close();
            ConnectionParams p;
            p.backend = Backend::Sqlite;
            p.database = c.agencia;
            Database db(QStringLiteral("bench_builder"));
            db.setParams(p);
            db.open();
            dbbuilder::createSchema(db);
            dbbuilder::generateAgency(db, scale);
            db.close();
        }
        {
            // The export's output folder.
            ConnectionParams p;
            p.backend = Backend::Sqlite;
            p.database = c.agencia;
            Database db(QStringLiteral("bench_builder"));
            db.setParams(p);
            db.open();
            Query q(QStringLiteral("bench_builder"));
            q.sql(QStringLiteral("UPDATE TAB_PRM SET PRM_DES_DIR_OUT = :pPasta"));
            q.param(QStringLiteral("pPasta")) = c.pasta + u'/';
            q.execSql();
            db.close();
        }
        Escala e;
        e.scale = scale;
        for (const Caminho &caminho : lista) {
            std::printf("%s ...\n", caminho.nome);
            std::fflush(stdout);
            e.medidas << mede(caminho, c, runs);
            ok = ok && e.medidas.last().ok;
        }
        mostraEscala(e, lista);
        escalas << e;
        QFile::remove(c.agencia);
        QFile::remove(c.trabalho);
    }
    mostraCrescimento(escalas, lista);
    return ok ? 0 : 2;
}
