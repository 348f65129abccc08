/*
 * Drives the share window TfrmBNS as ShowShareDialog shows it. A Modal::Hook hands over the shown
 * dialog, the test acts on it, and whether it is still shown is read before the modal call
 * returns. Shell::Recorder keeps the addresses the window asks to open and Dialogs::Responder the
 * plain messages it shows, so each test compares those lists. The window lists 188 services, all
 * unchecked. OK, double-click and Enter open the ShareAddress of every checked service in list
 * order and close the window, but OK does nothing while no item is current.
 */
#include "common/TestSupport.h"
#include "exports/Quorrex_BNS.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Shell.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Each child is looked up by object name on every call; check sets the check state directly rather
// than clicking the box.
struct Window
{
    QDialog& dialog;
    QListWidget* list() const { return child<QListWidget>(&dialog, QStringLiteral("bnslist")); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(&dialog, QLatin1String(name)); }
    void check(int row) const { list()->item(row)->setCheckState(Qt::Checked); }
    void click(const char* name) const
    {
        QTest::mouseClick(child<QPushButton>(&dialog, QLatin1String(name)), Qt::LeftButton);
    }
    // visualItemRect is in viewport coordinates, so the point goes to the list's viewport, not to
    // the list.
    QPoint itemCentre(int row) const { return list()->visualItemRect(list()->item(row)).center(); }
};

// Runs the share window for a title and URL; `drive` acts on it while it is shown. Tells whether it was
// still shown after `drive`.
struct Run
{
    bool stillShown = false;
};

// The hook runs while the dialog is shown, and stillShown is read right after drive, so it tells
// whether that action closed the dialog; if no dialog reaches the hook, it stays false.
template <typename Drive> Run share(const QString& title, const QString& url, Drive drive)
{
    Run run;
    Modal::Hook hook([&](QDialog& dialog) {
        drive(Window{dialog});
        run.stillShown = dialog.isVisible();
    });
    ShowShareDialog(title, url);
    return run;
}

QString twitterAddress(const QString& credit)
{
    return QStringLiteral("http://twitter.com/home?status=T") + credit + QStringLiteral("%20http%3A%2F%2Fa");
}

const QString kCredit = QStringLiteral("%20%28Via%20Dorvex%20Quorrel%29");

} // namespace

class TestShareWindow : public QObject
{
    Q_OBJECT

private slots:
    // The window is built but not shown. Starting with no current row matters, since OK then does
    // nothing.
    void opensWithEveryServiceUnchecked()
    {
        TfrmBNS window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Bookmark & Share ( Total : 188 Websites )"));
        auto* list = child<QListWidget>(&window, QStringLiteral("bnslist"));
        QCOMPARE(list->count(), 188);
        QCOMPARE(list->item(171)->text(), QStringLiteral("Twitter"));
        QCOMPARE(list->currentRow(), -1);
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
        QCOMPARE(child<QLabel>(&window, QStringLiteral("Label2"))->text(),
                 QStringLiteral("Bookmark & Share to ...."));
    }

    // Row 171 is checked but no row is current, so OK leaves the window open and opens nothing.
    void okWithoutCurrentItemDoesNothing()
    {
        Shell::Recorder shell;
        const Run run = share(QStringLiteral("T"), QStringLiteral("a"), [](const Window& w) {
            w.check(171);
            w.click("Button1");
        });
        QVERIFY(run.stillShown);
        QVERIFY(shell.addresses().isEmpty());
    }

    void okSharesEveryCheckedServiceInListOrder()
    {
        Shell::Recorder shell;
        QList<TBNS> table;
        const Run run = share(QStringLiteral("T"), QStringLiteral("a"), [&](const Window& w) {
            // The table is taken from the dialog, so the expected first address comes from the
            // same entry the window uses.
            table = static_cast<TfrmBNS&>(w.dialog).table();
            w.check(171);
            w.check(0);
            // The current item need not be a checked one.
            w.list()->setCurrentRow(50);
            w.click("Button1");
        });
        QVERIFY(!run.stillShown);
        // Index 0 comes before 171 although it was checked later, because the order follows the
        // list, not the order of checking.
        QCOMPARE(shell.addresses(),
                 (QStringList{ShareAddress(table.at(0), QStringLiteral("T"), QStringLiteral("a")),
                              twitterAddress(kCredit)}));
        // The show mode passed to the shell is pinned to the value the window uses.
        QCOMPARE(shell.opened().first().showMode, 5);
    }

