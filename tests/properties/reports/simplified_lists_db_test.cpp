// The simplified property lists: model 1 over the search's result query with its filter
// summary, and the lists that walk the result tree (model 2, by m2, with the suspension
// reason, with the condominium's data).

#include "report_tree_fixture.h"

#include "platform/db/dataset.h"
#include "properties/reports/simplified_lists.h"

namespace {

// The amount is written with a decimal point, "700.5", while the reports print it as "700,50". The
// result of parse is dereferenced without a check, so pass only text that it can read as an
// amount.
Currency reais(const char *v)
{
    return *Currency::parse(QString::fromLatin1(v));
}

TEST(DescrevePeriodoTest, EachCombinationOfBlankEdits)
{
    // A date edit left blank still holds its separators and spaces, so blank means this text and
    // not an empty string.
    const QString vazia = QStringLiteral("  /  /    ");
    struct Caso { QString inicio, fim, esperado; };
    const Caso casos[] = {
        {vazia, vazia, QStringLiteral("Todos Cadastrados")},
        {vazia, QStringLiteral("31/01/2026"), QStringLiteral("Todos Cadastrados até 31/01/2026")},
        {QStringLiteral("01/01/2026"), vazia, QStringLiteral("Todos Cadastrados após 01/01/2026")},
        {QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"),
         QStringLiteral("Todos Cadastrados entre 01/01/2026 e 31/01/2026")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DescrevePeriodo(c.inicio, c.fim), c.esperado) << c.inicio.toStdString() << c.fim.toStdString();
}

// The open query is shared state: a test inserts its rows, calls consulta() and then points a
// report's QR_LOC at resultado. The tests of the tree lists leave it unopened and use the
// inherited tree instead.
class SimplifiedListsDbTest : public ArvoreRelatorioDbTest
{
protected:
    // Call this after the rows are in. The LEFT JOIN keeps a property that has no type, and the
    // ORDER BY fixes the order of the detail texts the tests compare.
    void consulta()
    {
        resultado.sql(QStringLiteral(
            "SELECT IMO.IMO_ISN, IMO.CTA_ISN, TIM.TIM_DES, IMO.IMO_VAL_ALU, IMO.IMO_VAL_VEN, "
            "IMO.IMO_DES_LOG AS Endereco FROM TAB_IMO IMO LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
            "ORDER BY IMO.IMO_ISN"));
        resultado.open();
    }
    void TearDown() override
    {
        // The query is closed before the base fixture takes down what it set up, so no cursor is
        // still open at that point.
        resultado.close();
        ArvoreRelatorioDbTest::TearDown();
    }
    DataSet resultado;
};

TEST_F(SimplifiedListsDbTest, ModelOnePrintsEveryRowOfTheQueryWithRentsAndFilterSummary)
{
    rows().person(1).name("MARIA");
    rows().person(2).name("ANTONIO");
    // Two owners share the contract half and half. The detail expects ANTONIO alone, although
    // MARIA has the lower number and was added first.
    rows().adminContract(7).owner(1, 50).owner(2, 50);
    rows().property(1).street("RUA A").type(1).rent(reais("1500")).set("IMO_VAL_VEN", reais("90000")).adminContract(7);
    rows().property(2).street("RUA B").type(1).rent(reais("700.5"));
    consulta();
    // The tree shows none of the rows (as after the search's post-filters): model 1 still
    // prints them all.
    TFrmrelImoveisSmplificado r;
    // The report reads the fixture's dataset through a pointer, so resultado must stay open until
    // Paginas() has returned.
    r.QR_LOC = &resultado;
    r.Filtros.ocorrencia = 3;
    r.Filtros.proprietario = QStringLiteral("< TODOS >");
    r.Filtros.alugado = true;
    r.Filtros.suspenso = true;
    r.Filtros.bairro = QStringLiteral("CENTRO");
    const report::PageModel m = r.Paginas();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = textosPaginas(m);
    EXPECT_TRUE(t.contains(QStringLiteral("Valor")));
    EXPECT_TRUE(t.contains(QStringLiteral("[ Restrições da Consulta ]")));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Ocorrências :")), QStringLiteral("Contratado"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Situação :")), QStringLiteral("Alugado ;Suspenso ;"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Localização :")), QStringLiteral("Bairro : CENTRO ; "));
    // The three roles are printed even when blank. The spacing differs between them, two spaces
    // after "Inquilino :" and one after "Fiador :", and the comparison is exact.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Pessoa :")),
              QStringLiteral("Proprietário : < TODOS > ; Inquilino :  ; Fiador : ; "));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Periodo de Ocorrências :")), QStringLiteral("Todos Cadastrados"));
    const QStringList det = textosDetalhe(m);
    // Four texts a row: street, type, owner, value. Property 2 has no administration contract, so
    // its owner is an empty text that still takes its place in the list.
    EXPECT_EQ(det, (QStringList{QStringLiteral("RUA A"), QStringLiteral("CASA"), QStringLiteral("ANTONIO"),
                                QStringLiteral("1.500,00"), QStringLiteral("RUA B"), QStringLiteral("CASA"), QString(),
                                QStringLiteral("700,50")}));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Total de Imóveis :")), QStringLiteral("000002"));
    // 1.500,00 + 700,50 = 2.200,50.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Total de Aluguéis:")), QStringLiteral("2.200,50"));

