// The link commands on a big category: adding one link (save, sort, save, select the row) and removing one
// link into a big trash file, each on a category of 100,000 links. Adding to a file another program left
// unsorted is timed through the page on screen, with the longest time the window did not answer, beside
// `sort -f` of the same file in the same iteration; and opening a category of a million links again in a
// page on screen.
#include "common/OwnLibraryPage.h"
#include "platform/SortedStringList.h"
#include "platform/TextFile.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "BenchSupport.h"

namespace {

constexpr int kLinks = 100000;

QString randomWord(QRandomGenerator& random)
{
    QString word;
    const int length = 4 + static_cast<int>(random.bounded(8));
    for (int i = 0; i < length; ++i)
        word.append(QChar(u'a' + random.bounded(26)));
    return word;
}

QString randomLine(QRandomGenerator& random)
{
    const QString a = randomWord(random);
    const QString b = randomWord(random);
    return QStringLiteral("%1 %2=https://www.%2.example.com/%1?id=%3").arg(a, b).arg(random.generate());
}

// A data folder whose only category "Big" holds `links` sorted lines (unsorted when `sorted` is false), with
// a trash of `trash` sorted lines.
struct Library
{
    Library(int links, int trash, bool sorted = true)
    {
        path = dir.path() + QLatin1Char('/');
        QRandomGenerator random(42);
        TextFile::writeLines(path + QStringLiteral("Category.dat"), {QStringLiteral("Big")});
        const auto sortedLines = [&random](int count) {
            SortedStringList lines;
            QStringList raw;
            for (int i = 0; i < count; ++i)
                raw.append(randomLine(random));
            lines.addAll(raw);
            return lines.items();
        };
        QDir().mkpath(path + QStringLiteral("Link"));
        if (sorted) {
            TextFile::writeLines(path + QStringLiteral("Link/Big.dat"), sortedLines(links));
        } else {
            for (int i = 0; i < links; ++i)
                unsorted.append(randomLine(random));
            TextFile::writeLines(path + QStringLiteral("Link/Big.dat"), unsorted);
        }
        if (trash > 0) {
            QDir().mkpath(path + QStringLiteral("Trash"));
            TextFile::writeLines(path + QStringLiteral("Trash/Big.dat"), sortedLines(trash));
        }
        page.setStore(LinkStore(path));
        page.loadCategoryList();
        page.resize(800, 560);
        page.show();
        page.selectCategory(0);
        page.lstCatClick();
        QCoreApplication::processEvents();
    }
    QLineEdit* box(const char* name) { return page.findChild<QLineEdit*>(QLatin1String(name)); }

