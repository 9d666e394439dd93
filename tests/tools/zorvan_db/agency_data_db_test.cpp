// The demo agency and generated agencies are coherent the way the agency's own data is:
// every key a row keeps points at a row, contracts have their parties, accounts belong to
// existing contracts and entry types, payments to accounts, and the synchroniser has its
// settings row.

#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/db/schema_loader.h"
#include "core/accounts/account.h"
#include "core/contracts/contract_numbering.h"
#include "platform/files/path_map.h"
#include "tools/zorvan_db/database_builder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A foreign key: the child's column names a key of the parent table (0 or null: none).
struct Reference
{
    // Read an entry as child.column must equal some parent.key: TAB_RES.PES_ISN_COR has to be
    // found in TAB_PES.PES_ISN. The names are pasted into the statement as they stand.
    const char *child;
    const char *column;
    const char *parent;
    const char *key;
};

// One entry for each column, so a table pointing twice at people has two entries, and TAB_CCO also
// points at itself through CCO_ISN_IRRF. Column and key may differ in name, as TAB_IDC.CND_ISN and
// TAB_CDM.CDM_ISN do. A key column without an entry here is not checked by problems().
const Reference kReferences[] = {
    // addresses and registries
    {"TAB_EST", "PAI_ISN", "TAB_PAI", "PAI_ISN"},
    {"TAB_LOC", "EST_ISN", "TAB_EST", "EST_ISN"},
    {"TAB_BAI", "LOC_ISN", "TAB_LOC", "LOC_ISN"},
    {"TAB_LOG", "LOC_ISN", "TAB_LOC", "LOC_ISN"},
    {"TAB_BSC", "BAI_ISN", "TAB_BAI", "BAI_ISN"},
    {"TAB_BSC", "SEC_ISN", "TAB_SEC", "SEC_ISN"},
    {"TAB_AGE", "BCO_ISN", "TAB_BCO", "BCO_ISN"},
    {"TAB_IND", "PER_ISN", "TAB_PER", "PER_ISN"},
    {"TAB_CIF", "IND_ISN", "TAB_IND", "IND_ISN"},
    {"TAB_TGR", "TPL_ISN", "TAB_TPL", "TPL_ISN"},
    {"TAB_TGR", "GRC_ISN", "TAB_GRC", "GRC_ISN"},
    {"TAB_CAR", "TIM_ISN", "TAB_TIM", "TIM_ISN"},
    // people
    {"TAB_PES", "PES_COD_LOC", "TAB_LOC", "LOC_ISN"},
    {"TAB_PES", "PES_COD_LOG", "TAB_LOG", "LOG_ISN"},
    {"TAB_PES", "PES_COD_BAI", "TAB_BAI", "BAI_ISN"},
    {"TAB_PES", "ATC_ISN", "TAB_ATC", "ATC_ISN"},
    {"TAB_PEF", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_PEF", "ECV_ISN", "TAB_ECV", "ECV_ISN"},
    {"TAB_PEF", "PRF_ISN", "TAB_PRF", "PRF_ISN"},
    {"TAB_PEF", "PAI_ISN", "TAB_PAI", "PAI_ISN"},
    {"TAB_PEF", "FXR_ISN", "TAB_FXR", "FXR_ISN"},
    {"TAB_PEF", "LOC_ISN_NAS", "TAB_LOC", "LOC_ISN"},
    {"TAB_PEF", "PEF_COD_LOC_EMP", "TAB_LOC", "LOC_ISN"},
    {"TAB_PEF", "PES_ISN_INV", "TAB_PES", "PES_ISN"},
    {"TAB_PEJ", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_CJG", "PEF_ISN", "TAB_PEF", "PEF_ISN"},
    {"TAB_CJG", "PAI_ISN", "TAB_PAI", "PAI_ISN"},
    {"TAB_PRO", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_PRO", "AGE_ISN", "TAB_AGE", "AGE_ISN"},
    {"TAB_USU", "PES_ISN", "TAB_PES", "PES_ISN"},
    // properties
    {"TAB_IMO", "TIM_ISN", "TAB_TIM", "TIM_ISN"},
    {"TAB_IMO", "FIN_ISN", "TAB_FIN", "FIN_ISN"},
    {"TAB_IMO", "FIL_ISN", "TAB_FIL", "FIL_ISN"},
    {"TAB_IMO", "LOC_ISN", "TAB_LOC", "LOC_ISN"},
    {"TAB_IMO", "BAI_ISN", "TAB_BAI", "BAI_ISN"},
    {"TAB_IMO", "LOG_ISN", "TAB_LOG", "LOG_ISN"},
    {"TAB_IMO", "CDM_ISN", "TAB_CDM", "CDM_ISN"},
    {"TAB_IMO", "CTA_ISN", "TAB_CTA", "CTA_ISN"},
    {"TAB_IMO", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_CDM", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_IMC", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_IMC", "CAR_ISN", "TAB_CAR", "CAR_ISN"},
    {"TAB_IDC", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_IDC", "CND_ISN", "TAB_CDM", "CDM_ISN"},
    {"TAB_VIS", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_VIS", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_CHV", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_CHV", "STC_ISN", "TAB_STC", "STC_ISN"},
    {"TAB_SUS", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_SUS", "MSI_ISN", "TAB_MSI", "MSI_ISN"},
    {"TAB_RES", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_RES", "PES_ISN_COR", "TAB_PES", "PES_ISN"},
    {"TAB_IMR", "RES_ISN", "TAB_RES", "RES_ISN"},
    {"TAB_IMR", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_PTA", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_PTA", "PES_ISN", "TAB_PES", "PES_ISN"},
    // rent and sale contracts
    {"TAB_CON", "TCN_ISN", "TAB_TCN", "TCN_ISN"},
    {"TAB_CON", "FIN_ISN", "TAB_FIN", "FIN_ISN"},
    {"TAB_CON", "SCN_ISN", "TAB_SCN", "SCN_ISN"},
    {"TAB_CON", "PES_ISN_IND", "TAB_PES", "PES_ISN"},
    {"TAB_CON", "IND_ISN", "TAB_IND", "IND_ISN"},
    {"TAB_CON", "PER_ISN", "TAB_PER", "PER_ISN"},
    {"TAB_CON", "BCO_ISN", "TAB_BCO", "BCO_ISN"},
    {"TAB_CLC", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_CLC", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_UNC", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_UNC", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_FIA", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_FIA", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_PLC", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_RPE", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_RPE", "TPL_ISN", "TAB_TPL", "TPL_ISN"},
    // administration contracts
    {"TAB_PCT", "CTA_ISN", "TAB_CTA", "CTA_ISN"},
    {"TAB_PCT", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_IMN", "CTA_ISN", "TAB_CTA", "CTA_ISN"},
    {"TAB_IMN", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_HAT", "IMN_ISN", "TAB_IMN", "IMN_ISN"},
    // legal collection
    {"TAB_PAJ", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_PAJ", "PES_ISN_ADV", "TAB_PES", "PES_ISN"},
    {"TAB_PAJ", "PES_ISN_COB", "TAB_PES", "PES_ISN"},
    {"TAB_RPR", "PAJ_ISN", "TAB_PAJ", "PAJ_ISN"},
    {"TAB_RPR", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_CAU", "PAJ_ISN", "TAB_PAJ", "PAJ_ISN"},
    {"TAB_CAU", "LPC_ISN", "TAB_LPC", "LPC_ISN"},
    {"TAB_OPR", "PAJ_ISN", "TAB_PAJ", "PAJ_ISN"},
    {"TAB_OPR", "CAU_ISN", "TAB_CAU", "CAU_ISN"},
    // accounts, payments, receipts
    {"TAB_CCO", "TPL_ISN", "TAB_TPL", "TPL_ISN"},
    {"TAB_CCO", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_CCO", "CTA_ISN", "TAB_CTA", "CTA_ISN"},
    {"TAB_CCO", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
    {"TAB_CCO", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_CCO", "REP_ISN", "TAB_REP", "REP_ISN"},
    {"TAB_CCO", "PAJ_ISN", "TAB_PAJ", "PAJ_ISN"},
    {"TAB_CCO", "CRS_ISN", "TAB_CRS", "CRS_ISN"},
    {"TAB_CCO", "FIL_ISN", "TAB_FIL", "FIL_ISN"},
    {"TAB_CCO", "IND_ISN", "TAB_IND", "IND_ISN"},
    {"TAB_CCO", "CCO_ISN_IRRF", "TAB_CCO", "CCO_ISN"},
    {"TAB_PPG", "CCO_ISN", "TAB_CCO", "CCO_ISN"},
    {"TAB_PPG", "PAG_ISN", "TAB_PAG", "PAG_ISN"},
    {"TAB_PAG", "PES_ISN", "TAB_PES", "PES_ISN"},
    {"TAB_PTC", "CTA_ISN", "TAB_CTA", "CTA_ISN"},
    {"TAB_PTC", "CCO_ISN_ORI", "TAB_CCO", "CCO_ISN"},
    {"TAB_PTC", "CCO_ISN_DES", "TAB_CCO", "CCO_ISN"},
    {"TAB_REP", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_REP", "BCO_ISN", "TAB_BCO", "BCO_ISN"},
    {"TAB_INF", "REP_ISN", "TAB_REP", "REP_ISN"},
    {"TAB_CHQ", "REP_ISN", "TAB_REP", "REP_ISN"},
    {"TAB_CHQ", "PAG_ISN", "TAB_PAG", "PAG_ISN"},
    // result centres and events
    {"TAB_MRS", "CRS_ISN", "TAB_CRS", "CRS_ISN"},
    {"TAB_MRS", "CCO_ISN", "TAB_CCO", "CCO_ISN"},
    {"TAB_MRS", "TPL_ISN", "TAB_TPL", "TPL_ISN"},
    {"TAB_SRS", "CRS_ISN", "TAB_CRS", "CRS_ISN"},
    {"TAB_EVE", "TVE_ISN", "TAB_TVE", "TVE_ISN"},
    {"TAB_EVE", "CON_ISN", "TAB_CON", "CON_ISN"},
    {"TAB_EVE", "IMO_ISN", "TAB_IMO", "IMO_ISN"},
};

// Rows breaking a rule of the agency's data, each rule a statement listing the offending keys.
struct Rule
{
    // Opens the failure message, so it is worded as the fault found, not as the rule kept.
    const char *what;
    // Must select the offending key as its first column, since that is the field the message
    // shows. No rows means the rule holds.
    const char *sql;
};

// Both the demo and the generated agencies are held to these. The share rule allows for rounding:
// three owners at 33.33 add up to 99.99 and pass, while three at 33.34 make 100.02 and are listed.
// A contract with no owner at all forms no group in that sum, which is why it has a rule of its
// own.
const Rule kRules[] = {
    {"natural person without TAB_PEF row",
     "SELECT PES_ISN FROM TAB_PES P WHERE PES_TIP_COD = 0 AND NOT EXISTS "
     "(SELECT 1 FROM TAB_PEF F WHERE F.PES_ISN = P.PES_ISN)"},
    {"legal person without TAB_PEJ row",
     "SELECT PES_ISN FROM TAB_PES P WHERE PES_TIP_COD = 1 AND NOT EXISTS "
     "(SELECT 1 FROM TAB_PEJ J WHERE J.PES_ISN = P.PES_ISN)"},
    {"contract without a main client",
     "SELECT CON_ISN FROM TAB_CON C WHERE NOT EXISTS "
     "(SELECT 1 FROM TAB_CLC L WHERE L.CON_ISN = C.CON_ISN AND L.CLC_TIP_TIT = 1)"},
    {"contract without a property",
     "SELECT CON_ISN FROM TAB_CON C WHERE NOT EXISTS (SELECT 1 FROM TAB_UNC U WHERE U.CON_ISN = C.CON_ISN)"},
    {"contract guaranteed by guarantors without any",
     "SELECT CON_ISN FROM TAB_CON C WHERE CON_TIP_FIA = 1 AND NOT EXISTS "
     "(SELECT 1 FROM TAB_FIA F WHERE F.CON_ISN = C.CON_ISN)"},
    {"administration contract without an owner",
     "SELECT CTA_ISN FROM TAB_CTA A WHERE NOT EXISTS (SELECT 1 FROM TAB_PCT P WHERE P.CTA_ISN = A.CTA_ISN)"},
    {"administration contract without a property",
     "SELECT CTA_ISN FROM TAB_CTA A WHERE NOT EXISTS (SELECT 1 FROM TAB_IMN I WHERE I.CTA_ISN = A.CTA_ISN)"},
    {"owners' shares not adding up to 100%",
     "SELECT CTA_ISN FROM TAB_PCT GROUP BY CTA_ISN HAVING SUM(PCT_PCT) < 99.99 OR SUM(PCT_PCT) > 100.01"},
    {"rented property without its contract",
     "SELECT IMO_ISN FROM TAB_IMO WHERE IMO_STA = 5 AND (CON_ISN IS NULL OR CON_ISN = 0)"},
    {"account without entry type, direction or due date",
     "SELECT CCO_ISN FROM TAB_CCO WHERE TPL_ISN IS NULL OR CCO_TIP_LAN NOT IN (1, 2, 3) OR CCO_DAT_VEN IS NULL"},
    {"paid or partly paid account without a valid payment",
     "SELECT CCO_ISN FROM TAB_CCO C WHERE CCO_TIP_QTD IN (1, 2) AND NOT EXISTS "
     "(SELECT 1 FROM TAB_PPG P WHERE P.CCO_ISN = C.CCO_ISN AND P.PPG_TIP_EST = 0)"},
    {"movement neither debit nor credit", "SELECT MRS_ISN FROM TAB_MRS WHERE MRS_TIP NOT IN (1, 2)"},
};

// What a clerk needs to make and approve contracts, each a statement listing the keys that
// lack it.
const Rule kClerkRules[] = {
    {"payment plan whose instalments are not monthly",
     "SELECT P.PLC_ISN FROM TAB_PLC P LEFT JOIN TAB_PER R ON R.PER_ISN = P.PER_ISN WHERE R.PER_NUM IS NULL OR R.PER_NUM <> 1"},
    {"contract adjusted by an index not once a year",
     "SELECT C.CON_ISN FROM TAB_CON C LEFT JOIN TAB_PER R ON R.PER_ISN = C.PER_ISN "
     "WHERE C.CON_TIP_REJ = 1 AND (R.PER_NUM IS NULL OR R.PER_NUM <> 12)"},
    {"contract whose bank has no agency with a collection agreement",
     "SELECT C.CON_ISN FROM TAB_CON C WHERE C.BCO_ISN IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TAB_AGE A "
     "INNER JOIN TAB_COB B ON B.AGE_ISN = A.AGE_ISN WHERE A.BCO_ISN = C.BCO_ISN)"},
    {"contract without its payment place", "SELECT CON_ISN FROM TAB_CON WHERE CON_TIP_PGT IS NULL"},
    {"contract without its renewal count", "SELECT CON_ISN FROM TAB_CON WHERE CON_QTD_PAR_REN IS NULL"},
    {"approved contract renewing for another count than its plan's",
     "SELECT C.CON_ISN FROM TAB_CON C INNER JOIN TAB_PLC P ON P.CON_ISN = C.CON_ISN "
     "WHERE C.CON_STA = 2 AND C.CON_QTD_PAR_REN <> P.PLC_QTD"},
    {"administration contract without its interest or fine transfer",
     "SELECT CTA_ISN FROM TAB_CTA WHERE CTA_TIP_REP_JUR IS NULL OR CTA_TIP_REP_MUL IS NULL"},
    {"administered property without the place of its keys",
     "SELECT IMN_ISN FROM TAB_IMN WHERE IMN_DAT_FIM IS NULL AND (IMN_TIP_LOC_CHV IS NULL OR IMN_TIP_LOC_CHV < 1 "
     "OR IMN_TIP_LOC_CHV > 7)"},
};

// Runs each reference and each rule as a query for offenders and turns every query that finds some
// into one line of text. An empty list means coherent data; a broken rule does not stop the later
// ones, so a single run shows them all.
QStringList problems(Database &db)
{
    QStringList out;
    Query q(db.connectionName());
    for (const Reference &r : kReferences) {
        // For TAB_AGE and its bank this becomes SELECT C.BCO_ISN FROM TAB_AGE C, keeping rows
        // whose BCO_ISN is neither null nor 0 and for which no TAB_BCO row P has P.BCO_ISN =
        // C.BCO_ISN. The four names go in with one call, which fills each place where %2 stands.
        q.sql(QStringLiteral("SELECT C.%2 FROM %1 C WHERE C.%2 IS NOT NULL AND C.%2 <> 0 AND NOT EXISTS "
                             "(SELECT 1 FROM %3 P WHERE P.%4 = C.%2)")
                  .arg(QLatin1String(r.child), QLatin1String(r.column), QLatin1String(r.parent), QLatin1String(r.key)));
        q.open();
        // The first row serves as the sample value and the record count tells how widespread the
        // fault is. The number goes in with a second arg call, which fills the %5 left over by the
        // first.
        if (!q.eof())
            out << QStringLiteral("%1.%2 = %3 names no %4 row (%5 rows)")
                       .arg(QLatin1String(r.child), QLatin1String(r.column), q.field(0).asString(),
                            QLatin1String(r.parent))
                       .arg(q.recordCount());
    }
    // The rules are complete statements, so nothing is filled in; otherwise they are reported as
    // the references are, with a sample key and a count.
    for (const Rule &r : kRules) {
        q.sql(QString::fromLatin1(r.sql));
        q.open();
        if (!q.eof())
            out << QStringLiteral("%1: %2 (%3 rows)").arg(QLatin1String(r.what), q.field(0).asString()).arg(q.recordCount());
    }
    return out;
}

// The text is appended straight after FROM, so callers may pass a condition along with the table,
// as in "TAB_CCO WHERE TPL_ISN <> 3". COUNT without grouping yields one row even for an empty
// table, so the field can be read without testing eof.
int count(const QString &table)
{
    Query q;
    q.sql(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.open();
    return q.field(0).asInteger();
}

} // namespace

class AgencyDataDbTest : public DbTest
{
protected:
    void loadDemo()
    {
        // The directory comes from a build-time definition joined to the literal, so the tests do
        // not depend on the folder they are started from.
        QDir dir(QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo"));
        // Sorted by name, because the file names set the order in which the scripts run. A script
        // that needs rows of another must sort after it.
        for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            schema::runFile(db(), dir.filePath(f));
    }

    void expectCoherent()
    {
        // The whole list is printed on failure, one problem to a line, so the data can be mended
        // in one go.
        const QStringList found = problems(db());
        EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("\n")).toStdString();
    }

    // The agency's administrator company is a legal person, when the parameters name one.
    void expectAdministratorCompany()
    {
        // The column list is asked for first because counting rows of a table that does not exist
        // would be an error. Without the table or without a row there is nothing to check and the
        // test goes on.
        if (db().columns(QStringLiteral("TAB_PRM")).isEmpty() || count(QStringLiteral("TAB_PRM")) == 0)
            return;
        // PES_TIP_COD 1 marks a legal person, as in kRules. The column PES_ISN_ADM is not among
        // kReferences, so this join is also what shows that it names an existing person.
        EXPECT_EQ(scalar(QStringLiteral("SELECT P.PES_TIP_COD FROM TAB_PRM R JOIN TAB_PES P ON P.PES_ISN = R.PES_ISN_ADM")),
                  QStringLiteral("1"));
    }

    // The synchroniser finds its one settings row, with all five extracts on.
    void expectSettingsRow()
    {
        EXPECT_EQ(count(QStringLiteral("TAB_ZRV")), 1);
        // With switches of 0 or 1 the sum reaches 5 only when all five are on. One left null makes
        // the whole sum null, which fails as well.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_TIP_PES + ZRV_TIP_ATU_IMO + ZRV_TIP_CTA_PAG + ZRV_TIP_CTA_REC + "
                                        "ZRV_TIP_CRS FROM TAB_ZRV")),
                  QStringLiteral("5"));
    }
};

// Gathers what would stop a clerk from making or approving a contract: the kClerkRules, the day of
// each plan's first instalment, a document model for each wizard and the automatic numbering. Like
// problems(), it returns lines of text and an empty list when all is well, but it ends early when
// numbering is off.
static QStringList clerkProblems(Database &db)
{
    QStringList out;
    Query q(db.connectionName());
    // Several of these use LEFT JOIN and test for null, so a plan or contract whose period row is
    // missing is listed along with those of the wrong length. An inner join would drop it
    // silently.
    for (const Rule &r : kClerkRules) {
        q.sql(QString::fromLatin1(r.sql));
        q.open();
        if (!q.eof())
            out << QStringLiteral("%1: %2 (%3 rows)").arg(QLatin1String(r.what), q.field(0).asString()).arg(q.recordCount());
    }
    // The first instalment falls on the plan's day.
    q.sql(QStringLiteral("SELECT PLC_ISN, PLC_VCT, PLC_DIA FROM TAB_PLC WHERE PLC_DIA > 0 ORDER BY PLC_ISN"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QDate vencimento = q.field(1).asDate();
        // A plan's day may be longer than the month, and then the last day counts. With day 31 and
        // a due date in February 2023, min(31, 28) is 28, so the 28th is right and the 27th is
        // reported.
        if (vencimento.day() != std::min(q.field(2).asInteger(), vencimento.daysInMonth())) {
            out << QStringLiteral("plan %1 due on %2 with day %3")
                       .arg(q.field(0).asString(), vencimento.toString(Qt::ISODate), q.field(2).asString());
            // One plan is enough to show the fault; the others would mostly repeat it.
            break;
        }
    }
    // A document model for each contract wizard: rent (kind 3) and administration (kind 1).
    for (const int kind : {3, 1}) {
        q.sql(QStringLiteral("SELECT COUNT(*) FROM TAB_MOD WHERE TCN_ISN = :pKind"));
        q.param(QStringLiteral("pKind")) = kind;
        q.open();
        // COUNT gives a row even when no model matches, so zero has to be tested by value and not
        // by eof.
        if (q.field(0).asInteger() == 0)
            out << QStringLiteral("no document model of kind %1").arg(kind);
    }
    // Automatic numbering: the codes stored, the code the next contract gets and the edit
    // that shows them fit each other ("L" or "A", six digits, a slash and the year), and the
    // counters are past every number stored.
    q.sql(QStringLiteral("SELECT PRM_TIP_GER_NUM_AUT, PRM_NUM_ATU_CON, PRM_DES_MAS_ALU, PRM_NUM_ATU_CTA, PRM_DES_MAS_ADM "
                         "FROM TAB_PRM"));
    q.open();
    // No parameters row and a switch other than 1 are treated alike. The function returns here
    // because the counters and masks used below come from this same row.
    if (q.eof() || q.field(0).asInteger() != 1) {
        out << QStringLiteral("automatic numbering is off");
        return out;
    }
    // What is needed to check one family of codes: the statement listing the stored ones, the
    // shape they must have, and the counter and mask from which the next is made.
    struct Kind
    {
        const char *what, *codes;
        // Its first group must capture the running number, because that is what gets compared with
        // the counter.
        QString pattern;
        int counter;
        QString mask;
        int tipo;
    };
    // The counters and masks are copied out of q while it still stands on the parameters row. The
    // loop below gives q other statements, after which these fields could no longer be read.
    const Kind kinds[] = {
        {"rent", "SELECT CON_NOM FROM TAB_CON WHERE TCN_ISN IN (3, 4)", QStringLiteral(R"(^L(\d{6})/\d{4}$)"),
         q.field(1).asInteger(), q.field(2).asString(), kContratoLocacao},
        {"administration", "SELECT CTA_DES FROM TAB_CTA", QStringLiteral(R"(^A(\d{6})/\d{4}$)"), q.field(3).asInteger(),
         q.field(4).asString(), kContratoAdministracao},
    };
    for (const Kind &k : kinds) {
        const QRegularExpression pattern(k.pattern);
        // Built with the function the contracts module itself offers, from the stored mask and
        // counter, so a mask that yields another shape than the stored codes shows up before any
        // contract is made.
        const QString next = fgMontaCodigoContrato(k.tipo, k.mask, k.counter).codigo;
        if (!pattern.match(next).hasMatch())
            out << QStringLiteral("the next %1 code %2 does not fit").arg(QLatin1String(k.what), next);
        q.sql(QString::fromLatin1(k.codes));
        q.open();
        for (; !q.eof(); q.next()) {
            const QString code = q.field(0).asString();
            const QRegularExpressionMatch m = pattern.match(code);
            // The number must be below the counter, not equal to it. With the counter at 124,
            // L000123/2024 captures 000123, reads as 123 and passes; L000124/2024 is reported, as
            // the next contract would meet a number already taken. The match is tested first,
            // since a code of another shape has nothing to capture.
            if (!m.hasMatch() || m.captured(1).toInt() >= k.counter) {
                out << QStringLiteral("%1 code %2 against counter %3").arg(QLatin1String(k.what), code).arg(k.counter);
                // Leaves only this family's codes; the other family is still checked.
                break;
            }
        }
    }
    return out;
}

TEST_F(AgencyDataDbTest, TheDemoAgencyIsCoherent)
{
    loadDemo();
    expectCoherent();
    expectAdministratorCompany();
    expectSettingsRow();
    // Person 1 is the agency itself. The tool window tests expect the same number in
    // gCnpjAdministradora, so a change here concerns both.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PES_NUM_CPF_CGC FROM TAB_PES WHERE PES_ISN = 1")),
              QStringLiteral("45321876000178"));
}

TEST_F(AgencyDataDbTest, AGeneratedAgencyOnAnEmptySchemaIsCoherentAndOfTheSizeAsked)
{
    const auto size = dbbuilder::AgencySize::forScale(1, 20);
    QStringList tables;
    // The callback is told each table written; the names are kept to check the registries further
    // down, the number beside them is ignored.
    dbbuilder::generateAgency(db(), size, [&](const QString &table, qint64) { tables << table; });

    expectCoherent();
    EXPECT_EQ(count(QStringLiteral("TAB_PES")), size.people);
    EXPECT_EQ(count(QStringLiteral("TAB_IMO")), size.properties);
    // Entry type 3, the owner statements, is left out because size.accounts does not include them.
    // They are checked separately below.
    EXPECT_EQ(count(QStringLiteral("TAB_CCO WHERE TPL_ISN <> 3")), size.accounts);
    EXPECT_EQ(count(QStringLiteral("TAB_MRS")), size.movements);
    // Every kind of account: owner statements with their entries and commission rows, income
    // tax withheld on rents, guaranteed rents.
    EXPECT_GT(count(QStringLiteral("TAB_CCO WHERE TPL_ISN = 3 AND CCO_TIP_LAN = 3 AND CCO_TIP_FIX = 2")), 0);
    // The halving is an integer division: 41 statements ask for more than 20 commission rows, that
    // is at least 21.
    EXPECT_GT(count(QStringLiteral("TAB_PTC WHERE TPL_ISN = 2")), count(QStringLiteral("TAB_CCO WHERE TPL_ISN = 3")) / 2);
    EXPECT_GT(count(QStringLiteral("TAB_PTC WHERE TPL_ISN = 4")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_CCO WHERE TPL_ISN = 15 AND CCO_TIP_FIX = 2 AND CCO_ISN_IRRF IS NOT NULL")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_PTC WHERE TPL_ISN = 15")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_CCO WHERE CCO_TIP_GAR = 1")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_ALI")), 0);
    // A lower bound only, unlike the exact sizes above.
    EXPECT_GT(count(QStringLiteral("TAB_CON")), size.contracts / 2);
    EXPECT_GT(count(QStringLiteral("TAB_PPG")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_SRS")), 0);
    EXPECT_TRUE(tables.contains(QStringLiteral("TAB_TPL"))) << "the registries are written on an empty schema";
    // A director and a supervisor, so the rights checks of the windows have someone to pass.
    EXPECT_EQ(count(QStringLiteral("TAB_USU WHERE USU_TIP_USU_DIR = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("TAB_USU WHERE USU_TIP_USU_SUP = 1")), 1);
    // Both flags must be filled in for all users, with a plain no for those who hold neither
    // right, and not left null.
    EXPECT_EQ(count(QStringLiteral("TAB_USU WHERE USU_TIP_USU_DIR IS NULL OR USU_TIP_USU_SUP IS NULL")), 0);
    expectAdministratorCompany();
    expectSettingsRow();
    // Every extract finds rows in the settings' windows.
    EXPECT_GT(count(QStringLiteral("TAB_CCO WHERE CCO_TIP_LAN = 2 AND CCO_DAT_REN IS NULL")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_CCO WHERE CCO_TIP_LAN = 1 AND CCO_DAT_REN IS NULL")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_CON WHERE CON_STA = 2")), 0);
    EXPECT_GT(count(QStringLiteral("TAB_IMO WHERE IMO_STA = 5 AND IMO_TIP = 0 AND IMO_TIP_SUS = 0")), 0);
}

TEST_F(AgencyDataDbTest, AGeneratedAgencyAfterTheDemoKeepsTheDemoAndIsCoherent)
{
    loadDemo();
    // Read before generating, because afterwards the demo's rows can no longer be told from the
    // new ones by a count or a maximum.
    const int demoPeople = count(QStringLiteral("TAB_PES"));
    const int demoLastPerson = scalar(QStringLiteral("SELECT MAX(PES_ISN) FROM TAB_PES")).toInt();
    const QString demoSettings = scalar(QStringLiteral("SELECT ZRV_NOM_ARQ_CRES FROM TAB_ZRV"));
    const auto size = dbbuilder::AgencySize::forScale(1, 20);
    QStringList tables;
    dbbuilder::generateAgency(db(), size, [&](const QString &table, qint64) { tables << table; });

    expectCoherent();
    // Generated people are added to the demo's, so the size asked for counts the new ones alone.
    EXPECT_EQ(count(QStringLiteral("TAB_PES")), demoPeople + size.people);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = 1")),
              QStringLiteral("Imobiliária Conceição Ltda"));
    // The generated keys continue above the demo's.
    Query q;
    q.sql(QStringLiteral("SELECT MIN(PES_ISN), COUNT(*) FROM TAB_PES WHERE PES_ISN > :pUltimo"));
    q.param(QStringLiteral("pUltimo")) = demoLastPerson;
    q.open();
    // If the demo's last key were 30, the first generated one would have to be 31. Together with
    // the count on the next line this shows that all new people lie above the demo's and none was
    // written into a gap below.
    EXPECT_EQ(q.field(0).asInteger(), demoLastPerson + 1);
    EXPECT_EQ(q.field(1).asInteger(), size.people);
    EXPECT_FALSE(tables.contains(QStringLiteral("TAB_TPL"))) << "the demo's registries are reused";
    // The settings row is not written again: a second one would break the single row the
    // synchroniser expects, and the demo's file names must survive, as the next check confirms.
    EXPECT_FALSE(tables.contains(QStringLiteral("TAB_ZRV")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_NOM_ARQ_CRES FROM TAB_ZRV")), demoSettings);
    expectAdministratorCompany();
}

TEST_F(AgencyDataDbTest, EveryDerivedAccountOfAGeneratedAgencyLoads)
{
    // Owner statements, income-tax accounts and the rents they derive from load at their due
    // dates, as the account screens and the extracts load them.
    dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, 20));
    Query q;
    q.sql(QStringLiteral("SELECT CCO_ISN, CCO_DAT_VEN FROM TAB_CCO WHERE CCO_TIP_FIX = 2 ORDER BY CCO_ISN"));
    q.open();
    int contas = 0;
    QStringList falhas;
    for (; !q.eof(); q.next(), ++contas) {
        // A fresh object for each account, so nothing loaded for one can make the next appear to
        // load.
        clRegConta c;
        // The due date is passed as the reference date. Failing keys are collected instead of
        // stopping, so the message names them all.
        if (!c.CarregaConta(q.field(0).asInteger(), true, q.field(1).asDate()))
            falhas << q.field(0).asString();
    }
    // Without this the test would pass on an agency with no derived accounts, as the loop would
    // never run.
    EXPECT_GT(contas, 0);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u',').toStdString();
}

TEST_F(AgencyDataDbTest, TheDemoAgencyHasWhatAClerkNeedsForContracts)
{
    loadDemo();
    // The same checks serve the generated agency, so the demo scripts and the generator have to be
    // kept in step with any rule added there.
    const QStringList found = clerkProblems(db());
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("\n")).toStdString();
    // The administration model is listed by the administration wizard (kind 1).
    EXPECT_EQ(scalar(QStringLiteral("SELECT TCN_ISN FROM TAB_MOD WHERE MOD_NOM_DOC = 'Administracao.docx'")),
              QStringLiteral("1"));
}

TEST_F(AgencyDataDbTest, AGeneratedAgencyHasWhatAClerkNeedsForContracts)
{
    dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, 20));
    const QStringList found = clerkProblems(db());
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("\n")).toStdString();
    // The bank rule looks just at contracts that name a bank and would hold if none did. This
    // makes sure that collection agreements were really written.
    EXPECT_GT(count(QStringLiteral("TAB_COB")), 0);
    // The keys of a let administered property are with its tenant.
    EXPECT_GT(count(QStringLiteral("TAB_IMN WHERE IMN_TIP_LOC_CHV = 6")), 0);
    // The clerk rules accept any place from 1 to 7, so these two counts are what shows that the
    // generator uses more than one of them.
    EXPECT_GT(count(QStringLiteral("TAB_IMN WHERE IMN_TIP_LOC_CHV = 1")), 0);
}

TEST_F(AgencyDataDbTest, TheAgencysFoldersResolveWithoutAPathMap)
{
    loadDemo();
    // Starts out empty and is removed with its contents when the test ends.
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    dbbuilder::placeFolders(db(), base.path());
    const struct { const char *table, *column; } pastas[] = {
        {"TAB_PRM", "PRM_DES_DIR_MOD"}, {"TAB_PRM", "PRM_DES_DIR_ADM"}, {"TAB_PRM", "PRM_DES_DIR_VEN"},
        {"TAB_PRM", "PRM_DES_DIR_ALU"}, {"TAB_PRM", "PRM_DES_DIR_OUT"}, {"TAB_PRM", "PRM_DES_DIR_REM"},
        {"TAB_PRM", "PRM_DES_DIR_IMG"}, {"TAB_PR3", "PR3_DES_DIR_DOCS_ARQ"}, {"TAB_PR5", "PR5_DES_DIR_BAK"},
    };
    for (const auto &p : pastas) {
        // Column and table come from the list above, and the value is read back from the database,
        // so what is resolved is what placeFolders stored.
        const QString valor = scalar(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(p.column), QLatin1String(p.table)));
        // The last argument, the path map, is empty: a stored folder has to resolve by itself,
        // with no translation to help it.
        const files::LocalPath local = files::localPathOf(QLatin1String(p.column), valor, files::ParameterKind::Folder, {});
        ASSERT_TRUE(local.ok()) << p.column << ": " << local.error.toStdString();
        EXPECT_TRUE(local.path.startsWith(base.path())) << local.path.toStdString();
        // The base was empty before, so an existing folder here means placeFolders made it and did
        // not merely write its name.
        EXPECT_TRUE(QDir(local.path).exists()) << local.path.toStdString();
    }
    // The demo's own names are kept under the agency's folder.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_DES_DIR_IMG FROM TAB_PRM")), base.path() + QStringLiteral("/imagens/"));
    // A folder an agency wrote on its Windows workstations is left to the path map.
    exec(QStringLiteral("UPDATE TAB_PRM SET PRM_DES_DIR_IMG = 'C:\\VELMARO\\FOTOS\\'"));
    // A second run over folders already placed. The Windows path must come back unchanged,
    // backslashes included, and not be moved under the base folder as the demo's own names were.
    dbbuilder::placeFolders(db(), base.path());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRM_DES_DIR_IMG FROM TAB_PRM")), QStringLiteral("C:\\VELMARO\\FOTOS\\"));
}
