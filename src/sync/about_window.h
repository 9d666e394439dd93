#pragma once
// "Sobre o Zorvan": a small white window without border, centred in the main window, that
// shows the program's version and the agency the installation belongs to (its name and
// CPF/CNPJ as the last parameter load left them). A click on it or the Escape key closes it.

#include "platform/ui/mdi_child.h"

class QLabel;

class TfrmSobre : public MdiChildWindow
{
    Q_OBJECT

public:
    explicit TfrmSobre(QWidget *parent = nullptr);
    ~TfrmSobre() override;

public Q_SLOTS:
    // Shows the agency's name and CPF/CNPJ again, so they follow the last parameter load.
    void FormActivate() override;

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The agency's name and CPF/CNPJ as the last parameter load left them.
    void mostraEmpresa();

    QLabel *lbTitulo = nullptr;
    QLabel *lbVersao = nullptr;
    QLabel *Label1 = nullptr;       // "CNPJ:"
    QLabel *lbCnpjAdm = nullptr;
    QLabel *lbNomeAdm = nullptr;
};

// Registers the window as the main window's "Sobre" (called at start).
void fgRegistraJanelaSobre();
