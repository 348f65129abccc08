#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The bookmark file that browsers import: every category a top-level folder of its own, every link a
// bookmark. Names and URLs are escaped for HTML, which the importers decode again.
class BookmarkFile final
{
public:
    // Every date of the file; a fixed value, so that the same library always gives the same file.
    static constexpr const char* kStamp = "1471130256";

    // Starts with the four header lines.
    BookmarkFile();

    // Adds the folder of a category with a bookmark per link line; a category without lines still gets
    // one empty bookmark, as its grid shows one empty row.
    void addCategory(const QString& name, const QStringList& linkLines);

    const QStringList& lines() const { return m_lines; }

    // "Bookmarks_yyyy-MM-dd_hh.mm.ss.html" (24-hour clock) in the folder; a folder text that ends with a
    // separator does not get a second one.
    static QString filePath(const QString& folder, const QDateTime& when);

private:
    void addBookmark(const QString& name, const QString& url);

    QStringList m_lines;
};
