#pragma once
// Fixture of the lookup tests: a fresh customer database, a way to make every statement
// fail (the connection closed after the server date is known, so the log can still stamp
// its line), the day's system log, and a check after every test that no pool query is
// left lent. Text lookups are checked as tables of cases with expectCases.

#include "support/db_fixture.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <initializer_list>

class LookupDbTest : public DbTest
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(fgQueriesEmUso(), 0) << "a lookup kept its pool query";
        DbTest::TearDown();
    }

    // From here on every statement throws DbError.
    void closeDatabase()
    {
        fgPegaDataServidor();
        db().close();
    }

    // Makes a table unreachable (renamed) until the returned guard goes, so the statements
    // that use it fail; the database is whole again for the next test on every backend.
    struct TabelaAusente
    {
        LookupDbTest *teste;
        QString tabela;
        ~TabelaAusente() { teste->exec(QStringLiteral("ALTER TABLE %1_AUSENTE RENAME TO %1").arg(tabela)); }
    };
    [[nodiscard]] std::unique_ptr<TabelaAusente> semTabela(const QString &tabela)
    {
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_AUSENTE").arg(tabela));
        return std::unique_ptr<TabelaAusente>(new TabelaAusente{this, tabela});   // one guard, no temporary
    }

    QString logText() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Whether the log has a line made of the stamp immediately followed by the text.
    bool loggedWithStamp(const QString &text) const
    {
        const QRegularExpression line(QStringLiteral("(^|\\n)\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d") +
                                      QRegularExpression::escape(fgRemoveAcentos(text)));
        return line.match(logText()).hasMatch();
    }
};

// One case of a text lookup: what it checks, the call, and the text it must give (UTF-8).
struct TextCase
{
    const char *what;
    std::function<QString()> lookup;
    const char *expected;
};

inline void expectCases(std::initializer_list<TextCase> cases)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(c.lookup(), QString::fromUtf8(c.expected)) << c.what;
}
