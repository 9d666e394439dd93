#pragma once
// Read-only access to Windows-style profile files ("vrvelmaro.ini"): sections in brackets,
// key=value lines, names compared without regard to case, ';' comment lines. A value is
// trimmed, loses one pair of enclosing quotes and is cut to 254 characters, as the profile
// reading of the system always gave it.

#include <QString>

// The value, or "" when the file, the section or the key is missing.
QString fgLeStringIni(const QString &file, const QString &section, const QString &key);
// The value, or `defaultValue` when the file, the section or the key is missing.
QString fgLeStringIniPadrao(const QString &file, const QString &section, const QString &key,
                            const QString &defaultValue);

// "vrvelmaro.ini" beside the executable, or the file named by the variable VELMARO_INI.
QString iniFilePath();
