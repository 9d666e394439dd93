// Photos against a real FTP server: the listing with sizes, a photo already there with the
// same size (any case of its name) left alone, another size replaced under the name given
// in its own case, and a file that cannot be read reported while the rest go on.

#include "support/ftp_server.h"

#include "platform/net/photo_sync.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The path comes back even when the file could not be opened, so a failed write shows later as a
// photo that cannot be read. The file lives in the temporary folder, so that folder must outlast
// the upload that uses the path.
QString fotoLocal(const QTemporaryDir &pasta, const char *nome, const QByteArray &dados)
{
    const QString caminho = pasta.filePath(QString::fromLatin1(nome));
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(dados);
    return caminho;
}

} // namespace

TEST(PhotoSyncTest, ListingComparesNamesWithoutCaseAndSizes)
{
    const QList<FtpEntry> lista{{QStringLiteral("A.JPG"), 10}, {QStringLiteral("b.jpg"), 5}};
    // The name matches A.JPG without regard to case and the size is the same 10, so nothing needs
    // sending.
    EXPECT_FALSE(fgFotoPrecisaEnvio(lista, QStringLiteral("a.jpg"), 10));
    EXPECT_TRUE(fgFotoPrecisaEnvio(lista, QStringLiteral("a.jpg"), 11));
    // A size of 5 is in the listing, but under b.jpg: a size counts only together with its name.
    EXPECT_TRUE(fgFotoPrecisaEnvio(lista, QStringLiteral("c.jpg"), 5));
    EXPECT_TRUE(fgFotoPrecisaEnvio({}, QStringLiteral("b.jpg"), 5));
}

TEST(PhotoSyncTest, SendsOnlyWhatIsMissingOrChangedKeepingTheCase)
{
    FtpServer ftp;
    ftp.addAccount({QStringLiteral("fotos"), QStringLiteral("segredo")});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    ftp.makeDir(QStringLiteral("img"));
    // Five bytes, like the local "abcde" but with other contents, so the check at the end can tell
    // a photo left alone from one sent again.
    ftp.putFile(QStringLiteral("img/igual.jpg"), "12345");
    // The old contents are 17 bytes and the new ones 4, so a replacement that failed to cut the
    // old file would leave a tail behind.
    ftp.putFile(QStringLiteral("img/Mudou.JPG"), "antigo-mais-longo");
    // Not a photo, yet it counts in the listing: the three files expected below include it.
    ftp.putFile(QStringLiteral("img/outra.txt"), "x");

    const FtpListing lista = FtpClient(ftp.settingsFor(QStringLiteral("fotos"))).list(QStringLiteral("img"));
    ASSERT_TRUE(lista.result.ok) << lista.result.message().toStdString();
    EXPECT_EQ(lista.files.size(), 3);

    QTemporaryDir pasta;
    // The photo with no local file stands before the last one on purpose: Nova.jpg can only arrive
    // if the upload goes on after the failure.
    const QList<FotoRemota> fotos{
        {fotoLocal(pasta, "igual.jpg", "abcde"), QStringLiteral("IGUAL.jpg")},   // same size: stays
        {fotoLocal(pasta, "Mudou.JPG", "novo"), QStringLiteral("Mudou.JPG")},    // other size: replaced
        {pasta.filePath(QStringLiteral("sumiu.jpg")), QStringLiteral("sumiu.jpg")},
        {fotoLocal(pasta, "nova.jpg", "n"), QStringLiteral("Nova.jpg")},
    };
    QStringList mensagens, falhas;
    QList<int> contagem;
    EventosEnvioFotos ev;
    ev.Mensagem = [&](const QString &l) { mensagens << l; };
    // The number passed is a running count of photos sent, not a position in the list: Mudou.JPG
    // is second in the list and reports 1, Nova.jpg is fourth and reports 2.
    ev.Enviada = [&](int n) { contagem << n; };
    ev.Falha = [&](const FotoRemota &f, const QString &) { falhas << f.remoteName; };
    // Of four photos, one is skipped for its equal size and one cannot be read, which leaves 2
    // sent.
    EXPECT_EQ(fgEnviaFotosFtp(ftp.settingsFor(QStringLiteral("fotos")), QStringLiteral("img"), fotos, ev), 2);
    // A photo that is skipped or cannot be read is not announced as being sent; the unreadable one
    // goes to Falha instead.
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Enviando arquivo Mudou.JPG"), QStringLiteral("Enviando arquivo Nova.jpg")}));
    EXPECT_EQ(contagem, (QList<int>{1, 2}));
    EXPECT_EQ(falhas, QStringList{QStringLiteral("sumiu.jpg")});
    EXPECT_EQ(ftp.fileContents(QStringLiteral("img/igual.jpg")), QByteArray("12345"));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("img/Mudou.JPG")), QByteArray("novo"));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("img/Nova.jpg")), QByteArray("n"));
    // The local file is nova.jpg and the remote name Nova.jpg: the upload must use the remote name
    // exactly as given, so nothing may appear under the local spelling.
    EXPECT_TRUE(ftp.fileContents(QStringLiteral("img/nova.jpg")).isEmpty());
}

