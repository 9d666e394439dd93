/*
 * Runs three pages of the administration-contract wizard: the contract's properties, the
 * properties excluded from it, and its owners with their percentages. Each page loads its rows
 * into a tree list; the lines of properties and owners carry a record beside the cell texts, and
 * edits change both in memory. GravaImoveis and GravaProprietarios then bring the tables in line
 * with the lists, each in one transaction. Excluding a property from all negotiations and
 * returning an excluded one write to the database at once. IsnContrato keys the contract's rows,
 * and m_dm->Vivo() decides whether the contract may be changed.
 */
#include "admincontracts/wizard/admin_wizard_properties.h"

#include "admincontracts/data/admin_data_module.h"
#include "admincontracts/editors/admin_editors.h"
#include "admincontracts/editors/admin_property_picker.h"
#include "admincontracts/owners/owner_parameters.h"
#include "admincontracts/wizard/admin_wizard.h"
#include "contracts/crm/crm_processes.h"
#include "core/contracts/lookups_contracts.h"
#include "core/forms/base_forms.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/neighbours/crm.h"
#include "core/neighbours/referral_points.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/format/edit_mask.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "properties/search/property_search_window.h"
#include "properties/tree/sent_property.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString kAtencaoPaginas = QStringLiteral("Atenção");
const QString kErroPaginas = QStringLiteral("Erro !!");

QTreeWidget *listaPaginaAdm(QWidget *pai, const char *nome, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setHeaderLabels(colunas);
    // Titles have to be clickable because the pages use a click on a column title as the command
    // to edit that column.
    l->header()->setSectionsClickable(true);
    l->header()->setStretchLastSection(false);
    l->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all sections, which would overwrite it. The first column takes
    // the spare width, and the others fit their content.
    l->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return l;
}

QPushButton *botaoPaginaAdm(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Without this, Enter pressed elsewhere in a dialog could trigger the button.
    b->setAutoDefault(false);
    return b;
}

// Joins street, number, complement and district, as in "Rua A, 10 Ap 2 Centro". The separators are
// fixed, so an empty complement leaves two blanks in a row.
QString enderecoLinhaAdm(const Query &q)
{
    return q.field(QStringLiteral("IMO_DES_LOG")).asString() + QStringLiteral(", ") + q.field(QStringLiteral("IMO_NUM_END")).asString()
           + QStringLiteral(" ") + q.field(QStringLiteral("IMO_DES_COM")).asString() + QStringLiteral(" ")
           + q.field(QStringLiteral("IMO_DES_BAI")).asString();
}

QString taxaLinhaAdm(Currency taxa)
{
    return formatCurr(QStringLiteral("#,##0.00"), taxa);
}

// The cast is unchecked and holds for lines of lsvImoveis, which receives no other line type.
// Lines of lsvImoveisExcluidos are plain items and must not be passed here. A null item stays
// null, which DefineChavesLinha relies on.
LinhaImovelContratoAdm *linhaImovelAdm(QTreeWidgetItem *item)
{
    return static_cast<LinhaImovelContratoAdm *>(item);
}

// The same unchecked cast for lines of lsvProprietarios; null stays null here as well.
LinhaProprietarioContratoAdm *linhaProprietarioAdm(QTreeWidgetItem *item)
{
    return static_cast<LinhaProprietarioContratoAdm *>(item);
}

// Bound placeholders ":<prefix>0, :<prefix>1, ..." for an IN list of keys.
QString listaParametrosAdm(const QString &prefixo, int n)
{
    // For the prefix pImo and n = 3 the result is ":pImo0, :pImo1, :pImo2", and the caller binds
    // the same names in a loop. With n = 0 the text is empty and the IN list would not be valid
    // SQL, so callers must have at least one line.
    QStringList nomes;
    for (int i = 0; i < n; ++i)
        nomes << QStringLiteral(":%1%2").arg(prefixo).arg(i);
    return nomes.join(QStringLiteral(", "));
}

void selecionaPrimeiraLinhaAdm(QTreeWidget *lista)
{
    if (lista->topLevelItemCount() > 0)
        lista->setCurrentItem(lista->topLevelItem(0));
    // The Ctrl+P shortcuts work only while the list itself has the focus.
    lista->setFocus();
}

} // namespace

// ---- records ------------------------------------------------------------------------------

TRegPes_Int::TRegPes_Int(int pctIsn, const QString &cpfCnpj, const QString &nome, int pesIsn)
    : IsnPct(pctIsn), IsnPessoa(pesIsn), Nome(nome), CpfCnpj(cpfCnpj)
{
    // The lookup runs for each record built, so loading the owners' page makes one call per owner.
    // A failed lookup is logged and counts as "no additional data", which keeps the owner in the
    // list instead of aborting the load.
    try {
        int proIsn = 0;
        DadosComplementares = fgVerificaProprietario(pesIsn, proIsn);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro verificando se o proprietário possui dados complementares informados .. ")
                   + QString::fromUtf8(e.what()));
        DadosComplementares = false;
    }
}

// A link without an end date is a contract still running; links that have ended do not block the
// exclusion in ExcluiImovel.
bool fgImovelEmContratoLocacao(int imoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT UNC_ISN FROM TAB_UNC WHERE IMO_ISN = :pImoIsn AND UNC_DAT_FIM IS NULL"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    return !q->eof();
}

// Besides the cells, the total label uses this text, and ValidaPercentuais compares that label
// with "100,00". Changing the number of decimals here would change what is accepted as a complete
// total.
QString fgFormataPercentualProprietario(Currency valor)
{
    return formatCurr(QStringLiteral("##0.00"), valor.roundedHalfAway());
}

// ---- pages --------------------------------------------------------------------------------

