// The page engine of the contract wizard: its start, the loading and saving of the pages
// it owns, the moves between pages and the buttons.

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/parameter_editors.h"
#include "contracts/wizard/wizard_shared.h"

#include "core/address/address_component.h"
#include "core/contracts/contract_numbering.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/rights.h"
#include "core/neighbours/referral_points.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/dataset_grid.h"
#include "platform/db/transaction.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QItemSelectionModel>
#include <QVBoxLayout>

using assistente::kErro;
using assistente::kAtencao;
using assistente::editando;
using assistente::inteiro;

namespace {


// The last page of the notebook, the summary.
constexpr int kUltimaPagina = 10;
// The page value with which the contract node opens the wizard for the contract's document.
constexpr int kPaginaDocumento = 13;

// Sets a flag of some fields for the length of a save and clears it again on every way out.
class Obrigatorios
{
public:
    // Raises nothing by itself: it just records which fields the destructor must clear. The names
    // are kept as pointers, so they have to outlive the object, as string literals do.
    Obrigatorios(DataSet &ds, std::initializer_list<const char *> campos) : m_ds(ds), m_campos(campos) {}
    // Clears the flag on each listed field, including those that exige did not raise. A name the
    // dataset does not have is skipped.
    ~Obrigatorios()
    {
        for (const char *c : m_campos)
            if (DataSetField *f = m_ds.findField(QLatin1String(c)))
                f->required = false;
    }
    // The field should also be in the constructor's list; otherwise it stays required after the
    // save and affects later checks on the same dataset.
    void exige(const char *campo) { m_ds.fieldByName(QLatin1String(campo)).required = true; }

private:
    DataSet &m_ds;
    std::vector<const char *> m_campos;
};

// The contract's status as the general page shows it; "" for a status it does not name.
QString textoStatus(int status)
{
    // Status 3 has no caption here, so it gives an empty text like any unlisted number. The
    // general page then keeps the caption it already shows.
    switch (status) {
    case 0: return QStringLiteral("Elaboração");
    case 1: return QStringLiteral("Proposta");
    case 2: return QStringLiteral("Ativo");
    case 4: return QStringLiteral("Renegociado");
    case 5: return QStringLiteral("Cancelado");
    case 6: return QStringLiteral("Encerrado");
    case 7: return QStringLiteral("Bloqueado");
    default: return {};
    }
}

// Leaves the combo with nothing selected, so the first item is not mistaken for a choice. Callers
// that show a stored value must refresh the binder after this, not before.
void preencheCombo(QComboBox *combo, const QString &sql, int tipo = 0)
{
    PoolQuery q;
    q->sql(sql);
    fgCarregaCombo(*q, combo, tipo, 0);
    combo->setCurrentIndex(-1);
}

// A flag raised for the life of a scope: the loads that must not be taken for the user's
// edits, and the general data while they load.
class Sinalizador
{
public:
    explicit Sinalizador(bool &sinal) : m_sinal(sinal) { m_sinal = true; }
    // Sets the flag to false instead of restoring its earlier value. Two of these on the same flag
    // must not be nested, because the inner one would lower it while the outer load is still
    // running.
    ~Sinalizador() { m_sinal = false; }
    Sinalizador(const Sinalizador &) = delete;
    Sinalizador &operator=(const Sinalizador &) = delete;

private:
    bool &m_sinal;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Start.

void TFRASSCONLV::AtivaPagina(int pagina)
{
    // An index outside the notebook is ignored, leaving both the visible page and PaginaAtual
    // unchanged.
    if (pagina >= 0 && pagina < NB_ASS->count()) {
        NB_ASS->setCurrentIndex(pagina);
        PaginaAtual = pagina;
    }
}

// Resets the shared calculation state, creates and wires the data module if needed, and then
// starts according to the mode: 0 for a new contract, 1 for an existing one.
void TFRASSCONLV::IniciaAssistente(int modo)
{
    ModoOperacao = modo;
    // The shared g values outlive a single run, so they are reset before anything is loaded;
    // otherwise the totals or answers of the previous contract would carry over.
    gContratoAtual = IsnContrato;
    gValorTotalImoveis = Currency();
    gTipoValorImovel = 0;
    gCalculaImoveisExcluidos = false;
    gCalculaDiferencas = false;
    gCalculoProporcional = false;
    gVemParametrosFinanceiros = false;
    gModeloAtual = 0;
    gParametroAtual = 0;
    gTipoParametroAtual = 0;
    gTemContratoPai = false;

    // Done once per wizard. ligaDados inserts the parameter grid and connects signals, so a second
    // pass would add another grid and run the handlers twice.
    if (!DM) {
        DM = new TDM_CONLV(this);
        DM->spbRecalcCodigo = spbRecalcCodigo;
        DM->ckbDigLivre = ckbDigLivre;
        ligaDados();
    }
    DM_CONLV = DM;
    DM->PermiteAlterar = EmissaoDocumento;

    // The nature of the rental is offered only when seasonal rent is in use; carregaCombos fills
    // its combo under the same condition.
    lbNaturezaLocacao->setVisible(gTrataAluguelTemporada);
    dblckpNatureza->setVisible(gTrataAluguelTemporada);

    switch (modo) {
    // Mode 0 just selects the first page and reads nothing here, whereas mode 1 loads the general
    // data straight away.
    case 0:
        NB_ASS->setCurrentIndex(0);
        break;
    case 1:
        CarregaDadosGerais();
        // Has to follow the load, since it reads the status from the contract row. Statuses 0 and
        // 1 leave the back button open; an active contract, status 2, closes it.
        if (EmissaoDocumento)
            BT_ANT->setEnabled(inteiro(DM->qryContratosLV, "CON_STA") < 2);
        break;
    // An unknown mode closes the dialog after the message, without loading a contract.
    default:
        ui::showMessage(QStringLiteral("Operação não suportada."), kErro, ui::Icon::Error);
        reject();
        return;
    }
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));   // the wizard's title picture
}

