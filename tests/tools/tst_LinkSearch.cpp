#include "common/TestSupport.h"
#include "tools/LinkSearch.h"
#include "tools/SearchResultModel.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        const bool completed = run(search, {QStringLiteral("news"), false,
                                            {"Work", "news", "Gone", "Daily", "a/b"}, folder.path()});
        QVERIFY(completed);
        const QList<Row> expected = {
            {"Work", "Newsletter", "mailto:x@y"},
            {"news", "zeta", "http://news/z"},
            {"news", "zeta", "http://news/z"},
            {"news", "", "NEWS only"},
            {"Daily", "Daily News", "http://d"},
        };
        QCOMPARE(rowsOf(*search.model()), expected);
        QCOMPARE(search.model()->line(3), QStringLiteral("NEWS only"));
    }

    void wordParsing()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"Daily News=http://d", "News=http://daily", "News=x"});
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
        folder.write(QStringLiteral("Link/Bom.dat"), QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9=http://b\r\n"));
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

    void unreadableFileEndsTheSearchKeepingRows()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/A.dat"), {"hit=1"});
        // A folder where a link file should be cannot be read as one.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Link/B.dat"))));
        folder.writeLines(QStringLiteral("Link/C.dat"), {"hit=3"});
        LinkSearch search;
        QVERIFY(!run(search, {QStringLiteral("hit"), false, {"A", "B", "C"}, folder.path()}));
        const QList<Row> expected = {{"A", "hit", "1"}};
        QCOMPARE(rowsOf(*search.model()), expected);
    }

    // The second search stops the first and the grid ends with the second search's rows only, also when
    // rows of the first are still on their way.
    void secondSearchReplacesARunningOne()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/C.dat"), {"first=3", "second=3"});
        // Reading a pipe waits for its writer: A gives its rows when this test says so, and B holds the
        // first search in the middle of its run.
        const QByteArray pipeA = QFile::encodeName(folder.file(QStringLiteral("Link/A.dat")));
        const QByteArray pipeB = QFile::encodeName(folder.file(QStringLiteral("Link/B.dat")));
        if (mkfifo(pipeA.constData(), 0600) != 0 || mkfifo(pipeB.constData(), 0600) != 0)
            QSKIP("no named pipes here");
        // A writer can open a pipe once the search is reading it (no event is handled meanwhile).
        const auto openWriter = [](const QByteArray& pipe) {
            int fd = -1;
            QDeadlineTimer deadline(10000);
            while (fd < 0 && !deadline.hasExpired()) {
                fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd < 0)
                    QThread::msleep(5);
            }
            return fd;
        };
        const auto writeAndClose = [](int fd, const QByteArray& bytes) {
            const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
            ::close(fd);
            return written;
        };

        LinkSearch search;
        QSignalSpy ended(&search, &LinkSearch::ended);
        search.start({QStringLiteral("first"), false, {"A", "B", "C"}, folder.path()});
        auto* thread = search.findChild<TLSThread*>();
        QVERIFY(thread);
        QSemaphore sent;
        connect(thread, &TLSThread::rowsFound, thread, [&sent] { sent.release(); }, Qt::DirectConnection);
        const int fdA = openWriter(pipeA);
        QVERIFY(fdA >= 0);
        QVERIFY(writeAndClose(fdA, "first=1\r\nsecond=1\r\n"));
        // The rows of A go out while the search waits for B; this thread handles no event until the
        // second search has started, so they are still on their way then.
        QVERIFY(sent.tryAcquire(1, 10000));
        const int fdB = openWriter(pipeB);
        QVERIFY(fdB >= 0);
        // B's data comes after the second search has asked the first to stop.
        bool written = false;
        QThread* writer = QThread::create([&] {
            QThread::msleep(300);
            written = writeAndClose(fdB, "first=2\r\nsecond=2\r\n");
        });
        writer->start();
        folder.writeLines(QStringLiteral("Link/D.dat"), {"first=4", "second=4"});
        search.start({QStringLiteral("second"), false, {"D", "C"}, folder.path()});
        QVERIFY(writer->wait(10000));
        delete writer;
        QVERIFY(written);
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(ended.first().first().toBool());
        const QList<Row> expected = {{"D", "second", "4"}, {"C", "second", "3"}};
        QCOMPARE(rowsOf(*search.model()), expected);
    }
};

QTEST_GUILESS_MAIN(TestLinkSearch)
#include "tst_LinkSearch.moc"
