/*
 * Builds the edit dialogs for three small tables, TAB_TIO, TAB_LPC and TAB_OFJ, and the search
 * window over TAB_OFJ. Each dialog's constructor passes its table and key prefix to the shared
 * base, declares the stored columns, has the store SQL generated and then lays out and binds the
 * editors. The hooks antesDeGravar and aposIniciar handle values that no binding carries. The
 * search builds its query from the name filter, opens the bailiff dialog for new and edited rows,
 * deletes rows itself and sends chosen rows on as TRegOficialJustica records. An accepted edit or
 * a completed delete ends in BT_ATUClick, which reads the grid again.
 */
#include "finance/legal/legal_registries.h"

#include "core/forms/form_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/query.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

// --- Occurrence types --------------------------------------------------------------------

TfrmCadastroTipoOcorrencia::TfrmCadastroTipoOcorrencia(QWidget *parent)
    : TfrmCadastroSimples(parent, QStringLiteral("TAB_TIO"), QStringLiteral("TIO"), QStringLiteral("INCLUSÃO"),
                          QStringLiteral("ALTERAÇÃO"))
{
    setObjectName(QStringLiteral("frmCadastroTipoOcorrencia"));
    setWindowTitle(QStringLiteral("Tipo de Ocorrência"));
    adicionaCampo(QStringLiteral("TIO_DES"), QStringLiteral("Descrição"), 60, true);
    // This column has no editor; antesDeGravar gives it a value on insertion. It is declared
    // before generateStoreSql so that the generated SQL can include it.
    qryPrincipal.addField(QStringLiteral("TIO_TIP"), FieldType::Integer, QStringLiteral("TIO_TIP"), false);
    qryPrincipal.generateStoreSql(m_tabela, QStringLiteral("TIO_ISN"));
    bbtGravar->setToolTip(QStringLiteral("Grava Ocorrência"));

    auto *dados = new QGridLayout(pnDados);
    dados->addWidget(new QLabel(QStringLiteral("Descrição"), pnDados), 0, 0);
    dbeDescricao = editorSimples("dbeDescricao", 60, pnDados);
    dados->addWidget(dbeDescricao, 1, 0);
    binder->bind(dbeDescricao, QStringLiteral("TIO_DES"));
    // Drops any validator editorSimples may have set, leaving the upper-case editing attached next
    // as the rule for this text.
    dbeDescricao->setValidator(nullptr);
    fgEditaEmMaiusculas(dbeDescricao);
    m_primeiro = dbeDescricao;
    ordemTabulacao({dbeDescricao});
    adjustSize();
}

bool TfrmCadastroTipoOcorrencia::antesDeGravar()
{
    // A new type is stored with TIO_TIP 0. In an alteration the value already in the row is left
    // alone, so editing the description cannot reset it.
    if (qryPrincipal.state() == DataSet::State::Insert)
        qryPrincipal.setValue(QStringLiteral("TIO_TIP"), 0);
    return true;
}

// --- Places of process -------------------------------------------------------------------

TfrmCadastroLocalProcesso::TfrmCadastroLocalProcesso(QWidget *parent)
    : TfrmCadastroSimples(parent, QStringLiteral("TAB_LPC"), QStringLiteral("LPC"), QStringLiteral("INCLUSÃO"),
                          QStringLiteral("ALTERAÇÃO"))
{
    setObjectName(QStringLiteral("frmCadastroLocalProcesso"));
    setWindowTitle(QStringLiteral("Local de Processo"));
    adicionaCampo(QStringLiteral("LPC_DES"), QStringLiteral("Descrição"), 60, true);
    // The lengths 60 and 64 appear again in the editors below; change both places together, or the
    // editor and the column will disagree on the longest text.
    adicionaCampo(QStringLiteral("LPC_DES_CONT"), QStringLiteral("Contato"), 64, false);
    qryPrincipal.generateStoreSql(m_tabela, QStringLiteral("LPC_ISN"));
    bbtGravar->setToolTip(QStringLiteral("Grava e Continua"));

    auto *dados = new QGridLayout(pnDados);
    dados->addWidget(new QLabel(QStringLiteral("Descrição:"), pnDados), 0, 0);
    dbeDescricao = editorSimples("dbeDescricao", 60, pnDados);
    dados->addWidget(dbeDescricao, 1, 0);
    dados->addWidget(new QLabel(QStringLiteral("Contato:"), pnDados), 2, 0);
    dbeContato = editorSimples("dbeContato", 64, pnDados);
    dados->addWidget(dbeContato, 3, 0);
    binder->bind(dbeDescricao, QStringLiteral("LPC_DES"));
    binder->bind(dbeContato, QStringLiteral("LPC_DES_CONT"));
    m_primeiro = dbeDescricao;
    ordemTabulacao({dbeDescricao, dbeContato});
    adjustSize();
}

