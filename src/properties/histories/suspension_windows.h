#pragma once
// Suspension reasons of properties (TAB_MSI) and the history of a property's suspensions
// and reactivations (TAB_SUS).
//
//   TfrmCadastroMotivoSuspensaoImoveis cadastro(dono);
//   cadastro.IsnRegistro = -1;
//   cadastro.IniciaOperacao(0);
//   if (cadastro.exec() == QDialog::Accepted) recarregaMotivos();
//
//   TfrmHistoricoSuspensaoImovel historico(dono);
//   historico.IsnImovel = imoIsn;
//   historico.stxImovel->setText(descricao);
//   historico.exec();

#include "core/forms/simple_registry.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Cadastro de Motivos de Suspensão de Imóveis": one reason, its description required.
class TfrmCadastroMotivoSuspensaoImoveis : public TfrmCadastroSimples
{
    Q_OBJECT

public:
    explicit TfrmCadastroMotivoSuspensaoImoveis(QWidget *parent = nullptr);

    QLineEdit *dbeDescricao = nullptr;
};

// One line of the suspension history.
struct TRegSus
{
    int SUS_ISN = 0;
    int IMO_ISN = 0;
    int USU_ISN = 0;
    QString Operador;          // PES_NOM of the user's person
    int SUS_TIP_MOV = 0;
    QString Movimento;         // "Suspensão", "Reativação" or empty
    QDateTime SUS_DAT_MOV;
    QString Motivo;            // MSI_DES, empty without a reason
};

// The movement's text: "Suspensão" for 1, "Reativação" for 2, empty otherwise.
QString fgTextoMovimentoSuspensao(int tipoMovimento);
// The property's movements in the order of their moments. Database errors reach the caller.
std::vector<TRegSus> fgCarregaHistoricoSuspensao(int imoIsn);

// "Histórico de Suspensão do Imóvel".
class TfrmHistoricoSuspensaoImovel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmHistoricoSuspensaoImovel(QWidget *parent = nullptr);

    int IsnImovel = 0;

    // The list again for the property (an error is shown and logged).
    void FormActivate();
    const std::vector<TRegSus> &Registros() const { return m_registros; }

    QLabel *stxImovel = nullptr;
    QTreeWidget *lsvHistorico = nullptr;
    QPushButton *bbtFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::vector<TRegSus> m_registros;
    bool m_ativado = false;
};

// The opener of the reason registry the suspension prompt offers (registered at start).
bool fgAbreCadastroMotivoSuspensao(QWidget *dono);
