// The search list: what it shows, type-to-narrow, keys, choosing and cancelling.
#include "suite/siblings/Pesquisa.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using platform::FieldDef;
using platform::FieldType;
using platform::MemTable;

namespace {

// A region list as the board's filter builds it.
void montaRegioes(MemTable& t)
{
    FieldDef nome{.name = QStringLiteral("NMREGIAOMUNI"), .size = 50, .displayLabel = QStringLiteral("Região")};
    FieldDef codigo{.name = QStringLiteral("CDREGIAOMUNI"), .size = 4, .visible = false};
    FieldDef cidade{.name = QStringLiteral("NMMUNICIPIO"), .size = 30, .displayLabel = QStringLiteral("Município")};
    t.setDeclaredFields({nome, codigo, cidade});
    t.createDataSet();
    const QList<QStringList> linhas{
        {QStringLiteral("Centro"), QStringLiteral("01"), QStringLiteral("São Paulo")},
        {QStringLiteral("Zona Sul"), QStringLiteral("02"), QStringLiteral("Santo André")},
        {QStringLiteral("Zona Norte"), QStringLiteral("03"), QStringLiteral("Campinas")},
        {QStringLiteral("Jardins"), QStringLiteral("04"), QStringLiteral("São Paulo")},
    };
    for (const auto& l : linhas) {
        t.append();
        t.setValue(QStringLiteral("NMREGIAOMUNI"), l[0]);
        t.setValue(QStringLiteral("CDREGIAOMUNI"), l[1]);
        t.setValue(QStringLiteral("NMMUNICIPIO"), l[2]);
        t.post();
    }
    t.first();
}

// Runs the dialog modally and lets `acoes` drive it once it is up.
bool rodaPesquisa(MemTable& t, const std::function<void(QWidget*)>& acoes, const QString& flag = QStringLiteral("S"))
{
    bool executou = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        QVERIFY(dialogo);
        QCOMPARE(dialogo->objectName(), QStringLiteral("frmPesquisa"));
        executou = true;
        acoes(dialogo);
    });
    const bool escolheu = Pkg_Kbn07102::Pesquisa(&t, 0, flag, 0x002C5BCC, 0, 0x00FFFFFF, 0, 0);
    if (!executou)
        qWarning("the dialog never came up");
    return escolheu;
}

} // namespace

class TstPesquisa : public QObject {
    Q_OBJECT
private slots:
    void mostraSoAsColunasVisiveis();
    void digitaEEscolhe_data();
    void digitaEEscolhe();
    void escCancela();
    void enterSemLinhaNaoFecha();
};

void TstPesquisa::mostraSoAsColunasVisiveis()
{
    MemTable t;
    montaRegioes(t);
    QStringList titulos;
    int linhas = -1;
    rodaPesquisa(t, [&](QWidget* d) {
        auto* lista = d->findChild<QTableView*>(QStringLiteral("grdPesquisa"));
        QVERIFY(lista);
        for (int c = 0; c < lista->model()->columnCount(); ++c)
            titulos << lista->model()->headerData(c, Qt::Horizontal).toString();
        linhas = lista->model()->rowCount();
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa")), Qt::Key_Escape);
    });
    QCOMPARE(titulos, (QStringList{QStringLiteral("Região"), QStringLiteral("Município")}));
    QCOMPARE(linhas, 4);
}

void TstPesquisa::digitaEEscolhe_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("descidas");
    QTest::addColumn<QString>("codigo");

    QTest::newRow("accents and case ignored") << QStringLiteral("ANDRE") << 0 << QStringLiteral("02");
    QTest::newRow("second match by arrow while typing") << QStringLiteral("zona") << 1 << QStringLiteral("03");
    QTest::newRow("text in the second column") << QStringLiteral("sao pau") << 1 << QStringLiteral("04");
    QTest::newRow("nothing typed, arrows only") << QString() << 2 << QStringLiteral("03");
}

void TstPesquisa::digitaEEscolhe()
{
    QFETCH(QString, digitado);
    QFETCH(int, descidas);
    QFETCH(QString, codigo);

    MemTable t;
    montaRegioes(t);
    const bool escolheu = rodaPesquisa(t, [&](QWidget* d) {
        auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
        QVERIFY(caixa);
        QTest::keyClicks(caixa, digitado);
        for (int i = 0; i < descidas; ++i)
            QTest::keyClick(caixa, Qt::Key_Down);
        QCOMPARE(caixa->text(), digitado);   // the arrows did not go into the box
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    QVERIFY(escolheu);
    QCOMPARE(t.asString(QStringLiteral("CDREGIAOMUNI")), codigo);
}

void TstPesquisa::escCancela()
{
    MemTable t;
    montaRegioes(t);
    t.setRecNo(2);
    const bool escolheu = rodaPesquisa(t, [&](QWidget* d) {
        auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
        QTest::keyClicks(caixa, QStringLiteral("jard"));
        QTest::keyClick(caixa, Qt::Key_Escape);
    });
    QVERIFY(!escolheu);
    QCOMPARE(t.recNo(), 2);
}

void TstPesquisa::enterSemLinhaNaoFecha()
{
    // A hidden column is not searched: its code narrows the list to nothing,
    // and Enter on an empty list leaves the dialog open.
    MemTable t;
    montaRegioes(t);
    bool continuaAberto = false;
    const bool escolheu = rodaPesquisa(t, [&](QWidget* d) {
        auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
        QTest::keyClicks(caixa, QStringLiteral("03"));
        QCOMPARE(d->findChild<QTableView*>(QStringLiteral("grdPesquisa"))->model()->rowCount(), 0);
        QTest::keyClick(caixa, Qt::Key_Return);
        continuaAberto = d->isVisible();
        QTest::keyClick(caixa, Qt::Key_Escape);
    });
    QVERIFY(continuaAberto);
    QVERIFY(!escolheu);
}

QTEST_MAIN(TstPesquisa)
#include "tst_pesquisa.moc"
