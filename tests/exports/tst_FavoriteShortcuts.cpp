/*
 * Tests FavoriteShortcuts, which writes link lines as .url shortcut files in a folder per
 * category. fileName() builds each name from the link name and a 1-based row. favoritesFolder()
 * picks the target from a setting or the home folder. write() makes the category folder and one
 * file per listed row, stopping at the first failure. userFavoritesFolder() gives and creates
 * Favorites under HOME. TestFolder gives each test a scratch folder, and no GUI is started.
 */
#include "common/TestSupport.h"
#include "exports/FavoriteShortcuts.h"
#include "platform/AppError.h"

#include <QDir>
#include <QTest>

class TestFavoriteShortcuts : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void fileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fileName");
        // clang-format off
        QTest::newRow("forbidden characters dropped") << "a/b:c" << 3 << "abc [3].url";
        QTest::newRow("every forbidden character") << "x\\/:*?\"<>|y" << 12 << "xy [12].url";
        // An empty name still gets the blank before the bracket.
        QTest::newRow("empty name begins with a blank") << "" << 2 << " [2].url";
        // Blanks and dots at either end are not trimmed. " . a. " keeps both blanks, then "
        // [1].url" follows.
        QTest::newRow("blanks and dots kept") << " . a. " << 1 << " . a.  [1].url";
        QTest::newRow("other characters kept") << QStringLiteral("Grüße & [mehr]") << 10
                                               << QStringLiteral("Grüße & [mehr] [10].url");
        // clang-format on
    }
    // clang-format on
    void fileName()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(QString, fileName);
        QCOMPARE(FavoriteShortcuts::fileName(name, row), fileName);
    }

    // clang-format off
    void favoritesFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("folder");
        // clang-format off
        QTest::newRow("no setting: home") << "" << "/home/me" << "/home/me/Favorites";
        // A trailing separator on home is not doubled.
        QTest::newRow("home with separator") << "" << "/home/me/" << "/home/me/Favorites";
        QTest::newRow("setting wins") << "/srv/favs" << "/home/me" << "/srv/favs";
        // A setting of "/" is ignored, and home is used instead.
        QTest::newRow("setting at the root") << "/" << "/home/me" << "/home/me/Favorites";
        // A relative setting is ignored too. The result equals home plus "/Favorites", not the
        // setting resolved somewhere.
        QTest::newRow("relative setting") << "Favorites" << "/home/me" << "/home/me/Favorites";
        // Home at the root gives an empty result, meaning no folder, rather than "/Favorites".
        QTest::newRow("home at the root") << "" << "/" << "";
        QTest::newRow("nothing") << "" << "" << "";
        // clang-format on
    }
    // clang-format on
    void favoritesFolder()
    {
        QFETCH(QString, setting);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        QCOMPARE(FavoriteShortcuts::favoritesFolder(setting, home), folder);
    }

    void writesOneFilePerRow()
    {
        TestFolder folder;
        // Only the Favorites folder exists; write() makes the News folder inside it.
        QVERIFY(QDir().mkpath(folder.file("Favs")));
        const QStringList links{"Same=http://one/", "Same=two.example", "a/b:c=ftp://x?y z", "=empty"};
        // The folder is passed without a trailing separator. Rows 1 to 4 all get written, and
        // "=empty" has an empty name, so its file is " [4].url".
        FavoriteShortcuts::write(folder.path() + "Favs", QStringLiteral("News"), links, {1, 2, 3, 4});
        QCOMPARE(QDir(folder.file("Favs/News")).entryList(QDir::Files, QDir::Name),
                 (QStringList{" [4].url", "Same [1].url", "Same [2].url", "abc [3].url"}));
        // The URL as stored: no scheme, nothing encoded.
        QCOMPARE(folder.read("Favs/News/Same [2].url"),
                 QByteArray("[InternetShortcut]\r\nURL=two.example\r\n"));
        // An ftp scheme, a query and a blank in the URL are all kept as they are. Each line ends
        // in CRLF.
        QCOMPARE(folder.read("Favs/News/abc [3].url"),
                 QByteArray("[InternetShortcut]\r\nURL=ftp://x?y z\r\n"));
        // An empty name still writes the URL that follows the equals sign.
        QCOMPARE(folder.read("Favs/News/ [4].url"), QByteArray("[InternetShortcut]\r\nURL=empty\r\n"));
    }

    // One row, as the button of the current link writes it: the same file as the whole category gives.
    void oneRowReplacesItsFile()
    {
        TestFolder folder;
        // The stale "e [5]" file must be replaced. "gone [9]" matches no written row.
        folder.writeLines("Favs/News/e [5].url", {"old"});
        folder.writeLines("Favs/News/gone [9].url", {"old"});
        const QStringList links{"a=1", "b=2", "c=3", "d=4", "e=5"};
        // The folder has a trailing separator this time. The row list {5} writes only "e".
        FavoriteShortcuts::write(folder.path() + "Favs/", QStringLiteral("News"), links, {5});
        QCOMPARE(folder.readLines("Favs/News/e [5].url"), (QStringList{"[InternetShortcut]", "URL=5"}));
        // Rows not in the list are not written.
        QVERIFY(!folder.exists("Favs/News/a [1].url"));
        // Existing files of other rows are left in place; write() does not clear the folder.
        QVERIFY(folder.exists("Favs/News/gone [9].url"));
    }

    void failingRowKeepsTheEarlierFiles()
    {
        TestFolder folder;
        // A directory standing at "b [2].url" makes the second row fail.
        QVERIFY(QDir().mkpath(folder.file("Favs/News/b [2].url")));
        try {
            FavoriteShortcuts::write(folder.path() + "Favs", QStringLiteral("News"), {"a=1", "b=2", "c=3"},
                                     {1, 2, 3});
            QFAIL("no error");
        } catch (const AppError& error) {
            QVERIFY2(error.message().startsWith("Cannot create file \"" + folder.file("Favs/News/b [2].url")),
                     qPrintable(error.message()));
        }
        // The file written before the failure remains, and row 3 is never tried.
        QVERIFY(folder.exists("Favs/News/a [1].url"));
        QVERIFY(!folder.exists("Favs/News/c [3].url"));
    }

    // A missing Favorites folder is not made here: the first file fails.
    void missingFavoritesFolder()
    {
        TestFolder folder;
        QVERIFY_THROWS_EXCEPTION(
            AppError, FavoriteShortcuts::write(folder.path() + "none", QStringLiteral("News"), {"a=1"}, {1}));
        // The missing folder is not created by the failed write either.
        QVERIFY(!folder.exists("none"));
    }

    // clang-format off
    void categoryThatIsNoFolderName_data()
    {
        QTest::addColumn<QString>("category");
        QTest::newRow("parent") << "..";
        // "." and ".." would name the Favorites folder or its parent, so they are refused like
        // separators and the empty name.
        QTest::newRow("itself") << ".";
        QTest::newRow("slash") << "../x";
        QTest::newRow("empty") << "";
    }
    // clang-format on
    void categoryThatIsNoFolderName()
    {
        QFETCH(QString, category);
        TestFolder folder;
        QVERIFY(QDir().mkpath(folder.file("Favs")));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 FavoriteShortcuts::write(folder.path() + "Favs", category, {"a=1"}, {1}));
        // Nothing besides Favs exists in the scratch folder, and Favs stays empty. The name is
        // refused before anything is made.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Favs"});
        QVERIFY(QDir(folder.file("Favs")).isEmpty());
    }

    void userFolderIsMadeInHome()
    {
        TestFolder folder;
        // HOME is saved by hand and put back right after the call, before the checks run.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", folder.path().toUtf8());
        const QString favorites = FavoriteShortcuts::userFavoritesFolder();
        qputenv("HOME", oldHome);
        QCOMPARE(favorites, folder.file("Favorites"));
        // The Favorites folder exists after the call, not just its path.
        QVERIFY(QFileInfo(favorites).isDir());
    }
};

QTEST_GUILESS_MAIN(TestFavoriteShortcuts)
#include "tst_FavoriteShortcuts.moc"
