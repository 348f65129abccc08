/*
 * Drives the main window's link searcher page through Qt Test, on small link libraries written
 * into a temporary folder. Each test builds a Window fixture, which opens the window on the
 * folder, switches to the searcher page and attaches a model tester to its result model. The
 * search helper types a query, sets the Word Parsing box, starts the search and waits for
 * LinkSearch::ended. Tests then read the grid cells and the count label, press Find Target or GO,
 * and check what the library page, the dialog responder or the shell recorder received.
 */
#include "app/Quorrex_main.h"
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/PageControl.h"
#include "platform/Shell.h"
#include "store/CategoryListModel.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibrary.h"
#include "store/LinkLibraryPage.h"
#include "tools/LinkSearch.h"
#include "tools/LinkSearcherPage.h"
#include "tools/SearchResultModel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

class TestLinkSearcherPage : public QObject
{
    Q_OBJECT

    // The main window on a small library, with the searcher page at hand.
    struct Window
    {
        // The window is built on the folder's path, so library files must be written before a
        // Window is made; after the spdLS click, pageAtStart finds "LSSht" as the active page.
        explicit Window(const TestFolder& folder) : w(nullptr, folder.path())
        {
            page = w.findChild<LinkSearcherPage*>();
            w.spdKVClick(w.findChild<QToolButton*>(QStringLiteral("spdLS")));
            // The tester checks the result model's consistency on each change made during the test
            // and reports any breach as a Qt Test failure.
            tester = std::make_unique<QAbstractItemModelTester>(
                page->results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        }
        std::unique_ptr<QAbstractItemModelTester> tester;
        QLineEdit* LTS() const { return child<QLineEdit>(page, QStringLiteral("LTS")); }
        QTableView* grid() const { return child<QTableView>(page, QStringLiteral("nxRes")); }
        QString count() const { return child<QLabel>(page, QStringLiteral("RN"))->text(); }
        void click(const char* name)
        {
            QTest::mouseClick(child<QPushButton>(page, QLatin1String(name)), Qt::LeftButton);
        }
        QString activePage() const { return w.pages()->activePage()->objectName(); }

        // Types the query and runs a search to its end, by the button or by Enter in the box.
        bool search(const QString& query, bool wordParsing = false, bool byEnter = false)
        {
            // The spy is connected before the query is typed and the search is started, so an end
            // signal that comes after the trigger is counted.
            QSignalSpy ended(page->search(), &LinkSearch::ended);
            LTS()->setText(query);
            // The box is set on every call, so a search never inherits the Word Parsing state left
            // by an earlier one.
            child<QCheckBox>(page, QStringLiteral("chkWP"))->setChecked(wordParsing);
            if (byEnter)
                QTest::keyClick(LTS(), Qt::Key_Return);
            else
                click("btnLS");
            // Runs the event loop for up to 10000 ms until ended arrives, and returns false on
            // timeout, which the callers' QVERIFY turns into a failure.
            return ended.wait(10000);
        }
        QStringList cells(int row) const
        {
            // Reads through the view's own model, so the cells come back as the grid shows them:
            // category, link name, link URL.
            const QAbstractItemModel* m = grid()->model();
            return {m->index(row, 0).data().toString(), m->index(row, 1).data().toString(),
                    m->index(row, 2).data().toString()};
        }

        TQrel w;
        LinkSearcherPage* page = nullptr;
    };

