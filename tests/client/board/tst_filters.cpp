// Region and neighbourhood filters: the choice list, the pick, cancel, the
// empty board, restore, and codes holding a quote.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "tests/client/BoardOrders.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"

#include <QTest>

using BoardOrders::Pedido;

namespace {

// Turns the visible rows into strings such as "São Paulo|02|Zona Sul", one per row, so a whole
// table compares as one list. An empty field leaves nothing between its bars, as in "São
// Paulo||Vila Nova".
QStringList linhas(platform::MemTable& t, const QStringList& campos)
{
    QStringList out;
    for (int v = 0; v < t.recordCount(); ++v) {
        QStringList valores;
        // Maps the visible position to the underlying row, so a filter on the table is respected.
        // Rows are read by index, without first() or next(), which lets the scripted choices call
        // this before looking at recNo().
        for (const QString& c : campos)
            valores << t.rowValue(t.visibleRowIndex(v), t.fieldIndex(c)).toString();
        out << valores.join(QLatin1Char('|'));
    }
    return out;
}

// The order numbers now visible, in board order, so a comparison checks both which orders a filter
// keeps and their sequence.
QStringList pedidos(platform::MemTable* quadro)
{
    return linhas(*quadro, {QStringLiteral("NRSEQVENDA")});
}

// Also serves as the key list for locate(), whose values must come in this same order: city, code,
// name.
const QStringList kRegiao{QStringLiteral("NMMUNICIPIO"), QStringLiteral("CDREGIAOMUNI"),
                          QStringLiteral("NMREGIAOMUNI")};
const QStringList kBairro{QStringLiteral("NMMUNICIPIO"), QStringLiteral("CDBAIRRO"), QStringLiteral("NMBAIRRO")};

// Leaving bairro empty and giving dsBairro makes an order whose neighbourhood is not registered,
// so that its name comes from the sale itself.
Pedido pedido(const QString& nr, const QString& municipio, const QString& bairro, const QString& dsBairro = {})
{
    Pedido p;
    p.nr = nr;
    p.dsComanda = QStringLiteral("DLV_") + nr;
    p.municipio = municipio;
    p.bairro = bairro;
    p.dsBairro = dsBairro;
    return p;
}

// Orders with these codes are expected in the choice lists under São Paulo and Campinas
// respectively.
const QString SP = QStringLiteral("3550308");
const QString CP = QStringLiteral("3509502");

} // namespace

// The tests queue their answers in ScriptedSiblings before clicking, because a click opens the
// choice list and uses the answer before it returns. Whatever a queued lambda captures by
// reference must therefore be declared before the click.
class TstFilters : public QObject {
    Q_OBJECT
private slots:
    void listaDeRegioesEEscolha();
    void mesmoBairroEmCaixasDiferentes();
    void listaUsaTodasAsLinhasEUmFiltroPorVez();
    void cancelarNaoMuda();
    void quadroVazio();
    void codigoComAspa_data();
    void codigoComAspa();
    void falhaDoBotaoMostradaUmaVez_data();
    void falhaDoBotaoMostradaUmaVez();
};

