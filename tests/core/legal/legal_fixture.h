#pragma once
// Fixture of the collection-process tests: a fresh customer database with the local clock
// standing at 10:00 of 10/03/2026 (of the server's day on a real server), the process parameters off, logged-in user 30 with the
// flags a test gives, and a process loaded the way the process searches load it.

#include "support/lookup_db_test.h"

#include "core/legal/legal_process.h"
#include "core/services/parameters.h"
#include "core/services/session.h"

#include <memory>

class LegalDbTest : public LookupDbTest
{
protected:
    static constexpr int kUsuario = 30;

    void SetUp() override
    {
        LookupDbTest::SetUp();
        fixClocks(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        // A real server keeps its own date: the local clock then stands on that day, as on
        // an agency's machine, so the server date is read once and not again inside a
        // transaction that an error has spoilt.
        if (backend() == Backend::Postgres)
            fixClocks(QDateTime(fgPegaDataServidor(), QTime(10, 0)));
        restauraParametros();
        rows().person(kUsuario).name(QStringLiteral("USUARIO LOGADO"));
        rows().row("TAB_USU").set("USU_ISN", 1).set("PES_ISN", kUsuario);
        gPesIsnUsuario = kUsuario;
    }
    void TearDown() override
    {
        restauraParametros();
        gContratoProcesso = 0;
        LookupDbTest::TearDown();
    }
    static void restauraParametros()
    {
        gPrmTipCobAdv = false;
        gPr2DiaMaxRefAnt = 0;
        gPr4TipRetInqInad = false;
    }

    // The logged-in user's flags: collector, lawyer, director, supervisor.
    void flags(bool cobrador, bool advogado, bool diretor = false, bool supervisor = false)
    {
        exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_COB = %1, USU_TIP_USU_ADV = %2, USU_TIP_USU_DIR = %3, "
                            "USU_TIP_USU_SUP = %4 WHERE USU_ISN = 1")
                 .arg(int(cobrador)).arg(int(advogado)).arg(int(diretor)).arg(int(supervisor)));
    }

    // A process row (started 05/01/2026); the judicial date and the contract only when given.
    static void novoProcesso(int isn, int situacao = 1, const QDateTime &juridico = {}, int contrato = 0)
    {
        RowBuilder linha(QStringLiteral("TAB_PAJ"));
        linha.set(QStringLiteral("PAJ_ISN"), isn)
            .set(QStringLiteral("PAJ_STA"), situacao)
            .set(QStringLiteral("PAJ_DAT_INI_ADM"), QDate(2026, 1, 5))
            .set(QStringLiteral("PAJ_TIP_BLQ"), 0);
        if (juridico.isValid())
            linha.set(QStringLiteral("PAJ_DAT_INI_JUR"), juridico);
        if (contrato > 0)
            linha.set(QStringLiteral("CON_ISN"), contrato);
        linha.insert();
    }

    // The process as the searches load it; null when its row does not load.
    static std::unique_ptr<clProcesso> carrega(int isn, bool listas = true)
    {
        Query q;
        q.sql(clProcesso::SqlProcesso);
        q.param(QStringLiteral("pPajIsn")) = isn;
        q.open();
        auto processo = std::make_unique<clProcesso>();
        if (q.eof() || !processo->CarregaRegistro(q, listas))
            return nullptr;
        return processo;
    }
};
