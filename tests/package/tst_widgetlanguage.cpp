// The module's windows speak Brazilian Portuguese on a machine set to another
// language: this test runs with the system locale English (en_US) and C. The
// module, linked here, sets the language up when the application is made, as
// it does when the host loads it.
#include "client/report/CourierReportDialog.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// What the operator reads on the report's day field and its calendar, on a
// Wednesday in January, and on a dialog's standard buttons.
QMap<QString, QString> textosVistos()
{
    QMap<QString, QString> vistos;
    TfrmRelEntregadores relatorio(QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("1"),
                                  CourierReport::Ajustes{}, QDate(2025, 1, 15), {});
    QCalendarWidget* calendario = relatorio.dtpDe->calendarWidget();
    if (auto* mes = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")))
        vistos[QStringLiteral("mês do calendário")] = mes->text();
    if (auto* dias = calendario->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        QStringList titulos; // the calendar's title row: the days of the week
        for (int c = 0; c < dias->model()->columnCount(); ++c)
            titulos << dias->model()->data(dias->model()->index(0, c), Qt::DisplayRole).toString();
        vistos[QStringLiteral("dias da semana")] = titulos.join(u' ');
    }
    vistos[QStringLiteral("data longa")] = relatorio.dtpDe->locale().toString(relatorio.dtpDe->date(),
                                                                              QLocale::LongFormat);

    if (auto* campo = relatorio.dtpDe->findChild<QLineEdit*>()) {
        const std::unique_ptr<QMenu> menu(campo->createStandardContextMenu());
        QStringList acoes; // without their accelerators and shortcuts
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                acoes << a->text().section(u'\t', 0, 0).remove(u'&');
        vistos[QStringLiteral("menu de edição")] = acoes.join(u';');
    }

    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No
                            | QDialogButtonBox::Close);
    for (QAbstractButton* b : botoes.buttons())
        vistos[QStringLiteral("botão ") + QString::number(botoes.standardButton(b), 16)] = b->text().remove(u'&');
    return vistos;
}

} // namespace

class TestWidgetLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Otherwise the test would prove nothing.
        QVERIFY2(QLocale::system().language() != QLocale::Portuguese, qPrintable(QLocale::system().name()));
    }

    void textsOfQtsWidgetsArePortuguese_data()
    {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QString>("texto");
        QTest::newRow("calendar month") << QStringLiteral("mês do calendário") << QStringLiteral("janeiro");
        QTest::newRow("calendar week") << QStringLiteral("dias da semana")
                                       << QStringLiteral("dom. seg. ter. qua. qui. sex. sáb.");
        QTest::newRow("long date") << QStringLiteral("data longa")
                                   << QStringLiteral("quarta-feira, 15 de janeiro de 2025");
        QTest::newRow("edit menu") << QStringLiteral("menu de edição")
                                   << QStringLiteral("Desfazer;Refazer;Recortar;Copiar;Colar;Excluir;Selecionar tudo");
        QTest::newRow("Cancel") << QStringLiteral("botão ") + QString::number(QDialogButtonBox::Cancel, 16)
                                << QStringLiteral("Cancelar");
        QTest::newRow("Yes") << QStringLiteral("botão ") + QString::number(QDialogButtonBox::Yes, 16)
                             << QStringLiteral("Sim");
        QTest::newRow("No") << QStringLiteral("botão ") + QString::number(QDialogButtonBox::No, 16)
                            << QStringLiteral("Não");
        QTest::newRow("Close") << QStringLiteral("botão ") + QString::number(QDialogButtonBox::Close, 16)
                               << QStringLiteral("Fechar");
    }

    void textsOfQtsWidgetsArePortuguese()
    {
        QFETCH(QString, onde);
        QFETCH(QString, texto);
        static const QMap<QString, QString> vistos = textosVistos();
        QVERIFY2(vistos.contains(onde), qPrintable(QStringList(vistos.keys()).join(u", ")));
        QCOMPARE(vistos.value(onde), texto);
    }
};

QTEST_MAIN(TestWidgetLanguage)
#include "tst_widgetlanguage.moc"