void TstFilters::listaDeRegioesEEscolha()
{
    // Zona Sul first on the board, then São Paulo's Centro, then Campinas' Centro (same code).
    ScreenFixture f({}, BoardOrders::sql({pedido("11", SP, "B2"), pedido("12", SP, "B1"), pedido("13", SP, "B2"),
                                          pedido("14", CP, "B1"), pedido("15", SP, "B3")}));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    ScriptedSiblings irmaos;
    QStringList lista;
    // Plays the user at the choice list: it records the entries, moves to one and accepts it. The
    // returned value is the decision, so a locate() that found nothing would count as a cancel.
    irmaos.queuePesquisa([&](platform::MemTable& tabela) {
        lista = linhas(tabela, kRegiao);
        return tabela.locate(kRegiao, {QStringLiteral("São Paulo"), QStringLiteral("01"), QStringLiteral("Centro")});
    });

    t->dfxFilRegiaoClick();
    // Five orders give three entries, in order of first appearance. Order 13 repeats 11's region
    // and 15 repeats 12's, while Campinas keeps its own entry because the city counts as well as
    // the code.
    QCOMPARE(lista, (QStringList{QStringLiteral("São Paulo|02|Zona Sul"), QStringLiteral("São Paulo|01|Centro"),
                                 QStringLiteral("Campinas|01|Centro")}));
    QCOMPARE(irmaos.pesquisaCalls.size(), 1);
    // A reference into the recorded calls, usable here because no further list is opened in this
    // test.
    const PesquisaCall& chamada = irmaos.pesquisaCalls.first();
    QCOMPARE(chamada.table, t->cdsFiltroRegiao);
    // Only the names are offered as columns; the code that the filter uses stays in the table but
    // is not among the visible fields.
    QCOMPARE(chamada.visibleFields, (QStringList{QStringLiteral("NMREGIAOMUNI"), QStringLiteral("NMMUNICIPIO")}));
    QCOMPARE(chamada.zero, 0);
    QCOMPARE(chamada.flag, QStringLiteral("S"));
    QCOMPARE((QList<int>{chamada.inCor1, chamada.inCor2, chamada.inCor3, chamada.inCor5, chamada.modo}),
             (QList<int>{t->InCor1, t->InCor2, t->InCor3, t->InCor5, 0}));

    // Code 01 is shown for both cities.
    QVERIFY(t->cdsConfigComanda->filtered());
    QCOMPARE(pedidos(t->cdsConfigComanda), (QStringList{"12", "14", "15"}));
    QCOMPARE(f.presenter->count(), 0);

    // Restore shows the whole board; a second restore changes nothing.
    t->dxfNormalClick();
    QVERIFY(!t->cdsConfigComanda->filtered());
    QCOMPARE(t->cdsConfigComanda->recordCount(), 5);
    t->dxfNormalClick();
    QCOMPARE(t->cdsConfigComanda->recordCount(), 5);
}

void TstFilters::mesmoBairroEmCaixasDiferentes()
{
    // Unregistered neighbourhoods come from the sale's own text.
    ScreenFixture f({}, BoardOrders::sql({pedido("11", SP, {}, "Vila Nova"), pedido("12", SP, "B1"),
                                          pedido("13", SP, {}, "VILA NOVA"), pedido("14", CP, {}, "vila nova"),
                                          pedido("15", SP, "B3")}));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    // Two region names that differ only in letter case.
    auto* quadro = t->cdsConfigComanda;
    // Changes the region name of order 12 in the screen's table only. Order 15 keeps "Centro", so
    // the two rows share city and code but differ in the case of the name. A refresh in between
    // would undo this.
    quadro->setRecNo(2);
    quadro->edit();
    quadro->setValue(QStringLiteral("NMREGIAOMUNI"), QStringLiteral("CENTRO"));
    quadro->post();

    ScriptedSiblings irmaos;
    QStringList bairros, regioes;
    QList<int> linhasAoAbrir; // each list opens on its first entry, so Enter picks that one
    // Returning false cancels the choice, so both lists can be inspected in one run without a
    // filter being set.
    irmaos.queuePesquisa([&](platform::MemTable& tabela) {
        bairros = linhas(tabela, kBairro);
        linhasAoAbrir << tabela.recNo();
        return false;
    });
    irmaos.queuePesquisa([&](platform::MemTable& tabela) {
        regioes = linhas(tabela, kRegiao);
        linhasAoAbrir << tabela.recNo();
        return false;
    });
    t->dfxFilBairroClick();
    t->dfxFilRegiaoClick();
    QCOMPARE(linhasAoAbrir, (QList<int>{1, 1}));
    // Order 13's "VILA NOVA" merges into order 11's entry, and the first spelling stays. Order 14
    // has the same name in another city and keeps its own entry.
    QCOMPARE(bairros, (QStringList{QStringLiteral("São Paulo||Vila Nova"), QStringLiteral("São Paulo|B1|Sé"),
                                   QStringLiteral("Campinas||vila nova"), QStringLiteral("São Paulo|B3|República")}));
    // Orders 11 and 13 have no region and share one blank entry; 12 and 15 merge under "CENTRO",
    // the spelling met first.
    QCOMPARE(regioes, (QStringList{QStringLiteral("São Paulo||"), QStringLiteral("São Paulo|01|CENTRO"),
                                   QStringLiteral("Campinas||")}));
}

