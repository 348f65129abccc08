#include "common/TestSupport.h"
#include "platform/ProcessPriority.h"
#include "store/LinkGridModel.h"
#include "tools/LinkSearch.h"
#include "tools/SearchResultModel.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <new>
#include <sys/stat.h>

namespace {

struct Row
{
    QString category;
    QString name;
    QString url;
    bool operator==(const Row&) const = default;
};

QList<Row> rowsOf(const SearchResultModel& model)
{
    QList<Row> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        rows.append({model.index(r, 0).data().toString(), model.index(r, 1).data().toString(),
                     model.index(r, 2).data().toString()});
    }
    return rows;
}

char* toString(const Row& row)
{
    return QTest::toString(QStringLiteral("(%1 | %2 | %3)").arg(row.category, row.name, row.url));
}

} // namespace

class TestLinkSearch : public QObject
{
    Q_OBJECT

    // Runs one search to its end; returns whether it completed.
    static bool run(LinkSearch& search, const SearchRequest& request)
    {
        QSignalSpy ended(&search, &LinkSearch::ended);
        search.start(request);
        if (!ended.wait(10000))
            return false;
        return ended.first().first().toBool();
    }

private slots:
    void rowsInCategoryThenFileOrder()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/Daily.dat"), {"Daily News=http://d", "Weather=http://w"});
        folder.writeLines(QStringLiteral("Link/News.dat"),
                          {"zeta=http://news/z", "Alpha=http://a", "zeta=http://news/z", "", "NEWS only"});
        folder.writeLines(QStringLiteral("Link/Work.dat"), {"Newsletter=mailto:x@y"});
        LinkSearch search;
        // "Gone" has no link file; the list gives the order, not the file names; "news" finds News.dat.
        const bool completed = run(
            search, {QStringLiteral("news"), false, {"Work", "news", "Gone", "Daily", "a/b"}, folder.path()});
        QVERIFY(completed);
        const QList<Row> expected = {
            {"Work", "Newsletter", "mailto:x@y"}, {"news", "zeta", "http://news/z"},
            {"news", "zeta", "http://news/z"},    {"news", "", "NEWS only"},
            {"Daily", "Daily News", "http://d"},
        };
        QCOMPARE(rowsOf(*search.model()), expected);
        QCOMPARE(search.model()->line(3), QStringLiteral("NEWS only"));
    }

    // Files with many matching lines go on as batches of their own, kept in big blocks; rows of small
    // files are gathered and copied. Over both, every row comes once, in category then file order, with
    // its own category, and stays intact after later rows have been laid out beside it.
    void bigAndSmallFilesKeepEveryRowInOrder()
    {
        TestFolder folder;
        QStringList categories;
        QList<Row> expected;
        for (int c = 0; c < 40; ++c) {
            const QString name = QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0'));
            categories.append(name);
            const int links = c % 3 == 0 ? 3000 : 1 + c % 4;
            QStringList lines;
            for (int l = 0; l < links; ++l) {
                const QString url = QStringLiteral("http://Example.org/%1/%2/page").arg(name).arg(l);
                lines.append(QStringLiteral("Link %1=").arg(l) + url);
                expected.append({name, QStringLiteral("Link %1").arg(l), url});
                if (l % 5 == 4)
                    lines.append(QStringLiteral("other=http://x/%1").arg(l));
            }
            folder.writeLines(QStringLiteral("Link/") + name + QStringLiteral(".dat"), lines);
        }
        LinkSearch search;
        QVERIFY(run(search, {QStringLiteral("example.ORG"), false, categories, folder.path()}));
        QCOMPARE(search.model()->rowCount(), expected.size());
        QCOMPARE(rowsOf(*search.model()), expected);
    }

    void wordParsing()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"),
                          {"Daily News=http://d", "News=http://daily", "News=x"});
        LinkSearch search;
        QVERIFY(run(search, {QStringLiteral("daily news"), true, {"A"}, folder.path()}));
        QCOMPARE(search.model()->rowCount(), 2);
        QVERIFY(run(search, {QStringLiteral("daily  news"), true, {"A"}, folder.path()}));
        QCOMPARE(search.model()->rowCount(), 0);
    }

    void readsFilesAsTheLibraryDoes()
    {
        TestFolder folder;
        // An older 8-bit file and a file with a byte-order mark.
        folder.write(QStringLiteral("Link/Old.dat"), QByteArray("Caf\xE9=http://c\r\nCAF\xC9=http://C\r\n"));
        folder.write(QStringLiteral("Link/Bom.dat"), QByteArray("\xEF\xBB\xBF"
                                                                "caf\xC3\xA9=http://b\r\n"));
        LinkSearch search;
        QVERIFY(run(search, {QString::fromUtf8("café"), false, {"Old", "Bom"}, folder.path()}));
        const QList<Row> expected = {{"Old", QString::fromUtf8("Café"), "http://c"},
                                     {"Bom", QString::fromUtf8("café"), "http://b"}};
        QCOMPARE(rowsOf(*search.model()), expected);
        // The byte-order mark is not part of the line: a query anchored at the line start finds it.
        QVERIFY(run(search, {QString::fromUtf8("café="), false, {"Bom"}, folder.path()}));
        QCOMPARE(search.model()->rowCount(), 1);
    }

    void emptyQueryFindsNothing()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"a=b"});
        LinkSearch search;
        QVERIFY(run(search, {QStringLiteral("a"), false, {"A"}, folder.path()}));
        QCOMPARE(search.model()->rowCount(), 1);
        QVERIFY(run(search, {QString(), false, {"A"}, folder.path()}));
        QCOMPARE(search.model()->rowCount(), 0);
    }

    // Something other than a file where a link file should be is no link file: the category gives no
    // rows and the search goes on, without waiting for a pipe or reading a device without end.
    // clang-format off
    void notAFileGivesNoRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("link to a device without end") << "zero";
    }
    // clang-format on
    void notAFileGivesNoRows()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"hit=1"});
        folder.writeLines(QStringLiteral("Link/C.dat"), {"hit=3"});
        const QString b = folder.file(QStringLiteral("Link/B.dat"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(b));
        else if (kind == QLatin1String("pipe"))
            QVERIFY(mkfifo(QFile::encodeName(b).constData(), 0600) == 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), b));
        LinkSearch search;
        QVERIFY(run(search, {QStringLiteral("hit"), false, {"A", "B", "C"}, folder.path()}));
        const QList<Row> expected = {{"A", "hit", "1"}, {"C", "hit", "3"}};
        QCOMPARE(rowsOf(*search.model()), expected);
    }

    void unreadableFileEndsTheSearchKeepingRows()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"hit=1"});
        // A regular file whose reading fails, even for the superuser.
        if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
            QSKIP("no /proc here");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), folder.file(QStringLiteral("Link/B.dat"))));
        folder.writeLines(QStringLiteral("Link/C.dat"), {"hit=3"});
        LinkSearch search;
        QVERIFY(!run(search, {QStringLiteral("hit"), false, {"A", "B", "C"}, folder.path()}));
        const QList<Row> expected = {{"A", "hit", "1"}};
        QCOMPARE(rowsOf(*search.model()), expected);
    }

    // An error on a reading thread ends the search with the rows found, never the program.
    void errorWhileReadingEndsTheSearchKeepingRows()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"hit=1"});
        folder.writeLines(QStringLiteral("Link/B.dat"), {"hit=2"});
        folder.writeLines(QStringLiteral("Link/C.dat"), {"hit=3"});
        const TLSThread::ReadHook failing([](const QString& category) {
            if (category == QLatin1String("B"))
                throw std::bad_alloc();
        });
        LinkSearch search;
        QVERIFY(!run(search, {QStringLiteral("hit"), false, {"A", "B", "C"}, folder.path()}));
        const QList<Row> expected = {{"A", "hit", "1"}};
        QCOMPARE(rowsOf(*search.model()), expected);
    }

    // Programs started after a search must not inherit its raised priority.
    void priorityIsRestoredAfterTheSearch()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"hit=1"});
        const ProcessPriority::Level before = ProcessPriority::current();
        LinkSearch search;
        QVERIFY(run(search, {QStringLiteral("hit"), false, {"A"}, folder.path()}));
        QCOMPARE(ProcessPriority::current(), before);

        // Stopped while it waits for a file.
        QSemaphore release;
        const TLSThread::ReadHook holding([&release](const QString&) { release.acquire(); });
        search.start({QStringLiteral("hit"), false, {"A"}, folder.path()});
        release.release();
        search.stop();
        QCOMPARE(ProcessPriority::current(), before);
    }

    // Stopped while the first file is still being read and the helpers, far ahead of it, wait for room:
    // every thread of the search ends.
    void stoppedWhileReadingFarAhead()
    {
        TestFolder folder;
        QStringList categories;
        for (int i = 0; i < 300; ++i) {
            categories.append(QStringLiteral("C%1").arg(i));
            folder.writeLines(QStringLiteral("Link/C%1.dat").arg(i), {"hit=1"});
        }
        QSemaphore releaseFirst;
        QSemaphore readAhead;
        const TLSThread::ReadHook hook([&](const QString& category) {
            if (category == QLatin1String("C0"))
                releaseFirst.acquire();
            else
                readAhead.release();
        });
        TLSThread thread({QStringLiteral("hit"), false, categories, folder.path()});
        thread.start();
        QVERIFY(readAhead.tryAcquire(16, 10000));
        thread.requestInterruption();
        releaseFirst.release();
        QVERIFY(thread.wait(10000));
    }

    // The second search stops the first and the grid ends with the second search's rows only, also when
    // rows of the first are still on their way.
    void secondSearchReplacesARunningOne()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"first=1", "second=1"});
        folder.writeLines(QStringLiteral("Link/B.dat"), {"first=2", "second=2"});
        folder.writeLines(QStringLiteral("Link/C.dat"), {"first=3", "second=3"});
        folder.writeLines(QStringLiteral("Link/D.dat"), {"first=4", "second=4"});
        // A is read when this test says so, and B holds the first search in the middle of its run.
        QSemaphore readA;
        QSemaphore readB;
        const TLSThread::ReadHook hook([&](const QString& category) {
            if (category == QLatin1String("A"))
                readA.acquire();
            else if (category == QLatin1String("B"))
                readB.acquire();
        });

        LinkSearch search;
        QSignalSpy ended(&search, &LinkSearch::ended);
        search.start({QStringLiteral("first"), false, {"A", "B", "C"}, folder.path()});
        auto* thread = search.findChild<TLSThread*>();
        QVERIFY(thread);
        QSemaphore sent;
        connect(
            thread, &TLSThread::rowsFound, thread, [&sent] { sent.release(); }, Qt::DirectConnection);
        readA.release();
        // The rows of A go out while the search waits for B; this thread handles no event until the
        // second search has started, so they are still on their way then.
        QVERIFY(sent.tryAcquire(1, 10000));
        // B is read once the second search has asked the first to stop (this thread then waits in it).
        bool stopAsked = false;
        QThread* reader = QThread::create([&] {
            stopAsked = QTest::qWaitFor([thread] { return thread->isInterruptionRequested(); }, 10000);
            readB.release();
        });
        reader->start();
        search.start({QStringLiteral("second"), false, {"D", "C"}, folder.path()});
        QVERIFY(reader->wait(10000));
        delete reader;
        QVERIFY(stopAsked);
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(ended.first().first().toBool());
        const QList<Row> expected = {{"D", "second", "4"}, {"C", "second", "3"}};
        QCOMPARE(rowsOf(*search.model()), expected);
    }

    // A line of megabytes shows shortened in its cell; the row's line stays whole.
    void hugeCellsShowShortened()
    {
        SearchResultModel model;
        model.reset({QStringLiteral("News")});
        const QByteArray url(10 * 1024 * 1024, 'u');
        const QByteArray line = "name=" + url;
        SearchBatch batch(1, line.size());
        batch.append(line, 0);
        model.appendBatches({batch});
        const QString shown = model.index(0, 2).data().toString();
        QCOMPARE(shown.size(), kShownChars + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("name"));
        QCOMPARE(model.linkUrl(0).size(), url.size());
        QCOMPARE(model.line(0).size(), url.size() + 5);
    }
};

QTEST_GUILESS_MAIN(TestLinkSearch)
#include "tst_LinkSearch.moc"
