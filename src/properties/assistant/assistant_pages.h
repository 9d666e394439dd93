#pragma once
// What the pages of the property assistant share: the page heading, memo limits, key
// filters, the split of a long text over two 255-character columns and the money edits.

#include "platform/money/currency.h"

#include <QPair>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TFR_LOCPES;

// The bold heading of a page.
QLabel *fgTituloPagina(const QString &texto, QWidget *pai);
// The memo keeps at most `maximo` characters (what is typed or pasted beyond is dropped).
void fgLimitaMemo(QPlainTextEdit *memo, int maximo);
// Key filters of fgAceitaTeclas: digits, ',' and backspace; digits and backspace.
bool fgDigitoVirgulaOuApaga(QChar c);
bool fgDigitoOuApaga(QChar c);

// A memo text stored over two columns: characters 1-255 and 256-510. An empty text gives
// two empty columns.
QPair<QString, QString> fgDivideTextoMemo(const QString &texto);
// The memo as loaded: the first column followed by the second when the first is not empty,
// else a single blank.
QString fgJuntaTextoMemo(const QString &primeira, const QString &segunda);

// A value as the plain edits show it: thousands separators and that many decimals.
QString fgFormataValorEdit(Currency valor, int decimais);
// The value of a plain edit after keeping only digits and ','; nullopt when it is no
// number (an empty edit included).
std::optional<Currency> fgLeValorEdit(const QString &texto);

// Shows the person picker modally; true on OK.
bool fgMostraSeletorPessoas(TFR_LOCPES &picker);
