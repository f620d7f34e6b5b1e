#pragma once
// Failures inside the module travel as exceptions carrying a user-readable text.
#include <QString>
#include <QVariant>
#include <exception>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Raised by the database layer; message() is the driver's own text.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// The link to the server broke (or its answer did not come in time) while a
// commit was under way: whether the server committed is not known here.
class ECommitInDoubt : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Raised by the in-memory tables (unknown field, bad packet, state errors).
class EDataSetError : public Exception {
public:
    using Exception::Exception;
};

// The platform's result check: a negative status code from an exported
// function means an error escaped it; turn it into an exception.
void CheckAutoResult(int statusCode);
// The same, telling the operator the text an escaped failure left in the
// result (when it left one) rather than the bare code.
void CheckAutoResult(int statusCode, const QVariant& result);

} // namespace platform
