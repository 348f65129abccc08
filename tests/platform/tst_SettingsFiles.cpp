/*
 * Checks how SettingsFiles picks a settings file: a plain file in the program's folder with the
 * same name as a built-in resource takes the resource's place, and anything else keeps the
 * resource path. A FolderOverride stands in for the program's folder until it goes out of scope.
 */
#include "common/TestSupport.h"
#include "platform/SettingsFiles.h"

class TestSettingsFiles : public QObject
{
    Q_OBJECT

private slots:
    void programFolderFileWins_data()
    {
        QTest::addColumn<QString>("placed");
        QTest::addColumn<bool>("ownCopy");
        QTest::newRow("file of that name") << "Shorteners.tsv" << true;
        QTest::newRow("nothing there") << QString() << false;
        QTest::newRow("other name") << "Shorteners.tsv.bak" << false;
        // A folder named Shorteners.tsv, made by writing x inside it, does not count as the file.
        QTest::newRow("folder of that name") << "Shorteners.tsv/x" << false;
    }
    void programFolderFileWins()
    {
        QFETCH(QString, placed);
        QFETCH(bool, ownCopy);
        TestFolder folder;
        if (!placed.isEmpty())
            folder.write(placed, "x\r\n");
        // The override lasts to the end of this method, so path() below looks in the test folder.
        const SettingsFiles::FolderOverride programFolder(folder.path());
        const QString builtIn = QStringLiteral(":/share/Shorteners.tsv");
        QCOMPARE(SettingsFiles::path(builtIn),
                 ownCopy ? folder.file(QStringLiteral("Shorteners.tsv")) : builtIn);
    }

    void folderIsTheProgramsOutsideAnOverride()
    {
        {
            const SettingsFiles::FolderOverride programFolder(QStringLiteral("/elsewhere"));
            QCOMPARE(SettingsFiles::folder(), QStringLiteral("/elsewhere"));
        }
        // Once the block's override is gone, folder() is the program's own folder again.
        QCOMPARE(SettingsFiles::folder(), QCoreApplication::applicationDirPath());
    }
};

QTEST_GUILESS_MAIN(TestSettingsFiles)
#include "tst_SettingsFiles.moc"
