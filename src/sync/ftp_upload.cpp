#include "sync/ftp_upload.h"

#include "core/dialogs/wait_window.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

FtpSettings fgConfiguracaoFtpBI()
{
    const PrivateSettings &p = privateSettings();
    FtpSettings s;
    s.host = p.ftpHost;
    s.port = p.ftpPort;
    s.user = p.ftpUser;
    s.password = p.ftpPassword;
    s.connectTimeoutSeconds = p.ftpConnectTimeoutSeconds;
    s.replyTimeoutSeconds = p.ftpReplyTimeoutSeconds;
    s.stallTimeoutSeconds = p.ftpStallTimeoutSeconds;
    return s;
}

bool EnviaArquivoFTP(const QString &caminhoArquivo)
{
    return EnviaArquivoFTP(caminhoArquivo, fgConfiguracaoFtpBI());
}

bool EnviaArquivoFTP(const QString &caminhoArquivo, const FtpSettings &configuracao)
{
    const QString nome = QFileInfo(caminhoArquivo).fileName();
    const QString cnpj = gCnpjEmpresa.trimmed();

    FtpUpload envio;
    envio.localPath = caminhoArquivo;
    envio.remoteDir = cnpj.isEmpty() ? QString() : u'/' + cnpj;
    // The server keeps the extracts in lower case.
    envio.remoteName = nome.toLower();

    // A server that is not configured is told at once; any other upload shows the wait
    // window, painted before the connection starts, and the window keeps being served
    // (painted, the run's buttons answered) while the server is reached.
    const FtpClient cliente(configuracao);
    FtpResult r;
    if (configuracao.host.trimmed().isEmpty()) {
        r = cliente.upload(envio);
    } else {
        const bool janelas = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
        if (janelas)
            fgMostraProcessando();
        const auto fecha = qScopeGuard([janelas] {
            if (janelas)
                fgFechaProcessando();
        });
        r = cliente.uploadServingEvents(envio);
    }
    if (r.stage == FtpStage::None)
        return true;
    // Every failure leaves its line in the system log, whatever else the user is shown.
    fgGravaLog(fgCarimbo() + QStringLiteral(" Erro enviando arquivo ") + nome + QStringLiteral(".. ")
               + (r.stage == FtpStage::LocalFile ? r.error : r.message()));
    switch (r.stage) {
    case FtpStage::None:
        return true;
    case FtpStage::Connect:
        ui::showPlain(QStringLiteral("Erro na conexão FTP !! ") + r.message());
        return false;
    case FtpStage::LocalFile:
        fgMostraMensagem(QStringLiteral("Arquivo ") + caminhoArquivo + QStringLiteral(" não existe no caminho especificado "),
                         QStringLiteral("Arquivo não encontrado !!"), 3);
        return false;
    case FtpStage::Store:
        fgMostraMensagem(QStringLiteral("Erro no ftp de ") + nome + u' ' + r.message(), QStringLiteral("Erro!!"), 4);
        return false;
    case FtpStage::ChangeDir:
    case FtpStage::Transfer:
        break;
    }
    return false;
}
