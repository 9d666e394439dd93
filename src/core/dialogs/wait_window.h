#pragma once
// The borderless "Processando ... Aguarde !!" window shown while a step without progress
// of its own runs.

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

class TfrmProcessando : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmProcessando(QWidget *parent = nullptr);

    QLabel *lbProcessando = nullptr;
    QLabel *lbAguarde = nullptr;
    // Stands for the running file-copy animation: a bar that keeps moving.
    QProgressBar *aniCopia = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

// The last wait window created.
inline QPointer<TfrmProcessando> frmProcessando;

// Creates a wait window and shows it (not modal), closing one still open.
void fgMostraProcessando();
// Closes the last wait window created, when there is one.
void fgFechaProcessando();