// Connects controls to the fields of the data module. It needs the module and the notebook pages
// to exist, and runs before the first load.
void TFRASSCONLV::ligaDados()
{
    // Each pair is a control name and a field of the contract row. The radio groups and the
    // contract code are absent because their values need translating: mostraRadiosContrato and
    // mostraCodigo show them, and the save methods write them back.
    m_binderContrato = new DataSetBinder(&DM->qryContratosLV, this);
    for (const auto &[controle, campo] : std::initializer_list<std::pair<const char *, const char *>>{
             {"dbedDataProposta", "CON_DAT_PRO"}, {"dbedDataFimCtr", "CON_DAT_FIM_CTR"}, {"dbedMulta", "CON_VAL_MUL"},
             {"dbedJuros", "CON_VAL_JUR"}, {"dbedPrazoMultaRescisoria", "CON_QTD_MES_MUL_RES"},
             {"dblckpFinalidade", "FIN_ISN"}, {"dblckpNatureza", "TCN_ISN"}, {"dbedObservacao", "CON_OBS"},
             {"dbedVencSeguro", "CON_DAT_VEN_SEG_INC"}, {"dbedValidadeFianca", "CON_DAT_VEN_FIA"},
             {"dbedEmissaoFianca", "CON_DAT_EMI_FIA"}, {"dbedEmissor", "CON_NOM_EMI"}, {"dblckpIndice", "IND_ISN"},
             {"dblckpPeriodo", "PER_ISN"}, {"dbedDataIniCor", "CON_DAT_INI_COR"}, {"dblckpBanco", "BCO_ISN"},
             {"dbckbIRRF", "CON_TIP_IRRF"}, {"dbckbTaxaBanco", "CON_TIP_TAX_BCO"}, {"dbedDiaCarencia", "CON_NUM_DIA_CAR"},
             {"dbedDiasCarencia", "CON_QTD_DIA_CAR"}})
        m_binderContrato->bind(QLatin1String(controle), QLatin1String(campo));
    // The correspondence address goes to the same contract row, so it is posted or cancelled
    // together with the other contract fields.
    clEndCorresp->DefineDestino(&DM->qryContratosLV, CamposEndereco::correspondencia());

    // The plan is a separate dataset with its own binder, which is why gravaPlano commits two
    // binders before its transaction.
    m_binderPlano = new DataSetBinder(&DM->qryPlano, this);
    for (const auto &[controle, campo] : std::initializer_list<std::pair<const char *, const char *>>{
             {"dbedDataPrimeiraParcela", "PLC_VCT"}, {"dbedDiaVencimento", "PLC_DIA"},
             {"dblckpPeriodoPlano", "PER_ISN"}, {"dbedQtdParcelas", "PLC_QTD"}})
        m_binderPlano->bind(QLatin1String(controle), QLatin1String(campo));

    // Only the numeric value is bound. Texts, lists and the yes/no clause are moved by hand in
    // CarregaValorParametro and GravaValorParametro.
    m_binderParametro = new DataSetBinder(&DM->qryParamCon, this);
    m_binderParametro->bind(edValorQtd, QStringLiteral("PCL_VAL"));

    dbgrParam = new DataSetGrid(&DM->qryParam, NB_ASS->widget(9));
    dbgrParam->setObjectName(QStringLiteral("dbgrParam"));
    // Page 9 must already have a vertical layout with at least one item, because the grid goes in
    // at position 1, where it takes the stretch.
    static_cast<QVBoxLayout *>(NB_ASS->widget(9)->layout())->insertWidget(1, dbgrParam, 1);
    // This listens to the grid's present selection model, so giving the grid another model would
    // drop the connection. With no current row the handler receives -1.
    connect(dbgrParam->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { dbgrParamMudaLinha(atual.row()); });
    // Keeps the notebook's enabled state in step when the contract becomes live or stops being so
    // while the wizard is open.
    connect(DM, &TDM_CONLV::vivoMudou, this, [this](bool vivo) { NB_ASS->setEnabled(vivo); });
}

// Refilling clears the selection of these combos, so CarregaDadosGerais calls this before it
// refreshes the contract binder. Purpose 4 is left out of the choices.
void TFRASSCONLV::carregaCombos()
{
    preencheCombo(dblckpFinalidade, QStringLiteral("SELECT FIN_ISN, FIN_DES FROM TAB_FIN WHERE FIN_ISN <> 4 ORDER BY FIN_DES"));
    if (gTrataAluguelTemporada)
        preencheCombo(dblckpNatureza, QStringLiteral("SELECT TCN_ISN, TCN_NOM FROM TAB_TCN WHERE TCN_ISN >= 3"));
}

// ---------------------------------------------------------------------------------------
// Buttons and pages.

void TFRASSCONLV::AtualizaBotoes()
{
    // Works from the visible page: page 0 has no way back and page 10 no way forward. When issuing
    // a document, page 9 closes both directions for status 2 or above, so an active contract stays
    // on that page.
    const int pagina = NB_ASS->currentIndex();
    BT_PRO->setEnabled(pagina != kUltimaPagina);
    BT_ANT->setEnabled(pagina != 0);
    if (pagina == 9 && EmissaoDocumento && DM) {
        const bool aberto = inteiro(DM->qryContratosLV, "CON_STA") < 2;
        BT_PRO->setEnabled(aberto);
        BT_ANT->setEnabled(aberto);
    }
}

// Fills the page now visible. Page 0 is loaded here, and the others through the LoaderPagina
// table, with extra steps for pages 5 and 10.
void TFRASSCONLV::CarregaPagina()
{
    if (!DM)
        return;
    const int pagina = NB_ASS->currentIndex();
    try {
        switch (pagina) {
        case 0:
            // A new contract keeps the row being typed; a stored one is read again.
            if (!(DM->qryContratosLV.state() == DataSet::State::Insert && IsnContrato <= 0))
                CarregaDadosGerais();
            break;
        default:
            // While an activity is being selected page 2 is not loaded again, so what it currently
            // shows stays in place.
            if (pagina == 2 && gSelecionandoAtividade)
                break;
            // An empty slot in the table means the page has no loader, and it is simply shown.
            if (LoaderPagina[size_t(pagina)])
                LoaderPagina[size_t(pagina)](*this);
            // The click handler runs after the loader, so that the guarantee groups are enabled
            // for the kind selected by then. It can also write to the row of a live contract when
            // the kind differs from the stored one.
            if (pagina == 5) {
                if (lsvFiadores && lsvFiadores->topLevelItemCount() > 0) {
                    lsvFiadores->setCurrentItem(lsvFiadores->topLevelItem(0));
                    lsvFiadores->setFocus();
                }
                dbrgrTipoFiancaClick();
            }
            // NavegaPagina disables the notebook for a contract that is not live; the summary is
            // enabled again whatever the contract's state.
            if (pagina == kUltimaPagina)
                NB_ASS->setEnabled(true);
            break;
        }
    } catch (const std::exception &e) {
        // The page stays as far as it was filled; the wizard goes on.
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro carregando a pagina ") + QString::number(pagina)
                   + QStringLiteral(" do contrato .. ") + erro);
        ui::showMessage(QStringLiteral("Erro ") + erro, kErro, ui::Icon::Error);
    }
}

// The third billing-address choice names the titular's kind: "Comercial" for a CPF (11
// digits), "Representante" for a CNPJ (14 digits), whether stored with punctuation or not.
// Any other number, or no titular yet, leaves the caption as it is.
void TFRASSCONLV::MostraTerceiroEnderecoCobranca()
{
    // Without a stored contract there can be no titular row to look up.
    if (IsnContrato <= 0)
        return;
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PES.PES_NUM_CPF_CGC FROM TAB_CLC CLC INNER JOIN TAB_PES PES "
                          "ON PES.PES_ISN = CLC.PES_ISN WHERE CLC.CON_ISN = :pConIsn AND CLC.CLC_TIP_TIT = 1"));
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    q->open();
    if (!q->eof()) {
        // Only the number of digits decides, so a formatted 00.000.000/0000-00 counts as 14. The
        // check digits are not verified.
        const int tamanho = fgSomenteNumeros(q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString()).trimmed().size();
        if (tamanho == 11)
            rdgEndCob->button(2)->setText(QStringLiteral("Comercial"));
        else if (tamanho == 14)
            rdgEndCob->button(2)->setText(QStringLiteral("Representante"));
    }
}

