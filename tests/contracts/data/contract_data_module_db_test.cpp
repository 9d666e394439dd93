// The contract wizard's data module: the contract row and its rules (key, code, commissions,
// live or only shown), the plan's defaults and date, the unit's main activity, the document
// parameters.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/data/contract_data_module.h"
#include "contracts/data/wizard_state.h"
#include "core/services/parameters.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

// Shared ground of the tests: LookupDbTest supplies the database, and recorder holds the messages
// the module shows instead of a dialog. Each test inserts its rows through the builders, makes its
// own TDM_CONLV, drives the datasets as the wizard would, then checks the field values, the
// messages and, through scalar, what really reached the tables.
class ContractDataModuleDbTest : public LookupDbTest
{
protected:
    // The module reads and writes globals that outlive a test. Without this reset a key left
    // behind, such as the 5 a new contract puts in gContratoAtual, would leak into the next test
    // of the same process.
    void SetUp() override
    {
        LookupDbTest::SetUp();
        gGeraNumeroAutomatico = false;
        gPermiteDigitacaoLivre = false;
        gContratoAtual = 0;
        gParametroAtual = 0;
        gTipoParametroAtual = 0;
    }
};

TEST_F(ContractDataModuleDbTest, TheContractRowIsDeclaredWithItsLabelsAndOnlyThreeFieldsShown)
{
    TDM_CONLV dm;
    // Constructing the module publishes it through the global pointer, so the object on the stack
    // is the one other code reaches.
    EXPECT_EQ(DM_CONLV, &dm);
    EXPECT_EQ(dm.objectName(), QStringLiteral("DM_CONLV"));
    const DataSetFields &f = dm.qryContratosLV.fields();
    // An ASSERT, since f[71] below would read past the end of a shorter list. The first and last
    // names then pin the order of the columns.
    ASSERT_EQ(f.count(), 72);
    EXPECT_EQ(f[0].name, QStringLiteral("CON_ISN"));
    EXPECT_EQ(f[71].name, QStringLiteral("CON_NOM_EMI"));
    QStringList visiveis;
    // Collects the visible names in declaration order and compares the whole list, so an extra
    // visible field fails the test just as a missing one does.
    for (const DataSetField &c : f)
        if (c.visible)
            visiveis << c.name;
    EXPECT_EQ(visiveis, QStringList({"CON_NOM", "CON_DAT_PRO", "CON_TIP_FIA"}));
    EXPECT_EQ(f.find(QStringLiteral("CON_NOM"))->label, QStringLiteral("Código do contrato"));
    EXPECT_EQ(f.find(QStringLiteral("CON_DAT_PRO"))->editMask, QStringLiteral(R"(99\/99\/9999;_)"));
    EXPECT_EQ(f.find(QStringLiteral("CON_PCT_COM"))->displayFormat, QStringLiteral("##0.00%"));
    EXPECT_EQ(f.find(QStringLiteral("CON_VAL_MUL_CON"))->type, FieldType::Currency);
    EXPECT_EQ(f.find(QStringLiteral("CON_QTD_MES_MUL_RES"))->label, QStringLiteral("Não calcular Multa Rescisória após"));
}

