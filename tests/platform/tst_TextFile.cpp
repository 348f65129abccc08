#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void splitsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty line kept in the middle") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("only a line break") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("blanks not trimmed") << QByteArray(" a \r\n") << QStringList{" a "};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    }
    // clang-format on
    void splitsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TestFolder folder;
        folder.write(QStringLiteral("f.dat"), bytes);
        QCOMPARE(TextFile::readLines(folder.file(QStringLiteral("f.dat"))), lines);
    }

    // clang-format off
    void writesCrLfAfterEveryLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("none") << QStringList() << QByteArray();
        QTest::newRow("one empty line") << QStringList{""} << QByteArray("\r\n");
        QTest::newRow("two") << QStringList{"a=b", "c=d"} << QByteArray("a=b\r\nc=d\r\n");
        QTest::newRow("non-ASCII as UTF-8") << QStringList{QStringLiteral("Caf\u00e9=x")} << QByteArray("Caf\xc3\xa9=x\r\n");
    }
    // clang-format on
    void writesCrLfAfterEveryLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        TestFolder folder;
        TextFile::writeLines(folder.file(QStringLiteral("f.dat")), lines);
        QCOMPARE(folder.read(QStringLiteral("f.dat")), bytes);
        QCOMPARE(TextFile::readLines(folder.file(QStringLiteral("f.dat"))), lines);
    }

    void readsEightBitFilesAsWindows1252()
    {
        TestFolder folder;
        folder.write(QStringLiteral("old.dat"), QByteArray("Caf\xe9=\x80\r\n"));
        QCOMPARE(TextFile::readLines(folder.file(QStringLiteral("old.dat"))),
                 QStringList{QStringLiteral("Caf\u00e9=\u20ac")});
    }

    void missingFileRaisesCannotOpen()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("missing.dat"));
        try {
            TextFile::readLines(path);
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                     qPrintable(e.message()));
        }
    }

    // A disk that fills up during the save: writes past the limit fail, as they would on a full disk.
    // Small saves matter most: they fit a write buffer, and a buffer flushed at the commit must not
    // put a short file in place.
    // clang-format off
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("limit");
        QTest::newRow("big file, 4 KiB left") << 5000 << 4096;
        QTest::newRow("small file, nothing left") << 20 << 0;
        QTest::newRow("small file, 100 bytes left") << 20 << 100;
        QTest::newRow("one line, nothing left") << 1 << 0;
    }
    // clang-format on
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(int, lineCount);
        QFETCH(int, limit);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/a.dat"), {"old=1"});
        const QString path = folder.file(QStringLiteral("Link/a.dat"));
        QStringList lines;
        for (int i = 0; i < lineCount; ++i)
            lines.append(QStringLiteral("link %1=http://example.com/%1").arg(i));

        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = static_cast<rlim_t>(limit);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            TextFile::writeLines(path, lines);
        } catch (const AppError& e) {
            message = e.message();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, previousHandler);

        QVERIFY2(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)),
                 qPrintable(message));
        QVERIFY2(message.endsWith(AppError::systemText(EFBIG)), qPrintable(message));
        QCOMPARE(folder.readLines(QStringLiteral("Link/a.dat")), QStringList{"old=1"});
        QCOMPARE(QDir(folder.file(QStringLiteral("Link"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"a.dat"});
    }

    // Only regular files are read: anything else is a file that cannot be opened, and reading it
    // neither waits for a writer nor reads without end.
    // clang-format off
    void readsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("link to a device without end") << "zero";
        QTest::newRow("link to an empty device") << "null";
    }
    // clang-format on
    void readsOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("x.dat"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/") + kind, path));
        try {
            TextFile::readLines(path);
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                     qPrintable(e.message()));
        }
        QCOMPARE(TextFile::formatOf(path), TextFile::Format());
    }

    // The whole file is UTF-8 or the whole file is Windows-1252: an 8-bit line that happens to be valid
    // UTF-8 ("CAF\xC9\x85" is "CAFÉ…" and "CAFɅ", "\xC3\xA9" is "Ã©" and "é") is read as the rest of its
    // file. A rewrite of the lines as read gives the bytes as read, with CR LF after every line.
    // clang-format off
    void decidesTheEncodingPerFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("eightBit");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QByteArray>("written");
        const QByteArray windows("plain=1\r\nCAF\xC9\x85=2\r\n\xC3\xA9=3\r\nCr\xE8me br\xFBl\xE9" "e=4\r\nplain=5\r\n");
        QTest::newRow("Windows-1252, lines that look like UTF-8")
            << windows
            << QStringList{"plain=1", QStringLiteral("CAF\u00C9\u2026=2"), QStringLiteral("\u00C3\u00A9=3"),
                           QStringLiteral("Cr\u00E8me br\u00FBl\u00E9" "e=4"), "plain=5"}
            << true << false << windows;
        const QByteArray utf8("caf\xC3\xA9=1\r\n\xE6\x97\xA5\xE6\x9C\xAC=2\r\n");
        QTest::newRow("UTF-8") << utf8 << QStringList{QStringLiteral("caf\u00E9=1"), QStringLiteral("\u65E5\u672C=2")}
                               << false << false << utf8;
        QTest::newRow("empty") << QByteArray() << QStringList() << false << false << QByteArray();
        QTest::newRow("ASCII only") << QByteArray("a=1\r\nb=2\r\n") << QStringList{"a=1", "b=2"} << false << false
                                    << QByteArray("a=1\r\nb=2\r\n");
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBFx\r\ny\r\n") << QStringList{"x", "y"} << false << true
            << QByteArray("\xEF\xBB\xBFx\r\ny\r\n");
        QTest::newRow("a second mark is text")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\r\n") << QStringList{QStringLiteral("\uFEFFx")} << false << true
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\r\n");
        QTest::newRow("a mark claims UTF-8 for a damaged file")
            << QByteArray("\xEF\xBB\xBF\x80=x\r\n") << QStringList{QStringLiteral("\uFFFD=x")} << false << true
            << QByteArray("\xEF\xBB\xBF\xEF\xBF\xBD=x\r\n");
        QTest::newRow("Windows-1252, a mark on a later line is text")
            << QByteArray("\xE9\r\n\xEF\xBB\xBF" "a\r\n") << QStringList{QStringLiteral("\u00E9"), QStringLiteral("\u00EF\u00BB\u00BF" "a")}
            << true << false << QByteArray("\xE9\r\n\xEF\xBB\xBF" "a\r\n");
        QTest::newRow("Windows-1252 without a final line end")
            << QByteArray("M\xFCller\r\n\x80") << QStringList{QStringLiteral("M\u00FCller"), QStringLiteral("\u20AC")}
            << true << false << QByteArray("M\xFCller\r\n\x80\r\n");
        QTest::newRow("UTF-8 with lone LF and no final line end")
            << QByteArray("caf\xC3\xA9\nx") << QStringList{QStringLiteral("caf\u00E9"), "x"}
            << false << false << QByteArray("caf\xC3\xA9\r\nx\r\n");
    }
    // clang-format on
    void decidesTheEncodingPerFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, eightBit);
        QFETCH(bool, mark);
        QFETCH(QByteArray, written);
        TestFolder folder;
        folder.write(QStringLiteral("f.dat"), bytes);
        const QString path = folder.file(QStringLiteral("f.dat"));
        const TextFile::Text text = TextFile::readText(path);
        QCOMPARE(text.lines, lines);
        const TextFile::Format format{eightBit ? TextFile::Encoding::Windows1252 : TextFile::Encoding::Utf8,
                                      mark};
        QCOMPARE(text.format, format);
        QCOMPARE(TextFile::formatOf(path), format);
        QCOMPARE(TextFile::readLines(path), lines);
        TextFile::writeLines(path, text.lines, text.format);
        QCOMPARE(folder.read(QStringLiteral("f.dat")), written);
    }

    // Once the only bytes that were not UTF-8 are gone, 8-bit bytes would read as UTF-8 ("Ã©" as "é"): the
    // file is then written in UTF-8, and every line reads back as it read before.
    // clang-format off
    void linesKeepHowTheyReadWhenAnEightBitFileChanges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("the last line not UTF-8 removed")
            << QByteArray("Caf\xC3\xA9=1\r\nCaf\xE9=2\r\n") << 1 << QByteArray("Caf\xC3\x83\xC2\xA9=1\r\n");
        QTest::newRow("a line not UTF-8 stays: still 8-bit")
            << QByteArray("Caf\xC3\xA9=1\r\nCaf\xE9=2\r\nM\xFCller=3\r\n") << 1
            << QByteArray("Caf\xC3\xA9=1\r\nM\xFCller=3\r\n");
        QTest::newRow("only ASCII left: as it stands") << QByteArray("a=1\r\nCaf\xE9=2\r\n") << 1 << QByteArray("a=1\r\n");
    }
    // clang-format on
    void linesKeepHowTheyReadWhenAnEightBitFileChanges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, removed);
        QFETCH(QByteArray, written);
        TestFolder folder;
        folder.write(QStringLiteral("f.dat"), bytes);
        const QString path = folder.file(QStringLiteral("f.dat"));
        TextFile::Text text = TextFile::readText(path);
        QCOMPARE(text.format.encoding, TextFile::Encoding::Windows1252);
        text.lines.removeAt(removed);
        TextFile::writeLines(path, text.lines, text.format);
        QCOMPARE(folder.read(QStringLiteral("f.dat")), written);
        QCOMPARE(TextFile::readLines(path), text.lines);
    }

    // A working file or an export in a folder that others can reach: a link under its name, a file or
    // a link of someone else's, is replaced and never written through.
    void replaceFileNeverWritesThroughALink()
    {
        TestFolder folder;
        folder.write(QStringLiteral("precious.txt"), "precious");
        const QString path = folder.file(QStringLiteral("work.txt"));
        QVERIFY(QFile::link(folder.file(QStringLiteral("precious.txt")), path));
        TextFile::replaceFile(path, {QByteArrayView("a"), QByteArrayView("b")},
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QCOMPARE(folder.read(QStringLiteral("precious.txt")), QByteArray("precious"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(folder.read(QStringLiteral("work.txt")), QByteArray("ab"));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0604));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"precious.txt", "work.txt"}));
    }

    // A Windows file written back unchanged keeps every byte; its last line gains the line end it lacked.
    void windowsFileRoundTrips()
    {
        TestFolder folder;
        const QByteArray bytes(
            "; Notiz\r\nM\xFCnchen=http://m\r\n\\\\srv\\share=\x93q\x94\r\n\r\nZ\xFCrich=1");
        folder.write(QStringLiteral("w.dat"), bytes);
        const QString path = folder.file(QStringLiteral("w.dat"));
        const TextFile::Text text = TextFile::readText(path);
        TextFile::writeLines(path, text.lines, text.format);
        QCOMPARE(folder.read(QStringLiteral("w.dat")), bytes + "\r\n");
        // Without a format the file is written as a new one.
        TextFile::writeLines(path, text.lines);
        QCOMPARE(folder.read(QStringLiteral("w.dat")), QString(text.lines.join("\r\n") + "\r\n").toUtf8());
    }

    // A symbolic link the user placed in the data folder is written through, as text editors do.
    void saveWritesThroughASymbolicLink()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("real.dat"), {"old=1"});
        QVERIFY(
            QFile::link(folder.file(QStringLiteral("real.dat")), folder.file(QStringLiteral("link.dat"))));
        TextFile::writeLines(folder.file(QStringLiteral("link.dat")), {"new=1"});
        QVERIFY(QFileInfo(folder.file(QStringLiteral("link.dat"))).isSymLink());
        QCOMPARE(folder.readLines(QStringLiteral("real.dat")), QStringList{"new=1"});
    }

    // A file whose name is as long as names may be is written and rewritten; nothing is left beside it.
    void longestNameSaves()
    {
        TestFolder folder;
        const QString name = QString(251, QLatin1Char('x')) + QStringLiteral(".dat");
        TextFile::writeLines(folder.file(name), {"a=1"});
        TextFile::writeLines(folder.file(name), {"b=2"});
        QCOMPARE(folder.readLines(name), QStringList{"b=2"});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void folderInPlaceOfTheFileIsAnError()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("x.dat"));
        QVERIFY(QDir().mkpath(path));
        QVERIFY_THROWS_EXCEPTION(AppError, TextFile::writeLines(path, {"new=1"}));
        QVERIFY(QFileInfo(path).isDir());
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_TextFile.moc"
