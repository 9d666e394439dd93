/*
 * Compares the Portuguese wording of amounts and the six-bit text encoding with literal expected
 * results. The wording tests run tables of doubles through the money and plain-number functions,
 * then probe the edges of the accepted range. The encoding tests pin short inputs first, then show
 * that feeding a SixBitEncoder in pieces, or encoding a file longer than one block, gives the same
 * text as encoding the whole array at once.
 */
#include "support/db_fixture.h"

#include "core/text/amounts_in_words.h"
#include "core/text/six_bit_encoding.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct AmountCase
{
    double value;
    const char *expected;
};

TEST(AmountsInWords, Money)
{
    // The value is rounded to hundredths before it is split into reais and centavos: 10.999
    // becomes 1100 hundredths, so 11 reais and no centavos, and 0.995 becomes 100 hundredths, so
    // one real.
    const AmountCase cases[] = {
        {1.01, "Um real e Um Centavo"},
        {2.50, "Dois Reais e Cinquenta Centavos"},
        {0.35, "Trinta e Cinco Centavos"},
        {0.01, "Um Centavo"},
        {0, "zero Reais"},
        {1, "Um real"},
        {100, "Cem Reais"},
        {101, "Cento e Um Reais"},
        {120, "Cento e Vinte Reais"},
        {121, "Cento e Vinte e Um Reais"},
        {15, "Quinze Reais"},
        {42, "Quarenta e Dois Reais"},
        {300, "Trezentos Reais"},
        {1000, "Um Mil Reais"},
        {2000, "Dois Mil Reais"},
        {1001, "Um Mil Um Reais"},
        {1000000, "Um Milhao  Reais"},                      // the singular group word ends in a blank
        {2500000, "Dois Milhoes Quinhentos Mil Reais"},
        {1001000, "Um Milhao  Um Mil Reais"},
        {3000000000.0, "Tres Bilhoes Reais"},
        {1000000000000.0, "Um Trilhao  Reais"},
        {1234567.89, "Um Milhao  Duzentos e Trinta e Quatro Mil Quinhentos e Sessenta e Sete Reais e "
                     "Oitenta e Nove Centavos"},
        {10.999, "Onze Reais"},                              // a hundred hundredths carry into the reais
        {0.999, "Um real"},
        {0.995, "Um real"},
        {0.005, "zero Reais"},                               // a half goes to the even hundredth
        {0.015, "Dois Centavos"},
    };
    for (const AmountCase &c : cases)
        EXPECT_EQ(fgEscreveValorExtenso(c.value), QString::fromUtf8(c.expected)) << c.value;
}

TEST(AmountsInWords, PlainNumbers)
{
    // Without the currency word the fraction is still read as hundredths: 2.5 is 2 and 50
    // centavos, here in lower case.
    const AmountCase cases[] = {
        {12, "Doze"},
        {2.5, "Dois e Cinquenta centavos"},
        {0, "zero"},
        {1, "Um"},
        {0.01, "Um centavo"},
        {1.01, "Um e Um centavo"},
        {36, "Trinta e Seis"},
        {10.999, "Onze"},
    };
    for (const AmountCase &c : cases)
        EXPECT_EQ(fgEscreveNumeroExtenso(c.value), QString::fromUtf8(c.expected)) << c.value;
}

TEST(AmountsInWords, TheRangeOfMoney)
{
    EXPECT_EQ(fgEscreveValorExtenso(922337203685477.0),
              QStringLiteral("Novecentos e Vinte e Dois Trilhoes Trezentos e Trinta e Sete Bilhoes Duzentos e Tres "
                             "Milhoes Seiscentos e Oitenta e Cinco Mil Quatrocentos e Setenta e Sete Reais"));
    // An amount out of range gives an empty text, not an exception.
    EXPECT_EQ(fgEscreveValorExtenso(-1), QString());
    EXPECT_EQ(fgEscreveValorExtenso(1e15), QString());
    EXPECT_EQ(fgEscreveNumeroExtenso(1e16), QString());
}

TEST(SixBitEncoding, Bytes)
{
    struct Case
    {
        QByteArray bytes;
        const char *expected;
    };
    // Three bytes become four characters of six bits each. "abc" splits into 24, 22, 9 and 35,
    // written O, M, 9 and Z. Leftover bits are filled with zeros on the right and nothing pads the
    // text: "a" gives 24 and 16, so "OG".
    const Case cases[] = {
        {QByteArray(), ""},
        {QByteArray(1, '\0'), "00"},
        {QByteArray(1, char(0xFF)), "/m"},
        {QByteArray("abc"), "OM9Z"},
        {QByteArray("ab"), "OM8"},
        {QByteArray("a"), "OG"},
        {QByteArray(3, char(0xFF)), "////"},
        {QByteArray(3, '\0'), "0000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCodifica6Bits(c.bytes), QString::fromLatin1(c.expected)) << c.bytes.toHex().constData();
}

TEST(SixBitEncoding, PiecesEncodeAsTheWhole)
{
    QByteArray all;
    // 37 is odd, so each run of 256 steps passes through all the byte values.
    for (int i = 0; i < 1000; ++i)
        all.append(char(i * 37 % 256));
    // The cuts at 1, 2, 4 and 500 split a group of three bytes, so the encoder has to carry the
    // rest over to the next add; 3 and 999 fall between groups.
    for (const int cut : {1, 2, 3, 4, 500, 999}) {
        SixBitEncoder encoder;
        encoder.add(QByteArrayView(all).first(cut));
        encoder.add(QByteArrayView(all).sliced(cut));
        EXPECT_EQ(encoder.finish(), fgCodifica6Bits(all)) << cut;
    }
}

class FileEncodingTest : public ZorvanTest
{
};

TEST_F(FileEncodingTest, AFileLongerThanOneBlockEncodesAsItsWholeContents)
{
    QByteArray contents;
    // The first 10,000 bytes leave one byte over a multiple of three, so the block border falls
    // inside a group.
    for (int i = 0; i < kBlocoCodificacao + 1; ++i)   // 10,001 bytes: two blocks
        contents.append(char(i % 251));
    const QString path = tempPath(QStringLiteral("foto.jpg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
    f.close();

    const QString text = fgCodificaArquivo(path);
    // 10,001 bytes are 3333 groups of four characters and two bytes that take three: 13332 + 3.
    EXPECT_EQ(text.size(), 13335);
    EXPECT_EQ(text, fgCodifica6Bits(contents));
}

TEST_F(FileEncodingTest, AnEmptyFileGivesAnEmptyTextAndAMissingOneAnError)
{
    const QString vazio = tempPath(QStringLiteral("vazio.jpg"));
    QFile f(vazio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(fgCodificaArquivo(vazio), QString());
    EXPECT_THROW(fgCodificaArquivo(tempPath(QStringLiteral("nao-existe.jpg"))), FileReadError);
}

} // namespace
