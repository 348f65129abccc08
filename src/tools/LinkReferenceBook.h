#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The link reference connection: the workbook is read once, read-only, and each worksheet becomes a
// table of an in-memory SQLite database named after the sheet followed by "$", so queries address a
// sheet as "[Sheet$]". Columns take the header row's names; an unnamed column is F<n> (F6 for the sixth).
class LinkReferenceBook final
{
public:
    LinkReferenceBook();
    ~LinkReferenceBook();
    LinkReferenceBook(const LinkReferenceBook&) = delete;
    LinkReferenceBook& operator=(const LinkReferenceBook&) = delete;

    // The workbook file; takes effect at the next open().
    void setDataSource(const QString& path) { m_path = path; }
    QString dataSource() const { return m_path; }
    // The name of the database connection the tables of the workbook live in.
    QString connectionName() const { return m_connection; }

    // Reads the workbook; nothing when already open. A missing, unreadable or damaged workbook throws
    // AppError with the reader's reason and leaves the connection closed.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    // The worksheets read, in workbook order.
    QStringList sheets() const { return m_sheets; }
    QSqlDatabase database() const;

private:
    QString m_connection;
    QString m_path;
    QStringList m_sheets;
    bool m_open = false;
};
