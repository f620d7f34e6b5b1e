// The Debian package as a store receives it: built with this build's CPack
// configuration, unpacked into a scratch root, checked for its files and its
// computed dependencies, passed through lintian, and its installed host run
// there (offscreen) by a user who cannot write the installed folder, so the
// host must keep its data in that user's data folder; then the couriers'
// report of the demo's finished day printed by the installed host.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The code stays -1 when a program did not start, ran out of time or crashed, so a comparison with
// 0 fails in those cases too, and saida then holds the message or output to show.
struct Resultado {
    int codigo = -1;
    QString saida;
};

// Runs a program to its end and blocks meanwhile, with standard error merged into the output so
// that a failed check can print both. An empty ambiente or pasta leaves this test's own in force;
// a non-empty ambiente replaces the inherited one whole, so a caller must start from the system
// environment to keep PATH and the rest.
Resultado roda(const QString& programa, const QStringList& args, const QProcessEnvironment& ambiente = {},
               const QString& pasta = {}, int segundos = 300)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!ambiente.isEmpty())
        p.setProcessEnvironment(ambiente);
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.start(programa, args);
    Resultado r;
    // Starting has its own limit of 10 s; segundos counts from the moment the program is running.
    if (!p.waitForStarted(10000)) {
        r.saida = QStringLiteral("%1 não iniciou: %2").arg(programa, p.errorString());
        return r;
    }
    // After the kill, the second wait lets the process end before p is destroyed. What it had
    // printed is dropped in favour of the time-out message.
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        r.saida = QStringLiteral("%1 não terminou em %2 s").arg(programa).arg(segundos);
        return r;
    }
    r.saida = QString::fromLocal8Bit(p.readAll());
    // After a crash exitCode() means nothing, so -1 stands in for it.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Installed folder of the host as an absolute path, set by the build. It is joined to m_raiz by
// plain concatenation, so it must begin with a slash.
const QString kPastaHost = QStringLiteral(ZEL_HOST_DIR);

} // namespace

