#pragma once
// The update run: the enabled modules of TAB_ZRV built one after another as extract files
// in the work folder and each finished file sent to the BI service. The run knows no
// window: what it reports (log lines, the status text, the progress and its two counters)
// goes to an UpdateReporter, which the update window implements with its controls and the
// headless program ("zorvan --atualizar") with standard output.
//
// Every extract follows one skeleton (runExtract): borrow a query, create the file, log
// the start line, run the query, show the row count, write the customer-code and header
// lines, then one line per row with its log line and the progress, close the file and give
// the query back. An extract only supplies what differs: its query, header, row-to-line
// rule and texts, as an ExtractDefinition registered for its module with fgRegistraExtrato.
//
//     fgRegistraExtrato(mdImoveis, [] {
//         ExtractDefinition d;
//         d.startLine = QStringLiteral("********* Atualizando imóveis ************");
//         d.header = QStringLiteral("Situacao:texto;...");
//         d.openQuery = [](Query &q) { q.sql(...); q.param(...) = ...; q.open(); };
//         d.buildLine = [](const Query &q) { return ExtractLine::write(columns, logLine); };
//         d.reportFailure = [](const QString &erro, const Query &) { ... log and box ... };
//         return d;
//     });
//
// A module with no registered extract is reported in the log as not available and counts
// as a failed extract: nothing of it is uploaded.

#include "core/services/parameters.h"
#include "platform/db/query.h"
#include "platform/errors/error_watch.h"
#include "sync/extract_file.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The modules of the update, numbered as TAB_ZRV's columns are read.
enum ModuloAtualizacao : int {
    mdPessoas = 1,
    mdImoveis = 2,
    mdContasPagar = 3,
    mdContasReceber = 4,
    mdCentroResultado = 5,
};

// The order of a run: people, properties, receivables, payables, result-centre movements.
inline constexpr ModuloAtualizacao kOrdemAtualizacao[] = {mdPessoas, mdImoveis, mdContasReceber, mdContasPagar,
                                                         mdCentroResultado};

// Reads the administrator company's CPF/CNPJ into gCnpjAdministradora (core/services/parameters.h);
// with no row it keeps its value. An error goes to the system log only.
void CarregaCnpjAdministradora();

// The file name kept in TAB_ZRV for module n, without folder and ".csv": one blank when the
// table has no row, "" for a null column. An error shows "Erro capturando nome do arquivo a
// ser gerado .." with the message, logs it and gives "".
QString PegaNomeArquivoModulo(int n);

// Whether module n is switched on (its column of the first TAB_ZRV row holds 1); no row is
// off. An error shows "Erro verificando se deve atualizar modulo .. " with the message and
// gives false (and sets *erro when given).
bool VerificaModuloAtivo(int n, bool *erro = nullptr);

// The date window kept in TAB_ZRV for payables, receivables or movements, read on the
// extract's own query; both ends are the zero date when the table has no row (a window
// that holds no day) or the column is null. Throws DbError for any other module.
struct JanelaDatas
{
    QDateTime inicio;
    QDateTime fim;
};
JanelaDatas fgLeJanelaDatas(Query &q, int modulo);

// Lower-case name of a module as the log speaks of it ("pessoas", "contas a receber").
QString fgNomeModulo(int modulo);

// The message that refuses two switched-on modules writing the same file (names compared
// as the files are made: trimmed, without case), naming both and the file; "" when every
// module has a file of its own. Takes (module, name kept in TAB_ZRV) of the modules on.
// The settings refuse to save such names and a run refuses to start with them: the
// second file would replace the first in the work folder and on the server.
QString fgVerificaArquivosRepetidos(const QList<QPair<int, QString>> &modulosLigados);

// --- what a run reports ---------------------------------------------------------------

class UpdateReporter
{
public:
    virtual ~UpdateReporter() = default;
    // One line of the run log (the window's memo lets the message pump run once after it).
    virtual void RegistraLog(const QString &linha) = 0;
    // Several lines of the run log, in order: the run hands its per-record lines over in
    // batches (at every turn of the message pump, at the end of each module and on a
    // failure). By default one RegistraLog each.
    virtual void RegistraLinhas(const QStringList &linhas)
    {
        for (const QString &linha : linhas)
            RegistraLog(linha);
    }
    // The status text above the progress ("lbMsg").
    virtual void MostraStatus(const QString &texto) = 0;
    // A new extract: the bar at 0 of `total` rows, the second counter showing `total`.
    virtual void IniciaProgresso(int total) = 0;
    // Rows done so far: the bar's position and the first counter.
    virtual void AvancaProgresso(int feitos) = 0;
};

// Writes each log line on standard output (UTF-8); the status and the progress are for the
// window and are not written.
class ConsoleUpdateReporter : public UpdateReporter
{
public:
    void RegistraLog(const QString &linha) override;
    void RegistraLinhas(const QStringList &linhas) override;
    void MostraStatus(const QString &) override {}
    void IniciaProgresso(int) override {}
    void AvancaProgresso(int) override {}
};

// The counters' text: the number with zeros to nine digits.
QString fgFormataContador(int n);

// --- the extracts ---------------------------------------------------------------------

