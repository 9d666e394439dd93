/*
 * Lends queries from a fixed array, using each query's tag as the busy mark: 0 is free, 1 is lent.
 * Borrowing takes the first free slot, and giving back resets the query before clearing its tag,
 * so the next borrower starts from a known state. Queries that must live longer come from
 * fgCriaQuery and stay outside this count.
 */
#include "core/services/query_pool.h"

#include "core/services/data_module.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/ui/messages.h"

#include <array>

namespace {

std::array<std::unique_ptr<Query>, kQueriesAuxiliares> &pool()
{
    static std::array<std::unique_ptr<Query>, kQueriesAuxiliares> p;
    return p;
}

void resetQuery(Query &q)
{
    q.close();
    q.clearSql();
    q.setDatabaseName(Database::MainConnectionName);
    q.requestLive = false;
}

} // namespace

void fgCriaPoolQueries()
{
    // Assigning destroys whatever query the slot held, so nothing may be on loan when this runs.
    for (auto &q : pool())
        q = std::make_unique<Query>(Database::MainConnectionName);
}

void fgDestroiPoolQueries()
{
    for (auto &q : pool())
        q.reset();
}

Query *fgPegaQueryAuxiliar()
{
    // Slot 0 stands for the whole array, since creation and destruction go through every slot.
    if (!pool()[0])
        fgCriaPoolQueries();
    for (auto &q : pool()) {
        if (q->tag == 0) {
            q->tag = 1;
            return q.get();
        }
    }
    const QString msg = QStringLiteral("Erro! Queries Auxiliares Inexistentes. Encerrando o programa.");
    ui::showPlain(msg);
    fgGravaLog(fgCarimboCache() + u' ' + msg);
    ui::terminate(kSaidaPoolEsgotado);
}

void fgLiberaQueryAuxiliar(Query *query)
{
    if (!query)
        return;
    resetQuery(*query);
    query->tag = 0;
}

int fgQueriesEmUso()
{
    int n = 0;
    // Empty slots, as before creation, count as not lent.
    for (auto &q : pool())
        n += q && q->tag != 0;
    return n;
}

std::unique_ptr<Query> fgCriaQuery()
{
    return std::make_unique<Query>(Database::MainConnectionName);
}

bool fgHaTransacoesAtivas()
{
    try {
        Database *db = Database::find(Database::MainConnectionName);
        return db && db->inTransaction();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro verificando se existem transações ativas no banco de dados .. ")
                   + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro verificando se existem transações ativas no banco de dados !!"),
                         QStringLiteral("Erro !!"), 4);
        return true;
    }
}
