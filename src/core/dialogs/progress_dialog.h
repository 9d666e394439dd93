#pragma once
// "Indicador de Progresso": the progress dialog of the long runs. At most one exists; the
// routines below open, advance, conclude and close it. Its "Cancelar" button only raises
// a process-wide flag, which the run sees at its next update:
//
//   fgIniciaBarraProgresso(total, 0, 0, 0, QString());
//   for (...) { if (!fgAtualizaBarraProgresso(++n, QString())) break; ... }
//   fgConcluiBarraProgresso(QString());          // or fgFechaBarraProgresso()

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmBarraDeProgresso : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBarraDeProgresso(QWidget *parent = nullptr);

    // Fills the bar, shows the closing message and turns "Cancelar" into an OK button.
    void concluir(const QString &mensagem);
    bool concluido() const { return m_concluido; }
    // Closes the dialog, which frees itself.
    void fechar();

    QLabel *lbTitulo = nullptr;     // the caption strip of the dialog's own frame
    QLabel *lbMensagem = nullptr;
    QLabel *lbQtdAtual = nullptr;
    QLabel *lbQtdMaxima = nullptr;
    QLabel *lbQtdMinima = nullptr;
    QProgressBar *ggBarraDeProgresso = nullptr;
    QPushButton *btComando = nullptr;

public Q_SLOTS:
    // Escape presses the button, as the dialog's cancel button it is.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void btComandoClick();

    bool m_concluido = false;
    bool m_fechando = false;
};

// The dialog open now, if any.
inline QPointer<TfrmBarraDeProgresso> frmBarraDeProgresso;
// Raised by "Cancelar"; cleared when a dialog opens.
inline bool gCancelouBarraProgresso = false;

// Closes a dialog still open, clears the cancel flag, opens a new one (not modal) with the
// bar's range and position and the three counters, and the message when one is given
// ("Processando. Aguarde ..." otherwise). The spare argument is not used.
void fgIniciaBarraProgresso(int maximo, int minimo, int posicao, int reservado, const QString &mensagem);
void fgIniciaBarraProgresso(int maximo, int minimo, int posicao, const QString &mensagem);
// False when no dialog is open. Otherwise moves the bar and the current counter, sets the
// message when one is given, lets pending window events run, and answers false when the
// user had pressed "Cancelar" before this call (a press during it counts at the next).
// Called at every record of a long run, it lets the events run at the first call and then
// at most every few hundredths of a second (ui::pumpWhenDue), not at every record.
bool fgAtualizaBarraProgresso(int posicao, const QString &mensagem);
// Fills the bar and shows the message, or "Processo Concluído Com Sucesso"; the user
// closes the dialog with its button.
void fgConcluiBarraProgresso(const QString &mensagem);
// Closes the dialog, which frees itself.
void fgFechaBarraProgresso();