// --- Bailiffs ----------------------------------------------------------------------------

TfrmCadastroOficialJustica::TfrmCadastroOficialJustica(QWidget *parent)
    : TfrmCadastroSimples(parent, QStringLiteral("TAB_OFJ"), QStringLiteral("OFJ"), QStringLiteral("Inclusão"),
                          QStringLiteral("Alteração"))
{
    setObjectName(QStringLiteral("frmCadastroOficialJustica"));
    setWindowTitle(QStringLiteral("Cadastro de Oficiais de Justiça"));
    adicionaCampo(QStringLiteral("OFJ_NOM"), QStringLiteral("Nome"), 60, true);
    adicionaCampo(QStringLiteral("OFJ_NUM_TEL"), QStringLiteral("Telefone"), 15, false);
    qryPrincipal.generateStoreSql(m_tabela, QStringLiteral("OFJ_ISN"));

    auto *dados = new QVBoxLayout(pnDados);
    grbNome = new QGroupBox(QStringLiteral("Nome"), pnDados);
    grbNome->setObjectName(QStringLiteral("grbNome"));
    dbeNome = editorSimples("dbeNome", 60, grbNome);
    (new QVBoxLayout(grbNome))->addWidget(dbeNome);
    grbTelefone = new QGroupBox(QStringLiteral("Telefone"), pnDados);
    grbTelefone->setObjectName(QStringLiteral("grbTelefone"));
    // Not bound to the dataset like dbeNome: aposIniciar loads the text and antesDeGravar writes
    // it back. The mask has 11 digit positions, within the 15 characters declared for the column.
    dbeTelefone = new MaskEdit(QStringLiteral("!(###)####-####;0;_"), grbTelefone);
    dbeTelefone->setObjectName(QStringLiteral("dbeTelefone"));
    (new QVBoxLayout(grbTelefone))->addWidget(dbeTelefone);
    dados->addWidget(grbNome);
    dados->addWidget(grbTelefone);
    binder->bind(dbeNome, QStringLiteral("OFJ_NOM"));
    m_primeiro = dbeNome;
    ordemTabulacao({dbeNome, dbeTelefone}, false);
    adjustSize();
}

// Copies the stored telephone into the unbound editor; a dataset that is not open gives an empty
// editor instead of a read on a closed query.
void TfrmCadastroOficialJustica::aposIniciar()
{
    // Only inclusion and alteration, and "&Gravar" never continues here.
    bbtGravar->setEnabled(false);
    dbeTelefone->setText(qryPrincipal.active() ? qryPrincipal.value(QStringLiteral("OFJ_NUM_TEL")).toString() : QString());
}

// Puts the telephone into the record before it is stored, the counterpart of aposIniciar. For
// example "(011)1234-5678" is stored as "01112345678".
bool TfrmCadastroOficialJustica::antesDeGravar()
{
    // The digits without the mask's literals.
    QString digitos;
    for (const QChar c : dbeTelefone->text())
        if (c.isDigit())
            digitos += c;
    // Without a single digit the column gets null and not an empty string, so a blank mask counts
    // as no telephone.
    qryPrincipal.setValue(QStringLiteral("OFJ_NUM_TEL"), digitos.isEmpty() ? QVariant() : QVariant(digitos));
    return true;
}

// --- The bailiff search ------------------------------------------------------------------

