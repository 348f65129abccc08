// The link searcher on a generated library of 1,000 categories with 1,000 links each, against
// `grep -r -i -F -c WORD Link/` on the same folder: the time until the last row is in the result model
// and in the grid on screen, and the memory the model holds against the size of the rows' text. The word
// "example" is on every one of the million lines. The first search of a fresh process is timed too.
#include "app/Quorrex_main.h"
#include "platform/TextFile.h"
#include "store/PageContext.h"
#include "tools/LinkSearch.h"
#include "tools/LinkSearcherPage.h"
#include "tools/SearchResultModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"

namespace {

constexpr int kCategories = 1000;
constexpr int kLinks = 1000;

struct Library
{
    Library()
    {
        path = dir.path() + QLatin1Char('/');
        writeLinkFiles(path, kCategories, kLinks, names, bytes);
        TextFile::writeLines(path + QStringLiteral("Category.dat"), names);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registry.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        // No support window at start: the window must open straight onto its pages.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvex"))
            .setValue(QStringLiteral("Support/28"), QStringLiteral("0"));
    }
    QTemporaryDir dir;
    QTemporaryDir registry;
    QString path;
    QStringList names;
    qint64 bytes = 0;
};

Library& library()
{
    static Library lib;
    return lib;
}

const char* const kWords[] = {"news", "example"};

// One search until its last row is in the model.
void searchOnce(LinkSearch& search, const QString& word)
{
    const Library& lib = library();
    QEventLoop loop;
    const auto connection = QObject::connect(&search, &LinkSearch::ended, &loop, &QEventLoop::quit);
    search.start({word, false, lib.names, lib.path});
    loop.exec();
    QObject::disconnect(connection);
}

// grep on the same folder: the number of matching lines it counted (-1 when it failed) and, in `ms`, its
// time.
qint64 grepOnce(const QString& word, double* ms = nullptr)
{
    const ToolRun grep = runTool({"grep", "-r", "-i", "-F", "-c", word, "Link/"}, library().path);
    if (ms)
        *ms = grep.ms;
    if (!grep.ok())
        return -1;
    qint64 hits = 0;
    const QList<QByteArray> counts = grep.output.split('\n');
    for (const QByteArray& line : counts)
        hits += line.mid(line.lastIndexOf(':') + 1).toLongLong();
    return hits;
}

void BM_SearchToModel(benchmark::State& state)
{
    const Library& lib = library();
    const QString word = QLatin1String(kWords[state.range(0)]);
    LinkSearch search;
    for (auto _ : state)
        searchOnce(search, word);
    const SearchResultModel& model = *search.model();
    state.counters["rows"] = model.rowCount();
    state.counters["model_MB"] = static_cast<double>(model.memoryBytes()) / 1e6;
    state.counters["text_MB"] = static_cast<double>(model.textBytes()) / 1e6;
    state.counters["model_per_text"] =
        static_cast<double>(model.memoryBytes()) / static_cast<double>(model.textBytes());
    state.counters["library_MB"] = static_cast<double>(lib.bytes) / 1e6;
    state.SetLabel(word.toStdString());
}
BENCHMARK(BM_SearchToModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn under the same load on the machine: the search's time, grep's time and their ratio.
void BM_SearchVersusGrep(benchmark::State& state)
{
    const QString word = QLatin1String(kWords[state.range(0)]);
    LinkSearch search;
    double searchMs = 0;
    double grepMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        searchOnce(search, word);
        const double s = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        double g = 0;
        if (grepOnce(word, &g) != search.model()->rowCount()) {
            state.SkipWithError("grep counted other lines");
            return;
        }
        searchMs += s;
        grepMs += g;
        state.SetIterationTime(s / 1e3);
    }
    state.counters["search_ms"] = benchmark::Counter(searchMs, benchmark::Counter::kAvgIterations);
    state.counters["grep_ms"] = benchmark::Counter(grepMs, benchmark::Counter::kAvgIterations);
    state.counters["search_per_grep"] = searchMs / grepMs;
    state.SetLabel(word.toStdString());
}
BENCHMARK(BM_SearchVersusGrep)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(10));

// Milliseconds of CPU time used so far by this process (every thread) and by its finished children.
struct CpuTimes
{
    double self = 0;
    double children = 0;
};
CpuTimes cpuNow()
{
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return {ms(self.ru_utime) + ms(self.ru_stime), ms(children.ru_utime) + ms(children.ru_stime)};
}

