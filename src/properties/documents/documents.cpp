/*
 * Keeps the archived documents of a property, person, contract or administration contract: a row
 * in TAB_CDC for each, and a file under a generated name in the folder the parameters give. One
 * window lists an owner's rows and deletes or opens them; the other inserts and edits a row. Both
 * reduce a contract to the head of its family with fgDonoDocumento, so related contracts share one
 * list and one numbering. An insert copies the file before it writes the row and removes the copy
 * if the row fails; a deletion takes the row first and the file after.
 */
#include "properties/documents/documents.h"

#include "core/contracts/lookups_contracts.h"
#include "core/dates/dates.h"
#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/files/path_map.h"
#include "platform/files/safe_files.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The opener is a static inside the function, so it exists from the first call on, whichever code
// asks first. It starts empty, which fgAbreDocumentoArquivado takes as the desktop's own opener.
std::function<bool(const QUrl &)> &abridor()
{
    static std::function<bool(const QUrl &)> abre;
    return abre;
}

// The filter of a kind's rows that belong to the owner (its family for contracts).
QString filtroDono(int tipoVinculo)
{
    // The calling query must name TAB_CDC as CDC and bind pDono. The contract filters match the
    // head itself and the contracts that point to it, so they expect the owner fgDonoDocumento
    // gives: with head 12 and a child 50, binding 12 finds the rows of both, while binding 50
    // would miss those of 12.
    switch (tipoVinculo) {
    case kVinculoContrato:
        return QStringLiteral("CDC.CON_ISN IN (SELECT CON_ISN FROM TAB_CON WHERE CON_ISN = :pDono OR CON_ISN_PAI = :pDono)");
    case kVinculoContratoAdm:
        return QStringLiteral("CDC.CTA_ISN IN (SELECT CTA_ISN FROM TAB_CTA WHERE CTA_ISN = :pDono OR CTA_ISN_NEG = :pDono)");
    case kVinculoPessoa:
        return QStringLiteral("CDC.PES_ISN = :pDono");
    default:
        return QStringLiteral("CDC.IMO_ISN = :pDono");
    }
}

// Copies the file to a path where nothing is yet; false with the reason (EEXIST in *existe).
bool copiaSemSobrescrever(const QString &origem, const QString &destino, QString *erro, bool *existe)
{
    *existe = false;
    // The whole source is read into memory before the target is created, so a source that can't be
    // read leaves nothing behind in the folder.
    const auto dados = files::readRegularFile(origem, erro);
    if (!dados)
        return false;
    bool criado = false;
    // O_EXCL makes the test for a free name and the creation a single step. A separate test before
    // an ordinary open would let two stations pick the same name and one overwrite the other's
    // document.
    const int fd = files::openForWriting(destino, O_WRONLY | O_CREAT | O_EXCL, 0644, erro, &criado);
    // The caller needs to tell the two failures apart: a name that is taken means trying the next
    // number, while a folder that can't be written ends the save.
    if (fd < 0) {
        *existe = QFileInfo::exists(destino);
        return false;
    }
    qint64 escrito = 0;
    bool ok = true;
    // One write may take only part of the data, so each pass goes on from what was written: of
    // 10000 bytes, a first write of 4096 leaves 5904 to be sent from offset 4096. A call
    // interrupted by a signal is repeated from the same offset.
    while (escrito < dados->size()) {
        const ssize_t n = ::write(fd, dados->constData() + escrito, size_t(dados->size() - escrito));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        escrito += n;
    }
    // The content is forced to disk before success is reported, because the caller then commits a
    // row that relies on this file.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    // The descriptor is closed on failure too, and an error from close counts as a failed copy,
    // since some file systems report a failed write only there.
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        *erro = destino + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        // A partial file is removed so that it neither holds the number nor passes for a document.
        // *existe stays false here, so the caller gives up instead of trying another name.
        QFile::remove(destino);
    }
    return ok;
}

} // namespace

// Goes by the suffix alone, in either case, and never looks at the content: "Contrato.PDF" gives
// 0. Another suffix, docx included, gives no code, and incluiDocumento then stores a null
// CDC_TIP_ARQ.
std::optional<int> fgTipoArquivoDocumento(const QString &arquivo)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == u"pdf")
        return 0;
    if (ext == u"doc")
        return 1;
    if (ext == u"jpeg" || ext == u"jpg")
        return 2;
    return std::nullopt;
}

