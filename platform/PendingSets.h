#pragma once
#include "platform/db/SqlParameters.h"

#include <QList>

#include <utility>

namespace platform {

// The parameter sets gathered for one array. Sets gathered before the
// connection's last transaction ended, and never run, belong to a call that
// failed half-way: they are dropped, never sent with the next call's.
class PendingSets {
public:
    void add(const ParamSet& params, quint64 transactionsEnded)
    {
        if (m_transactionsEnded != transactionsEnded)
            m_sets.clear();
        m_transactionsEnded = transactionsEnded;
        m_sets.append(params);
    }
    qsizetype count(quint64 transactionsEnded) const
    {
        return m_transactionsEnded == transactionsEnded ? m_sets.size() : 0;
    }
    QList<ParamSet> take(quint64 transactionsEnded)
    {
        QList<ParamSet> sets = std::exchange(m_sets, {});
        return m_transactionsEnded == transactionsEnded ? sets : QList<ParamSet>{};
    }

private:
    QList<ParamSet> m_sets;
    quint64 m_transactionsEnded = 0;
};

} // namespace platform
