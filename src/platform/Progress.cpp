/*
 * Reports the progress of a command that runs on the user-interface thread. setValue records each
 * value, and at most every kSliceMs paint shows it and handles pending events other than user
 * input. The window is created only once kShowAfterMs have passed since construction, and it is
 * hidden on destruction. A Watcher installed by tests replaces the window: it records the label,
 * maximum and values and makes every report paint. Watchers stack through g_watcher.
 */
#include "platform/Progress.h"

#include "platform/WhilePainting.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

Progress::Watcher* g_watcher = nullptr;

// A window the user cannot close while the command runs: there is nothing it could stop.
class ProgressWindow final : public QProgressDialog
{
public:
    ProgressWindow(const QString& label, QWidget* owner) : QProgressDialog(owner)
    {
        setLabelText(label);
        // With no cancel button, and with close and key events ignored, neither Escape nor the
        // close box can dismiss it.
        setCancelButton(nullptr);
        setAutoClose(false);
        setAutoReset(false);
        // Shown by Progress itself; the dialog's own timer would show it only through an event loop.
        setMinimumDuration(std::numeric_limits<int>::max());
        setWindowModality(Qt::ApplicationModal);
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent*) override {}
};

int clamp(qsizetype value)
{
    // QProgressDialog takes int, so larger counts are capped at INT_MAX instead of wrapping.
    return static_cast<int>(std::min<qsizetype>(value, std::numeric_limits<int>::max()));
}

} // namespace

Progress::Watcher::Watcher() : m_previous(g_watcher)
{
    g_watcher = this;
}

Progress::Watcher::~Watcher()
{
    g_watcher = m_previous;
}

Progress::Progress(const QString& label, qsizetype maximum, QWidget* owner)
    : m_owner(owner), m_label(label), m_maximum(maximum)
{
    m_started.start();
    m_sincePaint.start();
    if (g_watcher) {
        g_watcher->label = label;
        g_watcher->maximum = maximum;
        // Each Progress starts a fresh record of values in the watcher.
        g_watcher->values.clear();
    }
}

Progress::~Progress()
{
    if (m_window)
        m_window->hide();
}

void Progress::setValue(qsizetype value)
{
    m_value = value;
    if (g_watcher)
        g_watcher->values.append(value);
    keepPainting();
}

void Progress::keepPainting()
{
    if (g_watcher || m_sincePaint.elapsed() >= kSliceMs)
        paint();
}

void Progress::runAside(const std::function<void()>& work, const std::atomic<qsizetype>* done)
{
    const auto report = [this, done] {
        // Called between slices of the aside work. A changed counter becomes a new value;
        // otherwise the windows only get their paint time.
        if (done && done->load() != m_value)
            setValue(done->load());
        else
            keepPainting();
    };
    WhilePainting::runAside(work, report);
    // One last report after the work ends, so the final value of done is shown.
    report();
}

void Progress::paint()
{
    if (g_watcher) {
        ++g_watcher->paints;
    } else if (!m_window && m_started.elapsed() >= kShowAfterMs) {
        m_window = std::make_unique<ProgressWindow>(m_label, m_owner);
        m_window->setRange(0, clamp(m_maximum));
        m_window->show();
    }
    if (m_window)
        m_window->setValue(clamp(m_value));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The 40 ms slice counts from the end of this paint, so slow event handling does not cause
    // back-to-back paints.
    m_sincePaint.restart();
}
