/*
 * Two modal Qt dialogs for a collection process, one for its occurrences and one for its lawsuits,
 * with the functions that read and write occurrences and build a process's defendant list. The
 * caller sets the public keys and Operacao (1 changes a record) after construction. The occurrence
 * dialog then loads itself when first shown, while the lawsuit dialog waits for a call to
 * IniciaOperacao. In both, Ok validates the fields, copies them into a data object and writes it,
 * and the dialog closes only when the write succeeds. The lawsuit dialog edits its own copies of
 * the defendants in m_reus and hands them to the lawsuit on saving, but deleting a stored
 * defendant takes effect immediately.
 */
#include "finance/legal/legal_dialogs.h"

#include "core/dates/dates.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/rights.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "finance/legal/legal_registries.h"
#include "people/search/people_search.h"
#include "platform/db/query.h"
#include "platform/format/edit_mask.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Caption shared by the refusals and by the question asked before a defendant is deleted.
const QString kAtencaoJuridico = QStringLiteral("Atenção !!");

// Logs a refusal and shows it. It does not stop the caller, so each check returns false itself
// right after calling it.
void recusaJuridico(const QString &mensagem)
{
    // Logged before the message box, which blocks until the user closes it, so the log carries the
    // time of the refusal.
    fgGravaLog(fgCarimbo() + u' ' + mensagem);
    ui::showMessage(mensagem, kAtencaoJuridico, ui::Icon::Error);
}

// A memo that keeps at most `limite` characters.
void limitaMemoJuridico(QPlainTextEdit *memo, int limite)
{
    // The memo is also the context object of the connection, so the handler goes away with it.
    // Both values are captured by copy because the handler outlives this call.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limite] {
        const QString texto = memo->toPlainText();
        if (texto.size() <= limite)
            return;
        // Setting the text emits textChanged again. The nested call finds the size equal to the
        // limit and returns, so the recursion ends there: with a limit of 510, a paste that makes
        // 600 characters is cut to 510 once. The excess is always taken from the end of the text.
        memo->setPlainText(texto.left(limite));
        // Replacing the text sends the cursor to the start. Without this move, the next character
        // typed would land before everything else.
        QTextCursor c = memo->textCursor();
        c.movePosition(QTextCursor::End);
        memo->setTextCursor(c);
    });
}

// Builds a small tool button owned by `pai`. Being a QToolButton and not a QPushButton, it does
// not count as a button in enterAvancaJuridico, so Enter on it moves the focus on.
QToolButton *botaoJuridico(const char *nome, const QString &texto, const QString &dica, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// Shows an amount with grouped thousands and two decimals. leValorJuridico drops the grouping dots
// again when the text is read back.
QString formataValorJuridico(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

// Reads an amount from text by keeping only digits and commas: "1.234,50" becomes "1234,50" before
// it is parsed. The comma is the decimal mark and a dot only groups, so "12.50" reads as 1250.
// Text with nothing left, or that does not parse, gives a default Currency and no error.
Currency leValorJuridico(const QString &texto)
{
    QString limpo;
    for (const QChar c : texto)
        if (c.isDigit() || c == u',')
            limpo += c;
    return limpo.isEmpty() ? Currency() : Currency::parse(limpo).value_or(Currency());
}

// Enter moves to the next control unless a button or a memo has the focus.
bool enterAvancaJuridico(QWidget *janela, QKeyEvent *e)
{
    // False tells keyPressEvent to pass the key to QDialog, where Enter presses the default
    // button. True makes it move the focus.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    QWidget *foco = janela->focusWidget();
    // With no focused widget both casts give null, so the answer is true and the focus still moves
    // on.
    return !qobject_cast<QPushButton *>(foco) && !qobject_cast<QPlainTextEdit *>(foco);
}

} // namespace

// --- Occurrences -------------------------------------------------------------------------

int fgGravaOcorrenciaProcesso(DadosOcorrencia &d)
{
    // The text is stored in two columns of 255 characters, so 510 is the most that fits. The cut
    // is repeated here for callers that do not come through the dialog's limited memo.
    const QString descricao = d.descricao.left(510);
    // Binds the parameters that the UPDATE and the INSERT have in common. Their names must stay
    // the same in both statements; the keys that differ are bound by each branch.
    const auto liga = [&](Query &q) {
        q.param(QStringLiteral("pTioIsn")) = d.tipo;
        q.param(QStringLiteral("pHis")) = descricao.left(255);
        // A text of 300 characters gives 255 in the first column and 45 in the second. At exactly
        // 255 or fewer the second column is written as null, which also clears an old second half
        // on an update.
        if (descricao.size() > 255)
            q.param(QStringLiteral("pHis2")) = descricao.mid(255);
        else
            q.param(QStringLiteral("pHis2")) = nullptr;
        q.param(QStringLiteral("pPesIsn")) = d.pessoa;
        q.param(QStringLiteral("pData")) = d.data;
        // The lawsuit is optional and its column may be null, so it is not bound directly as the
        // other keys are. fgLeOcorrenciaProcesso reads the null back as 0.
        fgAtribuiChaveOuNulo(q, QStringLiteral("pCauIsn"), d.causa);
    };
    // Only a positive key means an existing record; the dialog passes -1 for a new one.
    if (d.isn > 0) {
        Query q;
        // PAJ_ISN is not among the updated columns: an occurrence stays with the process it was
        // created for, and d.processo is ignored on this path.
        q.sql(QStringLiteral("UPDATE TAB_OPR SET TIO_ISN = :pTioIsn, OPR_DES_HIS = :pHis, OPR_DES_HIS_2 = :pHis2, "
                             "PES_ISN = :pPesIsn, OPR_DAT = :pData, CAU_ISN = :pCauIsn WHERE OPR_ISN = :pOprIsn"));
        liga(q);
        q.param(QStringLiteral("pOprIsn")) = d.isn;
        q.execSql();
        return d.isn;
    }
    // The helper supplies the new key to the callback, which does the insert with it. The key is
    // also stored in `d`, so the caller's object describes the saved record afterwards.
    d.isn = fgInsereComNovoIsn(QStringLiteral("OPR"), [&](int isn) {
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_OPR (OPR_ISN, PAJ_ISN, TIO_ISN, OPR_DES_HIS, OPR_DES_HIS_2, PES_ISN, OPR_DAT, "
                             "CAU_ISN) VALUES (:pOprIsn, :pPajIsn, :pTioIsn, :pHis, :pHis2, :pPesIsn, :pData, :pCauIsn)"));
        liga(q);
        q.param(QStringLiteral("pOprIsn")) = isn;
        q.param(QStringLiteral("pPajIsn")) = d.processo;
        q.execSql();
    });
    return d.isn;
}

