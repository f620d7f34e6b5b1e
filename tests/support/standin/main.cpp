// CourierStandIn: the Loggi web service and the routing integrator on this
// machine, for trying the courier buttons by hand. Prints every request and
// its answer (the Loggi key masked).
//
//   CourierStandIn [--loggi-port 8089] [--integrador-port 8090] [--recusa]
#include "tests/support/CourierStandIn.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Runs both servers on one event loop until the application quits. Exit code 2 means a bad command
// line and 1 means a server could not listen; otherwise the event loop's own code is returned.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    quint16 loggiPort = 8089;
    quint16 integradorPort = 8090;
    bool recusa = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The bound check makes a port option in last place, with no value after it, fall through
        // to the usage message. toUShort gives 0 for text that is not a number or does not fit 16
        // bits, so 70000 becomes port 0.
        if (args[i] == QLatin1String("--loggi-port") && i + 1 < args.size())
            loggiPort = quint16(args[++i].toUShort());
        else if (args[i] == QLatin1String("--integrador-port") && i + 1 < args.size())
            integradorPort = quint16(args[++i].toUShort());
        else if (args[i] == QLatin1String("--recusa"))
            recusa = true;
        else {
            std::fprintf(stderr, "Uso: CourierStandIn [--loggi-port N] [--integrador-port N] [--recusa]\n");
            return 2;
        }
    }

    const auto mostra = [](const char* quem) {
        // The label pointer is captured by value because the returned lambda outlives this call;
        // the labels passed below are string literals, which last for the whole run.
        return [quem](const RecordingHttpServer::Received& r, const RecordingHttpServer::Answer& a) {
            std::printf("[%s] %s\n", quem, CourierStandIn::describe(r, a).toUtf8().constData());
            // Flushing shows each exchange at once even when output goes to a pipe or file, where
            // stdout is normally buffered in blocks.
            std::fflush(stdout);
        };
    };
    RecordingHttpServer loggi(nullptr, loggiPort);
    loggi.responder = [recusa](const RecordingHttpServer::Received& r) { return CourierStandIn::loggi(r, recusa); };
    loggi.onExchange = mostra("loggi");
    RecordingHttpServer integrador(nullptr, integradorPort);
    integrador.responder = [recusa](const RecordingHttpServer::Received& r) {
        return CourierStandIn::integrador(r, recusa);
    };
    integrador.onExchange = mostra("roteirizador");
    // Both servers are checked before the addresses are printed, so one occupied port ends the
    // program instead of leaving half of it running.
    for (const RecordingHttpServer* s : {&loggi, &integrador}) {
        if (!s->listening()) {
            std::fprintf(stderr, "CourierStandIn: %s\n", s->errorString().toUtf8().constData());
            return 1;
        }
    }
    std::printf("Loggi em %s, roteirizador em %s%s\n", loggi.httpUrl(QStringLiteral("/loggi/")).toUtf8().constData(),
                integrador.httpUrl(QStringLiteral("/roteirizador/")).toUtf8().constData(), recusa ? " (recusando)" : "");
    std::fflush(stdout);
    return app.exec();
}
