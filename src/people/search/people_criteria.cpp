/*
 * Turns the people criteria into one SQL statement and the list of its named parameters.
 * fgMontaConsultaPessoas wraps the base statement in a Montagem and hands it to small functions,
 * which add joins, conditions and values for the criteria that are given. The conditions start
 * with AND and follow the base's 1 = 1, so they narrow the result together. Parameter names belong
 * to the whole statement: two functions may use the same name when they bind the same value to it.
 * Text and values leave together as a FiltroSql.
 */
#include "people/search/people_criteria.h"

#include <QStringList>

namespace {

// Contract codes the criteria compare with.
constexpr int kContratoElaboracao = 0;     // CON_STA: being written
constexpr int kContratoProposta = 1;       // CON_STA: proposal
constexpr int kContratoAtivo = 2;          // CON_STA, CTA_STA: in force
constexpr int kContratoLocacao = 3;        // TCN_ISN: rent
constexpr int kEspolio = 1;                // PEF_TIP_ESP: an estate

// The statement as lines, with the values of its parameters.
class Montagem
{
public:
    // The statement is kept as lines because joins have to go in ahead of WHERE. The base
    // therefore needs its WHERE on a line of its own, as fgSqlBaseConsultaPessoas writes it.
    explicit Montagem(const QString &base) : m_linhas(base.split(u'\n')) {}

    // A join, placed before the WHERE line after the joins already placed.
    void juncao(const QString &linha) { fgInsereAntesWhere(m_linhas, linha); }
    // The line goes to the end of the statement and must bring its own AND. A base that already
    // ended in ORDER BY would break here, which is why the ordering is added after the criteria.
    void condicao(const QString &linha) { m_linhas << linha; }

    // Keeps one entry per name: a name already in the list gets the new value instead of a second
    // entry. With both an extra commission and a grace period asked for, pCtrAtivo is set twice to
    // 2 and stays one parameter. A name reused with a different value would change the earlier
    // condition too.
    void parametro(const QString &nome, const QVariant &valor)
    {
        for (auto &p : m_valores)
            if (p.first == nome) {
                p.second = valor;
                return;
            }
        m_valores.append({nome, valor});
    }
    // The date travels as a date and time, at the start of that day.
    void data(const QString &nome, const QDate &d) { parametro(nome, QVariant(d.startOfDay())); }

    // The column within the period: between both dates, on or after the first or on or
    // before the second, with the dates as the two parameters.
    QString periodo(const QString &coluna, const PeriodoPesquisa &p, const QString &pInicio, const QString &pFim)
    {
        // A value is bound just for a date that is given, so the list never holds a parameter that
        // the returned text does not name.
        if (p.inicio.isValid())
            data(pInicio, p.inicio);
        if (p.fim.isValid())
            data(pFim, p.fim);
        if (p.completo())
            return coluna + QStringLiteral(" BETWEEN :") + pInicio + QStringLiteral(" AND :") + pFim;
        if (p.inicio.isValid())
            return coluna + QStringLiteral(" >= :") + pInicio;
        // Reached with the second date alone. The callers test informado() first; with no date at
        // all this line would name a parameter that has no value.
        return coluna + QStringLiteral(" <= :") + pFim;
    }

