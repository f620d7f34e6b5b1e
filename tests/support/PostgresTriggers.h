#pragma once
// The SQLite triggers the tests make a statement fail with ("CREATE TRIGGER n
// BEFORE UPDATE [OF c] ON t [WHEN …] BEGIN SELECT RAISE(ABORT, 'text'); END",
// "DROP TRIGGER [IF EXISTS] n") in PostgreSQL's form: the statements to run
// in its place, in order. Any other statement stands as it is. A trigger
// goes with the function it calls, so dropping it needs no table name.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testpg {

inline QStringList postgresTrigger(const QString& sql)
{
    static const QRegularExpression create(
        QStringLiteral(R"(^\s*CREATE TRIGGER (\w+) BEFORE UPDATE( OF \w+)? ON (\w+)(?: WHEN (.+?))?\s+BEGIN SELECT )"
                       R"(RAISE\(ABORT, '([^']*)'\); END\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression drop(QStringLiteral(R"(^\s*DROP TRIGGER (?:IF EXISTS )?(\w+)\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = create.match(sql); m.hasMatch()) {
        const QString name = m.captured(1);
        const QString when = m.captured(4).isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(m.captured(4));
        return {QStringLiteral("CREATE OR REPLACE FUNCTION %1_F() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$BEGIN RAISE EXCEPTION '%2'; END$$")
                    .arg(name, m.captured(5)),
                QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE%2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION %1_F()")
                    .arg(name, m.captured(2), m.captured(3), when)};
    }
    if (const auto m = drop.match(sql); m.hasMatch())
        return {QStringLiteral("DROP FUNCTION IF EXISTS %1_F() CASCADE").arg(m.captured(1))};
    return {sql};
}

} // namespace testpg
