/*
 * Previews a legal case as an A4 report: a page header with the case data, then one row for each
 * occurrence in date order. The constructor builds the layout once and binds it to member strings
 * and to the query, which are read only while printing. Preview first calls Prepara, which loads
 * the case, opens the query and fills those strings. IsnCausa must be set before that; Processo
 * may be null, and supplies the author and the contract that leads to the property address.
 */
#include "finance/reports/legal_occurrences_report.h"

#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/logo.h"
#include "core/dialogs/report_preview.h"
#include "core/legal/legal_process.h"
#include "core/lookups/lookups_addresses.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Millimetres of one line of the 8-point face, and the width of an average character.
constexpr double kLinhaOcorProc = 3.6;
constexpr double kCaractereOcorProc = 1.6;
// A4 is 210 mm wide, so two side margins of 10 leave 190.
constexpr double kLarguraOcorProc = 190;
// Shared by the DESCRIÇÃO heading and the text below it, so both move together; the text gets the
// remaining 190 - 60 = 130 mm.
constexpr double kMemoOcorProcX = 60;

} // namespace

TfrmRelOcorProc::TfrmRelOcorProc() : qryOcorrencias(QStringLiteral("VELMARO"))
{
    // The left join keeps occurrences whose type is missing from TAB_TIO; they print with a blank
    // type.
    qryOcorrencias.sql(QStringLiteral("Select OPR.*, TIO.TIO_DES "
                                      "from TAB_OPR OPR "
                                      "     LEFT JOIN TAB_TIO TIO ON TIO.TIO_ISN = OPR.TIO_ISN "
                                      "Where CAU_ISN = :pCauIsn "
                                      "Order by OPR.OPR_DAT "));
    qryOcorrencias.addField(QStringLiteral("OPR_DAT"), FieldType::DateTime);
    qryOcorrencias.addField(QStringLiteral("TIO_DES"), FieldType::String);
    qryOcorrencias.addField(QStringLiteral("OPR_DES_HIS"), FieldType::String);

    report::Report &r = qrpRelatorio;
    r.title = QStringLiteral("Relatório de Ocorências do Processo");
    r.pageSize = QPageSize(QPageSize::A4);
    r.orientation = QPageLayout::Portrait;
    r.margins = {10, 10, 10, 10};
    // A case without occurrences still prints its header data.
    r.printIfEmpty = true;

    const QFont negrito(QStringLiteral("Arial"), 8, QFont::Bold);
    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    // The height must cover the column headings, which start at 61 and are 5 high.
    auto &cab = r.addBand(report::BandType::PageHeader, 66);
    // The frame with the title, the picture and the print moment.
    cab.addLine({0, 0, kLarguraOcorProc, 0});
    cab.addImage({1, 1, 30, 15}, logo.picture, logo.stretch);
    cab.addSystem({35, 3, 120, 7}, report::SystemData::ReportTitle).font = QFont(QStringLiteral("Arial"), 12, QFont::Bold);
    cab.addSystem({115, 11, 74, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
                  Qt::AlignRight | Qt::AlignVCenter);
    cab.addLine({0, 17, kLarguraOcorProc, 0});

    // "Dados do Processo".
    cab.addLabel({0, 19, 60, 5}, QStringLiteral("Dados do Processo")).font = negrito;
    // Places a bold label and its value side by side. The inner lambda copies the member pointer
    // and reads the string at print time, so values set later by Prepara appear, and it stays
    // valid after the constructor returns.
    const auto par = [&](double x, double y, double larguraRotulo, double largura, const QString &rotulo,
                         QString TfrmRelOcorProc::*valor) {
        cab.addLabel({x, y, larguraRotulo, 5}, rotulo).font = negrito;
        cab.addExpression({x + larguraRotulo, y, largura, 5}, [this, valor] { return this->*valor; });
    };
    par(2, 25, 16, 40, QStringLiteral("Data:"), &TfrmRelOcorProc::lbData);
    par(62, 25, 14, 110, QStringLiteral("Local:"), &TfrmRelOcorProc::lbLocal);
    par(2, 31, 16, 40, QStringLiteral("Número:"), &TfrmRelOcorProc::lbNumero);
    par(62, 31, 14, 40, QStringLiteral("Valor:"), &TfrmRelOcorProc::lbValor);
    par(120, 31, 12, 58, QStringLiteral("Ação:"), &TfrmRelOcorProc::lbAcao);
    par(2, 37, 16, 170, QStringLiteral("Réus:"), &TfrmRelOcorProc::lbReu1);
    // Continues the Réus line without a label; x is 18 = 2 + 16, directly under the first name.
    cab.addExpression({18, 42, 170, 5}, [this] { return lbReu2; });
    par(2, 48, 16, 170, QStringLiteral("Autor:"), &TfrmRelOcorProc::lbAutor);
    par(2, 54, 16, 170, QStringLiteral("Imóvel"), &TfrmRelOcorProc::lbImovel);
    cab.addLine({0, 60, kLarguraOcorProc, 0});
    cab.addLabel({0, 61, 30, 5}, QStringLiteral("DATA")).font = negrito;
    cab.addLabel({32, 61, 26, 5}, QStringLiteral("TIPO")).font = negrito;
    cab.addLabel({kMemoOcorProcX, 61, 60, 5}, QStringLiteral("DESCRIÇÃO")).font = negrito;

    auto &det = r.addBand(report::BandType::Detail, 5);
    det.addExpression({0, 0, 30, 5}, [this] {
        const QDateTime d = qryOcorrencias.value(QStringLiteral("OPR_DAT")).toDateTime();
        return d.isValid() ? formatDateTime(QStringLiteral("dd/mm/yyyy"), d.date()) : QString();
    }, Qt::AlignLeft | Qt::AlignTop);
    det.addField({32, 0, 26, 5}, QStringLiteral("TIO_DES"), Qt::AlignLeft | Qt::AlignTop);
    const double larguraMemo = kLarguraOcorProc - kMemoOcorProcX;
    report::Element &memo = det.addExpression({kMemoOcorProcX, 0, larguraMemo, 5},
                                              [this] { return qryOcorrencias.text(QStringLiteral("OPR_DES_HIS")); },
                                              Qt::AlignLeft | Qt::AlignTop);
    memo.wordWrap = true;
    // Taken right after the memo is added, while it is the last element; an element inserted
    // before it would shift this index.
    const int indiceMemo = int(det.elements.size()) - 1;
    // The band grows with the history, so all its lines print.
    det.beforePrint = [this, &det, indiceMemo, larguraMemo] {
        const QString texto = qryOcorrencias.text(QStringLiteral("OPR_DES_HIS"));
        // 130 / 1.6 gives 81 characters a line, an estimate from the average width rather than a
        // measurement.
        const int porLinha = std::max(1, int(larguraMemo / kCaractereOcorProc));
        int linhas = 0;
        // Each typed line wraps on its own and an empty one still counts as one. A single line of
        // 200 characters needs 3, so the band becomes 3 x 3.6 + 1 = 11.8 mm; one short line gives
        // 4.6 and is raised to 5.
        for (const QString &l : texto.split(QLatin1Char('\n')))
            linhas += std::max<int>(1, int(std::ceil(double(l.size()) / porLinha)));
        const double altura = std::max(5.0, linhas * kLinhaOcorProc + 1.0);
        det.height = altura;
        det.elements[indiceMemo].rect.setHeight(altura);
        return true;
    };

    r.setDataSet(&qryOcorrencias);
}

TfrmRelOcorProc::~TfrmRelOcorProc() = default;

// Returns false when the case can't be loaded, before the query or any label is touched.
bool TfrmRelOcorProc::Prepara()
{
    clCausaJur causa;
    if (!causa.CarregaCausa(IsnCausa))
        return false;
    // Closed first so that a repeated call runs the query again with the new case key.
    qryOcorrencias.close();
    qryOcorrencias.param(QStringLiteral("pCauIsn")) = causa.Isn;
    qryOcorrencias.open();

    lbData = causa.Data.isValid() ? formatDateTime(QStringLiteral("dd/mm/yyyy"), causa.Data.date()) : QString();
    lbLocal = causa.DescricaoLocal;
    lbNumero = causa.NumeroProcesso;
    lbValor = QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,##0.00"), causa.ValorCausa);
    lbAcao = causa.DescricaoTipoAcao;

    // Cleared because a previous case may have left names here and the assignments below are
    // conditional.
    lbReu1.clear();
    lbReu2.clear();
    if (!causa.Reus.empty()) {
        lbReu1 = causa.Reus.front()->Nome;
        if (causa.Reus.size() > 1)
            lbReu2 = causa.Reus.back()->Nome;
    }

    if (Processo && !Processo->Autores.empty()) {
        lbAutor = Processo->Autores.front()->Nome;
        if (Processo->Autores.size() > 1)
            lbAutor += QStringLiteral(" e Outros ");
    }

    const int contrato = Processo ? Processo->Contrato : 0;
    // A single blank stands for no address, also when there is no process or contract, and is
    // printed as two blanks.
    const QString endereco = contrato > 0 ? fgPegaEnderecoImovel(fgPegaImovelContrato(contrato), true) : QStringLiteral(" ");
    lbImovel = endereco == QStringLiteral(" ") ? QStringLiteral("  ") : endereco;
    return true;
}

void TfrmRelOcorProc::Preview(QWidget *parent)
{
    if (!Prepara())
        return;
    // Queued before the preview opens, because the zero timer fires only once an event loop runs,
    // not at this line.
    QTimer::singleShot(0, [] { fgAjustaPreviewRelatorio(); });
    qrpRelatorio.preview(parent);
}
