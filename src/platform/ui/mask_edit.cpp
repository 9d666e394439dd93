/*
 * Puts the system's edit masks on a QLineEdit: setEditMask() keeps the parsed mask and gives Qt
 * its translation, and text() and setText() read and write through that parsed form.
 */
#include "platform/ui/mask_edit.h"

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent) {}

MaskEdit::MaskEdit(const QString &editMask, QWidget *parent) : QLineEdit(parent)
{
    setEditMask(editMask);
}

void MaskEdit::setEditMask(const QString &editMask)
{
    m_mask = editMask;
    m_parsed = EditMask::parse(editMask);
    setInputMask(toQtInputMask(m_parsed));
}

QString MaskEdit::text() const
{
    if (m_parsed.isEmpty())
        return QLineEdit::text();
    // displayText() still has the empty positions, which QLineEdit::text() would leave out.
    return maskedEditText(m_parsed, displayText());
}

void MaskEdit::setText(const QString &text)
{
    if (m_parsed.isEmpty() || !m_parsed.saveLiterals) {
        QLineEdit::setText(text);
        return;
    }
    // A text with the literals in place: the blanks of the system's masked text are
    // empty positions here.
    QString typed;
    // Mask and text advance in step, so characters beyond the last position are dropped.
    for (qsizetype i = 0; i < m_parsed.positions.size() && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (m_parsed.positions.at(i).kind == EditMask::Kind::Literal)
            typed += c;
        else
            typed += c == u' ' ? m_parsed.blank : c;
    }
    QLineEdit::setText(typed);
}

bool MaskEdit::isBlank() const
{
    return text() == emptyMaskText(m_parsed) || text().trimmed().isEmpty();
}

bool MaskEdit::showWhole(const QString &editMask, const QString &typed, const QString &whole)
{
    setEditMask(editMask);
    setText(typed);
    const QString lido = m_parsed.isEmpty() || m_parsed.saveLiterals ? text() : formatMaskText(editMask, text());
    if (lido == whole)
        return true;
    // The mask goes first, since setText() would otherwise fit the text to it.
    setEditMask(QString());
    setText(whole);
    return false;
}
