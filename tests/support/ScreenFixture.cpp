/*
 * Builds a private world for one screen test and takes it down again. The constructor writes the
 * parameter file, creates a database, runs the test's SQL, publishes the connection through
 * DELIVERY_CONNECTION and swaps in a scripted presenter. Tests then create the screen, which lives
 * in a global along with the data service. Because the environment variable, the globals and the
 * presenter are process-wide, two fixtures must not overlap.
 */
#include "tests/support/ScreenFixture.h"

#include "client/frame/TfrmControleSaidaEnt.h"
#include "contracts/Siblings.h"
#include "db/DemoDatabase.h"
#include "db/PostgresSchema.h"
#include "platform/Database.h"
#include "platform/HostPaths.h"
#include "server/Srv_trk04510.h"
#include "suite/host/ParametrosDemo.h"
#include "tests/support/PostgresScratch.h"
#include "tests/support/SuiteTrace.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>
#include <QUuid>

ScreenFixture::ScreenFixture(const QVariantMap& parametros, const QString& sql)
{
    platform::setHostExecutableOverride(m_dir.path(), QStringLiteral("ZelHost"));
    escreveParametros(parametros);

    if (testpg::wanted()) {
        m_servidor = std::make_unique<testpg::Scratch>();
        m_banco = m_servidor->connectionString();
        executaSql(DemoDb::postgresSchemaSql());
    } else {
        m_banco = m_dir.filePath(QStringLiteral("entrega.db"));
        DemoDb::createSchemaDatabase(m_banco);
    }
    if (!sql.isEmpty())
        executaSql(sql);
    // A scratch server's connection string goes out as it is, while a SQLite path needs the
    // provider prefix: /tmp/x/entrega.db becomes "Provider=SQLite;Data Source=/tmp/x/entrega.db".
    // m_banco keeps the bare path, which executaSql passes to setDatabaseName.
    qputenv("DELIVERY_CONNECTION",
            (m_servidor ? m_banco : QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_banco)).toUtf8());

    presenter = std::make_shared<ScriptedPresenter>();
    m_anterior = Support::setPresenter(presenter);
    Siblings::resetAll();
}

ScreenFixture::~ScreenFixture()
{
    // The screen goes first, while the scripted presenter, the connection variable and the host
    // folder still exist. The host files must be copied in this body, since m_dir deletes its
    // folder when the members are destroyed afterwards.
    liberaTela();
    SuiteTrace::keepHostFiles(m_dir.path());
    Siblings::resetAll();
    Support::setPresenter(m_anterior);
    qunsetenv("DELIVERY_CONNECTION");
    platform::setHostExecutableOverride({});
}

QString ScreenFixture::caminhoParametros() const
{
    return m_dir.filePath(ParametrosDemo::nomeArquivo());
}

void ScreenFixture::escreveParametros(const QVariantMap& parametros, const QStringList& omitir)
{
    ParametrosDemo::pacote(parametros, omitir).saveToFile(caminhoParametros());
}

void ScreenFixture::removeParametros()
{
    QFile::remove(caminhoParametros());
}

void ScreenFixture::executaSql(const QString& sql)
{
    if (m_servidor) {
        platform::Connection conexao(QStringLiteral("adcFixture"));
        conexao.setConnectionString(m_banco);
        conexao.open();
        DemoDb::applySql(conexao.database(), sql);
        return;
    }
    // A fresh name per call keeps this connection apart from the default one and from any other
    // open in the process.
    const QString nome = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner block ends the QSqlDatabase handle before removeDatabase runs; Qt warns about
        // a connection still in use if a handle outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(m_banco);
        if (!db.open())
            throw std::runtime_error("fixture database does not open");
        DemoDb::applySql(db, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

void ScreenFixture::carregaDadosDemo()
{
    executaSql(DemoDb::demoSql());
}

void ScreenFixture::conexaoInvalida()
{
    // A SQLite file that does not exist: the connection refuses to create it.
    // The credentials, which SQLite does not use, must not reach the message.
    qputenv("DELIVERY_CONNECTION", QStringLiteral("Provider=SQLite;Data Source=%1;User ID=zeladm;Password=Segr3do!x")
                                       .arg(m_dir.filePath(QStringLiteral("nao/existe.db")))
                                       .toUtf8());
}

TfrmControleSaidaEnt* ScreenFixture::criaTela()
{
    liberaTela();
    // The global is set before InicializaForm runs, so when that throws, the half-started screen
    // is still reachable and the next liberaTela deletes it.
    frmControleSaidaEnt = new TfrmControleSaidaEnt(nullptr);
    frmControleSaidaEnt->InicializaForm({}, -1);
    return frmControleSaidaEnt;
}

TfrmControleSaidaEnt* ScreenFixture::criaEMostraTela()
{
    TfrmControleSaidaEnt* t = criaTela();
    t->show();
    QCoreApplication::processEvents();
    return t;
}

TfrmControleSaidaEnt* ScreenFixture::tela() const
{
    return frmControleSaidaEnt;
}

// Deleting null does nothing and both globals are cleared, so this may run again, as it does when
// the destructor follows a test's own call.
void ScreenFixture::liberaTela()
{
    delete frmControleSaidaEnt;
    frmControleSaidaEnt = nullptr;
    delete rdmControlEntradaSaida;
    rdmControlEntradaSaida = nullptr;
}
