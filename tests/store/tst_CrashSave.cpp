// A process killed at any moment of its saves leaves every file as one whole version and no link lost.
#include "common/TestSupport.h"
#include "store/LinkStore.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

class TestCrashSave : public QObject
{
    Q_OBJECT

    // Whole lines only, each of its file's form; a file cut short ends inside a line.
    static void checkWhole(const TestFolder& folder, const QString& file, const QRegularExpression& form)
    {
        if (!folder.exists(file))
            return;
        const QByteArray bytes = folder.read(file);
        QVERIFY2(bytes.isEmpty() || bytes.endsWith("\r\n"),
                 qPrintable(file + QStringLiteral(" is cut short")));
        for (const QString& line : folder.readLines(file))
            QVERIFY2(form.match(line).hasMatch(), qPrintable(file + QStringLiteral(": ") + line.left(80)));
    }

private slots:
    void killedSavesLeaveWholeFiles()
    {
        TestFolder folder;
        const QRegularExpression link(QStringLiteral("^L(\\d{6})=http://example\\.com/\\1/x{60}$"));
        const QRegularExpression category(QStringLiteral("^(News|Round \\d+)$"));
        const QRegularExpression setting(QStringLiteral("^(\\[Profile\\]|P=\\d+)$"));
        // The kill times come from this seed; a run is repeated with QUORREL_CRASH_SEED set to it.
        bool given = false;
        const quint32 chosen = qEnvironmentVariable("QUORREL_CRASH_SEED").toUInt(&given);
        const quint32 seed = given ? chosen : QRandomGenerator::global()->generate();
        qInfo("seed %u: QUORREL_CRASH_SEED=%u repeats these kill times", seed, seed);
        QRandomGenerator random(seed);
        int highest = -1;
        for (int kill = 0; kill < 300; ++kill) {
            QProcess child;
            child.start(QStringLiteral(CRASH_SAVE_LOOP), {folder.path()});
            QVERIFY(child.waitForReadyRead(10000));
            QThread::usleep(random.bounded(8000));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            checkWhole(folder, QStringLiteral("Link/News.dat"), link);
            checkWhole(folder, QStringLiteral("Trash/News.dat"), link);
            checkWhole(folder, QStringLiteral("Category.dat"), category);
            checkWhole(folder, QStringLiteral("Quorrex.ini"), setting);
            // Every link up to the highest one saved anywhere is in the link file or in the trash.
            QSet<int> present;
            for (const QString& file : {QStringLiteral("Link/News.dat"), QStringLiteral("Trash/News.dat")}) {
                for (const QString& line : folder.readLines(file))
                    present.insert(link.match(line).captured(1).toInt());
            }
            const int now = present.isEmpty() ? -1 : *std::max_element(present.cbegin(), present.cend());
            QVERIFY(now >= highest);
            for (int k = 0; k <= now; ++k)
                QVERIFY2(present.contains(k), qPrintable(QStringLiteral("link %1 is lost").arg(k)));
            highest = now;
            if (QTest::currentTestFailed())
                return;
        }
        // The kills fell inside the loop: links were added between them.
        QVERIFY(highest > 50);
        // What the kills left beside the files goes when the folder is opened next: only files the loop saves
        // stay (on a slow machine every kill may come before some of them are first written).
        LinkStore(folder.path()).removeLeftovers();
        const auto onlyFiles = [&folder](const QString& sub, const QStringList& saved) {
            const QStringList names =
                QDir(folder.file(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& name : names)
                QVERIFY2(saved.contains(name), qPrintable(sub + QLatin1Char('/') + name));
        };
        onlyFiles(QString(), {"Category.dat", "Quorrex.ini"});
        onlyFiles(QStringLiteral("Link"), {"News.dat"});
        onlyFiles(QStringLiteral("Trash"), {"News.dat"});
    }
};

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_CrashSave.moc"
