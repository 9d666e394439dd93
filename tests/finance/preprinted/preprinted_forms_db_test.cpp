// Pre-printed forms: loading a definition, the formula evaluator, the texts of the special
// fields of the four document kinds, and the receipt record routines, on values worked by
// hand.
#include "support/db_fixture.h"

#include "finance/preprinted/preprinted_forms.h"
#include "finance/preprinted/receipt_records.h"

#include "core/accounts/account.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/format/date_format.h"

namespace {

// The server's date as the forms print it ("dd/mm/yyyy" by default): the server's clock
// cannot be frozen on every backend.
QString hojeServidor(const char *padrao = "dd/mm/yyyy")
{
    // The formatter takes a date and time, so the date goes in as the start of its day. The
    // patterns used in these tests hold day, month and year parts, so the hour does not show in
    // the result.
    return formatDateTime(QString::fromUtf8(padrao), fgPegaDataServidor().startOfDay());
}

// The text is written with a dot as decimal separator, as in "0.35", and must be a valid amount:
// the parse result is dereferenced without a test, so a mistyped literal breaks the test itself
// and not an expectation.
Currency dinheiro(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// Builds one line of a formula as the loader would leave it: FPI_TIP_CAMPO 1 is a constant
// operand, kept in FPI_DES_CONST, and the operator says how it joins the result so far.
std::unique_ptr<clLinhaFormula> linhaFormula(int operador, const char *constante)
{
    auto l = std::make_unique<clLinhaFormula>();
    l->FPI_TIP_CAMPO = 1;
    l->FPI_TIP_OPE = operador;
    l->FPI_DES_CONST = dinheiro(constante);
    return l;
}

// These are the operator codes stored in FPI_TIP_OPE. The load test writes the same numbers
// straight into TAB_FPI (0 for plus, 2 for times), so the values must stay as they are.
enum { Mais = 0, Menos = 1, Vezes = 2, Dividido = 3 };

// Fixture for the printed texts. The company name, tax number, city, insurance rates and
// grace-date switch are globals that the forms read directly, so they are set to known values
// before a test and put back after it, to keep one test from changing the results of another.
class PreprintedFormsDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // The old values are saved before the first assignment below; saving later would keep the
        // test values and TearDown would restore the wrong ones.
        m_nome = gNomeAdministradora;
        m_cnpj = gCnpjEmpresaNumeros;
        m_local = gNomeLocalidadeEmpresa;
        m_res = gPrmValTaxSegRes;
        m_com = gPrmValTaxSegCom;
        m_iof = gPrmValTaxIof;
        m_carencia = gPr2TipCarVenPim;
        // The names carry accents on purpose: the forms print them without, so the expected text
        // is "IMOBILIARIA ZORVAN" and "SAO LUIS".
        gNomeAdministradora = QStringLiteral("IMOBILIÁRIA ZORVAN");
        gCnpjEmpresaNumeros = QStringLiteral("12345678000190");
        gNomeLocalidadeEmpresa = QStringLiteral("SÃO LUÍS");
        // The rates are percentages: 0.35 means 0.35 / 100 of the insured value, and the IOF of 38
        // is applied to the premium, not to the insured value.
        gPrmValTaxSegRes = dinheiro("0.35");
        gPrmValTaxSegCom = dinheiro("0.5");
        gPrmValTaxIof = dinheiro("38");
        gPr2TipCarVenPim = false;
    }
    void TearDown() override
    {
        // Restoring here also covers a test that changes one of these globals itself, as the rent
        // receipt test does with gPr2TipCarVenPim.
        gNomeAdministradora = m_nome;
        gCnpjEmpresaNumeros = m_cnpj;
        gNomeLocalidadeEmpresa = m_local;
        gPrmValTaxSegRes = m_res;
        gPrmValTaxSegCom = m_com;
        gPrmValTaxIof = m_iof;
        gPr2TipCarVenPim = m_carencia;
        FrozenClockDbTest::TearDown();
    }

    // A property with its address, insurance value and purpose; with `vigencia` its current
    // contract's insurance ends on that day.
    void imovel(int isn, int finalidade, const char *valorSeguro, const QDate &vigencia = {})
    {
        // The state and the locality have the fixed key 1, so this helper is meant to be called
        // once in a test.
        rows().row(QStringLiteral("TAB_EST")).set(QStringLiteral("EST_ISN"), 1).set(QStringLiteral("EST_SIG"), QStringLiteral("MA"));
        rows().row(QStringLiteral("TAB_LOC")).set(QStringLiteral("LOC_ISN"), 1).set(QStringLiteral("LOC_NOM"), QStringLiteral("SÃO LUÍS"))
            .set(QStringLiteral("EST_ISN"), 1);
        // The postcode and the insured value exist in this row and not in the object built by
        // noImovel, so a form that prints them must have read the table through the property's
        // Isn.
        rows().property(isn).street(QStringLiteral("RUA DAS FLORES")).purpose(finalidade)
            .set(QStringLiteral("IMO_NUM_END"), QStringLiteral("10")).set(QStringLiteral("IMO_DES_COM"), QStringLiteral("AP 1"))
            .set(QStringLiteral("IMO_DES_BAI"), QStringLiteral("CENTRO")).set(QStringLiteral("IMO_NUM_CEP"), 65010120)
            .set(QStringLiteral("LOC_ISN"), 1).set(QStringLiteral("IMO_VAL_SEG"), dinheiro(valorSeguro));
        if (vigencia.isValid()) {
            // The contract number is derived from the property: property 100 gets contract 120.
            // The tenant is person 7, whose row the test adds when it needs the name.
            rows().contract(20 + isn).tenant(7).unit(isn).set(QStringLiteral("CON_DAT_VEN_SEG_INC"), vigencia);
            // The property must also point to the contract, since this column is what makes it the
            // current one. Without a period neither the contract nor this link exists.
            exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = %1 WHERE IMO_ISN = %2").arg(20 + isn).arg(isn));
        }
    }

    // The property as the caller hands it to the form. The address repeats the values written by
    // imovel, so the two must be changed together.
    clImovel noImovel(int isn, int finalidade)
    {
        clImovel i;
        i.Isn = isn;
        i.Finalidade = finalidade;
        i.Logradouro = QStringLiteral("RUA DAS FLORES");
        i.Numero = QStringLiteral("10");
        i.Complemento = QStringLiteral("AP 1");
        i.Bairro = QStringLiteral("CENTRO");
        return i;
    }

