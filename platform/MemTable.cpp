// The in-memory table: its fields, opening and closing, the events it
// tells, and what views read of it.
#include "MemTablePrivate.h"

#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace platform {

// A linear scan that returns the first match, so of two names differing only in letter case the
// earlier field wins.
int MemTable::Impl::indexOf(const QString& field) const
{
    const QList<FieldDef>& f = fields();
    for (int i = 0; i < f.size(); ++i)
        if (f.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Hooks are kept under upper-cased field names; this lines them up with the current field
// positions so that drawing a cell needs no name lookup. It has to run after every change of the
// field list, or a hook would format the wrong column. Fields without a hook get an empty
// function.
void MemTable::Impl::rebuildHooks()
{
    const QList<FieldDef>& f = fields();
    hookByIndex = QList<DisplayTextHook>(f.size());
    for (int i = 0; i < f.size(); ++i)
        hookByIndex[i] = hooks.value(f.at(i).name.toUpper());
}

MemTable::MemTable(const QString& name, QObject* parent) : QObject(parent), d(std::make_unique<Impl>())
{
    d->name = name;
    setObjectName(name);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
MemTable::~MemTable() = default;

// --- guards and events ----------------------------------------------------------

void MemTable::requireActive() const
{
    if (!d->active)
        raise(QStringLiteral("A tabela %1 não está aberta.").arg(d->tableName()));
}

int MemTable::requireField(const QString& field) const
{
    const int index = d->indexOf(field);
    if (index < 0)
        raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(field, d->tableName()));
    return index;
}

void MemTable::postPending()
{
    if (d->state == State::Edit || d->state == State::Insert)
        post();
}

void MemTable::notifyAfterOpen()
{
    // The callback runs before the signal, so slots see whatever the callback changed.
    if (onAfterOpen)
        onAfterOpen(*this);
    emit afterOpen();
}

void MemTable::notifyAfterScroll()
{
    // Any number of moves inside a bulk edit leaves just this flag, which releaseHeld turns into
    // one event.
    if (d->held.depth > 0) {
        d->held.scroll = true;
        return;
    }
    if (onAfterScroll)
        onAfterScroll(*this);
    emit afterScroll();
}

// During a bulk edit every change of the rows shown is told as one reset:
// announced before the first such change, reported at the end.
void MemTable::notifyAboutToReset()
{
    if (d->held.depth > 0) {
        if (d->held.reset)
            return;
        // Marked before the signal goes out, so later row changes in the same bulk edit do not
        // announce a second reset.
        d->held.reset = true;
    }
    emit aboutToReset();
}

void MemTable::notifyReset()
{
    // Inside a bulk edit the closing signal is left to releaseHeld, which pairs it with the one
    // aboutToReset.
    if (d->held.depth == 0)
        emit layoutReset();
}

void MemTable::notifyAboutToInsertRow(int visibleRow)
{
    // Rows coming or going shift the row numbers after them, so in a bulk edit they are folded
    // into the reset instead of being told one by one.
    if (d->held.depth > 0)
        notifyAboutToReset();
    else
        emit aboutToInsertRow(visibleRow);
}

void MemTable::notifyRowInserted(int visibleRow)
{
    if (d->held.depth == 0)
        emit rowInserted(visibleRow);
}

void MemTable::notifyAboutToRemoveRow(int visibleRow)
{
    if (d->held.depth > 0)
        notifyAboutToReset();
    else
        emit aboutToRemoveRow(visibleRow);
}

void MemTable::notifyRowRemoved(int visibleRow)
{
    if (d->held.depth == 0)
        emit rowRemoved(visibleRow);
}

void MemTable::notifyRowChanged(int visibleRow)
{
    Impl::Held& h = d->held;
    if (h.depth == 0) {
        emit rowsChanged(visibleRow, visibleRow);
        return;
    }
    // The pending reset makes views read everything again, so single rows no longer matter.
    if (h.reset)
        return;
    // Keeps one span around all changed rows: changes to rows 7, 3 and 5 are reported as 3 to 7,
    // with the untouched rows between included. A negative first means no row has changed yet.
    h.first = h.first < 0 ? visibleRow : std::min(h.first, visibleRow);
    h.last = std::max(h.last, visibleRow);
}

// --- bulk edits -------------------------------------------------------------------

void MemTable::bulkEdit(const std::function<void()>& edits)
{
    // A counter rather than a flag, so a nested call ends without releasing what the outer one
    // still holds back.
    ++d->held.depth;
    try {
        edits();
    } catch (...) {
        if (--d->held.depth == 0) {
            // The views must hear the end of what they were told began; the
            // caller hears the edit's own failure, not a listener's.
            try {
                releaseHeld();
            } catch (...) {
            }
        }
        throw;
    }
    if (--d->held.depth == 0)
        releaseHeld();
}

bool MemTable::inBulkEdit() const
{
    return d->held.depth > 0;
}

void MemTable::releaseHeld()
{
    // Taken as a copy and cleared before any signal, so a listener that edits the table or starts
    // another bulk edit begins with a clean record. The depth is already 0 here, which is what
    // lets notifyAfterScroll go through below.
    const Impl::Held h = d->held;
    d->held = {};
    if (h.reset)
        emit layoutReset();
    else if (h.first >= 0)
        emit rowsChanged(h.first, h.last);
    // Comes after the row report, so scroll listeners find the views already up to date.
    if (h.scroll)
        notifyAfterScroll();
}

// --- structure ----------------------------------------------------------------

void MemTable::setDeclaredFields(const QList<FieldDef>& fields)
{
    // The layout of an open table cannot change under its rows.
    if (d->active)
        close();
    notifyAboutToReset();
    d->declared = fields;
    d->hasDeclared = !fields.isEmpty();
    // The column map described the old rows; left in place it would misplace the cells of new
    // ones.
    d->columnOf.clear();
    d->rebuildHooks();
    notifyReset();
}

const QList<FieldDef>& MemTable::declaredFields() const
{
    return d->declared;
}
bool MemTable::hasDeclaredFields() const
{
    return d->hasDeclared;
}
const QList<FieldDef>& MemTable::fields() const
{
    return d->fields();
}
int MemTable::fieldCount() const
{
    return int(d->fields().size());
}
int MemTable::fieldIndex(const QString& name) const
{
    return d->indexOf(name);
}
bool MemTable::hasField(const QString& name) const
{
    return d->indexOf(name) >= 0;
}
FieldDef& MemTable::fieldDef(const QString& name)
{
    // The reference points into the current field list and is good only until the fields are
    // replaced. Changes made through it send no signal.
    return d->fields()[requireField(name)];
}

// --- opening --------------------------------------------------------------------

void MemTable::createDataSet()
{
    // Checked before the reset is announced, so a failure leaves both the table and its views as
    // they were.
    if (d->fields().isEmpty())
        raise(QStringLiteral("A tabela %1 não tem campos declarados.").arg(d->tableName()));
    notifyAboutToReset();
    d->buffer.clear();
    d->editRow = -1;
    d->rows.clear();
    d->columnOf.clear();
    d->active = true;
    d->state = State::Browse;
    d->visible.invalidate();
    d->pos = -1;
    d->bof = d->eof = true;
    notifyReset();
    notifyAfterOpen();
    notifyAfterScroll();
}

namespace {

// The rows a reload replaces are freed away from the screen's thread when
// there are many (each cell's text is a block of its own): the operator
// waits for the new board, not for the old one to go. The cells hold only
// values whose sharing is thread-safe; what is still shared with the
// screen (a label's text) stays alive through its count.
void releaseRows(QList<QVariantList>&& rows)
{
    constexpr int kManyRows = 2000;
    // Rows still shared with a packet are not freed by clearing this list, it only drops its hold
    // on them, so a thread would gain nothing.
    if (rows.size() < kManyRows || !rows.isDetached()) {
        rows.clear();
        return;
    }
    QThreadPool::globalInstance()->start([old = std::move(rows)]() mutable { old.clear(); });
}

// A declared text field holds at most its size: the packet's values fit when
// the packet's field is no wider, or (width unknown or wider) none is longer.
bool valuesFit(const FieldDef& declared, const FieldDef& source, const QList<QVariantList>& rows, int column)
{
    if (declared.type != FieldType::Text || declared.size <= 0)
        return true;
    // The widths alone can settle it: a source of 20 fits a declared 30 without looking at a
    // single row.
    if (source.size > 0 && source.size <= declared.size)
        return true;
    for (const QVariantList& row : rows)
        if (column < row.size() && row.at(column).typeId() == QMetaType::QString
            && static_cast<const QString*>(row.at(column).constData())->size() > declared.size)
            return false;
    return true;
}

} // namespace

// Everything that can be refused is worked out in local variables first; the table is touched only
// after the last check, so a packet that raises an error leaves the old rows, fields and position
// in place.
void MemTable::loadPacket(const DataPacket& packet)
{
    QList<FieldDef> newFields;
    QList<QVariantList> newRows;
    QList<int> newColumns;
    if (d->hasDeclared) {
        const QList<FieldDef>& decl = d->declared;
        // Entry i is the packet column that feeds declared field i. Declared A, B over a packet
        // with B, A gives 1, 0, which becomes the column map if the rows can be shared.
        QList<int> source(decl.size());
        // The counts must match too: a packet with an extra column has wider rows than the table,
        // so it takes the map even when the first columns line up.
        bool sameOrder = decl.size() == packet.fieldCount();
        QList<bool> convert(decl.size()), cut(decl.size());
        bool sameForm = true;
        for (int i = 0; i < decl.size(); ++i) {
            const int s = packet.fieldIndex(decl.at(i).name);
            if (s < 0)
                raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(decl.at(i).name, d->tableName()));
            source[i] = s;
            sameOrder = sameOrder && s == i;
            convert[i] = packet.fields().at(s).type != decl.at(i).type;
            cut[i] = !convert.at(i) && !valuesFit(decl.at(i), packet.fields().at(s), packet.rows(), s);
            sameForm = sameForm && !convert.at(i) && !cut.at(i);
        }
        if (sameForm) {
            // Every value already in its field's form: the rows are shared as
            // they are, in the packet's order of fields, and nothing is copied.
            newRows = packet.rows();
            if (!sameOrder)
                newColumns = source;
        } else {
            const QList<QVariantList>& in = packet.rows();
            newRows.reserve(in.size());
            for (const QVariantList& src : in) {
                QVariantList row(decl.size());
                for (int i = 0; i < decl.size(); ++i) {
                    const int s = source.at(i);
                    // A row shorter than the packet's field list leaves the cell an invalid
                    // QVariant.
                    if (s >= src.size())
                        continue;
                    if (!convert.at(i) && !cut.at(i)) {
                        row[i] = src.at(s);
                        continue;
                    }
                    try {
                        row[i] = convert.at(i) ? DataPacket::coerce(src.at(s), decl.at(i).type) : src.at(s);
                    } catch (const EDataSetError& e) {
                        raise(QStringLiteral("Campo '%1' de %2: %3").arg(decl.at(i).name, d->tableName(), e.message()));
                    }
                    // Measured after the conversion, so text made from another type is cut as
                    // well. With size 10, a text of 14 characters keeps its first 10.
                    const int size = decl.at(i).size;
                    if (decl.at(i).type == FieldType::Text && size > 0 && row.at(i).typeId() == QMetaType::QString
                        && static_cast<const QString*>(row.at(i).constData())->size() > size)
                        row[i] = row.at(i).toString().left(size);
                }
                newRows.append(std::move(row));
            }
        }
    } else {
        newFields = packet.fields();
        // Labels and visibility set on a field survive a reload of the same field.
        for (FieldDef& f : newFields) {
            // This branch has no declared fields, so the index found refers to packetFields. An
            // earlier label or width only fills a gap, while the earlier visibility replaces the
            // packet's.
            const int old = d->indexOf(f.name);
            if (old < 0)
                continue;
            const FieldDef& o = d->packetFields.at(old);
            if (f.displayLabel.isEmpty())
                f.displayLabel = o.displayLabel;
            f.visible = o.visible;
            if (f.displayWidth == 0)
                f.displayWidth = o.displayWidth;
        }
        newRows = packet.rows();
    }

    // A filter in force must still name a field of the new layout; check
    // before anything is replaced.
    int newFilterIndex = -1;
    if (d->hasFilterExpr) {
        const QList<FieldDef>& f = d->hasDeclared ? d->declared : newFields;
        for (int i = 0; i < f.size() && newFilterIndex < 0; ++i)
            if (f.at(i).name.compare(d->filterField, Qt::CaseInsensitive) == 0)
                newFilterIndex = i;
        // A filter that is switched off may name a missing field; the index then stays -1.
        if (newFilterIndex < 0 && d->filtered)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(d->filterField, d->tableName()));
    }

    notifyAboutToReset();
    // An edit in progress is dropped, not posted: its row is about to be replaced.
    d->buffer.clear();
    d->editRow = -1;
    if (!d->hasDeclared)
        d->packetFields = std::move(newFields);
    releaseRows(std::exchange(d->rows, std::move(newRows)));
    d->columnOf = std::move(newColumns);
    d->storedWidth = packet.fieldCount();
    // Must be set before the count below, which depends on the rows the filter lets through.
    d->filterFieldIndex = newFilterIndex;
    d->visible.invalidate();
    d->active = true;
    d->state = State::Browse;
    d->rebuildHooks();
    const int n = d->count();
    d->pos = n > 0 ? 0 : -1;
    d->bof = true;
    d->eof = n == 0;
    notifyReset();
    notifyAfterOpen();
    notifyAfterScroll();
}

