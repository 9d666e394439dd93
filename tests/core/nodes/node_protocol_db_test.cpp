// The tree protocol of the node classes: captions, the edit submenus and their pages, the
// hand-over to the editors of the modules, and deletes that take their companion rows in
// one transaction.

#include "support/lookup_db_test.h"

#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"

#include <QAction>
#include <QMenu>
#include <memory>
#include <vector>

namespace {

// Takes day, month and year in the order the captions print them, while QDate wants the year
// first: dia(15, 3, 2024) is 15/03/2024 at midnight.
QDateTime dia(int d, int m, int a)
{
    return QDate(a, m, d).startOfDay();
}

QString caption(clPai &no)
{
    // If PegaDescricao leaves the text untouched, this placeholder shows up in the failure instead
    // of an empty string.
    QString texto = QStringLiteral("(não mudou)");
    no.PegaDescricao(texto);
    return texto;
}

// The entries of a menu as "text=page".
QStringList entradas(const QMenu &menu)
{
    // An action without data reads as 0, because toInt() on an empty QVariant gives 0. Plain
    // entries therefore appear as "a=0".
    QStringList lista;
    for (const QAction *a : menu.actions())
        lista << a->text() + u'=' + QString::number(a->data().toInt());
    return lista;
}

// One opening of an editor as the test handlers saw it: the name it was registered under and the
// request it received.
struct Pedido
{
    QString janela;
    PedidoCadastro pedido;
};

} // namespace

// --- captions --------------------------------------------------------------------------------

TEST(NodeCaptions, PeopleByKindDocumentLengthAndEstate)
{
    // The caption tests use plain TEST because PegaDescricao works from the fields of the object,
    // without a database.
    auto pessoa = [](int tipo, const char *doc, int espolio) {
        clPessoa p;
        p.Descricao = QStringLiteral("ANA");
        p.Tipo = tipo;
        p.CpfCnpj = QString::fromUtf8(doc);
        p.Espolio = espolio;
        return caption(p);
    };
    // The kind of person picks the mask first and the length then decides whether it applies: 11
    // digits for a natural person, 14 for a legal one. A masked CPF is 14 characters long too, yet
    // stays as it is because the person is natural. The estate suffix comes after the document.
    expectCases({
        {"natural, 11 digits masked", [&] { return pessoa(0, "28374651946", 0); }, "ANA / CPF Nº 283.746.519-46"},
        {"natural, other length as stored", [&] { return pessoa(0, "2837465194", 0); }, "ANA / CPF Nº 2837465194"},
        {"natural, already masked", [&] { return pessoa(0, "283.746.519-46", 0); }, "ANA / CPF Nº 283.746.519-46"},
        {"natural, none", [&] { return pessoa(0, "", 0); }, "ANA / CPF Nº "},
        {"estate", [&] { return pessoa(0, "28374651946", 1); }, "ANA / CPF Nº 283.746.519-46 - ESPÓLIO"},
        {"legal, 14 digits masked", [&] { return pessoa(1, "12345678000195", 0); }, "ANA / CNPJ Nº 12.345.678/0001-95"},
        {"legal, other length as stored", [&] { return pessoa(1, "28374651946", 0); }, "ANA / CNPJ Nº 28374651946"},
    });
}

TEST(NodeCaptions, ContractsByStatusAndTheirEndDate)
{
    auto contrato = [](int status, QDateTime fim = {}, QDateTime renegociacao = {}) {
        clContrato c;
        c.Descricao = QStringLiteral("L-0042");
        c.Status = status;
        c.DataFim = fim;
        c.DataRenegociacao = renegociacao;
        return caption(c);
    };
    // For status 5 the end date is added only when it is a real date and there is no renegotiation
    // date. Unknown statuses such as 3 and 7 keep the label "Situação: " with nothing after it.
    expectCases({
        {"0", [&] { return contrato(0); }, "L-0042 - Situação: Elaboração"},
        {"1", [&] { return contrato(1); }, "L-0042 - Situação: Proposta"},
        {"2", [&] { return contrato(2); }, "L-0042 - Situação: Ativo"},
        {"3 unknown", [&] { return contrato(3); }, "L-0042 - Situação: "},
        {"4", [&] { return contrato(4); }, "L-0042 - Situação: Renegociado"},
        {"5 without end", [&] { return contrato(5); }, "L-0042 - Situação: Rescindido"},
        {"5 with end", [&] { return contrato(5, dia(15, 3, 2024)); }, "L-0042 - Situação: Rescindido em 15/03/2024"},
        {"5 renegotiated", [&] { return contrato(5, dia(15, 3, 2024), dia(1, 3, 2024)); },
         "L-0042 - Situação: Rescindido"},
        {"5 with a zero end date", [&] { return contrato(5, zeroDateTime()); }, "L-0042 - Situação: Rescindido"},
        {"6", [&] { return contrato(6); }, "L-0042 - Situação: Encerrado"},
        {"7 unknown", [&] { return contrato(7); }, "L-0042 - Situação: "},
        {"8", [&] { return contrato(8); }, "L-0042 - Situação: Aprovado"},
        {"9", [&] { return contrato(9); }, "L-0042 - Situação: Renovado"},
    });
}

