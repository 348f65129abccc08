#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "tools/LinkReferenceBook.h"
#include "tools/LinkReferenceQuery.h"
#include "tools/LinkReferenceTable.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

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

QStringList column(const LinkReferenceTable& table, const QString& field)
{
    QStringList values;
    for (int row = 0; row < table.rowCount(); ++row)
        values.append(table.fieldText(row, field));
    return values;
}

const QStringList kFields = {QStringLiteral("WebsiteName"), QStringLiteral("WebsiteLink"),
                             QStringLiteral("CountryName"), QStringLiteral("Cat"),
                             QStringLiteral("SubCat"),      QStringLiteral("F6")};

} // namespace

class TestLinkReference : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void filterTexts_data()
    {
        QTest::addColumn<QString>("subCat");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("sub-category alone") << "Hiking" << "" << "" << "SubCat='Hiking'";
        QTest::newRow("quote in sub-category") << "Walker's" << "" << "" << "SubCat='Walker''s'";
        QTest::newRow("name") << "Hiking" << "Trail" << ""
                              << "SubCat='Hiking' and WebsiteName like '%Trail%'";
        QTest::newRow("both") << "Hiking" << "Trail" << "USA"
                          << "SubCat='Hiking' and WebsiteName like '%Trail%' and CountryName like '%USA%'";
        QTest::newRow("country All is text") << "Hiking" << "" << "All"
                                             << "SubCat='Hiking' and CountryName like '%All%'";
        QTest::newRow("not trimmed") << "Hiking" << " a " << ""
                                     << "SubCat='Hiking' and WebsiteName like '% a %'";
        QTest::newRow("injection stays a literal") << "Hiking" << "x' or '1'='1" << ""
                              << "SubCat='Hiking' and WebsiteName like '%x'' or ''1''=''1%'";
        QTest::newRow("no sub-category") << "" << "Yoga" << "India"
                              << "WebsiteName like '%Yoga%' and CountryName like '%India%'";
        QTest::newRow("nothing") << "" << "" << "" << "";
        // clang-format on
    }
    // clang-format on
    void filterTexts()
    {
        QFETCH(QString, subCat);
        QFETCH(QString, name);
        QFETCH(QString, country);
        QFETCH(QString, expected);
        QCOMPARE(LinkReference::filter(subCat, name, country), expected);
    }

    // clang-format off
    void tableNames_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain") << "Adventure" << "Select Distinct SubCat FROM [Adventure$]";
        QTest::newRow("apostrophe") << "City & It's History (C)"
                                    << "Select Distinct SubCat FROM [City & It's History (C)$]";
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
        QCOMPARE(fieldsOf(book, QStringLiteral("City & It's History (C)")), kFields);

        LinkReferenceTable table;
        table.setConnectionName(book.connectionName());
        table.setTableName(QStringLiteral("Adventure"));
        table.open();
        QCOMPARE(table.rowCount(), 7);
        QCOMPARE(column(table, QStringLiteral("F6")).first(), QStringLiteral("1"));
        QCOMPARE(table.fieldText(1, QStringLiteral("WebsiteName")), QStringLiteral("Walker's Britain"));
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
        QTest::newRow("empty") << QByteArray("") << false << "";
        QTest::newRow("not a workbook") << QByteArray("Name\tLink\r\nsite\thttp://x\r\n") << false << "";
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
        try {
            book.open();
            QFAIL("an unreadable workbook was opened");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(dir.file(QStringLiteral("LinkReference.db"))),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QVERIFY(!book.isOpen());
        QVERIFY(book.sheets().isEmpty());
    }

    // clang-format off
    void injectedNameFiltersAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("injection") << "x' or '1'='1" << QStringList();
        QTest::newRow("apostrophe") << "Walker's" << QStringList{"Walker's Britain"};
        QTest::newRow("any case") << "TRAIL" << QStringList{"Trail Finder", "All Trails India"};
        // clang-format on
    }
    // clang-format on
    void injectedNameFiltersAsText()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        LinkReferenceBook book;
        book.setDataSource(QStringLiteral(LINKREF_FIXTURE));
        book.open();
        LinkReferenceTable table;
        table.setConnectionName(book.connectionName());
        table.setTableName(QStringLiteral("Adventure"));
        table.open();
        table.setFilter(LinkReference::filter(QStringLiteral("Hiking"), name, QString()));
        QCOMPARE(column(table, QStringLiteral("WebsiteName")), expected);
    }

    void rejectedFilterKeepsRows()
    {
        LinkReferenceBook book;
        book.setDataSource(QStringLiteral(LINKREF_RENAMED));
        book.open();
        LinkReferenceTable table;
        table.setConnectionName(book.connectionName());
        table.setTableName(QStringLiteral("Adventure"));
        table.setFilter(LinkReference::subCategoryFilter(QStringLiteral("Diving")));
        table.open();
        QCOMPARE(table.rowCount(), 3);
        const QString before = table.filter();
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
        QCOMPARE(categories.size(), 143);
        QCOMPARE(book.sheets().size(), 143);
        QStringList countries = LinkReference::countries();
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

QTEST_GUILESS_MAIN(TestLinkReference)
#include "tst_LinkReference.moc"
