#include "platform/format/formats.h"

#include <QLocale>

void fgFixaFormatos()
{
    gFormatos = FormatSettings{};
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
