/*
 * Plays the user of TFR_CADPES: opens it on a page, fills the widgets, presses the buttons and
 * checks the tables, the event list and the day's log. Page 0 holds the general data, page 1 the
 * natural person, page 2 the company and its representatives, page 3 the spouse. BT_PRO saves the
 * page and moves to the one that fits the person, BT_FIM saves and closes, and a failed save keeps
 * the window open. The window edits through the data module in the global DMPESS, which the tests
 * also use for fields they don't type. Questions are answered from recorder->answers, so the
 * answers must be set before the action that asks.
 */
#include "support/people_window_fixture.h"
#include "support/db_fixture.h"

#include "core/nodes/editor_registry.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "people/search/people_search.h"
#include "people/people_tools_registration.h"
#include "people/record/person_record.h"
#include "people/handover/visitor_picker.h"
#include "platform/ui/mask_edit.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// The person record window, offscreen: people recorded page by page, read back and changed.
class PersonRecordDbTest : public FrozenClockDbTest
{
protected:
    // Person 1 is the logged-in user and a director, so rights don't get in the way unless a test
    // changes the user. Marital states 1 and 2 share ECV_TIP 0 and 3 has 1, which lets the tests
    // tell the effect of the key from that of the type.
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        execAll({"INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'PARANA', 'PR')",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (5, 'CURITIBA', 1)",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (1, 'COMERCIO')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_DES) VALUES (1, 'BRASILEIRA')",
                 "INSERT INTO TAB_FXR (FXR_ISN, FXR_NOM) VALUES (1, 'ATE 5 SALARIOS')",
                 "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM, ECV_TIP) VALUES (1, 'SOLTEIRO', 0)",
                 "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM, ECV_TIP) VALUES (2, 'A DEFINIR', 0)",
                 "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM, ECV_TIP) VALUES (3, 'CASADO', 1)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)"});
        rows().person(1).name("DIRETOR");
        gPesIsnUsuario = 1;
    }
    void TearDown() override
    {
        delete janela;
        // The visitor import is registered through a free function and not in the window, so it
        // would stay behind for later tests if it were not emptied.
        fgRegistraImportacaoVisitante({});
        DbTest::TearDown();
    }

    // The key and the view-only flag are set before IniciaCadastro, which gets 0 for a new person
    // and 1 for a stored one; the page is chosen after that. The wait matters because widgets take
    // and lose focus properly in an active window only, and digita depends on that.
    void abre(int pesIsn, int pagina = 0, bool somenteConsulta = false)
    {
        // Lets a test call abre again to read back what it saved; the first time the pointer is
        // null.
        delete janela;
        janela = new TFR_CADPES;
        janela->PesIsn = pesIsn;
        janela->SomenteConsulta = somenteConsulta;
        janela->IniciaCadastro(pesIsn < 0 ? 0 : 1);
        janela->AtivaPagina(pagina);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }
    // Finds a widget by object name, a line edit unless told otherwise. A wrong name is reported
    // with that name, but null is still returned to the caller.
    template <typename T = QLineEdit>
    T *w(const char *nome) const
    {
        T *x = janela->findChild<T *>(QLatin1String(nome));
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    // Types into an editor and leaves it, as the user does.
    void digita(const char *nome, const QString &texto)
    {
        QLineEdit *e = w(nome);
        e->setFocus();
        e->selectAll();
        // The selected text is removed by a key of its own, so an empty texto leaves the field
        // blank instead of unchanged.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        // Moving the focus away triggers the checks and formatting done on leaving a field, such
        // as the e-mail message.
        janela->BT_CAN->setFocus();
    }
    void escolhe(const char *combo, int chave)
    {
        auto *c = w<QComboBox>(combo);
        c->setCurrentIndex(c->findData(chave));
        // Setting the index from code does not emit activated, which Qt reserves for the user's
        // choice, so it is emitted here for the window to react.
        Q_EMIT c->activated(c->currentIndex());
    }
    // Compares the full button text, including the "&" of its shortcut. If no button matches, none
    // is clicked and the group stays as it was.
    void marca(const char *grupo, const char *opcao)
    {
        for (QRadioButton *r : w<QWidget>(grupo)->findChildren<QRadioButton *>())
            if (r->text() == QString::fromUtf8(opcao))
                r->click();
    }
    // The general page of a new person; the address is the address block's business.
    void preencheGeral(const QString &nome, const char *tipo, const QString &documento)
    {
        digita("dbedNome", nome);
        marca("dbrgrPessoa", tipo);
        digita("dbedCPFCGC", documento);
        escolhe("dbcbbAtivCom", 1);
        // These values go straight into the dataset under the window, without passing through its
        // widgets.
        DataSet &p = DMPESS->qryPessoasGeral;
        p.setValue("PES_DES_LOG", "RUA XV");
        p.setValue("PES_NUM_END", "10");
        p.setValue("PES_DES_BAI", "CENTRO");
        p.setValue("PES_NUM_CEP", 80000000);
        p.setValue("PES_COD_LOC", 5);
    }
    // One line for each event in key order: type, text and operator, as in "3004 Inclusao ... op
    // 1".
    QStringList eventos()
    {
        QStringList out;
        Query q;
        q.sql("SELECT TVE_ISN, EVE_DES_HIS, PES_ISN_OPE FROM TAB_EVE ORDER BY EVE_ISN");
        for (q.open(); !q.eof(); q.next())
            out << q.field("TVE_ISN").asString() + " " + q.field("EVE_DES_HIS").asString() + " op " +
                       q.field("PES_ISN_OPE").asString();
        return out;
    }
    // A log that can't be opened reads as empty text, so a contains() check on it fails instead of
    // stopping the test.
    QString logDoDia()
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Gives the number of links and the linked persons in one text: "2:20,21" is two rows, for
    // persons 20 and 21. A link stored twice would show in both parts.
    QString representantes(int pejIsn)
    {
        return scalar("SELECT COUNT(*) FROM TAB_RPJ WHERE PEJ_ISN = " + QString::number(pejIsn)) + ":" +
               listaDe("SELECT PES_ISN FROM TAB_RPJ WHERE PEJ_ISN = " + QString::number(pejIsn) + " ORDER BY PES_ISN");
    }
    QString listaDe(const QString &sql)
    {
        QStringList out;
        Query q;
        q.sql(sql);
        for (q.open(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out.join(',');
    }
    QStringList itensLista() const
    {
        QStringList out;
        for (int i = 0; i < janela->lsvRep->count(); ++i)
            out << janela->lsvRep->item(i)->text();
        return out;
    }

    QPointer<TFR_CADPES> janela;
};

TEST_F(PersonRecordDbTest, NaturalPersonWithSpouseRecordedPageByPageReadBackAndChanged)
{
    abre(-1);
    EXPECT_EQ(janela->windowTitle(), "Pessoas");
    EXPECT_TRUE(janela->BT_PRO->isEnabled());
    EXPECT_FALSE(janela->BT_ANT->isEnabled());
    // The typed name mixes what is kept and what is dropped: letters become capitals, the
    // apostrophe stays, the comma and the hyphen go.
    preencheGeral("ana d'avila, -souza", "&Física", "28374651946");
    EXPECT_EQ(janela->dbedNome->text(), "ANA D'AVILA SOUZA");
    EXPECT_EQ(janela->lblCPFCGC->text(), "CPF:");
    // The letter is discarded and the field shows (41)3333-4444, but the table gets the bare
    // digits 4133334444.
    digita("medFone", "41a3333-4444");
    EXPECT_EQ(janela->medFone->text(), "(41)3333-4444");
    digita("dbedEmail", "ana@exemplo.com.br");
    janela->DefineNomeContato(0, "RECADOS");
    EXPECT_EQ(w<QToolButton>("spbNomFon1")->toolTip(), "RECADOS");

    janela->BT_PRO->click();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // Person 1 exists already, so a greater key shows that the save gave the window the key of the
    // new person.
    ASSERT_GT(janela->PesIsn, 1);
    const QString pes = QString::number(janela->PesIsn);
    EXPECT_EQ(janela->PaginaAtual(), 1);
    EXPECT_EQ(janela->NB_ASS->currentIndex(), 1);
    EXPECT_EQ(scalar("SELECT PES_STA FROM TAB_PES WHERE PES_ISN = " + pes), "0");     // "Em elaboração"
    EXPECT_EQ(scalar("SELECT PES_NUM_FON FROM TAB_PES WHERE PES_ISN = " + pes), "4133334444");
    EXPECT_EQ(scalar("SELECT PES_NUM_CPF_CGC FROM TAB_PES WHERE PES_ISN = " + pes), "28374651946");
    EXPECT_EQ(scalar("SELECT PES_DES_NOM_FON_1 FROM TAB_PES WHERE PES_ISN = " + pes), "RECADOS");
    EXPECT_EQ(eventos(), QStringList{"3004 Inclusao de nova pessoa " + pes + " - ANA D'AVILA SOUZA op 1"});
    EXPECT_TRUE(logDoDia().contains(" inclusao da pessoa .. ANA D'AVILA SOUZA"));

    // Page 1: married, so "&Gravar >" leads to the spouse.
    EXPECT_FALSE(janela->BT_PRO->isEnabled());
    marca("dbrgSexo", "&Feminino");
    digita("dbedIdentidade", "123456");
    escolhe("dbcbbPais", 1);
    escolhe("dbcbbLocNasc", 5);
    escolhe("dbcbbFaixa", 1);
    escolhe("dbcbbEstCiv", 3);
    // Page 0 to page 1 was always possible; from page 1 the button opens only once a married state
    // is chosen, as there is no next page otherwise.
    EXPECT_TRUE(janela->BT_PRO->isEnabled());
    janela->medDatNasc->setText("10/05/1980");
    janela->BT_PRO->click();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // Page 2 is for companies, so a married natural person goes from 1 to 3.
    EXPECT_EQ(janela->PaginaAtual(), 3);
    EXPECT_FALSE(janela->BT_PRO->isEnabled());
    // The status was 0 after the general page and turns to 1 now that the natural-person page is
    // saved too, before the spouse is recorded.
    EXPECT_EQ(scalar("SELECT PES_STA FROM TAB_PES WHERE PES_ISN = " + pes), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEF WHERE PES_ISN = " + pes + " AND ECV_ISN = 3 AND PEF_TIP_SEX = 1"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEF WHERE PES_ISN = " + pes + " AND PEF_DAT_NASC = '1980-05-10 00:00:00'"), "1")
        << scalar("SELECT PEF_DAT_NASC FROM TAB_PEF WHERE PES_ISN = " + pes).toStdString();

    // Page 3: the spouse.
    digita("dbedNomeConj", "CARLOS");
    digita("dbedCPFConj", "52998224725");
    marca("dbrgSexoConj", "&Masculino");
    escolhe("dbcbbPaisConj", 1);
    escolhe("dbcbbLocConj", 5);
    escolhe("dbcbbFaixaConj", 1);
    marca("dbrgTipoConjuge", "&Normal");
    digita("medFoneEmpConj", "4132221111");
    janela->BT_FIM->click();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CJG CJG JOIN TAB_PEF PEF ON PEF.PEF_ISN = CJG.PEF_ISN "
                     "WHERE PEF.PES_ISN = " + pes + " AND CJG_NOM = 'CARLOS' AND CJG_NUM_FON = '4132221111'"),
              "1");
    // One inclusion from page 0, then one change each for the saves of pages 1 and 3.
    EXPECT_EQ(eventos().size(), 3);
    EXPECT_EQ(eventos().last(), "3005 Alteracao no cadastro de pessoas " + pes + " - ANA D'AVILA SOUZA op 1");

    // Read back at the spouse page, changed, saved.
    abre(pes.toInt(), 3);
    EXPECT_EQ(janela->PaginaAtual(), 3);
    EXPECT_EQ(w("dbedNomeConj")->text(), "CARLOS");
    EXPECT_EQ(janela->medFoneEmpConj->text(), "(41)3222-1111");
    digita("dbedNomeConj", "CARLOS ALBERTO");
    janela->BT_FIM->click();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CJG WHERE CJG_NOM = 'CARLOS ALBERTO'"), "1");
    // The count stays at one, so changing the name updated the spouse row and did not add a
    // second.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CJG"), "1");
    abre(pes.toInt(), 0);
    EXPECT_EQ(janela->dbedNome->text(), "ANA D'AVILA SOUZA");
    EXPECT_EQ(janela->medFone->text(), "(41)3333-4444");
    EXPECT_EQ(w<QToolButton>("spbNomFon1")->toolTip(), "RECADOS");
    // The fourth event is the change of the spouse; opening the window to read adds none.
    EXPECT_EQ(eventos().size(), 4);
}

