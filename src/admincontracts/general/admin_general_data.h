#pragma once
// "Alteração de Dados Gerais": the general switches and observation of an administration
// contract and, property by property, the fee and the keys of its links. "OK" writes the
// row, every link and the event in one transaction; the dialog closes with OK also after a
// failure, so the caller refreshes what it shows.
//
//   TfrmAlteracaoDadosGeraisCta dlg(this);
//   dlg.IsnContrato = chave;
//   dlg.DefineContrato(texto);
//   if (dlg.exec() == QDialog::Accepted) ... search again

#include "platform/db/dataset.h"

#include <QDialog>

class DataSetBinder;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class RadioGroup;

class TfrmAlteracaoDadosGeraisCta : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoDadosGeraisCta(QWidget *parent = nullptr);
    ~TfrmAlteracaoDadosGeraisCta() override;

    int IsnContrato = -1;   // set before the dialog is shown

    void DefineContrato(const QString &texto);
    void CarregaImoveis();
    // "OK": the row, the links and the event; closes with OK in every case.
    void Confirma();
    void Cancela();
    // The column clicks of the list on the selected line: 1 the fee, 2 and 3 the keys.
    void ColunaClicada(int coluna);
    // The keys of a line as the keys editor gives them on OK; the fee as the fee dialog does.
    void DefineChavesLinha(int linha, const QString &quantidade, int local);
    void DefineTaxaLinha(int linha, const QString &texto);

    DataSet qryContrato;
    QLabel *stxContrato = nullptr;
    QLabel *stxTaxaContrato = nullptr;
    RadioGroup *rbtCTA_TIP_COM_ENC = nullptr;
    RadioGroup *rbtCTA_TIP_COM_VIS = nullptr;
    RadioGroup *rbtCTA_TIP_DEB_PLA = nullptr;
    RadioGroup *rbtCTA_TIP_ANU_ALU = nullptr;
    QPlainTextEdit *mmObservacao = nullptr;
    QTreeWidget *lsvImoveis = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void abreContrato();
    void mostraContrato();
    bool m_carregado = false;
    bool m_mostrando = false;
};
