/*
 * Answers small questions about lease and administration contracts, mostly with one keyed SELECT
 * each and the key bound as a parameter. Many routines run inside lookupOrLog, which takes the log
 * text and the value to answer on an error; the others call the lookup directly and add no error
 * handling of their own. Two private helpers hold shared queries: one reads the guarantee
 * switches, the other builds key lists for linked contracts. Where several rows can match, the
 * ORDER BY decides which one is used, so it is part of the result.
 */
#include "core/contracts/contract_parameters.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"
#include "core/text/text_helpers.h"

namespace {

// A switch column of the property's administration contract: 1 when on, 0 when off or when
// the property has no contract, 255 when the property has no row.
int chaveContratoAdmImovel(int imoIsn, const QString &coluna)
{
    // Both switch columns are selected, so one statement serves both callers. The left join keeps
    // the row of a property without a contract, which separates that case (0) from a property that
    // does not exist (255).
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CTA.CTA_TIP_ALU, CTA.CTA_TIP_ENC FROM TAB_IMO IMO "
                          "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN "
                          "WHERE IMO.IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    if (q->eof())
        return 255;
    return q->field(coluna).asInteger() == codes::chave_liga::Ligado ? 1 : 0;
}

// "0" and the keys that the statement lists, each after a comma.
QString listaChaves(const QString &sql, const QString &coluna, int cabeca)
{
    // The leading "0" keeps the list from ever being empty: keys 12 and 15 give "0,12,15", and no
    // rows give "0". The statement must name its parameter pCabeca.
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("pCabeca")) = cabeca;
    q->open();
    QString lista = QStringLiteral("0");
    for (; !q->eof(); q->next())
        lista += QStringLiteral(",") + QString::number(q->field(coluna).asInteger());
    return lista;
}

} // namespace

// Compare the answer with 1 rather than with zero, because 255 stands for a property that was not
// found.
int fgVerificaAluguelGarantido(int imoIsn)
{
    return chaveContratoAdmImovel(imoIsn, QStringLiteral("CTA_TIP_ALU"));
}

// Same three answers as fgVerificaAluguelGarantido, read from the other switch.
int fgVerificaEncargosGarantidos(int imoIsn)
{
    return chaveContratoAdmImovel(imoIsn, QStringLiteral("CTA_TIP_ENC"));
}

// A property can have several links to the same administration contract; the descending order puts
// the one with the highest IMN_ISN first, and its rate is the one taken.
Currency fgPegaTaxaAdministracaoImovel(int imoIsn, int ctaIsn)
{
    return lookupMoney(QStringLiteral("SELECT IMN_VAL_TAX_ADM FROM TAB_IMN "
                                      "WHERE IMO_ISN = :pImoIsn AND CTA_ISN = :pCtaIsn ORDER BY IMN_ISN DESC"),
                       {{QStringLiteral("pImoIsn"), imoIsn}, {QStringLiteral("pCtaIsn"), ctaIsn}},
                       QStringLiteral("IMN_VAL_TAX_ADM"));
}

