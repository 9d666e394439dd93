/*
 * Lays the property sketch out as an A4 report: title band, a summary band with the drawing,
 * street names and references, and a page footer. qckrpcroqui takes the public text fields as they
 * stand at the call, so they have to be filled first. Positions are in millimetres; the blocks and
 * the turned street names are painted as pictures at kPontosMm and placed in the band at their
 * real size.
 */
#include "properties/photos/sketch_report.h"

#include "core/dialogs/logo.h"

#include <QPainter>

namespace {

// Pictures drawn for the page are made at this many dots per millimetre.
constexpr double kPontosMm = 12;

QSize pontos(const QSizeF &mm)
{
    // At least one dot each way, since a QImage with a zero side is null and cannot be painted on.
    // The 190 x 150 mm drawing becomes 2280 x 1800 dots.
    return QSize(qMax(1, int(mm.width() * kPontosMm)), qMax(1, int(mm.height() * kPontosMm)));
}

} // namespace

TfrmRelCroqui::TfrmRelCroqui() = default;
TfrmRelCroqui::~TfrmRelCroqui() = default;

QImage TfrmRelCroqui::TextoVertical(const QString &texto, const QSizeF &tamanho, const QFont &fonte)
{
    QImage imagem(pontos(tamanho), QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = fonte;
    // 0.3528 mm is one point, so 9 points give 9 * 0.3528 * 12 = 38 dots. A pixel size keeps the
    // text in scale whatever resolution the picture reports.
    f.setPixelSize(qMax(1, int(fonte.pointSizeF() * 0.3528 * kPontosMm)));
    p.setFont(f);
    p.setPen(Qt::black);
    // The origin moves to the bottom left corner and the x axis then points up, which is why the
    // text rectangle below swaps width and height.
    p.translate(0, imagem.height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, imagem.height(), imagem.width()), Qt::AlignCenter, texto);
    return imagem;
}

report::Report &TfrmRelCroqui::qckrpcroqui()
{
    // Replaces the report of an earlier call, so a reference returned before is no longer valid.
    m_relatorio = std::make_unique<report::Report>();
    report::Report &r = *m_relatorio;
    r.title = QStringLiteral("CROQUI DE IMÓVEL");
    r.pageSize = QPageSize(QPageSize::A4);
    r.orientation = QPageLayout::Portrait;
    r.margins = {10, 10, 10, 10};
    r.printIfEmpty = true;
    const double largura = 190;

    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    QFont fonteTitulo(QStringLiteral("Arial"), 14, QFont::Bold);
    QFont fonteTexto(QStringLiteral("Arial"), 10);
    QFont fonteRua(QStringLiteral("Arial"), 9, QFont::Bold);

    auto &titulo = r.addBand(report::BandType::Title, 30);
    titulo.addImage({0, 0, 35, 18}, logo.picture, logo.stretch);
    titulo.addLabel({40, 0, largura - 40, 8}, QStringLiteral("CROQUI DE IMÓVEL"), Qt::AlignCenter).font = fonteTitulo;
    titulo.addLabel({40, 10, largura - 40, 12}, Imovel, Qt::AlignCenter).font = fonteTexto;
    // last() is still the property's label here; it has to be reached before addLine appends
    // another element.
    titulo.elements.last().wordWrap = true;
    titulo.addLine({0, 26, largura, 0});

    // The drawing: three rows of five blocks, the streets between them.
    const double altura = 150;
    const double rua = 10;
    const double xs[4] = {20, 60, 120, 160};   // left 2, left 1, right 1, right 2
    const double ys[2] = {15, 120};            // back, front
    QImage quadras(pontos({largura, altura}), QImage::Format_ARGB32_Premultiplied);
    quadras.fill(Qt::white);
    {
        QPainter p(&quadras);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates and pen widths are millimetres, the same as the band's.
        p.scale(kPontosMm, kPontosMm);
        p.setPen(QPen(Qt::black, 0.4));
        // Column c runs from x0[c] to x1[c], less 1.5 mm on each side: column 2 goes from 70 to
        // 120 and is drawn 47 wide from 71.5.
        const double x0[5] = {0, xs[0] + rua, xs[1] + rua, xs[2] + rua, xs[3] + rua};
        const double x1[5] = {xs[0], xs[1], xs[2], xs[3], largura};
        const double y0[3] = {0, ys[0] + rua, ys[1] + rua};
        const double y1[3] = {ys[0], ys[1], altura};
        for (int c = 0; c < 5; ++c)
            for (int l = 0; l < 3; ++l)
                p.drawRect(QRectF(x0[c] + 1.5, y0[l] + 1.5, x1[c] - x0[c] - 3, y1[l] - y0[l] - 3));
        // The property on the front of its block.
        p.setBrush(Qt::black);
        p.drawRect(QRectF(xs[1] + rua + 22, ys[1] - 16, 16, 12));
    }
    // The 60 mm under the drawing hold the six references: they start at 154, 8 apart, and the
    // last ends at 201 of 210.
    auto &detalhe = r.addBand(report::BandType::Summary, altura + 60);
    detalhe.addImage({0, 0, largura, altura}, quadras, true);
    detalhe.addLabel({xs[0] + rua, ys[0], xs[3] - xs[0] - rua, rua}, LogTras, Qt::AlignCenter).font = fonteRua;
    detalhe.addLabel({xs[0] + rua, ys[1], xs[3] - xs[0] - rua, rua}, RuaPrincipal, Qt::AlignCenter).font = fonteRua;
    // In the order of xs, left to right; each name gets the 95 mm between the back and the front
    // street.
    const QString laterais[4] = {LogEsq2, LogEsq1, LogDir1, LogDir2};
    for (int i = 0; i < 4; ++i) {
        const QRectF area(xs[i], ys[0] + rua, rua, ys[1] - ys[0] - rua);
        detalhe.addImage(area, TextoVertical(laterais[i], area.size(), fonteRua), true);
    }
    const struct
    {
        QString rotulo;
        QString valor;
    } referencias[] = {{QStringLiteral("Próximo a"), Referencia1}, {QStringLiteral("Próximo a"), Referencia2},
                       {QStringLiteral("Ônibus:"), Onibus},        {QStringLiteral("Onde Pegar:"), OndePegar},
                       {QStringLiteral("Onde Descer:"), OndeDescer}, {QStringLiteral("Condomínio:"), Condominio}};
    double y = altura + 4;
    for (const auto &ref : referencias) {
        detalhe.addLabel({0, y, 30, 7}, ref.rotulo).font = fonteTexto;
        detalhe.addLabel({32, y, largura - 32, 7}, ref.valor).font = fonteTexto;
        y += 8;
    }

    auto &rodape = r.addBand(report::BandType::PageFooter, 8);
    rodape.addLine({0, 1, largura, 0});
    rodape.addSystem({0, 2, 60, 5}, report::SystemData::Date, QStringLiteral("Impresso em "));
    return r;
}
