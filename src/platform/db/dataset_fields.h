#pragma once
// The fields of a data set as the record windows see them: name, label, the flags that
// say which fields a window shows and which the user must fill, and the current value.
// The required-fields check reads only these; the buffered DataSet keeps its row's
// fields in the same form.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

struct DataSetField
{
    QString name;
    QString label;             // the display label; the name when none was given
    bool visible = true;
    bool required = false;
    bool calculated = false;
    bool readOnly = false;
    QVariant value;

    QString displayLabel() const { return label.isEmpty() ? name : label; }

    // The value as a window shows it: null as empty, dates as dd/mm/yyyy.
    QString displayText() const
    {
        if (value.isNull())
            return {};
        switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime d = value.toDateTime();
            return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                           : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        }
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

    DataSetField &add(DataSetField field) { m_fields.push_back(std::move(field)); return m_fields.back(); }

    int count() const { return int(m_fields.size()); }
    DataSetField &operator[](int i) { return m_fields[i]; }
    const DataSetField &operator[](int i) const { return m_fields[i]; }

    // The field of that name (case-insensitive), or nullptr.
    DataSetField *find(const QString &name)
    {
        for (DataSetField &f : m_fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
    const DataSetField *find(const QString &name) const
    {
        return const_cast<DataSetFields *>(this)->find(name);
    }

    auto begin() { return m_fields.begin(); }
    auto end() { return m_fields.end(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    QVector<DataSetField> m_fields;
};
