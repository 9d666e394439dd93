/*
 * Collects column values for test rows in memory and writes them as INSERT statements with bound
 * parameters. Setters and constructors only record values. The database is first touched in
 * insert(), called directly or from a builder's destructor, which settles the key, lets
 * beforeInsert() add defaults that depend on it, writes the row and then lets afterInsert() write
 * the child rows that refer to it. The done flag makes this run at most once per builder. Errors
 * in a direct insert() reach the caller, while those raised during destruction become test
 * failures.
 */
#include "builders.h"

#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <exception>

namespace {

// Shared by the account, movement and receipt defaults, so that rows built without dates fall on
// the same day.
const QDate kDefaultDate(2026, 1, 10);

// Drops the first four characters and adds the key suffix: "TAB_PES" gives "PES_ISN". Table names
// must therefore have a four-character prefix before the part used in their key column.
QString keyColumn(const QString &table)
{
    return table.mid(4).toUpper() + QStringLiteral("_ISN");
}

// MAX without GROUP BY yields one row even for an empty table, so the field is read without an end
// check. The number is not reserved: the row must be inserted before the next key for the same
// table is asked for.
int nextKey(const QString &connection, const QString &table)
{
    Query q(connection);
    q.sql(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn(table), table));
    q.open();
    return q.field(0).asInteger() + 1;
}

void bind(Param &p, const CellValue &v)
{
    std::visit(
        [&p](const auto &x) {
            using T = std::decay_t<decltype(x)>;
            // The null alternative has no value to assign, so it clears the parameter. The test is
            // made at compile time, so Param needs an assignment for each of the other
            // alternatives of CellValue::Variant, including one added later.
            if constexpr (std::is_same_v<T, std::monostate>)
                p.clear();
            else
                p = x;
        },
        v.value());
}

// Doubles are cut towards zero, so 7.9 gives 7. Null, text, dates and money give 0, which insert()
// and child() take as "no key given".
int intOf(const CellValue &v)
{
    if (const auto *i = std::get_if<qint64>(&v.value()))
        return int(*i);
    if (const auto *d = std::get_if<double>(&v.value()))
        return int(*d);
    return 0;
}

// Lets an amount be set as a plain number: the integer 150 counts as 150 whole units. Null, text
// and dates give a default Currency.
Currency moneyOf(const CellValue &v)
{
    if (const auto *c = std::get_if<Currency>(&v.value()))
        return *c;
    if (const auto *i = std::get_if<qint64>(&v.value()))
        return Currency::fromUnits(*i);
    if (const auto *d = std::get_if<double>(&v.value()))
        return Currency::fromDouble(*d);
    return {};
}

// Two values A and B give "INSERT INTO T (A, B) VALUES (:p0, :p1)". Table and column names become
// part of the SQL text and only the values are bound, so names must be valid identifiers, and the
// list must hold at least one column, each named once.
void insertRow(const QString &connection, const QString &table, const QVector<QPair<QString, CellValue>> &values)
{
    QStringList columns, markers;
    for (int i = 0; i < values.size(); ++i) {
        columns << values[i].first;
        markers << QStringLiteral(":p%1").arg(i);
    }
    Query q(connection);
    q.sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    // The index ties each value to its marker, so both loops must number the list in the same
    // order.
    for (int i = 0; i < values.size(); ++i)
        bind(q.param(QStringLiteral("p%1").arg(i)), values[i].second);
    q.execSql();
}

} // namespace

// --- RowBuilder ---------------------------------------------------------------------------

RowBuilder::RowBuilder(QString table, QString connection)
    : m_table(std::move(table)), m_connection(std::move(connection))
{
}

// The derived part is already gone here, so virtual calls would reach only the empty hooks of this
// class. Named builders therefore finish in their own destructors, and this call then finds the
// row done; it does the writing for a plain RowBuilder.
RowBuilder::~RowBuilder()
{
    finishInDestructor();
}

// Names are stored in upper case and an existing entry is replaced in place, so a column occurs
// once in the INSERT and the last value wins, however the caller spelt it.
RowBuilder &RowBuilder::set(const QString &column, CellValue value)
{
    const QString name = column.toUpper();
    for (auto &v : m_values) {
        if (v.first == name) {
            v.second = std::move(value);
            return *this;
        }
    }
    m_values.push_back({name, std::move(value)});
    return *this;
}

