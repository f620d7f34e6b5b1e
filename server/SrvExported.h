#pragma once
// The one convention every exported function of the data service follows:
// the result variant is emptied on entry; an error the function catches
// becomes a text in the result with status 0; only an error that gets past
// that (no data service, something that is not a std::exception, a failure
// while building the error text, or an EscapedFailure the body throws on
// purpose) gives a negative status, with the failure's text in the result
// wherever one can be had, for the caller to show.
#include "server/Srv_trk04510.h"

#include <QString>
#include <QVariant>
#include <exception>

namespace Srv_trk04510 {

enum StatusCode : int {
    StatusOk = 0,
    StatusNoDataService = -1, // rdmControlEntradaSaida was never created (or already freed)
    StatusEscapedError = -2,  // a std::exception escaped the function's own handling
    StatusUnknownError = -3,  // anything else that was thrown
};

// A failure the function's own handling must not swallow (a rollback that
// fails, say): thrown from a body, it leaves the function with
// StatusEscapedError and the result it carries.
class EscapedFailure : public std::exception {
public:
    EscapedFailure(QVariant result, QString message)
        : m_result(std::move(result)), m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    const QVariant& result() const noexcept { return m_result; }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QVariant m_result;
    QString m_message;
    QByteArray m_utf8;
};

namespace detail {

// Which text a caught error leaves in the result.
enum class ErrorText {
    Own, // the error's own message
    Ado, // Zel_vortane::ADOExceptionMessage(error, connection, ""), with the connection's details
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
        } catch (const EscapedFailure&) {
            throw;
        } catch (const std::exception& error) {
            result = errorText(kind, error, *rdm);
        }
        return StatusOk;
    } catch (const EscapedFailure& escaped) {
        try {
            result = escaped.result();
        } catch (...) {
        }
        return StatusEscapedError;
    } catch (const std::exception& error) {
        // The caller shows this text, never the bare code.
        try {
            result = ownMessage(error);
        } catch (...) {
        }
        return StatusEscapedError;
    } catch (...) {
        return StatusUnknownError;
    }
}

} // namespace detail
} // namespace Srv_trk04510