    // Values of the globals before the test, held between SetUp and TearDown.
    QString m_nome, m_cnpj, m_local;
    Currency m_res, m_com, m_iof;
    bool m_carencia = false;
};

// The result starts from zero and takes the lines one by one, with no precedence of times over
// plus: 0 - 50 + 100 = 50, and 50 x 2 = 100. Reordering the lines changes the result.
TEST_F(PreprintedFormsDbTest, FormulaIsAppliedStrictlyInOrder)
{
    struct Caso
    {
        std::vector<std::pair<int, const char *>> linhas;
        const char *texto;
    };
    // Two cases show special rules. Times zero is skipped, so 10 x 0 stays 10. A text longer than
    // the width is kept whole: "1.234.567,89" has 12 characters and loses none.
    const Caso casos[] = {
        {{{Mais, "100"}, {Vezes, "2"}, {Menos, "50"}}, "     150,00"},
        {{{Menos, "50"}, {Mais, "100"}, {Vezes, "2"}}, "     100,00"},
        {{{Mais, "10"}, {Vezes, "0"}}, "      10,00"},
        {{{Mais, "10"}, {Dividido, "3"}}, "       3,33"},
        {{{Mais, "1234567.891"}}, "1.234.567,89"},
    };
    for (const Caso &c : casos) {
        std::vector<std::unique_ptr<clLinhaFormula>> linhas;
        for (const auto &[op, v] : c.linhas)
            linhas.push_back(linhaFormula(op, v));
        // The evaluator asks this callback for the operand of a line, which lets the test run
        // without a form or a document behind it.
        const Currency r = fgAvaliaFormula(linhas, [](const clLinhaFormula &l) { return l.FPI_DES_CONST; });
        // A width of 10 gives 11 characters: "150,00" has six and gets five blanks in front. The
        // expected texts count that extra position.
        EXPECT_EQ(fgAlinhaDireitaPreImpresso(fgFormataMoedaPreImpresso(r), 10), QString::fromLatin1(c.texto));
    }
    // Every step is rounded half to even to four decimals: 10 / 3 * 3 is 9.9999.
    std::vector<std::unique_ptr<clLinhaFormula>> linhas;
    // 10 / 3 is cut to 3.3333 before the next line is applied, and 3.3333 x 3 is 9.9999. Rounding
    // once at the end would give 10.
    linhas.push_back(linhaFormula(Mais, "10"));
    linhas.push_back(linhaFormula(Dividido, "3"));
    linhas.push_back(linhaFormula(Vezes, "3"));
    EXPECT_EQ(fgAvaliaFormula(linhas, [](const clLinhaFormula &l) { return l.FPI_DES_CONST; }), dinheiro("9.9999"));
    // Both products fall exactly halfway. 0.00005 goes to 0.0000 and 0.00015 to 0.0002, the even
    // neighbour in either case; rounding halves up would give 0.0001 for the first.
    EXPECT_EQ(fgMultiplicaMoeda(dinheiro("0.0001"), dinheiro("0.5")), dinheiro("0"));
    EXPECT_EQ(fgMultiplicaMoeda(dinheiro("0.0003"), dinheiro("0.5")), dinheiro("0.0002"));
}

// Certificate of a residential property (purpose 1, rate 0.35) whose insurance ends on 15/03/2026.
// Amounts are checked first with their four decimals, then as printed with two.
TEST_F(PreprintedFormsDbTest, InsuranceCertificateTexts)
{
    imovel(100, 1, "100000.05", QDate(2026, 3, 15));
    clImovel i = noImovel(100, 1);
    clPreImpresso pre;
    // PRE_TIP_REP is the document kind: 1 owner statement, 2 rent receipt, 3 insurance
    // certificate, 4 service invoice. The first argument of the special field calls below uses the
    // same codes.
    pre.PRE_TIP_REP = 3;
    pre.DefineImovel(&i);
    // Premium 100000.05 x 0.35 / 100 = 350.000175 -> 350.0002; the IOF comes from that
    // premium, not from 350.00: 350.0002 x 38 / 100 = 133.000076 -> 133.0001.
    EXPECT_EQ(pre.ValorCampoEspecial(3, 25), dinheiro("350.0002"));
    // The tax is taken from the premium already rounded to four decimals, so the order of the two
    // calculations matters to the last digit.
    EXPECT_EQ(pre.ValorCampoEspecial(3, 24), dinheiro("133.0001"));
    EXPECT_EQ(pre.ValorCampoEspecial(3, 13), dinheiro("100000.05"));
    EXPECT_EQ(pre.ValorCampoEspecial(3, 14), dinheiro("0.35"));
    EXPECT_EQ(pre.ValorCampoEspecial(3, 23), dinheiro("38"));
    // Field 15 is a text, the company's city, and counts as zero when asked for as an amount.
    EXPECT_EQ(pre.ValorCampoEspecial(3, 15), Currency());
    // The period is derived from the contract's end date: it starts one year earlier, on
    // 15/03/2025, and its last day is the day before, 14/03/2026. Fields 17 to 19 and 20 to 22 are
    // the day, month and year of those two dates. Field 26 prints day 01 with the starting month
    // and year. Codes 27 and -1 lie outside the list and give an empty text.
    const std::pair<int, const char *> casos[] = {
        {0, "IMOBILIARIA ZORVAN"},
        {1, "12.345.678/0001-90"},
        {6, "RUA DAS FLORES, 10 AP 1"},
        {7, "65010-120"},
        {8, "CENTRO"},
        {9, "SAO LUIS"},
        {10, "MA"},
        {11, "15/03/2025"},
        {12, "14/03/2026"},
        {13, "100.000,05"},
        {14, "0,35"},
        {15, "SAO LUIS"},
        {17, "15"},
        {18, "03"},
        {19, "2025"},
        {20, "14"},
        {21, "03"},
        {22, "2026"},
        {23, "38,00%"},
        {24, "133,00"},
        {25, "350,00"},
        {26, "01, de  marco  de  2025"},
        {27, ""},
        {-1, ""},
    };
    for (const auto &[codigo, texto] : casos)
        EXPECT_EQ(pre.TextoCampoEspecial(3, codigo), QString::fromUtf8(texto)) << codigo;
    // Field 16 depends on the server's date, so it is compared with a text built now. The month
    // name loses its accent, hence the same accent removal on the expected side.
    EXPECT_EQ(pre.TextoCampoEspecial(3, 16), fgRemoveAcentos(hojeServidor("dd\", de \" mmmm \" de \" yyyy")));
    // The quoted part of the pattern ends in a blank and another blank follows it, so two blanks
    // are printed before the month. The check keeps that spacing from being tidied away.
    EXPECT_TRUE(pre.TextoCampoEspecial(3, 16).contains(QStringLiteral(", de  ")));
}

