#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "store/LinkStore.h"

class TestLinkStore : public QObject
{
    Q_OBJECT
private slots:
    void linkLineParts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "News=http://n" << "News" << "http://n";
        QTest::newRow("first = separates") << "A=B=C" << "A" << "B=C";
        QTest::newRow("no =") << "http://x" << "" << "http://x";
        QTest::newRow("empty URL") << "Name=" << "Name" << "";
    }
    void linkLineParts()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QCOMPARE(LinkLine::name(line), name);
        QCOMPARE(LinkLine::url(line), url);
    }

    void validFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("slash and colon") << "a/b:c" << "abc";
        QTest::newRow("all nine") << "\\/:*?\"<>|x" << "x";
        QTest::newRow("others stay") << "a b.c (d)" << "a b.c (d)";
    }
    void validFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(ValidFileName(text), result);
        QCOMPARE(LinkStore::isUsableName(text), text == result && !text.isEmpty());
    }

    void listsLinkFilesOnly()
    {
        TestFolder folder;
        folder.write(QStringLiteral("Link/News.dat"), "a=b\r\n");
        folder.write(QStringLiteral("Link/.Hidden.dat"), "");
        folder.write(QStringLiteral("Link/notes.txt"), "");
        folder.write(QStringLiteral("Link/UPPER.DAT"), "");
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link/Folder.dat"))));
        QStringList names = LinkStore(folder.path()).linkFileNames();
        names.sort();
        QCOMPARE(names, (QStringList{".Hidden", "News", "UPPER"}));
    }

    void findsCategoryFilesWhateverTheirCase()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        folder.writeLines(QStringLiteral("Trash/NEWS.dat"), {"t=1"});
        const LinkStore store(folder.path());
        QCOMPARE(store.readLinks(QStringLiteral("news")), QStringList{"a=1"});
        QCOMPARE(store.readTrash(QStringLiteral("News")), QStringList{"t=1"});
        store.writeLinks(QStringLiteral("news"), {"a=1", "b=2"});
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1", "b=2"}));
        QVERIFY(!folder.exists(QStringLiteral("Link/news.dat")));
    }

    void missingFilesAreEmptyAndFoldersAreCreated()
    {
        TestFolder folder;
        const LinkStore store(folder.path());
        QVERIFY(store.readCategoryList().isEmpty());
        QVERIFY(store.readLinks(QStringLiteral("Work")).isEmpty());
        store.writeTrash(QStringLiteral("Work"), {"x=1"});
        QCOMPARE(folder.readLines(QStringLiteral("Trash/Work.dat")), QStringList{"x=1"});
    }

    void forbiddenNamesNeverBuildAPath()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("secret.dat"), {"s=1"});
        const LinkStore store(folder.path());
        QVERIFY(store.readLinks(QStringLiteral("../secret")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(AppError, store.writeLinks(QStringLiteral("../secret"), {"x=1"}));
        QCOMPARE(folder.readLines(QStringLiteral("secret.dat")), QStringList{"s=1"});
    }

    void noDataFolderWritesNothing()
    {
        const LinkStore store;
        QVERIFY(!store.hasDataFolder());
        store.writeCategoryList({"A"});
        store.writeLinks(QStringLiteral("A"), {"a=1"});
        QVERIFY(!QFileInfo::exists(QStringLiteral("Category.dat")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("Link")));
    }
};

QTEST_GUILESS_MAIN(TestLinkStore)
#include "tst_LinkStore.moc"
