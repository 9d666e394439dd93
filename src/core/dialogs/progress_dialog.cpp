#include "core/dialogs/progress_dialog.h"

#include "platform/ui/messages.h"
#include "platform/ui/pump.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

const QString kMensagemInicial = QStringLiteral("Processando. Aguarde ...");
constexpr int kLarguraConteudo = 336;

// The bar keeps a position outside its range at the nearest end, as the system's did.
void posiciona(QProgressBar *bar, int posicao)
{
    bar->setValue(std::clamp(posicao, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
}

// Between two turns of the pump the bar takes its positions without being painted (a bar
// that moves by a pixel repaints itself at once otherwise); it is painted at the next turn
// of the pump, whoever runs it.
void pintaBarraNaBomba(QProgressBar *bar, bool bombaAgora)
{
    if (bombaAgora) {
        bar->setUpdatesEnabled(true);
    } else if (bar->updatesEnabled()) {
        bar->setUpdatesEnabled(false);
        QMetaObject::invokeMethod(bar, [bar] { bar->setUpdatesEnabled(true); }, Qt::QueuedConnection);
    }
}

void centraNaTela(QWidget *w)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

} // namespace

TfrmBarraDeProgresso::TfrmBarraDeProgresso(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBarraDeProgresso"));
    setWindowTitle(QStringLiteral("Indicador de Progresso"));
    // Single fixed border and no border icons, always above the window that runs the
    // process. Window managers keep their minimise, maximise and close buttons on any frame
    // they draw, whatever the window asks for, so the dialog draws its own frame: a single
    // line round it and a caption strip by which it is moved.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lbTitulo = new QLabel(windowTitle(), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    lbTitulo->setAutoFillBackground(true);
    lbTitulo->setBackgroundRole(QPalette::Highlight);
    lbTitulo->setForegroundRole(QPalette::HighlightedText);
    lbTitulo->setContentsMargins(8, 4, 8, 4);
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    lbTitulo->setFont(negrito);
    lbTitulo->installEventFilter(this);

    lbMensagem = new QLabel(kMensagemInicial, this);
    lbMensagem->setObjectName(QStringLiteral("lbMensagem"));
    lbMensagem->setWordWrap(true);
    lbMensagem->setFixedWidth(kLarguraConteudo);

    lbQtdAtual = new QLabel(this);
    lbQtdAtual->setObjectName(QStringLiteral("lbQtdAtual"));
    lbQtdAtual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *lbDe = new QLabel(QStringLiteral("de"), this);
    lbDe->setObjectName(QStringLiteral("lbDe"));
    lbQtdMaxima = new QLabel(this);
    lbQtdMaxima->setObjectName(QStringLiteral("lbQtdMaxima"));
    lbQtdMinima = new QLabel(this);
    lbQtdMinima->setObjectName(QStringLiteral("lbQtdMinima"));
    lbQtdMinima->setVisible(false);

    ggBarraDeProgresso = new QProgressBar(this);
    ggBarraDeProgresso->setObjectName(QStringLiteral("ggBarraDeProgresso"));
    ggBarraDeProgresso->setTextVisible(false);

    btComando = new QPushButton(QStringLiteral("&Cancelar"), this);
    btComando->setObjectName(QStringLiteral("btComando"));
    btComando->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(btComando, &QPushButton::clicked, this, &TfrmBarraDeProgresso::btComandoClick);

    auto *contadores = new QHBoxLayout;
    contadores->setSpacing(6);
    contadores->addStretch();
    contadores->addWidget(lbQtdAtual);
    contadores->addWidget(lbDe);
    contadores->addWidget(lbQtdMaxima);
    contadores->addWidget(lbQtdMinima);
    contadores->addStretch();

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btComando);
    botoes->addStretch();

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(11, 11, 11, 11);
    conteudo->setSpacing(8);
    conteudo->addWidget(lbMensagem);
    conteudo->addLayout(contadores);
    conteudo->addWidget(ggBarraDeProgresso);
    conteudo->addLayout(botoes);

    // The border line is painted inside the one-pixel margin. The dialog always has the
    // size its contents need (a longer message makes it taller); the user cannot resize it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lbTitulo);
    layout->addLayout(conteudo);
    adjustSize();
    centraNaTela(this);
}

