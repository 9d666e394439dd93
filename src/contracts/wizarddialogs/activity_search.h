#pragma once
// "Consulta de Atividades Comerciais": the main commercial activities of TAB_ATC (never the
// secondary ones) found by the start of their name; from the list activities are created
// and changed in their record window, deleted and printed. With ModoSelecao set by its
// owner it is the contract wizard's activity picker, and the same activity may be sent
// more than once:
//
//   TFR_LOCATC picker(this);
//   picker.ModoSelecao = true;
//   if (picker.ShowModal() == mrOk)
//       escolhidas = gAtividadesEnviadas;         // copied before the picker goes

#include "contracts/wizard/contract_wizard.h"
#include "core/forms/base_forms.h"

#include <vector>

class QAction;
class QLineEdit;
class QMenu;

// The activities the open search has sent, in sending order; emptied when it is freed.
inline std::vector<TAtv> gAtividadesEnviadas;

class TFR_LOCATC : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TFR_LOCATC(QWidget *owner = nullptr);
    ~TFR_LOCATC() override;

    bool ModoSelecao = false;

    QLineEdit *ED_NOM = nullptr;
    QPushButton *BT_ENV = nullptr;
    QMenu *pmnAtividades = nullptr;
    QAction *mniNovo = nullptr;
    QAction *mniEditar = nullptr;
    QAction *mniExcluir = nullptr;

    // Shows or hides the picker's buttons (PN_BOT).
    void MostraPainelSelecao(bool mostra);
    void HabilitaBotoes() override;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_IMPClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_ENVClick();

private:
    // The activity record window at that activity (-1 a new one); true unless cancelled.
    bool abreCadastro(int atcIsn);
};
