#pragma once
// The error every database operation throws: the engine's own messages, in order,
// with their native codes, so the message routines can show them as the engine wrote them.

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

struct DbErrorItem
{
    int nativeCode = 0;
    QString message;
};

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, std::vector<DbErrorItem> items = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_items(std::move(items)) {}

    QString message() const { return m_message; }
    const std::vector<DbErrorItem> &items() const { return m_items; }

private:
    QString m_message;
    std::vector<DbErrorItem> m_items;
};

// The text of an error for a message or a log line: a database error's own message, else
// what the error says.
inline QString errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// The error an engine reported, as a DbError: its text (after `what`, when given) and one
// item with its native code and the engine's own message, as the engine wrote them.
DbError dbErrorFrom(const QSqlError &e, const QString &what = {});
