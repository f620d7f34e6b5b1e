/*
 * Keeps a persistent send queue on one worker thread. The public class only starts, feeds and
 * stops that thread; the queue, the sent keys and the timer are used there alone, through queued
 * calls, so they need no lock. New messages are filtered, trimmed to the bounds and saved, then
 * sent from the front until the queue is empty, an attempt fails or a stop is requested. After a
 * failure the timer resumes the sending. The file is rewritten when messages come in and after
 * each one is sent or refused, so a restart continues from there.
 */
#include "client/integrations/MessageOutbox.h"

#include "client/integrations/CourierIntegrations.h"
#include "contracts/Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <exception>

namespace {

// Keys sent are remembered this long (a departure's messages are queued once,
// right after it; a later repeat of the same key is a fault, not news).
constexpr int kHorasDeChavesEnviadas = 48;

// The time is stored in UTC, so a change of time zone between runs does not alter a message's age.
// The names must match those deJson reads.
QJsonObject paraJson(const MensagemAoCliente& m)
{
    return {{QStringLiteral("chave"), m.chave},
            {QStringLiteral("telefone"), m.telefone},
            {QStringLiteral("texto"), m.texto},
            {QStringLiteral("criada"), m.criada.toUTC().toString(Qt::ISODate)}};
}

// A missing text field becomes an empty string. A missing or unreadable date becomes an invalid
// time, which limita does not treat as too old.
MensagemAoCliente deJson(const QJsonObject& o)
{
    return {o.value(QStringLiteral("chave")).toString(), o.value(QStringLiteral("telefone")).toString(),
            o.value(QStringLiteral("texto")).toString(),
            QDateTime::fromString(o.value(QStringLiteral("criada")).toString(), Qt::ISODate).toLocalTime()};
}

// A 4xx answer but for time-out, too early and too many requests: the
// message itself is refused, not the gateway away.
bool recusaDefinitiva(const QString& motivo)
{
    // The status is taken from the wording of the failure, so this relies on "erro HTTP" standing
    // before it. "erro HTTP 404" gives true; "erro HTTP 429", "erro HTTP 503" and a failure
    // without a status give false and are retried.
    static const QRegularExpression http(QStringLiteral("erro HTTP (4\\d\\d)"));
    const auto m = http.match(motivo);
    if (!m.hasMatch())
        return false;
    const int status = m.captured(1).toInt();
    return status != 408 && status != 425 && status != 429;
}

void registra(const QString& texto)
{
    try {
        Cli_trk04510::LogRoteirizador(texto);
    } catch (...) {
        // The log is the only witness; a failing log must not stop the sending.
    }
}

} // namespace

class MessageOutboxWorker : public QObject {
public:
    explicit MessageOutboxWorker(const GatewayDeMensagens& g) : m_gateway(g) {}

    void inicia()
    {
        // Created here and not in the constructor, which runs on the caller's thread: a QTimer
        // must be started from the thread it belongs to.
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this]() { enviaFila(); });
        carrega();
        enviaFila();
    }

    void entra(const QList<MensagemAoCliente>& novas)
    {
        for (const MensagemAoCliente& m : novas) {
            // Messages are appended as the loop runs, so this also stops a key repeated within the
            // same batch.
            if (m_enviadas.contains(m.chave) || contemNaFila(m.chave))
                continue;
            m_fila.append(m);
        }
        limita();
        grava();
        // An active timer means the last attempt failed: new messages wait for the retry instead
        // of trying the gateway at once.
        if (!m_timer->isActive())
            enviaFila();
    }

