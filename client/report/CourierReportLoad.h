#pragma once
// The couriers' day-end report read from the data service, for the screen's
// dialog and for the module's exported operation.
#include "client/report/CourierReport.h"

#include <QDate>
#include <QString>

namespace CourierReportLoad {

// The day the report opens on: today, or, when the branch recorded no
// departure today, the last day it did (the morning after a late shift, or
// a demo store). Today when it never recorded one.
QDate diaPadrao(const QString& filial, const QDate& hoje, const QString& esquema);

// The report of the branch and day; failures raise (the data service's
// error text has been shown through MensagemMetodo by then).
CourierReport::Relatorio carrega(const QString& filial, const QDate& dia, const QString& esquema,
                                 const QDateTime& agora);

// The late-order threshold from PARAMETROSZEL.CDS beside the host (field
// QTDMINATRASOENT, minutes): the default when the file or the field is
// missing or holds no positive number.
int limiteDoParametro();

} // namespace CourierReportLoad
