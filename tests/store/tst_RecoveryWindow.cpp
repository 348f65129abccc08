/*
 * Drives the link recovery window end to end through its widgets. Each test writes a temporary
 * data folder (Category.dat, Link and Trash files), opens the window from a link library page,
 * works its controls, and then checks both what the window shows and what ended up on disk.
 * Library owns the page and opens the window through a Modal::Hook. The hook hands the live dialog
 * to a Window view, so every check on the window runs while it is open, and checks on the page run
 * after it closes. Dialogs::Responder records message and confirmation boxes, so tests can answer
 * questions and assert on the errors shown. The failure tests lock folders, cap file sizes or
 * delete files while the window is open, then check that one box appears and no link is lost.
 */
#include "common/EditorDesktop.h"
#include "common/OwnLibraryPage.h"
#include "common/ReadOnlyFolder.h"
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "store/Quorrex_Rec.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

namespace {

// The recovery window as the user sees it, reached through object names only.
struct Window
{
    // Valid only inside the hook callback that built this Window, because the dialog is closed as
    // soon as that callback returns.
    QDialog& dialog;

    // Every accessor looks its widget up by object name on each call and keeps no pointer of its
    // own.
    QListWidget* recCat() const { return child<QListWidget>(&dialog, QStringLiteral("recCat")); }
    QTableView* recLink() const { return child<QTableView>(&dialog, QStringLiteral("recLink")); }
    QString label(const char* name) const { return child<QLabel>(&dialog, QLatin1String(name))->text(); }
    QString selected() const
    {
        // currentRow() is -1 when nothing is selected, which this turns into an empty string.
        const int row = recCat()->currentRow();
        return row >= 0 ? recCat()->item(row)->text() : QString();
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < recCat()->count(); ++i)
            names.append(recCat()->item(i)->text());
        return names;
    }
    // The shown lines, rebuilt from the grid's two columns.
    QStringList lines() const
    {
        const QAbstractItemModel* model = recLink()->model();
        QStringList result;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString name = model->index(r, 0).data().toString();
            const QString url = model->index(r, 1).data().toString();
            // Rebuilds the trash line from the name and address columns, e.g. "a" and "1" give
            // "a=1"; when the name cell is empty, only the address is kept.
            result.append(name.isEmpty() ? url : name + QLatin1Char('=') + url);
        }
        return result;
    }
    // The command controls that are enabled, in a fixed order.
    QString enabled() const
    {
        // Listing names in a fixed order makes the result independent of the dialog's layout, e.g.
        // a window where only Remove is active yields exactly "btnRemove".
        QStringList names;
        for (const char* name :
             {"btnRemove", "btnRec2", "btnRemLink", "btnRecover", "cmbRT", "btnENotepad"}) {
            if (child<QWidget>(&dialog, QLatin1String(name))->isEnabled())
                names.append(QLatin1String(name));
        }
        return names.join(QLatin1Char(' '));
    }
    void showCategory(const QString& name) const
    {
        const auto items = recCat()->findItems(name, Qt::MatchExactly);
        // On failure QVERIFY returns from this helper only, so setCurrentItem is skipped and the
        // calling test goes on with the failure already recorded.
        QVERIFY(!items.isEmpty());
        recCat()->setCurrentItem(items.first());
    }
    // Sets the current index in column 0 of the given row, as a click on that row would.
    void setRow(int row) const { recLink()->setCurrentIndex(recLink()->model()->index(row, 0)); }
    void setTarget(int index) const
    {
        child<QComboBox>(&dialog, QStringLiteral("cmbRT"))->setCurrentIndex(index);
    }
    void click(const char* name) const
    {
        QPushButton* button = child<QPushButton>(&dialog, QLatin1String(name));
        // A click on a disabled button would do nothing and go unnoticed, so the helper fails
        // first to keep a test from passing on a command that never ran.
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// The link library page of a test data folder, whose "Recover Deleted Link" opens the window.
struct Library
{
    explicit Library(const TestFolder& folder)
    {
        // The page reads its category list here from whatever the folder holds at this moment.
        page.setStore(LinkStore(folder.path()));
        page.loadCategoryList();
    }
    void select(const QString& name)
    {
        const int index = page.findCategory(name);
        // findCategory returns a negative index for a name that is not listed, and that fails the
        // test before the list view gets a bad row.
        QVERIFY(index >= 0);
        auto* list = child<QListView>(&page, QStringLiteral("lstCat"));
        list->setCurrentIndex(list->model()->index(index, 0));
    }
    // Opens the window, lets `drive` work in it, and closes it as the user would.
    void recover(const std::function<void(const Window&)>& drive)
    {
        // The hook runs this callback when the window shows modally. Closing the dialog afterwards
        // is what lets the click on btnRec return.
        Modal::Hook hook([&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Link Recovery"));
            drive(Window{dialog});
            dialog.close();
        });
        QTest::mouseClick(child<QPushButton>(&page, QStringLiteral("btnRec")), Qt::LeftButton);
        // Exactly one window must have opened. With zero, btnRec did nothing, so drive never ran
        // and none of its assertions were made.
        QCOMPARE(hook.count(), 1);
    }
    // A member, so tests can inspect the page's list and links after the window has closed.
    OwnLibraryPage page;
};

// Sets $VISUAL for one scope.
auto useEditor(const QByteArray& command)
{
    // Whether the variable was set is recorded apart from its value, so a variable that was absent
    // is unset again rather than left set to an empty value.
    const bool wasSet = qEnvironmentVariableIsSet("VISUAL");
    const QByteArray old = qgetenv("VISUAL");
    qputenv("VISUAL", command);
    return qScopeGuard([wasSet, old] {
        if (wasSet)
            qputenv("VISUAL", old);
        else
            qunsetenv("VISUAL");
    });
}

} // namespace

