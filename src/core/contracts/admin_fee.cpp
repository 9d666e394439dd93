#include "core/contracts/admin_fee.h"

#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/dialect.h"

Currency fgPegaTaxaAdmVigente(int imnIsn, const QDate &data)
{
    try {
        // One statement, ordered by date and then key: looking the latest date up first and
        // reading its rows back by equality lost rows whose stored time carried fractions
        // of a second, and the statement then fell back to the link's own fee.
        PoolQuery q;
        q->sql(dialect::limitRows(DM_GER->DB.backend(),
                                  QStringLiteral("SELECT HAT_VAL_TAX FROM TAB_HAT "
                                                 "WHERE IMN_ISN = :pImnIsn AND HAT_DAT < :pDataSeguinte "
                                                 "ORDER BY HAT_DAT DESC, HAT_ISN DESC"),
                                  1));
        q->param(QStringLiteral("pImnIsn")) = imnIsn;
        // Every moment of the given day counts.
        q->param(QStringLiteral("pDataSeguinte")) = data.addDays(1).startOfDay();
        q->open();
        return q->eof() ? Currency() : q->field(QStringLiteral("HAT_VAL_TAX")).asCurrency();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando taxa de administração do período .. ")
                   + QString::fromUtf8(e.what()));
        return {};
    }
}
