/*
 * Checks how Parallel splits a count of entries into parts and how forParts runs them. partsFor
 * and span must tile the indices into contiguous spans, each index in the part that index / size
 * names. forParts must run each part once and all parts at the same time, part 0 on the calling
 * thread unless a poll function is given. An exception from a part or from the poll must reach the
 * caller only after every part has ended. Semaphores with a long timeout make the parts wait for
 * one another, so running them one after another or returning early shows up as a failed or
 * timed-out wait.
 */
#include "common/TestSupport.h"
#include "platform/Parallel.h"

#include <QSemaphore>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Long enough for any machine; only a fault runs into it.
constexpr int kLongMs = 20000;

// Carries the index of the part that threw, so the test can tell which exception reached the
// caller.
struct PartError : std::runtime_error
{
    explicit PartError(int thrower) : std::runtime_error("part"), part(thrower) {}
    int part;
};

// Tells the poll's exception apart from a part's.
struct PollError : std::runtime_error
{
    PollError() : std::runtime_error("poll") {}
};

} // namespace

class TestParallel : public QObject
{
    Q_OBJECT
private slots:
    void partsAndSpans_data()
    {
        QTest::addColumn<qsizetype>("items");
        QTest::addColumn<qsizetype>("parallelFrom");
        QTest::addColumn<int>("parts");
        const int cap = Parallel::threadCap();
        // 8191 is one below the threshold 8192 and gets one part; 8192 gets the full cap. With
        // threshold 0, two entries give at most two parts, and zero entries still give one.
        QTest::newRow("below the threshold") << qsizetype(8191) << qsizetype(8192) << 1;
        QTest::newRow("at the threshold") << qsizetype(8192) << qsizetype(8192) << cap;
        QTest::newRow("fewer entries than threads") << qsizetype(2) << qsizetype(0) << std::min(2, cap);
        QTest::newRow("no entries") << qsizetype(0) << qsizetype(0) << 1;
    }
    // Every entry lies in exactly one part, the part its index divided by the span size names.
    void partsAndSpans()
    {
        QFETCH(qsizetype, items);
        QFETCH(qsizetype, parallelFrom);
        QFETCH(int, parts);
        QVERIFY(Parallel::threadCap() >= 1 && Parallel::threadCap() <= 8);
        QCOMPARE(Parallel::partsFor(items, parallelFrom), parts);
        // Each span must start where the previous one ended, and the last must end at items: no
        // gap, no overlap.
        qsizetype next = 0;
        for (int p = 0; p < parts; ++p) {
            const Parallel::Span s = Parallel::span(items, parts, p);
            QCOMPARE(s.first, next);
            QVERIFY(s.last >= s.first);
            for (qsizetype i = s.first; i < s.last; ++i)
                QCOMPARE(i / s.size, qsizetype(p));
            next = s.last;
        }
        QCOMPARE(next, items);
    }