// Opens the contract, decides how its code may be typed, fills the combos, and then either shows
// the stored row or appends a new one with its defaults. The binder refresh comes last, when both
// the row and the combos are ready.
void TFRASSCONLV::CarregaDadosGerais()
{
    const Sinalizador carregando(gCarregandoDadosGerais);
    const Sinalizador mostrando(m_mostrando);

    DataSet &c = DM->qryContratosLV;
    // Everything below reads the contract row, so it is opened first. This replaces whatever row
    // was open; CarregaPagina avoids calling here while a new contract is being typed.
    DM->AbreContrato(IsnContrato);
    gTemContratoPai = inteiro(c, "CON_ISN_PAI") > 0;

    // Free typing needs the parameter that allows it and a contract without a parent, since a
    // child contract keeps the code it was given.
    gPermiteDigitacaoLivre = fgPermiteDigitarCodigoContrato() && !gTemContratoPai;
    ckbDigLivre->setEnabled(gPermiteDigitacaoLivre);
    // Mode 1 is a typed or inherited code, mode 2 an automatic one. With automatic numbering on,
    // the box unchecked and no parent, the result is mode 2 and a read-only edit; gravaDadosGerais
    // claims a number in mode 2 only.
    if (!gGeraNumeroAutomatico || ckbDigLivre->isChecked() || gTemContratoPai) {
        gModoCodigo = 1;
        if (!gGeraNumeroAutomatico || gTemContratoPai)
            ckbDigLivre->setEnabled(false);
        // In mode 1 the code can be edited unless the contract has a parent.
        medCodigo->setReadOnly(gTemContratoPai);
    } else {
        medCodigo->setReadOnly(true);
        gModoCodigo = 2;
    }

    carregaCombos();

    if (IsnContrato > 0 || ModoOperacao == 1) {
        const QString status = textoStatus(inteiro(c, "CON_STA"));
        // A null or unnamed status leaves the label as it was instead of blanking it.
        if (!c.value(QStringLiteral("CON_STA")).isNull() && !status.isEmpty())
            lbStatus->setText(status);
        TemContratoPai = !c.value(QStringLiteral("CON_ISN_PAI")).isNull() && inteiro(c, "CON_ISN_PAI") > 0;
        IsnContratoPai = inteiro(c, "CON_ISN_PAI");
        if (ModoOperacao == 1) {
            // Insurance type 1 shows the expiry date and selects item 1, another value hides it
            // and selects item 0, and null leaves nothing selected. The field's visible flag
            // follows the group on screen.
            const bool seguro = inteiro(c, "CON_TIP_SEG_INC") == 1;
            grbVencSeguro->setVisible(seguro);
            c.fieldByName(QStringLiteral("CON_DAT_VEN_SEG_INC")).visible = seguro;
            dbrgrIncendio->setItemIndex(c.value(QStringLiteral("CON_TIP_SEG_INC")).isNull() ? -1 : (seguro ? 1 : 0));
            MostraTerceiroEnderecoCobranca();
        }
        // When the end of the contract follows from its installments, the date is closed to
        // typing.
        lbFinalContrato->setEnabled(!gFimContratoPelasParcelas);
        dbedDataFimCtr->setEnabled(!gFimContratoPelasParcelas);
        mostraCodigo(c.text(QStringLiteral("CON_NOM")));
        if (DM->ContratoVivo()) {
            NB_ASS->setEnabled(true);
        } else {
            NB_ASS->setEnabled(false);
            if (ModoOperacao == 1 && inteiro(c, "CON_STA") < 2)
                c.edit();
        }
    } else {
        // A new contract: the row exists in memory only, until gravaDadosGerais posts it.
        c.append();
        // The proposal date is stored with a midnight time, so the hour of creation does not
        // become part of it.
        c.setValue(QStringLiteral("CON_DAT_PRO"), QDateTime(fgRelogioLocal().date(), QTime(0, 0)));
        c.setValue(QStringLiteral("SCN_ISN"), 0);
        lbStatus->setText(textoStatus(0));
        // This code is a preview built from the current counter and reserves nothing. Another
        // workstation may take the number first, so the save claims a fresh one.
        mostraCodigo(fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, gNumeroAtualCon).codigo);
        NB_ASS->setEnabled(true);
        ui::pump();
    }
    // Runs after the defaults are set and the combos filled; earlier, the controls would miss
    // both.
    m_binderContrato->refresh();
}

// Shows a code and records it in two forms: as stored, and as the edit displays it.
// gravaDadosGerais compares the edit with the displayed form to tell whether the user changed
// anything.
void TFRASSCONLV::mostraCodigo(const QString &codigo)
{
    // A stored code the mask cannot hold (one from before today's mask) is shown as it
    // stands rather than cut into the mask's positions.
    // The parameter mask's counter and year runs ("$", "@") are digit positions of the edit.
    if (gGeraNumeroAutomatico)
        medCodigo->showWhole(kMascaraCodigoAutomatico, codigo, codigo);
    else
        medCodigo->showWhole(fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, 0).mascaraEdicao,
                             fgSomenteNumeros(codigo), codigo);
    m_codigoGuardado = codigo;
    // Read back from the edit, because the mask may change how the code looks. Comparing against
    // the stored form could report an edit that the user did not make.
    m_codigoMostrado = medCodigo->text();
}

// Loads the adjustment, payment and billing page. The order matters: combos first, then the row,
// then the binder, then the rules that override fields, and last the radio groups that display the
// result.
void TFRASSCONLV::carregaParametrosFinanceiros()
{
    const Sinalizador mostrando(m_mostrando);
    preencheCombo(dblckpIndice, QStringLiteral("SELECT IND_ISN, IND_SIG FROM TAB_IND ORDER BY IND_SIG"));
    preencheCombo(dblckpPeriodo, QStringLiteral("SELECT PER_ISN, PER_NOM FROM TAB_PER ORDER BY PER_ISN"));
    // Offers just the banks having an agency with a row in TAB_COB, not the whole bank table.
    preencheCombo(dblckpBanco, QStringLiteral("SELECT BCO.BCO_ISN, BCO.BCO_NOM FROM TAB_BCO BCO, TAB_AGE AGE, TAB_COB COB "
                                              "WHERE AGE.BCO_ISN = BCO.BCO_ISN AND COB.AGE_ISN = AGE.AGE_ISN"));
    DataSet &c = DM->qryContratosLV;
    // A row already in edit may hold changes that are not posted yet, so it is kept; reading the
    // contract again would discard them.
    if (!editando(c))
        DM->AbreContrato(gContratoAtual);
    // A live contract goes into edit now, so the rules below can write to its row. One that is not
    // live stays in browse and is only displayed.
    if (DM->ContratoVivo() && c.state() == DataSet::State::Browse && !c.isEmpty())
        c.edit();
    m_binderContrato->refresh();
    // A seasonal contract has no adjustment, so its flag is set to 0 before the radio groups are
    // read from the row.
    if (DM->ContratoVivo() && editando(c) && inteiro(c, "TCN_ISN") == kTipoContratoTemporada)
        c.setValue(QStringLiteral("CON_TIP_REJ"), 0);
    mostraRadiosContrato();
    mostraBanco(inteiro(c, "CON_TIP_PGT") == 0);
    // This setting makes adjustment compulsory. It comes after the seasonal rule and therefore
    // prevails: the field becomes 1, item 0 is selected, and the group is locked.
    if (gPr3TipObrConReaj && DM->ContratoVivo() && editando(c)) {
        c.setValue(QStringLiteral("CON_TIP_REJ"), 1);
        dbrdgTemReajuste->setItemIndex(0);
        dbrdgTemReajuste->setEnabled(false);
        // The flag is lowered just for this call, so that the handler's changes are not taken for
        // part of the load, and raised again for the remaining steps.
        m_mostrando = false;
        dbrdgTemReajusteClick();
        m_mostrando = true;
    }
    // Read from the row again because the rules above may have changed it. Without adjustment, the
    // index, its button, the period and the start date are all closed.
    const bool reajuste = inteiro(c, "CON_TIP_REJ") == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{dblckpIndice, BT_IND, dblckpPeriodo, dbedDataIniCor})
        w->setEnabled(reajuste);
    if (!DM->ContratoVivo())
        BT_IND->setEnabled(false);
}

