/*
 * Turns the filters of the property search into one SQL statement on TAB_IMO, kept as a list of
 * lines, and a separate list of named parameter values. fgMontaConsultaImoveis starts from the
 * base statement, lets each filled filter add joins before WHERE, conditions inside it and values
 * to the list through Montagem, and appends ORDER BY last. The caller then puts the values into
 * its data set or query with aplicaParametros, so lines and values must come from the same build.
 * The last two functions serve the result data set: one declares its fields and hooks in the
 * other, which works out the address, situation and IPTU texts of a row.
 */
#include "properties/search/search_statement.h"

#include "core/services/parameters.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "platform/db/dataset.h"
#include "platform/money/currency.h"

#include <QTime>

#include <optional>

namespace {

// What the statement is made of while it is built.
class Montagem
{
public:
    // Works directly on the caller's ConsultaImoveis through a reference, so that object has to
    // outlive this one, and whatever was added before a failed filter stays in it.
    explicit Montagem(ConsultaImoveis &c) : m_c(c) {}

    // Joins go in one by one in call order. A join whose ON clause names another alias therefore
    // has to be added after the join that brings that alias in.
    void junta(const QString &linha) { fgInsereAntesWhere(m_c.linhas, linha); }
    // The base statement already holds one condition under WHERE, so each line added here brings
    // its own leading AND and filters can come in any number, even none.
    void condicao(const QString &linha) { fgInsereLinhaSecao(m_c.linhas, QStringLiteral("WHERE"), linha); }
    // A name is held once, compared without regard to case: a second call with the same name
    // replaces the value instead of adding an entry. That lets one filter use the same placeholder
    // in several places, as the Contratados event does by building its period twice.
    void valor(const QString &nome, const QVariant &v)
    {
        for (auto &par : m_c.valores)
            if (par.first.compare(nome, Qt::CaseInsensitive) == 0) {
                par.second = v;
                return;
            }
        m_c.valores.append({nome, v});
    }

private:
    ConsultaImoveis &m_c;
};

QDateTime inicioDia(const QDate &d) { return d.startOfDay(); }
// The end of a day as the search has always bounded it: 23:59:00.
QDateTime fimDia(const QDate &d) { return QDateTime(d, QTime(23, 59, 0)); }

// A period on a column: BETWEEN with both dates, >= or <= with one. The parameters get
// the values `inicio` and `fim`. Empty when neither date is given.
QString periodo(Montagem &m, const QString &coluna, const QString &pInicio, const QString &pFim,
                const QDate &dInicio, const QDate &dFim, bool horasDoDia)
{
    // An invalid QDate stands for an empty edit. Only the side that is given gets a value, so no
    // value is stored for a placeholder the text lacks. Callers paste the result after an AND, so
    // they either check beforehand that one date is valid or test the returned text for being
    // empty.
    const bool ini = dInicio.isValid();
    const bool fim = dFim.isValid();
    if (ini)
        m.valor(pInicio, inicioDia(dInicio));
    // With horasDoDia the last day counts up to 23:59, otherwise only its midnight is the bound.
    // For an end date of 31 March, a row stamped 31 March 10:00 passes in the first case and not
    // in the second, while a row stamped with the bare date passes in both.
    if (fim)
        m.valor(pFim, horasDoDia ? fimDia(dFim) : inicioDia(dFim));
    if (ini && fim)
        return coluna + QStringLiteral(" BETWEEN :") + pInicio + QStringLiteral(" AND :") + pFim;
    if (ini)
        return coluna + QStringLiteral(" >= :") + pInicio;
    if (fim)
        return coluna + QStringLiteral(" <= :") + pFim;
    return {};
}

// A money edit read as the search reads it: digits and commas. Empty text: no value.
bool leMoeda(const QString &texto, std::optional<Currency> &valor)
{
    // The result only says whether the search may go on. True with an empty `valor` means no
    // filter was typed, so callers test the optional as well. Since only digits and commas are
    // kept, "1.250,50" is parsed as "1250,50".
    valor.reset();
    const QString limpo = fgSomenteNumerosVirgula(texto);
    if (limpo.isEmpty())
        return true;
    valor = Currency::parse(limpo);
    if (!valor) {
        fgMostraMensagem(QStringLiteral("Valor informado não é válido: ") + texto.trimmed(),
                         QStringLiteral("Erro !!"), 3);
        return false;
    }
    return true;
}

// A whole number typed in a digits-only edit; empty text: no value.
bool leInteiro(const QString &texto, std::optional<int> &valor)
{
    // Separators and mask characters are dropped before the conversion, so "60.000-000" gives
    // 60000000. The optional keeps a typed 0 apart from an empty edit.
    valor.reset();
    const QString limpo = fgSomenteDigitos(texto);
    if (limpo.isEmpty())
        return true;
    bool ok = false;
    const int n = limpo.toInt(&ok);
    // With only digits left, the conversion can fail just by overflow: "99999999999" does not fit
    // an int and is refused with a message rather than searched as some other number.
    if (!ok) {
        fgMostraMensagem(QStringLiteral("Número informado não é válido: ") + texto.trimmed(),
                         QStringLiteral("Erro !!"), 3);
        return false;
    }
    valor = n;
    return true;
}

// Lower and upper bound of a money column from two edits.
bool faixaMoeda(Montagem &m, const QString &coluna, const QString &textoIni, const QString &textoFim,
                const QString &pIni, const QString &pFim)
{
    std::optional<Currency> ini, fim;
    // Both edits are read before anything is added, so an invalid upper bound leaves no lower
    // condition behind. The bounds are independent conditions and their order is not checked: from
    // 2000 to 1000 gives a valid statement that finds nothing.
    if (!leMoeda(textoIni, ini) || !leMoeda(textoFim, fim))
        return false;
    if (ini) {
        m.condicao(QStringLiteral("AND ") + coluna + QStringLiteral(" >= :") + pIni);
        m.valor(pIni, QVariant::fromValue(*ini));
    }
    if (fim) {
        m.condicao(QStringLiteral("AND ") + coluna + QStringLiteral(" <= :") + pFim);
        m.valor(pFim, QVariant::fromValue(*fim));
    }
    return true;
}

} // namespace

