#pragma once
// A delivery screen on a host folder of its own: PARAMETROSZEL.CDS written
// from the demo row with the test's overrides, a fresh SQLite database from
// the schema plus the test's SQL (in a test's PostgreSQL run, a fresh
// database on the test server), scripted dialogs, no sibling packages.
// The screen is created and started (InicializaForm) without its modal run,
// so the test drives it.
#include "tests/support/ScriptedPresenter.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class TfrmControleSaidaEnt;
namespace testpg {
class Scratch;
}

class ScreenFixture {
public:
    // parametros: values in place of the demo row's; sql: fixture statements
    // run after the schema (may be empty).
    explicit ScreenFixture(const QVariantMap& parametros = {}, const QString& sql = {});
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    // The parameter file: rewrite with other values (omitir drops fields), or remove it.
    void escreveParametros(const QVariantMap& parametros, const QStringList& omitir = {});
    void removeParametros();
    QString caminhoParametros() const;

    // Runs statements on the test database (outside the data service).
    void executaSql(const QString& sql);
    // The demo data of the host (db/demo.sql).
    void carregaDadosDemo();
    // Points the data service at a database that cannot be opened.
    void conexaoInvalida();

    // new screen in frmControleSaidaEnt + InicializaForm; errors propagate.
    TfrmControleSaidaEnt* criaTela();
    // criaTela, then show (not modal): the show event loads the board.
    TfrmControleSaidaEnt* criaEMostraTela();
    TfrmControleSaidaEnt* tela() const;
    // Deletes the screen and the data service, clearing both globals.
    void liberaTela();

    QString pastaHost() const { return m_dir.path(); }
    // The SQLite file, or the server's connection string in the PostgreSQL run.
    QString caminhoBanco() const { return m_banco; }
    std::shared_ptr<ScriptedPresenter> presenter;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testpg::Scratch> m_servidor; // the PostgreSQL run's database
    QString m_banco;
    std::shared_ptr<Support::Presenter> m_anterior;
};