// A column set to null counts as present, so setDefault() leaves a deliberate null alone.
bool RowBuilder::has(const QString &column) const
{
    const QString name = column.toUpper();
    for (const auto &v : m_values)
        if (v.first == name)
            return true;
    return false;
}

// Returns a null value both for an absent column and for one set to null; has() tells them apart.
CellValue RowBuilder::get(const QString &column) const
{
    const QString name = column.toUpper();
    for (const auto &v : m_values)
        if (v.first == name)
            return v.second;
    return {};
}

void RowBuilder::setDefault(const QString &column, CellValue value)
{
    if (!has(column))
        set(column, std::move(value));
}

int RowBuilder::insert()
{
    if (m_done)
        return m_key;
    m_done = true;   // a failed row is reported once, not written again by the destructor
    const QString key = keyColumn(m_table);
    // An absent, null or zero key is replaced by the next free one, and so is a key given as text,
    // since intOf() reads it as 0.
    if (!has(key) || get(key).isNull() || intOf(get(key)) == 0)
        set(key, nextKey(m_connection, m_table));
    m_key = intOf(get(key));
    // The key is already stored, so the hook can build defaults from it, and columns it adds still
    // get into the INSERT.
    beforeInsert();
    insertRow(m_connection, m_table, m_values);
    // Child rows carry this row's key, so they come after it. If one of them fails, the rows
    // before it have already been sent.
    afterInsert(m_key);
    return m_key;
}

// Unlike set(), this does not merge repeated columns. Give the key as a non-zero number or leave
// it out, because a generated key is put in front of the list without removing an entry already
// there.
int RowBuilder::child(const QString &table, QVector<QPair<QString, CellValue>> values)
{
    const QString key = keyColumn(table);
    int k = 0;
    for (const auto &v : values)
        if (v.first.toUpper() == key)
            k = intOf(v.second);
    if (!k) {
        k = nextKey(m_connection, table);
        values.prepend({key, k});
    }
    insertRow(m_connection, table, values);
    return k;
}

void RowBuilder::finishInDestructor()
{
    if (m_done)
        return;
    // While another exception unwinds the test, the row is dropped, as writing it would only add
    // noise to the real failure. Marking it done keeps the base destructor from trying again.
    if (std::uncaught_exceptions() > 0) {
        m_done = true;
        return;
    }
    // An exception leaving a destructor would end the whole test program, so it is turned into a
    // failure of the current test. This covers the hooks and child rows too.
    try {
        insert();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "row of " << m_table.toStdString() << " not written: " << e.what();
    }
}

// --- people -----------------------------------------------------------------------------

PersonBuilder::PersonBuilder(int isn) : TableBuilder(QStringLiteral("TAB_PES"))
{
    // Zero or less leaves the key column out, so that insert() picks the next one.
    if (isn > 0)
        set(QStringLiteral("PES_ISN"), isn);
    set(QStringLiteral("PES_TIP_COD"), 0);
    set(QStringLiteral("PES_STA"), 1);
}

// Entries are appended, not replaced as in set(), so name each column once. The table they go to
// is chosen only at insertion, so legal() may be called before or after.
PersonBuilder &PersonBuilder::detail(const QString &column, CellValue value)
{
    m_detail.push_back({column.toUpper(), std::move(value)});
    return *this;
}

PersonBuilder &PersonBuilder::spouse(const QString &name, QVector<QPair<QString, CellValue>> columns)
{
    columns.prepend({QStringLiteral("CJG_NOM"), name});
    m_spouses.push_back(std::move(columns));
    return *this;
}

// For key 7 the name becomes "PESSOA 7". It cannot be set in the constructor, where a generated
// key is not yet known.
void PersonBuilder::beforeInsert()
{
    setDefault(QStringLiteral("PES_NOM"), QStringLiteral("PESSOA %1").arg(intOf(get(QStringLiteral("PES_ISN")))));
}

