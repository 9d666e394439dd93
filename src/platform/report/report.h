#pragma once
// Printed reports: bands of labels, fields and pictures laid out over the rows of a data
// set into pages, then painted to a preview, a printer or a PDF file.
//
// A report is a list of bands. The title prints once at the top of the first page; the
// page header and the column header at the top of every page; the detail once per row,
// each band followed by its child band when it has one; a group header whenever its key
// changes (and its footer after the last row of the group); the summary after the last
// row; the page footer at the bottom of every page. A band that does not fit above the
// page footer starts a new page. Positions and sizes are millimetres, inside the band for
// elements and on the page for what the layout produces.
//
//   report::Report r;
//   r.title = "Relação de Países";
//   r.font = QFont("Arial", 8);
//   auto &cab = r.addBand(report::BandType::PageHeader, 18);
//   cab.addImage({0, 0, 30, 15}, logo);                            // the agency's logo
//   cab.addSystem({40, 0, 110, 6}, report::SystemData::ReportTitle).font = titleFont;
//   auto &det = r.addBand(report::BandType::Detail, 5);
//   det.addField({0, 0, 20, 5}, "PAI_ISN", Qt::AlignRight);
//   det.addField({25, 0, 100, 5}, "PAI_NOM");
//   auto &rod = r.addBand(report::BandType::PageFooter, 6);
//   rod.addSystem({160, 0, 30, 5}, report::SystemData::PageNumber, "Página ", Qt::AlignRight);
//   r.setDataSet(&qry);                                            // one detail per row
//   report::PageModel pages = r.layout();                          // what tests read
//   r.exportPdf(path);  r.print(&printer);  r.preview(parent);

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class DataSet;
class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace report {

enum class BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, Child, GroupFooter, Summary, PageFooter };

// Values the engine knows while it lays out.
enum class SystemData { PageNumber, Date, Time, DateTime, DetailNumber, ReportTitle };

struct Element
{
    enum class Kind { Label, Field, System, Expression, Image, Line };
    Kind kind = Kind::Label;
    QRectF rect;                                   // mm, inside the band
    QString text;                                  // a label's caption; the prefix of system data
    QString field;                                 // the data set field of a Field
    SystemData data = SystemData::PageNumber;
    std::function<QString()> expression;           // the text of an Expression, read when placed
    QImage image;
    bool stretch = true;                           // the picture fills its rectangle
    std::optional<QFont> font;                     // the band's or the report's when none
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
};

class Band
{
public:
    Band(BandType type, double height) : type(type), height(height) {}

    BandType type;
    double height;                                 // mm
    std::optional<QFont> font;
    bool enabled = true;
    // The band starts a new page unless nothing but the page's top bands is on it yet.
    bool forceNewPage = false;
    // Runs before the band prints; false leaves it out this time.
    std::function<bool()> beforePrint;
    // A band printed right after this one (a Child band).
    Band *child = nullptr;
    // A group header's key (the group changes when it does) and its footer.
    std::function<QString()> groupKey;
    Band *footer = nullptr;

    QVector<Element> elements;

    Element &addLabel(const QRectF &rect, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    Element &addField(const QRectF &rect, const QString &field, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    Element &addSystem(const QRectF &rect, SystemData data, const QString &prefix = QString(),
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    Element &addExpression(const QRectF &rect, std::function<QString()> text,
                           Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    Element &addImage(const QRectF &rect, const QImage &image, bool stretch = true);
    // A horizontal line along the top of the rectangle.
    Element &addLine(const QRectF &rect);
};

// One thing placed on a page.
struct PageItem
{
    BandType band;
    Element::Kind kind;
    QRectF rect;                                   // mm on the page
    QString text;
    QFont font;
    Qt::Alignment alignment;
    bool wordWrap = false;
    QImage image;
    bool stretch = true;
};

struct Page
{
    QVector<PageItem> items;

    QStringList texts() const;
    // The first item showing exactly that text, or nullptr.
    const PageItem *find(const QString &text) const;
    QVector<const PageItem *> itemsOf(BandType band) const;
};

struct PageModel
{
    QSizeF pageSize;                               // mm
    QVector<Page> pages;
};

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title;
    QFont font{QStringLiteral("Arial"), 8};
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};             // mm
    // The first page shows the page header too.
    bool firstPageHeader = true;
    // The last page shows the page footer too.
    bool lastPageFooter = true;
    // Without rows, the report still has its page (headers, summary); otherwise it has none.
    bool printIfEmpty = true;

    // A band of the report, owned by it. Group headers print in the order added (outer first).
    Band &addBand(BandType type, double height);
    // A group header with its key, and its footer.
    Band &addGroup(std::function<QString()> key, double headerHeight, double footerHeight = 0);
    // A child band printed after `parent`.
    Band &addChild(Band &parent, double height);

    // The rows: each row of the data set prints the detail; fields read its current row.
    // The data set is read when the report is laid out, so it may be opened later.
    void setDataSet(DataSet *dataSet);
    // Rows from elsewhere: `count` rows, `seek` makes row i current, `text` reads a field.
    void setRows(int count, std::function<void(int)> seek, std::function<QString(const QString &)> text);

    // The page number and detail number during the layout (for expressions).
    int pageNumber() const { return m_page; }
    int detailNumber() const { return m_detail; }
    // The moment printed by the Date and Time system data (the layout's start by default).
    std::optional<QDateTime> now;

    PageModel layout();

    // Paints one page of a model; `device` dots per inch give the scale.
    static void paintPage(QPainter &painter, const Page &page, double dotsPerInch);
    // Lays out and prints every page; false when the printer cannot start.
    bool print(QPrinter *printer);
    // Writes the report as a PDF file; false when the file cannot be written.
    bool exportPdf(const QString &path);
    // Shows the print preview "QRStandardPreview" modally (the preview hook adjusts it first).
    void preview(QWidget *parent = nullptr);

private:
    struct Layout;
    QString elementText(const Element &e, const Layout &l) const;

    std::deque<std::unique_ptr<Band>> m_bands;
    std::function<int()> m_count;
    std::function<void(int)> m_seek;
    std::function<QString(const QString &)> m_text;
    int m_page = 0;
    int m_detail = 0;
};

// Called with every preview window before it shows (the program's adjustments).
void setPreviewHook(std::function<void(QPrintPreviewDialog *)> hook);

} // namespace report
