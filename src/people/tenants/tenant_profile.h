#pragma once
// "Perfil do Inquilino": how a person pays the agency. A punctuality score over his
// past-due accounts, a cheque score over the cheques that paid them (see tenant_scores.h),
// and the collection processes in which he is a defendant. Opened from the people search:
//
//   TfrmPerfilInquilino perfil(this);
//   perfil.Abre(pesIsn, nome);
//   perfil.exec();

#include "people/tenants/tenant_details.h"

#include <QDialog>
#include <memory>
#include <vector>

class clProcesso;
class clRegConta;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class TfrmPerfilInquilino : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPerfilInquilino(QWidget *parent = nullptr);
    ~TfrmPerfilInquilino() override;

    // The person to rate; the scores are computed when the window shows.
    void Abre(int pesIsn, const QString &nome);

    QLabel *stxNome = nullptr;
    QProgressBar *pgbPontualidade = nullptr;
    QPushButton *btnDetalhesPontualidade = nullptr;
    QProgressBar *pgbCheques = nullptr;
    QPushButton *btnDetalhesCheques = nullptr;
    QTreeWidget *lsvProcessos = nullptr;
    QPushButton *btnFechar = nullptr;

    const std::vector<std::unique_ptr<clRegConta>> &Contas() const { return m_contas; }
    const std::vector<TRegCheque> &Cheques() const { return m_cheques; }

    // Shows the name and runs the three parts (once per opening).
    void FormActivate();

public Q_SLOTS:
    void btnDetalhesPontualidadeClick();
    void btnDetalhesChequesClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CalculaPontualidade();
    void CalculaCheques();
    void CarregaProcessos();

    int m_pesIsn = 0;
    QString m_nome;
    bool m_ativado = false;
    std::vector<std::unique_ptr<clRegConta>> m_contas;
    std::vector<TRegCheque> m_cheques;
    std::vector<std::unique_ptr<clProcesso>> m_processos;
};