// Writes the detail row even when no detail() was given, because it holds the link to the person.
// Its own key, not the person's, goes into the spouse rows as PEF_ISN, so spouses belong with a
// natural person.
void PersonBuilder::afterInsert(int key)
{
    const bool legal = intOf(get(QStringLiteral("PES_TIP_COD"))) == 1;
    QVector<QPair<QString, CellValue>> detail = m_detail;
    detail.push_back({QStringLiteral("PES_ISN"), key});
    const int detailKey = child(legal ? QStringLiteral("TAB_PEJ") : QStringLiteral("TAB_PEF"), detail);
    // Each spouse is taken by value so that the link column can be added without changing the
    // stored list.
    for (auto spouse : std::as_const(m_spouses)) {
        spouse.push_back({QStringLiteral("PEF_ISN"), detailKey});
        child(QStringLiteral("TAB_CJG"), spouse);
    }
}

// --- properties and contracts -----------------------------------------------------------

PropertyBuilder::PropertyBuilder(int isn) : TableBuilder(QStringLiteral("TAB_IMO"))
{
    if (isn > 0)
        set(QStringLiteral("IMO_ISN"), isn);
    set(QStringLiteral("IMO_TIP"), 0);
    set(QStringLiteral("IMO_STA"), 4);
    set(QStringLiteral("IMO_TIP_SUS"), 0);
    set(QStringLiteral("IMO_DES_LOG"), QStringLiteral("Sete de Setembro"));
    set(QStringLiteral("IMO_NUM_END"), QStringLiteral("100"));
}

ContractBuilder::ContractBuilder(int isn) : TableBuilder(QStringLiteral("TAB_CON"))
{
    if (isn > 0)
        set(QStringLiteral("CON_ISN"), isn);
    set(QStringLiteral("TCN_ISN"), 3);
    set(QStringLiteral("CON_STA"), 2);
    set(QStringLiteral("CON_DAT_PRO"), QDate(2025, 1, 1));
}

// The default is worked out before the client is added: tenant(7).tenant(8) makes 7 the holder and
// 8 not. After tenant(7, false), a plain tenant(8) is not a holder either, as the list is no
// longer empty.
ContractBuilder &ContractBuilder::tenant(int pesIsn, std::optional<bool> holder)
{
    m_clients.push_back({pesIsn, holder.value_or(m_clients.isEmpty())});
    return *this;
}

ContractBuilder &ContractBuilder::unit(int imoIsn, Currency value, const QDate &ended)
{
    m_units.push_back({imoIsn, value, ended});
    return *this;
}

ContractBuilder &ContractBuilder::guarantor(int pesIsn)
{
    m_guarantors.push_back(pesIsn);
    return *this;
}

void ContractBuilder::beforeInsert()
{
    setDefault(QStringLiteral("CON_NOM"), QStringLiteral("CTR-%1").arg(intOf(get(QStringLiteral("CON_ISN")))));
}

void ContractBuilder::afterInsert(int key)
{
    for (const auto &[pes, holder] : std::as_const(m_clients))
        child(QStringLiteral("TAB_CLC"), {{QStringLiteral("CON_ISN"), key}, {QStringLiteral("PES_ISN"), pes},
                                          {QStringLiteral("CLC_TIP_TIT"), holder ? 1 : 0},
                                          {QStringLiteral("CLC_TIP_ATV"), 1}});
    // A unit without an end date gets a null UNC_DAT_FIM. The explicit test is needed because an
    // invalid QDate would otherwise become an invalid QDateTime, which CellValue does not count as
    // null.
    for (const Unit &u : std::as_const(m_units))
        child(QStringLiteral("TAB_UNC"), {{QStringLiteral("CON_ISN"), key}, {QStringLiteral("IMO_ISN"), u.imo},
                                          {QStringLiteral("UNC_VAL"), u.value},
                                          {QStringLiteral("UNC_VAL_DES"), Currency()},
                                          {QStringLiteral("UNC_VAL_DES_PON"), Currency()},
                                          {QStringLiteral("UNC_DAT_FIM"), u.ended.isValid() ? CellValue(u.ended) : CellValue()}});
    for (int pes : std::as_const(m_guarantors))
        child(QStringLiteral("TAB_FIA"), {{QStringLiteral("CON_ISN"), key}, {QStringLiteral("PES_ISN"), pes}});
}

AdminContractBuilder::AdminContractBuilder(int isn) : TableBuilder(QStringLiteral("TAB_CTA"))
{
    if (isn > 0)
        set(QStringLiteral("CTA_ISN"), isn);
    set(QStringLiteral("CTA_STA"), 2);
    set(QStringLiteral("CTA_DAT"), QDate(2025, 1, 1));
    set(QStringLiteral("CTA_TIP_CON"), 0);
}

