// The receipt engine on a small agency: two properties of one administration contract, two
// tenants, a contract paid through a bank and one paid elsewhere, and the banks whose
// document numbers the system issues.
#include "support/account_fixture.h"
#include "support/second_workstation.h"

#include "finance/receipts/receipt_engine.h"

#include "core/dialogs/progress_dialog.h"
#include "core/services/parameters.h"
#include "core/services/sql_helpers.h"
#include "tools/zorvan_db/database_builder.h"

#include <QCryptographicHash>

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QSqlDriver>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>

namespace {

// The order by date is kVenc1, kVenc3, kVenc2 (10, 12 and 15 January), so an account due on kVenc3
// falls between accounts due on the other two. The grouping, failure and cancel tests rely on
// this.
const QDate kVenc1(2026, 1, 10);
const QDate kVenc2(2026, 1, 15);
const QDate kVenc3(2026, 1, 12);

// Tests store accounts with conta(), run the engine through gera() and then read the tables back
// with SQL. Contract 20 on property 100 gets the bank fee by default, and contract 21 on property
// 101 does not.
class ReceiptEngineDbTest : public AccountEngineDbTest
{
protected:
    // The base SetUp comes first because the statements after it write to the database it
    // prepares. Contracts 20 and 21 are only updated here, so their rows must exist by then.
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        // The global is saved before it is overwritten, because some tests turn it on and TearDown
        // must put back the value from before the test. With it off, these tests expect no fee
        // marks in TAB_PTC.
        m_sinBca = gPrmTipSinBca;
        gPrmTipSinBca = false;
        rows().entryType(11).name(QStringLiteral("TAXA DE COBRANCA")).category(0);
        rows().entryType(22).name(QStringLiteral("DESPESAS JUDICIAIS")).category(0);
        rows().person(8).name(QStringLiteral("BETO LOCATÁRIO"));
        rows().person(50).name(QStringLiteral("CARLA PROPRIETÁRIA"));
        rows().property(101).adminContract(9);
        // Person 50 holds 100 percent of administration contract 9, so a fee mark on the owner's
        // statement is expected under person 50 and with the full 3.5.
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 50, 100)"));
        // Contract 20 (property 100) is paid through bank 1 and charges the fee; contract 21
        // (property 101) is paid elsewhere.
        exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_PGT = 0, CON_TIP_TAX_BCO = 1, BCO_ISN = 1 WHERE CON_ISN = 20"));
        // The fee switch CON_TIP_TAX_BCO is on here too. CON_TIP_PGT = 1 alone keeps the fee off
        // the receipts of contract 21, as the "outro_lugar" case shows for contract 20.
        exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_PGT = 1, CON_TIP_TAX_BCO = 1, BCO_ISN = 1, CON_VAL_JUR = 1, "
                            "CON_VAL_MUL = 2 WHERE CON_ISN = 21"));
        // The current number is text whose leading zeros carry the bank's width. Bank 1 would
        // issue 101 next and store "00000101"; bank 2 would issue 501 and store "0000000501".
        banco(1, 341, QStringLiteral("00000100"));
        banco(2, 1, QStringLiteral("0000000500"));
    }
    // A successful run leaves the progress dialog open, and several tests read its message
    // afterwards, so it is closed here, before the base class takes down what it set up.
    void TearDown() override
    {
        gPrmTipSinBca = m_sinBca;
        fgFechaBarraProgresso();
        AccountEngineDbTest::TearDown();
    }

    void banco(int isn, int numero, const QString &atual, int tipoImpressao = 0, const QString &inicio = QStringLiteral("1"),
               const QString &fimFaixa = QStringLiteral("99999999999"))
    {
        // BCO_VAL_COB of 3.5 is the fee behind most expected totals: one account of 100 gives
        // 103.5, two grouped accounts give 203.5.
        rows().row(QStringLiteral("TAB_BCO")).set(QStringLiteral("BCO_ISN"), isn).set(QStringLiteral("BCO_NUM"), numero)
            .set(QStringLiteral("BCO_NOM"), QStringLiteral("BANCO %1").arg(numero))
            .set(QStringLiteral("BCO_NUM_ATU"), atual).set(QStringLiteral("BCO_NUM_INI"), inicio)
            .set(QStringLiteral("BCO_NUM_FIM"), fimFaixa).set(QStringLiteral("BCO_TIP_COB_REG"), 1)
            .set(QStringLiteral("BCO_TIP_IMP"), tipoImpressao).set(QStringLiteral("BCO_TIP_NUM"), 1)
            .set(QStringLiteral("BCO_VAL_COB"), reais("3.5"));
    }

    // A rent account of 100.00 of contract 20 (property 100, tenant 7) unless told otherwise.
    void conta(int isn, const QDate &venc, int imo = 100, int pes = 7, int con = 20)
    {
        // Administration contract 9 is fixed, as both properties belong to it. The contract number
        // is not checked against TAB_CON, which lets the failure tests store an account of
        // contract 77, which has no row.
        rows().account(isn).contract(con).property(imo).person(pes).due(venc).adminContract(9)
            .value(Currency::fromUnits(100));
    }

    bool gera(const QString &contas, bool cobra = true, bool omite = false, Currency multa = Currency(),
              Currency juros = Currency(), int bcoIsn = 0)
    {
        // Both period dates lie in 1998 while the accounts fall due in 2026, so with a list of
        // accounts the period does not narrow the selection. The fine rate comes before the
        // interest rate in this call, the reverse of fgCalculaEncargosRecibo.
        return fgGeraRecibosContas(0, QDate(1998, 1, 1), QDate(1998, 1, 1), cobra, omite, 99, bcoIsn, contas, multa,
                                   juros, QDate());
    }

    // An account without a receipt may come back as an empty string or as the text "null", so
    // tests for a missing link accept both.
    QString recibo(int cco) { return scalar(QStringLiteral("SELECT REP_ISN FROM TAB_CCO WHERE CCO_ISN = %1").arg(cco)); }
    // This counts every row of TAB_REP, including receipts a test inserted itself, so a reused
    // receipt leaves the count unchanged.
    int recibos() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP")).toInt(); }
    void duasEstacoes(bool linhaParametros);

    bool m_sinBca = false;
};

