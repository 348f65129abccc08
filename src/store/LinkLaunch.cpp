#include "store/LinkLaunch.h"

QString LaunchAddress(const QString& url)
{
    if (url.isEmpty())
        return {};
    // Only ASCII letters fold here, as the prefixes are ASCII.
    const QString lower = url.left(8).toLower();
    if (lower.startsWith(QLatin1String("ftp.")))
        return QStringLiteral("ftp://") + url;
    if (lower.startsWith(QLatin1String("mailto:")))
        return url;
    if (url.size() >= 3 && url.at(1) == QLatin1Char(':') &&
        (url.at(2) == QLatin1Char('\\') || url.at(2) == QLatin1Char('/')))
        return QStringLiteral("file:///") + url;
    // An absolute path on this system.
    if (url.startsWith(QLatin1Char('/')))
        return QStringLiteral("file://") + url;
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        return QStringLiteral("http://") + url;
    return url;
}
