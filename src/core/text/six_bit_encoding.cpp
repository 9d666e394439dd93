/*
 * Packs bytes into six-bit characters through a small bit buffer that survives between calls. The
 * file routine feeds blocks to the same encoder as the in-memory one, and only finish writes the
 * last partial character.
 */
#include "core/text/six_bit_encoding.h"

#include <QFile>

namespace {

constexpr char kAlfabeto[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
static_assert(sizeof kAlfabeto == 65);

} // namespace

void SixBitEncoder::add(QByteArrayView bytes)
{
    // Rounds up to whole characters: 1 byte reserves 2, 2 reserve 3, 3 reserve 4.
    m_text.reserve(m_text.size() + (bytes.size() * 4 + 2) / 3);
    for (const char byte : bytes) {
        m_bits = (m_bits << 8) | static_cast<unsigned char>(byte);
        m_count += 8;
        while (m_count >= 6) {
            m_count -= 6;
            m_text += QLatin1Char(kAlfabeto[m_bits >> m_count]);
            // Written bits are cleared so that the next shift leaves an index below 64.
            m_bits &= (1u << m_count) - 1;
        }
    }
}

QString SixBitEncoder::finish()
{
    // Byte 255 writes 63 ("/") and leaves two bits, 3; shifted left by 4 they give 48, "m".
    if (m_count > 0)
        m_text += QLatin1Char(kAlfabeto[m_bits << (6 - m_count)]);
    QString text = std::move(m_text);
    *this = SixBitEncoder();
    return text;
}

QString fgCodifica6Bits(QByteArrayView bytes)
{
    SixBitEncoder encoder;
    encoder.add(bytes);
    return encoder.finish();
}

QString fgCodificaArquivo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                .arg(path, file.errorString())
                                .toStdString());
    SixBitEncoder encoder;
    QByteArray block;
    while (!file.atEnd()) {
        block = file.read(kBlocoCodificacao);
        // An empty block can mean an error or the end, so the error is tested first; otherwise a
        // failed read would pass for a complete file.
        if (block.isEmpty() && file.error() != QFileDevice::NoError)
            throw FileReadError(QStringLiteral("Erro lendo o arquivo %1: %2")
                                    .arg(path, file.errorString())
                                    .toStdString());
        if (block.isEmpty())
            break;
        encoder.add(block);
    }
    return encoder.finish();
}
