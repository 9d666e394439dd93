#pragma once
// Who stands behind one rent or sale contract, changed after approval: the kind of guarantee
// with its guarantors, insurance or letter dates and deposit, and the main holder (the
// tenant or buyer), whose accounts due from today on move to the new one. The contract
// search creates one, sets IsnContrato and lbContrato, shows it modally and frees it; each
// stores all or nothing.

#include "contracts/amendments/amendment_support.h"
#include "core/nodes/node_classes.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class MaskEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class RadioGroup;
class TRegPes;

// A guarantor in the list: the person, and FIA_ISN of its row (0 for one added here).
class TRegFia : public clPessoa
{
public:
    int IsnFiador = 0;
};

// The people picker of both dialogs (its sent people, none when cancelled); tests answer it.
using EscolhePessoasFn = std::function<std::vector<std::unique_ptr<TRegPes>>(QWidget *dono)>;

// "Alteração de Dados de Fiança".
class TfrmAlteracaoDadosFianca : public DialogoAlteracaoContrato
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoDadosFianca(QWidget *parent = nullptr);
    ~TfrmAlteracaoDadosFianca() override;

    int IsnContrato = 0;

    QLabel *lbContrato = nullptr;
    RadioGroup *dbrgrTipoFianca = nullptr;      // "Normal" 1, "Seg. Fiança" 2, "Carta Fiança" 3, "Sem Fiança" 0, "Caução" 4
    QGroupBox *grbCartaSeguro = nullptr;
    MaskEdit *dbedValidade = nullptr;
    MaskEdit *dbedEmissao = nullptr;
    QLineEdit *dbedEmissor = nullptr;
    QGroupBox *grbFiadores = nullptr;
    QTreeWidget *lsvFiadores = nullptr;
    QToolButton *spbPesquisarFiador = nullptr;
    QToolButton *spbExcluirFiador = nullptr;
    QGroupBox *grbCaucao = nullptr;
    RadioGroup *rdgTipoCaucao = nullptr;
    QPlainTextEdit *memDescricaoCaucao = nullptr;
    QLineEdit *medValorCaucao = nullptr;
    QPushButton *bbtConfirmar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    DataSet qryContrato;
    std::vector<std::unique_ptr<TRegFia>> Fiadores;   // in list order
    EscolhePessoasFn EscolhePessoas;

    void Carrega() override;
    // The reaction to a kind (its stored value), as on loading and on a click.
    void AplicaTipoFianca(int tipo);
    void CarregaFiadores();
    void spbPesquisarFiadorClick();
    void spbExcluirFiadorClick();
    // Leaving the deposit value: shown again as "#,##0.00".
    void medValorCaucaoExit();
    // Stores everything in one transaction; a failure is shown and nothing kept. The
    // dialog closes with OK in both cases; true when stored.
    bool bbtConfirmarClick();

private:
    void mostraFiadores();
    void gravaFianca();
};

// "Mudança de Inquilino de Contrato de Locação".
class TfrmMudancaInquilino : public DialogoAlteracaoContrato
{
    Q_OBJECT

public:
    explicit TfrmMudancaInquilino(QWidget *parent = nullptr);

    int IsnContrato = 0;
    int IsnInquilino = 0;                       // the tag of edInquilino: the chosen person

    QLabel *lbContrato = nullptr;
    QLineEdit *edInquilino = nullptr;
    QToolButton *spbPesquisarInquilino = nullptr;
    QToolButton *spbLimparInquilino = nullptr;
    QPushButton *bbtConfirmar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    EscolhePessoasFn EscolhePessoas;

    void Carrega() override;
    void spbPesquisarInquilinoClick();
    void spbLimparInquilinoClick();
    // The change in one transaction; true (and accepted) when stored.
    bool bbtConfirmarClick();

private:
    void trocaInquilino();
};

// The search's ways in: each shows its dialog for the contract and answers true on OK.
bool fgAbreAlteracaoDadosFianca(QWidget *dono, int conIsn, const QString &descricao);
bool fgAbreMudancaInquilino(QWidget *dono, int conIsn, const QString &descricao);
