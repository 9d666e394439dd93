/*
 * Three modal dialogs each edit one thing: the key count and place of a property, an owner's
 * percentage, or a fee. The caller fills the widgets, runs the dialog and, once it is accepted,
 * reads the result from the widgets or accessors; nothing here writes to the database. Each OK
 * button leads to a Confirma that shows a message and keeps the dialog open on bad input, and
 * otherwise calls accept(). The key and fee dialogs also watch their input box through an event
 * filter to normalise the text when focus leaves it, a step their Confirma repeats.
 */
#include "admincontracts/editors/admin_editors.h"

#include "core/forms/combo_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"
#include "platform/money/currency.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kAtencaoEditores = QStringLiteral("Atenção");

// A key a numeric edit drops: anything but a digit, "," (when allowed) or an editing key.
bool teclaRecusadaEditor(const QKeyEvent *k, bool aceitaVirgula)
{
    const QString t = k->text();
    // Arrows and similar keys carry no text, and Ctrl or Alt combinations are shortcuts such as
    // copy and paste, so neither is judged as typed input.
    if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QChar c = t.at(0);
    // Backspace (8), Enter, Escape (27) and Tab do carry text. They must be let through here, or
    // the box could not be edited and the dialog could not be closed from the keyboard.
    if (c == QChar(8) || c == u'\r' || c == u'\n' || c == QChar(27) || c == u'\t')
        return false;
    // The comma is settled before the general check, which has no parameter for whether the caller
    // wants decimals.
    if (!aceitaVirgula && c == u',')
        return true;
    return fgVerificaTeclaInvalida(c);
}

} // namespace

// The labels are fixed here and not read from TAB_STC. Codes 4, 6 and 7 have a text although
// TfrmInfoChave does not offer them, so a stored code can still be displayed.
QString fgTextoLocalChaves(int local)
{
    switch (local) {
    case 1: return QStringLiteral("Na Administradora");
    case 2: return QStringLiteral("C/Proprietário");
    case 3: return QStringLiteral("C/Funcionário");
    case 4: return QStringLiteral("C/Cliente");
    case 5: return QStringLiteral("No Local");
    case 6: return QStringLiteral("Com Inq/Comprador");
    case 7: return QStringLiteral("Com Outros");
    default: return QStringLiteral("??");
    }
}

// ---- keys ---------------------------------------------------------------------------------

TfrmInfoChave::TfrmInfoChave(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmInfoChave"));
    setWindowTitle(QStringLiteral("Altera informações de chave"));
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    medQtdChaves = new QLineEdit(this);
    medQtdChaves->setObjectName(QStringLiteral("medQtdChaves"));
    medQtdChaves->setMaxLength(2);
    // Allows at most two digits and also an empty box, so Confirma has to check for emptiness
    // itself.
    medQtdChaves->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), medQtdChaves));
    medQtdChaves->installEventFilter(this);
    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus->setMinimumContentsLength(22);
    form->addRow(QStringLiteral("&Quantidade:"), medQtdChaves);
    form->addRow(QStringLiteral("&Status:"), cmbStatus);
    raiz->addLayout(form);
    bbtOk = new QPushButton(QStringLiteral("&Ok"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    // Without auto-default on this button, Enter in a field goes to "&Ok" and does not close the
    // dialog as a rejection.
    bbtFechar->setAutoDefault(false);
    raiz->addLayout(fgLinhaBotoesRegistro(bbtOk, bbtFechar));
    connect(bbtOk, &QPushButton::clicked, this, &TfrmInfoChave::Confirma);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(medQtdChaves, cmbStatus);
    setTabOrder(cmbStatus, bbtOk);
    setTabOrder(bbtOk, bbtFechar);
}

void TfrmInfoChave::CarregaLocais(int local)
{
    cmbStatus->clear();
    // The blank entry's key is negative so that Confirma can refuse it with the same test that
    // catches no selection at all.
    cmbStatus->addItem(QStringLiteral(" "), -7);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT STC_ISN, STC_DES FROM TAB_STC WHERE STC_ISN IN (1, 2, 3, 5) ORDER BY STC_ISN"));
        q->open();
        while (!q->eof()) {
            cmbStatus->addItem(q->field(QStringLiteral("STC_DES")).asString(), q->field(QStringLiteral("STC_ISN")).asInteger());
            q->next();
        }
    } catch (const std::exception &e) {
        // A failed query is only logged. The dialog stays usable with the blank entry and whatever
        // rows were added before the error.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando os locais das chaves .. ") + QString::fromUtf8(e.what()));
    }
    // Adding the first item to an empty combo box selects it, so the selection is cleared before
    // looking for the place.
    cmbStatus->setCurrentIndex(-1);
    // Starts at 1 to skip the blank entry. With local = 4, which the query does not return,
    // nothing matches and the user must choose a place before confirming.
    for (int i = 1; i < cmbStatus->count(); ++i)
        if (cmbStatus->itemData(i).toInt() == local)
            cmbStatus->setCurrentIndex(i);
}

