/*
 * Shows one administration contract in a dialog, checks that it may be approved and sends the
 * approval or the renegotiation to the contract operations. The constructor only builds the
 * widgets; every show event reloads the data of the contract named by IsnContrato, so the caller
 * sets that key before showing the window. CarregaDados also keeps the number of property rows,
 * the number of owner rows and the CTA_ISN_NEG value, which the approval uses later without
 * reading them again. The approve button runs Aprova, which wraps aprovaContrato in an error
 * handler; that one calls ValidaAprovacao, asks about the inspection and picks the operation.
 */
#include "admincontracts/approval/admin_approval_summary.h"

#include "contracts/approvals/admin_contract_operations.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/query.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Only the value 1 reads "Sim"; any other number, 0 or 2 alike, reads "Não". The query must be
// open and standing on a row.
QString simNaoResumoAdm(const Query &q, const char *coluna)
{
    return q.field(QLatin1String(coluna)).asInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Builds one framed value box whose text the user can select and copy with the mouse. The label is
// a child of pai, which deletes it. The object name makes it reachable through findChild.
QLabel *valorResumoAdm(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::StyledPanel);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(90);
    return l;
}

// Builds a flat read-only grid, owned by pai, that selects whole rows.
QTreeWidget *gradeResumoAdm(QWidget *pai, const char *nome, const QStringList &colunas)
{
    auto *g = new QTreeWidget(pai);
    g->setObjectName(QLatin1String(nome));
    g->setHeaderLabels(colunas);
    g->setRootIsDecorated(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The first column takes the free width. The stretch of the last section, which a tree header
    // has on by default, must go off, or the second column would grow as well instead of keeping
    // the width CarregaDados fits to its contents.
    g->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->header()->setStretchLastSection(false);
    return g;
}

} // namespace

