/*
 * Builds the parameter file of a contract and drives the word processor's macros to fill a model
 * document with it. Both public functions resolve the result folder and hand over to
 * geraDocumento, with the kind of contract choosing the tables, key column and text columns. There
 * the builder's lines come first, one query per model parameter adds the rest, and the file is
 * written before the macros start, since they run on what it holds. Success is judged by comparing
 * the result file's stamp before and after the run, not by what the macros return.
 */
#include "core/documents/contract_documents.h"

#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/sql_helpers.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/files/path_map.h"
#include "platform/files/safe_writer.h"
#include "platform/ui/messages.h"
#include "platform/word/word_application.h"
#include "platform/word/word_error.h"
#include "platform/word/work_files.h"

#include <QFile>

namespace {

// Headers are matched as whole lines: corrigeDocSaida compares kGerais with the lines the builder
// added, so a different spelling here would leave "DocSaida=" unchanged.
const QString kGerais = QStringLiteral("[ParametrosGerais]");
const QString kClausulas = QStringLiteral("[Clausulas]");
const QString kEspecificos = QStringLiteral("[ParametrosEspecificos]");
const QString kListas = QStringLiteral("[Listas]");

enum class Contrato { Administracao, LocacaoVenda };

QString comBarra(QString dir)
{
    // Paths are built below by plain concatenation, so a folder needs its final slash: "/a/b"
    // becomes "/a/b/", while "/a/b/" stays as it is.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// The folder of the parameter on this machine, with its final '/'; empty, after the message
// (logged and shown as an unknown kind of contract is), when the folder has no local path.
QString diretorioParametro(const char *coluna)
{
    // The shared parameters query is opened only when closed, and it is left open afterwards.
    Query &prm = DM_GER->QR_PRM;
    if (!prm.active())
        prm.open();
    const files::LocalPath dir = files::localFolder(QLatin1String(coluna), prm.field(QLatin1String(coluna)).asString());
    // The empty return value is the failure signal. Callers stop on it without a message of their
    // own, because the user has been told here.
    if (!dir.ok()) {
        fgGravaLog(fgCarimbo() + u' ' + dir.error);
        ui::showMessage(dir.error, QStringLiteral("Atenção"), ui::Icon::Error);
        return {};
    }
    return comBarra(dir.path);
}

// The lines of one model parameter, from the contract's rows on the pool query.
void adicionaParametro(QStringList &lista, Contrato contrato, int tipo, const QString &descricao, Query &linhas)
{
    const bool adm = contrato == Contrato::Administracao;
    const QString texto = adm ? QStringLiteral("PCA_DES_TEX") : QStringLiteral("PCL_DES_TEX");
    const QString valor = adm ? QStringLiteral("PCA_VAL") : QStringLiteral("PCL_VAL");
    // Taken before any movement through the rows: types 1, 2, 4 and 5 use just the first row, and
    // each has its own filler when there is none.
    const bool temLinha = !linhas.isEmpty();
    linhas.first();
    switch (tipo) {
    case 1:
        fgInsereLinhaSecao(lista, kClausulas,
                           descricao + u'=' + (temLinha ? linhas.field(texto).asString() : QStringLiteral(" ")));
        break;
    case 2: {
        // The administration contract never gets an empty value here: an empty text becomes two
        // spaces and a missing row one space. The other kind writes nothing after the '=' in both
        // cases.
        QString v;
        if (temLinha) {
            v = linhas.field(texto).asString();
            if (adm && v.isEmpty())
                v = QStringLiteral("  ");
        } else if (adm) {
            v = QStringLiteral(" ");
        }
        fgInsereLinhaSecao(lista, kEspecificos, descricao + u'=' + v);
        break;
    }
    case 3:
        // A list is framed by two marker lines with one line per row between them, in the order
        // the query sorted. With no row, a single filler line stands between the markers: empty
        // for administration, one space otherwise.
        fgInsereLinhaSecao(lista, kListas, descricao + QStringLiteral("-INICIODELISTA"));
        if (!temLinha)
            fgInsereLinhaSecao(lista, kListas, adm ? QString() : QStringLiteral(" "));
        for (; !linhas.eof(); linhas.next())
            fgInsereLinhaSecao(lista, kListas, linhas.field(texto).asString());
        fgInsereLinhaSecao(lista, kListas, descricao + QStringLiteral("-FIMDELISTA"));
        break;
    case 4:
    case 5:
        // Types 4 and 5 read the value column instead of the text column; without a row the line
        // ends at the '='.
        fgInsereLinhaSecao(lista, kEspecificos, descricao + u'=' + (temLinha ? linhas.field(valor).asString() : QString()));
        break;
    default:
        break;
    }
}

// Whether a model name stays inside the models folder, as the e-mail merge checks its
// models: not empty, not absolute, no ".." among its parts (either separator).
bool modeloNaPasta(const QString &modelo)
{
    QString nome = modelo.trimmed();
    nome.replace(u'\\', u'/');
    // Whole parts are compared, so "sub\..\x.docx" is refused while "a..b.docx" passes.
    // Backslashes are turned into slashes first so that both spellings split alike.
    return !nome.isEmpty() && !nome.startsWith(u'/') && !nome.split(u'/').contains(QStringLiteral(".."));
}

// The builder names the result as the system always did (".DOC"); "DocSaida=" of the
// general section names the file that is actually written.
void corrigeDocSaida(QStringList &lista, const QString &nomeResultado)
{
    static const QString chave = QStringLiteral("DocSaida=");
    QString secao;
    // The loop remembers the last header seen, so a "DocSaida=" line in another section is not
    // touched. With the result "AB12.docx", "DocSaida=AB12.DOC" becomes "DocSaida=AB12.docx".
    for (QString &linha : lista) {
        if (linha.startsWith(u'[') && linha.endsWith(u']'))
            secao = linha;
        else if (secao == kGerais && linha.startsWith(chave))
            linha = chave + nomeResultado;
    }
}

void geraDocumento(Contrato contrato, Query &parametrosModelo, const QString &modelo, int copias, int chave,
                   const QString &dirResultado, const ConstrutorDocumento &construtor, QWidget *janela)
{
    // An empty folder means diretorioParametro has already shown its message, so the run ends
    // quietly.
    if (dirResultado.isEmpty())
        return;
    PoolQuery q;
    const QString dirModelos = diretorioParametro("PRM_DES_DIR_MOD");
    if (dirModelos.isEmpty())
        return;
    // The file holds the contract's values (web passwords among them): it lives only for the
    // run, whatever its outcome (a failing builder included).
    struct ApagaParametros
    {
        // Declared before the builder is called, so the removal happens on every way out from here
        // on, exceptions included. Removing a file that was not written yet merely fails without
        // effect.
        ~ApagaParametros() { QFile::remove(word::parameterFilePath()); }
    } apagaParametros;
    QStringList lista;
    // The builder does two jobs in one call: it fills the list and returns the result name. The
    // line with the old extension can therefore be corrected only after it.
    const QString nomeResultado = fgNomeResultadoDocx(construtor(janela, lista));
    corrigeDocSaida(lista, nomeResultado);
    // A symbolic link under the model's name that leads out of the folder is no model of it.
    if (!modeloNaPasta(modelo) || files::fileInFolder(dirModelos, modelo).isEmpty())
        throw word::WordError(QStringLiteral("O modelo \"") + modelo + QStringLiteral("\" não está na pasta dos modelos: ")
                              + dirModelos);

    if (!parametrosModelo.active())
        parametrosModelo.open();
    // The caller's query may stand on any row, so the loop rewinds it. For each parameter the pool
    // query is closed before it gets new SQL and new values.
    for (parametrosModelo.first(); !parametrosModelo.eof(); parametrosModelo.next()) {
        q->close();
        if (contrato == Contrato::Administracao) {
            q->sql(QStringLiteral("SELECT * FROM TAB_PCA WHERE PAR_ISN = :pParIsn AND CTA_ISN = :pCtaIsn "
                                  "ORDER BY PCA_NUM_SEQ"));
            q->param(QStringLiteral("pCtaIsn")) = chave;
        } else {
            q->sql(QStringLiteral("SELECT * FROM TAB_PCL WHERE PAR_ISN = :pParIsn AND CON_ISN = :pConIsn "
                                  "ORDER BY PCL_NUM_SEQ"));
            q->param(QStringLiteral("pConIsn")) = chave;
        }
        q->param(QStringLiteral("pParIsn")) = parametrosModelo.field(QStringLiteral("PAR_ISN")).asInteger();
        q->open();
        adicionaParametro(lista, contrato, parametrosModelo.field(QStringLiteral("PAR_TIP")).asInteger(),
                          parametrosModelo.field(QStringLiteral("PAR_DES")).asString(), *q);
    }
    q->close();

    word::writeWorkFile(word::parameterFilePath(), lista);
    const QString resultado = dirResultado + nomeResultado;
    // An older result stays until the new one is written whole: an unreadable model or a
    // failed save leaves it as it was.
    const auto anterior = files::fileStamp(resultado);

    std::unique_ptr<word::Application> app = word::createApplication();
    try {
        // The order counts: the template is opened before its macros are run, and the variables
        // are added after ResetaVariaveis and before ProcessaModeloDoc, which works with them.
        app->open(dirModelos + word::kMacroTemplate);
        app->run(QStringLiteral("ResetaVariaveis"));
        app->addVariable(QStringLiteral("Modelo"), dirModelos + modelo);
        app->addVariable(QStringLiteral("Resultado"), resultado);
        app->addVariable(QStringLiteral("Senha"), gPrmDesSenCtr);
        app->run(QStringLiteral("ProcessaModeloDoc"));
        const auto atual = files::fileStamp(resultado);
        // A missing file or an unchanged stamp both mean that nothing was written. When there was
        // no earlier result, the stamp of a new file differs from the empty one.
        if (!atual || atual == anterior) {
            ui::showMessage(QStringLiteral("O documento não foi gerado em: ") + resultado, QStringLiteral("Atenção"),
                            ui::Icon::Error);
        } else {
            ui::showMessage(QStringLiteral("O documento foi salvo em: ") + resultado, QStringLiteral("Atenção"),
                            ui::Icon::Information);
            if (ui::ask(QStringLiteral("Deseja imprimir documento agora?"), QStringLiteral("Atenção"),
                        ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
                == ui::Answer::Yes)
                for (int i = 0; i < copias; ++i)
                    app->run(QStringLiteral("ImprimeResultado"));
        }
    } catch (...) {
        // The application is closed on the failing path as well as the normal one, and the error
        // then goes on to the caller.
        app->quit();
        throw;
    }
    app->quit();
}

} // namespace

QString fgNomeResultadoDocx(const QString &nome)
{
    // The comparison ignores case and the last four characters are replaced: "AB12.doc" gives
    // "AB12.docx". A name with another ending is returned unchanged.
    if (nome.endsWith(QStringLiteral(".DOC"), Qt::CaseInsensitive))
        return nome.chopped(4) + QStringLiteral(".docx");
    return nome;
}

void fgGeraDocumentoContratoAd(Query &parametrosModelo, Query &segundaQuery, const QString &modelo, int copias,
                               int ctaIsn, const ConstrutorDocumento &construtor, QWidget *janela)
{
    geraDocumento(Contrato::Administracao, parametrosModelo, modelo, copias, ctaIsn,
                  diretorioParametro("PRM_DES_DIR_ADM"), construtor, janela);
}

void fgGeraDocumentoContratoLV(Query &parametrosModelo, Query &segundaQuery, const QString &modelo, int copias,
                               int conIsn, int tipo, const ConstrutorDocumento &construtor, QWidget *janela)
{
    // The kind is checked before any folder is looked up, so an unknown one gets a single message
    // and nothing is started.
    if (tipo != 2 && tipo != 3) {
        ui::showMessage(QStringLiteral("Tipo de contrato indeterminado!"), QStringLiteral("Atenção"), ui::Icon::Error);
        return;
    }
    geraDocumento(Contrato::LocacaoVenda, parametrosModelo, modelo, copias, conIsn,
                  diretorioParametro(tipo == 2 ? "PRM_DES_DIR_VEN" : "PRM_DES_DIR_ALU"), construtor, janela);
}
