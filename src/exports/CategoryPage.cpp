#include "exports/CategoryPage.h"

#include "exports/HtmlBytes.h"
#include "platform/AppError.h"
#include "platform/TextFile.h"
#include "store/LinkStore.h"

#include <cerrno>
#include <vector>

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The scheme a browser would read at the start of an address: it drops leading blanks and control
// characters and every tab and line break before looking.
bool runsScript(QByteArrayView address)
{
    char scheme[10];
    qsizetype size = 0;
    for (const char c : address) {
        if (c == '\t' || c == '\n' || c == '\r' || (size == 0 && static_cast<unsigned char>(c) <= ' '))
            continue;
        if (c == ':') {
            const QByteArrayView found(scheme, size);
            return found == "javascript" || found == "vbscript" || found == "data";
        }
        if (size == 10)
            return false;
        scheme[size++] = lower(c);
    }
    return false;
}

bool containsFolded(QByteArrayView text, QByteArrayView lowerPattern)
{
    const qsizetype last = text.size() - lowerPattern.size();
    for (qsizetype i = 0; i <= last; ++i) {
        if (lower(text[i]) == lowerPattern[0] &&
            text.sliced(i, lowerPattern.size()).compare(lowerPattern, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What goes before the URL of a row (its UTF-8 bytes) to make its address (see address()).
QLatin1StringView prefixOf(QByteArrayView url)
{
    QLatin1StringView prefix;
    if (url.contains(":\\"))
        prefix = QLatin1StringView("file:///");
    else if (url.startsWith('/'))
        prefix = QLatin1StringView("file://");
    else if (!containsFolded(url, "http://") && !containsFolded(url, "https://"))
        prefix = QLatin1StringView("http://");
    if (url.size() >= 4 && url.first(4).compare("ftp.", Qt::CaseInsensitive) == 0 &&
        !containsFolded(url, "ftp://"))
        prefix = QLatin1StringView("ftp://");
    // Only a URL kept as it is can start with a scheme of its own.
    if (prefix.isEmpty() && runsScript(url))
        prefix = QLatin1StringView("http://");
    return prefix;
}

const QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

} // namespace

namespace CategoryPage {

QString address(const QString& url)
{
    return prefixOf(url.toUtf8()) + url;
}

QByteArray bytes(const QString& category, qsizetype count,
                 const std::function<QByteArrayView(qsizetype)>& line, const std::function<void()>& rowsDone)
{
    if (count == 0)
        return {};
    // The page's size, from the rows' own: a buffer that has to grow is copied and touched afresh, which
    // costs more than the whole page on a virtual machine.
    qsizetype size = 0;
    for (qsizetype row = 0; row < count; ++row)
        size += line(row).size();
    HtmlBytes page;
    page.reserveMore(size * 2 + size / 8 + count * 110 + category.size() * 12 + 512);
    page.append(QLatin1StringView("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
                                  "<html><head><title>Quorrel - "));
    page.appendEscaped(category);
    page.append(QLatin1StringView("</title></head>\r\n<body>\r\n <h3><font size=\"6\">"));
    page.appendEscaped(category);
    page.append(QLatin1StringView("</font></h3>\r\n"
                                  "\t<p><table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"#9DCEFF\">\r\n"
                                  "<th>Link Name\r\n<th>Link URL\r\n"));
    for (qsizetype row = 0; row < count; ++row) {
        QByteArrayView text = line(row);
        // As the grid reads a line: a byte-order mark before it is no part of it.
        if (text.startsWith(kByteOrderMark))
            text = text.sliced(kByteOrderMark.size());
        const qsizetype eq = text.indexOf('=');
        const QByteArrayView name = eq < 0 ? QByteArrayView() : text.first(eq);
        const QByteArrayView url = eq < 0 ? text : text.sliced(eq + 1);
        page.append(QLatin1StringView("<tr><td bgcolor=#FFFFFF nowrap>"));
        page.appendEscaped(name);
        page.append(QLatin1StringView("<td bgcolor=#FFFFFF nowrap><a href=\""));
        page.append(prefixOf(url));
        page.appendEscaped(url);
        page.append(QLatin1StringView("\" target=\"newwin\">"));
        page.appendEscaped(url);
        page.append(QLatin1StringView("</a>\r\n"));
        if ((row + 1) % kRowsPerStep == 0 && rowsDone)
            rowsDone();
    }
    page.append(
        QLatin1StringView("</table>\r\n\t<p>Created by using <b>Quorrel</b></p>\r\n</body></html>\r\n"));
    return page.take();
}

QByteArray bytes(const QString& category, const QStringList& linkLines)
{
    std::vector<QByteArray> utf8;
    utf8.reserve(linkLines.size());
    for (const QString& line : linkLines)
        utf8.push_back(line.toUtf8());
    return bytes(category, linkLines.size(), [&utf8](qsizetype row) { return QByteArrayView(utf8[row]); });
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