// Shares are stored as given and not checked against a total of 100, so with several owners the
// test must pass each share.
AdminContractBuilder &AdminContractBuilder::owner(int pesIsn, double share)
{
    m_owners.push_back({pesIsn, share});
    return *this;
}

AdminContractBuilder &AdminContractBuilder::property(int imoIsn, Currency fee, const QDate &ended)
{
    m_properties.push_back({imoIsn, fee, ended});
    return *this;
}

void AdminContractBuilder::beforeInsert()
{
    setDefault(QStringLiteral("CTA_DES"), QStringLiteral("ADM-%1").arg(intOf(get(QStringLiteral("CTA_ISN")))));
}

void AdminContractBuilder::afterInsert(int key)
{
    for (const auto &[pes, share] : std::as_const(m_owners))
        child(QStringLiteral("TAB_PCT"), {{QStringLiteral("CTA_ISN"), key}, {QStringLiteral("PES_ISN"), pes},
                                          {QStringLiteral("PCT_PCT"), share}});
    // The start date is read from CTA_DAT at insertion, so date() applies to all the properties,
    // even those added before it was called.
    for (const Item &i : std::as_const(m_properties))
        child(QStringLiteral("TAB_IMN"), {{QStringLiteral("CTA_ISN"), key}, {QStringLiteral("IMO_ISN"), i.imo},
                                          {QStringLiteral("IMN_DAT_INI"), get(QStringLiteral("CTA_DAT"))},
                                          {QStringLiteral("IMN_DAT_FIM"), i.ended.isValid() ? CellValue(i.ended) : CellValue()},
                                          {QStringLiteral("IMN_VAL_TAX_ADM"), i.fee}});
}

// --- accounts ---------------------------------------------------------------------------

AccountBuilder::AccountBuilder(int isn) : TableBuilder(QStringLiteral("TAB_CCO"))
{
    // CCO_TIP_QTD is not among these defaults: setting it here would stop beforeInsert() from
    // working it out from the payments.
    if (isn > 0)
        set(QStringLiteral("CCO_ISN"), isn);
    set(QStringLiteral("CCO_TIP_LAN"), 2);
    set(QStringLiteral("TPL_ISN"), 2);
    set(QStringLiteral("CCO_NUM"), 1);
    set(QStringLiteral("CCO_QTD_PARC"), 1);
    set(QStringLiteral("CCO_DAT_LAN"), QDate(2026, 1, 1));
    set(QStringLiteral("CCO_DAT_VEN"), kDefaultDate);
    set(QStringLiteral("CCO_VAL_ORI"), Currency::fromUnits(100));
    set(QStringLiteral("CCO_VAL_DES"), Currency());
    set(QStringLiteral("CCO_TIP_FIX"), 1);
}

AccountBuilder &AccountBuilder::payment(const QDate &date, Currency value, bool reversed)
{
    m_payments.push_back({date, value, reversed});
    return *this;
}

// With a value of 150 and a discount of 10, the amount to cover is 140: a payment of 100 gives 1,
// and a further 40 gives 2. A reversed payment adds nothing. Zero paid is tested first, so an
// account worth nothing and without payments stays 0.
void AccountBuilder::beforeInsert()
{
    Currency paid;
    for (const Payment &p : std::as_const(m_payments))
        if (!p.reversed)
            paid += p.value;
    const Currency open = moneyOf(get(QStringLiteral("CCO_VAL_ORI"))) - moneyOf(get(QStringLiteral("CCO_VAL_DES")));
    setDefault(QStringLiteral("CCO_TIP_QTD"), paid.isZero() ? 0 : paid >= open ? 2 : 1);
}

