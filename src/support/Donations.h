#pragma once

#include <QString>

// The payment addresses of the amount donations.
namespace Donations {

// An amount of 0 is taken as 5.
int amount(int edited);

// endpoint is the service's scheme and host without a trailing "/".
QString coinPaymentsAddress(const QString& endpoint, const QString& merchant, const QString& amount);
QString skrillAddress(const QString& endpoint, const QString& account, const QString& amount);

} // namespace Donations
