// A day at the counter: the real screen on Qt's offscreen platform, dialogs
// scripted, 1,000 open orders of a generated board, ten simulated hours of
// 60 timer ticks each (the tick driven directly, not waited for). Each hour
// marks and unmarks orders, narrows the board to a region and back, sends
// six deliveries out and records six coming back with their sales closed,
// prints slips to a printer listening on 127.0.0.1 and sends an order to the
// Loggi and routing stand-ins. After each hour it prints resident memory, open
// descriptors, objects under the screen, prepared statements kept on the
// data service's connection, threads and the median tick; the last columns are
// ratios to the first hour. Exits 1 when memory grows more than 5 % after
// the first hour or the descriptors or the objects under the screen grow.
#include "BenchSupport.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "client/integrations/CourierIntegrations.h"
#include "db/BoardGenerator.h"
#include "platform/Formats.h"
#include "platform/db/sqlite/SqliteReader.h"
#include "server/Srv_trk04510.h"
#include "suite/siblings/ImprimeEntrega.h"
#include "tests/support/CourierStandIn.h"
#include "tests/support/IntegrationOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kHoras = 10;
constexpr int kTicksPorHora = 60;
constexpr int kSaidasPorHora = 6;
constexpr int kPedidos = 1000;
const QString kFilial = QStringLiteral("0001");

[[noreturn]] void die(const QString& what)
{
    std::fprintf(stderr, "bench_soak: %s\n", qPrintable(what));
    std::exit(2);
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

int threads()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::NoDotAndDotDot | QDir::Dirs).size());
}

// What each open descriptor points at (a file, "socket:[…]"), leaving out
// the one event descriptor each thread's event loop holds: Qt's own thread
// pools (drawing, HTTP) start and end threads as they please, up to a cap;
// the threads are counted apart.
QStringList openDescriptors(int threadCount)
{
    QStringList out;
    const QDir fd(QStringLiteral("/proc/self/fd"));
    for (const QString& n : fd.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        out << QFile::symLinkTarget(fd.filePath(n)).section(QLatin1Char('/'), -1);
    for (int i = 0; i < threadCount; ++i)
        out.removeOne(QStringLiteral("anon_inode:[eventfd]"));
    out.sort();
    return out;
}

int objectsUnder(QObject* root)
{
    return 1 + int(root->findChildren<QObject*>().size());
}

// Every statement still prepared on the data service's SQLite handle.
int preparedStatements()
{
    sqlite3* handle = platform::sqliteHandleOf(rdmControlEntradaSaida->adcControlEntradaSaida.database());
    int n = 0;
    for (sqlite3_stmt* s = handle ? sqlite3_next_stmt(handle, nullptr) : nullptr; s; s = sqlite3_next_stmt(handle, s))
        ++n;
    return n;
}

// A receipt printer on the network: takes each slip whole and counts it.
class PrinterListener : public QObject {
public:
    PrinterListener()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            die(QStringLiteral("printer listener: ") + m_server.errorString());
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { bytes += s->readAll().size(); });
                connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    ++slips;
                    s->deleteLater();
                });
            }
        });
    }
    QString porta() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    qint64 bytes = 0;
    int slips = 0;

private:
    QTcpServer m_server;
};

// One sale of the board as the delivery selection screen hands it back.
QVariant pacote(const platform::MemTable& modelo, const QList<QStringList>& linhas)
{
    platform::MemTable t;
    t.setDeclaredFields(modelo.declaredFields());
    t.createDataSet();
    for (const QStringList& l : linhas) { // comanda, venda, caixa, entrega
        t.append();
        t.setValue(QStringLiteral("NRCOMANDA"), l[0]);
        t.setValue(QStringLiteral("NRSEQVENDA"), l[1]);
        t.setValue(QStringLiteral("CDCAIXA"), l[2]);
        t.setValue(QStringLiteral("NRENTREGAPEDVND"), l[3]);
        t.setValue(QStringLiteral("CDVENDEDOR"), QStringLiteral("0001"));
        t.post();
    }
    return t.data();
}

struct Hora {
    long rssKiB;
    QStringList fds;
    int threads, objetos, statements;
    double tickMs;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setRegionalFormats(platform::fallbackRegionalFormats());

