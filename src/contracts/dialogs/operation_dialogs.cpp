/*
 * Builds two fixed-size modal dialogs by hand and wraps a third that asks for a note. In the
 * amount dialog AceitaTecla filters each key, bbtConfirmaClick lets the window close with OK only
 * when NovoValor can parse the text, and the caller then passes the modal result to ValorEscolhido
 * to get the amount to use. The reversal dialog only answers accepted or rejected, so its question
 * has to be set with MostraConfirmacao before it is shown.
 */
#include "contracts/dialogs/operation_dialogs.h"

#include "core/neighbours/prompts.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

// --- TfrmReversaoAprovacao -------------------------------------------------------------

TfrmReversaoAprovacao::TfrmReversaoAprovacao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReversaoAprovacao"));
    setWindowTitle(QStringLiteral("Confirmação"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    grbConfirmacao = new QGroupBox(this);
    grbConfirmacao->setObjectName(QStringLiteral("grbConfirmacao"));
    rcedConfirmacao = new QTextEdit(grbConfirmacao);
    rcedConfirmacao->setObjectName(QStringLiteral("rcedConfirmacao"));
    rcedConfirmacao->setFrameShape(QFrame::NoFrame);
    rcedConfirmacao->setReadOnly(true);
    // Without focus the question cannot take the Tab key or a caret, so it behaves like a label
    // and the keyboard stays with the buttons.
    rcedConfirmacao->setFocusPolicy(Qt::NoFocus);
    // The viewport paints no background of its own, so the text appears to lie directly on the
    // group box.
    rcedConfirmacao->viewport()->setAutoFillBackground(false);
    auto *grupo = new QVBoxLayout(grbConfirmacao);
    grupo->addWidget(rcedConfirmacao);

    bbtOk = fgBotaoRegistro("bbtOk", QStringLiteral("&Ok"), QStyle::SP_DialogOkButton, this);
    bbtOk->setDefault(true);
    bbtCancelar = fgBotaoRegistro("bbtCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    connect(bbtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlBotoes"));
    auto *botoes = new QHBoxLayout(painel);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbConfirmacao, 1);
    layout->addWidget(painel);
    setFixedSize(400, 170);
    setTabOrder(bbtOk, bbtCancelar);
    bbtOk->setFocus();
}

void TfrmReversaoAprovacao::MostraConfirmacao(const QString &descricao)
{
    // Plain text, so that characters such as "<" or "&" in the description are shown as they are
    // and not read as rich text.
    rcedConfirmacao->setPlainText(QStringLiteral("Confirma reversão do contrato Nº ") + descricao + QStringLiteral(" ?"));
}

// --- TfrmAlteraValorCancelamento -------------------------------------------------------