TEST_F(ContractDataModuleDbTest, CommissionsMayShareAtMostTheWhole)
{
    rows().contract(5).name(QStringLiteral("LOC-5")).status(0);
    // kind of commission | seller | acquirer | partner | stored
    const struct { int tipo; double ven, cap, par; bool grava; } casos[] = {
        {1, 50, 30, 20, true},
        {1, 50, 30, 20.01, false},
        {1, 33.3333, 33.3333, 33.3334, true},
        {1, 100.0001, 0, 0, false},
        {0, 90, 90, 90, true},
    };
    TDM_CONLV dm;
    // Kind 1 adds the three shares and compares them with 100: 50 + 30 + 20 is stored, 50 + 30 +
    // 20.01 is refused. 33.3333 + 33.3333 + 33.3334 must still count as exactly 100 despite binary
    // rounding, while 100.0001 is already too much. Kind 0 has no such limit: 90 + 90 + 90 = 270
    // is stored.
    for (const auto &c : casos) {
        // Messages pile up in the recorder, and the counts below are meant for this case alone.
        recorder->clear();
        dm.AbreContrato(5);
        dm.qryContratosLV.edit();
        // All four fields are set in every case, so values stored by an earlier case cannot
        // influence this one.
        dm.qryContratosLV.setValue(QStringLiteral("CON_TIP_COM"), c.tipo);
        dm.qryContratosLV.setValue(QStringLiteral("CON_PCT_COM_VEN"), c.ven);
        dm.qryContratosLV.setValue(QStringLiteral("CON_PCT_COM_CAP"), c.cap);
        dm.qryContratosLV.setValue(QStringLiteral("CON_PCT_COM_PAR"), c.par);
        EXPECT_EQ(dm.qryContratosLV.post(), c.grava) << c.par;
        if (c.grava) {
            EXPECT_TRUE(recorder->empty());
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, QStringLiteral("Percentual das comissões do contrato não pode ser superior a 100%"));
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
            EXPECT_EQ(dm.qryContratosLV.state(), DataSet::State::Edit);   // the edit stays pending
            // A refused post leaves the row in Edit. The typed values are dropped here so that the
            // next case opens the contract with nothing pending.
            dm.qryContratosLV.cancel();
        }
    }
}

TEST_F(ContractDataModuleDbTest, ANewContractTakesTheNextKeyAndStartsInPreparation)
{
    // The highest key in the table is 4, so the new contract must get 5. Its status 1 differs from
    // the 0 expected of the new row.
    rows().contract(4).name(QStringLiteral("LOC-4")).status(1);
    TDM_CONLV dm;
    // No contract has key 0: the dataset opens without a row, ready for the append.
    dm.AbreContrato(0);
    dm.qryContratosLV.append();
    // Checked before anything is typed or posted, so the status must come from the append itself.
    EXPECT_EQ(dm.qryContratosLV.value(QStringLiteral("CON_STA")).toInt(), 0);
    dm.qryContratosLV.setValue(QStringLiteral("CON_NOM"), QStringLiteral("LOC-9"));
    ASSERT_TRUE(dm.qryContratosLV.post());
    // Posting also makes the new contract the current one: 4 + 1 = 5.
    EXPECT_EQ(gContratoAtual, 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_NOM || '|' || CON_STA FROM TAB_CON WHERE CON_ISN = 5")),
              QStringLiteral("LOC-9|0"));
}

TEST_F(ContractDataModuleDbTest, ACodeTakenByAnotherContractIsRefusedWithTheMessageOfTheNumbering)
{
    rows().contract(1).name(QStringLiteral("L000001/2026")).status(1);
    // The module only gets pointers to these two widgets. They are declared outside the loop and
    // so outlive the module of each case.
    QCheckBox livre;
    QToolButton recalcula;
    // automatic numbering | may type | message | free typing enabled after
    const struct { bool automatico, digita; const char *mensagem; bool livreHabilitado; } casos[] = {
        {true, true,
         "já existe Contrato cadastrado com o código informado ..\nRecalcule novo código para o contrato ou, caso o "
         "usuário tenha direito, digite um novo código !!",
         true},
        {true, false,
         "já existe Contrato cadastrado com o código informado ..\nRecalcule novo código para o contrato ou, caso o "
         "usuário tenha direito, digite um novo código !!",
         false},
        {false, true, "já existe Contrato de Locação / Venda com o código informado !!", false},
    };
    // The recalculation button follows automatic numbering alone. Free typing needs both automatic
    // numbering and the right to type: the third case has the right but no automatic numbering,
    // and the box stays disabled.
    for (const auto &c : casos) {
        recorder->clear();
        // Both start disabled, so an enabled widget after the post was enabled by this case and
        // not by the one before.
        livre.setEnabled(false);
        recalcula.setEnabled(false);
        gGeraNumeroAutomatico = c.automatico;
        gPermiteDigitacaoLivre = c.digita;
        // A new module for each case: the refused row stays pending in the old one and goes away
        // with it, so no cancel is needed.
        TDM_CONLV dm;
        dm.ckbDigLivre = &livre;
        dm.spbRecalcCodigo = &recalcula;
        dm.AbreContrato(0);
        dm.qryContratosLV.append();
        dm.qryContratosLV.setValue(QStringLiteral("CON_NOM"), QStringLiteral("L000001/2026"));
        EXPECT_FALSE(dm.qryContratosLV.post());
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
        EXPECT_EQ(recalcula.isEnabled(), c.automatico);
        EXPECT_EQ(livre.isEnabled(), c.livreHabilitado);
    }
    // Only the contract inserted at the start is there; none of the three refused rows reached the
    // table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")), QStringLiteral("1"));

    // The contract's own code is no duplicate of itself.
    TDM_CONLV dm;
    dm.AbreContrato(1);
    // The globals of the last case still apply here: numbering by hand, typing allowed. The code
    // is left unchanged, so the duplicate check has to leave out the row's own key.
    dm.qryContratosLV.edit();
    dm.qryContratosLV.setValue(QStringLiteral("CON_OBS"), QStringLiteral("X"));
    EXPECT_TRUE(dm.qryContratosLV.post());
}

