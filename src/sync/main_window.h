#pragma once
// The synchroniser's main window "Sincronizador Zorvan": an MDI parent with a column of five
// picture buttons on its left (settings, update, history, about, close). Every activation
// reloads the system parameters, so the tool windows see the parameter rows as they stand
// when the user comes back to the program.
//
// The four tool windows live in their own units. Each registers how it is built with
// fgRegistraJanela, called from the program start (a registration hidden in a static
// initialiser of a library unit would not be linked in); a button whose window is not
// registered does nothing.

#include <QMainWindow>

#include <functional>
#include <stdexcept>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class QFrame;

enum class JanelaSincronizador { Configuracoes, Atualizacao, Historico, Sobre };

// Builds a new instance of a tool window: the widget the main window places in its MDI area.
using FabricaJanela = std::function<QWidget *()>;

void fgRegistraJanela(JanelaSincronizador janela, FabricaJanela fabrica);
// Whether a window of that kind has been registered.
bool fgJanelaRegistrada(JanelaSincronizador janela);

class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }

public Q_SLOTS:
    // Reloads the system parameters. A failure is shown once in the program's error box;
    // the activation that follows the closing of that box tries again without a second box,
    // so a database that is down cannot hold the user in a loop of dialogs.
    void FormActivate();

    void imgConfigurarClick();
    void imgAtualizarClick();
    void imgHistoricoClick();
    void Image2Click();       // picture and label "Sobre"
    void imgFecharClick();    // picture and label "Fechar": ends the program

Q_SIGNALS:
    // The system parameters were loaded again (each activation of the window).
    void parametrosCarregados();

protected:
    bool event(QEvent *e) override;
    // Closing the program stops an update under way, as its "Cancelar" does.
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // A new tool window as an MDI child, visible at once and freed when closed; nothing
    // stops several of the same kind from being open.
    QMdiSubWindow *abreJanela(JanelaSincronizador janela);
    void centralizaLogo();

    QFrame *pnPrincipal = nullptr;
    QToolButton *imgConfigurar = nullptr;
    QToolButton *imgAtualizar = nullptr;
    QToolButton *imgHistorico = nullptr;
    QToolButton *Image2 = nullptr;
    QToolButton *imgFechar = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Image1 = nullptr;
    QMdiArea *m_mdiArea = nullptr;

    bool m_mostrandoErro = false;    // the error box of a failed load is open
    bool m_erroMostrado = false;     // a failed load was shown and the window not left since
};

// The main window of the running program (read by the update window), or nullptr.
inline TfrmPrincipal *frmPrincipal = nullptr;

// The program's box for an error that no routine handled: the error's text, ended by a
// full stop, under the program's title with the error icon.
void fgMostraExcecao(const std::exception &e);
