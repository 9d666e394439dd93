// The property-group record as tables: what a load reads and what a save writes of the
// group, its units and their exemptions.

#include "support/db_fixture.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "properties/groups/property_groups.h"

#include <QFile>

namespace {

// Groups are built in memory and saved with GravaGrupo, or inserted as rows and read with
// CarregaGrupo, and the tests compare both sides. A group owns its units and a unit its
// exemptions, and new objects carry the key -1 until a save gives them one. Removal is a mark,
// Excluido, which the next save acts on according to whether the object already has a row. The
// tests therefore look at the keys in the objects as closely as at the tables, since a wrong key
// would lead a later save to the wrong row.
class PropertyGroupsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({
            "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (4, 'TAXA DE ADMINISTRAÇÃO'), (30, 'CONDOMINIO'), "
            "(99, 'FUNDO DE RESERVA')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'APARTAMENTO')",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOG_DES) VALUES (1, 'R', 'DAS FLORES')",
        });
        // LOG_ISN 1 and type 1 refer to the rows inserted above, from which the load test gets the
        // street type R and the name APARTAMENTO.
        rows().property(10).street("DAS FLORES").type(1).status(4).set("LOG_ISN", 1).set("IMO_NUM_END", "12");
        rows().property(11).street("DAS FLORES").type(1).status(1).set("LOG_ISN", 1).set("IMO_NUM_END", "14");
        rows().property(12).street("DAS FLORES").type(1).status(1).set("LOG_ISN", 1).set("IMO_NUM_END", "16");
    }

    // Isn is the property's key, while the unit's own row key, IsnUnidade, is left at its initial
    // -1. Without a list the unit has no exemptions.
    static std::unique_ptr<TRegImoCnd> unidade(int imoIsn, std::initializer_list<int> isencoes = {})
    {
        auto u = std::make_unique<TRegImoCnd>();
        u->Isn = imoIsn;
        for (const int tpl : isencoes) {
            auto e = std::make_unique<TRegEncargo>();
            e->TipoLancamento = tpl;
            u->Isencoes.push_back(std::move(e));
        }
        return u;
    }
    // The log's name depends on the server's date, so it is worked out at the time of the call. A
    // file that cannot be opened gives an empty text, and the checks on it then fail.
    QString logText() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(PropertyGroupsDbTest, NoAddressStoresNullInTheEightColumnsAndNumberZeroIsNull)
{
    TRegCondominio sem;
    sem.Descricao = QStringLiteral("ED. SEM ENDEREÇO");
    ASSERT_TRUE(sem.GravaGrupo());
    EXPECT_EQ(sem.Isn, 1);
    // rowsText writes NULL as null, separates columns with commas and rows with semicolons; the
    // expected strings in these tests rely on that.
    EXPECT_EQ(rowsText("SELECT CND_DES, CND_COD_LOC, CND_COD_LOG, CND_DES_LOG, CND_NUM_END, CND_DES_COM, CND_COD_BAI, "
                       "CND_DES_BAI, CND_NUM_CEP FROM TAB_CND WHERE CND_ISN = 1"),
              QStringLiteral("ED. SEM ENDEREÇO,null,null,null,null,null,null,null,null"));

    TRegCondominio com;
    com.Descricao = QStringLiteral("ED. AZUL");
    com.Localidade = 3;
    com.Logradouro = 1;
    com.NomeLogradouro = QStringLiteral("DAS FLORES");
    // Zero stands for no number and must reach the table as NULL, while the rest of the address is
    // stored.
    com.Numero = 0;
    com.Bairro = 2;
    com.NomeBairro = QStringLiteral("CENTRO");
    com.Cep = 1310100;
    ASSERT_TRUE(com.GravaGrupo());
    EXPECT_EQ(com.Isn, 2);
    EXPECT_EQ(rowsText("SELECT CND_COD_LOC, CND_COD_LOG, CND_DES_LOG, CND_NUM_END, CND_DES_COM, CND_COD_BAI, "
                       "CND_DES_BAI, CND_NUM_CEP FROM TAB_CND WHERE CND_ISN = 2"),
              QStringLiteral("3,1,DAS FLORES,null,null,2,CENTRO,1310100"));

    // Saved again: the same row changes.
    com.Numero = 40;
    ASSERT_TRUE(com.GravaGrupo());
    // The first save left key 2 in the object, so this one updates that row; a count of 3 would
    // mean it was inserted again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND"), "2");
    EXPECT_EQ(scalar("SELECT CND_NUM_END FROM TAB_CND WHERE CND_ISN = 2"), "40");
}

