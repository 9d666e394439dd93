// A generated agency of any size, coherent the way the agency's own data is: every key
// that one row keeps points at a row, contracts have their clients, units and guarantors,
// accounts belong to existing contracts, properties, people and entry types, payments
// belong to accounts, result-centre movements come from the payments, and the daily
// balances follow the movements. Keys continue above the rows already in the database
// (MAX + 1, as the agency's programs do), so the demo and a generated agency live together.

#include "database_builder.h"

#include "agency_names.h"
#include "base_registries.h"
#include "table_writer.h"

#include "core/services/codes.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/accents.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace dbbuilder {

namespace {

using namespace codes;

// The generated agency's "today": accounts due before it are mostly paid, later ones open.
const QDate kHoje(2026, 12, 1);
// The earliest entry date of an active, renewed or ended contract. Terms too long to have ended
// since then are shortened in planContracts.
const QDate kInicio(2019, 1, 1);
// The latest due date looseDue gives to a charge that belongs to no contract. It lies after kHoje,
// so the agency also has open accounts still to fall due.
const QDate kFimHorizonte(2027, 6, 30);
// Owner statements from this date on; IRRF withheld on the rents due within the brackets'
// validity.
const QDate kInicioPrestacoes(2023, 1, 1);
// Both the validity of the brackets written by incomeTaxBrackets and the test in accounts() use
// this pair of dates. Move them together, or tax accounts would fall due where no bracket applies.
const QDate kInicioIrrf(2025, 5, 1);
const QDate kFimIrrf(2026, 12, 31);
// Written as the correction start of derived accounts. It lies before the due dates the generator
// gives, so a derived account's correction period always begins before its due date.
const QDate kInicioCorrecaoDerivada(2001, 1, 1);
// One seed feeds one sequence of draws for the whole run. Adding, dropping or moving a draw shifts
// the ones after it, so even a small change in people() alters contracts and accounts written much
// later.
constexpr std::uint32_t kSeed = 20261201;
// Where the keys of an administered property are (the places of TAB_STC), and where a
// contract's rent is paid (CON_TIP_PGT: 0 through the collection institution).
constexpr int kChavesNaAdministradora = 1;
constexpr int kChavesComInquilino = 6;
constexpr int kPagamentoInstituicao = 0;
// The contract kind of an administration contract's document model (TAB_MOD.TCN_ISN).
constexpr int kModeloAdministracao = 1;

using OptInt = std::optional<int>;
using OptText = std::optional<QString>;
using OptDate = std::optional<QDate>;
using OptMoney = std::optional<Currency>;

// Throughout the generator 0 stands for "no reference". This turns it into NULL for the database,
// so a foreign key never holds a 0. A column written without it must be given a real key.
OptInt key(int k)
{
    return k > 0 ? OptInt(k) : std::nullopt;
}

// Empty text goes in as NULL, so that a missing complement or district is absent rather than
// blank.
OptText text(const QString &t)
{
    return t.isEmpty() ? std::nullopt : OptText(t);
}

// An invalid QDate is how the plans say "has not happened"; it becomes NULL here. That lets
// approval, end or cancellation dates be passed on without a test at each call.
OptDate date(const QDate &d)
{
    return d.isValid() ? OptDate(d) : std::nullopt;
}

Currency reais(qint64 units)
{
    return Currency::fromUnits(units);
}

// Also used for rates kept in value columns: cents(1000) is 10.00 and stands for ten per cent,
// which agrees with the fine of a tenth worked out in writeAccount.
Currency cents(qint64 c)
{
    return Currency::fromCents(c);
}

QDate dateBetween(Random &r, const QDate &from, const QDate &to)
{
    // Both ends can be drawn. An empty or reversed range gives its start and takes no draw from
    // the sequence, so callers may pass computed limits without checking their order first.
    if (to <= from)
        return from;
    return from.addDays(r.between(0, int(from.daysTo(to))));
}

QDate withDay(const QDate &month, int day)
{
    // The day is held to the length of the month, so day 30 in February gives its last day instead
    // of an invalid date. Callers shift the month first and then set the day again from the plan.
    return QDate(month.year(), month.month(), std::min(day, month.daysInMonth()));
}

QString monthYear(const QDate &d)
{
    return d.toString(QStringLiteral("MM/yyyy"));
}

// Runs a SELECT on the query and hands it back, open.
Query &openQuery(Query &q, const QString &sql)
{
    // The reference returned is the caller's own query, so a call can be followed by .field(0) in
    // one expression, as long as that query outlives the expression.
    q.sql(sql);
    q.open();
    return q;
}

// Keys of new rows: the table's largest key plus one, counted on from there.
class Keys
{
public:
    explicit Keys(Database &db) : m_db(db) {}

    // The table is asked for its largest key once, at the first request, and later keys are
    // counted in memory: after 40 come 41, 42 and so on. Rows added to that table by another route
    // afterwards would not be noticed, so whoever writes a table through this counter must take
    // all its new keys here.
    int next(const QString &table)
    {
        auto it = m_next.find(table);
        if (it == m_next.end())
            it = m_next.insert(table, largest(table));
        return ++*it;
    }

private:
    int largest(const QString &table)
    {
        Query q(m_db.connectionName());
        // mid(4) takes off "TAB_", so TAB_PES is asked for PES_ISN; a table outside that naming
        // can't be used with this class. MAX gives one row even for an empty table, so no eof test
        // is needed before the field is read.
        openQuery(q, QStringLiteral("SELECT MAX(%1_ISN) FROM %2").arg(table.mid(4), table));
        return q.field(0).asInteger();
    }

    Database &m_db;
    QHash<QString, int> m_next;
};

// A row of TAB_LOG. The locality in loc leads address() to the districts and to the base postal
// code, so the parts of an address belong to the same town.
struct Street
{
    int log = 0;
    int loc = 0;
    QString name;
};

struct District
{
    int bai = 0;
    QString name;
};

// A drawn address, copied into a person or a property. bai stays 0 when the locality has no
// districts; key() then writes NULL while the district's text is still filled in.
struct Address
{
    int log = 0;
    int loc = 0;
    int bai = 0;
    int cep = 0;
    QString street;
    QString district;
    QString number;
};

struct Person
{
    int isn = 0;
    bool legal = false;
    QString name;
    QString document;   // digits only
};

// A property as planned in memory. planProperties gives it its own data, planAdminContracts its
// administration contract and planContracts its contract, state and current contract key;
// writeProperties then reads the result. The row can't be written earlier because its state
// depends on contracts decided later.
struct Property
{
    int isn = 0;
    // Written as IMO_TIP 1. planContracts leaves such a property out of the candidates, so it
    // never gets a contract of its own.
    bool unit = false;
    bool suspended = false;
    int tim = 0;
    int fin = 0;
    int fil = 0;
    int dte = 0;
    int cdm = 0;
    Address address;
    QString complement;
    Currency rent;
    Currency price;
    Currency area;
    Currency condo;
    int iptuByAgency = 0;
    QDate registered;
    int status = imovel_sta::NaoContratado;
    // The initial 0 is itself a valid index, so planAdminContracts sets -1 on the whole list
    // before it hands out contracts. Code that runs earlier must not read this field.
    int cta = 0;            // index into the administration contracts, -1 when none
    int con = 0;            // CON_ISN written on the property (its current contract)
    int contract = -1;      // index into the contracts
    bool inAgency = false;
    bool participation = false;
};

// An administration contract in memory. owners and shares run in parallel and the shares add up to
// 100. The first owner stands for the others where one person is needed: as payer of the
// administration fee and as a party in a legal process.
struct AdminContract
{
    int isn = 0;
    int status = contrato_adm_sta::Ativo;
    int kind = 0;
    QDate date;
    QDate approval;
    QDate end;
    QVector<int> owners;      // person keys
    QVector<double> shares;
    QVector<int> properties;  // property indices
};

// A rent or sale contract as planned. A proposal or a contract still being drawn up has a proposal
// date but no entry, approval or first due date; an approved one has all four. Code that counts
// instalments must therefore test approved() first.
struct Contract
{
    int isn = 0;
    bool sale = false;
    int status = contrato_sta::Ativo;
    QDate proposal;
    QDate approval;
    QDate entry;
    // The last day foreseen by the term. end, below, is the day the contract really stopped, and
    // is set for rescinded and ended contracts alone.
    QDate endContract;
    QDate end;
    QDate firstDue;
    int months = 12;
    int dueDay = 10;
    Currency value;       // rent, or price for a sale
    Currency entryValue;  // down payment of a sale
    int tenant = 0;
    int coTenant = 0;
    QVector<int> guarantors;
    // Index into the planned properties, not an IMO_ISN. No two contracts share a property,
    // because planContracts takes the shuffled candidates one after another.
    int property = -1;
    int ind = 0;
    int per = 0;
    int bank = 0;
    int adjust = reajuste_contrato::Fixo;
    int guarantee = garantia_contrato::SemFianca;
    int broker = 0;
    int process = 0;          // PAJ_ISN of its legal process
    // These are the four states for which planContracts sets an entry date, so a true answer also
    // means that entry, approval and firstDue are valid. accounts() relies on this when it lays
    // out the instalments.
    bool approved() const
    {
        return status == contrato_sta::Ativo || status == contrato_sta::Rescindido ||
               status == contrato_sta::Encerrado || status == contrato_sta::Renovado;
    }
};

// The codes fit the agency's code masks (kMascaraLocacao, kMascaraVenda): a rent contract
// "L" with six digits, a slash and the year, as automatic numbering builds and shows it.
QString contractName(const Contract &c)
{
    // Rent contract 42 becomes "L000042/" and the year, sale 42 becomes "VEN-00042/" and the year.
    // The widths are minimums, so a longer key is written in full. A contract without an entry
    // date takes the year of its proposal.
    return QStringLiteral("%1%2/%3")
        .arg(c.sale ? QStringLiteral("VEN-") : QStringLiteral("L"))
        .arg(c.isn, c.sale ? 5 : 6, 10, QChar(u'0'))
        .arg((c.entry.isValid() ? c.entry : c.proposal).year());
}

// The code masks and the numbering switch of the generated agency's parameters: the codes
// above, and "A" with six digits for an administration contract.
constexpr char kMascaraAdministracao[] = R"(\A$$$$$$\/@@@@;1;_)";
// The run of "$" signs is as long as the padding used for the codes: six after "L" and "A", five
// after "VEN-". A change of width here has to be made in the code that builds the names too.
constexpr char kMascaraLocacao[] = R"(\L$$$$$$\/@@@@;1;_)";
constexpr char kMascaraVenda[] = R"(\V\E\N-$$$$$\/@@@@;1;_)";

// A result-centre movement waiting to be written. The value is kept without a sign and kind tells
// credit from debit. cco 0 means that no account stands behind it.
struct Movement
{
    int cco = 0;
    int tpl = 0;
    int crs = 0;
    int kind = 0;     // MRS_TIP
    QDate date;
    Currency value;
};

// One account as the generator plans it before it is written with its payments.
struct AccountSpec
{
    // Receivable unless changed. This field steers the interest, fine and payment dates in
    // writeAccount, whatever type ends up in the row through lanStored.
    int lan = tipo_lancamento::Receber;
    int tpl = 0;
    int con = 0;
    int cta = 0;
    int imo = 0;
    int pes = 0;
    int crs = 0;
    int fil = 0;
    int paj = 0;
    int ind = 0;
    int number = 1;
    int count = 1;
    QDate due;
    QDate launched;
    // An invalid date means that the account stands. With a valid one, writeAccount leaves the
    // account open and gives it no payment.
    QDate cancelled;
    Currency value;
    Currency discount;
    QString history;
    // An indexed account is corrected by the index in ind. When derived is set as well, derived
    // wins; correctionStart is written for either of the two and ignored for a fixed value.
    bool indexed = false;
    QDate correctionStart;
    int guaranteed = 0;
    int bank = 0;          // a receipt is issued through this bank when not 0
    double overdue = 0.05; // chance that a past account is still open
    bool derived = false;  // valued when loaded (CCO_TIP_FIX 2)
    int irrfOf = 0;        // CCO_ISN_IRRF: the rent an income-tax account comes from
    bool counted = true;   // counts in the agency's size (owner statements come on top)
    int lanStored = 0;     // CCO_TIP_LAN when it is not `lan` (3 for an owner statement)
};

// The tables an account is written into with its payments and receipt.
class AccountWriters
{
public:
    // Seven writers are open side by side because a single account may add rows to several of
    // them. Each column list fixes the order of the values passed to add in writeAccount and
    // ownerEntries, so a new column needs its value at the same place in every matching call.
    explicit AccountWriters(Database &db)
        : cco(db, QStringLiteral("TAB_CCO"),
              {QStringLiteral("CCO_ISN"), QStringLiteral("CCO_TIP_LAN"), QStringLiteral("CCO_TIP_QTD"),
               QStringLiteral("CCO_DAT_REN"), QStringLiteral("TPL_ISN"), QStringLiteral("CON_ISN"),
               QStringLiteral("CTA_ISN"), QStringLiteral("IMO_ISN"), QStringLiteral("PES_ISN"),
               QStringLiteral("REP_ISN"), QStringLiteral("PAJ_ISN"), QStringLiteral("CRS_ISN"),
               QStringLiteral("FIL_ISN"), QStringLiteral("IND_ISN"), QStringLiteral("CCO_NUM"),
               QStringLiteral("CCO_QTD_PARC"), QStringLiteral("CCO_DAT_LAN"), QStringLiteral("CCO_DAT_VEN"),
               QStringLiteral("CCO_VAL_ORI"), QStringLiteral("CCO_VAL_DES"), QStringLiteral("CCO_DES_HIS"),
               QStringLiteral("CCO_TIP_FIX"), QStringLiteral("CCO_DAT_INI_COR"), QStringLiteral("CCO_NUM_PER"),
               QStringLiteral("CCO_VAL_TAX_JUR"), QStringLiteral("CCO_VAL_TAX_MUL"), QStringLiteral("CCO_TIP_GAR"),
               QStringLiteral("CCO_TIP_PRE_CON"), QStringLiteral("CCO_TIP_REPAR"), QStringLiteral("CCO_TIP_VIS"),
               QStringLiteral("CCO_DAT_INI_MES"), QStringLiteral("CCO_DAT_AVS1"), QStringLiteral("CCO_ISN_IRRF")}),
          pag(db, QStringLiteral("TAB_PAG"),
              {QStringLiteral("PAG_ISN"), QStringLiteral("PAG_DAT"), QStringLiteral("PAG_TIP"),
               QStringLiteral("PAG_TIP_PAG_REC"), QStringLiteral("PAG_VAL_DIN"), QStringLiteral("PAG_VAL_DES"),
               QStringLiteral("PAG_VAL_TAX"), QStringLiteral("PAG_TIP_EST"), QStringLiteral("PES_ISN")}),
          ppg(db, QStringLiteral("TAB_PPG"),
              {QStringLiteral("PPG_ISN"), QStringLiteral("PAG_ISN"), QStringLiteral("CCO_ISN"),
               QStringLiteral("PPG_DAT_PAG"), QStringLiteral("PPG_TIP_EST"), QStringLiteral("PPG_TIP_PAG_REC"),
               QStringLiteral("PPG_VAL_ORI"), QStringLiteral("PPG_VAL_COR"), QStringLiteral("PPG_VAL_JUR"),
               QStringLiteral("PPG_VAL_MUL"), QStringLiteral("PPG_VAL_COR_MON"), QStringLiteral("PPG_VAL_DES"),
               QStringLiteral("PPG_PCT"), QStringLiteral("PPG_NUM_REC")}),
          rep(db, QStringLiteral("TAB_REP"),
              {QStringLiteral("REP_ISN"), QStringLiteral("REP_NUM"), QStringLiteral("REP_DAT_VEN"),
               QStringLiteral("REP_VAL"), QStringLiteral("REP_STA"), QStringLiteral("REP_TIP"),
               QStringLiteral("REP_NUM_DOC_BCO"), QStringLiteral("BCO_ISN"), QStringLiteral("CON_ISN"),
               QStringLiteral("IMO_ISN"), QStringLiteral("PES_ISN")}),
          chq(db, QStringLiteral("TAB_CHQ"),
              {QStringLiteral("CHQ_ISN"), QStringLiteral("PAG_ISN"), QStringLiteral("REP_ISN"),
               QStringLiteral("CHQ_NUM"), QStringLiteral("CHQ_COD_BAN"), QStringLiteral("CHQ_COD_AGE"),
               QStringLiteral("CHQ_NUM_CTA"), QStringLiteral("CHQ_VAL"), QStringLiteral("CHQ_DAT"),
               QStringLiteral("CHQ_TIP_SIT"), QStringLiteral("CHQ_NOM")}),
          inf(db, QStringLiteral("TAB_INF"), {QStringLiteral("INF_ISN"), QStringLiteral("REP_ISN"),
                                              QStringLiteral("INF_NUM_NF"), QStringLiteral("INF_DAT_EMI_NF")}),
          ptc(db, QStringLiteral("TAB_PTC"),
              {QStringLiteral("PTC_ISN"), QStringLiteral("CTA_ISN"), QStringLiteral("IMO_ISN"), QStringLiteral("PES_ISN"),
               QStringLiteral("TPL_ISN"), QStringLiteral("PTC_DAT"), QStringLiteral("PTC_VAL_ORI"),
               QStringLiteral("PTC_VAL_QTD"), QStringLiteral("PTC_TIP_LAN"), QStringLiteral("PTC_TIP_QTD"),
               QStringLiteral("PTC_TIP_ENV"), QStringLiteral("PTC_TIP_EFE"), QStringLiteral("CCO_ISN_ORI"),
               QStringLiteral("CCO_ISN_DES"), QStringLiteral("PTC_DES_HIS")})
    {
    }

    TableWriter cco, pag, ppg, rep, chq, inf, ptc;
};

class Generator
{
public:
    Generator(Database &db, const AgencySize &size, const GeneratorProgress &progress)
        : m_db(db), m_size(size), m_progress(progress), m_keys(db), m_r(kSeed)
    {
    }

