// A delivery log that cannot be written during an arrival and its closing:
// its folder cannot be made, or the disk is full (the day's file on
// /dev/full), from the start or only once the delivery has been picked. The
// flow ends with its clean-up and a message naming the log, and the database
// holds either nothing of the arrival or the arrival with its sales closed,
// never an arrival whose sales were left open.
#include "client/dispatch/LogControleEntrega.h"
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/Formats.h"
#include "tests/client/BoardReading.h"
#include "tests/client/DeliveryOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QDir>
#include <QFile>
#include <QTest>

using BoardReading::marcas;
using DeliveryOrders::kEntrega;

namespace {

enum class Falha { PastaImpossivel, DiscoCheio };

QStringList vendas(const ScreenFixture& f)
{
    return DeliveryOrders::consulta(
        f.caminhoBanco(), QStringLiteral("SELECT NRSEQVENDA || ' ' || IIF(DTCHEGAVENDA IS NULL, '-', 'chegou')"
                                         " FROM VENDA WHERE NRSEQVENDA IN ('21', '22') ORDER BY NRSEQVENDA"));
}

QStringList comandas(const ScreenFixture& f)
{
    return DeliveryOrders::consulta(f.caminhoBanco(),
                                    QStringLiteral("SELECT NRCOMANDA || ' ' || IDSTCOMANDA FROM COMANDAVEN"
                                                   " WHERE NRCOMANDA IN ('21', '22') ORDER BY NRCOMANDA"));
}

bool provoca(Falha falha, const QString& pastaHost)
{
    const QString dados = pastaHost + QStringLiteral("/Dados");
    if (falha == Falha::PastaImpossivel) {
        // "Dados" is a file: neither the folder nor the log can be made.
        QDir(dados).removeRecursively();
        QFile bloqueio(dados);
        return bloqueio.open(QIODevice::WriteOnly);
    }
    const QString pasta = dados + QStringLiteral("/LogTrk4510");
    const QString arquivo = pasta + QStringLiteral("/LogEntrega")
                            + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + ".txt";
    QDir().mkpath(pasta);
    QFile::remove(arquivo);
    return QFile::link(QStringLiteral("/dev/full"), arquivo);
}

} // namespace

class TstLogFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setRegionalFormats(platform::fallbackRegionalFormats()); }

    void arrivalWithALogThatCannotBeWritten_data()
    {
        QTest::addColumn<Falha>("falha");
        QTest::addColumn<bool>("desdeOInicio");
        QTest::addColumn<bool>("fechou");
        QTest::newRow("folder cannot be made, from the start") << Falha::PastaImpossivel << true << false;
        QTest::newRow("disk full, from the start") << Falha::DiscoCheio << true << false;
        QTest::newRow("folder cannot be made, once picked") << Falha::PastaImpossivel << false << true;
        QTest::newRow("disk full, once picked") << Falha::DiscoCheio << false << true;
    }

    void arrivalWithALogThatCannotBeWritten()
    {
        QFETCH(Falha, falha);
        QFETCH(bool, desdeOInicio);
        QFETCH(bool, fechou);
        if (falha == Falha::DiscoCheio && !QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        ScreenFixture f({}, DeliveryOrders::quadro());
        ScriptedSiblings siblings;
        TfrmControleSaidaEnt* t = f.criaEMostraTela();
        siblings.queueTelaTrk04310(
            {DeliveryOrders::pacoteAgrupPed(*t->cdsAgrupPed, {{QStringLiteral("21"), kEntrega}}), false});
        if (desdeOInicio)
            QVERIFY(provoca(falha, f.pastaHost()));
        else
            siblings.duringCall = [&](const char* operacao) {
                if (QByteArray(operacao) == "CriaTelaTrk04310")
                    provoca(falha, f.pastaHost());
            };

        t->bldChegada->click();

        const QStringList textos = f.presenter->texts();
        const QString acao = falha == Falha::DiscoCheio ? QStringLiteral("gravar") : QStringLiteral("abrir");
        QVERIFY2(!textos.isEmpty()
                     && textos.last().startsWith(QStringLiteral("Não foi possível %1 o arquivo de log ").arg(acao))
                     && textos.last().contains(QStringLiteral("LogEntrega")),
                 qPrintable(textos.join(" | ")));
        QCOMPARE(f.presenter->last().tipo, 3);
        if (fechou) {
            QCOMPARE(vendas(f), (QStringList{"21 chegou", "22 chegou"}));
            QCOMPARE(comandas(f), (QStringList{"21 X", "22 X"}));
            QVERIFY(textos.contains(QStringLiteral("Venda(s) finalizada(s) corretamente!")));
        } else {
            QCOMPARE(siblings.telaCalls.size(), 0);
            QCOMPARE(vendas(f), (QStringList{"21 -", "22 -"}));
            QCOMPARE(comandas(f), (QStringList{"21 5", "22 5"}));
        }
        // Cleaned up: no marks, the operation at rest, the panel hidden.
        QVERIFY(!marcas(t->cdsConfigComanda).contains(QStringLiteral("C")));
        QCOMPARE(t->QtdMarcados, 0);
        QCOMPARE(t->Operacao, QStringLiteral("1"));
        QVERIFY(t->panNSU->isHidden());

        // The cause gone, the log takes lines again.
        QFile::remove(f.pastaHost() + QStringLiteral("/Dados"));
        QDir(f.pastaHost() + QStringLiteral("/Dados")).removeRecursively();
        Cli_trk04510::LogControleEntrega(QStringLiteral("Informar chegada do entregador"));
        QCOMPARE(DeliveryOrders::linhasDoLog(f.pastaHost()),
                 QStringList{QStringLiteral("Informar chegada do entregador")});
    }
};

QTEST_MAIN(TstLogFaults)
#include "tst_logfaults.moc"
