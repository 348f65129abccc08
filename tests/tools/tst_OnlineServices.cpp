/*
 * Tests how addresses for online services are built and how the service endpoint table is loaded
 * and checked. Every test reads the table shipped in the source tree, and each data row gives an
 * endpoint key plus the text expected after it. The expected address is therefore endpoint(key)
 * plus the rest, and no host is written into the tests. LinkServiceAddress works from a
 * LinkService, a name and a URL; OtherServiceAddress works from an integer tag and a text; an
 * empty key column stands for an empty result. Tables with a missing line, a trailing slash or no
 * scheme must raise an AppError whose message names the problem.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "tools/OnlineServices.h"

// Registering LinkService lets a QTest data column hold it.
Q_DECLARE_METATYPE(LinkService)

namespace {

ServiceEndpoints shipped()
{
    // The source directory macro and the relative path join into one string literal at compile
    // time.
    return ServiceEndpoints::load(QStringLiteral(QUORREL_SOURCE_DIR "/resources/share/OnlineServices.tsv"));
}

// The shared query prefix for translate addresses; the address follows u= without encoding.
const char* const kTranslate = "/translate?js=n&prev=_t&hl=en&ie=UTF-8&layout=2&eotf=1&sl=auto&tl=en&u=";

} // namespace

class TestOnlineServices : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void libraryButtons_data()
    {
        QTest::addColumn<LinkService>("service");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("rest");
        // clang-format off
        QTest::newRow("btnConvert") << LinkService::Convert << "N" << "a.example/x?y=1&z#f" << "pdf" << "?url=http://a.example/x?y=1&z#f";
        // For WTI, the whole address is percent-encoded after the scheme is added, including ':',
        // '/' and '.'.
        QTest::newRow("btnWTI") << LinkService::WTI << "N" << "a.example/x" << "iweb2shot" << "/iWeb2Shot?url=http%3A%2F%2Fa%2Eexample%2Fx";
        QTest::newRow("btnTranslate") << LinkService::Translate << "N" << "https://a.example" << "translate" << QString(kTranslate) + "https://a.example";
        // Search ignores the URL and sends only the name: blanks become %20, while & and # pass
        // unencoded.
        QTest::newRow("btnSearch sends the name") << LinkService::Search << "Tom & Jerry #1" << "u.example" << "search" << "/search?q=Tom%20&%20Jerry%20#1";
        QTest::newRow("btnView") << LinkService::View << "N" << "a b" << "viewer" << "/viewer?url=http://a%20b";
        QTest::newRow("btnQR") << LinkService::QR << "N" << "ftp.a.example" << "charts" << "/chart?cht=qr&chs=150x150&chl=ftp://ftp.a.example";
        QTest::newRow("btnSTL") << LinkService::STL << "N" << "a.example" << "sharetally" << "/bookmarklet.php?url=http://a.example";
        QTest::newRow("btnConvert, empty URL") << LinkService::Convert << "N" << "" << "pdf" << "?url=";
        QTest::newRow("btnConvert, three blanks") << LinkService::Convert << "N" << "   " << "pdf" << "?url=http://%20%20%20";
        QTest::newRow("btnWTI, empty URL") << LinkService::WTI << "N" << "" << "iweb2shot" << "/iWeb2Shot?url=";
        QTest::newRow("btnWTI, one blank") << LinkService::WTI << "N" << " " << "iweb2shot" << "/iWeb2Shot?url=http%3A%2F%2F%2520";
        QTest::newRow("btnTranslate, empty URL") << LinkService::Translate << "N" << "" << "translate" << QString(kTranslate);
        QTest::newRow("btnView, empty URL") << LinkService::View << "N" << "" << "viewer" << "/viewer?url=";
        QTest::newRow("btnQR, empty URL") << LinkService::QR << "N" << "" << "charts" << "/chart?cht=qr&chs=150x150&chl=";
        // A tab is neither treated as empty nor encoded.
        QTest::newRow("btnSTL, tab") << LinkService::STL << "N" << "\t" << "sharetally" << "/bookmarklet.php?url=http://\t";
        QTest::newRow("btnSearch, empty name") << LinkService::Search << "" << "a.example" << "search" << "/search?q=";
        // A name of blanks is not trimmed; each blank is encoded.
        QTest::newRow("btnSearch, two blanks") << LinkService::Search << "  " << "a.example" << "search" << "/search?q=%20%20";
        // clang-format on
    }
    // clang-format on

    void libraryButtons()
    {
        QFETCH(LinkService, service);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, endpoint);
        QFETCH(QString, rest);
        const ServiceEndpoints endpoints = shipped();
        // An empty endpoint key means the function must return a null string.
        const QString expected = endpoint.isEmpty() ? QString() : endpoints.endpoint(endpoint) + rest;
        QCOMPARE(LinkServiceAddress(endpoints, service, name, url), expected);
    }

    // clang-format off
    void otherPageByTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("rest");
        // clang-format off
        QTest::newRow("0 three blanks go on") << 0 << "   " << "pdf" << "?url=http://%20%20%20";
        QTest::newRow("1 translate") << 1 << "a" << "translate" << QString(kTranslate) + "http://a";
        // Tag 2, share, builds no address.
        QTest::newRow("2 share opens no address") << 2 << "a" << "" << "";
        QTest::newRow("3 uncover") << 3 << "t.example/x" << "expand" << "/expand?url=http://t.example/x";
        QTest::newRow("4 docs") << 4 << "a" << "viewer" << "/viewer?url=http://a";
        QTest::newRow("5 QR") << 5 << "a" << "charts" << "/chart?cht=qr&chs=150x150&chl=http://a";
        // Favicon keeps the given https scheme and the path, passing the whole address as the
        // domain.
        QTest::newRow("6 favicon takes the whole address") << 6 << "https://a.example/p" << "favicon" << "/s2/favicons?domain=https://a.example/p";
        QTest::newRow("7 shares") << 7 << "a" << "sharetally" << "/bookmarklet.php?url=http://a";
        QTest::newRow("8 image, encoded") << 8 << "a b" << "iweb2shot" << "/iWeb2Shot?url=http%3A%2F%2Fa%2520b";
        QTest::newRow("9 link in the fragment") << 9 << "v.example/w?x=1" << "video1" << "/#url=http://v.example/w?x=1";
        QTest::newRow("10 second video site") << 10 << "a" << "video2" << "/downloadFrom.php?&url=http://a";
        // Empty text and the tags outside 0 to 10 (here 11 and -1) all give no address.
        QTest::newRow("empty text") << 0 << "" << "" << "";
        QTest::newRow("tag 11") << 11 << "a" << "" << "";
        QTest::newRow("tag -1") << -1 << "a" << "" << "";
        // clang-format on
    }
    // clang-format on

    void otherPageByTag()
    {
        QFETCH(int, tag);
        QFETCH(QString, text);
        QFETCH(QString, endpoint);
        QFETCH(QString, rest);
        const ServiceEndpoints endpoints = shipped();
        const QString expected = endpoint.isEmpty() ? QString() : endpoints.endpoint(endpoint) + rest;
        QCOMPARE(OtherServiceAddress(endpoints, tag, text), expected);
    }

    void shippedEndpoints()
    {
        const ServiceEndpoints endpoints = shipped();
        QVERIFY(endpoints.endpoint(QStringLiteral("viewer")).startsWith(QLatin1String("https://")));
        QVERIFY(endpoints.endpoint(QStringLiteral("favicon")).startsWith(QLatin1String("https://")));
        for (const QString& service : ServiceEndpoints::required()) {
            if (service != QLatin1String("viewer") && service != QLatin1String("favicon"))
                QVERIFY2(endpoints.endpoint(service).startsWith(QLatin1String("http://")),
                         qPrintable(service));
        }
        QVERIFY(!endpoints.domain(QStringLiteral("video1")).startsWith(QLatin1String("www.")));
    }

    // clang-format off
    void malformedEndpoints_data()
    {
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<QString>("expected");
        QStringList all;
        for (const QString& service : ServiceEndpoints::required())
            all.append(service + QStringLiteral("\thttp://") + service + QStringLiteral(".example"));
        QStringList slash = all;
        slash[2] += QLatin1Char('/');
        QStringList scheme = all;
        scheme[0] = QStringLiteral("pdf\tpdf.example");
        // clang-format off
        QTest::newRow("missing service") << all.mid(1) << "has no line for pdf";
        QTest::newRow("trailing slash") << slash << "line 3";
        QTest::newRow("no scheme") << scheme << "line 1";
        // clang-format on
    }
    // clang-format on

    void malformedEndpoints()
    {
        QFETCH(QStringList, content);
        QFETCH(QString, expected);
        TestFolder folder;
        folder.writeLines(QStringLiteral("o.tsv"), content);
        try {
            ServiceEndpoints::load(folder.file(QStringLiteral("o.tsv")));
            // Reached only if load returns without throwing.
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }
};

// No widgets are used, so no QApplication is needed.
QTEST_GUILESS_MAIN(TestOnlineServices)
#include "tst_OnlineServices.moc"
