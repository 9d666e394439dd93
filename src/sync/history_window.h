#pragma once
// "Histórico de Atualizações": a list laid out for the past updates (date and time,
// description, number of records). No update records its history, so the list shows its
// three column headers and no row.

#include "platform/ui/mdi_child.h"

class QPushButton;
class QTreeWidget;

class TfrmHistoricoAtualizacoes : public MdiChildWindow
{
    Q_OBJECT

public:
    explicit TfrmHistoricoAtualizacoes(QWidget *parent = nullptr);
    ~TfrmHistoricoAtualizacoes() override;

public Q_SLOTS:
    void xpbtFecharClick();

private:
    QTreeWidget *ListView1 = nullptr;
    QPushButton *xpbtFechar = nullptr;
};

// Registers the window as the main window's "Histórico" (called at start).
void fgRegistraJanelaHistorico();
