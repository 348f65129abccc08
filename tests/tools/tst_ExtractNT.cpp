/*
 * Tests extractLinks, which takes source lines, a key choosing what to pull out (every href,
 * anchor hrefs, or image src), and hooks that supply options, count finished passes and poll. The
 * rows in passes pin down splitting at the key, cutting at the closing quote, &amp; unescaping,
 * the case-insensitive sort and the removal of exact duplicates. Further tests cover the optional
 * HTTP, mail and non-HTTP filters, include and exclude word lists, how many passes run and when
 * options are read, the order of big lists, and polling. ZeroPad is tested on its own at the end.
 */
#include "common/TestSupport.h"
#include "platform/SortedStringList.h"
#include "platform/TextFile.h"
#include "tools/ExtractNT.h"

#include <QRandomGenerator>

// Registering these types lets them be used as QTest data columns.
Q_DECLARE_METATYPE(ExtractKey)
Q_DECLARE_METATYPE(ExtractFilter)
Q_DECLARE_METATYPE(WordRule)

class TestExtractNT : public QObject
{
    Q_OBJECT

    static QStringList run(const QString& source, ExtractKey key, const ExtractOptions& options = {})
    {
        // The options are captured by value, so every read through hooks.options gets the same
        // set; the source goes through TextFile::splitLines, and a row below shows CR LF ending a
        // line.
        ExtractHooks hooks;
        hooks.options = [options] { return options; };
        return extractLinks(TextFile::splitLines(source), key, hooks);
    }

