#include "exports/BookmarkFile.h"

#include "platform/FileNames.h"
#include "platform/TextFile.h"
#include "tools/URLRoutines.h"

#include <QLocale>

namespace {

constexpr QLatin1StringView kDates(" ADD_DATE=\"1471130256\" LAST_MODIFIED=\"1471130256\">");
constexpr QLatin1StringView kListOpen("<DL><p>\r\n");
constexpr QLatin1StringView kListClose("</DL><p>\r\n");

bool startsWithWebScheme(QStringView url)
{
    return url.startsWith(u"http://", Qt::CaseInsensitive) ||
           url.startsWith(u"https://", Qt::CaseInsensitive);
}

} // namespace

BookmarkFile::BookmarkFile()
{
    m_page.append(
        QLatin1StringView("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
                          "<TITLE>Bookmarks</TITLE>\r\n"
                          "<H1>Bookmarks Menu</H1>\r\n"));
}

namespace {

// The most room the folder of a category can take, but for names and URLs full of characters to escape.
qsizetype roomNeeded(const QString& name, const QStringList& linkLines)
{
    qsizetype size = 0;
    for (const QString& line : linkLines)
        size += line.size();
    return size + size / 8 + linkLines.size() * 96 + name.size() * 6 + 256;
}

} // namespace

bool BookmarkFile::hasRoomFor(const QString& name, const QStringList& linkLines) const
{
    return m_page.size() + roomNeeded(name, linkLines) <= m_page.capacity();
}

void BookmarkFile::makeRoomFor(const QString& name, const QStringList& linkLines)
{
    m_page.reserveMore(roomNeeded(name, linkLines));
}

void BookmarkFile::addCategory(const QString& name, const QStringList& linkLines,
                               const std::function<void()>& rowsDone)
{
    HtmlBytes& page = m_page;
    makeRoomFor(name, linkLines);
    // One list around all folders: an importer that reads the file line by line stops where the first
    // top-level list closes, so folders after it would be lost.
    if (!m_hasFolders)
        page.append(kListOpen);
    m_hasFolders = true;
    page.append(QLatin1StringView("<DT><H3"));
    page.append(kDates);
    page.appendEscaped(name);
    page.append(QLatin1StringView("</H3>\r\n"));
    page.append(kListOpen);
    if (linkLines.isEmpty())
        addBookmark(page, {}, {});
    qsizetype done = 0;
    for (const QString& line : linkLines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            addBookmark(page, {}, line);
        else
            addBookmark(page, QStringView(line).left(eq), QStringView(line).mid(eq + 1));
        if (++done % kRowsPerStep == 0 && rowsDone)
            rowsDone();
    }
    page.append(QLatin1StringView("  </DL><p>\r\n"));
}

void BookmarkFile::addBookmark(HtmlBytes& page, QStringView name, QStringView url)
{
    page.append(QLatin1StringView("    <DT><A HREF=\""));
    // Most stored URLs are already what NormalizeURL makes of them; those are written as they are.
    const bool asStored = startsWithWebScheme(url) && !url.contains(QLatin1Char(' '));
    const QString normalized = asStored ? QString() : NormalizeURL(url.toString());
    const QStringView href = asStored ? url : QStringView(normalized);
    page.appendEscaped(href);
    // A backslash just before the closing quote reads as an escaped quote to an importer that scans for
    // the end of the value: "C:\Docs\" would swallow the rest of the line. An "=" there reads as the
    // start of another attribute to an importer that finds an attribute by its name and '="' anywhere in
    // the line: "...?POST_DATA=" would drop the bookmark, "...&SHORTCUTURL=" make it a search. A
    // trailing blank, which URL parsers drop again, keeps the quote a quote.
    if (href.endsWith(QLatin1Char('\\')) || href.endsWith(QLatin1Char('=')))
        page.append(QLatin1StringView(" "));
    page.append(QLatin1StringView("\""));
    page.append(kDates);
    page.appendEscaped(name);
    page.append(QLatin1StringView("</A>\r\n"));
}

QByteArray BookmarkFile::bytes() const
{
    if (!m_hasFolders)
        return m_page.bytes();
    return m_page.bytes() + QByteArray(kListClose.data(), kListClose.size());
}

QByteArray BookmarkFile::takeBytes()
{
    if (m_hasFolders)
        m_page.append(kListClose);
    m_hasFolders = false;
    return m_page.take();
}

QStringList BookmarkFile::lines() const
{
    return TextFile::splitLines(TextFile::decode(bytes()));
}

QString BookmarkFile::filePath(const QString& folder, const QDateTime& when)
{
    return FileNames::withSeparator(folder) + QStringLiteral("Bookmarks_") +
           QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd_hh.mm.ss")) + QStringLiteral(".html");
}