QWidget *TFR_AssConAd::montaImoveis()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsImoveis"));
    auto *lp = new QVBoxLayout(pagina);
    gbImoveis = new QGroupBox(QStringLiteral("Imóveis do Contrato"), pagina);
    gbImoveis->setObjectName(QStringLiteral("gbImoveis"));
    auto *lg = new QVBoxLayout(gbImoveis);
    lsvImoveis = listaPaginaAdm(gbImoveis, "lsvImoveis",
                                {QStringLiteral("Imóvel"), QStringLiteral("Taxa Adm"), QStringLiteral("Qtd Chaves"),
                                 QStringLiteral("Situação chaves")});
    lg->addWidget(lsvImoveis, 1);
    auto *barra = new QHBoxLayout;
    BT_PSQIMO = botaoPaginaAdm(gbImoveis, "BT_PSQIMO", QStringLiteral("Pesquisa imóveis"));
    BT_EXCIMO = botaoPaginaAdm(gbImoveis, "BT_EXCIMO", QStringLiteral("Excluir "));
    bbtStatusChaves = botaoPaginaAdm(gbImoveis, "bbtStatusChaves", QStringLiteral("Alterar local das chaves do imóvel selecionado"));
    bbtReplicaInfoChaves = botaoPaginaAdm(gbImoveis, "bbtReplicaInfoChaves",
                                          QStringLiteral("Replicar local das chaves para todos os imóveis do contrato"));
    barra->addWidget(BT_PSQIMO);
    barra->addWidget(BT_EXCIMO);
    barra->addStretch();
    lg->addLayout(barra);
    auto *barra2 = new QHBoxLayout;
    barra2->addWidget(bbtStatusChaves);
    barra2->addWidget(bbtReplicaInfoChaves);
    barra2->addStretch();
    lg->addLayout(barra2);
    lp->addWidget(gbImoveis);
    connect(BT_PSQIMO, &QPushButton::clicked, this, &TFR_AssConAd::PesquisaImoveis);
    connect(BT_EXCIMO, &QPushButton::clicked, this, &TFR_AssConAd::ExcluiImovel);
    connect(bbtStatusChaves, &QPushButton::clicked, this, &TFR_AssConAd::AlteraChavesImovel);
    connect(bbtReplicaInfoChaves, &QPushButton::clicked, this, &TFR_AssConAd::ReplicaChaves);
    connect(lsvImoveis->header(), &QHeaderView::sectionClicked, this, &TFR_AssConAd::colunaImoveisClicada);
    // A double click on a line's cell does what a click on that column's title does.
    connect(lsvImoveis, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *, int coluna) { colunaImoveisClicada(coluna); });
    // Acts as a click on column 2, the number of keys. The widget context limits it to the focused
    // list, so the same keys can serve the owners' list on its own page.
    auto *atalho = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), lsvImoveis, nullptr, nullptr, Qt::WidgetShortcut);
    connect(atalho, &QShortcut::activated, this, [this] { colunaImoveisClicada(2); });
    return pagina;
}

QWidget *TFR_AssConAd::montaImoveisExcluidos()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsImoveisExcluidos"));
    auto *lp = new QVBoxLayout(pagina);
    gbImoveisExcluidos = new QGroupBox(QStringLiteral("Imóveis excluídos"), pagina);
    gbImoveisExcluidos->setObjectName(QStringLiteral("gbImoveisExcluidos"));
    auto *lg = new QVBoxLayout(gbImoveisExcluidos);
    // These lines are plain items: the property's key travels in the item data of column 0, where
    // CarregaImoveisExcluidos puts it and VoltaImovel reads it.
    lsvImoveisExcluidos = listaPaginaAdm(gbImoveisExcluidos, "lsvImoveisExcluidos", {QStringLiteral("Endereço")});
    lg->addWidget(lsvImoveisExcluidos, 1);
    sbtVoltaImovel = botaoPaginaAdm(gbImoveisExcluidos, "sbtVoltaImovel", QStringLiteral("Retorna imóvel para lista de imóveis"));
    auto *barra = new QHBoxLayout;
    barra->addWidget(sbtVoltaImovel);
    barra->addStretch();
    lg->addLayout(barra);
    lp->addWidget(gbImoveisExcluidos);
    connect(sbtVoltaImovel, &QPushButton::clicked, this, &TFR_AssConAd::VoltaImovel);
    return pagina;
}

QWidget *TFR_AssConAd::montaProprietarios()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsProprietarios"));
    auto *lp = new QVBoxLayout(pagina);
    gbProprietarios = new QGroupBox(QStringLiteral("Proprietários do Contrato"), pagina);
    gbProprietarios->setObjectName(QStringLiteral("gbProprietarios"));
    auto *lg = new QVBoxLayout(gbProprietarios);
    lsvProprietarios = listaPaginaAdm(gbProprietarios, "lsvProprietarios",
                                      {QStringLiteral("Nome"), QStringLiteral("Dados Complementares?"), QStringLiteral("%     ")});
    lsvProprietarios->setToolTip(
        QStringLiteral("Clique na coluna \"%\" ou tecle (Ctrl + P) para alterar a porcentagem do proprietário"));
    lg->addWidget(lsvProprietarios, 1);
    auto *barra = new QHBoxLayout;
    BT_PSQPES = botaoPaginaAdm(gbProprietarios, "BT_PSQPES", QStringLiteral("Pesquisa proprietários"));
    SB_EXCPES = botaoPaginaAdm(gbProprietarios, "SB_EXCPES", QStringLiteral("Excluir "));
    bbtDadosProp = botaoPaginaAdm(gbProprietarios, "bbtDadosProp",
                                  QStringLiteral("Configurar Dados de Repasse do Proprietário Selecionado"));
    barra->addWidget(BT_PSQPES);
    barra->addWidget(SB_EXCPES);
    barra->addWidget(bbtDadosProp);
    barra->addStretch();
    lg->addLayout(barra);
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total Percentuais Proprietários"), gbProprietarios));
    // Not just for display: the text is what ValidaPercentuais tests. CalculaTotalPercentual is
    // the one place that changes it later.
    stxPercentTotal = new QLabel(QStringLiteral("0,00"), gbProprietarios);
    stxPercentTotal->setObjectName(QStringLiteral("stxPercentTotal"));
    stxPercentTotal->setFrameShape(QFrame::StyledPanel);
    stxPercentTotal->setMinimumWidth(70);
    stxPercentTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->addWidget(stxPercentTotal);
    lg->addLayout(total);
    lp->addWidget(gbProprietarios);
    bbtDadosProp->setEnabled(false);
    connect(BT_PSQPES, &QPushButton::clicked, this, &TFR_AssConAd::PesquisaProprietarios);
    connect(SB_EXCPES, &QPushButton::clicked, this, &TFR_AssConAd::ExcluiProprietario);
    connect(bbtDadosProp, &QPushButton::clicked, this, &TFR_AssConAd::DadosProprietario);
    connect(lsvProprietarios->header(), &QHeaderView::sectionClicked, this, &TFR_AssConAd::colunaProprietariosClicada);
    connect(lsvProprietarios, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *, int coluna) { colunaProprietariosClicada(coluna); });
    // This button follows the selection and not Vivo(), so it is absent from
    // aplicaEditavelImoveis: an owner's data can be opened on a locked contract too, subject to
    // the rights checked in DadosProprietario.
    connect(lsvProprietarios, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual) { bbtDadosProp->setEnabled(atual != nullptr); });
    auto *atalho = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), lsvProprietarios, nullptr, nullptr, Qt::WidgetShortcut);
    connect(atalho, &QShortcut::activated, this, [this] { colunaProprietariosClicada(2); });
    return pagina;
}