TfrmAlteraValorCancelamento::TfrmAlteraValorCancelamento(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmAlteraValorCancelamento"));
    setWindowTitle(QStringLiteral("Alteração de valor "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *lblValorAtual = new QLabel(QStringLiteral("Valor Atual:"), this);
    lblValorAtual->setObjectName(QStringLiteral("lblValorAtual"));
    auto *lblRsAtual = new QLabel(QStringLiteral("R$"), this);
    stxValorAtual = new QLabel(QStringLiteral("0,00"), this);
    stxValorAtual->setObjectName(QStringLiteral("stxValorAtual"));
    stxValorAtual->setFrameShape(QFrame::Panel);
    stxValorAtual->setFrameShadow(QFrame::Sunken);
    stxValorAtual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *lblNovoValor = new QLabel(QStringLiteral("Novo valor:"), this);
    lblNovoValor->setObjectName(QStringLiteral("lblNovoValor"));
    auto *lblRsNovo = new QLabel(QStringLiteral("R$"), this);
    medNovoValor = new QLineEdit(this);
    medNovoValor->setObjectName(QStringLiteral("medNovoValor"));
    medNovoValor->setAlignment(Qt::AlignRight);
    // The limit counts every character, the decimal comma included.
    medNovoValor->setMaxLength(18);
    lblNovoValor->setBuddy(medNovoValor);
    // The filter calls back into this object for each key, so SomenteInteiros is read at that
    // moment and the caller may set it after the constructor has run.
    fgAceitaTeclas(medNovoValor, [this](QChar c) { return AceitaTecla(c); });

    bbtConfirma = fgBotaoRegistro("bbtConfirma", QStringLiteral("C&onfirma"), QStyle::SP_DialogOkButton, this);
    BitBtn2 = fgBotaoRegistro("BitBtn2", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    BitBtn2->setToolTip(QStringLiteral("Cancela alteração de valor"));
    connect(bbtConfirma, &QPushButton::clicked, this, &TfrmAlteraValorCancelamento::bbtConfirmaClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *grade = new QGridLayout;
    grade->addWidget(lblValorAtual, 0, 0);
    grade->addWidget(lblRsAtual, 0, 1);
    grade->addWidget(stxValorAtual, 0, 2);
    grade->addWidget(lblNovoValor, 1, 0);
    grade->addWidget(lblRsNovo, 1, 1);
    grade->addWidget(medNovoValor, 1, 2);
    grade->setColumnMinimumWidth(2, 140);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtConfirma);
    botoes->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addSpacing(6);
    layout->addLayout(botoes);
    adjustSize();
    // The height is what the layout asks for and the width is at least 300: a hint of 260 by 110
    // becomes 300 by 110, while a hint 320 wide stays 320.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    fgOrdemTabulacao({medNovoValor, bbtConfirma, BitBtn2});
    medNovoValor->setFocus();
}

bool TfrmAlteraValorCancelamento::AceitaTecla(QChar c) const
{
    // Backspace stays usable in both modes: refusing it would leave a mistyped digit for good.
    if (c == QChar(u'\b'))
        return true;
    // In this mode the comma is refused too, so a fraction cannot be typed.
    if (SomenteInteiros)
        return QStringLiteral("0123456789").contains(c);
    return !fgVerificaTeclaInvalida(c);
}

// Only the label changes. The amount is not kept and the edit box is not filled with it, which is
// why ValorEscolhido needs the current value again as a parameter.
void TfrmAlteraValorCancelamento::DefineValorAtual(Currency valor)
{
    stxValorAtual->setText(formatCurr(QStringLiteral("#,##0.00"), valor));
}

std::optional<Currency> TfrmAlteraValorCancelamento::NovoValor() const
{
    return Currency::parse(medNovoValor->text());
}

// With a current value of 100 and 80 typed, OK gives 80 and any other result gives 100. The
// fallback on unparsable text matters only when the dialog was accepted by some way other than
// bbtConfirmaClick, which has already checked it.
Currency TfrmAlteraValorCancelamento::ValorEscolhido(int resultado, Currency atual) const
{
    if (resultado != QDialog::Accepted)
        return atual;
    return NovoValor().value_or(atual);
}

void TfrmAlteraValorCancelamento::showEvent(QShowEvent *event)
{
    DialogoRegistro::showEvent(event);
    // Centres the window on the primary screen, not on its parent, each time it is shown.
    // Subtracting the middle of the dialog's own rectangle turns a centre point into a top left
    // corner: centre (959, 519) and a 300 by 110 dialog give (810, 465).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    medNovoValor->setFocus();
}

void TfrmAlteraValorCancelamento::bbtConfirmaClick()
{
    // An empty value, and one the keys allowed but that is no amount (",", "1,2,3"), is
    // refused alike: the window stays open.
    if (medNovoValor->text().trimmed().isEmpty() || !NovoValor()) {
        fgMostraMensagem(QStringLiteral("Informe um valor válido !!"), QStringLiteral("Atenção"), 3);
        medNovoValor->setFocus();
        return;
    }
    accept();
}

// --- fgRequisitaObsChaves --------------------------------------------------------------

QString fgRequisitaObsChaves(QWidget *parent)
{
    TfrmRequisitaObsChaves dlg(parent);
    // A cancelled prompt and a note confirmed empty both give an empty text, so a caller that
    // tests isEmpty cannot tell them apart.
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.memObs->toPlainText();
}
