// The people search's statements run on the database: a small agency of six people and,
// for each criterion, the people it finds.

#include "support/db_fixture.h"
#include "people/search/people_criteria.h"

#include <QSet>
#include <functional>

namespace {

// SetUp stores the people and each test compares the set of PES_ISN values that encontra returns
// with the set it expects. Many entries of kBuscas rest on the same rows, so changing one value
// here can move a person in or out of several searches at once.
class PeopleCriteriaDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before any row is written through it. Places then run from
        // country to state to locality to district, each naming the one above: district 40 lies in
        // locality 10, state 20, country 30.
        DbTest::SetUp();
        rows().row("TAB_PAI").set("PAI_ISN", 30).set("PAI_NOM", "BRASIL");
        rows().row("TAB_PAI").set("PAI_ISN", 31).set("PAI_NOM", "ARGENTINA");
        rows().row("TAB_EST").set("EST_ISN", 20).set("EST_NOM", "CEARA").set("PAI_ISN", 30);
        rows().row("TAB_EST").set("EST_ISN", 21).set("EST_NOM", "SANTA FE").set("PAI_ISN", 31);
        rows().row("TAB_LOC").set("LOC_ISN", 10).set("LOC_NOM", "FORTALEZA").set("EST_ISN", 20);
        rows().row("TAB_LOC").set("LOC_ISN", 11).set("LOC_NOM", "ROSARIO").set("EST_ISN", 21);
        rows().row("TAB_BAI").set("BAI_ISN", 40).set("BAI_NOM_ABR", "ALDEOTA").set("LOC_ISN", 10);
        // Persons 1 and 3 both have an activity, but ATC_TIP_SUB_TRIB is 1 for activity 5 and 0
        // for activity 6, so the tax substitute search must find 1 and leave 3 out.
        rows().row("TAB_ATC").set("ATC_ISN", 5).set("ATC_NOM", "COMERCIO").set("ATC_TIP_SUB_TRIB", 1);
        rows().row("TAB_ATC").set("ATC_ISN", 6).set("ATC_NOM", "SERVICOS").set("ATC_TIP_SUB_TRIB", 0);

        // 1: a tenant with a month of grace days, attorney 2 and estate executor 4.
        rows().person(1).name("ANA SILVA").cpf("11111111111").locality(10).district(40).street("RUA DAS FLORES")
            .set("ATC_ISN", 5).set("PES_DES_MAIL", "ana@exemplo.com.br").set("PES_TIP_NEG_SPC", 0).set("PES_TIP_NEG_SRS", 0)
            .detail("ECV_ISN", 1).detail("PRF_ISN", 2).detail("PEF_DAT_NASC", QDate(1980, 5, 10))
            .detail("PES_ISN_PROC", 2).detail("PES_ISN_INV", 4);
        // 2: a registration being written, a guarantor, on the Serasa list.
        rows().person(2).name("BRUNO SOUZA").cpf("22222222222").locality(11).set("PES_STA", 0)
            .set("PES_TIP_NEG_SRS", 1).set("PES_TIP_NEG_SPC", 0);
        // 3: a company that owns, with an extra commission and owner statements.
        rows().person(3).name("CASA LTDA").cnpj("33333333000133").set("ATC_ISN", 6).set("PES_DES_MAIL", " ")
            .set("PES_TIP_NEG_SPC", 1).set("PES_TIP_NEG_SRS", 1);
        // 4: a user (employee and manager) married to CPF 444.444.444-44.
        rows().person(4).name("DIEGO ALVES").cpf("44455566677").set("PES_DES_MAIL", "d@x.com").set("PES_TIP_NEG_SRS", 0)
            .spouse("JULIA ALVES", {{"CJG_NUM_CPF", "44444444444"}});
        // 5: an estate, condominium administrator, tenant without grace at branch 2.
        rows().person(5).name("ESPOLIO DE EVA").cpf("55555555555").detail("PEF_TIP_ESP", 1)
            .detail("PEF_DAT_NASC", QDate(1950, 12, 1));
        // 6: a CPF kept on a legal person; a contract still being written.
        rows().person(6).name("FABIO LIMA").cnpj("66666666666");

