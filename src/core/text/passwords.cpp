#include "core/text/passwords.h"

#include "platform/settings/private_settings.h"

#include "core/text/text_helpers.h"
#include "platform/text/cp1252.h"

#include <QCryptographicHash>

namespace {

constexpr int kTamanhoMaximoSenha = 127;
constexpr int kTamanhoSenhaWeb = 8;
constexpr char kTabelaSenhaWeb[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
static_assert(sizeof(kTabelaSenhaWeb) - 1 == 32);

QByteArray keyStream(quint16 chave, qsizetype length)
{
    QByteArray out;
    for (quint8 block = 0; out.size() < length; ++block) {
        QByteArray seed("VELMARO/USU_SEN");
        seed.append(char(chave >> 8)).append(char(chave & 0xFF)).append(char(block));
        out += QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
    }
    return out.left(length);
}

QByteArray withLength(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size()) + ':' + bytes;
}

} // namespace

QString fgCifraSenha(const QString &senha, quint16 chave)
{
    QByteArray bytes = toCp1252(senha.left(kTamanhoMaximoSenha));
    const QByteArray key = keyStream(chave, bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i]);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString fgDecifraSenha(const QString &cifra, quint16 chave)
{
    const QString hex = cifra.trimmed();
    if (hex.size() % 2 != 0)
        return {};
    for (QChar c : hex)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return {};
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const QByteArray key = keyStream(chave, bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i]);
    return fromCp1252(bytes);
}

QString fgEmbaralhaTexto(int chave, const QString &texto, const QString &digitos)
{
    QByteArray input("VELMARO/PES_DES_SEN;");
    input += withLength(QByteArray::number(chave));
    input += withLength(texto.trimmed().toUpper().toUtf8());
    input += withLength(fgSomenteDigitos(digitos).toUtf8());
    const QByteArray hash = QCryptographicHash::hash(input, QCryptographicHash::Sha256);
    QString out;
    for (int i = 0; i < kTamanhoSenhaWeb; ++i)
        out += QChar(kTabelaSenhaWeb[quint8(hash.at(i)) & 31]);
    return out;
}

quint16 fgChaveSenhaUsuario()
{
    return quint16(privateSettings().userPasswordKey);
}