TEST_F(PersonRecordDbTest, LegalPersonWithTwoRepresentativesReadBackAndChanged)
{
    rows().person(20).name("JOAO").cpf("11144477735");
    rows().person(21).name("MARIA").cpf("12345678909");
    rows().person(22).name("PEDRO").cpf("52998224725");
    abre(-1);
    preencheGeral("ACME LTDA", "&Jurídica", "11222333000181");
    EXPECT_EQ(janela->lblCPFCGC->text(), "CNPJ:");
    janela->BT_PRO->click();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // A company goes from page 0 to page 2 and skips the natural-person page.
    EXPECT_EQ(janela->PaginaAtual(), 2);
    const int pes = janela->PesIsn;
    EXPECT_EQ(scalar("SELECT PES_TIP_COD FROM TAB_PES WHERE PES_ISN = " + QString::number(pes)), "1");

    TRegPes joao(20, "JOAO", {}, {}), maria(21, "MARIA", {}, {});
    // JOAO is passed twice and listed once: a person already in the list is not added again.
    janela->AdicionaRepresentantes({&joao, &maria, &joao});
    EXPECT_EQ(itensLista(), (QStringList{"JOAO", "MARIA"}));
    EXPECT_TRUE(janela->btExcCliente->isEnabled());
    digita("dbedNomeFantasia", "ACME");
    digita("medFoneRep", "4130001000");
    janela->BT_FIM->click();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    const int pej = scalar("SELECT PEJ_ISN FROM TAB_PEJ WHERE PES_ISN = " + QString::number(pes)).toInt();
    EXPECT_EQ(representantes(pej), "2:20,21");
    EXPECT_EQ(scalar("SELECT PES_STA FROM TAB_PES WHERE PES_ISN = " + QString::number(pes)), "1");
    EXPECT_EQ(scalar("SELECT PEJ_NUM_FON_REP FROM TAB_PEJ WHERE PEJ_ISN = " + QString::number(pej)), "4130001000");

    // Read back: the stored links; one removed, another added.
    abre(pes, 2);
    EXPECT_EQ(itensLista(), (QStringList{"JOAO", "MARIA"}));
    ASSERT_EQ(janela->Representantes().size(), 2u);
    // A representative read from the table carries the key of the company it is linked to.
    EXPECT_EQ(janela->Representantes()[0]->PejIsn, pej);
    // The delete button acts on the current row, here JOAO, so MARIA stays and PEDRO joins her.
    janela->lsvRep->setCurrentRow(0);
    janela->btExcCliente->click();
    TRegPes pedro(22, "PEDRO", {}, {});
    janela->AdicionaRepresentantes({&pedro});
    janela->BT_FIM->click();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(representantes(pej), "2:21,22");
    // The two links must have different keys after one was removed and another added.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT RPJ_ISN) FROM TAB_RPJ"), "2");
    const QStringList ev = eventos();
    ASSERT_EQ(ev.size(), 3);
    EXPECT_TRUE(ev[0].startsWith("3004 Inclusao de nova pessoa " + QString::number(pes) + " - ACME LTDA"));
    EXPECT_TRUE(ev[2].startsWith("3005 Alteracao no cadastro de pessoas " + QString::number(pes) + " - ACME LTDA"));
}

