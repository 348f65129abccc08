/*
 * Pure helpers for the image-link page, with no state of their own. Two functions pull image
 * addresses out of a page: fromLinks from its link addresses, fromHtml from its source. The others
 * build the saved list names, the thumbnail page lines, the search address, and the endpoint read
 * from the data file's lines.
 */
#include "tools/ImageLinkHarvest.h"

#include "tools/URLRoutines.h"

#include <QRegularExpression>

namespace ImageLinkHarvest {

QStringList fromLinks(const QStringList& addresses)
{
    static const QString start = QStringLiteral("imgurl=");
    static const QString end = QStringLiteral("&imgrefurl=");
    QStringList entries;
    for (const QString& address : addresses) {
        const qsizetype at = address.indexOf(start);
        if (at < 0)
            continue;
        const qsizetype from = at + start.size();
        // "&imgrefurl=" is looked for only from the value's start onward. For
        // "x?imgurl=a%20b&imgrefurl=y", from points at "a", to points at "&imgrefurl=", and
        // URLDecode gets "a%20b".
        qsizetype to = address.indexOf(end, from);
        if (to < 0)
            to = address.indexOf(QLatin1Char('&'), from);
        if (to < 0)
            to = address.size();
        entries.append(URLDecode(address.mid(from, to - from)));
    }
    return entries;
}

QStringList fromHtml(const QString& html)
{
    QString text = html;
    // For "var u='ADDR';var h='H", the two replacements give "\nADDR\nH", so the address stands
    // alone on its own line and passes the "http" test below.
    text.replace(QStringLiteral("var u='"), QStringLiteral("\n"));
    text.replace(QStringLiteral("';var h='"), QStringLiteral("\n"));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList entries;
    for (const QString& line : text.split(lineBreak)) {
        // A line shorter than four characters gives itself from left(4), never equals "http", and
        // is skipped.
        if (line.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
            entries.append(line);
    }
    return entries;
}

QString stamp(const QDateTime& at)
{
    QString text = at.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    // At 00:00:00 exactly there is no trailing blank, so the list names then have one blank fewer
    // before the extension.
    if (at.time() != QTime(0, 0))
        text += QLatin1Char(' ');
    return text;
}

QString textListName(const QDateTime& at)
{
    return QStringLiteral("ImgTXT ") + stamp(at) + QStringLiteral(".txt");
}

QString htmlListName(const QDateTime& at)
{
    return QStringLiteral("ImgHTML ") + stamp(at) + QStringLiteral(".htm");
}

QStringList htmlListLines(const QStringList& entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const QString& entry : entries)
        lines.append(QStringLiteral("<img src=\"") + entry.toHtmlEscaped() +
                     QStringLiteral("\" width=100 height=100> "));
    return lines;
}

QString searchAddress(const QString& endpoint, const QString& keyword)
{
    return endpoint + QStringLiteral("/search?tbm=isch&source=hp&sout=2&q=") + keyword;
}

QString endpointFrom(const QStringList& dataFileLines)
{
    static const QString key = QStringLiteral("Endpoint=");
    for (const QString& line : dataFileLines) {
        // Trimming comes first, so indented comment lines are skipped too. The first "Endpoint="
        // line wins, and later ones are ignored.
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(key, Qt::CaseInsensitive))
            return trimmed.mid(key.size()).trimmed();
    }
    return {};
}

} // namespace ImageLinkHarvest
