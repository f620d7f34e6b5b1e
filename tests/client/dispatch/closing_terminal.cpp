// One store terminal for the two-terminal closing test: a delivery screen of
// its own (its own host folder and log, the database of DELIVERY_CONNECTION)
// that closes one delivery as F3's confirmation does, the NSU code asked for
// every card payment. The keypad answers with this terminal's code; at its
// first prompt it waits until the other terminal is prompted too, so that
// both operators are asked for the same payment at the same moment.
//
//   client_dispatch_closing_terminal <host folder> <barrier folder> <terminal> <NSU code> <delivery>
//
// Prints each message the screen showed as "kind|text|detail" on a line and
// exits 0, or 1 when the closing raised.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "contracts/Presenter.h"
#include "contracts/Siblings.h"
#include "platform/HostPaths.h"
#include "server/Srv_trk04510.h"
#include "suite/host/ParametrosDemo.h"
#include "tests/support/ScriptedPresenter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

void linha(const QString& texto)
{
    std::printf("%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

// Both terminals at their first prompt, or ten seconds gone.
void esperaOOutro(const QString& barreira, const QString& terminal)
{
    QFile(barreira + QLatin1Char('/') + terminal).open(QIODevice::WriteOnly);
    const QDeadlineTimer prazo(10000);
    while (QDir(barreira).entryList(QDir::Files).size() < 2 && !prazo.hasExpired())
        QThread::msleep(5);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s <host folder> <barrier folder> <terminal> <NSU code> <delivery>\n", argv[0]);
        return 3;
    }
    const QString pastaHost = args.at(1), barreira = args.at(2), terminal = args.at(3), codigo = args.at(4);

    platform::setHostExecutableOverride(pastaHost, QStringLiteral("ZelHost"));
    ParametrosDemo::pacote(
        {{QStringLiteral("IDUTILTEF"), QStringLiteral("N")}, {QStringLiteral("IDSOLICITANSU"), QStringLiteral("S")}})
        .saveToFile(pastaHost + QLatin1Char('/') + ParametrosDemo::nomeArquivo());
    auto presenter = std::make_shared<ScriptedPresenter>();
    Support::setPresenter(presenter);
    Siblings::resetAll();
    int perguntas = 0;
    Siblings::TecladoNumerico = [&](QString& valor, const QString&, const QString&, const QString&, int, int, int, int,
                                    int, int) {
        if (perguntas++ == 0)
            esperaOOutro(barreira, terminal);
        valor = codigo;
        return true;
    };

    int saida = 0;
    try {
        frmControleSaidaEnt = new TfrmControleSaidaEnt(nullptr);
        frmControleSaidaEnt->InicializaForm({}, -1);
        frmControleSaidaEnt->FecharPedidosDLV(args.at(5));
    } catch (const std::exception& erro) {
        linha(QStringLiteral("raised|") + QString::fromUtf8(erro.what()));
        saida = 1;
    }
    for (const Support::MessageRequest& m : presenter->messages)
        linha(QStringLiteral("%1|%2|%3").arg(m.tipo).arg(m.texto, m.detalhe));
    delete frmControleSaidaEnt;
    frmControleSaidaEnt = nullptr;
    delete rdmControlEntradaSaida;
    rdmControlEntradaSaida = nullptr;
    return saida;
}
