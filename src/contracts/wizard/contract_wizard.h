#pragma once
// The rent and sale contract wizard: a notebook of eleven pages walked with "&Gravar >" and
// "< &Anterior". This is its frame: the pages, the buttons and the order in which a button
// saves, moves, loads and updates. Saving and loading a page belong to the contract data
// module; until it is there a page saves nothing and loads nothing.

#include "platform/ui/mdi_child.h"

class QPushButton;
class QTabWidget;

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
