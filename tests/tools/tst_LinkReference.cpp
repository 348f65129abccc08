/*
 * Checks the link reference data layer against fixture workbooks. It covers three pieces:
 * LinkReference's static helpers that build filter conditions and sub-category queries,
 * LinkReferenceBook that opens a workbook file and lists its worksheets, and LinkReferenceTable
 * that reads one worksheet. Every table test opens a book first and gives its connection name to
 * the table before opening the table. Filters are checked twice: once as built text with bound
 * values, and once by the rows they leave. A change to escaping or case folding therefore shows in
 * both places. The last test walks every category of the shipped workbook.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "tools/LinkReferenceBook.h"
#include "tools/LinkReferenceQuery.h"
#include "tools/LinkReferenceTable.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Reads a worksheet's column names by selecting everything from its bracketed name with the
// trailing "$". The record of an executed query carries field names even when no row comes back. A
// failing statement, such as one on a missing worksheet, gives an empty list, which then fails any
// comparison with kFields.
QStringList fieldsOf(const LinkReferenceBook& book, const QString& sheet)
{
    QSqlQuery query(book.database());
    if (!query.exec(QStringLiteral("SELECT * FROM [%1$]").arg(sheet)))
        return {};
    QStringList names;
    for (int i = 0; i < query.record().count(); ++i)
        names.append(query.record().fieldName(i));
    return names;
}

// Collects one field over the rows the table currently holds, in table order. After a filter it
// lists only the rows that are left.
QStringList column(const LinkReferenceTable& table, const QString& field)
{
    QStringList values;
    for (int row = 0; row < table.rowCount(); ++row)
        values.append(table.fieldText(row, field));
    return values;
}

// Columns every worksheet must have. Comparisons with fieldsOf depend on this order.
const QStringList kFields = {QStringLiteral("WebsiteName"), QStringLiteral("WebsiteLink"),
                             QStringLiteral("CountryName"), QStringLiteral("Cat"),
                             QStringLiteral("SubCat"),      QStringLiteral("F6")};

} // namespace

class TestLinkReference : public QObject
{
    Q_OBJECT

private slots:
    // Typed texts reach the database as values, never as part of the statement.
    // clang-format off
    void filterConditions_data()
    {
        QTest::addColumn<QString>("subCat");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        // Name and country conditions call casefold on the column and compare it with LIKE, with
        // backslash as the escape character. The bound values below are therefore lowercase and
        // carry escaped wildcards.
        const QString name = QStringLiteral("casefold(WebsiteName) LIKE ? ESCAPE '\\'");
        const QString country = QStringLiteral("casefold(CountryName) LIKE ? ESCAPE '\\'");
        // A sub-category is compared for equality and bound exactly as typed, apostrophe included,
        // with no percent signs around it.
        QTest::newRow("sub-category alone") << "Walker's" << "" << "" << "SubCat = ?" << QVariantList{"Walker's"};
        // Clauses join with AND in the order sub-category, name, country. Typed text is lowercased
        // and wrapped in percent signs, so "Trail" binds as "%trail%".
        QTest::newRow("both texts") << "Hiking" << "Trail" << "USA" << "SubCat = ? AND " + name + " AND " + country
                                    << QVariantList{"Hiking", "%trail%", "%usa%"};
        // Spaces around a typed name are kept, so " a " only matches where spaces surround the
        // letter.
        QTest::newRow("not trimmed") << "Hiking" << " a " << "" << "SubCat = ? AND " + name
                                     << QVariantList{"Hiking", "% a %"};
        QTest::newRow("quotes are text") << "Hiking" << "x' or '1'='1" << "" << "SubCat = ? AND " + name
                                         << QVariantList{"Hiking", "%x' or '1'='1%"};
        QTest::newRow("wildcards are text") << "" << "100%_\\" << "" << name << QVariantList{"%100\\%\\_\\\\%"};
        QTest::newRow("no sub-category") << "" << "Yoga" << "India" << name + " AND " + country
                                         << QVariantList{"%yoga%", "%india%"};
        // All three texts empty give an empty condition and no values, which leaves a table
        // unfiltered.
        QTest::newRow("nothing") << "" << "" << "" << "" << QVariantList();
    }
    // clang-format on
    void filterConditions()
    {
        QFETCH(QString, subCat);
        QFETCH(QString, name);
        QFETCH(QString, country);
        QFETCH(QString, condition);
        QFETCH(QVariantList, values);
        const LinkReference::Filter filter = LinkReference::filter(subCat, name, country);
        QCOMPARE(filter.condition, condition);
        QCOMPARE(filter.values, values);
    }

    // clang-format off
    void tableNames_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain") << "Adventure" << "Select Distinct SubCat FROM [Adventure$] ORDER BY SubCat COLLATE linkorder";
        // An apostrophe needs no change inside square brackets, so this name goes into the
        // statement as it stands.
        QTest::newRow("apostrophe") << "City & It's History (C)"
                                    << "Select Distinct SubCat FROM [City & It's History (C)$] ORDER BY SubCat COLLATE linkorder";
        // Rows with an empty expectation must throw AppError instead of producing a statement.
        // This covers both names that hold a closing bracket and the unknown name.
        QTest::newRow("bracket ends the name") << "Adventure$]; DROP TABLE [Yoga" << "";
        QTest::newRow("bracket alone") << "Adventure]" << "";
        QTest::newRow("not ours") << "Unknown" << "";
        // clang-format on
    }
    // clang-format on
    void tableNames()
    {
        QFETCH(QString, category);
        QFETCH(QString, expected);
        if (expected.isEmpty())
            QVERIFY_THROWS_EXCEPTION(AppError, LinkReference::subCategoryQuery(category));
        else
            QCOMPARE(LinkReference::subCategoryQuery(category), expected);
    }

    void readsEveryWorksheet()
    {
        LinkReferenceBook book;
        book.setDataSource(QStringLiteral(LINKREF_FIXTURE));
        book.open();
        QVERIFY(book.isOpen());
        QCOMPARE(book.sheets(),
                 QStringList({QStringLiteral("Adventure"), QStringLiteral("City & It's History (C)"),
                              QStringLiteral("Yoga")}));
        // The worksheet whose name holds an apostrophe and parentheses must still expose the full
        // column set.
        QCOMPARE(fieldsOf(book, QStringLiteral("City & It's History (C)")), kFields);

        LinkReferenceTable table;
        // The table reads through the book's connection, so the book must be open before the table
        // opens.
        table.setConnectionName(book.connectionName());
        table.setTableName(QStringLiteral("Adventure"));
        table.open();
        // The fixture's Adventure sheet holds seven rows. The first row's F6 value is "1", and the
        // second row's site name keeps its apostrophe.
        QCOMPARE(table.rowCount(), 7);
        QCOMPARE(column(table, QStringLiteral("F6")).first(), QStringLiteral("1"));
        QCOMPARE(table.fieldText(1, QStringLiteral("WebsiteName")), QStringLiteral("Walker's Britain"));
        // Header titles differ from field names: WebsiteName shows as "Website Name", and column
        // 5, F6, shows as "Idx".
        QCOMPARE(table.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Website Name"));
        QCOMPARE(table.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Idx"));
    }

    // clang-format off
    void unreadableWorkbook_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        // clang-format off
        QTest::newRow("missing") << QByteArray() << false << "does not exist";
        // QByteArray("") is empty but not null, so unlike the "missing" row it writes a
        // zero-length file. Rows with an empty reason only check that the message names the path,
        // since every message contains the empty string.
        QTest::newRow("empty") << QByteArray("") << false << "";
        QTest::newRow("not a workbook") << QByteArray("Name\tLink\r\nsite\thttp://x\r\n") << false << "";
        // A directory at the workbook's path has to be refused with its own reason.
        QTest::newRow("a folder") << QByteArray() << true << "not a regular file";
        // clang-format on
    }
    // clang-format on
    void unreadableWorkbook()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        TestFolder dir;
        if (folder)
            QVERIFY(QDir().mkpath(dir.file(QStringLiteral("LinkReference.db"))));
        else if (!bytes.isNull())
            dir.write(QStringLiteral("LinkReference.db"), bytes);
        LinkReferenceBook book;
        book.setDataSource(dir.file(QStringLiteral("LinkReference.db")));
        // open must throw AppError; reaching QFAIL means the unreadable file was taken as a
        // workbook.
        try {
            book.open();
            QFAIL("an unreadable workbook was opened");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(dir.file(QStringLiteral("LinkReference.db"))),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        // A failed open leaves the book closed and lists no worksheets.
        QVERIFY(!book.isOpen());
        QVERIFY(book.sheets().isEmpty());
    }

    // clang-format off
    void filterFindsTheTypedText_data()
    {
        QTest::addColumn<QString>("subCat");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("expected");
        // The quoted text matches no site name, so it is compared as data and ends no string in
        // the statement.
        QTest::newRow("injection") << "Hiking" << "x' or '1'='1" << "" << QStringList();
        QTest::newRow("apostrophe") << "Hiking" << "Walker's" << "" << QStringList{"Walker's Britain"};
        // Case is folded on both sides, and matches come back in table order.
        QTest::newRow("any case") << "Hiking" << "TRAIL" << "" << QStringList{"Trail Finder", "All Trails India"};
        QTest::newRow("case of an accented letter") << "Europe" << "élysée" << "" << QStringList{"Élysée Tours"};
        QTest::newRow("accented capitals typed") << "Europe" << "ÉLYSÉE" << "" << QStringList{"Élysée Tours"};
        // Accented capitals fold to small accented letters, but accents themselves are kept, so
        // "elysee" does not find "Élysée Tours".
        QTest::newRow("accent not ignored") << "Europe" << "elysee" << "" << QStringList();
        QTest::newRow("percent sign is text") << "Europe" << "%" << "" << QStringList{"100% Roma"};
        QTest::newRow("underscore is text") << "Europe" << "a_" << "" << QStringList{"Roma_Antica"};
        // A lone backslash binds as %\\% and finds no fixture site name.
        QTest::newRow("backslash is text") << "Europe" << "\\" << "" << QStringList();
        QTest::newRow("country in any case") << "Europe" << "" << "FRANCE"
                                             << QStringList{"Paris History", "Élysée Tours"};
        QTest::newRow("both") << "Europe" << "roma" << "italy" << QStringList{"100% Roma", "Roma_Antica"};
    }
    // clang-format on
    void filterFindsTheTypedText()
    {
        QFETCH(QString, subCat);
        QFETCH(QString, name);
        QFETCH(QString, country);
        QFETCH(QStringList, expected);
        LinkReferenceBook book;
        book.setDataSource(QStringLiteral(LINKREF_FIXTURE));
        book.open();
        LinkReferenceTable table;
        table.setConnectionName(book.connectionName());
        // Hiking rows are on the Adventure sheet; every other sub-category used here is on the
        // City sheet.
        table.setTableName(subCat == QLatin1String("Hiking") ? QStringLiteral("Adventure")
                                                             : QStringLiteral("City & It's History (C)"));
        table.open();
        table.setFilter(LinkReference::filter(subCat, name, country));
        QCOMPARE(column(table, QStringLiteral("WebsiteName")), expected);
    }

    // Sub-categories come each once, in the order of the program's lists: letter case and accents do not
    // put a name after all the others.
    void subCategoriesSorted()
    {
        LinkReferenceBook book;
        book.setDataSource(QStringLiteral(LINKREF_FIXTURE));
        book.open();
        QSqlQuery query(book.database());
        // Runs the generated sub-category query directly on the book's connection.
        QVERIFY(query.exec(LinkReference::subCategoryQuery(QStringLiteral("City & It's History (C)"))));
        QStringList subCats;
        while (query.next())
            subCats.append(query.value(0).toString());
        // "africa" before "Asia" shows that case is ignored. "États" before "Europe" shows É
        // sorting as E, since t comes before u.
        QCOMPARE(subCats, (QStringList{"africa", "Asia", "États", "Europe"}));
    }

    void rejectedFilterKeepsRows()
    {
        LinkReferenceBook book;
        // In this fixture a country condition fails with an error naming CountryName.
        book.setDataSource(QStringLiteral(LINKREF_RENAMED));
        book.open();
        LinkReferenceTable table;
        table.setConnectionName(book.connectionName());
        table.setTableName(QStringLiteral("Adventure"));
        // A filter set before open takes effect when the table opens, giving the three Scuba rows.
        table.setFilter(LinkReference::subCategoryFilter(QStringLiteral("Scuba")));
        table.open();
        QCOMPARE(table.rowCount(), 3);
        // The rejected setFilter must leave both the rows and the stored filter unchanged, so the
        // filter is compared by value afterwards.
        const LinkReference::Filter before = table.filter();
        try {
            table.setFilter(
                LinkReference::filter(QStringLiteral("Hiking"), QString(), QStringLiteral("USA")));
            QFAIL("a filter on a missing column was taken");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("CountryName")), qPrintable(e.message()));
        }
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.filter(), before);
    }

    // Every category has its worksheet with the header row, at least two sub-categories and six sites, and
    // countries from the country list.
    void shippedWorkbook()
    {
        LinkReferenceBook book;
        book.setDataSource(QStringLiteral(LINKREF_WORKBOOK));
        book.open();
        const QStringList& categories = LinkReference::categories();
        // Equal counts, plus every category being found below, tie the category list to the
        // workbook's sheets.
        QCOMPARE(categories.size(), 143);
        QCOMPARE(book.sheets().size(), 143);
        QStringList countries = LinkReference::countries();
        // An empty country is accepted alongside the listed ones, so a site may leave CountryName
        // blank.
        countries.append(QString());
        for (const QString& category : categories) {
            QVERIFY2(book.sheets().contains(category), qPrintable(category));
            QCOMPARE(fieldsOf(book, category), kFields);
            QSqlQuery query(book.database());
            QVERIFY(query.exec(LinkReference::subCategoryQuery(category)));
            int subCats = 0;
            while (query.next())
                subCats += query.value(0).toString().isEmpty() ? 0 : 1;
            QVERIFY2(subCats >= 2, qPrintable(category));
            // tableName gives the bracketed form for FROM. Each row's Cat must equal its
            // worksheet's category, and each link must start with "http".
            QVERIFY(query.exec(QStringLiteral("SELECT Cat, CountryName, WebsiteLink FROM ") +
                               LinkReference::tableName(category)));
            int sites = 0;
            while (query.next()) {
                ++sites;
                QCOMPARE(query.value(0).toString(), category);
                QVERIFY2(countries.contains(query.value(1).toString()),
                         qPrintable(query.value(1).toString()));
                QVERIFY2(query.value(2).toString().startsWith(QLatin1String("http")),
                         qPrintable(query.value(2).toString()));
            }
            QVERIFY2(sites >= 6, qPrintable(category));
        }
    }
};

// These tests use no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestLinkReference)
#include "tst_LinkReference.moc"
