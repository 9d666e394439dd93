/*
 * Searches, edits, deletes and hands on the entry types stored in TAB_TPL. The search window
 * builds its SQL from the filters and opens one of two dialogs on the current row: a full editor,
 * or a small one for the sequence number. Each dialog owns a dataset and a binder, and follows one
 * order: open the row, put it in edit or append, refresh the widgets, then commit the widgets and
 * post. Keys below kPrimeiroTipoUsuario mark system types, which cannot be deleted and whose main
 * columns are read-only in the editor. The search window shows stored changes by running its query
 * again.
 */
#include "core/forms/entry_types.h"

#include "core/forms/form_helpers.h"
#include "core/forms/rights.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/dataset_binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/title_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by both dialogs through abreTipo, so each works on at most the one row whose key is bound
// to pTplIsn.
const QString kSelectTipo = QStringLiteral("Select * From TAB_TPL Where TPL_ISN = :pTplIsn");

// The columns of TAB_TPL the windows edit, with their labels; visible ones are checked
// before a save.
void declaraCampos(TDefTab &def)
{
    def.Tabela = QStringLiteral("TAB_TPL");
    def.CampoChave = def.PegaCampo(def.AddCampo(QStringLiteral("TPL_ISN"), QStringLiteral("Código"), 3, false));
    // Description and category are the two columns declared visible, so they are the ones the
    // required-field check in Salva is concerned with.
    def.AddCampo(QStringLiteral("TPL_DES"), QStringLiteral("Descrição"), 1, true);
    def.AddCampo(QStringLiteral("TPL_TIP"), QStringLiteral("Categoria"), 2, true);
    def.AddCampo(QStringLiteral("TPL_TIP_COM"), QStringLiteral("Trata-se de comissão"), 2, false);
    def.AddCampo(QStringLiteral("TPL_TIP_PODE_INC"), QStringLiteral("Inclusão"), 2, false);
    def.AddCampo(QStringLiteral("TPL_TIP_PODE_ALT"), QStringLiteral("Alteração"), 2, false);
    def.AddCampo(QStringLiteral("TPL_TIP_PODE_EXC"), QStringLiteral("Exclusão"), 2, false);
    def.AddCampo(QStringLiteral("TPL_TIP_PODE_LANC"), QStringLiteral("Lançamento"), 2, false);
    def.AddCampo(QStringLiteral("TPL_TIP_CAL_CPMF_DEB_PRO"), QStringLiteral("Incidir CPMF sobre débitos ao Proprietário?"), 2,
                 false);
    def.AddCampo(QStringLiteral("TPL_DES_CTA_CTB"), QStringLiteral("Conta contábil"), 1, false);
    def.AddCampo(QStringLiteral("TPL_DES_CTA_CTB_CTP"), QStringLiteral("Conta contábil de contrapartida"), 1, false);
    def.AddCampo(QStringLiteral("TPL_NUM_SEQ_PC"), QStringLiteral("Seq. para PC"), 3, false);
    // Comes last, once the table, the key and all the columns above have been declared.
    def.MontaUpdateSQL();
}

// Opens the type's row; false when it failed (logged and shown).
bool abreTipo(DataSet &ds, int isn)
{
    // Closing first lets the same dataset be pointed at another row when the dialog object is used
    // again.
    try {
        ds.close();
        ds.sql(kSelectTipo);
        ds.param(QStringLiteral("pTplIsn")) = isn;
        ds.open();
        return true;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
        return false;
    }
}

// Stores the pending edit; a database error is logged and shown and the edit stays pending.
bool gravaEdicao(DataSet &ds)
{
    // False has two sources, a post that returns false and a database error; callers treat both
    // alike and keep the dialog open.
    try {
        return ds.post();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 1);
        return false;
    }
}

// Builds a fixed-choice combo whose items carry the value to store as item data, which need not
// equal their position: in cbxCpmf "Sim" is item 0 but carries 1.
QComboBox *lista(const char *nome, std::initializer_list<std::pair<QString, int>> itens, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    for (const auto &[texto, chave] : itens)
        c->addItem(texto, chave);
    // Qt selects the first item as soon as one is added to an empty combo. Without this reset a
    // box nobody touched would look as if its first choice had been made.
    c->setCurrentIndex(-1);
    return c;
}

