/*
 * Runs the MDI child windows and the search pickers: how they are placed, how keys reach them, how
 * they run modally and how chosen records return to the caller. A search opens QR_LOC, whose
 * opened and closed signals show or hide the result panel, resize the window and enable the
 * buttons. Records sent pile up in the picker and are listed in one shared floating window, while
 * a file-level stack of modal windows counts them for the innermost one. That count decides
 * whether OK must first send the selected row. ShowModal pushes onto the stack and blocks in its
 * own event loop until SetModalResult ends it.
 */
#include "core/forms/base_forms.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/title_panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Cleared by every new window; set by the first MDI activation that follows.
bool g_posicionado = false;

// The windows shown modally, the innermost last, with the records each has announced in the
// items-sent window meanwhile: a record sent counts for the innermost one.
struct JanelaModal
{
    TFR_MDIFIL *janela = nullptr;
    // Raised by fgAdicionaItemEnviado, and only on the last entry of the stack. While it is zero,
    // OK first tries to send the selected record.
    int envios = 0;
};
std::vector<JanelaModal> g_janelasModais;

// The pointer returned points into the vector, so opening or closing another modal window can
// invalidate it. Look it up again after anything that may run a nested window, as
// enviaSelecionadoAoConfirmar does after its click. Null means the window is not running modally.
JanelaModal *janelaModal(const TFR_MDIFIL *janela)
{
    for (JanelaModal &m : g_janelasModais)
        if (m.janela == janela)
            return &m;
    return nullptr;
}

// Does nothing for a window that is not listed, so ShowModal and the destructor can both call it
// freely. The destructor's call keeps a freed window from staying on the stack.
void retiraJanelaModal(const TFR_MDIFIL *janela)
{
    std::erase_if(g_janelasModais, [janela](const JanelaModal &m) { return m.janela == janela; });
}

// Passes every box and question on to the sink in use, counting them.
class SinkContador : public ui::Sink
{
public:
    // Holds only a reference: the sink passed in must outlive this object.
    explicit SinkContador(ui::Sink &destino) : m_destino(destino) {}
    void message(const QString &text, const QString &caption, ui::Icon icon) override
    {
        ++mostradas;
        m_destino.message(text, caption, icon);
    }
    ui::Answer ask(const QString &text, const QString &caption, ui::Icon icon, ui::Buttons buttons,
                   ui::Answer defaultAnswer) override
    {
        ++mostradas;
        return m_destino.ask(text, caption, icon, buttons, defaultAnswer);
    }
    // File dialogs are passed on without being counted: they are not a refusal of the record.
    QString saveFileName(const QString &caption, const QString &fileName, const QString &filter) override
    {
        return m_destino.saveFileName(caption, fileName, filter);
    }
    QString openFileName(const QString &caption, const QString &filter) override
    {
        return m_destino.openFileName(caption, filter);
    }
    int mostradas = 0;

private:
    ui::Sink &m_destino;
};

// A picker after a search. It is a window of its own over the screen, whatever the size of
// the main window: it takes the height the screen has below its top, never less than the
// height it opened with (room for ten rows of the result); it never shrinks.
void cresceSeletor(QWidget *seletor, int alturaInicial)
{
    // A window without a screen of its own falls back to the primary one. A maximized picker is
    // left alone, since it already fills the screen.
    const QScreen *tela = seletor->screen() ? seletor->screen() : QGuiApplication::primaryScreen();
    if (!tela || seletor->isMaximized())
        return;
    const QRect area = tela->availableGeometry();
    const QRect r = seletor->frameGeometry();
    const int decoracao = std::max(r.height() - seletor->height(), 0);
    // QRect::bottom() is one pixel short of the real edge, hence the + 1. With a work area 1040
    // high starting at 0, a frame top at 100 and 30 pixels of decoration, the client height is
    // 1040 - 100 - 30 - 5 = 905.
    const int abaixo = area.bottom() + 1 - std::max(r.top(), area.top()) - decoracao - 5;
    // The opening height wins over the space below, even if the window then runs past the bottom
    // edge; MantemNaTela moves it up afterwards. The height of the work area is the final ceiling.
    const int altura = std::min(std::max(abaixo, alturaInicial), area.height() - decoracao);
    if (altura > seletor->height())
        seletor->resize(seletor->width(), altura);
}

