// The people search's statement: criteria in, SQL text and bound values out. Each case
// names the joins placed before the WHERE line and the lines added after "1 = 1", with the
// parameters they bind.

#include "people/search/people_criteria.h"
#include "support/printers.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Ajuste = std::function<void(CriteriosPessoas &)>;
using Valores = QMap<QString, QVariant>;

// One statement to check. The joins and lines are listed in the order the builder writes them, one
// entry per line of text, and the values are keyed by parameter name without the colon.
struct Caso
{
    const char *nome;
    Ajuste ajuste;
    QStringList juncoes;
    QStringList linhas;
    Valores valores;
};

// Takes day, month, year, the reverse of QDate, and gives the start of that day as a date and
// time, the form in which the period limits are bound. For example dia(31, 12, 2025) is midnight
// at the start of 31 December 2025.
QVariant dia(int d, int m, int a)
{
    return QVariant(QDate(a, m, d).startOfDay());
}

// Left open on purpose: it stops after WHERE with the bracket of the subselect unclosed, so each
// case adds its conditions and the closing bracket.
const QString kClientes = QStringLiteral("AND PES.PES_ISN IN (SELECT CLC.PES_ISN FROM TAB_CLC CLC "
                                         "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) WHERE ");
// Open in the same way as kClientes. Its last six characters are the word WHERE and a blank, which
// the branch case cuts off to put one more join in; a change to the ending must be carried over
// there.
const QString kProprietarios = QStringLiteral("AND PES.PES_ISN IN (SELECT PCT.PES_ISN FROM TAB_PCT PCT "
                                              "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) WHERE ");
// The joins for functions are left joins because the functions are alternatives: an inner join
// would drop a manager who has no row in TAB_FIA before the OR was ever tested.
const QString kJuncaoFia = QStringLiteral("LEFT JOIN TAB_FIA FIA ON (FIA.PES_ISN = PES.PES_ISN)");
// Reaches the contract through FIA, so it has to follow kJuncaoFia in every list. The same holds
// for kJuncaoCta after kJuncaoPct.
const QString kJuncaoConFia = QStringLiteral("LEFT JOIN TAB_CON CON ON (CON.CON_ISN = FIA.CON_ISN)");
const QString kJuncaoPct = QStringLiteral("LEFT JOIN TAB_PCT PCT ON (PCT.PES_ISN = PES.PES_ISN)");
const QString kJuncaoCta = QStringLiteral("LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN)");
const QString kJuncaoUsu = QStringLiteral("LEFT JOIN TAB_USU USU ON (USU.PES_ISN = PES.PES_ISN)");
// The tenant test is a subselect and needs no join in the outer statement. It carries no leading
// AND because it stands as one alternative inside the bracketed OR group.
const QString kInquilinoAtivo = QStringLiteral("PES.PES_ISN IN (SELECT CLC.PES_ISN FROM TAB_CLC CLC "
                                               "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
                                               "WHERE CON.CON_STA = 2 AND CON.TCN_ISN IN (3, 4))");
// The placeholder takes the alias of the table that holds the contract, CLC for tenants or FIA for
// guarantors. The trailing blank separates it from the WHERE that follows.
const QString kImoveisDe = QStringLiteral("INNER JOIN TAB_UNC UNC ON (UNC.CON_ISN = %1.CON_ISN) "
                                          "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = UNC.IMO_ISN) ");

// Starts from an empty set and switches on just the functions listed, using each enumerator's
// value as its position. The order of the list has no effect, so it cannot change the order of the
// expected text.
FuncoesPessoa funcoes(std::initializer_list<FuncaoPessoa> lista)
{
    FuncoesPessoa f;
    for (FuncaoPessoa p : lista)
        f.set(std::size_t(p));
    return f;
}

// The base statement with the joins before its WHERE line and the lines at its end.
QString esperado(const QStringList &juncoes, const QStringList &linhas)
{
    // The comparison works on whole lines, so the base statement must keep WHERE alone on a line
    // of its own. If that line gained other text, indexOf would give -1 and there would be no
    // valid place for the joins.
    QStringList base = fgSqlBaseConsultaPessoas().split(u'\n');
    const int where = int(base.indexOf(QStringLiteral("WHERE")));
    // Adding i keeps the joins in their listed order. With WHERE at 5, two joins go to 5 and 6 and
    // WHERE moves to 7; inserting at 5 each time would reverse them.
    for (int i = 0; i < juncoes.size(); ++i)
        base.insert(where + i, juncoes[i]);
    // Every entry becomes one full line, so blanks inside it count in the comparison.
    return (base + linhas).join(u'\n');
}

