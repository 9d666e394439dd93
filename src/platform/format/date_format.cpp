/*
 * Writes dates and times as text from a format of letter codes, and reads them back from typed
 * text, both following the separators and formats held in gFormatos at the moment of the call.
 * Writing walks the format once, and codes that stand for a whole configured format call the same
 * walk again. Reading moves a Scanner over the text: scanDate and scanTime each take their part
 * and leave the position after it, and the tryStrTo functions accept the result only when nothing
 * is left over. The strTo functions throw ConversionError where those return nothing.
 */
#include "platform/format/date_format.h"

#include "platform/format/formats.h"

namespace {

// While set, replaces the clock's year both for dates typed without a year and for the century of
// two-digit years.
std::optional<int> g_yearOverride;

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, u'0');
}

// Looks only ahead of the hour code, so the marker switches to the 12-hour clock when it comes
// after the hour: "h:nn am/pm" gives 3:05 pm, "hh:nn" gives 15:05.
bool hasAmPm(const QString &fmt, qsizetype from)
{
    const QString rest = fmt.mid(from).toLower();
    return rest.contains(QStringLiteral("am/pm")) || rest.contains(QStringLiteral("a/p"))
           || rest.contains(QStringLiteral("ampm"));
}

// `depth` stops the recursion: a configured format may itself contain a code that leads back to
// it, and from depth 2 on such codes write nothing.
void appendFormatted(QString &out, const QString &fmt, const QDateTime &value, int depth)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // The last letter code seen. Separators and quoted text leave it alone, so in "hh:mm" it is
    // still H when "mm" is reached and minutes are written, while in "dd/mm" it is D and the month
    // is written.
    QChar lastToken;
    const qsizetype n = fmt.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = fmt.at(i);
        const QChar up = c.toUpper();
        if (c == u'"' || c == u'\'') {
            // Quoted text is copied without its quotes. With no closing quote the rest of the
            // format is literal, and `i` ends past `n`, which the loop condition allows for.
            qsizetype j = fmt.indexOf(c, i + 1);
            if (j < 0)
                j = n;
            out += fmt.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (c == u'/') { out += gFormatos.dateSeparator; ++i; continue; }
        if (c == u':') { out += gFormatos.timeSeparator; ++i; continue; }
        if (up == u'A') {
            const QString rest = fmt.mid(i);
            if (rest.startsWith(QStringLiteral("am/pm"), Qt::CaseInsensitive)) {
                const bool pm = t.hour() >= 12;
                // The word is cut from the format itself, which keeps its case: at 15:00 "am/pm"
                // gives "pm" and "AM/PM" gives "PM".
                const QString word = pm ? rest.mid(3, 2) : rest.left(2);
                out += word;
                i += 5;
            } else if (rest.startsWith(QStringLiteral("a/p"), Qt::CaseInsensitive)) {
                out += t.hour() >= 12 ? rest.at(2) : rest.at(0);
                i += 3;
            } else if (rest.startsWith(QStringLiteral("ampm"), Qt::CaseInsensitive)) {
                out += t.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
                i += 4;
            } else {
                out += c;
                ++i;
            }
            lastToken = up;
            continue;
        }
        // Accented letters, digits, blanks and punctuation are copied as they are; only A to Z go
        // on to the switch.
        if (!up.isLetter() || up.unicode() > 'Z') {
            out += c;
            ++i;
            continue;
        }
        // A run of one letter, in either case, is a single code, and its length chooses the form:
        // "d" gives 5, "dd" gives 05.
        qsizetype count = 1;
        while (i + count < n && fmt.at(i + count).toUpper() == up)
            ++count;
        switch (up.unicode()) {
        case u'Y':
            out += count <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            break;
        case u'M':
            if (lastToken == u'H' && count <= 2) {
                out += count == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            } else if (count == 1) {
                out += QString::number(d.month());
            } else if (count == 2) {
                out += pad(d.month(), 2);
            } else if (count == 3) {
                out += gFormatos.shortMonthNames.value(d.month() - 1);
            } else {
                out += gFormatos.longMonthNames.value(d.month() - 1);
            }
            break;
        case u'D':
            if (count == 1) {
                out += QString::number(d.day());
            } else if (count == 2) {
                out += pad(d.day(), 2);
            } else if (count == 3) {
                // Qt numbers the days from Monday 1 to Sunday 7, so the remainder puts Sunday at
                // 0: the name lists must start with Sunday.
                out += gFormatos.shortDayNames.value(d.dayOfWeek() % 7);
            } else if (count == 4) {
                out += gFormatos.longDayNames.value(d.dayOfWeek() % 7);
            } else if (depth < 2) {
                appendFormatted(out, count == 5 ? gFormatos.shortDateFormat : gFormatos.longDateFormat, value,
                                depth + 1);
            }
            break;
        case u'H': {
            int h = t.hour();
            if (hasAmPm(fmt, i + count)) {
                // Hour 0 becomes 12, and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += count == 1 ? QString::number(h) : pad(h, 2);
            break;
        }
        case u'N':
            out += count == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            break;
        case u'S':
            out += count == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            break;
        case u'Z':
            out += count == 1 ? QString::number(t.msec()) : pad(t.msec(), 3);
            break;
        case u'T':
            if (depth < 2)
                appendFormatted(out, count == 1 ? gFormatos.shortTimeFormat : gFormatos.longTimeFormat, value,
                                depth + 1);
            break;
        case u'C':
            if (depth < 2) {
                appendFormatted(out, gFormatos.shortDateFormat, value, depth + 1);
                // Exactly midnight counts as no time, and only the date is written.
                if (t != QTime(0, 0)) {
                    out += u' ';
                    appendFormatted(out, gFormatos.longTimeFormat, value, depth + 1);
                }
            }
            break;
        default:
            out += fmt.mid(i, count);
            break;
        }
        lastToken = up;
        i += count;
    }
}

