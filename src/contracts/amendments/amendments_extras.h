#pragma once
// Details of one rent or sale contract amended after approval: the punctuality discount of
// each of its properties, the receipt messages of its tenant and its fire insurance. The
// contract search creates one, sets IsnContrato and the contract's description, shows it
// modally and frees it. Each stores all or nothing: a failure keeps the stored rows.

#include "contracts/amendments/amendment_support.h"
#include "contracts/wizard/contract_wizard.h"
#include "platform/db/dataset.h"
#include "platform/money/currency.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MaskEdit;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class RadioGroup;

// "Alteração de Desconto por Pontualidade".
class TfrmalteracaoDescontoPontualidade : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmalteracaoDescontoPontualidade(QWidget *parent = nullptr);
    ~TfrmalteracaoDescontoPontualidade() override;

    int IsnContrato = 0;

    QLabel *lbContrato = nullptr;
    QTreeWidget *lsvImoveis = nullptr;
    QLabel *stxValorTotalImo = nullptr;
    QPushButton *bbtConfirmar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // The units in list order.
    std::vector<TRegImoEx> Imoveis;
    // The discount editor: the new discount, or nothing when cancelled (a test answers it).
    std::function<std::optional<Currency>(Currency valor, Currency desconto)> EditaDesconto;

    // Every unit of the contract, ended or not, and the total.
    void Carrega();
    // A click on a column header: only "Desc Pontualidade" edits the selected unit's discount.
    void lsvImoveisColumnClick(int coluna);
    // Every unit's discount in one transaction; true (and accepted) when stored.
    bool bbtConfirmarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraTotal();
    bool m_carregado = false;
};

// "Alteração de Mensagens do Contrato".
class TfrmAlteracaoMensagens : public DialogoAlteracaoContrato
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoMensagens(QWidget *parent = nullptr);

    int IsnContrato = 0;
    QString DescricaoContrato;

    QLabel *stxDescricaoContrato = nullptr;
    QTreeWidget *lsvMensagem = nullptr;
    QToolButton *spbIncluirMensagem = nullptr;
    QToolButton *spbExcluirMensagem = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // The messages in list order.
    std::vector<TclMensagem> Mensagens;
    // The message picker (its chosen messages; none when cancelled) and the asking of a
    // sequence (nothing when the user gives up); tests answer them.
    std::function<std::vector<TclMensagem>()> EscolheMensagens;
    std::function<std::optional<QString>(const QString &titulo, const QString &texto)> PerguntaTexto;

    void Carrega() override;
    void spbIncluirMensagemClick();
    void spbExcluirMensagemClick();
    // Replaces the contract's messages in one transaction; true (and accepted) when stored.
    bool bbtOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mostraMensagens();
};

// "Alteração dos dados de Seguro Contra Incêndio".
class TfrmAlteracaoSeguroContraIncendio : public DialogoAlteracaoContrato
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoSeguroContraIncendio(QWidget *parent = nullptr);

    int IsnContrato = 0;

    QLabel *stxContrato = nullptr;
    RadioGroup *dbrgrIncendio = nullptr;        // "Não" 0, "Sim" 1
    QFrame *pnVencimento = nullptr;
    MaskEdit *dbedDatVenSeg = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtCancelar = nullptr;

    DataSet qryContrato;

    void Carrega() override;
    // Leaving the date: the empty mask stores null, a date is stored, other text is refused.
    bool dbedDatVenSegExit();
    // The required check, the post and event 4036; true (and accepted) when stored.
    bool bbtOKClick();

protected:
    void done(int resultado) override;

private:
    void mostraEscolha();
    void dbrgrIncendioClick();
};

// The search's ways in: each shows its dialog for the contract and answers true on OK.
bool fgAbreAlteracaoDescontoPontualidade(QWidget *dono, int conIsn, const QString &descricao);
bool fgAbreAlteracaoMensagens(QWidget *dono, int conIsn, const QString &descricao);
bool fgAbreAlteracaoSeguroContraIncendio(QWidget *dono, int conIsn, const QString &descricao);