    // Plans first and writes afterwards, because rows point both ways: a property names its
    // contract, and where its keys are depends on whether it was let. The later steps feed on the
    // earlier ones: accounts() needs the participants found by writeProperties, movements() the
    // payments left by accounts(), and dailyBalances() the movements already in the table.
    void run()
    {
        // The whole generation belongs to this one transaction, and its rows become permanent at
        // the commit in the last line. An exception on the way skips that commit.
        OwnedTransaction tx(m_db);
        // Asked before people() writes anything. The answer decides whether an administrator
        // company is created and, through its key, whether ensureSettings writes the parameter
        // rows.
        m_emptyDatabase = count(QStringLiteral("TAB_PES")) == 0;
        // Has to come before loadRegistries, which reads the registries back from the database and
        // therefore treats rows of the demo and rows written just now alike.
        writeBaseRegistries(m_db, m_progress);
        loadRegistries();
        people();
        condominiums();
        planProperties();
        planAdminContracts();
        planContracts();
        writeAdminContracts();
        writeProperties();
        writeContracts();
        accounts();
        movements();
        dailyBalances();
        quotes();
        events();
        ensureSettings();
        tx.commit();
    }

private:
    // --- database helpers ----------------------------------------------------------------

    int count(const QString &table)
    {
        Query q(m_db.connectionName());
        return openQuery(q, QStringLiteral("SELECT COUNT(*) FROM ") + table).field(0).asInteger();
    }

    // Gives the first column of the result in query order. The queries for lists sort by key,
    // because later picks go by position in the list and would otherwise depend on the order the
    // server happens to return.
    QVector<int> keysOf(const QString &sql)
    {
        Query q(m_db.connectionName());
        openQuery(q, sql);
        QVector<int> out;
        for (; !q.eof(); q.next())
            out << q.field(0).asInteger();
        return out;
    }

    // finish() closes the writer's work and gives the number of rows. The callback is tested first
    // since generateAgency has an empty one as its default, and calling an empty std::function
    // throws.
    void done(TableWriter &w)
    {
        const qint64 n = w.finish();
        if (m_progress)
            m_progress(w.table(), n);
    }

    // Registry rows are written only into an empty registry: after the demo its own rows
    // stay, with the same keys for the values the agency's programs rely on.
    bool fresh(const QString &table) { return count(table) == 0; }

    // An empty list gives 0, which key() then turns into NULL, so optional registries may be
    // empty. No draw is used in that case.
    int pickKey(const QVector<int> &keys) { return keys.isEmpty() ? 0 : keys.at(m_r.between(0, int(keys.size()) - 1)); }
    int pickPerson(const QVector<int> &people) { return pickKey(people); }

    // --- registries ----------------------------------------------------------------------

    void loadRegistries();
    void requireKeys(const QString &table, const QVector<int> &keys);

    // --- people --------------------------------------------------------------------------

    Address address()
    {
        Address a;
        // The street comes first and settles the locality; district and postal code follow from
        // it. loadRegistries has already refused a database without streets, so the list is not
        // empty here.
        const Street &s = m_streets.at(m_r.between(0, int(m_streets.size()) - 1));
        a.log = s.log;
        a.loc = s.loc;
        a.street = s.name;
        const QVector<District> districts = m_districts.value(s.loc);
        if (!districts.isEmpty()) {
            const District &d = districts.at(m_r.between(0, int(districts.size()) - 1));
            a.bai = d.bai;
            a.district = d.name;
        } else {
            a.district = QStringLiteral("Centro");
        }
        const int base = m_localityCep.value(s.loc, 12200000);
        // Two draws spread the code over fifty blocks of a thousand: with a base of 12200000, the
        // draws 3 and 45 give 12203045. The result is never lower than the base, nor more than
        // 49999 above it.
        a.cep = base + m_r.between(0, 49) * 1000 + m_r.between(0, 999);
        a.number = QString::number(m_r.between(1, 3999));
        return a;
    }

    Person person(TableWriter &pes, TableWriter &pef, TableWriter &pej, TableWriter &cjg, bool legal,
                  QString name = {}, int activity = 0);
    void people();

    // --- properties, contracts and accounts ----------------------------------------------

    void condominiums();
    void planProperties();
    void planAdminContracts();
    void planContracts();
    void writeAdminContracts();
    void writeProperties();
    void writeContracts();
    void accounts();
    int writeAccount(const AccountSpec &a, int *settlementOut = nullptr);
    void ownerEntries(const AccountSpec &rent, int rentIsn, const AdminContract &admin, bool withIncomeTax);
    int ownerStatement(int owner, const QDate &date, int &settlement);
    void incomeTaxBrackets();
    void movements();
    void dailyBalances();
    void quotes();
    void events();
    void ensureSettings();
    void ensureNumbering();
    void ensureDocumentModels();
    void ensureParameterRow(const QString &table, const QMap<QString, int> &values);

    Database &m_db;
    AgencySize m_size;
    GeneratorProgress m_progress;
    Keys m_keys;
    Random m_r;
    bool m_emptyDatabase = false;

    // Registries as found after ensuring them.
    QVector<Street> m_streets;
    // Districts by LOC_ISN. A locality without any has no entry, and value() then gives address()
    // an empty list.
    QHash<int, QVector<District>> m_districts;
    QHash<int, int> m_localityCep;
    QVector<int> m_ecvSingle, m_ecvMarried, m_prf, m_fxr, m_fne, m_atc, m_tim, m_fin, m_fil, m_dte, m_age, m_tre,
        m_bco, m_msi, m_tpa, m_tie, m_lpc, m_ofj, m_tio, m_stc;
    int m_pai = 0;
    QHash<int, QVector<QPair<int, int>>> m_characteristics;   // TIM_ISN -> (CAR_ISN, CAR_TIP)
    QVector<int> m_rateIndices;     // indices whose quotes are rates (rent adjustment)
    // The first period found with PER_NUM 12, 0 and 1 respectively. One that doesn't exist stays 0
    // and is written as NULL.
    int m_perAnual = 0;
    int m_perNenhum = 0;
    int m_perMensal = 0;
    QVector<int> m_bcoCobranca;   // banks with an agency under a collection agreement

    // People by role (person keys).
    int m_agency = 0;
    int m_cityHall = 0;
    // Filled by people(). Apart from staff, suppliers and lawyers these lists are slices of one
    // shuffled pool and partly overlap. m_others serves for a while as a placeholder before its
    // final slice replaces it.
    QVector<int> m_suppliers, m_staff, m_brokers, m_inspectors, m_lawyers, m_owners, m_tenants, m_guarantors,
        m_buyers, m_others;
    QHash<int, int> m_userOf;      // person key -> USU_ISN
    QHash<int, QString> m_nameOf;  // person key -> name