// Translates stored codes into radio positions. gravaParametrosFinanceiros, gravaPlano and the
// click handlers do the reverse, so a change in the order of the buttons must be made on both
// sides.
void TFRASSCONLV::mostraRadiosContrato()
{
    DataSet &c = DM->qryContratosLV;
    const QVariant reajuste = c.value(QStringLiteral("CON_TIP_REJ"));
    // Item 0 is yes and item 1 is no, the opposite of the stored value: 1 selects item 0, 0
    // selects item 1, and null selects nothing.
    dbrdgTemReajuste->setItemIndex(reajuste.isNull() ? -1 : (reajuste.toInt() == 1 ? 0 : 1));
    const QVariant pagamento = c.value(QStringLiteral("CON_TIP_PGT"));
    dbrdgLocalPagamento->setItemIndex(pagamento.isNull() ? -1 : pagamento.toInt());
    // Codes 1, 2, 3 and 5 are items 0 to 3. Code 4, like null, has no button and leaves the group
    // unselected.
    switch (inteiro(c, "CON_TIP_END_COB")) {
    case 1: rdgEndCob->setItemIndex(0); break;
    case 2: rdgEndCob->setItemIndex(1); break;
    case 3: rdgEndCob->setItemIndex(2); break;
    case 5: rdgEndCob->setItemIndex(3); break;
    default: rdgEndCob->setItemIndex(-1); break;
    }
    const QVariant calculo = c.value(QStringLiteral("CON_TIP_CAL"));
    // Only 0 and 1 are valid positions. Null or a larger value leaves the group unselected, and
    // gravaPlano then refuses to save until the user chooses.
    dbrdgCalcProporcional->setItemIndex(calculo.isNull() || calculo.toInt() > 1 ? -1 : calculo.toInt());
}

// Prepares the installment plan from the contract's property totals: opens the stored plan or
// starts one, then carries the discount total to the contract row.
void TFRASSCONLV::carregaPlano()
{
    const Sinalizador mostrando(m_mostrando);
    DataSet &c = DM->qryContratosLV;
    const bool temporada = gTrataAluguelTemporada && inteiro(c, "TCN_ISN") == kTipoContratoTemporada;
    NB_ASS->widget(8)->findChild<QLabel *>(QStringLiteral("lbDia31"))->setVisible(!temporada);
    preencheCombo(NB_ASS->widget(8)->findChild<QComboBox *>(QStringLiteral("dblckpPeriodoPlano")),
                  QStringLiteral("SELECT PER_ISN, PER_NOM FROM TAB_PER ORDER BY PER_ISN"));
    Currency valor;
    Currency desconto;
    {
        PoolQuery q;
        // Sums without grouping return exactly one row even when the contract has no properties,
        // which is why the end of the query is not tested.
        q->sql(QStringLiteral(
            "SELECT SUM(UNC_VAL) As VAL_PARCELAS, SUM(UNC_VAL_DES) AS VAL_DESCONTO FROM TAB_UNC WHERE CON_ISN = :CON_ISN"));
        q->param(QStringLiteral("CON_ISN")) = gContratoAtual;
        q->open();
        valor = q->field(QStringLiteral("VAL_PARCELAS")).asCurrency();
        desconto = q->field(QStringLiteral("VAL_DESCONTO")).asCurrency();
    }
    DataSet &plano = DM->qryPlano;
    // Changes to the plan that were not posted are dropped, so the page starts again from the
    // stored plan.
    if (editando(plano))
        plano.cancel();
    plano.close();
    plano.param(QStringLiteral("Contrato")) = gContratoAtual;
    // The lookup datasets are opened once and stay open for later visits to the page.
    if (!DM->qryPeriodos.active())
        DM->qryPeriodos.open();
    if (!DM->tbSimNao.active())
        DM->tbSimNao.open();
    plano.open();
    // Only a live contract without a plan gets a new row. Values of 1000 and 500 with discounts of
    // 100 and 0 start it at 1500 and 100; an existing plan keeps its stored amounts.
    if (plano.isEmpty() && DM->ContratoVivo()) {
        plano.append();
        plano.setValue(QStringLiteral("PLC_QTD"), 0);
        plano.setValue(QStringLiteral("PLC_VAL"), QVariant::fromValue(valor));
        plano.setValue(QStringLiteral("PLC_DSC"), QVariant::fromValue(desconto));
    }
    // As on the financial page, a contract row in edit is kept so that pending changes survive.
    if (!editando(c))
        DM->AbreContrato(gContratoAtual);
    // Unlike the plan amounts, the contract's discount is written on every load, so it follows
    // later changes to the properties. It stays in the row until a save posts it.
    if (DM->ContratoVivo() && !c.isEmpty()) {
        c.edit();
        c.setValue(QStringLiteral("CON_VAL_DES"), QVariant::fromValue(desconto));
    }
    mostraRadiosContrato();
}

// ---------------------------------------------------------------------------------------
// Moves.

bool TFRASSCONLV::VerificaImoveisExcluidos()
{
    PoolQuery q;
    q->sql(QStringLiteral("Select * From TAB_IMX Where CON_ISN = :pConIsn "));
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    q->open();
    // The existence of one row is the whole answer; the columns are not read.
    return !q->eof();
}

// True for an ordinary rental that has a parent contract. A seasonal contract gives false even
// with a parent, and therefore skips the differences page.
bool TFRASSCONLV::contratoRenegociadoLocacao() const
{
    const DataSet &c = DM->qryContratosLV;
    return inteiro(c, "CON_ISN_PAI") > 0 && inteiro(c, "TCN_ISN") == kTipoContratoLocacao;
}

