// The data module: its lifetime, the connection handlers and the error texts
// shared by every exported function.
#include "server/Srv_trk04510.h"

#include "server/MarkedOrdersFields.h"
#include "server/SrvComponents.h"
#include "server/SrvExported.h"

#include "contracts/Support.h"
#include "platform/Exceptions.h"

// Null until the code that creates the module assigns it; the constructor does not. While it is
// null, exported() returns StatusNoDataService without running the body.
TrdmControlEntradaSaida* rdmControlEntradaSaida = nullptr;

TrdmControlEntradaSaida::Components::Components(platform::Connection& connection) : adc(connection)
{
    cdsAgrupPed.setDeclaredFields(Srv_trk04510::markedOrdersFields());
    setupBoardQueries();
    setupSlipQueries();
    setupRecordingStatements();
    setupClosingStatements();
    setupIntegrationQueries();
    setupCourierReportQueries();
    setupCustomerNoticeQueries();
}

TrdmControlEntradaSaida::TrdmControlEntradaSaida(QObject* owner)
    : QObject(owner), adcControlEntradaSaida(QStringLiteral("adcControlEntradaSaida"))
{
    setObjectName(QStringLiteral("rdmControlEntradaSaida"));
    // Both handlers are set before anything can open the connection, because the first one
    // supplies the connection string. They capture this, so they must not outlive the module.
    adcControlEntradaSaida.beforeConnect = [this](platform::Connection& c) { adcControlEntradaSaidaBeforeConnect(c); };
    adcControlEntradaSaida.afterConnect = [this](platform::Connection& c) { adcControlEntradaSaidaAfterConnect(c); };
    // Built last, since its members are constructed on the connection.
    m_components = std::make_unique<Components>(adcControlEntradaSaida);
}

TrdmControlEntradaSaida::~TrdmControlEntradaSaida()
{
    // Queries go before the connection they run on.
    m_components.reset();
    adcControlEntradaSaida.close();
    // Whoever frees the service through another pointer must not leave the
    // global pointing at freed memory.
    if (rdmControlEntradaSaida == this)
        rdmControlEntradaSaida = nullptr;
}

// The reference is valid only while the module lives; the destructor frees the object behind it.
TrdmControlEntradaSaida::Components& TrdmControlEntradaSaida::components()
{
    return *m_components;
}

void TrdmControlEntradaSaida::adcControlEntradaSaidaBeforeConnect(platform::Connection& connection)
{
    connection.setConnectionString(Geralzel::_GetStringConexZel(QString()));
}

void TrdmControlEntradaSaida::adcControlEntradaSaidaAfterConnect(platform::Connection& connection)
{
    Zel_vortane::SetADODBSession(connection);
}

namespace Srv_trk04510::detail {

QString ownMessage(const std::exception& error)
{
    // A platform::Exception already carries its text as a QString; for other exceptions the bytes
    // of what() are read as UTF-8.
    if (const auto* e = dynamic_cast<const platform::Exception*>(&error))
        return e->message();
    return QString::fromUtf8(error.what());
}

QString errorText(ErrorText kind, const std::exception& error, TrdmControlEntradaSaida& rdm)
{
    // Only this kind needs the module, for its connection. exported() calls ownMessage directly
    // for errors that escape.
    if (kind == ErrorText::Ado)
        return Zel_vortane::ADOExceptionMessage(error, rdm.adcControlEntradaSaida, QString());
    return ownMessage(error);
}

} // namespace Srv_trk04510::detail
