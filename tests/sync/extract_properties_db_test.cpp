// The properties extract: its file byte for byte, which properties are listed, the area's
// shortest form, the reservation and adjustment columns, the log line before each line,
// a failure, and a run over the demo agency.

#include "extract_fixture.h"

#include "sync/extract_properties.h"

#include <algorithm>

namespace {

const QString kFile = QStringLiteral("imoveis.csv");
const QString kHeader = QStringLiteral("Situacao:texto;Valor_aluguel:decimal;Area:decimal;UF:texto;cidade:texto;Logradouro:texto;Bairro:texto;Zona:texto;Tipo:texto;reserva:texto;Finalidade:texto;tipo_pgto_iptu:texto;data_reajuste:data;AnoReajuste:numerico;MesAnoReajuste:texto");

TEST(PropertiesExtractTest, TheAreaIsWrittenInItsShortestForm)
{
    const struct
    {
        const char *area;
        const char *esperado;
    } cases[] = {
        {"85.5", "85.5"},     {"120", "120"},         {"73.25", "73.25"}, {"0.1234", "0.1234"},
        {"1234567.8", "1234567.8"}, {"0", "0"},       {"62.40", "62.4"},  {"100.0500", "100.05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fgFormataAreaExtrato(money(c.area)), QString::fromLatin1(c.esperado)) << c.area;
}

} // namespace

// A run of the properties extract on a database the test fills.
class PropertiesExtractRunDbTest : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        fgRegistraExtratoImoveis();
    }
    void TearDown() override
    {
        fgRegistraExtrato(mdImoveis, {});
        ExtractDbTest::TearDown();
    }

    bool build()
    {
        UpdateRun run(reporter);
        return run.AtualizaImoveis();
    }
    QByteArray bytes() const { return fileBytes(kFile); }
    QStringList lines() const { return fileLines(kFile); }
    // The keys the run logged, in order.
    QList<int> loggedKeys() const
    {
        QList<int> out;
        for (const QString &l : logStartingWith(QStringLiteral(" imovel ")))
            if (l.endsWith(QStringLiteral(" inserido")))
                out << l.mid(8, 6).toInt();
        return out;
    }
    QList<int> sortedKeys() const
    {
        QList<int> k = loggedKeys();
        std::sort(k.begin(), k.end());
        return k;
    }
};

// The same with an agency and its registries.
class PropertiesExtractDbTest : public PropertiesExtractRunDbTest
{
protected:
    void SetUp() override
    {
        PropertiesExtractRunDbTest::SetUp();
        setUpAgency();
        execAll({
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'Brasil')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG, PAI_ISN) VALUES (1, 'São Paulo', 'SP', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'São José dos Campos', 1)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (1, 'CENTRO', 1), (2, 'URBANOVA', 1)",
            "INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES (1, 'ZONA CENTRAL')",
            "INSERT INTO TAB_BSC (BSC_ISN, SEC_ISN, BAI_ISN) VALUES (1, 1, 1)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'AP'), (2, 'CASA', 'CS')",
            "INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (1, 'RESIDENCIAL'), (4, 'RESIDENCIAL E COMERCIAL')",
            "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'ANUAL', 12)",
            // Administration contracts of the two kinds whose available properties are
            // listed, and one of another kind.
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_STA, CTA_TIP_CON) VALUES (1, 2, 0), (2, 2, 2), (3, 2, 1)",
        });
    }

    // A property of the given state with the data the columns read.
    void property(int imo, int status)
    {
        rows().property(imo).status(status).type(1).purpose(1).set("LOC_ISN", 1).set("BAI_ISN", 1)
            .set("IMO_DES_BAI", QStringLiteral("Centro")).set("IMO_VAL_ARE", money("85.5"));
    }
};