// Serves the three pages in one go. The test on BT_PSQIMO stands for all of them, so the pages
// have to be built before the first call that gets past it. Without a data module the buttons are
// disabled.
void TFR_AssConAd::aplicaEditavelImoveis()
{
    if (!BT_PSQIMO)
        return;
    const bool vivo = m_dm && m_dm->Vivo();
    for (QPushButton *b : {BT_PSQIMO, BT_EXCIMO, bbtStatusChaves, bbtReplicaInfoChaves, sbtVoltaImovel, BT_PSQPES, SB_EXCPES})
        b->setEnabled(vivo);
}

// ---- page 3 -------------------------------------------------------------------------------

void TFR_AssConAd::CarregaImoveis()
{
    // In the other modes, until GravaImoveis has stored the list, the chosen lines exist only in
    // memory, and a reload would drop them.
    if (m_modo == 1 || m_imoveisGravados)
        CarregaListaImoveis();
    aplicaEditavelImoveis();
}

// Rebuilds the list from the linked properties, leaving out those recorded as excluded for this
// contract.
void TFR_AssConAd::CarregaListaImoveis()
{
    lsvImoveis->clear();   // the lines free their records
    try {
        PoolQuery q;
        // The test for a non-null IMO_ISN in the subquery is essential: NOT IN against a set
        // holding a null is never true, so one such row would empty the list. The contract's key
        // is bound under two names, one for each query level.
        q->sql(QStringLiteral("SELECT DISTINCT IMN.IMN_ISN, IMN.IMO_ISN, IMN.IMN_DAT_FIM, IMN.IMN_TIP_LOC_CHV, IMN.IMN_QTD_CHV, "
                              "IMN.IMN_VAL_TAX_ADM, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, IMO.IMO_DES_BAI "
                              "FROM TAB_IMN IMN, TAB_IMO IMO WHERE IMN.IMO_ISN = IMO.IMO_ISN AND IMN.CTA_ISN = :pCtaIsn "
                              "AND IMN.IMO_ISN NOT IN (SELECT IMX.IMO_ISN FROM TAB_IMX IMX WHERE IMX.CTA_ISN = :pCtaIsnExc "
                              "AND IMX.IMO_ISN IS NOT NULL) ORDER BY IMN.IMN_ISN"));
        q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
        q->param(QStringLiteral("pCtaIsnExc")) = IsnContrato;
        q->open();
        while (!q->eof()) {
            auto *linha = new LinhaImovelContratoAdm;
            TRegImo_Int &r = linha->Registro;
            // Lines added by the user carry 0 here. GravaImoveis does not use this key; it finds
            // the row by property and contract.
            r.IsnVinculo = q->field(QStringLiteral("IMN_ISN")).asInteger();
            r.IsnImovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
            r.SituacaoChave = q->field(QStringLiteral("IMN_TIP_LOC_CHV")).asInteger();
            // Without a stored quantity the cell becomes "00", a text that GravaImoveis refuses
            // until the keys are informed.
            r.QtdChaves = q->field(QStringLiteral("IMN_QTD_CHV")).isNull() ? 0 : q->field(QStringLiteral("IMN_QTD_CHV")).asInteger();
            r.TaxaAdm = q->field(QStringLiteral("IMN_VAL_TAX_ADM")).asCurrency();
            linha->Endereco = enderecoLinhaAdm(*q);
            QString texto = linha->Endereco;
            // A link that has ended stays in the list, with its end date after the address.
            // linha->Endereco keeps the address without this addition.
            if (!q->field(QStringLiteral("IMN_DAT_FIM")).isNull())
                texto += QStringLiteral(" - Retirado do ctr. em: ")
                         + q->field(QStringLiteral("IMN_DAT_FIM")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
            linha->setText(0, texto);
            linha->setToolTip(0, texto);
            linha->setText(1, taxaLinhaAdm(r.TaxaAdm));
            linha->setText(2, fgFormataZerosEsquerda(r.QtdChaves, 2));
            linha->setText(3, fgTextoLocalChaves(r.SituacaoChave));
            lsvImoveis->addTopLevelItem(linha);
            q->next();
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando os imóveis do contrato .. ") + QString::fromUtf8(e.what()));
    }
}

void TFR_AssConAd::PesquisaImoveis()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCIMO"), true))
        return;
    TFR_LOCIMO picker(this);
    fgPreparaPesquisaImoveisAdm(picker);
    if (picker.ShowModal() != mrOk)
        return;
    // The sent records are read while the picker still exists; the lines copy the key and the
    // address from them and keep no pointer.
    AdicionaImoveisEnviados(picker.ListaEnviados());
}

// New lines start with the contract's own rate from CTA_VAL_COM_ALU, or zero without a data
// module. Nothing is written to the database here.
void TFR_AssConAd::AdicionaImoveisEnviados(const QList<const TRegImo *> &imoveis)
{
    const Currency taxaPadrao = m_dm ? m_dm->QR_CONAD.value(QStringLiteral("CTA_VAL_COM_ALU")).value<Currency>() : Currency();
    for (const TRegImo *imo : imoveis) {
        bool listado = false;
        // The search covers lines added earlier in the same call, so sending property 7 twice adds
        // one line.
        for (int i = 0; i < lsvImoveis->topLevelItemCount() && !listado; ++i)
            listado = linhaImovelAdm(lsvImoveis->topLevelItem(i))->Registro.IsnImovel == imo->IsnImovel;
        if (listado)
            continue;
        auto *linha = new LinhaImovelContratoAdm;
        linha->Registro.IsnVinculo = 0;
        linha->Registro.IsnImovel = imo->IsnImovel;
        linha->Registro.TaxaAdm = taxaPadrao;
        linha->Endereco = imo->Endereco;
        linha->setText(0, imo->Endereco);
        linha->setText(1, taxaLinhaAdm(taxaPadrao));
        // The question marks mean that the keys were not informed yet. They exist only in the
        // cells, which is why GravaImoveis checks the texts and not the record.
        linha->setText(2, QStringLiteral("??"));
        linha->setText(3, QStringLiteral("??"));
        lsvImoveis->addTopLevelItem(linha);
    }
    selecionaPrimeiraLinhaAdm(lsvImoveis);
}

// Takes the line off the list; the link in TAB_IMN goes later, when GravaImoveis deletes what is
// no longer listed. In a renegotiation copy a "yes" also records the property in TAB_IMX at once,
// and the line stays if that is refused or fails.
void TFR_AssConAd::ExcluiImovel()
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item)
        return;
    const int imovel = linhaImovelAdm(item)->Registro.IsnImovel;
    if (m_copiaReneg
        && ui::ask(QStringLiteral("Excluir o imóvel de todas as negociações ?"), kAtencaoPaginas, ui::Icon::Question,
                   ui::Buttons::YesNo, ui::Answer::No)
               == ui::Answer::Yes) {
        try {
            if (fgImovelEmContratoLocacao(imovel)) {
                ui::showMessage(QStringLiteral("O imóvel está em um contrato de locação/venda e não pode ser excluído!"),
                                kAtencaoPaginas, ui::Icon::Error);
                return;
            }
            OwnedTransaction tx(DM_GER->DB);
            PoolQuery q;
            // The search is by property alone, whatever the contract. A record that exists is
            // moved to this contract instead of adding a second one; if there are several, the one
            // with the lowest key is used.
            q->sql(QStringLiteral("SELECT IMX_ISN FROM TAB_IMX WHERE IMO_ISN = :pImoIsn ORDER BY IMX_ISN"));
            q->param(QStringLiteral("pImoIsn")) = imovel;
            q->open();
            if (q->eof()) {
                fgInsereComNovoIsn(QStringLiteral("IMX"), [&](int isn) {
                    PoolQuery ins;
                    ins->sql(QStringLiteral("INSERT INTO TAB_IMX (IMX_ISN, CTA_ISN, IMO_ISN) VALUES (:pImxIsn, :pCtaIsn, :pImoIsn)"));
                    ins->param(QStringLiteral("pImxIsn")) = isn;
                    ins->param(QStringLiteral("pCtaIsn")) = IsnContrato;
                    ins->param(QStringLiteral("pImoIsn")) = imovel;
                    ins->execSql();
                });
            } else {
                PoolQuery upd;
                upd->sql(QStringLiteral("UPDATE TAB_IMX SET CTA_ISN = :pCtaIsn WHERE IMX_ISN = :pImxIsn"));
                upd->param(QStringLiteral("pCtaIsn")) = IsnContrato;
                upd->param(QStringLiteral("pImxIsn")) = q->field(QStringLiteral("IMX_ISN")).asInteger();
                upd->execSql();
            }
            tx.commit();
        } catch (const std::exception &e) {
            const QString erro = QString::fromUtf8(e.what());
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro excluindo o imóvel das negociações .. ") + erro);
            ui::showMessage(fgTextoErroGravacaoAdm(erro), kErroPaginas, ui::Icon::Error);
            return;
        }
    }
    // Deleting the item also takes it out of the tree. It comes after the commit, so the list does
    // not lose a property whose exclusion failed.
    delete item;
}

