// The handlers of the wizard's financial page (readjustment index, grace, payment place,
// billing address) and instalment page (due day, calculator).

#include "contracts/wizard/wizard_terms.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_shared.h"
#include "core/address/address_component.h"
#include "core/forms/combo_helpers.h"
#include "contracts/settlement/contract_kinds.h"
#include "core/accounts/contract_accounts.h"
#include "core/accounts/statement_checks.h"
#include "core/forms/registries.h"
#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/session.h"
#include "platform/db/transaction.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/accounts/account.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/dataset_grid.h"
#include "platform/format/number_format.h"
#include "platform/settings/private_settings.h"
#include "platform/shell/child_environment.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>

using namespace assistente;

// Takes the day straight from the date and lets it be edited only when the date is the last of its
// month, found by checking whether the next day falls in another month. 30/04/2025 gives Dia 30
// and Editavel true; 15/04/2025 gives 15 and false; 28/02 gives true in 2025 but false in 2024, a
// leap year.
DiaVencimentoPlano fgDiaVencimentoDaData(const QDate &data)
{
    DiaVencimentoPlano r;
    r.Dia = data.day();
    r.Editavel = data.addDays(1).month() != data.month();
    return r;
}

// Returns the program's path followed by its arguments, or an empty list when nothing can be run.
// A configured command that is not found gives the empty list too: the known calculators are tried
// only when the setting is blank.
QStringList fgComandoCalculadora(const QString &configurado, const QString &caminho)
{
    // An empty folder list makes findExecutable search the PATH of the process, so a blank caminho
    // means the system's own search path.
    const QStringList pastas = caminho.isEmpty() ? QStringList() : caminho.split(u':', Qt::SkipEmptyParts);
    const auto acha = [&pastas](const QString &programa) {
        // A name with a slash is taken as a path and tested where it stands, without a search
        // through the folders.
        if (programa.contains(u'/'))
            return QFileInfo(programa).isExecutable() ? programa : QString();
        return QStandardPaths::findExecutable(programa, pastas);
    };
    if (!configurado.trimmed().isEmpty()) {
        // splitCommand keeps a double-quoted part as one argument, so a program path with spaces
        // has to be quoted in the setting. The result can be empty, and first() needs at least one
        // element.
        QStringList partes = QProcess::splitCommand(configurado.trimmed());
        if (partes.isEmpty())
            return {};
        const QString programa = acha(partes.first());
        if (programa.isEmpty())
            return {};
        // The bare name gives way to the path found and the arguments stay: "xcalc -rpn" becomes
        // the full path of xcalc, then "-rpn".
        partes.first() = programa;
        return partes;
    }
    // The order is the order of preference: the first one installed is returned, without
    // arguments.
    for (const char *nome : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString programa = acha(QLatin1String(nome));
        if (!programa.isEmpty())
            return {programa};
    }
    return {};
}

// Both failures, no calculator found and a program that would not start, are told to the user
// here, so a caller need not show a message of its own.
bool fgIniciaCalculadora()
{
    const QStringList comando = fgComandoCalculadora(privateSettings().calculator);
    if (comando.isEmpty()) {
        ui::showMessage(kSemCalculadora, kAtencao, ui::Icon::Warning);
        return false;
    }
    if (!shell::startDetachedChild(comando.first(), comando.mid(1))) {
        ui::showMessage(QStringLiteral("Não foi possível iniciar a calculadora: ") + comando.first(), kErro,
                        ui::Icon::Error);
        return false;
    }
    return true;
}