// Qt Test runs initTestCase first and, if it fails, skips the other tests; these rely on the m_deb
// and m_raiz it sets.
class TestDebPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        for (const char* ferramenta : {"dpkg-deb", "dpkg-shlibdeps"})
            if (QStandardPaths::findExecutable(QLatin1String(ferramenta)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 ausente: scripts/setup.sh instala dpkg-dev").arg(ferramenta)));

        // The package goes to a folder of this run's own, so a package left by an earlier build
        // cannot be picked up below.
        const QString saida = m_tmp.filePath(QStringLiteral("deb"));
        const Resultado cpack = roda(QStringLiteral(CPACK_COMMAND),
                                     {QStringLiteral("--config"), QStringLiteral(BUILD_ROOT "/CPackConfig.cmake"),
                                      QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), saida});
        QVERIFY2(cpack.codigo == 0, qPrintable(cpack.saida));
        const QStringList debs = QDir(saida).entryList({QStringLiteral("zelhost_*.deb")}, QDir::Files);
        QVERIFY2(debs.size() == 1, qPrintable(debs.join(u' ') + cpack.saida));
        m_deb = QDir(saida).filePath(debs.first());

        m_raiz = m_tmp.filePath(QStringLiteral("raiz"));
        // The -x option unpacks the files alone: no maintainer script runs and nothing is
        // registered with dpkg, so the system running the test stays as it was.
        const Resultado x = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_raiz});
        QVERIFY2(x.codigo == 0, qPrintable(x.saida));
    }

    void holdsEveryFile_data()
    {
        // Each path is absolute as on an installed system; the test puts m_raiz in front, so
        // /usr/share/zelhost/demo.sql is looked up as <m_raiz>/usr/share/zelhost/demo.sql.
        QTest::addColumn<QString>("caminho");
        for (const QString& nome :
             {QStringLiteral("ZelHost"), QStringLiteral("PKG_TRK04510.so"), QStringLiteral("libplatform.so"),
              QStringLiteral("libcontracts.so"), QStringLiteral("libsupport.so"), QStringLiteral("libsiblings.so"),
              QStringLiteral("libdemodb.so")})
            QTest::newRow(qPrintable(nome)) << kPastaHost + u'/' + nome;
        for (const char* arquivo :
             {"/usr/share/zelhost/schema.sql", "/usr/share/zelhost/demo.sql", "/usr/share/applications/zelhost.desktop",
              "/usr/share/icons/hicolor/scalable/apps/zelhost.svg", "/usr/share/man/man1/zelhost.1.gz",
              "/usr/share/doc/zelhost/copyright", "/usr/share/doc/zelhost/changelog.gz"})
            QTest::newRow(arquivo) << QString::fromLatin1(arquivo);
    }

    void holdsEveryFile()
    {
        QFETCH(QString, caminho);
        QVERIFY2(QFileInfo(m_raiz + caminho).isFile(), qPrintable(caminho));
    }

    void zelhostOnPathIsTheInstalledHost()
    {
        const QFileInfo link(m_raiz + QStringLiteral("/usr/bin/zelhost"));
        QVERIFY(link.isSymLink());
        // Relative, so it holds in the scratch root as in /.
        QVERIFY(!link.symLinkTarget().isEmpty());
        // Both sides are made canonical because the temporary folder may itself be reached through
        // a link, which would make equal files differ by path.
        QCOMPARE(QFileInfo(link.canonicalFilePath()).canonicalFilePath(),
                 QFileInfo(m_raiz + kPastaHost + QStringLiteral("/ZelHost")).canonicalFilePath());

        QFile entrada(m_raiz + QStringLiteral("/usr/share/applications/zelhost.desktop"));
        QVERIFY(entrada.open(QIODevice::ReadOnly));
        const QByteArray texto = entrada.readAll();
        // The line breaks on both sides make this match a whole line: "Exec=zelhost --help" would
        // fail.
        QVERIFY(texto.contains("\nExec=zelhost\n"));
        QVERIFY(texto.contains("\nIcon=zelhost\n"));
    }

    void dependenciesAreComputed()
    {
        // With a field name, -f prints that field's value alone. The names below are sought as
        // substrings, hence the space ending "libqt6sql6 ": without it "libqt6sql6-sqlite" would
        // satisfy that entry as well.
        const Resultado r = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
        QCOMPARE(r.codigo, 0);
        // From dpkg-shlibdeps (the libraries the binaries link), the run-time
        // plugin the demo database needs and Qt's Portuguese texts.
        for (const char* pacote : {"libqt6core6", "libqt6widgets6", "libqt6sql6 ", "libsqlite3-0", "libc6",
                                   "libqt6sql6-sqlite", "qt6-translations-l10n"})
            QVERIFY2(r.saida.contains(QLatin1String(pacote)), qPrintable(pacote + (u' ' + r.saida)));
    }

    void lintianFindsNoError()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian ausente (scripts/setup.sh o instala)");
        // Warnings also give a non-zero exit code here, so they fail the test like errors.
        const Resultado r = roda(QStringLiteral("lintian"),
                                 {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_deb});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida));
    }

    void installedHostOpensTheScreenAndKeepsItsDataWithTheUser()
    {
        // The user's side: data folder, home and the run's own folder.
        const QString usuario = m_tmp.filePath(QStringLiteral("usuario"));
        QVERIFY(QDir().mkpath(usuario));
        const QString dados = usuario + QStringLiteral("/xdg/zelhost");
        const QString imagem = usuario + QStringLiteral("/tela.png");

        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("DELIVERY_CONNECTION"));
        ambiente.remove(QStringLiteral("DELIVERY_REGISTRY"));
        // Otherwise a library path set for the build could make the installed host load the
        // build's libraries in place of the packaged ones.
        ambiente.remove(QStringLiteral("LD_LIBRARY_PATH"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("HOME"), usuario);
        // The data folder expected in dados is this one plus "/zelhost"; the two must change
        // together.
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), usuario + QStringLiteral("/xdg"));
        ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), usuario + QStringLiteral("/cache"));

        const QString host = m_raiz + QStringLiteral("/usr/bin/zelhost");
        QString programa = host;
        QStringList prefixo;
        const QString pastaHost = m_raiz + kPastaHost;
        // QTemporaryDir creates its folder for its owner alone. The permissions 0x7755 carry one
        // hex digit each for owner, user, group and others, that is rwxr-xr-x, which lets nobody
        // pass through to the host.
        if (::geteuid() == 0) {
            // Root writes anywhere: the run is made as nobody, who can read
            // the scratch root but write only its own folder.
            QVERIFY(QFile::setPermissions(m_tmp.path(), QFileDevice::Permissions(0x7755)));
            QVERIFY(roda(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534:65534"), usuario}).codigo
                    == 0);
            // setpriv changes the user and then executes what follows its options, so host must
            // come last in prefixo and the host's own arguments after it. Clearing the groups
            // drops the supplementary ones inherited from root.
            programa = QStringLiteral("setpriv");
            prefixo = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), host};
        } else {
            QVERIFY(roda(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), pastaHost}).codigo
                    == 0);
        }

        const Resultado ajuda = roda(programa, prefixo + QStringList{QStringLiteral("--help")}, ambiente, usuario, 60);
        QVERIFY2(ajuda.codigo == 0, qPrintable(ajuda.saida));
        QVERIFY2(ajuda.saida.contains(dados), qPrintable(ajuda.saida));

        const Resultado tela = roda(programa, prefixo + QStringList{QStringLiteral("--screenshot"), imagem}, ambiente,
                                    usuario, 120);
        // The report without the screen, on the demo's finished day.
        const Resultado relatorio = roda(programa,
                                         prefixo
                                             + QStringList{QStringLiteral("--relatorio-entregadores"),
                                                           QStringLiteral("--data"), QStringLiteral("2025-03-13")},
                                         ambiente, usuario, 60);
        // Write permission returns before the two results are checked, since a failing QVERIFY2
        // leaves the method at once and the temporary folder could not then be emptied.
        if (::geteuid() != 0)
            roda(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), pastaHost});
        QVERIFY2(tela.codigo == 0, qPrintable(tela.saida));
        QVERIFY2(relatorio.codigo == 0, qPrintable(relatorio.saida));
        QVERIFY2(relatorio.saida.contains(QStringLiteral("TOTAL A ENTREGAR:                R$ 343,90")),
                 qPrintable(relatorio.saida));

        const QImage capturada(imagem);
        // An image that is missing or unreadable loads as null, with size 0 x 0, so this also
        // proves that the screenshot was written.
        QCOMPARE(capturada.size(), QSize(800, 600));
        QVERIFY2(QFileInfo::exists(dados + QStringLiteral("/Dados/demo.db")), qPrintable(tela.saida));
        QVERIFY(QFileInfo::exists(dados + QStringLiteral("/PARAMETROSZEL.CDS")));
        // Nothing was written beside the installed host.
        QVERIFY(!QFileInfo::exists(pastaHost + QStringLiteral("/Dados")));
        QVERIFY(!QFileInfo::exists(pastaHost + QStringLiteral("/PARAMETROSZEL.CDS")));
    }

private:
    QTemporaryDir m_tmp;
    // Path of the built package, and the scratch root it is unpacked into; the root has no
    // trailing slash, as the paths added to it begin with one.
    QString m_deb, m_raiz;
};

// No display is needed: this process has no windows, and the host runs as a separate process on
// the offscreen platform.
QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_debpackage.moc"
