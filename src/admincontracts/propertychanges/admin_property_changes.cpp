/*
 * Two modal dialogs change which properties an administration contract holds: one adds them, the
 * other removes them. Each fills its list once, on first show, from the contract's open TAB_IMN
 * rows, so IsnContrato has to be set before the dialog appears. Every line owns a TRegImo_Int
 * record, and the handlers keep cell text and record in step. In the inclusion dialog a positive
 * IsnVinculo marks a link already stored and 0 marks a line added in this session; only the latter
 * are written on confirmation. The exclusion dialog turns the ticked lines into one key list and
 * passes it on in a single call.
 */
#include "admincontracts/propertychanges/admin_property_changes.h"

#include "admincontracts/editors/admin_editors.h"
#include "admincontracts/editors/admin_property_picker.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/date_prompt.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "properties/search/property_search_window.h"
#include "properties/tree/sent_property.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// A line of either list, owning its object.
class LinhaImovelCta : public QTreeWidgetItem
{
public:
    // Giving the list to the base constructor appends the line at once and makes the tree its
    // owner, so no separate insertion is needed and deleting the line takes it off the list.
    explicit LinhaImovelCta(QTreeWidget *lista) : QTreeWidgetItem(lista) {}
    TRegImo_Int Registro;
};

// The cast is unchecked. It holds because the lines of both lists are created as LinhaImovelCta;
// an item of another type added there would break it. A null item stays null, so callers need a
// real item before they dereference the result.
LinhaImovelCta *linhaImovelCta(QTreeWidgetItem *item)
{
    return static_cast<LinhaImovelCta *>(item);
}

QString taxaTextoCta(Currency taxa)
{
    return formatCurr(QStringLiteral("#,##0.00"), taxa);
}

// Cancel is wired to reject() here because it does the same in both dialogs. Confirm is only
// created and handed back by reference, and each dialog connects its own handler. The row goes to
// the end of the layout, so call this after the list has been added.
void botoesConfirmaCta(QDialog *dlg, QVBoxLayout *l, QPushButton *&confirmar, QPushButton *&cancelar)
{
    auto *fundo = new QHBoxLayout;
    fundo->addStretch();
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), dlg);
    confirmar->setObjectName(QStringLiteral("bbtConfirmar"));
    confirmar->setToolTip(QStringLiteral("Retorna a tela anterior"));
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), dlg);
    cancelar->setObjectName(QStringLiteral("bbtCancelar"));
    fundo->addWidget(confirmar);
    fundo->addWidget(cancelar);
    l->addLayout(fundo);
    QObject::connect(cancelar, &QPushButton::clicked, dlg, &QDialog::reject);
}

QLabel *rotuloContratoCta(QDialog *dlg, QVBoxLayout *l)
{
    auto *r = new QLabel(dlg);
    r->setObjectName(QStringLiteral("lbContratoAdm"));
    r->setAlignment(Qt::AlignCenter);
    // font() gives read access only, so the bold flag is set on a copy and takes effect through
    // setFont().
    QFont f = r->font();
    f.setBold(true);
    r->setFont(f);
    l->addWidget(r);
    return r;
}


// The property list of either dialog: whole rows selected, nothing edited in place.
QTreeWidget *listaImoveisCta(QDialog *dlg, const QString &dica)
{
    auto *lista = new QTreeWidget(dlg);
    lista->setObjectName(QStringLiteral("lsvImoveis"));
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setToolTip(dica);
    return lista;
}

