#include "sync/main_window.h"

#include "core/services/parameters.h"
#include "platform/ui/messages.h"
#include "sync/update_run.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <QtMath>
#include <map>

namespace {

std::map<JanelaSincronizador, FabricaJanela> &fabricas()
{
    static std::map<JanelaSincronizador, FabricaJanela> registry;
    return registry;
}

// --- the program's own pictures, drawn at start ----------------------------------------

constexpr int kIcone = 48;

QPixmap novaImagem(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

void preparaPincel(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

// A gear: the settings.
QPixmap desenhaEngrenagem()
{
    QPixmap pm = novaImagem(kIcone, kIcone);
    QPainter p(&pm);
    preparaPincel(p);
    p.translate(kIcone / 2.0, kIcone / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x5f, 0x7a));
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-4, -22, 8, 10), 1.5, 1.5);
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 15, 15);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 6, 6);
    return pm;
}

void desenhaSeta(QPainter &p, const QPointF &ponta, qreal angulo, const QColor &cor)
{
    QPainterPath seta;
    seta.moveTo(0, 0);
    seta.lineTo(-9, -6);
    seta.lineTo(-9, 6);
    seta.closeSubpath();
    p.save();
    p.translate(ponta);
    p.rotate(angulo);
    p.fillPath(seta, cor);
    p.restore();
}

// Two arrows chasing each other round a circle: the update.
QPixmap desenhaAtualizacao()
{
    QPixmap pm = novaImagem(kIcone, kIcone);
    QPainter p(&pm);
    preparaPincel(p);
    const QColor verde(0x2e, 0x8b, 0x57);
    p.setPen(QPen(verde, 5, Qt::SolidLine, Qt::FlatCap));
    const QRectF arco(8, 8, 32, 32);
    p.drawArc(arco, 20 * 16, 140 * 16);
    p.drawArc(arco, 200 * 16, 140 * 16);
    const QPointF centro = arco.center();
    auto ponto = [&](qreal graus) {
        const qreal r = qDegreesToRadians(graus);
        return QPointF(centro.x() + 16 * qCos(r), centro.y() - 16 * qSin(r));
    };
    desenhaSeta(p, ponto(160) + QPointF(-1, 4), 100, verde);
    desenhaSeta(p, ponto(340) + QPointF(1, -4), -80, verde);
    return pm;
}

// A clock face: the history of updates.
QPixmap desenhaHistorico()
{
    QPixmap pm = novaImagem(kIcone, kIcone);
    QPainter p(&pm);
    preparaPincel(p);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x1e), 3));
    p.setBrush(QColor(0xff, 0xf4, 0xdc));
    p.drawEllipse(QPointF(24, 24), 19, 19);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x1e), 2));
    for (int i = 0; i < 12; ++i) {
        const qreal r = qDegreesToRadians(i * 30.0);
        p.drawLine(QPointF(24 + 15 * qCos(r), 24 + 15 * qSin(r)), QPointF(24 + 17 * qCos(r), 24 + 17 * qSin(r)));
    }
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 24), QPointF(24, 12));
    p.drawLine(QPointF(24, 24), QPointF(33, 28));
    return pm;
}

// An "i" in a blue disc: about the program.
QPixmap desenhaSobre()
{
    QPixmap pm = novaImagem(kIcone, kIcone);
    QPainter p(&pm);
    preparaPincel(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x6f, 0xc5));
    p.drawEllipse(QPointF(24, 24), 20, 20);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 14), 3.5, 3.5);
    p.drawRoundedRect(QRectF(20.5, 20, 7, 17), 2, 2);
    return pm;
}

// A power symbol in a red disc: closing the program.
QPixmap desenhaFechar()
{
    QPixmap pm = novaImagem(kIcone, kIcone);
    QPainter p(&pm);
    preparaPincel(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    p.drawEllipse(QPointF(24, 24), 20, 20);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(13, 14, 22, 22), 120 * 16, 300 * 16);
    p.drawLine(QPointF(24, 10), QPointF(24, 24));
    return pm;
}

