#pragma once

#include <QList>
#include <QString>

// The maker's addresses and accounts the support windows and pages show, read from a settings file.
// An empty value means the project has none: its control is shown disabled with a hint saying so.
struct MakerSettings
{
    // [Maker]
    QString notice;        // the line on the About window's band
    QString homePage;      // btnHome and the About window's home page label
    QString supportPage;   // "How to Support Us?"
    QString socialPage;    // the maker's social-network page
    QString forum;         // the About window's forum label
    QString facebookShare; // a share address that advertises the download page
    QString twitterStatus; // a status address that advertises the download page
    QString alternativeTo; // a search for the maker's programs
    QString donationPage;  // the support window's "Donate"
    // [Update]: base addresses (scheme and host, no trailing "/") of the three update servers
    QString updateServer[3];
    // [Wallets]
    QString bitcoin;
    QString litecoin;
    QString dogecoin;
    QString walletSignUp;
    // [CoinPayments], [Payeer], [Skrill]
    QString coinPaymentsEndpoint;
    QString coinPaymentsMerchant;
    QString coinPaymentsSignUp;
    QString payeerDonation[7]; // for $1, $5, $10, $20, $30, $50, $100
    QString payeerSignUp;
    QString skrillEndpoint;
    QString skrillAccount;
    QString skrillSignUp;
    // [Other]
    QString mobileNumber;
    // [Thanks]: the outside parties thanked on the About window, name and home page
    struct Party
    {
        QString name;
        QString address;
    };
    QList<Party> thanks;

    static MakerSettings read(const QString& path);
};
