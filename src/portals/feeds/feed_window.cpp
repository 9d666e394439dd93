/*
 * Gives the portal windows their common dialog: a button that generates the feed, one that sends
 * it, and the gauge, counter and status line that follow the work. The click handlers lock the
 * controls, call GeraArquivoXml or EnviaArquivoFtp for the actual job, and then unlock them.
 * LigaProgresso joins a generator's hooks to the gauge and counter. Events are served during a
 * run, so m_ocupado guards both handlers against a second start.
 */
#include "portals/feeds/feed_window.h"

#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/ui/messages.h"
#include "portals/feeds/feed_generation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFeedPortal::TfrmFeedPortal(const QString &nomeJanela, const QString &titulo, const QString &textoEnviar,
                               QWidget *parent)
    : QDialog(parent)
{
    // The window and its controls carry object names, so they can be found by name with findChild
    // or a style sheet.
    setObjectName(nomeJanela);
    setWindowTitle(titulo);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    ckbLimparArquivo = new QCheckBox(QStringLiteral("Limpar arquivo antes da geração"), this);
    ckbLimparArquivo->setObjectName(QStringLiteral("ckbLimparArquivo"));
    layout->addWidget(ckbLimparArquivo);
    auto *contagem = new QHBoxLayout;
    lbQtdInc = new QLabel(QStringLiteral("Inclusões ........................:"), this);
    lbQtdInc->setObjectName(QStringLiteral("lbQtdInc"));
    stxQtdInc = new QLabel(QStringLiteral("000000000"), this);
    stxQtdInc->setObjectName(QStringLiteral("stxQtdInc"));
    contagem->addWidget(lbQtdInc);
    contagem->addWidget(stxQtdInc);
    contagem->addStretch();
    layout->addLayout(contagem);
    gagProgresso = new QProgressBar(this);
    gagProgresso->setObjectName(QStringLiteral("gagProgresso"));
    // The gauge and the status line stay out of sight until work starts. The send button, in
    // contrast, starts enabled, so an existing feed can be sent without generating it again.
    gagProgresso->setVisible(false);
    layout->addWidget(gagProgresso);
    lbMsg = new QLabel(this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setVisible(false);
    layout->addWidget(lbMsg);
    // Height the window has beyond its contents (once the gauge and the status line are hidden
    // again) goes above the buttons, not between the rows; a portal's expanding part takes it.
    layout->addStretch(0);
    auto *botoes = new QHBoxLayout;
    bbtAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    bbtAtualizar->setObjectName(QStringLiteral("bbtAtualizar"));
    bbtEnviar = new QPushButton(textoEnviar, this);
    bbtEnviar->setObjectName(QStringLiteral("bbtEnviar"));
    bbtSair = new QPushButton(QStringLiteral("&Sair"), this);
    bbtSair->setObjectName(QStringLiteral("bbtSair"));
    botoes->addWidget(bbtAtualizar);
    botoes->addWidget(bbtEnviar);
    botoes->addStretch();
    botoes->addWidget(bbtSair);
    layout->addLayout(botoes);
    connect(bbtAtualizar, &QPushButton::clicked, this, &TfrmFeedPortal::bbtAtualizarClick);
    connect(bbtEnviar, &QPushButton::clicked, this, &TfrmFeedPortal::bbtEnviarClick);
    connect(bbtSair, &QPushButton::clicked, this, &QDialog::reject);
}

// The send button is left out on purpose: after a generation its state depends on the result,
// after an upload it does not, so each handler sets it.
void TfrmFeedPortal::OcupaBotoes(bool ocupado)
{
    m_ocupado = ocupado;
    bbtAtualizar->setEnabled(!ocupado);
    bbtSair->setEnabled(!ocupado);
    ckbLimparArquivo->setEnabled(!ocupado);
}

void TfrmFeedPortal::LigaProgresso(GeradorFeed &gerador)
{
    gagProgresso->setVisible(true);
    lbMsg->setVisible(true);
    // The hooks capture this window, so the generator must not call them after it is gone.
    gerador.Progresso = [this](int posicao, int maximo) {
        // With minimum and maximum both 0 a QProgressBar shows a busy animation; an empty tree
        // reports 0, and the floor of 1 keeps a plain empty bar.
        gagProgresso->setMaximum(qMax(maximo, 1));
        gagProgresso->setValue(posicao);
    };
    gerador.Contador = [this](int inclusoes) {
        // Zero restores the nine-zero text of the constructor, while 7 is shown as "000007".
        stxQtdInc->setText(inclusoes == 0 ? QStringLiteral("000000000") : fgFormataZerosEsquerda(inclusoes, 6));
        ui::pump();
    };
}

void TfrmFeedPortal::MostraStatus(const QString &texto)
{
    // An empty text blanks the line but leaves it visible, so its row keeps its place in the
    // layout.
    lbMsg->setVisible(true);
    lbMsg->setText(texto);
}

void TfrmFeedPortal::bbtAtualizarClick()
{
    // The busy test comes first, so PodeAtualizar is not asked while a run is going on.
    if (m_ocupado || !PodeAtualizar())
        return;
    gagProgresso->setVisible(true);
    // An earlier upload hides the counter and its label, so they are brought back here.
    lbQtdInc->setVisible(true);
    stxQtdInc->setVisible(true);
    MostraStatus(QStringLiteral("Atualizando dados .. Aguarde !!"));
    OcupaBotoes(true);
    bbtEnviar->setEnabled(false);
    // Lets the waiting text and the disabled buttons be painted before the generation occupies
    // this thread.
    ui::pump();
    const bool ok = GeraArquivoXml();
    OcupaBotoes(false);
    // After a failed generation sending stays off until a later one succeeds.
    bbtEnviar->setEnabled(ok);
    if (ok) {
        fgMostraMensagem(QStringLiteral("Arquivo atualizado com sucesso !!"), QStringLiteral("Processamento OK"), 1);
    } else {
        // Nothing runs any more: the waiting line and the gauge go, "&Atualizar" is there to try again.
        gagProgresso->setVisible(false);
        lbMsg->setVisible(false);
    }
}

void TfrmFeedPortal::bbtEnviarClick()
{
    if (m_ocupado)
        return;
    OcupaBotoes(true);
    // Disabled by hand, since OcupaBotoes does not touch this button.
    bbtEnviar->setEnabled(false);
    gagProgresso->setVisible(false);
    lbQtdInc->setVisible(false);
    stxQtdInc->setVisible(false);
    EnviaArquivoFtp();
    OcupaBotoes(false);
    // Enabled whatever the outcome, so a failed upload can be tried again without a new
    // generation.
    bbtEnviar->setEnabled(true);
}
