/*
 * Drives LinkLibrary directly on a temporary folder and checks what each command leaves on disk:
 * Category.dat, the files under Link and Trash, and value P of the Profile section in Quorrex.ini.
 * P holds one flag character per category in list order, so every add, remove and rename must
 * insert, drop or move one character. Fixture seeds three categories with the flags abc and an
 * unsorted News link file, then loads the list. A QAbstractItemModelTester watches the library's
 * model through every step. Other slots cover name checks, the list read ahead of setDataFolder,
 * and a library with no data folder.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "store/CategoryListModel.h"
#include "store/LinkLibrary.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// The library's file steps without any widget: what each command leaves in Category.dat, the link and
// trash files and the Profile flags.
class TestLinkLibrary : public QObject
{
    Q_OBJECT

    static QString profile(const TestFolder& folder)
    {
        // Reads the flag string that the slots compare after each command.
        return IniFile(folder.file(QStringLiteral("Quorrex.ini")))
            .readString(QStringLiteral("Profile"), QStringLiteral("P"));
    }

    // A library on a folder holding three categories with the flags "abc".
    struct Fixture
    {
        Fixture()
        {
            folder.writeLines(QStringLiteral("Category.dat"), {"Daily", "News", "Work"});
            // Left unsorted on purpose: a trash write shows up as sorted (a=1, b=2), while a
            // rename keeps the order (b=2, a=1).
            folder.writeLines(QStringLiteral("Link/News.dat"), {"b=2", "a=1"});
            // One flag per category in list order: a for Daily, b for News, c for Work.
            folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=abc\r\n");
            library.setDataFolder(folder.path());
            // setDataFolder must come first, since loadCategoryList reads Category.dat from that
            // folder.
            library.loadCategoryList();
        }
        TestFolder folder;
        LinkLibrary library;
        // Declared after library, so the model exists when the tester attaches, and the tester is
        // destroyed first. QtTest mode turns any broken model rule into a test failure.
        QAbstractItemModelTester tester{library.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};
    };

private slots:
    // clang-format off
    void checkName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("self");
        QTest::addColumn<int>("problem");
        // NameProblem values are stored as int, so the table column is a plain int.
        const int none = int(LinkLibrary::NameProblem::None);
        const int forbidden = int(LinkLibrary::NameProblem::Forbidden);
        const int taken = int(LinkLibrary::NameProblem::Taken);
        // clang-format off
        QTest::newRow("new")                  << "Games" << -1 << none;
        // Names compare without letter case, and self is -1 when no category is being renamed, so
        // news is taken by News.
        QTest::newRow("same name other case") << "news"  << -1 << taken;
        // self is News's own index 1, so its own name in another case is no conflict.
        QTest::newRow("its own name")         << "news"  <<  1 << none;
        QTest::newRow("another's name")       << "work"  <<  1 << taken;
        QTest::newRow("slash")                << "a/b"   << -1 << forbidden;
        QTest::newRow("empty")                << ""      << -1 << forbidden;
        // A name holding a line break would become two lines of Category.dat.
        QTest::newRow("line break")           << "News\r\n[Profile]" << -1 << forbidden;
        QTest::newRow("tab")                  << "a\tb"  << -1 << forbidden;
        // clang-format on
    }
    // clang-format on
    void checkName()
    {
        QFETCH(QString, name);
        QFETCH(int, self);
        QFETCH(int, problem);
        Fixture f;
        QCOMPARE(int(f.library.checkName(name, self)), problem);
    }

    void addCategoryKeepsFlagsAligned()
    {
        Fixture f;
        QSignalSpy changed(&f.library, &LinkLibrary::categoriesChanged);
        // The returned value is the sorted index: Games falls between Daily and News, at index 1.
        QCOMPARE(f.library.addCategory(QStringLiteral("Games")), 1);
        QCOMPARE(f.folder.readLines(QStringLiteral("Category.dat")),
                 (QStringList{"Daily", "Games", "News", "Work"}));
        // A 0 flag goes in at that same index, so abc becomes a0bc.
        QCOMPARE(profile(f.folder), QStringLiteral("a0bc"));
        QCOMPARE(changed.size(), 1);
    }

    // A tool's category: Category.dat as it stands on disk gets the name at its end.
    void appendCategoryWritesLinksAndAppends()
    {
        Fixture f;
        f.folder.writeLines(QStringLiteral("Category.dat"), {"Work", "Daily", "News"});
        // The list in memory sorts "(" before letters, so the returned index is 0, while
        // Category.dat keeps its on-disk order and gets the name appended.
        QCOMPARE(f.library.appendCategory(QStringLiteral("(01-01-2026 10.00.00)"), {"0=http://a/"}), 0);
        QCOMPARE(f.folder.readLines(QStringLiteral("Category.dat")),
                 (QStringList{"Work", "Daily", "News", "(01-01-2026 10.00.00)"}));
        QCOMPARE(f.folder.readLines(QStringLiteral("Link/(01-01-2026 10.00.00).dat")),
                 QStringList{"0=http://a/"});
        QCOMPARE(f.library.categories().first(), QStringLiteral("(01-01-2026 10.00.00)"));
        // The flag string follows the in-memory index 0, so the 0 goes in front: 0abc.
        QCOMPARE(profile(f.folder), QStringLiteral("0abc"));
    }

    void removeCategoryTrashesFirst()
    {
        Fixture f;
        f.library.removeCategory(1);
        // The trash copy is written sorted: the link file's b=2, a=1 arrives as a=1, b=2.
        QCOMPARE(f.folder.readLines(QStringLiteral("Trash/News.dat")), (QStringList{"a=1", "b=2"}));
        QVERIFY(!f.folder.exists(QStringLiteral("Link/News.dat")));
        QCOMPARE(f.folder.readLines(QStringLiteral("Category.dat")), (QStringList{"Daily", "Work"}));
        // News's flag b is dropped, leaving ac.
        QCOMPARE(profile(f.folder), QStringLiteral("ac"));
    }

    // The trash cannot take the links: nothing else changes.
    void removeCategoryStopsWhenTheTrashFails()
    {
        Fixture f;
        // A folder standing at the trash file's path makes writing that file fail.
        QVERIFY(QDir().mkpath(f.folder.file(QStringLiteral("Trash/News.dat"))));
        // The link file, the count and the flags are all unchanged afterwards, which shows the
        // trash write comes before every other step.
        QVERIFY_THROWS_EXCEPTION(AppError, f.library.removeCategory(1));
        QCOMPARE(f.folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"b=2", "a=1"}));
        QCOMPARE(f.library.count(), 3);
        QCOMPARE(profile(f.folder), QStringLiteral("abc"));
    }

    void renameCategoryMovesFileEntryAndFlag()
    {
        Fixture f;
        // The returned index is the new sorted place: Daily, Work, Zoo puts Zoo at 2.
        QCOMPARE(f.library.renameCategory(1, QStringLiteral("Zoo")), 2);
        QCOMPARE(f.folder.readLines(QStringLiteral("Link/Zoo.dat")), (QStringList{"b=2", "a=1"}));
        QCOMPARE(f.folder.readLines(QStringLiteral("Category.dat")), (QStringList{"Daily", "Work", "Zoo"}));
        // The flag b moves with the category to the end: abc becomes acb.
        QCOMPARE(profile(f.folder), QStringLiteral("acb"));
    }

    void renameOntoAnUnlistedFileIsRefused()
    {
        Fixture f;
        // A link file that Category.dat does not list: the rename must not overwrite it.
        f.folder.writeLines(QStringLiteral("Link/Zoo.dat"), {"z=1"});
        QVERIFY_THROWS_EXCEPTION(AppError, f.library.renameCategory(1, QStringLiteral("Zoo")));
        QCOMPARE(f.folder.readLines(QStringLiteral("Link/Zoo.dat")), QStringList{"z=1"});
        QCOMPARE(f.library.categories(), (QStringList{"Daily", "News", "Work"}));
    }

    void relistFollowsTheLinkFolder()
    {
        Fixture f;
        // relist rebuilds the list from the .dat files in Link. Daily and Work have no file and
        // drop out, and games comes in.
        f.folder.writeLines(QStringLiteral("Link/games.dat"), {});
        f.library.relist();
        f.library.saveCategoryList();
        // games sorts before News, so the order ignores letter case.
        QCOMPARE(f.folder.readLines(QStringLiteral("Category.dat")), (QStringList{"games", "News"}));
    }

    void linkSteps()
    {
        Fixture f;
        // Sorting ignores case: B=2 lands between a=1 and c=3. The sorted lines are returned and
        // also written.
        QCOMPARE(f.library.sortAndSave(QStringLiteral("News"), {"c=3", "B=2", "a=1"}),
                 (QStringList{"a=1", "B=2", "c=3"}));
        QCOMPARE(f.folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1", "B=2", "c=3"}));
        // With no Trash/News.dat yet, the result is just the given lines sorted.
        QCOMPARE(f.library.trashLinks(QStringLiteral("News"), {"z=9", "a=1"}), (QStringList{"a=1", "z=9"}));
        // appendLink creates Work.dat when it does not exist.
        f.library.appendLink(QStringLiteral("Work"), QStringLiteral("w=1"));
        QCOMPARE(f.folder.readLines(QStringLiteral("Link/Work.dat")), QStringList{"w=1"});
        // The category name matches without case, and the result is true only when the line was
        // found and removed.
        QVERIFY(f.library.removeLink(QStringLiteral("news"), QStringLiteral("b=2")));
        QVERIFY(!f.library.removeLink(QStringLiteral("News"), QStringLiteral("gone=1")));
        QCOMPARE(f.folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1", "c=3"}));
        // Stores the Copy To and Move To targets as Copy and Move under section CM2.
        f.library.writeTargets(QStringLiteral("Work"), QStringLiteral("News"));
        const IniFile ini(f.folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Copy")), QStringLiteral("Work"));
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Move")), QStringLiteral("News"));
    }

    // The list read while the window is built stands only while Category.dat is the file that was read;
    // a file changed, removed or created in the meantime is what the list shows.
    void prefetchedListFollowsTheFile_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("listed");
        const QStringList none{QStringLiteral("<none>")};
        // clang-format off
        QTest::newRow("unchanged")      << QStringList{"Work", "daily", "News"} << QStringList{}
                                        << QStringList{"daily", "News", "Work"};
        QTest::newRow("rewritten")      << QStringList{"Work", "daily"} << QStringList{"Games", "Art", "Zoo"}
                                        << QStringList{"Art", "Games", "Zoo"};
        // Same line count and same byte length as the first file, so only the content tells the
        // two apart.
        QTest::newRow("same size")      << QStringList{"Work", "Nows"} << QStringList{"Zork", "Mews"}
                                        << QStringList{"Mews", "Zork"};
        // A file removed after the early read gives an empty list.
        QTest::newRow("removed")        << QStringList{"Work", "daily"} << none << QStringList{};
        QTest::newRow("created after")  << none << QStringList{"b", "a"} << QStringList{"a", "b"};
        // clang-format on
    }
    void prefetchedListFollowsTheFile()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, listed);
        const QStringList none{QStringLiteral("<none>")};
        TestFolder folder;
        if (before != none)
            folder.writeLines(QStringLiteral("Category.dat"), before);
        LinkLibrary library;
        // The read ahead starts before any data folder is set; setDataFolder and loadCategoryList
        // below are the normal path, whose result must reflect the file as it is now.
        library.prefetchCategoryList(folder.path());
        // Time for the early read to end; a later end only makes the file it reads the current one.
        QTest::qSleep(150);
        if (after == none)
            QVERIFY(QFile::remove(folder.file(QStringLiteral("Category.dat"))));
        else if (!after.isEmpty())
            folder.writeLines(QStringLiteral("Category.dat"), after);
        library.setDataFolder(folder.path());
        library.loadCategoryList();
        // The expected lists are sorted without letter case, whatever order the file holds.
        QCOMPARE(library.categories(), listed);
    }

    // Without a data folder nothing is written anywhere.
    void noDataFolderWritesNothing()
    {
        // No setDataFolder call, so every command below runs with no folder.
        LinkLibrary library;
        library.relist();
        library.saveCategoryList();
        library.writeTargets(QStringLiteral("a"), QStringLiteral("b"));
        QCOMPARE(library.count(), 0);
        // Checked in the working directory, where a bare file name would land.
        QVERIFY(!QFileInfo::exists(QStringLiteral("Category.dat")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("Quorrex.ini")));
    }
};

// A core application without widgets is enough for the library alone.
QTEST_GUILESS_MAIN(TestLinkLibrary)
#include "tst_LinkLibrary.moc"
