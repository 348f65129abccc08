#include "exports/BookmarkFile.h"

#include <QTest>

namespace {

const QStringList kHeader{"<!DOCTYPE NETSCAPE-Bookmark-file-1>",
                          R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">)",
                          "<TITLE>Bookmarks</TITLE>", "<H1>Bookmarks Menu</H1>"};

QString folderLine(const QString& name)
{
    return R"(<DT><H3 ADD_DATE="1471130256" LAST_MODIFIED="1471130256">)" + name + "</H3>";
}

QString bookmark(const QString& href, const QString& name)
{
    return R"(    <DT><A HREF=")" + href + R"(" ADD_DATE="1471130256" LAST_MODIFIED="1471130256">)" + name +
           "</A>";
}

} // namespace

class TestBookmarkFile : public QObject
{
    Q_OBJECT

private slots:
    void nothingTickedGivesTheHeader() { QCOMPARE(BookmarkFile().lines(), kHeader); }

    // Each category is a top-level list of its own.
    void twoCategories()
    {
        BookmarkFile file;
        file.addCategory(QStringLiteral("News"), {"Daily=http://daily.example/", "Local=local.example"});
        file.addCategory(QStringLiteral("Work"), {"Wiki=https://wiki.example/"});
        const QStringList body{"<DL><p>",
                               folderLine("News"),
                               "<DL><p>",
                               bookmark("http://daily.example/", "Daily"),
                               bookmark("http://local.example", "Local"),
                               "  </DL><p>",
                               "</DL><p>",
                               "<DL><p>",
                               folderLine("Work"),
                               "<DL><p>",
                               bookmark("https://wiki.example/", "Wiki"),
                               "  </DL><p>",
                               "</DL><p>"};
        QCOMPARE(file.lines(), kHeader + body);
    }

    void categoryWithoutLinksGetsOneEmptyBookmark()
    {
        BookmarkFile file;
        file.addCategory(QStringLiteral("Empty"), {});
        const QStringList body{"<DL><p>",        folderLine("Empty"), "<DL><p>",
                               bookmark("", ""), "  </DL><p>",        "</DL><p>"};
        QCOMPARE(file.lines().mid(4), body);
    }

    // clang-format off
    void categoryName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("ampersand") << "Tom & Jerry"
                                   << "Tom &amp; Jerry";
        QTest::newRow("markup") << "<b>\"x\"</b>"
                                << "&lt;b&gt;&quot;x&quot;&lt;/b&gt;";
        QTest::newRow("entity stays text") << "&amp;"
                                           << "&amp;amp;";
        QTest::newRow("other characters as they are")
            << QStringLiteral("Grüße 'ok' €") << QStringLiteral("Grüße 'ok' €");
    }
    // clang-format on
    void categoryName()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        BookmarkFile file;
        file.addCategory(name, {"a=b"});
        QCOMPARE(file.lines().at(5), folderLine(written));
    }

    // clang-format off
    void bookmarkLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("blanks become %20, scheme added")
            << "My Page=my site.example/a b" << bookmark("http://my%20site.example/a%20b", "My Page");
        QTest::newRow("empty URL gives empty HREF") << "Nothing=" << bookmark("", "Nothing");
        QTest::newRow("line without =") << "plain.example" << bookmark("http://plain.example", "");
        QTest::newRow("ftp.") << "F=ftp.example.org" << bookmark("ftp://ftp.example.org", "F");
        QTest::newRow("mailto stays") << "M=mailto:me@example.org" << bookmark("mailto:me@example.org", "M");
        QTest::newRow("javascript gets http")
            << "J=javascript:alert(1)" << bookmark("http://javascript:alert(1)", "J");
        QTest::newRow("ampersand and quote in the URL")
            << R"(Q=http://x/?a=1&b="2")" << bookmark(R"(http://x/?a=1&amp;b=&quot;2&quot;)", "Q");
        QTest::newRow("markup in the name")
            << R"(<script>alert("x")</script> & co=http://x/)"
            << bookmark("http://x/", R"(&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co)");
        QTest::newRow("first = splits") << "a=b=c" << bookmark("http://b=c", "a");
        // clang-format on
    }
    // clang-format on
    void bookmarkLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        BookmarkFile file;
        file.addCategory(QStringLiteral("C"), {line});
        QCOMPARE(file.lines().at(7), expected);
    }

    // clang-format off
    void filePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        const QString name = QStringLiteral("Bookmarks_2016-08-14_07.05.09.html");
        QTest::newRow("picked folder") << "/home/me/Desktop"
                                       << "/home/me/Desktop/" + name;
        QTest::newRow("default with separator") << "/home/me/Desktop/"
                                                << "/home/me/Desktop/" + name;
        QTest::newRow("root") << "/"
                              << "/" + name;
    }
    // clang-format on
    void filePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        const QDateTime when(QDate(2016, 8, 14), QTime(7, 5, 9));
        QCOMPARE(BookmarkFile::filePath(folder, when), path);
        // 24-hour clock.
        QVERIFY(BookmarkFile::filePath(folder, when.addSecs(12 * 3600)).endsWith("_19.05.09.html"));
    }
};

QTEST_APPLESS_MAIN(TestBookmarkFile)
#include "tst_BookmarkFile.moc"
