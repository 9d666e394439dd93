#pragma once
// A data-aware record set: the rows of a SELECT held in memory, a current row whose
// fields the windows read and edit, and the statements that store an edit. It stands for
// the live queries of the record windows: open, move, edit or insert, post or cancel.
//
//   DataSet ds;                                        // on the "VELMARO" connection
//   ds.sql("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI WHERE PAI_ISN = :pIsn");
//   ds.param("pIsn") = 5;
//   ds.addField("PAI_ISN", FieldType::Integer);        // declared fields: only these are read
//   ds.addField("PAI_NOM", FieldType::String, "Nome").required = true;
//   ds.modifySql = "UPDATE TAB_PAI SET PAI_NOM = :PAI_NOM WHERE PAI_ISN = :OLD_PAI_ISN";
//   ds.open();
//   ds.edit();
//   ds.setText("PAI_NOM", "Brasil");                   // through the field's validator
//   if (fgVerificaCamposObrigatorios(ds.fields()))
//       ds.post();                                     // runs modifySql with bound values
//
// Without declared fields, open() creates one per column of the result; with
// `readOtherColumns` the columns the declared fields do not name are added as hidden
// fields after them (a record window's "all columns" with a few fields set up). In the store
// statements a parameter named after a column takes the edited value and one named
// OLD_ + column the value as read. Without a store statement a post changes only the
// buffered rows. Database errors throw DbError and leave the edit pending.

#include "platform/db/dataset_fields.h"
#include "platform/db/query.h"

#include <QObject>
#include <QVector>

