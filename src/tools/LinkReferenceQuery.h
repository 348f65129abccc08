#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The texts the link reference runs against its workbook. Typed text never becomes part of a statement:
// it is a bound value; a sheet name only ever comes from categories().
namespace LinkReference {

// The workbook beside the program.
inline constexpr char kWorkbook[] = "LinkReference.db";

// What the workbook's connection provides beyond plain SQLite: a function giving a text case-folded for
// every letter (SQLite's own LIKE and NOCASE fold only A to Z), and the collation of the program's lists.
inline constexpr char kFoldFunction[] = "casefold";
inline constexpr char kListCollation[] = "linkorder";

// The categories of the reference, one worksheet each, in no particular order.
const QStringList& categories();
// The entries of the country box, in their order ("All" is an ordinary text).
const QStringList& countries();

// "[" + category + "$]". Throws AppError for a name that is not one of categories(), so no text can
// close the brackets early.
QString tableName(const QString& category);
// The query of a category's sub-categories, each once, in the order of the program's lists.
QString subCategoryQuery(const QString& category);

// A condition on the table's rows and the values bound to its "?" marks, in order.
struct Filter
{
    QString condition; // empty: every row
    QVariantList values;

    bool operator==(const Filter& other) const = default;
};

// The LIKE pattern (with ESCAPE '\') that finds `text` anywhere in a case-folded column: the text
// case-folded, its "%", "_" and "\" taken as themselves.
QString containsPattern(const QString& text);

// The rows of one sub-category; no condition when there is no sub-category to filter by.
Filter subCategoryFilter(const QString& subCategory);
// The sub-category filter, then the site name and the country name each containing its text as typed
// (not trimmed, letter case ignored), for a non-empty text. Without a sub-category the conditions stand
// alone.
Filter filter(const QString& subCategory, const QString& name, const QString& country);

} // namespace LinkReference
