#pragma once
// The plain record dialogs (no registration base of their own): Enter moves to the next
// control instead of pressing a button, and Esc closes the dialog (rejected). Buttons made
// with fgBotaoRegistro never take Enter as a click.

#include <QDialog>
#include <QStyle>
#include <functional>

class QPushButton;

// The operations a record window starts with.
inline constexpr int opInclusao = 0;
inline constexpr int opAlteracao = 1;
inline constexpr int opVisualizacao = 4;

class DialogoRegistro : public QDialog
{
    Q_OBJECT

public:
    explicit DialogoRegistro(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A push button of a record dialog: its objectName, caption and icon.
QPushButton *fgBotaoRegistro(const char *nome, const QString &texto, QStyle::StandardPixmap icone, QWidget *pai);

// Characters typed into the editor that `aceita` refuses are discarded (backspace is a
// character here: refusing it keeps the text from being erased by it). Keys that type no
// character (arrows, Delete, Tab) are left alone.
void fgAceitaTeclas(QWidget *editor, std::function<bool(QChar)> aceita);
