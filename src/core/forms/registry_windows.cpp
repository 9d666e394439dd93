/*
 * Builds the windows in which reference tables are browsed and edited: an MDI list with a grid, a
 * variant filtered by a cascade of combos, a modal record editor and the printed listing. A list
 * window owns the data set and its table definition, and an editor opened from it works on that
 * same data set, so the grid's current row is the record being changed. In the combo variant a
 * selection runs down from the highest index to combo 0, whose key becomes the table's condition.
 * A successful save closes the data set, reopens it through the definition and, unless it was a
 * deletion, looks the record up again. Definition, combos and operation have to be set before the
 * first show, because layout and editors are derived from them there.
 */
#include "core/forms/registry_windows.h"

#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/key_usage.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/dataset_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// Also the y at which the combo blocks start. The 30-pixel buttons sit at y = 2, which leaves two
// pixels above and below them.
constexpr int kAlturaPainel = 34;      // the tool strip as designed, before the combos
const QColor kCorGrade(0xFF, 0xF3, 0xE6); // 15135487 as a Windows colour (0x00E6F3FF, BGR)

// Addresses of the list windows that exist now: the constructor adds one and the destructor
// removes it, so Vivo can judge a pointer without following it.
std::set<const TFR_CADMDI *> &janelasVivas()
{
    // A local static is built at the first call, so the set exists before any window can register,
    // whatever the initialization order of other globals.
    static std::set<const TFR_CADMDI *> vivas;
    return vivas;
}

QToolButton *botao(const char *nome, const QString &dica, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoRaise(true);
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setIconSize(QSize(22, 22));
    return b;
}

// The shortcut given here is there to be shown beside the text; the window constructor narrows its
// context, and FormKeyDown acts on the key itself.
QAction *item(QMenu *menu, const char *nome, const QString &texto, const QKeySequence &atalho)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(QLatin1String(nome));
    a->setShortcut(atalho);
    return a;
}

// Store errors of the registry windows: logged and shown with the box of the operation
// (0 insertion, 1 alteration, 2 deletion).
void erroGravacao(const std::exception &e, int operacaoBanco)
{
    // The log entry is written before the message box, so it is there even while the box waits for
    // an answer.
    fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tela de cadastro padrão .. ") + QString::fromUtf8(e.what()));
    fgMostraErroBDE(e, operacaoBanco);
}

// The current style decides this width; it serves as the allowance for a combo's drop-down arrow
// when widths are computed from character counts.
int larguraBarraRolagem(const QWidget *w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace

// textEdited is emitted for typing and pasting but not for setText, so the correction below does
// not call itself, and text placed by the program is not converted.
void fgEditaEmMaiusculas(QLineEdit *editor)
{
    QObject::connect(editor, &QLineEdit::textEdited, editor, [editor](const QString &t) {
        const QString maiusculas = t.toUpper();
        if (maiusculas == t)
            return;
        // setText sends the cursor to the end. Without restoring it, typing "x" in the middle of
        // "ABCD" would continue after the D.
        const int pos = editor->cursorPosition();
        editor->setText(maiusculas);
        editor->setCursorPosition(pos);
    });
}

// Puts the window into the MDI area of the first top-level main window that has one. Ownership
// passes to the sub-window, so closing it also destroys `janela`, and a caller must not keep a
// plain pointer to it.
void fgMostraFilhoMdi(QWidget *janela)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *principal = qobject_cast<QMainWindow *>(w);
        QMdiArea *area = principal ? principal->findChild<QMdiArea *>() : nullptr;
        if (area) {
            QMdiSubWindow *sub = area->addSubWindow(janela);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->show();
            area->setActiveSubWindow(sub);
            return;
        }
    }
    // With no MDI area the window stands on its own, and FormActivate is called by hand because
    // there is no area to activate it.
    janela->show();
    if (auto *mdi = qobject_cast<MdiChildWindow *>(janela))
        mdi->FormActivate();
}

// ---- TRegCombo --------------------------------------------------------------------------

int TRegCombo::ChaveSelecionada() const
{
    // -1 stands for "nothing selected"; the cascade treats keys from 0 up as real ones.
    if (!Combo || Combo->currentIndex() < 0)
        return -1;
    return Combo->currentData().toInt();
}

// Refills the combo from its table. With key column K, list column L, table T and condition
// "PAI_ISN = 3", the text is "Select K, L From T Where PAI_ISN = 3 Order by L". The combo's
// signals are blocked throughout, so a caller has to run Muda itself to pass on the resulting
// selection. Returns false after logging and showing an error.
bool TRegCombo::Carrega()
{
    CursorEspera espera;
    const QSignalBlocker bloqueio(Combo);
    Combo->clear();
    // Table and column names are the registry's own; the condition is built by the cascade
    // from a column name and an integer key.
    QString sql = QStringLiteral("Select ") + CampoChave + QStringLiteral(", ") + CampoLista + QStringLiteral(" From ")
                  + Tabela;
    if (!Condicao.isEmpty())
        sql += QStringLiteral(" Where ") + Condicao;
    sql += QStringLiteral(" Order by ") + CampoLista;
    try {
        // This query object is shared through the data module, so it is closed before its text is
        // changed and again once the rows are copied.
        Query &q = DM_GER->QR_GER;
        q.close();
        q.sql(sql);
        q.open();
        while (!q.eof()) {
            Combo->addItem(q.field(CampoLista).asString(), q.field(CampoChave).asInteger());
            q.next();
        }
        q.close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
        return false;
    }
    // Qt selects the first item added to an empty combo, so the selection is set explicitly: a
    // single row is chosen at once, while none or several leave the choice open.
    Combo->setCurrentIndex(Combo->count() == 1 ? 0 : -1);
    // The button is enabled even when no row came back, so that the first one can be registered
    // from here.
    Botao->setEnabled(true);
    return true;
}

// ---- TListaCombo ------------------------------------------------------------------------

TListaCombo::TListaCombo(QWidget *painel, int topo, int esquerda, QObject *parent)
    : QObject(parent), Topo(topo), Esquerda(esquerda), Painel(painel)
{
}

TListaCombo::~TListaCombo() = default;

