/*
 * Checks the share-service table and the two helpers built on it. LoadShareTable reads a
 * tab-separated file into TBNS entries, each a name and an address template with %s for the URL
 * and an optional %t for the title. On bad input it throws AppError naming the file and either the
 * damaged line or the wrong row count. The shipped file is pinned by its size, by rows listed one
 * by one and by counts of the common template forms, while damaged copies are written through
 * TestFolder. ShareTitle adds a credit suffix to a title, and ShareAddress fills a template with
 * the encoded URL and shared title.
 */
#include "common/TestSupport.h"
#include "exports/ShareTable.h"
#include "platform/AppError.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The macro joins the string literal at compile time, so the tests read the table kept in the
// source tree.
QString tablePath()
{
    return QStringLiteral(QUORREL_SOURCE_DIR "/resources/share/ShareServices.tsv");
}

// Builds a table of any length from one valid row, so a test can change a single row and the
// loader has only that fault to report; a count of zero or less gives an empty list.
QStringList lines(int count, const QString& line)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all.append(line);
    return all;
}

// The rows whose path and query stand apart from the common forms (row numbers from 1, in list order).
struct TellingRow
{
    // Row number from 1, as in the shipped file; shippedTableTellingRows turns it into an index
    // with row - 1.
    int row;
    const char* name;
    // The template with scheme and host cut off, as the endpoint expression in
    // shippedTableTellingRows leaves it.
    const char* pathAndQuery;
};

// clang-format off
const TellingRow kTellingRows[] = {
    {7, "adifni", "/account/bookmark/?bookmark_url=%s"},
    {12, "Aviary Capture", "/capture?url=%s"},
    {15, "bit.ly", "/?url=%s"},
    {16, "BizSugar", "/bizsugarthis.php?url=%s"},
    {19, "Blogtrottr", "/?subscribe=%s"},
    {25, "box.net", "/api/1.0/import?import_as=link&url=%s&name=%t&description="},
    {27, "Camyoo", "/note.html?url=%s"},
    {31, "COSMiQ", "/lili/my/add?url=%s"},
    {34, "Deals Plus", "/add.php?ibm=1&url=%s"},
    {54, "Dropjack", "/submit.php?url=%s"},
    {57, "Edelight", "/geschenk/neu?purl=%s"},
    {69, "Farkinda", "/submit?url=%s"},
    {74, "favlog", "/submit.php?url=%s"},
    {78, "floss.im", "/index.php?action=newnotice&status_textarea=%t:%20%s"},
    {80, "Folkd", "/submit/%s"},
    {86, "Friendsite", "/users/bookmarks/?u=%s"},
    {90, "fwisp", "/submit.php?url=%s"},
    {91, "Gabbr", "/submit/?bookurl=%s"},
    {96, "Good Noows", "/add/?url=%s"},
    {99, "Google Reader", "/reader/link?url=%s&title=%t&srcTitle={u}"},
    {105, "Hadash Hot", "/submit.php?url=%s&phase=1"},
    {109, "HelloTxt", "/?status=%s"},
    {112, "Hot Bookmark", "/submit.php?url=%s"},
    {113, "Hotklix", "/?ref=share_this&addurl=%s"},
    {117, "identi.ca", "/notice/new?status_textarea=%t%20%s"},
    {124, "Kaevur", "/submit.php?url=%s"},
    {125, "Kledy", "/submit.php?url=%s"},
    {128, "Link-a-Gogo", "/go/AddNoPopup?url=%s&title=%t "},
    {131, "LiveJournal", "/update.bml?subject=%s"},
    {135, "memori.ru", "/link/?sm=1&u_data[url]=%s"},
    {139, "Nasza-klasa", "/sledzik?shout=%s"},
    {147, "PhoneFavs", "/bookmarks?action=add&address=%s&title=%t "},
    {148, "Plurk", "/m?content=%s&qualifier=shares"},
    {151, "Pusha", "/posta?url=%s"},
    {152, "Qzone", "/cgi-bin/qzshare/cgi_qzshare_onekey?url=%s"},
    {153, "Read It Later", "/save?url=%s&title=%t"},
    {164, "Stuffpit", "/add.php?produrl=%s"},
    {168, "Translate with Google", "/translate?hl=en-us&u=%s&sl=auto&tl=en-us"},
    {169, "Tuenti", "/share?url=%s"},
    {172, "Twitter", "/home?status=%t%20%s"},
    {173, "TwitThis", "/twit?url=%s"},
    {177, "VybraliSME", "/sub.php?url=%s"},
    {178, "Windows Live", "/quickadd.aspx?marklet=1&mkt=en-us&url=%s&title=%t"},
    {182, "XING", "/app/user?url=%s&title=%t&op=share"},
};
// clang-format on

