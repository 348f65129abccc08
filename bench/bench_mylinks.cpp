// The My Links export of 1,000 categories with 1,000 links each, all checked, from the click on EXPORT to
// the file written, against `sed -e 's/\*/^/g' -e 's/"/\&quot;/g' Link/*.dat > out` on the same folder;
// and the page of 1,000 categories with 100 links each opened in the web view: until the tree is drawn,
// and a search through the page's own script.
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
            if (!dialogs.informations().isEmpty())
                loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        button->click();
        sinceTick.start();
        tick.start();
        loop.exec();
        const double e = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (dialogs.informations() != QStringList{QStringLiteral("Exporting Process Completed!")}) {
            state.SkipWithError("the export did not complete");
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
BENCHMARK(BM_ExportVersusSed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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

const QString kTreeDrawn = QStringLiteral("return !document.getElementById('loading') && "
                                          "document.querySelectorAll('#tree .node').length;");

// From navigate to the tree of 1,001 nodes drawn and the loading panel gone.
void BM_PageTreeDrawn(benchmark::State& state)
{
    const QString url = QUrl::fromLocalFile(mediumPage()).toString();
    WebView web;
    web.resize(1200, 800);
    web.show();
    auto* view = web.findChild<QWebEngineView*>();
    int nodes = 0;
    for (auto _ : state) {
        web.navigate(QStringLiteral("about:blank"));
        QEventLoop settle;
        QObject::connect(&web, &WebView::loadFinished, &settle, &QEventLoop::quit);
        settle.exec();
        QElapsedTimer timer;
        timer.start();
        web.navigate(url);
        nodes = 0;
        while (nodes != 1001) {
            QEventLoop wait;
            QTimer::singleShot(5, &wait, &QEventLoop::quit);
            wait.exec();
            if (web.state() == WebView::State::Loaded || web.state() == WebView::State::Loading)
                nodes = evaluate(view, kTreeDrawn).toInt();
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_PageTreeDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A search through the page's own script, timed inside the page (without the pause after the last key),
// and the whole round trip from the program.
void BM_PageSearch(benchmark::State& state)
{
    static const char* const words[] = {"news", "12345", "*"};
    const QString word = QLatin1String(words[state.range(0)]);
    WebView web;
    web.resize(1200, 800);
    web.show();
    auto* view = web.findChild<QWebEngineView*>();
    web.navigate(QUrl::fromLocalFile(mediumPage()).toString());
    while (evaluate(view, kTreeDrawn).toInt() != 1001) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    double inPageMs = 0;
    double fullMs = 0;
    QString counts;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QVariantList r =
            evaluate(view,
                     QStringLiteral("var s = document.getElementById('search'); s.value = '%1';"
                                    "var t0 = performance.now(); doSearch(); var t1 = performance.now();"
                                    "var total = 0; document.querySelectorAll('#count div').forEach("
                                    "  function (d) { total += parseInt(d.textContent, 10); });"
                                    "return [t1 - t0, document.getElementById('count').textContent, total];")
                         .arg(word))
                .toList();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        inPageMs += r.value(0).toDouble();
        counts = r.value(1).toString();
        // The rest of a long list is drawn in slices after the answer. Looked at every 20 ms with a count
        // the page keeps, so that the looking does not slow the drawing; a page that never gets there (its
        // renderer gone) fails the run rather than holding it.
        const int total = r.value(2).toInt();
        QElapsedTimer deadline;
        deadline.start();
        while (evaluate(view, QStringLiteral("var b = document.querySelector('#table tbody');"
                                             "return b ? b.rows.length : 0;"))
                   .toInt() < total) {
            if (deadline.elapsed() > 300000) {
                state.SkipWithError("the table was never drawn whole");
                return;
            }
            QEventLoop wait;
            QTimer::singleShot(20, &wait, &QEventLoop::quit);
            wait.exec();
        }
        fullMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        evaluate(view, QStringLiteral("document.getElementById('search').value = ''; doSearch(); return 0;"));
    }
    state.counters["full_table_ms"] = benchmark::Counter(fullMs, benchmark::Counter::kAvgIterations);
    state.counters["in_page_ms"] = benchmark::Counter(inPageMs, benchmark::Counter::kAvgIterations);
    state.SetLabel((word + QStringLiteral(": ") + counts).toStdString());
}
BENCHMARK(BM_PageSearch)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return runBenchmarks(argc, argv);
}