// PEDRO already represents company 2, so under the test's index his link to company 1 is refused
// after JOAO and MARIA have gone through. Both companies must then keep the links they had, which
// shows that the save is undone as a whole.
TEST_F(PersonRecordDbTest, RepresentativeSaveFailingHalfWayKeepsTheStoredOnes)
{
    rows().person(20).name("JOAO").cpf("11144477735");
    rows().person(21).name("MARIA").cpf("12345678909");
    rows().person(22).name("PEDRO").cpf("52998224725");
    rows().person(30).name("ACME").cnpj("11222333000181");
    rows().person(31).name("OUTRA").cnpj("11444777000161");
    // The company rows made by the builder get fixed keys, so the links inserted below can name
    // them.
    exec("UPDATE TAB_PEJ SET PEJ_ISN = 1 WHERE PES_ISN = 30");
    exec("UPDATE TAB_PEJ SET PEJ_ISN = 2 WHERE PES_ISN = 31");
    execAll({"INSERT INTO TAB_RPJ (RPJ_ISN, PEJ_ISN, PES_ISN) VALUES (1, 1, 20)",
             "INSERT INTO TAB_RPJ (RPJ_ISN, PEJ_ISN, PES_ISN) VALUES (2, 1, 21)",
             "INSERT INTO TAB_RPJ (RPJ_ISN, PEJ_ISN, PES_ISN) VALUES (3, 2, 22)",
             // A person represents one company only, for this test: the third insert fails.
             "CREATE UNIQUE INDEX UX_TESTE_RPJ ON TAB_RPJ (PES_ISN)"});
    auto restaura = qScopeGuard([this] { exec("DROP INDEX UX_TESTE_RPJ"); });
    abre(30, 2);
    EXPECT_EQ(itensLista(), (QStringList{"JOAO", "MARIA"}));
    TRegPes pedro(22, "PEDRO", {}, {});
    janela->AdicionaRepresentantes({&pedro});
    janela->BT_FIM->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->last().text.startsWith("Erro ")) << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, "Erro !!");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(representantes(1), "2:20,21");
    EXPECT_EQ(representantes(2), "1:22");
    EXPECT_TRUE(logDoDia().contains(" erro gravando registro de cadastro de pessoas .."));
    // The failed save also leaves no change event, though it does leave a line in the log.
    EXPECT_TRUE(eventos().isEmpty());
}

