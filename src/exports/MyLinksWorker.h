#pragma once

#include <QObject>
#include <QString>
#include <memory>

class BackgroundJob;
class MyLinksExport;

// Runs one My Links export at a time on a thread of its own. Progress and the end come back to the
// thread that owns the worker, in order; cancellation is a flag the export tests between categories.
class MyLinksWorker final : public QObject
{
    Q_OBJECT
public:
    explicit MyLinksWorker(QObject* parent = nullptr);
    // A running export is cancelled, without its completion.
    ~MyLinksWorker() override;

    // From start until the completion has been delivered.
    bool isWorking() const { return m_job != nullptr; }
    // Does nothing while an export runs.
    void start(std::unique_ptr<MyLinksExport> job);
    void requestCancel();
    // Waits for the running export to end while the windows paint and input waits; the completion has run
    // when this returns.
    void waitForEnd();

signals:
    void progressed(int position);
    // cancelled is true after an accepted cancellation or an error; error holds the error's text.
    void completed(bool cancelled, const QString& error);

private:
    struct Outcome
    {
        bool cancelled = false;
        QString error;
    };
    // The work handler, on the worker's thread.
    static void trdMLWork(MyLinksExport& work, const std::atomic<bool>& cancel,
                          const std::function<void(int)>& progress, Outcome& outcome);
    void onEnded();

    std::unique_ptr<BackgroundJob> m_job;
    std::shared_ptr<Outcome> m_outcome;
};
