#pragma once
// Test fixtures. Every test gets a private work folder and settings file, a recorder for
// the dialogs and a program end that throws ui::ProgramEnded instead of exiting.
// DbTest adds a fresh customer database from the schema files on "VELMARO": SQLite in a
// temporary file, or PostgreSQL when ZORVAN_TEST_BACKEND=postgres (the server named by
// ZORVAN_TEST_PG_DSN, "host:port", user postgres). Fixtures that touch the database are
// named ...DbTest so the test script can run exactly those on the second backend.
// Tests add their rows with the builders of builders.h: rows().person(7).name("ANA").

#include "builders.h"
#include "printers.h"
#include "recorder.h"

#include "core/services/data_module.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <memory>

class ZorvanTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The work folder that stands for the system's temporary folder, with a trailing '/'.
    QString workDir() const;
    // A file inside the test's private folder.
    QString tempPath(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<RecorderSink> recorder;
};

class DbTest : public ZorvanTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Backend backend() const;
    Database &db() { return DM_GER->DB; }
    // Runs a statement with no parameters (test set-up only).
    void exec(const QString &sql);
    // Runs statements with no parameters one after the other (test set-up only); UTF-8 texts.
    void execAll(std::initializer_list<const char *> statements);
    // One value of a one-row SELECT, as text.
    QString scalar(const QString &sql);
    // Every row of a SELECT as text: fields joined by ',' (a null reads "null"), rows by ';'.
    QString rowsText(const QString &sql);

    // The local machine's clock and the SQLite server's both read `clock` until the test ends.
    void setClocks(std::function<QDateTime()> clock);
    // Both clocks stand at `moment` until the test ends, and the server date is read anew.
    void fixClocks(const QDateTime &moment);

    std::unique_ptr<TDM_GER> m_dm;
};

// A database test whose local and server clocks stand still at the moment it starts, so the
// server date, the day's log and every stamp agree however long the test runs.
class FrozenClockDbTest : public DbTest
{
protected:
    void SetUp() override;
};

// The backend the tests run on.
Backend testBackend();
// The schema files in load order.
QStringList schemaFiles();
// Drops the PostgreSQL database of this test process (at the end of the run).
void dropTestDatabases();
// Loads the compatibility functions (PostgreSQL) and every schema file.
void loadSchema(Database &db);
