/*
 * Flattens the tree's group records into a list of rows and prints them through three detail
 * bands, one for each kind of row. QckCondominio fills m_linhas and then builds the bands, whose
 * functions read the row at m_atual through this object; the report moves m_atual by the function
 * given to setRows. The object must therefore outlive the use of the report it returns. The
 * options dialog creates it, sets the two flags and opens the preview, all in one click.
 */
#include "properties/groupsearch/group_report.h"

#include "core/dialogs/logo.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/ui/radio_group.h"
#include "properties/groupsearch/group_search.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>
#include <QVBoxLayout>

// The kind of a band's line; named for this report alone (its Linha is a member type).
enum class TipoLinhaRelatorioCondominio { Grupo, Unidade, Isencao };

// One band of the report: a group, a unit or an exemption with its place among its peers.
struct TFrmrelatorioCondominio::Linha
{
    TipoLinhaRelatorioCondominio tipo = TipoLinhaRelatorioCondominio::Grupo;
    QString texto;
    bool primeira = false;   // a group's first unit, a unit's first exemption
    bool ultima = false;     // a unit's last exemption
};

TFrmrelatorioCondominio::TFrmrelatorioCondominio(const QTreeWidget *arvore) : m_arvore(arvore) {}

// Defined here, where Linha is complete: the header only declares it, and destroying the vector
// m_linhas needs the full type.
TFrmrelatorioCondominio::~TFrmrelatorioCondominio() = default;