// A line for each property the contract holds now (its TAB_IMN row without end), with the
// link, the property and its address; `completa` fills the rest of the line. A database
// error is logged and leaves the lines read so far.
void carregaImoveisAtuaisCta(QTreeWidget *lista, int isnContrato,
                             const std::function<void(LinhaImovelCta &, Query &)> &completa)
{
    try {
        PoolQuery q;
        // A null IMN_DAT_FIM is what makes a link current; rows with an end date are past links
        // and stay out of the list.
        q->sql(QStringLiteral("Select * from TAB_IMN Where IMN_DAT_FIM is null and CTA_ISN = :pCtaIsn "));
        q->param(QStringLiteral("pCtaIsn")) = isnContrato;
        q->open();
        for (; !q->eof(); q->next()) {
            auto *linha = new LinhaImovelCta(lista);
            TRegImo_Int &r = linha->Registro;
            r.IsnVinculo = q->field(QStringLiteral("IMN_ISN")).asInteger();
            r.IsnImovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
            linha->setText(0, fgPegaEnderecoImovel(r.IsnImovel, true));
            // The callback runs while the query is still on this row, so it can read further
            // fields of it. Column 0 is already filled and the callback supplies the others. It is
            // inside the try, so a std::exception thrown by it also ends the load and is logged.
            completa(*linha, *q);
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando os imóveis do contrato .. ") + QString::fromUtf8(e.what()));
    }
}

// The administration contract of the property's open link (TAB_IMN without end); none when
// the property has no open link.
std::optional<int> contratoAdmAbertoDoImovel(int imoIsn)
{
    // Unlike the loader above, this has no try block, so a database error reaches the caller
    // instead of looking like "no open link". Should a property have several open links, the
    // ordering makes the answer the one with the lowest IMN_ISN.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CTA_ISN FROM TAB_IMN WHERE IMO_ISN = :pImoIsn AND IMN_DAT_FIM IS NULL ORDER BY IMN_ISN"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    if (q->eof())
        return std::nullopt;
    return q->field(QStringLiteral("CTA_ISN")).asInteger();
}

} // namespace

// ---- inclusion -------------------------------------------------------------------------

