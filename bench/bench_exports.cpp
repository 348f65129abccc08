// The category exports as a user meets them, each beside sed turning the same link files into bookmark
// lines in the same run, with the longest time the window did not answer a 1 ms timer:
// - the bookmark-file export of a whole library, 1,000 categories of 1,000 links, all ticked: from the
//   click on "Export" to the file written, each category shown in the library page's grid on the way;
// - "Save as HTML" on a category of 100,000 links, the first click in a fresh process;
// - the Favorites shortcuts of a category of 10,000 links.
#include "common/OwnLibraryPage.h"
#include "exports/Quorrex_BE.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "store/PageContext.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "BenchSupport.h"

namespace {

constexpr int kCategories = 1000;
constexpr int kLinks = 1000;
constexpr int kPageLinks = 100000;
constexpr int kFavoriteLinks = 10000;

const QString kSed = QStringLiteral(R"(sed 's/^\([^=]*\)=\(.*\)$/<DT><A HREF="\2">\1<\/A>/' )");

// The main window as the export window sees it: the library page behind the host interface.
struct PageHost final : MainWindowHost
{
    void showPageGroup(PageGroup) override {}
    bool showCategory(const QString& name) override { return page.showCategory(name); }
    bool showCategoryAt(int index) override { return page.showCategoryAt(index); }
    void reshowCategory() override { page.lstCatClick(); }
    void refreshCategories() override { page.RefreshCat(); }
    QString currentCategory() const override { return page.currentCategory(); }
    QStringList shownLines() const override { return page.links()->lines(); }
    bool selectShownLine(const QString&) override { return false; }

    OwnLibraryPage page;
};

// A data folder of `categories` link files of `links` lines each.
struct DataFolder
{
    DataFolder(int categories, int links)
    {
        path = dir.path() + QLatin1Char('/');
        QDir().mkpath(path + QStringLiteral("out"));
        writeLinkFiles(path, categories, links, names, bytes);
        TextFile::writeLines(path + QStringLiteral("Category.dat"), names);
    }
    // The library page on screen for one benchmark run; gone before the application is, as every
    // widget must be.
    PageHost& window()
    {
        if (!host) {
            host = std::make_unique<PageHost>();
            host->page.setStore(LinkStore(path));
            host->page.loadCategoryList();
            host->page.resize(800, 560);
            host->page.show();
        }
        return *host;
    }
    // sed over every link file; the milliseconds it took, -1 when it failed.
    double sedOnce() const
    {
        const ToolRun sed = runTool(
            {QStringLiteral("sh"), QStringLiteral("-c"), kSed + QStringLiteral("Link/*.dat > sed.out")},
            path);
        return sed.ok() && QFileInfo(path + QStringLiteral("sed.out")).size() > 0 ? sed.ms : -1;
    }
    QTemporaryDir dir;
    QString path;
    QStringList names;
    qint64 bytes = 0;
    std::unique_ptr<PageHost> host;
};

QTemporaryDir& registry()
{
    static QTemporaryDir dir;
    return dir;
}

DataFolder& library()
{
    static DataFolder folder(kCategories, kLinks);
    return folder;
}

// Medians of the runs, each beside its reference.
struct Runs
{
    std::vector<double> ms, sedMs, gapMs;
    void report(benchmark::State& state, const char* name) const
    {
        const double m = median(ms);
        const double s = median(sedMs);
        state.counters[std::string(name) + "_ms"] = m;
        state.counters["sed_ms"] = s;
        state.counters[std::string(name) + "_per_sed"] = s > 0 ? m / s : 0;
        state.counters["gap_ms"] = median(gapMs);
        state.counters["worst_gap_ms"] = gapMs.empty() ? 0 : *std::max_element(gapMs.begin(), gapMs.end());
    }
};

// One export through the window on screen; the milliseconds from the click to the file written, -1
// when no file was written.
double exportOnce(double* gapMs)
{
    DataFolder& lib = library();
    PageHost& host = lib.window();
    TfrmQuorrexBE window(host.page.categories(), {}, &host);
    window.show();
    QCoreApplication::processEvents();
    window.findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->click();
    window.findChild<QLineEdit*>(QStringLiteral("txtOF"))->setText(lib.path + QStringLiteral("out"));
    QDir(lib.path + QStringLiteral("out")).removeRecursively();
    QDir().mkpath(lib.path + QStringLiteral("out"));
    Dialogs::Responder responder;
    UiGapProbe probe;
    QElapsedTimer timer;
    probe.start();
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    probe.stop();
    *gapMs = probe.longestMs();
    const QFileInfoList files = QDir(lib.path + QStringLiteral("out")).entryInfoList(QDir::Files);
    return files.size() == 1 && responder.errors().isEmpty() ? ms : -1;
}

void BM_BookmarkExportVersusSed(benchmark::State& state)
{
    Runs runs;
    for (auto _ : state) {
        double gap = 0;
        const double e = exportOnce(&gap);
        const double s = library().sedOnce();
        if (e < 0 || s < 0) {
            state.SkipWithError("a run wrote no file");
            break;
        }
        runs.ms.push_back(e);
        runs.sedMs.push_back(s);
        runs.gapMs.push_back(gap);
        state.SetIterationTime(e / 1e3);
    }
    runs.report(state, "export");
    state.counters["library_MB"] = static_cast<double>(library().bytes) / 1e6;
    library().host.reset();
}
BENCHMARK(BM_BookmarkExportVersusSed)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(5));

