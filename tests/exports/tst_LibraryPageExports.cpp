/*
 * Drives the library page's export and helper buttons end to end and checks what each one produces
 * from the shown category. The Page fixture writes a category list and a five-link "News" file
 * into a test folder, points the page's store at it and shows that category; each test then clicks
 * a button by its object name. Side effects are caught through recorders and hooks:
 * Shell::Recorder for opened addresses, Modal::Hook for dialogs as they open, Dialogs::Responder
 * for error messages, while HOME or VISUAL point into the test folder until a scope guard puts
 * them back.
 */
#include "common/OwnLibraryPage.h"
#include "common/TestSupport.h"
#include "exports/CategoryPage.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Five links in name=address form; the fifth is the only one with a full address, so row 4 gives a
// distinct favorite name and script line.
const QStringList kNews{"a=1", "b=2", "c=3", "d=4", "Fifth=http://five.example/"};

// The library page on a test folder with "News" shown; its buttons are driven by their names.
struct Page
{
    // The order matters: the files must exist before the store is set, and the category list must
    // be loaded before "News" can be shown.
    Page()
    {
        folder.writeLines("Category.dat", {"News", "Work"});
        folder.writeLines("Link/News.dat", kNews);
        page.setStore(LinkStore(folder.path()));
        page.loadCategoryList();
        page.showCategory("News");
    }
    void click(const char* name) { child<QAbstractButton>(&page, QLatin1String(name))->click(); }

    TestFolder folder;
    OwnLibraryPage page;
};

} // namespace

// The export buttons of the library page reach their commands with what the page shows.
class TestLibraryPageExports : public QObject
{
    Q_OBJECT

private slots:
    void saveAsHtml()
    {
        Page p;
        Shell::Recorder shell;
        p.click("btnHTML");
        // The page is written into the data folder and then opened, so the recorder sees that one
        // path.
        QCOMPARE(shell.addresses(), QStringList{p.folder.file("News.html")});
        QCOMPARE(p.folder.readLines("News.html"), CategoryPage::lines("News", kNews));
    }

    void currentLinkToFavorites()
    {
        Page p;
        const QByteArray home = qgetenv("HOME");
        // Favorites are written under HOME, so HOME points into the test folder, and the guard
        // restores the old value even when a comparison returns early.
        qputenv("HOME", p.folder.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
        p.page.setCurrentRow(4);
        // btnFav2 saves only the current row; row 4 is "Fifth", and the file name carries its
        // 1-based position, "Fifth [5].url". btnFav then writes one file for each of the five
        // links.
        p.click("btnFav2");
        QCOMPARE(QDir(p.folder.file("Favorites/News")).entryList(QDir::Files), QStringList{"Fifth [5].url"});
        p.click("btnFav");
        QCOMPARE(QDir(p.folder.file("Favorites/News")).entryList(QDir::Files).size(), 5);
    }

    void bookmarkExportOpensOnTheList()
    {
        Page p;
        QVERIFY(child<QAbstractButton>(&p.page, "btnJSON")
                    ->toolTip()
                    .startsWith(R"(Export to HTML Bookmarks (so you can import it to "Mozilla Firefox")"));
        QStringList entries;
        // The hook runs while the dialog is open; each entry gets a "+" when checked, so "News+"
        // shows that the shown category starts checked and "Work" does not.
        Modal::Hook hook([&](QDialog& dialog) {
            auto* list = child<QListWidget>(&dialog, QStringLiteral("CLB"));
            for (int i = 0; i < list->count(); ++i)
                entries << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "");
        });
        p.click("btnJSON");
        QCOMPARE(hook.count(), 1);
        QCOMPARE(entries, (QStringList{"News+", "Work"}));
    }

    void getScriptOpensOnTheShownLinks()
    {
        Page p;
        QStringList script;
        // Inside the dialog btnGS generates the script, which numbers the links from 1 and writes
        // each as [url=address]name[/url].
        Modal::Hook hook([&](QDialog& dialog) {
            child<QPushButton>(&dialog, QStringLiteral("btnGS"))->click();
            script = child<QPlainTextEdit>(&dialog, QStringLiteral("Scr"))->toPlainText().split('\n');
        });
        p.click("btnGS");
        QCOMPARE(script.value(0), QStringLiteral("1. [url=1]a[/url]"));
        QCOMPARE(script.value(4), QStringLiteral("5. [url=http://five.example/]Fifth[/url]"));
    }

    void editorThenTheCategoryAgain()
    {
        Page p;
        // The script set as VISUAL appends "z=9" and a CRLF to the file it gets as $1; the page
        // has to reload the category afterwards, and the line comes back without its CR.
        p.folder.write("edit.sh", "#!/bin/sh\nprintf 'z=9\\r\\n' >> \"$1\"\n");
        QFile::setPermissions(p.folder.file("edit.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray visual = qgetenv("VISUAL");
        qputenv("VISUAL", ('"' + p.folder.file("edit.sh") + '"').toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("VISUAL", visual); });
        Dialogs::Responder responder;
        p.click("btnENotepad");
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        QCOMPARE(p.page.links()->lines(), kNews + QStringList{"z=9"});
    }
};

QTEST_MAIN(TestLibraryPageExports)
#include "tst_LibraryPageExports.moc"
