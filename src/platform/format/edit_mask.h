#pragma once
// The edit-mask language of the system's masked edits and of its FormatMaskText:
//
//   "99.999-999;0;_"   mask ; save literals (0 = the value holds no literal characters) ; blank
//
// Mask characters: "0" required digit, "9" optional digit, "#" optional digit or sign,
// "L"/"l" letter, "A"/"a" letter or digit, "C"/"c" any character (upper case required,
// lower case optional); "\" makes the next character a literal; "/" and ":" are the date
// and time separators of the formats; ">" and "<" switch to upper and lower case, "<>"
// switches case conversion off; "!" fills the optional positions from the right. Every
// other character is a literal. The two trailing fields are recognised only within the
// last four characters of the mask, as the system's masks have always been read, so a ";"
// earlier on is a literal.

#include <QChar>
#include <QList>
#include <QString>

struct EditMask
{
    enum class Kind { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, Any };
    enum class Case { Keep, Upper, Lower };

    struct Position
    {
        Kind kind = Kind::Literal;
        bool required = false;
        QChar literal;            // for Kind::Literal
        Case charCase = Case::Keep;
    };

    QList<Position> positions;    // one per character of the edited text
    bool saveLiterals = true;     // the value carries the literal characters
    QChar blank = u'_';
    bool reverse = false;         // "!": optional positions are filled from the right

    bool isEmpty() const { return positions.isEmpty(); }
    // Positions that take a typed character (not literals).
    int inputCount() const;

    static EditMask parse(const QString &mask);
};

// The value placed in the mask: with ";0" the characters of the value fill the input
// positions in order and the literals are inserted; otherwise the value already holds the
// literals at their places. Positions left over are blanks (" "); characters beyond the
// mask are kept at the end, as the system's mask formatting always did.
//   formatMaskText("\\(##\\)####-####;0;_", "4133224455") == "(41)3322-4455"
QString formatMaskText(const QString &mask, const QString &value);

// The same mask in the input-mask syntax of QLineEdit, with the mask's blank character.
QString toQtInputMask(const EditMask &mask);

// The text of a masked edit as the system reads it: one character per position, blanks as
// " ", the literals included only when the mask saves them. `displayed` is the edit's
// text as shown, with the mask's blank character in the empty positions.
QString maskedEditText(const EditMask &mask, const QString &displayed);

// What an untouched masked edit reads as: "  /  /    " for "99/99/9999".
QString emptyMaskText(const EditMask &mask);