TEST_F(ReceiptEngineDbTest, GroupsAdjacentAccountsOfOnePropertyAndPerson)
{
    conta(1, kVenc1);
    conta(2, kVenc2);
    ASSERT_TRUE(gera(QStringLiteral("1,2")));
    EXPECT_EQ(recibos(), 1);
    EXPECT_EQ(recibo(1), recibo(2));
    // The fee is added once per receipt, not per account: 100 + 100 + 3.5 = 203.5. The receipt's
    // due date is the earlier of the two, 10 January.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_NUM, REP_TIP, REP_STA, PES_ISN, IMO_ISN, CON_ISN, REP_VAL, "
                                           "REP_DAT_VEN, REP_NUM_PAR, REP_TIP_RET, REP_TIP_COB FROM TAB_REP")),
              QStringLiteral("1 5 1 7 100 20 203.5 10/01 1 1 0"));
    // Account 2 is due on the 15th but also shows the 10th here: both accounts carry the due date
    // of the receipt they share.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_DAT_AVS2 FROM TAB_CCO WHERE CCO_ISN IN (1, 2) ORDER BY CCO_ISN")),
              QStringLiteral("10/01 | 10/01"));
    EXPECT_EQ(frmBarraDeProgresso->lbMensagem->text(), QStringLiteral("Recibos Processados Com Sucesso"));
}

TEST_F(ReceiptEngineDbTest, AnotherPropertyBetweenSplitsTheGroup)
{
    conta(1, kVenc1);
    conta(2, kVenc2);
    // Accounts are taken in order of due date and joined only to the group directly before them.
    // The sequence is property 100 on the 10th, 101 on the 12th and 100 on the 15th, so property
    // 100 gets two receipts, numbers 1 and 3.
    conta(3, kVenc3, 101, 8, 21);
    ASSERT_TRUE(gera(QStringLiteral("1,2,3")));
    EXPECT_EQ(recibos(), 3);
    EXPECT_NE(recibo(1), recibo(2));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_NUM, IMO_ISN, PES_ISN FROM TAB_REP ORDER BY REP_NUM")),
              QStringLiteral("1 100 7 | 2 101 8 | 3 100 7"));
}

TEST_F(ReceiptEngineDbTest, AccountOnALegalReceiptIsRegroupedOntoIt)
{
    exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA, REP_VAL) VALUES (500, 40, 5, 1, 1)"));
    conta(1, kVenc1);
    conta(2, kVenc1);
    // Only account 1 is linked to receipt 500 beforehand. Account 2 has the same due date,
    // property and tenant, so it joins the group and takes over that receipt instead of causing a
    // new one.
    exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 500 WHERE CCO_ISN = 1"));
    ASSERT_TRUE(gera(QStringLiteral("1,2")));
    EXPECT_EQ(recibos(), 1);
    EXPECT_EQ(recibo(2), QStringLiteral("500"));
    // The reused receipt keeps number 40, while its status goes from 1 to 2 and its stored value
    // of 1 is replaced by the recalculated 203.5.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_NUM, REP_STA, REP_VAL FROM TAB_REP")), QStringLiteral("40 2 203.5"));
}

TEST_F(ReceiptEngineDbTest, AccountsThatCannotBeOnAReceiptGiveNoneAndSucceed)
{
    // Each account fails for a different reason: 1 is settled, 2 is cancelled, 3 has no contract,
    // 4 has no property, and 5 is complete but gets entry type 22 below.
    rows().account(1).contract(20).property(100).person(7).due(kVenc1).settlement(2);
    rows().account(2).contract(20).property(100).person(7).due(kVenc1).cancelled(kVenc1);
    rows().account(3).property(100).person(7).due(kVenc1);
    rows().account(4).contract(20).person(7).due(kVenc1);
    conta(5, kVenc1);
    exec(QStringLiteral("UPDATE TAB_CCO SET TPL_ISN = 22 WHERE CCO_ISN = 5"));
    ASSERT_TRUE(gera(QStringLiteral("1,2,3,4,5")));
    EXPECT_EQ(recibos(), 0);
    // The assertion ends the test here if the dialog is gone, because the next line dereferences
    // it.
    ASSERT_TRUE(frmBarraDeProgresso);
    EXPECT_EQ(frmBarraDeProgresso->lbMensagem->text(), QStringLiteral("Recibos Processados Com Sucesso"));
}

// One combination of contract settings and call flags, with the receipt value and fee account it
// must lead to. The cases start from one that charges the fee and change one setting or flag at a
// time.
struct CasoTaxa
{
    const char *nome;
    int tipoPagamento;
    int chaveTaxa;
    bool cobra;
    bool omite;
    const char *valor;       // REP_VAL
    bool contaTaxa;          // a fee account is on the receipt
};

// Deriving from the engine fixture gives each case its own SetUp, so a fee account created by one
// case cannot be counted in another.
class ReceiptFeeDbTest : public ReceiptEngineDbTest, public ::testing::WithParamInterface<CasoTaxa>
{
};

TEST_P(ReceiptFeeDbTest, FeeFollowsContractSwitchesAndFlags)
{
    const CasoTaxa &c = GetParam();
    // This replaces the settings SetUp gave contract 20, and has to happen before the run reads
    // the contract.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_PGT = %1, CON_TIP_TAX_BCO = %2 WHERE CON_ISN = 20")
             .arg(c.tipoPagamento).arg(c.chaveTaxa));
    conta(1, kVenc1);
    ASSERT_TRUE(gera(QStringLiteral("1"), c.cobra, c.omite));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_VAL FROM TAB_REP")), QString::fromLatin1(c.valor));
    const QString taxa = scalar(QStringLiteral("SELECT CCO_ISN_COB FROM TAB_REP"));
    if (c.contaTaxa) {
        // The join requires the link in both directions: the receipt names the fee account in
        // CCO_ISN_COB, and that account's REP_ISN points back to the same receipt. The fee account
        // takes tenant, property and contract from the receipt.
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO.TPL_ISN, CCO.CCO_SIG, CCO.CCO_DES_HIS, CCO.CCO_VAL_ORI, "
                                               "CCO.CCO_TIP_QTD, CCO.PES_ISN, CCO.IMO_ISN, CCO.CON_ISN, CCO.CCO_TIP_FIX "
                                               "FROM TAB_CCO CCO JOIN TAB_REP REP ON REP.CCO_ISN_COB = CCO.CCO_ISN "
                                               "AND CCO.REP_ISN = REP.REP_ISN")),
                  QStringLiteral("11 TXCOB TAXA DE COBRANCA 3.5 0 7 100 20 1"));
    } else {
        EXPECT_TRUE(taxa.isEmpty() || taxa == QStringLiteral("null")) << taxa.toStdString();
        // An empty link on the receipt is not enough; a fee account left behind without a link
        // would also be found here.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 11")), QStringLiteral("0"));
    }
}

