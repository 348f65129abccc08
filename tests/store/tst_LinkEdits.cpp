/*
 * Tests of the link-edit helpers and the profile-string edits, each on a fresh TestFolder.
 * Settings::takeOut and putIn remove or insert one character of a string at an index.
 * profileTakeOut and profilePutBack do that to every P value of the Profile section, so the flags
 * that line up with categories move along with them. The file tests then check what each LinkEdits
 * call leaves in the Link and Trash folders, and that calls which fail throw AppError and change
 * no file.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "store/LinkEdits.h"
#include "store/Settings.h"

class TestLinkEdits : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void profileEdits_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("takenOut");
        QTest::addColumn<QString>("putIn");
        QTest::newRow("middle") << "xyz" << 1 << "xz" << "x0yz";
        QTest::newRow("first") << "xyz" << 0 << "yz" << "0xyz";
        QTest::newRow("last") << "xyz" << 2 << "xy" << "xy0z";
        // An index equal to the length removes nothing, and putIn appends there. Past the length
        // ("xy", 5), takeOut leaves the value as it is and putIn still appends rather than
        // padding.
        QTest::newRow("just past the end") << "xyz" << 3 << "xyz" << "xyz0";
        QTest::newRow("shorter than the index") << "xy" << 5 << "xy" << "xy0";
        QTest::newRow("empty") << "" << 0 << "" << "0";
    }
    // clang-format on
    void profileEdits()
    {
        QFETCH(QString, value);
        QFETCH(int, index);
        QFETCH(QString, takenOut);
        QFETCH(QString, putIn);
        QCOMPARE(Settings::takeOut(value, index), takenOut);
        QCOMPARE(Settings::putIn(value, index, QLatin1Char('0')), putIn);
    }

    // Categories A, B, C; renaming A to D moves its flag from the first to the last place.
    void profileFlagsFollowARename()
    {
        TestFolder folder;
        folder.write(QStringLiteral("Quorrex.ini"),
                     "[Profile]\r\nP1=xyz\r\nP2=q\r\n[Browser]\r\nB=c:\\x\r\n");
        IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        // takeOut at 0 turns P1 "xyz" into "yz" and P2 "q" into "". The returned flags keep the x
        // and the q.
        const Settings::ProfileFlags flags = Settings::profileTakeOut(ini, 0);
        QCOMPARE(ini.readString(Settings::kProfile, QStringLiteral("P1")), QStringLiteral("yz"));
        QCOMPARE(ini.readString(Settings::kProfile, QStringLiteral("P2")), QString());
        // Putting back at 2 inserts x after "yz", giving "yzx". P2 is empty, shorter than 2, so
        // its q is appended.
        Settings::profilePutBack(ini, 2, flags);
        QCOMPARE(ini.readString(Settings::kProfile, QStringLiteral("P1")), QStringLiteral("yzx"));
        // A value shorter than the new place gets its flag appended.
        QCOMPARE(ini.readString(Settings::kProfile, QStringLiteral("P2")), QStringLiteral("q"));
        // Sections other than Profile are rewritten unchanged.
        QVERIFY(folder.read(QStringLiteral("Quorrex.ini")).contains("B=c:\\x"));

        // A flag that the value is too short to hold is not invented.
        IniFile again(folder.file(QStringLiteral("Quorrex.ini")));
        // Index 7 is beyond "yzx", so nothing is taken out, and putting that empty result back at
        // 0 adds no character.
        Settings::profilePutBack(again, 0, Settings::profileTakeOut(again, 7));
        QCOMPARE(again.readString(Settings::kProfile, QStringLiteral("P1")), QStringLiteral("yzx"));
    }

    // clang-format off
    void completeDomain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("bare word") << "example" << "http://www.example.com/";
        QTest::newRow("already complete") << "http://www.example.com/" << "http://www.example.com/";
        QTest::newRow("capital scheme") << "HTTP://Example" << "HTTP://Example";
        QTest::newRow("secure address is completed too") << "https://a" << "http://www.https://a.com/";
    }
    // clang-format on
    void completeDomain()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(LinkEdits::completeDomain(text, QStringLiteral(".com/")), result);
    }

    // clang-format off
    void preselectTarget_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("index");
        // A remembered name is matched regardless of case. An empty one picks the first category.
        // A name not in the list, or an empty list, gives -1.
        QTest::newRow("nothing remembered: first") << QStringList{"Daily", "News"} << "" << 0;
        QTest::newRow("remembered, other case") << QStringList{"Daily", "News"} << "news" << 1;
        QTest::newRow("remembered but gone") << QStringList{"Daily", "News"} << "Sport" << -1;
        QTest::newRow("no categories") << QStringList{} << "" << -1;
    }
    // clang-format on
    void preselectTarget()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, remembered);
        QFETCH(int, index);
        QCOMPARE(LinkEdits::preselectTarget(names, remembered), index);
    }

    void trashMergesSortedKeepingDuplicates()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"z=1", "b=1", "A=1"});
        const LinkStore store(folder.path());
        // The trash keeps both copies of b=1 and ends up in sorted order, whatever order the old
        // file and the new links had.
        LinkEdits::addToTrash(store, QStringLiteral("News"), {"b=1", "c=1"});
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")),
                 (QStringList{"A=1", "b=1", "b=1", "c=1", "z=1"}));
    }

    void trashCategory()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"b=2", "a=1"});
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"b=2"});
        const LinkStore store(folder.path());
        // The category's links join its trash in sorted order, duplicates kept, and then the link
        // file is deleted.
        LinkEdits::trashCategory(store, QStringLiteral("News"));
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), (QStringList{"a=1", "b=2", "b=2"}));
        QVERIFY(!folder.exists(QStringLiteral("Link/News.dat")));

        // No link file: no trash file either.
        LinkEdits::trashCategory(store, QStringLiteral("Empty"));
        QVERIFY(!folder.exists(QStringLiteral("Trash/Empty.dat")));
    }

    // The trash cannot take the links (a folder stands where its file goes): the link file stays.
    void trashCategoryKeepsLinksWhenTheTrashFails()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Trash/News.dat"))));
        const LinkStore store(folder.path());
        // The trash is written before the link file is removed. Because that write fails, the
        // links survive in Link/News.dat.
        QVERIFY_THROWS_EXCEPTION(AppError, LinkEdits::trashCategory(store, QStringLiteral("News")));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), QStringList{"a=1"});
    }

    void renameLinkFile()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/news.dat"), {"a=1"});
        const LinkStore store(folder.path());
        // A rename that only changes letter case still leaves a single file, with the new
        // spelling.
        LinkEdits::renameLinkFile(store, QStringLiteral("news"), QStringLiteral("News"));
        QCOMPARE(QDir(folder.file(QStringLiteral("Link"))).entryList(QDir::Files), QStringList{"News.dat"});
        LinkEdits::renameLinkFile(store, QStringLiteral("News"), QStringLiteral("Daily"));
        QCOMPARE(QDir(folder.file(QStringLiteral("Link"))).entryList(QDir::Files), QStringList{"Daily.dat"});
        QCOMPARE(folder.readLines(QStringLiteral("Link/Daily.dat")), QStringList{"a=1"});
        // Nothing to rename.
        LinkEdits::renameLinkFile(store, QStringLiteral("Never"), QStringLiteral("Other"));
        QVERIFY(!folder.exists(QStringLiteral("Link/Other.dat")));
    }

    // A file of the new name that is not listed would be replaced by the rename.
    void renameOntoAnUnlistedFileIsRefused()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        folder.writeLines(QStringLiteral("Link/stray.dat"), {"s=1"});
        const LinkStore store(folder.path());
        // The unlisted stray.dat matches "Stray" regardless of case. The rename throws and leaves
        // both files untouched.
        QVERIFY_THROWS_EXCEPTION(
            AppError, LinkEdits::renameLinkFile(store, QStringLiteral("News"), QStringLiteral("Stray")));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), QStringList{"n=1"});
        QCOMPARE(folder.readLines(QStringLiteral("Link/stray.dat")), QStringList{"s=1"});
    }

    void appendAndRemoveLinks()
    {
        TestFolder folder;
        const LinkStore store(folder.path());
        // appendLink creates the file when none exists and keeps lines in the order they were
        // added, with no sorting.
        LinkEdits::appendLink(store, QStringLiteral("New"), QStringLiteral("z=1"));
        LinkEdits::appendLink(store, QStringLiteral("New"), QStringLiteral("a=1"));
        LinkEdits::appendLink(store, QStringLiteral("New"), QStringLiteral("A=1"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/New.dat")), (QStringList{"z=1", "a=1", "A=1"}));
        // Asking to remove A=1 removes a=1, the first line that differs from it only in case. The
        // later, exact A=1 stays.
        QVERIFY(LinkEdits::removeLink(store, QStringLiteral("New"), QStringLiteral("A=1")));
        QCOMPARE(folder.readLines(QStringLiteral("Link/New.dat")), (QStringList{"z=1", "A=1"}));
        // When no line matches, removeLink returns false and the file is left as it was.
        QVERIFY(
            !LinkEdits::removeLink(store, QStringLiteral("New"), QStringLiteral("=a line without equals")));
        QCOMPARE(folder.readLines(QStringLiteral("Link/New.dat")), (QStringList{"z=1", "A=1"}));
    }
};

QTEST_GUILESS_MAIN(TestLinkEdits)
#include "tst_LinkEdits.moc"
