/*
 * Checks the validation of CPF and CNPJ numbers and the masks for phones, postal codes and
 * documents. A failed validation has two results, a false return and one error message, so those
 * tests clear the recorder before each case and look at both. The masks go by the number of
 * digits, so each table mixes lengths that have a mask with lengths that have none.
 */
#include "support/db_fixture.h"

#include "core/text/document_formats.h"
#include "core/text/phone_formats.h"
#include "core/text/validation.h"

class DocumentCheckTest : public ZorvanTest {};

TEST_F(DocumentCheckTest, CpfCheckDigitsAndItsMessages)
{
    struct Case { const char *cpf; bool valid; const char *message; };
    // Blanks are removed first; anything but 11 characters then counts as not filled in, and 11
    // characters with wrong content as invalid, which is why the "X" gets the second message. For
    // 529982247 the weights 10 to 2 sum to 295, remainder 9 by 11, so the first digit is 2; the
    // weights 11 to 2 then sum to 347, remainder 6, so the second is 5. Eleven equal digits
    // satisfy this arithmetic and need a refusal of their own.
    const Case cases[] = {
        {"52998224725", true, nullptr},
        {"11144477735", true, nullptr},
        {"39053344705", true, nullptr},
        {" 529 982 247 25 ", true, nullptr},                          // blanks are ignored
        {"52998224724", false, "CPF Inválido"},                      // second check digit wrong
        {"52998224715", false, "CPF Inválido"},                      // first check digit wrong
        {"11111111111", false, "CPF Inválido"},                      // all equal: no one's number
        {"00000000000", false, "CPF Inválido"},
        {"5299822472X", false, "CPF Inválido"},
        {"529.982.247-25", false, "O CPF não está preenchido corretamente!"},   // only blanks go
        {"5299822472", false, "O CPF não está preenchido corretamente!"},
        {"", false, "O CPF não está preenchido corretamente!"},
    };
    for (const Case &c : cases) {
        recorder->clear();
        EXPECT_EQ(fgValidaCPF(QString::fromUtf8(c.cpf)), c.valid) << c.cpf;
        if (c.valid) {
            EXPECT_TRUE(recorder->empty()) << c.cpf;
        } else {
            // Stops here if nothing was shown, before last() is read from an empty list.
            ASSERT_EQ(recorder->messages.size(), 1u) << c.cpf;
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.message)) << c.cpf;
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro"));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        }
    }
}

TEST_F(DocumentCheckTest, CnpjCheckDigitsAndItsMessages)
{
    struct Case { const char *cnpj; bool valid; const char *message; };
    // A wrong length is reported as CNPJ, a wrong number as CGC. For 112223330001 the weighted sum
    // is 102, remainder 3 by 11, so the first digit is 8; the second sum is 120, remainder 10, so
    // the next is 1. Fourteen zeros satisfy both sums and still have to be refused.
    const Case cases[] = {
        {"11222333000181", true, nullptr},
        {"11444777000161", true, nullptr},
        {"33000167000101", true, nullptr},
        {"11222333000182", false, "CGC Inválido"},
        {"11222333000191", false, "CGC Inválido"},
        {"00000000000000", false, "CGC Inválido"},
        {"99999999999999", false, "CGC Inválido"},
        {"11.222.333/0001-81", false, "O CNPJ não está preenchido corretamente!"},
        {"52998224725", false, "O CNPJ não está preenchido corretamente!"},
    };
    for (const Case &c : cases) {
        recorder->clear();
        EXPECT_EQ(fgValidaCNPJ(QString::fromUtf8(c.cnpj)), c.valid) << c.cnpj;
        if (c.valid) {
            EXPECT_TRUE(recorder->empty()) << c.cnpj;
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u) << c.cnpj;
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.message)) << c.cnpj;
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro"));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        }
    }
}