TEST_F(ContractDataModuleDbTest, ARenegotiatedContractKeepsItsParentsCodeAndKind)
{
    // Parent and child share the code LOC-1, which the duplicate check would refuse for unrelated
    // contracts. CON_ISN_PAI is what ties the second row to the first.
    rows().contract(1).name(QStringLiteral("LOC-1")).status(4);
    rows().contract(2).name(QStringLiteral("LOC-1")).status(1).set(QStringLiteral("CON_ISN_PAI"), 1);
    TDM_CONLV dm;
    dm.AbreContrato(2);
    EXPECT_TRUE(dm.ContratoVivo());
    // Only code and kind are locked, and the code loses its edit mask. CON_OBS stays open, which
    // shows that the lock is set field by field and not on the whole contract.
    EXPECT_TRUE(dm.qryContratosLV.fieldByName(QStringLiteral("CON_NOM")).readOnly);
    EXPECT_TRUE(dm.qryContratosLV.fieldByName(QStringLiteral("TCN_ISN")).readOnly);
    EXPECT_TRUE(dm.qryContratosLV.fieldByName(QStringLiteral("CON_NOM")).editMask.isEmpty());
    EXPECT_FALSE(dm.qryContratosLV.fieldByName(QStringLiteral("CON_OBS")).readOnly);
    dm.qryContratosLV.edit();
    dm.qryContratosLV.setValue(QStringLiteral("CON_OBS"), QStringLiteral("RENEGOCIADO"));
    EXPECT_TRUE(dm.qryContratosLV.post());   // the same code as its parent: no check
    EXPECT_TRUE(recorder->empty());
}

TEST_F(ContractDataModuleDbTest, AContractPastItsProposalIsOnlyShownUnlessItsDocumentIsIssued)
{
    // status | document issue allowed | live
    const struct { std::optional<int> status; bool permite; bool vivo; } casos[] = {
        {0, false, true}, {1, false, true}, {2, false, false}, {2, true, true},
        {5, false, false}, {7, false, false}, {std::nullopt, false, true},
    };
    int isn = 0;
    // Status 0, 1 and NULL are live whatever the permission. Status 2 is live only with
    // PermiteAlterar, and 5 and 7 are only shown.
    for (const auto &c : casos) {
        // Each case has a contract of its own, keys 1 to 7, and the key printed on failure tells
        // which case broke.
        ++isn;
        ContractBuilder b(isn);
        if (c.status)
            b.status(*c.status);
        else
            b.set(QStringLiteral("CON_STA"), nullptr);
        // The builder is kept in a variable because the status is set by branch. The explicit
        // insert makes sure the row exists before the module opens it.
        b.insert();
        TDM_CONLV dm;
        // Set before the contract is opened, so that the choice between live and only shown can
        // already take it into account.
        dm.PermiteAlterar = c.permite;
        dm.AbreContrato(isn);
        dm.qryPlano.param(QStringLiteral("Contrato")) = isn;
        dm.qryPlano.open();
        EXPECT_EQ(dm.ContratoVivo(), c.vivo) << isn;
        EXPECT_EQ(dm.qryContratosLV.fieldByName(QStringLiteral("CON_OBS")).readOnly, !c.vivo) << isn;
        // The plan follows its contract: a contract that is only shown has a plan that cannot be
        // edited either.
        EXPECT_EQ(dm.qryPlano.fieldByName(QStringLiteral("PLC_QTD")).readOnly, !c.vivo) << isn;
    }
}

