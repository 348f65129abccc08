/*
 * Runs one MyLinksExport on a BackgroundJob and turns its result into a single completed signal on
 * the thread that owns the worker. start wraps the export in a shared pointer and gives the job a
 * lambda that calls trdMLWork, which writes the cancelled flag and any error text into a shared
 * Outcome and posts each progress step back as progressed. When the job ends, onEnded collects the
 * Outcome and emits completed.
 */
#include "exports/MyLinksWorker.h"

#include "exports/MyLinksExport.h"
#include "platform/AppError.h"
#include "platform/BackgroundJob.h"

#include <exception>

MyLinksWorker::MyLinksWorker(QObject* parent) : QObject(parent) {}

MyLinksWorker::~MyLinksWorker() = default;

void MyLinksWorker::start(std::unique_ptr<MyLinksExport> job)
{
    if (m_job)
        return;
    // A fresh Outcome for each run is shared with the job's lambda, so the worker thread writes
    // into it and onEnded reads it after the job has ended.
    m_outcome = std::make_shared<Outcome>();
    m_job = std::make_unique<BackgroundJob>([work = std::shared_ptr<MyLinksExport>(std::move(job)),
                                             outcome = m_outcome,
                                             this](const BackgroundJob::Control& control) {
        trdMLWork(
            *work, control.stopFlag(),
            [this, &control](int position) { control.post([this, position] { emit progressed(position); }); },
            *outcome);
    });
    connect(m_job.get(), &BackgroundJob::ended, this, &MyLinksWorker::onEnded);
}

void MyLinksWorker::requestCancel()
{
    if (m_job)
        m_job->stop();
}

void MyLinksWorker::trdMLWork(MyLinksExport& work, const std::atomic<bool>& cancel,
                              const std::function<void(int)>& progress, Outcome& outcome)
{
    try {
        // run's return value is the cancelled flag; a thrown AppError or std::exception also
        // counts as cancelled, and its text becomes error.
        outcome.cancelled = work.run(cancel, progress);
    } catch (const AppError& e) {
        outcome.cancelled = true;
        outcome.error = e.message();
    } catch (const std::exception& e) {
        outcome.cancelled = true;
        outcome.error = QString::fromLocal8Bit(e.what());
    }
}

void MyLinksWorker::onEnded()
{
    // Both members are emptied before the signal, so handlers of completed already see isWorking
    // false and may call start again.
    const std::unique_ptr<BackgroundJob> job = std::move(m_job);
    const std::shared_ptr<Outcome> outcome = std::move(m_outcome);
    if (job && outcome)
        emit completed(outcome->cancelled, outcome->error);
}

void MyLinksWorker::waitForEnd()
{
    while (m_job)
        m_job->wait();
}