void TFRASSCONLV::ligaTermos()
{
    connect(rdbSemCarencia, &QRadioButton::clicked, this, &TFRASSCONLV::rdbSemCarenciaClick);
    connect(rdbAteDia, &QRadioButton::clicked, this, &TFRASSCONLV::rdbAteDiaClick);
    connect(rdbDias, &QRadioButton::clicked, this, &TFRASSCONLV::rdbDiasClick);
    connect(BT_IND, &QToolButton::clicked, this, &TFRASSCONLV::BT_INDClick);
    connect(btnCalculadora, &QPushButton::clicked, this, &TFRASSCONLV::btnCalculadoraClick);
    connect(btGeraConta, &QPushButton::clicked, this, &TFRASSCONLV::btGeraContaClick);
    lsbResumo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A header emits sectionClicked only while its sections are clickable, and the three
    // connections below depend on that signal to start a value edit.
    for (QTreeWidget *lista : {lsbParcelasImoveis, lsvContasImoveis, lsvDifNegociacoes})
        lista->header()->setSectionsClickable(true);
    connect(lsbParcelasImoveis->header(), &QHeaderView::sectionClicked, this, &TFRASSCONLV::hdrcParcelasImoveisSectionClick);
    connect(lsvContasImoveis->header(), &QHeaderView::sectionClicked, this, &TFRASSCONLV::lsvContasImoveisColumnClick);
    connect(lsvDifNegociacoes->header(), &QHeaderView::sectionClicked, this, &TFRASSCONLV::lsvDifNegociacoesColumnClick);
    // The question is held in a replaceable function that SolicitaNovoValor calls. A cancelled
    // dialog gives nullopt, which keeps it apart from an empty text that was confirmed.
    PerguntaValor = [this](const QString &atual) -> std::optional<QString> {
        bool ok = false;
        const QString r = QInputDialog::getText(this, QStringLiteral("Alteração de valor"), QStringLiteral("Novo valor:"),
                                                QLineEdit::Normal, atual, &ok);
        if (!ok)
            return std::nullopt;
        return r;
    };
    QWidget *plano = NB_ASS->widget(8);
    // The two fields are looked up by object name and passed over when the page lacks them. The
    // filter sends their events through this object's eventFilter.
    for (const char *nome : {"dbedDataPrimeiraParcela", "dbedQtdParcelas"})
        if (auto *w = plano->findChild<QWidget *>(QLatin1String(nome)))
            w->installEventFilter(this);
}

namespace {

// The contract row, put into edit when it is only being browsed; null when the contract is
// not open for changes.
DataSet *contratoEmEdicaoTermos(TDM_CONLV *dm)
{
    if (!dm || !dm->ContratoVivo() || !dm->qryContratosLV.active() || dm->qryContratosLV.isEmpty())
        return nullptr;
    DataSet &c = dm->qryContratosLV;
    // An edit or insert already under way is kept, so the handlers add their change to it. They
    // take a null result as leave to change the screen and nothing in the row.
    if (c.state() == DataSet::State::Browse)
        c.edit();
    return &c;
}

} // namespace

// Grace is held in two fields, CON_NUM_DIA_CAR and CON_QTD_DIA_CAR, and each of the three radio
// buttons nulls what its choice excludes. This one excludes both, so both columns become null and
// both boxes are locked.
void TFRASSCONLV::rdbSemCarenciaClick()
{
    if (DataSet *c = contratoEmEdicaoTermos(DM)) {
        c->setValue(QStringLiteral("CON_NUM_DIA_CAR"), QVariant());
        c->setValue(QStringLiteral("CON_QTD_DIA_CAR"), QVariant());
        m_binderContrato->refresh();
    }
    // The boxes are emptied directly as well, because without an editable contract row there is no
    // refresh to do it.
    dbedDiaCarencia->clear();
    dbedDiasCarencia->clear();
    dbedDiaCarencia->setEnabled(false);
    dbedDiasCarencia->setEnabled(false);
}

void TFRASSCONLV::rdbAteDiaClick()
{
    if (!NB_ASS->isEnabled())
        return;
    if (DataSet *c = contratoEmEdicaoTermos(DM)) {
        // The commit comes before the field change and the refresh, so that what was typed in the
        // bound controls reaches the row before the controls are filled from it again. The row is
        // already in edit or insert here.
        m_binderContrato->commit();
        c->setValue(QStringLiteral("CON_QTD_DIA_CAR"), QVariant());
        m_binderContrato->refresh();
        dbedDiasCarencia->clear();
        dbedDiasCarencia->setEnabled(false);
    }
    dbedDiaCarencia->setEnabled(true);
    dbedDiaCarencia->setFocus();
}

// The mirror of rdbAteDiaClick: CON_NUM_DIA_CAR is nulled, its box is emptied and locked, and the
// focus goes to the number of days.
void TFRASSCONLV::rdbDiasClick()
{
    if (!NB_ASS->isEnabled())
        return;
    if (DataSet *c = contratoEmEdicaoTermos(DM)) {
        m_binderContrato->commit();
        c->setValue(QStringLiteral("CON_NUM_DIA_CAR"), QVariant());
        m_binderContrato->refresh();
    }
    dbedDiaCarencia->clear();
    dbedDiaCarencia->setEnabled(false);
    dbedDiasCarencia->setEnabled(true);
    dbedDiasCarencia->setFocus();
}

