#include "sync/update_run.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/db_error.h"
#include "platform/files/safe_files.h"
#include "platform/settings/private_settings.h"
#include "platform/text/control_chars.h"
#include "platform/ui/messages.h"
#include "sync/ftp_upload.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// The columns of TAB_ZRV that belong to each module, and the line of its success.
struct Modulo
{
    int numero;
    const char *chave;        // its switch
    const char *nomeArquivo;  // its file name
    const char16_t *nome;     // as the log speaks of it
    const char16_t *sucesso;
    const char16_t *status;   // shown while its extract runs; people and properties leave it
};

const Modulo kModulos[] = {
    {mdPessoas, "ZRV_TIP_PES", "ZRV_NOM_ARQ_PES", u"pessoas", u"--- pessoas atualizadas com sucesso -----", nullptr},
    {mdImoveis, "ZRV_TIP_ATU_IMO", "ZRV_NOM_ARQ_IMO", u"imóveis", u"--- Imóveis atualizados com sucesso !! -----",
     nullptr},
    {mdContasPagar, "ZRV_TIP_CTA_PAG", "ZRV_NOM_ARQ_CPAG", u"contas a pagar",
     u"--- Contas a pagar atualizadas com sucesso !! -----", u" Atualizando contas a pagar "},
    {mdContasReceber, "ZRV_TIP_CTA_REC", "ZRV_NOM_ARQ_CREC", u"contas a receber",
     u"--- Contas a receber atualizadas com sucesso !! -----", u" Atualizando contas a receber "},
    {mdCentroResultado, "ZRV_TIP_CRS", "ZRV_NOM_ARQ_CRES", u"centro de resultado",
     u"--- Movimentação de centro de resultado atualizada com sucesso !! -----", u" Atualizando centro de resultado "},
};

const Modulo &modulo(int n)
{
    for (const Modulo &m : kModulos)
        if (m.numero == n)
            return m;
    throw std::invalid_argument("módulo de atualização inexistente: " + std::to_string(n));
}

// The settings row: the first one the table gives, always the same one.
const QString kLinhaConfiguracao = QStringLiteral("SELECT * FROM TAB_ZRV ORDER BY ZRV_ISN");

std::map<int, ExtractFactory> &extratos()
{
    static std::map<int, ExtractFactory> registry;
    return registry;
}

// The lock file of the work folder that a run holds while it lasts.
constexpr char kArquivoTrava[] = ".atualizacao.lock";

// The run under way in the program, if any.
UpdateRun *g_emAndamento = nullptr;

// How often the rows of an extract let the message pump run: after this many rows, or
// after this many milliseconds, whichever comes first.
constexpr int kLinhasPorBomba = 256;
constexpr qint64 kMsPorBomba = 100;

} // namespace

// --- settings of the run -----------------------------------------------------------------

void CarregaCnpjAdministradora()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral(
            "Select pes_num_cpf_cgc from tab_pes where pes_isn in (select pes_isn_adm from tab_prm)"));
        q->open();
        if (!q->eof())
            gCnpjAdministradora = q->field(QStringLiteral("pes_num_cpf_cgc")).asString();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + errorText(e));
    }
}

QString PegaNomeArquivoModulo(int n)
{
    QString nome = QStringLiteral(" ");
    try {
        const Modulo &m = modulo(n);
        PoolQuery q;
        q->sql(kLinhaConfiguracao);
        q->open();
        // On servers where the column is of fixed length its padding is no part of the name.
        if (!q->eof())
            nome = q->field(QLatin1String(m.nomeArquivo)).asString().trimmed();
    } catch (const std::exception &e) {
        const QString erro = errorText(e);
        fgMostraMensagem(QStringLiteral("Erro capturando nome do arquivo a ser gerado ..") + erro,
                         QStringLiteral("Erro !!"), 4);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro capturando nome do arquivo a ser gerado .. ") + erro);
        nome.clear();
    }
    return nome;
}

