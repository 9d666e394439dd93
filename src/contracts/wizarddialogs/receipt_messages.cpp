/*
 * Lists the rows of TAB_MSG, edits them through a small modal editor and sends them to the
 * contract wizard. The search opens the whole table when first activated and again after a change
 * is stored or a row deleted. abreCadastro fills the editor's public fields, runs it and reports
 * whether anything was stored. Both storing buttons of the editor go through grava, which inserts
 * or updates according to Modo. A sent message goes to gMensagensEnviadas, which refuses a key it
 * already holds and is shared by every instance of the search, and to the items-sent window.
 */
#include "contracts/wizarddialogs/receipt_messages.h"

#include "contracts/wizarddialogs/sent_line.h"
#include "core/services/key_usage.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_grid.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTamanhoMensagem = 60;       // the editor's limit
constexpr int kColunaMensagem = 50;        // characters the search shows
} // namespace

// ---------------------------------------------------------------------------------------
// The search.

TFrmConsultaMensagensRecibos::TFrmConsultaMensagensRecibos(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("FrmConsultaMensagensRecibos"));
    setWindowTitle(QStringLiteral("Consulta de Mensagens "));
    gMensagensEnviadas.clear();

    QR_LOC.sql(QStringLiteral("Select * from TAB_MSG Order By MSG_DES"));
    GuardaSqlBase();
    QR_LOC.addField(QStringLiteral("MSG_ISN"), FieldType::Integer, QStringLiteral("Código"), false);
    QR_LOC.addField(QStringLiteral("MSG_DES"), FieldType::String, QStringLiteral("Mensagem"));
    GD_LOC->horizontalHeader()->setStretchLastSection(true);
    // Half the width of 50 capital Ms plus 40 pixels for the frame and scroll bar: with an M of 10
    // pixels, 500 / 2 + 40 = 290. Ordinary text is much narrower than a row of Ms, hence the half.
    GD_LOC->setMinimumWidth(GD_LOC->fontMetrics().horizontalAdvance(QString(kColunaMensagem, u'M')) / 2 + 40);
    // The messages have no criteria: the list is all of them.
    PN_PAR->hide();
    BT_IMP->hide();
    BT_ATU->setToolTip(QStringLiteral("Atualiza a lista"));
    BT_NOV->setToolTip(QStringLiteral("&Novo (F3)"));
    BT_EDT->setToolTip(QStringLiteral("&Editar (F2)"));
    BT_EXC->setToolTip(QStringLiteral("E&xcluir (Ctrl+Del)"));

    BT_ENV = fgCriaBotaoEnviar(*this, QStringLiteral("&Enviar"));
    connect(BT_ENV, &QPushButton::clicked, this, [this] { BT_ENVClick(); });

    pmnMensagens = new QMenu(this);
    pmnMensagens->setObjectName(QStringLiteral("pmnMensagens"));
    mniNovo = pmnMensagens->addAction(QStringLiteral("&Novo"), this, [this] { BT_NOVClick(); });
    mniNovo->setObjectName(QStringLiteral("mniNovo"));
    mniNovo->setShortcut(QKeySequence(Qt::Key_F3));
    mniEditar = pmnMensagens->addAction(QStringLiteral("&Editar"), this, [this] { BT_EDTClick(); });
    mniEditar->setObjectName(QStringLiteral("mniEditar"));
    mniEditar->setShortcut(QKeySequence(Qt::Key_F2));
    mniExcluir = pmnMensagens->addAction(QStringLiteral("E&xcluir"), this, [this] { BT_EXCClick(); });
    mniExcluir->setObjectName(QStringLiteral("mniExcluir"));
    mniExcluir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pmnMensagens->addSeparator();
    mniEnviar = pmnMensagens->addAction(QStringLiteral("&Enviar"), this, [this] { BT_ENVClick(); });
    mniEnviar->setObjectName(QStringLiteral("mniEnviar"));
    // The shortcuts are there so that the menu shows the keys. Limited to the menu itself, they do
    // not compete with the same keys handled by the window, which Qt would treat as ambiguous.
    for (QAction *a : {mniNovo, mniEditar, mniExcluir, mniEnviar})
        a->setShortcutContext(Qt::WidgetShortcut);   // the window's own keys run them
    GD_LOC->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GD_LOC, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Decided at each opening, because the caller shows PN_BOT after the constructor has run.
        // Outside picker use there is nothing to send to.
        mniEnviar->setVisible(PN_BOT->isVisible());
        pmnMensagens->popup(GD_LOC->viewport()->mapToGlobal(p));
    });
    // In a picker a double click sends the row; otherwise, or when sending is off, it opens the
    // editor.
    connect(GD_LOC, &QAbstractItemView::doubleClicked, this, [this] {
        if (PN_BOT->isVisible() && BT_ENV->isEnabled())
            BT_ENVClick();
        else if (BT_EDT->isEnabled())
            BT_EDTClick();
    });
    resize(520, 360);
}

