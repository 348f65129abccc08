#include "platform/WhilePainting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <exception>
#include <thread>

namespace WhilePainting {

void runAside(const std::function<void()>& work, const std::function<void()>& tick)
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    QTimer ticks;
    if (tick) {
        ticks.setInterval(2);
        QObject::connect(&ticks, &QTimer::timeout, &loop, tick);
        ticks.start();
    }
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: it reaches the loop once it runs, even when the work ends before the loop starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    ticks.stop();
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

void run(qsizetype lines, const std::function<void()>& work)
{
    if (lines < kFromLines)
        work();
    else
        runAside(work);
}

} // namespace WhilePainting
