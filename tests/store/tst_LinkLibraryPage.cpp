/*
 * Tests the link library page against a temporary folder that holds a category list, Category.dat,
 * and one Link/<name>.dat file per category. The tests cover loading and refreshing the category
 * list, showing a category's links in the grid, and sorting and saving them. Page builds the page
 * over a folder and loads its category list; ShownPage also shows it on screen, so that input
 * posted through PostedInput reaches it as the window system would deliver it.
 * LinkGridModel::LoadHook makes a category load on a worker and lets a test pause that worker, so
 * each test can check what the page shows during the read and after it.
 */
#include "common/OwnLibraryPage.h"
#include "common/PageDriver.h"
#include "common/PostedInput.h"
#include "platform/Dialogs.h"
#include "platform/WhilePainting.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSemaphore>
#include <QTableView>
#include <QToolButton>
#include <limits>

// Each private slot below runs as its own test case, with a fresh TestFolder and page.
class TestLinkLibraryPage : public QObject
{
    Q_OBJECT

    struct Page : Controls
    {
        // Controls is given the page's address to look up its child widgets by object name.
        explicit Page(const TestFolder& folder) : Controls(&page)
        {
            // The store must be set before the list is loaded, because the list is read from the
            // store's folder.
            page.setStore(LinkStore(folder.path()));
            page.loadCategoryList();
        }
        QListView* lstCat() { return control<QListView>(QStringLiteral("lstCat")); }
        // Setting the list's current index stands in for a user click; the page reacts by opening
        // that category.
        void clickCategory(int row) { lstCat()->setCurrentIndex(lstCat()->model()->index(row, 0)); }
        OwnLibraryPage page;
    };

    // The page shown, for input delivered as the window system delivers it.
    struct ShownPage : Page
    {
        explicit ShownPage(const TestFolder& folder) : Page(folder)
        {
            // The window has a fixed size and is exposed before any test goes on, so visualRect
            // positions fall on real pixels.
            page.resize(900, 620);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
        }
        // Mouse events for a table go to its viewport, not to the table itself.
        QWidget* cells() const { return control<QTableView>(QStringLiteral("lstLink"))->viewport(); }
        QPoint cellAt(int row) const
        {
            auto* grid = control<QTableView>(QStringLiteral("lstLink"));
            // Gives the centre of the row's first cell, in viewport coordinates, as a click
            // target.
            return grid->visualRect(grid->model()->index(row, 0)).center();
        }
        void postClickCategory(int row)
        {
            // Only queues the click; it reaches the list when PostedInput::deliver runs.
            PostedInput::click(lstCat()->viewport(),
                               lstCat()->visualRect(lstCat()->model()->index(row, 0)).center());
        }
    };

    static QStringList manyLinks(int count, const QString& prefix)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines.append(
                QStringLiteral("%1 %2=http://example.com/%2").arg(prefix).arg(i, 6, 10, QLatin1Char('0')));
        return lines;
    }