// Keeps cells and record in step, since GravaImoveis checks the cells and stores the record. A
// quantity of "02" is shown as typed and stored as 2. A row number outside the list is ignored.
void TFR_AssConAd::DefineChavesLinha(int linha, const QString &quantidade, int local)
{
    auto *l = linhaImovelAdm(lsvImoveis->topLevelItem(linha));
    if (!l)
        return;
    l->setText(2, quantidade);
    l->Registro.QtdChaves = quantidade.toInt();
    l->Registro.SituacaoChave = local;
    l->setText(3, fgTextoLocalChaves(local));
}

// Opened by its button, which is enabled only while the contract may be changed; the method itself
// does not test that.
void TFR_AssConAd::AlteraChavesImovel()
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item) {
        ui::showMessage(QStringLiteral("Selecione um imóvel !!"), QStringLiteral("Atenção !!"), ui::Icon::Error);
        return;
    }
    const TRegImo_Int &r = linhaImovelAdm(item)->Registro;
    TfrmInfoChave chaves(this);
    chaves.medQtdChaves->setText(fgFormataZerosEsquerda(r.QtdChaves, 2));
    chaves.CarregaLocais(r.SituacaoChave);
    if (chaves.exec() == QDialog::Accepted)
        DefineChavesLinha(lsvImoveis->indexOfTopLevelItem(item), chaves.Quantidade(), chaves.LocalEscolhido());
}

void TFR_AssConAd::AlteraTaxaImovel()
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item)
        return;
    auto *l = linhaImovelAdm(item);
    TfrmAlteraTaxasAdm taxas(this);
    taxas.medTaxaAtual->setText(taxaLinhaAdm(l->Registro.TaxaAdm));
    if (taxas.exec() != QDialog::Accepted)
        return;
    l->setText(1, taxas.mednovaTaxa->text());
    // The cell keeps the typed text, while the record gets the number made of its digits and
    // comma. A text that gives no number counts as zero.
    l->Registro.TaxaAdm = Currency::parse(fgSomenteNumerosVirgula(taxas.mednovaTaxa->text())).value_or(Currency());
}

void TFR_AssConAd::colunaImoveisClicada(int coluna)
{
    // This is the gate for title clicks, double clicks and Ctrl+P, which stay active on a locked
    // contract, unlike the buttons. AlteraTaxaImovel has no test of its own and depends on it.
    if (!m_dm || !m_dm->Vivo() || !lsvImoveis->currentItem())
        return;
    if (coluna == 1) {
        AlteraTaxaImovel();
    } else if (coluna == 2) {
        QTreeWidgetItem *item = lsvImoveis->currentItem();
        const TRegImo_Int &r = linhaImovelAdm(item)->Registro;
        TfrmInfoChave chaves(this);
        chaves.medQtdChaves->setText(QString::number(r.QtdChaves));
        chaves.CarregaLocais(r.SituacaoChave);
        if (chaves.exec() == QDialog::Accepted)
            DefineChavesLinha(lsvImoveis->indexOfTopLevelItem(item), chaves.Quantidade(), chaves.LocalEscolhido());
    }
}

