/*
 * Two record dialogs that share their banner, buttons and upper-case editors but store
 * differently. TfrmEditDescCarac edits one TAB_DSC row through its own query: IniciaOperacao opens
 * it in insert or edit state, and grava copies the editors into the row, checks and posts it.
 * TfrmValoresCaracDescritiva doesn't touch the database; it changes the object in ValorEditado or
 * appends new ones to gValoresIncluidos for the caller. In both, IniciaOperacao must run before
 * the buttons are used, after the caller has set the number or value it reads.
 */
#include "properties/typeeditor/descriptive_dialogs.h"

#include "core/forms/base_forms.h"
#include "core/forms/form_helpers.h"
#include "core/services/portal_characteristics.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "properties/characteristics/characteristic_definitions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Typed text shows in upper case, the cursor where it was.
void emMaiusculas(QLineEdit *editor)
{
    // textEdited fires for the user's typing and not for setText, so the call below doesn't
    // trigger this handler again, and text loaded from a record keeps its case.
    QObject::connect(editor, &QLineEdit::textEdited, editor, [editor](const QString &texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto)
            return;
        // Read before setText, which moves the cursor to the end; without it, typing in the middle
        // of a word would jump.
        const int cursor = editor->cursorPosition();
        editor->setText(maiusculo);
        editor->setCursorPosition(cursor);
    });
}

// Blank text becomes null, which lets the required-field check catch a description made only of
// spaces. Other text is stored as typed, outer spaces included.
QVariant textoOuNulo(const QLineEdit *e)
{
    return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text());
}

