#pragma once
// The store's messaging gateway, off the screen's thread: messages handed in
// are kept in a small queue on disk, sent one at a time by a worker thread
// (an HTTPS POST with the store's token), dropped from the queue once the
// gateway took them, and tried again while it is down. A message is sent at
// most once: its key (branch, register, sale, delivery number) goes with it
// for the gateway to drop a repeat, and a key already sent or queued is not
// queued again. Nothing here ever reaches the operator; the integration log
// records each send and each failure (never the token).
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>

struct MensagemAoCliente {
    QString chave;    // "<branch>-<register>-<sale>-<delivery>"
    QString telefone; // the customer's mobile number, as the store keeps it
    QString texto;    // the wording, its fields filled in
    QDateTime criada; // when it was queued (a message too old is dropped)
};

struct GatewayDeMensagens {
    QString url;                      // https://… (http only to this machine, for trials)
    QString token;                    // sent as "Authorization: Bearer …"; never logged
    QString arquivoFila;              // the queue on disk
    int maximoNaFila = 500;           // beyond it the oldest go
    int horasNaFila = 24;             // older than this a message is no news
    int segundosEntreTentativas = 30; // while the gateway is down
    int segundosPorEnvio = 5;         // one POST's bound (the screen's close waits at most this)
};

class MessageOutboxWorker;

class MessageOutbox : public QObject {
    Q_OBJECT
public:
    // Starts the worker, which loads what the queue file holds and sends it.
    explicit MessageOutbox(const GatewayDeMensagens& gateway, QObject* parent = nullptr);
    // Stops the worker; what was not sent stays in the file for the next start.
    ~MessageOutbox() override;

    // Hands messages to the worker and returns at once.
    void envia(const QList<MensagemAoCliente>& mensagens);

    // For tests: how many the queue file holds now, and the keys sent so far.
    static int naFila(const QString& arquivoFila);

private:
    QThread m_thread;
    MessageOutboxWorker* m_worker = nullptr;
};
