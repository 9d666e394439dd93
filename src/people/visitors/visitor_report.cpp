/*
 * Lays out an A4 listing in millimetres and lets a report engine fill it from a query result that
 * the caller owns. The constructor builds every band at once: page header, one detail line for
 * each row, summary and page footer. Texts known only after construction go in as functions
 * reading the public strings, so a caller first builds the object, then sets the strings and loads
 * the logo, and last previews it.
 */
#include "people/visitors/visitor_report.h"

namespace {

// Left edges in mm, shared by the header titles and the detail fields so both stay aligned. Each
// width comes from the next edge less a 2 mm gap: the name gets 80 - 0 - 2 = 78, the phone 112 -
// 80 - 2 = 30, and the address runs to the right margin.
constexpr double kColunaNome = 0;
constexpr double kColunaFone = 80;
constexpr double kColunaEndereco = 112;

} // namespace

TRe_LocClp::TRe_LocClp(DataSet *resultado)
{
    RR_REL.title = QStringLiteral("Relatório de Visitantes");
    RR_REL.pageSize = QPageSize(QPageSize::A4);
    // Printable width: the page less both side margins. Right-aligned items are placed back from
    // it, so a change of margins moves them along.
    const double largura =
        RR_REL.pageSize.size(QPageSize::Millimeter).width() - RR_REL.margins.left() - RR_REL.margins.right();
    QFont negrito = RR_REL.font;
    negrito.setBold(true);
    QFont titulo(QStringLiteral("Arial"), 12);
    titulo.setBold(true);

    m_cabecalho = &RR_REL.addBand(report::BandType::PageHeader, 40);
    auto &cab = *m_cabecalho;
    cab.addSystem({35, 2, largura - 70, 8}, report::SystemData::ReportTitle, QString(), Qt::AlignCenter).font = titulo;
    cab.addLabel({largura - 45, 0, 20, 5}, QStringLiteral("Impresso em:"), Qt::AlignRight | Qt::AlignVCenter);
    cab.addSystem({largura - 24, 0, 24, 5}, report::SystemData::Date, QString(), Qt::AlignRight | Qt::AlignVCenter);
    cab.addLabel({35, 14, 32, 5}, QStringLiteral("Tipo de Propaganda:")).font = negrito;
    // Read through this when the header is printed, since the string is still empty here; the
    // object must therefore stay at its address while RR_REL is in use.
    cab.addExpression({68, 14, largura - 68, 5}, [this] { return qrlbTipoProp; });
    cab.addLabel({35, 20, 32, 5}, QStringLiteral("Cadastrado entre:")).font = negrito;
    cab.addExpression({68, 20, largura - 68, 5}, [this] { return qrlbCadastradoEm; });
    cab.addLine({0, 28, largura, 0});
    for (const auto &[x, texto] : {std::pair{kColunaNome, "Nome"}, std::pair{kColunaFone, "Fone"},
                                   std::pair{kColunaEndereco, "Endereço"}})
        cab.addLabel({x, 30, 40, 5}, QString::fromUtf8(texto)).font = negrito;
    cab.addLine({0, 36, largura, 0});

    auto &detalhe = RR_REL.addBand(report::BandType::Detail, 5);
    detalhe.addField({kColunaNome, 0, kColunaFone - kColunaNome - 2, 5}, QStringLiteral("CLP_NOM"));
    detalhe.addField({kColunaFone, 0, kColunaEndereco - kColunaFone - 2, 5}, QStringLiteral("Fone"));
    detalhe.addField({kColunaEndereco, 0, largura - kColunaEndereco, 5}, QStringLiteral("CLP_DES_END"));

    auto &resumo = RR_REL.addBand(report::BandType::Summary, 8);
    resumo.addLine({0, 1, largura, 0});
    resumo.addLabel({0, 2, 40, 5}, QStringLiteral("TOTAL DE REGISTROS:")).font = negrito;
    // The total is the text the caller put in qrlbTotalReg; the report does no counting of its
    // own.
    resumo.addExpression({41, 2, 30, 5}, [this] { return qrlbTotalReg; }).font = negrito;

    auto &rodape = RR_REL.addBand(report::BandType::PageFooter, 6);
    rodape.addSystem({largura - 40, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página "),
                     Qt::AlignRight | Qt::AlignVCenter);

    // Held by pointer: the dataset has to outlive the report.
    RR_REL.setDataSet(resultado);
}

void TRe_LocClp::CarregaLogomarca()
{
    fgCarregaLogomarca(QRImage1, 0);
    // Without a picture the header keeps its corner empty. Each call that finds one adds another
    // image to the band, so one call per report is enough.
    if (!QRImage1.picture.isNull() && m_cabecalho)
        m_cabecalho->addImage({0, 0, 30, 20}, QRImage1.picture, QRImage1.stretch).text = QStringLiteral("QRImage1");
}