// The product's mark for the client area: rising bars over a base line and the name.
QPixmap desenhaLogo()
{
    QPixmap pm = novaImagem(360, 120);
    QPainter p(&pm);
    preparaPincel(p);
    const int alturas[] = {30, 48, 66, 84};
    for (int i = 0; i < 4; ++i) {
        QLinearGradient g(0, 100 - alturas[i], 0, 100);
        g.setColorAt(0, QColor(0x3b, 0x82, 0xd6));
        g.setColorAt(1, QColor(0x1b, 0x3f, 0x73));
        p.fillRect(QRectF(10 + i * 22, 100 - alturas[i], 16, alturas[i]), g);
    }
    p.fillRect(QRectF(6, 102, 92, 3), QColor(0x1b, 0x3f, 0x73));
    QFont f = p.font();
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1b, 0x3f, 0x73));
    p.drawText(QRectF(110, 20, 250, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zorvan"));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x55, 0x65, 0x7a));
    p.drawText(QRectF(112, 74, 250, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sincronizador BI"));
    return pm;
}

QToolButton *novaFigura(QWidget *pai, const char *nome, const QPixmap &figura)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setIcon(QIcon(figura));
    b->setIconSize(figura.size());
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *novoRotulo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

} // namespace

void fgRegistraJanela(JanelaSincronizador janela, FabricaJanela fabrica)
{
    if (fabrica)
        fabricas()[janela] = std::move(fabrica);
    else
        fabricas().erase(janela);
}

bool fgJanelaRegistrada(JanelaSincronizador janela)
{
    return fabricas().count(janela) != 0;
}

void fgMostraExcecao(const std::exception &e)
{
    QString texto = QString::fromUtf8(e.what()).trimmed();
    // The full stop goes after letters and digits, not after a text already ended by
    // punctuation such as " !!" or "..".
    if (!texto.isEmpty() && texto.back() > u'.')
        texto += u'.';
    ui::showMessage(texto, QCoreApplication::applicationName(), ui::Icon::Error);
}

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Sincronizador Zorvan"));
    resize(1086, 592);

    auto *centro = new QWidget(this);
    auto *linha = new QHBoxLayout(centro);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);

    pnPrincipal = new QFrame(centro);
    pnPrincipal->setObjectName(QStringLiteral("pnPrincipal"));
    pnPrincipal->setFixedWidth(153);
    pnPrincipal->setFrameShape(QFrame::StyledPanel);
    pnPrincipal->setAutoFillBackground(true);
    pnPrincipal->setStyleSheet(QStringLiteral(
        "QFrame#pnPrincipal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 #dfe9f5, stop:1 #c4d6ee); border-right: 1px solid #8aa4c8; }"));
    auto *coluna = new QVBoxLayout(pnPrincipal);
    coluna->setContentsMargins(8, 16, 8, 16);
    coluna->setSpacing(2);

    imgConfigurar = novaFigura(pnPrincipal, "imgConfigurar", desenhaEngrenagem());
    Label1 = novoRotulo(pnPrincipal, "Label1", QStringLiteral("Configurações"));
    imgAtualizar = novaFigura(pnPrincipal, "imgAtualizar", desenhaAtualizacao());
    Label2 = novoRotulo(pnPrincipal, "Label2", QStringLiteral("Atualização"));
    imgHistorico = novaFigura(pnPrincipal, "imgHistorico", desenhaHistorico());
    Label4 = novoRotulo(pnPrincipal, "Label4", QStringLiteral("Histórico"));
    Image2 = novaFigura(pnPrincipal, "Image2", desenhaSobre());
    Label5 = novoRotulo(pnPrincipal, "Label5", QStringLiteral("Sobre"));
    imgFechar = novaFigura(pnPrincipal, "imgFechar", desenhaFechar());
    Label3 = novoRotulo(pnPrincipal, "Label3", QStringLiteral("Fechar"));

    // Top to bottom, each caption right under its picture.
    const std::pair<QToolButton *, QLabel *> botoes[] = {
        {imgConfigurar, Label1}, {imgAtualizar, Label2}, {imgHistorico, Label4}, {Image2, Label5}, {imgFechar, Label3}};
    for (const auto &[figura, rotulo] : botoes) {
        coluna->addWidget(figura, 0, Qt::AlignHCenter);
        coluna->addWidget(rotulo, 0, Qt::AlignHCenter);
        coluna->addSpacing(14);
    }
    coluna->addStretch(1);

    // Of the captions only "Sobre" and "Fechar" answer a click, the same way as their pictures.
    Label5->setCursor(Qt::PointingHandCursor);
    Label3->setCursor(Qt::PointingHandCursor);
    Label5->installEventFilter(this);
    Label3->installEventFilter(this);

    connect(imgConfigurar, &QToolButton::clicked, this, &TfrmPrincipal::imgConfigurarClick);
    connect(imgAtualizar, &QToolButton::clicked, this, &TfrmPrincipal::imgAtualizarClick);
    connect(imgHistorico, &QToolButton::clicked, this, &TfrmPrincipal::imgHistoricoClick);
    connect(Image2, &QToolButton::clicked, this, &TfrmPrincipal::Image2Click);
    connect(imgFechar, &QToolButton::clicked, this, &TfrmPrincipal::imgFecharClick);

    m_mdiArea = new QMdiArea(centro);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // Every child maximises itself; the area must not also maximise a window that becomes
    // active over a maximised one (it would squash the small "Sobre" window and restore
    // the one under it).
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // Closing a window brings back the one the user had before it, the one right under it,
    // not the first one opened.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->setBackground(Qt::white);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The logo lies on the client area, under every child window.
    Image1 = new QLabel(m_mdiArea->viewport());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(desenhaLogo());
    Image1->adjustSize();
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->lower();
    m_mdiArea->viewport()->installEventFilter(this);

    linha->addWidget(pnPrincipal);
    linha->addWidget(m_mdiArea, 1);
    setCentralWidget(centro);

    frmPrincipal = this;
}

