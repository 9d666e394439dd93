#pragma once
// What the wizard's files share: the message titles and the small readers of the data sets.

#include "platform/db/dataset.h"

#include <QString>

namespace assistente {

inline const QString kErro = QStringLiteral("Erro !!");
inline const QString kAtencao = QStringLiteral("Atenção !!");

// The data set is being edited or inserted.
inline bool editando(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

inline int inteiro(const DataSet &ds, const char *campo)
{
    return ds.value(QLatin1String(campo)).toInt();
}

} // namespace assistente
