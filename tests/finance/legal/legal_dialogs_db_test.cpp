// The legal registries, the bailiff search, the occurrence and lawsuit dialogs on a small
// process: two defendants, one the tenant of the process's contract.

#include "support/account_fixture.h"
#include "support/recorder.h"

#include "core/services/session.h"
#include "finance/legal/legal_dialogs.h"
#include "finance/legal/legal_registries.h"
#include "platform/db/dataset_binder.h"
#include "platform/ui/mask_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Drives the legal dialogs as a user would, by filling widgets and clicking buttons, then reads
// the tables back with SQL to see what was stored. The fixture seeds process 5 with contract 30
// and two defendants, and process 6 with no contract and one defendant. Tests hand a dialog its
// process, record and operation fields before the load call, because that call fills the widgets
// from them. A RecorderSink collects the messages the dialogs raise, so the order of validation
// can be checked without a screen. Stored rows are compared as column values joined by colons,
// with a dash for NULL.
class LegalDialogsDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because rows() and exec() below write to the database it
        // prepares.
        AccountEngineDbTest::SetUp();
        // This global is the logged-in person; the occurrence test expects the same 7 in PES_ISN
        // of the saved row.
        gPesIsnUsuario = 7;
        rows().person(8).name(QStringLiteral("CAIO LOCATÁRIO")).set(QStringLiteral("PES_NUM_CPF_CGC"), QStringLiteral("12345678901"));
        rows().person(9).name(QStringLiteral("DORA FIADORA")).set(QStringLiteral("PES_NUM_CPF_CGC"), QStringLiteral("98765432100"));
        rows().contract(30).name(QStringLiteral("L-0030")).tenant(8).guarantor(9).unit(100, reais("1000"));
        // Process 6 gets a NULL contract so that its defendant can be neither tenant nor
        // guarantor.
        exec(QStringLiteral("INSERT INTO TAB_PAJ (PAJ_ISN, CON_ISN) VALUES (5, 30), (6, NULL)"));
        // Person 8 is a defendant in both processes, so the same person can be listed with a role
        // suffix in one and without it in the other.
        exec(QStringLiteral("INSERT INTO TAB_RPR (RPR_ISN, PAJ_ISN, PES_ISN) VALUES (1, 5, 8), (2, 5, 9), (3, 6, 8)"));
        // TIO_TIP separates the two types: the one with 1 must stay out of the occurrence combo,
        // the one with 0 is offered to users. The highest key, 20, also fixes the next one the
        // registry test expects, 21.
        exec(QStringLiteral("INSERT INTO TAB_TIO (TIO_ISN, TIO_DES, TIO_TIP) VALUES (1, 'INÍCIO', 1), (20, 'CITAÇÃO', 0)"));
        exec(QStringLiteral("INSERT INTO TAB_LPC (LPC_ISN, LPC_DES) VALUES (1, '2A VARA CÍVEL')"));
        exec(QStringLiteral("INSERT INTO TAB_CAU (CAU_ISN, PAJ_ISN, LPC_ISN, CAU_NUM_PRO, CAU_VAL_CAU) VALUES (3, 5, 1, '0001', 1234.5)"));
    }
    void TearDown() override
    {
        // The user is a global that outlives the fixture, so it is put back to 0 to keep it from
        // leaking into later tests.
        gPesIsnUsuario = 0;
        AccountEngineDbTest::TearDown();
    }
};

