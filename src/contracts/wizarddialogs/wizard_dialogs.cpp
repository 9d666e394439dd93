/*
 * Holds three modal dialogs about a property: one edits a discount as a value or a percentage, one
 * takes a new value, and one lists the reservations that include the property. In the discount
 * editor the two Define methods each recompute the other's figure, and m_definindo stops them from
 * calling each other without end; typed text is taken in when the focus leaves an edit or OK is
 * pressed. The reservations dialog owns its clReserva nodes in m_reservas, and the list rows carry
 * indexes into that vector. Its edit menu is filled by the node of the current row, so menu, rows
 * and nodes have to be released in that order.
 */
#include "contracts/wizarddialogs/wizard_dialogs.h"

#include "core/nodes/node_classes.h"
#include "core/nodes/node_operations.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/reservations/reservation_search.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

const QString kFormatoValorDialogo = QStringLiteral("#,###,##0.00");
const QString kSimboloMoedaDialogo = QStringLiteral("R$ ");

// The body of a one-value dialog: its grid of fields over the row of its two buttons at
// the right, the dialog kept at its laid-out size.
void montaCorpoDialogoValor(QDialog *dialogo, QGridLayout *grade, QPushButton *confirma, QPushButton *cancela)
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirma);
    botoes->addWidget(cancela);
    auto *layout = new QVBoxLayout(dialogo);
    layout->addLayout(grade);
    layout->addSpacing(6);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel *textoEstatico(const char *nome, const QString &texto, QWidget *pai)
{
    // A label drawn like a sunken edit: the value looks like a field but takes no focus and cannot
    // be typed in.
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A number typed with the formats' separators ("1.500,00", "10,00", " 5,5 "); nothing for
// a text that is no number.
std::optional<double> numeroDigitado(const QString &texto)
{
    QString t = texto;
    t.remove(u' ');
    // The thousands dots go before the comma becomes the decimal point; the other way round the
    // decimal point would be removed too. "1.500,00" becomes "1500,00", then "1500.00", and gives
    // 1500.
    t.remove(u'.');
    t.replace(u',', u'.');
    // An untouched percentage mask, "  ,  ", is reduced to a lone "." by the steps above and
    // counts as no number.
    if (t.isEmpty() || t == QStringLiteral("."))
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString textoErroConversao(const QString &texto)
{
    return QStringLiteral("'") + texto + QStringLiteral("' não é um valor numérico válido");
}

} // namespace

// ---------------------------------------------------------------------------------------
// The discount editor.

TfrmEditDesconto::TfrmEditDesconto(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmEditDesconto"));
    setWindowTitle(QStringLiteral("Alterar valor do desconto"));
    // CustomizeWindowHint drops the usual title bar buttons and only the title is asked back. The
    // other two dialogs also ask for the close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    stxValorImovel = textoEstatico("stxValorImovel", QString(), this);
    medPercentDesc = new MaskEdit(QStringLiteral("#0,00;1;_"), this);
    medPercentDesc->setObjectName(QStringLiteral("medPercentDesc"));
    // Five places: two digits, the comma and two decimals. The blank text set next is that mask
    // with nothing typed.
    medPercentDesc->setMaxLength(5);
    medPercentDesc->setText(QStringLiteral("  ,  "));
    medPercentDesc->setAlignment(Qt::AlignRight);
    medValorDesc = new QLineEdit(this);
    medValorDesc->setObjectName(QStringLiteral("medValorDesc"));
    medValorDesc->setAlignment(Qt::AlignRight);
    // Digits, the comma and backspace (character 8) pass. The thousands dots are not typed; the
    // formatting in DefineValorDesconto writes them.
    fgAceitaTeclas(medValorDesc, [](QChar c) { return c.isDigit() || c == u',' || c == QChar(8); });
    const int largura = fontMetrics().horizontalAdvance(QStringLiteral("R$ 9.999.999,99")) + 24;
    stxValorImovel->setMinimumWidth(largura);
    medValorDesc->setMinimumWidth(largura);
    medPercentDesc->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("99,999")) + 16);

    bbtOK = fgBotaoRegistro("bbtOK", QStringLiteral("OK"), QStyle::SP_DialogOkButton, this);
    bbtCancelar = fgBotaoRegistro("bbtCancelar", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton, this);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Valor do imóvel:"), this), 0, 0);
    grade->addWidget(stxValorImovel, 0, 1);
    auto *rotuloPercentual = new QLabel(QStringLiteral("% de desconto:"), this);
    rotuloPercentual->setBuddy(medPercentDesc);
    grade->addWidget(rotuloPercentual, 1, 0);
    grade->addWidget(medPercentDesc, 1, 1, Qt::AlignLeft);
    auto *rotuloValor = new QLabel(QStringLiteral("Valor de desconto:"), this);
    rotuloValor->setBuddy(medValorDesc);
    grade->addWidget(rotuloValor, 2, 0);
    grade->addWidget(medValorDesc, 2, 1);
    montaCorpoDialogoValor(this, grade, bbtOK, bbtCancelar);
    // The value comes before the percentage in the tab order although it stands below it, and it
    // also gets the first focus.
    fgOrdemTabulacao({medValorDesc, medPercentDesc, bbtOK, bbtCancelar});

    medValorDesc->installEventFilter(this);
    medPercentDesc->installEventFilter(this);
    // A refused text keeps the dialog open with the focus back on its edit, so accept is not
    // reached with a text that could not be read.
    connect(bbtOK, &QPushButton::clicked, this, [this] {
        // A value typed and confirmed with the keyboard still counts.
        if (medValorDesc->hasFocus() && !medValorDescExit())
            return;
        if (medPercentDesc->hasFocus() && !medPercentDescExit())
            return;
        accept();
    });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    medValorDesc->setFocus();
}

