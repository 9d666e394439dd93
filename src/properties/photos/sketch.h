#pragma once
// "Croqui de Imóvel": the location sketch of a property, the five streets around its block
// and the references for reaching it (eleven columns of TAB_IMO), with the drawing of the
// block and its printed form.
//
//   TfrmCroquideImovel janela(this);
//   janela.IsnImovel = imoIsn;                      // 0 or less: a property not yet stored
//   janela.TextoImovel = fgPegaEnderecoImovel(imoIsn, true);
//   janela.Modo = 1;                                // 0 inclusion, 1 change, 4 view
//   janela.exec();
//
// With a key of 0 or less "&OK" closes without touching the database: the caller reads
// the edits itself.

#include "core/forms/record_dialog.h"

#include <functional>

class PainelCroqui;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TALabel;
class TfrmRelCroqui;

class TfrmCroquideImovel : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmCroquideImovel(QWidget *parent = nullptr);

    int IsnImovel = 0;
    QString TextoImovel;
    int Modo = 1;

    QGroupBox *grpImovel = nullptr;
    QLabel *stxImovel = nullptr;
    QGroupBox *grpOperacao = nullptr;
    QLabel *stxOperacao = nullptr;
    QTabWidget *pgcCroqui = nullptr;
    QLineEdit *edLogDir1 = nullptr;
    QLineEdit *edLogDir2 = nullptr;
    QLineEdit *edLogEsq1 = nullptr;
    QLineEdit *edLogEsq2 = nullptr;
    QLineEdit *edLogTras = nullptr;
    QLineEdit *edRef1 = nullptr;
    QLineEdit *edRef2 = nullptr;
    QLineEdit *edOnibus = nullptr;
    QLineEdit *edOndePegar = nullptr;
    QLineEdit *edOndeDescer = nullptr;
    QLineEdit *edNomeCondominio = nullptr;
    PainelCroqui *pnCroqui = nullptr;
    TALabel *lbRuaPrincipal = nullptr;
    TALabel *lbLogTras = nullptr;
    TALabel *lbLogEsq1 = nullptr;
    TALabel *lbLogEsq2 = nullptr;
    TALabel *lbLogDir1 = nullptr;
    TALabel *lbLogDir2 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnImprimir = nullptr;

    // The report before its preview; tests read it instead.
    std::function<void(TfrmRelCroqui &)> MostraRelatorio;

    // What activation does: the operation label, the sketch of a stored property, the
    // read-only edits of mode 4. Runs once, when the window first shows.
    void FormActivate();
    void btnOKClick();
    void btnImprimirClick();
    // The eleven edits in the order of their columns.
    QList<QLineEdit *> Edits() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualizaRotulos();
    bool m_ativado = false;
};
