/*
 * Turns the values of a contract into points for its referrer and stores them as a TAB_IDS row.
 * fgGeraPontosIndicacao chooses by mode between a fixed single point and points worked out from
 * values, which somaValores adds up and pontosDaSoma converts with a pair of parameters. A failure
 * is only logged and gives false; true also covers the cases where there was nothing to write.
 */
#include "core/neighbours/referral_points.h"

#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/money/currency.h"

#include <cstdlib>

namespace {

// A contract key of 0 means none and is stored as null, so the row refers only to the contract it
// was given.
void insereRegistro(int indicador, int ctaIsn, int conIsn, int tipo, long long pontos)
{
    fgInsereComNovoIsn(QStringLiteral("IDS"), [&](int isn) {
        PoolQuery q;
        q->sql(QStringLiteral("INSERT INTO TAB_IDS (IDS_ISN, PES_ISN, CTA_ISN, CON_ISN, IDS_TIP_CTR, IDS_DAT, "
                              "IDS_QTD_PTO, IDS_STA) VALUES (:pIdsIsn, :pPesIsn, :pCtaIsn, :pConIsn, :pTipo, "
                              ":pData, :pPontos, :pSta)"));
        q->param(QStringLiteral("pIdsIsn")) = isn;
        q->param(QStringLiteral("pPesIsn")) = indicador;
        if (ctaIsn != 0)
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        else
            q->param(QStringLiteral("pCtaIsn")) = nullptr;
        if (conIsn != 0)
            q->param(QStringLiteral("pConIsn")) = conIsn;
        else
            q->param(QStringLiteral("pConIsn")) = nullptr;
        q->param(QStringLiteral("pTipo")) = tipo;
        q->param(QStringLiteral("pData")) = fgPegaDataServidor();
        q->param(QStringLiteral("pPontos")) = int(pontos);
        q->param(QStringLiteral("pSta")) = 1;
        q->execSql();
    });
}

// The query must name its value column VALOR and take its key as :pChave. Without rows the sum
// stays at zero, which later gives no points.
Currency somaValores(const QString &sql, int chave)
{
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("pChave")) = chave;
    q->open();
    Currency soma;
    for (; !q->eof(); q->next())
        soma += q->field(QStringLiteral("VALOR")).asCurrency();
    return soma;
}

// Points of a sum of values with the agency's pair; 0 when the pair has no value per step.
long long pontosDaSoma(Currency soma, Currency valorPasso, int pontosPasso)
{
    // Also keeps a zero divisor away from fgArredondaQuocientePontos, which does not test for it.
    if (valorPasso == Currency())
        return 0;
    // The steps are rounded before they are multiplied. A sum of 2500 with a step of 1000 and 3
    // points per step is 2.5 steps, rounded to 2, hence 6 points; a sum of 400 gives 0.
    return fgArredondaQuocientePontos(soma.raw(), valorPasso.raw()) * pontosPasso;
}

} // namespace

// Divides and rounds to the nearest whole number, with exact halves going to the even neighbour: 5
// / 2 stays at 2, while 7 / 2 goes from 3 to 4. The divisor must not be 0.
long long fgArredondaQuocientePontos(long long dividendo, long long divisor)
{
    long long q = dividendo / divisor;
    const long long r = dividendo % divisor;
    if (r != 0) {
        // Twice the remainder is compared with the divisor to avoid fractions; unsigned, because
        // the doubled value may pass the signed range.
        const unsigned long long dobro = 2ull * (unsigned long long)std::llabs(r);
        const unsigned long long d = (unsigned long long)std::llabs(divisor);
        // The direction comes from the operands, as the quotient may be 0 and carry no sign: -3 /
        // 4 truncates to 0, 6 exceeds 4, and the result is -1.
        const long long passo = ((dividendo < 0) != (divisor < 0)) ? -1 : 1;
        if (dobro > d || (dobro == d && (q % 2) != 0))
            q += passo;
    }
    return q;
}

bool fgGeraPontosIndicacao(int indicador, int chave, int tipoContrato, int tipoVenda, int modo)
{
    // Points of nobody would be points to no one: a contract without referrer earns none.
    if (indicador <= 0)
        return true;
    try {
        if (modo == 1) {
            // Mode 1 gives one point without reading any value. Kind 0 is stored as kind 1.
            insereRegistro(indicador, tipoContrato == 1 ? chave : 0, tipoContrato == 3 ? chave : 0,
                           tipoContrato == 0 ? 1 : tipoContrato, 1);
            return true;
        }
        if (modo != 2)
            return true;
        if (tipoContrato == 1) {
            // Sale types 0 and 2 count the rent values of the properties; other types count the
            // sale values, with a parameter pair of their own.
            const bool venda = tipoVenda != 0 && tipoVenda != 2;
            const Currency soma = somaValores(
                venda ? QStringLiteral("SELECT IMO.IMO_VAL_VEN AS VALOR FROM TAB_IMN IMN INNER JOIN TAB_IMO IMO "
                                       "ON IMO.IMO_ISN = IMN.IMO_ISN WHERE IMN.CTA_ISN = :pChave")
                      : QStringLiteral("SELECT IMO.IMO_VAL_ALU AS VALOR FROM TAB_IMN IMN INNER JOIN TAB_IMO IMO "
                                       "ON IMO.IMO_ISN = IMN.IMO_ISN WHERE IMN.CTA_ISN = :pChave"),
                chave);
            const long long pontos = venda ? pontosDaSoma(soma, gPrmValIndCtrAdmVen, gPrmQtdPtoIndCtrAdmVen)
                                           : pontosDaSoma(soma, gPrmValIndCtrAdm, gPrmQtdPtoIndCtrAdm);
            // A sum that rounds to no step writes no row and is still a success.
            if (pontos > 0)
                insereRegistro(indicador, chave, 0, 1, pontos);
        } else if (tipoContrato == 2 || tipoContrato == 3) {
            // Kinds 2 and 3 add up the same table and differ only in the parameter pair.
            const Currency soma =
                somaValores(QStringLiteral("SELECT UNC_VAL AS VALOR FROM TAB_UNC WHERE CON_ISN = :pChave"), chave);
            const long long pontos = tipoContrato == 3 ? pontosDaSoma(soma, gPrmValIndCtrLoc, gPrmQtdPtoIndCtrLoc)
                                                       : pontosDaSoma(soma, gPrmValIndCtrVen, gPrmQtdPtoIndCtrVen);
            if (pontos > 0)
                insereRegistro(indicador, 0, chave, tipoContrato, pontos);
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro tratando pontuações do indicador .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}