// The fee needs payment type 0, the contract switch on and omite false. The last case shows that
// cobra = false alone does not remove it: the total is still 103.5. The names become part of the
// test names, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReceiptFeeDbTest,
    ::testing::Values(CasoTaxa{"banco_cobra", 0, 1, true, false, "103.5", true},
                      CasoTaxa{"outro_lugar", 1, 1, true, false, "100", false},
                      CasoTaxa{"chave_desligada", 0, 0, true, false, "100", false},
                      CasoTaxa{"omite", 0, 1, true, true, "100", false},
                      CasoTaxa{"sem_cobrar", 0, 1, false, false, "103.5", true}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(ReceiptEngineDbTest, OldFeeAccountGoesWithItsOwnersMarksWhenTheContractStopsCharging)
{
    // Without this switch the tests expect no fee marks on the owner's statement, and the removal
    // of such marks is half of what is checked here.
    gPrmTipSinBca = true;
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_TAX_BCO = 0 WHERE CON_ISN = 20"));
    // Receipt 500 already names account 900 as its fee, and account 900 is linked back below, so
    // the run finds a complete old fee to remove.
    exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA, IMO_ISN, CCO_ISN_COB) "
                        "VALUES (500, 40, 5, 1, 100, 900)"));
    conta(1, kVenc1);
    exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 500 WHERE CCO_ISN = 1"));
    rows().account(900).entryType(11).contract(20).property(100).person(7).due(kVenc1).value(reais("3.5"));
    exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 500 WHERE CCO_ISN = 900"));
    rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), 1).set(QStringLiteral("IMO_ISN"), 100)
        .set(QStringLiteral("PES_ISN"), 50).set(QStringLiteral("TPL_ISN"), 11).set(QStringLiteral("PTC_DAT"), kVenc1);
    // The second mark matches the first in property, owner and date and differs only in entry
    // type, 2 instead of 11. It must survive, so a deletion that ignored the type would fail the
    // test.
    rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), 2).set(QStringLiteral("IMO_ISN"), 100)
        .set(QStringLiteral("PES_ISN"), 50).set(QStringLiteral("TPL_ISN"), 2).set(QStringLiteral("PTC_DAT"), kVenc1);
    ASSERT_TRUE(gera(QStringLiteral("1")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE CCO_ISN = 900")), QStringLiteral("0"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PTC_ISN FROM TAB_PTC ORDER BY PTC_ISN")), QStringLiteral("2"));
    // With the old fee gone the value is the bare rent of 100, and the receipt no longer names a
    // fee account.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_VAL, CCO_ISN_COB FROM TAB_REP")), QStringLiteral("100 -"));
}

TEST_F(ReceiptEngineDbTest, NewFeeIsMarkedOnTheOwnersStatementAsCreditAndDebit)
{
    gPrmTipSinBca = true;
    conta(1, kVenc1);
    ASSERT_TRUE(gera(QStringLiteral("1")));
    // Two rows are expected with the same owner, date, amount and text. They differ only in
    // PTC_TIP_LAN, which the next query reads as 1 and then 2.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PES_ISN, TPL_ISN, PTC_DAT, PTC_VAL_ORI, PTC_DES_HIS FROM TAB_PTC "
                                           "WHERE TPL_ISN = 11 ORDER BY PTC_ISN")),
              QStringLiteral("50 11 10/01 3.5 Taxa Cob. Bancária | 50 11 10/01 3.5 Taxa Cob. Bancária"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PTC_TIP_LAN FROM TAB_PTC WHERE TPL_ISN = 11 ORDER BY PTC_ISN")),
              QStringLiteral("1 | 2"));

    // Run again with the fee switched off: the fee account and both marks go.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_TAX_BCO = 0 WHERE CON_ISN = 20"));
    ASSERT_TRUE(gera(QStringLiteral("1")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 11")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 11")), QStringLiteral("0"));
}

TEST_F(ReceiptEngineDbTest, FeeEntersTheBaseOnlyWithTheSwitch)
{
    // With these globals on, the contract's own rates apply when the call gives none above zero.
    gMultaContrato = gJurosContrato = true;   // contract 20: 2 % interest, 10 % fine
    // The fine shows the base: 10 % of 100 is 10, and 10 % of 103.5 is 10.35. The daily interest
    // cannot show it, since 100 x 2 % / 30 = 0.0667 and 103.5 x 2 % / 30 = 0.069 are both cut to
    // 0.06. REP_VAL includes the fee in both cases.
    struct { bool enfLan; const char *esperado; } casos[] = {
        {false, "103.5 10 0.06"},
        {true, "103.5 10.35 0.06"},
    };
    int n = 0;
    for (const auto &c : casos) {
        gPrmTipEnfLan = c.enfLan;
        ++n;
        // Each round stores an account without a receipt and lists only that one, accounts 100 and
        // 200, so the second round makes a new receipt and does not rework the first.
        conta(100 * n, kVenc1.addDays(n), 100, 7);
        ASSERT_TRUE(gera(QString::number(100 * n)));
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP.REP_VAL, REP.REP_VAL_MUL, REP.REP_VAL_MOR FROM TAB_REP REP "
                                               "JOIN TAB_CCO CCO ON CCO.REP_ISN = REP.REP_ISN WHERE CCO.CCO_ISN = %1")
                                    .arg(100 * n)),
                  QString::fromLatin1(c.esperado))
            << c.enfLan;
    }
}

