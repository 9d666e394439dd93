/*
 * Builds the widgets shared by the history windows and reports their reading errors; widgets
 * belong to the window or box passed in, and labels the caller fills later come back through
 * reference parameters.
 */
#include "properties/histories/history_window_parts.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QGroupBox *fgCaixaImovelHistorico(QWidget *janela, QLabel *&descricao)
{
    auto *grbImovel = new QGroupBox(QStringLiteral("Imóvel"), janela);
    grbImovel->setObjectName(QStringLiteral("grbImovel"));
    descricao = new QLabel(grbImovel);
    descricao->setObjectName(QStringLiteral("stxDescImo"));
    descricao->setWordWrap(true);
    // Being the box's own layout, it is what callers get from layout() to add rows under the
    // description.
    auto *caixa = new QVBoxLayout(grbImovel);
    caixa->addWidget(descricao);
    return grbImovel;
}

QPushButton *fgBotaoOkHistorico(QDialog *janela)
{
    auto *ok = new QPushButton(QStringLiteral("&OK"), janela);
    ok->setObjectName(QStringLiteral("bbtOk"));
    ok->setIcon(janela->style()->standardIcon(QStyle::SP_DialogOkButton));
    QObject::connect(ok, &QPushButton::clicked, janela, &QDialog::accept);
    return ok;
}

QHBoxLayout *fgRodapeHistorico(QWidget *janela, QLabel *&total, std::initializer_list<QPushButton *> botoes)
{
    auto *lblTotal = new QLabel(QStringLiteral("Total de Ocorrências:"), janela);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    total = new QLabel(janela);
    total->setObjectName(QStringLiteral("stxTotal"));
    // Created without a parent: the caller must add it to the window's layout, which then owns it.
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblTotal);
    rodape->addWidget(total);
    rodape->addStretch();
    for (QPushButton *b : botoes)
        rodape->addWidget(b);
    return rodape;
}

void fgMostraErroHistorico(const std::exception &e)
{
    fgMostraErroBDE(e, 3);
    // Written once the message call returns; what() is read as UTF-8.
    fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
}
