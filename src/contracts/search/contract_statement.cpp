/*
 * Builds the SELECT of the contract search, and the values bound to it, from a set of filters.
 * fgMontaConsultaContratos starts from the lines of fgSqlBaseContratos and goes through the
 * filters; each active one adds joins or conditions to the lines and, where it needs them, named
 * values to a second list, by way of MontagemContratos. What the user types travels as a bound
 * value, while the additional condition becomes part of the text and must first pass
 * fgCondicaoContratoSegura. The finished pairs reach the query through aplicaParametros, so a
 * parameter name in the text and its entry in the list have to change together.
 */
#include "contracts/search/contract_statement.h"

#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"

#include <QRegularExpression>

namespace {

// What the statement is made of while it is built.
class MontagemContratos
{
public:
    explicit MontagemContratos(ConsultaContratos &c) : m_c(c) {}

    // Joins go ahead of the "Where" line, which lets a later filter still add one after conditions
    // are in place, as the guarantor's name does.
    void junta(const QString &linha) { fgInsereAntesWhere(m_c.linhas, linha); }
    // Each condition brings its own AND or OR. Their order counts, because the status filter
    // spreads one parenthesis over several calls.
    void condicao(const QString &linha) { fgInsereLinhaSecao(m_c.linhas, QStringLiteral("Where"), linha); }
    void valor(const QString &nome, const QVariant &v) { m_c.valores.append({nome, v}); }
    // A date condition when the date is given.
    void data(const QString &linha, const QString &nome, const QDate &d)
    {
        // Each end of a range is tested by itself, so a period with only a start date becomes a
        // single ">=" condition with no upper limit.
        if (!d.isValid())
            return;
        condicao(linha + QStringLiteral(" :") + nome);
        valor(nome, d);
    }

private:
    // A reference, so each call changes the caller's object at once, and that object must outlive
    // the builder.
    ConsultaContratos &m_c;
};

} // namespace

