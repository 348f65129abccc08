/*
 * Drives the category export buttons end to end against a scratch folder: the HTML page button,
 * the two Favorites shortcut buttons and the external editor button. Shell::Recorder,
 * Dialogs::Responder and Progress::Watcher capture open requests, error messages and progress
 * updates, so each test can check those effects after the button call returns. Tests that expect
 * an error wrap the call in runGuarded and then read the message from the responder. useVariable
 * points HOME or VISUAL at the scratch folder for one test and restores the earlier state when its
 * guard is destroyed.
 */
#include "common/EditorDesktop.h"
#include "exports/CategoryExportActions.h"
#include "exports/CategoryPage.h"
#include "exports/LibraryHost.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Progress.h"
#include "platform/Shell.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Sets an environment variable for one test.
auto useVariable(const char* name, const QByteArray& value)
{
    // Both the set flag and the old value are read before qputenv, so the guard can tell an unset
    // variable from one set to an empty value and restore the right state.
    const bool wasSet = qEnvironmentVariableIsSet(name);
    const QByteArray old = qgetenv(name);
    qputenv(name, value);
    // The guard is returned by value. The caller must keep it in a named local, as `home` and
    // `editor` do. A discarded temporary would run at once and restore the variable before the
    // test uses it.
    return qScopeGuard([name, wasSet, old] {
        if (wasSet)
            qputenv(name, old);
        else
            qunsetenv(name);
    });
}

// Five name=URL lines. Two share the name Same, so their shortcut files can only differ by row
// number. The fourth name holds characters that are dropped from file names. The URLs come both
// with and without a scheme.
const QStringList kNews{"Daily=daily.example", "Same=http://one.example/", "Same=two.example",
                        "a/b:c=ftp.example.org", "Fifth=http://five.example/"};

} // namespace

class TestCategoryExportActions : public QObject
{
    Q_OBJECT

private slots:
    void pageIsWrittenAndOpened()
    {
        TestFolder folder;
        // The old page has more lines than the new one. Comparing every line afterwards therefore
        // shows the file was replaced as a whole, not just overwritten from its start.
        folder.writeLines("News.html", {"old page", "longer than the new one", "by far", "x", "x", "x", "x",
                                        "x", "x", "x", "x", "x", "x", "x", "x", "x", "x"});
        Shell::Recorder shell;
        Dialogs::Responder responder;
        // Errors raised inside the guarded call reach the responder, so an empty error list means
        // the write and the open both went through.
        runGuarded([&] { CategoryExportActions::btnHTMLClick(LinkStore(folder.path()), "News", kNews); });
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        QCOMPARE(folder.readLines("News.html"), CategoryPage::lines("News", kNews));
        // Exactly one open request is expected, and it names the written page file itself.
        QCOMPARE(shell.opened().size(), 1);
        QCOMPARE(shell.opened().first().address, folder.file("News.html"));
        QCOMPARE(shell.opened().first().showMode, 5);
    }

