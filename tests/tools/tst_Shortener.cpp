/*
 * Tests the shortener buttons: LaunchHKAddress builds a request address from a button's template,
 * a link, an encode flag and an account store, and LoadShortenerButtons reads button rows from a
 * tab-separated file. The launchHK rows trace a link through trimming, the plus and blank rules,
 * NormalizeURL, optional URLEncode and the filling of every %s and {name.key} placeholder.
 * shippedButtons pins the shipped table's names, order, flags and schemes.
 * malformedButtonsNameTheLine puts one bad row after a good one and checks the loader's error
 * text.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "tools/ServiceAccounts.h"
#include "tools/Shortener.h"

namespace {

// The path is joined at compile time from QUORREL_SOURCE_DIR, so it points into the source tree
// wherever the test runs.
QString buttonsPath()
{
    return QStringLiteral(QUORREL_SOURCE_DIR "/resources/share/Shorteners.tsv");
}

// Builds a button the way LaunchHKAddress reads it: HelpKeyword carries the template, HelpContext
// the plus rule and Tag the blank rule; name and caption are fixed because no row depends on them.
TemplateButton button(const QString& templ, int plusRule, int blankRule)
{
    TemplateButton b;
    b.name = QStringLiteral("usTest");
    b.caption = QStringLiteral("test");
    b.HelpKeyword = templ;
    b.HelpContext = plusRule;
    b.Tag = blankRule;
    return b;
}

} // namespace

class TestShortener : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void launchHK_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<int>("plusRule");
        QTest::addColumn<int>("blankRule");
        QTest::addColumn<bool>("encode");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        const QString isgd = QStringLiteral("http://is.gd/create.php?format=simple&url=%s");
        const QString plain = QStringLiteral("http://s.example/?url=%s");
        // clang-format off
        QTest::newRow("usISGD a b") << isgd << 0 << 0 << true << "  a b  "
            << "http://is.gd/create.php?format=simple&url=http%3A%2F%2Fa%2520b";
        QTest::newRow("usQRDE a b") << "http://qr.de/?url=%s" << 0 << 0 << false << "  a b  "
            << "http://qr.de/?url=http://a%20b";
        // An empty link, or one made only of blanks and control characters, yields an empty
        // address rather than the template with an empty %s.
        QTest::newRow("empty") << plain << 0 << 0 << true << "" << "";
        QTest::newRow("blanks and controls only") << plain << 0 << 0 << true << " \t\r\n " << "";
        QTest::newRow("https kept") << plain << 0 << 0 << false << "https://a.example" << "http://s.example/?url=https://a.example";
        QTest::newRow("ftp. completed") << plain << 0 << 0 << false << "ftp.a.example" << "http://s.example/?url=ftp://ftp.a.example";
        // Every %s in the template takes the normalized link, not only the first one.
        QTest::newRow("every %s filled") << "http://s.example/%s?u=%s" << 0 << 0 << false << "a"
            << "http://s.example/http://a?u=http://a";
        // Plus rules 0 and 3 leave "+" alone, rule 1 writes %2B and rule 2 writes %252B; with
        // encoding on and rule 0, the plus still ends as %2B, from URLEncode.
        QTest::newRow("plus kept, rule 0") << plain << 0 << 0 << false << "a+b" << "http://s.example/?url=http://a+b";
        QTest::newRow("plus kept, encoded") << plain << 0 << 0 << true << "a+b" << "http://s.example/?url=http%3A%2F%2Fa%2Bb";
        QTest::newRow("plus rule 1") << plain << 1 << 0 << false << "a+b" << "http://s.example/?url=http://a%2Bb";
        QTest::newRow("plus rule 2") << plain << 2 << 0 << false << "a+b" << "http://s.example/?url=http://a%252Bb";
        QTest::newRow("plus rule 3 keeps it") << plain << 3 << 0 << false << "a+b" << "http://s.example/?url=http://a+b";
        // Blank rules replace each blank inside the link: -1 with "-", 1 with "+", 2 with "_"; a
        // rule such as 7 replaces nothing, so NormalizeURL's %20 appears.
        QTest::newRow("blank rule -1") << plain << 0 << -1 << false << "a b" << "http://s.example/?url=http://a-b";
        QTest::newRow("blank rule 1") << plain << 0 << 1 << false << "a b" << "http://s.example/?url=http://a+b";
        QTest::newRow("blank rule 2") << plain << 0 << 2 << false << "a b" << "http://s.example/?url=http://a_b";
        QTest::newRow("blank rule 7 leaves it to NormalizeURL") << plain << 0 << 7 << false << "a b"
            << "http://s.example/?url=http://a%20b";
        // The plus rule acts before the blank rule: in "a b+c" the plus already in the link
        // becomes %2B first, and the blank then turns into a plus that is left as it is.
        QTest::newRow("blank made plus after the plus rule") << plain << 1 << 1 << false << "a b+c"
            << "http://s.example/?url=http://a+b%2Bc";
        // With encoding on, the link's dot and slashes become %2E and %2F, while the token filled
        // into the path stays exactly as stored.
        QTest::newRow("usSHST link in the path") << "http://api.shorte.st/st/{usSHST.token}/%s" << 0 << 0 << true
            << "a.example/x" << "http://api.shorte.st/st/0123456789abcdef0123456789abcdef/http%3A%2F%2Fa%2Eexample%2Fx";
        // Account values go in unencoded even when the link is encoded: "R_0123" keeps its
        // underscore, though URLEncode would write %5F.
        QTest::newRow("account values inserted unchanged")
            << "http://api.bitly.com/v3/shorten?login={usBitly.login}&apiKey={usBitly.apiKey}&longUrl=%s&format=txt"
            << 0 << 0 << true << "a"
            << "http://api.bitly.com/v3/shorten?login=me&apiKey=R_0123&longUrl=http%3A%2F%2Fa&format=txt";
        QTest::newRow("empty account value") << "http://c.example/?key={usCligs.apiKey}&url=%s" << 0 << 0 << false
            << "a" << "http://c.example/?key=&url=http://a";
        // Placeholders and %s are expanded only in the template; the same text inside the link
        // stays literally in the result.
        QTest::newRow("a link never reads an account") << plain << 0 << 0 << false << "x{usBitly.apiKey}%s"
            << "http://s.example/?url=http://x{usBitly.apiKey}%s";
        // clang-format on
    }
    // clang-format on

    void launchHK()
    {
        QFETCH(QString, templ);
        QFETCH(int, plusRule);
        QFETCH(int, blankRule);
        QFETCH(bool, encode);
        QFETCH(QString, url);
        QFETCH(QString, address);
        // Only these three values are stored, so the usCligs row gets an empty value.
        MemoryAccountStore accounts;
        accounts.store(QStringLiteral("usSHST.token"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        accounts.store(QStringLiteral("usBitly.login"), QStringLiteral("me"));
        accounts.store(QStringLiteral("usBitly.apiKey"), QStringLiteral("R_0123"));
        QCOMPARE(LaunchHKAddress(button(templ, plusRule, blankRule), url, encode, accounts), address);
    }

    void shippedButtons()
    {
        const QList<TemplateButton> buttons = LoadShortenerButtons(buttonsPath());
        QStringList names, unencoded;
        for (const TemplateButton& b : buttons) {
            names.append(b.name);
            // Cancel is passed as the encode flag further down, so unencoded collects the buttons
            // whose links go in without escaping.
            if (!b.Cancel)
                unencoded.append(b.name);
            QCOMPARE(b.HelpContext, 0);
            QCOMPARE(b.Tag, 0);
            const bool https = b.name == QLatin1String("usVGD");
            QVERIFY2(b.HelpKeyword.startsWith(https ? QLatin1String("https://") : QLatin1String("http://")),
                     qPrintable(b.name));
        }
        // The expected order is the table's row order, so adding, removing or reordering a shipped
        // row fails here.
        QCOMPARE(names, (QStringList{"us33c", "us6g6", "sBitBtn9", "Button19", "adfly", "usBitly", "usCligs",
                                     "usISGD", "usJMP", "usMV2", "usNinja", "usQRDE", "usShortURL", "usScoop",
                                     "usSHST", "usSnipr", "usTinyurl", "usVGD", "usVurl"}));
        QCOMPARE(unencoded, (QStringList{"sBitBtn9", "usQRDE", "usVGD"}));
        QCOMPARE(FindTemplateButton(buttons, QStringLiteral("usNinja")).caption, QStringLiteral("NinjURL"));
        QCOMPARE(FindTemplateButton(buttons, QStringLiteral("usTinyurl")).caption, QStringLiteral("TinyURL"));

        // adfly's two domains share one endpoint and differ only in the domain they name.
        MemoryAccountStore accounts;
        accounts.store(QStringLiteral("adfly.apiKey"), QStringLiteral("k"));
        accounts.store(QStringLiteral("adfly.account"), QStringLiteral("42"));
        const TemplateButton& q = FindTemplateButton(buttons, QStringLiteral("Button19"));
        const TemplateButton& adf = FindTemplateButton(buttons, QStringLiteral("adfly"));
        // Each button is launched with its own encode flag; both are encoded, which is why the
        // link part reads http%3A%2F%2Fa.
        QString a = LaunchHKAddress(q, QStringLiteral("a"), q.Cancel, accounts);
        QString b = LaunchHKAddress(adf, QStringLiteral("a"), adf.Cancel, accounts);
        QVERIFY(a.contains(QLatin1String("?key=k&uid=42&advert_type=banner&domain=") + q.caption +
                           "&url=http%3A%2F%2Fa"));
        // Cutting "domain=<caption>" down to "domain=" in each address leaves identical text, so
        // the two templates differ only in the domain, which equals the button's caption.
        QCOMPARE(a.replace(QLatin1String("domain=") + q.caption, QLatin1String("domain=")),
                 b.replace(QLatin1String("domain=") + adf.caption, QLatin1String("domain=")));
    }

    // clang-format off
    void malformedButtonsNameTheLine_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("five fields") << "usX\tx\t0\t0\thttp://x/?%s" << "line 2";
        QTest::newRow("flag 2") << "usX\tx\t0\t0\t2\thttp://x/?%s" << "encode flag";
        QTest::newRow("rule not a number") << "usX\tx\ta\t0\t1\thttp://x/?%s" << "line 2";
        QTest::newRow("no %s") << "usX\tx\t0\t0\t1\thttp://x/" << "no \"%s\"";
        // Placeholders are checked at load time: {usX.key} is refused as unknown, while
        // {usBitly.login} is known and fails in the next row only because its brace is never
        // closed.
        QTest::newRow("unknown account") << "usX\tx\t0\t0\t1\thttp://x/?k={usX.key}&u=%s" << "unknown account value {usX.key}";
        QTest::newRow("unclosed brace") << "usX\tx\t0\t0\t1\thttp://x/?k={usBitly.login&u=%s" << "without its";
        QTest::newRow("twice") << "usISGD\tx\t0\t0\t1\thttp://x/?%s" << "listed twice";
        // clang-format on
    }

    void malformedButtonsNameTheLine()
    {
        QFETCH(QString, row);
        QFETCH(QString, expected);
        TestFolder folder;
        folder.writeLines(QStringLiteral("s.tsv"),
                          {QStringLiteral("usISGD\tis.gd\t0\t0\t1\thttp://is.gd/?url=%s"), row});
        try {
            LoadShortenerButtons(folder.file(QStringLiteral("s.tsv")));
            // Reaching this line means the loader accepted the bad row.
            QFAIL("no error");
        } catch (const AppError& e) {
            // Every message must name the file path and the line as well as the specific
            // complaint.
            QVERIFY2(e.message().contains(folder.file(QStringLiteral("s.tsv"))), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("line 2")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }
};
// clang-format on

QTEST_GUILESS_MAIN(TestShortener)
#include "tst_Shortener.moc"
