/*
 * Keeps the shorteners' account values in the desktop keychain through QtKeychain, with a settings
 * file of the user's used only when no keychain service exists. AccountStore::standard() gives one
 * KeychainAccountStore built on first use, or the store of the innermost live Override. Each
 * KeychainAccountStore call becomes a DesktopKeychain job, whose QtKeychain error is mapped to an
 * Outcome. Reads fall back to the file on NotFound or NoKeychain, stores go to the file only on
 * NoKeychain, and removals clear both places; any other failure throws an AppError naming the key
 * but never the value.
 */
#include "tools/ServiceAccounts.h"

#include "platform/AppError.h"
#include "platform/WhilePainting.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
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
    // Exact, case-sensitive match; the shortener loader uses this to reject any braced name that
    // no field declares.
    for (const ServiceAccountField& field : ServiceAccountFields())
        if (field.key == key)
            return true;
    return false;
}

namespace {
// Store of the innermost live Override; null means standard() gives the keychain store.
AccountStore* g_override = nullptr;

// Runs a keychain job to its end; the jobs report through the event loop. No time limit: the keychain may
// be asking the user for its password meanwhile.
void runJob(QKeychain::Job& job)
{
    bool finished = false;
    // The flag is set by a connection made before start(), so a job that finishes at once is still
    // seen.
    QObject::connect(&job, &QKeychain::Job::finished, &job, [&finished] { finished = true; });
    // The job lives on the caller's stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    job.start();
    WhilePainting::waitUntil(&job, &QKeychain::Job::finished, [&finished] { return finished; });
}

// True when a keychain service runs on the session bus or can be started there. QtKeychain reports a
// bus without any keychain service as an ordinary error, so that case is told apart here.
bool keychainServiceExists()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return false;
    // A service counts when the bus can start it on demand or already holds its name; the known
    // names are tried in turn.
    const QStringList startable = names->activatableServiceNames().value();
    for (const char* name :
         {"org.freedesktop.secrets", "org.kde.kwalletd6", "org.kde.kwalletd5", "org.kde.kwalletd"}) {
        const QString service = QLatin1String(name);
        if (startable.contains(service) || names->isServiceRegistered(service).value())
            return true;
    }
    return false;
}

class DesktopKeychain final : public KeychainBackend
{
public:
    Answer read(const QString& service, const QString& key) override
    {
        QKeychain::ReadPasswordJob job(service);
        job.setKey(key);
        runJob(job);
        Answer answer = answerOf(job);
        if (answer.outcome == Outcome::Done)
            answer.text = job.textData();
        return answer;
    }

    Answer write(const QString& service, const QString& key, const QString& value) override
    {
        QKeychain::WritePasswordJob job(service);
        job.setKey(key);
        job.setTextData(value);
        runJob(job);
        return answerOf(job);
    }

    Answer remove(const QString& service, const QString& key) override
    {
        QKeychain::DeletePasswordJob job(service);
        job.setKey(key);
        runJob(job);
        return answerOf(job);
    }

private:
    // NoError gives a default Answer, whose outcome is Done. Any unlisted error counts as
    // NoKeychain only when none of the known keychain services is on the session bus, and as
    // Failed otherwise.
    static Answer answerOf(const QKeychain::Job& job)
    {
        switch (job.error()) {
        case QKeychain::NoError:
            return {};
        case QKeychain::EntryNotFound:
            return {Outcome::NotFound, {}, job.errorString()};
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return {Outcome::NoKeychain, {}, job.errorString()};
        default:
            return {keychainServiceExists() ? Outcome::Failed : Outcome::NoKeychain, {}, job.errorString()};
        }
    }
};

