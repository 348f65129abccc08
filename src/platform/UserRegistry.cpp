/*
 * Maps a Windows-style registry key onto a per-user QSettings store and reads or writes one string
 * value there. locate turns the key and value name into a store and an entry path, which
 * writeString and readString both use.
 */
#include "platform/UserRegistry.h"

#include "platform/AppError.h"

#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

struct Location
{
    std::unique_ptr<QSettings> settings;
    QString entry;
};

Location locate(const QString& key, const QString& name)
{
    // Empty parts are skipped and a leading "Software" in any case is dropped. For example
    // "Software\Maker\Sub" with name "Name" gives organisation "Maker" and entry "Sub/Name".
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    const QString organisation = parts.isEmpty() ? QStringLiteral("Unknown") : parts.takeFirst();
    Location location;
    location.settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation);
    parts.append(name);
    location.entry = parts.join(QLatin1Char('/'));
    return location;
}

} // namespace

namespace UserRegistry {

void writeString(const QString& key, const QString& name, const QString& value)
{
    Location location = locate(key, name);
    if (!location.settings->isWritable())
        throw AppError(QStringLiteral("Error creating system registry entry"));
    location.settings->setValue(location.entry, value);
    // Syncing before reading the status makes a failed write show up here rather than later.
    location.settings->sync();
    if (location.settings->status() != QSettings::NoError)
        throw AppError(QStringLiteral("Error creating system registry entry"));
}

QString readString(const QString& key, const QString& name)
{
    Location location = locate(key, name);
    if (!location.settings->contains(location.entry))
        return {};
    const QVariant value = location.settings->value(location.entry);
    // Only a stored string is accepted; any other stored type throws instead of being converted.
    if (value.typeId() != QMetaType::QString)
        throw AppError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.toString();
}

} // namespace UserRegistry
