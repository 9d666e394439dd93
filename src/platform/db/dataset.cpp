/*
 * Keeps the rows of one query in memory, with a cursor over them and a working copy of the current
 * row in the fields' values. open() reads the rows, loadCurrent() fills the fields from the row
 * under the cursor, edits change only the fields, and post() writes them back. Without cached
 * updates post() and remove() run their store statement before touching the rows, so a failing
 * statement leaves the rows alone. With them nothing is sent until applyUpdates(), which finds the
 * changes by comparing the rows with those read. Moving the cursor first posts an open edit, and
 * stays put if that is refused.
 */
#include "platform/db/dataset.h"

#include "platform/ui/messages.h"

#include <algorithm>

namespace {

// Picks the type of a field nobody declared. All integer widths share one type, since fieldValue()
// reads them as 64-bit, and an unlisted type falls back to text. Currency and Memo never come from
// here: a field has them only when it is declared so.
FieldType typeOfColumn(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Bytes;
    default:
        return FieldType::String;
    }
}

// Tells a date mask left blank, such as "  /  /    ", from a typed date: the mask's separators
// make the text non-empty, so setText() looks for a digit before it takes the text for a value.
bool hasDigit(const QString &s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

// The text read as a value of the type; nullopt when it is not one.
std::optional<QVariant> parseText(const QString &text, const DataSetField &f)
{
    const QString t = text.trimmed();
    switch (f.type) {
    case FieldType::String:
    case FieldType::Memo:
        // Text keeps its outer spaces, unlike the other types, and is cut without a message at the
        // field's size: "ABCDE" in a field of size 3 is stored as "ABC". Size 0 sets no limit.
        return QVariant(f.size > 0 ? text.left(f.size) : text);
    case FieldType::Integer: {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    case FieldType::Boolean: {
        static const QStringList sim = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("s"),
                                        QStringLiteral("sim"), QStringLiteral("verdadeiro")};
        static const QStringList nao = {QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("n"),
                                        QStringLiteral("não"), QStringLiteral("nao"), QStringLiteral("falso")};
        if (sim.contains(t.toLower()))
            return QVariant(true);
        if (nao.contains(t.toLower()))
            return QVariant(false);
        return std::nullopt;
    }
    case FieldType::Float: {
        QString n = t;
        // A comma marks the decimals, and the dots are then thousands separators: "1.234,56"
        // becomes "1234.56". Without a comma a dot is the decimal point, so "1.234" is read as
        // 1.234 and not as 1234.
        if (n.contains(u','))
            n = n.remove(u'.').replace(u',', u'.');
        bool ok = false;
        const double v = n.toDouble(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    case FieldType::Currency: {
        const auto c = Currency::parse(t);
        return c ? std::optional<QVariant>(QVariant::fromValue(*c)) : std::nullopt;
    }
    case FieldType::Date: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? std::optional<QVariant>(d) : std::nullopt;
    }
    case FieldType::Time: {
        QTime h = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(t, QStringLiteral("hh:mm"));
        return h.isValid() ? std::optional<QVariant>(h) : std::nullopt;
    }
    case FieldType::DateTime: {
        // The seconds, or the whole time, may be left out; a date alone gives midnight of that
        // day.
        for (const char *fmt : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy"}) {
            const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(fmt));
            if (d.isValid())
                return QVariant(d);
        }
        return std::nullopt;
    }
    case FieldType::Bytes:
        return QVariant(text.toUtf8());
    }
    return std::nullopt;
}

} // namespace

// Converts by the type of the field, not of the column, so a field declared as Currency over a
// floating-point column holds money. A null column gives an invalid QVariant, which the isNull()
// tests of this class take for null.
QVariant fieldValue(const Field &column, FieldType type)
{
    if (column.isNull())
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return column.value().typeId() == QMetaType::QString ? column.value() : QVariant(column.asString());
    case FieldType::Integer: return QVariant(column.asLargeInt());
    case FieldType::Boolean: return QVariant(column.asBoolean());
    case FieldType::Float: return QVariant(column.asFloat());
    case FieldType::Currency: return QVariant::fromValue(column.asCurrency());
    case FieldType::Date: return QVariant(column.asDate());
    // A time is read as the clock part of a date and time, the counterpart of bindVariant(), which
    // sends it on the zero date.
    case FieldType::Time: return QVariant(column.asDateTime().time());
    case FieldType::DateTime: return QVariant(column.asDateTime());
    case FieldType::Bytes: return QVariant(column.asBytes());
    }
    return {};
}