    TFrmrelImoveisSmplificado venda;
    // The same open dataset serves a second report. Its totals come out right only if Paginas()
    // starts from the first row again and not from where the first report stopped.
    venda.QR_LOC = &resultado;
    // Value 2 changes both the column's heading and its source: the detail now shows IMO_VAL_VEN,
    // 90000 for property 1, in place of the rent.
    venda.TipoValor = 2;
    const report::PageModel v = venda.Paginas();
    EXPECT_TRUE(textosPaginas(v).contains(QStringLiteral("Valor Venda")));
    EXPECT_TRUE(textosDetalhe(v).contains(QStringLiteral("90.000,00")));
    // The rent total adds the rents whatever the column shows.
    EXPECT_EQ(aposRotulo(v, QStringLiteral("Total de Aluguéis:")), QStringLiteral("2.200,50"));
    EXPECT_EQ(aposRotulo(v, QStringLiteral("Ocorrências :")), QStringLiteral("< Nenhuma Ocorrência Selecionada >"));
}

TEST_F(SimplifiedListsDbTest, ModelOneWithAnEmptyQueryPrintsNothing)
{
    // The query is open but has no rows, as no property was inserted. The report then gives no
    // page at all, not a page with headings and zero totals.
    consulta();
    TFrmrelImoveisSmplificado r;
    r.QR_LOC = &resultado;
    EXPECT_TRUE(r.Paginas().pages.isEmpty());
}

TEST_F(SimplifiedListsDbTest, ModelTwoShowsTheRegisteredRentWithoutAddingIt)
{
    // Contract 11 has a rent of 1500 while property 1 is registered with 1000. The row and the
    // total must show the contract's 1500; property 2 has no contract, so its row falls back to
    // the registered 800, which stays out of the total.
    contratoFixo(11, 1, reais("1500"));
    imovel(1, QStringLiteral("DAS FLORES"), reais("1000"), Currency(), 11);
    imovel(2, QStringLiteral("DOS IPES"), reais("800"));
    // Opens the groups below the first property, so the tree has nodes that are not properties.
    // The list must still have two rows.
    abreGrupos(0);
    TfrmRelImoSimplificado2 r;
    r.ArvoreImoveis = &arvore;
    // The count is handed to the report as text, already padded to six digits: "2" prints as
    // "000002".
    r.TotalImoveis = fgTotalPorContador(QStringLiteral("2"));
    const report::PageModel m = r.Paginas();
    ASSERT_EQ(r.Linhas().size(), 2);
    EXPECT_EQ(r.Linhas().at(0).imovel, QStringLiteral("CS - DAS FLORES, 10 - CENTRO"));
    EXPECT_EQ(r.Linhas().at(0).aluguel, QStringLiteral("1.500,00"));
    EXPECT_EQ(r.Linhas().at(1).aluguel, QStringLiteral("800,00"));
    EXPECT_EQ(r.Linhas().at(1).garantido, QStringLiteral("Não"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Total de alugueis......:")), QStringLiteral("1.500,00"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Total de Imóveis :")), QStringLiteral("000002"));
    EXPECT_TRUE(textosPaginas(m).contains(QStringLiteral("Relatório de Imóveis")));
}