// "OK" in a picker that has sent nothing yet: the user means the record he has selected,
// sent through the picker's own send button ("BT_ENV", or "bbtEnviar" in the contract
// searches) as "Enviar" would. False when that send refused the record with a message: the
// picker then stays open. Nothing to send (no button, nothing selected) confirms as before:
// the caller finds nothing.
bool enviaSelecionadoAoConfirmar(TFR_MDIFIL *janela)
{
    // The button is searched for by object name, so renaming it in a picker silently turns this
    // step off. It must also sit in this very window, not in one owned by it, and be shown and
    // enabled.
    QAbstractButton *enviar = nullptr;
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
        if ((b->objectName() == QLatin1String("BT_ENV") || b->objectName() == QLatin1String("bbtEnviar"))
            && b->window() == janela && b->isVisibleTo(janela) && b->isEnabled()) {
            enviar = b;
            break;
        }
    }
    if (!enviar)
        return true;
    ui::Sink &anterior = ui::sink();
    // Declared outside the inner block so that it is still alive when the previous sink is put
    // back.
    SinkContador contador(anterior);
    {
        ui::setSink(&contador);
        // Puts the previous sink back when the block ends, even if the click throws. Otherwise the
        // program would keep a pointer to a counter that no longer exists.
        const std::unique_ptr<ui::Sink, void (*)(ui::Sink *)> volta(&anterior, [](ui::Sink *s) { ui::setSink(s); });
        // The click runs the picker's own handler before returning, so both the sent count and the
        // box count are final on the next lines.
        enviar->click();
    }
    const JanelaModal *m = janelaModal(janela);
    if (m && m->envios > 0) {
        // The window closes at once: its items-sent line would outlive it.
        fgFechaItensEnviados();
        return true;
    }
    // Nothing was sent. Without a box the picker may close and the caller gets an empty result;
    // with one, the user has just been told why, and the picker stays open.
    return contador.mostradas == 0;
}

// Takes the first QMainWindow among the top-level widgets; null when there is none, so callers
// must check.
QMainWindow *janelaPrincipal()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMainWindow *>(w))
            return m;
    return nullptr;
}

// The MDI frame around a window, or null when its parent is not one, as with owned windows.
// Callers use this to choose between moving or closing the frame and the window itself.
QMdiSubWindow *moldura(const QWidget *w)
{
    return qobject_cast<QMdiSubWindow *>(w->parentWidget());
}

// The parent must not be null: its style supplies the icon.
QToolButton *botaoRapido(const char *nome, const QString &dica, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoRaise(true);
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setIconSize(QSize(24, 24));
    return b;
}

QFrame *painel(const char *nome, QWidget *pai)
{
    auto *p = new QFrame(pai);
    p->setObjectName(QLatin1String(nome));
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

} // namespace

// ---- TFR_MDIFIL -------------------------------------------------------------------------