int TfrmInfoChave::LocalEscolhido() const
{
    return cmbStatus->currentIndex() < 0 ? -1 : cmbStatus->currentData().toInt();
}

QString TfrmInfoChave::Quantidade() const
{
    // Two digits whether or not the box lost the focus before "&Ok" (Enter, or a quick click).
    QString t = medQtdChaves->text().trimmed();
    // An empty box stays empty and is not padded to zeros, which keeps "nothing typed" distinct
    // from a typed zero; "5" becomes "05".
    return t.isEmpty() ? t : fgCompletaZeros(t, 2);
}

void TfrmInfoChave::Confirma()
{
    if (medQtdChaves->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Informe a quantidade de chaves!"), kAtencaoEditores, ui::Icon::Error);
        medQtdChaves->setFocus();
        return;
    }
    // Covers both -1 (nothing selected) and -7 (the blank entry).
    if (LocalEscolhido() < 0) {
        ui::showMessage(QStringLiteral("Informe um local para as chaves!"), kAtencaoEditores, ui::Icon::Error);
        cmbStatus->setFocus();
        return;
    }
    // Puts the padded text back in the box, so a caller reading medQtdChaves directly gets the
    // same value as from Quantidade().
    medQtdChaves->setText(Quantidade());
    accept();
}

bool TfrmInfoChave::eventFilter(QObject *obj, QEvent *e)
{
    // Pads the count when focus leaves the box. The event still goes on to the base class, and the
    // line edit then handles its own focus loss as usual.
    if (obj == medQtdChaves && e->type() == QEvent::FocusOut && !medQtdChaves->text().isEmpty()) {
        QString t = medQtdChaves->text();
        medQtdChaves->setText(fgCompletaZeros(t, 2));
    }
    return QDialog::eventFilter(obj, e);
}

// ---- share --------------------------------------------------------------------------------

