/*
 * Builds the common frame of the registration dialogs and drives their store cycle. The
 * constructor ties a binder to the dialog's query and stacks the title panel, the free area and
 * the button row. Ok and Gravar both write the pending edit to the record, then call the heir's
 * GravaRegistro, and differ only in what follows success. The key handler turns Enter into a move
 * between controls.
 */
#include "core/dialogs/registration_dialog.h"

#include "platform/ui/title_panel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPushButton *botao(const QString &nome, const QString &texto, const QString &dica, QStyle::StandardPixmap icone,
                   QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    // Enter belongs to the dialog (next control), not to the focused button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmCadPadrao::TfrmCadPadrao(QWidget *parent) : QDialog(parent), qryPrincipal(QStringLiteral("VELMARO"))
{
    setObjectName(QStringLiteral("frmCadPadrao"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    qryPrincipal.setObjectName(QStringLiteral("qryPrincipal"));
    binder = new DataSetBinder(&qryPrincipal, this);

    pnOperacao = ui::titlePanel(this, QStringLiteral("pnOperacao"), QStringLiteral("stxOperacao"),
                                QStringLiteral("OPERAÇÃO"), &stxOperacao);

    pnDados = new QWidget(this);
    pnDados->setObjectName(QStringLiteral("pnDados"));

    bbtOk = botao(QStringLiteral("bbtOk"), QStringLiteral("&Ok"), QStringLiteral("Confirma operação"),
                  QStyle::SP_DialogOkButton, this);
    bbtCancelar = botao(QStringLiteral("bbtCancelar"), QStringLiteral("&Cancelar"), QStringLiteral("Cancela operação"),
                        QStyle::SP_DialogCancelButton, this);
    bbtGravar = botao(QStringLiteral("bbtGravar"), QStringLiteral("&Gravar"), QStringLiteral("Grava e Continua"),
                      QStyle::SP_DialogSaveButton, this);
    // The click handlers are virtual, so an heir's override runs from this connection without
    // connecting the button again.
    connect(bbtOk, &QPushButton::clicked, this, [this] { bbtOkClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbtGravar, &QPushButton::clicked, this, [this] { bbtGravarClick(); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtGravar);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnOperacao);
    // The stretch factor of 1 gives spare height to the heir's area; the title panel and the
    // buttons have none.
    layout->addWidget(pnDados, 1);
    layout->addLayout(botoes);
}

void TfrmCadPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred once the heir has laid out its editors.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmCadPadrao::bbtOkClick()
{
    // The order matters: GravaRegistro must see what the focused editor holds, and it is not
    // called when commit fails. If either answers false, the dialog stays open with its data for
    // correction.
    if (binder->commit() && GravaRegistro())
        accept();
}

void TfrmCadPadrao::bbtGravarClick()
{
    // No accept here: the dialog stays open, and its result depends on how it is closed later, not
    // on this store. Operation 0 asks the heir for a fresh insertion, even when the dialog was
    // opened for an alteration.
    if (binder->commit() && GravaRegistro())
        IniciaOperacao(0);
}

void TfrmCadPadrao::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the keypad one. Neither reaches QDialog, which would
    // otherwise press a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);   // Esc closes
}