bool isTellingRow(int row)
{
    // Linear search, run once for each row of the table; rows found here are kept out of the
    // common-form counts.
    return std::any_of(std::begin(kTellingRows), std::end(kTellingRows),
                       [row](const TellingRow& t) { return t.row == row; });
}

} // namespace

class TestShareTable : public QObject
{
    Q_OBJECT

private slots:
    void shippedTableKeepsItsRules()
    {
        const QList<TBNS> table = LoadShareTable(tablePath());
        QCOMPARE(table.size(), 188);
        QCOMPARE(table.first().name, QStringLiteral("100zakladok"));
        // Index 171 is row 172, one of the three rows whose title comes before the URL.
        QCOMPARE(table.at(171).name, QStringLiteral("Twitter"));
        QCOMPARE(table.last().name, QStringLiteral("ZicZac"));

        // The common forms: "url=%s" or "u=%s" as a parameter with the title next to it, other fixed
        // parameters around them allowed; and an empty last parameter such as "&desc=".
        static const QRegularExpression urlTitle(QStringLiteral("[?&]url=%s&title=%t(&|$)"));
        // The same form as urlTitle, with the short parameter names u and t.
        static const QRegularExpression uT(QStringLiteral("[?&]u=%s&t=%t(&|$)"));
        // A final parameter with a name and nothing after '='; row 25's template ends in
        // "&description=", which matches.
        static const QRegularExpression emptyLast(QStringLiteral("[?&][^?&=]+=$"));
        int ordinaryUrlTitle = 0, ordinaryUT = 0, endsEmpty = 0;
        QList<int> withTitle, titleFirst, https, blankEnd, literalU;
        for (int i = 0; i < table.size(); ++i) {
            const QString& t = table.at(i).url;
            // Rows count from 1 to match kTellingRows and the expected lists, so i = 171 gives row
            // 172.
            const int row = i + 1;
            // qPrintable(t) puts the failing template into the failure message.
            QVERIFY2(t.count(QLatin1String("%s")) == 1, qPrintable(t));
            QVERIFY2(t.count(QLatin1String("%t")) <= 1, qPrintable(t));
            if (t.contains(QLatin1String("%t")))
                withTitle.append(row);
            // The first test matters: without %t, indexOf gives -1, which lies below any position
            // of %s and would count every title-less template as title-first.
            if (t.indexOf(QLatin1String("%t")) >= 0 &&
                t.indexOf(QLatin1String("%t")) < t.indexOf(QLatin1String("%s")))
                titleFirst.append(row);
            if (t.startsWith(QLatin1String("https://")))
                https.append(row);
            else
                QVERIFY2(t.startsWith(QLatin1String("http://")), qPrintable(t));
            if (t.endsWith(QLatin1Char(' ')))
                blankEnd.append(row);
            if (t.contains(QLatin1String("{u}")))
                literalU.append(row);
            if (t.contains(emptyLast))
                ++endsEmpty;
            // Telling rows are left out, so row 178, whose "&url=%s&title=%t" matches urlTitle,
            // adds nothing to ordinaryUrlTitle; the counts cover only rows that no kTellingRows
            // entry pins.
            if (!isTellingRow(row)) {
                // contains counts a template once, however often the form appears in it.
                ordinaryUrlTitle += t.contains(urlTitle) ? 1 : 0;
                ordinaryUT += t.contains(uT) ? 1 : 0;
            }
        }
        // 154 of the 188 templates carry a title; the other 34 share the URL alone.
        QCOMPARE(withTitle.size(), 154);
        QCOMPARE(titleFirst, (QList<int>{78, 117, 172}));
        QCOMPARE(https, (QList<int>{25, 153, 178, 182}));
        QCOMPARE(blankEnd, (QList<int>{128, 147}));
        QCOMPARE(literalU, (QList<int>{99}));
        QCOMPARE(ordinaryUrlTitle, 102);
        QCOMPARE(ordinaryUT, 16);
        QCOMPARE(endsEmpty, 29);
    }

