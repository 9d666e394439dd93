#pragma once
// What the process and lawsuit code share inside this folder: the person columns of a
// defendant or plaintiff row, the silent cancellation of a step, and small texts.

#include "core/nodes/node_classes.h"
#include "platform/db/query.h"

#include <QString>
#include <exception>
#include <stdexcept>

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

// The key zero-padded to six digits, as the process captions write it.
QString numeroProcesso(int isn);

// Binds the logged-in user's person key, or null when nobody is logged in.
void atribuiUsuario(Query &query, const QString &parametro);

// The day of `data` at the current local time of day.
QDateTime comHoraAtual(const QDateTime &data);

} // namespace juridico
