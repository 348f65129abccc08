// What a user meets when a category of 4,000,000 links (about 200 MB) is still being read: a command given
// right after the click, which waits for the lines while the window paints, and a click on another
// category during the read, which drops it. Each for a UTF-8 file and for a Windows-1252 one (its lines made
// UTF-8 as they are read), timed through the page on screen from the click to the painted grid, with the
// longest time the window did not answer a 1 ms timer, beside `wc -l` of the same file in the same iteration.
#include "common/OwnLibraryPage.h"
#include "platform/BackgroundJob.h"
#include "platform/TextFile.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchIterations.h"
#include "BenchSupport.h"

namespace {

// How many links the big category holds; QUORREL_BENCH_LINKS makes it smaller for a quick run.
int bigLinks()
{
    const int wanted = qEnvironmentVariableIntValue("QUORREL_BENCH_LINKS");
    return wanted > 0 ? wanted : 4000000;
}

// The big category's bytes: link lines of a realistic shape, CR LF after each; an 8-bit file ends in a
// line with a Windows-1252 byte, which makes the whole file 8-bit text.
QByteArray bigFile(int links, bool eightBit)
{
    static const char* const words[] = {"news", "Daily", "video", "Music", "shop", "Forum", "blog", "docs"};
    QByteArray bytes;
    bytes.reserve(qsizetype{links} * 56);
    char line[160];
    for (int i = 0; i < links; ++i) {
        const int n = std::snprintf(
            line, sizeof line, "%s %s %d=https://www.%s.example.com/page/%d?id=%u\r\n", words[i % 8],
            words[(i / 8) % 8], i, words[(i / 64) % 8], i % 100000, static_cast<unsigned>(i) * 2654435761u);
        bytes.append(line, n);
    }
    if (eightBit)
        bytes.append("Caf\xE9=http://caf\xE9.example.com/\r\n");
    return bytes;
}

struct Library
{
    explicit Library(bool eightBit)
    {
        path = dir.path() + QLatin1Char('/');
        TextFile::writeLines(path + QStringLiteral("Category.dat"),
                             {QStringLiteral("Big"), QStringLiteral("Small")});
        QDir().mkpath(path + QStringLiteral("Link"));
        big = path + QStringLiteral("Link/Big.dat");
        QFile file(big);
        if (file.open(QIODevice::WriteOnly))
            file.write(bigFile(bigLinks(), eightBit));
        TextFile::writeLines(path + QStringLiteral("Link/Small.dat"), makeLinks(100, 3));
        page.setStore(LinkStore(path));
        page.loadCategoryList();
        page.resize(800, 560);
        page.show();
        QCoreApplication::processEvents();
    }
    // Until the shown category's lines are in place and the grid, told of every row, is painted.
    void waitForGrid()
    {
        LinkGridModel* links = page.links();
        while (links->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (links->rowCount() < links->lineCount())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        page.repaint();
        QCoreApplication::processEvents();
    }
    // Back to no category, the grid empty, and no read of an earlier iteration still running.
    void reset()
    {
        page.showCategoryAt(1);
        waitForGrid();
        BackgroundJob::waitForAll();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString path;
    QString big;
    OwnLibraryPage page;
};

// Click the big category, and give a command that needs its lines at once (Copy, queued as the next
// input): the command ends once the lines are in place.
void BM_CommandRightAfterClick(benchmark::State& state)
{
    const bool eightBit = state.range(0) != 0;
    Library library(eightBit);
    UiGapProbe probe;
    std::vector<double> commandMs, wcMs;
    for (auto _ : state) {
        library.reset();
        QElapsedTimer timer;
        timer.start();
        probe.start();
        library.page.showCategoryAt(0);
        bool copied = false;
        QTimer::singleShot(0, &library.page, [&] {
            library.page.CopyClick();
            copied = true;
        });
        while (!copied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        library.waitForGrid();
        probe.stop();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const ToolRun wc = runTool({QStringLiteral("wc"), QStringLiteral("-l"), library.big});
        if (!wc.ok() || library.page.links()->lineCount() != bigLinks() + (eightBit ? 1 : 0) ||
            library.page.clipboard().CopiedLink.isEmpty()) {
            state.SkipWithError("the command did not act on the category's lines");
            return;
        }
        commandMs.push_back(ms);
        wcMs.push_back(wc.ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["command_ms"] = median(commandMs);
    state.counters["wc_ms"] = median(wcMs);
    state.counters["command_per_wc"] = median(commandMs) / median(wcMs);
    state.counters["gap_ms"] = probe.longestMs();
}
BENCHMARK(BM_CommandRightAfterClick)
    ->ArgName("windows1252")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(5));

// Click the big category, then another one while the big one is still being read: timed from the second
// click to the other category's painted grid; stop_ms is how long the dropped read still ran after it.
void BM_SwitchDuringRead(benchmark::State& state)
{
    const bool eightBit = state.range(0) != 0;
    // Into the read: the first lines are on show, the rest (and for an 8-bit file its conversion) under way.
    const int switchAfterMs = static_cast<int>(state.range(1));
    Library library(eightBit);
    UiGapProbe probe;
    std::vector<double> switchMs, stopMs, wcMs;
    for (auto _ : state) {
        library.reset();
        probe.start();
        library.page.showCategoryAt(0);
        QEventLoop into;
        QTimer::singleShot(switchAfterMs, &into, &QEventLoop::quit);
        into.exec();
        if (!library.page.links()->isLoading()) {
            state.SkipWithError("the read ended before the switch");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        library.page.showCategoryAt(1);
        library.waitForGrid();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        BackgroundJob::waitForAll();
        const double stopped = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        probe.stop();
        const ToolRun wc = runTool({QStringLiteral("wc"), QStringLiteral("-l"), library.big});
        if (!wc.ok() || library.page.links()->lineCount() != 100) {
            state.SkipWithError("the other category is not on show");
            return;
        }
        switchMs.push_back(ms);
        stopMs.push_back(stopped);
        wcMs.push_back(wc.ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["switch_ms"] = median(switchMs);
    state.counters["stop_ms"] = median(stopMs);
    state.counters["wc_ms"] = median(wcMs);
    state.counters["gap_ms"] = probe.longestMs();
}
BENCHMARK(BM_SwitchDuringRead)
    ->ArgNames({"windows1252", "after_ms"})
    ->Args({0, 60})
    ->Args({1, 60})
    ->Args({1, 150})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(5));

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
