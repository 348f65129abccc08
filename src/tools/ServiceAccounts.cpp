#include "tools/ServiceAccounts.h"

#include "platform/AppError.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>

const QList<ServiceAccountField>& ServiceAccountFields()
{
    static const QList<ServiceAccountField> fields = {
        {QStringLiteral("adfly.apiKey"), QStringLiteral("adf.ly API key")},
        {QStringLiteral("adfly.account"), QStringLiteral("adf.ly account number")},
        {QStringLiteral("usBitly.login"), QStringLiteral("bit.ly login")},
        {QStringLiteral("usBitly.apiKey"), QStringLiteral("bit.ly API key")},
        {QStringLiteral("usCligs.apiKey"), QStringLiteral("cli.gs API key")},
        {QStringLiteral("usSHST.token"), QStringLiteral("shorte.st account token")},
        {QStringLiteral("sBitBtn9.apiKey"), QStringLiteral("zi.ma API key")},
    };
    return fields;
}

bool IsServiceAccountKey(const QString& key)
{
    for (const ServiceAccountField& field : ServiceAccountFields())
        if (field.key == key)
            return true;
    return false;
}

namespace {
AccountStore* g_override = nullptr;

// Runs a keychain job to its end; the jobs report through the event loop.
void runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The fallback file is created before QtKeychain writes to it, readable by the user alone; later saves
// keep those permissions.
void restrictFallbackFile()
{
    const QString path = KeychainAccountStore::fallbackFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The key name is no secret; the value never goes into the text.
AppError keychainError(const char* what, const QString& key, const QString& reason)
{
    return AppError(QStringLiteral("The keychain could not %1 the account value \"%2\": %3")
                        .arg(QLatin1String(what), key, reason));
}
} // namespace

AccountStore& AccountStore::standard()
{
    if (g_override)
        return *g_override;
    static KeychainAccountStore keychain;
    return keychain;
}

AccountStore::Override::Override(AccountStore& store) : m_previous(g_override)
{
    g_override = &store;
}

AccountStore::Override::~Override()
{
    g_override = m_previous;
}

KeychainAccountStore::KeychainAccountStore(QString service) : m_service(std::move(service)) {}

QString KeychainAccountStore::fallbackFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Dorvex/QuorrelAccounts.ini");
}

namespace {

// A keychain that answers but refuses is a failure to report; one that is not there (no service, no
// library, no session bus) sends the values to the fallback file.
bool keychainMissing(QKeychain::Error error)
{
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound &&
           error != QKeychain::AccessDenied;
}

QString fallbackKey(const QString& service, const QString& key)
{
    return service + QLatin1Char('/') + key;
}

} // namespace

KeychainAccountStore::Read KeychainAccountStore::read(const QString& key) const
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    if (job.error() == QKeychain::NoError)
        return {true, job.textData()};
    // A value that cannot be read is not sent as an empty one: the user would get a wrong short link.
    if (job.error() == QKeychain::AccessDenied)
        throw keychainError("read", key, job.errorString());
    const QSettings fallback(fallbackFile(), QSettings::IniFormat);
    const QVariant value = fallback.value(fallbackKey(m_service, key));
    if (!value.isValid())
        return {};
    return {true, value.toString()};
}

QString KeychainAccountStore::value(const QString& key) const
{
    return read(key).text;
}

bool KeychainAccountStore::isStored(const QString& key) const
{
    return read(key).found;
}

void KeychainAccountStore::store(const QString& key, const QString& value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    runJob(job);
    if (job.error() == QKeychain::NoError) {
        removeFallback(key);
        return;
    }
    if (!keychainMissing(job.error()))
        throw keychainError("store", key, job.errorString());
    restrictFallbackFile();
    QSettings fallback(fallbackFile(), QSettings::IniFormat);
    fallback.setValue(fallbackKey(m_service, key), value);
    fallback.sync();
    if (fallback.status() != QSettings::NoError)
        throw keychainError("store", key, QStringLiteral("cannot write %1").arg(fallbackFile()));
    restrictFallbackFile();
}

void KeychainAccountStore::remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    if (job.error() == QKeychain::AccessDenied)
        throw keychainError("remove", key, job.errorString());
    removeFallback(key);
}

void KeychainAccountStore::removeFallback(const QString& key)
{
    if (!QFileInfo::exists(fallbackFile()))
        return;
    QSettings fallback(fallbackFile(), QSettings::IniFormat);
    if (!fallback.contains(fallbackKey(m_service, key)))
        return;
    fallback.remove(fallbackKey(m_service, key));
    fallback.sync();
    if (fallback.status() != QSettings::NoError)
        throw keychainError("remove", key, QStringLiteral("cannot write %1").arg(fallbackFile()));
}

QString MemoryAccountStore::value(const QString& key) const
{
    return m_values.value(key);
}

bool MemoryAccountStore::isStored(const QString& key) const
{
    return m_values.contains(key);
}

void MemoryAccountStore::store(const QString& key, const QString& value)
{
    m_values.insert(key, value);
}

void MemoryAccountStore::remove(const QString& key)
{
    m_values.remove(key);
}
