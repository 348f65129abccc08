/*
 * Tests how links come back from the Trash folder and how a text editor is launched. TrashRecovery
 * is checked for listing trash categories, for putting one line or a whole trash file back into
 * its link file in case-insensitive sorted order with duplicates kept, for refusing to recover
 * without a readable Category.dat, and for removing a trash file. TextEditor is checked for the
 * ordered list of commands built from VISUAL, EDITOR and the desktop's default entry, for turning
 * a desktop entry's Exec line into a program and its arguments, and for running an editor, waiting
 * for it and falling back when one cannot start. EditorDesktop sets up the entries, default,
 * environment values and scripts that each editor test needs.
 */
#include "common/EditorDesktop.h"
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/TextEditor.h"
#include "store/TrashRecovery.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void listsTrashCategoriesAndCreatesTheFolder()
    {
        TestFolder folder;
        const LinkStore store(folder.path());
        // Asking for the categories creates the missing Trash folder even though the list comes
        // back empty.
        QVERIFY(TrashRecovery::trashCategories(store).isEmpty());
        QVERIFY(QFileInfo(folder.file(QStringLiteral("Trash"))).isDir());

        folder.write(QStringLiteral("Trash/news.dat"), "");
        folder.write(QStringLiteral("Trash/Daily.dat"), "");
        folder.write(QStringLiteral("Trash/.Hidden.dat"), "");
        folder.write(QStringLiteral("Trash/notes.txt"), "");
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Trash/Folder.dat"))));
        // The same filtering as the link listing applies, and here the order itself is compared
        // without sorting in the test.
        QCOMPARE(TrashRecovery::trashCategories(store), (QStringList{".Hidden", "Daily", "news"}));
    }

    // clang-format off
    void recoverLine_data()
    {
        QTest::addColumn<QStringList>("existing"); // empty: no link file
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("new file") << QStringList{} << "b=2" << QStringList{"b=2"};
        // b lands between a and C because case is ignored; a plain byte sort would put C before a.
        QTest::newRow("sorted place, case ignored")
            << QStringList{"a=1", "C=3"} << "b=2" << QStringList{"a=1", "b=2", "C=3"};
        // The existing lines are sorted again as well, not only the new line placed among them.
        QTest::newRow("unsorted file rewritten in order")
            << QStringList{"z=9", "a=1"} << "m=5" << QStringList{"a=1", "m=5", "z=9"};
        // Recovering a line that is already present adds a second copy of it.
        QTest::newRow("duplicate kept")
            << QStringList{"a=1", "b=2"} << "a=1" << QStringList{"a=1", "a=1", "b=2"};
    }
    // clang-format on
    void recoverLine()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, line);
        QFETCH(QStringList, written);
        TestFolder folder;
        if (!existing.isEmpty())
            folder.writeLines(QStringLiteral("Link/News.dat"), existing);
        const QStringList returned =
            TrashRecovery::recoverLine(LinkStore(folder.path()), QStringLiteral("News"), line);
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), written);
        // The returned list is exactly the content written to the file.
        QCOMPARE(returned, written);
    }

    void recoverLineFindsTheFileWhateverItsCase()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        TrashRecovery::recoverLine(LinkStore(folder.path()), QStringLiteral("news"), QStringLiteral("b=2"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1", "b=2"}));
        // The line goes into the existing News.dat; no lower-case twin is created.
        QVERIFY(!folder.exists(QStringLiteral("Link/news.dat")));
    }

    // clang-format off
    void recoverCategory_data()
    {
        QTest::addColumn<QStringList>("existing"); // empty: no link file
        QTest::addColumn<QStringList>("trash");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("no link file")
            << QStringList{} << QStringList{"b=2", "a=1"} << QStringList{"a=1", "b=2"};
        // The merged file is sorted with case ignored, and the b=2 found in both files appears
        // twice.
        QTest::newRow("merged with duplicates")
            << QStringList{"b=2", "D=4"} << QStringList{"a=1", "b=2", "c=3"}
            << QStringList{"a=1", "b=2", "b=2", "c=3", "D=4"};
        QTest::newRow("empty trash file") << QStringList{"a=1"} << QStringList{} << QStringList{"a=1"};
    }
    // clang-format on
    void recoverCategory()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, trash);
        QFETCH(QStringList, written);
        TestFolder folder;
        // An empty Category.dat is enough for recovery to go ahead.
        folder.write(QStringLiteral("Category.dat"), "");
        if (!existing.isEmpty())
            folder.writeLines(QStringLiteral("Link/News.dat"), existing);
        folder.writeLines(QStringLiteral("Trash/News.dat"), trash);
        TrashRecovery::recoverCategory(LinkStore(folder.path()), QStringLiteral("News"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), written);
        // The caller removes the trash once the link file is safe.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), trash);
    }

    // Links put back where no category list names them would show nowhere: without a readable
    // Category.dat the recovery stops before it writes anything, and the links stay in the trash.
    void recoverCategoryNeedsACategoryList_data()
    {
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("Category.dat missing") << false;
        QTest::newRow("a folder in place of Category.dat") << true;
    }
    void recoverCategoryNeedsACategoryList()
    {
        QFETCH(bool, folderInPlace);
        TestFolder folder;
        if (folderInPlace)
            QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Category.dat"))));
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1"});
        QString message;
        try {
            TrashRecovery::recoverCategory(LinkStore(folder.path()), QStringLiteral("News"));
        } catch (const AppError& e) {
            message = e.message();
        }
        // The error is exactly the cannotOpen message for Category.dat, carrying the system text
        // of the errno that failed.
        QCOMPARE(message, AppError::cannotOpen(folder.file(QStringLiteral("Category.dat")),
                                               AppError::systemText(folderInPlace ? EISDIR : ENOENT))
                              .message());
        // No link file was written, and the trash file below still holds its line.
        QVERIFY(!folder.exists(QStringLiteral("Link/News.dat")));
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), QStringList{"a=1"});
    }

    void recoverCategoryWithoutTrashFileWritesNothing()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Trash"))));
        try {
            // The Trash folder exists but Trash/News.dat does not, so opening the trash file
            // throws and the link file stays as it was.
            TrashRecovery::recoverCategory(LinkStore(folder.path()), QStringLiteral("News"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file")), qPrintable(e.message()));
        }
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1"}));
    }

    void removeTrashFile()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1"});
        const LinkStore store(folder.path());
        // The lower-case name still removes Trash/News.dat.
        TrashRecovery::removeTrashFile(store, QStringLiteral("news"));
        QVERIFY(!folder.exists(QStringLiteral("Trash/News.dat")));
        TrashRecovery::removeTrashFile(store, QStringLiteral("news")); // already gone: nothing to report
    }

    // Which editors are tried, in order, with the desktop's default "textpad" always there. Commands are
    // shown as their words joined by "|", the file as P.
    // clang-format off
    void editorChoice_data()
    {
        QTest::addColumn<QByteArray>("visual"); // "-": unset
        QTest::addColumn<QByteArray>("editor");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QStringList>("expected");
        // A graphical VISUAL comes first, split into words; EDITOR is not tried once VISUAL is
        // set.
        QTest::newRow("graphical VISUAL, then the desktop's") << QByteArray("mousepad -q") << QByteArray("nano") << false
            << QStringList{"mousepad|-q|P", "textpad|P"};
        QTest::newRow("EDITOR when VISUAL is unset") << QByteArray("-") << QByteArray("leafpad") << false
            << QStringList{"leafpad|P", "textpad|P"};
        // A VISUAL of blanks alone counts as unset, so EDITOR is used.
        QTest::newRow("blank VISUAL ignored") << QByteArray("  ") << QByteArray("leafpad") << false
            << QStringList{"leafpad|P", "textpad|P"};
        // vim needs a terminal; without one it is left out and only the desktop's default remains.
        QTest::newRow("terminal editor without a terminal") << QByteArray("vim") << QByteArray("-") << false
            << QStringList{"textpad|P"};
        // The terminal editor is recognised by its base name, so a full path does not change the
        // result.
        QTest::newRow("terminal editor by its full path") << QByteArray("/usr/bin/nano") << QByteArray("-") << false
            << QStringList{"textpad|P"};
        QTest::newRow("terminal editor in a terminal") << QByteArray("vim") << QByteArray("-") << true
            << QStringList{"vim|P", "textpad|P"};
        QTest::newRow("emacs opens a window") << QByteArray("emacs") << QByteArray("-") << false
            << QStringList{"emacs|P", "textpad|P"};
        // The -nw option turns emacs into a terminal editor, so it is dropped without a terminal.
        QTest::newRow("emacs -nw needs a terminal") << QByteArray("emacs -nw") << QByteArray("-") << false
            << QStringList{"textpad|P"};
        // Double quotes keep the blank inside the program path as one word.
        QTest::newRow("quoted program") << QByteArray("\"/opt/my editor/edit\" -w") << QByteArray("-") << false
            << QStringList{"/opt/my editor/edit|-w|P", "textpad|P"};
        // gedit is given --wait ahead of the file.
        QTest::newRow("editor told to wait") << QByteArray("gedit") << QByteArray("-") << false
            << QStringList{"gedit|--wait|P", "textpad|P"};
        // A --wait already present is not added a second time.
        QTest::newRow("waiting option not doubled") << QByteArray("code --wait") << QByteArray("-") << false
            << QStringList{"code|--wait|P", "textpad|P"};
        // When VISUAL names the default's program, the list holds it once.
        QTest::newRow("the desktop's editor once") << QByteArray("textpad") << QByteArray("-") << false
            << QStringList{"textpad|P"};
    }
    // clang-format on
    void editorChoice()
    {
        QFETCH(QByteArray, visual);
        QFETCH(QByteArray, editor);
        QFETCH(bool, terminal);
        QFETCH(QStringList, expected);
        EditorDesktop desktop;
        desktop.entry(QStringLiteral("textpad.desktop"),
                      "[Desktop Entry]\nType=Application\nExec=textpad %f\n");
        desktop.setDefault(QStringLiteral("textpad.desktop"));
        // Maps "-" to unset so a row can leave a variable out, while blank values stay set.
        const auto value = [](const QByteArray& v) {
            return v == "-" ? std::nullopt : std::optional<QByteArray>(v);
        };
        desktop.set("VISUAL", value(visual));
        desktop.set("EDITOR", value(editor));
        // A quote or a leading "+" in a category name must not make arguments of their own.
        const QString path = QStringLiteral("/data/Trash/My \"News\" +x.dat");
        QStringList commands;
        for (const TextEditor::Command& command : TextEditor::commands(path, terminal))
            commands.append((QStringList{command.program} + command.arguments).join(QLatin1Char('|')));
        // Only a P that ends an expected command is replaced by the path, since the file always
        // comes last.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("\\bP$")), path);
        QCOMPARE(commands, expected);
    }

    // The command of a desktop entry on a path that holds blanks, quotes and a field code of its own.
    // clang-format off
    void desktopEntry_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QStringList>("expected"); // the file as P; empty: no command
        const QString id = QStringLiteral("textpad.desktop");
        const QByteArray head = "[Desktop Entry]\nType=Application\n";
        // %f becomes the file as one argument, blanks and quotes included.
        QTest::newRow("%f") << id << head + "Exec=textpad %f\n" << id << false << QStringList{"textpad", "P"};
        QTest::newRow("%U among options") << id << head + "Exec=textpad --new-window %U\n" << id << false
            << QStringList{"textpad", "--new-window", "P"};
        // A %u inside a word is replaced in place, keeping the --file= prefix.
        QTest::newRow("%u inside a word") << id << head + "Exec=textpad --file=%u\n" << id << false
            << QStringList{"textpad", "--file=P"};
        // With no file code in Exec, the file is appended as the last argument.
        QTest::newRow("no file code: the file last") << id << head + "Exec=textpad\n" << id << false
            << QStringList{"textpad", "P"};
        // %i, %c and %k are removed, %% becomes a single %, and %F gives the file.
        QTest::newRow("other codes dropped") << id << head + "Exec=textpad %i %c %k --x=%%y %F\n" << id << false
            << QStringList{"textpad", "--x=%y", "P"};
        // Four backslashes in the entry's text end as one backslash in the argument, because the
        // desktop string escapes and the Exec quoting each halve them; \" inside the quotes gives
        // a plain quote.
        QTest::newRow("quoted words") << id << head + "Exec=\"/opt/text pad/run\" \"--title=a \\\"b\\\" \\\\\\\\\" %f\n"
            << id << false << QStringList{"/opt/text pad/run", "--title=a \"b\" \\", "P"};
        // The string escape \s in the entry becomes a blank inside the quoted word.
        QTest::newRow("escaped blank in quotes") << id << head + "Exec=\"text\\spad\" %f\n" << id << false
            << QStringList{"text pad", "P"};
        // Only the Exec of the [Desktop Entry] group counts; the action groups before and after it
        // are skipped.
        QTest::newRow("other groups ignored")
            << id << "[Desktop Action new]\nExec=other %f\n" + head + "Exec=textpad %f\n[Desktop Action x]\nExec=x\n"
            << id << false << QStringList{"textpad", "P"};
        // A file in a sub-folder gets an id with the folder joined by a dash.
        QTest::newRow("id of a sub-folder") << "acme/textpad.desktop" << head + "Exec=textpad %f\n"
            << "acme-textpad.desktop" << false << QStringList{"textpad", "P"};
        // An entry marked Terminal=true gives no command unless a terminal is available.
        QTest::newRow("terminal entry without a terminal") << id << head + "Exec=vim %F\nTerminal=true\n" << id
            << false << QStringList();
        QTest::newRow("terminal entry in a terminal") << id << head + "Exec=vim %F\nTerminal=true\n" << id
            << true << QStringList{"vim", "P"};
        // A TryExec program that cannot be found drops the entry.
        QTest::newRow("TryExec not installed") << id << head + "TryExec=no-such-textpad-here\nExec=textpad %f\n"
            << id << false << QStringList();
        // A TryExec that names sh, which is found, keeps the entry.
        QTest::newRow("TryExec installed") << id << head + "TryExec=sh\nExec=textpad %f\n"
            << id << false << QStringList{"textpad", "P"};
        QTest::newRow("hidden") << id << head + "Hidden=true\nExec=textpad %f\n" << id << false << QStringList();
        // An unclosed quote makes the whole Exec line unusable, so no command results.
        QTest::newRow("unclosed quote") << id << head + "Exec=\"textpad %f\n" << id << false << QStringList();
        QTest::newRow("no such entry") << "other.desktop" << head + "Exec=textpad %f\n" << id << false
            << QStringList();
        // An id holding a path part is refused rather than followed to another folder.
        QTest::newRow("id with a folder") << id << head + "Exec=textpad %f\n" << "../applications/textpad.desktop"
            << false << QStringList();
    }
    // clang-format on
    void desktopEntry()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, id);
        QFETCH(bool, terminal);
        QFETCH(QStringList, expected);
        EditorDesktop desktop;
        desktop.entry(file, text);
        // The path holds a %f of its own, so field codes must be replaced in Exec before the file
        // is inserted, never inside it.
        const QString path = QStringLiteral("/data/Link/My \"News\" %f 'x'.dat");
        const TextEditor::Command command = TextEditor::desktopCommand(id, path, terminal);
        const QStringList words =
            command.program.isEmpty() ? QStringList() : QStringList{command.program} + command.arguments;
        // Each capital P in the expected words becomes the path; no expected word holds any other
        // capital P.
        expected.replaceInStrings(QStringLiteral("P"), path, Qt::CaseSensitive);
        QCOMPARE(words, expected);
    }

    // The editor runs on the file and is waited for; when one cannot start the next is tried, and when
    // none starts the start error of the first is raised.
    // clang-format off
    void editRunsTheEditor_data()
    {
        QTest::addColumn<QByteArray>("visual"); // "": unset; "edit": the editing script
        QTest::addColumn<QByteArray>("exec"); // of the desktop's default; "": none
        QTest::addColumn<bool>("edited");
        QTest::newRow("VISUAL") << QByteArray("edit") << QByteArray() << true;
        QTest::newRow("desktop default") << QByteArray() << QByteArray("edit %f") << true;
        // VISUAL cannot start, so the desktop's default runs next and edits the file.
        QTest::newRow("VISUAL missing, desktop default") << QByteArray("no-such-editor-here") << QByteArray("edit %U")
            << true;
        // Nothing can start, so the start error of VISUAL is raised and the file keeps its one
        // line.
        QTest::newRow("VISUAL missing, no default") << QByteArray("no-such-editor-here") << QByteArray() << false;
        QTest::newRow("default names a missing program") << QByteArray() << QByteArray("no-such-editor-here %f")
            << false;
        QTest::newRow("no editor at all") << QByteArray() << QByteArray() << false;
    }
    // clang-format on
    void editRunsTheEditor()
    {
        QFETCH(QByteArray, visual);
        QFETCH(QByteArray, exec);
        QFETCH(bool, edited);
        TestFolder folder;
        EditorDesktop desktop;
        // The editor writes once this thread's timers run: only a call that is still waiting sees it.
        const QString script =
            desktop.script(QStringLiteral("edit"), "#!/bin/sh\n[ $# -eq 1 ] || exit 1\n" +
                                                       shellWaitForFile(folder.file(QStringLiteral("go"))) +
                                                       "printf 'z=9\\r\\n' >> \"$1\"\n");
        QObject waiting;
        // The waiting object is the timer's context, so the timer is dropped if it has not fired
        // before the test leaves.
        QTimer::singleShot(0, &waiting, [&folder] { folder.write(QStringLiteral("go"), ""); });
        if (!visual.isEmpty())
            desktop.set("VISUAL", visual == "edit" ? QFile::encodeName(script) : visual);
        if (!exec.isEmpty()) {
            desktop.entry(QStringLiteral("edit.desktop"),
                          "[Desktop Entry]\nType=Application\nExec=" + exec + "\n");
            desktop.setDefault(QStringLiteral("edit.desktop"));
        }
        // The quote in the file name checks that the path reaches the editor as a single argument;
        // the script's $# test fails otherwise.
        folder.writeLines(QStringLiteral("Trash/My \"News\".dat"), {"a=1"});
        try {
            TextEditor::edit(folder.file(QStringLiteral("Trash/My \"News\".dat")));
            QVERIFY(edited);
        } catch (const AppError& e) {
            QVERIFY2(!edited, qPrintable(e.message()));
            // Every failing row expects code 2, ENOENT, with its system text.
            QCOMPARE(e.message(), QStringLiteral("System Error.  Code: 2.\n") + AppError::systemText(2));
        }
        // z=9 appears only when an editor ran and edit waited for it to finish.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/My \"News\".dat")),
                 (edited ? QStringList{"a=1", "z=9"} : QStringList{"a=1"}));
    }
};

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_Recovery.moc"
