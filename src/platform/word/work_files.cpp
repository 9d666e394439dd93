#include "platform/word/work_files.h"

#include "platform/settings/private_settings.h"
#include "platform/text/cp1252.h"
#include "platform/word/word_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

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
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw WordError(QStringLiteral("Não foi possível gravar ") + path + QStringLiteral(": ") + f.errorString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(bytes);
    if (!f.commit())
        throw WordError(QStringLiteral("Não foi possível gravar ") + path + QStringLiteral(": ") + f.errorString());
}

QStringList readWorkFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw WordError(QStringLiteral("Não foi possível ler ") + path + QStringLiteral(": ") + f.errorString());
    QString text = fromCp1252(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

} // namespace word