void TFRASSCONLV::dbrdgLocalPagamentoClick(int item)
{
    // This runs ahead of the guard so that the bank part follows the choice even while the page is
    // being filled. The rest, which moves the focus and changes the contract, is for a real choice
    // by the user.
    mostraBanco(item == 0);
    if (m_mostrando || item < 0)
        return;
    if (item == 0)
        dblckpBanco->setFocus();
    if (DataSet *c = contratoEmEdicaoTermos(DM)) {
        // The two columns are written as opposites: item 0 stores CON_TIP_TAX_BCO 1 and
        // CON_TIP_PGT 0, and any later item stores 0 and 1. Change them together.
        c->setValue(QStringLiteral("CON_TIP_TAX_BCO"), item == 0 ? 1 : 0);
        c->setValue(QStringLiteral("CON_TIP_PGT"), item == 0 ? 0 : 1);
        m_binderContrato->refresh();
    }
}

// Only item 3 opens the specific address list. The text colours are set by hand to match, and the
// contract row is not touched here.
void TFRASSCONLV::rdgEndCobClick(int item)
{
    const bool especifico = item == 3;
    clEndCorresp->setEnabled(especifico);
    QPalette cores = clEndCorresp->palette();
    cores.setColor(QPalette::WindowText, especifico ? QColor(Qt::black) : QColor(Qt::gray));
    cores.setColor(QPalette::Text, especifico ? QColor(Qt::black) : QColor(Qt::gray));
    clEndCorresp->setPalette(cores);
}

void TFRASSCONLV::BT_INDClick()
{
    fgCadastraIndice();
    if (!DM)
        return;
    // The selected key is read before the combo is refilled. A position would not do, since the
    // list is sorted by IND_SIG and a new index can shift the others.
    const int atual = fgPegaChaveCombo(dblckpIndice);
    try {
        DM->qryIndices.close();
        DM->qryIndices.open();
        PoolQuery q;
        q->sql(QStringLiteral("SELECT IND_ISN, IND_SIG FROM TAB_IND ORDER BY IND_SIG"));
        fgCarregaCombo(*q, dblckpIndice, 0, 0);
        // With the selection cleared first, a key that is no longer in the list leaves the combo
        // without a choice instead of on some other index.
        dblckpIndice->setCurrentIndex(-1);
        for (int i = 0; i < dblckpIndice->count(); ++i)
            if (fgChaveItemCombo(dblckpIndice, i) == atual)
                dblckpIndice->setCurrentIndex(i);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
    }
}

// For a rental contract the due day is derived from the first instalment's date. For other kinds
// the day is left to the user and the period is hidden, without looking at the date.
void TFRASSCONLV::dbedDataPrimeiraParcelaExit()
{
    QWidget *plano = NB_ASS->widget(8);
    auto *data = plano->findChild<MaskEdit *>(QStringLiteral("dbedDataPrimeiraParcela"));
    auto *dia = plano->findChild<QLineEdit *>(QStringLiteral("dbedDiaVencimento"));
    auto *periodo = plano->findChild<QComboBox *>(QStringLiteral("dblckpPeriodoPlano"));
    if (!data || !dia || !DM)
        return;
    const bool locacao = DM->qryContratosLV.active() && inteiro(DM->qryContratosLV, "TCN_ISN") == kTipoContratoLocacao;
    if (!locacao) {
        dia->setEnabled(true);
        dia->setFocus();
        if (periodo)
            periodo->setVisible(false);
        lbPeriodoPlano->setVisible(false);
        return;
    }
    // An untouched mask can still hold its slashes and underscores. With them removed,
    // "__/__/____" is empty and counts as no date, so no error is shown for it.
    QString digitos = data->text();
    digitos.remove(u'/').remove(u'_');
    if (digitos.trimmed().isEmpty())
        return;
    const QDate vencimento = QDate::fromString(data->text(), QStringLiteral("dd/MM/yyyy"));
    if (!vencimento.isValid()) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Data inválida !! ") + data->text());
        ui::showMessage(QStringLiteral("Data inválida !!"), kErro, ui::Icon::Error);
        return;
    }
    const DiaVencimentoPlano calculado = fgDiaVencimentoDaData(vencimento);
    DataSet &p = DM->qryPlano;
    // Stores the calculated day in the plan row when the contract is open for changes and there is
    // a row to edit or one being inserted. The text box gets the day in either case.
    const auto gravaDia = [&] {
        if (DM->ContratoVivo() && p.active()) {
            m_binderPlano->commit();
            // An empty data set has no row to put into edit, which is why the state is tested
            // again before PLC_DIA is written.
            if (p.state() == DataSet::State::Browse && !p.isEmpty())
                p.edit();
            if (editando(p)) {
                p.setValue(QStringLiteral("PLC_DIA"), calculado.Dia);
                m_binderPlano->refresh();
            }
        }
        dia->setText(QString::number(calculado.Dia));
    };
    // The last day of a month is ambiguous as a monthly due day, so it is filled in but left open:
    // 30/04/2025 proposes 30 and the user may type another.
    if (calculado.Editavel) {
        gravaDia();
        dia->setEnabled(true);
        dia->setFocus();
    } else {
        // For other dates the day is fixed by the date and the box is locked. The comparison keeps
        // a repeated exit with the same date from putting the plan row into edit again.
        if (dia->text().trimmed() != QString::number(calculado.Dia))
            gravaDia();
        dia->setEnabled(false);
        if (periodo)
            periodo->setFocus();
    }
}

