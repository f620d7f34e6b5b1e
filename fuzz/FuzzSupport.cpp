/*
 * Sets up the process once for the fuzz targets and holds their small input helpers. The first
 * start() builds the Qt application, silences the dialogs and points the host at a temporary
 * folder; later calls return at once. hostFolder() goes through start(), so the folder is never
 * handed out before the host uses it.
 */
#include "fuzz/FuzzSupport.h"

#include "contracts/Presenter.h"
#include "platform/HostPaths.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Fuzz {

namespace {

class SilentPresenter : public Support::Presenter {
public:
    bool showMessage(const Support::MessageRequest&) override { return false; }
};

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QByteArray bytes(const uint8_t* data, size_t size)
{
    // The result points into the caller's buffer and must not outlive it.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

void broken(const char* target, const QString& what)
{
    std::fprintf(stderr, "%s: %s\n", target, what.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

void start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Set before the application object exists, since Qt reads its environment while starting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    Support::setPresenter(std::make_shared<SilentPresenter>());
    platform::setHostExecutableOverride(scratch().path(), QStringLiteral("ZelHost"));
}

QString hostFolder()
{
    start();
    return scratch().path();
}

QList<QByteArray> pieces(const QByteArray& input, char separator, int parts)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    // The last piece keeps any further separators: "a,b,c" in 2 parts gives "a" and "b,c". Empty
    // input still gives one empty piece, so at(0) is valid.
    while (int(out.size()) < parts - 1) {
        const qsizetype at = input.indexOf(separator, from);
        if (at < 0)
            break;
        out << input.mid(from, at - from);
        from = at + 1;
    }
    out << input.mid(from);
    return out;
}

} // namespace Fuzz
