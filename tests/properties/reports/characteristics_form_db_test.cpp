// The characteristics form: the blank form of a type, one form per property of a search
// result (each on its own page), the stored values with and without the empty ones, and
// the header's code rule.

#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "platform/db/dataset.h"
#include "properties/reports/characteristics_form.h"

#include <QFile>

namespace {

// Provides three property types with characteristics of their own, one property of each type, and
// a query that plays the part of a search result. Tests of the blank form need only the types; the
// others open the query and hand it to the form.
class CharacteristicsFormDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gUsaCodigoEspecialImovel = false;
        // Only the type CASA has several characteristics, one each of kinds 5, 1, 4 and 2; LOJA
        // and SALA have one each. A characteristic on the wrong page is therefore easy to tell.
        execAll({"INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'CASA', 'CS'), (2, 'LOJA', 'LJ'), "
                 "(3, 'SALA', 'SL')",
                 "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'AREA'), (2, 'GARAGEM'), (3, 'OBS'), (4, 'QUARTOS'), "
                 "(5, 'VITRINE'), (6, 'ANDAR')",
                 "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_DES_UNI) VALUES "
                 "(1, 1, 1, 5, 'm2'), (2, 1, 2, 1, NULL), (3, 1, 3, 4, NULL), (4, 1, 4, 2, NULL), "
                 "(5, 2, 5, 1, NULL), (6, 3, 6, 2, NULL)",
                 "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN, IMO_VAL_ALU, IMO_VAL_VEN, IMO_OBS) VALUES "
                 "(42, 1, 1250, 0, 'Fundos com quintal'), (43, 2, NULL, 90000, NULL), (44, 3, 800, NULL, 'Sala ampla')"});
        // Only the text is set here; each test opens the query after its own inserts and updates.
        // The order by key fixes the pages: 42, then 43, then 44.
        resultado.sql(QStringLiteral(
            "SELECT i.IMO_ISN, i.TIM_ISN, t.TIM_DES, '' AS LOG_DES_TIP, 'DAS FLORES' AS IMO_DES_LOG, "
            "'CENTRO' AS IMO_DES_BAI, i.IMO_DES_COM, i.IMO_NUM_END, i.IMO_VAL_ALU, i.IMO_VAL_VEN, i.IMO_OBS "
            "FROM TAB_IMO i JOIN TAB_TIM t ON t.TIM_ISN = i.TIM_ISN ORDER BY i.IMO_ISN"));
    }
    void TearDown() override
    {
        // Closed before the base teardown, because the data set is a member and would otherwise
        // stay open until the fixture object is destroyed.
        resultado.close();
        DbTest::TearDown();
    }
    // Keeps to one band, so a text in the header, such as the name of the type, cannot satisfy a
    // check meant for the characteristics.
    static QStringList textos(const report::Page &p, report::BandType banda)
    {
        QStringList out;
        for (const report::PageItem *i : p.itemsOf(banda))
            out << i->text;
        return out;
    }
    DataSet resultado;
};

TEST_F(CharacteristicsFormDbTest, BlankFormListsTheTypeWithoutTheGenericKind)
{
    TFrmrelCaracteristicas ficha;
    // The blank form works from the type alone, so no search result is assigned.
    ficha.FichaEmBranco = true;
    ficha.IsnTipoFicha = 1;
    const report::PageModel m = ficha.Monta();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList det = textos(m.pages[0], report::BandType::Detail);
    EXPECT_TRUE(det.contains(QStringLiteral("AREA")));
    EXPECT_TRUE(det.contains(QStringLiteral("QUARTOS")));
    EXPECT_TRUE(det.contains(QStringLiteral("GARAGEM")));
    // OBS is the characteristic with CAR_TIP 4, the kind that the blank form leaves out.
    EXPECT_FALSE(det.contains(QStringLiteral("OBS")));
    EXPECT_TRUE(det.contains(QStringLiteral("[    ] Sim [    ] Não")));
    // AREA, GARAGEM on the first line (two columns), QUARTOS on the second.
    const int area = int(det.indexOf(QStringLiteral("AREA")));
    // Items come in layout order, so the entry after a label is its value cell; a blank one holds
    // a single space.
    EXPECT_EQ(det.at(area + 1), QStringLiteral(" "));
    const int quartos = int(det.indexOf(QStringLiteral("QUARTOS")));
    EXPECT_EQ(det.at(quartos + 1), QStringLiteral(" "));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("I M Ó V E L    D I S P O N Í V E L")));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("Observação")));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("C Ó D I G O")));
}

