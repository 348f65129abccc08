#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "tools/LinkShortenerPage.h"
#include "tools/ServiceAccounts.h"
#include "tools/StandInKeychain.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TestLinkShortenerPage : public QObject
{
    Q_OBJECT

    struct Page
    {
        // Members are built in declaration order, so accounts exists before use refers to it and
        // the override is active before page is constructed; destruction runs in reverse.
        Page() : use(accounts) {}
        QLineEdit* Edit1() { return child<QLineEdit>(&page, QStringLiteral("Edit1")); }
        void click(const QString& name)
        {
            QTest::mouseClick(child<QPushButton>(&page, name), Qt::LeftButton);
        }
        MemoryAccountStore accounts;
        AccountStore::Override use;
        LinkShortenerPage page;
    };

private slots:
    void nineteenButtonsFiveToARow()
    {
        Page p;
        const QStringList names{"us33c",   "us6g6",     "sBitBtn9",   "Button19", "adfly",
                                "usBitly", "usCligs",   "usISGD",     "usJMP",    "usMV2",
                                "usNinja", "usQRDE",    "usShortURL", "usScoop",  "usSHST",
                                "usSnipr", "usTinyurl", "usVGD",      "usVurl"};
        // The buttons are checked by their place in pnlShorteners' grid layout.
        auto* grid = child<QWidget>(&p.page, QStringLiteral("pnlShorteners"));
        auto* layout = static_cast<QGridLayout*>(grid->layout());
        QCOMPARE(layout->count(), 19);
        for (int i = 0; i < names.size(); ++i) {
            auto* button = child<QPushButton>(&p.page, names.at(i));
            QVERIFY(button);
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            layout->getItemPosition(layout->indexOf(button), &row, &column, &rowSpan, &columnSpan);
            // Five to a row: index i sits at row i / 5 and column i % 5, so usNinja at index 10 is
            // at row 2, column 0, and usVurl at index 18 is at row 3, column 3.
            QCOMPARE(row, i / 5);
            QCOMPARE(column, i % 5);
        }
        QCOMPARE(child<QPushButton>(&p.page, QStringLiteral("usNinja"))->text(), QStringLiteral("NinjURL"));
        QCOMPARE(child<QPushButton>(&p.page, QStringLiteral("Button29"))->text(), QStringLiteral("Paste"));
        QVERIFY(!child<QPushButton>(&p.page, QStringLiteral("Button29"))->icon().isNull());
    }

    // clang-format off
    void shortenerButtonsOpenTheirAddress_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("opened");
        // clang-format off
        QTest::newRow("usISGD encodes") << "usISGD" << "  a b  "
            << QStringList{"http://is.gd/create.php?format=simple&url=http%3A%2F%2Fa%2520b"};
        QTest::newRow("usQRDE does not") << "usQRDE" << "  a b  " << QStringList{"http://qr.de/?url=http://a%20b"};
        // The '+' is passed through as typed, neither encoded nor turned into a blank.
        QTest::newRow("usVGD https") << "usVGD" << "a+b" << QStringList{"https://v.gd/create.php?format=simple&url=http://a+b"};
        QTest::newRow("usBitly with its account") << "usBitly" << "a"
            << QStringList{"http://api.bitly.com/v3/shorten?login=me&apiKey=R_1&longUrl=http%3A%2F%2Fa&format=txt"};
        // An empty field opens nothing, and so does a field of blanks only, which trimming leaves
        // empty.
        QTest::newRow("empty field") << "usISGD" << "" << QStringList{};
        QTest::newRow("blank field") << "usTinyurl" << "   " << QStringList{};
        // clang-format on
    }
    // clang-format on

    void shortenerButtonsOpenTheirAddress()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QStringList, opened);
        Page p;
        // The values are stored in the test body rather than the fixture, so only usBitly's row
        // has account values to read.
        p.accounts.store(QStringLiteral("usBitly.login"), QStringLiteral("me"));
        p.accounts.store(QStringLiteral("usBitly.apiKey"), QStringLiteral("R_1"));
        Shell::Recorder shell;
        p.Edit1()->setText(typed);
        p.click(button);
        QCOMPARE(shell.addresses(), opened);
    }

    void pasteReplacesTheField()
    {
        Page p;
        p.Edit1()->setText(QStringLiteral("old"));
        QApplication::clipboard()->setText(QStringLiteral("http://new.example"));
        // The clipboard text replaces the field's old text rather than being appended to it.
        p.click(QStringLiteral("Button29"));
        QCOMPARE(p.Edit1()->text(), QStringLiteral("http://new.example"));
    }

    void accountsDialogShowsWhetherStoredNeverTheValue()
    {
        Page p;
        p.accounts.store(QStringLiteral("usCligs.apiKey"), QStringLiteral("cligs-secret"));
        // A failed check inside the callback returns from the lambda only, but Qt Test still
        // records the failure; hook.count() afterwards shows the dialog was reached.
        Modal::Hook hook([&](QDialog& dialog) {
            const auto state = [&](const char* key) {
                return child<QLabel>(&dialog, QLatin1String("state_") + QLatin1String(key))->text();
            };
            QCOMPARE(state("usCligs.apiKey"), QStringLiteral("stored"));
            QCOMPARE(state("usBitly.login"), QStringLiteral("not stored"));
            // Nothing the dialog shows holds a stored value.
            for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                QVERIFY(edit->text().isEmpty());
            // No label may hold the stored text, so state labels show only "stored" or "not
            // stored".
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                QVERIFY(!label->text().contains(QLatin1String("secret")));

            auto* login = child<QLineEdit>(&dialog, QStringLiteral("edt_usBitly.login"));
            // The field masks what is typed into it.
            QCOMPARE(login->echoMode(), QLineEdit::Password);
            login->setText(QStringLiteral("me"));
            QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("btnSave")), Qt::LeftButton);
            // Saving stores the value, updates the state label and clears the field, while the
            // dialog stays open.
            QCOMPARE(state("usBitly.login"), QStringLiteral("stored"));
            QVERIFY(login->text().isEmpty());

            QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("remove_usCligs.apiKey")),
                              Qt::LeftButton);
            // Removing the value sets its state to "not stored" and disables its remove button,
            // which has nothing left to remove.
            QCOMPARE(state("usCligs.apiKey"), QStringLiteral("not stored"));
            QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("remove_usCligs.apiKey"))->isEnabled());
        });
        p.click(QStringLiteral("btnAccounts"));
        QCOMPARE(hook.count(), 1);
        // After the dialog the store holds the saved login, not the removed key, and no usBitly
        // apiKey, since that field was left empty.
        QCOMPARE(p.accounts.value(QStringLiteral("usBitly.login")), QStringLiteral("me"));
        QVERIFY(!p.accounts.isStored(QStringLiteral("usCligs.apiKey")));
        QVERIFY(!p.accounts.isStored(QStringLiteral("usBitly.apiKey")));
    }

    void accountsDialogWithAFailingKeychain()
    {
        TestFolder folder;
        // The fallback file is deleted first, so the final check sees only what this test writes.
        QFile::remove(KeychainAccountStore::fallbackFile());
        Dialogs::Responder dialogs;
        auto backend = std::make_unique<StandInKeychain>();
        backend->outcome = KeychainBackend::Outcome::Failed;
        backend->reason = QStringLiteral("Could not open wallet: timed out");
        KeychainAccountStore keychain(QStringLiteral("QuorrelTest"), std::move(backend));
        AccountStore::Override use(keychain);
        LinkShortenerPage page;
        Modal::Hook hook([&](QDialog& dialog) {
            // Opening the dialog already raises one error; clearing the list lets the save's error
            // be counted on its own.
            QCOMPARE(dialogs.errors().size(), 1);
            dialogs.clear();
            auto* login = child<QLineEdit>(&dialog, QStringLiteral("edt_usBitly.login"));
            login->setText(QStringLiteral("me"));
            QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("btnSave")), Qt::LeftButton);
            QCOMPARE(dialogs.errors().size(), 1);
            const QString error = dialogs.errors().constFirst();
            // The message names the key that could not be stored and carries the backend's reason.
            QVERIFY2(error.contains(QLatin1String("could not store the account value \"usBitly.login\"")) &&
                         error.contains(QLatin1String("timed out")),
                     qPrintable(error));
            // No state label may read "stored" after the failed save.
            for (const QLabel* state : dialog.findChildren<QLabel*>())
                QVERIFY(state->text() != QLatin1String("stored"));
            // The value stays in its field, to try again.
            QCOMPARE(login->text(), QStringLiteral("me"));
        });
        QTest::mouseClick(child<QPushButton>(&page, QStringLiteral("btnAccounts")), Qt::LeftButton);
        QCOMPARE(hook.count(), 1);
        // The failed keychain write leaves no fallback file behind.
        QVERIFY(!QFileInfo::exists(KeychainAccountStore::fallbackFile()));
    }
};

QTEST_MAIN(TestLinkShortenerPage)
#include "tst_LinkShortenerPage.moc"
