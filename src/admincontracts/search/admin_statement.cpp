/*
 * Turns a set of search filters into one SELECT on TAB_CTA plus a list of named values.
 * fgMontaConsultaContratosAdm starts from four base lines and lets a small helper class add each
 * filter, appending a condition and its value together so that placeholders and values stay in
 * step. Joins go in front of the WHERE line and conditions at the end, so a filter can add both
 * until the ORDER BY line closes the text. The result then hands its values to a Query whose text
 * has already been set, matching them by parameter name.
 */
#include "admincontracts/search/admin_statement.h"

#include "core/services/sql_helpers.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/text/accents.h"

namespace {

// Writes straight into the ConsultaContratosAdm given to the constructor, which must outlive it
// and must already hold the base lines, since a join needs the WHERE line as its mark.
class MontagemContratosAdm
{
public:
    explicit MontagemContratosAdm(ConsultaContratosAdm &c) : m_c(c) {}

    // Calls must follow the dependency of the aliases: a join whose ON clause names IMO has to
    // come after the one that brings IMO in.
    void junta(const QString &linha) { fgInsereAntesWhere(m_c.linhas, linha); }
    void condicao(const QString &linha) { m_c.linhas.append(linha); }
    void valor(const QString &nome, const QVariant &v) { m_c.valores.append({nome, v, std::nullopt}); }
    // Stored twice on purpose: the raw number is what valor() returns to a caller, the Currency is
    // what aplicaParametros binds.
    void moeda(const QString &nome, Currency v) { m_c.valores.append({nome, QVariant::fromValue(v.raw()), v}); }
    // A condition with one value, when the value is given.
    void com(const QString &linha, const QString &nome, const QVariant &v)
    {
        // With "AND CTA.CTA_NUM_DIA =", "pDiaPC" and 5 this appends "AND CTA.CTA_NUM_DIA =
        // :pDiaPC" and stores 5 under pDiaPC, so the line must end with its operator.
        condicao(linha + QStringLiteral(" :") + nome);
        valor(nome, v);
    }
    // A LIKE on what the user typed, matched literally at the start of the column.
    void comecaCom(const QString &linha, const QString &nome, const QString &texto)
    {
        condicao(linha + QStringLiteral(" :") + nome + kEscapeLike);
        // The percent sign is added after the typed text is escaped, so it alone acts as a
        // wildcard. The QString(...) forces a real string even when Qt's string builder makes +
        // return a proxy type.
        valor(nome, QString(literalLike(texto) + u'%'));
    }
    // The same on a name: case and accents folded on both sides (see fgCondicaoNome).
    void comecaComNome(const QString &prefixo, const QString &coluna, const QString &nome, const QString &texto)
    {
        condicao(prefixo + fgCondicaoNome(coluna, nome));
        // The typed text has to go through the folding that belongs to fgCondicaoNome; a plain
        // upper-cased value would miss names with accents.
        valor(nome, QString(fgPadraoNome(texto) + u'%'));
    }
    void data(const QString &linha, const QString &nome, const QDate &d)
    {
        // An invalid date means the filter is empty, so neither a condition nor a value is added.
        if (d.isValid())
            com(linha, nome, d);
    }
    // A date range: both ends, only the first or only the second.
    void periodo(const QString &coluna, const QString &nome, const QDate &ini, const QDate &fim, const QString &prefixo)
    {
        // BETWEEN includes both ends. The name is a stem: "pDatApr" gives :pDatAprIni and
        // :pDatAprFim, and a one-sided range uses just one of them. With both dates invalid
        // nothing is appended.
        if (ini.isValid() && fim.isValid()) {
            condicao(prefixo + coluna + QStringLiteral(" BETWEEN :") + nome + QStringLiteral("Ini AND :") + nome
                     + QStringLiteral("Fim"));
            valor(nome + QStringLiteral("Ini"), ini);
            valor(nome + QStringLiteral("Fim"), fim);
        } else if (ini.isValid()) {
            com(prefixo + coluna + QStringLiteral(" >="), nome + QStringLiteral("Ini"), ini);
        } else if (fim.isValid()) {
            com(prefixo + coluna + QStringLiteral(" <="), nome + QStringLiteral("Fim"), fim);
        }
    }

private:
    ConsultaContratosAdm &m_c;
};

} // namespace

// Decides whether the property tables are joined at all, so a new property filter must be tested
// here as well as in the block that builds its condition, or it is silently ignored when used
// alone. A house number of 0 counts as a filter; a postal code without digits does not.
bool FiltrosContratosAdm::temFiltroImovel() const
{
    return paisIsn > 0 || estadoIsn > 0 || localIsn > 0 || bairroIsn > 0 || !tipoLogradouro.isEmpty()
        || !logradouro.trimmed().isEmpty() || !fgSomenteDigitos(cep).isEmpty() || numero >= 0
        || !codigoEspecial.trimmed().isEmpty();
}

