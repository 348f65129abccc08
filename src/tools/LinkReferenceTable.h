#pragma once

#include "tools/LinkReferenceQuery.h"

#include <QSqlQueryModel>
#include <QString>

class QSqlDatabase;

// The sites of one worksheet that pass the table's filter, as the grid shows them. The filter is an SQL
// condition with its values bound apart; a changed filter on an open table is applied at once, and one the
// database rejects leaves the filter and the rows as they were.
class LinkReferenceTable final : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit LinkReferenceTable(QObject* parent = nullptr);

    void setConnectionName(const QString& connection) { m_connection = connection; }
    // A category of the reference; the sheet is addressed as [category$].
    void setTableName(const QString& category) { m_category = category; }
    QString tableName() const { return m_category; }

    LinkReference::Filter filter() const { return m_filter; }
    // Throws AppError with the database's message when the table is open and the filter is rejected.
    void setFilter(const LinkReference::Filter& filter);

    // Throws AppError with the database's message (a missing worksheet, say); the table stays closed.
    void open();
    void close();

    // The column of a field by its name, or -1.
    int fieldIndex(const QString& name) const;
    // The field's value in a row as text; empty for a row or field that is not there.
    QString fieldText(int row, const QString& name) const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void select(const LinkReference::Filter& filter);

    QString m_connection;
    QString m_category;
    LinkReference::Filter m_filter;
    bool m_active = false;
};
