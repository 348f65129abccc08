/*
 * Checks CategoryPage, which turns a category name and its name=URL lines into the lines of an
 * HTML page, maps a stored URL to the href it gets, and gives the page's path in a LinkStore
 * folder. The tests pin the exact page text, the scheme rules of address(), entity escaping of
 * names, URLs and the title, and which category names path() refuses with an AppError. row()
 * builds one expected table row, so each case only states the three values that differ.
 */
#include "exports/CategoryPage.h"
#include "platform/AppError.h"
#include "store/LinkStore.h"

#include <QTest>

namespace {

QString row(const QString& name, const QString& href, const QString& text)
{
    return QStringLiteral("<tr><td bgcolor=#FFFFFF nowrap>") + name +
           QStringLiteral("<td bgcolor=#FFFFFF nowrap><a href=\"") + href +
           QStringLiteral("\" target=\"newwin\">") + text + QStringLiteral("</a>");
}

} // namespace

class TestCategoryPage : public QObject
{
    Q_OBJECT

private slots:
    void pageOfThreeLinks()
    {
        const QStringList page =
            CategoryPage::lines(QStringLiteral("News"),
                                {"Daily=http://daily.example/", "Local=local.example", "Mail=mailto:me@x"});
        // The expected page, in order: doctype, title, heading, table with two header cells, one
        // row per link, then the closing lines.
        const QStringList expected{
            R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">)",
            "<html><head><title>Quorrel - News</title></head>",
            "<body>",
            R"( <h3><font size="6">News</font></h3>)",
            "\t"
            R"(<p><table border="1" cellpadding="5"><tr bgcolor="#9DCEFF">)",
            "<th>Link Name",
            "<th>Link URL",
            row("Daily", "http://daily.example/", "http://daily.example/"),
            row("Local", "http://local.example", "local.example"),
            row("Mail", "http://mailto:me@x", "mailto:me@x"),
            "</table>",
            "\t<p>Created by using <b>Quorrel</b></p>",
            "</body></html>",
        };
        QCOMPARE(page, expected);
    }

    // With no links the result is an empty list, not a page with an empty table.
    void noLinksNoPage() { QVERIFY(CategoryPage::lines(QStringLiteral("Empty"), {}).isEmpty()); }