TEST_F(SimplifiedListsDbTest, ModelTwoVacantDays)
{
    // The current date is an argument, so the expected days do not depend on the day the test
    // runs. The second case counts from 31 January to 15 March 2026: 28 days of February and 15 of
    // March, 43.
    const QDate hoje(2026, 3, 15);
    const QDateTime nada;
    const QDateTime locado(QDate(2026, 2, 10), QTime(0, 0));
    const QDateTime devolvido(QDate(2026, 1, 31), QTime(0, 0));
    const QDateTime entrada(QDate(2026, 1, 1), QTime(0, 0));
    struct Caso { QDateTime l, d, e; double dias; };
    const Caso casos[] = {
        {locado, devolvido, entrada, 10},   // L - D
        {nada, devolvido, entrada, 43},     // server date - D
        {locado, nada, entrada, 40},        // L - E
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(TfrmRelImoSimplificado2::DiasDesocupacao(1, c.l, c.d, c.e, hoje), c.dias);
}

TEST_F(SimplifiedListsDbTest, ByM2AreaZeroAndMeansOverTheProperties)
{
    imovel(1, QStringLiteral("DAS FLORES"), reais("1000"), reais("50"));
    imovel(2, QStringLiteral("DOS IPES"), reais("600"), Currency());
    abreGrupos(0);
    abreGrupos(1);
    TfrmRelImoSimplificadoPorM2 r;
    r.ArvoreImoveis = &arvore;
    r.TotalImoveis = fgTotalPorContador(QStringLiteral("2"));
    const report::PageModel m = r.Paginas();
    // A property with area zero gets a fixed quotient instead of a division by zero. Its text is
    // "0.00" with a point, unlike the "0,00" of the area beside it.
    EXPECT_EQ(textosDetalhe(m), (QStringList{QStringLiteral("CS - DAS FLORES, 10 - CENTRO"), QStringLiteral("1.000,00"),
                                             QStringLiteral("50,00"), QStringLiteral("20,00"),
                                             QStringLiteral("CS - DOS IPES, 10 - CENTRO"), QStringLiteral("600,00"),
                                             QStringLiteral("0,00"), QStringLiteral("0.00")}));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Soma dos aluguéis ..........:")), QStringLiteral("1.600,00"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Soma das áreas .............:")), QStringLiteral("50,00"));
    // The sum of the rents over the sum of the areas, 1600 / 50 = 32, not the mean of the rows'
    // quotients, which would be (20 + 0) / 2 = 10.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Somas dos alugueis pela soma das áreas.......:")), QStringLiteral("32,00"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Qtde de Imóveis:")), QStringLiteral("000002"));
    // Two properties, whatever groups are open below them.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Valor médio de aluguéis:")), QStringLiteral("800,00"));
    // The property without area still counts in the divisor: 50 / 2 = 25.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Média de Área:")), QStringLiteral("25,00"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Média de Aluguel p/Área:")), QStringLiteral("32,00"));
}

TEST_F(SimplifiedListsDbTest, ByM2WithoutAreaPrintsZeroQuotients)
{
    // With a single property of area zero the sum of the areas is zero too, so both quotients of
    // the summary have to avoid the division.
    imovel(1, QStringLiteral("DAS FLORES"), reais("1000"), Currency());
    TfrmRelImoSimplificadoPorM2 r;
    r.ArvoreImoveis = &arvore;
    const report::PageModel m = r.Paginas();
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Somas dos alugueis pela soma das áreas.......:")), QStringLiteral("0,00"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Média de Aluguel p/Área:")), QStringLiteral("0,00"));
}

TEST_F(SimplifiedListsDbTest, CondominiumColumnsBlankWithoutCondominium)
{
    exec(QStringLiteral("INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, CDM_NOM_SIND, CDM_DES_FON_1) "
                        "VALUES (5, 'EDIFICIO SOL', 'JOANA', '')"));
    // The helper hands back the node's data, so the condominium can be set after the node is made,
    // as long as that happens before Paginas().
    imovel(1, QStringLiteral("DAS FLORES")).Condominio = 5;
    imovel(2, QStringLiteral("DOS IPES"));
    TfrmRelImoSimplificadoComDadosCondominio r;
    r.ArvoreImoveis = &arvore;
    r.TotalImoveis = QStringLiteral("000002");
    const QStringList det = textosDetalhe(r.Paginas());
    // Six texts a property. Index 6 is the address of the second one, so mid(7) holds its five
    // condominium columns, present but empty.
    ASSERT_EQ(det.size(), 12);
    EXPECT_EQ(det.at(1), QStringLiteral("EDIFICIO SOL"));
    EXPECT_EQ(det.at(4), QStringLiteral("JOANA"));
    EXPECT_EQ(det.mid(7), (QStringList{QString(), QString(), QString(), QString(), QString()}));
}

TEST_F(SimplifiedListsDbTest, SuspensionListAddsOnlyCurrentRents)
{
    contratoFixo(11, 1, reais("1500"));
    imovel(1, QStringLiteral("DAS FLORES"), reais("1000"), Currency(), 11);
    imovel(2, QStringLiteral("DOS IPES"), reais("800"));
    TfrmRelImoSimplificadoComMotivoSuspensao r;
    r.ArvoreImoveis = &arvore;
    r.TotalImoveis = QStringLiteral("000002");
    const report::PageModel m = r.Paginas();
    EXPECT_TRUE(textosDetalhe(m).contains(QStringLiteral("800,00")));
    // The 800 of the property without a contract is printed in its row but left out here; adding
    // it would give 2.300,00.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Total de aluguel.:")), QStringLiteral("1.500,00"));
}

} // namespace