// What an extract makes of one row of its query. The line is given as its values: the
// skeleton joins them with ";" after the rule every text value of an extract follows
// (extract::line), so no value can shift the columns after it.
struct ExtractLine
{
    enum class Kind {
        Write,            // write `columns` as one line and log `log`; counts
        SkipCounted,      // no line, no log; the counters still advance
        SkipUncounted,    // no line, no log; the counters do not move
    };
    Kind kind = Kind::Write;
    QStringList columns;
    QString log;          // the per-record log line; "" logs nothing

    static ExtractLine write(QStringList columns, QString log)
    {
        return {Kind::Write, std::move(columns), std::move(log)};
    }
    static ExtractLine skip(bool counted) { return {counted ? Kind::SkipCounted : Kind::SkipUncounted, {}, {}}; }
};

struct ExtractDefinition
{
    // Logged once the file exists ("********* Atualizando pessoas ************"). The run
    // itself then shows the module's status text (receivables, payables and movements).
    QString startLine;
    // The header line, written unchanged after the customer-code line.
    QString header;
    // true: the per-record log line before the line is written; false: after it.
    bool logBeforeLine = true;
    // Sets and opens the extract's query on the borrowed pool query (reading its date
    // window first where it has one, fgLeJanelaDatas). The query comes reading forward
    // only (Query::setForwardOnly) and the row count is then read by its own statement;
    // an extract that goes over its rows before the lines are written turns that off.
    std::function<void(Query &q)> openQuery;
    // The number of rows the open query gives, for an extract that has already counted
    // them while it opened it; when empty the count is read by its own statement.
    std::function<int()> rowCount;
    // The line of the query's current row. An exception ends the extract as failed.
    std::function<ExtractLine(const Query &q)> buildLine;
    // Reports a failure with the extract's own texts (system log, error box). `q` stands on
    // the row being written, or is not open when the failure came before the query ran.
    // When empty, the system log gets the stamp, a blank and the message.
    std::function<void(const QString &erro, const Query &q)> reportFailure;
    // The key column of a row (its value names the row in the message of a failure met
    // while its line was built); empty when the extract's own texts name it.
    QString keyColumn;
    // The errors that end the extract even when the routine that met them answered a
    // default and went on (ErrorWatch kinds): a line built on a value the database did not
    // give is wrong data. An extract that leaves out a row whose value cannot be computed
    // (the payables) lets value errors through and only ends on database errors.
    unsigned failOn = ErrorWatch::Any;
    // Added to the module's success line once the file is complete; "" adds nothing.
    std::function<QString()> endNote;
    // Run once every line is written and the file is whole, before the module counts as
    // built: the extract finishes its own work (the account extracts commit the owners'
    // entries their IRRF accounts wrote). An exception fails the module.
    std::function<void()> finish;
};

// Builds a fresh definition for each run, so state kept in its functions lives one run.
using ExtractFactory = std::function<ExtractDefinition()>;

// Registers the extract of a module (mdPessoas .. mdCentroResultado); an empty factory
// removes it. The program registers its extracts at start, before any run.
void fgRegistraExtrato(int modulo, ExtractFactory fabrica);
bool fgExtratoRegistrado(int modulo);

// --- the run --------------------------------------------------------------------------

class UpdateRun
{
public:
    explicit UpdateRun(UpdateReporter &reporter);
    ~UpdateRun();
    UpdateRun(const UpdateRun &) = delete;
    UpdateRun &operator=(const UpdateRun &) = delete;

    // The whole update (xpbtSalvarClick). True when every module switched on was built and
    // sent. Refused, with a line in this reporter's log and no file touched, while another
    // run is under way on the same work folder, in this program or in another process
    // (a lock file of the work folder held for the run): two runs would write the same
    // files. Refused as well while the private settings have a problem.
    bool executa();

    // Asks the run under way to stop at the next record: the module it is building is not
    // uploaded and no further module runs. Nothing when no run is under way.
    void cancela();

    bool emAndamento() const { return m_emAndamento; }
    bool cancelada() const { return m_cancelada; }
    // Whether a run of the program is under way (in any window).
    static bool haAtualizacaoEmAndamento();
    // Asks the run under way in the program, if any, to stop as cancela() does.
    static void cancelaEmAndamento();

    // The five extracts. Each runs the module's registered extract through the skeleton and
    // gives true when its file was written and closed whole.
    bool AtualizaPessoas();
    bool AtualizaImoveis();
    bool AtualizaContasReceber();
    bool AtualizaContasPagar();
    bool AtualizaCentroResultado();

    // The skeleton of every extract for module n.
    bool runExtract(int modulo, const ExtractDefinition &definicao);

    UpdateReporter &reporter() { return m_reporter; }

private:
    // Refuses a run that would build files nobody can use or that overwrite each other
    // (no customer code; two modules on one file): log line, message, false.
    bool podeIniciar();
    // One line of the run log, each control character of its data made a blank.
    void registra(const QString &linha);
    // The same for the per-record lines, held until descarregaLog() hands them over.
    void registraRegistro(const QString &linha);
    void descarregaLog();
    bool executaModulo(int modulo);
    bool atualizaModulo(int modulo);
    bool interrompida();

    UpdateReporter &m_reporter;
    ExtractFile m_arquivo;          // the extract file open now (one at a time)
    QString m_caminhoConstruido;    // the file the last extract built
    QString m_notaFinal;            // what the last extract adds to its success line
    QStringList m_logPendente;      // per-record log lines not yet handed to the reporter
    bool m_emAndamento = false;
    bool m_cancelada = false;
    bool m_canceladaLogada = false;
};