    QVector<int> m_condominiums;
    QHash<int, Currency> m_condoValue;
    QVector<Property> m_properties;
    QVector<AdminContract> m_admin;
    QVector<Contract> m_contracts;
    QHash<int, int> m_condoPerson;  // CDM_ISN -> the person who collects it
    QHash<int, int> m_participant;  // IMO_ISN -> PES_ISN of its participation
    // Exists only while accounts() runs. writeAccount, ownerStatement and ownerEntries use it
    // without a test, so they can't be called before or after.
    std::unique_ptr<AccountWriters> m_acc;
    // The accounts that count towards the requested size. Rent instalments and income-tax accounts
    // are included, owner statements are not; the filling loop in accounts() stops on this number.
    qint64 m_accounts = 0;
    // One entry per valid payment with a value, added by writeAccount in the order of writing.
    // movements() takes its rows from here and empties the list.
    QVector<Movement> m_payments;
    QHash<QPair<int, QDate>, QPair<int, int>> m_statements;   // owner and date -> statement account and its settlement
    QSet<QPair<int, int>> m_commissionRows;        // statement account and property with a commission row
    int m_nextReceiptNumber = 0;
    int m_nextInvoiceNumber = 0;
};

// ===========================================================================================
// Registries
// ===========================================================================================

void Generator::requireKeys(const QString &table, const QVector<int> &keys)
{
    // The key column is derived from the table name, as in Keys. The existing keys are loaded into
    // a set once, and the first one missing stops the generation with its table and number.
    const QString prefix = table.mid(4);
    const QSet<int> found = [&] {
        const QVector<int> all = keysOf(QStringLiteral("SELECT %1_ISN FROM %2").arg(prefix, table));
        return QSet<int>(all.cbegin(), all.cend());
    }();
    for (int k : keys)
        if (!found.contains(k))
            throw DbError(QStringLiteral("%1 não tem a chave %2, de que a agência gerada precisa").arg(table).arg(k));
}

void Generator::loadRegistries()
{
    // These numbers are written straight into account rows without a lookup. After the demo the
    // table holds the demo's own rows, so their presence is checked here, before a single account
    // could point at nothing.
    requireKeys(QStringLiteral("TAB_TPL"),
                {tipo_lancamento_fixo::ParcelaVenda, tipo_lancamento_fixo::Aluguel,
                 tipo_lancamento_fixo::ComissaoAdministracao, tipo_lancamento_fixo::PagamentoComissao,
                 tipo_lancamento_fixo::Participacao, kTplCondominio, kTplIptu, kTplManutencao, kTplTarifa,
                 kTplSeguro, kTplHonorarios, kTplVistoria});
    requireKeys(QStringLiteral("TAB_CRS"), {kCrsAdm, kCrsLocacao, kCrsVenda, kCrsVistoria, kCrsJuridico, kCrsTaxas});
    requireKeys(QStringLiteral("TAB_TCN"), {natureza_contrato::Venda, natureza_contrato::Locacao});

    Query q(m_db.connectionName());
    // A street without a locality is left out, since address() finds the district and the postal
    // code through it.
    openQuery(q, QStringLiteral("SELECT LOG_ISN, LOC_ISN, LOG_DES FROM TAB_LOG WHERE LOC_ISN IS NOT NULL ORDER BY LOG_ISN"));
    for (; !q.eof(); q.next())
        m_streets.push_back({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asString()});
    if (m_streets.isEmpty())
        throw DbError(QStringLiteral("TAB_LOG não tem logradouros para os endereços da agência gerada"));
    openQuery(q, QStringLiteral("SELECT BAI_ISN, LOC_ISN, BAI_NOM_EXT FROM TAB_BAI ORDER BY BAI_ISN"));
    for (; !q.eof(); q.next())
        m_districts[q.field(1).asInteger()].push_back({q.field(0).asInteger(), q.field(2).asString()});
    openQuery(q, QStringLiteral("SELECT LOC_ISN, LOC_NUM_CEP FROM TAB_LOC ORDER BY LOC_ISN"));
    for (; !q.eof(); q.next())
        if (q.field(1).asInteger() > 0)
            m_localityCep.insert(q.field(0).asInteger(), q.field(1).asInteger());
    openQuery(q, QStringLiteral("SELECT ECV_ISN, ECV_TIP FROM TAB_ECV ORDER BY ECV_ISN"));
    // The parenthesised choice yields one of the two lists itself, not a copy, so the key is
    // appended to the right member.
    for (; !q.eof(); q.next())
        (q.field(1).asInteger() == tipo_estado_civil::ComConjuge ? m_ecvMarried : m_ecvSingle) << q.field(0).asInteger();
    // Only top-level characteristics are taken; those with a parent are left out. They are grouped
    // by property type because writeProperties goes through the ones of the property's own type.
    openQuery(q, QStringLiteral("SELECT CAR_ISN, TIM_ISN, CAR_TIP FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL ORDER BY CAR_ISN"));
    for (; !q.eof(); q.next())
        m_characteristics[q.field(1).asInteger()].push_back({q.field(0).asInteger(), q.field(2).asInteger()});
    openQuery(q, QStringLiteral("SELECT IND_ISN FROM TAB_IND WHERE TPI_ISN <> 0 ORDER BY IND_ISN"));
    for (; !q.eof(); q.next())
        m_rateIndices << q.field(0).asInteger();
    openQuery(q, QStringLiteral("SELECT PER_ISN, PER_NUM FROM TAB_PER ORDER BY PER_ISN"));
    for (; !q.eof(); q.next()) {
        // The test for 0 makes the lowest key win when several periods have the same length, as
        // the rows come in key order.
        if (q.field(1).asInteger() == 12 && !m_perAnual)
            m_perAnual = q.field(0).asInteger();
        if (q.field(1).asInteger() == 0 && !m_perNenhum)
            m_perNenhum = q.field(0).asInteger();
        if (q.field(1).asInteger() == 1 && !m_perMensal)
            m_perMensal = q.field(0).asInteger();
    }

    m_pai = keysOf(QStringLiteral("SELECT MIN(PAI_ISN) FROM TAB_PAI")).value(0);
    m_prf = keysOf(QStringLiteral("SELECT PRF_ISN FROM TAB_PRF ORDER BY PRF_ISN"));
    m_fxr = keysOf(QStringLiteral("SELECT FXR_ISN FROM TAB_FXR ORDER BY FXR_ISN"));
    m_fne = keysOf(QStringLiteral("SELECT FNE_ISN FROM TAB_FNE ORDER BY FNE_ISN"));
    m_atc = keysOf(QStringLiteral("SELECT ATC_ISN FROM TAB_ATC ORDER BY ATC_ISN"));
    m_tim = keysOf(QStringLiteral("SELECT TIM_ISN FROM TAB_TIM ORDER BY TIM_ISN"));
    m_fin = keysOf(QStringLiteral("SELECT FIN_ISN FROM TAB_FIN ORDER BY FIN_ISN"));
    m_fil = keysOf(QStringLiteral("SELECT FIL_ISN FROM TAB_FIL ORDER BY FIL_ISN"));
    m_dte = keysOf(QStringLiteral("SELECT DTE_ISN FROM TAB_DTE ORDER BY DTE_ISN"));
    m_age = keysOf(QStringLiteral("SELECT AGE_ISN FROM TAB_AGE ORDER BY AGE_ISN"));
    m_tre = keysOf(QStringLiteral("SELECT TRE_ISN FROM TAB_TRE ORDER BY TRE_ISN"));
    m_bco = keysOf(QStringLiteral("SELECT BCO_ISN FROM TAB_BCO ORDER BY BCO_ISN"));
    // A bank can have several agencies with an agreement, hence DISTINCT. When none has one, every
    // bank is allowed instead, so that contracts still get a bank.
    m_bcoCobranca = keysOf(QStringLiteral("SELECT DISTINCT AGE.BCO_ISN FROM TAB_AGE AGE "
                                          "INNER JOIN TAB_COB COB ON COB.AGE_ISN = AGE.AGE_ISN ORDER BY AGE.BCO_ISN"));
    if (m_bcoCobranca.isEmpty())
        m_bcoCobranca = m_bco;
    m_msi = keysOf(QStringLiteral("SELECT MSI_ISN FROM TAB_MSI ORDER BY MSI_ISN"));
    m_tpa = keysOf(QStringLiteral("SELECT TPA_ISN FROM TAB_TPA ORDER BY TPA_ISN"));
    m_tie = keysOf(QStringLiteral("SELECT TIE_ISN FROM TAB_TIE ORDER BY TIE_ISN"));
    m_lpc = keysOf(QStringLiteral("SELECT LPC_ISN FROM TAB_LPC ORDER BY LPC_ISN"));
    m_ofj = keysOf(QStringLiteral("SELECT OFJ_ISN FROM TAB_OFJ ORDER BY OFJ_ISN"));
    m_tio = keysOf(QStringLiteral("SELECT TIO_ISN FROM TAB_TIO ORDER BY TIO_ISN"));
    m_stc = keysOf(QStringLiteral("SELECT STC_ISN FROM TAB_STC ORDER BY STC_ISN"));
    // These lists are used in ways that can't do without an entry: the property types are indexed
    // directly, the purposes give their first one, and the marital status is written without
    // key(), so an empty list would store 0 there.
    if (m_tim.isEmpty() || m_fin.isEmpty() || m_ecvSingle.isEmpty() || m_ecvMarried.isEmpty() || m_bco.isEmpty())
        throw DbError(QStringLiteral("cadastros básicos incompletos para a agência gerada"));
}

// ===========================================================================================
// People
// ===========================================================================================

Person Generator::person(TableWriter &pes, TableWriter &pef, TableWriter &pej, TableWriter &cjg, bool legal,
                         QString name, int activity)
{
    // Writes one complete person: the TAB_PES row and then either the company's row or the natural
    // person's, with spouses where there are any. The caller's writers stay open over many calls.
    // The name is also kept in m_nameOf, which logins, bank accounts and cheques read later
    // instead of asking the database.
    Person p;
    p.isn = m_keys.next(QStringLiteral("TAB_PES"));
    p.legal = legal;
    const bool female = !legal && m_r.chance(0.5);
    if (name.isEmpty()) {
        name = legal ? names::companyName(m_r) : names::personName(m_r, female);
        // A few names and streets keep what people typed: a ";" in a name, a line break
        // in a street (the extracts must cope with both).
        if (legal && m_r.chance(0.02))
            name = QStringLiteral("Bar e Lanches ") + names::tradeWord(m_r) + QStringLiteral("; Café Ltda");
    }
    p.name = name.left(60);
    p.document = legal ? names::cnpj(m_r) : names::cpf(m_r);
    // A small part of the documents goes in with its punctuation, so readers of the column must
    // cope with both forms. Person::document keeps the plain digits either way.
    const QString stored = m_r.chance(0.03) ? names::punctuated(p.document) : p.document;
    Address a = address();
    QString street = a.street;
    if (m_r.chance(0.005))
        street = (street.left(40) + QStringLiteral("\n(antiga Rua ") + QString::number(m_r.between(1, 40)) + u')');
    // The number is built as floor times ten plus door: floor 12 and door 3 give "Apto 123".
    const QString complement = m_r.chance(0.35) ? QStringLiteral("Apto %1").arg(m_r.between(1, 24) * 10 + m_r.between(1, 4))
                                                : QString();
    const bool hasMail = m_r.chance(0.6);
    const bool hasPhone = legal || m_r.chance(0.5);
    // 0 means that the caller leaves the choice open. It is also what people() passes when the
    // activity list is too short for the position it asks for, so a short registry ends in a
    // random activity rather than in none.
    if (!activity)
        activity = pickKey(m_atc);
    // hasMail settles both the address and the mailing flag, and hasPhone both the number and its
    // type, so a flag is never set for something absent. A company has a telephone but no mobile
    // number.
    pes.add(p.isn, p.name, legal ? tipo_pessoa::Juridica : tipo_pessoa::Fisica, stored, text(street), a.number,
            text(complement), text(a.district), a.cep, key(a.loc), key(a.log), key(a.bai),
            hasPhone ? OptText(names::phone(m_r)) : std::nullopt,
            legal ? std::nullopt : OptText(names::mobile(m_r)),
            hasMail ? OptText(names::mail(m_r, p.name)) : std::nullopt, key(activity), hasMail ? 1 : 0,
            m_r.chance(0.7) ? 1 : 0, hasPhone ? OptText(QStringLiteral("R")) : std::nullopt,
            legal ? std::nullopt : OptText(QStringLiteral("C")), m_r.chance(0.01) ? 1 : 0, 0, 1);
    m_nameOf.insert(p.isn, p.name);

    // A company ends here: it gets no TAB_PEF row and therefore no spouse, which hangs on that
    // row's key.
    if (legal) {
        pej.add(m_keys.next(QStringLiteral("TAB_PEJ")), p.isn, p.name.section(u' ', 0, 1), m_r.digits(11),
                m_r.digits(7), dateBetween(m_r, QDate(1975, 1, 1), QDate(2022, 12, 31)), key(a.loc),
                reais(m_r.between(10, 5000) * 1000), names::personName(m_r, m_r.chance(0.5)), 1,
                names::personName(m_r, m_r.chance(0.5)), names::phone(m_r));
        return p;
    }

    const bool married = m_r.chance(0.45);
    const int pefIsn = m_keys.next(QStringLiteral("TAB_PEF"));
    const bool employed = m_r.chance(0.55);
    // An estate needs an executor, taken from m_others. That list is empty until the first person
    // of the general pool exists, so nobody created before, such as staff or lawyers, can be
    // marked as one.
    const bool estate = m_r.chance(0.01) && !m_others.isEmpty();
    const QDate birth = dateBetween(m_r, QDate(1940, 1, 1), QDate(2004, 12, 31));
    pef.add(pefIsn, p.isn, m_r.digits(8), "SSP/SP", birth.addYears(18), birth, female ? sexo::Feminino : sexo::Masculino,
            pickKey(married ? m_ecvMarried : m_ecvSingle), key(pickKey(m_prf)), m_r.chance(0.98) ? key(m_pai) : std::nullopt,
            key(m_streets.at(m_r.between(0, int(m_streets.size()) - 1)).loc), key(pickKey(m_fxr)),
            employed ? key(pickKey(m_fne)) : std::nullopt,
            names::firstName(m_r, false) + u' ' + names::surname(m_r),
            names::firstName(m_r, true) + u' ' + names::surname(m_r),
            employed ? OptText(names::companyName(m_r)) : std::nullopt,
            employed ? date(dateBetween(m_r, QDate(1995, 1, 1), QDate(2025, 12, 31))) : std::nullopt,
            employed ? key(a.loc) : std::nullopt, estate ? 1 : 0, estate ? key(pickPerson(m_others)) : std::nullopt);
    // One married person in five has no spouse row at all, so a marital status with spouse doesn't
    // promise one.
    if (married && m_r.chance(0.8)) {
        // Now and then a person keeps two spouse rows (an old and a new one): both are read.
        const int spouses = m_r.chance(0.01) ? 2 : 1;
        for (int i = 0; i < spouses; ++i) {
            // The spouse is born within eight years of the person, either way, and gets the other
            // sex; name and sex are set from the same flag so that they agree.
            const QDate born = dateBetween(m_r, birth.addYears(-8), birth.addYears(8));
            cjg.add(m_keys.next(QStringLiteral("TAB_CJG")), pefIsn, names::personName(m_r, !female),
                    names::cpf(m_r), m_r.digits(8), "SSP/SP", born, female ? sexo::Masculino : sexo::Feminino,
                    tipo_conjuge::Normal, key(pickKey(m_prf)), key(m_pai), key(pickKey(m_fxr)), key(a.loc));
        }
    }
    return p;
}

// Creates the people in a fixed order: administrator, city hall, suppliers, staff, lawyers and
// then a general pool, from which the roles are cut. A realistic size of 2000 gives 20 suppliers,
// 10 staff and 2 lawyers. The owners' bank accounts are written in a second part, since the owners
// are known only once the pool has been shuffled.
void Generator::people()
{
    TableWriter pes(m_db, QStringLiteral("TAB_PES"),
                    {QStringLiteral("PES_ISN"), QStringLiteral("PES_NOM"), QStringLiteral("PES_TIP_COD"),
                     QStringLiteral("PES_NUM_CPF_CGC"), QStringLiteral("PES_DES_LOG"), QStringLiteral("PES_NUM_END"),
                     QStringLiteral("PES_DES_COM"), QStringLiteral("PES_DES_BAI"), QStringLiteral("PES_NUM_CEP"),
                     QStringLiteral("PES_COD_LOC"), QStringLiteral("PES_COD_LOG"), QStringLiteral("PES_COD_BAI"),
                     QStringLiteral("PES_NUM_FON"), QStringLiteral("PES_NUM_CEL"), QStringLiteral("PES_DES_MAIL"),
                     QStringLiteral("ATC_ISN"), QStringLiteral("PES_TIP_ENV_EMAIL"),
                     QStringLiteral("PES_TIP_ENV_POSTAL"), QStringLiteral("PES_TIP_FON_1"),
                     QStringLiteral("PES_TIP_CEL_1"), QStringLiteral("PES_TIP_NEG_SPC"),
                     QStringLiteral("PES_TIP_NEG_SRS"), QStringLiteral("PES_STA")});
    TableWriter pef(m_db, QStringLiteral("TAB_PEF"),
                    {QStringLiteral("PEF_ISN"), QStringLiteral("PES_ISN"), QStringLiteral("PEF_NUM_IDEN"),
                     QStringLiteral("PEF_NOM_OEM"), QStringLiteral("PEF_DAT_EMI_RG"), QStringLiteral("PEF_DAT_NASC"),
                     QStringLiteral("PEF_TIP_SEX"), QStringLiteral("ECV_ISN"), QStringLiteral("PRF_ISN"),
                     QStringLiteral("PAI_ISN"), QStringLiteral("LOC_ISN_NAS"), QStringLiteral("FXR_ISN"),
                     QStringLiteral("FNE_ISN"), QStringLiteral("PEF_NOM_PAI"), QStringLiteral("PEF_NOM_MAE"),
                     QStringLiteral("PEF_NOM_EMP"), QStringLiteral("PEF_DAT_INI_EMP"),
                     QStringLiteral("PEF_COD_LOC_EMP"), QStringLiteral("PEF_TIP_ESP"), QStringLiteral("PES_ISN_INV")});
    TableWriter pej(m_db, QStringLiteral("TAB_PEJ"),
                    {QStringLiteral("PEJ_ISN"), QStringLiteral("PES_ISN"), QStringLiteral("PEJ_NOM_FAN"),
                     QStringLiteral("PEJ_NUM_CGF"), QStringLiteral("PEJ_NUM_INSC_MUN"), QStringLiteral("PEJ_DAT_FUN"),
                     QStringLiteral("LOC_ISN"), QStringLiteral("PEJ_VAL_CAP"), QStringLiteral("PEJ_NOM_DIR1"),
                     QStringLiteral("PEJ_TIP_DIR1"), QStringLiteral("PEJ_NOM_CONT"), QStringLiteral("PEJ_NUM_FON_CONT")});
    TableWriter cjg(m_db, QStringLiteral("TAB_CJG"),
                    {QStringLiteral("CJG_ISN"), QStringLiteral("PEF_ISN"), QStringLiteral("CJG_NOM"),
                     QStringLiteral("CJG_NUM_CPF"), QStringLiteral("CJG_NUM_IDEN"), QStringLiteral("CJG_NOM_OEM"),
                     QStringLiteral("CJG_DAT_NAS"), QStringLiteral("CJG_TIP_SEX"), QStringLiteral("CJG_TIP"),
                     QStringLiteral("PRF_ISN"), QStringLiteral("PAI_ISN"), QStringLiteral("FXR_ISN"),
                     QStringLiteral("LOC_ISN")});
    TableWriter usu(m_db, QStringLiteral("TAB_USU"),
                    {QStringLiteral("USU_ISN"), QStringLiteral("PES_ISN"), QStringLiteral("USU_NOM"),
                     QStringLiteral("USU_NOM_SIS"), QStringLiteral("USU_TIP_USU_DIR"), QStringLiteral("USU_TIP_USU_SUP"),
                     QStringLiteral("USU_TIP_USU_COR"), QStringLiteral("USU_TIP_USU_FUN"),
                     QStringLiteral("USU_TIP_USU_ADV"), QStringLiteral("USU_TIP_USU_VIS"), QStringLiteral("USU_OBS")});

    // Counts down the people still to be created. The named roles take their part of the size, and
    // what remains becomes the general pool.
    int total = m_size.people;
    // The administrator company of an empty database is the first person, as at the agency.
    if (m_emptyDatabase) {
        // value(4) gives 0 when the registry has fewer than five activities, and person() then
        // draws one. This key also becomes m_agency, the sign for ensureSettings that the database
        // started empty.
        m_agency = person(pes, pef, pej, cjg, true, QStringLiteral("Imobiliária Horizonte Ltda"), m_atc.value(4)).isn;
        --total;
    }
    m_cityHall = person(pes, pef, pej, cjg, true, QStringLiteral("Prefeitura Municipal de São José dos Campos"),
                        m_atc.value(5)).isn;
    --total;
    const int suppliers = std::max(2, m_size.people / 100);
    for (int i = 0; i < suppliers; ++i)
        m_suppliers << person(pes, pef, pej, cjg, true).isn;
    // Three is the least that works: every third one is an inspector, so with fewer there would be
    // nobody to carry out inspections.
    const int staff = std::max(3, m_size.people / 200);
    const int lawyers = std::max(1, m_size.people / 1000);
    auto user = [&](int pesIsn, bool broker, bool lawyer, bool inspector, const QString &obs, bool director = false,
                    bool supervisor = false) {
        const int usuIsn = m_keys.next(QStringLiteral("TAB_USU"));
        // The first name without accents, in capitals, followed by the user's key: "João" with key
        // 7 becomes "JOAO7". The key tells apart two people with the same first name.
        QString login = foldAccents(m_nameOf.value(pesIsn).section(u' ', 0, 0)).toUpper() + QString::number(usuIsn);
        usu.add(usuIsn, pesIsn, m_nameOf.value(pesIsn), login.left(20), director ? 1 : 0, supervisor ? 1 : 0,
                broker ? 1 : 0, 1, lawyer ? 1 : 0, inspector ? 1 : 0, obs);
        m_userOf.insert(pesIsn, usuIsn);
    };
    for (int i = 0; i < staff; ++i) {
        const int isn = person(pes, pef, pej, cjg, false).isn;
        m_staff << isn;
        // Positions 2, 5, 8 and so on inspect and the rest broker; ten staff give three inspectors
        // and seven brokers. The director and the supervisor, at 0 and 1, are brokers by the same
        // rule.
        const bool inspector = i % 3 == 2;
        (inspector ? m_inspectors : m_brokers) << isn;
        // As at an agency, the first of the staff directs it and the second supervises the
        // others; both broker too.
        const bool director = i == 0, supervisor = i == 1;
        user(isn, !inspector, false, inspector,
             director     ? QStringLiteral("DIRETOR")
             : supervisor ? QStringLiteral("SUPERVISOR")
             : inspector  ? QStringLiteral("VISTORIADOR")
                          : QStringLiteral("CORRETOR"),
             director, supervisor);
    }
    for (int i = 0; i < lawyers; ++i) {
        const int isn = person(pes, pef, pej, cjg, false).isn;
        m_lawyers << isn;
        user(isn, false, true, false, QStringLiteral("ADVOGADO"));
    }
    total -= suppliers + staff + lawyers;

    QVector<int> general;
    // At least ten people are created here even when little or nothing is left of the size, so a
    // very small agency may have more people than asked for. The slices below need that many.
    for (int i = 0; i < std::max(total, 10); ++i) {
        const Person p = person(pes, pef, pej, cjg, m_r.chance(0.08));
        general << p.isn;
        if (m_others.isEmpty())
            m_others << p.isn;   // the first executor candidate of an estate
    }
    // A Fisher-Yates shuffle: each place from the end swaps with one at or before it. Without it
    // the roles would follow the order of creation, with owners always holding the lowest keys.
    for (int i = int(general.size()) - 1; i > 0; --i)
        std::swap(general[i], general[m_r.between(0, i)]);
    const int n = int(general.size());
    // Cuts the pool by fractions. With 100 people, 0.0 to 0.36 are positions 0 to 35, and the
    // tenants begin at 31, so five people are owner and tenant. A slice has at least one person,
    // which lets other code take members by remainder without dividing by zero.
    auto slice = [&](double from, double to) {
        QVector<int> out = general.mid(int(from * n), std::max(1, int(to * n) - int(from * n)));
        return out.isEmpty() ? general.mid(0, 1) : out;
    };
    // Overlapping slices give people several roles: owner and tenant, tenant and guarantor.
    m_owners = slice(0.0, 0.36);
    m_tenants = slice(0.31, 0.66);
    m_guarantors = slice(0.61, 0.86);
    m_buyers = slice(0.86, 0.95);
    // Replaces the single placeholder that served as executor while the pool was being created.
    m_others = slice(0.95, 1.0);

    done(pes);
    done(pef);
    done(pej);
    done(cjg);
    done(usu);

    TableWriter pro(m_db, QStringLiteral("TAB_PRO"),
                    {QStringLiteral("PRO_ISN"), QStringLiteral("PES_ISN"), QStringLiteral("TRE_ISN"),
                     QStringLiteral("AGE_ISN"), QStringLiteral("PRO_NUM_CON"), QStringLiteral("PRO_NOM_FAV"),
                     QStringLiteral("PRO_TIP_GER_IRRF"), QStringLiteral("PRO_TIP_LEAO"), QStringLiteral("PRO_TIP_DIN"),
                     QStringLiteral("PRO_TIP_CTA_POUP")});
    // as_const keeps the loop from detaching the shared Qt container, which would copy the list
    // for nothing.
    for (int owner : std::as_const(m_owners))
        pro.add(m_keys.next(QStringLiteral("TAB_PRO")), owner, key(pickKey(m_tre)), key(pickKey(m_age)),
                m_r.digits(6) + u'-' + m_r.digits(1), m_nameOf.value(owner), m_r.chance(0.8) ? 1 : 0, 0, 0,
                m_r.chance(0.1) ? 1 : 0);
    done(pro);
}

// ===========================================================================================
// Properties and administration contracts
// ===========================================================================================

void Generator::condominiums()
{
    TableWriter cdm(m_db, QStringLiteral("TAB_CDM"),
                    {QStringLiteral("CDM_ISN"), QStringLiteral("CDM_NOM"), QStringLiteral("CDM_NOM_SIND"),
                     QStringLiteral("CDM_DES_FON_1"), QStringLiteral("PES_ISN"), QStringLiteral("CDM_VAL"),
                     QStringLiteral("CDM_NUM_DIA_VENC"), QStringLiteral("CDM_VAL_TAX_ADM"),
                     QStringLiteral("CDM_VAL_TAX_LIXO"), QStringLiteral("CDM_VAL_DES_PONT")});
    // One condominium for forty properties, so 1000 properties give 25, and there is at least one.
    const int n = std::max(1, m_size.properties / 40);
    for (int i = 0; i < n; ++i) {
        const int isn = m_keys.next(QStringLiteral("TAB_CDM"));
        const Currency value = reais(m_r.between(30, 120) * 10);
        // The supplier drawn here is remembered, because accounts() pays condominium charges to
        // the same person. The monthly value is remembered as well and copied to the properties in
        // the building, so charge and property agree.
        const int collector = pickPerson(m_suppliers);
        cdm.add(isn, QStringLiteral("Condomínio Edifício ") + names::tradeWord(m_r), names::personName(m_r, m_r.chance(0.5)),
                names::phone(m_r), collector, value, 10, cents(500), cents(0), cents(0));
        m_condominiums << isn;
        m_condoPerson.insert(isn, collector);
        m_condoValue.insert(isn, value);
    }
    done(cdm);
}

// Draws the properties without writing them. They keep their state NaoContratado and no contract
// until the next two planning steps have run, but their keys are final from here on.
void Generator::planProperties()
{
    m_properties.reserve(m_size.properties);
    for (int i = 0; i < m_size.properties; ++i) {
        Property p;
        p.isn = m_keys.next(QStringLiteral("TAB_IMO"));
        // The result is a position in the type registry, not a key, and the rest of the loop gives
        // positions a meaning: 0 has a flat number, 2 and 3 are commercial, 4 is larger. With
        // fewer than five types the weights don't fit and a position is drawn evenly.
        const int kind = m_tim.size() >= 5 ? m_r.weighted({45, 30, 8, 10, 7}) : m_r.between(0, int(m_tim.size()) - 1);
        p.tim = m_tim.at(kind);
        const bool commercial = kind == 2 || kind == 3;
        p.fin = m_fin.size() >= 4 ? (m_r.chance(0.05) ? m_fin.at(3) : m_fin.at(commercial ? 1 : 0)) : m_fin.first();
        p.fil = !m_fil.isEmpty() && m_r.chance(0.2) ? pickKey(m_fil) : 0;
        p.dte = !m_dte.isEmpty() && m_r.chance(0.03) ? pickKey(m_dte) : 0;
        p.address = address();
        if (kind == 0)
            p.complement = QStringLiteral("Apto %1").arg(m_r.between(1, 20) * 10 + m_r.between(1, 4));
        else if (commercial)
            p.complement = QStringLiteral("%1 %2").arg(kind == 2 ? QStringLiteral("Loja") : QStringLiteral("Sala"))
                               .arg(m_r.between(1, 30));
        // Only properties of position 0 join a building, six in ten of them. cdm 0 means none, and
        // then the condominium value is written as NULL.
        if (kind == 0 && !m_condominiums.isEmpty() && m_r.chance(0.6)) {
            p.cdm = pickKey(m_condominiums);
            p.condo = m_condoValue.value(p.cdm);
        }
        // Areas as measured: whole metres, halves and quarters.
        const int areaBase = kind == 4 ? m_r.between(200, 900) : m_r.between(30, 260);
        // The raw value counts ten-thousandths, so 85 metres and the fraction 2500 give 852500,
        // that is 85.25. Zero stands twice in the list, which makes whole metres twice as likely
        // as any one fraction.
        p.area = Currency::fromRaw(qint64(areaBase) * 10000 + qint64(m_r.pick(std::vector<int>{0, 0, 2500, 5000, 7500})));
        // Integer division rounds down to tens: 85 metres at 23 give 1955 and then 1950. The floor
        // of 500 is applied before the rounding.
        p.rent = reais(std::max(500, areaBase * m_r.between(18, 40)) / 10 * 10);
        // Rounded down to thousands in the same way: 85 metres at 4321 give 367285 and then
        // 367000.
        p.price = reais(qint64(areaBase) * m_r.between(3500, 9000) / 1000 * 1000);
        p.iptuByAgency = m_r.chance(0.4) ? 1 : 0;
        p.registered = dateBetween(m_r, QDate(2012, 1, 1), QDate(2026, 10, 31));
        p.unit = m_r.chance(0.02);
        // About six properties in a hundred stay outside the administration and later have neither
        // an administration contract nor a tenant.
        p.inAgency = !m_r.chance(0.06);
        m_properties.push_back(p);
    }
}

// Plans the administration contracts and divides the properties among them. With 940 eligible
// properties and 700 contracts, the first 700 go one to each contract and the other 240 to
// contracts drawn at random, so no contract is left without a property.
void Generator::planAdminContracts()
{
    QVector<int> eligible;
    for (int i = 0; i < m_properties.size(); ++i) {
        m_properties[i].cta = -1;
        if (m_properties[i].inAgency)
            eligible << i;
    }
    const int n = std::min<int>(m_size.adminContracts, int(eligible.size()));
    m_admin.resize(n);
    for (int j = 0; j < n; ++j) {
        AdminContract &a = m_admin[j];
        a.isn = m_keys.next(QStringLiteral("TAB_CTA"));
        const int roll = m_r.weighted({88, 4, 4, 4});
        a.status = roll == 0 ? contrato_adm_sta::Ativo
                 : roll == 1 ? contrato_adm_sta::Proposta
                 : roll == 2 ? contrato_adm_sta::Encerrado
                             : contrato_adm_sta::Cancelado;
        a.kind = m_r.weighted({85, 5, 10});
        // A proposal is at most sixty days old and has no approval date; the other states have an
        // older date and are approved one to six days later.
        a.date = a.status == contrato_adm_sta::Proposta ? dateBetween(m_r, kHoje.addDays(-60), kHoje.addDays(-1))
                                                         : dateBetween(m_r, QDate(2012, 1, 1), QDate(2026, 6, 30));
        if (a.status != contrato_adm_sta::Proposta)
            a.approval = a.date.addDays(m_r.between(1, 6));
        if (a.status == contrato_adm_sta::Encerrado || a.status == contrato_adm_sta::Cancelado)
            a.end = dateBetween(m_r, a.approval.addMonths(6), kHoje.addDays(-10));
        // Owners take turns by remainder, so nobody gets a second contract before everyone on the
        // list has had one.
        a.owners << m_owners.at(j % m_owners.size());
        a.shares << 100.0;
        if (m_r.chance(0.2) && m_owners.size() > 1) {
            int second = pickPerson(m_owners);
            // If the draw hits the first owner again, the contract simply stays with one.
            // Otherwise the shares are 50 and 50, or 60 and 40. They must add up to 100, because
            // ownerEntries splits the rent by them.
            if (second != a.owners.first()) {
                a.owners << second;
                const double first = m_r.chance(0.5) ? 50.0 : 60.0;
                a.shares = {first, 100.0 - first};
            }
        }
    }
    // The test for n keeps the draw below from getting an empty range when there are no contracts.
    // Both sides of the link are set together, the index on the property and the property in the
    // contract's list.
    for (int k = 0; n > 0 && k < eligible.size(); ++k) {
        const int j = k < n ? k : m_r.between(0, n - 1);
        m_properties[eligible[k]].cta = j;
        m_admin[j].properties << eligible[k];
    }
}

// Chooses properties for the contracts, draws their terms and dates, and then settles the state of
// the properties, including those without a contract. It needs the administration contracts, since
// a property can be let or sold here only while its administration is active.
void Generator::planContracts()
{
    QVector<int> candidates;
    for (int i = 0; i < m_properties.size(); ++i) {
        const Property &p = m_properties[i];
        if (p.cta >= 0 && m_admin[p.cta].status == contrato_adm_sta::Ativo && !p.unit)
            candidates << i;
    }
    // Shuffled so that contracts don't gather on the lowest property keys. Taking the candidates
    // in this order also ensures that each is used at most once.
    for (int i = int(candidates.size()) - 1; i > 0; --i)
        std::swap(candidates[i], candidates[m_r.between(0, i)]);
    // At most 85 per cent of the candidates get a contract: 700 allow 595. The rest stay free, or
    // there would be no available properties to reserve, suspend or inspect.
    const int n = std::min<int>(m_size.contracts, int(candidates.size() * 85 / 100));
    m_contracts.resize(n);
    const QDate earliest = kInicio;
    for (int k = 0; k < n; ++k) {
        Contract &c = m_contracts[k];
        c.isn = m_keys.next(QStringLiteral("TAB_CON"));
        c.property = candidates[k];
        Property &p = m_properties[c.property];
        p.contract = k;
        c.sale = m_r.chance(0.15);
        if (c.sale) {
            const int roll = m_r.weighted({80, 15, 5});
            c.status = roll == 0 ? contrato_sta::Ativo : roll == 1 ? contrato_sta::Encerrado : contrato_sta::Proposta;
            c.months = m_r.pick(std::vector<int>{24, 36, 60, 120});
        } else {
            const int roll = m_r.weighted({76, 8, 6, 4, 4, 2});
            const int states[] = {contrato_sta::Ativo, contrato_sta::Rescindido, contrato_sta::Encerrado,
                                  contrato_sta::Proposta, contrato_sta::Renovado, contrato_sta::EmElaboracao};
            c.status = states[roll];
            // A value listed more than once is drawn more often: a term of 36 months comes up
            // three times in nine.
            c.months = m_r.pick(std::vector<int>{12, 24, 30, 30, 36, 36, 36, 48, 60});
        }
        c.dueDay = m_r.pick(std::vector<int>{5, 10, 10, 15, 20, 25});
        switch (c.status) {
        case contrato_sta::Ativo:
        case contrato_sta::Renovado: {
            if (c.status == contrato_sta::Ativo && !c.sale && k % 20 == 7) {
                // One rent contract in twenty reaches its last rent in this month: it is
                // the contract the agency renews now ("A Renovar" in the contract search).
                const QDate from = std::max(earliest, kHoje.addMonths(-c.months));
                // The window is one month long and starts a full term ago. With 12 months, a
                // contract entered in December has its first rent in January and its twelfth in
                // the following December, the current month.
                c.entry = dateBetween(m_r, from, from.addMonths(1).addDays(-1));
                break;
            }
            // Starts a month later than the window above, so the last rent still lies in a later
            // month. Long terms are cut off at the earliest date, and entry is at least one month
            // back, so the first rent is already due or nearly so.
            const QDate from = std::max(earliest, kHoje.addMonths(-(c.months - 1)));
            c.entry = dateBetween(m_r, from, kHoje.addMonths(-1));
            break;
        }
        case contrato_sta::Rescindido:
            c.entry = dateBetween(m_r, QDate(2020, 1, 1), kHoje.addMonths(-8));
            // Stopped after four months at the earliest and before the full term, but no later
            // than a month ago. Since entry lies at least eight months back, that cap never comes
            // before the entry.
            c.end = std::min(c.entry.addMonths(m_r.between(4, std::max(4, c.months - 1))), kHoje.addMonths(-1));
            break;
        case contrato_sta::Encerrado: {
            // A term of 120 months begun at the earliest date would not have ended yet, so such a
            // contract becomes one of 12 months. Otherwise the range for the entry below would be
            // reversed.
            if (earliest.addMonths(c.months) >= kHoje)
                c.months = 12;
            c.entry = dateBetween(m_r, earliest, kHoje.addMonths(-c.months - 1));
            c.end = c.entry.addMonths(c.months).addDays(-1);
            break;
        }
        // Proposals and contracts being drawn up get a proposal date within the last sixty days
        // and nothing else; the block that follows sees from the invalid entry that there is
        // nothing to derive.
        default:
            c.proposal = dateBetween(m_r, kHoje.addDays(-60), kHoje.addDays(-1));
            break;
        }
        // The dates are counted back from the entry so that they keep their order: the proposal is
        // 5 to 25 days before it and the approval 0 to 4. The first due date falls in the month
        // after the entry, so an entry on 20 March with due day 5 gives 5 April.
        if (c.entry.isValid()) {
            c.proposal = c.entry.addDays(-m_r.between(5, 25));
            c.approval = c.entry.addDays(-m_r.between(0, 4));
            c.endContract = c.entry.addMonths(c.months).addDays(-1);
            c.firstDue = withDay(c.entry.addMonths(1), c.dueDay);
        } else if (m_r.chance(0.5)) {
            c.endContract = c.proposal.addMonths(c.months + 1);
        }
        c.bank = pickKey(m_bcoCobranca);
        c.broker = m_r.chance(0.4) ? pickPerson(m_brokers) : 0;
        // Tenants and buyers are spread by remainder over their lists, so a person gets a second
        // contract only after the list has been used up.
        c.tenant = c.sale ? m_buyers.at(k % m_buyers.size()) : m_tenants.at(k % m_tenants.size());
        if (!c.sale && m_r.chance(0.15)) {
            const int other = pickPerson(m_tenants);
            // A second tenant equal to the first is dropped rather than drawn again, so slightly
            // fewer contracts than the stated chance have two.
            if (other != c.tenant)
                c.coTenant = other;
        }
        if (c.sale) {
            c.value = p.price;
            // A fifth of the price, rounded down to thousands: 367000 gives 73400 and then 73000.
            // The remainder is what the instalments divide.
            c.entryValue = reais((p.price.raw() / Currency::Scale) / 5 / 1000 * 1000);
            c.per = 0;
            c.guarantee = garantia_contrato::SemFianca;
            if (!m_rateIndices.isEmpty() && m_r.chance(0.3)) {
                c.adjust = reajuste_contrato::PorIndice;
                c.ind = pickKey(m_rateIndices);
                c.per = m_perAnual;
            }
        } else {
            c.value = p.rent;
            const bool indexed = !m_rateIndices.isEmpty() && m_r.chance(0.75);
            c.adjust = indexed ? reajuste_contrato::PorIndice : reajuste_contrato::Fixo;
            c.ind = indexed ? pickKey(m_rateIndices) : 0;
            // The period is that of the adjustment, not of the payments: yearly with an index,
            // none for a fixed rent. The monthly rhythm stands in the payment plan that
            // writeContracts adds.
            c.per = indexed ? m_perAnual : m_perNenhum;
            const int g = m_r.weighted({10, 55, 20, 15});
            const int guarantees[] = {garantia_contrato::SemFianca, garantia_contrato::Fiador,
                                      garantia_contrato::SeguroFianca, garantia_contrato::Caucao};
            c.guarantee = guarantees[g];
            // Guarantors exist only for this kind of guarantee; insurance and deposit are
            // described on the contract's own row. A second guarantor who is the same person as
            // the first is left out.
            if (c.guarantee == garantia_contrato::Fiador) {
                // Now and then an owner guarantees a friend's contract ("PF" people).
                const QVector<int> &pool = m_r.chance(0.1) ? m_owners : m_guarantors;
                c.guarantors << pickPerson(pool);
                if (m_r.chance(0.3)) {
                    const int second = pickPerson(m_guarantors);
                    if (second != c.guarantors.first())
                        c.guarantors << second;
                }
            }
        }

        // What the contract makes of its property.
        const bool rented = !c.sale && (c.status == contrato_sta::Ativo || c.status == contrato_sta::Renovado);
        // The state follows from the contract, and con is set where the contract still governs the
        // property. After a rescinded or ended rent it stays 0, so the property is free and shows
        // no current contract.
        if (rented) {
            p.status = imovel_sta::Alugado;
            p.con = c.isn;
        } else if (c.sale && c.status == contrato_sta::Ativo) {
            p.status = imovel_sta::Vendido;
            p.con = c.isn;
        } else if (c.sale && c.status == contrato_sta::Encerrado) {
            p.status = imovel_sta::Quitado;
            p.con = c.isn;
        } else if (c.status == contrato_sta::Rescindido || c.status == contrato_sta::Encerrado) {
            p.status = m_r.chance(0.5) ? imovel_sta::DevolvidoAVistoriar : imovel_sta::Disponivel;
        } else {
            // A proposal: the property stays available; some keep the proposal as current.
            p.status = imovel_sta::Disponivel;
            if (m_r.chance(0.25))
                p.con = c.isn;
        }
    }

    // Legal processes: every second rescinded rent contract is taken to court.
    int rescinded = 0;
    // The counter advances only for rescinded rents, because the tests before it stop the
    // evaluation, so the first, third and fifth get a process. Its key is reserved now, as both
    // writeContracts and accounts() refer to it.
    for (Contract &c : m_contracts)
        if (!c.sale && c.status == contrato_sta::Rescindido && rescinded++ % 2 == 0)
            c.process = m_keys.next(QStringLiteral("TAB_PAJ"));

    // Properties without a contract.
    for (Property &p : m_properties) {
        if (p.contract >= 0)
            continue;
        // Outside the administration there is no contract to look up, and the index -1 must not
        // reach the line below that reads it.
        if (p.cta < 0) {
            p.status = m_r.chance(0.7) ? imovel_sta::NaoContratado : imovel_sta::CadastroEmElaboracao;
            continue;
        }
        const AdminContract &a = m_admin[p.cta];
        if (a.status == contrato_adm_sta::Proposta) {
            p.status = imovel_sta::CadastroEmElaboracao;
        } else if (a.status != contrato_adm_sta::Ativo) {
            p.status = imovel_sta::NaoContratado;
        } else if (p.unit) {
            p.status = imovel_sta::Disponivel;
        } else {
            const int roll = m_r.weighted({65, 25, 10});
            p.status = roll == 0 ? imovel_sta::Disponivel : roll == 1 ? imovel_sta::AVistoriar
                                                                     : imovel_sta::DevolvidoAVistoriar;
            // Suspension is tried first and participation only if it fails, so no property has
            // both. A participation overrides the state just drawn.
            if (m_r.chance(0.03))
                p.suspended = true;
            else if (m_r.chance(0.03)) {
                p.participation = true;
                p.status = imovel_sta::Quitado;
            }
        }
    }
}

// Writes a row per contract, one per owner with the share, and for each property its link to the
// contract together with the first entry of its fee history. It runs after planContracts because
// the place of the keys depends on whether the property is let.
void Generator::writeAdminContracts()
{
    TableWriter cta(m_db, QStringLiteral("TAB_CTA"),
                    {QStringLiteral("CTA_ISN"), QStringLiteral("CTA_DES"), QStringLiteral("CTA_STA"),
                     QStringLiteral("CTA_DAT"), QStringLiteral("CTA_DAT_APR"), QStringLiteral("CTA_TIP_CON"),
                     QStringLiteral("CTA_TIP_ALU"), QStringLiteral("CTA_ISN_NEG"), QStringLiteral("CTA_VAL_COM_ALU"),
                     QStringLiteral("CTA_VAL_COM_VEN"), QStringLiteral("CTA_TIP_COM_ENC"),
                     QStringLiteral("CTA_TIP_GAR_ILIM"), QStringLiteral("CTA_QTD_MES_GAR"), QStringLiteral("CTA_NUM_DIA"),
                     QStringLiteral("CTA_TIP_REP_JUR"), QStringLiteral("CTA_TIP_REP_MUL"), QStringLiteral("CTA_TIP_RES"),
                     QStringLiteral("CTA_TIP_ENC"), QStringLiteral("CTA_TIP_COM_VIS"), QStringLiteral("CTA_TIP_DEB_PLA")});
    TableWriter pct(m_db, QStringLiteral("TAB_PCT"), {QStringLiteral("PCT_ISN"), QStringLiteral("CTA_ISN"),
                                                      QStringLiteral("PES_ISN"), QStringLiteral("PCT_PCT")});
    TableWriter imn(m_db, QStringLiteral("TAB_IMN"),
                    {QStringLiteral("IMN_ISN"), QStringLiteral("CTA_ISN"), QStringLiteral("IMO_ISN"),
                     QStringLiteral("IMN_DAT_INI"), QStringLiteral("IMN_DAT_FIM"), QStringLiteral("IMN_TIP_OCOR"),
                     QStringLiteral("IMN_VAL_TAX_ADM"), QStringLiteral("IMN_QTD_CHV"),
                     QStringLiteral("IMN_TIP_LOC_CHV")});
    TableWriter hat(m_db, QStringLiteral("TAB_HAT"), {QStringLiteral("HAT_ISN"), QStringLiteral("IMN_ISN"),
                                                      QStringLiteral("HAT_DAT"), QStringLiteral("HAT_VAL_TAX")});
    for (const AdminContract &a : std::as_const(m_admin)) {
        // Five in a hundred contracts guarantee twelve months of rent; the others store 0 months.
        const bool guaranteed = m_r.chance(0.05);
        cta.add(a.isn, QStringLiteral("A%1/%2").arg(a.isn, 6, 10, QChar(u'0')).arg(a.date.year()), a.status, a.date,
                date(a.approval), a.kind, 0, 0, cents(1000), cents(600), 0, 0, guaranteed ? 12 : 0, 15,
                // Interest and fine of late rents go to the owners; restoration, charges,
                // inspection commission and signs as the demo agency answers them (0).
                1, 1, 0, 0, 0, 0);
        for (int i = 0; i < a.owners.size(); ++i)
            pct.add(m_keys.next(QStringLiteral("TAB_PCT")), a.isn, a.owners[i], a.shares[i]);
        for (int pi : a.properties) {
            const int imnIsn = m_keys.next(QStringLiteral("TAB_IMN"));
            // A proposal has no approval yet, so its own date serves as the start.
            const QDate start = a.approval.isValid() ? a.approval : a.date;
            // A fee of 8, 10 or 12 per cent, with 10 twice as likely. The same value goes into the
            // link and into its history, so the latest history entry matches the current fee.
            const Currency fee = cents(m_r.pick(std::vector<int>{800, 1000, 1000, 1200}));
            // The keys of a let property are with the tenant, the others at the agency.
            imn.add(imnIsn, a.isn, m_properties[pi].isn, start, date(a.end), a.end.isValid() ? OptInt(6) : std::nullopt,
                    fee, 2, m_properties[pi].status == imovel_sta::Alugado ? kChavesComInquilino : kChavesNaAdministradora);
            hat.add(m_keys.next(QStringLiteral("TAB_HAT")), imnIsn, start, fee);
        }
    }
    done(cta);
    done(pct);
    done(imn);
    done(hat);
}

// Writes the planned properties with everything that hangs on them: characteristics, condominium,
// inspections, keys, suspensions, reservations and participations. Which of these a property gets
// depends mostly on the state planContracts left, so nothing here changes that state.
void Generator::writeProperties()
{
    TableWriter imo(m_db, QStringLiteral("TAB_IMO"),
                    {QStringLiteral("IMO_ISN"), QStringLiteral("IMO_TIP"), QStringLiteral("IMO_STA"),
                     QStringLiteral("IMO_TIP_SUS"), QStringLiteral("IMO_DES_LOG"), QStringLiteral("IMO_NUM_END"),
                     QStringLiteral("IMO_DES_COM"), QStringLiteral("IMO_DES_BAI"), QStringLiteral("IMO_NUM_CEP"),
                     QStringLiteral("LOG_ISN"), QStringLiteral("LOC_ISN"), QStringLiteral("BAI_ISN"),
                     QStringLiteral("TIM_ISN"), QStringLiteral("FIN_ISN"), QStringLiteral("FIL_ISN"),
                     QStringLiteral("CDM_ISN"), QStringLiteral("CTA_ISN"), QStringLiteral("CON_ISN"),
                     QStringLiteral("DTE_ISN"), QStringLiteral("IMO_VAL_ALU"), QStringLiteral("IMO_VAL_VEN"),
                     QStringLiteral("IMO_VAL_ARE"), QStringLiteral("IMO_VAL_CDM"), QStringLiteral("IMO_TIP_IPTU_PGTO"),
                     QStringLiteral("IMO_COD_ESP"), QStringLiteral("IMO_DAT_LAN")});
    TableWriter imc(m_db, QStringLiteral("TAB_IMC"),
                    {QStringLiteral("IMC_ISN"), QStringLiteral("IMO_ISN"), QStringLiteral("CAR_ISN"),
                     QStringLiteral("IMC_TIP_CON"), QStringLiteral("IMC_QTD"), QStringLiteral("IMC_DES"),
                     QStringLiteral("IMC_VAL")});
    TableWriter idc(m_db, QStringLiteral("TAB_IDC"), {QStringLiteral("IDC_ISN"), QStringLiteral("CND_ISN"),
                                                      QStringLiteral("IMO_ISN")});
    TableWriter vis(m_db, QStringLiteral("TAB_VIS"),
                    {QStringLiteral("VIS_ISN"), QStringLiteral("IMO_ISN"), QStringLiteral("VIS_DAT"),
                     QStringLiteral("PES_ISN"), QStringLiteral("VIS_STA"), QStringLiteral("VIS_TIP_VIS"),
                     QStringLiteral("VIS_DAT_AGE")});
    TableWriter chv(m_db, QStringLiteral("TAB_CHV"),
                    {QStringLiteral("CHV_ISN"), QStringLiteral("IMO_ISN"), QStringLiteral("CHV_QTD"),
                     QStringLiteral("STC_ISN"), QStringLiteral("PES_ISN_OPE"), QStringLiteral("CHV_OBS")});
    TableWriter sus(m_db, QStringLiteral("TAB_SUS"),
                    {QStringLiteral("SUS_ISN"), QStringLiteral("IMO_ISN"), QStringLiteral("SUS_DAT_MOV"),
                     QStringLiteral("SUS_TIP_MOV"), QStringLiteral("MSI_ISN"), QStringLiteral("USU_ISN")});
    TableWriter res(m_db, QStringLiteral("TAB_RES"),
                    {QStringLiteral("RES_ISN"), QStringLiteral("PES_ISN"), QStringLiteral("PES_ISN_COR"),
                     QStringLiteral("RES_DAT_REG"), QStringLiteral("RES_DAT_VAL"), QStringLiteral("RES_STA"),
                     QStringLiteral("RES_TIP")});
    TableWriter imr(m_db, QStringLiteral("TAB_IMR"), {QStringLiteral("IMR_ISN"), QStringLiteral("RES_ISN"),
                                                      QStringLiteral("IMO_ISN")});
    TableWriter pta(m_db, QStringLiteral("TAB_PTA"),
                    {QStringLiteral("PTA_ISN"), QStringLiteral("IMO_ISN"), QStringLiteral("PES_ISN"),
                     QStringLiteral("PTA_PCT"), QStringLiteral("PTA_QTD"), QStringLiteral("PTA_DAT_LIM"),
                     QStringLiteral("PTA_STA"), QStringLiteral("PTA_TIP")});

    // Taken by position in the registry: the first place for the agency and the sixth for the
    // tenant, with the first standing in when there are fewer than six. An empty registry gives 0,
    // and then no key rows are written.
    const int keysInAgency = m_stc.value(0);
    const int keysWithTenant = m_stc.size() >= 6 ? m_stc.at(5) : keysInAgency;
    for (Property &p : m_properties) {
        // Only an active or proposed administration counts as the property's current one. After an
        // ended or cancelled one the column is NULL, while the row written by writeAdminContracts
        // still keeps the history of the link.
        const int ctaIsn = p.cta >= 0 && (m_admin[p.cta].status == contrato_adm_sta::Ativo ||
                                          m_admin[p.cta].status == contrato_adm_sta::Proposta)
                               ? m_admin[p.cta].isn : 0;
        imo.add(p.isn, p.unit ? 1 : tipo_imovel::Inteiro, p.status,
                p.suspended ? imovel_suspenso::Suspenso : imovel_suspenso::NaoSuspenso, p.address.street,
                p.address.number, text(p.complement), text(p.address.district), p.address.cep, key(p.address.log),
                key(p.address.loc), key(p.address.bai), p.tim, p.fin, key(p.fil), key(p.cdm), key(ctaIsn), key(p.con),
                key(p.dte), p.rent, p.price, p.area, p.cdm ? OptMoney(p.condo) : std::nullopt, p.iptuByAgency,
                QStringLiteral("GI-%1").arg(p.isn, 6, 10, QChar(u'0')), p.registered);
        // Each characteristic of the property's type gives at most one row, and its kind decides
        // which of the value columns is filled; the others stay NULL. The key is taken before the
        // kind is looked at, so a characteristic that is skipped leaves a gap in the numbering.
        for (const auto &[car, kind] : m_characteristics.value(p.tim)) {
            const int imcIsn = m_keys.next(QStringLiteral("TAB_IMC"));
            switch (kind) {
            case tipo_caracteristica::Quantidade:
                imc.add(imcIsn, p.isn, car, nullptr, m_r.between(1, 4), nullptr, nullptr);
                break;
            case tipo_caracteristica::Valor:
                // The value is the monthly condominium charge, so outside a building there is
                // nothing to store.
                if (p.cdm)
                    imc.add(imcIsn, p.isn, car, nullptr, nullptr, nullptr, p.condo);
                break;
            case tipo_caracteristica::Texto:
                if (m_r.chance(0.3))
                    imc.add(imcIsn, p.isn, car, caracteristica_presente::Sim, nullptr,
                            m_r.chance(0.5) ? "ESCOLA" : "SUPERMERCADO", nullptr);
                break;
            default:
                imc.add(imcIsn, p.isn, car, caracteristica_presente::Sim, nullptr, nullptr, nullptr);
                break;
            }
        }
        if (p.cdm)
            idc.add(m_keys.next(QStringLiteral("TAB_IDC")), p.cdm, p.isn);
        // The range relies on the numeric order of the state codes from AVistoriar to Alugado. A
        // state added between them would get inspections too.
        if (p.status >= imovel_sta::AVistoriar && p.status <= imovel_sta::Alugado && m_r.chance(0.4)) {
            // One in ten is still to come: it has a scheduled date in the next thirty days and no
            // inspection date. For one already made, both columns hold the same day.
            const bool scheduled = m_r.chance(0.1);
            const QDate when = scheduled ? dateBetween(m_r, kHoje, kHoje.addDays(30))
                                         : dateBetween(m_r, p.registered, kHoje.addDays(-1));
            vis.add(m_keys.next(QStringLiteral("TAB_VIS")), p.isn, scheduled ? OptDate() : OptDate(when),
                    pickPerson(m_inspectors), scheduled ? 0 : 1, 1, when);
        }
        if (ctaIsn && keysInAgency && m_r.chance(0.6))
            chv.add(m_keys.next(QStringLiteral("TAB_CHV")), p.isn, 2,
                    p.status == imovel_sta::Alugado ? keysWithTenant : keysInAgency, pickPerson(m_staff),
                    QStringLiteral("Chaves da porta e do portão"));
        // Without any suspension reason in the registry the property still counts as suspended in
        // its own row, but gets no movement. The user's key comes from m_userOf, which has an
        // entry for every member of staff.
        if (p.suspended && !m_msi.isEmpty()) {
            const int operatorIsn = pickPerson(m_staff);
            sus.add(m_keys.next(QStringLiteral("TAB_SUS")), p.isn, dateBetween(m_r, QDate(2025, 1, 1), kHoje),
                    movimento_suspensao::Suspensao, pickKey(m_msi), key(m_userOf.value(operatorIsn)));
        }
        // Reservations go only to properties that are available and not suspended, about six in a
        // hundred of them.
        if (p.status == imovel_sta::Disponivel && !p.suspended && m_r.chance(0.06)) {
            // Half of the reservations are still valid, half expired.
            const int resIsn = m_keys.next(QStringLiteral("TAB_RES"));
            const QDate registered = dateBetween(m_r, QDate(2026, 1, 1), kHoje.addDays(-1));
            res.add(resIsn, pickPerson(m_others), pickPerson(m_brokers), registered,
                    m_r.chance(0.5) ? QDate(2030, 12, 31) : registered.addDays(10), reserva_sta::Valida, 1);
            imr.add(m_keys.next(QStringLiteral("TAB_IMR")), resIsn, p.isn);
        }
        if (p.participation) {
            const int participant = pickPerson(m_buyers);
            // accounts() charges participation instalments to this person, so the map has to be
            // filled before it runs.
            m_participant.insert(p.isn, participant);
            pta.add(m_keys.next(QStringLiteral("TAB_PTA")), p.isn, participant, cents(2500), 1, QDate(2027, 6, 30),
                    participacao_sta::Ativa, 1);
        }
    }
    done(imo);
    done(imc);
    done(idc);
    done(vis);
    done(chv);
    done(sus);
    done(res);
    done(imr);
    done(pta);
}

// ===========================================================================================
// Contracts
// ===========================================================================================

void Generator::writeContracts()
{
    // Writes a contract with its clients, unit, guarantors and payment plan and, where there is
    // one, its legal process with the court case, the parties and two progress notes. Instalment
    // value and due day are worked out here as in accounts(); change one and the plan no longer
    // agrees with the accounts.
    TableWriter con(m_db, QStringLiteral("TAB_CON"),
                    {QStringLiteral("CON_ISN"), QStringLiteral("CON_NOM"), QStringLiteral("TCN_ISN"),
                     QStringLiteral("FIN_ISN"), QStringLiteral("SCN_ISN"), QStringLiteral("PES_ISN_IND"),
                     QStringLiteral("CON_STA"), QStringLiteral("CON_DAT_PRO"), QStringLiteral("CON_DAT_APR"),
                     QStringLiteral("CON_DAT_ENT"), QStringLiteral("CON_DAT_FIM_CTR"), QStringLiteral("CON_DAT_FIM"),
                     QStringLiteral("CON_DAT_INI_COR"), QStringLiteral("IND_ISN"), QStringLiteral("PER_ISN"),
                     QStringLiteral("BCO_ISN"), QStringLiteral("CON_TIP_REJ"), QStringLiteral("CON_TIP_FIA"),
                     QStringLiteral("CON_NUM_DIA_VEN"), QStringLiteral("CON_NUM_PRZ"),
                     QStringLiteral("CON_TIP_END_COB"), QStringLiteral("CON_VAL_JUR"), QStringLiteral("CON_VAL_MUL"),
                     QStringLiteral("CON_PCT_COM"), QStringLiteral("CON_TIP_CAU"), QStringLiteral("CON_VAL_CAU"),
                     QStringLiteral("CON_DES_CAU"), QStringLiteral("CON_DAT_VEN_FIA"), QStringLiteral("CON_NOM_EMI"),
                     QStringLiteral("CON_VAL_ORI"), QStringLiteral("CON_VAL_ENT"), QStringLiteral("CON_OBS"),
                     QStringLiteral("CON_TIP_PGT"), QStringLiteral("CON_QTD_PAR_REN")});
    TableWriter clc(m_db, QStringLiteral("TAB_CLC"),
                    {QStringLiteral("CLC_ISN"), QStringLiteral("CON_ISN"), QStringLiteral("PES_ISN"),
                     QStringLiteral("CLC_TIP_TIT"), QStringLiteral("CLC_TIP_ATV")});
    TableWriter unc(m_db, QStringLiteral("TAB_UNC"),
                    {QStringLiteral("UNC_ISN"), QStringLiteral("CON_ISN"), QStringLiteral("IMO_ISN"),
                     QStringLiteral("UNC_VAL"), QStringLiteral("UNC_VAL_DES"), QStringLiteral("UNC_VAL_DES_PON"),
                     QStringLiteral("UNC_DAT_FIM"), QStringLiteral("UNC_TIP_OCOR")});
    TableWriter fia(m_db, QStringLiteral("TAB_FIA"), {QStringLiteral("FIA_ISN"), QStringLiteral("CON_ISN"),
                                                      QStringLiteral("PES_ISN")});
    TableWriter plc(m_db, QStringLiteral("TAB_PLC"),
                    {QStringLiteral("PLC_ISN"), QStringLiteral("CON_ISN"), QStringLiteral("PLC_QTD"),
                     QStringLiteral("PLC_VAL"), QStringLiteral("PLC_VCT"), QStringLiteral("PLC_DIA"),
                     QStringLiteral("PLC_TIP_FIX"), QStringLiteral("PER_ISN")});
    TableWriter rpe(m_db, QStringLiteral("TAB_RPE"),
                    {QStringLiteral("RPE_ISN"), QStringLiteral("CON_ISN"), QStringLiteral("TPL_ISN"),
                     QStringLiteral("RPE_TIP_RES"), QStringLiteral("RPE_TIP_CRI"), QStringLiteral("RPE_TIP_ANT")});
    TableWriter paj(m_db, QStringLiteral("TAB_PAJ"),
                    {QStringLiteral("PAJ_ISN"), QStringLiteral("CON_ISN"), QStringLiteral("PES_ISN_ADV"),
                     QStringLiteral("PES_ISN_COB"), QStringLiteral("TPA_ISN"), QStringLiteral("TIE_ISN"),
                     QStringLiteral("PAJ_STA"), QStringLiteral("PAJ_DAT_INI_ADM"), QStringLiteral("PAJ_DAT_INI_JUR"),
                     QStringLiteral("PAJ_TIP_BLQ")});
    TableWriter rpr(m_db, QStringLiteral("TAB_RPR"), {QStringLiteral("RPR_ISN"), QStringLiteral("PAJ_ISN"),
                                                      QStringLiteral("PES_ISN")});
    TableWriter apr(m_db, QStringLiteral("TAB_APR"), {QStringLiteral("APR_ISN"), QStringLiteral("PAJ_ISN"),
                                                      QStringLiteral("PES_ISN")});
    TableWriter cau(m_db, QStringLiteral("TAB_CAU"),
                    {QStringLiteral("CAU_ISN"), QStringLiteral("PAJ_ISN"), QStringLiteral("LPC_ISN"),
                     QStringLiteral("OFJ_ISN"), QStringLiteral("TPA_ISN"), QStringLiteral("TIE_ISN"),
                     QStringLiteral("CAU_NUM_PRO"), QStringLiteral("CAU_VAL_CAU"), QStringLiteral("CAU_STA"),
                     QStringLiteral("CAU_DAT")});
    TableWriter rca(m_db, QStringLiteral("TAB_RCA"), {QStringLiteral("RCA_ISN"), QStringLiteral("CAU_ISN"),
                                                      QStringLiteral("PES_ISN")});
    TableWriter opr(m_db, QStringLiteral("TAB_OPR"),
                    {QStringLiteral("OPR_ISN"), QStringLiteral("PAJ_ISN"), QStringLiteral("CAU_ISN"),
                     QStringLiteral("TIO_ISN"), QStringLiteral("PES_ISN"), QStringLiteral("OPR_DAT"),
                     QStringLiteral("OPR_DES_HIS")});

    for (const Contract &c : std::as_const(m_contracts)) {
        const Property &p = m_properties[c.property];
        const QString name = contractName(c);
        // The guarantee decides which columns are filled: a deposit gives its kind, value and
        // description, an insurance its company and expiry a year after entry. For other
        // guarantees these columns are NULL.
        const bool deposit = c.guarantee == garantia_contrato::Caucao;
        const bool insurance = c.guarantee == garantia_contrato::SeguroFianca;
        // The braces around 3 choose the exact integer product for the deposit, not the product
        // with a double that the rent adjustment uses. The start of correction is written only for
        // a contract adjusted by an index.
        con.add(c.isn, name, c.sale ? natureza_contrato::Venda : natureza_contrato::Locacao, p.fin, c.process ? 2 : 1,
                key(c.broker), c.status, c.proposal, date(c.approval), date(c.entry), date(c.endContract), date(c.end),
                c.adjust == reajuste_contrato::PorIndice ? date(c.entry) : std::nullopt, key(c.ind), key(c.per),
                key(c.bank), c.adjust, c.guarantee, c.dueDay, c.months,
                c.sale ? endereco_cobranca::Cliente : endereco_cobranca::Imovel, cents(100),
                c.sale ? cents(200) : cents(1000), c.sale ? cents(600) : cents(1000),
                deposit ? OptInt(tipo_caucao::Pecuniaria) : std::nullopt,
                deposit ? OptMoney(c.value * std::int64_t{3}) : std::nullopt,
                deposit ? OptText(QStringLiteral("Três aluguéis em depósito")) : std::nullopt,
                insurance && c.entry.isValid() ? date(c.entry.addYears(1)) : std::nullopt,
                insurance ? OptText(QStringLiteral("Seguradora Paulista S.A.")) : std::nullopt,
                c.sale ? OptMoney(c.value) : std::nullopt, c.sale ? OptMoney(c.entryValue) : std::nullopt,
                c.status == contrato_sta::Rescindido ? OptText(QStringLiteral("Rescindido por falta de pagamento"))
                                                     : std::nullopt,
                // Billed through the contract's collection institution; an approved contract
                // renews for its plan's count, a proposal has none yet.
                kPagamentoInstituicao, c.approved() ? c.months : 0);
        clc.add(m_keys.next(QStringLiteral("TAB_CLC")), c.isn, c.tenant, cliente_titular::Titular, 1);
        if (c.coTenant)
            clc.add(m_keys.next(QStringLiteral("TAB_CLC")), c.isn, c.coTenant, 0, 1);
        // Only a rent can give its unit back. A sale that has been paid off also has an end date,
        // but its unit stays with the contract and gets none.
        const bool ended = c.end.isValid() && !c.sale;
        unc.add(m_keys.next(QStringLiteral("TAB_UNC")), c.isn, p.isn, c.value, cents(0),
                m_r.chance(0.05) ? cents(10000) : cents(0), date(ended ? c.end : QDate()),
                ended ? OptInt(c.status == contrato_sta::Rescindido ? fim_unidade::Cancelada : fim_unidade::Encerrada)
                      : std::nullopt);
        for (int g : c.guarantors)
            fia.add(m_keys.next(QStringLiteral("TAB_FIA")), c.isn, g);
        const int instalments = c.months;
        // What is left after the down payment, divided evenly: 367000 less 73000 over 60 months
        // gives 4900. Raw division drops the fraction beyond the fourth decimal before the
        // rounding.
        const Currency instalment = c.sale ? Currency::fromRaw((c.value - c.entryValue).raw() / instalments).roundedHalfEven()
                                           : c.value;
        // Monthly instalments on the plan's day; the contract's own period is its adjustment.
        plc.add(m_keys.next(QStringLiteral("TAB_PLC")), c.isn, instalments, instalment,
                date(c.firstDue.isValid() ? c.firstDue : withDay(c.proposal.addMonths(1), c.dueDay)), c.dueDay,
                c.adjust == reajuste_contrato::Fixo ? 1 : 0, key(m_perMensal));
        // Half of the rents carry settings for two extra charges, condominium and property tax,
        // always as a pair.
        if (!c.sale && m_r.chance(0.5)) {
            rpe.add(m_keys.next(QStringLiteral("TAB_RPE")), c.isn, kTplCondominio, 2, 0, 0);
            rpe.add(m_keys.next(QStringLiteral("TAB_RPE")), c.isn, kTplIptu, 2, 0, 0);
        }
        if (c.process) {
            // Only rescinded contracts have a process, so the end date is valid. The
            // administrative phase starts five days after it and the court phase sixty days later.
            const QDate start = c.end.addDays(5);
            paj.add(c.process, c.isn, pickPerson(m_lawyers), pickPerson(m_brokers), key(pickKey(m_tpa)),
                    key(pickKey(m_tie)), processo_sta::Ativo, start, start.addDays(60), 0);
            rpr.add(m_keys.next(QStringLiteral("TAB_RPR")), c.process, c.tenant);
            const int cta = p.cta >= 0 ? p.cta : -1;
            if (cta >= 0)
                apr.add(m_keys.next(QStringLiteral("TAB_APR")), c.process, m_admin[cta].owners.first());
            // The case's key is kept because the defendant's row and the second progress note
            // refer to it.
            const int cauIsn = m_keys.next(QStringLiteral("TAB_CAU"));
            const QString number = QStringLiteral("%1-%2.%3.8.26.0577")
                                       .arg(m_r.digits(7), m_r.digits(2)).arg(start.year());
            cau.add(cauIsn, c.process, key(pickKey(m_lpc)), key(pickKey(m_ofj)), key(pickKey(m_tpa)),
                    key(pickKey(m_tie)), number, c.value * std::int64_t{3}, 1, start.addDays(60));
            rca.add(m_keys.next(QStringLiteral("TAB_RCA")), cauIsn, c.tenant);
            if (!m_tio.isEmpty()) {
                // The first note belongs to the administrative phase and names no court case; the
                // second carries the case's key and number. They use the first and the last kind
                // in the registry, which may be the same one.
                opr.add(m_keys.next(QStringLiteral("TAB_OPR")), c.process, nullptr, m_tio.first(), pickPerson(m_brokers),
                        start, QStringLiteral("Início de Processo Administrativo Nº %1").arg(c.process, 6, 10, QChar(u'0')));
                opr.add(m_keys.next(QStringLiteral("TAB_OPR")), c.process, cauIsn, m_tio.last(), pickPerson(m_lawyers),
                        start.addDays(60), QStringLiteral("Registro de Processo Jurídico Nº ") + number);
            }
        }
    }
    done(con);
    done(clc);
    done(unc);
    done(fia);
    done(plc);
    done(rpe);
    done(paj);
    done(rpr);
    done(apr);
    done(cau);
    done(rca);
    done(opr);
}

// ===========================================================================================
// Accounts, payments, receipts
// ===========================================================================================

int Generator::writeAccount(const AccountSpec &a, int *settlementOut)
{
    // Writes one account and, as the draw decides, its receipt, payment, cheques and the entry for
    // the result centre. It returns the new CCO_ISN, and the settlement through the pointer when
    // the caller asks. m_acc must exist, so it can be called only from within accounts().
    AccountWriters &w = *m_acc;
    const int ccoIsn = m_keys.next(QStringLiteral("TAB_CCO"));
    const bool receivable = a.lan == tipo_lancamento::Receber;

    // Past accounts are mostly paid, some partly, a few still open; later ones are open
    // unless paid in advance. Cancelled accounts keep no payment.
    int settlement = quitacao::Aberta;
    // With the usual overdue chance of 0.05, a draw below 0.05 leaves the account open, one below
    // 0.08 pays it partly and the rest is paid in full. With 0.45, used for rents in a legal
    // process, the limits are 0.45 and 0.48. Accounts due from five days ago up to forty days
    // ahead are paid in three cases out of a hundred.
    if (!a.cancelled.isValid()) {
        if (a.due < kHoje.addDays(-5)) {
            const double roll = m_r.unit();
            settlement = roll < a.overdue ? quitacao::Aberta
                       : roll < a.overdue + 0.03 ? quitacao::ParcialmenteQuitada
                                                 : quitacao::Quitada;
        } else if (a.due < kHoje.addDays(40) && m_r.chance(0.03)) {
            settlement = quitacao::Quitada;
        }
    }

    int repIsn = 0;
    int repNumber = 0;
    // A receipt needs a bank, which accounts() sets for rents alone, and a due date from a fixed
    // start up to a month ahead. Paid and cancelled rents get one too, since neither state is
    // asked here.
    if (a.bank && a.due >= QDate(2024, 1, 1) && a.due <= kHoje.addDays(31)) {
        repIsn = m_keys.next(QStringLiteral("TAB_REP"));
        // Receipt numbers run on by themselves, apart from the keys, and start above the highest
        // one stored. The bank's document number is the same number padded to eight digits, so 123
        // becomes "00000123".
        repNumber = m_nextReceiptNumber++;
        w.rep.add(repIsn, repNumber, a.due, a.value - a.discount, 0, 0, QStringLiteral("%1").arg(repNumber, 8, 10, QChar(u'0')),
                  a.bank, key(a.con), key(a.imo), key(a.pes));
        if (m_r.chance(0.15))
            w.inf.add(m_keys.next(QStringLiteral("TAB_INF")), repIsn, m_nextInvoiceNumber++, a.due.addDays(2));
    }

    // An account paid in full lets go of its legal process, so the process keeps only what is
    // still owed. Derived is tested before indexed, and the correction period of 12 is written for
    // indexed accounts only. Interest of 1.00 and a fine of 10.00 apply to receivables; payables
    // have zero for both.
    w.cco.add(ccoIsn, a.lanStored ? a.lanStored : a.lan, settlement, date(a.cancelled), a.tpl, key(a.con), key(a.cta), key(a.imo), key(a.pes),
              key(repIsn), settlement == quitacao::Quitada ? std::nullopt : key(a.paj), key(a.crs), key(a.fil),
              key(a.ind), a.number, a.count, a.launched, a.due, a.value, a.discount, a.history,
              a.derived ? tipo_valor_conta::Derivado : a.indexed ? tipo_valor_conta::Indexado : tipo_valor_conta::Fixo,
              a.indexed || a.derived ? date(a.correctionStart) : std::nullopt, a.indexed ? OptInt(12) : std::nullopt,
              receivable ? cents(100) : cents(0), receivable ? cents(1000) : cents(0), a.guaranteed, 0, 0, 0,
              QDate(a.due.year(), a.due.month(), 1), a.launched, key(a.irrfOf));
    if (a.counted)
        ++m_accounts;
    if (settlementOut)
        *settlementOut = settlement;
    // Nothing was paid, so there is no payment to write. Cancelled accounts leave here as well,
    // since their settlement was never changed.
    if (settlement == quitacao::Aberta)
        return ccoIsn;

    // The payment: on the due date or a little before; a quarter of the receivables late,
    // with interest and fine.
    int offset = m_r.between(-3, 2);
    // A payable is paid from three days early to two days late. For receivables, 70 in 100 come up
    // to five days early or on the day, 25 up to fifteen days late and 5 between sixteen and sixty
    // days late.
    if (receivable) {
        const int lateness = m_r.weighted({70, 25, 5});
        offset = lateness == 0 ? m_r.between(-5, 0) : lateness == 1 ? m_r.between(1, 15) : m_r.between(16, 60);
    }
    // A payment can't come before the account was entered, nor on or after the generator's today.
    // The second limit is applied last and therefore wins, which also covers accounts paid in
    // advance.
    QDate paidOn = std::max(a.due.addDays(offset), a.launched);
    if (paidOn >= kHoje)
        paidOn = kHoje.addDays(-1);
    const Currency open = a.value - a.discount;
    Currency part = open;
    double percent = 100.0;
    // A part payment covers 30 to 70 per cent, cut to whole cents, and the percentage is then
    // worked out again from the result: half of 333.33 becomes 166.66, stored as 49.9985. The
    // lower bound of 1 on the divisor avoids a division by zero.
    if (settlement == quitacao::ParcialmenteQuitada) {
        const int share = m_r.between(30, 70);
        part = Currency::fromRaw(open.raw() * share / 100).truncatedToCents();
        percent = std::round(double(part.raw()) * 1000000.0 / double(std::max<qint64>(1, open.raw()))) / 10000.0;
    }
    Currency interest, fine;
    const qint64 daysLate = a.due.daysTo(paidOn);
    // The fine is a tenth and the interest one per cent for each thirty days: 1000.00 paid 15 days
    // late gives a fine of 100.00 and interest of 5.00. These match the rates written on the
    // account's row.
    if (receivable && daysLate > 0) {
        fine = Currency::fromRaw(part.raw() / 10).truncatedToCents();
        interest = Currency::fromRaw(part.raw() * daysLate / 3000).truncatedToCents();
    }
    const Currency total = part + interest + fine;
    const int cashier = m_staff.first();
    if (receivable && settlement == quitacao::Quitada && m_r.chance(0.005)) {
        // A payment reversed the day before and paid again: the reversed part never counts.
        const int reversed = m_keys.next(QStringLiteral("TAB_PAG"));
        // The reversed payment is marked in both tables and is not added to m_payments, so the
        // result centre receives the money once, from the valid payment that follows.
        w.pag.add(reversed, paidOn.addDays(-1), 0, a.lan, total, cents(0), cents(0), 1, cashier);
        w.ppg.add(m_keys.next(QStringLiteral("TAB_PPG")), reversed, ccoIsn, paidOn.addDays(-1), 1, a.lan, part, cents(0),
                  interest, fine, cents(0), cents(0), percent, repNumber);
    }
    const int pagIsn = m_keys.next(QStringLiteral("TAB_PAG"));
    // The payment row holds the total, and the row linking it to the account holds the same amount
    // split into principal, interest and fine. The three must add up to the total.
    w.pag.add(pagIsn, paidOn, 0, a.lan, total, cents(0), cents(0), parcela_pagamento_sta::Valida, cashier);
    w.ppg.add(m_keys.next(QStringLiteral("TAB_PPG")), pagIsn, ccoIsn, paidOn, parcela_pagamento_sta::Valida, a.lan,
              part, cents(0), interest, fine, cents(0), cents(0), percent, repNumber);
    if (repIsn && m_r.chance(0.08)) {
        // Paid by cheque; now and then by two cheques.
        const int cheques = m_r.chance(0.05) ? 2 : 1;
        // The first of two cheques is half, cut to cents, and the second takes the rest: 100.01
        // becomes 50.00 and 50.01. Their sum is always the payment.
        const Currency first = cheques == 1 ? total : Currency::fromRaw(total.raw() / 2).truncatedToCents();
        for (int i = 0; i < cheques; ++i)
            w.chq.add(m_keys.next(QStringLiteral("TAB_CHQ")), pagIsn, repIsn, m_r.digits(6), "001", "1234",
                      m_r.digits(5) + u'-' + m_r.digits(1), i == 0 ? first : total - first, paidOn, 0,
                      m_nameOf.value(a.pes).left(60));
    }
    // Derived accounts are written with a value of zero and may still be settled. Their payment
    // rows exist, but they add no movement to the result centre.
    if (!total.isZero())
        m_payments.push_back({ccoIsn, a.tpl, a.crs,
                              receivable ? movimento_centro::Credito : movimento_centro::Debito, paidOn, total});
    return ccoIsn;
}

// The owners' statement of a date: one statement account per owner and date, its value
// derived from its entries; paid once its date is past.
int Generator::ownerStatement(int owner, const QDate &dia, int &settlement)
{
    // Rents of several properties can fall on the same owner and day. They must share one
    // statement and its settlement, so the first call creates it and later ones get the stored
    // pair, without a new draw.
    const auto chave = qMakePair(owner, dia);
    if (const auto it = m_statements.constFind(chave); it != m_statements.cend()) {
        settlement = it.value().second;
        return it.value().first;
    }
    AccountSpec a;
    // It behaves as a payable in writeAccount, so it has no interest and no fine, yet the row
    // carries the type of a statement. Both fields are needed for that.
    a.lan = tipo_lancamento::Pagar;
    a.lanStored = tipo_lancamento::PrestacaoContas;
    a.tpl = tipo_lancamento_fixo::PrestacaoContas;
    a.pes = owner;
    a.crs = kCrsAdm;
    // Zero of zero: a statement is not an instalment of anything. Its value stays zero too, since
    // it is derived from the entries pointing at it.
    a.number = a.count = 0;
    a.due = a.launched = dia;
    a.history = QStringLiteral("Prestação de contas ") + monthYear(dia);
    a.derived = true;
    a.correctionStart = kInicioCorrecaoDerivada;
    // Left out of the count so that the statements don't use up the requested number of accounts.
    a.counted = false;
    a.overdue = 0.02;
    settlement = quitacao::Aberta;
    const int ccoIsn = writeAccount(a, &settlement);
    m_statements.insert(chave, {ccoIsn, settlement});
    return ccoIsn;
}

// The owners' entries of a rent of a managed property: each owner's share as a credit on
// his statement of the administration contract's day (the 10th), with the statement's
// commission row; with `withIncomeTax`, the rent's IRRF account (valued when loaded) and
// its debits to the owners.
void Generator::ownerEntries(const AccountSpec &rent, int rentIsn, const AdminContract &admin, bool withIncomeTax)
{
    AccountWriters &w = *m_acc;
    // A rent due on or before the 10th goes on the statement of the same month; one due on the
    // 15th waits for the 10th of the next, so a statement never comes before the rent it passes
    // on.
    QDate statementDate = withDay(rent.due, 10);
    if (rent.due.day() > 10)
        statementDate = withDay(rent.due.addMonths(1), 10);
    const Currency net = rent.value - rent.discount;

    int irrfIsn = 0;
    if (withIncomeTax) {
        // Starts as a copy so that contract, property, tenant and due date match the rent, and
        // then changes what differs. Bank and process are cleared, or the tax would get a receipt
        // of its own or appear in the legal process. It still counts towards the size of the
        // agency.
        AccountSpec irrf = rent;
        irrf.lan = tipo_lancamento::Pagar;
        irrf.tpl = tipo_lancamento_fixo::Irrf;
        irrf.crs = kCrsAdm;
        irrf.value = cents(0);
        irrf.discount = cents(0);
        irrf.bank = 0;
        irrf.paj = 0;
        irrf.indexed = false;
        irrf.derived = true;
        irrf.correctionStart = kInicioCorrecaoDerivada;
        irrf.irrfOf = rentIsn;
        irrf.history = QStringLiteral("IRRF do aluguel ") + monthYear(rent.due);
        // The key is kept for the owners' debits below, which name this account as their origin.
        irrfIsn = writeAccount(irrf);
    }

    Currency given;
    for (int i = 0; i < admin.owners.size(); ++i) {
        const int owner = admin.owners[i];
        // The last owner takes what the others left, so rounding can't lose or add a cent. A net
        // rent of 1950 shared 60 to 40 gives 1170 and then 780; a single owner gets the whole.
        const Currency share = i + 1 == admin.owners.size()
                                   ? net - given
                                   : Currency::fromRaw(qint64(double(net.raw()) * admin.shares[i] / 100.0)).roundedHalfEven();
        given += share;
        int statementSettlement = quitacao::Aberta;
        const int statement = ownerStatement(owner, statementDate, statementSettlement);
        // A statement paid only in part counts as open here. When it is closed, its entries are
        // settled too and store their value as settled; otherwise that column is zero.
        const bool closed = statementSettlement == quitacao::Quitada;
        const int settled = closed ? quitacao::Quitada : quitacao::Aberta;
        w.ptc.add(m_keys.next(QStringLiteral("TAB_PTC")), key(admin.isn), key(rent.imo), owner,
                  tipo_lancamento_fixo::Aluguel, rent.due, share, closed ? share : cents(0), tipo_lancamento::Receber,
                  settled, closed ? 1 : 0, rent.guaranteed, rentIsn, statement, rent.history);
        if (irrfIsn)
            w.ptc.add(m_keys.next(QStringLiteral("TAB_PTC")), key(admin.isn), key(rent.imo), owner,
                      tipo_lancamento_fixo::Irrf, rent.due, cents(0), cents(0), tipo_lancamento::Pagar, settled,
                      closed ? 1 : 0, rent.guaranteed, irrfIsn, statement, QStringLiteral("IRRF do aluguel ") + monthYear(rent.due));
        // Two rents of one property can reach the same statement, but the commission row is wanted
        // once, so the pair is recorded. Two owners have different statements, and each gets a
        // row.
        if (!m_commissionRows.contains(qMakePair(statement, rent.imo))) {
            m_commissionRows.insert(qMakePair(statement, rent.imo));
            // A tenth of the owner's share: 1170 gives 117. It goes in only as the settled value
            // of a closed statement; the original value stays zero, and no administration contract
            // or originating account is named.
            const Currency commission = Currency::fromRaw(share.raw() / 10).roundedHalfEven();
            w.ptc.add(m_keys.next(QStringLiteral("TAB_PTC")), OptInt(), key(rent.imo), owner,
                      tipo_lancamento_fixo::ComissaoAdministracao, statementDate, cents(0), closed ? commission : cents(0),
                      tipo_lancamento::Pagar, settled, closed ? 1 : 0, 1, OptInt(), statement, QString());
        }
    }
}

// The income-tax brackets the IRRF accounts are valued with, when the database has none.
void Generator::incomeTaxBrackets()
{
    // Existing brackets are left alone, even if they cover other dates than the generated tax
    // accounts.
    if (!fresh(QStringLiteral("TAB_ALI")))
        return;
    TableWriter ali(m_db, QStringLiteral("TAB_ALI"),
                    {QStringLiteral("ALI_ISN"), QStringLiteral("ALI_DAT_INI"), QStringLiteral("ALI_DAT_FIM"),
                     QStringLiteral("ALI_VAL_INI"), QStringLiteral("ALI_VAL_FIM"), QStringLiteral("ALI_PCT_IR"),
                     QStringLiteral("ALI_VAL_DED")});
    // Each bracket starts one cent above the end of the one before, so an amount in cents falls in
    // exactly one. Rates are per cent, and the last column is the deduction that goes with them.
    // The texts are parsed without a test, so a literal that can't be read as money must not be
    // put here.
    const struct { const char *ini, *fim; double pct; const char *ded; } faixas[] = {
        {"0.00", "2428.80", 0.0, "0.00"},       {"2428.81", "2826.65", 7.5, "182.16"},
        {"2826.66", "3751.05", 15.0, "394.16"}, {"3751.06", "4664.68", 22.5, "675.49"},
        {"4664.69", "999999999.99", 27.5, "908.73"}};
    int isn = 0;
    // Numbered from one without the key counter, which is fine because the table was found empty.
    for (const auto &f : faixas)
        ali.add(++isn, kInicioIrrf, kFimIrrf, *Currency::parse(QString::fromLatin1(f.ini)),
                *Currency::parse(QString::fromLatin1(f.fim)), f.pct, *Currency::parse(QString::fromLatin1(f.ded)));
    done(ali);
}

// First creates the instalments of the approved contracts, with the owners' entries that follow
// from rents, and then fills up with other charges until the requested number is reached. The
// writers are opened at the start and closed together at the end, because the two parts write to
// the same tables.
void Generator::accounts()
{
    incomeTaxBrackets();
    m_acc = std::make_unique<AccountWriters>(m_db);
    {
        Query q(m_db.connectionName());
        // Receipt and invoice numbers are independent of the keys and continue above the highest
        // ones stored, so they don't collide with the demo's.
        m_nextReceiptNumber = openQuery(q, QStringLiteral("SELECT MAX(REP_NUM) FROM TAB_REP")).field(0).asInteger() + 1;
        m_nextInvoiceNumber = openQuery(q, QStringLiteral("SELECT MAX(INF_NUM_NF) FROM TAB_INF")).field(0).asInteger() + 1;
    }
    auto ctaOf = [&](const Property &p) {
        // 0 unless the administration is active, so charges on a property whose administration has
        // ended or is still proposed don't name it.
        return p.cta >= 0 && m_admin[p.cta].status == contrato_adm_sta::Ativo ? m_admin[p.cta].isn : 0;
    };

    // The instalments of every approved contract, created at approval as the agency does.
    QVector<int> rentals, processes;
    for (int k = 0; k < m_contracts.size(); ++k) {
        const Contract &c = m_contracts[k];
        if (!c.approved())
            continue;
        if (!c.sale)
            rentals << k;
        if (c.process)
            processes << k;
        const Property &p = m_properties[c.property];
        Currency value = c.sale ? Currency::fromRaw((c.value - c.entryValue).raw() / c.months).roundedHalfEven() : c.value;
        for (int i = 1; i <= c.months; ++i) {
            // The rent rises by 4.5 per cent at instalments 13, 25 and so on, and each rise builds
            // on the one before: 1950 becomes 2037.75 from the thirteenth. Sales are left out,
            // since their correction goes through the index on the account.
            if (!c.sale && c.adjust == reajuste_contrato::PorIndice && i > 1 && (i - 1) % 12 == 0)
                value = (value * 1.045).roundedHalfEven();
            AccountSpec a;
            a.tpl = c.sale ? tipo_lancamento_fixo::ParcelaVenda : tipo_lancamento_fixo::Aluguel;
            a.con = c.isn;
            a.cta = ctaOf(p);
            a.imo = p.isn;
            a.pes = c.tenant;
            a.crs = c.sale ? kCrsVenda : kCrsLocacao;
            a.fil = p.fil;
            a.number = i;
            a.count = c.months;
            // Counted from the first due date each time, and the day is set again, so a short
            // month can't shift the due day of the months after it.
            a.due = withDay(c.firstDue.addMonths(i - 1), c.dueDay);
            a.launched = c.approval;
            a.value = value;
            a.history = c.sale ? QStringLiteral("Parcela %1/%2 da compra").arg(i).arg(c.months)
                               : QStringLiteral("Aluguel ") + monthYear(a.due);
            // Instalments after a rescission stay in the table, marked as cancelled on the day the
            // contract ended. They get no payment and no owner entries.
            if (c.status == contrato_sta::Rescindido && a.due > c.end)
                a.cancelled = c.end;
            // Up to the end of a contract taken to court, almost half of the rents stay unpaid and
            // are tied to the process. writeAccount drops the tie again for those paid in full.
            if (c.process && a.due <= c.end) {
                a.overdue = 0.45;
                a.paj = c.process;
            }
            if (!c.sale)
                a.bank = c.bank;
            if (c.sale && c.adjust == reajuste_contrato::PorIndice) {
                a.indexed = true;
                a.ind = c.ind;
                a.correctionStart = c.entry;
            }
            a.guaranteed = !c.sale && m_r.chance(0.03) ? 1 : 0;
            const int ccoIsn = writeAccount(a);
            // The owners get entries for rents that are under administration, not cancelled and
            // due since the statements began. Older rents have their account and nothing on the
            // owners' side.
            if (!c.sale && a.cta && !a.cancelled.isValid() && a.due >= kInicioPrestacoes) {
                // One contract position in eight withholds tax, and only within the validity of
                // the brackets. Outside it the derived account would find no bracket to be valued
                // with.
                const bool irrf = k % 8 == 0 && a.due >= kInicioIrrf && a.due <= kFimIrrf;
                ownerEntries(a, ccoIsn, m_admin[p.cta], irrf);
            }
        }
    }

    QVector<int> managed, withCondo, participations;
    for (int i = 0; i < m_properties.size(); ++i) {
        const Property &p = m_properties[i];
        if (ctaOf(p)) {
            managed << i;
            if (p.cdm)
                withCondo << i;
        }
        if (p.participation)
            participations << i;
    }
    // The draws below take a property from this list without asking whether it is empty, so with
    // no active administration all properties stand in.
    if (managed.isEmpty())
        for (int i = 0; i < m_properties.size(); ++i)
            managed << i;

    // The other charges and payables of the agency, up to the size asked for.
    auto contractDue = [&](const Contract &c, AccountSpec &a) {
        // Places the charge on one of the contract's own instalment dates and enters it twenty
        // days before. A date after a rescission makes it cancelled, unless the kind of charge
        // clears that again further down.
        const int i = m_r.between(0, c.months - 1);
        a.due = withDay(c.firstDue.addMonths(i), c.dueDay);
        a.launched = a.due.addDays(-20);
        if (c.status == contrato_sta::Rescindido && a.due > c.end)
            a.cancelled = c.end;
    };
    auto looseDue = [&](AccountSpec &a) {
        a.due = dateBetween(m_r, QDate(2023, 1, 1), kFimHorizonte);
        a.launched = a.due.addDays(-m_r.between(5, 30));
    };
    static const char *const works[] = {"telhado", "encanamento", "portão", "pintura da fachada", "instalação elétrica",
                                        "piso da cozinha", "aquecedor"};
    // If the instalments alone have reached the size, nothing is added and the agency keeps the
    // larger number, since instalments are never cut short.
    while (m_accounts < m_size.accounts) {
        AccountSpec a;
        // The weights add up to 100, so they read as percentages: 20 for condominium charged to
        // the tenant, 14 for position 4, maintenance, which is the default branch of the switch.
        int kind = m_r.weighted({20, 12, 10, 12, 14, 6, 10, 5, 4, 2, 3, 2});
        // A kind that lacks its contracts or properties turns into maintenance, which needs only a
        // property from managed. The same goes for the three tests that follow; without them a
        // draw from an empty list could follow.
        if ((kind == 0 || kind == 1 || kind == 5 || kind == 7 || kind == 10) && rentals.isEmpty())
            kind = 4;
        if (kind == 3 && withCondo.isEmpty())
            kind = 4;
        if (kind == 9 && processes.isEmpty())
            kind = 4;
        if (kind == 11 && participations.isEmpty())
            kind = 4;
        auto any = [&](const QVector<int> &indices) { return indices.at(m_r.between(0, int(indices.size()) - 1)); };
        // Set for the kinds that belong to a contract and null for the others. The branches that
        // use it below rely on this list of kinds matching theirs.
        const Contract *c = nullptr;
        if (kind == 9)
            c = &m_contracts[any(processes)];
        else if (kind == 0 || kind == 1 || kind == 5 || kind == 7 || kind == 10)
            c = &m_contracts[any(rentals)];
        // With a contract the property is its own. Otherwise it is drawn from the list the kind
        // needs, so a condominium bill falls on a property in a building and a participation on
        // one that has a participant.
        const Property &p = m_properties[c ? c->property
                                           : any(kind == 3 ? withCondo : kind == 11 ? participations : managed)];
        a.imo = p.isn;
        a.cta = ctaOf(p);
        a.fil = p.fil;
        if (c) {
            a.con = c->isn;
            a.pes = c->tenant;
            contractDue(*c, a);
        } else {
            looseDue(a);
        }
        switch (kind) {
        case 0:   // condominium charged to the tenant
            a.tpl = kTplCondominio;
            a.crs = kCrsLocacao;
            // The charge of the building the property stands in, or a round amount between 300 and
            // 900 when it stands in none.
            a.value = p.cdm ? p.condo : reais(m_r.between(30, 90) * 10);
            a.history = QStringLiteral("Condomínio ") + monthYear(a.due);
            break;
        case 1:   // property tax charged to the tenant
            a.tpl = kTplIptu;
            a.crs = kCrsLocacao;
            a.value = cents(m_r.between(8000, 40000));
            a.history = QStringLiteral("IPTU %1 - parcela %2/10").arg(a.due.year()).arg(m_r.between(1, 10));
            break;
        case 2:   // property tax paid to the city hall
            a.lan = tipo_lancamento::Pagar;
            a.tpl = kTplIptu;
            a.crs = kCrsAdm;
            a.pes = m_cityHall;
            a.value = cents(m_r.between(80000, 300000));
            a.history = QStringLiteral("IPTU %1 - cota única").arg(a.due.year());
            break;
        case 3:   // condominium paid to its administrator
            a.lan = tipo_lancamento::Pagar;
            a.tpl = kTplCondominio;
            a.crs = kCrsAdm;
            // The person chosen when the building was created, so the bills of one building go to
            // the same payee.
            a.pes = m_condoPerson.value(p.cdm);
            a.value = p.condo;
            a.history = QStringLiteral("Condomínio ") + monthYear(a.due);
            break;
        case 5:   // commission paid to a broker
            a.lan = tipo_lancamento::Pagar;
            a.tpl = tipo_lancamento_fixo::PagamentoComissao;
            a.crs = kCrsLocacao;
            a.pes = c->broker ? c->broker : pickPerson(m_brokers);
            // Half a month's rent: 1950 gives 975. It goes to the contract's own broker or, if it
            // has none, to one drawn now.
            a.value = Currency::fromRaw(c->value.raw() / 2).roundedHalfEven();
            a.history = QStringLiteral("Comissão; locação ") + contractName(*c);
            // The broker's commission stays due after a rescission, so the cancellation
            // contractDue may have set is removed.
            a.cancelled = {};
            break;
        case 6:   // administration fee charged to the owner
            a.tpl = tipo_lancamento_fixo::ComissaoAdministracao;
            a.crs = kCrsAdm;
            // The first owner pays for the whole property, even when there are two.
            a.pes = p.cta >= 0 ? m_admin[p.cta].owners.first() : pickPerson(m_owners);
            a.value = Currency::fromRaw(p.rent.raw() / 10).roundedHalfEven();
            a.history = QStringLiteral("Taxa de administração ") + monthYear(a.due);
            break;
        case 7:   // inspection fee
            a.tpl = kTplVistoria;
            a.crs = kCrsVistoria;
            a.value = reais(150);
            a.history = QStringLiteral("Taxa de vistoria");
            break;
        case 8:   // bank fee: an account of no contract nor property
            a.lan = tipo_lancamento::Pagar;
            a.tpl = kTplTarifa;
            a.crs = kCrsTaxas;
            a.pes = pickPerson(m_suppliers);
            // A property was already drawn for it, so its keys have to be cleared for the account
            // to belong to none.
            a.imo = a.cta = a.fil = 0;
            a.value = cents(m_r.between(250, 1200));
            a.history = QStringLiteral("Tarifa bancária ") + monthYear(a.due);
            break;
        case 9:   // lawyer's fees of a legal process
            a.tpl = kTplHonorarios;
            a.crs = kCrsJuridico;
            a.paj = c->process;
            // Replaces the instalment date by one from thirty days after the contract's end up to
            // sixty days from today. The cancellation is cleared too, or fees due after the end
            // would be void, and most of those past due stay open.
            a.due = dateBetween(m_r, c->end.addDays(30), kHoje.addDays(60));
            a.launched = c->end.addDays(10);
            a.cancelled = {};
            a.overdue = 0.6;
            a.value = reais(1500);
            a.history = QStringLiteral("Honorários da ação de despejo");
            break;
        case 10:  // fire insurance, yearly
            a.tpl = kTplSeguro;
            a.crs = kCrsLocacao;
            a.value = cents(m_r.between(15000, 60000));
            a.history = QStringLiteral("Seguro incêndio %1").arg(a.due.year());
            break;
        case 11:  // a participation in a property
            a.tpl = tipo_lancamento_fixo::Participacao;
            a.crs = kCrsVenda;
            // Found by the property's key in the map that writeProperties filled.
            a.pes = m_participant.value(p.isn);
            a.value = reais(3000);
            a.history = QStringLiteral("Participação no imóvel");
            break;
        default: { // maintenance paid to a supplier
            a.lan = tipo_lancamento::Pagar;
            a.tpl = kTplManutencao;
            a.crs = kCrsAdm;
            a.pes = pickPerson(m_suppliers);
            a.value = cents(m_r.between(12000, 350000));
            // The range 0 to 6 covers the seven works listed above; a work added there needs a
            // wider range here.
            const QString work = QString::fromUtf8(works[m_r.between(0, 6)]);
            const QString invoice = QStringLiteral("NF ") + QString::number(m_r.between(1000, 99999));
            // One in ten histories has a line break in the middle instead of a dash, so readers of
            // the column must cope with text of more than one line.
            a.history = QStringLiteral("Conserto do ") + work + (m_r.chance(0.1) ? QStringLiteral("\n") : QStringLiteral(" - ")) + invoice;
            break;
        }
        }
        // A last resort for a branch that found nobody, so that no account goes out without a
        // person.
        if (!a.pes)
            a.pes = pickPerson(m_suppliers);
        if (a.launched < QDate(2018, 1, 1))
            a.launched = a.due.addDays(-20);
        writeAccount(a);
    }
    // Closed only now because the loops above add to these tables until the end. The writers are
    // then released, and writeAccount can no longer be used.
    done(m_acc->cco);
    done(m_acc->pag);
    done(m_acc->ppg);
    done(m_acc->rep);
    done(m_acc->chq);
    done(m_acc->inf);
    done(m_acc->ptc);
    m_acc.reset();
}

// ===========================================================================================
// Result centres, quotes, events and settings
// ===========================================================================================

void Generator::movements()
{
    // Most movements come from payments (credits from receivables, debits from payables);
    // a few have no account, a few are worth nothing.
    const int target = m_size.movements;
    // A target of 20000 gives 200 without an account, 66 worth nothing and up to 19734 from
    // payments. Without payments there is nothing to copy, so the share of worthless ones is zero.
    const int loose = std::max(1, target / 100);
    const int zero = m_payments.isEmpty() ? 0 : std::max(1, target / 300);
    const int fromPayments = std::max(0, target - loose - zero);
    QVector<Movement> out;
    out.reserve(target);
    const qint64 paid = m_payments.size();
    // If there are too few payments, all of them are used and the last loop makes up the
    // difference with movements that have no account.
    if (paid <= fromPayments) {
        out = m_payments;
    } else {
        // Takes payments at even distances instead of the first ones: with twice as many payments
        // as places, positions 0, 2, 4 and so on. The counter is 64 bits wide, so the product
        // can't overflow at a large scale.
        for (qint64 k = 0; k < fromPayments; ++k)
            out << m_payments.at(k * paid / fromPayments);
    }
    for (int i = 0; i < zero; ++i) {
        // Copies of real payments with the value set to zero, so they still point at an existing
        // account and centre.
        Movement m = m_payments.at(qint64(i) * paid / zero);
        m.value = Currency();
        out << m;
    }
    while (out.size() < target) {
        Movement m;
        m.tpl = kTplTarifa;
        m.crs = kCrsTaxas;
        m.kind = m_r.chance(0.5) ? movimento_centro::Credito : movimento_centro::Debito;
        m.date = dateBetween(m_r, QDate(2023, 1, 1), kHoje.addDays(-1));
        m.value = cents(m_r.between(250, 4500));
        out << m;
    }
    // Keys are given after the sort, so they rise with the date, as when movements are entered day
    // by day. A stable sort leaves equal ones in the order in which they were collected, which
    // keeps the result the same from run to run.
    std::stable_sort(out.begin(), out.end(), [](const Movement &a, const Movement &b) {
        return a.date != b.date ? a.date < b.date : a.crs < b.crs;
    });
    TableWriter mrs(m_db, QStringLiteral("TAB_MRS"),
                    {QStringLiteral("MRS_ISN"), QStringLiteral("CRS_ISN"), QStringLiteral("MRS_DAT"),
                     QStringLiteral("MRS_VAL"), QStringLiteral("MRS_TIP"), QStringLiteral("CCO_ISN"),
                     QStringLiteral("TPL_ISN")});
    for (const Movement &m : std::as_const(out))
        mrs.add(m_keys.next(QStringLiteral("TAB_MRS")), m.crs, m.date, m.value, m.kind, key(m.cco), m.tpl);
    done(mrs);
    // Used up by now; emptying the list gives its memory back before the remaining steps.
    m_payments.clear();
}

// Rebuilds the whole balance table from the movements, which must have been written already.
// Updating the old balances wouldn't be enough: a generated movement dated before a stored one
// changes every later balance of its centre.
void Generator::dailyBalances()
{
    // One balance per centre and movement date: credits minus debits accumulated over every
    // movement of the centre, the ones already in the database included.
    QMap<int, QMap<QDate, Currency>> net;
    {
        Query q(m_db.connectionName());
        openQuery(q, QStringLiteral("SELECT CRS_ISN, MRS_DAT, MRS_TIP, SUM(MRS_VAL) AS VAL FROM TAB_MRS "
                              "WHERE CRS_ISN IS NOT NULL GROUP BY CRS_ISN, MRS_DAT, MRS_TIP"));
        for (; !q.eof(); q.next()) {
            // The entry starts at zero when it is first reached. A day can come as two rows,
            // credits and debits, and both are added into the same amount; whatever is not a
            // credit is subtracted.
            Currency &day = net[q.field(0).asInteger()][q.field(1).asDate()];
            const Currency value = q.field(3).asCurrency();
            day += q.field(2).asInteger() == movimento_centro::Credito ? value : -value;
        }
        // The old balances go only after the movements have been read, and the keys then start
        // again at one.
        q.sql(QStringLiteral("DELETE FROM TAB_SRS"));
        q.execSql();
    }
    TableWriter srs(m_db, QStringLiteral("TAB_SRS"), {QStringLiteral("SRS_ISN"), QStringLiteral("CRS_ISN"),
                                                      QStringLiteral("SRS_DAT"), QStringLiteral("SRS_VAL_SAL")});
    int isn = 0;
    for (auto centre = net.cbegin(); centre != net.cend(); ++centre) {
        // Starts at zero for each centre. The map gives the days in date order, so a day with 100
        // in and the next with 30 out are stored as 100 and 70.
        Currency balance;
        for (auto day = centre->cbegin(); day != centre->cend(); ++day) {
            balance += day.value();
            srs.add(++isn, centre.key(), day.key(), balance);
        }
    }
    done(srs);
}

// Adds the quotes an index lacks and leaves those it has. The rhythm comes from the index's own
// period, and the kind decides between a random rate and a level that grows.
void Generator::quotes()
{
    // Quotes of every index from 2015 to the end of 2026, so that corrections from the
    // oldest contracts find theirs: monthly rates, or yearly levels.
    struct Index { int isn; int kind; int months; };
    QVector<Index> indices;
    QHash<int, QMap<QDate, double>> existing;
    {
        Query q(m_db.connectionName());
        openQuery(q, QStringLiteral("SELECT IND.IND_ISN, IND.TPI_ISN, PER.PER_NUM FROM TAB_IND IND "
                              "LEFT JOIN TAB_PER PER ON PER.PER_ISN = IND.PER_ISN ORDER BY IND.IND_ISN"));
        // A missing or zero period becomes 12 months. The loop below moves on by this number, and
        // with zero it would never end.
        for (; !q.eof(); q.next())
            indices.push_back({q.field(0).asInteger(), q.field(1).asInteger(),
                               q.field(2).asInteger() > 0 ? q.field(2).asInteger() : 12});
        openQuery(q, QStringLiteral("SELECT IND_ISN, CIF_DAT, CIF_VAL FROM TAB_CIF"));
        for (; !q.eof(); q.next())
            existing[q.field(0).asInteger()].insert(q.field(1).asDate(), q.field(2).asFloat());
    }
    TableWriter cif(m_db, QStringLiteral("TAB_CIF"), {QStringLiteral("CIF_ISN"), QStringLiteral("IND_ISN"),
                                                      QStringLiteral("CIF_DAT"), QStringLiteral("CIF_VAL"),
                                                      QStringLiteral("CIF_TIP")});
    for (const Index &ind : std::as_const(indices)) {
        const QMap<QDate, double> have = existing.value(ind.isn);
        for (QDate d(2015, 1, 1); d <= QDate(2026, 12, 1); d = d.addMonths(ind.months)) {
            // Compared by exact date, so a stored quote on another day of the same month doesn't
            // stop one from being added for the first.
            if (have.contains(d))
                continue;
            double value;
            if (ind.kind != tipo_indice::NumeroIndice) {
                // A rate between -0.50 and 1.20, in steps of a hundredth.
                value = m_r.between(-50, 120) / 100.0;
            } else {
                // Levels grow about 4.5% a year; continue from the nearest known level.
                auto after = have.lowerBound(d);
                // The reference is the first stored level on or after the date, otherwise the last
                // one before it, and 25.0 at the start when there is none. With a later reference
                // the number of days is negative, so the level comes out lower. From 25.0, one
                // year of 365 days gives 26.12. Only stored levels serve as reference, not those
                // added by this loop.
                const bool fromAfter = after != have.cend();
                const QDate ref = fromAfter ? after.key() : (have.isEmpty() ? QDate(2015, 1, 1) : have.lastKey());
                const double level = fromAfter ? after.value() : (have.isEmpty() ? 25.0 : have.last());
                value = std::round(level * std::pow(1.045, double(ref.daysTo(d)) / 365.25) * 100.0) / 100.0;
            }
            cif.add(m_keys.next(QStringLiteral("TAB_CIF")), ind.isn, d, value, 0);
        }
    }
    done(cif);
}

// Records rescissions and suspensions, each naming the contract or the property it concerns and
// leaving the other empty. If the event type isn't in the registry nothing is written, since the
// rows would point at a missing type.
void Generator::events()
{
    constexpr int kCondicaoConta = 1001;
    if (!keysOf(QStringLiteral("SELECT TVE_ISN FROM TAB_TVE ORDER BY TVE_ISN")).contains(kCondicaoConta))
        return;
    TableWriter eve(m_db, QStringLiteral("TAB_EVE"),
                    {QStringLiteral("EVE_ISN"), QStringLiteral("TVE_ISN"), QStringLiteral("EVE_DES_HIS"),
                     QStringLiteral("EVE_DAT"), QStringLiteral("PES_ISN_OPE"), QStringLiteral("IMO_ISN"),
                     QStringLiteral("CON_ISN")});
    for (const Contract &c : std::as_const(m_contracts))
        if (c.status == contrato_sta::Rescindido)
            eve.add(m_keys.next(QStringLiteral("TAB_EVE")), kCondicaoConta,
                    QStringLiteral("Rescisão do contrato ") + contractName(c), QDateTime(c.end, QTime(17, 0)),
                    pickPerson(m_staff), nullptr, c.isn);
    for (const Property &p : std::as_const(m_properties))
        if (p.suspended)
            eve.add(m_keys.next(QStringLiteral("TAB_EVE")), kCondicaoConta, QStringLiteral("Suspensão do imóvel"),
                    QDateTime(kHoje.addDays(-m_r.between(10, 300)), QTime(11, 20)), pickPerson(m_staff), p.isn,
                    nullptr);
    done(eve);
}

// Adds the single row of a parameter table, with key 1, when the table is empty. Values for
// columns the table lacks are passed over, so one list of settings serves schemas with more or
// fewer columns.
void Generator::ensureParameterRow(const QString &table, const QMap<QString, int> &values)
{
    QSet<QString> columns;
    for (const ColumnInfo &c : m_db.columns(table))
        columns.insert(c.name);
    // The columns are tested first: a table this schema doesn't have gives none, and counting its
    // rows would then fail.
    if (columns.isEmpty() || !fresh(table))
        return;
    // Only the columns this schema has: the parameter tables grow with the modules.
    QStringList names{table.mid(4) + QStringLiteral("_ISN")};
    QVector<int> bound{1};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A value of 0 means there is nothing to point at; its column is left out of the insert
        // and keeps the default.
        if (columns.contains(it.key()) && it.value() > 0) {
            names << it.key();
            bound << it.value();
        }
    }
    // names, bound and the markers run in parallel, so the marker :p3 belongs to the fourth
    // column. Names are joined into the text because SQL can't bind them, while the values are
    // bound.
    QStringList markers;
    for (int i = 0; i < names.size(); ++i)
        markers << QStringLiteral(":p%1").arg(i);
    Query q(m_db.connectionName());
    q.sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    for (int i = 0; i < names.size(); ++i)
        q.param(QStringLiteral("p%1").arg(i)) = bound[i];
    q.execSql();
    if (m_progress)
        m_progress(table, 1);
}