        // Property 500 is given no branch here. The search for branch 0 accepts a FIL_ISN_ADM of 0
        // or null, while 501 answers to branch 2.
        rows().property(500);
        rows().property(501).set("FIL_ISN_ADM", 2);
        // Group 7 holds property 500, which leads to person 1 through the unit of contract 100.
        rows().row("TAB_IDC").set("IDC_ISN", 1).set("CND_ISN", 7).set("IMO_ISN", 500);
        // Grace is kept in two columns. With 10 in CON_QTD_DIA_CAR and 0 in CON_NUM_DIA_CAR,
        // person 1 answers to the search by number of days and not to the one by day.
        rows().contract(100).tenant(1).guarantor(2).unit(500).set("CON_DAT_APR", QDate(2025, 3, 1))
            .proposalDate(QDate(2025, 2, 1)).set("CON_QTD_DIA_CAR", 10).set("CON_NUM_DIA_CAR", 0);
        // Both dates fall in 2024, so a period inside 2025 leaves person 5 out and one open from
        // 2024 finds both tenants. No grace is set, which makes 5 the answer to the search without
        // grace.
        rows().contract(101).tenant(5).unit(501).set("CON_DAT_APR", QDate(2024, 6, 1)).proposalDate(QDate(2024, 5, 1));
        // The proposal date equals that of contract 100, so the date alone would let person 6 into
        // the first quarter's proposals. Status 0 is what keeps them out, there and among the
        // tenants.
        rows().contract(102).tenant(6).status(0).proposalDate(QDate(2025, 2, 1));

        // Approval on 15 January lies after the start of the period open from 10 January and
        // beyond the end of the one that closes on 1 January.
        rows().adminContract(200).owner(3).property(500).set("CTA_DAT_APR", QDate(2025, 1, 15));
        rows().row("TAB_CEX").set("CEX_ISN", 1).set("CTA_ISN", 200).set("CEX_NUM_PAR", 1);
        // The owner's branch comes from FIL_ISN in this row, not from the property: person 3 owns
        // property 500 and is still found under branch 2.
        rows().row("TAB_PRO").set("PRO_ISN", 1).set("PES_ISN", 3).set("TRE_ISN", 3).set("FIL_ISN", 2);
        rows().receipt(1).set("REP_TIP", 1).set("PES_ISN", 3).set("REP_DAT_VEN", QDate(2025, 6, 10))
            .set("REP_VAL", Currency::fromUnits(1500));
        rows().row("TAB_USU").set("USU_ISN", 1).set("PES_ISN", 4).set("USU_NOM", "DIEGO").set("USU_TIP_USU_FUN", 1)
            .set("USU_TIP_USU_GER", 1).set("USU_TIP_USU_VIS", 0);
        rows().row("TAB_CDM").set("CDM_ISN", 1).set("CDM_NOM", "ED. SOL").set("PES_ISN", 5);
    }

    // Builds the statement for the criteria, runs it and returns the PES_ISN values found. The
    // condition is the caller's own text, added to that of the criteria; empty means none.
    QSet<int> encontra(const CriteriosPessoas &c, const QString &condicao = {})
    {
        const auto consulta = fgMontaConsultaPessoas(fgSqlBaseConsultaPessoas(), {}, condicao, c);
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // here and an empty set returned. An entry that expects nobody therefore still fails when
        // no statement was built.
        EXPECT_TRUE(consulta.has_value());
        if (!consulta)
            return {};
        Query q;
        q.sql(consulta->texto + QStringLiteral("\n Order By PES.PES_NOM"));
        consulta->aplicaParametros(q);
        q.open();
        QSet<int> pessoas;
        for (; !q.eof(); q.next()) {
            // A set would silently absorb a repeated person, so the check has to come before the
            // insert. It guards against a join that multiplies the rows of one person.
            EXPECT_FALSE(pessoas.contains(q.field("PES_ISN").asInteger())) << "a person found twice";
            pessoas.insert(q.field("PES_ISN").asInteger());
        }
        return pessoas;
    }
};

using Ajuste = std::function<void(CriteriosPessoas &)>;

// One search: a label shown when it fails, a change applied to default criteria, and the exact set
// of people expected.
struct Busca
{
    const char *nome;
    Ajuste ajuste;
    QSet<int> pessoas;
};

FuncoesPessoa so(FuncaoPessoa f)
{
    return CriteriosPessoas::apenas(f);
}

const QSet<int> kTodos{1, 2, 3, 4, 5, 6};

