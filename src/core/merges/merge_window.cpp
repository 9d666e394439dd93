/*
 * Drives a mail-merge run from a modeless-looking dialog that stays responsive while records load.
 * The generate button opens the height and calls the subclass's Gerar(), which can hand a loader
 * to ExecutaMalaDiretaWord; the loader calls IniciaContagem and then PercorreNos. Between records
 * AvancaContagem lets pending events through, so a press of the cancel button can raise the shared
 * flag, which PerguntaCancelamento reads before the next record.
 */
#include "core/merges/merge_window.h"

#include "core/documents/mail_merge.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "core/text/text_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/pump.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Also the mark for "nothing chosen": Destino() compares the label with this text.
const QString JanelaMalaDireta::DestinoNaoEscolhido = QStringLiteral("NOME E DIRETÓRIO DO ARQUIVO DE DESTINO");

// The cancel flag is held by reference, so it must outlive the window. The layout for addTop is
// placed first and left empty, which keeps a subclass's choices above the destination row.
JanelaMalaDireta::JanelaMalaDireta(QWidget *owner, bool &cancelado, int alturaFechada, int alturaAberta)
    : QDialog(owner), m_cancelado(cancelado), m_alturaFechada(alturaFechada), m_alturaAberta(alturaAberta)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->setSpacing(6);
    m_topo = new QVBoxLayout;
    raiz->addLayout(m_topo);

    auto *linhaDestino = new QHBoxLayout;
    stxArqDestino = new QLabel(DestinoNaoEscolhido, this);
    stxArqDestino->setObjectName(QStringLiteral("stxArqDestino"));
    stxArqDestino->setFrameShape(QFrame::Panel);
    stxArqDestino->setFrameShadow(QFrame::Sunken);
    stxArqDestino->setMinimumWidth(360);
    stxArqDestino->setTextInteractionFlags(Qt::NoTextInteraction);
    spbCaminhoArqDestino = new QToolButton(this);
    spbCaminhoArqDestino->setObjectName(QStringLiteral("spbCaminhoArqDestino"));
    spbCaminhoArqDestino->setText(QStringLiteral("..."));
    linhaDestino->addWidget(stxArqDestino, 1);
    linhaDestino->addWidget(spbCaminhoArqDestino);
    raiz->addLayout(linhaDestino);

    auto *botoes = new QHBoxLayout;
    // Buttons stand in the order of the calls. Auto-default is switched off so that Enter
    // elsewhere in the dialog does not press one of them.
    auto botao = [&](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    botoes->addStretch();
    BitBtn1 = botao("BitBtn1", QStringLiteral("&Gerar Mala Direta "));
    bbtCancelar = botao("bbtCancelar", QStringLiteral("&Cancelar"));
    BitBtn2 = botao("BitBtn2", QStringLiteral("&Fechar"));
    raiz->addLayout(botoes);

    pnProg = new QFrame(this);
    pnProg->setObjectName(QStringLiteral("pnProg"));
    static_cast<QFrame *>(pnProg)->setFrameShape(QFrame::StyledPanel);
    auto *prog = new QVBoxLayout(pnProg);
    prog->setContentsMargins(4, 2, 4, 2);
    prog->setSpacing(2);
    auto *contagem = new QHBoxLayout;
    auto contador = [&](const char *nome, const QString &rotulo) {
        contagem->addWidget(new QLabel(rotulo, pnProg));
        auto *l = new QLabel(QStringLiteral("000000"), pnProg);
        l->setObjectName(QLatin1String(nome));
        contagem->addWidget(l);
        return l;
    };
    lbTotal = contador("lbTotal", QStringLiteral("Total de registros:"));
    contagem->addSpacing(12);
    lbTotCarga = contador("lbTotCarga", QStringLiteral("Total de registros carregados:"));
    contagem->addStretch();
    prog->addLayout(contagem);
    gagProg = new QProgressBar(pnProg);
    gagProg->setObjectName(QStringLiteral("gagProg"));
    prog->addWidget(gagProg);
    prog->addWidget(new QLabel(QStringLiteral("Carregando dados ... Aguarde !!"), pnProg));
    raiz->addWidget(pnProg);
    raiz->addStretch();
    // Hidden from the start, so the layout leaves the panel out of its minimum height.
    pnProg->hide();

    connect(spbCaminhoArqDestino, &QToolButton::clicked, this, [this] { spbCaminhoArqDestinoClick(); });
    // The room is opened before the run starts. Exceptions are caught here because they must not
    // travel out through Qt's event handling.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        Abre(true);
        try {
            Gerar();
        } catch (const std::exception &e) {
            fgMostraErroBDE(e, 4);
        }
    });
    connect(bbtCancelar, &QPushButton::clicked, this, [this] { bbtCancelarClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    Abre(false);
}

void JanelaMalaDireta::addTop(QWidget *w)
{
    m_topo->addWidget(w);
}

void JanelaMalaDireta::spbCaminhoArqDestinoClick()
{
    // A prompt given up keeps the file name it had.
    const QString escolhido = ui::askSaveFileName(windowTitle(), m_arquivoDialogo, FiltroDestino());
    if (!escolhido.isEmpty())
        m_arquivoDialogo = escolhido;
    if (!m_arquivoDialogo.isEmpty())
        stxArqDestino->setText(m_arquivoDialogo);
}

QString JanelaMalaDireta::FiltroDestino() const
{
    return QStringLiteral("Documento do Word (*.docx);;Todos os arquivos (*)");
}

// Only raises the flag; the run stops later, at its next question, so a record in progress is
// finished first.
void JanelaMalaDireta::bbtCancelarClick()
{
    m_cancelado = true;
}

QString JanelaMalaDireta::Destino() const
{
    const QString texto = stxArqDestino->text();
    return texto == DestinoNaoEscolhido ? QString() : texto;
}

// An empty name brings the caption back, and Destino() then answers "" again.
void JanelaMalaDireta::DefineDestino(const QString &arquivo)
{
    m_arquivoDialogo = arquivo;
    stxArqDestino->setText(arquivo.isEmpty() ? DestinoNaoEscolhido : arquivo);
}

bool JanelaMalaDireta::PerguntaCancelamento()
{
    if (!m_cancelado)
        return false;
    // Lowered before asking, so a "no" is not followed by the same question at the next record. A
    // press seen after record 3 is asked about before record 4.
    m_cancelado = false;
    if (!fgMostraPergunta(QStringLiteral("Deseja cancelar o processamento ?"), QStringLiteral("Atenção !!"), 2, 1))
        return false;
    Abre(false);
    return true;
}

// Visibility changes first, because the height is worked out from the controls then showing.
void JanelaMalaDireta::MostraProgresso(bool mostra)
{
    pnProg->setVisible(mostra);
    AjustaAltura();
}

void JanelaMalaDireta::Abre(bool aberta)
{
    m_aberta = aberta;
    AjustaAltura();
}

void JanelaMalaDireta::AjustaAltura()
{
    // The window's heights, or what its controls need where the fonts are larger.
    layout()->activate();
    const int altura = m_aberta ? m_alturaAberta : m_alturaFechada;
    setFixedHeight(qMax(altura, layout()->minimumSize().height()));
}

void JanelaMalaDireta::IniciaContagem(int total)
{
    lbTotal->setText(fgFormataZerosEsquerda(total, 6));
    lbTotCarga->setText(fgFormataZerosEsquerda(0, 6));
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, so an empty run gets 0 to 1.
    // A total of 42 is shown as "000042".
    gagProg->setRange(0, qMax(total, 1));
    gagProg->setValue(0);
}

void JanelaMalaDireta::AvancaContagem(int feitos)
{
    // QProgressBar ignores values outside its range, hence the cap; the label shows the real
    // count.
    gagProg->setValue(qMin(feitos, gagProg->maximum()));
    lbTotCarga->setText(fgFormataZerosEsquerda(feitos, 6));
    ui::pumpWhenDue();   // painted and "Cancelar" seen a few times a second, not at every record
}

// The caller starts the count first. The number of nodes is read once while events run between
// records, so the tree must keep its top-level nodes until the walk ends. A press noticed after
// the last node is left for the next run's question.
bool JanelaMalaDireta::PercorreNos(const QTreeWidget *arvore, const std::function<void(const QTreeWidgetItem *)> &le)
{
    const int total = arvore->topLevelItemCount();
    for (int i = 0; i < total; ++i) {
        if (PerguntaCancelamento())
            return false;
        le(arvore->topLevelItem(i));
        AvancaContagem(i + 1);
    }
    Abre(false);
    return true;
}

void JanelaMalaDireta::ExecutaMalaDiretaWord(const QStringList &campos,
                                             const std::function<bool(QVector<QStringList> &registros)> &carrega)
{
    const QString destino = Destino();
    // The destination is checked before loading, so a long load is not spent on one that is
    // refused.
    if (!fgDestinoMalaDiretaValido(destino))
        return;
    MostraProgresso(true);
    // Hides the panel on each way out, including a cancelled load or an exception; after a normal
    // load it merely repeats the hiding.
    const auto esconde = qScopeGuard([this] { MostraProgresso(false); });
    QVector<QStringList> registros;
    if (!carrega(registros))
        return;
    // The data is loaded: the loading panel goes before the merge itself runs.
    MostraProgresso(false);
    // The data file has to be written first: the merge call receives only the destination, not the
    // records.
    fgGravaArquivoMalaDireta(campos, registros);
    fgExecutaMalaDireta(destino);
}
