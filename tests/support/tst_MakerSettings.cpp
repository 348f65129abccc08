/*
 * Checks that reading a settings file puts each key into its own field of MakerSettings. The test
 * builds the file text itself, writes it to a folder and reads it back with MakerSettings::read.
 * It then compares every field with a value that spells out its own section and key, so a value
 * that lands in the wrong field shows up by name. It also checks how the Thanks section handles a
 * numbered entry that is missing.
 */
#include "common/TestSupport.h"
#include "support/MakerSettings.h"

class TestMakerSettings : public QObject
{
    Q_OBJECT

private slots:
    // Every key lands in its own field: each value below names its section and key.
    void everyKeyHasItsField()
    {
        TestFolder folder;
        // Sections and keys in file order. The donation section lists all seven amount keys,
        // though only three are compared below. Thanks has entries 1 and 3 but no entry 2.
        const QList<std::pair<const char*, QStringList>> sections = {
            {"Maker",
             {"Notice", "HomePage", "SupportPage", "SocialPage", "Forum", "FacebookShare", "TwitterStatus",
              "AlternativeTo", "DonationPage"}},
            {"Update", {"Server1", "Server2", "Server3"}},
            {"Wallets", {"Bitcoin", "Litecoin", "Dogecoin", "SignUp"}},
            {"CoinPayments", {"Endpoint", "Merchant", "SignUp"}},
            {"Payeer",
             {"Donate1", "Donate5", "Donate10", "Donate20", "Donate30", "Donate50", "Donate100", "SignUp"}},
            {"Skrill", {"Endpoint", "Account", "SignUp"}},
            {"Other", {"Mobile"}},
            {"Thanks", {"Name1", "Address1", "Name3", "Address3"}},
        };
        QByteArray ini;
        for (const auto& [section, keys] : sections) {
            // Section headers end in CRLF, like the key lines.
            ini += '[' + QByteArray(section) + "]\r\n";
            // Each line reads like "Forum= Maker.Forum " followed by CRLF. The expected values
            // below carry no spaces, so the comparison also checks that the reader trims the space
            // after the equals sign and the one before the line end.
            for (const QString& key : keys)
                ini += key.toUtf8() + "= " + section + '.' + key.toUtf8() + " \r\n";
        }
        folder.write(QStringLiteral("maker.ini"), ini);
        const MakerSettings m = MakerSettings::read(folder.file(QStringLiteral("maker.ini")));

        const auto v = [](const char* text) { return QString::fromLatin1(text); };
        // Array slots follow each key's place in its list, not the number in its name: Server1
        // goes to slot 0, and Donate1, Donate20 and Donate100 are the 1st, 4th and 7th donation
        // keys, so they go to slots 0, 3 and 6.
        const QList<std::pair<QString, QString>> fields = {
            {m.notice, v("Maker.Notice")},
            {m.homePage, v("Maker.HomePage")},
            {m.supportPage, v("Maker.SupportPage")},
            {m.socialPage, v("Maker.SocialPage")},
            {m.forum, v("Maker.Forum")},
            {m.facebookShare, v("Maker.FacebookShare")},
            {m.twitterStatus, v("Maker.TwitterStatus")},
            {m.alternativeTo, v("Maker.AlternativeTo")},
            {m.donationPage, v("Maker.DonationPage")},
            {m.updateServer[0], v("Update.Server1")},
            {m.updateServer[1], v("Update.Server2")},
            {m.updateServer[2], v("Update.Server3")},
            {m.bitcoin, v("Wallets.Bitcoin")},
            {m.litecoin, v("Wallets.Litecoin")},
            {m.dogecoin, v("Wallets.Dogecoin")},
            {m.walletSignUp, v("Wallets.SignUp")},
            {m.coinPaymentsEndpoint, v("CoinPayments.Endpoint")},
            {m.coinPaymentsMerchant, v("CoinPayments.Merchant")},
            {m.coinPaymentsSignUp, v("CoinPayments.SignUp")},
            {m.payeerDonation[0], v("Payeer.Donate1")},
            {m.payeerDonation[3], v("Payeer.Donate20")},
            {m.payeerDonation[6], v("Payeer.Donate100")},
            {m.payeerSignUp, v("Payeer.SignUp")},
            {m.skrillEndpoint, v("Skrill.Endpoint")},
            {m.skrillAccount, v("Skrill.Account")},
            {m.skrillSignUp, v("Skrill.SignUp")},
            {m.mobileNumber, v("Other.Mobile")},
        };
        for (const auto& [actual, expected] : fields)
            QCOMPARE(actual, expected);
        // A party without a name is not listed; the ones after it move up.
        QCOMPARE(m.thanks.size(), 2);
        // Entry 3 moves up to index 1 with its name and address still paired.
        QCOMPARE(m.thanks.at(1).name, QStringLiteral("Thanks.Name3"));
        QCOMPARE(m.thanks.at(1).address, QStringLiteral("Thanks.Address3"));
    }
};

// Reading settings needs no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestMakerSettings)
#include "tst_MakerSettings.moc"