// The prefix keeps the kinds apart in the shared folder: contract 42 and person 42 would otherwise
// produce the same file names. Changing one affects new names only, as existing rows keep their
// full name in CDC_DES_ARQ.
QString fgPrefixoDocumento(int tipoVinculo)
{
    switch (tipoVinculo) {
    case kVinculoContrato: return QStringLiteral("CON_");
    case kVinculoContratoAdm: return QStringLiteral("CTA_");
    case kVinculoPessoa: return QStringLiteral("PES_");
    default: return QStringLiteral("IMO_");
    }
}

// Listing, counting and inserting must all go through this same reduction. If contract 50 has
// parent 12, its documents are stored and named under 12; a contract without a parent, and the
// other kinds, keep their own number.
int fgDonoDocumento(int tipoVinculo, int isnVinculo)
{
    if (tipoVinculo == kVinculoContrato) {
        const int pai = fgPegaContratoPai(isnVinculo);
        return pai > 0 ? pai : isnVinculo;
    }
    if (tipoVinculo == kVinculoContratoAdm) {
        const int negociado = fgPegaContratoAdmNegociado(isnVinculo);
        return negociado > 0 ? negociado : isnVinculo;
    }
    return isnVinculo;
}

// Gives a starting point, not a free number. With files 1, 2 and 3 and the row of file 1 deleted,
// the count is 2 and the result 3, which is still in use; incluiDocumento has to move on to 4. A
// database error goes to the caller.
int CalculaSequencialArquivo(int dono, int tipoVinculo)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_CDC CDC WHERE ") + filtroDono(tipoVinculo));
    q->param(QStringLiteral("pDono")) = dono;
    q->open();
    const int qtd = q->field(0).asInteger();
    q->close();
    return qtd + 1;
}

// An empty result means failure, with the reason in *erro; on success *erro is left as it was. The
// folder must already exist, as it is not created here.
QString fgPastaDocumentos(QString *erro)
{
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PR3_DES_DIR_DOCS_ARQ"), gPr3DesDirDocsArq);
    if (!pasta.ok()) {
        *erro = pasta.error;
        return {};
    }
    if (pasta.path.isEmpty()) {
        *erro = QStringLiteral("A pasta dos documentos arquivados não está definida nos parâmetros.");
        return {};
    }
    if (!QFileInfo(pasta.path).isDir()) {
        *erro = QStringLiteral("A pasta dos documentos arquivados não existe: ") + pasta.path;
        return {};
    }
    return pasta.path;
}

// Replaces the opener for the whole program. Passing an empty function brings the desktop's opener
// back.
void fgDefineAbridorDocumentos(std::function<bool(const QUrl &)> abre)
{
    abridor() = std::move(abre);
}

