#pragma once
// The return of a rented property: TfrmDadosDevolucaoImovel ("Dados de Devolução de
// Imóvel") keeps the contract's one return record (TAB_DDI) and prints the provisional key
// receipt; TfrmCadastroMotivosDevolucaoImovel keeps the return reasons (TAB_MDI).
//
//   TfrmDadosDevolucaoImovel dlg(busca);
//   dlg.Contrato = contrato;                       // the search's node object
//   dlg.CarregaDados(fgPegaDevolucaoContrato(contrato.Isn));
//   dlg.exec();

#include "core/forms/simple_registry.h"
#include "core/nodes/node_classes.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The quittance code of a combo item (0 "Não Informado" 2, 1 "Sim" 1, 2 "Não" 0) and back;
// -1 for an unknown code or item.
int fgCodigoQuitacaoDevolucao(int item);
int fgItemQuitacaoDevolucao(int codigo);

class TfrmDadosDevolucaoImovel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDadosDevolucaoImovel(QWidget *parent = nullptr);

    clContrato Contrato;

    // Reads the record `isnDevolucao` (0: none, a new record is started) and the reasons.
    void CarregaDados(int isnDevolucao);
    // The reasons, with "< Nenhum >" first; the record's saved reason selected.
    void CarregaMotivos();
    // Reason, address and contact are required; the first missing one is shown.
    bool ValidaDados();
    // Stores the record (a new one gets its key). False after an error (logged and shown).
    bool GravaDados();
    // The receipt's parameter lines, as the model reads them.
    QStringList MontaParametrosRecibo();
    // Prints the key receipt; nothing is stored. False after a failure (logged and shown).
    bool EmiteReciboChaves();

    // DDI_ISN of the record being edited; 0 while it is new.
    int IsnDevolucao() const { return m_isnDevolucao; }

    QLabel *stxContrato = nullptr;
    QComboBox *cbbMotivoDevolucao = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *edEnderecoAtual = nullptr;
    QLineEdit *edDadosContato = nullptr;
    QComboBox *cbbquitacaoalug = nullptr;
    QComboBox *cbbquitacaoIptu = nullptr;
    QComboBox *cbbQuitacaoCond = nullptr;
    QComboBox *cbbQuitacaoCagece = nullptr;
    QComboBox *cbbEnergiaQuitacao = nullptr;
    QComboBox *cbbCorteEnergia = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtEmitirRecibo = nullptr;

private:
    void novoMotivo();
    int m_isnDevolucao = 0;
    int m_motivoGravado = 0;
};

// "Cadastro de Motivos de Devolução de Imóveis": one reason, its description required.
class TfrmCadastroMotivosDevolucaoImovel : public TfrmCadastroSimples
{
    Q_OBJECT

public:
    explicit TfrmCadastroMotivosDevolucaoImovel(QWidget *parent = nullptr);

    QLineEdit *dbeDescricao = nullptr;

protected:
    bool antesDeGravar() override;
    // Logged and shown: "Erro gravando registro .. " and the error.
    void falhaGravacao(const QString &erro) override;
};

// The reasons dialog for a new reason, modal; true when one was stored.
bool fgAbreCadastroMotivoDevolucao(QWidget *dono);

// The return dialog for the contract, on its saved return record when it has one.
void fgAbreDevolucaoImovel(QWidget *dono, const clContrato &contrato);
