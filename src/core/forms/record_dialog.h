#pragma once
// The plain record dialogs (no registration base of their own): Enter moves to the next
// control instead of pressing a button, and Esc closes the dialog (rejected). Buttons made
// with fgBotaoRegistro never take Enter as a click.

#include <QDialog>
#include <QStyle>
#include <exception>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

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
// A flat tool button beside an editor: its objectName, hint and icon.
QToolButton *fgBotaoFerramenta(const char *nome, const QString &dica, QStyle::StandardPixmap icone, QWidget *pai);

// Characters typed into the editor that `aceita` refuses are discarded (backspace is a
// character here: refusing it keeps the text from being erased by it). Keys that type no
// character (arrows, Delete, Tab) are left alone.
void fgAceitaTeclas(QWidget *editor, std::function<bool(QChar)> aceita);

// The editors of a record dialog, named for the tests and the binder: a line editor
// (`tamanho` characters at the most; 0 for no limit) and a check box.
QLineEdit *fgEditorRegistro(const char *nome, int tamanho, QWidget *pai);
QCheckBox *fgMarcaRegistro(const char *nome, const QString &texto, QWidget *pai);

// A database error of a record dialog: the stamped line in the system log and the error
// box of the operation (0 insert, 1 change, 2 delete, 3 open).
void fgRegistraErroBanco(const std::exception &e, int operacao);

// A captioned group box of a record dialog whose rows are a label and its editor, one under
// the other (the editors move into the group).
QGroupBox *fgGrupoRegistro(const QString &titulo, QWidget *pai,
                           std::initializer_list<std::pair<QString, QWidget *>> linhas);

// The tab order of a dialog: each control follows the one before it in the list.
void fgOrdemTabulacao(std::initializer_list<QWidget *> controles);

// The row of a dialog's two closing buttons (confirm, then cancel), pushed to the right.
QHBoxLayout *fgLinhaBotoesRegistro(QPushButton *confirma, QPushButton *cancela);