TEST_F(PropertyGroupsDbTest, AUnitAddedAndRemovedBeforeSavingWritesNothing)
{
    TRegCondominio g;
    g.Descricao = QStringLiteral("ED. A");
    g.Imoveis.push_back(unidade(10, {30}));
    g.Imoveis.push_back(unidade(11, {30}));
    // This unit has no row yet, so the mark must make the save pass over it and its exemption,
    // with nothing to delete.
    g.Imoveis.back()->Excluido = true;
    g.Imoveis.front()->Isencoes.push_back(std::make_unique<TRegEncargo>());
    g.Imoveis.front()->Isencoes.back()->TipoLancamento = 4;
    g.Imoveis.front()->Isencoes.back()->Excluido = true;   // an exemption added and removed
    ASSERT_TRUE(g.GravaGrupo());
    EXPECT_EQ(rowsText("SELECT IDC_ISN, CND_ISN, IMO_ISN FROM TAB_IDC"), QStringLiteral("1,1,10"));
    EXPECT_EQ(rowsText("SELECT ISE_ISN, IDC_ISN, TPL_ISN FROM TAB_ISE"), QStringLiteral("1,1,30"));
    EXPECT_EQ(g.Imoveis[0]->IsnUnidade, 1);
    EXPECT_EQ(g.Imoveis[0]->Isencoes[0]->Isn, 1);
    // A skipped unit gets no key; a number here would claim a row that does not exist.
    EXPECT_EQ(g.Imoveis[1]->IsnUnidade, -1);
}

TEST_F(PropertyGroupsDbTest, ASavedUnitRemovedLosesItsRowAndItsExemptions)
{
    TRegCondominio g;
    g.Descricao = QStringLiteral("ED. B");
    g.Imoveis.push_back(unidade(10, {30, 4}));
    g.Imoveis.push_back(unidade(11, {30}));
    ASSERT_TRUE(g.GravaGrupo());
    // Two exemptions for property 10 and one for property 11.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM TAB_ISE"), "3");

    // The second unit (key 2, the largest) goes: its row and its exemption with it.
    g.Imoveis[1]->Excluido = true;
    ASSERT_TRUE(g.GravaGrupo());
    EXPECT_EQ(rowsText("SELECT IDC_ISN, IMO_ISN FROM TAB_IDC ORDER BY IDC_ISN"), QStringLiteral("1,10"));
    // The exemptions of the remaining unit keep their rows and order; the row that pointed to unit
    // 2 is gone.
    EXPECT_EQ(rowsText("SELECT IDC_ISN, TPL_ISN FROM TAB_ISE ORDER BY ISE_ISN"), QStringLiteral("1,30;1,4"));

    // A unit added later takes the freed key and starts without exemptions.
    TRegCondominio outro;
    outro.Descricao = QStringLiteral("ED. C");
    outro.Imoveis.push_back(unidade(12));
    ASSERT_TRUE(outro.GravaGrupo());
    // With key 2 deleted the largest key left is 1, so 2 is handed out again.
    EXPECT_EQ(outro.Imoveis[0]->IsnUnidade, 2);
    // This is why a removal must delete the exemptions too: rows left under key 2 would now belong
    // to property 12.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ISE WHERE IDC_ISN = 2"), "0");

    // The record saved again does not touch the row that now has the removed unit's key.
    ASSERT_TRUE(g.GravaGrupo());
    EXPECT_EQ(scalar("SELECT IMO_ISN FROM TAB_IDC WHERE IDC_ISN = 2"), "12");

    // Removing an exemption deletes just that row.
    g.Imoveis[0]->Isencoes[1]->Excluido = true;
    ASSERT_TRUE(g.GravaGrupo());
    EXPECT_EQ(rowsText("SELECT IDC_ISN, TPL_ISN FROM TAB_ISE ORDER BY ISE_ISN"), QStringLiteral("1,30"));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(PropertyGroupsDbTest, AFailingExemptionInsertRollsBackTheGroupAndItsUnits)
{
    // The exemption table refuses entry type 99.
    exec("DROP TABLE TAB_ISE");
    // The CHECK lets types 30 and 4 through and refuses 99, the last one to be written. The
    // failure therefore comes after the group, both units and two exemptions, which gives the
    // rollback something to undo in all three tables.
    exec("CREATE TABLE TAB_ISE (ISE_ISN INTEGER NOT NULL, IDC_ISN INTEGER, TPL_ISN INTEGER CHECK (TPL_ISN <> 99), "
         "PRIMARY KEY (ISE_ISN))");
    TRegCondominio g;
    g.Descricao = QStringLiteral("ED. D");
    g.Imoveis.push_back(unidade(10, {30}));
    g.Imoveis.push_back(unidade(11, {4, 99}));
    EXPECT_FALSE(g.GravaGrupo());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDC"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ISE"), "0");
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro atualizando isenção de encargos !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    const QString log = logText();
    // The log holds the message without accents, so the expected text goes through the same
    // conversion before the search.
    EXPECT_TRUE(log.contains(fgRemoveAcentos(QStringLiteral(" Erro atualizando isenção de encargos !! ")))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" erro condominio linha 581 .. "))) << log.toStdString();

    // The objects keep the keys they had, and a second save (the refused type gone) stores all.
    EXPECT_EQ(g.Isn, -1);
    // Keys given during the failed save must not stay in the objects, or the next save would try
    // to update rows that were rolled back.
    EXPECT_EQ(g.Imoveis[0]->IsnUnidade, -1);
    EXPECT_EQ(g.Imoveis[0]->Isencoes[0]->Isn, -1);
    // The refused exemption never got a row, so marking it is enough to leave it out of the second
    // save.
    g.Imoveis[1]->Isencoes[1]->Excluido = true;
    ASSERT_TRUE(g.GravaGrupo());
    EXPECT_EQ(rowsText("SELECT IDC_ISN, TPL_ISN FROM TAB_ISE ORDER BY ISE_ISN"), QStringLiteral("1,30;2,4"));
}

