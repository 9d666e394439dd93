/*
 * Builds the widgets that the update windows have in common. All of them are children of `janela`,
 * which deletes them, so callers keep plain pointers. The figure goes into the caller's layout at
 * once, while a counter is only returned and the caller places it. The panel builder hands its
 * five widgets back through PainelAtualizacao and connects no signal; wiring the buttons is left
 * to the caller, after the call.
 */
#include "portals/progress/update_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QLabel *fgFiguraAtualizacao(QWidget *janela, QHBoxLayout *topo, QStyle::StandardPixmap figura)
{
    auto *imgFigura = new QLabel(janela);
    imgFigura->setObjectName(QStringLiteral("imgFigura"));
    // The style may only hold the picture in a smaller size: it is drawn from its largest one
    // and brought to 48 pixels, so every update window shows it alike.
    const QIcon icone = janela->style()->standardIcon(figura);
    QSize tamanho(48, 48);
    // Only widths are compared, with 48 as the floor: sizes 32 and 256 give 256, an empty list
    // gives 48.
    for (const QSize &s : icone.availableSizes())
        if (s.width() > tamanho.width())
            tamanho = s;
    QPixmap imagem = icone.pixmap(tamanho);
    // Sizes are compared in logical pixels, but scaled() counts real ones, hence the factor: at
    // ratio 2 the target is 96x96.
    if (!imagem.isNull() && imagem.deviceIndependentSize().toSize() != QSize(48, 48))
        imagem = imagem.scaled(QSize(48, 48) * imagem.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgFigura->setPixmap(imagem);
    topo->addWidget(imgFigura, 0, Qt::AlignTop);
    return imgFigura;
}

QLabel *fgContadorAtualizacao(QWidget *janela, const QString &nome, const QString &texto)
{
    auto *contador = new QLabel(texto, janela);
    contador->setObjectName(nome);
    contador->setFrameShape(QFrame::Panel);
    contador->setFrameShadow(QFrame::Sunken);
    return contador;
}

void fgMontaPainelAtualizacao(QWidget *janela, QVBoxLayout *v, const QString &textoFechar, const QString &nomeFechar,
                              const PainelAtualizacao &p)
{
    // `p` is const, yet its members are references, so these assignments set the window's own
    // pointers.
    p.gagProgresso = new QProgressBar(janela);
    p.gagProgresso->setObjectName(QStringLiteral("gagProgresso"));
    p.gagProgresso->hide();
    v->addWidget(p.gagProgresso);
    p.lbMsg = new QLabel(janela);
    p.lbMsg->setObjectName(QStringLiteral("lbMsg"));
    p.lbMsg->setStyleSheet(QStringLiteral("color: red;"));
    p.lbMsg->hide();
    v->addWidget(p.lbMsg);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    p.bbtAtualizar = new QPushButton(QStringLiteral("&Atualizar"), janela);
    p.bbtAtualizar->setObjectName(QStringLiteral("bbtAtualizar"));
    p.bbtAtualizar->setDefault(true);
    p.bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), janela);
    p.bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    p.bbtFechar = new QPushButton(textoFechar, janela);
    p.bbtFechar->setObjectName(nomeFechar);
    for (QPushButton *b : {p.bbtAtualizar, p.bbtCancelar, p.bbtFechar})
        botoes->addWidget(b);
    v->addLayout(botoes);
}
