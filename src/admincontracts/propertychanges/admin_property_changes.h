#pragma once
// Properties added to or removed from an administration contract after it was written.
//
//   TfrmInclusaoImoveisCta dlg(this);
//   dlg.IsnContrato = ctaIsn;
//   dlg.lbContratoAdm->setText(textoDoContrato);
//   if (dlg.exec() == QDialog::Accepted) ... search again
//
// TfrmExclusaoImoveisCta is opened the same way. Both close with OK whenever "&Confirmar" is
// pressed, so the caller shows what was written.

#include "contracts/approvals/admin_contract_operations.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class clImovel;

// "Inclusão de Imóveis em Contrato de Administração": the contract's open links, read-only,
// and the properties picked now, each with its fee, keys and inspection switch.
class TfrmInclusaoImoveisCta : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInclusaoImoveisCta(QWidget *parent = nullptr);
    ~TfrmInclusaoImoveisCta() override;

    int IsnContrato = 0;

    // The property picker and the date prompt; tests answer in their place.
    std::function<std::vector<std::shared_ptr<clImovel>>()> EscolheImoveis;
    std::function<bool(QDate &)> RequisitaData;

    QLabel *lbContratoAdm = nullptr;
    QToolButton *BT_PSQIMO = nullptr;
    QToolButton *BT_EXCIMO = nullptr;
    QToolButton *bbtStatusChaves = nullptr;
    QTreeWidget *lsvImoveis = nullptr;
    QPushButton *bbtConfirmar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void CarregaImoveis();
    void BT_PSQIMOClick();
    void BT_EXCIMOClick();
    void bbtStatusChavesClick();
    void ColunaClicada(int coluna);
    void bbtConfirmarClick();
    bool ImovelNaLista(int imoIsn) const;
    // The line object of a list line.
    TRegImo_Int &Registro(int linha) const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void selecaoMudou();
    bool m_carregado = false;
};

// "Exclusão de Imóveis de Contrato de Administração": the contract's open links, ticked to
// be removed in one call of the exclusion engine.
class TfrmExclusaoImoveisCta : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExclusaoImoveisCta(QWidget *parent = nullptr);

    int IsnContrato = 0;

    QLabel *lbContratoAdm = nullptr;
    QTreeWidget *lsvImoveis = nullptr;
    QPushButton *bbtConfirmar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void CarregaImoveis();
    // "0" and "," + the key of every ticked line, in list order.
    QString ListaMarcados() const;
    void bbtConfirmarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_carregado = false;
};