void bindVariant(Param &param, const QVariant &v)
{
    if (v.isNull()) {
        param.clear();
        return;
    }
    // Currency is tested before the switch because the type id of a custom type is assigned at run
    // time and cannot be a case label. Without this test money would end in the default branch and
    // be bound as text.
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        param = v.value<Currency>();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: param = v.toBool(); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        param = v.toInt();
        break;
    // An unsigned int goes over as 64-bit because its upper half does not fit an int: 3000000000
    // would turn negative.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        param = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        param = v.toDouble();
        break;
    case QMetaType::QDate: param = v.toDate(); break;
    case QMetaType::QTime: param = QDateTime(zeroDateTime().date(), v.toTime()); break;
    case QMetaType::QDateTime: param = v.toDateTime(); break;
    case QMetaType::QByteArray: param = v.toByteArray(); break;
    default: param = v.toString(); break;
    }
}

DataSet::DataSet(QString databaseName, QObject *parent) : QObject(parent), m_databaseName(std::move(databaseName)) {}

DataSet::~DataSet() = default;

void DataSet::addSql(const QString &line)
{
    if (!m_sql.isEmpty())
        m_sql += u'\n';
    m_sql += line;
}

Param &DataSet::param(const QString &name)
{
    // Asking for an unknown name creates its entry. The key is upper case, as bindRow() looks it
    // up, and a parameter never given a value is skipped by open().
    return m_params[name.toUpper()];
}

DataSetField &DataSet::addField(const QString &name, FieldType type, const QString &label, bool visible)
{
    // The first declared field replaces the ones derived by an earlier open(); from then on the
    // declared list decides what is read. Rows are indexed by field position, so the fields belong
    // in place before open().
    if (m_dynamicFields) {
        m_fields.clear();
        m_dynamicFields = false;
    }
    DataSetField f;
    f.name = name;
    f.label = label;
    f.type = type;
    f.visible = visible;
    f.objectName = objectName() + name;
    return m_fields.add(std::move(f));
}

DataSetField &DataSet::fieldByName(const QString &name)
{
    if (DataSetField *f = m_fields.find(name))
        return *f;
    throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

void DataSet::clearFields()
{
    close();
    m_fields.clear();
    m_dynamicFields = false;
}

// Runs the query and reads all its rows at once. A data set already open is left as it is, so
// fresh data needs close() first. The state turns to Browse only near the end: an error in the
// query or a missing column leaves the data set inactive.
void DataSet::open()
{
    if (active())
        return;
    Query q(m_databaseName);
    q.sql(m_sql);
    // Each parameter goes over whole, money with its mark, so the query binds it as it binds
    // its own.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (it->isSet())
            q.param(it.key()) = *it;
    q.open();

    // Derived fields are rebuilt at each open, so a changed SQL text brings its own columns.
    // Declared fields are kept and, below, only added to when readOtherColumns is set; the
    // additions go after them, hidden, so the declared positions do not move.
    if (m_fields.count() == 0 || m_dynamicFields) {
        m_fields.clear();
        for (int c = 0; c < q.fieldCount(); ++c) {
            DataSetField f;
            f.name = q.fieldName(c);
            f.type = typeOfColumn(q.field(c).type());
            f.objectName = objectName() + f.name;
            m_fields.add(std::move(f));
        }
        m_dynamicFields = true;
    } else if (readOtherColumns) {
        for (int c = 0; c < q.fieldCount(); ++c) {
            if (m_fields.find(q.fieldName(c)))
                continue;
            DataSetField f;
            f.name = q.fieldName(c).toUpper();
            f.type = typeOfColumn(q.field(c).type());
            f.visible = false;
            f.objectName = objectName() + f.name;
            m_fields.add(std::move(f));
        }
    }
    // Maps each field to its result column. Fields that are not data fields keep -1 and start null
    // in every row.
    QVector<int> columnOf(m_fields.count(), -1);
    for (int i = 0; i < m_fields.count(); ++i) {
        if (!m_fields[i].isDataField())
            continue;
        if (!q.hasField(m_fields[i].name))
            throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(m_fields[i].name));
        for (int c = 0; c < q.fieldCount(); ++c)
            if (q.fieldName(c).compare(m_fields[i].name, Qt::CaseInsensitive) == 0)
                columnOf[i] = c;
    }
    m_rows.clear();
    m_rows.reserve(q.recordCount());
    for (; !q.eof(); q.next()) {
        QVector<QVariant> row(m_fields.count());
        for (int i = 0; i < m_fields.count(); ++i)
            if (columnOf[i] >= 0)
                row[i] = fieldValue(q.field(columnOf[i]), m_fields[i].type);
        m_rows.push_back(std::move(row));
    }
    // The handler works on the fields' values, so each row passes through them in turn; only
    // calculated fields are copied back and other changes are dropped. The data set is not in edit
    // state here, so a handler has to assign the field's value directly: setValue() would throw.
    if (onCalcFields) {
        for (auto &row : m_rows) {
            for (int i = 0; i < m_fields.count(); ++i)
                m_fields[i].value = row[i];
            onCalcFields(*this);
            for (int i = 0; i < m_fields.count(); ++i)
                if (m_fields[i].calculated)
                    row[i] = m_fields[i].value;
        }
    }
    // The snapshot is taken after the calculated fields are filled; taken earlier, those values
    // would count as changes in every row. m_origin gives for each row its index in the snapshot,
    // or -1 for a new one, and must stay in step with m_rows.
    if (cachedUpdates) {
        m_readRows = m_rows;
        m_origin.resize(m_rows.size());
        for (int r = 0; r < m_origin.size(); ++r)
            m_origin[r] = r;
    }
    m_row = 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    setState(State::Browse);
    loadCurrent();
    Q_EMIT opened();
}