    // One data row per TellingRow, tagged by row number and name so a failure names the row.
    void shippedTableTellingRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pathAndQuery");
        for (const TellingRow& t : kTellingRows)
            QTest::addRow("%d %s", t.row, t.name)
                << t.row << QString::fromUtf8(t.name) << QString::fromUtf8(t.pathAndQuery);
    }

    void shippedTableTellingRows()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, pathAndQuery);
        // The whole table is loaded again for each data row, and row - 1 turns the row number into
        // an index.
        const TBNS service = LoadShareTable(tablePath()).at(row - 1);
        QCOMPARE(service.name, name);
        static const QRegularExpression endpoint(QStringLiteral("^https?://[^/?]+"));
        // The copy is needed because remove changes its string and service is const.
        QCOMPARE(QString(service.url).remove(endpoint), pathAndQuery);
    }

    // clang-format off
    void malformedTableNamesFileAndLine_data()
    {
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<QString>("expected");
        const QString good = QStringLiteral("Digg\thttp://digg.com/submit?url=%s&title=%t");
        QStringList noTab = lines(188, good);
        // A blank in place of the tab leaves the row with no separate name column.
        noTab[4] = QStringLiteral("Digg http://digg.com/?url=%s");
        QStringList twice = lines(188, good);
        twice[186] = QStringLiteral("Digg\thttp://digg.com/?url=%s&u=%s");
        QStringList noUrl = lines(188, good);
        noUrl[0] = QStringLiteral("Digg\thttp://digg.com/?title=%t");
        QStringList scheme = lines(188, good);
        scheme[9] = QStringLiteral("Digg\tftp://digg.com/?url=%s");
        // clang-format off
        QTest::newRow("no tab") << noTab << "is damaged at line 5";
        QTest::newRow("%s twice") << twice << "is damaged at line 187";
        QTest::newRow("no %s") << noUrl << "is damaged at line 1";
        QTest::newRow("other scheme") << scheme << "is damaged at line 10";
        // Every row is valid but one is missing, so the count check, not a row check, has to fire.
        QTest::newRow("a row short") << lines(187, good) << "holds 187 services instead of 188";
        // clang-format on
    }
    // clang-format on

    void malformedTableNamesFileAndLine()
    {
        QFETCH(QStringList, content);
        QFETCH(QString, expected);
        TestFolder folder;
        folder.writeLines(QStringLiteral("share.tsv"), content);
        try {
            LoadShareTable(folder.file(QStringLiteral("share.tsv")));
            // Reached only when the loader accepts the damaged table.
            QFAIL("no error");
        } catch (const AppError& e) {
            // The message must hold the file's path as well as the detail, so both are checked.
            QVERIFY2(e.message().contains(folder.file(QStringLiteral("share.tsv"))), qPrintable(e.message()));
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }

    void missingTableIsAnError()
    {
        TestFolder folder;
        // A missing file throws rather than giving an empty table.
        QVERIFY_THROWS_EXCEPTION(AppError, LoadShareTable(folder.file(QStringLiteral("none.tsv"))));
    }

    // clang-format off
    void shareTitle_data()
    {
        // Titles holding certain words, found without regard to case and also inside a longer
        // word, come back unchanged; any other title gets the credit suffix.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shared");
        // clang-format off
        QTest::newRow("plain") << "My page" << "My page (Via Dorvex Quorrel)";
        // An empty title still gets the suffix, leading blank included.
        QTest::newRow("empty") << "" << " (Via Dorvex Quorrel)";
        QTest::newRow("PoRn mixed case") << "Best PoRn" << "Best PoRn";
        QTest::newRow("hentai inside a word") << "xHENTAIx" << "xHENTAIx";
        QTest::newRow("xxx") << "XxX" << "XxX";
        QTest::newRow("fuck") << "fUcK" << "fUcK";
        // The blank inside the word breaks the match, so the suffix is added.
        QTest::newRow("a word split by a blank") << "por n" << "por n (Via Dorvex Quorrel)";
        // clang-format on
    }
    // clang-format on

    void shareTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, shared);
        QCOMPARE(ShareTitle(title), shared);
    }

    // clang-format off
    void shareAddress_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        const QString credit = QStringLiteral("%20%28Via%20Dorvex%20Quorrel%29");
        // clang-format off
        QTest::newRow("Twitter example")
            << "http://twitter.com/home?status=%t%20%s" << "My page" << "example page.html"
            << "http://twitter.com/home?status=My%20page" + credit + "%20http%3A%2F%2Fexample%2520page%2Ehtml";
        // A title that loses the suffix in ShareTitle loses it in the address too.
        QTest::newRow("PoRn title keeps no suffix")
            << "http://x.example/?url=%s&title=%t" << "PoRn" << "a.example"
            << "http://x.example/?url=http%3A%2F%2Fa%2Eexample&title=PoRn";
        QTest::newRow("empty title gets the suffix alone")
            << "http://x.example/?url=%s&title=%t" << "" << "a"
            << "http://x.example/?url=http%3A%2F%2Fa&title=" + credit;
        // A URL that trims to nothing gives an empty address, which tells the caller there is
        // nothing to open.
        QTest::newRow("URL of blanks opens nothing") << "http://x.example/?url=%s&title=%t" << "T" << "   " << "";
        QTest::newRow("empty URL opens nothing") << "http://x.example/?url=%s" << "T" << "" << "";
        QTest::newRow("blanks and controls around are trimmed")
            << "http://x.example/?url=%s" << "T" << "\t a.example \r\n" << "http://x.example/?url=http%3A%2F%2Fa%2Eexample";
        QTest::newRow("blank inside the URL") << "http://x.example/?url=%s" << "T" << "a b"
            << "http://x.example/?url=http%3A%2F%2Fa%2520b";
        QTest::newRow("https kept") << "http://x.example/?url=%s" << "T" << "https://a"
            << "http://x.example/?url=https%3A%2F%2Fa";
        // With no %t in the template, the title is dropped.
        QTest::newRow("no %t ignores the title") << "http://hellotxt.com/?status=%s" << "Title" << "a"
            << "http://hellotxt.com/?status=http%3A%2F%2Fa";
        // {u} is not a placeholder and passes through as it stands.
        QTest::newRow("{u} stays") << "http://g.example/reader/link?url=%s&title=%t&srcTitle={u}" << "T" << "a"
            << "http://g.example/reader/link?url=http%3A%2F%2Fa&title=T" + credit + "&srcTitle={u}";
        // The template's ending blank is kept in the address.
        QTest::newRow("ending blank stays") << "http://l.example/go?url=%s&title=%t " << "T" << "a"
            << "http://l.example/go?url=http%3A%2F%2Fa&title=T" + credit + " ";
        // The URL's own "%t" becomes "%25t" once encoded, so only the template's %t receives the
        // title.
        QTest::newRow("a %t in the URL is not a title")
            << "http://x.example/?url=%s&title=%t" << "T" << "a%test"
            << "http://x.example/?url=http%3A%2F%2Fa%25test&title=T" + credit;
        // clang-format on
    }
    // clang-format on

    void shareAddress()
    {
        QFETCH(QString, templ);
        QFETCH(QString, title);
        QFETCH(QString, url);
        QFETCH(QString, address);
        // MakeBNS builds an entry named "S" around any template, so templates outside the shipped
        // table can be tried.
        QCOMPARE(ShareAddress(MakeBNS(QStringLiteral("S"), templ), title, url), address);
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestShareTable)
#include "tst_ShareTable.moc"
