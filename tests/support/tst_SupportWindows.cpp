/*
 * Checks the donate and about windows and the command that shows the donate window as a modal
 * dialog. The donate window stores the user's show-at-start choice as text under a per-user
 * registry key. The value is named 28, matching the Tag these tests give the window, and stored()
 * reads it back; forgetSupportChoice leaves nothing stored before a test. Modal::Hook lets a test
 * inspect and close the dialog while it is open. Shell::Recorder and Dialogs::Responder collect
 * opened addresses and message boxes for comparison.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "platform/UserRegistry.h"
#include "support/Donate_Main.h"
#include "support/Quorrex_About.h"
#include "support/SupportCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

namespace {

const QString kKey = QStringLiteral("Software\\Dorvex\\Support");

QString stored()
{
    // Empty when nothing is stored, as tagZeroWritesNothing expects.
    return UserRegistry::readString(kKey, QStringLiteral("28"));
}

// True when the label would draw its text as markup.
bool showsMarkup(const QLabel* label)
{
    // Same rule as in the page tests: AutoText counts as markup only when Qt judges the text rich.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

} // namespace

class TestSupportWindows : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void startUpChoice_data()
    {
        // before is the stored text, where null means absent. checked is the box state when the
        // window opens, toggle clicks the box once, and after is what is stored once Button1
        // closes the window.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("absent: checked, writes 1") << QString() << true << false << "1";
        QTest::newRow("1 stays 1") << "1" << true << false << "1";
        QTest::newRow("unchecking writes 0") << QString() << true << true << "0";
        QTest::newRow("0 shows unchecked") << "0" << false << false << "0";
        QTest::newRow("0 checked again writes 1") << "0" << false << true << "1";
        // Any text other than 1 shows as unchecked and is overwritten with 0.
        QTest::newRow("other text: unchecked, overwritten") << "x" << false << false << "0";
        // clang-format on
    }
    // clang-format on
    void startUpChoice()
    {
        QFETCH(QString, before);
        QFETCH(bool, checked);
        QFETCH(bool, toggle);
        QFETCH(QString, after);
        TestFolder folder;
        folder.forgetSupportChoice();
        // A null before skips the write, so the value stays absent.
        if (!before.isNull())
            UserRegistry::writeString(kKey, QStringLiteral("28"), before);
        bool seen = false;
        // The hook runs while the dialog is modal. It records the box, checks both captions,
        // toggles the box if asked, then clicks Button1 so the modal call can return.
        Modal::Hook hook([&](QDialog& dialog) {
            auto* chkShow = child<QCheckBox>(&dialog, QStringLiteral("chkShow"));
            seen = chkShow->isChecked();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Support \"Quorrel\""));
            QCOMPARE(chkShow->text(), QStringLiteral("Show this dialog when \"Quorrel\" starts"));
            if (toggle)
                chkShow->click();
            child<QPushButton>(&dialog, QStringLiteral("Button1"))->click();
        });
        SupportCommands::Button1Click22(nullptr);
        // The dialog was shown exactly once.
        QCOMPARE(hook.count(), 1);
        QCOMPARE(seen, checked);
        QCOMPARE(stored(), after);
    }

    void titleBarCloseWritesToo()
    {
        TestFolder folder;
        folder.forgetSupportChoice();
        TfrmDonate window(nullptr, MakerSettings{});
        window.HelpKeyword = QStringLiteral("Quorrel");
        // Tag 28 makes the value named 28, which stored() reads.
        window.Tag = 28;
        window.show();
        child<QCheckBox>(&window, QStringLiteral("chkShow"))->setChecked(false);
        // Closing through close() rather than Button1 still stores the choice.
        window.close();
        QCOMPARE(stored(), QStringLiteral("0"));
    }

    void tagZeroWritesNothing()
    {
        TestFolder folder;
        folder.forgetSupportChoice();
        // Tag is never set here, so closing stores nothing.
        TfrmDonate window(nullptr, MakerSettings{});
        window.HelpKeyword = QStringLiteral("Quorrel");
        window.show();
        window.close();
        QCOMPARE(stored(), QString());
    }

    void ampersandInTheName()
    {
        TestFolder folder;
        folder.forgetSupportChoice();
        TfrmDonate window(nullptr, MakerSettings{});
        window.HelpKeyword = QStringLiteral("Q&A");
        window.Tag = 28;
        window.show();
        // Labels and the title show a single literal ampersand.
        QCOMPARE(window.windowTitle(), QStringLiteral("Support \"Q&A\""));
        QCOMPARE(child<QLabel>(&window, QStringLiteral("Label11"))->text(),
                 QStringLiteral("\"Q&A\" is FREE for Personal and Non-Commercial use."));
        // A check box takes "&&" for one ampersand.
        QCOMPARE(child<QCheckBox>(&window, QStringLiteral("chkShow"))->text(),
                 QStringLiteral("Show this dialog when \"Q&&A\" starts"));
        // The label's own ampersand stays single as well.
        QCOMPARE(child<QLabel>(&window, QStringLiteral("Label4"))->text(),
                 QStringLiteral("Your support & contributions are greatly appreciated!"));
        window.close();
    }

    void escapeDoesNotClose()
    {
        TestFolder folder;
        folder.forgetSupportChoice();
        TfrmDonate window(nullptr, MakerSettings{});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Escape sent to Button1 leaves each window open.
        QTest::keyClick(child<QPushButton>(&window, QStringLiteral("Button1")), Qt::Key_Escape);
        QVERIFY(window.isVisible());
        window.close();
        TfrmKVAbout about(nullptr, MakerSettings{});
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(child<QPushButton>(&about, QStringLiteral("Button1")), Qt::Key_Escape);
        QVERIFY(about.isVisible());
        // Only Button1 closes the about window.
        child<QPushButton>(&about, QStringLiteral("Button1"))->click();
        QVERIFY(!about.isVisible());
    }

    void supportAddressesAndUnsetValues()
    {
        TestFolder folder;
        folder.forgetSupportChoice();
        Shell::Recorder shell;
        Dialogs::Responder dialogs;
        MakerSettings maker;
        maker.donationPage = QStringLiteral("https://donate.example/");
        maker.facebookShare = QStringLiteral("https://share.example/fb");
        TfrmDonate window(nullptr, maker);
        child<QPushButton>(&window, QStringLiteral("Button2"))->click();
        child<QToolButton>(&window, QStringLiteral("Image2"))->click();
        // Button2 opens donationPage and Image2 opens facebookShare, in click order.
        QCOMPARE(shell.addresses(), (QStringList{"https://donate.example/", "https://share.example/fb"}));
        QCOMPARE(shell.opened().first().showMode, 5);
        // No wallet, no Twitter address: switched off and saying so.
        QVERIFY(!child<QToolButton>(&window, QStringLiteral("Image4"))->isEnabled());
        QCOMPARE(child<QToolButton>(&window, QStringLiteral("Image4"))->toolTip(),
                 QStringLiteral("The donation wallet address is not set"));
        // With its address field empty, Image3 is off, and its tooltip ends the same way as
        // Image4's.
        QVERIFY(!child<QToolButton>(&window, QStringLiteral("Image3"))->isEnabled());
        QVERIFY(child<QToolButton>(&window, QStringLiteral("Image3"))
                    ->toolTip()
                    .endsWith(QStringLiteral("is not set")));
    }

    void walletBoxes()
    {
        Dialogs::Responder dialogs;
        MakerSettings maker;
        maker.bitcoin = QStringLiteral("bc1-test-wallet");
        TfrmDonate donate(nullptr, maker);
        child<QToolButton>(&donate, QStringLiteral("Image4"))->click();
        TfrmKVAbout about(nullptr, maker);
        child<QToolButton>(&about, QStringLiteral("Image2"))->click();
        // Each window shows one box. The two texts differ only in the case of "support" and
        // "send", so each window keeps its own wording.
        QCOMPARE(dialogs.shown().size(), 2);
        QCOMPARE(dialogs.shown().at(0).caption, QStringLiteral("Support Us"));
        QCOMPARE(
            dialogs.shown().at(0).text,
            QStringLiteral("If you want to Support Our Software Development, you can Send a Donation to Our "
                           "BitCoin Address\n\nThanks!"));
        QCOMPARE(
            dialogs.shown().at(1).text,
            QStringLiteral("If you want to support our Software Development, you can send a Donation to Our "
                           "BitCoin Address\n\nThanks!"));
    }

    void aboutWindow()
    {
        Shell::Recorder shell;
        MakerSettings maker;
        maker.homePage = QStringLiteral("https://home.example/");
        maker.thanks = {{QStringLiteral("Qt"), QStringLiteral("https://qt.example/")}};
        TfrmKVAbout window(nullptr, maker);
        QCOMPARE(window.windowTitle(), QStringLiteral("About"));
        QCOMPARE(child<QTabWidget>(&window, QStringLiteral("PageControl1"))->currentWidget(),
                 child<QWidget>(&window, QStringLiteral("TabSheet1")));
        QCOMPARE(child<QLabel>(&window, QStringLiteral("Label7"))->text(),
                 QStringLiteral("https://home.example/"));
        // Label5 is disabled while its setting is empty, so the click on it below opens nothing.
        QVERIFY(!child<QLabel>(&window, QStringLiteral("Label5"))->isEnabled());
        // Label18 starts with the party's name and ends with a colon; clicking Label19 opens that
        // party's address.
        QVERIFY(child<QLabel>(&window, QStringLiteral("Label18"))->text().startsWith(QStringLiteral("Qt ")));
        QVERIFY(child<QLabel>(&window, QStringLiteral("Label18"))->text().endsWith(QLatin1Char(':')));
        QTest::mouseClick(child<QLabel>(&window, QStringLiteral("Label7")), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(&window, QStringLiteral("Label19")), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(&window, QStringLiteral("Label5")), Qt::LeftButton);
        // Only two opens are recorded, because the disabled Label5 adds none.
        QCOMPARE(shell.addresses(), (QStringList{"https://home.example/", "https://qt.example/"}));
    }

    void settingsAreShownAsWritten()
    {
        MakerSettings maker;
        maker.notice = QStringLiteral("<i>notice</i>");
        maker.forum = QStringLiteral("<img src=\"file:///etc/hosts\">");
        maker.thanks = {{QStringLiteral("<b>Qt</b>"), QStringLiteral("<a href=\"x\">qt</a>")}};
        TfrmKVAbout window(nullptr, maker);
        // Each label is reported by name if it would draw markup.
        for (const char* name : {"Label3", "Label5", "Label18", "Label19"}) {
            const QLabel* label = child<QLabel>(&window, QLatin1String(name));
            QVERIFY2(!showsMarkup(label), name);
        }
        // The name keeps its tags as literal text at the start of the label.
        QVERIFY(
            child<QLabel>(&window, QStringLiteral("Label18"))->text().startsWith(QLatin1String("<b>Qt</b>")));
    }

    void shippedValuesHoldNothingFake()
    {
        // Every value of the shipped settings is empty or a web address.
        const MakerSettings maker = SupportUi::maker();
        // The shipped settings thank six parties.
        QCOMPARE(maker.thanks.size(), 6);
        QVERIFY(maker.bitcoin.isEmpty());
        QVERIFY(maker.mobileNumber.isEmpty());
        QVERIFY(maker.coinPaymentsMerchant.isEmpty());
        QVERIFY(maker.skrillAccount.isEmpty());
        for (const auto& party : maker.thanks)
            QVERIFY2(party.address.startsWith(QLatin1String("https://")), qPrintable(party.address));
    }
};

// The windows are widgets, so a full application object is needed.
QTEST_MAIN(TestSupportWindows)
#include "tst_SupportWindows.moc"