void TstFilters::listaUsaTodasAsLinhasEUmFiltroPorVez()
{
    ScreenFixture f({}, BoardOrders::sql({pedido("11", SP, "B1"), pedido("12", SP, "B2"), pedido("13", SP, "B3"),
                                          pedido("14", SP, "B1")}));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    ScriptedSiblings irmaos;
    QStringList segundaLista;
    // Answers are used in the order they are queued, so they must match the clicks below: region
    // first, then neighbourhood.
    irmaos.queuePesquisaLocate(QStringLiteral("CDREGIAOMUNI"), QStringLiteral("02"));
    irmaos.queuePesquisa([&](platform::MemTable& tabela) {
        segundaLista = linhas(tabela, kBairro);
        return tabela.locate(QStringLiteral("CDBAIRRO"), QStringLiteral("B1"));
    });

    t->dfxFilRegiaoClick();
    QCOMPARE(pedidos(t->cdsConfigComanda), (QStringList{"12"}));
    t->dfxFilBairroClick();
    // Only order 12 is visible at this moment, yet all three neighbourhoods are offered: the list
    // is built from every loaded row, not from the filtered ones.
    QCOMPARE(segundaLista, (QStringList{QStringLiteral("São Paulo|B1|Sé"), QStringLiteral("São Paulo|B2|Moema"),
                                        QStringLiteral("São Paulo|B3|República")}));
    // The new filter replaces the old one. Had the two been combined, region 02 with B1 would have
    // left no row at all.
    QCOMPARE(t->cdsConfigComanda->filter(), QStringLiteral("CDBAIRRO = 'B1'"));
    QCOMPARE(pedidos(t->cdsConfigComanda), (QStringList{"11", "14"}));
    // Confirms that the scripted region pick found its entry, so the results above do come from a
    // real choice.
    QCOMPARE(irmaos.pesquisaMisses, 0);
}

void TstFilters::cancelarNaoMuda()
{
    ScreenFixture f({}, BoardOrders::sql({pedido("11", SP, "B1"), pedido("12", SP, "B2")}));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    ScriptedSiblings irmaos;
    // One answer for each of the three filter clicks: a pick, a cancel while a filter is on, and a
    // cancel with none. Restoring the board opens no list and uses no answer.
    irmaos.queuePesquisaLocate(QStringLiteral("CDREGIAOMUNI"), QStringLiteral("02"));
    irmaos.queuePesquisaCancel();
    irmaos.queuePesquisaCancel();

    t->dfxFilRegiaoClick();
    QCOMPARE(pedidos(t->cdsConfigComanda), (QStringList{"12"}));
    t->dfxFilBairroClick();
    QVERIFY(t->cdsConfigComanda->filtered());
    // Cancelling the neighbourhood list must leave the region filter in force, although the other
    // button was pressed.
    QCOMPARE(t->cdsConfigComanda->filter(), QStringLiteral("CDREGIAOMUNI = '02'"));
    QCOMPARE(pedidos(t->cdsConfigComanda), (QStringList{"12"}));

    t->dxfNormalClick();
    t->dfxFilRegiaoClick();
    QVERIFY(!t->cdsConfigComanda->filtered());
    QCOMPARE(t->cdsConfigComanda->recordCount(), 2);
    // Three recorded calls prove that both cancels really went through the list, and that the
    // clicks did not simply do nothing.
    QCOMPARE(irmaos.pesquisaCalls.size(), 3);
    QCOMPARE(f.presenter->count(), 0);
}

void TstFilters::quadroVazio()
{
    ScreenFixture f({}, BoardOrders::geografia());
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    ScriptedSiblings irmaos;
    // No answer is queued because no list may open: on an empty board each click gives only the
    // message, so two clicks make two messages and zero calls.
    t->dfxFilRegiaoClick();
    t->dfxFilBairroClick();
    QCOMPARE(irmaos.pesquisaCalls.size(), 0);
    QCOMPARE(f.presenter->count(), 2);
    for (const auto& m : f.presenter->messages) {
        QCOMPARE(m.texto, QStringLiteral("Não há pedido cadastrado."));
        QCOMPARE(m.tipo, 3);
        QCOMPARE(m.codigo, QStringLiteral("002"));
        QCOMPARE((QStringList{m.detalhe, m.flag1, m.flag2, m.vazio}), (QStringList{{}, "N", "N", {}}));
    }
    QVERIFY(!t->cdsConfigComanda->filtered());
}

