/*
 * Drives the people search window against a test database and checks the tree of persons, the
 * counter, the messages and the stored rows. A test inserts its rows, opens the window and
 * searches; the search fills the top level of the tree, and expanding or selecting a person reads
 * the groups below it. Sending, deleting, editing and the person tools then work from the current
 * node. Messages go to a recorder, and answers to questions are queued in it before the click that
 * asks them. Two suites need no window and call the SQL building and display functions directly.
 */
#include "support/builders.h"
#include "support/window_fixture.h"
#include "support/people_window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/session.h"
#include "people/search/people_search.h"
#include "people/handover/people_tools.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Leaves the opening to the tests, because rows have to be in place first: insert, open(), then
// search(). The modal test is the exception and builds its own picker.
class PeopleSearchDbTest : public PeopleWindowDbTest
{
protected:
    // Setting the text only changes the criterion, which closes earlier results; the click is what
    // runs the query.
    void search(const QString &nome)
    {
        window->ED_NOM->setText(nome);
        window->BT_ATU->click();
    }

    // Keeps the whole caption, document included, so the formatting is compared along with the
    // order.
    QStringList persons() const
    {
        QStringList out;
        for (int i = 0; i < window->trvPessoas->topLevelItemCount(); ++i)
            out << window->trvPessoas->topLevelItem(i)->text(0);
        return out;
    }

    // Returns the first node in tree order whose caption begins with the text, so "AN" would not
    // tell ANA from ANTONIO. A miss records a failure and returns null, but the test goes on.
    QTreeWidgetItem *person(const QString &captionStart) const
    {
        for (int i = 0; i < window->trvPessoas->topLevelItemCount(); ++i)
            if (QTreeWidgetItem *n = window->trvPessoas->topLevelItem(i); n->text(0).startsWith(captionStart))
                return n;
        ADD_FAILURE() << "no person " << captionStart.toStdString();
        return nullptr;
    }

    // Reads only the nodes already in the tree and expands nothing, so a person whose groups were
    // not yet read gives an empty list. The node must not be null.
    static QStringList children(const QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }

    // Asks the database itself, so a deletion is judged by the stored rows and not by what the
    // tree shows.
    int count(const char *sql) { return scalar(QString::fromUtf8(sql)).toInt(); }
};

TEST_F(PeopleSearchDbTest, ANamePartFindsTheNamesThatBeginWithItInOrder)
{
    rows().person(7).name("SILVA, ANA").cpf("28374651946");
    rows().person(8).name("SILVEIRA BRUNO");
    rows().person(9).name("D'AVILA CARLOS");
    // Holds SILV in the middle of the name and must stay out, because the search matches
    // beginnings only.
    rows().person(10).name("COSTA SILVA");
    open();

    struct Case { const char *typed; QStringList found; const char *counter; };
    // The third text would match everyone if it were pasted into the SQL; bound as a value it is
    // only a name nobody has. A person without a document still shows the "CPF Nº " label with
    // nothing after it.
    const Case cases[] = {
        {"SILV", {"SILVA, ANA / CPF Nº 283.746.519-46", "SILVEIRA BRUNO / CPF Nº "}, "000002"},
        {"D'AVILA", {"D'AVILA CARLOS / CPF Nº "}, "000001"},   // a quote typed is only a value
        {"X' OR '1' = '1", {}, "000000"},
        {"ZZZ", {}, "000000"},
    };
    for (const Case &c : cases) {
        search(QString::fromUtf8(c.typed));
        EXPECT_EQ(persons(), c.found) << c.typed;
        EXPECT_EQ(window->stxNumRegistros->text(), QLatin1String(c.counter)) << c.typed;
        // Sending and the tenant profile need somebody in the list, so both buttons follow the
        // result.
        EXPECT_EQ(window->BT_ENV->isEnabled(), !c.found.isEmpty()) << c.typed;
        EXPECT_EQ(window->spbPerfilInquilino->isEnabled(), !c.found.isEmpty()) << c.typed;
    }
    // Blanks only add no name condition: everyone.
    search(QStringLiteral("   "));
    // Four persons are inserted above; the fifth is one this test does not insert itself.
    EXPECT_EQ(persons().size(), 5);
    // A criterion changed closes the results.
    window->ED_NOM->setText(QStringLiteral("SIL"));
    EXPECT_TRUE(persons().isEmpty());
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000000"));
}

