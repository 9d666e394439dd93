#pragma once
// The masked edit of the system's windows: a QLineEdit driven by an edit mask in the
// system's own mask language (platform/format/edit_mask.h). Empty positions show the
// mask's blank character while editing; text() reads as the system's masked edits read:
// one character per position with blanks as " " ("  /  /    " for an empty date), the
// literals included unless the mask says ";0".
//
// text() and setText() hide the QLineEdit functions of the same name: use them through a
// MaskEdit pointer.

#include "platform/format/edit_mask.h"

#include <QLineEdit>

class MaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr);
    MaskEdit(const QString &editMask, QWidget *parent);

    void setEditMask(const QString &editMask);
    const QString &editMask() const { return m_mask; }
    const EditMask &parsedMask() const { return m_parsed; }

    QString text() const;
    void setText(const QString &text);
    // Whether no position holds a typed character.
    bool isBlank() const;
    // Shows `typed` under `editMask` when the edit then reads `whole` (literals included,
    // whatever the mask's literal flag); otherwise drops the mask and shows `whole` as it
    // stands, so a text the mask cannot hold is seen and kept unchanged. Returns whether the
    // mask was kept.
    bool showWhole(const QString &editMask, const QString &typed, const QString &whole);

private:
    QString m_mask;
    EditMask m_parsed;
};
