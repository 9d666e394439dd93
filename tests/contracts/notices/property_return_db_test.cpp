// The property return: the record inserted and then updated, the required fields, the key
// receipt's parameter lines and its printing failure, and the return reasons' registry.

#include "notice_fixture.h"

#include "contracts/notices/property_return.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/lookups_contracts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/nodes/node_classes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the return dialog and the reasons' registry through their own widgets and checks what
// reaches the database, the message recorder and the recorded Word calls. Each test starts from
// the rows of SetUp, opens a dialog with abre, usually completes it with preenche and then clicks
// a button. The outcome is read back from TAB_DDI or TAB_MDI, from recorder for the boxes shown,
// and from visto for the parameter files and printed text. The dialogs are not executed, so
// result() tells whether a click accepted them.
class PropertyReturnDbTest : public NoticeDbTest
{
protected:
    void SetUp() override
    {
        NoticeDbTest::SetUp();
        // The reason keys 1 and 2 are counted on further down: a refused insertion must leave two
        // rows, and the next keys given are 3 and 4.
        rows().row(QStringLiteral("TAB_MDI")).set(QStringLiteral("MDI_ISN"), 1).set(QStringLiteral("MDI_DES"), QStringLiteral("VIAGEM")).insert();
        rows().row(QStringLiteral("TAB_MDI")).set(QStringLiteral("MDI_ISN"), 2).set(QStringLiteral("MDI_DES"), QStringLiteral("COMPRA")).insert();
        rows().person(1).name(QStringLiteral("ANA INQUILINA"));
        rows().person(2).name(QStringLiteral("PEDRO DONO"));
        // Both properties fall under one administration contract with one owner, so the receipt of
        // contract 1 has a single owner line but two address lines.
        rows().adminContract(5).owner(2).property(10).property(11);
        rows().property(10).street(QStringLiteral("RUA UM")).adminContract(5).contract(1);
        rows().property(11).street(QStringLiteral("RUA DOIS")).adminContract(5).contract(1);
        rows().contract(1).name(QStringLiteral("L000400/2025")).status(5).tenant(1).unit(10).unit(11);
        // No unit is given to contract 2, which makes it the case without property and therefore
        // without owner.
        rows().contract(2).name(QStringLiteral("L000401/2025")).status(5).tenant(1);
    }
    // Fills the contract fields by hand before loading whatever return the contract already has.
    // Status 5 and the end date produce the heading "Rescindido em 10/03/2026".
    std::unique_ptr<TfrmDadosDevolucaoImovel> abre(int con, const QString &codigo)
    {
        auto dlg = std::make_unique<TfrmDadosDevolucaoImovel>();
        dlg->Contrato.Isn = con;
        dlg->Contrato.Descricao = codigo;
        dlg->Contrato.Status = 5;
        dlg->Contrato.DataFim = QDateTime(QDate(2026, 3, 10), QTime());
        dlg->CarregaDados(fgPegaDevolucaoContrato(con));
        return dlg;
    }
    // Completes just the three required fields. The quittance lists keep what the load gave them,
    // so a test changes only those it is about.
    static void preenche(TfrmDadosDevolucaoImovel &d)
    {
        d.cbbMotivoDevolucao->setCurrentIndex(d.cbbMotivoDevolucao->findText(QStringLiteral("VIAGEM")));
        d.edEnderecoAtual->setText(QStringLiteral("AV. NOVA, 10"));
        d.edDadosContato->setText(QStringLiteral("85 99999-0000"));
    }
};