QLabel *banner(QWidget *pai)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QStringLiteral("stxOperacao"));
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void botoesPadrao(QWidget *pai, QPushButton *&ok, QPushButton *&gravar, QPushButton *&cancelar, QVBoxLayout *raiz)
{
    ok = fgBotaoRegistro("bbtOk", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, pai);
    ok->setToolTip(QStringLiteral("Confirma operação"));
    gravar = fgBotaoRegistro("bbtGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, pai);
    gravar->setToolTip(QStringLiteral("Grava e Continua"));
    // Starts disabled; each dialog's IniciaOperacao enables it for an insert.
    gravar->setEnabled(false);
    cancelar = fgBotaoRegistro("bbtCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, pai);
    cancelar->setToolTip(QStringLiteral("Cancela a operação"));
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(ok);
    linha->addWidget(gravar);
    linha->addWidget(cancelar);
    raiz->addLayout(linha);
}

} // namespace

// --- TfrmEditDescCarac ------------------------------------------------------------------

TfrmEditDescCarac::TfrmEditDescCarac(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmEditDescCarac"));
    setWindowTitle(QStringLiteral("Descritivo de características"));

    qryDesc.setDatabaseName(QStringLiteral("VELMARO"));
    qryDesc.setObjectName(QStringLiteral("qryDesc"));
    qryDesc.sql(QStringLiteral("Select * from TAB_DSC\nWhere DSC_ISN = :pDscIsn"));
    qryDesc.addField(QStringLiteral("DSC_ISN"), FieldType::Integer, QStringLiteral("DSC_ISN"));
    // The one required field: grava's call to fgVerificaCamposObrigatorios depends on this mark.
    qryDesc.addField(QStringLiteral("DSC_DES"), FieldType::String, QStringLiteral("Descritivo")).required = true;
    qryDesc.addField(QStringLiteral("DSC_DES_ABR"), FieldType::String, QStringLiteral("Abreviatura"), false);
    qryDesc.addField(QStringLiteral("DSC_DES_TAG_XML_DN"), FieldType::String, QString(), false);
    qryDesc.addField(QStringLiteral("DSC_COD_EXP_OUTROS"), FieldType::String, QString(), false);
    qryDesc.addField(QStringLiteral("DSC_DES_TAG_XML_1LINE"), FieldType::String, QString(), false);
    // The prefix is DESC_ here, unlike the DSC_ of the other columns. mostraRegistro and grava use
    // the same spelling, so a change must be made in all three places.
    qryDesc.addField(QStringLiteral("DESC_DES_TAG_XML_FACIL"), FieldType::String, QString(), false);
    qryDesc.generateStoreSql(QStringLiteral("TAB_DSC"), QStringLiteral("DSC_ISN"));

    auto *raiz = new QVBoxLayout(this);
    stxOperacao = banner(this);
    raiz->addWidget(stxOperacao);

    dbedDescritivo = fgEditorRegistro("dbedDescritivo", 60, this);
    dbedAbreviatura = fgEditorRegistro("dbedAbreviatura", 20, this);
    emMaiusculas(dbedDescritivo);
    emMaiusculas(dbedAbreviatura);
    cbbCaracLG = new QComboBox(this);
    cbbCaracLG->setObjectName(QStringLiteral("cbbCaracLG"));
    cbbCaracLG->setMinimumWidth(260);
    cbbCaracOutros = new QComboBox(this);
    cbbCaracOutros->setObjectName(QStringLiteral("cbbCaracOutros"));
    // These texts are themselves the codes stored in DSC_COD_EXP_OUTROS, so rewording one would
    // stop stored rows from matching it.
    cbbCaracOutros->addItems({QStringLiteral("Quarto"), QStringLiteral("Suite"), QStringLiteral("Vagas_garagem"),
                              QStringLiteral("Valor_condominio")});
    // A combo box selects its first item when filled; without this reset "Quarto" would be saved
    // although nobody chose it.
    cbbCaracOutros->setCurrentIndex(-1);
    dbedTag1Line = fgEditorRegistro("dbedTag1Line", 60, this);
    dbedTagFacil = fgEditorRegistro("dbedTagFacil", 64, this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Descritivo:"), dbedDescritivo);
    form->addRow(QStringLiteral("Abreviatura:"), dbedAbreviatura);
    form->addRow(QStringLiteral("Tag XML para portal LUGAR_CERTO"), cbbCaracLG);
    form->addRow(QStringLiteral("Código para integração c/outros sites"), cbbCaracOutros);
    form->addRow(QStringLiteral("valor tag DETALHE 1line"), dbedTag1Line);
    form->addRow(QStringLiteral("tag XML chave facil"), dbedTagFacil);
    raiz->addLayout(form);
    botoesPadrao(this, bbtOk, bbtGravar, bbtCancelar, raiz);

    fgOrdemTabulacao({dbedDescritivo, dbedAbreviatura, cbbCaracLG, cbbCaracOutros, dbedTag1Line, dbedTagFacil, bbtOk,
                      bbtGravar, bbtCancelar});
    connect(bbtOk, &QPushButton::clicked, this, &TfrmEditDescCarac::bbtOkClick);
    connect(bbtGravar, &QPushButton::clicked, this, &TfrmEditDescCarac::bbtGravarClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &TfrmEditDescCarac::bbtCancelarClick);
}

TfrmEditDescCarac::~TfrmEditDescCarac()
{
    // Drops an insert or edit still pending if the dialog is destroyed without going through its
    // buttons.
    if (qryDesc.active() && qryDesc.state() != DataSet::State::Browse)
        qryDesc.cancel();
    qryDesc.close();
}

void TfrmEditDescCarac::IniciaOperacao(int modo)
{
    // Any mode but 1 means insert. IsnDescritivo must already be set, since the query below is
    // opened with it.
    m_modo = modo == 1 ? 1 : 0;
    m_gravou = false;
    try {
        qryDesc.close();
        qryDesc.clearParams();
        qryDesc.param(QStringLiteral("pDscIsn")) = IsnDescritivo;
        qryDesc.open();
        if (m_modo == 1 && !qryDesc.isEmpty()) {
            stxOperacao->setText(QStringLiteral("Alteração"));
            bbtGravar->setEnabled(false);
            mostraRegistro();
            qryDesc.edit();
        } else {
            // Also reached when an edit was asked for but the row no longer exists: the dialog
            // then turns into an insert, and m_modo follows so that the Gravar button behaves
            // accordingly.
            m_modo = 0;
            stxOperacao->setText(QStringLiteral("Inclusão"));
            bbtGravar->setEnabled(true);
            novoRegistro();
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    dbedDescritivo->setFocus();
}

void TfrmEditDescCarac::MostraCodigoExportacao()
{
    // The items carry the portal tag; the caption is what the user reads.
    cbbCaracLG->clear();
    for (const TCaracsLugarCerto &c : gCaracsLugarCerto)
        cbbCaracLG->addItem(c.caption, c.tag);
    const QString tag = qryDesc.active() ? qryDesc.text(QStringLiteral("DSC_DES_TAG_XML_DN")).trimmed() : QString();
    // A stored tag that isn't in the list gives -1, so nothing is selected; grava then leaves that
    // tag as it is.
    cbbCaracLG->setCurrentIndex(tag.isEmpty() ? -1 : cbbCaracLG->findData(tag));

    const QString codigo = qryDesc.active() ? qryDesc.text(QStringLiteral("DSC_COD_EXP_OUTROS")).trimmed() : QString();
    const int i = cbbCaracOutros->findText(codigo, Qt::MatchExactly);
    // An unknown code leaves the selection alone, so the callers reset the box to -1 first;
    // otherwise the previous record's choice would remain.
    if (i >= 0)
        cbbCaracOutros->setCurrentIndex(i);
}

bool TfrmEditDescCarac::VerificaNomeLivre(const QString &nome)
{
    PoolQuery q;
    try {
        q->sql(QStringLiteral("Select * from TAB_DSC Where DSC_DES = :pDescricao"));
        q->param(QStringLiteral("pDescricao")) = nome;
        q->open();
        const bool livre = q->eof();
        q->close();
        return livre;
    } catch (const std::exception &e) {
        // A failed query is logged and answered as "not free", so an insert doesn't go ahead with
        // an unchecked name.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    }
}

void TfrmEditDescCarac::novoRegistro()
{
    // The new row must exist before the boxes are filled, because MostraCodigoExportacao reads the
    // current row and would otherwise show the tag of the record just saved.
    qryDesc.append();
    for (QLineEdit *e : {dbedDescritivo, dbedAbreviatura, dbedTag1Line, dbedTagFacil})
        e->clear();
    cbbCaracOutros->setCurrentIndex(-1);
    MostraCodigoExportacao();
}

void TfrmEditDescCarac::mostraRegistro()
{
    dbedDescritivo->setText(qryDesc.text(QStringLiteral("DSC_DES")));
    dbedAbreviatura->setText(qryDesc.text(QStringLiteral("DSC_DES_ABR")));
    dbedTag1Line->setText(qryDesc.text(QStringLiteral("DSC_DES_TAG_XML_1LINE")));
    dbedTagFacil->setText(qryDesc.text(QStringLiteral("DESC_DES_TAG_XML_FACIL")));
    cbbCaracOutros->setCurrentIndex(-1);
    MostraCodigoExportacao();
}

// Saves the record and returns true once it is posted. On false the dialog stays open with what
// was typed. With continua set, a successful insert is followed at once by a new blank record.
bool TfrmEditDescCarac::grava(bool continua)
{
    if (!qryDesc.active() || qryDesc.state() == DataSet::State::Browse)
        return false;
    // Kept in a variable because the post ends the insert state, and the value is still needed
    // afterwards to decide on the next blank record.
    const bool inclusao = qryDesc.state() == DataSet::State::Insert;
    try {
        // The number is drawn once per record: if a check below fails, the row keeps it and the
        // next try uses the same one.
        if (inclusao && qryDesc.value(QStringLiteral("DSC_ISN")).isNull())
            qryDesc.setValue(QStringLiteral("DSC_ISN"), fgPegaProximoIsn(QStringLiteral("DSC")));
        qryDesc.setValue(QStringLiteral("DSC_DES"), textoOuNulo(dbedDescritivo));
        qryDesc.setValue(QStringLiteral("DSC_DES_ABR"), textoOuNulo(dbedAbreviatura));
        qryDesc.setValue(QStringLiteral("DSC_DES_TAG_XML_1LINE"), textoOuNulo(dbedTag1Line));
        qryDesc.setValue(QStringLiteral("DESC_DES_TAG_XML_FACIL"), textoOuNulo(dbedTagFacil));
        if (!fgVerificaCamposObrigatorios(qryDesc.fields()))
            return false;
        // Only an insert is checked; in an edit, an unchanged name would match its own row and be
        // refused.
        if (inclusao && !VerificaNomeLivre(qryDesc.text(QStringLiteral("DSC_DES")))) {
            fgMostraMensagem(QStringLiteral("Já existe descritivo cadastrado com o nome informado !!"),
                             QStringLiteral("Atenção !!"), 3);
            return false;
        }
        // A LugarCerto tag is written only when one is chosen: the stored tag stays otherwise.
        if (cbbCaracLG->currentIndex() >= 0)
            qryDesc.setValue(QStringLiteral("DSC_DES_TAG_XML_DN"), cbbCaracLG->currentData().toString());
        // Unlike the tag above, this code is always written: with nothing selected it becomes
        // null.
        qryDesc.setValue(QStringLiteral("DSC_COD_EXP_OUTROS"),
                         cbbCaracOutros->currentIndex() >= 0 ? QVariant(cbbCaracOutros->currentText()) : QVariant());
        if (!qryDesc.post())
            return false;
    } catch (const std::exception &e) {
        // The record stays as typed, in insert or edit state, for another try.
        fgRegistraErroBanco(e, inclusao ? 0 : 1);
        return false;
    }
    if (continua && inclusao) {
        // Remembers that a record was saved, so that closing with Cancel still reports mrOk to the
        // caller.
        m_gravou = true;
        novoRegistro();
        dbedDescritivo->setFocus();
    }
    return true;
}

void TfrmEditDescCarac::bbtOkClick()
{
    if (grava(false)) {
        qryDesc.close();
        done(mrOk);
    }
}

void TfrmEditDescCarac::bbtGravarClick()
{
    // In an edit there is no next record to go on to, so this button does the same as OK.
    if (m_modo == 1) {
        bbtOkClick();
        return;
    }
    grava(true);
}

void TfrmEditDescCarac::bbtCancelarClick()
{
    if (qryDesc.active() && qryDesc.state() != DataSet::State::Browse)
        qryDesc.cancel();
    qryDesc.close();
    // Cancel discards only the record being typed. After two records saved with Gravar, the result
    // is mrOk and the caller can tell that the table changed.
    done(m_gravou ? mrOk : mrCancel);
}

void TfrmEditDescCarac::reject()
{
    // Qt calls reject for the Esc key and for closing the window, so both take the same path as
    // the button and the pending record is cancelled.
    bbtCancelarClick();
}

// --- TfrmValoresCaracDescritiva ---------------------------------------------------------

TfrmValoresCaracDescritiva::TfrmValoresCaracDescritiva(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmValoresCaracDescritiva"));
    setWindowTitle(QStringLiteral("Valores para característica descritiva"));

    auto *raiz = new QVBoxLayout(this);
    stxOperacao = banner(this);
    raiz->addWidget(stxOperacao);
    edDescricao = fgEditorRegistro("edDescricao", 60, this);
    edDescricao->setMinimumWidth(300);
    // Applied only to typing: a value loaded by IniciaOperacao is shown as stored until the user
    // edits it.
    emMaiusculas(edDescricao);
    stxDescCarac = new QLabel(this);
    stxDescCarac->setObjectName(QStringLiteral("stxDescCarac"));
    stxDescCarac->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Característica"), stxDescCarac);
    form->addRow(QStringLiteral("Descrição"), edDescricao);
    raiz->addLayout(form);
    botoesPadrao(this, bbtOk, bbtGravar, bbtCancelar, raiz);

    fgOrdemTabulacao({edDescricao, bbtOk, bbtGravar, bbtCancelar});
    connect(bbtOk, &QPushButton::clicked, this, &TfrmValoresCaracDescritiva::bbtOkClick);
    connect(bbtGravar, &QPushButton::clicked, this, &TfrmValoresCaracDescritiva::bbtGravarClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &TfrmValoresCaracDescritiva::bbtCancelarClick);
}

void TfrmValoresCaracDescritiva::IniciaOperacao(int modo)
{
    m_modo = modo == 1 ? 1 : 0;
    if (m_modo == 0) {
        // The previous list belongs to the caller that took it.
        gValoresIncluidos.clear();
        // An insert starts without a current value; for an edit the caller sets ValorEditado
        // beforehand, and a null one just leaves the editor empty.
        ValorEditado = nullptr;
        stxOperacao->setText(QStringLiteral("Inclusão"));
        bbtGravar->setEnabled(true);
        edDescricao->clear();
    } else {
        stxOperacao->setText(QStringLiteral("Alteração"));
        bbtGravar->setEnabled(false);
        edDescricao->setText(ValorEditado ? ValorEditado->DCA_DES : QString());
    }
    edDescricao->setFocus();
}

// Adds a new value to the shared list and makes it the current one. The objects are created with
// new and this dialog doesn't delete them: whoever takes the list must. DCA_ISN stays 0, as no
// number is drawn here.
void TfrmValoresCaracDescritiva::incluiValor()
{
    auto *valor = new clValCarac;
    valor->DCA_ISN = 0;
    valor->CAR_ISN = IsnCaracteristica;
    valor->DCA_DES = edDescricao->text();
    gValoresIncluidos.append(valor);
    ValorEditado = valor;
}

void TfrmValoresCaracDescritiva::bbtOkClick()
{
    // A blank description leaves the dialog open and unchanged. This is also the state right after
    // Gravar, which clears the editor, so pressing OK then adds no empty value.
    if (edDescricao->text().trimmed().isEmpty())
        return;
    if (m_modo == 1) {
        // The caller's object is changed in place, and only here, so leaving with Cancel keeps its
        // old text.
        if (ValorEditado)
            ValorEditado->DCA_DES = edDescricao->text();
    } else {
        incluiValor();
    }
    done(mrOk);
}

void TfrmValoresCaracDescritiva::bbtGravarClick()
{
    // Works for inserts only. Each press adds one value: "AZUL" with Gravar, then "VERDE" with OK,
    // leaves two entries in gValoresIncluidos.
    if (m_modo != 0 || edDescricao->text().trimmed().isEmpty())
        return;
    incluiValor();
    edDescricao->clear();
    edDescricao->setFocus();
}

void TfrmValoresCaracDescritiva::bbtCancelarClick()
{
    // The list isn't emptied: values already added with Gravar remain in gValoresIncluidos
    // although the result is mrCancel.
    done(mrCancel);
}

void TfrmValoresCaracDescritiva::reject()
{
    // Esc and the window's close button end the dialog just as Cancel does.
    bbtCancelarClick();
}
