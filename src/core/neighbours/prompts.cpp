/*
 * Builds two small modal text prompts in code and decides when their OK may close them. Each
 * constructor creates the widgets, lays them out and connects OK to a BitBtn1Click that looks at
 * the memo before calling accept; the memo stays readable through its public pointer afterwards.
 * The note dialog also keeps its text within m_tamanho: LimitaTexto runs on each text change and
 * again when the limit itself changes.
 */
#include "core/neighbours/prompts.h"

#include "core/services/system_log.h"
#include "core/text/question_box.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QPushButton *botao(const char *nome, const QString &texto, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setIcon(pai->style()->standardIcon(icone));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one while the focus is elsewhere in the dialog.
    b->setAutoDefault(false);
    return b;
}

// Moves the top left corner to the centre of the usable screen area less half the window. On an
// area of 1920 x 1080 at the origin, a 400 x 200 window has centres 959,539 and 199,99 and goes to
// 760,440. Without a screen the window stays where it is.
void centraNaTela(QWidget *janela)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        janela->move(screen->availableGeometry().center() - janela->rect().center());
}

} // namespace

// --- TfrmSolicitacaoparecer ------------------------------------------------------------

TfrmSolicitacaoparecer::TfrmSolicitacaoparecer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSolicitacaoparecer"));
    setWindowTitle(QStringLiteral("Solicitação de Parecer"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    stxDescOcorrencia = new QLabel(this);
    stxDescOcorrencia->setObjectName(QStringLiteral("stxDescOcorrencia"));
    stxDescOcorrencia->setAlignment(Qt::AlignCenter);
    stxDescOcorrencia->setWordWrap(true);
    stxDescOcorrencia->setFrameShape(QFrame::Panel);
    stxDescOcorrencia->setFrameShadow(QFrame::Sunken);
    // Room for two lines of text plus 8 pixels, so a short description does not shrink the panel:
    // a font 16 high gives 40.
    stxDescOcorrencia->setMinimumHeight(stxDescOcorrencia->fontMetrics().height() * 2 + 8);

    grbParecer = new QGroupBox(QStringLiteral("Parecer"), this);
    grbParecer->setObjectName(QStringLiteral("grbParecer"));
    memParecer = new QPlainTextEdit(grbParecer);
    memParecer->setObjectName(QStringLiteral("memParecer"));
    // Tab leaves the memo for the OK button instead of typing a tab character.
    memParecer->setTabChangesFocus(true);
    auto *grupo = new QVBoxLayout(grbParecer);
    grupo->addWidget(memParecer);

    BitBtn1 = botao("BitBtn1", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, this);
    bbrCancel = botao("bbrCancel", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSolicitacaoparecer::BitBtn1Click);
    connect(bbrCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(bbrCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stxDescOcorrencia);
    layout->addWidget(grbParecer, 1);
    layout->addLayout(botoes);
    resize(440, 300);
    setTabOrder(memParecer, BitBtn1);
    setTabOrder(BitBtn1, bbrCancel);
    memParecer->setFocus();
}

void TfrmSolicitacaoparecer::BitBtn1Click()
{
    // Blanks are an opinion too: only an empty memo is refused.
    if (memParecer->toPlainText().isEmpty()) {
        fgMostraMensagem(QStringLiteral("Campo PARECER é obrigatório !!"), QStringLiteral("Atenção !!"), 1);
        memParecer->setFocus();
        return;
    }
    accept();
}

// --- TfrmRequisitaObsChaves ------------------------------------------------------------

TfrmRequisitaObsChaves::TfrmRequisitaObsChaves(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequisitaObsChaves"));
    setWindowTitle(QStringLiteral("Observação de destino de chaves"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblObservacao = new QLabel(QStringLiteral("Observação:"), this);
    lblObservacao->setObjectName(QStringLiteral("lblObservacao"));
    memObs = new QPlainTextEdit(this);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setTabChangesFocus(true);
    lblObservacao->setBuddy(memObs);
    // textChanged also fires when the text is set by code, so a note the caller fills in
    // beforehand is cut to the limit too.
    connect(memObs, &QPlainTextEdit::textChanged, this, &TfrmRequisitaObsChaves::LimitaTexto);

    BitBtn1 = botao("BitBtn1", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, this);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmRequisitaObsChaves::BitBtn1Click);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblObservacao);
    layout->addWidget(memObs, 1);
    layout->addLayout(botoes);
    resize(400, 200);
    setTabOrder(memObs, BitBtn1);
    memObs->setFocus();
}

// Applies the new limit at once to text already in the memo. A limit of 0 or less turns the
// cutting off.
void TfrmRequisitaObsChaves::DefineTamanhoMaximo(int tamanho)
{
    m_tamanho = tamanho;
    LimitaTexto();
}

void TfrmRequisitaObsChaves::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done at show time, not in the constructor, so that a size the caller set in between is the
    // one centred.
    centraNaTela(this);
    memObs->setFocus();
}

// Setting the cut text fires textChanged and enters this method again; the inner call finds the
// size within the limit and returns, so it goes no deeper. Sizes are in UTF-16 units, so a
// character outside the basic plane counts as two.
void TfrmRequisitaObsChaves::LimitaTexto()
{
    if (m_tamanho <= 0)
        return;
    const QString texto = memObs->toPlainText();
    if (texto.size() <= m_tamanho)
        return;
    // setPlainText sends the cursor to the start, so its place is saved first and kept within the
    // cut text. With a limit of 100, typing at position 20 of a full note leaves the cursor at 21
    // and drops the last character; pasting 10 characters at the end of 95 leaves it at 100.
    const int posicao = std::min(memObs->textCursor().position(), m_tamanho);
    memObs->setPlainText(texto.left(m_tamanho));
    QTextCursor cursor = memObs->textCursor();
    cursor.setPosition(posicao);
    memObs->setTextCursor(cursor);
}

void TfrmRequisitaObsChaves::BitBtn1Click()
{
    // The question comes up only for an empty note. A yes accepts, so the caller can receive
    // Accepted with an empty text; a no keeps the dialog open.
    if (!memObs->toPlainText().isEmpty()
        || fgMostraPergunta(QStringLiteral("Não foi digitado nenhuma observação .. deseja sair mesmo assim ?"),
                            QStringLiteral("Atenção !!"), 2, 0)) {
        accept();
        return;
    }
    memObs->setFocus();
}
