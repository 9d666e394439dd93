// The people search window with its criteria pages: the lists filled at the first
// activation, the search built from the pages, and the searches the criteria refuse.

#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/services/session.h"
#include "people/search/people_search.h"
#include "platform/ui/mask_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The rows are chosen so that each criterion singles out ANA: AN matches ANA and ANTONIO, ECV_ISN
// 2 belongs to ANA alone, and BRUNO names person 1 in PES_ISN_PROC.
class PeopleSearchCriteriaDbTest : public WindowDbTest<TFR_LOCPES>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        execAll({"INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM) VALUES (1, 'SOLTEIRO')",
                 "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM) VALUES (2, 'CASADO')"});
        rows().person(1).name("ANA").detail("ECV_ISN", 2);
        rows().person(2).name("ANTONIO").detail("ECV_ISN", 1);
        rows().person(3).name("BRUNO").detail("PES_ISN_PROC", 1);
        // Opened last, because the first activation fills the lists and the TAB_ECV rows must
        // already be there.
        open();
    }

    // Keeps the caption up to the first " / ", so "ANA / CPF Nº " gives "ANA" and the document
    // stays out of the comparison.
    QStringList pessoas() const
    {
        QStringList out;
        for (int i = 0; i < window->trvPessoas->topLevelItemCount(); ++i)
            out << window->trvPessoas->topLevelItem(i)->text(0).section(QStringLiteral(" / "), 0, 0);
        return out;
    }
};

TEST_F(PeopleSearchCriteriaDbTest, TheSevenPagesAreTheSearchsCriteria)
{
    ASSERT_EQ(window->PG_PAR->count(), 7);
    EXPECT_EQ(window->PG_PAR->widget(0), window->TS_NOM);
    EXPECT_EQ(window->PG_PAR->tabText(0), QStringLiteral("&Filtros Gerais"));
    EXPECT_EQ(window->ED_NOM, window->Criterios->ED_NOM);
    // The lists were filled at the first activation.
    EXPECT_EQ(window->Criterios->CB_ECV->count(), 3);
    EXPECT_EQ(window->Criterios->cbbFilialAdm->itemText(1), QStringLiteral("MATRIZ"));
}

TEST_F(PeopleSearchCriteriaDbTest, TheSearchIsBuiltFromThePages)
{
    window->ED_NOM->setText(QStringLiteral("AN"));
    // Two TAB_ECV rows give three entries, so entry 0 is the one without a row and the rows start
    // at 1.
    window->Criterios->CB_ECV->setCurrentIndex(2);   // CASADO
    // In Qt setCurrentIndex does not emit activated, which is kept for a choice by the user, so
    // the signal is sent by hand.
    Q_EMIT window->Criterios->CB_ECV->activated(2);
    window->BT_ATU->click();
    EXPECT_EQ(pessoas(), QStringList{"ANA"});

    // A change of criterion closes the results.
    window->Criterios->ckbProcurador->setChecked(false);
    EXPECT_FALSE(window->QR_LOC.active());

    window->ED_NOM->clear();
    window->Criterios->CB_ECV->setCurrentIndex(0);
    Q_EMIT window->Criterios->CB_ECV->activated(0);
    // Clears the roles first, so that the hit can come only from ckbProcurador, through BRUNO's
    // reference to ANA.
    window->Criterios->DesmarcarTodos->trigger();
    window->Criterios->ckbProcurador->setChecked(true);
    window->BT_ATU->click();
    EXPECT_EQ(pessoas(), QStringList{"ANA"});
}

TEST_F(PeopleSearchCriteriaDbTest, NoRoleTickedFindsNobody)
{
    // All three are found with the roles untouched, so the empty list below is due to the
    // unticking alone.
    window->BT_ATU->click();
    EXPECT_EQ(pessoas().size(), 3);
    window->Criterios->DesmarcarTodos->trigger();
    window->BT_ATU->click();
    EXPECT_TRUE(pessoas().isEmpty());
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000000"));
}

TEST_F(PeopleSearchCriteriaDbTest, AnAmountWithoutItsPeriodRunsNoSearch)
{
    // Old results are on screen first, so the refused search has rows and a counter that must not
    // remain.
    window->BT_ATU->click();
    ASSERT_TRUE(window->QR_LOC.active());
    window->Criterios->medValorRecProp->setText(QStringLiteral("500"));
    window->BT_ATU->click();
    EXPECT_FALSE(window->QR_LOC.active());
    EXPECT_TRUE(pessoas().isEmpty());
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000000"));
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("É necessário informar o período do campo \"Proprietários\" na orelha \"Valores\""));
    // The button must come back after a refusal, or the user could not fill in the period and try
    // again.
    EXPECT_TRUE(window->BT_ATU->isEnabled());
}

TEST_F(PeopleSearchCriteriaDbTest, ACallersConditionWithTextRunsNoSearch)
{
    window->CondicaoAdicional = QStringLiteral("PES.PES_NOM = 'ANA'");
    window->BT_ATU->click();
    EXPECT_FALSE(window->QR_LOC.active());
    EXPECT_EQ(recorder->last().text, QStringLiteral("A consulta não pode ser executada: condição adicional inválida."));
}

} // namespace