// Asks only while the status is 0 or 1. For a null or later status it returns false without a
// dialog, and in the dialog No is the default answer.
bool TFRASSCONLV::pergunta(const QString &texto) const
{
    const DataSet &c = DM->qryContratosLV;
    const QVariant status = c.value(QStringLiteral("CON_STA"));
    if (status.isNull() || (status.toInt() != 0 && status.toInt() != 1))
        return false;
    return ui::ask(texto, kAtencao, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
}

// Chooses the next page, where direction 0 is forward and any other value is back, and switches to
// it. It does not save the current page; GravaPagina does that.
void TFRASSCONLV::NavegaPagina(int direcao)
{
    if (!DM)
        return;
    if (!DM->ContratoVivo())
        NB_ASS->setEnabled(false);
    AbertoDireto = false;
    // The pages of the excluded properties (3) and of the earlier renegotiations' differences
    // (4) ask their question whenever they are entered, from either side.
    const auto paginaExcluidos = [this] {
        // The answer replaces the earlier one on each entry. For a contract past status 1 no
        // question appears and the flag becomes false.
        gCalculaImoveisExcluidos =
            pergunta(QStringLiteral("Deseja calcular valores relativos aos imóveis excluídos do contrato ?"));
        return 3;
    };
    const auto paginaDiferencas = [this] {
        gCalculaDiferencas = pergunta(
            QStringLiteral("Deseja calcular valores relativos as contas de dif. de renegociações anteriores ?"));
        return 4;
    };
    DataSet &c = DM->qryContratosLV;
    const int atual = NB_ASS->currentIndex();
    int nova = atual;
    if (direcao == 0) {
        // The summary is the last page, so going forward from it does nothing.
        if (atual >= kUltimaPagina)
            return;
        // Pages 3 and 4 are visited only when they apply. From page 2, a contract with excluded
        // properties goes to 3, a renegotiated rental without them goes to 4, and any other goes
        // straight to 5.
        switch (atual) {
        case 2:
            if (VerificaImoveisExcluidos())
                nova = paginaExcluidos();
            else if (contratoRenegociadoLocacao())
                nova = paginaDiferencas();
            else
                nova = 5;
            break;
        case 3:
            // After page 3, a contract that does not go to page 4 has its guarantee kind checked:
            // a non-zero kind leads to page 5, while 0 skips both 5 and 6 and leads to 7.
            if (contratoRenegociadoLocacao())
                nova = paginaDiferencas();
            else
                nova = inteiro(c, "CON_TIP_FIA") != 0 ? 5 : 7;
            break;
        case 4:
            nova = 5;
            break;
        case 7:
            // Marks that the plan page is being entered from the financial page; leaving page 8
            // forward lowers the flag again.
            gVemParametrosFinanceiros = true;
            nova = 8;
            gTipoValorImovel = kTipoContratoLocacao;
            break;
        case 8: {
            gVemParametrosFinanceiros = false;
            nova = 9;
            // Only a stored 0 or 1 changes the shared flag; with null or another value the
            // previous setting stands.
            const QVariant calculo = c.value(QStringLiteral("CON_TIP_CAL"));
            if (!calculo.isNull() && (calculo.toInt() == 0 || calculo.toInt() == 1))
                gCalculoProporcional = calculo.toInt() == 1;
            // A plan row still in edit is posted before the document page opens.
            if (editando(DM->qryPlano))
                DM->qryPlano.post();
            break;
        }
        default:   // 0, 1, 5, 6, 9
            nova = atual + 1;
            break;
        }
    } else {
        // Going back works from pages 1 to 10; the first page has nothing before it.
        if (atual < 1 || atual > kUltimaPagina)
            return;
        // Mirrors the forward route. From page 5 a renegotiated rental returns to 4, otherwise a
        // contract with excluded properties returns to 3, and any other returns to 2. Pages 3 and
        // 4 ask their question again on the way.
        switch (atual) {
        case 4:
            nova = VerificaImoveisExcluidos() ? paginaExcluidos() : 2;
            break;
        case 5:
            if (contratoRenegociadoLocacao())
                nova = paginaDiferencas();
            else if (VerificaImoveisExcluidos())
                nova = paginaExcluidos();
            else
                nova = 2;
            break;
        case 8:
            nova = 7;
            // Takes the choice from the radio group, because on the way back it may not have
            // reached the contract row yet. With no button selected the flag stays as it was.
            if (dbrdgCalcProporcional->itemIndex() == 0)
                gCalculoProporcional = false;
            else if (dbrdgCalcProporcional->itemIndex() == 1)
                gCalculoProporcional = true;
            break;
        default:   // 1, 2, 3, 6, 7, 9, 10
            nova = atual - 1;
            break;
        }
    }
    // The only place where this method changes the page, so the early returns above leave the
    // notebook where it is.
    NB_ASS->setCurrentIndex(nova);
}

// ---------------------------------------------------------------------------------------
// Saves.

bool TFRASSCONLV::GravaPagina()
{
    // Cleared before any save, so an event left by an earlier one does not remain as the latest.
    fgLimpaUltimoEvento();
    if (!DM)
        return true;
    const int pagina = NB_ASS->currentIndex();
    // Pages 0, 7 and 8 are saved here, the summary has nothing to save, and the rest use the
    // SalvadorPagina table, where an empty slot counts as success.
    switch (pagina) {
    case 0:
        return gravaDadosGerais();
    case 7:
        return gravaParametrosFinanceiros();
    case 8:
        return gravaPlano();
    case kUltimaPagina:
        return true;
    default:
        return SalvadorPagina[size_t(pagina)] ? SalvadorPagina[size_t(pagina)](*this) : true;
    }
}

// Saves the first page in one transaction: settles the code, applies the fixed field rules, checks
// the required fields, claims a number if one is needed, and posts. The key and the remembered
// code are updated once the post has succeeded.
bool TFRASSCONLV::gravaDadosGerais()
{
    DataSet &c = DM->qryContratosLV;
    const auto linhaLog = [this] {
        fgGravaLog(fgCarimbo() + QStringLiteral(" dados gerais do contrato ") + medCodigo->text()
                   + QStringLiteral(" gravados ou visualizados "));
    };
    // A contract that is not live is only being viewed. Nothing is written, and true lets the user
    // move on.
    if (!DM->ContratoVivo()) {
        linhaLog();
        return true;
    }
    // Copies the controls to the row first, because the rules below read the type, purpose and
    // insurance from the row.
    m_binderContrato->commit();
    bool gravou = false;
    bool numeroReservado = false;
    try {
        OwnedTransaction tx(DM_GER->DB);
        if (c.state() == DataSet::State::Browse)
            c.edit();
        // Has to be noted before the post, which takes the row out of insert state.
        const bool novo = c.state() == DataSet::State::Insert;
        // A code the user left as shown is kept exactly as stored (or as built).
        const bool codigoIntocado = !m_codigoGuardado.isEmpty() && medCodigo->text() == m_codigoMostrado;
        // A code shown without a mask (one the mask cannot hold) is stored as typed.
        if (medCodigo->isEnabled() && !gTemContratoPai && !codigoIntocado && !medCodigo->editMask().isEmpty()) {
            // The text is taken before the mask is replaced and then set again, so it is fitted to
            // the new mask.
            const QString texto = medCodigo->text();
            QString mascara = gGeraNumeroAutomatico ? kMascaraCodigoAutomatico
                                                    : fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, 0).mascaraEdicao;
            if (!gGeraNumeroAutomatico)
                mascara.replace(u'0', u'1');
            medCodigo->setEditMask(mascara);
            medCodigo->setText(texto);
        }
        gTipoValorImovel = inteiro(c, "TCN_ISN") == kTipoContratoTemporada ? kTipoContratoTemporada : kTipoContratoLocacao;
        // A contract with a parent keeps the code in its row. For others, an untouched code goes
        // back in its stored form, so the formatting of the edit does not alter it.
        if (!gTemContratoPai)
            c.setValue(QStringLiteral("CON_NOM"), codigoIntocado ? m_codigoGuardado : medCodigo->text());
        // On a new contract, any type other than seasonal is stored as an ordinary rental,
        // including when the type is still empty.
        if (ModoOperacao == 0 && inteiro(c, "TCN_ISN") != kTipoContratoTemporada)
            c.setValue(QStringLiteral("TCN_ISN"), kTipoContratoLocacao);
        // The guarantee kind is chosen on a later page. Making it optional here keeps the check
        // below from stopping on it.
        DataSetField &fianca = c.fieldByName(QStringLiteral("CON_TIP_FIA"));
        fianca.visible = false;
        fianca.required = false;
        for (const char *comissao : {"PES_ISN_VEN", "CON_PCT_COM_VEN", "PES_ISN_CAP", "CON_PCT_COM_CAP", "PES_ISN_PAR",
                                     "CON_PCT_COM_PAR"})
            c.setValue(QLatin1String(comissao), QVariant());
        DataSetField &seguro = c.fieldByName(QStringLiteral("CON_DAT_VEN_SEG_INC"));
        // Without insurance type 1 the expiry date is hidden and cleared, so a date typed before
        // the choice changed is not stored.
        if (inteiro(c, "CON_TIP_SEG_INC") == 1) {
            seguro.visible = true;
        } else {
            seguro.visible = false;
            c.setValue(QStringLiteral("CON_DAT_VEN_SEG_INC"), QVariant());
        }
        if (c.value(QStringLiteral("CON_QTD_PAR_REN")).isNull())
            c.setValue(QStringLiteral("CON_QTD_PAR_REN"), 0);

        // If a required field is missing nothing is posted, the transaction is not committed, and
        // the method returns false.
        if (fgVerificaCamposObrigatorios(c.fields())) {
            // Purpose 1 carries no commercial activities: a stored contract that takes it
            // loses them with this save, and keeps them when the user leaves without saving.
            if (!novo && inteiro(c, "FIN_ISN") == 1)
                DM->ExcluiAtividadesUnidades(inteiro(c, "CON_ISN"));
            // A new code under automatic numbering takes the number claimed now, so two
            // workstations saving at once never get the same code.
            if (novo && ModoOperacao == 0 && gGeraNumeroAutomatico && gModoCodigo == 2 && !gNumeracaoIncrementada) {
                // A negative result means no number was obtained, and the code already in the row
                // is kept. Otherwise the new code replaces the preview both in the row and on
                // screen.
                const int numero = fgIncrementaNumeracaoContrato(inteiro(c, "TCN_ISN"));
                if (numero >= 0) {
                    const CodigoContrato codigo = fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, numero);
                    c.setValue(QStringLiteral("CON_NOM"), codigo.codigo);
                    mostraCodigo(codigo.codigo);
                    numeroReservado = true;
                }
            }
            // A row that is not in edit has nothing to post and counts as saved.
            gravou = editando(c) ? c.post() : true;
            if (gravou) {
                IsnContrato = inteiro(c, "CON_ISN");
                gContratoAtual = IsnContrato;
                tx.commit();
                // The code just stored becomes the new reference, so a second save without typing
                // treats it as untouched.
                m_codigoGuardado = c.text(QStringLiteral("CON_NOM"));
                m_codigoMostrado = medCodigo->text();
                // Set only after the commit. If the post fails the flag stays down, and the next
                // attempt claims a number again.
                if (numeroReservado)
                    gNumeracaoIncrementada = true;
            }
        }
        // Without a successful post the working key returns to the last stored contract.
        if (!gravou)
            gContratoAtual = IsnContrato;
        linhaLog();
        return gravou;
    } catch (const std::exception &e) {
        // The transaction of this save was rolled back on the way here.
        gContratoAtual = IsnContrato;
        const QString erro = QString::fromUtf8(e.what());
        ui::showMessage(QStringLiteral("erro ") + erro, kErro, ui::Icon::Error);
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela fassconlv linha 1569 .. ") + erro);
        return false;
    }
}

