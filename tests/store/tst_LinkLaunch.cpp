#include "store/LinkLaunch.h"

#include <QTest>

class TestLinkLaunch : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void address_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare host") << "www.example.com" << "http://www.example.com";
        QTest::newRow("ftp. any case") << "FtP.example.com/pub" << "ftp://FtP.example.com/pub";
        QTest::newRow("ftp:// is another scheme") << "ftp://example.com" << "http://ftp://example.com";
        QTest::newRow("other scheme") << "news:comp.lang" << "http://news:comp.lang";
        QTest::newRow("mailto kept") << "MailTo:someone@example.com" << "MailTo:someone@example.com";
        QTest::newRow("http kept") << "http://example.com/a b" << "http://example.com/a b";
        QTest::newRow("capital HTTPS kept") << "HTTPS://EXAMPLE.COM" << "HTTPS://EXAMPLE.COM";
        QTest::newRow("drive path backslash") << "C:\\Docs\\a.html" << "file:///C:\\Docs\\a.html";
        QTest::newRow("drive path slash") << "d:/Docs" << "file:///d:/Docs";
        QTest::newRow("too short for a drive") << "C:" << "http://C:";
        QTest::newRow("local path") << "/home/me/page.html" << "file:///home/me/page.html";
        QTest::newRow("empty opens nothing") << "" << "";
    }
    // clang-format on
    void address()
    {
        QFETCH(QString, url);
        QFETCH(QString, address);
        QCOMPARE(LaunchAddress(url), address);
    }
};

// LaunchAddress is pure string work, so no application object is needed.
QTEST_APPLESS_MAIN(TestLinkLaunch)
#include "tst_LinkLaunch.moc"
