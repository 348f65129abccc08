#pragma once

#include "exports/HtmlBytes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The bookmark file that browsers import: one list that holds a folder per category, every link a
// bookmark. Names and URLs are escaped for HTML, which the importers decode again. The file is built as
// its UTF-8 bytes, each line ended by CR LF, never as a string per line: a library of a million links
// gives a file of a million lines.
class BookmarkFile final
{
public:
    // Every date of the file; a fixed value, so that the same library always gives the same file.
    static constexpr const char* kStamp = "1471130256";
    // How many bookmarks addCategory writes between two calls of its `rowsDone`.
    static constexpr qsizetype kRowsPerStep = 1000;

    // Starts with the four header lines; the first category opens the list that holds the folders.
    BookmarkFile();

    // Adds the folder of a category with a bookmark per link line; a category without lines still gets
    // one empty bookmark, as its grid shows one empty row. `rowsDone`, when given, is called after every
    // kRowsPerStep bookmarks.
    void addCategory(const QString& name, const QStringList& linkLines,
                     const std::function<void()>& rowsDone = {});

    // Whether the folder of a category fits into the room made so far, and the making of more room:
    // growing a big file copies it, a step the caller may take aside.
    bool hasRoomFor(const QString& name, const QStringList& linkLines) const;
    void makeRoomFor(const QString& name, const QStringList& linkLines);

    // The whole file, its list of folders closed.
    QByteArray bytes() const;
    // The same, taking the parts; the object is spent afterwards.
    QByteArray takeBytes();
    // The lines of bytes(), for a reader of lines.
    QStringList lines() const;

    // "Bookmarks_yyyy-MM-dd_hh.mm.ss.html" (24-hour clock) in the folder; a folder text that ends with a
    // separator does not get a second one.
    static QString filePath(const QString& folder, const QDateTime& when);

private:
    static void addBookmark(HtmlBytes& page, QStringView name, QStringView url);

    HtmlBytes m_page;
    bool m_hasFolders = false;
};