// The tenant is found through the property's current contract and the owner through its
// administration contract. Numbers with 11 digits get the CPF mask and those with 14 the CNPJ
// mask.
TEST_F(PreprintedFormsDbTest, InsuranceCertificatePartiesOfTheProperty)
{
    imovel(100, 2, "1000", QDate(2026, 3, 15));
    rows().person(7).name(QStringLiteral("JOÃO INQUILINO")).cpf(QStringLiteral("12345678901"));
    rows().person(50).name(QStringLiteral("MARIA DONA")).cnpj(QStringLiteral("11222333000144"));
    rows().adminContract(9).owner(50, 100).property(100);
    // The property row must name its administration contract too, in the same way that imovel
    // links the rental contract.
    exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 9 WHERE IMO_ISN = 100"));
    clImovel i = noImovel(100, 2);
    clPreImpresso pre;
    pre.PRE_TIP_REP = 3;
    pre.DefineImovel(&i);
    EXPECT_EQ(pre.TextoCampoEspecial(3, 2), QStringLiteral("MARIA DONA"));
    EXPECT_EQ(pre.TextoCampoEspecial(3, 3), QStringLiteral("11.222.333/0001-44"));
    EXPECT_EQ(pre.TextoCampoEspecial(3, 4), QStringLiteral("JOAO INQUILINO"));
    EXPECT_EQ(pre.TextoCampoEspecial(3, 5), QStringLiteral("123.456.789-01"));
    // Commercial rate for a purpose other than 1: 1000 x 0.5 / 100.
    EXPECT_EQ(pre.ValorCampoEspecial(3, 25), dinheiro("5"));
}

// With no contract there is no end date to derive the period from. Whole dates print empty, but
// their separate parts print zeros, "00" and "0000". The document numbers of the absent owner and
// tenant print as one blank, not as an empty text.
TEST_F(PreprintedFormsDbTest, PropertyWithoutInsurancePeriodPrintsItsDatesBlank)
{
    // No date is passed, so no contract is created, and an insured value of zero brings premium
    // and tax to "0,00".
    imovel(101, 1, "0");
    clImovel i = noImovel(101, 1);
    clPreImpresso pre;
    pre.PRE_TIP_REP = 3;
    pre.DefineImovel(&i);
    const std::pair<int, const char *> casos[] = {
        {11, ""}, {12, ""}, {17, "00"}, {18, "00"}, {19, "0000"},
        {20, "00"}, {21, "00"}, {22, "0000"}, {13, "0,00"}, {24, "0,00"}, {25, "0,00"},
        {3, " "}, {5, " "}, {26, ""},
    };
    for (const auto &[codigo, texto] : casos)
        EXPECT_EQ(pre.TextoCampoEspecial(3, codigo), QString::fromUtf8(texto)) << codigo;
}

// The receipt is filled by hand, so the expected texts depend on the formatting and on the choice
// of field, not on how a receipt is read from the database.
TEST_F(PreprintedFormsDbTest, RentReceiptTexts)
{
    rows().row(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1);
    TRegRecibo r;
    r.NomeTitular = QStringLiteral("JOSÉ");
    r.DocumentoTitular = QStringLiteral("123.456.789-01");
    r.Endereco = QStringLiteral("R. DO SOL, 5");
    r.Bairro = QStringLiteral("FÁTIMA");
    r.NomeProprietario = QStringLiteral("ANA E OUTRO(S)");
    r.DocumentoProprietario = QStringLiteral("98.765.432/0001-10");
    r.Numero = 4321;
    r.Vencimento = QDate(2026, 1, 20);
    r.Carencia = QDate(2026, 1, 25);
    r.JurosDia = dinheiro("0.33");
    r.Multa = dinheiro("20");
    r.AluguelBase = dinheiro("1000");
    r.Desconto = dinheiro("50");
    r.Total = dinheiro("1234.5");
    r.TotalCorrigido = dinheiro("1250");
    r.TotalJuros = dinheiro("3.3");
    r.Cep = QStringLiteral("65010-120");
    clPreImpresso pre;
    pre.PRE_TIP_REP = 2;
    // The form keeps the address of the record and does not copy it: changes made to r further
    // down show in the next text. The record must therefore outlive its use by the form.
    pre.DefineRecibo(&r);
    // The number is filled with zeros to nine digits, and the postcode is masked again, from
    // "65010-120" to "65.010-120". Field 16 is the reference month: a due date up to the 20th
    // belongs to the month before, so 20/01/2026 gives "12/2025", across the turn of the year.
    const std::pair<int, const char *> casos[] = {
        {0, "JOSE"}, {1, "123.456.789-01"}, {2, "R. DO SOL, 5"}, {3, "FATIMA"}, {4, "ANA E OUTRO(S)"},
        {5, "98.765.432/0001-10"}, {6, "000004321"}, {7, "20/01/2026"}, {9, "25/01/2026"},
        {11, "0,33"}, {12, "20,00"}, {13, "1.000,00"}, {14, "50,00"}, {15, "1.234,50"},
        {16, "12/2025"}, {20, "1.250,00"}, {21, "3,30"},
        {22, "65.010-120"}, {23, ""},
    };
    for (const auto &[codigo, texto] : casos)
        EXPECT_EQ(pre.TextoCampoEspecial(2, codigo), QString::fromUtf8(texto)) << codigo;
    EXPECT_EQ(pre.TextoCampoEspecial(2, 10), QString());   // no adjustment date: blank, not 30/12/1899
    // Fields 8 and 17 to 19 are today's date, whole and in parts, and so stay out of the table of
    // fixed texts.
    EXPECT_EQ(pre.TextoCampoEspecial(2, 8), hojeServidor());
    EXPECT_EQ(pre.TextoCampoEspecial(2, 17), hojeServidor("dd"));
    EXPECT_EQ(pre.TextoCampoEspecial(2, 18), fgRemoveAcentos(hojeServidor("mmmm")));
    EXPECT_EQ(pre.TextoCampoEspecial(2, 19), hojeServidor("yyyy"));
    // "Mês/Ano": a due date after the 20th is its own month.
    r.Vencimento = QDate(2026, 1, 21);
    // One day more in the due date moves the reference from 12/2025 to 01/2026, which fixes the
    // limit between day 20 and day 21.
    EXPECT_EQ(pre.TextoCampoEspecial(2, 16), QStringLiteral("01/2026"));
    // The grace date as due date when the parameter says so.
    gPr2TipCarVenPim = true;
    // Field 7 now prints r.Carencia, while r.Vencimento still holds 21/01/2026.
    EXPECT_EQ(pre.TextoCampoEspecial(2, 7), QStringLiteral("25/01/2026"));
    // The same codes asked for as amounts, the form in which a formula uses them. Field 16 is a
    // month and year and counts as zero.
    const std::pair<int, const char *> valores[] = {{11, "0.33"}, {12, "20"}, {13, "1000"}, {14, "50"},
                                                    {15, "1234.5"}, {20, "1250"}, {21, "3.3"}, {16, "0"}};
    for (const auto &[codigo, valor] : valores)
        EXPECT_EQ(pre.ValorCampoEspecial(2, codigo), dinheiro(valor)) << codigo;
}