TEST_F(LegalDialogsDbTest, AnOccurrenceSplitsItsDescriptionAndKeepsNoLawsuitAsNull)
{
    RecorderSink recorder;
    TFrmcadastroOcorrencia dialogo;
    dialogo.IsnProcesso = 5;
    dialogo.CarregaDados();
    ASSERT_EQ(dialogo.cbbTipoOcorrencia->count(), 2);      // the blank item and the users' type only
    EXPECT_EQ(dialogo.cbbCausa->itemText(0), QStringLiteral("< Nenhuma >"));
    // The label is built from three columns and the joined court name; the stored 1234.5 appears
    // with Brazilian separators as 1.234,50.
    EXPECT_EQ(dialogo.cbbCausa->itemText(1), QStringLiteral("Causa Nº 0001 / Valor: 1.234,50 / Local: 2A VARA CÍVEL"));
    EXPECT_EQ(dialogo.cbbCausa->currentIndex(), 0);

    // The checks in their order.
    dialogo.bbtOk->click();
    dialogo.medData->setText(QStringLiteral("05/03/2025"));
    dialogo.bbtOk->click();
    dialogo.medHora->setText(QStringLiteral("14:30"));
    dialogo.bbtOk->click();
    // Three clicks give three messages, so each click stops at the first failed check: date, then
    // hour, then type. Moving a check in the dialog changes this sequence.
    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Informe a data da ocorrência"));
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("Informe a hora da ocorrência!!"));
    EXPECT_EQ(recorder.messages[2].text, QStringLiteral("Informe o tipo da ocorrência !!"));
    EXPECT_EQ(recorder.messages[2].caption, QStringLiteral("Atenção !!"));

    // The text is 300 characters, 255 of A and 45 of B, so the change of letter falls exactly
    // where the first description column ends.
    const QString descricao = QString(255, u'A') + QString(45, u'B');
    dialogo.cbbTipoOcorrencia->setCurrentIndex(dialogo.cbbTipoOcorrencia->findData(20));
    // 300 plus 300 characters would be 600, but the memo cuts them to 510, which is twice the 255
    // that one column takes.
    dialogo.memDescricao->setPlainText(descricao + QString(300, u'C'));
    EXPECT_EQ(dialogo.memDescricao->toPlainText().size(), 510);
    dialogo.memDescricao->setPlainText(descricao);
    dialogo.bbtOk->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    // The fourth value is the dash: choosing "< Nenhuma >" must store NULL as the lawsuit, not 0
    // or -1.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT PAJ_ISN, TIO_ISN, PES_ISN, CAU_ISN, OPR_DAT FROM TAB_OPR")),
              (QStringList{"5:20:7:-:05/03"}));
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT OPR_DES_HIS, OPR_DES_HIS_2 FROM TAB_OPR")),
              (QStringList{QString(255, u'A') + u':' + QString(45, u'B')}));

    // Reopened: the whole description, the hour, "< Nenhuma >" again.
    const int isn = dialogo.IsnOcorrencia;
    TFrmcadastroOcorrencia alteracao;
    alteracao.IsnProcesso = 5;
    alteracao.IsnOcorrencia = isn;
    // Operation 1 means alteration; it is set before CarregaDados, like the two keys.
    alteracao.Operacao = 1;
    alteracao.CarregaDados();
    EXPECT_EQ(alteracao.memDescricao->toPlainText(), descricao);
    EXPECT_EQ(alteracao.medHora->text(), QStringLiteral("14:30"));
    EXPECT_EQ(alteracao.cbbCausa->currentIndex(), 0);
    EXPECT_EQ(alteracao.cbbTipoOcorrencia->currentData().toInt(), 20);
    // Tied to the lawsuit, and selected again.
    alteracao.cbbCausa->setCurrentIndex(1);
    alteracao.bbtOk->click();
    TFrmcadastroOcorrencia outra;
    outra.IsnProcesso = 5;
    outra.IsnOcorrencia = isn;
    outra.Operacao = 1;
    outra.CarregaDados();
    EXPECT_EQ(outra.cbbCausa->currentData().toInt(), 3);
    // The count is still 1 after the second save, which shows that it updated the row rather than
    // inserting another.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_OPR")), (QStringList{"1"}));
}

