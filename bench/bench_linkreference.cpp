// The link reference page on the shipped workbook: opening it for the first time (read the workbook,
// load every worksheet into SQLite, fill the lists and the grid), and FILTER on the largest category.
#include "tools/LinkReferenceBook.h"
#include "tools/LinkReferencePage.h"
#include "tools/LinkReferenceQuery.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <memory>

namespace {

// Folder holds a temporary directory with a copy of the workbook named LinkReference.db, and both
// benchmarks give the page this directory.
struct Folder
{
    Folder()
    {
        QFile::copy(QStringLiteral(LINKREF_WORKBOOK), dir.filePath(QStringLiteral("LinkReference.db")));
    }
    QString path() const { return dir.path() + QLatin1Char('/'); }
    QTemporaryDir dir;
};

Folder& folder()
{
    // The static means the copy is made once, on the first call, and is then shared by every
    // benchmark in the process.
    static Folder shared;
    return shared;
}

// The category with the most sites, and the workbook's figures.
struct Figures
{
    QString largest;
    int largestRows = 0;
    int rows = 0;
};

// Reads the workbook itself, not the copy, and counts the rows of each sheet's table. A later
// sheet replaces the largest only with strictly more rows, so a tie keeps the earlier sheet:
// counts 40, 60, 60 pick the second sheet and give rows 160.
Figures figures()
{
    LinkReferenceBook book;
    book.setDataSource(QStringLiteral(LINKREF_WORKBOOK));
    book.open();
    Figures result;
    for (const QString& sheet : book.sheets()) {
        QSqlQuery query(book.database());
        query.exec(QStringLiteral("SELECT count(*) FROM ") + LinkReference::tableName(sheet));
        query.next();
        const int rows = query.value(0).toInt();
        result.rows += rows;
        if (rows > result.largestRows) {
            result.largest = sheet;
            result.largestRows = rows;
        }
    }
    return result;
}

void BM_FirstOpening(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = std::make_unique<LinkReferencePage>(folder().path());
        page->openPage();
        benchmark::DoNotOptimize(page.get());
        // Destroying the page happens outside the timed part, so each iteration times only
        // construction and openPage.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond);

void BM_FilterLargestCategory(benchmark::State& state)
{
    // Computed once per process, on this benchmark's first run.
    static const Figures book = figures();
    LinkReferencePage page(folder().path());
    page.openPage();
    auto* categories = page.findChild<QListWidget*>(QStringLiteral("lrCat"));
    // Matches the category by exact text; if nothing matches, value(0) yields a null item.
    categories->setCurrentItem(categories->findItems(book.largest, Qt::MatchExactly).value(0));
    auto* subCats = page.findChild<QListWidget*>(QStringLiteral("lstSubCat"));
    page.findChild<QLineEdit*>(QStringLiteral("fltName"))->setText(QStringLiteral("e"));
    int shown = 0;
    for (auto _ : state) {
        // Each iteration calls Button38Click with the same category and the same filter text "e";
        // only the grid's row count from the last call reaches the label.
        page.Button38Click();
        shown = page.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
    }
    state.SetLabel(QStringLiteral("%1: %2 sites in %3 sub-categories, %4 shown; workbook %5 bytes, %6 sites")
                       .arg(book.largest)
                       .arg(book.largestRows)
                       .arg(subCats->count())
                       .arg(shown)
                       .arg(QFileInfo(QStringLiteral(LINKREF_WORKBOOK)).size())
                       .arg(book.rows)
                       .toStdString());
}
BENCHMARK(BM_FilterLargestCategory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
