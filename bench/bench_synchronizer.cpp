// The link synchronizer on generated data folders.
// Compare: two folders of 1,000 categories with 1,000 links each (2,000 link files) from the click until
// the three lists are filled, against `wc -l` over both sides' link files, one after the other.
// Mirroring: one category of 100,000 lines against one of 100,000 lines, half of them shared, against
// `awk '!seen[tolower($0)]++'` over the two files one after the other; and the same through the page on
// screen, from the click on "Synchronize" until the run has ended (box answered, category list read
// again), with the longest time the window did not answer, against `awk '!seen[$0]++' | sort -f`.
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/LinkLibrary.h"
#include "store/LinkStore.h"
#include "tools/LinkSyncRun.h"
#include "tools/SynchronizerPage.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "BenchSupport.h"

namespace {

constexpr int kCategories = 1000;
constexpr int kLinks = 1000;
constexpr int kOnlyOneSide = 10;
constexpr int kMirrorLines = 100000;

struct Sides
{
    Sides()
    {
        here = dir.path() + QStringLiteral("/here/");
        there = dir.path() + QStringLiteral("/there/");
        QStringList hereNames;
        QStringList thereNames;
        for (const QString& side : {here, there})
            QDir().mkpath(side + QStringLiteral("Link"));
        for (int i = 0; i < kCategories; ++i) {
            const QString name = QStringLiteral("Category %1").arg(i, 4, 10, QLatin1Char('0'));
            hereNames.append(name);
            thereNames.append(name);
            for (const QString& side : {here, there}) {
                const QStringList lines =
                    makeLinks(kLinks, static_cast<quint32>(side == here ? i + 1 : i + 5001));
                const QString path = side + QStringLiteral("Link/") + name + QStringLiteral(".dat");
                TextFile::writeLines(path, lines);
                bytes += QFileInfo(path).size();
                lineCount += lines.size();
            }
        }
        // Names without a link file, so the one-sided lists have entries too.
        for (int i = 0; i < kOnlyOneSide; ++i) {
            hereNames.append(QStringLiteral("Only Here %1").arg(i));
            thereNames.append(QStringLiteral("Only There %1").arg(i));
        }
        TextFile::writeLines(here + QStringLiteral("Category.dat"), hereNames);
        TextFile::writeLines(there + QStringLiteral("Category.dat"), thereNames);
    }
    QTemporaryDir dir;
    QString here;
    QString there;
    qint64 bytes = 0;
    qint64 lineCount = 0;
};

Sides& sides()
{
    static Sides s;
    return s;
}

// Runs a shell command line in the parent folder; returns its standard output.
ToolRun shell(const QString& commandLine)
{
    return runTool({QStringLiteral("/bin/sh"), QStringLiteral("-c"), commandLine}, sides().dir.path());
}

double msSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_CompareVersusWc(benchmark::State& state)
{
    Sides& s = sides();
    LinkLibrary library;
    library.setDataFolder(s.here);
    SynchronizerPage page(PageContext{&library, nullptr, nullptr});
    page.findChild<QLineEdit*>(QStringLiteral("SWith"))->setText(s.there + QStringLiteral("quorrel"));
    auto* compare = page.findChild<QPushButton*>(QStringLiteral("btnCompare"));
    auto* both = page.findChild<QTableWidget*>(QStringLiteral("lstBoth"));
    double compareMs = 0;
    double wcMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        compare->click();
        const double c = msSince(timer);
        const ToolRun wc = shell(QStringLiteral("wc -l here/Link/*.dat there/Link/*.dat | tail -n 1"));
        const double w = wc.ms;
        if (wc.output.trimmed().split(' ').first().toLongLong() != s.lineCount ||
            both->rowCount() != kCategories) {
            state.SkipWithError("the lists or wc counted other lines");
            return;
        }
        compareMs += c;
        wcMs += w;
        state.SetIterationTime(c / 1e3);
    }
    state.counters["compare_ms"] = benchmark::Counter(compareMs, benchmark::Counter::kAvgIterations);
    state.counters["wc_ms"] = benchmark::Counter(wcMs, benchmark::Counter::kAvgIterations);
    state.counters["compare_per_wc"] = compareMs / wcMs;
    state.counters["files"] = 2 * kCategories;
    state.counters["MB"] = static_cast<double>(s.bytes) / 1e6;
    state.counters["rows"] = both->rowCount();
    state.counters["only_here"] = page.findChild<QListWidget*>(QStringLiteral("lstPrim"))->count();
}
BENCHMARK(BM_CompareVersusWc)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(10));