// Appends a combo and returns its index. The order of calls defines the cascade: combo 0, added
// first, is the most specific and filters the table, and each later one restricts the combo added
// just before it.
int TListaCombo::Adiciona(const QString &tabela, const QString &campoChave, TRotinaCadastro cadastro,
                          const QString &rotulo, const QString &campoLista)
{
    // Held by pointer so that references to an item stay valid when the vector grows.
    auto reg = std::make_unique<TRegCombo>();
    const int k = int(m_itens.size());
    reg->Indice = k;
    reg->Tabela = tabela;
    reg->CampoChave = campoChave;
    reg->CampoLista = campoLista;
    reg->Cadastro = std::move(cadastro);

    reg->Rotulo = new QLabel(rotulo, Painel);
    reg->Rotulo->setObjectName(QStringLiteral("lblCombo%1").arg(k));
    reg->Rotulo->setProperty("Tag", k);
    reg->Combo = new QComboBox(Painel);
    reg->Combo->setObjectName(QStringLiteral("cbxCombo%1").arg(k));
    reg->Combo->setProperty("Tag", k);
    reg->Combo->setToolTip(QStringLiteral("Seleciona ") + rotulo);
    reg->Combo->setFixedHeight(21);
    // The filter is what lets F12 on the combo open its registry.
    reg->Combo->installEventFilter(this);
    reg->Botao = new QToolButton(Painel);
    reg->Botao->setObjectName(QStringLiteral("btnCombo%1").arg(k));
    reg->Botao->setProperty("Tag", k);
    reg->Botao->setText(QStringLiteral("..."));
    reg->Botao->setToolTip(QStringLiteral("Cadastra ") + rotulo);
    reg->Botao->setFixedSize(14, 21);
    // Disabled until the combo has been loaded; before that there may be no condition to hand to
    // the registry.
    reg->Botao->setEnabled(false);

    // Width from the column's length, read as the table definitions read it.
    int tamanho = 20;
    if (Database *db = Database::find(Database::MainConnectionName))
        for (const ColumnInfo &c : db->columns(tabela.trimmed().toUpper()))
            if (c.name.compare(campoLista, Qt::CaseInsensitive) == 0 && c.size > 0)
                tamanho = c.size;
    const QFontMetrics fm(reg->Combo->font());
    // Room for the column's full length in capital A's, or 20 characters if the length is unknown.
    // A size of 30 with a 7-pixel A and a 17-pixel scroll bar gives 30 * 7 + 17 + 4 = 231 pixels.
    reg->Combo->setFixedWidth(tamanho * fm.horizontalAdvance(u'A') + larguraBarraRolagem(reg->Combo) + 4);

    // m_carregando silences this while Cadastra or CarregaTodos restore a selection; they call
    // Muda themselves once the combo is in its final state.
    connect(reg->Combo, &QComboBox::currentIndexChanged, this, [this, k] {
        if (!m_carregando)
            Muda(k);
    });
    connect(reg->Botao, &QToolButton::clicked, this, [this, k] { Cadastra(k); });
    m_itens.push_back(std::move(reg));

    // Tab order from the most general combo down.
    QWidget *anterior = nullptr;
    // The chain is rebuilt at each addition because the combo just added goes to its front. Every
    // combo is followed by its own button.
    for (int i = Conta() - 1; i >= 0; --i) {
        for (QWidget *w : {static_cast<QWidget *>(m_itens[size_t(i)]->Combo), static_cast<QWidget *>(m_itens[size_t(i)]->Botao)}) {
            if (anterior)
                QWidget::setTabOrder(anterior, w);
            anterior = w;
        }
    }
    Organiza();
    return k;
}

// Places the blocks in equal cells, highest index first, left to right and then down, and returns
// the area they take. With three combos and two per line, combo 2 and combo 1 share the first row
// and combo 0 starts the second, so the result is two cells wide and two high. A cell is 16 pixels
// of label, 21 of combo and 5 of gap, 42 in height.
QSize TListaCombo::Organiza()
{
    if (m_itens.empty())
        return m_tamanho = QSize();
    int largura = 0;
    int altura = 0;
    for (const auto &r : m_itens) {
        largura = std::max({largura, r->Rotulo->sizeHint().width(), r->Combo->width() + r->Botao->width()});
        altura = std::max(altura, 16 + r->Combo->height());
    }
    const int celulaL = largura + 5;
    const int celulaA = altura + 5;
    // Keeps the division and remainder below valid if the setting is zero or negative.
    const int porLinha = std::max(1, CombosPorLinha);
    int n = 0;
    for (int i = Conta() - 1; i >= 0; --i, ++n) {
        TRegCombo &r = *m_itens[size_t(i)];
        const int x = Esquerda + (n % porLinha) * celulaL;
        const int y = Topo + (n / porLinha) * celulaA;
        r.Rotulo->move(x, y);
        r.Rotulo->adjustSize();
        r.Combo->move(x, y + 16);
        r.Botao->move(x + r.Combo->width(), y + 16);
        // Qt leaves a child hidden when it is created in a parent that is already visible, so the
        // widgets are shown explicitly.
        r.Rotulo->show();
        r.Combo->show();
        r.Botao->show();
    }
    // Rounds up: 3 combos at 2 per line give (3 + 2 - 1) / 2 = 2 lines.
    const int linhas = (Conta() + porLinha - 1) / porLinha;
    return m_tamanho = QSize(std::min(Conta(), porLinha) * celulaL, linhas * celulaA);
}

// A change in combo k: remembered once per new key, told to the window, and combo k - 1
// reloaded with the rows that belong to the new selection.
void TListaCombo::Muda(int k)
{
    TRegCombo &r = Item(k);
    const int chave = r.ChaveSelecionada();
    // This test also ends the cascade early: a lower combo whose key is the same after its reload
    // passes nothing further down.
    if (chave == r.UltimaChave)
        return;
    // Stored before the callback, so that a nested call with the same key returns at once.
    r.UltimaChave = chave;
    const QString condicao = chave >= 0 ? r.CampoChave + QStringLiteral(" = ") + QString::number(chave) : QString();
    if (AoMudar)
        AoMudar(k, condicao);
    // Combo 0 has nothing beneath it; its effect is the condition just given to AoMudar.
    if (k == 0)
        return;
    TRegCombo &abaixo = Item(k - 1);
    {
        // Clearing changes the current index. Unblocked, that would run the lower combo's change
        // before its new condition is set.
        const QSignalBlocker bloqueio(abaixo.Combo);
        abaixo.Combo->clear();
    }
    abaixo.Condicao = condicao;
    abaixo.Botao->setEnabled(chave >= 0);
    abaixo.Combo->setEnabled(r.Combo->count() > 0);
    // With nothing selected above, the lower combo stays empty instead of listing the rows of all
    // parents.
    if (chave >= 0) {
        m_carregando = true;
        abaixo.Carrega();
        m_carregando = false;
        abaixo.Botao->setEnabled(true);
    } else {
        abaixo.Botao->setEnabled(false);
    }
    // Carrega may have selected a single row by itself, so the cascade goes on by an explicit
    // call. A country with one state thus selects that state and loads its localities without a
    // click.
    Muda(k - 1);
}

