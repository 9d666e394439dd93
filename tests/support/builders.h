#pragma once
// Row builders: a test adds only the rows it needs, with defaults for the columns that
// readers expect to be filled. A builder writes its rows when it goes out of scope (for a
// temporary, at the end of the statement) or at insert(); every value is a bound parameter.
//
//   rows().person(7).name("ANA").cpf("28374651946");
//   rows().contract(3).tenant(7).unit(12, Currency::fromUnits(2500)).guarantor(9);
//   rows().account(40).contract(3).due(QDate(2026, 1, 10)).value(Currency::fromUnits(150))
//         .payment(QDate(2026, 1, 9), Currency::fromUnits(150));
//   rows().row("TAB_FER").set("FER_ISN", 1).set("FER_DAT", QDate(2026, 1, 1));
//
// A key left unset becomes the table's largest key plus one, as the programs make them.
// Child rows (a person's TAB_PEF row, a contract's clients) get their keys the same way.

#include "platform/db/database.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>
#include <variant>

// A value for one column: a number, a text, a date, money or null.
class CellValue
{
public:
    CellValue() = default;
    CellValue(std::nullptr_t) {}
    CellValue(int v) : m_v(qint64(v)) {}
    CellValue(qint64 v) : m_v(v) {}
    CellValue(double v) : m_v(v) {}
    CellValue(const char *v) : m_v(QString::fromUtf8(v)) {}
    CellValue(const char16_t *v) : m_v(QString::fromUtf16(v)) {}
    CellValue(QString v) : m_v(std::move(v)) {}
    CellValue(const QDate &v) : m_v(v.startOfDay()) {}
    CellValue(QDateTime v) : m_v(std::move(v)) {}
    CellValue(Currency v) : m_v(v) {}

    using Variant = std::variant<std::monostate, qint64, double, QString, QDateTime, Currency>;
    const Variant &value() const { return m_v; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }

private:
    Variant m_v;
};

// One row of any table.
class RowBuilder
{
public:
    explicit RowBuilder(QString table, QString connection = Database::MainConnectionName);
    virtual ~RowBuilder();
    RowBuilder(const RowBuilder &) = delete;
    RowBuilder &operator=(const RowBuilder &) = delete;

    RowBuilder &set(const QString &column, CellValue value);
    // Writes the row (and its child rows) now; later calls do nothing. Returns the key.
    int insert();
    const QString &table() const { return m_table; }

protected:
    // Named builders fill their defaults here, and write their child rows after the row.
    virtual void beforeInsert() {}
    virtual void afterInsert(int key) { (void)key; }
    // Called by the destructor of every final builder, while it is still whole.
    void finishInDestructor();

    bool has(const QString &column) const;
    CellValue get(const QString &column) const;
    void setDefault(const QString &column, CellValue value);
    // Writes one child row now, with `values`; its key is MAX + 1 unless given.
    int child(const QString &table, QVector<QPair<QString, CellValue>> values);
    const QString &connection() const { return m_connection; }

private:
    QString m_table;
    QString m_connection;
    QVector<QPair<QString, CellValue>> m_values;
    bool m_done = false;
    int m_key = 0;
};

// The fluent base of the named builders: set() returns the builder itself.
template <typename Self>
class TableBuilder : public RowBuilder
{
public:
    using RowBuilder::RowBuilder;
    Self &set(const QString &column, CellValue value)
    {
        RowBuilder::set(column, std::move(value));
        return static_cast<Self &>(*this);
    }
};

