/*
 * Tests the search window in its two roles, a browser inside an MDI area and a modal picker that
 * returns records, together with the window that lists the items sent. Small heirs over TAB_PAI
 * supply a query, one criterion and handlers that log their calls. ShowModal and Escolhe block
 * until the picker ends, so those tests first queue a zero timer whose lambda acts as the user
 * inside the modal loop. The classes with Q_OBJECT live in this source, which is why its moc
 * output is included at the end.
 */
#include "support/db_fixture.h"

#include "core/forms/base_forms.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QScreen>
#include <QTabBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A country sent back by the search below.
struct TRegPai : TRegistroEnviado
{
    // Key and text are copied into the record, so it stays valid after the query moves to another
    // row or closes.
    TRegPai(int isn, QString nome) : isn(isn), nome(std::move(nome)) {}
    int Chave() const override { return isn; }
    QString TextoItemEnviado() const override { return nome; }
    int isn;
    QString nome;
};

// An account line, as the account record writes it.
struct TRegTitulo : TRegistroEnviado
{
    // A fixed key, the same one given to the text function, whose nine-place padding is checked
    // further down.
    int Chave() const override { return 1234; }
    QString TextoItemEnviado() const override { return fgTextoItemTitulo(1234, QStringLiteral("ALUGUEL 03/2026")); }
};

// A record of a kind the items-sent window has no text for.
struct TRegOutro : TRegistroEnviado
{
    // TextoItemEnviado is deliberately not overridden: the inherited text is what gets tested, and
    // it must give an empty line.
    int Chave() const override { return 1; }
};

// A small search over TAB_PAI with a name criterion; counts its combos and handlers.
class TFR_LOCPAI : public TFR_LOC
{
    Q_OBJECT
public:
    // Without an owner the window is a browser for an MDI area; with one it is a modal picker.
    explicit TFR_LOCPAI(QWidget *owner = nullptr) : TFR_LOC(owner)
    {
        QR_LOC.sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI"));
        // Has to follow the assignment of the query text, because BT_ATUClick later appends its
        // WHERE to the SqlBase kept here.
        GuardaSqlBase();
        QR_LOC.addField(QStringLiteral("PAI_ISN"), FieldType::Integer, QStringLiteral("Código"), false);
        QR_LOC.addField(QStringLiteral("PAI_NOM"), FieldType::String, QStringLiteral("Nome"));
        edtNome = new QLineEdit(TS_NOM);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        // textEdited is raised by typing and not by setText, so tests that fill the criterion from
        // code emit it themselves.
        connect(edtNome, &QLineEdit::textEdited, this, &TFR_LOC::Change);
    }
    // Counts the calls, so a test can prove that repeated activations load the combos once.
    void CarregaCombos() override { ++combos; }
    // Runs the inherited step, then builds the query afresh from SqlBase, so a second search does
    // not pile one WHERE on another. The criterion is a prefix: "B" becomes B% and finds BRASIL
    // and BOLIVIA, while an empty one finds every row. Ordering by PAI_ISN gives tests fixed
    // positions: 0 BRASIL, 1 BOLIVIA, 2 CHILE.
    void BT_ATUClick() override
    {
        TFR_LOC::BT_ATUClick();
        QR_LOC.sql(SqlBase + QStringLiteral(" WHERE PAI_NOM LIKE :pNome ORDER BY PAI_ISN"));
        QR_LOC.param(QStringLiteral("pNome")) = edtNome->text() + u'%';
        AbreResultado();
        chamadas << QStringLiteral("ATU");
    }
    // These four only log their names, so a test sees which handler a key reached without any edit
    // or deletion taking place.
    void BT_IMPClick() override { chamadas << QStringLiteral("IMP"); }
    void BT_NOVClick() override { chamadas << QStringLiteral("NOV"); }
    void BT_EDTClick() override { chamadas << QStringLiteral("EDT"); }
    void BT_EXCClick() override { chamadas << QStringLiteral("EXC"); }
    // Sends the row the query stands on, so the caller must have run a search and moved to the
    // wanted row first.
    void Envia() { EnviaRegistro(std::make_unique<TRegPai>(QR_LOC.value(QStringLiteral("PAI_ISN")).toInt(),
                                                           QR_LOC.text(QStringLiteral("PAI_NOM")))); }