    // Category.dat gives the order the result rows come back in. Each file under Link/ holds
    // name=URL lines; the News line without an equals sign becomes a row with an empty name and
    // the whole line as its URL.
    static void writeLibrary(const TestFolder& folder)
    {
        folder.writeLines(QStringLiteral("Category.dat"), {"Daily", "News", "Work"});
        folder.writeLines(QStringLiteral("Link/Daily.dat"), {"Weather=http://w"});
        folder.writeLines(QStringLiteral("Link/News.dat"),
                          {"Alpha=http://a", "Daily News=news.example.org", "no name at all news"});
        folder.writeLines(QStringLiteral("Link/Work.dat"), {"Newsletter=ftp.example.org"});
    }

private slots:
    void pageAtStart()
    {
        TestFolder folder;
        Window win(folder);
        QCOMPARE(win.activePage(), QStringLiteral("LSSht"));
        QCOMPARE(child<QLabel>(win.page, QStringLiteral("Label7"))->text(),
                 QStringLiteral("&Link to Search :"));
        QCOMPARE(child<QPushButton>(win.page, QStringLiteral("btnLS"))->text(), QStringLiteral("Sear&ch"));
        QCOMPARE(child<QCheckBox>(win.page, QStringLiteral("chkWP"))->text(),
                 QStringLiteral("Word &Parsing"));
        QVERIFY(!child<QCheckBox>(win.page, QStringLiteral("chkWP"))->isChecked());
        QCOMPARE(child<QPushButton>(win.page, QStringLiteral("FTarget"))->text(),
                 QStringLiteral("Find &Target"));
        QCOMPARE(child<QPushButton>(win.page, QStringLiteral("Button3"))->text(), QStringLiteral("&GO"));
        // The count label puts the row count in brackets with blanks, here "[ 0 ]" for the empty
        // grid.
        QCOMPARE(win.count(), QStringLiteral("[ 0 ]"));
        QTableView* grid = win.grid();
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        const QStringList titles = {"Category", "Link Name", "Link URL"};
        const int widths[] = {190, 190, 330};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), titles.at(c));
            if (c < 2)
                QCOMPARE(grid->horizontalHeader()->sectionSize(c), widths[c]);
        }
    }

    void searchesEveryCategoryInListOrder()
    {
        TestFolder folder;
        writeLibrary(folder);
        Window win(folder);
        // The match ignores letter case: "NEWS" finds two lines in News and "Newsletter" in Work,
        // while Daily's only line has no match, so three rows come back in category order.
        QVERIFY(win.search(QStringLiteral("NEWS")));
        QCOMPARE(win.grid()->model()->rowCount(), 3);
        QCOMPARE(win.cells(0), (QStringList{"News", "Daily News", "news.example.org"}));
        QCOMPARE(win.cells(1), (QStringList{"News", "", "no name at all news"}));
        QCOMPARE(win.cells(2), (QStringList{"Work", "Newsletter", "ftp.example.org"}));
        QCOMPARE(win.count(), QStringLiteral("[ 3 ]"));

        // Word Parsing, started by Enter.
        QVERIFY(win.search(QStringLiteral("news daily"), true, true));
        // Of the three lines that matched "news", only "Daily News=news.example.org" also holds
        // "daily", and it comes back although the words are typed in the other order.
        QCOMPARE(win.grid()->model()->rowCount(), 1);
        QCOMPARE(win.count(), QStringLiteral("[ 1 ]"));

        // Esc empties the box and keeps the results.
        QTest::keyClick(win.LTS(), Qt::Key_Escape);
        QVERIFY(win.LTS()->text().isEmpty());
        QCOMPARE(win.grid()->model()->rowCount(), 1);
        QCOMPARE(win.count(), QStringLiteral("[ 1 ]"));

        // Results stay while the user looks at other pages.
        win.w.spdKVClick(win.w.findChild<QToolButton*>(QStringLiteral("spdKV")));
        // Picking and clicking a category on the library page leaves the searcher's rows as they
        // were.
        win.w.library()->selectCategory(0);
        win.w.library()->lstCatClick();
        QCOMPARE(win.grid()->model()->rowCount(), 1);
    }

    // clang-format off
    void emptyQueryClearsTheResults_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("button") << false;
        QTest::newRow("Enter") << true;
    }
    // clang-format on

    void emptyQueryClearsTheResults()
    {
        QFETCH(bool, byEnter);
        TestFolder folder;
        writeLibrary(folder);
        Window win(folder);
        QVERIFY(win.search(QStringLiteral("http")));
        QCOMPARE(win.count(), QStringLiteral("[ 2 ]"));
        // Collects any dialog the empty search raises; shown() stays empty, so the rows are
        // cleared without a message.
        Dialogs::Responder responder;
        // An empty query still ends with the ended signal, so wait succeeds, and it empties both
        // the grid and the count, by button and by Enter alike.
        QVERIFY(win.search(QString(), false, byEnter));
        QCOMPARE(win.grid()->model()->rowCount(), 0);
        QCOMPARE(win.count(), QStringLiteral("[ 0 ]"));
        QVERIFY(responder.shown().isEmpty());
    }

    // A folder where a link file should be is no link file, as a missing one; a file that cannot be read
    // ends the search, which keeps its rows and counts nothing.
    // clang-format off
    void linkFileThatIsNoFileOrUnreadable_data()
    {
        QTest::addColumn<QString>("target"); // what Work.dat is instead: empty for a folder
        QTest::addColumn<QString>("count");
        // "a" matches Weather, Alpha, Daily News and the unnamed News line, four rows;
        // "Newsletter=ftp.example.org" would be a fifth, so neither case gets a row from Work.
        QTest::newRow("folder: searched on") << QString() << "[ 4 ]";
        QTest::newRow("unreadable file: search ends") << "/proc/self/mem"
                                                      << "[ 0 ]";
    }
    // clang-format on
    void linkFileThatIsNoFileOrUnreadable()
    {
        QFETCH(QString, target);
        QFETCH(QString, count);
        TestFolder folder;
        writeLibrary(folder);
        const QString work = folder.file(QStringLiteral("Link/Work.dat"));
        // Work.dat is removed first so that a folder or a symbolic link can take its path.
        QVERIFY(QFile::remove(work));
        if (target.isEmpty())
            QVERIFY(QDir().mkpath(work));
        else if (!QFileInfo(target).isFile() || !QFile::link(target, work))
            QSKIP("no /proc here");
        Window win(folder);
        Dialogs::Responder responder;
        QVERIFY(win.search(QStringLiteral("a")));
        // The same four rows in both cases show that Daily and News were searched before Work was
        // reached; only the count differs.
        QCOMPARE(win.grid()->model()->rowCount(), 4);
        QCOMPARE(win.count(), count);
        QVERIFY(responder.shown().isEmpty());
    }

    // clang-format off
    void findTarget_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("newsAfter");
        QTest::addColumn<bool>("dropCategory");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("error");

        // The News file as writeLibrary writes it, so the lines in the library match the rows the
        // search found.
        const QStringList same = {"Alpha=http://a", "Daily News=news.example.org", "no name at all news"};
        // Result row 0 is "Daily News", the second line of News.dat, so the library selects row 1
        // and shows that name.
        QTest::newRow("found") << 0 << same << false << "KVSht" << 1 << "Daily News" << false;
        // Result row 1 is the line without '=', third in the file, so the library selects row 2
        // with an empty name field.
        QTest::newRow("line without equals sign") << 1 << same << false << "KVSht" << 2 << "" << false;
        // After the rewrite the target sits at row 2 and differs only in case; it is still found
        // there and the name shows as now written.
        QTest::newRow("changed only in letter case")
            << 0 << QStringList{"Alpha=http://a", "Aaa=x", "DAILY NEWS=NEWS.example.org"} << false << "KVSht" << 2
            << "DAILY NEWS" << false;
        // With Daily News gone, the page still switches to the library, row 0 is selected and one
        // error says the link was moved or removed.
        QTest::newRow("moved away") << 0 << QStringList{"Alpha=http://a"} << false << "KVSht" << 0 << "Alpha"
                                    << true;
        // The category is removed from the library model, and the searcher page stays in front
        // with no error.
        QTest::newRow("category gone") << 0 << same << true << "LSSht" << -1 << "" << false;
        QTest::newRow("no row selected") << -1 << same << false << "LSSht" << -1 << "" << false;
    }
    // clang-format on

    void findTarget()
    {
        QFETCH(int, row);
        QFETCH(QStringList, newsAfter);
        QFETCH(bool, dropCategory);
        QFETCH(QString, page);
        QFETCH(int, current);
        QFETCH(QString, name);
        QFETCH(bool, error);

        TestFolder folder;
        writeLibrary(folder);
        Window win(folder);
        QVERIFY(win.search(QStringLiteral("news"), true));
        // News.dat is rewritten after the search, so Find Target locates the link in the file as
        // it now stands; the library's lines are compared with newsAfter below.
        folder.writeLines(QStringLiteral("Link/News.dat"), newsAfter);
        LinkLibraryPage* library = win.w.library();
        if (dropCategory)
            win.w.linkLibrary().model()->removeAt(library->findCategory(QStringLiteral("news")));
        if (row >= 0)
            win.grid()->selectRow(row);

        Dialogs::Responder responder;
        win.click("FTarget");
        QCOMPARE(win.activePage(), page);
        if (page == QLatin1String("KVSht")) {
            QVERIFY(win.w.findChild<QToolButton*>(QStringLiteral("spdKV"))->isChecked());
            QCOMPARE(library->currentCategory(), QStringLiteral("News"));
            QCOMPARE(library->links()->lines(), newsAfter);
            QCOMPARE(library->currentRow(), current);
            QCOMPARE(library->findChild<QLineEdit*>(QStringLiteral("txtName"))->text(), name);
        }
        // Only the moved-away row expects a message; every other row expects errors() to stay
        // empty.
        QCOMPARE(responder.errors(),
                 error ? QStringList{"Target not Found.\nLink has been moved/removed !"} : QStringList{});
    }

    // clang-format off
    void openResult_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("address");

        QTest::newRow("bare host") << "Go=www.example.org" << "http://www.example.org";
        QTest::newRow("ftp host") << "Go=FTP.example.org" << "ftp://FTP.example.org";
        QTest::newRow("https in capitals") << "Go=HTTPS://example.org" << "HTTPS://example.org";
        QTest::newRow("mail") << "Go=mailto:a@b" << "mailto:a@b";
        QTest::newRow("line without equals sign") << "Go example.org" << "http://Go example.org";
        QTest::newRow("empty URL opens nothing") << "Go=" << "";
    }
    // clang-format on

    void openResult()
    {
        QFETCH(QString, line);
        QFETCH(QString, address);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A"});
        folder.writeLines(QStringLiteral("Link/A.dat"), {line});
        Window win(folder);
        QVERIFY(win.search(QStringLiteral("go")));
        // An empty address means nothing is opened, so the expected list is empty rather than
        // holding an empty string.
        const QStringList expected = address.isEmpty() ? QStringList{} : QStringList{address};

        // Records what the page hands to the shell instead of opening it.
        Shell::Recorder shell;
        win.click("Button3");
        QVERIFY(shell.opened().isEmpty()); // nothing selected yet
        win.grid()->selectRow(0);
        win.click("Button3");
        // addresses() is compared as a whole list, so exactly one address must be opened by this
        // click.
        QCOMPARE(shell.addresses(), expected);
        if (!address.isEmpty())
            QCOMPARE(shell.opened().first().showMode, 5);

        // A double click on the row does the same.
        shell.clear();
        // Mouse events need a shown, exposed window so that the viewport has real geometry for
        // visualRect.
        win.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win.w));
        QTableView* grid = win.grid();
        // The point is the centre of row 0's name cell.
        const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
        // The view acts on a double click only on the row that the first click pressed.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(shell.addresses(), expected);
    }
};

QTEST_MAIN(TestLinkSearcherPage)
#include "tst_LinkSearcherPage.moc"
