#pragma once
// Writes many rows into one table quickly: INSERT statements of several rows each,
// whose text is built once and rebound for every batch (the connection keeps one
// prepared statement per text). Every value is a bound parameter.
//
//   TableWriter w(db, "TAB_FIN", {"FIN_ISN", "FIN_DES"});
//   w.add(1, "RESIDENCIAL");
//   w.add(2, nullptr);            // a null
//   w.finish();                   // writes what is still pending

#include "platform/db/query.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace dbbuilder {

class TableWriter
{
public:
    TableWriter(Database &db, QString table, QStringList columns);
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    // One row, its values in the order of the columns given to the constructor.
    template <typename... V>
    void add(const V &...values)
    {
        if (int(sizeof...(V)) != m_columns.size())
            wrongCount(int(sizeof...(V)));
        int column = 0;
        (assign(column++, values), ...);
        endRow();
    }

    // Writes the rows still pending; returns how many rows the writer wrote in all.
    qint64 finish();

    const QString &table() const { return m_table; }
    qint64 written() const { return m_written; }

private:
    template <typename T>
    void assign(int column, const T &value) { *m_slots[m_pending * m_columns.size() + column] = value; }
    template <typename T>
    void assign(int column, const std::optional<T> &value)
    {
        Param &p = *m_slots[m_pending * m_columns.size() + column];
        if (value)
            p = *value;
        else
            p.clear();
    }
    void endRow();
    void flush(int rows);
    QString insertText(int rows) const;
    [[noreturn]] void wrongCount(int given) const;

    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement = 1;
    int m_pending = 0;
    qint64 m_written = 0;
    QString m_fullText;
    Query m_query;
    // The parameters of every row of a batch, row after row; taken once from the query
    // (its parameter set does not change afterwards, so the pointers stay good).
    std::vector<Param *> m_slots;
};

} // namespace dbbuilder
