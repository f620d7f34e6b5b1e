#pragma once
// The request text of one Loggi order: nineteen named fields in a fixed
// order, each value percent-encoded on its own from the code page's bytes.
#include "platform/MemTable.h"

#include <QString>

namespace LoggiRequest {

// Letters, digits, "-", ".", "_" and "~" stay; every other byte of the text
// in the code page becomes "%" and two upper-case hexadecimal digits.
QString codifica(const QString& valor);

// Two decimals, a point, no thousands separator, whatever the regional settings.
QString valor(double quantia);

// "4" (cash) with change to give back becomes "8".
QString formaDeCobranca(const QString& chargeMethod, double vrSaida);

// The current row of the getDadosLoggi table with the charge method.
QString monta(const platform::MemTable& dados, const QString& formaDeCobranca);

} // namespace LoggiRequest