bool fgAbreDocumentoArquivado(const QString &caminho)
{
    const QUrl url = QUrl::fromLocalFile(caminho);
    if (abridor())
        return abridor()(url);
    return QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------------------------------------

TfrmControleDocumentos::TfrmControleDocumentos(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmControleDocumentos"));
    setWindowTitle(QStringLiteral("Controle de Documentos"));
    resize(720, 380);
    auto *v = new QVBoxLayout(this);
    stxDescricao = new QLabel(QStringLiteral("Descrição Auxiliar"), this);
    stxDescricao->setObjectName(QStringLiteral("stxDescricao"));
    QFont negrito = stxDescricao->font();
    negrito.setBold(true);
    stxDescricao->setFont(negrito);
    v->addWidget(stxDescricao);

    auto *barra = new QHBoxLayout;
    spbNovo = fgBotaoFerramenta("spbNovo", QStringLiteral("Novo"), QStyle::SP_FileIcon, this);
    spbAlterar = fgBotaoFerramenta("spbAlterar", QStringLiteral("Alterar"), QStyle::SP_FileDialogDetailedView, this);
    spbExcluir = fgBotaoFerramenta("spbExcluir", QStringLiteral("Excluir"), QStyle::SP_TrashIcon, this);
    spbVisualizar = fgBotaoFerramenta("spbVisualizar", QStringLiteral("Visualizar documento relacionado"),
                                      QStyle::SP_FileDialogContentsView, this);
    // The order of this list is the order of the buttons on the bar.
    for (QToolButton *b : {spbNovo, spbAlterar, spbExcluir, spbVisualizar})
        barra->addWidget(b);
    barra->addStretch();
    v->addLayout(barra);

    lsvDocs = new QTreeWidget(this);
    lsvDocs->setObjectName(QStringLiteral("lsvDocs"));
    lsvDocs->setRootIsDecorated(false);
    lsvDocs->setHeaderLabels({QStringLiteral("Tipo Doc"), QStringLiteral("Data do registro"), QStringLiteral("Data do doc."),
                              QStringLiteral("Nome do arquivo"), QStringLiteral("Descrição")});
    lsvDocs->header()->resizeSection(0, 140);
    for (int coluna : {1, 2})   // the dates: as wide as their titles
        lsvDocs->header()->resizeSection(coluna, lsvDocs->header()->sectionSizeHint(coluna));
    lsvDocs->header()->resizeSection(3, 170);
    v->addWidget(lsvDocs, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    btnFechar = fgBotaoRegistro("btnFechar", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton, this);
    rodape->addWidget(btnFechar);
    v->addLayout(rodape);

    connect(spbNovo, &QToolButton::clicked, this, &TfrmControleDocumentos::spbNovoClick);
    connect(spbAlterar, &QToolButton::clicked, this, &TfrmControleDocumentos::spbAlterarClick);
    connect(spbExcluir, &QToolButton::clicked, this, &TfrmControleDocumentos::spbExcluirClick);
    connect(spbVisualizar, &QToolButton::clicked, this, &TfrmControleDocumentos::spbVisualizarClick);
    // A double click runs the same slot as the view button, which works on the current item and
    // ignores the one the signal passes.
    connect(lsvDocs, &QTreeWidget::itemDoubleClicked, this, &TfrmControleDocumentos::spbVisualizarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmControleDocumentos::~TfrmControleDocumentos() = default;

void TfrmControleDocumentos::DefineDescricao(const QString &texto)
{
    stxDescricao->setText(texto);
    stxDescricao->repaint();
}

// The constructor receives only the parent, so loading waits until the window is shown. IsnVinculo
// and TipoVinculo must be set before that, or the query runs for the wrong owner.
void TfrmControleDocumentos::showEvent(QShowEvent *e)
{
    DialogoRegistro::showEvent(e);
    CarregaDocumentos();
}

void TfrmControleDocumentos::CarregaDocumentos()
{
    // The tree and m_docs are emptied together because each item holds an index into m_docs. This
    // also ends the life of every pointer selecionado gave out earlier.
    lsvDocs->clear();
    m_docs.clear();
    try {
        PoolQuery q;
        QString sql = QStringLiteral("SELECT CDC.*, TDD.TDD_DES FROM TAB_CDC CDC "
                                     "LEFT JOIN TAB_TDD TDD ON (TDD.TDD_ISN = CDC.TDD_ISN) WHERE ");
        int dono = IsnVinculo;
        if (TipoVinculo == kVinculoContrato || TipoVinculo == kVinculoContratoAdm)
            dono = fgDonoDocumento(TipoVinculo, IsnVinculo);
        // A document without type first, on every engine.
        sql += filtroDono(TipoVinculo)
               + QStringLiteral(" ORDER BY CASE WHEN TDD.TDD_DES IS NULL THEN 0 ELSE 1 END, TDD.TDD_DES, CDC.CDC_DAT_REG, CDC.CDC_ISN");
        q->sql(sql);
        q->param(QStringLiteral("pDono")) = dono;
        q->open();
        for (; !q->eof(); q->next()) {
            auto doc = std::make_unique<TDocArq>();
            doc->Isn = q->field(QStringLiteral("CDC_ISN")).asInteger();
            doc->Descricao = q->field(QStringLiteral("CDC_DES")).asString();
            doc->NomeArquivo = q->field(QStringLiteral("CDC_DES_ARQ")).asString();
            doc->DataRegistro = q->field(QStringLiteral("CDC_DAT_REG")).asDateTime();
            // A document date is optional: without one the field keeps its initial value, and the
            // column shows a blank if that is not a valid date.
            if (!q->field(QStringLiteral("CDC_DAT_DOC")).isNull())
                doc->DataDocumento = q->field(QStringLiteral("CDC_DAT_DOC")).asDateTime();
            doc->TipoArquivo = q->field(QStringLiteral("CDC_TIP_ARQ")).asInteger();
            doc->TipoVinculo = q->field(QStringLiteral("CDC_TIP_VINC")).asInteger();
            doc->PesIsn = q->field(QStringLiteral("PES_ISN")).asInteger();
            doc->ConIsn = q->field(QStringLiteral("CON_ISN")).asInteger();
            doc->CtaIsn = q->field(QStringLiteral("CTA_ISN")).asInteger();
            doc->ImoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            doc->TipoDocumento = q->field(QStringLiteral("TDD_ISN")).asInteger();
            doc->DescTipoDocumento = q->field(QStringLiteral("TDD_DES")).asString();
            auto *item = new QTreeWidgetItem(lsvDocs);
            item->setText(0, doc->DescTipoDocumento);
            item->setText(1, doc->DataRegistro.date().toString(QStringLiteral("dd/MM/yyyy")));
            item->setText(2, doc->DataDocumento.isValid() ? doc->DataDocumento.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                          : QStringLiteral(" "));
            item->setText(3, doc->NomeArquivo);
            item->setText(4, doc->Descricao);
            // The index is taken before the push, so the size is the position this document is
            // about to get: 0 for the first, 1 for the second. Moving the line below push_back
            // would make every item point one too far.
            item->setData(0, Qt::UserRole, int(m_docs.size()));
            m_docs.push_back(std::move(doc));
        }
    } catch (const std::exception &e) {
        // A failure is logged without a message to the user, and the rows read before it stay in
        // the list.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando documentos arquivados .. ") + errorText(e));
    }
}

// Null when no item is current or its index lies outside m_docs. The pointer belongs to m_docs and
// lasts until the next CarregaDocumentos, so callers use it first and reload afterwards.
TDocArq *TfrmControleDocumentos::selecionado() const
{
    const QTreeWidgetItem *item = lsvDocs->currentItem();
    if (!item)
        return nullptr;
    const int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < int(m_docs.size()) ? m_docs[size_t(i)].get() : nullptr;
}

// The dialog lives on the stack for one use. A caller may set ExecutaCadastro to run it in place
// of exec; either way the result is a dialog code that the callers compare with Accepted.
int TfrmControleDocumentos::abreCadastro(int isnDocumento, int operacao)
{
    TfrmCadastroDocumento cadastro(this);
    cadastro.IsnDocumento = isnDocumento;
    cadastro.IsnVinculo = IsnVinculo;
    cadastro.TipoVinculo = TipoVinculo;
    cadastro.Operacao = operacao;
    // Comes after the fields are set, because operation 1 reads the row of IsnDocumento while
    // filling the form.
    cadastro.IniciaOperacao(operacao);
    return ExecutaCadastro ? ExecutaCadastro(cadastro) : cadastro.exec();
}

void TfrmControleDocumentos::spbNovoClick()
{
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::CadastroDocsDigitalizados), true))
        return;
    // Operation 0 inserts, and -1 says there is no row yet. The list is read again only when the
    // dialog was accepted.
    if (abreCadastro(-1, 0) == QDialog::Accepted)
        CarregaDocumentos();
}

void TfrmControleDocumentos::spbAlterarClick()
{
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::CadastroDocsDigitalizados), true))
        return;
    const TDocArq *doc = selecionado();
    if (!doc)
        return;
    // The document's key is copied into the dialog before the reload destroys the object doc
    // points to.
    if (abreCadastro(doc->Isn, 1) == QDialog::Accepted)
        CarregaDocumentos();
}