// The record brings the name, document and amounts; the address comes from the database through
// p.Pessoa.
TEST_F(PreprintedFormsDbTest, OwnerStatementTexts)
{
    rows().row(QStringLiteral("TAB_EST")).set(QStringLiteral("EST_ISN"), 1).set(QStringLiteral("EST_SIG"), QStringLiteral("MA"));
    rows().row(QStringLiteral("TAB_LOC")).set(QStringLiteral("LOC_ISN"), 1).set(QStringLiteral("LOC_NOM"), QStringLiteral("CAXIAS"))
        .set(QStringLiteral("EST_ISN"), 1);
    // The postcode is a number, so its leading zero is lost in storage: 1234567 must print as
    // "01.234-567".
    rows().person(50).name(QStringLiteral("ANA")).street(QStringLiteral("RUA B")).locality(1)
        .set(QStringLiteral("PES_NUM_END"), QStringLiteral("7")).set(QStringLiteral("PES_DES_BAI"), QStringLiteral("JARDIM"))
        .set(QStringLiteral("PES_NUM_CEP"), 1234567);
    TRegPrestacaoContas p;
    p.Pessoa = 50;
    p.NomeProprietario = QStringLiteral("ANA");
    p.DocumentoProprietario = QStringLiteral("123.456.789-01");
    p.Vencimento = QDate(2026, 2, 10);
    p.Numero = 77;
    p.ValorLiquido = dinheiro("2500.4");
    p.BancoPagamento = QStringLiteral("BANCO 341");
    clPreImpresso pre;
    pre.PRE_TIP_REP = 1;
    pre.DefinePrestacaoContas(&p);
    // TipoPagamento is not set yet, so field 8 is empty. The address joins street and number with
    // a comma and no blank, "RUA B,7", unlike the certificate's "RUA DAS FLORES, 10".
    const std::pair<int, const char *> casos[] = {
        {0, "ANA"}, {1, "123.456.789-01"}, {2, "10/02/2026"}, {3, "000000077"}, {4, "RUA B,7"}, {5, "JARDIM"},
        {7, "2.500,40"}, {8, ""}, {9, "BANCO 341"}, {10, "01.234-567"}, {11, "CAXIAS"},
        {12, "MA"}, {13, ""},
    };
    for (const auto &[codigo, texto] : casos)
        EXPECT_EQ(pre.TextoCampoEspecial(1, codigo), QString::fromUtf8(texto)) << codigo;
    const char *tipos[] = {"CAR", "DEP", "DOC"};
    // Payment kinds count from 1 and the array from 0, hence t - 1. The form sees the new kind
    // without another DefinePrestacaoContas, as it works on p itself.
    for (int t = 1; t <= 3; ++t) {
        p.TipoPagamento = t;
        EXPECT_EQ(pre.TextoCampoEspecial(1, 8), QString::fromLatin1(tipos[t - 1]));
    }
    EXPECT_EQ(pre.TextoCampoEspecial(1, 6), hojeServidor());
    EXPECT_EQ(pre.ValorCampoEspecial(1, 7), dinheiro("2500.4"));
    // Field 6 is a date, so as an amount it is zero.
    EXPECT_EQ(pre.ValorCampoEspecial(1, 6), Currency());
}