private:
    bool contemNaFila(const QString& chave) const
    {
        for (const MensagemAoCliente& m : m_fila)
            if (m.chave == chave)
                return true;
        return false;
    }

    // The queue's bounds: too old, then too many (the oldest go first).
    void limita()
    {
        const QDateTime limite = QDateTime::currentDateTime().addSecs(-qint64(m_gateway.horasNaFila) * 3600);
        // Runs from the back so that removeAt does not shift entries still to be visited.
        for (qsizetype i = m_fila.size() - 1; i >= 0; --i)
            if (m_fila[i].criada.isValid() && m_fila[i].criada < limite) {
                registra(QStringLiteral("Mensagem ao cliente descartada (mais de %1 h na fila): %2")
                             .arg(m_gateway.horasNaFila)
                             .arg(m_fila[i].chave));
                m_fila.removeAt(i);
            }
        // New messages join at the end, so the first is the longest queued: with a maximum of 500
        // and 502 waiting, the first two go.
        while (m_fila.size() > m_gateway.maximoNaFila) {
            registra(QStringLiteral("Mensagem ao cliente descartada (fila cheia): %1").arg(m_fila.first().chave));
            m_fila.removeFirst();
        }
        const QDateTime antigas = QDateTime::currentDateTime().addSecs(-qint64(kHorasDeChavesEnviadas) * 3600);
        // erase returns the following entry, so the loop never steps from a removed one.
        for (auto it = m_enviadas.begin(); it != m_enviadas.end();)
            it = it.value() < antigas ? m_enviadas.erase(it) : std::next(it);
    }

    void carrega()
    {
        QFile f(m_gateway.arquivoFila);
        if (!f.open(QIODevice::ReadOnly))
            return;
        // Text that is not valid JSON yields an empty object, and the worker starts with an empty
        // queue, as it does without a file.
        const QJsonObject raiz = QJsonDocument::fromJson(f.readAll()).object();
        for (const QJsonValue& v : raiz.value(QStringLiteral("fila")).toArray())
            m_fila.append(deJson(v.toObject()));
        const QJsonObject enviadas = raiz.value(QStringLiteral("enviadas")).toObject();
        for (auto it = enviadas.begin(); it != enviadas.end(); ++it)
            m_enviadas.insert(it.key(), QDateTime::fromString(it.value().toString(), Qt::ISODate).toLocalTime());
        limita();
    }

    // Written whole to a new file that then takes the old one's place: a
    // crash leaves the old queue or the new one, never half of one.
    void grava()
    {
        QJsonArray fila;
        for (const MensagemAoCliente& m : m_fila)
            fila.append(paraJson(m));
        QJsonObject enviadas;
        for (auto it = m_enviadas.begin(); it != m_enviadas.end(); ++it)
            enviadas.insert(it.key(), it.value().toUTC().toString(Qt::ISODate));
        // QSaveFile does not create missing folders.
        QDir().mkpath(QFileInfo(m_gateway.arquivoFila).absolutePath());
        QSaveFile f(m_gateway.arquivoFila);
        // commit runs only if opening and writing succeeded; without it the old file stays. A
        // failure is just logged, and sending goes on from memory.
        if (!f.open(QIODevice::WriteOnly)
            || f.write(
                   QJsonDocument(QJsonObject{{QStringLiteral("fila"), fila}, {QStringLiteral("enviadas"), enviadas}})
                       .toJson(QJsonDocument::Compact))
                   < 0
            || !f.commit())
            registra(QStringLiteral("Fila de mensagens ao cliente não gravada em %1: %2")
                         .arg(QDir::toNativeSeparators(m_gateway.arquivoFila), f.errorString()));
    }

    // Sends strictly in order: a message that keeps failing holds back those behind it. Each POST
    // blocks this thread, so batches handed in meanwhile are taken only after the loop ends.
    void enviaFila()
    {
        // A stop request takes effect here, between two messages.
        while (!m_fila.isEmpty() && !QThread::currentThread()->isInterruptionRequested()) {
            // A copy, because the entry is removed from the queue while its key is still needed.
            const MensagemAoCliente m = m_fila.first();
            const QString corpo = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("chave"), m.chave},
                                                                              {QStringLiteral("telefone"), m.telefone},
                                                                              {QStringLiteral("mensagem"), m.texto}})
                                                        .toJson(QJsonDocument::Compact));
            // The gateway drops a repeat of a key it has taken.
            QString cabecalhos = QStringLiteral("Idempotency-Key: ") + m.chave;
            if (!m_gateway.token.isEmpty())
                cabecalhos += QStringLiteral("\r\nAuthorization: Bearer ") + m_gateway.token;
            // For the log only: user info, query and fragment may carry credentials. The POST uses
            // the full address.
            const QString destino = QUrl(m_gateway.url)
                                        .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                        .toString();
            try {
                Zel_requisicaohttp::RequisicaoHTTPS(m_gateway.url, corpo, QStringLiteral("POST"), cabecalhos,
                                                    QString::number(m_gateway.segundosPorEnvio), QString(),
                                                    QStringLiteral("json"));
            } catch (const std::exception& erro) {
                const QString motivo = QString::fromUtf8(erro.what());
                if (recusaDefinitiva(motivo)) {
                    // The gateway refused this message itself: sent again, it would be refused again.
                    registra(QStringLiteral("Mensagem ao cliente %1 recusada por %2 e descartada: %3")
                                 .arg(m.chave, destino, motivo));
                    // The key is not added to m_enviadas, so the same key handed in later is
                    // queued again.
                    m_fila.removeFirst();
                    grava();
                    continue;
                }
                registra(QStringLiteral("Mensagem ao cliente %1 não enviada a %2: %3; nova tentativa em %4 s")
                             .arg(m.chave, destino, motivo)
                             .arg(m_gateway.segundosEntreTentativas));
                // The message stays at the front and the file is already current. With 30 s the
                // timer gets 30000 ms.
                m_timer->start(m_gateway.segundosEntreTentativas * 1000);
                return;
            }
            registra(QStringLiteral("Mensagem ao cliente %1 enviada a %2").arg(m.chave, destino));
            m_fila.removeFirst();
            // Recorded before grava, so the removal and the sent key reach the file in one write.
            // A crash before that write means the message is sent again under the same key.
            m_enviadas.insert(m.chave, QDateTime::currentDateTime());
            grava();
        }
    }

    GatewayDeMensagens m_gateway;
    QList<MensagemAoCliente> m_fila;
    // Key to time of sending; saved with the queue and pruned by limita.
    QHash<QString, QDateTime> m_enviadas;
    QTimer* m_timer = nullptr;
};