    FiltroSql resultado() const { return {m_linhas.join(u'\n'), m_valores}; }

private:
    QStringList m_linhas;
    QVector<QPair<QString, QVariant>> m_valores;
};

// Filters through a subquery instead of a join, so a person with three matching contracts still
// gives one row. The subquery must select a single column of person keys, and its closing
// parenthesis is added here.
QString pessoaEm(const QString &subconsulta)
{
    return QStringLiteral("AND PES.PES_ISN IN (") + subconsulta + u')';
}

// Ends at WHERE, so whoever uses it must append at least one condition. Its aliases CLC and CON
// belong to the subquery and hide a CON joined in the outer statement for the Fiador role.
const QString kClientesContratos = QStringLiteral("SELECT CLC.PES_ISN FROM TAB_CLC CLC "
                                                  "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) WHERE ");
const QString kProprietariosAdministracao = QStringLiteral("SELECT PCT.PES_ISN FROM TAB_PCT PCT "
                                                           "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) WHERE ");

void nome(Montagem &m, const CriteriosPessoas &c)
{
    // Trimming serves just this test; the text compared below keeps its blanks as typed.
    if (c.nome.trimmed().isEmpty())
        return;
    m.condicao(QStringLiteral("AND PES.PES_NOM LIKE :pNome") + kEscapeLike);
    // The % is added after literalLike has treated the typed text, so it acts as the wildcard and
    // the match is by prefix: SILVA finds names that begin with SILVA.
    m.parametro(QStringLiteral("pNome"), QString(literalLike(c.nome) + u'%'));
}

void tipoPessoa(Montagem &m, const CriteriosPessoas &c)
{
    // With no type chosen the function ends here, and a number in numeroCpfCgc is not compared.
    if (c.tipoPessoa != kTipoPessoaFisica && c.tipoPessoa != kTipoPessoaJuridica)
        return;
    // The criteria and the table number the types differently: kTipoPessoaFisica is 1, while
    // PES_TIP_COD holds 0 for the same people.
    const bool fisica = c.tipoPessoa == kTipoPessoaFisica;
    if (c.numeroCpfCgc.isEmpty()) {
        m.condicao(fisica ? QStringLiteral("AND PES.PES_TIP_COD = 0") : QStringLiteral("AND PES.PES_TIP_COD = 1"));
        return;
    }
    // A given number takes the place of the type condition; the type then decides just the name of
    // the parameter.
    const QString p = fisica ? QStringLiteral("NumeroCpf") : QStringLiteral("NumeroCgc");
    m.condicao(QStringLiteral("AND PES.PES_NUM_CPF_CGC = :") + p);
    m.parametro(p, c.numeroCpfCgc);
}

// Adds an equality on a key. A missing value adds nothing, but 0 is a value like the others:
// locality 15 gives AND PES.PES_COD_LOC = :LOC_ISN with LOC_ISN bound to 15. Each call needs its
// own parameter name, or the later value would replace the earlier one.
void chave(Montagem &m, const std::optional<int> &valor, const QString &coluna, const QString &p)
{
    if (!valor)
        return;
    m.condicao(QStringLiteral("AND ") + coluna + QStringLiteral(" = :") + p);
    m.parametro(p, *valor);
}

// Climbs from the locality to the state and then to the country, joining no further than the
// criteria need. A locality alone takes one join; a country alone takes three, because TAB_PAI is
// reached through TAB_EST and that through TAB_LOC. The order of the joins matters, since each ON
// names the alias before it.
void localizacao(Montagem &m, const CriteriosPessoas &c)
{
    if (!c.pais && !c.estado && !c.localidade)
        return;
    m.juncao(QStringLiteral("INNER JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC)"));
    chave(m, c.localidade, QStringLiteral("PES.PES_COD_LOC"), QStringLiteral("LOC_ISN"));
    if (!c.pais && !c.estado)
        return;
    m.juncao(QStringLiteral("INNER JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)"));
    chave(m, c.estado, QStringLiteral("LOC.EST_ISN"), QStringLiteral("pEstIsn"));
    if (!c.pais)
        return;
    m.juncao(QStringLiteral("INNER JOIN TAB_PAI PAI ON (PAI.PAI_ISN = EST.PAI_ISN)"));
    chave(m, c.pais, QStringLiteral("PAI.PAI_ISN"), QStringLiteral("pPaiIsn"));
}

void situacaoCadastro(Montagem &m, const CriteriosPessoas &c)
{
    if (!c.emElaboracao && !c.completo)
        return;
    // Starting from a false term lets both boxes append the same way with OR. With both ticked the
    // line reads AND (1 = 0 OR PES.PES_STA = 0 OR PES.PES_STA = 1). With neither ticked the state
    // is not filtered, as the return above shows.
    QString linha = QStringLiteral("AND (1 = 0");
    if (c.emElaboracao)
        linha += QStringLiteral(" OR PES.PES_STA = 0");
    if (c.completo)
        linha += QStringLiteral(" OR PES.PES_STA = 1");
    m.condicao(linha + u')');
}

// The roles are alternatives: a person needs one of the ticked ones. With every box ticked there
// is no condition, so people without a role are found as well; with none ticked the condition is
// false and the search finds nobody.
void funcoes(Montagem &m, const CriteriosPessoas &c)
{
    if (c.funcoes.all())
        return;
    if (c.funcoes.none()) {
        m.condicao(QStringLiteral("AND 1 = 0"));
        return;
    }
    QStringList alternativas{QStringLiteral("1 = 0")};
    for (int i = 0; i < kQtdFuncoesPessoa; ++i) {
        if (!c.funcoes.test(std::size_t(i)))
            continue;
        switch (FuncaoPessoa(i)) {
        case FuncaoPessoa::Inquilino:
            alternativas << QStringLiteral("PES.PES_ISN IN (") + kClientesContratos
                                + QStringLiteral("CON.CON_STA = 2 AND CON.TCN_ISN IN (3, 4))");
            break;
        case FuncaoPessoa::Fiador:
            // LEFT joins keep people who are not guarantors, who may still match another ticked
            // role. They can repeat a person once per contract; the base's SELECT DISTINCT folds
            // those rows because no column of these joins is selected.
            m.juncao(QStringLiteral("LEFT JOIN TAB_FIA FIA ON (FIA.PES_ISN = PES.PES_ISN)"));
            m.juncao(QStringLiteral("LEFT JOIN TAB_CON CON ON (CON.CON_ISN = FIA.CON_ISN)"));
            // The status is tested here and not in a condition of its own, which would exclude
            // people who match through another role.
            alternativas << QStringLiteral("(PES.PES_ISN = FIA.PES_ISN AND CON.CON_STA = 2)");
            break;
        case FuncaoPessoa::Proprietario:
            m.juncao(QStringLiteral("LEFT JOIN TAB_PCT PCT ON (PCT.PES_ISN = PES.PES_ISN)"));
            m.juncao(QStringLiteral("LEFT JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN)"));
            // Same pattern as for the guarantor: the test on the contract sits inside the
            // alternative, so it binds owners alone.
            alternativas << QStringLiteral("(PES.PES_ISN = PCT.PES_ISN AND CTA.CTA_STA = 2 AND CTA.CTA_TIP_CON IN (0, 2))");
            break;
        case FuncaoPessoa::Funcionario:
            alternativas << QStringLiteral("USU.USU_TIP_USU_FUN = 1");
            break;
        case FuncaoPessoa::Vistoriador:
            alternativas << QStringLiteral("USU.USU_TIP_USU_VIS = 1");
            break;
        case FuncaoPessoa::Advogado:
            alternativas << QStringLiteral("USU.USU_TIP_USU_ADV = 1");
            break;
        case FuncaoPessoa::Cobrador:
            alternativas << QStringLiteral("USU.USU_TIP_USU_COB = 1");
            break;
        case FuncaoPessoa::Gerente:
            alternativas << QStringLiteral("USU.USU_TIP_USU_GER = 1");
            break;
        case FuncaoPessoa::Procurador:
            // The null keys are left out of the subquery, since most columns of this kind are
            // optional and a null can match nobody.
            alternativas << QStringLiteral("PES.PES_ISN IN (SELECT PFP.PES_ISN_PROC FROM TAB_PEF PFP "
                                           "WHERE PFP.PES_ISN_PROC IS NOT NULL)");
            break;
        case FuncaoPessoa::Inventariante:
            alternativas << QStringLiteral("PES.PES_ISN IN (SELECT PFI.PES_ISN_INV FROM TAB_PEF PFI "
                                           "WHERE PFI.PES_ISN_INV IS NOT NULL)");
            break;
        case FuncaoPessoa::AdmCondominio:
            alternativas << QStringLiteral("PES.PES_ISN IN (SELECT DISTINCT CDM.PES_ISN FROM TAB_CDM CDM)");
            break;
        }
    }
    // The users' flags share one join.
    for (FuncaoPessoa f : {FuncaoPessoa::Funcionario, FuncaoPessoa::Vistoriador, FuncaoPessoa::Advogado,
                           FuncaoPessoa::Cobrador, FuncaoPessoa::Gerente})
        if (c.funcao(f)) {
            // Leaving at the first ticked role matters: the alias USU may be joined once, and a
            // second join under it would make the statement invalid.
            m.juncao(QStringLiteral("LEFT JOIN TAB_USU USU ON (USU.PES_ISN = PES.PES_ISN)"));
            break;
        }
    // The parentheses are needed because AND binds tighter than OR; without them one matching role
    // would bypass the other criteria.
    m.condicao(QStringLiteral("AND (") + alternativas.join(QStringLiteral(" OR ")) + u')');
}

void letras(Montagem &m, const CriteriosPessoas &c)
{
    // One letter alone is no criterion; the range needs both ends. With A and C, names beginning
    // with A, B or C remain.
    if (c.letraInicial.isEmpty() || c.letraFinal.isEmpty())
        return;
    m.condicao(QStringLiteral("AND SUBSTRING(PES.PES_NOM, 1, 1) BETWEEN :pLetraInicial AND :pLetraFinal"));
    m.parametro(QStringLiteral("pLetraInicial"), c.letraInicial);
    m.parametro(QStringLiteral("pLetraFinal"), c.letraFinal);
}

// Three independent criteria; when several are given, a person has to meet each of them.
void repasseEComissao(Montagem &m, const CriteriosPessoas &c)
{
    if (c.tipoRepasse) {
        m.condicao(pessoaEm(QStringLiteral("SELECT PRO.PES_ISN FROM TAB_PRO PRO WHERE PRO.TRE_ISN = :pTreIsn")));
        m.parametro(QStringLiteral("pTreIsn"), *c.tipoRepasse);
    }
    if (c.comissaoExtra) {
        m.condicao(pessoaEm(kProprietariosAdministracao
                            + QStringLiteral("CTA.CTA_STA = :pCtrAtivo "
                                             "AND CTA.CTA_ISN IN (SELECT CEX.CTA_ISN FROM TAB_CEX CEX)")));
        // The name is shared with carencia, which binds the same constant.
        m.parametro(QStringLiteral("pCtrAtivo"), kContratoAtivo);
    }
    if (c.substitutoTributario)
        m.condicao(QStringLiteral("AND PES.ATC_ISN IN (SELECT ATC.ATC_ISN FROM TAB_ATC ATC WHERE ATC.ATC_TIP_SUB_TRIB = 1)"));
}

void aprovacoes(Montagem &m, const CriteriosPessoas &c)
{
    if (c.aprovacaoContrato.informado()) {
        // proposta binds this name too, with the same constant, so both criteria can stand in one
        // statement.
        m.parametro(QStringLiteral("pCtrLocacao"), kContratoLocacao);
        m.condicao(pessoaEm(kClientesContratos + QStringLiteral("CON.TCN_ISN = :pCtrLocacao AND CON.CON_ISN_PAI IS NULL AND ")
                            + m.periodo(QStringLiteral("CON.CON_DAT_APR"), c.aprovacaoContrato,
                                        QStringLiteral("pDatAprCon1"), QStringLiteral("pDatAprCon2"))));
    }
    if (c.aprovacaoAdministracao.informado())
        m.condicao(pessoaEm(kProprietariosAdministracao + QStringLiteral("CTA.CTA_ISN_NEG IS NULL AND ")
                            + m.periodo(QStringLiteral("CTA.CTA_DAT_APR"), c.aprovacaoAdministracao,
                                        QStringLiteral("pDatAprCta1"), QStringLiteral("pDatAprCta2"))));
    if (c.prestacoesContas.informado()) {
        m.condicao(pessoaEm(QStringLiteral("SELECT DISTINCT REP.PES_ISN FROM TAB_REP REP WHERE REP.REP_TIP = 1 AND ")
                            + m.periodo(QStringLiteral("REP.REP_DAT_VEN"), c.prestacoesContas,
                                        QStringLiteral("pDatPropAtvIni"), QStringLiteral("pDatPropAtvFim"))));
    }
}

// The proposal date is compared in each case, but the accompanying condition follows the dates
// given. Both dates restrict the search to rent contracts; the first alone asks for an approval
// date; the second alone asks for a proposal date.
void proposta(Montagem &m, const CriteriosPessoas &c)
{
    const PeriodoPesquisa &p = c.proposta;
    if (!p.informado())
        return;
    m.parametro(QStringLiteral("pElaboracao"), kContratoElaboracao);
    m.parametro(QStringLiteral("pProposta"), kContratoProposta);
    // Shared by the three cases: the contract has left the states of writing and proposal and has
    // no parent contract.
    const QString situacao = QStringLiteral("CON.CON_STA NOT IN (:pElaboracao, :pProposta) AND CON.CON_ISN_PAI IS NULL AND ");
    QString natureza;
    if (p.completo()) {
        m.parametro(QStringLiteral("pCtrLocacao"), kContratoLocacao);
        natureza = QStringLiteral("CON.TCN_ISN = :pCtrLocacao AND ");
    } else if (p.inicio.isValid()) {
        natureza = QStringLiteral("CON.CON_DAT_APR IS NOT NULL AND ");
    } else {
        natureza = QStringLiteral("CON.CON_DAT_PRO IS NOT NULL AND ");
    }
    m.condicao(pessoaEm(kClientesContratos + natureza + situacao
                        + m.periodo(QStringLiteral("CON.CON_DAT_PRO"), p, QStringLiteral("pDatPro1"),
                                    QStringLiteral("pDatPro2"))));
}

// Builds a single condition on one contract in force, so the terms must hold for the same
// contract. Ticking semCarencia along with another box matches none, because the columns would
// have to be both empty or zero and above zero.
void carencia(Montagem &m, const CriteriosPessoas &c)
{
    if (!c.carenciaDias && !c.carenciaAteDia && !c.semCarencia)
        return;
    m.parametro(QStringLiteral("pCtrAtivo"), kContratoAtivo);
    QString condicao = QStringLiteral("CON.CON_STA = :pCtrAtivo");
    if (c.semCarencia)
        condicao += QStringLiteral(" AND (CON.CON_NUM_DIA_CAR IS NULL OR CON.CON_NUM_DIA_CAR = 0)"
                                   " AND (CON.CON_QTD_DIA_CAR IS NULL OR CON.CON_QTD_DIA_CAR = 0)");
    // With both boxes ticked either kind of grace period is enough; the exact numbers below, when
    // given, are each required.
    if (c.carenciaDias && c.carenciaAteDia)
        condicao += QStringLiteral(" AND (CON.CON_NUM_DIA_CAR > 0 OR CON.CON_QTD_DIA_CAR > 0)");
    else if (c.carenciaDias)
        condicao += QStringLiteral(" AND CON.CON_QTD_DIA_CAR > 0");
    else if (c.carenciaAteDia)
        condicao += QStringLiteral(" AND CON.CON_NUM_DIA_CAR > 0");
    if (c.carenciaDias && c.qtdDiasCarencia) {
        // For 10 days the condition ends as CON_QTD_DIA_CAR > 0 AND CON_QTD_DIA_CAR = :pQtdDias,
        // with pQtdDias bound to 10.
        condicao += QStringLiteral(" AND CON.CON_QTD_DIA_CAR = :pQtdDias");
        m.parametro(QStringLiteral("pQtdDias"), *c.qtdDiasCarencia);
    }
    if (c.carenciaAteDia && c.diaCarencia) {
        condicao += QStringLiteral(" AND CON.CON_NUM_DIA_CAR = :pDia");
        m.parametro(QStringLiteral("pDia"), *c.diaCarencia);
    }
    m.condicao(pessoaEm(kClientesContratos + condicao));
}

// Needs the amount and both dates of the period, which fgMontaConsultaPessoas has checked before
// the call. The amount is compared with each TAB_REP row by itself, not with a sum over the
// period, and an equal amount does not match.
void valorRecebido(Montagem &m, const CriteriosPessoas &c)
{
    m.data(QStringLiteral("pDataInicial"), c.periodoValores.inicio);
    m.data(QStringLiteral("pDataFinal"), c.periodoValores.fim);
    m.parametro(QStringLiteral("pValor"), QVariant::fromValue(*c.valorRecebido));
    m.condicao(pessoaEm(QStringLiteral("SELECT DISTINCT REP.PES_ISN FROM TAB_REP REP WHERE REP.REP_TIP = 1 "
                                       "AND REP.REP_DAT_VEN BETWEEN :pDataInicial AND :pDataFinal "
                                       "AND REP.REP_VAL > :pValor")));
}

// Goes from the client's contract to its properties and from these to their group. Zero or less
// stands for all groups.
void grupoImovel(Montagem &m, const CriteriosPessoas &c)
{
    if (c.grupoImovel <= 0)
        return;
    m.condicao(pessoaEm(QStringLiteral("SELECT CLC.PES_ISN FROM TAB_CLC CLC "
                                       "INNER JOIN TAB_UNC UNC ON (UNC.CON_ISN = CLC.CON_ISN) "
                                       "INNER JOIN TAB_IDC IDC ON (IDC.IMO_ISN = UNC.IMO_ISN) "
                                       "WHERE CLC.CLC_TIP_TIT = 1 AND IDC.CND_ISN = :pCndIsn")));
    m.parametro(QStringLiteral("pCndIsn"), c.grupoImovel);
}

// The ticked roles decide where the branch is looked for: in the properties of the contracts for
// Inquilino and Fiador, in TAB_PRO for Proprietario. With none of the three ticked, the branch
// adds nothing.
void filialAdministradora(Montagem &m, const CriteriosPessoas &c)
{
    if (!c.filialAdm || *c.filialAdm < 0)
        return;
    const bool matriz = *c.filialAdm == 0;
    // The head office is stored as 0 or left null, so it gives (IMO.FIL_ISN_ADM = 0 OR
    // IMO.FIL_ISN_ADM IS NULL), in parentheses because it follows an AND. Branch 4 gives
    // IMO.FIL_ISN_ADM = :pFilIsnAdm.
    const auto compara = [matriz](const QString &coluna) -> QString {
        if (matriz)
            return u'(' + coluna + QStringLiteral(" = 0 OR ") + coluna + QStringLiteral(" IS NULL)");
        return coluna + QStringLiteral(" = :pFilIsnAdm");
    };
    // The %1 takes the alias of the table that holds the contract key, CLC for tenants and FIA for
    // guarantors.
    const QString imoveisContratos = QStringLiteral("INNER JOIN TAB_UNC UNC ON (UNC.CON_ISN = %1.CON_ISN) "
                                                    "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = UNC.IMO_ISN) ");
    bool usaParametro = false;
    if (c.funcao(FuncaoPessoa::Inquilino)) {
        m.condicao(pessoaEm(QStringLiteral("SELECT CLC.PES_ISN FROM TAB_CLC CLC ") + imoveisContratos.arg(QStringLiteral("CLC"))
                            + QStringLiteral("WHERE CLC.CLC_TIP_TIT = 1 AND ") + compara(QStringLiteral("IMO.FIL_ISN_ADM"))));
        usaParametro = true;
    }
    if (c.funcao(FuncaoPessoa::Fiador)) {
        m.condicao(pessoaEm(QStringLiteral("SELECT FIA.PES_ISN FROM TAB_FIA FIA ") + imoveisContratos.arg(QStringLiteral("FIA"))
                            + QStringLiteral("WHERE ") + compara(QStringLiteral("IMO.FIL_ISN_ADM"))));
        usaParametro = true;
    }
    if (c.funcao(FuncaoPessoa::Proprietario)) {
        m.condicao(pessoaEm(QStringLiteral("SELECT PCT.PES_ISN FROM TAB_PCT PCT "
                                           "INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = PCT.CTA_ISN) "
                                           "INNER JOIN TAB_PRO PRO ON (PRO.PES_ISN = PCT.PES_ISN) WHERE ")
                            + compara(QStringLiteral("PRO.FIL_ISN"))));
        usaParametro = true;
    }
    // The value is bound once, and just when a condition names it; the head office's text has no
    // parameter.
    if (usaParametro && !matriz)
        m.parametro(QStringLiteral("pFilIsnAdm"), *c.filialAdm);
}

void negativacao(Montagem &m, const CriteriosPessoas &c)
{
    // kNegativacaoTodos has no case of its own and falls to the default, which adds nothing.
    switch (c.negativacao) {
    case kNegativacaoNenhuma:
        // A person is free of both bureaus when neither column says otherwise: a column
        // never written (null) counts as "not listed".
        m.condicao(QStringLiteral("AND COALESCE(PES.PES_TIP_NEG_SPC, 0) = 0 AND COALESCE(PES.PES_TIP_NEG_SRS, 0) = 0"));
        break;
    case kNegativacaoSerasa:
        m.condicao(QStringLiteral("AND PES.PES_TIP_NEG_SRS = 1"));
        break;
    case kNegativacaoSpc:
        m.condicao(QStringLiteral("AND PES.PES_TIP_NEG_SPC = 1"));
        break;
    case kNegativacaoAmbas:
        m.condicao(QStringLiteral("AND PES.PES_TIP_NEG_SRS = 1 AND PES.PES_TIP_NEG_SPC = 1"));
        break;
    default:
        break;
    }
}

// The spouse's row hangs on the natural-person row, so the path is from the number to TAB_CJG,
// then by PEF_ISN to TAB_PEF and its person key.
void cpfConjuge(Montagem &m, const CriteriosPessoas &c)
{
    if (c.cpfConjuge.isEmpty())
        return;
    m.condicao(pessoaEm(QStringLiteral("SELECT PFC.PES_ISN FROM TAB_PEF PFC "
                                       "INNER JOIN TAB_CJG CJG ON (CJG.PEF_ISN = PFC.PEF_ISN) "
                                       "WHERE CJG.CJG_NUM_CPF = :pCpfCjg")));
    m.parametro(QStringLiteral("pCpfCjg"), c.cpfConjuge);
}

void email(Montagem &m, const CriteriosPessoas &c)
{
    // An address of blanks only is no address, whichever way the engine compares blanks.
    if (c.email == kEmailEmBranco)
        m.condicao(QStringLiteral("AND COALESCE(RTRIM(PES.PES_DES_MAIL), '') = ''"));
    else if (c.email == kEmailPreenchido)
        m.condicao(QStringLiteral("AND COALESCE(RTRIM(PES.PES_DES_MAIL), '') <> ''"));
}

} // namespace