// Changes only the property value and its label. Both discount methods calculate with
// m_valorImovel, so it has to be set before them; a discount already shown is not recalculated
// here.
void TfrmEditDesconto::DefineValorImovel(Currency valor)
{
    m_valorImovel = valor;
    stxValorImovel->setText(kSimboloMoedaDialogo + formatCurr(kFormatoValorDialogo, valor));
}

void TfrmEditDesconto::DefineValorDesconto(Currency valor)
{
    m_valorDesconto = valor;
    medValorDesc->setText(formatCurr(kFormatoValorDialogo, valor));
    // Read back from the edit, so that medValorDescExit compares with exactly what the user was
    // shown.
    m_valorMostrado = medValorDesc->text();
    // Reached from DefinePercentualDesconto the work ends here: the percentage is the source and
    // must not be derived again from the value.
    if (m_definindo)
        return;
    // The flag lets DefinePercentualDesconto show its figure without calling back, which would
    // replace the exact discount with one recalculated from a float. For a property of 1.500,00
    // and a discount of 150,00 the percentage is 150 * 100 / 1500 = 10. Both raw numbers have the
    // same scale, so it cancels out in the division.
    m_definindo = true;
    // Without a property value there is no percentage: 0 shows and the discount stays.
    const float percentual = m_valorImovel.isZero()
                                 ? 0.0f
                                 : float(double(valor.raw()) * 100.0 / double(m_valorImovel.raw()));
    DefinePercentualDesconto(percentual);
    m_definindo = false;
}

void TfrmEditDesconto::DefinePercentualDesconto(float percentual)
{
    m_percentual = percentual;
    // Two digits are forced before the decimals to fill the mask: 7.5 shows as 07 and 50 around
    // the separator. m_percentual keeps the unrounded figure.
    medPercentDesc->setText(formatFloat(QStringLiteral("00.00"), double(percentual)));
    m_percentualMostrado = medPercentDesc->text();
    if (m_definindo)
        return;
    m_definindo = true;
    // For a property of 1.500,00 and 12.5 per cent the discount becomes 1500 * 12.5 / 100 =
    // 187.50. With a property value of zero it becomes zero.
    DefineValorDesconto(m_valorImovel * double(percentual) / 100.0);
    m_definindo = false;
}