// A text of blanks counts as no criterion, but a trailing blank after real text is kept: "SILVA "
// is bound as "SILVA %". A single initial letter without the final one adds nothing either.
const Caso kCasos[] = {
    {"nada", [](CriteriosPessoas &) {}, {}, {}, {}},
    {"nome", [](CriteriosPessoas &c) { c.nome = QStringLiteral("SILVA "); }, {},
     {QStringLiteral("AND PES.PES_NOM LIKE :pNome ESCAPE '!'")}, {{QStringLiteral("pNome"), QStringLiteral("SILVA %")}}},
    {"nome de brancos", [](CriteriosPessoas &c) { c.nome = QStringLiteral("   "); }, {}, {}, {}},
    {"física sem CPF", [](CriteriosPessoas &c) { c.tipoPessoa = kTipoPessoaFisica; }, {},
     {QStringLiteral("AND PES.PES_TIP_COD = 0")}, {}},
    {"física com CPF",
     [](CriteriosPessoas &c) {
         // The number takes the place of the line on PES_TIP_COD rather than joining it. The type
         // still decides the parameter's name, NumeroCpf here and NumeroCgc for a legal person.
         c.tipoPessoa = kTipoPessoaFisica;
         c.numeroCpfCgc = QStringLiteral("11111111111");
     },
     {}, {QStringLiteral("AND PES.PES_NUM_CPF_CGC = :NumeroCpf")}, {{QStringLiteral("NumeroCpf"), QStringLiteral("11111111111")}}},
    {"jurídica sem CNPJ", [](CriteriosPessoas &c) { c.tipoPessoa = kTipoPessoaJuridica; }, {},
     {QStringLiteral("AND PES.PES_TIP_COD = 1")}, {}},
    {"jurídica com CNPJ",
     [](CriteriosPessoas &c) {
         c.tipoPessoa = kTipoPessoaJuridica;
         c.numeroCpfCgc = QStringLiteral("33333333000133");
     },
     {}, {QStringLiteral("AND PES.PES_NUM_CPF_CGC = :NumeroCgc")}, {{QStringLiteral("NumeroCgc"), QStringLiteral("33333333000133")}}},
    {"estado civil, profissão e atividade",
     [](CriteriosPessoas &c) {
         // Marital status and profession are read from PEF and the activity from PES, all without
         // an extra join in the expected text.
         c.estadoCivil = 1;
         c.profissao = 2;
         c.atividade = 5;
     },
     {},
     {QStringLiteral("AND PEF.ECV_ISN = :ECV_ISN"), QStringLiteral("AND PEF.PRF_ISN = :PRF_ISN"),
      QStringLiteral("AND PES.ATC_ISN = :ATC_ISN")},
     {{QStringLiteral("ECV_ISN"), 1}, {QStringLiteral("PRF_ISN"), 2}, {QStringLiteral("ATC_ISN"), 5}}},
    {"mês de aniversário", [](CriteriosPessoas &c) { c.mesAniversario = 5; }, {},
     {QStringLiteral("AND MONTH(PEF.PEF_DAT_NASC) = :pMesAniv")}, {{QStringLiteral("pMesAniv"), 5}}},
    {"localidade", [](CriteriosPessoas &c) { c.localidade = 10; },
     {QStringLiteral("INNER JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC)")},
     {QStringLiteral("AND PES.PES_COD_LOC = :LOC_ISN")}, {{QStringLiteral("LOC_ISN"), 10}}},
    {"estado", [](CriteriosPessoas &c) { c.estado = 20; },
     {QStringLiteral("INNER JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC)"),
      QStringLiteral("INNER JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)")},
     {QStringLiteral("AND LOC.EST_ISN = :pEstIsn")}, {{QStringLiteral("pEstIsn"), 20}}},
    {"país, estado, localidade e bairro",
     [](CriteriosPessoas &c) {
         // The fields are set from country down to district, yet the lines come out as locality,
         // state, country, district: the builder fixes the order. The joins form a chain, as PAI
         // needs EST and EST needs LOC, while the district is tested on PES and needs none.
         c.pais = 30;
         c.estado = 20;
         c.localidade = 10;
         c.bairro = 40;
     },
     {QStringLiteral("INNER JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC)"),
      QStringLiteral("INNER JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)"),
      QStringLiteral("INNER JOIN TAB_PAI PAI ON (PAI.PAI_ISN = EST.PAI_ISN)")},
     {QStringLiteral("AND PES.PES_COD_LOC = :LOC_ISN"), QStringLiteral("AND LOC.EST_ISN = :pEstIsn"),
      QStringLiteral("AND PAI.PAI_ISN = :pPaiIsn"), QStringLiteral("AND PES.PES_COD_BAI = :BAI_ISN")},
     {{QStringLiteral("LOC_ISN"), 10}, {QStringLiteral("pEstIsn"), 20}, {QStringLiteral("pPaiIsn"), 30},
      {QStringLiteral("BAI_ISN"), 40}}},
    {"logradouro", [](CriteriosPessoas &c) { c.logradouro = QStringLiteral("RUA"); }, {},
     {QStringLiteral("AND PES.PES_DES_LOG LIKE :pDesLog ESCAPE '!'")}, {{QStringLiteral("pDesLog"), QStringLiteral("RUA%")}}},
    {"situação: em elaboração", [](CriteriosPessoas &c) { c.emElaboracao = true; }, {},
     {QStringLiteral("AND (1 = 0 OR PES.PES_STA = 0)")}, {}},
    {"situação: ambas",
     [](CriteriosPessoas &c) {
         // The group opens with 1 = 0, which is false, so each ticked box can be appended with OR
         // and none needs to know whether it is the first.
         c.emElaboracao = true;
         c.completo = true;
     },
     {}, {QStringLiteral("AND (1 = 0 OR PES.PES_STA = 0 OR PES.PES_STA = 1)")}, {}},
    {"espólios", [](CriteriosPessoas &c) { c.somenteEspolios = true; }, {},
     {QStringLiteral("AND PEF.PEF_TIP_ESP = :pEspolio")}, {{QStringLiteral("pEspolio"), 1}}},
    {"nenhuma função", [](CriteriosPessoas &c) { c.funcoes.reset(); }, {}, {QStringLiteral("AND 1 = 0")}, {}},
    {"procurador", [](CriteriosPessoas &c) { c.funcoes = CriteriosPessoas::apenas(FuncaoPessoa::Procurador); }, {},
     {QStringLiteral("AND (1 = 0 OR PES.PES_ISN IN (SELECT PFP.PES_ISN_PROC FROM TAB_PEF PFP "
                     "WHERE PFP.PES_ISN_PROC IS NOT NULL))")},
     {}},
    {"inquilino, fiador e proprietário",
     [](CriteriosPessoas &c) {
         // The tenant contributes a subselect and no join; the guarantor and the owner bring two
         // joins each. The active contract is status 2 in all three tests, and the owner's also
         // requires CTA_TIP_CON to be 0 or 2.
         c.funcoes = funcoes({FuncaoPessoa::Inquilino, FuncaoPessoa::Fiador, FuncaoPessoa::Proprietario});
     },
     {kJuncaoFia, kJuncaoConFia, kJuncaoPct, kJuncaoCta},
     {QStringLiteral("AND (1 = 0 OR ") + kInquilinoAtivo
      + QStringLiteral(" OR (PES.PES_ISN = FIA.PES_ISN AND CON.CON_STA = 2)"
                       " OR (PES.PES_ISN = PCT.PES_ISN AND CTA.CTA_STA = 2 AND CTA.CTA_TIP_CON IN (0, 2)))")},
     {}},
    {"usuários: uma junção para os cinco",
     [](CriteriosPessoas &c) {
         // All five tests read columns of the same TAB_USU row, so the join must appear once.
         // Repeating it would declare the alias USU twice.
         c.funcoes = funcoes({FuncaoPessoa::Funcionario, FuncaoPessoa::Vistoriador, FuncaoPessoa::Advogado,
                              FuncaoPessoa::Cobrador, FuncaoPessoa::Gerente});
     },
     {kJuncaoUsu},
     {QStringLiteral("AND (1 = 0 OR USU.USU_TIP_USU_FUN = 1 OR USU.USU_TIP_USU_VIS = 1 OR USU.USU_TIP_USU_ADV = 1"
                     " OR USU.USU_TIP_USU_COB = 1 OR USU.USU_TIP_USU_GER = 1)")},
     {}},
    {"inventariante e administrador de condomínio",
     [](CriteriosPessoas &c) { c.funcoes = funcoes({FuncaoPessoa::Inventariante, FuncaoPessoa::AdmCondominio}); }, {},
     {QStringLiteral("AND (1 = 0 OR PES.PES_ISN IN (SELECT PFI.PES_ISN_INV FROM TAB_PEF PFI WHERE PFI.PES_ISN_INV IS NOT NULL)"
                     " OR PES.PES_ISN IN (SELECT DISTINCT CDM.PES_ISN FROM TAB_CDM CDM))")},
     {}},
    {"letras inicial e final",
     [](CriteriosPessoas &c) {
         c.letraInicial = QStringLiteral("A");
         c.letraFinal = QStringLiteral("C");
     },
     {}, {QStringLiteral("AND SUBSTRING(PES.PES_NOM, 1, 1) BETWEEN :pLetraInicial AND :pLetraFinal")},
     {{QStringLiteral("pLetraInicial"), QStringLiteral("A")}, {QStringLiteral("pLetraFinal"), QStringLiteral("C")}}},
    {"só a letra inicial", [](CriteriosPessoas &c) { c.letraInicial = QStringLiteral("A"); }, {}, {}, {}},
    {"repasse, comissão extra e substituto tributário",
     [](CriteriosPessoas &c) {
         // The commission line also requires an active contract, which binds pCtrAtivo as 2. The
         // tax substitute line uses a literal and binds nothing, so three criteria give only two
         // values.
         c.tipoRepasse = 3;
         c.comissaoExtra = true;
         c.substitutoTributario = true;
     },
     {},
     {QStringLiteral("AND PES.PES_ISN IN (SELECT PRO.PES_ISN FROM TAB_PRO PRO WHERE PRO.TRE_ISN = :pTreIsn)"),
      kProprietarios + QStringLiteral("CTA.CTA_STA = :pCtrAtivo AND CTA.CTA_ISN IN (SELECT CEX.CTA_ISN FROM TAB_CEX CEX))"),
      QStringLiteral("AND PES.ATC_ISN IN (SELECT ATC.ATC_ISN FROM TAB_ATC ATC WHERE ATC.ATC_TIP_SUB_TRIB = 1)")},
     {{QStringLiteral("pTreIsn"), 3}, {QStringLiteral("pCtrAtivo"), 2}}},
    {"aprovações e prestações de contas",
     [](CriteriosPessoas &c) {
         // The three periods cover the three forms of a range: both dates give BETWEEN, a start
         // alone gives >=, an end alone gives <=.
         c.aprovacaoContrato = {QDate(2025, 1, 1), QDate(2025, 12, 31)};
         // An open end leaves its parameter out of the text and of the values: pDatAprCta1 is
         // bound and there is no second one.
         c.aprovacaoAdministracao = {QDate(2025, 1, 10), {}};
         c.prestacoesContas = {{}, QDate(2025, 6, 30)};
     },
     {},
     {kClientes + QStringLiteral("CON.TCN_ISN = :pCtrLocacao AND CON.CON_ISN_PAI IS NULL AND "
                                 "CON.CON_DAT_APR BETWEEN :pDatAprCon1 AND :pDatAprCon2)"),
      kProprietarios + QStringLiteral("CTA.CTA_ISN_NEG IS NULL AND CTA.CTA_DAT_APR >= :pDatAprCta1)"),
      QStringLiteral("AND PES.PES_ISN IN (SELECT DISTINCT REP.PES_ISN FROM TAB_REP REP WHERE REP.REP_TIP = 1 AND "
                     "REP.REP_DAT_VEN <= :pDatPropAtvFim)")},
     {{QStringLiteral("pCtrLocacao"), 3}, {QStringLiteral("pDatAprCon1"), dia(1, 1, 2025)},
      {QStringLiteral("pDatAprCon2"), dia(31, 12, 2025)}, {QStringLiteral("pDatAprCta1"), dia(10, 1, 2025)},
      {QStringLiteral("pDatPropAtvFim"), dia(30, 6, 2025)}}},
    {"proposta entre duas datas", [](CriteriosPessoas &c) { c.proposta = {QDate(2025, 1, 1), QDate(2025, 3, 31)}; }, {},
     {kClientes + QStringLiteral("CON.TCN_ISN = :pCtrLocacao AND CON.CON_STA NOT IN (:pElaboracao, :pProposta) AND "
                                 "CON.CON_ISN_PAI IS NULL AND CON.CON_DAT_PRO BETWEEN :pDatPro1 AND :pDatPro2)")},
     {{QStringLiteral("pCtrLocacao"), 3}, {QStringLiteral("pElaboracao"), 0}, {QStringLiteral("pProposta"), 1},
      {QStringLiteral("pDatPro1"), dia(1, 1, 2025)}, {QStringLiteral("pDatPro2"), dia(31, 3, 2025)}}},
    {"proposta desde uma data", [](CriteriosPessoas &c) { c.proposta = {QDate(2025, 1, 1), {}}; }, {},
     {kClientes + QStringLiteral("CON.CON_DAT_APR IS NOT NULL AND CON.CON_STA NOT IN (:pElaboracao, :pProposta) AND "
                                 "CON.CON_ISN_PAI IS NULL AND CON.CON_DAT_PRO >= :pDatPro1)")},
     {{QStringLiteral("pElaboracao"), 0}, {QStringLiteral("pProposta"), 1}, {QStringLiteral("pDatPro1"), dia(1, 1, 2025)}}},
    {"proposta até uma data", [](CriteriosPessoas &c) { c.proposta = {{}, QDate(2025, 3, 31)}; }, {},
     {kClientes + QStringLiteral("CON.CON_DAT_PRO IS NOT NULL AND CON.CON_STA NOT IN (:pElaboracao, :pProposta) AND "
                                 "CON.CON_ISN_PAI IS NULL AND CON.CON_DAT_PRO <= :pDatPro2)")},
     {{QStringLiteral("pElaboracao"), 0}, {QStringLiteral("pProposta"), 1}, {QStringLiteral("pDatPro2"), dia(31, 3, 2025)}}},
    {"sem carência", [](CriteriosPessoas &c) { c.semCarencia = true; }, {},
     {kClientes + QStringLiteral("CON.CON_STA = :pCtrAtivo AND (CON.CON_NUM_DIA_CAR IS NULL OR CON.CON_NUM_DIA_CAR = 0)"
                                 " AND (CON.CON_QTD_DIA_CAR IS NULL OR CON.CON_QTD_DIA_CAR = 0))")},
     {{QStringLiteral("pCtrAtivo"), 2}}},
    {"carência em dias e até dia, com valores",
     [](CriteriosPessoas &c) {
         // The ticked boxes are alternatives, but the amounts typed are both required: the
         // contract needs 10 in CON_QTD_DIA_CAR and 5 in CON_NUM_DIA_CAR.
         c.carenciaDias = true;
         c.qtdDiasCarencia = 10;
         c.carenciaAteDia = true;
         c.diaCarencia = 5;
     },
     {},
     {kClientes + QStringLiteral("CON.CON_STA = :pCtrAtivo AND (CON.CON_NUM_DIA_CAR > 0 OR CON.CON_QTD_DIA_CAR > 0)"
                                 " AND CON.CON_QTD_DIA_CAR = :pQtdDias AND CON.CON_NUM_DIA_CAR = :pDia)")},
     {{QStringLiteral("pCtrAtivo"), 2}, {QStringLiteral("pQtdDias"), 10}, {QStringLiteral("pDia"), 5}}},
    {"carência só em dias, sem valor", [](CriteriosPessoas &c) { c.carenciaDias = true; }, {},
     {kClientes + QStringLiteral("CON.CON_STA = :pCtrAtivo AND CON.CON_QTD_DIA_CAR > 0)")},
     {{QStringLiteral("pCtrAtivo"), 2}}},
    {"carência só até dia",
     [](CriteriosPessoas &c) {
         // Only pDia is expected, with 5. The parameter pQtdDias must be missing from the text and
         // from the values, since a value bound without being named would also fail the test.
         c.carenciaAteDia = true;
         c.diaCarencia = 5;
         c.qtdDiasCarencia = 10;   // typed, but its box is not ticked
     },
     {}, {kClientes + QStringLiteral("CON.CON_STA = :pCtrAtivo AND CON.CON_NUM_DIA_CAR > 0 AND CON.CON_NUM_DIA_CAR = :pDia)")},
     {{QStringLiteral("pCtrAtivo"), 2}, {QStringLiteral("pDia"), 5}}},
    {"valor recebido no período",
     [](CriteriosPessoas &c) {
         // The amount and its period share one subselect, so a single receipt must satisfy both.
         // Two separate ones would accept a person with a large receipt in another month.
         c.valorRecebido = Currency::fromUnits(1000);
         c.periodoValores = {QDate(2025, 6, 1), QDate(2025, 6, 30)};
     },
     {},
     {QStringLiteral("AND PES.PES_ISN IN (SELECT DISTINCT REP.PES_ISN FROM TAB_REP REP WHERE REP.REP_TIP = 1 "
                     "AND REP.REP_DAT_VEN BETWEEN :pDataInicial AND :pDataFinal AND REP.REP_VAL > :pValor)")},
     {{QStringLiteral("pDataInicial"), dia(1, 6, 2025)}, {QStringLiteral("pDataFinal"), dia(30, 6, 2025)},
      {QStringLiteral("pValor"), QVariant::fromValue(Currency::fromUnits(1000))}}},
    {"grupo de imóveis", [](CriteriosPessoas &c) { c.grupoImovel = 7; }, {},
     {QStringLiteral("AND PES.PES_ISN IN (SELECT CLC.PES_ISN FROM TAB_CLC CLC INNER JOIN TAB_UNC UNC ON (UNC.CON_ISN = CLC.CON_ISN) "
                     "INNER JOIN TAB_IDC IDC ON (IDC.IMO_ISN = UNC.IMO_ISN) WHERE CLC.CLC_TIP_TIT = 1 AND IDC.CND_ISN = :pCndIsn)")},
     {{QStringLiteral("pCndIsn"), 7}}},
    {"matriz com inquilino e fiador",
     [](CriteriosPessoas &c) {
         // Branch 0 is written as a literal test that also accepts null, so nothing is bound. Each
         // of the two functions gets its own AND line, and only the tenant's asks for CLC_TIP_TIT
         // = 1.
         c.filialAdm = 0;
         c.funcoes = funcoes({FuncaoPessoa::Inquilino, FuncaoPessoa::Fiador});
     },
     {kJuncaoFia, kJuncaoConFia},
     {QStringLiteral("AND (1 = 0 OR ") + kInquilinoAtivo + QStringLiteral(" OR (PES.PES_ISN = FIA.PES_ISN AND CON.CON_STA = 2))"),
      QStringLiteral("AND PES.PES_ISN IN (SELECT CLC.PES_ISN FROM TAB_CLC CLC ") + kImoveisDe.arg(QStringLiteral("CLC"))
          + QStringLiteral("WHERE CLC.CLC_TIP_TIT = 1 AND (IMO.FIL_ISN_ADM = 0 OR IMO.FIL_ISN_ADM IS NULL))"),
      QStringLiteral("AND PES.PES_ISN IN (SELECT FIA.PES_ISN FROM TAB_FIA FIA ") + kImoveisDe.arg(QStringLiteral("FIA"))
          + QStringLiteral("WHERE (IMO.FIL_ISN_ADM = 0 OR IMO.FIL_ISN_ADM IS NULL))")},
     {}},
    {"filial com proprietário",
     [](CriteriosPessoas &c) {
         // Any other branch is bound, here 2 as pFilIsnAdm. The owner's test goes through TAB_PRO
         // and compares its FIL_ISN, without looking at the properties.
         c.filialAdm = 2;
         c.funcoes = CriteriosPessoas::apenas(FuncaoPessoa::Proprietario);
     },
     {kJuncaoPct, kJuncaoCta},
     {QStringLiteral("AND (1 = 0 OR (PES.PES_ISN = PCT.PES_ISN AND CTA.CTA_STA = 2 AND CTA.CTA_TIP_CON IN (0, 2)))"),
      kProprietarios.chopped(6) + QStringLiteral("INNER JOIN TAB_PRO PRO ON (PRO.PES_ISN = PCT.PES_ISN) WHERE PRO.FIL_ISN = :pFilIsnAdm)")},
     {{QStringLiteral("pFilIsnAdm"), 2}}},
    {"filial sem nenhuma das três funções",
     [](CriteriosPessoas &c) {
         // The branch narrows tenants, guarantors and owners only. With the manager alone it adds
         // no line, and pFilIsnAdm must not be bound either.
         c.filialAdm = 2;
         c.funcoes = CriteriosPessoas::apenas(FuncaoPessoa::Gerente);
     },
     {kJuncaoUsu}, {QStringLiteral("AND (1 = 0 OR USU.USU_TIP_USU_GER = 1)")}, {}},
    {"não negativado", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoNenhuma; }, {},
     {QStringLiteral("AND COALESCE(PES.PES_TIP_NEG_SPC, 0) = 0 AND COALESCE(PES.PES_TIP_NEG_SRS, 0) = 0")}, {}},
    {"Serasa", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoSerasa; }, {}, {QStringLiteral("AND PES.PES_TIP_NEG_SRS = 1")}, {}},
    {"Spc", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoSpc; }, {}, {QStringLiteral("AND PES.PES_TIP_NEG_SPC = 1")}, {}},
    {"ambas", [](CriteriosPessoas &c) { c.negativacao = kNegativacaoAmbas; }, {},
     {QStringLiteral("AND PES.PES_TIP_NEG_SRS = 1 AND PES.PES_TIP_NEG_SPC = 1")}, {}},
    {"CPF do cônjuge", [](CriteriosPessoas &c) { c.cpfConjuge = QStringLiteral("44444444444"); }, {},
     {QStringLiteral("AND PES.PES_ISN IN (SELECT PFC.PES_ISN FROM TAB_PEF PFC INNER JOIN TAB_CJG CJG ON (CJG.PEF_ISN = PFC.PEF_ISN) "
                     "WHERE CJG.CJG_NUM_CPF = :pCpfCjg)")},
     {{QStringLiteral("pCpfCjg"), QStringLiteral("44444444444")}}},
    {"e-mail em branco", [](CriteriosPessoas &c) { c.email = kEmailEmBranco; }, {},
     {QStringLiteral("AND COALESCE(RTRIM(PES.PES_DES_MAIL), '') = ''")}, {}},
    {"e-mail preenchido", [](CriteriosPessoas &c) { c.email = kEmailPreenchido; }, {},
     {QStringLiteral("AND COALESCE(RTRIM(PES.PES_DES_MAIL), '') <> ''")}, {}},
    {"páginas juntas: nome, local, funções, datas e outros 2",
     [](CriteriosPessoas &c) {
         // Checks that the parts fit together in one statement. The grace box is set before the
         // approval period, yet the approval line comes first, because the order of the text does
         // not follow the order of assignment.
         c.nome = QStringLiteral("A");
         c.localidade = 10;
         // The outer statement gets an alias CON from the guarantor's joins, while the approval
         // and grace subselects declare their own CON, which hides the outer one inside them.
         c.funcoes = funcoes({FuncaoPessoa::Fiador, FuncaoPessoa::Cobrador});
         c.carenciaDias = true;
         c.aprovacaoContrato = {{}, QDate(2025, 12, 31)};
         c.email = kEmailPreenchido;
     },
     {QStringLiteral("INNER JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC)"), kJuncaoFia, kJuncaoConFia, kJuncaoUsu},
     {QStringLiteral("AND PES.PES_NOM LIKE :pNome ESCAPE '!'"), QStringLiteral("AND PES.PES_COD_LOC = :LOC_ISN"),
      QStringLiteral("AND (1 = 0 OR (PES.PES_ISN = FIA.PES_ISN AND CON.CON_STA = 2) OR USU.USU_TIP_USU_COB = 1)"),
      kClientes + QStringLiteral("CON.TCN_ISN = :pCtrLocacao AND CON.CON_ISN_PAI IS NULL AND CON.CON_DAT_APR <= :pDatAprCon2)"),
      kClientes + QStringLiteral("CON.CON_STA = :pCtrAtivo AND CON.CON_QTD_DIA_CAR > 0)"),
      QStringLiteral("AND COALESCE(RTRIM(PES.PES_DES_MAIL), '') <> ''")},
     {{QStringLiteral("pNome"), QStringLiteral("A%")}, {QStringLiteral("LOC_ISN"), 10}, {QStringLiteral("pCtrLocacao"), 3},
      {QStringLiteral("pDatAprCon2"), dia(31, 12, 2025)}, {QStringLiteral("pCtrAtivo"), 2}}},
};