// The customer's address comes from the record, but the tax numbers are not in it and are found
// through n.Pessoa.
TEST_F(PreprintedFormsDbTest, ServiceInvoiceTexts)
{
    rows().person(60).name(QStringLiteral("EMPRESA")).cnpj(QStringLiteral("11222333000144"));
    // Any TAB_PEJ row of this person is removed first, so that the row with PEJ_NUM_CGF is the one
    // the form finds.
    exec(QStringLiteral("DELETE FROM TAB_PEJ WHERE PES_ISN = 60"));
    rows().row(QStringLiteral("TAB_PEJ")).set(QStringLiteral("PEJ_ISN"), 660).set(QStringLiteral("PES_ISN"), 60)
        .set(QStringLiteral("PEJ_NUM_CGF"), QStringLiteral("12345678901"));
    TRegNotaFiscal n;
    n.Pessoa = 60;
    n.NomeCliente = QStringLiteral("EMPRESA AÇÚCAR");
    n.TipoLogradouro = QStringLiteral("AV");
    n.Logradouro = QStringLiteral("BRASIL");
    n.Numero = QStringLiteral("100");
    n.Bairro = QStringLiteral("CENTRO");
    n.Cidade = QStringLiteral("CAXIAS");
    n.Uf = QStringLiteral("MA");
    // Seven digits as text: the invoice fills them to eight, "01234567", and prints no mask.
    n.Cep = QStringLiteral("1234567");
    n.TipoPessoa = 1;
    n.Total = dinheiro("6000");
    n.TotalServicos = dinheiro("6000");
    n.Aliquota = dinheiro("5");
    n.ValorImposto = dinheiro("300");
    n.ValorIR = dinheiro("90");
    n.DataEmissao = QDate(2026, 3, 9);
    n.DataPC = QDate(2026, 2, 28);
    n.NumeroPC = 55;
    n.NumeroNF = 123;
    n.MesAnoServico = QStringLiteral("02/2026");
    clPreImpresso pre;
    pre.PRE_TIP_REP = 4;
    pre.DefineNotaFiscal(&n);
    // Amounts 11 to 14 have no thousands separator here, and 22, 23 and 29 drop their zero
    // decimals. Field 28 is the sum of the three contributions: 0.65 + 3 + 1 = 4.65 %, and 6000 x
    // 4.65 / 100 = 279,00. The month name is in capitals without its accent, and the statement
    // number has eight digits, not nine.
    const std::pair<int, const char *> casos[] = {
        {0, "EMPRESA ACUCAR"}, {1, "AV. BRASIL,100"}, {2, "CENTRO"}, {3, "CAXIAS"}, {4, "MA"}, {5, "01234567"},
        {6, "11.222.333/0001-44"}, {7, "123.456.789-01"}, {8, " "}, {9, " "}, {10, "01"}, {11, "6000,00"},
        {12, "6000,00"}, {13, "6000,00"}, {14, "6000,00"}, {15, "09"}, {16, "03"}, {17, "MARCO"}, {18, "2026"},
        {19, "09/03/2026"}, {20, "28/02/2026"}, {21, "00000055"}, {22, "5"}, {23, "300"},
        {24, "IN-381 Ret. na Fonte de Contribuicoes sociais"}, {25, "PIS/PASEP 0.65%"}, {26, "COFINS 3%"},
        {27, "CSLL 1%"}, {28, "279,00"}, {29, "90"}, {30, "123"}, {31, "02/2026"}, {32, ""},
    };
    for (const auto &[codigo, texto] : casos)
        EXPECT_EQ(pre.TextoCampoEspecial(4, codigo), QString::fromUtf8(texto)) << codigo;
    // A natural person, or services of 5000.00 or less, have no withholding texts.
    n.TotalServicos = dinheiro("5000");
    // Exactly 5000 is still without withholding. n.Total remains 6000, so the limit looks at the
    // total of the services and not at the invoice's total. The fields print one blank, not an
    // empty text.
    for (int codigo : {24, 25, 26, 27, 28})
        EXPECT_EQ(pre.TextoCampoEspecial(4, codigo), QStringLiteral(" ")) << codigo;
    n.DataEmissao = QDate();
    // Without an issue date the invoice takes the server's date.
    EXPECT_EQ(pre.TextoCampoEspecial(4, 19), hojeServidor());
}

// A field of type 2 adds up the document's accounts whose kind equals its TPL_ISN. The account of
// kind 5 is there to show that other kinds stay out of the sum.
TEST_F(PreprintedFormsDbTest, AccountFieldsSumTheDocumentsAccounts)
{
    clPreImpresso pre;
    pre.PRE_TIP_REP = 2;
    TRegRecibo r;
    for (const auto &[tpl, valor] : std::initializer_list<std::pair<int, const char *>>{{2, "1000"}, {2, "234.5"}, {5, "99"}}) {
        auto c = std::make_shared<clRegConta>();
        c->IsnTipoLancamento = tpl;
        c->ValorAtual = dinheiro(valor);
        // The amount due is one unit above the current value, so the printed sum tells which of
        // the two was used.
        c->ValorDevido = dinheiro(valor) + dinheiro("1");
        r.Contas.push_back(c);
    }
    pre.DefineRecibo(&r);
    // The fixture does not save this global, so the test restores it itself. The checks in between
    // must stay EXPECT: a failing ASSERT would leave the test before the restore.
    const bool antes = gPrmTipIncEncCntPimp;
    gPrmTipIncEncCntPimp = false;
    clCampo campo;
    // The field reaches the receipt and the document kind through its form.
    campo.PreImpresso = &pre;
    campo.CPI_TIP_CAMPO = 2;
    campo.TPL_ISN = 2;
    campo.CalculaTextos();
    // 1000 + 234.5 = 1234.5, from ValorAtual.
    EXPECT_EQ(campo.TextoImpressao(), QStringLiteral("   1.234,50"));
    gPrmTipIncEncCntPimp = true;
    // The texts are worked out again after the switch; now ValorDevido is added, 1001 + 235.5 =
    // 1236.5.
    campo.CalculaTextos();
    EXPECT_EQ(campo.TextoImpressao(), QStringLiteral("   1.236,50"));
    gPrmTipIncEncCntPimp = antes;
    // A certificate has no accounts, so the field is empty even though the receipt is still
    // attached to the form.
    pre.PRE_TIP_REP = 3;
    campo.CalculaTextos();
    EXPECT_EQ(campo.TextoImpressao(), QString());
}

