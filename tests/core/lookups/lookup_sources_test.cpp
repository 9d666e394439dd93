// The lookups build no statement from values: every statement text is a constant, and
// every value reaches the engine as a bound parameter. This reads the lookup sources and
// flags any statement text joined with something else.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What one source yields: the findings, plus two counters that let the caller tell a source with
// nothing to report from a scan that recognised no statements.
struct Scan
{
    QStringList findings;
    int sqlLiterals = 0;
    int statementCalls = 0;
};

struct Literal
{
    qsizetype begin; // the opening quote
    qsizetype end;   // one past the closing quote
    QString text;
};

// The source without comments (replaced by blanks, so positions and lines stay) and the
// string literals found in it.
QString withoutComments(const QString &src, QList<Literal> &literals)
{
    QString out = src;
    qsizetype i = 0;
    const qsizetype n = src.size();
    while (i < n) {
        const QChar c = src.at(i);
        if (c == u'/' && i + 1 < n && src.at(i + 1) == u'/') {
            while (i < n && src.at(i) != u'\n')
                out[i++] = u' ';
        } else if (c == u'/' && i + 1 < n && src.at(i + 1) == u'*') {
            while (i < n && !(src.at(i) == u'*' && i + 1 < n && src.at(i + 1) == u'/')) {
                if (src.at(i) != u'\n')
                    out[i] = u' ';
                ++i;
            }
            if (i < n) {
                out[i] = out[i + 1] = u' ';
                i += 2;
            }
        } else if (c == u'"' || c == u'\'') {
            const qsizetype start = i++;
            QString text;
            while (i < n && src.at(i) != c) {
                // A backslash is copied together with the character after it, so an escaped quote
                // does not end the literal.
                if (src.at(i) == u'\\' && i + 1 < n)
                    text += src.at(i++);
                text += src.at(i++);
            }
            ++i;
            if (c == u'"')
                literals.push_back({start, i, text});
        } else {
            ++i;
        }
    }
    return out;
}

int lineOf(const QString &src, qsizetype pos)
{
    // Counts the newlines before pos, so an offset on the first line gives 1.
    return int(src.left(pos).count(u'\n')) + 1;
}

// The code with every literal blanked out, for looking at what surrounds them.
QString codeOnly(const QString &code, const QList<Literal> &literals)
{
    QString out = code;
    // The quotes are blanked along with the text, so an operator, comma or bracket inside a string
    // cannot be taken for code.
    for (const Literal &l : literals)
        for (qsizetype i = l.begin; i < l.end; ++i)
            if (out[i] != u'\n')
                out[i] = u'#';
    return out;
}