// Leaving the married state asks whether to delete the spouse rows. With No the spouse stays and
// the new state is still taken; with Yes the rows are deleted at once, before BT_FIM. States 1 and
// 2 have the same type, yet 1 completes the person and 2 leaves the status at 0.
TEST_F(PersonRecordDbTest, MaritalStatusDecidesCompletionAndTheSpouseRows)
{
    rows().person(7).name("ANA").cpf("28374651946").detail("ECV_ISN", 3).spouse("CARLOS");
    const QString pef = scalar("SELECT PEF_ISN FROM TAB_PEF WHERE PES_ISN = 7");
    // Fills the remaining fields of page 1, so that the marital status alone decides whether the
    // person becomes complete.
    exec("UPDATE TAB_PEF SET PEF_NUM_IDEN = '1', PEF_TIP_SEX = 1, PAI_ISN = 1, FXR_ISN = 1, LOC_ISN_NAS = 5 WHERE PES_ISN = 7");
    exec("UPDATE TAB_PES SET PES_STA = 0 WHERE PES_ISN = 7");
    abre(7, 1);
    EXPECT_TRUE(janela->BT_PRO->isEnabled());

    recorder->answers = {ui::Answer::No};
    escolhe("dbcbbEstCiv", 2);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, "Há registros de cônjuge .. deseja apagá-los ?");
    EXPECT_EQ(recorder->last().caption, "Atenção !!");
    EXPECT_FALSE(janela->BT_PRO->isEnabled());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CJG WHERE PEF_ISN = " + pef), "1");
    janela->BT_FIM->click();
    EXPECT_EQ(scalar("SELECT PES_STA FROM TAB_PES WHERE PES_ISN = 7"), "0");   // key 2 keeps it open

    abre(7, 1);
    recorder->clear();
    recorder->answers = {ui::Answer::Yes};
    escolhe("dbcbbEstCiv", 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CJG WHERE PEF_ISN = " + pef), "0");
    EXPECT_FALSE(janela->BT_PRO->isEnabled());
    // Drops the question just answered, so the check after BT_FIM sees messages of the save alone.
    recorder->clear();
    janela->BT_FIM->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(scalar("SELECT PES_STA FROM TAB_PES WHERE PES_ISN = 7"), "1");
    abre(7, 1);
    janela->BT_ANT->click();
    EXPECT_EQ(janela->PaginaAtual(), 0);
    EXPECT_FALSE(janela->BT_ANT->isEnabled());
}