TfrmConsultaOficialJustica::TfrmConsultaOficialJustica(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("frmConsultaOficialJustica"));
    setWindowTitle(QStringLiteral("Consulta de Oficiais de Justiça"));
    // The condition that is true for each row lets BT_ATUClick append " And ..." without checking
    // whether a Where is already there.
    QR_LOC.sql(QStringLiteral("Select OFJ.* From TAB_OFJ OFJ Where 1 = 1 "));
    // Must follow the assignment of the SQL, because BT_ATUClick starts each new query from
    // SqlBase.
    GuardaSqlBase();
    QR_LOC.addField(QStringLiteral("OFJ_ISN"), FieldType::Integer, QString(), false);
    QR_LOC.addField(QStringLiteral("OFJ_NOM"), FieldType::String, QStringLiteral("Nome"));
    QR_LOC.addField(QStringLiteral("OFJ_NUM_TEL"), FieldType::String, QStringLiteral("Telefone"));

    PG_PAR->setTabText(0, QStringLiteral("Filtros de Busca"));
    auto *grade = new QGridLayout(TS_NOM);
    grade->addWidget(new QLabel(QStringLiteral("Nome:"), TS_NOM), 0, 0);
    edtNome = fgEditorRegistro("edtNome", 60, TS_NOM);
    grade->addWidget(edtNome, 0, 1);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(1, 1);
    fgEditaEmMaiusculas(edtNome);
    connect(edtNome, &QLineEdit::textChanged, this, &TFR_LOC::Change);

    BT_ENV = fgBotaoRegistro("BT_ENV", QStringLiteral("Enviar"), QStyle::SP_ArrowRight, PN_BOT);
    // Index 1 makes the button the second item of the bottom row. With another kind of layout the
    // button would still belong to the panel but would not be placed by its layout.
    if (auto *rodape = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        rodape->insertWidget(1, BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, [this] { BT_ENVClick(); });
    connect(BT_OK, &QPushButton::clicked, this, [] { fgFechaItensEnviados(); });

    pmnOficiais = new QMenu(this);
    pmnOficiais->setObjectName(QStringLiteral("pmnOficiais"));
    mniImprimir = pmnOficiais->addAction(QStringLiteral("&Imprimir"));
    mniImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mniNovo = pmnOficiais->addAction(QStringLiteral("&Novo"), this, [this] { BT_NOVClick(); });
    mniNovo->setShortcut(QKeySequence(Qt::Key_F3));
    mniEditar = pmnOficiais->addAction(QStringLiteral("&Editar"), this, [this] { BT_EDTClick(); });
    mniEditar->setShortcut(QKeySequence(Qt::Key_F2));
    mniExcluir = pmnOficiais->addAction(QStringLiteral("Excluir"), this, [this] { BT_EXCClick(); });
    mniExcluir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    mniImprimir->setObjectName(QStringLiteral("mniImprimir"));
    mniNovo->setObjectName(QStringLiteral("mniNovo"));
    mniEditar->setObjectName(QStringLiteral("mniEditar"));
    mniExcluir->setObjectName(QStringLiteral("mniExcluir"));
    GD_LOC->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this point in viewport coordinates, so it is mapped through the
    // viewport; mapping it through the grid would shift the menu by the size of the headers.
    connect(GD_LOC, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnOficiais->popup(GD_LOC->viewport()->mapToGlobal(p)); });
    connect(GD_LOC, &QTableView::doubleClicked, this, [this] { BT_EDTClick(); });

    // The window starts as a plain search with the bottom panel hidden; a caller that wants a
    // picker turns it on with DefineModoSelecao(true).
    DefineModoSelecao(false);
    // Runs at the end because it touches BT_ENV and the menu actions, which do not exist before
    // the lines above.
    HabilitaBotoes();
}

void TfrmConsultaOficialJustica::DefineModoSelecao(bool selecao)
{
    PN_BOT->setVisible(selecao);
}

// The pointer leads into the record held by Resultado and is valid just as long as that record;
// copy the bailiff to keep it longer. A last record of another type also gives null.
const clOficialJustica *TfrmConsultaOficialJustica::UltimoEnviado() const
{
    if (Resultado().empty())
        return nullptr;
    const auto *reg = dynamic_cast<const TRegOficialJustica *>(Resultado().back().get());
    return reg ? &reg->Oficial : nullptr;
}

bool TfrmConsultaOficialJustica::haLinhaOficial() const
{
    // The open test comes first, so isEmpty is not asked of a closed query. Editing, deleting,
    // sending and the enabled state of the buttons all rest on this check.
    return QR_LOC.active() && !QR_LOC.isEmpty();
}

