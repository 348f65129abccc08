/*
 * Builds the SQL text and bound values the link reference runs against its workbook. tableName
 * checks a category against categories() before placing it in brackets, and subCategoryQuery and
 * the table's SELECT both go through it. filter starts from subCategoryFilter and appends one
 * case-folded LIKE condition per non-empty text. Each pattern comes from containsPattern and is
 * bound, never inserted into the statement.
 */
#include "tools/LinkReferenceQuery.h"

#include "platform/AppError.h"

namespace LinkReference {

// categories() is generated from the reference's text source when the program is built, so the list
// and the worksheets come from one file.

const QStringList& countries()
{
    // Built on first use and kept for the program's life; the country box shows these in this
    // order.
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
    // Example: the category News gives [News$].
    return QLatin1Char('[') + category + QLatin1String("$]");
}

QString subCategoryQuery(const QString& category)
{
    // DISTINCT returns each sub-category once; the collation orders them the way the program's
    // lists are ordered.
    return QStringLiteral("Select Distinct SubCat FROM %1 ORDER BY SubCat COLLATE %2")
        .arg(tableName(category), QLatin1String(kListCollation));
}

QString containsPattern(const QString& text)
{
    QString pattern = QStringLiteral("%");
    // Example: "50%_Off" gives "%50\%\_off%", so the percent sign and underscore match only
    // themselves.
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
    // A bound value, so any sub-category text is compared exactly as stored.
    return {QStringLiteral("SubCat = ?"), {subCategory}};
}

Filter filter(const QString& subCategory, const QString& name, const QString& country)
{
    // Example: sub-category "Tools", name "Wiki" and no country give "SubCat = ? AND
    // casefold(WebsiteName) LIKE ? ESCAPE '\'" with the values "Tools" and "%wiki%".
    Filter result = subCategoryFilter(subCategory);
    const auto contains = [&result](const char* field, const QString& text) {
        if (text.isEmpty())
            return;
        if (!result.condition.isEmpty())
            result.condition += QStringLiteral(" AND ");
        // The column is case-folded by the connection's function, and containsPattern folds the
        // text the same way, so letter case never decides a match.
        result.condition += QStringLiteral("%1(%2) LIKE ? ESCAPE '\\'")
                                .arg(QLatin1String(kFoldFunction), QLatin1String(field));
        result.values.append(containsPattern(text));
    };
    contains("WebsiteName", name);
    contains("CountryName", country);
    return result;
}

} // namespace LinkReference
