// The mail merge of the listed properties: the field names of each recipient kind, the
// records (one per tenant, guarantor or owner, the property's values and dates in each),
// and the window's run from the tree to the merged letter.

#include "support/db_fixture.h"
#include "support/docx_fixture.h"

#include "core/documents/mail_merge.h"
#include "core/merges/property_mail_merge.h"
#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "platform/word/work_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

// Checks the mail merge at three levels: the field list of a recipient kind, the records built for
// one property, and a full run of the window that writes a document. SetUp fills the database with
// one richly linked property and one bare one, and adds matching objects to a tree. The record
// tests pass those objects straight to the merge functions, while janela() gives the window the
// tree and a lookup from node to object. Several tests end by checking that no pooled query is
// still in use, so an early exit that keeps one shows up here.
class PropertyMailMergeDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The first directory holds the letter the window merges, the second is the path it
        // displays before a file is chosen.
        QDir().mkpath(tempPath("saida"));
        QDir().mkpath(tempPath("modelos"));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_OUT", tempPath("saida"))
            .set("PRM_DES_DIR_MOD", tempPath("modelos"));
        rows().row("TAB_EST").set("EST_ISN", 1).set("EST_SIG", "PR");
        rows().row("TAB_LOC").set("LOC_ISN", 1).set("LOC_NOM", "CURITIBA").set("EST_ISN", 1);
        rows().row("TAB_LOG").set("LOG_ISN", 1).set("LOG_DES_TIP", "R").set("LOG_DES", "XV");
        rows().row("TAB_LOG").set("LOG_ISN", 2).set("LOG_DES_TIP", "AV").set("LOG_DES", "BRASIL");
        rows().row("TAB_CEP").set("CEP_ISN", 1).set("LOG_ISN", 1).set("CEP_NUM", 80020000);
        // Stored as a number, 08420-000 loses its leading zero; the tenant test expects it back in
        // the formatted code.
        rows().row("TAB_CEP").set("CEP_ISN", 2).set("LOG_ISN", 2).set("CEP_NUM", 8420000);

        // Property 10: a lease with a tenant and three guarantors, administered for two owners.
        rows().row("TAB_CTA").set("CTA_ISN", 40).set("CTA_DES", "ADM-40").set("CTA_STA", 2)
            .set("CTA_DAT", QDateTime(QDate(2020, 1, 15), {}));
        rows().row("TAB_CON").set("CON_ISN", 20).set("CON_NOM", "L-20").set("CON_STA", 2);
        rows().row("TAB_IMO").set("IMO_ISN", 10).set("LOG_ISN", 2).set("IMO_DES_LOG", "BRASIL")
            .set("IMO_NUM_END", "500").set("IMO_DES_BAI", "BATEL").set("LOC_ISN", 1).set("CON_ISN", 20)
            .set("CTA_ISN", 40);
        // The person's own code, 80020001, differs on purpose from the 80020000 of the street, so
        // a test can tell which of the two was used.
        pessoa(1, "ANA INQUILINA", 1, "XV", "10", "AP 3", "CENTRO", 80020001);
        // Street 0 leaves the address columns unset, which gives the tests a guarantor without an
        // address.
        pessoa(2, "BRUNO FIADOR", 0, "", "", "", "", 0);
        pessoa(3, "CARLA FIADORA", 1, "XV", "20", "", "CENTRO", 80020002);
        pessoa(4, "DIEGO FIADOR", 2, "BRASIL", "1", "", "BATEL", 80420003);
        pessoa(5, "EVA PROPRIETARIA", 1, "XV", "30", "", "CENTRO", 80020004);
        pessoa(6, "FABIO PROPRIETARIO", 2, "BRASIL", "2", "", "BATEL", 80420005);
        rows().row("TAB_CLC").set("CLC_ISN", 1).set("CON_ISN", 20).set("PES_ISN", 1).set("CLC_TIP_TIT", 1);
        // Guarantor and person share the same number, so the rows link to persons 2, 3 and 4
        // inserted above.
        for (int f : {2, 3, 4})
            rows().row("TAB_FIA").set("FIA_ISN", f).set("CON_ISN", 20).set("PES_ISN", f);
        rows().row("TAB_PCT").set("PCT_ISN", 1).set("CTA_ISN", 40).set("PES_ISN", 5);
        rows().row("TAB_PCT").set("PCT_ISN", 2).set("CTA_ISN", 40).set("PES_ISN", 6);
        // Property 11: nothing but its address.
        rows().row("TAB_IMO").set("IMO_ISN", 11).set("LOG_ISN", 1).set("IMO_DES_LOG", "XV").set("IMO_NUM_END", "7")
            .set("IMO_DES_BAI", "CENTRO").set("LOC_ISN", 1);

        imovel(10, "APARTAMENTO", "BATEL");
        imovel(11, "CASA", "CENTRO");
    }

    // Adds a person; the address is written only when log is not 0, and the complement only when
    // it is not empty, so those columns otherwise keep their defaults.
    void pessoa(int isn, const char *nome, int log, const char *rua, const char *numero, const char *complemento,
                const char *bairro, int cep)
    {
        auto r = rows().row("TAB_PES");
        r.set("PES_ISN", isn).set("PES_NOM", nome);
        if (log) {
            r.set("PES_COD_LOG", log).set("PES_DES_LOG", rua).set("PES_NUM_END", numero).set("PES_DES_BAI", bairro)
                .set("PES_COD_LOC", 1).set("PES_NUM_CEP", cep);
            if (*complemento)
                r.set("PES_DES_COM", complemento);
        }
    }

    // Adds a listed property as an object and a tree node. The database row is inserted
    // separately, and the two must carry the same Isn for the merge to find the contract data.
    void imovel(int isn, const QString &tipo, const QString &bairro)
    {
        auto i = std::make_unique<clImovel>();
        i->Isn = isn;
        i->TipoImovel = tipo;
        i->Bairro = bairro;
        auto *no = new QTreeWidgetItem(&arvore, {tipo});
        // The map takes the raw pointer before the move below hands ownership to the vector.
        // Growth of the vector moves the unique_ptrs, not the objects, so the pointer stays valid.
        objetos[no] = i.get();
        imoveis.push_back(std::move(i));
    }

    // The window borrows the fixture's tree and captures the fixture in its lookup, so it must not
    // outlive the test. An unknown node gives a null object.
    std::unique_ptr<TfrmParametrosMalaDireta> janela()
    {
        auto j = std::make_unique<TfrmParametrosMalaDireta>(nullptr);
        j->trvImoveis = &arvore;
        j->ObjetoNo = [this](const QTreeWidgetItem *no) -> clPai * { return objetos.value(no); };
        return j;
    }

    QTreeWidget arvore;
    QHash<const QTreeWidgetItem *, clPai *> objetos;
    std::vector<std::unique_ptr<clImovel>> imoveis;
};

