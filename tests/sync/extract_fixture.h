#pragma once
// What the extract tests share: a run's reporter that keeps what it is told, the agency most
// of them start from (person 1 with the company's CNPJ as administrator, the synchroniser's
// settings row, the parameters loaded), the demo agency, and readers for the file written,
// the run's log lines and the day's system log.

#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/schema_loader.h"
#include "platform/money/currency.h"
#include "platform/text/cp1252.h"
#include "sync/extract_accounts.h"
#include "sync/extract_movements.h"
#include "sync/extract_people.h"
#include "sync/extract_properties.h"
#include "sync/update_run.h"

#include <QDir>
#include <QFile>
#include <QPair>
#include <QVector>

#include <functional>

// The CNPJ of the agency the fixtures set up.
inline const QString kCnpj = QStringLiteral("45321876000178");

inline Currency money(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// What a run reports, kept for the test.
class RecordingReporter : public UpdateReporter
{
public:
    void RegistraLog(const QString &line) override { log << line; }
    void MostraStatus(const QString &text) override { status = text; }
    void IniciaProgresso(int n) override { total = n; }
    void AvancaProgresso(int n) override
    {
        done = n;
        if (onAdvance)
            onAdvance(n);
    }

    QStringList log;
    QString status;
    int total = -1;
    int done = 0;
    std::function<void(int)> onAdvance;
};

// An extract run on a database the test fills, with the clocks standing still.
class ExtractDbTest : public FrozenClockDbTest
{
protected:
    void TearDown() override
    {
        gCnpjEmpresa.clear();
        gCnpjAdministradora.clear();
        FrozenClockDbTest::TearDown();
    }

    // Person 1 with the CNPJ, administrator in TAB_PRM (with `prm` besides), the
    // synchroniser's settings (windows over 2025 and 2026) and the parameters loaded.
    void setUpAgency(const QVector<QPair<QString, CellValue>> &prm = {})
    {
        rows().person(1).name(QStringLiteral("Imobiliária Teste")).cnpj(kCnpj);
        {
            RowBuilder parametros = rows().row(QStringLiteral("TAB_PRM"));
            parametros.set(QStringLiteral("PRM_ISN"), 1).set(QStringLiteral("PES_ISN_ADM"), 1);
            for (const auto &[coluna, valor] : prm)
                parametros.set(coluna, valor);
        }
        rows().settings();
        fgCarregaParametros();
        CarregaCnpjAdministradora();
    }

    // The demo agency's rows, as loaded for the demonstration.
    void loadDemoAgency()
    {
        QDir demo(QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo"));
        for (const QString &f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            schema::runFile(db(), demo.filePath(f));
    }

    // The five extracts registered for the run, and taken back.
    static void registerAllExtracts()
    {
        fgRegistraExtratoPessoas();
        fgRegistraExtratoImoveis();
        fgRegistraExtratoContasReceber();
        fgRegistraExtratoContasPagar();
        fgRegistraExtratoCentroResultado();
    }
    static void unregisterAllExtracts()
    {
        for (const int n : kOrdemAtualizacao)
            fgRegistraExtrato(n, {});
    }

    // An entry type with a group of each nature.
    void entryTypeWithGroups(int tpl, const QString &name, const QString &debitGroup, const QString &creditGroup)
    {
        rows().entryType(tpl).name(name);
        rows().row("TAB_GRC").set("GRC_ISN", tpl * 10 + 1).set("GRC_DES", debitGroup).set("GRC_TIP_NAT", 1);
        rows().row("TAB_GRC").set("GRC_ISN", tpl * 10 + 2).set("GRC_DES", creditGroup).set("GRC_TIP_NAT", 2);
        rows().row("TAB_TGR").set("TGR_ISN", tpl * 10 + 1).set("TPL_ISN", tpl).set("GRC_ISN", tpl * 10 + 1);
        rows().row("TAB_TGR").set("TGR_ISN", tpl * 10 + 2).set("TPL_ISN", tpl).set("GRC_ISN", tpl * 10 + 2);
    }

    // The bytes of a file of the work folder, "<missing>" when there is none.
    QByteArray fileBytes(const QString &file) const
    {
        QFile f(workDir() + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The data lines of an extract's file (after the code and header lines).
    QStringList fileLines(const QString &file) const
    {
        QStringList all = fromCp1252(fileBytes(file)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(all.takeLast(), QString());   // the last line ends in CR LF too
        return all.mid(2);
    }
    // The lines the run logged that start with `prefix`, in order.
    QStringList logStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : reporter.log)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
    // The day's system log.
    QString systemLog() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? fromCp1252(f.readAll()) : QString();
    }

    RecordingReporter reporter;
};
