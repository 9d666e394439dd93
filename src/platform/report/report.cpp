/*
 * Lays bands out over rows into a page model in millimetres, then paints that model to a printer,
 * a PDF file or a preview. The add methods only record bands and elements; field texts, group keys
 * and expressions are read while layout() walks the rows. print() and exportPdf() prepare their
 * device and hand over to paintAll(), which lays out afresh and paints page by page; preview()
 * goes through print(). The page and detail counters belong to the report and restart with each
 * layout.
 */
#include "platform/report/report.h"

#include "platform/db/dataset.h"

#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {

std::function<void(QPrintPreviewDialog *)> &hook()
{
    static std::function<void(QPrintPreviewDialog *)> h;
    return h;
}

Element make(Element::Kind kind, const QRectF &rect, Qt::Alignment align)
{
    Element e;
    e.kind = kind;
    e.rect = rect;
    e.alignment = align;
    return e;
}

} // namespace

void setPreviewHook(std::function<void(QPrintPreviewDialog *)> h)
{
    hook() = std::move(h);
}

// ---- bands --------------------------------------------------------------------------------

Element &Band::addLabel(const QRectF &rect, const QString &text, Qt::Alignment align)
{
    Element e = make(Element::Kind::Label, rect, align);
    e.text = text;
    elements.push_back(e);
    return elements.back();
}

// The reference returned, as by the other add methods, points into the elements vector. Use it at
// once, to set a font for example: the next element added to the band may move the vector and
// leave it dangling.
Element &Band::addField(const QRectF &rect, const QString &field, Qt::Alignment align)
{
    Element e = make(Element::Kind::Field, rect, align);
    e.field = field;
    elements.push_back(e);
    return elements.back();
}

Element &Band::addSystem(const QRectF &rect, SystemData data, const QString &prefix, Qt::Alignment align)
{
    Element e = make(Element::Kind::System, rect, align);
    e.data = data;
    e.text = prefix;
    elements.push_back(e);
    return elements.back();
}

Element &Band::addExpression(const QRectF &rect, std::function<QString()> text, Qt::Alignment align)
{
    Element e = make(Element::Kind::Expression, rect, align);
    e.expression = std::move(text);
    elements.push_back(e);
    return elements.back();
}

Element &Band::addImage(const QRectF &rect, const QImage &image, bool stretch)
{
    Element e = make(Element::Kind::Image, rect, Qt::AlignLeft | Qt::AlignTop);
    e.image = image;
    e.stretch = stretch;
    elements.push_back(e);
    return elements.back();
}

Element &Band::addLine(const QRectF &rect)
{
    elements.push_back(make(Element::Kind::Line, rect, Qt::AlignLeft | Qt::AlignTop));
    return elements.back();
}

// ---- pages --------------------------------------------------------------------------------

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem &i : items)
        if (i.kind != Element::Kind::Image && i.kind != Element::Kind::Line)
            out << i.text;
    return out;
}

// The pointer refers to the page's own items, so it lasts only while the page and its item list
// stay unchanged.
const PageItem *Page::find(const QString &text) const
{
    for (const PageItem &i : items)
        if (i.text == text && i.kind != Element::Kind::Image && i.kind != Element::Kind::Line)
            return &i;
    return nullptr;
}

QVector<const PageItem *> Page::itemsOf(BandType band) const
{
    QVector<const PageItem *> out;
    for (const PageItem &i : items)
        if (i.band == band)
            out << &i;
    return out;
}

// ---- layout -------------------------------------------------------------------------------

struct Report::Layout
{
    PageModel model;
    QSizeF size;
    double y = 0;
    double footerTop = 0;
    double bodyTop = 0;                            // below the page's top bands
    QDateTime now;
};

Report::Report() = default;
Report::~Report() = default;

// Each band has its own allocation, so the references handed out, and the child and footer
// pointers between bands, stay valid as more bands are added.
Band &Report::addBand(BandType type, double height)
{
    m_bands.push_back(std::make_unique<Band>(type, height));
    return *m_bands.back();
}

Band &Report::addGroup(std::function<QString()> key, double headerHeight, double footerHeight)
{
    Band &header = addBand(BandType::GroupHeader, headerHeight);
    header.groupKey = std::move(key);
    header.footer = &addBand(BandType::GroupFooter, footerHeight);
    return header;
}

// A parent holds one child: a second call with the same parent replaces the link, and the earlier
// child no longer prints. For several bands in a row, pass the last child as the next parent.
Band &Report::addChild(Band &parent, double height)
{
    Band &c = addBand(BandType::Child, height);
    parent.child = &c;
    return c;
}