// Turns the list of bound pairs into a map so that cases need not care about the order of binding.
Valores comoMapa(const FiltroSql &f)
{
    Valores m;
    for (const auto &[nome, valor] : f.valores) {
        // Inserting a key that exists would replace its value and hide a double binding, so this
        // is checked first.
        EXPECT_FALSE(m.contains(nome)) << "parameter bound twice: " << nome.toStdString();
        m.insert(nome, valor);
    }
    return m;
}

class CriteriaStatement : public ::testing::TestWithParam<Caso>
{
};

// Compares text and values exactly, so an additional join, line or parameter fails as surely as a
// missing one.
TEST_P(CriteriaStatement, JoinsLinesAndParameters)
{
    const Caso &caso = GetParam();
    CriteriosPessoas c;
    caso.ajuste(c);
    const auto consulta = fgMontaConsultaPessoas(fgSqlBaseConsultaPessoas(), {}, {}, c);
    // Stops the test here when no statement was built, because the lines below dereference the
    // result.
    ASSERT_TRUE(consulta.has_value());
    EXPECT_EQ(consulta->texto, esperado(caso.juncoes, caso.linhas));
    EXPECT_EQ(comoMapa(*consulta), caso.valores);
    // Every parameter the text names is bound, and every value bound is named.
    for (const auto &[nome, valor] : consulta->valores)
        EXPECT_TRUE(consulta->texto.contains(u':' + nome)) << nome.toStdString();
}