// The outputs are reset before the query, so values the caller had in them never survive. The
// result tells only whether the read worked: a contract that does not exist gives true with
// everything at zero, and false means a logged exception.
bool fgPegaEncargosContrato(int conIsn, Currency &multa, Currency &juros, int &diaPlano, int &diaCarencia,
                            int &diasCarencia)
{
    multa = Currency();
    juros = Currency();
    diaPlano = 0;
    diaCarencia = 0;
    diasCarencia = 0;
    try {
        PoolQuery q;
        // The left join still returns a contract that has no TAB_PLC row. With several, the one
        // with the lowest PLC_ISN gives the day, as in the helper diaPlano.
        q->sql(QStringLiteral("SELECT CON.CON_VAL_MUL, CON.CON_VAL_JUR, PLC.PLC_DIA, CON.CON_NUM_DIA_CAR, "
                              "CON.CON_QTD_DIA_CAR FROM TAB_CON CON "
                              "LEFT JOIN TAB_PLC PLC ON PLC.CON_ISN = CON.CON_ISN "
                              "WHERE CON.CON_ISN = :pConIsn ORDER BY PLC.PLC_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        if (q->eof())
            return true;
        multa = q->field(QStringLiteral("CON_VAL_MUL")).asCurrency();
        juros = q->field(QStringLiteral("CON_VAL_JUR")).asCurrency();
        diaPlano = q->field(QStringLiteral("PLC_DIA")).asInteger();
        diaCarencia = q->field(QStringLiteral("CON_NUM_DIA_CAR")).asInteger();
        diasCarencia = q->field(QStringLiteral("CON_QTD_DIA_CAR")).asInteger();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro capturando dados diversos do contrato.. ")
                   + QString::fromUtf8(e.what()));
        return false;
    }
}

int fgPegaIndiceContrato(int conIsn)
{
    return lookupInteger(QStringLiteral("SELECT IND_ISN FROM TAB_CON WHERE CON_ISN = :pConIsn"),
                         {{QStringLiteral("pConIsn"), conIsn}}, QStringLiteral("IND_ISN"));
}

QString fgPegaSiglaIndice(int indIsn)
{
    return lookupText(QStringLiteral("SELECT IND_SIG FROM TAB_IND WHERE IND_ISN = :pIndIsn"),
                      {{QStringLiteral("pIndIsn"), indIsn}}, QStringLiteral("IND_SIG"));
}

// The text is the same IND_SIG that fgPegaSiglaIndice returns; the difference is that an error is
// logged and answered with an empty string.
QString fgPegaDescricaoIndice(int indIsn)
{
    return lookupOrLog(QStringLiteral(" Erro carregando descricao de índice .. "), QString(),
                       [&] { return fgPegaSiglaIndice(indIsn); });
}

// Two fallbacks are kept apart: -1 is handed to lookupRow for a property without a row, and 0 to
// lookupOrLog for an error. A 0 can therefore also follow a failed query.
int fgPegaTipoDisponibilidadeImovel(int imoIsn)
{
    return lookupOrLog(QStringLiteral("Erro na função \"fgPegaTipoDisponibilidadeImovel\" .. "), 0, [&] {
        return lookupRow(QStringLiteral("SELECT CTA.CTA_TIP_CON FROM TAB_IMO IMO "
                                        "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN "
                                        "WHERE IMO.IMO_ISN = :pImoIsn"),
                         {{QStringLiteral("pImoIsn"), imoIsn}}, -1,
                         [](const Query &q) { return q.field(QStringLiteral("CTA_TIP_CON")).asInteger(); });
    });
}

int fgPegaBancoContrato(int conIsn)
{
    return lookupOrLog(QStringLiteral(" .. Erro pegando banco do contrato .. "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT BCO_ISN FROM TAB_CON WHERE CON_ISN = :pConIsn"),
                             {{QStringLiteral("pConIsn"), conIsn}}, QStringLiteral("BCO_ISN"));
    });
}

// Counts only links with no end date. It counts links rather than distinct properties, so a
// property with two open links to the contract adds 2.
int fgContaImoveisContratoAdm(int ctaIsn)
{
    return lookupOrLog(QStringLiteral(" Erro carregando quantidade de imóveis do contrato .. "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_IMN "
                                            "WHERE CTA_ISN = :pCtaIsn AND IMN_DAT_FIM IS NULL"),
                             {{QStringLiteral("pCtaIsn"), ctaIsn}}, QStringLiteral("QTD"));
    });
}

int fgPegaPrimeiroImovelContrato(int conIsn)
{
    // Ordered by unit so that every engine names the same first property.
    return lookupOrLog(QStringLiteral("Erro capturando primeiro imovel do contrato !!! "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT UNC.IMO_ISN FROM TAB_CON CON "
                                            "LEFT JOIN TAB_UNC UNC ON UNC.CON_ISN = CON.CON_ISN "
                                            "WHERE CON.CON_ISN = :pConIsn ORDER BY UNC.UNC_ISN"),
                             {{QStringLiteral("pConIsn"), conIsn}}, QStringLiteral("IMO_ISN"));
    });
}

// With several TAB_DDI rows for the contract, the one with the lowest key is answered; an error
// gives 0.
int fgPegaDevolucaoContrato(int conIsn)
{
    return lookupOrLog(QStringLiteral(" "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT DDI_ISN FROM TAB_DDI WHERE CON_ISN = :pConIsn ORDER BY DDI_ISN"),
                             {{QStringLiteral("pConIsn"), conIsn}}, QStringLiteral("DDI_ISN"));
    });
}

