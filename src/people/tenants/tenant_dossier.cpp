/*
 * Runs a three-page wizard that records a person's dossier and the assets attached to it.
 * TDMAssCadastro holds the dossier query and lookups; the form binds its editors to that query and
 * walks the pages with MostraPagina. IniciaAssistente must run before the window is used, since it
 * puts the query into edit or insert state. Going forward posts the dossier first, which gives
 * PecIsn the key that the asset page needs. Assets live in memory, hung on the list items, until
 * GravaPatrimonios writes them together.
 */
#include "people/tenants/tenant_dossier.h"

#include "core/contracts/person_relations.h"
#include "core/forms/form_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "people/tenants/asset_data.h"
#include "people/search/people_search.h"
#include "platform/db/dataset_binder.h"
#include "platform/ui/mask_edit.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values are positions in pgcAssistente and in kTitulosPaginas, so the pages must be added to
// the stack in this same order.
enum Pagina { DadosGerais = 0, Referencias = 1, Patrimonio = 2 };

const char *const kTitulosPaginas[] = {"Dados Gerais", "Referências Bancárias e Crédito", "Informações patrimoniais"};

// One mask serves both the date editors and the dataset's date fields, which keeps typed and bound
// text in the same shape.
const QString kMascaraData = QStringLiteral("99/99/9999");

struct Campo
{
    const char *nome;
    FieldType tipo;
    int tamanho = 0;
    const char *rotulo = nullptr;   // a field with a label is obligatory
};

// Only the person, the state and the recording user are obligatory: the other fields are
// not flagged visible, so the required-fields check passes them by.
const Campo kCamposCadastro[] = {
    {"PEC_ISN", FieldType::Integer},
    {"PES_ISN", FieldType::Integer, 0, "Nome"},
    {"PES_ISN_USU", FieldType::Integer, 0, "PES_ISN_USU"},
    {"TSC_ISN", FieldType::Integer, 0, "Status"},
    {"PEC_DES_END_ANT", FieldType::String, 80},
    {"PEC_DAT_INI_MOR", FieldType::Date},
    {"PEC_NOM_LOC", FieldType::String, 60},
    {"PEC_DES_END_LOC", FieldType::String, 80},
    {"PEC_DES_BAN_COC", FieldType::String, 50},
    {"PEC_DES_BAN_CRE", FieldType::String, 50},
    {"PEC_DES_LOJ_CRE", FieldType::String, 50},
    {"PEC_DES_REF_PES", FieldType::String, 60},
    {"PEC_DAT_CONS", FieldType::Date},
    {"PEC_DES_SER", FieldType::String, 100},
    {"PEC_DES_SPC", FieldType::String, 100},
    {"PEC_DES_AAD", FieldType::String, 100},
    {"PEC_DES_TELE", FieldType::String, 100},
    {"PEC_OBS", FieldType::Memo, 255},
};

// Tells whether the row is open for changes. After a successful post it no longer is, and edit()
// has to come before the next setValue.
bool editando(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

QLineEdit *editorTexto(const char *nome, QWidget *pai)
{
    QLineEdit *e = fgEditorRegistro(nome, 0, pai);
    fgEditaEmMaiusculas(e);
    return e;
}

// The width is measured from a sample one digit longer than a real date, plus 12 pixels, so the
// last digit isn't cut off.
MaskEdit *editorData(const char *nome, QWidget *pai)
{
    auto *e = new MaskEdit(kMascaraData, pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    return e;
}

// Observations are typed in upper case like every other text, at most `tamanho` characters.
void memoMaiusculas(QPlainTextEdit *memo, int tamanho)
{
    // The memo is also the context object, so the connection ends when the memo is destroyed.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, tamanho] {
        const QString texto = memo->toPlainText();
        // Upper-casing comes before the cut because it can lengthen the text: "ß" becomes "SS",
        // and cutting first could leave the result over the limit.
        const QString ajustado = texto.toUpper().left(tamanho);
        // setPlainText below fires textChanged again. On that second pass the text already equals
        // its adjusted form, and this return ends the recursion.
        if (texto == ajustado)
            return;
        QTextCursor cursor = memo->textCursor();
        // setPlainText sends the cursor back to the start, so its position is saved and restored.
        // It is clamped to the new length: with a limit of 255, a cursor left at 300 by a long
        // paste lands at 255, as a position past the end would be refused.
        const int posicao = std::min(cursor.position(), int(ajustado.size()));
        memo->setPlainText(ajustado);
        cursor = memo->textCursor();
        cursor.setPosition(posicao);
        memo->setTextCursor(cursor);
    });
}

} // namespace