void TFR_AssConAd::ReplicaChaves()
{
    QTreeWidgetItem *item = lsvImoveis->currentItem();
    if (!item)
        return;
    // Taken as a copy because the loop rewrites the selected line as well. With 2 keys on that
    // line, each line of the list gets "02" and the same place, replacing what it had.
    const TRegImo_Int modelo = linhaImovelAdm(item)->Registro;
    for (int i = 0; i < lsvImoveis->topLevelItemCount(); ++i)
        DefineChavesLinha(i, fgFormataZerosEsquerda(modelo.QtdChaves, 2), modelo.SituacaoChave);
}

bool TFR_AssConAd::ValidaImoveis()
{
    if (lsvImoveis->topLevelItemCount() == 0) {
        ui::showMessage(QStringLiteral("É necessário escolher pelo menos um imóvel!"), kAtencaoPaginas, ui::Icon::Error);
        return false;
    }
    return true;
}

// Checks first, then one transaction: delete the links no longer listed, and for each line update
// or insert its link and attach its CRM process. The empty list is refused even on a locked
// contract, where otherwise nothing is written and the result is true.
bool TFR_AssConAd::GravaImoveis()
{
    if (!ValidaImoveis())
        return false;
    if (!m_dm || !m_dm->Vivo())
        return true;
    for (int i = 0; i < lsvImoveis->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = lsvImoveis->topLevelItem(i);
        const QString qtd = l->text(2).trimmed();
        // The forms "00" and "0" both occur because the two key dialogs start from a padded and an
        // unpadded number. The place must be known as well.
        if (qtd.isEmpty() || qtd == QLatin1String("00") || qtd == QLatin1String("0") || qtd == QLatin1String("??")
            || l->text(3) == QLatin1String("??")) {
            ui::showMessage(QStringLiteral("Todos os imóveis devem ter pelo menos uma chave!"), kAtencaoPaginas, ui::Icon::Error);
            return false;
        }
    }
    try {
        OwnedTransaction tx(DM_GER->DB);
        const QVariant dataContrato = m_dm->QR_CONAD.value(QStringLiteral("CTA_DAT"));
        const int n = lsvImoveis->topLevelItemCount();
        {
            // The list always holds 0, as the kept keys did before any line.
            PoolQuery del;
            // With 5 and 8 stored and 8 and 9 listed, this removes 5; the loop below then updates
            // 8 and inserts 9. ValidaImoveis guarantees n of at least 1, so the list after :pZero
            // is not left hanging.
            del->sql(QStringLiteral("DELETE FROM TAB_IMN WHERE CTA_ISN = :pCtaIsn AND IMO_ISN NOT IN (:pZero, %1)")
                         .arg(listaParametrosAdm(QStringLiteral("pImo"), n)));
            del->param(QStringLiteral("pCtaIsn")) = IsnContrato;
            del->param(QStringLiteral("pZero")) = 0;
            for (int i = 0; i < n; ++i)
                del->param(QStringLiteral("pImo%1").arg(i)) = linhaImovelAdm(lsvImoveis->topLevelItem(i))->Registro.IsnImovel;
            del->execSql();
        }
        for (int i = 0; i < n; ++i) {
            auto *linha = linhaImovelAdm(lsvImoveis->topLevelItem(i));
            const TRegImo_Int &r = linha->Registro;
            PoolQuery q;
            // A property already linked keeps its row and key. If it has several rows in this
            // contract, the first by key is the one updated.
            q->sql(QStringLiteral("SELECT IMN_ISN FROM TAB_IMN WHERE IMO_ISN = :pImoIsn AND CTA_ISN = :pCtaIsn ORDER BY IMN_ISN"));
            q->param(QStringLiteral("pImoIsn")) = r.IsnImovel;
            q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
            q->open();
            // Binds the values common to INSERT and UPDATE, so both statements must contain these
            // six names; the key is bound apart.
            const auto valores = [&](Query &w) {
                w.param(QStringLiteral("pImoIsn")) = r.IsnImovel;
                w.param(QStringLiteral("pCtaIsn")) = IsnContrato;
                // A contract without a date has to store a null start date, so the parameter is
                // cleared instead of receiving an invalid date.
                if (dataContrato.isNull())
                    w.param(QStringLiteral("pDatIni")).clear();
                else
                    w.param(QStringLiteral("pDatIni")) = dataContrato.toDateTime();
                w.param(QStringLiteral("pLocal")) = r.SituacaoChave;
                w.param(QStringLiteral("pQtd")) = r.QtdChaves;
                w.param(QStringLiteral("pTaxa")) = r.TaxaAdm;
            };
            if (q->eof()) {
                fgInsereComNovoIsn(QStringLiteral("IMN"), [&](int isn) {
                    PoolQuery ins;
                    ins->sql(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, IMO_ISN, CTA_ISN, IMN_DAT_INI, IMN_TIP_LOC_CHV, "
                                            "IMN_QTD_CHV, IMN_VAL_TAX_ADM) VALUES (:pImnIsn, :pImoIsn, :pCtaIsn, :pDatIni, "
                                            ":pLocal, :pQtd, :pTaxa)"));
                    ins->param(QStringLiteral("pImnIsn")) = isn;
                    valores(*ins);
                    ins->execSql();
                });
            } else {
                PoolQuery upd;
                upd->sql(QStringLiteral("UPDATE TAB_IMN SET IMO_ISN = :pImoIsn, IMN_DAT_INI = :pDatIni, CTA_ISN = :pCtaIsn, "
                                        "IMN_TIP_LOC_CHV = :pLocal, IMN_QTD_CHV = :pQtd, IMN_VAL_TAX_ADM = :pTaxa "
                                        "WHERE IMN_ISN = :pImnIsn"));
                upd->param(QStringLiteral("pImnIsn")) = q->field(QStringLiteral("IMN_ISN")).asInteger();
                valores(*upd);
                upd->execSql();
            }
            // The property's acquisition process in its contract phase now points to this contract.
            const int processo = fgLocalizaProcessoCrm(1, 2, QString::number(r.IsnImovel), 2);
            // Without such a process there is nothing to link, and the line is complete.
            if (processo > 0) {
                auto crm = fgCriaObjetoCrm();
                auto *contratos = dynamic_cast<clCRMContratos *>(crm.get());
                // A failure in any of the three steps throws, so the commit is not reached and the
                // links written for earlier lines are not kept either.
                if (!contratos || !contratos->CarregaProcesso(processo) || !contratos->VinculaContratoAdm(IsnContrato))
                    throw std::runtime_error("não foi possível vincular o processo do CRM ao contrato");
            }
        }
        fgGravaLog(fgCarimbo() + QStringLiteral(" Registro de imóveis do contrato  ") + fgPegaCodigoContratoAdm(IsnContrato)
                   + QStringLiteral(" gravado ou visualizado "));
        tx.commit();
        // Set only after the commit. From here on CarregaImoveis reads the list from the database
        // on each visit.
        m_imoveisGravados = true;
        return true;
    } catch (const std::exception &e) {
        mostraErroGravacao(e, QStringLiteral(" Erro tela fassconad linha 4521 .. "));
        return false;
    }
}

