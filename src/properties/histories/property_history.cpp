/*
 * Builds the dated history of one property from its contract and suspension rows and shows it in a
 * dialog that can open a line's contract. A union query supplies the rows; fgMontaOcorrencias
 * turns a row into up to two lines, takes their texts from the two rule functions and sorts them.
 * FormActivate keeps the lines in m_ocorrencias and gives each list row its index there, so the
 * list and the vector must be filled together. The menu and the editor reach the chosen line
 * through that index. m_listado stops later activations from listing again.
 */
#include "properties/histories/property_history.h"

#include "core/nodes/node_classes.h"
#include "core/services/codes.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "properties/histories/history_window_parts.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These two values must match the literals selected as TIPOCONTRATO in the query: 1 for TAB_IMN, 2
// for TAB_UNC and TAB_SUS. If one side changes alone, the lines fall through to empty texts.
constexpr int kAdministracao = 1;
constexpr int kLocacaoVenda = 2;

// The list row's line, by its index in the lines.
constexpr int kPapelLinha = Qt::UserRole + 1;

} // namespace

// Decides by contract type, then suspension, then purpose. Suspension rows also carry type 2 but
// have purpose -1, so they must be caught before the purpose tests. With type 2, purpose Locacao
// and parent 7 the text is the renegotiation one; with parent 0 it is the plain start.
QString fgTextoInicioOcorrencia(int tipoContrato, int finalidade, int contratoPai, bool suspensao, int ocorrencia)
{
    const bool renegociacao = contratoPai >= 1;
    if (tipoContrato == kAdministracao)
        return renegociacao ? QStringLiteral("Início de Renegociacao de Contrato de Administração")
                            : QStringLiteral("Início de Contrato de Administração");
    if (tipoContrato != kLocacaoVenda)
        return {};
    // Here the code is the movement type from SUS_TIP_MOV. A code other than 1 or 2 gives an empty
    // text, yet fgMontaOcorrencias still lists the line.
    if (suspensao) {
        if (ocorrencia == 1)
            return QStringLiteral("Suspenso");
        if (ocorrencia == 2)
            return QStringLiteral("Reativado");
        return {};
    }
    if (finalidade == codes::natureza_contrato::Locacao)
        return renegociacao ? QStringLiteral("Início de Renegociação de Contrato de Locação")
                            : QStringLiteral("Início de Contrato de Locação");
    if (finalidade == codes::natureza_contrato::Venda)
        return renegociacao ? QStringLiteral("Início de Renegociação de Contrato de Venda")
                            : QStringLiteral("Início de Contrato de Venda");
    return {};
}

QString fgTextoFimOcorrencia(int tipoContrato, int finalidade, int ocorrencia)
{
    // Code 4 has one text for all contracts, so it is settled before the split by type.
    // Administration contracts pass whatever their purpose; the others need a known one.
    if (ocorrencia == 4 && (tipoContrato == kAdministracao || finalidade == codes::natureza_contrato::Locacao
                            || finalidade == codes::natureza_contrato::Venda))
        return QStringLiteral("Imóvel renegociado");
    if (tipoContrato == kAdministracao)
        return ocorrencia == 5 || ocorrencia == 6 ? QStringLiteral("Imóvel retirado") : QString();
    if (tipoContrato != kLocacaoVenda)
        return {};
    if (finalidade == codes::natureza_contrato::Locacao)
        return ocorrencia == 5 || ocorrencia == 6 ? QStringLiteral("Imóvel devolvido") : QString();
    // A sale tells 5 (returned) from 6 (paid off), whereas a lease gives both the same text.
    if (finalidade == codes::natureza_contrato::Venda) {
        if (ocorrencia == 5)
            return QStringLiteral("Imóvel devolvido");
        if (ocorrencia == 6)
            return QStringLiteral("Imóvel quitado");
    }
    return {};
}

