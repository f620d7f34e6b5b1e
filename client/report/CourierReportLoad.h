#pragma once
// The couriers' report read from the data service, for the screen's dialog
// and for the module's exported operation.
#include "client/report/CourierReport.h"

#include <QDate>
#include <QString>

namespace CourierReportLoad {

// The day the report opens on: today, or, when the branch recorded no
// departure today, the last day it did (the morning after a late shift, or
// a demo store). Today when it never recorded one.
QDate diaPadrao(const QString& filial, const QDate& hoje, const QString& esquema);

// The report of the branch's store from day `de` to day `ate`; failures
// raise (the data service's error text has been shown through
// MensagemMetodo by then).
CourierReport::Relatorio carrega(const QString& filial, const QString& loja, const QDate& de, const QDate& ate,
                                 const CourierReport::Ajustes& ajustes, const QString& esquema, const QDateTime& agora);

// The report's settings from PARAMETROSZEL.CDS beside the host, for a caller
// without the screen: the defaults when the file or a field is missing.
CourierReport::Ajustes ajustesDoParametro();

} // namespace CourierReportLoad