    PrinterListener impressora;
    RecordingHttpServer loggi;
    if (!loggi.listening())
        die(QStringLiteral("Loggi stand-in: ") + loggi.errorString());
    loggi.responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::loggi(r); };
    RecordingHttpServer integrador;
    if (!integrador.listening())
        die(QStringLiteral("routing stand-in: ") + integrador.errorString());
    integrador.responder = [](const RecordingHttpServer::Received& r) { return CourierStandIn::integrador(r); };

    ScreenFixture f({{QStringLiteral("CDPORTIMPNF7"), impressora.porta()}, {QStringLiteral("IDTIPOIMPNF7"), 2}});
    DemoDb::generateOpenOrders(f.caminhoBanco(), kPedidos);
    // The Loggi order of store 02 beside the board (shared rows kept as generated).
    f.executaSql(QString(IntegrationOrders::sql())
                     .replace(QStringLiteral("INSERT INTO"), QStringLiteral("INSERT OR IGNORE INTO")));
    f.executaSql(QStringLiteral("UPDATE LOJA SET CDURLWSLOGGI = '%1', CDURLROT = '%2' WHERE CDLOJA = '02'")
                     .arg(loggi.httpUrl("/loggi/ws"), integrador.httpUrl("/rot")));

    ScriptedSiblings siblings;
    Siblings::ImprimeEntrega = Pkg_Kbn07102::ImprimeEntrega; // the real printing package
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    if (t->cdsConfigComanda->recordCount() < kPedidos)
        die(QStringLiteral("board holds %1 orders").arg(t->cdsConfigComanda->recordCount()));

    // One connection of the bench's own, open all day, to read what the screen wrote.
    QSqlDatabase lado = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("soak-lado"));
    lado.setDatabaseName(f.caminhoBanco());
    if (!lado.open())
        die(lado.lastError().text());
    const auto entregaDe = [&](const QString& nrSeqVenda) {
        QSqlQuery q(lado);
        q.prepare(QStringLiteral("SELECT NRENTREGAPEDVND FROM VENDA WHERE CDFILIAL = ? AND NRSEQVENDA = ?"));
        q.addBindValue(kFilial);
        q.addBindValue(nrSeqVenda);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    };

    struct Fora {
        QString comanda, venda, caixa, entrega;
    };
    QList<Fora> naRua;
    int saidas = 0, chegadas = 0, fechadas = 0, impressos = 0, integracoes = 0, recebidosLoggi = 0, enviadosLoggi = 0,
        recebidosRot = 0, prontosRot = 0;
    std::vector<Hora> horas;

    const auto tick = [&](std::vector<double>& tempos) {
        const Clock::time_point inicio = Clock::now();
        t->Timer1Timer();
        QCoreApplication::processEvents();
        tempos.push_back(msSince(inicio));
    };
    // The first order not out yet (no departure time), from row `desde` on.
    const auto aguardando = [&](int desde) -> bool {
        platform::MemTable& q = *t->cdsConfigComanda;
        q.first();
        for (int i = 0; i < desde && !q.eof(); ++i)
            q.next();
        for (; !q.eof(); q.next())
            if (q.asString(QStringLiteral("DTSAIDAVENDA")).isEmpty() && q.asString(QStringLiteral("IDCHECK")) != u"C")
                return true;
        return false;
    };

    std::printf("hour  resident KiB  descriptors  threads  objects  statements  tick ms  | memory  tick (to hour 1)\n");
    for (int hora = 1; hora <= kHoras; ++hora) {
        std::vector<double> tempos;
        for (int minuto = 0; minuto < kTicksPorHora; ++minuto) {
            tick(tempos);
            const int passo = minuto % 10;
            if (passo == 1) {
                // Marking: a few orders on, then all off again.
                for (int k = 0; k < 5 && aguardando(k * 37); ++k)
                    t->dbgControlEntregaCellClick(QModelIndex());
                while (t->cdsConfigComanda->locate(QStringLiteral("IDCHECK"), QStringLiteral("C")))
                    t->dbgControlEntregaCellClick(QModelIndex());
            } else if (passo == 3) {
                // A departure of the next two waiting orders with courier 0001.
                QStringList vendas;
                for (int k = 0; k < 2 && aguardando(k * 3); ++k) {
                    vendas << t->cdsConfigComanda->asString(QStringLiteral("NRSEQVENDA"));
                    t->dbgControlEntregaCellClick(QModelIndex());
                }
                siblings.queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0001"));
                t->bldSaidaClick();
                for (const QString& v : vendas) {
                    const QString entrega = entregaDe(v);
                    if (entrega.isEmpty())
                        continue;
                    QSqlQuery q(lado);
                    q.prepare(QStringLiteral(
                        "SELECT NRCOMANDAVND, CDCAIXA FROM VENDA WHERE CDFILIAL = ? AND NRSEQVENDA = ?"));
                    q.addBindValue(kFilial);
                    q.addBindValue(v);
                    if (q.exec() && q.next())
                        naRua << Fora{q.value(0).toString(), v, q.value(1).toString(), entrega};
                }
                ++saidas;
            } else if (passo == 5 && !naRua.isEmpty()) {
                // The oldest delivery comes back: recorded, its sales closed.
                const Fora volta = naRua.takeFirst();
                for (int i = int(naRua.size()) - 1; i >= 0; --i)
                    if (naRua[i].entrega == volta.entrega)
                        naRua.removeAt(i);
                siblings.queueTelaTrk04310(
                    {pacote(*t->cdsAgrupPed, {{volta.comanda, volta.venda, volta.caixa, volta.entrega}}), false});
                const int antes = int(f.presenter->messages.size());
                t->bldChegadaClick();
                for (int i = antes; i < f.presenter->messages.size(); ++i)
                    fechadas += f.presenter->messages[i].texto == u"Venda(s) finalizada(s) corretamente!";
                ++chegadas;
            } else if (passo == 7) {
                // Narrowed to the first region and back.
                siblings.queuePesquisaRecNo(1);
                t->dfxFilRegiaoClick();
                tick(tempos);
                t->dxfNormalClick();
            } else if (passo == 8) {
                // The slip of the order under the cursor.
                t->cdsConfigComanda->first();
                t->bldImpEntregaClick();
                ++impressos;
            } else if (passo == 9 && minuto == 59) {
                // Once an hour an order goes to Loggi; it is reopened for the next hour.
                const int antes = int(f.presenter->messages.size());
                Cli_trk04510::EnviarPedidoLoggi(kFilial, IntegrationOrders::kLoja, IntegrationOrders::kComanda);
                for (int i = antes; i < f.presenter->messages.size(); ++i)
                    enviadosLoggi += f.presenter->messages[i].texto == u"Pedido Enviado com Sucesso!";
                const QString reabre = QStringLiteral("UPDATE COMANDAVEN SET IDSTCOMANDA = 'P', IDSITUPEDROT = 'S'"
                                                      " WHERE NRCOMANDA = '%1'")
                                           .arg(IntegrationOrders::kComanda);
                f.executaSql(reabre);
                // The same order reported ready for pick-up to the routing
                // integrator, with courier 0001; back on the platform after.
                siblings.queuePesquisaLocate(QStringLiteral("CDVENDEDOR"), QStringLiteral("0001"));
                const int antesRot = int(f.presenter->messages.size());
                Cli_trk04510::EnviarPedidoRot(kFilial, IntegrationOrders::kLoja, IntegrationOrders::kComanda,
                                              QStringLiteral("S"));
                for (int i = antesRot; i < f.presenter->messages.size(); ++i)
                    prontosRot += f.presenter->messages[i].texto.contains(u"marcado como pronto para retirada");
                f.executaSql(reabre);
                siblings.pesquisaAnswers.clear(); // a courier search that did not come
                ++integracoes;
            }
            QCoreApplication::processEvents();
        }
        // What the stand-ins keep is theirs, not the screen's.
        recebidosLoggi += int(loggi.received.size());
        loggi.received.clear();
        recebidosRot += int(integrador.received.size());
        integrador.received.clear();
        f.presenter->clear();
        siblings.pesquisaCalls.clear();
        siblings.telaCalls.clear();
        siblings.tecladoCalls.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        const int n = threads();
        const Hora h{residentKiB(), openDescriptors(n), n, objectsUnder(t), preparedStatements(), median(tempos)};
        horas.push_back(h);
        std::printf("%4d  %12ld  %11d  %7d  %7d  %10d  %7.2f  | %6.4f  %4.2f\n", hora, h.rssKiB, int(h.fds.size()),
                    h.threads, h.objetos, h.statements, h.tickMs, double(h.rssKiB) / double(horas[0].rssKiB),
                    h.tickMs / horas[0].tickMs);
        std::fflush(stdout);
    }

    std::printf("day: %d departures, %d arrivals (%d closed), %d slips printed (%d received, %lld bytes), "
                "%d Loggi calls (%d requests received, %d confirmed), %d routing calls (%d requests, %d ready), "
                "%d open orders at the end\n",
                saidas, chegadas, fechadas, impressos, impressora.slips, impressora.bytes, integracoes, recebidosLoggi,
                enviadosLoggi, integracoes, recebidosRot, prontosRot, t->cdsConfigComanda->recordCount());

    bool ok = true;
    const Hora& primeira = horas.front();
    for (size_t i = 1; i < horas.size(); ++i) {
        const Hora& h = horas[i];
        if (double(h.rssKiB) > double(primeira.rssKiB) * 1.05) {
            std::printf("FAIL: hour %zu resident memory %ld KiB, more than 5 %% over hour 1 (%ld KiB)\n", i + 1,
                        h.rssKiB, primeira.rssKiB);
            ok = false;
        }
        if (h.fds.size() > primeira.fds.size()) {
            QStringList novos = h.fds;
            for (const QString& antigo : primeira.fds)
                novos.removeOne(antigo);
            std::printf("FAIL: hour %zu has %d open descriptors, hour 1 had %d (new: %s)\n", i + 1, int(h.fds.size()),
                        int(primeira.fds.size()), qPrintable(novos.join(QStringLiteral(", "))));
            ok = false;
        }
        if (h.threads > primeira.threads + QThread::idealThreadCount()) {
            std::printf("FAIL: hour %zu runs %d threads, more than a pool's worth over hour 1 (%d)\n", i + 1, h.threads,
                        primeira.threads);
            ok = false;
        }
        if (h.objetos > primeira.objetos) {
            std::printf("FAIL: hour %zu has %d objects under the screen, hour 1 had %d\n", i + 1, h.objetos,
                        primeira.objetos);
            ok = false;
        }
    }
    std::printf(ok ? "held: memory, descriptors and objects under the screen flat after hour 1\n" : "did not hold\n");

    lado.close();
    lado = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("soak-lado"));
    return ok ? 0 : 1;
}
