#pragma once
// The number and date formats fixed when the program starts and used by every
// conversion between amounts or dates and text: decimal ",", thousands ".", short date
// "dd/mm/yyyy".

#include <QChar>
#include <QString>

struct FormatSettings
{
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
};

inline FormatSettings gFormatos;

// Sets the three formats for the whole process.
void fgFixaFormatos();
