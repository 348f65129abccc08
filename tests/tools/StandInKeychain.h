#pragma once

#include "tools/ServiceAccounts.h"

#include <QHash>

// A keychain that holds its entries in memory and, while `outcome` is not Done, answers every request
// with that outcome and `reason`, as a locked wallet, a cancelled prompt or a missing service would.
class StandInKeychain final : public KeychainBackend
{
public:
    Outcome outcome = Outcome::Done;
    QString reason;
    QHash<QString, QString> entries;

    Answer read(const QString& service, const QString& key) override
    {
        if (outcome != Outcome::Done)
            return {outcome, {}, reason};
        const auto found = entries.constFind(service + QLatin1Char('/') + key);
        if (found == entries.constEnd())
            return {Outcome::NotFound, {}, QStringLiteral("Entry not found")};
        return {Outcome::Done, *found, {}};
    }

    Answer write(const QString& service, const QString& key, const QString& value) override
    {
        if (outcome != Outcome::Done)
            return {outcome, {}, reason};
        entries.insert(service + QLatin1Char('/') + key, value);
        return {};
    }

    Answer remove(const QString& service, const QString& key) override
    {
        if (outcome != Outcome::Done)
            return {outcome, {}, reason};
        entries.remove(service + QLatin1Char('/') + key);
        return {};
    }
};
