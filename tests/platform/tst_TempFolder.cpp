#include "common/TestSupport.h"
#include "platform/SaveFile.h"
#include "platform/TempFolder.h"

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The system's temporary folder is a test folder here (TMPDIR): what the tests plant in it stands for
// what another user of the machine could leave in the shared one.
class TestTempFolder : public QObject
{
    Q_OBJECT

    TestFolder* m_temp = nullptr;

    QString usualName() const { return m_temp->file(QStringLiteral("quorrel-%1").arg(::geteuid())); }

private slots:
    void init()
    {
        m_temp = new TestFolder;
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    }
    void cleanup() { delete m_temp; }

    // Whatever stands under the folder's name before the program first needs it, the working files go
    // into a real folder of this user that nobody else can enter, never where a planted link leads.
    void plantedInPlaceOfTheFolder_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("atUsualName");
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("own folder others can enter") << "open folder" << true;
        QTest::newRow("link to another folder") << "link" << false;
        QTest::newRow("folder of another user") << "foreign folder" << false;
        QTest::newRow("file") << "file" << false;
    }
    void plantedInPlaceOfTheFolder()
    {
        QFETCH(QString, planted);
        QFETCH(bool, atUsualName);
        TestFolder victim;
        const QByteArray name = QFile::encodeName(usualName());
        if (planted == QLatin1String("open folder")) {
            QCOMPARE(::mkdir(name.constData(), 0700), 0);
            QCOMPARE(::chmod(name.constData(), 0777), 0);
        } else if (planted == QLatin1String("link")) {
            QVERIFY(QFile::link(victim.path(), usualName()));
        } else if (planted == QLatin1String("foreign folder")) {
            if (::geteuid() != 0)
                QSKIP("only root can make a folder that belongs to another user");
            QCOMPARE(::mkdir(name.constData(), 0777), 0);
            QCOMPARE(::chmod(name.constData(), 0777), 0);
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        } else if (planted == QLatin1String("file")) {
            m_temp->write(QFileInfo(usualName()).fileName(), "planted");
        }

        const QString folder = TempFolder::path();
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        QCOMPARE(folder == usualName() + QLatin1Char('/'), atUsualName);
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(folder.chopped(1)).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, mode_t(0700));

        TempFolder::writeFile(QStringLiteral("more.txt"), "list\r\n");
        QFile written(folder + QStringLiteral("more.txt"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("list\r\n"));
        QVERIFY(
            QDir(victim.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        // The same folder serves the rest of the run.
        QCOMPARE(TempFolder::path(), folder);
    }

    // A link under a working file's name, put there before the write or while the file is written, is
    // replaced: the file it leads to keeps its bytes.
    void linkUnderTheFileNameIsReplaced_data()
    {
        QTest::addColumn<bool>("duringTheWrite");
        QTest::newRow("planted before") << false;
        QTest::newRow("planted during the write") << true;
    }
    void linkUnderTheFileNameIsReplaced()
    {
        QFETCH(bool, duringTheWrite);
        TestFolder victim;
        victim.write(QStringLiteral("precious.txt"), "precious");
        const QString target = TempFolder::path() + QStringLiteral("update.ini");
        const auto plant = [&] {
            QFile::remove(target);
            QVERIFY(QFile::link(victim.file(QStringLiteral("precious.txt")), target));
        };
        std::optional<SaveFile::BeforeRename> hook;
        if (duringTheWrite)
            hook.emplace([&](const QString&) { plant(); });
        else
            plant();
        TempFolder::writeFile(QStringLiteral("update.ini"), "[28]\r\n");
        QCOMPARE(victim.read(QStringLiteral("precious.txt")), QByteArray("precious"));
        QVERIFY(!QFileInfo(target).isSymLink());
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("[28]\r\n"));
        QCOMPARE(written.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_TempFolder.moc"