TEST_F(PeopleSearchDbTest, ADocumentStoredWithOrWithoutPunctuationShowsFormattedOnce)
{
    // One person per row: armazenado is the document as stored, no the whole caption expected, and
    // tipo selects the CPF (0) or CNPJ (1) label.
    struct Caso
    {
        int isn;
        const char *nome;
        int tipo;
        const char *armazenado;
        const char *no;
    };
    // Blanks and punctuation are dropped before the mask is applied, so the first three rows all
    // end as 845.192.736-09. The last row has ten digits, one short of a CPF, and is shown as
    // stored instead of being padded.
    const Caso casos[] = {
        {7, "ANA", 0, "84519273609", "ANA / CPF Nº 845.192.736-09"},
        {8, "BRUNO", 0, "845.192.736-09", "BRUNO / CPF Nº 845.192.736-09"},
        {9, "CARLA", 0, " 845.192.736-09 ", "CARLA / CPF Nº 845.192.736-09"},
        {10, "DELTA LTDA", 1, "11.222.333/0001-81", "DELTA LTDA / CNPJ Nº 11.222.333/0001-81"},
        {11, "ECO LTDA", 1, "11222333000181", "ECO LTDA / CNPJ Nº 11.222.333/0001-81"},
        {12, "FABIO", 0, "8451927360", "FABIO / CPF Nº 8451927360"},
    };
    for (const Caso &c : casos)
        rows().person(c.isn).name(QString::fromUtf8(c.nome)).cpf(QString::fromUtf8(c.armazenado))
            .set("PES_TIP_COD", c.tipo);
    open();
    search(QString());
    for (const Caso &c : casos) {
        // The " /" closes the name, so a longer name with the same beginning cannot be picked by
        // mistake.
        QTreeWidgetItem *no = person(QString::fromUtf8(c.nome) + QStringLiteral(" /"));
        ASSERT_NE(no, nullptr) << c.nome;
        EXPECT_EQ(no->text(0), QString::fromUtf8(c.no)) << c.armazenado;
    }
}

TEST_F(PeopleSearchDbTest, CancellingTheProgressKeepsThePersonsAddedAndCountsThem)
{
    for (int i = 0; i < 5; ++i)
        rows().person(10 + i).name(QStringLiteral("ANA %1").arg(i));
    open();
    // "Cancelar" pressed while the first person is added counts at the next update.
    cancelaProgresso();
    search(QStringLiteral("ANA"));
    // Five names match but two stay: the press is noticed only at the following update, when the
    // second person is already in. The counter must show the rows kept, not the rows found.
    EXPECT_EQ(persons().size(), 2);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000002"));
    // The progress window has to be gone after a cancelled run too.
    EXPECT_FALSE(frmBarraDeProgresso);
}

TEST_F(PeopleSearchDbTest, TheCallersConditionTakesConstantsAndKeysButNeverText)
{
    rows().person(7).name("ANA");
    rows().person(8).name("ANTONIO");
    // Gives ANTONIO a TAB_PEC row, so the caller's condition leaves ANA as the only hit for AN.
    rows().row("TAB_PEC").set("PEC_ISN", 1).set("PES_ISN", 8);
    open();
    window->CondicaoAdicional = kCondicaoPessoasSemFicha;
    search(QStringLiteral("AN"));
    EXPECT_EQ(persons(), QStringList{QStringLiteral("ANA / CPF Nº ")});

    // As SQL this condition would find ANTONIO. It is refused for its quoted text, so the query is
    // not even opened and the earlier result disappears.
    window->CondicaoAdicional = QStringLiteral("PES.PES_NOM = 'ANTONIO'");
    search(QStringLiteral("AN"));
    EXPECT_TRUE(persons().isEmpty());
    EXPECT_FALSE(window->QR_LOC.active());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("A consulta não pode ser executada: condição adicional inválida."));
}

