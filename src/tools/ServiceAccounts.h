#pragma once

#include <QHash>
#include <QList>
#include <QString>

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

// The desktop's keychain through QtKeychain. Where no keychain service runs, the values go to a settings
// file of the user's (fallbackFile()), which is kept readable by the user alone.
class KeychainAccountStore final : public AccountStore
{
public:
    // service: the keychain's service name the values are filed under.
    explicit KeychainAccountStore(QString service = QStringLiteral("Quorrel"));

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