TFR_MDIFIL::TFR_MDIFIL(QWidget *owner) : MdiChildWindow(nullptr), m_owner(owner), m_temDono(owner != nullptr)
{
    // Starts a new round of placement: the next FormActivate of a window with an MDI frame moves
    // that frame to the corner, unless it is maximized, and later activations leave it where it
    // is.
    g_posicionado = false;
    if (owner) {
        // Owned by another window: a window of its own over it, freed by its owner (never
        // by its own close: the MDI base frees the windows of the area when they close).
        setParent(owner, Qt::Window);
        setAttribute(Qt::WA_DeleteOnClose, false);
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    setWindowTitle(QStringLiteral("MDI Child"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    unsetCursor();
    // The window sees its controls' keys first.
    qApp->installEventFilter(this);
}

TFR_MDIFIL::~TFR_MDIFIL()
{
    // Leaves the stack before the object goes away, so that records sent later are not counted for
    // a dead window.
    retiraJanelaModal(this);
    qApp->removeEventFilter(this);
    unsetCursor();
    if (m_loop)
        m_loop->quit();
}

bool TFR_MDIFIL::PosicaoDefinida()
{
    return g_posicionado;
}

void TFR_MDIFIL::FormActivate()
{
    if (!Ativado) {
        // Marked first: an activation or a search waiting in the queue runs during the
        // pump and must neither load the lists a second time nor find them half loaded.
        Ativado = true;
        // Lets pending events run, such as the first painting, before the lists are loaded.
        ui::pump();
        CarregaCombos();
    }
    // A maximized frame is not moved but still uses up the placement, so restoring it later does
    // not make it jump.
    if (QMdiSubWindow *sub = moldura(this); sub && !g_posicionado) {
        if (!sub->isMaximized())
            sub->move(11, 3);
        g_posicionado = true;
    }
}

// Covers two groups: data sets that are QObject children of the window, and those listed in
// m_consultas, such as members without a parent. The latter are held by QPointer, so one already
// destroyed reads as null and is skipped.
void TFR_MDIFIL::FechaConsultas()
{
    for (DataSet *d : findChildren<DataSet *>())
        d->close();
    for (const QPointer<DataSet> &d : std::as_const(m_consultas))
        if (d)
            d->close();
}

void TFR_MDIFIL::Fecha()
{
    // In the MDI area the frame has to be closed: closing only the inner window would leave an
    // empty frame behind.
    if (QMdiSubWindow *sub = moldura(this))
        sub->close();
    else
        close();
}

int TFR_MDIFIL::ShowModal()
{
    m_modalResult = mrNone;
    m_emModal = true;
    // Drops any entry left for this window, so that it is listed once, on top, with its count back
    // at zero.
    retiraJanelaModal(this);
    g_janelasModais.push_back({this, 0});
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    // Called by hand so that the lists are loaded before the user works with the window. If Qt's
    // own activation got there first, the Ativado flag makes this call skip the loading.
    FormActivate();
    QEventLoop loop;
    m_loop = &loop;
    // FormActivate pumps events, so the window may already have been answered or closed by now.
    // Entering the loop then would block, because the quit that should end it has already
    // happened.
    if (m_modalResult == mrNone && isVisible())
        loop.exec();
    m_loop = nullptr;
    m_emModal = false;
    retiraJanelaModal(this);
    hide();
    // A window that disappeared without an answer counts as cancelled, so the caller never
    // receives mrNone.
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    return m_modalResult;
}

void TFR_MDIFIL::SetModalResult(int resultado)
{
    // Only a modal OK with nothing sent yet goes through the automatic send. If the send is
    // refused, the method returns before storing the result, so the window stays open and the loop
    // keeps running.
    if (resultado == mrOk && m_emModal) {
        const JanelaModal *m = janelaModal(this);
        if (m && m->envios == 0 && !enviaSelecionadoAoConfirmar(this))
            return;
    }
    m_modalResult = resultado;
    // mrNone is just stored and closes nothing. With any other value the window is hidden before
    // the loop is told to end.
    if (resultado != mrNone) {
        hide();
        if (m_loop)
            m_loop->quit();
    }
}

bool TFR_MDIFIL::FormKeyDown(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Enter moves to the next control, as Tab does. Ctrl+Enter is left alone because TFR_LOC uses
    // it to start the search.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !ctrl) {
        focusNextChild();
        return true;
    }
    // A modal window must leave through SetModalResult to end its loop; the others close normally,
    // which also closes their queries.
    if (e->key() == Qt::Key_Escape) {
        if (m_emModal)
            SetModalResult(mrCancel);
        else
            Fecha();
        return true;
    }
    return false;
}

void TFR_MDIFIL::FormShow()
{
    if (!PertenceAplicacao())
        return;
    QMdiSubWindow *sub = moldura(this);
    if (!sub || sub->isMaximized() || !sub->mdiArea())
        return;
    const QSize area = sub->mdiArea()->viewport()->size();
    // Centres the frame in the visible part of the MDI area: a 640 x 400 frame in a 1000 x 700
    // area goes to (180, 150).
    sub->move((area.width() - sub->width()) / 2, (area.height() - sub->height()) / 2);
}

bool TFR_MDIFIL::eventFilter(QObject *watched, QEvent *e)
{
    // The filter sits on the whole application and sees the keys of every window, so it acts only
    // on this widget and its descendants. isAncestorOf is false for widgets in another top-level
    // window, so dialogs opened over this one keep their Enter and Escape. Returning true stops
    // the key before the control receives it.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if ((w == this || isAncestorOf(w)) && FormKeyDown(static_cast<QKeyEvent *>(e)))
            return true;
    }
    return MdiChildWindow::eventFilter(watched, e);
}

void TFR_MDIFIL::showEvent(QShowEvent *e)
{
    MdiChildWindow::showEvent(e);
    FormShow();
}

void TFR_MDIFIL::closeEvent(QCloseEvent *e)
{
    // Closing by the title bar while modal becomes a cancel, unless a result was already set. The
    // base handler and the closing of queries are skipped here, since the caller may still need
    // the window after ShowModal returns.
    if (m_emModal) {
        SetModalResult(m_modalResult == mrNone ? mrCancel : m_modalResult);
        e->accept();
        return;
    }
    FechaConsultas();
    MdiChildWindow::closeEvent(e);
}

// ---- records sent -----------------------------------------------------------------------

QString fgTextoItemTitulo(int ccoIsn, const QString &descricao)
{
    // Pads the number with zeros to nine digits so the lines align: 1234 with "Aluguel" gives
    // "Titulo: 000001234 - Aluguel".
    return QStringLiteral("Titulo: ") + QStringLiteral("%1").arg(ccoIsn, 9, 10, QLatin1Char('0'))
           + QStringLiteral(" - ") + descricao;
}

QString fgTextoItemCheque(int numero, const QString &texto)
{
    return QStringLiteral("No ") + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral(" - ")
           + texto;
}

// ---- TFR_LOC ----------------------------------------------------------------------------

TFR_LOC::TFR_LOC(QWidget *owner) : TFR_MDIFIL(owner), QR_LOC(QStringLiteral("VELMARO"))
{
    setObjectName(QStringLiteral("FR_LOC"));
    setWindowTitle(QStringLiteral("Localização"));
    RegistraConsulta(&QR_LOC);

    PN_TOP = painel("PN_TOP", this);
    BT_ATU = botaoRapido("BT_ATU", QString(), QStyle::SP_FileDialogContentsView, PN_TOP);
    BT_IMP = botaoRapido("BT_IMP", QStringLiteral("Imprime listagem (Ctrl+P)"), QStyle::SP_FileIcon, PN_TOP);
    BT_NOV = botaoRapido("BT_NOV", QStringLiteral("Novo (F3)"), QStyle::SP_FileDialogNewFolder, PN_TOP);
    BT_EDT = botaoRapido("BT_EDT", QStringLiteral("Editar (F2)"), QStyle::SP_FileDialogDetailedView, PN_TOP);
    BT_EXC = botaoRapido("BT_EXC", QStringLiteral("Excluir (Ctrl+Del)"), QStyle::SP_TrashIcon, PN_TOP);
    BT_IMP->setEnabled(false);
    BT_EDT->setEnabled(false);
    BT_EXC->setEnabled(false);
    auto *barra = new QHBoxLayout(PN_TOP);
    barra->setContentsMargins(4, 2, 4, 2);
    for (QToolButton *b : {BT_ATU, BT_IMP, BT_NOV, BT_EDT, BT_EXC})
        barra->addWidget(b);
    // This stretch must remain the last item of the strip: AdicionaBotaoTopo inserts new buttons
    // just before it.
    barra->addStretch();

    PN_PAR = painel("PN_PAR", this);
    PG_PAR = new QTabWidget(PN_PAR);
    PG_PAR->setObjectName(QStringLiteral("PG_PAR"));
    TS_NOM = new QWidget(PG_PAR);
    TS_NOM->setObjectName(QStringLiteral("TS_NOM"));
    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
    PG_PAR->addTab(TS_NOM, QStringLiteral("Nome && Dados básicos"));
    auto *criterios = new QVBoxLayout(PN_PAR);
    criterios->setContentsMargins(2, 2, 2, 2);
    criterios->addWidget(PG_PAR);

    PN_RES = painel("PN_RES", this);
    GD_LOC = new QTableView(PN_RES);
    GD_LOC->setObjectName(QStringLiteral("GD_LOC"));
    GD_LOC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GD_LOC->setSelectionBehavior(QAbstractItemView::SelectRows);
    GD_LOC->setSelectionMode(QAbstractItemView::SingleSelection);
    GD_LOC->verticalHeader()->hide();
    GD_LOC->horizontalHeader()->setStretchLastSection(true);
    QPalette cores = GD_LOC->palette();
    cores.setColor(QPalette::Base, QColor(255, 255, 213));
    GD_LOC->setPalette(cores);
    DS_LOC = new DataSetModel(&QR_LOC, this);
    DS_LOC->setObjectName(QStringLiteral("DS_LOC"));
    GD_LOC->setModel(DS_LOC);
    DS_LOC->followSelection(GD_LOC);
    auto *resultado = new QVBoxLayout(PN_RES);
    resultado->setContentsMargins(0, 0, 0, 0);
    resultado->addWidget(GD_LOC);
    PN_RES->hide();

    PN_BOT = painel("PN_BOT", this);
    BT_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), PN_BOT);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setEnabled(false);
    BT_CAN = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), PN_BOT);
    BT_CAN->setObjectName(QStringLiteral("BT_CAN"));
    for (QPushButton *b : {BT_OK, BT_CAN})
        b->setAutoDefault(false);
    auto *rodape = new QHBoxLayout(PN_BOT);
    rodape->addStretch();
    rodape->addWidget(BT_OK);
    rodape->addWidget(BT_CAN);
    PN_BOT->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PN_TOP);
    layout->addWidget(PN_PAR);
    // The only panel with a stretch factor, so the result grid takes all the height gained when
    // the window grows.
    layout->addWidget(PN_RES, 1);
    layout->addWidget(PN_BOT);

    connect(BT_ATU, &QToolButton::clicked, this, [this] { BT_ATUClick(); });
    connect(BT_IMP, &QToolButton::clicked, this, [this] { BT_IMPClick(); });
    connect(BT_NOV, &QToolButton::clicked, this, [this] { BT_NOVClick(); });
    connect(BT_EDT, &QToolButton::clicked, this, [this] { BT_EDTClick(); });
    connect(BT_EXC, &QToolButton::clicked, this, [this] { BT_EXCClick(); });
    connect(BT_OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(BT_CAN, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // The panel, buttons and cursor follow these two signals, so any code that opens or closes
    // QR_LOC updates the window without further calls.
    connect(&QR_LOC, &DataSet::opened, this, [this] { QR_LOCAfterOpen(); });
    connect(&QR_LOC, &DataSet::closed, this, [this] { QR_LOCAfterClose(); });

    resize(640, 400);
    if (!PertenceAplicacao())
        move(11, 73);
    // The height to return to when the result closes. AjustaSeletor replaces it once a picker has
    // been measured.
    m_alturaInicial = height();
}

TFR_LOC::~TFR_LOC()
{
    m_resultado.clear();
    // A picker takes its list of sent items off the screen when it goes, so the next one starts
    // with an empty list.
    if (!PertenceAplicacao())
        fgFechaItensEnviados();
}

// The new button starts disabled and HabilitaBotoes does not know it, so whoever adds it must also
// enable and disable it. iconePadrao is a QStyle::StandardPixmap value passed as int.
QToolButton *TFR_LOC::AdicionaBotaoTopo(const char *nome, const QString &dica, int iconePadrao)
{
    QToolButton *b = botaoRapido(nome, dica, QStyle::StandardPixmap(iconePadrao), PN_TOP);
    b->setEnabled(false);
    if (auto *barra = qobject_cast<QHBoxLayout *>(PN_TOP->layout()))
        barra->insertWidget(barra->count() - 1, b);
    return b;
}

void TFR_LOC::HabilitaBotoes()
{
    // The active test comes first so that a closed query is never asked for its row count. An open
    // but empty result leaves the four buttons disabled too.
    const bool linhas = QR_LOC.active() && QR_LOC.recordCount() > 0;
    for (QWidget *b : {static_cast<QWidget *>(BT_IMP), static_cast<QWidget *>(BT_EDT), static_cast<QWidget *>(BT_EXC),
                       static_cast<QWidget *>(BT_OK)})
        b->setEnabled(linhas);
}

// Only marks the search as running: the button is blocked against a second click and the wait
// cursor appears. QR_LOCAfterOpen undoes both on success and AbreResultado on failure, so a search
// that opens QR_LOC by another route must handle its own errors.
void TFR_LOC::BT_ATUClick()
{
    BT_ATU->setEnabled(false);
    setCursor(Qt::WaitCursor);
}

void TFR_LOC::AbreResultado()
{
    try {
        QR_LOC.open();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
        // After a failed open, the cursor and the search button are restored here; otherwise the
        // user could not try again.
        unsetCursor();
        BT_ATU->setEnabled(true);
    }
}

void TFR_LOC::spbFecharClick()
{
    Fecha();
}

// Meant for a change in the criteria: closing the query hides the grid through QR_LOCAfterClose,
// so the rows shown never belong to older criteria.
void TFR_LOC::Change()
{
    if (QR_LOC.active())
        QR_LOC.close();
}

void TFR_LOC::QR_LOCAfterOpen()
{
    if (QMainWindow *principal = janelaPrincipal()) {
        int barras = 0;
        if (auto *ferramentas = principal->findChild<QToolBar *>())
            barras += ferramentas->height();
        if (principal->statusBar())
            barras += principal->statusBar()->height();
        // The height left in the main window after its tool bar, status bar and a margin of 5.
        // With a main window of 800 and bars of 40 and 22 it is 733; a window at y = 50 then grows
        // to 683. Nothing is resized when the window's top is already below that limit.
        m_alturaMaxima = principal->height() - barras - 5;
        QWidget *janela = moldura(this) ? static_cast<QWidget *>(moldura(this)) : this;
        if (PertenceAplicacao() && !janela->isMaximized() && m_alturaMaxima - janela->y() > 0)
            janela->resize(janela->width(), m_alturaMaxima - janela->y());
    }
    if (!PertenceAplicacao())
        cresceSeletor(this, m_alturaInicial);
    // Runs after the growth, since growing keeps the top in place and can push the bottom off the
    // screen.
    if (!PertenceAplicacao())
        MantemNaTela();
    PN_RES->show();
    HabilitaBotoes();
    GD_LOC->setFocus();
    unsetCursor();
    BT_ATU->setEnabled(true);
}

void TFR_LOC::QR_LOCAfterClose()
{
    PN_RES->hide();
    QWidget *janela = moldura(this) ? static_cast<QWidget *>(moldura(this)) : this;
    // Only a window without an MDI frame shrinks back; a framed one keeps the height it gained.
    if (!janela->isMaximized() && janela == this)
        resize(width(), m_alturaInicial);
    HabilitaBotoes();
}

bool TFR_LOC::FormKeyDown(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // These keys call the handlers directly rather than clicking the buttons, so a disabled button
    // does not block its key. Delete and P without Ctrl fall through, so they still reach the
    // editors as ordinary typing.
    switch (e->key()) {
    case Qt::Key_F3: BT_NOVClick(); return true;
    case Qt::Key_F2: BT_EDTClick(); return true;
    case Qt::Key_Delete:
        if (ctrl) {
            BT_EXCClick();
            return true;
        }
        break;
    case Qt::Key_P:
        if (ctrl) {
            BT_IMPClick();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl) {
            BT_ATUClick();
            return true;
        }
        break;
    default:
        break;
    }
    return TFR_MDIFIL::FormKeyDown(e);
}

void TFR_LOC::FormShow()
{
    // Every data set of the window, the heir's included, runs on the customer database.
    for (DataSet *d : findChildren<DataSet *>())
        d->setDatabaseName(QStringLiteral("VELMARO"));
    TFR_MDIFIL::FormShow();
    // Moves the centred frame 100 pixels up. QR_LOCAfterOpen stretches it downwards from its top,
    // so a higher top leaves more room for the rows.
    if (QMdiSubWindow *sub = moldura(this); sub && PertenceAplicacao() && !sub->isMaximized())
        sub->move(sub->x(), sub->y() - 100);
    if (!PertenceAplicacao())
        AjustaSeletor();
    FocaPrimeiroFiltro();
}

void TFR_LOC::AjustaSeletor()
{
    // The owner may be an MDI child: its place on the screen, not its main window's.
    QWidget *dono = Dono();
    const QScreen *tela = dono && dono->screen() ? dono->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    // The window manager's frame around the window (an estimate before the first show).
    const QSize moldura = frameGeometry().size() - size();
    // Before the first show the frame and client sizes are equal, the difference is zero, and 8 x
    // 30 stands in for the border.
    const QSize borda(std::max(moldura.width(), 8), std::max(moldura.height(), 30));

    // The measuring is done once. Later shows only place the window again, so a size chosen by the
    // user is kept.
    if (!m_seletorAjustado) {
        m_seletorAjustado = true;
        ensurePolished();
        // Brings the layout up to date first, so that the size hints read below are current.
        if (layout())
            layout()->activate();
        // Width: every criteria tab, the tool strip and the criteria themselves.
        int largura = width();
        largura = std::max(largura, PG_PAR->tabBar()->sizeHint().width() + 24);
        largura = std::max(largura, PN_TOP->sizeHint().width());
        largura = std::max(largura, PN_PAR->sizeHint().width());
        // Height: the strip, the criteria, ten rows of the result and what goes with them.
        int resultado = 0;
        if (QLayout *l = PN_RES->layout()) {
            for (int i = 0; i < l->count(); ++i) {
                QWidget *w = l->itemAt(i)->widget();
                // isHidden() is true only for a widget hidden in its own right. isVisible() would
                // be false for all of them here, because the result panel itself is still hidden.
                if (!w || w->isHidden())
                    continue;
                if (auto *lista = qobject_cast<QAbstractItemView *>(w)) {
                    int linha = lista->sizeHintForRow(0);
                    if (auto *grade = qobject_cast<QTableView *>(lista))
                        linha = std::max(linha, grade->verticalHeader()->defaultSectionSize());
                    // An empty list gives no row height. The estimate takes the larger of the text
                    // and the icon, 16 when no icon size is set, plus 6: text of 13 without icons
                    // gives 22.
                    if (linha <= 0)
                        linha = std::max(lista->fontMetrics().height(), lista->iconSize().height() > 0
                                                                             ? lista->iconSize().height()
                                                                             : 16) + 6;
                    int cabecalho = 0;
                    if (auto *arvore = qobject_cast<QTreeView *>(lista); arvore && !arvore->isHeaderHidden())
                        cabecalho = arvore->header()->sizeHint().height();
                    if (auto *grade = qobject_cast<QTableView *>(lista); grade && !grade->horizontalHeader()->isHidden())
                        cabecalho = grade->horizontalHeader()->sizeHint().height();
                    // For rows of 24, a header of 22, a frame of 1 and a scroll bar of 17 this
                    // adds 240 + 22 + 2 + 17 = 281.
                    resultado += 10 * linha + cabecalho + 2 * lista->frameWidth()
                                 + lista->horizontalScrollBar()->sizeHint().height();
                } else {
                    resultado += w->sizeHint().height();
                }
                resultado += l->spacing() > 0 ? l->spacing() : 0;
            }
        }
        // The selection panel counts even while hidden: a picker shows it with its first result.
        int altura = PN_TOP->sizeHint().height() + PN_PAR->sizeHint().height() + resultado
                     + PN_BOT->sizeHint().height();
        altura = std::max(altura, height());
        // The work area less the border is the upper limit, so the whole frame fits even on a
        // small screen.
        resize(std::min(largura, area.width() - borda.width()), std::min(altura, area.height() - borda.height()));
        // Closing the results comes back to this height.
        m_alturaInicial = height();
    }
    // Centred over the owner (over the screen without one), inside the screen.
    QRect lugarDono;
    // An owner inside another window has coordinates relative to its parent, so its corner is
    // converted to screen coordinates. Without an owner the rectangle stays empty and the screen
    // is used instead.
    if (dono)
        lugarDono = dono->isWindow() ? dono->frameGeometry() : QRect(dono->mapToGlobal(QPoint(0, 0)), dono->size());
    const QPoint lugar = fgPosicaoSeletor(size() + borda, lugarDono, area);
    // Before the window manager has framed the window, the position given is its client
    // area's: the frame's title bar goes above it.
    if (moldura.isEmpty())
        move(lugar + QPoint(borda.width() / 2, borda.height() - borda.width() / 2));
    else
        move(lugar);
}

QPoint fgPosicaoSeletor(const QSize &moldura, const QRect &dono, const QRect &tela)
{
    QRect r(QPoint(0, 0), moldura);
    // Centres first, then pushes the frame back inside. On a 1920 x 1040 screen, a 600 x 400 frame
    // over a 400 x 300 owner at (1500, 700) would start at (1400, 650) and ends at (1320, 640).
    r.moveCenter(dono.isEmpty() ? tela.center() : dono.center());
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A frame wider than the screen therefore starts at the left edge; the next line
    // does the same for the top.
    r.moveLeft(std::clamp(r.left(), tela.left(), std::max(tela.left(), tela.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), tela.top(), std::max(tela.top(), tela.bottom() + 1 - r.height())));
    return r.topLeft();
}

void TFR_LOC::MantemNaTela()
{
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela || isMaximized())
        return;
    const QRect area = tela->availableGeometry();
    QRect r = frameGeometry();
    // Too tall for the screen: gives up the excess, but never goes below the initial height. The
    // frame is read again because the position check below needs the new size.
    if (r.height() > area.height()) {
        resize(width(), std::max(m_alturaInicial, height() - (r.height() - area.height())));
        r = frameGeometry();
    }
    // Moves up by exactly the overflow, but not above the top of the work area: with the bottom 40
    // pixels too low, y = 200 becomes 160.
    if (r.bottom() > area.bottom())
        move(x(), std::max(area.top(), y() - (r.bottom() - area.bottom())));
}

