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

using Folders = QList<QPair<QString, QStringList>>;

QString unescaped(QString text)
{
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
    return text.replace("&amp;", "&");
}

// The value of the first attribute `name` in the line; it ends at the first double quote, or, where a
// backslash escapes a quote, at the first one that no backslash precedes.
QString attribute(const QString& line, const QString& name, bool backslashEscapes)
{
    const qsizetype start = line.indexOf(name + "=\"");
    if (start < 0)
        return {};
    const qsizetype from = start + name.size() + 2;
    qsizetype end = line.indexOf('"', from);
    while (backslashEscapes && end > from && line.at(end - 1) == '\\')
        end = line.indexOf('"', end + 1);
    return end < 0 ? QString() : line.mid(from, end - from);
}

// The folders, each with the addresses of its bookmarks, as a browser imports the file. Both known
// readers take a heading as the name of the list that follows it. The reader of lines counts only such
// named lists, stops at a "</DL>" when none is open, and lets a backslash escape a quote; the reader of
// the document tree takes every list and never stops. URL parsers drop the blanks at both ends.
Folders imported(const QStringList& lines, bool lineReader)
{
    Folders folders;
    QString heading;
    int named = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith("<DT><H3")) {
            heading = unescaped(line.mid(line.indexOf('>', 4) + 1).chopped(5));
        } else if (line.startsWith("<DT><A")) {
            if (folders.isEmpty())
                return {};
            // The reader of lines finds an attribute by its name and '="' anywhere in the line: a bookmark
            // with post data is dropped, one with a keyword becomes a search engine.
            if (lineReader && (line.contains("POST_DATA=\"") || line.contains("SHORTCUTURL=\"")))
                continue;
            folders.last().second.append(unescaped(attribute(line, "HREF", lineReader)).trimmed());
        } else if (line.startsWith("<DL>") && !heading.isNull()) {
            folders.append({heading, {}});
            heading = QString();
            ++named;
        } else if (line.startsWith("</DL>")) {
            if (lineReader && named == 0)
                break;
            named = std::max(0, named - 1);
        }
    }
    return folders;
}

} // namespace

class TestBookmarkFile : public QObject
{
    Q_OBJECT

private slots:
    void nothingTickedGivesTheHeader() { QCOMPARE(BookmarkFile().lines(), kHeader); }

    void browsersImportEveryFolder_data()
    {
        QTest::addColumn<bool>("lineReader");
        QTest::newRow("reader of lines") << true;
        QTest::newRow("reader of the document tree") << false;
    }
    // Every folder with every address as written, a path that ends in a backslash or an "=" included.
    void browsersImportEveryFolder()
    {
        QFETCH(bool, lineReader);
        BookmarkFile file;
        file.addCategory("Docs", {R"(Folder=C:\Docs\)", "Site=http://a.example/?x=1&y=2"});
        file.addCategory("Work & Play", {"Wiki=https://wiki.example/"});
        file.addCategory("Back", {R"(Dir=http://b.example/dir\)", R"(Share=\\server\share\)"});
        file.addCategory("Forms", {"Post=http://form.example/?POST_DATA=",
                                   "Key=http://s.example/?q=1&SHORTCUTURL=", "Query=http://q.example/?q="});
        const Folders expected{
            {"Docs", {R"(file:///C:\Docs\)", "http://a.example/?x=1&y=2"}},
            {"Work & Play", {"https://wiki.example/"}},
            {"Back", {R"(http://b.example/dir\)", R"(http://\\server\share\)"}},
            {"Forms",
             {"http://form.example/?POST_DATA=", "http://s.example/?q=1&SHORTCUTURL=",
              "http://q.example/?q="}},
        };
        QCOMPARE(imported(file.lines(), lineReader), expected);
    }

    // The folders stand in one list.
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
