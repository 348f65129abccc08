#include "support/MakerSettings.h"

#include "platform/IniFile.h"

MakerSettings MakerSettings::read(const QString& path)
{
    const IniFile ini(path);
    const auto value = [&ini](const char* section, const char* key) {
        return ini.readString(QLatin1String(section), QLatin1String(key)).trimmed();
    };
    MakerSettings m;
    m.notice = value("Maker", "Notice");
    m.homePage = value("Maker", "HomePage");
    m.supportPage = value("Maker", "SupportPage");
    m.socialPage = value("Maker", "SocialPage");
    m.forum = value("Maker", "Forum");
    m.facebookShare = value("Maker", "FacebookShare");
    m.twitterStatus = value("Maker", "TwitterStatus");
    m.alternativeTo = value("Maker", "AlternativeTo");
    m.donationPage = value("Maker", "DonationPage");
    m.updateServer[0] = value("Update", "Server1");
    m.updateServer[1] = value("Update", "Server2");
    m.updateServer[2] = value("Update", "Server3");
    m.bitcoin = value("Wallets", "Bitcoin");
    m.litecoin = value("Wallets", "Litecoin");
    m.dogecoin = value("Wallets", "Dogecoin");
    m.walletSignUp = value("Wallets", "SignUp");
    m.coinPaymentsEndpoint = value("CoinPayments", "Endpoint");
    m.coinPaymentsMerchant = value("CoinPayments", "Merchant");
    m.coinPaymentsSignUp = value("CoinPayments", "SignUp");
    const char* amounts[7] = {"Donate1",  "Donate5",  "Donate10", "Donate20",
                              "Donate30", "Donate50", "Donate100"};
    for (int i = 0; i < 7; ++i)
        m.payeerDonation[i] = value("Payeer", amounts[i]);
    m.payeerSignUp = value("Payeer", "SignUp");
    m.skrillEndpoint = value("Skrill", "Endpoint");
    m.skrillAccount = value("Skrill", "Account");
    m.skrillSignUp = value("Skrill", "SignUp");
    m.mobileNumber = value("Other", "Mobile");
    for (int i = 1; i <= 6; ++i) {
        const QString name =
            ini.readString(QStringLiteral("Thanks"), QStringLiteral("Name%1").arg(i)).trimmed();
        const QString address =
            ini.readString(QStringLiteral("Thanks"), QStringLiteral("Address%1").arg(i)).trimmed();
        if (!name.isEmpty())
            m.thanks.append({name, address});
    }
    return m;
}
