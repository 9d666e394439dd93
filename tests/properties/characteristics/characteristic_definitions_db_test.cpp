// The characteristic definitions of the property types: the editor tree saved in one
// transaction, parents before their new children, the NULL rules of the bounds, the usage
// question and the deletion with its event, and the types that cannot be deleted.

#include "characteristic_tree_fixture.h"

#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "platform/db/query.h"
#include "properties/characteristics/characteristic_definitions.h"
#include "properties/characteristics/characteristic_nodes.h"
#include "properties/images/shared_images.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <memory>

namespace tc = codes::tipo_caracteristica;

namespace {

// Checks how the editor's tree of types and characteristics is written to the database. A test
// builds the tree in memory with tipo() and carac(), which hang an object on each node and, where
// needed, a status; fgGravaArvoreTiposCaracs() then walks the tree and stores or deletes
// accordingly. A key of -1 marks a characteristic not yet stored, and the save writes the new key
// back into the object. Exclusion takes two steps: fgVerificaUsoCarac() asks about use, and the
// node is then marked before the save.
class CharacteristicDefinitionsDbTest : public CharacteristicTreeDbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'AP'), "
                 "(2, 'CASA', 'CS'), (3, 'LOJA', 'LJ')",
                 "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS'), (2, 'ARMARIO'), (3, 'PISO'), "
                 "(4, 'VAGAS'), (5, 'PISCINA')"});
        // The stored rows come first, then the tree on which tipo() hangs its nodes.
        iniciaArvore();
    }
    // Builds only the node and its object; the rows of types 1 to 3 are already stored by SetUp.
    // With excluido the node carries the status that makes the save delete the type.
    QTreeWidgetItem *tipo(int isn, const QString &nome, bool excluido = false)
    {
        auto *t = new clTipoImo;
        t->TIM_ISN = isn;
        t->TIM_DES = nome;
        t->TIM_DES_ABR = nome.left(2);
        auto *no = new QTreeWidgetItem(arvore.get(), QStringList{nome});
        fgPenduraObjeto(no, t);
        if (excluido)
            fgDefineEstadoNo(no, gIndiceStatusExcluido);
        return no;
    }
    // A characteristic as the editor leaves it after "G&ravar": changed, switches answered.
    clTipoImoCarac *carac(QTreeWidgetItem *pai, int carIsn, int dscIsn, int carTip, int timIsn = 1)
    {
        auto *c = new clTipoImoCarac;
        c->CAR_ISN = carIsn;
        c->TIM_ISN = timIsn;
        c->DSC_ISN = dscIsn;
        // The name is read from the table, so dscIsn must be one of the stored descriptions; node
        // text, messages and events are compared with it later.
        c->DSC_DES = scalar(QStringLiteral("SELECT DSC_DES FROM TAB_DSC WHERE DSC_ISN = %1").arg(dscIsn));
        c->CAR_TIP = carTip;
        c->CAR_TIP_ANU_ALU = 1;
        c->CAR_TIP_OBR_CAD = 0;
        c->CAR_TIP_OBR_VIS = 0;
        c->CAR_TIP_CMD = 0;
        c->CAR_TIP_TRANS_PALM = 0;
        // Marks the object as edited. The test about excluding stored characteristics sets this
        // back to false, so that deletion is all that is left to do.
        c->Alterado = true;
        // Under a type node the cast gives null and the parent key keeps its default. Under a
        // characteristic the parent's current key is copied, which is -1 while the parent itself
        // is new.
        if (auto *pc = dynamic_cast<clTipoImoCarac *>(fgObjetoItem(pai)))
            c->CAR_ISN_PAI = pc->CAR_ISN;
        auto *no = new QTreeWidgetItem(pai, QStringList{c->DSC_DES});
        fgPenduraObjeto(no, c);
        fgDefineEstadoNo(no, gIndiceStatusPreenchido);
        return c;
    }
    // Reads a numeric column as text. The cast to integer makes 3 and 3.0000 both come back as
    // "3", at the cost of fractions, and a null comes back as the word NULL, so it cannot be
    // mistaken for an empty result.
    QString coluna(int carIsn, const QString &col)
    {
        return scalar(QStringLiteral("SELECT CASE WHEN %1 IS NULL THEN 'NULL' ELSE CAST(CAST(%1 AS INTEGER) AS VARCHAR(20)) "
                                     "END FROM TAB_CAR WHERE CAR_ISN = %2")
                          .arg(col)
                          .arg(carIsn));
    }
};

} // namespace

