#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/IniFile.h"

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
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
        folder.write(QStringLiteral("Quorrex.ini"), "; kept comment\r\n[Browser]\r\nPath=C:\\Program Files\\b.exe\r\n"
                                                    "[Profile]\r\nzeta=101\r\nalpha=11\r\n");
        IniFile ini(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(ini.readString(QStringLiteral("Browser"), QStringLiteral("Path")), QStringLiteral("C:\\Program Files\\b.exe"));
        QCOMPARE(ini.keys(QStringLiteral("Profile")), (QStringList{"zeta", "alpha"}));
        ini.writeString(QStringLiteral("CM2"), QStringLiteral("Copy"), QStringLiteral("News"));

        const QByteArray bytes = folder.read(QStringLiteral("Quorrex.ini"));
        QVERIFY(bytes.contains("; kept comment\r\n"));
        QVERIFY(bytes.contains("Path=C:\\Program Files\\b.exe\r\n"));
        QVERIFY(bytes.indexOf("zeta=101") < bytes.indexOf("alpha=11"));
        QVERIFY(!bytes.contains("\n\n") || bytes.contains("\r\n\r\n"));
        QVERIFY(!QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));

        const IniFile reread(folder.file(QStringLiteral("Quorrex.ini")));
        QCOMPARE(reread.readString(QStringLiteral("CM2"), QStringLiteral("Copy")), QStringLiteral("News"));
        QCOMPARE(reread.readString(QStringLiteral("profile"), QStringLiteral("ALPHA")), QStringLiteral("11"));
    }

    void unwritableFileRaisesSettingsError()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Quorrex.ini"));
        QVERIFY(QDir().mkpath(path));  // a folder stands where the file should be
        IniFile ini(path);
        try {
            ini.writeString(QStringLiteral("CM2"), QStringLiteral("Copy"), QStringLiteral("x"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(path));
        }
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_IniFile.moc"
