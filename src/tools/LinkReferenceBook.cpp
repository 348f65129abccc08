/*
 * Reads an Excel 97-2003 workbook through FreeXL into a private in-memory SQLite database, one
 * table per worksheet, named after the sheet with "$" appended. Each book gets its own Qt
 * connection name from a process-wide counter. open checks the file and reads its sheet count
 * before replacing any earlier connection. It then registers a case-fold function and a list-order
 * collation on the SQLite handle, and creates and fills the tables in one transaction. Any failure
 * closes the connection and throws. close drops the connection and the sheet list, and the
 * destructor calls it.
 */
#include "tools/LinkReferenceBook.h"

#include "platform/AppError.h"
#include "platform/LinkOrder.h"
#include "tools/LinkReferenceQuery.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <freexl.h>
#include <sqlite3.h>

namespace {

// Turns a FreeXL return code into the message for the open error; codes not listed here are shown
// by their number.
QString readerText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("The file does not exist or cannot be read.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Not enough memory to read the workbook.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
        return QStringLiteral("The file is not an Excel 97-2003 workbook.");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("The workbook is truncated or cannot be read.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("The file holds no workbook.");
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("The workbook uses an unsupported character set.");
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("The workbook is damaged.");
    default:
        return QStringLiteral("The workbook cannot be read (error %1).").arg(code);
    }
}

// Closes the reader's handle on every way out.
struct Reader
{
    // Set by freexl_open; it stays null when opening fails, so the destructor then closes nothing.
    const void* handle = nullptr;
    ~Reader()
    {
        if (handle)
            freexl_close(handle);
    }
};

// Makes an SQL identifier by doubling inner double quotes and wrapping the result in quotes, so
// a"b becomes "a""b".
QString quotedName(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// A failed read or an unhandled cell type gives a null variant, which the insert loop counts as an
// empty cell. Dates and times arrive as the reader's text.
QVariant cellValue(const void* handle, unsigned row, unsigned short column)
{
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
        return {};
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    // A double with no fraction is stored as an integer, so 3.0 becomes 3 while 2.5 stays a
    // double.
    case FREEXL_CELL_DOUBLE: {
        const double value = cell.value.double_value;
        const auto whole = static_cast<qlonglong>(value);
        if (static_cast<double>(whole) == value)
            return whole;
        return value;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return {};
    }
}

// SQLite passes a byte count, which is halved to a UTF-16 character count, so 6 bytes give 3
// characters.
QString text16(const void* data, int bytes)
{
    return QString(reinterpret_cast<const QChar*>(data), bytes / int(sizeof(QChar)));
}

// casefold(text): the text with every letter case-folded; NULL stays NULL.
void caseFold(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const void* data = sqlite3_value_text16(arguments[0]);
    const QString folded = text16(data, sqlite3_value_bytes16(arguments[0])).toCaseFolded();
    // SQLITE_TRANSIENT makes SQLite copy the result, since folded is destroyed when this function
    // returns.
    sqlite3_result_text16(context, folded.utf16(), int(folded.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// Both sides arrive as UTF-16 because the collation is registered with SQLITE_UTF16, and their
// order is LinkOrder's.
int listOrder(void*, int leftBytes, const void* left, int rightBytes, const void* right)
{
    return LinkOrder::compare(text16(left, leftBytes), text16(right, rightBytes));
}

// The fold function and the list collation on the connection's SQLite handle.
bool addFunctions(const QSqlDatabase& db)
{
    // The driver handle is a sqlite3 pointer only for the SQLite driver; any other handle makes
    // registration report failure.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    if (!sqlite)
        return false;
    return sqlite3_create_function_v2(sqlite, LinkReference::kFoldFunction, 1,
                                      SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, caseFold, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(sqlite, LinkReference::kListCollation, SQLITE_UTF16, nullptr,
                                       listOrder, nullptr) == SQLITE_OK;
}

[[noreturn]] void sqlFailed(const QString& path, const QSqlError& error)
{
    throw AppError::cannotOpen(path, error.text());
}

} // namespace

LinkReferenceBook::LinkReferenceBook()
{
    // Gives each book a distinct connection name (LinkReference0, LinkReference1, ...), so books
    // never share a connection; the atomic add keeps names distinct across threads.
    static QAtomicInt counter;
    m_connection = QStringLiteral("LinkReference%1").arg(counter.fetchAndAddRelaxed(1));
}

LinkReferenceBook::~LinkReferenceBook()
{
    close();
}

QSqlDatabase LinkReferenceBook::database() const
{
    // Passing false fetches the connection without opening it again.
    return QSqlDatabase::database(m_connection, false);
}

void LinkReferenceBook::close()
{
    m_open = false;
    m_sheets.clear();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void LinkReferenceBook::open()
{
    // An open book is not read again; call close first to reload.
    if (m_open)
        return;
    // A FIFO or device would block the reader or feed it endless bytes.
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile())
        throw AppError::cannotOpen(m_path, QStringLiteral("It is not a regular file."));

    Reader reader;
    const int opened = freexl_open(QFile::encodeName(m_path).constData(), &reader.handle);
    if (opened != FREEXL_OK)
        throw AppError::cannotOpen(m_path, readerText(opened));
    unsigned sheetCount = 0;
    if (const int rc = freexl_get_info(reader.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount); rc != FREEXL_OK)
        throw AppError::cannotOpen(m_path, readerText(rc));

    // Removes any earlier connection of this name before addDatabase registers it again.
    close();
    bool functionsAdded = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            sqlFailed(m_path, db.lastError());
        functionsAdded = addFunctions(db);
    }
    if (!functionsAdded) {
        close();
        throw AppError::cannotOpen(m_path, QStringLiteral("The database driver cannot compare texts."));
    }
    QStringList sheets;
    try {
        QSqlDatabase db = database();
        // Every table is filled in one transaction, committed once at the end.
        db.transaction();
        for (unsigned sheet = 0; sheet < sheetCount; ++sheet) {
            const char* utf8Name = nullptr;
            unsigned rows = 0;
            unsigned short columns = 0;
            int rc = freexl_get_worksheet_name(reader.handle, static_cast<unsigned short>(sheet), &utf8Name);
            if (rc == FREEXL_OK)
                rc = freexl_select_active_worksheet(reader.handle, static_cast<unsigned short>(sheet));
            if (rc == FREEXL_OK)
                rc = freexl_worksheet_dimensions(reader.handle, &rows, &columns);
            if (rc != FREEXL_OK)
                throw AppError::cannotOpen(m_path, readerText(rc));
            const QString name = QString::fromUtf8(utf8Name);

            QStringList fields;
            for (unsigned short c = 0; c < columns; ++c) {
                // Row 0 supplies the column names. An empty name, or one equal ignoring case to an
                // earlier one, becomes F plus the 1-based column number, so a second "Url" in
                // column 3 becomes F3.
                QString field = rows > 0 ? cellValue(reader.handle, 0, c).toString() : QString();
                if (field.isEmpty() || fields.contains(field, Qt::CaseInsensitive))
                    field = QStringLiteral("F%1").arg(c + 1);
                fields.append(field);
            }
            QStringList quoted;
            for (const QString& field : fields)
                quoted.append(quotedName(field));
            // The sheet Links becomes the table "Links$".
            const QString table = quotedName(name + QLatin1Char('$'));
            QSqlQuery create(db);
            if (!create.exec(
                    QStringLiteral("CREATE TABLE %1 (%2)").arg(table, quoted.join(QLatin1Char(',')))))
                sqlFailed(m_path, create.lastError());
            sheets.append(name);
            if (columns == 0)
                continue;

            QSqlQuery insert(db);
            QStringList marks(columns, QStringLiteral("?"));
            if (!insert.prepare(
                    QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(',')))))
                sqlFailed(m_path, insert.lastError());
            // Data starts at row 1 because row 0 was the header. A row whose every cell is null is
            // not inserted.
            for (unsigned row = 1; row < rows; ++row) {
                bool empty = true;
                for (unsigned short c = 0; c < columns; ++c) {
                    const QVariant value = cellValue(reader.handle, row, c);
                    empty = empty && value.isNull();
                    insert.bindValue(c, value);
                }
                if (!empty && !insert.exec())
                    sqlFailed(m_path, insert.lastError());
            }
        }
        db.commit();
    } catch (...) {
        // Closing removes the in-memory database with whatever was written so far; the original
        // exception is rethrown.
        close();
        throw;
    }
    // The sheet list and the open flag are set only after the commit, so a failed open leaves the
    // book closed with no sheets.
    m_sheets = sheets;
    m_open = true;
}