bool VerificaModuloAtivo(int n, bool *erro)
{
    if (erro)
        *erro = false;
    try {
        const Modulo &m = modulo(n);
        PoolQuery q;
        q->sql(kLinhaConfiguracao);
        q->open();
        return !q->eof() && q->field(QLatin1String(m.chave)).asInteger() == 1;
    } catch (const std::exception &e) {
        fgMostraMensagem(QStringLiteral("Erro verificando se deve atualizar modulo .. ") + errorText(e),
                         QStringLiteral("Erro !!"), 4);
        if (erro)
            *erro = true;
        return false;
    }
}

JanelaDatas fgLeJanelaDatas(Query &q, int modulo)
{
    QString inicio, fim;
    switch (modulo) {
    case mdContasPagar:
        inicio = QStringLiteral("ZRV_DAT_INI_CTA_PAG");
        fim = QStringLiteral("ZRV_DAT_FIM_CTA_PAG");
        break;
    case mdContasReceber:
        inicio = QStringLiteral("ZRV_DAT_INI_CTA_REC");
        fim = QStringLiteral("ZRV_DAT_FIM_CTA_REC");
        break;
    case mdCentroResultado:
        inicio = QStringLiteral("ZRV_DAT_INI_CRS");
        fim = QStringLiteral("ZRV_DAT_FIM_CRS");
        break;
    default:
        throw DbError(QStringLiteral("O módulo %1 não tem período em TAB_ZRV").arg(modulo));
    }
    q.sql(kLinhaConfiguracao);
    q.open();
    JanelaDatas janela{zeroDateTime(), zeroDateTime()};
    if (!q.eof()) {
        janela.inicio = q.field(inicio).asDateTime();
        janela.fim = q.field(fim).asDateTime();
    }
    q.close();
    return janela;
}

QString fgNomeModulo(int n)
{
    return QString::fromUtf16(modulo(n).nome);
}

QString fgVerificaArquivosRepetidos(const QList<QPair<int, QString>> &modulosLigados)
{
    for (qsizetype i = 0; i < modulosLigados.size(); ++i)
        for (qsizetype j = i + 1; j < modulosLigados.size(); ++j) {
            const QString a = ExtractFile::nomeArquivo(modulosLigados[i].second.trimmed());
            if (!a.isEmpty() && a == ExtractFile::nomeArquivo(modulosLigados[j].second.trimmed()))
                return QStringLiteral("Os módulos de ") + fgNomeModulo(modulosLigados[i].first)
                       + QStringLiteral(" e de ") + fgNomeModulo(modulosLigados[j].first)
                       + QStringLiteral(" usam o mesmo arquivo ") + a
                       + QStringLiteral("; dê a cada módulo um nome de arquivo próprio.");
        }
    return {};
}

QString fgFormataContador(int n)
{
    return extract::zeroPadded(n, 9);
}