private slots:
    void loadsCategoryListSortedWithDuplicates()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Work", "news", "Daily", "news"});
        Page p(folder);
        // The list comes back sorted without regard to case ("news" before "Work"), and the
        // duplicate "news" is kept. TotCat counts both copies.
        QCOMPARE(p.page.categories(), (QStringList{"Daily", "news", "news", "Work"}));
        QCOMPARE(p.text("TotCat"), QStringLiteral("4"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
        // Loading the list selects no category, so no link file is read yet.
        QCOMPARE(p.page.categoryIndex(), -1);
    }

    void missingCategoryListKeepsTheDashes()
    {
        TestFolder folder;
        Page p(folder);
        QVERIFY(p.page.categories().isEmpty());
        // Without a Category.dat, both totals keep the "-" they had before loading.
        QCOMPARE(p.text("TotCat"), QStringLiteral("-"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("-"));
    }

    void showsACategory()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        // These three lines cover a split at the first '=' only, a line with no '=', and a plain
        // line.
        folder.writeLines(QStringLiteral("Link/News.dat"), {"A=B=C", "http://no-name", "Daily=http://d"});
        Page p(folder);
        p.clickCategory(0);
        QCOMPARE(p.text("txtCat"), QStringLiteral("News"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("3"));
        LinkGridModel* grid = p.page.links();
        QCOMPARE(grid->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
        QCOMPARE(grid->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("URL"));
        QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("A"));
        QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("B=C"));
        // A line with no '=' gives an empty name and the whole line as its URL.
        QCOMPARE(grid->index(1, 0).data().toString(), QString());
        QCOMPARE(grid->index(1, 1).data().toString(), QStringLiteral("http://no-name"));
        // Opening a category chooses its first row and copies that row into the name and link
        // boxes.
        QCOMPARE(p.page.currentRow(), 0);
        QCOMPARE(p.text("txtName"), QStringLiteral("A"));
        QCOMPARE(p.text("txtLink"), QStringLiteral("B=C"));
        QVERIFY(p.enabled("btnLaunch"));
        QVERIFY(p.enabled("btnRemove"));

        // A row clicked fills the boxes.
        QTableView* view = child<QTableView>(&p.page, QStringLiteral("lstLink"));
        view->setCurrentIndex(grid->index(2, 0));
        QCOMPARE(p.text("txtName"), QStringLiteral("Daily"));
        QCOMPARE(p.text("txtLink"), QStringLiteral("http://d"));
    }

    void categoryWithoutLinkFile()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Empty", "News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        Page p(folder);
        // News is opened first so that the boxes hold "a" when the empty category is opened.
        p.clickCategory(1);
        p.clickCategory(0);
        QCOMPARE(p.page.links()->lineCount(), 0);
        QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
        QCOMPARE(p.text("txtName"), QStringLiteral("a")); // the boxes keep their text
        // Buttons that act on a link turn off when the grid is empty; those that act on the
        // category stay on.
        QVERIFY(!p.enabled("btnLaunch"));
        QVERIFY(!p.enabled("btnc2"));
        QVERIFY(p.enabled("btnRemove"));
        QVERIFY(p.enabled("btnHTML"));
    }

    void refreshRebuildsFromLinkFiles()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Never got a link", "news"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        folder.writeLines(QStringLiteral("Link/Extra.dat"), {"e=1", "e=2"});
        // A hidden file, and a folder whose name ends in .dat, test which entries the refresh
        // counts.
        folder.write(QStringLiteral("Link/.Hidden.dat"), "");
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link/Folder.dat"))));
        Page p(folder);
        // Button21 rebuilds the category list from the .dat files in Link. "Never got a link" is
        // dropped, "news" takes the case of News.dat, and the folder is skipped.
        QTest::mouseClick(child<QPushButton>(&p.page, QStringLiteral("Button21")), Qt::LeftButton);
        QCOMPARE(p.page.categories(), (QStringList{".Hidden", "Extra", "News"}));
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (QStringList{".Hidden", "Extra", "News"}));
        QCOMPARE(p.text("TotCat"), QStringLiteral("3"));
        // After the refresh, the first category is chosen; ".Hidden" sorts first because of its
        // dot.
        QCOMPARE(p.page.categoryIndex(), 0);
        QCOMPARE(p.text("txtCat"), QStringLiteral(".Hidden"));
    }

    void refreshWithoutLinkFilesKeepsTheGrid()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        Page p(folder);
        p.clickCategory(0);
        QFile::remove(folder.file(QStringLiteral("Link/News.dat")));
        // With no link files left, the list and Category.dat both end up empty. The grid still
        // holds the line it had already loaded.
        p.page.RefreshCat();
        QVERIFY(p.page.categories().isEmpty());
        QCOMPARE(folder.read(QStringLiteral("Category.dat")), QByteArray());
        QCOMPARE(p.page.links()->lineCount(), 1);
        QCOMPARE(p.text("TotLink"), QStringLiteral("1"));
    }

    void sortedLLSortsAndSaves()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"C=1", "b=1", "a=1", "b=1"});
        Page p(folder);
        p.clickCategory(0);
        p.page.SortedLL();
        // Sorting ignores case and keeps duplicates, and the sorted lines are written back to the
        // category's file.
        QCOMPARE(p.page.links()->lines(), (QStringList{"a=1", "b=1", "b=1", "C=1"}));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")),
                 (QStringList{"a=1", "b=1", "b=1", "C=1"}));
    }

    void unreadableLinkFileGoesToTheErrorBox()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link"))));
        // A link "file" that is a folder cannot be read.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link/News.dat"))));
        // The Responder records dialogs instead of showing them. It is made before the page, so it
        // is in place before the page opens the category and is destroyed after the page.
        Dialogs::Responder responder;
        Page p(folder);
        p.clickCategory(0);
        // Exactly one error is reported, and it names the file that could not be opened.
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY(responder.errors().first().startsWith(QStringLiteral("Cannot open file \"")));
    }

    // A big category is read on a worker: until its lines come the grid is empty, then the page shows
    // what an open at once shows. A second open before the first is done shows only the second's lines;
    // a link file that cannot be read goes to the error box either way.
    // clang-format off
    void backgroundOpenEndsAsAnOpenAtOnce_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("second");
        // Four rows in all: each of the two ways to open, followed by a second open of a readable
        // category or of an unreadable one.
        for (const bool background : {false, true}) {
            const char* how = background ? "background" : "at once";
            QTest::addRow("%s, two opens in a row", how) << background << "Other";
            QTest::addRow("%s, unreadable file", how) << background << "Bad";
        }
    }
    // clang-format on
    void backgroundOpenEndsAsAnOpenAtOnce()
    {
        QFETCH(bool, background);
        QFETCH(QString, second);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Bad", "News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"),
                          {"n1=http://n/1", "n2=http://n/2", "n3=http://n/3"});
        folder.writeLines(QStringLiteral("Link/Other.dat"), {"o1=http://o/1", "o2=http://o/2"});
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link/Bad.dat"))));
        // With 0 this open runs on the worker; with the largest qsizetype it finishes at once. The
        // isLoading check below confirms which case applies.
        const LinkGridModel::LoadHook hook(background ? 0 : std::numeric_limits<qsizetype>::max());
        Dialogs::Responder responder;
        Page p(folder);
        // The row and the "before" text set here show whether a background open changes the boxes
        // before its lines arrive.
        p.page.setCurrentRow(0);
        p.setText(QStringLiteral("txtName"), QStringLiteral("before"));
        p.clickCategory(1);
        QCOMPARE(p.page.links()->isLoading(), background);
        if (background) {
            QCOMPARE(p.page.links()->rowCount(), 0);
            QCOMPARE(p.text("txtName"), QStringLiteral("before"));
            QVERIFY(!p.enabled("btnLaunch"));
        }
        // In the sorted list, findCategory gives row 2 for "Other" and row 0 for "Bad". The second
        // open begins while the first may still be reading.
        p.clickCategory(p.page.findCategory(second));
        QCOMPARE(p.text("txtCat"), second);
        QTRY_VERIFY(!p.page.links()->isLoading());
        // Once loading stops, events the load still has pending get one turn before the checks.
        QCoreApplication::processEvents();
        if (second == QLatin1String("Bad")) {
            QCOMPARE(responder.errors().size(), 1);
            QVERIFY(responder.errors().first().startsWith(QStringLiteral("Cannot open file \"")));
            // An unreadable second file leaves the grid empty, with no lines left over from News.
            QCOMPARE(p.page.links()->rowCount(), 0);
            return;
        }
        // No dialog at all, and only Other's two lines: nothing from News gets into the grid, not
        // even in the background case.
        QVERIFY(responder.shown().isEmpty());
        QCOMPARE(p.page.links()->lines(), (QStringList{"o1=http://o/1", "o2=http://o/2"}));
        QCOMPARE(p.page.links()->rowCount(), 2);
        QCOMPARE(p.page.currentRow(), 0);
        QCOMPARE(p.text("txtName"), QStringLiteral("o1"));
        QCOMPARE(p.text("txtLink"), QStringLiteral("http://o/1"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("2"));
        QVERIFY(p.enabled("btnLaunch"));
    }

    // A big category shows its first lines while the rest is read; a row the user chooses among them
    // meanwhile stays chosen once every line is in place.
    void rowChosenWhileReadingStaysChosen()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Big"});
        QStringList lines;
        // Over eight megabytes: a file that size is read on several threads, its first lines first.
        for (int i = 0; i < 160000; ++i)
            lines.append(
                QStringLiteral("Name %1=http://example.com/%1/some/longer/path/to/a/page.html").arg(i));
        folder.writeLines(QStringLiteral("Link/Big.dat"), lines);
        QSemaphore firstLinesShown;
        // Never waits for ever: a failed check would else leave the reader stopped here.
        const LinkGridModel::LoadHook hook(0, [&] { firstLinesShown.tryAcquire(1, 10000); });
        Page p(folder);
        p.clickCategory(0);
        // The hook holds the reader after the first lines appear, so the grid has some rows but
        // the load is not finished.
        QTRY_VERIFY(p.page.links()->rowCount() > 10);
        QVERIFY(p.page.links()->isLoading());
        // Lets the reader go on, so the rest of the file arrives while row 5 is chosen.
        firstLinesShown.release();
        auto* grid = p.control<QTableView>(QStringLiteral("lstLink"));
        grid->setCurrentIndex(grid->model()->index(5, 0));
        QTRY_VERIFY(!p.page.links()->isLoading());
        QCoreApplication::processEvents();
        // The current row is checked only after every line is in, so rows added later must not
        // move it from 5.
        QCOMPARE(p.page.links()->lineCount(), lines.size());
        QCOMPARE(p.page.currentRow(), 5);
        QCOMPARE(grid->currentIndex().row(), 5);
        QCOMPARE(p.text("txtName"), QStringLiteral("Name 5"));
    }

    // Click a big category and rename it at once, typing ahead: the category keeps every link, under its new
    // name, and the next Add adds one line to them. The read of the file ends before it takes its new name.
    void renameRightAfterTheClickKeepsTheLinks()
    {
        TestFolder folder;
        const QStringList links = manyLinks(5000, QStringLiteral("Link"));
        folder.writeLines(QStringLiteral("Category.dat"), {"Big", "Other"});
        folder.writeLines(QStringLiteral("Link/Big.dat"), links);
        folder.writeLines(QStringLiteral("Link/Other.dat"), {"o=http://o/"});
        QSemaphore waiting;
        // Each time the window waits while painting, the hook releases the semaphore that the
        // reader's start waits on.
        const WhilePainting::Wait::Hook waits([&] { waiting.release(); });
        // The reader starts once the window waits for it, or after ten seconds.
        const LinkGridModel::LoadHook hook(0, {}, 0, [&] { waiting.tryAcquire(1, 10000); });
        Dialogs::Responder responder;
        ShownPage p(folder);
        auto* box = p.control<QLineEdit>(QStringLiteral("txtCat"));
        // All of this input is queued and delivered together by deliver, so the rename is typed
        // before the load has finished.
        p.postClickCategory(0);
        PostedInput::click(box);
        // Ctrl+A selects the whole category name, so the typed text replaces it.
        PostedInput::key(box, Qt::Key_A, Qt::ControlModifier);
        PostedInput::type(box, QStringLiteral("Renamed"));
        // btnReplace2 renames the category that is open; the test expects no dialog from it.
        PostedInput::click(p.control(QStringLiteral("btnReplace2")));
        PostedInput::deliver();
        QVERIFY(responder.shown().isEmpty());
        QCOMPARE(p.page.categories(), (QStringList{"Other", "Renamed"}));
        QCOMPARE(p.page.currentCategory(), QStringLiteral("Renamed"));
        QCOMPARE(p.page.links()->lines(), links);
        // The links are saved under the new name in full. The next Add adds to that file, and
        // Big.dat no longer exists.
        QCOMPARE(folder.readLines(QStringLiteral("Link/Renamed.dat")), links);
        p.setText(QStringLiteral("txtName"), QStringLiteral("new"));
        p.setText(QStringLiteral("txtLink"), QStringLiteral("http://new/"));
        p.click(QStringLiteral("btnAdd"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/Renamed.dat")).size(), links.size() + 1);
        QVERIFY(!folder.exists(QStringLiteral("Link/Big.dat")));
    }

    // A big category whose first lines are plain ASCII and whose later ones are 8-bit: the row the user
    // chose among the first lines stays the row when the converted lines come, and Delete takes out that
    // one.
    void theChosenRowIsTheRowDeleted()
    {
        TestFolder folder;
        QStringList links = manyLinks(8000, QStringLiteral("Link"));
        QByteArray bytes;
        // Lines are written as Latin-1 with CRLF endings. The last line alone holds a byte above
        // ASCII, and the list holds that line in its converted form.
        for (const QString& line : links)
            bytes += line.toLatin1() + "\r\n";
        bytes += "Caf\xE9=http://caf\xE9/\r\n";
        links.append(QStringLiteral("Caf\u00E9=http://caf\u00E9/"));
        folder.writeLines(QStringLiteral("Category.dat"), {"Big"});
        folder.write(QStringLiteral("Link/Big.dat"), bytes);
        QSemaphore waiting;
        const WhilePainting::Wait::Hook waits([&] { waiting.release(); });
        const LinkGridModel::LoadHook hook(0, [&] { waiting.tryAcquire(1, 10000); });
        Dialogs::Responder responder;
        // Answers yes to the confirmation that Delete asks for.
        responder.queueConfirm(true);
        ShownPage p(folder);
        p.clickCategory(0);
        QTRY_VERIFY(p.page.links()->rowCount() > 10);
        QVERIFY(p.page.links()->isLoading());
        // The click falls on row 5 while the load is still going on; the key is then sent to the
        // grid.
        PostedInput::click(p.cells(), p.cellAt(5));
        PostedInput::key(p.control(QStringLiteral("lstLink")), Qt::Key_Delete);
        PostedInput::deliver();
        // The one dialog shown is the confirmation, and it names the link on row 5.
        QCOMPARE(responder.shown().size(), 1);
        QVERIFY2(responder.shown().first().text.contains(QStringLiteral("Link 000005")),
                 qPrintable(responder.shown().first().text));
        // The deleted line is moved to the category's file under Trash.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/Big.dat")), QStringList{links.at(5)});
        QStringList kept = links;
        kept.removeAt(5);
        // The grid keeps every other line, including the converted last one, so row 5 was the one
        // removed.
        QCOMPARE(p.page.links()->lines(), kept);
    }

    // The category's own buttons act at once when a big category is clicked, before its lines come.
    void categoryButtonsFollowTheClickAtOnce()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Big"});
        folder.writeLines(QStringLiteral("Link/Big.dat"), manyLinks(3000, QStringLiteral("Link")));
        QSemaphore goOn;
        const LinkGridModel::LoadHook hook(0, [&] { goOn.tryAcquire(1, 10000); });
        Page p(folder);
        // With no category chosen, this turns the category buttons off, which the loop below
        // checks.
        p.page.lstCatClick();
        for (const char* name : {"btnRemove", "btnFav", "btnHTML"})
            QVERIFY(!p.enabled(QLatin1String(name)));
        p.clickCategory(0);
        QVERIFY(p.page.links()->isLoading());
        // The hook still holds the reader here, yet every category button is already on.
        for (const char* name : {"btnRemove", "btnFav", "btnHTML", "btnGS", "btnENotepad", "btnJSON"})
            QVERIFY2(p.enabled(QLatin1String(name)), name);
        // Releases the reader and waits for it to finish, so the test does not end while it is
        // still reading.
        goOn.release();
        QTRY_VERIFY(!p.page.links()->isLoading());
    }
};

// Builds the test program's main function, which runs every private slot of this class.
QTEST_MAIN(TestLinkLibraryPage)
#include "tst_LinkLibraryPage.moc"