// Gives back an invalid QVariant when the name has no value, which is how a caller can tell that a
// filter was not applied.
QVariant ConsultaImoveis::valor(const QString &nome) const
{
    for (const auto &par : valores)
        if (par.first.compare(nome, Qt::CaseInsensitive) == 0)
            return par.second;
    return {};
}

// Parameters are linked to the statement by name alone, so the data set has to carry the text
// built in the same call as these values.
void ConsultaImoveis::aplicaParametros(DataSet &consulta) const
{
    for (const auto &[nome, v] : valores)
        bindVariant(consulta.param(nome), v);
}

void ConsultaImoveis::aplicaParametros(Query &consulta) const
{
    for (const auto &[nome, v] : valores)
        bindVariant(consulta.param(nome), v);
}

// WHERE stands on a line of its own because later conditions are inserted by looking for that
// section. The left joins keep properties that lack a type, street, purpose or branch. The aliases
// made here are used further on: LOG by the street type filter and TIM by both sort orders, so
// renaming one breaks those lines.
QStringList fgSqlBaseImoveis()
{
    return {
        QStringLiteral("SELECT IMO.*, TIM.TIM_DES, TIM.TIM_DES_ABR, LOG.LOG_DES_TIP, FIN.FIN_DES, FIL.FIL_NOM"),
        QStringLiteral("FROM TAB_IMO IMO"),
        QStringLiteral("LEFT JOIN TAB_TIM TIM ON (IMO.TIM_ISN = TIM.TIM_ISN)"),
        QStringLiteral("LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN)"),
        QStringLiteral("LEFT JOIN TAB_FIN FIN ON (FIN.FIN_ISN = IMO.FIN_ISN)"),
        QStringLiteral("LEFT JOIN TAB_FIL FIL ON (FIL.FIL_ISN = IMO.FIL_ISN)"),
        QStringLiteral("WHERE"),
        QStringLiteral("IMO.IMO_TIP = 0"),
    };
}

