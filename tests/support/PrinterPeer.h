#pragma once
// A raw-TCP printer on 127.0.0.1 (what port 9100 of a receipt printer does),
// on a thread of its own, taking one connection:
//   Prints   keeps every byte until the sender closes;
//   Stalls   takes the connection and never reads (paper out);
//   HangsUp  reads a few bytes and closes (switched off mid-slip).
// The last two keep a small receive window, so that a slip of some size
// cannot vanish into the printer's socket buffer.
#include "tests/support/LoopbackListener.h"

#include <QByteArray>
#include <QString>


class PrinterPeer {
public:
    enum class Behaviour { Prints, Stalls, HangsUp };

    explicit PrinterPeer(Behaviour behaviour = Behaviour::Prints);

    quint16 port() const { return m_socket.port(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    // What arrived, once the sender has closed (waits for it).
    QByteArray received();

private:
    QByteArray m_received;
    LoopbackListener m_socket; // last: its thread ends before the rest goes
};
