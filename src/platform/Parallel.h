#pragma once

#include <QtGlobal>

#include <functional>

// Work split into parts that run at once, each part on a thread of its own. Every loop of the program
// that spreads work over threads goes through here, so they all share one cap on their threads.
namespace Parallel {

// The most threads one loop uses: the processors the program may use, at most eight.
int threadCap();

// How many parts `items` entries are split into: one below `parallelFrom`, where starting threads costs
// more than it gains, else threadCap() (never more parts than entries).
int partsFor(qsizetype items, qsizetype parallelFrom);

// Part `part` of [0, items) split into `parts` ranges: each holds `size` entries (the last one fewer, or
// none when the entries are used up), so entry i lies in part i / size.
struct Span
{
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype size = 0;
};
Span span(qsizetype items, int parts, int part);

// Runs work(part) exactly once for every part in [0, parts): part 0 on the calling thread, the others
// on threads of their own (a part that cannot get a thread runs on the calling thread). Returns when
// every part has ended; the first exception a part threw is then rethrown.
void forParts(int parts, const std::function<void(int part)>& work);

// The same with every part on a thread of its own while the calling thread calls poll() every few
// milliseconds until all of them have ended. An exception of poll ends the polling and is rethrown once
// every part has ended, unless a part threw before it.
void forParts(int parts, const std::function<void(int part)>& work, const std::function<void()>& poll);

} // namespace Parallel