TEST_F(CharacteristicDefinitionsDbTest, ANewParentIsSavedBeforeItsNewChildrenWhichCarryItsNewKey)
{
    // Key 7 is taken by a characteristic of another type, so new keys have to follow the highest
    // in the whole table: 8 for the parent, then 9 and 10 for its children.
    exec(QStringLiteral("INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (7, 2, 4, 2)"));
    QTreeWidgetItem *t = tipo(1, QStringLiteral("APARTAMENTO"));
    clTipoImoCarac *pai = carac(t, -1, 1, tc::Quantidade);
    QTreeWidgetItem *noPai = t->child(0);
    clTipoImoCarac *f1 = carac(noPai, -1, 2, tc::SimNao);
    clTipoImoCarac *f2 = carac(noPai, -1, 3, tc::Texto);
    // The children were hung while their parent was still new, so they hold -1 and not a usable
    // key.
    ASSERT_EQ(f1->CAR_ISN_PAI, -1);

    ASSERT_TRUE(fgGravaArvoreTiposCaracs(arvore.get()));
    EXPECT_EQ(pai->CAR_ISN, 8);
    EXPECT_EQ(f1->CAR_ISN, 9);
    EXPECT_EQ(f2->CAR_ISN, 10);
    // Both rows must carry 8, which is possible only if the parent is stored first and its new key
    // is handed to the children before they are written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR WHERE CAR_ISN_PAI = 8"), "2");
    // A characteristic directly under its type is stored with a null parent, not with 0 or -1.
    EXPECT_EQ(coluna(8, QStringLiteral("CAR_ISN_PAI")), "NULL");
    EXPECT_EQ(scalar("SELECT TIM_DES FROM TAB_TIM WHERE TIM_ISN = 1"), "APARTAMENTO");
    EXPECT_TRUE(recorder->empty());
}

