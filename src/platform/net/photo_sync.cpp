/*
 * Lists the remote folder once, then takes the photos in the order given and uploads those that
 * fgFotoPrecisaEnvio finds missing or of another size. One FtpClient serves the listing and the
 * uploads, and what happens to a photo is told through the callbacks in eventos, which may each be
 * left unset.
 */
#include "platform/net/photo_sync.h"

#include <QFile>
#include <QFileInfo>

bool fgFotoPrecisaEnvio(const QList<FtpEntry> &listagem, const QString &remoteName, qint64 tamanhoLocal)
{
    // The first entry with the name decides by size alone: for "A.JPG" of 500 bytes, a local
    // "a.jpg" of 500 is skipped and one of 501 is sent.
    for (const FtpEntry &e : listagem)
        if (e.name.compare(remoteName, Qt::CaseInsensitive) == 0)
            return e.size != tamanhoLocal;
    return true;
}

int fgEnviaFotosFtp(const FtpSettings &conf, const QString &pastaRemota, const QList<FotoRemota> &fotos,
                    const EventosEnvioFotos &eventos)
{
    if (fotos.isEmpty())
        return 0;
    const FtpClient cliente(conf);
    // Listed beside the event loop, as the photos are sent: a slow or endless listing
    // leaves the window painted and answering.
    const FtpListing listagem = cliente.listServingEvents(pastaRemota);
    if (!listagem.result.ok && eventos.Mensagem)
        eventos.Mensagem(QStringLiteral("Pasta remota não listada (") + listagem.result.message()
                         + QStringLiteral("): todas as fotos serão enviadas"));
    const QList<FtpEntry> remotos = listagem.result.ok ? listagem.files : QList<FtpEntry>();
    int enviadas = 0;
    for (const FotoRemota &foto : fotos) {
        if (eventos.Parar && eventos.Parar())
            break;
        QFile arquivo(foto.localPath);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            if (eventos.Falha)
                eventos.Falha(foto, arquivo.errorString());
            continue;
        }
        const qint64 tamanho = arquivo.size();
        // Opened only to prove it readable and take its size; the upload is given the path, not
        // this handle.
        arquivo.close();
        if (!fgFotoPrecisaEnvio(remotos, foto.remoteName, tamanho)) {
            if (eventos.Presente)
                eventos.Presente(foto);
            continue;
        }
        if (eventos.Mensagem)
            eventos.Mensagem(QStringLiteral("Enviando arquivo ") + foto.remoteName);
        FtpUpload envio;
        envio.localPath = foto.localPath;
        envio.remoteDir = pastaRemota;
        envio.remoteName = foto.remoteName;
        const FtpResult r = cliente.uploadServingEvents(envio);
        if (!r.ok) {
            if (eventos.Falha)
                eventos.Falha(foto, r.message());
            continue;
        }
        // Photos skipped or failed do not count: with the first of three already there, Enviada
        // gets 1 and then 2.
        ++enviadas;
        if (eventos.Enviada)
            eventos.Enviada(enviadas);
    }
    return enviadas;
}