// The lambdas keep the bare pointer, so the data set must outlive every later layout, print or
// preview. A closed data set counts as 0 rows, and a field it does not have prints as empty text.
void Report::setDataSet(DataSet *ds)
{
    m_count = [ds] { return ds->active() ? ds->recordCount() : 0; };
    m_seek = [ds](int i) { ds->moveTo(i); };
    m_text = [ds](const QString &field) { return ds->findField(field) ? ds->text(field) : QString(); };
}

void Report::setRows(int count, std::function<void(int)> seek, std::function<QString(const QString &)> text)
{
    m_count = [count] { return count; };
    m_seek = std::move(seek);
    m_text = std::move(text);
}

QString Report::elementText(const Element &e, const Layout &l) const
{
    switch (e.kind) {
    case Element::Kind::Label: return e.text;
    case Element::Kind::Field: return m_text ? m_text(e.field) : QString();
    case Element::Kind::Expression: return e.expression ? e.expression() : QString();
    case Element::Kind::System:
        switch (e.data) {
        case SystemData::PageNumber: return e.text + QString::number(m_page);
        case SystemData::Date: return e.text + l.now.toString(QStringLiteral("dd/MM/yyyy"));
        case SystemData::Time: return e.text + l.now.toString(QStringLiteral("hh:mm:ss"));
        case SystemData::DateTime: return e.text + l.now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case SystemData::DetailNumber: return e.text + QString::number(m_detail);
        case SystemData::ReportTitle: return e.text + title;
        }
        return {};
    default: return {};
    }
}

PageModel Report::layout()
{
    Layout l;
    l.now = now.value_or(QDateTime::currentDateTime());
    const QSizeF a = pageSize.size(QPageSize::Millimeter);
    l.size = orientation == QPageLayout::Landscape ? a.transposed() : a;
    l.model.pageSize = l.size;
    m_page = 0;
    m_detail = 0;

    auto bandsOf = [this](BandType t) {
        QVector<Band *> out;
        for (const auto &b : m_bands)
            if (b->type == t)
                out << b.get();
        return out;
    };
    const QVector<Band *> pageHeaders = bandsOf(BandType::PageHeader);
    const QVector<Band *> pageFooters = bandsOf(BandType::PageFooter);
    const QVector<Band *> groups = bandsOf(BandType::GroupHeader);
    double footerHeight = 0;
    for (const Band *b : pageFooters)
        footerHeight += b->height;

    std::function<void(Band &)> place;
    std::function<void(Band &)> printBand;
    auto startPage = [&] {
        ++m_page;
        l.model.pages.push_back(Page());
        l.y = margins.top();
        // The body ends where the page footers begin: A4 portrait with a 10 mm bottom margin and a
        // 6 mm footer gives 297 - 10 - 6 = 281.
        l.footerTop = l.size.height() - margins.bottom() - footerHeight;
        if (m_page > 1 || firstPageHeader)
            for (Band *b : pageHeaders)
                printBand(*b);
        if (m_page == 1)
            for (Band *b : bandsOf(BandType::Title))
                printBand(*b);
        for (Band *b : bandsOf(BandType::ColumnHeader))
            printBand(*b);
        l.bodyTop = l.y;
    };
    auto endPage = [&](bool last) {
        if (last && !lastPageFooter)
            return;
        // Footers go down at a fixed height whatever the body used. They go through place()
        // directly, because printBand() would find them below footerTop and start another page,
        // again and again.
        l.y = l.footerTop;
        for (Band *b : pageFooters)
            place(*b);
    };
    place = [&](Band &b) {
        const QFont bandFont = b.font.value_or(font);
        for (const Element &e : b.elements) {
            // An element at x 25, y 0 in a band placed at y 38 lands at 35, 38 with a left margin
            // of 10. Its font falls back from the element to the band to the report.
            PageItem item{b.type, e.kind, e.rect.translated(margins.left(), l.y), elementText(e, l),
                          e.font.value_or(bandFont), e.alignment, e.wordWrap, e.image, e.stretch};
            l.model.pages.back().items.push_back(std::move(item));
        }
        l.y += b.height;
    };
    printBand = [&](Band &b) {
        // A band left out here takes its child with it. beforePrint runs ahead of any page break,
        // so pageNumber() in it can still be the page before the one the band lands on;
        // expressions run in place(), after the break.
        if (!b.enabled || (b.beforePrint && !b.beforePrint()))
            return;
        // startPage() prints these bands itself, so a page break for one of them would recurse.
        const bool pageTop = b.type == BandType::PageHeader || b.type == BandType::Title
                             || b.type == BandType::ColumnHeader;
        const bool forced = b.forceNewPage && !pageTop && l.y > l.bodyTop + 1e-9;
        // The tolerance lets a band that ends exactly on footerTop stay despite rounding in the
        // summed heights. The test is made once, so a band taller than the body runs over the new
        // page instead of breaking again.
        if (forced || (!pageTop && l.y + b.height > l.footerTop + 1e-9)) {
            endPage(false);
            startPage();
        }
        place(b);
        if (b.child)
            printBand(*b.child);
    };

    const int rows = m_count ? m_count() : 0;
    if (rows == 0 && !printIfEmpty)
        return l.model;
    startPage();
    QVector<QString> keys(groups.size());
    QVector<bool> open(groups.size(), false);
    auto keyAt = [&](int row, int g) {
        m_seek(row);
        return groups[g]->groupKey ? groups[g]->groupKey() : QString();
    };
    for (int row = 0; row < rows; ++row) {
        if (m_seek)
            m_seek(row);
        // Index of the outermost group that opens at this row. The groups inside it open too, even
        // with an unchanged key: when a state changes, the city header prints again for a city of
        // the same name.
        int changed = int(groups.size());
        for (int g = 0; g < groups.size(); ++g) {
            const QString k = groups[g]->groupKey ? groups[g]->groupKey() : QString();
            if (!open[g] || k != keys[g]) {
                changed = g;
                break;
            }
        }
        for (int g = changed; g < groups.size(); ++g) {
            keys[g] = groups[g]->groupKey ? groups[g]->groupKey() : QString();
            open[g] = true;
            printBand(*groups[g]);
        }
        ++m_detail;
        for (Band *b : bandsOf(BandType::Detail))
            printBand(*b);
        // Footers of the groups that end with this row, innermost first.
        int ends = int(groups.size());
        if (row + 1 >= rows) {
            ends = 0;
        } else {
            // The next row is made current to compare its keys, then this row again, so that the
            // footers read the last row of the group they close. Key functions run several times
            // per row and must do nothing but read.
            for (int g = 0; g < groups.size(); ++g)
                if (keyAt(row + 1, g) != keys[g]) {
                    ends = g;
                    break;
                }
            m_seek(row);
        }
        // With three groups and a change in the second, ends is 1: the footers of groups 2 and 1
        // print in that order and group 0 stays open.
        for (int g = int(groups.size()) - 1; g >= ends; --g) {
            open[g] = false;
            if (groups[g]->footer)
                printBand(*groups[g]->footer);
        }
    }
    for (Band *b : bandsOf(BandType::Summary))
        printBand(*b);
    endPage(true);
    return l.model;
}

