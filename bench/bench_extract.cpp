// The link extractor on a generated 20 MB HTML page with 200,000 anchors: "Extract ALL" with the HTTP
// filter from the click to the count shown on the page on screen, with the longest time the window did
// not answer a 1 ms timer, next to the shell pipeline it is judged against
// (grep -o 'href="[^"]*"' FILE | sort -u) on the same file in the same iteration.
#include "tools/LinkExtractorPage.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchSupport.h"

namespace {

constexpr int kAnchors = 200000;
constexpr qint64 kFileSize = 20 * 1000 * 1000;

// Lists, paragraphs and navigation as pages have them: most anchors absolute, some relative or mail,
// a share of addresses repeated, "&amp;" in queries, text between them.
QByteArray makePage()
{
    QRandomGenerator random(2016);
    static const char* const words[] = {"news", "video", "music", "shop", "forum", "blog", "docs",  "maps",
                                        "mail", "cloud", "photo", "wiki", "games", "code", "sport", "travel"};
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>Generated</title></head><body>\n";
    page.reserve(kFileSize + 4096);
    const qint64 perAnchor = kFileSize / kAnchors;
    for (int i = 0; i < kAnchors; ++i) {
        const qint64 lineStart = page.size();
        const quint32 kind = random.bounded(100);
        const QByteArray word = words[random.bounded(16)];
        const QByteArray id = QByteArray::number(random.bounded(150000));
        QByteArray href;
        if (kind < 80)
            href = (kind < 40 ? "https://www." : "http://") + word + ".example.com/" +
                   words[random.bounded(16)] + "/item-" + id +
                   ".html?ref=list&amp;page=" + QByteArray::number(random.bounded(50));
        else if (kind < 95)
            href = "/" + word + "/local-" + id + ".html";
        else
            href = "mailto:" + word + id + "@example.org";
        if (i % 10 != 0)
            page += "<li class=\"entry\"><a href=\"" + href + "\" title=\"Entry " + id + "\">" + word + " " +
                    id + "</a></li>";
        else
            page += "<p>Some text about " + word + " and more words <A HREF=\"" + href + "\">" + id + "</A> ";
        // Text between the anchors up to the share of the file each one has.
        while (page.size() - lineStart < perAnchor - 1)
            page += "lorem ipsum dolor sit amet ";
        page += "\n";
    }
    page += "</body></html>\n";
    return page;
}

struct Fixture
{
    Fixture()
    {
        path = dir.filePath(QStringLiteral("page.html"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(makePage());
    }
    QTemporaryDir dir;
    QString path;
};

const Fixture& fixture()
{
    static const Fixture instance;
    return instance;
}

QString grepPipeline()
{
    return QStringLiteral("grep -o 'href=\"[^\"]*\"' '%1' | sort -u").arg(fixture().path);
}

void BM_ExtractAllHttpFilter(benchmark::State& state)
{
    LinkExtractorPage page;
    page.resize(900, 650);
    page.show();
    page.findChild<QLineEdit*>(QStringLiteral("FTE"))->setText(fixture().path);
    auto* extract = page.findChild<QPushButton*>(QStringLiteral("Extract"));
    auto* count = page.findChild<QLabel*>(QStringLiteral("LN"));
    QCoreApplication::processEvents();
    UiGapProbe probe;
    std::vector<double> extractMs, grepMs;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        probe.start();
        extract->click();
        // Until the run has ended and the result is painted.
        while (page.isExtracting()) {
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
        }
        page.repaint();
        QCoreApplication::processEvents();
        probe.stop();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const ToolRun shell = runTool({QStringLiteral("/bin/sh"), QStringLiteral("-c"), grepPipeline()});
        extractMs.push_back(ms);
        grepMs.push_back(shell.ms);
        state.SetIterationTime(ms / 1e3);
        benchmark::DoNotOptimize(count->text());
    }
    state.counters["links"] = static_cast<double>(page.resultLines().size());
    state.counters["extract_ms"] = median(extractMs);
    state.counters["grep_ms"] = median(grepMs);
    state.counters["extract_per_grep"] = median(extractMs) / median(grepMs);
    state.counters["gap_ms"] = probe.longestMs();
    state.counters["page_MB"] = static_cast<double>(QFileInfo(fixture().path).size()) / 1e6;
    state.SetLabel(count->text().toStdString());
}
BENCHMARK(BM_ExtractAllHttpFilter)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(9));

void BM_GrepSortUnique(benchmark::State& state)
{
    const QString command = grepPipeline();
    qint64 lines = 0;
    for (auto _ : state) {
        const ToolRun shell = runTool({QStringLiteral("/bin/sh"), QStringLiteral("-c"), command});
        lines = shell.output.count('\n');
        state.SetIterationTime(shell.ms / 1e3);
    }
    state.counters["links"] = static_cast<double>(lines);
}
BENCHMARK(BM_GrepSortUnique)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { fixture(); });
}
