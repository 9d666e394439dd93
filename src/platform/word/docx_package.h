#pragma once
// A .docx file read whole into memory: its parts by name, in the order of the archive, so
// that a part can be changed and the package written under another name.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

namespace word {

class DocxPackage
{
public:
    // Reads every part; throws WordError when the file is missing or is no zip archive.
    static DocxPackage read(const QString &path);

    bool has(const QString &name) const;
    QByteArray part(const QString &name) const;
    void setPart(const QString &name, const QByteArray &data);
    QStringList names() const;

    // Writes the package (the archive is written aside and moved over the name at the end);
    // throws WordError when it cannot be written.
    void write(const QString &path) const;

private:
    QVector<std::pair<QString, QByteArray>> m_parts;
};

} // namespace word
