#pragma once
// The couriers' day-end report on the screen (F9): the day, a table of the
// couriers, the trips of the courier under the cursor, a bar chart of the
// trip times, and "Imprimir" (the 42-column form through the slip's printer).
#include "client/report/CourierReport.h"

#include <QDate>
#include <QDialog>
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
    TfrmRelEntregadores(const QString& filial, const QString& esquema, const QDate& dia,
                        std::function<void(const QString& texto)> imprime, QWidget* pai = nullptr);

    QDateEdit* dtpDia = nullptr;
    QTableWidget* grdEntregadores = nullptr;
    QTableWidget* grdViagens = nullptr;
    TripChart* chtViagens = nullptr;
    QLabel* lblTotal = nullptr;               // "Total a entregar: …"
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnFechar = nullptr;

    const CourierReport::Relatorio& relatorio() const { return m_relatorio; }
    // The clock of "now" (trips still out); empty: the local clock.
    std::function<QDateTime()> relogio;

    void carrega();            // the report of dtpDia's day
    void btnImprimirClick();

private:
    void mostraViagens();
    QString m_filial, m_esquema;
    std::function<void(const QString&)> m_imprime;
    CourierReport::Relatorio m_relatorio;
};
