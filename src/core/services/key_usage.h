#pragma once
// Which rows of the agency's database still use a key, before the key's row is deleted.
// The schema has no foreign keys: a delete that the agency's database would refuse is
// refused here. Every other table with a column of the key's name counts as a user of the
// key; the tables and their columns are read once per database from the engine's catalogue
// (SQLite, PostgreSQL, SQL Server).
//
//   // before "Delete from TAB_PRF where PRF_ISN = :PRF_ISN":
//   fgVerificaChaveEmUso(QStringLiteral("TAB_PRF"), QStringLiteral("PRF_ISN"), prfIsn);   // throws
//
// The refusal is a DbError with one engine-like message per table in use, so the caller's
// usual delete-failure path (log line, then fgMostraErroBDE with operation 2) shows it:
// "Exclusão não efetuada.\rO registro é usado por 2 registro(s) da tabela TAB_PEF."

#include "platform/db/db_error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct UsoChave
{
    QString tabela;        // upper case
    int quantidade = 0;
};

// The native code the refusal carries (the code SQL Server gives a delete that a
// reference constraint refuses).
inline constexpr int kCodigoChaveEmUso = 547;

// The tables other than `tabela` that have a column named `campo` of the same kind (numbers
// or text) as `tabela`'s own, upper case and sorted, from the catalogue of the customer
// database (read once per database). A database error reaches the caller.
QStringList fgTabelasComCampo(const QString &tabela, const QString &campo);

// The rows of those tables whose `campo` holds `valor`, table by table (tables without such
// rows left out). A database error reaches the caller.
std::vector<UsoChave> fgUsosDaChave(const QString &tabela, const QString &campo, const QVariant &valor);

// The refusal for the uses found: one item per table.
DbError fgErroChaveEmUso(const std::vector<UsoChave> &usos);

// Throws fgErroChaveEmUso when some row uses the key; a database error reaches the caller.
void fgVerificaChaveEmUso(const QString &tabela, const QString &campo, const QVariant &valor);

// Forgets the catalogues read so far (a database whose tables changed).
void fgEsqueceCatalogoChaves();
