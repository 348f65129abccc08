/*
 * Reads the share services from a tab-separated data file and builds the address each service
 * opens. LoadShareTable checks every line and the total count, and turns any fault into an
 * AppError (through badLine for a line), so a caller gets either the whole table or an exception.
 * ShareAddress trims and normalizes the URL, encodes it and the title (with ShareTitle's suffix),
 * and fills the template's "%s" and then its "%t".
 */
#include "exports/ShareTable.h"

#include "platform/AppError.h"
#include "platform/TextFile.h"
#include "tools/URLRoutines.h"

namespace {

// Only A to Z are lowered; every other character, accented letters included, stays as it is, so
// ShareTitle's word checks do not depend on the locale.
QString asciiLower(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

// `line` is counted from 1, as the caller passes i + 1.
AppError badLine(const QString& path, int line, const QString& reason)
{
    return AppError(
        QStringLiteral("The share table %1 is damaged at line %2: %3.").arg(path).arg(line).arg(reason));
}

} // namespace

TBNS MakeBNS(const QString& name, const QString& url)
{
    return TBNS{name, url};
}

QList<TBNS> LoadShareTable(const QString& path)
{
    const QStringList lines = TextFile::readLines(path);
    QList<TBNS> table;
    // A correct file holds exactly kShareServiceCount lines, so the list never has to grow.
    table.reserve(kShareServiceCount);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0 || line.indexOf(QLatin1Char('\t'), tab + 1) >= 0)
            throw badLine(path, i + 1, QStringLiteral("expected a name, one tab and an address template"));
        const QString templ = line.mid(tab + 1);
        // Every "%s" is replaced by the URL, so a second one would put the URL in twice.
        if (templ.count(QLatin1String("%s")) != 1)
            throw badLine(path, i + 1, QStringLiteral("the template must hold \"%s\" exactly once"));
        // No "%t" at all is allowed; the title is then simply left out.
        if (templ.count(QLatin1String("%t")) > 1)
            throw badLine(path, i + 1, QStringLiteral("the template holds \"%t\" more than once"));
        if (!templ.startsWith(QLatin1String("http://")) && !templ.startsWith(QLatin1String("https://")))
            throw badLine(path, i + 1,
                          QStringLiteral("the template must begin with \"http://\" or \"https://\""));
        table.append(MakeBNS(line.left(tab), templ));
    }
    // The window's caption counts the services, so a short or long table is as wrong as a bad line.
    if (table.size() != kShareServiceCount)
        throw AppError(QStringLiteral("The share table %1 holds %2 services instead of %3.")
                           .arg(path)
                           .arg(table.size())
                           .arg(kShareServiceCount));
    return table;
}

QString ShareTitle(const QString& title)
{
    // The words are found as substrings, so one inside a longer word counts too. "My PORN Clip"
    // lowers to hold "porn", so the title comes back without the suffix.
    const QString lower = asciiLower(title);
    for (const char* word : {"hentai", "porn", "xxx", "fuck"})
        if (lower.contains(QLatin1String(word)))
            return title;
    return title + QStringLiteral(" (Via Dorvex Quorrel)");
}

QString ShareAddress(const TBNS& service, const QString& title, const QString& url)
{
    // A URL of only blanks trims to empty and gives an empty address.
    const QString link = TrimBlanks(url);
    if (link.isEmpty())
        return {};
    const QString u = URLEncode(NormalizeURL(link));
    const QString t = URLEncode(ShareTitle(title));
    // u holds only letters, digits and "%" with two upper-case hexadecimal digits, so it cannot bring
    // in a "%t" of its own.
    QString address = service.url;
    address.replace(QLatin1String("%s"), u);
    // The title goes in last, so its encoded text is never searched again for "%s".
    address.replace(QLatin1String("%t"), t);
    return address;
}