TEST_F(ContractDataModuleDbTest, TheFirstInstalmentIsNotBeforeTheProposal)
{
    rows().contract(7).status(0).proposalDate(QDate(2026, 3, 10)).set(QStringLiteral("CON_TIP_REJ"), 1);
    TDM_CONLV dm;
    dm.AbreContrato(7);
    gContratoAtual = 7;
    dm.qryPlano.param(QStringLiteral("Contrato")) = 7;
    dm.qryPlano.open();
    // first due date | stored
    const struct { QDate vencimento; bool grava; } casos[] = {
        {QDate(2026, 3, 9), false},
        {QDate(2026, 3, 10), true},
    };
    // The limit is inclusive: with a proposal of 10 March, the 9th is refused and the 10th itself
    // is stored.
    for (const auto &c : casos) {
        recorder->clear();
        dm.qryPlano.append();
        dm.qryPlano.setValue(QStringLiteral("PLC_QTD"), 12);
        dm.qryPlano.setValue(QStringLiteral("PLC_VAL"), QVariant::fromValue(Currency::fromUnits(1500)));
        dm.qryPlano.setValue(QStringLiteral("PLC_DIA"), 10);
        dm.qryPlano.setValue(QStringLiteral("PLC_VCT"), c.vencimento.startOfDay());
        // Typed on purpose: the stored plan below has percentage 0, so for this contract the
        // module must clear the value and not merely leave it out by default.
        dm.qryPlano.setValue(QStringLiteral("PLC_PCT"), 50.0);
        EXPECT_EQ(dm.qryPlano.post(), c.grava) << c.vencimento.toString().toStdString();
        if (!c.grava) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text,
                      QStringLiteral("Data da parcela não pode ser menor que a data da proposta \ndo contrato !!"));
            // Frees the dataset for the next append. The refused row used up no key, as the plan
            // stored afterwards has key 1.
            dm.qryPlano.cancel();
        }
    }
    // The defaults of a rent plan: the contract, period 1, not fixed when adjusted, no
    // percentage, no discount; the total of the plan.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PLC_ISN || '|' || CON_ISN || '|' || PER_ISN || '|' || PLC_TIP_FIX || '|' || "
                                    "CAST(PLC_PCT AS INTEGER) || '|' || CAST(PLC_DSC AS INTEGER) FROM TAB_PLC")),
              QStringLiteral("1|7|1|0|0|0"));
    // Worked out from the row, instalments times value: 12 x 1500 = 18000.
    EXPECT_EQ(dm.qryPlano.value(QStringLiteral("PlanoTotal")).value<Currency>(), Currency::fromUnits(18000));
}

TEST_F(ContractDataModuleDbTest, AUnitsActivityNeedsItsMainFlag)
{
    rows().contract(3).unit(10).unit(11);
    rows().row(QStringLiteral("TAB_ATC")).set(QStringLiteral("ATC_ISN"), 1).set(QStringLiteral("ATC_NOM"), "COMÉRCIO");
    TDM_CONLV dm;
    dm.qryUnidContr.param(QStringLiteral("Contrato")) = 3;
    dm.qryUnidContr.open();
    ASSERT_EQ(dm.qryUnidContr.recordCount(), 2);
    // Goes to the second unit, so an activity wrongly tied to the first one would show in the
    // stored row.
    dm.qryUnidContr.last();
    const int unidade = dm.qryUnidContr.value(QStringLiteral("UNC_ISN")).toInt();
    // Despite its name, the parameter takes UNC_ISN, the key of the unit within the contract, and
    // not the key of the property.
    dm.qryAtivContr.param(QStringLiteral("Imovel")) = unidade;
    dm.qryAtivContr.open();
    // The list of activities opens along with the unit's activities and, as the end of the test
    // shows, closes with them.
    EXPECT_TRUE(dm.qryAtividades.active());
    dm.qryAtivContr.append();
    dm.qryAtivContr.setValue(QStringLiteral("ATC_ISN"), 1);
    EXPECT_FALSE(dm.qryAtivContr.post());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo \"principal\" é obrigatório !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // The refused post left the new row pending with its activity, so adding the flag is enough
    // for the second post.
    dm.qryAtivContr.setValue(QStringLiteral("ATU_TIP_PRIN"), 1);
    ASSERT_TRUE(dm.qryAtivContr.post());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ATU_ISN || '|' || UNC_ISN || '|' || ATC_ISN FROM TAB_ATU")),
              QStringLiteral("1|%1|1").arg(unidade));
    // Read again with the unit's activities: the name of the activity comes with it.
    EXPECT_EQ(dm.qryAtivContr.state(), DataSet::State::Browse);
    EXPECT_EQ(dm.qryAtivContr.recordCount(), 1);
    EXPECT_EQ(dm.qryAtivContr.text(QStringLiteral("NomeAtiv")), QStringLiteral("COMÉRCIO"));
    dm.qryAtivContr.close();
    EXPECT_FALSE(dm.qryAtividades.active());
}

