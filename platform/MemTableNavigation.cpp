// Moving over the rows an in-memory table shows, and finding one.
#include "MemTablePrivate.h"

#include <algorithm>

namespace platform {

// Posting comes before count() here and in the other moves, because a posted row can join or leave
// the shown rows and change n.
void MemTable::first()
{
    requireActive();
    postPending();
    const int n = d->count();
    d->pos = n > 0 ? 0 : -1;
    d->bof = true;
    d->eof = n == 0;
    notifyAfterScroll();
}

void MemTable::last()
{
    requireActive();
    postPending();
    const int n = d->count();
    // An empty table gives -1, the mark for no current row.
    d->pos = n - 1;
    d->eof = true;
    d->bof = n == 0;
    notifyAfterScroll();
}

void MemTable::next()
{
    requireActive();
    postPending();
    const int n = d->count();
    if (d->pos + 1 < n) {
        ++d->pos;
        d->bof = d->eof = false;
        notifyAfterScroll();
    } else {
        // At the end pos stays put and no scroll is reported; just the flags change. With 3 rows,
        // a loop until eof() sees positions 0, 1, 2, and the third next() ends it.
        d->eof = true;
        d->bof = n == 0;
    }
}

void MemTable::prior()
{
    requireActive();
    postPending();
    const int n = d->count();
    if (d->pos > 0) {
        --d->pos;
        d->bof = d->eof = false;
        notifyAfterScroll();
    } else {
        d->bof = true;
        d->eof = n == 0;
    }
}

bool MemTable::eof() const
{
    // A closed or empty table counts as at its end whatever the flag says, so a loop that tests
    // eof() first doesn't start.
    return !d->active || d->eof || d->count() == 0;
}
bool MemTable::bof() const
{
    return !d->active || d->bof || d->count() == 0;
}
bool MemTable::isEmpty() const
{
    return d->count() == 0;
}
int MemTable::recordCount() const
{
    return d->count();
}
int MemTable::allRowCount() const
{
    return int(d->rows.size());
}
int MemTable::recNo() const
{
    return d->active && d->pos >= 0 ? d->pos + 1 : 0;
}

void MemTable::setRecNo(int recNo)
{
    requireActive();
    postPending();
    const int n = d->count();
    // Numbers out of range go to the nearest row: with 5 rows, 9 gives pos 4 and 0 gives pos 0.
    d->pos = n > 0 ? std::clamp(recNo, 1, n) - 1 : -1;
    d->bof = d->eof = n == 0;
    notifyAfterScroll();
}

QString MemTable::savePosition() const
{
    // Keeps the record number, not the row: once rows before it were added or removed, the number
    // leads to another one.
    return QString::number(recNo());
}

void MemTable::restorePosition(const QString& position)
{
    requireActive();
    bool ok = false;
    const int wanted = position.trimmed().toInt(&ok);
    if (ok && wanted <= 0) {
        first(); // saved on an empty table: no row to return to
        return;
    }
    // A saved 7 with 5 rows left goes to last(), which also sets eof; the clamp in setRecNo()
    // would leave it clear.
    if (!ok || wanted > d->count()) {
        last(); // the row is gone
        return;
    }
    setRecNo(wanted);
}

// Turns the wanted values into keys once, then tests the shown rows from the top and makes the
// first match current. Without a match, pos stays where posting left it. An empty field list
// matches the first shown row.
bool MemTable::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    requireActive();
    if (fields.size() != values.size())
        raise(QStringLiteral("Localização em %1: número de campos e de valores diferente.").arg(d->tableName()));
    postPending();

    struct Key {
        int field;
        FieldType type;
        QVariant typed; // value in the field's stored form (non-text fields)
        QString text;   // for text fields
        bool null;
    };
    QList<Key> keys;
    keys.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const int f = d->indexOf(fields.at(i));
        if (f < 0)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(fields.at(i), d->tableName()));
        Key k{f, d->fields().at(f).type, {}, {}, isNullValue(values.at(i))};
        if (k.type == FieldType::Text || k.type == FieldType::Memo) {
            k.text = values.at(i).toString();
        } else if (!k.null) {
            try {
                k.typed = DataPacket::coerce(values.at(i), k.type);
            } catch (const EDataSetError&) {
                return false; // a value the field can never hold
            }
            // Coercion can itself give null; the key then looks for null cells.
            k.null = isNullValue(k.typed);
        }
        keys.append(k);
    }
    const Qt::CaseSensitivity cs = options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(PartialKey);

    const int n = d->count();
    for (int p = 0; p < n; ++p) {
        const QVariantList& row = d->rows.at(d->allIndex(p));
        bool match = true;
        for (const Key& k : keys) {
            const QVariant v = d->cell(row, k.field);
            if (k.type == FieldType::Text || k.type == FieldType::Memo) {
                if (k.null) {
                    // For text a null key finds null and empty cells alike; for other types it
                    // matches null alone.
                    match = isNullValue(v) || v.toString().isEmpty();
                } else {
                    const QString s = v.toString();
                    match = partial ? s.startsWith(k.text, cs) : s.compare(k.text, cs) == 0;
                }
            } else if (k.null) {
                match = isNullValue(v);
            } else if (isNullValue(v)) {
                match = false;
            } else {
                // The cell goes through the same coercion as the key, so both are compared in one
                // form.
                match = DataPacket::coerce(v, k.type) == k.typed;
            }
            if (!match)
                break;
        }
        if (match) {
            d->pos = p;
            d->bof = d->eof = false;
            notifyAfterScroll();
            return true;
        }
    }
    return false;
}

} // namespace platform