    QLineEdit *edtNome = nullptr;
    int combos = 0;
    QStringList chamadas;
};

// The same search as a picker with its own send button, named as the heir names it; the
// send refuses BOLIVIA with a message.
class TFR_LOCPAIENV : public TFR_LOCPAI
{
    Q_OBJECT
public:
    // The object name is a parameter because OK has to find the send button under either of the
    // names that heirs give it.
    TFR_LOCPAIENV(QWidget *owner, const char *nomeEnvio) : TFR_LOCPAI(owner)
    {
        enviar = new QPushButton(QStringLiteral("&Enviar"), PN_BOT);
        enviar->setObjectName(QLatin1String(nomeEnvio));
        PN_BOT->layout()->addWidget(enviar);
        PN_BOT->show();
        connect(enviar, &QPushButton::clicked, this, [this] {
            // Without an open, filled result there is no current row to send.
            if (!QR_LOC.active() || QR_LOC.isEmpty())
                return;
            if (QR_LOC.text(QStringLiteral("PAI_NOM")) == QStringLiteral("BOLIVIA")) {
                ui::showMessage(QStringLiteral("País bloqueado !!"), QStringLiteral("Envio cancelado !!"), ui::Icon::Error);
                // Leaves without sending, so after this OK must find that nothing was sent and
                // keep the picker open.
                return;
            }
            Envia();
        });
    }
    // Keeps the send button in step with OK. The null check covers calls made before the
    // constructor has created the button.
    void HabilitaBotoes() override
    {
        TFR_LOCPAI::HabilitaBotoes();
        if (enviar)
            enviar->setEnabled(BT_OK->isEnabled());
    }
    QPushButton *enviar = nullptr;
};

// Returns the lines in the order shown. A window that was never created and one that was cleared
// both give an empty list.
QStringList linhasEnviadas()
{
    QStringList out;
    if (!frmItemsEnviados)
        return out;
    for (int i = 0; i < frmItemsEnviados->lsvItemsEnviados->topLevelItemCount(); ++i)
        out << frmItemsEnviados->lsvItemsEnviados->topLevelItem(i)->text(0);
    return out;
}

} // namespace

// Seeds three countries, two of which start with B, so a search can return none, some or all of
// them.
class BaseFormsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'BRASIL')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (2, 'BOLIVIA')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (3, 'CHILE')"});
    }
    void TearDown() override
    {
        // The items window is a global and outlives the pickers; deleting it keeps the lines of
        // one test out of the next. Deleting a null pointer does nothing, so tests that never sent
        // anything need no special case.
        delete frmItemsEnviados;
        DbTest::TearDown();
    }
};