// Opens the combo's registry modally, restricted by the same condition as the combo, then reloads
// it and selects the new record. When nothing was registered the former selection is restored, and
// Muda then finds the same key and leaves the lower combos alone.
void TListaCombo::Cadastra(int k)
{
    TRegCombo &r = Item(k);
    if (!r.Cadastro)
        return;
    // Read before the reload, which clears the combo.
    const int anterior = r.ChaveSelecionada();
    const int chave = r.Cadastro(true, r.Condicao);
    m_carregando = true;
    r.Carrega();
    const int alvo = chave >= 0 ? chave : anterior;
    const int i = alvo >= 0 ? r.Combo->findData(alvo) : -1;
    // If the wanted key is not in the list and there is one row, the selection Carrega made
    // stands; in the other cases the index found is applied, -1 included.
    if (i >= 0 || r.Combo->count() != 1)
        r.Combo->setCurrentIndex(i);
    m_carregando = false;
    Muda(k);
}

// Reloads the combos from the most general down and keeps each selection whose key still exists.
// At the first one that cannot be kept the loop stops and Muda takes over from there. If all are
// kept, AoMudar is not called, so this does not reread the grid.
void TListaCombo::CarregaTodos()
{
    m_carregando = true;
    for (int i = Conta() - 1; i >= 0; --i) {
        TRegCombo &r = Item(i);
        // Taken before Carrega clears the combo. The last remembered key serves when the combo
        // itself shows no selection.
        const int selecionada = r.ChaveSelecionada() >= 0 ? r.ChaveSelecionada() : r.UltimaChave;
        r.Carrega();
        const int pos = selecionada >= 0 ? r.Combo->findData(selecionada) : -1;
        if (pos >= 0)
            r.Combo->setCurrentIndex(pos);
        if (!r.Selecionado() || r.Combo->currentIndex() < 0 || pos < 0) {
            m_carregando = false;
            // Forgetting the old key makes Muda treat a row that Carrega selected by itself as a
            // change, so the combo below is loaded for it.
            r.UltimaChave = -1;
            Muda(i);
            return;
        }
    }
    m_carregando = false;
}

// F12 on one of these combos acts like its button. The key is consumed even if the button is
// disabled, so it goes no further.
bool TListaCombo::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F12) {
        for (const auto &r : m_itens)
            if (r->Combo == watched) {
                if (r->Botao->isEnabled())
                    Cadastra(r->Indice);
                return true;
            }
    }
    return QObject::eventFilter(watched, e);
}

// ---- TFR_CADMDI -------------------------------------------------------------------------

