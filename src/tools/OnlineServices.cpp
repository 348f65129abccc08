/*
 * Loads the service endpoints from a tab-separated file and builds the addresses that the link
 * library and OTHER pages open. load checks every row that is not a comment, then checks that each
 * name in required() is present, so every endpoint() lookup made by the builders below finds a
 * value. The builders append the program's own fixed paths and queries to those endpoints. The
 * normalized URL goes in raw, except for the iWeb2Shot addresses, which pass it through URLEncode;
 * the search query has only its spaces replaced.
 */
#include "tools/OnlineServices.h"

#include "platform/AppError.h"
#include "platform/TextFile.h"
#include "tools/URLRoutines.h"

#include <QUrl>

namespace {

// This fixed query is shared by both address builders, and the normalized URL is appended after
// its final "u=" without encoding.
const QString kTranslatePath =
    QStringLiteral("/translate?js=n&prev=_t&hl=en&ie=UTF-8&layout=2&eotf=1&sl=auto&tl=en&u=");
const QString kChartPath = QStringLiteral("/chart?cht=qr&chs=150x150&chl=");

} // namespace

const QStringList& ServiceEndpoints::required()
{
    // Every name in this list is looked up by LinkServiceAddress, OtherServiceAddress or the OTHER
    // page's captions, and load refuses a file that lacks any of them.
    static const QStringList services = {
        QStringLiteral("pdf"),       QStringLiteral("translate"), QStringLiteral("search"),
        QStringLiteral("viewer"),    QStringLiteral("charts"),    QStringLiteral("sharetally"),
        QStringLiteral("iweb2shot"), QStringLiteral("expand"),    QStringLiteral("favicon"),
        QStringLiteral("video1"),    QStringLiteral("video2")};
    return services;
}

ServiceEndpoints ServiceEndpoints::load(const QString& path)
{
    const QStringList lines = TextFile::readLines(path);
    ServiceEndpoints endpoints;
    // The loop keeps an index so the error can report a 1-based line number, and that number
    // counts blank and comment lines too.
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        const bool schemeOk = cells.size() == 2 && (cells.at(1).startsWith(QLatin1String("http://")) ||
                                                    cells.at(1).startsWith(QLatin1String("https://")));
        // The program appends "/path" or "?query", so a trailing slash would double it.
        if (!schemeOk || cells.at(0).isEmpty() || cells.at(1).endsWith(QLatin1Char('/')))
            throw AppError(
                QStringLiteral("The service list %1 is damaged at line %2: expected a service, a tab "
                               "and \"http://\" or \"https://\" with a host.")
                    .arg(path)
                    .arg(i + 1));
        // A later row with the same service name replaces the earlier one, so the file's last row
        // for a name wins.
        endpoints.m_endpoints.insert(cells.at(0), cells.at(1));
    }
    // This check runs after the whole file has been read, so a damaged row is reported before a
    // missing service.
    for (const QString& service : required())
        if (!endpoints.m_endpoints.contains(service))
            throw AppError(QStringLiteral("The service list %1 has no line for %2.").arg(path, service));
    return endpoints;
}

QString ServiceEndpoints::domain(const QString& service) const
{
    QString host = QUrl(endpoint(service)).host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

QString LinkServiceAddress(const ServiceEndpoints& endpoints, LinkService service, const QString& name,
                           const QString& url)
{
    // Search is handled before the URL is normalized, because it sends the link's name rather than
    // its URL.
    if (service == LinkService::Search) {
        // The name goes as it is, blanks aside: an "&" or "#" in it reaches the search unencoded.
        QString query = name;
        // Only spaces are encoded: "my list" becomes "my%20list".
        query.replace(QLatin1Char(' '), QLatin1String("%20"));
        return endpoints.endpoint(QStringLiteral("search")) + QStringLiteral("/search?q=") + query;
    }
    // Whatever the URL holds, empty or blanks included: the service shows the user what it makes of it.
    const QString n = NormalizeURL(url);
    // Search never reaches this switch. Its case only keeps the switch complete, and it, like any
    // value outside the enum, ends with an empty address.
    switch (service) {
    case LinkService::Convert:
        return endpoints.endpoint(QStringLiteral("pdf")) + QStringLiteral("?url=") + n;
    // This is the only library service whose URL is percent-encoded by URLEncode; the others take
    // the normalized URL unchanged.
    case LinkService::WTI:
        return endpoints.endpoint(QStringLiteral("iweb2shot")) + QStringLiteral("/iWeb2Shot?url=") +
               URLEncode(n);
    case LinkService::Translate:
        return endpoints.endpoint(QStringLiteral("translate")) + kTranslatePath + n;
    case LinkService::View:
        return endpoints.endpoint(QStringLiteral("viewer")) + QStringLiteral("/viewer?url=") + n;
    case LinkService::QR:
        return endpoints.endpoint(QStringLiteral("charts")) + kChartPath + n;
    case LinkService::STL:
        return endpoints.endpoint(QStringLiteral("sharetally")) + QStringLiteral("/bookmarklet.php?url=") + n;
    case LinkService::Search:
        break;
    }
    return {};
}

QString OtherServiceAddress(const ServiceEndpoints& endpoints, int tag, const QString& text)
{
    // Tag 2 is the share button, which the page handles through shareLink, so it yields no
    // address. Tags outside 0 to 10 yield none either.
    if (text.isEmpty() || tag < 0 || tag >= kOtherServiceCount || tag == kOtherShareTag)
        return {};
    const QString n = NormalizeURL(text);
    // The helper looks a service up by name. Every name used below is in required(), so a table
    // returned by load never answers with an empty endpoint.
    const auto at = [&endpoints](const char* service) { return endpoints.endpoint(QLatin1String(service)); };
    switch (tag) {
    case 0:
        return at("pdf") + QStringLiteral("?url=") + n;
    case 1:
        return at("translate") + kTranslatePath + n;
    case 3:
        return at("expand") + QStringLiteral("/expand?url=") + n;
    case 4:
        return at("viewer") + QStringLiteral("/viewer?url=") + n;
    case 5:
        return at("charts") + kChartPath + n;
    case 6:
        return at("favicon") + QStringLiteral("/s2/favicons?domain=") + n;
    case 7:
        return at("sharetally") + QStringLiteral("/bookmarklet.php?url=") + n;
    case 8:
        return at("iweb2shot") + QStringLiteral("/iWeb2Shot?url=") + URLEncode(n);
    case 9:
        return at("video1") + QStringLiteral("/#url=") + n;
    case 10:
        return at("video2") + QStringLiteral("/downloadFrom.php?&url=") + n;
    default:
        return {};
    }
}
