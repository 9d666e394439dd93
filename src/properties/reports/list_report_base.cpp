/*
 * Connects a window's list to the report engine, which asks for a row and a field and gets the
 * text straight from the list item. The constructor sets the page, an heir calls Cabecalho for
 * header and footer, and Prepara binds the rows. Contador carries the current row between the two
 * callbacks.
 */
#include "properties/reports/list_report_base.h"

#include <QTreeWidget>

TfrmRelModeloSimplificado::TfrmRelModeloSimplificado()
{
    qrpRelatorio.pageSize = QPageSize(QPageSize::A4);
    qrpRelatorio.orientation = QPageLayout::Portrait;
    qrpRelatorio.font = QFont(QStringLiteral("Arial"), 8);
}

TfrmRelModeloSimplificado::~TfrmRelModeloSimplificado() = default;

QFont TfrmRelModeloSimplificado::Negrito(int pontos)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(true);
    return f;
}

double TfrmRelModeloSimplificado::Largura() const
{
    // The size is that of the upright sheet, so landscape takes the height: 297 mm instead of 210
    // for A4, before the margins come off.
    const QSizeF papel = qrpRelatorio.pageSize.size(QPageSize::Millimeter);
    const double largura = qrpRelatorio.orientation == QPageLayout::Landscape ? papel.height() : papel.width();
    return largura - qrpRelatorio.margins.left() - qrpRelatorio.margins.right();
}

report::Band &TfrmRelModeloSimplificado::Cabecalho(double altura)
{
    auto &b = qrpRelatorio.addBand(report::BandType::PageHeader, altura);
    const double largura = Largura();
    // Holds the logo's place and must stay the first element, because Prepara fills elements[0].
    b.addImage({0, 0, 30, 15}, QImage(), false);
    b.addSystem({35, 2, largura - 100, 8}, report::SystemData::ReportTitle).font = Negrito(12);
    b.addSystem({largura - 60, 2, 60, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
                Qt::AlignRight | Qt::AlignVCenter);
    // Kept while more bands are added, so it relies on qrpRelatorio not moving its bands.
    m_cabecalho = &b;
    auto &rodape = qrpRelatorio.addBand(report::BandType::PageFooter, 6);
    rodape.addLine({0, 0.5, largura, 0});
    rodape.addSystem({largura - 40, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página "),
                     Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

int TfrmRelModeloSimplificado::NumeroLinhas() const
{
    return Lista ? Lista->topLevelItemCount() : 0;
}

QString TfrmRelModeloSimplificado::TextoCampo(const QTreeWidgetItem *item, const QString &campo) const
{
    // Field "2" reads column 2; a name that is not a number gives an empty text.
    bool ok = false;
    const int coluna = campo.toInt(&ok);
    return ok ? item->text(coluna) : QString();
}

void TfrmRelModeloSimplificado::Prepara()
{
    fgCarregaLogomarca(qriLogo, 0);
    if (m_cabecalho && !m_cabecalho->elements.isEmpty()) {
        m_cabecalho->elements[0].image = qriLogo.picture;
        m_cabecalho->elements[0].stretch = qriLogo.stretch;
    }
    Contador = 0;
    // The row count is taken now, so Lista must be set and filled before this call.
    qrpRelatorio.setRows(
        NumeroLinhas(), [this](int i) { Contador = i; },
        [this](const QString &campo) {
            const QTreeWidgetItem *item = Lista && TemDados() ? Lista->topLevelItem(Contador) : nullptr;
            return item ? TextoCampo(item, campo) : QString();
        });
}

report::PageModel TfrmRelModeloSimplificado::Paginas()
{
    Prepara();
    return qrpRelatorio.layout();
}