report::Report &TFrmrelatorioCondominio::QckCondominio()
{
    // The rows in tree order: each group, its units, each unit's exemptions.
    m_linhas.clear();
    // Without a tree the list stays empty, and the report is built with no rows.
    for (int i = 0; m_arvore && i < m_arvore->topLevelItemCount(); ++i) {
        const TRegCondominio *grupo = fgGrupoDoNo(m_arvore->topLevelItem(i));
        if (!grupo)
            continue;
        m_linhas.push_back({TipoLinhaRelatorioCondominio::Grupo, grupo->Descricao});
        bool primeiraUnidade = true;
        for (const auto &unidade : grupo->Imoveis) {
            if (unidade->Excluido)
                continue;
            m_linhas.push_back({TipoLinhaRelatorioCondominio::Unidade, unidade->TextoUnidade(), primeiraUnidade});
            primeiraUnidade = false;
            // The marked exemptions are left out before the flags are set, so that first and last
            // refer to rows really listed. With three exemptions of which the first is marked, two
            // remain: k = 0 gets primeira, and k = 1 gets ultima because 1 + 1 == 2.
            std::vector<const TRegEncargo *> isencoes;
            for (const auto &isencao : unidade->Isencoes)
                if (!isencao->Excluido)
                    isencoes.push_back(isencao.get());
            for (size_t k = 0; k < isencoes.size(); ++k)
                m_linhas.push_back({TipoLinhaRelatorioCondominio::Isencao, isencoes[k]->Descricao, k == 0, k + 1 == isencoes.size()});
        }
    }

    // A second call replaces the report, so a reference returned by an earlier call is no longer
    // valid.
    m_relatorio = std::make_unique<report::Report>();
    report::Report &r = *m_relatorio;
    r.title = QStringLiteral("Relatório de Condomínios");
    r.margins = {10, 10, 10, 10};
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.printIfEmpty = true;

    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    auto &cab = r.addBand(report::BandType::PageHeader, 22);
    cab.addImage({0, 0, 30, 15}, logo.picture, logo.stretch);
    QFont fonteTitulo(QStringLiteral("Arial"), 12, QFont::Bold);
    cab.addSystem({35, 3, 120, 7}, report::SystemData::ReportTitle).font = fonteTitulo;
    cab.addSystem({120, 10, 70, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
                  Qt::AlignRight | Qt::AlignVCenter);
    cab.addLine({0, 17, 190, 0});

    // Looks the row up when it is called, not when the bands are built. The bands capture this
    // function by value, since the local is gone once the method returns.
    const auto atual = [this]() -> const Linha & { return m_linhas[size_t(m_atual)]; };
    // A row has one kind, so at most one of the three beforePrint conditions holds for it.
    auto &bndCondominio = r.addBand(report::BandType::Detail, 7);
    bndCondominio.beforePrint = [=] { return atual().tipo == TipoLinhaRelatorioCondominio::Grupo; };
    QFont fonteGrupo(QStringLiteral("Arial"), 9, QFont::Bold);
    fonteGrupo.setUnderline(true);
    bndCondominio.addExpression({0, 1, 190, 5}, [=] { return atual().texto; }).font = fonteGrupo;

    auto &bndImovel = r.addBand(report::BandType::Detail, 5);
    // The flag is read through this each time the condition runs, so it counts as it stands while
    // the report prints.
    bndImovel.beforePrint = [=, this] { return ImprimeImoveis && atual().tipo == TipoLinhaRelatorioCondominio::Unidade; };
    bndImovel.addLabel({5, 0, 4, 5}, QStringLiteral("·"));
    bndImovel.addExpression({10, 0, 180, 5}, [=] { return atual().texto; });

    auto &bndEncargo = r.addBand(report::BandType::Detail, 5);
    // This tests ImprimeEncargos alone: set without ImprimeImoveis, it would let exemptions
    // through with no unit above them. btnImprimirClick sets both for its last option.
    bndEncargo.beforePrint = [=, this] { return ImprimeEncargos && atual().tipo == TipoLinhaRelatorioCondominio::Isencao; };
    QFont fonteTituloEncargo(QStringLiteral("Arial"), 8);
    fonteTituloEncargo.setUnderline(true);
    // An expression rather than a label, as the words stand only beside a unit's first exemption;
    // the later ones get an empty text there.
    bndEncargo.addExpression({10, 0, 20, 5}, [=] {
        return atual().primeira ? QStringLiteral("Isento de :") : QString();
    }).font = fonteTituloEncargo;
    bndEncargo.addLabel({31, 0, 4, 5}, QStringLiteral("·"));
    QFont fonteEncargo(QStringLiteral("Arial"), 8);
    fonteEncargo.setItalic(true);
    bndEncargo.addExpression({35, 0, 155, 5}, [=] { return atual().texto; }).font = fonteEncargo;

    auto &rodape = r.addBand(report::BandType::PageFooter, 8);
    rodape.addLine({0, 1, 190, 0});
    rodape.addSystem({150, 2, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página "),
                     Qt::AlignRight | Qt::AlignVCenter);

    // Has to come after m_linhas is filled, as the row count is taken now. The first function ties
    // the report's row number to atual().
    r.setRows(int(m_linhas.size()), [this](int i) { m_atual = i; }, [](const QString &) { return QString(); });
    return r;
}

TFrmparametrosimpressaocondominios::TFrmparametrosimpressaocondominios(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("Frmparametrosimpressaocondominios"));
    setWindowTitle(QStringLiteral("Parâmetros de impressão de Condomínio"));
    auto *v = new QVBoxLayout(this);
    RgpParametros = new RadioGroup(QString(), this);
    RgpParametros->setObjectName(QStringLiteral("RgpParametros"));
    // The order is part of the logic: btnImprimirClick turns the index into the two flags.
    RgpParametros->setItems({QStringLiteral("Lista de Condomínios"), QStringLiteral("Lista de Condomínios com os Imóveis"),
                             QStringLiteral("Lista de Condomínios com os Imóveis e respectivos encargos")});
    RgpParametros->setItemIndex(0);
    v->addWidget(RgpParametros);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setToolTip(QStringLiteral("Imprimir Relatório de Condomínios"));
    btnImprimir->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar Impressão de Condomínios"));
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmparametrosimpressaocondominios::btnImprimirClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmparametrosimpressaocondominios::btnImprimirClick()
{
    // A tree set by the caller wins; otherwise the open search window's is used, and with neither
    // the report has no rows.
    const QTreeWidget *arvore = Arvore;
    if (!arvore && frmConsultaCondominio)
        arvore = frmConsultaCondominio->trvCondominios;
    try {
        TFrmrelatorioCondominio relatorio(arvore);
        // Index 0 sets neither flag, 1 sets ImprimeImoveis, and 2 sets both.
        const int opcao = RgpParametros->itemIndex();
        relatorio.ImprimeImoveis = opcao >= 1;
        relatorio.ImprimeEncargos = opcao == 2;
        relatorio.QckCondominio().preview(this);
    } catch (const std::exception &e) {
        // The exception ends here, since Qt does not support exceptions that leave a slot.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
}
