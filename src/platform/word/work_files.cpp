#include "platform/word/work_files.h"

#include "platform/files/safe_writer.h"
#include "platform/settings/private_settings.h"
#include "platform/text/cp1252.h"
#include "platform/word/word_error.h"

#include <QRegularExpression>

namespace word {

QString parameterFilePath()
{
    return workFolder() + QStringLiteral("PARAMETROS.PAR");
}

QString mergeDataFilePath()
{
    return workFolder() + QStringLiteral("MALA.PAR");
}

void writeWorkFile(const QString &path, const QStringList &lines)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += toCp1252(QString(line).replace(lineBreak, QStringLiteral(" ")));
        bytes += "\r\n";
    }
    // Through the safe writer: a link or a pipe planted under the name is refused, and a
    // full disk never leaves a short file that the macros would read as whole.
    QString error;
    if (!files::writeFileSafely(path, bytes, &error, mode_t(0600)))
        throw WordError(QStringLiteral("Não foi possível gravar ") + error);
}

QStringList readWorkFile(const QString &path)
{
    QString error;
    const std::optional<QByteArray> bytes = files::readOwnFile(path, &error);
    if (!bytes)
        throw WordError(QStringLiteral("Não foi possível ler ") + error);
    QString text = fromCp1252(*bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

} // namespace word