TfrmPrincipal::~TfrmPrincipal()
{
    if (frmPrincipal == this)
        frmPrincipal = nullptr;
}

bool TfrmPrincipal::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::WindowDeactivate:
        // Leaving for another application re-arms the error box; the deactivation that our
        // own error box causes does not.
        if (!m_mostrandoErro)
            m_erroMostrado = false;
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

bool TfrmPrincipal::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        if (watched == Label5) {
            Image2Click();
            return true;
        }
        if (watched == Label3) {
            imgFecharClick();
            return true;
        }
    }
    if (m_mdiArea && watched == m_mdiArea->viewport() && e->type() == QEvent::Resize)
        centralizaLogo();
    return QMainWindow::eventFilter(watched, e);
}

void TfrmPrincipal::centralizaLogo()
{
    const QSize area = m_mdiArea->viewport()->size();
    Image1->move((area.width() - Image1->width()) / 2, (area.height() - Image1->height()) / 2);
    Image1->lower();
}

void TfrmPrincipal::FormActivate()
{
    try {
        fgCarregaParametros();
        m_erroMostrado = false;
        Q_EMIT parametrosCarregados();
    } catch (const std::exception &e) {
        // Closing the error box activates this window again; that activation retries the
        // load but stays silent, so the user can still reach "Fechar".
        if (m_erroMostrado)
            return;
        m_erroMostrado = true;
        m_mostrandoErro = true;
        fgMostraExcecao(e);
        m_mostrandoErro = false;
    }
}

QMdiSubWindow *TfrmPrincipal::abreJanela(JanelaSincronizador janela)
{
    const auto it = fabricas().find(janela);
    if (it == fabricas().end())
        return nullptr;
    QWidget *conteudo = it->second();
    if (!conteudo)
        return nullptr;
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(conteudo);
    sub->setAttribute(Qt::WA_DeleteOnClose);     // the window and its content go when closed
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    return sub;
}

void TfrmPrincipal::imgConfigurarClick()
{
    abreJanela(JanelaSincronizador::Configuracoes);
}

void TfrmPrincipal::imgAtualizarClick()
{
    abreJanela(JanelaSincronizador::Atualizacao);
}

void TfrmPrincipal::imgHistoricoClick()
{
    abreJanela(JanelaSincronizador::Historico);
}

void TfrmPrincipal::Image2Click()
{
    abreJanela(JanelaSincronizador::Sobre);
}

void TfrmPrincipal::imgFecharClick()
{
    // As the system always did: the message loop ends after the current message and the
    // program closes its windows and the data module on its way out. An update under way
    // stops first, as closing the window stops it (closeEvent).
    UpdateRun::cancelaEmAndamento();
    QCoreApplication::quit();
}

void TfrmPrincipal::closeEvent(QCloseEvent *e)
{
    // An update under way runs inside the message pump, below the message loop: the loop
    // can only end once the run lets go. The run stops at its next record as "Cancelar"
    // stops it (the module being built is not sent, no further module runs), so the program
    // ends at once instead of building and sending on behind closed windows.
    UpdateRun::cancelaEmAndamento();
    QMainWindow::closeEvent(e);
}
