// Number cut, connection set-up and error texts (unit Zel_vortane).
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/db/sqlite/SqliteBusyWait.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cmath>

namespace Zel_vortane {

// value*100 carries binary error (0.29*100 = 28.999999999999996): a scaled
// value within a relative hair of a whole number is that number, anything
// else is cut toward zero.
double Trunc2(double value)
{
    if (!std::isfinite(value))
        return value;
    const double scaled = value * 100.0;
    const double nearest = std::round(scaled);
    const double epsilon = 1e-9 * std::max(1.0, std::fabs(scaled));
    const double cents = std::fabs(scaled - nearest) <= epsilon ? nearest : std::trunc(scaled);
    return cents / 100.0 + 0.0; // + 0.0 turns -0 into 0
}

namespace {

// Turning a file to WAL needs it alone for a moment; SQLite answers "busy" at
// once (no busy handler: it could deadlock) while another terminal is in it.
// That happens only on the first opening of a file, so wait here the time a
// writer would wait. A file system that cannot do WAL keeps its mode.
void switchToWal(platform::Connection& connection)
{
    QElapsedTimer clock;
    clock.start();
    QSqlQuery q(connection.database());
    for (;;) {
        if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return;
        const QString code = q.lastError().nativeErrorCode();
        const bool busy = code == u"5" || code == u"6"; // SQLITE_BUSY, SQLITE_LOCKED
        if (!busy || clock.elapsed() > 5000)
            throw platform::EDatabaseError(connection.errorText(q.lastError()));
        QThread::msleep(20);
    }
}

} // namespace

// SQLite is shared by several terminals on one file: WAL lets readers go on
// while one writes (the connection itself makes a writer wait its turn for
// another instead of failing at once), and the schema's foreign keys are
// enforced only when asked. The other products need nothing: parameters
// travel typed.
void SetADODBSession(platform::Connection& connection)
{
    if (connection.product() != platform::DbProduct::SQLite)
        return;
    switchToWal(connection);
    connection.executeDirect(QStringLiteral("PRAGMA foreign_keys=ON"));
}

namespace {

// The database layer already keeps credentials out of its texts; an error
// from elsewhere might still quote the connection string, so the user and the
// password of the connection are masked here too.
QString masked(QString text, const platform::Connection& connection)
{
    platform::ConnectionSpec spec;
    try {
        spec = platform::parseConnectionString(connection.connectionString());
    } catch (const std::exception&) {
        return text;
    }
    return platform::scrubCredentials(text, spec.userName, spec.password);
}

QString databaseOf(platform::Connection& connection)
{
    QString name = connection.databaseDisplayName();
    if (name.isEmpty()) {
        try {
            name = platform::parseConnectionString(connection.connectionString()).displayName;
        } catch (const std::exception&) {
        }
    }
    return name;
}

} // namespace

// "<error text>\nBanco: <product> - <database>", then the extra text if any.
QString ADOExceptionMessage(const std::exception& error, platform::Connection& connection, const QString& extra)
{
    const auto* own = dynamic_cast<const platform::Exception*>(&error);
    QString text = own ? own->message() : QString::fromUtf8(error.what());
    // Another terminal kept the file busy: the operator needs only that, and to try again.
    if (text == platform::fileBusyText() || text == platform::fileBusyReadText())
        return text;
    text += QStringLiteral("\nBanco: %1").arg(platform::productName(connection.product()));
    const QString database = databaseOf(connection);
    if (!database.isEmpty())
        text += QStringLiteral(" - ") + database;
    if (!extra.isEmpty())
        text += QLatin1Char('\n') + extra;
    return masked(text, connection);
}

} // namespace Zel_vortane