void TFRASSCONLV::btnCalculadoraClick()
{
    fgIniciaCalculadora();
}

// Generates the accounts of the instalments selected in the summary: permission, selection, the
// check for entries already sent, then the writing in one transaction. Failures inside the try are
// thrown so that they share one log entry and one notice.
void TFRASSCONLV::btGeraContaClick()
{
    if (!fgVerificaPermissao(QStringLiteral("xGeraParcelaIndividual"), true))
        return;
    QDate ultimoVencimento;
    bool algumaSelecionada = false;
    // Row i of the list stands for Resumo[i], so the two must be filled in the same order. The
    // smaller count keeps the index inside both.
    const int quantas = std::min<int>(lsbResumo->topLevelItemCount(), static_cast<int>(Resumo.size()));
    for (int i = 0; i < quantas; ++i)
        if (lsbResumo->topLevelItem(i)->isSelected()) {
            // The whole of Resumo is handed to fgGeraContasContrato later, and the lowered flag is
            // what tells the chosen instalments apart. The due date kept is that of the last
            // selected row in list order.
            Resumo[i].Parcela.Gerada = false;
            ultimoVencimento = Resumo[i].Parcela.Data;
            algumaSelecionada = true;
        }
    if (!algumaSelecionada) {
        ui::showPlain(QStringLiteral("Nao Ha Parcela Selecionada"));
        return;
    }
    fgLimpaUltimoEvento();
    const QString falha = QStringLiteral("Ocorreu Erro na Geracao da Parcela. Operacao nao Realizada");
    const auto marcaTodas = [this] {
        for (ItemParcela &p : Resumo)
            p.Parcela.Gerada = true;
    };
    try {
        QVector<int> imoveis;
        {
            // The inner block ends the query's life before the checks and the transaction begin.
            PoolQuery q;
            q->sql(QStringLiteral("Select IMO_ISN From TAB_UNC Where CON_ISN = :Contrato"));
            q->param(QStringLiteral("Contrato")) = IsnContrato;
            q->open();
            for (; !q->eof(); q->next())
                imoveis << q->field(QStringLiteral("IMO_ISN")).asInteger();
        }
        bool achou = false;
        // The return value says whether the check itself worked, and achou says what it found. A
        // failed check must stop the generation just as a positive one does.
        if (!fgHaLancamentosEnviados(imoveis, achou, ultimoVencimento))
            throw std::runtime_error("Erro verificando lançamentos enviados");
        if (achou) {
            QStringList chaves;
            for (int imo : imoveis)
                chaves << QString::number(imo);
            // The event is recorded before the transaction is opened, so it is not part of what a
            // rollback would undo.
            fgGravaEvento(6026, QStringLiteral("Código Imoveis: ") + chaves.join(u','), gPesIsnUsuario, 0,
                          contrato::kEntidadeContrato, IsnContrato);
            throw std::runtime_error("Lançamentos do proprietário já enviados");
        }
        OwnedTransaction tx(DM_GER->DB);
        if (!fgGeraContasContrato(IsnContrato, Resumo, true, QString(), ultimoVencimento))
            throw std::runtime_error("Erro gerando as contas do contrato");
        // The commit precedes the success message, so a commit that throws goes to the failure
        // branch without having announced anything.
        tx.commit();
        marcaTodas();
        ui::showPlain(QStringLiteral("Parcela Gerada Com Sucesso"));
    } catch (const std::exception &e) {
        // The owned transaction, if any, was rolled back on the way out; nothing is marked
        // generated that was not written.
        marcaTodas();
        fgGravaLog(fgCarimbo() + falha + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        fgNotificaEvento(falha);
    }
}

// Returns the amount unchanged when there is no question function or when the answer is cancelled,
// blank or not readable as a number. Callers can therefore assign the result without a test.
Currency TFRASSCONLV::SolicitaNovoValor(Currency atual)
{
    const std::optional<QString> resposta = PerguntaValor ? PerguntaValor(formatCurr(QStringLiteral("#,##0.00"), atual))
                                                          : std::nullopt;
    if (!resposta || resposta->trimmed().isEmpty())
        return atual;
    const std::optional<Currency> valor = Currency::parse(resposta->trimmed());
    return valor ? valor->roundedHalfAway() : atual;
}

namespace {

// Gives the current row's index for use in the vector behind the list, or -1 after telling the
// user to select one. The vector's size is checked because the list could hold more rows than it;
// a child item also gives -1.
int linhaSelecionadaTermos(QTreeWidget *lista, size_t tamanho)
{
    QTreeWidgetItem *atual = lista->currentItem();
    const int linha = atual ? lista->indexOfTopLevelItem(atual) : -1;
    if (linha < 0 || linha >= int(tamanho)) {
        ui::showMessage(QStringLiteral("Selecione um ítem para alteração !!"), kAtencao, ui::Icon::Information);
        return -1;
    }
    return linha;
}

} // namespace

// A click on the header of column 1 edits the amount of the current row. The new amount goes into
// ParcelasImoveis and into the cell, both in memory; nothing is written to the database here.
void TFRASSCONLV::hdrcParcelasImoveisSectionClick(int secao)
{
    const int linha = linhaSelecionadaTermos(lsbParcelasImoveis, ParcelasImoveis.size());
    if (linha < 0 || secao != 1)
        return;
    clRegParcela &parcela = ParcelasImoveis[size_t(linha)].Parcela;
    parcela.Valor = SolicitaNovoValor(parcela.Valor);
    lsbParcelasImoveis->topLevelItem(linha)->setText(1, formatCurr(QStringLiteral("#,##0.00"), parcela.Valor));
}

void TFRASSCONLV::lsvContasImoveisColumnClick(int coluna)
{
    const int linha = linhaSelecionadaTermos(lsvContasImoveis, ContasImoveis.size());
    // The order of the tests matters: the row must be known to be valid before it indexes the
    // vector, and Conta must be set before it is dereferenced below.
    if (linha < 0 || coluna != 5 || !ContasImoveis[size_t(linha)].Conta)
        return;
    clRegConta &conta = *ContasImoveis[size_t(linha)].Conta;
    conta.ValorOriginal = SolicitaNovoValor(conta.ValorOriginal);
    lsvContasImoveis->topLevelItem(linha)->setText(5, formatCurr(QStringLiteral("###,###,##0.00"), conta.ValorOriginal));
}

// Works as lsvContasImoveisColumnClick does, but on DifNegociacoes, where the amount is in column
// 1 instead of 5.
void TFRASSCONLV::lsvDifNegociacoesColumnClick(int coluna)
{
    const int linha = linhaSelecionadaTermos(lsvDifNegociacoes, DifNegociacoes.size());
    if (linha < 0 || coluna != 1 || !DifNegociacoes[size_t(linha)].Conta)
        return;
    clRegConta &conta = *DifNegociacoes[size_t(linha)].Conta;
    conta.ValorOriginal = SolicitaNovoValor(conta.ValorOriginal);
    lsvDifNegociacoes->topLevelItem(linha)->setText(1, formatCurr(QStringLiteral("###,###,##0.00"), conta.ValorOriginal));
}

// ---------------------------------------------------------------------------------------
// Page 9: the model and the parameter being edited.

namespace {

// The row of the model's parameter list that holds the parameter; -1 when none does. The
// cursor does not move.
int linhaDoParametroTermos(const DataSet &parametros, int parIsn)
{
    const int coluna = parametros.fields().indexOf(QStringLiteral("PAR_ISN"));
    // A missing PAR_ISN column gives index -1, which ends the loop before its first pass and so
    // gives the same -1 as a parameter not found.
    for (int i = 0; coluna >= 0 && i < parametros.recordCount(); ++i)
        if (parametros.rowValue(i, coluna).toInt() == parIsn)
            return i;
    return -1;
}

} // namespace

// Changes the parameter list to the chosen model. The value being edited is stored first, while
// the old list is still open, then the list is reopened and its first parameter becomes the
// current one.
void TFRASSCONLV::cbbNomeModeloChange(int)
{
    if (!DM || m_mostrando || m_trocandoParametro)
        return;
    DataSet &parametros = DM->qryParam;
    // The grid's row is made the current parameter before the save, so that the value is stored
    // under the parameter the user sees selected.
    if (parametros.active() && !parametros.isEmpty() && dbgrParam && dbgrParam->currentIndex().isValid()) {
        parametros.moveTo(dbgrParam->currentIndex().row());
        gParametroAtual = inteiro(parametros, "PAR_ISN");
        gTipoParametroAtual = inteiro(parametros, "PAR_TIP");
    }
    if (gParametroAtual > 0 && !GravaValorParametro(gParametroAtual, gTipoParametroAtual))
        return;

    const int modIsn = fgPegaChaveCombo(cbbNomeModelo);
    {
        // While the list is closed and reopened, the flag makes this handler and
        // dbgrParamMudaLinha return at once. Without it a row change raised by the reload could
        // store the old value again or under the wrong parameter.
        m_trocandoParametro = true;
        parametros.close();
        parametros.param(QStringLiteral("MOD_ISN")) = modIsn;
        parametros.open();
        parametros.first();
        m_trocandoParametro = false;
    }
    const bool temParametros = !parametros.isEmpty();
    // Zero stands for no current parameter, which the test before the save relies on to skip it.
    gParametroAtual = temParametros ? inteiro(parametros, "PAR_ISN") : 0;
    gTipoParametroAtual = temParametros ? inteiro(parametros, "PAR_TIP") : 0;

    // The choice is the contract's at once, whatever the wizard's save does later.
    DataSet &c = DM->qryContratosLV;
    // Entry 0 and an empty selection do not change the contract's model. An edit already open on
    // the contract row is posted along with MOD_ISN.
    if (cbbNomeModelo->currentIndex() > 0 && DM->ContratoVivo() && c.active()) {
        if (c.state() == DataSet::State::Browse)
            c.edit();
        c.setValue(QStringLiteral("MOD_ISN"), modIsn);
        c.post();
        gModeloAtual = modIsn;
    }
    HabilitaEdicaoParametro();
    CarregaValorParametro(gParametroAtual, gTipoParametroAtual);
}

// Moves the editing to another parameter. The old value is saved before the cursor moves, and only
// a successful save lets the new row become current.
void TFRASSCONLV::dbgrParamMudaLinha(int linha)
{
    if (!DM || m_mostrando || m_trocandoParametro || linha < 0)
        return;
    DataSet &parametros = DM->qryParam;
    if (!parametros.active() || linha >= parametros.recordCount())
        return;
    if (!GravaValorParametro(gParametroAtual, gTipoParametroAtual)) {
        // The value was not stored: the grid goes back to the parameter being edited (the
        // grid follows the cursor), which stays the current one.
        const int parametro = gParametroAtual;
        // The current parameter and its type are copied and put back after the move, so whatever
        // the move sets off cannot change which one is being edited.
        const int tipo = gTipoParametroAtual;
        const int anterior = linhaDoParametroTermos(parametros, parametro);
        m_trocandoParametro = true;
        // When the parameter is no longer in the list, the cursor stays where it is.
        if (anterior >= 0)
            parametros.moveTo(anterior);
        m_trocandoParametro = false;
        gParametroAtual = parametro;
        gTipoParametroAtual = tipo;
        return;
    }
    // The grid follows the cursor, so this move can call the handler again; the flag ends that
    // inner call before it saves anything.
    m_trocandoParametro = true;
    parametros.moveTo(linha);
    m_trocandoParametro = false;
    // These reads take the cursor's row, so they must come after moveTo.
    gParametroAtual = inteiro(parametros, "PAR_ISN");
    gTipoParametroAtual = inteiro(parametros, "PAR_TIP");
    HabilitaEdicaoParametro();
    CarregaValorParametro(gParametroAtual, gTipoParametroAtual);
}
