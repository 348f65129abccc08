/*
 * Builds the payment addresses that the Support Us page opens for CoinPayments and Skrill
 * donations, and supplies the default amount. Each address is the configured endpoint followed by
 * a fixed path and fixed query fields; only the account values are percent-encoded, and the amount
 * is appended as given.
 */
#include "support/Donations.h"

#include <QUrl>

namespace Donations {

namespace {

// Account values come from the settings file; they are percent-encoded so that none can add a field.
QString encoded(const QString& value)
{
    // toPercentEncoding leaves unreserved characters and the excluded "@" as they are, and encodes
    // "&", "=", "#" and the rest, so a merchant or account value stays inside its one field.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "@"));
}

} // namespace

int amount(int edited)
{
    // An amount box left at 0 gives 5; any other value passes through unchanged, so 12 stays 12.
    return edited == 0 ? 5 : edited;
}

QString coinPaymentsAddress(const QString& endpoint, const QString& merchant, const QString& amount)
{
    return endpoint + QStringLiteral("/index.php?cmd=_donate&reset=1&merchant=") + encoded(merchant) +
           QStringLiteral("&item_name=Donation%20for%20%22Dorvex%20Software%22%20Development&currency=USD"
                          "&amountf=") +
           amount + QStringLiteral("&allow_amount=1&want_shipping=0&allow_extra=1");
}

QString skrillAddress(const QString& endpoint, const QString& account, const QString& amount)
{
    return endpoint + QStringLiteral("/app/payment.pl?pay_to_email=") + encoded(account) +
           QStringLiteral("&status_url=") + encoded(account) + QStringLiteral("&language=EN&amount=") +
           amount +
           QStringLiteral(
               "&currency=USD&detail1_description=Donation for Dorvex&detail1_text=Your%20donation"
               "%20are%20greatly%20appreciated%20%26%20It%20will%20Keep%20our%20Software%20Development"
               "%20going%2C%20Help%20Our%20Company%20to%20Grow%20%26%20Save%20it%20from%20Collapse%21");
}

} // namespace Donations
