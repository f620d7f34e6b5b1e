#include "QueryResult.h"

#include "Exceptions.h"

#include <QSet>

namespace platform {

namespace {

// A select list may name one column twice; its later copies become NAME_1,
// NAME_2, … (skipping names the list already holds), so that each field of
// the result and of its packet has a name of its own.
QList<FieldDef> withUniqueNames(QList<FieldDef> columns)
{
    QSet<QString> taken;
    for (const FieldDef& c : columns)
        taken.insert(c.name.toUpper());
    QSet<QString> seen;
    for (FieldDef& c : columns) {
        if (!seen.contains(c.name.toUpper())) {
            seen.insert(c.name.toUpper());
            continue;
        }
        QString name;
        for (int n = 1;; ++n) {
            name = QStringLiteral("%1_%2").arg(c.name).arg(n);
            if (!taken.contains(name.toUpper()))
                break;
        }
        c.name = name;
        taken.insert(name.toUpper());
        seen.insert(name.toUpper());
    }
    return columns;
}

} // namespace

void mapResultFields(const QList<FieldDef>& sourceColumns, const QList<FieldDef>& persistent, const QString& queryName,
                     QList<FieldDef>& out, QList<int>& source)
{
    const QList<FieldDef> columns = withUniqueNames(sourceColumns);
    out.clear();
    source.clear();
    if (persistent.isEmpty()) {
        out = columns;
        for (int i = 0; i < columns.size(); ++i)
            source << i;
        return;
    }
    for (const FieldDef& f : persistent) {
        const QString from = f.origin.isEmpty() ? f.name : f.origin;
        int found = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(from, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        if (found < 0)
            throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(queryName, from));
        FieldDef o = f;
        if (o.type != FieldType::Text)
            o.size = 0;
        out << o;
        source << found;
    }
}


} // namespace platform