// Discards an open edit and cached changes without posting or asking. Both end marks are set, so a
// loop that runs until the end stops at once on a closed data set.
void DataSet::close()
{
    if (!active())
        return;
    m_rows.clear();
    m_readRows.clear();
    m_origin.clear();
    m_row = 0;
    m_eof = m_bof = true;
    m_insertAt = -1;
    for (DataSetField &f : m_fields)
        f.value = QVariant();
    setState(State::Inactive);
    Q_EMIT closed();
    Q_EMIT recordChanged();
}

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged();
}

// Lookups come before the calculated fields, so that a handler can use their results. With no row
// under the cursor all fields become null and the handler is not called.
void DataSet::loadCurrent()
{
    const bool has = m_row >= 0 && m_row < m_rows.size();
    for (int i = 0; i < m_fields.count(); ++i)
        m_fields[i].value = has ? m_rows[m_row][i] : QVariant();
    computeLookups();
    if (has && onCalcFields)
        onCalcFields(*this);
    Q_EMIT recordChanged();
}

// Key fields pair by position with the key fields of the other data set. An unknown key field
// counts as null, which matches nothing and leaves the result blank. Fields are filled in list
// order, so a lookup keyed on another lookup must stand after it.
void DataSet::computeLookups()
{
    for (DataSetField &f : m_fields) {
        if (!f.lookup || !f.lookupDataSet)
            continue;
        QVariantList keys;
        for (const QString &k : f.keyFields.split(u';', Qt::SkipEmptyParts)) {
            const DataSetField *kf = m_fields.find(k.trimmed());
            keys << (kf ? kf->value : QVariant());
        }
        f.value = f.lookupDataSet->lookup(f.lookupKeyFields, keys, f.lookupResultField);
    }
}

// Returns the result field of the first row whose keys all match. Keys compare as text, so the
// integer 5 matches "5". It reads the stored rows, so an edit not yet posted in this data set is
// not seen.
QVariant DataSet::lookup(const QString &keyFields, const QVariantList &keys, const QString &resultField) const
{
    QVector<int> idx;
    for (const QString &k : keyFields.split(u';', Qt::SkipEmptyParts))
        idx << m_fields.indexOf(k.trimmed());
    const int result = m_fields.indexOf(resultField);
    if (result < 0 || idx.size() != keys.size() || idx.contains(-1))
        return {};
    for (const auto &row : m_rows) {
        bool match = true;
        for (int i = 0; i < idx.size() && match; ++i) {
            const QVariant &a = row[idx[i]];
            const QVariant &b = keys[i];
            match = !a.isNull() && !b.isNull() && a.toString() == b.toString();
        }
        if (match)
            return row[result];
    }
    return {};
}

bool DataSet::postPending()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // The state decides, not the result of post(): beforePost may cancel the edit itself, in which
    // case post() returns false but nothing is pending and the cursor may move.
    return m_state != State::Edit && m_state != State::Insert;
}

