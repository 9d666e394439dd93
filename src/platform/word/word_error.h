#pragma once
// The error of the Word stand-in: a missing or unreadable document, an unknown macro, a
// result that cannot be written. Its text is for the user.

#include <QString>
#include <stdexcept>

namespace word {

class WordError : public std::runtime_error
{
public:
    explicit WordError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace word