TfrmInclusaoImoveisCta::TfrmInclusaoImoveisCta(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInclusaoImoveisCta"));
    setWindowTitle(QStringLiteral("Inclusão de Imóveis em Contrato de Administração"));
    auto *l = new QVBoxLayout(this);
    lbContratoAdm = rotuloContratoCta(this, l);
    auto *barra = new QHBoxLayout;
    // Creates a button and appends it to the bar, so the order of the calls below is the order on
    // screen. The text doubles as the tooltip.
    const auto botao = [&](const char *nome, const QString &texto, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(texto);
        b->setIcon(style()->standardIcon(icone));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        barra->addWidget(b);
        return b;
    };
    BT_PSQIMO = botao("BT_PSQIMO", QStringLiteral("Pesquisa imóveis"), QStyle::SP_FileDialogContentsView);
    BT_EXCIMO = botao("BT_EXCIMO", QStringLiteral("Excluir "), QStyle::SP_TrashIcon);
    bbtStatusChaves = botao("bbtStatusChaves", QStringLiteral("Alterar local das chaves do imóvel selecionado"),
                            QStyle::SP_DialogResetButton);
    barra->addStretch();
    l->addLayout(barra);
    // Nothing is selected yet, so both start disabled; selecaoMudou switches them on when a newly
    // added line becomes current.
    BT_EXCIMO->setEnabled(false);
    bbtStatusChaves->setEnabled(false);

    lsvImoveis = listaImoveisCta(
        this, QStringLiteral("Clique na coluna \"Status chaves\" ou tecle Ctrl+\"P\" para alterar informações de chaves"));
    lsvImoveis->setHeaderLabels({QStringLiteral("                    Imóvel"), QStringLiteral("Taxa Adm"),
                                 QStringLiteral("Qtd Chaves"), QStringLiteral("Situação chaves"),
                                 QStringLiteral("Dispensa Vistoria?")});
    lsvImoveis->header()->setSectionsClickable(true);
    lsvImoveis->setColumnWidth(0, 330);
    lsvImoveis->setColumnWidth(3, 130);
    l->addWidget(lsvImoveis, 1);
    botoesConfirmaCta(this, l, bbtConfirmar, bbtCancelar);
    resize(820, 380);

    // The picker of the contract wizard's properties page: only properties without an open
    // administration link, "Não contratado" alone ticked and the status group locked.
    EscolheImoveis = [this] {
        // Every result other than mrOk returns the empty vector, which BT_PSQIMOClick takes as
        // nothing to do. The chosen records are converted to clImovel objects while the local
        // picker still exists, and null entries are passed over.
        std::vector<std::shared_ptr<clImovel>> enviados;
        TFR_LOCIMO picker(this);
        fgPreparaPesquisaImoveisAdm(picker);
        if (picker.ShowModal() != mrOk)
            return enviados;
        for (const TRegImo *registro : picker.ListaEnviados())
            if (registro)
                enviados.push_back(fgImovelDoRegistro(*registro));
        return enviados;
    };
    // Like EscolheImoveis, this is a callable member that BT_PSQIMOClick tests for being set
    // before it calls it.
    RequisitaData = [](QDate &d) { return fgRequisitaData(d); };

    connect(BT_PSQIMO, &QToolButton::clicked, this, &TfrmInclusaoImoveisCta::BT_PSQIMOClick);
    connect(BT_EXCIMO, &QToolButton::clicked, this, &TfrmInclusaoImoveisCta::BT_EXCIMOClick);
    connect(bbtStatusChaves, &QToolButton::clicked, this, &TfrmInclusaoImoveisCta::bbtStatusChavesClick);
    connect(lsvImoveis, &QTreeWidget::currentItemChanged, this, &TfrmInclusaoImoveisCta::selecaoMudou);
    connect(lsvImoveis->header(), &QHeaderView::sectionClicked, this, &TfrmInclusaoImoveisCta::ColunaClicada);
    // A double click on a line's cell does what a click on that column's title does.
    connect(lsvImoveis, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *, int coluna) { ColunaClicada(coluna); });
    connect(bbtConfirmar, &QPushButton::clicked, this, &TfrmInclusaoImoveisCta::bbtConfirmarClick);
    // Ctrl+P does what the list's hint says, as on the wizard's properties page: the keys of
    // the selected property, as the "Qtd Chaves" column does.
    auto *atalhoChaves = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), lsvImoveis, nullptr, nullptr,
                                       Qt::WidgetShortcut);
    // The shortcut has widget scope, so it fires only while the list itself has the focus.
    connect(atalhoChaves, &QShortcut::activated, this, [this] { ColunaClicada(2); });
}

TfrmInclusaoImoveisCta::~TfrmInclusaoImoveisCta() = default;

void TfrmInclusaoImoveisCta::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A show event can come more than once in a dialog's life, and CarregaImoveis appends without
    // clearing, so without the flag the lines would be doubled. The load waits for this event
    // because the constructor does not receive the contract.
    if (!m_carregado) {
        m_carregado = true;
        CarregaImoveis();
    }
}

// Gives a writable reference into the live line, even from a const method. The row must lie
// between 0 and topLevelItemCount() - 1, since topLevelItem() returns null outside that range, and
// the reference ends with the line.
TRegImo_Int &TfrmInclusaoImoveisCta::Registro(int linha) const
{
    return linhaImovelCta(lsvImoveis->topLevelItem(linha))->Registro;
}

void TfrmInclusaoImoveisCta::CarregaImoveis()
{
    // The rate, key data and start date come from the stored link. The waiver column gets a dash
    // because that choice is only read for new lines when the dialog is confirmed.
    carregaImoveisAtuaisCta(lsvImoveis, IsnContrato, [](LinhaImovelCta &linha, Query &q) {
        TRegImo_Int &r = linha.Registro;
        r.SituacaoChave = q.field(QStringLiteral("IMN_TIP_LOC_CHV")).asInteger();
        r.QtdChaves = q.field(QStringLiteral("IMN_QTD_CHV")).asInteger();
        r.TaxaAdm = q.field(QStringLiteral("IMN_VAL_TAX_ADM")).asCurrency();
        r.DataInicio = q.field(QStringLiteral("IMN_DAT_INI")).asDateTime().date();
        linha.setText(1, taxaTextoCta(r.TaxaAdm));
        linha.setText(2, fgFormataZerosEsquerda(r.QtdChaves, 2));
        linha.setText(3, fgTextoLocalChaves(r.SituacaoChave));
        linha.setText(4, QStringLiteral(" - "));
    });
}

