// The checks for owner entries lying on owner statements already sent, paid or blocked.

#include "support/account_fixture.h"

#include "core/accounts/statement_checks.h"

namespace {

// One value for each check under test, so that a single table of cases can choose the function to
// call.
enum Verificacao { Enviados, QuitadosEnviados, RecibosEnviados, Quitados };

// Hands the arguments on unchanged. The return value is the check's own and tells whether it could
// run, while the answer itself comes back in achou.
bool verifica(Verificacao v, const QVector<int> &imoveis, bool &achou, const QDate &data)
{
    // There is no default, so a compiler that warns about enum switches can report a check added
    // without its case.
    switch (v) {
    case Enviados:
        return fgHaLancamentosEnviados(imoveis, achou, data);
    case QuitadosEnviados:
        return fgHaLancamentosQuitadosEnviados(imoveis, achou, data);
    case RecibosEnviados:
        return fgHaLancamentosRecibosEnviados(imoveis, achou, data);
    case Quitados:
        return fgHaLancamentosQuitados(imoveis, achou, data);
    }
    return false;
}

} // namespace

// Each property from 100 to 106 stands for one situation, made up of the state of its statement's
// document and the type, settlement and effectiveness of its entries. A new situation is best
// given a property of its own, since the cases below rely on these rows.
class StatementChecksDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the rows below are written through what it prepares.
        AccountEngineDbTest::SetUp();
        // Statement documents: 50 sent, 52 blocked while still open (state 1), 53 paid.
        rows().receipt(50).set(QStringLiteral("REP_STA"), 3);
        // The block alone has to make this document count, as its REP_STA is neither the 3 of the
        // sent one nor the 5 of the paid one.
        rows().receipt(52).set(QStringLiteral("REP_STA"), 1).set(QStringLiteral("REP_TIP_BLQ"), 1);
        rows().receipt(53).set(QStringLiteral("REP_STA"), 5);
        // Owner statements of 10/06/2025: 400 on the sent document, 401 on none, 402 blocked,
        // 403 paid.
        const auto extrato = [](int isn, std::optional<int> documento) {
            // The builder is kept in a variable because REP_ISN is set only when there is a
            // document. For statement 401 it stays unset.
            AccountBuilder b(isn);
            b.entryType(3).due(dia(10, 6, 2025)).set(QStringLiteral("CCO_TIP_LAN"), 3)
                .set(QStringLiteral("CCO_TIP_FIX"), 2);
            if (documento)
                b.set(QStringLiteral("REP_ISN"), *documento);
        };
        extrato(400, 50);
        extrato(401, std::nullopt);
        extrato(402, 52);
        extrato(403, 53);
        // Owner entries: property, entry type, settlement, effective, source account, statement.
        exec(QStringLiteral(
            "INSERT INTO TAB_PTC (PTC_ISN, IMO_ISN, TPL_ISN, PTC_TIP_QTD, PTC_TIP_EFE, CCO_ISN_ORI, CCO_ISN_DES) VALUES "
            "(1, 100, 2, 0, 1, 500, 400), "                      // an effective rent on the sent statement
            "(2, 101, 4, 0, 1, NULL, 400), (3, 101, 5, 0, 1, NULL, 400), "   // commissions only
            "(4, 102, 2, 0, 1, 502, 401), "                      // a statement without a document
            "(5, 103, 2, 0, 1, NULL, 402), (6, 103, 2, 2, 1, NULL, 402), "   // blocked
            "(7, 104, 2, 0, 0, NULL, 403), "                     // paid statement, not effective
            "(8, 105, 2, 0, 0, NULL, 400), "                     // sent, not effective
            "(9, 106, 2, 0, 1, NULL, 403)"));                    // paid statement, effective
    }
};

