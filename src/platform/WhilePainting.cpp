/*
 * Keeps the user-interface thread in a nested event loop that leaves out user input while a wait
 * lasts or while work runs on a BackgroundJob. A Wait ends through end() or its time limit.
 * runAside adds an optional tick timer and rethrows the job's failure, and run chooses between
 * runAside and a direct call by line count. Test hooks form a stack through g_hook.
 */
#include "platform/WhilePainting.h"

#include "platform/BackgroundJob.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace WhilePainting {

namespace {
Wait::Hook* g_hook = nullptr;
} // namespace

// Pushes this hook onto the stack, so hooks must be destroyed in reverse order of creation for
// each destructor to restore the one below.
Wait::Hook::Hook(std::function<void()> started) : m_started(std::move(started)), m_previous(g_hook)
{
    g_hook = this;
}

Wait::Hook::~Hook()
{
    g_hook = m_previous;
}

Wait::Wait() = default;

Wait::~Wait() = default;

void Wait::end()
{
    m_ended = true;
    m_loop.quit();
}

bool Wait::exec(int limitMs)
{
    // The hook runs even for a wait that has already ended, before the early return.
    if (g_hook && g_hook->m_started)
        g_hook->m_started();
    if (m_ended)
        return true;
    QTimer limit;
    // A negative limit starts no timer, so only end() stops the loop.
    if (limitMs >= 0) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        limit.start(limitMs);
    }
    // The system keeps the input it holds back, and hands it over once a loop takes it again.
    m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_ended;
}

void runAside(const std::function<void()>& work, const std::function<void()>& tick)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    BackgroundJob job([&work](const BackgroundJob::Control&) { work(); });
    QTimer ticks;
    if (tick) {
        ticks.setInterval(2);
        QObject::connect(&ticks, &QTimer::timeout, tick);
        ticks.start();
    }
    job.wait();
    if (const std::exception_ptr failure = job.failure())
        std::rethrow_exception(failure);
}

void run(qsizetype lines, const std::function<void()>& work)
{
    if (lines < kFromLines)
        work();
    else
        runAside(work);
}

} // namespace WhilePainting