TEST_F(PropertyGroupsDbTest, ALoadReadsTheGroupItsUnitsAndTheirExemptions)
{
    // Both exemptions hang on unit row 8, and row 7 has none, so exemptions attached to the wrong
    // unit would be noticed.
    execAll({
        "INSERT INTO TAB_CND (CND_ISN, CND_DES, CND_COD_LOC, CND_NUM_END, CND_DES_BAI, CND_NUM_CEP) "
        "VALUES (5, 'ED. E', 3, 100, 'CENTRO', 1310100), (6, 'ED. VAZIO', NULL, NULL, NULL, NULL)",
        "INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES (7, 5, 10), (8, 5, 11)",
        "INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES (1, 8, 30), (2, 8, 4)",
    });
    TRegCondominio g;
    ASSERT_TRUE(g.CarregaGrupo(5));
    EXPECT_EQ(g.Isn, 5);
    EXPECT_EQ(g.Descricao, QStringLiteral("ED. E"));
    EXPECT_EQ(g.Localidade, 3);
    // The street code is NULL in the row and is read as 0, the same value that means none when
    // saving.
    EXPECT_EQ(g.Logradouro, 0);
    EXPECT_EQ(g.Numero, 100);
    EXPECT_EQ(g.NomeBairro, QStringLiteral("CENTRO"));
    EXPECT_EQ(g.Cep, 1310100);
    ASSERT_EQ(g.Imoveis.size(), 2u);
    // The load promises no order for the units; sorting by row key makes index 0 row 7 and index 1
    // row 8.
    std::sort(g.Imoveis.begin(), g.Imoveis.end(), [](const auto &a, const auto &b) { return a->IsnUnidade < b->IsnUnidade; });
    EXPECT_EQ(g.Imoveis[0]->Isn, 10);
    EXPECT_EQ(g.Imoveis[0]->TipoLogradouro, QStringLiteral("R"));
    EXPECT_EQ(g.Imoveis[0]->Numero, QStringLiteral("12"));
    EXPECT_EQ(g.Imoveis[0]->TipoImovel, QStringLiteral("APARTAMENTO"));
    EXPECT_EQ(g.Imoveis[0]->Status, 4);
    EXPECT_TRUE(g.Imoveis[0]->Isencoes.empty());
    ASSERT_EQ(g.Imoveis[1]->Isencoes.size(), 2u);
    QStringList tipos;
    // Key, type and description are joined into one text and sorted, so the check does not depend
    // on the order in which exemptions were read.
    for (const auto &e : g.Imoveis[1]->Isencoes)
        tipos << QStringLiteral("%1:%2:%3").arg(e->Isn).arg(e->TipoLancamento).arg(e->Descricao);
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("1:30:CONDOMINIO"), QStringLiteral("2:4:TAXA DE ADMINISTRAÇÃO")}));

    TRegCondominio vazio;
    // A group without units is a successful load with an empty list, not an error.
    EXPECT_TRUE(vazio.CarregaGrupo(6));
    EXPECT_TRUE(vazio.Imoveis.empty());
    EXPECT_EQ(vazio.Numero, 0);
    EXPECT_TRUE(recorder->empty());

    TRegCondominio ausente;
    // A missing key returns false and tells the user once; the recorder was still empty before
    // this call.
    EXPECT_FALSE(ausente.CarregaGrupo(77));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}