// The fallback file is created before it is written, readable by the user alone; later saves keep
// those permissions.
void restrictFallbackFile()
{
    const QString path = KeychainAccountStore::fallbackFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Creating the file first puts the owner-only permissions in place before any value is
    // written; on an existing file only the permissions are set again.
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

QString fallbackKey(const QString& service, const QString& key)
{
    // For example, service "Quorrel" and key "usBitly.apiKey" give "Quorrel/usBitly.apiKey";
    // QSettings reads the slash as a group, so each service's values sit under a group of its
    // name.
    return service + QLatin1Char('/') + key;
}

} // namespace

std::unique_ptr<KeychainBackend> KeychainBackend::desktop()
{
    return std::make_unique<DesktopKeychain>();
}

AccountStore& AccountStore::standard()
{
    // Checked on every call, so an Override made after the first call still takes effect.
    if (g_override)
        return *g_override;
    static KeychainAccountStore keychain;
    return keychain;
}

// Overrides nest: each remembers the one before and restores it when destroyed, so they must end
// in reverse order of creation.
AccountStore::Override::Override(AccountStore& store) : m_previous(g_override)
{
    g_override = &store;
}

AccountStore::Override::~Override()
{
    g_override = m_previous;
}

KeychainAccountStore::KeychainAccountStore(QString service, std::unique_ptr<KeychainBackend> backend)
    : m_service(std::move(service)), m_backend(std::move(backend))
{
}

QString KeychainAccountStore::fallbackFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Dorvex/QuorrelAccounts.ini");
}

KeychainAccountStore::Read KeychainAccountStore::read(const QString& key) const
{
    // Found means the keychain answered Done, even with an empty text, or the file holds the
    // entry; a value kept in the file is still found after a keychain appears that lacks it.
    const KeychainBackend::Answer answer = m_backend->read(m_service, key);
    switch (answer.outcome) {
    case KeychainBackend::Outcome::Done:
        return {true, answer.text};
    case KeychainBackend::Outcome::Failed:
        // A value that cannot be read is not sent as an empty one: the user would get a wrong short link.
        throw keychainError("read", key, answer.reason);
    case KeychainBackend::Outcome::NotFound:
    case KeychainBackend::Outcome::NoKeychain:
        break;
    }
    // Values stored while this machine had no keychain.
    if (!QFileInfo::exists(fallbackFile()))
        return {};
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

// Each call asks the backend afresh, and a Failed read throws from here as from value().
bool KeychainAccountStore::isStored(const QString& key) const
{
    return read(key).found;
}

void KeychainAccountStore::store(const QString& key, const QString& value)
{
    const KeychainBackend::Answer answer = m_backend->write(m_service, key, value);
    if (answer.outcome == KeychainBackend::Outcome::Done) {
        // The secret then lives only in the keychain, not also in the file.
        removeFallback(key);
        return;
    }
    // A keychain that is there but fails keeps the secret out of every file.
    if (answer.outcome != KeychainBackend::Outcome::NoKeychain)
        throw keychainError("store", key, answer.reason);
    restrictFallbackFile();
    QSettings fallback(fallbackFile(), QSettings::IniFormat);
    fallback.setValue(fallbackKey(m_service, key), value);
    fallback.sync();
    if (fallback.status() != QSettings::NoError)
        throw keychainError("store", key, QStringLiteral("cannot write %1").arg(fallbackFile()));
    // Set again after the sync, so whatever file now stands at the path carries owner-only
    // permissions.
    restrictFallbackFile();
}

void KeychainAccountStore::remove(const QString& key)
{
    const KeychainBackend::Answer answer = m_backend->remove(m_service, key);
    // NotFound and NoKeychain are not errors: the value may sit only in the file, which is cleared
    // next either way.
    if (answer.outcome == KeychainBackend::Outcome::Failed)
        throw keychainError("remove", key, answer.reason);
    removeFallback(key);
}

void KeychainAccountStore::removeFallback(const QString& key)
{
    // Without the file or the entry nothing is written, so removing an unstored key changes no
    // file.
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
    // A missing key gives an empty text, as the keychain store's reads do; store() replaces any
    // earlier value.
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