TFR_CADMDI::TFR_CADMDI(QWidget *owner) : TFR_MDIFIL(owner), QR_CAD(QStringLiteral("VELMARO"))
{
    // From here on Vivo answers true for this window.
    janelasVivas().insert(this);
    setObjectName(QStringLiteral("FR_CADMDI"));
    setWindowTitle(QStringLiteral("Cadastro"));
    QR_CAD.setObjectName(QStringLiteral("QR_CAD"));
    RegistraConsulta(&QR_CAD);
    DefTab = std::make_unique<TDefTab>(&QR_CAD);

    PN_TOL = new QFrame(this);
    PN_TOL->setObjectName(QStringLiteral("PN_TOL"));
    PN_TOL->setFrameShape(QFrame::StyledPanel);
    PN_TOL->setFixedHeight(kAlturaPainel);
    BT_ATU = botao("BT_ATU", QStringLiteral("Atualizar (F5)"), QStyle::SP_BrowserReload, PN_TOL);
    BT_IMP = botao("BT_IMP", QStringLiteral("Imprime listagem (Ctrl+P)"), QStyle::SP_FileDialogDetailedView, PN_TOL);
    BT_NOV = botao("BT_NOV", QStringLiteral("Novo (F3)"), QStyle::SP_FileIcon, PN_TOL);
    BT_EDT = botao("BT_EDT", QStringLiteral("Editar (F2)"), QStyle::SP_FileDialogContentsView, PN_TOL);
    BT_EXC = botao("BT_EXC", QStringLiteral("Excluir (Ctrl+Del)"), QStyle::SP_TrashIcon, PN_TOL);
    spbAjuda = botao("spbAjuda", QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton, PN_TOL);
    spbAjuda->hide();
    // The buttons are placed by hand at x = 4, 36, 68, 100 and 132, that is 30 pixels wide with a
    // gap of 2. The combo variant makes the strip taller without moving them.
    int x = 4;
    for (QToolButton *b : {BT_ATU, BT_IMP, BT_NOV, BT_EDT, BT_EXC}) {
        b->setGeometry(x, 2, 30, 30);
        x += 32;
    }

    GD_CAD = new QTableView(this);
    GD_CAD->setObjectName(QStringLiteral("GD_CAD"));
    GD_CAD->setToolTip(QStringLiteral("Dê um clique duplo ou Enter para editar"));
    GD_CAD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GD_CAD->setSelectionBehavior(QAbstractItemView::SelectRows);
    GD_CAD->setSelectionMode(QAbstractItemView::SingleSelection);
    GD_CAD->verticalHeader()->hide();
    GD_CAD->verticalHeader()->setDefaultSectionSize(GD_CAD->fontMetrics().height() + 4);
    GD_CAD->horizontalHeader()->setStretchLastSection(true);
    QPalette pal = GD_CAD->palette();
    pal.setColor(QPalette::Base, kCorGrade);
    GD_CAD->setPalette(pal);
    // The model reads the data set directly, and followSelection ties the grid's row to the data
    // set's current record, which is the one the editor and the deletion act on.
    DS_CAD = new DataSetModel(&QR_CAD, GD_CAD);
    GD_CAD->setModel(DS_CAD);
    DS_CAD->followSelection(GD_CAD);
    // The grid stands under the tool strip from the start, empty until its rows are read.
    GD_CAD->setContextMenuPolicy(Qt::CustomContextMenu);

    MN_CAD = new QMenu(this);
    MN_CAD->setObjectName(QStringLiteral("MN_CAD"));
    MN_NOV = item(MN_CAD, "MN_NOV", QStringLiteral("Novo"), QKeySequence(Qt::Key_F3));
    MN_EDT = item(MN_CAD, "MN_EDT", QStringLiteral("Editar"), QKeySequence(Qt::Key_F2));
    MN_EXC = item(MN_CAD, "MN_EXC", QStringLiteral("Excluir"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    MN_FIL = item(MN_CAD, "MN_FIL", QStringLiteral("Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F));
    MN_IMP = item(MN_CAD, "MN_IMP", QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P));
    MN_ATU = item(MN_CAD, "MN_ATU", QStringLiteral("Atualizar"), QKeySequence(Qt::Key_F5));
    for (QAction *a : MN_CAD->actions())
        a->setShortcutContext(Qt::WidgetShortcut);   // the window's keys handle them
    // The menu copies the button states just before it opens, so HabilitaBotoes needs to maintain
    // the buttons alone.
    connect(MN_CAD, &QMenu::aboutToShow, this, [this] {
        MN_NOV->setEnabled(BT_NOV->isEnabled());
        MN_EXC->setEnabled(BT_EXC->isEnabled());
        MN_EDT->setEnabled(BT_EDT->isEnabled());
        MN_IMP->setEnabled(BT_IMP->isEnabled());
        MN_ATU->setEnabled(BT_ATU->isEnabled());
    });
    connect(GD_CAD, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MN_CAD->popup(GD_CAD->viewport()->mapToGlobal(p)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PN_TOL);
    layout->addWidget(GD_CAD, 1);

    connect(BT_NOV, &QToolButton::clicked, this, &TFR_CADMDI::BT_NOVClick);
    connect(BT_EDT, &QToolButton::clicked, this, &TFR_CADMDI::BT_EDTClick);
    connect(BT_EXC, &QToolButton::clicked, this, &TFR_CADMDI::BT_EXCClick);
    connect(BT_ATU, &QToolButton::clicked, this, &TFR_CADMDI::BT_ATUClick);
    connect(BT_IMP, &QToolButton::clicked, this, &TFR_CADMDI::BT_IMPClick);
    connect(MN_NOV, &QAction::triggered, this, &TFR_CADMDI::BT_NOVClick);
    connect(MN_EDT, &QAction::triggered, this, &TFR_CADMDI::BT_EDTClick);
    connect(MN_EXC, &QAction::triggered, this, &TFR_CADMDI::BT_EXCClick);
    connect(MN_IMP, &QAction::triggered, this, &TFR_CADMDI::BT_IMPClick);
    connect(MN_ATU, &QAction::triggered, this, &TFR_CADMDI::BT_ATUClick);
    connect(GD_CAD, &QAbstractItemView::doubleClicked, this, &TFR_CADMDI::BT_EDTClick);
    connect(&QR_CAD, &DataSet::stateChanged, this, [this] { HabilitaBotoes(); });
    // The hook is looked up at each opening, so it can be assigned after the window is
    // constructed.
    connect(&QR_CAD, &DataSet::opened, this, [this] {
        if (AposAbrir)
            AposAbrir();
    });

    // Inside a constructor these two calls reach this class's own versions even when a derived
    // window is being built; TFR_CADCMB therefore corrects both results in its own constructor.
    DefineRelatorio();
    HabilitaBotoes();
    resize(420, 300);
}

TFR_CADMDI::~TFR_CADMDI()
{
    janelasVivas().erase(this);
    // The definition was given a pointer to QR_CAD, so it is released while the data set still
    // exists.
    DefTab.reset();
}

// Compares addresses without dereferencing, so it can be asked about a window that has since been
// destroyed. A null pointer gives false.
bool TFR_CADMDI::Vivo(const TFR_CADMDI *janela)
{
    return janelasVivas().count(janela) > 0;
}

// Opens the editor for operation 0 (insertion), 1 (alteration) or 2 (deletion), after the right
// registered under ChaveCadastro is confirmed. The editor takes this window as owner and so works
// on its data set and definition; being a local object, it cancels an unfinished edit when it goes
// out of scope.
void TFR_CADMDI::ExecutaOperacao(int operacao)
{
    if (!fgVerificaPermissaoCadastro(ChaveCadastro, true))
        return;
    TFR_CADMOD editor(this);
    editor.ChaveJanela = ChaveCadastro;
    editor.Operacao = operacao;
    editor.exec();
    HabilitaBotoes();
}

// The click handlers and the context menu rely on the states set here. Insertion needs an open
// data set; editing, deleting and printing also need at least one row.
void TFR_CADMDI::HabilitaBotoes()
{
    const bool aberto = QR_CAD.active();
    BT_NOV->setEnabled(aberto);
    BT_EXC->setEnabled(aberto && QR_CAD.recordCount() > 0);
    BT_EDT->setEnabled(BT_EXC->isEnabled());
    // A window without a report class has nothing to print.
    BT_IMP->setEnabled(BT_EXC->isEnabled() && ClasseRelatorio != nullptr);
}

void TFR_CADMDI::AtualizaConsulta()
{
    GD_CAD->setUpdatesEnabled(false);
    // The guard turns painting on again even if reopening the table throws; otherwise the grid
    // would stay frozen.
    const auto mostra = qScopeGuard([this] { GD_CAD->setUpdatesEnabled(true); });
    DefTab->ReabreTabela();
    HabilitaBotoes();
    GD_CAD->resizeColumnsToContents();
    GD_CAD->setFocus();
}

void TFR_CADMDI::DefineRelatorio()
{
    // A report is created at the time of printing, with this window as owner, because
    // MontaRelatorio takes the columns and rows from it.
    ClasseRelatorio = [](TFR_CADMDI *dono) { return std::make_unique<TRE_Rel>(dono); };
}

void TFR_CADMDI::BT_NOVClick()
{
    // FormKeyDown, Enter and double click reach these handlers without passing through the button,
    // so the button's state is tested again here and in the handlers that follow.
    if (BT_NOV->isEnabled())
        ExecutaOperacao(0);
}

void TFR_CADMDI::BT_EDTClick()
{
    if (BT_EDT->isEnabled())
        ExecutaOperacao(1);
}

void TFR_CADMDI::BT_EXCClick()
{
    if (BT_EXC->isEnabled())
        ExecutaOperacao(2);
}

void TFR_CADMDI::BT_ATUClick()
{
    if (BT_ATU->isEnabled())
        AtualizaConsulta();
}

// Returns a report with columns and title but without the logo, or null if the window has no
// report class. The title "Relação de " plus the definition's title goes both to the report object
// and to its engine, whose header prints it.
std::unique_ptr<TRE_Rel> TFR_CADMDI::MontaImpressao()
{
    if (!ClasseRelatorio)
        return nullptr;
    std::unique_ptr<TRE_Rel> rel = ClasseRelatorio(this);
    rel->MontaRelatorio();
    rel->Titulo = QStringLiteral("Relação de ") + DefTab->Titulo;
    rel->RR_REL.title = rel->Titulo;
    return rel;
}

void TFR_CADMDI::BT_IMPClick()
{
    if (!BT_IMP->isEnabled())
        return;
    GD_CAD->setUpdatesEnabled(false);
    try {
        if (std::unique_ptr<TRE_Rel> rel = MontaImpressao()) {
            rel->CarregaLogomarca();
            rel->RR_REL.preview(this);
        }
    } catch (const std::exception &e) {
        fgMostraMensagem(QString::fromUtf8(e.what()), windowTitle(), 3);
    }
    // The report was given the grid's own data set, so the list is left on its first row
    // afterwards.
    QR_CAD.first();
    GD_CAD->setUpdatesEnabled(true);
    GD_CAD->setFocus();
}

// Returns true when the key was dealt with, and passes the rest to the base window.
bool TFR_CADMDI::FormKeyDown(QKeyEvent *e)
{
    // Masking drops the keypad flag, so Enter and Delete on the numeric keypad compare like the
    // main keys.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = m == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F1:
        return true;                               // help context 3: the help file is not shipped
    case Qt::Key_F3:
        BT_NOVClick();
        return true;
    case Qt::Key_F2:
        BT_EDTClick();
        return true;
    case Qt::Key_F5:
        BT_ATUClick();
        return true;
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
        // Enter edits while the grid has the focus; elsewhere, in a combo for instance, it keeps
        // its usual meaning.
        if (m == Qt::NoModifier && GD_CAD->hasFocus()) {
            BT_EDTClick();
            return true;
        }
        break;
    default:
        break;
    }
    // Keys meant for a combo's F12 reach it before the window's.
    return TFR_MDIFIL::FormKeyDown(e);
}

// Estimates the width that shows all visible columns in full, counting characters by the width of
// '&'.
int TFR_CADMDI::LarguraNecessaria() const
{
    const QFontMetrics fm(font());
    const int e = fm.horizontalAdvance(u'&');
    int largura = 0;
    for (const DataSetField &f : QR_CAD.fields()) {
        if (!f.visible)
            continue;
        // A column takes the larger of its data size (10 if unknown) and its title. With an
        // 8-pixel '&', size 40 gives 8 * 40 + 10 = 330, and an unsized field with a short title
        // gives 90.
        largura += e * std::max(f.size > 0 ? f.size : 10, int(f.displayLabel().trimmed().size())) + 10;
        if (f.lookup)
            largura += larguraBarraRolagem(this);
    }
    return largura + 2 * 2 + 33;
}

// The size is worked out at the first show; later shows keep what the user has set. A size hook,
// when assigned, takes the place of the width calculation.
void TFR_CADMDI::FormShow()
{
    setWindowTitle(DefTab->Titulo);
    if (m_mostrado)
        return TFR_MDIFIL::FormShow();
    m_mostrado = true;
    if (AjustaTamanho) {
        AjustaTamanho(*this);
        return;
    }
    const int tela = screen() ? screen()->availableGeometry().width() : 1024;
    // The window grows but does not shrink, and stays 33 pixels below the screen's width. On a
    // 1024-pixel screen a 420-pixel window that needs 457 becomes 457, and one that needs 2000
    // becomes 991.
    resize(std::max(width(), std::min(LarguraNecessaria(), tela - 33)), height());
    TFR_MDIFIL::FormShow();
}

// ---- TFR_CADCMB -------------------------------------------------------------------------

TFR_CADCMB::TFR_CADCMB(QWidget *owner) : TFR_CADMDI(owner)
{
    setObjectName(QStringLiteral("FR_CADCMB"));
    setWindowTitle(QStringLiteral("Cadastro com ComboBox"));
    // The combos live in the tool strip, starting right below the buttons.
    ListaCombos = std::make_unique<TListaCombo>(PN_TOL, kAlturaPainel, 8, this);
    ListaCombos->AoMudar = [this](int k, const QString &condicao) { ComboMudou(k, condicao); };
    // Undoes the standard report that the base constructor assigned, and the next call brings the
    // print button in line.
    ClasseRelatorio = nullptr;
    HabilitaBotoes();
}

int TFR_CADCMB::AdicionaCombo(const QString &tabela, const QString &campoChave, TRotinaCadastro cadastro,
                              const QString &rotulo, const QString &campoLista)
{
    return ListaCombos->Adiciona(tabela, campoChave, std::move(cadastro), rotulo, campoLista);
}

int TFR_CADCMB::PegaCombosPorLinha() const
{
    return ListaCombos->CombosPorLinha;
}

// To be set before the first show: FormShow measures the strip's height once and does not adjust
// it afterwards.
void TFR_CADCMB::DefineCombosPorLinha(int n)
{
    ListaCombos->CombosPorLinha = n;
    ListaCombos->Organiza();
}

void TFR_CADCMB::CarregaCombos()
{
    ListaCombos->CarregaTodos();
}

// Refreshing needs a key from combo 0, since that key is the table's condition. The pointer test
// covers calls made before the combo list exists.
void TFR_CADCMB::HabilitaBotoes()
{
    TFR_CADMDI::HabilitaBotoes();
    BT_ATU->setEnabled(ListaCombos && ListaCombos->Conta() > 0 && ListaCombos->Item(0).Selecionado());
}

// Rebuilds the condition from combo 0, for example "K = 12" for key column K. The list is cleared
// first, or the conditions of earlier choices would pile up; this also drops conditions put there
// by other code.
void TFR_CADCMB::AtualizaConsulta()
{
    DefTab->Condicoes.clear();
    if (ListaCombos->Conta() > 0) {
        const TRegCombo &r = ListaCombos->Item(0);
        if (r.Selecionado())
            DefTab->Condicoes << r.CampoChave + QStringLiteral(" = ") + QString::number(r.ChaveSelecionada());
    }
    TFR_CADMDI::AtualizaConsulta();
}

void TFR_CADCMB::DefineRelatorio()
{
    ClasseRelatorio = nullptr;
}

// A choice in combo 0 rereads the table. A change higher up closes it, because its rows belong to
// the former choice; if the cascade then selects a row in combo 0 by itself, this is called again
// with k = 0 and the table is opened.
void TFR_CADCMB::ComboMudou(int k, const QString &condicao)
{
    // Comes first because the test on BT_ATU below depends on the state it sets.
    HabilitaBotoes();
    if (k == 0) {
        if (!condicao.isEmpty() && BT_ATU->isEnabled())
            AtualizaConsulta();
        else {
            // The grid stays in place, empty until a choice.
            QR_CAD.close();
            HabilitaBotoes();
        }
    } else {
        QR_CAD.close();
        HabilitaBotoes();
    }
}

void TFR_CADCMB::FormShow()
{
    // A height of 0 marks the first show. Two rows of 42-pixel cells give 34 + 84 + 5 = 123 pixels
    // of strip.
    if (m_alturaPainel == 0 && ListaCombos->Conta() > 0) {
        const QSize blocos = ListaCombos->Organiza();
        m_alturaPainel = kAlturaPainel + blocos.height() + 5;
        PN_TOL->setFixedHeight(m_alturaPainel);
        resize(std::max(width(), blocos.width() + 16), height());
    }
    TFR_CADMDI::FormShow();
}

// ---- TFR_CADMOD -------------------------------------------------------------------------

TFR_CADMOD::TFR_CADMOD(TFR_CADMDI *owner)
    : QDialog(owner ? owner->window() : nullptr), QR_CAD(QStringLiteral("VELMARO")), m_lista(owner)
{
    setObjectName(QStringLiteral("FR_CADMOD"));
    setWindowTitle(QStringLiteral("Cadastramento"));
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    QR_CAD.setObjectName(QStringLiteral("QR_CAD"));
    // With an owner the editor borrows the list's data set and definition; without one it has its
    // own pair, and the caller has to declare the table on Def before showing it.
    if (owner) {
        Dados = &owner->QR_CAD;
        Def = owner->DefTab.get();
    } else {
        m_defPropria = std::make_unique<TDefTab>(&QR_CAD);
        Dados = &QR_CAD;
        Def = m_defPropria.get();
    }

    PN_OPE = new QLabel(this);
    PN_OPE->setObjectName(QStringLiteral("PN_OPE"));
    PN_OPE->setAlignment(Qt::AlignCenter);
    PN_OPE->setFrameShape(QFrame::StyledPanel);
    QFont negrito = PN_OPE->font();
    negrito.setBold(true);
    PN_OPE->setFont(negrito);
    PN_OPE->setMinimumHeight(24);

    PN_DET = new QFrame(this);
    PN_DET->setObjectName(QStringLiteral("PN_DET"));
    PN_DET->setFrameShape(QFrame::StyledPanel);
    PN_DET->setMinimumHeight(80);

    PN_BOT = new QFrame(this);
    PN_BOT->setObjectName(QStringLiteral("PN_BOT"));
    BT_OK = new QPushButton(QStringLiteral("&OK"), PN_BOT);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setToolTip(QStringLiteral("Confirma operação"));
    BT_GRV = new QPushButton(QStringLiteral("&Gravar"), PN_BOT);
    BT_GRV->setObjectName(QStringLiteral("BT_GRV"));
    BT_GRV->setToolTip(QStringLiteral("Grava e Continua"));
    BT_GRV->setEnabled(false);
    BT_CAN = new QPushButton(QStringLiteral("&Cancelar"), PN_BOT);
    BT_CAN->setObjectName(QStringLiteral("BT_CAN"));
    BT_CAN->setToolTip(QStringLiteral("Cancela a operação"));
    // Enter moves between the fields here, so no button may claim it by becoming the automatic
    // default.
    for (QPushButton *b : {BT_OK, BT_GRV, BT_CAN})
        b->setAutoDefault(false);
    auto *botoes = new QHBoxLayout(PN_BOT);
    botoes->addStretch();
    botoes->addWidget(BT_OK);
    botoes->addWidget(BT_GRV);
    botoes->addWidget(BT_CAN);
    botoes->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PN_OPE);
    layout->addWidget(PN_DET, 1);
    layout->addWidget(PN_BOT);

    connect(BT_OK, &QPushButton::clicked, this, &TFR_CADMOD::BT_OKClick);
    connect(BT_GRV, &QPushButton::clicked, this, &TFR_CADMOD::BT_GRVClick);
    connect(BT_CAN, &QPushButton::clicked, this, &TFR_CADMOD::BT_CANClick);
}

// Covers the ways of closing that do not go through Cancelar: a borrowed data set must not be left
// in edit state for the list.
TFR_CADMOD::~TFR_CADMOD()
{
    if (Dados && (Dados->state() == DataSet::State::Edit || Dados->state() == DataSet::State::Insert))
        Dados->cancel();
}

// `campo` is an index into the data set's fields, not a position on screen. Hidden fields have no
// editor and give null.
QWidget *TFR_CADMOD::Editor(int campo) const
{
    for (const auto &[indice, editor] : m_editores)
        if (indice == campo)
            return editor;
    return nullptr;
}

// The fields are built at the first show instead of in the constructor, since the operation and
// the table definition are assigned in between.
void TFR_CADMOD::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_montado) {
        m_montado = true;
        FormShow();
    }
}

