/*
 * Builds a fixed-size, borderless dialog that shows one account without letting the user edit it.
 * The constructor creates the controls and keeps pointers to them in the public members;
 * MostraConta writes an account's texts and amounts through those pointers. The amounts come ready
 * from the account, apart from a few sums made here for display. Qt's parent chain owns the
 * widgets, so the member pointers are plain references that are never deleted by hand. Each time
 * the dialog is shown, showEvent centres it on the primary screen.
 */
#include "core/accounts/account_details_dialog.h"

#include "core/accounts/account.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "platform/format/number_format.h"
#include "platform/ui/title_panel.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// What the money boxes show until MostraConta runs, and what the adjusted value shows while
// gTrataAluguelTemporada is set.
const QString kZero = QStringLiteral("0,00");

QString dinheiro(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

// A box with its caption round one read-only text.
QGroupBox *caixa(QWidget *pai, const QString &nomeCaixa, const QString &titulo, const QString &nomeTexto,
                 bool valor, QLabel *&texto)
{
    // The box belongs to pai and the label to the box, so deleting the dialog frees both. The
    // label is handed back through texto, which lets callers pass a member pointer to be filled.
    auto *box = new QGroupBox(titulo, pai);
    box->setObjectName(nomeCaixa);
    // The caption whole: a box is never narrower than its caption.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(titulo) + 12);
    // valor decides two things: a money box starts at zero and aligns right, a text box starts
    // empty and aligns left.
    texto = new QLabel(valor ? kZero : QString(), box);
    texto->setObjectName(nomeTexto);
    texto->setFrameShape(QFrame::Panel);
    texto->setFrameShadow(QFrame::Sunken);
    // The text can be selected and copied with the mouse, but not edited.
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texto->setAlignment((valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    texto->setContentsMargins(3, 1, 3, 1);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(texto);
    return box;
}

} // namespace

TfrmDetalhamentoContas::TfrmDetalhamentoContas(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetalhamentoContas"));
    setWindowTitle(QStringLiteral("Detalhamento de Contas"));
    // Borderless: the dialog draws its own single line round it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    // This frame stands in for the missing window border. The outer layout has zero margins so
    // that its line runs along the very edge of the dialog.
    auto *moldura = new QFrame(this);
    moldura->setObjectName(QStringLiteral("pnFundo"));
    moldura->setFrameShape(QFrame::Box);
    auto *externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(moldura);

    QFrame *titulo = ui::titlePanel(moldura, QStringLiteral("pnTitulo"), QStringLiteral("stxTitulo"),
                                    QStringLiteral("Detalhamento de Conta"), &stxTitulo);

    QGroupBox *historico = caixa(moldura, QStringLiteral("gbxHistorico"), QStringLiteral("Histórico"),
                                 QStringLiteral("stxHistorico"), false, stxHistorico);
    QGroupBox *ctrLoc = caixa(moldura, QStringLiteral("gbxCtrLoc"), QStringLiteral("Contrato de Locação"),
                              QStringLiteral("stxCtrLoc"), false, stxCtrLoc);
    QGroupBox *ctrAdm = caixa(moldura, QStringLiteral("gbxCtrAdm"), QStringLiteral("Contrato de Administração"),
                              QStringLiteral("stxCtrAdm"), false, stxCtrAdm);

    // Shows the account's choice; the user does not change it here.
    rdgPrestContas = new QGroupBox(QStringLiteral("Presta Contas?"), moldura);
    rdgPrestContas->setObjectName(QStringLiteral("rdgPrestContas"));
    // Radio buttons with the same parent exclude each other, so checking one in MostraConta clears
    // the other without a QButtonGroup.
    rdbSim = new QRadioButton(QStringLiteral("Sim"), rdgPrestContas);
    rdbSim->setObjectName(QStringLiteral("rdbSim"));
    rdbNao = new QRadioButton(QStringLiteral("Não"), rdgPrestContas);
    rdbNao->setObjectName(QStringLiteral("rdbNao"));
    // Blocking the mouse and the focus, rather than disabling the buttons, keeps them drawn in
    // normal colours instead of greyed out.
    for (QRadioButton *b : {rdbSim, rdbNao}) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *opcoes = new QGridLayout(rdgPrestContas);
    opcoes->setContentsMargins(6, 2, 6, 6);
    opcoes->addWidget(rdbSim, 0, 0);
    opcoes->addWidget(rdbNao, 0, 1);

    // One money box: its object name, caption and label name, and the address of the member
    // pointer that receives the label.
    struct Valor
    {
        const char *caixa, *titulo, *texto;
        QLabel **destino;
    };
    // The order of the rows is the order on screen, four to a line from left to right.
    const Valor valores[] = {
        {"gbxValOri", "Valor Original", "stxValOri", &stxValOri},
        {"gbxValReajustado", "Valor reajustado", "stxValReajustado", &stxValReajustado},
        {"gbxDescontos", "Descontos", "stxDescontos", &stxDescontos},
        {"gbxValPago", "Valor Pago", "stxValPago", &stxValPago},
        {"gbxValJur", "Juros", "stxValJur", &stxValJur},
        {"gbxValMul", "Multa", "stxValMul", &stxValMul},
        {"gbxValTot", "Valor Total", "stxValTot", &stxValTot},
        {"gbxDescPont", "Desconto Pontualidade", "stxDescPont", &stxDescPont},
    };
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(4);
    // The limit must match the number of rows in valores. Row and column follow from the index: i
    // = 5 (Multa) gives row 1, column 1.
    for (int i = 0; i < 8; ++i) {
        const Valor &v = valores[i];
        grade->addWidget(caixa(moldura, QString::fromLatin1(v.caixa), QString::fromUtf8(v.titulo),
                               QString::fromLatin1(v.texto), true, *v.destino),
                         i / 4, i % 4);
        // Equal stretch keeps the four columns sharing the width evenly, whatever the length of
        // the captions.
        grade->setColumnStretch(i % 4, 1);
    }

    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), moldura);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    bbtFechar->setToolTip(QStringLiteral("Confirma operação"));
    bbtFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Enter closes the dialog, as does Alt+F through the mnemonic in the caption.
    bbtFechar->setDefault(true);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::accept);

    // The stretches 3, 3 and 2 give the two contract names more room than the Sim/Não pair.
    auto *contratos = new QHBoxLayout;
    contratos->setSpacing(6);
    contratos->addWidget(ctrLoc, 3);
    contratos->addWidget(ctrAdm, 3);
    contratos->addWidget(rdgPrestContas, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtFechar);

    auto *layout = new QVBoxLayout(moldura);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(titulo);
    layout->addWidget(historico);
    layout->addLayout(contratos);
    layout->addLayout(grade);
    // Takes up the spare height, so the button stays at the bottom and the boxes keep their
    // natural size.
    layout->addStretch();
    layout->addLayout(botoes);

    setFixedSize(480, 314);
}