TEST_F(PropertiesExtractDbTest, ARentedPropertyGivesTheDocumentedFileByteForByte)
{
    const QDate hoje = fgPegaDataServidor();
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-3);
    const QDate reajuste = inicio.addMonths(12);
    rows().property(1234).status(5).type(1).purpose(1).adminContract(1).contract(10)
        .street(QStringLiteral("São José")).set("IMO_NUM_END", QStringLiteral("1200"))
        .set("IMO_DES_BAI", QStringLiteral("Centro; Norte")).set("LOC_ISN", 1).set("BAI_ISN", 1)
        .set("IMO_VAL_ARE", money("85.5")).set("IMO_TIP_IPTU_PGTO", 1);
    rows().contract(10).tenant(2).unit(1234, money("2500")).set("CON_TIP_REJ", 0).set("PER_ISN", 1)
        .set("CON_DAT_INI_COR", inicio);
    rows().row("TAB_RES").set("RES_ISN", 1).set("RES_DAT_VAL", QDateTime(hoje.addDays(5), QTime(18, 0)))
        .set("RES_STA", 1).set("RES_TIP", 1);
    rows().row("TAB_IMR").set("RES_ISN", 1).set("IMO_ISN", 1234);

    ASSERT_TRUE(build());
    const QByteArray expected =
        ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\n" + kHeader.toLatin1() + "\r\n"
        + "ALUGADO;2500.00;85.5;SP;Sao Jose dos Campos;Sao Jose;Centro, Norte;ZONA CENTRAL;APARTAMENTO;RESERVADO;"
          "RESIDENCIAL;IPTUPAGOADM;"
        + reajuste.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ';' + QByteArray::number(reajuste.year()) + ';'
        + reajuste.toString(QStringLiteral("yyyy/MM")).toLatin1() + "\r\n";
    EXPECT_EQ(bytes(), expected);
    // A four-digit key is logged with two leading zeros, before its line is written.
    EXPECT_EQ(reporter.log.first(), QStringLiteral("********* Atualizando imóveis ************"));
    EXPECT_TRUE(reporter.log.contains(QStringLiteral(" imovel 001234 inserido"))) << reporter.log.join(u'\n').toStdString();
    EXPECT_TRUE(fgDefinicaoExtratoImoveis().logBeforeLine);
    EXPECT_TRUE(reporter.status.isEmpty());
}

TEST_F(PropertiesExtractDbTest, WhichPropertiesAreListed)
{
    const struct
    {
        int imo;
        int status;
        int cta;     // administration contract, 0 none
        int con;     // current contract, 0 none
        int fin;
        bool listed;
        const char *why;
    } cases[] = {
        {1, 5, 1, 10, 1, true, "rented"},
        {2, 2, 0, 0, 1, true, "to be inspected"},
        {3, 1, 0, 0, 1, true, "not contracted"},
        {4, 3, 0, 0, 1, true, "returned"},
        {5, 0, 1, 0, 1, false, "being prepared"},
        {6, 6, 1, 0, 1, false, "sold"},
        {7, 4, 1, 10, 1, false, "available with a current contract, purpose 1, kind 0"},
        {8, 4, 1, 0, 1, true, "available without a current contract, kind 0"},
        {9, 4, 2, 0, 1, true, "available without a current contract, kind 2"},
        {10, 4, 3, 0, 1, false, "available without a current contract, kind 1"},
        {11, 4, 0, 0, 1, false, "available without an administration contract"},
        {12, 4, 2, 10, 4, true, "available with a current contract, purpose 4, kind 2"},
        {13, 4, 3, 10, 4, false, "available with a current contract, purpose 4, kind 1"},
    };
    rows().contract(10).tenant(2);
    for (const auto &c : cases) {
        property(c.imo, c.status);
        exec(QStringLiteral("UPDATE TAB_IMO SET FIN_ISN = %1, CTA_ISN = %2, CON_ISN = %3 WHERE IMO_ISN = %4")
                 .arg(c.fin)
                 .arg(c.cta > 0 ? QString::number(c.cta) : QStringLiteral("NULL"))
                 .arg(c.con > 0 ? QString::number(c.con) : QStringLiteral("NULL"))
                 .arg(c.imo));
    }
    // Suspended or a unit of a group: never, whatever the state.
    property(20, 5);
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_SUS = 1 WHERE IMO_ISN = 20"));
    property(21, 5);
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP = 1 WHERE IMO_ISN = 21"));
    // Paid off: only with a participation in force.
    property(22, 7);
    property(23, 7);
    rows().row("TAB_PTA").set("PTA_ISN", 1).set("IMO_ISN", 22).set("PTA_STA", 2);
    rows().row("TAB_PTA").set("PTA_ISN", 2).set("IMO_ISN", 23).set("PTA_STA", 1);

    ASSERT_TRUE(build());
    QList<int> expected;
    for (const auto &c : cases)
        if (c.listed)
            expected << c.imo;
    expected << 22;
    EXPECT_EQ(sortedKeys(), expected);
    EXPECT_EQ(lines().size(), expected.size());
}