// A contract row with DATA 10/01/2020, DATAFIM 10/01/2021 and OCORRENCIA 5 gives two lines, a
// start and an end. A row with neither DATA nor OCORRENCIA gives none, and a suspension row gives
// at most one. The number of lines can therefore differ from the number of rows.
std::vector<TRegOcorrencia> fgMontaOcorrencias(DataSet &q)
{
    std::vector<TRegOcorrencia> linhas;
    const auto inteiro = [&q](const char *campo) { return q.value(QLatin1String(campo)).toInt(); };
    // toInt() turns a null into 0, so null has to be asked for separately where it decides whether
    // a line exists.
    const auto nulo = [&q](const char *campo) { return q.value(QLatin1String(campo)).isNull(); };
    for (q.first(); !q.eof(); q.next()) {
        TRegOcorrencia base;
        base.Codigo = inteiro("CODIGO");
        base.Imovel = inteiro("IMOVEL");
        base.Contrato = inteiro("CONTRATO");
        base.ContratoPai = inteiro("PAI");
        base.DescContrato = q.text(QStringLiteral("DESC_CONTRATO"));
        base.Finalidade = inteiro("FINALIDADE");
        base.TipoContrato = inteiro("TIPOCONTRATO");
        base.Suspensao = inteiro("SUSPENSAO") == 1;
        const int ocorrencia = inteiro("OCORRENCIA");
        if (!nulo("DATA")) {
            TRegOcorrencia inicio = base;
            inicio.Data = q.value(QStringLiteral("DATA")).toDateTime();
            // On a contract row OCORRENCIA tells how the contract ended, so the start line carries
            // 0. On a suspension row it is the movement itself and chooses the text.
            inicio.Ocorrencia = base.Suspensao ? ocorrencia : 0;
            inicio.Descricao = fgTextoInicioOcorrencia(base.TipoContrato, base.Finalidade, base.ContratoPai,
                                                       base.Suspensao, inicio.Ocorrencia);
            linhas.push_back(std::move(inicio));
        }
        // The occurrence code, not DATAFIM, decides that there is an end line; with a null DATAFIM
        // the line has no date and is shown with a blank one. Suspension rows are left out because
        // their code was already used above, and they would otherwise be listed twice.
        if (!nulo("OCORRENCIA") && !base.Suspensao) {
            TRegOcorrencia fim = base;
            fim.Data = q.value(QStringLiteral("DATAFIM")).toDateTime();
            fim.Ocorrencia = ocorrencia;
            fim.Descricao = fgTextoFimOcorrencia(base.TipoContrato, base.Finalidade, ocorrencia);
            linhas.push_back(std::move(fim));
        }
    }
    // Earlier first; a line without a date goes first, as an empty date sorts.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TRegOcorrencia &a, const TRegOcorrencia &b) {
        // Two lines without a date compare false both ways and so count as equal, which keeps this
        // a valid strict ordering for std::stable_sort.
        if (!a.Data.isValid() || !b.Data.isValid())
            return !a.Data.isValid() && b.Data.isValid();
        return a.Data < b.Data;
    });
    return linhas;
}