// Returns false as soon as a typed value is refused, and `c` is then only partly built and must
// not be run. The filters add up with AND; alternatives exist only inside a group such as people,
// contracts or situation. The `restricao` text is pasted behind a plain AND, so it comes without a
// leading AND, may use the aliases of the base statement, and needs its own parentheses if it
// contains an OR.
bool fgMontaConsultaImoveis(const FiltrosImoveis &f, ConsultaImoveis &c)
{
    c.linhas = fgSqlBaseImoveis();
    c.valores.clear();
    Montagem m(c);
    // The literals are read as UTF-8 so that the accented letters of the messages survive the
    // conversion.
    const auto L = [](const char *s) { return QString::fromUtf8(s); };

    // The caller's fixed condition: constants of the program only.
    if (!f.restricao.trimmed().isEmpty())
        m.condicao(QStringLiteral(" AND ") + f.restricao + QStringLiteral(" "));

    // Location.
    if (f.paisIsn > 0 || f.estadoIsn > 0 || f.localIsn > 0) {
        m.junta(L("INNER JOIN TAB_LOC LOC ON IMO.LOC_ISN = LOC.LOC_ISN"));
        if (f.localIsn > 0) {
            m.condicao(L("AND IMO.LOC_ISN = :pLocIsn"));
            m.valor(QStringLiteral("pLocIsn"), f.localIsn);
        }
        // The country is reachable only through the state, and the state only through the place,
        // so the joins follow LOC, EST, PAI. A country chosen alone brings all three joins but one
        // condition; a place chosen alone needs just the first.
        if (f.paisIsn > 0 || f.estadoIsn > 0) {
            m.junta(L("INNER JOIN TAB_EST EST ON LOC.EST_ISN = EST.EST_ISN"));
            if (f.estadoIsn > 0) {
                m.condicao(L("AND LOC.EST_ISN = :pEstIsn"));
                m.valor(QStringLiteral("pEstIsn"), f.estadoIsn);
            }
            if (f.paisIsn > 0) {
                m.junta(L("INNER JOIN TAB_PAI PAI ON EST.PAI_ISN = PAI.PAI_ISN"));
                m.condicao(L("AND PAI.PAI_ISN = :pPaiIsn"));
                m.valor(QStringLiteral("pPaiIsn"), f.paisIsn);
            }
        }
    }
    if (f.bairroIsn > 0) {
        m.junta(L("INNER JOIN TAB_BAI BAI ON IMO.BAI_ISN = BAI.BAI_ISN"));
        m.condicao(L("AND BAI.BAI_ISN = :pBaiIsn"));
        m.valor(QStringLiteral("pBaiIsn"), f.bairroIsn);
    }
    // The street begins with the typed text, taken literally, whatever its case and accents.
    if (!f.logradouro.trimmed().isEmpty()) {
        m.condicao(L("AND ") + fgCondicaoNome(L("IMO.IMO_DES_LOG"), L("pDesLog")));
        // The percent sign is added after fgPadraoNome has treated the typed text, so it remains
        // the wildcard that makes this a "begins with" test. The pattern and the condition from
        // fgCondicaoNome belong together and have to change together.
        m.valor(QStringLiteral("pDesLog"), QString(fgPadraoNome(f.logradouro.trimmed()) + u'%'));
    }
    if (!f.tipoLogradouro.isEmpty()) {
        m.condicao(L("AND LOG.LOG_DES_TIP = :pTipoLog"));
        m.valor(QStringLiteral("pTipoLog"), f.tipoLogradouro);
    }
    {
        std::optional<int> cep;
        if (!leInteiro(f.cep, cep))
            return false;
        // Tests that a value is present, not that it is above zero: a code typed as all zeros is
        // searched as 0, while an empty mask adds no condition.
        if (cep) {
            m.condicao(L("AND IMO.IMO_NUM_CEP = :pNumCep"));
            m.valor(QStringLiteral("pNumCep"), *cep);
        }
    }
    if (!f.numero.trimmed().isEmpty()) {
        m.condicao(L("AND IMO.IMO_NUM_END = :pNumEnd"));
        // Unlike the postal code, the house number stays text, so an entry such as "12A" is bound
        // as typed apart from outer spaces.
        m.valor(QStringLiteral("pNumEnd"), f.numero.trimmed());
    }

    // Company and development.
    if (f.empresaIsn > 0 || f.empreendimentoIsn > 0) {
        // A development is itself a row of TAB_IMO, reached from the property through TAB_CLA,
        // hence the second alias IMOEMP. Both are inner joins and are added for a company alone
        // too, so a company search lists only properties that belong to a development.
        m.junta(L("INNER JOIN TAB_CLA CLA ON IMO.CLA_ISN = CLA.CLA_ISN"));
        m.junta(L("INNER JOIN TAB_IMO IMOEMP ON IMOEMP.IMO_ISN = CLA.IMO_ISN"));
        if (f.empreendimentoIsn > 0) {
            m.condicao(L("AND IMOEMP.IMO_ISN = :pImoEmpIsn"));
            m.valor(QStringLiteral("pImoEmpIsn"), f.empreendimentoIsn);
        }
        if (f.empresaIsn > 0) {
            m.junta(L("INNER JOIN TAB_PES PES ON IMO.PES_ISN_PRO = PES.PES_ISN"));
            m.condicao(L("AND IMO.PES_ISN_PRO = :pPesIsn"));
            m.valor(QStringLiteral("pPesIsn"), f.empresaIsn);
        }
    }

    // People: any chosen person matches.
    if (f.proprietarioIsn > 0 || f.inquilinoIsn > 0 || f.fiadorIsn > 0) {
        // The false term (1=0) opens the group so that each chosen person can be appended with a
        // leading OR, whichever comes first. With an owner and a guarantor chosen the line reads
        // AND ((1=0) OR EXISTS (...) OR EXISTS (...)). EXISTS instead of joins keeps a property
        // with several owners or tenants from being listed several times.
        QString linha = L("AND ((1=0)");
        if (f.proprietarioIsn > 0) {
            linha += L(" OR EXISTS (SELECT 1 FROM TAB_PCT PCT WHERE PCT.CTA_ISN = IMO.CTA_ISN"
                       " AND PCT.PES_ISN = :pProprietario)");
            m.valor(QStringLiteral("pProprietario"), f.proprietarioIsn);
        }
        if (f.inquilinoIsn > 0) {
            linha += L(" OR EXISTS (SELECT 1 FROM TAB_CON CNI INNER JOIN TAB_CLC CLC ON CLC.CON_ISN = CNI.CON_ISN"
                       " WHERE CNI.CON_ISN = IMO.CON_ISN AND CNI.TCN_ISN IN (3, 4) AND CLC.PES_ISN = :pInquilino)");
            m.valor(QStringLiteral("pInquilino"), f.inquilinoIsn);
        }
        if (f.fiadorIsn > 0) {
            linha += L(" OR EXISTS (SELECT 1 FROM TAB_FIA FIA WHERE FIA.CON_ISN = IMO.CON_ISN"
                       " AND FIA.PES_ISN = :pFiador)");
            m.valor(QStringLiteral("pFiador"), f.fiadorIsn);
        }
        m.condicao(linha + u')');
    }

    // Contracts.
    if (f.contratoLocacaoIsn > 0 || f.contratoAdministracaoIsn > 0) {
        // Same pattern as for people, but a group of its own: with a person and a contract both
        // chosen, a property has to satisfy the two groups.
        QString linha = L("AND ((1=0)");
        if (f.contratoLocacaoIsn > 0) {
            linha += L(" OR (IMO.CON_ISN = :pConIsn)");
            m.valor(QStringLiteral("pConIsn"), f.contratoLocacaoIsn);
        }
        if (f.contratoAdministracaoIsn > 0) {
            linha += L(" OR (IMO.CTA_ISN = :pCtaIsn)");
            m.valor(QStringLiteral("pCtaIsn"), f.contratoAdministracaoIsn);
        }
        m.condicao(linha + u')');
    }

    // Suspension.
    if (f.suspensos) {
        // One of the two conditions is added to every search, so suspended properties appear only
        // when asked for, and then without the others.
        m.condicao(L("AND IMO.IMO_TIP_SUS = :pSim"));
        m.valor(QStringLiteral("pSim"), 1);
    } else {
        m.condicao(L("AND IMO.IMO_TIP_SUS = :pNao"));
        m.valor(QStringLiteral("pNao"), 0);
    }

    // Portal flags.
    const struct { bool marcado; const char *coluna; const char *parametro; } portais[] = {
        {f.destaque, "IMO_TIP_DEST", "pTipDest"},
        {f.destaquePrimeiraPagina, "IMO_TIP_DEST_PRIM_PAG", "pTipDestPrimPag"},
        {f.destaqueZap, "IMO_TIP_DEST_ZAP", "pTipDestZap"},
        {f.destaquePovo, "IMO_TIP_DEST_POVO", "pTipDestPovo"},
        {f.destaqueVivaReal, "IMO_TIP_DEST_VREAL", "pTipDestVReal"},
        {f.publicaImovelWeb, "IMO_TIP_IMOVELWEB", "pTipImovelWeb"},
        {f.publicaVivaReal, "IMO_TIP_VIVA_REAL", "pTipVivaReal"},
        {f.publicaZap, "IMO_TIP_ZAP", "pTipZap"},
        {f.publicaPovo, "IMO_TIP_ANU_POVO", "pTipAnuPovo"},
    };
    // Each ticked flag is a further AND, so ticking two portals finds the properties marked for
    // both. Column and parameter names come from the table above, so a new flag needs just one
    // more row there.
    for (const auto &p : portais)
        if (p.marcado) {
            m.condicao(L("AND IMO.") + L(p.coluna) + L(" = :") + L(p.parametro));
            m.valor(L(p.parametro), 1);
        }

    // Without a highlighted photo: no TAB_IMI row marked as highlight.
    if (f.semFotosDestaque) {
        // The highlight test sits in the ON clause so that properties without any such photo
        // survive the join with NULLs; moved to WHERE, it would drop them. Every joined row has
        // IMI_TIP_DEST = 1 and is filtered out by the next condition, so only unmatched properties
        // remain and none is repeated.
        m.junta(L("LEFT JOIN TAB_IMI IMI ON (IMI.IMO_ISN = IMO.IMO_ISN AND IMI.IMI_TIP_DEST = 1)"));
        m.condicao(L("AND (IMI.IMI_TIP_DEST IS NULL OR IMI.IMI_TIP_DEST = 0)"));
    }

    // Rent due in a period.
    if (f.vencimentoAluguelInicio.isValid() || f.vencimentoAluguelFim.isValid()) {
        const QString p = periodo(m, L("CCO_DAT_VEN"), L("pDataIniVenAlu"), L("pDataFimVenAlu"),
                                  f.vencimentoAluguelInicio, f.vencimentoAluguelFim, false);
        m.condicao(L("AND IMO.IMO_ISN IN (SELECT IMO_ISN FROM TAB_CCO WHERE CCO_DAT_REN IS NULL AND CON_ISN > 0"
                     " AND TPL_ISN = :pAluguel AND ") + p + u')');
        m.valor(QStringLiteral("pAluguel"), 2);
    }

    // Situation: none ticked finds nothing.
    if (!f.alugado && !f.aVistoriar && !f.naoContratado && !f.devolvido && !f.disponivelAluguel && !f.participacao) {
        m.condicao(L("AND IMO.IMO_ISN = -1"));
    } else {
        const QString admAluguel = L("IMO.CTA_ISN IN (SELECT CTA_ISN FROM TAB_CTA WHERE CTA_TIP_CON IN (0, 2))");
        // Again a false first term, so that each ticked situation can append its OR. The test
        // above does not count `suspensos`: that box ticked with no situation still finds nothing.
        QString linha = L("AND ((1=0)");
        if (f.alugado)
            linha += L(" OR (IMO.IMO_STA = 5)");
        if (f.aVistoriar)
            linha += L(" OR (IMO.IMO_STA = 2)");
        if (f.naoContratado)
            linha += L(" OR (IMO.IMO_STA = 1)");
        if (f.devolvido)
            linha += L(" OR (IMO.IMO_STA = 3)");
        if (f.disponivelAluguel) {
            // Status 4 counts as available for rent in two ways: with FIN_ISN 4, or with no
            // contract and no suspension. Both also require an administration contract of type 0
            // or 2, so the shared subselect is repeated in each alternative.
            linha += L(" OR (IMO.IMO_STA = 4 AND IMO.FIN_ISN = 4 AND ") + admAluguel + u')';
            linha += L(" OR (IMO.IMO_STA = 4 AND IMO.CON_ISN IS NULL AND IMO.IMO_TIP_SUS = 0 AND ") + admAluguel + u')';
        }
        // With this box on, the suspension condition added earlier has already limited the rows to
        // IMO_TIP_SUS = 1, so this term is true for all of them and the ticked situations no
        // longer narrow the list.
        if (f.suspensos)
            linha += L(" OR (IMO.IMO_TIP_SUS = 1)");
        if (f.participacao)
            linha += L(" OR (IMO.IMO_ISN IN (SELECT IMO_ISN FROM TAB_PTA WHERE PTA_STA = 2))");
        m.condicao(linha + u')');
    }

    // Area and rent.
    if (!faixaMoeda(m, L("IMO.IMO_VAL_ARE"), f.areaInicial, f.areaFinal, L("pAreaInicial"), L("pAreaFinal")))
        return false;
    if (!faixaMoeda(m, L("IMO.IMO_VAL_ALU"), f.aluguelInicial, f.aluguelFinal, L("pAluguelInicial"),
                    L("pAluguelFinal")))
        return false;

    // Events in a period. A property with several matching rows is listed once.
    if (f.evento != EventoImovel::Nenhum) {
        if (!f.eventoInicio.isValid() && !f.eventoFim.isValid()) {
            fgMostraMensagem(L("Informe o período da ocorrência !!"), L("Erro !!"), 3);
            return false;
        }
        // All events share the names pDataInicial and pDataFinal, which works because a search has
        // just one event. The check above guarantees at least one date, so the text is never
        // empty.
        const auto P = [&](const QString &coluna) -> QString {
            return periodo(m, coluna, L("pDataInicial"), L("pDataFinal"), f.eventoInicio, f.eventoFim, false);
        };
        // Builds the common condition for a unit period that ended in the dates given. `tipos` is
        // the operator with its right side, for example "= :pRenovado", and the case that passes
        // it has to bind the names it contains.
        const auto fimUnidade = [&](const QString &tipos) -> QString {
            return L("AND EXISTS (SELECT 1 FROM TAB_UNC UNC WHERE UNC.IMO_ISN = IMO.IMO_ISN"
                     " AND UNC.UNC_DAT_FIM IS NOT NULL AND UNC.UNC_TIP_OCOR ") + tipos + L(" AND ") +
                   P(L("UNC.UNC_DAT_FIM")) + u')';
        };
        switch (f.evento) {
        case EventoImovel::Alugados:
            m.junta(L("INNER JOIN TAB_CON CON ON CON.CON_ISN = IMO.CON_ISN"));
            // A left join, because contracts without a parent must stay in the result; the
            // parent's status is needed only in the second form of the condition below.
            m.junta(L("LEFT JOIN TAB_CON CONPAI ON CONPAI.CON_ISN = CON.CON_ISN_PAI"));
            m.condicao(L("AND CON.TCN_ISN = :pLocacao AND CON.CON_STA = :pAtivo AND CON.CON_DAT_PRO IS NOT NULL"));
            m.valor(L("pLocacao"), 3);
            m.valor(L("pAtivo"), 2);
            // With a start date only contracts without a parent count. With just an end date,
            // those whose parent has status 9 count too. The parentheses around that OR keep the
            // date test applied to both kinds.
            if (f.eventoInicio.isValid())
                m.condicao(L("AND CON.CON_ISN_PAI IS NULL AND ") + P(L("CON.CON_DAT_PRO")));
            else
                m.condicao(L("AND (CON.CON_ISN_PAI IS NULL OR (CON.CON_ISN_PAI IS NOT NULL AND CONPAI.CON_STA = 9))"
                             " AND ") + P(L("CON.CON_DAT_PRO")));
            break;
        case EventoImovel::Vistoriados:
            m.condicao(L("AND EXISTS (SELECT 1 FROM TAB_VIS VIS WHERE VIS.IMO_ISN = IMO.IMO_ISN AND ") +
                       P(L("VIS.VIS_DAT")) + L(" AND VIS.VIS_STA = :pAprovada)"));
            m.valor(L("pAprovada"), 8);
            break;
        case EventoImovel::Devolvidos:
            m.condicao(fimUnidade(L("IN (:pCancelado, :pEncerrado)")));
            m.valor(L("pCancelado"), 5);
            m.valor(L("pEncerrado"), 6);
            break;
        case EventoImovel::Contratados:
            // Both the start of the property in the contract and the date of the contract itself
            // have to fall in the period. Contracts in status 0 or 1, without an approval date or
            // with CTA_ISN_NEG filled are left out.
            m.condicao(L("AND EXISTS (SELECT 1 FROM TAB_IMN IMN INNER JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMN.CTA_ISN"
                         " WHERE IMN.IMO_ISN = IMO.IMO_ISN AND CTA.CTA_DAT_APR IS NOT NULL"
                         " AND CTA.CTA_STA NOT IN (:pElaboracao, :pProposta) AND CTA.CTA_ISN_NEG IS NULL AND ") +
                       P(L("IMN.IMN_DAT_INI")) + L(" AND ") + P(L("CTA.CTA_DAT")) + u')');
            m.valor(L("pElaboracao"), 0);
            m.valor(L("pProposta"), 1);
            break;
        case EventoImovel::Retirados:
            // Uses the same end codes 5 and 6 as Devolvidos, but reads them from the property's
            // rows in administration contracts (TAB_IMN) instead of TAB_UNC.
            m.condicao(L("AND EXISTS (SELECT 1 FROM TAB_IMN IMN INNER JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMN.CTA_ISN"
                         " WHERE IMN.IMO_ISN = IMO.IMO_ISN AND IMN.IMN_DAT_FIM IS NOT NULL"
                         " AND IMN.IMN_TIP_OCOR IN (:pCancelado, :pEncerrado) AND ") +
                       P(L("IMN.IMN_DAT_FIM")) + u')');
            m.valor(L("pCancelado"), 5);
            m.valor(L("pEncerrado"), 6);
            break;
        case EventoImovel::Renegociados:
            m.condicao(fimUnidade(L("= :pRenegociado")));
            m.valor(L("pRenegociado"), 4);
            break;
        case EventoImovel::Renovados:
            m.condicao(fimUnidade(L("= :pRenovado")));
            m.valor(L("pRenovado"), 9);
            break;
        case EventoImovel::Suspensos:
            m.condicao(L("AND IMO.IMO_ISN IN (SELECT IMO_ISN FROM TAB_SUS WHERE SUS_TIP_MOV = :pSuspensao AND ") +
                       P(L("SUS_DAT_MOV")) + u')');
            m.valor(L("pSuspensao"), 1);
            break;
        case EventoImovel::Nenhum:
            break;
        }
    }

    // A registered occurrence of a type.
    if (f.tipoOcorrenciaIsn > 0) {
        QString linha = L("AND IMO.IMO_ISN IN (SELECT IMO_ISN FROM TAB_OIM WHERE TOI_ISN = :pToiIsn");
        m.valor(L("pToiIsn"), f.tipoOcorrenciaIsn);
        // Here the period is optional: without dates any occurrence of the type is enough, which
        // is why the returned text is tested before it is joined. The parameter names differ from
        // those of the event period because both filters may be active in one search.
        const QString p = periodo(m, L("OIM_DAT"), L("pDataInicialOcor"), L("pDataFinalOcor"),
                                  f.ocorrenciaInicio, f.ocorrenciaFim, true);
        if (!p.isEmpty())
            linha += L(" AND ") + p;
        m.condicao(linha + u')');
    }

    // No condominium check in a period.
    if (f.verificacaoInicio.isValid() || f.verificacaoFim.isValid()) {
        const QString p = periodo(m, L("OIM.OIM_DAT"), L("pDatVerCondIni"), L("pDatVerCondFim"),
                                  f.verificacaoInicio, f.verificacaoFim, true);
        // Looks for absence within the period only. For a search on March, a property checked on 2
        // April is still listed, and one checked on 10 March is not. Properties without a
        // condominium are left out, since no check applies to them.
        m.condicao(L("AND IMO.CDM_ISN > 0 AND NOT EXISTS (SELECT 1 FROM TAB_OIM OIM WHERE OIM.IMO_ISN = IMO.IMO_ISN"
                     " AND OIM.OIM_TIP = :pVerificaCond AND ") + p + u')');
        m.valor(L("pVerificaCond"), 3);
    }

    // Condominium charged in a period (only where the agency names its entry type).
    if ((f.lancamentoInicio.isValid() || f.lancamentoFim.isValid()) && f.tipoLancamentoCondominio > 0) {
        const QString p = periodo(m, L("CCO.CCO_DAT_VEN"), L("pDatLancCondIni"), L("pDatLancCondFim"),
                                  f.lancamentoInicio, f.lancamentoFim, true);
        m.condicao(L("AND IMO.CDM_ISN > 0 AND EXISTS (SELECT 1 FROM TAB_CCO CCO WHERE CCO.IMO_ISN = IMO.IMO_ISN"
                     " AND CCO.CCO_TIP_LAN = 2 AND CCO.CON_ISN > 0 AND CCO.CCO_DAT_REN IS NULL"
                     " AND CCO.TPL_ISN = :pTipoCondominio AND ") + p + u')');
        m.valor(L("pTipoCondominio"), f.tipoLancamentoCondominio);
    }

    // IPTU.
    if (!f.inscricao.trimmed().isEmpty()) {
        m.condicao(L("AND IMO.IMO_DES_INSC_IPTU = :pInscricao"));
        m.valor(L("pInscricao"), f.inscricao.trimmed());
    }
    if (f.iptuInicio.isValid() || f.iptuFim.isValid())
        m.condicao(L("AND ") + periodo(m, L("IMO.IMO_DAT_VEN_IPTU"), L("pDatIni"), L("pDatFim"), f.iptuInicio,
                                        f.iptuFim, false));
    if (f.pgtoAdm)
        m.condicao(L("AND IMO.IMO_TIP_IPTU_PGTO = 1"));
    // A missing value counts as not paid by the agency, in line with the "NÃO" shown for it in
    // PgtoAdm. Ticked together with the box above, the two conditions exclude each other and
    // nothing is found.
    if (f.naoPagosAdm)
        m.condicao(L("AND (IMO.IMO_TIP_IPTU_PGTO = 0 OR IMO.IMO_TIP_IPTU_PGTO IS NULL)"));
    if (f.garantido)
        m.condicao(L("AND IMO.IMO_TIP_IPTU_GAR = 1"));
    if (f.repasse)
        m.condicao(L("AND IMO.IMO_TIP_IPTU_REP = 1"));
    const auto debito = [&](bool marcado, int tipo, const QString &coluna, const QString &parametro) {
        if (!marcado)
            return;
        // The options 1 to 4 stand for the stored codes 0 to 3, so option 3 searches for code 2.
        // Any other option accepts every property whose column is filled, whatever the code.
        if (tipo >= 1 && tipo <= 4) {
            m.condicao(L("AND IMO.") + coluna + L(" = :") + parametro);
            m.valor(parametro, tipo - 1);
        } else {
            m.condicao(L("AND IMO.") + coluna + L(" IS NOT NULL"));
        }
    };
    debito(f.debitoProprietario, f.tipoDebitoProprietario, L("IMO_TIP_IPTU_PROP"), L("pTipoDebProp"));
    debito(f.debitoInquilino, f.tipoDebitoInquilino, L("IMO_TIP_IPTU_INQ"), L("pTipoDebInq"));
    if (f.semInscricao)
        m.condicao(L("AND (IMO.IMO_DES_INSC_IPTU IS NULL OR IMO.IMO_DES_INSC_IPTU = '')"));

    // Condominium.
    if (f.condominioIsn > 0) {
        m.junta(L("INNER JOIN TAB_CDM CDM ON CDM.CDM_ISN = IMO.CDM_ISN"));
        m.condicao(L("AND CDM.CDM_ISN = :pCdmIsn"));
        m.valor(L("pCdmIsn"), f.condominioIsn);
    }
    // A choice of 1 searches for the value 1 and a choice of 2 for the value 0. Anything else
    // means no preference and adds no condition.
    const struct { int escolha; const char *coluna; const char *parametro; } simNao[] = {
        {f.controladoAdm, "IMO_TIP_CDM_CONT_ADM", "pTipCdmContAdm"},
        {f.pagoAdm, "IMO_TIP_CDM_PAGO_ADM", "pTipCdmPagoAdm"},
        {f.prestaContasProprietario, "IMO_TIP_CDM_PC_PROP", "pTipCdmPCProp"},
    };
    for (const auto &s : simNao)
        if (s.escolha == 1 || s.escolha == 2) {
            m.condicao(L("AND IMO.") + L(s.coluna) + L(" = :") + L(s.parametro));
            m.valor(L(s.parametro), s.escolha == 1 ? 1 : 0);
        }
    {
        std::optional<int> dia1, dia2;
        if (!leInteiro(f.diaVencimento1, dia1) || !leInteiro(f.diaVencimento2, dia2))
            return false;
        if (dia1 && dia2)
            m.condicao(L("AND IMO.IMO_NUM_DIA_VENC_CDM BETWEEN :pDiaVenc1 AND :pDiaVenc2"));
        else if (dia1)
            m.condicao(L("AND IMO.IMO_NUM_DIA_VENC_CDM >= :pDiaVenc1"));
        else if (dia2)
            m.condicao(L("AND IMO.IMO_NUM_DIA_VENC_CDM <= :pDiaVenc2"));
        // The values are bound only for the bounds used in the text above, as aplicaParametros
        // looks up every stored name in the statement.
        if (dia1)
            m.valor(L("pDiaVenc1"), *dia1);
        if (dia2)
            m.valor(L("pDiaVenc2"), *dia2);
    }
    if (!faixaMoeda(m, L("IMO.IMO_VAL_CDM"), f.valorCondominio1, f.valorCondominio2, L("pValCdmIni"),
                    L("pValCdmFim")))
        return false;

    // Purpose, type and group.
    if (f.finalidadeIsn > 0) {
        m.condicao(L("AND IMO.FIN_ISN = :pFinIsn"));
        m.valor(L("pFinIsn"), f.finalidadeIsn);
    }
    if (f.tipoIsn > 0) {
        m.condicao(L("AND IMO.TIM_ISN = :pTimIsn"));
        m.valor(L("pTimIsn"), f.tipoIsn);
    }
    if (f.grupoIsn > 0) {
        m.junta(L("INNER JOIN TAB_IDC IDC ON IMO.IMO_ISN = IDC.IMO_ISN"));
        m.condicao(L("AND IDC.CND_ISN = :pCndIsn"));
        m.valor(L("pCndIsn"), f.grupoIsn);
    }

    // The code interval: parsed strictly, every number bound.
    if (!f.codigos.trimmed().isEmpty()) {
        // An empty part ("1;;2") is a typing slip, not "nothing": refused like any invalid text.
        const QString texto = f.codigos.trimmed();
        // Splitting "1;;2" gives "1", "" and "2", and a trailing separator as in "10;20;" leaves
        // an empty part as well. Such a text is replaced by a lone ";" so that the refusal comes
        // from the same function as for other invalid intervals.
        const bool partesVazias = texto.split(u';').contains(QString());
        FiltroSql intervalo;
        if (!fgMontaFiltroIntervalo(intervalo, L("IMO.IMO_ISN"), partesVazias ? L(";") : texto, L("pCodigo")))
            return false;
        m.condicao(intervalo.texto);
        for (const auto &[nome, v] : intervalo.valores)
            m.valor(nome, v);
    }
    if (!f.codigoEspecial.trimmed().isEmpty()) {
        // literalLike makes typed wildcards ordinary characters and kEscapeLike completes the
        // condition for it, so neither works without the other. A typed "A_1" finds codes that
        // begin with exactly those three characters, the added percent sign being the only
        // wildcard.
        m.condicao(L("AND IMO.IMO_COD_ESP LIKE :pImoCodEsp") + kEscapeLike);
        m.valor(L("pImoCodEsp"), QString(literalLike(f.codigoEspecial.trimmed()) + u'%'));
    }
    if (f.captadorIsn > 0) {
        m.condicao(L("AND IMO.PES_ISN_CAP = :pCaptador"));
        m.valor(L("pCaptador"), f.captadorIsn);
    }

    // The advertising cost is not the agency's.
    if (f.anuncios) {
        m.condicao(L("AND IMO.IMO_ISN IN (SELECT IMN.IMO_ISN FROM TAB_IMN IMN INNER JOIN TAB_CTA CTA"
                     " ON CTA.CTA_ISN = IMN.CTA_ISN WHERE CTA.CTA_STA = 2 AND CTA.CTA_TIP_ANU_ALU = 0)"));
    }

    // Administration fee of the property in its administration contract.
    {
        std::optional<Currency> tx1, tx2;
        if (!leMoeda(f.taxaAdm1, tx1) || !leMoeda(f.taxaAdm2, tx2))
            return false;
        if (tx1 || tx2) {
            QString faixa;
            if (tx1 && tx2)
                faixa = L("IMX.IMN_VAL_TAX_ADM BETWEEN :pTxAdm1 AND :pTxAdm2");
            else if (tx1)
                faixa = L("IMX.IMN_VAL_TAX_ADM >= :pTxAdm1");
            else
                faixa = L("IMX.IMN_VAL_TAX_ADM <= :pTxAdm2");
            // The inner row is tied to both the property's current contract and the property
            // itself. Without the second link, the fee of another property under the same contract
            // would make this one match.
            m.condicao(L("AND EXISTS (SELECT 1 FROM TAB_CTA CTX INNER JOIN TAB_IMN IMX ON IMX.CTA_ISN = CTX.CTA_ISN"
                         " WHERE CTX.CTA_ISN = IMO.CTA_ISN AND IMX.IMO_ISN = IMO.IMO_ISN"
                         " AND CTX.CTA_TIP_CON IN (:pCtaAluguel, :pCtaAluguelVenda) AND ") + faixa + u')');
            m.valor(L("pCtaAluguel"), 0);
            m.valor(L("pCtaAluguelVenda"), 2);
            if (tx1)
                m.valor(L("pTxAdm1"), QVariant::fromValue(*tx1));
            if (tx2)
                m.valor(L("pTxAdm2"), QVariant::fromValue(*tx2));
        }
    }

    // Reserved properties: a valid reservation now.
    if (f.reservados) {
        QString linha = L("AND IMO.IMO_ISN IN (SELECT IMR.IMO_ISN FROM TAB_IMR IMR INNER JOIN TAB_RES RES"
                          " ON RES.RES_ISN = IMR.RES_ISN WHERE RES.RES_STA = 1 AND RES.RES_DAT_VAL >= :pAgora");
        // The caller may fix the moment in `agora`; otherwise the current time is used. A
        // reservation that expires exactly then still counts. The reservation number is read only
        // inside this block, so it has no effect unless `reservados` is ticked.
        m.valor(L("pAgora"), f.agora.isValid() ? f.agora : QDateTime::currentDateTime());
        std::optional<int> reserva;
        if (!leInteiro(f.numeroReserva, reserva))
            return false;
        if (reserva) {
            linha += L(" AND RES.RES_ISN = :pResIsn");
            m.valor(L("pResIsn"), *reserva);
        }
        m.condicao(linha + u')');
    }

    // Branches and manager.
    if (f.filialIsn > 0) {
        m.condicao(L("AND IMO.FIL_ISN = :pFilIsn"));
        m.valor(L("pFilIsn"), f.filialIsn);
    }
    // Unlike the other keys, 0 is a real choice here: it finds properties with no administering
    // branch, stored as 0 or NULL. Only a negative value means no filter.
    if (f.filialAdmIsn == 0) {
        m.condicao(L("AND (IMO.FIL_ISN_ADM = 0 OR IMO.FIL_ISN_ADM IS NULL)"));
    } else if (f.filialAdmIsn > 0) {
        m.condicao(L("AND IMO.FIL_ISN_ADM = :pFilIsnAdm"));
        m.valor(L("pFilIsnAdm"), f.filialAdmIsn);
    }
    if (f.gerenteIsn > 0) {
        m.condicao(L("AND IMO.PES_ISN_GER = :pGerente"));
        m.valor(L("pGerente"), f.gerenteIsn);
    }

    // Vacant: the day count itself is tested while the tree is built.
    if (!fgSomenteDigitos(f.diasDesocupado).isEmpty()) {
        // Narrows the rows to statuses 3, 2 and 4 and adds to the situation filter instead of
        // replacing it: with only `alugado` ticked, which is status 5, no row can satisfy both.
        m.condicao(L("AND IMO.IMO_STA IN (:pDevolvidoDes, :pAvistoriarDes, :pVistoriadoDes)"));
        m.valor(L("pDevolvidoDes"), 3);
        m.valor(L("pAvistoriarDes"), 2);
        m.valor(L("pVistoriadoDes"), 4);
    }

    // Owners whose name begins with a letter in the range.
    if (!f.letraInicial.trimmed().isEmpty() && !f.letraFinal.trimmed().isEmpty()) {
        m.condicao(L("AND IMO.CTA_ISN IN (SELECT PCT.CTA_ISN FROM TAB_PCT PCT INNER JOIN TAB_PES PPR"
                     " ON PPR.PES_ISN = PCT.PES_ISN WHERE UPPER(SUBSTRING(PPR.PES_NOM, 1, 1))"
                     " BETWEEN :pLetraInicial AND :pLetraFinal)"));
        // Only the first character of each edit is used, in upper case, so "ana" to "c" covers
        // owners from A to C. Both edits are needed; one alone adds no condition. A property with
        // several owners matches when any of them is in the range.
        m.valor(L("pLetraInicial"), f.letraInicial.trimmed().left(1).toUpper());
        m.valor(L("pLetraFinal"), f.letraFinal.trimmed().left(1).toUpper());
    }

    // Appended straight to the end of the lines and not through Montagem, so it has to remain the
    // last step, after every join and condition.
    if (f.ordenarInscricao)
        c.linhas << L("ORDER BY IMO.IMO_DES_INSC_IPTU, IMO.IMO_DES_LOG, TIM.TIM_DES, IMO.IMO_NUM_END, IMO.IMO_DES_COM");
    else
        c.linhas << L("ORDER BY IMO.IMO_DES_LOG, TIM.TIM_DES, IMO.IMO_NUM_END, IMO.IMO_DES_COM");
    return true;
}