TEST_F(PropertyMailMergeDbTest, EachKindNamesItsFiveRecipientFields)
{
    struct Caso
    {
        DestinatarioMala tipo;
        QStringList primeiros;
    };
    const Caso casos[] = {
        {DestinatarioMala::Inquilino, {"NOMECLIENTE", "ENDERECOCLIENTE", "BAIRROCLIENTE", "CIDADECLIENTE", "CEPCLIENTE"}},
        {DestinatarioMala::Fiador, {"NOMEFIADOR", "ENDERECOFIADOR", "BAIRROFIADOR", "CIDADEFIADOR", "CEPFIADOR"}},
        {DestinatarioMala::Proprietario, {"NOMEPROP", "ENDERECOPROP", "BAIRROPROP", "CIDADEPROP", "CEPPROP"}},
    };
    for (const Caso &c : casos) {
        const QStringList campos = fgCamposMalaDiretaImoveis(c.tipo);
        // Fatal, because the checks below index up to 20. The first five names depend on the kind;
        // the positions checked after them are the same for all three.
        ASSERT_EQ(campos.size(), 21);
        EXPECT_EQ(campos.mid(0, 5), c.primeiros);
        EXPECT_EQ(campos[5], "TIPOIMOVEL");
        EXPECT_EQ(campos[14], "DATAINCCONTRATOVEN");
        EXPECT_EQ(campos[20], "DATAULTRENOV");
    }
}

