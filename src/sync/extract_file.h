#pragma once
// The file of one BI extract in the work folder, and the rules every value of an extract
// follows.
//
// An extract file is plain text in the Windows code page, one line per record ending in
// CR LF: first the customer-code line (the agency's CPF/CNPJ with each digit replaced by
// its two-letter code), then the header line of "name:type" pairs, then the records with
// their values separated by ";" (no quoting, no escape). An empty result leaves the file
// with no byte at all. Lines are gathered in memory and written in large blocks: an
// extract has hundreds of thousands of lines and the per-record cost must stay small.
// The file is written through the safe writer: the name shows the file of the last run
// until the new one is in place, and a disk that refuses the lines never leaves a short
// file looking finished.

#include "platform/files/safe_writer.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

// The code of each decimal digit in the customer-code line, indexed by the digit. The BI
// service decodes the line with this same table: never change one of these texts without
// changing it there too.
inline constexpr std::array<std::string_view, 10> kCodigosIdentificacao = {
    "QX", "BM", "TK", "WF", "LZ", "HR", "PJ", "VD", "NC", "GY",
};

// An input/output or conversion error of an extract file. The extract that gets it
// reports it with its own texts and does not upload the file.
class ExtractFileError : public std::runtime_error
{
public:
    explicit ExtractFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class ExtractFile
{
public:
    ExtractFile();
    // Closes a file still open (closeQuietly).
    ~ExtractFile();
    ExtractFile(const ExtractFile &) = delete;
    ExtractFile &operator=(const ExtractFile &) = delete;

    // The name of a module's file: the name kept in the settings, lower-cased, with ".csv"
    // ("PESSOAS" gives "pessoas.csv"); an empty name stays empty, so creating it fails.
    static QString nomeArquivo(const QString &nomeModulo);

    // Starts the work folder's file of that name, empty, and keeps it open for the lines
    // that follow (closing first a file still open); the file of the last run stays under
    // the name until this one is closed. A link left under the name is deleted, never
    // followed. Throws ExtractFileError for an empty or invalid name, or a file that cannot
    // be replaced (a folder under the name, a folder that refuses new files).
    void CriaArquivo(const QString &nome);

    // The customer-code line of a CPF/CNPJ given as digits: two letters per digit, "" for
    // "". Throws ExtractFileError at the first character that is not a digit.
    static QString CodificaIdentificacao(const QString &digitos);

    // Writes one line: accents folded, every CR and LF removed, in the Windows code page,
    // followed by CR LF. Throws ExtractFileError when no file is open or the disk refuses.
    void GravaLinha(QStringView linha);
    void GravaLinha(const QString &linha) { GravaLinha(QStringView(linha)); }

    // The two first lines: the customer-code line of the administrator company's CPF/CNPJ
    // as stored (reduced to its digits; an empty one gives an empty line) and the header.
    void GravaCabecalho(const QString &cpfCnpjAdministradora, QStringView cabecalho);

    // Writes out the lines still held, flushes them to the disk and puts the file under its
    // name; nothing when no file is open. Throws ExtractFileError with the path and the
    // reason when any line, the flush or the rename failed: the file of the last run then
    // stays as it was. An extract calls it as the last step of its work, inside its error
    // handling: a file whose lines did not all reach the disk is not a finished extract.
    void FechaArquivo();
    // The same without raising, for the way out of an extract that already failed or was
    // cancelled: the file keeps the lines written so far. After a write the disk refused,
    // nothing is put in place.
    void closeQuietly() noexcept;

    bool isOpen() const { return m_aberto; }
    // The full path of the file created last.
    QString caminho() const { return m_file.path(); }

private:
    void descarrega();

    files::SafeWriter m_file;
    bool m_aberto = false;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

// The value rules of the extract columns. Each extract says which rule a column follows.
namespace extract {

// Text as stored.
inline QString text(const QString &value) { return value; }
// Text with every ";" replaced by ",". Every value of a line already follows this rule
// through extract::line; a text that is also shown elsewhere (a log line) takes it here.
QString textNoSemicolon(const QString &value);
// The values joined into one line with ";". Every value first has each ";" replaced by
// "," and each control character other than CR and LF replaced by a blank (CR and LF are
// removed when the line is written), whatever its column: a stored name holding the
// separator cannot shift the columns after it.
QString line(const QStringList &values);
// "dd/mm/yyyy"; an invalid date gives "". A date outside the years 1 to 9999 throws
// ExtractFileError (so do year and monthYear): no impossible date reaches a file.
QString date(const QDate &value);
inline QString date(const QDateTime &value) { return date(value.date()); }
// "yyyy".
QString year(const QDate &value);
inline QString year(const QDateTime &value) { return year(value.date()); }
// "yyyy/mm".
QString monthYear(const QDate &value);
inline QString monthYear(const QDateTime &value) { return monthYear(value.date()); }
// Two decimals after a point, no thousands separator, a leading "-" when negative:
// "12.50", "0.00", "-12.50", "1234567.80". Half a cent rounds away from zero, as the
// display format of amounts does.
QString amount(Currency value);
// The integer with leading zeros to the width: 42 at 8 gives "00000042". A number wider
// than the width is written whole.
QString zeroPadded(qint64 value, int width);

} // namespace extract
