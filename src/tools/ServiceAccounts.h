#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// The account values of the link shorteners (logins, API keys, an account number, a token). They are
// secrets: kept in the desktop's keychain, never in Quorrex.ini, a log or an error text.

struct ServiceAccountField
{
    // The name a shortener template uses between braces, e.g. "usBitly.apiKey".
    QString key;
    QString label;
};

// Every account value the shortener templates may use, in the order the accounts dialog shows them.
const QList<ServiceAccountField>& ServiceAccountFields();
bool IsServiceAccountKey(const QString& key);

// Where the values live. Reads of a value never stored give an empty text.
class AccountStore
{
public:
    virtual ~AccountStore() = default;

    virtual QString value(const QString& key) const = 0;
    virtual bool isStored(const QString& key) const = 0;
    virtual void store(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;

    // The store the program uses: the keychain, or the store of a live Override.
    static AccountStore& standard();

    // While an Override lives, standard() is the given store (for tests).
    class Override final
    {
    public:
        explicit Override(AccountStore& store);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        AccountStore* m_previous;
    };
};

// What the account store asks of a keychain. The desktop's keychain runs QtKeychain jobs; a test puts
// in one that answers as it is told.
class KeychainBackend
{
public:
    enum class Outcome
    {
        Done,
        NotFound,   // the keychain runs and holds no such entry
        NoKeychain, // no keychain service exists on this machine at all
        Failed      // anything else: a locked wallet that timed out, a cancelled prompt, a refusal
    };
    struct Answer
    {
        Outcome outcome = Outcome::Done;
        QString text;   // the value read
        QString reason; // why it failed, for the error box
    };

    virtual ~KeychainBackend() = default;
    virtual Answer read(const QString& service, const QString& key) = 0;
    virtual Answer write(const QString& service, const QString& key, const QString& value) = 0;
    virtual Answer remove(const QString& service, const QString& key) = 0;

    static std::unique_ptr<KeychainBackend> desktop();
};

// The values in the keychain. Only where no keychain service exists at all do they go to a settings
// file of the user's (fallbackFile()), kept readable by the user alone; any other keychain error is
// thrown as an AppError naming the key, and nothing is written anywhere.
class KeychainAccountStore final : public AccountStore
{
public:
    // service: the keychain's service name the values are filed under.
    explicit KeychainAccountStore(QString service = QStringLiteral("Quorrel"),
                                  std::unique_ptr<KeychainBackend> backend = KeychainBackend::desktop());

    QString value(const QString& key) const override;
    bool isStored(const QString& key) const override;
    void store(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    // The fallback settings file.
    static QString fallbackFile();

private:
    struct Read
    {
        bool found = false;
        QString text;
    };
    Read read(const QString& key) const;
    void removeFallback(const QString& key);

    QString m_service;
    std::unique_ptr<KeychainBackend> m_backend;
};

// Values in memory only (tests, and a store to compare with).
class MemoryAccountStore final : public AccountStore
{
public:
    QString value(const QString& key) const override;
    bool isStored(const QString& key) const override;
    void store(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    QHash<QString, QString> m_values;
};
