/*
 * Fills Word models from parameter lines, prints them, and uses this to produce the vacancy
 * notices of a contract. fgEmiteComunicadosDesocupacao calls GeraComunicadoDesocupacao and shows
 * the outcome. That method goes through the contract's properties and their owners, builds a
 * parameter list for each pair and passes it to ExecutaModeloWord, which runs Word once per call.
 * Failures travel as exceptions up to GeraComunicadoDesocupacao, which logs them and returns
 * false.
 */
#include "contracts/notices/vacancy_notice.h"

#include "core/contracts/person_relations.h"
#include "core/dates/dates.h"
#include "core/documents/contract_documents.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/settings/private_settings.h"
#include "platform/word/word_application.h"
#include "platform/word/word_error.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

// Plain joining, so `pasta` has to end with its separator already.
QString fgModeloDocxSaida(const QString &pasta, const QString &modelo)
{
    return pasta + fgNomeResultadoDocx(modelo);
}

// Throws on any failure and leaves reporting to the caller. `pasta` must end with a separator and
// hold both the model and the macro template. With `copias` 0 the document is filled but not
// printed.
void ExecutaModeloWord(const QStringList &parametros, const QString &pasta, const QString &modelo, int copias)
{
    QDir().mkpath(workFolder());
    // Both work files live only for the run, whatever its outcome.
    struct ApagaArquivosTrabalho
    {
        // Empty until the temporary file exists, so a run that fails earlier removes only the
        // parameter file. The object is declared before the first write and before `app`; the Word
        // object is therefore destroyed first, and the files are removed after it.
        QString resultado;
        ~ApagaArquivosTrabalho()
        {
            QFile::remove(word::parameterFilePath());
            if (!resultado.isEmpty())
                QFile::remove(resultado);
        }
    } apaga;
    word::writeWorkFile(word::parameterFilePath(), parametros);

    // A private name for the filled document, so the model itself is never written.
    {
        QTemporaryFile reserva(workFolder() + QStringLiteral("documento-XXXXXX.docx"));
        // Without this the file would be deleted at the end of the block. The block closes the
        // handle while the reserved name stays on disk for Word to write to; removing it is then
        // the task of `apaga`.
        reserva.setAutoRemove(false);
        if (!reserva.open())
            throw word::WordError(QStringLiteral("Não foi possível criar o documento de trabalho em ") + workFolder());
        apaga.resultado = reserva.fileName();
    }
    // A symbolic link under the model's name that leads out of the folder is no model of it.
    const QString arquivoModelo = files::fileInFolder(pasta, fgNomeResultadoDocx(modelo));
    if (arquivoModelo.isEmpty())
        throw word::WordError(QStringLiteral("O modelo ") + fgModeloDocxSaida(pasta, modelo)
                              + QStringLiteral(" não está na pasta de saída: é um atalho para fora dela"));

    std::unique_ptr<word::Application> app = word::createApplication();
    try {
        app->open(arquivoModelo);
        app->open(pasta + word::kMacroTemplate);
        // The order matters: the macro template is opened before its macros are run, and the
        // variables are added after the reset and before ProcessaModeloDoc.
        app->run(QStringLiteral("ResetaVariaveis"));
        app->addVariable(QStringLiteral("Modelo"), arquivoModelo);
        app->addVariable(QStringLiteral("NovoDoc"), QStringLiteral("Nao"));
        app->addVariable(QStringLiteral("Resultado"), apaga.resultado);
        app->run(QStringLiteral("ProcessaModeloDoc"));
        // Each copy is confirmed before the next one starts. If the second of three fails, the
        // first is already on paper and the third is not tried.
        for (int i = 0; i < copias; ++i) {
            app->run(QStringLiteral("ImprimeResultado"));
            if (!app->impressaoFeita())
                throw word::WordError(QStringLiteral("O documento não foi impresso."));
        }
    } catch (...) {
        // Word is closed on the error path too, or its process could stay behind; the exception
        // then goes on to the caller unchanged.
        app->quit();
        throw;
    }
    app->quit();
}

// Appends without clearing, so the caller passes a new list for each notice and adds the
// recipient's lines afterwards. An invalid `dataFim` still writes "SIS_DataSaida=" with nothing
// after it; 5 March 2024 gives "05/03/2024".
void MontaParametrosComunicado(QStringList &parametros, const QString &codigoContrato, const QDate &dataFim)
{
    parametros << QStringLiteral("[ParametrosEspecificos]");
    parametros << QStringLiteral("SIS_Contrato=") + codigoContrato;
    parametros << QStringLiteral("SIS_DataAtual=") + fgPegaNomeLocalidade(gIsnLocalidadeEmpresa) + QStringLiteral(", ")
                      + fgRemoveAcentos(fgFormataDataExtenso(fgPegaDataServidor()));
    parametros << QStringLiteral("SIS_DataSaida=") + (dataFim.isValid()
                                                          ? dataFim.toString(QStringLiteral("dd/MM/yyyy"))
                                                          : QString());
}