bool MemTable::sharesRowsOf(const DataPacket& packet) const
{
    // Compares the addresses of the list storage, not the values: Qt's implicit sharing keeps one
    // block until a side is changed. An empty table answers false.
    return !d->rows.isEmpty() && d->rows.constData() == packet.rows().constData();
}

void MemTable::setData(const QVariant& packetVariant)
{
    loadPacket(DataPacket::fromVariant(packetVariant));
}

DataPacket MemTable::packet() const
{
    // No map means the stored columns already follow the table's fields, so the rows go out as
    // they are.
    if (d->columnOf.isEmpty())
        return DataPacket(d->fields(), d->rows);
    // Rows kept in a loaded packet's layout go out in the table's own.
    QList<QVariantList> rows;
    rows.reserve(d->rows.size());
    for (const QVariantList& stored : d->rows) {
        QVariantList row;
        row.reserve(d->fields().size());
        for (int f = 0; f < d->fields().size(); ++f)
            row.append(d->cell(stored, f));
        rows.append(std::move(row));
    }
    return DataPacket(d->fields(), std::move(rows));
}

void MemTable::loadFromFile(const QString& path)
{
    loadPacket(DataPacket::loadFromFile(path));
}

void MemTable::saveToFile(const QString& path) const
{
    packet().saveToFile(path);
}