void fgDeclaraCamposCalculadosImoveis(DataSet &consulta)
{
    // Earlier declarations go first, so the function can be called again on the same data set. The
    // remaining columns of the SELECT are read as well, because the calculation needs several that
    // are not declared here, such as IMO_NUM_END and IMO_STA.
    consulta.clearFields();
    consulta.readOtherColumns = true;
    consulta.addField(QStringLiteral("IMO_ISN"), FieldType::Integer, QStringLiteral("Código"), false);
    consulta.addField(QStringLiteral("TIM_DES"), FieldType::String, QStringLiteral("Tipo"));
    consulta.addField(QStringLiteral("Endereco"), FieldType::String, QStringLiteral("Endereço")).calculated = true;
    consulta.addField(QStringLiteral("IMO_DES_EMP"), FieldType::String, QStringLiteral("Nome do empreendimento"));
    // The company that owns the development: a lookup on the companies the window reads once
    // (its lookupDataSet).
    DataSetField &empresa = consulta.addField(QStringLiteral("EmpresaProprietaria"), FieldType::String,
                                              QStringLiteral("Empresa proprietária"));
    // The owner key of the property is matched to PES_ISN in the companies' data set and PES_NOM
    // is shown. The window still has to assign that data set, which must supply both columns.
    empresa.lookup = true;
    empresa.keyFields = QStringLiteral("PES_ISN_PRO");
    empresa.lookupKeyFields = QStringLiteral("PES_ISN");
    empresa.lookupResultField = QStringLiteral("PES_NOM");
    consulta.addField(QStringLiteral("Status"), FieldType::String, QStringLiteral("Situação")).calculated = true;
    consulta.addField(QStringLiteral("InscIPTU"), FieldType::String, QString(), false).calculated = true;
    consulta.addField(QStringLiteral("PgtoAdm"), FieldType::String, QString(), false).calculated = true;
    consulta.onCalcFields = fgCalculaCamposImovel;
}

