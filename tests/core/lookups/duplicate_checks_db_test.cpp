/*
 * Checks the duplicate lookups against real rows: each test prepares its data, then compares
 * yes/no answers with the expected ones. expectExists runs a table of deferred calls in order, so
 * the rows must be in place before it is called, and a failure names its case. The recurring rule
 * is that a record does not count as its own duplicate, so those calls carry the key of the record
 * or person being edited. The last test closes the database and expects an exception instead of an
 * answer.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/duplicate_checks.h"

namespace {

using DuplicateChecksDbTest = LookupDbTest;

struct ExistsCase
{
    const char *what;
    std::function<bool()> check;
    bool expected;
};

void expectExists(std::initializer_list<ExistsCase> cases)
{
    for (const ExistsCase &c : cases)
        EXPECT_EQ(c.check(), c.expected) << c.what;
}

} // namespace

TEST_F(DuplicateChecksDbTest, BankNumberIgnoresTheBankBeingEdited)
{
    rows().row("TAB_BCO").set("BCO_ISN", 7).set("BCO_NUM", 104).set("BCO_NOM", "CAIXA");
    rows().row("TAB_BCO").set("BCO_ISN", 8).set("BCO_NUM", 1).set("BCO_NOM", "BRASIL");
    expectExists({
        {"the edited bank's own number", [] { return fgExisteNumeroBanco(104, 7); }, false},
        {"a new bank with a number in use", [] { return fgExisteNumeroBanco(104, 9); }, true},
        {"a number nobody has", [] { return fgExisteNumeroBanco(237, 9); }, false},
        {"another bank's number while editing", [] { return fgExisteNumeroBanco(1, 7); }, true},
    });
    // Before this row the same call answered false, because the only 104 belonged to key 7. Now
    // key 10 has it too, and leaving out key 7 still finds a match.
    rows().row("TAB_BCO").set("BCO_ISN", 10).set("BCO_NUM", 104).set("BCO_NOM", "CAIXA 2");
    EXPECT_TRUE(fgExisteNumeroBanco(104, 7)) << "a second bank with 104";
}

TEST_F(DuplicateChecksDbTest, UsersOfAPersonAndLogonsOfOtherPeople)
{
    rows().row("TAB_USU").set("USU_ISN", 1).set("PES_ISN", 20).set("USU_NOM_SIS", "ANA");
    rows().row("TAB_USU").set("USU_ISN", 2).set("PES_ISN", 21).set("USU_NOM_SIS", "BETO");
    // Person 22 has no user row, so ANA, held by person 20, is someone else's. The quote in O'NEIL
    // would end a text literal early if it were pasted into the statement; here it must simply
    // find nothing.
    expectExists({
        {"a person with a user", [] { return fgExisteUsuarioPessoa(20); }, true},
        {"a person without one", [] { return fgExisteUsuarioPessoa(22); }, false},
        {"the person's own logon", [] { return fgExisteLogonUsuario(20, QStringLiteral("ANA")); }, false},
        {"another person's logon", [] { return fgExisteLogonUsuario(22, QStringLiteral("ANA")); }, true},
        {"a logon nobody has", [] { return fgExisteLogonUsuario(22, QStringLiteral("CARLA")); }, false},
        {"a logon with a quote", [] { return fgExisteLogonUsuario(22, QStringLiteral("O'NEIL")); }, false},
    });
}

TEST_F(DuplicateChecksDbTest, IptuInscriptionNeedsTheSameCheckDigitOnAnotherProperty)
{
    rows().property(1).set("IMO_DES_INSC_IPTU", "123.456").set("IMO_DES_DVINSC_IPTU", "7");
    rows().property(2).set("IMO_DES_INSC_IPTU", "999.000").set("IMO_DES_DVINSC_IPTU", "1");
    // A match needs the inscription and the digit to agree and the property key to differ.
    expectExists({
        {"the same inscription on another property",
         [] { return fgExisteInscricaoIPTU(2, QStringLiteral("123.456"), QStringLiteral("7")); }, true},
        {"the property's own inscription",
         [] { return fgExisteInscricaoIPTU(1, QStringLiteral("123.456"), QStringLiteral("7")); }, false},
        {"another check digit",
         [] { return fgExisteInscricaoIPTU(2, QStringLiteral("123.456"), QStringLiteral("8")); }, false},
        {"an inscription nobody has",
         [] { return fgExisteInscricaoIPTU(3, QStringLiteral("555"), QStringLiteral("7")); }, false},
    });
}

TEST_F(DuplicateChecksDbTest, SubCharacteristics)
{
    execAll({
        "INSERT INTO TAB_CAR (CAR_ISN, CAR_TIP) VALUES (20, 4)",
        "INSERT INTO TAB_CAR (CAR_ISN, CAR_TIP, CAR_ISN_PAI) VALUES (21, 1, 20)",
        "INSERT INTO TAB_CAR (CAR_ISN, CAR_TIP) VALUES (30, 1)",
    });
    // Row 20 answers true because row 21 names it in CAR_ISN_PAI. Having a parent is not enough,
    // so row 21 answers false.
    expectExists({
        {"a group", [] { return fgPossuiSubCaracs(20); }, true},
        {"a characteristic with no children", [] { return fgPossuiSubCaracs(30); }, false},
        {"a child", [] { return fgPossuiSubCaracs(21); }, false},
    });
}

TEST_F(DuplicateChecksDbTest, DatabaseErrorsReachTheCallerWithThePoolQueryBack)
{
    closeDatabase();
    EXPECT_THROW(fgExisteNumeroBanco(1, 1), DbError);
    EXPECT_THROW(fgExisteLogonUsuario(1, QStringLiteral("ANA")), DbError);
}
