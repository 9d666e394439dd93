/*
 * Prints a key history in landscape, with one table driving both the captions and the detail
 * cells. The base walks the rows of Lista and asks TextoCampo for each cell, which maps the field
 * name back to a column of the row.
 */
#include "properties/reports/keys_history_report.h"

#include <QDateTime>
#include <QTreeWidget>

namespace {

struct Coluna
{
    double x, largura;
    const char *titulo;   // UTF-8
    const QString *campo;
};

} // namespace

TfrmRelHistoricoChaves::TfrmRelHistoricoChaves()
{
    qrpRelatorio.title = QStringLiteral("Histórico de Chaves");
    qrpRelatorio.orientation = QPageLayout::Landscape;

    // Each column starts 1 mm after the previous one ends: 23 + 70 = 93, the next at 94.
    const Coluna colunas[] = {
        {0, 22, "DATA", &kData},
        {23, 70, "DETENTOR DAS CHAVES", &kDetentor},
        {94, 40, "SITUAÇÃO", &kSituacao},
        {135, 32, "TIPO MOVIMENTO", &kMovimento},
        {168, 45, "OPERADOR", &kOperador},
        {214, 63, "OBSERVAÇÃO", &kObservacao},
    };

    auto &cab = Cabecalho(30);
    cab.addLabel({0, 17, 18, 5}, QStringLiteral("IMÓVEL:")).font = Negrito();
    cab.addExpression({18, 17, Largura() - 18, 5}, [this] { return Imovel; });
    for (const Coluna &c : colunas)
        cab.addLabel({c.x, 24, c.largura, 5}, QString::fromUtf8(c.titulo)).font = Negrito();
    cab.addLine({0, 29.5, Largura(), 0});

    auto &det = qrpRelatorio.addBand(report::BandType::Detail, 5);
    for (const Coluna &c : colunas)
        det.addField({c.x, 0, c.largura, 5}, *c.campo);
    // Each detail printed moves to the next row of the list.
    det.beforePrint = [this] { return TemDados(); };

    auto &resumo = qrpRelatorio.addBand(report::BandType::Summary, 8);
    resumo.addLine({0, 1, Largura(), 0});
    resumo.addLabel({0, 2, 40, 5}, QStringLiteral("TOTAL DE REGISTROS")).font = Negrito();
    resumo.addExpression({41, 2, 30, 5}, [this] { return Total; }).font = Negrito();
}

QString TfrmRelHistoricoChaves::TextoCampo(const QTreeWidgetItem *item, const QString &campo) const
{
    if (campo == kData) {
        // Without a valid stored moment the cell's first ten characters serve: "05/03/2024 14:30"
        // prints "05/03/2024".
        const QDateTime momento = item->data(0, Qt::UserRole).toDateTime();
        return momento.isValid() ? momento.toString(QStringLiteral("dd/MM/yyyy")) : item->text(0).left(10);
    }
    // The position here is the list's column number, so the order must follow the window's
    // columns. The loop skips index 0, the date answered above.
    static const QString campos[] = {kData, kDetentor, kSituacao, kMovimento, kOperador, kObservacao};
    for (int i = 1; i < 6; ++i)
        if (campo == campos[i])
            return item->text(i);
    return {};
}