TEST_F(CharacteristicDefinitionsDbTest, TheSwitchesAndBoundsAreStoredByTheRulesOfTheKind)
{
    // One row of input and expected columns. The expected values are texts because coluna()
    // returns texts, with NULL spelled out.
    struct Caso
    {
        const char *nome;
        int tipo;
        int min, max;
        const char *unidade;
        int net, pesq, bas, det;
        // expected: CAR_VAL_MIN, CAR_VAL_MAX, CAR_TIP_DEF
        const char *eMin, *eMax, *eDef, *eUni;
    };
    // In these cases a bound is stored only when it is above zero and the kind is quantity or
    // value: 0 to 3 gives NULL and 3, -5 gives NULL, and the 4 and 9 of the yes/no case are
    // dropped. The unit survives for the value kind, while the "x" given to yes/no does not.
    const Caso casos[] = {
        {"internet only as a search filter", tc::Texto, 0, 0, "", 1, 1, 0, 0, "NULL", "NULL", "NULL", ""},
        {"quantity from 0 to 3", tc::Quantidade, 0, 3, "", 0, 0, 0, 0, "NULL", "3", "NULL", ""},
        {"value from 10 to 500 in m2", tc::Valor, 10, 500, "m2", 0, 0, 0, 0, "10", "500", "NULL", "m2"},
        {"value without unit", tc::Valor, -5, 0, "", 0, 0, 0, 0, "NULL", "NULL", "NULL", ""},
        {"yes or no, default yes", tc::SimNao, 4, 9, "x", 0, 0, 0, 0, "NULL", "NULL", "1", ""},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        QTreeWidgetItem *t = tipo(1, QStringLiteral("APARTAMENTO"));
        clTipoImoCarac *c = carac(t, -1, 4, k.tipo);
        c->CAR_VAL_MIN = Currency::fromUnits(k.min);
        c->CAR_VAL_MAX = Currency::fromUnits(k.max);
        c->CAR_DES_UNI = QString::fromUtf8(k.unidade);
        // The default is set for all the kinds, yet only the yes/no case expects it in the table.
        c->CAR_TIP_DEF = 1;
        c->CAR_TIP_NET = k.net;
        c->CAR_TIP_NET_PESQ = k.pesq;
        c->CAR_TIP_NET_BAS = k.bas;
        c->CAR_TIP_NET_DET = k.det;
        ASSERT_TRUE(fgGravaArvoreTiposCaracs(arvore.get()));
        // The key is read after the save, which has replaced the -1 given above.
        const int isn = c->CAR_ISN;
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_VAL_MIN")), QString::fromUtf8(k.eMin));
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_VAL_MAX")), QString::fromUtf8(k.eMax));
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_TIP_DEF")), QString::fromUtf8(k.eDef));
        EXPECT_EQ(scalar(QStringLiteral("SELECT CAR_DES_UNI FROM TAB_CAR WHERE CAR_ISN = %1").arg(isn)), QString::fromUtf8(k.eUni));
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_TIP_NET")), QString::number(k.net));
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_TIP_NET_PESQ")), QString::number(k.pesq));
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_TIP_NET_BAS")), QString::number(k.bas));
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_TIP_NET_DET")), QString::number(k.det));
        // carac() does not set the sale switch, so a new characteristic is stored with 0.
        EXPECT_EQ(coluna(isn, QStringLiteral("CAR_TIP_ANU_VEN")), "0");
        // Removes this round's type and its characteristic; otherwise the next round's save would
        // meet them again.
        fgLiberaNosArvore(arvore->topLevelItem(0));
    }
}