// TAB_PES with its TAB_PEF row (natural person) or TAB_PEJ row (legal person).
class PersonBuilder : public TableBuilder<PersonBuilder>
{
public:
    explicit PersonBuilder(int isn);
    ~PersonBuilder() override { finishInDestructor(); }
    PersonBuilder &name(const QString &v) { return set(QStringLiteral("PES_NOM"), v); }
    PersonBuilder &cpf(const QString &v) { return set(QStringLiteral("PES_NUM_CPF_CGC"), v); }
    PersonBuilder &cnpj(const QString &v) { return legal().set(QStringLiteral("PES_NUM_CPF_CGC"), v); }
    PersonBuilder &legal() { return set(QStringLiteral("PES_TIP_COD"), 1); }
    PersonBuilder &street(const QString &v) { return set(QStringLiteral("PES_DES_LOG"), v); }
    PersonBuilder &locality(int loc) { return set(QStringLiteral("PES_COD_LOC"), loc); }
    PersonBuilder &district(int bai) { return set(QStringLiteral("PES_COD_BAI"), bai); }
    // A column of the person's TAB_PEF (natural) or TAB_PEJ (legal) row.
    PersonBuilder &detail(const QString &column, CellValue value);
    // A spouse row (TAB_CJG) on the person's TAB_PEF row.
    PersonBuilder &spouse(const QString &name, QVector<QPair<QString, CellValue>> columns = {});

protected:
    void beforeInsert() override;
    void afterInsert(int key) override;

private:
    QVector<QPair<QString, CellValue>> m_detail;
    QVector<QVector<QPair<QString, CellValue>>> m_spouses;
};

// TAB_IMO.
class PropertyBuilder : public TableBuilder<PropertyBuilder>
{
public:
    explicit PropertyBuilder(int isn);
    ~PropertyBuilder() override { finishInDestructor(); }
    PropertyBuilder &status(int v) { return set(QStringLiteral("IMO_STA"), v); }
    PropertyBuilder &street(const QString &v) { return set(QStringLiteral("IMO_DES_LOG"), v); }
    PropertyBuilder &rent(Currency v) { return set(QStringLiteral("IMO_VAL_ALU"), v); }
    PropertyBuilder &type(int tim) { return set(QStringLiteral("TIM_ISN"), tim); }
    PropertyBuilder &purpose(int fin) { return set(QStringLiteral("FIN_ISN"), fin); }
    PropertyBuilder &contract(int con) { return set(QStringLiteral("CON_ISN"), con); }
    PropertyBuilder &adminContract(int cta) { return set(QStringLiteral("CTA_ISN"), cta); }
    PropertyBuilder &suspended() { return set(QStringLiteral("IMO_TIP_SUS"), 1); }
};

// TAB_CON with its clients (TAB_CLC), units (TAB_UNC) and guarantors (TAB_FIA).
class ContractBuilder : public TableBuilder<ContractBuilder>
{
public:
    explicit ContractBuilder(int isn);
    ~ContractBuilder() override { finishInDestructor(); }
    ContractBuilder &name(const QString &v) { return set(QStringLiteral("CON_NOM"), v); }
    ContractBuilder &status(int v) { return set(QStringLiteral("CON_STA"), v); }
    ContractBuilder &sale() { return set(QStringLiteral("TCN_ISN"), 2); }
    ContractBuilder &proposalDate(const QDate &d) { return set(QStringLiteral("CON_DAT_PRO"), d); }
    // A client; the first one given is the main holder unless `holder` says otherwise.
    ContractBuilder &tenant(int pesIsn, std::optional<bool> holder = std::nullopt);
    ContractBuilder &unit(int imoIsn, Currency value = Currency::fromUnits(1000), const QDate &ended = {});
    ContractBuilder &guarantor(int pesIsn);

protected:
    void beforeInsert() override;
    void afterInsert(int key) override;

private:
    QVector<QPair<int, bool>> m_clients;
    struct Unit { int imo; Currency value; QDate ended; };
    QVector<Unit> m_units;
    QVector<int> m_guarantors;
};

// TAB_CTA with its owners (TAB_PCT) and properties (TAB_IMN).
class AdminContractBuilder : public TableBuilder<AdminContractBuilder>
{
public:
    explicit AdminContractBuilder(int isn);
    ~AdminContractBuilder() override { finishInDestructor(); }
    AdminContractBuilder &status(int v) { return set(QStringLiteral("CTA_STA"), v); }
    AdminContractBuilder &date(const QDate &d) { return set(QStringLiteral("CTA_DAT"), d); }
    AdminContractBuilder &owner(int pesIsn, double share = 100.0);
    AdminContractBuilder &property(int imoIsn, Currency fee = Currency::fromUnits(10), const QDate &ended = {});

protected:
    void beforeInsert() override;
    void afterInsert(int key) override;

private:
    QVector<QPair<int, double>> m_owners;
    struct Item { int imo; Currency fee; QDate ended; };
    QVector<Item> m_properties;
};