TfrmResumoContratoAdm::TfrmResumoContratoAdm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResumoContratoAdm"));
    setWindowTitle(QStringLiteral("Aprovação de Contrato de Administração"));
    auto *raiz = new QVBoxLayout(this);
    lbCabecalho = new QLabel(QStringLiteral("Confira os Dados Abaixo e clique no botão Aprovar"), this);
    lbCabecalho->setObjectName(QStringLiteral("lbCabecalho"));
    QFont f = lbCabecalho->font();
    f.setBold(true);
    lbCabecalho->setFont(f);
    raiz->addWidget(lbCabecalho);

    pgcResumo = new QTabWidget(this);
    pgcResumo->setObjectName(QStringLiteral("pgcResumo"));
    auto *gerais = new QWidget(pgcResumo);
    gerais->setObjectName(QStringLiteral("tsDadosGerais"));
    auto *g = new QGridLayout(gerais);
    dbtCodigo = valorResumoAdm(gerais, "dbtCodigo");
    dbtData = valorResumoAdm(gerais, "dbtData");
    dbtDiaPrestacao = valorResumoAdm(gerais, "dbtDiaPrestacao");
    dbtTaxaAdm = valorResumoAdm(gerais, "dbtTaxaAdm");
    dbtComissaoExtra = valorResumoAdm(gerais, "dbtComissaoExtra");
    dbtParcelasExtra = valorResumoAdm(gerais, "dbtParcelasExtra");
    dbtGarantiaAluguel = valorResumoAdm(gerais, "dbtGarantiaAluguel");
    dbtComissaoSobreEncargos = valorResumoAdm(gerais, "dbtComissaoSobreEncargos");
    dbtGarantiaEncargos = valorResumoAdm(gerais, "dbtGarantiaEncargos");
    dbtPlacasPelaAdm = valorResumoAdm(gerais, "dbtPlacasPelaAdm");
    dbtComissaoSobreVistoria = valorResumoAdm(gerais, "dbtComissaoSobreVistoria");
    dbtGarantiaRestauracao = valorResumoAdm(gerais, "dbtGarantiaRestauracao");
    dbtObservacoes = valorResumoAdm(gerais, "dbtObservacoes");
    dbtObservacoes->setWordWrap(true);
    dbtObservacoes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dbtObservacoes->setMinimumHeight(60);
    // The captions are narrow literals with accented letters, hence the explicit UTF-8 decoding.
    const auto rotulo = [gerais](const char *texto) { return new QLabel(QString::fromUtf8(texto), gerais); };
    // l is the current grid row. It moves on only in the call that places the last cell of a row,
    // so a new field has to keep its l++ there, or the cells after it land on top of others or one
    // row too low.
    int l = 0;
    g->addWidget(rotulo("Código do Contrato:"), l, 0);
    g->addWidget(dbtCodigo, l, 1);
    g->addWidget(rotulo("Data do Contrato:"), l, 2);
    g->addWidget(dbtData, l++, 3);
    g->addWidget(rotulo("Dia Prestação de Contas:"), l, 0);
    g->addWidget(dbtDiaPrestacao, l, 1);
    g->addWidget(rotulo("Taxa de Administração:"), l, 2);
    g->addWidget(dbtTaxaAdm, l++, 3);
    g->addWidget(rotulo("Comissão Extra:"), l, 0);
    // The extra commission and its number of instalments share one row, so their layout spans
    // columns 1 to 3.
    auto *extra = new QHBoxLayout;
    extra->addWidget(dbtComissaoExtra);
    extra->addWidget(dbtParcelasExtra);
    extra->addWidget(new QLabel(QStringLiteral("% da parcela"), gerais));
    g->addLayout(extra, l++, 1, 1, 3);
    g->addWidget(rotulo("Garantia de Aluguel?"), l, 0);
    g->addWidget(dbtGarantiaAluguel, l, 1);
    g->addWidget(rotulo("Comissão sobre encargos?"), l, 2);
    g->addWidget(dbtComissaoSobreEncargos, l++, 3);
    g->addWidget(rotulo("Garantia de encargos?"), l, 0);
    g->addWidget(dbtGarantiaEncargos, l, 1);
    g->addWidget(rotulo("Placas por Conta da Adm?"), l, 2);
    g->addWidget(dbtPlacasPelaAdm, l++, 3);
    g->addWidget(rotulo("Comissão sobre Vistoria?"), l, 0);
    g->addWidget(dbtComissaoSobreVistoria, l, 1);
    g->addWidget(rotulo("Garantia de Restauração?"), l, 2);
    g->addWidget(dbtGarantiaRestauracao, l++, 3);
    g->addWidget(rotulo("Observações gerais:"), l++, 0, 1, 4);
    g->addWidget(dbtObservacoes, l++, 0, 1, 4);
    // After eight rows, 0 to 7, l is 8: an empty row that takes the spare height and keeps the
    // fields together at the top.
    g->setRowStretch(l, 1);
    pgcResumo->addTab(gerais, QStringLiteral("Dados Gerais"));

    dbgImoveis = gradeResumoAdm(pgcResumo, "dbgImoveis", {QStringLiteral("   Endereço"), QStringLiteral("Taxa de Adm (%)")});
    pgcResumo->addTab(dbgImoveis, QStringLiteral("Imóveis"));
    dbgProprietarios =
        gradeResumoAdm(pgcResumo, "dbgProprietarios", {QStringLiteral("Proprietário"), QStringLiteral("Percentual")});
    pgcResumo->addTab(dbgProprietarios, QStringLiteral("Proprietários"));
    raiz->addWidget(pgcResumo, 1);

    auto *barra = new QHBoxLayout;
    ckbDispensarVistoria = new QCheckBox(QStringLiteral("Dispensar Vistoria para os Imóveis"), this);
    ckbDispensarVistoria->setObjectName(QStringLiteral("ckbDispensarVistoria"));
    barra->addWidget(ckbDispensarVistoria);
    barra->addStretch();
    bbtAprovar = new QPushButton(QStringLiteral("&Aprovar"), this);
    bbtAprovar->setObjectName(QStringLiteral("bbtAprovar"));
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off on both
    // buttons, Enter neither approves nor cancels by accident.
    bbtAprovar->setAutoDefault(false);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setAutoDefault(false);
    barra->addWidget(bbtAprovar);
    barra->addWidget(bbtCancelar);
    raiz->addLayout(barra);
    connect(bbtAprovar, &QPushButton::clicked, this, &TfrmResumoContratoAdm::Aprova);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 460);
}

