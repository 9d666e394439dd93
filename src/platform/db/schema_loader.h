#pragma once
// Runs a file of portable DDL or data on a connection. The files use a small set of type
// words (INTEGER, SMALLINT, VARCHAR(n), CHAR(n), NUMERIC(p,s), DATETIME, TEXT, BLOB, FLOAT);
// the few that differ between engines are mapped here. Statements end with ';' at the end
// of a line; "--" lines are comments; "$$" bodies (PostgreSQL functions) are kept whole.

#include "platform/db/database.h"

#include <QStringList>

namespace schema {

// The statements of a script, mapped for the engine.
QStringList statements(Backend b, const QString &script);

// Runs every statement of the file in one transaction; throws DbError naming the statement
// that failed.
void runFile(Database &db, const QString &path);
void runScript(Database &db, const QString &script);

} // namespace schema
