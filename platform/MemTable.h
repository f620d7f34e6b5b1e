#pragma once
// In-memory table: the cds… components of the screen and the data service.
// Rows live in memory; a filter hides rows without removing them. Record
// numbers and navigation always refer to the rows the filter lets through.
#include "DataPacket.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class MemTable : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { NoOptions = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit MemTable(const QString& name = {}, QObject* parent = nullptr);
    ~MemTable() override;

    // --- structure ---------------------------------------------------------
    // Declared fields: a table that has them keeps exactly those fields when a
    // packet is loaded (matched by name, letter case ignored); a declared field
    // the packet lacks is an error.
    void setDeclaredFields(const QList<FieldDef>& fields);
    const QList<FieldDef>& declaredFields() const;
    bool hasDeclaredFields() const;
    // Current fields (declared, or those of the last packet loaded).
    const QList<FieldDef>& fields() const;
    int fieldCount() const;
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const;
    FieldDef& fieldDef(const QString& name); // throws EDataSetError; for labels/visibility

    // --- opening -----------------------------------------------------------
    void createDataSet();                        // empty from declared fields, opens
    void loadPacket(const DataPacket& packet);   // replaces fields (unless declared) and rows, opens
    void setData(const QVariant& packetVariant); // loadPacket(DataPacket::fromVariant(v))
    DataPacket packet() const;                   // all rows, ignoring the filter
    QVariant data() const { return packet().toVariant(); }
    void loadFromFile(const QString& path); // XML data packet file; opens
    void saveToFile(const QString& path) const;
    void open();  // opens with current fields (kept rows)
    void close(); // keeps nothing
    bool active() const;
    State state() const;

    // --- navigation (over visible rows) ------------------------------------
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;     // no visible row
    int recordCount() const;  // visible rows
    int recNo() const;        // 1-based; 0 when empty
    void setRecNo(int recNo); // clamps to 1..recordCount
    // Position save/restore as text (PosicaoGrid). Restoring a position that no
    // longer exists makes the last row current.
    QString savePosition() const;
    void restorePosition(const QString& position);
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = NoOptions);
    bool locate(const QString& field, const QVariant& value, LocateOptions options = NoOptions)
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }

    // --- values of the current row -----------------------------------------
    QVariant value(const QString& field) const; // throws EDataSetError on unknown field
    QVariant value(int fieldIndex) const;
    bool isNull(const QString& field) const;
    QString asString(const QString& field) const; // null → ""; date-time in the default text
    int asInteger(const QString& field) const;    // null/blank → 0; bad number → EDataSetError
    double asFloat(const QString& field) const;
    bool asBoolean(const QString& field) const;
    QDateTime asDateTime(const QString& field) const;
    void setValue(const QString& field, const QVariant& value); // needs Edit/Insert state
    // Display text: the field's hook when one is set, else the default text.
    QString displayText(const QString& field) const;
    QString displayText(int fieldIndex) const;
    using DisplayTextHook = std::function<QString(const MemTable& table, const QVariant& value)>;
    void setDisplayTextHook(const QString& field, DisplayTextHook hook);

    // --- editing -----------------------------------------------------------
    void edit();
    void append(); // new empty row at the end, Insert state
    void post();
    void cancel();
    void remove();               // deletes the current row
    void emptyDataSet();         // removes every row, keeps fields
    void setLogChanges(bool on); // kept for parity; we keep no change log
    bool logChanges() const;

    // --- filter --------------------------------------------------------------
    // Expression "FIELD = 'value'" (also "FIELD ='value'"); a quote inside the
    // value is written doubled. An empty expression lets every row through.
    void setFilter(const QString& expression); // throws EDataSetError on a bad expression
    QString filter() const;
    void setFiltered(bool on);
    bool filtered() const;
    // Quotes a value for a filter expression (doubles inner quotes).
    static QString quoted(const QString& value);
    // How many times the rows the filter lets through were looked for anew;
    // edits keep that list up to date instead (diagnostics).
    int filterIndexBuilds() const;
    // Whether the rows are still the packet's own, taken without a copy (diagnostics).
    bool sharesRowsOf(const DataPacket& packet) const;

    // --- bulk edits -------------------------------------------------------------
    // Runs edits (moves, edits, posts, filter changes) with the listeners held
    // back: views hear once, at the end, what changed (one report of the rows
    // changed, or one reset when rows came or went), and the after-scroll
    // event runs once when the current row moved. Nested calls report at the
    // outermost end. An exception from edits still closes the reports, then
    // goes on to the caller.
    void bulkEdit(const std::function<void()>& edits);
    bool inBulkEdit() const;

    // --- events ---------------------------------------------------------------
    // Also available as signals for views.
    std::function<void(MemTable&)> onAfterOpen;
    std::function<void(MemTable&)> onAfterScroll;

    // Index of the current row among all rows (-1 when none); for views.
    int currentRowIndex() const;
    int visibleRowIndex(int visibleRow) const; // all-rows index of the n-th visible row (0-based)
    int allRowCount() const;                   // every row, the filter ignored
    int currentVisibleRow() const;             // 0-based; -1 when empty
    QVariant rowValue(int allRowIndex, int fieldIndex) const;
    QString rowDisplayText(int allRowIndex, int fieldIndex) const;

signals:
    void afterOpen();
    void afterScroll();
    // Every change of the rows shown is announced before it is made and
    // reported after, so that views can follow Qt's model rules.
    void aboutToReset();
    void layoutReset(); // fields/rows/filter replaced
    void aboutToInsertRow(int visibleRow);
    void rowInserted(int visibleRow);
    void aboutToRemoveRow(int visibleRow);
    void rowRemoved(int visibleRow);
    void rowsChanged(int firstVisibleRow, int lastVisibleRow);

private:
    struct Impl;
    std::unique_ptr<Impl> d;

    void requireActive() const;
    int requireField(const QString& field) const;
    void postPending(); // moving off a row being edited posts it first
    void notifyAfterOpen();
    void notifyAfterScroll();
    void notifyAboutToReset();
    void notifyReset();
    void notifyAboutToInsertRow(int visibleRow);
    void notifyRowInserted(int visibleRow);
    void notifyAboutToRemoveRow(int visibleRow);
    void notifyRowRemoved(int visibleRow);
    void notifyRowChanged(int visibleRow);
    void releaseHeld();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MemTable::LocateOptions)

} // namespace platform
