// The checks a property passes before it joins a contract: its administration contract and
// its owners.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_properties.h"
#include "core/services/parameters.h"
#include "core/services/session.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

class WizardPropertiesDbTest : public LookupDbTest
{
};

TEST_F(WizardPropertiesDbTest, TheAdministrationContractMustBeActiveAndCoverTheKind)
{
    rows().adminContract(1).status(2).set(QStringLiteral("CTA_TIP_CON"), 0);   // rent
    rows().adminContract(2).status(2).set(QStringLiteral("CTA_TIP_CON"), 1);   // sale
    rows().adminContract(3).status(2).set(QStringLiteral("CTA_TIP_CON"), 2);   // both
    rows().adminContract(4).status(1).set(QStringLiteral("CTA_TIP_CON"), 2);   // not active
    rows().property(10).adminContract(1);
    rows().property(20).adminContract(2);
    rows().property(30).adminContract(3);
    rows().property(40).adminContract(4);
    rows().property(50);
    const QString naoAtivo = QStringLiteral("O contrato de administração do imóvel X não está ativo.");
    const QString semContrato = QStringLiteral("O imóvel X não possui contrato de administração.");
    const QString paraVenda = QStringLiteral("O imóvel X possui contrato de administração para venda");
    const QString paraAluguel = QStringLiteral("O imóvel X possui contrato de administração para aluguel");
    const struct { int imovel; int natureza; QString recusa; } casos[] = {
        {50, 3, semContrato}, {40, 3, naoAtivo}, {40, 2, naoAtivo},
        {10, 2, paraAluguel}, {10, 3, {}}, {10, 4, {}},
        {20, 2, {}}, {20, 3, paraVenda}, {20, 4, paraVenda},
        {30, 2, {}}, {30, 3, {}}, {30, 4, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.imovel).arg(c.natureza).toStdString());
        recorder->clear();
        EXPECT_EQ(fgVerificaContratoAdmImovel(c.imovel, QStringLiteral("X"), c.natureza), c.recusa.isEmpty());
        if (c.recusa.isEmpty()) {
            EXPECT_TRUE(recorder->empty());
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, c.recusa);
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        }
    }
}

TEST_F(WizardPropertiesDbTest, APropertyJoinsOnlyWithTheSameOwners)
{
    for (int p : {41, 42, 43})
        rows().person(p);
    rows().adminContract(1).owner(41, 50).owner(42, 50);
    rows().adminContract(2).owner(42, 50).owner(41, 50);              // the same, another order
    rows().adminContract(3).owner(41, 40).owner(42, 30).owner(43, 30);   // one extra
    rows().adminContract(4);                                           // none
    rows().property(10).adminContract(1);
    rows().property(20).adminContract(2);
    rows().property(30).adminContract(3);
    rows().property(40).adminContract(4);
    const struct { int outro; bool mesmos; } casos[] = {{20, true}, {10, true}, {30, false}, {40, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.outro);
        EXPECT_EQ(fgMesmosProprietariosImoveis(10, c.outro), c.mesmos);
    }
    EXPECT_FALSE(fgMesmosProprietariosImoveis(40, 40));
}

TEST_F(WizardPropertiesDbTest, ARenegotiationRemovalRecordsTheExclusionOnlyAfterYes)
{
    gGeraNumeroAutomatico = false;
    gMascaraCodigoCon.clear();
    gSelecionandoAtividade = false;
    rows().property(20).street(QStringLiteral("RUA A"));
    rows().property(21).street(QStringLiteral("RUA B"));
    rows().contract(900).status(4).unit(20, Currency::fromUnits(1000)).unit(21, Currency::fromUnits(500));
    rows().contract(901).status(0).proposalDate(QDate(2026, 1, 5)).set(QStringLiteral("CON_ISN_PAI"), 900)
        .unit(20, Currency::fromUnits(1000)).unit(21, Currency::fromUnits(500));
    exec(QStringLiteral("INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (7, 800, 21, 90)"));
    auto w = std::make_unique<TFRASSCONLV>();
    w->IsnContrato = 901;
    w->AtivaPagina(2);
    w->IniciaAssistente(1);
    w->CarregaPagina();
    ASSERT_EQ(w->Imoveis.size(), 2u);

    // No: the property leaves the list, nothing recorded.
    w->lsvImoveis->setCurrentItem(w->lsvImoveis->topLevelItem(0));
    recorder->clear();
    recorder->answers.push_back(ui::Answer::No);
    w->btExcImovelClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.endsWith(QStringLiteral(" de todas as negociações?")));
    ASSERT_EQ(w->Imoveis.size(), 1u);
    EXPECT_EQ(w->Imoveis[0].ImoIsn, 21);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMX WHERE IMO_ISN = 20")), QStringLiteral("0"));

    // Yes: the property's existing exclusion row is taken over by this contract.
    w->lsvImoveis->setCurrentItem(w->lsvImoveis->topLevelItem(0));
    recorder->answers.push_back(ui::Answer::Yes);
    w->btExcImovelClick();
    EXPECT_TRUE(w->Imoveis.empty());
    EXPECT_FALSE(w->btExcImovel->isEnabled());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMX_ISN, CON_ISN, IMO_ISN FROM TAB_IMX")), QStringLiteral("7,901,21"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMX WHERE IMX_VAL = 0")), QStringLiteral("1"));
    w.reset();
}

} // namespace