// Saves the adjustment, payment and billing page. Which fields are required depends on the radio
// groups, so the flags are raised for this check alone and then lowered.
bool TFRASSCONLV::gravaParametrosFinanceiros()
{
    DataSet &c = DM->qryContratosLV;
    const auto linhaLog = [&c] {
        fgGravaLog(fgCarimbo() + QStringLiteral(" parametros financeiros do contrato ") + c.text(QStringLiteral("CON_NOM"))
                   + QStringLiteral(" gravados ou visualizados "));
    };
    bool gravou = false;
    {
        // The inner block limits how long the flags last: they are cleared when it ends, also
        // through the return in the error branch. BCO_ISN is not listed, so its flag keeps the
        // last value set below.
        Obrigatorios obrigatorios(c, {"IND_ISN", "PER_ISN", "CON_DAT_INI_COR", "CON_TIP_IRRF", "CON_TIP_PGT", "CON_TIP_END_COB"});
        try {
            if (DM->ContratoVivo()) {
                m_binderContrato->commit();
                if (c.state() == DataSet::State::Browse)
                    c.edit();
                // Choosing adjustment makes all five of these fields required. Without it, only
                // the billing address and, for bank payment, the bank are demanded here.
                if (dbrdgTemReajuste->itemIndex() == 0)
                    for (const char *campo : {"IND_ISN", "PER_ISN", "CON_DAT_INI_COR", "CON_TIP_IRRF", "CON_TIP_PGT"})
                        obrigatorios.exige(campo);
                // Place 1 involves no bank, so the field is cleared and made optional; place 0
                // requires one. With nothing selected the bank is left as it is.
                if (dbrdgLocalPagamento->itemIndex() == 1) {
                    c.fieldByName(QStringLiteral("BCO_ISN")).required = false;
                    c.setValue(QStringLiteral("BCO_ISN"), QVariant());
                } else if (dbrdgLocalPagamento->itemIndex() == 0) {
                    c.fieldByName(QStringLiteral("BCO_ISN")).required = true;
                }
                obrigatorios.exige("CON_TIP_END_COB");
                const int itemEndereco = rdgEndCob->itemIndex();
                // The reverse of the table in mostraRadiosContrato: item 3 is stored as 5, not 4.
                // With no item selected the field keeps its value and the required check decides.
                static const int kEnderecos[] = {1, 2, 3, 5};
                if (itemEndereco >= 0 && itemEndereco <= 3)
                    c.setValue(QStringLiteral("CON_TIP_END_COB"), kEnderecos[itemEndereco]);
                const char *const correspondencia[] = {"CON_COD_LOC_COR", "CON_COD_LOG_COR", "CON_DES_LOG_COR",
                                                       "CON_NUM_END_COR", "CON_DES_COM_COR", "CON_NUM_CEP_COR",
                                                       "CON_COD_BAI_COR", "CON_DES_BAI_COR"};
                // The first three choices do not use the separate correspondence address, so its
                // fields are hidden and cleared; otherwise an old address would stay stored beside
                // the new choice.
                if (itemEndereco >= 0 && itemEndereco <= 2) {
                    for (const char *campo : correspondencia) {
                        c.fieldByName(QLatin1String(campo)).visible = false;
                        c.setValue(QLatin1String(campo), QVariant());
                    }
                } else if (itemEndereco == 3) {
                    // The fourth choice uses that address, so the fields hidden by an earlier save
                    // of another choice are made visible again.
                    for (const char *campo : {"CON_COD_LOC_COR", "CON_DES_LOG_COR", "CON_NUM_END_COR", "CON_NUM_CEP_COR"})
                        c.fieldByName(QLatin1String(campo)).visible = true;
                }
            }
            // The guarantee dates belong to another page. They are neither required nor visible
            // here, so they cannot hold up this save.
            for (const char *campo : {"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA"}) {
                DataSetField &f = c.fieldByName(QLatin1String(campo));
                f.required = false;
                f.visible = false;
            }
            if (fgVerificaCamposObrigatorios(c.fields())) {
                gravou = editando(c) ? c.post() : true;
            }
            linhaLog();
        } catch (const std::exception &e) {
            const QString erro = QString::fromUtf8(e.what());
            ui::showMessage(QStringLiteral("Erro ") + erro, kErro, ui::Icon::Error);
            fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela fassconlv linha 1717 .. ") + erro);
            try {
                // Recording the event can fail for the same reason as the save. Its own handler
                // logs that failure, so the user is still notified and the method still returns
                // false.
                fgGravaEvento(50001, QStringLiteral("Erro de gravação dos Parâmetros Financeiros"), gPesIsnUsuario, 0, 0, 0);
            } catch (const std::exception &falha) {
                fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(falha.what()));
            }
            fgNotificaEvento(QStringLiteral("Erro de Gravação !!"));
            return false;
        }
    }
    linhaLog();
    return gravou;
}

