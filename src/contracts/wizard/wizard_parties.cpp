// The handlers of the contract wizard's general page (the contract's code), clients page
// (tenants, titular, referrer, receipt messages), guarantee page (guarantors, deposit value)
// and charges page (who pays each charge), with the window's own keys.

#include "contracts/wizard/wizard_parties.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_loaders.h"
#include "contracts/wizard/wizard_shared.h"
#include "core/contracts/contract_numbering.h"
#include "core/forms/base_forms.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/services/query_pool.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "people/tenants/tenant_dossier.h"
#include "platform/db/dataset.h"
#include "platform/format/number_format.h"
#include "platform/money/currency.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

using assistente::kAtencao;

namespace {

const QString kAtencaoPartes = QStringLiteral("Atenção");

// The persons sent by the people search opened as this window's picker; none when the user
// lacks the right (the check shows why) or cancels (the picker frees what was sent).
std::vector<std::unique_ptr<TRegPes>> partesEscolhePessoas(QWidget *dono, bool verificaBloqueio)
{
    // An empty vector stands for a missing right, a cancelled search and an empty choice alike, so
    // callers can loop over the result without asking which one happened.
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return {};
    TFR_LOCPES picker(dono);
    picker.MostraPainelSelecao(true);
    picker.VerificaBloqueio = verificaBloqueio;
    if (picker.ShowModal() != mrOk)
        return {};
    // The records pass into the returned vector while `picker` still exists; from here the
    // caller's unique_ptrs free them.
    return picker.TomaPessoas();
}

// Whether the list already holds the person.
bool partesPessoaListada(const QTreeWidget *lista, int pesIsn)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        // An item without a record, or with a record of another type, gives null in the cast and
        // counts as no match.
        const auto *registro = dynamic_cast<const TRegPesEx *>(fgObjetoItem(lista->topLevelItem(i)));
        if (registro && registro->IsnPessoa == pesIsn)
            return true;
    }
    return false;
}

// Takes the record off an item (the caller now holds it) and removes the item.
ItemObject *partesRetiraItem(QTreeWidgetItem *item)
{
    ItemObject *objeto = fgObjetoItem(item);
    // The pointer is cleared while the item still exists, so code that reads the item during its
    // deletion finds no record instead of one that now belongs to the caller.
    item->setData(0, kObjetoItemRole, QVariant::fromValue<ItemObject *>(nullptr));
    delete item;
    return objeto;
}

// Removes an item and frees its record.
void partesExcluiItem(QTreeWidgetItem *item)
{
    // The item goes first and its record after it, so no item is left in the list pointing at
    // freed memory.
    delete partesRetiraItem(item);
}

// The selected items in list order.
std::vector<QTreeWidgetItem *> partesSelecionados(QTreeWidget *lista)
{
    // The items are collected before the caller acts on them: the callers delete items as they go,
    // which would shift the indexes of a loop running over the list itself.
    std::vector<QTreeWidgetItem *> r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->isSelected())
            r.push_back(lista->topLevelItem(i));
    return r;
}

// The selected item, or the current one when the list shows no selection.
QTreeWidgetItem *partesItemSelecionado(QTreeWidget *lista)
{
    const QList<QTreeWidgetItem *> selecionados = lista->selectedItems();
    // Null when the selection is empty; each caller tests for it before touching the item.
    return selecionados.isEmpty() ? nullptr : selecionados.first();
}

} // namespace

// Normalises a typed amount. Text with nothing usable left, or that Currency cannot parse, comes
// back as an empty string, never as zero. The pattern always prints two decimals and at least one
// digit before them.
QString fgFormataValorCaucao(const QString &texto)
{
    const QString numeros = fgSomenteNumerosVirgula(texto);
    if (numeros.isEmpty())
        return QString();
    const std::optional<Currency> valor = Currency::parse(numeros);
    if (!valor)
        return QString();
    return formatCurr(QStringLiteral("#,###,##0.00"), *valor);
}

bool fgTeclaAceitaSomenteDigitos(QChar tecla)
{
    // Character 8 is backspace, which must pass or typed digits could not be erased. For example
    // '7' is accepted and '/' refused.
    return tecla.isDigit() || tecla == QChar(8);
}

