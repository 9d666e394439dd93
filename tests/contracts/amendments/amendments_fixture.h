#pragma once
// Fixture of the contract amendment tests: a user, the events written, and a database that
// refuses one kind of statement on chosen rows.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "core/services/session.h"

class AmendmentsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        gPesIsnUsuario = 9;
        rows().person(9).name("OPERADOR");
    }
    void TearDown() override
    {
        if (!m_tabelaRecusa.isEmpty())
            exec(backend() == Backend::Postgres
                     ? QStringLiteral("DROP TRIGGER IF EXISTS TG_RECUSA_ALTERACAO ON ") + m_tabelaRecusa
                     : QStringLiteral("DROP TRIGGER IF EXISTS TG_RECUSA_ALTERACAO"));
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // "type:history" of every event, in order.
    QString eventos() { return rowsText(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS, CON_ISN FROM TAB_EVE ORDER BY EVE_ISN")); }

    // From here on the database refuses `operacao` ("UPDATE", "DELETE", "INSERT") on the
    // rows of `tabela` that meet `condicao` (written over NEW. or OLD.), until the test ends.
    void recusa(const QString &operacao, const QString &tabela, const QString &condicao)
    {
        m_tabelaRecusa = tabela;
        if (backend() == Backend::Postgres) {
            exec(QStringLiteral("CREATE OR REPLACE FUNCTION FN_RECUSA_ALTERACAO() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                "'gravacao recusada'; END $$ LANGUAGE plpgsql"));
            exec(QStringLiteral("CREATE TRIGGER TG_RECUSA_ALTERACAO BEFORE %1 ON %2 FOR EACH ROW WHEN (%3) EXECUTE FUNCTION "
                                "FN_RECUSA_ALTERACAO()")
                     .arg(operacao, tabela, condicao));
        } else {
            exec(QStringLiteral("CREATE TRIGGER TG_RECUSA_ALTERACAO BEFORE %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, "
                                "'gravacao recusada'); END")
                     .arg(operacao, tabela, condicao));
        }
    }

    QString m_tabelaRecusa;
};
