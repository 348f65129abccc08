#pragma once

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

// Work on a thread of the program's pool whose end is told on the user-interface thread, which started
// it. The work looks at its stop flag between steps and may hand steps to the user-interface thread;
// they run there in the order given, and only while the job object lives. Whoever started a job may
// stop it and drop it at once: it then ends on its own and tells nobody, so no late step of an old job
// ever reaches a page that has moved on.
class BackgroundJob final : public QObject
{
    Q_OBJECT
    struct Shared
    {
        std::atomic<bool> stop{false};
        std::exception_ptr failure;
        // Set and cleared on the user-interface thread only, where the steps run.
        BackgroundJob* owner = nullptr;
        // Off that thread the work runs in place, and so do its steps.
        bool inPlace = false;
    };

public:
    class Control
    {
    public:
        bool stopped() const { return m_shared->stop.load(std::memory_order_relaxed); }
        const std::atomic<bool>& stopFlag() const { return m_shared->stop; }
        // Queued to the user-interface thread; dropped when the job is gone by the time it gets there.
        void post(std::function<void()> step) const;

    private:
        friend class BackgroundJob;
        explicit Control(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
        std::shared_ptr<Shared> m_shared;
    };
    using Work = std::function<void(const Control&)>;

    // Starts `work` at once.
    explicit BackgroundJob(Work work, QObject* parent = nullptr);
    // Stops the work, never waits for it.
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    void stop();
    // The work has returned and every step it handed over has run.
    bool isDone() const { return m_done; }
    // What the work threw, once it is done.
    std::exception_ptr failure() const;
    // Waits for the end while the windows paint and user input waits (WhilePainting::Wait). Returns early
    // when a step run meanwhile drops the job.
    void wait();

    // Waits for every job still running, stopped ones too; for the end of a test or of the program.
    static void waitForAll();

signals:
    // Once, after the work's last step.
    void ended();

private:
    void finish();

    std::shared_ptr<Shared> m_shared;
    bool m_done = false;
};