// Saves the plan together with the contract, and turns a draft into a proposal the first time.
// Failures inside the transaction are thrown as exceptions, so that one handler deals with them
// all.
bool TFRASSCONLV::gravaPlano()
{
    DataSet &c = DM->qryContratosLV;
    DataSet &plano = DM->qryPlano;
    if (!DM->ContratoVivo()) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QStringLiteral(" parcela do contrato ") + c.text(QStringLiteral("CON_NOM"))
                   + QStringLiteral(" gravadas ou visualizadas "));
        return true;
    }
    // The position of this group is stored directly as the calculation type, so an unselected
    // group would write -1.
    if (dbrdgCalcProporcional->itemIndex() < 0) {
        ui::showMessage(QStringLiteral("Campo \"Efetuar cálculo proporcional p/as parcelas de aluguel\" é obrigatório !!"),
                        kErro, ui::Icon::Error);
        return false;
    }
    // Both binders are committed before the transaction, so the contract and the plan hold what is
    // on screen when they are posted.
    m_binderContrato->commit();
    m_binderPlano->commit();
    bool contratoGravado = false;
    bool gravou = false;
    try {
        // The proposal is one piece: the status, its event, the referrer's point and the
        // plan row are stored together or not at all.
        OwnedTransaction tx(DM_GER->DB);
        if (c.state() == DataSet::State::Browse)
            c.edit();
        c.setValue(QStringLiteral("CON_TIP_CAL"), dbrdgCalcProporcional->itemIndex());
        // Only status 0 becomes 1. Saving the page again finds 1 and records neither the event nor
        // the referrer's points a second time.
        const bool proposta = inteiro(c, "CON_STA") == 0;
        if (proposta)
            c.setValue(QStringLiteral("CON_STA"), 1);
        if (editando(c)) {
            // A post can fail by returning false without throwing; raising an exception turns that
            // into a rollback of the whole group.
            if (!c.post())
                throw std::runtime_error("contrato não gravado");
            // From here on the row in memory may be ahead of the database if a later step fails,
            // and the error branch relies on knowing this.
            contratoGravado = true;
        }
        if (proposta) {
            fgGravaEvento(4024,
                          QStringLiteral("Status do Ctr. de Locação Nº") + c.text(QStringLiteral("CON_NOM"))
                              + QStringLiteral(" mudou para \"Proposta\""),
                          gPesIsnUsuario, 0, 3, IsnContrato);
            if (!fgGeraPontosIndicacao(inteiro(c, "PES_ISN_IND"), IsnContrato, inteiro(c, "TCN_ISN"), 0, 1))
                throw std::runtime_error("pontos do indicador não gravados");
        }
        // An open plan in browse state is put in edit so that it is posted too; a closed one is
        // skipped.
        if (!editando(plano) && plano.active())
            plano.edit();
        if (editando(plano)) {
            // A seasonal contract has a fixed plan: period 1 and the full 100 percent, whatever
            // the page shows.
            if (inteiro(c, "TCN_ISN") == kTipoContratoTemporada) {
                plano.setValue(QStringLiteral("PER_ISN"), 1);
                plano.setValue(QStringLiteral("PLC_PCT"), 100.0);
            }
            if (!plano.post())
                throw std::runtime_error("parcelas não gravadas");
        }
        tx.commit();
        gravou = true;
    } catch (const std::exception &e) {
        // Rolled back: the contract is read again as it is stored.
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela fassconlv linha 1826 .. ")
                   + QStringLiteral("Erro gravando informações: Parcelas ") + erro);
        ui::showMessage(QStringLiteral("Erro gravando informações: Parcelas"), kErro, ui::Icon::Error);
        // After a rollback the row could still say status 1 while the database says 0, and the
        // next attempt would skip the event and the points. Reading it again restores the 0. A
        // contract that was not posted keeps what the user typed.
        if (contratoGravado) {
            // Kept before the contract is read again, so that the user's choice can be put back in
            // the row.
            const int calculo = dbrdgCalcProporcional->itemIndex();
            DM->AbreContrato(IsnContrato);
            if (DM->ContratoVivo() && !c.isEmpty()) {
                c.edit();
                c.setValue(QStringLiteral("CON_TIP_CAL"), calculo);
            }
        }
        return false;
    }
    // The status may have moved to proposal, so the label is updated after the commit.
    if (gravou)
        lbStatus->setText(textoStatus(inteiro(c, "CON_STA")));
    fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QStringLiteral(" parcela do contrato ") + c.text(QStringLiteral("CON_NOM"))
               + QStringLiteral(" gravadas ou visualizadas "));
    return true;
}

// ---------------------------------------------------------------------------------------
// Handlers of the guarantee and financial pages.

void TFRASSCONLV::dbrgrTipoFiancaClick()
{
    // Translates button order into stored kind: items 0 to 4 give 1, 2, 3, 0 and 4. With nothing
    // selected the kind is -1, which disables all three groups and stores nothing.
    static const int kValores[] = {1, 2, 3, 0, 4};
    const int item = dbrgrTipoFianca->itemIndex();
    const int tipo = item >= 0 && item < 5 ? kValores[item] : -1;
    // Writing needs a live contract with an open row. Without that the method still adjusts the
    // screen but leaves the data alone.
    const bool vivo = DM && DM->ContratoVivo() && DM->qryContratosLV.active();
    DataSet *c = DM ? &DM->qryContratosLV : nullptr;
    // Clears the fields of the guarantee kinds not chosen, putting the row in edit first if
    // necessary, so that data of a former kind is not stored with the new one.
    const auto anula = [&](std::initializer_list<const char *> campos) {
        if (!vivo)
            return;
        if (c->state() == DataSet::State::Browse)
            c->edit();
        for (const char *campo : campos)
            c->setValue(QLatin1String(campo), QVariant());
    };
    // A null kind reads as 0: "Sem Fiança" on a new contract must still store its 0.
    if (vivo && tipo >= 0 && (c->value(QStringLiteral("CON_TIP_FIA")).isNull() || inteiro(*c, "CON_TIP_FIA") != tipo)) {
        if (c->state() == DataSet::State::Browse)
            c->edit();
        c->setValue(QStringLiteral("CON_TIP_FIA"), tipo);
    }
    // The group that takes part is enabled in black text, the others disabled in grey (with
    // their labels and edits).
    for (const auto &[grupo, ativo] : {std::pair{grbFiadores, tipo == 1}, std::pair{grbDadosFianca, tipo == 2 || tipo == 3},
                                      std::pair{grbCaucao, tipo == 4}}) {
        // Kind 1 opens the guarantors, 2 and 3 share the guarantee data, and 4 opens the deposit.
        // Kind 0 closes all three.
        grupo->setEnabled(ativo);
        QPalette cores = grupo->palette();
        cores.setColor(QPalette::WindowText, ativo ? QColor(Qt::black) : QColor(Qt::gray));
        grupo->setPalette(cores);
    }
    // Returns early because the controls cleared at the end belong to the deposit, the kind in use
    // here.
    if (tipo == 4) {
        anula({"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA"});
        return;
    }
    // Kinds 2 and 3 keep the guarantee dates and lose the deposit; kinds 0 and 1 lose both.
    if (tipo == 2 || tipo == 3)
        anula({"CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"});
    else if (tipo == 0 || tipo == 1)
        anula({"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA", "CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"});
    // Reached for each kind except 4, and also with nothing selected, so the closed deposit group
    // shows no leftover values.
    rdgTipoCaucao->setItemIndex(-1);
    memDescCaucao->clear();
    medValorCaucao->clear();
}

