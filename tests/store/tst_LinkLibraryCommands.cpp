// The library page's commands: removing and renaming categories, removing, replacing, copying, cutting and
// pasting links, Copy To and Move To.
#include "app/Quorrex_main.h"
#include "common/ReadOnlyFolder.h"
#include "platform/Modal.h"
#include "store/LibraryPageDriver.h"

#include <limits>

// Each slot builds its own TestFolder and Page, and Responder stands in for the page's boxes, so
// no state passes between slots.
class TestLinkLibraryCommands : public QObject
{
    Q_OBJECT

private slots:
    // A full disk in the middle of a command that moves a link between files: the link is never lost. It
    // stays where it was when the receiving file cannot be written, is in both files when only the giving
    // one cannot be, and every failed write shows its error box.
    // clang-format off
    void fullDiskNeverLosesALink_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("limit");
        // Three commands, each under three limits. A limit of 0 lets no write through, 40 bytes
        // lets only the small receiving write through, and 1 << 20 (1 MiB) lets every write
        // through.
        for (const char* command : {"remove link", "remove category", "move to"}) {
            for (const int limit : {0, 40, 1 << 20})
                QTest::addRow("%s, %d bytes", command, limit) << QString::fromLatin1(command) << limit;
        }
    }
    // clang-format on
    void fullDiskNeverLosesALink()
    {
        QFETCH(QString, command);
        QFETCH(int, limit);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News", "Other"});
        // The giving file is larger than what the receiving one gets, so a middle limit lets only the
        // first write through.
        const QString longLine = QStringLiteral("c=http://") + QString(60, QLatin1Char('x'));
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1", "b=2", longLine});
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // Row 1 is b=2, the link whose fate is tracked.
        p.selectRow(1);
        // Answers Yes to the confirmation box the two removals ask for.
        responder.queueConfirm(true);
        {
            // The limit holds only inside this block, so the checks below read full files.
            const FileSizeLimit full(limit);
            if (command == QLatin1String("remove link")) {
                p.click("btnRemove2");
            } else if (command == QLatin1String("remove category")) {
                p.click("btnRemove");
            } else {
                // Opens Move To, picks index 1 (Other) and confirms with Button7.
                p.click("btnm2");
                p.w<QComboBox>("CMTo")->setCurrentIndex(1);
                p.click("Button7");
            }
        }
        // Both removals send the link to News's trash file.
        const QString receiving = command == QLatin1String("move to") ? QStringLiteral("Link/Other.dat")
                                                                      : QStringLiteral("Trash/News.dat");
        // given: b=2 has left the News file. received: it is in the receiving file.
        const bool given = !folder.readLines(QStringLiteral("Link/News.dat")).contains(QStringLiteral("b=2"));
        const bool received = folder.readLines(receiving).contains(QStringLiteral("b=2"));
        // The one outcome that is not allowed is a link given away but never received.
        QVERIFY2(received || !given, "the link is in neither file");
        // Nor is any other line lost to a save cut short.
        const QStringList kept =
            folder.readLines(QStringLiteral("Link/News.dat")) + folder.readLines(receiving);
        // A save cut short by the limit must not leave the other lines out of both files.
        QVERIFY(kept.contains(QStringLiteral("a=1")) && kept.contains(longLine));
        // An error box appears unless both writes succeeded.
        QCOMPARE(responder.errors().isEmpty(), given && received);
        // With no bytes allowed neither step happens, and with 1 MiB both do.
        if (limit == 0)
            QVERIFY(!received && !given);
        if (limit == 1 << 20)
            QVERIFY(received && given);
    }

    // A big category is read on a worker. A command given before its lines are in the grid waits for them
    // and ends as it ends after an open at once: the same grid, file, current row, boxes and count.
    // clang-format off
    void commandsDuringABackgroundOpen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Lines>("grid");
        const Lines file{"a=1", "b=2", "c=3"};
        // For each command, the first entries of the snapshot must equal these grid lines.
        QTest::newRow("the shown lines") << "lines" << file;
        QTest::newRow("add") << "add" << Lines{"a=1", "b=2", "c=3", "d=new"};
        // The current row is 0, so a=1 is removed.
        QTest::newRow("remove") << "remove" << Lines{"b=2", "c=3"};
        // a=1 is replaced with x=y, which sorts last.
        QTest::newRow("replace") << "replace" << Lines{"b=2", "c=3", "x=y"};
        QTest::newRow("copy") << "copy" << file;
        // The primed clipboard line p=0 is pasted and sorts last.
        QTest::newRow("paste") << "paste" << Lines{"a=1", "b=2", "c=3", "p=0"};
        QTest::newRow("search's jump to a line") << "jump" << file;
    }
    // clang-format on
    void commandsDuringABackgroundOpen()
    {
        QFETCH(QString, command);
        QFETCH(Lines, grid);
        // Builds a fresh folder and page for each run and returns one flat snapshot of everything
        // a command leaves behind, so the two runs can be compared whole.
        const auto run = [&command](bool background) {
            TestFolder folder;
            folder.writeLines(QStringLiteral("Category.dat"), {"News"});
            folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1", "b=2", "c=3"});
            // The hook's value decides which files count as big: 0 sends this small file to the
            // worker, while the largest qsizetype keeps every read on the spot.
            const LinkGridModel::LoadHook hook(background ? 0 : std::numeric_limits<qsizetype>::max());
            Dialogs::Responder responder;
            Page p(folder);
            // Primes the page's clipboard, so paste has a line to insert.
            p.page.clipboard().CopiedLink = QStringLiteral("p=0");
            p.page.selectCategory(0);
            // Selecting row 0 and then clicking opens News, either at once or on the worker.
            p.page.lstCatClick();
            // QCOMPARE returns from the function it is in on failure; wrapping it in a void lambda
            // keeps that return out of run, which must return Lines.
            [&] {
                QCOMPARE(p.page.links()->isLoading(), background);
                QCOMPARE(p.page.links()->rowCount(), background ? 0 : 3);
            }();
            Lines seen;
            if (command == QLatin1String("lines")) {
                seen = p.grid();
            } else if (command == QLatin1String("add")) {
                p.setText(QStringLiteral("txtName"), QStringLiteral("d"));
                p.setText(QStringLiteral("txtLink"), QStringLiteral("new"));
                p.page.btnAddClick();
            } else if (command == QLatin1String("remove")) {
                responder.queueConfirm(true);
                p.page.btnRemove2Click();
            } else if (command == QLatin1String("replace")) {
                p.setText(QStringLiteral("txtName"), QStringLiteral("x"));
                p.setText(QStringLiteral("txtLink"), QStringLiteral("y"));
                p.page.btnReplaceClick();
            } else if (command == QLatin1String("copy")) {
                p.page.CopyClick();
            } else if (command == QLatin1String("paste")) {
                p.page.PasteClick();
            } else {
                // Looks for C=3 while the file holds c=3, and records whether a line was found.
                seen.append(p.page.selectShownLine(QStringLiteral("C=3")) ? QStringLiteral("found")
                                                                          : QString());
            }
            // Read before events run. The at-once run is never loading, so equal snapshots mean
            // the command itself waited for the lines.
            const bool loading = p.page.links()->isLoading();
            QCoreApplication::processEvents();
            // The | entries keep grid, file and state apart, so lines cannot slide from one part
            // into the next and still compare equal.
            return Lines{} << p.grid() << QStringLiteral("|") << QString::number(p.page.links()->rowCount())
                           << folder.readLines(QStringLiteral("Link/News.dat")) << QStringLiteral("|")
                           << p.page.links()->line(p.page.currentRow()) << p.text("txtName")
                           << p.text("txtLink") << p.text("TotLink") << p.page.clipboard().CopiedLink << seen
                           << QString::number(responder.shown().size()) << (loading ? "loading" : "done");
        };
        const Lines atOnce = run(false);
        const Lines background = run(true);
        QCOMPARE(background, atOnce);
        // Beyond the equal runs, the grid must start with the lines the row expects.
        QCOMPARE(atOnce.mid(0, grid.size()), grid);
    }

    void removeCategory()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B", "C"});
        folder.writeLines(QStringLiteral("Link/B.dat"), {"z=1", "b=1"});
        folder.writeLines(QStringLiteral("Trash/B.dat"), {"y=0", "b=1"});
        // Q is a second key in Profile that removals must leave alone.
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=xyz\r\nQ=x\r\n");
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("B"));
        p.click("btnRemove"); // answered No
        // The removal was refused, so the category and its file are still there.
        QCOMPARE(responder.texts(Dialogs::Kind::Confirm), Lines{"Are you sure to Remove \"B Category\" ?"});
        QCOMPARE(p.page.categories(), (Lines{"A", "B", "C"}));
        QVERIFY(folder.exists(QStringLiteral("Link/B.dat")));

        // Queues a Yes for the next confirmation.
        responder.queueConfirm(true);
        p.click("btnRemove");
        QCOMPARE(p.page.categories(), (Lines{"A", "C"}));
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (Lines{"A", "C"}));
        // The trash merges its old lines with the removed ones and sorts them. Duplicates such as
        // b=1 are kept.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/B.dat")), (Lines{"b=1", "b=1", "y=0", "z=1"}));
        QVERIFY(!folder.exists(QStringLiteral("Link/B.dat")));
        // B's flag y is dropped from xyz, while Q stays x.
        QCOMPARE(p.profile(), QStringLiteral("xz"));
        QCOMPARE(p.profile(QStringLiteral("Q")), QStringLiteral("x"));
        // After a removal no category is current, so the grid is empty and the buttons that need
        // one are disabled.
        QCOMPARE(p.page.categoryIndex(), -1);
        QCOMPARE(p.grid(), Lines{});
        QCOMPARE(p.text("TotCat"), QStringLiteral("2"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
        QVERIFY(!p.enabled("btnRemove"));
        QVERIFY(!p.enabled("btnLaunch"));
    }

    // Empty lines of the link file reach the trash sorted in; a category without a link file leaves no trash.
    void removeCategoryEmptyLinesAndNoLinkFile()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B"});
        // Raw bytes so that the file holds an empty line between the links.
        folder.write(QStringLiteral("Link/B.dat"), "z=1\r\n\r\na=1\r\n");
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=xy\r\n");
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("B"));
        responder.queueConfirm(true);
        p.click("btnRemove");
        // The empty line sorts before every other line.
        QCOMPARE(folder.read(QStringLiteral("Trash/B.dat")), QByteArray("\r\na=1\r\nz=1\r\n"));

        p.selectCategory(QStringLiteral("A"));
        responder.queueConfirm(true);
        // A never had a link file, so its removal writes no trash.
        p.click("btnRemove");
        QVERIFY(!folder.exists(QStringLiteral("Trash/A.dat")));
        // Removing the last category leaves a zero-byte Category.dat and an empty flag string.
        QCOMPARE(folder.read(QStringLiteral("Category.dat")), QByteArray());
        QCOMPARE(p.profile(), QString());
        QCOMPARE(p.text("TotCat"), QStringLiteral("0"));
        QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
        QVERIFY(!p.enabled("btnRemove"));
    }

    void removeCategoryStopsWhenTheTrashFails()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B"});
        folder.writeLines(QStringLiteral("Link/B.dat"), {"b=1"});
        // From here on the trash file cannot be written.
        blockFile(folder, QStringLiteral("Trash/B.dat"));
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=xy\r\n");
        Dialogs::Responder responder;
        responder.queueConfirm(true);
        Page p(folder);
        p.selectCategory(QStringLiteral("B"));
        p.click("btnRemove");
        // One error box, and the list, the file, the links and the flags all stay as they were.
        QCOMPARE(responder.errors().size(), 1);
        QCOMPARE(p.page.categories(), (Lines{"A", "B"}));
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (Lines{"A", "B"}));
        QCOMPARE(folder.readLines(QStringLiteral("Link/B.dat")), Lines{"b=1"});
        QCOMPARE(p.profile(), QStringLiteral("xy"));
    }

    // Categories A, B and C with the flags xyz: A renamed to D goes last and takes its flag along.
    void renameCategory()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B", "C"});
        folder.writeLines(QStringLiteral("Link/A.dat"), {"a=1"});
        folder.writeLines(QStringLiteral("Trash/A.dat"), {"old=1"});
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=xyz\r\n");
        Page p(folder);
        p.selectCategory(QStringLiteral("A"));
        p.setText("txtCat", QStringLiteral("D"));
        // btnReplace2 renames the current category to the text in txtCat.
        p.click("btnReplace2");
        QCOMPARE(p.page.categories(), (Lines{"B", "C", "D"}));
        QCOMPARE(p.page.currentCategory(), QStringLiteral("D"));
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (Lines{"B", "C", "D"}));
        QCOMPARE(folder.readLines(QStringLiteral("Link/D.dat")), Lines{"a=1"});
        QVERIFY(!folder.exists(QStringLiteral("Link/A.dat")));
        // The trash file keeps the old name and its lines.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/A.dat")), Lines{"old=1"});
        // D sorts last, and A's flag x moves with it: xyz becomes yzx.
        QCOMPARE(p.profile(), QStringLiteral("yzx"));
        QCOMPARE(p.grid(), Lines{"a=1"});

        // Another letter case of its own name is no conflict.
        p.setText("txtCat", QStringLiteral("d"));
        // A rename that changes only letter case renames the link file and leaves the flags in
        // place.
        p.click("btnReplace2");
        QCOMPARE(folder.readLines(QStringLiteral("Link/d.dat")), Lines{"a=1"});
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (Lines{"B", "C", "d"}));
        QCOMPARE(p.profile(), QStringLiteral("yzx"));
    }

    // A category that never got a link has no file to rename: the list and the flags still follow.
    void renameCategoryWithoutLinkFile()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B", "C"});
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=xyz\r\n");
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("A"));
        p.setText("txtCat", QStringLiteral("D"));
        p.click("btnReplace2");
        // Having no file to move is not an error.
        QCOMPARE(responder.errors(), Lines{});
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (Lines{"B", "C", "D"}));
        QCOMPARE(p.profile(), QStringLiteral("yzx"));
        // The rename does not create a link file.
        QVERIFY(!folder.exists(QStringLiteral("Link/D.dat")));
    }

    // Category.dat cannot be written: the command ends in the error box. A removal's file steps stay done
    // (its links are in the trash); a rename is undone, so that its link file keeps the name Category.dat
    // lists.
    // clang-format off
    void categoryListWriteFails_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Lines>("categories");
        QTest::addColumn<bool>("linkFileA");
        QTest::addColumn<bool>("linkFileD");
        QTest::addColumn<bool>("trashA");
        // The removal's trash write stays done: B is listed in memory, A's links are in the trash
        // and its link file is gone.
        QTest::newRow("remove") << "btnRemove" << Lines{"B"} << false << false << true;
        // The rename is undone, so A.dat keeps the name still listed and no D.dat exists.
        QTest::newRow("rename") << "btnReplace2" << Lines{"A", "B"} << true << false << false;
    }
    // clang-format on
    void categoryListWriteFails()
    {
        QFETCH(QString, button);
        QFETCH(Lines, categories);
        QFETCH(bool, linkFileA);
        QFETCH(bool, linkFileD);
        QFETCH(bool, trashA);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B"});
        folder.writeLines(QStringLiteral("Link/A.dat"), {"a=1"});
        Dialogs::Responder responder;
        responder.queueConfirm(true);
        Page p(folder);
        p.selectCategory(QStringLiteral("A"));
        // Only the rename reads this box; the removal ignores it.
        p.setText("txtCat", QStringLiteral("D"));
        blockFile(folder, QStringLiteral("Category.dat"));
        p.click(button.toLatin1().constData());
        QCOMPARE(responder.errors().size(), 1);
        QCOMPARE(p.page.categories(), categories);
        QCOMPARE(folder.exists(QStringLiteral("Link/A.dat")), linkFileA);
        QCOMPARE(folder.exists(QStringLiteral("Link/D.dat")), linkFileD);
        QCOMPARE(folder.exists(QStringLiteral("Trash/A.dat")), trashA);
        QCOMPARE(p.text("TotCat"), QStringLiteral("2"));
        // The undone rename leaves A current.
        if (button == QLatin1String("btnReplace2"))
            QCOMPARE(p.page.currentCategory(), QStringLiteral("A"));
    }

    // A user without write rights on the link or the trash folder: every failed write shows its box, no
    // link is lost, and every link file stays named by Category.dat and by the list on screen.
    // clang-format off
    void readOnlyFolderIsNeverSilent_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QStringList>("clicks"); // the button, then the new name for a rename
        QTest::addColumn<int>("errors");
        QTest::newRow("remove, link folder") << "Link" << QStringList{"btnRemove"} << 1;
        QTest::newRow("remove, trash folder") << "Trash" << QStringList{"btnRemove"} << 1;
        QTest::newRow("rename, link folder") << "Link" << QStringList{"btnReplace2", "D"} << 1;
        // Two renames that both fail each show their own box.
        QTest::newRow("rename twice, link folder")
            << "Link" << QStringList{"btnReplace2", "D", "btnReplace2", "E"} << 2;
        // A rename does not write the trash, so a read-only trash folder shows no box.
        QTest::newRow("rename, trash folder") << "Trash" << QStringList{"btnReplace2", "D"} << 0;
    }
    // clang-format on
    void readOnlyFolderIsNeverSilent()
    {
        QFETCH(QString, readOnly);
        QFETCH(QStringList, clicks);
        QFETCH(int, errors);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B"});
        folder.writeLines(QStringLiteral("Link/A.dat"), {"a=1"});
        folder.writeLines(QStringLiteral("Link/B.dat"), {"b=1"});
        folder.writeLines(QStringLiteral("Trash/A.dat"), {"old=1"});
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=xy\r\n");
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("A"));
        {
            // Write rights are taken away only for this block, so the checks below can read every
            // file.
            const ReadOnlyFolder locked(folder.file(readOnly));
            for (qsizetype i = 0; i < clicks.size(); ++i) {
                const QByteArray button = clicks.at(i).toLatin1();
                // A rename takes its new name from the next entry, and ++i skips that entry.
                if (button == "btnReplace2")
                    p.setText("txtCat", clicks.at(++i));
                else
                    responder.queueConfirm(true);
                p.click(button.constData());
            }
        }
        QCOMPARE(responder.errors().size(), errors);
        const Lines listed = folder.readLines(QStringLiteral("Category.dat"));
        // The list on screen must equal the file.
        QCOMPARE(p.page.categories(), listed);
        const QStringList files =
            QDir(folder.file(QStringLiteral("Link"))).entryList({QStringLiteral("*.dat")}, QDir::Files);
        Lines stored;
        for (const QString& file : files) {
            // chopped(4) drops .dat, so each link file's name must be a listed category.
            QVERIFY2(listed.contains(file.chopped(4)), qPrintable(file + QStringLiteral(" is not listed")));
            stored += folder.readLines(QStringLiteral("Link/") + file);
        }
        // Neither category's link is lost, whatever name its file now has.
        QVERIFY(stored.contains(QStringLiteral("a=1")) && stored.contains(QStringLiteral("b=1")));
        // Renames and failed removals leave A's old trash untouched.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/A.dat")), Lines{"old=1"});
        // When anything failed, the list and the flags must be unchanged.
        if (errors > 0) {
            QCOMPARE(listed, (Lines{"A", "B"}));
            QCOMPARE(p.profile(), QStringLiteral("xy"));
        }
    }

    // clang-format off
    void renameRefusals_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Lines>("informations");
        QTest::addColumn<bool>("error");
        // Nothing is current, so there is no category to rename.
        QTest::newRow("no selection") << false << "X" << Lines{"There is no Category selected !"} << false;
        // b matches B ignoring case.
        QTest::newRow("another category") << true << "b" << Lines{"\"b Category\" is already exists !"} << false;
        // A colon in the name gets the forbidden-character box.
        QTest::newRow("forbidden character") << true << "a:b" << Lines{kForbidden} << false;
        // stray differs from Stray.dat only in letter case, and Stray.dat is not listed. The
        // rename is refused with an error box, not an information box.
        QTest::newRow("unlisted file of that name") << true << "stray" << Lines{} << true;
    }
    // clang-format on
    void renameRefusals()
    {
        QFETCH(bool, select);
        QFETCH(QString, name);
        QFETCH(Lines, informations);
        QFETCH(bool, error);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"A", "B"});
        folder.writeLines(QStringLiteral("Link/A.dat"), {"a=1"});
        folder.writeLines(QStringLiteral("Link/Stray.dat"), {"s=1"});
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=xy\r\n");
        Dialogs::Responder responder;
        Page p(folder);
        if (select)
            p.selectCategory(QStringLiteral("A"));
        p.setText("txtCat", name);
        p.click("btnReplace2");
        QCOMPARE(responder.informations(), informations);
        QCOMPARE(responder.errors().size(), error ? 1 : 0);
        QCOMPARE(p.page.categories(), (Lines{"A", "B"}));
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), (Lines{"A", "B"}));
        QCOMPARE(folder.readLines(QStringLiteral("Link/A.dat")), Lines{"a=1"});
        QCOMPARE(folder.readLines(QStringLiteral("Link/Stray.dat")), Lines{"s=1"});
        QCOMPARE(p.profile(), QStringLiteral("xy"));
    }

    void removeLinks()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1", "b=2", "no equals"});
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"b=2"});
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // Row 1 is b=2.
        p.selectRow(1);
        responder.queueConfirm(true);
        p.click("btnRemove2");
        // The confirmation names the link by its name part alone.
        QCOMPARE(responder.texts(Dialogs::Kind::Confirm), Lines{"Aro you sure to Remove \"b\" ?"});
        // The trash keeps the duplicate b=2.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), (Lines{"b=2", "b=2"}));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"a=1", "no equals"}));
        // Row 1 stays current, and it now holds the line without =.
        QCOMPARE(p.page.currentRow(), 1);
        QCOMPARE(p.text("TotLink"), QStringLiteral("2"));

        // Without the confirmation, Del removes at once; the line without "=" goes to the trash rebuilt.
        p.w<QCheckBox>("CD")->setChecked(false);
        p.key("lstLink", Qt::Key_Delete);
        QCOMPARE(responder.texts(Dialogs::Kind::Confirm).size(), 1);
        // A line without = reaches the trash with an empty name in front, and =no equals sorts
        // first.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), (Lines{"=no equals", "b=2", "b=2"}));
        // The last row is gone, so row 0 becomes current.
        QCOMPARE(p.page.currentRow(), 0);
        QCOMPARE(p.text("txtName"), QStringLiteral("a"));

        p.click("btnRemove2");
        // Removing the last link leaves a zero-byte file.
        QCOMPARE(folder.read(QStringLiteral("Link/News.dat")), QByteArray());
        QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
        // With no rows left, the remove button is disabled.
        QVERIFY(!p.enabled("btnRemove2"));
    }

    void removeLinkKeepsItWhenTheTrashFails()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1", "b=2"});
        blockFile(folder, QStringLiteral("Trash/News.dat"));
        Dialogs::Responder responder;
        responder.queueConfirm(true);
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // Removes row 0, a=1.
        p.click("btnRemove2");
        QCOMPARE(responder.errors().size(), 1);
        // The link stays in both the file and the grid when the trash cannot take it.
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"a=1", "b=2"}));
        QCOMPARE(p.grid(), (Lines{"a=1", "b=2"}));
    }

    void replaceLink()
    {
        TestFolder folder;
        Dialogs::Responder responder;
        {
            // A page on an empty folder has no category to replace in.
            Page empty(folder);
            empty.click("btnReplace");
            QCOMPARE(responder.informations(), Lines{"Category List is Empty. Add a New Category Please!"});
        }
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1", "b=2", "c=3"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        p.setText("txtName", QStringLiteral("z"));
        p.setText("txtLink", QStringLiteral("9"));
        // Row 0, a=1, becomes z=9. The sorted save puts it last and the current row follows it to
        // 2.
        p.click("btnReplace");
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"b=2", "c=3", "z=9"}));
        QCOMPARE(p.page.currentRow(), 2);
        QCOMPARE(p.text("TotLink"), QStringLiteral("3"));
        // The replaced line is not trashed, so no Trash folder appears.
        QVERIFY(!folder.exists(QStringLiteral("Trash")));
    }

    // Lines that differ only in letter case: the first of them becomes current.
    void replaceSelectsTheFirstCaseVariant()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"A=1", "b=2", "c=3"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // Row 2, c=3, is replaced with a=1.
        p.selectRow(2);
        p.setText("txtName", QStringLiteral("a"));
        p.setText("txtLink", QStringLiteral("1"));
        p.click("btnReplace");
        // The file now holds A=1 and a=1, and the row chosen is 0, the A=1 line, not the new one.
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"A=1", "a=1", "b=2"}));
        QCOMPARE(p.page.currentRow(), 0);
        QCOMPARE(p.text("txtName"), QStringLiteral("A"));
    }

    void copyAndPaste()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1", "n=2"});
        folder.writeLines(QStringLiteral("Link/Other.dat"), {"a=1", "z=1"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // Paste stays disabled until something is copied.
        QVERIFY(!p.enabled("btnPaste"));
        p.key("lstLink", Qt::Key_V, Qt::ControlModifier); // nothing copied yet
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"n=1", "n=2"}));

        p.selectRow(1);
        // Ctrl+C copies the whole line, name and URL, into the page's clipboard.
        p.key("lstLink", Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(p.page.clipboard().CopiedLink, QStringLiteral("n=2"));
        QVERIFY(p.enabled("btnPaste"));
        p.selectCategory(QStringLiteral("Other"));
        p.click("btnPaste");
        // The button and Ctrl+V each paste one copy, and the file is saved sorted.
        p.key("lstLink", Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(folder.readLines(QStringLiteral("Link/Other.dat")), (Lines{"a=1", "n=2", "n=2", "z=1"}));
        // Row 1 is the first of the two pasted n=2 lines.
        QCOMPARE(p.page.currentRow(), 1);
        // Copy and paste leave the source file untouched.
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"n=1", "n=2"}));

        p.click("btnCopy");
        // btnCopy puts only the URL part, after the =, on the system clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2"));
    }

    void cutThenPasteMovesWithoutTrash()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"no equals", "n=1"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // Row 0 is cut. The clipboard keeps the line as it stands, while the file loses it at
        // once.
        p.key("lstLink", Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(p.page.clipboard().CopiedLink, QStringLiteral("no equals"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), Lines{"n=1"});
        // The count still shows the two lines from before the cut.
        QCOMPARE(p.text("TotLink"), QStringLiteral("2"));
        p.selectCategory(QStringLiteral("Other"));
        p.action("Paste")->trigger();
        // A pasted line keeps its form; a Move To rebuilds such a line as =example.com.
        QCOMPARE(folder.readLines(QStringLiteral("Link/Other.dat")), Lines{"no equals"});
        QVERIFY(!folder.exists(QStringLiteral("Trash")));
    }

    void copyAndMoveTo()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Daily", "News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1", "b=2"});
        folder.writeLines(QStringLiteral("Link/Other.dat"), {"z=1"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        p.selectRow(1);
        auto* target = p.w<QComboBox>("CMTo");

        // F2 opens the Copy To panel and disables the rest of the page.
        p.key("lstLink", Qt::Key_F2);
        QVERIFY(p.w("Panel1")->isVisible());
        QVERIFY(!p.enabled("Panel2"));
        QCOMPARE(p.text("lblCM"), QStringLiteral("Copy To"));
        // All three categories are offered, the current one included. With no remembered target,
        // the first, Daily, is chosen.
        QCOMPARE(target->count(), 3);
        QCOMPARE(target->currentText(), QStringLiteral("Daily"));
        target->setCurrentIndex(2);
        // Button7 copies and closes the panel.
        p.click("Button7");
        QVERIFY(!p.w("Panel1")->isVisible());
        QVERIFY(p.enabled("Panel2"));
        // Copy To appends the line at the end of the target without sorting it.
        QCOMPARE(folder.readLines(QStringLiteral("Link/Other.dat")), (Lines{"z=1", "b=2"}));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"a=1", "b=2"}));
        // The chosen target is remembered for the next Copy To.
        QCOMPARE(p.page.clipboard().LastCopyTo, QStringLiteral("Other"));

        // Move To keeps its own target; into a category without a link file.
        p.click("btnm2");
        QCOMPARE(p.text("lblCM"), QStringLiteral("Move To"));
        // Move To has no remembered target yet, so it starts at Daily, not at Copy To's Other.
        QCOMPARE(target->currentText(), QStringLiteral("Daily"));
        p.click("Button7");
        // Moving into a category with no link file creates that file.
        QCOMPARE(folder.readLines(QStringLiteral("Link/Daily.dat")), Lines{"b=2"});
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), Lines{"a=1"});
        QCOMPARE(p.grid(), Lines{"a=1"});
        const IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Copy")), QStringLiteral("Other"));
        // Both remembered targets are also stored under CM2.
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Move")), QStringLiteral("Daily"));

        p.click("btnc2");
        // Copy To opens again on its remembered target.
        QCOMPARE(target->currentText(), QStringLiteral("Other"));
        // Button8 closes the panel without copying, so Other.dat is unchanged.
        p.click("Button8");
        QVERIFY(!p.w("Panel1")->isVisible());
        QVERIFY(p.enabled("Panel2"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/Other.dat")), (Lines{"z=1", "b=2"}));
    }

    void moveToItsOwnCategoryPutsTheLinkLast()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1", "b=2"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // MoveTo1 opens Move To; News is the only category and so the target.
        p.action("MoveTo1")->trigger();
        p.click("Button7");
        // The link is removed and appended to the same file, so it ends up last.
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"b=2", "a=1"}));
        // The grid only drops the moved line until the category is shown again.
        QCOMPARE(p.grid(), Lines{"b=2"});

        // A click on the category shows it again, the link now last.
        auto* list = p.w<QListView>("lstCat");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(p.grid(), (Lines{"b=2", "a=1"}));
    }

    // A line without "=" goes to the target rebuilt and leaves the source: moved, not copied.
    void moveALineWithoutEquals()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"example.com", "n=1"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        p.click("btnm2");
        p.w<QComboBox>("CMTo")->setCurrentIndex(1);
        p.click("Button7");
        QCOMPARE(folder.readLines(QStringLiteral("Link/Other.dat")), Lines{"=example.com"});
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), Lines{"n=1"});
        QCOMPARE(p.grid(), Lines{"n=1"});
    }

    void okWithoutATargetForgetsIt()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        folder.write(QStringLiteral("Quorrex.ini"), "[CM2]\r\nCopy=Gone\r\nMove=Other\r\n");
        Page p(folder);
        // Gone is no category, so no entry of the target box matches it.
        p.page.clipboard().LastCopyTo = QStringLiteral("Gone");
        p.page.clipboard().LastMoveTo = QStringLiteral("Other");
        p.selectCategory(QStringLiteral("News"));
        p.click("btnc2");
        // With nothing matching, no entry is chosen.
        QCOMPARE(p.w<QComboBox>("CMTo")->currentIndex(), -1);
        // OK with no target keeps the panel open and forgets Copy To's target in memory and in the
        // file. Move To's target is kept.
        p.click("Button7");
        QVERIFY(p.w("Panel1")->isVisible());
        QVERIFY(p.enabled("Panel2"));
        QCOMPARE(p.page.clipboard().LastCopyTo, QString());
        const IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Copy")), QString());
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Move")), QStringLiteral("Other"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), Lines{"a=1"});
        p.click("btnc2");
        // With the target forgotten, the next Copy To starts at index 0.
        QCOMPARE(p.w<QComboBox>("CMTo")->currentIndex(), 0);
    }

    // The target cannot be written: the link stays where it was and the panel stays open.
    void moveToStopsWhenTheTargetFails()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        blockFile(folder, QStringLiteral("Link/Other.dat"));
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        p.click("btnm2");
        p.w<QComboBox>("CMTo")->setCurrentIndex(1);
        p.click("Button7");
        QCOMPARE(responder.errors().size(), 1);
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), Lines{"a=1"});
        QCOMPARE(p.grid(), Lines{"a=1"});
        QVERIFY(p.w("Panel1")->isVisible());
        QVERIFY(!p.enabled("Panel2"));
        const IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        // The Move target is stored even though the move failed.
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Move")), QStringLiteral("Other"));
    }

    // The clipboard and the remembered targets are the main window's: read at its start, kept in step.
    void mainWindowSharesItsState()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"Daily", "News", "Other"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        // The stored Copy target is lower case; the target box below shows Other, so it is matched
        // ignoring case.
        folder.write(QStringLiteral("Quorrex.ini"), "[CM2]\r\nCopy=other\r\nMove=\r\n");
        Dialogs::Responder responder;
        // A hook given each modal dialog opened during the window's start; this one does nothing
        // with it.
        const Modal::Hook closeWindowsOfStart([](QDialog&) {});
        TQrel window(nullptr, folder.path());
        LinkLibraryPage* page = window.library();
        auto* list = child<QListView>(page, QStringLiteral("lstCat"));
        // Row 1 is News.
        list->setCurrentIndex(list->model()->index(1, 0));
        child<QAbstractButton>(page, QStringLiteral("btnCLink"))->click();
        // The link copied on the page lands in the window's clipboard, so both share one.
        QCOMPARE(window.clipboard().CopiedLink, QStringLiteral("n=1"));
        child<QAbstractButton>(page, QStringLiteral("btnc2"))->click();
        auto* target = child<QComboBox>(page, QStringLiteral("CMTo"));
        QCOMPARE(target->currentText(), QStringLiteral("Other"));
        target->setCurrentIndex(0);
        child<QAbstractButton>(page, QStringLiteral("Button7"))->click();
        // The target chosen on the page is stored in the window's clipboard.
        QCOMPARE(window.clipboard().LastCopyTo, QStringLiteral("Daily"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/Daily.dat")), Lines{"n=1"});
    }

    void popupMenu()
    {
        TestFolder folder;
        Page p(folder);
        QMenu* menu = p.page.popupMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("RC"));
        Lines entries;
        for (QAction* a : menu->actions())
            entries.append(a->isSeparator() ? QStringLiteral("-")
                                            : a->text() + QLatin1Char('|') + a->shortcut().toString());
        // The order of the entries, their texts and their shortcuts, with - for each separator.
        QCOMPARE(entries, (Lines{"Launch|Return", "-", "Cu&t|Ctrl+X", "&Copy|Ctrl+C", "&Paste|Ctrl+V", "-",
                                 "Copy &To ...|F2", "&Move To ...|F3", "-", "&Remove|Del"}));
        // Nothing is copied yet, so Paste starts disabled.
        QVERIFY(!p.action("Paste")->isEnabled());
    }
};

// A full application, since the page and the window have widgets.
QTEST_MAIN(TestLinkLibraryCommands)
#include "tst_LinkLibraryCommands.moc"
