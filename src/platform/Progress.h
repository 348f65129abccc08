#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a long command that runs on the user-interface thread. The command reports
// how far it is as often as it likes; at most every few tens of milliseconds the window shows it and
// the program's windows paint. User input waits until the command has ended, so nothing can start a
// second command inside the first. The window shows only when the command takes long enough to be
// noticed. Tests install a Watcher, which sees every report and lets the windows paint at each one.
class Progress final
{
public:
    // `maximum`: the value at the end (0 when unknown).
    Progress(const QString& label, qsizetype maximum, QWidget* owner = nullptr);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Cheap enough for every row of a long list.
    void setValue(qsizetype value);
    // Lets the windows paint when it is time, without a new value.
    void keepPainting();
    // Runs `work` on a thread of its own while the windows paint, and returns when it has ended; what it
    // throws is thrown here. For a step that waits on the disk (files written and synced). `done`, when
    // given, is the value the work has reached, read here as it changes.
    void runAside(const std::function<void()>& work, const std::atomic<qsizetype>* done = nullptr);

    // The longest the windows go without painting while a command reports often enough.
    static constexpr int kSliceMs = 40;
    // A command that ends before this shows no window.
    static constexpr int kShowAfterMs = 500;

    class Watcher final
    {
    public:
        Watcher();
        ~Watcher();
        Watcher(const Watcher&) = delete;
        Watcher& operator=(const Watcher&) = delete;

        QString label;
        qsizetype maximum = -1;
        // Every value reported, in order.
        QList<qsizetype> values;
        // Reports at which the windows were let paint.
        int paints = 0;

    private:
        Watcher* m_previous = nullptr;
    };

private:
    void paint();

    QWidget* m_owner = nullptr;
    QString m_label;
    qsizetype m_maximum = 0;
    qsizetype m_value = 0;
    QElapsedTimer m_started;
    QElapsedTimer m_sincePaint;
    std::unique_ptr<QProgressDialog> m_window;
};
