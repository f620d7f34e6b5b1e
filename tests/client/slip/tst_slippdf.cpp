// The slip on the generic report's page: observation, address, complement
// and reference lines longer than the page wrap onto the next lines instead
// of running off its edge, and none of the data's control characters shows.
#include "client/frame/TfrmControleSaidaEnt.h"
#include "platform/CodePage.h"
#include "platform/Formats.h"
#include "suite/siblings/RelatorioGenerico.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScriptedSiblings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Checks line wrapping twice: quebraNaLargura alone, with a width of 10 and a table of expected
// lines, and then a whole print from the screen's button to the finished PDF. For the second
// check, lePdf has pdftotext list the first page's words with their right edges, and the test
// compares those edges with the margin and the joined words with the texts put into the database.
// The longer texts must come back whole and in order, so a line that ran off the page, lost words
// or was cut inside a word fails. The second check needs pdftotext installed and fails without it.
struct Palavra {
    // Right edge of the word in points (72 to the inch), measured from the page's left side, the
    // same unit as Pagina::largura.
    double xMax;
    QString texto;
};

// A largura still at 0 means that no page was read; palavras keeps the order in which pdftotext
// wrote the words.
struct Pagina {
    double largura = 0;
    QList<Palavra> palavras;
};

// The words of a PDF's first page with where each ends, as pdftotext reads them.
Pagina lePdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // The result isn't looked at here: if the tool fails, the output has no page element, largura
    // becomes 0 and the caller's width check reports it.
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    Pagina pagina;
    static const QRegularExpression largura(QStringLiteral("<page width=\"([0-9.]+)\""));
    pagina.largura = largura.match(html).captured(1).toDouble();
    static const QRegularExpression palavra(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                                                           "yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(2);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        pagina.palavras << Palavra{m.captured(1).toDouble(), t};
    }
    return pagina;
}

} // namespace

class TstSlipPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::setRegionalFormats(platform::fallbackRegionalFormats());
        platform::setCodePageName(QStringLiteral("windows-1252"));
    }

    // Each row is wrapped at 10 characters. "RUA DAS FLORES" would take 14, so the line ends after
    // "RUA DAS"; "FLORES 12" takes 9 and "FUNDOS" goes to a third line. The 15 letters after
    // "OBS.:" start a line of their own instead of filling the room left beside it, and are then
    // cut into 10 and 5. An empty line stays in the list as an empty line.
    void wrapsAtBlanks_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("quebradas");
        QTest::newRow("short line as it is") << QStringList{"OBS.: pé"} << QStringList{"OBS.: pé"};
        QTest::newRow("exactly the width") << QStringList{"0123456789"} << QStringList{"0123456789"};
        QTest::newRow("at the last blank that fits")
            << QStringList{"RUA DAS FLORES 12 FUNDOS"} << QStringList{"RUA DAS", "FLORES 12", "FUNDOS"};
        QTest::newRow("blanks at the break go") << QStringList{"Tocar     a sino"} << QStringList{"Tocar", "a sino"};
        QTest::newRow("a word longer than the line is cut")
            << QStringList{"OBS.: AAAAAAAAAAAAAAA"} << QStringList{"OBS.:", "AAAAAAAAAA", "AAAAA"};
        QTest::newRow("leading blanks kept, then cut")
            << QStringList{"   * Sem cebola"} << QStringList{"   * Sem", "cebola"};
        QTest::newRow("accents and other lines untouched")
            << QStringList{"", "Portão da praça", "-"} << QStringList{"", "Portão da", "praça", "-"};
    }

    void wrapsAtBlanks()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, quebradas);
        QCOMPARE(Pkg_Kbn07101::quebraNaLargura(linhas, 10), quebradas);
    }

    // Order 1001 of the demo store with long texts (and control bytes) in
    // the lines the slip leaves uncut, printed through the real report.
    void longLinesStayOnThePage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is missing: scripts/setup.sh installs it");
        ScreenFixture f;
        f.carregaDadosDemo();
        const QString obs = QStringLiteral("Tocar a campainha duas vezes, o interfone do predio esta quebrado desde "
                                           "segunda; se ninguem atender ligar para o celular do cliente e aguardar "
                                           "na portaria ao lado da banca de jornal");
        // The street's field holds 50 characters: with the number it still fits.
        const QString rua = QStringLiteral("Avenida Brigadeiro Faria Lima, conjunto comercial - N 77");
        const QString complemento = QStringLiteral("Bloco B, apartamento 113, interfone quebrado, subir pela escada "
                                                   "de incendio");
        const QString referencia = QStringLiteral("Em frente a padaria da esquina com a rua principal, portao "
                                                  "verde ao lado do posto de gasolina");
        // The texts go in before the screen is made, so whatever it reads on opening already has
        // them. chopped(7) takes " - N 77" off the street, leaving 49 characters for the field;
        // the number isn't set here, and the slip must add it from the order's own data. The
        // four-argument arg() fills all the places in one pass, so nothing inside a text is taken
        // for a place marker.
        f.executaSql(QStringLiteral("UPDATE VENDA SET DSOBSCOMANDA = '%1' || char(27) || 'p' || char(0) || char(13) "
                                    "|| char(10) || 'fim', DSENDECONSVENDA = '%2', DSCOMPLENDCOVEN = '%3', "
                                    "DSREFENDCONSVEN = '%4', IDRETBALLOJA = 'N' WHERE DSCOMANDAVND = 'DLV_1001';")
                         .arg(obs, rua.chopped(7), complemento, referencia));
        TfrmControleSaidaEnt* t = f.criaEMostraTela();
        ScriptedSiblings irmaos;
        // Assigned after irmaos is constructed, so that the real report has the last word over
        // anything the scripted siblings put there.
        Siblings::Relatorio_Generico = &Pkg_Kbn07101::Relatorio_Generico;
        t->IdLocImpEnt = QStringLiteral("I");
        t->UtilizaImpFis = true;
        t->bldImpEntrega->click();

        const Pagina pagina = lePdf(Pkg_Kbn07101::ultimoRelatorio());
        // An unread page has width 0; this stops the test here with a clear cause before the words
        // are compared with a margin worked out from it.
        QVERIFY(pagina.largura > 500);
        QStringList palavras;
        for (const Palavra& p : pagina.palavras) {
            // 18 / 25.4 * 72 turns 18 mm into about 51 points, and 1 point is allowed for
            // rounding: on a page 595 points wide a word may end at about 545.
            QVERIFY2(p.xMax <= pagina.largura - 18 / 25.4 * 72 + 1, qPrintable(p.texto)); // inside the right margin
            palavras << p.texto;
        }
        // Joining with single blanks undoes the wrapping, so a text spread over several lines can
        // be found as one run, provided that it was broken at blanks.
        const QString texto = palavras.join(u' ');
        // The address lines are expected in capitals and the observation as typed. Its tail "p
        // fim" shows what becomes of the control bytes: the escape before "p" vanishes without a
        // gap, and the zero byte and line break before "fim" leave no more than a word break.
        for (const QString& longa : {QStringLiteral("OBS.: ") + obs + QStringLiteral("p fim"), rua.toUpper(),
                                     complemento.toUpper(), referencia.toUpper()})
            QVERIFY2(texto.contains(longa.simplified()), qPrintable(texto));
    }
};

QTEST_MAIN(TstSlipPdf)
#include "tst_slippdf.moc"
