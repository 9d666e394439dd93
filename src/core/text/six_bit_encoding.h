#pragma once
// The system's six-bit encoding of binary data as text, which the portals' photo uploads
// send. Like Base64 without fill characters and with its own alphabet, digits first:
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/". Three bytes give four
// characters, one byte two, two bytes three: "abc" gives "OM9Z", the byte 0 "00", the
// byte 255 "/m".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <stdexcept>

// Encodes data given in pieces: the bits left over by one piece are carried into the next,
// so a file read block by block encodes exactly as its whole contents would.
class SixBitEncoder
{
public:
    void add(QByteArrayView bytes);
    // The text of everything added, with the last bits filled up to six; the encoder then
    // starts again from empty.
    QString finish();

private:
    QString m_text;
    unsigned m_bits = 0;  // the bits not written yet, in the low m_count bits
    int m_count = 0;      // 0, 2 or 4 between bytes
};

// The bytes encoded; an empty text for no bytes.
QString fgCodifica6Bits(QByteArrayView bytes);

// A file that cannot be opened or read to its end.
class FileReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Size of the blocks fgCodificaArquivo reads.
inline constexpr qint64 kBlocoCodificacao = 10000;

// The file's contents encoded, read in blocks of kBlocoCodificacao bytes; throws
// FileReadError when it cannot be read.
QString fgCodificaArquivo(const QString &path);