TEST_F(CharacteristicDefinitionsDbTest, AChangedCharacteristicKeepsItsSaleSwitchAndItsDescriptiveValues)
{
    // Kind 3 is the descriptive one, whose allowed values are rows of TAB_DCA. The sale switch
    // starts at 1, unlike the 0 a new characteristic gets.
    execAll({"INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_ANU_VEN) VALUES (5, 1, 3, 3, 1)",
             "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (1, 5, 'TACO'), (2, 5, 'CERAMICA')"});
    Query q;
    // The loader receives the characteristic's columns together with its description, and
    // TEMFILHOS as a constant 0 because this one has no children.
    q.sql(QStringLiteral("SELECT CAR.*, DSC.DSC_DES, 0 AS TEMFILHOS FROM TAB_CAR CAR LEFT JOIN TAB_DSC DSC ON "
                         "DSC.DSC_ISN = CAR.DSC_ISN WHERE CAR.CAR_ISN = 5"));
    q.open();
    QTreeWidgetItem *t = tipo(1, QStringLiteral("APARTAMENTO"));
    auto *c = new clTipoImoCarac;
    fgCarregaCaracTipo(c, q);
    auto *no = new QTreeWidgetItem(t, QStringList{c->DSC_DES});
    fgPenduraObjeto(no, c);
    ASSERT_EQ(c->Valores.size(), 2);
    // Values are loaded by name and not by key: CERAMICA has key 2 but comes before TACO with key
    // 1.
    EXPECT_EQ(c->Valores[0]->DCA_DES, "CERAMICA");
    EXPECT_EQ(c->DSC_DES, "PISO");

    c->Valores[0]->DCA_DES = QStringLiteral("CERÂMICA");
    // The new value gets neither a key nor a characteristic here; the save has to supply both, 3
    // as the next key and 5 as the owner.
    auto *novo = new clValCarac;
    novo->DCA_DES = QStringLiteral("PORCELANATO");
    c->Valores.append(novo);
    c->Alterado = true;
    ASSERT_TRUE(fgGravaArvoreTiposCaracs(arvore.get()));
    EXPECT_EQ(novo->DCA_ISN, 3);
    EXPECT_EQ(scalar("SELECT DCA_DES FROM TAB_DCA WHERE DCA_ISN = 2"), "CERÂMICA");
    EXPECT_EQ(scalar("SELECT CAR_ISN FROM TAB_DCA WHERE DCA_ISN = 3"), "5");
    // The switch was loaded from the row and must survive a save that was caused by other changes.
    EXPECT_EQ(coluna(5, QStringLiteral("CAR_TIP_ANU_VEN")), "1");

    // The row is deleted directly in the table, so the list in memory still holds TACO until it is
    // reloaded. After that only CERÂMICA and PORCELANATO are left.
    exec(QStringLiteral("DELETE FROM TAB_DCA WHERE DCA_ISN = 1"));
    ASSERT_TRUE(fgRecarregaValoresCarac(c));
    ASSERT_EQ(c->Valores.size(), 2);
    EXPECT_EQ(c->Valores[0]->DCA_DES, "CERÂMICA");
    EXPECT_EQ(c->Valores[1]->CAR_ISN, 5);

    EXPECT_EQ(fgNomeTipoCarac(tc::SimNao), "Sim/Não");
    EXPECT_EQ(fgNomeTipoCarac(tc::Texto), "Genérica");
    // A kind outside the known ones gives an empty name, and a key without a row, as 99 below,
    // gives -1 as its kind.
    EXPECT_EQ(fgNomeTipoCarac(6), "");
    EXPECT_EQ(fgIndiceIconeCarac(tc::Descritivo), gIndiceCaracDesc);
    EXPECT_EQ(fgConsultaTipoCarac(5), tc::Descritivo);
    EXPECT_EQ(fgConsultaTipoCarac(99), -1);
}

TEST_F(CharacteristicDefinitionsDbTest, ExcludingACharacteristicInUseAsksThenDeletesItsValuesWritesTheEventAndTheRow)
{
    // Characteristic 5 is used by properties only, while its child 6 is also used by both kinds of
    // inspection, so the two questions have to list different modules.
    execAll({"INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (5, 1, 1, 2), (6, 1, 2, 1)",
             "UPDATE TAB_CAR SET CAR_ISN_PAI = 5 WHERE CAR_ISN = 6",
             "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 10, 5, 2), (2, 11, 5, 1), (3, 10, 6, NULL)",
             "INSERT INTO TAB_CAV (CAV_ISN, VIS_ISN, CAR_ISN, CAV_TIP_CON) VALUES (1, 3, 6, 1)",
             "INSERT INTO TAB_OVI (OVI_ISN, VIS_ISN, CAR_ISN) VALUES (1, 3, 6)"});
    QTreeWidgetItem *t = tipo(1, QStringLiteral("APARTAMENTO"));
    clTipoImoCarac *c = carac(t, 5, 1, tc::Quantidade);
    c->Alterado = false;
    clTipoImoCarac *filho = carac(t->child(0), 6, 2, tc::SimNao);
    filho->Alterado = false;

    // No, the default, keeps it.
    EXPECT_FALSE(fgVerificaUsoCarac(c));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, "Carac. QUARTOS dentro de  está sendo usada no(s) módulo(s):  Imóveis .. "
                                     "Deseja excluí-la mesmo assim ?");
    EXPECT_EQ(recorder->last().caption, "Atenção !!");
    EXPECT_TRUE(recorder->last().question);
    // The use flags are filled in even though the answer was No; they record what was found, not
    // what was decided.
    EXPECT_TRUE(c->UsoImovel);
    EXPECT_FALSE(c->UsoVistoria);

    // One answer for each of the two calls that follow, taken in the order in which the questions
    // are asked.
    recorder->answers = {ui::Answer::Yes, ui::Answer::Yes};
    EXPECT_TRUE(fgVerificaUsoCarac(c));
    EXPECT_TRUE(fgVerificaUsoCarac(filho));
    EXPECT_EQ(recorder->last().text, "Carac. ARMARIO dentro de QUARTOS está sendo usada no(s) módulo(s):  Imóveis,  "
                                     "Vistoria do Vistoriador,  Vistoria do Inquilino .. Deseja excluí-la mesmo assim ?");
    // Answering Yes deletes nothing by itself; the status set on the node is what the save acts
    // on. Parent and child are marked separately.
    fgDefineEstadoNo(t->child(0), gIndiceStatusExcluido);
    fgDefineEstadoNo(t->child(0)->child(0), gIndiceStatusExcluido);

    ASSERT_TRUE(fgGravaArvoreTiposCaracs(arvore.get()));
    // The values in properties and inspections are deleted together with the characteristics, so
    // no row is left pointing to a missing key.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMC"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAV"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_OVI"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR"), "0");
    // The names are read before the rows go: the child first, then its stored parent.
    Query q;
    q.sql(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE ORDER BY EVE_ISN"));
    q.open();
    // One event for each deleted characteristic. The parent sits directly under its type, so its
    // text has no "dentro de" part.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("TVE_ISN")).asInteger(), 1013);
    EXPECT_EQ(q.field(QStringLiteral("EVE_DES_HIS")).asString(),
              "Exclusao da carac. ARMARIO dentro de QUARTOS da árvore geral de caracs. ");
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("EVE_DES_HIS")).asString(), "Exclusao da carac. QUARTOS da árvore geral de caracs. ");
}