TEST(NodeCaptions, AdministrationContractsByStatus)
{
    // The index is the status, so the order matters. Statuses 3 and 9 have no text and leave the
    // bare description. These captions have no "Situação:" label, unlike those of the rental
    // contracts.
    const char *esperados[] = {" - Em Elaboração", " - Em Proposta", " - Ativo", "", " - Renegociado total",
                               " - Cancelado", " - Encerrado", " - Bloqueado", " - Aprovado", ""};
    // The upper bound must match the ten entries of the array above; a new status needs a change
    // in both.
    for (int status = 0; status <= 9; ++status) {
        clContratoAd c;
        c.Descricao = QStringLiteral("ADM-7");
        c.Status = status;
        EXPECT_EQ(caption(c), QStringLiteral("ADM-7") + QString::fromUtf8(esperados[status])) << status;
    }
}

TEST(NodeCaptions, PropertiesPartByPartAndTheirCode)
{
    // Builds a complete property and lets the case change one thing, so that each expected caption
    // differs from the "whole" one only by that part.
    auto imovel = [](auto ajusta) {
        clImovel i;
        i.Isn = 42;
        i.TipoImovel = QStringLiteral("Apartamento");
        i.TipoLogradouro = QStringLiteral("R");
        i.Logradouro = QStringLiteral("das Flores");
        i.Numero = QStringLiteral("100");
        i.Bairro = QStringLiteral("Centro");
        i.Status = 5;
        i.CodigoEspecial = QStringLiteral("AP-9");
        ajusta(i);
        return caption(i);
    };
    // Set explicitly because the flag is global and decides which code ends the caption. It is put
    // back to false at the end for the same reason.
    gUsaCodigoEspecialImovel = false;
    // A part without a value goes together with its separator: without a type the caption starts
    // at the street, and status 9 leaves no empty " / ". The street type gets a dot, the
    // complement follows the number after a comma without a space, and the key is padded to six
    // digits, so 42 becomes 000042.
    expectCases({
        {"whole", [&] { return imovel([](clImovel &) {}); },
         "Apartamento - R. das Flores, 100 - Centro / Alugado / Código: 000042"},
        {"no type text", [&] { return imovel([](clImovel &i) { i.TipoImovel.clear(); }); },
         "R. das Flores, 100 - Centro / Alugado / Código: 000042"},
        {"no street type", [&] { return imovel([](clImovel &i) { i.TipoLogradouro.clear(); }); },
         "Apartamento - das Flores, 100 - Centro / Alugado / Código: 000042"},
        {"complement", [&] { return imovel([](clImovel &i) { i.Complemento = QStringLiteral("ap 3"); }); },
         "Apartamento - R. das Flores, 100,ap 3 - Centro / Alugado / Código: 000042"},
        {"status 0", [&] { return imovel([](clImovel &i) { i.Status = 0; }); },
         "Apartamento - R. das Flores, 100 - Centro / Cad. em elaboração / Código: 000042"},
        {"status 1", [&] { return imovel([](clImovel &i) { i.Status = 1; }); },
         "Apartamento - R. das Flores, 100 - Centro / Não contratado / Código: 000042"},
        {"status 7", [&] { return imovel([](clImovel &i) { i.Status = 7; }); },
         "Apartamento - R. das Flores, 100 - Centro / Quitado / Código: 000042"},
        {"status 9", [&] { return imovel([](clImovel &i) { i.Status = 9; }); },
         "Apartamento - R. das Flores, 100 - Centro / Código: 000042"},
        {"note and suspended",
         [&] { return imovel([](clImovel &i) { i.Observacao = QStringLiteral("- CONTRATO ATUAL : L-1"); i.Suspenso = 1; }); },
         "Apartamento - R. das Flores, 100 - Centro / Alugado / - CONTRATO ATUAL : L-1 / Suspenso / Código: 000042"},
    });
    // With the flag on, the property's own code AP-9 replaces the padded key.
    gUsaCodigoEspecialImovel = true;
    EXPECT_EQ(imovel([](clImovel &) {}),
              QStringLiteral("Apartamento - R. das Flores, 100 - Centro / Alugado / Código: AP-9"));
    gUsaCodigoEspecialImovel = false;
}