// Looks first for single characters and then for the pairs that open or close a comment. A lone
// minus, slash or asterisk passes, so a - b is accepted and a -- b is not.
bool fgFragmentoSqlSeguro(const QString &fragmento)
{
    for (const QChar c : fragmento)
        if (c == u'\'' || c == u'"' || c == u'`' || c == u';' || c == u':' || c == u'\\' || c == u'[' || c == u']')
            return false;
    return !fragmento.contains(QLatin1String("--")) && !fragmento.contains(QLatin1String("/*"))
           && !fragmento.contains(QLatin1String("*/"));
}

// The criteria rely on the aliases PES and PEF and on WHERE having its own line. The LEFT joins
// keep companies, which need not have a TAB_PEF row, and 1 = 1 lets each later condition begin
// with AND.
QString fgSqlBaseConsultaPessoas()
{
    return QStringLiteral("SELECT DISTINCT PES.*, LOG.LOG_DES_TIP, PEF.ECV_ISN, PEF.PEF_TIP_ESP, PEF.PEF_DAT_NASC,\n"
                          "  PEF.PES_ISN_INV, PEF.PES_ISN_PROC\n"
                          "FROM TAB_PES PES\n"
                          "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PES.PES_COD_LOG)\n"
                          "LEFT JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN)\n"
                          "LEFT JOIN TAB_PEJ PEJ ON (PEJ.PES_ISN = PES.PES_ISN)\n"
                          "WHERE\n"
                          "1 = 1");
}

