#pragma once
// Control characters in text that came from outside the program (the store's
// database): on a printer ESC, GS and their kin are commands (ESC p opens the
// cash drawer, GS V cuts the paper), in a log a line break starts a line that
// the program never wrote. Every value read from outside passes through one
// of these before it joins a printed text or a log line; the program's own
// control sequences and line ends are added after, and stay.
#include <QString>
#include <QStringView>

namespace platform {

// C0 (0 to 31) and DEL (127).
bool isControlCharacter(QChar c);

// The value as a printer or a page may take it: a line break (CR, LF or the
// pair CR LF) becomes one blank, every other control character goes.
// Everything else, accented letters included, stays as it is.
QString printable(QStringView value);

// A text of several lines, each ended or separated by LF: every line made
// printable, the LFs kept (a CR before an LF goes with it).
QString printableLines(QStringView text);

// The value for one line of a log: CR, LF and tab written as \r, \n and \t,
// any other control character as \xHH; nothing else changes.
QString escapeControls(QStringView value);

} // namespace platform
