#include "platform/Parallel.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The loops were measured on up to eight processors.
constexpr int kMaxThreads = 8;
constexpr std::chrono::milliseconds kPollEvery(5);

// What the parts of one run report: how many have ended, and the first exception.
class Ends final
{
public:
    void fail(std::exception_ptr error)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_first)
            m_first = std::move(error);
    }

    void end()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_ended;
        }
        m_oneEnded.notify_all();
    }

    // True when `count` parts have ended, after waiting for it at most `timeout`.
    bool waitFor(int count, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_oneEnded.wait_for(lock, timeout, [&] { return m_ended >= count; });
    }

    // Only once every part has ended.
    void rethrowFirst() const
    {
        if (m_first)
            std::rethrow_exception(m_first);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_oneEnded;
    int m_ended = 0;
    std::exception_ptr m_first;
};

void run(int parts, const std::function<void(int)>& work, const std::function<void()>* poll)
{
    if (parts <= 0)
        return;
    if (parts == 1 && !poll) {
        work(0);
        return;
    }
    Ends ends;
    const auto runPart = [&ends, &work](int part) noexcept {
        try {
            work(part);
        } catch (...) {
            ends.fail(std::current_exception());
        }
        ends.end();
    };
    // Reserved first, so that nothing but starting a thread can fail once one runs.
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(parts));
    std::vector<int> here;
    here.reserve(static_cast<size_t>(parts));
    for (int part = poll ? 0 : 1; part < parts; ++part) {
        try {
            threads.emplace_back(runPart, part);
        } catch (...) {
            here.push_back(part);
        }
    }
    if (!poll) {
        runPart(0);
    } else {
        const int started = static_cast<int>(threads.size());
        try {
            while (!ends.waitFor(started, kPollEvery)) {
                if (*poll)
                    (*poll)();
            }
        } catch (...) {
            ends.fail(std::current_exception());
        }
    }
    for (int part : here)
        runPart(part);
    for (std::thread& thread : threads)
        thread.join();
    ends.rethrowFirst();
}

} // namespace

namespace Parallel {

int threadCap()
{
    // The processors this process may run on, not every processor of the machine.
    static const int cap = std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
    return cap;
}

int partsFor(qsizetype items, qsizetype parallelFrom)
{
    if (items < parallelFrom || items <= 1)
        return 1;
    return static_cast<int>(std::min<qsizetype>(items, threadCap()));
}

Span span(qsizetype items, int parts, int part)
{
    const qsizetype size = parts > 0 ? (items + parts - 1) / parts : items;
    const qsizetype first = std::min(items, part * size);
    return {first, std::min(items, first + size), size};
}

void forParts(int parts, const std::function<void(int part)>& work)
{
    run(parts, work, nullptr);
}

void forParts(int parts, const std::function<void(int part)>& work, const std::function<void()>& poll)
{
    run(parts, work, &poll);
}

} // namespace Parallel