// Adds what the programs need besides the data: the synchroniser's settings, the parameter rows,
// numbering and document models. Each part looks for existing rows first, so after the demo little
// or nothing is added.
void Generator::ensureSettings()
{
    if (fresh(QStringLiteral("TAB_ZRV"))) {
        // All five extracts on, windows over 2025 and 2026, file names without ".csv".
        TableWriter zrv(m_db, QStringLiteral("TAB_ZRV"),
                        {QStringLiteral("ZRV_ISN"), QStringLiteral("ZRV_NUM_INT"), QStringLiteral("ZRV_DAT_ULT_ATU"),
                         QStringLiteral("ZRV_TIP_PES"), QStringLiteral("ZRV_TIP_ATU_IMO"),
                         QStringLiteral("ZRV_TIP_CTA_PAG"), QStringLiteral("ZRV_TIP_CTA_REC"),
                         QStringLiteral("ZRV_TIP_CRS"), QStringLiteral("ZRV_TIP_VIS"), QStringLiteral("ZRV_TIP_IMO_IDE"),
                         QStringLiteral("ZRV_TIP_CRM"), QStringLiteral("ZRV_NOM_ARQ_PES"),
                         QStringLiteral("ZRV_NOM_ARQ_IMO"), QStringLiteral("ZRV_NOM_ARQ_CPAG"),
                         QStringLiteral("ZRV_NOM_ARQ_CREC"), QStringLiteral("ZRV_NOM_ARQ_CRES"),
                         QStringLiteral("ZRV_DAT_INI_CTA_PAG"), QStringLiteral("ZRV_DAT_FIM_CTA_PAG"),
                         QStringLiteral("ZRV_DAT_INI_CTA_REC"), QStringLiteral("ZRV_DAT_FIM_CTA_REC"),
                         QStringLiteral("ZRV_DAT_INI_CRS"), QStringLiteral("ZRV_DAT_FIM_CRS")});
        const QDate from(2025, 1, 1), to(2026, 12, 31);
        zrv.add(m_keys.next(QStringLiteral("TAB_ZRV")), 0, QDateTime(kHoje, QTime(8, 30)), 1, 1, 1, 1, 1, 0, 0, 0,
                "Pessoas", "Imoveis", "Pagar", "Receber", "Movimentos", from, to, from, to, from, to);
        done(zrv);
    }
    // Only set when the database had no people. After the demo the parameter rows belong to the
    // demo and must not be touched here.
    if (m_agency) {
        // A database that started empty gets the parameter rows the programs load at start:
        // the administrator company, the result centres, the bank and the property-tax entries.
        ensureParameterRow(QStringLiteral("TAB_PRM"),
                           {{QStringLiteral("PES_ISN_ADM"), m_agency},
                            {QStringLiteral("CRS_ISN_ADM"), kCrsAdm},
                            {QStringLiteral("CRS_ISN_LOC"), kCrsLocacao},
                            {QStringLiteral("CRS_ISN_VEN"), kCrsVenda},
                            {QStringLiteral("CRS_ISN_VIS"), kCrsVistoria},
                            {QStringLiteral("CRS_ISN_JUR"), kCrsJuridico},
                            {QStringLiteral("CRS_ISN_CPMF"), kCrsTaxas},
                            {QStringLiteral("CRS_ISN_TXCOB"), kCrsTaxas},
                            {QStringLiteral("CRS_ISN_DOC"), kCrsTaxas},
                            {QStringLiteral("BCO_ISN_PRC"), m_bco.value(0)},
                            {QStringLiteral("AGE_ISN"), m_age.value(0)},
                            {QStringLiteral("TPL_ISN_IPTU"), kTplIptu},
                            {QStringLiteral("PES_ISN_IPTU"), m_cityHall}});
        // With no values given, these tables get a row holding nothing but its key, so that a
        // program finds one to read and update.
        for (const QString &table : {QStringLiteral("TAB_PR2"), QStringLiteral("TAB_PR3"), QStringLiteral("TAB_PR4"),
                                     QStringLiteral("TAB_PR5")})
            ensureParameterRow(table, {});
    }
    // Comes after the parameter rows because it updates TAB_PRM, which in a database that started
    // empty exists as a row only from here on.
    ensureNumbering();
    ensureDocumentModels();
}

