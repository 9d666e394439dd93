#pragma once
// "Atualização de dados Zorvan": the window in which the user runs an update. "Atualizar"
// builds and sends the enabled extracts (sync/update_run.h) and the memo logs every step
// and every record; the status text, the bar and the two counters follow the extract under
// way. "Cancelar" stops a run between two records. Several update windows may be open at
// once, but only one run goes on at a time in the program.

#include "platform/ui/mdi_child.h"
#include "sync/update_run.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TfrmAtualizacao : public MdiChildWindow, public UpdateReporter
{
    Q_OBJECT

public:
    explicit TfrmAtualizacao(QWidget *parent = nullptr);
    ~TfrmAtualizacao() override;

    // What the run reports.
    void RegistraLog(const QString &linha) override;
    void RegistraLinhas(const QStringList &linhas) override;
    void MostraStatus(const QString &texto) override;
    void IniciaProgresso(int total) override;
    void AvancaProgresso(int feitos) override;

    UpdateRun &execucao() { return *m_execucao; }

public Q_SLOTS:
    void FormActivate() override;
    void xpbtSalvarClick();
    void xpbtCancelarClick();
    void xpbtFecharClick();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QPlainTextEdit *memLog = nullptr;
    QLabel *lbMsg = nullptr;
    QProgressBar *prgBarra = nullptr;
    QLabel *lbQtd1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lbqtd2 = nullptr;
    QPushButton *xpbtSalvar = nullptr;
    QPushButton *xpbtCancelar = nullptr;
    QPushButton *xpbtFechar = nullptr;

    std::unique_ptr<UpdateRun> m_execucao;
    bool m_fecharAoTerminar = false;
};

// Registers the window as the main window's "Atualização" (called at start).
void fgRegistraJanelaAtualizacao();