bool fgTeclaAceitaDigitosVirgula(QChar tecla)
{
    // The helper answers true for a key to refuse, so its answer is inverted here.
    return !fgVerificaTeclaInvalida(tecla);
}

QString fgPerguntaFiadorOutroContrato(const QString &nome)
{
    return nome + QStringLiteral(" já é fiador em outro contrato. Confirma inclusão ") + QLatin1Char('\n')
           + QStringLiteral("deste fiador?");
}

// ---------------------------------------------------------------------------------------
// Wiring.

void TFRASSCONLV::ligaPartes()
{
    // To be run once per window, after the widgets exist: these connections are not unique, so a
    // second run would call each handler twice per click, and a toggle such as bbtAntecipadoClick
    // would undo itself.
    connect(spbRecalcCodigo, &QToolButton::clicked, this, &TFRASSCONLV::spbRecalcCodigoClick);
    connect(ckbDigLivre, &QCheckBox::clicked, this, &TFRASSCONLV::ckbDigLivreClick);

    connect(btPesqCliente, &QPushButton::clicked, this, &TFRASSCONLV::btPesqClienteClick);
    connect(btExcCliente, &QPushButton::clicked, this, &TFRASSCONLV::btExcClienteClick);
    connect(spbTitular, &QToolButton::clicked, this, &TFRASSCONLV::spbTitularClick);
    // The signal's item and column are dropped; the handler works on the list's selection, as it
    // does for the button.
    connect(lsvClientes, &QTreeWidget::itemDoubleClicked, this, &TFRASSCONLV::spbTitularClick);
    connect(spbCadastroInq, &QToolButton::clicked, this, &TFRASSCONLV::spbCadastroInqClick);
    // Tied to the selection rather than to the mouse, so moving through the list with the keyboard
    // updates the buttons too.
    connect(lsvClientes, &QTreeWidget::itemSelectionChanged, this, &TFRASSCONLV::lsvClientesClick);
    // Listening to the model catches rows added or removed by other code as well, such as the page
    // loaders, without each of them having to refresh the buttons.
    connect(lsvClientes->model(), &QAbstractItemModel::rowsInserted, this, &TFRASSCONLV::atualizaBotoesClientes);
    connect(lsvClientes->model(), &QAbstractItemModel::rowsRemoved, this, &TFRASSCONLV::atualizaBotoesClientes);
    connect(spbLocalizarIndicador, &QToolButton::clicked, this, &TFRASSCONLV::spbLocalizarIndicadorClick);
    connect(spbApagarIndicador, &QToolButton::clicked, this, &TFRASSCONLV::spbApagarIndicadorClick);
    connect(btExcMensagem, &QPushButton::clicked, this, &TFRASSCONLV::btExcMensagemClick);
    connect(LsvMsgCon, &QTreeWidget::itemSelectionChanged, this, &TFRASSCONLV::LsvMsgConClick);

    connect(btPesqFiadores, &QPushButton::clicked, this, &TFRASSCONLV::btPesqFiadoresClick);
    connect(btExcFiador, &QPushButton::clicked, this, &TFRASSCONLV::btExcFiadorClick);
    connect(SpeedButton6, &QToolButton::clicked, this, &TFRASSCONLV::SpeedButton6Click);
    connect(lsvFiadores, &QTreeWidget::itemSelectionChanged, this, &TFRASSCONLV::lsvFiadoresClick);

    connect(sbtEncargoProprietario, &QPushButton::clicked, this, &TFRASSCONLV::sbtEncargoProprietarioClick);
    connect(sbtEncargoCliente, &QPushButton::clicked, this, &TFRASSCONLV::sbtEncargoClienteClick);
    connect(btExcEncargo, &QPushButton::clicked, this, &TFRASSCONLV::btExcEncargoClick);
    connect(bbtCritica, &QPushButton::clicked, this, &TFRASSCONLV::bbtCriticaClick);
    connect(bbtAntecipado, &QPushButton::clicked, this, &TFRASSCONLV::bbtAntecipadoClick);

    // The fields are looked up by object name, and one that is not found is passed over. The same
    // names are compared in eventFilter, so renaming a widget means changing both places.
    for (const char *nome : {"dbedDataProposta", "dbedDataFimCtr", "dbedPrazoMultaRescisoria"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(nome)))
            w->installEventFilter(this);
    medValorCaucao->installEventFilter(this);
    // The model signals only report later changes, so the starting state has to be set by hand.
    atualizaBotoesClientes();
}