// Stores the choice and opens or closes the adjustment controls. It is also called directly by
// carregaParametrosFinanceiros when adjustment is compulsory.
void TFRASSCONLV::dbrdgTemReajusteClick()
{
    const int item = dbrdgTemReajuste->itemIndex();
    const std::initializer_list<QWidget *> controles{dblckpIndice, BT_IND, dblckpPeriodo, dbedDataIniCor};
    DataSet *c = DM ? &DM->qryContratosLV : nullptr;
    const bool vivo = DM && DM->ContratoVivo() && c->active();
    if (vivo && item >= 0) {
        if (c->state() == DataSet::State::Browse)
            c->edit();
        // The button order is the reverse of the value: item 0 stores 1 and item 1 stores 0.
        c->setValue(QStringLiteral("CON_TIP_REJ"), item == 0 ? 1 : 0);
    }
    if (item == 0) {
        for (QWidget *w : controles)
            w->setEnabled(true);
        dbedDataIniCor->setFocus();
    } else if (item == 1) {
        // Without adjustment the index, period and start date mean nothing, so they are removed
        // from the row instead of being stored behind closed controls.
        if (c && editando(*c))
            for (const char *campo : {"IND_ISN", "PER_ISN", "CON_DAT_INI_COR"})
                c->setValue(QLatin1String(campo), QVariant());
        for (QWidget *w : controles)
            w->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------
// The document parameters of page 9.

void TFRASSCONLV::HabilitaEdicaoParametro()
{
    // A contract that is not live leaves the grid and the editors in their present state.
    if (!DM || !DM->ContratoVivo())
        return;
    const bool semParametros = !DM->qryParam.active() || DM->qryParam.isEmpty();
    if (semParametros) {
        if (dbgrParam)
            dbgrParam->setEditTriggers(QAbstractItemView::NoEditTriggers);
        pgcEditaParam->setEnabled(false);
        // Type 0 fits neither editor, so both are closed and emptied when there is no parameter to
        // edit.
        ajustaEditoresDoTipoParametro(memGenerico, memLista, 0);
        return;
    }
    // The grid is created by ligaDados and not with the page, so it may not exist yet.
    if (dbgrParam)
        dbgrParam->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    pgcEditaParam->setEnabled(true);
    // Empties just the editor that does not fit the type, so a value already loaded in the
    // matching one stays.
    ajustaEditoresDoTipoParametro(memGenerico, memLista, gTipoParametroAtual);
}

// Shows the stored value of one parameter and leaves its row ready for GravaValorParametro: in
// edit if it exists, appended if it does not.
void TFRASSCONLV::CarregaValorParametro(int parametro, int tipo)
{
    if (parametro <= 0 || !DM)
        return;
    const Sinalizador mostrando(m_mostrando);
    DataSet &valores = DM->qryParamCon;
    // A pending row is cancelled before the query moves to another parameter, so that unsaved
    // changes do not follow it.
    if (editando(valores))
        valores.cancel();
    valores.close();
    valores.param(QStringLiteral("CON_ISN")) = IsnContrato;
    valores.param(QStringLiteral("PAR_ISN")) = parametro;
    valores.open();
    // The tab order differs from the type order: type 3, the list, is on tab 3, and tab 2 takes
    // numeric and other values.
    const auto abaDoTipo = [this](int t) {
        switch (t) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 3;
        default: return 2;
        }
    };
    pgcEditaParam->setCurrentIndex(abaDoTipo(tipo));
    // Nothing is stored for this parameter yet. The editors are blanked so that they do not show
    // the previous parameter's value.
    if (valores.isEmpty()) {
        if (tipo == 2) {
            spbApagarTextoGenerico->setEnabled(false);
            memGenerico->clear();
        } else if (tipo == 3) {
            spbApagarLista->setEnabled(false);
            memLista->clear();
        }
        rdgClausula->setItemIndex(-1);
        if (DM->ContratoVivo() && DM->qryParam.active() && !DM->qryParam.isEmpty()) {
            valores.append();
            // The key is taken when the row is prepared, not when it is saved, so leaving without
            // a value can leave a gap in the numbering.
            valores.setValue(QStringLiteral("PCL_ISN"), fgPegaProximoIsn(QStringLiteral("PCL")));
            valores.setValue(QStringLiteral("PAR_ISN"), parametro);
            valores.setValue(QStringLiteral("CON_ISN"), IsnContrato);
        }
        return;
    }
    if (tipo == 1) {
        // Spaces and letter case are ignored, so " sim " selects item 0. Anything other than SIM
        // or NAO leaves the clause unselected.
        const QString texto = valores.text(QStringLiteral("PCL_DES_TEX")).trimmed().toUpper();
        rdgClausula->setItemIndex(texto == QStringLiteral("SIM") ? 0 : (texto == QStringLiteral("NAO") ? 1 : -1));
    } else if (tipo == 2) {
        spbApagarTextoGenerico->setEnabled(true);
        memGenerico->setPlainText(valores.text(QStringLiteral("PCL_DES_TEX")));
    } else if (tipo == 3) {
        memLista->clear();
        spbApagarLista->setEnabled(true);
        QStringList linhas;
        // A list has one row per line, so rows "a" and "b" appear as two lines. The loop stops at
        // the first row of another parameter.
        for (valores.first(); !valores.eof(); valores.next()) {
            if (valores.value(QStringLiteral("PAR_ISN")).toInt() != parametro)
                break;
            linhas << valores.text(QStringLiteral("PCL_DES_TEX"));
        }
        // The loop leaves the dataset at its end or on another row; going back to the first gives
        // the edit below a valid row.
        valores.first();
        memLista->setPlainText(linhas.join(u'\n'));
    }
    if (DM->ContratoVivo())
        valores.edit();
}

// Stores the value of one parameter in the manner its type needs. An empty value removes the
// stored row, and false tells the caller not to go on.
bool TFRASSCONLV::GravaValorParametro(int parametro, int tipo)
{
    if (!DM || !DM->ContratoVivo())
        return true;
    DataSet &valores = DM->qryParamCon;
    // The key is read before the cancel, which discards an appended row. For a row that had not
    // been stored, the delete simply matches nothing.
    const auto excluiValor = [&valores]() {
        const QVariant chave = valores.value(QStringLiteral("PCL_ISN"));
        valores.cancel();
        if (chave.isNull())
            return;
        PoolQuery q;
        q->sql(QStringLiteral("Delete from TAB_PCL Where PCL_ISN = :pPclIsn "));
        q->param(QStringLiteral("pPclIsn")) = chave.toInt();
        q->execSql();
        fgGravaLog(fgCarimbo() + QStringLiteral(" Exclusao de parametros do contrato .. ") + QString::number(chave.toInt()));
    };
    try {
        // Index 0 counts as no choice, like -1. This is checked even without a parameter, so the
        // document button stops here for a live contract with no model chosen.
        if (cbbNomeModelo->currentIndex() <= 0)
            throw std::runtime_error("nenhum modelo de documento escolhido");
        if (parametro > 0) {
            // Moves just the numeric value to the row; the text types are copied from their
            // editors below.
            m_binderParametro->commit();
            switch (tipo) {
            case 1:
                if (editando(valores))
                    valores.post();
                break;
            case 2:
                if (!memGenerico->toPlainText().isEmpty()) {
                    if (!editando(valores))
                        valores.edit();
                    // The text is cut to 250 characters, so one of 300 loses its last 50 without a
                    // message.
                    valores.setValue(QStringLiteral("PCL_DES_TEX"), memGenerico->toPlainText().left(250));
                    valores.post();
                } else {
                    excluiValor();
                }
                break;
            case 3: {
                // A list is replaced as a whole: its stored rows go first, then one row is added
                // per line. This also covers lines that were removed or reordered.
                DM->ExcluiValoresParametro(IsnContrato, parametro);
                valores.cancel();
                const QString texto = memLista->toPlainText();
                // Splitting an empty text would give one empty line and store a blank row, so it
                // is turned into an empty list. Blank lines within the text are kept.
                const QStringList linhas = texto.isEmpty() ? QStringList() : texto.split(u'\n');
                for (int i = 0; i < linhas.size(); ++i) {
                    valores.append();
                    valores.setValue(QStringLiteral("PCL_ISN"), fgPegaProximoIsn(QStringLiteral("PCL")));
                    valores.setValue(QStringLiteral("CON_ISN"), IsnContrato);
                    valores.setValue(QStringLiteral("PAR_ISN"), parametro);
                    // Numbering starts at 0 and follows the order on screen: "a" and "b" are
                    // stored as 0 and 1.
                    valores.setValue(QStringLiteral("PCL_NUM_SEQ"), i);
                    valores.setValue(QStringLiteral("PCL_DES_TEX"), linhas[i].left(250));
                    valores.setValue(QStringLiteral("PCL_VAL"), QVariant());
                    valores.post();
                }
                break;
            }
            default: {
                const QVariant valor = valores.value(QStringLiteral("PCL_VAL"));
                // Only an amount above zero is kept. Null, zero or a negative amount counts as no
                // value and removes the row.
                if (!valor.isNull() && valor.value<Currency>() > Currency()) {
                    if (editando(valores))
                        valores.post();
                } else {
                    excluiValor();
                }
                break;
            }
            }
        }
        return true;
    } catch (const std::exception &e) {
        // The failure is shown as well as logged: the user must not move on believing the
        // value stored.
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
        // The exception ends here, and false keeps sbtCriaContratoClick from generating a document
        // with a value that was not stored.
        return false;
    }
}
