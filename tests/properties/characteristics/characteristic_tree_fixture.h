#pragma once
// Fixture of the characteristic tree tests: the property image lists and the tree the
// routines fill, freed at the end with a check that no pooled query is left in use.

#include "support/db_fixture.h"

#include "core/forms/object_lists.h"
#include "core/services/query_pool.h"
#include "properties/images/shared_images.h"

#include <QTreeWidget>
#include <memory>

class CharacteristicTreeDbTest : public DbTest
{
protected:
    // After the test's rows: the image lists and an empty tree.
    void iniciaArvore()
    {
        fgIniciaImagensImoveis();
        arvore = std::make_unique<QTreeWidget>();
    }
    void TearDown() override
    {
        if (arvore->topLevelItemCount() > 0)
            fgLiberaNosArvore(arvore->topLevelItem(0));
        arvore.reset();
        fgFinalizaImagensImoveis();
        EXPECT_EQ(fgQueriesEmUso(), 0);
        DbTest::TearDown();
    }

    std::unique_ptr<QTreeWidget> arvore;
};