void AccountBuilder::afterInsert(int key)
{
    const int direction = intOf(get(QStringLiteral("CCO_TIP_LAN")));
    const Currency value = moneyOf(get(QStringLiteral("CCO_VAL_ORI")));
    for (const Payment &p : std::as_const(m_payments)) {
        const int state = p.reversed ? 1 : 0;
        // The payment goes first because its key is needed by the TAB_PPG row, which links it to
        // the account. Both rows carry the same state and direction.
        const int pag = child(QStringLiteral("TAB_PAG"),
                              {{QStringLiteral("PAG_DAT"), p.date}, {QStringLiteral("PAG_TIP"), 0},
                               {QStringLiteral("PAG_TIP_PAG_REC"), direction}, {QStringLiteral("PAG_VAL_DIN"), p.value},
                               {QStringLiteral("PAG_VAL_DES"), Currency()}, {QStringLiteral("PAG_VAL_TAX"), Currency()},
                               {QStringLiteral("PAG_TIP_EST"), state}});
        // The share is measured against the original value, without the discount: 75 paid on 150
        // gives 50.0. A zero value would mean dividing by zero, so it counts as 100.
        const double percent = value.isZero() ? 100.0 : p.value.toDouble() * 100.0 / value.toDouble();
        child(QStringLiteral("TAB_PPG"),
              {{QStringLiteral("PAG_ISN"), pag}, {QStringLiteral("CCO_ISN"), key}, {QStringLiteral("PPG_DAT_PAG"), p.date},
               {QStringLiteral("PPG_TIP_EST"), state}, {QStringLiteral("PPG_TIP_PAG_REC"), direction},
               {QStringLiteral("PPG_VAL_ORI"), p.value}, {QStringLiteral("PPG_VAL_COR"), Currency()},
               {QStringLiteral("PPG_VAL_JUR"), Currency()}, {QStringLiteral("PPG_VAL_MUL"), Currency()},
               {QStringLiteral("PPG_VAL_COR_MON"), Currency()}, {QStringLiteral("PPG_VAL_DES"), Currency()},
               {QStringLiteral("PPG_PCT"), percent}, {QStringLiteral("PPG_NUM_REC"), 0}});
    }
}

// --- result centres, entry types, receipts, settings ------------------------------------

ResultCentreBuilder::ResultCentreBuilder(int isn) : TableBuilder(QStringLiteral("TAB_CRS"))
{
    if (isn > 0)
        set(QStringLiteral("CRS_ISN"), isn);
}

void ResultCentreBuilder::beforeInsert()
{
    setDefault(QStringLiteral("CRS_DES"), QStringLiteral("CENTRO %1").arg(intOf(get(QStringLiteral("CRS_ISN")))));
}

// No hook is overridden, so this writes a single row. The centre it points to is not created here.
MovementBuilder::MovementBuilder(int isn) : TableBuilder(QStringLiteral("TAB_MRS"))
{
    if (isn > 0)
        set(QStringLiteral("MRS_ISN"), isn);
    set(QStringLiteral("CRS_ISN"), 1);
    set(QStringLiteral("MRS_DAT"), kDefaultDate);
    set(QStringLiteral("MRS_VAL"), Currency::fromUnits(100));
    set(QStringLiteral("MRS_TIP"), 2);
}

EntryTypeBuilder::EntryTypeBuilder(int isn) : TableBuilder(QStringLiteral("TAB_TPL"))
{
    if (isn > 0)
        set(QStringLiteral("TPL_ISN"), isn);
    set(QStringLiteral("TPL_TIP"), 0);
}

void EntryTypeBuilder::beforeInsert()
{
    setDefault(QStringLiteral("TPL_DES"), QStringLiteral("TIPO %1").arg(intOf(get(QStringLiteral("TPL_ISN")))));
}

ReceiptBuilder::ReceiptBuilder(int isn) : TableBuilder(QStringLiteral("TAB_REP"))
{
    if (isn > 0)
        set(QStringLiteral("REP_ISN"), isn);
    set(QStringLiteral("REP_DAT_VEN"), kDefaultDate);
    set(QStringLiteral("REP_VAL"), Currency::fromUnits(100));
    set(QStringLiteral("REP_STA"), 0);
    set(QStringLiteral("REP_TIP"), 0);
}

ReceiptBuilder &ReceiptBuilder::cheque(const QString &number, Currency value)
{
    m_cheques.push_back({number, value});
    return *this;
}

// The number follows the key, so receipts with different keys get different numbers unless
// number() is used.
void ReceiptBuilder::beforeInsert()
{
    setDefault(QStringLiteral("REP_NUM"), intOf(get(QStringLiteral("REP_ISN"))));
}