void TstFilters::codigoComAspa_data()
{
    QTest::addColumn<bool>("porRegiao");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("expressao");
    // The apostrophe is doubled inside the filter's quoted value: O'1 becomes 'O''1'. Left single,
    // it would end the literal early.
    QTest::newRow("region") << true << QStringLiteral("O'1") << QStringLiteral("CDREGIAOMUNI = 'O''1'");
    QTest::newRow("neighbourhood") << false << QStringLiteral("Q'1") << QStringLiteral("CDBAIRRO = 'Q''1'");
}

void TstFilters::codigoComAspa()
{
    QFETCH(bool, porRegiao);
    QFETCH(QString, codigo);
    QFETCH(QString, expressao);
    // Region O'1 and neighbourhood Q'1 select the same two orders, 11 and 13, so one expected list
    // serves both data rows.
    ScreenFixture f({}, BoardOrders::sql({pedido("11", SP, "Q'1"), pedido("12", SP, "B1"), pedido("13", SP, "Q'1")}));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    ScriptedSiblings irmaos;
    irmaos.queuePesquisaLocate(porRegiao ? QStringLiteral("CDREGIAOMUNI") : QStringLiteral("CDBAIRRO"), codigo);
    if (porRegiao)
        t->dfxFilRegiaoClick();
    else
        t->dfxFilBairroClick();
    QCOMPARE(f.presenter->count(), 0);
    QCOMPARE(t->cdsConfigComanda->filter(), expressao);
    QCOMPARE(pedidos(t->cdsConfigComanda), (QStringList{"11", "13"}));
}

void TstFilters::falhaDoBotaoMostradaUmaVez_data()
{
    QTest::addColumn<int>("falha"); // 0 our exception, 1 already shown, 2 not an exception, 3 empty text
    QTest::addColumn<QStringList>("mostradas");
    QTest::newRow("error with text") << 0 << QStringList{QStringLiteral("Lista indisponível")};
    QTest::newRow("already shown") << 1 << QStringList{};
    // The general message, expected whenever the failure brings no usable text: a thrown value
    // that is not an exception, or an exception whose text is empty.
    const QString erroCampo = QStringLiteral("Ocorreu um problema durante a execução do Controle de Entrega. "
                                             "Favor realizar o procedimento novamente.");
    QTest::newRow("not an exception") << 2 << QStringList{erroCampo};
    QTest::newRow("empty text") << 3 << QStringList{erroCampo};
}

void TstFilters::falhaDoBotaoMostradaUmaVez()
{
    // A failure inside the filter is shown once, in the error form, and the
    // screen carries on with the board as it was.
    QFETCH(int, falha);
    QFETCH(QStringList, mostradas);
    ScreenFixture f({}, BoardOrders::sql({pedido("11", SP, "B1"), pedido("12", SP, "B2")}));
    TfrmControleSaidaEnt* t = f.criaEMostraTela();
    ScriptedSiblings irmaos;
    // The return type is spelled out because every path throws; without a return statement the
    // lambda would be deduced as void and could not serve as a choice that answers true or false.
    irmaos.queuePesquisa([falha](platform::MemTable&) -> bool {
        if (falha == 0)
            throw platform::Exception(QStringLiteral("Lista indisponível"));
        if (falha == 1)
            throw Mensagemzel::EMensagemMetodo(QStringLiteral("já mostrada"));
        if (falha == 3)
            throw platform::Exception(QString());
        // Reached for case 2. A plain int matches no handler for an exception class, so only a
        // catch-all can stop it.
        throw 42;
    });
    // A real mouse click, unlike the direct handler calls in the other tests, so the failure
    // passes through the button's own event path. It has to be caught there, as Qt does not
    // support exceptions leaving an event handler.
    QTest::mouseClick(t->bldFilRegiao, Qt::LeftButton, {}, t->bldFilRegiao->rect().center());
    QCOMPARE(irmaos.pesquisaCalls.size(), 1);
    // Comparing the whole list checks the number of messages as well as their text. In the
    // "already shown" case it is empty, and the loop below has nothing to check.
    QCOMPARE(f.presenter->texts(), mostradas);
    for (const auto& m : f.presenter->messages) {
        QCOMPARE(m.tipo, 3);
        QCOMPARE(m.codigo, QStringLiteral("002"));
    }
    QVERIFY(!t->cdsConfigComanda->filtered());
    QCOMPARE(t->cdsConfigComanda->recordCount(), 2);
}

QTEST_MAIN(TstFilters)
#include "tst_filters.moc"
