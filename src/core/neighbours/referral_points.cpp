#include "core/neighbours/referral_points.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"

bool fgGeraPontosIndicacao(int pesIndicador, int contrato, int tipoContrato, int operacao, Currency baseValor)
{
    Q_UNUSED(baseValor);   // every referral is worth one point
    if (operacao != 1)
        return true;
    try {
        fgInsereComNovoIsn(QStringLiteral("IDS"), [&](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral("INSERT INTO TAB_IDS (IDS_ISN, PES_ISN, CTA_ISN, CON_ISN, IDS_TIP_CTR, IDS_DAT, "
                                  "IDS_QTD_PTO, IDS_STA) VALUES (:pIdsIsn, :pPesIsn, :pCtaIsn, :pConIsn, :pTipo, "
                                  ":pData, :pPontos, :pSta)"));
            q->param(QStringLiteral("pIdsIsn")) = isn;
            q->param(QStringLiteral("pPesIsn")) = pesIndicador;
            if (tipoContrato == 1)
                q->param(QStringLiteral("pCtaIsn")) = contrato;
            else
                q->param(QStringLiteral("pCtaIsn")) = nullptr;
            if (tipoContrato == 3)
                q->param(QStringLiteral("pConIsn")) = contrato;
            else
                q->param(QStringLiteral("pConIsn")) = nullptr;
            q->param(QStringLiteral("pTipo")) = tipoContrato == 0 ? 1 : tipoContrato;
            q->param(QStringLiteral("pData")) = fgPegaDataServidor();
            q->param(QStringLiteral("pPontos")) = 1;
            q->param(QStringLiteral("pSta")) = 1;
            q->execSql();
        });
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro tratando pontuações do indicador .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}
