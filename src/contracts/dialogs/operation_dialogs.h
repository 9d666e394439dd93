#pragma once
// The small exchanges around the contract operations:
//
// TfrmReversaoAprovacao, "Confirmação": the last word before an approval is reversed; the
// searches call MostraConfirmacao with the contract's description and show it modally.
//
// TfrmAlteraValorCancelamento, "Alteração de valor ": a new value for an amount of a
// settlement. The caller shows the current value ("#,##0.00") in stxValorAtual; after OK the
// new value is NovoValor (the current one otherwise, see ValorEscolhido). Only digits, ","
// and backspace are typed (with SomenteInteiros, digits and backspace); Enter moves to the
// next control; Esc cancels.
//
// fgRequisitaObsChaves: the note on where the keys go, "" when none was confirmed.

#include "core/forms/record_dialog.h"
#include "platform/money/currency.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

class TfrmReversaoAprovacao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmReversaoAprovacao(QWidget *parent = nullptr);

    // "Confirma reversão do contrato Nº " + description + " ?"
    void MostraConfirmacao(const QString &descricao);

    QGroupBox *grbConfirmacao = nullptr;
    QTextEdit *rcedConfirmacao = nullptr;
    QPushButton *bbtOk = nullptr;        // "&Ok"
    QPushButton *bbtCancelar = nullptr;  // "&Cancelar"
};

class TfrmAlteraValorCancelamento : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmAlteraValorCancelamento(QWidget *parent = nullptr);

    // Digits only (no decimal comma). Off unless the caller sets it.
    bool SomenteInteiros = false;

    // The current value, shown as "#,##0.00".
    void DefineValorAtual(Currency valor);
    // The value typed, when it is a valid amount.
    std::optional<Currency> NovoValor() const;
    // After the modal result: the new value on OK, the current one otherwise.
    Currency ValorEscolhido(int resultado, Currency atual) const;

    QLabel *stxValorAtual = nullptr;
    QLineEdit *medNovoValor = nullptr;
    QPushButton *bbtConfirma = nullptr;  // "C&onfirma"
    QPushButton *BitBtn2 = nullptr;      // "&Cancelar"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bbtConfirmaClick();
    bool AceitaTecla(QChar c) const;
};

// Shows the note prompt ("Observação de destino de chaves"); its text after OK, "" otherwise.
QString fgRequisitaObsChaves(QWidget *parent = nullptr);