// Tests are named by position, since GoogleTest accepts only letters, digits and underscores and
// the labels hold blanks and accents. The first case is 0; inserting one in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Criteria, CriteriaStatement, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::to_string(info.index); });

// The caller gives a bare join and a bare condition. The builder adds the AND and the surrounding
// blanks, which the expected text must reproduce, and puts the condition ahead of the line for the
// name.
TEST(CriteriaStatement, TheCallersJoinAndConditionComeFirst)
{
    CriteriosPessoas c;
    c.nome = QStringLiteral("ANA");
    const auto consulta = fgMontaConsultaPessoas(fgSqlBaseConsultaPessoas(),
                                                 QStringLiteral("INNER JOIN TAB_PEC PEC ON (PEC.PES_ISN = PES.PES_ISN)"),
                                                 QStringLiteral("PES.PES_ISN not in (Select PES_ISN From TAB_PEC)"), c);
    ASSERT_TRUE(consulta);
    EXPECT_EQ(consulta->texto, esperado({QStringLiteral("INNER JOIN TAB_PEC PEC ON (PEC.PES_ISN = PES.PES_ISN) ")},
                                        {QStringLiteral(" AND PES.PES_ISN not in (Select PES_ISN From TAB_PEC) "),
                                         QStringLiteral("AND PES.PES_NOM LIKE :pNome ESCAPE '!'")}));
}

