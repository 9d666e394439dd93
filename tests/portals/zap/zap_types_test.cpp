// The ZAP type mapping, case by case.

#include "portals/zap/zap_feed.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the inputs are finalidade, nome and area, and the four texts are what the
// mapping must answer for them.
struct CasoTipoZap
{
    int finalidade;
    const char *nome;
    int area;
    const char *tipo, *subTipo, *categoria, *areaTexto;   // nullptr: the placeholder stays
};

// Keeps nullptr apart from an empty text by giving a null QString, which the isNull() check in the
// loop depends on.
QString zapTextoOuNulo(const char *t)
{
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace

TEST(ZapTypesTest, MapsTheAgencyTypes)
{
    // An area of 0 expects a floor that depends on finalidade: "20" for 1, "4" for 2 and 3. Other
    // areas come back as their own number, so 90 gives "90". Accents count too: "Loja/Salao" has a
    // subTipo, "Loja/Salão" has none.
    const CasoTipoZap casos[] = {
        {1, "Quitinet", 0, "Apartamento", "Kitchenette/Conjugados", "Padrao", "20"},
        {1, "KITINET", 30, "Apartamento", "Kitchenette/Conjugados", "Padrao", "30"},
        {1, "Apartamento", 0, "Apartamento", "Apartamento Padrao", "Padrao", "20"},
        {1, "CASA", 90, "CASA", "Casa Padrao", "Padrao", "90"},
        {1, "Flat", 0, "Flat/ApartHotel", "Flat", "Padrao", "20"},
        {1, "Terreno", 0, "Terreno", "Terreno Padrao", "Padrao", "20"},
        {1, "Sítio", 5000, "Rural", "Sitio", "Padrao", "5000"},
        {1, "Casa de condominio", 0, "Casa de condominio", "Casa de Condominio", "Terrea", "20"},
        {1, "Cobertura", 100, "Cobertura", nullptr, nullptr, nullptr},
        {2, "Galpão", 0, "Comercial/Industrial", "Galpao/Deposito/Armazem", "Padrao", "4"},
        {2, "Prédio Comercial", 0, "Comercial/Industrial", "Predio Inteiro", "Padrao", "4"},
        {2, "Ponto comercial", 0, "Comercial/Industrial", "Predio Inteiro", "Padrao", "4"},
        {2, "LOJA", 0, "Comercial/Industrial", "Loja de shopping/Centro Comercial", "Padrao", "4"},
        {2, "Loja/Salao", 0, "Comercial/Industrial", "Loja/Salao", "Padrao", "4"},
        {2, "Loja/Salão", 40, "Comercial/Industrial", nullptr, "Padrao", "40"},
        {2, "Sala", 0, "Comercial/Industrial", "Conjunto comercial/Sala", "Padrao", "4"},
        {2, "Garagem", 0, "Comercial/Industrial", "Box/Garagem", "Padrao", "4"},
        {3, "Casa", 0, "Comercial/Industrial", "Casa Comercial", "Padrao", "4"},
        {2, "Hotel", 0, "Comercial/Industrial", nullptr, "Padrao", "4"},
    };
    for (const auto &c : casos) {
        const TiposZap t = fgTiposZap(c.finalidade, QString::fromUtf8(c.nome), Currency::fromUnits(c.area));
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(t.tipo, zapTextoOuNulo(c.tipo));
        EXPECT_EQ(t.subTipo, zapTextoOuNulo(c.subTipo));
        EXPECT_EQ(t.categoria, zapTextoOuNulo(c.categoria));
        EXPECT_EQ(t.area, zapTextoOuNulo(c.areaTexto));
        // QString's == takes null and empty as equal, so only this line tells an untouched subTipo
        // from one set to an empty text.
        EXPECT_EQ(t.subTipo.isNull(), c.subTipo == nullptr);
    }
}
