#pragma once
// Date arithmetic of the contract, finance and people modules, and the checks of typed
// dates. Text dates use the short date format "dd/mm/yyyy"; an untouched date edit reads
// "  /  /    ".

#include <QDate>
#include <QDateTime>
#include <QString>

class MaskEdit;

// The text of an empty "99/99/9999" edit.
inline const QString kDataVazia = QStringLiteral("  /  /    ");

// Days of the month: 30 for 4, 6, 9 and 11; for 2, 29 when the year is divisible by 4
// (no century rule) and 28 otherwise; 31 for the other months; -1 for any month outside
// 1..12.
int fgCalculaDiasMes(int mes, int ano);

// Units of fgIncrementaData.
enum UnidadeData {
    udHoras = 0, udMinutos = 1, udSegundos = 2, udMilissegundos = 3, udDias = 4, udMeses = 5, udAnos = 6
};

// The date moved by n units. Hours, minutes, seconds and milliseconds give a time of day
// only (on the zero date) and throw ConversionError when the unit leaves its range (hour
// 24); days keep the time; months and years give a date without time whose day is cut
// to the new month's length (31/01 plus one month is 28/02 or 29/02). n = 0 returns the
// date as it came, time included; an unknown unit gives the zero date. A date before
// year 1 or after year 9999 throws ConversionError (any count, however large, ends there).
QDateTime fgIncrementaData(int unidade, int n, const QDateTime &data);
QDate fgIncrementaData(int unidade, int n, const QDate &data);

// Whole months from the first date to the second, negative when the second is earlier
// (15/01 to 14/03 is 1, to 15/03 is 2).
int fgCalculaMesesEntreDatas(const QDate &primeira, const QDate &segunda);

// "05 de março de 2009".
QString fgFormataDataExtenso(const QDate &data);

// Whether the text is a date. When it is not, the reason goes to the system log (stamp,
// blank, message) and nothing is shown.
bool fgTestaData(const QString &texto);

// Whether the edit holds a date (and time). When it does not, shows "Data inválida", logs
// the reason and gives the focus back to the edit.
bool fgValidaDataEdit(MaskEdit *edit);
// True for an untouched edit ("  /  /    "), otherwise fgValidaDataEdit.
bool fgValidaDataEditOpcional(MaskEdit *edit);

// What the typed-text handler of a date field needs of its data set: whether a row is
// being edited or inserted, the field's value and the way out of the edit. A data set
// offers it through a small adapter.
class DateFieldHost
{
public:
    virtual ~DateFieldHost() = default;
    virtual bool isEditing() const = 0;       // edit or insert state
    virtual void setFieldNull(const QString &field) = 0;
    virtual void setFieldDate(const QString &field, const QDateTime &value) = 0;
    virtual void cancelEdit() = 0;
};

// The body of the typed-text handler of date fields. Only while the row is being edited:
// "  /  /    " empties the field, a date is stored, anything else shows "Data Inválida !!"
// and cancels the edit.
void fgValidaCampoData(DateFieldHost &query, const QString &campo, const QString &texto);
