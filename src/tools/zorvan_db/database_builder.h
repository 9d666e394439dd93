#pragma once
// Creates a customer database for tests, the demo and benchmarks: the portable schema,
// the demo agency, and a generated agency of any size.

#include "platform/db/database.h"

#include <QStringList>

namespace dbbuilder {

// The SQL files of a kind ("schema", "demo", "compat") carried by the program, in load order.
QStringList embeddedFiles(const QString &kind);

// Loads the compatibility functions (PostgreSQL) and the schema.
void createSchema(Database &db);
// Loads the demo agency.
void loadDemo(Database &db);
// Fills a generated agency `scale` times a realistic size (deterministic for a given scale).
void generateAgency(Database &db, int scale);

} // namespace dbbuilder