Scan scanSource(const QString &name, const QString &src)
{
    Scan scan;
    QList<Literal> literals;
    // The order matters: the first pass drops comments and collects the literals, the second
    // blanks those literals. Neither changes the length, so an offset found in bare can be handed
    // to flag, which looks up its line in src.
    const QString code = withoutComments(src, literals);
    const QString bare = codeOnly(code, literals);
    auto flag = [&](qsizetype pos, const QString &why) {
        scan.findings << QStringLiteral("%1:%2: %3").arg(name).arg(lineOf(src, pos)).arg(why);
    };

    // 1. A statement literal is never joined to anything but another literal.
    static const QRegularExpression sqlWords(QStringLiteral("\\b(SELECT|INSERT|UPDATE|DELETE|FROM|WHERE|JOIN)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Matches at the end of the text before a literal: a joining operator, perhaps with a string
    // wrapper opened in between, as in x + QStringLiteral( just before the quote.
    static const QRegularExpression before(QStringLiteral("(\\+|%|<<)\\s*(QStringLiteral\\s*\\(|QString::fromUtf8\\s*\\("
                                                          "|QLatin1String\\s*\\(|u)?\\s*$"));
    // Matches at the start of the text after a literal, past one closing parenthesis of a wrapper,
    // so both ") + isn" and ").arg(" are caught. A neighbouring literal shows up as # and is not.
    static const QRegularExpression after(QStringLiteral("^\\s*\\)?\\s*(\\+|%|\\.arg\\s*\\(|<<)"));
    for (const Literal &l : literals) {
        // One of the words, in any letter case, is enough for a literal to count as statement
        // text.
        if (!sqlWords.match(l.text).hasMatch())
            continue;
        ++scan.sqlLiterals;
        if (before.match(bare.left(l.begin).right(60)).hasMatch())
            flag(l.begin, QStringLiteral("statement text joined after something: ") + l.text.left(40));
        if (after.match(bare.mid(l.end, 60)).hasMatch())
            flag(l.begin, QStringLiteral("statement text joined with something: ") + l.text.left(40));
    }

    // 2. What is handed over as a statement holds no joining outside its literals.
    static const QRegularExpression call(QStringLiteral(
        "\\b(sql|addSql|openLookup|lookupRow|lookupText|lookupInteger|lookupMoney|lookupDate|lookupExists)\\s*\\("));
    for (auto it = call.globalMatch(bare); it.hasNext();) {
        const auto m = it.next();
        // Starts just past the opening parenthesis, at depth 0. Brackets of the three kinds raise
        // the depth, so only commas outside them separate arguments. In openLookup(*q, base +
        // filtro, {}) the first comma moves arg to 1 and the second ends it, leaving "base +
        // filtro".
        qsizetype i = m.capturedEnd();
        // openLookup takes the query first, the statement second.
        int wantedArg = m.captured(1) == u"openLookup" ? 1 : 0;
        int depth = 0, arg = 0;
        qsizetype argStart = i;
        QString argument;
        for (; i < bare.size(); ++i) {
            const QChar c = bare.at(i);
            if (c == u'(' || c == u'{' || c == u'[') {
                ++depth;
            } else if ((c == u')' || c == u'}' || c == u']') && depth > 0) {
                --depth;
            } else if ((c == u',' && depth == 0) || (c == u')' && depth == 0)) {
                if (arg == wantedArg) {
                    argument = bare.mid(argStart, i - argStart);
                    break;
                }
                // The call closed before the wanted argument was reached, so argument stays empty
                // and the match is dropped below.
                if (c == u')')
                    break;
                ++arg;
                argStart = i + 1;
            }
        }
        if (argument.trimmed().isEmpty() || argument.trimmed() == u"const QString &statement")
            continue; // a declaration, not a call
        ++scan.statementCalls;
        // Applied to text whose literals are blanked, so a % inside a LIKE pattern does not count
        // as joining.
        static const QRegularExpression joining(
            QStringLiteral("\\+|%|\\.arg\\s*\\(|QString::number|\\.append\\s*\\(|\\.replace\\s*\\(|<<"));
        if (joining.match(argument).hasMatch())
            flag(m.capturedStart(), QStringLiteral("statement built by joining: ") + argument.simplified().left(60));
    }
    return scan;
}

QStringList lookupSources()
{
    QStringList files;
    QDirIterator it(QStringLiteral(ZORVAN_SOURCE_DIR "/src/core"),
                    {QStringLiteral("lookup_frame.h"), QStringLiteral("lookups_*.cpp"), QStringLiteral("lookups_*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order; sorting keeps the findings in the same order from run to
    // run.
    files.sort();
    return files;
}

TEST(LookupSourcesTest, TheCheckerCatchesStatementsBuiltFromValues)
{
    // The first three trip both checks. The fourth is joined outside a listed call, so only the
    // literal check sees it; the fifth contains no literal, so only the argument check does.
    const char *bad[] = {
        R"(q->sql(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = ") + QString::number(isn));)",
        R"(q.addSql("WHERE DSC_DES = '" + nome + "'");)",
        R"(return lookupText(QStringLiteral("SELECT X FROM T WHERE A = %1").arg(a), {}, c);)",
        R"(const QString s = QStringLiteral("SELECT X FROM T WHERE A = ") % valor;)",
        R"(openLookup(*q, base + filtro, {});)",
    };
    for (const char *snippet : bad)
        EXPECT_FALSE(scanSource(QStringLiteral("x"), QString::fromUtf8(snippet)).findings.isEmpty()) << snippet;

    // Forms that must pass: adjacent literals, a named constant with its values in the third
    // argument, and joined text without a statement word, whose trailing comment has to be blanked
    // before its WHERE is looked at.
    const char *good[] = {
        R"(q->sql(QStringLiteral("SELECT PES_NOM FROM TAB_PES " "WHERE PES_ISN = :pPesIsn"));)",
        R"(openLookup(*q, kSqlProximidades, {{QStringLiteral("pImoIsn"), imoIsn}});)",
        R"(linha += QStringLiteral(" CEP: ") + cep; // " WHERE " in a comment + x)",
    };
    for (const char *snippet : good)
        EXPECT_TRUE(scanSource(QStringLiteral("x"), QString::fromUtf8(snippet)).findings.isEmpty()) << snippet;
}

TEST(LookupSourcesTest, NoLookupStatementIsBuiltFromAnythingButConstants)
{
    const QStringList files = lookupSources();
    // An empty file list would give no findings, so its size is asserted before anything is
    // scanned.
    ASSERT_GE(files.size(), 9) << "lookup sources not found under " ZORVAN_SOURCE_DIR;
    Scan total;
    for (const QString &path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const Scan s = scanSource(QFileInfo(path).fileName(), QString::fromUtf8(f.readAll()));
        total.findings << s.findings;
        total.sqlLiterals += s.sqlLiterals;
        total.statementCalls += s.statementCalls;
    }
    EXPECT_TRUE(total.findings.isEmpty()) << total.findings.join(QStringLiteral("\n")).toStdString();
    // The scan did look at the statements.
    EXPECT_GT(total.sqlLiterals, 80) << total.sqlLiterals;
    EXPECT_GT(total.statementCalls, 60) << total.statementCalls;
}

} // namespace
