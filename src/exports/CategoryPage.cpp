#include "exports/CategoryPage.h"

#include "exports/HtmlEscape.h"
#include "platform/AppError.h"
#include "store/LinkStore.h"

#include <cerrno>

namespace {

// The scheme a browser would read at the start of an address: it drops leading blanks and control
// characters and every tab and line break before looking.
bool runsScript(const QString& address)
{
    QString scheme;
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r' || (scheme.isEmpty() && u <= u' '))
            continue;
        if (u == u':')
            return scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript") ||
                   scheme == QLatin1String("data");
        if (scheme.size() == 10)
            return false;
        scheme.append(c.toLower());
    }
    return false;
}

} // namespace

namespace CategoryPage {

QString address(const QString& url)
{
    const QString lower = url.toLower();
    QString result;
    if (url.contains(QLatin1String(":\\")))
        result = QStringLiteral("file:///") + url;
    else if (url.startsWith(QLatin1Char('/')))
        result = QStringLiteral("file://") + url;
    else if (!lower.contains(QLatin1String("http://")) && !lower.contains(QLatin1String("https://")))
        result = QStringLiteral("http://") + url;
    else
        result = url;
    if (!lower.contains(QLatin1String("ftp://")) && lower.startsWith(QLatin1String("ftp.")))
        result = QStringLiteral("ftp://") + url;
    if (runsScript(result))
        result = QStringLiteral("http://") + url;
    return result;
}

QStringList lines(const QString& category, const QStringList& linkLines)
{
    if (linkLines.isEmpty())
        return {};
    const QString name = HtmlEscape(category);
    QStringList page;
    page.reserve(linkLines.size() + 10);
    page << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">")
         << QStringLiteral("<html><head><title>Quorrel - ") + name + QStringLiteral("</title></head>")
         << QStringLiteral("<body>")
         << QStringLiteral(" <h3><font size=\"6\">") + name + QStringLiteral("</font></h3>")
         << QStringLiteral("\t<p><table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"#9DCEFF\">")
         << QStringLiteral("<th>Link Name") << QStringLiteral("<th>Link URL");
    for (const QString& line : linkLines) {
        const QString url = LinkLine::url(line);
        page << QStringLiteral("<tr><td bgcolor=#FFFFFF nowrap>") + HtmlEscape(LinkLine::name(line)) +
                    QStringLiteral("<td bgcolor=#FFFFFF nowrap><a href=\"") + HtmlEscape(address(url)) +
                    QStringLiteral("\" target=\"newwin\">") + HtmlEscape(url) + QStringLiteral("</a>");
    }
    page << QStringLiteral("</table>") << QStringLiteral("\t<p>Created by using <b>Quorrel</b></p>")
         << QStringLiteral("</body></html>");
    return page;
}

QString path(const LinkStore& store, const QString& category)
{
    const QString file = store.dataPath() + category + QStringLiteral(".html");
    if (!store.hasDataFolder() || !LinkStore::isUsableName(category))
        throw AppError::cannotCreate(file, AppError::systemText(EINVAL));
    return file;
}

} // namespace CategoryPage