TEST(NodeCaptions, ReservationsAndKeys)
{
    clReserva r;
    r.Isn = 12;
    r.NomePessoa = QStringLiteral("ANA");
    r.NomeVisitante = QStringLiteral("BETO");
    r.DataValidade = QDateTime(QDate(2026, 3, 20), QTime(18, 0));
    r.HoraValidade = QStringLiteral("18:00");
    EXPECT_EQ(caption(r), QStringLiteral("Reserva Nº 000012 em nome de BETO / Validade : 20/03/2026 - 18:00"));
    // Both names are filled in all along. The person's key decides: at 0 the visitor's name is
    // shown, and once it is set the person's.
    r.Pessoa = 7;
    EXPECT_EQ(caption(r), QStringLiteral("Reserva Nº 000012 em nome de ANA / Validade : 20/03/2026 - 18:00"));

    // Indexed by Situacao, with empty texts for 0 and 8, which lie outside the known range. The
    // texts end in a blank, hence the two blanks before "(NORTE)" in the branch caption below.
    const char *situacoes[] = {"", "na Administradora ", "com Proprietário ", "com Funcionário ", "com Visitante ",
                               "no Local ", "com Inquilino/Comprador ", "com Outros ", ""};
    for (int s = 0; s <= 8; ++s) {
        clChave c;
        c.Situacao = s;
        EXPECT_EQ(caption(c), QStringLiteral("Chave : Situação - ") + QString::fromUtf8(situacoes[s])) << s;
    }
    clChave filial;
    filial.Situacao = 1;
    filial.NomeFilial = QStringLiteral("NORTE");
    EXPECT_EQ(caption(filial), QStringLiteral("Chave : Situação - na Administradora  (NORTE)"));
}

// --- menus, editors and deletes --------------------------------------------------------------

class NodeProtocolDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Person 1 is a director (every right); person 2 a user without rights.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETOR')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (2, 'USUARIO')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (12, 2, 0, 0)"});
        // Signs in the director, so that rights do not get in the way; the test about rights
        // switches to person 2.
        gPesIsnUsuario = 1;
        // In place of real windows, each editor name gets a handler that only notes the request.
        // The lambda copies the name because the loop variable is gone by the time an editor
        // opens.
        for (const char *janela : {"TFR_CADPES", "TFRASSCONLV", "TFR_AssConAd", "TfrmAssCadImo",
                                   "TfrmCadastroReservasImoveis"}) {
            const QString nome = QString::fromLatin1(janela);
            fgRegistraCadastro(nome, [this, nome](const PedidoCadastro &p) { abertos.push_back({nome, p}); });
        }
    }
    void TearDown() override
    {
        // The handlers hold a pointer to this fixture, so they must leave the registry before it
        // is destroyed. Registering an empty function removes an editor. A name added in SetUp has
        // to be added here too.
        for (const char *janela : {"TFR_CADPES", "TFRASSCONLV", "TFR_AssConAd", "TfrmAssCadImo",
                                   "TfrmCadastroReservasImoveis"})
            fgRegistraCadastro(QString::fromLatin1(janela), {});
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // Clicks the menu entry with that text and returns the page the editor got (-1: none opened).
    int clica(QMenu &menu, const QString &texto)
    {
        // Forgets earlier openings, so that -1 really means that this click opened nothing.
        abertos.clear();
        for (QAction *a : menu.actions())
            if (a->text() == texto)
                a->trigger();
        return abertos.empty() ? -1 : abertos.back().pedido.pagina;
    }

    // The requests in the order the editors were opened; filled by the handlers from SetUp.
    std::vector<Pedido> abertos;
};

