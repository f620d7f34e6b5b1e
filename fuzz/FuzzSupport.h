#pragma once
// What every fuzz target shares: the input as text, a check that stops the
// run on a broken promise, the Qt application some readers need, a scratch
// host folder, and dialogs that draw nothing.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// The input bytes as they arrive (no copy kept).
QByteArray bytes(const uint8_t* data, size_t size);
// The input as text: UTF-8, malformed sequences replaced.
QString text(const uint8_t* data, size_t size);

// A promise of the code under test that the input broke: prints and aborts,
// so that libFuzzer keeps the input and the corpus run fails.
[[noreturn]] void broken(const char* target, const QString& what);
inline void require(bool kept, const char* target, const QString& what)
{
    if (!kept)
        broken(target, what);
}

// A QCoreApplication for the life of the process, with messages and waits
// going nowhere; the host folder is a scratch folder of its own.
void start();
QString hostFolder();

// Splits the input at the first occurrences of separator into at most `parts` pieces.
QList<QByteArray> pieces(const QByteArray& input, char separator, int parts);

} // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
