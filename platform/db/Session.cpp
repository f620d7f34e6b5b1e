/*
 * Finds a column by name and reads its text from the first row; the name is looked up first, so a
 * missing column raises even when there are no rows.
 */
#include "platform/db/Session.h"

#include "platform/Exceptions.h"

namespace platform::db {

QString firstTextOf(const QList<FieldDef>& fields, const QList<QVariantList>& rows, const QString& column,
                    const QString& statementName)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return rows.isEmpty() || rows.first().at(i).isNull() ? QString() : rows.first().at(i).toString();
    throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado.").arg(statementName, column));
}

} // namespace platform::db