void MemTable::open()
{
    if (d->active)
        return;
    if (d->fields().isEmpty())
        raise(QStringLiteral("A tabela %1 não tem pacote de dados nem campos declarados.").arg(d->tableName()));
    int filterIndex = d->filterFieldIndex;
    if (d->hasFilterExpr) {
        // Looked up again because the fields may have changed since the index was stored.
        filterIndex = d->indexOf(d->filterField);
        if (filterIndex < 0 && d->filtered)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(d->filterField, d->tableName()));
    }
    notifyAboutToReset();
    d->filterFieldIndex = filterIndex;
    d->active = true;
    d->state = State::Browse;
    d->visible.invalidate();
    const int n = d->count();
    d->pos = n > 0 ? 0 : -1;
    d->bof = true;
    d->eof = n == 0;
    notifyReset();
    notifyAfterOpen();
    notifyAfterScroll();
}

void MemTable::close()
{
    // Nothing open and nothing kept: return without bothering the views with a reset.
    if (!d->active && d->rows.isEmpty())
        return;
    notifyAboutToReset();
    d->buffer.clear();
    d->editRow = -1;
    d->rows.clear();
    d->columnOf.clear();
    // Declared fields stay, so open() can start the table again empty; after a packet's fields are
    // cleared, open() raises an error until new ones arrive.
    if (!d->hasDeclared)
        d->packetFields.clear();
    d->rebuildHooks();
    d->active = false;
    d->state = State::Inactive;
    d->visible.invalidate();
    d->pos = -1;
    d->bof = d->eof = true;
    notifyReset();
}