void fgCalculaCamposImovel(DataSet &q)
{
    // A column absent from the data set reads as empty text, or as 0 in `num`, so a statement with
    // fewer columns still gives a row. The calculated fields are written through fieldByName
    // instead and need to have been declared.
    const auto txt = [&](const char *nome) {
        DataSetField *f = q.findField(QString::fromLatin1(nome));
        return f ? f->value.toString() : QString();
    };
    const auto num = [&](const char *nome) {
        DataSetField *f = q.findField(QString::fromLatin1(nome));
        return f ? f->value.toInt() : 0;
    };
    q.fieldByName(QStringLiteral("InscIPTU")).value = QString(txt("IMO_DES_INSC_IPTU") + u'-' + txt("IMO_DES_DVINSC_IPTU"));
    q.fieldByName(QStringLiteral("PgtoAdm")).value =
        num("IMO_TIP_IPTU_PGTO") == 1 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    // The plain code is padded to six digits, so 123 becomes "000123"; a longer number is kept
    // whole. Where the agency uses special codes, that text is shown unpadded.
    const QString codigo = gUsaCodigoEspecialImovel ? txt("IMO_COD_ESP")
                                                    : QString::number(num("IMO_ISN")).rightJustified(6, u'0');
    // With street type "Rua", street "Flores", number 120, complement "Apto 3" and district
    // "Centro", the result is "Rua. Flores, 120 Apto 3 -  Centro Cod:000123". The separators are
    // fixed, so they remain even where a part is empty.
    q.fieldByName(QStringLiteral("Endereco")).value = QString(
        txt("LOG_DES_TIP") + QStringLiteral(". ") + txt("IMO_DES_LOG") + QStringLiteral(", ") + txt("IMO_NUM_END") +
        u' ' + txt("IMO_DES_COM") + QStringLiteral(" -  ") + txt("IMO_DES_BAI") + QStringLiteral(" Cod:") + codigo);
    q.fieldByName(QStringLiteral("Status")).value = fgDescricaoStatusImovel(num("IMO_STA"));
}