// Cheques take the receipt's due date as it stands at insertion.
void ReceiptBuilder::afterInsert(int key)
{
    for (const auto &[number, value] : std::as_const(m_cheques))
        child(QStringLiteral("TAB_CHQ"), {{QStringLiteral("REP_ISN"), key}, {QStringLiteral("CHQ_NUM"), number},
                                          {QStringLiteral("CHQ_VAL"), value},
                                          {QStringLiteral("CHQ_DAT"), get(QStringLiteral("REP_DAT_VEN"))},
                                          {QStringLiteral("CHQ_TIP_SIT"), 0}});
}

// The key is fixed at 1 instead of being generated, so a second settings row in the same database
// would carry the same key.
SettingsBuilder::SettingsBuilder() : TableBuilder(QStringLiteral("TAB_ZRV"))
{
    const QDate from(2025, 1, 1), to(2026, 12, 31);
    set(QStringLiteral("ZRV_ISN"), 1);
    set(QStringLiteral("ZRV_NUM_INT"), 0);
    // QStringLiteral accepts only literals, so names held in a loop variable are converted at run
    // time.
    for (const char *module : {"ZRV_TIP_PES", "ZRV_TIP_ATU_IMO", "ZRV_TIP_CTA_PAG", "ZRV_TIP_CTA_REC", "ZRV_TIP_CRS"})
        set(QString::fromLatin1(module), 1);
    set(QStringLiteral("ZRV_NOM_ARQ_PES"), QStringLiteral("Pessoas"));
    set(QStringLiteral("ZRV_NOM_ARQ_IMO"), QStringLiteral("Imoveis"));
    set(QStringLiteral("ZRV_NOM_ARQ_CPAG"), QStringLiteral("Pagar"));
    set(QStringLiteral("ZRV_NOM_ARQ_CREC"), QStringLiteral("Receber"));
    set(QStringLiteral("ZRV_NOM_ARQ_CRES"), QStringLiteral("Movimentos"));
    for (const char *column : {"ZRV_DAT_INI_CTA_PAG", "ZRV_DAT_INI_CTA_REC", "ZRV_DAT_INI_CRS"})
        set(QString::fromLatin1(column), from);
    for (const char *column : {"ZRV_DAT_FIM_CTA_PAG", "ZRV_DAT_FIM_CTA_REC", "ZRV_DAT_FIM_CRS"})
        set(QString::fromLatin1(column), to);
}

ReservationBuilder::ReservationBuilder(int isn) : TableBuilder(QStringLiteral("TAB_RES"))
{
    if (isn > 0)
        set(QStringLiteral("RES_ISN"), isn);
    set(QStringLiteral("RES_STA"), 1);
    set(QStringLiteral("RES_TIP"), 1);
}

ReservationBuilder &ReservationBuilder::property(int imo)
{
    m_properties.push_back(imo);
    return *this;
}

// The expiry must be settled first, since the registration date is counted back from it: the
// default of 20 March 2026 18:00 gives 10 March 2026 18:00. If the expiry was set to null, no
// registration date is added.
void ReservationBuilder::beforeInsert()
{
    setDefault(QStringLiteral("RES_DAT_VAL"), QDateTime(QDate(2026, 3, 20), QTime(18, 0)));
    // get() returns a copy, so it is kept in a variable: the pointer from get_if would otherwise
    // outlive the value it points into.
    const CellValue validade = get(QStringLiteral("RES_DAT_VAL"));
    if (const auto *d = std::get_if<QDateTime>(&validade.value()))
        setDefault(QStringLiteral("RES_DAT_REG"), d->addDays(-10));
}

void ReservationBuilder::afterInsert(int key)
{
    for (int imo : m_properties)
        child(QStringLiteral("TAB_IMR"), {{QStringLiteral("RES_ISN"), key}, {QStringLiteral("IMO_ISN"), imo}});
}

// The argument is the property's key, not this row's. CHV_ISN is left unset and so is generated at
// insertion, and IMO_ISN is stored whatever its value.
KeyRecordBuilder::KeyRecordBuilder(int imoIsn) : TableBuilder(QStringLiteral("TAB_CHV"))
{
    set(QStringLiteral("IMO_ISN"), imoIsn);
    set(QStringLiteral("STC_ISN"), 1);
    set(QStringLiteral("CHV_QTD"), 1);
}