void TfrmConsultaOficialJustica::HabilitaBotoes()
{
    // The base runs first so that the row test below has the last word on the buttons both of them
    // set.
    TFR_LOC::HabilitaBotoes();
    const bool linhas = haLinhaOficial();
    BT_OK->setEnabled(linhas);
    BT_ENV->setEnabled(linhas);
    BT_EDT->setEnabled(linhas);
    BT_EXC->setEnabled(linhas);
    BT_IMP->setEnabled(linhas);
    mniEditar->setEnabled(linhas);
    mniImprimir->setEnabled(linhas);
    mniExcluir->setEnabled(linhas);
}

void TfrmConsultaOficialJustica::BT_ATUClick()
{
    TFR_LOC::BT_ATUClick();
    // The old query is closed and its parameters are cleared before the new text is set, because
    // pNome exists only when a name was typed and must not linger from the previous search.
    QR_LOC.close();
    QR_LOC.clearParams();
    QString sql = SqlBase;
    if (!edtNome->text().isEmpty()) {
        sql += QStringLiteral(" And OFJ_NOM Like :pNome ") + kEscapeLike;
        // Matches the start of the name: "ANA" searches for "ANA%" and finds "ANA MARIA" but not
        // "MARIANA". The closing '%' is added after literalLike has treated the typed text, so it
        // stays a wildcard.
        QR_LOC.param(QStringLiteral("pNome")) = literalLike(edtNome->text()) + u'%';
    }
    sql += QStringLiteral(" Order by OFJ_NOM ");
    QR_LOC.sql(sql);
    AbreResultado();
    HabilitaBotoes();
}

void TfrmConsultaOficialJustica::changeEvent(QEvent *e)
{
    TFR_LOC::changeEvent(e);
    // Qt sends this event both when the window gains and when it loses activation; the second test
    // keeps the gain. The list is therefore read again on each return to the window, which also
    // picks up changes made elsewhere.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        BT_ATUClick();
}

void TfrmConsultaOficialJustica::abreCadastroOficial(int isn, int operacao)
{
    // Shared by inclusion (key -1, operation 0) and alteration (the row's key, operation 1). The
    // key is set before IniciaOperacao, which needs to know the record, and the grid is read again
    // only after an accepted dialog.
    TfrmCadastroOficialJustica cadastro(this);
    cadastro.IsnRegistro = isn;
    cadastro.IniciaOperacao(operacao);
    if (cadastro.exec() == QDialog::Accepted)
        BT_ATUClick();
}

void TfrmConsultaOficialJustica::BT_NOVClick()
{
    abreCadastroOficial(-1, 0);
}

void TfrmConsultaOficialJustica::BT_EDTClick()
{
    // A double click on the grid arrives here without passing through the button that
    // HabilitaBotoes disables, so the row is checked again.
    if (!haLinhaOficial())
        return;
    abreCadastroOficial(QR_LOC.value(QStringLiteral("OFJ_ISN")).toInt(), 1);
}

void TfrmConsultaOficialJustica::BT_EXCClick()
{
    if (!haLinhaOficial())
        return;
    // Any answer other than Yes, including closing the question, leaves the row in place.
    if (ui::ask(QStringLiteral("Deseja excluir o Oficial de Justiça selecionado ?"), QStringLiteral("Atenção !!"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    try {
        Query q;
        q.sql(QStringLiteral("Delete from TAB_OFJ Where OFJ_ISN = :pOfjIsn "));
        q.param(QStringLiteral("pOfjIsn")) = QR_LOC.value(QStringLiteral("OFJ_ISN")).toInt();
        q.execSql();
    } catch (const std::exception &e) {
        // An exception ends the action with a log line, and BT_ATUClick is skipped.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return;
    }
    BT_ATUClick();
}

void TfrmConsultaOficialJustica::BT_ENVClick()
{
    if (!haLinhaOficial())
        return;
    // The values are copied into an object of their own, so the sent record does not depend on the
    // query's current row. A key of zero or below is not sent.
    clOficialJustica oficial;
    oficial.Isn = QR_LOC.value(QStringLiteral("OFJ_ISN")).toInt();
    if (oficial.Isn <= 0)
        return;
    oficial.Nome = QR_LOC.value(QStringLiteral("OFJ_NOM")).toString();
    oficial.Telefone = QR_LOC.value(QStringLiteral("OFJ_NUM_TEL")).toString();
    // A false result is taken to mean that this bailiff was sent before; the record identifies
    // itself by Chave, which is the key.
    if (!EnviaRegistro(std::make_unique<TRegOficialJustica>(oficial)))
        ui::showMessage(QStringLiteral("Oficial de justiça já enviado !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
}