TEST_F(ReceiptEngineDbTest, GivenRatesReplaceTheContractsOnlyAboveZero)
{
    gMultaContrato = gJurosContrato = true;
    conta(1, kVenc1);
    // The fee is omitted so that the base is exactly 100. Both given rates are zero, so the
    // contract's apply: a fine of 10 and a daily interest of 0.06.
    ASSERT_TRUE(gera(QStringLiteral("1"), true, true));
    // The rate columns hold only rates given to the run. They stay 0 although the contract's rates
    // were used for the amounts.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_VAL_MUL, REP_VAL_MOR, REP_VAL_TAX_MUL, REP_VAL_TAX_JUR FROM TAB_REP")),
              QStringLiteral("10 0.06 0 0"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_VAL_TAX_MUL, CCO_VAL_TAX_JUR FROM TAB_CCO WHERE CCO_ISN = 1")),
              QStringLiteral("0 0"));
    conta(2, kVenc2);
    ASSERT_TRUE(gera(QStringLiteral("2"), true, true, reais("5"), reais("3")));
    // With 5 % fine and 3 % interest given, the fine is 5 and the daily interest is 100 x 3 % / 30
    // = 0.1. The given rates are stored on the receipt, and the fine rate is read back from the
    // account too.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP.REP_VAL_MUL, REP.REP_VAL_MOR, REP.REP_VAL_TAX_MUL, "
                                           "REP.REP_VAL_TAX_JUR, CCO.CCO_VAL_TAX_MUL FROM TAB_REP REP JOIN TAB_CCO CCO "
                                           "ON CCO.REP_ISN = REP.REP_ISN WHERE CCO.CCO_ISN = 2")),
              QStringLiteral("5 0.1 5 3 5"));
}

// The bank document numbers: one row per bank and width.
struct CasoBanco
{
    const char *nome;
    int numero;
    int tipoImpressao;
    // Stored as text, since its length is the width the next number is padded to: "000041" becomes
    // "000042".
    const char *atual;
    const char *fimFaixa;
    // The receipt holds the number without leading zeros, unlike the bank's own counter.
    const char *noRecibo;     // REP_NUM_DOC_BCO ("-" none)
    const char *noBanco;      // BCO_NUM_ATU afterwards
};

class ReceiptBankNumberDbTest : public ReceiptEngineDbTest, public ::testing::WithParamInterface<CasoBanco>
{
};

TEST_P(ReceiptBankNumberDbTest, IssuesTheNextNumberWithTheBanksWidth)
{
    const CasoBanco &c = GetParam();
    banco(3, c.numero, QString::fromLatin1(c.atual), c.tipoImpressao, QStringLiteral("00000001"),
          QString::fromLatin1(c.fimFaixa));
    // The contract is pointed at the bank under test; otherwise the number would come from bank 1.
    exec(QStringLiteral("UPDATE TAB_CON SET BCO_ISN = 3 WHERE CON_ISN = 20"));
    conta(1, kVenc1);
    ASSERT_TRUE(gera(QStringLiteral("1")));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_NUM_DOC_BCO FROM TAB_REP")), QString::fromLatin1(c.noRecibo));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BCO_NUM_ATU FROM TAB_BCO WHERE BCO_ISN = 3")), QString::fromLatin1(c.noBanco));
}

// Where a number is issued, the receipt gets it plain and the bank gets it padded. Padding never
// shortens: bank 409 keeps all ten digits of 4294967297. Two cases pass the 32-bit limit, so the
// arithmetic must be 64-bit. At the end of its range, 99, the counter goes back to the start, 1.
// Bank 33, and bank 422 with print type 1, issue nothing and leave the counter alone.
INSTANTIATE_TEST_SUITE_P(
    Bancos, ReceiptBankNumberDbTest,
    ::testing::Values(CasoBanco{"b1", 1, 0, "0000000041", "", "42", "0000000042"},
                      CasoBanco{"b4", 4, 0, "000041", "", "42", "000042"},
                      CasoBanco{"b237", 237, 0, "00000000041", "", "42", "00000000042"},
                      CasoBanco{"b237_alem_32_bits", 237, 0, "09999999999", "", "10000000000", "10000000000"},
                      CasoBanco{"b341", 341, 0, "00000041", "", "42", "00000042"},
                      CasoBanco{"b224", 224, 0, "00000041", "", "42", "00000042"},
                      CasoBanco{"b409", 409, 0, "00000041", "", "42", "00000042"},
                      CasoBanco{"b409_alem_32_bits", 409, 0, "4294967296", "", "4294967297", "4294967297"},
                      CasoBanco{"b422_impressao_0", 422, 0, "00000041", "", "42", "00000042"},
                      CasoBanco{"b422_impressao_propria", 422, 1, "00000041", "", "-", "00000041"},
                      CasoBanco{"fim_da_faixa", 341, 0, "00000099", "00000099", "1", "00000001"},
                      CasoBanco{"outro_banco", 33, 0, "00000041", "", "-", "00000041"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(ReceiptEngineDbTest, ReceiptKeepsItsNumberOnTheSameBankAndGetsANewOneOnAnother)
{
    // The receipt already belongs to bank 1, which is also the bank of contract 20, so the first
    // run has no change of bank and must not use up a number.
    exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA, BCO_ISN, REP_NUM_DOC_BCO) "
                        "VALUES (500, 40, 5, 1, 1, '77')"));
    conta(1, kVenc1);
    exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 500 WHERE CCO_ISN = 1"));
    ASSERT_TRUE(gera(QStringLiteral("1")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT REP_NUM_DOC_BCO FROM TAB_REP")), QStringLiteral("77"));
    // The counter staying at 100 shows that no number was issued and then thrown away.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BCO_NUM_ATU FROM TAB_BCO WHERE BCO_ISN = 1")), QStringLiteral("00000100"));

    // Bank 2 given to the run: the receipt moves and gets bank 2's next number.
    ASSERT_TRUE(gera(QStringLiteral("1"), true, false, Currency(), Currency(), 2));
    // The bank given to the run wins over the contract's bank 1. Number 77 is replaced by 500 + 1
    // = 501, which bank 2 stores at its width of ten.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT BCO_ISN, REP_NUM_DOC_BCO FROM TAB_REP")), QStringLiteral("2 501"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BCO_NUM_ATU FROM TAB_BCO WHERE BCO_ISN = 2")), QStringLiteral("0000000501"));
}

// Each failure inside the caller's transaction: false, the event as given, and after the
// caller's roll-back no receipt, link or mark.
TEST_F(ReceiptEngineDbTest, FailuresLeaveNothingAfterTheCallersRollBack)
{
    struct Caso
    {
        const char *nome;
        // Prepares the data of one case. It runs after the tables are emptied and before the
        // caller's transaction is opened.
        std::function<void()> prepara;
        int evento;
        QString historico;
    };
    const std::vector<Caso> casos = {
        {"contrato_ausente",
         [this] {
             conta(1, kVenc1, 100, 7, 77);
         },
         50001, QStringLiteral("Não Encontrou o Contrato de Locação / venda (ISN 77)")},
        {"taxa_sem_linha",
         [this] {
             // The receipt names fee account 999, which has no row, so the run fails when it tries
             // to update the fee's value.
             exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA, CCO_ISN_COB) "
                                   "VALUES (500, 40, 5, 1, 999)"));
             conta(1, kVenc1);
             exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 500 WHERE CCO_ISN = 1"));
         },
         50002, QStringLiteral("Erro Atualizando Valor Taxa de Cobrança (ISN Conta 999)")},
        {"conta_ilegivel",
         [this] {
             conta(1, kVenc1);
             exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_FIX = 2, TPL_ISN = 15 WHERE CCO_ISN = 1"));
         },
         // An income-tax account without its source: the account engine's own event stands.
         50003, QStringLiteral("Erro Calculando IRRF (fgCalculaIRRF)")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Two of the cases insert receipt 500 and all of them insert account 1, so the rows of the
        // case before must go first.
        exec(QStringLiteral("DELETE FROM TAB_CCO"));
        exec(QStringLiteral("DELETE FROM TAB_REP"));
        c.prepara();
        // The state is taken after prepara(), because that may itself store a receipt and link an
        // account to it.
        const QString antes = textoConsulta(QStringLiteral("SELECT CCO_ISN, REP_ISN FROM TAB_CCO ORDER BY CCO_ISN"));
        const int recibosAntes = recibos();
        // Opened only now, so that the roll-back undoes the engine's work and not the rows the
        // case prepared.
        db().startTransaction();
        const bool ok = gera(QStringLiteral("1"));
        EXPECT_FALSE(ok);
        EXPECT_EQ(fgPegaUltimoTipoEvento(), c.evento);
        EXPECT_EQ(fgPegaHistoricoUltimoEvento(), c.historico);
        // The engine must not end a transaction it did not open: after a failure it is still the
        // caller's to roll back.
        ASSERT_TRUE(db().inTransaction());
        db().rollback();
        EXPECT_EQ(recibos(), recibosAntes);
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO_ISN, REP_ISN FROM TAB_CCO ORDER BY CCO_ISN")), antes);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC")), QStringLiteral("0"));
    }
}

