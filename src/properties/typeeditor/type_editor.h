#pragma once
// "Configuração de Tipos de imóveis / Características": the property types with their
// characteristic definitions in a tree (level 0 a type, 1 its top-level characteristics,
// 2 their children) and, on the right, the properties of the selected characteristic.
// Changes live in the tree's objects until "&Gravar e Sair" writes them all in one
// transaction; only the deletion of a stored allowed value goes to the database at once.
//
//   auto *janela = new TfrmTipoCaracImoveis();        // owned by the application: MDI child
//   TfrmTipoCaracImoveis janela(this);                 // opened by another window: modal
//   janela.ShowModal();

#include "core/forms/base_forms.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RadioGroup;
class clTipoImoCarac;

// Rebuilds the editor tree from TAB_TIM and TAB_CAR (the previous nodes and objects freed).
void fgMontaArvoreTiposCaracs(QTreeWidget *arvore);
// Frees the combo's objects and fills it with every descriptive, by name.
void fgCarregaComboDescritivos(QComboBox *combo);
// Selects the item whose descriptive has that key (none when no item has it).
void fgSelecionaDescritivoCombo(int dscIsn, QComboBox *combo);
// The node's image := the icon of the characteristic's kind (another kind leaves it).
void fgDefineIconeCarac(QTreeWidgetItem *no, const clTipoImoCarac *carac);
// Frees the list's objects and adds a copy of each allowed value of the characteristic.
void fgCarregaListaValoresCarac(const clTipoImoCarac *carac, QListWidget *lista);

class TfrmTipoCaracImoveis : public TFR_MDIFIL
{
    Q_OBJECT

public:
    explicit TfrmTipoCaracImoveis(QWidget *owner = nullptr);
    ~TfrmTipoCaracImoveis() override;

    // The panel shows the selected node (hidden for a type).
    void fgMostraPropriedadesCarac();
    // Copies the panel into the selected characteristic; false with the refusal told.
    bool fgAplicaPropriedadesCarac();
    // Adds a characteristic of that kind (1 to 5) under the selected node.
    QTreeWidgetItem *fgIncluiCaracArvore(int carTip);
    void fgMarcaExclusaoCarac(bool excluir);
    void fgMarcaExclusaoTipo(bool excluir);
    void fgHabilitaMenuArvoreTipos();
    // Deletes a stored allowed value at once; false when it is still used or the delete fails.
    bool ExcluiValorDescritivo(int dcaIsn);

    QTreeWidget *trvTipoImoCarac = nullptr;
    QWidget *pnCarac = nullptr;
    QLabel *imgIconeCarac = nullptr;
    QLabel *lbDescTipoCarac = nullptr;
    QComboBox *cbbDescricaoCarac = nullptr;
    QToolButton *spbIncluirDescritivo = nullptr;
    RadioGroup *rdgObrCad = nullptr;
    RadioGroup *rdgObrVis = nullptr;
    RadioGroup *rdgUtilAnuAlu = nullptr;
    RadioGroup *rdgSeComodo = nullptr;
    RadioGroup *rdgValorPadrao = nullptr;
    RadioGroup *rdgTransPalm = nullptr;          // hidden
    QStackedWidget *nbValEspecificos = nullptr;  // "Quantidade", "Valor", "Descritivo"
    QLineEdit *medQtdMinima = nullptr;
    QLineEdit *medQtdMaxima = nullptr;
    QLineEdit *medValorMinimo = nullptr;
    QLineEdit *medValorMaximo = nullptr;
    QLineEdit *edUnidade = nullptr;
    QListWidget *lsbValoresDesc = nullptr;
    QToolButton *spbIncluiDesc = nullptr;
    QToolButton *spbAlteraDesc = nullptr;
    QToolButton *spbExcluiDesc = nullptr;
    QCheckBox *ckbNet = nullptr;
    QWidget *pnInternet = nullptr;
    QCheckBox *ckbNetPesquisa = nullptr;
    QCheckBox *ckbNetBasica = nullptr;
    QCheckBox *ckbNetDetalhamento = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtGravarSair = nullptr;
    QPushButton *bbtSairSemGravar = nullptr;

    QMenu *pmnArvore = nullptr;
    QAction *mniTipoImovel = nullptr;
    QAction *mniAdicionarTipo = nullptr;
    QAction *mniEditarTipo = nullptr;
    QAction *mniExcluirTipo = nullptr;
    QAction *mniReativarTipo = nullptr;
    QAction *mniCaracteristicas = nullptr;
    QAction *mniAdicionarCarac = nullptr;
    QAction *mniAddSimNao = nullptr;
    QAction *mniAddQuantitativa = nullptr;
    QAction *mniAddDescritiva = nullptr;
    QAction *mniAddGenerica = nullptr;
    QAction *mniAddValor = nullptr;
    QAction *mniExcluirCarac = nullptr;
    QAction *mniReativarCarac = nullptr;
    QAction *mniImprimirFicha = nullptr;
    QAction *mniAjuda = nullptr;

public Q_SLOTS:
    void bbtGravarSairClick();
    void bbtSairSemGravarClick();
    void mniAdicionarTipoClick();
    void mniEditarTipoClick();
    void mniImprimirFichaClick();
    void spbIncluirDescritivoClick();
    void spbIncluiDescClick();
    void spbAlteraDescClick();
    void spbExcluiDescClick();

protected:
    bool FormKeyDown(QKeyEvent *e) override;
    void FormShow() override;

private:
    void montaPainel();
    void montaMenu();
    void reconstroiArvore();
    clTipoImoCarac *caracSelecionada() const;
    // "&Imprimir ficha de imóvel": enabled exactly while a type node is selected.
    void habilitaImprimirFicha();
};
