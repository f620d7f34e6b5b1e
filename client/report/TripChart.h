#pragma once
// A bar chart of the period's trip times: one group of bars per courier, one
// bar per finished trip, on an axis from zero in minutes. Each bar carries
// its minutes; a trip with a late order is red, hatched and outlined, so it
// reads apart without the colour; the threshold is a labelled dashed line.
// Trips still out or with an inconsistent time have no bar.
#include "client/report/CourierReport.h"

#include <QWidget>

class TripChart : public QWidget {
    Q_OBJECT
public:
    explicit TripChart(QWidget* pai = nullptr);
    void setRelatorio(const CourierReport::Relatorio& relatorio);
    QSize sizeHint() const override { return {520, 170}; }

    // Minutes between the axis' marks for a scale reaching `maximo` minutes.
    static int passoDoEixo(int maximo);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CourierReport::Relatorio m_relatorio;
};