TEST_F(PersonRecordDbTest, EmailEstateAndContactPrompt)
{
    rows().person(7).name("ANA").cpf("28374651946").detail("PEF_TIP_ESP", 1).detail("PES_ISN_INV", 1);
    abre(7);
    digita("dbedEmail", "semarroba");
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, "E-mail inválido !!");
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    recorder->clear();
    // An empty e-mail is accepted on leaving the field; a text without "@" is not.
    digita("dbedEmail", "");
    EXPECT_TRUE(recorder->empty());

    abre(7, 1);
    EXPECT_EQ(janela->edInventariante->text(), "DIRETOR");
    EXPECT_EQ(TFR_CADPES::ChavePessoa(janela->edInventariante), 1);
    EXPECT_TRUE(janela->edInventariante->isEnabled());
    // Choosing "Não" clears both the name shown and the person key held by the field. A key left
    // behind would still point to person 1 while the field looked empty.
    marca("dbrgEspolio", "Não");
    EXPECT_FALSE(janela->edInventariante->isEnabled());
    EXPECT_EQ(janela->edInventariante->text(), "");
    EXPECT_EQ(TFR_CADPES::ChavePessoa(janela->edInventariante), 0);

    TfrmRequisitaNomeContato prompt;
    prompt.show();
    EXPECT_EQ(prompt.windowTitle(), "Informe o nome do contato");
    recorder->clear();
    // With no name typed, OK asks for confirmation: No returns to the prompt and Yes accepts it
    // empty.
    recorder->answers = {ui::Answer::No};
    prompt.btOK->click();
    EXPECT_EQ(recorder->last().text, "Não foi digitado nenhum nome .. deseja sair mesmo assim ?");
    EXPECT_TRUE(prompt.isVisible());
    recorder->answers = {ui::Answer::Yes};
    prompt.btOK->click();
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

