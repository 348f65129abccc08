#pragma once

#include <QString>
#include <QStringList>

// The texts the link reference runs against its workbook. User text only ever appears inside a
// single-quoted literal with its quotes doubled; a sheet name only ever comes from categories().
namespace LinkReference {

// The workbook beside the program.
inline constexpr char kWorkbook[] = "LinkReference.db";

// The categories of the reference, one worksheet each, in no particular order.
const QStringList& categories();
// The entries of the country box, in their order ("All" is an ordinary text).
const QStringList& countries();

// `text` as an SQL literal: in single quotes, each single quote inside doubled.
QString quoted(const QString& text);

// "[" + category + "$]". Throws AppError for a name that is not one of categories(), so no text can
// close the brackets early.
QString tableName(const QString& category);
// The query of a category's sub-categories.
QString subCategoryQuery(const QString& category);

// "SubCat='…'"; empty when there is no sub-category to filter by.
QString subCategoryFilter(const QString& subCategory);
// The sub-category filter, then " and WebsiteName like '%…%'" for a non-empty name text and
// " and CountryName like '%…%'" for a non-empty country text, texts as typed. Without a sub-category the
// conditions stand alone.
QString filter(const QString& subCategory, const QString& name, const QString& country);

} // namespace LinkReference
