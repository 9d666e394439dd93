#pragma once
// "Consulta Janelas e Permissões do sistema": the picker of functions (TAB_FUN) for the
// users window. The caller switches the send panel on, shows it modally and, after OK,
// reads the functions sent from gJanelasEnviadas, which it empties after reading:
//
//   TfrmConsultaJanelasPermissoes picker(this);
//   picker.MostraPainelEnvio = true;
//   if (picker.ShowModal() == mrOk) for (const clJanela &j : gJanelasEnviadas) ...
//   gJanelasEnviadas.clear();

#include "core/forms/base_forms.h"
#include "people/users/users.h"

class QLabel;
class QLineEdit;

// The functions the picker sent, in sending order (one list for the whole module).
inline std::vector<clJanela> gJanelasEnviadas;

class TfrmConsultaJanelasPermissoes : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TfrmConsultaJanelasPermissoes(QWidget *owner = nullptr);

    bool MostraPainelEnvio = false;   // the send panel ("&Enviar", "&OK")
    int GrupoExcluido = 0;            // a group whose functions are left out of the search

    QLineEdit *edtDescricao = nullptr;
    QWidget *tsUsuarios = nullptr;
    QLineEdit *edtUsuario = nullptr;  // the chosen person's name; its key in the "tag" property
    QToolButton *spbPesquisaUsuario = nullptr;
    QToolButton *spbLimpaUsuario = nullptr;
    QTreeWidget *lsvJanelas = nullptr;
    QPushButton *BT_ENV = nullptr;

    void HabilitaBotoes() override;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_ENVClick();
    void spbPesquisaUsuarioClick();
    void spbLimpaUsuarioClick();

protected:
    void FormShow() override;
};
