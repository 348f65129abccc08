#include "common/OwnLibraryPage.h"
#include "common/PageDriver.h"
#include "platform/Dialogs.h"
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

class TestLinkLibraryPage : public QObject
{
    Q_OBJECT

    struct Page : Controls
    {
        explicit Page(const TestFolder& folder) : Controls(&page)
        {
            page.setStore(LinkStore(folder.path()));
            page.loadCategoryList();
        }
        QListView* lstCat() { return control<QListView>(QStringLiteral("lstCat")); }
        void clickCategory(int row) { lstCat()->setCurrentIndex(lstCat()->model()->index(row, 0)); }
        OwnLibraryPage page;
    };

private slots:
    void loadsCategoryListSortedWithDuplicates()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Work", "news", "Daily", "news"});
        Page p(folder);
        QCOMPARE(p.page.categories(), (QStringList{"Daily", "news", "news", "Work"}));
        QCOMPARE(p.text("TotCat"), QStringLiteral("4"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
        QCOMPARE(p.page.categoryIndex(), -1);
    }

    void missingCategoryListKeepsTheDashes()
    {
        TestFolder folder;
        Page p(folder);
        QVERIFY(p.page.categories().isEmpty());
        QCOMPARE(p.text("TotCat"), QStringLiteral("-"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("-"));
    }

    void showsACategory()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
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
        QCOMPARE(grid->index(1, 0).data().toString(), QString());
        QCOMPARE(grid->index(1, 1).data().toString(), QStringLiteral("http://no-name"));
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
        p.clickCategory(1);
        p.clickCategory(0);
        QCOMPARE(p.page.links()->lineCount(), 0);
        QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
        QCOMPARE(p.text("txtName"), QStringLiteral("a")); // the boxes keep their text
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
        folder.write(QStringLiteral("Link/.Hidden.dat"), "");
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link/Folder.dat"))));
        Page p(folder);
        QTest::mouseClick(child<QPushButton>(&p.page, QStringLiteral("Button21")), Qt::LeftButton);
        QCOMPARE(p.page.categories(), (QStringList{".Hidden", "Extra", "News"}));
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (QStringList{".Hidden", "Extra", "News"}));
        QCOMPARE(p.text("TotCat"), QStringLiteral("3"));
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
        Dialogs::Responder responder;
        Page p(folder);
        p.clickCategory(0);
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
        const LinkGridModel::LoadHook hook(background ? 0 : std::numeric_limits<qsizetype>::max());
        Dialogs::Responder responder;
        Page p(folder);
        p.page.setCurrentRow(0);
        p.setText(QStringLiteral("txtName"), QStringLiteral("before"));
        p.clickCategory(1);
        QCOMPARE(p.page.links()->isLoading(), background);
        if (background) {
            QCOMPARE(p.page.links()->rowCount(), 0);
            QCOMPARE(p.text("txtName"), QStringLiteral("before"));
            QVERIFY(!p.enabled("btnLaunch"));
        }
        p.clickCategory(p.page.findCategory(second));
        QCOMPARE(p.text("txtCat"), second);
        QTRY_VERIFY(!p.page.links()->isLoading());
        QCoreApplication::processEvents();
        if (second == QLatin1String("Bad")) {
            QCOMPARE(responder.errors().size(), 1);
            QVERIFY(responder.errors().first().startsWith(QStringLiteral("Cannot open file \"")));
            QCOMPARE(p.page.links()->rowCount(), 0);
            return;
        }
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
        QTRY_VERIFY(p.page.links()->rowCount() > 10);
        QVERIFY(p.page.links()->isLoading());
        firstLinesShown.release();
        auto* grid = p.control<QTableView>(QStringLiteral("lstLink"));
        grid->setCurrentIndex(grid->model()->index(5, 0));
        QTRY_VERIFY(!p.page.links()->isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(p.page.links()->lineCount(), lines.size());
        QCOMPARE(p.page.currentRow(), 5);
        QCOMPARE(grid->currentIndex().row(), 5);
        QCOMPARE(p.text("txtName"), QStringLiteral("Name 5"));
    }
};

QTEST_MAIN(TestLinkLibraryPage)
#include "tst_LinkLibraryPage.moc"