TEST(CriteriaStatement, AnAmountWithoutBothDatesOfItsPeriodBuildsNoSearch)
{
    // Neither date, only the start and only the end. Other periods accept an open end, but this
    // one must yield no statement at all, so callers have to test the result before using it.
    for (const PeriodoPesquisa &p : {PeriodoPesquisa{}, PeriodoPesquisa{QDate(2025, 6, 1), {}},
                                     PeriodoPesquisa{{}, QDate(2025, 6, 30)}}) {
        CriteriosPessoas c;
        c.valorRecebido = Currency::fromUnits(10);
        c.periodoValores = p;
        EXPECT_FALSE(fgMontaConsultaPessoas(fgSqlBaseConsultaPessoas(), {}, {}, c).has_value());
    }
}

TEST(CriteriaStatement, TypedTextNeverReachesTheStatement)
{
    // Contains quotes and an OR, so it would alter the statement if it were pasted in anywhere.
    const QString ataque = QStringLiteral("X' OR '1'='1");
    CriteriosPessoas c;
    c.nome = ataque;
    c.logradouro = ataque;
    // Both letters are filled because one alone adds no line and would leave this path untested.
    c.letraInicial = ataque;
    c.letraFinal = ataque;
    // The type is set so that the number below is used as a CPF.
    c.tipoPessoa = kTipoPessoaFisica;
    c.numeroCpfCgc = ataque;
    c.cpfConjuge = ataque;
    const auto consulta = fgMontaConsultaPessoas(fgSqlBaseConsultaPessoas(), {}, {}, c);
    ASSERT_TRUE(consulta);
    // Looks for the first two characters only, which would also be present if the quote had been
    // doubled, so even an escaped copy in the text fails.
    EXPECT_FALSE(consulta->texto.contains(QStringLiteral("X'")));
    // The text must arrive whole in the bound value, with nothing but the wildcard of the prefix
    // search added.
    EXPECT_EQ(comoMapa(*consulta).value(QStringLiteral("pNome")).toString(), ataque + u'%');
}

} // namespace
