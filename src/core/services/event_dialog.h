#pragma once
// "Notificação de Evento": the modal box a window shows after a domain routine failed,
// with the window's own message, the type of the last event written and its history, so
// the user can tell the support which event to look for.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmEvento : public QDialog
{
    Q_OBJECT

public:
    // Sounds the system beep, as the box always did when it came up.
    explicit TfrmEvento(QWidget *parent = nullptr);

    // The three texts: the caller's message, "(type) description" and the history.
    void mostraEvento(const QString &mensagem, const QString &evento, const QString &historico);

    QLabel *lbMensagem = nullptr;
    QLabel *lbEvento = nullptr;
    QLabel *lbHistorico = nullptr;
    QPushButton *BT_OK = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};
