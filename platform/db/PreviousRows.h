#pragma once
// The rows of a statement's previous open, walked along with the new ones,
// the same on every product's reader: a row the statement returns again
// unchanged is shared with the previous result (nothing is made, and the
// board on screen, which holds those rows, costs no second copy). After r new
// rows in a row, the next row is looked for where they would end had they
// changed in place, then where they would end had they been added, then a
// window ahead; when most rows have changed the walk stops looking. A new
// row still takes, cell by cell, the values it shares with the previous row
// at its place (like()).
#include "platform/DataPacket.h"

#include <QList>
#include <QVariantList>

namespace platform::db {

// Row: how the reader names the new row (its cursor, its place in a block).
// SameRow: bool(const Row&, const QVariantList& old), every cell alike; the
// walk has checked the old row's width already.
template <typename Row, typename SameRow>
class PreviousRows {
public:
    PreviousRows(const QList<QVariantList>* rows, qsizetype width, SameRow same)
        : m_rows(rows), m_width(width), m_same(std::move(same))
    {
    }

    // The previous row equal to the new one; null when none (then like() is
    // the previous row at its place, if any).
    const QVariantList* match(const Row& row)
    {
        m_like = nullptr;
        if (!m_rows)
            return nullptr;
        if (!m_off) {
            const qsizetype inPlace = m_next + m_run;
            if (const QVariantList* old = sameAt(row, inPlace))
                return old;
            if (const QVariantList* old = sameAt(row, m_run > 0 ? m_next : m_next + 1))
                return old;
            if (m_run > 0)
                for (qsizetype at = m_next + 1; at < m_next + kWindow; ++at)
                    if (at != inPlace)
                        if (const QVariantList* old = sameAt(row, at))
                            return old;
            // Judged over the rows seen so far: mostly changed, stop looking.
            if (++m_missed >= kWindow && m_missed > m_found)
                m_off = true;
        }
        const qsizetype at = m_next + m_run++;
        if (at < m_rows->size() && m_rows->at(at).size() == m_width)
            m_like = &m_rows->at(at);
        return nullptr;
    }

    const QVariantList* like() const { return m_like; }

private:
    const QVariantList* sameAt(const Row& row, qsizetype at)
    {
        if (at >= m_rows->size())
            return nullptr;
        const QVariantList& old = m_rows->at(at);
        if (old.size() != m_width || !m_same(row, old))
            return nullptr;
        m_next = at + 1;
        m_run = 0;
        ++m_found;
        return &old;
    }

    static constexpr qsizetype kWindow = 64;
    const QList<QVariantList>* m_rows;
    qsizetype m_width;
    SameRow m_same;
    const QVariantList* m_like = nullptr;
    qsizetype m_next = 0; // previous row the walk expects next
    qsizetype m_run = 0;  // new rows since the last one found
    int m_found = 0, m_missed = 0;
    bool m_off = false;
};

// Whether the previous open's fields are the new ones (then its rows may be shared).
inline bool sameFields(const QList<FieldDef>& a, const QList<FieldDef>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].size != b[i].size)
            return false;
    return true;
}

} // namespace platform::db
