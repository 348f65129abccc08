/*
 * Tests IniFile, which reads an INI file and writes one key at a time in place. A write changes
 * only that key's line and keeps comments, unknown sections, key order, CR LF or LF ends and a
 * missing final line end. Sections and keys match without regard to case. The whole file decides
 * its encoding: it reads as UTF-8 only when all of it is valid UTF-8, and otherwise as 8-bit. When
 * a write needs a character the 8-bit form lacks, or would change how another line reads, the
 * whole file is written in UTF-8; failed or refused writes throw AppError and leave the file as it
 * was.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <csignal>
#include <sys/resource.h>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    // A missing file is no error: reads give an empty string and no keys.
    void missingFileReadsEmpty()
    {
        TestFolder folder;
        const IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(ini.readString(QStringLiteral("CM2"), QStringLiteral("Copy")), QString());
        QVERIFY(ini.keys(QStringLiteral("Profile")).isEmpty());
    }

    void writeKeepsWhatOtherProgramsWrote()
    {
        TestFolder folder;
        folder.write(QStringLiteral("Quorrex.ini"),
                     "; kept comment\r\n[Browser]\r\nPath=C:\\Program Files\\b.exe\r\n"
                     "[Profile]\r\nzeta=101\r\nalpha=11\r\n");
        IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(ini.readString(QStringLiteral("Browser"), QStringLiteral("Path")),
                 QStringLiteral("C:\\Program Files\\b.exe"));
        // Keys come in file order, not sorted.
        QCOMPARE(ini.keys(QStringLiteral("Profile")), (QStringList{"zeta", "alpha"}));
        // Adds a section the file does not yet have.
        ini.writeString(QStringLiteral("CM2"), QStringLiteral("Copy"), QStringLiteral("News"));

        const QByteArray bytes = folder.read(QStringLiteral("Quorrex.ini"));
        QVERIFY(bytes.contains("; kept comment\r\n"));
        QVERIFY(bytes.contains("Path=C:\\Program Files\\b.exe\r\n"));
        QVERIFY(bytes.indexOf("zeta=101") < bytes.indexOf("alpha=11"));
        // A doubled LF may appear only within CR LF pairs.
        QVERIFY(!bytes.contains("\n\n") || bytes.contains("\r\n\r\n"));
        // Every LF follows a CR, so the lines the write added end in CR LF like the file's own.
        QVERIFY(!QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));

        // A fresh reader shows the value reached the disk.
        const IniFile reread(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(reread.readString(QStringLiteral("CM2"), QStringLiteral("Copy")), QStringLiteral("News"));
        // Section and key are both found without regard to case.
        QCOMPARE(reread.readString(QStringLiteral("profile"), QStringLiteral("ALPHA")), QStringLiteral("11"));
    }

    // A file the Windows program wrote: 8-bit text, CR LF, no final line end, a comment, an unknown
    // section, backslash paths. A write changes the line of the key written and nothing else.
    // clang-format off
    void writeChangesOnlyTheKeyWritten_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        // The file up to the [Profile] header; expected bytes that differ only after it reuse
        // this.
        const QByteArray head("; Einstellungen\r\n[Browser]\r\nPath=C:\\Program Files\\b.exe\r\n\r\n"
                              "[Unknown]\r\nX = y \r\n; Ende\r\n[Profile]\r\n");
        // clang-format off
        QTest::newRow("8-bit key found and changed") << "Profile" << QStringLiteral("Caf\u00E9") << "010"
            << head + "Caf\xE9=010\r\nM\xFCller=1";
        // The key is found without regard to case; its line keeps the file's own spelling of the
        // key and only the value changes.
        QTest::newRow("key found without regard to case") << "profile" << QStringLiteral("M\u00DCLLER") << "0"
            << head + "Caf\xE9=01\r\nM\xFCller=0";
        // The value's accented character has an 8-bit byte, so it is written as that one byte and
        // the file stays 8-bit.
        QTest::newRow("value written in the file's encoding") << "Browser" << "Path" << QStringLiteral("D:\\M\u00FCller\\b.exe")
            << QByteArray("; Einstellungen\r\n[Browser]\r\nPath=D:\\M\xFCller\\b.exe\r\n\r\n"
                          "[Unknown]\r\nX = y \r\n; Ende\r\n[Profile]\r\nCaf\xE9=01\r\nM\xFCller=1");
        // The key part up to and including '=' is kept as written, blank included, and everything
        // after '=' is replaced: "X = y " becomes "X =z". The earlier read of plain "y" shows
        // values are trimmed on reading.
        QTest::newRow("spacing before the value kept") << "Unknown" << "x" << "z"
            << QByteArray("; Einstellungen\r\n[Browser]\r\nPath=C:\\Program Files\\b.exe\r\n\r\n"
                          "[Unknown]\r\nX =z\r\n; Ende\r\n[Profile]\r\nCaf\xE9=01\r\nM\xFCller=1");
        // A new key goes after the last key of its section, before the blank line that follows it.
        QTest::newRow("new key after the last of its section") << "Browser" << QStringLiteral("Z\u00FCrich") << "1"
            << QByteArray("; Einstellungen\r\n[Browser]\r\nPath=C:\\Program Files\\b.exe\r\nZ\xFCrich=1\r\n\r\n"
                          "[Unknown]\r\nX = y \r\n; Ende\r\n[Profile]\r\nCaf\xE9=01\r\nM\xFCller=1");
        // The last line had no line end, so one is added before the new key, whose own line ends
        // in CR LF.
        QTest::newRow("new key at the end without a final line end") << "Profile" << "New" << "0"
            << head + "Caf\xE9=01\r\nM\xFCller=1\r\nNew=0\r\n";
        // A section the file lacks is added at the end with no blank line before it.
        QTest::newRow("new section at the end, no blank line") << "CM2" << "Copy" << "News"
            << head + "Caf\xE9=01\r\nM\xFCller=1\r\n[CM2]\r\nCopy=News\r\n";
        // clang-format on
    }
    // clang-format on
    void writeChangesOnlyTheKeyWritten()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        TestFolder folder;
        folder.write(QStringLiteral("Quorrex.ini"),
                     "; Einstellungen\r\n[Browser]\r\nPath=C:\\Program Files\\b.exe\r\n\r\n"
                     "[Unknown]\r\nX = y \r\n; Ende\r\n[Profile]\r\nCaf\xE9=01\r\nM\xFCller=1");
        IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        // The keys are decoded from their 8-bit bytes.
        QCOMPARE(ini.keys(QStringLiteral("Profile")),
                 (QStringList{QStringLiteral("Caf\u00E9"), QStringLiteral("M\u00FCller")}));
        QCOMPARE(ini.readString(QStringLiteral("Profile"), QStringLiteral("CAF\u00C9")),
                 QStringLiteral("01"));
        QCOMPARE(ini.readString(QStringLiteral("Unknown"), QStringLiteral("x")), QStringLiteral("y"));
        ini.writeString(section, key, value);
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")), expected);
        // Read back through a fresh IniFile, so the value comes from the file.
        QCOMPARE(IniFile(folder.file(QStringLiteral("Quorrex.ini"))).readString(section, key), value);
    }

    // A Windows file whose 8-bit key happens to be valid UTF-8 is still read as the Windows program
    // reads it: the whole file decides.
    void eightBitFileKeepsKeysThatLookLikeUtf8()
    {
        TestFolder folder;
        // The bytes \xC9\x85 are valid UTF-8 on their own, but the \xE8 in the next key is not, so
        // the file reads as 8-bit and the first key reads as single-byte characters.
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nCAF\xC9\x85=01\r\nCr\xE8me=1\r\n");
        IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(ini.keys(QStringLiteral("Profile")),
                 (QStringList{QStringLiteral("CAF\u00C9\u2026"), QStringLiteral("Cr\u00E8me")}));
        ini.writeString(QStringLiteral("Profile"), QStringLiteral("CAF\u00C9\u2026"), QStringLiteral("10"));
        // The key line keeps its original bytes; only the value changes.
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")),
                 QByteArray("[Profile]\r\nCAF\xC9\x85=10\r\nCr\xE8me=1\r\n"));
    }

    // A write never changes how another line reads, and the value reads back as written. An 8-bit file
    // that cannot keep that (a character it has no byte for; bytes that would all be valid UTF-8 after
    // the write, so that the next reader takes the file for UTF-8) is written whole in UTF-8.
    // clang-format off
    void writeNeverChangesHowOtherLinesRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        // The Greek letter has no 8-bit byte, so the file is written in UTF-8, and the accented
        // character on the Copy line becomes two bytes that read as before.
        QTest::newRow("Greek value into an 8-bit file") << QByteArray("[CM2]\r\nCopy=Caf\xE9\r\nMove=\r\n")
            << "CM2" << "Move" << QStringLiteral("\u03A9mega")
            << QByteArray("[CM2]\r\nCopy=Caf\xC3\xA9\r\nMove=\xCE\xA9mega\r\n");
        // The new section and key both need UTF-8, and the last line, which had no end, gets CR LF
        // because lines now follow it.
        QTest::newRow("Cyrillic key and section into an 8-bit file") << QByteArray("[Profile]\r\nM\xFCller=1")
            << QStringLiteral("\u041D") << QStringLiteral("\u0414") << "0"
            << QByteArray("[Profile]\r\nM\xC3\xBCller=1\r\n[\xD0\x9D]\r\n\xD0\x94=0\r\n");
        // Once Copy holds ASCII, the rest would be valid UTF-8 and Move would read differently, so
        // Move's value, taken as read in 8-bit, is written in UTF-8: four bytes where there were
        // two.
        QTest::newRow("rewriting the only bytes that were not UTF-8")
            << QByteArray("[CM2]\r\nCopy=Caf\xE9\r\nMove=Caf\xC3\xA9\r\n")
            << "CM2" << "Copy" << "News"
            << QByteArray("[CM2]\r\nCopy=News\r\nMove=Caf\xC3\x83\xC2\xA9\r\n");
        // The same holds for a section header, which read as UTF-8 would name another section, so
        // it is rewritten from its 8-bit reading.
        QTest::newRow("a section that would vanish")
            << QByteArray("[Caf\xC3\xA9]\r\nk=1\r\n[CM2]\r\nCopy=M\xFCller\r\n")
            << "CM2" << "Copy" << "Meyer"
            << QByteArray("[Caf\xC3\x83\xC2\xA9]\r\nk=1\r\n[CM2]\r\nCopy=Meyer\r\n");
        // Written as 8-bit, the value would be a valid UTF-8 pair in an otherwise ASCII file and
        // read back as one character, so the whole file is written in UTF-8.
        QTest::newRow("a value written that would read as UTF-8")
            << QByteArray("[CM2]\r\nCopy=Caf\xE9\r\n") << "CM2" << "Copy" << QStringLiteral("\u00C3\u00A9")
            << QByteArray("[CM2]\r\nCopy=\xC3\x83\xC2\xA9\r\n");
        // A rewrite in UTF-8 keeps LF ends and the missing final line end.
        QTest::newRow("line ends and the missing last one kept") << QByteArray("[CM2]\nCopy=Caf\xE9\nMove=")
            << "CM2" << "Move" << QStringLiteral("\u03A9")
            << QByteArray("[CM2]\nCopy=Caf\xC3\xA9\nMove=\xCE\xA9");
        // The \xFC on the Move line keeps the file from being valid UTF-8, so the new value goes
        // in as one byte and nothing else changes.
        QTest::newRow("8-bit file that can keep it stays 8-bit")
            << QByteArray("[CM2]\r\nCopy=Caf\xE9\r\nMove=Caf\xC3\xA9 M\xFC\r\n") << "CM2" << "Copy" << QStringLiteral("Th\u00E9")
            << QByteArray("[CM2]\r\nCopy=Th\xE9\r\nMove=Caf\xC3\xA9 M\xFC\r\n");
        // With only ASCII left, 8-bit and UTF-8 read alike, so only the written line changes.
        QTest::newRow("8-bit file left with ASCII only") << QByteArray("[CM2]\r\nCopy=Caf\xE9\r\n")
            << "CM2" << "Copy" << "News" << QByteArray("[CM2]\r\nCopy=News\r\n");
        // A UTF-8 file takes any character with no change elsewhere.
        QTest::newRow("UTF-8 file takes any character") << QByteArray("[CM2]\r\nCopy=Caf\xC3\xA9\r\n")
            << "CM2" << "Move" << QStringLiteral("\u03A9")
            << QByteArray("[CM2]\r\nCopy=Caf\xC3\xA9\r\nMove=\xCE\xA9\r\n");
    }
    // clang-format on
    void writeNeverChangesHowOtherLinesRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        TestFolder folder;
        folder.write(QStringLiteral("Quorrex.ini"), file);
        const QString path = folder.file(QStringLiteral("Quorrex.ini"));
        // Every entry of every section as it reads, the one written left out.
        const auto entries = [&](const IniFile& ini) {
            QStringList found;
            for (const QString& line : TextFile::readLines(path)) {
                if (line.startsWith(QLatin1Char('[')))
                    found.append(line);
            }
            QStringList result;
            for (const QString& header : std::as_const(found)) {
                // The section name lies between '[' and the first ']'.
                const QString name = header.mid(1, header.indexOf(QLatin1Char(']')) - 1);
                for (const QString& k : ini.keys(name)) {
                    if (name.compare(section, Qt::CaseInsensitive) != 0 ||
                        k.compare(key, Qt::CaseInsensitive) != 0)
                        result.append(header + k + QLatin1Char('=') + ini.readString(name, k));
                }
            }
            return result;
        };
        IniFile ini(path);
        // Taken before the write; after it come the byte check, a fresh reader's value and the
        // same entry list, order included.
        const QStringList before = entries(ini);
        ini.writeString(section, key, value);
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")), expected);
        const IniFile reread(path);
        QCOMPARE(reread.readString(section, key), value);
        QCOMPARE(entries(reread), before);
    }

    // A file edited by hand can hold a section twice. The reader looks through every section of the
    // name, so a write changes the entry the reader finds and never adds a key that already stands.
    // clang-format off
    void sameSectionTwice_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected");
        // Profile stands twice, with CM2 between the two.
        const QByteArray twice("[Profile]\r\nA=01\r\n[CM2]\r\nCopy=\r\n[Profile]\r\nB=10\r\n");
        // "a" finds "A" in the first Profile.
        QTest::newRow("key in the first") << twice << "a"
            << QByteArray("[Profile]\r\nA=11\r\n[CM2]\r\nCopy=\r\n[Profile]\r\nB=10\r\n");
        QTest::newRow("key in the second") << twice << "B"
            << QByteArray("[Profile]\r\nA=01\r\n[CM2]\r\nCopy=\r\n[Profile]\r\nB=11\r\n");
        // The reader takes the first match, so the write changes that line and leaves the second.
        QTest::newRow("key in both: the first is the one read")
            << QByteArray("[Profile]\r\nA=01\r\n[CM2]\r\nCopy=\r\n[profile]\r\nA=10\r\n") << "A"
            << QByteArray("[Profile]\r\nA=11\r\n[CM2]\r\nCopy=\r\n[profile]\r\nA=10\r\n");
        // A key found in neither goes after the last key of the first section, not at the end of
        // the file.
        QTest::newRow("key in neither: added to the first") << twice << "C"
            << QByteArray("[Profile]\r\nA=01\r\nC=11\r\n[CM2]\r\nCopy=\r\n[Profile]\r\nB=10\r\n");
        // Even with an empty second section ending the file, the key joins the first.
        QTest::newRow("second section empty, key in neither")
            << QByteArray("[Profile]\r\nA=01\r\n[Profile]\r\n") << "C"
            << QByteArray("[Profile]\r\nA=01\r\nC=11\r\n[Profile]\r\n");
    }
    // clang-format on
    void sameSectionTwice()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        TestFolder folder;
        folder.write(QStringLiteral("Quorrex.ini"), file);
        // A new IniFile for each write, so each write starts from the bytes on disk.
        IniFile(folder.file(QStringLiteral("Quorrex.ini")))
            .writeString(QStringLiteral("Profile"), key, QStringLiteral("11"));
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")), expected);
        const IniFile reread(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(reread.readString(QStringLiteral("Profile"), key), QStringLiteral("11"));
        // A second write of the same key changes the same line again.
        IniFile(folder.file(QStringLiteral("Quorrex.ini")))
            .writeString(QStringLiteral("Profile"), key, QStringLiteral("11"));
        // The second write finds the line the first one made, so the bytes stay the same and no
        // second copy of the key appears.
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")), expected);
    }

    void newFileIsUtf8()
    {
        TestFolder folder;
        IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        // A file that does not yet exist is written in UTF-8 with CR LF, and the second write
        // joins the section the first one made.
        ini.writeString(QStringLiteral("Profile"), QStringLiteral("Caf\u00E9"), QStringLiteral("0"));
        ini.writeString(QStringLiteral("Profile"), QStringLiteral("Tea"), QStringLiteral("1"));
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")),
                 QByteArray("[Profile]\r\nCaf\xC3\xA9=0\r\nTea=1\r\n"));
    }

    // A line break in a section, key or value would add lines (and sections) of its own.
    // clang-format off
    void lineBreaksAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The CR LF and header inside this key would add a section of its own.
        QTest::newRow("key") << "Profile"
                             << "News\r\n[Profile]\r\nP"
                             << "x";
        QTest::newRow("value") << "CM2"
                               << "Copy"
                               << "a\nb";
        QTest::newRow("section") << "A\rB"
                                 << "k"
                                 << "v";
        // A NUL in the value is refused as well.
        QTest::newRow("NUL") << "CM2"
                             << "Copy" << QString(QChar(0));
    }
    // clang-format on
    void lineBreaksAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestFolder folder;
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nA=1\r\n");
        IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        // The write throws before touching the file, whose bytes stay as they were.
        QVERIFY_THROWS_EXCEPTION(AppError, ini.writeString(section, key, value));
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")), QByteArray("[Profile]\r\nA=1\r\n"));
    }

    void failedSaveKeepsTheFile()
    {
        TestFolder folder;
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nA=1\r\n");
        const QString path = folder.file(QStringLiteral("Quorrex.ini"));
        IniFile ini(path);
        // A soft RLIMIT_FSIZE of 0 makes any write that grows a file fail, and SIGXFSZ is ignored
        // so the process gets an error instead of being stopped by the signal.
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit none = old;
        none.rlim_cur = 0;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
        QString message;
        try {
            ini.writeString(QStringLiteral("Profile"), QStringLiteral("B"), QStringLiteral("0"));
        } catch (const AppError& e) {
            message = e.message();
        }
        // The limit and the handler are put back before any QCOMPARE, because a failing compare
        // returns from the method and would leave them in force.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, previousHandler);
        // message stays empty when nothing was thrown, so this compare also catches a write that
        // succeeded.
        QCOMPARE(message, QStringLiteral("Unable to write to %1").arg(path));
        QCOMPARE(folder.read(QStringLiteral("Quorrex.ini")), QByteArray("[Profile]\r\nA=1\r\n"));
        // Hidden is included so that any file left beside the original by the failed save shows
        // up, whatever its name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Quorrex.ini"});
    }

    void unwritableFileRaisesSettingsError()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Quorrex.ini"));
        QVERIFY(QDir().mkpath(path)); // a folder stands where the file should be
        // Opening on a folder is no error; only the write fails.
        IniFile ini(path);
        try {
            ini.writeString(QStringLiteral("CM2"), QStringLiteral("Copy"), QStringLiteral("x"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(path));
        }
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_IniFile.moc"
