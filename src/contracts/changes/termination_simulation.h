#pragma once
// "Simulação de Cálculo de Rescisão": the properties of one rent contract with their current
// rent, a rescission date, and what the rescission fine would be for the chosen property.
// Nothing is written.
//
//   TfrmsimulacaoRescisao simulacao(busca);
//   simulacao.Contrato = contrato;
//   simulacao.medDatarescisao->setText(fgPegaDataServidor().toString("dd/MM/yyyy"));
//   simulacao.CarregaImoveis();
//   simulacao.exec();

#include "core/nodes/node_classes.h"

#include <QDialog>
#include <memory>
#include <vector>

class MaskEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class TfrmsimulacaoRescisao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmsimulacaoRescisao(QWidget *parent = nullptr);
    ~TfrmsimulacaoRescisao() override;

    clContrato Contrato;

    // The properties of the contract, each with its current rent; the last one focused.
    void CarregaImoveis();
    // Widens the window so that the longest address is shown whole (within the screen).
    void AjustaLarguraEnderecos();
    // "Calcular Rescisão".
    void Calcular();

    // The property of the selected item, or nullptr.
    const clImovel *ImovelSelecionado() const;

    QLabel *stxContrato = nullptr;
    QGroupBox *grbImoveis = nullptr;
    QTreeWidget *lsvImoveis = nullptr;
    MaskEdit *medDatarescisao = nullptr;
    QLabel *stxIncideMulta = nullptr;
    QLabel *stxDtUltimaParc = nullptr;
    QLabel *stxQtdDias = nullptr;
    QLabel *stxUltimodiaMes = nullptr;
    QLabel *stxValor = nullptr;
    QPushButton *bbtCalcular = nullptr;
    QPushButton *bbtFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<std::unique_ptr<clImovel>> m_imoveis;
};

// Opens the simulation for the contract, with the server date as the rescission date.
void fgAbreSimulacaoRescisao(QWidget *dono, const clContrato &contrato);
