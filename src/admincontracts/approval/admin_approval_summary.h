#pragma once
// The approval of a proposal-state administration contract: its data shown read-only on
// three pages, the checks before approving, and the approval engine of an ordinary
// contract or of a renegotiation copy.
//
//   TfrmResumoContratoAdm dlg(parent);
//   dlg.IsnContrato = ctaIsn;
//   if (dlg.exec() == QDialog::Accepted)
//       refazPesquisa();

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmResumoContratoAdm : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmResumoContratoAdm(QWidget *parent = nullptr);
    ~TfrmResumoContratoAdm() override;

    int IsnContrato = 0;   // set by the caller before the dialog is shown

    QLabel *lbCabecalho = nullptr;
    QTabWidget *pgcResumo = nullptr;
    // "Dados Gerais".
    QLabel *dbtCodigo = nullptr;
    QLabel *dbtData = nullptr;
    QLabel *dbtDiaPrestacao = nullptr;
    QLabel *dbtTaxaAdm = nullptr;
    QLabel *dbtComissaoExtra = nullptr;
    QLabel *dbtParcelasExtra = nullptr;
    QLabel *dbtGarantiaAluguel = nullptr;
    QLabel *dbtComissaoSobreEncargos = nullptr;
    QLabel *dbtGarantiaEncargos = nullptr;
    QLabel *dbtPlacasPelaAdm = nullptr;
    QLabel *dbtComissaoSobreVistoria = nullptr;
    QLabel *dbtGarantiaRestauracao = nullptr;
    QLabel *dbtObservacoes = nullptr;
    // "Imóveis" and "Proprietários".
    QTreeWidget *dbgImoveis = nullptr;
    QTreeWidget *dbgProprietarios = nullptr;

    QPushButton *bbtAprovar = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QCheckBox *ckbDispensarVistoria = nullptr;

    // Reads the contract, its extra commission, properties and owners into the pages.
    void CarregaDados();
    // The checks before approving; every failing one shows its box. False when any failed.
    bool ValidaAprovacao();
    // "&Aprovar".
    void Aprova();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void aprovaContrato();
    int m_proprietarios = 0;
    int m_imoveis = 0;
    int m_ctaIsnNeg = 0;
};
