/*
 * Joins TAB_ATC to itself so that each row pairs a main activity with one of its secondary ones,
 * and lays out the bands that print those rows. The constructor runs the query and builds the
 * whole layout, which leaves Preview only the showing. The group and detail bands read QR_REL
 * through this object while printing, so it has to outlive the preview.
 */
#include "contracts/wizarddialogs/activities_report.h"

#include "core/dialogs/logo.h"
#include "core/dialogs/report_preview.h"

#include <QTimer>

TRE_LocATC::TRE_LocATC() : QR_REL(QStringLiteral("VELMARO"))
{
    // The left join keeps a main activity without secondary ones as a single row with a null
    // ATIVSEC. The group breaks when ATIVPRIN changes, so the rows have to arrive sorted by that
    // name first.
    QR_REL.sql(QStringLiteral("SELECT ATC.ATC_NOM AS ATIVPRIN, ATCSEC.ATC_NOM AS ATIVSEC FROM TAB_ATC ATC "
                              "LEFT JOIN TAB_ATC ATCSEC ON (ATCSEC.ATC_ISN_SUP = ATC.ATC_ISN) "
                              "WHERE ATC.ATC_ISN_SUP IS NULL "
                              "ORDER BY ATC.ATC_NOM, ATC.ATC_ISN, ATCSEC.ATC_NOM"));
    QR_REL.addField(QStringLiteral("ATIVPRIN"), FieldType::String);
    QR_REL.addField(QStringLiteral("ATIVSEC"), FieldType::String);
    // Opened before the layout, so a database error leaves the constructor with no band built.
    QR_REL.open();

    report::Report &r = RR_REL;
    r.title = QStringLiteral("Relatório de Atividades Comerciais");
    r.pageSize = QPageSize(QPageSize::Letter);
    r.orientation = QPageLayout::Portrait;
    r.margins = {10, 10, 10, 10};

    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    auto &cab = r.addBand(report::BandType::PageHeader, 22);
    cab.addImage({0, 0, 30, 15}, logo.picture, logo.stretch);
    QFont fonteTitulo(QStringLiteral("Arial"), 12, QFont::Bold);
    cab.addSystem({35, 3, 125, 7}, report::SystemData::ReportTitle).font = fonteTitulo;
    // Right-aligned items end where the rules do, at 195: 115 + 80 here, 155 + 40 in the footer.
    cab.addSystem({115, 11, 80, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em "),
                  Qt::AlignRight | Qt::AlignVCenter);
    cab.addLine({0, 18, 195, 0});

    auto &colunas = r.addBand(report::BandType::ColumnHeader, 7);
    QFont fonteColunas(QStringLiteral("Arial"), 8, QFont::Bold);
    colunas.addLabel({0, 1, 90, 5}, QStringLiteral("Atividade Comercial ")).font = fonteColunas;
    colunas.addLabel({95, 1, 100, 5}, QStringLiteral("Atividades Secundárias ")).font = fonteColunas;

    // One group per main activity: its name once, then its secondary activities.
    auto &grupo = r.addGroup([this] { return QR_REL.text(QStringLiteral("ATIVPRIN")); }, 6);
    grupo.addField({0, 1, 90, 5}, QStringLiteral("ATIVPRIN")).font = QFont(QStringLiteral("Arial"), 8, QFont::Bold);

    auto &detalhe = r.addBand(report::BandType::Detail, 5);
    // False skips the band, so the null row of the left join prints no blank line under its group.
    detalhe.beforePrint = [this] { return !QR_REL.text(QStringLiteral("ATIVSEC")).trimmed().isEmpty(); };
    detalhe.addField({95, 0, 100, 5}, QStringLiteral("ATIVSEC"));

    auto &rodape = r.addBand(report::BandType::PageFooter, 8);
    rodape.addLine({0, 1, 195, 0});
    rodape.addSystem({155, 2, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página "),
                     Qt::AlignRight | Qt::AlignVCenter);

    r.setDataSet(&QR_REL);
}

TRE_LocATC::~TRE_LocATC() = default;

void TRE_LocATC::Preview(QWidget *parent)
{
    // The preview gets the program's adjustments as soon as it shows.
    QTimer::singleShot(0, [] { fgAjustaPreviewRelatorio(); });
    RR_REL.preview(parent);
}
