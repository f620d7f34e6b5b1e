// The filter of an in-memory table: its expression and the rows it lets through.
#include "MemTablePrivate.h"

#include <algorithm>

namespace platform {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Compares by text, exact and case-sensitive: a stored boolean true matches 'True' but not 'true'.
// Strings in text fields are compared in place; other values go through storedValueText(), which
// turns null into empty text.
bool matches(const QVariant& v, FieldType type, const QString& value)
{
    if ((type == FieldType::Text || type == FieldType::Memo) && v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData()) == value;
    return storedValueText(v, type) == value;
}

} // namespace

// Reads the text once from left to right. out is cleared first and may hold part of a result when
// false is returned, so it counts only on true.
bool parseFilter(const QString& text, ParsedFilter& out)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    out = {};
    // In brackets the name may hold blanks or signs that the plain form refuses; it ends at the
    // first closing bracket. Empty brackets are refused.
    if (i < n && text.at(i) == u'[') {
        const qsizetype close = text.indexOf(u']', i + 1);
        if (close < 0 || close == i + 1)
            return false;
        out.field = text.mid(i + 1, close - i - 1);
        i = close + 1;
    } else {
        if (i >= n || !isIdentStart(text.at(i)))
            return false;
        const qsizetype start = i;
        while (i < n && isIdentChar(text.at(i)))
            ++i;
        out.field = text.mid(start, i - start);
    }
    skipBlanks();
    if (i >= n || text.at(i) != u'=')
        return false;
    ++i;
    skipBlanks();
    if (i >= n || text.at(i) != u'\'')
        return false;
    ++i;
    bool closed = false;
    while (i < n) {
        const QChar c = text.at(i++);
        if (c == u'\'') {
            // Two quotes in a row stand for one in the value: 'a''b' gives a'b. A single one ends
            // the literal.
            if (i < n && text.at(i) == u'\'') {
                out.value += u'\'';
                ++i;
                continue;
            }
            closed = true;
            break;
        }
        out.value += c;
    }
    if (!closed)
        return false;
    skipBlanks();
    return i == n;
}

// --- FilterIndex -------------------------------------------------------------

void FilterIndex::build(const QList<QVariantList>& rows, int column, FieldType type, const QString& value)
{
    m_rows.clear();
    // Without a column nothing passes, yet the index counts as built, so the rows aren't searched
    // again. Going through them in order keeps the list ascending, which the binary search in
    // positionOf() needs.
    if (column >= 0)
        for (int r = 0; r < rows.size(); ++r)
            if (column < rows.at(r).size() && matches(rows.at(r).at(column), type, value))
                m_rows.append(r);
    m_built = true;
    ++m_builds;
}

int FilterIndex::positionOf(int all) const
{
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), all);
    // The bound is the first entry not below the wanted index. In 1, 4, 7 a search for 4 gives
    // position 1, while 5 lands on 7 and gives -1.
    return (it != m_rows.cend() && *it == all) ? int(it - m_rows.cbegin()) : -1;
}

void FilterIndex::removeAt(int position)
{
    if (position >= 0 && position < m_rows.size())
        m_rows.removeAt(position);
}

void FilterIndex::shiftAfter(int all)
{
    for (int& r : m_rows)
        if (r >= all)
            --r;
}

// --- the table's view of it ------------------------------------------------------

bool MemTable::Impl::passesFilter(const QVariantList& row) const
{
    const int f = filterFieldIndex;
    // Must agree with build(), which also lets nothing through here: post() relies on this answer
    // to keep the index up to date without a rebuild.
    if (f < 0)
        return false;
    const int c = column(f);
    return c < row.size() && matches(row.at(c), fields().at(f).type, filterValue);
}

const FilterIndex& MemTable::Impl::visibleRows() const
{
    // Built on first use after invalidate(); the member is mutable so that const readers such as
    // count() can do this.
    if (!visible.built())
        visible.build(rows, filterFieldIndex >= 0 ? column(filterFieldIndex) : -1,
                      filterFieldIndex >= 0 ? fields().at(filterFieldIndex).type : FieldType::Text, filterValue);
    return visible;
}

int MemTable::Impl::count() const
{
    if (!active)
        return 0;
    return filterOn() ? int(visibleRows().rows().size()) : int(rows.size());
}

int MemTable::Impl::allIndex(int visiblePos) const
{
    if (visiblePos < 0 || visiblePos >= count())
        return -1;
    return filterOn() ? visibleRows().rows().at(visiblePos) : visiblePos;
}

int MemTable::Impl::positionOf(int all) const
{
    if (all < 0 || all >= rows.size())
        return -1;
    return filterOn() ? visibleRows().positionOf(all) : all;
}

void MemTable::Impl::refilter(int previousAll)
{
    visible.invalidate();
    const int n = count();
    const int p = positionOf(previousAll);
    // With all-row index 4 current before, a new list 2, 4, 9 gives pos 1; a list 2, 9 gives pos
    // 0.
    pos = p >= 0 ? p : (n > 0 ? 0 : -1);
    bof = pos <= 0;
    eof = n == 0;
}

// --- MemTable ------------------------------------------------------------------------

void MemTable::setFilter(const QString& expression)
{
    if (expression == d->filterText)
        return;
    // The checks that raise for a bad expression come before the first member is changed, so the
    // former filter stays in place.
    ParsedFilter parsed;
    const bool empty = expression.trimmed().isEmpty();
    if (!empty && !parseFilter(expression, parsed))
        raise(QStringLiteral("Expressão de filtro inválida em %1: %2").arg(d->tableName(), expression));
    int index = -1;
    if (!empty) {
        index = d->indexOf(parsed.field);
        // An unknown field is an error just while the filter is in force; otherwise -1 is stored
        // and setFiltered() looks the name up again.
        if (index < 0 && d->active && d->filtered)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(parsed.field, d->tableName()));
    }
    const bool applies = d->active && d->filtered;
    if (applies)
        postPending();
    // Taken after posting, which can move pos, and before the filter changes, since the same
    // position can mean another row under the new one.
    const int previousAll = d->allIndex(d->pos);
    if (applies)
        notifyAboutToReset();
    d->filterText = expression;
    d->hasFilterExpr = !empty;
    d->filterField = parsed.field;
    d->filterValue = parsed.value;
    d->filterFieldIndex = index;
    d->visible.invalidate();
    if (!applies)
        return;
    d->refilter(previousAll);
    notifyReset();
    notifyAfterScroll();
}

QString MemTable::filter() const
{
    return d->filterText;
}

void MemTable::setFiltered(bool on)
{
    if (on == d->filtered)
        return;
    if (on && d->active && d->hasFilterExpr) {
        d->filterFieldIndex = d->indexOf(d->filterField);
        if (d->filterFieldIndex < 0)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(d->filterField, d->tableName()));
    }
    if (d->active)
        postPending();
    const int previousAll = d->allIndex(d->pos);
    const bool changesRows = d->active && d->hasFilterExpr;
    if (changesRows)
        notifyAboutToReset();
    d->filtered = on;
    if (!changesRows)
        return;
    d->refilter(previousAll);
    notifyReset();
    notifyAfterScroll();
}

bool MemTable::filtered() const
{
    return d->filtered;
}

int MemTable::filterIndexBuilds() const
{
    return d->visible.builds();
}

QString MemTable::quoted(const QString& value)
{
    // The counterpart of the value part of parseFilter(): a'b becomes 'a''b'.
    QString out = value;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

} // namespace platform