void ConsoleUpdateReporter::RegistraLog(const QString &linha)
{
    const QByteArray bytes = linha.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void ConsoleUpdateReporter::RegistraLinhas(const QStringList &linhas)
{
    for (const QString &linha : linhas) {
        const QByteArray bytes = linha.toUtf8();
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

// --- the registry of extracts ------------------------------------------------------------

void fgRegistraExtrato(int n, ExtractFactory fabrica)
{
    modulo(n);
    if (fabrica)
        extratos()[n] = std::move(fabrica);
    else
        extratos().erase(n);
}

bool fgExtratoRegistrado(int n)
{
    return extratos().count(n) != 0;
}

// --- the run -----------------------------------------------------------------------------

UpdateRun::UpdateRun(UpdateReporter &reporter) : m_reporter(reporter) {}

UpdateRun::~UpdateRun()
{
    if (g_emAndamento == this)
        g_emAndamento = nullptr;
}

bool UpdateRun::haAtualizacaoEmAndamento()
{
    return g_emAndamento != nullptr;
}

void UpdateRun::cancelaEmAndamento()
{
    if (g_emAndamento)
        g_emAndamento->cancela();
}

void UpdateRun::cancela()
{
    if (m_emAndamento)
        m_cancelada = true;
}

bool UpdateRun::executa()
{
    // The message pump runs during the records, so "Atualizar" can be pressed again in this
    // window or in another one while a run goes on; both would rewrite the same files.
    static const QString kEmAndamento =
        QStringLiteral("--- Já existe uma atualização em andamento; aguarde o fim dela -----");
    if (g_emAndamento) {
        registra(kEmAndamento);
        return false;
    }
    // One run at a time per work folder, across every process of the machine (a scheduled
    // run and a window, two windows): the second one touches no file.
    files::FileLock trava;
    bool ocupada = false;
    QString erroTrava;
    if (!trava.tryLock(workFolder() + QLatin1String(kArquivoTrava), &ocupada, &erroTrava)) {
        if (ocupada) {
            registra(kEmAndamento);
        } else {
            const QString recusa = QStringLiteral("Não foi possível reservar a pasta de trabalho para a atualização: ")
                                   + erroTrava;
            registra(QStringLiteral("--- ") + recusa + QStringLiteral(" -----"));
            fgMostraMensagem(recusa, QStringLiteral("Erro !!"), 4);
        }
        return false;
    }

    struct EmAndamento
    {
        UpdateRun *run;
        explicit EmAndamento(UpdateRun *r) : run(r)
        {
            g_emAndamento = r;
            r->m_emAndamento = true;
            r->m_cancelada = false;
            r->m_canceladaLogada = false;
        }
        ~EmAndamento()
        {
            run->m_emAndamento = false;
            run->m_arquivo.closeQuietly();
            if (g_emAndamento == run)
                g_emAndamento = nullptr;
        }
    } guarda(this);

    if (!podeIniciar())
        return false;

    bool tudoEnviado = true;
    for (const ModuloAtualizacao n : kOrdemAtualizacao) {
        if (interrompida()) {
            tudoEnviado = false;
            break;
        }
        bool erro = false;
        if (!VerificaModuloAtivo(n, &erro)) {
            if (erro) {
                tudoEnviado = false;
                registra(QStringLiteral("--- Erro atualizando ") + fgNomeModulo(n)
                         + QStringLiteral(": não foi possível ler se o módulo está ligado -----"));
            }
            continue;
        }
        // The modules are independent: a failure leaves the next one to run.
        if (!executaModulo(n))
            tudoEnviado = false;
    }
    return tudoEnviado && !m_cancelada;
}

bool UpdateRun::podeIniciar()
{
    // Every file begins with the agency's customer code; without it the service cannot
    // tell whose files they are, so nothing is built.
    QString recusa;
    if (!privateSettings().problems.isEmpty()) {
        recusa = privateSettings().problems.join(u' ') + QStringLiteral(" A atualização não foi iniciada.");
    } else if (fgSomenteNumeros(gCnpjAdministradora).isEmpty()) {
        recusa = QStringLiteral("O CPF/CNPJ da administradora não está cadastrado (ou não tem dígitos); "
                                "a atualização não foi iniciada.");
    } else {
        QList<QPair<int, QString>> ligados;
        for (const ModuloAtualizacao n : kOrdemAtualizacao) {
            bool erro = false;
            if (VerificaModuloAtivo(n, &erro))
                ligados.append({n, PegaNomeArquivoModulo(n)});
            else if (erro) {
                registra(QStringLiteral("--- Erro atualizando ") + fgNomeModulo(n)
                         + QStringLiteral(": não foi possível ler se o módulo está ligado; a atualização não foi iniciada -----"));
                return false;
            }
        }
        const QString repetidos = fgVerificaArquivosRepetidos(ligados);
        if (!repetidos.isEmpty())
            recusa = repetidos + QStringLiteral(" A atualização não foi iniciada.");
    }
    if (recusa.isEmpty())
        return true;
    fgGravaLog(fgCarimbo() + u' ' + recusa);
    registra(QStringLiteral("--- ") + recusa + QStringLiteral(" -----"));
    fgMostraMensagem(recusa, QStringLiteral("Atenção !!"), 5);
    return false;
}

void UpdateRun::registra(const QString &linha)
{
    descarregaLog();
    // The data in a line (a person's name, a file name) cannot start a line of its own.
    m_reporter.RegistraLog(semControles(linha));
}

void UpdateRun::registraRegistro(const QString &linha)
{
    m_logPendente << semControles(linha);
}

void UpdateRun::descarregaLog()
{
    if (m_logPendente.isEmpty())
        return;
    const QStringList linhas = std::exchange(m_logPendente, {});
    m_reporter.RegistraLinhas(linhas);
}

bool UpdateRun::interrompida()
{
    if (!m_cancelada)
        return false;
    if (!m_canceladaLogada) {
        m_canceladaLogada = true;
        registra(QStringLiteral("--- Atualização cancelada pelo usuário -----"));
    }
    return true;
}

bool UpdateRun::executaModulo(int n)
{
    m_caminhoConstruido.clear();
    if (!atualizaModulo(n))
        return false;
    registra(QString::fromUtf16(modulo(n).sucesso) + m_notaFinal);

    // The file sent is the one just built: the settings may have changed its name while
    // the run let the message pump work.
    const QString nome = QFileInfo(m_caminhoConstruido).fileName();
    if (interrompida()) {
        registra(QStringLiteral("Arquivo ") + nome + QStringLiteral(" não enviado"));
        return false;
    }
    const bool enviado = EnviaArquivoFTP(m_caminhoConstruido);
    registra(QStringLiteral("Arquivo ") + nome + (enviado ? QStringLiteral(" enviado") : QStringLiteral(" não enviado")));
    return enviado;
}

bool UpdateRun::atualizaModulo(int n)
{
    const auto it = extratos().find(n);
    if (it == extratos().end() || !it->second) {
        const QString linha = QStringLiteral("Extrato de ") + fgNomeModulo(n) + QStringLiteral(" não disponível nesta versão");
        registra(linha);
        fgGravaLog(fgCarimbo() + u' ' + linha);
        return false;
    }
    const ExtractFactory fabrica = it->second;   // the registry may change while the pump runs
    return runExtract(n, fabrica());
}

bool UpdateRun::AtualizaPessoas()
{
    return atualizaModulo(mdPessoas);
}

bool UpdateRun::AtualizaImoveis()
{
    return atualizaModulo(mdImoveis);
}

bool UpdateRun::AtualizaContasReceber()
{
    return atualizaModulo(mdContasReceber);
}

bool UpdateRun::AtualizaContasPagar()
{
    return atualizaModulo(mdContasPagar);
}

bool UpdateRun::AtualizaCentroResultado()
{
    return atualizaModulo(mdCentroResultado);
}

bool UpdateRun::runExtract(int n, const ExtractDefinition &d)
{
    m_caminhoConstruido.clear();
    m_notaFinal.clear();
    bool resultado = false;
    const AgrupaRepeticoesLog repeticoes(fgNomeModulo(n));   // one row's error, logged once with its count
    PoolQuery pool;
    Query &q = *pool;
    // The rows are read as they come (an extract that needs its whole result first says
    // so in its openQuery); the borrowed query goes back closed and reading as before.
    q.setForwardOnly(true);
    const auto devolve = qScopeGuard([&q] {
        q.close();
        q.setForwardOnly(false);
    });
    QString nome;
    QString registro;   // names the row whose line is being built, for a failure
    try {
        nome = PegaNomeArquivoModulo(n);
        if (!nome.isEmpty())
            nome = ExtractFile::nomeArquivo(nome);
        m_arquivo.CriaArquivo(nome);

        if (!d.startLine.isEmpty())
            registra(d.startLine);
        if (const char16_t *status = modulo(n).status)
            m_reporter.MostraStatus(QString::fromUtf16(status));

        if (!d.openQuery || !d.buildLine)
            throw std::logic_error("extrato sem consulta ou sem linha");
        // Whatever a routine met and absorbed while the extract read its rows ends it; a
        // time-out or a lost connection always does, at once: every later row would wait
        // for the same bound again.
        const auto falhaSeHouveErro = [&d](ErrorWatch::Mark desde) {
            if (const auto erro = ErrorWatch::firstSince(desde, d.failOn | ErrorWatch::Unavailable))
                throw std::runtime_error(erro->toStdString());
        };
        const ErrorWatch::Mark antesDaConsulta = ErrorWatch::mark();
        d.openQuery(q);
        falhaSeHouveErro(antesDaConsulta);

        const int total = d.rowCount ? d.rowCount() : q.forwardOnly() ? q.countRows() : q.recordCount();
        m_reporter.IniciaProgresso(total);
        ui::pump();

        if (total > 0)
            m_arquivo.GravaCabecalho(gCnpjAdministradora, d.header);

        // A cancel comes in through the message pump; it is honoured between two records.
        bool cancelada = false;
        int feitos = 0;
        // The message pump (and with it the run log) is served every few hundred rows or
        // a tenth of a second, whichever comes first.
        QElapsedTimer desdeBomba;
        desdeBomba.start();
        int linhasDesdeBomba = 0;
        for (q.first(); !q.eof(); q.next()) {
            if (m_cancelada) {
                cancelada = true;
                break;
            }
            if (!d.keyColumn.isEmpty())
                registro = QStringLiteral(" [") + d.keyColumn + u' ' + q.field(d.keyColumn).asString() + u']';
            const ErrorWatch::Mark antesDaLinha = ErrorWatch::mark();
            const ExtractLine linha = d.buildLine(q);
            falhaSeHouveErro(antesDaLinha);
            registro.clear();
            if (linha.kind == ExtractLine::Kind::SkipUncounted)
                continue;
            if (linha.kind == ExtractLine::Kind::Write) {
                if (d.logBeforeLine && !linha.log.isEmpty())
                    registraRegistro(linha.log);
                m_arquivo.GravaLinha(extract::line(linha.columns));
                if (!d.logBeforeLine && !linha.log.isEmpty())
                    registraRegistro(linha.log);
            }
            ++feitos;
            m_reporter.AvancaProgresso(feitos);
            if (++linhasDesdeBomba >= kLinhasPorBomba || desdeBomba.elapsed() >= kMsPorBomba) {
                descarregaLog();
                ui::pump();
                linhasDesdeBomba = 0;
                desdeBomba.restart();
            }
        }
        descarregaLog();
        if (cancelada || m_cancelada) {
            // The file keeps the lines written so far; it is not sent and the next run
            // replaces it.
            m_arquivo.closeQuietly();
            if (!m_canceladaLogada) {
                m_canceladaLogada = true;
                registra(QStringLiteral("--- Atualização cancelada pelo usuário; arquivo ") + nome
                                       + QStringLiteral(" não enviado -----"));
            }
        } else {
            m_arquivo.FechaArquivo();
            if (d.finish)
                d.finish();
            m_caminhoConstruido = m_arquivo.caminho();
            if (d.endNote)
                m_notaFinal = d.endNote();
            resultado = true;
        }
    } catch (const std::exception &e) {
        m_arquivo.closeQuietly();
        descarregaLog();
        const QString erro = errorText(e) + registro;
        const quint64 linhasAntes = fgLinhasGravadasLog();
        if (d.reportFailure)
            d.reportFailure(erro, q);
        // Every failed module leaves its line in the system log, whatever its own report did.
        if (fgLinhasGravadasLog() == linhasAntes)
            fgGravaLog(fgCarimbo() + u' ' + erro);
        // ... and its line in the run log, which a scheduled run leaves as its only report.
        registra(QStringLiteral("--- Erro atualizando ") + fgNomeModulo(n) + QStringLiteral(": ") + erro
                 + QStringLiteral(" -----"));
    }
    m_arquivo.closeQuietly();
    return resultado;
}
