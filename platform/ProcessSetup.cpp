#include "ProcessSetup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>
#include <QtGlobal>

#include <ctime>
#include <mutex>

namespace platform {

void ensureProcessSetup()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // With TZ unset, glibc re-checks /etc/localtime (a stat call) on every
        // local-time conversion, and every date-time read from the database is
        // one: a board of thousands of orders paid more for that than for the
        // query. Naming the same file in TZ keeps the same zone (Qt also reads
        // ":/etc/localtime" as the system zone) and lets glibc load it once;
        // a zone changed while the program runs is seen at the next start.
        // Done once, before the first connection, while nothing else reads
        // the environment.
        if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
            return;
        qputenv("TZ", ":/etc/localtime");
        tzset();
    });
}

void useBrazilianPortuguese()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);

    const QString nome = QStringLiteral("qtbase_pt_BR");
    if (app->findChild<QTranslator*>(nome, Qt::FindDirectChildrenOnly))
        return;
    auto* traducao = new QTranslator(app);
    traducao->setObjectName(nome);
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!traducao->load(nome, pasta)) {
        // Everything works; only Qt's own buttons and menus stay in English.
        qWarning().noquote() << QStringLiteral("Tradução do Qt %1 ausente em %2 (pacote qt6-translations-l10n): "
                                               "botões e menus padrão do Qt ficam em inglês.")
                                    .arg(nome, pasta);
        delete traducao;
        return;
    }
    QCoreApplication::installTranslator(traducao);
}

} // namespace platform