TEST_F(PropertiesExtractDbTest, WithoutAnAdjustmentPeriodTheLineEndsWithThreeSemicolons)
{
    property(1, 2);
    rows().row("TAB_IMR").set("RES_ISN", 1).set("IMO_ISN", 1);   // a reservation that no longer exists
    ASSERT_TRUE(build());
    ASSERT_EQ(lines().size(), 1);
    const QString line = lines().first();
    EXPECT_TRUE(line.endsWith(QStringLiteral(";IPTUNPAGOADM;;;"))) << line.toStdString();
    EXPECT_EQ(line.split(u';').size(), 15);
    EXPECT_EQ(line.split(u';').value(1), QStringLiteral("0.00"));   // no current contract, no rent
    EXPECT_EQ(line.split(u';').value(9), QStringLiteral("NRESERVADO"));
    EXPECT_EQ(line.split(u';').value(0), QStringLiteral("A VISTORIAR"));
}

TEST_F(PropertiesExtractDbTest, AnExpiredOrCancelledReservationIsNotAReservation)
{
    const QDate hoje = fgPegaDataServidor();
    property(1, 2);
    property(2, 2);
    rows().row("TAB_RES").set("RES_ISN", 1).set("RES_DAT_VAL", hoje.addDays(-1)).set("RES_STA", 1);
    rows().row("TAB_RES").set("RES_ISN", 2).set("RES_DAT_VAL", hoje.addDays(30)).set("RES_STA", 0);
    rows().row("TAB_IMR").set("RES_ISN", 1).set("IMO_ISN", 1);
    rows().row("TAB_IMR").set("RES_ISN", 2).set("IMO_ISN", 2);
    ASSERT_TRUE(build());
    for (const QString &line : lines())
        EXPECT_EQ(line.split(u';').value(9), QStringLiteral("NRESERVADO")) << line.toStdString();
}

TEST_F(PropertiesExtractDbTest, AFailureIsLoggedAndShownInAnErrorBox)
{
    property(1, 2);
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_NOM_ARQ_IMO = NULL"));
    EXPECT_FALSE(build());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gravando dados de imóveis ")))
        << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    const QString erro = recorder->last().text.mid(31);
    EXPECT_TRUE(systemLog().contains(QStringLiteral(" Erro gravando dados de imoveis .. ") + fgRemoveAcentos(erro)))
        << systemLog().toStdString();
    EXPECT_TRUE(loggedKeys().isEmpty());
}

TEST_F(PropertiesExtractRunDbTest, TheDemoAgencyListsItsWholePropertiesUnderContract)
{
    loadDemoAgency();
    CarregaCnpjAdministradora();

    ASSERT_TRUE(build());
    // Rented 1, 2 and 3; to be inspected 5; returned 6; not contracted 7; available 4 under
    // administration contract 1 without a current contract; paid off 12 with a participation.
    // Left out: 8 being prepared, 9 sold, 10 suspended, 11 a unit of a group.
    EXPECT_EQ(sortedKeys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 12}));
    EXPECT_EQ(lines().size(), 8);
    for (const QString &line : lines())
        EXPECT_EQ(line.split(u';').size(), 15) << line.toStdString();
    // In street order: Barão de Jacareí (12) first.
    EXPECT_EQ(loggedKeys().first(), 12);
}