TEST_F(LegalDialogsDbTest, ANewLawsuitListsTheDefendantsAndSavesThroughTheLawsuit)
{
    RecorderSink recorder;
    TfrmCadastroCausaJuridica dialogo;
    dialogo.IsnProcesso = 5;
    dialogo.IsnContrato = 30;
    dialogo.DescricaoProcesso = QStringLiteral("PROCESSO 5");
    dialogo.IniciaOperacao();
    // A new lawsuit starts with the defendants of its process. The suffixes come from the
    // contract, where person 8 is the tenant and person 9 the guarantor.
    ASSERT_EQ(dialogo.lsvReus->topLevelItemCount(), 2);
    EXPECT_TRUE(dialogo.lsvReus->topLevelItem(0)->text(0).startsWith(QStringLiteral("CAIO LOCATÁRIO")));
    EXPECT_TRUE(dialogo.lsvReus->topLevelItem(0)->text(0).endsWith(QStringLiteral(" - INQUILINO ")));
    EXPECT_TRUE(dialogo.lsvReus->topLevelItem(1)->text(0).endsWith(QStringLiteral(" - FIADOR ")));
    EXPECT_TRUE(dialogo.lsvReus->topLevelItem(0)->text(0).contains(QStringLiteral("123.456.789-01")));

    // The same person again adds nothing.
    auto repetido = std::make_unique<clReuCausa>();
    repetido->Isn = 8;
    repetido->Descricao = QStringLiteral("CAIO LOCATÁRIO");
    // Ownership is handed over even though the call returns false, so repetido must not be used
    // afterwards.
    EXPECT_FALSE(dialogo.AdicionaReu(std::move(repetido)));
    EXPECT_EQ(dialogo.lsvReus->topLevelItemCount(), 2);

    dialogo.edValor->setText(QStringLiteral("12,5"));
    // setText does not emit editingFinished, so the signal is raised by hand to trigger the
    // formatting of 12,5 into 12,50.
    emit dialogo.edValor->editingFinished();
    EXPECT_EQ(dialogo.edValor->text(), QStringLiteral("12,50"));

    // The checks in their order.
    dialogo.bbtOk->click();
    dialogo.medData->setText(QStringLiteral("10/03/2025"));
    dialogo.bbtOk->click();
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Campo \"Data\" é obrigatório !!"));
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("Campo \"Número do Processo\" é obrigatório !!"));

    dialogo.edNumeroProcesso->setText(QStringLiteral("0002"));
    // The names take the memos' whole 200 characters, also on a server that checks lengths.
    const QString advogados = QStringLiteral("DRA. ANA SOUZA E DR. PAULO LIMA; ").repeated(7).left(200);
    dialogo.memAdvogados->setPlainText(advogados);
    dialogo.memPromotores->setPlainText(QString(200, u'P'));
    dialogo.memPeritos->setPlainText(QString(200, u'E'));
    // The index is a position, not the stored code: position 3 maps to code 6, the last value in
    // the row checked below.
    dialogo.cbbSituacao->setCurrentIndex(3);
    dialogo.cbbLocal->setCurrentIndex(dialogo.cbbLocal->findData(1));
    dialogo.bbtOk->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    ASSERT_TRUE(dialogo.NovaCausa);
    const int cau = dialogo.NovaCausa->Isn;
    // Key 3 is taken by the seeded lawsuit, so a new one must be higher.
    EXPECT_GT(cau, 3);
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT PAJ_ISN, LPC_ISN, CAU_NUM_PRO, CAU_VAL_CAU, CAU_STA FROM TAB_CAU WHERE CAU_ISN = %1").arg(cau)),
              (QStringList{"5:1:0002:12.5:6"}));
    // Two rows show that the listed defendants were saved with the lawsuit and that the refused
    // duplicate left no trace.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT PES_ISN FROM TAB_RCA WHERE CAU_ISN = %1 ORDER BY PES_ISN").arg(cau)),
              (QStringList{"8", "9"}));
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT CAU_NOM_ADV_REUS, LENGTH(CAU_NOM_PROM), LENGTH(CAU_NOM_PER) "
                                            "FROM TAB_CAU WHERE CAU_ISN = %1").arg(cau)),
              (QStringList{advogados + QStringLiteral(":200:200")}));
}

