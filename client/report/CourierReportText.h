#pragma once
// The couriers' report as 42-column text: the slip form that goes to the
// store's receipt printer or the report, and what the host prints on its
// console.
#include "client/report/CourierReport.h"

#include <QString>

namespace CourierReportText {

inline constexpr int kLargura = 42;

// Lines end in '\n'; no printer control bytes.
QString texto(const CourierReport::Relatorio& relatorio);

// The form as a receipt printer takes it: its reset (ESC "@"), the text, a
// feed and the cut command of the store's printer type.
QString paraImpressora(const QString& texto, const QString& corte);

} // namespace CourierReportText