// The caller's fragments go in first, then the criteria one by one. As the parameters go by name,
// the order of the calls changes the text but not which people are found.
std::optional<FiltroSql> fgMontaConsultaPessoas(const QString &sqlBase, const QString &juncaoAdicional,
                                                const QString &condicaoAdicional, const CriteriosPessoas &c)
{
    // The amount received is read over a period: without both of its dates there is no search.
    if (c.valorRecebido && !c.periodoValores.completo())
        return std::nullopt;

    Montagem m(sqlBase);
    // Placed before the criteria's own joins, so the caller's fragment can use the base's aliases
    // but not those added later.
    if (!juncaoAdicional.isEmpty())
        m.juncao(juncaoAdicional + u' ');
    if (!condicaoAdicional.isEmpty())
        m.condicao(QStringLiteral(" AND ") + condicaoAdicional + u' ');

    nome(m, c);
    tipoPessoa(m, c);
    chave(m, c.estadoCivil, QStringLiteral("PEF.ECV_ISN"), QStringLiteral("ECV_ISN"));
    chave(m, c.profissao, QStringLiteral("PEF.PRF_ISN"), QStringLiteral("PRF_ISN"));
    chave(m, c.atividade, QStringLiteral("PES.ATC_ISN"), QStringLiteral("ATC_ISN"));
    // A person without a birth date has no month to compare and does not match.
    if (c.mesAniversario) {
        m.condicao(QStringLiteral("AND MONTH(PEF.PEF_DAT_NASC) = :pMesAniv"));
        m.parametro(QStringLiteral("pMesAniv"), *c.mesAniversario);
    }
    localizacao(m, c);
    chave(m, c.bairro, QStringLiteral("PES.PES_COD_BAI"), QStringLiteral("BAI_ISN"));
    if (!c.logradouro.trimmed().isEmpty()) {
        m.condicao(QStringLiteral("AND PES.PES_DES_LOG LIKE :pDesLog") + kEscapeLike);
        m.parametro(QStringLiteral("pDesLog"), QString(literalLike(c.logradouro) + u'%'));
    }
    situacaoCadastro(m, c);
    if (c.somenteEspolios) {
        m.condicao(QStringLiteral("AND PEF.PEF_TIP_ESP = :pEspolio"));
        m.parametro(QStringLiteral("pEspolio"), kEspolio);
    }
    funcoes(m, c);
    letras(m, c);
    repasseEComissao(m, c);
    aprovacoes(m, c);
    proposta(m, c);
    carencia(m, c);
    // The function reads the amount without testing it, so this check has to stay.
    if (c.valorRecebido)
        valorRecebido(m, c);
    grupoImovel(m, c);
    filialAdministradora(m, c);
    negativacao(m, c);
    cpfConjuge(m, c);
    email(m, c);
    return m.resultado();
}
