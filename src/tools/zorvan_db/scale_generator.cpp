#include "database_builder.h"

namespace dbbuilder {

void generateAgency(Database &, int)
{
    throw DbError(QStringLiteral("--scale ainda não disponível"));
}

} // namespace dbbuilder