TEST_F(ContractDataModuleDbTest, ExcludedPropertiesAreNotTypedIn)
{
    rows().property(20).street(QStringLiteral("RUA A")).set(QStringLiteral("IMO_NUM_END"), "10")
        .set(QStringLiteral("IMO_DES_COM"), "AP 1").set(QStringLiteral("IMO_DES_BAI"), "CENTRO");
    rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("IMX_ISN"), 1).set(QStringLiteral("CON_ISN"), 3)
        .set(QStringLiteral("IMO_ISN"), 20).set(QStringLiteral("IMX_VAL"), Currency::fromUnits(100));
    TDM_CONLV dm;
    dm.qryImoveisExc.param(QStringLiteral("Contrato")) = 3;
    dm.qryImoveisExc.open();
    // Built from four columns with fixed separators: street, comma, number, dash, complement, then
    // the district after a space.
    EXPECT_EQ(dm.qryImoveisExc.text(QStringLiteral("Endereco")), QStringLiteral("RUA A, 10 - AP 1 CENTRO"));
    dm.qryImoveisExc.append();
    // The append is turned away without an error: the dataset stays in Browse and still has its
    // one row.
    EXPECT_EQ(dm.qryImoveisExc.state(), DataSet::State::Browse);
    EXPECT_EQ(dm.qryImoveisExc.recordCount(), 1);
}

TEST_F(ContractDataModuleDbTest, TheParameterTheCursorLeavesBecomesTheCurrentOne)
{
    execAll({"INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC) VALUES (1, 'LOCACAO', 'Locacao.docx')",
             "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (4, 1, 'CLAUSULA', 1), (6, 1, 'LISTA', 3)",
             "INSERT INTO TAB_PCL (PCL_ISN, CON_ISN, PAR_ISN, PCL_NUM_SEQ, PCL_DES_TEX) VALUES "
             "(1, 3, 6, 0, 'A'), (2, 3, 6, 1, 'B'), (3, 4, 6, 0, 'C')"});
    TDM_CONLV dm;
    dm.qryParam.param(QStringLiteral("MOD_ISN")) = 1;
    dm.qryParam.open();
    // Opening puts the cursor on a row but leaves none, so nothing is current yet.
    EXPECT_EQ(gParametroAtual, 0);
    // The cursor goes from parameter 4 to 6, and the one it leaves, 4 with type 1, becomes
    // current. The move back below leaves 6, so the globals then hold 6 and type 3, not the row
    // now under the cursor.
    dm.qryParam.next();
    EXPECT_EQ(gParametroAtual, 4);
    EXPECT_EQ(gTipoParametroAtual, 1);
    dm.qryParam.first();
    EXPECT_EQ(gParametroAtual, 6);
    EXPECT_EQ(gTipoParametroAtual, 3);

    EXPECT_EQ(dm.PegaNomeDocumentoModelo(1), QStringLiteral("Locacao.docx"));
    // No model has key 2: the answer is an empty name, not an error.
    EXPECT_EQ(dm.PegaNomeDocumentoModelo(2), QString());
    // Both keys limit the deletion. Values 1 and 2 belong to contract 3 and go; value 3 has the
    // same parameter but belongs to contract 4 and stays, hence 1|4.
    dm.ExcluiValoresParametro(3, 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MIN(CON_ISN) FROM TAB_PCL")), QStringLiteral("1|4"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Exclusao de parametro do contrato .. parametro = 6")));
}

