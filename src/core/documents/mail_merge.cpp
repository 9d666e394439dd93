/*
 * Writes records to the merge data file and runs the merge macro over it to produce the document
 * the user named. The two steps are separate calls that meet only in that file, so the data must
 * be written before fgExecutaMalaDireta runs. Whether the document was made is read from the
 * destination's file stamp.
 */
#include "core/documents/mail_merge.h"

#include "core/lookups/lookups_accounts.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/files/path_map.h"
#include "platform/files/safe_writer.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/messages.h"
#include "platform/word/word_application.h"
#include "platform/word/work_files.h"

#include <QFile>
#include <QFileInfo>

void fgGravaArquivoMalaDireta(const QStringList &campos, const QVector<QStringList> &registros)
{
    QStringList linhas;
    linhas << QStringLiteral("[LISTACAMPOS]") << campos << QStringLiteral("[DADOSMALADIRETA]");
    // The field count rules, not the record's length: with three fields, a record of two values
    // gives a third, empty line, and a fourth value would be ignored. The lines of later records
    // thus stay aligned.
    for (const QStringList &registro : registros)
        for (qsizetype i = 0; i < campos.size(); ++i)
            linhas << registro.value(i);
    word::writeWorkFile(word::mergeDataFilePath(), linhas);
}

bool fgDestinoMalaDiretaValido(const QString &destino)
{
    if (!destino.trimmed().isEmpty() && !QFileInfo(destino).isDir())
        return true;
    ui::showMessage(QStringLiteral("Escolha o arquivo de destino da mala direta."), QStringLiteral("Atenção"),
                    ui::Icon::Warning);
    return false;
}

bool fgExecutaMalaDireta(const QString &destino)
{
    if (!fgDestinoMalaDiretaValido(destino))
        return false;
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
    if (!pasta.ok()) {
        fgGravaLog(fgCarimbo() + u' ' + pasta.error);
        ui::showMessage(pasta.error, QStringLiteral("Atenção"), ui::Icon::Error);
        return false;
    }
    QString saida = pasta.path;
    if (!saida.endsWith(u'/'))
        saida += u'/';
    // From here on the data file goes on every exit, even an exception, unless the setting keeps
    // it. A refused destination or an unresolved folder returns earlier and leaves it in place.
    struct ApagaDados
    {
        ~ApagaDados()
        {
            if (!privateSettings().keepMergeData)
                QFile::remove(word::mergeDataFilePath());
        }
    } apagaDados;

    // A document already under the name stays until the new one is written whole.
    const auto anterior = files::fileStamp(destino);
    std::unique_ptr<word::Application> app = word::createApplication();
    try {
        app->open(saida + QStringLiteral("MalaDireta.docx"));
        app->open(saida + word::kMacroTemplate);
        app->run(QStringLiteral("ResetaVariaveis"));
        app->addVariable(QStringLiteral("Resultado"), destino);
        app->run(QStringLiteral("GeraArqOrigemDados"));
    } catch (...) {
        // The application must be closed before the error travels on, or it would be left running.
        app->quit();
        throw;
    }
    app->quit();
    const auto atual = files::fileStamp(destino);
    // An existing document with the same stamp as before counts as not written.
    if (!atual || atual == anterior) {
        ui::showMessage(QStringLiteral("O documento não foi gerado em: ") + destino, QStringLiteral("Atenção"),
                        ui::Icon::Error);
        return false;
    }
    ui::showMessage(QStringLiteral("O documento foi salvo em: ") + destino, QStringLiteral("Atenção"),
                    ui::Icon::Information);
    return true;
}
