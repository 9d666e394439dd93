/*
 * Supplies the Brazilian month and day names and sets the process-wide state that conversions
 * depend on: gFormatos, Qt's default locale and the TZ variable. The name lists also fill the
 * defaults of FormatSettings.
 */
#include "platform/format/formats.h"

#include <QFile>
#include <QLocale>

QStringList brazilianLongMonthNames()
{
    // January is at index 0, so month number m is found at m - 1.
    return {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
            QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
            QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
            QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
}

QStringList brazilianShortMonthNames()
{
    return {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
            QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
            QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
}

QStringList brazilianLongDayNames()
{
    return {QStringLiteral("domingo"), QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
            QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
            QStringLiteral("sábado")};
}

QStringList brazilianShortDayNames()
{
    return {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
            QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
}

void fgFixaFormatos()
{
    // Replaces the whole structure, so any earlier change to gFormatos is lost.
    gFormatos = FormatSettings{};
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void fgFixaFusoHorario()
{
    // A TZ that is set and not empty wins, so a second call changes nothing once the variable has
    // been written.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}
