#pragma once
// "Solicitação de Motivo de Suspensão": the modal prompt for the reason a property is
// suspended. The reasons (TAB_MSI) are read when the prompt is shown, after "< Nenhum >";
// OK needs a reason, Cancel gives up.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void bbtOkClick();
    bool m_carregado = false;
};