// --- TDMAssCadastro --------------------------------------------------------------------

TDMAssCadastro::TDMAssCadastro(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMAssCadastro"));

    // The query selects by key and stays closed here; IniciaAssistente supplies PEC_ISN and opens
    // it.
    qryCadastro.setObjectName(QStringLiteral("qryCadastro"));
    qryCadastro.sql(QStringLiteral("SELECT * FROM TAB_PEC WHERE PEC_ISN = :PEC_ISN"));
    for (const Campo &c : kCamposCadastro) {
        // The label decides two things at once: its text, and through the null test whether the
        // field is flagged. A null label must not reach fromUtf8 as if it were a caption, hence
        // the conditional.
        DataSetField &f = qryCadastro.addField(QLatin1String(c.nome), c.tipo,
                                               c.rotulo ? QString::fromUtf8(c.rotulo) : QString(), c.rotulo != nullptr);
        f.size = c.tamanho;
        if (c.tipo == FieldType::Date)
            f.editMask = kMascaraData;
    }
    qryCadastro.generateStoreSql(QStringLiteral("TAB_PEC"), QStringLiteral("PEC_ISN"));
    // Gives a new row its recording user and a starting status. Both are among the obligatory
    // fields, so a row would otherwise begin with these two missing.
    qryCadastro.onNewRecord = [](DataSet &ds) {
        ds.setValue(QStringLiteral("PES_ISN_USU"), gPesIsnUsuario);
        ds.setValue(QStringLiteral("TSC_ISN"), kStatusCadastroNovo);
    };

    qryStatus.setObjectName(QStringLiteral("qryStatus"));
    qryStatus.sql(QStringLiteral("SELECT TSC_ISN, TSC_DES FROM TAB_TSC ORDER BY TSC_DES"));
    qryTipoDeImovel.setObjectName(QStringLiteral("qryTipoDeImovel"));
    qryTipoDeImovel.sql(QStringLiteral("SELECT * FROM TAB_TIM"));

    // The lookups open at once because the form fills its status box while it is being built. If
    // either throws, the constructor is left before the global pointer is set, so DMAssCadastro
    // doesn't point at a half-built module.
    qryStatus.open();
    qryTipoDeImovel.open();
    DMAssCadastro = this;
}

TDMAssCadastro::~TDMAssCadastro()
{
    // A module created later takes over the global pointer. The test keeps an older one from
    // clearing it while the newer is still in use.
    if (DMAssCadastro == this)
        DMAssCadastro = nullptr;
}

// --- TfrmAssCadastro -------------------------------------------------------------------