namespace {

// The day of the contract's first plan row, by PLC_ISN. Errors pass through, so that each of the
// two callers below can log its own message.
int diaPlano(int conIsn)
{
    return lookupInteger(QStringLiteral("SELECT PLC_DIA FROM TAB_PLC WHERE CON_ISN = :pConIsn ORDER BY PLC_ISN"),
                         {{QStringLiteral("pConIsn"), conIsn}}, QStringLiteral("PLC_DIA"));
}

} // namespace

// For these contracts PLC_DIA is read as a number of days between instalments, while
// fgPegaDiaVencimentoContrato reads the same column as a day of the month.
int fgPegaIntervaloTemporada(int conIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando intervalo de dias de contrato de temporada .. "), 0,
                       [&] { return diaPlano(conIsn); });
}

int fgPegaDiaVencimentoContrato(int conIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando dia de vencimento da parcela do contrato .. "), 0,
                       [&] { return diaPlano(conIsn); });
}

// A fixed day takes precedence over a number of days. Day 5 with 10 days gives " até dia 05", and
// 10 days without a day gives " de 10 dias". Both of these texts start with a space, but "Sem
// carência" does not.
QString fgDescreveCarenciaContrato(int conIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando carência do contrato .. "), QString(), [&] {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_NUM_DIA_CAR, CON_QTD_DIA_CAR FROM TAB_CON WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        const int dia = q->field(QStringLiteral("CON_NUM_DIA_CAR")).asInteger();
        const int dias = q->field(QStringLiteral("CON_QTD_DIA_CAR")).asInteger();
        if (dia <= 0 && dias <= 0)
            return QStringLiteral("Sem carência");
        if (dia > 0)
            return QString(QStringLiteral(" até dia ") + fgFormataZerosEsquerda(dia, 2));
        // The explicit QString keeps every return of the lambda the same type, which its deduced
        // return type requires even if Qt's string builder is switched on for the + operator.
        return QString(QStringLiteral(" de ") + fgFormataZerosEsquerda(dias, 2) + QStringLiteral(" dias"));
    });
}

// An error is logged and answered with 0, which is not a day of the month.
int fgPegaDiaRepasseContratoAdm(int ctaIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando dia de repasse de contrato de adm .. "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT CTA_NUM_DIA FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"),
                             {{QStringLiteral("pCtaIsn"), ctaIsn}}, QStringLiteral("CTA_NUM_DIA"));
    });
}

// Lists the whole group from whichever member is given. If 12 and 15 have parent 10, asking for
// 10, 12 or 15 gives "0,10,12,15". Only one level is followed: a parent of the parent, or children
// of a child, are not reached.
QString fgListaContratosVinculados(int conIsn)
{
    const int pai = lookupInteger(QStringLiteral("SELECT CON_ISN_PAI FROM TAB_CON WHERE CON_ISN = :pConIsn"),
                                  {{QStringLiteral("pConIsn"), conIsn}}, QStringLiteral("CON_ISN_PAI"));
    return listaChaves(QStringLiteral("SELECT CON_ISN FROM TAB_CON "
                                      "WHERE CON_ISN = :pCabeca OR CON_ISN_PAI = :pCabeca ORDER BY CON_ISN"),
                       QStringLiteral("CON_ISN"), pai > 0 ? pai : conIsn);
}

// Works like fgListaContratosVinculados, with CTA_ISN_NEG as the link to the head contract. A
// contract whose link is not positive is taken as the head itself.
QString fgListaContratosAdmVinculados(int ctaIsn)
{
    const int pai = lookupInteger(QStringLiteral("SELECT CTA_ISN_NEG FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"),
                                  {{QStringLiteral("pCtaIsn"), ctaIsn}}, QStringLiteral("CTA_ISN_NEG"));
    return listaChaves(QStringLiteral("SELECT CTA_ISN FROM TAB_CTA "
                                      "WHERE CTA_ISN = :pCabeca OR CTA_ISN_NEG = :pCabeca ORDER BY CTA_ISN"),
                       QStringLiteral("CTA_ISN"), pai > 0 ? pai : ctaIsn);
}