QVariant ConsultaContratosAdm::valor(const QString &nome) const
{
    // The first match wins, and case is ignored when names are compared.
    for (const auto &v : valores)
        if (v.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return v.valor;
    return {};
}

void ConsultaContratosAdm::aplicaParametros(Query &consulta) const
{
    for (const auto &v : valores) {
        // Money is taken before the type switch because its QVariant holds only the raw number,
        // which would otherwise be bound as the amount.
        if (v.moeda) {
            consulta.param(v.nome) = *v.moeda;
            continue;
        }
        // The stored type picks the typed assignment. A type without its own case here, such as
        // bool or double, would be bound as text.
        switch (v.valor.typeId()) {
        case QMetaType::Int:
            consulta.param(v.nome) = v.valor.toInt();
            break;
        case QMetaType::LongLong:
            consulta.param(v.nome) = v.valor.toLongLong();
            break;
        case QMetaType::QDate:
            consulta.param(v.nome) = v.valor.toDate();
            break;
        default:
            consulta.param(v.nome) = v.valor.toString();
            break;
        }
    }
}

// "1 = 1" lets each later condition start with AND, whichever filters are used. DISTINCT is needed
// because the joins to properties and owners can return one contract several times.
QStringList fgSqlBaseContratosAdm()
{
    return {
        QStringLiteral("SELECT DISTINCT CTA.*"),
        QStringLiteral("FROM TAB_CTA CTA"),
        QStringLiteral("WHERE"),
        QStringLiteral("1 = 1"),
    };
}

// Status 3 has no text and also no tick box in the search, which therefore does not return
// contracts with that status.
QString fgTextoSituacaoContratoAdm(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Em elaboração");
    case 1: return QStringLiteral("Proposta");
    case 2: return QStringLiteral("Ativo");
    case 4: return QStringLiteral("Renegociado");
    case 5: return QStringLiteral("Cancelado");
    case 6: return QStringLiteral("Encerrado");
    default: return {};
    }
}