// "Save as HTML" on 100,000 links as the first click in a fresh process. The desktop's opener is a
// stand-in that returns at once: the browser's own start is not ours to measure.
void BM_CategoryPageFirstClick(benchmark::State& state)
{
    static DataFolder folder(1, kPageLinks);
    const QString bin = folder.path + QStringLiteral("bin");
    QDir().mkpath(bin);
    QFile opener(bin + QStringLiteral("/xdg-open"));
    if (opener.open(QIODevice::WriteOnly)) {
        opener.write("#!/bin/sh\nexit 0\n");
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    }
    const QStringList environment{QStringLiteral("PATH=") + bin + QLatin1Char(':') +
                                  qEnvironmentVariable("PATH")};
    Runs runs;
    for (auto _ : state) {
        QFile::remove(folder.path + folder.names.first() + QStringLiteral(".html"));
        const QList<QByteArray> out =
            runStartupWindow({folder.path, QStringLiteral("--export-html"), folder.names.first()},
                             registry().path(), nullptr, environment);
        const double s = folder.sedOnce();
        if (out.size() < 3 || out.at(2).toLongLong() <= 0 || s < 0) {
            state.SkipWithError("a run wrote no page");
            break;
        }
        runs.ms.push_back(out.at(0).toDouble());
        runs.gapMs.push_back(out.at(1).toDouble());
        runs.sedMs.push_back(s);
        state.SetIterationTime(out.at(0).toDouble() / 1e3);
    }
    runs.report(state, "export");
}
BENCHMARK(BM_CategoryPageFirstClick)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(9));

// The Favorites shortcuts of a category of 10,000 links, from the click on the library page on screen.
void BM_FavoritesExport(benchmark::State& state)
{
    static DataFolder folder(1, kFavoriteLinks);
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    PageHost& host = folder.window();
    host.page.showCategory(folder.names.first());
    auto* button = host.page.findChild<QAbstractButton*>(QStringLiteral("btnFav"));
    if (!button) {
        state.SkipWithError("no btnFav");
        return;
    }
    Runs runs;
    for (auto _ : state) {
        QDir(home.path() + QStringLiteral("/Favorites")).removeRecursively();
        QCoreApplication::processEvents();
        Dialogs::Responder responder;
        UiGapProbe probe;
        QElapsedTimer timer;
        probe.start();
        timer.start();
        button->click();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        probe.stop();
        const double s = folder.sedOnce();
        const qsizetype files = QDir(home.path() + QStringLiteral("/Favorites/") + folder.names.first())
                                    .entryList(QDir::Files)
                                    .size();
        if (files != kFavoriteLinks || !responder.errors().isEmpty() || s < 0) {
            state.SkipWithError("the shortcuts were not written");
            break;
        }
        runs.ms.push_back(ms);
        runs.sedMs.push_back(s);
        runs.gapMs.push_back(probe.longestMs());
        state.SetIterationTime(ms / 1e3);
    }
    runs.report(state, "favorites");
    folder.host.reset();
}
BENCHMARK(BM_FavoritesExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchIterations(3));

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registry().path());
        // No support window at start: the window must open straight onto its pages.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvex"))
            .setValue(QStringLiteral("Support/28"), QStringLiteral("0"));
    });
}