TEST_F(NodeProtocolDbTest, MenusListTheSubRecordsEachEntityHasAndRebuildingGivesTheSame)
{
    // The rows differ only in what switches an entry on: a spouse, a CNPJ, rows of excluded
    // properties, owners, the IPTU number, a condominium, characteristics and images.
    rows().person(7);                                                  // natural, no spouse
    rows().person(8).spouse(QStringLiteral("BIA"));                    // natural with spouse
    rows().person(9).cnpj(QStringLiteral("12345678000195"));           // legal
    rows().contract(3);
    rows().contract(4);
    // TAB_IMX serves both kinds of contract: CON_ISN marks a property excluded from a rental
    // contract, and CTA_ISN one excluded from an administration contract.
    rows().row("TAB_IMX").set("CON_ISN", 4).set("IMO_ISN", 1);
    rows().adminContract(5);
    rows().adminContract(6).owner(7).property(20);
    rows().row("TAB_IMX").set("CTA_ISN", 6).set("IMO_ISN", 21);
    rows().property(20);
    rows().property(21).set("IMO_DES_INSC_IPTU", "123").set("CDM_ISN", 2);
    rows().row("TAB_IMC").set("IMO_ISN", 21).set("CAR_ISN", 1);
    rows().row("TAB_IMI").set("IMO_ISN", 21).set("IMI_NOM", "a.jpg");

    // Starts from a menu with two foreign entries, which must vanish, and builds it twice. A build
    // that appended instead of replacing would fail the comparison.
    auto menuDe = [](clPai &no) {
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("velho 1"));
        menu->addAction(QStringLiteral("velho 2"));
        no.MontaMenu(menu.get());
        const QStringList primeira = entradas(*menu);
        no.MontaMenu(menu.get());                  // rebuilt: the same entries, no duplicates
        EXPECT_EQ(entradas(*menu), primeira);
        return primeira.join(QStringLiteral("; "));
    };
    // The nodes get nothing but their key, so the entries depend on the rows in the database and
    // not on fields of the object.
    auto pessoa = [&](int isn) { clPessoa p; p.Isn = isn; return menuDe(p); };
    auto contrato = [&](int isn) { clContrato c; c.Isn = isn; return menuDe(c); };
    auto adm = [&](int isn) { clContratoAd c; c.Isn = isn; return menuDe(c); };
    auto imovel = [&](int isn) { clImovel i; i.Isn = isn; return menuDe(i); };
    auto reserva = [&] { clReserva r; r.Isn = 1; return menuDe(r); };
    // The number after "=" is the editor's page, not the position in the menu. It stays the same
    // when entries are left out: the bare administration contract goes from 0 straight to 6. No
    // rental contract here offers page 4.
    expectCases({
        {"natural person", [&] { return pessoa(7); }, "Dados Gerais=0; Dados da Pessoa Física=1"},
        {"natural person with spouse", [&] { return pessoa(8); },
         "Dados Gerais=0; Dados da Pessoa Física=1; Dados do Cônjuge=3"},
        {"legal person", [&] { return pessoa(9); }, "Dados Gerais=0; Dados da Pessoa Jurídica=2"},
        {"contract", [&] { return contrato(3); },
         "Dados Gerais=0; Inquilinos do contrato=1; Imóveis do contrato=2; Dados de fiança do contrato=5; "
         "Responsabilidade por Encargos=6; Parâmetros financeiros do contrato=7; Parcelas de aluguel=8; "
         "Geração do Contrato=9"},
        {"contract with excluded properties", [&] { return contrato(4); },
         "Dados Gerais=0; Inquilinos do contrato=1; Imóveis do contrato=2; Imóveis excluídos do contrato=3; "
         "Dados de fiança do contrato=5; Responsabilidade por Encargos=6; Parâmetros financeiros do contrato=7; "
         "Parcelas de aluguel=8; Geração do Contrato=9"},
        {"bare administration contract", [&] { return adm(5); }, "Dados Gerais=0; Geração do Contrato=6"},
        {"administration contract", [&] { return adm(6); },
         "Dados Gerais=0; Imóveis=3; Imóveis excluídos=4; Proprietários=5; Geração do Contrato=6"},
        {"bare property", [&] { return imovel(20); }, "Dados gerais=0; Dados complementares=1; Croqui=3"},
        {"property", [&] { return imovel(21); },
         "Dados gerais=0; Dados complementares=1; Croqui=3; Dados para IPTU=4; Dados de condominio=5; "
         "Características=6; Imagens do Imóvel=7"},
        {"reservation", [&] { return reserva(); }, "Dados Gerais=1"},
    });

    // Keys have no submenu: the menu stays as it was.
    QMenu chaves;
    chaves.addAction(QStringLiteral("a"));
    chaves.addAction(QStringLiteral("b"));
    // This node has no key and no rows, so the check is only that MontaMenu leaves the two
    // existing entries alone.
    clChave c;
    c.MontaMenu(&chaves);
    EXPECT_EQ(entradas(chaves), (QStringList{QStringLiteral("a=0"), QStringLiteral("b=0")}));
    // An empty menu gets its first entry.
    QMenu vazio;
    clPessoa p;
    p.Isn = 7;
    p.MontaMenu(&vazio);
    EXPECT_EQ(entradas(vazio).first(), QStringLiteral("Dados Gerais=0"));
}