ConsultaContratosAdm fgMontaConsultaContratosAdm(const FiltrosContratosAdm &f)
{
    // The helper keeps a reference to c, so c is filled while m is used and returned at the end.
    // Conditions are joined with AND: each filter that is set narrows the result.
    ConsultaContratosAdm c;
    c.linhas = fgSqlBaseContratosAdm();
    MontagemContratosAdm m(c);

    const QString descricao = f.descricao.trimmed().toUpper();
    // Only the typed text is upper-cased; unlike the owner's name below, the column is compared as
    // it is stored.
    if (!descricao.isEmpty())
        m.comecaCom(QStringLiteral("AND CTA_DES LIKE"), QStringLiteral("CTA_DES"), descricao);
    m.data(QStringLiteral("AND CTA_DAT >="), QStringLiteral("DataInicial"), f.dataInicial);
    m.data(QStringLiteral("AND CTA_DAT <="), QStringLiteral("DataFinal"), f.dataFinal);
    // Applies whatever the filters say. The wizard's GravaDadosGerais writes 0 into this column,
    // so its contracts pass.
    m.condicao(QStringLiteral(" and CTA_TIP_CON IN ( 0, 2 ) "));

    const struct {
        bool marcado;
        const char *parametro;
        int codigo;
    } situacoes[] = {
        {f.elaboracao, "pEmElaboracao", 0}, {f.proposta, "pProposta", 1},   {f.ativo, "pAtivo", 2},
        {f.renegociado, "pRenegTotal", 4},  {f.cancelado, "pCancelado", 5}, {f.encerrado, "pEncerrado", 6},
    };
    bool alguma = false;
    for (const auto &s : situacoes)
        alguma = alguma || s.marcado;
    // With no status ticked the search returns nothing, rather than dropping the status
    // restriction.
    if (!alguma) {
        m.condicao(QStringLiteral(" And (1 = 0) "));
    } else {
        // The false first term lets every ticked status begin with OR. With only elaboracao and
        // ativo ticked the group reads (1 = 0) OR (CTA_STA = :pEmElaboracao) OR (CTA_STA =
        // :pAtivo), bound to 0 and 2.
        m.condicao(QStringLiteral(" AND ( (1 = 0) "));
        for (const auto &s : situacoes)
            if (s.marcado) {
                const QString nome = QString::fromLatin1(s.parametro);
                m.condicao(QStringLiteral(" OR (CTA_STA = :") + nome + QStringLiteral(") "));
                m.valor(nome, s.codigo);
            }
        m.condicao(QStringLiteral(" ) "));
    }

    if (f.garantia == GarantiaFiltroAdm::Ilimitada) {
        m.com(QStringLiteral("AND CTA.CTA_TIP_GAR_ILIM ="), QStringLiteral("pGarIlim"), 1);
    } else if (f.garantia == GarantiaFiltroAdm::Limitada) {
        m.com(QStringLiteral("AND CTA.CTA_TIP_GAR_ILIM ="), QStringLiteral("pGarIlim"), 0);
        // The number of months matters only for a limited guarantee; 0 accepts any number of
        // months.
        if (f.mesesGarantia > 0)
            m.com(QStringLiteral("AND CTA.CTA_QTD_MES_GAR ="), QStringLiteral("pQtdMesGar"), f.mesesGarantia);
    }
    const struct {
        ChaveFiltroAdm chave;
        const char *coluna;
    } chaves[] = {
        {f.restauracao, "CTA_TIP_RES"},          {f.aluguel, "CTA_TIP_ALU"},
        {f.encargos, "CTA_TIP_ENC"},             {f.comissaoEncargos, "CTA_TIP_COM_ENC"},
        {f.comissaoVistoria, "CTA_TIP_COM_VIS"}, {f.placas, "CTA_TIP_DEB_PLA"},
    };
    // The parameter name is derived from the column, as in :pCTA_TIP_RES for CTA_TIP_RES. A row
    // where the column is null matches neither Sim nor Nao, because both are tested with an equals
    // sign.
    for (const auto &ch : chaves) {
        if (ch.chave == ChaveFiltroAdm::Nenhum)
            continue;
        const QString coluna = QString::fromLatin1(ch.coluna);
        m.com(QStringLiteral("AND CTA.") + coluna + QStringLiteral(" ="), QStringLiteral("p") + coluna,
              ch.chave == ChaveFiltroAdm::Sim ? 1 : 0);
    }
    // The optional tells an empty box from a commission of zero, which is a valid filter.
    if (f.comissao) {
        m.condicao(QStringLiteral("AND CTA.CTA_VAL_COM_ALU = :pValComis"));
        m.moeda(QStringLiteral("pValComis"), *f.comissao);
    }
    if (f.somenteComissaoExtra)
        m.condicao(QStringLiteral("AND CTA.CTA_ISN IN (SELECT CEX.CTA_ISN FROM TAB_CEX CEX)"));
    if (f.diaPrestacaoContas >= 0)
        m.com(QStringLiteral("AND CTA.CTA_NUM_DIA ="), QStringLiteral("pDiaPC"), f.diaPrestacaoContas);

    if (f.cancelamentoInicio.isValid() || f.cancelamentoFim.isValid()) {
        // This adds to the tick boxes instead of replacing them: if neither cancelado nor
        // encerrado is ticked, a cancellation period finds nothing.
        m.condicao(QStringLiteral("AND CTA.CTA_STA IN (5, 6)"));
        // The parenthesis opened here stays open while periodo adds its range on IMNC, and the
        // line after that closes it, so nothing else may be appended in between.
        m.condicao(QStringLiteral("AND CTA.CTA_ISN IN (SELECT IMNC.CTA_ISN FROM TAB_IMN IMNC WHERE IMNC.IMN_DAT_FIM IS NOT NULL"));
        m.periodo(QStringLiteral("IMNC.IMN_DAT_FIM"), QStringLiteral("pDatCanc"), f.cancelamentoInicio,
                  f.cancelamentoFim, QStringLiteral("AND "));
        m.condicao(QStringLiteral(")"));
    }
    if (f.aprovacaoInicio.isValid() || f.aprovacaoFim.isValid()) {
        // Leaves out contracts that came from a renegotiation, but only when an approval date is
        // given; without one the flag has no effect.
        if (!f.considerarRenegociacoes)
            m.condicao(QStringLiteral("AND CTA.CTA_ISN_NEG IS NULL"));
        m.periodo(QStringLiteral("CTA.CTA_DAT_APR"), QStringLiteral("pDatApr"), f.aprovacaoInicio, f.aprovacaoFim,
                  QStringLiteral("AND "));
    }
    if (f.gerenteIsn > 0) {
        m.condicao(QStringLiteral("AND CTA.CTA_ISN IN (SELECT IMOG.CTA_ISN FROM TAB_IMO IMOG WHERE IMOG.PES_ISN_GER = :pGerente)"));
        m.valor(QStringLiteral("pGerente"), f.gerenteIsn);
    }
    // Ends inside an open subselect, so each branch below supplies the closing parenthesis. The
    // aliases IMNF and IMOF differ from the outer IMN and IMO, which keeps this test apart from
    // the property filters.
    const QString comFilial = QStringLiteral("AND CTA.CTA_ISN IN (SELECT IMNF.CTA_ISN FROM TAB_IMN IMNF "
                                             "INNER JOIN TAB_IMO IMOF ON IMOF.IMO_ISN = IMNF.IMO_ISN WHERE ");
    // 0 stands for the head office and also accepts properties with no branch; -1 adds no
    // condition.
    if (f.filialAdmIsn == 0) {
        m.condicao(comFilial + QStringLiteral("(IMOF.FIL_ISN_ADM IS NULL OR IMOF.FIL_ISN_ADM = 0))"));
    } else if (f.filialAdmIsn > 0) {
        m.condicao(comFilial + QStringLiteral("IMOF.FIL_ISN_ADM = :pFilialAdm)"));
        m.valor(QStringLiteral("pFilialAdm"), f.filialAdmIsn);
    }

    if (f.temFiltroImovel()) {
        m.junta(QStringLiteral(" LEFT JOIN TAB_IMN IMN ON IMN.CTA_ISN = CTA.CTA_ISN "));
        m.junta(QStringLiteral(" LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = IMN.IMO_ISN "));
        // Each level of the chain needs the one below it. With only paisIsn set, loc and est are
        // both true and LOC, EST and PAI are joined in that order, as each ON clause uses the
        // alias before it.
        const bool loc = f.localIsn > 0 || f.estadoIsn > 0 || f.paisIsn > 0;
        const bool est = f.estadoIsn > 0 || f.paisIsn > 0;
        if (loc)
            m.junta(QStringLiteral(" LEFT JOIN TAB_LOC LOC ON LOC.LOC_ISN = IMO.LOC_ISN "));
        if (est)
            m.junta(QStringLiteral(" LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN "));
        if (f.paisIsn > 0)
            m.junta(QStringLiteral(" LEFT JOIN TAB_PAI PAI ON PAI.PAI_ISN = EST.PAI_ISN "));
        if (f.bairroIsn > 0)
            m.junta(QStringLiteral(" LEFT JOIN TAB_BAI BAI ON BAI.BAI_ISN = IMO.BAI_ISN "));
        if (!f.tipoLogradouro.isEmpty())
            m.junta(QStringLiteral(" LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = IMO.LOG_ISN "));
        if (f.localIsn > 0)
            m.com(QStringLiteral("AND LOC.LOC_ISN ="), QStringLiteral("pLocal"), f.localIsn);
        if (f.estadoIsn > 0)
            m.com(QStringLiteral("AND EST.EST_ISN ="), QStringLiteral("pEstado"), f.estadoIsn);
        if (f.paisIsn > 0)
            m.com(QStringLiteral("AND PAI.PAI_ISN ="), QStringLiteral("pPais"), f.paisIsn);
        if (f.bairroIsn > 0)
            m.com(QStringLiteral("AND BAI.BAI_ISN ="), QStringLiteral("pBairro"), f.bairroIsn);
        if (!f.tipoLogradouro.isEmpty())
            m.com(QStringLiteral("AND LOG.LOG_DES_TIP ="), QStringLiteral("pTipoLog"), f.tipoLogradouro);
        if (!f.logradouro.trimmed().isEmpty())
            m.comecaComNome(QStringLiteral("AND "), QStringLiteral("IMO.IMO_DES_LOG"), QStringLiteral("pLogradouro"),
                            f.logradouro.trimmed());
        // Punctuation is dropped, so 12345-678 is compared as the number 12345678.
        const QString cep = fgSomenteDigitos(f.cep);
        if (!cep.isEmpty())
            m.com(QStringLiteral("AND IMO.IMO_NUM_CEP ="), QStringLiteral("pCep"), cep.toLongLong());
        if (f.numero >= 0)
            m.com(QStringLiteral("AND IMO.IMO_NUM_END ="), QStringLiteral("pNumero"), f.numero);
        if (!f.codigoEspecial.trimmed().isEmpty())
            m.com(QStringLiteral("AND IMO.IMO_COD_ESP ="), QStringLiteral("pCodEsp"), f.codigoEspecial.trimmed());
    }

    const QString dono = f.proprietario.trimmed().toUpper().left(60);
    if (!dono.isEmpty()) {
        // Comes after the LEFT JOIN lines on purpose: explicit joins bind tighter than the comma,
        // so a join written behind it could no longer name CTA in its ON clause.
        m.junta(QStringLiteral(", TAB_PES PES, TAB_PCT PCT "));
        // Ties both comma tables to the contract; without this line every contract would be paired
        // with every person.
        m.condicao(QStringLiteral(" AND PCT.CTA_ISN = CTA.CTA_ISN  AND PES.PES_ISN = PCT.PES_ISN "));
        m.comecaComNome(QStringLiteral(" AND "), QStringLiteral("PES.PES_NOM"), QStringLiteral("PES_NOM"), dono);
    }
    // Has to be the last line, since a condition appended after it would break the statement.
    // SELECT DISTINCT also needs the sort column in its list, which CTA.* covers.
    c.linhas.append(QStringLiteral(" ORDER BY CTA.CTA_DES"));
    return c;
}
