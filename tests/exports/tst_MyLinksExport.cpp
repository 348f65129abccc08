/*
 * Tests the My Links export: the record-line and sequence helpers in MyLinks, the packed template,
 * and full MyLinksExport runs on a test data folder. Run builds a job from the folder's store, the
 * chosen items, the HTML template read from the source tree and a temporary folder for the working
 * copy, and fixes the clock so the output name is known beforehand. A run takes the shared cancel
 * flag and a progress callback whose values Run records; page() reads the written output back. The
 * checks cover escaping, summary counts, line ends, progress, cancellation, cleanup after failures
 * and the working copy.
 */
#include "common/TestSupport.h"
#include "exports/MyLinksExport.h"
#include "platform/AppError.h"

#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// A template that cannot be opened gives an empty array, which then fails the comparisons that use
// it.
QByteArray sourceTemplate()
{
    QFile file(QStringLiteral(QUORREL_SOURCE_DIR "/resources/mylinks/MyLink.html"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixed time handed to every job through setClock; the output file names checked below follow from
// it.
const QDateTime kWhen(QDate(2016, 8, 28), QTime(14, 5, 9));

// An export of the data folder with a fixed clock; the working copy goes to its own folder.
struct Run
{
    explicit Run(const TestFolder& folder, const QList<MyLinksItem>& items)
        : job(LinkStore(folder.path()), items, sourceTemplate(), temp.path())
    {
        // Without the fixed clock the output name would depend on when the test runs.
        job.setClock([] { return kWhen; });
    }
    QString page() const
    {
        QFile file(job.outputPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir temp;
    MyLinksExport job;
    // Shared with the job during run(); tests set it from hooks to ask for a stop.
    std::atomic_bool cancel = false;
    // Every progress value the job reports, in the order reported.
    QList<int> positions;
    bool run()
    {
        return job.run(cancel, [this](int p) { positions.append(p); });
    }
};

// The root record's list and the summary line of a written page.
QString rootList(const QString& page)
{
    // Matches the root record as the page writes it, "ROOT*0*", then 0, then the quoted list, each
    // on its own CRLF-ended line and closed by "];", and captures the list.
    const auto m =
        QRegularExpression(QStringLiteral("\"ROOT\\*0\\*\",\r\n0,\r\n\"([^\"]*)\"\r\n\\];")).match(page);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
}

} // namespace

class TestMyLinksExport : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void linkEntry_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("entry");
        // clang-format off
        QTest::newRow("plain") << "News=http://n.example/a?b=c"
            << "\"News*0*<a href='http://n.example/a?b=c' target='_blank'>http://n.example/a?b=c</a>\",";
        // With no "=" the whole line is the address and the name is empty.
        QTest::newRow("no =") << "http://x"
            << "\"*0*<a href='http://x' target='_blank'>http://x</a>\",";
        QTest::newRow("empty line") << ""
            << "\"*0*<a href='' target='_blank'></a>\",";
        // A "*" becomes "^" in name and address, so only the entry's own "*0*" separator remains,
        // and double quotes become &quot;.
        QTest::newRow("star and quote") << "a*b \"q\"=http://e/\"x\"*y"
            << "\"a^b &quot;q&quot;*0*<a href='http://e/&quot;x&quot;^y' target='_blank'>http://e/&quot;x&quot;^y</a>\",";
        // Backslashes are doubled, a trailing one too, so none can escape the closing quote of the
        // entry's string.
        QTest::newRow("backslash, trailing too") << "back\\=c:\\dir\\"
            << "\"back\\\\*0*<a href='c:\\\\dir\\\\' target='_blank'>c:\\\\dir\\\\</a>\",";
        // Angle brackets are escaped, so a name or address cannot close the page's script element.
        QTest::newRow("end of script") << "</script><script>x()</script>=http://e/</script>"
            << "\"&lt;/script&gt;&lt;script&gt;x()&lt;/script&gt;*0*<a href='http://e/&lt;/script&gt;' "
               "target='_blank'>http://e/&lt;/script&gt;</a>\",";
        // An apostrophe becomes &#39;, so it cannot close the single-quoted href.
        QTest::newRow("apostrophe ends the href") << "n=http://e/' onmouseover='x()"
            << "\"n*0*<a href='http://e/&#39; onmouseover=&#39;x()' target='_blank'>http://e/&#39; onmouseover=&#39;x()</a>\",";
        // Every ampersand is escaped, even in text that already reads as an entity, which is why
        // "&amp;" turns into "&amp;amp;".
        QTest::newRow("ampersand and entity") << "&amp; & co=http://e/?a=1&b=2"
            << "\"&amp;amp; &amp; co*0*<a href='http://e/?a=1&amp;b=2' target='_blank'>http://e/?a=1&amp;b=2</a>\",";
        QTest::newRow("line separators, tab") << QString::fromUtf16(u"a\u2028b\u2029c\td=u")
            << "\"a\\u2028b\\u2029c\\u0009d*0*<a href='u' target='_blank'>u</a>\",";
        // Only the first "=" splits, so the address keeps the rest, "B=C".
        QTest::newRow("first = only") << "A=B=C" << "\"A*0*<a href='B=C' target='_blank'>B=C</a>\",";
        // A name equal to a template mark passes through unchanged.
        QTest::newRow("placeholder in a name") << "// NUM OF CAT //=u"
            << "\"// NUM OF CAT //*0*<a href='u' target='_blank'>u</a>\",";
        // clang-format on
    }
    // clang-format on
    void linkEntry()
    {
        QFETCH(QString, line);
        QFETCH(QString, entry);
        // recordLines gives two empty lines, the "dirs[i++] = [" line, the category header, one
        // entry per link and the closing line, so with one link the entry sits at index 4.
        const QStringList lines = MyLinks::recordLines(QStringLiteral("Cat"), {line});
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(4), entry);
    }

    void recordFrame()
    {
        // The category name is escaped in the header as link names are, "&" to &amp; and the
        // apostrophe to &#39;, and follows ROOT and a backslash that is doubled like any other.
        const QStringList lines = MyLinks::recordLines(QStringLiteral("Tom & Jerry's"),
                                                       {QStringLiteral("a=1"), QStringLiteral("b=2")});
        // clang-format off
        QCOMPARE(lines, (QStringList{
            "", "",
            "dirs[i++] = [",
            "\"ROOT\\\\Tom &amp; Jerry&#39;s*0*\",",
            "\"a*0*<a href='1' target='_blank'>1</a>\",",
            "\"b*0*<a href='2' target='_blank'>2</a>\",",
            "0,\"\"];"}));
        // clang-format on
    }

    // clang-format off
    void buildSeq_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("seq");
        // BuildSeq joins the numbers 1 to n with "*"; zero or a negative n gives an empty string.
        QTest::newRow("negative") << -1 << "";
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("three") << 3 << "1*2*3";
        QTest::newRow("twelve") << 12 << "1*2*3*4*5*6*7*8*9*10*11*12";
    }
    // clang-format on
    void buildSeq()
    {
        QFETCH(int, n);
        QFETCH(QString, seq);
        QCOMPARE(MyLinks::BuildSeq(n), seq);
    }

    // clang-format off
    void generatedText_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        // The date and time separators follow the locale, while the field order stays year, month,
        // day and two spaces part the date from the time.
        QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << "2016/08/28  14:05:09";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "2016.08.28  14:05:09";
        QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland) << "2016.08.28  14.05.09";
    }
    // clang-format on
    void generatedText()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(MyLinks::generatedText(kWhen, locale), text);
    }

    void fileNameHasTwoDigitFields()
    {
        // Each field is zero-padded, as the second case with single-digit values shows.
        QCOMPARE(MyLinks::fileName(kWhen), QStringLiteral("MyLinks_2016-08-28_14.05.09.html"));
        QCOMPARE(MyLinks::fileName(QDateTime(QDate(2017, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("MyLinks_2017-01-02_03.04.05.html"));
    }

    void carriedTemplateIsTheSource()
    {
        QFile item(QStringLiteral(QUORREL_SOURCE_DIR "/resources/mylinks/MyLink.bin"));
        QVERIFY(item.open(QIODevice::ReadOnly));
        // The packed resource carried in the build must unpack to exactly the HTML source
        // template.
        QVERIFY2(MyLinks::unpack(item.readAll()) == sourceTemplate(),
                 "resources/mylinks/MyLink.bin is stale: build the target mylinks_template");
    }

    void packedItemRoundTripsAndDamageIsRefused()
    {
        const QByteArray page = sourceTemplate();
        const QByteArray stored = MyLinks::pack(page);
        QCOMPARE(MyLinks::unpack(stored), page);
        // Unpacking refuses a stream cut in half and bytes that are not zlib data by throwing
        // AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, MyLinks::unpack(stored.first(stored.size() / 2)));
        QVERIFY_THROWS_EXCEPTION(AppError, MyLinks::unpack(QByteArray("not zlib")));
        // A length that does not match the data.
        QByteArray shortPage = MyLinks::pack(page.first(10));
        // Losing one trailing byte of a ten-byte page's packed form is refused as well.
        QVERIFY_THROWS_EXCEPTION(AppError, MyLinks::unpack(shortPage.first(shortPage.size() - 1)));
    }

    // The page's script reads the template in a fixed shape: the marks once each, the root record one
    // item a line right after `dirs` and `i`, the data mark on the line after it.
    void templateMeetsTheReadingRules()
    {
        const QString page = QString::fromUtf8(sourceTemplate());
        for (const QString& mark :
             {QStringLiteral("// NUM OF CAT //"), QStringLiteral("/* NUM OF LINK */"),
              QStringLiteral("// GENERATED //"), QStringLiteral("// YOUR LINK HERE //"), MyLinks::kHomeLink})
            QCOMPARE(page.count(mark), 1);
        // The template uses bare "\n" line ends; the written page has CRLF everywhere, which
        // summaryAndRootList checks.
        QVERIFY(page.contains(QStringLiteral("var dirs = [];\nvar i = 0;\ndirs[i++] = [\n\"ROOT*0*\",\n0,\n"
                                             "\"// NUM OF CAT //\"\n];\n// YOUR LINK HERE //\n")));
        QVERIFY(page.contains(QStringLiteral("/* NUM OF LINK */<br>Generated // GENERATED // by ") +
                              MyLinks::kHomeLink +
                              QStringLiteral(" target=\"_blank\" rel=\"noopener\">Quorrel</a>")));
        QVERIFY(page.contains(QStringLiteral("<title>My Links</title>")));
        // Nothing is loaded from elsewhere.
        QVERIFY(!page.contains(QStringLiteral("<script src")));
        QVERIFY(!page.contains(QStringLiteral("<link")));
    }

    // clang-format off
    void headerLinksTheMakersHomePage_data()
    {
        QTest::addColumn<QString>("homePage");
        QTest::addColumn<QString>("anchor");
        const QString tail = QStringLiteral(" target=\"_blank\" rel=\"noopener\">Quorrel</a>");
        // http and https addresses become an href with "&" and quotes escaped; an empty value, a
        // javascript: address and a file: address leave the anchor without one.
        QTest::newRow("set") << "https://maker.example/quorrel/"
                             << R"(by <a id="home" href="https://maker.example/quorrel/")" + tail;
        QTest::newRow("quotes and ampersands escaped") << R"(http://maker.example/?a=1&b="2")"
            << R"(by <a id="home" href="http://maker.example/?a=1&amp;b=&quot;2&quot;")" + tail;
        QTest::newRow("none: no link") << "" << R"(by <a id="home")" + tail;
        QTest::newRow("a script is no home page") << "javascript:alert(1)" << R"(by <a id="home")" + tail;
        QTest::newRow("nor a file") << "file:///etc/passwd" << R"(by <a id="home")" + tail;
    }
    // clang-format on
    // The header's "Quorrel" opens the maker's home page of the settings, and is plain text without one.
    void headerLinksTheMakersHomePage()
    {
        QFETCH(QString, homePage);
        QFETCH(QString, anchor);
        TestFolder folder;
        Run run(folder, {});
        run.job.setHomePage(homePage);
        run.run();
        QVERIFY2(run.page().contains(anchor), qPrintable(anchor));
        // The anchor appears exactly once whatever the home page is.
        QCOMPARE(run.page().count(QStringLiteral("Quorrel</a>")), 1);
    }

    // clang-format off
    void summaryAndRootList_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("list");
        // The summary keeps plural words whatever the count, as "1 Links" shows.
        QTest::newRow("none") << QStringList{} << "0 Links in 0 Categories"
                              << "";
        QTest::newRow("one link stays plural") << QStringList{"One"} << "1 Links in 1 Categories"
                                               << "1";
        QTest::newRow("two") << QStringList{"One", "Three"} << "4 Links in 2 Categories"
                             << "1*2";
        // "Empty" has no link file and is left out of both counts and the root list, so only
        // "Three" counts.
        QTest::newRow("without link file: left out")
            << QStringList{"Empty", "Three"} << "3 Links in 1 Categories"
            << "1";
    }
    // clang-format on
    void summaryAndRootList()
    {
        QFETCH(QStringList, checked);
        QFETCH(QString, summary);
        QFETCH(QString, list);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/One.dat"), {"a=1"});
        // "Three" has a link, an empty line and a line without "=", and all three count as links.
        folder.writeLines(QStringLiteral("Link/Three.dat"), {"a=1", "", "c"});
        QList<MyLinksItem> items;
        // Items keep this order; the check mark decides which ones are exported.
        for (const QString& name : {QStringLiteral("Empty"), QStringLiteral("One"), QStringLiteral("Three")})
            items.append({name, checked.contains(name)});
        Run run(folder, items);
        // run() returns whether the export was cancelled, so false here means it went to the end.
        QVERIFY(!run.run());
        QCOMPARE(run.job.outputPath(),
                 folder.file(QStringLiteral("Output/MyLinks_2016-08-28_14.05.09.html")));
        const QString page = run.page();
        QVERIFY(page.contains(summary + QStringLiteral("<br>Generated ")));
        QCOMPARE(rootList(page), list);
        // One "dirs[i++] = [" block for the root record plus one for each checked category that
        // has a link file.
        QCOMPARE(page.count(QStringLiteral("\r\ndirs[i++] = [\r\n")),
                 checked.size() + 1 - checked.contains("Empty"));
        // The insertion mark has been replaced, and no bare LF remains: every line end in the page
        // is CRLF.
        QVERIFY(!page.contains(QStringLiteral("// YOUR LINK HERE //")));
        QVERIFY(!page.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    }

    // clang-format off
    void lineEndsAsTheOtherFilesHaveThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("summary");
        QTest::newRow("CR LF, lone CR, lone LF, no final break")
            << QByteArray("a=1\r\nb=2\rc=3\nd=4") << "4 Links";
        // Empty lines are links too: two empty lines and "a=1" make three.
        QTest::newRow("empty lines count") << QByteArray("\r\n\r\na=1\r\n") << "3 Links";
        QTest::newRow("empty file") << QByteArray() << "0 Links";
    }
    // clang-format on
    void lineEndsAsTheOtherFilesHaveThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, summary);
        TestFolder folder;
        folder.write(QStringLiteral("Link/Cat.dat"), bytes);
        Run run(folder, {{QStringLiteral("Cat"), true}});
        run.run();
        QVERIFY(run.page().contains(summary + QStringLiteral(" in 1 Categories")));
        // LinkCount equals the number of entries written.
        QCOMPARE(run.page().count(QStringLiteral("*0*<a href=")), run.job.LinkCount);
    }

    void progressForTenCategories()
    {
        TestFolder folder;
        QList<MyLinksItem> items;
        for (int k = 0; k < 10; ++k)
            items.append({QStringLiteral("C%1").arg(k), k % 2 == 0});
        Run run(folder, items);
        run.run();
        // progressMaximum(10) is 55, that is 2 per category plus 35; the positions rise by 2 for
        // each of the ten categories, checked or not, from 0 to 20, then in seven steps of 5 to
        // 55.
        QCOMPARE(MyLinks::progressMaximum(10), 55);
        QList<int> expected{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50, 55};
        QCOMPARE(run.positions, expected);
    }

    // clang-format off
    void cancellation_data()
    {
        QTest::addColumn<int>("cancelAtStep");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("list");
        QTest::newRow("at the first step") << 0 << true << "";
        QTest::newRow("at the third step") << 2 << true << "1*2";
        QTest::newRow("after the last step") << 3 << false << "1*2*3";
    }
    // clang-format on
    void cancellation()
    {
        QFETCH(int, cancelAtStep);
        QFETCH(bool, cancelled);
        QFETCH(QString, list);
        TestFolder folder;
        QList<MyLinksItem> items;
        for (int k = 0; k < 3; ++k) {
            folder.writeLines(QStringLiteral("Link/C%1.dat").arg(k), {"a=1"});
            items.append({QStringLiteral("C%1").arg(k), true});
        }
        Run run(folder, items);
        // Cancelling at step k keeps exactly the k categories before it: step 0 gives an empty
        // list, step 2 gives "1*2".
        run.job.setStepHook([&](int step) {
            if (step == cancelAtStep)
                run.cancel = true;
        });
        // After the last step the request comes while the page is written.
        const bool late = cancelAtStep == 3;
        QCOMPARE(run.job.run(run.cancel,
                             [&](int p) {
                                 // Position 6 is reached once the three categories, 2 each, are
                                 // done; a stop asked for then no longer cancels, so run() returns
                                 // false and all three categories are in the page.
                                 if (late && p == 6)
                                     run.cancel = true;
                             }),
                 cancelled);
        QCOMPARE(rootList(run.page()), list);
        // Each category holds one link, so the link and category counts both equal the number of
        // entries in the list.
        QVERIFY(run.page().contains(
            QStringLiteral("%1 Links in %1 Categories").arg(list.isEmpty() ? 0 : list.count('*') + 1)));
    }

    void unreadableLinkFileStopsBeforeTheSave()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/Good.dat"), {"a=1"});
        // A directory named like a link file, and below it a FIFO with no writer, both fail when
        // read as link files.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link/Bad.dat"))));
        QVERIFY(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("Link/Pipe.dat"))).constData(), 0600) ==
                0);
        // For each bad item the run must throw before any output, although "Good" comes first:
        // outputPath stays empty and no page is saved.
        for (const QString& bad : {QStringLiteral("Bad"), QStringLiteral("Pipe")}) {
            Run run(folder, {{QStringLiteral("Good"), true}, {bad, true}});
            QVERIFY_THROWS_EXCEPTION(AppError, run.run());
            QVERIFY(run.job.outputPath().isEmpty());
            QVERIFY(!folder.exists(QStringLiteral("Output/MyLinks_2016-08-28_14.05.09.html")));
        }
    }

    void unwritableOutputIsAnError()
    {
        TestFolder folder;
        // A plain file where the Output folder would go makes the output impossible to create.
        folder.write(QStringLiteral("Output"), "a file where the folder should be");
        Run run(folder, {});
        QVERIFY_THROWS_EXCEPTION(AppError, run.run());
        QVERIFY(run.job.outputPath().isEmpty());
    }

    // A disk that fills up during the export: the error names the system's reason, and neither a page
    // nor a piece of one is left.
    void fullDiskNamesTheReason()
    {
        TestFolder folder;
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines.append(QStringLiteral("link %1=http://example.com/%1").arg(i));
        folder.writeLines(QStringLiteral("Link/Big.dat"), lines);
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Output"))));
        Run run(folder, {{QStringLiteral("Big"), true}});
        QString message;
        {
            // Inside this block file writes are limited to the template's size plus 4096 bytes,
            // far below a page of 2000 links, so the save fails with EFBIG; the limit ends with
            // the block, before the checks.
            const FileSizeLimit full(sourceTemplate().size() + 4096);
            try {
                run.run();
            } catch (const AppError& error) {
                message = error.message();
            }
        }
        // The message names the file being created in Output and ends with the system's text for
        // EFBIG.
        QVERIFY2(message.startsWith(QStringLiteral("Cannot create file \"%1").arg(folder.file("Output/"))),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("\". ") + AppError::systemText(EFBIG)), qPrintable(message));
        // The failed page is removed, leaving Output empty.
        QVERIFY(QDir(folder.file(QStringLiteral("Output"))).isEmpty());
    }

    void lowerCaseOutputFolderIsTheSameFolder()
    {
        TestFolder folder;
        // An existing lower-case "output" folder is used, and no "Output" folder is made beside
        // it.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("output"))));
        Run run(folder, {});
        run.run();
        QCOMPARE(run.job.outputPath(),
                 folder.file(QStringLiteral("output/MyLinks_2016-08-28_14.05.09.html")));
        QVERIFY(!folder.exists(QStringLiteral("Output")));
    }

    void eightBitLinkFileIsWrittenAsUtf8()
    {
        TestFolder folder;
        // The link file holds the single byte 0xE9 for "é"; the page must carry that character in
        // UTF-8, in both name and address.
        folder.write(QStringLiteral("Link/Caf\u00e9.dat"), "Caf\xe9=http://e/\xe9\r\n");
        Run run(folder, {{QStringLiteral("Caf\u00e9"), true}});
        run.run();
        QVERIFY(run.page().contains(QStringLiteral("\"Caf\u00e9*0*<a href='http://e/\u00e9'")));
    }

    // A link planted under the working copy's name in the shared temporary folder is replaced; its target
    // keeps its bytes.
    void workingCopyReplacesAPlantedLink()
    {
        TestFolder folder;
        QTemporaryDir other;
        const QString victim = other.filePath(QStringLiteral("victim"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep");
        v.close();
        Run run(folder, {});
        const QString copy = run.job.workingCopyPath();
        // The working copy path is known before run(); a symlink placed there to another file must
        // be replaced by a regular file, not written through.
        QVERIFY(QFile::link(victim, copy));
        run.run();
        QVERIFY(!QFileInfo(copy).isSymLink());
        QFile written(copy);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), sourceTemplate());
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("keep"));
        // Only the working copy is left in the job's temporary folder.
        QCOMPARE(QDir(run.temp.path()).entryList(QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMyLinksExport)
#include "tst_MyLinksExport.moc"