// False means the row is still there and the file was not touched. True means the row is gone,
// even if the file stayed in the folder, so the caller must refresh the list.
bool TfrmControleDocumentos::ExcluiDocumento(const TDocArq &doc)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral(" Delete from TAB_CDC where CDC_ISN = :pCdcIsn "));
        q->param(QStringLiteral("pCdcIsn")) = doc.Isn;
        q->execSql();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro excluindo registro de documento arquivado .. ") + errorText(e));
        return false;
    }
    // The row is gone: its file follows. One that cannot be removed is only logged.
    QString erro;
    // The reason in erro is not used: without a usable path the removal is skipped and the
    // deletion still counts as done.
    const QString pasta = fgPastaDocumentos(&erro);
    const QString arquivo = files::fileInFolder(pasta, doc.NomeArquivo);
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro excluindo arquivo de documento arquivado .. ") + arquivo);
    return true;
}

void TfrmControleDocumentos::spbExcluirClick()
{
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::ExcluirDocsDigitalizados), true))
        return;
    const TDocArq *doc = selecionado();
    if (!doc)
        return;
    if (ui::ask(QStringLiteral("Deseja excluir a ocorrência selecionada?"), QStringLiteral("Atenção !!"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    // The reference points into m_docs, so the reload may only follow once ExcluiDocumento has
    // returned.
    if (ExcluiDocumento(*doc))
        CarregaDocumentos();
}

void TfrmControleDocumentos::spbVisualizarClick()
{
    const TDocArq *doc = selecionado();
    if (!doc)
        return;
    QString erro;
    const QString pasta = fgPastaDocumentos(&erro);
    const QString arquivo = files::fileInFolder(pasta, doc->NomeArquivo);
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
        // A problem with the folder itself, such as a parameter not set, is reported before the
        // missing file, as it would be the real cause.
        ui::showMessage(erro.isEmpty() ? QStringLiteral("Arquivo não encontrado: ") + doc->NomeArquivo : erro,
                        QStringLiteral("Erro !!"), ui::Icon::Error);
        return;
    }
    if (!fgAbreDocumentoArquivado(arquivo))
        ui::showMessage(QStringLiteral("Não foi possível abrir o documento: ") + arquivo, QStringLiteral("Erro !!"),
                        ui::Icon::Error);
}

// ---------------------------------------------------------------------------------------------

TfrmCadastroDocumento::TfrmCadastroDocumento(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmCadastroDocumento"));
    setWindowTitle(QStringLiteral("Cadastro de Documentos"));
    auto *v = new QVBoxLayout(this);
    stxOperacao = new QLabel(this);
    stxOperacao->setObjectName(QStringLiteral("stxOperacao"));
    QFont negrito = stxOperacao->font();
    negrito.setBold(true);
    stxOperacao->setFont(negrito);
    v->addWidget(stxOperacao);

    edDescricao = fgEditorRegistro("edDescricao", 64, this);
    edDescricao->setMinimumWidth(380);
    v->addWidget(fgGrupoRegistro(QStringLiteral("Descrição do documento"), this, {{QString(), edDescricao}}));

    auto *arquivo = new QGroupBox(QStringLiteral("Arquivo"), this);
    arquivo->setObjectName(QStringLiteral("grbArquivo"));
    // Kept in a member so that IniciaOperacao can switch the path and its button on and off
    // together.
    grbArquivo = arquivo;
    auto *ha = new QHBoxLayout(arquivo);
    medArquivo = fgEditorRegistro("medArquivo", 0, arquivo);
    spbCaminhoArqDestino = fgBotaoFerramenta("spbCaminhoArqDestino", QStringLiteral("Seta o nome e o caminho do arquivo de destino"),
                                             QStyle::SP_DirOpenIcon, arquivo);
    ha->addWidget(medArquivo, 1);
    ha->addWidget(spbCaminhoArqDestino);
    v->addWidget(arquivo);

    auto *form = new QFormLayout;
    cbbTipoDoc = new QComboBox(this);
    cbbTipoDoc->setObjectName(QStringLiteral("cbbTipoDoc"));
    cbbTipoDoc->setMinimumWidth(240);
    medDatDoc = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medDatDoc->setObjectName(QStringLiteral("medDatDoc"));
    medDatDoc->setFixedWidth(90);
    medDatReg = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medDatReg->setObjectName(QStringLiteral("medDatReg"));
    medDatReg->setFixedWidth(90);
    // The registration date is for display only: an insert asks the server for it again and an
    // update leaves the column alone.
    medDatReg->setReadOnly(true);
    medDatReg->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("Tipo documento"), cbbTipoDoc);
    form->addRow(QStringLiteral("Data do doc."), medDatDoc);
    form->addRow(QStringLiteral("Data da inclusao no sistema"), medDatReg);
    v->addLayout(form);
    // Lets through digits and the backspace, whose character code is 8; the mask supplies the
    // slashes.
    fgAceitaTeclas(medDatDoc, [](QChar c) { return c.isDigit() || c == QChar(8); });

    edObservacao = fgEditorRegistro("edObservacao", 255, this);
    v->addWidget(fgGrupoRegistro(QStringLiteral("Observação"), this, {{QString(), edObservacao}}));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnGravarSair = fgBotaoRegistro("btnGravarSair", QStringLiteral("&Gravar e sair"), QStyle::SP_DialogSaveButton, this);
    btnCancelar = fgBotaoRegistro("btnCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    btnGravar = fgBotaoRegistro("btnGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogApplyButton, this);
    btnGravar->setToolTip(QStringLiteral("Grava e Continua"));
    botoes->addWidget(btnGravarSair);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnGravar);
    v->addLayout(botoes);
    fgOrdemTabulacao({edDescricao, medArquivo, spbCaminhoArqDestino, cbbTipoDoc, medDatDoc, edObservacao, btnGravarSair,
                      btnCancelar, btnGravar});

    connect(spbCaminhoArqDestino, &QToolButton::clicked, this, &TfrmCadastroDocumento::spbCaminhoArqDestinoClick);
    connect(btnGravarSair, &QPushButton::clicked, this, &TfrmCadastroDocumento::btnGravarSairClick);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmCadastroDocumento::btnGravarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The check on leaving the field warns early; both save buttons repeat it before anything is
    // written.
    connect(medDatDoc, &MaskEdit::editingFinished, this, [this] { fgValidaDataEditOpcional(medDatDoc); });
}