TEST_F(BaseFormsDbTest, ABrowserIsAnMdiChildAndLoadsItsCombosOnce)
{
    QMdiArea area;
    // Allocated with new because the window deletes itself on closing; on the stack it would be
    // destroyed twice.
    auto *janela = new TFR_LOCPAI;
    EXPECT_TRUE(janela->PertenceAplicacao());
    EXPECT_TRUE(janela->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Localização"));
    EXPECT_EQ(janela->ChaveJanela(), QStringLiteral("TFR_LOCPAI"));
    QMdiSubWindow *sub = area.addSubWindow(janela);
    // An activation waiting in the queue runs while the first one lets events through.
    QTimer::singleShot(0, janela, [janela] { janela->FormActivate(); });
    area.show();
    sub->show();
    // Adds three direct activations to the queued one and to any raised by showing the window; the
    // combos must still load once.
    for (int i = 0; i < 3; ++i)
        janela->FormActivate();
    EXPECT_EQ(janela->combos, 1);
    EXPECT_TRUE(TFR_MDIFIL::PosicaoDefinida());
    EXPECT_TRUE(janela->PN_BOT->isHidden());
    // The doubled ampersand is how Qt writes a literal one in a tab label, where a single one
    // would mark a shortcut.
    EXPECT_EQ(janela->PG_PAR->tabText(0), QStringLiteral("Nome && Dados básicos"));

    // A QPointer turns null when its object is destroyed, so it can be asked about the window
    // after the close.
    QPointer<TFR_LOCPAI> vigia(janela);
    QTest::keyClick(janela->edtNome, Qt::Key_Escape);          // Esc closes and frees a browser
    // Closing only schedules the deletion, and no event loop is running here to carry it out, so
    // the pending deletions are flushed by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull());
}

TEST_F(BaseFormsDbTest, ButtonsFollowTheResultsAndACriterionChangeClosesThem)
{
    TFR_LOCPAI janela;
    janela.show();
    // The buttons that need a row to work on. Search and New are left out because they stay
    // enabled without one.
    const QList<QWidget *> botoes = {janela.BT_IMP, janela.BT_EDT, janela.BT_EXC, janela.BT_OK};
    // The search with no match matters most: the query is open and the result panel shows, yet the
    // row buttons must stay disabled.
    const struct { const char *nome; int linhas; } casos[] = {{"X", 0}, {"B", 2}, {"", 3}};
    for (const auto &c : casos) {
        janela.edtNome->setText(QString::fromUtf8(c.nome));
        Q_EMIT janela.edtNome->textEdited(janela.edtNome->text());
        janela.BT_ATU->click();
        ASSERT_TRUE(janela.QR_LOC.active()) << c.nome;
        EXPECT_EQ(janela.GD_LOC->model()->rowCount(), c.linhas) << c.nome;
        EXPECT_FALSE(janela.PN_RES->isHidden());
        EXPECT_TRUE(janela.BT_ATU->isEnabled());
        for (QWidget *b : botoes)
            EXPECT_EQ(b->isEnabled(), c.linhas > 0) << c.nome << " " << b->objectName().toStdString();
    }
    // The signal alone is enough: a changed criterion makes the rows on screen out of date, so the
    // query closes and the panel hides.
    Q_EMIT janela.edtNome->textEdited(QStringLiteral("C"));
    EXPECT_FALSE(janela.QR_LOC.active());
    EXPECT_TRUE(janela.PN_RES->isHidden());
    for (QWidget *b : botoes)
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(janela.BT_NOV->isEnabled());
}

TEST_F(BaseFormsDbTest, KeysRunTheirHandlersWhetherOrNotTheButtonIsEnabled)
{
    TFR_LOCPAI janela;
    janela.show();
    const struct { Qt::Key tecla; Qt::KeyboardModifiers mods; const char *chamada; } casos[] = {
        {Qt::Key_F3, Qt::NoModifier, "NOV"},       {Qt::Key_F2, Qt::NoModifier, "EDT"},
        {Qt::Key_Delete, Qt::ControlModifier, "EXC"}, {Qt::Key_P, Qt::ControlModifier, "IMP"},
        {Qt::Key_Return, Qt::ControlModifier, "ATU"},
    };
    for (const auto &c : casos) {
        janela.chamadas.clear();
        // The key goes to the editor that would have the focus, not to the window, so the shortcut
        // must work while a criterion is being typed.
        QTest::keyClick(janela.edtNome, c.tecla, c.mods);
        // Comparing the whole list also catches a handler that runs twice for one key.
        EXPECT_EQ(janela.chamadas, QStringList{QString::fromUtf8(c.chamada)}) << c.chamada;
    }
    janela.chamadas.clear();
    // Without Ctrl the same two keys must edit the text and run no handler; the p ends up in the
    // field.
    QTest::keyClick(janela.edtNome, Qt::Key_Delete);            // Del alone belongs to the editor
    QTest::keyClick(janela.edtNome, Qt::Key_P);
    EXPECT_TRUE(janela.chamadas.isEmpty());
    EXPECT_EQ(janela.edtNome->text(), QStringLiteral("p"));
}

TEST_F(BaseFormsDbTest, AModalPickReturnsItsRecordsInSendingOrderAndEscNone)
{
    // Having an owner is what turns the search into a picker, which also must not delete itself on
    // close, since it lives on the stack here.
    QWidget dono;
    {
        TFR_LOCPAI picker(&dono);
        EXPECT_FALSE(picker.PertenceAplicacao());
        EXPECT_FALSE(picker.testAttribute(Qt::WA_DeleteOnClose));
        picker.PN_BOT->show();
        QTimer::singleShot(0, &picker, [&picker] {
            picker.BT_ATU->click();
            picker.QR_LOC.moveTo(2);
            picker.Envia();                                     // CHILE
            picker.QR_LOC.moveTo(0);
            picker.Envia();                                     // BRASIL
            // The third send repeats key 3, so two records come back: CHILE first, as sent,
            // although BRASIL comes first in the result.
            picker.QR_LOC.moveTo(2);
            picker.Envia();                                     // CHILE again: discarded
            picker.BT_OK->click();
        });
        const auto registros = picker.Escolhe();
        ASSERT_EQ(registros.size(), 2u);
        EXPECT_EQ(registros[0]->Chave(), 3);
        EXPECT_EQ(registros[1]->Chave(), 1);
        EXPECT_EQ(dynamic_cast<TRegPai *>(registros[1].get())->nome, QStringLiteral("BRASIL"));
        // The lines remain after Escolhe returns and go only when the picker is destroyed, hence
        // the inner block.
        EXPECT_EQ(linhasEnviadas(), (QStringList{QStringLiteral("CHILE"), QStringLiteral("BRASIL")}));
        EXPECT_TRUE(frmItemsEnviados->isVisible());
    }
    EXPECT_TRUE(linhasEnviadas().isEmpty());                    // the picker's end clears the window
    EXPECT_FALSE(frmItemsEnviados->isVisible());

    TFR_LOCPAI picker(&dono);
    QTimer::singleShot(0, &picker, [&picker] {
        picker.BT_ATU->click();
        picker.Envia();
        // A record has already been sent at this point; Esc must drop it and return an empty list.
        QTest::keyClick(picker.GD_LOC, Qt::Key_Escape);
    });
    EXPECT_TRUE(picker.Escolhe().empty());
    EXPECT_EQ(picker.ModalResult(), mrCancel);
}

TEST_F(BaseFormsDbTest, OkWithNothingSentSendsTheSelectedRowAsEnviarWould)
{
    struct Caso
    {
        const char *caso;
        const char *nomeEnvio;
        std::vector<int> enviadasAntes;    // rows sent with the button before OK
        int selecionada;                   // the row selected when OK is pressed
        std::vector<int> chaves;           // what the caller gets
    };
    // Row positions start at 0 and keys at 1, so selecting row 2 yields key 3. In the last case
    // row 0 is sent with the button and row 2 is then selected, and OK returns key 1 alone.
    const Caso casos[] = {
        {"the row selected, OK alone", "BT_ENV", {}, 2, {3}},
        {"a contract search's send button", "bbtEnviar", {}, 0, {1}},
        {"something sent: OK sends nothing more", "BT_ENV", {0}, 2, {1}},
    };
    QWidget dono;
    for (const Caso &c : casos) {
        // Held by pointer so that the picker can be destroyed within the round, before the items
        // window is checked.
        auto picker_ = std::make_unique<TFR_LOCPAIENV>(&dono, c.nomeEnvio);
        TFR_LOCPAIENV &picker = *picker_;
        // Capturing by reference works because Escolhe runs the lambda before this round's
        // variables go out of scope.
        QTimer::singleShot(0, &picker, [&] {
            picker.BT_ATU->click();
            for (int linha : c.enviadasAntes) {
                picker.GD_LOC->selectRow(linha);
                picker.enviar->click();
            }
            picker.GD_LOC->selectRow(c.selecionada);
            picker.BT_OK->click();
        });
        const auto registros = picker.Escolhe();
        EXPECT_EQ(picker.ModalResult(), mrOk) << c.caso;
        std::vector<int> chaves;
        for (const auto &r : registros)
            chaves.push_back(r->Chave());
        EXPECT_EQ(chaves, c.chaves) << c.caso;
        picker_.reset();
        EXPECT_TRUE(linhasEnviadas().isEmpty()) << c.caso;      // the picker's end clears the window
    }
}

TEST_F(BaseFormsDbTest, OkOnARowTheSendRefusesKeepsThePickerOpen)
{
    QWidget dono;
    TFR_LOCPAIENV picker(&dono, "BT_ENV");
    // Noted inside the modal loop, because by the time Escolhe returns the picker has closed and
    // its visibility says nothing about the refusal.
    bool abertaAposRecusa = false;
    QTimer::singleShot(0, &picker, [&] {
        picker.BT_ATU->click();
        picker.GD_LOC->selectRow(1);                             // BOLIVIA: refused
        // OK tries the selected row as the send button would. BOLIVIA brings up the message and
        // sends nothing, so the picker stays; CHILE then goes through and is the only record
        // returned.
        picker.BT_OK->click();
        abertaAposRecusa = picker.isVisible();
        picker.GD_LOC->selectRow(2);
        picker.BT_OK->click();
    });
    const auto registros = picker.Escolhe();
    EXPECT_TRUE(abertaAposRecusa);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("País bloqueado !!"));
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_EQ(registros[0]->Chave(), 3);
}

