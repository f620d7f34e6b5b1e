#pragma once
// The couriers' report as CSV a Brazilian spreadsheet opens as it is: UTF-8
// with its byte-order mark, ';' between fields, decimal comma, CRLF; one row
// per order with its courier, trip, times, payment kinds and amounts.
#include "client/report/CourierReport.h"

#include <QByteArray>
#include <QString>

namespace CourierReportCsv {

QByteArray csv(const CourierReport::Relatorio& relatorio);

// Writes the CSV to `arquivo` whole or not at all; raises with a message
// that names the file.
void grava(const CourierReport::Relatorio& relatorio, const QString& arquivo);

} // namespace CourierReportCsv