// Each slot with a _data twin runs once per row added there and fetches that row's columns by
// name.
class TestRecoveryWindow : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void opensOnTheMainCategory_data()
    {
        QTest::addColumn<QStringList>("trash");
        QTest::addColumn<QString>("mainCategory"); // empty: none selected
        QTest::addColumn<QString>("shown");
        // Category.dat lists only "News". This row shows that a trash file "news" is matched to
        // the selected "News" without regard to case.
        QTest::newRow("same name, other case") << QStringList{"Daily", "news", "Work"} << "News"
                                               << "news";
        // With no trash for the selected category, the first listed entry is shown. "daily" comes
        // before "Work" here, which only holds when names are ordered without regard to case.
        QTest::newRow("no trash for it") << QStringList{"Work", "daily"} << "News"
                                         << "daily";
        QTest::newRow("nothing selected") << QStringList{"b", "A"} << ""
                                          << "A";
    }
    // clang-format on
    void opensOnTheMainCategory()
    {
        QFETCH(QStringList, trash);
        QFETCH(QString, mainCategory);
        QFETCH(QString, shown);
        TestFolder folder;
        // Each trash file gets the two lines name=1 and name=2, so the expected grid can be built
        // from the shown name alone.
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        for (const QString& name : trash)
            folder.writeLines(QStringLiteral("Trash/%1.dat").arg(name),
                              {name + QStringLiteral("=1"), name + QStringLiteral("=2")});
        Library library(folder);
        if (!mainCategory.isEmpty())
            library.select(mainCategory);
        library.recover([&](const Window& w) {
            QCOMPARE(w.listed().size(), trash.size());
            // Both counters are written as "[ n ]", here the number of trash files and the link
            // count of the shown category.
            QCOMPARE(w.label("TotCat"), QStringLiteral("[ %1 ]").arg(trash.size()));
            QCOMPARE(w.selected(), shown);
            QCOMPARE(w.lines(), (QStringList{shown + QStringLiteral("=1"), shown + QStringLiteral("=2")}));
            QCOMPARE(w.label("TotLink"), QStringLiteral("[ 2 ]"));
            // The first link row starts out current, and with a row and a category present, every
            // command is enabled.
            QCOMPARE(w.recLink()->currentIndex().row(), 0);
            QCOMPARE(w.enabled(),
                     QStringLiteral("btnRemove btnRec2 btnRemLink btnRecover cmbRT btnENotepad"));
        });
    }

    void emptyTrashFolderIsCreated()
    {
        TestFolder folder;
        Library library(folder);
        library.recover([&](const Window& w) {
            QVERIFY(w.listed().isEmpty());
            QCOMPARE(w.label("TotCat"), QStringLiteral("[ 0 ]"));
            QCOMPARE(w.label("TotLink"), QStringLiteral("[ 0 ]"));
            // With no trash at all, only the target chooser stays enabled.
            QCOMPARE(w.enabled(), QStringLiteral("cmbRT"));
        });
        // Opening the window created the Trash folder, which the new TestFolder did not have.
        QVERIFY(QFileInfo(folder.file(QStringLiteral("Trash"))).isDir());
    }

    // clang-format off
    void recoverLink_data()
    {
        QTest::addColumn<QStringList>("existing"); // empty: no link file
        // Index 0 of cmbRT sends the link back to its own category; index 1 sends it to "(
        // RECOVERED )", as the expected file names show.
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("own category, sorted place")
            << QStringList{"b=2", "D=4"} << 0 << "Link/News.dat" << QStringList{"b=2", "c=3", "D=4"};
        // A missing link file is created, holding only the recovered line.
        QTest::newRow("own category gone") << QStringList{} << 0 << "Link/News.dat" << QStringList{"c=3"};
        QTest::newRow("recovered category")
            << QStringList{"b=2"} << 1 << "Link/( RECOVERED ).dat" << QStringList{"c=3"};
    }
    // clang-format on
    void recoverLink()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, target);
        QFETCH(QString, file);
        QFETCH(QStringList, written);
        TestFolder folder;
        if (!existing.isEmpty())
            folder.writeLines(QStringLiteral("Link/News.dat"), existing);
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1", "c=3", "e=5"});
        Dialogs::Responder responder;
        Library library(folder);
        library.recover([&](const Window& w) {
            // Row 1 is "c=3" of the trash lines a=1, c=3, e=5.
            w.setRow(1);
            w.setTarget(target);
            w.click("btnRecover");
            QCOMPARE(w.lines(), (QStringList{"a=1", "e=5"}));
            QCOMPARE(w.label("TotLink"), QStringLiteral("[ 2 ]"));
            // After the removal, row 1 stays current and now holds "e=5".
            QCOMPARE(w.recLink()->currentIndex().row(), 1);
        });
        QCOMPARE(folder.readLines(file), written);
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), (QStringList{"a=1", "e=5"}));
        // A successful recovery asks nothing and shows no box.
        QVERIFY(responder.shown().isEmpty());
        if (target == 1)
            QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), existing);
    }

    // clang-format off
    void lastLinkLeavesAnEmptyTrashFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("recovered twice to ( RECOVERED )") << "btnRecover";
        QTest::newRow("removed") << "btnRemLink";
    }
    // clang-format on
    void lastLinkLeavesAnEmptyTrashFile()
    {
        QFETCH(QString, command);
        TestFolder folder;
        // Two identical lines: each click handles one of them, so duplicates are neither merged
        // nor skipped.
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1", "a=1"});
        Library library(folder);
        library.recover([&](const Window& w) {
            w.setTarget(1);
            w.click(qPrintable(command));
            // The second click also checks that the command is still enabled while one link
            // remains.
            w.click(qPrintable(command));
            QVERIFY(w.lines().isEmpty());
            QCOMPARE(w.label("TotLink"), QStringLiteral("[ 0 ]"));
            QCOMPARE(w.listed(), QStringList{"News"});
            QCOMPARE(w.selected(), QStringLiteral("News"));
            // With the file emptied, the category stays listed and selected, and only
            // whole-category removal is still offered.
            QCOMPARE(w.enabled(), QStringLiteral("btnRemove"));
        });
        QVERIFY(folder.exists(QStringLiteral("Trash/News.dat")));
        // The trash file remains on disk with zero bytes instead of being deleted.
        QCOMPARE(folder.read(QStringLiteral("Trash/News.dat")), QByteArray());
        if (command == QLatin1String("btnRecover"))
            QCOMPARE(folder.readLines(QStringLiteral("Link/( RECOVERED ).dat")), (QStringList{"a=1", "a=1"}));
        else
            QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Link"))));
    }

    // clang-format off
    void recoverCategory_data()
    {
        QTest::addColumn<QStringList>("existing"); // empty: no link file
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("into its link file")
            << QStringList{"b=2", "a=1"} << QStringList{"a=1", "a=1", "b=2", "C=3"};
        QTest::newRow("link file gone") << QStringList{} << QStringList{"a=1", "C=3"};
    }
    // clang-format on
    void recoverCategory()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, merged);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        if (!existing.isEmpty())
            folder.writeLines(QStringLiteral("Link/News.dat"), existing);
        folder.writeLines(QStringLiteral("Trash/Daily.dat"), {"d=1"});
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1", "C=3"});
        Dialogs::Responder responder;
        Library library(folder);
        library.select(QStringLiteral("News"));
        library.recover([&](const Window& w) {
            QCOMPARE(w.selected(), QStringLiteral("News"));
            // Recovering a whole category needs no row and asks no question.
            w.click("btnRec2");
            QCOMPARE(w.listed(), QStringList{"Daily"});
            QCOMPARE(w.label("TotCat"), QStringLiteral("[ 1 ]"));
            QCOMPARE(w.label("TotLink"), QStringLiteral("[ 0 ]"));
            // The recovered category leaves the list, and nothing is selected afterwards, so the
            // grid and both counters are empty.
            QCOMPARE(w.recCat()->currentRow(), -1);
            QVERIFY(w.lines().isEmpty());
            // The main window shows the merged links at once.
            QCOMPARE(library.page.links()->lines(), merged);
        });
        QVERIFY(responder.shown().isEmpty()); // no question asked
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), merged);
        // Only the recovered category's trash file is deleted; the other trash file is kept.
        QVERIFY(!folder.exists(QStringLiteral("Trash/News.dat")));
        QVERIFY(folder.exists(QStringLiteral("Trash/Daily.dat")));
    }

    // clang-format off
    void removeCategory_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    // clang-format on
    void removeCategory()
    {
        QFETCH(bool, yes);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Trash/Daily.dat"), {"d=1"});
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1", "b=2"});
        Dialogs::Responder responder;
        // Queues the answer that the next confirmation box will receive.
        responder.queueConfirm(yes);
        Library library(folder);
        library.recover([&](const Window& w) {
            w.showCategory(QStringLiteral("News"));
            // A selected link row does not narrow the command, which removes the whole category.
            w.setRow(1);
            w.click("btnRemove");
            // Exactly one confirmation is asked, with this wording.
            QCOMPARE(responder.texts(Dialogs::Kind::Confirm),
                     QStringList{QStringLiteral("Are you sure to Remove \"News Category\" ?")});
            if (yes) {
                QCOMPARE(w.listed(), QStringList{"Daily"});
                QCOMPARE(w.label("TotCat"), QStringLiteral("[ 1 ]"));
                QCOMPARE(w.label("TotLink"), QStringLiteral("[ 0 ]"));
                QCOMPARE(w.recCat()->currentRow(), -1);
                QVERIFY(w.lines().isEmpty());
            } else {
                QCOMPARE(w.listed(), (QStringList{"Daily", "News"}));
                QCOMPARE(w.label("TotCat"), QStringLiteral("[ 2 ]"));
                QCOMPARE(w.label("TotLink"), QStringLiteral("[ 2 ]"));
                QCOMPARE(w.selected(), QStringLiteral("News"));
                QCOMPARE(w.lines(), (QStringList{"a=1", "b=2"}));
            }
        });
        // The trash file is deleted only when the user answered Yes.
        QCOMPARE(folder.exists(QStringLiteral("Trash/News.dat")), !yes);
        QVERIFY(folder.exists(QStringLiteral("Trash/Daily.dat")));
    }

    // clang-format off
    void closingRebuildsTheMainList_data()
    {
        QTest::addColumn<QString>("mainCategory"); // empty: none selected
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("reselected");
        // Selected "news" comes back as "News", the case of its link file. "Old", which has no
        // link file, is dropped, and "( RECOVERED )" is added, all in an order that ignores case.
        QTest::newRow("reselected, other case")
            << "news" << QStringList{"( RECOVERED )", "News", "Work"} << "News";
        // When the selected category is dropped by the rebuild, nothing is selected afterwards.
        QTest::newRow("selected category gone")
            << "Old" << QStringList{"( RECOVERED )", "News", "Work"} << "";
        // With nothing selected, the page keeps the list it had loaded, unchanged and without "(
        // RECOVERED )".
        QTest::newRow("nothing selected") << "" << QStringList{"news", "Old", "Work"} << "";
    }
    // clang-format on
    void closingRebuildsTheMainList()
    {
        QFETCH(QString, mainCategory);
        QFETCH(QStringList, categories);
        QFETCH(QString, reselected);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"news", "Old", "Work"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        folder.writeLines(QStringLiteral("Link/Work.dat"), {"w=1"});
        folder.writeLines(QStringLiteral("Trash/Work.dat"), {"w=2"});
        Library library(folder);
        if (!mainCategory.isEmpty())
            library.select(mainCategory);
        library.recover([&](const Window& w) {
            // Sends "w=2" to "( RECOVERED )", so a new category appears in the rebuilt list.
            w.setTarget(1);
            w.click("btnRecover");
        });
        QCOMPARE(library.page.categories(), categories);
        QCOMPARE(library.page.currentCategory(), reselected);
        if (!mainCategory.isEmpty())
            QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), categories);
        if (!reselected.isEmpty())
            QCOMPARE(library.page.links()->lines(), QStringList{"n=1"});
    }

    // The trash changed on disk meanwhile: a click on the entry already selected shows it anew.
    void clickOnTheSelectedEntryShowsItAgain()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1"});
        Dialogs::Responder responder;
        Library library(folder);
        library.recover([&](const Window& w) {
            w.showCategory(QStringLiteral("News"));
            QCOMPARE(w.lines(), QStringList{"a=1"});
            // The file is changed behind the window's back while "News" is already shown.
            folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1", "b=2"});
            const QRect item = w.recCat()->visualItemRect(w.recCat()->currentItem());
            // Setting the same current item would not change the selection, so a real mouse click
            // at the item's center is needed to make the window reread it.
            QTest::mouseClick(w.recCat()->viewport(), Qt::LeftButton, {}, item.center());
            QCOMPARE(w.lines(), (QStringList{"a=1", "b=2"}));
        });
    }

    // clang-format off
    void editsTheTrashFile_data()
    {
        QTest::addColumn<bool>("desktopDefault"); // else $VISUAL
        QTest::newRow("VISUAL") << false;
        QTest::newRow("the desktop's default editor") << true;
    }
    // clang-format on
    void editsTheTrashFile()
    {
        QFETCH(bool, desktopDefault);
        TestFolder folder;
        EditorDesktop desktop;
        const QString script =
            desktop.script(QStringLiteral("edit"), "#!/bin/sh\nprintf 'z=9\\r\\n' >> \"$1\"\n");
        // A blank in the file name checks that the path reaches the editor as one argument.
        folder.writeLines(QStringLiteral("Trash/My News.dat"), {"a=1"});
        if (desktopDefault) {
            desktop.entry(QStringLiteral("edit.desktop"),
                          "[Desktop Entry]\nExec=\"" + script.toUtf8() + "\" %F\n");
            desktop.setDefault(QStringLiteral("edit.desktop"));
        } else {
            desktop.set("VISUAL", ('"' + script + '"').toUtf8());
        }
        Dialogs::Responder responder;
        Library library(folder);
        library.recover([&](const Window& w) {
            w.click("btnENotepad");
            // The grid shows the editor's change when the click returns, and the counter follows
            // it.
            QCOMPARE(w.lines(), (QStringList{"a=1", "z=9"}));
            QCOMPARE(w.label("TotLink"), QStringLiteral("[ 2 ]"));
        });
        // On failure, all error texts are printed to help explain it.
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join(QLatin1Char('\n'))));
        QCOMPARE(folder.readLines(QStringLiteral("Trash/My News.dat")), (QStringList{"a=1", "z=9"}));
    }

    void editorThatCannotStart()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1"});
        EditorDesktop desktop;
        // The returned guard restores $VISUAL at the end of this test, so later tests see the
        // value they had before.
        const auto restore = useEditor(folder.file(QStringLiteral("no-such-editor")).toUtf8());
        Dialogs::Responder responder;
        Library library(folder);
        library.recover([&](const Window& w) { w.click("btnENotepad"); });
        // The error text is built from the system code the failed start reports, followed by that
        // code's system text.
        QCOMPARE(responder.errors(),
                 QStringList{QStringLiteral("System Error.  Code: 2.\n") + AppError::systemText(2)});
        // An editor that fails to start leaves the trash file untouched.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), QStringList{"a=1"});
    }

    // clang-format off
    void unwritableLinkFileKeepsTheTrash_data()
    {
        QTest::addColumn<QString>("command");
        // With false, a 4-byte file size limit stands in for a full disk. With true, a directory
        // occupies the link file's path, and the limit is large enough not to matter.
        QTest::addColumn<bool>("folderInPlace"); // else a full disk
        QTest::newRow("recover link, full disk") << "btnRecover" << false;
        QTest::newRow("recover link, folder in place") << "btnRecover" << true;
        QTest::newRow("recover category, full disk") << "btnRec2" << false;
        QTest::newRow("recover category, folder in place") << "btnRec2" << true;
    }
    // clang-format on
    void unwritableLinkFileKeepsTheTrash()
    {
        QFETCH(QString, command);
        QFETCH(bool, folderInPlace);
        TestFolder folder;
        // An empty category list exists, so this test fails on the link file and not on the list.
        folder.write(QStringLiteral("Category.dat"), "");
        const QString linkFile = folder.file(QStringLiteral("Link/News.dat"));
        if (folderInPlace) {
            QVERIFY(QDir().mkpath(linkFile));
        } else {
            // "b=2" alone already takes most of the 4 bytes, so the merged lines cannot be
            // written.
            folder.writeLines(QStringLiteral("Link/News.dat"), {"b=2"});
        }
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1", "c=3"});
        const QByteArray trashBefore = folder.read(QStringLiteral("Trash/News.dat"));
        Dialogs::Responder responder;
        Library library(folder);
        library.recover([&](const Window& w) {
            {
                // The inner scope lifts the limit right after the click, before the assertions and
                // the test folder's cleanup write anything.
                const FileSizeLimit full(folderInPlace ? 1 << 30 : 4);
                w.click(qPrintable(command));
            }
            // After the failure, the window still lists and shows the category with both links.
            QCOMPARE(w.listed(), QStringList{"News"});
            QCOMPARE(w.selected(), QStringLiteral("News"));
            QCOMPARE(w.lines(), (QStringList{"a=1", "c=3"}));
            QCOMPARE(w.label("TotLink"), QStringLiteral("[ 2 ]"));
        });
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY2(responder.errors().first().startsWith(QStringLiteral("Cannot ")),
                 qPrintable(responder.errors().first()));
        // The trash file is compared byte for byte with its state before the click, so not even a
        // partial write goes unnoticed.
        QCOMPARE(folder.read(QStringLiteral("Trash/News.dat")), trashBefore);
        if (!folderInPlace)
            QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), QStringList{"b=2"});
    }

    // A user without write rights on the link or the trash folder: every command that cannot finish shows
    // its box, keeps the trash category listed while its file stands, and loses no link.
    // clang-format off
    void readOnlyFolderIsNeverSilent_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QString>("command");
        QTest::newRow("recover category, trash folder") << "Trash" << "btnRec2";
        QTest::newRow("recover category, link folder") << "Link" << "btnRec2";
        QTest::newRow("remove category, trash folder") << "Trash" << "btnRemove";
        QTest::newRow("recover link, link folder") << "Link" << "btnRecover";
        QTest::newRow("remove link, trash folder") << "Trash" << "btnRemLink";
    }
    // clang-format on
    void readOnlyFolderIsNeverSilent()
    {
        QFETCH(QString, readOnly);
        QFETCH(QString, command);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"b=2"});
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1"});
        Dialogs::Responder responder;
        // Only Remove asks for confirmation (as removeCategory shows), and it is answered Yes so
        // that the removal actually tries to write.
        responder.queueConfirm(true);
        Library library(folder);
        library.recover([&](const Window& w) {
            {
                // The folder is read-only only for the click, so the checks and the cleanup below
                // can write again.
                const ReadOnlyFolder locked(folder.file(readOnly));
                w.click(qPrintable(command));
            }
            QCOMPARE(w.listed(), QStringList{"News"});
        });
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY(folder.exists(QStringLiteral("Trash/News.dat")));
        // Both links must survive somewhere, in either the link or the trash file, since a command
        // may have moved one before failing.
        const QStringList kept = folder.readLines(QStringLiteral("Link/News.dat")) +
                                 folder.readLines(QStringLiteral("Trash/News.dat"));
        QVERIFY(kept.contains(QStringLiteral("a=1")) && kept.contains(QStringLiteral("b=2")));
    }

    void recoverCategoryWhoseTrashVanished()
    {
        TestFolder folder;
        folder.write(QStringLiteral("Category.dat"), "");
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1"});
        Dialogs::Responder responder;
        Library library(folder);
        library.recover([&](const Window& w) {
            // The file is deleted after the window has listed it, so the window still offers a
            // category whose trash is gone.
            QFile::remove(folder.file(QStringLiteral("Trash/News.dat")));
            w.click("btnRec2");
            // The failed recovery leaves the stale entry listed.
            QCOMPARE(w.listed(), QStringList{"News"});
        });
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY2(responder.errors().first().startsWith(QStringLiteral("Cannot open file")),
                 qPrintable(responder.errors().first()));
        // A failed recovery creates no link file.
        QVERIFY(!folder.exists(QStringLiteral("Link/News.dat")));
    }

    // Without a category list to name them, recovered links would show nowhere: the error says so and
    // the links stay in the trash, listed and shown.
    void recoverCategoryIntoAMissingList_data()
    {
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("Category.dat missing") << false;
        QTest::newRow("a folder in place of Category.dat") << true;
    }
    void recoverCategoryIntoAMissingList()
    {
        QFETCH(bool, folderInPlace);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1", "b=2"});
        Dialogs::Responder responder;
        Library library(folder);
        if (folderInPlace)
            QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Category.dat"))));
        library.recover([&](const Window& w) {
            w.click("btnRec2");
            QCOMPARE(w.listed(), QStringList{"News"});
            QCOMPARE(w.selected(), QStringLiteral("News"));
            QCOMPARE(w.lines(), (QStringList{"a=1", "b=2"}));
        });
        // The error names the full path of Category.dat, with the system text for "is a directory"
        // or "no such file", depending on the row.
        QCOMPARE(responder.errors(),
                 QStringList{AppError::cannotOpen(folder.file(QStringLiteral("Category.dat")),
                                                  AppError::systemText(folderInPlace ? EISDIR : ENOENT))
                                 .message()});
        QVERIFY(!folder.exists(QStringLiteral("Link/News.dat")));
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), (QStringList{"a=1", "b=2"}));
    }
};

// QTEST_MAIN creates the widget application that the page and the dialog need.
QTEST_MAIN(TestRecoveryWindow)
#include "tst_RecoveryWindow.moc"