void TfrmCadastroDocumento::IniciaOperacao(int operacao)
{
    Operacao = operacao;
    // Read before the combo is cleared, since clearing loses the selection. On the first call the
    // combo is empty and this gives 0, meaning no type to restore.
    const int tipoAnterior = cbbTipoDoc->currentData().toInt();
    cbbTipoDoc->clear();
    // The blank entry with key 0 stands for "no type" and must stay at index 0: both selections
    // below turn findData's -1, for a type no longer in the table, into index 0, and the saves
    // turn key 0 into null.
    cbbTipoDoc->addItem(QString(), 0);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT TDD_ISN, TDD_DES FROM TAB_TDD"));
        q->open();
        for (; !q->eof(); q->next())
            cbbTipoDoc->addItem(q->field(1).asString(), q->field(0).asInteger());
        q->close();
        if (operacao == 1) {
            stxOperacao->setText(QStringLiteral("Alteração"));
            q->sql(QStringLiteral("SELECT * FROM TAB_CDC WHERE CDC_ISN = :pCdcIsn"));
            q->param(QStringLiteral("pCdcIsn")) = IsnDocumento;
            q->open();
            if (q->eof())
                return;
            edDescricao->setText(q->field(QStringLiteral("CDC_DES")).asString());
            edObservacao->setText(q->field(QStringLiteral("CDC_DES_OBS")).asString());
            const int tdd = q->field(QStringLiteral("TDD_ISN")).asInteger();
            if (tdd > 0)
                cbbTipoDoc->setCurrentIndex(std::max(0, cbbTipoDoc->findData(tdd)));
            medDatDoc->setText(q->field(QStringLiteral("CDC_DAT_DOC")).isNull()
                                   ? QString()
                                   : q->field(QStringLiteral("CDC_DAT_DOC")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
            medDatReg->setText(q->field(QStringLiteral("CDC_DAT_REG")).isNull()
                                   ? QString()
                                   : q->field(QStringLiteral("CDC_DAT_REG")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
            QString erro;
            // The field shows the full path built from the stored name. A folder error is dropped
            // here, because an alteration doesn't need the file.
            medArquivo->setText(files::fileInFolder(fgPastaDocumentos(&erro), q->field(QStringLiteral("CDC_DES_ARQ")).asString()));
            // The archived file can't be exchanged in an alteration: alteraDocumento updates the
            // row's descriptive columns and neither copies a file nor changes CDC_DES_ARQ.
            grbArquivo->setEnabled(false);
            q->close();
        } else {
            stxOperacao->setText(QStringLiteral("INCLUSÃO"));
            edDescricao->clear();
            edObservacao->clear();
            medDatDoc->setText(QString());
            // The date comes from the server, so a wrong clock on the station doesn't show up in
            // the form.
            medDatReg->setText(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
            grbArquivo->setEnabled(true);
            // "&Gravar" keeps the type just saved selected.
            if (tipoAnterior > 0)
                cbbTipoDoc->setCurrentIndex(std::max(0, cbbTipoDoc->findData(tipoAnterior)));
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando documento .. ") + errorText(e));
        fgMostraErroBDE(e, 3);
    }
}

void TfrmCadastroDocumento::spbCaminhoArqDestinoClick()
{
    const QString nome = QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo"), QDir::homePath(),
                                                      QStringLiteral("pdf (*.pdf);;doc (*.doc);;jpg (*.jpg);;jpeg (*.jpeg);;docx (*.docx)"));
    // Cancelling the file dialog returns an empty name, and the path already typed is then kept.
    if (!nome.isEmpty())
        medArquivo->setText(nome);
}

namespace {

// Gives the start of the day, or an invalid variant for a blank field or a date that doesn't
// exist, such as 31/02/2024. That case would be stored as null without a word, which is why the
// buttons validate the date before saving.
QVariant dataOuNulo(const MaskEdit *e)
{
    if (e->isBlank())
        return {};
    const QDate d = QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant();
}

// An invalid variant becomes a database null, and other types than date-time and int are bound as
// text. An empty edit arrives as a valid variant holding an empty string, so it is bound as text
// and not as null.
void atribui(Query &q, const QString &nome, const QVariant &valor)
{
    if (valor.isNull())
        q.param(nome) = nullptr;
    else if (valor.typeId() == QMetaType::QDateTime)
        q.param(nome) = valor.toDateTime();
    else if (valor.typeId() == QMetaType::Int)
        q.param(nome) = valor.toInt();
    else
        q.param(nome) = valor.toString();
}

} // namespace

// Touches four columns; the owner, the kind, the file name and the registration date stay as they
// were inserted. Errors are left to GravaDocumento.
void TfrmCadastroDocumento::alteraDocumento()
{
    PoolQuery q;
    q->sql(QStringLiteral("UPDATE TAB_CDC SET CDC_DES = :pDes, CDC_DES_OBS = :pObs, TDD_ISN = :pTdd, CDC_DAT_DOC = :pDatDoc "
                          "WHERE CDC_ISN = :pCdcIsn"));
    atribui(*q, QStringLiteral("pDes"), edDescricao->text());
    atribui(*q, QStringLiteral("pObs"), edObservacao->text());
    const int tdd = cbbTipoDoc->currentData().toInt();
    atribui(*q, QStringLiteral("pTdd"), tdd > 0 ? QVariant(tdd) : QVariant());
    atribui(*q, QStringLiteral("pDatDoc"), dataOuNulo(medDatDoc));
    q->param(QStringLiteral("pCdcIsn")) = IsnDocumento;
    q->execSql();
}

// Fails in two ways: false with the reason in *erro for what the user or the folder causes, and an
// exception for the database. GravaDocumento turns both into the same message.
bool TfrmCadastroDocumento::incluiDocumento(QString *erro)
{
    const QString origem = medArquivo->text().trimmed();
    if (origem.isEmpty()) {
        *erro = QStringLiteral("Informe o arquivo do documento.");
        return false;
    }
    // Checked before the folder and the database are consulted; a directory is refused as well as
    // a missing path.
    if (!QFileInfo(origem).isFile()) {
        *erro = QStringLiteral("Arquivo não encontrado: ") + origem;
        return false;
    }
    const QString pasta = fgPastaDocumentos(erro);
    if (pasta.isEmpty())
        return false;

    const int dono = fgDonoDocumento(TipoVinculo, IsnVinculo);
    // The suffix keeps its case and brings its dot, so "scan.PDF" gives ".PDF" and a file without
    // a suffix gives nothing, not a lone dot.
    const QString extensao = QFileInfo(origem).suffix().isEmpty() ? QString() : u'.' + QFileInfo(origem).suffix();
    int sequencial = 0;
    try {
        sequencial = CalculaSequencialArquivo(dono, TipoVinculo);
    } catch (const std::exception &e) {
        // Without the count no free number is known: the save fails.
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro calculando proximo sequencial para o arquivo .. ") + errorText(e));
        throw;
    }

    // The next number whose name is neither a file of the folder nor the name of a row.
    QString nome;
    QString destino;
    for (int tentativas = 0;; ++tentativas) {
        // Bounds the search: numbers are tried on passes 0 to 1000, and the next pass gives up
        // instead of looping for ever.
        if (tentativas > 1000) {
            *erro = QStringLiteral("Não há número livre para o arquivo do documento.");
            return false;
        }
        // Both numbers are padded to six digits: contract 42 with number 3 and a pdf gives
        // "CON_000042_000003.pdf". A longer number is written in full, not cut.
        nome = fgPrefixoDocumento(TipoVinculo) + QStringLiteral("%1").arg(dono, 6, 10, QLatin1Char('0')) + u'_'
               + QStringLiteral("%1").arg(sequencial, 6, 10, QLatin1Char('0')) + extensao;
        destino = QDir(pasta).filePath(nome);
        PoolQuery q;
        q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CDC WHERE CDC_DES_ARQ = :pNome"));
        q->param(QStringLiteral("pNome")) = nome;
        q->open();
        const bool usado = q->field(0).asInteger() > 0;
        q->close();
        // Both places are checked because they can differ: a row may have lost its file, and a
        // file may outlive its row when ExcluiDocumento could not remove it.
        if (usado || QFileInfo::exists(destino)) {
            ++sequencial;
            continue;
        }
        bool existe = false;
        if (copiaSemSobrescrever(origem, destino, erro, &existe))
            break;
        // Only a name taken between the test and the copy is worth another try. Another error
        // would repeat with the next number, so it ends the save with the copy's reason in *erro.
        if (!existe)
            return false;
        ++sequencial;   // taken meanwhile
    }

    try {
        // Begins after the copy is complete, so a committed row has had its file written, and the
        // slow copy doesn't hold the transaction open.
        OwnedTransaction tx(DM_GER->DB);
        fgInsereComNovoIsn(QStringLiteral("CDC"), [&](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral("INSERT INTO TAB_CDC (CDC_ISN, CDC_DES, CDC_DAT_REG, CDC_DES_ARQ, CDC_TIP_ARQ, CDC_TIP_VINC, "
                                  "PES_ISN, IMO_ISN, CTA_ISN, CON_ISN, TDD_ISN, CDC_DAT_DOC, CDC_DES_OBS) VALUES (:pIsn, :pDes, "
                                  ":pDatReg, :pArq, :pTipArq, :pTipVinc, :pPes, :pImo, :pCta, :pCon, :pTdd, :pDatDoc, :pObs)"));
            q->param(QStringLiteral("pIsn")) = isn;
            atribui(*q, QStringLiteral("pDes"), edDescricao->text());
            // Asked again from the server, not read from the form, whose date may be from the day
            // before if the dialog stayed open.
            q->param(QStringLiteral("pDatReg")) = fgPegaDataServidor();
            q->param(QStringLiteral("pArq")) = nome;
            const auto tipoArquivo = fgTipoArquivoDocumento(origem);
            atribui(*q, QStringLiteral("pTipArq"), tipoArquivo ? QVariant(*tipoArquivo) : QVariant());
            q->param(QStringLiteral("pTipVinc")) = TipoVinculo;
            // Of the four owner columns, only the one matching the kind is filled: for person 42,
            // PES_ISN is 42 and the other three are null. The pairing must agree with filtroDono,
            // or the new document would not appear in its owner's list.
            atribui(*q, QStringLiteral("pPes"), TipoVinculo == kVinculoPessoa ? QVariant(dono) : QVariant());
            atribui(*q, QStringLiteral("pImo"), TipoVinculo == kVinculoImovel ? QVariant(dono) : QVariant());
            atribui(*q, QStringLiteral("pCta"), TipoVinculo == kVinculoContratoAdm ? QVariant(dono) : QVariant());
            atribui(*q, QStringLiteral("pCon"), TipoVinculo == kVinculoContrato ? QVariant(dono) : QVariant());
            const int tdd = cbbTipoDoc->currentData().toInt();
            atribui(*q, QStringLiteral("pTdd"), tdd > 0 ? QVariant(tdd) : QVariant());
            atribui(*q, QStringLiteral("pDatDoc"), dataOuNulo(medDatDoc));
            atribui(*q, QStringLiteral("pObs"), edObservacao->text());
            q->execSql();
            IsnDocumento = isn;
        });
        // Inside the try, so a commit that fails also removes the copy and resets IsnDocumento.
        tx.commit();
    } catch (...) {
        // No row: the copy goes too.
        QFile::remove(destino);
        // The insert may already have stored the new key here; without the reset the form would
        // keep the number of a row that was not saved.
        IsnDocumento = -1;
        throw;
    }
    return true;
}

// The one place where a failed save is logged and shown, so the steps below it only return or
// throw. False leaves the form as it is, and the user can correct it and try again.
bool TfrmCadastroDocumento::GravaDocumento()
{
    QString erro;
    try {
        if (Operacao == 1) {
            alteraDocumento();
            return true;
        }
        if (incluiDocumento(&erro))
            return true;
    } catch (const std::exception &e) {
        erro = errorText(e);
    }
    fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados .. ") + erro);
    ui::showMessage(QStringLiteral("Erro gravado dados .. ") + erro, QStringLiteral("Erro !!"), ui::Icon::Error);
    return false;
}

void TfrmCadastroDocumento::btnGravarSairClick()
{
    if (!fgValidaDataEditOpcional(medDatDoc))
        return;
    // The dialog closes as accepted only after a save that worked, and that result makes the list
    // reload.
    if (GravaDocumento())
        accept();
}

void TfrmCadastroDocumento::btnGravarClick()
{
    if (!fgValidaDataEditOpcional(medDatDoc))
        return;
    if (!GravaDocumento())
        return;
    // The form turns into an empty insertion, even after an alteration, so a second press of the
    // button adds a new document and doesn't change the one just saved.
    IsnDocumento = -1;
    IniciaOperacao(0);
}
