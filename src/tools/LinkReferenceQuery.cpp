#include "tools/LinkReferenceQuery.h"

#include "platform/AppError.h"

namespace LinkReference {

const QStringList& categories()
{
    static const QStringList names = {
        QStringLiteral("Adventure"),
        QStringLiteral("Agriculture"),
        QStringLiteral("Airport (C)"),
        QStringLiteral("Album"),
        QStringLiteral("Amazing Things"),
        QStringLiteral("Amazing Website"),
        QStringLiteral("Animal"),
        QStringLiteral("Animation"),
        QStringLiteral("Antivirus"),
        QStringLiteral("Apparel"),
        QStringLiteral("Army (C)"),
        QStringLiteral("Art"),
        QStringLiteral("Astrology"),
        QStringLiteral("Auction"),
        QStringLiteral("Audition"),
        QStringLiteral("Automobile"),
        QStringLiteral("Award"),
        QStringLiteral("Baby Naming"),
        QStringLiteral("Banking"),
        QStringLiteral("Beach & Resort"),
        QStringLiteral("Beauty"),
        QStringLiteral("Blog"),
        QStringLiteral("Bollywood"),
        QStringLiteral("Book Store"),
        QStringLiteral("Brand"),
        QStringLiteral("Business"),
        QStringLiteral("Buy & Sale"),
        QStringLiteral("Calendar"),
        QStringLiteral("Cellular"),
        QStringLiteral("Charity"),
        QStringLiteral("Chat"),
        QStringLiteral("City & It's History (C)"),
        QStringLiteral("Classified"),
        QStringLiteral("Comedy"),
        QStringLiteral("Computer"),
        QStringLiteral("Contest"),
        QStringLiteral("Courier"),
        QStringLiteral("Dairy"),
        QStringLiteral("Dance"),
        QStringLiteral("Diamond"),
        QStringLiteral("Discount"),
        QStringLiteral("Domain & Hosting"),
        QStringLiteral("Download"),
        QStringLiteral("Education"),
        QStringLiteral("E-Mail"),
        QStringLiteral("Embassy List (C)"),
        QStringLiteral("Encyclopedia"),
        QStringLiteral("Environment"),
        QStringLiteral("Experiments"),
        QStringLiteral("Fashion"),
        QStringLiteral("Festival (C)"),
        QStringLiteral("Finance"),
        QStringLiteral("Flowers"),
        QStringLiteral("Forest (C)"),
        QStringLiteral("FREE"),
        QStringLiteral("Fruit"),
        QStringLiteral("Fun & Humor"),
        QStringLiteral("Furniture"),
        QStringLiteral("Gadget"),
        QStringLiteral("Game"),
        QStringLiteral("Gemstone"),
        QStringLiteral("Gift"),
        QStringLiteral("Government"),
        QStringLiteral("Hacker"),
        QStringLiteral("Handbag"),
        QStringLiteral("Have a Nice Day"),
        QStringLiteral("Health"),
        QStringLiteral("HelpLine"),
        QStringLiteral("History"),
        QStringLiteral("Hobbies"),
        QStringLiteral("Hollywood"),
        QStringLiteral("Hospital"),
        QStringLiteral("Hotel & Restaurant (C)"),
        QStringLiteral("Import & Export"),
        QStringLiteral("Insurance"),
        QStringLiteral("Invest"),
        QStringLiteral("Jewellery - Gold"),
        QStringLiteral("Jewellery - Silver"),
        QStringLiteral("Job Career"),
        QStringLiteral("Kids Education"),
        QStringLiteral("Language"),
        QStringLiteral("Life-Style"),
        QStringLiteral("Live TV"),
        QStringLiteral("Love"),
        QStringLiteral("Magazine"),
        QStringLiteral("Magician"),
        QStringLiteral("Make Money"),
        QStringLiteral("Map"),
        QStringLiteral("Martial Art"),
        QStringLiteral("Matrimonials"),
        QStringLiteral("Money Transfer"),
        QStringLiteral("Movie Online"),
        QStringLiteral("Museum (C)"),
        QStringLiteral("Music"),
        QStringLiteral("National Anthem (C)"),
        QStringLiteral("National Park (C)"),
        QStringLiteral("Nature"),
        QStringLiteral("News (C)"),
        QStringLiteral("Newspaper"),
        QStringLiteral("Night Club"),
        QStringLiteral("Online Storage"),
        QStringLiteral("Operating System"),
        QStringLiteral("Payment"),
        QStringLiteral("Pearls"),
        QStringLiteral("Photography"),
        QStringLiteral("Poverty"),
        QStringLiteral("Programming Language"),
        QStringLiteral("Quiz"),
        QStringLiteral("Radio Station"),
        QStringLiteral("Real Estate"),
        QStringLiteral("Recharge"),
        QStringLiteral("Recipe"),
        QStringLiteral("Remote Connectivity"),
        QStringLiteral("Science"),
        QStringLiteral("Search Engine"),
        QStringLiteral("Send FREE SMS"),
        QStringLiteral("Shopping"),
        QStringLiteral("SMS Collection"),
        QStringLiteral("Social Networking"),
        QStringLiteral("Software Company"),
        QStringLiteral("Spa"),
        QStringLiteral("Sport"),
        QStringLiteral("Stock Market (C)"),
        QStringLiteral("Technology"),
        QStringLiteral("Thoughts"),
        QStringLiteral("Tips"),
        QStringLiteral("Top Website"),
        QStringLiteral("Trademark Registration"),
        QStringLiteral("Travel (C)"),
        QStringLiteral("Tutorial"),
        QStringLiteral("Universe Space"),
        QStringLiteral("University (C)"),
        QStringLiteral("Video"),
        QStringLiteral("Wallpaper Collection"),
        QStringLiteral("Weather"),
        QStringLiteral("Website DNA"),
        QStringLiteral("Website Template"),
        QStringLiteral("Weight Loss"),
        QStringLiteral("World Famous Place (C)"),
        QStringLiteral("World's Country (C)"),
        QStringLiteral("World's Record"),
        QStringLiteral("World's Wonder"),
        QStringLiteral("Yoga"),
    };
    return names;
}

const QStringList& countries()
{
    static const QStringList names = {
        QStringLiteral("All"),         QStringLiteral("Australia"), QStringLiteral("Belgium"),
        QStringLiteral("Brazil"),      QStringLiteral("Canada"),    QStringLiteral("China"),
        QStringLiteral("Egypt"),       QStringLiteral("France"),    QStringLiteral("Germany"),
        QStringLiteral("India"),       QStringLiteral("Indonesia"), QStringLiteral("Israil"),
        QStringLiteral("Italy"),       QStringLiteral("Japan"),     QStringLiteral("Mexico"),
        QStringLiteral("Philippines"), QStringLiteral("Russia"),    QStringLiteral("Singapore"),
        QStringLiteral("Spain"),       QStringLiteral("Thailand"),  QStringLiteral("United_Arab"),
        QStringLiteral("UK"),          QStringLiteral("USA"),
    };
    return names;
}

QString tableName(const QString& category)
{
    // The brackets cannot be escaped in the query, so only our own names, none holding "]", go inside.
    if (!categories().contains(category) || category.contains(QLatin1Char(']')))
        throw AppError(QStringLiteral("\"%1\" is not a category of the link reference.").arg(category));
    return QLatin1Char('[') + category + QLatin1String("$]");
}

QString subCategoryQuery(const QString& category)
{
    return QStringLiteral("Select Distinct SubCat FROM %1 ORDER BY SubCat COLLATE %2")
        .arg(tableName(category), QLatin1String(kListCollation));
}

QString containsPattern(const QString& text)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : text.toCaseFolded()) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

Filter subCategoryFilter(const QString& subCategory)
{
    if (subCategory.isEmpty())
        return {};
    return {QStringLiteral("SubCat = ?"), {subCategory}};
}

Filter filter(const QString& subCategory, const QString& name, const QString& country)
{
    Filter result = subCategoryFilter(subCategory);
    const auto contains = [&result](const char* field, const QString& text) {
        if (text.isEmpty())
            return;
        if (!result.condition.isEmpty())
            result.condition += QStringLiteral(" AND ");
        result.condition += QStringLiteral("%1(%2) LIKE ? ESCAPE '\\'")
                                .arg(QLatin1String(kFoldFunction), QLatin1String(field));
        result.values.append(containsPattern(text));
    };
    contains("WebsiteName", name);
    contains("CountryName", country);
    return result;
}

} // namespace LinkReference