TEST_F(StatementChecksDbTest, EntriesOnSentPaidOrBlockedStatements)
{
    const QDate junho1 = dia(1, 6, 2025), junho11 = dia(11, 6, 2025);
    // In these cases Enviados wants an effective entry, other than commissions of types 4 and 5,
    // on a sent, paid or blocked statement due on or after the date. RecibosEnviados leaves out
    // the paid statement. Quitados takes only the paid one, and there an entry that is not
    // effective counts as well.
    const struct
    {
        const char *nome;
        Verificacao verificacao;
        QVector<int> imoveis;
        QDate data;
        bool achou;
    } casos[] = {
        {"sent, asked from before", Enviados, {100}, junho1, true},
        {"sent, asked from after", Enviados, {100}, junho11, false},
        {"the statement's own day counts", Enviados, {100}, dia(10, 6, 2025), true},
        {"one property of several", Enviados, {101, 100}, junho1, true},
        {"commissions do not count", Enviados, {101}, junho1, false},
        {"commissions do not count when sent", RecibosEnviados, {101}, junho1, false},
        {"no document never counts", Enviados, {102}, junho1, false},
        {"no document, paid", Quitados, {102}, junho1, false},
        {"no document, settled", QuitadosEnviados, {102}, junho1, false},
        {"blocked counts", Enviados, {103}, junho1, true},
        {"blocked counts, settled entries", QuitadosEnviados, {103}, junho1, true},
        {"blocked counts, sent", RecibosEnviados, {103}, junho1, true},
        {"blocked is not paid", Quitados, {103}, junho1, false},
        {"paid statement", Quitados, {104}, junho1, true},
        {"paid statement, an entry not effective", Enviados, {104}, junho1, false},
        {"paid counts for the changes", Enviados, {106}, junho1, true},
        {"paid is not sent", RecibosEnviados, {106}, junho1, false},
        {"sent, open but not effective", Enviados, {105}, junho1, false},
        {"sent is not paid", Quitados, {100, 105}, junho1, false},
        {"no properties", Enviados, {}, junho1, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The flag starts as the opposite of the expected answer, so a check that fails to write
        // it is caught.
        bool achou = !c.achou;
        // The result is true even when nothing is found and for an empty list of properties; false
        // is kept for errors.
        EXPECT_TRUE(verifica(c.verificacao, c.imoveis, achou, c.data));
        EXPECT_EQ(achou, c.achou);
    }
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(StatementChecksDbTest, TheAccountCheckAnswersFalseWhenNothingIsFound)
{
    // Here the return value says more than in the checks by property. Account 500 has an entry on
    // a statement with a document, so the call returns true for both dates, and only achou turns
    // false once the date lies after 10 June.
    bool achou = false;
    EXPECT_TRUE(fgHaLancamentosEnviadosConta(500, achou, dia(1, 6, 2025)));
    EXPECT_TRUE(achou);
    EXPECT_TRUE(fgHaLancamentosEnviadosConta(500, achou, dia(11, 6, 2025)));
    EXPECT_FALSE(achou);
    // Set to true again, so that the false expected next must come from the call.
    achou = true;
    EXPECT_FALSE(fgHaLancamentosEnviadosConta(502, achou, dia(1, 6, 2025)));   // only on a statement without a document
    EXPECT_FALSE(achou);
    EXPECT_FALSE(fgHaLancamentosEnviadosConta(999, achou, dia(1, 6, 2025)));
    EXPECT_FALSE(achou);
}

TEST_F(StatementChecksDbTest, ADatabaseErrorAnswersFalseWithItsEvent)
{
    // Both checks read TAB_PTC, so both fail while it is renamed. They return false and leave
    // achou as the caller had it, which means that achou may be used only after a true result.
    exec(QStringLiteral("ALTER TABLE TAB_PTC RENAME TO TAB_PTC_FORA"));
    bool achou = true;
    const bool quitados = fgHaLancamentosQuitados({100}, achou, dia(1, 6, 2025));
    const bool achouQuitados = achou;
    const bool conta = fgHaLancamentosEnviadosConta(500, achou, dia(1, 6, 2025));
    exec(QStringLiteral("ALTER TABLE TAB_PTC_FORA RENAME TO TAB_PTC"));

    EXPECT_FALSE(quitados);
    EXPECT_FALSE(conta);
    EXPECT_TRUE(achouQuitados);   // left as it was
    EXPECT_TRUE(achou);
    const auto ev = eventos();
    // The size is asserted before ev[0] and ev[1] are read. The event of the account check carries
    // the name fgHaLancamentosEnviados, without the ending Conta.
    ASSERT_EQ(ev.size(), 2);
    EXPECT_EQ(ev[0], qMakePair(50003, QStringLiteral("Erro verificação fgHaLancamentosQuitados")));
    EXPECT_EQ(ev[1], qMakePair(50003, QStringLiteral("Erro verificação fgHaLancamentosEnviados")));
    EXPECT_TRUE(log().contains(fgCarimbo() + QStringLiteral(" ")));
    EXPECT_TRUE(recorder->empty());
}