// TAB_CCO with its payments (TAB_PAG and TAB_PPG). Without an explicit settlement the
// account is paid (2) when its valid payments cover its value, partly paid (1) when some
// was paid, open (0) otherwise.
class AccountBuilder : public TableBuilder<AccountBuilder>
{
public:
    explicit AccountBuilder(int isn);
    ~AccountBuilder() override { finishInDestructor(); }
    AccountBuilder &payable() { return set(QStringLiteral("CCO_TIP_LAN"), 1); }
    AccountBuilder &receivable() { return set(QStringLiteral("CCO_TIP_LAN"), 2); }
    AccountBuilder &entryType(int tpl) { return set(QStringLiteral("TPL_ISN"), tpl); }
    AccountBuilder &contract(int con) { return set(QStringLiteral("CON_ISN"), con); }
    AccountBuilder &adminContract(int cta) { return set(QStringLiteral("CTA_ISN"), cta); }
    AccountBuilder &property(int imo) { return set(QStringLiteral("IMO_ISN"), imo); }
    AccountBuilder &person(int pes) { return set(QStringLiteral("PES_ISN"), pes); }
    AccountBuilder &centre(int crs) { return set(QStringLiteral("CRS_ISN"), crs); }
    AccountBuilder &due(const QDate &d) { return set(QStringLiteral("CCO_DAT_VEN"), d); }
    AccountBuilder &value(Currency v) { return set(QStringLiteral("CCO_VAL_ORI"), v); }
    AccountBuilder &history(const QString &v) { return set(QStringLiteral("CCO_DES_HIS"), v); }
    AccountBuilder &cancelled(const QDate &d) { return set(QStringLiteral("CCO_DAT_REN"), d); }
    AccountBuilder &settlement(int v) { return set(QStringLiteral("CCO_TIP_QTD"), v); }
    // A payment of `value` on `date`; `reversed` makes it a reversed part (PPG_TIP_EST 1).
    AccountBuilder &payment(const QDate &date, Currency value, bool reversed = false);

protected:
    void beforeInsert() override;
    void afterInsert(int key) override;

private:
    struct Payment { QDate date; Currency value; bool reversed; };
    QVector<Payment> m_payments;
};

// TAB_CRS.
class ResultCentreBuilder : public TableBuilder<ResultCentreBuilder>
{
public:
    explicit ResultCentreBuilder(int isn);
    ~ResultCentreBuilder() override { finishInDestructor(); }
    ResultCentreBuilder &name(const QString &v) { return set(QStringLiteral("CRS_DES"), v); }

protected:
    void beforeInsert() override;
};

// TAB_MRS: a credit of 100.00 on 10/01/2026 to centre 1 unless told otherwise.
class MovementBuilder : public TableBuilder<MovementBuilder>
{
public:
    explicit MovementBuilder(int isn);
    ~MovementBuilder() override { finishInDestructor(); }
    MovementBuilder &centre(int crs) { return set(QStringLiteral("CRS_ISN"), crs); }
    MovementBuilder &date(const QDate &d) { return set(QStringLiteral("MRS_DAT"), d); }
    MovementBuilder &value(Currency v) { return set(QStringLiteral("MRS_VAL"), v); }
    MovementBuilder &debit() { return set(QStringLiteral("MRS_TIP"), 1); }
    MovementBuilder &credit() { return set(QStringLiteral("MRS_TIP"), 2); }
    MovementBuilder &account(int cco) { return set(QStringLiteral("CCO_ISN"), cco); }
    MovementBuilder &entryType(int tpl) { return set(QStringLiteral("TPL_ISN"), tpl); }
};

// TAB_TPL.
class EntryTypeBuilder : public TableBuilder<EntryTypeBuilder>
{
public:
    explicit EntryTypeBuilder(int isn);
    ~EntryTypeBuilder() override { finishInDestructor(); }
    EntryTypeBuilder &name(const QString &v) { return set(QStringLiteral("TPL_DES"), v); }
    EntryTypeBuilder &category(int v) { return set(QStringLiteral("TPL_TIP"), v); }

protected:
    void beforeInsert() override;
};