// Loads a form of three fields, one of them a formula, and then prints the formula with a receipt
// attached, to prove that the loaded lines work in the evaluator.
TEST_F(PreprintedFormsDbTest, LoadsAFormWithFieldsAndFormulas)
{
    execAll({"INSERT INTO TAB_PRE (PRE_ISN, PRE_DES, PRE_TIP_REP, PRE_QTD_LIN, PRE_QTD_COL, PRE_TIP_CONF_IMP, PRE_TIP_SEQ, "
             "PRE_NUM_SEQ) VALUES (1, 'RECIBO', 2, 10, 40, 1, 1, 9)",
             "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (2, 'ALUGUEL')",
             "INSERT INTO TAB_CPI (CPI_ISN, PRE_ISN, TPL_ISN, CPI_NUM_LIN, CPI_NUM_COL, CPI_QTD_CARAC, CPI_TIP_CAMPO, "
             "CPI_TIP_ALIN) VALUES (1, 1, 2, 3, 5, 10, 2, 1), (2, 1, NULL, 1, 9, 10, 4, 1), (3, 1, NULL, 1, 2, 0, 1, 0)",
             "UPDATE TAB_CPI SET CPI_DES_CONST = 'RECIBO' WHERE CPI_ISN = 3",
             "INSERT INTO TAB_FPI (FPI_ISN, CPI_ISN, TPL_ISN, FPI_TIP_CAMPO, FPI_TIP_CAMPO_ESP, FPI_TIP_OPE, FPI_NUM_SEQ, "
             "FPI_DES_CONST) VALUES (1, 2, NULL, 1, 0, 2, 2, '2'), (2, 2, NULL, 1, 0, 0, 1, '100,5'), "
             "(3, 2, 2, 2, 0, 0, 3, NULL)"});
    clPreImpresso pre;
    ASSERT_TRUE(pre.Carrega(1));
    EXPECT_EQ(pre.PRE_DES, QStringLiteral("RECIBO"));
    EXPECT_EQ(pre.PRE_NUM_SEQ, 9);
    // ASSERT and not EXPECT, since the lines below index the vector.
    ASSERT_EQ(pre.Campos.size(), 3u);
    // Fields come by line and then by column, not by key: 3, then 2, then 1.
    EXPECT_EQ(pre.Campos[0]->CPI_ISN, 3);
    EXPECT_EQ(pre.Campos[0]->NomeTipo, QStringLiteral("Constante"));
    EXPECT_EQ(pre.Campos[1]->CPI_ISN, 2);
    EXPECT_EQ(pre.Campos[1]->NomeTipo, QStringLiteral("Fórmula"));
    EXPECT_EQ(pre.Campos[2]->TPL_DES, QStringLiteral("ALUGUEL"));
    // The field carries the document kind of its form, PRE_TIP_REP 2.
    EXPECT_EQ(pre.Campos[2]->TipoDocumento, 2);
    ASSERT_EQ(pre.Campos[1]->Formula.size(), 3u);
    // FPI_NUM_SEQ decides the order, so the row with '100,5' comes first although its key is 2.
    EXPECT_EQ(pre.Campos[1]->Formula[0]->FPI_DES_CONST, dinheiro("100.5"));
    EXPECT_EQ(pre.Campos[1]->Formula[2]->TPL_DES, QStringLiteral("ALUGUEL"));
    // The formula: 100,50 then times 2, then plus the receipt's rent accounts.
    TRegRecibo r;
    auto c = std::make_shared<clRegConta>();
    c->IsnTipoLancamento = 2;
    // Both values are equal, so the result does not depend on gPrmTipIncEncCntPimp, which this
    // test does not set.
    c->ValorAtual = dinheiro("10");
    c->ValorDevido = dinheiro("10");
    r.Contas.push_back(c);
    pre.DefineRecibo(&r);
    pre.Campos[1]->CalculaTextos();
    // 100.5 x 2 = 201, and 201 + 10 = 211. With the lines in key order the result would differ.
    EXPECT_EQ(pre.Campos[1]->TextoImpressao(), QStringLiteral("     211,00"));
    // A field of 10 characters prints 11, the same extra position as in the alignment test.
    EXPECT_EQ(pre.Campos[1]->LarguraImpressao(), 11);
    // A form that is not there loads without fields.
    clPreImpresso nenhum;
    EXPECT_TRUE(nenhum.Carrega(99));
    // A missing form is not an error: the load succeeds, leaves no fields and shows no message.
    EXPECT_TRUE(nenhum.Campos.empty());
    EXPECT_TRUE(recorder->messages.empty());
}

// Checks the last name of each list and the first code past it, which gives an empty text. Kind 9
// does not exist and is answered from the service invoice's list.
TEST_F(PreprintedFormsDbTest, SpecialFieldNamesOfEachKind)
{
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(3, 0), QStringLiteral("Imobiliária"));
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(3, 26), QStringLiteral("Data do Seguro"));
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(3, 27), QString());
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(2, 22), QStringLiteral("Cep para cobrança"));
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(2, 23), QString());
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(1, 12), QStringLiteral("Estado do Proprietário"));
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(1, 13), QString());
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(9, 31), QStringLiteral("Mês/Ano Prestação do Serviço"));
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(4, 32), QString());
    EXPECT_EQ(fgNomeCampoEspecialPreImpresso(4, -1), QString());
}

// A field of type 4 needs at least one line in TAB_FPI. Without it the load returns false, drops
// the field it had read and shows one message, in contrast to a form that is not found.
TEST_F(PreprintedFormsDbTest, FormulaFieldWithoutLinesFailsTheLoad)
{
    execAll({"INSERT INTO TAB_PRE (PRE_ISN, PRE_DES, PRE_TIP_REP, PRE_QTD_LIN, PRE_QTD_COL) VALUES (1, 'X', 2, 10, 40)",
             "INSERT INTO TAB_CPI (CPI_ISN, PRE_ISN, CPI_NUM_LIN, CPI_NUM_COL, CPI_TIP_CAMPO) VALUES (1, 1, 1, 1, 4)"});
    clPreImpresso pre;
    EXPECT_FALSE(pre.Carrega(1));
    EXPECT_TRUE(pre.Campos.empty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Erro inicializando objeto .. contate o suporte !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->messages[0].icon, ui::Icon::Error);
}

// --- receipt records ---------------------------------------------------------------------

