#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class MyLinksExport;
class QThread;

// Runs one My Links export at a time on a thread of its own. Progress and the end come back to the
// thread that owns the worker through queued signals; cancellation is a flag the export tests between
// categories.
class MyLinksWorker final : public QObject
{
    Q_OBJECT
public:
    explicit MyLinksWorker(QObject* parent = nullptr);
    // A running export is cancelled and waited for, without its completion.
    ~MyLinksWorker() override;

    // From start until the completion has been delivered.
    bool isWorking() const { return m_working; }
    // Does nothing while an export runs.
    void start(std::unique_ptr<MyLinksExport> job);
    void requestCancel() { m_cancel = true; }
    // Waits for the running export to end while the worker's own signals are delivered, so the
    // completion has run when this returns. Input events wait meanwhile.
    void waitForEnd();

signals:
    void progressed(int position);
    // cancelled is true after an accepted cancellation or an error; error holds the error's text.
    void completed(bool cancelled, const QString& error);

private:
    // The work handler, on the worker's thread.
    void trdMLWork(MyLinksExport& work);
    void onThreadFinished();

    QThread* m_thread = nullptr;
    std::atomic_bool m_cancel = false;
    bool m_working = false;
    // Written by the thread, read after it has finished.
    bool m_cancelled = false;
    QString m_error;
};