// TAB_REP with its cheques (TAB_CHQ).
class ReceiptBuilder : public TableBuilder<ReceiptBuilder>
{
public:
    explicit ReceiptBuilder(int isn);
    ~ReceiptBuilder() override { finishInDestructor(); }
    ReceiptBuilder &number(int v) { return set(QStringLiteral("REP_NUM"), v); }
    ReceiptBuilder &cheque(const QString &number, Currency value = Currency::fromUnits(100));

protected:
    void beforeInsert() override;
    void afterInsert(int key) override;

private:
    QVector<QPair<QString, Currency>> m_cheques;
};

// TAB_RES with its properties (TAB_IMR): valid (RES_STA 1), registered ten days before it
// expires.
class ReservationBuilder : public TableBuilder<ReservationBuilder>
{
public:
    explicit ReservationBuilder(int isn);
    ~ReservationBuilder() override { finishInDestructor(); }
    ReservationBuilder &person(int pes) { return set(QStringLiteral("PES_ISN"), pes); }
    ReservationBuilder &visitor(int clp) { return set(QStringLiteral("CLP_ISN"), clp); }
    ReservationBuilder &broker(int pes) { return set(QStringLiteral("PES_ISN_COR"), pes); }
    ReservationBuilder &validUntil(const QDateTime &d) { return set(QStringLiteral("RES_DAT_VAL"), d); }
    ReservationBuilder &cancelled() { return set(QStringLiteral("RES_STA"), 0); }
    ReservationBuilder &property(int imo);

protected:
    void beforeInsert() override;
    void afterInsert(int key) override;

private:
    QVector<int> m_properties;
};

// A property's key record (TAB_CHV), at the agency (situation 1) with one key.
class KeyRecordBuilder : public TableBuilder<KeyRecordBuilder>
{
public:
    explicit KeyRecordBuilder(int imoIsn);
    ~KeyRecordBuilder() override { finishInDestructor(); }
    KeyRecordBuilder &situation(int stc) { return set(QStringLiteral("STC_ISN"), stc); }
    KeyRecordBuilder &visitor(int clp) { return set(QStringLiteral("CLP_ISN"), clp); }
    KeyRecordBuilder &person(int pes) { return set(QStringLiteral("PES_ISN"), pes); }
    KeyRecordBuilder &user(int usu) { return set(QStringLiteral("USU_ISN"), usu); }
};

// The synchroniser's settings row (TAB_ZRV 1): all five modules on, the demo's file names
// and windows over 2025 and 2026.
class SettingsBuilder : public TableBuilder<SettingsBuilder>
{
public:
    SettingsBuilder();
    ~SettingsBuilder() override { finishInDestructor(); }
};

// The entry point of the builders: rows().person(7) ...
struct Rows
{
    RowBuilder row(const QString &table) const { return RowBuilder(table); }
    PersonBuilder person(int isn = 0) const { return PersonBuilder(isn); }
    PropertyBuilder property(int isn = 0) const { return PropertyBuilder(isn); }
    ContractBuilder contract(int isn = 0) const { return ContractBuilder(isn); }
    AdminContractBuilder adminContract(int isn = 0) const { return AdminContractBuilder(isn); }
    AccountBuilder account(int isn = 0) const { return AccountBuilder(isn); }
    ResultCentreBuilder resultCentre(int isn = 0) const { return ResultCentreBuilder(isn); }
    MovementBuilder movement(int isn = 0) const { return MovementBuilder(isn); }
    EntryTypeBuilder entryType(int isn = 0) const { return EntryTypeBuilder(isn); }
    ReceiptBuilder receipt(int isn = 0) const { return ReceiptBuilder(isn); }
    SettingsBuilder settings() const { return SettingsBuilder(); }
    ReservationBuilder reservation(int isn = 0) const { return ReservationBuilder(isn); }
    KeyRecordBuilder keys(int imoIsn) const { return KeyRecordBuilder(imoIsn); }
};

inline Rows rows()
{
    return {};
}