// ---- painting -----------------------------------------------------------------------------

void Report::paintPage(QPainter &painter, const Page &page, double dpi)
{
    // Millimetres to dots: at 300 dpi a width of 30 mm becomes 30 * 300 / 25.4, about 354 dots.
    const double k = dpi / 25.4;
    auto px = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    for (const PageItem &i : page.items) {
        const QRectF r = px(i.rect);
        switch (i.kind) {
        case Element::Kind::Image:
            if (i.stretch) {
                painter.drawImage(r, i.image);
            } else {
                // Scaled to the largest size that fits, also upwards, and kept at the top left: a
                // 200 by 100 picture in a 300 by 300 rectangle is drawn 300 by 150.
                const QSizeF s = i.image.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), s), i.image);
            }
            break;
        case Element::Kind::Line:
            painter.drawLine(r.topLeft(), r.topRight());
            break;
        default: {
            QFont f = i.font;
            painter.setFont(f);
            int flags = int(i.alignment);
            if (i.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(r, flags, i.text);
            break;
        }
        }
    }
}

namespace {

bool paintAll(Report &r, QPagedPaintDevice &device, double dpi)
{
    const PageModel model = r.layout();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int p = 0; p < model.pages.size(); ++p) {
        if (p > 0)
            device.newPage();
        Report::paintPage(painter, model.pages[p], dpi);
    }
    return painter.end();
}

} // namespace

bool Report::print(QPrinter *printer)
{
    // Item positions are counted from the paper's corner and already include the report's margins.
    // Without the full page, the printer's own margins would be added to them.
    printer->setFullPage(true);
    printer->setPageOrientation(orientation);
    printer->setPageSize(pageSize);
    if (!title.isEmpty())
        printer->setDocName(title);
    return paintAll(*this, *printer, printer->resolution());
}

bool Report::exportPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zorvan"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    return paintAll(*this, writer, writer.resolution());
}

void Report::preview(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("QRStandardPreview"));
    dialog.setWindowTitle(title);
    // Each paint request lays the report out anew and sets the printer back to the report's own
    // paper and orientation, so the row source must still be usable while the dialog is open.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *p) { print(p); });
    if (hook())
        hook()(&dialog);
    dialog.exec();
}

} // namespace report
