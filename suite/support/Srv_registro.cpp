// The machine registry as an INI file (unit Srv_registro). Key paths under
// HKEY_LOCAL_MACHINE become groups: "SOFTWARE\Zel\SiteWebCli" value
// "IpSrvQrm" is, in REGISTRO.INI,
//   [SOFTWARE]
//   Zel\SiteWebCli\IpSrvQrm=10.0.0.5:211
// Value names are matched without regard to letter case, as in the registry.
#include "contracts/Support.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"

#include <QSettings>
#include <memory>

namespace Srv_registro {

QString _sSiteWebCliKey()
{
    return QStringLiteral("SOFTWARE\\Zel\\SiteWebCli");
}

struct TRegistry::Impl {
    std::unique_ptr<QSettings> settings;
    QString group; // "SOFTWARE/Zel/SiteWebCli"; empty when no key is open
    bool open = false;

    // The stored name of a value of the open key, letter case ignored.
    QString storedName(const QString& name) const
    {
        if (!open)
            return QString();
        settings->beginGroup(group);
        const QStringList keys = settings->childKeys();
        settings->endGroup();
        for (const QString& k : keys)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return k;
        return QString();
    }
};

namespace {
QString registryFile()
{
    const QString fromEnv = qEnvironmentVariable("DELIVERY_REGISTRY").trimmed();
    return fromEnv.isEmpty() ? platform::hostSettingsFile(QStringLiteral("REGISTRO.INI")) : fromEnv;
}

QString groupOf(const QString& key)
{
    QString g = key;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = g.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}
} // namespace

TRegistry::TRegistry() : d(new Impl)
{
    d->settings = std::make_unique<QSettings>(registryFile(), QSettings::IniFormat);
}

TRegistry::~TRegistry()
{
    CloseKey();
    delete d;
}

// A key exists when it holds a value or a sub-key; one that may be created
// is open even while empty (the INI file keeps no empty groups).
bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    CloseKey();
    const QString group = groupOf(key);
    if (group.isEmpty())
        return false;
    if (!canCreate) {
        d->settings->beginGroup(group);
        const bool exists = !d->settings->childKeys().isEmpty() || !d->settings->childGroups().isEmpty();
        d->settings->endGroup();
        if (!exists)
            return false;
    }
    d->group = group;
    d->open = true;
    return true;
}

bool TRegistry::ValueExists(const QString& name) const
{
    return !d->storedName(name).isEmpty();
}

QString TRegistry::ReadString(const QString& name) const
{
    const QString stored = d->storedName(name);
    if (stored.isEmpty())
        return QString();
    const QVariant v = d->settings->value(d->group + QLatin1Char('/') + stored);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    if (!d->open)
        throw platform::Exception(QStringLiteral("Nenhuma chave do registro aberta para gravar '%1'.").arg(name));
    const QString stored = d->storedName(name);
    d->settings->setValue(d->group + QLatin1Char('/') + (stored.isEmpty() ? name : stored), value);
    d->settings->sync();
    if (d->settings->status() != QSettings::NoError)
        throw platform::Exception(
            QStringLiteral("Não foi possível gravar o registro em %1.").arg(d->settings->fileName()));
}

void TRegistry::CloseKey()
{
    d->group.clear();
    d->open = false;
}

} // namespace Srv_registro
