// ZelHost: stands for the suite's application. It loads the module
// PKG_TRK04510 from its own folder, calls the entry CriaTelaTrk04510 and
// prints the result text the screen hands back.
//
//   ZelHost                          opens the screen (needs a display)
//   ZelHost --screenshot FILE.png    renders the loaded screen into FILE and leaves
//   ZelHost --write-params FILE [CAMPO=VALOR…]
//                                    writes a PARAMETROSZEL.CDS (demo row with overrides)
//   ZelHost --relatorio-entregadores [--de AAAA-MM-DD] [--ate AAAA-MM-DD] [--csv ARQUIVO]
//                                    prints the couriers' day-end report (no screen)
//   ZelHost --pedido-loggi NUMERO    hands the order to Loggi (no screen)
//   ZelHost --pedido-rot S|F NUMERO  reports the order ready (S) or finished (F) to the routing integrator
//   ZelHost --cria-demo              loads the demo store into the (empty) PostgreSQL database configured
//   ZelHost --help | --version       the usage, the screen's keys and the data folder; the version
#include "contracts/Presenter.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"
#include "suite/host/HostSetup.h"
#include "suite/host/IntegrationCommands.h"
#include "suite/host/ReportCommand.h"
#include "suite/host/ServerDemo.h"
#include "suite/siblings/SiblingPackages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibrary>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

using CriaTelaFn = void (*)(const QVariantList&, int, QVariantList&);

