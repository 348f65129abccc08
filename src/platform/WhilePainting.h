#pragma once

#include <QtGlobal>

#include <functional>

// Long steps of a command on a big list, run while the window goes on painting.
namespace WhilePainting {

// Below this many lines a step runs in place: it is over before a frame is missed.
inline constexpr qsizetype kFromLines = 20000;

// Runs `work` on a thread of its own while this thread keeps painting and answering timers, and returns
// when it is done; the user's input waits until then, so no other command starts in between. An exception
// of `work` is thrown again here. `tick`, when given, runs on this thread every few milliseconds meanwhile.
// Off the user-interface thread `work` simply runs.
void runAside(const std::function<void()>& work, const std::function<void()>& tick = {});

// runAside for a step over `lines` lines; with fewer than kFromLines it runs in place.
void run(qsizetype lines, const std::function<void()>& work);

} // namespace WhilePainting
