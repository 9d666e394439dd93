#pragma once
// A .docx file read whole into memory: its parts by name, in the order of the archive, so
// that a part can be changed and the package written under another name.
//
// A model is a small file that may inflate to anything: the sizes an archive declares are
// never trusted. Every part is counted while it inflates, and a part or a package that
// grows past its limit stops the reading with a message, before the memory runs out.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

namespace word {

// The most a package may hold once inflated: any one part, and all its parts together.
inline qint64 gLimiteParteDocx = 200LL * 1024 * 1024;
inline qint64 gLimitePacoteDocx = 200LL * 1024 * 1024;

class DocxPackage
{
public:
    // Reads every part; throws WordError when the file is missing, is no zip archive, is
    // damaged, or inflates past the limits above.
    static DocxPackage read(const QString &path);

    bool has(const QString &name) const;
    QByteArray part(const QString &name) const;
    void setPart(const QString &name, const QByteArray &data);
    QStringList names() const;

    // Writes the package through the safe writer: the archive is built in memory and the
    // file under the name (an older result) is replaced only once the new one is whole.
    // Throws WordError with the path and the reason when it cannot be written.
    void write(const QString &path) const;

private:
    QVector<std::pair<QString, QByteArray>> m_parts;
};

} // namespace word