// With no transaction of the caller the engine commits its receipts itself: a receipt that
// fails leaves nothing of itself, the receipts before it stay stored, and no transaction is
// left open.
TEST_F(ReceiptEngineDbTest, AFailingReceiptLeavesTheEarlierOnesStoredAndNothingOfItself)
{
    conta(1, kVenc1);
    conta(2, kVenc3, 101, 8, 21);
    // Due on the 15th, this account is processed last, after receipts for the accounts due on the
    // 10th and 12th have been stored.
    conta(3, kVenc2, 100, 7, 77);   // its contract is missing
    const bool ok = gera(QStringLiteral("1,2,3"));
    EXPECT_FALSE(ok);
    // Here the engine opened the transaction itself, so it also has to close it when a receipt
    // fails.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 50001);
    EXPECT_EQ(recibos(), 2);
    EXPECT_FALSE(recibo(1).isEmpty());
    EXPECT_FALSE(recibo(2).isEmpty());
    EXPECT_TRUE(recibo(3).isEmpty() || recibo(3) == QStringLiteral("null")) << recibo(3).toStdString();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_NUM FROM TAB_REP ORDER BY REP_NUM")), QStringLiteral("1 | 2"));
}

TEST_F(ReceiptEngineDbTest, ReceiptKeyTakenByAnotherWriterIsRetried)
{
    conta(1, kVenc1);
    QVector<int> chaves;
    // The engine calls this hook with the key it is about to use, just before it inserts the
    // receipt. The insert happens only on the first call, so the retry finds its new key free.
    gAntesDeInserirRecibo = [&](int isn) {
        chaves.append(isn);
        // Another writer stores a receipt under the key the engine has just read.
        if (chaves.size() == 1)
            exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA) VALUES (%1, 90, 3, 5)")
                     .arg(isn));
    };
    const bool ok = gera(QStringLiteral("1"));
    // The hook captures local variables by reference and would outlive them. It is cleared before
    // the assertions, because a failing ASSERT leaves the test at once.
    gAntesDeInserirRecibo = nullptr;
    ASSERT_TRUE(ok);
    ASSERT_EQ(chaves.size(), 2);
    // The receipt has number 1 although the competing row carries 90: the retry takes a new key
    // but does not number the receipt again after that row.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_NUM, REP_TIP FROM TAB_REP WHERE REP_ISN = %1").arg(recibo(1).toInt())),
              QStringLiteral("1 5"));
}

TEST_F(ReceiptEngineDbTest, PeriodSelectionTakesOpenAccountsDueInThePeriod)
{
    conta(1, kVenc1);
    conta(2, QDate(2026, 2, 10));
    rows().account(3).contract(20).property(100).person(7).due(kVenc2).settlement(2);
    // No accounts are listed, so the period decides. Account 2 falls due in February, and account
    // 3 is within January but already settled, which leaves account 1.
    ASSERT_TRUE(fgGeraRecibosContas(0, QDate(2026, 1, 1), QDate(2026, 1, 31), true, false, 0, 0, QString(), Currency(),
                                    Currency(), QDate()));
    EXPECT_EQ(recibos(), 1);
    EXPECT_FALSE(recibo(1).isEmpty());
    EXPECT_TRUE(recibo(2).isEmpty() || recibo(2) == QStringLiteral("null")) << recibo(2).toStdString();
}

