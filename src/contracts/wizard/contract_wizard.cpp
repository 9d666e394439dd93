#include "contracts/wizard/contract_wizard.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/format/number_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TFRASSCONLV::TFRASSCONLV(QWidget *parent) : MdiChildWindow(parent)
{
    setObjectName(QStringLiteral("FRASSCONLV"));
    setWindowTitle(QStringLiteral("Contrato de Locação/Venda"));
    auto *layout = new QVBoxLayout(this);
    NB_ASS = new QTabWidget(this);
    NB_ASS->setObjectName(QStringLiteral("NB_ASS"));
    NB_ASS->tabBar()->hide();   // the pages are walked with the buttons
    for (const char *pagina : {"Geral", "Inquilinos / Compradores", "Imóveis", "Imóveis excluídos",
                               "DiferencaNegociacoes", "DadosFianca", "ResponsabilidadeEncargos",
                               "Parâmetros Financeiros", "Parcelas Aluguel", "Geração de contrato", "Resumo"}) {
        auto *p = new QWidget(NB_ASS);
        NB_ASS->addTab(p, QString::fromUtf8(pagina));
    }
    stxValorTotalImo = new QLabel(NB_ASS->widget(2));
    stxValorTotalImo->setObjectName(QStringLiteral("stxValorTotalImo"));
    layout->addWidget(NB_ASS, 1);
    auto *botoes = new QHBoxLayout;
    const auto botao = [&](QPushButton *&b, const char *nome, const char *texto) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
    };
    botoes->addStretch();
    botao(BT_ANT, "BT_ANT", "< &Anterior");
    botao(BT_PRO, "BT_PRO", "&Gravar >");
    botao(BT_GRV, "BT_GRV", "G&ravar e Sair");
    botao(BT_SAI, "BT_SAI", "&Sair sem Gravar");
    layout->addLayout(botoes);
    connect(BT_PRO, &QPushButton::clicked, this, &TFRASSCONLV::BT_PROClick);
    connect(BT_ANT, &QPushButton::clicked, this, &TFRASSCONLV::BT_ANTClick);
    connect(BT_GRV, &QPushButton::clicked, this, &TFRASSCONLV::BT_GRVClick);
    connect(BT_SAI, &QPushButton::clicked, this, &TFRASSCONLV::BT_SAIClick);

    IsnContrato = -1;
    gNumeracaoIncrementada = false;
    FRASSCONLV = this;
    AtualizaBotoes();
}

TFRASSCONLV::~TFRASSCONLV()
{
    if (FRASSCONLV == this)
        FRASSCONLV = nullptr;
}

void TFRASSCONLV::AtivaPagina(int pagina)
{
    if (pagina >= 0 && pagina < NB_ASS->count())
        NB_ASS->setCurrentIndex(pagina);
}

bool TFRASSCONLV::GravaPagina()
{
    return true;
}

void TFRASSCONLV::NavegaPagina(int direcao)
{
    const int atual = NB_ASS->currentIndex();
    NB_ASS->setCurrentIndex(direcao == 0 ? std::min(atual + 1, NB_ASS->count() - 1) : std::max(atual - 1, 0));
}

void TFRASSCONLV::CarregaPagina() {}

void TFRASSCONLV::AtualizaBotoes()
{
    const int pagina = NB_ASS->currentIndex();
    BT_PRO->setEnabled(pagina < NB_ASS->count() - 1);
    BT_ANT->setEnabled(pagina > 0);
}

void TFRASSCONLV::BT_PROClick()
{
    if (!GravaPagina())
        return;
    NavegaPagina(0);
    CarregaPagina();
    AtualizaBotoes();
}

void TFRASSCONLV::BT_ANTClick()
{
    if (NB_ASS->currentIndex() <= 0)
        return;
    NavegaPagina(1);
    CarregaPagina();
    AtualizaBotoes();
}

void TFRASSCONLV::BT_GRVClick()
{
    if (GravaPagina())
        close();
}

void TFRASSCONLV::BT_SAIClick()
{
    close();
}

void TFRASSCONLV::FormActivate()
{
    CarregaPagina();
    AtualizaBotoes();
}

void TFRASSCONLV::CalculaValorTotalImoveis()
{
    Currency total;
    Currency liquido;
    for (const TRegImoEx &i : Imoveis) {
        total = total + i.Valor;
        liquido = liquido + i.Valor - i.Desconto - i.DescontoPontualidade;
    }
    gValorTotalImoveis = total;
    stxValorTotalImo->setText(QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,###,##0.00"), liquido));
}

bool TFRASSCONLV::VerificaGarantiaImovel(const TRegImoEx &imovel)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CTA.CTA_TIP_ALU FROM TAB_IMO IMO INNER JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN"
                          " WHERE IMO.IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pImoIsn")) = imovel.ImoIsn;
    q->open();
    if (q->eof()) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Não existe contrato de adm para o imóvel .. ")
                   + QString::number(imovel.ImoIsn));
        return false;
    }
    return q->field(QStringLiteral("CTA_TIP_ALU")).asInteger() == 1;
}

void TFRASSCONLV::ExcluiFiadores()
{
    PoolQuery q;
    q->sql(QStringLiteral("Delete From TAB_FIA Where CON_ISN = :pConIsn "));
    q->param(QStringLiteral("pConIsn")) = IsnContrato;
    q->execSql();
}