TEST_F(BaseFormsDbTest, APickerOverASmallMainWindowKeepsTenRowsAfterTheSearch)
{
    // The main window as it opens, not maximised, well below the top of the screen; the
    // picker comes from a window over it and its criteria are tall.
    QMainWindow principal;
    principal.addToolBar(QStringLiteral("Ferramentas"))->addAction(QStringLiteral("X"));
    principal.statusBar()->showMessage(QStringLiteral("pronto"));
    principal.setCentralWidget(new QWidget);
    principal.setGeometry(20, 150, 760, 420);
    principal.show();
    QWidget dono(&principal, Qt::Window);
    dono.setGeometry(60, 200, 600, 300);
    dono.show();
    TFR_LOCPAI picker(&dono);
    // Tall criteria take height from the grid, so the picker has to grow after the search instead
    // of squeezing the rows.
    picker.TS_NOM->setMinimumHeight(150);
    QTimer::singleShot(0, &picker, [&] {
        const int antes = picker.height();
        picker.BT_ATU->click();
        // Lets the pending layout and resize events run, otherwise the sizes read below could be
        // those from before the search.
        QApplication::processEvents();
        EXPECT_GE(picker.height(), antes);
        const int linha = picker.GD_LOC->verticalHeader()->defaultSectionSize();
        // Measures the viewport, which leaves out the header and scroll bars, against ten rows of
        // the default height.
        EXPECT_GE(picker.GD_LOC->viewport()->height(), 10 * linha);
        EXPECT_TRUE(picker.screen()->availableGeometry().contains(picker.geometry()));
        // Ends the modal loop; without it ShowModal would not return and the test would hang.
        picker.SetModalResult(mrCancel);
    });
    EXPECT_EQ(picker.ShowModal(), mrCancel);
}

