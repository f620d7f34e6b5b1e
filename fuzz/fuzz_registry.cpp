// The registry reader (an INI file standing for the machine registry): any
// file content opens the key or not and reads a text or nothing.
#include "fuzz/FuzzSupport.h"

#include "contracts/Support.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::start();
    // A file name of its own per input: QSettings keeps what it read of a file.
    static int run = 0;
    const QString path = QDir(Fuzz::hostFolder()).filePath(QStringLiteral("REGISTRO-%1.INI").arg(++run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            Fuzz::broken("registry", file.errorString());
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    qputenv("DELIVERY_REGISTRY", path.toLocal8Bit());
    {
        Srv_registro::TRegistry registry;
        for (const QString& key : {Srv_registro::_sSiteWebCliKey(), QStringLiteral("SOFTWARE"), QStringLiteral("\\")}) {
            if (!registry.OpenKey(key, false))
                continue;
            for (const char* name : {"IpSrvQrm", "ipsrvqrm", "", "a/b"}) {
                registry.ValueExists(QLatin1String(name));
                registry.ReadString(QLatin1String(name));
            }
            registry.CloseKey();
        }
    }
    QFile::remove(path);
    return 0;
}
