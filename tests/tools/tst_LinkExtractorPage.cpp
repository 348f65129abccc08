/*
 * Tests the link extractor page through its named controls: which controls are enabled after
 * clicks, runs from a file, the clipboard or sources that fail, with include, exclude and filter
 * options, and how the result list shows, copies and saves lines. It also stores a result as a
 * timestamped link category in a whole window. Most tests build a fresh Page, whose Controls base
 * finds and clicks children of the embedded page. Category tests instead build a window over a
 * TestFolder and reach the page through its sheet. Dialogs::Responder and Modal::Hook answer or
 * count dialogs so no test waits on the user, and every run must end through extract() before its
 * results are read.
 */
#include "app/Quorrex_main.h"
#include "common/PageDriver.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/PageControl.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "tools/LinkExtractorPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

// Each slot builds its own page or window, so no state carries from one test to the next except
// the clipboard, which the tests that read it set or clear first.
class TestLinkExtractorPage : public QObject
{
    Q_OBJECT

    // The page alone, driven through its controls.
    struct Page : Controls
    {
        Page() : Controls(&page) {}
        // A big source is worked on its own thread: the run ends when the button is back.
        void extract()
        {
            // The click can return before the run is over, so the wait polls isExtracting while
            // events are processed and fails after 60 seconds; reading results straight after the
            // click could see a partial list.
            click(QStringLiteral("Extract"));
            QTRY_VERIFY_WITH_TIMEOUT(!page.isExtracting(), 60000);
        }
        // Tests compare this text with "[ n ]", where n is the number of result lines.
        QString count() { return control<QLabel>(QStringLiteral("LN"))->text(); }
        QProgressBar* bar() { return control<QProgressBar>(QStringLiteral("PB")); }
        bool extractEnabled() { return control(QStringLiteral("Extract"))->isEnabled(); }
        LinkExtractorPage page;
    };

    // These are the controls whose enabled state the enabling test checks; the three source radio
    // buttons are not listed, so their state is never compared.
    static const QStringList& watched()
    {
        static const QStringList names{
            "FTE",    "btnBrowse", "leURL",   "EOptGroup", "UseF",    "FilterGroup", "Include",
            "IncOpt", "IncText",   "Exclude", "ExcOpt",    "ExcText", "SHRef",       "ImgRef",
            "MHref",  "HFilter",   "MFilter", "NHFilter",  "Extract", "Save",        "Stock"};
        return names;
    }

    // The page has one uppercase tag and scheme, a mailto link, a relative link, an image and a
    // repeated b.example anchor; it is written to a file one element per line, or joined with CRLF
    // for the clipboard.
    static QStringList linksHtml()
    {
        return {"<html><body>", "<a href=\"http://b.example/\">b</a> <A HREF=\"HTTP://A.example/\">a</A>",
                "<a href=\"mailto:me@example.org\">mail</a><a href=\"rel/page.html\">rel</a>",
                "<img src=\"pic.png\"><a href=\"http://b.example/\">b again</a>", "</body></html>"};
    }

private slots:
    // Checks the texts a new page starts with, including the defaults of the two combining boxes
    // and an empty count.
    void captions()
    {
        Page p;
        QCOMPARE(p.control<QAbstractButton>(QStringLiteral("SHRef"))->text(),
                 QStringLiteral("Extract <a href=\" only"));
        QCOMPARE(p.control<QAbstractButton>(QStringLiteral("Stock"))->text(),
                 QStringLiteral("Save to \"(dd-mm-yyyy hh.mm.ss)\" category"));
        QCOMPARE(p.control<QComboBox>(QStringLiteral("IncOpt"))->currentText(), QStringLiteral("And"));
        QCOMPARE(p.control<QComboBox>(QStringLiteral("ExcOpt"))->currentText(), QStringLiteral("Or"));
        QCOMPARE(p.count(), QStringLiteral("[ 0 ]"));
    }

