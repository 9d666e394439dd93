/*
 * Turns a visitor's key or a stored name into a path inside the images folder, and moves pictures
 * between QImage and disk. The JPEG is encoded whole in memory before the file writer is called,
 * so a failed encoding leaves the file on disk as it was.
 */
#include "people/visitors/visitor_photo.h"

#include "platform/files/safe_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

QString fgNomeFotoVisitante(int clpIsn)
{
    return QStringLiteral("vi") + QString::number(clpIsn) + QStringLiteral(".jpg");
}

QString fgCaminhoFotoVisitante(const QString &diretorio, const QString &nomeArquivo)
{
    if (diretorio.trimmed().isEmpty())
        return {};
    QString nome = nomeArquivo.trimmed();
    // "\vi12.jpg" becomes "vi12.jpg" here, while "a/b.jpg" keeps its inner separator and is
    // refused below.
    while (nome.startsWith(u'\\') || nome.startsWith(u'/'))
        nome.remove(0, 1);
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(u'/')
        || nome.contains(u'\\') || nome.contains(QChar(0)))
        return {};
    return QDir(diretorio).filePath(nome);
}

bool fgGravaFotoVisitante(const QImage &imagem, const QString &caminho, QString *erro)
{
    if (imagem.isNull()) {
        *erro = QStringLiteral("Imagem vazia");
        return false;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!imagem.save(&buffer, "JPG")) {
        *erro = QStringLiteral("Não foi possível gravar a imagem em ") + caminho;
        return false;
    }
    QString motivo;
    if (!files::writeFileSafely(caminho, jpeg, &motivo)) {
        *erro = QStringLiteral("Não foi possível gravar a foto ") + motivo;
        return false;
    }
    return true;
}

QImage fgLeFotoVisitante(const QString &arquivo, QString *erro)
{
    QImageReader leitor(arquivo);
    // Applies the orientation stored in the file, so a photo taken with the camera turned shows
    // upright.
    leitor.setAutoTransform(true);
    QImage imagem = leitor.read();
    if (imagem.isNull())
        *erro = leitor.errorString();
    return imagem;
}
