/*
 * Checks the link service buttons on the library page: each one opens a service address built from
 * the selected link's name or URL, which Shell::Recorder records instead of opening. The Library
 * fixture writes a News category and opens the page on it with row 0 selected.
 * AccountStore::Override puts an in-memory store in place for btnshorten's account values. Further
 * tests cover empty or blank URLs and the share window that btnBnS and Ctrl+D open, caught through
 * Modal::Hook.
 */
#include "../store/LibraryPageDriver.h"
#include "platform/Modal.h"
#include "tools/LinkServiceButtons.h"
#include "tools/ServiceAccounts.h"
#include "tools/ServiceData.h"

#include <QDialog>

Q_DECLARE_METATYPE(LinkService)

class TestLinkServiceButtons : public QObject
{
    Q_OBJECT

    struct Library
    {
        Library()
        {
            folder.writeLines(QStringLiteral("Category.dat"), {QStringLiteral("News")});
            folder.writeLines(QStringLiteral("Link/News.dat"),
                              {QStringLiteral("Tom & Jerry #1=example.org/a b?x=1&y"),
                               QStringLiteral("Two=https://two.example")});
            // The page is emplaced only after both files are written, and the optional lets that
            // wait until the constructor body, after folder exists.
            page.emplace(folder);
            page->selectCategory(QStringLiteral("News"));
            // Row 0 is "Tom & Jerry #1" with URL "example.org/a b?x=1&y", whose blank, '&', '#'
            // and '?' show what each button encodes.
            page->selectRow(0);
        }
        TestFolder folder;
        std::optional<Page> page;
    };

private slots:
    // clang-format off
    void buttonsOpenTheCurrentLink_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        // The expected addresses start from ServiceData's endpoints, so each row checks the path
        // and query added to them; btnSearch sends the link name with only its blanks encoded, so
        // '&' and '#' pass unchanged.
        const ServiceEndpoints& e = ServiceData::endpoints();
        const QString n = QStringLiteral("http://example.org/a%20b?x=1&y");
        // clang-format off
        QTest::newRow("btnSearch sends the name, blanks replaced") << "btnSearch"
            << e.endpoint("search") + "/search?q=Tom%20&%20Jerry%20#1";
        QTest::newRow("btnConvert") << "btnConvert" << e.endpoint("pdf") + "?url=" + n;
        QTest::newRow("btnWTI") << "btnWTI" << e.endpoint("iweb2shot") + "/iWeb2Shot?url=http%3A%2F%2Fexample%2Eorg%2Fa%2520b%3Fx%3D1%26y";
        QTest::newRow("btnTranslate") << "btnTranslate"
            << e.endpoint("translate") + "/translate?js=n&prev=_t&hl=en&ie=UTF-8&layout=2&eotf=1&sl=auto&tl=en&u=" + n;
        QTest::newRow("btnView") << "btnView" << e.endpoint("viewer") + "/viewer?url=" + n;
        QTest::newRow("btnQR") << "btnQR" << e.endpoint("charts") + "/chart?cht=qr&chs=150x150&chl=" + n;
        QTest::newRow("btnSTL") << "btnSTL" << e.endpoint("sharetally") + "/bookmarklet.php?url=" + n;
        // btnshorten reads the login and key stored under usBitly in the test body and encodes the
        // long URL the same way as btnWTI.
        QTest::newRow("btnshorten with usBitly's settings") << "btnshorten"
            << "http://api.bitly.com/v3/shorten?login=me&apiKey=R_2&longUrl=http%3A%2F%2Fexample%2Eorg%2Fa%2520b%3Fx%3D1%26y&format=txt";
        // clang-format on
    }
    // clang-format on

    void buttonsOpenTheCurrentLink()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        MemoryAccountStore accounts;
        accounts.store(QStringLiteral("usBitly.login"), QStringLiteral("me"));
        accounts.store(QStringLiteral("usBitly.apiKey"), QStringLiteral("R_2"));
        // The override is in place before the Library fixture below builds the page.
        AccountStore::Override use(accounts);
        Library library;
        QVERIFY(library.page->enabled(qPrintable(button)));
        Shell::Recorder shell;
        library.page->click(qPrintable(button));
        QCOMPARE(shell.addresses(), QStringList{expected});
        // Each service button also carries a tooltip.
        QVERIFY(!library.page->w(qPrintable(button))->toolTip().isEmpty());
    }

    // clang-format off
    void emptyOrBlankUrl_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        const ServiceEndpoints& e = ServiceData::endpoints();
        const QString blanks = QStringLiteral("http://%20%20%20");
        // clang-format off
        QTest::newRow("btnConvert, empty") << "btnConvert" << "Empty=" << QStringList{e.endpoint("pdf") + "?url="};
        QTest::newRow("btnConvert, three blanks") << "btnConvert" << "Blank=   " << QStringList{e.endpoint("pdf") + "?url=" + blanks};
        QTest::newRow("btnWTI, empty") << "btnWTI" << "Empty=" << QStringList{e.endpoint("iweb2shot") + "/iWeb2Shot?url="};
        QTest::newRow("btnWTI, three blanks") << "btnWTI" << "Blank=   "
            << QStringList{e.endpoint("iweb2shot") + "/iWeb2Shot?url=http%3A%2F%2F%2520%2520%2520"};
        QTest::newRow("btnTranslate, empty") << "btnTranslate" << "Empty="
            << QStringList{e.endpoint("translate") + "/translate?js=n&prev=_t&hl=en&ie=UTF-8&layout=2&eotf=1&sl=auto&tl=en&u="};
        QTest::newRow("btnView, empty") << "btnView" << "Empty=" << QStringList{e.endpoint("viewer") + "/viewer?url="};
        QTest::newRow("btnQR, three blanks") << "btnQR" << "Blank=   "
            << QStringList{e.endpoint("charts") + "/chart?cht=qr&chs=150x150&chl=" + blanks};
        QTest::newRow("btnSTL, empty") << "btnSTL" << "Empty=" << QStringList{e.endpoint("sharetally") + "/bookmarklet.php?url="};
        // With an empty name, btnSearch opens the search address with q left empty.
        QTest::newRow("btnSearch, empty name") << "btnSearch" << "=a.example" << QStringList{e.endpoint("search") + "/search?q="};
        // Only btnshorten opens nothing for an empty or blank URL; every other button in these
        // rows still opens its address.
        QTest::newRow("btnshorten, empty: nothing") << "btnshorten" << "Empty=" << QStringList{};
        QTest::newRow("btnshorten, three blanks: nothing") << "btnshorten" << "Blank=   " << QStringList{};
        // clang-format on
    }
    // clang-format on

    void emptyOrBlankUrl()
    {
        QFETCH(QString, button);
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {QStringLiteral("News")});
        folder.writeLines(QStringLiteral("Link/News.dat"), {line});
        Page page(folder);
        page.selectCategory(QStringLiteral("News"));
        page.selectRow(0);
        // The buttons stay enabled with an empty or blank URL, as long as a link row is selected.
        QVERIFY(page.enabled(qPrintable(button)));
        Shell::Recorder shell;
        page.click(qPrintable(button));
        QCOMPARE(shell.addresses(), expected);
    }

    void shareButtonOpensTheWindowWithNameAndUrl()
    {
        Library library;
        // Row 1, "Two", has an https URL, so the share window's fields must show the name and the
        // URL as stored.
        library.page->selectRow(1);
        QString title, url;
        // The callback runs for each modal dialog opened while the hook lives, and count() tallies
        // them; the fields are read inside it while the dialog is open.
        Modal::Hook hook([&](QDialog& dialog) {
            title = child<QLineEdit>(&dialog, QStringLiteral("txtTitle"))->text();
            url = child<QLineEdit>(&dialog, QStringLiteral("txtUTS"))->text();
        });
        library.page->click("btnBnS");
        QCOMPARE(hook.count(), 1);
        QCOMPARE(title, QStringLiteral("Two"));
        QCOMPARE(url, QStringLiteral("https://two.example"));

        // Ctrl+D on the link list opens the same window a second time, again for row 1.
        library.page->key("lstLink", Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(hook.count(), 2);
        QCOMPARE(title, QStringLiteral("Two"));
    }

    // clang-format off
    void ctrlDWithoutALinkRowOpensAnEmptyShareWindow_data()
    {
        QTest::addColumn<QString>("category");
        // clang-format off
        QTest::newRow("a category without links") << "Empty";
        QTest::newRow("no category chosen") << "";
        // clang-format on
    }
    // clang-format on

    void ctrlDWithoutALinkRowOpensAnEmptyShareWindow()
    {
        QFETCH(QString, category);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {QStringLiteral("Empty")});
        // An empty list writes an empty link file, so the category exists with no link rows.
        folder.writeLines(QStringLiteral("Link/Empty.dat"), {});
        Page page(folder);
        if (!category.isEmpty())
            page.selectCategory(category);
        // btnBnS is disabled with no link row, yet the Ctrl+D below still opens the window.
        QVERIFY(!page.enabled("btnBnS"));
        // Starting from "unset" lets the empty comparisons show that the fields were read and
        // found empty.
        QString title = QStringLiteral("unset"), url = QStringLiteral("unset");
        Modal::Hook hook([&](QDialog& dialog) {
            title = child<QLineEdit>(&dialog, QStringLiteral("txtTitle"))->text();
            url = child<QLineEdit>(&dialog, QStringLiteral("txtUTS"))->text();
        });
        page.key("lstLink", Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(hook.count(), 1);
        QCOMPARE(title, QString());
        QCOMPARE(url, QString());
    }
};

QTEST_MAIN(TestLinkServiceButtons)
#include "tst_LinkServiceButtons.moc"
