/*
 * Batches rows into multi-row INSERT statements run through one query object. The constructor
 * fixes the batch size and keeps a pointer to each parameter, row by row. Each endRow() counts a
 * row and a full batch is sent at once; a shorter remainder waits for finish(), so callers must
 * end with it.
 */
#include "table_writer.h"

#include <algorithm>

namespace dbbuilder {

namespace {

// Bound values per statement: below the oldest SQLite limit (999) and SQL Server's (2100).
constexpr int kMaxParameters = 900;
constexpr int kMaxRows = 100;

QString slotName(int row, int column)
{
    return QStringLiteral("R%1C%2").arg(row).arg(column);
}

} // namespace

TableWriter::TableWriter(Database &db, QString table, QStringList columns)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_query(db.connectionName())
{
    // At least one column is required, as the count is the divisor. With 12 columns, 900 / 12
    // gives 75 rows; with 5, 180 is cut to 100; above 900 columns, 0 is raised to 1.
    m_rowsPerStatement = std::clamp(kMaxParameters / int(m_columns.size()), 1, kMaxRows);
    m_fullText = insertText(m_rowsPerStatement);
    // Every parameter is created first; only then are their places taken (creating one
    // may move the others).
    QStringList names;
    for (int r = 0; r < m_rowsPerStatement; ++r)
        for (int c = 0; c < m_columns.size(); ++c)
            names << slotName(r, c);
    for (const QString &name : std::as_const(names))
        m_query.param(name);
    m_slots.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        m_slots.push_back(&m_query.param(name));
    m_query.sql(m_fullText);
}

QString TableWriter::insertText(int rows) const
{
    QString text = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                   m_columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    for (int r = 0; r < rows; ++r) {
        text += r ? QStringLiteral(", (") : QStringLiteral("(");
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c)
                text += QStringLiteral(", ");
            text += u':' + slotName(r, c);
        }
        text += u')';
    }
    return text;
}

void TableWriter::endRow()
{
    if (++m_pending == m_rowsPerStatement)
        flush(m_pending);
}

void TableWriter::flush(int rows)
{
    if (rows == 0)
        return;
    // A short batch needs its own text, naming just the slots of its rows; the full text is put
    // back after it runs.
    if (rows != m_rowsPerStatement)
        m_query.sql(insertText(rows));
    try {
        m_query.execSql();
    } catch (const DbError &e) {
        throw DbError(m_table + QStringLiteral(": ") + e.message(), e.items());
    }
    if (rows != m_rowsPerStatement)
        m_query.sql(m_fullText);
    // Reached only when execSql() did not throw, so failed rows are not counted.
    m_written += rows;
    m_pending = 0;
}

qint64 TableWriter::finish()
{
    flush(m_pending);
    return m_written;
}

void TableWriter::wrongCount(int given) const
{
    throw DbError(QStringLiteral("%1: %2 valores para %3 colunas").arg(m_table).arg(given).arg(m_columns.size()));
}

} // namespace dbbuilder
