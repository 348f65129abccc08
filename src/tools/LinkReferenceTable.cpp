/*
 * Serves one worksheet's rows to the grid through a QSqlQueryModel. open and setFilter both go
 * through select, which builds SELECT * on tableName(m_category) with the filter's condition,
 * binds its values and runs the query before the model takes it. m_active records whether the
 * table is open. While it is false, setFilter only stores the filter for the next open.
 */
#include "tools/LinkReferenceTable.h"

#include "platform/AppError.h"
#include "tools/LinkReferenceQuery.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Grid titles of the workbook's fields; others keep their field name.
QString title(const QString& field)
{
    // Built on first use; a field not listed here keeps its own name as its title.
    static const QHash<QString, QString> titles = {
        {QStringLiteral("WebsiteName"), QStringLiteral("Website Name")},
        {QStringLiteral("WebsiteLink"), QStringLiteral("Website Link")},
        {QStringLiteral("CountryName"), QStringLiteral("Country")},
        {QStringLiteral("Cat"), QStringLiteral("Category")},
        {QStringLiteral("SubCat"), QStringLiteral("Sub Category")},
        {QStringLiteral("F6"), QStringLiteral("Idx")},
    };
    // Example: F6 is titled Idx, and a field named Notes stays Notes.
    return titles.value(field, field);
}

} // namespace

LinkReferenceTable::LinkReferenceTable(QObject* parent) : QSqlQueryModel(parent) {}

void LinkReferenceTable::select(const LinkReference::Filter& filter)
{
    // tableName throws for a name not in categories(), so a bad category fails before any SQL
    // runs.
    QString statement = QStringLiteral("SELECT * FROM ") + LinkReference::tableName(m_category);
    if (!filter.condition.isEmpty())
        statement += QStringLiteral(" WHERE ") + filter.condition;
    // Run the query before handing it to the model: a model given a failed query drops its rows.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // QSqlQueryModel needs a query it can scroll back through.
    query.setForwardOnly(false);
    if (!query.prepare(statement))
        throw AppError(query.lastError().text());
    for (qsizetype i = 0; i < filter.values.size(); ++i)
        query.bindValue(int(i), filter.values.at(i));
    if (!query.exec())
        throw AppError(query.lastError().text());
    setQuery(std::move(query));
    // The grid shows every site at once; the workbook is small.
    while (canFetchMore())
        fetchMore();
}

void LinkReferenceTable::setFilter(const LinkReference::Filter& filter)
{
    // select throws before m_filter changes, so a rejected filter leaves both the rows and the
    // stored filter as they were.
    if (m_active)
        select(filter);
    m_filter = filter;
}

void LinkReferenceTable::open()
{
    // Clearing first means a failed select leaves the table closed and empty; m_active becomes
    // true only after success.
    close();
    select(m_filter);
    m_active = true;
}

void LinkReferenceTable::close()
{
    m_active = false;
    clear();
}

int LinkReferenceTable::fieldIndex(const QString& name) const
{
    // record() describes the current query's columns; a closed table has none, so every name gives
    // -1.
    return record().indexOf(name);
}

QString LinkReferenceTable::fieldText(int row, const QString& name) const
{
    const int column = fieldIndex(name);
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    return data(index(row, column)).toString();
}

QVariant LinkReferenceTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles within the current field count are renamed; all others use
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < record().count())
        return title(record().fieldName(section));
    return QSqlQueryModel::headerData(section, orientation, role);
}
