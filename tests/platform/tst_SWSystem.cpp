/*
 * Checks SWSystem's file-name, temp-folder, copy and process helpers against real files in a
 * TestFolder. A failed copy must raise an AppError whose message holds the system error code and
 * the target path, and must leave the target unchanged with no stray file beside it. The
 * RunProcess tests run small shell scripts that append to a data file; some wait for a file that
 * only a timer of the test's thread writes. That shows both that the call waits for the program
 * and that events keep running meanwhile.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/SWSystem.h"

#include <QTimer>

class TestSWSystem : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void removeFileExt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain") << "Work.dat" << "Work";
        // Only the suffix after the last full stop goes.
        QTest::newRow("two full stops") << "a.b.dat" << "a.b";
        // The whole name is the extension, so nothing is left.
        QTest::newRow("only an extension") << ".dat" << "";
        QTest::newRow("no extension") << "README" << "README";
        // A full stop followed later by '/', '\' or ':' belongs to a folder, drive or similar part
        // and is not an extension, so the name stays whole.
        QTest::newRow("full stop in a folder name") << "/data/v1.2/list" << "/data/v1.2/list";
        QTest::newRow("full stop before a backslash") << "C:\\a.b\\c" << "C:\\a.b\\c";
        QTest::newRow("full stop before a colon") << "x.y:z" << "x.y:z";
    }
    // clang-format on
    void removeFileExt()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(SWSystem::RemoveFileExt(name), result);
    }

    void tempDirEndsWithSeparator()
    {
        const QString dir = SWSystem::GetTempDir();
        // The trailing '/' lets a file name be appended directly.
        QVERIFY(dir.endsWith(QLatin1Char('/')));
        QVERIFY(QFileInfo(dir).isDir());
    }

    void copyFileOrRaise()
    {
        TestFolder folder;
        folder.write(QStringLiteral("a.dat"), "new");
        folder.write(QStringLiteral("b.dat"), "old");
        const QString source = folder.file(QStringLiteral("a.dat"));
        const QString target = folder.file(QStringLiteral("b.dat"));

        // Returns the AppError message, or an empty string when nothing was thrown, so a copy that
        // wrongly succeeds fails the comparison.
        const auto failure = [](const std::function<void()>& copy) -> QString {
            try {
                copy();
            } catch (const AppError& e) {
                return e.message();
            }
            return {};
        };
        // With the last argument false, an existing target is refused with EEXIST and keeps "old".
        const QString exists = failure([&] { SWSystem::CopyFileOrRaise(source, target, false); });
        QCOMPARE(exists, QStringLiteral("Copy Failed (%1): %2").arg(EEXIST).arg(target));
        QCOMPARE(folder.read(QStringLiteral("b.dat")), QByteArray("old"));

        const QString missing =
            failure([&] { SWSystem::CopyFileOrRaise(folder.file(QStringLiteral("none")), target, true); });
        // A missing source gives code 2, and the message names the target, not the source.
        QCOMPARE(missing, QStringLiteral("Copy Failed (2): %1").arg(target));
        QCOMPARE(folder.read(QStringLiteral("b.dat")), QByteArray("old"));

        SWSystem::CopyFileOrRaise(source, target, true);
        QCOMPARE(folder.read(QStringLiteral("b.dat")), QByteArray("new"));
        SWSystem::CopyFileOrRaise(source, folder.file(QStringLiteral("c.dat")), false);
        QCOMPARE(folder.read(QStringLiteral("c.dat")), QByteArray("new"));
        // a.dat, b.dat and c.dat only: no temporary file is left.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3); // nothing left beside
    }

    // A disk that fills up during the copy: the error gives the system's code and its reason, and the
    // target stays as it was with nothing left beside it.
    void fullDiskNamesTheReason()
    {
        TestFolder folder;
        folder.write(QStringLiteral("a.dat"), QByteArray(100000, 'a'));
        folder.write(QStringLiteral("b.dat"), "old");
        const QString target = folder.file(QStringLiteral("b.dat"));
        QString message;
        {
            // The 100000-byte source is far larger than 4096. EFBIG is the system's code for a
            // write past a file-size limit. The block ends the limit before the files are read
            // below.
            const FileSizeLimit full(4096);
            try {
                SWSystem::CopyFileOrRaise(folder.file(QStringLiteral("a.dat")), target, true);
            } catch (const AppError& error) {
                message = error.message();
            }
        }
        QCOMPARE(message, QStringLiteral("Copy Failed (%1): %2").arg(EFBIG).arg(target));
        QCOMPARE(folder.read(QStringLiteral("b.dat")), QByteArray("old"));
        // Hidden is listed too, so a leftover dot-named temporary file would show.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.dat", "b.dat"}));
    }

    // clang-format off
    void runProcessWaitsForTheProgram_data()
    {
        QTest::addColumn<bool>("moduleApart");
        // Empty program name: it must be taken from the first quoted word of the command line.
        QTest::newRow("program taken from the command line") << false;
        QTest::newRow("program name given apart") << true;
    }
    // clang-format on
    void runProcessWaitsForTheProgram()
    {
        QFETCH(bool, moduleApart);
        TestFolder folder;
        // The program edits once this thread's timers run: only a call that is still waiting sees it.
        const QByteArray editor =
            "#!/bin/sh\n" + shellWaitForFile(folder.file(QStringLiteral("go"))) + "echo edited >> \"$1\"\n";
        folder.write(QStringLiteral("edit.sh"), editor);
        // Context object for the timer, so a timer that never fired is dropped when the test
        // returns.
        QObject waiting;
        QTimer::singleShot(0, &waiting, [&folder] { folder.write(QStringLiteral("go"), ""); });
        // Executable, so the script runs through its "#!/bin/sh" line.
        QFile::setPermissions(folder.file(QStringLiteral("edit.sh")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder.write(QStringLiteral("a b.dat"), "x\n");
        const QString script = folder.file(QStringLiteral("edit.sh"));
        SWSystem::RunProcess(
            moduleApart ? script : QString(),
            QStringLiteral("\"%1\" \"%2\"").arg(script, folder.file(QStringLiteral("a b.dat"))), true);
        QCOMPARE(folder.read(QStringLiteral("a b.dat")), QByteArray("x\nedited\n"));
        // The script itself is unchanged, so "$1" was the data file.
        QCOMPARE(folder.read(QStringLiteral("edit.sh")), editor);
    }

    // Arguments given apart reach the program as they are: a quote or a blank in a file name never
    // splits it, and a name starting with "+" stays a file name.
    void runProcessPassesArgumentsApart()
    {
        TestFolder folder;
        // The script edits only when it gets exactly one argument, so a name split into several
        // words leaves the file unchanged.
        folder.write(QStringLiteral("edit.sh"), "#!/bin/sh\n[ $# -eq 1 ] && echo edited >> \"$1\"\n");
        QFile::setPermissions(folder.file(QStringLiteral("edit.sh")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A leading '+', blanks and both kinds of quote in one file name.
        const QString name = QStringLiteral("+My \"News\" 'x'.dat");
        folder.write(name, "x\n");
        SWSystem::RunProcess(folder.file(QStringLiteral("edit.sh")), QStringList{folder.file(name)}, true);
        QCOMPARE(folder.read(name), QByteArray("x\nedited\n"));
    }

    // While the program runs, timers and painting go on; the call still returns only at its end.
    void runProcessKeepsTheEventsGoing()
    {
        TestFolder folder;
        // The program edits only once a timer of this thread has run.
        folder.write(QStringLiteral("edit.sh"), "#!/bin/sh\n" +
                                                    shellWaitForFile(folder.file(QStringLiteral("go"))) +
                                                    "echo edited >> \"$1\"\n");
        QFile::setPermissions(folder.file(QStringLiteral("edit.sh")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder.write(QStringLiteral("a.dat"), "x\n");
        // Stays as it is if the timer never fired during the call.
        QByteArray seenWhileWaiting = "nothing ran";
        QObject waiting;
        QTimer::singleShot(0, &waiting, [&] {
            seenWhileWaiting = folder.read(QStringLiteral("a.dat"));
            folder.write(QStringLiteral("go"), "");
        });
        SWSystem::RunProcess(folder.file(QStringLiteral("edit.sh")),
                             QStringList{folder.file(QStringLiteral("a.dat"))}, true);
        // The timer saw the file before the edit, so it ran while the program was still waiting.
        // The final content shows the call returned only after the edit.
        QCOMPARE(seenWhileWaiting, QByteArray("x\n"));
        QCOMPARE(folder.read(QStringLiteral("a.dat")), QByteArray("x\nedited\n"));
    }

    void runProcessFailureText()
    {
        try {
            SWSystem::RunProcess(QString(), QStringLiteral("no-such-program-here \"/tmp/x\""), true);
            QFAIL("no error");
        } catch (const AppError& e) {
            // The program does not exist, so the error carries code 2 and the system's text for
            // it, after two blanks following "Error.".
            QCOMPARE(e.message(), QStringLiteral("System Error.  Code: 2.\n") + AppError::systemText(2));
        }
    }
};

QTEST_GUILESS_MAIN(TestSWSystem)
#include "tst_SWSystem.moc"
