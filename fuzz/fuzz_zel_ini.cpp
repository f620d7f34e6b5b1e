// The ZEL.INI readers (the connection setting and the HTTP CA file): any file
// content gives a text, nothing or the refusal to start, and the connection
// string read is parsed or refused as the data service would.
#include "fuzz/FuzzSupport.h"

#include "contracts/Support.h"
#include "platform/ConnectionString.h"
#include "platform/Exceptions.h"
#include "suite/support/HttpTransport.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    qunsetenv("DELIVERY_CONNECTION");
    qunsetenv("DELIVERY_HTTP_CA_FILE");
    QFile ini(QDir(Fuzz::hostFolder()).filePath(QStringLiteral("ZEL.INI")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fuzz::broken("zel_ini", ini.errorString());
    ini.write(reinterpret_cast<const char*>(data), qint64(size));
    ini.close();

    try {
        platform::parseConnectionString(Geralzel::_GetStringConexZel(QString()));
    } catch (const platform::EDatabaseError&) {
    }
    Support::Http::extraCaFile();
    return 0;
}