TEST_F(NodeProtocolDbTest, AClickOpensTheEditorAtTheEntrysPageWithinEachClassRange)
{
    struct Caso { const char *oque; std::function<clPai *()> no; int tag; int pagina; };
    std::vector<std::unique_ptr<clPai>> nos;
    // Hands the new node to the list, which owns it until the test ends, and gives it key 5, which
    // the editor must receive.
    auto novo = [&](clPai *p) { p->Isn = 5; nos.emplace_back(p); return p; };
    // Each class accepts tags up to its own last page: 3 for people, 10 for contracts, 6 for
    // administration contracts, 7 for properties. The tags tried outside the range open page 0
    // instead of failing. A reservation opens page 0 although its menu entry carries 1.
    const Caso casos[] = {
        {"person 3", [&] { return novo(new clPessoa); }, 3, 3},
        {"person 4 out of range", [&] { return novo(new clPessoa); }, 4, 0},
        {"contract 4, never offered", [&] { return novo(new clContrato); }, 4, 4},
        {"contract 10", [&] { return novo(new clContrato); }, 10, 10},
        {"contract 11", [&] { return novo(new clContrato); }, 11, 0},
        {"administration contract 6", [&] { return novo(new clContratoAd); }, 6, 6},
        {"administration contract 7", [&] { return novo(new clContratoAd); }, 7, 0},
        {"property 7", [&] { return novo(new clImovel); }, 7, 7},
        {"property 8", [&] { return novo(new clImovel); }, 8, 0},
        {"property -1", [&] { return novo(new clImovel); }, -1, 0},
        {"reservation always 0", [&] { return novo(new clReserva); }, 1, 0},
    };
    for (const Caso &c : casos) {
        QAction acao;
        acao.setData(c.tag);
        abertos.clear();
        c.no()->ExecutaItemMenu(&acao);
        // Stops the test when no editor opened, because back() on an empty vector is undefined.
        ASSERT_EQ(abertos.size(), 1u) << c.oque;
        EXPECT_EQ(abertos.back().pedido.pagina, c.pagina) << c.oque;
        EXPECT_EQ(abertos.back().pedido.chave, 5) << c.oque;
    }

    // Through the menu itself: the entry's Tag is the page.
    clImovel imovel;
    imovel.Isn = 21;
    QMenu menu;
    imovel.MontaMenu(&menu);
    // Here the click goes through the action's own signal, so this also proves that MontaMenu
    // connects its entries and not just that they carry the right number.
    EXPECT_EQ(clica(menu, QStringLiteral("Croqui")), 3);
    EXPECT_EQ(clica(menu, QStringLiteral("Dados gerais")), 0);
    EXPECT_EQ(abertos.back().janela, QStringLiteral("TfrmAssCadImo"));
}

