/*
 * Tests the bookmark export window, both built directly and opened the way the library page's
 * button opens it, over a temporary library behind a LibraryHost main window. Library writes the
 * category and link files and reloads the page. Its open() shows a category first, then lets a
 * Modal::Hook run the test's drive function against the modal window. Dialogs::Responder records
 * message boxes and answers folder pickers, and Progress::Watcher records progress reports.
 * Results are checked through the written HTML lines, the categories the host was asked to show,
 * and the page's final selection.
 */
#include "exports/CategoryExportActions.h"
#include "exports/LibraryHost.h"
#include "exports/Quorrex_BE.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Progress.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The only information box a successful export may leave in the responder.
const QString kDone = QStringLiteral("Bookmarks exporting process Completed!");
// The fixed date attributes every folder and bookmark line ends with; expected lines are built by
// appending them.
const QString kStampAttrs = QStringLiteral(R"( ADD_DATE="1471130256" LAST_MODIFIED="1471130256">)");

// The checked entries of the list, in list order, so comparisons also check the order.
QStringList ticked(const QDialog& dialog)
{
    QStringList names;
    const auto* list = child<QListWidget>(&dialog, QStringLiteral("CLB"));
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            names.append(list->item(i)->text());
    }
    return names;
}

void click(const QDialog& dialog, const char* name)
{
    // A missing button only warns in child(), so the test then fails on the click.
    child<QPushButton>(&dialog, QLatin1String(name))->click();
}

// Sets every entry rather than adding ticks, so the current category's starting tick is cleared
// unless named; matching is case-sensitive.
void tick(const QDialog& dialog, const QStringList& names)
{
    auto* list = child<QListWidget>(&dialog, QStringLiteral("CLB"));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

// A library of three categories; "Empty" has no link file.
struct Library
{
    // The host's constructor loaded an empty folder, because folder is constructed first. Writing
    // the files and reloading here gives the page its three categories. "Empty" gets no link file,
    // and out/ is the export destination.
    Library()
    {
        folder.writeLines("Category.dat", {"Empty", "News & Views", "Work"});
        folder.writeLines("Link/News & Views.dat", {"Daily=daily.example/a b", "Q=http://x/?a=1&b=\"2\""});
        folder.writeLines("Link/Work.dat", {"Wiki=https://wiki.example/"});
        QDir().mkpath(folder.file("out"));
        host.page.loadCategoryList();
    }
    // Opens the window as the library page's button does, with `current` selected in the main window.
    void open(const QString& current, const std::function<void(QDialog&)>& drive)
    {
        // An empty name leaves the main window with no category selected.
        if (!current.isEmpty())
            host.showCategory(current);
        // Clears the shown categories so that only those the export shows are counted.
        host.shown.clear();
        Modal::Hook hook(drive);
        CategoryExportActions::BEClick(host.page.categories(), host.page.currentCategory(), &host, nullptr);
        // The drive function must have run exactly once, so a window that never opened modally
        // fails here.
        QCOMPARE(hook.count(), 1);
    }
    // The one bookmark file written into out/.
    QStringList written() const
    {
        const QStringList files = QDir(folder.file("out")).entryList({"Bookmarks_*.html"}, QDir::Files);
        // Any other count yields one line naming the files, so the comparison fails and shows what
        // was found.
        if (files.size() != 1)
            return {QStringLiteral("files: ") + files.join(',')};
        return folder.readLines("out/" + files.first());
    }

    TestFolder folder;
    LibraryHost host{folder};
};

} // namespace

