/*
 * Reads the agency database for the site's property data. The abre functions give a Query owned by
 * the caller its SQL and parameters and leave it open for the caller to walk, while
 * proprietariosContratoWeb uses its own Query and returns a plain list. camposDestaqueImovelWeb
 * turns the row opened by abreImovelOrigemWeb into column and value pairs, so that call has to
 * come first.
 */
#include "portals/web/web_property_source.h"
#include "core/nodes/node_operations.h"
#include "core/services/server_date.h"
#include "platform/db/query.h"
#include <QDateTime>
#include <QTime>

void abreCaracteristicasSiteWeb(Query &q)
{
    // The left join keeps a characteristic that has no description row; its DSC_DES then comes
    // back null.
    q.sql(QStringLiteral("Select CAR.*, DSC.DSC_DES From TAB_CAR CAR Left Join TAB_DSC DSC On DSC.DSC_ISN = "
                         "CAR.DSC_ISN Where CAR.CAR_TIP_NET = :pSim Order By CAR.CAR_ISN"));
    q.param(QStringLiteral("pSim")) = 1;
    q.open();
}

void abreImovelOrigemWeb(Query &imo, int imoIsn)
{
    // Both joins are left joins so that a property without a street type or branch is still
    // returned, with those two columns null. An unknown key opens an empty result.
    imo.sql(QStringLiteral("Select IMO.*, LGR.LOG_DES_TIP, FIL.FIL_NOM From TAB_IMO IMO "
                           "Left Join TAB_LOG LGR On LGR.LOG_ISN = IMO.LOG_ISN "
                           "Left Join TAB_FIL FIL On FIL.FIL_ISN = IMO.FIL_ISN Where IMO.IMO_ISN = :pImoIsn"));
    imo.param(QStringLiteral("pImoIsn")) = imoIsn;
    imo.open();
}

void abreCaracteristicasImovelWeb(Query &q, int imoIsn)
{
    // The inner join only filters: values whose characteristic is not flagged for the site drop
    // out, and no TAB_CAR column is returned.
    q.sql(QStringLiteral("Select IMC.* From TAB_IMC IMC Inner Join TAB_CAR CAR On CAR.CAR_ISN = IMC.CAR_ISN "
                         "Where IMC.IMO_ISN = :pImoIsn And CAR.CAR_TIP_NET = :pSim Order By IMC.IMC_ISN"));
    q.param(QStringLiteral("pImoIsn")) = imoIsn;
    q.param(QStringLiteral("pSim")) = 1;
    q.open();
}

void abreFotosImovelWeb(Query &q, int imoIsn)
{
    // IMI_ISN settles the order of photos sharing the same IMI_NUM, so repeated runs list them
    // alike.
    q.sql(QStringLiteral("Select * From TAB_IMI Where IMO_ISN = :pImoIsn And IMI_TIP_EXIB = :pSim "
                         "Order By IMI_NUM, IMI_ISN"));
    q.param(QStringLiteral("pImoIsn")) = imoIsn;
    q.param(QStringLiteral("pSim")) = 1;
    q.open();
}

void abreChavesRecentesImovelWeb(Query &q, int imoIsn)
{
    // The server's date is read once, so both limits rest on the same day. With today at 15 March
    // of a common year, the range runs from 29 January 00:00 to 15 March 23:59:59.999.
    const QDate hoje = fgPegaDataServidor();
    q.sql(QStringLiteral("Select HCH_DAT From TAB_HCH Where IMO_ISN = :pImoIsn And STC_ISN = :pStcIsn "
                         "And HCH_DAT Between :pInicio And :pFim Order By HCH_DAT, HCH_ISN"));
    q.param(QStringLiteral("pImoIsn")) = imoIsn;
    q.param(QStringLiteral("pStcIsn")) = 4;
    q.param(QStringLiteral("pInicio")) = hoje.addDays(-45).startOfDay();
    q.param(QStringLiteral("pFim")) = QDateTime(hoje, QTime(23, 59, 59, 999));
    q.open();
}

QList<int> proprietariosContratoWeb(int ctaIsn)
{
    QList<int> chaves;
    Query q;
    q.sql(QStringLiteral("Select PES_ISN From TAB_PCT Where CTA_ISN = :pCtaIsn Order By PCT_ISN"));
    q.param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q.open();
    // Null or zero person keys are skipped; a person listed twice on the contract stays twice in
    // the list.
    for (; !q.eof(); q.next())
        if (q.field(0).asInteger() > 0)
            chaves << q.field(0).asInteger();
    return chaves;
}

QList<QPair<QString, QVariant>> camposDestaqueImovelWeb(const Query &imo, int imoIsn)
{
    const auto texto = [&imo](const char *c) { return imo.field(QString::fromLatin1(c)).asString(); };
    // Anything other than 1, null included, is stored as 0.
    const auto umOuZero = [&imo](const char *c) { return imo.field(QString::fromLatin1(c)).asInteger() == 1 ? 1 : 0; };
    // The first value is not a column of the row: it is worked out from the reservations at the
    // time of the call. Some target names differ from their source, as IMO_DES_LOG_DIR1 filled
    // from IMO_DES_LOG_DIR_1, so the pairs can't be built from one name.
    return {
        {QStringLiteral("IMO_TIP_RES"), fgHaReservaValidaImovel(imoIsn, fgMomentoReserva()) ? 1 : 0},
        {QStringLiteral("IMO_TIP_DEST"), umOuZero("IMO_TIP_DEST")},
        {QStringLiteral("IMO_TIP_DEST_PRIM_PAG"), umOuZero("IMO_TIP_DEST_PRIM_PAG")},
        {QStringLiteral("IMO_TIP_DEST_PRIM_PAG_BFA"), umOuZero("IMO_TIP_DEST_PRIM_PAG_BFA")},
        {QStringLiteral("IMO_DES_TXT_DEST"), texto("IMO_DES_TXT_DEST")},
        {QStringLiteral("IMO_DES_TXT_DEST_2"), texto("IMO_DES_TXT_DEST_2")},
        {QStringLiteral("IMO_DES_LOG_DIR1"), texto("IMO_DES_LOG_DIR_1")},
        {QStringLiteral("IMO_DES_LOG_DIR2"), texto("IMO_DES_LOG_DIR_2")},
        {QStringLiteral("IMO_DES_LOG_ESQ1"), texto("IMO_DES_LOG_ESQ_1")},
        {QStringLiteral("IMO_DES_LOG_ESQ2"), texto("IMO_DES_LOG_ESQ_2")},
        {QStringLiteral("IMO_DES_LOG_TRAS"), texto("IMO_DES_LOG_TRAS")},
        {QStringLiteral("IMO_DES_REF_1"), texto("IMO_DES_REF_1")},
        {QStringLiteral("IMO_DES_REF_2"), texto("IMO_DES_REF_2")},
        {QStringLiteral("BAI_ISN"), imo.field(QStringLiteral("BAI_ISN")).asInteger()},
        {QStringLiteral("IMO_COD_ESP"), texto("IMO_COD_ESP")},
        {QStringLiteral("IMO_TIP_USAR_TXT_DET"), imo.field(QStringLiteral("IMO_TIP_USAR_TXT_DET")).asInteger()},
        {QStringLiteral("IMO_DES_TXT_DET"), texto("IMO_DES_TXT_DET")},
    };
}