// Needs no database or window, since the position is worked out from the three rectangles alone.
TEST(PickerPlacement, CentredOverTheOwnerAndKeptInsideTheScreen)
{
    const QRect tela(0, 0, 1280, 770);
    struct Caso
    {
        const char *caso;
        QSize moldura;
        QRect dono;
        QPoint posicao;
    };
    // The frame is centred on its owner, then moved inside the screen. First case: 100 + (800 -
    // 600) / 2 = 200 and 100 + (600 - 400) / 2 = 200. Near the right edge, 1000 + (400 - 600) / 2
    // = 900 is cut to 1280 - 600 = 680. A frame 900 high cannot fit in 770, so its top is put at 0
    // and the bottom runs over.
    const Caso casos[] = {
        {"over its owner", {600, 400}, {100, 100, 800, 600}, {200, 200}},
        {"without an owner, over the screen", {600, 400}, {}, {340, 185}},
        {"an owner near the right edge", {600, 400}, {1000, 100, 400, 300}, {680, 50}},
        {"an owner near the top left", {600, 400}, {-50, -20, 200, 100}, {0, 0}},
        {"taller than the screen: from the top", {600, 900}, {100, 100, 800, 600}, {200, 0}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(fgPosicaoSeletor(c.moldura, c.dono, tela), c.posicao) << c.caso;
}

TEST_F(BaseFormsDbTest, APickerFocusesItsFirstFilterAndOpensOverItsOwnerWithRoomForTenRows)
{
    QWidget dono;
    dono.setGeometry(40, 40, 700, 500);
    dono.show();
    TFR_LOCPAI picker(&dono);
    // A second editor on the page: the first in tab order takes the focus.
    auto *outro = new QLineEdit(picker.TS_NOM);
    outro->move(0, 30);
    // Fixes the order explicitly, so the expected focus rests on tab order and not on which editor
    // was created first.
    QWidget::setTabOrder(picker.edtNome, outro);
    QTimer::singleShot(0, &picker, [&] {
        EXPECT_EQ(picker.focusWidget(), picker.edtNome);
        const QRect tela = picker.screen()->availableGeometry();
        EXPECT_TRUE(tela.contains(picker.geometry())) << "inside the screen";
        // Over its owner when the screen has the room.
        const QPoint esperado = fgPosicaoSeletor(picker.frameGeometry().size(), dono.frameGeometry(), tela);
        // Allows 40 pixels in all, horizontal and vertical distance added, between the real place
        // and the computed one.
        EXPECT_LE((picker.frameGeometry().topLeft() - esperado).manhattanLength(), 40);
        // Every criteria tab without scroll arrows.
        EXPECT_GE(picker.PG_PAR->tabBar()->width(), picker.PG_PAR->tabBar()->sizeHint().width());
        // After a search, ten rows of the result show.
        picker.BT_ATU->click();
        QApplication::processEvents();
        const int linha = picker.GD_LOC->verticalHeader()->defaultSectionSize();
        EXPECT_GE(picker.GD_LOC->viewport()->height(), 10 * linha);
        picker.SetModalResult(mrCancel);
    });
    EXPECT_EQ(picker.ShowModal(), mrCancel);
}

TEST_F(BaseFormsDbTest, ItemsSentLinesOfEachRecordKind)
{
    // The records are temporaries that end with each statement, so their text has to be taken
    // during the call. No picker is involved: the first call must bring up the window by itself.
    fgAdicionaItemEnviado(TRegPai(7, QStringLiteral("ARGENTINA")));
    fgAdicionaItemEnviado(TRegTitulo());
    fgAdicionaItemEnviado(TRegOutro());
    // Key 1234 is padded to nine places, 000001234, and the cheque number 42 below becomes
    // 000000042. The record without a text still gets a line, an empty one.
    EXPECT_EQ(linhasEnviadas(), (QStringList{QStringLiteral("ARGENTINA"), QStringLiteral("Titulo: 000001234 - ALUGUEL 03/2026"),
                                             QString()}));
    EXPECT_EQ(fgTextoItemCheque(42, QStringLiteral("BANCO")), QStringLiteral("No 000000042 - BANCO"));
    EXPECT_EQ(frmItemsEnviados->windowTitle(), QStringLiteral("Items Enviados"));
    EXPECT_TRUE(frmItemsEnviados->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(frmItemsEnviados->lsvItemsEnviados->headerItem()->text(0), QStringLiteral("Descrição"));
    EXPECT_EQ(frmItemsEnviados->lsvItemsEnviados->columnWidth(0), 380);
    // Closing the window also clears its lines, so the next round of sending starts from an empty
    // list.
    fgFechaItensEnviados();
    EXPECT_TRUE(linhasEnviadas().isEmpty());
}

#include "base_forms_db_test.moc"