bool TfrmEditDesconto::medValorDescExit()
{
    const QString texto = medValorDesc->text();
    if (texto == m_valorMostrado)
        return true;   // shown in cents: read back it could differ from the value kept
    // A text that cannot be parsed changes nothing: the discount and percentage kept so far stay
    // until a valid one is entered.
    const std::optional<Currency> valor = Currency::parse(texto.trimmed());
    if (!valor) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Valor inválido! ") + textoErroConversao(texto));
        ui::showMessage(QStringLiteral("Valor inválido!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
        medValorDesc->setFocus();
        return false;
    }
    // Also writes the edit again in the standard format and derives the percentage from the new
    // value.
    DefineValorDesconto(*valor);
    return true;
}

bool TfrmEditDesconto::medPercentDescExit()
{
    const QString texto = medPercentDesc->text();
    // Passing through without typing keeps the discount as it is: the percentage shown is
    // rounded (and cut to the edit's five places), so deriving the value from it again
    // would change the discount behind the user's back.
    if (texto == m_percentualMostrado)
        return true;
    // Read with numeroDigitado because the mask can leave blanks among the digits, which it
    // removes.
    const std::optional<double> percentual = numeroDigitado(texto);
    if (!percentual) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Porcentagem inválido! ") + textoErroConversao(texto));
        ui::showMessage(QStringLiteral("Porcentagem inválido!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
        medPercentDesc->setFocus();
        return false;
    }
    DefinePercentualDesconto(float(*percentual));
    return true;
}

bool TfrmEditDesconto::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == medValorDesc || watched == medPercentDesc)) {
        const auto *foco = static_cast<QFocusEvent *>(event);
        // The window losing the focus (a message box, another program) and the way out
        // through "Cancelar" check nothing.
        const bool saida = foco->reason() == Qt::TabFocusReason || foco->reason() == Qt::BacktabFocusReason
                           || foco->reason() == Qt::MouseFocusReason || foco->reason() == Qt::OtherFocusReason;
        // The mouse over "Cancelar" means the click is about to discard the text, and a dialog
        // already hidden has nothing left to check.
        if (saida && !bbtCancelar->underMouse() && isVisible()) {
            QWidget *editor = static_cast<QWidget *>(watched);
            // Put off until the focus change is complete, since the check may open a message box
            // and move the focus back. With this as the context object, the call is dropped if the
            // dialog is destroyed first.
            QTimer::singleShot(0, this, [this, editor] {
                if (editor == medValorDesc)
                    medValorDescExit();
                else
                    medPercentDescExit();
            });
        }
    }
    // The event still goes on, so the edits do their own work on losing the focus.
    return DialogoRegistro::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// The value dialog.

