#pragma once
// The rent and sale contract wizard: a notebook of eleven pages walked with "&Gravar >" and
// "< &Anterior". This is its frame: the pages, the buttons and the order in which a button
// saves, moves, loads and updates. Saving and loading a page belong to the contract data
// module; until it is there a page saves nothing and loads nothing.

#include "platform/money/currency.h"
#include "platform/ui/mdi_child.h"

#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

// A property of the contract on the properties page (a TAB_UNC row, key 0 until stored).
struct TRegImoEx
{
    int UncIsn = 0;
    int ImoIsn = 0;
    QString Descricao;
    QString Administracao;            // the administration contract, or "< Imóvel Avulso >"
    Currency Valor;
    Currency Desconto;
    Currency DescontoPontualidade;
    bool Garantido = false;           // "Gar."
    int Atividade = 0;                // ATV_ISN, the main commercial activity
};

class TFRASSCONLV : public MdiChildWindow
{
    Q_OBJECT

public:
    explicit TFRASSCONLV(QWidget *parent = nullptr);
    ~TFRASSCONLV() override;

    // -1 when created, 0 for a new contract, the contract's CON_ISN otherwise.
    int IsnContrato = -1;
    int ModoAssistente = 0;       // 0 new contract, 1 existing contract
    bool ModoDocumento = false;

    QTabWidget *NB_ASS = nullptr;
    QLabel *stxValorTotalImo = nullptr;  // the properties page's total
    std::vector<TRegImoEx> Imoveis;     // the properties page's items
    QPushButton *BT_ANT = nullptr;      // "< &Anterior"
    QPushButton *BT_PRO = nullptr;      // "&Gravar >"
    QPushButton *BT_GRV = nullptr;      // "G&ravar e Sair"
    QPushButton *BT_SAI = nullptr;      // "&Sair sem Gravar"

    // Makes the page current when the wizard has it; otherwise nothing.
    void AtivaPagina(int pagina);

    // Saves the current page; true when it succeeded.
    virtual bool GravaPagina();
    // Moves to the next (0) or previous (1) page, never beyond the first or the last.
    virtual void NavegaPagina(int direcao);
    // Loads the current page.
    virtual void CarregaPagina();
    // "< &Anterior" off on the first page, "&Gravar >" off on the last.
    virtual void AtualizaBotoes();

    // gValorTotalImoveis becomes the sum of the items' values; the total shown is the values
    // less both discounts.
    void CalculaValorTotalImoveis();
    // Whether the property's administration contract guarantees its rent (CTA_TIP_ALU 1);
    // false without one (logged). A database error reaches the caller.
    bool VerificaGarantiaImovel(const TRegImoEx &imovel);
    // Deletes the contract's guarantors (TAB_FIA of IsnContrato). A database error reaches
    // the caller.
    void ExcluiFiadores();

public Q_SLOTS:
    void BT_PROClick();
    void BT_ANTClick();
    void BT_GRVClick();
    void BT_SAIClick();
    void FormActivate() override;
};

// The wizard open now, if any.
inline TFRASSCONLV *FRASSCONLV = nullptr;
// Whether this window has already counted a rent-contract number.
inline bool gNumeracaoIncrementada = false;
// The sum of the values of the contract's properties.
inline Currency gValorTotalImoveis;
// Which value of a property the property search brings: 0 the rent, 1 the sale value.
inline int gTipoValorImovel = 0;
// Set while the commercial-activity picker is open, so the properties page is not reloaded.
inline bool gSelecionandoAtividade = false;
