// The people and properties extracts read what each line needs for the whole run: on a
// generated agency three times as large they write three times the lines with about the
// same number of statements (counted by the query layer).

#include "extract_fixture.h"

#include "sync/extract_people.h"
#include "sync/extract_properties.h"
#include "tools/zorvan_db/database_builder.h"

class ExtractStatementsDbTest : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        fixClocks(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        fgRegistraExtratoPessoas();
        fgRegistraExtratoImoveis();
    }
    void TearDown() override
    {
        fgRegistraExtrato(mdPessoas, {});
        fgRegistraExtrato(mdImoveis, {});
        ExtractDbTest::TearDown();
    }

    struct Run
    {
        int lines = 0;
        qint64 statements = 0;
    };

    // A generated agency of `divisor`-th the realistic size, alone in the database.
    void agency(int divisor)
    {
        Query tables;
        tables.sql(backend() == Backend::Sqlite
                       ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'TAB_%'")
                       : QStringLiteral("SELECT table_name FROM information_schema.tables "
                                        "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"));
        tables.open();
        for (; !tables.eof(); tables.next())
            exec(QStringLiteral("DELETE FROM ") + tables.field(0).asString());
        dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, divisor));
        fgCarregaParametros();
        CarregaCnpjAdministradora();
    }

    Run run(bool (UpdateRun::*extract)())
    {
        reporter = RecordingReporter();
        UpdateRun update(reporter);
        const qint64 before = Query::statementCount();
        EXPECT_TRUE((update.*extract)()) << reporter.log.join(u'\n').toStdString();
        return {reporter.done, Query::statementCount() - before};
    }
};

TEST_F(ExtractStatementsDbTest, ThePeopleAndPropertiesExtractsRunAsManyStatementsWhateverTheirRows)
{
    struct Case
    {
        const char *extract;
        bool (UpdateRun::*build)();
    };
    const Case cases[] = {{"people", &UpdateRun::AtualizaPessoas}, {"properties", &UpdateRun::AtualizaImoveis}};

    agency(30);
    QVector<Run> small;
    for (const Case &c : cases)
        small << run(c.build);
    agency(10);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].extract);
        const Run large = run(cases[i].build);
        EXPECT_GT(small[i].lines, 10);
        EXPECT_GT(large.lines, 2 * small[i].lines);
        // Only what a run happens to name once (an index, a locality asked on its own) may
        // add a statement or two.
        EXPECT_NEAR(double(large.statements), double(small[i].statements), 3.0)
            << small[i].lines << " lines took " << small[i].statements << ", " << large.lines << " lines took "
            << large.statements;
    }
}
