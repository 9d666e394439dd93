// The five files of the demo agency at a fixed server date, byte for byte against a stored
// copy (tests/sync/demo_files/). A change meant to alter what the extracts write (or the
// demo's rows) rewrites the copy with
//
//     ZORVAN_REWRITE_DEMO_FILES=1 build/tests/test_sync --gtest_filter='DemoFilesTest.*'
//
// and the commit says why the files changed. SQLite only: the date of a PostgreSQL server
// cannot be fixed.

#include "extract_fixture.h"

#include "sync/extract_accounts.h"
#include "sync/extract_movements.h"
#include "sync/extract_people.h"
#include "sync/extract_properties.h"

namespace {

const QString kStored = QStringLiteral(ZORVAN_SOURCE_DIR "/tests/sync/demo_files/");

struct DemoFile
{
    const char *file;
    bool (UpdateRun::*build)();
};

const DemoFile kFiles[] = {
    {"pessoas.csv", &UpdateRun::AtualizaPessoas},        {"imoveis.csv", &UpdateRun::AtualizaImoveis},
    {"receber.csv", &UpdateRun::AtualizaContasReceber},  {"pagar.csv", &UpdateRun::AtualizaContasPagar},
    {"movimentos.csv", &UpdateRun::AtualizaCentroResultado},
};

} // namespace

class DemoFilesTest : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        fixClocks(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        registerAllExtracts();
    }
    void TearDown() override
    {
        unregisterAllExtracts();
        ExtractDbTest::TearDown();
    }
};

TEST_F(DemoFilesTest, TheFiveFilesOfTheDemoAgencyAreTheStoredOnesByteForByte)
{
    ASSERT_EQ(backend(), Backend::Sqlite);
    loadDemoAgency();
    fgCarregaParametros();
    CarregaCnpjAdministradora();
    const bool rewrite = qEnvironmentVariableIntValue("ZORVAN_REWRITE_DEMO_FILES") == 1;

    for (const DemoFile &f : kFiles) {
        SCOPED_TRACE(f.file);
        UpdateRun run(reporter);
        const bool built = (run.*f.build)();
        const QByteArray bytes = fileBytes(QLatin1String(f.file));
        QFile stored(kStored + QLatin1String(f.file));
        if (rewrite) {
            ASSERT_TRUE(stored.open(QIODevice::WriteOnly)) << stored.errorString().toStdString();
            stored.write(bytes);
            continue;
        }
        EXPECT_TRUE(built);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << "no stored copy: " << stored.fileName().toStdString();
        const QByteArray expected = stored.readAll();
        if (bytes == expected)
            continue;
        // The first line that differs says more than two files of a thousand lines.
        const QList<QByteArray> got = bytes.split('\n');
        const QList<QByteArray> want = expected.split('\n');
        qsizetype i = 0;
        while (i < got.size() && i < want.size() && got.at(i) == want.at(i))
            ++i;
        ADD_FAILURE() << "line " << i + 1 << " differs:\n got:  " << got.value(i).toStdString()
                      << "\n want: " << want.value(i).toStdString();
    }
}
