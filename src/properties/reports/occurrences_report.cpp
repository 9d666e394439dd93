/*
 * Lays out the occurrence listing once, in the constructor, and leaves callbacks that read the
 * data while the report prints. One table of columns drives both the header captions and the
 * detail fields, so the two stay aligned. The detail's callback takes the row at Contador, gets
 * the description through TextoCampo and sets the height of the band and its memo from an
 * estimated line count. Imovel and the row total are read by callbacks too, so the caller can set
 * Imovel after construction.
 */
#include "properties/reports/occurrences_report.h"

#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

struct ColunaOcorrencia
{
    // Position and width in millimetres. Each column starts 1 mm after the one before it ends: 27
    // + 24 = 51, and the next begins at 52.
    double x, largura;
    const char *titulo;   // UTF-8
    const QString *campo;
};

// Millimetres of one line of the 8-point face, and the width of an average character.
constexpr double kAlturaLinhaOcorrencia = 3.6;
constexpr double kLarguraCaractereOcorrencia = 1.6;

} // namespace

TfrmRelOcorrenciasImovel::TfrmRelOcorrenciasImovel()
{
    qrpRelatorio.title = QStringLiteral("Relatório de Ocorrências de Imóvel");
    qrpRelatorio.orientation = QPageLayout::Landscape;

    const double largura = Largura();
    const ColunaOcorrencia colunas[] = {
        {0, 26, "Data e Hora", &kData},
        {27, 24, "Situação", &kSituacao},
        {52, 50, "Destinatário/Responsável", &kResponsavel},
        {103, 28, "Tipo", &kNatureza},
        {132, 85, "Descrição", &kDescricao},
        {218, largura - 218, "Parecer", &kParecer},
    };

    auto &cab = Cabecalho(30);
    cab.addLabel({0, 17, 18, 5}, QStringLiteral("IMÓVEL:")).font = Negrito();
    cab.addExpression({18, 17, largura - 18, 5}, [this] { return Imovel; });
    for (const ColunaOcorrencia &c : colunas)
        cab.addLabel({c.x, 24, c.largura, 5}, QString::fromUtf8(c.titulo)).font = Negrito();
    cab.addLine({0, 29.5, largura, 0});

    auto &det = qrpRelatorio.addBand(report::BandType::Detail, 5);
    int memo = -1;
    for (const ColunaOcorrencia &c : colunas) {
        report::Element &e = det.addField({c.x, 0, c.largura, 5}, *c.campo, Qt::AlignLeft | Qt::AlignTop);
        if (c.campo == &kDescricao) {
            e.wordWrap = true;
            // The index is kept rather than the reference, since fields added after this one may
            // move the elements.
            memo = int(det.elements.size()) - 1;
        }
    }
    const double larguraMemo = colunas[4].largura;
    // The band grows with the description, so the whole text prints.
    det.beforePrint = [this, &det, memo, larguraMemo] {
        if (!TemDados())
            return false;
        const QTreeWidgetItem *item = Lista->topLevelItem(Contador);
        const QString texto = TextoCampo(item, kDescricao);
        int linhas = 0;
        // 85 mm at 1.6 mm a character gives 53 characters a line, so a paragraph of 120 characters
        // counts as 3 lines and the band becomes 3 * 3.6 + 1 = 11.8 mm high. An empty paragraph
        // still counts as one line.
        const int porLinha = std::max(1, int(larguraMemo / kLarguraCaractereOcorrencia));
        for (const QString &l : texto.split(QLatin1Char('\n')))
            linhas += std::max<int>(1, int(std::ceil(double(l.size()) / porLinha)));
        const double altura = std::max(5.0, linhas * kAlturaLinhaOcorrencia + 1.0);
        det.height = altura;
        det.elements[memo].rect.setHeight(altura);
        return true;
    };

    auto &resumo = qrpRelatorio.addBand(report::BandType::Summary, 8);
    resumo.addLine({0, 1, largura, 0});
    resumo.addLabel({0, 2, 40, 5}, QStringLiteral("Total de ocorrências:")).font = Negrito();
    resumo.addExpression({41, 2, 30, 5}, [this] {
        return QStringLiteral("%1").arg(NumeroLinhas(), 6, 10, QLatin1Char('0'));
    }).font = Negrito();
}

QString TfrmRelOcorrenciasImovel::TextoCampo(const QTreeWidgetItem *item, const QString &campo) const
{
    if (campo == kData)
        return item->text(0);
    if (campo == kDescricao) {
        // Falls back to the visible text of column 1 when the item stores no whole text.
        const QVariant inteira = item->data(1, Qt::UserRole);
        return inteira.isValid() ? inteira.toString() : item->text(1);
    }
    if (campo == kSituacao)
        return item->text(2);
    if (campo == kNatureza)
        return item->text(3);
    if (campo == kResponsavel)
        return item->text(5);
    if (campo == kParecer)
        return item->text(6);
    return {};
}