void DataSet::first()
{
    if (!active() || !postPending())
        return;
    m_row = 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    loadCurrent();
}

void DataSet::last()
{
    if (!active() || !postPending())
        return;
    m_row = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    loadCurrent();
}

void DataSet::next()
{
    if (!active() || !postPending())
        return;
    m_bof = false;
    if (m_row + 1 < m_rows.size()) {
        ++m_row;
        loadCurrent();
    } else {
        // On the last row the cursor stays and only the end mark is set. With three rows, next()
        // on index 2 leaves index 2 and its values loaded, and a loop testing the end mark has
        // visited each row once.
        m_eof = true;
    }
}

void DataSet::prior()
{
    if (!active() || !postPending())
        return;
    m_eof = false;
    if (m_row > 0) {
        --m_row;
        loadCurrent();
    } else {
        m_bof = true;
    }
}

bool DataSet::moveTo(int row)
{
    if (!active() || row < 0 || row >= m_rows.size())
        return false;
    if (!postPending())
        return false;
    m_row = row;
    m_bof = m_eof = false;
    loadCurrent();
    return true;
}

// Compares as text over the stored rows; null never matches. When nothing is found the cursor and
// an open edit stay untouched. A match still returns false if the pending edit cannot be posted.
bool DataSet::locate(const QString &fieldName, const QVariant &value)
{
    const int i = m_fields.indexOf(fieldName);
    if (i < 0)
        return false;
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows[r][i].isNull() && m_rows[r][i].toString() == value.toString())
            return moveTo(r);
    return false;
}

QVariant DataSet::value(const QString &fieldName) const
{
    const DataSetField *f = m_fields.find(fieldName);
    if (!f)
        throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(fieldName));
    return f->value;
}

QString DataSet::text(const QString &fieldName) const
{
    const DataSetField *f = m_fields.find(fieldName);
    if (!f)
        throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(fieldName));
    return f->displayText();
}

QVariant DataSet::rowValue(int row, int fieldIndex) const
{
    if (row < 0 || row >= m_rows.size() || fieldIndex < 0 || fieldIndex >= m_fields.count())
        return {};
    // While a row is edited its typed values are only in the fields. Insert is left out on
    // purpose: the new row is not in m_rows yet, and m_row still points at an existing row, which
    // must show its own values.
    if (row == m_row && (m_state == State::Edit || m_fields[fieldIndex].lookup))
        return m_fields[fieldIndex].value;
    return m_rows[row][fieldIndex];
}

QString DataSet::rowText(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= m_fields.count())
        return {};
    // Works on a copy of the field, so another row is formatted by the same rules without
    // disturbing the current value.
    DataSetField f = m_fields[fieldIndex];
    f.value = rowValue(row, fieldIndex);
    return f.displayText();
}

void DataSet::checkEditing(const char *what) const
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("%1: o conjunto de dados não está em edição").arg(QString::fromLatin1(what)));
}

// Stores the value as given, with no conversion and no validator. Lookups are refreshed before the
// signal, so a listener sees results that fit the new key; calculated fields wait for post().
void DataSet::setValue(const QString &fieldName, const QVariant &v)
{
    checkEditing("setValue");
    DataSetField &f = fieldByName(fieldName);
    f.value = v;
    computeLookups();
    Q_EMIT fieldChanged(f.name);
}

bool DataSet::setText(const QString &fieldName, const QString &text)
{
    checkEditing("setText");
    DataSetField &f = fieldByName(fieldName);
    const bool dateLike = f.type == FieldType::Date || f.type == FieldType::DateTime || f.type == FieldType::Time;
    std::optional<QVariant> v;
    // A validator replaces the whole reading, blank text included, and its refusal shows no
    // message here. On any refusal the field keeps its former value and no signal is sent.
    if (f.validator) {
        v = f.validator(text);
    } else if (text.trimmed().isEmpty() || (dateLike && !hasDigit(text))) {
        v = QVariant();                                // blank (or a blank date mask): null
    } else {
        v = parseText(text, f);
        if (!v)
            ui::showMessage(QStringLiteral("'%1' não é um valor válido para o campo '%2'").arg(text, f.displayLabel()),
                            QStringLiteral("Erro"), ui::Icon::Error);
    }
    if (!v)
        return false;
    f.value = *v;
    computeLookups();
    Q_EMIT fieldChanged(f.name);
    return true;
}

