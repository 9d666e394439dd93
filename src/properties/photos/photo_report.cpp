/*
 * Turns the captions and picture a caller has set into a printed sheet. Relatorio() reads them as
 * they stand at the call, so they must be filled first. Each call builds a new report and destroys
 * the one before, so a reference from an earlier call is then invalid, and the object must outlive
 * the preview.
 */
#include "properties/photos/photo_report.h"

#include "core/dialogs/logo.h"
#include "core/services/parameters.h"

TrelImgImovel::TrelImgImovel() = default;
TrelImgImovel::~TrelImgImovel() = default;

report::Report &TrelImgImovel::Relatorio()
{
    m_relatorio = std::make_unique<report::Report>();
    report::Report &r = *m_relatorio;
    r.title = QStringLiteral("Foto do Imóvel");
    r.pageSize = QPageSize(QPageSize::Letter);
    r.orientation = QPageLayout::Portrait;
    r.margins = {10, 10, 10, 10};
    // No data rows are given: the whole content sits in the title, summary and footer bands.
    r.printIfEmpty = true;
    const double largura = 195.9;   // Letter less the margins

    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    QFont fonteTitulo(QStringLiteral("Arial"), 12, QFont::Bold);
    QFont fonteRotulo(QStringLiteral("Arial"), 10);

    auto &titulo = r.addBand(report::BandType::Title, 46);
    titulo.addImage({0, 0, 35, 18}, logo.picture, logo.stretch);
    titulo.addSystem({40, 0, 110, 7}, report::SystemData::ReportTitle).font = fonteTitulo;
    titulo.addSystem({largura - 50, 0, 50, 5}, report::SystemData::Date, QStringLiteral("Data: "),
                     Qt::AlignRight | Qt::AlignVCenter);
    titulo.addLabel({40, 9, 18, 6}, QStringLiteral("Empresa:")).font = fonteRotulo;
    titulo.addLabel({58, 9, largura - 58, 6}, gNomeEmpresa).font = fonteRotulo;
    titulo.addLine({0, 20, largura, 0});
    titulo.addLabel({0, 22, largura, 6}, lbTipo).font = fonteRotulo;
    titulo.addLabel({0, 29, largura, 6}, lbEndereco).font = fonteRotulo;
    titulo.addLabel({0, 36, largura, 6}, lbDescricao).font = fonteRotulo;

    // The picture: the band's width less 40 pixels (at 96 per inch), stretched.
    const double menos = 40 * 25.4 / 96;
    // 40 pixels are 10.58 mm, so the picture starts at 5.29 and is 185.32 wide. The bands add up
    // to 46 + 200 + 8 = 254 mm of the 259.4 a Letter page leaves between its margins, so only 5.4
    // mm are left to grow.
    auto &detalhe = r.addBand(report::BandType::Summary, 200);
    detalhe.addImage({menos / 2, 0, largura - menos, 200}, Imagem, true);

    auto &rodape = r.addBand(report::BandType::PageFooter, 8);
    rodape.addLine({0, 1, largura, 0});
    rodape.addSystem({largura - 40, 2, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página "),
                     Qt::AlignRight | Qt::AlignVCenter);
    return r;
}
