#pragma once
// What the process and lawsuit code share inside this folder: the people of the link
// tables (defendants, plaintiffs), the columns of a lawsuit row, the silent cancellation of
// a step, and small texts.

#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace juridico {

// The silent cancellation of a step whose failure was already reported: its message is
// the run time's own text.
class OperacaoAbortada : public std::runtime_error
{
public:
    OperacaoAbortada() : std::runtime_error("Operation aborted") {}
};

inline QString mensagem(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The person columns (PES_ISN, PES_NOM, PES_TIP_COD, PES_NUM_CPF_CGC) of the current row:
// the CPF masked for a natural person, the CNPJ for a legal one, nothing for other kinds.
void preenchePessoa(clPessoa &pessoa, const Query &linha);

// The open query of carregaVinculados (a pool query, given back with the guard).
std::unique_ptr<PoolQuery> abreVinculados(const QString &prefixo, const QString &colunaDono, int dono);

// The people linked to one owner row through a link table (TAB_RPR, TAB_APR, TAB_RCA: its
// <prefix>_ISN, PES_ISN and the owner's key column), in key order: each object gets the
// person columns, then `completa` gives it the link row's key.
template <typename T, typename Completa>
std::vector<std::unique_ptr<T>> carregaVinculados(const QString &prefixo, const QString &colunaDono, int dono,
                                                  Completa completa)
{
    std::vector<std::unique_ptr<T>> lista;
    const auto guarda = abreVinculados(prefixo, colunaDono, dono);
    Query &q = **guarda;
    for (; !q.eof(); q.next()) {
        auto objeto = std::make_unique<T>();
        preenchePessoa(*objeto, q);
        completa(*objeto, q.field(QStringLiteral("ISN_VINCULO")).asInteger());
        lista.push_back(std::move(objeto));
    }
    return lista;
}

// Writes the links of one owner again: its rows go, then one row per (person, owner key)
// under a new key each; the new keys come back in order. The caller's transaction keeps
// the stored rows when this fails.
std::vector<int> regravaVinculos(const QString &prefixo, const QString &colunaDono, int dono,
                                 const std::vector<std::pair<int, int>> &pessoas);

// The columns of a lawsuit row with its court's description, up to the WHERE.
QString sqlCausas();

// The key zero-padded to six digits, as the process captions write it.
QString numeroProcesso(int isn);

// Binds the logged-in user's person key, or null when nobody is logged in.
void atribuiUsuario(Query &query, const QString &parametro);

// The day of `data` at the current local time of day.
QDateTime comHoraAtual(const QDateTime &data);

} // namespace juridico
