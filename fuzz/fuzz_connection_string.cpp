// The connection-string parser: any text is understood or refused with
// EDatabaseError, and the text scrubbed for messages keeps no credential pair.
#include "fuzz/FuzzSupport.h"

#include "platform/ConnectionString.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    const QString text = Fuzz::text(data, size);
    ConnectionSpec spec;
    try {
        spec = parseConnectionString(text);
    } catch (const EDatabaseError&) {
        return 0;
    }
    productName(spec.product);
    sqliteFileOfOdbc(spec.databaseName);
    qodbcDatabaseName(spec.databaseName);
    odbcBraced(spec.databaseName);

    static const QRegularExpression pair(QStringLiteral(R"(\b(?:PWD|Password)\s*=\s*[^\s;])"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString scrubbed = scrubCredentials(text, spec.userName, spec.password);
    Fuzz::require(!pair.match(scrubbed).hasMatch(), "connection_string",
                  QStringLiteral("a password pair is left in \"%1\"").arg(scrubbed));
    return 0;
}
