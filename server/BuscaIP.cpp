// Server address lookup: the QRM program keeps "address:port" in the
// registry; every other program asks the suite's BuscaIPServer, given the
// two addresses of the local parameter file.
#include "server/Srv_trk04510.h"

#include "server/SrvComponents.h"

#include "contracts/Siblings.h"
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"

#include <QFile>
#include <QVariantList>

namespace {

const int kPortaPadrao = 211;

// Like the platform's StrToInt: anything but a whole number is an error.
int toInteger(const QVariant& value)
{
    const QString textValue = value.toString();
    bool ok = false;
    const int number = textValue.trimmed().toInt(&ok);
    if (!ok)
        throw platform::Exception(QStringLiteral("'%1' não é um valor inteiro válido.").arg(textValue));
    return number;
}

} // namespace

bool TrdmControlEntradaSaida::BuscaIP()
{
    m_ipServidor.clear();
    m_portaServidor = 0;

    // Closed and freed on every way out, also when a conversion raises.
    Srv_registro::TRegistry registry;
    registry.OpenKey(Srv_registro::_sSiteWebCliKey(), true);

    const bool qrm = platform::hostExecutableName().toUpper() == QLatin1String("QRM.EXE");
    if (qrm) {
        const QString valueName = QStringLiteral("IpSrvQrm");
        if (!registry.ValueExists(valueName))
            return false;
        const QString value = registry.ReadString(valueName);
        const int colon = value.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            m_ipServidor = value;
            m_portaServidor = kPortaPadrao;
        } else {
            m_ipServidor = value.left(colon);
            m_portaServidor = toInteger(value.mid(colon + 1));
        }
        return true;
    }

    QString ipPrincipal;
    QString ipSecundario;
    const QString parametros = platform::hostSettingsFile(QStringLiteral("PARAMETROSZEL.CDS"));
    if (QFile::exists(parametros)) {
        platform::MemTable& cds = components().cdsParametrosZel;
        cds.loadFromFile(parametros);
        cds.first();
        ipPrincipal = cds.asString(QStringLiteral("IPSERVPRI"));
        ipSecundario = cds.asString(QStringLiteral("IPSERVSEC"));
    }
    QVariantList servidor{QVariant(), QVariant(), QVariant()};
    Siblings::callBuscaIPServer(ipPrincipal, ipSecundario, servidor);
    m_ipServidor = servidor.value(0).toString();
    // An element the package left unassigned reads as 0, as a variant does;
    // one that holds something other than a number is still an error.
    m_portaServidor = servidor.value(1).isValid() ? toInteger(servidor.value(1)) : 0;
    // The suite leaves this way's answer open; an address found is a success.
    return !m_ipServidor.isEmpty();
}
