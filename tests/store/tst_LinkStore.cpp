/*
 * Tests the storage of links on disk: splitting a link line at its first "=", cleaning a category
 * name into a file name, listing and finding .dat files in Link and Trash whatever their case,
 * refusing names that would leave the data folder, and rewriting files in their own 8-bit encoding
 * with CRLF unless a new character forces UTF-8. Each test fills a TestFolder with raw bytes or
 * lines, runs a LinkStore on its path, then checks the bytes or lines left on disk. A LinkStore
 * built without a folder is checked to write nothing at all.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "store/LinkStore.h"

class TestLinkStore : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void linkLineParts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "News=http://n" << "News" << "http://n";
        // Only the first "=" splits the line, so a URL may itself hold "=" characters.
        QTest::newRow("first = separates") << "A=B=C" << "A" << "B=C";
        // Without any "=" the whole line is the URL and the name is empty.
        QTest::newRow("no =") << "http://x" << "" << "http://x";
        QTest::newRow("empty URL") << "Name=" << "Name" << "";
    }
    // clang-format on
    void linkLineParts()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QCOMPARE(LinkLine::name(line), name);
        QCOMPARE(LinkLine::url(line), url);
    }

    // clang-format off
    void validFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("slash and colon") << "a/b:c" << "abc";
        // The nine removed characters are backslash, slash, colon, star, question mark, double
        // quote, less-than, greater-than and bar; only the x survives.
        QTest::newRow("all nine") << "\\/:*?\"<>|x" << "x";
        QTest::newRow("others stay") << "a b.c (d)" << "a b.c (d)";
        // A name over several lines would add lines to Category.dat and sections to Quorrex.ini.
        QTest::newRow("line breaks") << "News\r\n[Profile]\r\nP=x"
                                     << "News[Profile]P=x";
        // Passing the length keeps every NUL in the string instead of stopping at the first one;
        // every control character here is removed.
        QTest::newRow("tab, NUL and DEL") << QString::fromLatin1("a\tb\0c\x7F", 7) << "abc";
        // A name made only of control characters cleans to empty, which isUsableName then rejects.
        QTest::newRow("control character alone") << "\x1F"
                                                 << "";
        // Only ASCII control characters are removed: U+00A0 and the C1 character U+0085 pass
        // unchanged.
        QTest::newRow("no-break space and C1 stay")
            << QStringLiteral("a\u00A0b\u0085") << QStringLiteral("a\u00A0b\u0085");
    }
    // clang-format on
    void validFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(ValidFileName(text), result);
        // A name is usable exactly when cleaning leaves it unchanged and it is not empty, so "a
        // b.c (d)" passes while "a/b:c" and "\x1F" fail.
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
        // The order of the listing is not compared, so the names are sorted first.
        names.sort();
        // Only regular files ending in .dat count, hidden files included and the suffix matched in
        // any case; the folder named Folder.dat and notes.txt are skipped, and each name loses its
        // suffix.
        QCOMPARE(names, (QStringList{".Hidden", "News", "UPPER"}));
    }

    void findsCategoryFilesWhateverTheirCase()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        folder.writeLines(QStringLiteral("Trash/NEWS.dat"), {"t=1"});
        const LinkStore store(folder.path());
        // Lookup ignores case: "news" finds Link/News.dat and "News" finds Trash/NEWS.dat.
        QCOMPARE(store.readLinks(QStringLiteral("news")), QStringList{"a=1"});
        QCOMPARE(store.readTrash(QStringLiteral("News")), QStringList{"t=1"});
        store.writeLinks(QStringLiteral("news"), {"a=1", "b=2"});
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1", "b=2"}));
        // Writing under another case rewrites the existing file instead of creating a second one
        // beside it.
        QVERIFY(!folder.exists(QStringLiteral("Link/news.dat")));
    }

    void missingFilesAreEmptyAndFoldersAreCreated()
    {
        TestFolder folder;
        const LinkStore store(folder.path());
        QVERIFY(store.readCategoryList().isEmpty());
        QVERIFY(store.readLinks(QStringLiteral("Work")).isEmpty());
        // The missing Trash folder is created on the way to writing.
        store.writeTrash(QStringLiteral("Work"), {"x=1"});
        QCOMPARE(folder.readLines(QStringLiteral("Trash/Work.dat")), QStringList{"x=1"});
    }

    void forbiddenNamesNeverBuildAPath()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("secret.dat"), {"s=1"});
        const LinkStore store(folder.path());
        // A name holding a path part reads as empty and throws AppError on writing, so the file
        // outside Link keeps its line.
        QVERIFY(store.readLinks(QStringLiteral("../secret")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(AppError, store.writeLinks(QStringLiteral("../secret"), {"x=1"}));
        QCOMPARE(folder.readLines(QStringLiteral("secret.dat")), QStringList{"s=1"});
    }

    // A data folder shared with an 8-bit program: a rewritten file keeps its encoding and its line end,
    // so the lines nobody changed keep their bytes.
    // clang-format off
    void rewriteKeepsTheFileFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("category list") << "Category.dat";
        QTest::newRow("link file") << "Link/News.dat";
        QTest::newRow("trash file") << "Trash/News.dat";
    }
    // clang-format on
    void rewriteKeepsTheFileFormat()
    {
        QFETCH(QString, file);
        TestFolder folder;
        // The 8-bit text has no final line end, and its byte 0x80 reads as the euro sign, as in
        // Windows-1252.
        const QByteArray windows("Caf\xFC=http://x\r\n\\\\srv\\share=\x80 5\r\nM\xFCller=2");
        folder.write(file, windows);
        const LinkStore store(folder.path());
        const auto read = [&] {
            return file == QLatin1String("Category.dat")    ? store.readCategoryList()
                   : file.startsWith(QLatin1String("Link")) ? store.readLinks(QStringLiteral("News"))
                                                            : store.readTrash(QStringLiteral("News"));
        };
        const auto write = [&](const QStringList& lines) {
            if (file == QLatin1String("Category.dat"))
                store.writeCategoryList(lines);
            else if (file.startsWith(QLatin1String("Link")))
                store.writeLinks(QStringLiteral("News"), lines);
            else
                store.writeTrash(QStringLiteral("News"), lines);
        };
        const QStringList lines = read();
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("Caf\u00FC=http://x"), QStringLiteral("\\\\srv\\share=\u20AC 5"),
                              QStringLiteral("M\u00FCller=2")}));
        // The last line gains the line end the file lacked; every other byte stays.
        write(lines);
        // Written back unchanged, the 8-bit bytes return as they were read, with only the closing
        // CRLF added.
        QCOMPARE(folder.read(file), windows + "\r\n");
        write(lines + QStringList{QStringLiteral("Neu=\u00E4")});
        // ä exists in the 8-bit code, so the new line adds the single byte 0xE4 and the file stays
        // 8-bit.
        QCOMPARE(folder.read(file), windows + "\r\nNeu=\xE4\r\n");
        // A character the 8-bit code lacks: the whole file turns to UTF-8, never a mix of the two.
        write(lines + QStringList{QStringLiteral("Omega=\u03A9")});
        QCOMPARE(
            folder.read(file),
            QString(QStringList(lines + QStringList{QStringLiteral("Omega=\u03A9")}).join("\r\n") + "\r\n")
                .toUtf8());
        // Reading the file back after it turned into UTF-8 gives the same lines, so the reader
        // recognises UTF-8.
        QCOMPARE(read(), lines + QStringList{QStringLiteral("Omega=\u03A9")});
    }

    void newAndUtf8FilesAreWrittenInUtf8()
    {
        TestFolder folder;
        const LinkStore store(folder.path());
        store.writeLinks(QStringLiteral("New"), {QStringLiteral("M\u00FCller=1")});
        // A new file starts in UTF-8: ü becomes the two bytes C3 BC, followed by CRLF.
        QCOMPARE(folder.read(QStringLiteral("Link/New.dat")), QByteArray("M\xC3\xBCller=1\r\n"));
        store.writeLinks(QStringLiteral("New"),
                         {QStringLiteral("M\u00FCller=1"), QStringLiteral("a=\u00E9")});
        // A file already in UTF-8 stays UTF-8, even though é would fit an 8-bit code.
        QCOMPARE(folder.read(QStringLiteral("Link/New.dat")),
                 QByteArray("M\xC3\xBCller=1\r\na=\xC3\xA9\r\n"));
    }

    void noDataFolderWritesNothing()
    {
        const LinkStore store;
        QVERIFY(!store.hasDataFolder());
        store.writeCategoryList({"A"});
        store.writeLinks(QStringLiteral("A"), {"a=1"});
        // Nothing appears in the current directory, and no exception stops the test, so writes
        // without a data folder are dropped.
        QVERIFY(!QFileInfo::exists(QStringLiteral("Category.dat")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("Link")));
    }
};

QTEST_GUILESS_MAIN(TestLinkStore)
#include "tst_LinkStore.moc"