// Overwrites whatever an earlier call left, so one dialog can show several accounts in turn. The
// account must already be loaded, as nothing is fetched here.
void TfrmDetalhamentoContas::MostraConta(const clRegConta &conta)
{
    stxHistorico->setText(conta.Historico);
    stxCtrLoc->setText(conta.NomeContrato);
    stxCtrAdm->setText(conta.DescricaoContratoAdm);
    (conta.PreContratada ? rdbSim : rdbNao)->setChecked(true);

    // The original value is shown net of its discount: 1000.00 with a discount of 50.00 shows
    // 950.00.
    stxValOri->setText(dinheiro(conta.ValorOriginal - conta.ValorDesconto));
    // Both start at zero, and each branch below sets only what it needs. A Quitada account
    // therefore shows zero under Descontos: with 1000.00, discount 50.00, punctuality discount
    // 20.00 and no correction, the adjusted value is 970.00.
    Currency reajustado, descontos;
    if (gTrataAluguelTemporada) {
        descontos = conta.PagoDesconto;
    } else if (conta.Quitacao == codes::quitacao::Quitada) {
        // A paid account shows the punctuality discount it had as part of its value.
        reajustado = conta.ValorOriginal - conta.ValorDesconto + conta.DescontoPontualidade + conta.Correcao
                     + conta.PagoCorrecao;
    } else {
        reajustado = conta.ValorOriginal - conta.ValorDesconto + conta.Correcao + conta.PagoCorrecao;
        descontos = conta.PagoDesconto;
    }
    stxValReajustado->setText(gTrataAluguelTemporada ? kZero : dinheiro(reajustado));
    stxDescontos->setText(dinheiro(descontos));
    // Adds up the five paid components; the paid discount is not among them and has its own box.
    stxValPago->setText(dinheiro(conta.PagoOriginal + conta.PagoCorrecao + conta.PagoJuros + conta.PagoMulta
                                 + conta.PagoCorrecaoMonetaria));
    stxValJur->setText(dinheiro(conta.Juros));
    stxValMul->setText(dinheiro(conta.Multa));
    // The total is the account's own ValorDevido, not a sum of the boxes above.
    stxValTot->setText(dinheiro(conta.ValorDevido));
    stxDescPont->setText(dinheiro(conta.DescontoPontualidade));
}

void TfrmDetalhamentoContas::showEvent(QShowEvent *event)
{
    // Centring takes the middle of the free screen area minus the middle of the dialog. On a free
    // area of 1920 x 1080 at the origin, 959 - 239 and 539 - 156 put the corner at (720, 383).
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