TEST_F(CharacteristicsFormDbTest, EachPropertyStartsItsOwnPageWithItsOwnType)
{
    resultado.open();
    // Moves off the first row on purpose: three pages come out only if the form starts again from
    // the beginning instead of from the current row.
    resultado.moveTo(2);
    TFrmrelCaracteristicas ficha;
    ficha.FichaEmBranco = false;
    ficha.QR_LOC = &resultado;
    const report::PageModel m = ficha.Monta();
    ASSERT_EQ(m.pages.size(), 3);
    const QStringList p1 = m.pages[0].texts();
    const QStringList p2 = m.pages[1].texts();
    const QStringList p3 = m.pages[2].texts();
    EXPECT_TRUE(p1.contains(QStringLiteral("CASA")));
    EXPECT_TRUE(p1.contains(QStringLiteral("QUARTOS")));
    // The key 42 is padded to six digits, and the rent of 1250 is written as R$ 1.250,00.
    EXPECT_TRUE(p1.contains(QStringLiteral("000042")));
    EXPECT_TRUE(p1.contains(QStringLiteral("R$ 1.250,00")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Fundos com quintal")));
    EXPECT_TRUE(p2.contains(QStringLiteral("LOJA")));
    EXPECT_TRUE(p2.contains(QStringLiteral("VITRINE")));
    // Page 2 must follow the type of its own property; characteristics carried over from page 1
    // would show up here.
    EXPECT_FALSE(p2.contains(QStringLiteral("QUARTOS")));
    EXPECT_TRUE(p2.contains(QStringLiteral("R$ 90.000,00")));
    EXPECT_FALSE(p2.contains(QStringLiteral("Fundos com quintal")));
    EXPECT_TRUE(p3.contains(QStringLiteral("SALA")));
    EXPECT_TRUE(p3.contains(QStringLiteral("ANDAR")));
    EXPECT_TRUE(p3.contains(QStringLiteral("Sala ampla")));
    // The result is rewound.
    EXPECT_EQ(resultado.recNo(), 1);
}

TEST_F(CharacteristicsFormDbTest, StoredValuesAndTheOmittedEmptyOnes)
{
    // For property 42, GARAGEM is answered with 1, which marks Sim, and AREA holds 120.5, which
    // prints with two decimals and its unit as 120,50m2. QUARTOS gets no row. For property 43,
    // VITRINE is answered with 0, which marks Não.
    execAll({"INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON, IMC_VAL) VALUES "
             "(1, 42, 2, 1, NULL), (2, 42, 1, NULL, 120.5)",
             "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (3, 43, 5, 0)"});
    resultado.open();
    TFrmrelCaracteristicas ficha;
    ficha.FichaEmBranco = false;
    ficha.QR_LOC = &resultado;
    ficha.MostraValores = true;
    ficha.OmiteVazias = true;
    report::PageModel m = ficha.Monta();
    ASSERT_EQ(m.pages.size(), 3);
    QStringList p1 = textos(m.pages[0], report::BandType::Detail);
    EXPECT_TRUE(p1.contains(QStringLiteral("[X] Sim [ ] Não")));
    EXPECT_TRUE(p1.contains(QStringLiteral("120,50m2")));
    EXPECT_FALSE(p1.contains(QStringLiteral("QUARTOS")));
    EXPECT_TRUE(textos(m.pages[1], report::BandType::Detail).contains(QStringLiteral("[ ] Sim [X] Não")));

    // The same form is laid out a second time, so Monta must take up the changed switch and go
    // through the result again. QUARTOS now appears with a blank value.
    ficha.OmiteVazias = false;
    m = ficha.Monta();
    p1 = textos(m.pages[0], report::BandType::Detail);
    const int quartos = int(p1.indexOf(QStringLiteral("QUARTOS")));
    // Guards the index: a missing label gives -1, and the next line would then read the first cell
    // instead.
    ASSERT_GE(quartos, 0);
    EXPECT_EQ(p1.at(quartos + 1).trimmed(), QString());
}

TEST_F(CharacteristicsFormDbTest, OnePdfRenders)
{
    TFrmrelCaracteristicas ficha;
    ficha.FichaEmBranco = true;
    ficha.IsnTipoFicha = 1;
    const QString pdf = tempPath(QStringLiteral("ficha.pdf"));
    ASSERT_TRUE(ficha.ExportaPdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature, so the check tells a real export from an empty file.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

} // namespace

namespace {

// The header's code: the key in six digits, or the special code when the agency uses it.
TEST_F(CharacteristicsFormDbTest, CodeFollowsTheSpecialCodeSwitch)
{
    // The query of the fixture selects no IMO_COD_ESP, so the form has to get the special code
    // from elsewhere than the search result's own columns.
    exec("UPDATE TAB_IMO SET IMO_COD_ESP = 'CS-0042' WHERE IMO_ISN = 42");
    resultado.open();
    const struct
    {
        bool especial;
        QString codigo;
    } casos[] = {{false, QStringLiteral("000042")}, {true, QStringLiteral("CS-0042")}};
    // Both cases use the same open result, with a new form each time; property 42 is on the first
    // page in both, as Monta starts from the first row.
    for (const auto &c : casos) {
        gUsaCodigoEspecialImovel = c.especial;
        TFrmrelCaracteristicas ficha;
        ficha.FichaEmBranco = false;
        ficha.QR_LOC = &resultado;
        const report::PageModel m = ficha.Monta();
        ASSERT_FALSE(m.pages.isEmpty());
        EXPECT_TRUE(m.pages[0].texts().contains(c.codigo)) << c.codigo.toStdString();
    }
    gUsaCodigoEspecialImovel = false;
}

} // namespace
