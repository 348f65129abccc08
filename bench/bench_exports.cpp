// The bookmark-file export of a whole library, 1,000 categories of 1,000 links, all ticked: from the click
// on "Export" to the file written, each category shown in the library page's grid on the way. Against
// sed turning the same link files into bookmark lines, in the same run.
#include "common/OwnLibraryPage.h"
#include "exports/Quorrex_BE.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "store/PageContext.h"

#include <QDir>
#include <QElapsedTimer>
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

// The main window as the export window sees it: the library page behind the host interface.
struct PageHost final : MainWindowHost
{
    void showPageGroup(PageGroup) override {}
    bool showCategory(const QString& name) override
    {
        const int index = page.findCategory(name);
        if (index < 0)
            return false;
        page.selectCategory(index);
        page.lstCatClick();
        return true;
    }
    void reshowCategory() override { page.lstCatClick(); }
    void refreshCategories() override { page.RefreshCat(); }
    QString currentCategory() const override { return page.currentCategory(); }
    QStringList shownLines() const override { return page.links()->lines(); }
    bool selectShownLine(const QString&) override { return false; }

    OwnLibraryPage page;
};

struct Library
{
    Library()
    {
        path = dir.path() + QLatin1Char('/');
        QDir().mkpath(path + QStringLiteral("out"));
        QStringList names;
        writeLinkFiles(path, kCategories, kLinks, names, bytes);
        TextFile::writeLines(path + QStringLiteral("Category.dat"), names);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registry.path());
    }
    // The main window for one benchmark run; gone before the application is, as every widget must be.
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
    QTemporaryDir dir;
    QTemporaryDir registry;
    QString path;
    qint64 bytes = 0;
    std::unique_ptr<PageHost> host;
};

Library& library()
{
    static Library lib;
    return lib;
}

// One export through the window; returns the milliseconds from the click to the file written.
double exportOnce(qint64* written)
{
    Library& lib = library();
    PageHost& host = lib.window();
    TfrmQuorrexBE window(host.page.categories(), {}, &host);
    window.findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->click();
    window.findChild<QLineEdit*>(QStringLiteral("txtOF"))->setText(lib.path + QStringLiteral("out"));
    QDir(lib.path + QStringLiteral("out")).removeRecursively();
    QDir().mkpath(lib.path + QStringLiteral("out"));
    Dialogs::Responder responder;
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QFileInfoList files = QDir(lib.path + QStringLiteral("out")).entryInfoList(QDir::Files);
    *written = files.size() == 1 && responder.errors().isEmpty() ? files.first().size() : -1;
    return ms;
}

// The reference: sed on the same link files; returns the milliseconds it took.
double sedOnce(qint64* written)
{
    const ToolRun sed = runTool({QStringLiteral("sh"), QStringLiteral("-c"),
                                 QStringLiteral(R"(sed 's/^\([^=]*\)=\(.*\)$/    <DT><A HREF="\2">\1<\/A>/' )"
                                                R"(Link/*.dat > sed.out)")},
                                library().path);
    *written = sed.ok() ? QFileInfo(library().path + QStringLiteral("sed.out")).size() : -1;
    return sed.ms;
}

// Both in turn under the same load on the machine: the export's time, sed's time and their ratio.
void BM_BookmarkExportVersusSed(benchmark::State& state)
{
    double exportMs = 0;
    double sedMs = 0;
    qint64 exportBytes = 0;
    qint64 sedBytes = 0;
    for (auto _ : state) {
        const double e = exportOnce(&exportBytes);
        const double s = sedOnce(&sedBytes);
        if (exportBytes < 0 || sedBytes < 0) {
            state.SkipWithError("a run wrote no file");
            break;
        }
        exportMs += e;
        sedMs += s;
        state.SetIterationTime(e / 1e3);
    }
    state.counters["export_ms"] = benchmark::Counter(exportMs, benchmark::Counter::kAvgIterations);
    state.counters["sed_ms"] = benchmark::Counter(sedMs, benchmark::Counter::kAvgIterations);
    state.counters["export_per_sed"] = exportMs / sedMs;
    state.counters["export_MB"] = static_cast<double>(exportBytes) / 1e6;
    state.counters["sed_MB"] = static_cast<double>(sedBytes) / 1e6;
    state.counters["library_MB"] = static_cast<double>(library().bytes) / 1e6;
    library().host.reset();
}
BENCHMARK(BM_BookmarkExportVersusSed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { library(); });
}
