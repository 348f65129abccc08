// Start-up as a user meets it: a fresh process (bench helper `startup_window`) opens the main window on a
// data folder and exits after its first paint; the whole process is timed. An empty folder is the
// yardstick; 10,000 and 100,000 categories (Category.dat and one link file each, as the program writes
// them) are timed beside it in the same run and reported as a ratio to it, and 100,000 categories once more
// with a Category.dat that another program left out of list order. Then the first open of a big
// category in such a process, against `wc -l` of its file.
#include "platform/LinkOrder.h"
#include "platform/TextFile.h"
#include "store/LinkStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BenchSupport.h"

namespace {

// A data folder with `categories` categories of one link each; Category.dat in list order unless told.
struct DataFolder
{
    explicit DataFolder(int categories, bool inListOrder = true)
    {
        path = dir.path() + QLatin1Char('/');
        const LinkStore store(path);
        QDir().mkpath(store.linkFolder());
        QStringList names;
        for (int i = 0; i < categories; ++i)
            names.append(QStringLiteral("Category %1").arg(categories - i));
        LinkOrder::sort(names);
        if (inListOrder) {
            store.writeCategoryList(names);
        } else {
            QStringList shuffled = names;
            std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
            store.writeCategoryList(shuffled);
        }
        // The same bytes the program's save writes, without a synced save per file: creating the
        // folder is not what is measured.
        for (const QString& name : names) {
            // Built directly: resolving each name against a folder of as many files costs a scan per file.
            QFile file(store.linkFolder() + QLatin1Char('/') + name + QStringLiteral(".dat"));
            const QByteArray bytes =
                TextFile::encodeLines({QStringLiteral("Home=https://www.example.com/") + name});
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
    }
    QTemporaryDir dir;
    QString path;
};

// A config folder for the child processes, with the support window at start turned off.
const QString& configFolder()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvex"))
            .setValue(QStringLiteral("Support/28"), QStringLiteral("0"));
        return true;
    }();
    (void)ready;
    static const QString path = dir.path();
    return path;
}

// One start of the helper to its first paint; milliseconds, or -1 when it failed.
double startOnce(const QString& folder)
{
    double ms = -1;
    return runStartupWindow({folder}, configFolder(), &ms).isEmpty() ? -1 : ms;
}

// Each iteration starts on the empty folder and then on the big one, so both share the machine's load.
void startUpBesideEmpty(benchmark::State& state, bool inListOrder)
{
    const int categories = static_cast<int>(state.range(0));
    const DataFolder empty(0);
    const DataFolder big(categories, inListOrder);
    std::vector<double> emptyMs;
    std::vector<double> bigMs;
    for (auto _ : state) {
        const double e = startOnce(empty.path);
        const double b = startOnce(big.path);
        if (e < 0 || b < 0) {
            state.SkipWithError("the start-up helper failed");
            return;
        }
        emptyMs.push_back(e);
        bigMs.push_back(b);
        state.SetIterationTime(b / 1e3);
    }
    state.counters["empty_ms"] = median(emptyMs);
    state.counters["start_ms"] = median(bigMs);
    state.counters["start_per_empty"] = median(bigMs) / median(emptyMs);
}

void BM_StartUpProcess(benchmark::State& state)
{
    startUpBesideEmpty(state, true);
}
BENCHMARK(BM_StartUpProcess)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(7));

void BM_StartUpProcessCategoryListUnsorted(benchmark::State& state)
{
    startUpBesideEmpty(state, false);
}
BENCHMARK(BM_StartUpProcessCategoryListUnsorted)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(9));

// A data folder with one category "Big" of `links` links.
struct BigCategory
{
    explicit BigCategory(int links)
    {
        path = dir.path() + QLatin1Char('/');
        const LinkStore store(path);
        QDir().mkpath(store.linkFolder());
        store.writeCategoryList({QStringLiteral("Big")});
        store.writeLinks(QStringLiteral("Big"), makeLinks(links, 7));
        file = store.linkFilePath(QStringLiteral("Big"));
        bytes = QFileInfo(file).size();
    }
    QTemporaryDir dir;
    QString path;
    QString file;
    qint64 bytes = 0;
};

// The first open of a big category in a fresh process (the helper opens it after the window's first
// paint, and reports the time to the painted grid, its memory and the longest time the window did not
// answer), beside `wc -l` of the same file in the same iteration.
void BM_FirstOpenProcess(benchmark::State& state)
{
    const BigCategory folder(static_cast<int>(state.range(0)));
    std::vector<double> openMs, wcMs, addedMB, peakMB, gapMs;
    for (auto _ : state) {
        const QList<QByteArray> fields =
            runStartupWindow({folder.path, QStringLiteral("--open"), QStringLiteral("Big")}, configFolder());
        if (fields.isEmpty()) {
            state.SkipWithError("the helper failed to open the category");
            return;
        }
        if (fields.size() != 5) {
            state.SkipWithError("the helper reported nothing");
            return;
        }
        const ToolRun wc = runTool({QStringLiteral("wc"), QStringLiteral("-l"), folder.file});
        const double w = wc.ms;
        if (!wc.ok() || wc.output.split(' ').value(0).toLongLong() != state.range(0)) {
            state.SkipWithError("wc counted other lines");
            return;
        }
        const double open = fields.at(0).toDouble();
        openMs.push_back(open);
        wcMs.push_back(w);
        addedMB.push_back((fields.at(2).toDouble() - fields.at(1).toDouble()) / 1024.0);
        peakMB.push_back(fields.at(3).toDouble() / 1024.0);
        gapMs.push_back(fields.at(4).toDouble());
        state.SetIterationTime(open / 1e3);
    }
    const double fileMB = static_cast<double>(folder.bytes) / (1024.0 * 1024.0);
    state.counters["open_ms"] = median(openMs);
    state.counters["wc_ms"] = median(wcMs);
    state.counters["open_per_wc"] = median(openMs) / median(wcMs);
    state.counters["file_MiB"] = fileMB;
    state.counters["rss_added_MiB"] = median(addedMB);
    state.counters["rss_added_per_file"] = median(addedMB) / fileMB;
    state.counters["peak_MiB"] = median(peakMB);
    state.counters["gap_ms"] = median(gapMs);
    state.counters["gap_ms_max"] = *std::max_element(gapMs.begin(), gapMs.end());
}
BENCHMARK(BM_FirstOpenProcess)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(9));

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