MessageOutbox::MessageOutbox(const GatewayDeMensagens& gateway, QObject* parent) : QObject(parent)
{
    qRegisterMetaType<QList<MensagemAoCliente>>();
    // Created without a parent, since Qt does not move an object that has one to another thread.
    m_worker = new MessageOutboxWorker(gateway);
    m_worker->moveToThread(&m_thread);
    // Lets the worker and its timer be destroyed on their own thread as it finishes.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("MensagensAoCliente"));
    m_thread.start();
    // Queued, so loading and the first sends run on the worker's thread and the constructor does
    // not wait for them.
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker]() { w->inicia(); }, Qt::QueuedConnection);
}

MessageOutbox::~MessageOutbox()
{
    // The interruption comes first: quit alone would act only after the sending loop had gone
    // through the queue. wait then keeps m_thread from being destroyed while it runs.
    m_thread.requestInterruption();
    m_thread.quit();
    // A POST under way ends within its own bound; what it did not finish stays queued.
    m_thread.wait();
}

void MessageOutbox::envia(const QList<MensagemAoCliente>& mensagens)
{
    if (mensagens.isEmpty())
        return;
    // The list is captured by value, so the caller's own may go away before the worker reads it.
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker, mensagens]() { w->entra(mensagens); }, Qt::QueuedConnection);
}

// Counts what the file holds, not the worker's memory; a file that is missing or cannot be read
// counts as 0.
int MessageOutbox::naFila(const QString& arquivoFila)
{
    QFile f(arquivoFila);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("fila")).toArray().size());
}