    // Options with only the HTTP filter switched off and every other field at its default.
    static ExtractOptions noFilter()
    {
        ExtractOptions o;
        o.useFilter = false;
        return o;
    }

private slots:
    // The key, the split, the cuts and the sort, with the filter off unless a row says otherwise.
    // clang-format off
    void passes_data()
    {
        QTest::addColumn<ExtractKey>("key");
        // Set into useFilter: true keeps only HTTP addresses.
        QTest::addColumn<bool>("httpOnly");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("result");

        const auto all = ExtractKey::AllHrefs;
        const auto anchor = ExtractKey::AnchorOnly;
        const auto image = ExtractKey::Image;

        // Text before the first key is dropped, and the three values come back sorted rather than
        // in page order.
        QTest::newRow("three anchors on one line, text before the first dropped")
            << all << true
            << "lead <a href=\"http://c.example/\">c</a> <a href=\"https://b.example/x\">b</a>"
               "<a href=\"http://a.example/\">a</a>"
            << QStringList{"http://a.example/", "http://c.example/", "https://b.example/x"};
        // The paragraph line and the plain line hold no key and vanish; only the anchor's value
        // remains.
        QTest::newRow("lines without the key are dropped before the split")
            << all << false << "<p>no link</p>\r\n<a href=\"x.html\">x</a>\nplain" << QStringList{"x.html"};
        // Anchor rows: small a with capital HREF and all-capital A HREF are found by the anchor
        // key, but capital A with small href is not; the all-hrefs key finds all three forms.
        QTest::newRow("small a with capital HREF: both link keys find it (anchor key)")
            << anchor << false << "<a HREF=\"http://one/\">" << QStringList{"http://one/"};
        QTest::newRow("small a with capital HREF: both link keys find it (all key)")
            << all << false << "<a HREF=\"http://one/\">" << QStringList{"http://one/"};
        QTest::newRow("capital A with small href: the anchor key misses it")
            << anchor << false << "<A href=\"http://one/\">" << QStringList{};
        QTest::newRow("capital A with small href: Extract ALL finds it")
            << all << false << "<A href=\"http://one/\">" << QStringList{"http://one/"};
        // A scheme in capitals is lowered while the host keeps its case; in the next row the
        // mixed-case scheme is left alone and then fails the HTTP filter.
        QTest::newRow("all-capital anchor and scheme normalized")
            << anchor << true << "<A HREF=\"HTTP://Big.example/\">" << QStringList{"http://Big.example/"};
        QTest::newRow("capital HTTPS:// normalized, a mixed Http:// stays and fails the filter")
            << all << true << "<a href=\"Http://mixed.example/\"><a href=\"HTTPS://Secure.example/\">"
            << QStringList{"https://Secure.example/"};
        // Worked: the line splits before the mixed-case Href too, so the first piece's value runs
        // only up to that split and comes out as the text before it, while the piece after the
        // mixed-case key is dropped.
        QTest::newRow("split before a key in any case; a mixed-case key's piece is dropped")
            << all << false << "<a href=\"open <a Href=\"y\">" << QStringList{"open <a "};
        // A tab is not enough: the capital key is only found after a blank.
        QTest::newRow("capital HREF without a blank before it is not found")
            << all << false << "<a\tHREF=\"http://tab/\">" << QStringList{};
        // &amp; is unescaped in any letter case; the next row shows it is undone only once.
        QTest::newRow("&amp; in small and capital letters")
            << all << false << "<a href=\"q?a=1&amp;b=2&AMP;c=3&Amp;d\">" << QStringList{"q?a=1&b=2&c=3&d"};
        QTest::newRow("&amp;amp; is unescaped once")
            << all << false << "<a href=\"q?a&amp;amp;b\">" << QStringList{"q?a&amp;b"};
        // An empty value yields an empty entry when the filter is off; the next row shows the HTTP
        // filter removing it.
        QTest::newRow("key followed by the quote gives an empty line")
            << all << false << "<a href=\"\">x</a>\n<a href=\"b\">" << QStringList{"", "b"};
        QTest::newRow("the HTTP filter drops the empty line")
            << all << true << "<a href=\"\">x</a>\n<a href=\"http://b/\">" << QStringList{"http://b/"};
        // With no closing quote on the line, the rest of the line is kept, which here is exactly
        // the address.
        QTest::newRow("closing quote on a later line: the rest of the line stays")
            << all << false << "<a href=\"http://split/\n\">" << QStringList{"http://split/"};
        QTest::newRow("value without a closing quote keeps the line")
            << all << false << "<a href=\"open ended" << QStringList{"open ended"};
        QTest::newRow("image in double quotes")
            << image << false << "<IMG SRC=\"pic.png\" alt=x>" << QStringList{"pic.png"};
        QTest::newRow("image in single quotes without a double quote")
            << image << false << "<img src='pic.png'>" << QStringList{"pic.png"};
        // The value is cut only at a double quote, so a single-quoted value runs on to the next
        // double quote.
        QTest::newRow("image in single quotes runs on to the first double quote")
            << image << false << "<img src='pic.png' alt=\"x\">" << QStringList{"pic.png' alt="};
        // After the split, the piece holding the script tag is dropped whole, taking the first
        // image with it; the second image sits in its own piece and stays.
        QTest::newRow("image line holding <script  is dropped whole")
            << image << false << "<img src=\"b.png\"><script src=\"a.js\"></script><img src=\"c.png\">"
            << QStringList{"c.png"};
        QTest::newRow("image without src: its first four characters go, cut at the first quote")
            << image << false << "<img alt=a<IMG>\"x\"" << QStringList{" alt=a>"};
        QTest::newRow("image without any quote becomes empty")
            << image << false << "<img data=x>" << QStringList{""};
        // Worked: the sort gives x, X, x, y, y; only neighbouring exact duplicates merge, so the
        // two small x values, kept apart by X, both stay and the two y values become one.
        QTest::newRow("values that differ in case both stay, exact duplicates become one")
            << all << false << "<a href=\"x\"><a href=\"X\"><a href=\"x\"><a href=\"y\"><a href=\"y\">"
            << QStringList{"x", "X", "x", "y"};
        // The sort ignores case: capital C comes after small b.
        QTest::newRow("sorted without regard to case")
            << all << false << "<a href=\"b\"><a href=\"C\"><a href=\"a\">" << QStringList{"a", "b", "C"};
        QTest::newRow("filter off: relative, mailto and empty lines stay")
            << all << false
            << "<a href=\"mailto:me@x\"><a href=\"\"><a href=\"rel/page\"><a href=\"http://h/\">"
            << QStringList{"", "http://h/", "mailto:me@x", "rel/page"};
        QTest::newRow("no key anywhere")
            << all << false << "<html><body>nothing</body></html>" << QStringList{};
        // The explicit length keeps the NUL byte inside the string; the value has no closing
        // quote, so the byte after the key is returned as it is.
        QTest::newRow("binary bytes and NULs")
            << all << false << QString::fromLatin1(QByteArray("\x01\x00\xff<a href=\"\x02", 13))
            << QStringList{QStringLiteral("\x02")};
    }
    // clang-format on
    void passes()
    {
        QFETCH(ExtractKey, key);
        QFETCH(bool, httpOnly);
        QFETCH(QString, source);
        QFETCH(QStringList, result);
        ExtractOptions options;
        options.useFilter = httpOnly;
        QCOMPARE(run(source, key, options), result);
    }

