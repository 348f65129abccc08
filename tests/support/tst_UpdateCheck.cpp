/*
 * Data-driven Qt tests pin down how the update check compares version strings, trims the version
 * label and reads one program's section from an update file. Each _data slot fills a table, and
 * the matching slot fetches its columns by name, passes them to one UpdateCheck function and
 * compares the result with the expected value. readUpdateFile is always asked for section 28, so
 * rows that hold only other sections show what happens when that section is missing.
 */
#include "common/TestSupport.h"
#include "support/UpdateCheck.h"

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void isNewerVersion_data()
    {
        // Each row gives the installed version, the server's version, and whether the server's
        // version counts as newer. Versions are dot-separated numeric parts compared from left to
        // right.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("newer");
        // clang-format off
        QTest::newRow("third part larger") << "2016.8" << "2016.8.1" << true;
        QTest::newRow("10 beats 8 as a number") << "2016.8" << "2016.10" << true;
        // 2016.8.0.29 is not newer than 2016.8, so only the first three parts are compared. The 29
        // in the fourth part carries no weight.
        QTest::newRow("fourth part ignored") << "2016.8" << "2016.8.0.29" << false;
        // Letters read as 0, so abc compares as 0.0.0, which is below 2016.8.0.
        QTest::newRow("letters count as zeros") << "2016.8" << "abc" << false;
        QTest::newRow("equal with trailing zero") << "2016.8" << "2016.8.0" << false;
        QTest::newRow("older") << "2016.8" << "2015.12" << false;
        QTest::newRow("earlier part outweighs later ones") << "2016.8.9" << "2017.1.1" << true;
        QTest::newRow("later parts cannot outweigh") << "2017.1.1" << "2016.9.9" << false;
        QTest::newRow("empty current") << "" << "2017" << false;
        QTest::newRow("empty latest") << "2016.8" << "" << false;
        // A lone dash is what readUpdateFile reports when it finds no version, as the rows further
        // down show. It must never count as newer.
        QTest::newRow("dash of a failed read") << "2016.8" << "-" << false;
        // This is the mirror of the abc row above: abc as current reads as 0.0.0, which 0.0.1
        // beats.
        QTest::newRow("from letters to numbers") << "abc" << "0.0.1" << true;
        // The empty middle part makes current 2016.0.1, and 2016.0.2 wins on the third part.
        QTest::newRow("empty part counts as zero") << "2016..1" << "2016.0.2" << true;
        // clang-format on
    }
    // clang-format on
    void isNewerVersion()
    {
        QFETCH(QString, current);
        QFETCH(QString, latest);
        QFETCH(bool, newer);
        QCOMPARE(UpdateCheck::IsNewerVersion(current, latest), newer);
    }

    void versionLabelIsTrimmed()
    {
        // Spaces, tabs and the CR/LF line ending around the label are stripped, leaving only the
        // version.
        QCOMPARE(UpdateCheck::trimmedVersion(QStringLiteral(" \t2016.8\r\n")), QStringLiteral("2016.8"));
    }

    // clang-format off
    void readsTheProgramsSection_data()
    {
        // Each row holds the raw file bytes, then the version and link expected for section 28. A
        // dash means no version was found, and an empty link means no usable link.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("link");
        // clang-format off
        QTest::newRow("version and link") << QByteArray("[28]\r\nVersion=2016.9\r\nDLink=https://dl.example/q\r\n")
                                          << "2016.9" << "https://dl.example/q";
        QTest::newRow("other program only") << QByteArray("[27]\r\nVersion=2016.9\r\n") << "-" << "";
        QTest::newRow("no link") << QByteArray("[28]\r\nVersion=2016.9\r\n") << "2016.9" << "";
        // Links whose scheme is not http or https are discarded while the version is kept. These
        // rows cover a file link with a host, one without a host, and a script link.
        QTest::newRow("file link is dropped") << QByteArray("[28]\r\nVersion=3\r\nDLink=file:///bin/sh\r\n") << "3" << "";
        QTest::newRow("file link with host is dropped") << QByteArray("[28]\r\nVersion=3\r\nDLink=file://srv/share/setup\r\n")
                                                        << "3" << "";
        QTest::newRow("script link is dropped") << QByteArray("[28]\r\nVersion=3\r\nDLink=javascript:alert(1)\r\n")
                                                << "3" << "";
        // The [27] section that comes first must not be taken for section 28.
        QTest::newRow("http link kept") << QByteArray("[27]\r\nVersion=1\r\n[28]\r\nVersion=3\r\nDLink=http://a.example/\r\n")
                                        << "3" << "http://a.example/";
        // An HTML error page yields no sections, so it reads the same as a missing section.
        QTest::newRow("not an ini file") << QByteArray("<html><body>Not Found</body></html>") << "-" << "";
        // clang-format on
    }
    // clang-format on
    void readsTheProgramsSection()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, version);
        QFETCH(QString, link);
        TestFolder folder;
        folder.write(QStringLiteral("update.ini"), file);
        const UpdateCheck::UpdateInfo info =
            UpdateCheck::readUpdateFile(folder.file(QStringLiteral("update.ini")), 28);
        QCOMPARE(info.version, version);
        QCOMPARE(info.link, link);
    }

    void missingFileReadsAsNoVersion()
    {
        TestFolder folder;
        // A file that does not exist gives the same dash as a file without the section, not an
        // error.
        QCOMPARE(UpdateCheck::readUpdateFile(folder.file(QStringLiteral("update.ini")), 28).version,
                 QStringLiteral("-"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_UpdateCheck.moc"