// Loads one occurrence. When the key has no row it returns false before touching `d`, so the
// caller's values stay as they were.
bool fgLeOcorrenciaProcesso(int oprIsn, DadosOcorrencia &d)
{
    Query q;
    // The left join keeps an occurrence readable even if its type no longer exists. The alias is
    // needed because OPR.* already brings a column named TIO_ISN.
    q.sql(QStringLiteral("Select OPR.*, TIO.TIO_ISN As TIO_ISN_TIPO From TAB_OPR OPR "
                         "Left Join TAB_TIO TIO On TIO.TIO_ISN = OPR.TIO_ISN Where OPR.OPR_ISN = :pOprIsn"));
    q.param(QStringLiteral("pOprIsn")) = oprIsn;
    q.open();
    if (q.eof())
        return false;
    d.isn = oprIsn;
    d.processo = q.field(QStringLiteral("PAJ_ISN")).asInteger();
    d.tipo = q.field(QStringLiteral("TIO_ISN_TIPO")).asInteger();
    // Joins the two halves with nothing between them, the exact reverse of the split at character
    // 255 done when saving.
    d.descricao = q.field(QStringLiteral("OPR_DES_HIS")).asString() + q.field(QStringLiteral("OPR_DES_HIS_2")).asString();
    d.data = q.field(QStringLiteral("OPR_DAT")).asDateTime();
    d.causa = q.field(QStringLiteral("CAU_ISN")).isNull() ? 0 : q.field(QStringLiteral("CAU_ISN")).asInteger();
    d.pessoa = q.field(QStringLiteral("PES_ISN")).asInteger();
    return true;
}