// Enter goes to the next field unless Ctrl is held or a button has the focus. Escape goes through
// BT_CANClick, so the pending edit is cancelled before the dialog closes.
void TFR_CADMOD::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::ControlModifier)
        && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        BT_CANClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFR_CADMOD::FormShow()
{
    BT_GRV->setEnabled(Operacao == 0);
    // An insertion starts a new row; alteration and deletion use the row that is current when the
    // dialog opens.
    if (Operacao == 0) {
        Dados->last();
        Dados->append();
    }
    PN_OPE->setText(Operacao == 0   ? QStringLiteral("Inclusão")
                    : Operacao == 1 ? QStringLiteral("Alteração")
                                    : QStringLiteral("Clique OK para confirmar Exclusão"));

    m_binder = new DataSetBinder(Dados, this);
    const bool exclusao = Operacao == 2;
    const QFontMetrics fm(font());
    const int a = fm.horizontalAdvance(u'A');

    // Labels, one row per visible field.
    QVector<QLabel *> rotulos;
    int larguraRotulo = 0;
    int topo = 15;
    const DataSetFields &campos = Dados->fields();
    QVector<int> visiveis;
    for (int i = 0; i < campos.count(); ++i) {
        if (!campos[i].visible)
            continue;
        auto *l = new QLabel(campos[i].displayLabel(), PN_DET);
        l->setObjectName(QStringLiteral("lbl") + campos[i].name);
        l->adjustSize();
        l->move(5, topo);
        l->show();
        rotulos << l;
        visiveis << i;
        larguraRotulo = std::max(larguraRotulo, l->width());
        // Label rows start at y = 15 and advance by at least 31 pixels: 15, 46, 77 for labels up
        // to 21 high.
        topo += std::max(l->height(), 21) + 10;
    }

    // Editors beside them.
    int larguraEditor = 0;
    QPalette somenteLeitura = palette();
    somenteLeitura.setColor(QPalette::Base, palette().color(QPalette::Button));
    somenteLeitura.setColor(QPalette::Text, QColor(0x80, 0, 0));
    // A second pass, because the editors' left edge depends on the widest label, known once all of
    // them are made.
    for (int n = 0; n < visiveis.size(); ++n) {
        const int i = visiveis[n];
        const DataSetField &f = campos[i];
        // A lookup shows a name whose length its data set may not know.
        const int tamanho = f.size > 0 ? std::min(f.size, 60) : f.lookup ? 30 : 12;
        QWidget *editor = nullptr;
        if (f.lookup && f.lookupDataSet) {
            auto *c = new QComboBox(PN_DET);
            DataSet *ds = f.lookupDataSet;
            const QString chave = f.lookupKeyFields.section(u';', 0, 0);
            const int ci = ds->fields().indexOf(chave);
            const int ri = ds->fields().indexOf(f.lookupResultField);
            // The combo shows the result column and carries the key as item data. It stays empty
            // if either column is not found in the lookup data set, which has to be open by now.
            for (int row = 0; ci >= 0 && ri >= 0 && row < ds->recordCount(); ++row)
                c->addItem(ds->rowText(row, ri), ds->rowValue(row, ci).toInt());
            c->setFixedWidth(a * tamanho + 8 + larguraBarraRolagem(c));
            // Bound to the record's key field and not to the lookup field, whose text is merely
            // derived from that key.
            m_binder->bind(c, f.keyFields.section(u';', 0, 0));
            c->setEnabled(!exclusao);
            editor = c;
        } else {
            auto *e = new QLineEdit(PN_DET);
            // The width stops at 60 characters while the maximum length below follows the real
            // column size. With a 6-pixel A, 40 characters give 6 * 40 + 8 = 248 pixels.
            e->setFixedWidth(a * tamanho + 8);
            if (f.type == FieldType::String) {
                if (f.size > 0)
                    e->setMaxLength(f.size);
                fgEditaEmMaiusculas(e);
            }
            m_binder->bind(e, f.name);
            if (exclusao) {
                e->setReadOnly(true);
                e->setPalette(somenteLeitura);
            }
            editor = e;
        }
        editor->setObjectName(QStringLiteral("edt") + f.name);
        editor->setProperty("Tag", i);
        editor->move(larguraRotulo + 10, rotulos[n]->y() - 3);
        editor->show();
        if (exclusao)
            editor->setPalette(somenteLeitura);
        larguraEditor = std::max(larguraEditor, editor->width());
        m_editores.push_back({i, editor});
    }
    PN_DET->setEnabled(!exclusao);

    const int largura = std::max(width(), larguraEditor + larguraRotulo + 20 + 20);
    PN_DET->setMinimumSize(larguraEditor + larguraRotulo + 30, topo + 5);
    resize(largura, sizeHint().height());
    // For a deletion Cancelar is the default and has the focus, so a hasty Enter does not remove
    // the record.
    if (exclusao) {
        BT_CAN->setDefault(true);
        BT_CAN->setFocus();
    } else {
        BT_OK->setDefault(false);
        if (!m_editores.isEmpty())
            m_editores.front().second->setFocus();
        else
            BT_OK->setFocus();
    }
    // Centred over the screen or the owner.
    if (QWidget *p = parentWidget())
        move(p->geometry().center() - rect().center());
}

