/*
 * Drives LinkReferencePage through its child widgets the way a user would. Tests choose categories
 * and sub-categories, type filter texts, press buttons and keys, and double-click grid rows. Each
 * test builds a Page around a fresh folder holding a copy of a fixture workbook, opens it, and
 * compares the grid's website names. Dialogs::Responder collects the errors the page reports and
 * Shell::Recorder collects the links it opens, so a test can check that nothing failed and what
 * would have been opened.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "tools/LinkReferencePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

// A page on a program folder holding a copy of a test workbook (or none).
struct Page
{
    // Copies the workbook into the folder as LinkReference.db, the name the page looks for.
    // Passing nullptr leaves the folder empty. A failing QVERIFY only returns from this
    // constructor and marks the test failed, so the page is still created.
    explicit Page(const char* workbook = LINKREF_FIXTURE)
    {
        if (workbook)
            QVERIFY(
                QFile::copy(QString::fromUtf8(workbook), folder.file(QStringLiteral("LinkReference.db"))));
        // The category and country lists are already filled at construction, before any opening,
        // as the first test checks.
        page = std::make_unique<LinkReferencePage>(folder.path());
        page->resize(900, 600);
    }
    void open()
    {
        // openPage runs through runGuarded. A failure therefore reaches the tests as a reported
        // error, and the test goes on, as missingWorkbook relies on.
        runGuarded([this] { page->openPage(); });
    }

    // Each accessor looks its widget up by object name on every call.
    QListWidget* lrCat() const { return child<QListWidget>(page.get(), QStringLiteral("lrCat")); }
    QListWidget* lstSubCat() const { return child<QListWidget>(page.get(), QStringLiteral("lstSubCat")); }
    QTableView* grid() const { return child<QTableView>(page.get(), QStringLiteral("DBGrid1")); }
    QLineEdit* fltName() const { return child<QLineEdit>(page.get(), QStringLiteral("fltName")); }
    QComboBox* fltCountry() const { return child<QComboBox>(page.get(), QStringLiteral("fltCountry")); }
    QCheckBox* chkAF() const { return child<QCheckBox>(page.get(), QStringLiteral("chkAF")); }
    // Button38 applies the filter, Button39 shows all rows again, and Button37 opens the current
    // row's link, as the tests below use them.
    void click(const char* button) const
    {
        QTest::mouseClick(child<QPushButton>(page.get(), QLatin1String(button)), Qt::LeftButton);
    }

    // Selects the item with exactly this text. If the text is missing, QVERIFY returns from this
    // helper and marks the test failed, but the calling test goes on.
    void chooseCategory(const QString& name) const
    {
        const QList<QListWidgetItem*> items = lrCat()->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        lrCat()->setCurrentItem(items.first());
    }
    void chooseSubCat(const QString& name) const
    {
        const QList<QListWidgetItem*> items = lstSubCat()->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        lstSubCat()->setCurrentItem(items.first());
    }
    QStringList subCats() const
    {
        QStringList texts;
        for (int i = 0; i < lstSubCat()->count(); ++i)
            texts.append(lstSubCat()->item(i)->text());
        return texts;
    }
    // The Website Name column of the grid.
    QStringList names() const
    {
        QStringList texts;
        // Reads column 0 of whatever model the grid shows at the moment.
        const QAbstractItemModel* model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, 0).data().toString());
        return texts;
    }

    TestFolder folder;
    std::unique_ptr<LinkReferencePage> page;
};

// Website names of the fixture's Hiking rows in table order, which is what the grid shows right
// after opening; kScuba holds the same for Scuba.
const QStringList kHiking = {QStringLiteral("Trail Finder"), QStringLiteral("Walker's Britain"),
                             QStringLiteral("All Trails India"), QStringLiteral("Hike Canada")};
const QStringList kScuba = {QStringLiteral("PADI"), QStringLiteral("Diver's Alert Network"),
                            QStringLiteral("Reef Australia")};

} // namespace

class TestLinkReferencePage : public QObject
{
    Q_OBJECT

private slots:
    void openingChoosesFirstCategoryAndSubCategory()
    {
        Dialogs::Responder dialogs;
        Page p;
        // Before opening, the category list already holds 143 entries starting with Adventure. The
        // country box holds 23 entries with empty text, and auto filter is off.
        QCOMPARE(p.lrCat()->count(), 143);
        QCOMPARE(p.lrCat()->item(0)->text(), QStringLiteral("Adventure"));
        QCOMPARE(p.fltCountry()->count(), 23);
        QCOMPARE(p.fltCountry()->currentText(), QString());
        QVERIFY(!p.chkAF()->isChecked());

        p.open();
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(p.lrCat()->currentItem()->text(), QStringLiteral("Adventure"));
        // Opening selects the first category and its first sub-category and shows that
        // sub-category's rows.
        QCOMPARE(p.subCats(), QStringList({QStringLiteral("Hiking"), QStringLiteral("Scuba")}));
        QCOMPARE(p.lstSubCat()->currentRow(), 0);
        QCOMPARE(p.names(), kHiking);

        const QAbstractItemModel* model = p.grid()->model();
        QCOMPARE(model->columnCount(), 6);
        const QStringList titles = {"Website Name", "Website Link", "Country",
                                    "Category",     "Sub Category", "Idx"};
        // Only five widths are checked, because column 5, titled Idx, is hidden rather than sized.
        const int widths[] = {120, 200, 100, 100, 150};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(p.grid()->columnWidth(c), widths[c]);
            QVERIFY(!p.grid()->isColumnHidden(c));
        }
        QVERIFY(p.grid()->isColumnHidden(5));
        // The grid starts on row 0, cannot be edited, and selects whole rows.
        QCOMPARE(p.grid()->currentIndex().row(), 0);
        QVERIFY(p.grid()->editTriggers() == QAbstractItemView::NoEditTriggers);
        QCOMPARE(p.grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    // Opening the page again keeps what was chosen; the workbook is read only once.
    void reopeningKeepsTheChoice()
    {
        Dialogs::Responder dialogs;
        Page p;
        p.open();
        p.chooseSubCat(QStringLiteral("Scuba"));
        // The workbook is deleted after the first opening. Later openings and category changes
        // must still work without an error.
        QVERIFY(QFile::remove(p.folder.file(QStringLiteral("LinkReference.db"))));
        p.open();
        p.chooseCategory(QStringLiteral("Yoga"));
        // Leaving Adventure and coming back selects its first sub-category again, which is why
        // Scuba is chosen once more.
        p.chooseCategory(QStringLiteral("Adventure"));
        p.chooseSubCat(QStringLiteral("Scuba"));
        p.open();
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(p.lstSubCat()->currentItem()->text(), QStringLiteral("Scuba"));
        QCOMPARE(p.names(), kScuba);
    }

    // clang-format off
    void autoFilter_data()
    {
        QTest::addColumn<bool>("autoFilter");
        QTest::addColumn<bool>("byCategory");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("off, category") << false << true << kHiking;
        QTest::newRow("off, sub-category") << false << false << kHiking;
        QTest::newRow("on, category") << true << true << QStringList{"Trail Finder"};
        QTest::newRow("on, sub-category") << true << false << QStringList{"Trail Finder"};
        // clang-format on
    }
    // clang-format on
    void autoFilter()
    {
        QFETCH(bool, autoFilter);
        QFETCH(bool, byCategory);
        QFETCH(QStringList, expected);
        Dialogs::Responder dialogs;
        Page p;
        p.open();
        p.chooseSubCat(QStringLiteral("Scuba"));
        p.fltName()->setText(QStringLiteral("Trail"));
        // setEditText types into the editable country box without picking a list entry.
        p.fltCountry()->setEditText(QStringLiteral("USA"));
        p.chkAF()->setChecked(autoFilter);
        // Either way of landing on Hiking must apply the typed texts only while auto filter is
        // checked. Trail with USA leaves only Trail Finder.
        if (byCategory) {
            p.chooseCategory(QStringLiteral("Yoga"));
            p.chooseCategory(QStringLiteral("Adventure"));
        } else {
            p.chooseSubCat(QStringLiteral("Hiking"));
        }
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(p.names(), expected);
    }

    // clang-format off
    void filter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("nothing typed") << "" << "" << kHiking;
        QTest::newRow("apostrophe") << "Walker's" << "" << QStringList{"Walker's Britain"};
        QTest::newRow("injection is text") << "x' or '1'='1" << "" << QStringList();
        // "All" is matched as country text and finds no Hiking row.
        QTest::newRow("All is text") << "" << "All" << QStringList();
        // The country matches part of a name: "an" finds only Canada among the Hiking rows.
        QTest::newRow("part of a country") << "" << "an" << QStringList{"Hike Canada"};
        QTest::newRow("both") << "i" << "India" << QStringList{"All Trails India"};
        // clang-format on
    }
    // clang-format on
    void filter()
    {
        QFETCH(QString, name);
        QFETCH(QString, country);
        QFETCH(QStringList, expected);
        Dialogs::Responder dialogs;
        Page p;
        p.open();
        p.fltName()->setText(name);
        p.fltCountry()->setEditText(country);
        p.click("Button38");
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(p.names(), expected);

        // Button39 brings back every Hiking row but keeps the typed texts in their fields.
        p.click("Button39");
        QCOMPARE(p.names(), kHiking);
        QCOMPARE(p.fltName()->text(), name);
        QCOMPARE(p.fltCountry()->currentText(), country);
    }

    // clang-format off
    void enterAppliesFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("applies");
        // clang-format off
        QTest::newRow("name") << "fltName" << true;
        QTest::newRow("country") << "fltCountry" << true;
        QTest::newRow("grid") << "DBGrid1" << false;
        QTest::newRow("sub-categories") << "lstSubCat" << false;
        // clang-format on
    }
    // clang-format on
    void enterAppliesFilter()
    {
        QFETCH(QString, field);
        QFETCH(bool, applies);
        Dialogs::Responder dialogs;
        Page p;
        // The page is shown and exposed so that focus and key presses reach its widgets.
        p.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
        p.open();
        p.fltName()->setText(QStringLiteral("a"));
        p.fltCountry()->setEditText(QStringLiteral("UK"));
        QWidget* target = child<QWidget>(p.page.get(), field);
        // An editable combo box takes keys through its line edit, so Return goes there.
        if (auto* combo = qobject_cast<QComboBox*>(target))
            target = combo->lineEdit();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // Return filters only from the name and country fields, where "a" with "UK" leaves
        // Walker's Britain. From the grid or the sub-category list, all Hiking rows stay.
        QCOMPARE(p.names(), applies ? QStringList{"Walker's Britain"} : kHiking);
    }

    // clang-format off
    void categoryNames_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("subCats");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("apostrophe, sub-categories sorted") << "City & It's History (C)"
                                    << QStringList{"africa", "Asia", "États", "Europe"}
                                    << QStringList{"Cairo Old Town"};
        QTest::newRow("no sub-categories") << "Yoga" << QStringList()
                                           << QStringList{"Yoga Journal", "Yoga Alliance", "Art of Living"};
        // clang-format on
    }
    // clang-format on
    void categoryNames()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, subCats);
        QFETCH(QStringList, expected);
        Dialogs::Responder dialogs;
        Page p;
        p.open();
        p.chooseCategory(category);
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(p.subCats(), subCats);
        QCOMPARE(p.names(), expected);
    }

    // Without sub-categories FILTER and NO FILTER work on the whole worksheet.
    void filterWithoutSubCategories()
    {
        Dialogs::Responder dialogs;
        Page p;
        p.open();
        p.chooseCategory(QStringLiteral("Yoga"));
        p.fltCountry()->setEditText(QStringLiteral("India"));
        p.click("Button38");
        // Of Yoga's three rows, the country India leaves only Art of Living, and Button39 brings
        // all three back.
        QCOMPARE(p.names(), QStringList{"Art of Living"});
        p.click("Button39");
        QCOMPARE(p.names().size(), 3);
        QCOMPARE(dialogs.errors(), QStringList());
    }

    void visit()
    {
        Dialogs::Responder dialogs;
        Shell::Recorder shell;
        Page p;
        p.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
        p.open();
        // Right after opening, row 0 (Trail Finder) is current, and its link goes to the shell
        // with show mode 1.
        p.click("Button37");
        QCOMPARE(shell.addresses(), QStringList{"https://www.alltrails.com/"});
        QCOMPARE(shell.opened().first().showMode, 1);

        shell.clear();
        QTableView* grid = p.grid();
        const QRect cell = grid->visualRect(grid->model()->index(2, 0));
        // The click makes row 2 current, and the double-click opens that row's link.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(shell.addresses(), QStringList{"https://www.indiahikes.com/"});

        // No site left: nothing opens.
        shell.clear();
        // A name that matches nothing empties the grid, so Button37 then has no row to open.
        p.fltName()->setText(QStringLiteral("nothing like this"));
        p.click("Button38");
        p.click("Button37");
        QCOMPARE(shell.addresses(), QStringList());
        QCOMPARE(dialogs.errors(), QStringList());
    }

    void missingWorkbook()
    {
        Dialogs::Responder dialogs;
        Shell::Recorder shell;
        Page p(nullptr);
        p.open();
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY2(dialogs.errors().first().contains(p.folder.file(QStringLiteral("LinkReference.db"))),
                 qPrintable(dialogs.errors().first()));
        // After the failed opening nothing is selected and the grid has no rows.
        QCOMPARE(p.lrCat()->currentRow(), -1);
        QCOMPARE(p.subCats(), QStringList());
        QCOMPARE(p.grid()->model()->rowCount(), 0);

        // Still usable: the buttons do nothing harmful; a later opening finds a workbook put in place.
        dialogs.clear();
        // All three buttons must raise no error and open no link while no workbook is loaded.
        p.click("Button38");
        p.click("Button39");
        p.click("Button37");
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(shell.addresses(), QStringList());
        QVERIFY(
            QFile::copy(QStringLiteral(LINKREF_FIXTURE), p.folder.file(QStringLiteral("LinkReference.db"))));
        // Once a workbook is in place, a new opening reads it even though the earlier opening
        // failed.
        p.open();
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(p.names(), kHiking);
    }

    void missingWorksheet()
    {
        Dialogs::Responder dialogs;
        Page p;
        p.open();
        // Album is in the page's category list, so chooseCategory finds it, but the fixture has no
        // such sheet. The page reports one error quoting the name and empties both lists.
        p.chooseCategory(QStringLiteral("Album"));
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY2(dialogs.errors().first().contains(QStringLiteral("\"Album\"")),
                 qPrintable(dialogs.errors().first()));
        QCOMPARE(p.subCats(), QStringList());
        QCOMPARE(p.names(), QStringList());
    }

    void rejectedFilterKeepsRows()
    {
        Dialogs::Responder dialogs;
        // In this fixture the country filter fails on CountryName. The page shows one error and
        // keeps the unfiltered Hiking rows.
        Page p(LINKREF_RENAMED);
        p.open();
        QCOMPARE(p.names(), kHiking);
        p.fltCountry()->setEditText(QStringLiteral("USA"));
        p.click("Button38");
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY2(dialogs.errors().first().contains(QStringLiteral("CountryName")),
                 qPrintable(dialogs.errors().first()));
        QCOMPARE(p.names(), kHiking);
    }
};

// QTEST_MAIN creates a full application, which these widget tests need.
QTEST_MAIN(TestLinkReferencePage)
#include "tst_LinkReferencePage.moc"