void TfrmBarraDeProgresso::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TfrmBarraDeProgresso::eventFilter(QObject *watched, QEvent *e)
{
    // Dragging the caption moves the dialog, as a window's title bar does.
    if (watched == lbTitulo && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmBarraDeProgresso::concluir(const QString &mensagem)
{
    ggBarraDeProgresso->setUpdatesEnabled(true);
    ggBarraDeProgresso->setValue(ggBarraDeProgresso->maximum());
    lbQtdAtual->setText(QString::number(ggBarraDeProgresso->maximum()));
    lbMensagem->setText(mensagem.isEmpty() ? QStringLiteral("Processo Concluído Com Sucesso") : mensagem);
    btComando->setText(QStringLiteral("&OK"));
    btComando->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btComando->setDefault(true);
    m_concluido = true;
}

void TfrmBarraDeProgresso::btComandoClick()
{
    if (m_concluido) {
        if (frmBarraDeProgresso == this)
            frmBarraDeProgresso.clear();
        fechar();
        return;
    }
    gCancelouBarraProgresso = true;
}

void TfrmBarraDeProgresso::fechar()
{
    m_fechando = true;
    close();
}

void TfrmBarraDeProgresso::reject()
{
    // Closing the dialog passes here too; only Escape is the button.
    if (m_fechando)
        QDialog::reject();
    else
        btComandoClick();
}

void fgIniciaBarraProgresso(int maximo, int minimo, int posicao, int, const QString &mensagem)
{
    fgFechaBarraProgresso();
    gCancelouBarraProgresso = false;
    auto *dlg = new TfrmBarraDeProgresso;
    frmBarraDeProgresso = dlg;
    dlg->ggBarraDeProgresso->setRange(minimo, maximo);
    posiciona(dlg->ggBarraDeProgresso, posicao);
    dlg->lbQtdAtual->setText(QString::number(posicao));
    dlg->lbQtdMaxima->setText(QString::number(maximo));
    dlg->lbQtdMinima->setText(QString::number(minimo));
    if (!mensagem.isEmpty())
        dlg->lbMensagem->setText(mensagem);
    // A run started from a modal dialog: every window outside that dialog is blocked while it
    // is open, so a box that merely stood above it could neither be cancelled nor closed with
    // its OK. The box then takes its place at the top of the modal windows until it closes.
    if (QApplication::activeModalWidget())
        dlg->setWindowModality(Qt::ApplicationModal);
    dlg->show();
    ui::pumpDueNow();   // painted at the first update
}

void fgIniciaBarraProgresso(int maximo, int minimo, int posicao, const QString &mensagem)
{
    fgIniciaBarraProgresso(maximo, minimo, posicao, 0, mensagem);
}

bool fgAtualizaBarraProgresso(int posicao, const QString &mensagem)
{
    TfrmBarraDeProgresso *dlg = frmBarraDeProgresso;
    if (!dlg)
        return false;
    const bool bomba = ui::pumpDue();
    pintaBarraNaBomba(dlg->ggBarraDeProgresso, bomba);
    posiciona(dlg->ggBarraDeProgresso, posicao);
    dlg->lbQtdAtual->setText(QString::number(posicao));
    if (!mensagem.isEmpty())
        dlg->lbMensagem->setText(mensagem);
    const bool cancelado = gCancelouBarraProgresso;
    if (bomba)
        ui::pump();
    return !cancelado;
}

void fgConcluiBarraProgresso(const QString &mensagem)
{
    if (TfrmBarraDeProgresso *dlg = frmBarraDeProgresso)
        dlg->concluir(mensagem);
}

void fgFechaBarraProgresso()
{
    if (TfrmBarraDeProgresso *dlg = frmBarraDeProgresso) {
        frmBarraDeProgresso.clear();
        dlg->fechar();
    }
}