void DataSet::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!active())
        throw DbError(QStringLiteral("Não é possível editar um conjunto de dados fechado"));
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    setState(State::Edit);
}

void DataSet::insert()
{
    if (!active())
        throw DbError(QStringLiteral("Não é possível incluir em um conjunto de dados fechado"));
    if (!postPending())
        return;
    // Taken after postPending(), since posting an earlier insert moves the cursor. The row enters
    // m_rows only in post(), so cancelling has no row to take out.
    m_insertAt = m_rows.isEmpty() ? 0 : m_row;
    for (DataSetField &f : m_fields)
        f.value = QVariant();
    setState(State::Insert);
    // Called in Insert state so that the handler can set defaults through setValue().
    if (onNewRecord)
        onNewRecord(*this);
    computeLookups();
    Q_EMIT recordChanged();
}

// Only the place differs from insert(). The state is tested because insert() gives up when a
// pending edit cannot be posted.
void DataSet::append()
{
    insert();
    if (m_state == State::Insert)
        m_insertAt = int(m_rows.size());
}

QVector<QVariant> DataSet::currentValues() const
{
    QVector<QVariant> row(m_fields.count());
    for (int i = 0; i < m_fields.count(); ++i)
        row[i] = m_fields[i].value;
    return row;
}

// Fills the statement's parameters by name: "OLD_CODE" takes field CODE from the row before the
// change, "CODE" from the new row. This lets an update change the key it searches by. A name that
// is no field falls back to the data set's parameters, and one found in neither is not bound. A
// missing old row, as in an insert, binds nulls.
void DataSet::bindRow(Query &q, const QString &statement, const QVector<QVariant> &oldRow,
                      const QVector<QVariant> &newRow)
{
    q.sql(statement);
    for (const QString &name : toPositional(statement).names) {
        const bool old = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        const int i = m_fields.indexOf(old ? name.mid(4) : name);
        if (i < 0) {
            const auto p = m_params.constFind(name.toUpper());
            if (p != m_params.cend())
                q.param(name) = *p;
            continue;
        }
        bindVariant(q.param(name), old ? oldRow.value(i) : newRow.value(i));
    }
}

// A blank statement is no error: the change then stays in memory only.
void DataSet::runStore(const QString &statement, const QVector<QVariant> &oldRow)
{
    if (statement.trimmed().isEmpty())
        return;
    Query q(m_databaseName);
    bindRow(q, statement, oldRow, currentValues());
    q.execSql();
}

// Writes the statements in the names bindRow() understands. For table T with fields ID and NAME
// and key ID, the update is "UPDATE T SET NAME = :NAME WHERE ID = :OLD_ID". The key is left out of
// SET but is part of the insert. The field list must be filled beforehand.
void DataSet::generateStoreSql(const QString &table, const QString &keyField)
{
    QStringList columns, sets;
    for (const DataSetField &f : m_fields) {
        if (!f.isDataField())
            continue;
        columns << f.name;
        if (f.name.compare(keyField, Qt::CaseInsensitive) != 0)
            sets << f.name + QStringLiteral(" = :") + f.name;
    }
    insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                       columns.join(QStringLiteral(", :")));
    modifySql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(table, sets.join(QStringLiteral(", ")), keyField);
    deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(table, keyField);
}

void DataSet::calcFields()
{
    if (onCalcFields)
        onCalcFields(*this);
}

bool DataSet::updatesPending() const
{
    if (!cachedUpdates || !active())
        return false;
    if (m_origin.size() != m_readRows.size())
        return true;
    // Equal counts do not prove equal rows: of three rows, removing the first and appending one
    // gives origins 1, 2, -1, which the index test catches. An edit not yet posted does not count.
    for (int r = 0; r < m_origin.size(); ++r)
        if (m_origin[r] != r || m_rows[r] != m_readRows[r])
            return true;
    return false;
}

// With three rows read and origins 0, 2, -1, read row 1 is a delete, the second row is compared
// with read row 2, and the last is an insert. A row added and removed again leaves no trace.
QVector<DataSet::CachedUpdate> DataSet::pendingUpdates() const
{
    QVector<CachedUpdate> deletes, modifies, inserts;
    QVector<bool> kept(m_readRows.size(), false);
    for (int r = 0; r < m_origin.size(); ++r) {
        const int o = m_origin[r];
        if (o < 0) {
            inserts.push_back({UpdateKind::Insert, {}, m_rows[r]});
            continue;
        }
        kept[o] = true;
        if (m_rows[r] != m_readRows[o])
            modifies.push_back({UpdateKind::Modify, m_readRows[o], m_rows[r]});
    }
    for (int o = 0; o < m_readRows.size(); ++o)
        if (!kept[o])
            deletes.push_back({UpdateKind::Delete, m_readRows[o], {}});
    // Deletes go first, so that a new or changed row can take over a unique key that a deleted row
    // held.
    return deletes + modifies + inserts;
}

