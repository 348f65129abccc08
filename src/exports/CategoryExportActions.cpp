/*
 * Carries out the library page's export commands over what the page hands in. The HTML page and
 * the Favorites shortcuts are written behind a progress window, with the slow file writing run
 * aside. The editor command and the two modal windows hand over to their own modules. The commands
 * that write or edit files check the category and lines first and return without doing anything
 * when they are missing.
 */
#include "exports/CategoryExportActions.h"

#include "exports/CategoryPage.h"
#include "exports/FavoriteShortcuts.h"
#include "exports/Quorrex_BE.h"
#include "exports/Quorrex_GS.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/Progress.h"
#include "platform/SWSystem.h"
#include "platform/Shell.h"
#include "platform/TextEditor.h"
#include "platform/TextFile.h"
#include "store/LinkGridModel.h"
#include "store/LinkStore.h"
#include "store/PageContext.h"

#include <QApplication>

#include <atomic>
#include <cerrno>

namespace {

constexpr int kShowWindow = 5;

} // namespace

namespace CategoryExportActions {

void btnHTMLClick(const LinkStore& store, const QString& category, const LinkGridModel& links)
{
    if (category.isEmpty() || links.lineCount() == 0)
        return;
    // CategoryPage::path throws before the progress window opens when there is no data folder or
    // the name cannot be a file name.
    const QString path = CategoryPage::path(store, category);
    // Built from the grid's own bytes in slices, the window painting in between; the file is written
    // and synced aside.
    Progress progress(QStringLiteral("Saving as HTML..."), 0, QApplication::activeWindow());
    // The page is built on this thread, and keepPainting runs every CategoryPage::kRowsPerStep
    // rows so the window stays painted while it does.
    const QByteArray page = CategoryPage::bytes(
        category, links.lineCount(), [&links](qsizetype row) { return links.lineBytes(row); },
        [&progress] { progress.keepPainting(); });
    progress.runAside([&] { TextFile::writeBytes(path, page); });
    // Runs only after runAside has returned, so the file is complete when it is opened.
    Shell::open(path, kShowWindow);
}

void btnHTMLClick(const LinkStore& store, const QString& category, const QStringList& lines)
{
    // The list goes into a grid model of its own, so both overloads build the page by the same
    // path.
    LinkGridModel links;
    links.setLines(lines);
    btnHTMLClick(store, category, links);
}

void btnFavClick(const QString& category, const QStringList& lines)
{
    if (category.isEmpty() || lines.isEmpty())
        return;
    QList<int> rows;
    rows.reserve(lines.size());
    // Rows are counted from 1, as FavoriteShortcuts::write expects: row n writes linkLines[n-1].
    for (int row = 1; row <= lines.size(); ++row)
        rows.append(row);
    // A file per link: a big category takes seconds, which the window shows.
    Progress progress(QStringLiteral("Adding to Favorites..."), rows.size(), QApplication::activeWindow());
    // Each file is synced to the disk, which can keep a file waiting: they are written aside.
    const QString favorites = FavoriteShortcuts::userFavoritesFolder();
    // The worker stores the count of files written so far here while it runs on the other thread,
    // so the count must be atomic; runAside gets its address next to the maximum rows.size().
    std::atomic<qsizetype> written = 0;
    progress.runAside(
        [&] {
            FavoriteShortcuts::write(favorites, category, lines, rows,
                                     [&written](qsizetype n) { written = n; });
        },
        &written);
}

void btnFav2Click(const QString& category, const QStringList& lines, int currentLine)
{
    if (category.isEmpty() || currentLine < 0 || currentLine >= lines.size())
        return;
    FavoriteShortcuts::write(FavoriteShortcuts::userFavoritesFolder(), category, lines, {currentLine + 1});
}

void btnENotepadClick(const LinkStore& store, const QString& category, MainWindowHost* host)
{
    if (category.isEmpty() || !store.hasDataFolder())
        return;
    // A name that could reach outside the link folder opens nothing.
    const QString path = store.linkFilePath(category);
    // An empty path means the store refused the name; it is reported as an invalid-argument open
    // error on "<category>.dat".
    if (path.isEmpty())
        throw AppError::cannotOpen(category + QStringLiteral(".dat"), AppError::systemText(EINVAL));
    TextEditor::edit(path);
    // A null host is allowed; the edit still happens, only the reshow is skipped.
    if (host)
        host->reshowCategory();
}

void BEClick(const QStringList& categories, const QString& category, MainWindowHost* host, QWidget* owner)
{
    TfrmQuorrexBE frmQuorrexBE(categories, category, host, owner);
    Modal::show(frmQuorrexBE);
}

void btnGSClick(const QStringList& lines, QWidget* owner)
{
    TfrmGS frmGS(lines, owner);
    Modal::show(frmGS);
}

QString btnJSONHint()
{
    return QStringLiteral("Export to HTML Bookmarks (so you can import it to \"Mozilla Firefox\", "
                          "\"Google Chrome\", \"Opera\", etc)");
}

} // namespace CategoryExportActions