bool MemTable::active() const
{
    return d->active;
}
MemTable::State MemTable::state() const
{
    return d->state;
}

// --- for views --------------------------------------------------------------------

int MemTable::currentRowIndex() const
{
    // The row being inserted has no index among the stored rows yet.
    if (d->state == State::Insert)
        return -1;
    // The position counts visible rows only. With a filter letting through rows 2, 5 and 9,
    // position 1 gives row 5.
    return d->allIndex(d->pos);
}

int MemTable::visibleRowIndex(int visibleRow) const
{
    return d->allIndex(visibleRow);
}

int MemTable::currentVisibleRow() const
{
    return d->active ? d->pos : -1;
}

QVariant MemTable::rowValue(int allRowIndex, int fieldIndex) const
{
    if (allRowIndex < 0 || allRowIndex >= d->rows.size() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    // The row under edit is read from the buffer, so views show its new values before they are
    // posted.
    if (d->state == State::Edit && allRowIndex == d->editRow)
        return d->cell(d->buffer, fieldIndex);
    return d->cell(d->rows.at(allRowIndex), fieldIndex);
}

QString MemTable::rowDisplayText(int allRowIndex, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    const QVariant v = rowValue(allRowIndex, fieldIndex);
    // The hook gets the raw value and its text is used as it comes; the default text depends on
    // the field's type.
    if (fieldIndex < d->hookByIndex.size() && d->hookByIndex.at(fieldIndex))
        return d->hookByIndex.at(fieldIndex)(*this, v);
    return storedValueText(v, d->fields().at(fieldIndex).type);
}

} // namespace platform
