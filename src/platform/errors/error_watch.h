#pragma once
// Errors the program met, wherever they were caught afterwards.
//
// Many routines answer a documented "no value" when the database fails them or a stored
// value cannot be used, which is right where a window shows the value. A run that writes
// a file for another system must instead know that some value behind a line was never
// read: a file built from default values is wrong data reported as success. The places
// that raise such errors note them here as they raise them (the conversion of an engine
// error, an amount out of range, an impossible date), so a run can take a mark before a
// piece of work and ask afterwards what was met since, without any routine in between
// having to pass its errors on.
//
//     const ErrorWatch::Mark antes = ErrorWatch::mark();
//     ... build one line through any number of lookups ...
//     if (const auto erro = ErrorWatch::firstSince(antes, ErrorWatch::Database))
//         throw ...;   // the line stands on a value the database did not give
//
// The watch only counts; it never changes what a routine answers.

#include <QString>

#include <cstdint>
#include <optional>

namespace ErrorWatch {

enum Kind : unsigned {
    Database = 1,      // the engine refused a statement, a connection or a transaction
    Value = 2,         // a stored or computed value outside what the program can hold
    // The database gave up waiting (a statement or lock time-out, a busy file) or the
    // connection is lost: always noted with Database too. A run that meets it stops the
    // piece of work at once, since every later row would wait for the same bound again.
    Unavailable = 4,
    Any = Database | Value | Unavailable,
};

// Records one error of those kinds (one Kind, or several joined with |) with its message.
void note(unsigned kinds, const QString &message);

// A point in the sequence of noted errors.
struct Mark
{
    std::uint64_t sequence = 0;
};
Mark mark();

// The message of the first error of the kinds asked for noted after the mark; nothing
// when none was. Only the latest errors are kept: when more were noted since the mark
// than are kept, the oldest one still kept answers.
std::optional<QString> firstSince(Mark mark, unsigned kinds = Any);

} // namespace ErrorWatch
