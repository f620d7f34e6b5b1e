// The dispatcher's marks against the board as it always was, side by side in
// one run: the refresh tick (and the grid painted after it) of one screen on
// a generated board, its ticks alternating between the late and new marks on
// and off, at 10,000 and 50,000 open orders. Before every tick 1 % of the
// orders leave the board and come back as new ones, among rows the data
// service hands back unchanged. Also the marks' own pass over such a load,
// alone, and over a screen's first load (every row read).
#include "BenchSupport.h"
#include "GeneratedBoard.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "db/BoardGenerator.h"
#include "db/DemoDatabase.h"
#include "server/Srv_trk04510.h"
#include "tests/support/ScreenFixture.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void die(const char* what, const QString& detail)
{
    std::fprintf(stderr, "bench_board_alerts: %s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

class Screen {
public:
    Screen(const QString& board, const QVariantMap& parametros) : m_fixture(parametros)
    {
        if (!QFile::remove(m_fixture.caminhoBanco()) || !QFile::copy(board, m_fixture.caminhoBanco()))
            die("copy", board);
        m_tela = m_fixture.criaEMostraTela();
    }
    void tick()
    {
        m_tela->Timer1Timer();
        QCoreApplication::processEvents();
    }
    // Takes a share of the orders off the board and puts them back as new
    // ones, outside the timing: the next tick sees them arrive.
    void churn(int percent, int round)
    {
        const QString conexao = QStringLiteral("churn-%1").arg(quintptr(this));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
            db.setDatabaseName(m_fixture.caminhoBanco());
            if (!db.open())
                die("churn", db.lastError().text());
            QSqlQuery q(db);
            // A new sequence number makes the sale a new order to the board;
            // it fits the column (10 characters) however often a sale is picked.
            if (!q.exec(QStringLiteral("UPDATE VENDA SET NRSEQVENDA = 'c%1-' || rowid WHERE abs(random()) % 100 < %2")
                            .arg(round)
                            .arg(percent)))
                die("churn", q.lastError().text());
        }
        QSqlDatabase::removeDatabase(conexao);
    }
    TfrmControleSaidaEnt& tela() { return *m_tela; }

private:
    ScreenFixture m_fixture;
    TfrmControleSaidaEnt* m_tela = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    const QVariantMap ligados{
        {"IDAVISOATRASO", "S"}, {"QTDMINESPERASAI", "30"}, {"QTDMINATRASOENT", "45"}, {"IDAVISONOVOPED", "S"}};
    std::printf("refresh tick with the dispatcher's marks on, against the same board without them\n");
    std::printf("%8s %12s %12s %8s\n", "orders", "without ms", "with ms", "ratio");
    for (const int pedidos : {10000, 50000}) {
        const QString board = generatedBoard(pasta.path(), pedidos);
        Screen tela(board, ligados);
        const AvisosDoQuadro comAvisos = tela.tela().Avisos;
        if (!comAvisos.atrasos || !comAvisos.novos)
            die("settings", QStringLiteral("the marks are not on"));
        const auto tick = [&](bool com) {
            tela.tela().Avisos = com ? comAvisos : AvisosDoQuadro{};
            return timed([&] { tela.tick(); });
        };
        tick(true);
        tick(false);
        std::vector<double> a, b;
        const int rodadas = pedidos >= 50000 ? 7 : 15;
        for (int i = 0; i < rodadas; ++i) {
            // Alternate which goes first: neither always runs on a warmer cache.
            tela.churn(1, 2 * i);
            (i % 2 == 0 ? a : b).push_back(tick(i % 2 != 0));
            tela.churn(1, 2 * i + 1);
            (i % 2 == 0 ? b : a).push_back(tick(i % 2 == 0));
        }
        // The marks' own pass over a refresh's load (what the tick adds),
        // alone: the board takes the churned orders with the marks off, then
        // the pass runs on the very packet the data service hands back.
        const auto passe = [&](const AvisosDoQuadro& avisos, int rodada) {
            tela.churn(1, 50 + rodada);
            tela.tela().Avisos = AvisosDoQuadro{};
            tela.tick();
            QVariant pacote;
            if (Srv_trk04510::GetCarregaGrid(tela.tela().CdFilial, tela.tela().CdLoja, pacote) != 0)
                die("GetCarregaGrid", pacote.toString());
            tela.tela().Avisos = avisos;
            return timed([&] { tela.tela().AtualizaAvisos(pacote); });
        };
        AvisosDoQuadro a1 = comAvisos, a2 = comAvisos;
        a1.novos = false;
        a2.atrasos = false;
        std::vector<double> ambos, soAtrasos, soNovos;
        for (int i = 0; i < rodadas; ++i) {
            ambos.push_back(passe(comAvisos, 3 * i));
            soAtrasos.push_back(passe(a1, 3 * i + 1));
            soNovos.push_back(passe(a2, 3 * i + 2));
        }
        const int lidas = tela.tela().LinhasDosAvisos.lidas();
        // A screen's first load: every row is read.
        std::vector<double> primeira;
        {
            QVariant pacote;
            if (Srv_trk04510::GetCarregaGrid(tela.tela().CdFilial, tela.tela().CdLoja, pacote) != 0)
                die("GetCarregaGrid", pacote.toString());
            const QList<QVariantList> linhas = platform::DataPacket::fromVariant(pacote).rows();
            for (int i = 0; i < 3; ++i) {
                BoardAlerts::LinhasDoQuadro nova;
                primeira.push_back(timed([&] { nova.carrega(linhas, *tela.tela().cdsConfigComanda, true); }));
            }
        }
        std::printf(
            "%8d %12.1f %12.1f %8.3f   (the marks' own pass: %.2f ms, %.2f %% of the tick; late %.2f, new %.2f; "
            "rows read %d; first load %.1f ms)\n",
            pedidos, median(a), median(b), median(b) / median(a), median(ambos), 100 * median(ambos) / median(a),
            median(soAtrasos), median(soNovos), lidas, median(primeira));
        std::fflush(stdout);
    }
    return 0;
}
