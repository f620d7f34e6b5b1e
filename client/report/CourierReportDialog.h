#pragma once
// The couriers' report on the screen (F9): the period (two dates, one day by
// default), the hand-in rule, a table of the couriers with a total row, the
// trips and the payment kinds of the courier under the cursor, a bar chart
// of the trip times, "Imprimir" (the 42-column form through the slip's
// printer) and "Exportar" (CSV).
#include "client/report/CourierReport.h"

#include <QDate>
#include <QDialog>
#include <QTimer>
#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class TripChart;

class TfrmRelEntregadores : public QDialog {
    Q_OBJECT
public:
    // imprime: sends the report's text to the printer; nothing else is kept
    // of the screen.
    TfrmRelEntregadores(const QString& filial, const QString& loja, const QString& esquema,
                        const CourierReport::Ajustes& ajustes, const QDate& dia,
                        std::function<void(const QString& texto)> imprime, QWidget* pai = nullptr);

    QDateEdit* dtpDe = nullptr;
    QDateEdit* dtpAte = nullptr;
    QLabel* lblRegra = nullptr;              // the hand-in rule in words
    QTableWidget* grdEntregadores = nullptr; // one row per courier, then the total
    QTableWidget* grdViagens = nullptr;
    QTableWidget* grdFormas = nullptr;
    TripChart* chtViagens = nullptr;
    QLabel* lblTotal = nullptr; // "Total a entregar: R$ …"
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnExportar = nullptr;
    QPushButton* btnFechar = nullptr;

    const CourierReport::Relatorio& relatorio() const { return m_relatorio; }
    // The clock of "now" (trips still out); empty: the local clock.
    std::function<QDateTime()> relogio;
    // The CSV file to write; empty: the operator gave up. Default: a save dialog.
    std::function<QString()> escolheArquivo;

    // Columns of grdEntregadores.
    enum Coluna {
        cEntregador,
        cViagens,
        cEmRota,
        cPedidos,
        cAtrasados,
        cMaisCurta,
        cMediana,
        cMedia,
        cMaisLonga,
        cValorPedidos,
        cDinheiro,
        cTroco,
        cTaxas,
        cAEntregar,
        cColunas
    };

    void carrega(); // the report of the period in the two dates
    void btnImprimirClick();
    void btnExportarClick();

private:
    void mostraViagens();
    void agendaCarga(); // a date changed: reload once typing pauses
    void emDia();       // a reload still pending runs now
    QString m_filial, m_loja, m_esquema;
    CourierReport::Ajustes m_ajustes;
    std::function<void(const QString&)> m_imprime;
    CourierReport::Relatorio m_relatorio;
    QTimer m_recarga;
};