// Numbers the TRegLancamento objects as they are constructed, 1, 2, 3 and so on for the life of
// the program, so two objects made for the same type still differ in m_envio.
int g_envios = 0;

} // namespace

// ---- TRegLancamento ---------------------------------------------------------------------

TRegLancamento::TRegLancamento(int isn, int tipo, const QString &descricao)
    : Isn(isn), Tipo(tipo), Descricao(descricao), m_envio(++g_envios)
{
}

// ---- TfrmCadastroTiposLancamento --------------------------------------------------------

TfrmCadastroTiposLancamento::TfrmCadastroTiposLancamento(QWidget *parent)
    : DialogoRegistro(parent), qryTipos(QStringLiteral("VELMARO")), m_def(&qryTipos)
{
    setObjectName(QStringLiteral("frmCadastroTiposLancamento"));
    setWindowTitle(QStringLiteral("Tipos de Lançamento"));
    qryTipos.setObjectName(QStringLiteral("qryTipos"));
    declaraCampos(m_def);
    qryTipos.sql(kSelectTipo);
    // These three sizes match the 64 given to the corresponding editors below; change them
    // together.
    qryTipos.fieldByName(QStringLiteral("TPL_DES")).size = 64;
    qryTipos.fieldByName(QStringLiteral("TPL_DES_CTA_CTB")).size = 64;
    qryTipos.fieldByName(QStringLiteral("TPL_DES_CTA_CTB_CTP")).size = 64;

    QFrame *pnOperacao = ui::titlePanel(this, QStringLiteral("pnOperacao"), QStringLiteral("stxOperacao"),
                                        QStringLiteral("OPERAÇÃO"), &stxOperacao);

    edtDescricao = fgEditorRegistro("edtDescricao", 64, this);
    cbxCategoria = lista("cbxCategoria", {{QStringLiteral("Normal"), 0}, {QStringLiteral("Encargo"), 1},
                                          {QStringLiteral("Parcela"), 2}}, this);
    chkComissao = fgMarcaRegistro("chkComissao", QStringLiteral("Trata-se de comissão"), this);
    // The box only displays the flag. Its field is also made read-only after the binding, and
    // Salva writes the value for a new type.
    chkComissao->setEnabled(false);
    grpOperacoes = new QGroupBox(QStringLiteral("Operações permitidas"), this);
    grpOperacoes->setObjectName(QStringLiteral("grpOperacoes"));
    chkInclusao = fgMarcaRegistro("chkInclusao", QStringLiteral("Inclusão"), grpOperacoes);
    chkAlteracao = fgMarcaRegistro("chkAlteracao", QStringLiteral("Alteração"), grpOperacoes);
    chkExclusao = fgMarcaRegistro("chkExclusao", QStringLiteral("Exclusão"), grpOperacoes);
    chkLancamento = fgMarcaRegistro("chkLancamento", QStringLiteral("Lançamento"), grpOperacoes);
    auto *operacoes = new QHBoxLayout(grpOperacoes);
    for (QCheckBox *c : {chkInclusao, chkAlteracao, chkExclusao, chkLancamento})
        operacoes->addWidget(c);
    cbxCpmf = lista("cbxCpmf", {{QStringLiteral("Sim"), 1}, {QStringLiteral("Não"), 0}}, this);
    edtContaContabil = fgEditorRegistro("edtContaContabil", 64, this);
    edtContaContrapartida = fgEditorRegistro("edtContaContrapartida", 64, this);
    edtSeqPC = fgEditorRegistro("edtSeqPC", 9, this);

    btnOk = fgBotaoRegistro("btnOk", QStringLiteral("&Ok"), QStyle::SP_DialogOkButton, this);
    btnGravar = fgBotaoRegistro("btnGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, this);
    btnGravar->setToolTip(QStringLiteral("Grava e Continua"));
    btnCancelar = fgBotaoRegistro("btnCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

    auto *campos = new QFormLayout;
    campos->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    campos->addRow(QStringLiteral("Descrição"), edtDescricao);
    campos->addRow(QStringLiteral("Categoria"), cbxCategoria);
    campos->addRow(QString(), chkComissao);
    campos->addRow(grpOperacoes);
    campos->addRow(QStringLiteral("Incidir CPMF sobre débitos ao Proprietário?"), cbxCpmf);
    campos->addRow(QStringLiteral("Conta contábil"), edtContaContabil);
    campos->addRow(QStringLiteral("Conta contábil de contrapartida"), edtContaContrapartida);
    campos->addRow(QStringLiteral("Seq. para PC"), edtSeqPC);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {btnOk, btnGravar, btnCancelar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnOperacao);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    setMinimumWidth(560);

    // The widgets are tied to their columns once, while the row behind them changes with each open
    // or append. That is why refresh has to follow those calls.
    m_binder = new DataSetBinder(&qryTipos, this);
    m_binder->bind(edtDescricao, QStringLiteral("TPL_DES"));
    m_binder->bind(cbxCategoria, QStringLiteral("TPL_TIP"));
    m_binder->bind(chkComissao, QStringLiteral("TPL_TIP_COM"));
    m_binder->bind(chkInclusao, QStringLiteral("TPL_TIP_PODE_INC"));
    m_binder->bind(chkAlteracao, QStringLiteral("TPL_TIP_PODE_ALT"));
    m_binder->bind(chkExclusao, QStringLiteral("TPL_TIP_PODE_EXC"));
    m_binder->bind(chkLancamento, QStringLiteral("TPL_TIP_PODE_LANC"));
    m_binder->bind(cbxCpmf, QStringLiteral("TPL_TIP_CAL_CPMF_DEB_PRO"));
    m_binder->bind(edtContaContabil, QStringLiteral("TPL_DES_CTA_CTB"));
    m_binder->bind(edtContaContrapartida, QStringLiteral("TPL_DES_CTA_CTB_CTP"));
    m_binder->bind(edtSeqPC, QStringLiteral("TPL_NUM_SEQ_PC"));
    // The comission flag is never the user's to change here.
    qryTipos.fieldByName(QStringLiteral("TPL_TIP_COM")).readOnly = true;

    setTabOrder(edtDescricao, cbxCategoria);
    setTabOrder(cbxCategoria, chkInclusao);
    setTabOrder(chkInclusao, chkAlteracao);
    setTabOrder(chkAlteracao, chkExclusao);
    setTabOrder(chkExclusao, chkLancamento);
    setTabOrder(chkLancamento, cbxCpmf);
    setTabOrder(cbxCpmf, edtContaContabil);
    setTabOrder(edtContaContabil, edtContaContrapartida);
    setTabOrder(edtContaContrapartida, edtSeqPC);
    setTabOrder(edtSeqPC, btnOk);
    setTabOrder(btnOk, btnGravar);
    setTabOrder(btnGravar, btnCancelar);
}

TfrmCadastroTiposLancamento::~TfrmCadastroTiposLancamento() = default;

// Prepares the dialog for one operation. Isn must be set before the call unless the operation is
// an insert, because the row is opened here. On a failed open it returns early with the error
// already shown, and since the dataset is then not in edit, OK stores nothing.
void TfrmCadastroTiposLancamento::IniciaOperacao(int operacao)
{
    const bool visualizacao = operacao == opVisualizacao;
    // The two account columns and the sequence number are not in this list, so they stay writable
    // even in a view. A system type can therefore have those three changed while its description,
    // category and permissions are locked.
    for (const char *nome : {"TPL_DES", "TPL_TIP", "TPL_TIP_PODE_INC", "TPL_TIP_PODE_ALT", "TPL_TIP_PODE_EXC",
                             "TPL_TIP_PODE_LANC", "TPL_TIP_CAL_CPMF_DEB_PRO"})
        qryTipos.fieldByName(QLatin1String(nome)).readOnly = visualizacao;
    // Switched back on at each start, since an earlier alteration with the same dialog object
    // leaves it off.
    btnGravar->setEnabled(true);
    // An insert needs an open dataset to append to but no existing row, so it asks for key -1
    // instead of Isn.
    if (!abreTipo(qryTipos, operacao == opInclusao ? -1 : Isn))
        return;
    try {
        if (operacao == opInclusao) {
            stxOperacao->setText(QStringLiteral("INCLUSÃO"));
            qryTipos.append();
        } else {
            stxOperacao->setText(visualizacao ? QStringLiteral("VISUALIZAÇÃO") : QStringLiteral("ALTERAÇÃO"));
            if (operacao == opAlteracao)
                btnGravar->setEnabled(false);
            // A view enters edit too, because of the columns left writable above. If the row has
            // vanished since the search, the dataset stays out of edit and OK closes the dialog
            // without saving.
            if (!qryTipos.isEmpty())
                qryTipos.edit();
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // Runs even when append or edit failed, so the widgets reflect what the dataset really holds.
    m_binder->refresh();
    edtDescricao->setFocus();
}

bool TfrmCadastroTiposLancamento::Editando() const
{
    // Both pending states count, an altered row and a new one; a failed open or a missing row
    // gives false.
    return qryTipos.state() == DataSet::State::Edit || qryTipos.state() == DataSet::State::Insert;
}

// Moves the widgets into the dataset, completes a new row, checks it and stores it. Each false
// return means nothing was confirmed as stored, and both callers then leave the dialog open.
bool TfrmCadastroTiposLancamento::Salva()
{
    if (!m_binder->commit())
        return false;
    // Read before the post, which ends the insert state; the error handler below still needs to
    // know which operation failed.
    const bool novo = qryTipos.state() == DataSet::State::Insert;
    try {
        if (novo) {
            // A key below kPrimeiroTipoUsuario would make the user's own type count as a system
            // type, locked and impossible to delete. The max prevents that: were the limit 100, a
            // next number of 37 would become 100, while 140 would stay 140.
            qryTipos.setValue(QStringLiteral("TPL_ISN"), std::max(fgPegaProximoIsn(QStringLiteral("TPL")),
                                                                  kPrimeiroTipoUsuario));
            // The user cannot set this flag, so a new type gets an explicit 0 here.
            qryTipos.setValue(QStringLiteral("TPL_TIP_COM"), 0);
            // A permission never ticked is stored as "no", not left empty.
            for (const char *nome : {"TPL_TIP_PODE_INC", "TPL_TIP_PODE_ALT", "TPL_TIP_PODE_EXC", "TPL_TIP_PODE_LANC"})
                if (qryTipos.value(QLatin1String(nome)).isNull())
                    qryTipos.setValue(QLatin1String(nome), 0);
        }
        // Runs after the defaults are filled in and before anything is sent to the database, so a
        // refused row is still pending and can be corrected.
        if (!fgVerificaCamposObrigatorios(qryTipos.fields()))
            return false;
        // gravaEdicao handles its own database errors, so the catch below does not report the same
        // failure a second time.
        if (!novo)
            return gravaEdicao(qryTipos);
        // Another workstation may take the key first: the insert then moves to the next one.
        fgInsereComNovoIsn(QStringLiteral("TPL"), [this](int isn) {
            // The lower limit is applied again because the number offered here replaces the key
            // set above. Setting it inside the callback gives each attempt its own key for the
            // same pending row.
            qryTipos.setValue(QStringLiteral("TPL_ISN"), std::max(isn, kPrimeiroTipoUsuario));
            qryTipos.post();
        });
        return true;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, novo ? 0 : 1);
        return false;
    }
}

void TfrmCadastroTiposLancamento::btnOkClick()
{
    // Without Grava the dialog only shows the record: the dataset is closed unsaved, yet the
    // result is still Accepted.
    if (!Grava) {
        qryTipos.close();
        accept();
        return;
    }
    // The order of the test matters: Salva runs only with an edit pending, and a failed save keeps
    // the dialog open. With nothing pending the dialog simply closes, so Accepted does not prove
    // that a row was stored.
    if (Editando() && !Salva())
        return;
    accept();
}

void TfrmCadastroTiposLancamento::btnGravarClick()
{
    // A failed save keeps what the user typed, so he can mend the field he was told about.
    if (!Grava || !Editando() || !Salva())
        return;
    // The row just saved is done with, so the dialog moves straight on to a blank one. That row is
    // in insert state, which sends the next save through the new-key branch of Salva.
    qryTipos.append();
    m_binder->refresh();
    edtDescricao->setFocus();
}

void TfrmCadastroTiposLancamento::btnCancelarClick()
{
    // Drops the pending row before closing, so what was typed never reaches the table.
    qryTipos.cancel();
    reject();
}

// ---- TfrmSequencialPC -------------------------------------------------------------------

TfrmSequencialPC::TfrmSequencialPC(QWidget *parent)
    : DialogoRegistro(parent), qrySequencial(QStringLiteral("VELMARO")), m_def(&qrySequencial)
{
    setObjectName(QStringLiteral("frmSequencialPC"));
    setWindowTitle(QStringLiteral("Sequencial para PC"));
    qrySequencial.setObjectName(QStringLiteral("qrySequencial"));
    // Uses the same declaration as the full editor, although only the sequence number can be typed
    // here.
    declaraCampos(m_def);
    lblDescricao = new QLabel(this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblDescricao->setMinimumWidth(300);
    QFont negrito = lblDescricao->font();
    negrito.setBold(true);
    lblDescricao->setFont(negrito);
    edtSeqPC = fgEditorRegistro("edtSeqPC", 9, this);
    btnConfirma = fgBotaoRegistro("btnConfirma", QStringLiteral("C&onfirma"), QStyle::SP_DialogOkButton, this);
    connect(btnConfirma, &QPushButton::clicked, this, [this] { btnConfirmaClick(); });
    // Leaving in any other way drops the change.
    connect(this, &QDialog::rejected, this, [this] { qrySequencial.cancel(); });

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Tipo de lançamento"), lblDescricao);
    campos->addRow(QStringLiteral("Seq. para PC"), edtSeqPC);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirma);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    m_binder = new DataSetBinder(&qrySequencial, this);
    m_binder->bind(lblDescricao, QStringLiteral("TPL_DES"));
    m_binder->bind(edtSeqPC, QStringLiteral("TPL_NUM_SEQ_PC"));
}

TfrmSequencialPC::~TfrmSequencialPC() = default;

// False means the row could not be opened and the error has been shown, so the caller must not run
// the dialog. There is no test for system types: their sequence number may be changed as well.
bool TfrmSequencialPC::Abre(int tplIsn)
{
    if (!abreTipo(qrySequencial, tplIsn))
        return false;
    // If the row was deleted after the search, the dialog still opens, but with nothing in edit.
    if (!qrySequencial.isEmpty())
        qrySequencial.edit();
    m_binder->refresh();
    edtSeqPC->setFocus();
    return true;
}

void TfrmSequencialPC::btnConfirmaClick()
{
    if (!m_binder->commit())
        return;
    // Only Edit is tested because this dialog never appends. A missing row skips the post and just
    // closes; a failed post keeps the dialog open with the typed number.
    if (qrySequencial.state() == DataSet::State::Edit && !gravaEdicao(qrySequencial))
        return;
    accept();
}

// ---- TfrmTipoLancamento -----------------------------------------------------------------

TfrmTipoLancamento::TfrmTipoLancamento(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("frmTipoLancamento"));
    setWindowTitle(QStringLiteral("Consulta de Tipos de Lançamento"));

    // The closing "Where 1 = 1" lets each filter be added as a plain "And ..." line, whether or
    // not another precedes it. A permission left null shows as 'Não', since only the value 1
    // satisfies the Case.
    QR_LOC.sql(QStringLiteral("Select TPL.*,\n"
                              "  Case When TPL.TPL_TIP_PODE_INC = 1 Then 'Sim' Else 'Não' End As PodeIncluir,\n"
                              "  Case When TPL.TPL_TIP_PODE_ALT = 1 Then 'Sim' Else 'Não' End As PodeAlterar,\n"
                              "  Case When TPL.TPL_TIP_PODE_EXC = 1 Then 'Sim' Else 'Não' End As PodeExcluir,\n"
                              "  Case When TPL.TPL_TIP_PODE_LANC = 1 Then 'Sim' Else 'Não' End As PodeLancar\n"
                              "From TAB_TPL TPL\n"
                              "Where 1 = 1"));
    // Must follow the statement above, as BT_ATUClick starts each search from the saved text in
    // SqlBase.
    GuardaSqlBase();
    // The key and the category have no caption; the code itself reads them, in IsnAtual and
    // BT_ENVClick.
    QR_LOC.addField(QStringLiteral("TPL_ISN"), FieldType::Integer, QString(), false);
    QR_LOC.addField(QStringLiteral("TPL_TIP"), FieldType::Integer, QString(), false);
    QR_LOC.addField(QStringLiteral("TPL_DES"), FieldType::String, QStringLiteral(" Descrição"));
    QR_LOC.addField(QStringLiteral("TPL_NUM_SEQ_PC"), FieldType::Integer, QStringLiteral("Sequencial para PC"));
    QR_LOC.addField(QStringLiteral("PodeIncluir"), FieldType::String, QStringLiteral("Permite Incluir"));
    QR_LOC.addField(QStringLiteral("PodeAlterar"), FieldType::String, QStringLiteral("Permite Alterar"));
    QR_LOC.addField(QStringLiteral("PodeExcluir"), FieldType::String, QStringLiteral("Permite Excluir"));
    QR_LOC.addField(QStringLiteral("PodeLancar"), FieldType::String, QStringLiteral("Permite Lançar"));

    PG_PAR->setTabText(0, QStringLiteral("Parâmetros Pesquisa"));
    gbxParametros = new QGroupBox(TS_NOM);
    gbxParametros->setObjectName(QStringLiteral("gbxParametros"));
    edtDescricao = fgEditorRegistro("edtDescricao", 64, gbxParametros);
    cbxCategoria = new QComboBox(gbxParametros);
    cbxCategoria->setObjectName(QStringLiteral("cbxCategoria"));
    // The order is tied to the categorias array in BT_ATUClick, which is indexed by the position
    // chosen here.
    cbxCategoria->addItems({QStringLiteral("<todas>"), QStringLiteral("Normal"), QStringLiteral("Encargo"),
                            QStringLiteral("Parcela")});
    chkOrdenaSeqPC = fgMarcaRegistro("chkOrdenaSeqPC", QStringLiteral("Ordernar pelo sequencial para PC"), gbxParametros);
    auto *grade = new QGridLayout(gbxParametros);
    grade->addWidget(new QLabel(QStringLiteral("Descrição :"), gbxParametros), 0, 0);
    grade->addWidget(edtDescricao, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Categoria"), gbxParametros), 1, 0);
    grade->addWidget(cbxCategoria, 1, 1);
    grade->addWidget(chkOrdenaSeqPC, 2, 1);
    grade->setColumnStretch(1, 1);
    auto *pagina = new QVBoxLayout(TS_NOM);
    pagina->addWidget(gbxParametros);
    pagina->addStretch();
    connect(edtDescricao, &QLineEdit::textChanged, this, &TFR_LOC::Change);
    connect(cbxCategoria, &QComboBox::currentIndexChanged, this, &TFR_LOC::Change);
    connect(chkOrdenaSeqPC, &QCheckBox::toggled, this, &TFR_LOC::Change);

    // The search prints no list of its own.
    BT_IMP->hide();
    BT_SEQ = new QToolButton(PN_TOP);
    BT_SEQ->setObjectName(QStringLiteral("BT_SEQ"));
    BT_SEQ->setText(QStringLiteral("Sequencial para PC"));
    BT_SEQ->setToolTip(QStringLiteral("Sequencial para PC"));
    BT_SEQ->setAutoRaise(true);
    BT_SEQ->setEnabled(false);
    // Inserts before the last entry of the bar: with six entries the index is 5, and the old last
    // one stays at the end. If the panel has another kind of layout, the cast gives null and the
    // button is left unplaced.
    if (auto *barra = qobject_cast<QHBoxLayout *>(PN_TOP->layout()))
        barra->insertWidget(barra->count() - 1, BT_SEQ);
    connect(BT_SEQ, &QToolButton::clicked, this, [this] { BT_SEQClick(); });

    BT_ENV = fgBotaoRegistro("BT_ENV", QStringLiteral("Enviar"), QStyle::SP_ArrowRight, PN_BOT);
    BT_ENV->setEnabled(false);
    // Stays hidden in a plain search; MostraPainelSelecao brings it up when a record is to be
    // picked.
    BT_ENV->hide();
    if (auto *rodape = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        rodape->insertWidget(1, BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, [this] { BT_ENVClick(); });
    connect(BT_OK, &QPushButton::clicked, this, [] { fgFechaItensEnviados(); });

    pmnTipos = new QMenu(this);
    pmnTipos->setObjectName(QStringLiteral("pmnTipos"));
    // The menu calls the same handlers as the buttons, so each handler repeats its own row check
    // and does not rely on what is enabled.
    mniNovo = pmnTipos->addAction(QStringLiteral("Novo"), this, [this] { BT_NOVClick(); });
    mniEditar = pmnTipos->addAction(QStringLiteral("Editar"), this, [this] { BT_EDTClick(); });
    mniExcluir = pmnTipos->addAction(QStringLiteral("E&xcluir"), this, [this] { BT_EXCClick(); });
    mniSequencial = pmnTipos->addAction(QStringLiteral("Sequencial para PC"), this, [this] { BT_SEQClick(); });
    mniNovo->setObjectName(QStringLiteral("mniNovo"));
    mniEditar->setObjectName(QStringLiteral("mniEditar"));
    mniExcluir->setObjectName(QStringLiteral("mniExcluir"));
    mniSequencial->setObjectName(QStringLiteral("mniSequencial"));
    GD_LOC->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area, so Qt gives the point in viewport coordinates. Mapping it through
    // the grid itself would shift the menu by the size of the headers.
    connect(GD_LOC, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnTipos->popup(GD_LOC->viewport()->mapToGlobal(p)); });
    GD_LOC->setToolTip(QStringLiteral("Dê um duplo clique para editar o encargo"));
    connect(GD_LOC, &QTableView::doubleClicked, this, [this] { BT_EDTClick(); });
    // Permission to delete depends on which row is current, so it is worked out again at each
    // move. The other buttons depend only on there being a row at all.
    connect(&QR_LOC, &DataSet::recordChanged, this, [this] { HabilitaExclusao(); });

    // Has to come after all the buttons and menu actions it touches have been created.
    HabilitaBotoes();
}

// The button lives in the bottom panel, so both must be shown for it to appear.
void TfrmTipoLancamento::MostraPainelSelecao()
{
    PN_BOT->show();
    BT_ENV->show();
}

bool TfrmTipoLancamento::HaLinha() const
{
    // Asks whether the query is open before asking about its rows. The handlers call this before
    // they use IsnAtual.
    return QR_LOC.active() && !QR_LOC.isEmpty();
}

int TfrmTipoLancamento::IsnAtual() const
{
    return QR_LOC.value(QStringLiteral("TPL_ISN")).toInt();
}

void TfrmTipoLancamento::HabilitaBotoes()
{
    // The base goes first so that HabilitaExclusao, called at the end, has the last word on
    // BT_EXC.
    TFR_LOC::HabilitaBotoes();
    const bool linhas = HaLinha();
    BT_SEQ->setEnabled(linhas);
    BT_ENV->setEnabled(linhas);
    mniEditar->setEnabled(linhas);
    mniSequencial->setEnabled(linhas);
    HabilitaExclusao();
}

void TfrmTipoLancamento::HabilitaExclusao()
{
    // The key is read only when a row exists, thanks to the short circuit.
    const bool pode = HaLinha() && IsnAtual() >= kPrimeiroTipoUsuario;
    BT_EXC->setEnabled(pode);
    mniExcluir->setEnabled(pode);
}

// Rebuilds the statement from the filters and runs it. It also serves as the refresh after each
// insert, edit or delete.
void TfrmTipoLancamento::BT_ATUClick()
{
    TFR_LOC::BT_ATUClick();
    QR_LOC.close();
    // Otherwise the Nomepesquisa of an earlier search would remain when the description is now
    // left blank and the statement no longer mentions it.
    QR_LOC.clearParams();
    // Works on a copy, so filters do not pile up in SqlBase from one search to the next.
    QString sql = SqlBase;
    if (!edtDescricao->text().isEmpty()) {
        // The % goes only at the end, which makes this a prefix search: "Alu" finds "Aluguel" but
        // not "Novo aluguel". The escape clause belongs with literalLike, so keep the two
        // together.
        sql += QStringLiteral("\nAnd TPL.TPL_DES Like :Nomepesquisa") + kEscapeLike;
        QR_LOC.param(QStringLiteral("Nomepesquisa")) = literalLike(edtDescricao->text()) + u'%';
    }
    static const char *const categorias[] = {nullptr, "And TPL.TPL_TIP = 0", "And TPL.TPL_TIP = 1",
                                              "And TPL.TPL_TIP = 2"};
    // Position 0 means no filter, so the null entry is never read. Choosing "Encargo" gives
    // position 2 and adds TPL_TIP = 1. A new category needs an entry in the combo and in the
    // array, and a higher bound here.
    if (const int i = cbxCategoria->currentIndex(); i > 0 && i < 4)
        sql += u'\n' + QLatin1String(categorias[i]);
    // Must be added after all the filters, as SQL wants Order By last. Types sharing a sequence
    // number are then sorted by description.
    sql += chkOrdenaSeqPC->isChecked() ? QStringLiteral("\nOrder By TPL.TPL_NUM_SEQ_PC, TPL.TPL_DES")
                                       : QStringLiteral("\nOrder By TPL.TPL_DES");
    QR_LOC.sql(sql);
    AbreResultado();
    GD_LOC->resizeColumnsToContents();
    // Open is tested first, so a query that is not open does not produce a message saying that no
    // records exist.
    if (QR_LOC.active() && QR_LOC.isEmpty()) {
        ui::showMessage(QStringLiteral("Não existem registros para os parâmetros passados !!"),
                        QStringLiteral("Atenção !!"), ui::Icon::Information);
        QR_LOC.close();
    }
    HabilitaBotoes();
}

void TfrmTipoLancamento::AbreCadastro(int isn, int operacao)
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroTiposLancamento"), true))
        return;
    {
        // The block ends the dialog's life, and that of its dataset, before the search runs again.
        TfrmCadastroTiposLancamento cadastro(this);
        cadastro.Isn = isn;
        cadastro.Grava = true;
        // Called after Isn is set, because it opens the row with that key.
        cadastro.IniciaOperacao(operacao);
        cadastro.exec();
    }
    // Runs whatever exec returned: with btnGravar the user may have stored several types and then
    // cancelled the last one.
    BT_ATUClick();
}

void TfrmTipoLancamento::BT_NOVClick()
{
    AbreCadastro(-1, opInclusao);
}

void TfrmTipoLancamento::BT_EDTClick()
{
    if (!HaLinha())
        return;
    const int isn = IsnAtual();
    // System types open as a view, the others as an alteration.
    AbreCadastro(isn, isn >= kPrimeiroTipoUsuario ? opAlteracao : opVisualizacao);
}

void TfrmTipoLancamento::BT_EXCClick()
{
    // System types are never deleted, whichever way the order came.
    if (!HaLinha() || IsnAtual() < kPrimeiroTipoUsuario)
        return;
    if (!fgMostraPergunta(QStringLiteral("Confirma exclusão de tipo de lançamento ?"), QStringLiteral("Atenção !!"), 2,
                          0))
        return;
    try {
        PoolQuery q;
        // The query is borrowed from a pool, so it is closed and its parameters cleared before it
        // gets a new statement.
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("DELETE FROM TAB_TPL WHERE TPL_ISN = :Isn"));
        q->param(QStringLiteral("Isn")) = IsnAtual();
        q->execSql();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 2);
    }
    // Runs after a failed delete too, so the grid shows what the table really holds.
    BT_ATUClick();
}

void TfrmTipoLancamento::BT_SEQClick()
{
    if (!HaLinha())
        return;
    TfrmSequencialPC sequencial(this);
    if (!sequencial.Abre(IsnAtual()))
        return;
    // Unlike the full editor, this dialog stores only on the way to Accepted, so a cancelled one
    // needs no new search.
    if (sequencial.exec() == QDialog::Accepted)
        BT_ATUClick();
}

void TfrmTipoLancamento::BT_ENVClick()
{
    if (!HaLinha())
        return;
    // The current row's values go into a new object whose ownership passes to EnviaRegistro. The
    // search stays open, so the user can send further rows, the same one included.
    EnviaRegistro(std::make_unique<TRegLancamento>(IsnAtual(), QR_LOC.value(QStringLiteral("TPL_TIP")).toInt(),
                                                   QR_LOC.text(QStringLiteral("TPL_DES"))));
}