void TFR_LOC::FocaPrimeiroFiltro()
{
    QWidget *pagina = PG_PAR->currentWidget();
    // Focus already in a visible result stays there, so showing the window again does not take the
    // user away from the grid.
    if (!pagina || (focusWidget() && PN_RES->isAncestorOf(focusWidget()) && PN_RES->isVisible()))
        return;
    // The page's editors in their tab order.
    for (QWidget *w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so widgets outside the page are
        // skipped; the loop ends when it comes back to the page.
        if (!pagina->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()
            && w->isVisibleTo(pagina)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TFR_LOC::closeEvent(QCloseEvent *e)
{
    ui::pump();
    // Done here because the base handler returns before closing the queries when the window is
    // modal.
    FechaConsultas();
    TFR_MDIFIL::closeEvent(e);
}

std::vector<std::unique_ptr<TRegistroEnviado>> TFR_LOC::TomaResultado()
{
    // Hands ownership to the caller and leaves an empty list behind, so a second call returns
    // nothing.
    return std::exchange(m_resultado, {});
}

bool TFR_LOC::EnviaRegistro(std::unique_ptr<TRegistroEnviado> registro)
{
    // False for a null record or for a key already sent; in both cases the record is freed and
    // nothing is listed or counted.
    if (!registro)
        return false;
    for (const auto &r : m_resultado)
        if (r->Chave() == registro->Chave())
            return false;
    // Must come before the move, which leaves registro null. It also raises the count of the
    // innermost modal window, so a later OK does not send the selected row again.
    fgAdicionaItemEnviado(*registro);
    m_resultado.push_back(std::move(registro));
    return true;
}

std::vector<std::unique_ptr<TRegistroEnviado>> TFR_LOC::Escolhe()
{
    // Any result other than mrOk yields an empty list, even if records were sent before the user
    // cancelled.
    if (ShowModal() != mrOk)
        return {};
    return TomaResultado();
}

// ---- items sent -------------------------------------------------------------------------

TfrmItemsEnviados::TfrmItemsEnviados()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmItemsEnviados"));
    setWindowTitle(QStringLiteral("Items Enviados"));
    pnTitulo = ui::titlePanel(this, QStringLiteral("pnTitulo"), QStringLiteral("lblTitulo"),
                              QStringLiteral("I T E M S   E N V I A D O S"));

    lsvItemsEnviados = new QTreeWidget(this);
    lsvItemsEnviados->setObjectName(QStringLiteral("lsvItemsEnviados"));
    lsvItemsEnviados->setHeaderLabels({QStringLiteral("Descrição")});
    // Keeps the column at the 380 pixels set below instead of stretching it to the window's width.
    lsvItemsEnviados->header()->setStretchLastSection(false);
    lsvItemsEnviados->setColumnWidth(0, 380);
    lsvItemsEnviados->setRootIsDecorated(false);
    lsvItemsEnviados->setStyleSheet(
        QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnTitulo);
    layout->addWidget(lsvItemsEnviados);
    resize(400, 220);
    // The constructor itself publishes the window in the global pointer, so fgAdicionaItemEnviado
    // creates one without assigning it.
    frmItemsEnviados = this;
}

TfrmItemsEnviados::~TfrmItemsEnviados()
{
    // Clears the global only if it still points to this window, so the next record sent creates a
    // new one instead of using a freed one.
    if (frmItemsEnviados == this)
        frmItemsEnviados = nullptr;
}

void fgAdicionaItemEnviado(const TRegistroEnviado &registro)
{
    if (!frmItemsEnviados) {
        auto *janela = new TfrmItemsEnviados;
        if (const QScreen *tela = QGuiApplication::primaryScreen()) {
            const QRect area = tela->availableGeometry();
            // Places it in the top right corner: with the right edge at 1919 and a width of 400, x
            // is 1520.
            janela->move(area.right() - janela->width() + 1, area.top());
        }
        // Freed with the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete frmItemsEnviados; });
    }
    // Outside any modal window there is nothing to count for, and the record is only listed.
    if (!g_janelasModais.empty())
        ++g_janelasModais.back().envios;
    frmItemsEnviados->show();
    auto *item = new QTreeWidgetItem(frmItemsEnviados->lsvItemsEnviados);
    item->setText(0, registro.TextoItemEnviado());
}

void fgFechaItensEnviados()
{
    if (!frmItemsEnviados)
        return;
    // The window is emptied and hidden but not freed: the next record sent shows the same one
    // again.
    frmItemsEnviados->lsvItemsEnviados->clear();
    frmItemsEnviados->hide();
}