TfrmAssCadastro::TfrmAssCadastro(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmAssCadastro"));
    setWindowTitle(QStringLiteral("Inquilino/fiador - Análise Cadastral"));
    // A database failure doesn't stop the window from being built: it is logged and m_dm stays
    // null. IniciaAssistente, GravaCadastro, reject and the destructor test m_dm for this reason,
    // and new code touching the query must do the same.
    try {
        m_dm = std::make_unique<TDMAssCadastro>();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
        m_dm = nullptr;
    }
    DataSet *cadastro = m_dm ? &m_dm->qryCadastro : nullptr;

    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    QFont titulo = lblPagina->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.2);
    lblPagina->setFont(titulo);

    // --- page 1: general data ---
    tbsDadosGerais = new QWidget;
    tbsDadosGerais->setObjectName(QStringLiteral("tbsDadosGerais"));
    auto *gbxPessoa = new QGroupBox(QStringLiteral("Pessoa"), tbsDadosGerais);
    // Name and document are display only and aren't bound to the query. MostraPessoa fills them,
    // and the person's key travels separately in m_pesIsn.
    edtNome = fgEditorRegistro("edtNome", 0, gbxPessoa);
    edtNome->setReadOnly(true);
    edtCpfCnpj = fgEditorRegistro("edtCpfCnpj", 0, gbxPessoa);
    edtCpfCnpj->setReadOnly(true);
    btnInserirPessoa = fgBotaoRegistro("btnInserirPessoa", QStringLiteral("Inserir pessoa"), QStyle::SP_FileDialogNewFolder,
                                       gbxPessoa);
    btnInserirPessoa->setToolTip(QStringLiteral("Chama a tela de Consulta de Pessoas"));
    auto *pessoa = new QGridLayout(gbxPessoa);
    pessoa->addWidget(new QLabel(QStringLiteral("Nome:"), gbxPessoa), 0, 0);
    pessoa->addWidget(edtNome, 0, 1);
    pessoa->addWidget(btnInserirPessoa, 0, 2);
    pessoa->addWidget(new QLabel(QStringLiteral("CPF/CNPJ:"), gbxPessoa), 1, 0);
    pessoa->addWidget(edtCpfCnpj, 1, 1);

    auto *gbxSituacao = new QGroupBox(QStringLiteral("Situação do Cadastro"), tbsDadosGerais);
    cbxStatus = new QComboBox(gbxSituacao);
    cbxStatus->setObjectName(QStringLiteral("cbxStatus"));
    auto *situacao = new QHBoxLayout(gbxSituacao);
    situacao->addWidget(cbxStatus);

    edtEnderecoAnterior = editorTexto("edtEnderecoAnterior", tbsDadosGerais);
    edtInicioMoradia = editorData("edtInicioMoradia", tbsDadosGerais);
    edtNomeLocador = editorTexto("edtNomeLocador", tbsDadosGerais);
    edtEnderecoLocador = editorTexto("edtEnderecoLocador", tbsDadosGerais);
    QGroupBox *gbxMoradia = fgGrupoRegistro(QStringLiteral("Moradia anterior"), tbsDadosGerais,
                                            {{QStringLiteral("Endereço:"), edtEnderecoAnterior},
                                             {QStringLiteral("Morou desde:"), edtInicioMoradia},
                                             {QStringLiteral("Nome do locador:"), edtNomeLocador},
                                             {QStringLiteral("Endereço do locador:"), edtEnderecoLocador}});

    auto *rotuloObs = new QLabel(QStringLiteral("Observações:"), tbsDadosGerais);
    memObservacoes = new QPlainTextEdit(tbsDadosGerais);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    // Tab moves on to the next control instead of being typed into the memo, so the tab order set
    // below works through it.
    memObservacoes->setTabChangesFocus(true);
    // The limit repeats the size of PEC_OBS in kCamposCadastro; change both together.
    memoMaiusculas(memObservacoes, 255);
    rotuloObs->setBuddy(memObservacoes);

    auto *pagina1 = new QVBoxLayout(tbsDadosGerais);
    pagina1->addWidget(gbxPessoa);
    pagina1->addWidget(gbxSituacao);
    pagina1->addWidget(gbxMoradia);
    pagina1->addWidget(rotuloObs);
    pagina1->addWidget(memObservacoes, 1);

    // --- page 2: references and credit checks ---
    tbsReferencias = new QWidget;
    tbsReferencias->setObjectName(QStringLiteral("tbsReferencias"));
    edtBancosConta = editorTexto("edtBancosConta", tbsReferencias);
    edtBancosCredito = editorTexto("edtBancosCredito", tbsReferencias);
    edtLojasCredito = editorTexto("edtLojasCredito", tbsReferencias);
    edtReferenciasPessoais = editorTexto("edtReferenciasPessoais", tbsReferencias);
    QGroupBox *gbxReferencias = fgGrupoRegistro(QStringLiteral("Referências"), tbsReferencias,
                                                {{QStringLiteral("Bancos onde possui conta:"), edtBancosConta},
                                                 {QStringLiteral("Bancos onde possui crédito:"), edtBancosCredito},
                                                 {QStringLiteral("Lojas onde possui crédito:"), edtLojasCredito},
                                                 {QStringLiteral("Referências pessoais:"), edtReferenciasPessoais}});

    edtDataConsulta = editorData("edtDataConsulta", tbsReferencias);
    edtSerasa = editorTexto("edtSerasa", tbsReferencias);
    edtSpc = editorTexto("edtSpc", tbsReferencias);
    edtAadic = editorTexto("edtAadic", tbsReferencias);
    edtTelecheque = editorTexto("edtTelecheque", tbsReferencias);
    QGroupBox *gbxConsultas = fgGrupoRegistro(QStringLiteral("Consulta à instituições de proteção ao crédito"), tbsReferencias,
                                              {{QStringLiteral("Data da consulta:"), edtDataConsulta},
                                               {QStringLiteral("SERASA:"), edtSerasa},
                                               {QStringLiteral("SPC:"), edtSpc},
                                               {QStringLiteral("AADIC:"), edtAadic},
                                               {QStringLiteral("TELECHEQUE:"), edtTelecheque}});

    auto *pagina2 = new QVBoxLayout(tbsReferencias);
    pagina2->addWidget(gbxReferencias);
    pagina2->addWidget(gbxConsultas);
    pagina2->addStretch();

    // --- page 3: assets ---
    tbsPatrimonio = new QWidget;
    tbsPatrimonio->setObjectName(QStringLiteral("tbsPatrimonio"));
    lvwPatrimonio = new QTreeWidget(tbsPatrimonio);
    lvwPatrimonio->setObjectName(QStringLiteral("lvwPatrimonio"));
    lvwPatrimonio->setColumnCount(2);
    lvwPatrimonio->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Descrição")});
    lvwPatrimonio->setRootIsDecorated(false);
    lvwPatrimonio->setAllColumnsShowFocus(true);
    lvwPatrimonio->header()->resizeSection(0, 110);
    btnNovoPatrimonio = fgBotaoRegistro("btnNovoPatrimonio", QStringLiteral("&Novo"), QStyle::SP_FileIcon, tbsPatrimonio);
    btnAlterarPatrimonio =
        fgBotaoRegistro("btnAlterarPatrimonio", QStringLiteral("A&lterar"), QStyle::SP_FileDialogDetailedView, tbsPatrimonio);
    btnExcluirPatrimonio =
        fgBotaoRegistro("btnExcluirPatrimonio", QStringLiteral("&Excluir"), QStyle::SP_TrashIcon, tbsPatrimonio);
    auto *botoesPatrimonio = new QHBoxLayout;
    botoesPatrimonio->addWidget(btnNovoPatrimonio);
    botoesPatrimonio->addWidget(btnAlterarPatrimonio);
    botoesPatrimonio->addWidget(btnExcluirPatrimonio);
    botoesPatrimonio->addStretch();
    auto *pagina3 = new QVBoxLayout(tbsPatrimonio);
    pagina3->addWidget(lvwPatrimonio, 1);
    pagina3->addLayout(botoesPatrimonio);

    pgcAssistente = new QStackedWidget(this);
    pgcAssistente->setObjectName(QStringLiteral("pgcAssistente"));
    // The pages were created without a parent. addWidget makes the stack their owner, and its
    // order fixes the indexes used by Pagina.
    pgcAssistente->addWidget(tbsDadosGerais);
    pgcAssistente->addWidget(tbsReferencias);
    pgcAssistente->addWidget(tbsPatrimonio);

    // --- walking and leaving ---
    btnAnterior = fgBotaoRegistro("btnAnterior", QStringLiteral("< &Anterior"), QStyle::SP_ArrowBack, this);
    btnGravar = fgBotaoRegistro("btnGravar", QStringLiteral("&Gravar >"), QStyle::SP_ArrowForward, this);
    btnGravarSair = fgBotaoRegistro("btnGravarSair", QStringLiteral("Gravar e Sair"), QStyle::SP_DialogSaveButton, this);
    btnSairSemGravar =
        fgBotaoRegistro("btnSairSemGravar", QStringLiteral("&Sair sem Gravar"), QStyle::SP_DialogCancelButton, this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAnterior);
    botoes->addWidget(btnGravar);
    botoes->addStretch();
    botoes->addWidget(btnGravarSair);
    botoes->addWidget(btnSairSemGravar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPagina);
    layout->addWidget(pgcAssistente, 1);
    layout->addLayout(botoes);

    // Tab order can link only widgets of the same window, so it is set after the pages have joined
    // the stack and the stack the layout. The list runs through the pages in turn and ends with
    // the navigation buttons.
    fgOrdemTabulacao({btnInserirPessoa, cbxStatus, edtEnderecoAnterior, edtInicioMoradia, edtNomeLocador,
                      edtEnderecoLocador, memObservacoes, edtBancosConta, edtBancosCredito, edtLojasCredito,
                      edtReferenciasPessoais, edtDataConsulta, edtSerasa, edtSpc, edtAadic, edtTelecheque,
                      lvwPatrimonio, btnNovoPatrimonio, btnAlterarPatrimonio, btnExcluirPatrimonio, btnAnterior,
                      btnGravar, btnGravarSair, btnSairSemGravar});
    resize(640, 520);

    if (cadastro) {
        // Relies on the column order of the qryStatus SELECT: column 1 is the text shown, column 0
        // the TSC_ISN kept as item data. Reordering that SELECT would swap them.
        for (int i = 0; i < m_dm->qryStatus.recordCount(); ++i)
            cbxStatus->addItem(m_dm->qryStatus.rowText(i, 1), m_dm->qryStatus.rowValue(i, 0).toInt());
        // m_binder is created only when the data module exists, which is why GravaCadastro checks
        // m_dm before using it.
        m_binder = new DataSetBinder(cadastro, this);
        // The field names must match entries in kCamposCadastro. PEC_ISN, PES_ISN and PES_ISN_USU
        // have no editor here; GravaCadastro sets them itself.
        const std::pair<QWidget *, const char *> ligacoes[] = {
            {cbxStatus, "TSC_ISN"},
            {edtEnderecoAnterior, "PEC_DES_END_ANT"},
            {edtInicioMoradia, "PEC_DAT_INI_MOR"},
            {edtNomeLocador, "PEC_NOM_LOC"},
            {edtEnderecoLocador, "PEC_DES_END_LOC"},
            {memObservacoes, "PEC_OBS"},
            {edtBancosConta, "PEC_DES_BAN_COC"},
            {edtBancosCredito, "PEC_DES_BAN_CRE"},
            {edtLojasCredito, "PEC_DES_LOJ_CRE"},
            {edtReferenciasPessoais, "PEC_DES_REF_PES"},
            {edtDataConsulta, "PEC_DAT_CONS"},
            {edtSerasa, "PEC_DES_SER"},
            {edtSpc, "PEC_DES_SPC"},
            {edtAadic, "PEC_DES_AAD"},
            {edtTelecheque, "PEC_DES_TELE"},
        };
        for (const auto &[editor, campo] : ligacoes)
            m_binder->bind(editor, QLatin1String(campo));
    }

    connect(btnInserirPessoa, &QPushButton::clicked, this, &TfrmAssCadastro::btnInserirPessoaClick);
    connect(btnAnterior, &QPushButton::clicked, this, &TfrmAssCadastro::btnAnteriorClick);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmAssCadastro::btnGravarClick);
    connect(btnGravarSair, &QPushButton::clicked, this, &TfrmAssCadastro::btnGravarSairClick);
    connect(btnSairSemGravar, &QPushButton::clicked, this, &TfrmAssCadastro::btnSairSemGravarClick);
    connect(btnNovoPatrimonio, &QPushButton::clicked, this, &TfrmAssCadastro::btnNovoPatrimonioClick);
    connect(btnAlterarPatrimonio, &QPushButton::clicked, this, &TfrmAssCadastro::btnAlterarPatrimonioClick);
    connect(btnExcluirPatrimonio, &QPushButton::clicked, this, &TfrmAssCadastro::btnExcluirPatrimonioClick);
    // The slot ignores which item was double-clicked and works on the current item, so the double
    // click and the button share one path.
    connect(lvwPatrimonio, &QTreeWidget::itemDoubleClicked, this, &TfrmAssCadastro::btnAlterarPatrimonioClick);

    // Comes last because it enables buttons and moves focus, so the widgets must exist. The asset
    // list is still empty, which leaves change and delete disabled.
    MostraPagina(DadosGerais);
    HabilitaBotoesPatrimonio();
}

