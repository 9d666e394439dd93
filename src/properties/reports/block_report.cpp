/*
 * Keeps a report as blocks in memory and feeds them to the engine through a single detail band.
 * prepara fills blocos and liga sets one row per block; for each row m_atual is set and the band's
 * beforePrint loads that block's elements, height and page break. Monta, Preview and ExportaPdf do
 * not call liga, so prepara has to do it after its last block.
 */
#include "properties/reports/block_report.h"

#include "core/services/query_pool.h"
#include "platform/db/query.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

report::Element novoElemento(report::Element::Kind tipo, const QRectF &rect, Qt::Alignment alinhamento)
{
    report::Element e;
    e.kind = tipo;
    e.rect = rect;
    e.alignment = alinhamento;
    return e;
}

} // namespace

// The reference points into elementos and holds only until the next element is added to the block,
// as the vector may then move its contents.
report::Element &Bloco::texto(const QRectF &rect, const QString &t, Qt::Alignment alinhamento)
{
    report::Element e = novoElemento(report::Element::Kind::Label, rect, alinhamento);
    e.text = t;
    elementos.push_back(e);
    return elementos.back();
}

report::Element &Bloco::texto(const QRectF &rect, const QString &t, const QFont &fonte, Qt::Alignment alinhamento)
{
    report::Element &e = texto(rect, t, alinhamento);
    e.font = fonte;
    return e;
}

report::Element &Bloco::memo(const QRectF &rect, const QString &t)
{
    report::Element &e = texto(rect, t, Qt::AlignLeft | Qt::AlignTop);
    e.wordWrap = true;
    return e;
}

report::Element &Bloco::linha(const QRectF &rect)
{
    elementos.push_back(novoElemento(report::Element::Kind::Line, rect, Qt::AlignLeft | Qt::AlignTop));
    return elementos.back();
}

report::Element &Bloco::imagem(const QRectF &rect, const QImage &img, bool estica)
{
    report::Element e = novoElemento(report::Element::Kind::Image, rect, Qt::AlignLeft | Qt::AlignTop);
    e.image = img;
    e.stretch = estica;
    elementos.push_back(e);
    return elementos.back();
}

report::Element &Bloco::expressao(const QRectF &rect, std::function<QString()> t)
{
    report::Element e = novoElemento(report::Element::Kind::Expression, rect, Qt::AlignLeft | Qt::AlignVCenter);
    // Stored, not called here: whatever the function captures by reference must still exist when
    // the engine evaluates it.
    e.expression = std::move(t);
    elementos.push_back(e);
    return elementos.back();
}

void Bloco::moldura(const QRectF &r)
{
    // The engine draws horizontal rules: a box is its top and bottom rule.
    linha({r.left(), r.top(), r.width(), 0});
    linha({r.left(), r.bottom(), r.width(), 0});
}

RelatorioBlocos::RelatorioBlocos()
{
    relatorio.font = fonte(8);
}

// The reference holds only until the next novoBloco, which may move the blocks; finish one block
// before starting another.
Bloco &RelatorioBlocos::novoBloco(double altura, bool novaPagina)
{
    Bloco b;
    b.altura = altura;
    b.novaPagina = novaPagina;
    blocos.push_back(b);
    return blocos.back();
}

double RelatorioBlocos::largura() const
{
    const QSizeF a = relatorio.pageSize.size(QPageSize::Millimeter);
    // The page size is given upright, so landscape takes its height: A4 with margins of 10 gives
    // 297 - 20 = 277. Set page, orientation and margins before calling this or cabecalhoPagina.
    const double w = relatorio.orientation == QPageLayout::Landscape ? a.height() : a.width();
    return w - relatorio.margins.left() - relatorio.margins.right();
}