void DataSet::applyUpdate(const CachedUpdate &update)
{
    const QString &statement = update.kind == UpdateKind::Insert   ? insertSql
                               : update.kind == UpdateKind::Modify ? modifySql
                                                                   : deleteSql;
    if (statement.trimmed().isEmpty())
        return;
    Query q(m_databaseName);
    bindRow(q, statement, update.oldValues, update.newValues);
    q.execSql();
}

// Opens no transaction and leaves the snapshot alone. The changes stay pending until
// commitUpdates(), also after a failure halfway, so calling this twice without it sends them
// twice.
void DataSet::applyUpdates()
{
    if (!postPending())
        throw DbError(QStringLiteral("A linha em edição não pôde ser gravada"));
    for (const CachedUpdate &u : pendingUpdates()) {
        if (onUpdateRecord)
            onUpdateRecord(*this, u);
        else
            applyUpdate(u);
    }
}

void DataSet::commitUpdates()
{
    if (!cachedUpdates || !active())
        return;
    m_readRows = m_rows;
    for (int r = 0; r < m_origin.size(); ++r)
        m_origin[r] = r;
}

void DataSet::cancelUpdates()
{
    if (!cachedUpdates || !active())
        return;
    // The edit is ended first, so the rows are replaced in Browse state. The cursor keeps its
    // index where it can: at index 4 with three rows read, it goes to 2.
    cancel();
    m_rows = m_readRows;
    m_origin.resize(m_rows.size());
    for (int r = 0; r < m_origin.size(); ++r)
        m_origin[r] = r;
    m_row = std::clamp(m_row, 0, std::max(0, int(m_rows.size()) - 1));
    m_eof = m_rows.isEmpty();
    Q_EMIT rowsChanged();
    loadCurrent();
}

// Returns false with the edit still open when beforePost refuses. An error from the store
// statement leaves the same state, since rows and state change only after it, so the user's values
// are not lost.
bool DataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return false;
    if (beforePost && !beforePost(*this))
        return false;
    if (m_state != State::Edit && m_state != State::Insert)
        return false;                                   // the check dropped the row itself
    // Runs after beforePost, which may still change values, and before they are copied for the
    // row.
    calcFields();
    const QVector<QVariant> values = currentValues();
    if (m_state == State::Insert) {
        if (!cachedUpdates)
            runStore(insertSql, values);
        const int at = std::clamp(m_insertAt, 0, int(m_rows.size()));
        m_rows.insert(at, values);
        if (cachedUpdates)
            m_origin.insert(at, -1);
        m_row = at;
    } else {
        // The stored row still holds the values before the edit, which the OLD_ parameters need;
        // it is overwritten only afterwards.
        if (!cachedUpdates)
            runStore(modifySql, m_rows[m_row]);
        m_rows[m_row] = values;
    }
    const bool added = m_state == State::Insert;
    m_insertAt = -1;
    m_eof = m_bof = false;
    setState(State::Browse);
    if (added)
        Q_EMIT rowsChanged();
    loadCurrent();
    return true;
}

void DataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Called while the typed values are still in the fields; loadCurrent() then replaces them with
    // the stored row.
    if (beforeCancel)
        beforeCancel(*this);
    m_insertAt = -1;
    setState(State::Browse);
    loadCurrent();
}

void DataSet::remove()
{
    if (!active())
        throw DbError(QStringLiteral("Não é possível excluir de um conjunto de dados fechado"));
    // The new row is not in m_rows, so going on would delete the existing row under the cursor.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.isEmpty())
        return;
    if (cachedUpdates)
        m_origin.removeAt(m_row);
    else
        runStore(deleteSql, m_rows[m_row]);
    m_rows.removeAt(m_row);
    // The next row moves up under the cursor; after removing the last one, the cursor steps back
    // to the row before it, or to 0 when none is left.
    if (m_row >= m_rows.size())
        m_row = std::max(0, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    setState(State::Browse);
    Q_EMIT rowsChanged();
    loadCurrent();
}