TFrmConsultaMensagensRecibos::~TFrmConsultaMensagensRecibos()
{
    gMensagensEnviadas.clear();
    // The picker can be closed without OK, which would otherwise leave the items-sent window open.
    fgFechaItensEnviados();
}

void TFrmConsultaMensagensRecibos::FormActivate()
{
    TFR_LOC::FormActivate();
    // Activation comes back each time a dialog over this window closes, so an open list is not
    // read again. After a failed open the data set is inactive and the next activation tries once
    // more.
    if (!QR_LOC.active())
        abreMensagens();
}

void TFrmConsultaMensagensRecibos::abreMensagens()
{
    QR_LOC.close();
    QR_LOC.sql(SqlBase);
    AbreResultado();
    unsetCursor();
    BT_ATU->setEnabled(true);
    // Also runs after a failed open, when it turns the row commands off.
    HabilitaBotoes();
}

void TFrmConsultaMensagensRecibos::HabilitaBotoes()
{
    TFR_LOC::HabilitaBotoes();
    const bool linhas = QR_LOC.active() && QR_LOC.recordCount() > 0;
    // BT_ENV and the menu entries depend on the same test, so an empty or closed list leaves only
    // the creation of a message available here.
    BT_ENV->setEnabled(linhas);
    mniEditar->setEnabled(linhas);
    mniExcluir->setEnabled(linhas);
    mniEnviar->setEnabled(linhas);
}

void TFrmConsultaMensagensRecibos::BT_ATUClick()
{
    TFR_LOC::BT_ATUClick();
    abreMensagens();
}

bool TFrmConsultaMensagensRecibos::abreCadastro(int modo, int msgIsn, const QString &texto)
{
    // The fields have to be filled before exec, since showEvent copies Mensagem into the edit as
    // the window opens.
    TFrmCadastrodeMensagensrecibos cadastro(this);
    cadastro.Modo = modo;
    if (modo == 1) {
        cadastro.IsnMensagem = msgIsn;
        cadastro.Mensagem = texto;
        // "&Gravar" stays open for a further message, but in edit mode that second text would be
        // written over the same row.
        cadastro.btGravar->setEnabled(false);
    }
    const bool ok = cadastro.exec() == QDialog::Accepted;
    // Messages recorded with "&Gravar" show even when the editor is then cancelled.
    return ok || cadastro.Gravou;
}

void TFrmConsultaMensagensRecibos::BT_NOVClick()
{
    if (abreCadastro(0, 0, QString()))
        abreMensagens();
}

void TFrmConsultaMensagensRecibos::BT_EDTClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    if (abreCadastro(1, QR_LOC.value(QStringLiteral("MSG_ISN")).toInt(), QR_LOC.text(QStringLiteral("MSG_DES"))))
        abreMensagens();
}

void TFrmConsultaMensagensRecibos::BT_EXCClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir a mensagem selecionada ?"), QStringLiteral("Excluir"), ui::Icon::Warning,
                ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    const int msgIsn = QR_LOC.value(QStringLiteral("MSG_ISN")).toInt();
    try {
        // A message the contracts still print is kept.
        fgVerificaChaveEmUso(QStringLiteral("TAB_MSG"), QStringLiteral("MSG_ISN"), msgIsn);
        PoolQuery q;
        q->sql(QStringLiteral("delete from TAB_MSG where MSG_ISN = :pMsgIsn"));
        q->param(QStringLiteral("pMsgIsn")) = msgIsn;
        q->execSql();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro excluindo mensagem .. ") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 2);
        return;
    }
    abreMensagens();
}

