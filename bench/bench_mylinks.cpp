// The My Links export of 1,000 categories with 1,000 links each, all checked, from the click on EXPORT to
// the file written, against `sed -e 's/\*/^/g' -e 's/"/\&quot;/g' Link/*.dat > out` on the same folder;
// and the page of 1,000 categories with 100 links each opened in the web view: until the tree is drawn,
// and a search typed into it, each with the longest task the page ran.
#include "exports/MyLinksExport.h"
#include "exports/MyLinksPage.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/WebView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "BenchSupport.h"

namespace {

struct Library
{
    Library(int categories, int links)
    {
        path = dir.path() + QLatin1Char('/');
        writeLinkFiles(path, categories, links, names, bytes);
    }
    QTemporaryDir dir;
    QString path;
    QStringList names;
    qint64 bytes = 0;
};

Library& big()
{
    static Library lib(1000, 1000);
    return lib;
}

Library& medium()
{
    static Library lib(1000, 100);
    return lib;
}

// sed on the same link files; its milliseconds, or -1 when it failed.
double sedOnce()
{
    const ToolRun sed =
        runTool({"sh", "-c", "sed -e 's/\\*/^/g' -e 's/\"/\\&quot;/g' Link/*.dat > out"}, big().path);
    return sed.ok() ? sed.ms : -1;
}

void clearOutput()
{
    QDir(big().path + QStringLiteral("Output")).removeRecursively();
}

// The page's EXPORT button until the completion message; the longest time the window did not answer.
void BM_ExportVersusSed(benchmark::State& state)
{
    Library& lib = big();
    QTemporaryDir temp;
    Dialogs::Responder dialogs;
    MyLinksPage page{PageContext{}};
    page.setDataPath(lib.path);
    page.setTempFolder(temp.path());
    page.setCategorySource([&lib] { return lib.names; });
    page.refillCategories();
    page.show();
    page.findChild<QPushButton*>(QStringLiteral("sBitBtn21"))->click();
    auto* button = page.findChild<QPushButton*>(QStringLiteral("sBitBtn20"));
    double exportMs = 0;
    double sedMs = 0;
    qint64 longestGap = 0;
    qint64 pageBytes = 0;
    for (auto _ : state) {
        clearOutput();
        dialogs.clear();
        QEventLoop loop;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
            // Any box ends the wait: an error instead of the completion message fails the benchmark.
            if (!dialogs.shown().isEmpty())
                loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        button->click();
        sinceTick.start();
        tick.start();
        loop.exec();
        const double e = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (dialogs.plains() != QStringList{QStringLiteral("Exporting Process Completed!")}) {
            const QString shown = dialogs.shown().isEmpty() ? QString() : dialogs.shown().first().text;
            state.SkipWithError(qPrintable(QStringLiteral("the export did not complete: ") + shown));
            return;
        }
        const QStringList files = QDir(lib.path + QStringLiteral("Output")).entryList(QDir::Files);
        pageBytes =
            files.isEmpty() ? 0 : QFileInfo(lib.path + QStringLiteral("Output/") + files.first()).size();
        const double s = sedOnce();
        if (s < 0) {
            state.SkipWithError("sed failed");
            return;
        }
        exportMs += e;
        sedMs += s;
        state.SetIterationTime(e / 1e3);
    }
    state.counters["export_ms"] = benchmark::Counter(exportMs, benchmark::Counter::kAvgIterations);
    state.counters["sed_ms"] = benchmark::Counter(sedMs, benchmark::Counter::kAvgIterations);
    state.counters["export_per_sed"] = exportMs / sedMs;
    state.counters["longest_ui_gap_ms"] = static_cast<double>(longestGap);
    state.counters["library_MB"] = static_cast<double>(lib.bytes) / 1e6;
    state.counters["page_MB"] = static_cast<double>(pageBytes) / 1e6;
}
BENCHMARK(BM_ExportVersusSed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchIterations(5));

QVariant evaluate(QWebEngineView* view, const QString& script)
{
    QVariant result;
    QEventLoop loop;
    view->page()->runJavaScript(QStringLiteral("JSON.stringify([(function(){") + script +
                                    QStringLiteral("})()])"),
                                [&](const QVariant& value) {
                                    result = value;
                                    loop.quit();
                                });
    loop.exec();
    return QJsonDocument::fromJson(result.toString().toUtf8()).array().first().toVariant();
}

void pause(int ms)
{
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

QString mediumPage()
{
    static QTemporaryDir temp;
    static QString path;
    if (path.isEmpty()) {
        Library& lib = medium();
        QList<MyLinksItem> items;
        for (const QString& name : lib.names)
            items.append({name, true});
        QFile item(QStringLiteral(QUORREL_SOURCE_DIR "/resources/mylinks/MyLink.html"));
        item.open(QIODevice::ReadOnly);
        MyLinksExport job(LinkStore(lib.path), items, item.readAll(), temp.path());
        std::atomic_bool cancel = false;
        job.run(cancel, [](int) {});
        path = job.outputPath();
    }
    return path;
}

// Put into every page before its own scripts: notes when the tree is drawn and the loading panel gone
// (`tree`) and the first frame after it (`paint`), and every task of the page that held its thread for
// long: the browser's own long-task entries (over 50 ms) where it has them, and the gaps in a chain of
// zero-delay timers (which cannot run while a task holds the thread).
const char* const kProbe = R"(
(function () {
  var p = window.probe = { tasks: [], gaps: [], tree: 0, paint: 0, longtask: false };
  try {
    new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (e) { p.tasks.push([e.startTime, e.duration]); });
    }).observe({ entryTypes: ["longtask"] });
    p.longtask = true;
  } catch (e) {}
  var last = performance.now();
  (function tick() {
    var now = performance.now();
    if (now - last > 12) p.gaps.push([last, now - last]);
    last = now;
    setTimeout(tick, 0);
  })();
  var seen = new MutationObserver(function () {
    if (p.tree || !document.querySelector("#tree .node") || document.getElementById("loading")) return;
    p.tree = performance.now();
    seen.disconnect();
    requestAnimationFrame(function () { setTimeout(function () { p.paint = performance.now(); }, 0); });
  });
  seen.observe(document, { childList: true, subtree: true });
  // The longest task and the longest gap that began at or after `from`.
  p.longest = function (from) {
    var task = 0, gap = 0;
    p.tasks.forEach(function (t) { if (t[0] >= from) task = Math.max(task, t[1]); });
    p.gaps.forEach(function (g) { if (g[0] >= from) gap = Math.max(gap, g[1]); });
    return [task, gap];
  };
})();
)";

