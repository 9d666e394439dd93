#pragma once
// "Opções de Relatório": the property search's IPTU report. The user picks model 1 (by
// registration number) or model 2 (two lines a property, in the tree's order); "Imprimir"
// previews it over the result tree, with the number of properties as total.
//
//   fgImprimeRelatorioIPTU(janelaBusca, trvImoveis);

#include <QDialog>

class QPushButton;
class QTreeWidget;
class RadioGroup;

class TfrmOpcaoRelIPTU : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmOpcaoRelIPTU(QWidget *owner = nullptr);

    RadioGroup *rdgModelo = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BT_FEC = nullptr;
};

// Shows the options and, on "Imprimir", previews the chosen model over the tree's properties.
// A failure while making the report is logged and shown; nothing reaches the caller.
void fgImprimeRelatorioIPTU(QWidget *dono, const QTreeWidget *ArvoreImoveis);