// Scans stored and new lines alike. As BT_PSQIMOClick adds each accepted property before testing
// the next, a property sent twice in one pick is listed once.
bool TfrmInclusaoImoveisCta::ImovelNaLista(int imoIsn) const
{
    for (int i = 0; i < lsvImoveis->topLevelItemCount(); ++i)
        if (Registro(i).IsnImovel == imoIsn)
            return true;
    return false;
}

// Only a line not yet stored (IsnVinculo 0) can be removed or have its keys changed through the
// buttons. With no current line both are disabled.
void TfrmInclusaoImoveisCta::selecaoMudou()
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    const bool nova = item && linhaImovelCta(item)->Registro.IsnVinculo <= 0;
    BT_EXCIMO->setEnabled(nova);
    bbtStatusChaves->setEnabled(nova);
}

void TfrmInclusaoImoveisCta::BT_PSQIMOClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCIMO"), true))
        return;
    const std::vector<std::shared_ptr<clImovel>> enviados = EscolheImoveis ? EscolheImoveis() : decltype(enviados){};
    if (enviados.empty())
        return;
    // The prompt works on the date by reference, so the server date is fetched again when it is
    // cancelled or leaves an invalid value. Cancelling the prompt therefore does not cancel the
    // inclusion. The date is asked once and applies to every property of this pick.
    QDate inicio = fgPegaDataServidor();
    if (!RequisitaData || !RequisitaData(inicio) || !inicio.isValid())
        inicio = fgPegaDataServidor();
    // Read once from the contract as the starting rate for all the new lines; a click on the rate
    // column can then change it line by line.
    const Currency taxa = fgPegaComissaoAluguelConta(IsnContrato);
    QStringList recusados;
    for (const auto &imovel : enviados) {
        if (!imovel || ImovelNaLista(imovel->Isn))
            continue;
        // A property that gained an open administration link meanwhile (another clerk
        // included it elsewhere) is not added: the link would be doubled. The user is told
        // which contract holds it.
        if (const std::optional<int> aberto = contratoAdmAbertoDoImovel(imovel->Isn)) {
            // The contract code is added in brackets only when there is one; otherwise the refused
            // property is listed by its address alone.
            const QString codigo = fgPegaCodigoContratoAdm(*aberto).trimmed();
            recusados << fgPegaEnderecoImovel(imovel->Isn, true)
                             + (codigo.isEmpty() ? QString() : QStringLiteral(" (contrato ") + codigo + u')');
            continue;
        }
        auto *linha = new LinhaImovelCta(lsvImoveis);
        TRegImo_Int &r = linha->Registro;
        // Zero is what marks the line as new: selecaoMudou, BT_EXCIMOClick and bbtConfirmarClick
        // all depend on it.
        r.IsnVinculo = 0;
        r.IsnImovel = imovel->Isn;
        r.TaxaAdm = taxa;
        r.DataInicio = inicio;
        r.SituacaoChave = 0;
        r.QtdChaves = 0;
        linha->setText(0, fgPegaEnderecoImovel(imovel->Isn, true));
        linha->setText(1, taxaTextoCta(taxa));
        // The question marks show that no key data has been given yet. The record already holds 0
        // for both values, and these are what go to the inclusion if the keys dialog is never
        // confirmed for this line.
        linha->setText(2, QStringLiteral("??"));
        linha->setText(3, QStringLiteral("??"));
        linha->setText(4, QStringLiteral("NAO"));
    }
    if (lsvImoveis->topLevelItemCount() > 0) {
        lsvImoveis->setFocus();
        lsvImoveis->setCurrentItem(lsvImoveis->topLevelItem(0));
    }
    // Refusals are gathered during the loop and shown in one message, after the accepted lines are
    // in the list.
    if (!recusados.isEmpty())
        fgMostraMensagem(QStringLiteral("Imóvel(is) não incluído(s), pois já está(ão) em contrato de administração:\n")
                             + recusados.join(u'\n'),
                         QStringLiteral("Atenção !!"), 3);
}

