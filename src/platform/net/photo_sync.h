#pragma once
// Photos sent to a portal's FTP folder next to its feed: the remote folder is listed once,
// and a photo whose name is there (compared without regard to case) with the same size is
// not sent again; any other is stored under the name given, replacing the old copy only
// once the new one is complete.
//
//   EventosEnvioFotos ev;
//   ev.Mensagem = [&](const QString &linha) { memo->appendPlainText(linha); };
//   const int enviadas = fgEnviaFotosFtp(conf, pasta, fotos, ev);

#include "platform/net/ftp_client.h"

#include <QList>
#include <QString>
#include <functional>

struct FotoRemota
{
    QString localPath;    // an existing local file
    QString remoteName;   // the name it gets on the server, kept in its case
};

struct EventosEnvioFotos
{
    std::function<void(const QString &linha)> Mensagem;    // "Enviando arquivo " + name
    std::function<void(int enviadas)> Enviada;             // after each stored photo
    std::function<void(const FotoRemota &foto, const QString &erro)> Falha;
    // Asked before each photo: true stops the upload there.
    std::function<bool()> Parar;
    // A photo the folder already holds with the same size (not sent).
    std::function<void(const FotoRemota &foto)> Presente;
};

// What a listing says of one photo: send it or not.
bool fgFotoPrecisaEnvio(const QList<FtpEntry> &listagem, const QString &remoteName, qint64 tamanhoLocal);

// Sends the photos into the remote folder (empty: the account's start folder); a listing
// that cannot be read (refused, or longer than its limit) counts as an empty folder and is
// said through Mensagem, a photo that fails goes to Falha and the rest go on. The listing
// and each upload run beside the event loop. Answers the number stored.
int fgEnviaFotosFtp(const FtpSettings &conf, const QString &pastaRemota, const QList<FotoRemota> &fotos,
                    const EventosEnvioFotos &eventos);
