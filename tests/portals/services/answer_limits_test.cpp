// The largest web-service answer and the largest FTP folder listing the portals read come
// from the private settings (web/max_answer_mb, ftp/max_listing_mb), with their defaults.

#include "support/db_fixture.h"
#include "support/scoped_env.h"

#include "portals/feeds/feed_upload.h"
#include "portals/services/casaaki_service.h"

namespace {

using AnswerLimitsTest = ZorvanTest;

// Each limit is read twice, first with no size variable set in the test and then with one set for
// each, so the test covers both the built-in sizes and the overrides. The variables hold megabytes
// and the services hold bytes: "2" has to arrive as 2 * 1048576 = 2097152. The values must be
// looked up on each call, since the ScopedEnv objects appear halfway through the test.
TEST_F(AnswerLimitsTest, TheLimitsOfAnswersAndListingsComeFromTheSettings)
{
    ScopedEnv servico("ZORVAN_CASAAKI_URL", "http://127.0.0.1:1/casaaki");
    constexpr qint64 mega = 1024 * 1024;
    EXPECT_EQ(fgPegaServicoCasaAki().endpoint().maxAnswerBytes, 16 * mega);
    EXPECT_EQ(fgConfiguracaoFtpFeed(QStringLiteral("ftp.exemplo"), QStringLiteral("u"), QStringLiteral("s"), false)
                  .maxListingBytes,
              32 * mega);
    ScopedEnv resposta("ZORVAN_HTTP_MAX_ANSWER_MB", "2");
    ScopedEnv listagem("ZORVAN_FTP_MAX_LISTING_MB", "3");
    EXPECT_TRUE(privateSettings().problems.isEmpty()) << privateSettings().problems.join(u'\n').toStdString();
    EXPECT_EQ(fgPegaServicoCasaAki().endpoint().maxAnswerBytes, 2 * mega);
    EXPECT_EQ(fgConfiguracaoFtpFeed(QStringLiteral("ftp.exemplo"), QStringLiteral("u"), QStringLiteral("s"), false)
                  .maxListingBytes,
              3 * mega);
    // Zero is refused as a size, and the problem is reported under the settings key, not the
    // variable's name.
    ScopedEnv errado("ZORVAN_FTP_MAX_LISTING_MB", "0");
    // This has to stop the test on failure, because last() may not be called on an empty list.
    ASSERT_FALSE(privateSettings().problems.isEmpty());
    EXPECT_TRUE(privateSettings().problems.last().contains(QStringLiteral("ftp/max_listing_mb")));
}

} // namespace
