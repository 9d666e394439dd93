#pragma once
// The values one owner gives to the characteristics of its property type, edited in a tree
// the calling window supplies. Three owners, chosen by prefix, each with its value table:
//
//   "IMC"  a property            TAB_IMC, owner IMO_ISN
//   "CAV"  an inspection         TAB_CAV, owner VIS_ISN (room observations in TAB_OVV)
//   "CCL"  a development entry   TAB_CCL, owner CLA_ISN
//
// The tree: level 0 the type; level 1 its top-level characteristics; level 2 their children,
// or for a quantity characteristic with children one group per unit ("QUARTOS (01)"), whose
// members are level 3. Every characteristic and group node carries its fill state (none,
// filled, empty, excluded). Nothing reaches the database before fgGravaArvoreCaracs.
//
//   fgCarregaArvoreCaracs(trvCaracs, timIsn, QStringLiteral("IMC"), imoIsn);
//   ... fgMostraValorCarac on every selection, fgAplicaValorCarac on "store" ...
//   if (!fgGravaArvoreCaracs(trvCaracs, QStringLiteral("IMC"), imoIsn))
//       return false;                           // told and logged; nothing was written

#include "core/forms/object_lists.h"
#include "platform/money/currency.h"

#include <QString>
#include <optional>

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class RadioGroup;

// One characteristic of one owner, fields in the documented order.
class clCaracteristica : public ItemObject
{
public:
    int CAR_ISN = 0;
    int TIM_ISN = 0;
    int DSC_ISN = 0;
    QString DSC_DES;
    int CAR_ISN_PAI = 0;
    QString NomePai;                      // the parent's DSC_DES; empty at the top
    int CAR_TIP = 0;
    std::optional<Currency> CAR_VAL_MIN;  // none: no lower bound
    std::optional<Currency> CAR_VAL_MAX;  // none: no upper bound
    int CAR_TIP_DEF = 0;
    QString CAR_DES_UNI;
    int CAR_TIP_ANU_VEN = 0;
    int CAR_TIP_ANU_ALU = 0;
    int CAR_TIP_OBR_CAD = 0;
    int CAR_TIP_OBR_VIS = 0;
    int CAR_TIP_CMD = 0;
    QString Prefixo;                      // "IMC", "CAV" or "CCL"
    int TemFilhos = 0;
    bool Gravado = false;                 // a value row existed at load
    bool Editado = false;
    bool Excluido = false;
    int ChaveValor = 0;                   // IMC_ISN, CAV_ISN or CCL_ISN of the row
    int Sequencia = 0;                    // group number; 0 outside groups
    int Condicao = -1;                    // yes/no answer: 1, 0, -1 none
    QString Observacao;                   // "CAV" only
    int Quantidade = -1;
    Currency Valor = Currency::fromUnits(-1);
    QString Texto;
    int Ressalva = -1;
    int ValorEscolhido = -1;              // DCA_ISN
    int AnuncioAluguel = -1;              // "IMC" only: 1, 0, -1 none
    int AnuncioVenda = -1;
};

// One group (one unit) of a quantity characteristic with children.
class clGrupoCarac : public ItemObject
{
public:
    int CAR_ISN = 0;          // the parent's
    int ChaveVistoria = 0;    // CAV_ISN of the parent's row; 0 when none
    QString DSC_DES;          // the parent's
    int Numero = 0;           // the number the group was made with
    int CAR_TIP_CMD = 0;
    QString Observacao;
    QString Prefixo;
    int ChaveImovel = 0;      // IMC_ISN of the parent's row; 0 when none
    int NumeroAtual = 0;      // its number after the groups were renumbered
};

// One allowed value offered in the descriptive combo.
class clValorCarac : public ItemObject
{
public:
    int DCA_ISN = 0;
    int CAR_ISN = 0;
    QString DCA_DES;
};

// Whether the prefix is one of the three owners'.
bool fgPrefixoCaracValido(const QString &prefixo);

// Builds the owner's tree for the property type, sorted by text at every level. A prefix
// that is none of the three is refused (logged) and leaves the tree empty. A database error
// reaches the caller.
void fgCarregaArvoreCaracs(QTreeWidget *arvore, int timIsn, const QString &prefixo, int chave);

// Shows the selected node in the caller's value editor. The page control (a QTabWidget or
// a QStackedWidget) has the pages yes/no (0), descriptive (1), generic text (2), value (3),
// quantity (4). The rent radio, the observation panel and its edit may be null.
void fgMostraValorCarac(QTreeWidget *arvore, QWidget *paginas, RadioGroup *rdgSimNao, QAbstractButton *btLimpar,
                        QAbstractButton *btGravar, RadioGroup *rdgAnuncioAluguel, QLabel *lbQuantidade,
                        QLineEdit *edQuantidade, QLabel *lbUnidade, QLineEdit *edValor, QLineEdit *edTexto,
                        QComboBox *cbbValores, QWidget *pnObservacao, QPlainTextEdit *memObservacao);

// Copies the value editor into the characteristic of the node. False (told and logged) when
// refused; the characteristic then keeps what was applied before the failing step.
bool fgAplicaValorCarac(clCaracteristica *carac, QTreeWidgetItem *no, RadioGroup *rdgSimNao,
                        RadioGroup *rdgAnuncioAluguel, QLineEdit *edQuantidade, QLabel *lbUnidade, QLineEdit *edValor,
                        QLineEdit *edTexto, QComboBox *cbbValores, QPlainTextEdit *memObservacao);

// Clears the node's value and its children's (the node itself, when it has children, only
// with incluiProprio); cleared values are deleted by the next save.
void fgLimpaValorCarac(QTreeWidgetItem *no, bool incluiProprio);
// Marks (true) or unmarks (false) a characteristic or a group for deletion; groups are then
// renumbered.
void fgMarcaExclusaoValor(QTreeWidgetItem *no, bool excluir);
// Enables the popup's exclude and reactivate items for the node.
void fgHabilitaMenuCarac(QTreeWidgetItem *no, QAction *itemExcluir, QAction *itemReativar);
// Grows the groups of the selected quantity characteristic to `quantidade` (or reactivates
// its first excluded group when it has enough). True when groups were added.
bool fgAjustaGruposQuantidade(QTreeWidget *arvore, int quantidade);

// Checks the mandatory value ("TAB_IMC" and "TAB_CCL" for registration, "TAB_CAV" for
// inspection) and the bounds (a bound not set is no limit). False (told and logged) when it
// fails.
bool fgValidaCaracteristica(const clCaracteristica *carac, const QString &tabela);
// Fills the combo with the allowed values of the characteristic (freeing its old objects).
void fgCarregaValoresDescritivos(int carIsn, QComboBox *combo);
// Selects the item holding that value; none when no item does.
void fgSelecionaValorDescritivo(int dcaIsn, QComboBox *combo);
// Frees the objects of the combo's items and clears it.
void fgLiberaObjetosCombo(QComboBox *combo);

// Saves the whole tree in one transaction: deletes, updates and inserts the owner's value
// rows, the inspection observations and the excluded inspection groups. False (told and
// logged, everything rolled back) on any failure.
bool fgGravaArvoreCaracs(QTreeWidget *arvore, const QString &prefixo, int chave);