TEST_F(LegalDialogsDbTest, AProcessWithoutContractListsNoSuffixesAndNeedsADefendant)
{
    const auto reus = fgReusProcessoCausa(6, -1);
    ASSERT_EQ(reus.size(), 1u);
    // The formatted CPF has a hyphen of its own, so the test looks for one with spaces around it,
    // which is what precedes a role.
    EXPECT_FALSE(fgTextoReuCausa(*reus[0]).contains(QStringLiteral(" - ")));
    // The defendant comes from the process and has no row in TAB_RCA yet, hence -1.
    EXPECT_EQ(reus[0]->IsnReuCausa, -1);

    RecorderSink recorder;
    TfrmCadastroCausaJuridica dialogo;
    dialogo.IsnProcesso = 7;      // no defendants
    dialogo.IniciaOperacao();
    // Date and number are filled in so that validation gets past them and reaches the check on
    // defendants.
    dialogo.medData->setText(QStringLiteral("10/03/2025"));
    dialogo.edNumeroProcesso->setText(QStringLiteral("9"));
    dialogo.bbtOk->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Informe os réus do procedimento !!"));
    EXPECT_NE(dialogo.result(), QDialog::Accepted);
}

TEST_F(LegalDialogsDbTest, TheStatusListKeepsItsOddOrder)
{
    TfrmCadastroCausaJuridica dialogo;
    ASSERT_EQ(dialogo.cbbSituacao->count(), 5);
    // Codes are stored by combo position and do not ascend: 6 comes before 3. Sorting either the
    // list or the array alone would save the wrong status.
    const int esperados[] = {1, 2, 4, 6, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kCodigosSituacaoCausa[i], esperados[i]);
    EXPECT_EQ(dialogo.cbbSituacao->itemText(3), QStringLiteral("TRIBUNAL DE JUSTIÇA"));
}

TEST_F(LegalDialogsDbTest, ADeletedDefendantIsGoneEvenAfterCancel)
{
    exec(QStringLiteral("INSERT INTO TAB_RCA (RCA_ISN, CAU_ISN, PES_ISN) VALUES (1, 3, 8), (2, 3, 9)"));
    clCausaJur causa;
    ASSERT_TRUE(causa.CarregaCausa(3));
    ASSERT_EQ(causa.Reus.size(), 2u);
    RecorderSink recorder;
    TfrmCadastroCausaJuridica dialogo;
    dialogo.IsnProcesso = 5;
    dialogo.IsnContrato = 30;
    // The dialog works on the caller's object through a pointer, so causa is declared first and
    // outlives it.
    dialogo.Causa = &causa;
    dialogo.Operacao = 1;
    dialogo.IniciaOperacao();
    EXPECT_EQ(dialogo.edOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_EQ(dialogo.edValor->text(), QStringLiteral("1.234,50"));
    dialogo.lsvReus->setCurrentItem(dialogo.lsvReus->topLevelItem(0));
    // The answer is queued before the click, since the confirmation is asked while the click is
    // being handled.
    recorder.answers = {ui::Answer::Yes};
    dialogo.spbExcluirReu->click();
    EXPECT_EQ(dialogo.lsvReus->topLevelItemCount(), 1);
    dialogo.bbtCancelar->click();
    // Person 8's row went as soon as the deletion was confirmed; cancelling the dialog does not
    // bring it back.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT PES_ISN FROM TAB_RCA WHERE CAU_ISN = 3")), (QStringList{"9"}));
}

TEST_F(LegalDialogsDbTest, TheRegistriesRequireTheirDescriptionOrName)
{
    RecorderSink recorder;
    TfrmCadastroTipoOcorrencia tipo;
    TfrmCadastroLocalProcesso local;
    TfrmCadastroOficialJustica oficial;
    struct Caso
    {
        // The pointer to the common base lets one loop drive three different registries; the
        // dialogs themselves live on the test's stack.
        TfrmCadastroSimples *dialogo;
        QLineEdit *editor;
        QString mensagem;
        QString consulta;
        QString gravado;
    };
    // The keys in the queries are the next free ones: 21 after type 20, 2 after court 1, and 1 in
    // the empty bailiff table. A new type gets TIO_TIP 0, the value that the occurrence combo
    // lists.
    const Caso casos[] = {
        {&tipo, tipo.dbeDescricao, QStringLiteral("Campo 'Descrição' é obrigatório!"),
         QStringLiteral("SELECT TIO_DES, TIO_TIP FROM TAB_TIO WHERE TIO_ISN = 21"), QStringLiteral("AUDIÊNCIA:0")},
        {&local, local.dbeDescricao, QStringLiteral("Campo 'Descrição' é obrigatório!"),
         QStringLiteral("SELECT LPC_DES, LPC_DES_CONT FROM TAB_LPC WHERE LPC_ISN = 2"), QStringLiteral("AUDIÊNCIA:-")},
        {&oficial, oficial.dbeNome, QStringLiteral("Campo 'Nome' é obrigatório!"),
         QStringLiteral("SELECT OFJ_NOM, OFJ_NUM_TEL FROM TAB_OFJ WHERE OFJ_ISN = 1"), QStringLiteral("AUDIÊNCIA:-")},
    };
    for (const Caso &c : casos) {
        // The recorder is shared by all rounds, so it is emptied to let each one expect exactly
        // one message.
        recorder.clear();
        c.dialogo->IsnRegistro = -1;
        c.dialogo->IniciaOperacao(0);
        c.dialogo->bbtOk->click();
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, c.mensagem);
        EXPECT_NE(c.dialogo->result(), QDialog::Accepted);
        c.editor->setText(QStringLiteral("AUDIÊNCIA"));
        // Text set from code does not pass through the edit signals that typing raises, so the
        // binder is told to commit before the save reads the record.
        c.dialogo->binder->commit();
        c.dialogo->bbtOk->click();
        EXPECT_EQ(c.dialogo->result(), QDialog::Accepted);
        EXPECT_EQ(linhasConsulta(c.consulta), (QStringList{c.gravado}));
    }
    EXPECT_EQ(tipo.stxOperacao->text(), QStringLiteral("INCLUSÃO"));
    EXPECT_EQ(oficial.stxOperacao->text(), QStringLiteral("Inclusão"));
    EXPECT_FALSE(oficial.bbtGravar->isEnabled());
}