// Works with updates alone, so it needs the parameter row and leaves at once if there is none. A
// setting that already has a value is kept; a counter is only ever raised.
void Generator::ensureNumbering()
{
    // Automatic numbering with masks that build the generated codes; a parameter row that
    // already has its own (the demo's) keeps them. Each counter goes past the highest
    // number a code of its kind carries, so the next code offered is a free one.
    if (fresh(QStringLiteral("TAB_PRM")))
        return;
    Query q(m_db.connectionName());
    q.sql(QStringLiteral("UPDATE TAB_PRM SET PRM_TIP_GER_NUM_AUT = COALESCE(PRM_TIP_GER_NUM_AUT, 1), "
                         "PRM_DES_MAS_ADM = COALESCE(PRM_DES_MAS_ADM, :pAdm), "
                         "PRM_DES_MAS_ALU = COALESCE(PRM_DES_MAS_ALU, :pAlu), "
                         "PRM_DES_MAS_VEN = COALESCE(PRM_DES_MAS_VEN, :pVen)"));
    q.param(QStringLiteral("pAdm")) = QString::fromLatin1(kMascaraAdministracao);
    q.param(QStringLiteral("pAlu")) = QString::fromLatin1(kMascaraLocacao);
    q.param(QStringLiteral("pVen")) = QString::fromLatin1(kMascaraVenda);
    q.execSql();
    int adm = 0, alu = 0, ven = 0;
    // The number in a generated code is the row's key, so the largest key is also the highest
    // number given out.
    for (const AdminContract &a : std::as_const(m_admin))
        adm = std::max(adm, a.isn);
    // The choice gives the variable itself, so one of the two is assigned. Rents and sales share
    // one sequence of keys but have separate counters, each following the highest key of its own
    // kind.
    for (const Contract &c : std::as_const(m_contracts))
        (c.sale ? ven : alu) = std::max(c.sale ? ven : alu, c.isn);
    for (const auto &[coluna, numero] : {std::pair{"PRM_NUM_ATU_CTA", adm}, std::pair{"PRM_NUM_ATU_CON", alu},
                                         std::pair{"PRM_NUM_ATU_VEN", ven}}) {
        // No contract of this kind was generated, so its counter stays as it is.
        if (numero <= 0)
            continue;
        // The column name comes from the fixed list above.
        q.sql(QStringLiteral("UPDATE TAB_PRM SET %1 = :pNumero WHERE %1 IS NULL OR %1 <= :pUltimo").arg(QLatin1String(coluna)));
        // With 700 as the highest number the counter becomes 701, but only where it is NULL or at
        // most 700; one that stands at 900 stays.
        q.param(QStringLiteral("pNumero")) = numero + 1;
        q.param(QStringLiteral("pUltimo")) = numero;
        q.execSql();
    }
}