TEST(PeopleCriteria, OnlyFragmentsWithoutTextAreSafe)
{
    struct Case { const char *fragment; bool safe; };
    // Keys, numbers, subqueries, joins and an empty fragment pass. Either kind of quote, a
    // semicolon, both comment forms and a parameter marker are refused, wherever they stand in the
    // fragment.
    const Case cases[] = {
        {"", true},
        {" PES.PES_ISN not in (Select PES_ISN From TAB_PEC) ", true},
        {"PES.PES_ISN IN (12, 15, 30)", true},
        {"INNER JOIN TAB_PAJ PAJ ON (PAJ.PES_ISN = PES.PES_ISN AND PAJ.PAJ_ISN = 4)", true},
        {"PES.PES_NOM = 'ANA'", false},
        {"PES.PES_NOM = \"ANA\"", false},
        {"1 = 1; DELETE FROM TAB_PES", false},
        {"1 = 1 -- ", false},
        {"1 = 1 /* x */", false},
        {"PES.PES_ISN = :pIsn", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgFragmentoSqlSeguro(QString::fromUtf8(c.fragment)), c.safe) << c.fragment;

    CriteriosPessoas criterios;
    criterios.nome = QStringLiteral("SIL");
    // The join goes in before WHERE and the condition after it. The 1 = 1 already in the base text
    // lets each further condition simply begin with AND.
    const auto cmd = fgMontaConsultaPessoas(QStringLiteral("SELECT PES.* FROM TAB_PES PES\nWHERE\n1 = 1"),
                                            QStringLiteral("INNER JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN)"),
                                            QStringLiteral("PEF.PEF_TIP_ESP = 1"), criterios);
    ASSERT_TRUE(cmd);
    // Compared to the letter, blanks and line breaks included. ESCAPE '!' makes an exclamation
    // mark in the value turn a following % or _ into an ordinary character.
    EXPECT_EQ(cmd->texto, QStringLiteral("SELECT PES.* FROM TAB_PES PES\n"
                                         "INNER JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN) \n"
                                         "WHERE\n1 = 1\n AND PEF.PEF_TIP_ESP = 1 \nAND PES.PES_NOM LIKE :pNome ESCAPE '!'"));
    ASSERT_EQ(cmd->valores.size(), 1);
    // The typed name never enters the SQL text: SIL travels as the value of :pNome, with the %
    // added that makes it a beginning.
    EXPECT_EQ(cmd->valores[0].second.toString(), QStringLiteral("SIL%"));
}

TEST(PeopleDisplay, NumbersAndAddressLines)
{
    EXPECT_EQ(fgExibeCpfCnpj(0, QStringLiteral("28374651946")), QStringLiteral("283.746.519-46"));
    EXPECT_EQ(fgExibeCpfCnpj(1, QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(fgExibeCpfCnpj(0, QString()), QString());
    struct Phone { const char *stored; const char *shown; };
    // Non-digits are dropped and the hyphen goes before the last four digits, while the area code
    // stays joined to the number: (41) 3322-4455 becomes 4133224455 and then 413322-4455. Six
    // digits are too few and give an empty text.
    const Phone phones[] = {{"3322445", "332-2445"},          {"33224455", "3322-4455"},
                            {"999887766", "99988-7766"},      {"4133224455", "413322-4455"},
                            {"41999887766", "4199988-7766"},  {"123456", ""},
                            {"(41) 3322-4455", "413322-4455"}, {"", ""}};
    for (const Phone &p : phones)
        EXPECT_EQ(fgExibeTelefone(QString::fromUtf8(p.stored)), QString::fromUtf8(p.shown)) << p.stored;
    EXPECT_EQ(fgMontaEnderecoEnvio(QStringLiteral("R"), QStringLiteral("XV DE NOVEMBRO"), QStringLiteral("10"),
                                   QStringLiteral("AP 3"), QStringLiteral("CENTRO")),
              QStringLiteral("R. XV DE NOVEMBRO, 10 AP 3 - CENTRO"));
    // A part left out takes its separator with it: no ". " without a street type, and no extra
    // blank without a complement.
    EXPECT_EQ(fgMontaEnderecoEnvio({}, QStringLiteral("XV DE NOVEMBRO"), QStringLiteral("10"), {},
                                   QStringLiteral("CENTRO")),
              QStringLiteral("XV DE NOVEMBRO, 10 - CENTRO"));
    // A number loses its leading zero, so the seven digits 1310100 are filled up to 01310100
    // before the mask.
    EXPECT_EQ(fgExibeCep(QStringLiteral("1310100")), QStringLiteral("01.310-100"));   // stored as a number
    EXPECT_EQ(fgExibeCep(QStringLiteral("80010000")), QStringLiteral("80.010-000"));
    EXPECT_EQ(fgExibeCep(QString()), QString());
    EXPECT_EQ(fgDescricaoStatusImovel(5), QStringLiteral("Alugado"));
    // A code without a description of its own gets the fallback text.
    EXPECT_EQ(fgDescricaoStatusImovel(9), QStringLiteral("Indefinido"));
}

TEST_F(PeopleSearchDbTest, ThePersonsGroupsAreReadWhenItsNodeIsExpandedAndRefilledOnEachSelection)
{
    rows().person(7).name("ANA");
    rows().person(8).name("ANTONIO");
    // One row fills two groups, since ANA stands in both PES_ISN_INV and PES_ISN_PROC. The name
    // does not begin with AN, so this person is not in the search result.
    rows().person(20).name("ESPOLIO X").detail("PES_ISN_INV", 7).detail("PES_ISN_PROC", 7);
    rows().property(12).street("RUA UM");
    rows().property(13).street("RUA DOIS").contract(3);
    rows().property(14).street("RUA TRES").contract(4);
    // Each property reaches ANA by a different tie: 12 as owner through the administration
    // contract, 13 as tenant through contract 3, and 14 as guarantor through contract 4. Their
    // keys tell the groups apart below.
    rows().adminContract(1).set("CTA_DES", "ADM-1").set("CTA_TIP_CON", 0).owner(7).property(12);
    rows().contract(3).name("LOC-3").tenant(7);
    rows().contract(4).name("LOC-4").tenant(8).guarantor(7);
    rows().contract(5).name("VEN-5").sale().tenant(7);
    open();
    search(QStringLiteral("AN"));
    QTreeWidgetItem *ana = person(QStringLiteral("ANA"));
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->childCount(), 0);   // nothing read before the person is opened

    window->trvPessoas->expandItem(ana);
    const QStringList groups = {QStringLiteral("Contrato(s) de Administração"), QStringLiteral("Contrato(s) de Locação"),
                                QStringLiteral("Proprietário do(s) Imóvel(eis)"),
                                QStringLiteral("Inquilino do(s) Imóvel(eis)"), QStringLiteral("Fiador do(s) Imóvel(eis)"),
                                QStringLiteral("Inventariante da(s) Pessoa(s)"),
                                QStringLiteral("Procurador da(s) Pessoa(s)")};
    EXPECT_EQ(children(ana), groups);
    EXPECT_EQ(children(ana->child(1)).size(), 2);   // tenant of 3, guarantor of 4; the sale is not listed
    EXPECT_TRUE(children(ana->child(1))[0].startsWith(QStringLiteral("LOC-3")));
    // The cast shows that the node carries a property object, so the 12 compared next is a
    // property key and not a contract's.
    EXPECT_TRUE(dynamic_cast<clImovel *>(window->ObjetoNo(ana->child(2)->child(0))));
    EXPECT_EQ(window->ObjetoNo(ana->child(2)->child(0))->Isn, 12);
    EXPECT_EQ(window->ObjetoNo(ana->child(3)->child(0))->Isn, 13);
    window->qryInquilinoImo->first();
    // The trailing blanks belong to the calculated field and are compared as they are.
    EXPECT_EQ(window->qryInquilinoImo->text(QStringLiteral("Endereco")), QStringLiteral("RUA DOIS, 100  "));
    EXPECT_EQ(window->qryInquilinoImo->text(QStringLiteral("Status")), QStringLiteral("Vistoriado"));
    EXPECT_EQ(window->ObjetoNo(ana->child(4)->child(0))->Isn, 14);
    EXPECT_EQ(window->ObjetoNo(ana->child(5)->child(0))->Isn, 20);
    EXPECT_EQ(window->ObjetoNo(ana->child(6)), nullptr);   // a group carries no object

    // Selected again: one copy of each group, refilled.
    window->trvPessoas->setCurrentItem(person(QStringLiteral("ANTONIO")));
    // Selects ANA again after a move away. Appending instead of refilling would double the seven
    // groups, or leave the single administration contract listed twice.
    window->trvPessoas->setCurrentItem(ana);
    EXPECT_EQ(children(ana), groups);
    EXPECT_EQ(ana->child(0)->childCount(), 1);

    QTreeWidgetItem *antonio = person(QStringLiteral("ANTONIO"));
    // ANTONIO was never expanded: selecting him was enough to read his groups. Groups with nothing
    // to list are left out, so two remain.
    EXPECT_EQ(children(antonio), (QStringList{QStringLiteral("Contrato(s) de Locação"),
                                              QStringLiteral("Inquilino do(s) Imóvel(eis)")}));
}

TEST_F(PeopleSearchDbTest, AModalPickReturnsThePeopleSentInOrder)
{
    rows().person(7).name("ANA").cpf("28374651946").street("XV DE NOVEMBRO").set("PES_NUM_END", "10")
        .set("PES_DES_BAI", "CENTRO").set("PES_NUM_CEP", 1310100).set("PES_NUM_FON", "4133224455");
    rows().person(8).name("ANTONIO").cpf("11122233396").street("SETE").set("PES_NUM_END", "2")
        .set("PES_DES_COM", "AP 3").set("PES_DES_BAI", "BATEL");
    rows().property(13).contract(3);
    rows().contract(3).tenant(7);
    // Declared before the picker, which is its child, so the picker is destroyed first. The other
    // way round, the parent would delete an object that lives on the stack.
    QWidget dono;
    TFR_LOCPES picker(&dono);
    picker.MostraPainelSelecao(true);
    EXPECT_FALSE(picker.BT_ENV->isEnabled());
    // ShowModal() returns only when the dialog is closed, so the clicks are queued beforehand and
    // run in its event loop. The last one, on BT_OK, ends the dialog and gives mrOk.
    QTimer::singleShot(0, [&] {
        picker.ED_NOM->setText(QStringLiteral("AN"));
        picker.BT_ATU->click();
        QTreeWidget *tree = picker.trvPessoas;
        tree->setCurrentItem(tree->topLevelItem(1));   // ANTONIO first
        picker.BT_ENV->click();
        // ANA has to be selected before her children are used, because that is what reads her
        // groups. Group 0 then holds lease contract 3 and group 1 the rented property 13.
        tree->setCurrentItem(tree->topLevelItem(0));
        tree->setCurrentItem(tree->topLevelItem(0)->child(1)->child(0));   // a property of ANA: ANA is sent
        picker.BT_ENV->click();
        picker.BT_ENV->click();                          // ANA again: refused
        picker.BT_OK->click();
    });
    ASSERT_EQ(picker.ShowModal(), mrOk);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Pessoa já enviada !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // Three clicks on the send button leave two entries, because the repeated ANA was refused.
    ASSERT_EQ(picker.ListaEnviados().size(), 2u);
    const auto pessoas = picker.TomaPessoas();
    ASSERT_EQ(pessoas.size(), 2u);
    // The list keeps the order of sending, 8 before 7, although the tree shows ANA first.
    EXPECT_EQ(pessoas[0]->PesIsn, 8);
    EXPECT_EQ(pessoas[0]->Nome, QStringLiteral("ANTONIO"));
    EXPECT_EQ(pessoas[0]->Endereco, QStringLiteral("SETE, 2 AP 3 - BATEL"));
    EXPECT_EQ(pessoas[0]->CpfCnpj, QStringLiteral("111.222.333-96"));
    EXPECT_EQ(pessoas[1]->PesIsn, 7);
    EXPECT_EQ(pessoas[1]->Endereco, QStringLiteral("XV DE NOVEMBRO, 10 - CENTRO"));
    // The last node the test selected was the property, yet the selection ends on ANA herself.
    EXPECT_EQ(picker.trvPessoas->currentItem(), picker.trvPessoas->topLevelItem(0));
    // The current row is the last person selected, with its calculated fields.
    EXPECT_EQ(picker.QR_LOC.text(QStringLiteral("CPF_CGC")), QStringLiteral("283.746.519-46"));
    // This calculated address has no hyphen before the district and keeps a trailing blank, unlike
    // the line built for the person sent, checked above.
    EXPECT_EQ(picker.QR_LOC.text(QStringLiteral("Endereco")), QStringLiteral("XV DE NOVEMBRO, 10 CENTRO "));
    EXPECT_EQ(picker.QR_LOC.text(QStringLiteral("Tipo_Pessoa")), QStringLiteral("Física"));
    EXPECT_EQ(picker.QR_LOC.text(QStringLiteral("Cep")), QStringLiteral("01.310-100"));
    EXPECT_EQ(picker.QR_LOC.text(QStringLiteral("fone")), QStringLiteral("413322-4455"));
}

TEST_F(PeopleSearchDbTest, ABlockedCpfIsNotSentWhenTheCallerAsks)
{
    rows().person(7).name("ANA").cpf("28374651946");
    // Holds the same digits as ANA's document, which is what blocks her.
    rows().row("TAB_CNP").set("CNP_ISN", 1).set("CNP_NUM_CPF_CNPJ", "28374651946");
    open();
    search(QStringLiteral("ANA"));
    window->trvPessoas->setCurrentItem(window->trvPessoas->topLevelItem(0));
    window->VerificaBloqueio = true;
    window->BT_ENV->click();
    EXPECT_TRUE(window->ListaEnviados().empty());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("CPF/CNPJ Bloqueado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Envio cancelado !!"));
    // The block counts only while the caller asks for the check; with it off, the same person goes
    // through.
    window->VerificaBloqueio = false;
    window->BT_ENV->click();
    // The refused attempt left no entry behind, so this sending is not taken for a repeat.
    EXPECT_EQ(window->ListaEnviados().size(), 1u);
}

TEST_F(PeopleSearchDbTest, APersonWithAContractIsNotDeletedAndEveryRowStays)
{
    rows().person(7).name("ANA");
    rows().person(8).name("ANTONIO");
    rows().person(9).name("ANDRE");
    // The two persons are tied by different tables, ANTONIO through TAB_CLC and ANDRE through
    // TAB_PCT, so each kind of contract has to stop the deletion by itself.
    rows().contract(3).tenant(8);
    rows().adminContract(1).owner(9);
    open();
    search(QStringLiteral("AN"));
    // Taken from the database instead of written as a number, because TAB_PES may hold persons
    // this test did not insert.
    const int pessoas = count("SELECT COUNT(*) FROM TAB_PES");

    for (const char *name : {"ANTONIO", "ANDRE"}) {
        window->trvPessoas->setCurrentItem(person(QString::fromUtf8(name)));
        // Queued before the click, since the question is asked while the click is being handled.
        recorder->answers = {ui::Answer::Yes};
        window->BT_EXC->click();
        // Two messages, because the refusal comes only after the user has confirmed.
        EXPECT_EQ(recorder->messages.size(), 2u);
        EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Confirma a exclusão de ") + QString::fromUtf8(name)
                                                  + QStringLiteral(" ?"));
        EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(recorder->last().text,
                  QString::fromUtf8(name) + QStringLiteral(" não pode ser excluído(a): é parte de contrato(s)."));
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAB_PES"), pessoas);
        // Both ties are counted in each pass, so a deletion that removed contract rows before
        // refusing would show up for either person.
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAB_CLC WHERE PES_ISN = 8"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAB_PCT WHERE PES_ISN = 9"), 1);
        // The next pass reads its messages from index 0 again.
        recorder->clear();
    }

    // No: nothing happens. Yes on a person without contracts: gone, and the search runs again.
    window->trvPessoas->setCurrentItem(person(QStringLiteral("ANA")));
    recorder->answers = {ui::Answer::No};
    window->BT_EXC->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAB_PES WHERE PES_ISN = 7"), 1);
    recorder->answers = {ui::Answer::Yes};
    window->BT_EXC->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAB_PES WHERE PES_ISN = 7"), 0);
    // ANTONIO and ANDRE are left, and the counter follows the repeated search.
    EXPECT_EQ(persons().size(), 2);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000002"));
}

