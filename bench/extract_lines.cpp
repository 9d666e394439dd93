// Writes 1,000,000 extract lines through ExtractFile::GravaLinha (accent fold, line breaks
// removed, Windows code page, CR LF) and, for comparison, the same bytes already encoded
// with one buffered fwrite per line. Prints both throughputs and their ratio, which should
// stay at 2 or below. Build in Release mode.

#include "platform/text/accents.h"
#include "platform/text/cp1252.h"
#include "sync/extract_file.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 1'000'000;
constexpr int kRounds = 3;

// A thousand lines shaped like a receivables record: keys, dates, names with accents,
// amounts, a few long texts.
QStringList sampleLines()
{
    const QStringList names{QStringLiteral("JOSÉ DA CONCEIÇÃO"), QStringLiteral("MARIA APARECIDA SOUZA"),
                            QStringLiteral("IMOBILIÁRIA SÃO JOÃO LTDA"), QStringLiteral("ANTÔNIO GONÇALVES"),
                            QStringLiteral("CONDOMÍNIO EDIFÍCIO IPÊ")};
    QStringList lines;
    for (int i = 0; i < 1000; ++i) {
        // The remainder keeps every due date inside 2024: 364 is the highest offset and gives 30
        // December.
        const QDate d = QDate(2024, 1, 1).addDays(i % 365);
        QStringList v;
        // Values vary with i so that the lines differ: the first amount runs from 12345 cents at i
        // = 0 to 12345 + 999 * 7 = 19338 cents at i = 999.
        v << extract::zeroPadded(100000 + i, 8) << extract::date(d) << extract::year(d) << extract::monthYear(d)
          << QStringLiteral("receber") << extract::textNoSemicolon(names[i % names.size()])
          << extract::amount(Currency::fromCents(12345 + i * 7)) << extract::amount(Currency::fromCents(12345))
          << extract::amount(Currency::fromCents(i * 3)) << QStringLiteral("ALUGUEL; REF. %1").arg(i % 12 + 1)
          << QStringLiteral("RECEITAS DE ALUGUÉIS") << QStringLiteral("N") << QStringLiteral("12345678000190")
          << QStringLiteral("CTA-%1").arg(i) << QStringLiteral("LOCAÇÃO RESIDENCIAL %1").arg(i)
          << QStringLiteral("ADMINISTRAÇÃO") << QStringLiteral("NAO QUITADO") << extract::date(d.addDays(-20))
          << extract::zeroPadded(i % 5 ? 0 : i, 8) << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
          << extract::amount(Currency::fromCents(12000)) << extract::amount(Currency::fromCents(345))
          << QStringLiteral("contratual");
        lines << v.join(u';');
    }
    return lines;
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Answers false when either file cannot be opened, so a missing output counts as a difference. The
// sizes are compared first, which lets the loop stop at the end of the first file without missing
// a longer second one.
bool sameContents(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    // Reads 1 MiB at a time, so neither file is held whole in memory.
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Keep the benchmark away from the user's own settings and work folder.
    qputenv("ZORVAN_SETTINGS", QFile::encodeName(dir.filePath(QStringLiteral("private.ini"))));
    qputenv("ZORVAN_WORK_DIR", QFile::encodeName(dir.path()));

    const QStringList lines = sampleLines();
    // The reference bytes are prepared before any timing, so the fwrite figure holds no conversion
    // cost. These steps must match what GravaLinha does to a line; if they drift apart, the final
    // comparison fails.
    std::vector<QByteArray> encoded;
    for (const QString &l : lines) {
        QString clean = foldAccents(l);
        clean.remove(u'\r');
        clean.remove(u'\n');
        encoded.push_back(toCp1252(clean) + "\r\n");
    }
    // Bytes of one round, line ends included; both throughputs are worked out from this one total.
    qint64 bytes = 0;
    for (int i = 0; i < kLines; ++i)
        bytes += encoded[std::size_t(i) % encoded.size()].size();

    const QString plainPath = dir.filePath(QStringLiteral("fwrite.csv"));
    // Index 0 holds GravaLinha and index 1 fwrite; the high start makes the first round replace
    // it.
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        {
            QElapsedTimer t;
            t.start();
            ExtractFile file;
            file.CriaArquivo(QStringLiteral("extrato.csv"));
            for (int i = 0; i < kLines; ++i)
                file.GravaLinha(lines[i % lines.size()]);
            // Closing is part of the measured time, as it is for fwrite below.
            file.FechaArquivo();
            best[0] = std::min(best[0], seconds(t));
        }
        {
            QElapsedTimer t;
            t.start();
            std::FILE *f = std::fopen(QFile::encodeName(plainPath).constData(), "wb");
            if (!f)
                return 1;
            for (int i = 0; i < kLines; ++i) {
                // Picks the same sample as the GravaLinha loop for each i (1234 takes sample 234
                // in both), which the byte comparison relies on.
                const QByteArray &b = encoded[std::size_t(i) % encoded.size()];
                std::fwrite(b.constData(), 1, std::size_t(b.size()), f);
            }
            // fclose writes out what stdio still buffers, so it must come before the time is taken
            // and before the files are compared.
            std::fclose(f);
            best[1] = std::min(best[1], seconds(t));
        }
    }
    // Compares the files the last round left, outside the timing.
    const bool same = sameContents(dir.filePath(QStringLiteral("extrato.csv")), plainPath);

    const double mb = double(bytes) / 1e6;
    std::printf("lines: %d, bytes: %lld (%.1f MB), best of %d rounds\n", kLines, static_cast<long long>(bytes), mb,
                kRounds);
    std::printf("GravaLinha:       %7.3f s  %8.1f MB/s  %10.0f lines/s\n", best[0], mb / best[0], kLines / best[0]);
    std::printf("fwrite per line:  %7.3f s  %8.1f MB/s  %10.0f lines/s\n", best[1], mb / best[1], kLines / best[1]);
    std::printf("ratio (GravaLinha time / fwrite time): %.2f (limit 2.00)\n", best[0] / best[1]);
    std::printf("same bytes on disk: %s\n", same ? "yes" : "NO");
    // The unrounded ratio decides: 2.004 prints as 2.00 but still exits with 2. Exit code 1 is
    // kept for a folder or file that could not be created.
    return same && best[0] / best[1] <= 2.0 ? 0 : 2;
}
