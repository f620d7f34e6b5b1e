// The report on the demo store's screen: F9 (and its button) opens it on the
// last day the branch recorded departures, the operator picks the demo's
// finished day, and "Imprimir" sends the 42-column form where the delivery
// slip goes: the non-fiscal printer, the generic report, or nowhere with the
// printer message.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "client/report/CourierReportDialog.h"
#include "platform/Formats.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

const QDate kDiaFechado(2025, 3, 13);     // the demo's finished day
const QDate kNoiteDoQuadro(2025, 3, 14);  // the evening on the board

// Runs `olha` on the report dialog once it is up, then closes it.
void quandoAbrir(const std::function<void(TfrmRelEntregadores&)>& olha, bool* visto)
{
    QTimer::singleShot(0, [olha, visto]() {
        auto* d = qobject_cast<TfrmRelEntregadores*>(QApplication::activeModalWidget());
        if (!d)
            return;
        *visto = true;
        olha(*d);
        d->btnFechar->click();
    });
}

QString celula(const QTableWidget* t, int linha, int coluna)
{
    const QTableWidgetItem* i = t->item(linha, coluna);
    return i ? i->text() : QStringLiteral("(vazio)");
}

} // namespace

class TstReportScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setRegionalFormats(platform::fallbackRegionalFormats()); }

    void f9OpensTheLastDayAndTheFinishedDayShowsItsFigures()
    {
        ScreenFixture f;
        f.carregaDadosDemo();
        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        bool visto = false;
        QDate aberto;
        QStringList nomes;
        QStringList carlos;
        QString total;
        quandoAbrir([&](TfrmRelEntregadores& d) {
            aberto = d.dtpDia->date();
            d.dtpDia->setDate(kDiaFechado);
            for (int i = 0; i < d.grdEntregadores->rowCount(); ++i)
                nomes << celula(d.grdEntregadores, i, 0);
            total = d.lblTotal->text();
            for (int c = 1; c < d.grdEntregadores->columnCount(); ++c)
                carlos << celula(d.grdEntregadores, 0, c);
        }, &visto);
        QVERIFY(tela->FormKeyDown(Qt::Key_F9, Qt::NoModifier) == false);
        QVERIFY(visto);
        QCOMPARE(aberto, kNoiteDoQuadro);
        QCOMPARE(nomes, (QStringList{"Carlos Eduardo", "Marcos Vinícius", "Rafael Santos"}));
        // Trips, out, orders, late, shortest, median, longest, cash, change, to hand in.
        QCOMPARE(carlos, (QStringList{"3", "0", "4", "1", "32 min", "38 min", "51 min", "150,00", "38,20", "111,80"}));
        QCOMPARE(total, QStringLiteral("Total a entregar: 246,60"));
        QVERIFY(f.presenter->ofKind(3).isEmpty());
    }

    void printGoesWhereTheSlipGoes_data()
    {
        QTest::addColumn<QVariantMap>("parametros");
        QTest::addColumn<QString>("destino");   // "impressora", "relatorio" or "nenhum"
        QTest::newRow("non-fiscal printer") << QVariantMap{{"CDPORTIMPNF7", "P7"}, {"IDTIPOIMPNF7", "2"}}
                                            << "impressora";
        QTest::newRow("generic report") << QVariantMap{{"IDLOCIMPENT", "I"}, {"CDPORTIMPNF7", "P7"}} << "relatorio";
        QTest::newRow("no printer") << QVariantMap{} << "nenhum";
    }

    void printGoesWhereTheSlipGoes()
    {
        QFETCH(QVariantMap, parametros);
        QFETCH(QString, destino);
        ScreenFixture f(parametros);
        ScriptedSiblings irmaos;
        f.carregaDadosDemo();
        TfrmControleSaidaEnt* tela = f.criaEMostraTela();
        bool visto = false;
        quandoAbrir([&](TfrmRelEntregadores& d) {
            d.dtpDia->setDate(kDiaFechado);
            d.btnImprimir->click();
        }, &visto);
        tela->bldRelEntregadores->click();
        QVERIFY(visto);

        const QString total = QStringLiteral("TOTAL A ENTREGAR:                   246,60\n");
        if (destino == QLatin1String("impressora")) {
            QCOMPARE(irmaos.imprimeCalls.size(), 1);
            QCOMPARE(irmaos.imprimeCalls[0].porta, QStringLiteral("P7"));
            QCOMPARE(irmaos.imprimeCalls[0].tipoImpressora, QStringLiteral("2"));
            QVERIFY(irmaos.imprimeCalls[0].texto.endsWith(total));
            QVERIFY(irmaos.relatorioCalls.isEmpty());
        } else if (destino == QLatin1String("relatorio")) {
            QCOMPARE(irmaos.relatorioCalls.size(), 1);
            QVERIFY(irmaos.relatorioCalls[0].texto.endsWith(total));
            QVERIFY(irmaos.imprimeCalls.isEmpty());
        } else {
            QVERIFY(irmaos.imprimeCalls.isEmpty());
            QVERIFY(irmaos.relatorioCalls.isEmpty());
            QCOMPARE(f.presenter->last().texto, QStringLiteral("Impressão não parametrizada."));
        }
    }
};

QTEST_MAIN(TstReportScreen)
#include "tst_reportscreen.moc"
