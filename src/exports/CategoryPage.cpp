#include "exports/CategoryPage.h"

#include "exports/HtmlEscape.h"
#include "platform/AppError.h"
#include "platform/TextFile.h"
#include "store/LinkStore.h"

#include <cerrno>

namespace {

// The scheme a browser would read at the start of an address: it drops leading blanks and control
// characters and every tab and line break before looking.
bool runsScript(QStringView address)
{
    char16_t scheme[10];
    qsizetype size = 0;
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r' || (size == 0 && u <= u' '))
            continue;
        if (u == u':') {
            const QStringView found(scheme, size);
            return found == u"javascript" || found == u"vbscript" || found == u"data";
        }
        if (size == 10)
            return false;
        scheme[size++] = c.toLower().unicode();
    }
    return false;
}

// What goes before the URL of a row to make its address (see address()).
QLatin1StringView prefixOf(QStringView url)
{
    QLatin1StringView prefix;
    if (url.contains(u":\\"))
        prefix = QLatin1StringView("file:///");
    else if (url.startsWith(QLatin1Char('/')))
        prefix = QLatin1StringView("file://");
    else if (!url.contains(u"http://", Qt::CaseInsensitive) &&
             !url.contains(u"https://", Qt::CaseInsensitive))
        prefix = QLatin1StringView("http://");
    if (url.startsWith(u"ftp.", Qt::CaseInsensitive) && !url.contains(u"ftp://", Qt::CaseInsensitive))
        prefix = QLatin1StringView("ftp://");
    // Only a URL kept as it is can start with a scheme of its own.
    if (prefix.isEmpty() && runsScript(url))
        prefix = QLatin1StringView("http://");
    return prefix;
}

} // namespace

namespace CategoryPage {

QString address(const QString& url)
{
    return prefixOf(url) + url;
}

QByteArray bytes(const QString& category, const QStringList& linkLines)
{
    if (linkLines.isEmpty())
        return {};
    qsizetype size = 0;
    for (const QString& line : linkLines)
        size += line.size();
    HtmlBytes page;
    page.reserveMore(size * 2 + linkLines.size() * 100 + category.size() * 12 + 512);
    page.append(QLatin1StringView("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
                                  "<html><head><title>Quorrel - "));
    page.appendEscaped(category);
    page.append(QLatin1StringView("</title></head>\r\n<body>\r\n <h3><font size=\"6\">"));
    page.appendEscaped(category);
    page.append(QLatin1StringView("</font></h3>\r\n"
                                  "\t<p><table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"#9DCEFF\">\r\n"
                                  "<th>Link Name\r\n<th>Link URL\r\n"));
    for (const QString& line : linkLines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView name = eq < 0 ? QStringView() : QStringView(line).left(eq);
        const QStringView url = eq < 0 ? QStringView(line) : QStringView(line).mid(eq + 1);
        page.append(QLatin1StringView("<tr><td bgcolor=#FFFFFF nowrap>"));
        page.appendEscaped(name);
        page.append(QLatin1StringView("<td bgcolor=#FFFFFF nowrap><a href=\""));
        page.append(prefixOf(url));
        page.appendEscaped(url);
        page.append(QLatin1StringView("\" target=\"newwin\">"));
        page.appendEscaped(url);
        page.append(QLatin1StringView("</a>\r\n"));
    }
    page.append(
        QLatin1StringView("</table>\r\n\t<p>Created by using <b>Quorrel</b></p>\r\n</body></html>\r\n"));
    return page.take();
}

QStringList lines(const QString& category, const QStringList& linkLines)
{
    return TextFile::splitLines(TextFile::decode(bytes(category, linkLines)));
}

QString path(const LinkStore& store, const QString& category)
{
    const QString file = store.dataPath() + category + QStringLiteral(".html");
    if (!store.hasDataFolder() || !LinkStore::isUsableName(category))
        throw AppError::cannotCreate(file, AppError::systemText(EINVAL));
    return file;
}

} // namespace CategoryPage
