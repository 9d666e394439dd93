#pragma once
// "Cadastro de tipos de imóveis": the record of a property type (TAB_TIM) with its icon,
// its names on the portals and export files, and its Imovelweb type, subtype and category.
//
//   TfrmCadTipoImo dialogo(this);
//   dialogo.IsnTipo = -1;                 // a new type; a type's key to change it
//   dialogo.IniciaCadastro(0);            // 0 inclusion, 1 change
//   if (dialogo.exec() == mrOk)           // stored (also after "&Gravar" then "&Cancelar")
//       DMImagens->CarregaImagensSistema();

#include "platform/db/dataset.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCadTipoImo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCadTipoImo(QWidget *parent = nullptr);
    ~TfrmCadTipoImo() override;

    int IsnTipo = -1;
    // 0: a new record appended; 1: the type IsnTipo in edit ("&Gravar" disabled).
    void IniciaCadastro(int modo);

    DataSet qryTipo;
    DataSet qryTid;
    DataSet qryTvr;
    DataSet qryTos;

    QLabel *stxOperacao = nullptr;
    QLineEdit *edtDescricao = nullptr;           // TIM_DES
    QLineEdit *edtDescricaoAbreviada = nullptr;  // TIM_DES_ABR
    QLineEdit *edtTipoChaveFacil = nullptr;      // TIM_DES_ABR again, in "Tipo imóvel no chave fácil"
    QLabel *imgIcone = nullptr;                  // TIM_ICO
    QPushButton *btAlterarIcone = nullptr;
    QComboBox *dblcbTipoOutrosSites = nullptr;   // TOS_ISN
    QComboBox *dblcbTipoLugarCerto = nullptr;    // TID_ISN
    QComboBox *dblcbTipoVivaReal = nullptr;      // TVR_ISN
    QComboBox *cbbTipoImovelweb = nullptr;       // TIM_DES_TIPO_IMOVELWEB
    QComboBox *cbbSubTipoImovelweb = nullptr;    // TIM_DES_SUB_TIPO_IMOVELWEB
    QComboBox *cbbCategoriaImovelweb = nullptr;  // TIM_DES_CAT_IMOVELWEB
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // Selects the item with that text; the selection stays when none has it.
    static void SelecionaItemCombo(QComboBox *combo, const QString &texto);

public Q_SLOTS:
    void bbtOkClick();
    void bbtGravarClick();
    void bbtCancelarClick();
    void btAlterarIconeClick();
    void reject() override;   // Esc: as "&Cancelar"

private:
    bool grava();
    void mostraRegistro();
    void mostraIcone();
    void novoRegistro();
    bool m_gravou = false;
    int m_modo = 0;
};