// ---- page 4 -------------------------------------------------------------------------------

bool TFR_AssConAd::CarregaImoveisExcluidos()
{
    // The result tells whether the page has anything to show; it is also false when the load fails
    // before the first line.
    lsvImoveisExcluidos->clear();
    try {
        PoolQuery q;
        q->sql(QStringLiteral(
            "SELECT IMO.*, IMX.IMX_ISN, IMX.CTA_ISN FROM TAB_IMO IMO, TAB_IMX IMX WHERE IMO.IMO_ISN = IMX.IMO_ISN AND IMX.CTA_ISN = :CTA_ISN"));
        q->param(QStringLiteral("CTA_ISN")) = IsnContrato;
        q->open();
        while (!q->eof()) {
            auto *linha = new QTreeWidgetItem(lsvImoveisExcluidos);
            linha->setText(0, enderecoLinhaAdm(*q));
            linha->setData(0, Qt::UserRole, q->field(QStringLiteral("IMO_ISN")).asInteger());
            q->next();
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando os imóveis excluídos do contrato .. ") + QString::fromUtf8(e.what()));
    }
    sbtVoltaImovel->setEnabled(m_dm && m_dm->Vivo());
    return lsvImoveisExcluidos->topLevelItemCount() > 0;
}

// Returns the property by removing its exclusion and creating a new link. Both go in one
// transaction, so the property cannot end up in neither table or in both.
void TFR_AssConAd::VoltaImovel()
{
    QTreeWidgetItem *item = lsvImoveisExcluidos->currentItem();
    if (!item)
        return;
    const int imovel = item->data(0, Qt::UserRole).toInt();
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery del;
        del->sql(QStringLiteral("DELETE FROM TAB_IMX WHERE IMO_ISN = :IMO_ISN AND CTA_ISN = :CTA_ISN"));
        del->param(QStringLiteral("IMO_ISN")) = imovel;
        del->param(QStringLiteral("CTA_ISN")) = IsnContrato;
        del->execSql();
        fgInsereComNovoIsn(QStringLiteral("IMN"), [&](int isn) {
            PoolQuery ins;
            // Only the keys and the start date are filled in. The quantity stays empty, so when
            // the list is loaded the property shows "00" keys, and GravaImoveis asks for them
            // before accepting the page.
            ins->sql(QStringLiteral(
                "INSERT INTO TAB_IMN (IMN_ISN, IMO_ISN, IMN_DAT_INI, CTA_ISN) VALUES (:IMN_ISN, :IMO_ISN, :IMN_DAT_INI, :CTA_ISN)"));
            ins->param(QStringLiteral("IMN_ISN")) = isn;
            ins->param(QStringLiteral("IMO_ISN")) = imovel;
            // A QDateTime built from a valid date and a null time is set to midnight, so the start
            // date carries no time of day.
            ins->param(QStringLiteral("IMN_DAT_INI")) = QDateTime(QDate::currentDate(), QTime());
            ins->param(QStringLiteral("CTA_ISN")) = IsnContrato;
            ins->execSql();
        });
        tx.commit();
    } catch (const std::exception &e) {
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro retornando o imóvel para a lista de imóveis .. ") + erro);
        ui::showMessage(fgTextoErroGravacaoAdm(erro), kErroPaginas, ui::Icon::Error);
        return;
    }
    delete item;
}

// ---- page 5 -------------------------------------------------------------------------------

void TFR_AssConAd::CarregaProprietarios()
{
    // Reads the database on each call, unlike CarregaImoveis, so lines that GravaProprietarios has
    // not stored are replaced.
    CarregaListaProprietarios();
    aplicaEditavelImoveis();
    bbtDadosProp->setEnabled(lsvProprietarios->currentItem() != nullptr);
}

void TFR_AssConAd::CarregaListaProprietarios()
{
    lsvProprietarios->clear();
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT PCT.PCT_ISN, PCT.PCT_PCT, PES.PES_ISN, PES.PES_NOM, PES.PES_NUM_CPF_CGC, PES.PES_TIP_COD "
                              "FROM TAB_PCT PCT, TAB_CTA CTA, TAB_PES PES WHERE PCT.CTA_ISN = CTA.CTA_ISN "
                              "AND PCT.PES_ISN = PES.PES_ISN AND PCT.CTA_ISN = :pCtaIsn ORDER BY PCT.PCT_ISN"));
        q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
        q->open();
        while (!q->eof()) {
            // The type code selects the document's mask: 0 gives the 11-digit form of a person,
            // any other value the 14-digit form of a company. For example, 12345678901 is shown as
            // 123.456.789-01.
            const QString mascara = q->field(QStringLiteral("PES_TIP_COD")).asInteger() != 0
                                        ? QStringLiteral(R"(99\.999\.999/9999-99;0;_)")
                                        : QStringLiteral(R"(999\.999\.999-99;0;_)");
            TRegPes_Int r(q->field(QStringLiteral("PCT_ISN")).asInteger(),
                          formatMaskText(mascara, q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString()),
                          q->field(QStringLiteral("PES_NOM")).asString(), q->field(QStringLiteral("PES_ISN")).asInteger());
            r.Percentual = Currency::fromDouble(q->field(QStringLiteral("PCT_PCT")).asFloat());
            auto *linha = new LinhaProprietarioContratoAdm(r);
            linha->setText(0, r.Nome);
            linha->setText(1, r.DadosComplementares ? QStringLiteral("Sim") : QStringLiteral("Não"));
            linha->setText(2, fgFormataPercentualProprietario(r.Percentual));
            linha->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            lsvProprietarios->addTopLevelItem(linha);
            q->next();
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando os proprietários do contrato .. ") + QString::fromUtf8(e.what()));
    }
    // Placed after the try block so that the total matches the lines in the list even if the load
    // stopped halfway.
    CalculaTotalPercentual();
}