// Saves in a fixed order: editors to fields, foreign key, required fields, key and post, then the
// reopening. False means nothing more is done and the dialog stays open.
bool TFR_CADMOD::Grava()
{
    // What the focused editor still holds goes to its field first.
    if (Operacao != 2 && m_binder && !m_binder->commit())
        return false;
    // Worked out before the attempt, since the data set's state may be different by the time an
    // error is reported.
    const int operacaoBanco = Operacao == 2 ? 2 : Dados->state() == DataSet::State::Insert ? 0 : 1;
    try {
        if (Operacao == 2) {
            // A row that other rows still use is kept, as the agency's database would keep it.
            if (Def->CampoChave)
                fgVerificaChaveEmUso(Def->Tabela, Def->CampoChave->name, Dados->value(Def->CampoChave->name));
            Dados->remove();
        } else if (Dados->state() == DataSet::State::Edit || Dados->state() == DataSet::State::Insert) {
            // The parent's key is written by code because its column need not be on screen. A
            // foreign key from the caller takes precedence over the selection in combo 0.
            if (!CampoEstrangeiro.isEmpty() && Dados->findField(CampoEstrangeiro))
                Dados->setValue(CampoEstrangeiro, ValorEstrangeiro);
            else if (m_lista && m_lista->ListaCombos && m_lista->ListaCombos->Conta() > 0) {
                const TRegCombo &r = m_lista->ListaCombos->Item(0);
                if (r.Selecionado() && Dados->findField(r.CampoChave))
                    Dados->setValue(r.CampoChave, r.ChaveSelecionada());
            }
            // The visible required fields (a lookup through its key).
            const DataSetFields &campos = Dados->fields();
            for (int i = 0; i < campos.count(); ++i) {
                const DataSetField &f = campos[i];
                // Hidden required fields are passed over: the user could not fill them in, and the
                // key, for one, may be assigned further down.
                if (!f.visible || !f.required)
                    continue;
                const QVariant v = f.lookup ? Dados->value(f.keyFields.section(u';', 0, 0)) : f.value;
                // Text made of blanks counts as missing. The data set stays in edit state, so the
                // user can complete the field and try again.
                if (v.isNull() || v.toString().trimmed().isEmpty()) {
                    fgMostraMensagem(QStringLiteral("Campo '") + f.displayLabel() + QStringLiteral("' é obrigatório"),
                                     windowTitle(), 3);
                    if (QWidget *e = Editor(i))
                        e->setFocus();
                    return false;
                }
            }
            if (Dados->state() == DataSet::State::Insert) {
                const QString chave = Def->CampoChave ? Def->CampoChave->name : QString();
                // With a generator the key is drawn at the moment of saving. mid(4, 3) passes the
                // fifth to seventh characters of the table name, so "ABCDEFGH" would give "EFG".
                if (!Def->Gerador.isEmpty() && !chave.isEmpty()) {
                    // A key another program takes at the same moment is followed by the next.
                    ChaveResultado = fgInsereComNovoIsn(Def->Tabela.mid(4, 3), [&](int isn) {
                        // Setting the key and posting stay together in the callback, so that a
                        // repeated attempt posts the row under its new key.
                        Dados->setValue(chave, isn);
                        Dados->post();
                    });
                } else {
                    if (!chave.isEmpty())
                        ChaveResultado = Dados->value(chave).toInt();
                    Dados->post();
                }
            } else {
                Dados->post();
            }
        }
    } catch (const std::exception &e) {
        erroGravacao(e, operacaoBanco);
        // After a refused deletion the list is read again, so the grid shows what the table really
        // holds.
        if (Operacao == 2 && m_lista)
            m_lista->DefTab->ReabreTabela();
        return false;
    }
    // Read before the data set is closed, because the altered record is found again by this key.
    const int atual = Def->CampoChave ? Dados->value(Def->CampoChave->name).toInt() : -1;
    Dados->close();
    Def->AbreTabela();
    // An insertion looks for the key just saved and an alteration for the remembered one; after a
    // deletion there is no record to return to.
    if (Def->CampoChave && Operacao != 2)
        Dados->locate(Def->CampoChave->name, Operacao == 0 ? ChaveResultado : atual);
    return true;
}

