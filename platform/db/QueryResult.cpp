/*
 * Names the fields of a result and records which source column feeds each. Repeated column names
 * are made unique first, because persistent fields find their column by name, without regard to
 * case. Without persistent fields the columns pass straight through, each feeding itself.
 */
#include "platform/db/QueryResult.h"

#include "platform/Exceptions.h"

#include <QSet>

namespace platform {

namespace {

// Said plainly for names of ASCII letters (all of a statement's); any other
// name is taken as repeated and left to the full comparison below.
bool hasRepeatedName(const QList<FieldDef>& columns)
{
    for (const FieldDef& c : columns)
        for (const QChar ch : c.name)
            if (ch.unicode() >= 0x80)
                return true;
    for (qsizetype i = 1; i < columns.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (columns[i].name.compare(columns[j].name, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

// So that each field of the result and of its packet has a name of its own.
QList<FieldDef> withUniqueNames(QList<FieldDef> columns)
{
    if (!hasRepeatedName(columns))
        return columns;
    // Holds all the original names before any renaming, so a made-up name cannot clash with a
    // later column: ID, ID, ID_1 becomes ID, ID_2, ID_1.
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

void mapResultFields(const QList<FieldDef>& sourceColumns, const QList<FieldDef>& persistent, const QString& queryName,
                     QList<FieldDef>& out, QList<int>& source)
{
    mapUniqueResultFields(withUniqueNames(sourceColumns), persistent, queryName, out, source);
}

void mapUniqueResultFields(const QList<FieldDef>& columns, const QList<FieldDef>& persistent, const QString& queryName,
                           QList<FieldDef>& out, QList<int>& source)
{
    // Both outputs are emptied before the inputs are read, so out must not be the same list as
    // columns or persistent.
    out.clear();
    source.clear();
    if (persistent.isEmpty()) {
        out = columns;
        source.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            source << i;
        return;
    }
    out.reserve(persistent.size());
    source.reserve(persistent.size());
    for (const FieldDef& f : persistent) {
        const QString from = f.origin.isEmpty() ? f.name : f.origin;
        int found = -1;
        // With unique names the first match is the only one. Several persistent fields may share a
        // column.
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(from, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        // The throw leaves out and source filled up to the field before, so they are no use to the
        // caller then.
        if (found < 0)
            throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(queryName, from));
        FieldDef o = f;
        // A length has meaning for Text alone; sameFields also compares sizes.
        if (o.type != FieldType::Text)
            o.size = 0;
        out << o;
        source << found;
    }
}


} // namespace platform