TEST_F(ReceiptEngineDbTest, CancelStopsAfterTheReceiptInHandIsStored)
{
    conta(1, kVenc1);
    conta(2, kVenc3, 101, 8, 21);
    conta(3, kVenc2);
    // The user presses "Cancelar" while the first receipt is being written.
    gAntesDeInserirRecibo = [](int) { gCancelouBarraProgresso = true; };
    const bool ok = gera(QStringLiteral("1,2,3"));
    gAntesDeInserirRecibo = nullptr;
    // Cancelling counts as success, not failure. Unlike a run that goes to its end, it also closes
    // the progress dialog.
    EXPECT_TRUE(ok);
    EXPECT_EQ(recibos(), 1);
    EXPECT_FALSE(recibo(1).isEmpty());
    EXPECT_FALSE(frmBarraDeProgresso);
}

// Two workstations number legal receipts at the same moment: this test program is run again
// as the second one (ReceiptWorkstationDbTest below), on the same database, and starts its
// run while this one holds a new receipt number it has not stored yet. The second waits
// for the first receipt and continues from its number, so each number is issued once and
// both runs succeed.
// The two runs of TwoWorkstationsNeverIssueTheSameReceiptNumber: with the parameter row
// the number is claimed on it; a database without one is held the same way.
void ReceiptEngineDbTest::duasEstacoes(bool linhaParametros)
{
    if (linhaParametros)
        exec(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN) VALUES (1)"));
    // Confirms that the database really is in the state the variant is about, since a parameter
    // row already present would make both variants test the same thing.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRM")), linhaParametros ? QStringLiteral("1") : QStringLiteral("0"));
    // The highest number before the runs is 40, so the two workstations must end up with 41 and
    // 42.
    exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA) VALUES (500, 40, 3, 5)"));
    conta(1, kVenc1);                   // this workstation's
    conta(2, kVenc3, 101, 8, 21);       // the other's
    QProcess outra;
    QByteArray saida;
    bool outraEsperou = false;
    gAntesDeInserirRecibo = [&](int) {
        // The hook is called again if the receipt key has to be retried. The other program must be
        // started only once, so the hook returns when it is running or has already produced
        // output.
        if (outra.state() != QProcess::NotRunning || !saida.isEmpty())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child recognises its role by this variable: without it, its SetUp skips the test.
        env.insert(QStringLiteral("ZORVAN_TEST_WORKSTATION_DB"), db().params().database);
        env.insert(QStringLiteral("ZORVAN_TEST_WORKSTATION_ACCOUNTS"), QStringLiteral("2"));
        outra.setProcessEnvironment(env);
        // Both output channels go into one stream, so error text from the child also appears in
        // the failure messages.
        outra.setProcessChannelMode(QProcess::MergedChannels);
        outra.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ReceiptWorkstationDbTest.*")});
        // The other run waits for this one's number, or (were the number not claimed) has
        // read its own already.
        const auto espera = [&] {
            // Output arrives in pieces, so it is collected and the whole text is searched; a
            // marker split over two reads is still found.
            saida += outra.readAll();
            if (saida.contains("ESPERA"))
                return true;
            // A session waiting for a lock this one holds.
            return backend() == Backend::Postgres
                   && scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted "
                                            "AND pg_backend_pid() = ANY(pg_blocking_pids(pid))")) != QStringLiteral("0");
        };
        // The wait ends when the child is seen waiting, when it reports a number read without
        // waiting, or when it exits. Only the first sets outraEsperou, which is checked after the
        // run. This process holds its number meanwhile, because the hook has not returned.
        const bool chegou = QTest::qWaitFor([&] {
            outraEsperou = espera();
            return outraEsperou || saida.contains("NUMERO LIDO") || outra.state() == QProcess::NotRunning;
        }, 60000);
        EXPECT_TRUE(chegou) << saida.toStdString();
    };
    const bool ok = gera(QStringLiteral("1"));
    gAntesDeInserirRecibo = nullptr;
    // The child can finish only after this run has stored its receipt and released the database,
    // so it is awaited after gera() and not inside the hook.
    ASSERT_TRUE(outra.waitForFinished(120000));
    saida += outra.readAll();
    EXPECT_TRUE(outraEsperou) << saida.toStdString();
    EXPECT_TRUE(ok);
    EXPECT_EQ(outra.exitCode(), 0) << saida.toStdString();
    // The exit code alone proves little, since a skipped test also ends with 0. This text shows
    // that the child's test really ran and passed.
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CCO.CCO_ISN, REP.REP_NUM FROM TAB_CCO CCO, TAB_REP REP "
                                           "WHERE REP.REP_ISN = CCO.REP_ISN AND CCO.CCO_ISN IN (1, 2) "
                                           "ORDER BY CCO.CCO_ISN")),
              QStringLiteral("1 41 | 2 42"));
}

// A workstation stopped in the middle of a receipt (its number claimed, the receipt not yet
// stored) and killed there, or cut off by the server (PostgreSQL), leaves no receipt, no
// account on one and no claimed number: the next run numbers from where the database was.
TEST_F(ReceiptEngineDbTest, AWorkstationKilledOrCutOffInTheMiddleOfAReceiptLeavesNothingOfIt)
{
    exec(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN) VALUES (1)"));
    exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA) VALUES (500, 40, 3, 5)"));
    conta(1, kVenc1);
    conta(2, kVenc3, 101, 8, 21);
    // The snapshot takes every column of the accounts and of the parameter row, so a changed link,
    // date or claimed number shows up as a difference, not only a new row.
    const auto retrato = [this]() -> QString {
        return textoConsulta(QStringLiteral("SELECT REP_ISN, REP_NUM, REP_TIP, REP_STA FROM TAB_REP ORDER BY REP_ISN")) + " || "
               + textoConsulta(QStringLiteral("SELECT * FROM TAB_CCO ORDER BY CCO_ISN")) + " || "
               + textoConsulta(QStringLiteral("SELECT * FROM TAB_PRM")) + " || "
               + scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC"));
    };
    const QString antes = retrato();
    // Ending a session from the server is tried only on PostgreSQL; killing the process is tried
    // on both databases.
    QStringList modos{QStringLiteral("SIGKILL")};
    if (backend() == Backend::Postgres)
        modos << QStringLiteral("sessão encerrada");
    for (const QString &modo : modos) {
        SCOPED_TRACE(modo.toStdString());
        SegundaEstacao outra;
        ASSERT_TRUE(outra.inicia(db().params(), QStringLiteral("ReceiptStoppedWorkstationDbTest.*"), QStringLiteral("1,2")))
            << outra.saida();
        if (modo == QLatin1String("SIGKILL")) {
            ASSERT_TRUE(outra.mata()) << outra.saida();
        } else {
            // The child process stays alive and only its database session is ended. It is then let
            // go on, and must report the failure itself instead of claiming success.
            encerraSessao(db().params(), outra.pidServidor());
            EXPECT_TRUE(outra.segue()) << outra.saida();
            EXPECT_TRUE(outra.disse("RESULTADO FALHOU")) << outra.saida();
        }
        // Checked after each way of stopping, so the second one also starts from the untouched
        // state.
        EXPECT_EQ(retrato(), antes);
    }
    // The next run numbers as if the stopped ones had never been.
    ASSERT_TRUE(gera(QStringLiteral("1")));
    // 40 + 1 = 41. A number still claimed by one of the stopped runs would push this one higher.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP.REP_NUM FROM TAB_CCO CCO, TAB_REP REP WHERE REP.REP_ISN = CCO.REP_ISN "
                                           "AND CCO.CCO_ISN = 1")),
              QStringLiteral("41"));
}

