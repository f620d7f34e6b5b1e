// The screen's folders are layers: the form on top, the parts below it, what
// the parts share below them. An include that points up or sideways (one part
// leaning on another) is what makes a change to one part break another.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Lower numbers lie lower. Parts share one level: none may include another.
int nivel(const QString& pasta)
{
    static const QHash<QString, int> niveis{
        {"base", 0}, {"couriers", 1},     {"board", 2},  {"dispatch", 2},
        {"slip", 2}, {"integrations", 2}, {"report", 2}, {"frame", 3},
    };
    return niveis.value(pasta, -1);
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT

private slots:
    void everyFolderHasALevel();
    void includesPointDown();
};

void TestLayers::everyFolderHasALevel()
{
    const QDir client(QStringLiteral(SOURCE_ROOT "/client"));
    const auto pastas = client.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(!pastas.isEmpty());
    for (const QString& pasta : pastas)
        QVERIFY2(nivel(pasta) >= 0, qPrintable(QStringLiteral("client/%1 has no place among the layers").arg(pasta)));
}

void TestLayers::includesPointDown()
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"client/(\w+)/(\w+)\.h")"));
    const QDir client(QStringLiteral(SOURCE_ROOT "/client"));
    QStringList erradas;
    for (const QString& pasta : client.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(client.filePath(pasta));
        for (const QString& nome : dir.entryList({"*.cpp", "*.h"}, QDir::Files)) {
            QFile arquivo(dir.filePath(nome));
            QVERIFY(arquivo.open(QIODevice::ReadOnly | QIODevice::Text));
            while (!arquivo.atEnd()) {
                const auto m = include.match(QString::fromUtf8(arquivo.readLine()));
                if (!m.hasMatch() || m.captured(1) == pasta)
                    continue;
                const QString alvo = m.captured(1);
                // A part defines members of the form, so it may include the form's own header.
                const bool cabecalhoDaTela = alvo == "frame" && m.captured(2) == "TfrmControleSaidaEnt"
                                             && nivel(pasta) == 2;
                if (!cabecalhoDaTela && nivel(alvo) >= nivel(pasta))
                    erradas
                        << QStringLiteral("client/%1/%2 includes client/%3/%4.h").arg(pasta, nome, alvo, m.captured(2));
            }
        }
    }
    QVERIFY2(erradas.isEmpty(), qPrintable(erradas.join('\n')));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
