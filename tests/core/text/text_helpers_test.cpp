/*
 * Pins the small text functions to exact results: digit filters, padding and cutting, paths,
 * replacement, capitalisation and address lines. They are called directly on literals, and most
 * return a new text, but fgCompletaZeros and fgSubstituiTexto also change the variable they are
 * given. fgCapitalizaTexto depends on the global gPrmTipParMaiusc as well, so its tests share a
 * fixture that resets it. The address functions take their parts separately and join them, with
 * the separators of an empty part left out.
 */
#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "core/text/address_lines.h"
#include "core/text/text_helpers.h"

TEST(TextHelpersTest, DigitFilters)
{
    // fgSomenteNumeros keeps a minus sign only at the front, so "-12.3-4" gives "-1234" and
    // "12-34" gives "1234". fgSomenteDigitos drops the leading sign too.
    EXPECT_EQ(fgSomenteNumeros(QStringLiteral("-12.3-4")), QStringLiteral("-1234"));
    EXPECT_EQ(fgSomenteDigitos(QStringLiteral("-12.3-4")), QStringLiteral("1234"));
    EXPECT_EQ(fgSomenteNumeros(QStringLiteral("12-34")), QStringLiteral("1234"));
    // The decimal comma stays and the thousands stop goes, so the result still holds the cents.
    EXPECT_EQ(fgSomenteNumerosVirgula(QStringLiteral("R$ 1.234,56")), QStringLiteral("1234,56"));
    EXPECT_EQ(fgSomenteNumerosVirgula(QStringLiteral("-1.234,56")), QStringLiteral("-1234,56"));
    EXPECT_EQ(fgRemoveCaracteres(QStringLiteral("529.982.247-25"), QStringLiteral(".-")), QStringLiteral("52998224725"));
    // The third argument is not put where the character was removed: it goes once at the front,
    // giving ">ab" and not "a>b".
    EXPECT_EQ(fgRemoveCaracteres(QStringLiteral("a-b"), QStringLiteral("-"), QStringLiteral(">")), QStringLiteral(">ab"));

    // The function answers true for a key to refuse. Backspace is among the accepted ones, or the
    // user could not correct the field.
    for (QChar c : QStringLiteral("0123456789,\b"))
        EXPECT_FALSE(fgVerificaTeclaInvalida(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("a.- /"))
        EXPECT_TRUE(fgVerificaTeclaInvalida(c)) << int(c.unicode());
}

TEST(TextHelpersTest, PaddingAndCutting)
{
    EXPECT_EQ(fgFormataZerosEsquerda(1234, 9), QStringLiteral("000001234"));
    // The number is rounded to a whole one first, and this half goes up: 1234.5 becomes 1235.
    EXPECT_EQ(fgFormataZerosEsquerda(1234.5, 6), QStringLiteral("001235"));
    // The width is a minimum: a longer number keeps all its digits.
    EXPECT_EQ(fgFormataZerosEsquerda(1234567, 3), QStringLiteral("1234567"));
    // The sign is not counted in the width: five digits follow the minus.
    EXPECT_EQ(fgFormataZerosEsquerda(-42, 5), QStringLiteral("-00042"));

    QString codigo = QStringLiteral("37");
    EXPECT_EQ(fgCompletaZeros(codigo, 6), QStringLiteral("000037"));
    EXPECT_EQ(codigo, QStringLiteral("000037"));   // the text given changes too
    QString longo = QStringLiteral("1234567");
    // A text already longer than the width comes back whole, without being cut.
    EXPECT_EQ(fgCompletaZeros(longo, 4), QStringLiteral("1234567"));

    EXPECT_EQ(fgPreencheEsquerda(QStringLiteral("7"), u'*', 3), QStringLiteral("**7"));
    EXPECT_EQ(fgPreencheEsquerda(QStringLiteral("7777"), u'*', 3), QStringLiteral("7777"));
    EXPECT_EQ(fgReplicaCaractere(u'-', 4), QStringLiteral("----"));
    EXPECT_EQ(fgReplicaCaractere(u'-', 0), QString());
    // A negative count is treated as zero and gives an empty text.
    EXPECT_EQ(fgReplicaCaractere(u'-', -3), QString());

    // The order is cut, trim, pad: the first four characters are two blanks and "AB", which trims
    // to "AB" and is padded back to four. Trimming first would give "ABC ".
    EXPECT_EQ(fgAjustaTamanho(QStringLiteral("  ABC"), 4), QStringLiteral("AB  "));
    EXPECT_EQ(fgAjustaTamanho(QStringLiteral("ABC"), 6), QStringLiteral("ABC   "));
    EXPECT_EQ(fgAjustaTamanho(QStringLiteral("ABCDEF"), 3), QStringLiteral("ABC"));
    EXPECT_EQ(fgAjustaTamanho(QStringLiteral("ABC"), 0), QString());
}

TEST(TextHelpersTest, CompletaEspacosPadsAndNeverDropsAWideField)
{
    const QString t90(90, u'x');
    struct Case { QString text; int n; QString expected; };
    // A text longer than its width is kept whole at widths 5 and 80 but cut at 85, so a caller
    // cannot count on a result of exactly n characters in a narrow field.
    const Case cases[] = {
        {QStringLiteral("AB"), 5, QStringLiteral("AB   ")},
        {QStringLiteral("ABCDE"), 5, QStringLiteral("ABCDE")},
        {QStringLiteral("ABCDEFG"), 5, QStringLiteral("ABCDEFG")},   // narrow fields: unchanged as always
        {t90, 80, t90},
        {t90, 100, t90 + QString(10, u' ')},
        {t90, 90, t90},
        {t90, 85, QString(85, u'x')},                                  // wide fields: cut, not emptied
        {QString(), 3, QStringLiteral("   ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCompletaEspacos(c.text, c.n), c.expected) << c.text.size() << " / " << c.n;
}

TEST(TextHelpersTest, LineBreaksAndPaths)
{
    // A line feed turns into one blank and a carriage return just disappears, so the pair gives a
    // single blank and a lone return joins "c" and "d".
    EXPECT_EQ(fgSubstituiQuebrasLinha(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a b cd"));
    struct Case { const char *path; const char *expected; };
    // Both kinds of slash separate. The last separator is dropped with the file name, except at a
    // root, where "C:" or an empty text would mean another place: "C:\\LOG.TXT" gives "C:\\" and
    // "/mala.txt" gives "/". A name without a separator has no directory.
    const Case cases[] = {
        {"\\\\servidor\\pasta\\arquivo.txt", "\\\\servidor\\pasta"},
        {"/home/ana/mala.txt", "/home/ana"},
        {"C:\\TEMP\\LOG.TXT", "C:\\TEMP"},
        {"C:\\LOG.TXT", "C:\\"},
        {"/mala.txt", "/"},
        {"mala.txt", ""},
        {"dados/", "dados"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgExtraiDiretorio(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

TEST(TextHelpersTest, CharacterAndTextReplacement)
{
    EXPECT_EQ(fgSubstituiCaractere(QStringLiteral("1234.56"), u'.', QStringLiteral(",")), QStringLiteral("1234,56"));
    // An empty replacement deletes the character.
    EXPECT_EQ(fgSubstituiCaractere(QStringLiteral("a;b;c"), u';', QString()), QStringLiteral("abc"));
    // The replacement holds the character being replaced. It is not searched again, or this would
    // never end.
    EXPECT_EQ(fgSubstituiCaractere(QStringLiteral("a;b"), u';', QStringLiteral("<;>")), QStringLiteral("a<;>b"));

    // The search ignores case: "%NOME%" also finds "%nome%".
    QString modelo = QStringLiteral("Prezado %NOME%, seu contrato %nome% vence.");
    fgSubstituiTexto(modelo, QStringLiteral("%NOME%"), QStringLiteral("Ana"));
    EXPECT_EQ(modelo, QStringLiteral("Prezado Ana, seu contrato Ana vence."));

    // A replacement holding the search text ends after one pass over each occurrence.
    QString proprio = QStringLiteral("ABC abc ABC");
    fgSubstituiTexto(proprio, QStringLiteral("ABC"), QStringLiteral("abc"));
    EXPECT_EQ(proprio, QStringLiteral("abc abc abc"));
    QString crescente = QStringLiteral("x-x");
    fgSubstituiTexto(crescente, QStringLiteral("x"), QStringLiteral("xx"));
    EXPECT_EQ(crescente, QStringLiteral("xx-xx"));
}

class ProperCaseTest : public ::testing::Test
{
protected:
    // Runs even after a failed assertion, so the true set by the capitals test does not reach
    // later tests.
    void TearDown() override { gPrmTipParMaiusc = false; }
};

TEST_F(ProperCaseTest, FirstLetterOfEveryWordAndAfterHyphensAndStops)
{
    gPrmTipParMaiusc = false;
    struct Case { const char *text; const char *expected; };
    // No word is exempt: "DOS", "DA" and the state "RS" become "Dos", "Da" and "Rs". Accented
    // letters change case like the others, and the double blank is kept, so the text keeps its
    // length.
    const Case cases[] = {
        {"SÃO JOSÉ DOS PINHAIS", "São José Dos Pinhais"},
        {"ESTÂNCIA VELHA-RS", "Estância Velha-Rs"},
        {"embu-guaçu", "Embu-Guaçu"},
        {"JOÃO  DA SILVA", "João  Da Silva"},
        {"J.R. SOUZA", "J.R. Souza"},
        {"ÁGUAS DE LINDÓIA", "Águas De Lindóia"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCapitalizaTexto(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(ProperCaseTest, CapitalsSwitchOfTheParametersKeepsEverythingUpperCase)
{
    // With the switch on, the function gives capitals even to a text typed in mixed case.
    gPrmTipParMaiusc = true;
    EXPECT_EQ(fgCapitalizaTexto(QStringLiteral("Embu-Guaçu")), QStringLiteral("EMBU-GUAÇU"));
    EXPECT_EQ(fgCapitalizaTexto(QStringLiteral("SÃO PAULO")), QStringLiteral("SÃO PAULO"));
}

TEST(AddressLinesTest, OptionalPartsGoWithTheirSeparators)
{
    EXPECT_EQ(fgFormataEndereco(QStringLiteral("R"), QStringLiteral("XV DE NOVEMBRO"), QStringLiteral("100"),
                                QStringLiteral("AP 3")),
              QStringLiteral("R. XV DE NOVEMBRO, 100 AP 3"));
    // Without a street type its stop goes too, and without a complement no blank is left at the
    // end.
    EXPECT_EQ(fgFormataEndereco(QString(), QStringLiteral("XV DE NOVEMBRO"), QStringLiteral("100"), QString()),
              QStringLiteral("XV DE NOVEMBRO, 100"));
    EXPECT_EQ(fgFormataEnderecoTraco(QStringLiteral("AV"), QStringLiteral("BRASIL"), QStringLiteral("5"),
                                     QStringLiteral("SALA 2")),
              QStringLiteral("AV. BRASIL, 5 - SALA 2"));
    // The compact form drops the blanks after the stop and the comma but keeps the one before the
    // complement, which would otherwise run into the number.
    EXPECT_EQ(fgFormataEnderecoCompacto(QStringLiteral("AV"), QStringLiteral("BRASIL"), QStringLiteral("5"),
                                        QStringLiteral("SALA 2")),
              QStringLiteral("AV.BRASIL,5 SALA 2"));
    // The argument order differs from the other functions: neighbourhood, complement and then
    // number, although the number is printed first.
    EXPECT_EQ(fgFormataEnderecoTipoImovel(QStringLiteral("APARTAMENTO"), QStringLiteral("R"), QStringLiteral("ACRE"),
                                          QStringLiteral("CENTRO"), QStringLiteral("AP 1"), QStringLiteral("10")),
              QStringLiteral("APARTAMENTO - R. ACRE, 10 AP 1 - CENTRO"));
    EXPECT_EQ(fgFormataEnderecoTipoImovel(QString(), QString(), QStringLiteral("ACRE"), QStringLiteral("CENTRO"),
                                          QString(), QStringLiteral("10")),
              QStringLiteral("ACRE, 10 - CENTRO"));
    EXPECT_EQ(fgFormataEnderecoBairro(QStringLiteral("R"), QStringLiteral("ACRE"), QStringLiteral("10"),
                                      QStringLiteral("CENTRO"), QString()),
              QStringLiteral("R. ACRE, 10 - CENTRO"));
    // Two asterisks and a blank stand in the number's place, and the part that follows brings its
    // own leading blank. That is why two blanks appear both before " - CENTRO" and before
    // "FUNDOS".
    EXPECT_EQ(fgFormataEnderecoSemNumero(QStringLiteral("CASA"), QStringLiteral("R"), QStringLiteral("ACRE"),
                                         QStringLiteral("CENTRO"), QString()),
              QStringLiteral("CASA - R. ACRE, **  - CENTRO"));
    EXPECT_EQ(fgFormataEnderecoSemNumero(QString(), QStringLiteral("R"), QStringLiteral("ACRE"),
                                         QStringLiteral("CENTRO"), QStringLiteral("FUNDOS")),
              QStringLiteral("R. ACRE, **  FUNDOS - CENTRO"));
    EXPECT_EQ(fgFormataLogradouro(QStringLiteral("R"), QStringLiteral("ACRE")), QStringLiteral("R. ACRE"));
    EXPECT_EQ(fgFormataLogradouro(QString(), QStringLiteral("ACRE")), QStringLiteral("ACRE"));
    EXPECT_EQ(fgFormataLogradouroNumero(QStringLiteral("R"), QStringLiteral("ACRE"), QStringLiteral("10")),
              QStringLiteral("R. ACRE, 10"));
    // An empty number takes its comma with it.
    EXPECT_EQ(fgFormataLogradouroNumero(QStringLiteral("R"), QStringLiteral("ACRE"), QString()),
              QStringLiteral("R. ACRE"));
}

TEST(AddressLinesTest, FullAddressZeroFillsAndMasksThePostalCode)
{
    // The seven digits are filled to 01310100 before the mask is applied. The state is put in
    // capitals, while the city stays as given.
    EXPECT_EQ(fgFormataEnderecoCompleto(QStringLiteral("CASA"), QStringLiteral("R"), QStringLiteral("ACRE"),
                                        QStringLiteral("10"), QStringLiteral("FUNDOS"), QStringLiteral("CENTRO"),
                                        QStringLiteral("1310100"), QStringLiteral("São Paulo"), QStringLiteral("sp")),
              QStringLiteral("CASA - R. ACRE, Nº 10 FUNDOS, CENTRO CEP: 01.310-100, São Paulo - SP"));
    EXPECT_EQ(fgFormataEnderecoCompleto(QString(), QString(), QStringLiteral("ACRE"), QStringLiteral("10"), QString(),
                                        QStringLiteral("CENTRO"), QStringLiteral("80010000"), QStringLiteral("Curitiba"),
                                        QStringLiteral("PR")),
              QStringLiteral("ACRE, Nº 10, CENTRO CEP: 80.010-000, Curitiba - PR"));
}
