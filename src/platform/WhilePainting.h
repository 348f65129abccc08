#pragma once

#include <QEventLoop>
#include <QObject>
#include <QtGlobal>

#include <functional>

// How the user-interface thread waits for work aside (a thread, another program, the network): the
// windows go on painting, timers and queued calls run, and the user's input to every window of the
// program (clicks, keys, shortcuts, close requests) waits in the system's queue until the wait has
// ended, when it is handled in the order it came. So no command starts inside another one, in this
// window or in any other, and a step that reads or writes the data folder has it to itself.
namespace WhilePainting {

// Below this many lines a step runs in place: it is over before a frame is missed.
inline constexpr qsizetype kFromLines = 20000;

// One wait: exec() returns once end() is called (true) or when limitMs has passed (false).
class Wait final
{
public:
    Wait();
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    // On the waiting thread; an end before exec() makes exec() return at once.
    void end();
    bool exec(int limitMs = -1);
    // An object of the waiting thread that lives as long as the wait, to connect ends to.
    QObject* context() { return &m_loop; }

    // For tests: while one lives, `started` runs at the start of every wait.
    class Hook final
    {
    public:
        explicit Hook(std::function<void()> started);
        ~Hook();
        Hook(const Hook&) = delete;
        Hook& operator=(const Hook&) = delete;

    private:
        friend class Wait;
        std::function<void()> m_started;
        Hook* m_previous = nullptr;
    };

private:
    QEventLoop m_loop;
    bool m_ended = false;
};

// Waits until `done()` holds, looking again each time `sender` emits `signal`; false when limitMs passed
// first.
template <typename Sender, typename Signal>
bool waitUntil(const Sender* sender, Signal signal, const std::function<bool()>& done, int limitMs = -1)
{
    if (done())
        return true;
    Wait wait;
    QObject::connect(sender, signal, wait.context(), [&wait, &done] {
        if (done())
            wait.end();
    });
    return wait.exec(limitMs) || done();
}

// Runs `work` on a thread of its own while this thread waits as above, and returns when it is done; an
// exception of `work` is thrown again here. `tick`, when given, runs on this thread every few
// milliseconds meanwhile. Off the user-interface thread `work` simply runs.
void runAside(const std::function<void()>& work, const std::function<void()>& tick = {});

// runAside for a step over `lines` lines; with fewer than kFromLines it runs in place.
void run(qsizetype lines, const std::function<void()>& work);

} // namespace WhilePainting