TfrmEditorPercent::TfrmEditorPercent(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmEditorPercent"));
    setWindowTitle(QStringLiteral("Porcentagem do proprietário"));
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lblProprietario = new QLabel(this);
    lblProprietario->setObjectName(QStringLiteral("lblProprietario"));
    lblProprietario->setMinimumWidth(260);
    medPercent = new QLineEdit(QStringLiteral("00000"), this);
    medPercent->setObjectName(QStringLiteral("medPercent"));
    // Limits which characters can be entered, not their arrangement: a text such as "1,,2" passes
    // here, so Confirma still has to parse it.
    medPercent->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), medPercent));
    auto *rotulo = new QLabel(QStringLiteral("&Porcentagem:"), this);
    rotulo->setBuddy(medPercent);
    form->addRow(QStringLiteral("Proprietário:"), lblProprietario);
    form->addRow(rotulo, medPercent);
    raiz->addLayout(form);
    bbtOk = new QPushButton(QStringLiteral("OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setDefault(true);
    bbtCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setAutoDefault(false);
    raiz->addLayout(fgLinhaBotoesRegistro(bbtOk, bbtCancelar));
    connect(bbtOk, &QPushButton::clicked, this, &TfrmEditorPercent::Confirma);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    medPercent->setFocus();
}

void TfrmEditorPercent::DefineProprietario(const QString &nome)
{
    lblProprietario->setText(nome);
}

QString TfrmEditorPercent::Percentual() const
{
    // Returns the text as typed, without reformatting; the caller converts it to a number.
    return medPercent->text().trimmed();
}

void TfrmEditorPercent::Confirma()
{
    const QString t = Percentual();
    // The parsed value is used only as a test and then discarded. The text in the box remains the
    // result.
    if (t.isEmpty() || !Currency::parse(t)) {
        ui::showMessage(QStringLiteral("Porcentagem inválida"), kAtencaoEditores, ui::Icon::Error);
        medPercent->setFocus();
        return;
    }
    accept();
}

// ---- fee ----------------------------------------------------------------------------------

TfrmAlteraTaxasAdm::TfrmAlteraTaxasAdm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAlteraTaxasAdm"));
    setWindowTitle(QStringLiteral("Alteração de Taxas"));
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Valores de Taxas"), this);
    grupo->setObjectName(QStringLiteral("gbxTaxas"));
    auto *g = new QGridLayout(grupo);
    medTaxaAtual = new QLineEdit(grupo);
    medTaxaAtual->setObjectName(QStringLiteral("medTaxaAtual"));
    // The current fee is for display: the caller sets it, it cannot take focus, and Confirma does
    // not read it.
    medTaxaAtual->setReadOnly(true);
    medTaxaAtual->setFocusPolicy(Qt::NoFocus);
    mednovaTaxa = new QLineEdit(grupo);
    mednovaTaxa->setObjectName(QStringLiteral("mednovaTaxa"));
    // This box has no validator; the event filter refuses unwanted keys and Confirma checks the
    // final text.
    mednovaTaxa->installEventFilter(this);
    auto *rAtual = new QLabel(QStringLiteral("Taxa Atual "), grupo);
    auto *rNova = new QLabel(QStringLiteral("&Nova Taxa"), grupo);
    rNova->setBuddy(mednovaTaxa);
    g->addWidget(rAtual, 0, 0);
    g->addWidget(medTaxaAtual, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), grupo), 0, 2);
    g->addWidget(rNova, 1, 0);
    g->addWidget(mednovaTaxa, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), grupo), 1, 2);
    raiz->addWidget(grupo);
    bbtOk = new QPushButton(QStringLiteral("Ok"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setDefault(true);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setAutoDefault(false);
    raiz->addLayout(fgLinhaBotoesRegistro(bbtOk, bbtCancelar));
    connect(bbtOk, &QPushButton::clicked, this, &TfrmAlteraTaxasAdm::Confirma);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    mednovaTaxa->setFocus();
}

void TfrmAlteraTaxasAdm::FormataNovaTaxa()
{
    const QString t = mednovaTaxa->text().trimmed();
    if (t.isEmpty())
        return;
    // Everything but digits and commas is dropped before parsing, so grouping points from an
    // earlier formatting do no harm: "1.234,5" is parsed as "1234,5". Text that does not parse is
    // left as typed, for Confirma to refuse.
    if (const auto v = Currency::parse(fgSomenteNumerosVirgula(t)))
        mednovaTaxa->setText(formatCurr(QStringLiteral("#,##0.00"), *v));
}

void TfrmAlteraTaxasAdm::Confirma()
{
    // Enter can trigger OK while the box still has focus, so the formatting done on focus loss may
    // not have happened yet.
    FormataNovaTaxa();
    // Only the digits and the comma of the text count, as the callers read it.
    const QString t = fgSomenteNumerosVirgula(mednovaTaxa->text());
    if (t.isEmpty() || !Currency::parse(t)) {
        ui::showMessage(QStringLiteral("Informe um valor válido !!"), kAtencaoEditores, ui::Icon::Error);
        mednovaTaxa->setFocus();
        return;
    }
    accept();
}

bool TfrmAlteraTaxasAdm::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == mednovaTaxa) {
        // Returning true swallows the key before the line edit sees it. The comma is accepted
        // because fees have decimals. Pasted text does not pass through this check, which is why
        // the readers of the box filter its characters again.
        if (e->type() == QEvent::KeyPress && teclaRecusadaEditor(static_cast<QKeyEvent *>(e), true))
            return true;
        // No return here: the line edit must still receive its focus-out event after the text is
        // rewritten.
        if (e->type() == QEvent::FocusOut)
            FormataNovaTaxa();
    }
    return QDialog::eventFilter(obj, e);
}
