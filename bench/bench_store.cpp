// The link store on generated data: opening a big category, sorting it, and start-up with many
// categories, each next to the yardstick it is judged against.
#include "app/Quorrex_main.h"
#include "common/OwnLibraryPage.h"
#include "platform/LinkOrder.h"
#include "platform/TextFile.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "BenchSupport.h"

namespace {

// Builds a temporary data folder: a Category.dat holding `categories` names, an empty Link folder,
// and, when `linksInFirst` is above zero, Link/Big.dat with that many generated links.
struct Library
{
    Library(int categories, int linksInFirst)
    {
        // Points user-scope native settings at a temporary folder, so the settings written and
        // read while benchmarking stay out of the user's own. The call is process-wide, so the
        // most recently built Library decides the path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registry.path());
        path = dir.path() + QLatin1Char('/');
        QStringList names;
        // Names are added in descending order, so LinkOrder::sort has real work to do. For 3
        // categories it is given "Category 3", "Category 2", "Category 1".
        for (int i = 0; i < categories; ++i)
            names.append(QStringLiteral("Category %1").arg(categories - i));
        // As the program writes it: in list order.
        LinkOrder::sort(names);
        TextFile::writeLines(path + QStringLiteral("Category.dat"), names);
        QDir().mkpath(path + QStringLiteral("Link"));
        if (linksInFirst > 0)
            TextFile::writeLines(path + QStringLiteral("Link/Big.dat"), makeLinks(linksInFirst, 7));
    }
    QTemporaryDir dir;
    QTemporaryDir registry;
    QString path;
};

void BM_OpenCategory100k(benchmark::State& state)
{
    Library library(0, 100000);
    // Library(0, …) leaves an empty list, so it is replaced by the single name "Big" so that row 0
    // is the big category.
    TextFile::writeLines(library.path + QStringLiteral("Category.dat"), {QStringLiteral("Big")});
    OwnLibraryPage page;
    page.setStore(LinkStore(library.path));
    page.loadCategoryList();
    page.resize(800, 560);
    page.show();
    for (auto _ : state) {
        page.selectCategory(0);
        page.lstCatClick();
        // Runs the events the click queued, so the work of filling the grid counts in the timed
        // span.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page.links()->lineCount());
    }
}
BENCHMARK(BM_OpenCategory100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortedLL100k(benchmark::State& state)
{
    Library library(0, 100000);
    TextFile::writeLines(library.path + QStringLiteral("Category.dat"), {QStringLiteral("Big")});
    const QStringList unsorted = makeLinks(100000, 11);
    OwnLibraryPage page;
    page.setStore(LinkStore(library.path));
    page.loadCategoryList();
    page.selectCategory(0);
    for (auto _ : state) {
        // Restoring the unsorted lines is kept out of the timing. Without it, every iteration
        // after the first would sort lines that are already sorted.
        state.PauseTiming();
        page.links()->setLines(unsorted);
        state.ResumeTiming();
        page.SortedLL();
    }
}
BENCHMARK(BM_SortedLL100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the system's sort, case folded, on the same lines, reading and writing files too.
void BM_SystemSortF100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.dat"));
    const QString out = dir.filePath(QStringLiteral("out.dat"));
    // Seed 11 matches BM_SortedLL100k, so both sort the same 100,000 lines.
    TextFile::writeLines(in, makeLinks(100000, 11));
    for (auto _ : state) {
        // LC_ALL=C.UTF-8 fixes the collation, so the result does not depend on the user's locale.
        const ToolRun sort =
            runTool({QStringLiteral("sort"), QStringLiteral("-f"), in, QStringLiteral("-o"), out}, {}, true,
                    {QStringLiteral("LC_ALL=C.UTF-8")});
        if (!sort.ok())
            state.SkipWithError("sort failed");
        // Only the tool's own measured run time is counted, not the setup.
        state.SetIterationTime(sort.ms / 1e3);
    }
}
BENCHMARK(BM_SystemSortF100k)->Unit(benchmark::kMillisecond)->UseManualTime();

void startUp(benchmark::State& state, int categories)
{
    Library library(categories, 0);
    // Support prompt off, so start-up is only the window.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvex"))
        .setValue(QStringLiteral("Support/28"), QStringLiteral("0"));
    for (auto _ : state) {
        // Each iteration builds a fresh window and destroys it at the end of the loop body, so
        // both construction and teardown fall inside the timed span.
        TQrel window(nullptr, library.path);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("window not shown");
        benchmark::DoNotOptimize(window.library()->categories().size());
    }
}

void BM_StartUpEmpty(benchmark::State& state)
{
    startUp(state, 0);
}
BENCHMARK(BM_StartUpEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

// Read beside BM_StartUpEmpty: the difference is the cost of 10,000 categories.
void BM_StartUp10kCategories(benchmark::State& state)
{
    startUp(state, 10000);
}
BENCHMARK(BM_StartUp10kCategories)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
