/*
 * Fills a report's picture element with the logo, then adjusts the preview window.
 * fgCarregaLogomarca picks the source and hands the element to one of two loaders, which decode
 * into a local image and assign it as their last step. Both signal failure by throwing, and the
 * one catch turns that into a log line, so the preview step still runs after a failed load.
 */
#include "core/dialogs/logo.h"

#include "core/dialogs/report_preview.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <stdexcept>

namespace {

// The picture kept in the parameters table, read again through the data module's query.
void carregaDoBanco(ImagemRelatorio &imagem)
{
    if (!DM_GER)
        throw std::runtime_error("módulo de dados não criado");
    Query &q = DM_GER->qryDadosEmp;
    q.close();
    q.setDatabaseName(Database::MainConnectionName);
    q.open();
    const QByteArray bytes = q.field(QStringLiteral("PRM_IMG_LOG")).asBytes();
    // An empty field is no error: decoding is skipped and a null image replaces the previous
    // picture.
    QImage picture;
    if (!bytes.isEmpty() && !picture.loadFromData(bytes))
        throw std::runtime_error("a imagem gravada em PRM_IMG_LOG não é uma imagem válida");
    imagem.picture = picture;
}

void carregaDoArquivo(ImagemRelatorio &imagem, const QString &arquivo)
{
    imagem.autoSize = false;
    imagem.stretch = false;
    QImage picture;
    if (!picture.load(arquivo))
        throw std::runtime_error(QString(QStringLiteral("não foi possível ler a imagem ") + arquivo).toStdString());
    imagem.picture = picture;
}

} // namespace

void fgCarregaLogomarca(ImagemRelatorio &imagem, int tipo)
{
    try {
        // The small-logo name decides first: while it is empty, kind 1 reads the database even if
        // a medium file is named.
        if (gPr5DesArqLogoPeq.isEmpty())
            carregaDoBanco(imagem);
        else if (tipo == 0)
            carregaDoArquivo(imagem, gPr5DesArqLogoPeq);
        else if (tipo == 1 && !gPr5DesArqLogoMed.isEmpty())
            carregaDoArquivo(imagem, gPr5DesArqLogoMed);
        else
            carregaDoBanco(imagem);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando logomarca da empresa .. ") + QString::fromUtf8(e.what()));
    }
    // The logo is loaded from the preview event of the reports.
    fgAjustaPreviewRelatorio();
}