// Entries are independent, since each starts from fresh criteria. Default functions filter
// nothing, whereas a cleared set finds nobody. Places are reached by inner joins, so people
// without a locality drop out of the state and country searches. A mail of one blank, as person 3
// has, counts as empty.
const Busca kBuscas[] = {
    {"nada", [](CriteriosPessoas &) {}, kTodos},
    {"nome", [](CriteriosPessoas &c) { c.nome = "ANA"; }, {1}},
    {"nome de brancos", [](CriteriosPessoas &c) { c.nome = "  "; }, kTodos},
    {"física", [](CriteriosPessoas &c) { c.tipoPessoa = kTipoPessoaFisica; }, {1, 2, 4, 5}},
    {"física por CPF, seja qual for o tipo",
     [](CriteriosPessoas &c) {
         // A number replaces the test on the type instead of adding to it. Person 6 is stored as a
         // legal person, so keeping both conditions would find nobody.
         c.tipoPessoa = kTipoPessoaFisica;
         c.numeroCpfCgc = "66666666666";
     },
     {6}},
    {"jurídica", [](CriteriosPessoas &c) { c.tipoPessoa = kTipoPessoaJuridica; }, {3, 6}},
    {"jurídica por CNPJ",
     [](CriteriosPessoas &c) {
         c.tipoPessoa = kTipoPessoaJuridica;
         c.numeroCpfCgc = "33333333000133";
     },
     {3}},
    {"estado civil", [](CriteriosPessoas &c) { c.estadoCivil = 1; }, {1}},
    {"profissão", [](CriteriosPessoas &c) { c.profissao = 2; }, {1}},
    {"atividade", [](CriteriosPessoas &c) { c.atividade = 6; }, {3}},
    {"mês 5", [](CriteriosPessoas &c) { c.mesAniversario = 5; }, {1}},
    {"mês 13", [](CriteriosPessoas &c) { c.mesAniversario = 13; }, {}},
    {"localidade", [](CriteriosPessoas &c) { c.localidade = 10; }, {1}},
    {"estado", [](CriteriosPessoas &c) { c.estado = 21; }, {2}},
    {"país", [](CriteriosPessoas &c) { c.pais = 30; }, {1}},
    {"país e estado de outro país",
     [](CriteriosPessoas &c) {
         // State 21 belongs to country 31. Both conditions must hold, so the pair finds nobody
         // although each finds someone alone.
         c.pais = 30;
         c.estado = 21;
     },
     {}},
    {"bairro", [](CriteriosPessoas &c) { c.bairro = 40; }, {1}},
    {"logradouro", [](CriteriosPessoas &c) { c.logradouro = "RUA DAS"; }, {1}},
    {"em elaboração", [](CriteriosPessoas &c) { c.emElaboracao = true; }, {2}},
    {"completos", [](CriteriosPessoas &c) { c.completo = true; }, {1, 3, 4, 5, 6}},
    {"espólios", [](CriteriosPessoas &c) { c.somenteEspolios = true; }, {5}},
    {"nenhuma função", [](CriteriosPessoas &c) { c.funcoes.reset(); }, {}},
    {"inquilinos", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::Inquilino); }, {1, 5}},
    {"fiadores", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::Fiador); }, {2}},
    {"proprietários", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::Proprietario); }, {3}},
    {"funcionários", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::Funcionario); }, {4}},
    {"vistoriadores", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::Vistoriador); }, {}},
    {"procuradores", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::Procurador); }, {2}},
    {"inventariantes", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::Inventariante); }, {4}},
    {"administradores de condomínio", [](CriteriosPessoas &c) { c.funcoes = so(FuncaoPessoa::AdmCondominio); }, {5}},
    {"fiadores ou gerentes",
     [](CriteriosPessoas &c) {
         // Functions add up as alternatives: guarantor 2 and manager 4 are both found, though
         // neither is both.
         c.funcoes = so(FuncaoPessoa::Fiador);
         c.marcaFuncao(FuncaoPessoa::Gerente, true);
     },
     {2, 4}},
    {"letras de A a C",
     [](CriteriosPessoas &c) {
         // Only the first letter of the name is compared, with both ends included. CASA LTDA is
         // therefore inside A to C, while as a whole name it would sort after C.
         c.letraInicial = "A";
         c.letraFinal = "C";
     },
     {1, 2, 3}},
    {"só a letra final", [](CriteriosPessoas &c) { c.letraFinal = "C"; }, kTodos},
    {"forma de repasse", [](CriteriosPessoas &c) { c.tipoRepasse = 3; }, {3}},
    {"comissão extra", [](CriteriosPessoas &c) { c.comissaoExtra = true; }, {3}},
    {"substituto tributário", [](CriteriosPessoas &c) { c.substitutoTributario = true; }, {1}},
    {"contratos aprovados em 2025", [](CriteriosPessoas &c) { c.aprovacaoContrato = {QDate(2025, 1, 1), QDate(2025, 12, 31)}; },
     {1}},
    {"contratos aprovados desde 2024", [](CriteriosPessoas &c) { c.aprovacaoContrato = {QDate(2024, 1, 1), {}}; }, {1, 5}},
    {"contratos aprovados até 2024", [](CriteriosPessoas &c) { c.aprovacaoContrato = {{}, QDate(2024, 12, 31)}; }, {5}},
    {"administrações aprovadas desde 10/01/2025", [](CriteriosPessoas &c) { c.aprovacaoAdministracao = {QDate(2025, 1, 10), {}}; },
     {3}},
    {"administrações aprovadas até 01/01/2025", [](CriteriosPessoas &c) { c.aprovacaoAdministracao = {{}, QDate(2025, 1, 1)}; },
     {}},
    {"prestações de contas de junho", [](CriteriosPessoas &c) { c.prestacoesContas = {QDate(2025, 6, 1), QDate(2025, 6, 30)}; },
     {3}},
    {"propostas do 1º trimestre", [](CriteriosPessoas &c) { c.proposta = {QDate(2025, 1, 1), QDate(2025, 3, 31)}; }, {1}},
    {"propostas desde 2024", [](CriteriosPessoas &c) { c.proposta = {QDate(2024, 1, 1), {}}; }, {1, 5}},
    {"propostas até 2024", [](CriteriosPessoas &c) { c.proposta = {{}, QDate(2024, 12, 31)}; }, {5}},
    {"sem carência", [](CriteriosPessoas &c) { c.semCarencia = true; }, {5}},
    {"carência em dias", [](CriteriosPessoas &c) { c.carenciaDias = true; }, {1}},
    {"carência de 10 dias",
     [](CriteriosPessoas &c) {
         c.carenciaDias = true;
         c.qtdDiasCarencia = 10;
     },
     {1}},
    {"carência de 11 dias",
     [](CriteriosPessoas &c) {
         // Contract 100 passes the test for more than zero days but holds 10, so asking for
         // exactly 11 leaves nobody.
         c.carenciaDias = true;
         c.qtdDiasCarencia = 11;
     },
     {}},
    {"carência até dia", [](CriteriosPessoas &c) { c.carenciaAteDia = true; }, {}},
    {"dias ou até dia",
     [](CriteriosPessoas &c) {
         // With both boxes ticked either kind of grace is enough: 10 days and day 0 still match.
         c.carenciaDias = true;
         c.carenciaAteDia = true;
     },
     {1}},
    {"sem carência e em dias",
     [](CriteriosPessoas &c) {
         // The two boxes contradict each other for these people: the contract of 1 has grace days
         // and that of 5 has none.
         c.semCarencia = true;
         c.carenciaDias = true;
     },
     {}},
    {"receberam acima de 1000 em junho",
     [](CriteriosPessoas &c) {
         c.valorRecebido = Currency::fromUnits(1000);
         c.periodoValores = {QDate(2025, 6, 1), QDate(2025, 6, 30)};
     },
     {3}},
    {"receberam acima de 1500 em junho",
     [](CriteriosPessoas &c) {
         // The amount is a strict lower limit. The receipt of 1500 is above 1000 but not above
         // 1500.
         c.valorRecebido = Currency::fromUnits(1500);
         c.periodoValores = {QDate(2025, 6, 1), QDate(2025, 6, 30)};
     },
     {}},
    {"grupo de imóveis", [](CriteriosPessoas &c) { c.grupoImovel = 7; }, {1}},
    {"matriz: inquilinos",
     [](CriteriosPessoas &c) {
         c.filialAdm = 0;
         c.funcoes = so(FuncaoPessoa::Inquilino);
     },
     {1}},
    {"matriz: inquilinos e fiadores ao mesmo tempo",
     [](CriteriosPessoas &c) {
         // The branch adds a separate required condition for each function chosen, unlike the
         // functions themselves, which are alternatives. Person 1 is only a tenant and 2 only a
         // guarantor in branch 0, so nobody meets both.
         c.filialAdm = 0;
         c.funcoes = so(FuncaoPessoa::Inquilino);
         c.marcaFuncao(FuncaoPessoa::Fiador, true);
     },
     {}},
    {"matriz: fiadores",
     [](CriteriosPessoas &c) {
         c.filialAdm = 0;
         c.funcoes = so(FuncaoPessoa::Fiador);
     },
     {2}},
    {"filial 2: inquilinos",
     [](CriteriosPessoas &c) {
         c.filialAdm = 2;
         c.funcoes = so(FuncaoPessoa::Inquilino);
     },
     {5}},
    {"filial 2: proprietários",
     [](CriteriosPessoas &c) {
         c.filialAdm = 2;
         c.funcoes = so(FuncaoPessoa::Proprietario);
     },
     {3}},
    {"matriz: proprietários",
     [](CriteriosPessoas &c) {
         // Owner 3 is registered with branch 2, so the branch of property 500 does not bring them
         // in here.
         c.filialAdm = 0;
         c.funcoes = so(FuncaoPessoa::Proprietario);
     },
     {}},
    {"não negativados", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoNenhuma; }, {1, 4, 5, 6}},
    {"Serasa", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoSerasa; }, {2, 3}},
    {"Spc", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoSpc; }, {3}},
    {"ambas", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoAmbas; }, {3}},
    {"CPF do cônjuge", [](CriteriosPessoas &c) { c.cpfConjuge = "44444444444"; }, {4}},
    {"e-mail em branco", [](CriteriosPessoas &c) { c.email = kEmailEmBranco; }, {2, 3, 5, 6}},
    {"e-mail preenchido", [](CriteriosPessoas &c) { c.email = kEmailPreenchido; }, {1, 4}},
    {"várias páginas: inquilinos não negativados de Fortaleza",
     [](CriteriosPessoas &c) {
         // Person 1 meets every condition. The other tenant, 5, fails on place, mail and proposal
         // date, the last being in 2024.
         c.funcoes = so(FuncaoPessoa::Inquilino);
         c.negativacao = kNegativacaoNenhuma;
         c.localidade = 10;
         c.estado = 20;
         c.email = kEmailPreenchido;
         c.proposta = {QDate(2025, 1, 1), {}};
     },
     {1}},
    {"várias páginas: físicas completas com funções de usuário ou procuração",
     [](CriteriosPessoas &c) {
         // Natural persons are 1, 2, 4 and 5. Completeness removes 2, who is the only attorney,
         // and the manager's function then leaves 4.
         c.tipoPessoa = kTipoPessoaFisica;
         c.completo = true;
         c.funcoes = so(FuncaoPessoa::Procurador);
         c.marcaFuncao(FuncaoPessoa::Gerente, true);
         c.letraInicial = "A";
         c.letraFinal = "Z";
     },
     {4}},
};

