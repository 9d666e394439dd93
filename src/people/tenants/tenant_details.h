#pragma once
// The detail windows of the tenant profile: the accounts behind the punctuality score (with
// their printed report) and the cheques behind the cheque score. Both are modal and list
// objects the profile keeps while it is open.

#include "platform/money/currency.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <vector>

class clRegConta;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

// One cheque used to pay the person's accounts.
class TRegCheque
{
public:
    int Isn = 0;            // CHQ_ISN
    int Situacao = 0;       // CHQ_TIP_SIT
    QString Agencia;        // the agency's name, or its code padded to 4 digits
    QString Banco;          // the bank's name, or its code padded to 3 digits
    QString NumeroConta;
    QString Numero;
    QString Emissao;        // the issue date as a short date
    QString Titular;
    Currency Valor;
};

// The date of the account's last payment part (a null date when it has none).
QDate fgDataUltimoPagamento(const clRegConta &conta);
// The state of an account in the list and in the report.
QString fgSituacaoContaLista(int quitacao);
QString fgSituacaoContaRelatorio(int quitacao);
QString fgSituacaoCheque(int situacao);

class TfrmMostraContasInquilino : public QDialog
{
    Q_OBJECT

public:
    TfrmMostraContasInquilino(const std::vector<std::unique_ptr<clRegConta>> &contas, QString nomePessoa,
                              QWidget *parent = nullptr);

    QLabel *stxQtdContas = nullptr;
    QTreeWidget *lsvContas = nullptr;
    QMenu *pmnuContas = nullptr;
    QPushButton *btnImprimir = nullptr;

public Q_SLOTS:
    void pmniDetalhesClick();
    void btnImprimirClick();

private:
    const std::vector<std::unique_ptr<clRegConta>> &m_contas;
    QString m_nomePessoa;
};

class TfrmMostraChequesInquilino : public QDialog
{
    Q_OBJECT

public:
    TfrmMostraChequesInquilino(const std::vector<TRegCheque> &cheques, QWidget *parent = nullptr);

    QLabel *stxQtdCheques = nullptr;
    QTreeWidget *lsvCheques = nullptr;
};