TfrmAlteraValorImovel::TfrmAlteraValorImovel(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmAlteraValorImovel"));
    setWindowTitle(QStringLiteral("Alteração de valor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    // Shows zero until the opener of the dialog writes the present value into it.
    stxValorAtual = textoEstatico("stxValorAtual", QStringLiteral("0,00"), this);
    medNovoValor = new MaskEdit(this);
    medNovoValor->setObjectName(QStringLiteral("medNovoValor"));
    medNovoValor->setAlignment(Qt::AlignRight);
    const int largura = fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99")) + 24;
    stxValorAtual->setMinimumWidth(largura);
    medNovoValor->setMinimumWidth(largura);

    bbtConfirma = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Confirma"), this);
    bbtConfirma->setObjectName(QStringLiteral("bbtConfirma"));
    bbtConfirma->setToolTip(QStringLiteral("Confirma alteração de valor"));
    bbtConfirma->setDefault(true);
    bbtCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setToolTip(QStringLiteral("Cancela alteração de valor"));
    // Keeps "&Confirma" as the default button even while "&Cancelar" has the focus.
    bbtCancelar->setAutoDefault(false);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Valor Atual:"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("R$"), this), 0, 1);
    grade->addWidget(stxValorAtual, 0, 2);
    auto *rotuloNovo = new QLabel(QStringLiteral("Novo valor:"), this);
    rotuloNovo->setBuddy(medNovoValor);
    grade->addWidget(rotuloNovo, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("R$"), this), 1, 1);
    grade->addWidget(medNovoValor, 1, 2);
    montaCorpoDialogoValor(this, grade, bbtConfirma, bbtCancelar);
    fgOrdemTabulacao({medNovoValor, bbtConfirma, bbtCancelar});

    // Accepts whatever medNovoValor holds, without reading it: parsing and checking the text is up
    // to the code that opened the dialog.
    connect(bbtConfirma, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    medNovoValor->setFocus();
}

// Adds to the present title without a separator, so the text has to bring its own space or dash,
// and repeated calls accumulate.
void TfrmAlteraValorImovel::AcrescentaTitulo(const QString &texto)
{
    setWindowTitle(windowTitle() + texto);
}

// ---------------------------------------------------------------------------------------
// The reservations of a property.

QString fgAvisoReservasImovel(const QString &descricaoImovel)
{
    return QStringLiteral("O imóvel ") + descricaoImovel + QStringLiteral(" está incluído na(s) reserva(s) ")
           + QStringLiteral("de imóvel especificada(s) abaixo: ");
}

TfrmReservasDoImovel::TfrmReservasDoImovel(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmReservasDoImovel"));
    setWindowTitle(QStringLiteral("Atenção !!"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    redTexto = new QPlainTextEdit(this);
    redTexto->setObjectName(QStringLiteral("redTexto"));
    redTexto->setFrameShape(QFrame::NoFrame);
    redTexto->setReadOnly(true);
    // Read-only, without focus and in the window's colour, the box passes for a label but can wrap
    // and scroll a long property description.
    redTexto->setFocusPolicy(Qt::NoFocus);
    // Three lines of text plus 12 pixels: with a line spacing of 16 the height is 60.
    redTexto->setFixedHeight(redTexto->fontMetrics().lineSpacing() * 3 + 12);
    QPalette fundo = redTexto->palette();
    fundo.setColor(QPalette::Base, palette().color(QPalette::Window));
    redTexto->setPalette(fundo);

    lsvReservasdoImovel = new QTreeWidget(this);
    lsvReservasdoImovel->setObjectName(QStringLiteral("lsvReservasdoImovel"));
    lsvReservasdoImovel->setColumnCount(1);
    lsvReservasdoImovel->setHeaderLabels({QStringLiteral("Descrição")});
    lsvReservasdoImovel->setRootIsDecorated(false);
    lsvReservasdoImovel->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvReservasdoImovel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvReservasdoImovel->setContextMenuPolicy(Qt::CustomContextMenu);

    pmnReservas = new QMenu(this);
    pmnReservas->setObjectName(QStringLiteral("pmnReservas"));
    mniEditar = pmnReservas->addMenu(QStringLiteral("&Editar"));
    mniEditar->setObjectName(QStringLiteral("mniEditar"));
    // The submenu is filled when the menu is about to show, because its entries depend on the row
    // that is current at that moment.
    connect(pmnReservas, &QMenu::aboutToShow, this, &TfrmReservasDoImovel::MontaMenuEditar);
    connect(lsvReservasdoImovel, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        pmnReservas->popup(lsvReservasdoImovel->viewport()->mapToGlobal(p));
    });

    bbtIncluir = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Incluir"), this);
    bbtIncluir->setObjectName(QStringLiteral("bbtIncluir"));
    bbtIncluir->setToolTip(QStringLiteral("Confirma inclusão do imóvel"));
    // Neither button is an automatic default, so Enter pressed in the list does not press
    // "&Incluir" by accident.
    bbtIncluir->setAutoDefault(false);
    bbtCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setToolTip(QStringLiteral("Cancelar a inclusão do imóvel"));
    bbtCancelar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtIncluir);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(redTexto);
    layout->addWidget(lsvReservasdoImovel, 1);
    layout->addLayout(botoes);
    fgOrdemTabulacao({lsvReservasdoImovel, bbtIncluir, bbtCancelar});
    resize(560, 300);

    connect(bbtIncluir, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmReservasDoImovel::~TfrmReservasDoImovel()
{
    // The menu entries call the nodes: they go first.
    delete pmnReservas;
    pmnReservas = nullptr;
    // The rows hold indexes into m_reservas, so they go before the nodes those indexes lead to.
    lsvReservasdoImovel->clear();
    m_reservas.clear();
}

// Appends one row and one node per reservation and clears nothing first, so a second call would
// add to the list. A failure is logged and shown here and not passed on; rows loaded before it
// stay.
void TfrmReservasDoImovel::CarregaReservas(int imoIsn)
{
    try {
        PoolQuery q;
        // The extra conditions begin with "And", so the base statement has to end inside a Where
        // clause. A reservation whose limit equals the present moment still counts, as the
        // comparison is >=.
        q->sql(fgSqlBaseReservas()
               + QStringLiteral(" And RES.RES_STA = 1 And RES.RES_DAT_VAL >= :pMomento And IMR.IMO_ISN = :pImoIsn "
                                "ORDER BY RES.RES_ISN"));
        q->param(QStringLiteral("pMomento")) = fgMomentoReserva();
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();
        for (; !q->eof(); q->next()) {
            auto reserva = std::make_unique<clReserva>();
            // A reservation that cannot be loaded gets neither row nor node, so the two stay
            // matched.
            if (!reserva->CarregaRegistro(*q))
                continue;
            QString descricao;
            reserva->PegaDescricao(descricao);
            auto *item = new QTreeWidgetItem(lsvReservasdoImovel);
            item->setText(0, descricao);
            // The size before the push is the index the node is about to take: 0 for the first
            // reservation, 1 for the second.
            item->setData(0, Qt::UserRole, int(m_reservas.size()));
            m_reservas.push_back(std::move(reserva));
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando reservas do imóvel .. ") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
    // A current row from the start gives the edit menu a reservation to work on without a click
    // first.
    if (lsvReservasdoImovel->topLevelItemCount() > 0)
        lsvReservasdoImovel->setCurrentItem(lsvReservasdoImovel->topLevelItem(0));
}

// Goes through the index stored in the row and not the row number, so the answer does not depend
// on the order of the rows. A row number out of range gives null. The node stays owned by
// m_reservas and is valid only while this dialog lives.
clReserva *TfrmReservasDoImovel::Reserva(int linha) const
{
    const QTreeWidgetItem *item = lsvReservasdoImovel->topLevelItem(linha);
    if (!item)
        return nullptr;
    const int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < int(m_reservas.size()) ? m_reservas[size_t(i)].get() : nullptr;
}

void TfrmReservasDoImovel::MontaMenuEditar()
{
    QTreeWidgetItem *item = lsvReservasdoImovel->currentItem();
    clReserva *reserva = item ? Reserva(lsvReservasdoImovel->indexOfTopLevelItem(item)) : nullptr;
    // With no current row the submenu is turned off and the nodes are left alone.
    mniEditar->setEnabled(reserva != nullptr);
    if (!reserva)
        return;
    // This runs as a slot of the menu, and an exception must not escape into Qt's event handling,
    // so it ends here as a log entry and a message.
    try {
        reserva->MontaMenu(mniEditar);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
}