// Adds the records and not the cell texts, so decimals beyond the two displayed count. Rounding
// happens once, on the sum.
void TFR_AssConAd::CalculaTotalPercentual()
{
    Currency total;
    for (int i = 0; i < lsvProprietarios->topLevelItemCount(); ++i)
        total += linhaProprietarioAdm(lsvProprietarios->topLevelItem(i))->Registro.Percentual;
    stxPercentTotal->setText(fgFormataPercentualProprietario(total));
}

// Returns no value when the user cancels, which differs from an empty text. If PerguntaPercentual
// is set it answers in place of the dialog.
std::optional<QString> TFR_AssConAd::editorPercentual(const QString &nome, const QString &atual)
{
    if (PerguntaPercentual)
        return PerguntaPercentual(nome, atual);
    TfrmEditorPercent editor(this);
    editor.DefineProprietario(nome);
    if (!atual.isEmpty())
        editor.medPercent->setText(atual);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.Percentual();
}

// The single way to set a line's percentage: record, cell and total change together. A text that
// does not parse counts as zero.
void TFR_AssConAd::DefinePercentualLinha(int linha, const QString &texto)
{
    auto *l = linhaProprietarioAdm(lsvProprietarios->topLevelItem(linha));
    if (!l)
        return;
    // Four decimals are kept; the cell shows what was typed.
    l->Registro.Percentual = Currency::parse(texto).value_or(Currency());
    l->setText(2, texto);
    CalculaTotalPercentual();
}

void TFR_AssConAd::PesquisaProprietarios()
{
    AdicionaProprietariosEnviados(escolhePessoas());
}

void TFR_AssConAd::AdicionaProprietariosEnviados(const std::vector<std::unique_ptr<TRegPes>> &pessoas)
{
    if (pessoas.empty())
        return;
    // People already listed are skipped without changing their percentage.
    for (const auto &p : pessoas) {
        bool listado = false;
        for (int i = 0; i < lsvProprietarios->topLevelItemCount() && !listado; ++i)
            listado = linhaProprietarioAdm(lsvProprietarios->topLevelItem(i))->Registro.IsnPessoa == p->PesIsn;
        if (listado)
            continue;
        // The link key is 0 because nothing is stored yet. Building the record also looks up
        // whether this person already has additional data.
        auto *linha = new LinhaProprietarioContratoAdm(TRegPes_Int(0, p->CpfCnpj, p->Nome, p->PesIsn));
        linha->setText(0, p->Nome);
        linha->setText(1, linha->Registro.DadosComplementares ? QStringLiteral("Sim") : QStringLiteral("Não"));
        linha->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        lsvProprietarios->addTopLevelItem(linha);
        const int indice = lsvProprietarios->indexOfTopLevelItem(linha);
        // The new line is already in the list, so a count of 1 means it is the only one: one
        // person sent to an empty list gets 100% without a question. If an owner with 100 is
        // listed and a second gets 50, the total shows 150 until the first is lowered.
        if (pessoas.size() == 1 && lsvProprietarios->topLevelItemCount() == 1) {
            DefinePercentualLinha(indice, QStringLiteral("100,00"));
        } else {
            const std::optional<QString> texto = editorPercentual(p->Nome, QString());
            // Cancelling the question does not cancel the owner: the line stays with 0,00, and the
            // percentage can be set later through column 2.
            DefinePercentualLinha(indice, texto ? *texto : QStringLiteral("0,00"));
        }
    }
    CalculaTotalPercentual();
    selecionaPrimeiraLinhaAdm(lsvProprietarios);
}

void TFR_AssConAd::ExcluiProprietario()
{
    QTreeWidgetItem *item = lsvProprietarios->currentItem();
    if (!item)
        return;
    // The line has to be gone before the total is added up again. The row in TAB_PCT is deleted
    // later by GravaProprietarios, which removes owners not listed.
    delete item;
    CalculaTotalPercentual();
    bbtDadosProp->setEnabled(lsvProprietarios->topLevelItemCount() > 0);
}

void TFR_AssConAd::AlteraPercentual()
{
    QTreeWidgetItem *item = lsvProprietarios->currentItem();
    if (!item)
        return;
    const TRegPes_Int &r = linhaProprietarioAdm(item)->Registro;
    const std::optional<QString> texto = editorPercentual(r.Nome, fgFormataPercentualProprietario(r.Percentual));
    // On cancel the line keeps its percentage, unlike in AdicionaProprietariosEnviados, where it
    // becomes zero.
    if (texto)
        DefinePercentualLinha(lsvProprietarios->indexOfTopLevelItem(item), *texto);
}

void TFR_AssConAd::colunaProprietariosClicada(int coluna)
{
    // Title click, double click and Ctrl+P all arrive here, so this is where a locked contract is
    // refused.
    if (coluna == 2 && m_dm && m_dm->Vivo())
        AlteraPercentual();
}

void TFR_AssConAd::DadosProprietario()
{
    QTreeWidgetItem *item = lsvProprietarios->currentItem();
    if (!item)
        return;
    const bool altera = fgVerificaPermissao(QStringLiteral("XPERMISSAOALTERACAODADOSCOMPPROP"), true);
    // The right to change is enough by itself; the right to view is asked only when that one is
    // missing.
    if (!altera && !fgVerificaPermissao(QStringLiteral("XPERMISSAOVISUALIZARDADOSCOMPPROP"), true))
        return;
    auto *linha = linhaProprietarioAdm(item);
    int proIsn = 0;
    bool temDados = false;
    try {
        // Asked again instead of using the record's flag, because the key in proIsn is needed and
        // the flag is also false after a failed lookup.
        temDados = fgVerificaProprietario(linha->Registro.IsnPessoa, proIsn);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro verificando se o proprietário possui dados complementares informados .. ")
                   + QString::fromUtf8(e.what()));
        return;
    }
    // Without stored data there is nothing to view, so a user who may not change it gets no
    // window.
    if (!temDados && !altera)
        return;
    TfrmCadParProprietario dados(this);
    dados.PesIsn = linha->Registro.IsnPessoa;
    dados.ProIsn = temDados ? proIsn : -1;
    // Operation 0 is used when there is no data yet, 1 when data exists and may be changed, and 4
    // when it may only be viewed. ProIsn is -1 in the first case.
    dados.IniciaOperacao(temDados ? (altera ? 1 : 4) : 0);
    if (dados.exec() == QDialog::Accepted) {
        linha->Registro.DadosComplementares = true;
        linha->setText(1, QStringLiteral("Sim"));
    }
}

