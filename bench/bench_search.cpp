// The link searcher on a generated library of 1,000 categories with 1,000 links each, against
// `grep -r -i -F -c WORD Link/` on the same folder: the time until the last row is in the result model,
// and the memory the model holds against the size of the rows' text.
#include "app/Quorrex_main.h"
#include "platform/TextFile.h"
#include "tools/LinkSearch.h"
#include "tools/LinkSearcherPage.h"
#include "tools/SearchResultModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSupport.h"

namespace {

constexpr int kCategories = 1000;
constexpr int kLinks = 1000;

struct Library
{
    Library()
    {
        path = dir.path() + QLatin1Char('/');
        QDir().mkpath(path + QStringLiteral("Link"));
        for (int i = 0; i < kCategories; ++i) {
            const QString name = QStringLiteral("Category %1").arg(i, 4, 10, QLatin1Char('0'));
            names.append(name);
            const QStringList lines = makeLinks(kLinks, static_cast<quint32>(i + 1));
            for (const QString& line : lines)
                bytes += line.toUtf8().size() + 2;
            TextFile::writeLines(path + QStringLiteral("Link/") + name + QStringLiteral(".dat"), lines);
        }
        TextFile::writeLines(path + QStringLiteral("Category.dat"), names);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registry.path());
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

// grep on the same folder; returns the number of matching lines it counted.
qint64 grepOnce(const QString& word)
{
    QProcess grep;
    grep.setWorkingDirectory(library().path);
    grep.start(QStringLiteral("grep"), {"-r", "-i", "-F", "-c", word, "Link/"});
    if (!grep.waitForFinished(-1))
        return -1;
    qint64 hits = 0;
    const QList<QByteArray> counts = grep.readAllStandardOutput().split('\n');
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
        timer.restart();
        if (grepOnce(word) != search.model()->rowCount()) {
            state.SkipWithError("grep counted other lines");
            return;
        }
        const double g = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        searchMs += s;
        grepMs += g;
        state.SetIterationTime(s / 1e3);
    }
    state.counters["search_ms"] = benchmark::Counter(searchMs, benchmark::Counter::kAvgIterations);
    state.counters["grep_ms"] = benchmark::Counter(grepMs, benchmark::Counter::kAvgIterations);
    state.counters["search_per_grep"] = searchMs / grepMs;
    state.SetLabel(word.toStdString());
}
BENCHMARK(BM_SearchVersusGrep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The same search through the page, with the grid on screen: until the count shows, and the longest
// time the window did not answer meanwhile.
void BM_SearchToGrid(benchmark::State& state)
{
    Library& lib = library();
    TQrel window(nullptr, lib.path);
    window.show();
    auto* page = window.findChild<LinkSearcherPage*>();
    page->findChild<QLineEdit*>(QStringLiteral("LTS"))->setText(QLatin1String(kWords[state.range(0)]));
    auto* button = page->findChild<QPushButton*>(QStringLiteral("btnLS"));
    qint64 longestGap = 0;
    for (auto _ : state) {
        QEventLoop loop;
        const auto connection = QObject::connect(page->search(), &LinkSearch::ended, &loop, &QEventLoop::quit);
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        button->click();
        sinceTick.start();
        tick.start();
        loop.exec();
        QObject::disconnect(connection);
    }
    state.counters["rows"] = page->results()->rowCount();
    state.counters["longest_ui_gap_ms"] = static_cast<double>(longestGap);
    state.SetLabel(kWords[state.range(0)]);
}
BENCHMARK(BM_SearchToGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