void BM_MirrorVersusAwk(benchmark::State& state)
{
    Sides& s = sides();
    // This side's lines, and the partner's: the second half of ours (some in another case) and as many
    // of its own.
    const QStringList ours = makeLinks(kMirrorLines, 7);
    QStringList theirs = ours.mid(kMirrorLines / 2);
    for (qsizetype i = 0; i < theirs.size(); i += 10)
        theirs[i] = theirs[i].toUpper();
    theirs += makeLinks(kMirrorLines / 2, 8);
    const QString name = QStringLiteral("Mirror");
    const LinkStore here(s.here);
    const LinkStore there(s.there);
    // awk reads copies of the two files as they stand before each merge.
    TextFile::writeLines(s.dir.path() + QStringLiteral("/ours.dat"), ours);
    TextFile::writeLines(s.dir.path() + QStringLiteral("/theirs.dat"), theirs);
    double mergeMs = 0;
    double awkMs = 0;
    qsizetype merged = 0;
    for (auto _ : state) {
        here.writeLinks(name, ours);
        there.writeLinks(name, theirs);
        QElapsedTimer timer;
        timer.start();
        LinkSyncRun run{here, there};
        run.perform({LinkSync::Action::Kind::Merge, LinkSync::Side::Primary, name});
        const double m = msSince(timer);
        merged = here.readLinks(name).size();
        const double a = shell(QStringLiteral("awk '!seen[tolower($0)]++' ours.dat theirs.dat > awk.out")).ms;
        mergeMs += m;
        awkMs += a;
        state.SetIterationTime(m / 1e3);
    }
    if (merged != kMirrorLines * 3 / 2) {
        state.SkipWithError("the merge kept another number of lines");
        return;
    }
    state.counters["merge_ms"] = benchmark::Counter(mergeMs, benchmark::Counter::kAvgIterations);
    state.counters["awk_ms"] = benchmark::Counter(awkMs, benchmark::Counter::kAvgIterations);
    state.counters["merge_per_awk"] = mergeMs / awkMs;
    state.counters["lines_after"] = static_cast<double>(merged);
}
BENCHMARK(BM_MirrorVersusAwk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(10));

// This side's mirror lines and the partner's: the second half of ours (some in another case) and as many
// of its own.
QStringList mirrorTheirs(const QStringList& ours)
{
    QStringList theirs = ours.mid(kMirrorLines / 2);
    for (qsizetype i = 0; i < theirs.size(); i += 10)
        theirs[i] = theirs[i].toUpper();
    theirs += makeLinks(kMirrorLines / 2, 8);
    return theirs;
}

void BM_MirrorOnScreenVersusAwkSort(benchmark::State& state)
{
    // Two folders that share only the mirrored category, so that "Compare" is quick and the run is the
    // merge.
    QTemporaryDir dir;
    const QString here = dir.path() + QStringLiteral("/here/");
    const QString there = dir.path() + QStringLiteral("/there/");
    const QString name = QStringLiteral("Mirror");
    const QStringList ours = makeLinks(kMirrorLines, 7);
    const QStringList theirs = mirrorTheirs(ours);
    for (const QString& side : {here, there}) {
        QDir().mkpath(side);
        TextFile::writeLines(side + QStringLiteral("Category.dat"), {name});
    }
    TextFile::writeLines(dir.path() + QStringLiteral("/ours.dat"), ours);
    TextFile::writeLines(dir.path() + QStringLiteral("/theirs.dat"), theirs);
    const LinkStore hereStore(here);
    const LinkStore thereStore(there);
    hereStore.writeLinks(name, ours);
    thereStore.writeLinks(name, theirs);

    Dialogs::Responder boxes;
    LinkLibrary library;
    library.setDataFolder(here);
    SynchronizerPage page(PageContext{&library, nullptr, nullptr});
    page.resize(800, 600);
    page.show();
    page.findChild<QLineEdit*>(QStringLiteral("SWith"))->setText(there + QStringLiteral("quorrel"));
    page.findChild<QPushButton*>(QStringLiteral("btnCompare"))->click();
    page.findChild<QComboBox*>(QStringLiteral("cmbSM"))->setCurrentIndex(2);
    page.findChild<QPushButton*>(QStringLiteral("Button12"))->click();
    auto* sync = page.findChild<QPushButton*>(QStringLiteral("btnSync"));
    QCoreApplication::processEvents();

    UiGapProbe probe;
    std::vector<double> mirrorMs;
    std::vector<double> awkMs;
    qsizetype merged = 0;
    for (auto _ : state) {
        hereStore.writeLinks(name, ours);
        thereStore.writeLinks(name, theirs);
        boxes.clear();
        QEventLoop wait;
        const QMetaObject::Connection ended =
            QObject::connect(&page, &SynchronizerPage::synchronizeEnded, &wait, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        probe.start();
        sync->click();
        if (page.isSynchronizing())
            wait.exec();
        probe.stop();
        const double m = msSince(timer);
        QObject::disconnect(ended);
        merged = hereStore.readLinks(name).size();
        const ToolRun awk = runTool({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                     QStringLiteral("awk '!seen[$0]++' ours.dat theirs.dat | sort -f")},
                                    dir.path());
        if (boxes.informations() != QStringList{QStringLiteral("Synchronization Process Completed !")} ||
            merged != kMirrorLines * 3 / 2 || !awk.ok()) {
            state.SkipWithError("the run failed or kept another number of lines");
            return;
        }
        mirrorMs.push_back(m);
        awkMs.push_back(awk.ms);
        state.SetIterationTime(m / 1e3);
    }
    const double mirror = median(mirrorMs);
    const double reference = median(awkMs);
    state.counters["mirror_ms"] = mirror;
    state.counters["awk_sort_ms"] = reference;
    state.counters["mirror_per_awk_sort"] = mirror / reference;
    state.counters["ui_gap_ms"] = probe.longestMs();
    state.counters["lines_after"] = static_cast<double>(merged);
}
BENCHMARK(BM_MirrorOnScreenVersusAwkSort)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(9));

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { sides(); });
}