class ReceiptRecordsDbTest : public DbTest
{
protected:
    // Gives contract 20 one address per source: the tenant's home, the tenant's workplace, the
    // property and the contract's correspondence address. Streets, districts and postcodes all
    // differ, so a result shows which source was read.
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_EST (EST_ISN, EST_SIG) VALUES (1, 'CE')",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'FORTALEZA', 1)",
                 "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP) VALUES (1, 'R'), (2, 'AV')"});
        rows().person(7).name(QStringLiteral("INQUILINO")).street(QStringLiteral("DAS PEDRAS")).locality(1)
            .set(QStringLiteral("PES_COD_LOG"), 1).set(QStringLiteral("PES_NUM_END"), QStringLiteral("12"))
            .set(QStringLiteral("PES_DES_COM"), QStringLiteral("CASA 2")).set(QStringLiteral("PES_DES_BAI"), QStringLiteral("ALDEOTA"))
            .set(QStringLiteral("PES_NUM_CEP"), 60150160);
        // The row is replaced so that person 7 has a single TAB_PEF row, the one with the
        // workplace address.
        exec(QStringLiteral("DELETE FROM TAB_PEF WHERE PES_ISN = 7"));
        rows().row(QStringLiteral("TAB_PEF")).set(QStringLiteral("PEF_ISN"), 777).set(QStringLiteral("PES_ISN"), 7)
            .set(QStringLiteral("PEF_DES_LOG_EMP"), QStringLiteral("SANTOS DUMONT")).set(QStringLiteral("PEF_NUM_END_EMP"), QStringLiteral("900"))
            .set(QStringLiteral("PEF_DES_BAI_EMP"), QStringLiteral("MEIRELES")).set(QStringLiteral("PEF_NUM_CEP_EMP"), 1234567)
            .set(QStringLiteral("PEF_COD_LOG_EMP"), 2).set(QStringLiteral("PEF_COD_LOC_EMP"), 1);
        rows().property(100).street(QStringLiteral("DO IMÓVEL")).set(QStringLiteral("LOG_ISN"), 1)
            .set(QStringLiteral("IMO_NUM_END"), QStringLiteral("5")).set(QStringLiteral("IMO_DES_BAI"), QStringLiteral("CENTRO"))
            .set(QStringLiteral("IMO_NUM_CEP"), 60000001).set(QStringLiteral("LOC_ISN"), 1);
        rows().contract(20).tenant(7).unit(100).set(QStringLiteral("CON_DES_LOG_COR"), QStringLiteral("DA CORRESPONDÊNCIA"))
            .set(QStringLiteral("CON_NUM_END_COR"), QStringLiteral("1")).set(QStringLiteral("CON_DES_BAI_COR"), QStringLiteral("BENFICA"))
            .set(QStringLiteral("CON_NUM_CEP_COR"), 60020000).set(QStringLiteral("CON_COD_LOG_COR"), 2)
            .set(QStringLiteral("CON_COD_LOC_COR"), 1).set(QStringLiteral("CON_TIP_END_COB"), 3);
        rows().receipt(1).number(10);
        rows().account(1).contract(20).property(100).person(7).due(QDate(2026, 1, 10)).value(Currency::fromUnits(100));
        // Ties the account to receipt 1. The account also names contract 20, which gives the path
        // from a receipt to its contract.
        exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 1 WHERE CCO_ISN = 1"));
    }

    // "ANTES" marks what was there before the call. If it remains, the routine did not touch the
    // field; an empty text means that the routine cleared it.
    TRegRecibo recibo()
    {
        TRegRecibo r;
        r.Isn = 1;
        r.Pessoa = 7;
        r.Imovel = 100;
        r.Contrato = 20;
        r.Vencimento = QDate(2026, 1, 10);
        r.Bairro = QStringLiteral("ANTES");
        r.Endereco = QStringLiteral("ANTES");
        return r;
    }
};

// The kind is looked up by the receipt's Isn: with receipt 2, which does not exist, the result
// goes back from 3 to 0 although r.Contrato is still 20.
TEST_F(ReceiptRecordsDbTest, AddressKindOfTheReceiptsContract)
{
    TRegRecibo r = recibo();
    fgCarregaTipoEnderecoCobranca(r);
    EXPECT_EQ(r.TipoEndereco, 3);
    r.Isn = 2;
    fgCarregaTipoEnderecoCobranca(r);
    EXPECT_EQ(r.TipoEndereco, 0);
}

TEST_F(ReceiptRecordsDbTest, CollectionAddressOfEachKind)
{
    struct Caso
    {
        int tipo;
        const char *endereco, *logradouro, *bairro, *cep, *cidade;
    };
    // Kind 1 is the tenant's home, 2 the property, 3 the workplace, 4 the representative and 5 the
    // correspondence address. Kind 2 leaves Logradouro alone and fills the property's own fields
    // instead. Kind 4 without a representative keeps the street but clears the district; the
    // unknown kind 6 changes nothing. Endereco has a blank after the street type, Logradouro has
    // none.
    const Caso casos[] = {
        {1, "R. DAS PEDRAS, 12 CASA 2", "R.DAS PEDRAS", "ALDEOTA", "60150-160", "FORTALEZA"},
        {2, "R. DO IMÓVEL, 5", "ANTES", "CENTRO", "60000-001", "FORTALEZA"},
        {3, "AV. SANTOS DUMONT, 900", "AV.SANTOS DUMONT", "MEIRELES", "01234-567", "FORTALEZA"},
        {4, "ANTES", "ANTES", "", "", ""},
        {5, "AV. DA CORRESPONDÊNCIA, 1", "AV.DA CORRESPONDÊNCIA", "BENFICA", "60020-000", "FORTALEZA"},
        {6, "ANTES", "ANTES", "ANTES", "", ""},
    };
    for (const Caso &c : casos) {
        // A new record for each kind, so that nothing filled by one case is left for the next.
        TRegRecibo r = recibo();
        r.Logradouro = QStringLiteral("ANTES");
        r.TipoEndereco = c.tipo;
        fgCarregaEnderecoCobranca(r);
        EXPECT_EQ(r.Endereco, QString::fromUtf8(c.endereco)) << c.tipo;
        EXPECT_EQ(r.Logradouro, QString::fromUtf8(c.logradouro)) << c.tipo;
        EXPECT_EQ(r.Bairro, QString::fromUtf8(c.bairro)) << c.tipo;
        EXPECT_EQ(r.Cep, QString::fromUtf8(c.cep)) << c.tipo;
        EXPECT_EQ(r.Cidade, QString::fromUtf8(c.cidade)) << c.tipo;
        if (c.tipo == 2) {
            EXPECT_EQ(r.LogradouroImovel, QStringLiteral("R.DO IMÓVEL"));
            EXPECT_EQ(r.NumeroImovel, QStringLiteral("5"));
            EXPECT_EQ(r.BairroImovel, QStringLiteral("CENTRO"));
        }
    }
    // Kind 4 with the holder's representative.
    exec(QStringLiteral("UPDATE TAB_CLC SET CLC_TIP_TIT = 1 WHERE CON_ISN = 20"));
    // The holder now gets the representative's address that the loop above did not have, so
    // "ANTES" must give way to it.
    exec(QStringLiteral("DELETE FROM TAB_PEJ WHERE PES_ISN = 7"));
    rows().row(QStringLiteral("TAB_PEJ")).set(QStringLiteral("PEJ_ISN"), 77).set(QStringLiteral("PES_ISN"), 7)
        .set(QStringLiteral("PEJ_NOM_LOG_REP"), QStringLiteral("DO REPRESENTANTE")).set(QStringLiteral("PEJ_NUM_END_REP"), QStringLiteral("3"))
        .set(QStringLiteral("PEJ_DES_BAI_REP"), QStringLiteral("PAPICU")).set(QStringLiteral("PEJ_COD_LOG_REP"), 1);
    TRegRecibo r = recibo();
    r.TipoEndereco = 4;
    fgCarregaEnderecoCobranca(r);
    EXPECT_EQ(r.Endereco, QStringLiteral("R. DO REPRESENTANTE, 3"));
    EXPECT_EQ(r.Bairro, QStringLiteral("PAPICU"));
}

