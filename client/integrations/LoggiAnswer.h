#pragma once
// What the operator sees of a Loggi answer: a message box lays out its whole
// detail text before it appears (a 1 MB answer took 9 s, 50 MB never came),
// so it gets at most a screenful; the rest is said to be cut, and the whole
// answer goes to the integration log when it is not too large for it.
#include <QString>

namespace LoggiAnswer {

inline constexpr int kLinhas = 20;
inline constexpr int kColunas = 100;
inline constexpr qsizetype kMaximoNoLog = 1024 * 1024;

struct Trecho {
    QString texto; // at most kLinhas lines of at most kColunas characters
    bool cortado = false;
};

// Longer lines are wrapped at kColunas; control characters become blanks.
Trecho paraATela(const QString& resposta);

// The message's detail text for the answer. A cut answer is written whole to
// the integration log first (when it fits kMaximoNoLog), and the detail ends
// with a note saying so; a log that cannot be written is said, not raised.
QString detalhe(const QString& resposta, const QString& nrComanda);

} // namespace LoggiAnswer
