// Editing an in-memory table: edit, append, post, cancel, delete, empty.
#include "MemTablePrivate.h"

#include <algorithm>

namespace platform {

// Works on a copy of the current row. The stored row stays as it was until post() writes the
// buffer back, so cancel() has nothing to undo there.
void MemTable::edit()
{
    requireActive();
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (d->count() == 0) {
        append(); // editing an empty table inserts, as the platform does
        return;
    }
    d->editRow = d->allIndex(d->pos);
    d->buffer = d->rows.at(d->editRow);
    // A stored row can be shorter than the row width; cell() reads its missing columns as null,
    // but the buffer needs a place for each.
    d->buffer.resize(d->rowWidth());
    d->state = State::Edit;
}

void MemTable::append()
{
    requireActive();
    postPending();
    d->buffer = QVariantList(d->rowWidth());
    // The new row has no place in rows until post() puts it last. pos is left alone, so after
    // cancel() the former row is current again.
    d->editRow = -1;
    d->state = State::Insert;
    d->bof = d->eof = false;
    notifyAfterScroll();
}

void MemTable::post()
{
    if (d->state == State::Edit) {
        const int all = d->editRow;
        // The buffer is moved out and the state set back to Browse before listeners are told,
        // because value() reads the buffer in Edit state and they would find it empty.
        QVariantList row = std::move(d->buffer);
        d->buffer.clear();
        d->editRow = -1;
        d->state = State::Browse;
        if (!d->filterOn()) {
            d->rows[all] = std::move(row);
            notifyRowChanged(d->pos);
            return;
        }
        // The row was shown: it stays where it is while it passes, and only
        // leaves the list of shown rows when it no longer does.
        const int p = d->positionOf(all);
        if (p >= 0 && d->passesFilter(row)) {
            d->rows[all] = std::move(row);
            d->pos = p;
            notifyRowChanged(p);
            return;
        }
        // The row no longer passes the filter: the one that took its place is current.
        if (p >= 0)
            notifyAboutToRemoveRow(p);
        else
            notifyAboutToReset();
        d->rows[all] = std::move(row);
        if (p >= 0)
            d->visible.removeAt(p);
        else
            d->visible.invalidate();
        const int n = d->count();
        // The next shown row slides into the freed place. When the last of 5 leaves, pos 4 becomes
        // 3.
        d->pos = n == 0 ? -1 : std::min(d->pos, n - 1);
        d->bof = d->eof = n == 0;
        if (p >= 0)
            notifyRowRemoved(p);
        else
            notifyReset();
        notifyAfterScroll();
    } else if (d->state == State::Insert) {
        QVariantList row = std::move(d->buffer);
        d->buffer.clear();
        d->state = State::Browse;
        const int all = int(d->rows.size());
        if (!d->filterOn() || d->passesFilter(row)) {
            // Asked before the row is stored: with a filter on, count() builds the index from the
            // old rows, and the append below then adds the new one once.
            const int p = d->count();
            notifyAboutToInsertRow(p);
            d->rows.append(std::move(row));
            if (d->filterOn() && d->visible.built())
                d->visible.append(all);
            else
                d->visible.invalidate();
            d->pos = p;
            d->bof = d->eof = false;
            notifyRowInserted(p);
        } else {
            // Appended behind the filter: nothing shown changes.
            d->rows.append(std::move(row));
            const int n = d->count();
            d->pos = n == 0 ? -1 : std::clamp(d->pos, 0, n - 1);
            d->bof = d->eof = n == 0;
        }
        notifyAfterScroll();
    }
}

void MemTable::cancel()
{
    const State was = d->state;
    if (was != State::Edit && was != State::Insert)
        return;
    d->buffer.clear();
    d->editRow = -1;
    d->state = State::Browse;
    // A cancelled insert takes listeners from the new row's buffer back to the row at pos; a
    // cancelled edit was on that row all along.
    if (was == State::Insert)
        notifyAfterScroll();
}

void MemTable::remove()
{
    requireActive();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (d->count() == 0)
        raise(QStringLiteral("A tabela %1 está vazia.").arg(d->tableName()));
    const int p = d->pos;
    const int all = d->allIndex(p);
    notifyAboutToRemoveRow(p);
    d->rows.removeAt(all);
    if (d->filterOn() && d->visible.built()) {
        // With all-row indexes 1, 3, 6 shown, deleting position 1 leaves 1, 6, and the shift makes
        // that 1, 5.
        d->visible.removeAt(p);
        d->visible.shiftAfter(all);
    } else {
        d->visible.invalidate();
    }
    const int n = d->count();
    d->pos = n == 0 ? -1 : std::min(d->pos, n - 1);
    d->bof = d->pos <= 0;
    d->eof = n == 0;
    notifyRowRemoved(p);
    notifyAfterScroll();
}

void MemTable::emptyDataSet()
{
    requireActive();
    // Drops a pending edit rather than posting it; editRow would otherwise point into rows about
    // to be cleared.
    cancel();
    notifyAboutToReset();
    d->rows.clear();
    d->visible.invalidate();
    d->pos = -1;
    d->bof = d->eof = true;
    notifyReset();
    notifyAfterScroll();
}

void MemTable::setLogChanges(bool on)
{
    d->logChanges = on;
}
bool MemTable::logChanges() const
{
    return d->logChanges;
}

} // namespace platform
