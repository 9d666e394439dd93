/*
 * Turns passwords into text in three unrelated ways: a reversible scramble, a one-way libsodium
 * hash, and a web password derived from a person's data. The scramble and its inverse draw on one
 * key stream, so any change to the seed makes texts already stored unreadable. The hash pair goes
 * through one lazy start of libsodium, while the web password and the user key read the private
 * settings on each call. Failures come back as an empty text, false or no value, so callers must
 * test the result before they store it.
 */
#include "core/text/passwords.h"

#include "platform/settings/private_settings.h"

#include "core/text/text_helpers.h"
#include "platform/text/cp1252.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <sodium.h>

namespace {

constexpr int kTamanhoMaximoSenha = 127;
constexpr int kTamanhoSenhaWeb = 8;
// The 32 entries let five bits pick any character without a remainder, and their order is part of
// the result: moving one changes web passwords already handed out.
constexpr char kTabelaSenhaWeb[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
static_assert(sizeof(kTabelaSenhaWeb) - 1 == 32);
constexpr char kPrefixoHash[] = "$argon2id$";

QByteArray keyStream(quint16 chave, qsizetype length)
{
    QByteArray out;
    // Each SHA-256 block yields 32 bytes, so a 127-byte password takes four blocks and the last
    // one is cut. An empty text takes none.
    for (quint8 block = 0; out.size() < length; ++block) {
        QByteArray seed("VELMARO/USU_SEN");
        seed.append(char(chave >> 8)).append(char(chave & 0xFF)).append(char(block));
        out += QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
    }
    return out.left(length);
}

// The length in front keeps neighbouring fields apart: 1 and "23" give "1:12:23", while 12 and "3"
// give "2:121:3".
QByteArray withLength(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size()) + ':' + bytes;
}

bool sodiumPronto()
{
    // sodium_init answers 1 when the library was already started, so only a negative result is a
    // failure. The static runs it once, even with several threads.
    static const bool pronto = sodium_init() >= 0;
    return pronto;
}

// The bytes of a password, wiped when they are no longer needed.
struct BytesSenha
{
    explicit BytesSenha(const QString &senha) : bytes(senha.toUtf8()) {}
    ~BytesSenha() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
    QByteArray bytes;
};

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
    // QByteArray::fromHex skips characters it does not know instead of failing, so they have to be
    // refused before it.
    for (QChar c : hex)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return {};
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const QByteArray key = keyStream(chave, bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i]);
    return fromCp1252(bytes);
}

QString fgHashSenha(const QString &senha)
{
    if (!sodiumPronto())
        return {};
    const BytesSenha b(senha);
    char saida[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(saida, b.bytes.constData(), quint64(b.bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(saida);
}

bool fgEhHashSenha(const QString &guardada)
{
    return guardada.trimmed().startsWith(QLatin1String(kPrefixoHash));
}

bool fgConfereHashSenha(const QString &senha, const QString &guardada)
{
    if (!fgEhHashSenha(guardada) || !sodiumPronto())
        return false;
    const QByteArray forma = guardada.trimmed().toLatin1();
    // The verifier reads a zero-terminated text that must fit the library's buffer with its
    // terminator, hence the refusal at exactly that size too.
    if (forma.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const BytesSenha b(senha);
    return crypto_pwhash_str_verify(forma.constData(), b.bytes.constData(), quint64(b.bytes.size())) == 0;
}

bool fgSegredoSenhaWebDefinido()
{
    return privateSettings().webPasswordSecret.size() >= kTamanhoMinimoSegredoWeb;
}

QString fgEmbaralhaTexto(int chave, const QString &texto, const QString &digitos)
{
    if (!fgSegredoSenhaWebDefinido())
        return {};
    QByteArray input("VELMARO/PES_DES_SEN;");
    input += withLength(QByteArray::number(chave));
    input += withLength(texto.trimmed().toUpper().toUtf8());
    input += withLength(fgSomenteDigitos(digitos).toUtf8());
    const QByteArray hash = QMessageAuthenticationCode::hash(input, privateSettings().webPasswordSecret.toUtf8(),
                                                             QCryptographicHash::Sha256);
    QString out;
    // Each of the first eight hash bytes gives its low five bits: 0x45 is 69, 69 & 31 is 5, and
    // entry 5 is "F".
    for (int i = 0; i < kTamanhoSenhaWeb; ++i)
        out += QChar(kTabelaSenhaWeb[quint8(hash.at(i)) & 31]);
    return out;
}

std::optional<quint16> fgChaveSenhaUsuario()
{
    const int chave = privateSettings().userPasswordKey;
    // A number beyond 16 bits counts as not set; cast directly, 70000 would silently become key
    // 4464.
    if (chave <= 0 || chave > 0xFFFF)
        return std::nullopt;
    return quint16(chave);
}