TEST_F(PropertyMailMergeDbTest, TheTenantGetsOneRecordWithTheStreetsPostalCode)
{
    const auto registros = fgRegistrosMalaDiretaImovel(*imoveis[0], DestinatarioMala::Inquilino);
    ASSERT_EQ(registros.size(), 1);
    // The tenant's postal code is that of the street, 80020000, without a hyphen, while the
    // property's own code is formatted, from 8420000 to "08420-000".
    EXPECT_EQ(registros[0],
              (QStringList{"ANA INQUILINA", "R. XV, 10 AP 3 - CENTRO", "CENTRO", "CURITIBA", "80020000", "APARTAMENTO",
                           "AV. BRASIL, 500", "BATEL", "CURITIBA-PR", "08420-000", "L-20", "ADM-40", "15/01/2020", "",
                           "", "", "", "", "", "", ""}));

    // No current contract: one record, the recipient blank; no contract names; dates empty.
    const auto vazio = fgRegistrosMalaDiretaImovel(*imoveis[1], DestinatarioMala::Inquilino);
    ASSERT_EQ(vazio.size(), 1);
    // A missing tenant gives single spaces, not empty strings; a missing owner, tested further
    // down, gives empty ones.
    EXPECT_EQ(vazio[0].mid(0, 12), (QStringList{" ", " ", " ", " ", " ", "CASA", "R. XV, 7", "CENTRO", "CURITIBA-PR",
                                                "80020-000", "", ""}));
    // Twelve fields were checked above, and these nine complete the 21.
    EXPECT_EQ(vazio[0].mid(12), QStringList(9, QString()));
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PropertyMailMergeDbTest, GuarantorsAndOwnersGiveARecordEachAndNoneGivesAnEmptyOne)
{
    const auto fiadores = fgRegistrosMalaDiretaImovel(*imoveis[0], DestinatarioMala::Fiador);
    ASSERT_EQ(fiadores.size(), 3);
    // With no address the separators of the address format remain, hence the comma and the dash.
    EXPECT_EQ(fiadores[0].mid(0, 5), (QStringList{"BRUNO FIADOR", ",  - ", "", "", ""}));
    // Guarantors keep the postal code of their own record, 80020002 here, unlike the tenant above.
    EXPECT_EQ(fiadores[1].mid(0, 5), (QStringList{"CARLA FIADORA", "R. XV, 20 - CENTRO", "CENTRO", "CURITIBA", "80020002"}));
    EXPECT_EQ(fiadores[2].mid(0, 5), (QStringList{"DIEGO FIADOR", "AV. BRASIL, 1 - BATEL", "BATEL", "CURITIBA", "80420003"}));
    for (const QStringList &r : fiadores) {
        EXPECT_EQ(r.size(), 21);
        // From field 5 on the values belong to the property, so they must be identical in the
        // three records.
        EXPECT_EQ(r.mid(5), fiadores[0].mid(5));
    }

    const auto donos = fgRegistrosMalaDiretaImovel(*imoveis[0], DestinatarioMala::Proprietario);
    ASSERT_EQ(donos.size(), 2);
    EXPECT_EQ(donos[0][0], "EVA PROPRIETARIA");
    EXPECT_EQ(donos[1][0], "FABIO PROPRIETARIO");

    const auto semDono = fgRegistrosMalaDiretaImovel(*imoveis[1], DestinatarioMala::Proprietario);
    ASSERT_EQ(semDono.size(), 1);
    EXPECT_EQ(semDono[0].mid(0, 5), (QStringList{"", ",  - ", "", "", ""}));
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PropertyMailMergeDbTest, TheWindowMergesTheChosenKindIntoTheLetter)
{
    auto j = janela();
    EXPECT_EQ(j->windowTitle(), "Parâmetros de geração de mala direta");
    EXPECT_FALSE(j->Aberta());
    // The models directory until a file is chosen; it is no file, so the merge asks for one.
    EXPECT_EQ(j->findChild<QLabel *>("stxArqDestino")->text(), tempPath("modelos"));
    j->findChild<QPushButton *>("BitBtn1")->click();
    EXPECT_EQ(recorder->last().text, "Escolha o arquivo de destino da mala direta.");
    EXPECT_TRUE(j->Aberta());

    // The letter is read from the output directory of the parameters under this fixed name; the
    // test never tells the window where it is.
    docx_fixture::write(tempPath("saida/MalaDireta.docx"),
                        {docx_fixture::paragraph({"{{NOMEFIADOR}} - {{TIPOIMOVEL}} - {{CTRLOCACAO}}"})});
    const QString destino = tempPath("fiadores.docx");
    // Queued before the click, because the file dialog takes its answer from the recorder while
    // the click is being handled.
    recorder->fileNames.push_back(destino);
    j->findChild<QToolButton *>("spbCaminhoArqDestino")->click();
    j->findChild<QRadioButton *>("rdgDestinatario2")->setChecked(true);   // "Fiador"
    EXPECT_EQ(j->Destinatario(), DestinatarioMala::Fiador);
    {
        // The loading panel is gone by the time the merged document is announced.
        struct OlhaPainel : ui::Sink
        {
            RecorderSink &r;
            QWidget *painel;
            std::vector<bool> mostrado;
            // Takes the place of the recorder while the block runs; the destructor puts the
            // recorder back, so later messages are seen as before.
            OlhaPainel(RecorderSink &r, QWidget *painel) : r(r), painel(painel) { ui::setSink(this); }
            ~OlhaPainel() override { ui::setSink(&r); }
            void message(const QString &t, const QString &c, ui::Icon i) override
            {
                // isVisible() would also depend on the window being shown, which this test never
                // does; isHidden() reads the state of the panel itself.
                mostrado.push_back(!painel->isHidden());
                r.message(t, c, i);
            }
            ui::Answer ask(const QString &t, const QString &c, ui::Icon i, ui::Buttons b, ui::Answer d) override
            {
                return r.ask(t, c, i, b, d);
            }
        } olho(*recorder, j->findChild<QWidget *>("pnProg"));
        j->findChild<QPushButton *>("BitBtn1")->click();
        ASSERT_FALSE(olho.mostrado.empty());
        EXPECT_FALSE(olho.mostrado.back());
    }
    EXPECT_EQ(recorder->last().text, "O documento foi salvo em: " + destino);
    // Three guarantors of the first property, one empty record for the second.
    EXPECT_EQ(docx_fixture::paragraphs(destino),
              (QStringList{"BRUNO FIADOR - APARTAMENTO - L-20", "", "CARLA FIADORA - APARTAMENTO - L-20", "",
                           "DIEGO FIADOR - APARTAMENTO - L-20", "", " - CASA - "}));
    EXPECT_EQ(docx_fixture::pageBreaks(destino), 3);
    // Counts the two listed properties, not the four records.
    EXPECT_EQ(j->findChild<QLabel *>("lbTotCarga")->text(), "000002");
    EXPECT_FALSE(j->Aberta());
    EXPECT_FALSE(QFileInfo::exists(word::mergeDataFilePath()));

    // The button numbers do not follow the order in which the kinds are listed in the first test:
    // 1 is the owner and 2 the guarantor.
    j->findChild<QRadioButton *>("rdgDestinatario1")->setChecked(true);
    EXPECT_EQ(j->Destinatario(), DestinatarioMala::Proprietario);
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PropertyMailMergeDbTest, ACancelledRunWritesNoDataFile)
{
    // A finished run leaves no data file either, as the previous test shows; this setting is there
    // so that a missing file means it was never written.
    qputenv("ZORVAN_KEEP_MERGE_DATA", "1");
    auto j = janela();
    recorder->fileNames.push_back(tempPath("carta.docx"));
    j->findChild<QToolButton *>("spbCaminhoArqDestino")->click();
    // The merge runs inside the click below, so the test has no moment to press Cancel halfway.
    // The request is made beforehand, and the run then asks for confirmation.
    j->bbtCancelarClick();
    recorder->answers.push_back(ui::Answer::Yes);
    j->findChild<QPushButton *>("BitBtn1")->click();
    // Cleared before the checks, since the variable would otherwise reach later tests in the same
    // process.
    qunsetenv("ZORVAN_KEEP_MERGE_DATA");
    EXPECT_EQ(recorder->last().text, "Deseja cancelar o processamento ?");
    EXPECT_FALSE(QFileInfo::exists(word::mergeDataFilePath()));
    EXPECT_FALSE(QFileInfo::exists(tempPath("carta.docx")));
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PropertyMailMergeDbTest, EnterMovesTheFocusToTheNextControl)
{
    auto j = janela();
    j->show();
    auto *primeiro = j->findChild<QRadioButton *>("rdgDestinatario0");
    primeiro->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the window, not to the radio button, so it is the window's own key handling that is
    // tested.
    QApplication::sendEvent(j.get(), &enter);
    EXPECT_NE(QApplication::focusWidget(), primeiro);
}
