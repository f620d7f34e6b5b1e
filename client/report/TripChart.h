#pragma once
// A small bar chart of the day's trip times: one group of bars per courier,
// one bar per finished trip, in the screen's accent colour; a trip over the
// late threshold in the colour of the board's late orders; the threshold as
// a dashed line.
#include "client/report/CourierReport.h"

#include <QWidget>

class TripChart : public QWidget {
    Q_OBJECT
public:
    explicit TripChart(QWidget* pai = nullptr);
    void setRelatorio(const CourierReport::Relatorio& relatorio);
    QSize sizeHint() const override { return {520, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CourierReport::Relatorio m_relatorio;
};