// The same search as a user runs it: the window on the searcher page with the grid on screen, a click
// on Search (the click handler's own time counted), until the last row is in the view and the view has
// caught up. Each iteration runs grep on the same folder right after, so both share the machine's load;
// the figures are medians. Also the longest time the window did not answer, and CPU time against grep's.
void BM_SearchToGrid(benchmark::State& state)
{
    Library& lib = library();
    const QString word = QLatin1String(kWords[state.range(0)]);
    TQrel window(nullptr, lib.path);
    window.resize(1000, 700);
    window.show();
    window.showPageGroup(PageGroup::Searcher);
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not shown");
        return;
    }
    auto* page = window.findChild<LinkSearcherPage*>();
    auto* grid = page->findChild<QTableView*>(QStringLiteral("nxRes"));
    if (!page->isVisible() || !grid->isVisible()) {
        state.SkipWithError("the result grid is not on screen");
        return;
    }
    page->findChild<QLineEdit*>(QStringLiteral("LTS"))->setText(word);
    auto* button = page->findChild<QPushButton*>(QStringLiteral("btnLS"));
    qint64 longestGap = 0;
    std::vector<double> gridMs, clickMs, grepMs, cpuMs, grepCpuMs;
    for (auto _ : state) {
        QEventLoop loop;
        const auto connection =
            QObject::connect(page->search(), &LinkSearch::ended, &loop, &QEventLoop::quit);
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        const CpuTimes cpu0 = cpuNow();
        QElapsedTimer timer;
        timer.start();
        button->click();
        const double click = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        sinceTick.start();
        tick.start();
        loop.exec();
        tick.stop();
        QObject::disconnect(connection);
        // The rows the view was told of, laid out and painted.
        QCoreApplication::processEvents();
        const double total = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const CpuTimes cpu1 = cpuNow();
        if (grid->verticalHeader()->count() != page->results()->rowCount()) {
            state.SkipWithError("the view does not hold every row");
            return;
        }
        double g = 0;
        const qint64 hits = grepOnce(word, &g);
        const CpuTimes cpu2 = cpuNow();
        if (hits != page->results()->rowCount()) {
            state.SkipWithError("grep counted other lines");
            return;
        }
        gridMs.push_back(total);
        clickMs.push_back(click);
        grepMs.push_back(g);
        cpuMs.push_back(cpu1.self - cpu0.self);
        grepCpuMs.push_back(cpu2.children - cpu1.children);
        state.SetIterationTime(total / 1e3);
    }
    state.counters["rows"] = page->results()->rowCount();
    state.counters["grid_ms"] = median(gridMs);
    state.counters["click_ms"] = median(clickMs);
    state.counters["grep_ms"] = median(grepMs);
    state.counters["grid_per_grep"] = median(gridMs) / median(grepMs);
    state.counters["cpu_ms"] = median(cpuMs);
    state.counters["grep_cpu_ms"] = median(grepCpuMs);
    state.counters["cpu_per_grep_cpu"] = median(cpuMs) / median(grepCpuMs);
    state.counters["longest_ui_gap_ms"] = static_cast<double>(longestGap);
    state.SetLabel(word.toStdString() + (state.range(0) == 1 ? " (every line)" : ""));
}
BENCHMARK(BM_SearchToGrid)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(7));

// The first search of a fresh process (bench helper `startup_window --search`): the window opens, shows
// the searcher page, and times the click until the last row is in the grid on screen. grep runs on the
// same folder right after each start; the figures are medians. Also the memory the process took on for
// the search against the size of the lines found.
void BM_FirstSearchProcess(benchmark::State& state)
{
    const Library& lib = library();
    const QString word = QLatin1String(kWords[state.range(0)]);
    std::vector<double> searchMs, grepMs, cpuMs, memoryPerText;
    double rows = 0;
    for (auto _ : state) {
        const QList<QByteArray> fields =
            runStartupWindow({lib.path, QStringLiteral("--search"), word}, lib.registry.path());
        if (fields.isEmpty()) {
            state.SkipWithError("the helper failed to search");
            return;
        }
        if (fields.size() != 5) {
            state.SkipWithError("the helper reported nothing");
            return;
        }
        double g = 0;
        const qint64 hits = grepOnce(word, &g);
        rows = fields.at(1).toDouble();
        if (hits != fields.at(1).toLongLong()) {
            state.SkipWithError("grep counted other lines");
            return;
        }
        searchMs.push_back(fields.at(0).toDouble());
        grepMs.push_back(g);
        cpuMs.push_back(fields.at(2).toDouble());
        memoryPerText.push_back(fields.at(3).toDouble() * 1024.0 / std::max(1.0, fields.at(4).toDouble()));
        state.SetIterationTime(fields.at(0).toDouble() / 1e3);
    }
    state.counters["rows"] = rows;
    state.counters["grid_ms"] = median(searchMs);
    state.counters["grep_ms"] = median(grepMs);
    state.counters["grid_per_grep"] = median(searchMs) / median(grepMs);
    state.counters["cpu_ms"] = median(cpuMs);
    state.counters["rss_added_per_text"] = median(memoryPerText);
    state.SetLabel(word.toStdString() + (state.range(0) == 1 ? " (every line)" : ""));
}
BENCHMARK(BM_FirstSearchProcess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(9));

void BM_Grep(benchmark::State& state)
{
    const QString word = QLatin1String(kWords[state.range(0)]);
    qint64 hits = 0;
    for (auto _ : state)
        hits = grepOnce(word);
    state.counters["rows"] = static_cast<double>(hits);
    state.SetLabel(word.toStdString());
}
BENCHMARK(BM_Grep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { library(); });
}