// Writes only the names of the models and of their files, and only into an empty table; the
// documents themselves are not created here.
void Generator::ensureDocumentModels()
{
    // The document models a clerk chooses in the contract wizards: rent (kind 3), sale (2)
    // and administration (1).
    if (!fresh(QStringLiteral("TAB_MOD")))
        return;
    TableWriter mod(m_db, QStringLiteral("TAB_MOD"), {QStringLiteral("MOD_ISN"), QStringLiteral("MOD_NOM"),
                                                      QStringLiteral("MOD_NOM_DOC"), QStringLiteral("TCN_ISN")});
    mod.add(m_keys.next(QStringLiteral("TAB_MOD")), "LOCAÇÃO RESIDENCIAL", "LocacaoResidencial.docx",
            natureza_contrato::Locacao);
    mod.add(m_keys.next(QStringLiteral("TAB_MOD")), "LOCAÇÃO COMERCIAL", "LocacaoComercial.docx", natureza_contrato::Locacao);
    mod.add(m_keys.next(QStringLiteral("TAB_MOD")), "COMPRA E VENDA", "CompraVenda.docx", natureza_contrato::Venda);
    mod.add(m_keys.next(QStringLiteral("TAB_MOD")), "ADMINISTRAÇÃO DE IMÓVEIS", "Administracao.docx", kModeloAdministracao);
    done(mod);
}

} // namespace