TEST(PhoneFormatsTest, MasksChosenByDigitCount)
{
    struct Case { const char *phone; const char *formata; const char *semZero; const char *ddd; const char *numero;
                  const char *codigoArea; };
    // The hyphen goes before the last four digits, whatever punctuation was typed. Only
    // fgFormataTelefoneDDD sets the area code apart: 41933224455 becomes "(41)93322-4455" there
    // and "4193322-4455" in the first two. The last two columns are empty for 12 and for 6 digits,
    // and seven to nine digits give a number without an area code.
    const Case cases[] = {
        {"3322445", "332-2445", "332-2445", "332-2445", "3322445", ""},
        {"3322-4455", "3322-4455", "3322-4455", "3322-4455", "33224455", ""},
        {"933224455", "93322-4455", "93322-4455", "93322-4455", "933224455", ""},
        {"(41) 3322-4455", "413322-4455", "413322-4455", "(41)3322-4455", "33224455", "41"},
        {"41933224455", "4193322-4455", "4193322-4455", "(41)93322-4455", "933224455", "41"},
        // A zero and ten digits: the zero goes where the routine drops it.
        {"04133224455", "0413322-4455", "413322-4455", "(41)3322-4455", "133224455", "04"},
        // Twelve digits: unchanged.
        {"554133224455", "554133224455", "554133224455", "554133224455", "", ""},
        {"012345", "012345", "012345", "12345", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const QString fone = QString::fromUtf8(c.phone);
        EXPECT_EQ(fgFormataTelefone(fone), QString::fromUtf8(c.formata)) << c.phone;
        EXPECT_EQ(fgFormataTelefoneSemZero(fone), QString::fromUtf8(c.semZero)) << c.phone;
        EXPECT_EQ(fgFormataTelefoneDDD(fone), QString::fromUtf8(c.ddd)) << c.phone;
        EXPECT_EQ(fgPegaNumeroTelefone(fone), QString::fromUtf8(c.numero)) << c.phone;
        EXPECT_EQ(fgPegaDDDTelefone(fone), QString::fromUtf8(c.codigoArea)) << c.phone;
    }
    // The typed text holds 11 digits, 04133224455; the leading zero is dropped before the mask is
    // applied.
    EXPECT_EQ(fgFormataTelefoneDigitado(QStringLiteral("(041) 3322.4455")), QStringLiteral("(41)3322-4455"));
}

TEST(DocumentFormatsTest, CepAndCpfCnpj)
{
    EXPECT_EQ(fgFormataCEP(QStringLiteral("80010000")), QStringLiteral("80.010-000"));
    // Postal codes stored as numbers lose their leading zero, and the mask puts it back.
    EXPECT_EQ(fgFormataCEP(QStringLiteral("1310100")), QStringLiteral("01.310-100"));
    // Masking a text that is already masked changes nothing, so it may be applied twice.
    EXPECT_EQ(fgFormataCEP(QStringLiteral("80.010-000")), QStringLiteral("80.010-000"));
    EXPECT_EQ(fgFormataCpfCnpj(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(fgFormataCpfCnpj(QStringLiteral("529.982.247-25")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(fgFormataCpfCnpj(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(fgFormataCpfCnpj(QStringLiteral("1122233300018")), QString());   // 13 digits
    EXPECT_EQ(fgFormataCpfCnpj(QString()), QString());
}

TEST(DocumentFormatsTest, AStoredDocumentIsShownFromItsDigits)
{
    struct Caso
    {
        const char *armazenado;
        const char *exibido;
    };
    // The digits are counted after the punctuation is removed: 11 get the CPF mask and 14 the CNPJ
    // mask. Any other count returns the stored text, trimmed but with its own punctuation, where
    // fgFormataCpfCnpj would return nothing.
    const Caso casos[] = {
        {"84519273609", "845.192.736-09"},
        {"845.192.736-09", "845.192.736-09"},
        {" 845.192.736-09 ", "845.192.736-09"},
        {"845 192 736 09", "845.192.736-09"},
        {"845192736-09", "845.192.736-09"},
        {"11222333000181", "11.222.333/0001-81"},
        {"11.222.333/0001-81", "11.222.333/0001-81"},
        {"11222333/0001-81", "11.222.333/0001-81"},
        {"8451927360", "8451927360"},           // neither CPF nor CNPJ: as stored
        {" 123.456 ", "123.456"},
        {"", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(fgExibeDocumento(QString::fromUtf8(c.armazenado)), QString::fromUtf8(c.exibido)) << c.armazenado;
    // With the person's kind, only that kind's number is punctuated.
    EXPECT_EQ(fgExibeDocumento(QStringLiteral("845.192.736-09"), 0), QStringLiteral("845.192.736-09"));
    // The punctuation here is the stored one, returned untouched; the next line shows that kind 1
    // does not add it to an 11-digit number.
    EXPECT_EQ(fgExibeDocumento(QStringLiteral("845.192.736-09"), 1), QStringLiteral("845.192.736-09"));
    EXPECT_EQ(fgExibeDocumento(QStringLiteral("84519273609"), 1), QStringLiteral("84519273609"));
    EXPECT_EQ(fgExibeDocumento(QStringLiteral("11222333000181"), 0), QStringLiteral("11222333000181"));
    EXPECT_EQ(fgExibeDocumento(QStringLiteral("11.222.333/0001-81"), 1), QStringLiteral("11.222.333/0001-81"));
}
