#pragma once
// The Windows code page 1252, in which files for outside parties and the system log are
// written.

#include <QByteArray>
#include <QString>

// Characters outside the code page become '?'.
QByteArray toCp1252(const QString &text);
QString fromCp1252(const QByteArray &bytes);