TEST_F(PeopleCriteriaDbTest, EachCriterionFindsItsPeople)
{
    // The searches only read, so all of them share the rows of one SetUp. EXPECT lets the loop go
    // on after a failure, and the label tells which entry it was.
    for (const Busca &b : kBuscas) {
        CriteriosPessoas c;
        b.ajuste(c);
        EXPECT_EQ(encontra(c), b.pessoas) << b.nome;
    }
}

TEST_F(PeopleCriteriaDbTest, TheCallersConditionNarrowsEverySearch)
{
    // Natural persons are 1, 2, 4 and 5; the condition removes the tenants 1 and 5 and leaves 2
    // and 4.
    CriteriosPessoas c;
    c.tipoPessoa = kTipoPessoaFisica;
    EXPECT_EQ(encontra(c, QStringLiteral("PES.PES_ISN not in (Select CLC_X.PES_ISN From TAB_CLC CLC_X)")), (QSet<int>{2, 4}));
}

TEST_F(PeopleCriteriaDbTest, QuotesTypedIntoTheNameAreSearchedForAsText)
{
    rows().person(7).name("D'AVILA");
    CriteriosPessoas c;
    // The quote travels inside a bound value, so it cannot end a literal, and the prefix finds
    // D'AVILA.
    c.nome = QStringLiteral("D'AV");
    EXPECT_EQ(encontra(c), (QSet<int>{7}));
    // Pasted into the statement, this text would change its condition. Bound, it is merely a
    // prefix that no name begins with, hence the empty set.
    c.nome = QStringLiteral("X' OR '1'='1");
    EXPECT_EQ(encontra(c), (QSet<int>{}));
}

} // namespace