TfrmHistoricoImovel::TfrmHistoricoImovel(QWidget *parent) : QDialog(parent), qryOcorrencias(QStringLiteral("VELMARO"))
{
    setObjectName(QStringLiteral("frmHistoricoImovel"));
    setWindowTitle(QStringLiteral("Histórico de imóvel"));

    qryOcorrencias.setObjectName(QStringLiteral("qryOcorrencias"));
    // The union takes its column names from the first select, so the other two must keep the same
    // column order. The left joins keep a property's row even when its contract is not found: DATA
    // is then null and no start line is made, but an end line still can be. The suspension part
    // fills the contract columns with 0, an empty text and -1, which match no contract rule.
    qryOcorrencias.sql(QStringLiteral(
        "Select IMN.IMN_ISN as CODIGO, IMN.IMO_ISN as IMOVEL, IMN.CTA_ISN as CONTRATO, CTA.CTA_DAT as DATA, "
        "CTA.CTA_DES as DESC_CONTRATO, CTA.CTA_TIP_CON as FINALIDADE, CTA.CTA_ISN_NEG as PAI, "
        "IMN.IMN_DAT_FIM as DATAFIM, IMN.IMN_TIP_OCOR as OCORRENCIA, 0 as SUSPENSAO, 1 as TIPOCONTRATO "
        "from TAB_IMN IMN left join TAB_CTA CTA on CTA.CTA_ISN = IMN.CTA_ISN "
        "where IMN.IMO_ISN = :pImovel "
        "union all "
        "Select UNC.UNC_ISN, UNC.IMO_ISN, UNC.CON_ISN, CON.CON_DAT_PRO, CON.CON_NOM, CON.TCN_ISN, CON.CON_ISN_PAI, "
        "UNC.UNC_DAT_FIM, UNC.UNC_TIP_OCOR, 0, 2 "
        "from TAB_UNC UNC left join TAB_CON CON on CON.CON_ISN = UNC.CON_ISN "
        "where UNC.IMO_ISN = :pImovel "
        "union all "
        "Select 0, SUS.IMO_ISN, 0, SUS.SUS_DAT_MOV, '', -1, 0, null, SUS.SUS_TIP_MOV, 1, 2 "
        "from TAB_SUS SUS "
        "where SUS.IMO_ISN = :pImovel "
        "order by DATA, TIPOCONTRATO, OCORRENCIA"));
    // The names here must agree with the aliases in the query and with the names
    // fgMontaOcorrencias reads.
    struct Campo { const char *nome; FieldType tipo; };
    static const Campo campos[] = {
        {"CODIGO", FieldType::Integer},       {"IMOVEL", FieldType::Integer},   {"CONTRATO", FieldType::Integer},
        {"DATA", FieldType::DateTime},        {"DESC_CONTRATO", FieldType::String}, {"FINALIDADE", FieldType::Integer},
        {"PAI", FieldType::Integer},          {"DATAFIM", FieldType::DateTime}, {"OCORRENCIA", FieldType::Integer},
        {"SUSPENSAO", FieldType::Integer},    {"TIPOCONTRATO", FieldType::Integer},
    };
    for (const Campo &c : campos)
        qryOcorrencias.addField(QLatin1String(c.nome), c.tipo);

    QGroupBox *grbImovel = fgCaixaImovelHistorico(this, stxDescImo);

    lsvOcorrencias = new QTreeWidget(this);
    lsvOcorrencias->setObjectName(QStringLiteral("lsvOcorrencias"));
    lsvOcorrencias->setRootIsDecorated(false);
    lsvOcorrencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvOcorrencias->setHeaderLabels(
        {QStringLiteral(" Data Ocorrência"), QStringLiteral("Descrição da Ocorrência"), QStringLiteral("Nº Contrato")});
    lsvOcorrencias->setColumnWidth(0, 120);
    lsvOcorrencias->setColumnWidth(1, 380);
    lsvOcorrencias->header()->setStretchLastSection(true);
    lsvOcorrencias->setContextMenuPolicy(Qt::CustomContextMenu);

    ppmOcorrencias = new QMenu(this);
    ppmOcorrencias->setObjectName(QStringLiteral("ppmOcorrencias"));
    mniEditarContrato = ppmOcorrencias->addAction(QStringLiteral("&Editar contrato"));
    mniEditarContrato->setObjectName(QStringLiteral("mniEditarContrato"));
    connect(mniEditarContrato, &QAction::triggered, this, &TfrmHistoricoImovel::EditarContrato);
    // The action is refreshed before the menu opens because the selection can change while the
    // current item stays the same. The point arrives in viewport coordinates, hence the mapping
    // through viewport().
    connect(lsvOcorrencias, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        atualizaMenu();
        ppmOcorrencias->popup(lsvOcorrencias->viewport()->mapToGlobal(p));
    });
    connect(lsvOcorrencias, &QTreeWidget::currentItemChanged, this, [this] { atualizaMenu(); });

    bbtOk = fgBotaoOkHistorico(this);
    QHBoxLayout *rodape = fgRodapeHistorico(this, stxTotal, {bbtOk});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbImovel);
    layout->addWidget(lsvOcorrencias, 1);
    layout->addLayout(rodape);
    resize(680, 400);
}

TfrmHistoricoImovel::~TfrmHistoricoImovel() = default;

