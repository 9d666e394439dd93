#pragma once
// The auxiliary query pool: twenty queries on the customer database, lent for one
// statement and given back right after. Routines use PoolQuery, which gives its query back
// when it goes out of scope, whatever happens in between.

#include "platform/db/query.h"

#include <memory>

inline constexpr int kQueriesAuxiliares = 20;
// Exit code when the pool is exhausted.
inline constexpr int kSaidaPoolEsgotado = 201;

// Creates the twenty free queries (at start) and frees them (at end).
void fgCriaPoolQueries();
void fgDestroiPoolQueries();

// A free pool query, marked busy; ends the program when all twenty are lent.
Query *fgPegaQueryAuxiliar();
// Gives a pool query back: closed, SQL and parameters cleared, on "VELMARO", not live.
void fgLiberaQueryAuxiliar(Query *query);
// How many pool queries are lent now.
int fgQueriesEmUso();

class PoolQuery
{
public:
    PoolQuery() : m_q(fgPegaQueryAuxiliar()) {}
    ~PoolQuery() { fgLiberaQueryAuxiliar(m_q); }
    PoolQuery(const PoolQuery &) = delete;
    PoolQuery &operator=(const PoolQuery &) = delete;

    Query *operator->() const { return m_q; }
    Query &operator*() const { return *m_q; }
    Query *get() const { return m_q; }

private:
    Query *m_q;
};

// A new query of its own on the customer database; the caller owns it.
std::unique_ptr<Query> fgCriaQuery();

// Whether the customer database has a transaction open. Asks the connection and never
// reconnects. On an error it logs, shows the error and answers true, so that a caller
// asking in order to roll back does roll back.
bool fgHaTransacoesAtivas();