void TfrmInclusaoImoveisCta::BT_EXCIMOClick()
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item)
        return;
    // Repeats the rule behind the button's enabled state, so a stored link is refused however the
    // handler is reached.
    if (linhaImovelCta(item)->Registro.IsnVinculo > 0) {
        fgMostraMensagem(QStringLiteral("Somente imóveis que acabaram de ser inseridos, podem ser \nexcluídos do contrato "),
                         QStringLiteral("Atenção !!"), 3);
        return;
    }
    // Deleting the item takes it out of the tree along with its record. The line was never stored,
    // so the database needs no change. The buttons are then refreshed for whichever line is
    // current now.
    delete item;
    selecaoMudou();
}

void TfrmInclusaoImoveisCta::bbtStatusChavesClick()
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item) {
        ui::showMessage(QStringLiteral("Selecione um imóvel !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
        return;
    }
    // The dialog opens with the line's present values. On acceptance both cells and record are
    // updated, because the user sees the cells while the confirmation passes on the record.
    TRegImo_Int &r = linhaImovelCta(item)->Registro;
    TfrmInfoChave chaves(this);
    chaves.medQtdChaves->setText(fgFormataZerosEsquerda(r.QtdChaves, 2));
    chaves.CarregaLocais(r.SituacaoChave);
    if (chaves.exec() != QDialog::Accepted)
        return;
    item->setText(2, chaves.Quantidade());
    // toInt() gives 0 when the text is empty or not a number.
    r.QtdChaves = chaves.Quantidade().toInt();
    r.SituacaoChave = chaves.LocalEscolhido();
    item->setText(3, fgTextoLocalChaves(r.SituacaoChave));
}

// Acts on the current line, whichever title was clicked; on a double click, the line clicked has
// already become current. Column 1 changes the rate, 2 the keys and 4 the inspection waiver, while
// 0 and 3 do nothing.
void TfrmInclusaoImoveisCta::ColunaClicada(int coluna)
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item)
        return;
    TRegImo_Int &r = linhaImovelCta(item)->Registro;
    if (coluna == 1) {
        TfrmAlteraTaxasAdm taxas(this);
        taxas.medTaxaAtual->setText(taxaTextoCta(r.TaxaAdm));
        if (taxas.exec() == QDialog::Accepted) {
            item->setText(1, taxas.mednovaTaxa->text());
            // The cell keeps the text as typed, while the record gets the parsed value, or a zero
            // Currency if the filtered text cannot be parsed.
            r.TaxaAdm = Currency::parse(fgSomenteNumerosVirgula(taxas.mednovaTaxa->text())).value_or(Currency());
        }
    } else if (coluna == 2) {
        TfrmInfoChave chaves(this);
        chaves.medQtdChaves->setText(QString::number(r.QtdChaves));
        chaves.CarregaLocais(r.SituacaoChave);
        if (chaves.exec() == QDialog::Accepted) {
            item->setText(2, chaves.Quantidade());
            r.QtdChaves = chaves.Quantidade().toInt();
            r.SituacaoChave = chaves.LocalEscolhido();
            item->setText(3, fgTextoLocalChaves(r.SituacaoChave));
        }
    } else if (coluna == 4) {
        // The waiver lives only in this cell, not in the record. A new line starts at NAO, the
        // first click gives SIM and the next one NAO again.
        item->setText(4, item->text(4) == QStringLiteral("SIM") ? QStringLiteral("NAO") : QStringLiteral("SIM"));
    }
}

