#pragma once
// What opening a query reads: the statement with its parameters, and which
// source column feeds each field of the result.
#include "platform/DataPacket.h"

#include <QList>
#include <QString>

namespace platform {

class Connection;
class ParamSet;

struct QueryRequest {
    Connection& connection;
    const QString& name;
    const QString& sql;
    const ParamSet& params;
    const QList<FieldDef>& persistent;
    // The result of the previous open of the same statement, when the query
    // keeps it: a row read again unchanged is taken from it, not made anew.
    const QList<FieldDef>* previousFields = nullptr;
    const QList<QVariantList>* previousRows = nullptr;
};

// Every column as it comes, or the persistent fields (renamed through
// origin) at their own types; a persistent field no column feeds is an
// error naming it. source[i] is the column of out[i].
void mapResultFields(const QList<FieldDef>& columns, const QList<FieldDef>& persistent, const QString& queryName,
                     QList<FieldDef>& out, QList<int>& source);

// A select list may name one column twice; its later copies become NAME_1,
// NAME_2, … (skipping names the list already holds).
QList<FieldDef> withUniqueNames(QList<FieldDef> columns);
// mapResultFields over columns already given unique names.
void mapUniqueResultFields(const QList<FieldDef>& columns, const QList<FieldDef>& persistent, const QString& queryName,
                           QList<FieldDef>& out, QList<int>& source);

} // namespace platform
