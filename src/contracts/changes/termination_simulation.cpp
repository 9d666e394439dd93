/*
 * Simulates the fine for ending a rent contract early, for one property and one date at a time,
 * and only displays the outcome. The caller copies the contract into the dialog first, because the
 * property query and the title text both read it, then sets the date, loads the properties and
 * runs the dialog. Each list row carries an index into a vector of property objects owned by the
 * dialog, and that index leads from the selected row to the key used in the calculation. The list
 * and the vector must therefore be cleared and filled together.
 */
#include "contracts/changes/termination_simulation.h"

#include "contracts/settlement/rescission_fine.h"
#include "core/contracts/current_rent.h"
#include "core/dates/dates.h"
#include "core/dialogs/wait_window.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds one framed, read-only result field. The parent owns the label, and the minimum width
// keeps short values such as "SIM" from shrinking the frame.
QLabel *resultadoSimulacao(const char *nome, const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

TfrmsimulacaoRescisao::TfrmsimulacaoRescisao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmsimulacaoRescisao"));
    setWindowTitle(QStringLiteral("Simulação de Cálculo de Rescisão"));

    auto *lblContrato = new QLabel(QStringLiteral("Contrato:"), this);
    stxContrato = new QLabel(this);
    stxContrato->setObjectName(QStringLiteral("stxContrato"));
    stxContrato->setFrameShape(QFrame::StyledPanel);

    grbImoveis = new QGroupBox(QStringLiteral("Imóveis do contrato - Escolha um imóvel para Cálculo"), this);
    grbImoveis->setObjectName(QStringLiteral("grbImoveis"));
    lsvImoveis = new QTreeWidget(grbImoveis);
    lsvImoveis->setObjectName(QStringLiteral("lsvImoveis"));
    lsvImoveis->setRootIsDecorated(false);
    lsvImoveis->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most can be selected, which lets ImovelSelecionado take the first selected item
    // without looking further.
    lsvImoveis->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvImoveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvImoveis->setHeaderLabels({QStringLiteral("Endereço"), QStringLiteral("Aluguel Atual    ")});
    lsvImoveis->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lsvImoveis->setColumnWidth(0, 400);
    lsvImoveis->setColumnWidth(1, 100);
    // The address takes the room the rent leaves; the window widens to the longest address.
    lsvImoveis->header()->setStretchLastSection(false);
    lsvImoveis->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Fixed keeps the rent column at the 100 pixels set above, a width AjustaLarguraEnderecos adds
    // to the longest address.
    lsvImoveis->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    auto *gi = new QVBoxLayout(grbImoveis);
    gi->addWidget(lsvImoveis);

    auto *lblData = new QLabel(QStringLiteral("Informe uma data para rescisão:"), this);
    medDatarescisao = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medDatarescisao->setObjectName(QStringLiteral("medDatarescisao"));
    medDatarescisao->setMaximumWidth(100);
    // The dialog itself filters the edit's key and focus events, in eventFilter, so no subclass of
    // the edit is needed.
    medDatarescisao->installEventFilter(this);
    lblData->setBuddy(medDatarescisao);

    auto *grbResultado = new QGroupBox(QStringLiteral("Resultado"), this);
    grbResultado->setObjectName(QStringLiteral("grbResultado"));
    // Placeholder for results that have not been calculated yet.
    const QString vazio = QStringLiteral("________");
    stxIncideMulta = resultadoSimulacao("stxIncideMulta", vazio, grbResultado);
    stxDtUltimaParc = resultadoSimulacao("stxDtUltimaParc", vazio, grbResultado);
    stxQtdDias = resultadoSimulacao("stxQtdDias", vazio, grbResultado);
    stxUltimodiaMes = resultadoSimulacao("stxUltimodiaMes", vazio, grbResultado);
    auto *gr = new QGridLayout(grbResultado);
    gr->addWidget(new QLabel(QStringLiteral("Incide Multa ?"), grbResultado), 0, 0);
    gr->addWidget(stxIncideMulta, 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Ultima parcela"), grbResultado), 0, 2);
    gr->addWidget(stxDtUltimaParc, 0, 3);
    gr->addWidget(new QLabel(QStringLiteral("Prazo Fim Contrato"), grbResultado), 1, 0);
    gr->addWidget(stxQtdDias, 1, 1);
    gr->addWidget(new QLabel(QStringLiteral("Qtd dias Mês Rescisão"), grbResultado), 1, 2);
    gr->addWidget(stxUltimodiaMes, 1, 3);
    auto *grbValor = new QGroupBox(QStringLiteral("O Valor calculado foi de:"), grbResultado);
    grbValor->setObjectName(QStringLiteral("grbValor"));
    stxValor = resultadoSimulacao("stxValor", QStringLiteral("0,00"), grbValor);
    stxValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *gv = new QVBoxLayout(grbValor);
    gv->addWidget(stxValor);
    gr->addWidget(grbValor, 2, 0, 1, 4);

    bbtCalcular = new QPushButton(QStringLiteral("Calcular Rescisão"), this);
    bbtCalcular->setObjectName(QStringLiteral("bbtCalcular"));
    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    // Neither button reacts to Enter pressed in the date edit, so a half-typed date does not start
    // a calculation.
    bbtCalcular->setAutoDefault(false);
    bbtFechar->setAutoDefault(false);

    auto *topo = new QHBoxLayout;
    topo->addWidget(lblContrato);
    topo->addWidget(stxContrato, 1);
    auto *data = new QHBoxLayout;
    data->addWidget(lblData);
    data->addWidget(medDatarescisao);
    data->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtCalcular);
    botoes->addWidget(bbtFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(grbImoveis, 1);
    v->addLayout(data);
    v->addWidget(grbResultado);
    v->addLayout(botoes);
    setTabOrder(lsvImoveis, medDatarescisao);
    setTabOrder(medDatarescisao, bbtCalcular);
    setTabOrder(bbtCalcular, bbtFechar);
    resize(560, 470);

    connect(bbtCalcular, &QPushButton::clicked, this, &TfrmsimulacaoRescisao::Calcular);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmsimulacaoRescisao::~TfrmsimulacaoRescisao() = default;

// The description is read at showing time, so Contrato must be assigned before exec; assigning it
// later leaves the old text in the label.
void TfrmsimulacaoRescisao::showEvent(QShowEvent *event)
{
    QString descricao;
    Contrato.PegaDescricao(descricao);
    stxContrato->setText(descricao);
    QDialog::showEvent(event);
}

// Returning true swallows a key before the edit sees it. A typed "a" or "/" is printable and not a
// digit, so it is dropped; "5" passes. Arrows carry no text, and backspace and Tab carry
// unprintable characters, so they pass as well.
bool TfrmsimulacaoRescisao::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == medDatarescisao) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            const QString t = k->text();
            // Digits and backspace are typed; keys that move or leave the edit pass.
            if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The check runs as the focus leaves, and the event still goes on to the edit, which
            // needs it to finish losing the focus.
            fgValidaDataEditOpcional(medDatarescisao);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reads the contract's properties, builds one object and one row for each, and leaves the last row
// selected. It can be called again, since both containers are emptied first. An error is only
// logged: the rows added before it stay, and the window is still fitted to them.
void TfrmsimulacaoRescisao::CarregaImoveis()
{
    lsvImoveis->clear();
    // Frees the property objects, so a pointer obtained earlier from ImovelSelecionado must not be
    // used after this.
    m_imoveis.clear();
    try {
        // Read once, so all the rents are worked out for the same day even if midnight passes
        // during the loop.
        const QDate hoje = fgPegaDataServidor();
        PoolQuery q;
        // The left joins keep a property that lacks a type, a street type or a current contract.
        // CON_ISN_ATU comes from the property's own contract link, which may differ from the
        // contract being simulated; the alias keeps it apart from the CON_ISN that IMO.* already
        // brings.
        q->sql(QStringLiteral("Select IMO.*, TIM.TIM_DES, LOG.LOG_DES_TIP, CAT.CON_ISN AS CON_ISN_ATU, CAT.CON_NOM AS CON_NOM_ATU "
                              "from TAB_UNC UNC Inner Join TAB_IMO IMO on (IMO.IMO_ISN = UNC.IMO_ISN) "
                              "Left Join TAB_TIM TIM on (TIM.TIM_ISN = IMO.TIM_ISN) "
                              "Left Join TAB_LOG LOG on (LOG.LOG_ISN = IMO.LOG_ISN) "
                              "Left Join TAB_CON CAT on (CAT.CON_ISN = IMO.CON_ISN) "
                              "Where UNC.CON_ISN = :CON_ISN Order by IMO.IMO_DES_LOG, TIM.TIM_DES"));
        q->param(QStringLiteral("CON_ISN")) = Contrato.Isn;
        q->open();
        for (; !q->eof(); q->next()) {
            auto imovel = std::make_unique<clImovel>();
            imovel->Isn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            imovel->Complemento = q->field(QStringLiteral("IMO_DES_COM")).asString();
            imovel->Descricao = imovel->Complemento;
            imovel->Tipo = q->field(QStringLiteral("IMO_TIP")).asInteger();
            imovel->TipoImovel = q->field(QStringLiteral("TIM_DES")).asString();
            imovel->Status = q->field(QStringLiteral("IMO_STA")).asInteger();
            imovel->Suspenso = q->field(QStringLiteral("IMO_TIP_SUS")).asInteger();
            imovel->ValorVenda = q->field(QStringLiteral("IMO_VAL_VEN")).asCurrency();
            imovel->ValorAluguel = q->field(QStringLiteral("IMO_VAL_ALU")).asCurrency();
            imovel->Area = q->field(QStringLiteral("IMO_VAL_ARE")).asCurrency();
            imovel->Logradouro = q->field(QStringLiteral("IMO_DES_LOG")).asString();
            imovel->TipoLogradouro = q->field(QStringLiteral("LOG_DES_TIP")).asString();
            imovel->Numero = q->field(QStringLiteral("IMO_NUM_END")).asString();
            imovel->Bairro = q->field(QStringLiteral("IMO_DES_BAI")).asString();
            imovel->CodigoEspecial = q->field(QStringLiteral("IMO_COD_ESP")).asString();
            imovel->Contrato = q->field(QStringLiteral("CON_ISN_ATU")).asInteger();
            QString descricao;
            // Called once the fields are filled, because the row's text comes from the object and
            // not straight from the query.
            imovel->PegaDescricao(descricao);
            auto *item = new QTreeWidgetItem(lsvImoveis);
            item->setText(0, descricao);
            // The tooltip gives the whole address when the screen is too narrow for the column to
            // show it.
            item->setToolTip(0, descricao);
            item->setText(1, formatCurr(QStringLiteral("#,##0.00"), fgCalculaAluguelAtual(imovel->Isn, true, hoje)));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            // The index is taken before the push, so the first property gets 0 and the row matches
            // its place in the vector. Sorting or erasing the vector later would break this link;
            // sorting the rows would not, as each keeps its own index.
            item->setData(0, Qt::UserRole, int(m_imoveis.size()));
            m_imoveis.push_back(std::move(imovel));
            // In single selection mode this also selects the row, so each pass moves the selection
            // on and Calcular has a property ready without a click.
            lsvImoveis->setCurrentItem(item);
        }
        q->close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Problemas Na Sincronização de Datas !!! ") + QString::fromUtf8(e.what()));
    }
    AjustaLarguraEnderecos();
}

// Only ever widens the window; one that is already wide enough, or was enlarged by the user, is
// left alone.
void TfrmsimulacaoRescisao::AjustaLarguraEnderecos()
{
    // Widen the window until the longest address fits beside the rent, within the screen:
    // the width the layout asks for when the list must hold both columns whole.
    const int endereco = std::max(400, static_cast<QAbstractItemView *>(lsvImoveis)->sizeHintForColumn(0));
    // For example, an address of 520, the rent's 100, a frame of 1 on each side and a scroll bar
    // of 15 give 520 + 100 + 2 + 15 = 637. The scroll bar is counted even when hidden, so its
    // appearance does not cut the address.
    const int lista = endereco + lsvImoveis->columnWidth(1) + 2 * lsvImoveis->frameWidth()
                      + lsvImoveis->verticalScrollBar()->sizeHint().width();
    const int minimo = lsvImoveis->minimumWidth();
    // The minimum is raised just long enough for the layout to work out the window's width with
    // margins included, then put back, so the user can still make the window narrower afterwards.
    lsvImoveis->setMinimumWidth(lista);
    int largura = sizeHint().width();
    lsvImoveis->setMinimumWidth(minimo);
    if (const QScreen *tela = screen())
        largura = std::min(largura, tela->availableGeometry().width());
    if (largura > width())
        resize(largura, height());
}

// The vector keeps ownership, so the pointer lasts only until the next CarregaImoveis or the end
// of the dialog. The range test turns an index that matches no property into nullptr.
const clImovel *TfrmsimulacaoRescisao::ImovelSelecionado() const
{
    const QList<QTreeWidgetItem *> selecionados = lsvImoveis->selectedItems();
    if (selecionados.isEmpty())
        return nullptr;
    const int i = selecionados.first()->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < int(m_imoveis.size()) ? m_imoveis[size_t(i)].get() : nullptr;
}

void TfrmsimulacaoRescisao::Calcular()
{
    // Checked before the wait window opens, so this message is not shown on top of it.
    const clImovel *imovel = ImovelSelecionado();
    if (!imovel) {
        fgMostraMensagem(QStringLiteral("Selecione um imóvel da lista !!"), QStringLiteral("Atenção !!"), 3);
        return;
    }
    fgMostraProcessando();
    // Closes the wait window on every way out after this point: the invalid date, the normal end
    // and an exception from the calculation. Pending events are processed first, so the new
    // results can be painted before the window goes away.
    struct FechaEspera
    {
        ~FechaEspera()
        {
            QCoreApplication::processEvents();
            fgFechaProcessando();
        }
    } fecha;
    const QString texto = medDatarescisao->text();
    // Parsed strictly: "31/02/2024" or a partly filled mask gives an invalid date and is refused
    // with the text as typed. This test stands on its own and does not rely on the check made when
    // the edit loses the focus.
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        fgMostraMensagem(QStringLiteral("'") + texto + QStringLiteral("' não é uma data válida"), QStringLiteral("Erro"), 3);
        return;
    }
    Currency soma;
    bool incide = false;
    QDate ultima;
    double dias = 0;
    int diasMes = 0;
    // The keys and the date go in; whether the fine applies, the last instalment's date and the
    // day counts come back through the arguments. They start from neutral values, and `incide`
    // decides how the outcome is displayed.
    const Currency multa = fgCalculaMultaRescisoria(Contrato.Isn, imovel->Isn, soma, data, incide, ultima, dias, diasMes);
    if (incide) {
        stxIncideMulta->setText(QStringLiteral("SIM"));
        stxDtUltimaParc->setText(ultima.toString(QStringLiteral("dd/MM/yyyy")));
        stxQtdDias->setText(fgFormataZerosEsquerda(dias, 3));
        stxUltimodiaMes->setText(fgFormataZerosEsquerda(diasMes, 2));
        stxValor->setText(formatCurr(QStringLiteral("#,##0.00"), multa));
    } else {
        stxIncideMulta->setText(QStringLiteral("NÃO"));
    }
}

// Blocks until the dialog is closed. The dialog lives on the stack and holds its own copy of the
// contract, so the caller's object is not touched.
void fgAbreSimulacaoRescisao(QWidget *dono, const clContrato &contrato)
{
    TfrmsimulacaoRescisao simulacao(dono);
    simulacao.Contrato = contrato;
    simulacao.medDatarescisao->setText(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    // Must follow the assignment of Contrato, whose key selects the properties. Running it before
    // exec also means the window is already widened when it first appears.
    simulacao.CarregaImoveis();
    simulacao.exec();
}