void TfrmInclusaoImoveisCta::bbtConfirmarClick()
{
    for (int i = 0; i < lsvImoveis->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvImoveis->topLevelItem(i);
        const TRegImo_Int &r = linhaImovelCta(item)->Registro;
        // Lines loaded from the database are already linked; sending them again would include the
        // same property twice.
        if (r.IsnVinculo >= 1)
            continue;
        // The comparison is with the exact text that ColunaClicada writes, so a change to that
        // word must be made in both places.
        const bool dispensa = item->text(4) == QStringLiteral("SIM");
        if (!fgIncluiImoveisContratoAdm(r, IsnContrato, dispensa)) {
            // Each inclusion is its own transaction: the lines before this one stay.
            ui::showMessage(QStringLiteral("Erro incluindo imóvel ") + QString::number(r.IsnImovel), QStringLiteral("Erro !!"),
                            ui::Icon::Error);
            break;
        }
    }
    accept();
}

// ---- exclusion -------------------------------------------------------------------------

TfrmExclusaoImoveisCta::TfrmExclusaoImoveisCta(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExclusaoImoveisCta"));
    setWindowTitle(QStringLiteral("Exclusão de Imóveis de Contrato de Administração"));
    auto *l = new QVBoxLayout(this);
    lbContratoAdm = rotuloContratoCta(this, l);
    lsvImoveis = listaImoveisCta(this, QStringLiteral("Desmarque os imóveis que desejar excluir"));
    lsvImoveis->setHeaderLabels({QStringLiteral("                    I m ó v e i s  d o  c o n t r a t o "),
                                 QStringLiteral("Situação do Imóvel")});
    // No title has an action in this dialog, unlike the inclusion list, where a title click edits
    // the current line.
    lsvImoveis->header()->setSectionsClickable(false);
    lsvImoveis->setColumnWidth(0, 420);
    l->addWidget(lsvImoveis, 1);
    botoesConfirmaCta(this, l, bbtConfirmar, bbtCancelar);
    resize(640, 340);
    connect(bbtConfirmar, &QPushButton::clicked, this, &TfrmExclusaoImoveisCta::bbtConfirmarClick);
}

void TfrmExclusaoImoveisCta::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Loading again on a later show would append every property a second time, with its box
    // unticked.
    if (!m_carregado) {
        m_carregado = true;
        CarregaImoveis();
    }
}

void TfrmExclusaoImoveisCta::CarregaImoveis()
{
    carregaImoveisAtuaisCta(lsvImoveis, IsnContrato, [](LinhaImovelCta &linha, Query &) {
        linha.setText(1, fgDescreveCodigoStatusImovel(fgPegaStatusImovel(linha.Registro.IsnImovel)));
        linha.setFlags(linha.flags() | Qt::ItemIsUserCheckable);
        // Setting a check state is what makes the box appear; the flag alone draws none. Lines
        // start unticked, so a property is removed only after the user ticks it.
        linha.setCheckState(0, Qt::Unchecked);
    });
}

// The leading 0 lets each key be added with a comma before it and keeps the list from being empty:
// ticking properties 12 and 40 gives "0,12,40", and no tick gives "0". The keys are those of the
// properties (IMO_ISN), not of the TAB_IMN links.
QString TfrmExclusaoImoveisCta::ListaMarcados() const
{
    // Built from the keys as integers: nothing typed reaches the list.
    QString lista = QStringLiteral("0");
    for (int i = 0; i < lsvImoveis->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvImoveis->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            lista += u',' + QString::number(linhaImovelCta(item)->Registro.IsnImovel);
    }
    return lista;
}

void TfrmExclusaoImoveisCta::bbtConfirmarClick()
{
    const QString lista = ListaMarcados();
    // A bare "0" means that nothing was ticked, so the exclusion is not called and the dialog
    // simply closes. Otherwise all the ticked properties go in one call, together with the
    // contract they leave.
    if (lista != QStringLiteral("0"))
        fgExcluiImoveisContratoAdm(lista, IsnContrato);
    accept();
}
