#pragma once
// The fields of a data set as the record windows see them: name, label, type, the flags
// that say which fields a window shows and which the user must fill, and the current
// value. The required-fields check reads only these; the buffered DataSet keeps its row's
// fields in the same form. A field keeps its address for the life of its list, so a table
// definition or a binder may hold a pointer to it.

#include "platform/money/currency.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QHash>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <optional>

class DataSet;

Q_DECLARE_METATYPE(Currency)

// The value a text typed by the user stands for, or nullopt when the text is refused (the
// validator has told the user why). It stands for the OnSetText check of a field.
using FieldValidator = std::function<std::optional<QVariant>(const QString &text)>;

// The kinds of value a field holds.
enum class FieldType { String, Integer, Boolean, Float, Currency, Date, Time, DateTime, Bytes, Memo };

struct DataSetField
{
    QString name;
    QString label;             // the display label; the name when none was given
    bool visible = true;
    bool required = false;
    bool calculated = false;
    bool readOnly = false;
    QVariant value;

    FieldType type = FieldType::String;
    int size = 0;              // characters of a text field; 0: no limit
    QString objectName;        // the component name (data set name + column name)
    QString displayFormat;     // numbers: "#,##0.00"; dates: "dd/mm/yyyy"
    QString editFormat;        // numbers: the format while editing
    QString editMask;          // dates and times: the mask of the editor
    FieldValidator validator;  // the check of a text typed by the user

    // A lookup field shows `lookupResultField` of the row of `lookupDataSet` whose
    // `lookupKeyFields` equal this data set's `keyFields` (';'-separated lists).
    bool lookup = false;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;
    DataSet *lookupDataSet = nullptr;

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    // Neither lookup nor calculated: a column of the table that is read and written.
    bool isDataField() const { return !lookup && !calculated; }

    // The value as a window shows it: null as empty, dates as dd/mm/yyyy, money with two
    // decimals and a ',' separator.
    QString displayText() const
    {
        if (value.isNull())
            return {};
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().toPlain(2).replace(u'.', u',');
        switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        case QMetaType::QDateTime: {
            const QDateTime d = value.toDateTime();
            return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                           : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        }
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'g', 15).replace(u'.', u',');
        default:
            return value.toString();
        }
    }
};

class DataSetFields
{
public:
    DataSetFields() = default;
    DataSetFields(std::initializer_list<DataSetField> fields) : m_fields(fields) {}

    DataSetField &add(DataSetField field)
    {
        m_positions.clear();
        m_fields.push_back(std::move(field));
        return m_fields.back();
    }
    void clear()
    {
        m_positions.clear();
        m_fields.clear();
    }

    int count() const { return int(m_fields.size()); }
    DataSetField &operator[](int i) { return m_fields[size_t(i)]; }
    const DataSetField &operator[](int i) const { return m_fields[size_t(i)]; }

    // The position of the field of that name (case-insensitive), or -1. A window reads the
    // same few dozen names at every row, so each name's position is remembered as it was
    // asked; it is checked against the field before it is used.
    int indexOf(const QString &name) const
    {
        if (const auto known = m_positions.constFind(name); known != m_positions.cend()) {
            const size_t i = size_t(*known);
            if (i < m_fields.size() && m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                m_positions.insert(name, int(i));
                return int(i);
            }
        return -1;
    }
    // The field of that name (case-insensitive), or nullptr.
    DataSetField *find(const QString &name)
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &m_fields[size_t(i)];
    }
    const DataSetField *find(const QString &name) const
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &m_fields[size_t(i)];
    }

    auto begin() { return m_fields.begin(); }
    auto end() { return m_fields.end(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    std::deque<DataSetField> m_fields;
    mutable QHash<QString, int> m_positions;   // name as asked -> position
};