TEST_F(PropertyReturnDbTest, TheFirstReturnInsertsCodesTwoAndTheNextOneUpdatesTheSameRow)
{
    auto d = abre(1, QStringLiteral("L000400/2025"));
    EXPECT_EQ(d->stxContrato->text(), QStringLiteral("L000400/2025 - Situação: Rescindido em 10/03/2026"));
    // The placeholder takes index 0, so list positions are not reason keys; the key 1 stored below
    // belongs to VIAGEM.
    EXPECT_EQ(d->cbbMotivoDevolucao->itemText(0), QStringLiteral("< Nenhum >"));
    EXPECT_EQ(d->cbbMotivoDevolucao->currentIndex(), 0);
    EXPECT_EQ(d->cbbquitacaoIptu->currentText(), QStringLiteral("Não Informado"));
    preenche(*d);
    d->bbtOk->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The comma inside the address belongs to that value, so the text holds eleven columns. The
    // six lists left at "Não Informado" are each stored as 2.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT DDI_ISN, CON_ISN, MDI_ISN, DDI_DES_END_ATU, DDI_DES_CONTATO, DDI_TIP_QUIT_ALU, "
                                      "DDI_TIP_QUIT_IPTU, DDI_TIP_QUIT_COND, DDI_TIP_QUIT_AGUA, DDI_TIP_QUIT_LUZ, "
                                      "DDI_TIP_CORTE_LUZ FROM TAB_DDI")),
              QStringLiteral("1,1,1,AV. NOVA, 10,85 99999-0000,2,2,2,2,2,2"));

    // A second dialog on the same contract must find the stored row. Its key 1 is what makes the
    // next Ok an update.
    auto d2 = abre(1, QStringLiteral("L000400/2025"));
    EXPECT_EQ(d2->IsnDevolucao(), 1);
    EXPECT_EQ(d2->cbbMotivoDevolucao->currentText(), QStringLiteral("VIAGEM"));
    EXPECT_EQ(d2->edEnderecoAtual->text(), QStringLiteral("AV. NOVA, 10"));
    // The stored value is not the list index: "Sim" at index 1 is stored as 1, while "Não" at
    // index 2 is stored as 0.
    d2->cbbquitacaoalug->setCurrentIndex(1);   // "Sim"
    d2->cbbCorteEnergia->setCurrentIndex(2);   // "Não"
    d2->bbtOk->click();
    // A second insertion would appear here as another row, so the single group "1,1,0" also proves
    // that the row was reused.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT DDI_ISN, DDI_TIP_QUIT_ALU, DDI_TIP_CORTE_LUZ FROM TAB_DDI")), QStringLiteral("1,1,0"));
}

TEST_F(PropertyReturnDbTest, RequiredFieldsRefuseBothOkAndTheReceipt)
{
    // what is left out | message
    const struct { int campo; const char *mensagem; } casos[] = {
        {0, "Campo \"Motivo de Devolução de Imóvel\" é Obrigatório"},
        {1, "Campo \"Endereço atual\" é Obrigatório"},
        {2, "Campo \"Dados para contato\" é Obrigatório"},
    };
    for (const auto &c : casos) {
        // Ok and the receipt must apply the same check, each on a fresh dialog: three fields by
        // two buttons make six runs.
        for (bool recibo : {false, true}) {
            auto d = abre(1, QStringLiteral("L000400/2025"));
            preenche(*d);
            // Choosing the placeholder counts as leaving the reason out.
            if (c.campo == 0)
                d->cbbMotivoDevolucao->setCurrentIndex(0);
            else
                (c.campo == 1 ? d->edEnderecoAtual : d->edDadosContato)->clear();
            // Cleared after the dialog is filled, so that the count of one below covers the click
            // alone.
            recorder->messages.clear();
            (recibo ? d->bbtEmitirRecibo : d->bbtOk)->click();
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
            EXPECT_NE(d->result(), QDialog::Accepted);
        }
    }
    // Checked after all six runs: no refusal stored a row or started Word.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_DDI")), QStringLiteral("0"));
    EXPECT_TRUE(visto.chamadas.isEmpty());
}