    // Which controls end up disabled after a series of clicks.
    // clang-format off
    void enabling_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("disabled");
        // These are all the option controls; the URL row expects every one of them off, along with
        // the file box and its browse button.
        const QStringList options{"EOptGroup", "UseF",    "FilterGroup", "Include", "IncOpt",
                                  "IncText",   "Exclude", "ExcOpt",      "ExcText", "SHRef",
                                  "ImgRef",    "MHref",   "HFilter",     "MFilter", "NHFilter"};
        // With the File source on, only the URL box and the include and exclude details start off,
        // since neither box is ticked.
        QTest::newRow("at start") << QStringList{}
                                  << QStringList{"leURL", "IncOpt", "IncText", "ExcOpt", "ExcText"};
        QTest::newRow("clipboard enables every option")
            << QStringList{"RadioButton2"} << QStringList{"FTE", "btnBrowse", "leURL"};
        QTest::newRow("URL") << QStringList{"RadioButton3"} << QStringList{"FTE", "btnBrowse"} + options;
        QTest::newRow("URL back to File enables the include and exclude boxes")
            << QStringList{"RadioButton3", "RadioButton1"} << QStringList{"leURL"};
        QTest::newRow("then ticking and unticking Include")
            << QStringList{"RadioButton3", "RadioButton1", "Include", "Include"}
            << QStringList{"leURL", "IncOpt", "IncText"};
        // The clipboard click turns everything on, and then the filter click turns the include
        // details back off while the exclude details stay on.
        QTest::newRow("a filter button reruns the include rule")
            << QStringList{"RadioButton2", "MFilter"}
            << QStringList{"FTE", "btnBrowse", "leURL", "IncOpt", "IncText"};
        // Unticking Use Filter turns off the filter group, its three buttons and the details of
        // both rule boxes, but not the Include and Exclude boxes themselves.
        QTest::newRow("Use Filter unticked")
            << QStringList{"UseF"} << QStringList{"leURL",   "FilterGroup", "IncOpt",  "IncText", "ExcOpt",
                                                  "ExcText", "HFilter",     "MFilter", "NHFilter"};
        QTest::newRow("Include and Exclude ticked")
            << QStringList{"Include", "Exclude"} << QStringList{"leURL"};
    }
    // clang-format on
    void enabling()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, disabled);
        Page p;
        // Clicks are made in order, so a name given twice, as Include is in one row, ticks and
        // then unticks.
        for (const QString& name : clicks)
            p.click(name);
        QStringList off;
        for (const QString& name : watched()) {
            if (!p.control(name)->isEnabled())
                off.append(name);
        }
        // Both lists are sorted, so only the set of disabled names counts, not the order of
        // watched().
        off.sort();
        disabled.sort();
        QCOMPARE(off, disabled);
    }

    // A run from a file, with the options set on the page.
    // clang-format off
    void extractsFromAFile_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("includeText");
        QTest::addColumn<QString>("excludeText");
        QTest::addColumn<QStringList>("result");
        // In the default run the uppercase tag and scheme still match, and the scheme comes back
        // lower case with the host case kept. The repeated b.example address appears once, and "A"
        // sorts before "b".
        QTest::newRow("Extract ALL, HTTP filter")
            << QStringList{} << QString() << QString() << QStringList{"http://A.example/", "http://b.example/"};
        QTest::newRow("anchor key misses nothing here, mail filter")
            << QStringList{"SHRef", "MFilter"} << QString() << QString() << QStringList{"mailto:me@example.org"};
        QTest::newRow("no filter") << QStringList{"UseF"} << QString() << QString()
                                   << QStringList{"http://A.example/", "http://b.example/",
                                                  "mailto:me@example.org", "rel/page.html"};
        QTest::newRow("non HTTP filter") << QStringList{"NHFilter"} << QString() << QString()
                                         << QStringList{"mailto:me@example.org", "rel/page.html"};
        // With ImgRef ticked and the filter off, only the img source comes out.
        QTest::newRow("image") << QStringList{"ImgRef", "UseF"} << QString() << QString()
                               << QStringList{"pic.png"};
        // With the include combining box set to Or, a line holding either word is kept.
        QTest::newRow("include word, Or") << QStringList{"UseF", "Include"} << "mailto rel/" << QString()
                                          << QStringList{"mailto:me@example.org", "rel/page.html"};
        // Its own list, set to "And" while the include list says "Or": only the line with both words goes.
        QTest::newRow("exclude words, And") << QStringList{"UseF", "Exclude"} << QString() << "http b.example"
                                            << QStringList{"http://A.example/", "mailto:me@example.org",
                                                           "rel/page.html"};
    }
    // clang-format on
    void extractsFromAFile()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, includeText);
        QFETCH(QString, excludeText);
        QFETCH(QStringList, result);
        TestFolder folder;
        // The page file is written fresh in its own folder for each row.
        folder.writeLines(QStringLiteral("page.html"), linksHtml());
        Page p;
        p.control<QLineEdit>(QStringLiteral("FTE"))->setText(folder.file(QStringLiteral("page.html")));
        for (const QString& name : clicks)
            p.click(name);
        // The combining boxes and texts are set after the clicks for every row; rows that leave
        // Include or Exclude unticked give empty texts.
        p.control<QComboBox>(QStringLiteral("IncOpt"))->setCurrentIndex(1);
        p.control<QLineEdit>(QStringLiteral("IncText"))->setText(includeText);
        p.control<QComboBox>(QStringLiteral("ExcOpt"))->setCurrentIndex(0);
        p.control<QLineEdit>(QStringLiteral("ExcText"))->setText(excludeText);
        p.extract();
        QCOMPARE(p.page.resultLines(), result);
        QCOMPARE(p.count(), QStringLiteral("[ %1 ]").arg(result.size()));
        // The bar ends full, at the same maximum for every row.
        QCOMPARE(p.bar()->maximum(), 11);
        QCOMPARE(p.bar()->value(), 11);
        QVERIFY(p.extractEnabled());
    }

    // An empty value counts when other lines follow it; alone it leaves the box empty.
    // clang-format off
    void emptyValue_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("result");
        // The empty href is kept as an empty line ahead of "x"; the other row shows that when it
        // stands alone the count stays at zero.
        QTest::newRow("with others") << "<a href=\"\"><a href=\"x\">" << QStringList{"", "x"};
        QTest::newRow("alone") << "<a href=\"\">" << QStringList{};
    }
    // clang-format on
    void emptyValue()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, result);
        // The clipboard is the source here, and Use Filter is unticked before the run.
        QGuiApplication::clipboard()->setText(html);
        Page p;
        p.click(QStringLiteral("RadioButton2"));
        p.click(QStringLiteral("UseF"));
        p.extract();
        QCOMPARE(p.page.resultLines(), result);
        QCOMPARE(p.count(), QStringLiteral("[ %1 ]").arg(result.size()));
    }

    void extractsFromTheClipboard()
    {
        // Joined with CRLF, the same page on the clipboard gives the same default result as the
        // file does.
        QGuiApplication::clipboard()->setText(linksHtml().join(QStringLiteral("\r\n")));
        Page p;
        p.click(QStringLiteral("RadioButton2"));
        p.extract();
        QCOMPARE(p.page.resultLines(), (QStringList{"http://A.example/", "http://b.example/"}));
        QCOMPARE(p.count(), QStringLiteral("[ 2 ]"));
    }

    // No source text, or a source that cannot be read: an empty result, "[ 0 ]", a full bar and the
    // button back, then the error box when something failed.
    // clang-format off
    void sourceFailures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("fails");
        // Only the missing file and the folder given as a file should raise an error; a source
        // with no text passes quietly, with an empty result.
        QTest::newRow("no file name") << "" << false;
        QTest::newRow("empty file") << "empty.html" << false;
        QTest::newRow("missing file") << "missing.html" << true;
        QTest::newRow("a folder as the file") << "folder.html" << true;
        QTest::newRow("empty clipboard") << "clipboard" << false;
    }
    // clang-format on
    void sourceFailures()
    {
        QFETCH(QString, source);
        QFETCH(bool, fails);
        TestFolder folder;
        folder.write(QStringLiteral("empty.html"), "");
        // This folder has a page file's name, for the row that gives it as the source.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("folder.html"))));
        // The clipboard is cleared so the clipboard row finds no text left by earlier tests.
        QGuiApplication::clipboard()->clear();
        Dialogs::Responder responder;
        Page p;
        // A line from before the run must be gone afterwards, so each run, even one that fails,
        // starts by clearing the result.
        p.page.appendResult({QStringLiteral("from before")});
        if (source == QLatin1String("clipboard"))
            p.click(QStringLiteral("RadioButton2"));
        else if (!source.isEmpty())
            p.control<QLineEdit>(QStringLiteral("FTE"))->setText(folder.file(source));
        p.extract();
        QVERIFY(p.page.resultLines().isEmpty());
        QCOMPARE(p.count(), QStringLiteral("[ 0 ]"));
        QCOMPARE(p.bar()->value(), p.bar()->maximum());
        QVERIFY(p.extractEnabled());
        if (fails) {
            QCOMPARE(responder.errors().size(), 1);
            // The error text starts with the quoted full path of the source.
            QVERIFY(responder.errors().first().startsWith(QStringLiteral("Cannot open file \"") +
                                                          folder.file(source)));
        } else {
            // Rows that do not fail show no dialog of any kind.
            QVERIFY(responder.shown().isEmpty());
        }
    }

    void binaryFileGivesWhatThePassesGive()
    {
        Page p;
        p.click(QStringLiteral("UseF"));
        // The test's own executable is read as the source, with the filter off; whatever lines the
        // passes find are accepted, and only the count, bar and button must agree.
        p.control<QLineEdit>(QStringLiteral("FTE"))->setText(QCoreApplication::applicationFilePath());
        p.extract();
        QCOMPARE(p.count(), QStringLiteral("[ %1 ]").arg(p.page.resultLines().size()));
        QCOMPARE(p.bar()->value(), p.bar()->maximum());
        QVERIFY(p.extractEnabled());
    }

    // A line of megabytes would stall the painting: the row shows its start, the result keeps it whole.
    void hugeLineShowsItsStartAndStaysWhole()
    {
        Page p;
        // At 200000 characters the line is far past the 10000 that the row text must stay under.
        const QString huge(200000, QLatin1Char('x'));
        p.page.appendResult({QStringLiteral("short"), huge});
        const QString shown =
            p.control<QListView>(QStringLiteral("ERes"))->model()->index(1, 0).data().toString();
        QVERIFY(shown.size() < 10000);
        // The last character of the row text is dropped before comparing, since it is not part of
        // the line's start.
        QVERIFY(huge.startsWith(shown.chopped(1)));
        QCOMPARE(p.page.resultLines().last(), huge);

        // Copying the rows gives the whole lines, not what the rows show.
        auto* view = p.control<QListView>(QStringLiteral("ERes"));
        // The view holds one action, bound to the standard Copy key; triggering it puts the
        // selected rows on the clipboard joined with LF.
        view->selectAll();
        QCOMPARE(view->actions().size(), 1);
        QCOMPARE(view->actions().first()->shortcut(), QKeySequence(QKeySequence::Copy));
        view->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("short\n") + huge);
    }

    // During a long run the window handles its events, the button stays disabled and the bar moves;
    // an option changed meanwhile counts for the passes still to come.
    void staysResponsiveDuringALongRun()
    {
        TestFolder folder;
        QByteArray html;
        // The addresses end in the numbers 0 to 199999, one anchor per line, so the run lasts long
        // enough for the timer to fire during it.
        for (int i = 0; i < 200000; ++i)
            html += "<li><a href=\"http://h.example/" + QByteArray::number(i) + "\">" +
                    QByteArray::number(i) + "</a></li>\n";
        folder.write(QStringLiteral("big.html"), html);
        Page p;
        p.control<QLineEdit>(QStringLiteral("FTE"))->setText(folder.file(QStringLiteral("big.html")));
        int ticks = 0;
        bool enabledDuringRun = false;
        QList<int> positions;
        QTimer timer;
        // The timer fires every millisecond, but ticks before or after the run return at once, so
        // only ticks taken during the run are counted.
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [&] {
            if (!p.page.isExtracting())
                return;
            ++ticks;
            enabledDuringRun |= p.extractEnabled();
            positions.append(p.bar()->value());
            // On the first tick of the run, Exclude is ticked and "/1" is entered, and the passes
            // still to come must use them.
            if (ticks == 1) {
                p.click(QStringLiteral("Exclude"));
                p.control<QLineEdit>(QStringLiteral("ExcText"))->setText(QStringLiteral("/1"));
            }
        });
        timer.start();
        p.extract();
        timer.stop();
        QVERIFY(ticks > 1);
        QVERIFY(!enabledDuringRun);
        QVERIFY(positions.first() < 9);
        // The exclude word set during the run dropped every address with "/1" in it.
        QCOMPARE(p.page.resultLines().size(), 200000 - 111111);
        QCOMPARE(p.count(), QStringLiteral("[ 88889 ]"));
    }

    // clang-format off
    void escEmptiesTheBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("file") << "FTE";
        QTest::newRow("URL") << "leURL";
        QTest::newRow("include") << "IncText";
        QTest::newRow("exclude") << "ExcText";
    }
    // clang-format on
    void escEmptiesTheBox()
    {
        QFETCH(QString, box);
        Page p;
        auto* edit = p.control<QLineEdit>(box);
        // Some of these boxes start disabled, so the box is enabled first to let the keys reach
        // it.
        edit->setEnabled(true);
        edit->setText(QStringLiteral("text"));
        // Typing a key first shows that the box takes input before Escape empties it.
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QStringLiteral("texta"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(edit->text().isEmpty());
    }

    void escInTheUrlBoxThenExtractDoesNothing()
    {
        Page p;
        p.page.appendResult({QStringLiteral("kept")});
        p.click(QStringLiteral("RadioButton3"));
        auto* url = p.control<QLineEdit>(QStringLiteral("leURL"));
        url->setText(QStringLiteral("http://example.org/"));
        QTest::keyClick(url, Qt::Key_Escape);
        // The hook runs for each modal dialog opened; a count of zero shows that Extract with an
        // emptied URL opened none, and the earlier result stays.
        Modal::Hook hook([](QDialog&) {});
        p.extract();
        QCOMPARE(hook.count(), 0);
        QCOMPARE(p.page.resultLines(), QStringList{"kept"});
    }

    void escAlsoEmptiesTheSynchronizerBox()
    {
        TestFolder folder;
        // A whole window is built over the test folder, and the test skips when the synchronizer
        // sheet has no such box.
        TQrel w(nullptr, folder.path());
        QWidget* sheet = w.sheet(QStringLiteral("LSyncSht"));
        auto* box = sheet->findChild<QLineEdit*>(QStringLiteral("SWith"));
        if (!box)
            QSKIP("this build has no synchronizer page");
        box->setText(QStringLiteral("/some/where/quorrel"));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->text().isEmpty());
    }

    // clang-format off
    void saveResultAppendsTxt_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain name") << "links"
                                    << "links.txt";
        // ".txt" is added even to a name that already ends in ".txt".
        QTest::newRow("name ending in .txt") << "links.txt"
                                             << "links.txt.txt";
        // old.txt was written longer than the result, so an exact match of the bytes read back
        // shows the file was replaced as a whole.
        QTest::newRow("existing file replaced") << "old"
                                                << "old.txt";
    }
    // clang-format on
    void saveResultAppendsTxt()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        TestFolder folder;
        folder.write(QStringLiteral("old.txt"), "old content that is longer than the result\r\n");
        Dialogs::Responder responder;
        responder.queuePath(folder.file(chosen));
        Page p;
        p.page.appendResult({QStringLiteral("http://a/"), QStringLiteral("x=y")});
        p.click(QStringLiteral("Save"));
        // The save dialog offers a single filter, for text files.
        QCOMPARE(responder.texts(Dialogs::Kind::SaveFile), QStringList{"Text File (*.txt)"});
        // Lines are written with CRLF endings, including after the last line.
        QCOMPARE(folder.read(written), QByteArray("http://a/\r\nx=y\r\n"));
        // The name as chosen is not created; only the name with ".txt" added is.
        QVERIFY(!folder.exists(chosen));
    }

    void saveResultDoesNothingWithoutResultOrName()
    {
        TestFolder folder;
        Dialogs::Responder responder;
        Page p;
        // With no result, Save opens no dialog at all.
        p.click(QStringLiteral("Save"));
        QVERIFY(responder.shown().isEmpty());
        p.page.appendResult({QStringLiteral("http://a/")});
        // With a result, the dialog opens once, and with no path queued it is cancelled.
        p.click(QStringLiteral("Save")); // cancelled: no path queued
        QCOMPARE(responder.shown().size(), 1);
        // The cancelled dialog leaves the folder without any file.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    void browsePutsTheFileName()
    {
        Dialogs::Responder responder;
        responder.queuePath(QStringLiteral("/tmp/page.html"));
        Page p;
        auto* fte = p.control<QLineEdit>(QStringLiteral("FTE"));
        // A queued path answers the first Browse; the second finds none queued and counts as
        // cancelled, leaving the box as it was.
        p.click(QStringLiteral("btnBrowse"));
        QCOMPARE(fte->text(), QStringLiteral("/tmp/page.html"));
        p.click(QStringLiteral("btnBrowse")); // cancelled
        QCOMPARE(fte->text(), QStringLiteral("/tmp/page.html"));
        QCOMPARE(responder.shown().first().caption, QStringLiteral("Browse"));
    }

    // The result category: numbered link names, Category.dat, the link file, the list, Profile and
    // TotCat.
    // clang-format off
    void resultCategory_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Link names are numbered from 0 and padded with zeros to the digit count of the line
        // count: 9 lines give 0 to 8, 10 lines give 00 to 09, and 100 lines give 000 to 099.
        QTest::newRow("1 line") << 1 << "0"
                                << "0";
        QTest::newRow("9 lines") << 9 << "0"
                                 << "8";
        QTest::newRow("10 lines") << 10 << "00"
                                  << "09";
        QTest::newRow("100 lines") << 100 << "000"
                                   << "099";
    }
    // clang-format on
    void resultCategory()
    {
        QFETCH(int, lines);
        QFETCH(QString, first);
        QFETCH(QString, last);
        TestFolder folder;
        // The category list starts unsorted and holds a "!" entry, to check that the new name is
        // appended as a line while the library view sorts.
        folder.writeLines(QStringLiteral("Category.dat"), {"Zeta", "!mark", "Alpha"});
        // The ini has two Profile values, one of them empty, and a CM2 key that must survive the
        // save.
        folder.writeLines(QStringLiteral("Quorrex.ini"),
                          {"[Profile]", "p1=ab", "p2=", "[CM2]", "Copy=Alpha"});
        TQrel w(nullptr, folder.path());
        auto* page = w.sheet(QStringLiteral("LESht"))->findChild<LinkExtractorPage*>();
        QVERIFY(page);
        QStringList result;
        for (int i = 0; i < lines; ++i)
            result.append(QStringLiteral("http://r%1.example/?q=a=b").arg(lines - i));
        page->appendResult(result);

        // The time is taken before the click, so the stamp in the name can be bounded around it.
        const QDateTime before = QDateTime::currentDateTime();
        QTest::mouseClick(child<QPushButton>(page, QStringLiteral("Stock")), Qt::LeftButton);

        const QStringList names = folder.readLines(QStringLiteral("Category.dat"));
        // The new category name is appended as the last line, after the three old names kept in
        // their order.
        QCOMPARE(names.size(), 4);
        QCOMPARE(names.mid(0, 3), (QStringList{"Zeta", "!mark", "Alpha"}));
        const QString name = names.last();
        // The name is the timestamp as day-month-year hours.minutes.seconds, in parentheses.
        static const QRegularExpression form(
            QStringLiteral("^\\((\\d\\d-\\d\\d-\\d{4} \\d\\d\\.\\d\\d\\.\\d\\d)\\)$"));
        const QRegularExpressionMatch match = form.match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        const QDateTime stamp =
            QDateTime::fromString(match.captured(1), QStringLiteral("dd-MM-yyyy hh.mm.ss"));
        // The stamp has whole seconds, so it may be at most one second before the time taken and
        // at most five seconds after it.
        QVERIFY(stamp.secsTo(before) <= 1 && before.secsTo(stamp) <= 5);

        const QStringList stored = folder.readLines(QStringLiteral("Link/") + name + QStringLiteral(".dat"));
        QCOMPARE(stored.size(), lines);
        // Each stored line is the padded number, "=", and then the result line as given.
        QCOMPARE(stored.first(), first + QLatin1Char('=') + result.first());
        QCOMPARE(stored.last(), last + QLatin1Char('=') + result.last());

        LinkLibraryPage* library = w.library();
        // The library lists categories in character order, with "!" before "(" and "(" before
        // capital letters, and the new category becomes the current one.
        QCOMPARE(library->categories(), (QStringList{"!mark", name, "Alpha", "Zeta"}));
        QCOMPARE(library->currentCategory(), name);
        QCOMPARE(library->links()->lineCount(), lines);
        // A result line with "=" reads back whole as the URL.
        QCOMPARE(library->links()->index(0, 1).data().toString(), result.first());
        // TotCat shows the new count of four categories.
        QCOMPARE(child<QLabel>(&w, QStringLiteral("TotCat"))->text(), QStringLiteral("4"));
        const QStringList ini = folder.readLines(QStringLiteral("Quorrex.ini"));
        // Profile values are rewritten: the test expects "ab" to become "a0b" and an empty value
        // to become "0", while the CM2 key stays.
        QVERIFY2(ini.contains(QStringLiteral("p1=a0b")), qPrintable(ini.join(QLatin1Char('|'))));
        QVERIFY2(ini.contains(QStringLiteral("p2=0")), qPrintable(ini.join(QLatin1Char('|'))));
        QVERIFY(ini.contains(QStringLiteral("Copy=Alpha")));
        // Storing the category leaves the page's result as it was.
        QCOMPARE(page->resultLines(), result);
    }

    void resultCategoryWithoutResultDoesNothing()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Alpha"});
        TQrel w(nullptr, folder.path());
        auto* page = w.sheet(QStringLiteral("LESht"))->findChild<LinkExtractorPage*>();
        // With no result, Stock writes nothing: the list is unchanged and no Link folder is made.
        QTest::mouseClick(child<QPushButton>(page, QStringLiteral("Stock")), Qt::LeftButton);
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), QStringList{"Alpha"});
        QVERIFY(!folder.exists(QStringLiteral("Link")));
    }

    // A second save within the same second is refused: the name is listed once and the first links
    // stay. Both this second and the next are taken, so the click lands on a taken name.
    // clang-format off
    void sameSecondIsRefused_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("name in the list") << true;
        QTest::newRow("only its link file exists") << false;
    }
    // clang-format on
    void sameSecondIsRefused()
    {
        QFETCH(bool, listed);
        TestFolder folder;
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        // Names for now and the next two seconds are all taken, so even if the clock moves on
        // before the click, the name it stamps is a taken one.
        for (int s = 0; s < 3; ++s)
            taken.append(QLatin1Char('(') + now.addSecs(s).toString(QStringLiteral("dd-MM-yyyy hh.mm.ss")) +
                         QLatin1Char(')'));
        // In the unlisted row the taken names exist only as link files, so an existing link file
        // alone is enough to refuse the save.
        folder.writeLines(QStringLiteral("Category.dat"), listed ? taken : QStringList{"Alpha"});
        for (const QString& name : taken)
            folder.writeLines(QStringLiteral("Link/") + name + QStringLiteral(".dat"), {"0=first"});
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        auto* page = w.sheet(QStringLiteral("LESht"))->findChild<LinkExtractorPage*>();
        page->appendResult({QStringLiteral("second")});
        QTest::mouseClick(child<QPushButton>(page, QStringLiteral("Stock")), Qt::LeftButton);
        // A single information box says the name already exists, and neither the list nor any
        // existing link file is changed.
        QCOMPARE(responder.informations().size(), 1);
        QVERIFY(responder.informations().first().contains(QStringLiteral(" already exists")));
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), listed ? taken : QStringList{"Alpha"});
        for (const QString& name : taken)
            QCOMPARE(folder.readLines(QStringLiteral("Link/") + name + QStringLiteral(".dat")),
                     QStringList{"0=first"});
    }
};

// QTEST_MAIN builds a full QApplication before running the slots, which the widgets and the
// clipboard need.
QTEST_MAIN(TestLinkExtractorPage)
#include "tst_LinkExtractorPage.moc"
