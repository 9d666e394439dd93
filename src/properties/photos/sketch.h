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
#include "properties/photos/sketch_panel.h"

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class TfrmRelCroqui;

class TfrmCroquideImovel : public DialogoRegistro, public CamposCroqui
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
    // The sketch's tabs, edits and drawing: CamposCroqui.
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

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_ativado = false;
};
