/*
 * Shows an event to the user in a fixed-size dialog of three read-only texts: message, event type
 * and history. The constructor builds the whole layout with empty texts, mostraEvento fills them,
 * and showEvent places the window each time it appears. The labels and groups are Qt children of
 * the dialog, which deletes them with itself.
 */
#include "core/services/event_dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor kAzulMarinho(0, 0, 128);
const QColor kPrata(192, 192, 192);

QLabel *rotuloQuebrado(const QString &nome, QWidget *pai)
{
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(nome);
    rotulo->setWordWrap(true);
    // Plain text keeps Qt from guessing at rich text, so a message holding something like "<b>" is
    // shown as written.
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = rotulo->palette();
    pal.setColor(QPalette::WindowText, kAzulMarinho);
    rotulo->setPalette(pal);
    return rotulo;
}

QGroupBox *grupo(const QString &nome, const QString &titulo, QLabel *rotulo, QWidget *pai)
{
    auto *caixa = new QGroupBox(titulo, pai);
    caixa->setObjectName(nome);
    auto *layout = new QVBoxLayout(caixa);
    layout->setContentsMargins(6, 4, 6, 6);
    // The label is created as a child of the dialog and moves into the box here, so the box owns
    // it from now on.
    rotulo->setParent(caixa);
    layout->addWidget(rotulo);
    return caixa;
}

} // namespace

TfrmEvento::TfrmEvento(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEvento"));
    setWindowTitle(QStringLiteral("Notificação de Evento"));
    // The list names each title-bar element wanted, and the Windows hint gives a thin border that
    // cannot be dragged to another size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(438, 276);

    auto *imgErro = new QLabel(this);
    imgErro->setObjectName(QStringLiteral("imgErro"));
    imgErro->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));

    auto *lbTitulo = new QLabel(QStringLiteral("Erro de Processamento .. contate o suporte."), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    lbTitulo->setFont(negrito);
    QPalette vermelho = lbTitulo->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lbTitulo->setPalette(vermelho);

    lbMensagem = rotuloQuebrado(QStringLiteral("lbMensagem"), this);
    lbEvento = rotuloQuebrado(QStringLiteral("lbEvento"), this);
    lbHistorico = rotuloQuebrado(QStringLiteral("lbHistorico"), this);
    // A label normally lets its parent show through; without this the silver Window colour set
    // below would not be painted.
    lbHistorico->setAutoFillBackground(true);
    QPalette prata = lbHistorico->palette();
    prata.setColor(QPalette::Window, kPrata);
    lbHistorico->setPalette(prata);

    BT_OK = new QPushButton(QStringLiteral("&OK"), this);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setToolTip(QStringLiteral("Retorna a tela anterior"));
    // Being the default button, it also answers Enter; accept() then closes the dialog with the
    // Accepted result.
    BT_OK->setDefault(true);
    connect(BT_OK, &QPushButton::clicked, this, &QDialog::accept);

    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(imgErro);
    cabecalho->addWidget(lbTitulo, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BT_OK);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(grupo(QStringLiteral("gbMensagem"), QStringLiteral("Mensagem"), lbMensagem, this), 1);
    layout->addWidget(grupo(QStringLiteral("gbEvento"), QStringLiteral("Tipo do Evento"), lbEvento, this), 1);
    // The stretch factors 1, 1 and 2 give the history about twice the spare height of each of the
    // other two groups.
    layout->addWidget(grupo(QStringLiteral("gbHistorico"), QStringLiteral("Histórico"), lbHistorico, this), 2);
    layout->addLayout(rodape);

    // The beep sounds when the dialog is built, not when it is shown.
    QApplication::beep();
}

void TfrmEvento::mostraEvento(const QString &mensagem, const QString &evento, const QString &historico)
{
    lbMensagem->setText(mensagem);
    lbEvento->setText(evento);
    lbHistorico->setText(historico);
}

// On an available area of 1920x1040 at the origin, the centres are (959, 519) and (218, 137), so
// the window moves to (741, 382). Without a screen it keeps its position.
void TfrmEvento::showEvent(QShowEvent *e)
{
    // Centred on the screen, whatever window is active.
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}
