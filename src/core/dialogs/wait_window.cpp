#include "core/dialogs/wait_window.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// How long a new wait window may take to be mapped before the work starts anyway.
constexpr int kEsperaExposicaoMs = 1000;

// The program's main window, over which the wait window is centred.
QWidget *janelaPrincipal()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

TfrmProcessando::TfrmProcessando(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProcessando"));
    // A splash-type window: no frame, no task-bar entry, never takes the focus. A tool window
    // would do as well on a desktop, but it is raised on every show, which a headless run's
    // platform cannot do and complains about in the run's messages once per upload.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    lbProcessando = new QLabel(QStringLiteral("Processando ..."), this);
    lbProcessando->setObjectName(QStringLiteral("lbProcessando"));
    lbProcessando->setAlignment(Qt::AlignCenter);
    QFont negrito = lbProcessando->font();
    negrito.setBold(true);
    lbProcessando->setFont(negrito);

    aniCopia = new QProgressBar(this);
    aniCopia->setObjectName(QStringLiteral("aniCopia"));
    aniCopia->setRange(0, 0);
    aniCopia->setTextVisible(false);

    lbAguarde = new QLabel(QStringLiteral("Aguarde !!"), this);
    lbAguarde->setObjectName(QStringLiteral("lbAguarde"));
    lbAguarde->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbProcessando);
    layout->addWidget(aniCopia);
    layout->addWidget(lbAguarde);
    setFixedSize(280, 110);
}

void TfrmProcessando::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    QRect area;
    if (QWidget *principal = janelaPrincipal())
        area = principal->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

void fgMostraProcessando()
{
    // Only the last one can ever be closed again, so an earlier one goes now rather than
    // staying on top for the rest of the run.
    fgFechaProcessando();
    auto *w = new TfrmProcessando;
    frmProcessando = w;
    w->show();
    // Painted before the work starts. The window system maps a new window in its own time, and
    // one round of events may come before it does: wait (briefly, bounded) until the window can
    // be painted, then paint it at once.
    QTimer limite;
    limite.setSingleShot(true);
    limite.start(kEsperaExposicaoMs);
    while (limite.isActive() && w->windowHandle() && !w->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (w->isVisible())
        w->repaint();
    ui::pump();
}

void fgFechaProcessando()
{
    if (TfrmProcessando *w = frmProcessando) {
        frmProcessando.clear();
        w->close();
    }
}
