/*
 * Checks page breaks on a small report without a database: a row callback stores the row number,
 * and the detail band prints it when laid out.
 */
#include "platform/report/report.h"

#include <gtest/gtest.h>

using report::BandType;

namespace {

// Six rows; each row's band starts a new page unless the page holds only its header.
struct Quebras
{
    explicit Quebras(int linhas)
    {
        r.addBand(BandType::PageHeader, 20).addLabel({0, 0, 50, 5}, QStringLiteral("CABEÇALHO"));
        det = &r.addBand(BandType::Detail, 5);
        // The callbacks hold this object's address, so a Quebras must not be copied or moved once
        // built.
        det->addExpression({0, 0, 50, 5}, [this] { return QString::number(atual); });
        r.addBand(BandType::Summary, 5).addLabel({0, 0, 50, 5}, QStringLiteral("FIM"));
        r.setRows(linhas, [this](int i) { atual = i; }, [](const QString &) { return QString(); });
    }
    report::Report r;
    report::Band *det = nullptr;
    int atual = 0;
};

} // namespace

TEST(ReportBreaks, ABandThatForcesANewPageStartsOneUnlessThePageHoldsOnlyItsTopBands)
{
    Quebras q(3);
    EXPECT_EQ(q.r.layout().pages.size(), 1);
    q.det->forceNewPage = true;
    const report::PageModel m = q.r.layout();
    ASSERT_EQ(m.pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(m.pages[p].texts().first(), QStringLiteral("CABEÇALHO"));
        EXPECT_EQ(m.pages[p].itemsOf(BandType::Detail).first()->text, QString::number(p));
        // A 10 mm margin plus the 20 mm header. Page 0 starts there too: its forced break is
        // skipped, otherwise three rows would take four pages.
        EXPECT_DOUBLE_EQ(m.pages[p].itemsOf(BandType::Detail).first()->rect.top(), 10 + 20);
    }
    EXPECT_TRUE(m.pages[2].texts().contains(QStringLiteral("FIM")));
}

TEST(ReportBreaks, WithoutRowsAReportThatDoesNotPrintWhenEmptyHasNoPage)
{
    Quebras q(0);
    ASSERT_EQ(q.r.layout().pages.size(), 1);   // header and summary
    q.r.printIfEmpty = false;
    EXPECT_TRUE(q.r.layout().pages.isEmpty());
}