TEST(PhotoSyncTest, AnUnreadableListingCountsAsAnEmptyFolder)
{
    FtpServer ftp;
    ftp.addAccount({QStringLiteral("fotos"), QStringLiteral("segredo")});
    ftp.addFault({QStringLiteral("MLSD"), QStringLiteral("refuse"), QString()});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    // Same name and same 3 bytes as the local photo below. With a readable listing it would be
    // skipped and the count would be 0, so the 1 expected at the end shows that the failed listing
    // was taken as empty.
    ftp.putFile(QStringLiteral("a.jpg"), "abc");
    EXPECT_FALSE(FtpClient(ftp.settingsFor(QStringLiteral("fotos"))).list(QString()).result.ok);
    QTemporaryDir pasta;
    const QList<FotoRemota> fotos{{fotoLocal(pasta, "a.jpg", "abc"), QStringLiteral("a.jpg")}};
    EXPECT_EQ(fgEnviaFotosFtp(ftp.settingsFor(QStringLiteral("fotos")), QString(), fotos, {}), 1);
}

// A listing that never ends is given up at its limit, saying so; the photo upload then goes
// on as with an empty folder, and says why.
TEST(PhotoSyncTest, AListingLongerThanItsLimitIsGivenUpSayingSo)
{
    FtpServer ftp;
    ftp.addAccount({QStringLiteral("fotos"), QStringLiteral("segredo")});
    ftp.addFault({QStringLiteral("MLSD"), QStringLiteral("endless"), QString()});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    FtpSettings s = ftp.settingsFor(QStringLiteral("fotos"));
    // 1024 * 1024 bytes is the 1 MB that the expected message names; the two must change together.
    s.maxListingBytes = 1024 * 1024;
    const QString limite = QStringLiteral("a listagem da pasta remota passou de 1 MB, o tamanho máximo "
                                          "(ftp/max_listing_mb ou ZORVAN_FTP_MAX_LISTING_MB)");
    QElapsedTimer clock;
    clock.start();
    const FtpListing lista = FtpClient(s).list(QString());
    // A generous bound on time. It is checked only once the call has returned, so a listing that
    // was never given up would hang here and not fail.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_FALSE(lista.result.ok);
    EXPECT_EQ(lista.result.stage, FtpStage::Transfer);
    EXPECT_EQ(lista.result.message(), limite);
    // Entries received before the limit are dropped, so a cut listing cannot be mistaken for a
    // whole one.
    EXPECT_TRUE(lista.files.isEmpty());

    QTemporaryDir pasta;
    QStringList mensagens;
    EventosEnvioFotos ev;
    ev.Mensagem = [&](const QString &l) { mensagens << l; };
    EXPECT_EQ(fgEnviaFotosFtp(s, QString(), {{fotoLocal(pasta, "a.jpg", "abc"), QStringLiteral("a.jpg")}}, ev), 1);
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Pasta remota não listada (") + limite
                                          + QStringLiteral("): todas as fotos serão enviadas"),
                                      QStringLiteral("Enviando arquivo a.jpg")}));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("a.jpg")), QByteArray("abc"));
}

// The photo upload lists the folder beside the event loop, as it sends: a server slow to
// list leaves the window's timers and paints served.
TEST(PhotoSyncTest, TheFolderIsListedWhileTheEventLoopGoesOn)
{
    FtpServer ftp;
    ftp.addAccount({QStringLiteral("fotos"), QStringLiteral("segredo")});
    ftp.addFault({QStringLiteral("MLSD"), QStringLiteral("silence"), QString()});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    FtpSettings s = ftp.settingsFor(QStringLiteral("fotos"));
    // The server stays silent on the listing, so this timeout is what ends it. Two seconds leave
    // room for about 40 ticks of the 50 ms timer, far more than the one the test needs.
    s.replyTimeoutSeconds = 2;
    int ticks = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&ticks] { ++ticks; });
    relogio.start(50);
    // Still -1 while no message has come, which lets the callback keep the tick count of the first
    // message only. That message comes when the listing has ended, before the photo is sent, so
    // ticks made during the sending do not count.
    int ticksAoListar = -1;
    QTemporaryDir pasta;
    EventosEnvioFotos ev;
    ev.Mensagem = [&](const QString &) {
        if (ticksAoListar < 0)
            ticksAoListar = ticks;
    };
    fgEnviaFotosFtp(s, QString(), {{fotoLocal(pasta, "a.jpg", "abc"), QStringLiteral("a.jpg")}}, ev);
    // A blocked event loop would leave 0 here, and an upload that gave no message would leave -1;
    // both fail.
    EXPECT_GT(ticksAoListar, 0);
}
