#pragma once
// "Geração Rec. de Cobrança Jurídico": new collection receipts for the accounts the user
// selected in the process editor's account list. The receipts those accounts lie on are
// cancelled (REP_STA 4, "cancelled, accounts unlinked") and every account on them is freed;
// then the receipt engine runs for exactly the selected accounts, optionally with another
// fine rate, another interest rate and one due date for every receipt. All of it in one
// transaction: the caller's when one is open, else the window's own.
//
//   TfrmGeracaoRecibosJuridico janela;
//   janela.lsvContas = lsvContas;        // each line's key under kPapelChaveConta
//   janela.IsnBanco = fgPegaBancoContrato(conIsn);
//   janela.ShowModal();

#include "platform/money/currency.h"

#include <QDate>
#include <QDialog>
#include <QVector>

class MaskEdit;
class OwnedTransaction;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The item data role under which an account line keeps its CCO_ISN (column 0).
inline constexpr int kPapelChaveConta = Qt::UserRole;

class TfrmGeracaoRecibosJuridico : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGeracaoRecibosJuridico(QWidget *parent = nullptr);

    // Set by the opener: its account list (the selected lines count) and the bank of the
    // process's contract (0 when none).
    QTreeWidget *lsvContas = nullptr;
    int IsnBanco = 0;

    int ShowModal() { return exec(); }

    // The keys of the selected lines, in list order.
    QVector<int> ContasSelecionadas() const;
    // Cancels the receipts the selected accounts lie on and frees every account on them.
    // False after an error (logged, event 50003 when nothing deeper wrote one).
    bool DesvinculaContas();
    // "&Iniciar geração". True when the receipts were generated and stored.
    bool btIniciarClick();

    QLineEdit *medNovaMulta = nullptr;
    QLineEdit *medNovoJuros = nullptr;
    MaskEdit *medVenc = nullptr;
    QPushButton *btIniciar = nullptr;
    QPushButton *btFechar = nullptr;

private:
    bool leTaxa(QLineEdit *campo, Currency &taxa);

    QVector<int> m_contas;                   // kept from the unlinking to the engine call
    OwnedTransaction *m_transacao = nullptr; // the run's, while it lasts
};
