#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class LinkLibrary;

// The groups of pages the buttons at the left edge of the main window show.
enum class PageGroup
{
    Library = 0,
    Searcher = 1,
    Extractors = 2,
    Synchronizer = 3,
    Tools = 4,
    LinkReference = 5,
    Support = 6,
    MoreSoftware = 11,
};

// What a page or a secondary window may ask of the main window that holds the link library page. Only
// the main window implements it; pages never reach into its form.
class MainWindowHost
{
public:
    virtual ~MainWindowHost() = default;

    virtual void showPageGroup(PageGroup group) = 0;
    // Selects the category (first entry equal without regard to case) in the library page's list and shows
    // its links, as a click on it would. False when it is not listed.
    virtual bool showCategory(const QString& name) = 0;
    // The same for entry `index` of the list, which tells apart names that differ in case only. False
    // when there is no such entry, and always for a host that keeps no list of its own.
    virtual bool showCategoryAt(int index)
    {
        Q_UNUSED(index);
        return false;
    }
    // Shows the selected category's links again (lstCatClick).
    virtual void reshowCategory() = 0;
    // Rebuilds the category list from the link folder (RefreshCat) and selects again the category that was
    // selected; nothing when none was.
    virtual void refreshCategories() = 0;
    // The category selected in the library page's list (empty when none) and the lines its grid shows.
    virtual QString currentCategory() const = 0;
    virtual QStringList shownLines() const = 0;
    // Makes current the first shown line equal to `line` without regard to case; false when there is none.
    virtual bool selectShownLine(const QString& line) = 0;
    // The line of the grid's current row; none while that row is not a link row.
    virtual std::optional<QString> currentLine() const { return std::nullopt; }

    // The first main window of the program, which secondary windows reload; null when there is none.
    static MainWindowHost* first();
    static void setFirst(MainWindowHost* host);
};

// The window's internal link clipboard and the remembered targets of Copy To and Move To.
struct LinkClipboard
{
    QString CopiedLink;
    QString LastCopyTo;
    QString LastMoveTo;
};

// Handed to every page at construction: the window's library, its clipboard and the window itself.
// host may be null (a page tested alone): requests to the window then do nothing.
struct PageContext
{
    LinkLibrary* library = nullptr;
    LinkClipboard* clipboard = nullptr;
    MainWindowHost* host = nullptr;
};
