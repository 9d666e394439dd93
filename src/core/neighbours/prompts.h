#pragma once
// The small free-text prompts of the CRM steps and the contract operations:
//
// TfrmSolicitacaoparecer, "Solicitação de Parecer": the opinion asked when an occurrence is
// closed. The caller puts the occurrence's description in stxDescOcorrencia and, after OK,
// reads memParecer. OK wants some text (blanks are text); Cancel gives up.
//
// TfrmRequisitaObsChaves, "Observação de destino de chaves": a note of at most 100
// characters (DefineTamanhoMaximo changes it; the caller may change the caption too). OK on
// an empty note asks whether to leave anyway; closing the window by its frame or with Esc
// gives the cancel result.
//
//   TfrmRequisitaObsChaves dlg(this);
//   dlg.setWindowTitle("Observação pendência jurídica");
//   dlg.DefineTamanhoMaximo(255);
//   if (dlg.exec() == QDialog::Accepted) observacao = dlg.memObs->toPlainText();

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmSolicitacaoparecer : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSolicitacaoparecer(QWidget *parent = nullptr);

    QLabel *stxDescOcorrencia = nullptr;
    QGroupBox *grbParecer = nullptr;
    QPlainTextEdit *memParecer = nullptr;
    QPushButton *BitBtn1 = nullptr;     // "&OK"
    QPushButton *bbrCancel = nullptr;   // "&Cancelar"

private:
    void BitBtn1Click();
};

class TfrmRequisitaObsChaves : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRequisitaObsChaves(QWidget *parent = nullptr);

    // The most characters the note holds (100 unless set); a longer text is cut.
    void DefineTamanhoMaximo(int tamanho);
    int TamanhoMaximo() const { return m_tamanho; }

    QLabel *lblObservacao = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QPushButton *BitBtn1 = nullptr;     // "&OK"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BitBtn1Click();
    void LimitaTexto();
    int m_tamanho = 100;
};