QVariant ConsultaContratos::valor(const QString &nome) const
{
    // Names are compared without regard to case and the first match wins; an unknown name gives an
    // invalid QVariant.
    for (const auto &[n, v] : valores)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

void ConsultaContratos::aplicaParametros(Query &consulta) const
{
    for (const auto &[nome, v] : valores) {
        // Whole numbers and dates are bound with their own type. Everything else is bound as text,
        // so a filter holding a double, for instance, would need a case of its own here.
        switch (v.typeId()) {
        case QMetaType::Int:
            consulta.param(nome) = v.toInt();
            break;
        case QMetaType::QDate:
            consulta.param(nome) = v.toDate();
            break;
        default:
            consulta.param(nome) = v.toString();
            break;
        }
    }
}

QStringList fgSqlBaseContratos()
{
    // "Where" stands alone on its line because joins and conditions are placed relative to it, and
    // "1 = 1" lets each condition start with AND even when it is the first. The test for type 3
    // sits in the join and not in the conditions, so contracts of type 4 stay in the result with
    // an empty PLC_QTD. DISTINCT folds the repeated rows that the client and guarantor joins
    // produce for a contract with several of them.
    return {
        QStringLiteral("Select DISTINCT CON.CON_ISN, CON.CON_NOM, CON.CON_STA, CON.TCN_ISN, CON.SCN_ISN, "
                       "CON.CON_DAT_PRO, CON.CON_DAT_APR, CON.CON_TIP_FIA, CON.CON_NOM_FAN, CON.CON_VAL_MUL, "
                       "CON.CON_VAL_JUR, CON.CON_OBS, CON.PES_ISN_VEN, CON.PES_ISN_CAP, CON.PES_ISN_PAR, "
                       "CON.FIN_ISN, CON.CON_DAT_VEN_FIA, CON.CON_DAT_EMI_FIA, CON.CON_QTD_PAR_REN, PLC.PLC_QTD, "
                       "CON.CON_DAT_FIM, CON.CON_DAT_REN, CON.CON_DAT_FIM_CTR, CON.CON_ISN_PAI"),
        QStringLiteral("from TAB_CON CON"),
        QStringLiteral("Left Join TAB_PLC PLC on (PLC.CON_ISN = CON.CON_ISN AND CON.TCN_ISN = 3)"),
        QStringLiteral("Where"),
        QStringLiteral("1 = 1"),
    };
}

bool fgCondicaoContratoSegura(const QString &condicao)
{
    // Words, whole numbers, comparisons, parentheses and commas; nothing else.
    static const QRegularExpression permitida(
        QStringLiteral("^(\\s|[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?|[0-9]+|<>|<=|>=|[=<>(),])*$"));
    // The anchors make the whole text count, not a part of it. "AND CON.CON_STA = 2" passes; a
    // quote, semicolon, colon, minus or asterisk anywhere refuses it, which rules out text
    // literals, comments and further parameters. A point is accepted only between two names, so
    // 1.5 is refused too, and an empty text passes.
    return permitida.match(condicao).hasMatch();
}

bool fgMontaConsultaContratos(const FiltrosContratos &f, ConsultaContratos &c)
{
    // Whatever an earlier call left in `c` is replaced. After a refusal below, `c` holds the base
    // statement without any filter, so a caller must look at the result before running it.
    c.linhas = fgSqlBaseContratos();
    c.valores.clear();
    MontagemContratos m(c);

    if (!f.condicaoAdicional.isEmpty()) {
        if (!fgCondicaoContratoSegura(f.condicaoAdicional)) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Condição adicional recusada na consulta de contratos"));
            return false;
        }
        // Goes in as it stands, so the text has to begin with its own AND.
        m.condicao(f.condicaoAdicional);
    }

    const QString cliente = f.cliente.trimmed();
    const bool propaganda = f.propagandaIsn > 0;
    // Both the client name and the advertising filter read PESCLI, so the joins are added once for
    // the two; a second copy would repeat the alias and break the statement.
    if (!cliente.isEmpty() || propaganda) {
        m.junta(QStringLiteral("Left Join TAB_CLC CLC on (CLC.CON_ISN = CON.CON_ISN)"));
        m.junta(QStringLiteral("Left Join TAB_PES PESCLI on (PESCLI.PES_ISN = CLC.PES_ISN)"));
    }
    if (!cliente.isEmpty()) {
        m.condicao(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESCLI.PES_NOM"), QStringLiteral("Nome")));
        // The closing % lets anything follow the typed name. QString(...) makes a plain string of
        // the concatenation before it becomes a QVariant.
        m.valor(QStringLiteral("Nome"), QString(fgPadraoNome(cliente) + u'%'));
    }
    // Asked in a subquery and not in a join, so a contract with three properties does not come
    // back three times.
    if (f.imovelIsn > 0) {
        m.condicao(QStringLiteral("AND CON.CON_ISN IN (Select CON_ISN from TAB_UNC Where IMO_ISN = :pImovel)"));
        m.valor(QStringLiteral("pImovel"), f.imovelIsn);
    }
    if (f.grupoImovelIsn > 0) {
        m.condicao(QStringLiteral("AND CON.CON_ISN IN (Select UNC.CON_ISN from TAB_UNC UNC "
                                  "Inner Join TAB_IDC IDC on (IDC.IMO_ISN = UNC.IMO_ISN) Where IDC.CND_ISN = :pCndIsn)"));
        m.valor(QStringLiteral("pCndIsn"), f.grupoImovelIsn);
    }
    // Walks from the contract's properties through their accounts to the people of those accounts.
    // One property with a matching account in status 2 is enough for the contract to be found.
    if (f.proprietarioIsn > 0) {
        m.condicao(QStringLiteral("AND CON.CON_ISN IN (Select UNC.CON_ISN from TAB_UNC UNC "
                                  "Inner Join TAB_IMN IMN on (IMN.IMO_ISN = UNC.IMO_ISN) "
                                  "Inner Join TAB_CTA CTA on (CTA.CTA_ISN = IMN.CTA_ISN) "
                                  "Inner Join TAB_PCT PCT on (PCT.CTA_ISN = CTA.CTA_ISN) "
                                  "Where CTA.CTA_STA = :pCtaAtivo AND PCT.PES_ISN = :pProprietario)"));
        m.valor(QStringLiteral("pCtaAtivo"), 2);
        m.valor(QStringLiteral("pProprietario"), f.proprietarioIsn);
    }
    // Leaves its parenthesis open; each condition built on it adds the closing one.
    const QString comImovel = QStringLiteral("AND CON.CON_ISN IN (Select UNC.CON_ISN from TAB_UNC UNC "
                                             "Inner Join TAB_IMO IMO on (IMO.IMO_ISN = UNC.IMO_ISN) Where ");
    // Zero is a choice of its own here: -1 sets no condition, 0 finds properties whose branch is
    // NULL or 0, and 7 finds those of branch 7.
    if (f.filialAdmIsn == 0) {
        m.condicao(comImovel + QStringLiteral("(IMO.FIL_ISN_ADM IS NULL OR IMO.FIL_ISN_ADM = 0))"));
    } else if (f.filialAdmIsn > 0) {
        m.condicao(comImovel + QStringLiteral("IMO.FIL_ISN_ADM = :pFilIsnAdm)"));
        m.valor(QStringLiteral("pFilIsnAdm"), f.filialAdmIsn);
    }
    // A separate subquery from the branch one, so a contract with two properties is also found
    // when one of them has the branch and the other the manager.
    if (f.gerenteIsn > 0) {
        m.condicao(comImovel + QStringLiteral("IMO.PES_ISN_GER = :pGerente)"));
        m.valor(QStringLiteral("pGerente"), f.gerenteIsn);
    }
    const QString contrato = f.contrato.trimmed();
    if (!contrato.isEmpty()) {
        // kEscapeLike ends the condition that literalLike prepares the typed text for, so the two
        // must be kept together. The % added afterwards is outside that treatment and stays a
        // wildcard.
        m.condicao(QStringLiteral("AND CON.CON_NOM LIKE :NomContrato") + kEscapeLike);
        m.valor(QStringLiteral("NomContrato"), QString(literalLike(contrato) + u'%'));
    }
    // The filter names do not follow the columns: the contract period tests CON_DAT_PRO and the
    // rescission period CON_DAT_FIM. Both ends of each period are included.
    m.data(QStringLiteral("AND CON.CON_DAT_APR >="), QStringLiteral("DtAprovacaoIni"), f.aprovacaoInicio);
    m.data(QStringLiteral("AND CON.CON_DAT_APR <="), QStringLiteral("DtAprovacaoFim"), f.aprovacaoFim);
    m.data(QStringLiteral("AND CON.CON_DAT_PRO >="), QStringLiteral("DtPropostaIni"), f.contratoInicio);
    m.data(QStringLiteral("AND CON.CON_DAT_PRO <="), QStringLiteral("DtPropostaFim"), f.contratoFim);
    m.data(QStringLiteral("AND CON.CON_DAT_FIM >="), QStringLiteral("DtresIni"), f.rescisaoInicio);
    m.data(QStringLiteral("AND CON.CON_DAT_FIM <="), QStringLiteral("DtresFim"), f.rescisaoFim);
    if (f.finalidadeIsn > 0) {
        m.condicao(QStringLiteral("AND CON.FIN_ISN = :pFinIsn"));
        m.valor(QStringLiteral("pFinIsn"), f.finalidadeIsn);
    }
    if (f.somenteIniciais)
        m.condicao(QStringLiteral("AND CON.CON_ISN_PAI is null"));
    // Added whatever the filters say, so the search stays with contract types 3 and 4.
    m.condicao(QStringLiteral("AND CON.TCN_ISN in (:TipoLocacao, :tipoTemporada)"));
    m.valor(QStringLiteral("TipoLocacao"), 3);
    m.valor(QStringLiteral("tipoTemporada"), 4);

    // Ties each check box to its parameter and its CON_STA code. The codes are not consecutive: 3,
    // 7 and 8 have no box.
    const struct {
        bool marcado;
        const char *parametro;
        int codigo;
    } situacoes[] = {
        {f.elaboracao, "StatusElaboracao", 0}, {f.proposta, "StatusProposta", 1},
        {f.ativo, "StatusAtivo", 2},           {f.cancelado, "StatusCancelado", 5},
        {f.renegociado, "StatusRenegociadoTot", 4}, {f.encerrado, "StatusEncerrado", 6},
        {f.renovado, "StatusRenovado", 9},
    };
    bool todas = true;
    for (const auto &s : situacoes)
        todas = todas && s.marcado;
    // With all seven boxes marked no condition is set, so a contract in status 3 is found as well;
    // clearing a single box leaves it out.
    if (!todas) {
        // The false start lets each status add itself with OR. Proposal and active give ( (1=0) OR
        // (CON.CON_STA = :StatusProposta) OR (CON.CON_STA = :StatusAtivo) ), and with no box
        // marked the group stays false and the search finds nothing.
        m.condicao(QStringLiteral(" AND ( (1=0) "));
        for (const auto &s : situacoes)
            if (s.marcado) {
                const QString nome = QString::fromLatin1(s.parametro);
                m.condicao(QStringLiteral(" OR (CON.CON_STA = :") + nome + QStringLiteral(") "));
                m.valor(nome, s.codigo);
            }
        m.condicao(QStringLiteral("  ) "));
    }

    // Only one case runs, which is why two of them can use the name pFiancaNormal with different
    // values, 0 and 1.
    switch (f.fianca) {
    case FiancaFiltro::Todos:
        break;
    case FiancaFiltro::SemFianca:
        m.condicao(QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaNormal"));
        m.valor(QStringLiteral("pFiancaNormal"), 0);
        break;
    case FiancaFiltro::Normal:
        m.condicao(QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaNormal"));
        m.valor(QStringLiteral("pFiancaNormal"), 1);
        // The guarantor's tables are joined only when a name was typed, and the name counts only
        // for this kind of guarantee.
        if (!f.fiador.trimmed().isEmpty()) {
            m.junta(QStringLiteral("Left Join TAB_FIA FIA on (FIA.CON_ISN = CON.CON_ISN)"));
            m.junta(QStringLiteral("Left Join TAB_PES PESFIA on (PESFIA.PES_ISN = FIA.PES_ISN)"));
            m.condicao(QStringLiteral("AND ") + fgCondicaoNome(QStringLiteral("PESFIA.PES_NOM"), QStringLiteral("pFiador")));
            m.valor(QStringLiteral("pFiador"), QString(fgPadraoNome(f.fiador.trimmed()) + u'%'));
        }
        break;
    case FiancaFiltro::SeguroFianca:
    case FiancaFiltro::CartaFianca:
        m.condicao(QStringLiteral("AND CON.CON_TIP_FIA = :pFiancaSeguro"));
        // Insurance is stored as 2 and the letter as 3; the rest of the case is common to both.
        // The validity and issue periods have no effect for other kinds of guarantee.
        m.valor(QStringLiteral("pFiancaSeguro"), f.fianca == FiancaFiltro::SeguroFianca ? 2 : 3);
        m.data(QStringLiteral("AND CON.CON_DAT_VEN_FIA >="), QStringLiteral("pValidadeIni"), f.validadeInicio);
        m.data(QStringLiteral("AND CON.CON_DAT_VEN_FIA <="), QStringLiteral("pValidadeFim"), f.validadeFim);
        m.data(QStringLiteral("AND CON.CON_DAT_EMI_FIA >="), QStringLiteral("pEmissaoIni"), f.emissaoInicio);
        m.data(QStringLiteral("AND CON.CON_DAT_EMI_FIA <="), QStringLiteral("pEmissaoFim"), f.emissaoFim);
        break;
    case FiancaFiltro::Caucao:
        m.condicao(QStringLiteral("AND CON.CON_TIP_FIA = :pCaucao"));
        m.valor(QStringLiteral("pCaucao"), 4);
        // Zero stands for deposits of whatever type, so only the kind of guarantee is tested then.
        if (f.tipoCaucao > 0) {
            m.condicao(QStringLiteral("AND CON.CON_TIP_CAU = :pTipoCaucao"));
            m.valor(QStringLiteral("pTipoCaucao"), f.tipoCaucao);
        }
        break;
    }

    // "No" and "not informed" are kept apart: the first looks for a stored 0, the second for NULL,
    // which a comparison with 0 would not find. The expiry period is applied only together with
    // "yes".
    switch (f.seguroIncendio) {
    case SeguroIncendioFiltro::Sim:
        m.condicao(QStringLiteral("AND CON.CON_TIP_SEG_INC = :pSeguroInc"));
        m.valor(QStringLiteral("pSeguroInc"), 1);
        m.data(QStringLiteral("AND CON.CON_DAT_VEN_SEG_INC >="), QStringLiteral("pDatIniInc"), f.seguroInicio);
        m.data(QStringLiteral("AND CON.CON_DAT_VEN_SEG_INC <="), QStringLiteral("pDatFimInc"), f.seguroFim);
        break;
    case SeguroIncendioFiltro::Nao:
        m.condicao(QStringLiteral("AND CON.CON_TIP_SEG_INC = :pSeguroInc"));
        m.valor(QStringLiteral("pSeguroInc"), 0);
        break;
    case SeguroIncendioFiltro::NaoInformado:
        m.condicao(QStringLiteral("AND CON.CON_TIP_SEG_INC IS NULL"));
        break;
    case SeguroIncendioFiltro::Todos:
    case SeguroIncendioFiltro::Nenhum:
        break;
    }

    // One property with a discount above zero is enough.
    if (f.descontoPontualidade)
        m.condicao(QStringLiteral("AND CON.CON_ISN IN (Select CON_ISN from TAB_UNC Where UNC_VAL_DES_PON > 0)"));
    if (f.bancoIsn > 0) {
        m.condicao(QStringLiteral("AND CON.BCO_ISN = :pBcoIsn"));
        m.valor(QStringLiteral("pBcoIsn"), f.bancoIsn);
    }
    if (propaganda) {
        // People are matched by document number, not by key. The test is on the same PESCLI row as
        // the client name, so with both filters set one client has to satisfy both.
        m.condicao(QStringLiteral("AND PESCLI.PES_NUM_CPF_CGC IN (Select DISTINCT CLP_NUM_CPF from TAB_CLP "
                                  "Where CLP_NUM_CPF IS NOT NULL AND MCO_ISN = :pMcoIsn)"));
        m.valor(QStringLiteral("pMcoIsn"), f.propagandaIsn);
    }
    // Appended last, after the final condition, because it must close the statement. Both sort
    // columns are in the select list, as many databases require of a SELECT DISTINCT.
    c.linhas.append(QStringLiteral("Order by CON.CON_NOM, CON.CON_ISN_PAI"));
    return true;
}
