#pragma once
// The short sound a store may want when new orders reach the board: the
// store's own file, played by the system's player in a process of its own,
// so the screen never waits for it.
#include <QString>

namespace NewOrderSound {

// The first of the players this machine has (PipeWire's, PulseAudio's, ALSA's);
// empty when it has none.
QString tocador();

// Starts playing the file and returns at once; false when there is no player
// or the file is not there (a missing sound never stops the board).
bool toca(const QString& arquivo);

} // namespace NewOrderSound
