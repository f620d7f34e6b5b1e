#pragma once
// The one convention every exported function of the data service follows:
// the result variant is emptied on entry; an error the function catches
// becomes a text in the result with status 0; only an error that gets past
// that (no data service, something that is not a std::exception, a failure
// while building the error text) gives a negative status.
#include "server/Srv_trk04510.h"

#include <QString>
#include <QVariant>
#include <exception>

namespace Srv_trk04510 {

enum StatusCode : int {
    StatusOk = 0,
    StatusNoDataService = -1,   // rdmControlEntradaSaida was never created (or already freed)
    StatusEscapedError = -2,    // a std::exception escaped the function's own handling
    StatusUnknownError = -3,    // anything else that was thrown
};

namespace detail {

// Which text a caught error leaves in the result.
enum class ErrorText {
    Own,   // the error's own message
    Ado,   // Zel_vortane::ADOExceptionMessage(error, connection, ""), with the connection's details
};

QString ownMessage(const std::exception& error);
QString errorText(ErrorText kind, const std::exception& error, TrdmControlEntradaSaida& rdm);

// body(TrdmControlEntradaSaida&) returns the result variant of a successful run.
template <typename Body>
int exported(QVariant& result, ErrorText kind, Body&& body) noexcept
{
    try {
        result = QVariant();
        TrdmControlEntradaSaida* const rdm = rdmControlEntradaSaida;
        if (!rdm)
            return StatusNoDataService;
        try {
            result = body(*rdm);
        } catch (const std::exception& error) {
            result = errorText(kind, error, *rdm);
        }
        return StatusOk;
    } catch (const std::exception&) {
        return StatusEscapedError;
    } catch (...) {
        return StatusUnknownError;
    }
}

} // namespace detail
} // namespace Srv_trk04510