// Builds and connects the widgets only. No query runs here, because the keys that say what to load
// are set by the caller after construction.
TFrmcadastroOcorrencia::TFrmcadastroOcorrencia(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmcadastroOcorrencia"));
    setWindowTitle(QStringLiteral("Cadastro de Ocorrências"));
    auto *raiz = new QVBoxLayout(this);
    pgcOcorrencia = new QTabWidget(this);
    pgcOcorrencia->setObjectName(QStringLiteral("pgcOcorrencia"));
    raiz->addWidget(pgcOcorrencia);
    auto *geral = new QWidget;
    geral->setObjectName(QStringLiteral("tsDadosGerais"));
    pgcOcorrencia->addTab(geral, QStringLiteral("&Dados Gerais"));
    auto *grade = new QGridLayout(geral);
    medData = new MaskEdit(QStringLiteral("99/99/9999"), geral);
    medData->setObjectName(QStringLiteral("medData"));
    medHora = new MaskEdit(QStringLiteral("99:99"), geral);
    medHora->setObjectName(QStringLiteral("medHora"));
    cbbTipoOcorrencia = new QComboBox(geral);
    cbbTipoOcorrencia->setObjectName(QStringLiteral("cbbTipoOcorrencia"));
    cbbTipoOcorrencia->setMinimumWidth(300);
    spbNovoTipo = botaoJuridico("spbNovoTipo", QStringLiteral("..."), QStringLiteral("Novo tipo de ocorrência"), geral);
    memDescricao = new QPlainTextEdit(geral);
    memDescricao->setObjectName(QStringLiteral("memDescricao"));
    // Matches the two columns of 255 characters, so what the user sees in the memo is what gets
    // stored.
    limitaMemoJuridico(memDescricao, 510);
    cbbCausa = new QComboBox(geral);
    cbbCausa->setObjectName(QStringLiteral("cbbCausa"));
    const auto rotulo = [&](const QString &texto, QWidget *w, int linha) {
        auto *l = new QLabel(texto, geral);
        l->setBuddy(w);
        grade->addWidget(l, linha, 0);
    };
    rotulo(QStringLiteral("Data da Ocorrência :"), medData, 0);
    grade->addWidget(medData, 0, 1);
    rotulo(QStringLiteral("Hora da Ocorrência :"), medHora, 1);
    grade->addWidget(medHora, 1, 1);
    rotulo(QStringLiteral("Tipo de Ocorrência :"), cbbTipoOcorrencia, 2);
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(cbbTipoOcorrencia, 1);
    tipo->addWidget(spbNovoTipo);
    grade->addLayout(tipo, 2, 1, 1, 2);
    rotulo(QStringLiteral("Descrição da Ocorrência :"), memDescricao, 3);
    grade->addWidget(memDescricao, 4, 0, 1, 3);
    rotulo(QStringLiteral("Processo jurídico:"), cbbCausa, 5);
    grade->addWidget(cbbCausa, 5, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    // The details page (original and generated accounts) is never shown.
    tsDetalhes = new QWidget(this);
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    tsDetalhes->setWindowTitle(QStringLiteral("&Detalhes da Ocorrência"));
    auto *detalhes = new QVBoxLayout(tsDetalhes);
    detalhes->addWidget(new QLabel(QStringLiteral("Contas originais"), tsDetalhes));
    detalhes->addWidget(new QTreeWidget(tsDetalhes));
    detalhes->addWidget(new QLabel(QStringLiteral("Contas geradas"), tsDetalhes));
    detalhes->addWidget(new QTreeWidget(tsDetalhes));
    tsDetalhes->hide();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbtOk = new QPushButton(QStringLiteral("&Ok"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    raiz->addLayout(botoes);
    resize(560, 420);
    connect(bbtOk, &QPushButton::clicked, this, &TFrmcadastroOcorrencia::bbtOkClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(spbNovoTipo, &QToolButton::clicked, this, &TFrmcadastroOcorrencia::spbNovoTipoClick);
    // A date that is refused takes the focus back as soon as the field is left. The hour has no
    // such check and is verified only when GravaOcorrencia parses it.
    connect(medData, &QLineEdit::editingFinished, this, [this] {
        if (!fgValidaDataEditOpcional(medData))
            medData->setFocus();
    });
}

void TFrmcadastroOcorrencia::CarregaDados()
{
    // Set before the queries, so a failed load is not repeated at the next show and cannot
    // overwrite what the user has typed since.
    m_carregado = true;
    int causa = 0;
    try {
        // The types must be in the combo before the record is read, because the record's type is
        // selected below by searching the items' keys.
        Query tipos;
        tipos.sql(QStringLiteral("Select TIO_ISN,TIO_DES from TAB_TIO ") + QStringLiteral(" Where TIO_TIP = 0 Order By TIO_DES"));
        fgCarregaCombo(tipos, cbbTipoOcorrencia, 7, 0);
        // If the record is not found, the fields stay blank and the dialog still opens, with
        // IsnOcorrencia unchanged.
        if (Operacao == 1) {
            DadosOcorrencia d;
            if (fgLeOcorrenciaProcesso(IsnOcorrencia, d)) {
                medHora->setText(d.data.time().toString(QStringLiteral("hh:mm")));
                medData->setText(d.data.date().toString(QStringLiteral("dd/MM/yyyy")));
                memDescricao->setPlainText(d.descricao);
                // findData gives -1 for a type that is not in the list, for example one whose
                // TIO_TIP is not 0. That leaves nothing selected, and ValidaOcorrencia then asks
                // for a type.
                cbbTipoOcorrencia->setCurrentIndex(cbbTipoOcorrencia->findData(d.tipo));
                causa = d.causa;
            }
        }
        cbbCausa->clear();
        // Always the first item, so index 0 means no lawsuit. Its key of -1 cannot match a stored
        // lawsuit.
        cbbCausa->addItem(QStringLiteral("< Nenhuma >"), -1);
        Query q;
        q.sql(QStringLiteral("Select CAU.CAU_ISN, CAU.CAU_NUM_PRO, CAU.CAU_VAL_CAU, LPC.LPC_DES From TAB_CAU CAU "
                             "Left Join TAB_LPC LPC On LPC.LPC_ISN = CAU.LPC_ISN Where CAU.PAJ_ISN = :pPajIsn "
                             "Order by CAU.CAU_ISN"));
        q.param(QStringLiteral("pPajIsn")) = IsnProcesso;
        q.open();
        for (; !q.eof(); q.next())
            cbbCausa->addItem(QStringLiteral("Causa Nº ") + q.field(QStringLiteral("CAU_NUM_PRO")).asString()
                                  + QStringLiteral(" / Valor: ")
                                  + formatCurr(QStringLiteral("#,###,##0.00"), q.field(QStringLiteral("CAU_VAL_CAU")).asCurrency())
                                  + QStringLiteral(" / Local: ") + q.field(QStringLiteral("LPC_DES")).asString(),
                              q.field(QStringLiteral("CAU_ISN")).asInteger());
    } catch (const std::exception &e) {
        // An error is logged without a message. The dialog opens with whatever was loaded before
        // the failure.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
    // Selected only now, when the list is complete. A stored lawsuit that is no longer listed
    // gives -1 and falls back to "< Nenhuma >" at index 0.
    const int indice = causa > 0 ? cbbCausa->findData(causa) : -1;
    cbbCausa->setCurrentIndex(indice > 0 ? indice : 0);
}

// Reports the first missing field and stops, so the user sees one message at a time. Only presence
// is checked: a filled but impossible date such as 31/02 passes here and is caught in
// GravaOcorrencia. Description and lawsuit may be left out.
bool TFrmcadastroOcorrencia::ValidaOcorrencia()
{
    if (medData->isBlank()) {
        recusaJuridico(QStringLiteral("Informe a data da ocorrência"));
        return false;
    }
    if (medHora->isBlank()) {
        recusaJuridico(QStringLiteral("Informe a hora da ocorrência!!"));
        return false;
    }
    // A key of 0 or below stands for no type chosen.
    if (fgPegaChaveCombo(cbbTipoOcorrencia) <= 0) {
        recusaJuridico(QStringLiteral("Informe o tipo da ocorrência !!"));
        return false;
    }
    return true;
}

// Turns the fields into a DadosOcorrencia and writes it. Parsing failures and database errors end
// in the same handler, which logs, shows one message and returns false, so the dialog stays open
// with the typed data.
bool TFrmcadastroOcorrencia::GravaOcorrencia()
{
    try {
        const QDate data = QDate::fromString(medData->text(), QStringLiteral("dd/MM/yyyy"));
        const QTime hora = QTime::fromString(medHora->text(), QStringLiteral("hh:mm"));
        // 31/02 or 25:00 fits the input mask but gives an invalid QDate or QTime. The throw sends
        // it down the same path as a database error, before anything is written.
        if (!data.isValid() || !hora.isValid())
            throw std::runtime_error("data ou hora inválida");
        DadosOcorrencia d;
        // Anything but a change passes -1, which makes fgGravaOcorrenciaProcesso insert.
        d.isn = Operacao == 1 ? IsnOcorrencia : -1;
        d.processo = IsnProcesso;
        d.tipo = fgPegaChaveCombo(cbbTipoOcorrencia);
        d.descricao = memDescricao->toPlainText();
        d.data = QDateTime(data, hora);
        // "< Nenhuma >" gives -1 here. If the list could not be loaded there is no current item,
        // and the empty value converts to 0.
        d.causa = cbbCausa->currentData().toInt();
        // The user of the session is recorded on a change too, so the record names whoever saved
        // it last.
        d.pessoa = gPesIsnUsuario;
        // For a new occurrence this is where the caller finds the key once the dialog has closed.
        IsnOcorrencia = fgGravaOcorrenciaProcesso(d);
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro gravando ocorrência !! ") + QString::fromUtf8(e.what()));
        ui::showMessage(QStringLiteral("Erro gravando ocorrência !!"), QStringLiteral("Erro !!"), ui::Icon::Error);
        return false;
    }
}

void TFrmcadastroOcorrencia::bbtOkClick()
{
    // The && keeps an incomplete form from reaching the database. Failure in either step leaves
    // the dialog open.
    if (ValidaOcorrencia() && GravaOcorrencia())
        accept();
}

// Opens the type registry for a new type and, if it was accepted, reloads the combo. Without
// permission or after a cancel the combo is left alone.
void TFrmcadastroOcorrencia::spbNovoTipoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroTipoOcorrencia"), true))
        return;
    TfrmCadastroTipoOcorrencia cadastro(this);
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    if (cadastro.exec() != QDialog::Accepted)
        return;
    // Read before the reload, which replaces the items. The earlier choice is then found again by
    // key, since a new type can shift the positions in the sorted list. The new type appears in
    // the list but is not selected.
    const int escolhido = fgPegaChaveCombo(cbbTipoOcorrencia);
    Query tipos;
    tipos.sql(QStringLiteral("Select TIO_ISN,TIO_DES from TAB_TIO ") + QStringLiteral(" Where TIO_TIP = 0 Order By TIO_DES"));
    fgCarregaCombo(tipos, cbbTipoOcorrencia, 7, 0);
    cbbTipoOcorrencia->setCurrentIndex(cbbTipoOcorrencia->findData(escolhido));
}

// Loads on the first show, when the caller has already set Operacao, IsnProcesso and
// IsnOcorrencia. Later shows keep the contents and only return the focus to the date.
void TFrmcadastroOcorrencia::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_carregado)
        CarregaDados();
    medData->setFocus();
}

void TFrmcadastroOcorrencia::keyPressEvent(QKeyEvent *e)
{
    // Handled before QDialog sees the key; otherwise Enter in a field would press the default
    // button and try to save a half-filled form.
    if (enterAvancaJuridico(this, e))
        focusNextChild();
    else
        QDialog::keyPressEvent(e);
}

// --- Lawsuits ----------------------------------------------------------------------------

std::vector<std::unique_ptr<clReuCausa>> fgReusProcessoCausa(int pajIsn, int conIsn)
{
    // Builds the starting defendants of a new lawsuit from the people registered as defendants of
    // the process, in the order they were registered. Nothing is written: the objects belong to
    // the caller and become records only when the lawsuit is saved.
    std::vector<std::unique_ptr<clReuCausa>> reus;
    Query q;
    q.sql(QStringLiteral("Select PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC From TAB_RPR RPR "
                         "Inner Join TAB_PES PES On PES.PES_ISN = RPR.PES_ISN Where RPR.PAJ_ISN = :pPajIsn "
                         "Order by RPR.RPR_ISN"));
    q.param(QStringLiteral("pPajIsn")) = pajIsn;
    q.open();
    for (; !q.eof(); q.next()) {
        auto reu = std::make_unique<clReuCausa>();
        reu->Isn = q.field(QStringLiteral("PES_ISN")).asInteger();
        reu->Descricao = q.field(QStringLiteral("PES_NOM")).asString();
        reu->Nome = reu->Descricao;
        reu->Tipo = q.field(QStringLiteral("PES_TIP_COD")).asInteger();
        QString digitos;
        // The number may be stored with or without punctuation. Only the digits are kept, because
        // the mask below puts in its own: "111.222.333-44" and "11122233344" both come out the
        // same.
        for (const QChar c : q.field(QStringLiteral("PES_NUM_CPF_CGC")).asString())
            if (c.isDigit())
                digitos += c;
        // Type 0 gets the 11-digit CPF mask, any other type the 14-digit CNPJ mask.
        reu->CpfCnpj = formatMaskText(reu->Tipo != 0 ? QStringLiteral("99.999.999/9999-99;0;_")
                                                     : QStringLiteral("999.999.999-99;0;_"),
                                      digitos);
        // -1 marks a defendant not yet stored. spbExcluirReuClick relies on this to remove it
        // without touching the database.
        reu->IsnReuCausa = -1;
        reu->Causa = -1;
        // Tenant and guarantor are roles in a contract. Without one, both flags keep their initial
        // values.
        if (conIsn > 0)
            fgVerificaInquilinoFiador(reu->Isn, conIsn, reu->Inquilino, reu->Fiador);
        reus.push_back(std::move(reu));
    }
    return reus;
}

// Builds the list line of a defendant: its description plus the role in the contract. If both
// flags are set, only the tenant is shown.
QString fgTextoReuCausa(const clReuCausa &reu)
{
    QString texto;
    // PegaDescricao fills the text passed to it and cannot be called on a const object, hence the
    // cast.
    const_cast<clReuCausa &>(reu).PegaDescricao(texto);
    if (reu.Inquilino)
        texto += QStringLiteral(" - INQUILINO ");
    else if (reu.Fiador)
        texto += QStringLiteral(" - FIADOR ");
    return texto;
}

// Builds and connects the widgets. Combos, fields and defendants stay empty until IniciaOperacao
// is called, which must happen after the caller has set the keys and before the dialog is shown.
TfrmCadastroCausaJuridica::TfrmCadastroCausaJuridica(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCadastroCausaJuridica"));
    setWindowTitle(QStringLiteral("Causa Jurídica"));
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *procedimento = new QGroupBox(QStringLiteral("Procedimento"), this);
    edProcedimento = new QLineEdit(procedimento);
    edProcedimento->setObjectName(QStringLiteral("edProcedimento"));
    edProcedimento->setReadOnly(true);
    // Without focus the field is also left out when Enter steps through the controls.
    edProcedimento->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(procedimento))->addWidget(edProcedimento);
    topo->addWidget(procedimento, 1);
    edOperacao = new QLineEdit(this);
    edOperacao->setObjectName(QStringLiteral("edOperacao"));
    edOperacao->setReadOnly(true);
    edOperacao->setFocusPolicy(Qt::NoFocus);
    edOperacao->setMaximumWidth(110);
    topo->addWidget(edOperacao);
    raiz->addLayout(topo);

    pgcCausa = new QTabWidget(this);
    pgcCausa->setObjectName(QStringLiteral("pgcCausa"));
    raiz->addWidget(pgcCausa, 1);

    auto *geral = new QWidget;
    geral->setObjectName(QStringLiteral("tsDadosGerais"));
    pgcCausa->addTab(geral, QStringLiteral("&Dados Gerais"));
    auto *g = new QGridLayout(geral);
    const auto rotulo = [&](const QString &texto, QWidget *w, int linha, int coluna) {
        auto *l = new QLabel(texto, geral);
        l->setBuddy(w);
        g->addWidget(l, linha, coluna);
    };
    edOficial = new QLineEdit(geral);
    edOficial->setObjectName(QStringLiteral("edOficial"));
    edOficial->setReadOnly(true);
    // The "Tag" property carries the official's key beside the visible name, 0 meaning none.
    // GravaCausa reads the key from here, so text and property must change together.
    edOficial->setProperty("Tag", 0);
    spbLocalizaOficial = botaoJuridico("spbLocalizaOficial", QStringLiteral("..."), QStringLiteral("Localizar Oficial de Justiça"), geral);
    spbLimpaOficial = botaoJuridico("spbLimpaOficial", QStringLiteral("X"), QStringLiteral("Limpar"), geral);
    rotulo(QStringLiteral("Oficial de Justiça"), edOficial, 0, 0);
    auto *oficial = new QHBoxLayout;
    oficial->addWidget(edOficial, 1);
    oficial->addWidget(spbLocalizaOficial);
    oficial->addWidget(spbLimpaOficial);
    g->addLayout(oficial, 1, 0, 1, 2);
    cbbLocal = new QComboBox(geral);
    cbbLocal->setObjectName(QStringLiteral("cbbLocal"));
    spbNovoLocal = botaoJuridico("spbNovoLocal", QStringLiteral("..."), QStringLiteral("Novo local de processo"), geral);
    rotulo(QStringLiteral("Local do processo"), cbbLocal, 2, 0);
    auto *local = new QHBoxLayout;
    local->addWidget(cbbLocal, 1);
    local->addWidget(spbNovoLocal);
    g->addLayout(local, 3, 0, 1, 2);
    edNumeroProcesso = new QLineEdit(geral);
    edNumeroProcesso->setObjectName(QStringLiteral("edNumeroProcesso"));
    edNumeroTombo = new QLineEdit(geral);
    edNumeroTombo->setObjectName(QStringLiteral("edNumeroTombo"));
    edValor = new QLineEdit(geral);
    edValor->setObjectName(QStringLiteral("edValor"));
    // Restricts the characters only, not their arrangement; leValorJuridico decides what the text
    // is worth.
    edValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edValor));
    rotulo(QStringLiteral("Número do processo"), edNumeroProcesso, 4, 0);
    rotulo(QStringLiteral("Número do Tombo"), edNumeroTombo, 4, 1);
    g->addWidget(edNumeroProcesso, 5, 0);
    g->addWidget(edNumeroTombo, 5, 1);
    medData = new MaskEdit(QStringLiteral("99/99/9999"), geral);
    medData->setObjectName(QStringLiteral("medData"));
    rotulo(QStringLiteral("Valor do processo"), edValor, 6, 0);
    rotulo(QStringLiteral("Data"), medData, 6, 1);
    g->addWidget(edValor, 7, 0);
    g->addWidget(medData, 7, 1);
    cbbTipoAcao = new QComboBox(geral);
    cbbTipoAcao->setObjectName(QStringLiteral("cbbTipoAcao"));
    cbbSituacao = new QComboBox(geral);
    cbbSituacao->setObjectName(QStringLiteral("cbbSituacao"));
    // Items are matched by position: IniciaOperacao and GravaCausa use the index in
    // kCodigosSituacaoCausa and kTextosSituacaoCausa. The three lists must keep the same order and
    // the same five entries.
    cbbSituacao->addItems(kItensSituacaoCausa);
    // A new combo would select its first item by itself. -1 shows that no situation was chosen,
    // and GravaCausa stores it as 0.
    cbbSituacao->setCurrentIndex(-1);
    rotulo(QStringLiteral("Tipo de Ação"), cbbTipoAcao, 8, 0);
    rotulo(QStringLiteral("Situação do processo"), cbbSituacao, 8, 1);
    g->addWidget(cbbTipoAcao, 9, 0);
    g->addWidget(cbbSituacao, 9, 1);
    memObservacao = new QPlainTextEdit(geral);
    memObservacao->setObjectName(QStringLiteral("memObservacao"));
    limitaMemoJuridico(memObservacao, 255);
    rotulo(QStringLiteral("Observações"), memObservacao, 10, 0);
    g->addWidget(memObservacao, 11, 0, 1, 2);

    auto *reus = new QWidget;
    reus->setObjectName(QStringLiteral("tsReus"));
    pgcCausa->addTab(reus, QStringLiteral("&Réu(s)"));
    auto *r = new QHBoxLayout(reus);
    lsvReus = new QTreeWidget(reus);
    lsvReus->setObjectName(QStringLiteral("lsvReus"));
    lsvReus->setRootIsDecorated(false);
    lsvReus->setHeaderLabels({QStringLiteral("Nome")});
    r->addWidget(lsvReus, 1);
    auto *rb = new QVBoxLayout;
    spbIncluirReu = botaoJuridico("spbIncluirReu", QStringLiteral("Incluir"), QStringLiteral("Incluir novo réu no procedimento"), reus);
    spbExcluirReu = botaoJuridico("spbExcluirReu", QStringLiteral("Excluir"), QStringLiteral("Excluir o réu selecionado"), reus);
    spbAlterarReu = botaoJuridico("spbAlterarReu", QStringLiteral("Alterar"), QStringLiteral("Alterar dados pessoais do réu selecionado"), reus);
    rb->addWidget(spbIncluirReu);
    rb->addWidget(spbExcluirReu);
    rb->addWidget(spbAlterarReu);
    rb->addStretch();
    r->addLayout(rb);

    auto *pessoas = new QWidget;
    pessoas->setObjectName(QStringLiteral("tsPessoas"));
    pgcCausa->addTab(pessoas, QStringLiteral("&Pessoas"));
    auto *p = new QVBoxLayout(pessoas);
    // The three people memos share this builder and its limit of 200 characters; the returned
    // pointer goes into the matching member.
    const auto memo = [&](const char *nome, const QString &titulo) {
        p->addWidget(new QLabel(titulo, pessoas));
        auto *m = new QPlainTextEdit(pessoas);
        m->setObjectName(QString::fromLatin1(nome));
        limitaMemoJuridico(m, 200);
        p->addWidget(m);
        return m;
    };
    memAdvogados = memo("memAdvogados", QStringLiteral("Nome do(s) Advogado(s) do(s) Réu(s)"));
    memPromotores = memo("memPromotores", QStringLiteral("Nome do(s) Promotor(es)"));
    memPeritos = memo("memPeritos", QStringLiteral("Nome do(s) Perito(s)"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbtOk = new QPushButton(QStringLiteral("&OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    bbtGravar->setObjectName(QStringLiteral("bbtGravar"));
    bbtGravar->setEnabled(false);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtGravar);
    botoes->addWidget(bbtCancelar);
    raiz->addLayout(botoes);
    resize(600, 520);

    connect(bbtOk, &QPushButton::clicked, this, &TfrmCadastroCausaJuridica::bbtOkClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(spbIncluirReu, &QToolButton::clicked, this, &TfrmCadastroCausaJuridica::spbIncluirReuClick);
    connect(spbExcluirReu, &QToolButton::clicked, this, &TfrmCadastroCausaJuridica::spbExcluirReuClick);
    connect(spbAlterarReu, &QToolButton::clicked, this, &TfrmCadastroCausaJuridica::spbAlterarReuClick);
    connect(spbLocalizaOficial, &QToolButton::clicked, this, &TfrmCadastroCausaJuridica::spbLocalizaOficialClick);
    // Clears the key with the name. Otherwise the removed official would still be saved through
    // the property.
    connect(spbLimpaOficial, &QToolButton::clicked, this, [this] {
        edOficial->clear();
        edOficial->setProperty("Tag", 0);
    });
    connect(spbNovoLocal, &QToolButton::clicked, this, &TfrmCadastroCausaJuridica::spbNovoLocalClick);
    connect(lsvReus, &QTreeWidget::currentItemChanged, this, [this] { habilitaReus(); });
    // Rewrites the amount when the field is left: "1234,5" gains its thousands separator and a
    // second decimal. An empty field stays empty and does not turn into a zero.
    connect(edValor, &QLineEdit::editingFinished, this, [this] {
        if (!edValor->text().trimmed().isEmpty()) {
            QString t = edValor->text();
            t.remove(u'.');
            edValor->setText(formataValorJuridico(leValorJuridico(t)));
        }
    });
    // A blank date is let through so the user can move around the form; ValidaCausa refuses it on
    // saving.
    connect(medData, &QLineEdit::editingFinished, this, [this] {
        if (!medData->isBlank() && !fgValidaDataEdit(medData))
            medData->setFocus();
    });

    // Kept in a member so that the source of the people can be replaced without changing
    // spbIncluirReuClick. IsnProcesso is read when it runs, not here, so it may be set after
    // construction. An empty result covers both a refused permission and a cancelled search.
    EscolhePessoas = [this]() {
        std::vector<std::unique_ptr<clReuCausa>> escolhidos;
        if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
            return escolhidos;
        TFR_LOCPES picker(this);
        // A key of our own: fixed SQL with an integer only.
        picker.CondicaoAdicional = QStringLiteral(" PES.PES_ISN in (Select RPR.PES_ISN From TAB_RPR RPR Where RPR.PAJ_ISN = %1) ")
                                       .arg(IsnProcesso);
        picker.DefineTitulo(QStringLiteral("Restritos ao(s) réu(s) do processo"));
        picker.Ativado = true;
        picker.CarregaCombos();
        picker.MostraPainelSelecao(true);
        if (picker.ShowModal() != mrOk)
            return escolhidos;
        // Only key, name and document are copied. The contract is not consulted on this path, so
        // the tenant and guarantor flags keep their initial values.
        for (auto &pessoa : picker.TomaPessoas()) {
            auto reu = std::make_unique<clReuCausa>();
            reu->Isn = pessoa->PesIsn;
            reu->Descricao = pessoa->Nome;
            reu->Nome = pessoa->Nome;
            reu->CpfCnpj = pessoa->CpfCnpj;
            escolhidos.push_back(std::move(reu));
        }
        return escolhidos;
    };
}

// Fills the dialog from the values the caller has set. A change needs both Operacao 1 and a Causa;
// in any other case the fields stay as they are and the defendants come from the process.
void TfrmCadastroCausaJuridica::IniciaOperacao()
{
    edProcedimento->setText(DescricaoProcesso);
    edOperacao->setText(Operacao == 1 ? QStringLiteral("Alteração") : QStringLiteral("Inclusao"));
    m_reus.clear();
    try {
        Query locais;
        locais.sql(QStringLiteral("Select LPC_ISN, LPC_DES From TAB_LPC Order by LPC_DES "));
        // The last argument is the key to select, 0 when there is none.
        fgCarregaCombo(locais, cbbLocal, 7, Operacao == 1 && Causa ? Causa->Local : 0);
        Query tipos;
        tipos.sql(QStringLiteral("Select TPA_ISN, TPA_DES From TAB_TPA Order by TPA_DES "));
        fgCarregaCombo(tipos, cbbTipoAcao, 7, Operacao == 1 && Causa ? Causa->TipoAcao : 0);
        if (Operacao == 1 && Causa) {
            medData->setText(Causa->Data.date().toString(QStringLiteral("dd/MM/yyyy")));
            if (Causa->OficialJustica) {
                edOficial->setText(Causa->OficialJustica->Nome.toUpper());
                edOficial->setProperty("Tag", Causa->OficialJustica->Isn);
            }
            edNumeroProcesso->setText(Causa->NumeroProcesso);
            edNumeroTombo->setText(Causa->NumeroTombo);
            edValor->setText(formataValorJuridico(Causa->ValorCausa));
            memObservacao->setPlainText(Causa->Observacao);
            memAdvogados->setPlainText(Causa->NomeAdvogadoReus);
            memPromotores->setPlainText(Causa->NomePromotor);
            memPeritos->setPlainText(Causa->NomePerito);
            // Translates the stored code into its position in the combo. A code outside the table
            // leaves -1, no selection.
            int item = -1;
            for (int i = 0; i < 5; ++i)
                if (kCodigosSituacaoCausa[i] == Causa->Situacao)
                    item = i;
            cbbSituacao->setCurrentIndex(item);
            // Deep copies: defendants added or changed in the dialog reach the lawsuit only
            // through GravaCausa, so a cancel leaves those of Causa as they were.
            for (const auto &reu : Causa->Reus)
                m_reus.push_back(std::make_unique<clReuCausa>(*reu));
        } else {
            m_reus = fgReusProcessoCausa(IsnProcesso, IsnContrato);
        }
    } catch (const std::exception &e) {
        // An error is only logged; the list below is still drawn from whatever m_reus holds by
        // then.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
    mostraReus();
}

// Rebuilds the list from m_reus, one row per defendant in the same order. The click handlers use
// the row number as the index in m_reus, so the list must not be sorted or filtered on its own.
void TfrmCadastroCausaJuridica::mostraReus()
{
    lsvReus->clear();
    for (const auto &reu : m_reus)
        new QTreeWidgetItem(lsvReus, {fgTextoReuCausa(*reu)});
    if (lsvReus->topLevelItemCount() > 0)
        lsvReus->setCurrentItem(lsvReus->topLevelItem(0));
    // Called directly so that the buttons are also right when the list is empty and no row gets
    // selected.
    habilitaReus();
}

void TfrmCadastroCausaJuridica::habilitaReus()
{
    spbIncluirReu->setEnabled(true);
    const bool selecionado = lsvReus->currentItem() != nullptr;
    spbExcluirReu->setEnabled(selecionado);
    spbAlterarReu->setEnabled(selecionado);
}

// Takes ownership of the defendant and adds it unless the same person is already listed, compared
// by person key. A duplicate is destroyed on return and the answer is false.
bool TfrmCadastroCausaJuridica::AdicionaReu(std::unique_ptr<clReuCausa> reu)
{
    for (const auto &r : m_reus)
        if (r->Isn == reu->Isn)
            return false;
    reu->IsnReuCausa = -1;
    // A lawsuit not yet saved has no key, so -1 holds the place. GravaCausa sets the field again
    // on its copies.
    reu->Causa = Operacao == 1 && Causa ? Causa->Isn : -1;
    m_reus.push_back(std::move(reu));
    mostraReus();
    return true;
}

void TfrmCadastroCausaJuridica::spbIncluirReuClick()
{
    // Choosing someone already in the list is no error: AdicionaReu skips that person and the loop
    // goes on with the rest.
    for (auto &reu : EscolhePessoas())
        AdicionaReu(std::move(reu));
}

void TfrmCadastroCausaJuridica::spbExcluirReuClick()
{
    QTreeWidgetItem *item = lsvReus->currentItem();
    if (!item)
        return;
    if (ui::ask(QStringLiteral("Deseja excluir o réu selecionado ?"), kAtencaoJuridico, ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    // The row number is the index in m_reus, as mostraReus fills the list in that order.
    const int indice = lsvReus->indexOfTopLevelItem(item);
    // This reference points into m_reus and is used until the erase at the end, so that erase must
    // remain the last step before the list is redrawn.
    const clReuCausa &reu = *m_reus.at(static_cast<size_t>(indice));
    try {
        // A stored defendant goes at once, whatever the dialog's end.
        if (reu.IsnReuCausa > 0)
            fgExcluiReuCausa(reu);
    } catch (const std::exception &e) {
        // If the deletion fails, the defendant stays in both lists, in line with the database.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return;
    }
    // The record is already gone, so the caller's lawsuit must lose it too, even if the dialog is
    // cancelled later. The match is by record key because m_reus holds copies, not the same
    // objects. Defendants not yet stored are skipped by the test for a positive key.
    if (Causa) {
        auto &lista = Causa->Reus;
        for (auto it = lista.begin(); it != lista.end(); ++it)
            if ((*it)->IsnReuCausa > 0 && (*it)->IsnReuCausa == reu.IsnReuCausa) {
                // Erasing invalidates the iterator, so the loop has to end here.
                lista.erase(it);
                break;
            }
    }
    m_reus.erase(m_reus.begin() + indice);
    mostraReus();
}

void TfrmCadastroCausaJuridica::spbAlterarReuClick()
{
    QTreeWidgetItem *item = lsvReus->currentItem();
    if (!item)
        return;
    // Works on the dialog's own copy, found by its row number.
    m_reus.at(static_cast<size_t>(lsvReus->indexOfTopLevelItem(item)))->AbreCadastro(0);
}

// Opens the search for an official in selection mode. Cancelling, or closing with nothing sent,
// keeps the official already shown.
void TfrmCadastroCausaJuridica::spbLocalizaOficialClick()
{
    TfrmConsultaOficialJustica busca(this);
    busca.DefineModoSelecao(true);
    if (busca.ShowModal() != mrOk)
        return;
    if (const clOficialJustica *oficial = busca.UltimoEnviado()) {
        // Name and key are copied out at once, so nothing refers to the search window's object
        // after it closes.
        edOficial->setText(oficial->Nome.toUpper());
        edOficial->setProperty("Tag", oficial->Isn);
    }
}

void TfrmCadastroCausaJuridica::spbNovoLocalClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroLocalProcesso"), true))
        return;
    TfrmCadastroLocalProcesso cadastro(this);
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    if (cadastro.exec() != QDialog::Accepted)
        return;
    // The current key is read before the combo is refilled and then passed as the one to select.
    // The new place joins the list without replacing the choice; with nothing chosen, 0 is passed.
    const int escolhido = fgPegaChaveCombo(cbbLocal);
    Query locais;
    locais.sql(QStringLiteral("Select LPC_ISN, LPC_DES From TAB_LPC Order by LPC_DES "));
    fgCarregaCombo(locais, cbbLocal, 7, escolhido > 0 ? escolhido : 0);
}

// Requires a date, a lawsuit number and at least one defendant, and reports only the first one
// missing. Value, place, action type, situation and official may stay empty and are saved as 0 or
// blank.
bool TfrmCadastroCausaJuridica::ValidaCausa()
{
    if (medData->isBlank()) {
        recusaJuridico(QStringLiteral("Campo ") + QStringLiteral("\"Data\"") + QStringLiteral(" é obrigatório !!"));
        return false;
    }
    if (edNumeroProcesso->text().trimmed().isEmpty()) {
        recusaJuridico(QStringLiteral("Campo ") + QStringLiteral("\"Número do Processo\"") + QStringLiteral(" é obrigatório !!"));
        return false;
    }
    if (m_reus.empty()) {
        recusaJuridico(QStringLiteral("Informe os réus do procedimento !!"));
        return false;
    }
    return true;
}

// Copies the form into a lawsuit object and has that object save itself. In a change the fields go
// straight into the caller's Causa, before the write is known to succeed. A false answer keeps the
// dialog open, and since m_reus is copied and not moved, the user can try again.
bool TfrmCadastroCausaJuridica::GravaCausa()
{
    if (!ValidaCausa())
        return false;
    clCausaJur *causa = Causa;
    // A new lawsuit is held in NovaCausa, which owns it after the dialog closes. Each further
    // attempt starts from a fresh object with key -1.
    if (Operacao == 0 || !causa) {
        NovaCausa = std::make_unique<clCausaJur>();
        NovaCausa->Processo = IsnProcesso;
        NovaCausa->Isn = -1;
        causa = NovaCausa.get();
    }
    // The form has no time field, so the lawsuit is dated at midnight.
    causa->Data = QDateTime(QDate::fromString(medData->text(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    // Always created, even without an official: the key is then 0 and the name empty.
    causa->OficialJustica = std::make_unique<clOficialJustica>();
    causa->OficialJustica->Isn = edOficial->property("Tag").toInt();
    causa->OficialJustica->Nome = edOficial->text();
    const int item = cbbSituacao->currentIndex();
    // The range test covers the combo's -1 for no selection, which would otherwise index before
    // the table. Code and text are taken from the same position.
    causa->Situacao = item >= 0 && item < 5 ? kCodigosSituacaoCausa[item] : 0;
    causa->DescricaoSituacao = item >= 0 && item < 5 ? kTextosSituacaoCausa.at(item) : QString();
    // Turns a negative key for no selection into 0, the value used for none here.
    causa->Local = qMax(0, fgPegaChaveCombo(cbbLocal));
    causa->TipoAcao = qMax(0, fgPegaChaveCombo(cbbTipoAcao));
    causa->NumeroProcesso = edNumeroProcesso->text();
    causa->NumeroTombo = edNumeroTombo->text();
    QString valor = edValor->text();
    valor.remove(u'.');
    causa->ValorCausa = leValorJuridico(valor);
    causa->Observacao = memObservacao->toPlainText();
    causa->NomeAdvogadoReus = memAdvogados->toPlainText();
    causa->NomePromotor = memPromotores->toPlainText();
    causa->NomePerito = memPeritos->toPlainText();
    // Replaces the whole list instead of merging, so additions and edits made in the dialog arrive
    // together. Each copy keeps its IsnReuCausa, which tells stored defendants from new ones.
    causa->Reus.clear();
    for (const auto &reu : m_reus) {
        auto copia = std::make_unique<clReuCausa>(*reu);
        copia->Causa = causa->Isn;
        causa->Reus.push_back(std::move(copia));
    }
    return causa->GravaCausa();
}

void TfrmCadastroCausaJuridica::bbtOkClick()
{
    if (GravaCausa())
        accept();
}

void TfrmCadastroCausaJuridica::keyPressEvent(QKeyEvent *e)
{
    // Escape closes without saving from any control that passes the key on. Defendants already
    // deleted from the database stay deleted.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (enterAvancaJuridico(this, e))
        focusNextChild();
    else
        QDialog::keyPressEvent(e);
}
