#pragma once
// Creates a customer database for tests, the demo and benchmarks: the portable schema,
// the demo agency, and a generated agency of any size.

#include "platform/db/database.h"

#include <QStringList>
#include <functional>

namespace dbbuilder {

// The SQL files of a kind ("schema", "demo", "compat") carried by the program, in load order.
QStringList embeddedFiles(const QString &kind);

// Loads the compatibility functions (PostgreSQL) and the schema.
void createSchema(Database &db);
// Loads the demo agency.
void loadDemo(Database &db);

// Gives the agency's folder parameters (models, contract documents, output, remittances,
// photos, property documents, backups) local folders under `base`, so photos and documents
// are stored without a path map: an empty parameter takes its usual name, a relative name
// becomes that folder under `base`; a parameter that already names an absolute or a
// Windows folder (a path map covers it) is kept. Every folder given is created.
void placeFolders(Database &db, const QString &base);

// How many of the main rows a generated agency has. Scale 1 is an agency of a realistic
// size; tests ask for a fraction of it.
struct AgencySize
{
    int people = 2000;
    int properties = 1000;
    int adminContracts = 700;
    int contracts = 600;
    int accounts = 50000;               // the owner statements of the managed rents come on top
    int movements = 20000;

    // `scale` times the realistic size, divided by `divisor`; never below a thirtieth of it.
    static AgencySize forScale(int scale, int divisor = 1);
};

// Told after each table is written: its name and the rows written into it.
using GeneratorProgress = std::function<void(const QString &table, qint64 rows)>;

// Fills a generated agency `scale` times a realistic size, printing the rows of each table.
// Deterministic: the same size gives the same rows. Runs on an empty schema (it then also
// writes the registries, the parameter rows and the synchroniser settings it needs) or
// after the demo (its keys then start above the demo's and it reuses the demo's registries).
void generateAgency(Database &db, int scale);
void generateAgency(Database &db, const AgencySize &size, const GeneratorProgress &progress = {});

} // namespace dbbuilder