    // clang-format off
    void pageNeedsCategoryAndLinks_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("lines");
        // A category name is required even when links exist.
        QTest::newRow("no category") << "" << QStringList{"a=b"};
        // A named category with no links is refused as well.
        QTest::newRow("no links") << "News" << QStringList{};
    }
    // clang-format on
    void pageNeedsCategoryAndLinks()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, lines);
        TestFolder folder;
        Shell::Recorder shell;
        // No runGuarded and no responder here: these inputs must not raise an error at all, only
        // do nothing.
        CategoryExportActions::btnHTMLClick(LinkStore(folder.path()), category, lines);
        QVERIFY(shell.opened().isEmpty());
        // The folder staying empty shows that not even an empty page file was created.
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void unwritablePageIsNotOpened()
    {
        TestFolder folder;
        // A directory named News.html occupies the page's path, so creating the file there has to
        // fail.
        QVERIFY(QDir().mkpath(folder.file("News.html")));
        Shell::Recorder shell;
        Dialogs::Responder responder;
        runGuarded([&] { CategoryExportActions::btnHTMLClick(LinkStore(folder.path()), "News", kNews); });
        QCOMPARE(responder.errors().size(), 1);
        // Only the start of the message is compared: the fixed text followed by the full path of
        // the blocked file.
        QVERIFY2(responder.errors().first().startsWith("Cannot create file \"" + folder.file("News.html")),
                 qPrintable(responder.errors().first()));
        QVERIFY(shell.opened().isEmpty());
    }

    // Both buttons write into the same folder under the same names; the Favorites folder is made here.
    void shortcutsIntoFavorites()
    {
        TestFolder folder;
        // With HOME pointing at the scratch folder, the Favorites folder is created inside it, and
        // the button makes it if it is missing.
        const auto home = useVariable("HOME", folder.path().toUtf8());
        // The current row is a 0-based index, while file names count from one. Index 4 is the
        // fifth line, so its file is "Fifth [5].url".
        CategoryExportActions::btnFav2Click("News", kNews, 4);
        QCOMPARE(QDir(folder.file("Favorites/News")).entryList(QDir::Files), QStringList{"Fifth [5].url"});
        Progress::Watcher progress;
        CategoryExportActions::btnFavClick("News", kNews);
        // The maximum is the link count. The values must never go back and must end at the
        // maximum, 5.
        QCOMPARE(progress.maximum, 5);
        QVERIFY(!progress.values.isEmpty());
        QCOMPARE(progress.values.last(), 5);
        QVERIFY(std::is_sorted(progress.values.begin(), progress.values.end()));
        // All five files are present, and "Fifth [5].url" appears once, so the whole-category run
        // replaced it. The name "a/b:c" loses its slash and colon to become "abc [4]".
        QCOMPARE(
            QDir(folder.file("Favorites/News")).entryList(QDir::Files, QDir::Name),
            (QStringList{"Daily [1].url", "Fifth [5].url", "Same [2].url", "Same [3].url", "abc [4].url"}));
        // The URL is written as stored: "ftp.example.org" gets no scheme added.
        QCOMPARE(folder.readLines("Favorites/News/abc [4].url"),
                 (QStringList{"[InternetShortcut]", "URL=ftp.example.org"}));
    }

    // clang-format off
    void shortcutsNeedALink_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("current");
        // An empty category name is refused even with links and a valid row.
        QTest::newRow("no category") << "" << kNews << 0;
        QTest::newRow("no links") << "News" << QStringList{} << 0;
        // A current row of -1 means no link is selected.
        QTest::newRow("no current line") << "News" << kNews << -1;
    }
    // clang-format on
    void shortcutsNeedALink()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, lines);
        QFETCH(int, current);
        TestFolder folder;
        const auto home = useVariable("HOME", folder.path().toUtf8());
        // btnFavClick has no row argument, so it only runs where the row is valid. btnFav2Click
        // runs for every row, including -1.
        if (current >= 0)
            CategoryExportActions::btnFavClick(category, lines);
        CategoryExportActions::btnFav2Click(category, lines, current);
        // For all three inputs, no folder for the category may appear under Favorites.
        QVERIFY(!folder.exists("Favorites/News"));
    }

    void editorChangesTheShownLinks()
    {
        TestFolder folder;
        // The script writes the argument it received, ending in CRLF, to a file named "edited"
        // beside itself. It then appends "z=9" to the file it was given, as a user's edit would.
        folder.write("edit.sh", "#!/bin/sh\nprintf '%s\\r\\n' \"$1\" > \"$(dirname \"$0\")/edited\"\n"
                                "printf 'z=9\\r\\n' >> \"$1\"\n");
        // Owner-execute permission is needed for the script to be started as the editor.
        QFile::setPermissions(folder.file("edit.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder.writeLines("Category.dat", {"My News", "Work"});
        // The category name holds a blank. The link file path passed to the editor must therefore
        // arrive as one argument for the append to land in that file.
        folder.writeLines("Link/My News.dat", {"a=1"});
        const auto editor = useVariable("VISUAL", ('"' + folder.file("edit.sh") + '"').toUtf8());
        LibraryHost host(folder);
        host.showCategory("My News");
        Dialogs::Responder responder;
        runGuarded(
            [&] { CategoryExportActions::btnENotepadClick(LinkStore(folder.path()), "My News", &host); });
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        // reshown counts how often the host showed the category again after the editor finished.
        // shownLines proves the edited file was read back, including the appended line.
        QCOMPARE(host.reshown, 1);
        QCOMPARE(host.shownLines(), (QStringList{"a=1", "z=9"}));

        // A category without a link file still opens the editor, on the file's path.
        runGuarded([&] { CategoryExportActions::btnENotepadClick(LinkStore(folder.path()), "Work", &host); });
        // The editor received the path Link/Work.dat even though no such file existed before.
        QCOMPARE(folder.readLines("edited"), QStringList{folder.file("Link/Work.dat")});
        QCOMPARE(host.reshown, 2);
    }

    void editorThatCannotStart()
    {
        TestFolder folder;
        folder.writeLines("Category.dat", {"News"});
        folder.writeLines("Link/News.dat", {"a=1"});
        EditorDesktop desktop;
        // VISUAL names a program that does not exist in the folder, so starting it fails.
        const auto editor = useVariable("VISUAL", folder.file("no-such-editor").toUtf8());
        LibraryHost host(folder);
        Dialogs::Responder responder;
        runGuarded([&] { CategoryExportActions::btnENotepadClick(LinkStore(folder.path()), "News", &host); });
        // The expected text is built from code 2 and AppError::systemText(2), so the check follows
        // whatever wording that function gives for the code.
        QCOMPARE(responder.errors(), QStringList{"System Error.  Code: 2.\n" + AppError::systemText(2)});
        // When the editor could not start, the category is not shown again.
        QCOMPARE(host.reshown, 0);
    }
};

QTEST_MAIN(TestCategoryExportActions)
#include "tst_CategoryExportActions.moc"
