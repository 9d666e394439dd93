// While a run groups the daily log's repetitions, an error line met again for another row
// (the same text but for its numbers) is counted instead of written, and one line at the end
// says how many more times it came; other lines, other errors and lines written after the
// grouping are written as always.

#include "support/db_fixture.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/text/cp1252.h"

#include <QFile>

class RepeatedLogDbTest : public FrozenClockDbTest
{
protected:
    QStringList logLines() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = fromCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines.mid(4);   // after the header block
    }
};

TEST_F(RepeatedLogDbTest, AnErrorRepeatedForManyRowsIsWrittenOnceAndCounted)
{
    const QString stamp = QStringLiteral("17/12/2026 10:00");
    {
        const AgrupaRepeticoesLog grupo(QStringLiteral("imóveis"));
        for (int imovel = 1; imovel <= 5; ++imovel)
            fgGravaLog(stamp + QStringLiteral("Erro calculando reajuste do imóvel (%1, DataBase = 1%1/12/2026 ) .. sem tabela")
                                   .arg(imovel));
        fgGravaLog(stamp + QStringLiteral(" conta 00000001 de contas a pagar não calculada, deixada de fora: x"));
        fgGravaLog(stamp + QStringLiteral(" conta 00000002 de contas a pagar não calculada, deixada de fora: x"));
        fgGravaLog(stamp + QStringLiteral(" Erro gravando dados de imóveis .. sem tabela"));
    }
    fgGravaLog(stamp + QStringLiteral("Erro calculando reajuste do imóvel (9, DataBase = 19/12/2026 ) .. sem tabela"));

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], stamp + QStringLiteral("Erro calculando reajuste do imovel (1, DataBase = 11/12/2026 ) .. sem tabela / usuario: "));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" conta 00000001 ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" conta 00000002 ")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral(" Erro gravando dados de imoveis .. sem tabela")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" O erro a seguir se repetiu mais 4 vez(es) em imoveis (linhas iguais omitidas): "
                                                 "Erro calculando reajuste do imovel (1, DataBase = 11/12/2026 ) .. sem tabela / usuario: ")))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(stamp + QStringLiteral("Erro calculando reajuste do imovel (9, ")));
}