    void everyPartRunsOnceAndAtOnce_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("polled");
        for (const int parts : {0, 1, 2, 4, 9}) {
            QTest::addRow("%d parts", parts) << parts << false;
            QTest::addRow("%d parts, polled", parts) << parts << true;
        }
    }
    // The parts run at the same time: each waits until all have started. One part runs on the calling
    // thread, unless the caller polls.
    void everyPartRunsOnceAndAtOnce()
    {
        QFETCH(int, parts);
        QFETCH(bool, polled);
        std::vector<std::atomic_int> runs(static_cast<size_t>(std::max(parts, 1)));
        std::vector<std::thread::id> threads(runs.size());
        std::atomic_bool allMet = true;
        QSemaphore started;
        // Each part releases one permit, then waits for parts permits, which exist only once every
        // part has released. It then releases them again for the next waiter. Parts run one after
        // another would time out here.
        const auto work = [&](int part) {
            ++runs[static_cast<size_t>(part)];
            threads[static_cast<size_t>(part)] = std::this_thread::get_id();
            started.release();
            // Once a wait has failed, later parts skip waiting, so a fault costs one timeout and
            // not one per part.
            if (!allMet || !started.tryAcquire(parts, kLongMs))
                allMet = false;
            started.release(parts);
        };
        if (polled)
            Parallel::forParts(parts, work, [] {});
        else
            Parallel::forParts(parts, work);
        QVERIFY(allMet);
        for (int p = 0; p < parts; ++p)
            QCOMPARE(runs[static_cast<size_t>(p)].load(), 1);
        for (int p = 0; p < parts; ++p) {
            const bool here = threads[static_cast<size_t>(p)] == std::this_thread::get_id();
            // Only part 0, and only when no poll is given, may run on the test's thread.
            QCOMPARE(here, p == 0 && !polled);
        }
    }

    void exceptionComesAfterEveryPartEnded_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("thrower");
        QTest::addColumn<bool>("polled");
        QTest::newRow("the only part") << 1 << 0 << false;
        QTest::newRow("the calling thread's part") << 4 << 0 << false;
        QTest::newRow("a part on a thread of its own") << 4 << 2 << false;
        QTest::newRow("the last part") << 3 << 2 << false;
        QTest::newRow("a polled part") << 4 << 1 << true;
    }
    // The other parts go on only once the part has thrown, and have all ended when the caller sees it.
    void exceptionComesAfterEveryPartEnded()
    {
        QFETCH(int, parts);
        QFETCH(int, thrower);
        QFETCH(bool, polled);
        std::vector<std::atomic_bool> ended(static_cast<size_t>(parts));
        QSemaphore thrown;
        // The thrower releases one permit for every part before throwing. A part sets ended only
        // if it got a permit, so it can finish only after the throw.
        const auto work = [&](int part) {
            if (part == thrower) {
                thrown.release(parts);
                throw PartError(part);
            }
            if (thrown.tryAcquire(1, kLongMs))
                ended[static_cast<size_t>(part)] = true;
        };
        try {
            if (polled)
                Parallel::forParts(parts, work, [] {});
            else
                Parallel::forParts(parts, work);
            QFAIL("no exception");
        } catch (const PartError& error) {
            QCOMPARE(error.part, thrower);
        }
        // The thrower never sets ended. Every other part must have set it before forParts rethrew.
        for (int p = 0; p < parts; ++p)
            QCOMPARE(ended[static_cast<size_t>(p)].load(), p != thrower);
    }

    // Every part throws: one of their exceptions comes out, after all of them ran.
    void oneOfManyExceptions()
    {
        // Atomic, because the parts run on several threads.
        std::atomic_int runs = 0;
        try {
            Parallel::forParts(5, [&](int part) {
                ++runs;
                throw PartError(part);
            });
            QFAIL("no exception");
        } catch (const PartError& error) {
            QVERIFY(error.part >= 0 && error.part < 5);
        }
        // All five parts ran even though each one threw.
        QCOMPARE(runs.load(), 5);
    }

    // Polled on the calling thread while the parts run; the poll's exception waits for the parts.
    void pollRunsWhileThePartsDo()
    {
        // The poll releases three permits and throws. Each part ends only after getting one, so
        // the poll must run while the parts still wait, and the rethrow must wait for them.
        std::vector<std::atomic_bool> ended(3);
        QSemaphore polled;
        const std::thread::id caller = std::this_thread::get_id();
        bool pollOnCaller = true;
        const auto poll = [&] {
            // Accumulates over every call, so one call off the calling thread makes it false.
            pollOnCaller = pollOnCaller && std::this_thread::get_id() == caller;
            polled.release(3);
            throw PollError();
        };
        try {
            Parallel::forParts(
                3,
                [&](int part) {
                    if (polled.tryAcquire(1, kLongMs))
                        ended[static_cast<size_t>(part)] = true;
                },
                poll);
            QFAIL("no exception");
        } catch (const PollError&) {
        }
        QVERIFY(pollOnCaller);
        for (const std::atomic_bool& e : ended)
            QVERIFY(e.load());
    }
};

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_Parallel.moc"
