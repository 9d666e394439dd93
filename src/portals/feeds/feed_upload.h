#pragma once
// The upload every portal feed shares: the local feed checked, the status texts shown, the
// file stored under the portal's remote name, and the portal's own boxes and log lines for
// each way it can end. The password goes to the FTP client alone.

#include "platform/net/ftp_client.h"

#include <QString>
#include <functional>

struct EnvioFeed
{
    QString host;                 // "host" or "host:port"; port 21 when none is given
    QString usuario;
    QString senha;                // never logged or shown
    bool viaProxy = false;        // through PR2_DES_PROXY / PR2_NUM_PORT_PROXY when one is set
    QString pastaRemota;          // empty: no change of folder
    QString arquivoLocal;         // local path of the feed
    QString nomeRemoto;
    FtpAllo allo = FtpAllo::Required;
    QString textoEnviando = QStringLiteral("Enviando Arquivo para área remota .. Aguarde !!");
    QString textoErroTransferencia = QStringLiteral("Erro na conexão !!");
    QString textoSucesso = QStringLiteral("FTP executado com sucesso !!");
    QString legendaSucesso = QStringLiteral("Processamento finalizado !!");
    QString textoArquivoAusente;  // empty: "Arquivo "<name>" não existe no caminho especificado .."
    bool caixaSucesso = true;     // the success box; without it the caller reports the success
    bool logaConexao = false;     // a connection failure also goes to the log
    bool mensagemTrocaPasta = false;   // a refused change of folder has its own message and log line
};

// The client settings of a portal account; "host:port" gives the port.
FtpSettings fgConfiguracaoFtpFeed(const QString &host, const QString &usuario, const QString &senha, bool viaProxy);

// Sends the feed; true when it was stored. `status` receives each status text ("" clears).
bool fgEnviaFeedFtp(const EnvioFeed &envio, const std::function<void(const QString &)> &status);
