#pragma once
// The data service that a caller outside the screen (the courier operations,
// the day-end report) may have to create before its first call.

namespace ServiceCall {

// Creates the data service when there is none (it stays for later calls) and
// opens its connection.
void preparaServicoDados();

} // namespace ServiceCall