TEST_F(LegalDialogsDbTest, ABailiffKeepsHisPhoneDigitsAndIsSentOnce)
{
    RecorderSink recorder;
    {
        TfrmCadastroOficialJustica oficial;
        oficial.IsnRegistro = -1;
        oficial.IniciaOperacao(0);
        oficial.dbeNome->setText(QStringLiteral("JOSÉ OFICIAL"));
        // The leading zero matters: the phone must come back as the same eleven digits, so it is
        // kept as text and without mask characters.
        oficial.dbeTelefone->setText(QStringLiteral("01134567890"));
        oficial.binder->commit();
        oficial.bbtOk->click();
        EXPECT_EQ(oficial.result(), QDialog::Accepted);
    }
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT OFJ_NOM, OFJ_NUM_TEL FROM TAB_OFJ")), (QStringList{"JOSÉ OFICIAL:01134567890"}));

    // The owner is declared before the search window so that it is destroyed after it. In the
    // reverse order the parent would try to delete a child that lives on the stack.
    QWidget dono;
    TfrmConsultaOficialJustica busca(&dono);
    busca.DefineModoSelecao(true);
    busca.BT_ATUClick();
    ASSERT_TRUE(busca.BT_ENV->isEnabled());
    // Sending acts on the current grid row, so one is selected first.
    busca.GD_LOC->setCurrentIndex(busca.GD_LOC->model()->index(0, 0));
    busca.BT_ENVClick();
    EXPECT_TRUE(recorder.empty());
    // The first send was silent; repeating it for the same bailiff gives a message instead, and
    // UltimoEnviado still returns the one sent.
    busca.BT_ENVClick();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Oficial de justiça já enviado !!"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Atenção !!"));
    ASSERT_NE(busca.UltimoEnviado(), nullptr);
    EXPECT_EQ(busca.UltimoEnviado()->Nome, QStringLiteral("JOSÉ OFICIAL"));

    // A filter that finds nobody disables the row actions.
    busca.edtNome->setText(QStringLiteral("X"));
    busca.BT_ATUClick();
    EXPECT_FALSE(busca.BT_ENV->isEnabled());
    EXPECT_FALSE(busca.BT_EDT->isEnabled());
}