TEST_F(CharacteristicDefinitionsDbTest, ACharacteristicExcludedBeforeItWasEverStoredLeavesNoTrace)
{
    QTreeWidgetItem *t = tipo(1, QStringLiteral("APARTAMENTO"));
    carac(t, -1, 4, tc::Quantidade);
    // The key is still -1, so there is no row to delete. The save must neither insert the
    // characteristic first nor write an event for it.
    fgDefineEstadoNo(t->child(0), gIndiceStatusExcluido);
    ASSERT_TRUE(fgGravaArvoreTiposCaracs(arvore.get()));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_EVE"), "0");
}

TEST_F(CharacteristicDefinitionsDbTest, AFailureWhileSavingTheThirdTypeRollsBackTheFirstTwo)
{
    // Two types may not share a name: renaming the third as the first fails on every engine.
    exec(QStringLiteral("CREATE UNIQUE INDEX UX_TEST_TIM_DES ON TAB_TIM (TIM_DES)"));
    // The first two types are valid and are saved before the third, whose node has key 3 but the
    // name of type 1.
    carac(tipo(1, QStringLiteral("APARTAMENTO")), -1, 1, tc::Quantidade, 1);
    carac(tipo(2, QStringLiteral("CASA")), -1, 4, tc::Quantidade, 2);
    carac(tipo(3, QStringLiteral("APARTAMENTO")), -1, 5, tc::SimNao, 3);

    EXPECT_FALSE(fgGravaArvoreTiposCaracs(arvore.get()));
    // The characteristics of types 1 and 2 were already written when the third type failed, so a
    // count of 0 shows that one transaction covers the whole tree.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR"), "0");
    EXPECT_EQ(scalar("SELECT TIM_DES FROM TAB_TIM WHERE TIM_ISN = 3"), "LOJA");
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, "Erro atualizando tipo de imóvel \"APARTAMENTO\" !!");
    EXPECT_EQ(recorder->last().caption, "Erro !!");
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // A transaction left open here would swallow whatever is saved next.
    EXPECT_FALSE(db().inTransaction());
    // The log lines are written once the transaction is rolled back.
    QString log;
    // The log's name is matched by pattern, and all the files found are read together, so the
    // check does not depend on the variable part of the name.
    for (const QString &f : QDir(workDir()).entryList({QStringLiteral("LOGVELMARO*.TXT")})) {
        QFile arquivo(workDir() + f);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        log += QString::fromLatin1(arquivo.readAll());
    }
    // The log writes "imovel" without its accent, unlike the message box checked above.
    EXPECT_TRUE(log.contains(QStringLiteral("Erro atualizando tipo de imovel \"APARTAMENTO\" !!")));
    EXPECT_TRUE(log.contains(QStringLiteral(" erro tela TiposImoveisCarac linha 2522 .. ")));
}

