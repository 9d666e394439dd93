#pragma once
// The upload of a finished extract to the BI service: one FTP connection per file, into
// the agency's own directory on the server (named after its CPF/CNPJ), replacing the file
// there. The main window offers it as its EnviaArquivoFTP and the update run calls it
// once per extract built completely.

#include "platform/net/ftp_client.h"

#include <QString>

// The BI service's server, account and connection time-out, from the private settings.
FtpSettings fgConfiguracaoFtpBI();

// Sends the file at that path as its lower-cased name into "/" + the agency's CPF/CNPJ
// (gCnpjEmpresa, blanks trimmed; its start directory when there is none), which must exist
// on the server. True when the file was stored. Every failure is reported here: a failed
// connection or login in a plain message, a missing local file or a refused store in an
// error box, anything else (a missing remote directory, a lost connection) in the system
// log only. A server not configured is told at once; otherwise the wait window "Processando
// ... Aguarde !!" is painted before the connection starts and the program's windows go on
// being painted and answering while the server is reached (the upload runs on a thread of
// its own, within the FTP time-outs).
bool EnviaArquivoFTP(const QString &caminhoArquivo);
bool EnviaArquivoFTP(const QString &caminhoArquivo, const FtpSettings &configuracao);