TEST_F(ReceiptEngineDbTest, TwoWorkstationsNeverIssueTheSameReceiptNumber)
{
    duasEstacoes(true);
}

TEST_F(ReceiptEngineDbTest, TwoWorkstationsNeverIssueTheSameReceiptNumberWithoutAParameterRow)
{
    duasEstacoes(false);
}

// The receipts of a month of a generated agency, the engine opening its own transactions:
// every receipt's number, value, fine, daily interest, discount, bank document number and
// accounts, as the engine has always given them.
class ReceiptGeneratedAgencyDbTest : public DbTest
{
};

TEST_F(ReceiptGeneratedAgencyDbTest, MonthOfAGeneratedAgencyGivesTheSameReceipts)
{
    // The clock is fixed before the agency is generated, so that neither the data nor the receipts
    // depend on the day the test runs.
    fixClocks(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, 4));
    // The parameters are loaded after the agency is generated, so the run works with what the
    // generated database holds.
    fgCarregaParametros();
    const int antes = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP")).toInt();
    ASSERT_TRUE(fgGeraRecibosContas(0, QDate(2026, 12, 1), QDate(2026, 12, 31), true, false, 0, 0, QString(), Currency(),
                                    Currency(), QDate()));
    EXPECT_FALSE(db().inTransaction());
    Query q;
    // There is one row per account of a receipt, and the left join keeps a receipt without
    // accounts. The order by receipt number and account is needed because the hash below depends
    // on the order of the rows.
    q.sql(QStringLiteral("SELECT REP.REP_ISN, REP.REP_NUM, REP.REP_VAL, REP.REP_VAL_MUL, REP.REP_VAL_MOR, REP.REP_VAL_DES, "
                         "REP.REP_NUM_DOC_BCO, REP.REP_STA, REP.CCO_ISN_COB, CCO.CCO_ISN FROM TAB_REP REP "
                         "LEFT JOIN TAB_CCO CCO ON CCO.REP_ISN = REP.REP_ISN WHERE REP.REP_TIP = 5 "
                         "ORDER BY REP.REP_NUM, CCO.CCO_ISN"));
    q.open();
    QByteArray lista;
    int linhas = 0;
    for (; !q.eof(); q.next(), ++linhas) {
        QStringList campos;
        // The fields are written by kind: 0 and 1 as integers, 2 to 5 as money with two decimals,
        // 6 as trimmed text and 7 to 9 as integers. Any change to this format changes the hash.
        for (int i = 0; i < 2; ++i)
            campos << QString::number(q.field(i).asInteger());
        for (int i = 2; i < 6; ++i)
            campos << q.field(i).asCurrency().toPlain(2);
        campos << q.field(6).asString().trimmed() << QString::number(q.field(7).asInteger())
               << QString::number(q.field(8).asInteger()) << QString::number(q.field(9).asInteger());
        lista += campos.join(u' ').toUtf8() + '\n';
    }
    const int depois = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP")).toInt();
    // The counts are receipts before, receipts after and rows listed: 2242 - 2145 = 97 receipts
    // were added. They are compared before the hash because they say more when something differs.
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(antes).arg(depois).arg(linhas), QStringLiteral("2145 2242 121"));
    EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(lista, QCryptographicHash::Sha1).toHex()),
              QStringLiteral("4285fabd74150c583378fbf8d4953784adcac904"))
        << lista.left(2000).toStdString();
}

TEST(ReceiptCharges, HalfEvenToFourDecimalsThenCutToCents)
{
    // The input is base, monthly interest rate and fine rate; the result is interest per day and
    // the fine. In the first row 100 x 1 % / 30 = 0.0333, cut to 0.03. A base of zero or below
    // gives no charges at all.
    struct { const char *base, *juros, *multa, *jurosDia, *valMulta; } casos[] = {
        {"100", "1", "2", "0.03", "2"},
        // 149.99 x 2 % / 30 = 0.099993...: 0.1000 at four decimals, so 0.10, not 0.09.
        {"149.99", "2", "2", "0.1", "2.99"},
        // 123.995 x 1 % = 1.23995: half to even at four decimals gives 1.2400, then 1.24.
        {"123.995", "3", "1", "0.12", "1.24"},
        // 123.985 x 1 % = 1.23985: 1.2398 (the even neighbour), then 1.23.
        {"123.985", "3", "1", "0.12", "1.23"},
        // 3.7199 x 1 % / 30 = 0.00123996...: 0.0012, then 0.00.
        {"3.7199", "1", "0", "0", "0"},
        {"0", "2", "10", "0", "0"},
        {"-50", "2", "10", "0", "0"},
    };
    for (const auto &c : casos) {
        Currency jurosDia, multa;
        fgCalculaEncargosRecibo(reais(c.base), reais(c.juros), reais(c.multa), jurosDia, multa);
        EXPECT_EQ(jurosDia, reais(c.jurosDia)) << c.base;
        EXPECT_EQ(multa, reais(c.valMulta)) << c.base;
    }
}