TfrmAssCadastro::~TfrmAssCadastro()
{
    // The assets hang on the items as raw pointers, so they are released here while the list still
    // exists; the base class destroys the child widgets only afterwards.
    LiberaPatrimonios();
    if (m_dm) {
        // The query's signals to this window are cut before cancel(), so a notification it raises
        // can't reach a window that is already being destroyed.
        m_dm->qryCadastro.disconnect(this);
        m_dm->qryCadastro.cancel();
    }
}

// Expects PecIsn, and PessoaDefinida with PesIsnDefinida when the person is known, to be set
// beforehand. Mode 1 edits the dossier found under PecIsn. If no row matches, or in another mode,
// it starts a new row, and mode 1 with a defined person fills that person in.
void TfrmAssCadastro::IniciaAssistente(int modo)
{
    if (!m_dm)
        return;
    DataSet &q = m_dm->qryCadastro;
    try {
        // Closing first makes open() run the query again with the new key instead of keeping an
        // earlier result.
        q.close();
        q.param(QStringLiteral("PEC_ISN")) = PecIsn;
        q.open();
        if (modo == 1 && !q.isEmpty()) {
            q.edit();
            const int pesIsn = q.value(QStringLiteral("PES_ISN")).toInt();
            MostraPessoa(pesIsn, fgPegaNomePessoa(pesIsn), fgPegaCpfCnpjPessoa(pesIsn));
            // The person of an existing dossier is fixed, so the picker is shut off; a predefined
            // person on a new row is locked the same way below.
            btnInserirPessoa->setEnabled(false);
            return;
        }
        btnInserirPessoa->setEnabled(true);
        // Starting the row is what brings in the defaults set by onNewRecord in the data module.
        q.append();
        if (modo == 1 && PessoaDefinida) {
            MostraPessoa(PesIsnDefinida, fgPegaNomePessoa(PesIsnDefinida), fgPegaCpfCnpjPessoa(PesIsnDefinida));
            btnInserirPessoa->setEnabled(false);
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

// Changes only the window: m_pesIsn is the value later stored, the two texts are for reading. The
// dataset sees the person when GravaCadastro runs.
void TfrmAssCadastro::MostraPessoa(int pesIsn, const QString &nome, const QString &cpfCnpj)
{
    m_pesIsn = pesIsn;
    edtNome->setText(nome);
    edtCpfCnpj->setText(cpfCnpj);
}

// pagina indexes kTitulosPaginas without a range check, so it must be one of the three Pagina
// values. The first page has no way back and the last no way forward; focus goes to a main control
// of the page shown.
void TfrmAssCadastro::MostraPagina(int pagina)
{
    pgcAssistente->setCurrentIndex(pagina);
    lblPagina->setText(QString::fromUtf8(kTitulosPaginas[pagina]));
    btnAnterior->setEnabled(pagina != DadosGerais);
    btnGravar->setEnabled(pagina != Patrimonio);
    if (pagina == DadosGerais)
        cbxStatus->setFocus();
    else if (pagina == Referencias)
        edtBancosConta->setFocus();
    else
        lvwPatrimonio->setFocus();
}

void TfrmAssCadastro::btnInserirPessoaClick()
{
    // Without the right to the search window nothing opens. Cancelling the search or choosing
    // nobody leaves the person already shown unchanged.
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    TFR_LOCPES picker(this);
    picker.MostraPainelSelecao(true);
    picker.CondicaoAdicional = kCondicaoPessoasSemFicha;
    if (picker.ShowModal() != mrOk)
        return;
    const auto pessoas = picker.TomaPessoas();
    // Only the first chosen person is used, even if the search returns several.
    if (!pessoas.empty())
        MostraPessoa(pessoas.front()->PesIsn, pessoas.front()->Nome, pessoas.front()->CpfCnpj);
}

// Posts the dossier row and returns true only if it is stored. Any failure returns false with the
// user still on the same page, so callers move on only after true.
bool TfrmAssCadastro::GravaCadastro()
{
    if (!m_dm)
        return false;
    DataSet &q = m_dm->qryCadastro;
    // Brings what is in the editors into the dataset before anything is checked; a refusal here
    // stops the save.
    if (!m_binder->commit())
        return false;
    // Remembered before post(), since the state changes with it; the catch block needs it to tell
    // an insert error from an update error.
    const bool inclusao = q.state() == DataSet::State::Insert;
    try {
        // A second save, for example after going back a page, finds the row already posted, so it
        // has to be reopened before values are set.
        if (!editando(q))
            q.edit();
        // The key is requested only for a new row. If a later check fails the row is still an
        // insert, so the next attempt asks for a key again.
        if (q.state() == DataSet::State::Insert)
            q.setValue(QStringLiteral("PEC_ISN"), fgPegaProximoIsn(QStringLiteral("PEC")));
        // Whoever stores the dossier is its recording user; a row that named none takes one
        // too, or it could never be stored again.
        q.setValue(QStringLiteral("PES_ISN_USU"), gPesIsnUsuario);
        // With no person chosen the field is set to null rather than 0, so the obligatory check
        // below sees it as missing and can report it under its label "Nome".
        q.setValue(QStringLiteral("PES_ISN"), m_pesIsn > 0 ? QVariant(m_pesIsn) : QVariant());
        if (!fgVerificaCamposObrigatorios(q.fields()))
            return false;
        if (!q.post())
            return false;
        // Taken from the stored row, so that after an insert PecIsn holds the new key; loading and
        // writing the assets both depend on it.
        PecIsn = q.value(QStringLiteral("PEC_ISN")).toInt();
        return true;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, inclusao ? 0 : 1);
        return false;
    }
}

// Stores first and turns the page only on success. This is how page 3 is reached, which means a
// dossier key exists by the time assets are handled.
void TfrmAssCadastro::btnGravarClick()
{
    const int pagina = pgcAssistente->currentIndex();
    if (pagina == Patrimonio || !GravaCadastro())
        return;
    if (pagina == DadosGerais) {
        MostraPagina(Referencias);
    } else {
        MostraPagina(Patrimonio);
        // Entering the asset page this way rereads the stored assets and replaces what the list
        // held.
        CarregaPatrimonios();
    }
}

void TfrmAssCadastro::btnAnteriorClick()
{
    const int pagina = pgcAssistente->currentIndex();
    // Going back stores nothing and keeps what was typed in the editors. The test keeps the index
    // from becoming -1.
    if (pagina != DadosGerais)
        MostraPagina(pagina - 1);
}

void TfrmAssCadastro::btnGravarSairClick()
{
    if (pgcAssistente->currentIndex() != Patrimonio) {
        GravaCadastro();
        return;
    }
    // On the asset page the dossier has already been posted, so only the assets are left to write.
    // If that fails the window stays open with the user's list intact.
    if (GravaPatrimonios())
        accept();
}

void TfrmAssCadastro::btnSairSemGravarClick()
{
    reject();
}

// Escape and the window's close button also end up here in a QDialog, so cleaning up in this
// override covers them along with the exit button. Only changes not yet posted are dropped; a
// dossier stored on an earlier page stays stored.
void TfrmAssCadastro::reject()
{
    if (m_dm)
        m_dm->qryCadastro.cancel();
    LiberaPatrimonios();
    DialogoRegistro::reject();
}

// --- assets ----------------------------------------------------------------------------

void TfrmAssCadastro::LiberaPatrimonios()
{
    // Deleting a tree item doesn't delete the object hung on it, so the list has to be emptied
    // through this helper. It can run more than once, from reject and again from the destructor.
    if (lvwPatrimonio)
        fgLiberaObjetosListView(lvwPatrimonio);
}

void TfrmAssCadastro::AdicionaItem(std::unique_ptr<TPatrimonio> bem)
{
    // Both texts are computed while bem still owns the object. release() then passes it to the
    // item, and from there on LiberaPatrimonios or the delete button has to free it.
    auto *item = new QTreeWidgetItem(lvwPatrimonio, {fgTituloPatrimonio(*bem), fgDescricaoPatrimonio(*bem)});
    fgPenduraObjeto(item, bem.release());
    lvwPatrimonio->setCurrentItem(item);
}

void TfrmAssCadastro::CarregaPatrimonios()
{
    // Frees the previous objects first; otherwise returning to the page would list the assets
    // twice.
    LiberaPatrimonios();
    try {
        for (auto &bem : fgCarregaPatrimonios(PecIsn))
            AdicionaItem(std::move(bem));
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // AdicionaItem makes each added row current, which would leave the last one selected, so the
    // selection is moved back to the top.
    if (lvwPatrimonio->topLevelItemCount() > 0)
        lvwPatrimonio->setCurrentItem(lvwPatrimonio->topLevelItem(0));
    HabilitaBotoesPatrimonio();
}

// Writes the whole list under PecIsn in one call. The pointers are borrowed from the items for its
// duration, items without a TPatrimonio are passed over, and an empty list is still sent, as an
// empty vector.
bool TfrmAssCadastro::GravaPatrimonios()
{
    std::vector<const TPatrimonio *> bens;
    for (int i = 0; i < lvwPatrimonio->topLevelItemCount(); ++i)
        if (const auto *bem = dynamic_cast<const TPatrimonio *>(fgObjetoItem(lvwPatrimonio->topLevelItem(i))))
            bens.push_back(bem);
    try {
        fgGravaPatrimonios(PecIsn, bens);
        return true;
    } catch (const std::exception &e) {
        // Rolled back: the dossier keeps the assets it had, the list keeps the user's.
        fgRegistraErroBanco(e, 4);
        return false;
    }
}

// Needs calling after each change in the number of rows; adding, deleting and loading do so.
void TfrmAssCadastro::HabilitaBotoesPatrimonio()
{
    const bool itens = lvwPatrimonio->topLevelItemCount() > 0;
    btnAlterarPatrimonio->setEnabled(itens);
    btnExcluirPatrimonio->setEnabled(itens);
}

void TfrmAssCadastro::btnNovoPatrimonioClick()
{
    TfrmDadosDoPatrimonio dados(this);
    dados.Abre(opInclusao);
    if (dados.exec() != QDialog::Accepted)
        return;
    // The object is created only once the dialog is accepted, so cancelling leaves nothing to
    // free. PecIsn already holds a stored key here, because this page is reached through a
    // successful save.
    auto bem = std::make_unique<TPatrimonio>();
    bem->PecIsn = PecIsn;
    dados.PreenchePatrimonio(*bem);
    AdicionaItem(std::move(bem));
    HabilitaBotoesPatrimonio();
}

void TfrmAssCadastro::btnAlterarPatrimonioClick()
{
    QTreeWidgetItem *item = lvwPatrimonio->currentItem();
    // Covers both an empty selection and an item whose object isn't a TPatrimonio: either way bem
    // is null and nothing opens.
    auto *bem = item ? dynamic_cast<TPatrimonio *>(fgObjetoItem(item)) : nullptr;
    if (!bem)
        return;
    TfrmDadosDoPatrimonio dados(this);
    dados.Abre(opAlteracao, bem);
    if (dados.exec() != QDialog::Accepted)
        return;
    // Fills the same object that the item holds, so ownership doesn't change. The cell texts were
    // computed when the row was added and must be recomputed.
    dados.PreenchePatrimonio(*bem);
    item->setText(0, fgTituloPatrimonio(*bem));
    item->setText(1, fgDescricaoPatrimonio(*bem));
}

void TfrmAssCadastro::btnExcluirPatrimonioClick()
{
    QTreeWidgetItem *item = lvwPatrimonio->currentItem();
    if (!item)
        return;
    if (!fgMostraPergunta(QStringLiteral("Deseja excluir o registro de patrimônio selecionado ??"),
                          QStringLiteral("Atenção !!"), 2, 2))
        return;
    // The object goes first, since its pointer is read from the item. Deleting the item then takes
    // the row out of the tree. The database isn't touched until GravaPatrimonios runs.
    delete fgObjetoItem(item);
    delete item;
    HabilitaBotoesPatrimonio();
}

// Opens the wizard for one person and returns the dialog result. If the dossier lookup fails, the
// error is logged and Rejected comes back without the window being shown.
int fgAbreAnaliseCadastral(QWidget *dono, int pesIsn)
{
    TfrmAssCadastro janela(dono);
    try {
        janela.PecIsn = fgPegaDossiePessoa(pesIsn);
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
        return QDialog::Rejected;
    }
    // Both values must be set before IniciaAssistente: when no dossier row is found, they are what
    // puts this person on the new one.
    janela.PessoaDefinida = true;
    janela.PesIsnDefinida = pesIsn;
    janela.IniciaAssistente(1);
    return janela.exec();
}