TfrmResumoContratoAdm::~TfrmResumoContratoAdm() = default;

// Unticks the waiver and reads the contract again at each show, so a dialog object used for a
// second contract carries over neither the choice nor the counts of the first.
void TfrmResumoContratoAdm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ckbDispensarVistoria->setChecked(false);
    CarregaDados();
}

// Fills both grids and the general page with four statements run one after the other on the same
// pooled query, each closed before the next text is set. It writes nothing to the database.
void TfrmResumoContratoAdm::CarregaDados()
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT * FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
    q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
    q->open();
    dbtCodigo->setText(q->field(QStringLiteral("CTA_DES")).asString());
    const QDateTime data = q->field(QStringLiteral("CTA_DAT")).asDateTime();
    // A null date leaves the box empty instead of showing a formatted default date.
    dbtData->setText(q->field(QStringLiteral("CTA_DAT")).isNull() ? QString()
                                                                   : formatDateTime(QStringLiteral("dd/mm/yyyy"), data));
    dbtDiaPrestacao->setText(q->field(QStringLiteral("CTA_NUM_DIA")).asString());
    dbtTaxaAdm->setText(formatCurr(QStringLiteral("##0.00\"%\""), q->field(QStringLiteral("CTA_VAL_COM_ALU")).asCurrency()));
    dbtGarantiaAluguel->setText(simNaoResumoAdm(*q, "CTA_TIP_ALU"));
    dbtComissaoSobreEncargos->setText(simNaoResumoAdm(*q, "CTA_TIP_COM_ENC"));
    dbtGarantiaEncargos->setText(simNaoResumoAdm(*q, "CTA_TIP_ENC"));
    dbtPlacasPelaAdm->setText(simNaoResumoAdm(*q, "CTA_TIP_DEB_PLA"));
    dbtComissaoSobreVistoria->setText(simNaoResumoAdm(*q, "CTA_TIP_COM_VIS"));
    dbtGarantiaRestauracao->setText(simNaoResumoAdm(*q, "CTA_TIP_RES"));
    dbtObservacoes->setText(q->field(QStringLiteral("CTA_OBS")).asString());
    // Kept for aprovaContrato: a value above 0 makes the approval a renegotiation.
    m_ctaIsnNeg = q->field(QStringLiteral("CTA_ISN_NEG")).asInteger();
    q->close();

    // Just the first TAB_CEX row, in CEX_ISN order, is shown; a contract without one leaves both
    // boxes empty.
    q->sql(QStringLiteral("SELECT CEX_VAL, CEX_NUM_PAR FROM TAB_CEX WHERE CTA_ISN = :pCtaIsn ORDER BY CEX_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
    q->open();
    dbtComissaoExtra->setText(q->eof() ? QString() : currToStr(q->field(QStringLiteral("CEX_VAL")).asCurrency()));
    dbtParcelasExtra->setText(q->eof() ? QString() : q->field(QStringLiteral("CEX_NUM_PAR")).asString());
    q->close();

    dbgImoveis->clear();
    // The left join keeps a property that has no type row, so it is still listed and counted.
    q->sql(QStringLiteral("SELECT TIM.TIM_DES, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, IMO.IMO_DES_BAI, "
                          "IMN.IMN_VAL_TAX_ADM FROM TAB_IMO IMO INNER JOIN TAB_IMN IMN ON IMN.IMO_ISN = IMO.IMO_ISN "
                          "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN WHERE IMN.CTA_ISN = :pCtaIsn "
                          "ORDER BY IMN.IMN_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
    q->open();
    m_imoveis = 0;
    for (; !q->eof(); q->next()) {
        const auto t = [&q](const char *c) { return q->field(QLatin1String(c)).asString(); };
        // Joins type, street, number, complement and district: "Casa", "Rua A", "10", "Ap 2" and
        // "Centro" give "Casa Rua A, 10 Ap 2 Centro". An empty part leaves its separator in place.
        const QString endereco = t("TIM_DES") + u' ' + t("IMO_DES_LOG") + QStringLiteral(", ") + t("IMO_NUM_END") + u' '
                                 + t("IMO_DES_COM") + u' ' + t("IMO_DES_BAI");
        auto *item = new QTreeWidgetItem(dbgImoveis, {endereco, formatCurr(QStringLiteral("##0.00"), q->field(QStringLiteral("IMN_VAL_TAX_ADM")).asCurrency())});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ++m_imoveis;
    }
    q->close();

    dbgProprietarios->clear();
    // The rows come from the shares in TAB_PCT; with left joins, a share whose person row is not
    // found still appears, with its percentage, and counts as an owner.
    q->sql(QStringLiteral("SELECT PES.PES_NOM, PCT.PCT_PCT, PRO.PRO_ISN FROM TAB_PCT PCT "
                          "LEFT JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN "
                          "LEFT JOIN TAB_PRO PRO ON PRO.PES_ISN = PCT.PES_ISN WHERE PCT.CTA_ISN = :pCtaIsn "
                          "ORDER BY PCT.PCT_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
    q->open();
    m_proprietarios = 0;
    for (; !q->eof(); q->next()) {
        auto *item = new QTreeWidgetItem(
            dbgProprietarios, {q->field(QStringLiteral("PES_NOM")).asString(),
                               formatFloat(QStringLiteral("#0.00%"), q->field(QStringLiteral("PCT_PCT")).asFloat())});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ++m_proprietarios;
    }
    q->close();
    // Done after the filling, because the width is measured from the items present at the time of
    // the call.
    for (QTreeWidget *grade : {dbgImoveis, dbgProprietarios})
        grade->resizeColumnToContents(1);
}

// Returns true when nothing forbids the approval, and shows a message for each obstacle it
// reports. It relies on the counts left by CarregaDados, so the window must have been shown for
// this contract first. The contract date, in contrast, is read again from the database.
bool TfrmResumoContratoAdm::ValidaAprovacao()
{
    bool ok = true;
    QDate dataContrato;
    {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CTA_DAT FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
        q->open();
        if (!q->eof() && !q->field(QStringLiteral("CTA_DAT")).isNull())
            dataContrato = q->field(QStringLiteral("CTA_DAT")).asDateTime().date();
        q->close();
    }
    // One chain, so at most one of these three messages appears: no owner, then no property, then
    // a date in the future. A contract dated today passes, one dated tomorrow does not, and one
    // without a date skips the date test. The statement below runs even when one of these has
    // failed, so a second message may follow.
    if (m_proprietarios == 0) {
        fgMostraMensagem(QStringLiteral("O contrato não pode ser aprovado porque não possui nenhum proprietário cadastrado."),
                         QStringLiteral("Atenção"), 3);
        ok = false;
    } else if (m_imoveis == 0) {
        fgMostraMensagem(QStringLiteral("O contrato não pode ser aprovado porque não possui nenhum imóvel cadastrado"),
                         QStringLiteral("Atenção"), 3);
        ok = false;
    } else if (dataContrato.isValid() && dataContrato > fgPegaDataServidor()) {
        fgMostraMensagem(QStringLiteral("O contrato não pode ser aprovado porque a Data do Contrato\n"
                                        "deve ser menor ou igual a data corrente"),
                         QStringLiteral("Atenção"), 3);
        ok = false;
    }

    PoolQuery q;
    // Looks for entries dated on or after the contract date that belong both to one of its owners
    // and to one of its properties, and whose REP row has status 3 or 5 or REP_TIP_BLQ 1. One such
    // row is enough to refuse; the earliest gives the number shown.
    q->sql(QStringLiteral("SELECT REP.REP_NUM FROM TAB_PTC PTC "
                          "INNER JOIN TAB_CCO CCO ON CCO.CCO_ISN = PTC.CCO_ISN_DES "
                          "INNER JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN "
                          "WHERE PTC.PTC_DAT >= :pData "
                          "AND PTC.PES_ISN IN (SELECT PCT.PES_ISN FROM TAB_PCT PCT WHERE PCT.CTA_ISN = :pCtaPct) "
                          "AND PTC.IMO_ISN IN (SELECT IMN.IMO_ISN FROM TAB_IMN IMN WHERE IMN.CTA_ISN = :pCtaImn) "
                          "AND (REP.REP_STA = 5 OR REP.REP_STA = 3 OR REP.REP_TIP_BLQ = 1) "
                          "ORDER BY PTC.PTC_DAT, PTC.PTC_ISN"));
    // Without a contract date the search starts at day zero of the Delphi calendar, so in practice
    // no entry is left out for its date.
    q->param(QStringLiteral("pData")) = QDateTime(dataContrato.isValid() ? dataContrato : QDate(1899, 12, 30), QTime(0, 0));
    q->param(QStringLiteral("pCtaPct")) = IsnContrato;
    q->param(QStringLiteral("pCtaImn")) = IsnContrato;
    q->open();
    if (!q->eof() && q->field(QStringLiteral("REP_NUM")).asInteger() > 0) {
        // Copied before the query closes, since the message needs the number afterwards.
        const QString numero = q->field(QStringLiteral("REP_NUM")).asString();
        q->close();
        fgMostraMensagem(QStringLiteral("A PC Nº ") + numero + QStringLiteral(" deve estar quitada, bloqueada ou enviada e \n"
                                                                              "seria afetada por este processo !!"),
                         QStringLiteral("Operação cancelada !!"), 4);
        ok = false;
    }
    q->close();
    return ok;
}

// Receives what aprovaContrato lets through, chiefly errors thrown by the approval operations;
// errors of the validation are already handled inside it.
void TfrmResumoContratoAdm::Aprova()
{
    // No error leaves the click: a lost connection or a time-out is logged and shown, and
    // the window stays as it was, usable.
    try {
        aprovaContrato();
    } catch (const std::exception &e) {
        fgNotificaFalhaOperacao(QStringLiteral("Erro na Aprovação do Contrato"), e);
    }
}

// Ends in one of three ways: closed as Accepted, closed as Rejected, or still open when the user
// declines the question. Accepted does not prove an approval, because a refused validation closes
// with it too.
void TfrmResumoContratoAdm::aprovaContrato()
{
    bool valido = false;
    try {
        valido = ValidaAprovacao();
    } catch (const std::exception &e) {
        // An exception leaves valido false, so a check that could not finish counts as a refusal
        // and nothing is approved.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    if (!valido) {
        done(QDialog::Accepted);   // the caller searches again; nothing was written
        return;
    }
    const bool dispensa = ckbDispensarVistoria->isChecked();
    // The question appears only when the waiver is not ticked. Declining it shows how to waive the
    // inspection and returns without closing, so the user can tick the box and press the button
    // again.
    if (!dispensa
        && !fgMostraPergunta(QStringLiteral("Deseja realmente aprovar contrato sem dispensar a vistoria dos imóveis?"),
                             QStringLiteral("Atenção !!"), 2, 1)) {
        fgMostraMensagem(QStringLiteral("marque a caixa \"dispensar vistoria para os imóveis\""
                                        " e clique novamente no botão de aprovação !"),
                         QStringLiteral("Atenção !!"), 1);
        return;
    }
    // With m_ctaIsnNeg at 0 the contract goes to fgAprovaContratoAdm; with 57, say, it goes to
    // fgAprovaRenegociacaoCta. Both receive the waiver choice, and each closes the window as
    // Accepted only if it returns true.
    if (m_ctaIsnNeg <= 0) {
        if (fgAprovaContratoAdm(IsnContrato, dispensa, QString())) {
            fgMostraMensagem(QStringLiteral("Contrato aprovado com sucesso !!!\n"
                                            "Altere As Informações Complementares do(s) Proprietário(s) se Necessário"),
                             QStringLiteral("Atenção !!"), 1);
            done(QDialog::Accepted);
            return;
        }
    } else if (fgAprovaRenegociacaoCta(IsnContrato, dispensa, QString(), QString())) {
        fgMostraMensagem(QStringLiteral("Renegociação aprovada."), QStringLiteral("Atenção"), 1);
        done(QDialog::Accepted);
        return;
    }
    // Reached when the chosen operation returned false. One that throws skips this and goes to the
    // handler in Aprova, which leaves the window open.
    fgNotificaEvento(QStringLiteral("Erro na Aprovação do Contrato"));
    done(QDialog::Rejected);
}