TEST_F(NodeProtocolDbTest, EachNodeHandsItsEditorTheKeyModeAndSwitches)
{
    clContrato contrato;
    contrato.Isn = 3;
    // A direct call passes the page on as it is, so 13 arrives as 13, whereas the menu path turns
    // 11 into 0. With 13 the special switch is on, and with 2 it is off.
    contrato.AbreCadastro(13);
    contrato.AbreCadastro(2);
    clContratoAd adm;
    adm.Isn = 6;
    // For administration contracts page 7 turns on the special switch. It is the first one beyond
    // the range the menu accepts.
    adm.AbreCadastro(7);
    adm.AbreCadastro(3);
    clReserva valida;
    valida.Isn = 9;
    valida.Status = 1;
    // The requested page 5 is dropped: reservations open at 0. Status 1 gives mode 1.
    valida.AbreCadastro(5);
    clReserva cancelada;
    cancelada.Isn = 10;
    // The status was never set and is therefore 0, cancelled, which gives mode 4 instead of 1.
    cancelada.AbreCadastro(0);
    clPessoa pessoa;
    pessoa.Isn = 7;
    pessoa.AbreCadastro(1);
    clChave chave;
    chave.AbreCadastro(1);   // no editor

    struct Esperado { const char *janela; int chave, pagina, modo; bool especial, leitura; };
    const Esperado esperados[] = {
        {"TFRASSCONLV", 3, 13, 1, true, false},  {"TFRASSCONLV", 3, 2, 1, false, false},
        {"TFR_AssConAd", 6, 7, 1, true, false},  {"TFR_AssConAd", 6, 3, 1, false, false},
        {"TfrmCadastroReservasImoveis", 9, 0, 1, false, false},
        {"TfrmCadastroReservasImoveis", 10, 0, 4, false, false},
        {"TFR_CADPES", 7, 1, 1, false, false},
    };
    // Eight calls but seven requests, since the key node opens nothing. The ASSERT also keeps the
    // loop within the bounds of both lists.
    ASSERT_EQ(abertos.size(), std::size(esperados));
    for (size_t i = 0; i < abertos.size(); ++i) {
        const Esperado &e = esperados[i];
        const PedidoCadastro &p = abertos[i].pedido;
        EXPECT_EQ(abertos[i].janela, QString::fromLatin1(e.janela)) << i;
        EXPECT_EQ(p.chave, e.chave) << i;
        EXPECT_EQ(p.pagina, e.pagina) << i;
        EXPECT_EQ(p.modo, e.modo) << i;
        EXPECT_EQ(p.modoEspecial, e.especial) << i;
        EXPECT_EQ(p.somenteLeitura, e.leitura) << i;
    }
    EXPECT_TRUE(recorder->empty());
}

TEST_F(NodeProtocolDbTest, RightsDecideWhetherAndHowThePersonEditorOpens)
{
    // The names in FUN_NOM tie a right to an editor: one for viewing people and one for each
    // editor. TAB_USF below grants them to a user.
    execAll({"INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'XPERMISSAOVISUALIZACAOPESSOAS', 'Ver pessoas')",
             "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (2, 'TFR_CADPES', 'Cadastro de pessoas')",
             "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (3, 'TFRASSCONLV', 'Contratos')"});
    // Person 2 is user 12, neither director nor supervisor, so only the TAB_USF rows count. The
    // grants below are keyed by that 12 and not by the person.
    gPesIsnUsuario = 2;
    clPessoa pessoa;
    pessoa.Isn = 7;

    pessoa.AbreCadastro(0);                  // no right: the denial of the editor's right
    EXPECT_TRUE(abertos.empty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The quoted name is the FUN_OBS text of the editor's right in capitals, not the one of the
    // viewing right.
    EXPECT_EQ(recorder->last().text, QStringLiteral("Você não tem autorização para acessar \"CADASTRO DE PESSOAS \""));

    recorder->clear();
    exec(QStringLiteral("INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 12, 1)"));
    pessoa.AbreCadastro(0);                  // may only look: read-only, nothing said
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_TRUE(abertos.back().pedido.somenteLeitura);
    EXPECT_TRUE(recorder->empty());

    // The viewing right is still there, but the editor's right outranks it and the window opens
    // for editing. The new row takes effect at the next opening, without signing in again.
    exec(QStringLiteral("INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (2, 12, 2)"));
    pessoa.AbreCadastro(0);
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_FALSE(abertos.back().pedido.somenteLeitura);

    clImovel imovel;                          // no right to the property assistant
    imovel.AbreCadastro(0);
    // Still the two openings from before: the property editor was refused, with a message.
    EXPECT_EQ(abertos.size(), 2u);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
}

TEST_F(NodeProtocolDbTest, AnEditorNotInThisProgramIsSaidSoAndAFailingOneIsReportedFromTheMenu)
{
    // Takes out the handler that SetUp registered, as in a program built without this module.
    fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"), {});
    clImovel imovel;
    imovel.Isn = 21;
    imovel.AbreCadastro(1);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Imóveis não está disponível neste programa."));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);

    // Registering a name again replaces what was there, here with an editor that fails while
    // opening.
    fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"),
                       [](const PedidoCadastro &) { throw std::runtime_error("janela quebrada"); });
    EXPECT_THROW(imovel.AbreCadastro(1), std::runtime_error);   // called directly: the window reports
    recorder->clear();
    QAction acao;
    acao.setData(1);
    // ExecutaItemMenu catches what AbreCadastro lets through. The user sees only the general
    // sentence, while the exception's own text goes to the log.
    imovel.ExecutaItemMenu(&acao);                               // from the menu: reported here
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro editando item selecionado"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro editando item selecionado janela quebrada")));
}

