#include "platform/BackgroundJob.h"

#include "platform/WhilePainting.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace {

// Threads of their own for the program's jobs: the global pool holds as many threads as the machine has
// cores, and a job that waits (a reader held by a slow disk) must never keep another from starting.
QThreadPool& pool()
{
    static QThreadPool threads;
    static const bool sized = [] {
        threads.setMaxThreadCount(64);
        return true;
    }();
    (void)sized;
    return threads;
}

bool onInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void BackgroundJob::Control::post(std::function<void()> step) const
{
    if (m_shared->inPlace) {
        step();
        return;
    }
    // A job dropped at the program's end may still be stopping when the application is gone.
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [shared = m_shared, step = std::move(step)] {
            if (shared->owner)
                step();
        },
        Qt::QueuedConnection);
}

BackgroundJob::BackgroundJob(Work work, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    // Off the user-interface thread (a tool on its own, a worker) nobody waits in an event loop for the
    // end: the work runs here.
    m_shared->inPlace = !onInterfaceThread();
    const Control control(m_shared);
    const auto run = [control, work = std::move(work)] {
        try {
            work(control);
        } catch (...) {
            control.m_shared->failure = std::current_exception();
        }
        if (!control.m_shared->inPlace)
            control.post([shared = control.m_shared] { shared->owner->finish(); });
    };
    if (m_shared->inPlace) {
        run();
        m_done = true;
        return;
    }
    pool().start(std::move(run));
}

BackgroundJob::~BackgroundJob()
{
    stop();
    m_shared->owner = nullptr;
}

void BackgroundJob::stop()
{
    m_shared->stop = true;
}

std::exception_ptr BackgroundJob::failure() const
{
    return m_done ? m_shared->failure : std::exception_ptr();
}

void BackgroundJob::finish()
{
    m_done = true;
    emit ended();
}

void BackgroundJob::wait()
{
    if (m_done)
        return;
    WhilePainting::Wait waiting;
    connect(this, &BackgroundJob::ended, waiting.context(), [&waiting] { waiting.end(); });
    // Whoever owns the job may drop it from a step that runs meanwhile.
    connect(this, &QObject::destroyed, waiting.context(), [&waiting] { waiting.end(); });
    waiting.exec();
}

void BackgroundJob::waitForAll()
{
    pool().waitForDone();
}