void diz(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

// What was asked for goes to standard output (--help, --version).
void responde(const QString& texto)
{
    std::fprintf(stdout, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The name the program was called by: "zelhost" for the installed link,
// "ZelHost" in a build folder.
QString nomeDoPrograma(int argc, char* argv[])
{
    const QString nome = argc > 0 && argv[0] ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    return nome.isEmpty() ? QStringLiteral("ZelHost") : nome;
}

QString uso(const QString& programa)
{
    return QStringLiteral("Uso: %1 [--screenshot ARQUIVO.png]\n"
                          "     %1 --write-params ARQUIVO [CAMPO=VALOR ...]\n"
                          "     %1 --relatorio-entregadores [--de AAAA-MM-DD] [--ate AAAA-MM-DD] [--csv ARQUIVO]\n"
                          "     %1 --pedido-loggi NUMERO | --pedido-rot S|F NUMERO\n"
                          "     %1 --cria-demo\n"
                          "     %1 --help | --version")
        .arg(programa);
}

QString ajuda(const QString& programa)
{
    return QStringLiteral("%1 abre a tela \"Controle de Entrega\" do sistema do restaurante: os pedidos de "
                          "entrega em aberto, a saída e a chegada dos entregadores e o fechamento das vendas.\n"
                          "\n%2\n\n"
                          "Opções:\n"
                          "  --screenshot ARQUIVO.png     grava a imagem da tela carregada e sai\n"
                          "  --write-params ARQUIVO       grava um PARAMETROSZEL.CDS (a linha de demonstração "
                          "com os CAMPO=VALOR dados)\n"
                          "  --relatorio-entregadores     imprime o relatório de entregadores (sem tela): do dia, "
                          "ou de --de a --ate (AAAA-MM-DD; --data um dia só); --csv ARQUIVO grava-o em CSV\n"
                          "  --pedido-loggi NUMERO        envia o pedido à Loggi\n"
                          "  --pedido-rot S|F NUMERO      informa ao roteirizador o pedido pronto (S) ou "
                          "finalizado (F)\n"
                          "  --cria-demo                  carrega a loja de demonstração no banco PostgreSQL "
                          "configurado (vazio)\n"
                          "  --help, -h                   mostra esta ajuda\n"
                          "  --version                    mostra a versão\n"
                          "\n"
                          "Teclas da tela:\n"
                          "  F1          menu fiscal (fora das edições Lumio e Zel NFC-e)\n"
                          "  F2          saída dos pedidos marcados com um entregador\n"
                          "  F3          chegada de uma entrega e fechamento das vendas\n"
                          "  F4          imprime a entrega do pedido atual\n"
                          "  F5, F6      filtra por região, por bairro\n"
                          "  F7          restaura o quadro\n"
                          "  F8          troca o entregador\n"
                          "  F9          relatório de entregadores do dia\n"
                          "  Esc, Alt+S  sai da tela")
        .arg(programa, uso(programa));
}

// Where the settings are read from (beside the host when they are there,
// else the data folder) and where the demo database, the logs and the
// reports are written (needs the application, which knows the executable's folder).
QString pastaDeDados()
{
    QStringList linhas;
    for (const char* nome : {"ZEL.INI", "PARAMETROSZEL.CDS", "REGISTRO.INI"})
        linhas << QStringLiteral("%1: %2").arg(
            QLatin1String(nome), QDir::toNativeSeparators(platform::hostSettingsFile(QLatin1String(nome))));
    linhas << QStringLiteral("Dados (Dados/demo.db, logs e relatórios): %1")
                  .arg(QDir::toNativeSeparators(platform::hostDataFolder()));
    return linhas.join(QLatin1Char('\n'));
}

bool temTela()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Unattended rendering: messages go to the console and questions get "Sim",
// so the exit's confirmation cannot hold the run.
class PresenterConsole : public Support::Presenter {
public:
    bool showMessage(const Support::MessageRequest& r) override
    {
        diz(QStringLiteral("[mensagem %1] %2%3")
                .arg(r.tipo)
                .arg(r.texto, r.detalhe.isEmpty() ? QString() : " - " + r.detalhe));
        return true;
    }
};

QWidget* telaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmControleSaidaEnt") && w->isVisible())
            return w;
    return nullptr;
}

// Waits for the screen (its show event has loaded the board by then), lets
// it paint, saves it and leaves through the exit button.
void agendaCaptura(const QString& arquivo, bool* salvo)
{
    auto* espera = new QTimer(qApp);
    espera->setInterval(100);
    QObject::connect(espera, &QTimer::timeout, [espera, arquivo, salvo]() {
        QWidget* tela = telaAberta();
        if (!tela)
            return;
        espera->stop();
        espera->deleteLater();
        QTimer::singleShot(300, tela, [tela, arquivo, salvo]() {
            *salvo = tela->grab().save(arquivo);
            if (!*salvo)
                diz(QStringLiteral("Não foi possível gravar a imagem em %1.").arg(arquivo));
            if (auto* sair = tela->findChild<QAbstractButton*>(QStringLiteral("btnSair")))
                sair->click();
        });
    });
    espera->start();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString programa = nomeDoPrograma(argc, argv);

    if (!args.isEmpty() && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        QCoreApplication app(argc, argv);
        responde(ajuda(programa) + QStringLiteral("\n\n") + pastaDeDados());
        return 0;
    }

    if (!args.isEmpty() && args[0] == QLatin1String("--version")) {
        responde(QStringLiteral("%1 %2").arg(programa, QStringLiteral(ZEL_VERSION)));
        return 0;
    }

    if (!args.isEmpty() && args[0] == QLatin1String("--write-params")) {
        if (args.size() < 2) {
            diz(uso(programa));
            return 2;
        }
        QCoreApplication app(argc, argv);
        try {
            HostSetup::escreveParametros(args[1], args.mid(2));
        } catch (const platform::Exception& e) {
            diz(e.message());
            return 1;
        }
        diz(QStringLiteral("Parâmetros gravados em %1.").arg(args[1]));
        return 0;
    }

    if (args.size() == 1 && args[0] == QLatin1String("--cria-demo")) {
        QCoreApplication app(argc, argv);
        try {
            diz(QStringLiteral("Loja de demonstração carregada em %1.").arg(ServerDemo::carrega()));
        } catch (const platform::Exception& e) {
            diz(QStringLiteral("ZelHost: %1").arg(e.message()));
            return 1;
        }
        return 0;
    }

    const bool integracao = IntegrationCommands::ehComando(args);
    const bool relatorio = ReportCommand::ehComando(args);
    QString captura;
    if (!args.isEmpty() && !integracao && !relatorio) {
        if (args[0] != QLatin1String("--screenshot") || args.size() != 2) {
            diz(uso(programa));
            return 2;
        }
        captura = QDir::current().absoluteFilePath(args[1]);
    }

    if (!temTela()) {
        if (captura.isEmpty() && !relatorio) {
            diz(QStringLiteral("ZelHost: não há tela disponível (DISPLAY e WAYLAND_DISPLAY vazios, QT_QPA_PLATFORM "
                               "não definido). Abra numa sessão gráfica ou use --screenshot ARQUIVO.png."));
            return 3;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    // The menu entry's name and icon, when the package installed them.
    QGuiApplication::setDesktopFileName(QStringLiteral("zelhost"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zelhost")));
    Siblings::installSuitePackages();

    try {
        if (HostSetup::usaBancoDemo())
            HostSetup::preparaDemo();
    } catch (const platform::Exception& e) {
        diz(QStringLiteral("ZelHost: %1").arg(e.message()));
        return 1;
    }

    QLibrary modulo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PKG_TRK04510.so")));
    if (!modulo.load()) {
        diz(QStringLiteral("ZelHost: o módulo PKG_TRK04510 não carregou: %1").arg(modulo.errorString()));
        return 1;
    }
    auto criaTela = reinterpret_cast<CriaTelaFn>(modulo.resolve("CriaTelaTrk04510"));
    if (!criaTela) {
        diz(QStringLiteral("ZelHost: CriaTelaTrk04510 não encontrada no módulo: %1").arg(modulo.errorString()));
        return 1;
    }

    // The operations show their keypad, search and messages: a display is needed.
    if (integracao)
        return IntegrationCommands::executa(args, modulo);
    // The report asks nothing: its messages go to the console.
    if (relatorio) {
        Support::setPresenter(std::make_shared<PresenterConsole>());
        return ReportCommand::executa(args, modulo);
    }

    bool salvo = false;
    std::shared_ptr<Support::Presenter> anterior;
    if (!captura.isEmpty()) {
        anterior = Support::setPresenter(std::make_shared<PresenterConsole>());
        agendaCaptura(captura, &salvo);
    }

    const QVariantList parametros{QStringLiteral("ZelHost"), QStringLiteral("TRK04510")};
    QVariantList resultado{QString()};
    criaTela(parametros, int(parametros.size()) - 1, resultado);

    const QString retorno = resultado.value(0).toString();
    std::printf("Resultado[0]: %s\n", retorno.isEmpty() ? "(vazio)" : retorno.toUtf8().constData());
    std::fflush(stdout);

    if (!captura.isEmpty()) {
        Support::setPresenter(anterior);
        if (!salvo)
            return 1;
        diz(QStringLiteral("Imagem gravada em %1.").arg(captura));
    }
    return 0;
}