TEST_F(CharacteristicDefinitionsDbTest, ATypeStillInUseIsNotDeleted)
{
    // linhas holds the statements that put the type in use, and mensagem the refusal expected for
    // them.
    struct Caso
    {
        const char *nome;
        std::vector<const char *> linhas;
        const char *mensagem;   // empty: deleted
    };
    // A property blocks the type directly and is counted in the text. In the second case the type
    // is blocked through the values of its characteristic 5, and the places of use are listed,
    // parted by commas.
    const Caso casos[] = {
        {"a property of that type",
         {"INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN) VALUES (10, 2)"},
         "O tipo de imóvel \"CASA\" não pode ser excluído, pois está sendo usado: 1 imóvel(is) cadastrado(s) com este tipo !!"},
        {"values of an inspection and of a development",
         {"INSERT INTO TAB_CAV (CAV_ISN, VIS_ISN, CAR_ISN, CAV_QTD) VALUES (1, 4, 5, 2)",
          "INSERT INTO TAB_CCL (CCL_ISN, CLA_ISN, CAR_ISN, CCL_QTD) VALUES (1, 1, 5, 1)"},
         "O tipo de imóvel \"CASA\" não pode ser excluído, pois está sendo usado: valores de suas características em "
         "Vistoria do Vistoriador, Empreendimentos !!"},
        {"nothing", {}, ""},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Every round starts from the same rows. The last case really deletes type 2 and its
        // characteristic, and the earlier ones leave rows of use behind, so all of them are
        // removed and stored again.
        execAll({"DELETE FROM TAB_IMO", "DELETE FROM TAB_CAV", "DELETE FROM TAB_CCL", "DELETE FROM TAB_CAR",
                 "DELETE FROM TAB_TIM WHERE TIM_ISN = 2", "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'CASA')",
                 "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (5, 2, 4, 2)"});
        for (const char *l : k.linhas)
            exec(QString::fromUtf8(l));
        recorder->clear();
        // An ordinary type stands beside the excluded one, so the save has both kinds of node to
        // deal with.
        tipo(1, QStringLiteral("APARTAMENTO"));
        QTreeWidgetItem *t = tipo(2, QStringLiteral("CASA"), true);
        carac(t, 5, 4, tc::Quantidade, 2);
        // The characteristic is marked along with its type, and it must still survive if the type
        // is refused.
        fgDefineEstadoNo(t->child(0), gIndiceStatusExcluido);

        // An empty message means that deletion is expected. The same flag is compared with the
        // result of the save, because a refused type makes the whole save return false.
        const bool apagar = *k.mensagem == 0;
        EXPECT_EQ(fgGravaArvoreTiposCaracs(arvore.get()), apagar);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TIM WHERE TIM_ISN = 2"), apagar ? "0" : "1");
        // On refusal characteristic 5 is still stored, although its own node was marked for
        // deletion: the type and its characteristics go together or not at all.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR"), apagar ? "0" : "1");
        if (!apagar) {
            // Exactly one message: the refusal is told once, as a warning, and no error box
            // follows it.
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(k.mensagem));
            EXPECT_EQ(recorder->last().caption, "Atenção !!");
        }
        fgLiberaNosArvore(arvore->topLevelItem(0));
    }
}