void TFR_CADMOD::BT_OKClick()
{
    // Moving the focus makes the field being typed in finish its editing, also when OK is
    // triggered by its keyboard shortcut.
    BT_OK->setFocus();
    if (!Grava())
        return;
    accept();
}

// Saves and at once starts another blank row with the dialog still open. ChaveResultado keeps the
// key of the last record saved.
void TFR_CADMOD::BT_GRVClick()
{
    if (Operacao != 0 || !Grava())
        return;
    Dados->last();
    Dados->append();
    if (!m_editores.isEmpty())
        m_editores.front().second->setFocus();
}

// Drops the pending row before closing. Records already saved with Gravar stay in the table.
void TFR_CADMOD::BT_CANClick()
{
    if (Dados->state() == DataSet::State::Edit || Dados->state() == DataSet::State::Insert)
        Dados->cancel();
    reject();
}

// ---- TRE_Rel ----------------------------------------------------------------------------

namespace {

// Column widths are measured in pixels at 96 per inch while the bands are laid out in millimetres:
// 100 pixels become about 26.5 mm.
constexpr double kMmPorPixel = 25.4 / 96.0;

double mm(double pixels)
{
    return pixels * kMmPorPixel;
}

} // namespace

// Sets up what does not depend on the data: page, header and footer. MontaRelatorio adds the
// columns later.
TRE_Rel::TRE_Rel(QWidget *owner) : m_owner(owner)
{
    RR_REL.pageSize = QPageSize(QPageSize::Letter);
    RR_REL.orientation = QPageLayout::Portrait;
    RR_REL.firstPageHeader = true;
    RR_REL.lastPageFooter = true;
    const double largura = RR_REL.pageSize.size(QPageSize::Millimeter).width() - RR_REL.margins.left()
                           - RR_REL.margins.right();

    m_cabecalho = &RR_REL.addBand(report::BandType::PageHeader, 24);
    m_cabecalho->addSystem({largura - 70, 0, 70, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em "),
                           Qt::AlignRight | Qt::AlignVCenter);
    QFont titulo(QStringLiteral("Arial"), 12);
    titulo.setBold(true);
    // The title keeps 35 mm free on both sides, so it stays centred and clear of the 30 mm logo.
    // Letter is 215.9 mm wide; with 10 mm margins the band has 195.9 and the title 125.9.
    m_cabecalho->addSystem({35, 8, largura - 70, 8}, report::SystemData::ReportTitle).font = titulo;
    m_cabecalho->addLine({0, 22, largura, 0});

    auto &rodape = RR_REL.addBand(report::BandType::PageFooter, 6);
    rodape.addSystem({0, 1, largura, 5}, report::SystemData::PageNumber, QStringLiteral("Página "), Qt::AlignCenter);
}

TRE_Rel::~TRE_Rel() = default;

// To be called before the preview. Without a picture the header keeps its height and the corner
// stays blank.
void TRE_Rel::CarregaLogomarca()
{
    fgCarregaLogomarca(QRImage1, 0);
    if (!QRImage1.picture.isNull() && m_cabecalho)
        m_cabecalho->addImage({0, 0, 30, 20}, QRImage1.picture, QRImage1.stretch).text = QStringLiteral("QRImage1");
}

// Adds the title and detail bands, one column per visible field, sized by the widest text among
// all loaded rows. Throws if the owner is gone or is not a list window; BT_IMPClick shows the
// message.
void TRE_Rel::MontaRelatorio()
{
    CursorEspera espera;
    auto *lista = qobject_cast<TFR_CADMDI *>(m_owner.data());
    if (!lista)
        throw std::runtime_error("Mensagem do RRel\rForm chamador não é um TFR_CADMDI");
    DataSet &ds = lista->QR_CAD;
    RR_REL.setDataSet(&ds);

    const QFont fonte = RR_REL.font;
    const QFontMetricsF fm(fonte);
    const DataSetFields &campos = ds.fields();
    // Indexed like the fields, so hidden ones keep a 0 that the second loop skips.
    QVector<double> maior(campos.count(), 0);
    for (int row = 0; row < ds.recordCount(); ++row)
        for (int i = 0; i < campos.count(); ++i)
            if (campos[i].visible)
                maior[i] = std::max(maior[i], fm.horizontalAdvance(ds.rowText(row, i)));

    auto &titulos = RR_REL.addBand(report::BandType::ColumnHeader, 6);
    QFont negrito = fonte;
    negrito.setBold(true);
    titulos.font = negrito;
    const QFontMetricsF fmTitulo(negrito);
    auto &detalhe = RR_REL.addBand(report::BandType::Detail, 5);
    double x = 8;
    for (int i = 0; i < campos.count(); ++i) {
        const DataSetField &f = campos[i];
        if (!f.visible)
            continue;
        // The title counts as well, measured in bold because it prints in bold. If the widest text
        // is 100 pixels and the title 60, the first column starts at 8, its box is 102 wide and
        // the next column starts at 8 + 100 + 8 = 116.
        const double largura = std::max(maior[i], fmTitulo.horizontalAdvance(f.displayLabel()));
        titulos.addLabel({mm(x), 0, mm(largura + 2), 5}, f.displayLabel());
        detalhe.addField({mm(x + 1), 0, mm(largura + 2), 5}, f.name);
        x += largura + 8;
    }
}