    // clang-format off
    void address_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        // clang-format off
        QTest::newRow("drive path") << R"(C:\Docs\list.txt)" << R"(file:///C:\Docs\list.txt)";
        QTest::newRow("drive path holding http") << R"(C:\http://x)" << R"(file:///C:\http://x)";
        // An absolute path starting with a slash also becomes a file URL.
        QTest::newRow("absolute path here") << "/home/me/a.html" << "file:///home/me/a.html";
        QTest::newRow("ftp.") << "ftp.example.org/pub" << "ftp://ftp.example.org/pub";
        // The "ftp." prefix is matched without regard to case, and the original case is kept.
        QTest::newRow("FTP. in capitals") << "FTP.example.org" << "ftp://FTP.example.org";
        QTest::newRow("ftp. with ftp:// inside") << "ftp.x/ftp://y" << "http://ftp.x/ftp://y";
        QTest::newRow("capital HTTP stays") << "HTTP://Example.org/A" << "HTTP://Example.org/A";
        QTest::newRow("https stays") << "https://a.example/?q=1" << "https://a.example/?q=1";
        QTest::newRow("http anywhere stays") << "go.to/?u=http://x" << "go.to/?u=http://x";
        QTest::newRow("ftp:// gets http") << "ftp://files.example" << "http://ftp://files.example";
        QTest::newRow("mailto gets http") << "mailto:me@example.org" << "http://mailto:me@example.org";
        QTest::newRow("no scheme") << "example.org" << "http://example.org";
        QTest::newRow("empty") << "" << "http://";
        QTest::newRow("blank not encoded") << "a b.example" << "http://a b.example";
        // Addresses that would run script in the user's browser when clicked.
        QTest::newRow("javascript with http inside")
            << "javascript:alert('http://x')" << "http://javascript:alert('http://x')";
        QTest::newRow("JavaScript in capitals")
            << "JavaScript:go('https://x')" << "http://JavaScript:go('https://x')";
        // Blanks and a tab inside the scheme do not hide it; the URL still gets the prefix.
        QTest::newRow("blank and tab before the scheme")
            << " \tjava\tscript:go('http://x')" << "http:// \tjava\tscript:go('http://x')";
        QTest::newRow("data") << "data:text/html,http://x" << "http://data:text/html,http://x";
        QTest::newRow("vbscript") << "vbscript:x('http://')" << "http://vbscript:x('http://')";
        // A real http scheme at the start keeps the URL unchanged, whatever follows it.
        QTest::newRow("script name later in the text") << "http://x/javascript:y" << "http://x/javascript:y";
        // clang-format on
    }
    // clang-format on
    void address()
    {
        QFETCH(QString, url);
        QFETCH(QString, address);
        QCOMPARE(CategoryPage::address(url), address);
    }

    // A name or URL from a page the extractor read must neither break the page nor add markup to it.
    // clang-format off
    void escaping_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("markup, entity and quote in the name")
            << R"(<b>&amp;"=http://x/)"
            << row(R"(&lt;b&gt;&amp;amp;&quot;)", "http://x/", "http://x/");
        // In the URL, & and " are escaped in both the href and the shown text.
        QTest::newRow("ampersand and quote in the URL")
            << R"(a=http://x/?a=1&b="2")"
            << row("a", R"(http://x/?a=1&amp;b=&quot;2&quot;)", R"(http://x/?a=1&amp;b=&quot;2&quot;)");
        QTest::newRow("script in the name")
            << "<script>alert(1)</script>=http://x/"
            << row("&lt;script&gt;alert(1)&lt;/script&gt;", "http://x/", "http://x/");
        QTest::newRow("attribute break-out in the URL")
            << R"(a=x" onmouseover="alert(1))"
            << row("a", R"(http://x&quot; onmouseover=&quot;alert(1))",
                   R"(x&quot; onmouseover=&quot;alert(1))");
        // clang-format on
    }
    // clang-format on
    void escaping()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        const QStringList page = CategoryPage::lines(QStringLiteral("C"), {line});
        // Index 7 is the first link row. It follows seven lines: doctype, title, body, heading,
        // table, and two header cells.
        QCOMPARE(page.at(7), expected);
    }

    void categoryNameEscaped()
    {
        // The name holds an ampersand, double quotes and a less-than sign.
        const QStringList page = CategoryPage::lines(QStringLiteral("Tom & \"Jerry\" <3"), {"a=b"});
        QCOMPARE(page.at(1), QStringLiteral("<html><head><title>Quorrel - Tom &amp; &quot;Jerry&quot; &lt;3"
                                            "</title></head>"));
        QCOMPARE(page.at(3),
                 QStringLiteral(" <h3><font size=\"6\">Tom &amp; &quot;Jerry&quot; &lt;3</font></h3>"));
    }

    // clang-format off
    void path_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "News" << true;
        // A category named after Category.dat still gets its own "Category.html" path.
        QTest::newRow("named like a file beside it") << "Category" << true;
        // ".." is accepted because the result "/data/...html" is a file name inside the folder.
        QTest::newRow("dots stay inside") << ".." << true;
        // Any path separator in the name is refused.
        QTest::newRow("slash") << "../evil" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("empty") << "" << false;
    }
    // clang-format on
    void path()
    {
        QFETCH(QString, category);
        QFETCH(bool, usable);
        // The store folder ends in a separator, and the expected path is folder + name + ".html"
        // with nothing added between them.
        const LinkStore store(QStringLiteral("/data/"));
        if (usable) {
            QCOMPARE(CategoryPage::path(store, category), "/data/" + category + ".html");
            return;
        }
        try {
            CategoryPage::path(store, category);
            // Reached only if path() returns instead of throwing.
            QFAIL("no error");
        } catch (const AppError& error) {
            // The message begins with the fixed text and the store folder, so the refused name is
            // reported as a file that cannot be created.
            QVERIFY2(error.message().startsWith(QStringLiteral("Cannot create file \"/data/")),
                     qPrintable(error.message()));
        }
    }
};

// No application object is created; CategoryPage is used here only for strings and paths.
QTEST_APPLESS_MAIN(TestCategoryPage)
#include "tst_CategoryPage.moc"