// Scales the main row counts by one fraction, so their proportions hold. With scale 1 and divisor
// 10 the fraction is 30/300 and 2000 people become 200. With divisor 60 the lower limit applies:
// 60/1800 is a thirtieth and gives 66. A divisor below 1 counts as 1.
AgencySize AgencySize::forScale(int scale, int divisor)
{
    // Below a thirtieth of the realistic size the proportions between people, contracts and
    // accounts would no longer hold (a contract alone has dozens of instalments).
    const AgencySize base;
    // Raising the numerator to the divisor is what sets the limit, because the fraction can then
    // not fall below divisor over thirty times divisor.
    const qint64 numerator = std::max<qint64>(qint64(scale) * 30, std::max(1, divisor));
    const qint64 denominator = qint64(std::max(1, divisor)) * 30;
    auto part = [&](int value) { return int(qint64(value) * numerator / denominator); };
    AgencySize s;
    s.people = part(base.people);
    s.properties = part(base.properties);
    s.adminContracts = part(base.adminContracts);
    s.contracts = part(base.contracts);
    s.accounts = part(base.accounts);
    s.movements = part(base.movements);
    return s;
}

// The generator lives only for this call, so running it twice starts twice from the same seed, and
// the second run takes its keys above those of the first.
void generateAgency(Database &db, const AgencySize &size, const GeneratorProgress &progress)
{
    Generator(db, size, progress).run();
}

// The form the command line uses: it prints the table, its rows and the seconds since the start,
// which are a running total and not the time of that table.
void generateAgency(Database &db, int scale)
{
    QElapsedTimer clock;
    clock.start();
    generateAgency(db, AgencySize::forScale(scale), [&](const QString &table, qint64 rows) {
        std::printf("  %-8s %10lld linhas  %7.1f s\n", table.toUtf8().constData(), static_cast<long long>(rows),
                    double(clock.elapsed()) / 1000.0);
        // Output sent to a file or a pipe is buffered in blocks, so without this the progress
        // lines would appear late and in bulk.
        std::fflush(stdout);
    });
}

} // namespace dbbuilder