// --- reading ---------------------------------------------------------------------------

struct Scanner
{
    // A reference, not a copy: the text must outlive the scanner.
    const QString &s;
    qsizetype pos = 0;

    void blanks()
    {
        while (pos < s.size() && s.at(pos) == u' ')
            ++pos;
    }
    bool atEnd()
    {
        blanks();
        return pos >= s.size();
    }
    // A failed match consumes nothing but blanks, so the caller can try something else at the same
    // place. Blanks are thus allowed around separators, as in "5 / 3 / 2024".
    bool character(QChar c)
    {
        blanks();
        if (pos < s.size() && s.at(pos) == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool word(const QString &w)
    {
        blanks();
        if (s.mid(pos, w.size()).compare(w, Qt::CaseInsensitive) == 0) {
            pos += w.size();
            return true;
        }
        return false;
    }
    // Digits, as many as keep the number below 1000 before the next one is added.
    bool number(int &value, int &digits)
    {
        blanks();
        qsizetype i = pos;
        // The limit stops a run of digits after the fourth when it does not start with zero:
        // "20240" gives 2024 and leaves the "0" to be read next. `digits` counts leading zeros
        // too, which lets scanDate tell "0024" from "24".
        int n = 0;
        while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9' && n < 1000) {
            n = n * 10 + (s.at(i).unicode() - u'0');
            ++i;
        }
        if (i == pos)
            return false;
        digits = int(i - pos);
        value = n;
        pos = i;
        return true;
    }
};

std::optional<QDate> scanDate(Scanner &sc)
{
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!sc.number(n1, l1) || !sc.character(gFormatos.dateSeparator) || !sc.number(n2, l2))
        return std::nullopt;
    int year;
    if (sc.character(gFormatos.dateSeparator)) {
        if (!sc.number(n3, l3))
            return std::nullopt;
        year = n3;
        // With a window of 50 in 2024 the base is 1974: "80" becomes 1980, while "30" becomes
        // 1930, falls before the base and moves to 2030. With a window of 0 the current century is
        // kept. Years typed with three or more digits are taken literally.
        if (l3 <= 2) {
            const int window = gFormatos.twoDigitYearCenturyWindow;
            const int centuryBase = currentYearForDates() - window;
            year += centuryBase / 100 * 100;
            if (window > 0 && year < centuryBase)
                year += 100;
        }
    } else {
        year = currentYearForDates();
    }
    // The order of the short date format: day and month first unless it starts with the year.
    int day = n1, month = n2;
    const QString order = gFormatos.shortDateFormat.toLower();
    // With a format such as "m/d/y", "3/14" is 14 March.
    if (order.startsWith(u'm')) {
        day = n2;
        month = n1;
    }
    if (order.startsWith(u'y') && l3 > 0) {
        // y/m/d: the first number was the year.
        const QDate ymd(n1, n2, n3);
        return ymd.isValid() ? std::optional<QDate>(ymd) : std::nullopt;
    }
    if (year < 1 || year > 9999)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> scanTime(Scanner &sc)
{
    // -1 means no marker yet. AM or PM is accepted before the hour or after the time, and the
    // second place is tried only if the first had none.
    int base = -1;
    if (sc.word(QStringLiteral("AM")))
        base = 0;
    else if (sc.word(QStringLiteral("PM")))
        base = 12;
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    if (!sc.number(hour, digits))
        return std::nullopt;
    if (sc.character(gFormatos.timeSeparator)) {
        if (!sc.number(minute, digits))
            return std::nullopt;
        if (sc.character(gFormatos.timeSeparator)) {
            if (!sc.number(second, digits))
                return std::nullopt;
            if (sc.character(gFormatos.decimalSeparator) && !sc.number(msec, digits))
                return std::nullopt;
        }
    }
    if (base < 0) {
        if (sc.word(QStringLiteral("AM")))
            base = 0;
        else if (sc.word(QStringLiteral("PM")))
            base = 12;
    }
    if (base >= 0) {
        // With a marker the hour must be 1 to 12. 12 counts as 0 before the base is added, so 12
        // AM is 0, 12 PM is 12 and 3 PM is 15.
        if (hour == 0 || hour > 12)
            return std::nullopt;
        if (hour == 12)
            hour = 0;
        hour += base;
    }
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

int currentYearForDates()
{
    return g_yearOverride ? *g_yearOverride : QDate::currentDate().year();
}

void setCurrentYearForDates(std::optional<int> year)
{
    g_yearOverride = year;
}

QString formatDateTime(const QString &format, const QDateTime &value)
{
    // An invalid value is written as 30 December 1899 at midnight, the same day tryStrToDateTime
    // gives to a time without a date.
    const QDateTime v = value.isValid() ? value : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QString out;
    appendFormatted(out, format, v, 0);
    return out;
}

QString formatDateTime(const QString &format, const QDate &value)
{
    // An invalid date is passed on as an invalid QDateTime, so the other overload applies its
    // substitute.
    return formatDateTime(format, value.isValid() ? value.startOfDay() : QDateTime());
}

std::optional<QDate> tryStrToDate(const QString &text)
{
    Scanner sc{text};
    const auto date = scanDate(sc);
    // Trailing blanks are accepted, but any other leftover refuses the whole text.
    if (!date || !sc.atEnd())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> tryStrToDateTime(const QString &text)
{
    {
        Scanner sc{text};
        // The date is tried first, alone or followed by a time. "10:30" fails at the missing date
        // separator and goes on to the reading as a time alone.
        if (const auto date = scanDate(sc)) {
            if (sc.atEnd())
                return QDateTime(*date, QTime(0, 0));
            if (const auto time = scanTime(sc); time && sc.atEnd())
                return QDateTime(*date, *time);
        }
    }
    // A fresh scanner, because the attempt above has already moved its own position forward.
    Scanner sc{text};
    if (const auto time = scanTime(sc); time && sc.atEnd())
        return QDateTime(QDate(1899, 12, 30), *time);
    return std::nullopt;
}

QDate strToDate(const QString &text)
{
    const auto d = tryStrToDate(text);
    if (!d)
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return *d;
}

QDateTime strToDateTime(const QString &text)
{
    const auto d = tryStrToDateTime(text);
    if (!d)
        throw ConversionError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    return *d;
}