// The receipt prints one owner, the one with the largest share, and adds "E OUTRO(S)" when there
// are more. The larger share is entered second, so taking the first owner would fail.
TEST_F(ReceiptRecordsDbTest, OwnerWithTheGreatestShare)
{
    rows().person(50).name(QStringLiteral("MENOR")).cpf(QStringLiteral("11122233344"));
    rows().person(51).name(QStringLiteral("MAIOR")).cnpj(QStringLiteral("11222333000144"));
    rows().person(52).name(QStringLiteral("EMPATE")).cpf(QStringLiteral("99988877766"));
    rows().adminContract(9).date(QDate(2020, 1, 1)).owner(50, 40).owner(51, 60).property(100);
    TRegRecibo r = recibo();
    r.NomeProprietario = QStringLiteral("ANTES");
    fgCarregaContratoAdministracao(r);
    EXPECT_EQ(r.NomeProprietario, QStringLiteral("MAIOR E OUTRO(S)"));
    EXPECT_EQ(r.DocumentoProprietario, QStringLiteral("11.222.333/0001-44"));
    // An owner with an equal share later on does not take the place.
    exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (99, 9, 52, 60)"));
    // Person 52 also has 60, but the comparison is strict and the earlier owner stays.
    fgCarregaContratoAdministracao(r);
    EXPECT_EQ(r.NomeProprietario, QStringLiteral("MAIOR E OUTRO(S)"));
    // An administration contract signed after the due date does not count.
    TRegRecibo antigo = recibo();
    // The contract is dated 01/01/2020 and this receipt falls due a year before. The record starts
    // without a name, so an empty one shows that no owner was taken.
    antigo.Vencimento = QDate(2019, 1, 1);
    fgCarregaContratoAdministracao(antigo);
    EXPECT_EQ(antigo.NomeProprietario, QString());
}

// One owner with the whole share gets no "E OUTRO(S)", and an 11-digit document gets the CPF mask.
TEST_F(ReceiptRecordsDbTest, SingleOwnerHasNoOthers)
{
    rows().person(50).name(QStringLiteral("ÚNICO")).cpf(QStringLiteral("11122233344"));
    rows().adminContract(9).date(QDate(2020, 1, 1)).owner(50, 100).property(100);
    TRegRecibo r = recibo();
    fgCarregaContratoAdministracao(r);
    EXPECT_EQ(r.NomeProprietario, QStringLiteral("ÚNICO"));
    EXPECT_EQ(r.DocumentoProprietario, QStringLiteral("111.222.333-44"));
}

// The rule under test: total plus interest plus collection charge must equal the amount to pay,
// less the adjustment when it counts. Status 4 and 5 agree whatever the amounts, as the 999 shows.
TEST_F(ReceiptRecordsDbTest, AmountsAgree)
{
    struct Caso
    {
        int status, tipo;
        QDate carencia, reajuste;
        const char *total, *juros, *cobranca, *apagar, *valorReajuste;
        bool confere;
    };
    // The grace date falls on a weekend, so its comparison date is the Monday two days later.
    const QDate sabado(2026, 1, 3), segunda(2026, 1, 5);
    // Plain case: 100 + 1 + 2 = 103. With an adjustment of 10 that counts, 110 + 1 + 2 - 10 = 103;
    // dated one day after the Monday it does not count and the amount must be 113. Type 4
    // subtracts it even when it is dated 30 days later.
    const Caso casos[] = {
        {0, 1, sabado, {}, "100", "1", "2", "103", "0", true},
        {0, 1, sabado, {}, "100", "1", "2", "104", "0", false},
        {4, 1, sabado, {}, "100", "1", "2", "999", "0", true},
        {5, 1, sabado, {}, "100", "1", "2", "999", "0", true},
        // A grace date on a Saturday is compared as the Monday: the adjustment counts.
        {0, 1, sabado, segunda, "110", "1", "2", "103", "10", true},
        {0, 1, sabado, segunda.addDays(1), "110", "1", "2", "103", "10", false},
        {0, 1, sabado, segunda.addDays(1), "110", "1", "2", "113", "10", true},
        // A single-account receipt takes the adjustment whatever the dates.
        {0, 4, sabado, segunda.addDays(30), "110", "1", "2", "103", "10", true},
    };
    for (const Caso &c : casos) {
        TRegRecibo r;
        r.Status = c.status;
        r.Tipo = c.tipo;
        r.Carencia = c.carencia;
        r.DataReajuste = c.reajuste;
        r.Total = dinheiro(c.total);
        r.TotalJuros = dinheiro(c.juros);
        r.ValorCobranca = dinheiro(c.cobranca);
        r.ValorAPagar = dinheiro(c.apagar);
        r.ValorReajuste = dinheiro(c.valorReajuste);
        // Status, type and amount to pay are printed on failure because the cases have no names.
        EXPECT_EQ(fgConfereValoresRecibo(r), c.confere) << c.status << ' ' << c.tipo << ' ' << c.apagar;
    }
}

} // namespace
