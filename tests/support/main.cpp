// The test programs' entry: a QApplication on the offscreen platform, so windows can be
// built and clicked without a display.
#include "db_fixture.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
struct DropDatabases : ::testing::Environment
{
    void TearDown() override { dropTestDatabases(); }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sincronizador Zorvan"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DropDatabases);
    return RUN_ALL_TESTS();
}