bool TFrmConsultaMensagensRecibos::MensagemJaEnviada(int msgIsn) const
{
    // Compares keys and not texts, so two messages with equal wording can both be sent. The
    // warning is shown here, which leaves the caller only to return.
    for (const TclMensagem &m : gMensagensEnviadas)
        if (m.IsnMensagem == msgIsn) {
            ui::showMessage(QStringLiteral("Mensagem já enviada !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
            return true;
        }
    return false;
}

void TFrmConsultaMensagensRecibos::BT_ENVClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    TclMensagem mensagem;
    mensagem.IsnMensagem = QR_LOC.value(QStringLiteral("MSG_ISN")).toInt();
    mensagem.Descricao = QR_LOC.text(QStringLiteral("MSG_DES"));
    // Tested before either list is touched, so the vector and the items-sent window stay equal.
    if (MensagemJaEnviada(mensagem.IsnMensagem))
        return;
    gMensagensEnviadas.push_back(mensagem);
    fgAdicionaItemEnviado(TLinhaItemEnviado(mensagem.IsnMensagem, mensagem.Descricao));
}

// ---------------------------------------------------------------------------------------
// The editor.

TFrmCadastrodeMensagensrecibos::TFrmCadastrodeMensagensrecibos(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("FrmCadastrodeMensagensrecibos"));
    setWindowTitle(QStringLiteral("Cadastro de Mensagens"));

    grbMensagem = new QGroupBox(QStringLiteral("Mensagem"), this);
    grbMensagem->setObjectName(QStringLiteral("grbMensagem"));
    EdMensagem = fgEditorRegistro("EdMensagem", kTamanhoMensagem, grbMensagem);
    // Room for three quarters of 60 Xs: with an X of 8 pixels, 480 * 3 / 4 = 360. Longer text
    // scrolls inside the edit.
    EdMensagem->setMinimumWidth(EdMensagem->fontMetrics().horizontalAdvance(QString(kTamanhoMensagem, u'X')) * 3 / 4);
    auto *grupo = new QVBoxLayout(grbMensagem);
    grupo->addWidget(EdMensagem);

    btOk = fgBotaoRegistro("btOk", QStringLiteral("&Ok"), QStyle::SP_DialogOkButton, this);
    btCancelar = fgBotaoRegistro("btCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    btGravar = fgBotaoRegistro("btGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    botoes->addWidget(btGravar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbMensagem);
    layout->addLayout(botoes);
    fgOrdemTabulacao({EdMensagem, btOk, btCancelar, btGravar});

    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    // Cancelling undoes nothing already stored with "&Gravar"; Gravou tells the search about it.
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btGravar, &QPushButton::clicked, this, [this] { btGravarClick(); });
}

void TFrmCadastrodeMensagensrecibos::showEvent(QShowEvent *event)
{
    DialogoRegistro::showEvent(event);
    // Replaces whatever the edit holds at every show, so the text has to be in Mensagem
    // beforehand.
    EdMensagem->setText(Mensagem);
    EdMensagem->setFocus();
}

bool TFrmCadastrodeMensagensrecibos::grava()
{
    const QString texto = EdMensagem->text();
    // Trimmed for this test only: a text of blanks is refused, but an accepted one is stored with
    // its outer spaces as typed.
    if (texto.trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Informe o texto da mensagem !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
        EdMensagem->setFocus();
        return false;
    }
    try {
        PoolQuery q;
        if (Modo == 0) {
            // fgInsereComNovoIsn supplies the key. The lambda closes the query and clears its
            // parameters first, so it can run again with another key without leftovers from the
            // previous run.
            const int isn = fgInsereComNovoIsn(QStringLiteral("MSG"), [&](int novo) {
                q->close();
                q->clearParams();
                q->sql(QStringLiteral("INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (:pMsgIsn, :pMsgDes)"));
                q->param(QStringLiteral("pMsgIsn")) = novo;
                q->param(QStringLiteral("pMsgDes")) = texto;
                q->execSql();
            });
            Q_UNUSED(isn);
        } else {
            q->sql(QStringLiteral("UpDate TAB_MSG Set MSG_DES = :PMSGDES  Where MSG_ISN = :PMSGISN "));
            q->param(QStringLiteral("PMSGDES")) = texto;
            q->param(QStringLiteral("PMSGISN")) = IsnMensagem;
            q->execSql();
        }
    } catch (const std::exception &e) {
        // The second argument tells an insert (0) from an update (1). Gravou is left as it was, so
        // an earlier success in this window still counts.
        fgRegistraErroBanco(e, Modo == 0 ? 0 : 1);
        return false;
    }
    // Not set back to false afterwards: one stored message is enough for the list to be read
    // again.
    Gravou = true;
    return true;
}

bool TFrmCadastrodeMensagensrecibos::btOkClick()
{
    if (!grava())
        return false;
    // Called on a window that is not showing, this stores the text and returns true without
    // setting a dialog result.
    if (isVisible())
        accept();
    return true;
}

bool TFrmCadastrodeMensagensrecibos::btGravarClick()
{
    if (!grava())
        return false;
    EdMensagem->clear();
    // Emptied together with the edit, because showEvent would otherwise bring the old text back.
    Mensagem.clear();
    EdMensagem->setFocus();
    return true;
}
