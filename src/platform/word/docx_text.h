#pragma once
// Placeholders in the XML of a .docx part. A placeholder is a name between double braces,
// {{Name}}; a paragraph holding {{#Name}} is a list paragraph, repeated once per item of
// the list. Word often splits typed text over several runs (a spell mark, a change of
// format): the text of a paragraph's runs is read as one, and a placeholder that spans
// runs is written into the run where it starts, keeping that run's format.

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace word {

// The value of a placeholder name, or nothing to leave the placeholder as it is.
using PlaceholderValue = std::function<std::optional<QString>(const QString &name)>;
// The items of a list name, or nothing to leave the paragraph as it is.
using ListItems = std::function<std::optional<QStringList>(const QString &name)>;

// Fills every placeholder under `root` (a body, a header, a cloned paragraph...).
void fillPlaceholders(QDomElement root, const PlaceholderValue &value, const ListItems &lists = {});

// The text of a paragraph, its runs read as one.
QString paragraphText(const QDomElement &paragraph);

// Parses a part's XML; throws WordError naming the part when it is not well formed.
QDomDocument parsePart(const QByteArray &xml, const QString &partName);

} // namespace word
