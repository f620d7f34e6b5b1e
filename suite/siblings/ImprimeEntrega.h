#pragma once
// Pkg_Kbn07102's delivery printing: the slip's bytes, in the configured code
// page and with its printer control bytes as they are, sent to the port:
//
//   "host:port"      a network printer (raw TCP, usually 9100)
//   "/dev/..."       a printer device (USB or serial) or a named pipe; never a
//                    regular file
//   "cups:QUEUE"     a CUPS queue, through `lp -o raw`
//
// True when the printer took every byte (a network printer acknowledged
// them, a serial line sent them); false on any failure (refused,
// unreachable, stalled, closed mid-slip, device gone, unknown port form).
// Never waits longer than kPrazoMs in all.
#include <QByteArray>
#include <QString>

namespace Pkg_Kbn07102 {

inline constexpr int kPrazoMs = 5000;

bool ImprimeEntrega(const QString& porta, const QString& tipoImpressora, const QString& texto, const QString& nrPedido);

// The same, for bytes already in the printer's code page.
bool enviaParaPorta(const QString& porta, const QByteArray& bytes, const QString& titulo);

} // namespace Pkg_Kbn07102
