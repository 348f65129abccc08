/*
 * Tests the static helpers of ImageLinkHarvest. fromLinks takes image addresses out of link
 * addresses, fromHtml takes them out of page source, and htmlListLines turns entries into escaped
 * img tags. textListName and htmlListName build the output file names from a time, searchAddress
 * builds the search query, and endpointFrom reads the endpoint from settings lines. The last test
 * reads the settings file shipped in the resources.
 */
#include "platform/TextFile.h"
#include "tools/ImageLinkHarvest.h"

#include <QTest>

class TestImageLinkHarvest : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void fromLinks_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("entries");
        // clang-format off
        QTest::newRow("percent-encoded image address")
            << QStringList{"https://s.example/imgres?imgurl=http%3A%2F%2Fa.example%2Fpic%20one.jpg"
                           "&imgrefurl=http%3A%2F%2Fa.example%2F&h=10"}
            << QStringList{"http://a.example/pic one.jpg"};
        // Without imgrefurl the address ends at the next &.
        QTest::newRow("no imgrefurl: up to the next &")
            << QStringList{"https://s.example/imgres?imgurl=http%3A%2F%2Fb.example%2Fb.png&w=5&h=6"}
            << QStringList{"http://b.example/b.png"};
        QTest::newRow("no imgrefurl and nothing behind: to the end")
            << QStringList{"https://s.example/imgres?imgurl=http://c.example/c.gif"}
            << QStringList{"http://c.example/c.gif"};
        // The end is looked for only after imgurl=, so an earlier imgrefurl does not cut it.
        QTest::newRow("imgrefurl before imgurl does not end it")
            << QStringList{"https://s.example/x?&imgrefurl=r&imgurl=http://d.example/d.jpg&w=1"}
            << QStringList{"http://d.example/d.jpg"};
        // Decoding comes after the cut, so an encoded & becomes part of the address instead of
        // ending it.
        QTest::newRow("a decoded & stays in the address")
            << QStringList{"/imgres?imgurl=http://e.example/e.jpg%3Fa%3D1%26b%3D2&imgrefurl=x"}
            << QStringList{"http://e.example/e.jpg?a=1&b=2"};
        // Capital IMGURL is not matched; the matching links keep their order and the repeated
        // address appears twice.
        QTest::newRow("links without imgurl are skipped, order and duplicates kept")
            << QStringList{"http://a.example/", "/imgres?imgurl=one&imgrefurl=x", "mailto:m@example.org",
                           "/imgres?imgurl=two&imgrefurl=x", "/imgres?imgurl=one&imgrefurl=y",
                           "/imgres?IMGURL=upper&imgrefurl=x"}
            << QStringList{"one", "two", "one"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
        // clang-format on
    }
    // clang-format on
    void fromLinks()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, entries);
        QCOMPARE(ImageLinkHarvest::fromLinks(addresses), entries);
    }

    // clang-format off
    void fromHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("entries");
        // clang-format off
        QTest::newRow("between the two markers")
            << "<script>var u='https://a/b.jpg';var h='120';var u='http://c/d.png';var h='90';</script>"
            << QStringList{"https://a/b.jpg", "http://c/d.png"};
        // Capital schemes are kept as they are, not lowered.
        QTest::newRow("HTTP in capitals, unchanged")
            << "x\nHTTP://E/F.JPG\nHttps://g/h.gif\n" << QStringList{"HTTP://E/F.JPG", "Https://g/h.gif"};
        QTest::newRow("CR, LF and CR LF all end a line")
            << "http://a/1\rhttp://a/2\nhttp://a/3\r\nhttp://a/4" << QStringList{"http://a/1", "http://a/2",
                                                                                  "http://a/3", "http://a/4"};
        // Only the last piece begins with http; leading blanks, text before the address or a
        // different scheme leave a piece out, and htt is too short.
        QTest::newRow("a line that does not start with http")
            << "<p>see http://a/1</p>\n ftp://a/2\n  http://a/3\nhtt\nhttpfoo"
            << QStringList{"httpfoo"};
        // Nothing after the address is cut off.
        QTest::newRow("the rest of the line after the address stays")
            << "var u='http://a/b.jpg' + more" << QStringList{"http://a/b.jpg' + more"};
        // A null string gives no entries.
        QTest::newRow("no document") << QString() << QStringList{};
        // clang-format on
    }
    // clang-format on
    void fromHtml()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, entries);
        QCOMPARE(ImageLinkHarvest::fromHtml(html), entries);
    }

    // clang-format off
    void outputNames_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // clang-format off
        QTest::newRow("afternoon: a blank before the extension")
            << QDateTime(QDate(2016, 8, 28), QTime(14, 5, 9))
            << "ImgTXT 2016-08-28 14.05.09 .txt" << "ImgHTML 2016-08-28 14.05.09 .htm";
        QTest::newRow("midnight: none")
            << QDateTime(QDate(2016, 8, 28), QTime(0, 0, 0))
            << "ImgTXT 2016-08-28 00.00.00.txt" << "ImgHTML 2016-08-28 00.00.00.htm";
        QTest::newRow("one second past midnight")
            << QDateTime(QDate(2017, 1, 2), QTime(0, 0, 1))
            << "ImgTXT 2017-01-02 00.00.01 .txt" << "ImgHTML 2017-01-02 00.00.01 .htm";
        // clang-format on
    }
    // clang-format on
    void outputNames()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(ImageLinkHarvest::textListName(at), text);
        QCOMPARE(ImageLinkHarvest::htmlListName(at), html);
    }

    // Entries come from a web page: none may leave its attribute in the saved page.
    // clang-format off
    void htmlListLines_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("plain")
            << "http://a/b.jpg" << "<img src=\"http://a/b.jpg\" width=100 height=100> ";
        // The double quote and the angle brackets are escaped, so the entry cannot close the src
        // attribute.
        QTest::newRow("quote and markup")
            << "http://a/\"><script>alert(1)</script>"
            << "<img src=\"http://a/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\" width=100 height=100> ";
        QTest::newRow("ampersand")
            << "http://a/b.jpg?x=1&y=2" << "<img src=\"http://a/b.jpg?x=1&amp;y=2\" width=100 height=100> ";
        // A single quote inside the double-quoted attribute is left as it is.
        QTest::newRow("single quote stays") << "http://a/it's.jpg"
            << "<img src=\"http://a/it's.jpg\" width=100 height=100> ";
        // clang-format on
    }
    // clang-format on
    void htmlListLines()
    {
        QFETCH(QString, entry);
        QFETCH(QString, line);
        // One line per entry; a repeated entry gives a repeated line.
        QCOMPARE(ImageLinkHarvest::htmlListLines({entry, entry}), (QStringList{line, line}));
    }

    void searchAddressTakesTheKeywordAsTyped()
    {
        // The keyword goes in as typed: its blanks and & are neither trimmed nor encoded, after
        // the fixed path and query added to the endpoint.
        QCOMPARE(ImageLinkHarvest::searchAddress(QStringLiteral("https://s.example"),
                                                 QStringLiteral(" red & blue ")),
                 QStringLiteral("https://s.example/search?tbm=isch&source=hp&sout=2&q= red & blue "));
    }

    // clang-format off
    void endpoint_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("endpoint");
        // clang-format off
        QTest::newRow("comments skipped, key in any case, trimmed")
            << QStringList{"# Endpoint=http://comment", "; endpoint=x", "  endpoint=http://a.example  "}
            << "http://a.example";
        QTest::newRow("first one wins")
            << QStringList{"ENDPOINT=http://a.example ", "Endpoint=http://b.example"} << "http://a.example";
        // Without the key the result is an empty string.
        QTest::newRow("none") << QStringList{"Other=1"} << "";
        // clang-format on
    }
    // clang-format on
    void endpoint()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, endpoint);
        QCOMPARE(ImageLinkHarvest::endpointFrom(lines), endpoint);
    }

    void shippedEndpointIsAnAddress()
    {
        // QUORREL_SOURCE_DIR comes from the build and points at the source tree.
        const QString endpoint = ImageLinkHarvest::endpointFrom(
            TextFile::readLines(QStringLiteral(QUORREL_SOURCE_DIR "/resources/imagelinks/ImageSearch.txt")));
        QVERIFY2(endpoint.startsWith(QLatin1String("https://")), qPrintable(endpoint));
        // searchAddress appends a path beginning with a slash, so a trailing slash here would
        // double it.
        QVERIFY(!endpoint.endsWith(QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(TestImageLinkHarvest)
#include "tst_ImageLinkHarvest.moc"
