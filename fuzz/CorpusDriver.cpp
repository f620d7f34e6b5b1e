// Feeds every file of the given corpus folders once to the target's entry
// function: the corpus runs as an ordinary test, without clang or libFuzzer.
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    int fed = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            QFile f(folder.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
                return 1;
            }
            const QByteArray input = f.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(f.fileName()));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
            ++fed;
        }
    }
    if (fed == 0) {
        std::fprintf(stderr, "no corpus file found\n");
        return 1;
    }
    std::fprintf(stderr, "%d inputs handled\n", fed);
    return 0;
}