class TestBookmarkExportWindow : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void opening_data()
    {
        // The category selected in the main window starts ticked; with none selected, nothing is
        // ticked.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("current category ticked") << "Work" << QStringList{"Work"};
        QTest::newRow("none selected") << "" << QStringList{};
    }
    // clang-format on
    void opening()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, ticked);
        Library library;
        library.open(current, [&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Export to HTML Bookmarks"));
            QCOMPARE(::ticked(dialog), ticked);
            auto* list = child<QListWidget>(&dialog, QStringLiteral("CLB"));
            // Entries follow the order of Category.dat, including "Empty", which has no link file.
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->item(1)->text(), QStringLiteral("News & Views"));
            // The browser choice stays hidden, with rbFF checked.
            QVERIFY(!child<QRadioButton>(&dialog, QStringLiteral("rbFF"))->isVisible());
            QVERIFY(child<QRadioButton>(&dialog, QStringLiteral("rbFF"))->isChecked());
            QVERIFY(!child<QRadioButton>(&dialog, QStringLiteral("rbGC"))->isVisible());
        });
    }

    // clang-format off
    void startsInAFolderThatExists_data()
    {
        // The output folder box starts at HOME's Desktop folder when it exists, and at HOME itself
        // otherwise, always with a trailing separator.
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("folder");
        QTest::newRow("the desktop folder") << true << "Desktop/";
        QTest::newRow("home without a desktop folder") << false << "";
    }
    // clang-format on
    void startsInAFolderThatExists()
    {
        QFETCH(bool, desktop);
        QFETCH(QString, folder);
        // A second TestFolder serves as the home folder, so no real Desktop is consulted.
        TestFolder home;
        if (desktop)
            QVERIFY(QDir().mkpath(home.file(QStringLiteral("Desktop"))));
        const QByteArray homeBefore = qgetenv("HOME");
        // cleanPath drops the trailing separator, so the window must add it itself.
        qputenv("HOME", QDir::cleanPath(home.path()).toLocal8Bit());
        // Restores HOME even when a failed check returns from the test early.
        const auto restore = qScopeGuard([&homeBefore] { qputenv("HOME", homeBefore); });
        TfrmQuorrexBE window({"a"}, {}, nullptr);
        QCOMPARE(child<QLineEdit>(&window, QStringLiteral("txtOF"))->text(), home.path() + folder);
    }

    // The main list may hold names that differ from the selected one in case only: the first is ticked.
    void currentTickedWithoutRegardToCase()
    {
        TfrmQuorrexBE window({"alpha", "WORK", "work"}, QStringLiteral("Work"), nullptr);
        // Both "WORK" and "work" match "Work" without regard to case, but only the first in list
        // order is ticked.
        QCOMPARE(ticked(window), QStringList{"WORK"});
    }

    void tickButtons()
    {
        // sBitBtn3 inverts the ticks ({b} becomes {a, c}), sBitBtn1 ticks all, and sBitBtn2 clears
        // all.
        TfrmQuorrexBE window({"a", "b", "c"}, QStringLiteral("b"), nullptr);
        click(window, "sBitBtn3");
        QCOMPARE(ticked(window), (QStringList{"a", "c"}));
        click(window, "sBitBtn1");
        QCOMPARE(ticked(window), (QStringList{"a", "b", "c"}));
        click(window, "sBitBtn2");
        QCOMPARE(ticked(window), QStringList{});
    }

    // Space ticks the focused entry once and does not jump to an entry beginning with a blank.
    void spaceTogglesOnce()
    {
        // " blank" is the entry that a keyboard search for a typed space would jump to.
        TfrmQuorrexBE window({"a", " blank", "c"}, {}, nullptr);
        window.show();
        // Key events reach the list only once the window is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = child<QListWidget>(&window, QStringLiteral("CLB"));
        list->setFocus();
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(ticked(window), QStringList{"a"});
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(ticked(window), QStringList{});
        QCOMPARE(list->currentRow(), 0);
    }

    // clang-format off
    void folderPicker_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        // A picked folder replaces the typed text, while a cancelled picker (an empty answer)
        // leaves the typed text.
        QTest::newRow("picked") << "/srv/exports"
                                << "/srv/exports";
        QTest::newRow("cancelled") << ""
                                   << "/typed/";
    }
    // clang-format on
    void folderPicker()
    {
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        TfrmQuorrexBE window({"a"}, {}, nullptr);
        auto* box = child<QLineEdit>(&window, QStringLiteral("txtOF"));
        box->setText(QStringLiteral("/typed/"));
        Dialogs::Responder responder;
        // The responder answers the next folder picker with this path instead of showing it.
        responder.queuePath(picked);
        click(window, "Button1");
        QCOMPARE(responder.shown().size(), 1);
        QCOMPARE(responder.shown().first().caption, QStringLiteral("Select Directory"));
        QCOMPARE(box->text(), shown);
    }

    // Every ticked category is shown in the main window in list order and becomes a folder of the file.
    void exportsTheTickedCategories()
    {
        Library library;
        Dialogs::Responder responder;
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        library.open(QStringLiteral("Work"), [&](QDialog& dialog) {
            // This replaces the starting tick on Work, so Work is not exported.
            tick(dialog, {"Empty", "News & Views"});
            child<QLineEdit>(&dialog, QStringLiteral("txtOF"))->setText(library.folder.file("out"));
            click(dialog, "Button2");
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(responder.informations(), QStringList{kDone});
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        QCOMPARE(library.host.shown, (QStringList{"Empty", "News & Views"}));
        // The main window stays on the last one.
        QCOMPARE(library.host.page.currentCategory(), QStringLiteral("News & Views"));

        const QStringList expected{
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>",
            R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">)",
            "<TITLE>Bookmarks</TITLE>",
            "<H1>Bookmarks Menu</H1>",
            "<DL><p>",
            "<DT><H3" + kStampAttrs + "Empty</H3>",
            "<DL><p>",
            R"(    <DT><A HREF="")" + kStampAttrs + "</A>",
            "  </DL><p>",
            "<DT><H3" + kStampAttrs + "News &amp; Views</H3>",
            "<DL><p>",
            R"(    <DT><A HREF="http://daily.example/a%20b")" + kStampAttrs + "Daily</A>",
            R"(    <DT><A HREF="http://x/?a=1&amp;b=&quot;2&quot;")" + kStampAttrs + "Q</A>",
            "  </DL><p>",
            "</DL><p>",
        };
        QCOMPARE(library.written(), expected);

        // The file name carries the local export time as yyyy-MM-dd_hh.mm.ss.
        const QString name = QDir(library.folder.file("out")).entryList({"Bookmarks_*.html"}).value(0);
        const QRegularExpression form(
            QStringLiteral(R"(^Bookmarks_(\d{4}-\d\d-\d\d_\d\d\.\d\d\.\d\d)\.html$)"));
        const QRegularExpressionMatch match = form.match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        const QDateTime when =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
        // The stamp must lie between the truncated start and now.
        QVERIFY(when >= before.addMSecs(-before.time().msec()) && when <= QDateTime::currentDateTime());
    }

    // clang-format off
    void namesDifferingInCase_data()
    {
        QTest::addColumn<QStringList>("tick");
        QTest::addColumn<QStringList>("folders");
        // leftOn is the index of the last exported entry: 1 for "plain", 0 for "Plain" alone.
        QTest::addColumn<int>("leftOn");
        const QString big = R"(    <DT><A HREF="http://big.example/")" + kStampAttrs + "Big</A>";
        const QString small = R"(    <DT><A HREF="http://small.example/")" + kStampAttrs + "small</A>";
        QTest::newRow("second only") << QStringList{"plain"}
                                     << QStringList{"<DT><H3" + kStampAttrs + "plain</H3>", small} << 1;
        QTest::newRow("first only") << QStringList{"Plain"}
                                    << QStringList{"<DT><H3" + kStampAttrs + "Plain</H3>", big} << 0;
        QTest::newRow("both") << QStringList{"Plain", "plain"}
                              << QStringList{"<DT><H3" + kStampAttrs + "Plain</H3>", big,
                                             "<DT><H3" + kStampAttrs + "plain</H3>", small} << 1;
    }
    // clang-format on
    // Two categories whose names differ in case only are two entries and two link files: each entry
    // exports its own links, and the main window is left on the last one exported.
    void namesDifferingInCase()
    {
        QFETCH(QStringList, tick);
        QFETCH(QStringList, folders);
        QFETCH(int, leftOn);
        Library library;
        // Rewriting Category.dat and reloading replaces the three default categories with two that
        // differ in case only.
        library.folder.writeLines("Category.dat", {"Plain", "plain"});
        library.folder.writeLines("Link/Plain.dat", {"Big=http://big.example/"});
        library.folder.writeLines("Link/plain.dat", {"small=http://small.example/"});
        library.host.page.loadCategoryList();
        Dialogs::Responder responder;
        library.open({}, [&](QDialog& dialog) {
            ::tick(dialog, tick);
            child<QLineEdit>(&dialog, QStringLiteral("txtOF"))->setText(library.folder.file("out"));
            click(dialog, "Button2");
        });
        QStringList written;
        for (const QString& line : library.written()) {
            // Only folder and bookmark lines are kept, trimmed only for the test, because bookmark
            // lines are indented.
            if (line.trimmed().startsWith("<DT>"))
                written.append(line);
        }
        QCOMPARE(written, folders);
        QCOMPARE(library.host.page.categoryIndex(), leftOn);
    }

    // The export reports each category done to its progress window, and the windows paint between
    // categories.
    void progressWhileExporting()
    {
        Library library;
        Dialogs::Responder responder;
        Progress::Watcher progress;
        qsizetype shownAtFirstPaint = -1;
        library.open(QStringLiteral("Work"), [&](QDialog& dialog) {
            // sBitBtn1 ticks all three categories, so the progress maximum is 3 and each category
            // reports its count.
            click(dialog, "sBitBtn1");
            child<QLineEdit>(&dialog, QStringLiteral("txtOF"))->setText(library.folder.file("out"));
            // A zero timer runs only when the event loop next runs; firing during the export, it
            // records how many categories had been shown by then. A value of 1 means events are
            // processed after the first category, not only at the end.
            QTimer::singleShot(0, &dialog, [&] { shownAtFirstPaint = library.host.shown.size(); });
            click(dialog, "Button2");
        });
        QCOMPARE(responder.informations(), QStringList{kDone});
        QCOMPARE(progress.maximum, 3);
        QCOMPARE(progress.values, (QList<qsizetype>{1, 2, 3}));
        QCOMPARE(shownAtFirstPaint, 1);
    }

    // clang-format off
    void listShowsWholeNames_data()
    {
        QTest::addColumn<QStringList>("names");
        // Twenty-six one-letter names after a wider one fill several columns; the second row adds
        // a name wider than half the list.
        QStringList shortNames{"News - sport"};
        for (char c = 'a'; c <= 'z'; ++c)
            shortNames.append(QString(QLatin1Char(c)));
        QTest::newRow("short names") << shortNames;
        QTest::newRow("a long name")
            << (shortNames + QStringList{"A category whose name is wider than half the list is"});
    }
    // clang-format on
    // Columns of whole names, two to the width of the list, whatever the last entry's size is.
    void listShowsWholeNames()
    {
        QFETCH(QStringList, names);
        TfrmQuorrexBE window(names, {}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = child<QListWidget>(&window, QStringLiteral("CLB"));
        const int half = list->viewport()->width() / 2;
        int columns = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QRect rect = list->visualItemRect(list->item(i));
            // An entry no narrower than its size hint shows its whole name.
            QVERIFY2(rect.width() >= list->sizeHintForIndex(list->model()->index(i, 0)).width(),
                     qPrintable(names.at(i)));
            // One pixel of slack allows for halving an odd viewport width.
            QVERIFY(rect.width() >= half - 1);
            // Entries whose top matches the first entry's top form the first row, so counting them
            // counts the columns.
            if (rect.top() == list->visualItemRect(list->item(0)).top())
                ++columns;
        }
        QVERIFY(columns >= 2);
    }

    void nothingTickedWritesTheHeader()
    {
        Library library;
        Dialogs::Responder responder;
        library.open(QStringLiteral("Work"), [&](QDialog& dialog) {
            click(dialog, "sBitBtn2");
            // A folder given with a trailing separator still receives the file in out/.
            child<QLineEdit>(&dialog, QStringLiteral("txtOF"))->setText(library.folder.file("out/"));
            click(dialog, "Button2");
        });
        QCOMPARE(responder.informations(), QStringList{kDone});
        // Only the four header lines are written, with no list lines at all.
        QCOMPARE(library.written().size(), 4);
        QVERIFY(library.host.shown.isEmpty());
        // With nothing ticked, the main window is neither moved nor reshown.
        QCOMPARE(library.host.page.currentCategory(), QStringLiteral("Work"));
    }

    void emptyFolderDoesNothing()
    {
        Library library;
        Dialogs::Responder responder;
        library.open(QStringLiteral("Work"), [&](QDialog& dialog) {
            // An empty folder makes Button2 do nothing, and the window stays open until Button3
            // closes it.
            child<QLineEdit>(&dialog, QStringLiteral("txtOF"))->clear();
            click(dialog, "Button2");
            QVERIFY(dialog.isVisible());
            click(dialog, "Button3");
            QVERIFY(!dialog.isVisible());
        });
        // No message box or picker appears at all.
        QVERIFY(responder.shown().isEmpty());
        QVERIFY(library.host.shown.isEmpty());
    }

    // The error box instead of the success message; the window stays with its ticks and folder, so the
    // user can choose another folder.
    void unwritableFolder()
    {
        Library library;
        Dialogs::Responder responder;
        // A nested path under the test folder that was never created, so the file cannot be
        // created.
        const QString missing = library.folder.file("no/such/folder");
        library.open(QStringLiteral("Work"), [&](QDialog& dialog) {
            tick(dialog, {"News & Views", "Work"});
            child<QLineEdit>(&dialog, QStringLiteral("txtOF"))->setText(missing);
            click(dialog, "Button2");
            // The window goes all the same, after the main window was moved through the ticked categories.
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(responder.informations().isEmpty());
        QCOMPARE(responder.errors().size(), 1);
        // The error names the file in the missing folder, in quotes, starting with the Bookmarks_
        // prefix.
        QVERIFY2(responder.errors().first().startsWith("Cannot create file \"" + missing + "/Bookmarks_"),
                 qPrintable(responder.errors().first()));
        // The ticked categories were already shown, in list order, before writing failed.
        QCOMPARE(library.host.shown, (QStringList{"News & Views", "Work"}));
    }
};

// A full application object is needed because the tests create widgets.
QTEST_MAIN(TestBookmarkExportWindow)
#include "tst_BookmarkExportWindow.moc"
