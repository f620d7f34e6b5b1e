#pragma once
// A raw-TCP printer on 127.0.0.1 (what port 9100 of a receipt printer does),
// on a thread of its own, taking one connection:
//   Prints   keeps every byte until the sender closes;
//   Stalls   takes the connection and never reads (paper out);
//   HangsUp  reads a few bytes and closes (switched off mid-slip).
// The last two keep a small receive window, so that a slip of some size
// cannot vanish into the printer's socket buffer.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

class PrinterPeer {
public:
    enum class Behaviour { Prints, Stalls, HangsUp };

    explicit PrinterPeer(Behaviour behaviour = Behaviour::Prints);
    ~PrinterPeer();
    PrinterPeer(const PrinterPeer&) = delete;
    PrinterPeer& operator=(const PrinterPeer&) = delete;

    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // What arrived, once the sender has closed (waits for it).
    QByteArray received();

private:
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    quint16 m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
};