    // clang-format off
    void filters_data()
    {
        QTest::addColumn<ExtractFilter>("filter");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("HTTP") << ExtractFilter::Http << QStringList{"http://a", "https://b"};
        QTest::newRow("mail") << ExtractFilter::Mail << QStringList{"mailto:m"};
        QTest::newRow("non HTTP") << ExtractFilter::NonHttp
                                  << QStringList{"", "ftp://f", "HTTP:/x", "httpx", "mailto:m", "MAILTO:n"};
    }
    // clang-format on
    void filters()
    {
        QFETCH(ExtractFilter, filter);
        QFETCH(QStringList, result);
        // Eight values covering each filter case, ending with an empty one.
        const QString source = QStringLiteral(
            "<a href=\"http://a\"><a href=\"https://b\"><a href=\"ftp://f\"><a href=\"mailto:m\">"
            "<a href=\"MAILTO:n\"><a href=\"httpx\"><a href=\"HTTP:/x\"><a href=\"\">");
        ExtractOptions options;
        options.filter = filter;
        QCOMPARE(run(source, ExtractKey::AllHrefs, options), result);
    }

    // clang-format off
    void words_data()
    {
        QTest::addColumn<bool>("include");
        QTest::addColumn<WordRule>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("result");
        // The three values in sorted order, which is what a skipped word pass leaves.
        const QStringList all{"http://a.com/news", "http://b.com/news", "http://b.com/shop"};
        // And keeps a line only if it holds every word; Or keeps it if it holds any word.
        QTest::newRow("include And") << true << WordRule::And << "b.com news"
                                     << QStringList{"http://b.com/news"};
        QTest::newRow("include Or") << true << WordRule::Or << "shop a.com"
                                    << QStringList{"http://a.com/news", "http://b.com/shop"};
        // Two blanks make an empty word; under And it must be held and never is, so nothing is
        // kept, while under Or it simply never matches.
        QTest::newRow("include And, two blanks: the empty word is never held")
            << true << WordRule::And << "b.com  news" << QStringList{};
        QTest::newRow("include Or, two blanks: either word keeps a line")
            << true << WordRule::Or << "a.com  shop" << QStringList{"http://a.com/news", "http://b.com/shop"};
        QTest::newRow("include is case-sensitive") << true << WordRule::Or << "NEWS" << QStringList{};
        // Text of blanks only gives no words, so the pass is skipped and all three remain.
        QTest::newRow("include of blanks only skips the pass") << true << WordRule::And << "  \t " << all;
        QTest::newRow("include words trimmed at both ends") << true << WordRule::And << "\t shop \r\n"
                                                            << QStringList{"http://b.com/shop"};
        QTest::newRow("exclude Or") << false << WordRule::Or << "a.com shop"
                                    << QStringList{"http://b.com/news"};
        QTest::newRow("exclude And") << false << WordRule::And << "b.com news"
                                     << QStringList{"http://a.com/news", "http://b.com/shop"};
        // Under exclude And the empty word can never be held, so no line holds every word and none
        // is dropped.
        QTest::newRow("exclude And, two blanks: nothing goes")
            << false << WordRule::And << "b.com  news" << all;
        QTest::newRow("exclude Or, two blanks: either word drops a line")
            << false << WordRule::Or << "a.com  shop" << QStringList{"http://b.com/news"};
        QTest::newRow("exclude of blanks only skips the pass") << false << WordRule::Or << "   " << all;
    }
    // clang-format on
    void words()
    {
        QFETCH(bool, include);
        QFETCH(WordRule, rule);
        QFETCH(QString, text);
        QFETCH(QStringList, result);
        const QString source = QStringLiteral(
            "<a href=\"http://b.com/shop\"><a href=\"http://a.com/news\"><a href=\"http://b.com/news\">");
        ExtractOptions options;
        (include ? options.include : options.exclude) = true;
        (include ? options.includeRule : options.excludeRule) = rule;
        (include ? options.includeText : options.excludeText) = text;
        QCOMPARE(run(source, ExtractKey::AllHrefs, options), result);
    }

    // Include keeps both news values, then exclude removes the one on b.com, leaving one.
    void includeThenExclude()
    {
        ExtractOptions options;
        options.include = true;
        options.includeText = QStringLiteral("news");
        options.exclude = true;
        options.excludeText = QStringLiteral("b.com");
        // The words stay in force only while their box is ticked.
        ExtractOptions unticked = options;
        unticked.include = unticked.exclude = false;
        const QString source = QStringLiteral("<a href=\"http://a.com/news\"><a href=\"http://b.com/news\">"
                                              "<a href=\"http://a.com/shop\">");
        QCOMPARE(run(source, ExtractKey::AllHrefs, options), QStringList{"http://a.com/news"});
        QCOMPARE(run(source, ExtractKey::AllHrefs, unticked).size(), 3);
    }