TEST_F(PersonRecordDbTest, VisitorImportFillsTheGeneralPage)
{
    abre(-1);
    recorder->clear();
    // Nothing is registered at this point, so the window says that the module is not available.
    janela->ImportaVisitante();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, "O módulo de Visitantes não está disponível neste programa.");

    // Stands for the visitor picker and returns a fixed choice. The address ends up in the notes
    // field, the document and the phone lose their punctuation, and the second number goes to
    // medFone2.
    fgRegistraImportacaoVisitante([](QWidget *) -> std::optional<VisitanteEscolhido> {
        return VisitanteEscolhido{"JOSE VISITANTE", "RUA A, 1", "529.982.247-25", "(41)3333-0000", "41999990000", ""};
    });
    janela->ImportaVisitante();
    EXPECT_EQ(janela->dbedNome->text(), "JOSE VISITANTE");
    EXPECT_EQ(DMPESS->qryPessoasGeral.text("PES_DES_OBS"), "RUA A, 1");
    EXPECT_EQ(DMPESS->qryPessoasGeral.text("PES_NUM_CPF_CGC"), "52998224725");
    EXPECT_EQ(DMPESS->qryPessoasGeral.value("PES_TIP_COD").toInt(), 0);
    // The imported number shows as bare digits because it was set from code; the (41)3333-0000
    // form appears when a user types and leaves the field.
    EXPECT_EQ(janela->medFone->text(), "4133330000");
    EXPECT_EQ(janela->medFone2->text(), "41999990000");
    EXPECT_EQ(janela->lblCPFCGC->text(), "CPF:");
    EXPECT_TRUE(janela->dbedCPFCGC->hasFocus());     // the kind chosen leads to the document
}

