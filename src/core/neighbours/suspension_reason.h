#pragma once
// "Solicitação de Motivo de Suspensão": the modal prompt for the reason a property is
// suspended. The reasons (TAB_MSI) are read when the prompt is shown, after "< Nenhum >";
// OK needs a reason, Cancel gives up.
//
// The button beside the combo adds a reason through the reason registry of the property
// module, which registers its opener at start; without one the button is not shown.

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// Opens the reason registry for a new reason, modally; true when one was stored.
using AbreCadastroMotivoSuspensaoFn = std::function<bool(QWidget *dono)>;
// Registers the opener (an empty function removes it).
void fgRegistraCadastroMotivoSuspensao(AbreCadastroMotivoSuspensaoFn abre);

class TfrmRequisitaMotivoSuspensao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRequisitaMotivoSuspensao(QWidget *parent = nullptr);

    // MSI_ISN of the chosen reason; -1 for none.
    int MotivoSelecionado() const;

    QLabel *lblMotivoSuspensao = nullptr;
    QComboBox *cbbMotivoSuspensao = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;
    // Hidden while no reason registry is registered.
    QToolButton *sbtNovoMotivo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void bbtOkClick();
    void sbtNovoMotivoClick();
    bool m_carregado = false;
};