    // A current item with nothing checked closes the window and opens nothing.
    void okWithNothingCheckedCloses()
    {
        Shell::Recorder shell;
        const Run run = share(QStringLiteral("T"), QStringLiteral("a"), [](const Window& w) {
            w.list()->setCurrentRow(3);
            w.click("Button1");
        });
        QVERIFY(!run.stillShown);
        QVERIFY(shell.addresses().isEmpty());
    }

    void doubleClickAndEnterShareWhatIsChecked()
    {
        // Each pass has its own recorder. The double-click lands on unchecked row 2 and Enter on
        // unchecked row 7, yet either way only the checked row 171 is shared.
        for (const bool byEnter : {false, true}) {
            Shell::Recorder shell;
            const Run run = share(QStringLiteral("T"), QStringLiteral("a"), [byEnter](const Window& w) {
                w.check(171);
                if (byEnter) {
                    w.list()->setCurrentRow(7);
                    w.list()->setFocus();
                    QTest::keyClick(w.list(), Qt::Key_Return);
                } else {
                    QTest::mouseDClick(w.list()->viewport(), Qt::LeftButton, {}, w.itemCentre(2));
                }
            });
            QVERIFY(!run.stillShown);
            QCOMPARE(shell.addresses(), QStringList{twitterAddress(kCredit)});
        }
    }

    void blankUrlOpensNothingAndCloses()
    {
        Shell::Recorder shell;
        // With a URL of blanks, ShareAddress gives empty addresses, so nothing opens, yet the
        // window still closes.
        const Run run = share(QStringLiteral("T"), QStringLiteral("   "), [](const Window& w) {
            w.check(171);
            w.check(172);
            w.list()->setCurrentRow(0);
            w.click("Button1");
        });
        QVERIFY(!run.stillShown);
        QVERIFY(shell.addresses().isEmpty());
    }

    void titleAndUrlAreReadWhenSharing()
    {
        Shell::Recorder shell;
        // The edits are read at OK time: the title changed to "Porn" gets no suffix, and the URL
        // comes from txtUTS.
        share(QStringLiteral("My page"), QStringLiteral("example page.html"), [](const Window& w) {
            QCOMPARE(w.edit("txtTitle")->text(), QStringLiteral("My page"));
            QCOMPARE(w.edit("txtUTS")->text(), QStringLiteral("example page.html"));
            w.edit("txtTitle")->setText(QStringLiteral("Porn"));
            w.check(171);
            w.list()->setCurrentRow(0);
            w.click("Button1");
        });
        QCOMPARE(shell.addresses(),
                 QStringList{QStringLiteral(
                     "http://twitter.com/home?status=Porn%20http%3A%2F%2Fexample%2520page%2Ehtml")});
    }

    void escapeEmptiesOnlyItsEdit()
    {
        // Escape clears only the focused edit; it neither touches the other edit nor closes the
        // window.
        const Run run = share(QStringLiteral("T"), QStringLiteral("u"), [](const Window& w) {
            w.edit("txtUTS")->setFocus();
            QTest::keyClick(w.edit("txtUTS"), Qt::Key_Escape);
            QCOMPARE(w.edit("txtUTS")->text(), QString());
            QCOMPARE(w.edit("txtTitle")->text(), QStringLiteral("T"));
            QVERIFY(w.dialog.isVisible());
        });
        QVERIFY(run.stillShown);
    }

    void cancelOpensNothing()
    {
        Shell::Recorder shell;
        const Run run = share(QStringLiteral("T"), QStringLiteral("a"), [](const Window& w) {
            w.check(1);
            w.list()->setCurrentRow(1);
            // Button2 closes the window without opening anything, even with a checked, current
            // row.
            w.click("Button2");
        });
        QVERIFY(!run.stillShown);
        QVERIFY(shell.addresses().isEmpty());
    }

    void label2DoubleClickShowsTheCount()
    {
        Dialogs::Responder dialogs;
        share({}, {}, [](const Window& w) {
            QTest::mouseDClick(child<QLabel>(&w.dialog, QStringLiteral("Label2")), Qt::LeftButton);
        });
        // The double-click shows the service count as a plain message.
        QCOMPARE(dialogs.plains(), QStringList{QStringLiteral("188")});
    }
};

// The widgets need a GUI application, so this uses QTEST_MAIN.
QTEST_MAIN(TestShareWindow)
#include "tst_ShareWindow.moc"