TEST_F(NodeProtocolDbTest, DeletesTakeTheirCompanionRowsAndLogTheKey)
{
    rows().person(7);
    // The two properties belong to different administration contracts and both have keys. Deleting
    // contract 6 may take the keys of 20 but not those of 21.
    rows().property(20).adminContract(6);
    rows().property(21).adminContract(5);
    rows().adminContract(6);
    rows().adminContract(5);
    rows().keys(20);
    rows().keys(21);
    rows().contract(3);
    rows().row("TAB_CRM").set("CRM_ISN", 1).set("CON_ISN", 3);
    rows().reservation(4).property(20);

    clPessoa pessoa;
    pessoa.Isn = 7;
    pessoa.ExcluiRegistro();
    clContrato contrato;
    contrato.Isn = 3;
    contrato.ExcluiRegistro();
    clContratoAd adm;
    adm.Isn = 6;
    adm.ExcluiRegistro();
    clImovel imovel;
    imovel.Isn = 21;
    // The keys of property 21 are still expected below, so deleting a property does not take its
    // key record along.
    imovel.ExcluiRegistro();
    clReserva reserva;
    reserva.Isn = 4;
    reserva.ExcluiRegistro();
    clChave chave;
    // A key node deletes nothing. One row remains in TAB_CHV, and that is what the check for 21
    // relies on.
    chave.ExcluiRegistro();

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PES WHERE PES_ISN = 7"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CON"), "0");
    // The CRM process outlives the contract: its CON_ISN is set to null instead of the row being
    // deleted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CRM WHERE CON_ISN IS NULL"), "1");   // detached, kept
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CTA"), "1");
    EXPECT_EQ(scalar("SELECT IMO_ISN FROM TAB_CHV"), "21");                        // only the contract's keys
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 21"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_RES"), "0");
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Exclusao de pessoa .. 7")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Exclusao de contrato de loc. 3")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Exclusao de contrato de adm. 6")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Exclusao de imovel.. 21")));
}

TEST_F(NodeProtocolDbTest, ADeleteRefusedHalfWayLeavesEveryRowInPlace)
{
    rows().property(20).adminContract(6);
    rows().adminContract(6);
    rows().keys(20);
    rows().contract(3);
    rows().row("TAB_CRM").set("CRM_ISN", 1).set("CON_ISN", 3);
    // The second statement of each delete cannot run: its table is gone.
    const auto semCon = semTabela(QStringLiteral("TAB_CON"));
    // With TAB_CTA out of reach, the delete of the administration contract fails after the
    // statement that removes the keys.
    const auto semCta = semTabela(QStringLiteral("TAB_CTA"));

    clContrato contrato;
    contrato.Isn = 3;
    // The CRM link is cleared first and the contract deleted second. When the second statement
    // fails, the link has to be rolled back, and the error still reaches the caller.
    EXPECT_THROW(contrato.ExcluiRegistro(), DbError);
    EXPECT_EQ(scalar("SELECT CON_ISN FROM TAB_CRM WHERE CRM_ISN = 1"), "3");       // the CRM link stays

    clContratoAd adm;
    adm.Isn = 6;
    EXPECT_THROW(adm.ExcluiRegistro(), DbError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CHV"), "1");                         // the keys stay
    EXPECT_FALSE(db().inTransaction());
    // The log line must come after the delete has gone through; written earlier, it would claim a
    // delete that was rolled back.
    EXPECT_FALSE(logText().contains(QStringLiteral("Exclusao")));                   // nothing logged

    // Inside the caller's transaction the delete neither commits nor rolls back.
    db().startTransaction();
    clImovel imovel;
    imovel.Isn = 20;
    imovel.ExcluiRegistro();
    // The transaction belongs to the caller and must still be open after the delete. The rollback
    // then brings the property back, which it could not do if ExcluiRegistro had committed.
    EXPECT_TRUE(db().inTransaction());
    db().rollback();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO"), "1");
}