void TFRASSCONLV::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        e->accept();   // no help file goes with the program
        return;
    }
    // Enter without modifiers moves on to the next field. Left to QDialog, it would press the
    // default button and could end the wizard in the middle of typing.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // memLista is the exception: the focus stays there and the key goes on to the base class.
        if (focusWidget() != memLista) {
            focusNextChild();
            e->accept();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

bool TFRASSCONLV::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(evento)->text();
        // Control keys (backspace, the arrows, copy and paste) always pass.
        if (!texto.isEmpty() && texto.at(0) >= QLatin1Char(' ')) {
            const QChar tecla = texto.at(0);
            const QString nome = objeto->objectName();
            const bool somenteDigitos = nome == QLatin1String("dbedDataProposta") || nome == QLatin1String("dbedDataFimCtr")
                                        || nome == QLatin1String("dbedQtdParcelas");
            // Any watched field not named above falls into the digits and comma rule,
            // medValorCaucao among them. Returning true below swallows the key: a '/' typed in
            // dbedDataProposta never reaches the field.
            const bool aceita = somenteDigitos ? fgTeclaAceitaSomenteDigitos(tecla) : fgTeclaAceitaDigitosVirgula(tecla);
            if (!aceita)
                return true;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == medValorCaucao) {
        // The event is not consumed: after the reformatting it goes on to the base filter, and the
        // widget still gets its own focus handling.
        medValorCaucaoExit();
    } else if (evento->type() == QEvent::FocusOut && objeto->objectName() == QLatin1String("dbedDataPrimeiraParcela")) {
        dbedDataPrimeiraParcelaExit();
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------
// Page 0: the contract's code.

void TFRASSCONLV::spbRecalcCodigoClick()
{
    // A renegotiation keeps the code it was given.
    if (gTemContratoPai)
        return;
    if (DM && DM->ContratoVivo() && DM->qryContratosLV.active()) {
        DataSet &c = DM->qryContratosLV;
        // Only a dataset at rest is switched; one already inserting or editing keeps its pending
        // changes.
        if (c.state() == DataSet::State::Browse) {
            // A new contract without its row yet gets one; a stored row is edited.
            if (ModoOperacao == 0 && c.isEmpty())
                c.append();
            else
                c.edit();
        }
    }
    // Comes before the code is built, since the mask and the number are read from globals on the
    // next line.
    fgCarregaNumeracaoContratos();
    const CodigoContrato codigo = fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, gNumeroAtualCon);
    medCodigo->setEditMask(codigo.mascaraEdicao);
    medCodigo->setReadOnly(true);
    ui::pump();
    medCodigo->showWhole(codigo.mascaraEdicao, codigo.codigo, codigo.codigo);
    m_codigoGuardado = codigo.codigo;
    // Read back from the widget, so it must follow showWhole: m_codigoGuardado holds the code as
    // built, this one the text as the edit displays it.
    m_codigoMostrado = medCodigo->text();
    spbRecalcCodigo->setEnabled(false);
    // setChecked does not emit clicked, so ckbDigLivreClick does not run from here and gModoCodigo
    // has to be set separately below.
    ckbDigLivre->setChecked(false);
    gModoCodigo = 2;
}

void TFRASSCONLV::ckbDigLivreClick(bool marcado)
{
    if (gTemContratoPai)
        return;
    medCodigo->setReadOnly(!marcado);
    if (marcado)
        medCodigo->setFocus();
    // 1 while the user may type the code freely, 2 when it is read-only; spbRecalcCodigoClick also
    // leaves 2.
    gModoCodigo = marcado ? 1 : 2;
}

// ---------------------------------------------------------------------------------------
// Page 1: tenants.

void TFRASSCONLV::atualizaBotoesClientes()
{
    // Depends on the number of tenants, not on the selection, so the handlers of both buttons
    // still check that something is selected.
    const bool temClientes = lsvClientes->topLevelItemCount() > 0;
    spbCadastroInq->setEnabled(temClientes);
    spbTitular->setEnabled(temClientes);
}

void TFRASSCONLV::btPesqClienteClick()
{
    std::vector<std::unique_ptr<TRegPes>> enviados = partesEscolhePessoas(this, true);
    for (const std::unique_ptr<TRegPes> &pessoa : enviados) {
        // Each person is added before the next is tested, so this also stops a person sent twice
        // in the same batch.
        if (!pessoa || partesPessoaListada(lsvClientes, pessoa->PesIsn))
            continue;
        // The document is looked up again by person and formatted for display, instead of taking
        // the text carried by the picker's record.
        auto *cliente = new TRegPesEx(0, pessoa->PesIsn, pessoa->Nome, fgExibeDocumento(fgPegaCpfCnpjPessoa(pessoa->PesIsn)), 0);
        // The first tenant of an empty list is the contract's titular.
        if (lsvClientes->topLevelItemCount() == 0)
            cliente->Titular = 1;
        fgIncluiClienteLista(lsvClientes, cliente);
    }
    // The records the picker sent go with `enviados`.
}

void TFRASSCONLV::btExcClienteClick()
{
    if (QTreeWidgetItem *item = partesItemSelecionado(lsvClientes))
        partesExcluiItem(item);
}

// Moves the titular mark to the selected tenant. The old mark is cleared before the new one is
// set, so two tenants never hold it together; choosing the present titular clears and restores it.
void TFRASSCONLV::spbTitularClick()
{
    for (int i = 0; i < lsvClientes->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvClientes->topLevelItem(i);
        auto *cliente = dynamic_cast<TRegPesEx *>(fgObjetoItem(item));
        if (cliente && cliente->Titular == 1) {
            cliente->Titular = 0;
            item->setText(0, fgTextoSimNao(false));
            item->setCheckState(0, Qt::Unchecked);
            // One match is enough, since at most one tenant is titular.
            break;
        }
    }
    QTreeWidgetItem *selecionado = partesItemSelecionado(lsvClientes);
    auto *cliente = selecionado ? dynamic_cast<TRegPesEx *>(fgObjetoItem(selecionado)) : nullptr;
    if (!cliente)
        return;
    // The mark lives in three places, the record, the text of column 0 and its check box, and they
    // must change together.
    cliente->Titular = 1;
    selecionado->setText(0, fgTextoSimNao(true));
    selecionado->setCheckState(0, Qt::Checked);
}

void TFRASSCONLV::spbCadastroInqClick()
{
    QTreeWidgetItem *item = partesItemSelecionado(lsvClientes);
    auto *cliente = item ? dynamic_cast<TRegPesEx *>(fgObjetoItem(item)) : nullptr;
    if (!cliente) {
        ui::showMessage(QStringLiteral("Selecione um ítem da lista !!"), kAtencaoPartes, ui::Icon::Error);
        return;
    }
    fgAbreAnaliseCadastral(this, cliente->IsnPessoa);
}

void TFRASSCONLV::lsvClientesClick()
{
    const bool selecionado = partesItemSelecionado(lsvClientes) != nullptr;
    // This handler only turns buttons on; spbCadastroInq and spbTitular are turned off by
    // atualizaBotoesClientes when the list empties.
    if (selecionado && DM && DM->ContratoVivo()) {
        btExcCliente->setEnabled(true);
        spbCadastroInq->setEnabled(true);
        spbTitular->setEnabled(true);
    }
}

// The referrer: the last person sent by the picker (blocked documents are not checked here).
void TFRASSCONLV::spbLocalizarIndicadorClick()
{
    std::vector<std::unique_ptr<TRegPes>> enviados = partesEscolhePessoas(this, false);
    // Cancelling the search leaves the present referrer as it was.
    if (enviados.empty() || !enviados.back())
        return;
    // The person's key travels in the edit's "Tag" property beside the visible name, so both must
    // be set together; 0 means no referrer.
    edIndicador->setProperty("Tag", enviados.back()->PesIsn);
    edIndicador->setText(enviados.back()->Nome);
}

void TFRASSCONLV::spbApagarIndicadorClick()
{
    edIndicador->setProperty("Tag", 0);
    edIndicador->clear();
}

// ---------------------------------------------------------------------------------------
// Page 1: receipt messages (the addition is btIncluiMensagemClick).

void TFRASSCONLV::btExcMensagemClick()
{
    QTreeWidgetItem *item = partesItemSelecionado(LsvMsgCon);
    if (!item) {
        ui::showMessage(QStringLiteral("Selecione uma Mensagem p/exclusão !!"), QStringLiteral("Atenção !! !"),
                        ui::Icon::Information);
        return;
    }
    // Mensagens runs parallel to the list, row for row, so the index must be taken before the item
    // is deleted. With the second of three messages selected, linha is 1 and Mensagens[1] is
    // erased.
    const int linha = LsvMsgCon->indexOfTopLevelItem(item);
    if (linha >= 0 && linha < int(Mensagens.size()))
        Mensagens.erase(Mensagens.begin() + linha);
    delete item;
    if (LsvMsgCon->topLevelItemCount() == 0)
        btExcMensagem->setEnabled(false);
}

void TFRASSCONLV::LsvMsgConClick()
{
    btExcMensagem->setEnabled(partesItemSelecionado(LsvMsgCon) != nullptr);
}

// ---------------------------------------------------------------------------------------
// Page 5: guarantors and the deposit value.

void TFRASSCONLV::btPesqFiadoresClick()
{
    std::vector<std::unique_ptr<TRegPes>> enviados = partesEscolhePessoas(this, true);
    for (const std::unique_ptr<TRegPes> &pessoa : enviados) {
        if (!pessoa || partesPessoaListada(lsvFiadores, pessoa->PesIsn))
            continue;
        QString outroContrato;
        {
            PoolQuery q;
            // Looks for the same person as guarantor of any contract but this one. The first row
            // is enough: it proves the case and brings the name for the question.
            q->sql(QStringLiteral(
                "SELECT PES.PES_NOM, FIA.FIA_ISN FROM  TAB_FIA FIA, TAB_PES PES  WHERE FIA.PES_ISN = :PES_ISN AND FIA.CON_ISN != :CON_ISN  AND PES.PES_ISN = FIA.PES_ISN"));
            q->param(QStringLiteral("PES_ISN")) = pessoa->PesIsn;
            q->param(QStringLiteral("CON_ISN")) = IsnContrato;
            q->open();
            const bool garante = !q->eof();
            if (garante)
                outroContrato = q->field(QStringLiteral("PES_NOM")).asString();
            // Closed before the question, so the result set does not stay open while the user
            // decides.
            q->close();
            // The question appears only when another contract was found. No is the default, and
            // anything but Yes skips this person alone; the loop goes on with the rest.
            if (garante
                && ui::ask(fgPerguntaFiadorOutroContrato(outroContrato), kAtencaoPartes, ui::Icon::Question,
                           ui::Buttons::YesNo, ui::Answer::No)
                       != ui::Answer::Yes)
                continue;
        }
        auto *fiador = new TRegPesEx(0, pessoa->PesIsn, pessoa->Nome, pessoa->CpfCnpj, 0);
        auto *item = new QTreeWidgetItem(lsvFiadores);
        fgPenduraObjeto(item, fiador);
        item->setText(0, fiador->Nome);
        item->setText(1, fiador->CpfCnpj);
    }
}

void TFRASSCONLV::btExcFiadorClick()
{
    if (QTreeWidgetItem *item = partesItemSelecionado(lsvFiadores))
        partesExcluiItem(item);
}

void TFRASSCONLV::SpeedButton6Click()
{
    if (lsvFiadores->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *item = partesItemSelecionado(lsvFiadores);
    // With no selection the first guarantor is opened; the list is known to hold one by now.
    if (!item)
        item = lsvFiadores->topLevelItem(0);
    if (auto *fiador = dynamic_cast<TRegPesEx *>(fgObjetoItem(item)))
        fgAbreAnaliseCadastral(this, fiador->IsnPessoa);
}

void TFRASSCONLV::lsvFiadoresClick()
{
    // Set in both directions, so losing the selection disables the button again.
    btExcFiador->setEnabled(partesItemSelecionado(lsvFiadores) != nullptr && DM && DM->ContratoVivo());
}

void TFRASSCONLV::medValorCaucaoExit()
{
    // An empty field stays empty. Text that cannot be read as an amount is cleared by the
    // formatter's empty result.
    if (medValorCaucao->text().isEmpty())
        return;
    medValorCaucao->setText(fgFormataValorCaucao(medValorCaucao->text()));
}

// ---------------------------------------------------------------------------------------
// Page 6: who pays each charge.

void TFRASSCONLV::atribuiEncargos(bool cliente, const QString &semSelecao)
{
    const std::vector<QTreeWidgetItem *> selecionados = partesSelecionados(lsvEncargos);
    if (selecionados.empty()) {
        ui::showMessage(semSelecao, kAtencao, ui::Icon::Error);
        return;
    }
    for (QTreeWidgetItem *item : selecionados) {
        // The old item is deleted here but the record survives, and is handed to a new item in the
        // other list.
        auto *encargo = dynamic_cast<TRegEnc *>(partesRetiraItem(item));
        if (!encargo)
            continue;
        // Both fields are written before the new item is built, as its columns are filled from the
        // record. Verification starts over with each assignment, while Antecipado keeps its value.
        encargo->ResponsavelCliente = cliente;
        encargo->Criticado = false;
        fgIncluiEncargoAtribuido(lsvRespEncargos, encargo);
    }
}

void TFRASSCONLV::sbtEncargoProprietarioClick()
{
    atribuiEncargos(false, QStringLiteral("Selecione um item da lista de encargos !!"));
}

void TFRASSCONLV::sbtEncargoClienteClick()
{
    atribuiEncargos(true, QStringLiteral("Selecionado um item da lista de encargos !!"));
}

// The way back of atribuiEncargos: the same record returns to lsvEncargos under a new item that
// shows only the description. Its payer stays in the record until the next assignment overwrites
// it.
void TFRASSCONLV::btExcEncargoClick()
{
    const std::vector<QTreeWidgetItem *> selecionados = partesSelecionados(lsvRespEncargos);
    if (selecionados.empty()) {
        ui::showMessage(QStringLiteral("Selecione um item da lista de lançamentos !!"), kAtencao, ui::Icon::Error);
        return;
    }
    for (QTreeWidgetItem *item : selecionados) {
        auto *encargo = dynamic_cast<TRegEnc *>(partesRetiraItem(item));
        if (!encargo)
            continue;
        auto *devolvido = new QTreeWidgetItem(lsvEncargos);
        fgPenduraObjeto(devolvido, encargo);
        devolvido->setText(0, encargo->Descricao);
    }
}

// Flips one flag on each selected charge separately, so a mixed selection stays mixed: "Sim" and
// "Não" become "Não" and "Sim". Without a selection nothing happens.
void TFRASSCONLV::alternaEncargos(bool antecipado)
{
    for (QTreeWidgetItem *item : partesSelecionados(lsvRespEncargos)) {
        auto *encargo = dynamic_cast<TRegEnc *>(fgObjetoItem(item));
        if (!encargo)
            continue;
        // A reference, so the flip below changes the record itself and not a copy.
        bool &sinal = antecipado ? encargo->Antecipado : encargo->Criticado;
        sinal = !sinal;
        // Column 2 shows verified and column 3 advance, in the order fgIncluiEncargoAtribuido
        // fills them.
        item->setText(antecipado ? 3 : 2, fgTextoSimNao(sinal));
    }
}

void TFRASSCONLV::bbtCriticaClick()
{
    alternaEncargos(false);
}

void TFRASSCONLV::bbtAntecipadoClick()
{
    alternaEncargos(true);
}