TEST_F(ContractDataModuleDbTest, ATypedDateIsCheckedAndABlankOneEmptiesTheField)
{
    rows().contract(3).status(0).proposalDate(QDate(2026, 1, 5));
    TDM_CONLV dm;
    dm.AbreContrato(3);
    dm.qryContratosLV.edit();
    dm.qryContratosLV.setValue(QStringLiteral("CON_OBS"), QStringLiteral("DIGITADO"));
    // 31 February does not exist: setText returns false, one message appears, and the field keeps
    // the stored 5 January.
    EXPECT_FALSE(dm.qryContratosLV.setText(QStringLiteral("CON_DAT_PRO"), QStringLiteral("31/02/2024")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data Inválida !!"));
    // Only the date is refused: the row keeps what else was typed.
    EXPECT_EQ(dm.qryContratosLV.state(), DataSet::State::Edit);
    EXPECT_EQ(dm.qryContratosLV.text(QStringLiteral("CON_OBS")), QStringLiteral("DIGITADO"));
    EXPECT_EQ(dm.qryContratosLV.value(QStringLiteral("CON_DAT_PRO")).toDateTime().date(), QDate(2026, 1, 5));
    EXPECT_TRUE(dm.qryContratosLV.setText(QStringLiteral("CON_DAT_FIM_CTR"), QStringLiteral("28/02/2027")));
    EXPECT_EQ(dm.qryContratosLV.value(QStringLiteral("CON_DAT_FIM_CTR")).toDateTime().date(), QDate(2027, 2, 28));
    // Separators with nothing but spaces are what an empty masked field holds. That counts as no
    // date and sets the field to null, where a wrong date is refused.
    EXPECT_TRUE(dm.qryContratosLV.setText(QStringLiteral("CON_DAT_FIM_CTR"), QStringLiteral("  /  /    ")));
    EXPECT_TRUE(dm.qryContratosLV.value(QStringLiteral("CON_DAT_FIM_CTR")).isNull());
    // The observation is entered in upper case.
    EXPECT_TRUE(dm.qryContratosLV.setText(QStringLiteral("CON_OBS"), QStringLiteral("pago em dia")));
    EXPECT_EQ(dm.qryContratosLV.text(QStringLiteral("CON_OBS")), QStringLiteral("PAGO EM DIA"));
}

TEST_F(ContractDataModuleDbTest, TheOwnersOfAPropertyCarryTheMaskOfTheirDocument)
{
    rows().person(7).name(QStringLiteral("ANA")).cpf(QStringLiteral("28374651946"));
    rows().person(8).name(QStringLiteral("IMOBILIARIA")).cnpj(QStringLiteral("11222333000181"));
    // The owners hang on the administration contract, not on the property, so the query must go
    // from property 20 through contract 5 to persons 7 and 8.
    rows().adminContract(5).owner(7, 50).owner(8, 50);
    rows().property(20).adminContract(5);
    TDM_CONLV dm;
    dm.qryPropImovel.param(QStringLiteral("Imovel")) = 20;
    dm.qryPropImovel.open();
    // An ASSERT, because with no rows the loop below would pass without checking anything.
    ASSERT_EQ(dm.qryPropImovel.recordCount(), 2);
    for (dm.qryPropImovel.first(); !dm.qryPropImovel.eof(); dm.qryPropImovel.next()) {
        // The kind of person picks the mask, whatever the order of the rows: 0 gives the 11 digits
        // of a CPF, anything else the 14 of a CNPJ.
        const bool empresa = dm.qryPropImovel.value(QStringLiteral("PES_TIP_COD")).toInt() != 0;
        EXPECT_EQ(dm.qryPropImovel.text(QStringLiteral("MascaraCpfCnpj")),
                  empresa ? QStringLiteral(R"(99\.999\.999/9999-99;0;_)") : QStringLiteral(R"(999\.999\.999-99;0;_)"));
    }
}

} // namespace
