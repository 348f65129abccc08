#include "exports/BookmarkFile.h"

#include "exports/HtmlEscape.h"
#include "platform/FileNames.h"
#include "store/LinkStore.h"
#include "tools/URLRoutines.h"

#include <QLocale>

namespace {

const QString kDates =
    QStringLiteral(" ADD_DATE=\"%1\" LAST_MODIFIED=\"%1\">").arg(QLatin1String(BookmarkFile::kStamp));

} // namespace

BookmarkFile::BookmarkFile()
{
    m_lines << QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>")
            << QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">")
            << QStringLiteral("<TITLE>Bookmarks</TITLE>") << QStringLiteral("<H1>Bookmarks Menu</H1>");
}

void BookmarkFile::addCategory(const QString& name, const QStringList& linkLines)
{
    m_lines << QStringLiteral("<DL><p>")
            << QStringLiteral("<DT><H3") + kDates + HtmlEscape(name) + QStringLiteral("</H3>")
            << QStringLiteral("<DL><p>");
    if (linkLines.isEmpty())
        addBookmark({}, {});
    for (const QString& line : linkLines)
        addBookmark(LinkLine::name(line), LinkLine::url(line));
    m_lines << QStringLiteral("  </DL><p>") << QStringLiteral("</DL><p>");
}

void BookmarkFile::addBookmark(const QString& name, const QString& url)
{
    const QString href = HtmlEscape(NormalizeURL(url));
    const QString text = HtmlEscape(name);
    QString line;
    line.reserve(href.size() + text.size() + 80);
    line.append(QLatin1String("    <DT><A HREF=\"")).append(href).append(QLatin1Char('"')).append(kDates);
    line.append(text).append(QLatin1String("</A>"));
    m_lines.append(std::move(line));
}

QString BookmarkFile::filePath(const QString& folder, const QDateTime& when)
{
    return FileNames::withSeparator(folder) + QStringLiteral("Bookmarks_") +
           QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd_hh.mm.ss")) + QStringLiteral(".html");
}