// The arguments are the current number, the start and the end of the range. An end of 0 means no
// upper limit. A current number at or past the end goes back to the start: 120 with range 5 to 99
// gives 5, not 121.
TEST(ReceiptBankNumbers, NextNumberWrapsAtThePositiveEndOfTheRange)
{
    EXPECT_EQ(fgProximoNossoNumero(41, 1, 0), 42);
    EXPECT_EQ(fgProximoNossoNumero(41, 1, 99), 42);
    EXPECT_EQ(fgProximoNossoNumero(99, 1, 99), 1);
    EXPECT_EQ(fgProximoNossoNumero(120, 5, 99), 5);
    EXPECT_EQ(fgProximoNossoNumero(Q_INT64_C(9999999999), 1, 0), Q_INT64_C(10000000000));
    // The result is the width the number is padded to, and 0 means that no number is issued for
    // the bank. For bank 422 this depends on the print type: 8 digits for type 0, none for type 2.
    EXPECT_EQ(fgDigitosNossoNumeroBanco(422, 0), 8);
    EXPECT_EQ(fgDigitosNossoNumeroBanco(422, 2), 0);
    EXPECT_EQ(fgDigitosNossoNumeroBanco(237, 0), 11);
    EXPECT_EQ(fgDigitosNossoNumeroBanco(33, 0), 0);
}

// The second workstation of TwoWorkstationsNeverIssueTheSameReceiptNumber: the run on the
// database that test names, of the accounts it gives. It says on its output when it has read
// its receipt number, and when the database makes it wait for the other workstation (on
// SQLite, where a wait is the engine's own retrying, invisible from outside). In an ordinary
// run it has nothing to do.
class ReceiptWorkstationDbTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        // The skip leaves SetUp before any connection is made. GoogleTest still calls TearDown,
        // which therefore has to work with an empty m_dm.
        if (qEnvironmentVariableIsEmpty("ZORVAN_TEST_WORKSTATION_DB"))
            GTEST_SKIP() << "started by TwoWorkstationsNeverIssueTheSameReceiptNumber";
        conectaAoBancoDoPai(m_dm, "ZORVAN_TEST_WORKSTATION_DB");
        if (testBackend() == Backend::Sqlite) {
            // Qt returns the native connection inside a QVariant. The type name is checked first
            // because the cast below is unchecked. SQLite keeps one busy handler per connection,
            // so this one replaces any handler or timeout set earlier and must be installed after
            // connecting.
            const QVariant h = DM_GER->DB.handle().driver()->handle();
            ASSERT_STREQ(h.typeName(), "sqlite3*");
            sqlite3_busy_handler(*static_cast<sqlite3 *const *>(h.data()), &avisaEspera, nullptr);
        }
    }
    void TearDown() override
    {
        gAntesDeInserirRecibo = nullptr;
        fgFechaBarraProgresso();
        // The dialog and the hook are dealt with while the data module still exists. DM_GER is
        // cleared right after the reset so that it does not point to a destroyed object.
        m_dm.reset();
        DM_GER = nullptr;
        ZorvanTest::TearDown();
    }

    // Says once that the database is held, then retries every 10 ms for a minute.
    static int avisaEspera(void *, int vezes)
    {
        // SQLite passes the number of earlier calls for the same lock, so 0 marks the start of a
        // wait.
        if (vezes == 0) {
            std::fputs("ESPERA\n", stdout);
            // Output to a pipe is buffered; without the flush the parent would not see the marker
            // while this process is waiting.
            std::fflush(stdout);
        }
        QThread::msleep(10);
        // 6000 tries of 10 ms make about 60 seconds. Returning false then makes SQLite give up and
        // report that the database is busy.
        return vezes < 6000;
    }

    std::unique_ptr<TDM_GER> m_dm;
};

TEST_F(ReceiptWorkstationDbTest, GeneratesTheReceiptsOfTheAccountsItIsGiven)
{
    // Reaching the hook means the receipt number has been read. If the parent sees this line
    // before any sign of waiting, it stops waiting and its test fails.
    gAntesDeInserirRecibo = [](int) {
        std::fputs("NUMERO LIDO\n", stdout);
        std::fflush(stdout);
    };
    EXPECT_TRUE(fgGeraRecibosContas(0, QDate(1998, 1, 1), QDate(1998, 1, 1), true, false, 99, 0,
                                    qEnvironmentVariable("ZORVAN_TEST_WORKSTATION_ACCOUNTS"), Currency(), Currency(),
                                    QDate()));
}

// The second workstation of AWorkstationKilledOrCutOffInTheMiddleOfAReceiptLeavesNothingOfIt:
// the receipts of the accounts it is given, stopped before the first receipt is stored
// until its parent kills it or lets it go on. In an ordinary run it has nothing to do.
class ReceiptStoppedWorkstationDbTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        // False means that no parent started this process. The test is then skipped with m_dm
        // still empty.
        if (!conectaEstacao(m_dm))
            GTEST_SKIP() << "started by AWorkstationKilledOrCutOffInTheMiddleOfAReceiptLeavesNothingOfIt";
        m_parametros = std::make_unique<ParametrosConta>();
        parametrosContaDeTeste();
    }
    void TearDown() override
    {
        gAntesDeInserirRecibo = nullptr;
        fgFechaBarraProgresso();
        // After a skipped SetUp there is no data module, and DM_GER is left untouched.
        if (m_dm) {
            m_dm.reset();
            DM_GER = nullptr;
        }
        ZorvanTest::TearDown();
    }

    std::unique_ptr<TDM_GER> m_dm;
    std::unique_ptr<ParametrosConta> m_parametros;
};

TEST_F(ReceiptStoppedWorkstationDbTest, GeneratesTheReceiptsOfTheAccountsItIsGiven)
{
    // The run is held inside the hook, with its number taken and the receipt not yet inserted,
    // which is the moment at which the parent kills it or ends its session.
    gAntesDeInserirRecibo = [](int) { paraAqui(sessaoEstacao()); };
    bool ok = false;
    // An exception must not prevent the result line below, which the parent looks for; ok stays
    // false in that case.
    try {
        ok = fgGeraRecibosContas(0, QDate(1998, 1, 1), QDate(1998, 1, 1), true, false, 99, 0, operacaoEstacao(), Currency(),
                                 Currency(), QDate());
    } catch (const std::exception &e) {
        std::printf("ERRO %s\n", e.what());
    }
    // The outcome is reported in the output and not by an assertion, because failing is the
    // expected result when the session has been ended.
    std::printf("RESULTADO %s\n", ok ? "OK" : "FALHOU");
    std::fflush(stdout);
}

} // namespace
