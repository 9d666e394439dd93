#include "core/dialogs/progress_dialog.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kMensagemInicial = QStringLiteral("Processando. Aguarde ...");

// The bar keeps a position outside its range at the nearest end, as the system's did.
void posiciona(QProgressBar *bar, int posicao)
{
    bar->setValue(std::clamp(posicao, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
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
    // Single border, no border icons, always above the window that runs the process.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lbMensagem = new QLabel(kMensagemInicial, this);
    lbMensagem->setObjectName(QStringLiteral("lbMensagem"));
    lbMensagem->setWordWrap(true);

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

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbMensagem);
    layout->addLayout(contadores);
    layout->addWidget(ggBarraDeProgresso);
    layout->addLayout(botoes);
    setFixedWidth(360);
    adjustSize();
    centraNaTela(this);
}

void TfrmBarraDeProgresso::concluir(const QString &mensagem)
{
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
    dlg->show();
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
    posiciona(dlg->ggBarraDeProgresso, posicao);
    dlg->lbQtdAtual->setText(QString::number(posicao));
    if (!mensagem.isEmpty())
        dlg->lbMensagem->setText(mensagem);
    const bool cancelado = gCancelouBarraProgresso;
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