TEST_F(PersonRecordDbTest, ViewOnlyUserWalksThePagesWithoutWriting)
{
    rows().person(7).name("ANA").cpf("28374651946").detail("ECV_ISN", 3);
    abre(7, 0, true);
    // The pages are locked as a whole, but the buttons below still work, so a view-only user can
    // walk on and close without an event being recorded.
    EXPECT_FALSE(janela->NB_ASS->isEnabled());
    janela->BT_PRO->click();
    EXPECT_EQ(janela->PaginaAtual(), 1);
    janela->BT_FIM->click();
    EXPECT_TRUE(eventos().isEmpty());
    EXPECT_TRUE(recorder->empty());
}

// The search's tools registration brings the person editor; the fixture unregisters them.
class PersonEditorRegistrationDbTest : public PeopleWindowDbTest
{
};

TEST_F(PersonEditorRegistrationDbTest, RegisteredWithThePeopleTools)
{
    // Registering an empty editor makes it unavailable, so the later check can succeed only
    // through the tools registration.
    fgRegistraCadastro(QStringLiteral("TFR_CADPES"), {});
    EXPECT_FALSE(fgCadastroDisponivel(QStringLiteral("TFR_CADPES")));
    fgRegistraFerramentasPessoas();
    EXPECT_TRUE(fgCadastroDisponivel(QStringLiteral("TFR_CADPES")));
}

TEST_F(PersonRecordDbTest, JointlyLiableSpouseBecomesAPersonOnConsent)
{
    // The spouse is stored complete and with type 0, so changing the type is the one edit this
    // test makes.
    rows().person(7).name("ANA").cpf("28374651946").detail("ECV_ISN", 3).detail("LOC_ISN_NAS", 5)
        .spouse("CARLOS", {{"CJG_NUM_CPF", QStringLiteral("52998224725")}, {"CJG_TIP_SEX", 0}, {"PAI_ISN", 1},
                           {"LOC_ISN", 5}, {"FXR_ISN", 1}, {"CJG_TIP", 0}});
    abre(7, 3);
    EXPECT_EQ(w("dbedNomeConj")->text(), "CARLOS");
    marca("dbrgTipoConjuge", "&Solidário");
    // The answer is queued before BT_FIM, whose save asks for consent. With Yes, the spouse is
    // also stored as a person with the same name and CPF, besides the spouse row changing to type
    // 1.
    recorder->answers = {ui::Answer::Yes};
    janela->BT_FIM->click();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PES WHERE PES_NUM_CPF_CGC = '52998224725' AND PES_NOM = 'CARLOS'"), "1");
    EXPECT_EQ(scalar("SELECT CJG_TIP FROM TAB_CJG WHERE CJG_NOM = 'CARLOS'"), "1");
}

// The same person and contract are opened twice and just the user differs: without the right the
// pages are locked and an error is shown, while a director can edit.
TEST_F(PersonRecordDbTest, PartyOfAnActiveContractIsLockedWithoutTheRight)
{
    rows().person(2).name("ATENDENTE");
    rows().person(7).name("ANA").cpf("28374651946");
    rows().contract(3).status(2).tenant(7);
    const bool salva = gPr4TipEditPesCtrAtivos;
    // Puts the setting back when the test ends, also after a failed ASSERT. The old value is
    // captured as a copy because the global changes on the next line.
    auto restaura = qScopeGuard([salva] { gPr4TipEditPesCtrAtivos = salva; });
    gPr4TipEditPesCtrAtivos = true;
    gPesIsnUsuario = 2;                              // no rights
    abre(7);
    EXPECT_FALSE(janela->NB_ASS->isEnabled());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().caption, "Erro !!");

    gPesIsnUsuario = 1;                              // a director
    // The window is built anew for the second user; abre deletes the locked one first.
    abre(7);
    EXPECT_TRUE(janela->NB_ASS->isEnabled());
}