// A web view whose pages carry the probe.
struct ProbedView
{
    ProbedView()
    {
        web.resize(1200, 800);
        web.show();
        view = web.findChild<QWebEngineView*>();
        QWebEngineScript probe;
        probe.setName(QStringLiteral("probe"));
        probe.setInjectionPoint(QWebEngineScript::DocumentCreation);
        probe.setWorldId(QWebEngineScript::MainWorld);
        probe.setSourceCode(QString::fromLatin1(kProbe));
        view->page()->scripts().insert(probe);
    }
    // Opens the page afresh; the milliseconds from the call until the program sees the tree drawn, or -1
    // when the page never got there.
    double open(const QString& url)
    {
        web.navigate(QStringLiteral("about:blank"));
        QEventLoop settle;
        QObject::connect(&web, &WebView::loadFinished, &settle, &QEventLoop::quit);
        settle.exec();
        QElapsedTimer timer;
        timer.start();
        web.navigate(url);
        while (evaluate(view, QStringLiteral("return window.probe ? window.probe.paint : 0;")).toDouble() <=
               0) {
            if (timer.elapsed() > 60000)
                return -1;
            pause(5);
        }
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    WebView web;
    QWebEngineView* view = nullptr;
};

// Opening the page of 1,000 categories of 100 links: the first frame with the tree drawn, counted in the
// page from the start of the navigation (and from the program's call), and the longest task in the two
// seconds after that frame, while the page reads the library for the search.
void BM_PageOpen(benchmark::State& state)
{
    const QString url = QUrl::fromLocalFile(mediumPage()).toString();
    ProbedView probed;
    std::vector<double> paint, wall, task, gap, dataRead;
    for (auto _ : state) {
        const double w = probed.open(url);
        if (w < 0) {
            state.SkipWithError("the tree was never drawn");
            return;
        }
        pause(2000);
        const QVariantList r =
            evaluate(probed.view, QStringLiteral("var p = window.probe; var l = p.longest(p.paint);"
                                                 "return [p.paint, l[0], l[1], p.longtask,"
                                                 "  document.querySelectorAll('#tree .node').length,"
                                                 "  performance.getEntriesByType('navigation')[0]"
                                                 "    .domContentLoadedEventStart];"))
                .toList();
        if (r.value(4).toInt() != 1001) {
            state.SkipWithError("the tree is not whole");
            return;
        }
        paint.push_back(r.value(0).toDouble());
        wall.push_back(w);
        task.push_back(r.value(1).toDouble());
        gap.push_back(r.value(2).toDouble());
        dataRead.push_back(r.value(5).toDouble());
        state.SetIterationTime(r.value(0).toDouble() / 1e3);
        state.SetLabel(r.value(3).toBool() ? "long tasks observed" : "no long-task entries: gaps only");
    }
    state.counters["first_paint_ms"] = median(paint);
    state.counters["tree_seen_by_program_ms"] = median(wall);
    // The part of the first paint before the page's own script starts: the file read, parsed and its
    // data script run by the browser.
    state.counters["data_read_ms"] = median(dataRead);
    state.counters["longest_task_after_paint_ms"] = median(task);
    state.counters["longest_gap_after_paint_ms"] = median(gap);
}
BENCHMARK(BM_PageOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchIterations(5));

// A search typed as soon as the tree is drawn (so the first search of a fresh page), timed in the page
// from the end of the typing pause: until the counts and the first rows are there, and until the last
// hit has been scrolled to and drawn; and the longest task from the key to that moment. Then the result
// sorted by its URL column.
void BM_PageSearch(benchmark::State& state)
{
    static const char* const words[] = {"news", "*"};
    const QString word = QLatin1String(words[state.range(0)]);
    const QString url = QUrl::fromLocalFile(mediumPage()).toString();
    ProbedView probed;
    std::vector<double> shown, reachable, task, gap, sorted, sortTask, sortGap;
    QString counts;
    for (auto _ : state) {
        if (probed.open(url) < 0) {
            state.SkipWithError("the tree was never drawn");
            return;
        }
        // The pause after the last key is the page's own 250 ms.
        evaluate(
            probed.view,
            QStringLiteral("var p = window.probe; p.search = { key: 0, shown: 0, end: 0, hits: 0 };"
                           "var box = document.getElementById('count');"
                           "var watch = new MutationObserver(function () {"
                           "  if (document.getElementById('path').textContent.indexOf('Search') < 0) return;"
                           "  watch.disconnect();"
                           "  var s = p.search; s.shown = performance.now() - 250 - s.key;"
                           "  s.rows = document.querySelectorAll('#table tbody tr').length;"
                           "  box.querySelectorAll('div').forEach(function (d) { s.hits += "
                           "parseInt(d.textContent, 10); });"
                           "  var rows = document.getElementById('rows'); rows.scrollTop = rows.scrollHeight;"
                           "  requestAnimationFrame(function () { setTimeout(function () {"
                           "    var last = document.querySelector('#table tbody tr:last-child');"
                           "    s.last = last ? last.cells[0].textContent : '';"
                           "    s.end = performance.now() - 250 - s.key; }, 0); });"
                           "});"
                           "watch.observe(box, { childList: true });"
                           "var input = document.getElementById('search'); input.value = '%1';"
                           "p.search.key = performance.now(); input.dispatchEvent(new Event('input'));"
                           "return 0;")
                .arg(word));
        QElapsedTimer deadline;
        deadline.start();
        QVariantList r;
        while ((r = evaluate(probed.view,
                             QStringLiteral("var p = window.probe, s = p.search; var l = p.longest(s.key);"
                                            "return [s.end, s.shown, l[0], l[1], s.hits, s.rows, s.last,"
                                            "  document.getElementById('count').textContent];"))
                        .toList())
                   .value(0)
                   .toDouble() <= 0) {
            if (deadline.elapsed() > 60000) {
                state.SkipWithError("the search never ended");
                return;
            }
            pause(20);
        }
        if (r.value(5).toInt() < 10 || r.value(6).toString().isEmpty()) {
            state.SkipWithError("no rows shown");
            return;
        }
        reachable.push_back(r.value(0).toDouble());
        shown.push_back(r.value(1).toDouble());
        task.push_back(r.value(2).toDouble());
        gap.push_back(r.value(3).toDouble());
        counts = r.value(7).toString();
        state.SetIterationTime(r.value(1).toDouble() / 1e3);

        // Then a click on the URL header: until the list shows the new order, and the longest task.
        evaluate(probed.view,
                 QStringLiteral("var p = window.probe; p.sort = { click: performance.now(), end: 0 };"
                                "var th = document.querySelectorAll('#table th')[2];"
                                "var watch = new MutationObserver(function () {"
                                "  watch.disconnect(); p.sort.end = performance.now(); });"
                                "watch.observe(th, { attributes: true });"
                                "th.click(); return 0;"));
        deadline.restart();
        while (
            (r = evaluate(probed.view, QStringLiteral("var p = window.probe; var l = p.longest(p.sort.click);"
                                                      "return [p.sort.end - p.sort.click, l[0], l[1]];"))
                     .toList())
                .value(0)
                .toDouble() <= 0) {
            if (deadline.elapsed() > 60000) {
                state.SkipWithError("the sort never ended");
                return;
            }
            pause(20);
        }
        sorted.push_back(r.value(0).toDouble());
        sortTask.push_back(r.value(1).toDouble());
        sortGap.push_back(r.value(2).toDouble());
    }
    state.counters["shown_ms"] = median(shown);
    state.counters["last_row_drawn_ms"] = median(reachable);
    state.counters["longest_task_ms"] = median(task);
    state.counters["longest_gap_ms"] = median(gap);
    state.counters["sort_by_url_ms"] = median(sorted);
    state.counters["sort_longest_task_ms"] = median(sortTask);
    state.counters["sort_longest_gap_ms"] = median(sortGap);
    state.SetLabel((word + QStringLiteral(": ") + counts).toStdString());
}
BENCHMARK(BM_PageSearch)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(5));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return runBenchmarks(argc, argv);
}
