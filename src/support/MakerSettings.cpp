/*
 * Loads MakerSettings from an INI file. A table maps each single section and key to a member
 * pointer, and read() fills those members first. It then fills the numbered keys: the update
 * servers, the Payeer amounts and the thanked parties. Every value is trimmed of surrounding
 * whitespace before it is stored.
 */
#include "support/MakerSettings.h"

#include "platform/IniFile.h"

#include <iterator>
#include <type_traits>

namespace {

struct Key
{
    const char* section;
    const char* key;
    // A pointer to a QString member, applied to the settings object with .* in read().
    QString MakerSettings::*field;
};

// Every single value of the file; the numbered ones follow in read().
constexpr Key kKeys[] = {
    {"Maker", "Notice", &MakerSettings::notice},
    {"Maker", "HomePage", &MakerSettings::homePage},
    {"Maker", "SupportPage", &MakerSettings::supportPage},
    {"Maker", "SocialPage", &MakerSettings::socialPage},
    {"Maker", "Forum", &MakerSettings::forum},
    {"Maker", "FacebookShare", &MakerSettings::facebookShare},
    {"Maker", "TwitterStatus", &MakerSettings::twitterStatus},
    {"Maker", "AlternativeTo", &MakerSettings::alternativeTo},
    {"Maker", "DonationPage", &MakerSettings::donationPage},
    {"Wallets", "Bitcoin", &MakerSettings::bitcoin},
    {"Wallets", "Litecoin", &MakerSettings::litecoin},
    {"Wallets", "Dogecoin", &MakerSettings::dogecoin},
    {"Wallets", "SignUp", &MakerSettings::walletSignUp},
    {"CoinPayments", "Endpoint", &MakerSettings::coinPaymentsEndpoint},
    {"CoinPayments", "Merchant", &MakerSettings::coinPaymentsMerchant},
    {"CoinPayments", "SignUp", &MakerSettings::coinPaymentsSignUp},
    {"Payeer", "SignUp", &MakerSettings::payeerSignUp},
    {"Skrill", "Endpoint", &MakerSettings::skrillEndpoint},
    {"Skrill", "Account", &MakerSettings::skrillAccount},
    {"Skrill", "SignUp", &MakerSettings::skrillSignUp},
    {"Other", "Mobile", &MakerSettings::mobileNumber},
};

// The dollar amounts that name the keys Donate1 through Donate100, in the order of
// payeerDonation's slots.
constexpr int kPayeerAmounts[] = {1, 5, 10, 20, 30, 50, 100};
// Keeps this list and the array the same length, so adding an amount without adding a slot fails
// to compile.
static_assert(std::size(kPayeerAmounts) == std::extent_v<decltype(MakerSettings::payeerDonation)>);

} // namespace

MakerSettings MakerSettings::read(const QString& path)
{
    const IniFile ini(path);
    const auto value = [&ini](const QString& section, const QString& key) {
        return ini.readString(section, key).trimmed();
    };
    MakerSettings m;
    for (const Key& k : kKeys)
        m.*k.field = value(QLatin1String(k.section), QLatin1String(k.key));
    // Keys are numbered from 1, so slot 0 reads Server1 and slot 2 reads Server3.
    for (int i = 0; i < int(std::size(m.updateServer)); ++i)
        m.updateServer[i] = value(QStringLiteral("Update"), QStringLiteral("Server%1").arg(i + 1));
    for (int i = 0; i < int(std::size(kPayeerAmounts)); ++i)
        m.payeerDonation[i] =
            value(QStringLiteral("Payeer"), QStringLiteral("Donate%1").arg(kPayeerAmounts[i]));
    // Reads up to six parties. A pair with an empty name is skipped without leaving a gap: with
    // only Name1 and Name3 set, thanks holds two entries and the second is Name3's, and its
    // address comes from Address3.
    for (int i = 1; i <= 6; ++i) {
        const QString name = value(QStringLiteral("Thanks"), QStringLiteral("Name%1").arg(i));
        const QString address = value(QStringLiteral("Thanks"), QStringLiteral("Address%1").arg(i));
        if (!name.isEmpty())
            m.thanks.append({name, address});
    }
    return m;
}
