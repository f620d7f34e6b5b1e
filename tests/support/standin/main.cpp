// CourierStandIn: the Loggi web service, the routing integrator and the
// store's messaging gateway on this machine, for trying the courier buttons
// and the customer notices by hand. Prints every request and its answer (the
// Loggi key masked, the gateway's token never printed).
//
//   CourierStandIn [--loggi-port 8089] [--integrador-port 8090] [--mensagens-port 8091] [--recusa]
#include "tests/support/CourierStandIn.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Reads the options, starts three servers that share the refusal flag, and serves them all from
// one event loop. It returns 2 for bad arguments and 1 when a server is not listening.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    quint16 loggiPort = 8089;
    quint16 integradorPort = 8090;
    quint16 mensagensPort = 8091;
    bool recusa = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The value is taken with ++i, so the loop does not read it as an option. A port option
        // that comes last, with no value, falls through to the usage text. Text that is not a
        // number from 0 to 65535 becomes 0, which asks for any free port.
        if (args[i] == QLatin1String("--loggi-port") && i + 1 < args.size())
            loggiPort = quint16(args[++i].toUShort());
        else if (args[i] == QLatin1String("--integrador-port") && i + 1 < args.size())
            integradorPort = quint16(args[++i].toUShort());
        else if (args[i] == QLatin1String("--mensagens-port") && i + 1 < args.size())
            mensagensPort = quint16(args[++i].toUShort());
        else if (args[i] == QLatin1String("--recusa"))
            recusa = true;
        else {
            std::fprintf(
                stderr, "Uso: CourierStandIn [--loggi-port N] [--integrador-port N] [--mensagens-port N] [--recusa]\n");
            return 2;
        }
    }

    // Builds one printer per server. The returned lambda keeps only the label's pointer, which is
    // valid for the whole run because the callers pass string literals.
    const auto mostra = [](const char* quem) {
        return [quem](const RecordingHttpServer::Received& r, const RecordingHttpServer::Answer& a) {
            std::printf("[%s] %s\n", quem, CourierStandIn::describe(r, a).toUtf8().constData());
            // Flushed after each exchange, so the lines appear at once even when the output goes
            // to a pipe or a file.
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
    RecordingHttpServer mensagens(nullptr, mensagensPort);
    mensagens.responder = [recusa](const RecordingHttpServer::Received& r) {
        return CourierStandIn::mensagens(r, recusa);
    };
    mensagens.onExchange = mostra("mensagens");
    // All three must be listening before the addresses are printed; the first that is not ends the
    // program with its own error text.
    for (const RecordingHttpServer* s : {&loggi, &integrador, &mensagens}) {
        if (!s->listening()) {
            std::fprintf(stderr, "CourierStandIn: %s\n", s->errorString().toUtf8().constData());
            return 1;
        }
    }
    std::printf("Loggi em %s, roteirizador em %s, mensagens em %s%s\n",
                loggi.httpUrl(QStringLiteral("/loggi/")).toUtf8().constData(),
                integrador.httpUrl(QStringLiteral("/roteirizador/")).toUtf8().constData(),
                mensagens.httpUrl(QStringLiteral("/mensagens")).toUtf8().constData(), recusa ? " (recusando)" : "");
    std::fflush(stdout);
    // The servers are locals of main and are served by this loop, so they answer until it returns.
    return app.exec();
}