bool TFR_AssConAd::ValidaPercentuais()
{
    // Compares the rounded text, not the exact sum. Three owners with 33.3333 add up to 99.9999,
    // shown as 100,00 and accepted; three with 33.33 give 99,99 and are refused. An empty list
    // totals 0,00 and is refused as well.
    if (stxPercentTotal->text() != QLatin1String("100,00")) {
        ui::showMessage(QStringLiteral("A soma das porcentagens dos proprietários deve ser igual a 100%"), kAtencaoPaginas,
                        ui::Icon::Error);
        return false;
    }
    return true;
}

// Replaces the stored owners by the listed ones and, on the first successful save, raises the
// contract's status from 0 to 1. Rows, status and referral points share one transaction, so they
// are kept or undone together.
bool TFR_AssConAd::GravaProprietarios()
{
    if (!m_dm || !m_dm->Vivo())
        return true;
    if (!ValidaPercentuais())
        return false;
    DataSet &c = m_dm->QR_CONAD;
    bool statusMudou = false;
    try {
        OwnedTransaction tx(DM_GER->DB);
        const int n = lsvProprietarios->topLevelItemCount();
        if (n > 0) {
            PoolQuery del;
            // Owners taken off the list go first. Those still listed keep their row and key and
            // have only the percentage updated below.
            del->sql(QStringLiteral("DELETE FROM TAB_PCT WHERE CTA_ISN = :pCtaIsn AND PES_ISN NOT IN (%1)")
                         .arg(listaParametrosAdm(QStringLiteral("pPes"), n)));
            del->param(QStringLiteral("pCtaIsn")) = IsnContrato;
            for (int i = 0; i < n; ++i)
                del->param(QStringLiteral("pPes%1").arg(i)) = linhaProprietarioAdm(lsvProprietarios->topLevelItem(i))->Registro.IsnPessoa;
            del->execSql();
            for (int i = 0; i < n; ++i) {
                TRegPes_Int &r = linhaProprietarioAdm(lsvProprietarios->topLevelItem(i))->Registro;
                PoolQuery q;
                // Decides between insert and update by person and contract, so a line that came
                // from the search is updated if the person already has a row.
                q->sql(QStringLiteral("SELECT PCT_ISN FROM TAB_PCT WHERE CTA_ISN = :pCtaIsn AND PES_ISN = :pPesIsn ORDER BY PCT_ISN"));
                q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
                q->param(QStringLiteral("pPesIsn")) = r.IsnPessoa;
                q->open();
                if (q->eof()) {
                    fgInsereComNovoIsn(QStringLiteral("PCT"), [&](int isn) {
                        PoolQuery ins;
                        ins->sql(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, PES_ISN, PCT_PCT, CTA_ISN) VALUES (:pPctIsn, "
                                                ":pPesIsn, :pPct, :pCtaIsn)"));
                        ins->param(QStringLiteral("pPctIsn")) = isn;
                        ins->param(QStringLiteral("pPesIsn")) = r.IsnPessoa;
                        ins->param(QStringLiteral("pPct")) = r.Percentual.toDouble();
                        ins->param(QStringLiteral("pCtaIsn")) = IsnContrato;
                        ins->execSql();
                    });
                } else {
                    PoolQuery upd;
                    upd->sql(QStringLiteral("UPDATE TAB_PCT SET PCT_PCT = :pPct, CTA_ISN = :pCtaIsn WHERE PCT_ISN = :pPctIsn"));
                    upd->param(QStringLiteral("pPct")) = r.Percentual.toDouble();
                    upd->param(QStringLiteral("pCtaIsn")) = IsnContrato;
                    upd->param(QStringLiteral("pPctIsn")) = q->field(QStringLiteral("PCT_ISN")).asInteger();
                    upd->execSql();
                }
            }
        }
        // A null status also converts to 0, hence the second test: only a status really stored as
        // 0 is raised. On later saves it is no longer 0, so the event and the points are not
        // repeated.
        if (c.value(QStringLiteral("CTA_STA")).toInt() == 0 && !c.value(QStringLiteral("CTA_STA")).isNull()) {
            if (c.state() == DataSet::State::Browse)
                c.edit();
            c.setValue(QStringLiteral("CTA_STA"), 1);
            // Set before post(), so that a failure of the post itself is also undone in the
            // handler below.
            statusMudou = true;
            c.post();
            fgGravaEvento(4023,
                          QStringLiteral("Status do Ctr. de Adm. Nº") + c.value(QStringLiteral("CTA_DES")).toString()
                              + QStringLiteral(" mudou para \"Proposta\""),
                          gPesIsnUsuario, 0, 4, IsnContrato);
            const int indicador = c.value(QStringLiteral("PES_ISN_IND")).toInt();
            // Points are generated only if the contract names a referrer. A refusal throws, which
            // also gives up the owners and the status written above.
            if (indicador > 0
                && !fgGeraPontosIndicacao(indicador, IsnContrato, 1, c.value(QStringLiteral("CTA_TIP_CON")).toInt(), 1))
                throw std::runtime_error("não foi possível gerar a pontuação do indicador");
        }
        fgGravaLog(fgCarimbo() + QStringLiteral(" Registro de proprietarios do contrato  ") + fgPegaCodigoContratoAdm(IsnContrato)
                   + QStringLiteral(" gravado ou visualizado"));
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction restores the tables but not the dataset in memory, which would still
        // show status 1 and make the next save skip the status change.
        if (statusMudou) {
            // The row goes back to what the database holds after the rollback.
            if (c.state() != DataSet::State::Browse)
                c.cancel();
            c.close();
            c.param(QStringLiteral("CTA_ISN")) = IsnContrato;
            c.open();
        }
        mostraErroGravacao(e, QStringLiteral(" erro fassconad linha 4708 .. "));
        return false;
    }
}