TEST_F(PeopleSearchDbTest, TheToolsOpenTheirWindowsOrSayTheModuleIsNotAvailable)
{
    rows().person(7).name("ANA");
    rows().person(8).name("ANTONIO");
    open();
    search(QStringLiteral("AN"));

    // Nothing registered: the editor hand-over's message.
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmParametrosMalaDiretaPessoas"), {});
    // The empty handler passed above counts as no registration, so the result does not depend on
    // what was registered earlier in the same process.
    window->spbGerarMalaDireta->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Mala Direta não está disponível neste programa."));
    recorder->clear();
    window->BT_NOV->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Pessoas não está disponível neste programa."));

    // A tool that needs a person does nothing without one.
    recorder->clear();
    // Persons are listed but none is selected, and even the message about a missing module must
    // stay away.
    window->spbPerfilInquilino->click();
    EXPECT_TRUE(recorder->empty());

    PedidoFerramentaPessoas recebido;
    QStringList nomes;
    // The request carries the tree itself, so a tool can reach everyone found and not just the
    // current person. The handler collects the names through the nodes' objects.
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmPerfilInquilino"), [&](const PedidoFerramentaPessoas &p) {
        recebido = p;
        for (int i = 0; i < p.arvore->topLevelItemCount(); ++i)
            if (auto *pessoa = dynamic_cast<clPessoa *>(fgObjetoNo(p.arvore->topLevelItem(i))))
                nomes << pessoa->Nome;
    });
    window->trvPessoas->setCurrentItem(person(QStringLiteral("ANTONIO")));
    window->spbPerfilInquilino->click();
    // Withdrawn before the test ends, because the handler refers to local variables that end with
    // it.
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmPerfilInquilino"), {});
    EXPECT_EQ(recebido.chave, 8);
    EXPECT_EQ(recebido.nome, QStringLiteral("ANTONIO"));
    // Counts the persons listed, while chave and nome describe the selected one.
    EXPECT_EQ(recebido.quantidade, 2);
    EXPECT_EQ(recebido.dono, window.data());
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANA"), QStringLiteral("ANTONIO")}));

    // The edit goes to the node's own editor.
    recorder->clear();
    int aberto = 0;
    fgRegistraCadastro(QStringLiteral("TFR_CADPES"), [&](const PedidoCadastro &p) { aberto = p.chave; });
    window->BT_EDT->click();
    fgRegistraCadastro(QStringLiteral("TFR_CADPES"), {});
    // ANTONIO is still the current node from the profile step, so his key reaches the editor.
    EXPECT_EQ(aberto, 8);
}

TEST_F(PeopleSearchDbTest, TheTitleAndThePickerPanel)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Consulta de Pessoas"));
    // The panel used for picking stays hidden until a caller asks for it.
    EXPECT_FALSE(window->PN_BOT->isVisible());
    window->MostraPainelSelecao(true);
    EXPECT_TRUE(window->PN_BOT->isVisible());
    window->DefineTitulo(QStringLiteral("- Inquilinos"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pessoas - Inquilinos"));
    // An empty text leaves the bare word without a trailing blank; it does not bring back the
    // title the window opened with.
    window->DefineTitulo(QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pessoas"));
    // The global pointer refers to the window opened by this test.
    EXPECT_EQ(FR_LOCPES, window.data());
}

} // namespace