    // The bar goes up once a pass, pass 9 only when the filter is used; options are read when their
    // pass comes, not at the start.
    // clang-format off
    void progressAndLateOptions_data()
    {
        QTest::addColumn<bool>("useFilter");
        QTest::addColumn<int>("steps");
        QTest::newRow("filter used") << true << 11;
        QTest::newRow("filter off") << false << 10;
    }
    // clang-format on
    void progressAndLateOptions()
    {
        QFETCH(bool, useFilter);
        QFETCH(int, steps);
        // done counts finished passes; askedAt records that count each time the options are read.
        int done = 0;
        QList<int> askedAt;
        ExtractHooks hooks;
        hooks.passDone = [&done] { ++done; };
        hooks.options = [&] {
            askedAt.append(done);
            ExtractOptions o;
            o.useFilter = useFilter;
            // Ticked only once pass 10 is reached, as if the user ticked it during the run.
            o.exclude = done >= 9;
            o.excludeText = QStringLiteral("drop");
            return o;
        };
        const QStringList result =
            extractLinks({QStringLiteral("<a href=\"http://keep/\"><a href=\"http://drop/\">")},
                         ExtractKey::AllHrefs, hooks);
        // Eleven passes with the filter used, ten without.
        QCOMPARE(done, steps);
        // The drop address goes, so the exclude words ticked late were still applied.
        QCOMPARE(result, QStringList{"http://keep/"});
        // The options are first read once eight passes are done, and three times in all.
        QCOMPARE(askedAt.first(), 8);
        QCOMPARE(askedAt.size(), 3);
    }

    // Big lists are sorted in parts: the order must still be that of the sorted lists, with lines that
    // differ only in case kept in their first order (so exact duplicates apart stay apart).
    void bigListsSortLikeTheLists()
    {
        // A fixed seed makes the data the same on every run.
        QRandomGenerator random(7);
        QStringList values;
        QStringList lines;
        for (int i = 0; i < 60000; ++i) {
            // Values come from 300 paths with each letter's case chosen at random, so many differ
            // only in case and many are exact duplicates.
            QString value = QStringLiteral("Path-%1/%2").arg(random.bounded(300)).arg(QLatin1String("abc"));
            for (qsizetype c = 0; c < value.size(); ++c) {
                if (random.bounded(2))
                    value[c] = value[c].toUpper();
            }
            values.append(value);
            lines.append(QStringLiteral("<a href=\"%1\">").arg(value));
        }
        // The expected order is that of SortedStringList, with std::unique removing neighbouring
        // exact duplicates, as extractLinks does.
        QStringList expected = SortedStringList(values).items();
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        ExtractHooks hooks;
        // The values have no scheme, so the filter must be off or nothing would remain.
        hooks.options = [] { return noFilter(); };
        QCOMPARE(extractLinks(lines, ExtractKey::AllHrefs, hooks), expected);
    }

    void pollsOnLongInput()
    {
        QStringList lines;
        for (int i = 0; i < 5000; ++i)
            lines.append(QStringLiteral("<li><a href=\"http://h/%1\">%1</a></li>").arg(i));
        int polls = 0;
        ExtractHooks hooks;
        hooks.poll = [&polls] { ++polls; };
        QCOMPARE(extractLinks(lines, ExtractKey::AllHrefs, hooks).size(), 5000);
        // Several calls inside each pass over the lines, not only between passes.
        QVERIFY(polls > 5 * 5000 / 512);
    }

    // clang-format off
    void zeroPad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padded");
        // Row names tie the width to the digit count of the line total: 10 lines need width 2, so
        // the first becomes 00.
        QTest::newRow("1 line: width 1") << "0" << 1 << "0";
        QTest::newRow("9 lines: last of width 1") << "8" << 1 << "8";
        QTest::newRow("10 lines: first of width 2") << "0" << 2 << "00";
        QTest::newRow("10 lines: last of width 2") << "9" << 2 << "09";
        QTest::newRow("100 lines: first of width 3") << "0" << 3 << "000";
        QTest::newRow("100 lines: last of width 3") << "99" << 3 << "099";
        // Text already at or over the width, or a width of 0, comes back unchanged.
        QTest::newRow("longer than the width stays") << "1234" << 2 << "1234";
        QTest::newRow("width 0") << "7" << 0 << "7";
        // Empty text is padded with zeros up to the full width.
        QTest::newRow("empty text") << "" << 2 << "00";
    }
    // clang-format on
    void zeroPad()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, padded);
        QCOMPARE(ZeroPad(text, width), padded);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestExtractNT)
#include "tst_ExtractNT.moc"