    QTemporaryDir dir;
    QString path;
    QStringList unsorted;
    OwnLibraryPage page;
};

void BM_AddLinkTo100k(benchmark::State& state)
{
    Library library(kLinks, 0);
    QRandomGenerator random(7);
    for (auto _ : state) {
        state.PauseTiming();
        library.box("txtName")->setText(randomWord(random));
        library.box("txtLink")->setText(QStringLiteral("https://") + randomWord(random) +
                                        QStringLiteral(".example"));
        state.ResumeTiming();
        library.page.btnAddClick();
        QCoreApplication::processEvents();
    }
    state.counters["links"] = static_cast<double>(library.page.links()->lineCount());
}
BENCHMARK(BM_AddLinkTo100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddLinkToUnsorted100k(benchmark::State& state)
{
    Library library(kLinks, 0, false);
    const QString file = library.path + QStringLiteral("Link/Big.dat");
    const QString sortedByTool = library.path + QStringLiteral("sorted.dat");
    auto* add = library.page.findChild<QPushButton*>(QStringLiteral("btnAdd"));
    QRandomGenerator random(7);
    std::vector<double> addMs, sortMs, gapMs;
    for (auto _ : state) {
        // The file as the other program left it, sorted by the tool, then shown in the grid.
        TextFile::writeLines(file, library.unsorted);
        const ToolRun sort =
            runTool({QStringLiteral("sort"), QStringLiteral("-f"), file, QStringLiteral("-o"), sortedByTool});
        if (!sort.ok()) {
            state.SkipWithError("sort failed");
            return;
        }
        library.page.selectCategory(0);
        library.page.lstCatClick();
        library.box("txtName")->setText(randomWord(random));
        library.box("txtLink")->setText(QStringLiteral("https://") + randomWord(random) +
                                        QStringLiteral(".example"));
        QCoreApplication::processEvents();

        UiGapProbe probe;
        QElapsedTimer timer;
        probe.start();
        timer.start();
        QTest::mouseClick(add, Qt::LeftButton);
        QCoreApplication::processEvents();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        probe.stop();
        if (library.page.links()->lineCount() != kLinks + 1) {
            state.SkipWithError("the link was not added");
            return;
        }
        addMs.push_back(ms);
        sortMs.push_back(sort.ms);
        gapMs.push_back(probe.longestMs());
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["add_ms"] = median(addMs);
    state.counters["sort_f_ms"] = median(sortMs);
    state.counters["add_per_sort_f"] = median(addMs) / median(sortMs);
    state.counters["ui_gap_ms"] = median(gapMs);
}
BENCHMARK(BM_AddLinkToUnsorted100k)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(9));

void BM_RemoveLinkFrom100kInto100kTrash(benchmark::State& state)
{
    Library library(kLinks, kLinks);
    library.page.findChild<QCheckBox*>(QStringLiteral("CD"))->setChecked(false);
    QRandomGenerator random(9);
    for (auto _ : state) {
        state.PauseTiming();
        const auto rows = static_cast<int>(library.page.links()->lineCount());
        library.page.setCurrentRow(static_cast<int>(random.bounded(rows)));
        state.ResumeTiming();
        library.page.btnRemove2Click();
        QCoreApplication::processEvents();
    }
    state.counters["links"] = static_cast<double>(library.page.links()->lineCount());
}
BENCHMARK(BM_RemoveLinkFrom100kInto100kTrash)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a category of a million links that the page showed before, as a click on it does, to the painted
// grid; beside `wc -l` of the same file in the same iteration, with the longest time the window did not
// answer a 1 ms timer.
void BM_OpenAgain1M(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/');
    TextFile::writeLines(path + QStringLiteral("Category.dat"), {QStringLiteral("Big")});
    QDir().mkpath(path + QStringLiteral("Link"));
    const QString file = path + QStringLiteral("Link/Big.dat");
    TextFile::writeLines(file, makeLinks(1000000, 7));
    OwnLibraryPage page;
    page.setStore(LinkStore(path));
    page.loadCategoryList();
    page.resize(800, 560);
    page.show();
    const auto open = [&page] {
        QEventLoop loop;
        bool opened = false;
        const QMetaObject::Connection done =
            QObject::connect(page.links(), &LinkGridModel::opened, &loop, [&] {
                opened = true;
                loop.quit();
            });
        page.selectCategory(0);
        page.lstCatClick();
        if (!opened)
            loop.exec();
        QObject::disconnect(done);
        // The view is told of a big category's rows in steps.
        while (page.links()->rowCount() < page.links()->lineCount())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        page.repaint();
        QCoreApplication::processEvents();
    };
    open();
    UiGapProbe probe;
    std::vector<double> openMs, wcMs;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        probe.start();
        open();
        probe.stop();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const ToolRun wc = runTool({QStringLiteral("wc"), QStringLiteral("-l"), file});
        if (!wc.ok() || page.links()->lineCount() != 1000000) {
            state.SkipWithError("the open or wc counted other lines");
            return;
        }
        openMs.push_back(ms);
        wcMs.push_back(wc.ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["open_ms"] = median(openMs);
    state.counters["wc_ms"] = median(wcMs);
    state.counters["open_per_wc"] = median(openMs) / median(wcMs);
    state.counters["gap_ms"] = probe.longestMs();
}
BENCHMARK(BM_OpenAgain1M)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchIterations(9));

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