TEST_F(PropertyReturnDbTest, TheReceiptLinesWithTwoPropertiesAndUnknownQuittances)
{
    auto d = abre(1, QStringLiteral("L000400/2025"));
    preenche(*d);
    // One "Sim", one "Não" and the rest untouched cover the three ways a quittance can be written.
    // An unknown one becomes a single blank after the equals sign, not "Não Informado".
    d->cbbquitacaoalug->setCurrentIndex(1);
    d->cbbQuitacaoCagece->setCurrentIndex(2);
    d->memObs->setPlainText(QStringLiteral("CHAVES COM O PORTEIRO\nPINTURA OK"));
    d->bbtEmitirRecibo->click();
    ASSERT_EQ(visto.parametros.size(), 1);
    // The date line carries the day that abre sets as DataFim, with the month unaccented. Each
    // line of the observations becomes an item between the list's start and end marks, and the two
    // addresses follow in the same way.
    const QStringList esperado{
        QStringLiteral("[ParametrosEspecificos]"), QStringLiteral("SIS_Contrato=L000400/2025"),
        QStringLiteral("SIS_Inquilino=ANA INQUILINA"), QStringLiteral("SIS_DataAtual=FORTALEZA, 10 de marco de 2026"),
        QStringLiteral("SIS_EnderecoAtual=AV. NOVA, 10"), QStringLiteral("SIS_DadosContato=85 99999-0000"),
        QStringLiteral("SIS_MotivoDevolucao=VIAGEM"), QStringLiteral("SIS_TipoFianca=") + fgDescreveTipoFianca(1),
        QStringLiteral("SIS_QuitacaoAluguel=Sim"), QStringLiteral("SIS_QuitacaoIPTU= "),
        QStringLiteral("SIS_QuitacaoCagece=Não"), QStringLiteral("SIS_QuitacaoCondominio= "),
        QStringLiteral("SIS_EnergiaQuitacao= "), QStringLiteral("SIS_CorteEnergia= "),
        QStringLiteral("SIS_proprietario=PEDRO DONO"), QStringLiteral("[Listas]"),
        QStringLiteral("SIS_ListaObservacoes-INICIODELISTA"), QStringLiteral("CHAVES COM O PORTEIRO"),
        QStringLiteral("PINTURA OK"), QStringLiteral("SIS_ListaObservacoes-FIMDELISTA"),
        QStringLiteral("SIS_ListaImo-INICIODELISTA"), fgPegaEnderecoCompletoImovel(10), fgPegaEnderecoCompletoImovel(11),
        QStringLiteral("SIS_ListaImo-FIMDELISTA")};
    // The whole file is compared as bytes, so a missing, extra or displaced line fails the test.
    EXPECT_EQ(visto.parametros[0], comoArquivo(esperado));
    EXPECT_EQ(visto.chamadas.value(0), QStringLiteral("open ReciboChaves.docx"));
    ASSERT_EQ(visto.impressos.size(), 1);
    EXPECT_TRUE(visto.impressos[0].contains(QStringLiteral("Inquilino ANA INQUILINA")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_DDI")), QStringLiteral("0"));   // nothing stored
    // The work folder must be empty again once the receipt has been printed.
    EXPECT_EQ(sobrasTrabalho(), QStringList());
}

TEST_F(PropertyReturnDbTest, AContractWithoutPropertyHasNoOwnerNorObservationList)
{
    auto d = abre(2, QStringLiteral("L000401/2025"));
    preenche(*d);
    d->bbtEmitirRecibo->click();
    ASSERT_EQ(visto.parametros.size(), 1);
    // Compared with the receipt of contract 1, the owner line, the [Listas] heading and the
    // observations are gone, memObs being empty here. The SIS_ListaImo marks are still written,
    // with nothing between them.
    const QStringList esperado{
        QStringLiteral("[ParametrosEspecificos]"), QStringLiteral("SIS_Contrato=L000401/2025"),
        QStringLiteral("SIS_Inquilino=ANA INQUILINA"), QStringLiteral("SIS_DataAtual=FORTALEZA, 10 de marco de 2026"),
        QStringLiteral("SIS_EnderecoAtual=AV. NOVA, 10"), QStringLiteral("SIS_DadosContato=85 99999-0000"),
        QStringLiteral("SIS_MotivoDevolucao=VIAGEM"), QStringLiteral("SIS_TipoFianca=") + fgDescreveTipoFianca(2),
        QStringLiteral("SIS_QuitacaoAluguel= "), QStringLiteral("SIS_QuitacaoIPTU= "),
        QStringLiteral("SIS_QuitacaoCagece= "), QStringLiteral("SIS_QuitacaoCondominio= "),
        QStringLiteral("SIS_EnergiaQuitacao= "), QStringLiteral("SIS_CorteEnergia= "),
        QStringLiteral("SIS_ListaImo-INICIODELISTA"), QStringLiteral("SIS_ListaImo-FIMDELISTA")};
    EXPECT_EQ(visto.parametros[0], comoArquivo(esperado));
}

TEST_F(PropertyReturnDbTest, AFailedReceiptIsShownAndDoesNotEscape)
{
    // Makes the recorded Word application report that printing failed.
    visto.imprime = false;
    auto d = abre(1, QStringLiteral("L000400/2025"));
    preenche(*d);
    recorder->messages.clear();
    // Called directly, since a click would not give back the returned value.
    EXPECT_FALSE(d->EmiteReciboChaves());
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_TRUE(recorder->messages.back().text.startsWith(QStringLiteral("Recibo de chaves não foi emitido: ")));
    EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Erro"));
    EXPECT_EQ(sobrasTrabalho(), QStringList());
}

TEST_F(PropertyReturnDbTest, TheReasonsRegistryRefusesAnEmptyDescriptionAndGivesNewKeys)
{
    TfrmCadastroMotivosDevolucaoImovel cadastro;
    // Key -1 with operation 0 starts an insertion; further down, key 3 with operation 1 loads an
    // existing reason for change.
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    EXPECT_EQ(cadastro.stxOperacao->text(), QStringLiteral("INCLUSÃO"));
    EXPECT_EQ(cadastro.bbtGravar->toolTip(), QStringLiteral("Grava e Continua"));
    recorder->messages.clear();
    cadastro.bbtGravar->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Campos DESCRIÇÃO é obrigatório"));
    // Still the two rows of SetUp, so the empty description was refused before anything was
    // written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_MDI")), QStringLiteral("2"));

    cadastro.dbeDescricao->setText(QStringLiteral("FIM DE CONTRATO"));
    cadastro.bbtGravar->click();   // stored, and a new insertion starts
    EXPECT_EQ(cadastro.stxOperacao->text(), QStringLiteral("INCLUSÃO"));
    // The emptied description shows that the form is ready for another reason, where bbtOk stores
    // and closes instead.
    EXPECT_EQ(cadastro.dbeDescricao->text(), QString());
    cadastro.dbeDescricao->setText(QStringLiteral("OUTRO"));
    cadastro.bbtOk->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted);
    // The filter leaves out the two seeded reasons. The new keys go on from the highest one, 2,
    // giving 3 and then 4.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT MDI_ISN, MDI_DES FROM TAB_MDI WHERE MDI_ISN > 2 ORDER BY MDI_ISN")),
              QStringLiteral("3,FIM DE CONTRATO;4,OUTRO"));

    TfrmCadastroMotivosDevolucaoImovel alteracao;
    alteracao.IsnRegistro = 3;
    alteracao.IniciaOperacao(1);
    EXPECT_EQ(alteracao.stxOperacao->text(), QStringLiteral("ALTERAÇÃO"));
    // Saving and going on to a new record belongs to insertion, so the button is disabled during a
    // change.
    EXPECT_FALSE(alteracao.bbtGravar->isEnabled());
    EXPECT_EQ(alteracao.dbeDescricao->text(), QStringLiteral("FIM DE CONTRATO"));
}

} // namespace