namespace {

// The output folder with its trailing separator; throws when the parameter names no folder.
QString pastaSaidaComunicados()
{
    const files::LocalPath dir = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
    if (!dir.ok())
        throw word::WordError(dir.error);
    // No folder is no folder: the models are never looked for at the root of the disk.
    if (dir.path.isEmpty())
        throw word::WordError(QStringLiteral("A pasta de saída do parâmetro PRM_DES_DIR_OUT não está informada"));
    QString p = dir.path;
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

} // namespace

// One document for each pair of property and owner: two properties with two owners each give four,
// and a person who owns both gets two. The first error ends the run, and notices printed before it
// stay printed. A contract without properties or owners prints nothing and still returns true.
bool GeraComunicadoDesocupacao(const clContrato &contrato, QString *motivo)
{
    try {
        PoolQuery imoveis;
        PoolQuery donos;
        const QString pasta = pastaSaidaComunicados();
        const QString modelo = QStringLiteral("ComunicadoDesocupacao.doc");
        const int copias = 1;

        const QString codigo = contrato.Descricao;
        // A zero date becomes an invalid QDate, which MontaParametrosComunicado writes as an empty
        // value.
        const QDate dataFim = isZeroDate(contrato.DataFim) ? QDate() : contrato.DataFim.date();

        imoveis->sql(QStringLiteral("SELECT IMO.* FROM TAB_UNC UNC LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                                    "WHERE UNC.CON_ISN = :pConIsn"));
        imoveis->param(QStringLiteral("pConIsn")) = contrato.Isn;
        imoveis->open();
        for (; !imoveis->eof(); imoveis->next()) {
            const int imoIsn = imoveis->field(QStringLiteral("IMO_ISN")).asInteger();
            // The inner query is used again for every property, so it is closed before its
            // statement and parameter are set anew. It is separate from `imoveis`, whose row is
            // still being read.
            donos->close();
            donos->sql(QStringLiteral("SELECT PES.* FROM TAB_PCT PCT LEFT JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN "
                                      "WHERE PCT.CTA_ISN = :pCtaIsn"));
            donos->param(QStringLiteral("pCtaIsn")) = imoveis->field(QStringLiteral("CTA_ISN")).asInteger();
            donos->open();
            for (; !donos->eof(); donos->next()) {
                QStringList parametros;
                MontaParametrosComunicado(parametros, codigo, dataFim);
                int destinatario = donos->field(QStringLiteral("PES_ISN")).asInteger();
                const int inventariante = fgPegaInventariantePessoa(destinatario);
                // When the owner has an administrator, the key is replaced before the lines below
                // are built, so name, address, CEP, city and state all come from that person. The
                // property line is not affected.
                if (inventariante >= 1)
                    destinatario = inventariante;
                parametros << QStringLiteral("SIS_Imovel=") + fgPegaEnderecoCompletoImovel(imoIsn);
                parametros << QStringLiteral("SIS_proprietario=") + fgPegaNomePessoa(destinatario);
                parametros << QStringLiteral("SIS_EndProp=") + fgPegaEnderecoBairroPessoa(destinatario);
                parametros << QStringLiteral("SIS_CepProp=") + fgFormataCEP(fgPegaCepPessoa(destinatario));
                parametros << QStringLiteral("SIS_CidadeProp=") + fgPegaCidadePessoa(destinatario);
                parametros << QStringLiteral("SIS_EstadoProp=") + fgPegaUfPessoa(destinatario);
                ExecutaModeloWord(parametros, pasta, modelo, copias);
            }
            donos->close();
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando comunicados de desocupação .. ") + QString::fromUtf8(e.what()));
        // The reason is optional; a caller that passes null gets only the result and the log
        // entry.
        if (motivo)
            *motivo = QString::fromUtf8(e.what());
        return false;
    }
}

bool fgEmiteComunicadosDesocupacao(const clContrato &contrato)
{
    QString motivo;
    const bool ok = GeraComunicadoDesocupacao(contrato, &motivo);
    QString texto = ok ? QStringLiteral("Todas os comunicados foram gerados !") : QStringLiteral("Comunicados não foram gerados!");
    // The reason goes on a line of its own, and only after a failure that has a text.
    if (!ok && !motivo.isEmpty())
        texto += u'\n' + motivo;
    fgMostraMensagem(texto, QStringLiteral("Atenção !!"), 1);
    return ok;
}
