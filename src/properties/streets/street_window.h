#pragma once
// "Logradouro": a new street of a locality with the CEP ranges that cover it: which CEP
// applies to which house numbers, on which side, between which districts. Localities with
// one CEP for all their streets (LOC_TIP_CEP 0) take no ranges. The property assistant
// opens it for a new street:
//
//   TfrmCadLogr janela;
//   janela.IniciaOperacao(0);
//   janela.exec();
//
// A save writes the street, the unifier it shares with other streets of its CEP and its
// ranges in one transaction: a failure leaves nothing of it behind and the window as it was.

#include "core/forms/record_dialog.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class MaskEdit;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class RadioGroup;

// The key an item of the country, state and district combos stands for.
struct TRegISN
{
    int Isn = 0;
};

// An item of the locality combo.
struct TRegLocal
{
    int LOC_ISN = 0;
    int LOC_NUM_CEP = 0;        // the locality's own CEP
    int LOC_TIP_CEP = 0;        // 1: a CEP per street (codes::cep_localidade)
};

// One CEP range of the list.
struct TRegCep
{
    int CEP_ISN = 0;            // 0 until saved
    int CEP_NUM = 0;
    int CEP_NUM_INI = 0;
    int CEP_NUM_FIM = 0;
    int BAI_ISN_INI = 0;
    int BAI_ISN_FIM = 0;
    QString BairroInicial;
    QString BairroFinal;
    QString Lado;               // "P" even, "I" odd, "A" both (codes::lado_cep)
};

class TfrmCadLogr : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmCadLogr(QWidget *parent = nullptr);
    ~TfrmCadLogr() override;

    int Operacao = 0;
    int IsnLogradouro = 0;      // 0 until the street is written

    // 0: a new street.
    void IniciaOperacao(int operacao);

    void cbbPaisClick();
    void cbbEstadoClick();
    void cbbLocalClick();
    void cbbBaiInicialClick();
    void btAddCepClick();
    void btExcCepClick();
    void btOKClick();
    void btGravarClick();

    // True when no listed CEP (but 99999999) is taken by another range.
    bool VerificaDuplicidadeCep();
    // The checks before a save, each failure told; true when all pass.
    bool ValidaLogradouro();
    // The unifier of the street: 0, or the one the streets of its first CEP share (started
    // and written to them when they have none). Runs inside the save's transaction.
    int PegaUnificador();
    // Writes the street and its ranges; runs inside the save's transaction.
    void GravaLogradouro(int unificador);
    // The whole save; true when stored.
    bool GravaDados();

    // The ranges listed, in order.
    const std::vector<std::unique_ptr<TRegCep>> &Ceps() const { return m_ceps; }

    QGroupBox *grbLogradouro = nullptr;
    QComboBox *cbbPais = nullptr;
    QComboBox *cbbEstado = nullptr;
    QComboBox *cbbLocal = nullptr;
    QComboBox *cbbTipo = nullptr;
    QLineEdit *edNomeLogr = nullptr;
    QGroupBox *grbCep = nullptr;
    MaskEdit *medCep = nullptr;
    QLineEdit *medNumIni = nullptr;
    QLineEdit *medNumFin = nullptr;
    QComboBox *cbbBaiInicial = nullptr;
    QComboBox *cbbBaiFinal = nullptr;
    RadioGroup *rgrLado = nullptr;
    QToolButton *btAddCep = nullptr;
    QToolButton *btExcCep = nullptr;
    QTreeWidget *lsvCeps = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btGravar = nullptr;
    QPushButton *btCancelar = nullptr;

private:
    const TRegLocal *localEscolhido() const;
    void limpaNome();   // the street's kind and name
    void ladoAmbos();
    void numerosPadrao();
    void habilitaCeps(bool habilita);
    void mostraCepLocalidade();
    void limpaCombo(QComboBox *combo);
    void adicionaLinha(const TRegCep &cep);
    void limpaLista();

    std::map<int, TRegLocal> m_locais;          // the locality combo's items by key
    std::vector<std::unique_ptr<TRegCep>> m_ceps;
};

// The CEP as eight digits, leading zeros kept.
QString fgCepOitoDigitos(int cep);