void RelatorioBlocos::liga()
{
    // A second call keeps the band and only counts the rows again, which blocks added since the
    // last call need. The callbacks hold this, so the object must stay in place until the layout
    // is done.
    if (!m_detalhe) {
        m_detalhe = &relatorio.addBand(report::BandType::Detail, 0);
        m_detalhe->beforePrint = [this] {
            // Also covers a report without blocks, where m_atual is 0 and so is the size.
            if (m_atual < 0 || m_atual >= blocos.size())
                return false;
            const Bloco &b = blocos[m_atual];
            m_detalhe->elements = b.elementos;
            m_detalhe->height = b.altura;
            m_detalhe->forceNewPage = b.novaPagina;
            return true;
        };
    }
    // The field lookup answers with an empty text because the blocks already carry their texts.
    relatorio.setRows(int(blocos.size()), [this](int i) { m_atual = i; }, [](const QString &) { return QString(); });
}

QFont RelatorioBlocos::fonte(int pontos, bool negrito)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(negrito);
    return f;
}

report::Band &RelatorioBlocos::cabecalhoPagina(const QImage &logo, bool esticaLogo)
{
    const double w = largura();
    auto &cab = relatorio.addBand(report::BandType::PageHeader, 20);
    if (!logo.isNull())
        cab.addImage({0, 0, 30, 15}, logo, esticaLogo);
    cab.addSystem({32, 0, w - 32, 8}, report::SystemData::ReportTitle, QString(), Qt::AlignCenter).font =
        fonte(12, true);
    cab.addSystem({32, 9, w - 32, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "), Qt::AlignCenter);
    cab.addLine({0, 18, w, 0});
    return cab;
}

double RelatorioBlocos::alturaTexto(const QString &texto, double larguraMm, const QFont &fonte)
{
    // Measured at 72 points to the inch: one point is 25.4 / 72 mm.
    constexpr double mmPorPonto = 25.4 / 72.0;
    // A line is taken as 1.25 times the font size: 3.53 mm at 8 points.
    const double linhaMm = fonte.pointSizeF() * 1.25 * mmPorPonto;
    if (texto.isEmpty())
        return linhaMm;
    // Font metrics need a QGuiApplication; without one a character counts as 0.55 of the font
    // size. At 8 points and 100 mm that is about 64 to a line, so 200 characters take 4 lines,
    // 14.1 mm.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const double porLinha = std::max(1.0, larguraMm / (fonte.pointSizeF() * 0.55 * mmPorPonto));
        return std::ceil(texto.size() / porLinha) * linhaMm;
    }
    const QFontMetricsF fm(fonte);
    const QScreen *tela = QGuiApplication::primaryScreen();
    const double pontosPorMm = (tela ? tela->logicalDotsPerInchX() : 96.0) / 25.4;
    const QRectF r = fm.boundingRect(QRectF(0, 0, larguraMm * pontosPorMm, 1e7), Qt::TextWordWrap, texto);
    // The screen's metrics serve only to count lines. The 0.01 absorbs rounding: a height of 3.005
    // lines stays 3 instead of becoming 4.
    const int linhas = std::max(1, int(std::ceil(r.height() / fm.lineSpacing() - 0.01)));
    return linhas * linhaMm;
}

QImage fgLogoParametros()
{
    PoolQuery q;
    q->sql(QStringLiteral("Select PRM_IMG_LOG From TAB_PRM"));
    q->open();
    QImage logo;
    if (!q->eof())
        logo.loadFromData(q->field(QStringLiteral("PRM_IMG_LOG")).asBytes());
    return logo;
}

report::PageModel RelatorioDeBlocos::Monta()
{
    // liga's callbacks point into r, so r has to live until layout has returned.
    RelatorioBlocos r;
    prepara(r);
    return r.relatorio.layout();
}

void RelatorioDeBlocos::Preview(QWidget *parent)
{
    RelatorioBlocos r;
    prepara(r);
    r.relatorio.preview(parent);
}

bool RelatorioDeBlocos::ExportaPdf(const QString &caminho)
{
    RelatorioBlocos r;
    prepara(r);
    return r.relatorio.exportPdf(caminho);
}
