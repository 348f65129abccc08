#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/TextFile.h"

#include <csignal>
#include <sys/resource.h>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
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
    void splitsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TestFolder folder;
        folder.write(QStringLiteral("f.dat"), bytes);
        QCOMPARE(TextFile::readLines(folder.file(QStringLiteral("f.dat"))), lines);
    }

    void writesCrLfAfterEveryLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("none") << QStringList() << QByteArray();
        QTest::newRow("one empty line") << QStringList{""} << QByteArray("\r\n");
        QTest::newRow("two") << QStringList{"a=b", "c=d"} << QByteArray("a=b\r\nc=d\r\n");
        QTest::newRow("non-ASCII as UTF-8") << QStringList{QStringLiteral("Caf\u00e9=x")} << QByteArray("Caf\xc3\xa9=x\r\n");
    }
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
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)), qPrintable(e.message()));
        }
    }

    void failedSaveKeepsTheOldFile()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/a.dat"), {"old=1"});
        const QString path = folder.file(QStringLiteral("Link/a.dat"));
        QStringList big;
        for (int i = 0; i < 5000; ++i)
            big.append(QStringLiteral("link %1=http://example.com/%1").arg(i));

        // A disk that fills up during the save: writes past 4 KiB fail, as they would on a full disk.
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            TextFile::writeLines(path, big);
        } catch (const AppError& e) {
            message = e.message();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, previousHandler);

        QVERIFY2(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)), qPrintable(message));
        QCOMPARE(folder.readLines(QStringLiteral("Link/a.dat")), QStringList{"old=1"});
        QCOMPARE(QDir(folder.file(QStringLiteral("Link"))).entryList(QDir::Files | QDir::Hidden), QStringList{"a.dat"});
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