class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(QString databaseName = Database::MainConnectionName, QObject *parent = nullptr);
    ~DataSet() override;

    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name) { m_databaseName = name; }

    // The SELECT, as on a Query: sql() replaces it, addSql() appends a line.
    void sql(const QString &text) { m_sql = text; }
    void addSql(const QString &line);
    void clearSql() { m_sql.clear(); }
    const QString &sqlText() const { return m_sql; }
    Param &param(const QString &name);
    void clearParams() { m_params.clear(); }

    // The store statements (empty: the buffer alone changes).
    QString insertSql;
    QString modifySql;
    QString deleteSql;
    // The three statements for a row of `table` kept by `keyField`, over every data field
    // (call it once the fields are known, after the first open). Names must be valid SQL names.
    void generateStoreSql(const QString &table, const QString &keyField);

    // Declared fields plus the result's other columns (hidden).
    bool readOtherColumns = false;

    // Declared fields, in order. A field's address stays valid while the data set lives.
    DataSetField &addField(const QString &name, FieldType type, const QString &label = QString(), bool visible = true);
    DataSetFields &fields() { return m_fields; }
    const DataSetFields &fields() const { return m_fields; }
    DataSetField *findField(const QString &name) { return m_fields.find(name); }
    // The field of that name; throws DbError when there is none.
    DataSetField &fieldByName(const QString &name);
    void clearFields();

    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // 1-based position of the current row; 0 when there is none.
    int recNo() const { return m_rows.isEmpty() ? 0 : m_row + 1; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moving first posts a pending edit, as the system's data sets did; a post refused by
    // the checks keeps the row where it is (moveTo and locate then answer false).
    void first();
    void last();
    void next();
    void prior();
    // Makes the 0-based row current; false when there is no such row.
    bool moveTo(int row);
    // Makes current the first row whose field holds the value; false when none does.
    bool locate(const QString &fieldName, const QVariant &value);

    // The current row's values.
    QVariant value(const QString &fieldName) const;
    QString text(const QString &fieldName) const;
    // A value of any buffered row, by field position (for grids and reports).
    QVariant rowValue(int row, int fieldIndex) const;
    QString rowText(int row, int fieldIndex) const;

    // Changes a field of the current row; the data set must be in edit or insert state.
    void setValue(const QString &fieldName, const QVariant &value);
    // The text typed by the user: the field's validator decides the value (nullopt refuses
    // it); without one the text is read as the field's type, and an unreadable text is
    // refused with a message. Blank text stores null. Returns false when refused.
    bool setText(const QString &fieldName, const QString &text);

    void edit();
    // A new empty row before the current one (insert) or after the last (append).
    void insert();
    void append();
    // Stores the pending edit: beforePost first (false keeps the edit pending and returns
    // false), then the store statement. True when stored.
    bool post();
    void cancel();
    // Deletes the current row (deleteSql first).
    void remove();

    // Runs before a post; false stops it (the check has told the user why).
    std::function<bool(DataSet &)> beforePost;
    // Fills the defaults of a new row.
    std::function<void(DataSet &)> onNewRecord;
    // Runs when a pending edit or new row is dropped, before its values go.
    std::function<void(DataSet &)> beforeCancel;
    // Fills the calculated fields (fieldByName(..).value) whenever a row becomes current,
    // and for every row read or stored, so lookups and grids see them too.
    std::function<void(DataSet &)> onCalcFields;

    // Cached updates: while on (set before open), post and remove change only the buffered
    // rows and the changes wait to be applied together.
    //
    //   QR_SEC.cachedUpdates = true;
    //   ... the user edits, inserts and deletes rows ...
    //   OwnedTransaction tx(db);
    //   QR_SEC.applyUpdates();          // every change, in one go; a DbError leaves them all pending
    //   tx.commit();
    //   QR_SEC.commitUpdates();         // now they are stored
    bool cachedUpdates = false;
    enum class UpdateKind { Modify, Insert, Delete };
    struct CachedUpdate
    {
        UpdateKind kind;
        QVector<QVariant> oldValues;    // as read (empty for an insert)
        QVector<QVariant> newValues;    // as edited (empty for a delete)
    };
    // Whether changes wait to be applied (a row being edited counts once posted).
    bool updatesPending() const;
    // The waiting changes: deletes first, then changes, then new rows, each in row order.
    QVector<CachedUpdate> pendingUpdates() const;
    // Runs every waiting change: through onUpdateRecord when set, else applyUpdate. The
    // changes stay pending (even when all ran) until commitUpdates; an error reaches the
    // caller.
    void applyUpdates();
    // Runs the store statement of one change, binding its values (and the data set's own
    // parameters for names that are no field).
    void applyUpdate(const CachedUpdate &update);
    std::function<void(DataSet &, const CachedUpdate &)> onUpdateRecord;
    // The applied changes become the rows as read.
    void commitUpdates();
    // Drops every waiting change: the rows as read come back.
    void cancelUpdates();

    // The 0-based position the row being inserted takes among the buffered rows; -1 when no
    // row is being inserted.
    int insertPosition() const { return m_state == State::Insert ? m_insertAt : -1; }

    // The value of `resultField` in the first buffered row whose `keyFields` (';'-separated)
    // hold `keys`; null when none does.
    QVariant lookup(const QString &keyFields, const QVariantList &keys, const QString &resultField) const;

Q_SIGNALS:
    void opened();
    void closed();
    void stateChanged();
    // Rows were added to or removed from the buffer (a post of a new row, a delete, dropped
    // cached changes).
    void rowsChanged();
    // The current row moved, or its values were reloaded, stored or dropped.
    void recordChanged();
    void fieldChanged(const QString &fieldName);

private:
    void setState(State s);
    // Moving away stores a pending edit first, as the system's data sets did.
    bool postPending();
    void calcFields();
    void bindRow(Query &q, const QString &statement, const QVector<QVariant> &oldRow,
                 const QVector<QVariant> &newRow);
    void loadCurrent();
    void computeLookups();
    void checkEditing(const char *what) const;
    void runStore(const QString &statement, const QVector<QVariant> &oldRow);
    QVector<QVariant> currentValues() const;

    QString m_databaseName;
    QString m_sql;
    QHash<QString, Param> m_params;
    DataSetFields m_fields;
    bool m_dynamicFields = false;
    QVector<QVector<QVariant>> m_rows;
    // With cached updates: the rows as read, and for each buffered row the one it came from
    // (-1 for a new row).
    QVector<QVector<QVariant>> m_readRows;
    QVector<int> m_origin;
    int m_row = 0;
    int m_insertAt = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
};

// Binds a value of any kind a field holds to a statement parameter.
void bindVariant(Param &param, const QVariant &value);
// The value of a read column as a field of that type holds it (null stays null).
QVariant fieldValue(const Field &column, FieldType type);