void TfrmHistoricoImovel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmHistoricoImovel::FormActivate()
{
    stxDescImo->setText(DescricaoImovel);
    // Coming back from a contract's editor lists nothing again.
    if (m_listado)
        return;
    try {
        // IsnImovel is read when the query is opened, so it must be set before the first show;
        // changing it later does not change the list. After an error m_listado stays false, and
        // the next activation tries again.
        if (!qryOcorrencias.active()) {
            qryOcorrencias.param(QStringLiteral("pImovel")) = IsnImovel;
            qryOcorrencias.open();
        }
        if (qryOcorrencias.isEmpty()) {
            // Set before the message, so that an activation caused by closing the message box does
            // not show it a second time.
            m_listado = true;
            fgMostraMensagem(QStringLiteral("Não existem ocorrências geradas para o imóvel em questão !!"),
                             QStringLiteral("Atenção !!"), 1);
            // The close waits for the event loop. This runs inside showEvent, and exec() starts
            // its loop after the show, so done() called directly would come before there is a loop
            // to end.
            QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
            return;
        }
        m_ocorrencias = fgMontaOcorrencias(qryOcorrencias);
    } catch (const std::exception &e) {
        fgMostraErroHistorico(e);
        return;
    }
    m_listado = true;
    // Padded with zeros to four digits: 7 lines show as 0007, and 12345 would show whole.
    stxTotal->setText(QStringLiteral("%1").arg(m_ocorrencias.size(), 4, 10, QLatin1Char('0')));
    lsvOcorrencias->clear();
    for (size_t i = 0; i < m_ocorrencias.size(); ++i) {
        const TRegOcorrencia &o = m_ocorrencias[i];
        auto *item = new QTreeWidgetItem(lsvOcorrencias);
        item->setText(0, o.Data.isValid() ? o.Data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        item->setText(1, o.Descricao);
        item->setText(2, o.DescContrato);
        item->setData(0, kPapelLinha, int(i));
    }
    atualizaMenu();
}

// Asks for an item that is both current and selected, since Qt can keep a current item after the
// selection is cleared. The pointer goes into m_ocorrencias and is valid until that vector is
// refilled; the const_cast lets EditarContrato store the node in the line.
TRegOcorrencia *TfrmHistoricoImovel::selecionada() const
{
    const QTreeWidgetItem *item = lsvOcorrencias->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    const int i = item->data(0, kPapelLinha).toInt();
    if (i < 0 || i >= int(m_ocorrencias.size()))
        return nullptr;
    return const_cast<TRegOcorrencia *>(&m_ocorrencias[size_t(i)]);
}

void TfrmHistoricoImovel::atualizaMenu()
{
    // A suspension line has no contract to open.
    const TRegOcorrencia *o = selecionada();
    // Without a selection the action stays enabled, so that EditarContrato can answer with its
    // message asking for one.
    mniEditarContrato->setEnabled(!o || (!o->Suspensao && o->Contrato > 0));
}

void TfrmHistoricoImovel::EditarContrato()
{
    TRegOcorrencia *o = selecionada();
    if (!o) {
        fgMostraMensagem(QStringLiteral("Selecione uma ocorrência !!"), QStringLiteral("Atenção !!"), 3);
        return;
    }
    if (o->Suspensao || o->Contrato <= 0)
        return;
    try {
        // The node is made on the first request and kept in the line, so a second opening reuses
        // it. The start and end lines of one contract each hold their own node.
        if (!o->No) {
            // The two node classes keep the renegotiated contract under different members, so the
            // shared Isn and Descricao are set after the branch.
            if (o->TipoContrato == kAdministracao) {
                auto no = std::make_shared<clContratoAd>();
                no->Tipo = o->Finalidade;
                no->ContratoRenegociado = o->ContratoPai;
                o->No = no;
            } else {
                auto no = std::make_shared<clContrato>();
                no->Tipo = o->Finalidade;
                no->ContratoPai = o->ContratoPai;
                o->No = no;
            }
            o->No->Isn = o->Contrato;
            o->No->Descricao = o->DescContrato;
        }
        o->No->AbreCadastro(0);
    } catch (const std::exception &e) {
        fgMostraErroHistorico(e);
    }
}
