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
            page.emplace(folder);
            page->selectCategory(QStringLiteral("News"));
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
        AccountStore::Override use(accounts);
        Library library;
        QVERIFY(library.page->enabled(qPrintable(button)));
        Shell::Recorder shell;
        library.page->click(qPrintable(button));
        QCOMPARE(shell.addresses(), QStringList{expected});
        QVERIFY(!library.page->w(qPrintable(button))->toolTip().isEmpty());
    }

    void shareButtonOpensTheWindowWithNameAndUrl()
    {
        Library library;
        library.page->selectRow(1);
        QString title, url;
        Modal::Hook hook([&](QDialog& dialog) {
            title = child<QLineEdit>(&dialog, QStringLiteral("txtTitle"))->text();
            url = child<QLineEdit>(&dialog, QStringLiteral("txtUTS"))->text();
        });
        library.page->click("btnBnS");
        QCOMPARE(hook.count(), 1);
        QCOMPARE(title, QStringLiteral("Two"));
        QCOMPARE(url, QStringLiteral("https://two.example"));

        library.page->key("lstLink", Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(hook.count(), 2);
        QCOMPARE(title, QStringLiteral("Two"));
    }
};

QTEST_MAIN(TestLinkServiceButtons)
#include "tst_LinkServiceButtons.moc"
