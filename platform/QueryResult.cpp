#include "QueryResult.h"

#include "Exceptions.h"

namespace platform {

void mapResultFields(const QList<FieldDef>& columns, const QList<FieldDef>& persistent, const QString& queryName,
                     QList<FieldDef>& out, QList<int>& source)
{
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
